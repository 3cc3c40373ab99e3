/*
 * Handles a list inside its own scrolled window: defaults, preview widgets and generated code are
 * made here, while the attribute page comes from the shared list code, working on this type's own
 * editor state. SListClassMessage picks the handler and sends the remaining messages to
 * ClassFallback. The payload words and the item array in the record feed both the full preview and
 * the generated program.
 */
#include "types/s_list.h"

#include "foundation/dbg.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/resname.h"
#include "model/resources.h"
#include "types/list.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/List.h>

#include <vector>

#define AT __FILE__, __LINE__

namespace {

// The item array has no key of its own, hence the null name in the last row; the item count is a
// separate word with a key.
const PayloadField kSListFields[] = {
    {"Lst.SBPol", LIST_SBPOL_WORD, PAYLOAD_INT, 0, 1},
    {"Lst.SelPol", LIST_SELPOL_WORD, PAYLOAD_INT, 0, 1},
    {"Lst.ICount", LIST_ICOUNT_WORD, PAYLOAD_INT, 0, 1},
    {"Lst.VICount", LIST_VICOUNT_WORD, PAYLOAD_INT, 0, 1},
    {"Lst.SizePol", LIST_SIZEPOL_WORD, PAYLOAD_INT, 0, 1},
    {nullptr, LIST_ITEMS_WORD, PAYLOAD_OWNED},
};

/* The item editor of the scrolled list's page. */
ListPageState g_state = {nullptr, nullptr, nullptr, nullptr, nullptr, LIST_MODE_APPEND};

int New(WidRec *w) {
  TypeNameIfUnnamed(w, "list");
  w->Active = 1;
  SetPayloadInt(w, LIST_SELPOL_WORD, XmSINGLE_SELECT);
  SetPayloadInt(w, LIST_SBPOL_WORD, XmSTATIC);
  return 1;
}

int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  // Keeps the drawn width; with a variable policy the list would grow to fit its widest item.
  TypeAddArg(args, XmNlistSizePolicy, XmCONSTANT);
  TypeAddArg(args, XmNscrollBarDisplayPolicy, XmSTATIC);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  w->Live = XmCreateScrolledList(parent, const_cast<char *>("list"), args.data(),
                                 static_cast<Cardinal>(args.size()));
  // The creation call returns the list itself, so the scrolled window has to be fetched as its
  // parent.
  w->Outer = w->Live ? XtParent(w->Live) : nullptr;
  return w->Live ? 1 : 0;
}

int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNlistSizePolicy, XmCONSTANT);
  TypeAddArg(args, XmNselectionPolicy, PayloadInt(w, LIST_SELPOL_WORD));
  TypeAddArg(args, XmNscrollBarDisplayPolicy, PayloadInt(w, LIST_SBPOL_WORD));
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  // Count and array are checked together, since a count without an array would make the list read
  // through a null pointer.
  if (ListItemCount(w) > 0 && ListItems(w)) {
    TypeAddArg(args, XmNitemCount, ListItemCount(w));
    TypeAddArg(args, XmNitems, reinterpret_cast<XtArgVal>(ListItems(w)));
    // XmSTATIC is 0, so a static list gets no visible count and keeps the height it was drawn
    // with.
    if (PayloadInt(w, LIST_SBPOL_WORD)) TypeAddArg(args, XmNvisibleItemCount, ListItemCount(w));
  }
  Cardinal fixed = static_cast<Cardinal>(args.size());
  Cardinal count = fixed;
  // Leaves space for what SetResourceArgs adds through the raw pointer: 2 resources give 4 slots
  // plus 30 spare ones after the fixed part.
  args.resize(fixed + 2 * static_cast<size_t>(CountResources(w)) + 30);
  SetResourceArgs(w, args.data(), &count);
  w->Live = XmCreateScrolledList(parent, const_cast<char *>("list"), args.data(), count);
  FreeResourceArgs(w, args.data(), fixed, count);
  if (!w->Live) return 0;
  w->Outer = XtParent(w->Live);
  // The empty action list disables the list's own reaction to a button 2 press.
  XtOverrideTranslations(w->Live, XtParseTranslationTable("<Btn2Down>:   "));
  return 1;
}

/*
 * The items are handed over as an array of compound strings, one per item,
 * so that an item keeps its commas; the list copies them, and the array
 * goes again at once.
 */
int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  const char *id = w->ID ? w->ID : "";
  // A policy of 1 is XmAS_NEEDED, Motif's default, and needs no line; other values are written as
  // static.
  if (PayloadInt(w, LIST_SBPOL_WORD) != 1)
    WriteCode(f, "  XtSetArg(args[n], XmNscrollBarDisplayPolicy, XmSTATIC); n++;\n");
  WriteCode(f, "  XtSetArg(args[n], XmNselectionPolicy, %d); n++;\n",
            PayloadInt(w, LIST_SELPOL_WORD));
  WriteCode(f, "  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT); n++;\n");
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XmCreateScrolledList(%s, %s\"%s\", args, n);\n", id, TypeParentVariable(w), NameCast(),
            CStringLiteralText(w->ResName).c_str());
  int32_t count = ListItemCount(w);
  if (count > 0) {
    // Also opens the block in the generated code that the lone closing brace below ends.
    ListWriteItemArray(f, w);
    WriteCode(f, "    XtVaSetValues(%s,\n      XmNitems, ListItems,\n      XmNitemCount, %d,\n"
                 "      NULL);\n", id, count);
    // The strings go before the array that holds them. Three items give three XmStringFree lines,
    // for indexes 0 to 2, and then one XtFree.
    for (int32_t i = 0; i < count; i++) WriteCode(f, "    XmStringFree(ListItems[%d]);\n", i);
    WriteCode(f, "    XtFree((char *) ListItems);\n");
    WriteCode(f, "  }\n");
  }
  WriteCode(f, "  XtManageChild(%s);\n\n", id);
  return 1;
}

}  // namespace

const PayloadTable kSListPayload = {"s_list", LIST_WORDS, kSListFields,
                                    PayloadFieldCount(kSListFields)};

int SListClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  switch (msg) {
    case MSG_NEW:
      return New(w);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_ADD_DIALOG:
      return ListAddDialog(parent, w, m, &g_state, true);
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    default:
      return ClassFallback(WT_SCROLLED_LIST, msg, parent, w, m);
  }
}
