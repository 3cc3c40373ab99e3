#include "designer/menuedit.h"

#include "types/pagekit.h"
#include "designer/disp.h"
#include "designer/menu.h"
#include "designer/visdialog.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "model/delete.h"
#include "model/menus.h"
#include "model/project.h"
#include "model/undo.h"
#include "model/visitors.h"
#include "shell/helppages.h"
#include "shell/workbench.h"
#include "types/menubutton.h"
#include "types/menusep.h"
#include "types/payload.h"
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/List.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/SeparatoG.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>
#include <Xm/XQuon.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

enum EditorKind { kBarEditor, kPopupEditor, kSubEditor };
enum { kModeAdd = 1, kModeRename = 4 };

/* The actions whose failed identification is warned, per editor. */
enum Action { kSelect, kDelete, kEdit, kSubItems, kUp, kDown, kActions };

const char *const kWarnings[3][kActions] = {
    {"ListCb: GetMenuWidget is NULL!", "DeletCb: GetMenuWidget is NULL!", "",
     "CallSubDialog: GetMenuWidget is NULL!", "UpCb: GetMenuWidget is NULL!",
     "UpCb: GetMenuWidget is NULL!"},
    {"PopupListCb: GetMenuWidget is NULL!", "PopupDeleteCb: GetMenuWidget is NULL!",
     "PopupDeleteCb: GetMenuWidget is NULL!", "UpCb: GetMenuWidget is NULL!",
     "PopupUpCb: GetMenuWidget is NULL!", "PopupDownCb: GetMenuWidget is NULL!"},
    {"SubListCb: GetMenuWidget is NULL!", "SubDeleteCb: GetMenuWidget is NULL!",
     "SubDeleteCb: GetMenuWidget is NULL!", "UpCb: GetMenuWidget is NULL!",
     "SubUpCb: GetMenuWidget is NULL!", "SubDownCb: GetMenuWidget is NULL!"}};

struct MenuEditorRec {
  EditorKind kind;
  Widget anchor; /* parent of the nested editors, which may outlive this one */
  Widget shell, form, list, field, up, down, edit, sub, del, tearOff;
  DlgRec *dlg;
  MenuRec *menu;    /* the working copy the editor's entries belong to */
  bool ownsMenu;    /* top level: OK hands the copy over, else it is dropped */
  bool madeSlot;    /* the dialog had no such menu before the editor opened */
  WidRec *parent;   /* the entry whose submenu is edited; null: top level */
  WidRec *selected; /* the entry identified at selection */
  int mode;
  UndoRec *snapshot;
};

/* The open editors; one menu-bar editor at most. */
std::vector<MenuEditorRec *> g_editors;
MenuEditorRec *g_barEditor = nullptr;

void Close(MenuEditorRec *r);

/* ---- building ------------------------------------------------------------ */

void AddArg(std::vector<Arg> &args, const char *name, XtArgVal value) {
  Arg a;
  XtSetArg(a, const_cast<char *>(name), value);
  args.push_back(a);
}

/* A child at a fixed place; a catalogue label when the id is not 0. The
   children of the dialog's form keep their place on all four sides; those
   of the inner form of the add-button frame are placed by x and y alone
   (that form is sized by its frame after they are made). */
Widget Place(WidgetClass cls, const char *name, Widget parent, int x, int y, int width = 0,
             int height = 0, long label = 0, bool attachSelf = true) {
  std::vector<Arg> args;
  AddArg(args, XmNx, x);
  AddArg(args, XmNy, y);
  if (width) AddArg(args, XmNwidth, width);
  if (height) AddArg(args, XmNheight, height);
  if (width || height) AddArg(args, XmNrecomputeSize, False);
  if (attachSelf)
    for (const char *side :
         {XmNtopAttachment, XmNbottomAttachment, XmNleftAttachment, XmNrightAttachment})
      AddArg(args, side, XmATTACH_SELF);
  XmString text = label ? XmStringCreateLocalized(const_cast<char *>(GetMessage(label))) : nullptr;
  if (text) AddArg(args, XmNlabelString, reinterpret_cast<XtArgVal>(text));
  Widget w = XtCreateManagedWidget(name, cls, parent, args.data(), static_cast<Cardinal>(args.size()));
  if (text) XmStringFree(text);
  return w;
}

void SetLabel(Widget w, const char *text) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(text ? text : ""));
  XtVaSetValues(w, XmNlabelString, s, nullptr);
  XmStringFree(s);
}

void Sensitive(Widget w, bool on) {
  if (w) XtSetSensitive(w, on ? True : False);
}

/* The field takes the keyboard focus whenever it is exposed. */
void FocusOnExposeEH(Widget w, XtPointer, XEvent *event, Boolean *) {
  if (event && event->type == Expose) XmProcessTraversal(w, XmTRAVERSE_CURRENT);
}

/* The line of the list for an entry's text, as the editor makes it. */
XmString Line(const MenuEditorRec *r, const std::string &text) {
  char *s = const_cast<char *>(text.c_str());
  if (r->kind == kSubEditor) return QStringCreate(s);
  return XmStringCreate(s, const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
}

/* ---- identification ------------------------------------------------------ */

/* The selected 1-based position; 0 when no line is selected. */
int SelectedPosition(const MenuEditorRec *r) {
  int *positions = nullptr, count = 0;
  int pos = 0;
  if (XmListGetSelectedPos(r->list, &positions, &count) && count > 0) pos = positions[0];
  XtFree(reinterpret_cast<char *>(positions));
  return pos;
}

/* The selected position and the field's text; false when either is
   missing (the buttons do nothing then). */
bool Selection(const MenuEditorRec *r, int *pos, std::string *text) {
  *pos = SelectedPosition(r);
  *text = TextFieldText(r->field);
  return *pos > 0 && !text->empty();
}

WidRec *Identify(const MenuEditorRec *r, int pos, const std::string &text) {
  return FindMenuItem(r->menu, r->parent, pos, text.c_str());
}

void Warn(const MenuEditorRec *r, Action a) { XtWarning(kWarnings[r->kind][a]); }

void SelectEntryHelpCb(Widget w, XtPointer, XtPointer);

bool IsSeparator(const WidRec *w) { return w && w->Typ == WT_MENUSEP; }

/* The entry, or an entry below it at any depth, is the one. */
bool Within(WidRec *entry, WidRec *which) {
  if (!entry || !which) return false;
  if (entry == which) return true;
  for (WidRec *c = entry->Children; c; c = c->Next)
    if (Within(c, which)) return true;
  return false;
}

/* ---- the editors' state -------------------------------------------------- */

/* Nothing selected: mode 1, the entry forgotten, the buttons that act on an
   entry insensitive and the field editable. */
void Reset(MenuEditorRec *r) {
  r->mode = kModeAdd;
  r->selected = nullptr;
  Sensitive(r->del, false);
  Sensitive(r->sub, false);
  Sensitive(r->up, false);
  Sensitive(r->down, false);
  if (r->kind != kPopupEditor) Sensitive(r->edit, false);
  XtVaSetValues(r->field, XmNeditable, True, nullptr);
}

void ClearField(MenuEditorRec *r) { XmTextFieldSetString(r->field, const_cast<char *>("")); }

/* Closes the nested editors (not r) that edit the entry or lie below it. */
void CloseEditorsUnder(WidRec *entry) {
  std::vector<MenuEditorRec *> doomed;
  for (MenuEditorRec *e : g_editors)
    if (e->parent && Within(entry, e->parent)) doomed.push_back(e);
  for (MenuEditorRec *e : doomed) Close(e);
}

/* Closes every editor but `keep` that works on the menu. */
void CloseEditorsOf(MenuRec *menu, MenuEditorRec *keep) {
  if (!menu) return;
  std::vector<MenuEditorRec *> doomed;
  for (MenuEditorRec *e : g_editors)
    if (e != keep && e->menu == menu) doomed.push_back(e);
  for (MenuEditorRec *e : doomed) Close(e);
}

MenuRec **SlotOf(MenuEditorRec *r) {
  if (!r->dlg) return nullptr;
  return r->kind == kBarEditor ? &r->dlg->MenuBar : &r->dlg->Popup;
}

/* The top-level editor drops its working copy: the nested editors on it
   close first, the dialog keeps its menu (an empty one the editor made
   goes again). */
void DropCopy(MenuEditorRec *r) {
  if (!r->ownsMenu) return;
  r->ownsMenu = false;
  CloseEditorsOf(r->menu, r);
  if (MenuGetCurrent() == r->menu) MenuSetCurrent(nullptr);
  DiscardMenuCopy(r->menu);
  r->menu = nullptr;
  MenuRec **slot = SlotOf(r);
  if (r->madeSlot && slot && *slot && !(*slot)->Items)
    DeleteDialogMenu(r->dlg, r->kind == kBarEditor ? MENU_KIND_BAR : MENU_KIND_POPUP);
  if (slot && !MenuGetCurrent()) MenuSetCurrent(*slot);
}

/* The snapshot ends without being restored. */
void DropSnapshot(MenuEditorRec *r) {
  if (r->snapshot) UndoDiscard(GetCurrentProject(), r->snapshot);
  r->snapshot = nullptr;
}

/* The shell goes; the record is freed with it (ShellGoneCb). */
void Close(MenuEditorRec *r) {
  auto it = std::find(g_editors.begin(), g_editors.end(), r);
  if (it == g_editors.end()) return;
  g_editors.erase(it);
  if (r == g_barEditor) g_barEditor = nullptr;
  DropCopy(r);
  if (r->shell) DestroyShell(r->shell);
}

void ShellGoneCb(Widget, XtPointer client, XtPointer) {
  auto *r = static_cast<MenuEditorRec *>(client);
  /* Gone with its parent: it closes as by Cancel. */
  if (std::find(g_editors.begin(), g_editors.end(), r) != g_editors.end()) {
    DropSnapshot(r);
    r->shell = nullptr;
    Close(r);
  }
  DbgFree(r, __FILE__, __LINE__);
}

/* ---- shared callbacks ---------------------------------------------------- */

void ListCb(Widget, XtPointer client, XtPointer call) {
  auto *r = static_cast<MenuEditorRec *>(client);
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  int pos = SelectedPosition(r);
  if (pos <= 0 || !cbs) {
    ClearField(r);
    Reset(r);
    return;
  }
  std::string text = XmStringPlainText(cbs->item);
  r->mode = kModeRename;
  XmTextFieldSetString(r->field, const_cast<char *>(text.c_str()));
  WidRec *entry = Identify(r, pos, text);
  if (!entry) {
    Warn(r, kSelect);
    ClearField(r);
    Reset(r);
    return;
  }
  r->selected = entry;
  bool button = entry->Typ == WT_MENUBUTTON;
  Sensitive(r->del, true);
  switch (r->kind) {
    case kBarEditor:
      Sensitive(r->edit, true);
      Sensitive(r->sub, true);
      break;
    case kPopupEditor:
      Sensitive(r->sub, button);
      break;
    case kSubEditor:
      Sensitive(r->edit, !IsSeparator(entry));
      Sensitive(r->sub, button);
      break;
  }
  Sensitive(r->up, ListCanMoveUp(pos, r->list) != 0);
  Sensitive(r->down, ListCanMoveDown(pos, r->list) != 0);
  bool separatorLine = r->kind != kBarEditor && text == MENUSEP_LIST_TEXT;
  XtVaSetValues(r->field, XmNeditable, separatorLine ? False : True, nullptr);
}

void EntryCb(Widget, XtPointer client, XtPointer) {
  auto *r = static_cast<MenuEditorRec *>(client);
  std::string text = TextFieldText(r->field);
  if (text.empty()) return;
  int pos = SelectedPosition(r);
  if (r->mode == kModeAdd) {
    MenuSetCurrent(r->menu);
    int made = 0;
    switch (r->kind) {
      case kBarEditor: made = MenuAddTopButton(text.c_str()); break;
      case kPopupEditor: made = MenuAddButton(text.c_str(), r->parent); break;
      case kSubEditor: made = MenuAddSubButton(text.c_str(), r->parent); break;
    }
    if (made) {
      XmString line = Line(r, text);
      XmListAddItemUnselected(r->list, line, 0);
      XmStringFree(line);
      XmListSetBottomPos(r->list, 0);
    }
  } else if (pos > 0 && r->selected && !IsSeparator(r->selected)) {
    /* A separator has no label (its line's field is read-only). */
    MenuSetEntryLabel(text.c_str(), r->selected, pos);
    XmString line = Line(r, text);
    XmListReplaceItemsPos(r->list, &line, 1, pos);
    XmStringFree(line);
  }
  XmListDeselectAllItems(r->list);
  ClearField(r);
  Reset(r);
}

void PrintMoveFailure(const MenuEditorRec *r, bool up, int code) {
  if (!up && r->kind != kBarEditor) return;
  const char *line = "Ein unbestimmter Fehler ist aufgetreten.\n";
  if (code == 3) line = "Widget konnte nicht gefunden werden.\n";
  else if (up && code == 2) line = "Der Eintrag war schon der oberste.\n";
  else if (!up && code == 4) line = "Der Eintrag war schon der unterste.\n";
  fputs(line, stdout);
  fflush(stdout);
}

void Move(MenuEditorRec *r, bool up) {
  int pos;
  std::string text;
  if (!Selection(r, &pos, &text)) return;
  WidRec *entry = Identify(r, pos, text);
  if (!entry) Warn(r, up ? kUp : kDown);
  int code = 3;
  if (entry)
    code = up ? MenuItemUp(r->menu, r->parent, entry) : MenuItemDown(r->menu, r->parent, entry);
  if (code != 0) {
    PrintMoveFailure(r, up, code);
    /* The list follows the model: a line whose entry did not move stays. */
    return;
  }
  int count = 0;
  XtVaGetValues(r->list, XmNitemCount, &count, nullptr);
  int to = up ? std::max(1, pos - 1) : std::min(count, pos + 1);
  XmString *items = nullptr;
  XtVaGetValues(r->list, XmNitems, &items, nullptr);
  XmString line = XmStringCopy(items[pos - 1]);
  XmListDeletePos(r->list, pos);
  XmListAddItemUnselected(r->list, line, to);
  XmStringFree(line);
  XmListSelectPos(r->list, to, False);
  Sensitive(r->up, ListCanMoveUp(to, r->list) != 0);
  Sensitive(r->down, ListCanMoveDown(to, r->list) != 0);
}

void UpCb(Widget, XtPointer client, XtPointer) { Move(static_cast<MenuEditorRec *>(client), true); }
void DownCb(Widget, XtPointer client, XtPointer) {
  Move(static_cast<MenuEditorRec *>(client), false);
}

void DeleteCb(Widget, XtPointer client, XtPointer) {
  auto *r = static_cast<MenuEditorRec *>(client);
  int pos;
  std::string text;
  if (!Selection(r, &pos, &text)) return;
  WidRec *entry = Identify(r, pos, text);
  XmListDeletePos(r->list, pos);
  ClearField(r);
  if (entry) {
    /* Nested editors on the entry's submenu would edit freed records. */
    CloseEditorsUnder(entry);
    RemoveMenuItem(r->menu, entry);
  } else {
    Warn(r, kDelete);
  }
  Reset(r);
  if (r->kind == kSubEditor) WorkbenchUpdateCallbacks();
}

void OpenAttributes(MenuEditorRec *r, WidRec *entry) {
  DispSetCommand(PURPOSE_MENU_ITEM);
  VisDialog_Open(r->form, entry);
}

/* Edit of the editors that need the entry's live widget. */
void EditLive(MenuEditorRec *r, WidRec *entry) {
  if (entry->Live)
    OpenAttributes(r, entry);
  else
    AttentionBox(r->form, WARNING_FIRST_CREATE, nullptr, nullptr, nullptr);
}

void EditCb(Widget, XtPointer client, XtPointer) {
  auto *r = static_cast<MenuEditorRec *>(client);
  if (r->kind == kBarEditor) {
    /* The entry remembered at selection. */
    if (r->mode == kModeRename && r->selected) EditLive(r, r->selected);
    return;
  }
  if (r->kind == kSubEditor && (!r->selected || IsSeparator(r->selected))) return;
  int pos;
  std::string text;
  if (!Selection(r, &pos, &text)) {
    /* The popup editor's Edit is always sensitive: say what it needs. */
    if (r->kind == kPopupEditor)
      AttentionBox(r->form, MENU_SELECT_ENTRY, nullptr, nullptr, SelectEntryHelpCb);
    return;
  }
  WidRec *entry = Identify(r, pos, text);
  if (!entry) {
    Warn(r, kEdit);
    return;
  }
  /* A submenu entry needs no live widget: its page edits the record, and
     the live bar shows it after the menu-bar editor's OK. */
  OpenAttributes(r, entry);
}

Widget CreateSub(Widget parent, WidRec *cascade, MenuRec *menu);

void SubItemsCb(Widget, XtPointer client, XtPointer) {
  auto *r = static_cast<MenuEditorRec *>(client);
  int pos;
  std::string text;
  if (!Selection(r, &pos, &text)) return;
  WidRec *entry = Identify(r, pos, text);
  if (!entry) {
    Warn(r, kSubItems);
    return;
  }
  if (r->kind == kPopupEditor)
    PopupEditorCreate(r->anchor, entry, r->menu);
  else
    CreateSub(r->anchor, entry, r->menu);
}

void SeparatorCb(Widget, XtPointer client, XtPointer) {
  auto *r = static_cast<MenuEditorRec *>(client);
  MenuSetCurrent(r->menu);
  if (!MenuAddSeparator(r->parent)) return;
  XmString line = Line(r, MENUSEP_LIST_TEXT);
  XmListAddItemUnselected(r->list, line, 0);
  XmStringFree(line);
}

void ToggleCb(Widget, XtPointer client, XtPointer) {
  auto *r = static_cast<MenuEditorRec *>(client);
  MenuSetCurrent(r->menu);
  if (!MenuAddSubToggle("NewToggle", r->parent)) return;
  XmString line = Line(r, "NewToggle");
  XmListAddItemUnselected(r->list, line, 0);
  XmStringFree(line);
}

/* The top-level editor hands its copy to the dialog's slot: editors on the
   menu it replaces close (that menu is freed), and so do those on a copy
   without items (the slot becomes empty). */
void HandOver(MenuEditorRec *r) {
  MenuRec **slot = SlotOf(r);
  MenuRec *copy = r->menu;
  r->ownsMenu = false;
  if (!slot || !copy) return;
  if (*slot != copy) CloseEditorsOf(*slot, r);
  if (!copy->Items) CloseEditorsOf(copy, r);
  MenuSetCurrent(copy);
  MenuSetParentItem(nullptr);
  if (r->kind == kBarEditor)
    MenuApplyMenuBar();
  else
    MenuApplyPopup();
}

void OkCb(Widget, XtPointer client, XtPointer) {
  auto *r = static_cast<MenuEditorRec *>(client);
  switch (r->kind) {
    case kBarEditor:
      DropSnapshot(r);
      HandOver(r);
      break;
    case kPopupEditor:
      if (!r->parent) HandOver(r);
      break;
    case kSubEditor:
      DropSnapshot(r);
      if (r->parent && r->tearOff)
        SetPayloadInt(r->parent, MENUBUTTON_TEAROFF_WORD,
                      XmToggleButtonGadgetGetState(r->tearOff) ? 1 : 0);
      break;
  }
  EditorKind kind = r->kind;
  Close(r); /* r may be gone now */
  if (kind != kSubEditor) WorkbenchUpdateCallbacks();
}

/* Cancel, and the close box of every menu editor. */
void CancelCb(Widget, XtPointer client, XtPointer) {
  auto *r = static_cast<MenuEditorRec *>(client);
  if (r->kind == kSubEditor && r->snapshot) {
    UndoRestore(GetCurrentProject(), r->snapshot);
    r->snapshot = nullptr;
  }
  /* The dialog's menu was never touched: the menu-bar editor's snapshot of
     it is dropped rather than put back, so the live bar keeps the records
     its widgets refer to. */
  DropSnapshot(r);
  Close(r);
}

/* ---- the dialogs --------------------------------------------------------- */

struct Layout {
  int width, height;
  const char *title;
  const char *help;
  WidgetClass button, heading;
  int buttonW, buttonH;
  int headX, headY, listX, listY, listW, listH, fieldY;
  int upX, editX, subX, row1, row2, sepY, sepH, okRow;
};

const Layout kBarLayout = {380,  441,  "Mainmenu", "Menues.html#1020", xmPushButtonGadgetClass,
                           xmLabelGadgetClass, 96, 36, 16, 18, 16, 45, 352, 180, 225,
                           16,   144,  272,        288, 324, 360, 18, 387};
const Layout kPopupLayout = {436, 442, "Popupmenues", "Menues.html#1118", xmPushButtonGadgetClass,
                             xmLabelGadgetClass, 112, 35, 28, 14, 28, 42, 245, 168, 210,
                             21,  168, 308,         273, 322, 371, 7, 392};
const Layout kSubLayout = {436, 442, "Submenues", "Menues.html#1060", xmPushButtonWidgetClass,
                           xmLabelWidgetClass, 112, 35, 28, 14, 28, 42, 245, 168, 210,
                           21,  168, 308,         273, 322, 371, 7, 392};

/* Help of the box that asks for an entry to be selected: the help of the
   popup editor that shows it. */
void SelectEntryHelpCb(Widget w, XtPointer, XtPointer) {
  HelpPageCb(w, const_cast<char *>(kPopupLayout.help), nullptr);
}

void ListenCb(Widget w, const char *reason, XtCallbackProc cb, MenuEditorRec *r) {
  XtAddCallback(w, reason, cb, r);
}

MenuEditorRec *Build(EditorKind kind, Widget parent, const char *heading) {
  const Layout &l = kind == kBarEditor ? kBarLayout : kind == kPopupEditor ? kPopupLayout : kSubLayout;
  MenuEditorRec *r = DBG_NEW(MenuEditorRec);
  if (!r) return nullptr;
  r->kind = kind;
  r->anchor = parent;
  r->mode = kModeAdd;
  r->shell = XtVaCreatePopupShell("Dialog", xmDialogShellWidgetClass, parent, XmNallowShellResize,
                                  False, XmNwidth, l.width, XmNheight, l.height, XmNdeleteResponse,
                                  XmDO_NOTHING, nullptr);
  XmString title = XmStringCreateLocalized(const_cast<char *>(l.title));
  r->form = XtVaCreateWidget("Dynamic", xmFormWidgetClass, r->shell, XmNwidth, l.width, XmNheight,
                             l.height, XmNautoUnmanage, False, XmNdialogTitle, title,
                             XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL, nullptr);
  XmStringFree(title);
  if (kind != kBarEditor) XtVaSetValues(r->form, XmNrubberPositioning, True, nullptr);
  Widget form = r->form;

  Widget head = Place(l.heading, kind == kBarEditor ? "Label" : "ParentLabel", form, l.headX,
                      l.headY);
  SetLabel(head, heading);

  Arg args[2];
  XtSetArg(args[0], XmNselectionPolicy, XmSINGLE_SELECT);
  XtSetArg(args[1], XmNvisibleItemCount, 8);
  r->list = XmCreateScrolledList(form, const_cast<char *>("List"), args, 2);
  XtVaSetValues(XtParent(r->list), XmNx, l.listX, XmNy, l.listY, XmNwidth, l.listW, XmNheight,
                l.listH, XmNtopAttachment, XmATTACH_SELF, XmNbottomAttachment, XmATTACH_SELF,
                XmNleftAttachment, XmATTACH_SELF, XmNrightAttachment, XmATTACH_SELF, nullptr);
  XtManageChild(r->list);
  r->field = Place(xmTextFieldWidgetClass, "Entry", form, l.listX, l.fieldY, l.listW);

  int bw = l.buttonW, bh = l.buttonH;
  r->up = Place(l.button, "Push", form, l.upX, l.row1, bw, bh, PD_UP);
  r->edit = Place(l.button, "Push", form, l.editX, l.row1, bw, bh, PD_EDIT);
  r->sub = Place(l.button, "Push", form, l.subX, l.row1, bw, bh, PD_SUB);
  r->down = Place(l.button, "Push", form, l.upX, l.row2, bw, bh, PD_DOWN);
  r->del = Place(l.button, "Push", form, l.subX, l.row2, bw, bh, PD_DELETE);
  Widget sep = Place(xmSeparatorGadgetClass, "Separator", form, 0, l.sepY, l.width - (kind == kBarEditor ? 0 : 2), l.sepH);
  XtVaSetValues(sep, XmNseparatorType, XmSHADOW_ETCHED_IN, XmNmargin, 0, nullptr);
  Widget ok = Place(l.button, "Push", form, l.upX, l.okRow, bw, bh, PD_OK);
  Widget cancel = Place(l.button, "Push", form, l.editX, l.okRow, bw, bh, PD_CANCEL);
  Widget help = Place(l.button, "Push", form, l.subX, l.okRow, bw, bh, PD_HELP);
  if (kind == kSubEditor) Sensitive(cancel, false);

  if (kind != kBarEditor) {
    Place(l.heading, "Label", form, 287, 14, 0, 0, SUB_ADD);
    Widget frame = Place(xmFrameWidgetClass, "Frame", form, 283, 42, 141, 168);
    XtVaSetValues(frame, XmNshadowThickness, 0, nullptr);
    Widget inner = XtVaCreateManagedWidget("Static", xmFormWidgetClass, frame, XmNresizePolicy,
                                           XmRESIZE_NONE, nullptr);
    Widget toggle = Place(l.button, "Push", inner, 20, 20, 100, 35, SUB_ADD_TOG, false);
    Widget separator = Place(l.button, "Push", inner, 20, 60, 100, 35, SUB_ADD_SEP, false);
    ListenCb(separator, XmNactivateCallback, SeparatorCb, r);
    if (kind == kPopupEditor) {
      Sensitive(toggle, false);
      Sensitive(Place(l.button, "Push", inner, 20, 100, 100, 35, SUB_ADD_LABEL, false), false);
    } else {
      ListenCb(toggle, XmNactivateCallback, ToggleCb, r);
      r->tearOff = Place(xmToggleButtonGadgetClass, "Toggle", inner, 20, 140, 0, 0, SUB_TEAR_OFF,
                         false);
    }
  }

  ListenCb(r->list, XmNsingleSelectionCallback, ListCb, r);
  ListenCb(r->field, XmNactivateCallback, EntryCb, r);
  ListenCb(r->up, XmNactivateCallback, UpCb, r);
  ListenCb(r->down, XmNactivateCallback, DownCb, r);
  ListenCb(r->del, XmNactivateCallback, DeleteCb, r);
  ListenCb(r->edit, XmNactivateCallback, EditCb, r);
  ListenCb(r->sub, XmNactivateCallback, SubItemsCb, r);
  ListenCb(ok, XmNactivateCallback, OkCb, r);
  ListenCb(cancel, XmNactivateCallback, CancelCb, r);
  XtAddCallback(help, XmNactivateCallback, HelpPageCb, const_cast<char *>(l.help));
  XtAddEventHandler(r->field, ExposureMask, False, FocusOnExposeEH, nullptr);
  Atom del = XmInternAtom(XtDisplay(r->shell), const_cast<char *>("WM_DELETE_WINDOW"), False);
  XmAddWMProtocolCallback(r->shell, del, CancelCb, r);
  XtAddCallback(r->shell, XmNdestroyCallback, ShellGoneCb, r);

  Sensitive(r->sub, false);
  Sensitive(r->del, false);
  Sensitive(r->up, false);
  Sensitive(r->down, false);
  if (kind != kPopupEditor) Sensitive(r->edit, false);
  g_editors.push_back(r);
  return r;
}

const char *Label(WidRec *entry) {
  const char *s = PayloadText(entry, MENUBUTTON_TEXT_WORD);
  return s ? s : "";
}

Widget CreateSub(Widget parent, WidRec *cascade, MenuRec *menu) {
  if (!parent || !cascade) return nullptr;
  PrjRec *prj = GetCurrentProject();
  WidRec **link = prj ? FindWidgetLink(prj, cascade) : nullptr;
  UndoRec *snapshot = link ? RememberWidget(prj, link, UNDO_KEEP_LIVE | UNDO_FREE_OLD) : nullptr;
  MenuEditorRec *r = Build(kSubEditor, parent, GetMessage(SUB_PARENT_WIDGET));
  if (!r) {
    if (snapshot) UndoDiscard(prj, snapshot);
    return nullptr;
  }
  r->snapshot = snapshot;
  r->menu = menu;
  r->parent = cascade;
  r->dlg = GetCurrentDialog();
  MenuFillItems(cascade->Children, r->list, "ERROR IN MSG_GET_MENU_NAME");
  SetLabel(XtNameToWidget(r->form, "ParentLabel"), Label(cascade));
  XmToggleButtonGadgetSetState(r->tearOff,
                               PayloadInt(cascade, MENUBUTTON_TEAROFF_WORD) ? True : False, False);
  XtManageChild(r->form);
  return r->form;
}

}  // namespace

Widget MenuBarEditorCreate(Widget parent, MenuRec *copy) {
  DlgRec *dlg = GetCurrentDialog();
  if (!parent || !copy || !dlg || g_barEditor) {
    if (copy && (!dlg || dlg->MenuBar != copy)) DiscardMenuCopy(copy);
    return nullptr;
  }
  PrjRec *prj = GetCurrentProject();
  UndoRec *snapshot =
      dlg->MenuBar ? RememberMenu(prj, &dlg->MenuBar, UNDO_KEEP_LIVE | UNDO_FREE_OLD) : nullptr;
  MenuEditorRec *r = Build(kBarEditor, parent, GetMessage(PD_MENU_LABEL));
  if (!r) {
    if (snapshot) UndoDiscard(prj, snapshot);
    DiscardMenuCopy(copy);
    return nullptr;
  }
  g_barEditor = r;
  r->dlg = dlg;
  r->menu = copy;
  r->ownsMenu = true;
  r->snapshot = snapshot;
  MenuFillList(copy, r->list);
  XtManageChild(r->form);
  return r->form;
}

Widget PopupEditorCreate(Widget parent, WidRec *parentEntry, MenuRec *menu) {
  if (!parent || (!parentEntry && !menu)) return nullptr;
  const char *heading = parentEntry ? Label(parentEntry) : GetMessage(POPUP_WIDGET);
  MenuEditorRec *r = Build(kPopupEditor, parent, heading);
  if (!r) {
    if (!parentEntry) DiscardMenuCopy(menu);
    return nullptr;
  }
  r->dlg = GetCurrentDialog();
  r->menu = menu ? menu : MenuGetCurrent();
  r->parent = parentEntry;
  r->ownsMenu = !parentEntry;
  MenuFillItems(parentEntry ? parentEntry->Children : menu->Items, r->list,
                "ERROR IN MSG_GET_MENU_NAME");
  XtManageChild(r->form);
  return r->form;
}

Widget SubEditorCreate(Widget parent, WidRec *cascade) {
  return CreateSub(parent, cascade, MenuGetCurrent());
}

Widget MenuBarEditorForm(void) { return g_barEditor ? g_barEditor->form : nullptr; }

void MenuOpenEditor(Widget parent, int kind) {
  if (kind != MENU_KIND_BAR && kind != MENU_KIND_POPUP) return;
  DlgRec *dlg = GetCurrentDialog();
  if (!dlg || !parent) return;
  if (kind == MENU_KIND_BAR && g_barEditor) return;
  MenuRec **slot = kind == MENU_KIND_BAR ? &dlg->MenuBar : &dlg->Popup;
  bool made = !*slot;
  if (made && !NewMenu(dlg, kind)) return;
  /* The dialog's own menu bar keeps its name until OK applies the copy,
     so that Cancel leaves it as it was. */
  if (made || kind != MENU_KIND_BAR)
    DBG_REPLACE(&(*slot)->ID, kind == MENU_KIND_BAR ? "PD_Menubar" : "Popup_Menubar");
  MenuRec *copy = CopyMenuShallow(*slot);
  if (!copy) {
    XtWarning("Error: Unable to copy Menupointer");
    return;
  }
  if (kind == MENU_KIND_BAR) DBG_REPLACE(&copy->ID, "PD_Menubar");
  MenuSetParentItem(nullptr);
  MenuSetCurrent(copy);
  Widget form = kind == MENU_KIND_BAR ? MenuBarEditorCreate(parent, copy)
                                      : PopupEditorCreate(parent, nullptr, copy);
  if (form && made) g_editors.back()->madeSlot = true;
}
