#include "designer/visdialog.h"

#include "browser/htmleditor.h"
#include "types/pagekit.h"
#include "designer/viscb.h"
#include "designer/disp.h"
#include "designer/qhelp.h"
#include "designer/vis.h"
#include "editors/propedit.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/menukit.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/uihelpers.h"
#include "foundation/windows.h"
#include "model/codenames.h"
#include "model/destroy.h"
#include "model/geometry.h"
#include "model/modelhelpers.h"
#include "model/namecheck.h"
#include "model/panes.h"
#include "model/project.h"
#include "model/undo.h"
#include "model/visitors.h"
#include "shell/services.h"
#include "shell/toolbar.h"
#include "types/classmessage.h"
#include <Xm/ArrowB.h>
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <stdint.h>
#include <string>

#define AT __FILE__, __LINE__

void VisCrossingCb(Widget w, XtPointer clientData, XEvent *event, Boolean *) {
  if (!event || GetWidgetStatus(w) == 0 || !XtIsObject(w)) return;
  if (event->type != EnterNotify && event->type != LeaveNotify) return;
  /* A grab that starts moves no pointer: the crossings it reports name the
     grabbing window, not the one under the pointer. */
  if (event->xcrossing.mode == NotifyGrab) return;
  int kind = static_cast<int>(reinterpret_cast<intptr_t>(clientData));
  DispDispatch(w, event->xcrossing.x, event->xcrossing.y, 0, kind);
}

void VisAddCrossingHandlers(Widget w) {
  if (!w) return;
  XtAddEventHandler(w, EnterWindowMask, False, VisCrossingCb,
                    reinterpret_cast<XtPointer>(static_cast<intptr_t>(DISP_ENTER)));
  XtAddEventHandler(w, LeaveWindowMask, False, VisCrossingCb,
                    reinterpret_cast<XtPointer>(static_cast<intptr_t>(DISP_LEAVE)));
}

namespace {

/* One level of the dialog stack. */
struct Level {
  Widget shell;        /* null while the level is closed */
  AttrDialogRec *rec;  /* kept after closing until the level opens again */
  WidRec *frameCopy;   /* a frame record's values as the level found them */
  UndoRec *undo;       /* the edited record as the level found it */
  bool placed;         /* its record was placed anew: OK links it, Cancel drops it */
};

Level g_levels[VIS_DIALOG_LEVELS];
int g_level = -1;

/* The attachment arrows of the dialog built last: left, right, top, bottom. */
Widget g_arrows[4];

Level *Top() { return g_level >= 0 ? &g_levels[g_level] : nullptr; }

AttrDialogRec *TopRec() {
  Level *l = Top();
  return l ? l->rec : nullptr;
}

XtPointer Data(intptr_t value) { return reinterpret_cast<XtPointer>(value); }

bool Live(Widget w) { return w && IsLiveWidget(w, AT); }

bool IsEditPurpose(int purpose) {
  return purpose == PURPOSE_EDIT || purpose == PURPOSE_MENU_ITEM ||
         purpose == PURPOSE_OPTION_ITEM;
}

/* The container's own CtRec of a container record, else null. */
CtRec *OwnCt(WidRec *w) {
  return w && IsContainerType(w->Typ) && w->Owner && w->Owner->Self == w ? w->Owner : nullptr;
}

/* The container that holds the record: the owner of a widget, the parent
   container of a container's own record. */
CtRec *HoldingCt(WidRec *w) {
  if (!w) return nullptr;
  CtRec *own = OwnCt(w);
  return own ? own->Parent : w->Owner;
}

/* The field's text as a new string; null without a field. */
char *FieldText(Widget field) { return Live(field) ? TextGetStringDup(field, AT) : nullptr; }

void ShowText(Widget field, const char *text) {
  if (Live(field)) XmTextFieldSetString(field, const_cast<char *>(text ? text : ""));
}

void Focus(Widget field) {
  if (Live(field)) XmProcessTraversal(field, XmTRAVERSE_CURRENT);
}

/* OK of the boxes about the ID and the resource name: the box goes and the
   field gets the keyboard focus. */
void FocusIdCb(Widget box, XtPointer, XtPointer) {
  XtDestroyWidget(box);
  if (AttrDialogRec *r = TopRec()) Focus(r->IdField);
}

void FocusResNameCb(Widget box, XtPointer, XtPointer) {
  XtDestroyWidget(box);
  if (AttrDialogRec *r = TopRec()) Focus(r->ResNameField);
}

/* The message of a name-check code, 0 for a name that passes. */
long NameCheckMessage(int code) {
  switch (code) {
    case NAME_WIDGET_ID: return WARNING_ID_EXIST;
    case NAME_FUNCTION: return WARNING_FUNCNAME_EXIST;
    case NAME_DIALOG: return WARNING_DIALOGID_EXIST;
    case NAME_CALLBACK: return WARNING_CALLBACKID_EXIST;
    case NAME_IS_RESERVED: return WARNING_INTERNALID_EXIST;
    default: return 0;
  }
}

/* Runs the name check on the text; shows the clash's message and answers
   false when the name is taken. */
bool NameIsFree(const char *text, WidRec *skip) {
  OwnedText id(MakeIdentifier(text));
  int code = CheckNameInProject(GetCurrentProject(), skip, id.get() ? id.get() : "");
  long message = NameCheckMessage(code);
  if (!message) return true;
  AttentionBox(GetMainWindow(), message, FocusIdCb, nullptr, nullptr);
  return false;
}

/* ---- the common part ----------------------------------------------------- */

void IdActivateCb(Widget field, XtPointer, XtPointer) {
  if (IsEditPurpose(DispGetCommand())) return;
  OwnedText text(FieldText(field));
  NameIsFree(text.get() ? text.get() : "", nullptr);
}

Widget ListOf(AttrDialogRec *r, bool events) { return events ? r->EventsList : r->CallbackList; }

/* Shows one of the two lists (callbacks or events) with its button. */
void ShowList(bool events) {
  AttrDialogRec *r = TopRec();
  if (!r || !r->CallbackList || !r->EventsList) return;
  Widget shown = XtParent(ListOf(r, events));
  if (XtIsManaged(shown)) return;
  Widget hidden = XtParent(ListOf(r, !events));
  Widget tabs[2] = {nullptr, nullptr};
  XtVaGetValues(r->CallbackList, XmNuserData, &tabs[0], nullptr);
  XtVaGetValues(r->EventsList, XmNuserData, &tabs[1], nullptr);
  Widget pressed = tabs[events ? 1 : 0], other = tabs[events ? 0 : 1];
  if (pressed && other) {
    Pixel a = 0, b = 0;
    XtVaGetValues(pressed, XmNbackground, &a, nullptr);
    XtVaGetValues(other, XmNbackground, &b, nullptr);
    XtVaSetValues(pressed, XmNbackground, b, XmNshadowThickness, 0, nullptr);
    XtVaSetValues(other, XmNbackground, a, XmNshadowThickness, 1, nullptr);
  }
  XtUnmanageChild(hidden);
  XtManageChild(shown);
  Widget show = events ? r->LinkButton : r->CreateButton;
  Widget hide = events ? r->CreateButton : r->LinkButton;
  if (hide) XtUnmanageChild(hide);
  if (show) XtManageChild(show);
}

void ShowCallbacksCb(Widget, XtPointer, XtPointer) { ShowList(false); }
void ShowEventsCb(Widget, XtPointer, XtPointer) { ShowList(true); }

Widget TopForm() {
  AttrDialogRec *r = TopRec();
  return r && r->IdField ? XtParent(r->IdField) : nullptr;
}

void NewCallbackCb(Widget, XtPointer, XtPointer) {
  AttrDialogRec *r = TopRec();
  if (!r || !r->Wid) return;
  VisCb_Create(TopForm(), r->Wid->Typ, 1, r->CallbackList, r->Wid, nullptr);
}

/* The text of the one selected item of a single-selection list. */
std::string SelectedItem(XtPointer call, bool *ok) {
  *ok = false;
  XmListCallbackStruct *cbs = static_cast<XmListCallbackStruct *>(call);
  if (!cbs || !cbs->item) return std::string();
  char *text = nullptr;
  if (!XmStringGetLtoR(cbs->item, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text) || !text)
    return std::string();
  std::string s = text;
  XtFree(text);
  *ok = true;
  return s;
}

/* A selected callback or event opens its editor for the item; the
   warnings name what could not be found. */
void SelectCb(XtPointer call, bool events) {
  AttrDialogRec *r = TopRec();
  bool ok = false;
  std::string item = SelectedItem(call, &ok);
  if (!ok) {
    XtWarning(events ? "Unable to find selected event!" : "Unable to find selected callback!");
    return;
  }
  if (!r || !r->Wid) {
    XtWarning(events ? "Edit Event failed!" : "Edit Callback failed!");
    return;
  }
  if (events)
    EventDialog_Create(TopForm(), 0, r->EventsList, r->Wid, item.c_str());
  else
    VisCb_Create(TopForm(), r->Wid->Typ, 4, r->CallbackList, r->Wid, item.c_str());
}

void CallbackSelectCb(Widget, XtPointer, XtPointer call) { SelectCb(call, false); }
void EventSelectCb(Widget, XtPointer, XtPointer call) { SelectCb(call, true); }

void LinkEventCb(Widget, XtPointer, XtPointer) {
  AttrDialogRec *r = TopRec();
  if (r && r->Wid) EventDialog_Create(TopForm(), 1, r->EventsList, r->Wid, nullptr);
}

void QuickHelpCb(Widget, XtPointer, XtPointer) {
  AttrDialogRec *r = TopRec();
  if (r && r->Wid) QhelpCreate(TopForm(), r->Wid);
}

void OnlineHelpCb(Widget, XtPointer, XtPointer) {
  AttrDialogRec *r = TopRec();
  if (r && r->Wid) HtmlEditor_Create(TopForm(), &r->Wid->Hyper_object, &r->Wid->Hyper_file);
}

void DetailCb(Widget, XtPointer, XtPointer) {
  AttrDialogRec *r = TopRec();
  if (!r || !r->Wid) return;
  OwnedText id(FieldText(r->IdField));
  DBG_REPLACE(&r->Wid->ID, id.get() ? id.get() : "");
  ResEdit_Create(TopForm(), r->Wid);
}

void AttachmentCb(Widget button, XtPointer side, XtPointer) {
  AttrDialogRec *r = TopRec();
  if (r && r->Wid)
    Attachments_Create(XtParent(button), r->Wid, static_cast<int>(reinterpret_cast<intptr_t>(side)));
}

void ClearAttachmentsCb(Widget, XtPointer, XtPointer) {
  AttrDialogRec *r = TopRec();
  if (!r || !r->Wid) return;
  for (AttRec *&a : r->Wid->Att) {
    if (!a) continue;
    DbgFree(a->WidId, AT);
    DbgFree(a, AT);
    a = nullptr;
  }
  VisDialog_ShowAttachments(r->Wid);
}

/* Whether the record's dialog shows the attachment frame. */
bool ShowsAttachments(WidRec *w, int purpose) {
  if (!w || !w->Owner || w->Typ == WT_FRAME) return false;
  CtRec *holder = HoldingCt(w);
  bool dynamic = holder && holder->Self && holder->Self->Typ == 1003;
  if (IsContainerType(w->Typ)) return dynamic;
  return dynamic && purpose != PURPOSE_OPTION_ITEM;
}

void BuildAttachments(Widget main, WidRec *w) {
  Widget frame = CreateFrameAt(main, 1, 19, 29, 35, VIS_ATTACHMENT);
  Widget row = XtVaCreateManagedWidget(
      "Attachments", xmRowColumnWidgetClass, frame, XmNorientation, XmHORIZONTAL, XmNpacking,
      XmPACK_COLUMN, XmNnumColumns, 1, XmNadjustLast, False, XmNresizeWidth, False,
      XmNresizeHeight, False, nullptr);
  /* Created left, up, down, right; kept by side: left, right, top, bottom. */
  const struct {
    unsigned char direction;
    int side;
  } arrows[] = {{XmARROW_LEFT, ATT_LEFT},
                {XmARROW_UP, ATT_TOP},
                {XmARROW_DOWN, ATT_BOTTOM},
                {XmARROW_RIGHT, ATT_RIGHT}};
  for (const auto &a : arrows) {
    Widget arrow = XtVaCreateManagedWidget("Arrow", xmArrowButtonWidgetClass, row,
                                           XmNarrowDirection, a.direction, XmNwidth, 50,
                                           XmNheight, 50, nullptr);
    KeepWidget(&g_arrows[a.side], arrow);
    XtAddCallback(arrow, XmNactivateCallback, AttachmentCb, Data(a.side));
  }
  std::string picture = std::string(GetInstallDir()) + "/data/xpm/att_clear.xpm";
  Widget clear = CreateIconButton(row, picture.c_str(), DELETE_ATTACH_QH);
  if (clear) XtAddCallback(clear, XmNactivateCallback, ClearAttachmentsCb, nullptr);
  VisDialog_ShowAttachments(w);
}

void FillForEditing(AttrDialogRec *r, WidRec *w) {
  XmToggleButtonSetState(r->SensitiveToggle, w->Active ? True : False, False);
  XmToggleButtonSetState(r->GlobalToggle, w->GlobVar ? True : False, False);
  if (!w->ID || !*w->ID) XtWarning("w->ID is ZERO!");
  ShowText(r->IdField, w->ID);
  for (CbRec *cb = w->Callbacks; cb; cb = cb->Next) {
    if (!cb->Name || !*cb->Name) continue;
    XmString item = XmStringCreateLocalized(cb->Name);
    XmListAddItem(r->CallbackList, item, 0);
    XmStringFree(item);
  }
  for (EvRec *ev = w->Events; ev; ev = ev->Next) {
    std::string text = std::string(ev->Name ? ev->Name : "") + "-" + (ev->Mask ? ev->Mask : "");
    XmString item = XmStringCreateLocalized(const_cast<char *>(text.c_str()));
    XmListAddItem(r->EventsList, item, 0);
    XmStringFree(item);
  }
}

/* Forgets the level's snapshot without using it. */
void DropSnapshot(Level &l) {
  if (l.undo) UndoDiscard(GetCurrentProject(), l.undo);
  l.undo = nullptr;
}

/* The snapshot of a record opened for editing, kept by its level; none
   when it hangs nowhere, and none for the scale (504) and the HTML view
   (508), whose Cancel keeps what their pages did. Each level keeps its own, so that a level opened above
   (an option menu's entry) leaves the lower level's Cancel intact. */
void TakeSnapshot(WidRec *w) {
  PrjRec *prj = GetCurrentProject();
  if (!prj || !w || w->Typ == 504 || w->Typ == 508) return;
  UndoRec *u = nullptr;
  if (CtRec *ct = OwnCt(w)) {
    CtRec **link = FindContainerLink(prj, ct);
    if (link) u = RememberContainer(prj, link, UNDO_KEEP_LIVE | UNDO_FREE_OLD);
  } else {
    WidRec **link = FindWidgetLink(prj, w);
    if (link) u = RememberWidget(prj, link, UNDO_KEEP_LIVE | UNDO_FREE_OLD);
  }
  if (!u) return;
  DropSnapshot(*Top());
  Top()->undo = u;
}

/* Lower levels take no input while a level above them is open. */
void SetLevelSensitive(int level, Boolean on) {
  if (level < 0 || level >= VIS_DIALOG_LEVELS) return;
  Widget shell = g_levels[level].shell;
  if (!Live(shell)) return;
  WidgetList kids = nullptr;
  Cardinal count = 0;
  XtVaGetValues(shell, XmNchildren, &kids, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; i++) XtSetSensitive(kids[i], on);
}

/* A level's shell went. When VisDialog_Close destroyed it, its slot is
   already empty; otherwise it went with its parent (a window closed by
   someone else), and its level and those above it end as a close ends
   them, so that the designer is not left locked. */
void ForgetShellCb(Widget shell, XtPointer level, XtPointer) {
  intptr_t l = reinterpret_cast<intptr_t>(level);
  if (l < 0 || l >= VIS_DIALOG_LEVELS || g_levels[l].shell != shell) return;
  g_levels[l].shell = nullptr;
  while (g_level >= l) VisDialog_Close();
}

/* Whether a level opens on a record placed anew, which its OK links and
   its Cancel drops. It is decided when the level opens: a level opened
   above it (an option menu's entry) sets a purpose of its own, which must
   not make the new record an edited one. A container's frame is never new
   on its own: it came with its container and stays with it. */
bool OpensNewRecord(WidRec *w) {
  return w && DispGetCommand() == PURPOSE_NEW && w->Typ != WT_FRAME;
}

bool IsNewRecord(WidRec *w) {
  Level *top = Top();
  return w && top && top->placed && top->rec && top->rec->Wid == w;
}

/* A frame record's values are kept in a copy while its page is open, so
   that Cancel gives them back; the frame itself stays where its container
   points. */
void KeepFrameValues(Level &l, WidRec *w) {
  if (l.frameCopy) FreeWidget(l.frameCopy);
  l.frameCopy = w && w->Typ == WT_FRAME ? CopyWidgetTree(w, w->Owner, 1, 0, 0) : nullptr;
}

void DropFrameValues(Level &l) {
  if (l.frameCopy) FreeWidget(l.frameCopy);
  l.frameCopy = nullptr;
}

/* Puts the kept values back into the frame record: it keeps its place, its
   live widget and its callbacks; what the page's sub-editors changed goes. */
void RestoreFrameValues(Level &l, WidRec *w) {
  WidRec *kept = l.frameCopy;
  l.frameCopy = nullptr;
  if (!kept || !w) {
    if (kept) FreeWidget(kept);
    return;
  }
  WidRec changed = *w;
  *w = *kept;
  w->Next = changed.Next;
  w->Owner = changed.Owner;
  w->Live = changed.Live;
  w->Outer = changed.Outer;
  w->Callbacks = changed.Callbacks;
  *kept = changed;
  kept->Next = nullptr;
  kept->Callbacks = nullptr;
  FreeWidget(kept);
}

/* The window manager's close of a nested level cancels it, as its Cancel
   button does; the level below becomes usable again. */
void CloseNestedCb(Widget, XtPointer level, XtPointer) {
  if (reinterpret_cast<intptr_t>(level) == g_level) VisDialog_CancelCb(nullptr, nullptr, nullptr);
}

/* The record and everything below it of a new widget that was never
   linked: a container's own CtRec goes with its frame. */
void FreeUnlinked(WidRec *w) {
  if (!w) return;
  if (CtRec *ct = OwnCt(w)) {
    FreeContainer(ct);
    return;
  }
  FreeWidget(w);
}

void EndLevel() {
  VisDialog_Close();
  VisSetModeCursor(DispGetMode());
}

/* Links a new record into its container (and its paned window's order). */
void LinkNew(WidRec *w) {
  if (CtRec *ct = OwnCt(w)) {
    AddContainer(ct);
    if (WidRec *paned = PanedHolder(ct->Parent)) PanedAppend(paned, w);
  } else {
    AddWidget(w);
    if (WidRec *paned = PanedHolder(w->Owner)) PanedAppend(paned, w);
  }
}

}  // namespace

/* ---- opening and building ------------------------------------------------ */

int VisDialog_Open(Widget parent, WidRec *w) {
  if (Live(parent) && XtIsRealized(parent)) XtUngrabPointer(parent, CurrentTime);
  int next = g_level + 1;
  if (!parent || next >= VIS_DIALOG_LEVELS) return 0;
  SetAttrDialogBusy();
  SetAutoSaveLocked(1);
  Level &l = g_levels[next];
  DbgFree(l.rec, AT);
  l.rec = DBG_NEW(AttrDialogRec);
  if (l.rec) l.rec->Wid = w;
  l.placed = OpensNewRecord(w);
  KeepFrameValues(l, w);
  SetLevelSensitive(g_level, False);
  g_level = next;
  VisDialog_SetTopRec(l.rec);
  if (next == 0 && DispGetCommand() != PURPOSE_MENU_ITEM) VisSetInsensitive();
  /* A nested level is usually opened from a button of the level below,
     which has just stopped taking input; a dialog made inside it would
     inherit that and take none either. It stands on the nearest widget
     that still takes input: the lower level's shell. */
  while (XtParent(parent) && !XtIsSensitive(parent)) parent = XtParent(parent);
  Widget form = nullptr;
  l.shell = CreateFormDialog(parent, "Widget_Attribute", 500, 450, 50, 50, &form,
                             VisDialog_Create, nullptr);
  XtAddCallback(l.shell, XmNdestroyCallback, ForgetShellCb, Data(next));
  if (next > 0)
    InstallCloseHandler(l.shell, CloseNestedCb, Data(next));
  else
    SetDeleteWindowCb(l.shell, l.shell, NoOpCb);
  return 1;
}

Widget VisDialog_Create(Widget form, XtPointer) {
  AttrDialogRec *r = TopRec();
  WidRec *w = r ? r->Wid : nullptr;
  int purpose = DispGetCommand();
  if (!w) {
    if (purpose == PURPOSE_NEW) {
      PrintError("VisDialog_Create", "VisDialog_Create", "MODE = CREATE and widget is ZERO!");
      return nullptr;
    }
    if (IsEditPurpose(purpose)) {
      PrintError("VisDialog_Create", "VisDialog_Create", "MODE = EDIT and widget is ZERO!!!");
      return nullptr;
    }
  }
  Widget main = XtVaCreateWidget("VariablenMain", xmFormWidgetClass, form, XmNfractionBase, 40,
                                 nullptr);
  CreateLabelAt(main, 17, 2, PUSH_ID);
  r->IdField = CreateTextFieldAt(main, 24, 38, 2, 255);
  XtAddCallback(r->IdField, XmNmodifyVerifyCallback, CoIdentifierVerifyCb, nullptr);
  XtAddCallback(r->IdField, XmNactivateCallback, IdActivateCb, nullptr);
  XtAddEventHandler(r->IdField, ExposureMask, False, SetFocusHandler, r->IdField);
  CreateLabelAt(main, 17, 5, RES_NAME);
  r->ResNameField = CreateTextFieldAt(main, 24, 38, 5, 255);
  XtAddCallback(r->ResNameField, XmNmodifyVerifyCallback, CoIdentifierVerifyCb, nullptr);
  r->GlobalToggle = CreateToggleAt(main, 1, 8, VIS_GLOBAL, False);
  r->SensitiveToggle = CreateToggleAt(main, 1, 11, SENSITIVE, True);
  CoCreateSeparatorAt(main, 0, 40, 18);

  bool attachments = ShowsAttachments(w, purpose);
  int listBottom = attachments ? 28 : 35;
  Arg listArgs[2];
  XtSetArg(listArgs[0], XmNselectionPolicy, XmSINGLE_SELECT);
  XtSetArg(listArgs[1], XmNscrollBarDisplayPolicy, XmAS_NEEDED);
  r->CallbackList = CreateListAtArgs(main, 1, 19, 21, listBottom, listArgs, 2);
  r->EventsList = CreateListAtArgs(main, 1, 19, 21, listBottom, listArgs, 2);
  XtUnmanageChild(XtParent(r->EventsList));
  if (attachments) BuildAttachments(main, w);

  Widget cbTab = CreatePushAt(main, 1, 5, 19, 21, DIALOG_CALLBACKS);
  Widget evTab = CreatePushAt(main, 5, 9, 19, 21, DIALOG_EVENTS);
  Pixel listBg = 0;
  XtVaGetValues(r->CallbackList, XmNbackground, &listBg, nullptr);
  XtVaSetValues(cbTab, XmNshadowThickness, 0, nullptr);
  XtVaSetValues(evTab, XmNshadowThickness, 1, XmNbackground, listBg, nullptr);
  XtVaSetValues(r->CallbackList, XmNuserData, cbTab, nullptr);
  XtVaSetValues(r->EventsList, XmNuserData, evTab, nullptr);
  r->CreateButton = CreatePushAt(main, 13, 19, 19, 21, DIALOG_NEW_CB);
  r->LinkButton = CreatePushAt(main, 13, 19, 19, 21, DIALOG_EVENT_CB);
  XtUnmanageChild(r->LinkButton);
  Widget qhelp = CreatePushAt(main, 1, 10, 5, 7, DIALOG_QUICKHELP);
  Widget online = CreatePushAt(main, 1, 10, 2, 4, DIALOG_HTML_HELP);
  Widget ok = CreatePushAt(main, 2, 9, 37, 39, VIS_DIALOG_OK);
  Widget cancel = CreatePushAt(main, 12, 19, 37, 39, DIALOG_CANCEL);
  Widget detail = CreatePushAt(main, 22, 29, 37, 39, VIS_DIALOG_DETAIL);
  Widget help = CreatePushAt(main, 32, 38, 37, 39, HELP);
  if (w && w->Typ == WT_FRAME) {
    XtSetSensitive(r->CreateButton, False);
    XtSetSensitive(qhelp, False);
  }
  if (purpose == PURPOSE_MENU_ITEM) XtSetSensitive(cancel, False);
  if (!w || !w->Live) XtSetSensitive(detail, False);

  XtAddCallback(cbTab, XmNactivateCallback, ShowCallbacksCb, nullptr);
  XtAddCallback(evTab, XmNactivateCallback, ShowEventsCb, nullptr);
  XtAddCallback(r->CreateButton, XmNactivateCallback, NewCallbackCb, nullptr);
  XtAddCallback(r->LinkButton, XmNactivateCallback, LinkEventCb, nullptr);
  XtAddCallback(r->CallbackList, XmNsingleSelectionCallback, CallbackSelectCb, nullptr);
  XtAddCallback(r->EventsList, XmNsingleSelectionCallback, EventSelectCb, nullptr);
  XtAddCallback(qhelp, XmNactivateCallback, QuickHelpCb, nullptr);
  XtAddCallback(online, XmNactivateCallback, OnlineHelpCb, nullptr);
  XtAddCallback(detail, XmNactivateCallback, DetailCb, nullptr);
  XtAddCallback(r->ResNameField, XmNactivateCallback, SetFocusCb, ok);
  XtAddCallback(cancel, XmNactivateCallback, VisDialog_CancelCb, w ? w->Live : nullptr);

  /* A frame has its values from its container: they show as an edited
     record's do. */
  if (w && (IsEditPurpose(purpose) || w->Typ == WT_FRAME)) FillForEditing(r, w);

  if (w) {
    MsgGuard m;
    if (m.get()) {
      m->widget = ok;
      m->helpButton = help;
      m->page = r;
      ClassMessageOrWarn(MSG_ADD_DIALOG, main, w, m.get());
    }
  }
  if (XtIsRealized(form)) XtUngrabPointer(form, CurrentTime);
  /* A frame's page keeps the frame's values itself (KeepFrameValues): the
     snapshot of the container's page below stays as it is. */
  if (w && IsEditPurpose(purpose) && w->Typ != WT_FRAME) TakeSnapshot(w);
  if (purpose == PURPOSE_OPTION_ITEM)
    XtVaSetValues(form, XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL, nullptr);
  XtVaSetValues(main, XmNinitialFocus, r->IdField, nullptr);
  XtVaSetValues(form, XmNinitialFocus, main, nullptr);
  return main;
}

/* ---- OK, Cancel, closing ----------------------------------------------- */

void VisDialog_OkCb(Widget button, XtPointer client, XtPointer) {
  Level *top = Top();
  if (!top || !top->shell) return;
  AttrDialogRec *r = top->rec;
  WidRec *w = static_cast<WidRec *>(client);
  if (!w) {
    XtWarning("Error in VisDialog_OkCb: No WIDGETS.");
    return;
  }
  OwnedText id(FieldText(r->IdField));
  if (!id || !*id) {
    InfoBox(GetMainWindow(), ENTER_ID_FIRST, FocusIdCb, nullptr, nullptr);
    return;
  }
  OwnedText resName(FieldText(r->ResNameField));
  if (!resName || !*resName) {
    InfoBox(GetMainWindow(), ENTER_RESNAME_FIRST, FocusResNameCb, nullptr, nullptr);
    return;
  }
  int purpose = DispGetCommand();
  if (IsNewRecord(w)) {
    if (!NameIsFree(id.get(), nullptr)) return;
    LinkNew(w);
    MsgGuard pos;
    ClassMessage(MSG_SET_POSITION, nullptr, w, pos.get());
    DBG_REPLACE(&w->ID, id.get());
  } else if (IsEditPurpose(purpose) || w->Typ == WT_FRAME) {
    if (!w->ID || strcmp(w->ID, id.get()) != 0) {
      if (!NameIsFree(id.get(), w)) return;
      RenameAttachmentRefs(GetCurrentProject(), w, id.get());
      DBG_REPLACE(&w->ID, id.get());
    }
  } else {
    XtWarning("VisDialog_OkCb: Wrong Mode");
  }
  MsgGuard m;
  if (!m.get()) return;
  m->page = r;
  m->widget = w->Live;
  ClassMessageOrWarn(MSG_SET_WIDGET, button, w, m.get());
  w->GlobVar = XmToggleButtonGetState(r->GlobalToggle) ? 1 : 0;
  w->Active = XmToggleButtonGetState(r->SensitiveToggle) ? 1 : 0;
  w->FrameW = 0;
  DBG_REPLACE(&w->ResName, resName.get());
  if (!w->ID || !*w->ID) {
    XtWarning("Error in VisDialog_OkCb: No w->ID.");
    return;
  }
  ClassMessageOrWarn(MSG_SET_DATA, button, w, m.get());
  bool refresh = false;
  if (g_level == 0 && purpose != PURPOSE_MENU_ITEM) {
    PrjRec *prj = GetCurrentProject();
    if (purpose == PURPOSE_OPTION_ITEM) refresh = true;
    if (prj && prj->Options && prj->Options->Refr && w->Typ != 25) refresh = true;
  }
  DropSnapshot(*Top());
  EndLevel();
  /* The preview is rebuilt once the dialog is gone: the page's widgets
     are no longer read. */
  if (refresh) VisRefreshDialog();
}

void VisDialog_CancelCb(Widget, XtPointer, XtPointer) {
  AttrDialogRec *r = TopRec();
  if (!r) return;
  WidRec *w = r->Wid;
  /* Only a frame's level keeps values to put back. A level's record may
     already be gone: a snapshot restored above it can have replaced it. */
  if (Top()->frameCopy) RestoreFrameValues(*Top(), w);
  if (IsNewRecord(w)) {
    if (CtRec *ct = OwnCt(w)) {
      Widget frame = ct->Frame ? ct->Frame->Live : nullptr;
      if (Live(w->Live)) XtDestroyWidget(w->Live);
      if (Live(frame)) XtDestroyWidget(frame);
    } else if (Live(w->Live)) {
      XtDestroyWidget(w->Live);
    }
    /* A cancelled new record was never linked: nothing refers to it. */
    r->Wid = nullptr;
    DispForgetWidget(w);
    FreeUnlinked(w);
  }
  if (Top()->undo) UndoRestore(GetCurrentProject(), Top()->undo);
  Top()->undo = nullptr;
  EndLevel();
}

void VisDialog_Close(void) {
  Level *top = Top();
  if (!top) return;
  if (VisCb_GetShell()) VisCb_Close();
  Widget shell = top->shell;
  top->shell = nullptr;
  DropFrameValues(*top);
  if (Live(shell)) DestroyShell(shell);
  /* A snapshot that neither OK nor Cancel used ends with its level. */
  DropSnapshot(*top);
  SetQuickHelpLine(nullptr);
  if (g_level == 0) {
    VisSetSensitive();
    ClearAttrDialogBusy();
    SetAutoSaveLocked(0);
  }
  g_level--;
  VisDialog_SetTopRec(g_level >= 0 ? g_levels[g_level].rec : nullptr);
  SetLevelSensitive(g_level, True);
}

void VisDialog_Lock(void) {
  Level *top = Top();
  if (!top || !Live(top->shell)) return;
  SetBusyCursor(top->shell);
  SetLevelSensitive(g_level, False);
}

void VisDialog_Unlock(void) {
  Level *top = Top();
  if (!top || !Live(top->shell)) return;
  SetNormalCursor(top->shell);
  SetLevelSensitive(g_level, True);
}

void VisDialog_ShowAttachments(WidRec *w) {
  if (!w) return;
  Pixel red = AllocNamedColor("red");
  for (int side = 0; side < 4; side++) {
    Widget arrow = g_arrows[side];
    if (!Live(arrow)) continue;
    Pixel black = BlackPixelOfScreen(XtScreen(arrow));
    XtVaSetValues(arrow, XmNforeground, w->Att[side] ? red : black, nullptr);
  }
}

void VisDialog_EditFrameCb(Widget button, XtPointer client, XtPointer) {
  WidRec *w = static_cast<WidRec *>(client);
  CtRec *ct = OwnCt(w);
  if (!ct || !ct->Frame || !button) return;
  VisDialog_Open(XtParent(button), ct->Frame);
}

int VisDialog_OpenLevels(void) { return g_level + 1; }

Widget VisDialog_GetShell(int level) {
  return level >= 0 && level <= g_level ? g_levels[level].shell : nullptr;
}

/* ---- operations of the design-area controller -------------------------- */

namespace {

/* The new record's live widget managed with the designer's handlers. */
void ManageNew(WidRec *w) {
  if (!w || !Live(w->Live)) return;
  if (w->Outer && w->Outer != w->Live && Live(w->Outer)) XtManageChild(w->Outer);
  XtManageChild(w->Live);
  VisAddCrossingHandlers(w->Live);
}

/* A new record of the state's type with the state's rectangle. */
WidRec *RecordFromState(const DesignState *ds, CtRec *owner) {
  WidRec *w = NewWidget(nullptr);
  if (!w) return nullptr;
  w->Left = ds->left;
  w->Top = ds->top;
  w->Right = ds->right;
  w->Bottom = ds->bottom;
  w->Typ = ds->newType;
  w->Owner = owner;
  return w;
}

bool EditWhileCreating() {
  PrjRec *prj = GetCurrentProject();
  return prj && prj->Options && prj->Options->EdWC;
}

}  // namespace

void VisDialog_NewWidget(DesignState *ds) {
  if (!ds || !ds->targetContainer) return;
  CtRec *target = ds->targetContainer;
  WidRec *w = RecordFromState(ds, target);
  if (!w) return;
  Widget parent = target->Self ? target->Self->Live : nullptr;
  MsgGuard m;
  ClassMessageOrWarn(MSG_CREATE_WIDGET, parent, w, m.get());
  if (!w->Live) {
    FreeWidget(w);
    return;
  }
  Widget live = w->Live;
  if (EditWhileCreating()) {
    if (!VisDialog_Open(VisGetDialogParent(), w)) {
      /* No dialog: the record is never linked. */
      XtDestroyWidget(w->Outer ? w->Outer : w->Live);
      FreeWidget(w);
      return;
    }
  } else {
    MsgGuard fresh;
    ClassMessage(MSG_NEW, nullptr, w, fresh.get());
    LinkNew(w);
  }
  if (Live(live) && live == w->Live) ManageNew(w);
}

void VisDialog_NewContainer(DesignState *ds) {
  if (!ds || !ds->targetContainer) return;
  CtRec *parentCt = ds->targetContainer;
  CtRec *ct = NewContainer();
  WidRec *w = ct ? RecordFromState(ds, ct) : nullptr;
  if (!w) {
    DbgFree(ct, AT);
    return;
  }
  ct->Parent = parentCt;
  ct->Self = w;
  Widget parent = parentCt->Self ? parentCt->Self->Live : nullptr;
  {
    MsgGuard m;
    ClassMessageOrWarn(MSG_NEW, parent, w, m.get());
  }
  {
    MsgGuard m;
    ClassMessageOrWarn(MSG_CREATE_WIDGET, parent, w, m.get());
  }
  if (!w->Live) {
    Widget frame = ct->Frame ? ct->Frame->Live : nullptr;
    if (Live(frame)) XtDestroyWidget(frame);
    FreeContainer(ct);
    return;
  }
  Widget live = w->Live;
  if (EditWhileCreating()) {
    if (!VisDialog_Open(VisGetDialogParent(), w)) {
      Widget frame = ct->Frame ? ct->Frame->Live : nullptr;
      XtDestroyWidget(frame ? frame : w->Live);
      FreeContainer(ct);
      return;
    }
  } else {
    MsgGuard m;
    ClassMessage(MSG_NEW, nullptr, w, m.get());
    LinkNew(w);
  }
  if (Live(live) && live == w->Live) ManageNew(w);
}

void VisDialog_PasteWidget(DesignState *ds, WidRec *w) {
  if (!ds || !w || !ds->pointerContainer) return;
  CtRec *owner = ds->pointerContainer;
  WidRec *copy = CopyWidgetTree(w, owner, 0, 0, 0);
  if (!copy) return;
  DispResolvePastedWidgetNames(copy);
  for (AttRec *&a : copy->Att) {
    if (!a) continue;
    DbgFree(a->WidId, AT);
    DbgFree(a, AT);
    a = nullptr;
  }
  copy->Left = ds->left;
  copy->Top = ds->top;
  copy->Right = ds->right;
  copy->Bottom = ds->bottom;
  OwnedText var(MakeVarName(copy));
  DBG_REPLACE(&copy->ID, var.get() ? var.get() : "");
  Widget parent = owner->Self ? owner->Self->Live : nullptr;
  MsgGuard m;
  ClassMessageOrWarn(MSG_ADD_WIDGET, parent, copy, m.get());
  if (!copy->Live) {
    FreeUnlinked(copy);
    return;
  }
  LinkNew(copy);
  ManageNew(copy);
}

void VisDialog_Edit(WidRec *w) {
  if (!w) return;
  VisCancelMapRaise();
  /* Nothing opened: the busy mark set before goes again. */
  if (!VisDialog_Open(VisGetDialogParent(), w)) ClearAttrDialogBusy();
}
