/*
 * Builds Motif controls at fixed coordinates and reads, fills or presses them through plain C
 * strings. The labelled builders turn a catalogue id into a compound string with GetMessage and
 * EdText, hand it to the new widget, which keeps its own copy, and free theirs. The functions that
 * take a text field or a button check IsLiveWidget first, so a control that is already gone is
 * left alone.
 */
#include "editors/editkit.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/texthelp.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>

#define AT __FILE__, __LINE__

// The form comes back unmanaged so that the caller can fill it first; managing it is what pops the
// dialog shell up. With autoUnmanage off, a button press leaves the window up until a callback
// takes it down.
Widget EdDialog(Widget parent, const char *title, int width, int height, bool modal,
                XtCallbackProc close, XtPointer closeData) {
  Arg args[3];
  Cardinal n = 0;
  XtSetArg(args[n], XmNtitle, title); n++;
  XtSetArg(args[n], XmNwidth, width); n++;
  XtSetArg(args[n], XmNheight, height); n++;
  Widget shell = XmCreateDialogShell(parent, const_cast<char *>("form_Dialog"), args, n);
  Widget form = XtVaCreateWidget("form", xmFormWidgetClass, shell, XmNwidth, width, XmNheight,
                                 height, XmNautoUnmanage, False, XmNresizePolicy, XmRESIZE_NONE,
                                 nullptr);
  // Motif accepts a new dialog style only while the form is unmanaged, as it still is here.
  if (modal) XtVaSetValues(form, XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL, nullptr);
  InstallCloseHandler(shell, close, closeData);
  return form;
}

XmString EdText(const char *text) {
  return XmStringCreate(const_cast<char *>(text ? text : ""),
                        const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
}

XmString EdLines(const char *text) {
  return XmStringCreateLtoR(const_cast<char *>(text ? text : ""),
                            const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
}

// XmTextFieldGetString hands over an allocated copy, so the text is moved into the string before
// XtFree.
std::string EdFieldText(Widget field) {
  if (!field || !IsLiveWidget(field, AT)) return std::string();
  char *text = XmTextFieldGetString(field);
  std::string out = text ? text : "";
  XtFree(text);
  return out;
}

void EdSetField(Widget field, const char *text) {
  if (field && IsLiveWidget(field, AT))
    XmTextFieldSetString(field, const_cast<char *>(text ? text : ""));
}

Widget EdLabel(Widget form, long id, int x, int y) {
  XmString text = EdText(GetMessage(id));
  Widget w = XtVaCreateManagedWidget("label", xmLabelWidgetClass, form, XmNlabelString, text,
                                     XmNx, x, XmNy, y, nullptr);
  XmStringFree(text);
  return w;
}

Widget EdPush(Widget parent, const char *name, long id, int x, int y, int width, int height) {
  XmString text = EdText(GetMessage(id));
  Widget w = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNlabelString, text,
                                     XmNx, x, XmNy, y, XmNwidth, width, XmNheight, height,
                                     nullptr);
  XmStringFree(text);
  return w;
}

Widget EdSeparator(Widget form, int y) {
  return XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNleftAttachment,
                                 XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                 XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, y, nullptr);
}

Widget EdOptionMenu(Widget form, long labelId, int x, int y) {
  Widget pulldown = XmCreatePulldownMenu(form, const_cast<char *>("OptionSubmenu"), nullptr, 0);
  XmString label = EdText(GetMessage(labelId));
  Arg args[4];
  Cardinal n = 0;
  XtSetArg(args[n], XmNsubMenuId, pulldown); n++;
  XtSetArg(args[n], XmNlabelString, label); n++;
  XtSetArg(args[n], XmNx, x); n++;
  XtSetArg(args[n], XmNy, y); n++;
  Widget menu = XmCreateOptionMenu(form, const_cast<char *>("rowColumn"), args, n);
  XmStringFree(label);
  XtManageChild(menu);
  return menu;
}

Widget EdScrolledList(Widget form, const char *name, int x, int y, int width, int height) {
  Arg args[2];
  Cardinal n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmSINGLE_SELECT); n++;
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT); n++;
  Widget list = XmCreateScrolledList(form, const_cast<char *>(name), args, n);
  // The form places the scrolled window, not the list inside it, so the geometry goes to the
  // list's parent.
  XtVaSetValues(XtParent(list), XmNx, x, XmNy, y, XmNwidth, width, XmNheight, height, nullptr);
  XtManageChild(list);
  return list;
}

int EdItemPosition(Widget list, const char *text) {
  XmStringTable items = nullptr;
  int count = 0;
  // The item array still belongs to the list and must not be freed here. List positions count from
  // 1, so a match at index 1 returns 2 and 0 stays free for no match.
  XtVaGetValues(list, XmNitems, &items, XmNitemCount, &count, nullptr);
  for (int i = 0; i < count; i++)
    if (XmStringPlainText(items[i]) == text) return i + 1;
  return 0;
}

void EdPress(Widget button, XtPointer call) {
  if (!button || !IsLiveWidget(button, AT)) return;
  // The cast reads the event member, so call must be null or point to a Motif callback structure.
  XEvent *event = call ? static_cast<XmAnyCallbackStruct *>(call)->event : nullptr;
  XtCallActionProc(button, "ArmAndActivate", event, nullptr, 0);
}
