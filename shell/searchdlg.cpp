/*
 * Runs the search and replace dialog and the boxes that ask how to go on after a hit. The
 * EditorRec ties it together: creation stores the widgets in it, the callbacks receive it as
 * client data, and closing clears the widget pointers again. Start hands over either to the
 * project-wide search or to the search in one editor, and the buttons of the continue boxes call
 * back into the search functions. The settings outlive the dialog in one shared LastSearch record,
 * written on closing and read on the next opening.
 */
#include "shell/searchdlg.h"

#include "designer/editor.h"
#include "designer/search.h"
#include "editors/editkit.h"
#include "foundation/catalogue.h"
#include "foundation/msgbox.h"
#include "shell/helppages.h"
#include "shell/services.h"
#include "shell/workbench.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/LabelG.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>
#include <Xm/XQuon.h>

#include <string>

namespace {

/* What the last closed search dialog held. */
struct LastSearch {
  // The initial values are what the first dialog shows. The replace-all and hide toggles have no
  // field here because each new dialog sets them to the same state.
  std::string search;
  std::string replace;
  bool caseExact = false;
  bool searchOnly = true;
  bool newSearch = true;
  bool dialogs = true;
  bool doku = false;
};

// Returns a reference to the one record, so that callers can change it in place; it is created at
// the first call and lasts until the program ends.
LastSearch &Last() {
  static LastSearch last;
  return last;
}

// Xt destroys a widget in two steps, and between them the record still exists with this flag set.
// The test reads the widget record itself, so a pointer must be cleared before the widget is
// really freed.
bool Alive(Widget w) { return w && !w->core.being_destroyed; }

// A missing or dying toggle counts as off, so callers need no test of their own.
bool State(Widget toggle) { return Alive(toggle) && XmToggleButtonGetState(toggle); }

/* The record is the workbench's carrier of a project-wide search. */
WorkbenchRec *CarrierOf(EditorRec *ed) {
  // The flag on the record is not enough: the workbench must also name this very record as its
  // carrier. An ordinary editor therefore gives null and is treated as a search in one file.
  WorkbenchRec *wb = WorkbenchGet();
  return ed && ed->projectSearch && wb && wb->searchCarrier == ed ? wb : nullptr;
}

Widget Toggle(Widget form, WidgetClass cls, const char *name, long id, int x, int y) {
  XmString label = XmStringCreateLocalized(const_cast<char *>(GetMessage(id)));
  Widget t = XtVaCreateManagedWidget(name, cls, form, XmNlabelString, label, XmNx, x, XmNy, y,
                                     XmNalignment, XmALIGNMENT_BEGINNING, nullptr);
  XmStringFree(label);
  return t;
}

Widget Push(Widget form, long id, int x) {
  XmString label = EdLines(GetMessage(id));
  Widget b = XtVaCreateManagedWidget("Push", xmPushButtonWidgetClass, form, XmNlabelString, label,
                                     XmNx, x, XmNy, 228, XmNwidth, 130, XmNheight, 32, nullptr);
  XmStringFree(label);
  return b;
}

void CancelCb(Widget, XtPointer client, XtPointer) {
  SearchDialogClose(static_cast<EditorRec *>(client));
}

// Return in the search field only moves the focus and starts nothing. With search only set, it
// goes to the start button, otherwise to the replace field; from there ReplaceReturnCb leads on to
// the start button.
void SearchReturnCb(Widget w, XtPointer client, XtPointer) {
  EditorRec *ed = static_cast<EditorRec *>(client);
  XtPointer start = nullptr;
  XtVaGetValues(w, XmNuserData, &start, nullptr);
  Widget target = State(ed->toggles[SR_SEARCH_ONLY]) ? static_cast<Widget>(start)
                                                     : ed->replaceField;
  if (Alive(target)) XmProcessTraversal(target, XmTRAVERSE_CURRENT);
}

void ReplaceReturnCb(Widget, XtPointer start, XtPointer) {
  if (Alive(static_cast<Widget>(start)))
    XmProcessTraversal(static_cast<Widget>(start), XmTRAVERSE_CURRENT);
}

// Entering a replacement switches search only off. Motif also calls this when the program sets the
// text, which matters for the order of steps in SearchDialog_Create.
void ReplaceChangedCb(Widget, XtPointer client, XtPointer) {
  EditorRec *ed = static_cast<EditorRec *>(client);
  if (Alive(ed->toggles[SR_SEARCH_ONLY]))
    XmToggleButtonSetState(ed->toggles[SR_SEARCH_ONLY], False, False);
}

/* ---- the continue boxes ---------------------------------------------------- */

void EndCb(Widget, XtPointer client, XtPointer) { SrSearchEnd(static_cast<EditorRec *>(client)); }
void FindNextCb(Widget, XtPointer client, XtPointer) {
  SrFindNext(static_cast<EditorRec *>(client));
}
void NextFileCb(Widget, XtPointer client, XtPointer) {
  EditorRec *ed = static_cast<EditorRec *>(client);
  // Without a project-wide search there is no next file, so the button has no effect.
  if (ed->projectSearch) SrEditorDone(ed);
}
void ReplaceCb(Widget, XtPointer client, XtPointer) { SrReplace(static_cast<EditorRec *>(client)); }
void SkipCb(Widget, XtPointer client, XtPointer) { SrSkip(static_cast<EditorRec *>(client)); }
void ReplaceAllCb(Widget, XtPointer client, XtPointer) {
  SrReplaceAll(static_cast<EditorRec *>(client));
}

// The message box owns its three buttons, so they are relabelled through their child widgets.
void SetButtonLabel(Widget box, unsigned char which, long id) {
  XmString label = XmStringCreateLocalized(const_cast<char *>(GetMessage(id)));
  XtVaSetValues(XmMessageBoxGetChild(box, which), XmNlabelString, label, nullptr);
  XmStringFree(label);
}

// Builds both kinds of box from one question box, whose OK, Cancel and Help buttons serve merely
// as three slots. When searching they mean go on, next file and end; when replacing they mean
// replace, skip and replace all. The Cancel slot thus does not cancel in either.
Widget ContinueBox(Widget parent, EditorRec *ed, const char *title, long message, bool replace) {
  Widget shell = XtVaCreatePopupShell("Static_Dialog", xmDialogShellWidgetClass, parent, XmNtitle,
                                      title, XmNwidth, 369, XmNheight, 131, XmNdeleteResponse,
                                      XmDO_NOTHING, nullptr);
  Widget form = XtVaCreateWidget("Static", xmFormWidgetClass, shell, XmNwidth, 369, XmNheight, 131,
                                 XmNautoUnmanage, False, nullptr);
  if (replace) XtVaSetValues(form, XmNresizePolicy, XmRESIZE_NONE, nullptr);
  XmString text = EdLines(GetMessage(message));
  Widget box = XtVaCreateManagedWidget(
      "messageBox1", xmMessageBoxWidgetClass, form, XmNdialogType, XmDIALOG_QUESTION,
      XmNmessageString, text, XmNx, 0, XmNy, 0, XmNwidth, 369, XmNheight, 131,
      XmNresizePolicy, XmRESIZE_NONE, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
      XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
      nullptr);
  XmStringFree(text);
  if (replace) {
    SetButtonLabel(box, XmDIALOG_OK_BUTTON, WB_SEARCH_DO_REPLACE);
    SetButtonLabel(box, XmDIALOG_CANCEL_BUTTON, WB_SEARCH_CONTINUE);
    SetButtonLabel(box, XmDIALOG_HELP_BUTTON, WB_REPLACE_ALL);
    XtAddCallback(box, XmNokCallback, ReplaceCb, ed);
    XtAddCallback(box, XmNcancelCallback, SkipCb, ed);
    XtAddCallback(box, XmNhelpCallback, ReplaceAllCb, ed);
  } else {
    SetButtonLabel(box, XmDIALOG_OK_BUTTON, WB_SEARCH_CONTINUE);
    SetButtonLabel(box, XmDIALOG_CANCEL_BUTTON, WB_SEARCH_NEXT_FILE);
    SetButtonLabel(box, XmDIALOG_HELP_BUTTON, CANCEL);
    XtAddCallback(box, XmNokCallback, FindNextCb, ed);
    XtAddCallback(box, XmNcancelCallback, NextFileCb, ed);
    XtAddCallback(box, XmNhelpCallback, EndCb, ed);
  }
  // The shell does nothing by itself when the window is closed, as its delete response says, so
  // this handler ends the search. In the replace box it is the only way to end it, since none of
  // the three buttons does so.
  InstallCloseHandler(shell, EndCb, ed);
  // Kept so that SearchDialogClose can tell that a search is still waiting, and so that reopening
  // the dialog can raise the box as well.
  ed->continueBox = shell;
  XtManageChild(form);
  return form;
}

}  // namespace

// Assigning a fresh record brings back the initial values, including empty search and replace
// texts.
void ResetLastSearchSettings(void) { Last() = LastSearch(); }

Widget SearchDialog_Create(Widget parent, EditorRec *ed) {
  if (!ed) return nullptr;
  // A dialog that is still open is brought to the front again with its contents as they are, and
  // the last settings are not applied to it.
  if (Alive(ed->searchDialog)) {
    XtPopup(ed->searchDialog, XtGrabNone);
    if (XtIsRealized(ed->searchDialog))
      XRaiseWindow(XtDisplay(ed->searchDialog), XtWindow(ed->searchDialog));
    // Raised after the dialog, so that the question waiting for an answer ends up on top.
    if (Alive(ed->continueBox) && XtIsRealized(ed->continueBox))
      XRaiseWindow(XtDisplay(ed->continueBox), XtWindow(ed->continueBox));
    Widget form = nullptr;
    // The form was the first widget created in the shell, so it is the first child; the caller
    // gets the same answer as from a new dialog.
    CompositeWidget shell = reinterpret_cast<CompositeWidget>(ed->searchDialog);
    if (shell->composite.num_children > 0) form = shell->composite.children[0];
    return form;
  }
  Widget shell = XtVaCreatePopupShell("Static_Dialog", xmDialogShellWidgetClass, parent, XmNtitle,
                                      GetMessage(PELK_SEARCHREPLACE), XmNwidth, 555, XmNheight, 269,
                                      XmNdeleteResponse, XmDO_NOTHING, nullptr);
  // Left unmanaged until the end, so that the dialog appears with its fields and toggles already
  // filled. With autoUnmanage off, a button press does not take the form down.
  Widget form = XtVaCreateWidget("Static", xmFormWidgetClass, shell, XmNwidth, 555, XmNheight, 269,
                                 XmNautoUnmanage, False, XmNresizePolicy, XmRESIZE_NONE, nullptr);
  XmString label = EdLines(GetMessage(WB_SEARCH_FOR));
  XtVaCreateManagedWidget("Label", xmLabelGadgetClass, form, XmNlabelString, label, XmNx, 20,
                          XmNy, 20, XmNalignment, XmALIGNMENT_CENTER, XmNrecomputeSize, True,
                          nullptr);
  XmStringFree(label);
  Widget search = XtVaCreateManagedWidget("Entry", xmTextFieldWidgetClass, form, XmNx, 200, XmNy,
                                          10, XmNwidth, 340, nullptr);
  label = EdLines(GetMessage(WB_REPLACE_WITH));
  XtVaCreateManagedWidget("Label", xmLabelGadgetClass, form, XmNlabelString, label, XmNx, 21,
                          XmNy, 66, XmNalignment, XmALIGNMENT_CENTER, XmNrecomputeSize, True,
                          nullptr);
  XmStringFree(label);
  Widget replace = XtVaCreateManagedWidget("Entry", xmTextFieldWidgetClass, form, XmNx, 200, XmNy,
                                           60, XmNwidth, 340, nullptr);
  Widget frame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, form, XmNx, 10, XmNy, 120,
                                         XmNwidth, 529, XmNheight, 90, nullptr);
  Widget inner = XtVaCreateManagedWidget("Static", xmFormWidgetClass, frame, nullptr);
  // The slots of the toggle array must be filled before the texts are restored below, because
  // ReplaceChangedCb looks up the search only toggle there.
  ed->toggles[SR_NEW_SEARCH] = Toggle(inner, xmToggleButtonGadgetClass, "Toggle", WB_START_AGAIN, 10, 0);
  ed->toggles[SR_SEARCH_ONLY] = Toggle(inner, xmToggleButtonGadgetClass, "Toggle", WB_SEARCH_ONLY, 10, 30);
  ed->toggles[SR_REPLACE_ALL] = Toggle(inner, xmToggleButtonGadgetClass, "Toggle", WB_REPLACE_ALL, 10, 60);
  ed->toggles[SR_HIDE] = Toggle(inner, xmToggleButtonGadgetClass, "Toggle", WB_HIDE, 200, 30);
  ed->toggles[SR_CASE] = Toggle(inner, xmToggleButtonGadgetClass, "Toggle", WB_CASE, 200, 60);
  ed->toggles[SR_DIALOGS] =
      Toggle(inner, xmToggleButtonWidgetClass, "toggleButton", WB_SEARCH_WITH_INITFINIT, 340, 0);
  ed->toggles[SR_DOKU] =
      Toggle(inner, xmToggleButtonWidgetClass, "toggleButton", WB_SEARCH_WITH_DOKU, 340, 30);
  Widget start = Push(form, WB_START_SEARCH, 10);
  Widget cancel = Push(form, CANCEL, 210);
  Widget help = Push(form, HELP, 410);

  // SearchReturnCb already gets the record as client data, so the start button travels in the
  // field's user data.
  XtVaSetValues(search, XmNuserData, start, nullptr);
  XtAddCallback(search, XmNactivateCallback, SearchReturnCb, ed);
  XtAddCallback(replace, XmNactivateCallback, ReplaceReturnCb, start);
  XtAddCallback(replace, XmNvalueChangedCallback, ReplaceChangedCb, ed);
  XtAddCallback(start, XmNactivateCallback, SearchStartCb, ed);
  XtAddCallback(cancel, XmNactivateCallback, CancelCb, ed);
  XtAddCallback(help, XmNactivateCallback, HelpPageCb, const_cast<char *>("Workbench.html#1234"));
  XtAddEventHandler(search, ExposureMask, False, SetFocusHandler, search);
  // Closing the window runs the same path as the Cancel button, so the settings are kept that way
  // too.
  InstallCloseHandler(shell, CancelCb, ed);

  ed->searchDialog = shell;
  ed->continueBox = nullptr;
  ed->searchField = search;
  ed->replaceField = replace;
  ed->position = 0;
  const LastSearch &last = Last();
  // The texts go in before the toggles. Setting a replacement calls ReplaceChangedCb, which
  // switches search only off; with a kept text "abc" and searchOnly true, the toggle goes off here
  // and the lines below put it back on. In the other order the kept setting would be lost.
  if (!last.search.empty()) XmTextFieldSetString(search, const_cast<char *>(last.search.c_str()));
  if (!last.replace.empty())
    XmTextFieldSetString(replace, const_cast<char *>(last.replace.c_str()));
  XmToggleButtonSetState(ed->toggles[SR_CASE], last.caseExact, False);
  XmToggleButtonSetState(ed->toggles[SR_SEARCH_ONLY], last.searchOnly, False);
  XmToggleButtonSetState(ed->toggles[SR_NEW_SEARCH], last.newSearch, False);
  XmToggleButtonSetState(ed->toggles[SR_DIALOGS], last.dialogs, False);
  XmToggleButtonSetState(ed->toggles[SR_DOKU], last.doku, False);
  // These two are not remembered: each new dialog starts with replace all off and hide on.
  XmToggleButtonSetState(ed->toggles[SR_REPLACE_ALL], False, False);
  XmToggleButtonSetState(ed->toggles[SR_HIDE], True, False);
  XtManageChild(form);
  return form;
}

// The order matters throughout: end the search, read the settings, clear the pointers, destroy the
// shell, and discard a carrier record last. A second call finds no dialog and returns at once.
void SearchDialogClose(EditorRec *ed) {
  if (!ed || !ed->searchDialog) return;
  // Looked up once at the start and kept, as it also decides at the end whether the record itself
  // has to go.
  WorkbenchRec *wb = CarrierOf(ed);
  if (wb) SrProjectSearchEnd(wb);
  else if (ed->continueBox) SrSearchEnd(ed);
  LastSearch &last = Last();
  // Must be read while the pointers are still set, since State answers false for a null toggle and
  // the settings would all be kept as off.
  last.caseExact = State(ed->toggles[SR_CASE]);
  last.searchOnly = State(ed->toggles[SR_SEARCH_ONLY]);
  last.newSearch = State(ed->toggles[SR_NEW_SEARCH]);
  last.dialogs = State(ed->toggles[SR_DIALOGS]);
  last.doku = State(ed->toggles[SR_DOKU]);
  last.search = EdFieldText(ed->searchField);
  last.replace = EdFieldText(ed->replaceField);
  // The shell is held locally so that the record is already free of widget pointers when the
  // destruction begins.
  Widget shell = ed->searchDialog;
  ed->searchDialog = nullptr;
  ed->searchField = nullptr;
  ed->replaceField = nullptr;
  for (Widget &t : ed->toggles) t = nullptr;
  if (Alive(shell)) XtDestroyWidget(shell);
  // A carrier record exists for the search dialog and goes with it. The workbench lets go of it
  // first, so that it does not point to a discarded record; ed must not be used after this. An
  // ordinary editor keeps its record.
  if (wb) {
    wb->searchCarrier = nullptr;
    EditDiscard(ed);
  }
}

void SearchStartCb(Widget, XtPointer client, XtPointer) {
  EditorRec *ed = static_cast<EditorRec *>(client);
  // An empty search text starts nothing and leaves the dialog open.
  if (!ed || EdFieldText(ed->searchField).empty()) return;
  if (WorkbenchRec *wb = CarrierOf(ed)) {
    // A search still running in an editor is ended and the phase set back to 0 before the
    // project-wide search is called, so pressing Start again does not build on the state of the
    // previous run.
    if (wb->searchEditor) SrSearchEnd(wb->searchEditor);
    wb->searchPhase = 0;
    SrProjectSearch(wb);
    return;
  }
  SrSearchInEditor(ed);
}

// Asked after a hit when only searching; its answers are go on, next file and end.
Widget SearchContinue_Create(Widget parent, EditorRec *ed) {
  return ContinueBox(parent, ed, GetMessage(PELK_SEARCH), WB_ASK_SEARCH_CONTINUE, false);
}

// Asked before a single replacement; its answers are replace, skip and replace all.
Widget ReplaceContinue_Create(Widget parent, EditorRec *ed) {
  return ContinueBox(parent, ed, GetMessage(WB_SEARCH_DO_REPLACE), WB_ASK_REPLACE_CONTINUE, true);
}
