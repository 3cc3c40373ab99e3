// The quick-help dialog: the one-line hint a designed widget shows in the
// generated program while the pointer is over it.
#include "designer/qhelp.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/PushB.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/gendialog.h"
#include "model/records.h"
#include <Xm/XQuon.h>
#include "shell/helppages.h"

namespace {

/* The dialog's field and OK button while it exists. */
Widget g_field = nullptr;
Widget g_ok = nullptr;

// Runs when the form is destroyed, so that a callback arriving later finds null instead of a dead
// field or button.
void ForgetCb(Widget, XtPointer, XtPointer) { g_field = g_ok = nullptr; }

/* A child kept at (x, y), and at its width and height where they are given. */
Widget Place(Widget w, int x, int y, int width, int height) {
  // XmATTACH_SELF holds an edge where x and y put it; without an attachment the form would place
  // the child by its own defaults.
  XtVaSetValues(w, XmNleftAttachment, XmATTACH_SELF, XmNtopAttachment, XmATTACH_SELF, XmNx, x,
                XmNy, y, nullptr);
  // A width of 0 leaves the right edge free and the widget at its natural width. OK at x 15 with
  // width 120 ends at 135.
  if (width > 0)
    XtVaSetValues(w, XmNrightAttachment, XmATTACH_SELF, XmNwidth, width, nullptr);
  if (height > 0)
    XtVaSetValues(w, XmNbottomAttachment, XmATTACH_SELF, XmNheight, height, nullptr);
  return w;
}

// The three buttons share one row, y 115 to 151, between the separators at 95 and 170.
Widget Button(Widget form, long label, int x) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(GetMessage(label)));
  Widget b = XtVaCreateManagedWidget("pushButton", xmPushButtonWidgetClass, form, XmNlabelString,
                                     s, nullptr);
  XmStringFree(s);
  return Place(b, x, 115, 120, 36);
}

void Separator(Widget form, int y) {
  Place(XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNmargin, 0,
                                XmNshadowType, XmSHADOW_ETCHED_IN, nullptr),
        0, y, 630, 0);
}

// Focus is set when the form is mapped, since keyboard traversal cannot go to a widget that is not
// yet on the screen.
void MapCb(Widget, XtPointer, XtPointer) {
  if (g_field) XmProcessTraversal(g_field, XmTRAVERSE_CURRENT);
}

// Return in the field moves the focus to OK instead of storing the text, so a second key press is
// needed to accept it.
void FieldActivateCb(Widget, XtPointer, XtPointer) {
  if (g_ok) XmProcessTraversal(g_ok, XmTRAVERSE_CURRENT);
}

// client is the record QhelpCreate was given, which therefore has to outlive the dialog.
void OkCb(Widget w, XtPointer client, XtPointer) {
  WidRec *rec = static_cast<WidRec *>(client);
  char *text = g_field ? TextGetStringDup(g_field, __FILE__, __LINE__) : nullptr;
  if (rec) {
    DbgFree(rec->Qhelp_name, __FILE__, __LINE__);
    // The record takes over the copied string, so it is not freed here; if the field is gone, an
    // empty string of its own is stored.
    rec->Qhelp_name = text ? text : DbgStrdup("", __FILE__, __LINE__);
  } else {
    DbgFree(text, __FILE__, __LINE__);
  }
  QCloseDialog(w);
}

void CancelCb(Widget w, XtPointer, XtPointer) { QCloseDialog(w); }

}  // namespace

Widget QhelpCreate(Widget parent, WidRec *w) {
  if (!parent || !w) return nullptr;
  Widget shell = XtVaCreatePopupShell("Dialog", xmDialogShellWidgetClass, parent,
                                      XmNallowShellResize, False, XmNwidth, 628, XmNheight, 211,
                                      XmNtitle, "Quickhelp", nullptr);
  // autoUnmanage is off because Motif would otherwise take the form down by itself when a button
  // is pressed; the callbacks close the dialog instead.
  Widget form = XtVaCreateWidget("form", xmFormWidgetClass, shell, XmNwidth, 628, XmNheight, 211,
                                 XmNautoUnmanage, False, XmNdialogStyle,
                                 XmDIALOG_FULL_APPLICATION_MODAL, nullptr);
  XtAddCallback(form, XmNdestroyCallback, ForgetCb, nullptr);
  g_field = Place(XtVaCreateManagedWidget("textField", xmTextFieldWidgetClass, form, nullptr), 15,
                  40, 600, 0);
  g_ok = Button(form, OK, 15);
  Widget cancel = Button(form, CANCEL, 255);
  Widget help = Button(form, HELP, 495);
  Separator(form, 95);
  XmString title = XmStringCreateLocalized(const_cast<char *>(GetMessage(QUICKHELP_TEXT)));
  Place(XtVaCreateManagedWidget("label", xmLabelGadgetClass, form, XmNlabelString, title,
                                XmNrecomputeSize, True, XmNalignment, XmALIGNMENT_CENTER,
                                nullptr),
        15, 15, 0, 0);
  XmStringFree(title);
  Widget status = XtVaCreateManagedWidget(
      "textField", xmTextFieldWidgetClass, form, XmNeditable, False, XmNcursorPositionVisible,
      False, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
      XmNbottomAttachment, XmATTACH_FORM, nullptr);
  Separator(form, 170);

  XtAddCallback(form, XmNmapCallback, MapCb, nullptr);
  XtAddCallback(g_field, XmNactivateCallback, FieldActivateCb, nullptr);
  XtAddCallback(g_ok, XmNactivateCallback, OkCb, w);
  XtAddCallback(cancel, XmNactivateCallback, CancelCb, nullptr);
  // Closing the window by its frame counts as Cancel and leaves the record's text as it was.
  QAddDeleteWindowCallback(shell, CancelCb, nullptr);
  XtAddCallback(help, XmNactivateCallback, HelpPageCb,
                const_cast<char *>("Hilfe_erzeugen.html#1016"));

  if (QStringNonEmpty(w->Qhelp_name)) XmTextFieldSetString(g_field, w->Qhelp_name);
  // Managing the form pops up its dialog shell, so this comes after the children, the map callback
  // and the old text are in place.
  XtManageChild(form);
  QuickhelpAttach(g_field, status, GetMessage(QHELP_ENTER_HERE));
  QuickhelpAttach(g_ok, status, GetMessageHelp(OK));
  QuickhelpAttach(cancel, status, GetMessageHelp(CANCEL));
  QuickhelpAttach(help, status, GetMessageHelp(HELP));
  return form;
}
