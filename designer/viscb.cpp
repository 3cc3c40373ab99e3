/*
 * Runs the dialog that creates or changes one callback of a designed widget. Everything lives in
 * one file-wide state record, so a second dialog cannot open until the first has reset it. Opening
 * stores mode, type and widget first, because building the controls reads them; edit mode then
 * loads the callback's values. OK checks the fields, writes them to the record and keeps the
 * attribute dialog's name list in step. In new mode, opening a source editor links a provisional
 * callback early, which OK confirms and Cancel removes. Closing ends in a full reset, also when
 * the shell is destroyed from elsewhere.
 */
#include "designer/viscb.h"

#include "designer/editor.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/menukit.h"
#include "foundation/msgbox.h"
#include "foundation/texthelp.h"
#include "foundation/uihelpers.h"
#include "foundation/windows.h"
#include "model/cbnames.h"
#include "model/delete.h"
#include "model/destroy.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "shell/cbheader.h"
#include "shell/helppages.h"
#include "shell/queries.h"
#include "shell/workbench.h"
#include "types/classmessage.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/ArrowB.h>
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

/* The one open callback editor. */
struct VisCbState {
  // Non-null means an editor is open; the entry points and the late box callbacks test it before
  // they touch anything else.
  Widget shell;
  Widget form;
  Widget cbList; /* the attribute dialog's list of callback names */
  // Indexed by the VISCB_ constants of the header and filled while the work area is built.
  Widget controls[VISCB_CONTROL_COUNT];
  int32_t type;
  int mode;
  // The widget whose callback list is searched and extended; VisCb_Create refuses to open without
  // one.
  WidRec *wid;
  char *name;      /* edit mode: the name the editor was opened with */
  CbRec *edited;   /* edit mode: the callback */
  CbRec *pending;  /* new mode: a callback created before OK */
  // True while Cancel still has to take the pending callback back; OK clears it once the fields
  // are stored.
  bool pendingMark;
};

VisCbState g{};

// Returns a reference so that BuildWorkArea can assign through it. It checks no range: indexes
// from outside go through VisCb_GetControl.
Widget &C(int which) { return g.controls[which]; }

// XtDestroyWidget may only mark a widget and free it later, so a non-null pointer alone does not
// mean the widget can still be used.
bool Alive(Widget w) { return w && !w->core.being_destroyed; }

std::string FieldText(int which) {
  Widget w = C(which);
  if (!Alive(w)) return "";
  char *t = XmTextFieldGetString(w);
  std::string s = t ? t : "";
  // Motif hands out an allocated copy that the caller frees; XtFree accepts null.
  XtFree(t);
  return s;
}

// A null text empties the field. Motif runs the modify-verify callbacks for a text set by program
// too, so a text put into the name field passes its filter unless that is taken off first.
void SetField(int which, const char *text) {
  if (Alive(C(which))) XmTextFieldSetString(C(which), const_cast<char *>(text ? text : ""));
}

bool Toggled(int which) { return Alive(C(which)) && XmToggleButtonGetState(C(which)); }

void ListAdd(const char *name) {
  if (!Alive(g.cbList) || !name) return;
  XmString s = XmStringCreateLocalized(const_cast<char *>(name));
  // Position 0 appends at the end of the list.
  XmListAddItemUnselected(g.cbList, s, 0);
  XmStringFree(s);
}

void ListRemove(const char *name) {
  if (!Alive(g.cbList) || !name) return;
  XmString s = XmStringCreateLocalized(const_cast<char *>(name));
  // Motif warns when asked to delete an item that is not in the list, so its presence is tested
  // first.
  if (XmListItemExists(g.cbList, s)) XmListDeleteItem(g.cbList, s);
  XmStringFree(s);
}

// The name string is the only memory the state owns; the callback records hang on their widget and
// are merely forgotten here. The string has to go before the assignment, which overwrites the
// pointer to it.
void ResetState() {
  DbgFree(g.name, __FILE__, __LINE__);
  g = VisCbState{};
}

void FocusName() {
  if (Alive(C(VISCB_NAME_FIELD))) XmProcessTraversal(C(VISCB_NAME_FIELD), XmTRAVERSE_CURRENT);
}

void FocusNameCb(Widget, XtPointer, XtPointer) { FocusName(); }

// Turns a clash code of CheckNameInProject into its message. Callers sort out 0 first, since the
// default branch would report it as a clash as well.
long NameMessage(int code) {
  switch (code) {
    case 2: return CALLBACK_ID_EXIST;
    case 4: return CALLBACK_FUNCTION_EXIST;
    case 5: return CALLBACK_DIALOGID_EXIST;
    case 7: return CALLBACK_CALLBACKID_EXIST;
    default: return CALLBACK_INTERNALID_EXIST;
  }
}

/* The name of the callback's function: the field's filter takes only
   identifier characters from the keyboard, but a name from a project file
   shows as it is and may be edited into another that is none; a keyword
   and the names every generated program defines cannot name it either. */
bool IdentifierName(const std::string &name) {
  PrjRec *prj = GetCurrentProject();
  int problem = CallbackNameProblemIn(prj, name.c_str());
  if (problem == CBNAME_USABLE) return true;
  AttentionBox(g.shell, CallbackNameProblemMessage(problem), FocusNameCb, nullptr, nullptr);
  return false;
}

/* A name that will be visible project-wide; false after a box said why. */
bool CheckName(const std::string &name) {
  int code = CheckNameInProject(GetCurrentProject(), nullptr, name.c_str());
  if (code == 0) return true;
  AttentionBox(g.shell, NameMessage(code), FocusNameCb, nullptr, nullptr);
  return false;
}

/* A new extern callback may share a name with callbacks of other widgets. */
bool CheckExternName(const std::string &name) {
  int code = CheckNameInProject(GetCurrentProject(), nullptr, name.c_str());
  if (code == 0) return true;
  // Code 7 says that the name belongs to a callback. That is a clash only if this very widget has
  // it: with "quitCb" on another widget the name passes, with "quitCb" on g.wid it is refused.
  if (code == 7) {
    if (!FindCallback(name.c_str(), g.wid)) return true;
    AttentionBox(g.shell, CALLBACK_EXTERNCALLBACKID_EXIST, FocusNameCb, nullptr, nullptr);
    return false;
  }
  AttentionBox(g.shell, NameMessage(code), FocusNameCb, nullptr, nullptr);
  return false;
}

// Copies the controls into the record. An empty data type becomes "XtPointer" and empty data
// "NULL"; name and callback type have no default, so OK checks them beforehand. It overwrites Type
// and Name, which UpdateDataType and Rename compare with or look up, so both must run earlier.
void StoreFields(CbRec *cb) {
  std::string type = FieldText(VISCB_DATA_TYPE_FIELD);
  std::string data = FieldText(VISCB_DATA_FIELD);
  DBG_REPLACE(&cb->Type, type.empty() ? "XtPointer" : type.c_str());
  DBG_REPLACE(&cb->Data, data.empty() ? "NULL" : data.c_str());
  DBG_REPLACE(&cb->CbTyp, FieldText(VISCB_TYPE_FIELD).c_str());
  DBG_REPLACE(&cb->Name, FieldText(VISCB_NAME_FIELD).c_str());
  cb->ExternCb = Toggled(VISCB_EXTERN_TOGGLE);
  cb->Generate = Toggled(VISCB_PROTOTYPE_TOGGLE);
}

/* The code's header declares the client data with the field's type. */
void UpdateDataType(CbRec *cb) {
  if (!cb || !QStringNonEmpty(cb->Code)) return;
  std::string field = FieldText(VISCB_DATA_TYPE_FIELD);
  // A record without a type counts as "XtPointer", the same default StoreFields writes, so that
  // text in the field is no change. With Type "XtPointer" and the field showing "Widget", the
  // header is rewritten.
  const char *current = QStringNonEmpty(cb->Type) ? cb->Type : "XtPointer";
  if (field.empty() || field == current) return;
  char *code =
      SetHeaderDataType(cb->Code, field.c_str(), ProjectLanguage(GetCurrentProject()), cb->Name);
  // Without a new text the old code stays; it is freed only once its replacement exists.
  if (!code) return;
  DbgFree(cb->Code, __FILE__, __LINE__);
  cb->Code = code;
}

// The old name is needed twice, to rewrite the function header in the code and to find the list
// item, so the record's own name changes last. From "openCb" to "loadCb", the item "openCb" is
// removed and "loadCb" appended, which moves it to the end of the list.
void Rename(CbRec *cb, const std::string &name) {
  if (QStringNonEmpty(cb->Code)) {
    char *code =
        SetHeaderFuncName(cb->Code, name.c_str(), ProjectLanguage(GetCurrentProject()), cb->Name);
    if (code) {
      DbgFree(cb->Code, __FILE__, __LINE__);
      cb->Code = code;
    }
  }
  ListRemove(cb->Name);
  ListAdd(name.c_str());
  DBG_REPLACE(&cb->Name, name.c_str());
  WorkbenchUpdateCallbacks();
}

/* ---- control actions ----------------------------------------------------- */

void TypeSelectCb(Widget, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  if (!cbs || !cbs->item) return;
  SetField(VISCB_TYPE_FIELD, XmStringPlainText(cbs->item).c_str());
}

void FocusCb(Widget, XtPointer target, XtPointer) {
  Widget w = static_cast<Widget>(target);
  if (Alive(w)) XmProcessTraversal(w, XmTRAVERSE_CURRENT);
}

// Return in the name field works like a press on the code button. While that button is
// insensitive, as for an extern callback or a pending one, nothing happens.
void NameActivateCb(Widget, XtPointer, XtPointer) {
  Widget edit = C(VISCB_EDIT_CODE);
  if (Alive(edit) && XtIsSensitive(edit)) XtCallActionProc(edit, "ArmAndActivate", nullptr, nullptr, 0);
}

void ExternChangedCb(Widget, XtPointer, XtPointer) {
  bool on = Toggled(VISCB_EXTERN_TOGGLE);
  std::string name = FieldText(VISCB_NAME_FIELD);
  // If the widget already has a callback of the name in the field, the toggle takes effect on it
  // at once, without waiting for OK.
  if (CbRec *cb = g.wid ? FindCallback(name.c_str(), g.wid) : nullptr) {
    cb->ExternCb = on;
    WorkbenchUpdateCallbacks();
  }
  // Code can be edited only for a callback that is not extern. With a callback pending the button
  // stays locked, so the toggle must not release it.
  if (Alive(C(VISCB_EDIT_CODE)) && !g.pending) XtSetSensitive(C(VISCB_EDIT_CODE), !on);
}

void WidgetChoiceOkCb(Widget box, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmSelectionBoxCallbackStruct *>(call);
  std::string chosen = cbs && cbs->value ? XmStringPlainText(cbs->value) : "";
  // The editor may have closed while the choice box was open; then the choice is dropped and only
  // the box is destroyed.
  if (!chosen.empty() && g.shell) {
    SetField(VISCB_DATA_FIELD, chosen.c_str());
    SetField(VISCB_DATA_TYPE_FIELD, "Widget");
    FocusName();
  }
  // The callback gets the selection box itself; its parent is the dialog shell, which has to go
  // with it.
  XtDestroyWidget(XtParent(box));
}

void WidgetChoiceCancelCb(Widget box, XtPointer, XtPointer) { XtDestroyWidget(XtParent(box)); }

// Offers the current dialog's widget IDs as client data; WidgetChoiceOkCb then also sets the data
// type to "Widget" to match.
void ArrowCb(Widget, XtPointer, XtPointer) {
  int count = 0;
  XmString *ids = GetDialogWidgetIds(GetCurrentDialog(), &count);
  if (!ids || count == 0) return;
  SortXmStrings(ids, count);
  Widget box = ListSelectionApplyBox(g.shell, DIALOG_WIDGET_LIST, ids, count, OK, CANCEL, HELP, 0,
                                     WidgetChoiceOkCb, WidgetChoiceCancelCb, nullptr, nullptr);
  FreeXmStringArray(ids, count);
  DBG_FREE(ids);
  if (!box) return;
  Widget text = XmSelectionBoxGetChild(box, XmDIALOG_TEXT);
  // The text shows the selected item but takes no typing, so the value can only come from the
  // list.
  if (text) XtVaSetValues(text, XmNeditable, False, XmNcursorPositionVisible, False, nullptr);
  Widget apply = XmSelectionBoxGetChild(box, XmDIALOG_APPLY_BUTTON);
  if (apply) XtUnmanageChild(apply);
}

// `which` is 0 for the code and 1 for the documentation, the client data of the two buttons. An
// editor already open on that text is raised instead of opening a second one.
void OpenSourceEditor(CbRec *cb, int which, Widget parent) {
  EditorRec *open = which == 0 ? cb->CodeEd : cb->DokuEd;
  if (EditRaise(open)) return;
  EditCreate(parent, cb->Name, g.wid, which == 0 ? EDIT_CALLBACK : EDIT_CALLBACK_DOKU,
             which == 0 ? 3 : -1, EDIT_CONTEXT_DESIGNER);
}

// Serves both source buttons. In edit mode a changed name is checked and applied first, so that
// the source editor opens under the current name. In new mode the callback must first be created
// and linked, because EditCreate is given only its name and its widget.
void EditTextCb(Widget, XtPointer client, XtPointer) {
  int which = static_cast<int>(reinterpret_cast<intptr_t>(client));
  std::string name = FieldText(VISCB_NAME_FIELD);
  if (g.mode == VISCB_EDIT) {
    CbRec *cb = g.edited;
    if (!cb) return;
    if (name != (cb->Name ? cb->Name : "")) {
      if (!IdentifierName(name) || !CheckName(name)) return;
      Rename(cb, name);
      // Keeps the opening name current, since DeleteGoOnCb falls back on it to find the list item.
      DBG_REPLACE(&g.name, name.c_str());
    }
    UpdateDataType(cb);
    Widget parent = g.type == WT_MENUBUTTON ? g.form : GetMainWindow();
    OpenSourceEditor(cb, which, parent ? parent : g.form);
    return;
  }
  if (g.pending) {
    OpenSourceEditor(g.pending, which, g.form);
    return;
  }
  if (name.empty()) {
    AttentionBox(g.shell, CALLBACK_NO_NAME, nullptr, nullptr, nullptr);
    return;
  }
  if (!CheckName(name)) return;
  CbRec *cb = NewCallback(name.c_str());
  if (!cb) return;
  StoreFields(cb);
  ListAdd(cb->Name);
  if (!g.wid || !AddCallback(g.wid, cb)) {
    printf("ERROR: CB.ParrentWid failed!\n");
    FreeCallbacks(cb);
    return;
  }
  // Set only after AddCallback succeeded: from here the widget holds the record, and Cancel has to
  // remove it from there instead of freeing it directly.
  g.pending = cb;
  g.pendingMark = true;
  OpenSourceEditor(cb, which, g.form);
  // While the callback is provisional, the source buttons and Cancel are locked and the name is
  // frozen, so the field cannot drift from the record the source editor was opened on. A close by
  // the window manager still arrives at CancelCb.
  XtSetSensitive(C(VISCB_EDIT_CODE), False);
  XtSetSensitive(C(VISCB_DOKU), False);
  XtSetSensitive(C(VISCB_CANCEL), False);
  XtVaSetValues(C(VISCB_NAME_FIELD), XmNeditable, False, XmNcursorPositionVisible, False, nullptr);
}

/* ---- delete and cancel --------------------------------------------------- */

void DestroyAndReset() {
  Widget shell = g.shell;
  ResetState();
  if (Alive(shell)) XtDestroyWidget(shell);
}

void DeleteGoOnCb(Widget, XtPointer, XtPointer) {
  // The answer to the question box can come after the editor has gone.
  if (!g.shell) return;
  if (g.mode != VISCB_EDIT) {
    XtWarning("Delete Callback: Wrong mode ");
    return;
  }
  CbRec *cb = g.edited;
  if (!cb) return;
  std::string item = FieldText(VISCB_NAME_FIELD);
  // An edited but unsaved name is not in the list. With the record named "openCb" and the field
  // showing "loadCb", the name the editor holds as its own is removed instead.
  if (item.empty() || item != (cb->Name ? cb->Name : "")) item = g.name ? g.name : "";
  WidRec *owner = FindCallbackOwner(cb);
  // The record goes first; if that fails, the list and the editor stay as they are.
  if (!owner || !RemoveCallback(cb, owner)) {
    ErrorBox(g.shell, CB_DELETE_ERROR);
    return;
  }
  ListRemove(item.c_str());
  // Does not go through VisCb_Close, which would look for source editors in g.edited, a record
  // just removed.
  DestroyAndReset();
}

void DeleteCb(Widget, XtPointer, XtPointer) {
  if (g.mode != VISCB_EDIT) return;
  if (!g.edited) {
    AttentionBox(g.shell, CB_NOT_INSERTED, nullptr, nullptr, nullptr);
    return;
  }
  AttentionBox(g.shell, CB_REALLY_CLEAR, DeleteGoOnCb, nullptr, nullptr);
}

void CancelCb(Widget, XtPointer, XtPointer) {
  if (!g.shell) return;
  // Only a provisional callback is taken back. Once OK has stored it the mark is off, so a later
  // Cancel closes the dialog and keeps the callback.
  if (g.mode == VISCB_NEW && g.pending && g.pendingMark) {
    ListRemove(g.pending->Name);
    RemoveCallback(g.pending, g.wid);
    g.pending = nullptr;
    g.pendingMark = false;
  }
  VisCb_Close();
}

void NotFoundCb(Widget, XtPointer, XtPointer) { CancelCb(nullptr, nullptr, nullptr); }

/* ---- building ------------------------------------------------------------ */

void FillTypeList(Widget list) {
  // The class messages take a record, so an empty one carrying just the type stands for the widget
  // class.
  WidRec probe{};
  probe.Typ = g.type;
  int count = 0;
  {
    // Asks for the number first, because the array that receives the names must have its size
    // before the second message.
    MsgGuard m;
    if (m.get() && ClassMessage(MSG_GET_CALLBACK_COUNT, nullptr, &probe, m.get())) count = m->count;
  }
  if (count > 0) {
    std::vector<XmString> items(static_cast<size_t>(count), nullptr);
    MsgGuard m;
    if (m.get()) {
      m->count = count;
      m->items = items.data();
      if (ClassMessage(MSG_GET_CALLBACKS, nullptr, &probe, m.get())) {
        for (XmString s : items)
          if (s) XmListAddItemUnselected(list, s, 0);
      }
      // The array belongs to the vector, so the message lets go of it before its guard ends.
      m->items = nullptr;
    }
    // The strings are freed whether or not the message succeeded; entries it left null are
    // skipped. The list holds copies of its own.
    for (XmString s : items)
      if (s) XmStringFree(s);
  }
  MsgGuard m;
  if (m.get() && ClassMessage(MSG_GET_DEFAULT_CALLBACK, nullptr, &probe, m.get()) && m->text)
    SetField(VISCB_TYPE_FIELD, m->text);
}

Widget BuildWorkArea(Widget form, XtPointer) {
  Widget main = XtVaCreateWidget("VariablenMain", xmFormWidgetClass, form, XmNfractionBase, 40,
                                 nullptr);
  CreateLabelAt(main, 2, 3, CB_KIND);
  Arg la[3];
  XtSetArg(la[0], XmNselectionPolicy, XmSINGLE_SELECT);
  XtSetArg(la[1], XmNscrollBarDisplayPolicy, XmAS_NEEDED);
  XtSetArg(la[2], XmNlistSizePolicy, XmCONSTANT);
  C(VISCB_TYPE_LIST) = CreateListAtArgs(main, 2, 17, 6, 19, la, 3);
  C(VISCB_TYPE_FIELD) = CreateTextFieldAt(main, 2, 17, 20, 100);
  CreateLabelAt(main, 2, 24, CB_DATA);
  CreateLabelAt(main, 2, 27, CB_TYP);
  C(VISCB_DATA_TYPE_FIELD) = CreateTextFieldAt(main, 6, 17, 27, 40);
  CreateLabelAt(main, 2, 30, CB_DATA_TEXT);
  C(VISCB_DATA_FIELD) = CreateTextFieldAt(main, 6, 17, 30, 50);
  Widget data = C(VISCB_DATA_FIELD);
  C(VISCB_ARROW) = XtVaCreateManagedWidget(
      "arrowButton1", xmArrowButtonWidgetClass, main, XmNwidth, 33, XmNheight, 31,
      XmNarrowDirection, XmARROW_DOWN, XmNmultiClick, XmMULTICLICK_DISCARD, XmNleftAttachment,
      XmATTACH_WIDGET, XmNleftWidget, data, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET,
      XmNtopWidget, data, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, data,
      nullptr);
  CreateLabelAt(main, 20, 3, CB_NAME);
  C(VISCB_NAME_FIELD) = CreateTextFieldAt(main, 20, 37, 6, 50);
  C(VISCB_EXTERN_TOGGLE) = CreateToggleAt(main, 20, 20, CB_EXTERN, False);
  C(VISCB_PROTOTYPE_TOGGLE) = CreateToggleAt(main, 20, 23, CB_GENERATE, True);
  C(VISCB_EDIT_CODE) = CreatePushAt(main, 20, 37, 10, 14, CB_EDIT_CODE);
  C(VISCB_DOKU) = CreatePushAt(main, 20, 37, 15, 19, CB_DOKU);
  C(VISCB_OK) = CreatePushAt(main, 1, 9, 37, -1, OK);
  C(VISCB_CANCEL) = CreatePushAt(main, 11, 19, 37, -1, CANCEL);
  C(VISCB_DELETE) = CreatePushAt(main, 21, 29, 37, -1, CB_DELETE);
  C(VISCB_HELP) = CreatePushAt(main, 31, 39, 37, -1, CB_HELP);
  // A callback not yet accepted with OK is dropped by Cancel; Delete is for edit mode.
  XtSetSensitive(C(VISCB_DELETE), g.mode == VISCB_EDIT);

  // Comes after the type field is created, since it also writes the class's default callback
  // there. In edit mode VisCb_InsertData later replaces that default.
  FillTypeList(C(VISCB_TYPE_LIST));
  XtAddCallback(C(VISCB_TYPE_LIST), XmNsingleSelectionCallback, TypeSelectCb, nullptr);
  // Return leads through the fields: callback type, data type, data, name. The target widget is
  // the client data, so these lines must follow the creation of all the fields.
  XtAddCallback(C(VISCB_TYPE_LIST), XmNdefaultActionCallback, FocusCb, C(VISCB_NAME_FIELD));
  XtAddCallback(C(VISCB_TYPE_FIELD), XmNactivateCallback, FocusCb, C(VISCB_DATA_TYPE_FIELD));
  XtAddCallback(C(VISCB_DATA_TYPE_FIELD), XmNactivateCallback, FocusCb, C(VISCB_DATA_FIELD));
  XtAddCallback(C(VISCB_DATA_FIELD), XmNactivateCallback, FocusCb, C(VISCB_NAME_FIELD));
  XtAddCallback(C(VISCB_NAME_FIELD), XmNmodifyVerifyCallback, CoIdentifierVerifyCb, nullptr);
  XtAddCallback(C(VISCB_NAME_FIELD), XmNactivateCallback, NameActivateCb, nullptr);
  XtAddCallback(C(VISCB_EXTERN_TOGGLE), XmNvalueChangedCallback, ExternChangedCb, nullptr);
  XtAddCallback(C(VISCB_ARROW), XmNactivateCallback, ArrowCb, nullptr);
  XtAddCallback(C(VISCB_EDIT_CODE), XmNactivateCallback, EditTextCb, reinterpret_cast<XtPointer>(0));
  XtAddCallback(C(VISCB_DOKU), XmNactivateCallback, EditTextCb, reinterpret_cast<XtPointer>(1));
  XtAddCallback(C(VISCB_OK), XmNactivateCallback, VisCb_OkCb, nullptr);
  XtAddCallback(C(VISCB_CANCEL), XmNactivateCallback, CancelCb, nullptr);
  XtAddCallback(C(VISCB_DELETE), XmNactivateCallback, DeleteCb, nullptr);
  XtAddCallback(C(VISCB_HELP), XmNactivateCallback, HelpPageCb,
                const_cast<char *>("Callback_Editor.html"));
  XtVaSetValues(main, XmNinitialFocus, C(VISCB_NAME_FIELD), nullptr);
  return main;
}

void CloseBoxCb(Widget, XtPointer, XtPointer) { CancelCb(nullptr, nullptr, nullptr); }

/* The editor lives on the attribute dialog: when that goes first (or its
   shell is destroyed by anyone but us), the editor's state goes with it. */
void ShellGoneCb(Widget w, XtPointer, XtPointer) {
  // DestroyAndReset clears the state before it destroys the shell, so this finds no match then and
  // cannot wipe an editor opened in the meantime.
  if (w == g.shell) ResetState();
}

}  // namespace

Widget VisCb_Create(Widget parent, int32_t type, int mode, Widget cbList, WidRec *w,
                    const char *name) {
  if (g.shell) return nullptr;
  if (!w) {
    XtWarning("VisCb_Create: No WIDGETS");
    return nullptr;
  }
  // These have to be set before the dialog is built: BuildWorkArea reads the mode for Delete and
  // FillTypeList reads the type.
  g.type = type;
  g.mode = mode;
  g.cbList = cbList;
  g.wid = w;
  if (mode == VISCB_EDIT) g.name = DBG_STRDUP(name ? name : "");
  if (parent && Alive(parent)) XUngrabPointer(XtDisplay(parent), CurrentTime);
  Widget form = nullptr;
  g.shell = CreateFormDialog(parent, "Callbacks", 400, 350, 50, 50, &form, BuildWorkArea, nullptr);
  g.form = form;
  XtAddCallback(g.shell, XmNdestroyCallback, ShellGoneCb, nullptr);
  InstallCloseHandler(g.shell, CloseBoxCb, nullptr);
  // If the callback is missing, g.edited stays null, and both answers to the box close the editor
  // again.
  if (mode == VISCB_EDIT && !VisCb_InsertData(g.name)) {
    AttentionBox(g.shell, CALLBACK_NOT_FOUND, NotFoundCb, NotFoundCb, nullptr);
    XtVaSetValues(C(VISCB_NAME_FIELD), XmNeditable, False, nullptr);
  }
  return g.shell;
}

int VisCb_InsertData(const char *name) {
  CbRec *cb = g.wid && name ? FindCallback(name, g.wid) : nullptr;
  if (!cb) {
    XtWarning("FATAL ERROR: VisCb_InsertData; Cant find Callback");
    return 0;
  }
  g.edited = cb;
  SetField(VISCB_TYPE_FIELD, cb->CbTyp);
  /* The stored name shows as it is, also one the filter would not take
     from the keyboard (read from a project file), so that the user sees
     which callback to rename. */
  XtRemoveCallback(C(VISCB_NAME_FIELD), XmNmodifyVerifyCallback, CoIdentifierVerifyCb, nullptr);
  SetField(VISCB_NAME_FIELD, cb->Name);
  XtAddCallback(C(VISCB_NAME_FIELD), XmNmodifyVerifyCallback, CoIdentifierVerifyCb, nullptr);
  SetField(VISCB_DATA_TYPE_FIELD, cb->Type);
  SetField(VISCB_DATA_FIELD, cb->Data);
  // The last argument False keeps ExternChangedCb from running while the controls are being
  // loaded; the button's sensitivity is therefore set by hand below.
  XmToggleButtonSetState(C(VISCB_EXTERN_TOGGLE), cb->ExternCb != 0, False);
  XmToggleButtonSetState(C(VISCB_PROTOTYPE_TOGGLE), cb->Generate != 0, False);
  XtSetSensitive(C(VISCB_EDIT_CODE), !cb->ExternCb);
  return 1;
}

// The checks come first and leave the dialog open on failure. Then one of three paths runs: an
// edited callback, a pending one already linked to the widget, or a new one created and linked
// here.
void VisCb_OkCb(Widget, XtPointer, XtPointer) {
  if (!g.shell) return;
  std::string name = FieldText(VISCB_NAME_FIELD);
  if (name.empty()) {
    AttentionBox(g.shell, CALLBACK_NO_NAME, nullptr, nullptr, nullptr);
    return;
  }
  if (FieldText(VISCB_TYPE_FIELD).empty()) {
    AttentionBox(g.shell, CALLBACK_NO_TYP, nullptr, nullptr, nullptr);
    return;
  }
  if (!IdentifierName(name)) return;
  bool external = Toggled(VISCB_EXTERN_TOGGLE);
  if (g.mode == VISCB_EDIT) {
    CbRec *cb = g.edited;
    if (!cb || !QStringNonEmpty(cb->Name)) {
      XtWarning("VisCb_OkCb: Callback has no name!");
      return;
    }
    if (name != cb->Name) {
      if (!external && !CheckName(name)) return;
      Rename(cb, name);
    }
    // Must precede StoreFields: afterwards the record's type would equal the field, and the header
    // in the code would keep the old one.
    UpdateDataType(cb);
    StoreFields(cb);
    g.pendingMark = false;
  } else if (g.pending) {
    CbRec *cb = g.pending;
    if (name != (cb->Name ? cb->Name : "") && !external) {
      if (!CheckName(name)) return;
      Rename(cb, name);
    }
    UpdateDataType(cb);
    StoreFields(cb);
    // From here the callback counts as accepted, even if VisCb_Close below refuses because a
    // source editor is still open on it.
    g.pendingMark = false;
  } else {
    if (external ? !CheckExternName(name) : !CheckName(name)) return;
    CbRec *cb = NewCallback(name.c_str());
    if (!cb) return;
    StoreFields(cb);
    if (!g.wid || !AddCallback(g.wid, cb)) {
      printf("ERROR: CB.ParrentWid failed!\n");
      FreeCallbacks(cb);
    } else {
      ListAdd(cb->Name);
    }
  }
  VisCb_Close();
}

void VisCb_Close(void) {
  if (!g.shell) return;
  if (g.mode == VISCB_EDIT && g.edited) {
    CbRec *cb = g.edited;
    if (cb->CodeEd) EditClose(cb->CodeEd);
    // Closing the code editor can lead back into this module and reset the state, so the record is
    // used again only if it is still the edited one.
    if (g.edited == cb && cb->DokuEd) EditClose(cb->DokuEd);
  }
  // A callback created in this dialog may not lose its window while a source editor is open on it:
  // the user gets a message and the dialog stays.
  if (g.pending && (g.pending->CodeEd || g.pending->DokuEd)) {
    Widget box = ShowMessageDialog(GetMainWindow() ? GetMainWindow() : g.shell, ERROR,
                                   GetMessageNl(VIS_CB_UNABLE_TO_QUIT), OK, nullptr, CANCEL,
                                   nullptr, 0, nullptr);
    if (box) XtAddEventHandler(XtParent(box), VisibilityChangeMask, False, RaiseWindowCb, nullptr);
    return;
  }
  DestroyAndReset();
}

Widget VisCb_GetShell(void) { return g.shell; }

int VisCb_RenameFromEditor(CbRec *cb, const char *name) {
  if (!cb || !name) return 0;
  // Copied before the replacement, because the old name is still needed to find the list item.
  std::string old = cb->Name ? cb->Name : "";
  DBG_REPLACE(&cb->Name, name);
  if (g.shell && Alive(g.cbList)) {
    XmString s = XmStringCreateLocalized(const_cast<char *>(old.c_str()));
    int pos = XmListItemPos(g.cbList, s);
    XmStringFree(s);
    // XmListItemPos returns 0 for an item that is not there. The item is replaced where it stands,
    // so the order of the list stays, unlike in Rename.
    if (pos > 0) {
      XmString n = XmStringCreateLocalized(const_cast<char *>(name));
      XmListReplaceItemsPos(g.cbList, &n, 1, pos);
      XmStringFree(n);
    }
  }
  if (g.shell && (cb == g.edited || cb == g.pending)) {
    // Only edit mode has an opening name to keep in step.
    if (g.mode == VISCB_EDIT) DBG_REPLACE(&g.name, name);
    SetField(VISCB_NAME_FIELD, name);
  }
  WorkbenchUpdateCallbacks();
  return 1;
}

Widget VisCb_GetControl(int which) {
  // The index comes from outside, so it is checked here; the C() accessor relies on valid
  // constants.
  if (!g.shell || which < 0 || which >= VISCB_CONTROL_COUNT) return nullptr;
  return g.controls[which];
}
