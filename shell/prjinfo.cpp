/*
 * Builds a modal dialog that shows a project's name, designer, version, date and info text, and
 * copies the field texts back into the project record when OK is pressed. ProjectInfo_Create lays
 * out the widgets, fills them from the record and remembers the five text fields in g_fields, the
 * state its callbacks share. ProjectInfoOkCb reads the fields through that array, so it has to run
 * while they still exist; the form's destroy callback empties the array afterwards. Until OK,
 * edits live only in the widgets, which is why Cancel has nothing to undo.
 */
#include "shell/prjinfo.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/records.h"
#include "shell/helppages.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>

namespace {

/* The five text fields of the open dialog, between opening and OK. */
enum { INFO_NAME, INFO_DESIGNER, INFO_VERSION, INFO_DATE, INFO_DOCU, INFO_FIELDS };
// Holds the fields of one dialog at a time: creating another overwrites the handles. Null entries
// mean that no field is available to read.
Widget g_fields[INFO_FIELDS] = {};

// Runs from the form's destroy callback, so that Store finds null here rather than the handle of a
// destroyed widget.
void ForgetFieldsCb(Widget, XtPointer, XtPointer) {
  for (Widget &f : g_fields) f = nullptr;
}

// The label widget keeps its own copy of the compound string, so the local one is freed as soon as
// the widget exists.
Widget Label(Widget form, const char *name, long id) {
  XmString text = XmStringCreateLocalized(const_cast<char *>(GetMessage(id)));
  Widget w = XtVaCreateManagedWidget(name, xmLabelWidgetClass, form, XmNlabelString, text,
                                     XmNalignment, XmALIGNMENT_CENTER, nullptr);
  XmStringFree(text);
  return w;
}

// XmNmaxLength limits what the user enters, not what XmTextFieldSetString puts in, so a stored
// text longer than 256 characters still appears whole.
Widget Field(Widget form, const char *name) {
  return XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, form, XmNmaxLength, 256, nullptr);
}

// The buttons share one row and differ in text and x only. With width 96, the x values 12, 191 and
// 370 cover 12-108, 191-287 and 370-466, leaving gaps of 83 between them in the 479 wide form.
Widget Button(Widget form, long id, Position x) {
  XmString text = XmStringCreateLocalized(const_cast<char *>(GetMessage(id)));
  Widget w = XtVaCreateManagedWidget("pushButton1", xmPushButtonWidgetClass, form,
                                     XmNlabelString, text, XmNx, x, XmNy, 204, XmNwidth, 96,
                                     XmNheight, 33, nullptr);
  XmStringFree(text);
  return w;
}

// A null or empty text leaves the field as it was created.
void Put(Widget field, const char *text) {
  if (text && *text) XmTextFieldSetString(field, const_cast<char *>(text));
}

/* A fresh copy of the field's text in the project's slot; an emptied
   field stores an empty text. */
void Store(char **slot, Widget field) {
  // Without a field the slot keeps its old text; only an existing field that is empty clears it.
  if (!field) return;
  // Motif hands out an allocated copy that the caller must release with XtFree, once the slot has
  // been given its own.
  char *text = XmTextFieldGetString(field);
  DBG_REPLACE(slot, text ? text : "");
  XtFree(text);
}

}  // namespace

// The texts are stored before the dialog is closed, because destroying the form clears g_fields.
// Without a project nothing is stored, but the dialog still closes.
void ProjectInfoOkCb(Widget w, XtPointer client, XtPointer) {
  if (auto *prj = static_cast<PrjRec *>(client)) {
    Store(&prj->ProName, g_fields[INFO_NAME]);
    Store(&prj->Docu, g_fields[INFO_DOCU]);
    Store(&prj->Designer, g_fields[INFO_DESIGNER]);
    Store(&prj->ProVersion, g_fields[INFO_VERSION]);
    Store(&prj->ProDate, g_fields[INFO_DATE]);
  }
  QCloseDialog(w);
}

void ProjectInfoCancelCb(Widget w, XtPointer, XtPointer) { QCloseDialog(w); }

// Answers the managed form, or null without a parent or project. The project is borrowed: the OK
// button keeps the pointer, so the record must outlive the dialog.
Widget ProjectInfo_Create(Widget parent, PrjRec *prj) {
  if (!parent || !prj) return nullptr;
  // XmDESTROY makes the window manager's close destroy the shell and its children, which also
  // triggers ForgetFieldsCb; nothing is stored that way.
  Widget shell = XtVaCreatePopupShell("form1_Dialog", xmDialogShellWidgetClass, parent, XmNtitle,
                                      GetMessage(PRJ_INFO_DLG), XmNwidth, 479, XmNheight, 257,
                                      XmNdeleteResponse, XmDESTROY, nullptr);
  // Created unmanaged, since managing the child of a dialog shell pops it up. With XmNautoUnmanage
  // off, pressing a button does not take the form down by itself; that is left to the callbacks.
  Widget form1 = XtVaCreateWidget("form1", xmFormWidgetClass, shell, XmNwidth, 479, XmNheight,
                                  257, XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL,
                                  XmNautoUnmanage, False, nullptr);
  XtAddCallback(form1, XmNdestroyCallback, ForgetFieldsCb, nullptr);

  Widget current = Label(form1, "label1", CURRENT_PROJECT);
  Widget path = Label(form1, "label2", CURRENT_PROJECT);
  Widget frame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, form1, XmNheight, 135,
                                         nullptr);
  // Stays unmanaged until its children are created, attached and filled, so the layout is worked
  // out once instead of after each change.
  Widget form = XtVaCreateWidget("form", xmFormWidgetClass, frame, nullptr);
  Widget ok = Button(form1, OK, 12);
  Widget cancel = Button(form1, CANCEL, 191);
  Widget help = Button(form1, HELP, 370);

  Widget nameLabel = Label(form, "label1", PRJ_NAME);
  Widget name = Field(form, "textField1");
  Widget designerLabel = Label(form, "label2", PRJ_DESIGNER);
  Widget designer = Field(form, "textField2");
  Widget versionLabel = Label(form, "label4", GEN_VERSION);
  Widget version = Field(form, "textField3");
  Widget dateLabel = Label(form, "label3", GEN_DATE);
  Widget date = Field(form, "textField4");
  // The date is for display only, yet OK writes it back with the others, so a null date becomes an
  // empty text.
  XtVaSetValues(date, XmNeditable, False, XmNcursorPositionVisible, False, nullptr);
  Widget docuLabel = Label(form, "label5", PRJ_INFO);
  Widget docu = Field(form, "textField5");
  g_fields[INFO_NAME] = name;
  g_fields[INFO_DESIGNER] = designer;
  g_fields[INFO_VERSION] = version;
  g_fields[INFO_DATE] = date;
  g_fields[INFO_DOCU] = docu;

  XtAddCallback(ok, XmNactivateCallback, ProjectInfoOkCb, prj);
  XtAddCallback(cancel, XmNactivateCallback, ProjectInfoCancelCb, nullptr);
  XtAddCallback(help, XmNactivateCallback, HelpPageCb,
                const_cast<char *>("Hautpdialog.html#1962"));

  // Attachments name sibling widgets, so they are set only after all the widgets exist.
  XtVaSetValues(current, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, XmNtopAttachment,
                XmATTACH_FORM, XmNtopOffset, 15, nullptr);
  XtVaSetValues(path, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, current,
                XmNleftOffset, 10, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 15, nullptr);
  XtVaSetValues(frame, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, XmNrightAttachment,
                XmATTACH_FORM, XmNrightOffset, 10, XmNtopAttachment, XmATTACH_WIDGET,
                XmNtopWidget, current, XmNtopOffset, 15, nullptr);

  XtVaSetValues(nameLabel, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10,
                XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 2, nullptr);
  // This fixed width sets the left column: the name field runs from 10 to 209, and the designer
  // label and field start 10 further on, at 219.
  XtVaSetValues(name, XmNwidth, 199, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10,
                XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, nameLabel, nullptr);
  XtVaSetValues(designerLabel, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, name,
                XmNleftOffset, 10, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 2, nullptr);
  XtVaSetValues(designer, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, name,
                XmNleftOffset, 10, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                designerLabel, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10, nullptr);
  XtVaSetValues(versionLabel, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10,
                XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, name, XmNtopOffset, 11,
                nullptr);
  // The right edge follows the name field's, so the version field fills whatever its label leaves
  // of the left column, even when a translated label is longer.
  XtVaSetValues(version, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, versionLabel,
                XmNleftOffset, 5, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, name,
                XmNtopOffset, 5, XmNrightAttachment, XmATTACH_OPPOSITE_WIDGET,
                XmNrightWidget, name, nullptr);
  XtVaSetValues(dateLabel, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, name,
                XmNleftOffset, 10, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, designer,
                XmNtopOffset, 11, nullptr);
  XtVaSetValues(date, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, dateLabel,
                XmNleftOffset, 5, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, designer,
                XmNtopOffset, 5, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10,
                nullptr);
  XtVaSetValues(docuLabel, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10,
                XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, version, XmNtopOffset, 11,
                nullptr);
  // The left edge lines up with the version field rather than with this row's own label.
  XtVaSetValues(docu, XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, version,
                XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, version, XmNtopOffset, 5,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10, nullptr);

  if (prj->Path && *prj->Path) {
    XmString text = QStringCreate(prj->Path);
    XtVaSetValues(path, XmNlabelString, text, nullptr);
    XmStringFree(text);
  }
  Put(name, prj->ProName);
  Put(docu, prj->Docu);
  Put(designer, prj->Designer);
  Put(version, prj->ProVersion);
  Put(date, prj->ProDate);
  /* The filter guards typing and pasting only: a stored name that is no
     identifier is shown as it is, not refused into an empty field. */
  XtAddCallback(name, XmNmodifyVerifyCallback, ModifyVerifyCheckOnCNameCb, nullptr);

  // The inner form goes first, so that its contents are ready when managing form1 brings the
  // dialog up.
  XtManageChild(form);
  XtManageChild(form1);
  return form1;
}
