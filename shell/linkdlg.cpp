/*
 * Edits a project's links to other project files and to their dialogs through Motif boxes,
 * changing the model as soon as a button is pressed. The linked-projects dialog keeps its state in
 * g_ref: selecting a row copies its text into the field below, and the actions look the entry up
 * again from that text. A file picked in the project file box arrives in ReferenceProjectChosenCb,
 * where g_ref.open decides whether it joins the dialog or replaces the missing project. The link
 * box and the error box hold their own copy of the path, freed by the box's destroy callback.
 */
#include "shell/linkdlg.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/texthelp.h"
#include "foundation/uihelpers.h"
#include "model/project.h"
#include "shell/helppages.h"
#include "shell/linked.h"
#include "shell/mainwindow.h"
#include "shell/prjboxes.h"

#include <Xm/DialogS.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/SelectioB.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The caller owns the result and has to release it with XmStringFree; Motif widgets copy the
// string, so that may happen as soon as the widget is built.
XmString Label(long id) {
  return XmStringCreateLocalized(const_cast<char *>(GetMessage(id)));
}

/* The open linked-projects dialog: its project, the widgets its actions
   use, and the open mark (set while it is open). */
struct ReferenceDialog {
  // Borrowed from the caller; dropping the dialog state clears the pointer and leaves the project
  // alone.
  PrjRec *prj = nullptr;
  // Also identifies the dialog: ForgetReferenceDialogCb compares it before it clears the state.
  Widget form = nullptr;
  Widget projects = nullptr;
  Widget dialogs = nullptr;
  // Shows the selected file's path. Adding and removing read the path from here and not from the
  // list, so it must follow the selection.
  Widget projectField = nullptr;
  // Shows the selected dialog's name, which DialogRemoveCb uses when fewer than two rows are
  // selected.
  Widget dialogField = nullptr;
  Widget projectRemove = nullptr;
  Widget dialogAdd = nullptr;
  Widget dialogRemove = nullptr;
  // Cleared at the start of closing, so it can be false while form and the other widgets are still
  // set.
  bool open = false;
};
// There is one set of state for the whole process, so creating another dialog takes it over from
// the one before.
ReferenceDialog g_ref;

// Xt may finish destroying an old form after a new dialog has filled g_ref. The comparison keeps
// that late call from wiping the new dialog's state.
void ForgetReferenceDialogCb(Widget form, XtPointer, XtPointer) {
  if (g_ref.form == form) g_ref = ReferenceDialog();
}


void SetField(Widget field, const char *text) {
  if (field) XmTextFieldSetString(field, const_cast<char *>(text));
}

/* The entry of the project field's text, or NULL. */
LinkPrjRec *SelectedEntry() {
  // An empty field answers NULL without a search, so callers must expect NULL when no project is
  // selected.
  std::string path = TextFieldText(g_ref.projectField);
  return path.empty() ? nullptr : FindLinkedProject(g_ref.prj, path.c_str());
}

// Deletes the row by its text. The existence test comes first because Motif prints a warning when
// asked to delete an item the list does not hold.
void DeleteListItem(Widget list, const std::string &text) {
  XmString item = XmStringCreateLocalized(const_cast<char *>(text.c_str()));
  if (XmListItemExists(list, item)) XmListDeleteItem(list, item);
  XmStringFree(item);
}

// Runs on deselection too, since clicking the selected row of a single-selection list clears it.
// The count is then 0 and everything that depends on a project is emptied and disabled. The dialog
// field is cleared in both cases because its name belonged to the previous project.
void ProjectSelectedCb(Widget list, XtPointer, XtPointer) {
  char *text = QListGetSelectedCount(list) > 0 ? QListGetSelectedItem(list) : nullptr;
  SetField(g_ref.dialogField, "");
  if (!text) {
    XtSetSensitive(g_ref.projectRemove, False);
    XtSetSensitive(g_ref.dialogAdd, False);
    XtSetSensitive(g_ref.dialogRemove, False);
    SetField(g_ref.projectField, "");
    ClearList(g_ref.dialogs);
    return;
  }
  SetField(g_ref.projectField, text);
  XtSetSensitive(g_ref.projectRemove, True);
  XtSetSensitive(g_ref.dialogAdd, True);
  // The dialog list is about to be refilled with no row selected, so there is nothing to remove
  // until DialogSelectedCb enables the button again.
  XtSetSensitive(g_ref.dialogRemove, False);
  ClearList(g_ref.dialogs);
  ListLinkedDialogs(FindLinkedProject(g_ref.prj, text), g_ref.dialogs);
  XtFree(text);
}

// With no row selected, text is NULL: the field is emptied, the remove button is disabled, and
// XtFree accepts the NULL.
void DialogSelectedCb(Widget list, XtPointer, XtPointer) {
  char *text = QListGetSelectedCount(list) > 0 ? QListGetSelectedItem(list) : nullptr;
  SetField(g_ref.dialogField, text ? text : "");
  XtSetSensitive(g_ref.dialogRemove, text ? True : False);
  XtFree(text);
}

// Opens the file box and adds nothing itself. The chosen file is linked later by
// ReferenceProjectChosenCb, which finds g_ref.open set. The mode travels as an integer inside the
// client pointer, widened through intptr_t to pointer size.
void ProjectAddCb(Widget w, XtPointer, XtPointer) {
  LoadProjectCb(w, reinterpret_cast<XtPointer>(static_cast<intptr_t>(LOAD_BOX_LINK_MODE)),
                nullptr);
}

// Removes the entry from the project first and then brings the widgets into line. The path is a
// string of its own, so it still names the row to delete after the field has been emptied.
void ProjectRemoveCb(Widget, XtPointer, XtPointer) {
  std::string path = TextFieldText(g_ref.projectField);
  LinkPrjRec *link = path.empty() ? nullptr : FindLinkedProject(g_ref.prj, path.c_str());
  if (!link) return;
  RemoveLinkedProject(g_ref.prj, link);
  SetField(g_ref.projectField, "");
  DeleteListItem(g_ref.projects, path);
  ClearList(g_ref.dialogs);
  // Deleting a row from code does not run the selection callback, so the buttons have to be
  // disabled here by hand.
  XtSetSensitive(g_ref.projectRemove, False);
  XtSetSensitive(g_ref.dialogAdd, False);
  XtSetSensitive(g_ref.dialogRemove, False);
}

// The local path ends with this call; that is enough because LinkDialogsBox_Create stores a copy
// for its callbacks.
void DialogAddCb(Widget, XtPointer, XtPointer) {
  std::string path = TextFieldText(g_ref.projectField);
  if (!path.empty()) LinkDialogsBox_Create(g_ref.form, path.c_str());
}

// Works in two ways. With zero or one row selected it takes the name from the field and deletes
// that single row. With more, it unlinks each selected name and then lists the entry afresh: three
// selected rows give three UnlinkDialog calls and one refill.
void DialogRemoveCb(Widget, XtPointer, XtPointer) {
  LinkPrjRec *link = SelectedEntry();
  if (QListGetSelectedCount(g_ref.dialogs) < 2) {
    std::string name = TextFieldText(g_ref.dialogField);
    if (name.empty()) return;
    UnlinkDialog(link, name.c_str());
    DeleteListItem(g_ref.dialogs, name);
  } else {
    // The names come as an array ended by NULL. Both the strings and the array belong to this
    // function and are released with free, unlike the single text above, which goes back through
    // XtFree.
    if (char **names = QListGetSelectedItems(g_ref.dialogs)) {
      for (char **n = names; *n; ++n) {
        UnlinkDialog(link, *n);
        free(*n);
      }
      free(names);
    }
    ListLinkedDialogs(link, g_ref.dialogs);
  }
  SetField(g_ref.dialogField, "");
  XtSetSensitive(g_ref.dialogRemove, False);
}

// Serves the OK button and the window manager's close. The mark is cleared before the dialog goes,
// so from then on GetReferenceDialog answers NULL and a chosen file is no longer sent to these
// widgets.
void CloseReferenceDialogCb(Widget w, XtPointer, XtPointer) {
  g_ref.open = false;
  QCloseDialog(w);
}

// XmCreateScrolledList answers the list, but the form's child is the scrolled window around it.
// Position and size therefore go to XtParent(list), and later attachments must name that parent
// too. The constant size policy keeps long paths from widening the list.
Widget ListAt(Widget form, Position x, unsigned char policy, long qhelp, Widget line) {
  Arg args[4];
  Cardinal n = 0;
  XtSetArg(args[n], XmNselectionPolicy, policy), n++;
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT), n++;
  Widget list = XmCreateScrolledList(form, const_cast<char *>("list1"), args, n);
  XtVaSetValues(XtParent(list), XmNx, x, XmNy, 30, XmNwidth, 208, XmNheight, 207, nullptr);
  XtManageChild(list);
  AddCatalogueQuickHelp(list, qhelp, line);
  return list;
}

// The field is read-only, so the user changes it through the lists alone. The limit of 256 applies
// to typing; XmTextFieldSetString is not cut by it.
Widget FieldAt(Widget form, const char *name, Position x, Position y) {
  return XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, form, XmNx, x, XmNy, y, XmNwidth,
                                 208, XmNeditable, False, XmNcursorPositionVisible, False,
                                 XmNmaxLength, 256, nullptr);
}

Widget ButtonAt(Widget form, long id, Position x, Position y, Dimension height) {
  XmString text = Label(id);
  Widget b = XtVaCreateManagedWidget("pushButton1", xmPushButtonWidgetClass, form,
                                     XmNlabelString, text, XmNx, x, XmNy, y, XmNwidth, 99,
                                     XmNheight, height, nullptr);
  XmStringFree(text);
  return b;
}

Widget LabelAt(Widget form, const char *name, long id, Position x) {
  XmString text = Label(id);
  Widget l = XtVaCreateManagedWidget(name, xmLabelWidgetClass, form, XmNlabelString, text,
                                     XmNalignment, XmALIGNMENT_CENTER, XmNx, x, XmNy, 13,
                                     nullptr);
  XmStringFree(text);
  return l;
}

/* The link box's own copy of its project path. */
struct LinkBox {
  // A path and not an entry pointer: the callbacks look the entry up again when a button is
  // pressed, so no pointer has to stay valid while the box is open.
  std::string path;
};

// The OK and the apply callback share one LinkBox, so it is deleted with the widget and not by
// either of them.
void FreeLinkBoxCb(Widget, XtPointer box, XtPointer) { delete static_cast<LinkBox *>(box); }

// The list pointer is NULL when no linked-projects dialog exists; the link is then still made in
// the project and there is simply no list to refresh.
void RefillDialogList(LinkPrjRec *link) {
  if (g_ref.dialogs) ListLinkedDialogs(link, g_ref.dialogs);
}

// Here w is the selection box itself, whose text child carries the row chosen in the list. With
// nothing chosen the box closes without linking.
void LinkBoxOkCb(Widget w, XtPointer client, XtPointer) {
  auto *box = static_cast<LinkBox *>(client);
  std::string name = TextFieldText(XmSelectionBoxGetChild(w, XmDIALOG_TEXT));
  if (!name.empty()) {
    LinkPrjRec *link = FindLinkedProject(GetCurrentProject(), box->path.c_str());
    AddLinkedDialog(link, name.c_str());
    RefillDialogList(link);
  }
  QCloseDialog(w);
}

void LinkBoxAllCb(Widget w, XtPointer client, XtPointer) {
  auto *box = static_cast<LinkBox *>(client);
  LinkPrjRec *link = FindLinkedProject(GetCurrentProject(), box->path.c_str());
  LinkAllDialogs(link);
  RefillDialogList(link);
  QCloseDialog(w);
}

void LinkBoxCancelCb(Widget w, XtPointer, XtPointer) { QCloseDialog(w); }

// Does nothing while the main window has no quick-help line. A later message replaces an earlier
// one.
void ShowStatus(long id) {
  if (Widget line = GetMainQuickHelpLine()) SetQuickHelpText(line, GetMessage(id));
}

/* The box's shell goes with every button. */
void CloseReferenceErrorCb(Widget w, XtPointer, XtPointer) {
  // The Unlink button passes itself as w, while the box's own callbacks pass the box, so the loop
  // climbs until it meets the message box. Its parent is the dialog shell made by
  // XmCreateErrorDialog; destroying that takes the box along and runs FreePathCb.
  Widget box = w;
  while (box && !XmIsMessageBox(box)) box = XtParent(box);
  if (box) XtDestroyWidget(XtParent(box));
}

void SearchReferenceCb(Widget w, XtPointer, XtPointer) {
  LoadProjectCb(w, reinterpret_cast<XtPointer>(static_cast<intptr_t>(LOAD_BOX_LINK_MODE)),
                nullptr);
}

/* Client data: the box's copy of the path. */
void UnlinkReferenceCb(Widget, XtPointer client, XtPointer) {
  // The entry is looked up now, since it may have gone while the box was open. In that case no
  // message is shown, yet the main window still gets its normal cursor back.
  PrjRec *prj = GetCurrentProject();
  if (LinkPrjRec *link = FindLinkedProject(prj, static_cast<const char *>(client))) {
    RemoveLinkedProject(prj, link);
    ShowStatus(REF_PROJECT_UNLINKED);
  }
  if (Widget main = GetMainWindow()) SetNormalCursor(main);
}

// Must stay paired with the DBG_STRDUP in ReferenceError_Create.
void FreePathCb(Widget, XtPointer client, XtPointer) { DBG_FREE(client); }

}  // namespace

Widget ReferenceError_Create(Widget parent, const char *path) {
  if (!parent) return nullptr;
  // A NULL path leaves the message alone in the box, and the stored copy becomes an empty string.
  std::string text = std::string(GetMessageNl(RES_ERROR)) + (path ? path : "");
  // XmStringCreateLtoR turns newline characters into line breaks of the compound string, which the
  // message needs to span lines.
  XmString message = XmStringCreateLtoR(const_cast<char *>(text.c_str()),
                                        const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  XmString title = XmStringCreateLocalized(const_cast<char *>(GetMessage(ERROR)));
  XmString ok = Label(CANCEL), cancel = Label(REF_FIND), help = Label(HELP);
  Arg args[12];
  Cardinal n = 0;
  // The increment stays outside XtSetArg because that macro evaluates its first argument twice;
  // args[n++] would spread a name and its value over two entries.
  XtSetArg(args[n], XmNwidth, 571); n++;
  XtSetArg(args[n], XmNheight, 143); n++;
  XtSetArg(args[n], XmNdialogTitle, title); n++;
  XtSetArg(args[n], XmNnoResize, True); n++;
  // Stops Motif from taking the box down at a button press; CloseReferenceErrorCb does that.
  XtSetArg(args[n], XmNautoUnmanage, False); n++;
  XtSetArg(args[n], XmNmessageString, message); n++;
  XtSetArg(args[n], XmNokLabelString, ok); n++;
  XtSetArg(args[n], XmNcancelLabelString, cancel); n++;
  XtSetArg(args[n], XmNhelpLabelString, help); n++;
  Widget box = XmCreateErrorDialog(parent, const_cast<char *>("messageBox1"), args, n);
  XmStringFree(message);
  XmStringFree(title);
  XmStringFree(ok);
  XmStringFree(cancel);
  XmStringFree(help);

  // The box can outlive the caller's string, so it gets its own copy, shared by the unlink
  // callback and the destroy callback that frees it.
  char *copy = DBG_STRDUP(path ? path : "");
  XtAddCallback(box, XmNdestroyCallback, FreePathCb, copy);
  XmString unlink = Label(REF_UNLINK);
  Widget unlinkButton = XtVaCreateManagedWidget("pushButton", xmPushButtonWidgetClass, box,
                                                XmNlabelString, unlink, nullptr);
  XmStringFree(unlink);
  // Xt runs callbacks in the order they were added. The work is registered before the closing
  // callback, here and for the search button, so it runs while the box and its path are still in
  // place.
  XtAddCallback(unlinkButton, XmNactivateCallback, UnlinkReferenceCb, copy);
  XtAddCallback(unlinkButton, XmNactivateCallback, CloseReferenceErrorCb, nullptr);
  XtAddCallback(box, XmNokCallback, CloseReferenceErrorCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, SearchReferenceCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, CloseReferenceErrorCb, nullptr);
  XtAddCallback(box, XmNhelpCallback, HelpPageCb, const_cast<char *>("Templates.html#1395"));
  /* OK is the box's Cancel, its Cancel button searches the project. */
  CloseBoxPresses(box, XmDIALOG_OK_BUTTON);
  XtManageChild(box);
  return box;
}

Widget ReferenceDialog_Create(Widget parent, PrjRec *prj) {
  if (!parent || !prj) return nullptr;
  Widget shell = XtVaCreatePopupShell("form1_Dialog", xmDialogShellWidgetClass, parent,
                                      XmNtitle, "Reference", XmNwidth, 461, XmNheight, 415,
                                      nullptr);
  Widget form = XtVaCreateWidget("form1", xmFormWidgetClass, shell, XmNwidth, 461, XmNheight,
                                 415, XmNautoUnmanage, False, XmNdialogStyle,
                                 XmDIALOG_FULL_APPLICATION_MODAL, nullptr);
  // Starts from empty state, so no widget pointer or open mark of an earlier dialog remains. It
  // has to come before the fields below are filled.
  g_ref = ReferenceDialog();
  g_ref.prj = prj;
  g_ref.form = form;
  XtAddCallback(form, XmNdestroyCallback, ForgetReferenceDialogCb, nullptr);

  // The quick-help line is made first because ListAt needs it to register the help of each list.
  Widget line = XtVaCreateManagedWidget(
      "textField1", xmTextFieldWidgetClass, form, XmNx, 0, XmNy, 384, XmNleftAttachment,
      XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
      XmNeditable, False, XmNcursorPositionVisible, False, XmNmaxLength, 256, nullptr);
  Widget projectLabel = LabelAt(form, "label1", REF_PRJ, 10);
  Widget dialogLabel = LabelAt(form, "label2", REF_DIALOGS, 238);
  // The selection policy and the callback resource belong together: a single-selection list
  // reports through XmNsingleSelectionCallback, an extended one through
  // XmNextendedSelectionCallback. Changing one here means changing the other below.
  g_ref.projects = ListAt(form, 10, XmSINGLE_SELECT, REF_PRJ_LIST, line);
  g_ref.dialogs = ListAt(form, 238, XmEXTENDED_SELECT, REF_DIALOG_LIST, line);
  g_ref.projectField = FieldAt(form, "textField2", 10, 247);
  g_ref.dialogField = FieldAt(form, "textField3", 238, 247);
  Widget projectAdd = ButtonAt(form, REF_PRJ_ADD, 10, 288, 30);
  g_ref.projectRemove = ButtonAt(form, REF_PRJ_DEL, 119, 288, 30);
  g_ref.dialogAdd = ButtonAt(form, REF_DLG_ADD, 238, 288, 30);
  g_ref.dialogRemove = ButtonAt(form, REF_DLG_DEL, 347, 288, 30);
  // Nothing is selected at first. ProjectSelectedCb and DialogSelectedCb enable these buttons once
  // there is something to act on.
  XtSetSensitive(g_ref.projectRemove, False);
  XtSetSensitive(g_ref.dialogAdd, False);
  XtSetSensitive(g_ref.dialogRemove, False);
  Widget separator = XtVaCreateManagedWidget(
      "separator1", xmSeparatorWidgetClass, form, XmNleftAttachment, XmATTACH_FORM,
      XmNrightAttachment, XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 330,
      XmNmargin, 0, nullptr);
  Widget ok = ButtonAt(form, OK, 10, 342, 35);
  Widget help = ButtonAt(form, HELP, 352, 342, 35);

  AddCatalogueQuickHelp(form, EMPTY, line);
  AddCatalogueQuickHelp(projectAdd, REF_PRJ_ADD_QH, line);
  AddCatalogueQuickHelp(g_ref.projectRemove, REF_PRJ_DEL_QH, line);
  AddCatalogueQuickHelp(g_ref.dialogAdd, REF_DLG_ADD_QH, line);
  AddCatalogueQuickHelp(g_ref.dialogRemove, REF_DLG_DEL_QH, line);
  AddCatalogueQuickHelp(ok, REF_OK_QH, line);
  AddCatalogueQuickHelp(help, REF_HELP_QH, line);

  /* Each label above its list, each field below it and as wide, each
     button pair under its field's two edges; the lists side by side. */
  Widget projectsWindow = XtParent(g_ref.projects), dialogsWindow = XtParent(g_ref.dialogs);
  // The offset of 20 agrees with the starting positions: the left list runs from 10 to 10 + 208 =
  // 218, and the right one starts at 238.
  XtVaSetValues(dialogsWindow, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget,
                projectsWindow, XmNleftOffset, 20, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET,
                XmNtopWidget, projectsWindow, nullptr);
  struct Column {
    Widget label, window, field, add, remove;
  } columns[2] = {{projectLabel, projectsWindow, g_ref.projectField, projectAdd,
                   g_ref.projectRemove},
                  {dialogLabel, dialogsWindow, g_ref.dialogField, g_ref.dialogAdd,
                   g_ref.dialogRemove}};
  for (const Column &c : columns) {
    XtVaSetValues(c.label, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, c.window,
                  XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, c.window,
                  XmNrightAttachment, XmATTACH_OPPOSITE_WIDGET, XmNrightWidget, c.window,
                  nullptr);
    XtVaSetValues(c.field, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, c.window,
                  XmNtopOffset, 10, XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget,
                  c.window, XmNrightAttachment, XmATTACH_OPPOSITE_WIDGET, XmNrightWidget,
                  c.window, nullptr);
    XtVaSetValues(c.add, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, c.field,
                  XmNtopOffset, 10, XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget,
                  c.field, nullptr);
    // The remove button hangs on the field's right edge, the add button on its left. In the left
    // column that gives 119 + 99 = 218, the same edge as the field's 10 + 208, with a gap of 10
    // between the buttons.
    XtVaSetValues(c.remove, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, c.field,
                  XmNtopOffset, 10, XmNrightAttachment, XmATTACH_OPPOSITE_WIDGET,
                  XmNrightWidget, c.field, nullptr);
  }
  XtVaSetValues(ok, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, separator, XmNtopOffset,
                10, nullptr);
  XtVaSetValues(help, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, separator,
                XmNtopOffset, 10, nullptr);

  XtAddCallback(g_ref.projects, XmNsingleSelectionCallback, ProjectSelectedCb, nullptr);
  XtAddCallback(g_ref.dialogs, XmNextendedSelectionCallback, DialogSelectedCb, nullptr);
  XtAddCallback(projectAdd, XmNactivateCallback, ProjectAddCb, nullptr);
  XtAddCallback(g_ref.projectRemove, XmNactivateCallback, ProjectRemoveCb, nullptr);
  XtAddCallback(g_ref.dialogAdd, XmNactivateCallback, DialogAddCb, nullptr);
  XtAddCallback(g_ref.dialogRemove, XmNactivateCallback, DialogRemoveCb, nullptr);
  XtAddCallback(ok, XmNactivateCallback, CloseReferenceDialogCb, nullptr);
  XtAddCallback(help, XmNactivateCallback, HelpPageCb,
                const_cast<char *>("Templates.html#1014"));
  QAddDeleteWindowCallback(form, CloseReferenceDialogCb, nullptr);

  ListLinkedProjects(prj, g_ref.projects);
  // From here on a file chosen in the project file box is added to this dialog.
  g_ref.open = true;
  // Managing the child of a dialog shell pops the shell up, so it comes last, when the lists,
  // callbacks and layout are ready.
  XtManageChild(form);
  return form;
}

// Tests the mark and not just the pointer, because the form stays recorded between closing and its
// destruction.
Widget GetReferenceDialog(void) { return g_ref.open ? g_ref.form : nullptr; }

Widget LinkDialogsBox_Create(Widget parent, const char *path) {
  if (!parent || !path) return nullptr;
  XmString ok = Label(OK), cancel = Label(CANCEL), help = Label(HELP), all = Label(ALL_DIALOGS);
  Arg args[12];
  Cardinal n = 0;
  XtSetArg(args[n], XmNwidth, 370); n++;
  XtSetArg(args[n], XmNheight, 353); n++;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL); n++;
  XtSetArg(args[n], XmNnoResize, True); n++;
  XtSetArg(args[n], XmNautoUnmanage, False); n++;
  XtSetArg(args[n], XmNokLabelString, ok); n++;
  XtSetArg(args[n], XmNcancelLabelString, cancel); n++;
  XtSetArg(args[n], XmNhelpLabelString, help); n++;
  XtSetArg(args[n], XmNapplyLabelString, all); n++;
  // The increment stands apart for the same reason as above: XtSetArg must see an unchanged n. Ten
  // of the twelve entries are used.
  XtSetArg(args[n], XmNtextAccelerators, BoxTextAccelerators());
  n++;
  Widget box = XmCreateSelectionDialog(parent, const_cast<char *>("selectionBox1"), args, n);
  SetPickerTexts(box, LINK_DIALOGS_TITLE, LINK_DIALOGS_LIST);
  XmStringFree(ok);
  XmStringFree(cancel);
  XmStringFree(help);
  XmStringFree(all);
  // A name can thus come only from the list, which Motif copies into the text when a row is
  // selected.
  XtVaSetValues(XmSelectionBoxGetChild(box, XmDIALOG_TEXT), XmNeditable, False,
                XmNcursorPositionVisible, False, nullptr);
  // The apply button serves as "All dialogs" and runs LinkBoxAllCb, so it has to be visible.
  XtManageChild(XmSelectionBoxGetChild(box, XmDIALOG_APPLY_BUTTON));
  ListUnlinkedDialogs(GetCurrentProject(), path, XmSelectionBoxGetChild(box, XmDIALOG_LIST));

  auto *data = new LinkBox{path};
  XtAddCallback(box, XmNdestroyCallback, FreeLinkBoxCb, data);
  XtAddCallback(box, XmNokCallback, LinkBoxOkCb, data);
  XtAddCallback(box, XmNapplyCallback, LinkBoxAllCb, data);
  XtAddCallback(box, XmNcancelCallback, LinkBoxCancelCb, nullptr);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  XtManageChild(box);
  return box;
}

// Joins directory and selection to a path and links it in one of two ways, depending on
// g_ref.open. The file box is destroyed at the end even if nothing was linked.
void ReferenceProjectChosenCb(Widget w, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmFileSelectionBoxCallbackStruct *>(call);
  std::string dir, selection;
  XmString dirString = nullptr;
  XtVaGetValues(w, XmNdirectory, &dirString, nullptr);
  if (dirString) {
    dir = XmStringPlainText(dirString);
    // Motif hands out a copy of the directory string, which the caller must free.
    XmStringFree(dirString);
  }
  selection = TextFieldText(XmFileSelectionBoxGetChild(w, XmDIALOG_TEXT));
  if (dir.empty() || selection.empty()) return;

  // If both are equal, only a directory was picked and nothing is linked. Otherwise a selection
  // that contains the directory is taken as a full path: with "/p/", both "/p/a" and "a" give
  // "/p/a".
  if (dir != selection) {
    std::string path =
        selection.find(dir) != std::string::npos ? selection : dir + selection;
    PrjRec *prj = GetCurrentProject();
    if (g_ref.open) {
      // Any result other than 0 leaves the list and the selection as they were and opens no link
      // box.
      if (AddLinkedProject(prj, path.c_str()) == 0) {
        QListAddItem(g_ref.projects, const_cast<char *>(path.c_str()));
        // Position 0 means the last row in Motif. True makes the list run ProjectSelectedCb, which
        // fills the project field and enables the add button. This must happen before that button
        // is triggered below, because DialogAddCb reads its path from the field.
        XmListSelectPos(g_ref.projects, 0, True);
        // ArmAndActivate needs an event to work with. Without one the button's callbacks are
        // called directly, which is enough because DialogAddCb uses none of its arguments.
        if (cbs && cbs->event)
          XtCallActionProc(g_ref.dialogAdd, const_cast<char *>("ArmAndActivate"), cbs->event,
                           nullptr, 0);
        else
          XtCallCallbacks(g_ref.dialogAdd, XmNactivateCallback, nullptr);
      }
    } else {
      // No dialog is open, so the file stands in for the project that could not be found. The old
      // entry goes only if a missing path is recorded and still linked; the new file is added
      // either way, and its message replaces the one about unlinking.
      const char *missing = GetMissingLinkedProject();
      if (LinkPrjRec *old = missing ? FindLinkedProject(prj, missing) : nullptr) {
        RemoveLinkedProject(prj, old);
        ShowStatus(REF_PROJECT_UNLINKED);
      }
      AddLinkedProject(prj, path.c_str());
      ShowStatus(REF_PROJECT_NEWLINKED);
    }
  }
  DestroyFileBoxShell();
}
