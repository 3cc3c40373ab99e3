// The animated message dialog.
#include "model/animdialog.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>
#include <Xm/XQuon.h>

#include <string>

#include "foundation/catalogue.h"
#include "foundation/windows.h"
#include "model/project.h"

namespace {

// Every present side of a child attached to itself, so the layout keeps its
// proportions when the form is resized.
void AttachSelf(Arg *args, Cardinal *n, bool left, bool right, bool top, bool bottom) {
  // A null entry marks a side the caller left out. Each side given takes one more slot, so the
  // caller's array needs room for up to four: the text's list, the longest, reaches 10 + 4 = 14 of
  // 16.
  const char *sides[4] = {left ? XmNleftAttachment : nullptr, right ? XmNrightAttachment : nullptr,
                          top ? XmNtopAttachment : nullptr, bottom ? XmNbottomAttachment : nullptr};
  for (const char *side : sides) {
    if (!side) continue;
    XtSetArg(args[*n], const_cast<char *>(side), XmATTACH_SELF);
    (*n)++;
  }
}

}  // namespace

// Both catalogue texts are held in local strings, so the pointers passed on stay valid until the
// dialog is built.
Widget ShowAnimMessage(long title_id, long message_id) {
  Widget main = GetMainWindow();
  if (!main) return nullptr;
  std::string title = GetMessage(title_id);
  std::string message = GetMessageNl(message_id);
  return CreateAnimMessageDialog(main, title.c_str(), message.c_str());
}

Widget CreateAnimMessageDialog(Widget parent, const char *, const char *message) {
  Arg args[16];
  Cardinal n = 0;
  // The shell ignores size requests from its content, which keeps the window at 553x225.
  XtSetArg(args[n], XmNallowShellResize, False), n++;
  XtSetArg(args[n], XmNwidth, 553), n++;
  XtSetArg(args[n], XmNheight, 225), n++;
  XtSetArg(args[n], XmNtitle, "MessageBox"), n++;
  Widget shell = XmCreateDialogShell(parent, const_cast<char *>("Dialog"), args, n);

  n = 0;
  XtSetArg(args[n], XmNwidth, 553), n++;
  XtSetArg(args[n], XmNheight, 225), n++;
  // A Motif form would otherwise unmanage itself when a button in it is activated; closing is left
  // to AnimDialogOkCb, which deals with the animation first.
  XtSetArg(args[n], XmNautoUnmanage, False), n++;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL), n++;
  Widget form = XmCreateForm(shell, const_cast<char *>("form"), args, n);

  n = 0;
  XtSetArg(args[n], XmNx, 171), n++;
  XtSetArg(args[n], XmNy, 35), n++;
  XtSetArg(args[n], XmNwidth, 360), n++;
  XtSetArg(args[n], XmNheight, 87), n++;
  XtSetArg(args[n], XmNshadowThickness, 1), n++;
  XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT), n++;
  XtSetArg(args[n], XmNeditable, False), n++;
  // Motif wraps at words only while horizontal scrolling is off, so this setting depends on
  // XmNscrollHorizontal below.
  XtSetArg(args[n], XmNwordWrap, True), n++;
  XtSetArg(args[n], XmNscrollHorizontal, False), n++;
  XtSetArg(args[n], XmNscrollVertical, False), n++;
  AttachSelf(args, &n, true, true, true, true);
  // The call returns the text widget, not the scrolled window made around it. That window is the
  // form's child, so the position and attachments take effect there.
  Widget text = XmCreateScrolledText(form, const_cast<char *>("text"), args, n);
  XtManageChild(text);

  XmString label = QStringCreate(const_cast<char *>(GetMessage(OK)));
  n = 0;
  XtSetArg(args[n], XmNx, 171), n++;
  XtSetArg(args[n], XmNy, 168), n++;
  XtSetArg(args[n], XmNwidth, 204), n++;
  XtSetArg(args[n], XmNheight, 42), n++;
  XtSetArg(args[n], XmNlabelString, label), n++;
  AttachSelf(args, &n, true, true, true, true);
  Widget ok = XmCreatePushButton(form, const_cast<char *>("pushButton"), args, n);
  // The button keeps its own copy of the label, so this one is freed once the button exists.
  XmStringFree(label);
  XtManageChild(ok);

  n = 0;
  XtSetArg(args[n], XmNx, 171), n++;
  XtSetArg(args[n], XmNy, 140), n++;
  XtSetArg(args[n], XmNwidth, 383), n++;
  XtSetArg(args[n], XmNmargin, 0), n++;
  XtSetArg(args[n], XmNseparatorType, XmSHADOW_ETCHED_IN), n++;
  // The bottom stays unattached because the list gives no height: the separator keeps its natural
  // one instead of stretching with the form.
  AttachSelf(args, &n, true, true, true, false);
  XtManageChild(XmCreateSeparator(form, const_cast<char *>("separator"), args, n));

  n = 0;
  XtSetArg(args[n], XmNx, 19), n++;
  XtSetArg(args[n], XmNy, 14), n++;
  XtSetArg(args[n], XmNwidth, 133), n++;
  XtSetArg(args[n], XmNheight, 196), n++;
  XtSetArg(args[n], XmNshadowThickness, 0), n++;
  AttachSelf(args, &n, true, true, true, true);
  std::string base = std::string(GetInstallDir()) + "/data/anim/att";
  Widget anim = QCreateAnimButton(form, const_cast<char *>("drawnButton"),
                                  const_cast<char *>(base.c_str()), 21, 100, 55, args, n);
  XtManageChild(anim);

  // OK and the window manager's close run the same callback with the same client data, so the
  // animation is handled alike on both ways out.
  XtAddCallback(ok, XmNactivateCallback, AnimDialogOkCb, anim);
  QAddDeleteWindowCallback(shell, AnimDialogOkCb, anim);
  XmTextSetString(text, const_cast<char *>(message ? message : ""));
  // Managing the child of a dialog shell pops the window up, so this comes last, when the
  // children, callbacks and text are in place.
  XtManageChild(form);
  return form;
}

void AnimDialogOkCb(Widget ok, XtPointer anim_button, XtPointer) {
  // The animation button is a child of the dialog, so it is unmanaged before the dialog is closed.
  if (anim_button) XtUnmanageChild(static_cast<Widget>(anim_button));
  QCloseDialog(ok);
}
