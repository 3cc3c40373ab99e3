/*
 * Puts up the modal boxes in which the user picks dialogs of the current project to edit or to
 * delete. Both pickers are filled with the project's dialog names when they are created. Editing
 * leads from the picker's OK callback straight to the options of the chosen dialog. Deleting takes
 * a second box: DeleteConfirm_Create copies the selected names into a list of its own, and
 * DeleteConfirmOkCb works from that list, then closes both boxes. The boxes pass on names rather
 * than records, so FindDialog looks each one up again before use. The second list is shared
 * through g_confirm_list, which holds one confirmation at a time.
 */
#include "shell/pickers.h"

#include "foundation/catalogue.h"
#include "foundation/msgbox.h"
#include "foundation/uihelpers.h"
#include "foundation/windows.h"
#include "model/delete.h"
#include "model/project.h"
#include "shell/dlgoptions.h"
#include "shell/helppages.h"
#include "shell/thumbnails.h"
#include "shell/workbench.h"

#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/SelectioB.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>
#include <string>
#include <vector>

namespace {

// The list in the open confirmation: set by DeleteConfirm_Create, null again once that list is
// destroyed.
Widget g_confirm_list = nullptr;

void ForgetConfirmListCb(Widget w, XtPointer, XtPointer) {
  // Xt may destroy a list after a newer confirmation has stored its own here; the comparison keeps
  // the newer one.
  if (w == g_confirm_list) g_confirm_list = nullptr;
}

/* The labels of OK, Cancel and Help from the catalogue. */
struct ButtonLabels {
  XmString ok = XmStringCreateLocalized(const_cast<char *>(GetMessage(OK)));
  XmString cancel = XmStringCreateLocalized(const_cast<char *>(GetMessage(CANCEL)));
  XmString help = XmStringCreateLocalized(const_cast<char *>(GetMessage(HELP)));
  // Runs when the creating function returns; by then the box holds its own copies of the labels.
  ~ButtonLabels() {
    XmStringFree(ok);
    XmStringFree(cancel);
    XmStringFree(help);
  }
};

// Keeps the order of the project's chain. Dialogs without a name are left out, and without a
// project the list stays empty.
void AddDialogNames(Widget list) {
  PrjRec *prj = GetCurrentProject();
  for (DlgRec *d = prj ? prj->Dialogs : nullptr; d; d = d->Next)
    if (d->Name) QListAddItem(list, d->Name);
}

void DestroyBoxCb(Widget w, XtPointer, XtPointer) { QCloseDialog(w); }

/* The scrolled list "list1" in the form "form1" of a message box. */
Widget ListInForm(Widget box, Position y, Dimension width, Dimension height,
                  unsigned char policy) {
  // Created unmanaged and managed only after the list is in place, so the form is laid out once
  // with its contents.
  Widget form = XtVaCreateWidget("form1", xmFormWidgetClass, box, XmNx, 10, XmNy, y, XmNwidth,
                                 width, XmNheight, height, nullptr);
  Arg args[12];
  Cardinal n = 0;
  XtSetArg(args[n], XmNx, 0), n++;
  XtSetArg(args[n], XmNy, 0), n++;
  XtSetArg(args[n], XmNwidth, width), n++;
  XtSetArg(args[n], XmNheight, height), n++;
  XtSetArg(args[n], XmNselectionPolicy, policy), n++;
  // The list keeps its width however long a name is; longer ones are scrolled.
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT), n++;
  Widget list = XmCreateScrolledList(form, const_cast<char *>("list1"), args, n);
  // XmCreateScrolledList returns the list, but the form's child is the scrolled window around it,
  // so the attachments belong on the parent.
  XtVaSetValues(XtParent(list), XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                XmATTACH_FORM, nullptr);
  XtManageChild(list);
  XtManageChild(form);
  return list;
}

}  // namespace

Widget GetDeleteConfirmList(void) { return g_confirm_list; }

void ClosePickerCb(Widget w, XtPointer, XtPointer) {
  QCloseDialog(w);
  // Clearing needs an X window, which an unrealized main window does not have.
  if (Widget main = GetMainWindow())
    if (XtIsRealized(main)) XClearWindow(XtDisplay(main), XtWindow(main));
}

Widget EditDialogPicker_Create(Widget parent) {
  if (!parent) return nullptr;
  ButtonLabels labels;
  Arg args[12];
  Cardinal n = 0;
  XtSetArg(args[n], XmNwidth, 282), n++;
  XtSetArg(args[n], XmNheight, 356), n++;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL), n++;
  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_NONE), n++;
  // Leaves closing to the callbacks, so that the picker stays up behind the error box when a name
  // is not found.
  XtSetArg(args[n], XmNautoUnmanage, False), n++;
  XtSetArg(args[n], XmNokLabelString, labels.ok), n++;
  XtSetArg(args[n], XmNcancelLabelString, labels.cancel), n++;
  XtSetArg(args[n], XmNhelpLabelString, labels.help), n++;
  XtSetArg(args[n], XmNtextAccelerators, BoxTextAccelerators()), n++;
  Widget picker = XmCreateSelectionDialog(parent, const_cast<char *>("selectionBox1"), args, n);
  SetPickerTexts(picker, AB_C_EDIT, EDIT_DIALOG_LIST);
  XtAddCallback(picker, XmNokCallback, EditDialogPickOkCb, nullptr);
  XtAddCallback(picker, XmNcancelCallback, EditDialogPickCancelCb, nullptr);
  XtAddCallback(picker, XmNhelpCallback, HelpPageCb,
                const_cast<char *>("Hautpdialog.html#1112"));
  QAddDeleteWindowCallback(picker, ClosePickerCb, picker);
  // Apply has no callback here, so it is taken out of the row.
  XtUnmanageChild(XmSelectionBoxGetChild(picker, XmDIALOG_APPLY_BUTTON));
  // Nothing can be typed, so the name comes from a click in the list, which Motif copies into this
  // field.
  XtVaSetValues(XmSelectionBoxGetChild(picker, XmDIALOG_TEXT), XmNeditable, False,
                XmNcursorPositionVisible, False, nullptr);
  AddDialogNames(XmSelectionBoxGetChild(picker, XmDIALOG_LIST));
  XtManageChild(picker);
  return picker;
}

// Three outcomes: no name closes the picker like a cancel, a known name opens that dialog's
// options, and an unknown name reports an error and keeps the picker.
void EditDialogPickOkCb(Widget w, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmSelectionBoxCallbackStruct *>(call);
  char *name = nullptr;
  if (cbs && cbs->value)
    XmStringGetLtoR(cbs->value, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &name);
  if (!name || !*name) {
    ClosePickerCb(w, nullptr, nullptr);
  } else if (DlgRec *dlg = FindDialog(name)) {
    ClosePickerCb(w, nullptr, nullptr);
    // Made current before its options open. Their parent is the main window, not the picker, which
    // has just been closed.
    SetCurrentDialog(dlg);
    DialogOptions_Create(GetMainWindow(), dlg, 0);
  } else {
    ShowMessageDialog(w, ERROR, GetMessageNl(EDIT_DIALOG_NOT_VALID), OK, DestroyBoxCb, 0,
                      nullptr, 0, nullptr);
  }
  // Allocated by XmStringGetLtoR; XtFree accepts the null left when there was no value.
  XtFree(name);
}

// Unlike ClosePickerCb, this does not clear the main window.
void EditDialogPickCancelCb(Widget w, XtPointer, XtPointer) { QCloseDialog(w); }

Widget DeleteDialogPicker_Create(Widget parent) {
  if (!parent) return nullptr;
  ButtonLabels labels;
  XmString title = XmStringCreateLocalized(const_cast<char *>(GetMessage(AB_C_DELETE)));
  Arg args[12];
  Cardinal n = 0;
  XtSetArg(args[n], XmNwidth, 276), n++;
  XtSetArg(args[n], XmNheight, 361), n++;
  XtSetArg(args[n], XmNdialogTitle, title), n++;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL), n++;
  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_NONE), n++;
  /* OK keeps the picker while its confirmation asks: Cancel there leads
     back to it. Its own Cancel closes it. */
  XtSetArg(args[n], XmNautoUnmanage, False), n++;
  XtSetArg(args[n], XmNokLabelString, labels.ok), n++;
  XtSetArg(args[n], XmNcancelLabelString, labels.cancel), n++;
  XtSetArg(args[n], XmNhelpLabelString, labels.help), n++;
  Widget picker = XmCreateMessageDialog(parent, const_cast<char *>("messageBox1"), args, n);
  XmStringFree(title);
  // Several dialogs can be marked at once. The list goes to the OK callback as client data, so the
  // selection is read when OK is pressed.
  Widget list = ListInForm(picker, 24, 256, 264, XmMULTIPLE_SELECT);
  XtAddCallback(picker, XmNokCallback, DeleteDialogPickOkCb, list);
  XtAddCallback(picker, XmNcancelCallback, ClosePickerCb, picker);
  XtAddCallback(picker, XmNhelpCallback, HelpPageCb,
                const_cast<char *>("Hautpdialog.html#1112"));
  QAddDeleteWindowCallback(picker, ClosePickerCb, picker);
  AddDialogNames(list);
  XtManageChild(picker);
  return picker;
}

void DeleteDialogPickOkCb(Widget w, XtPointer list, XtPointer) {
  // OK with nothing marked just closes the picker, without a confirmation.
  if (QListGetSelectedCount(static_cast<Widget>(list)) > 0)
    DeleteConfirm_Create(w, static_cast<Widget>(list));
  else
    QCloseDialog(w);
}

// The confirmation is a child of the picker. It shows the names marked in list at this moment;
// later changes there do not reach it.
Widget DeleteConfirm_Create(Widget picker, Widget list) {
  if (!picker || !list) return nullptr;
  ButtonLabels labels;
  XmString title = XmStringCreateLocalized(const_cast<char *>(GetMessage(DELETE_DIALOGS_TITLE)));
  // XmStringCreateLtoR turns newlines in the text into separate lines of the message.
  XmString message = XmStringCreateLtoR(const_cast<char *>(GetMessageNl(DELETE_MESSAGE)),
                                        const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  Arg args[12];
  Cardinal n = 0;
  XtSetArg(args[n], XmNwidth, 261), n++;
  XtSetArg(args[n], XmNheight, 289), n++;
  XtSetArg(args[n], XmNdialogTitle, title), n++;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL), n++;
  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_NONE), n++;
  // XmNautoUnmanage is not set here, so by Motif's default OK and Cancel also take this box off
  // the screen themselves.
  XtSetArg(args[n], XmNokLabelString, labels.ok), n++;
  XtSetArg(args[n], XmNcancelLabelString, labels.cancel), n++;
  Widget confirm = XmCreateQuestionDialog(picker, const_cast<char *>("messageBox1"), args, n);
  XmStringFree(title);
  g_confirm_list = ListInForm(confirm, 56, 241, 160, XmSINGLE_SELECT);
  XtAddCallback(g_confirm_list, XmNdestroyCallback, ForgetConfirmListCb, nullptr);
  XtAddCallback(confirm, XmNcancelCallback, DeleteConfirmCancelCb, nullptr);
  // The picker travels along as client data, so that OK can close it too.
  XtAddCallback(confirm, XmNokCallback, DeleteConfirmOkCb, picker);
  QAddDeleteWindowCallback(confirm, DestroyBoxCb, nullptr);
  // No help callback is attached, so the button is removed.
  XtUnmanageChild(XmMessageBoxGetChild(confirm, XmDIALOG_HELP_BUTTON));
  XmStringTable selected = nullptr;
  int count = 0;
  // XmNselectedItems gives the list's own array, not a copy, so it must not be freed here.
  XtVaGetValues(list, XmNselectedItems, &selected, XmNselectedItemCount, &count, nullptr);
  // Position 0 appends at the end, and the items are copied into the new list.
  if (count > 0) XmListAddItemsUnselected(g_confirm_list, selected, count, 0);
  XtVaSetValues(confirm, XmNmessageString, message, nullptr);
  XmStringFree(message);
  XtManageChild(confirm);
  return confirm;
}

void DeleteConfirmOkCb(Widget w, XtPointer picker, XtPointer) {
  /* The names first: the list goes with the confirmation. */
  std::vector<std::string> names;
  // A null result leaves names empty: nothing is deleted, and both boxes still close.
  if (char **texts = GetListItemTexts(g_confirm_list)) {
    for (char **t = texts; *t; ++t) names.push_back(*t);
    FreeListItemTexts(texts);
  }
  for (const std::string &name : names) {
    // A name that no longer matches is warned about and skipped; the remaining ones are still
    // deleted.
    DlgRec *dlg = FindDialog(name.c_str());
    if (!dlg) {
      XtWarning("Error while deleting dialog");
      continue;
    }
    // The thumbnail goes while the record is still in the project; dlg is not touched after
    // RemoveDialog.
    DestroyDialogThumbnail(dlg);
    RemoveDialog(GetCurrentProject(), dlg);
    // Inside the loop, so the workbench is updated after each removal: three names mean three
    // updates.
    WorkbenchUpdateDialogs();
    WorkbenchUpdateCallbacks();
  }
  // The child box is closed first, then the picker it belongs to.
  QCloseDialog(w);
  if (picker) QCloseDialog(static_cast<Widget>(picker));
}

// Closes the confirmation alone; the picker stays open for another choice.
void DeleteConfirmCancelCb(Widget w, XtPointer, XtPointer) { QCloseDialog(w); }
