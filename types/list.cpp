/*
 * Answers the messages sent to a list record, and supplies the item helpers and attribute page
 * that a scrolled list can use too. The integer settings go through the payload table, while the
 * array of item strings belongs to the record and has its own code for saving, loading, copying
 * and freeing. On the page, the items live in an editor list that the callbacks change through a
 * ListPageState, which for the plain list is the single g_state. SetWidget and SetData then fetch
 * the edited items through the VisDialog functions, for the preview and for the record. Item count
 * and item array have to change together, since most loops here run on the count.
 */
#include "types/list.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codewriter.h"
#include "model/fileops.h"
#include "model/geometry.h"
#include "model/resname.h"
#include "model/resources.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/List.h>
#include <Xm/ToggleB.h>

#include <stdlib.h>
#include <string.h>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

// The last row has no key: it marks the word that owns the item array, whose strings SaveItems and
// LoadItems handle themselves.
const PayloadField kListFields[] = {
    {"Lst.SelPol", LIST_SELPOL_WORD, PAYLOAD_INT, 0, 1},
    {"Lst.ICount", LIST_ICOUNT_WORD, PAYLOAD_INT, 0, 1},
    {"Lst.VICount", LIST_VICOUNT_WORD, PAYLOAD_INT, 0, 1},
    {"Lst.SizePol", LIST_SIZEPOL_WORD, PAYLOAD_INT, 0, 1},
    {nullptr, LIST_ITEMS_WORD, PAYLOAD_OWNED},
};

// Written once for each item, all under the same key, so the order in the file is the order in the
// list. LoadItems also uses its length to judge a count.
const char *const kItemKey = "Lst.I";

const char *const kCallbacks[] = {"browseSelectionCallback",   "defaultActionCallback",
                                  "destroyCallback",           "extendedSelectionCallback",
                                  "helpCallback",              "multipleSelectionCallback",
                                  "singleSelectionCallback"};
const char *const kMembers[] = {"int reason",
                                "XEvent *event",
                                "XmString item",
                                "int item_length",
                                "int item_position",
                                "XmString *selected_items",
                                "int selected_item_count",
                                "int *selected_item_positions",
                                "int selection_type"};
// Runs parallel to kMembers: the same index must mean the same member in both, and kMemberCount
// serves as the count for both arrays.
const char *const kAccess[] = {"cbs->reason",
                               "cbs->event",
                               "cbs->item",
                               "cbs->item_length",
                               "cbs->item_position",
                               "cbs->selected_items",
                               "cbs->selected_item_count",
                               "cbs->selected_item_positions",
                               "cbs->selection_type"};
// Some entries are split over two adjacent literals that the compiler joins. A comma dropped
// between entries would join them the same way and shorten the list without an error.
const char *const kHelpFuncs[] = {
    "XmListDeleteAllItems(Widget widget)",
    "XmListDeleteItem(Widget widget, XmString item)",
    "XmListDeleteItems(Widget widget, XmString *items, int item_count)",
    "XmListDeleteItemsPos(Widget widget, int item_count, int position)",
    "XmListDeletePos(Widget widget, int position)",
    "XmListDeselectAllItems(Widget widget)",
    "XmListDeselectItem(Widget widget, XmString item)",
    "XmListDeselectPos(Widget widget, int position)",
    "XmListGetMatchPos(Widget widget, XmString item, int **position_list, int *position_count)",
    "XmListGetSelectedPos(Widget widget, int **position_list, int *position_count)",
    "XmListItemExists(Widget widget, XmString item)",
    "XmListItemPos(Widget widget, XmString item)",
    "XmListPosSelected(Widget widget, int position)",
    "XmListReplaceItems(Widget widget, XmString *old_items, int item_count, XmString *new_items)",
    "XmListReplaceItemsUnselected(Widget widget, XmString *old_items, int item_count, XmString "
    "*new_items)",
    "XmListReplaceItemsPos(Widget widget, XmString *new_items, int item_count, int position)",
    "XmListReplaceItemsPosUnselected(Widget widget, XmString *new_items, int item_count, int "
    "position)",
    "XmListReplacePositions(Widget widget, int *position_list, XmString *item_list, int "
    "item_count)",
    "XmListSelectItem(Widget widget, XmString item, Boolean notify)",
    "XmListSelectPos(Widget widget, int position, Boolean notify)",
    "XmListSetItem(Widget widget, XmString item)",
    "XmListSetPos (Widget widget, int position)"};

// Taken from the arrays, so the counts in the answers follow when an entry is added or removed.
constexpr int kCallbackCount = sizeof kCallbacks / sizeof kCallbacks[0];
constexpr int kMemberCount = sizeof kMembers / sizeof kMembers[0];
constexpr int kHelpFuncCount = sizeof kHelpFuncs / sizeof kHelpFuncs[0];

/* The item editor of the list type's page. */
ListPageState g_state = {nullptr, nullptr, nullptr, nullptr, nullptr, LIST_MODE_APPEND};

// Null becomes an empty string. The tag is the one ListItemText asks for, so text put in here can
// be read out there. The caller frees the result.
XmString Compound(const char *text) {
  return XmStringCreate(const_cast<char *>(text ? text : ""),
                        const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
}

/* Frees the record's items and leaves it without any. */
void FreeItems(WidRec *w) {
  // Reads the count before it is cleared below; with 0 the strings would not be freed.
  ListFreeItemArray(ListItems(w), ListItemCount(w));
  SetPayloadPointer<XmString>(w, LIST_ITEMS_WORD, nullptr);
  SetPayloadInt(w, LIST_ICOUNT_WORD, 0);
}

XmString *CopyItems(const XmString *items, int32_t count) { return ListCopyItemArray(items, count); }

/* ---- live widgets -------------------------------------------------------- */

int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  // A constant size policy keeps the list from growing when an item is wider than the list.
  TypeAddArg(args, XmNlistSizePolicy, XmCONSTANT);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  w->Live = XmCreateList(parent, const_cast<char *>("list"), args.data(),
                         static_cast<Cardinal>(args.size()));
  w->Outer = nullptr;
  return w->Live ? 1 : 0;
}

int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNlistSizePolicy, XmCONSTANT);
  TypeAddArg(args, XmNselectionPolicy, PayloadInt(w, LIST_SELPOL_WORD));
  // Count and array are passed together or not at all, so the widget is not told of items without
  // an array to read them from.
  if (ListItemCount(w) > 0 && ListItems(w)) {
    TypeAddArg(args, XmNitemCount, ListItemCount(w));
    TypeAddArg(args, XmNitems, reinterpret_cast<XtArgVal>(ListItems(w)));
  }
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  // Marks where the fixed arguments end and the resource arguments begin. With 10 fixed arguments
  // and 4 resources the array grows to 10 + 8 + 30 = 48 slots, and SetResourceArgs moves count on
  // from 10.
  Cardinal fixed = static_cast<Cardinal>(args.size());
  Cardinal count = fixed;
  args.resize(fixed + 2 * static_cast<size_t>(CountResources(w)) + 30);
  SetResourceArgs(w, args.data(), &count);
  // The list widget copies the items, so the record goes on owning its array.
  w->Live = XmCreateList(parent, const_cast<char *>("list"), args.data(), count);
  // Gets just the range from fixed to count, the resource arguments, and runs before the failure
  // test so that they are released in either case.
  FreeResourceArgs(w, args.data(), fixed, count);
  if (!w->Live) return 0;
  w->Outer = nullptr;
  XtOverrideTranslations(w->Live, XtParseTranslationTable("<Btn2Down>:   "));
  return 1;
}

/* ---- the item editor ----------------------------------------------------- */

int SelectedPosition(Widget list) {
  // List positions start at 1, so 0 can stand for no selection. The pointer starts as null because
  // Motif may leave it unset, and XtFree accepts null.
  int *positions = nullptr;
  int count = 0;
  int first = 0;
  if (XmListGetSelectedPos(list, &positions, &count) && count > 0) first = positions[0];
  XtFree(reinterpret_cast<char *>(positions));
  return first;
}

int ItemCountOf(Widget list) {
  int count = 0;
  XtVaGetValues(list, XmNitemCount, &count, nullptr);
  return count;
}

void SetButtons(ListPageState *s, bool del, bool up, bool down) {
  XtSetSensitive(s->del, del ? True : False);
  XtSetSensitive(s->up, up ? True : False);
  XtSetSensitive(s->down, down ? True : False);
}

// The callbacks test this first, since they work on both the list and the field and must not touch
// a widget that is gone.
bool Live(const ListPageState *s) {
  return s && IsLiveWidget(s->list, AT) && IsLiveWidget(s->field, AT);
}

/* The field's text when it is not empty. */
OwnedText FieldText(const ListPageState *s) {
  // Empty text is turned into null, so callers need one test for both cases.
  OwnedText text(PageFieldText(s->field));
  if (text && !*text) text.reset();
  return text;
}

// Return in the item field adds the text as a new item or, in replace mode, puts it in place of
// the selected one. An empty field does nothing.
void EnterCb(Widget, XtPointer client, XtPointer) {
  ListPageState *s = static_cast<ListPageState *>(client);
  if (!Live(s)) return;
  OwnedText text = FieldText(s);
  if (!text) return;
  XmString item = Compound(text.get());
  // Position 0 leads to the append branch. That also covers replace mode when the selection has
  // gone in the meantime.
  int selected = s->mode == LIST_MODE_REPLACE ? SelectedPosition(s->list) : 0;
  if (selected > 0) {
    // Delete and insert use the same position: with A, B, C and B selected, entering X gives A, C
    // and then A, X, C.
    XmListDeletePos(s->list, selected);
    XmListAddItem(s->list, item, selected);
  } else {
    // Position 0 means the end of the list to XmListAddItem. The next call scrolls so that the new
    // item is in view.
    XmListAddItem(s->list, item, 0);
    XmListSetBottomItem(s->list, item);
  }
  XmStringFree(item);
  TypeSetFieldText(s->field, "");
  // Back to append mode with the buttons off, so the next text entered does not replace another
  // item.
  s->mode = LIST_MODE_APPEND;
  SetButtons(s, false, false, false);
}

// Loads the chosen item into the field and switches to replace mode, so that Return now changes
// this item. Up and Down are enabled only where the item can still move.
void SelectCb(Widget, XtPointer client, XtPointer call) {
  ListPageState *s = static_cast<ListPageState *>(client);
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  if (!Live(s) || !cbs) return;
  s->mode = LIST_MODE_REPLACE;
  TypeSetFieldText(s->field, ListItemText(cbs->item).c_str());
  int pos = cbs->item_position;
  SetButtons(s, true, ListCanMoveUp(pos, s->list) != 0, ListCanMoveDown(pos, s->list) != 0);
}

/* Moves the selected item by one place (Up, Down) and keeps it selected.
   The item at the selected position moves, whatever the field shows. */
void Move(ListPageState *s, int delta) {
  if (!Live(s)) return;
  int p = SelectedPosition(s->list);
  OwnedText text = FieldText(s);
  // A move needs both a selection and text in the field, although the text itself is used only
  // when the list returns no items.
  if (p <= 0 || !text) return;
  int n = p + delta;
  // Keeps the target between 1 and the item count. Up from position 1 gives 0, raised to 1; Down
  // from 3 of 3 gives 4, lowered to 3. The item then goes back where it was.
  if (n < 1) n = 1;
  if (n > ItemCountOf(s->list)) n = ItemCountOf(s->list);
  XmStringTable items = nullptr;
  XtVaGetValues(s->list, XmNitems, &items, nullptr);
  // XmNitems returns the list's own array, not a copy, so it is not freed here and the item has to
  // be copied before the delete below destroys it. The array counts from 0, hence p - 1.
  XmString item = items ? XmStringCopy(items[p - 1]) : Compound(text.get());
  XmListDeletePos(s->list, p);
  // The target still fits after the delete: moving 2 of 3 down gives n = 3, which is the end of
  // the two items left.
  XmListAddItemUnselected(s->list, item, n);
  XmStringFree(item);
  // False suppresses the selection callback, so SelectCb does not run and the field and mode stay
  // as they are.
  XmListSelectPos(s->list, n, False);
  XtSetSensitive(s->up, ListCanMoveUp(n, s->list) ? True : False);
  XtSetSensitive(s->down, ListCanMoveDown(n, s->list) ? True : False);
}

void UpCb(Widget, XtPointer client, XtPointer) { Move(static_cast<ListPageState *>(client), -1); }
void DownCb(Widget, XtPointer client, XtPointer) { Move(static_cast<ListPageState *>(client), 1); }

void DeleteCb(Widget, XtPointer client, XtPointer) {
  ListPageState *s = static_cast<ListPageState *>(client);
  if (!Live(s)) return;
  int p = SelectedPosition(s->list);
  OwnedText text = FieldText(s);
  if (p <= 0 || !text) return;
  XmListDeletePos(s->list, p);
  // The field still shows the deleted item; clearing it and returning to append mode leaves the
  // editor as it is with nothing selected.
  TypeSetFieldText(s->field, "");
  SetButtons(s, false, false, false);
  s->mode = LIST_MODE_APPEND;
}

/* ---- applying the page --------------------------------------------------- */

int SetWidget(WidRec *w, MsgRec *m) {
  // Here m->widget is the live preview, not the page's control as in ListAddDialog. The scrolled
  // type is allowed for too, so its differences are tested by w->Typ.
  Widget live = m ? m->widget : nullptr;
  if (!IsLiveWidget(live, AT)) return 1;
  bool scrolled = w->Typ == WT_SCROLLED_LIST;
  std::vector<Arg> args;
  TypeAddArg(args, XmNselectionPolicy, VisDialog_GetSelectionPolicy());
  TypeAddArg(args, XmNlistSizePolicy, XmCONSTANT);
  // A height of 0 is raised to 1, so the preview is not asked for an empty size.
  TypeAddArg(args, XmNheight, static_cast<Dimension>(GetWidgetHeight(w) ? GetWidgetHeight(w) : 1));
  if (scrolled) TypeAddArg(args, XmNscrollBarDisplayPolicy, VisDialog_GetScrollBarDisplayPolicy());
  int count = VisDialog_GetItemCount();
  XmString *items = count > 0 ? VisDialog_GetItems() : nullptr;
  /* A page emptied of its items empties the preview too. */
  TypeAddArg(args, XmNitemCount, items ? count : 0);
  TypeAddArg(args, XmNitems, reinterpret_cast<XtArgVal>(items));
  // A plain list is made as tall as its items; a scrolled one gets no visible count, since it can
  // scroll.
  if (items && !scrolled) TypeAddArg(args, XmNvisibleItemCount, count);
  XtSetValues(live, args.data(), static_cast<Cardinal>(args.size()));
  // Must follow XtSetValues, which copies the items. The strings and the array were handed over to
  // this function, and the array goes to free, not DbgFree.
  for (int i = 0; items && i < count; i++) XmStringFree(items[i]);
  free(items);
  return 1;
}

int SetData(WidRec *w) {
  ListStorePageItems(w);
  SetPayloadInt(w, LIST_SELPOL_WORD, VisDialog_GetSelectionPolicy());
  // The plain list's payload table has no row for this word, so it is set for scrolled lists
  // alone.
  if (w->Typ == WT_SCROLLED_LIST)
    SetPayloadInt(w, LIST_SBPOL_WORD, VisDialog_GetScrollBarDisplayPolicy());
  return 1;
}

/* ---- project file -------------------------------------------------------- */

void SaveItems(WidRec *w) {
  XmString *items = ListItems(w);
  // Writes exactly as many entries as the saved count says, with empty text when there is no
  // array. LoadItems ends the read if one is missing.
  for (int32_t i = 0; i < ListItemCount(w); i++) {
    std::string text = items ? ListItemText(items[i]) : std::string();
    FileOps.WriteString(kItemKey, text.c_str(), AT);
  }
}

/*
 * The items after the integer keys. A count that the rest of the file
 * cannot hold (each item needs at least its key) ends the read before the
 * array is allocated; so does a missing item. The record always holds
 * what it owns, so freeing it after the ended read leaks nothing.
 */
void LoadItems(WidRec *w) {
  // The integer keys have already put the count in the record. It is taken out and zeroed until
  // there is an array to match it.
  int32_t count = ListItemCount(w);
  SetPayloadInt(w, LIST_ICOUNT_WORD, 0);
  SetPayloadPointer<XmString>(w, LIST_ITEMS_WORD, nullptr);
  // The key has 5 characters, so 100 remaining bytes allow at most 20 items and a count of 21 ends
  // the read. AbortProjectRead must not return, because the code below uses the count without
  // another test.
  if (count < 0 || static_cast<size_t>(count) > GetProjectFileRemaining() / strlen(kItemKey))
    AbortProjectRead(1, "list", __LINE__);
  if (count == 0) return;
  XmString *items =
      static_cast<XmString *>(DbgMalloc(sizeof(XmString) * static_cast<size_t>(count), AT));
  if (!items) AbortProjectRead(1, "list", __LINE__);
  SetPayloadPointer(w, LIST_ITEMS_WORD, items);
  SetPayloadInt(w, LIST_ICOUNT_WORD, count);
  for (int32_t i = 0; i < count; i++) {
    char *text = nullptr;
    if (!FileOps.ReadString(kItemKey, &text, AT)) AbortProjectRead(1, "list", __LINE__);
    // A null text becomes an empty item, so later items keep their positions.
    items[i] = Compound(text);
    DbgFree(text, AT);
  }
}

/* ---- generated code ------------------------------------------------------ */

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  const char *id = w->ID ? w->ID : "";
  WriteCode(f, "  XtSetArg(args[n], XmNselectionPolicy, %d); n++;\n",
            PayloadInt(w, LIST_SELPOL_WORD));
  int32_t count = ListItemCount(w);
  if (count > 0) {
    // Leaves a block open in the generated code, which the "  }" written below closes. The
    // arguments are written inside it because ListItems is declared there.
    ListWriteItemArray(f, w);
    // The generated list shows all its items: 7 items give a visible count of 7.
    WriteCode(f, "    XtSetArg(args[n], XmNvisibleItemCount, %d ); n++;\n", count);
    WriteCode(f, "    XtSetArg(args[n], XmNitemCount, %d ); n++;\n", count);
    WriteCode(f, "    XtSetArg(args[n], XmNitems, ListItems ); n++;\n");
    WriteCode(f, "  }\n");
  }
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XmCreateList(%s, %s\"%s\", args, n);\n", id, TypeParentVariable(w), NameCast(),
            CStringLiteralText(w->ResName).c_str());
  WriteCode(f, "  XtManageChild(%s);\n\n", id);
  return 1;
}

}  // namespace

// For arrays that came from DbgMalloc, as in LoadItems and ListCopyItemArray. Arrays from
// VisDialog_GetItems are released with free and must not be passed here. Null entries are skipped.
void ListFreeItemArray(XmString *items, int32_t count) {
  for (int32_t i = 0; items && i < count; i++)
    if (items[i]) XmStringFree(items[i]);
  DbgFree(items, AT);
}

// Returns null for an empty list and also when memory runs out, so callers must store a count of 0
// with a null result. Null entries stay null at their positions, and the caller owns the copy.
XmString *ListCopyItemArray(const XmString *items, int32_t count) {
  if (!items || count <= 0) return nullptr;
  XmString *copy =
      static_cast<XmString *>(DbgMalloc(sizeof(XmString) * static_cast<size_t>(count), AT));
  if (!copy) return nullptr;
  for (int32_t i = 0; i < count; i++) copy[i] = items[i] ? XmStringCopy(items[i]) : nullptr;
  return copy;
}

void ListWriteItemArray(FILE *f, WidRec *w) { ListWriteItemArrayOf(f, ListItems(w), ListItemCount(w)); }

// Writes the opening brace but not the closing one; the caller has to write that after its last
// use of ListItems. With a null array the entries are written as empty strings, so the generated
// array is filled up to its count.
void ListWriteItemArrayOf(FILE *f, XmString *items, int32_t count) {
  WriteCode(f, "  {\n");
  WriteCode(f, "    XmString *ListItems;\n");
  WriteCode(f, "  \n");
  /* XtMalloc: declared by the Xt headers that every generated file has. */
  WriteCode(f, "    ListItems = (XmString *) XtMalloc(sizeof(XmString) * %d);\n", count);
  for (int32_t i = 0; i < count; i++)
    WriteCode(f, "    ListItems[%d] = XmStringCreate(%s\"%s\", XmFONTLIST_DEFAULT_TAG);\n", i, NameCast(),
              CStringLiteralText(items ? ListItemText(items[i]).c_str() : "").c_str());
}

const PayloadTable kListPayload = {"list", LIST_WORDS, kListFields, PayloadFieldCount(kListFields)};

// Returns an empty string for null or when no segment has the default tag. Motif allocates the
// text, so it is copied out and released with XtFree.
std::string ListItemText(XmString item) {
  char *text = nullptr;
  if (!item || !XmStringGetLtoR(item, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text) || !text)
    return std::string();
  std::string out = text;
  XtFree(text);
  return out;
}

// Moves the page's items into the record. They are copied because the record's array must come
// from DbgMalloc, while the page's array belongs to free.
void ListStorePageItems(WidRec *w) {
  int count = VisDialog_GetItemCount();
  XmString *page = count > 0 ? VisDialog_GetItems() : nullptr;
  XmString *items = CopyItems(page, count);
  for (int i = 0; page && i < count; i++) XmStringFree(page[i]);
  free(page);
  FreeItems(w);
  SetPayloadPointer(w, LIST_ITEMS_WORD, items);
  // A failed copy leaves a null array, so the count is stored as 0 and the two still agree.
  SetPayloadInt(w, LIST_ICOUNT_WORD, items ? count : 0);
}

// Stores the widgets twice: in the state for the callbacks and in the page record for code that
// reads the page. The state is the callbacks' client data, so it has to outlive the widgets.
void ListAddItemEditor(Widget form, AttrDialogRec *r, ListPageState *s) {
  Arg listArgs[3];
  // This is the policy of the editor's own list, not the one being chosen for the record. SelectCb
  // depends on it, since Motif calls the single selection callback only under this policy.
  XtSetArg(listArgs[0], XmNselectionPolicy, XmSINGLE_SELECT);
  XtSetArg(listArgs[1], XmNlistSizePolicy, XmCONSTANT);
  XtSetArg(listArgs[2], XmNscrollBarDisplayPolicy, XmSTATIC);
  s->list = CreateListAtArgs(form, 24, 38, 8, 14, listArgs, 3);
  r->ItemList = s->list;
  CreateLabelAt(form, 17, 15, LIST_ITEM);
  s->field = CreateTextAt(form, 24, 38, 15, 255);
  r->ItemEntry = s->field;
  s->up = CreatePushAt(form, 17, 23, 8, 10, PD_UP);
  s->del = CreatePushAt(form, 17, 23, 10, 12, PD_DELETE);
  s->down = CreatePushAt(form, 17, 23, 12, 14, PD_DOWN);
  // Nothing is selected at first, and each button acts on a selected item.
  SetButtons(s, false, false, false);
  XtAddCallback(s->down, XmNactivateCallback, DownCb, s);
  XtAddCallback(s->up, XmNactivateCallback, UpCb, s);
  XtAddCallback(s->del, XmNactivateCallback, DeleteCb, s);
  XtAddCallback(s->list, XmNsingleSelectionCallback, SelectCb, s);
  XtAddCallback(s->field, XmNactivateCallback, EnterCb, s);
}

int ListAddDialog(Widget form, WidRec *w, MsgRec *m, ListPageState *s, bool scrolled) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r || !s) return 0;
  ListAddItemEditor(form, r, s);
  CreateLabelAt(form, 21, 20, LIST_SEL_POLICY);
  Widget policyBox = CreateRadioBoxAt(form, 24, 38, 22, 30);
  // The order matters: the toggle's index is the stored policy value, matching Motif's numbering
  // from XmSINGLE_SELECT as 0 to XmBROWSE_SELECT as 3.
  const int policies[4] = {LIST_SINGLE, LIST_MULTIPLE, LIST_EXTENDED, LIST_BROWSE};
  for (int i = 0; i < 4; i++) r->PolicyToggles[i] = CreateToggleXY(policyBox, 20, 20, policies[i], False);
  if (scrolled) {
    CreateLabelAt(form, 21, 30, LIST_SCROLL_POLICY);
    Widget scrollBox = CreateRadioBoxAt(form, 24, 38, 32, 36);
    r->ScrollPolicyToggles[0] = CreateToggleAt(scrollBox, 20, 20, LIST_STATIC, False);
    r->ScrollPolicyToggles[1] = CreateToggleAt(scrollBox, 20, 20, LIST_AS_NEEDED, False);
  }

  if (r->IdField) XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), s->field);
  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>(scrolled ? "Widgets.html#1519" : "Widgets.html#3739"));

  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      // A new list starts with single selection and, if scrolled, with scroll bars as needed.
      XmToggleButtonSetState(r->PolicyToggles[0], True, False);
      if (scrolled) XmToggleButtonSetState(r->ScrollPolicyToggles[1], True, False);
      TypeNameIfUnnamed(w, "list");
      PageShowText(r->ResNameField, w->ResName);
      PageShowText(r->IdField, w->ID);
      break;
    case PURPOSE_EDIT: {
      int32_t policy = PayloadInt(w, LIST_SELPOL_WORD);
      // The value can come from a project file, so it is checked before it serves as an index. Out
      // of range, no toggle is set.
      if (policy >= 0 && policy < 4) XmToggleButtonSetState(r->PolicyToggles[policy], True, False);
      if (scrolled) {
        int32_t sb = PayloadInt(w, LIST_SBPOL_WORD);
        if (sb == 0 || sb == 1) XmToggleButtonSetState(r->ScrollPolicyToggles[sb], True, False);
      }
      // Position 0 appends to the still empty editor list. The widget takes copies, so editing on
      // the page leaves the record alone until SetData.
      if (ListItemCount(w) > 0 && ListItems(w))
        XmListAddItems(s->list, ListItems(w), ListItemCount(w), 0);
      PageShowText(r->ResNameField, w->ResName);
      break;
    }
    default:
      break;
  }
  return 1;
}

int ListClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  switch (msg) {
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_ADD_DIALOG:
      return ListAddDialog(parent, w, m, &g_state, false);
    case MSG_SET_WIDGET:
      return SetWidget(w, m);
    case MSG_SET_DATA:
      return SetData(w);
    case MSG_SAVE_WIDGETS:
      // The base handler writes the integer keys first, the count among them, and the items
      // follow. Loading has to keep the same order, because LoadItems starts from that count.
      ClassFallback(WT_LIST, msg, parent, w, m);
      SaveItems(w);
      return 1;
    case MSG_LOAD_WIDGETS:
      ClassFallback(WT_LIST, msg, parent, w, m);
      LoadItems(w);
      return 1;
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kCallbacks, kCallbackCount);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, kCallbackCount);
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmListCallbackStruct");
    case MSG_GET_DEFAULT_CALLBACK:
      return MsgAnswerText(m, "singleSelectionCallback");
    case MSG_GET_CBS_MEMBERS:
      return MsgAnswerItems(m, kMembers, kMemberCount);
    case MSG_GET_CBS_MEMBER:
      return MsgAnswerIndexed(m, kAccess, kMemberCount);
    case MSG_GET_CBS_MEMBER_COUNT:
      return MsgAnswerCount(m, kMemberCount);
    case MSG_GET_LABEL_RESOURCE:
      // A list has no label text: both members are set to null, and the message still counts as
      // answered.
      if (!m) return 0;
      m->resName = nullptr;
      m->resValue = nullptr;
      return 1;
    case MSG_FREE_DATA:
      // Frees the strings while the count and the array are still in the record, before the base
      // handler deals with the rest.
      FreeItems(w);
      return ClassFallback(WT_LIST, msg, parent, w, m);
    case MSG_COPY_DATA:
      // Copying a record onto itself stops here; going on would overwrite its item pointer and
      // lose the old array.
      if (!m || !m->copy || m->copy == w) return 1;
      ClassFallback(WT_LIST, msg, parent, w, m);
      // Runs after the base copy so that the target ends up with its own strings, and freeing one
      // record does not touch the other's. If there was nothing to copy or memory ran out, the
      // count is cleared to match.
      SetPayloadPointer(m->copy, LIST_ITEMS_WORD, CopyItems(ListItems(w), ListItemCount(w)));
      if (!ListItems(m->copy)) SetPayloadInt(m->copy, LIST_ICOUNT_WORD, 0);
      return 1;
    case MSG_GET_HELPFUNCS:
      return MsgAnswerItems(m, kHelpFuncs, kHelpFuncCount);
    case MSG_GET_HELPFUNC_COUNT:
      return MsgAnswerCount(m, kHelpFuncCount);
    case MSG_GET_HELPFUNC:
      return MsgAnswerIndexed(m, kHelpFuncs, kHelpFuncCount);
    default:
      return ClassFallback(WT_LIST, msg, parent, w, m);
  }
}
