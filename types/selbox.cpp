/*
 * Supports the Motif selection box as a widget type, including its list items, from the attribute
 * page to the project file and generated C code. SelboxClassMessage creates the widgets itself,
 * offers other messages to SelboxAnswer and leaves the rest to ClassFallback. SelboxAnswer
 * receives the BoxKind and editor state as parameters, so its logic is not tied to one kind of
 * box. The record owns an array of compound strings and keeps its length in a separate payload
 * word; the two must change together, because saving, copying, freeing and generating rely on that
 * count.
 */
#include "types/selbox.h"

#include "types/pagekit.h"
#include "types/host.h"
#include "foundation/dbg.h"
#include "model/codewriter.h"
#include "model/fileops.h"
#include "model/geometry.h"
#include "model/resources.h"
#include "types/draw.h"
#include "types/typetable.h"
#include <Xm/List.h>
#include <Xm/SelectioB.h>

#include <stdlib.h>
#include <string.h>

#define AT __FILE__, __LINE__

namespace {

// The items row has no key because the table cannot write the array: the count goes through the
// table, while Save and Load handle the strings one by one.
const PayloadField kSelboxFields[] = {
    {"SBox.RePo", SELBOX_REPO_WORD, PAYLOAD_INT},
    {"SBox.GenA", SELBOX_GENA_WORD, PAYLOAD_FLAG},
    {"SBox.ICount", SELBOX_ICOUNT_WORD, PAYLOAD_INT, 0, 1},
    {nullptr, SELBOX_ITEMS_WORD, PAYLOAD_OWNED},
};
/* The root's work-area flag, written after the items. */
const PayloadField kWorkFields[] = {
    {"Selcont.Work", SELBOX_WORK_WORD, PAYLOAD_FLAG},
};
const PayloadTable kWorkPayload = {"selcont", 5, kWorkFields, PayloadFieldCount(kWorkFields)};

// Every item is stored under this same key, so its position in the file is its index. The key's
// length also serves Load as the least space an item can take.
const char *const kItemKey = "SBox.I";

const BoxKind kSelbox = {WT_SELBOX,        "selectionBox",   "Widgets_dialogs.html#1095",
                         SELBOX_REPO_WORD, SELBOX_GENA_WORD, -1};

/* The item editor of the box widget's page. */
ListPageState g_state = {nullptr, nullptr, nullptr, nullptr, nullptr, LIST_MODE_APPEND};

XmString *Items(const WidRec *w) { return PayloadPointer<XmString>(w, SELBOX_ITEMS_WORD); }
int32_t ItemCount(const WidRec *w) { return PayloadInt(w, SELBOX_ICOUNT_WORD); }

// Both words are reset after the release, so later readers see an empty list and not a freed
// array.
void FreeItems(WidRec *w) {
  ListFreeItemArray(Items(w), ItemCount(w));
  SetPayloadPointer<XmString>(w, SELBOX_ITEMS_WORD, nullptr);
  SetPayloadInt(w, SELBOX_ICOUNT_WORD, 0);
}

// Lets a type with its own payload table be saved, loaded and copied by the shared code; a type
// without one gets kSelboxPayload.
const PayloadTable *TableOf(const WidRec *w) {
  const TypeEntry *e = FindTypeEntry(w->Typ);
  return e && e->payload ? e->payload : &kSelboxPayload;
}

/* ---- live widgets -------------------------------------------------------- */

int AddFull(Widget parent, WidRec *w) {
  // Adds the position but no width or height, then the resize policy and items from the record.
  std::vector<Arg> args;
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  SelboxAddItemArgs(args, w);
  return BoxCreateLive(parent, w, "selectionBox", XmCreateSelectionBox, args, true);
}

// Leaves out the items and resize policy that AddFull supplies.
int CreateBare(Widget parent, WidRec *w) {
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  return BoxCreateLive(parent, w, "selectionBox", XmCreateSelectionBox, args, false);
}

/* ---- the page ------------------------------------------------------------ */

int AddPage(Widget form, WidRec *w, MsgRec *m, const BoxKind &k, ListPageState *s) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  BoxPageCommon(form, w, m, k);
  ListAddItemEditor(form, r, s);
  // BoxPageFinish reports the command, and just an edit has stored items to show. Position 0
  // appends at the end, which keeps their order; the list copies the strings, so the record still
  // owns its own.
  if (BoxPageFinish(w, m, k) == PURPOSE_EDIT && ItemCount(w) > 0 && Items(w))
    XmListAddItems(s->list, Items(w), ItemCount(w), 0);
  return 1;
}

int SetWidget(MsgRec *m) {
  if (!m || !m->page || !IsLiveWidget(m->widget, AT)) return 1;
  std::vector<Arg> args;
  TypeAddArg(args, XmNresizePolicy, static_cast<unsigned char>(DrawGetResizePolicy(m)));
  int count = VisDialog_GetItemCount();
  XmString *items = count > 0 ? VisDialog_GetItems() : nullptr;
  if (items) {
    TypeAddArg(args, XmNlistItemCount, count);
    TypeAddArg(args, XmNlistItems, reinterpret_cast<XtArgVal>(items));
  }
  XtSetValues(m->widget, args.data(), static_cast<Cardinal>(args.size()));
  // The list takes its own copies during XtSetValues, so the page's strings and array can be
  // released now, but no earlier.
  for (int i = 0; items && i < count; i++) XmStringFree(items[i]);
  free(items);
  return 1;
}

int SetData(WidRec *w, MsgRec *m, const BoxKind &k) {
  if (!m || !m->page) return 1;
  int count = VisDialog_GetItemCount();
  XmString *page = count > 0 ? VisDialog_GetItems() : nullptr;
  // The record gets a copy of its own, and the array received from the page is released separately
  // with free.
  XmString *items = ListCopyItemArray(page, count);
  for (int i = 0; page && i < count; i++) XmStringFree(page[i]);
  free(page);
  FreeItems(w);
  SetPayloadPointer(w, SELBOX_ITEMS_WORD, items);
  // A missing copy stores a count of 0, so the count does not promise items that are absent.
  SetPayloadInt(w, SELBOX_ICOUNT_WORD, items ? count : 0);
  BoxReadCommon(w, m, k);
  return 1;
}

/* ---- project file -------------------------------------------------------- */

void Save(WidRec *w, const BoxKind &k) {
  // The table writes the count before the items, and Load depends on that order.
  SavePayload(TableOf(w), w);
  XmString *items = Items(w);
  for (int32_t i = 0; i < ItemCount(w); i++) {
    // With a null array an empty string is written for each counted item, so the number of keys
    // still matches the saved count.
    std::string text = items ? ListItemText(items[i]) : std::string();
    FileOps.WriteString(kItemKey, text.c_str(), AT);
  }
  if (BoxIsRoot(k)) SavePayload(&kWorkPayload, w);
}

/*
 * The count is checked against what the rest of the file can hold (each
 * item needs at least its key) before the array is allocated; a missing
 * item ends the read. The record always holds what it owns, so freeing it
 * after the ended read leaks nothing.
 */
void Load(WidRec *w, const BoxKind &k) {
  SetPayloadPointer<XmString>(w, SELBOX_ITEMS_WORD, nullptr);
  LoadPayload(TableOf(w), w);
  int32_t count = ItemCount(w);
  // The count is held aside and its word zeroed until the array exists. A read that ends in
  // between leaves a null array with count 0, not a count with nothing behind it.
  SetPayloadInt(w, SELBOX_ICOUNT_WORD, 0);
  // The key has 6 characters, so with 60 bytes remaining a count of 10 passes and 11 ends the
  // read. The limit also keeps the allocation below in proportion to the file.
  if (count < 0 || static_cast<size_t>(count) > GetProjectFileRemaining() / strlen(kItemKey))
    AbortProjectRead(1, "selbox", __LINE__);
  if (count > 0) {
    XmString *items =
        static_cast<XmString *>(DbgMalloc(sizeof(XmString) * static_cast<size_t>(count), AT));
    if (!items) AbortProjectRead(1, "selbox", __LINE__);
    SetPayloadPointer(w, SELBOX_ITEMS_WORD, items);
    SetPayloadInt(w, SELBOX_ICOUNT_WORD, count);
    for (int32_t i = 0; i < count; i++) {
      char *text = nullptr;
      if (!FileOps.ReadString(kItemKey, &text, AT)) AbortProjectRead(1, "selbox", __LINE__);
      // An item without text becomes an empty compound string. XmStringCreate copies its input, so
      // the text can be freed straight after.
      items[i] = XmStringCreate(text ? text : const_cast<char *>(""),
                                const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
      DbgFree(text, AT);
    }
  }
  if (BoxIsRoot(k)) LoadPayload(&kWorkPayload, w);
}

/* ---- generated code ------------------------------------------------------ */

/* The items as an array of compound strings, one per item, set after the
   box is created and freed again (the list keeps its own copies). */
void GenerateItems(FILE *f, WidRec *w) {
  int32_t count = ItemCount(w);
  if (count <= 0 || !Items(w)) return;
  const char *id = w->ID ? w->ID : "";
  // The lines written below use ListItems and end with a closing brace, so they rely on this call
  // to open the block and declare the array.
  ListWriteItemArrayOf(f, Items(w), count);
  WriteCode(f, "    XtVaSetValues(%s, XmNlistItems, ListItems, XmNlistItemCount, %d, NULL);\n", id,
            count);
  // Writes one call per item: a count of 3 frees ListItems[0] to ListItems[2], and the array
  // itself follows.
  for (int32_t i = 0; i < count; i++) WriteCode(f, "    XmStringFree(ListItems[%d]);\n", i);
  WriteCode(f, "    XtFree((char *) ListItems);\n");
  WriteCode(f, "  }\n");
}

int Generate(WidRec *w, MsgRec *m, const BoxKind &k) {
  if (!m) return 1;
  FILE *f = m->file;
  BoxGeneratePolicy(f, w, k);
  // The dialog type is written just for a root box whose genaWord value is zero.
  if (BoxIsRoot(k) && !PayloadInt(w, k.genaWord))
    WriteCode(f, "  XtSetArg(args[n], XmNdialogType, XmDIALOG_SELECTION); n++;\n");
  GenerateResourceCode(f, w);
  BoxGenerateCreate(f, w, k, "XmCreateSelectionDialog", "XmCreateSelectionBox");
  // The item code names the widget's variable, so it must come after the creation code.
  GenerateItems(f, w);
  BoxGenerateManage(f, w, k);
  return 1;
}

}  // namespace

const PayloadTable kSelboxPayload = {"selbox", 4, kSelboxFields, PayloadFieldCount(kSelboxFields)};

// The arguments point at the record's own array, which must not be freed or replaced until they
// have been used. Count and items are added together or not at all.
void SelboxAddItemArgs(std::vector<Arg> &args, WidRec *w) {
  TypeAddArg(args, XmNresizePolicy, PayloadInt(w, SELBOX_REPO_WORD));
  if (ItemCount(w) > 0 && Items(w)) {
    TypeAddArg(args, XmNlistItemCount, ItemCount(w));
    TypeAddArg(args, XmNlistItems, reinterpret_cast<XtArgVal>(Items(w)));
  }
}

// The return value tells whether the message was handled, and the result itself goes to *answer.
// BoxAnswerCommon is asked first, so a message it takes does not reach the cases below.
bool SelboxAnswer(int msg, Widget parent, WidRec *w, MsgRec *m, const BoxKind &k,
                  ListPageState *state, int *answer) {
  if (BoxAnswerCommon(msg, w, m, k, answer)) return true;
  switch (msg) {
    case MSG_NEW:
      BoxNew(w, k);
      *answer = 1;
      return true;
    case MSG_ADD_DIALOG:
      *answer = AddPage(parent, w, m, k, state);
      return true;
    case MSG_SET_WIDGET:
      *answer = SetWidget(m);
      return true;
    case MSG_SET_DATA:
      *answer = SetData(w, m, k);
      return true;
    case MSG_SAVE_WIDGETS:
      Save(w, k);
      *answer = 1;
      return true;
    case MSG_LOAD_WIDGETS:
      Load(w, k);
      *answer = 1;
      return true;
    case MSG_GENERATE_WIDGET:
      *answer = Generate(w, m, k);
      return true;
    case MSG_GET_CBS_TYPE:
      *answer = MsgAnswerText(m, "XmSelectionBoxCallbackStruct");
      return true;
    case MSG_FREE_DATA:
      FreeItems(w);
      *answer = 1;
      return true;
    case MSG_COPY_DATA:
      *answer = 1;
      // Without a target, or with the record as its own target, nothing is copied. Going on with
      // the same record would replace its items pointer with a copy and lose the original array.
      if (!m || !m->copy || m->copy == w) return true;
      CopyPayload(TableOf(w), w, m->copy, m->copyKeepLive ? 1 : 0);
      // Each record frees its own items on MSG_FREE_DATA, so the copy needs a separate array;
      // sharing one would free it twice. If no array results, the count copied with the payload is
      // cleared.
      SetPayloadPointer(m->copy, SELBOX_ITEMS_WORD, ListCopyItemArray(Items(w), ItemCount(w)));
      if (!Items(m->copy)) SetPayloadInt(m->copy, SELBOX_ICOUNT_WORD, 0);
      return true;
    default:
      return false;
  }
}

// A null record answers 0 before anything reads it. Selection boxes handled here share the one
// g_state for their item editor.
int SelboxClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  int answer = 0;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    default:
      if (SelboxAnswer(msg, parent, w, m, kSelbox, &g_state, &answer)) return answer;
      return ClassFallback(WT_SELBOX, msg, parent, w, m);
  }
}
