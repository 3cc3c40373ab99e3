/*
 * Implements a paned-window container: its live Motif widget, its payload in the project file, its
 * attribute page with a pane editor, and the C code generated for it. PanedClassMessage receives
 * the messages and routes them to the handlers here, passing what they do not settle on to
 * ClassFallback. The pane order held by the record decides the sequence in which PanedRealize
 * builds the live panes, and the editor callbacks change both that order and the visible list.
 * Those callbacks share g_editor, which AddPage fills and the destruction of the pane list clears.
 */
#include "types/paned.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "foundation/formrows.h"
#include "foundation/uihelpers.h"
#include "model/codewriter.h"
#include "model/delete.h"
#include "model/destroy.h"
#include "model/fileops.h"
#include "model/geometry.h"
#include "model/panes.h"
#include "model/project.h"
#include "model/resources.h"
#include "types/contkit.h"
#include "types/manager.h"
#include "types/pagekit.h"
#include "types/typetable.h"
#include <Xm/List.h>
#include <Xm/PanedW.h>
#include <Xm/XQuon.h>

#include <string>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

/* Payload words after the pane order (PANED_ORDER_WORD). */
enum {
  kItemCountWord = 1,
  kMaximumWord = 2, /* XmNpaneMaximum */
  kMinimumWord = 3, /* XmNpaneMinimum */
  kSpacingWord = 4, /* XmNspacing */
  // The payload size that all tables below pass on; CopyPayload copies this many words, so a new
  // word must raise it.
  kPanedWords = 5
};

// These equal Motif's own defaults for the three resources, which is why Generate can leave a
// matching value out of the code it writes.
enum { kDefaultMaximum = 1000, kDefaultMinimum = 1, kDefaultSpacing = 8 };

/* The project model writes the pane order itself ("Paned.Anz", "Paned.Sub"
   after the container's subtree). A load reads the head, drops the
   "Paned.Items" records of older files and reads the tail. */
const PayloadField kPanedFields[] = {
    {nullptr, PANED_ORDER_WORD, PAYLOAD_OWNED},
    {"Paned.ItemCount", kItemCountWord, PAYLOAD_INT, 0, 1},
    {"Paned.Maximum", kMaximumWord, PAYLOAD_INT, 0, 1},
    {"Paned.Minimum", kMinimumWord, PAYLOAD_INT, 0, 1},
    {"Paned.Spacing", kSpacingWord, PAYLOAD_INT, 0, 1},
};
// The split at index 2 puts the pane order and Paned.ItemCount in the head, and Maximum, Minimum
// and Spacing in the tail. A field added to or moved within kPanedFields means adjusting the
// offset and both counts.
const PayloadTable kPanedHead = {"paned", kPanedWords, kPanedFields, 2};
const PayloadTable kPanedTail = {"paned", kPanedWords, kPanedFields + 2, 3};

const char *const kPanedCallbacks[] = {"destroyCallback", "helpCallback"};
const char kHelp[] = "Widgets_Container.html#1166";

/* Names of the pane editor. */
struct PaneName {
  int code;
  const char *name;
};
// Codes 1004 and 1009 share one name, so this table serves only the way from code to name;
// PanedItemTypeCode keeps a list of its own for the way back.
const PaneName kPaneNames[] = {
    {1, "PushButton"},          {9, "Drawing Area"},      {10, "ArrowButton"},
    {501, "Listbox"},           {503, "Scrolled Text"},   {1002, "Static Container"},
    {1003, "Dynamic Container"}, {1004, "Radio Container"}, {1009, "Radio Container"},
    {1005, "RowCol Container"}, {1007, "Scrolled Window"},
};
/* What the insertion list offers, in its order. */
const char *const kInsertable[] = {"ArrowButton",      "Drawing Area",     "Dynamic Container",
                                   "Listbox",          "PushButton",       "Radio Container",
                                   "RowCol Container", "Scrolled Text",    "Static Container"};
constexpr int kInsertableCount = sizeof kInsertable / sizeof kInsertable[0];

/* Creates the live widget of a pane or sibling container under the parent,
   manages it and gives it the crossing handlers. */
bool AddLive(WidRec *w, Widget parent, const char *warning) {
  if (!ClassMessage(MSG_ADD_WIDGET, parent, w, nullptr)) {
    XtWarning(warning);
    return false;
  }
  // The widget is looked up only after the message, since handling it is what sets Live. A handler
  // that succeeds and leaves Live null still counts as success here.
  if (w->Live) {
    XtManageChild(w->Live);
    HostAddCrossingHandlers(w->Live);
  }
  return true;
}

// Without the lower bound a negative size would wrap in the unsigned 16-bit Dimension: -1 would
// become 65535.
Dimension AtLeastOne(int value) { return static_cast<Dimension>(value > 0 ? value : 1); }

// Zero counts as not set, so a word that already holds another value keeps it, while a stored 0 is
// replaced by the default.
void SetDefault(WidRec *w, int word, int value) {
  if (PayloadInt(w, word) == 0) SetPayloadInt(w, word, value);
}

int New(WidRec *w) {
  SetDefault(w, kMaximumWord, kDefaultMaximum);
  SetDefault(w, kMinimumWord, kDefaultMinimum);
  SetDefault(w, kSpacingWord, kDefaultSpacing);
  TypeNameRecord(w, "panedWindow");
  if (CtRec *ct = ContOwnCt(w)) ct->ShowFrame = 1;
  return 1;
}

int AddFull(Widget parent, WidRec *w, MsgRec *m) {
  std::vector<Arg> args;
  // A record 100 wide gives a window 96 wide; one 3 wide gives 3 - 4 = -1, which AtLeastOne raises
  // to 1.
  TypeAddArg(args, XmNwidth, AtLeastOne(static_cast<int>(GetWidgetWidth(w)) - 4));
  TypeAddArg(args, XmNheight, AtLeastOne(static_cast<int>(GetWidgetHeight(w)) - 4));
  TypeAddArg(args, XmNresizePolicy, XmRESIZE_NONE);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  if (!ContAddInFrame(parent, w, m, "ERROR IN MSG_ADD_WIDGET (paned)", "panedWindow",
                      XmCreatePanedWindow, args))
    return 0;
  // The panes come last because PanedRealize needs the live paned window as their parent and
  // returns 0 while it is null.
  return PanedRealize(w);
}

// Makes the window alone, at the record's position and full size. Unlike AddFull it does not go on
// to PanedRealize, so no panes are built.
int CreateBare(Widget parent, WidRec *w, MsgRec *m) {
  std::vector<Arg> args;
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  TypeAddArg(args, XmNwidth, AtLeastOne(static_cast<int>(GetWidgetWidth(w))));
  TypeAddArg(args, XmNheight, AtLeastOne(static_cast<int>(GetWidgetHeight(w))));
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  return ContCreateInFrame(parent, w, m, "panedWindow", XmCreatePanedWindow, args) ? 1 : 0;
}

void Load(WidRec *w) {
  LoadPayload(&kPanedHead, w);
  int32_t dropped = 0;
  // Each successful read takes one old record and its value is discarded; the first read that
  // fails ends the loop, at once when there are none.
  while (FileOps.ReadInt("Paned.Items", &dropped, AT)) {
  }
  LoadPayload(&kPanedTail, w);
}

/* ---- the page and its pane editor ---------------------------------------- */

/* The controls of the open pane editor and the paned window it edits. */
struct PaneEditor {
  WidRec *paned = nullptr;
  Widget panes = nullptr, types = nullptr;
  Widget up = nullptr, remove = nullptr, down = nullptr, insert = nullptr;
};
// The callbacks below are registered without client data and find their widgets and the edited
// record here, so only one editor can be served at a time.
PaneEditor g_editor;

// These return references so that AddPage can store the text fields through the same accessors
// ApplyPage and ReadPage use; the slot numbers are then written down only once.
Widget &MaximumField(AttrDialogRec *r) { return r->PageFields[0]; }
Widget &MinimumField(AttrDialogRec *r) { return r->PageFields[1]; }
Widget &SpacingField(AttrDialogRec *r) { return r->PageFields[2]; }

bool Live(Widget w) { return IsLiveWidget(w, AT) != 0; }

void Sensitive(Widget w, bool on) {
  if (Live(w)) XtSetSensitive(w, on ? True : False);
}

int ItemCount(Widget list) {
  int count = 0;
  if (Live(list)) XtVaGetValues(list, XmNitemCount, &count, nullptr);
  return count;
}

/* The text of the list item at the 1-based position ("" when none). */
std::string ItemText(Widget list, int position) {
  XmStringTable items = nullptr;
  int count = 0;
  // Motif hands out the list's own item table, not a copy: it must not be freed, and it is good
  // only until the list changes.
  XtVaGetValues(list, XmNitems, &items, XmNitemCount, &count, nullptr);
  if (position < 1 || position > count) return "";
  return XmStringPlainText(items[position - 1]);
}

void AppendItem(Widget list, const char *text) {
  XmString s = TypeCompound(text);
  // Position 0 appends at the end. The list keeps its own copy of the string, so this one is freed
  // straight away.
  XmListAddItemUnselected(list, s, 0);
  XmStringFree(s);
}

/* Moves the selected pane from `from` to `to` in the list, selected there. */
void MoveItem(Widget list, int from, int to) {
  // The text has to be copied out before the deletion, which frees the item it comes from.
  std::string text = ItemText(list, from);
  XmListDeletePos(list, from);
  XmString s = TypeCompound(text.c_str());
  // The target counts in the list already shortened by one. With A, B, C, moving 3 to 2 leaves A,
  // B and gives A, C, B; moving 1 to 2 leaves B, C and gives B, A, C.
  XmListAddItemUnselected(list, s, to);
  XmStringFree(s);
  // False keeps the selection callback from running, so the callers set the button states
  // themselves.
  XmListSelectPos(list, to, False);
}

void PaneSelectedCb(Widget list, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  int position = cbs ? cbs->item_position : 0;
  // In a single-selection list a click on the selected row deselects it and still calls back, so a
  // valid position alone does not prove a selection.
  bool selected = position > 0 && XmListPosSelected(list, position);
  Sensitive(g_editor.remove, selected);
  Sensitive(g_editor.up, selected && ListCanMoveUp(position, list));
  Sensitive(g_editor.down, selected && ListCanMoveDown(position, list));
}

void TypeSelectedCb(Widget list, XtPointer, XtPointer) {
  Sensitive(g_editor.insert, QListGetSelectedPos(list) > 0);
}

/* The selected position of the pane list, 0 when none. */
int SelectedPane() { return Live(g_editor.panes) ? QListGetSelectedPos(g_editor.panes) : 0; }

void UpCb(Widget, XtPointer, XtPointer) {
  int position = SelectedPane();
  if (position <= 0) return;
  int to = position;
  // The first pane cannot rise: the move is skipped and only the buttons are updated. From
  // position 2 the pane lands at 1, and Up is then switched off.
  if (position >= 2) {
    PanedMoveUp(g_editor.paned, position);
    to = position - 1;
    MoveItem(g_editor.panes, position, to);
  }
  if (to == 1) Sensitive(g_editor.up, false);
  Sensitive(g_editor.down, true);
}

void DownCb(Widget, XtPointer, XtPointer) {
  int position = SelectedPane();
  int count = ItemCount(g_editor.panes);
  if (position <= 0 || position >= count) return;
  PanedMoveDown(g_editor.paned, position);
  MoveItem(g_editor.panes, position, position + 1);
  // With three panes, moving 2 down lands it at 3, the last row, so Down goes insensitive.
  if (position + 1 == count) Sensitive(g_editor.down, false);
  Sensitive(g_editor.up, true);
}

void DeleteCb(Widget, XtPointer, XtPointer) {
  int position = SelectedPane();
  if (position <= 0) return;
  XmListDeletePos(g_editor.panes, position);
  // The record is fetched and its live widget destroyed before PanedDelete takes the entry out of
  // the order; afterwards this index would name the next pane.
  WidRec **order = GetPaneOrder(g_editor.paned);
  if (order && position <= PaneCount(g_editor.paned)) {
    /* The live pane goes with its record: nothing on the screen may keep
       pointing at a freed record. */
    WidRec *pane = order[position - 1];
    // A pane with a container of its own goes through the manager as a container; a plain widget
    // only needs its class's destroy message.
    if (ContOwnCt(pane))
      ManagerDestroyContainer(pane, nullptr);
    else
      ClassMessage(MSG_DESTROY_WIDGET, nullptr, pane, nullptr);
    // List positions count from 1 and this index from 0, so row 3 destroys order[2] and passes 2.
    // PanedMoveUp and PanedMoveDown take the list position unchanged.
    PanedDelete(g_editor.paned, position - 1);
  }
  // Deleting the selected row leaves no selection, so the buttons that act on one are switched
  // off.
  Sensitive(g_editor.remove, false);
  Sensitive(g_editor.up, false);
  Sensitive(g_editor.down, false);
}

/* Insert and a double-click on a type: a new pane of the selected type. */
void InsertSelected(bool scroll) {
  char *name = Live(g_editor.types) ? QListGetSelectedItem(g_editor.types) : nullptr;
  if (!name) {
    XtWarning("No selected item !");
    return;
  }
  // The selected name is an allocated copy, so it is moved into a string and released before any
  // early return below.
  std::string text = name;
  XtFree(name);
  // The row is added only after the pane exists, so a failed creation leaves the list as it was.
  if (!PanedAddPane(g_editor.paned, PanedItemTypeCode(text.c_str()))) return;
  AppendItem(g_editor.panes, text.c_str());
  if (scroll) QListShowPos(g_editor.panes, ItemCount(g_editor.panes) - 1);
}

void InsertCb(Widget, XtPointer, XtPointer) { InsertSelected(false); }
void TypeDoubleClickCb(Widget, XtPointer, XtPointer) { InsertSelected(true); }

// Runs when the pane list is destroyed with its page, so that no stale widget or record pointer
// stays behind in g_editor.
void EditorGoneCb(Widget, XtPointer, XtPointer) { g_editor = PaneEditor(); }

Widget PaneList(Widget form, int left, int right, int top, int bottom, int visible) {
  Arg args[3];
  Cardinal n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmSINGLE_SELECT); n++;
  // A constant size policy keeps long names from widening the list. Motif accepts this resource
  // only at creation, hence the argument list.
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT); n++;
  XtSetArg(args[n], XmNscrollBarDisplayPolicy, XmSTATIC); n++;
  Widget list = CreateListAtArgs(form, left, right, top, bottom, args, n);
  // Zero means the caller leaves the row count alone, as AddPage does for the pane list.
  if (visible > 0) XtVaSetValues(list, XmNvisibleItemCount, visible, nullptr);
  return list;
}

int AddPage(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  g_editor = PaneEditor();
  g_editor.paned = w;
  g_editor.panes = PaneList(form, 27, 38, 20, 27, 0);
  g_editor.types = PaneList(form, 27, 38, 28, 35, kInsertableCount);
  for (const char *name : kInsertable) AppendItem(g_editor.types, name);
  g_editor.up = CreatePushAt(form, 20, 26, 20, 22, PD_UP);
  g_editor.remove = CreatePushAt(form, 20, 26, 22, 24, PD_DELETE);
  g_editor.down = CreatePushAt(form, 20, 26, 24, 26, PD_DOWN);
  g_editor.insert = CreatePushAt(form, 20, 26, 28, 30, PANED_TAKE);
  // Nothing is selected in a fresh page; the selection callbacks make the buttons sensitive when
  // they have something to act on.
  for (Widget b : {g_editor.up, g_editor.remove, g_editor.down, g_editor.insert})
    XtSetSensitive(b, False);
  r->ItemList = g_editor.panes;
  ContFrameGroup(r, form, w);
  CreateLabelAt(form, 17, 9, PANED_MAX);
  MaximumField(r) = CreateTextAt(form, 24, 38, 9, 30);
  CreateLabelAt(form, 17, 12, PANED_MIN);
  MinimumField(r) = CreateTextAt(form, 24, 38, 12, 30);
  CreateLabelAt(form, 17, 15, PANED_SPACING);
  SpacingField(r) = CreateTextAt(form, 24, 38, 15, 30);

  ContPageCallbacks(r, m, w, kHelp);
  XtAddCallback(g_editor.types, XmNsingleSelectionCallback, TypeSelectedCb, nullptr);
  XtAddCallback(g_editor.types, XmNdefaultActionCallback, TypeDoubleClickCb, nullptr);
  XtAddCallback(g_editor.panes, XmNsingleSelectionCallback, PaneSelectedCb, nullptr);
  XtAddCallback(g_editor.up, XmNactivateCallback, UpCb, nullptr);
  XtAddCallback(g_editor.remove, XmNactivateCallback, DeleteCb, nullptr);
  XtAddCallback(g_editor.down, XmNactivateCallback, DownCb, nullptr);
  XtAddCallback(g_editor.insert, XmNactivateCallback, InsertCb, nullptr);
  XtAddCallback(g_editor.panes, XmNdestroyCallback, EditorGoneCb, nullptr);

  switch (HostGetCommand()) {
    // A new window shows the defaults and an empty pane list, while an edited one shows its stored
    // values and its present panes. Under another command the fields stay unfilled.
    case PURPOSE_NEW:
      PageShowNewNames(r, w, "panedWindow");
      QTextSetInt(MinimumField(r), kDefaultMinimum);
      QTextSetInt(MaximumField(r), kDefaultMaximum);
      QTextSetInt(SpacingField(r), kDefaultSpacing);
      break;
    case PURPOSE_EDIT:
      ContShowFrameFlag(r, w);
      PageShowText(r->ResNameField, w->ResName);
      SetTextInt(MinimumField(r), PayloadInt(w, kMinimumWord));
      SetTextInt(MaximumField(r), PayloadInt(w, kMaximumWord));
      SetTextInt(SpacingField(r), PayloadInt(w, kSpacingWord));
      PanedListPanes(g_editor.panes, w);
      break;
    default:
      break;
  }
  return 1;
}

int FieldInt(Widget field) { return Live(field) ? QTextGetInt(field) : 0; }

// Puts the field values on the live widget only, leaving the record untouched; ReadPage is the
// counterpart that stores them. Without a page or a live widget there is nothing to do, and that
// counts as success.
int ApplyPage(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r || !Live(w->Live)) return 1;
  XtVaSetValues(w->Live, XmNspacing, FieldInt(SpacingField(r)), XmNpaneMaximum,
                FieldInt(MaximumField(r)), XmNpaneMinimum, FieldInt(MinimumField(r)), nullptr);
  return 1;
}

// Stores the page in the record and does not touch the live widget. A number field that no longer
// exists is read as 0 by FieldInt.
int ReadPage(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  ContReadShowFrame(r, w);
  SetPayloadInt(w, kMaximumWord, FieldInt(MaximumField(r)));
  SetPayloadInt(w, kMinimumWord, FieldInt(MinimumField(r)));
  SetPayloadInt(w, kSpacingWord, FieldInt(SpacingField(r)));
  return 1;
}

/* ---- generated code and the panes' positions ------------------------------ */

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  CtRec *ct = ContOwnCt(w);
  const char *parentVar = ContParentVariable(w, m->state);
  /* The frame goes whenever it shows, also around a main dialog's root;
     inside it the paned window takes no position. */
  if (ct && ct->ShowFrame) parentVar = ContGenerateFrame(w, m);
  // Only values that differ from the default produce a line: a spacing of 8 writes nothing, 12
  // writes an XmNspacing argument. These lines must precede the create call, which consumes args
  // and n.
  if (PayloadInt(w, kMaximumWord) != kDefaultMaximum)
    WriteCode(f, "  XtSetArg(args[n], XmNpaneMaximum, %d); n++;\n", PayloadInt(w, kMaximumWord));
  if (PayloadInt(w, kMinimumWord) != kDefaultMinimum)
    WriteCode(f, "  XtSetArg(args[n], XmNpaneMinimum, %d); n++;\n", PayloadInt(w, kMinimumWord));
  if (PayloadInt(w, kSpacingWord) != kDefaultSpacing)
    WriteCode(f, "  XtSetArg(args[n], XmNspacing, %d); n++;\n", PayloadInt(w, kSpacingWord));
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XmCreatePanedWindow(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "",
            parentVar, NameCast(), CStringLiteralText(w->ResName).c_str());
  ContGenerateManage(w, m);
  return 1;
}

// Attaches the placed widget to all four sides of its form, so it fills the form and follows its
// size. Returns 0 when that widget is not live.
int PlacePane(WidRec *pane) {
  Widget target = ManagerPlacedWidget(pane);
  if (!Live(target)) return 0;
  XtVaSetValues(target, XmNleftAttachment, XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);
  return 1;
}

}  // namespace

const PayloadTable kPanedPayload = {"paned", kPanedWords, kPanedFields,
                                    PayloadFieldCount(kPanedFields)};

int PanedItemTypeCode(const char *name) {
  static const PaneName kCodes[] = {
      {1002, "Static Container"}, {1007, "Scrolled Window"},   {503, "Scrolled Text"},
      {1005, "RowCol Container"}, {1009, "Radio Container"},   {1, "PushButton"},
      {501, "Listbox"},           {1003, "Dynamic Container"}, {9, "Drawing Area"},
  };
  // The arrow button has no entry and is reached by falling through to 10, as are a null name and
  // any unknown one. "Radio Container" gives 1009, never 1004.
  for (const PaneName &p : kCodes)
    if (name && std::string(name) == p.name) return p.code;
  return 10;
}

const char *PanedItemName(int typeCode) {
  for (const PaneName &p : kPaneNames)
    if (p.code == typeCode) return p.name;
  return nullptr;
}

void PanedListPanes(Widget list, WidRec *paned) {
  WidRec **order = GetPaneOrder(paned);
  // The order ends with a null entry, and a null order is treated as having no panes.
  for (int i = 0; order && order[i]; i++)
    if (const char *name = PanedItemName(order[i]->Typ)) AppendItem(list, name);
}

int PanedAddPane(WidRec *paned, int typeCode) {
  CtRec *holder = ContOwnCt(paned);
  if (!holder || paned->Typ != WT_PANED) return 0;
  WidRec *pane = NewWidget(nullptr);
  if (!pane) return 0;
  pane->Typ = typeCode;
  CtRec *ct = nullptr;
  // A container pane owns a new container record whose parent is the paned window's; a plain pane
  // belongs directly to the paned window's container. PanedRealize and DeleteCb later depend on
  // this difference.
  if (IsContainerType(typeCode)) {
    ct = NewContainer();
    if (!ct) {
      FreeWidget(pane);
      return 0;
    }
    ct->Self = pane;
    ct->Parent = holder;
    pane->Owner = ct;
  } else {
    pane->Owner = holder;
  }
  MsgGuard m;
  // MSG_NEW runs first so the record has its defaults before the widget is created from it; if it
  // fails, the creation is not tried.
  if (!ClassMessage(MSG_NEW, nullptr, pane, m.get()) ||
      !ClassMessage(MSG_CREATE_WIDGET, paned->Live, pane, m.get())) {
    XtWarning("Undef Function in MSG_NEW");
    // The pane is not yet in the order or in any container list, so undoing means only destroying
    // the widgets made so far and freeing the records.
    if (ct) {
      if (ct->Frame && Live(ct->Frame->Live)) XtDestroyWidget(ct->Frame->Live);
      if (Live(pane->Live)) XtDestroyWidget(pane->Live);
      FreeContainer(ct);
    } else {
      if (Live(pane->Live)) XtDestroyWidget(pane->Live);
      FreeWidget(pane);
    }
    return 0;
  }
  // A framed container is shown through its frame, which is managed as well as the widget inside
  // it; otherwise both steps act on the same widget.
  Widget shown = ct && ct->Frame && ct->Frame->Live ? ct->Frame->Live : pane->Live;
  if (Live(shown)) XtManageChild(shown);
  if (Live(pane->Live)) {
    XtManageChild(pane->Live);
    HostAddCrossingHandlers(pane->Live);
  }
  PanedAppend(paned, pane);
  if (ct)
    AddContainer(ct);
  else
    AddWidget(pane);
  return 1;
}

int PanedRealize(WidRec *paned) {
  if (!paned || paned->Typ != WT_PANED || !paned->Live) return 0;
  WidRec **order = GetPaneOrder(paned);
  for (int i = 0; order && order[i]; i++) {
    WidRec *pane = order[i];
    // Both ranges are created alike and differ only in the warning: 503 takes this branch, 1003
    // the last one. A code above 2005, such as 2006, ends the whole build with 0, leaving the
    // panes already made in place.
    if (pane->Typ <= 999) {
      if (!AddLive(pane, paned->Live, "ERROR IN ADD WIDGETS (FROM: STATIC)")) return 0;
    } else if (pane->Typ > 2005) {
      return 0;
    } else {
      if (!AddLive(pane, paned->Live, "ERROR IN ADD WIDGETS (FROM: PANED)")) return 0;
    }
  }
  /* The next sibling container is created here unless the parent is a paned
     window, whose own pane loop creates its panes. */
  CtRec *ct = paned->Owner;
  // Self must be this window, which shows that the container is its own. The sibling is created
  // under the parent's live widget, and its own handler may carry on to the sibling after it.
  if (ct && ct->Self == paned && ct->Next && ct->Next->Self && ct->Parent && ct->Parent->Self &&
      ct->Parent->Self->Typ != WT_PANED) {
    if (!AddLive(ct->Next->Self, ct->Parent->Self->Live, "ERROR IN ADD WIDGETS (FROM: STATIC)"))
      return 0;
  }
  XtManageChild(paned->Live);
  HostAddCrossingHandlers(paned->Live);
  return 1;
}

int PanedClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_ADD_WIDGET:
      return AddFull(parent, w, m);
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kPanedCallbacks, 2);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, 2);
    case MSG_ADD_DIALOG:
      return AddPage(parent, w, m);
    case MSG_SET_WIDGET:
      return ApplyPage(w, m);
    case MSG_SET_DATA:
      return ReadPage(w, m);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w, m);
    case MSG_LOAD_WIDGETS:
      // Load reads every keyed field itself, so the message is not passed on; a second read
      // through the full table would ask for the same keys again.
      Load(w);
      return 1;
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmAnyCallbackStruct");
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_GET_DEFAULT_CALLBACK:
      return MsgAnswerText(m, "destroyCallback");
    case MSG_GET_CLASS_NAME:
      return MsgAnswerText(m, "panedWindow");
    case MSG_NEW:
      return New(w);
    case MSG_PANED_POSITION:
      return PlacePane(w);
    case MSG_PANED_GENERATE_POSITION:
      if (!m) return 0;
      ContGenerateSize(w, m);
      return 1;
    case MSG_FREE_DATA:
      // The order goes first because FreePayload leaves PAYLOAD_OWNED words alone, so the table
      // alone would never release it.
      FreePaneOrder(w);
      break; /* the rest of the payload through the table */
    case MSG_COPY_DATA:
      /* The words through the table (the copy's order starts null), then
         the order mapped onto the copy's own panes. */
      ClassFallback(WT_PANED, msg, parent, w, m);
      if (m && m->copy) CopyPaneOrder(w, m->copy);
      return 1;
    default:
      break;
  }
  // Messages without a case arrive here, as does MSG_FREE_DATA after its own step.
  return ClassFallback(WT_PANED, msg, parent, w, m);
}
