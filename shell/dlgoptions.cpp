/*
 * Shows a dialog's title, identifier, parameter, size, type and style, and on Ok writes them to
 * its record or makes a new dialog from them. The static record g holds the open shell, its fields
 * and the edited dialog; a null g.shell means that none is open, which keeps it to one at a time.
 * DialogOptions_Create sets g.dlg first because BuildWorkArea reads it, and Fill then loads the
 * values. In mode 0 OkCb lets Acceptable check the input before a record changes. Ok and Cancel
 * both end in DialogOptions_Close, which clears g and lifts the autosave lock.
 */
#include "shell/dlgoptions.h"

#include "browser/htmleditor.h"
#include "designer/editor.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/menukit.h"
#include "foundation/msgbox.h"
#include "foundation/windows.h"
#include "model/geometry.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "model/records.h"
#include "designer/vis.h"
#include "shell/helppages.h"
#include "shell/mainwindow.h"
#include "shell/queries.h"
#include "shell/services.h"
#include "shell/thumbnails.h"
#include "shell/workbench.h"
#include "types/classmessage.h"
#include "types/typetable.h"

#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

/* Editor kinds and the caller context of the editors opened here. */
enum { kEditInit = 4, kEditFinit = 5, kEditHeader = 6, kEditDialogDoku = 16 };

/* The dialog types and their root container types, in toggle order. */
const int kTypeCodes[3] = {1002, 1003, 1005};
// Runs parallel to kTypeCodes: toggle i shows label i and stands for code i, so both arrays must
// change together.
const long kTypeLabels[3] = {DIALOG_STATIC, DIALOG_DYNAMIC, DIALOG_ROWCOLUMN};

/* The style toggles, in order. */
enum { S_MAIN, S_STATIC, S_MODAL, S_TOPLEVEL, S_RESIZE, S_DEFPOS, S_NOSHELL, S_COUNT };
// Indexed by the S_ constants, as are kStyleInitial and the values array in Fill; a new style
// needs its entry at the same place in each.
const long kStyleLabels[S_COUNT] = {QUON_FIRST_DIALOG,    QUON_STATIC_DIALOG,   QUON_MODAL_DIALOG,
                                    QUON_TOPLEVEL_DIALOG, QUON_RESIZE_DIALOG,   QUON_DEFAULT_POSITION,
                                    QUON_NO_SHELL};
// These states stay for a new dialog, apart from S_MAIN, which Fill sets itself; for an existing
// dialog Fill overwrites them.
const Boolean kStyleInitial[S_COUNT] = {False, True, False, False, True, True, False};

/* Width and height a dialog may be given here. */
const long kMinSide = 1, kMaxSide = 4096;

/* The one open dialog. */
struct OptionsState {
  // Null while no options dialog is open; DialogOptions_Create refuses to open another until it is
  // null again.
  Widget shell;
  int mode;
  DlgRec *dlg; /* edited dialog; null while a new one is made */
  Widget title, id, par, parLabel, width, height, ok;
  Widget types[3];
  Widget styles[S_COUNT];
  int pendingType; /* type asked for in the type-change question */
};
// Reset as a whole on opening and closing, so callbacks that arrive after the close find null
// widgets and a null dlg.
OptionsState g{};

// The caller owns the compound string and must release it with XmStringFree.
XmString Text(long id) {
  return XmStringCreateLtoR(const_cast<char *>(GetMessage(id)),
                            const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
}

/* Attaches the sides given in 40ths of the form; -1 leaves a side free. */
void Place(Widget w, int left, int right, int top, int bottom) {
  // Positions count in 40ths because BuildWorkArea gives the form an XmNfractionBase of 40; left 2
  // and right 11, for example, span 9/40 of the width.
  if (left >= 0)
    XtVaSetValues(w, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, left, nullptr);
  if (right >= 0)
    XtVaSetValues(w, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, right, nullptr);
  if (top >= 0)
    XtVaSetValues(w, XmNtopAttachment, XmATTACH_POSITION, XmNtopPosition, top, nullptr);
  if (bottom >= 0)
    XtVaSetValues(w, XmNbottomAttachment, XmATTACH_POSITION, XmNbottomPosition, bottom, nullptr);
}

Widget Label(Widget form, long id, int left, int top) {
  XmString s = Text(id);
  Widget w = XtVaCreateManagedWidget("label", xmLabelWidgetClass, form, XmNlabelString, s, nullptr);
  // The label widget keeps its own copy of the compound string, so this one can go at once.
  XmStringFree(s);
  Place(w, left, -1, top, -1);
  return w;
}

Widget Field(Widget form, WidgetClass cls, const char *name, int maxLength, int left, int right,
             int top) {
  Widget w = XtVaCreateManagedWidget(name, cls, form, XmNmaxLength, maxLength, nullptr);
  Place(w, left, right, top, -1);
  return w;
}

Widget Push(Widget form, long id, int left, int right, int top, int bottom, XtCallbackProc cb,
            XtPointer client) {
  XmString s = Text(id);
  Widget w =
      XtVaCreateManagedWidget("pushButton", xmPushButtonWidgetClass, form, XmNlabelString, s, nullptr);
  XmStringFree(s);
  Place(w, left, right, top, bottom);
  if (cb) XtAddCallback(w, XmNactivateCallback, cb, client);
  return w;
}

Widget Toggle(Widget parent, long id, Boolean set) {
  XmString s = Text(id);
  Widget w = XtVaCreateManagedWidget("toggle", xmToggleButtonWidgetClass, parent, XmNlabelString,
                                     s, XmNset, set, nullptr);
  XmStringFree(s);
  return w;
}

std::string FieldText(Widget w) {
  if (!w) return "";
  // XmText and XmTextField have separate getters, and the form uses both classes. Either returns
  // allocated text, which is copied into the result and released with XtFree.
  char *s = XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
  std::string out = s ? s : "";
  XtFree(s);
  return out;
}

// A null text empties the field, so record strings that may be missing can be passed as they are.
void SetFieldText(Widget w, const char *text) {
  if (!w) return;
  if (XmIsTextField(w))
    XmTextFieldSetString(w, const_cast<char *>(text ? text : ""));
  else
    XmTextSetString(w, const_cast<char *>(text ? text : ""));
}

bool On(Widget toggle) { return toggle && XmToggleButtonGetState(toggle); }

// The root is the Self widget of the dialog's first container. Null comes back for no dialog and
// for one without containers, so callers test the result.
WidRec *RootWidget(DlgRec *dlg) { return dlg && dlg->Containers ? dlg->Containers->Self : nullptr; }

/* Sets the type toggles to the type without notification. */
void ShowType(int type) {
  // Each toggle is set explicitly, and with notify False, so TypeToggledCb does not run and no
  // type question appears. A code outside kTypeCodes clears all three.
  for (int i = 0; i < 3; ++i)
    XmToggleButtonSetState(g.types[i], kTypeCodes[i] == type ? True : False, False);
}

/* The dialog's identifier: the ID field, else made from the title and
   written into the ID field. Empty, after the attention box, when there is
   neither. */
std::string Identifier() {
  std::string id = FieldText(g.id);
  if (!id.empty()) return id;
  std::string title = FieldText(g.title);
  char *made = MakeIdentifier(title.c_str());
  id = made ? made : "";
  // The made identifier belongs to this function; it is copied into id before it is freed.
  DbgFree(made, __FILE__, __LINE__);
  if (id.empty()) {
    AttentionBox(g.shell, ENTER_TEXT, nullptr, nullptr, nullptr);
    return "";
  }
  // The field gets the made identifier too, so the user sees it and a later call returns it
  // instead of deriving it again from a title changed meanwhile.
  SetFieldText(g.id, id.c_str());
  return id;
}

/* The number in a size field, or -1 when it is not one from 1 to 4096. */
long SideValue(Widget field) {
  std::string text = FieldText(field);
  if (text.empty()) return -1;
  // strtol reports overflow only through errno and does not clear it, so it has to be zero
  // beforehand.
  errno = 0;
  char *end = nullptr;
  long v = strtol(text.c_str(), &end, 10);
  // A nonzero *end means characters were left after the number. "500" gives 500, while "12a", "0"
  // and "4097" give -1. The upper limit also keeps the values within the uint16_t casts in OkCb.
  if (errno || !end || *end || v < kMinSide || v > kMaxSide) return -1;
  return v;
}

void RaiseEditor(EditorRec *ed) {
  // An unrealized shell has no window yet, so there is nothing to raise.
  if (ed && ed->shell && XtIsRealized(ed->shell))
    XMapRaised(XtDisplay(ed->shell), XtWindow(ed->shell));
}

/* Closes an editor the user opened on the edited dialog (an editor of a
   running search stays); its slot is cleared. */
void CloseEditor(EditorRec **slot) {
  EditorRec *ed = *slot;
  if (!ed || ed->openedBy == EDIT_OPENED_BY_SEARCH) return;
  *slot = nullptr;
  // The slot is null by now, so nothing reached from this call can find the editor through it.
  EditDiscard(ed);
}

// Raises the editor already in the slot, or opens one under the identifier in the ID field, which
// may differ from the record's Name until Ok. Nothing opens when Identifier finds neither an ID
// nor a title to make one from.
void OpenEditor(EditorRec **slot, int kind) {
  std::string id = Identifier();
  if (id.empty()) return;
  if (g.dlg && slot && *slot) {
    RaiseEditor(*slot);
    return;
  }
  EditCreate(g.shell, id.c_str(), nullptr, kind, -1, EDIT_CONTEXT_DESIGNER);
}

void DokuCb(Widget, XtPointer, XtPointer) { OpenEditor(g.dlg ? &g.dlg->DokuEd : nullptr, kEditDialogDoku); }
void InitCb(Widget, XtPointer, XtPointer) { OpenEditor(g.dlg ? &g.dlg->InitEd : nullptr, kEditInit); }
void FinitCb(Widget, XtPointer, XtPointer) { OpenEditor(g.dlg ? &g.dlg->FinitEd : nullptr, kEditFinit); }

void HeaderCb(Widget, XtPointer, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  if (!prj) return;
  // The header editor hangs on the project, not on a dialog, so this button also works while a new
  // dialog is being made.
  if (prj->HeaderEd) {
    RaiseEditor(prj->HeaderEd);
    return;
  }
  /* The project's header, whichever dialog's options open it. */
  EditCreate(g.shell, GetMessage(DIALOG_GLOBAL), nullptr, kEditHeader, -1, EDIT_CONTEXT_DESIGNER);
}

void HtmlCb(Widget w, XtPointer, XtPointer) {
  // The editor gets the addresses of the dialog's two fields, not their values, so the record has
  // to exist; the button is insensitive for a new dialog.
  if (g.dlg) HtmlEditor_Create(XtParent(w), &g.dlg->HObj, &g.dlg->HFile);
}

// Used in mode 1, where the parameter is the one value written back. The old string is freed and
// replaced by a copy of the field's text.
void StoreParameter() {
  if (!g.dlg) {
    XtWarning("ERROR: No dialog while debugging");
    return;
  }
  std::string par = FieldText(g.par);
  DbgFree(g.dlg->Par, __FILE__, __LINE__);
  g.dlg->Par = DbgStrdup(par.c_str(), __FILE__, __LINE__);
}

// The parameter field and its label are usable only while the main toggle is off.
void MainChangedCb(Widget w, XtPointer, XtPointer) {
  Boolean free_par = XmToggleButtonGetState(w) ? False : True;
  XtSetSensitive(g.parLabel, free_par);
  XtSetSensitive(g.par, free_par);
}

// The widget handed to the button callbacks is a child of the message box's shell, so destroying
// its parent removes the whole box.
void CloseBox(Widget box) { XtDestroyWidget(XtParent(box)); }

void TypeKeepCb(Widget box, XtPointer, XtPointer) {
  // The radio box already shows the type the user clicked; the toggles go back to the type the
  // root still has. Without a root, as after the options dialog has closed, the toggles are left
  // alone.
  if (WidRec *root = RootWidget(g.dlg)) ShowType(root->Typ);
  CloseBox(box);
}

void TypeChangeCb(Widget box, XtPointer, XtPointer) {
  // The new type goes into the root widget here, not at Ok, which reads the type toggles for new
  // dialogs only.
  if (WidRec *root = RootWidget(g.dlg)) root->Typ = g.pendingType;
  CloseBox(box);
}

void TypeToggledCb(Widget, XtPointer index, XtPointer call) {
  auto *cbs = static_cast<XmToggleButtonCallbackStruct *>(call);
  WidRec *root = RootWidget(g.dlg);
  int type = kTypeCodes[reinterpret_cast<intptr_t>(index)];
  // A click in the radio box notifies both the toggle going off and the one going on, and only the
  // latter may ask. With a root of 1003, a click on 1002 asks once; a click on the type the root
  // already has asks nothing.
  if (!cbs || !cbs->set || !root || root->Typ == type) return;
  g.pendingType = type;
  ShowMessageDialog(GetMainWindow(), WARNING, GetMessageNl(AB_CHANGE_CONTAINER), CANCEL,
                    TypeKeepCb, OK, TypeChangeCb, 0, nullptr);
}

void NoShellKeepCb(Widget box, XtPointer, XtPointer) { CloseBox(box); }

void NoShellDropCb(Widget box, XtPointer, XtPointer) {
  // The question belongs to the main window and can outlast the options dialog, in which case g
  // has been cleared and this toggle is null. The state is set without notification.
  if (g.styles[S_NOSHELL]) XmToggleButtonSetState(g.styles[S_NOSHELL], False, False);
  CloseBox(box);
}

void NoShellToggledCb(Widget, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmToggleButtonCallbackStruct *>(call);
  if (!cbs || !cbs->set) return;
  ShowMessageDialog(GetMainWindow(), WARNING, GetMessageNl(AB_NO_SHELL), OK, NoShellKeepCb,
                    CANCEL, NoShellDropCb, 0, nullptr);
}

/* MSG_NEW to a new root or frame widget. A type whose module is not there
   yet answers through the base handler, which gets a record to fill. */
void SendNew(WidRec *w) {
  const TypeEntry *entry = FindTypeEntry(w->Typ);
  // An unknown type has no entry and takes the plain call below, with a null record.
  if (entry && !entry->handler) {
    MsgGuard m;
    ClassMessage(MSG_NEW, nullptr, w, m.get());
  } else {
    ClassMessage(MSG_NEW, nullptr, w, nullptr);
  }
}

/* The root container of a new dialog with its root and frame widgets. */
void MakeRootContainer(DlgRec *dlg, int type) {
  // Links, types, IDs and the root's size are set before SendNew, so the class handlers see
  // complete widgets. A dialog named Options gets the root Options and the frame OptionsFrame, the
  // names Acceptable has checked for a new dialog.
  CtRec *ct = NewContainer();
  WidRec *root = NewWidget(nullptr);
  WidRec *frame = NewWidget(nullptr);
  dlg->Containers = ct;
  root->Typ = type;
  root->ID = MakeIdentifier(dlg->Name);
  root->Owner = ct;
  root->Right = dlg->Width;
  root->Bottom = dlg->Height;
  frame->Typ = 24;
  std::string frameId = std::string(root->ID ? root->ID : "") + "Frame";
  frame->ID = DbgStrdup(frameId.c_str(), __FILE__, __LINE__);
  frame->Owner = ct;
  ct->Self = root;
  ct->Frame = frame;
  SendNew(root);
  SendNew(frame);
}

int SelectedType() {
  for (int i = 0; i < 3; ++i)
    if (On(g.types[i])) return kTypeCodes[i];
  // Reached when no toggle is set.
  return 1002;
}

/* The checks of Ok; false after the attention box that tells why. */
bool Acceptable(const std::string &title, std::string *id) {
  if (title.empty()) {
    AttentionBox(g.shell, ENTER_TEXT, nullptr, nullptr, nullptr);
    return false;
  }
  *id = Identifier();
  if (id->empty()) return false;
  PrjRec *prj = GetCurrentProject();
  for (DlgRec *d = prj ? prj->Dialogs : nullptr; d; d = d->Next) {
    // The edited dialog is left out of the comparison, or it could not keep its own name.
    if (d != g.dlg && d->Name && *id == d->Name) {
      AttentionBox(g.shell, WARNING_DIALOGID_EXIST, nullptr, nullptr, nullptr);
      return false;
    }
  }
  char *ident = MakeIdentifier(id->c_str());
  std::string base = ident ? ident : "";
  DbgFree(ident, __FILE__, __LINE__);
  // With the base Options, Options_Create is looked up first, and for a new dialog then Options
  // and OptionsFrame. NAME_DIALOG is let through below, the ID having been compared with the other
  // dialogs' names above.
  int clash = CheckNameInProject(prj, nullptr, (base + "_Create").c_str());
  /* A new dialog's root and frame widgets take its identifier: those names
     must be free too, or the generated program declares them twice. */
  if (!g.dlg && clash == NAME_FREE) {
    clash = CheckNameInProject(prj, nullptr, base.c_str());
    if (clash == NAME_FREE) clash = CheckNameInProject(prj, nullptr, (base + "Frame").c_str());
  }
  if (clash != NAME_FREE && clash != NAME_DIALOG) {
    AttentionBox(g.shell, NOT_VALID_DIALOG_NAME, nullptr, nullptr, nullptr);
    return false;
  }
  if (SideValue(g.width) < 0 || SideValue(g.height) < 0) {
    AttentionBox(g.shell, DIALOG_SIZE_RANGE, nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

void OkCb(Widget, XtPointer, XtPointer) {
  // Mode 1 stores the parameter and nothing else, so title, identifier and size are not checked.
  if (g.mode == 1) {
    StoreParameter();
    DialogOptions_Close();
    return;
  }
  std::string title = FieldText(g.title);
  std::string id;
  if (!Acceptable(title, &id)) return;
  DlgRec *dlg = g.dlg;
  bool fresh = dlg == nullptr;
  if (fresh) {
    // The new record stays in the local variable and g.dlg stays null, so DialogOptions_Close
    // closes no editors for a new dialog.
    dlg = NewDialog(id.c_str());
    if (!dlg) return;
    dlg->Title = DbgStrdup(title.c_str(), __FILE__, __LINE__);
  }
  // Acceptable has passed both fields, so SideValue cannot return -1 here. The size must be in the
  // record before MakeRootContainer, which copies it into the root widget.
  dlg->Width = static_cast<uint16_t>(SideValue(g.width));
  dlg->Height = static_cast<uint16_t>(SideValue(g.height));
  SetCurrentDialog(dlg);
  if (fresh) {
    CreateDialogThumbnail(dlg);
    AddDialog(dlg);
    MakeRootContainer(dlg, SelectedType());
  } else {
    DbgFree(dlg->Title, __FILE__, __LINE__);
    dlg->Title = DbgStrdup(title.c_str(), __FILE__, __LINE__);
    RelabelDialogThumbnail(dlg);
    DbgFree(dlg->Name, __FILE__, __LINE__);
    dlg->Name = DbgStrdup(id.c_str(), __FILE__, __LINE__);
    if (WidRec *root = RootWidget(dlg)) {
      // The root widget has to follow the dialog's size, as it does in MakeRootContainer for a new
      // one.
      SetWidgetRight(root, dlg->Width);
      SetWidgetBottom(root, dlg->Height);
    }
  }
  // Runs once the title, name and list entry are in place, so the workbench reads the new values.
  WorkbenchUpdateDialogs();
  dlg->Stat = On(g.styles[S_STATIC]);
  dlg->ResD = On(g.styles[S_RESIZE]);
  dlg->DefPos = On(g.styles[S_DEFPOS]);
  dlg->NoShell = On(g.styles[S_NOSHELL]);
  std::string par = FieldText(g.par);
  DbgFree(dlg->Par, __FILE__, __LINE__);
  dlg->Par = DbgStrdup(par.c_str(), __FILE__, __LINE__);
  // A main dialog keeps its Mod and Topl values as they were; the modal and toplevel toggles count
  // only in the other branch.
  if (On(g.styles[S_MAIN])) {
    ClearOtherMainFlags(dlg);
    dlg->Main = 1;
  } else {
    dlg->Main = 0;
    dlg->Mod = On(g.styles[S_MODAL]);
    dlg->Topl = On(g.styles[S_TOPLEVEL]);
  }
  /* The main window stays insensitive for the designer. */
  VisOpenDesigner(GetMainWindow(), dlg);
  DialogOptions_Close();
}

// Also the handler for the window manager's close. In mode 1 the parameter is stored just as with
// Ok; in mode 0 the main window, made insensitive on opening, becomes usable again.
void CancelCb(Widget, XtPointer, XtPointer) {
  if (g.mode == 1) {
    StoreParameter();
  } else {
    SetMainWindowSensitive();
  }
  DialogOptions_Close();
}

void ForgetCb(Widget shell, XtPointer, XtPointer) {
  // DialogOptions_Close clears g before it destroys the shell, so this does nothing then. The
  // comparison keeps the end of an old shell from wiping the state of a newer one.
  if (g.shell == shell) g = OptionsState{};
}

Widget BuildWorkArea(Widget parent, XtPointer) {
  // Created unmanaged and returned to CreateFormDialog; the children are managed as they are made.
  Widget form = XtVaCreateWidget("VariablenMain", xmFormWidgetClass, parent, XmNfractionBase, 40,
                                 nullptr);
  Label(form, DIALOG_TITEL, 2, 3);
  g.title = Field(form, xmTextWidgetClass, "text", 40, 9, 21, 2);
  Label(form, DIALOG_ID, 2, 6);
  g.id = Field(form, xmTextWidgetClass, "text", 20, 9, 21, 5);
  XtAddCallback(g.id, XmNmodifyVerifyCallback, CoIdentifierVerifyCb, nullptr);
  g.parLabel = Label(form, DIALOG_PARAMETER, 2, 9);
  g.par = Field(form, xmTextWidgetClass, "text", 100, 9, 21, 8);
  Label(form, DIALOG_WIDTH, 2, 12);
  // Four characters are enough for the largest size, 4096.
  g.width = Field(form, xmTextFieldWidgetClass, "textField", 4, 9, 13, 11);
  Label(form, DIALOG_HEIGHT, 14, 12);
  g.height = Field(form, xmTextFieldWidgetClass, "textField", 4, 17, 21, 11);
  for (Widget f : {g.width, g.height})
    XtAddCallback(f, XmNmodifyVerifyCallback, ModifyVerifyCheckOnIntCb, nullptr);

  bool editing = g.dlg != nullptr;
  Widget doku = Push(form, DIALOG_DOKU, 2, 11, 16, 20, DokuCb, nullptr);
  Push(form, DIALOG_GLOBAL, 12, 21, 16, 20, HeaderCb, nullptr);
  Widget init = Push(form, DIALOG_INIT, 2, 11, 21, 25, InitCb, nullptr);
  Widget finit = Push(form, DIALOG_FINIT, 12, 21, 21, 25, FinitCb, nullptr);
  Widget html = Push(form, DIALOG_HTML, 2, 11, 26, 30, HtmlCb, nullptr);
  // These four work on the record of an existing dialog, so they stay off for a new one.
  for (Widget b : {doku, init, finit, html}) XtSetSensitive(b, editing ? True : False);

  XmString s = Text(DIALOG_TYPE);
  Widget typeFrame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, form, nullptr);
  Place(typeFrame, 22, 39, 1, 13);
  XtVaCreateManagedWidget("label", xmLabelWidgetClass, typeFrame, XmNlabelString, s,
                          XmNchildType, XmFRAME_TITLE_CHILD, nullptr);
  XmStringFree(s);
  Widget radio = XmCreateRadioBox(typeFrame, const_cast<char *>("Radio"), nullptr, 0);
  // No type is set here; Fill chooses one through ShowType.
  for (int i = 0; i < 3; ++i) g.types[i] = Toggle(radio, kTypeLabels[i], False);
  XtManageChild(radio);

  s = Text(AB_OPTIONS);
  Widget styleFrame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, form, nullptr);
  Place(styleFrame, 22, 39, 14, 35);
  XtVaCreateManagedWidget("label", xmLabelWidgetClass, styleFrame, XmNlabelString, s,
                          XmNchildType, XmFRAME_TITLE_CHILD, nullptr);
  XmStringFree(s);
  // An ordinary row column with radio behavior off, so styles can be combined, unlike the types
  // above.
  Widget styles = XtVaCreateWidget("Radio", xmRowColumnWidgetClass, styleFrame, XmNnumColumns, 2,
                                   XmNpacking, XmPACK_COLUMN, XmNradioBehavior, False, nullptr);
  for (int i = 0; i < S_COUNT; ++i) g.styles[i] = Toggle(styles, kStyleLabels[i], kStyleInitial[i]);
  XtManageChild(styles);

  g.ok = Push(form, DIALOG_OK, 2, 12, 36, -1, OkCb, nullptr);
  Push(form, DIALOG_CANCEL, 15, 25, 36, -1, CancelCb, nullptr);
  Push(form, HELP, 28, 38, 36, -1, HelpPageCb, const_cast<char *>("Dialogoptionen.html"));
  return form;
}

// Needs the widgets from BuildWorkArea. States are set without notification and the toggle
// callbacks are added afterwards, so loading the values raises no question.
void Fill() {
  DlgRec *dlg = g.dlg;
  if (dlg) {
    SetFieldText(g.id, dlg->Name);
    SetFieldText(g.title, dlg->Title);
    SetFieldText(g.width, std::to_string(dlg->Width).c_str());
    SetFieldText(g.height, std::to_string(dlg->Height).c_str());
    if (dlg->Par && *dlg->Par) SetFieldText(g.par, dlg->Par);
    // The order must match the S_ constants.
    const int32_t values[S_COUNT] = {dlg->Main, dlg->Stat,   dlg->Mod,    dlg->Topl,
                                     dlg->ResD, dlg->DefPos, dlg->NoShell};
    for (int i = 0; i < S_COUNT; ++i)
      XmToggleButtonSetState(g.styles[i], values[i] ? True : False, False);
    WidRec *root = RootWidget(dlg);
    int type = root ? root->Typ : 0;
    if (type == 1002 || type == 1003 || type == 1005)
      ShowType(type);
    else
      XtWarning("UNKNOWN DIALOG TYPE in AbDialog");
    // Only an existing dialog has a root whose type could change; for a new one SelectedType reads
    // the toggles at Ok.
    for (int i = 0; i < 3; ++i)
      XtAddCallback(g.types[i], XmNvalueChangedCallback, TypeToggledCb,
                    reinterpret_cast<XtPointer>(static_cast<intptr_t>(i)));
  } else {
    SetFieldText(g.width, "500");
    SetFieldText(g.height, "500");
    PrjRec *prj = GetCurrentProject();
    // The first dialog of a project is offered as its main dialog.
    XmToggleButtonSetState(g.styles[S_MAIN], prj && !prj->Dialogs ? True : False, False);
    ShowType(1003);
  }
  XtAddCallback(g.styles[S_MAIN], XmNvalueChangedCallback, MainChangedCb, nullptr);
  XtAddCallback(g.styles[S_NOSHELL], XmNvalueChangedCallback, NoShellToggledCb, nullptr);
  // Return moves on from the title to the ID, and from the ID or the parameter to Ok.
  XtAddCallback(g.id, XmNactivateCallback, SetFocusCb, g.ok);
  XtAddCallback(g.title, XmNactivateCallback, SetFocusCb, g.id);
  XtAddCallback(g.par, XmNactivateCallback, SetFocusCb, g.ok);
  XtAddEventHandler(g.id, ExposureMask, False, SetFocusHandler, g.mode == 1 ? g.par : g.title);
}

}  // namespace

Widget DialogOptions_Create(Widget parent, DlgRec *dlg, int mode) {
  if (g.shell || !parent) return nullptr;
  g = OptionsState{};
  g.mode = mode;
  g.dlg = dlg;
  // Mode 1 leaves the main window usable, which is why CancelCb restores it in mode 0 only.
  if (mode == 0) {
    SetMainWindowInsensitive();
    SetAutoSaveLocked(1);
  }
  Widget form = nullptr;
  g.shell = CreateFormDialog(parent, "DialogOptions", 500, 350, 100, 200, &form, BuildWorkArea,
                             nullptr);
  XtAddCallback(g.shell, XmNdestroyCallback, ForgetCb, nullptr);
  InstallCloseHandler(g.shell, CancelCb, nullptr);
  Fill();
  return g.shell;
}

Widget GetDialogOptionsShell(void) { return g.shell; }

void DialogOptions_Close(void) {
  if (g.shell) {
    if (DlgRec *dlg = g.dlg) {
      CloseEditor(&dlg->InitEd);
      CloseEditor(&dlg->FinitEd);
      CloseEditor(&dlg->DokuEd);
      if (PrjRec *prj = GetCurrentProject()) CloseEditor(&prj->HeaderEd);
    }
    // The shell is kept in a local variable because g is cleared before the destruction starts;
    // GetDialogOptionsShell then answers null at once.
    Widget shell = g.shell;
    g = OptionsState{};
    XtDestroyWidget(shell);
  }
  SetAutoSaveLocked(0);
}
