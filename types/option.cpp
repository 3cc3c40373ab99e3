/*
 * Implements the option menu for the designer: the live menu with its pulldown, an attribute page
 * with an editor for the entries, and the generated code. The entries are the child records of the
 * option menu, and a mark on one of them names the current choice. While a page is open, g_page
 * holds its controls and the editor's state, and the callbacks work through it because they get no
 * client data. Editing an entry changes the child records at once; the live menu catches up in
 * SetWidget, which builds a new pulldown from them, and the label and sizing reach the record in
 * SetData.
 */
#include "types/option.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/texthelp.h"
#include "model/codenames.h"
#include "model/codewriter.h"
#include "model/delete.h"
#include "model/freelabel.h"
#include "model/geometry.h"
#include "model/menus.h"
#include "model/project.h"
#include "model/resname.h"
#include "model/resources.h"
#include "types/manager.h"
#include "types/menubutton.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ToggleB.h>

#include <stdio.h>
#include <algorithm>
#include <string>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

// The label row carries a load code, as the required keys of the meter do; the other rows supply a
// default instead: 0, 1 and 100.
const PayloadField kOptionFields[] = {
    {"Opt.Label", OPTION_LABEL_WORD, PAYLOAD_TEXT, 0, 1},
    {"Opt.Resource", OPTION_RESOURCE_WORD, PAYLOAD_FLAG, 0},
    {"Opt.Resize", OPTION_RESIZE_WORD, PAYLOAD_FLAG, 1},
    {"Opt.Val", OPTION_VAL_WORD, PAYLOAD_INT, 100},
};

// OptionClassMessage repeats the lengths of these arrays as the numbers 6 and 5, so adding a name
// here means changing them there.
const char *const kCallbacks[] = {"destroyCallback", "entryCallback",  "helpCallback",
                                  "mapCallback",     "simpleCallback", "unmapCallback"};
const char *const kMembers[] = {"int reason", "XEvent *event", "Widget widget", "char *data",
                                "char *callbackstruct"};
const char *const kAccess[] = {"cbs->reason", "cbs->event", "cbs->widget", "cbs->data",
                               "cbs->callbackstruct"};

const char *Label(const WidRec *w) { return PayloadText(w, OPTION_LABEL_WORD); }
// The entries are menu button records, and their MENUBUTTON_HELP_WORD serves inside an option menu
// as the mark of the current choice.
bool Marked(const WidRec *entry) { return PayloadInt(entry, MENUBUTTON_HELP_WORD) != 0; }

// A new option menu lets its pulldown size itself; the width of 100 is kept for when that is
// switched off.
int New(WidRec *w) {
  TypeNameIfUnnamed(w, "rowColumn");
  w->Active = 1;
  SetPayloadInt(w, OPTION_RESIZE_WORD, 1);
  SetPayloadInt(w, OPTION_VAL_WORD, 100);
  return 1;
}

/* The option menu's pulldown: of fixed width Val unless it sizes itself. */
Widget CreatePulldown(Widget parent, WidRec *w) {
  std::vector<Arg> args;
  // With resizing off and a Val of 250 the pulldown is 250 wide and stays so; with resizing on Val
  // has no effect and the argument list is empty.
  if (!PayloadInt(w, OPTION_RESIZE_WORD)) {
    TypeAddArg(args, XmNresizeWidth, False);
    TypeAddArg(args, XmNwidth, static_cast<Dimension>(PayloadInt(w, OPTION_VAL_WORD)));
  }
  return XmCreatePulldownMenu(parent, const_cast<char *>("OptionSubmenu"), args.data(),
                              static_cast<Cardinal>(args.size()));
}

/* The placeholder of an option menu without entries. */
void AddPlaceholder(Widget pulldown) {
  XmString label = TypeCompound("OptionButton");
  Arg args[1];
  XtSetArg(args[0], XmNlabelString, label);
  Widget button = XmCreatePushButton(pulldown, const_cast<char *>("OptionButton"), args, 1);
  // The button has its own copy of the label once created, so the string can go.
  XmStringFree(label);
  XtManageChild(button);
}

/* The pulldown with the entries, or the placeholder when there are none;
   `history` receives the current choice's live entry. */
Widget FilledPulldown(Widget parent, WidRec *w, Widget *history) {
  Widget pulldown = CreatePulldown(parent, w);
  *history = nullptr;
  // The history is already null at this point, so a caller sees no current choice both on failure
  // and with the placeholder.
  if (!pulldown) return nullptr;
  if (w->Children)
    *history = OptionAddEntries(pulldown, w->Children);
  else
    AddPlaceholder(pulldown);
  return pulldown;
}

/* Where the option menu stands, at the size drawn: it does not size itself. */
void AddPlace(std::vector<Arg> &args, WidRec *w) {
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNresizeWidth, False);
  TypeAddArg(args, XmNresizeHeight, False);
}

/*
 * An option menu is not drawn smaller than it needs to show its label and
 * its choice whole: a rectangle drawn smaller (the placeholder "OptionButton"
 * of a new one in a small rectangle showed "nB") grows to that size. The
 * generated program places the option menu without a size, so that it takes
 * this size there too. `keep` takes the size into the record as well.
 */
void FitToContents(WidRec *w, Widget live, bool keep) {
  if (!IsLiveWidget(live, AT)) return;
  // With no intended change given, the query asks for the size the widget would prefer.
  XtWidgetGeometry wanted{};
  XtQueryGeometry(live, nullptr, &wanted);
  // Width and height are compared separately: a rectangle of 200 by 20 with a wanted size of 120
  // by 30 becomes 200 by 30.
  unsigned width = std::max(GetWidgetWidth(w), static_cast<unsigned>(wanted.width));
  unsigned height = std::max(GetWidgetHeight(w), static_cast<unsigned>(wanted.height));
  if (keep) {
    // The record stores edges, so the right edge is the left plus the new width: left 10 and width
    // 120 give 130.
    SetWidgetRight(w, GetWidgetLeft(w) + static_cast<int>(width));
    SetWidgetBottom(w, GetWidgetTop(w) + static_cast<int>(height));
  }
  XtVaSetValues(live, XmNwidth, static_cast<Dimension>(width), XmNheight,
                static_cast<Dimension>(height), nullptr);
}

// Builds the live menu from the record. The pulldown comes first, as a child of the same parent,
// because the option menu takes it as an argument. The record keeps its drawn size here, unlike in
// CreateBare, which stores the grown one.
int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  // Reserves two slots for each resource and 30 for the fixed arguments, so 4 resources give 38;
  // this only saves the vector from growing.
  args.reserve(static_cast<size_t>(CountResources(w)) * 2 + 30);
  AddPlace(args, w);
  XmString label = TypeCompound(Label(w));
  TypeAddArg(args, XmNlabelString, reinterpret_cast<XtArgVal>(label));
  Widget history = nullptr;
  Widget pulldown = FilledPulldown(parent, w, &history);
  // The current choice is passed only when a marked entry has a live button; otherwise the menu
  // picks its own.
  if (history) TypeAddArg(args, XmNmenuHistory, reinterpret_cast<XtArgVal>(history));
  TypeAddArg(args, XmNsubMenuId, reinterpret_cast<XtArgVal>(pulldown));
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeAddArg(args, XmNwhichButton, 3);
  TypeCreateWithResources(parent, w, "rowColumn", XmCreateOptionMenu, args);
  XmStringFree(label);
  w->Outer = w->Live;
  FitToContents(w, w->Live, false);
  return w->Live ? 1 : 0;
}

// Creates the menu with the placeholder button even if the record has children; AddFull is the
// path that shows the entries.
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  Widget pulldown = CreatePulldown(parent, w);
  if (!pulldown) return 0;
  AddPlaceholder(pulldown);
  std::vector<Arg> args;
  AddPlace(args, w);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeAddArg(args, XmNsubMenuId, reinterpret_cast<XtArgVal>(pulldown));
  w->Live = XmCreateOptionMenu(parent, const_cast<char *>("rowColumn"), args.data(),
                               static_cast<Cardinal>(args.size()));
  w->Outer = w->Live;
  FitToContents(w, w->Live, true);
  return w->Live ? 1 : 0;
}

/* ---- the attribute page with its entry editor ------------------------------ */

enum { kModeAdd = 1, kModeEdit = 4 };

/* The controls of the open page and the editor's state (one option page is
   open at a time). */
struct OptionPage {
  WidRec *option = nullptr;
  Widget list = nullptr, current = nullptr, item = nullptr;
  Widget up = nullptr, edit = nullptr, remove = nullptr, down = nullptr;
  Widget label = nullptr, recompute = nullptr, scale = nullptr;
  WidRec *entry = nullptr; /* the entry of the last selection */
  int mode = kModeAdd;
};
// Replaced by an empty value in AddDialog before a page is built and in PageGoneCb when its list
// is destroyed.
OptionPage g_page;

// The guard at the start of the callbacks: without an option record, a live list and a live item
// field they do nothing.
bool PageLive() {
  return g_page.option && IsLiveWidget(g_page.list, AT) && IsLiveWidget(g_page.item, AT);
}

void SetButtons(bool upOn, bool editOn, bool removeOn, bool downOn) {
  XtSetSensitive(g_page.up, upOn ? True : False);
  XtSetSensitive(g_page.edit, editOn ? True : False);
  XtSetSensitive(g_page.remove, removeOn ? True : False);
  XtSetSensitive(g_page.down, downOn ? True : False);
}

/* Back to adding: no entry in hand, every button insensitive. */
void ResetEditor() {
  // This does not touch the list's selection or the text field; the callers clear those where
  // needed.
  g_page.entry = nullptr;
  g_page.mode = kModeAdd;
  SetButtons(false, false, false, false);
}

void ClearField() { TypeSetFieldText(g_page.item, ""); }

/* The first selected position (0: none). */
int Selected() {
  int *positions = nullptr;
  int count = 0, first = 0;
  if (XmListGetSelectedPos(g_page.list, &positions, &count) && count > 0) first = positions[0];
  // The position array is allocated by the list for the caller. It is still null when nothing is
  // selected, which XtFree accepts.
  XtFree(reinterpret_cast<char *>(positions));
  return first;
}

std::string ItemAt(int position) {
  XmStringTable items = nullptr;
  int count = 0;
  // List positions count from 1 but the array from 0, hence the range check and the position - 1.
  // The items belong to the list and are not freed here.
  XtVaGetValues(g_page.list, XmNitems, &items, XmNitemCount, &count, nullptr);
  return items && position >= 1 && position <= count ? XmStringPlainText(items[position - 1])
                                                     : std::string();
}

/* The entry at the selected position, whose label the list shows there. */
WidRec *SelectedEntry(int position) {
  return FindCascadeItem(g_page.option, position, ItemAt(position).c_str());
}

// Loads the selected entry into the editor: its text into the field, its mark into the toggle, and
// the buttons to what is possible at its position.
void SelectCb(Widget, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  if (!PageLive() || !cbs) return;
  g_page.mode = kModeEdit;
  int pos = cbs->item_position;
  // In a single-selection list a click on the selected row deselects it and still calls back, so
  // the row is checked and the editor goes back to adding.
  if (!XmListPosSelected(g_page.list, pos)) {
    ClearField();
    ResetEditor();
    return;
  }
  std::string text = XmStringPlainText(cbs->item);
  g_page.entry = FindCascadeItem(g_page.option, pos, text.c_str());
  if (g_page.entry)
    XmToggleButtonSetState(g_page.current, Marked(g_page.entry) ? True : False, False);
  else
    XtWarning("EntryOptionCb: GetOptionMenuWidget is NULL!");
  TypeSetFieldText(g_page.item, text.c_str());
  // Set after the text, because a change of the field can run TypingCb, which turns the buttons
  // off.
  SetButtons(ListCanMoveUp(pos, g_page.list) != 0, true, true,
             ListCanMoveDown(pos, g_page.list) != 0);
}

/* Typing into the field leaves the selected entry. */
void TypingCb(Widget, XtPointer, XtPointer) {
  // The mode and the entry stay as they are, so Enter after typing still renames the selected
  // entry.
  if (PageLive()) SetButtons(false, false, false, false);
}

/* Enter in the item field: a new entry, or the selected entry renamed. */
void EnterCb(Widget, XtPointer, XtPointer) {
  if (!PageLive()) return;
  OwnedText text(PageFieldText(g_page.item));
  if (!text || !*text) return;
  XmString item = TypeCompound(text.get());
  // In add mode the position is 0 without a look at the list, so the text becomes a new entry even
  // if a row is still selected.
  int pos = g_page.mode == kModeEdit ? Selected() : 0;
  // If a row is selected but its record was not found, neither branch runs and the model and the
  // list both stay unchanged.
  if (pos > 0 && g_page.entry) {
    MenuSetItemText(nullptr, text.get(), g_page.entry);
    XmListReplaceItemsPos(g_page.list, &item, 1, pos);
  } else if (pos <= 0) {
    /* Nothing selected to rename: the text becomes a new entry, so that
       the list and the entries stay alike. */
    if (HostAppendMenuItem(g_page.option, text.get())) {
      // Position 0 adds at the end, where the new record was appended.
      XmListAddItemUnselected(g_page.list, item, 0);
      XmListSetBottomItem(g_page.list, item);
    }
  }
  XmStringFree(item);
  ClearField();
  ResetEditor();
}

/* Up (-1) and Down (+1): the entry at the selected position moves, in the
   model and in the list. */
void Move(int delta) {
  // Moves the record first and the row after it, so a refused move leaves the list in step with
  // the records.
  if (!PageLive()) return;
  int pos = Selected();
  OwnedText text(PageFieldText(g_page.item));
  if (pos <= 0 || !text || !*text) return;
  WidRec *entry = SelectedEntry(pos);
  if (!entry) {
    XtWarning(delta < 0 ? "UpCb: GetOptionMenuWidget is NULL!"
                        : "DownCb: GetOptionMenuWidget is NULL!");
    return;
  }
  int answer =
      delta < 0 ? CascadeItemUp(g_page.option, entry) : CascadeItemDown(g_page.option, entry);
  // The answers are 0 for moved, 2 for already first, 3 for not found and 4 for already last; the
  // list is changed only after a 0.
  if (answer == 2)
    printf("Der Eintrag war schon der oberste.\n");
  else if (answer == 3)
    printf("Widget konnte nicht gefunden werden.\n");
  else if (answer == 4)
    printf("Der Eintrag war schon der unterste.\n");
  else if (answer != 0)
    printf("Ein unbestimmter Fehler ist aufgetreten.\n");
  fflush(stdout);
  if (answer != 0) return;
  int count = 0;
  XtVaGetValues(g_page.list, XmNitemCount, &count, nullptr);
  // With the rows A, B, C, moving B down gives 2 + 1 = 3. Deleting row 2 leaves A, C, and adding
  // at 3 gives A, C, B. The count was read before the deletion, so 3 is still within the limit.
  int to = pos + delta;
  if (to < 1) to = 1;
  if (to > count) to = count;
  // The text is read before the row is deleted, since ItemAt looks it up by position.
  XmString item = TypeCompound(ItemAt(pos).c_str());
  XmListDeletePos(g_page.list, pos);
  XmListAddItemUnselected(g_page.list, item, to);
  XmStringFree(item);
  // Selects the row without calling SelectCb, so the editor keeps the same entry and only the two
  // move buttons are worked out again below.
  XmListSelectPos(g_page.list, to, False);
  XtSetSensitive(g_page.up, ListCanMoveUp(to, g_page.list) ? True : False);
  XtSetSensitive(g_page.down, ListCanMoveDown(to, g_page.list) ? True : False);
}

void UpCb(Widget, XtPointer, XtPointer) { Move(-1); }
void DownCb(Widget, XtPointer, XtPointer) { Move(1); }

/* The entry's attribute dialog above the option page. */
void OpenEntry(Widget parent, WidRec *entry) {
  // The purpose must be set before the dialog opens, because a page reads it with HostGetCommand
  // while it is being built.
  HostSetCommand(PURPOSE_OPTION_ITEM);
  HostOpenDialog(parent, entry);
}

void EditCb(Widget button, XtPointer, XtPointer) {
  if (!PageLive()) return;
  int pos = Selected();
  OwnedText text(PageFieldText(g_page.item));
  if (pos <= 0 || !text || !*text) return;
  // The record is looked up before the field is cleared and the dialog opens, while the selection
  // and its text still belong together.
  WidRec *entry = SelectedEntry(pos);
  ClearField();
  if (entry) OpenEntry(XtParent(button), entry);
  // The page may have gone while the entry's dialog was handled, and its controls must not be used
  // then.
  if (!PageLive()) return;
  XmListDeselectAllItems(g_page.list);
  ResetEditor();
}

void DefaultCb(Widget list, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  if (!PageLive() || !cbs) return;
  // Uses the row given by the callback and not the selection, so a double click finds its entry
  // whether or not the row is selected at that moment.
  WidRec *entry =
      FindCascadeItem(g_page.option, cbs->item_position, XmStringPlainText(cbs->item).c_str());
  if (!entry) {
    XtWarning("DefaultOptionCb: GetOptionMenuWidget is NULL!");
    return;
  }
  OpenEntry(XtParent(list), entry);
  if (!PageLive()) return;
  XmListDeselectAllItems(g_page.list);
  ClearField();
  ResetEditor();
}

void DeleteCb(Widget, XtPointer, XtPointer) {
  if (!PageLive()) return;
  int pos = Selected();
  OwnedText text(PageFieldText(g_page.item));
  if (pos <= 0 || !text || !*text) return;
  // The lookup needs the row's text, so it has to come before the row is deleted.
  WidRec *entry = SelectedEntry(pos);
  XmListDeletePos(g_page.list, pos);
  ClearField();
  if (entry) RemoveCascadeItem(g_page.option, entry);
  // Also drops g_page.entry, which could otherwise still name the record just removed.
  ResetEditor();
}

/* The current-choice toggle: marking an entry clears every other mark. */
void CurrentCb(Widget toggle, XtPointer, XtPointer) {
  if (!PageLive() || !g_page.entry) return;
  int set = XmToggleButtonGetState(toggle) ? 1 : 0;
  // All marks are cleared first and the chosen one is set after the loop, so at most one entry
  // stays marked. Unsetting the toggle clears only the entry in hand.
  if (set)
    for (WidRec *e = g_page.option->Children; e; e = e->Next)
      SetPayloadInt(e, MENUBUTTON_HELP_WORD, 0);
  SetPayloadInt(g_page.entry, MENUBUTTON_HELP_WORD, set);
}

void RecomputeCb(Widget toggle, XtPointer, XtPointer) {
  // The width scale matters only for a pulldown of fixed width, so it is usable just while the
  // toggle is off.
  if (IsLiveWidget(g_page.scale, AT))
    XtSetSensitive(g_page.scale, XmToggleButtonGetState(toggle) ? False : True);
}

/* The page forgets its controls when they go. */
void PageGoneCb(Widget, XtPointer, XtPointer) { g_page = OptionPage(); }

// Builds the page and the entry editor, connects the callbacks and then fills the controls for a
// new or an existing menu. The callbacks get null as client data, so g_page must be complete
// before one of them can run.
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  r->Wid = w;
  g_page = OptionPage();
  g_page.option = w;
  Arg listArgs[3];
  XtSetArg(listArgs[0], XmNselectionPolicy, XmSINGLE_SELECT);
  XtSetArg(listArgs[1], XmNlistSizePolicy, XmCONSTANT);
  XtSetArg(listArgs[2], XmNscrollBarDisplayPolicy, XmSTATIC);
  g_page.list = CreateListAtArgs(form, 28, 38, 23, 31, listArgs, 3);
  g_page.current = CreateToggleAt(form, 28, 21, PD_CURR_SELECT, False);
  CreateLabelAt(form, 21, 32, LIST_ITEM);
  g_page.item = CreateTextAt(form, 28, 38, 32, 255);
  g_page.up = CreatePushAt(form, 21, 27, 23, 25, PD_UP);
  g_page.edit = CreatePushAt(form, 21, 27, 25, 27, PD_EDIT);
  g_page.remove = CreatePushAt(form, 21, 27, 27, 29, PD_DELETE);
  g_page.down = CreatePushAt(form, 21, 27, 29, 31, PD_DOWN);
  SetButtons(false, false, false, false);
  CreateLabelAt(form, 17, 8, PUSH_LABEL);
  g_page.label = CreateTextAt(form, 24, 38, 8, 100);
  g_page.recompute = CreateToggleAt(form, 17, 11, RECOMPUTE_SIZE, False);
  g_page.scale = CreateScaleAt(form, 17, 13, 0, 1000, 100, OPTION_VALUE);
  XtVaSetValues(g_page.scale, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 38, nullptr);
  // The page record gets the same controls in its own slots; the code here goes on using g_page.
  r->PageText = g_page.label;
  r->ItemEntry = g_page.item;
  r->ItemList = g_page.list;
  r->PageToggle = g_page.current;
  r->PageFlags[0] = g_page.recompute;
  r->PageField = g_page.scale;

  XtAddCallback(g_page.list, XmNsingleSelectionCallback, SelectCb, nullptr);
  XtAddCallback(g_page.list, XmNdefaultActionCallback, DefaultCb, nullptr);
  XtAddCallback(g_page.item, XmNactivateCallback, EnterCb, nullptr);
  XtAddCallback(g_page.item, XmNvalueChangedCallback, TypingCb, nullptr);
  XtAddCallback(g_page.up, XmNactivateCallback, UpCb, nullptr);
  XtAddCallback(g_page.edit, XmNactivateCallback, EditCb, nullptr);
  XtAddCallback(g_page.remove, XmNactivateCallback, DeleteCb, nullptr);
  XtAddCallback(g_page.down, XmNactivateCallback, DownCb, nullptr);
  XtAddCallback(g_page.current, XmNvalueChangedCallback, CurrentCb, nullptr);
  XtAddCallback(g_page.recompute, XmNvalueChangedCallback, RecomputeCb, nullptr);
  // Tied to the list, whose destruction goes with the page, so PageLive then answers false.
  XtAddCallback(g_page.list, XmNdestroyCallback, PageGoneCb, nullptr);
  if (r->IdField) XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), g_page.item);
  if (m->widget) {
    XtAddCallback(g_page.label, XmNactivateCallback, HostSetFocusCb(), m->widget);
    XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  }
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Menues.html#1135"));

  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      TypeNameIfUnnamed(w, "rowColumn");
      PageShowText(r->ResNameField, w->ResName);
      PageShowText(r->IdField, w->ID);
      SetPayloadInt(w, OPTION_RESOURCE_WORD, 0);
      XmToggleButtonSetState(g_page.recompute, True, False);
      // The toggle was set without notification, so RecomputeCb did not run and the scale is
      // switched off by hand.
      XtSetSensitive(g_page.scale, False);
      // The scale ends at 1000, so a menu drawn 1200 wide starts it at 1000.
      XmScaleSetValue(g_page.scale, static_cast<int>(std::min(GetWidgetWidth(w), 1000u)));
      break;
    case PURPOSE_EDIT: {
      // The rows must follow the order of the children, since the editor finds a record by the
      // position of its row.
      for (WidRec *e = w->Children; e; e = e->Next) {
        XmString item = TypeCompound(PayloadText(e, MENUBUTTON_TEXT_WORD));
        XmListAddItemUnselected(g_page.list, item, 0);
        XmStringFree(item);
      }
      PageShowText(r->ResNameField, w->ResName);
      PageShowText(g_page.label, Label(w));
      int resize = PayloadInt(w, OPTION_RESIZE_WORD);
      XmToggleButtonSetState(g_page.recompute, resize ? True : False, False);
      if (resize) XtSetSensitive(g_page.scale, False);
      int val = PayloadInt(w, OPTION_VAL_WORD);
      // Keeps the value inside the scale's range: a stored 1500 shows as 1000, and -5 as 0.
      XmScaleSetValue(g_page.scale, val < 0 ? 0 : val > 1000 ? 1000 : val);
      break;
    }
    default:
      break;
  }
  g_page.mode = kModeAdd;
  g_page.entry = nullptr;
  return 1;
}

/*
 * The page onto the live option menu: its label and a new pulldown with the
 * entries as they are now. The pulldown it replaces goes, with the entries
 * the page deleted.
 */
int SetWidget(WidRec *w, MsgRec *m) {
  Widget live = m ? m->widget : nullptr;
  if (!IsLiveWidget(live, AT) || !PageLive()) return 1;
  std::vector<Arg> args;
  OwnedText text(PageFieldText(g_page.label));
  XmString label = TypeCompound(text.get());
  TypeAddArg(args, XmNlabelString, reinterpret_cast<XtArgVal>(label));
  Widget old = nullptr;
  // The old pulldown is fetched before the new one takes its place in the menu, or it could not be
  // destroyed below.
  XtVaGetValues(live, XmNsubMenuId, &old, nullptr);
  /* The pulldown follows the page's sizing, which OK stores afterwards. */
  int resize = PageToggleState(g_page.recompute);
  int val = 0;
  XmScaleGetValue(g_page.scale, &val);
  // CreatePulldown reads its sizing from the record, so the page's values are put there for the
  // call and the kept ones are put back right after it. The record's sizing thus changes only
  // through SetData.
  int keptResize = PayloadInt(w, OPTION_RESIZE_WORD), keptVal = PayloadInt(w, OPTION_VAL_WORD);
  SetPayloadInt(w, OPTION_RESIZE_WORD, resize);
  SetPayloadInt(w, OPTION_VAL_WORD, val);
  Widget history = nullptr;
  Widget pulldown = FilledPulldown(XtParent(live), w, &history);
  SetPayloadInt(w, OPTION_RESIZE_WORD, keptResize);
  SetPayloadInt(w, OPTION_VAL_WORD, keptVal);
  if (history) TypeAddArg(args, XmNmenuHistory, reinterpret_cast<XtArgVal>(history));
  if (pulldown) TypeAddArg(args, XmNsubMenuId, reinterpret_cast<XtArgVal>(pulldown));
  XtSetValues(live, args.data(), static_cast<Cardinal>(args.size()));
  XmStringFree(label);
  // Destroyed only after XtSetValues has given the menu its new pulldown; if none could be
  // created, the old one stays in use.
  if (pulldown && old && old != pulldown) XtDestroyWidget(old);
  // A longer label or entry may need more room, so the size is worked out again and stored in the
  // record as well.
  FitToContents(w, live, true);
  return 1;
}

// The label and sizing go from the page to the record. The entries need no step here, as the
// editor changed their records directly.
int SetData(WidRec *w, MsgRec *) {
  if (!PageLive()) return 1;
  SetPayloadText(w, OPTION_LABEL_WORD, PageFieldText(g_page.label));
  SetPayloadInt(w, OPTION_RESIZE_WORD, PageToggleState(g_page.recompute));
  int val = 0;
  XmScaleGetValue(g_page.scale, &val);
  SetPayloadInt(w, OPTION_VAL_WORD, val);
  return 1;
}

/* ---- generated code ------------------------------------------------------ */

int Generate(WidRec *w, MsgRec *m) {
  // Writes the option menu first, then a block that creates the pulldown and its entries and joins
  // the two at the end.
  if (!m) return 1;
  FILE *f = m->file;
  PrjRec *prj = GetCurrentProject();
  bool genLan = prj && prj->Options && prj->Options->GenLan;
  const char *label = Label(w);
  const char *id = w->ID ? w->ID : "";
  const char *parent = TypeParentVariable(w);
  // The label is written into the code only with GenLan on; GenerateResources writes it as a
  // resource line.
  if (TypeTextSet(label) && genLan) {
    WriteCode(f, "  tmpLabelString =  XmStringCreate(%s\"%s\", XmFONTLIST_DEFAULT_TAG);\n", NameCast(),
              CStringLiteralText(label).c_str());
    WriteCode(f, "  XtSetArg(args[n], XmNlabelString, tmpLabelString); n++;\n");
  }
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XmCreateOptionMenu(%s, %s\"%s\", args, n);\n", id, parent, NameCast(),
            CStringLiteralText(w->ResName).c_str());
  if (NeedFreeLabelString(prj, label)) WriteCode(f, "  XmStringFree(tmpLabelString);\n");
  WriteCode(f, "  XtManageChild(%s);\n\n", id);
  // The placeholder button belongs to the designer's live menu; a menu without entries gets no
  // pulldown in the generated code.
  if (!w->Children) return 1;
  WriteCode(f, "\n  %s CREATE SUBWIDGETS %s\n\n", CommentOpen(), CommentClose());
  // The brace opens a block for the local variables, so several option menus in one function can
  // each declare OptionPulldown. The closing brace comes with the XtVaSetValues line at the end.
  WriteCode(f, "  {\n    Widget OptionPulldown;\n");
  if (PayloadInt(w, OPTION_RESIZE_WORD)) {
    WriteCode(f, "\n    OptionPulldown = XmCreatePulldownMenu(%s, %s\"OptionSubmenu\", NULL, 0);\n",
              parent, NameCast());
  } else {
    // A fixed width uses its own wargs and wn, which leaves args and n to the entries.
    WriteCode(f, "    Cardinal wn = 0;\n    Arg wargs[5];\n");
    WriteCode(f, "\n   XtSetArg(wargs[wn], XmNresizeWidth, FALSE); wn++;\n");
    WriteCode(f, "   XtSetArg(wargs[wn], XmNwidth, %d); wn++;\n", PayloadInt(w, OPTION_VAL_WORD));
    WriteCode(f, "   OptionPulldown = XmCreatePulldownMenu(%s, %s\"OptionSubmenu\", wargs, wn);\n",
              parent, NameCast());
  }
  const char *history = nullptr;
  for (WidRec *e = w->Children; e; e = e->Next) {
    // Each entry starts with an empty argument list in the generated program, so no setting
    // carries over from the one before.
    WriteCode(f, "\n  n = 0;\n");
    if (!e->Active) WriteCode(f, "  XtSetArg(args[n], XmNsensitive, FALSE); n++;\n");
    // These fields tell the entry's handler to create its button in OptionPulldown. They are set
    // again for each entry, as the same message record passes through every handler.
    DBG_REPLACE(&m->text, "OptionPulldown");
    m->context = MENU_CONTEXT_OPTION;
    m->parentItem = w;
    HostSetCurrentMenu(nullptr);
    if (!ClassMessage(MSG_GENERATE_WIDGET, nullptr, e, m))
      XtWarning("Undef Function in MSG_GENERATE_WIDGET");
    // Remembers the variable name of the marked entry; should several be marked, the last one
    // counts, as in OptionAddEntries.
    if (Marked(e)) history = e->ID ? e->ID : "";
  }
  if (history)
    WriteCode(f,
              "    XtVaSetValues(%s, XmNsubMenuId, OptionPulldown, XmNmenuHistory, %s, NULL);\n"
              "  }\n\n",
              id, history);
  else
    WriteCode(f, "    XtVaSetValues(%s, XmNsubMenuId, OptionPulldown, NULL);\n  }\n\n", id);
  return 1;
}

int GenerateResources(WidRec *w, MsgRec *m) {
  // A label "Color" at the path "app.menu" gives "app.menu.labelString:   Color"; an unset label
  // writes no line.
  if (!m || !TypeTextSet(Label(w))) return 1;
  OwnedText path(GetResourcePath(w));
  WriteCode(m->file, "%s.labelString:   %s\n", path ? path.get() : "",
            XrmValueText(Label(w)).c_str());
  return 1;
}

}  // namespace

const PayloadTable kOptionPayload = {"option", OPTION_WORDS, kOptionFields,
                                     PayloadFieldCount(kOptionFields)};

Widget OptionAddEntries(Widget pulldown, WidRec *first) {
  MsgGuard m;
  // Without a message record no entry can be created, and the answer is the same null as for no
  // marked entry.
  if (!m.get()) return nullptr;
  m->context = MENU_CONTEXT_OPTION;
  HostSetCurrentMenu(nullptr);
  Widget history = nullptr;
  for (WidRec *e = first; e; e = e->Next) {
    // An entry that cannot be created is skipped, and the rest are still added.
    if (!ClassMessage(MSG_ADD_WIDGET, pulldown, e, m.get())) continue;
    if (Marked(e) && e->Live) history = e->Live;
  }
  return history;
}

/* Save, load, copy and free go through the payload table (base handler). */
int OptionClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w || msg == MSG_NONE) return 0;
  switch (msg) {
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kCallbacks, 6);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, 6);
    case MSG_ADD_DIALOG:
      return AddDialog(parent, w, m);
    case MSG_SET_WIDGET:
      return SetWidget(w, m);
    case MSG_SET_DATA:
      return SetData(w, m);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    case MSG_GET_CBS_TYPE: /* the structure that holds the offered members */
      return MsgAnswerText(m, "XmRowColumnCallbackStruct");
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_GET_CBS_MEMBERS:
      return MsgAnswerItems(m, kMembers, 5);
    case MSG_GET_CBS_MEMBER:
      return MsgAnswerIndexed(m, kAccess, 5);
    case MSG_GET_CBS_MEMBER_COUNT:
      return MsgAnswerCount(m, 5);
    case MSG_GET_CLASS_NAME:
      return MsgAnswerText(m, "rowColumn");
    case MSG_SET_POSITION:
      // The live menu is placed with POS_XYWH and the generated one with POS_XY: the program
      // leaves the size to the menu, as described at FitToContents.
      if (m) m->state = POS_XYWH;
      return ManagerSetPosition(w, m);
    case MSG_NEW:
      return New(w);
    case MSG_GENERATE_POSITION:
      if (!m) return 0;
      m->state = POS_XY;
      return ManagerGeneratePosition(w, m);
    case MSG_GET_LABEL_RESOURCE:
      if (!m) return 0;
      // The name has to match the resource written by GenerateResources.
      m->resName = "labelString";
      m->resValue = Label(w);
      return 1;
    case MSG_GENERATE_RESOURCES:
      return GenerateResources(w, m);
    default:
      return ClassFallback(WT_OPTION, msg, parent, w, m);
  }
}
