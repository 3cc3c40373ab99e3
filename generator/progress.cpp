/*
 * Shows a modal message box with a step text and a bar while a project is generated, and starts
 * that generation itself. The menu-style callback checks the project and opens the box; the first
 * exposure of the bar marks the display live and sets a one-shot timer, whose callback runs the
 * generator. Updates and closing act only while the display is live. The widgets, the fill GC and
 * the live flag are file-level state, so one display exists at a time, and both closing and
 * destruction reset them.
 */
#include "generator/progress.h"

#include "foundation/animmsg.h"
#include "foundation/catalogue.h"
#include "foundation/msgbox.h"
#include "foundation/windows.h"
#include "generator/buildrun.h"
#include "generator/gencmds.h"
#include "generator/gensource.h"
#include "model/project.h"
#include "model/records.h"

#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/MessageB.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>

#include <string>

namespace {

Widget g_dialog = nullptr; /* the display's message box */
Widget g_text = nullptr;   /* the step text */
Widget g_bar = nullptr;    /* the bar */
GC g_gc = nullptr;         /* the bar's fill, made at the first fill */
bool g_live = false;       /* exposed and not yet closed */

void StartCb(XtPointer, XtIntervalId *) { GenerateProject(1); }

// Later exposures, such as after the box was covered, find g_live set and return, so no second
// timer is added.
void ExposeCb(Widget, XtPointer, XtPointer) {
  if (g_live || !g_dialog) return;
  /* One display starts exactly one generation. */
  g_live = true;
  // Draws the box now; the timer then lets this callback return to the event loop before the
  // generation begins a second later.
  XmUpdateDisplay(g_dialog);
  XtAppAddTimeOut(XtWidgetToApplicationContext(g_dialog), 1000, StartCb, nullptr);
}

// After GenProgressClose the globals are already null, so the late destruction of that box returns
// here and cannot clear the state of a newer display.
void GoneCb(Widget w, XtPointer, XtPointer) {
  if (w != g_dialog) return;
  if (g_gc) XFreeGC(XtDisplay(w), g_gc);
  g_gc = nullptr;
  g_dialog = g_text = g_bar = nullptr;
  g_live = false;
}

}  // namespace

Widget GenProgressDialog_Create(Widget parent) {
  PrjRec *prj = GetCurrentProject();
  std::string message = std::string(GetMessage(GENERATE_PROJECT)) + ": " +
                        (prj && prj->Path ? prj->Path : "");
  XmString msg = XmStringCreateLocalized(const_cast<char *>(message.c_str()));
  Arg args[8];
  int n = 0;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL); n++;
  XtSetArg(args[n], XmNmessageString, msg); n++;
  XtSetArg(args[n], XmNwidth, 400); n++;
  XtSetArg(args[n], XmNheight, 210); n++;
  XtSetArg(args[n], XmNnoResize, True); n++;
  // Keeps the box up when its remaining OK button is pressed.
  XtSetArg(args[n], XmNautoUnmanage, False); n++;
  Widget box = XmCreateMessageDialog(parent, const_cast<char *>("messageBox1"), args, n);
  XmStringFree(msg);
  SetBoxTitle(box, PLEASE_WAIT);
  XtUnmanageChild(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  XtUnmanageChild(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON));
  /* The window manager's close must not take the display from the
     generation that reports to it. */
  InstallCloseHandler(XtParent(box), nullptr, nullptr);

  Widget frame = XtVaCreateManagedWidget("frame1", xmFrameWidgetClass, box, XmNx, 10, XmNy, 37,
                                         XmNwidth, 380, XmNheight, 100, nullptr);
  Widget form = XtVaCreateManagedWidget("form1", xmFormWidgetClass, frame, XmNwidth, 380,
                                        XmNheight, 100, nullptr);
  g_text = XtVaCreateManagedWidget(
      "textField1", xmTextFieldWidgetClass, form, XmNx, 20, XmNy, 14, XmNwidth, 336, XmNmaxLength,
      256, XmNshadowThickness, 1, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20,
      XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 20, XmNtopAttachment, XmATTACH_FORM,
      XmNtopOffset, 14, XmNeditable, False, nullptr);
  XmTextFieldSetString(g_text, const_cast<char *>(GetMessage(GENERATE_INIT)));
  g_bar = XtVaCreateManagedWidget(
      "drawingArea", xmDrawingAreaWidgetClass, form, XmNx, 20, XmNy, 52, XmNwidth, 334, XmNheight,
      22, XmNshadowThickness, 1, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20,
      XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 20, XmNtopAttachment, XmATTACH_FORM,
      XmNtopOffset, 52, XmNbackground, QGetPixel(const_cast<char *>("white"), parent), nullptr);
  XtAddCallback(g_bar, XmNexposeCallback, ExposeCb, nullptr);
  g_dialog = box;
  XtAddCallback(box, XmNdestroyCallback, GoneCb, nullptr);
  return box;
}

// The creation function overwrites the widget globals unchecked, so the test for an existing box
// has to come first.
void GenProgressOpen(void) {
  Widget main = GetMainWindow();
  if (!main || g_dialog) return;
  XtManageChild(GenProgressDialog_Create(main));
}

// A null text keeps the old step text and a negative percent leaves the bar alone; pending events
// are processed either way.
void GenProgressUpdate(const char *text, int percent) {
  if (!g_live || !g_bar) return;
  if (text) XmTextFieldSetString(g_text, const_cast<char *>(text));
  if (percent >= 0 && XtIsRealized(g_bar)) {
    if (percent > 100) percent = 100;
    Dimension width = 0, height = 0;
    XtVaGetValues(g_bar, XmNwidth, &width, XmNheight, &height, nullptr);
    // The division comes first and drops the remainder: at width 334, 50 percent gives 3 * 50 =
    // 150 pixels and 99 gives 297. Taking 100 apart makes the finished bar reach the full 334.
    int fill = percent == 100 ? width : width / 100 * percent;
    Display *dpy = XtDisplay(g_bar);
    // A GC needs the window of a realized widget, hence its creation here; the colour is set once
    // and kept for later fills.
    if (!g_gc) {
      g_gc = XCreateGC(dpy, XtWindow(g_bar), 0, nullptr);
      XSetForeground(dpy, g_gc, QGetPixel(const_cast<char *>("blue"), g_bar));
    }
    XFillRectangle(dpy, XtWindow(g_bar), g_gc, 0, 0, static_cast<unsigned>(fill), height);
  }
  ProcessPendingEvents();
}

void GenProgressClose(void) {
  if (!g_live || !g_dialog) return;
  // Outlives the cleared globals as the handle for closing. They are cleared first so that GoneCb
  // does not free the GC a second time.
  Widget bar = g_bar;
  if (g_gc) XFreeGC(XtDisplay(bar), g_gc);
  g_gc = nullptr;
  g_dialog = g_text = g_bar = nullptr;
  g_live = false;
  QCloseDialog(bar);
}

int GenProgressLive(void) { return g_live ? 1 : 0; }

Widget GenProgressDialog(void) { return g_dialog; }

void GenPrjSourceCb(Widget, XtPointer, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  Widget main = GetMainWindow();
  if (!prj) {
    AttentionBox(main, NO_PROJECT_NOW, nullptr, nullptr, nullptr);
    return;
  }
  /* Every generated file is named after the program: without a name
     nothing is written. */
  if (!QStringNonEmpty(prj->ProName)) {
    AttentionBox(main, GEN_NO_PROGRAM_NAME, nullptr, nullptr, nullptr);
    return;
  }
  if (!GenCallbackNamesUsable(prj)) return;
  BusyCursorScope busy(main);
  UpdateMainDisplay();
  if (!prj->Options || prj->Options->FirstTime) GenPrjSetDefaults(prj);
  // Only opens the display and returns; the generation follows from the exposure and the timer.
  GenProgressOpen();
}
