/*
 * Shows a modal information box with only an OK button and destroys it, together with its dialog
 * shell, when OK is pressed.
 */
#include "shell/versionbox.h"

#include "foundation/catalogue.h"
#include "foundation/msgbox.h"

#include <Xm/MessageB.h>
#include <Xm/Xm.h>

void ProjectVersionOkCb(Widget w, XtPointer, XtPointer) {
  /* The box lives in a dialog shell of its own. */
  Widget shell = XtParent(w);
  // XmCreateInformationDialog puts the box into a new dialog shell. Destroying the shell takes the
  // box with it, while destroying only the box would leave the empty shell behind.
  XtDestroyWidget(shell && XtIsShell(shell) ? shell : w);
}

Widget ProjectVersion_Create(Widget parent) {
  if (!parent) return nullptr;
  XmString title = XmStringCreateLocalized(const_cast<char *>(GetMessage(PROJECT_VERSION_TITLE)));
  XmString text = XmStringGenerate(const_cast<char *>(GetMessageNl(VR_TEXT)), nullptr,
                                   XmCHARSET_TEXT, nullptr);
  Arg args[8];
  Cardinal n = 0;
  XtSetArg(args[n], XmNwidth, 421), n++;
  XtSetArg(args[n], XmNheight, 130), n++;
  XtSetArg(args[n], XmNdialogTitle, title), n++;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL), n++;
  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_NONE), n++;
  XtSetArg(args[n], XmNminimizeButtons, False), n++;
  XtSetArg(args[n], XmNmessageString, text), n++;
  Widget box = XmCreateInformationDialog(parent, const_cast<char *>("messageBox1"), args, n);
  // The box keeps its own copies of both strings, so they are freed once it is created.
  XmStringFree(title);
  XmStringFree(text);
  // Motif's information box comes with OK, Cancel and Help; unmanaging two leaves OK.
  XtUnmanageChild(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON));
  XtUnmanageChild(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  XtAddCallback(box, XmNokCallback, ProjectVersionOkCb, nullptr);
  CloseBoxPresses(box, XmDIALOG_OK_BUTTON);
  XtManageChild(box);
  return box;
}
