#include "shell/linkdlg.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "model/project.h"
#include "shell/helppages.h"
#include "shell/linked.h"
#include "shell/mainwindow.h"
#include "shell/prjboxes.h"

#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <cstdint>
#include <string>

void ReferenceDialog_Create(Widget, PrjRec *) {}

void ReferenceProjectChosenCb(Widget, XtPointer, XtPointer) { DestroyFileBoxShell(); }

namespace {

XmString Label(long id) {
  return XmStringCreateLocalized(const_cast<char *>(GetMessage(id)));
}

/* The box's shell goes with every button. */
void CloseReferenceErrorCb(Widget w, XtPointer, XtPointer) {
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
  PrjRec *prj = GetCurrentProject();
  if (LinkPrjRec *link = FindLinkedProject(prj, static_cast<const char *>(client))) {
    RemoveLinkedProject(prj, link);
    if (Widget line = GetMainQuickHelpLine())
      SetQuickHelpText(line, GetMessage(REF_PROJECT_UNLINKED));
  }
  if (Widget main = GetMainWindow()) SetNormalCursor(main);
}

void FreePathCb(Widget, XtPointer client, XtPointer) { DBG_FREE(client); }

}  // namespace

Widget ReferenceError_Create(Widget parent, const char *path) {
  if (!parent) return nullptr;
  std::string text = std::string(GetMessageNl(RES_ERROR)) + (path ? path : "");
  XmString message = XmStringCreateLtoR(const_cast<char *>(text.c_str()),
                                        const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  XmString title = XmStringCreateLocalized(const_cast<char *>("ReferenceError"));
  XmString ok = Label(CANCEL), cancel = Label(REF_FIND), help = Label(HELP);
  Arg args[12];
  Cardinal n = 0;
  XtSetArg(args[n], XmNwidth, 571); n++;
  XtSetArg(args[n], XmNheight, 143); n++;
  XtSetArg(args[n], XmNdialogTitle, title); n++;
  XtSetArg(args[n], XmNnoResize, True); n++;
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

  char *copy = DBG_STRDUP(path ? path : "");
  XtAddCallback(box, XmNdestroyCallback, FreePathCb, copy);
  XmString unlink = Label(REF_UNLINK);
  Widget unlinkButton = XtVaCreateManagedWidget("pushButton", xmPushButtonWidgetClass, box,
                                                XmNlabelString, unlink, nullptr);
  XmStringFree(unlink);
  XtAddCallback(unlinkButton, XmNactivateCallback, UnlinkReferenceCb, copy);
  XtAddCallback(unlinkButton, XmNactivateCallback, CloseReferenceErrorCb, nullptr);
  XtAddCallback(box, XmNokCallback, CloseReferenceErrorCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, SearchReferenceCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, CloseReferenceErrorCb, nullptr);
  XtAddCallback(box, XmNhelpCallback, HelpPageCb, const_cast<char *>("Templates.html#1395"));
  XtManageChild(box);
  return box;
}
