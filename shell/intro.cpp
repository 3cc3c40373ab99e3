/*
 * Shows the welcome window and holds up start-up until it has been visible for about a second.
 * ShowIntro builds it through CreateIntro and runs its own event loop while g_intro_wait is set.
 * The first exposure of the button starts a timer, and the timer clears the flag and sends an
 * event so that the loop wakes. The window outlives the wait: EndIntroCb, an exposure handler for
 * a work area, removes it together with its pixmap.
 */
#include "shell/intro.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "shell/intropics.h"
#include "shell/services.h"

#include <X11/xpm.h>
#include <Xm/DialogS.h>
#include <Xm/DrawnB.h>
#include <Xm/Form.h>
#include <Xm/XQuon.h>
#include <cstring>
#include <string>

static bool g_intro_wait = true;      // cleared for good by the intro timer
// Nonzero exactly while a timeout is pending; whoever removes the timeout must also zero this.
static XtIntervalId g_intro_timer = 0;
static Pixmap g_intro_pixmap = 0;
static Widget g_intro_window = nullptr;
static Widget g_intro_toplevel = nullptr;

bool IsIntroWaiting(void) { return g_intro_wait; }

Widget GetIntroWindow(void) { return g_intro_window; }

static void IntroWindowGone(Widget, XtPointer, XtPointer) {
  g_intro_window = nullptr;
  if (g_intro_timer) {
    XtRemoveTimeOut(g_intro_timer);
    g_intro_timer = 0;
  }
}

static std::string IntroText(void) {
  std::string text = "\n\nQuon Version 3.0 ...\n\n\n";
  text += GetMessage(INTRO_STARTED);
  text += "\n\n";
  text += GetMessage(INTRO_WAIT);
  text += "\n\n\n";
  text += "Quon - building Motif applications";
  text += "\n\n";
  return text;
}

// Mode 1 shows the colour picture, mode 2 the grey one, any other mode the text. If the picture
// cannot be made, the window still opens.
Widget CreateIntro(Widget parent, int mode) {
  Arg args[8];
  Cardinal n = 0;
  XtSetArg(args[n], XmNwidth, 451); ++n;
  XtSetArg(args[n], XmNheight, 333); ++n;
  XtSetArg(args[n], XmNtitle, "Welcome"); ++n;
  Widget shell = XmCreateDialogShell(parent, const_cast<char *>("form_Dialog"), args, n);
  g_intro_window = shell;
  XtAddCallback(shell, XmNdestroyCallback, IntroWindowGone, nullptr);

  n = 0;
  XtSetArg(args[n], XmNwidth, 451); ++n;
  XtSetArg(args[n], XmNheight, 333); ++n;
  XtSetArg(args[n], XmNautoUnmanage, False); ++n;
  XtSetArg(args[n], XmNnoResize, True); ++n;
  Widget form = XmCreateForm(shell, const_cast<char *>("form"), args, n);

  n = 0;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM); ++n;
  Arg more[6];
  Cardinal m = 0;
  XtSetArg(more[m], XmNx, 0); ++m;
  XtSetArg(more[m], XmNy, 0); ++m;
  XtSetArg(more[m], XmNwidth, 451); ++m;
  XtSetArg(more[m], XmNheight, 333); ++m;
  XtSetArg(more[m], XmNshadowThickness, 0); ++m;
  // The four attachments and five further settings fill 9 of the 12 places.
  Arg all[12];  // one free place for the button's own argument
  Cardinal k = 0;
  for (Cardinal i = 0; i < n; ++i) all[k++] = args[i];
  for (Cardinal i = 0; i < m; ++i) all[k++] = more[i];
  Widget button = QCreatePixmapButton(form, const_cast<char *>("drawnButton"), nullptr, all, k);
  XtManageChild(button);

  XtVaSetValues(form, XmNnoResize, True, nullptr);
  // Turning XmNdefaultPosition off stops Motif from centring the dialog over its parent, so the
  // fixed position holds.
  XtVaSetValues(shell, XmNdefaultPosition, False, XmNx, 300, XmNy, 300, nullptr);
  XtVaSetValues(form, XmNdefaultPosition, False, XmNx, 300, XmNy, 300, nullptr);

  if (mode == 1 || mode == 2) {
    Display *dpy = XtDisplay(form);
    Window root = RootWindowOfScreen(XtScreen(form));
    char **data = mode == 1 ? GetIntroColourData() : GetIntroGreyData();
    Pixmap pixmap = 0;
    int status = XpmCreatePixmapFromData(dpy, root, data, &pixmap, nullptr, nullptr);
    if (status == XpmSuccess && pixmap) {
      // Only one pixmap is tracked, so an earlier one is freed before its id is overwritten.
      FreeIntroPixmap(form);
      g_intro_pixmap = pixmap;
      XtVaSetValues(button, XmNlabelType, XmPIXMAP, XmNlabelPixmap, pixmap, nullptr);
    } else {
      if (pixmap) XFreePixmap(dpy, pixmap);
      XtWarning("Error: Unable to create intro pixmap!");
    }
  } else {
    std::string text = IntroText();
    XmString label = XmStringCreateLtoR(&text[0], const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
    XtVaSetValues(button, XmNlabelString, label, nullptr);
    XmStringFree(label);
  }

  // Set on the button because it covers the whole form: its exposure means the intro is really on
  // the screen.
  XtAddEventHandler(button, ExposureMask, False, IntroExposeCb, nullptr);
  SetDeleteWindowCb(form, shell, NoOpCb);
  XtManageChild(form);
  return form;
}

void IntroExposeCb(Widget button, XtPointer, XEvent *, Boolean *) {
  // One timer for the whole wait: the first exposure starts it, later ones
  // find it pending (or the wait over).
  if (g_intro_timer || !g_intro_wait) return;
  // Without a toplevel on record, the topmost ancestor of the button serves.
  Widget top = g_intro_toplevel;
  if (!top) {
    top = button;
    while (XtParent(top)) top = XtParent(top);
  }
  g_intro_timer =
      XtAppAddTimeOut(XtWidgetToApplicationContext(button), 1000, IntroTimerCb, top);
}

void IntroTimerCb(XtPointer client, XtIntervalId *) {
  // Xt timeouts fire once, so the id is already spent.
  g_intro_timer = 0;
  // Cleared before the event is sent, so the loop finds the wait over when it wakes.
  g_intro_wait = false;
  Widget top = static_cast<Widget>(client);
  if (!top || !XtIsRealized(top)) return;
  // Handles pending exposures now, so the intro is fully drawn before start-up goes on.
  XmUpdateDisplay(top);
  // A fresh event of our own; the waiting loop wakes on it and sees the
  // flag cleared. The toolkit ignores a client message of this type.
  XEvent wake;
  memset(&wake, 0, sizeof wake);
  wake.xclient.type = ClientMessage;
  wake.xclient.display = XtDisplay(top);
  wake.xclient.window = XtWindow(top);
  wake.xclient.message_type = XInternAtom(XtDisplay(top), "_QUON_INTRO_DONE", False);
  wake.xclient.format = 32;
  // With an empty event mask the event goes to the client that created the window, here the
  // program itself.
  XSendEvent(XtDisplay(top), XtWindow(top), False, NoEventMask, &wake);
  XFlush(XtDisplay(top));
}

Widget ShowIntro(Widget toplevel, int mode) {
  KeepWidget(&g_intro_toplevel, toplevel);
  Widget form = CreateIntro(toplevel, mode);
  XtRealizeWidget(toplevel);
  XtAppContext app = XtWidgetToApplicationContext(toplevel);
  // XtAppNextEvent runs timers while it blocks but returns only for an X event; without the one
  // IntroTimerCb sends, the loop could sleep on with the flag cleared. Once the wait is over,
  // later calls skip the loop.
  while (g_intro_wait) {
    XEvent event;
    XtAppNextEvent(app, &event);
    XtDispatchEvent(&event);
  }
  return XtParent(form);
}

void FreeIntroPixmap(Widget w) {
  // The widget is needed only for its display; without one the pixmap stays on record for a later
  // call.
  if (!g_intro_pixmap || !w) return;
  XFreePixmap(XtDisplayOfObject(w), g_intro_pixmap);
  g_intro_pixmap = 0;
}

void EndIntroCb(Widget work_area, XtPointer client, XEvent *, Boolean *) {
  // Acts on the first exposure only.
  XtRemoveEventHandler(work_area, ExposureMask, False, EndIntroCb, client);
  if (g_intro_timer) {
    XtRemoveTimeOut(g_intro_timer);
    g_intro_timer = 0;
  }
  Widget window = g_intro_window;
  if (window) XtDestroyWidget(window);
  FreeIntroPixmap(work_area);
  // Destruction inside an event handler is completed after the dispatch, so IntroWindowGone may
  // run later; clearing here makes GetIntroWindow answer null at once.
  g_intro_window = nullptr;
}
