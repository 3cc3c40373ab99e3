// Real pointer crossings on the private Xvfb for the UI kit's tests.
#pragma once
#include "support/xtest.h"

#include <X11/Intrinsic.h>
#include <Xm/Xm.h>
#include <Xm/TextF.h>
#include <spawn.h>
#include <sys/wait.h>
#include <string>

extern char **environ;

namespace kittest {

// Warps the pointer to the middle of the widget's window; the server sends
// the crossing events.
inline void PointerInto(Widget w) {
  Dimension width = 0, height = 0;
  Position x = 0, y = 0;
  XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
  // A gadget has no window: aim at its rectangle in the parent's window.
  Widget holder = w;
  if (!XtIsWidget(w)) {
    XtVaGetValues(w, XmNx, &x, XmNy, &y, nullptr);
    holder = XtParent(w);
  }
  // Other top-level windows left by earlier tests (the registered main
  // window) may cover this one: bring its shell to the front first.
  Widget shell = holder;
  while (shell && !XtIsShell(shell)) shell = XtParent(shell);
  if (shell && XtIsRealized(shell)) XRaiseWindow(XtDisplay(shell), XtWindow(shell));
  XWarpPointer(XtDisplay(holder), None, XtWindow(holder), 0, 0, 0, 0, x + width / 2,
               y + height / 2);
  quontest::Pump();
}

// Warps the pointer to the root window's far corner, outside every test window.
inline void PointerAway(Display *dpy) {
  Screen *scr = DefaultScreenOfDisplay(dpy);
  XWarpPointer(dpy, None, RootWindowOfScreen(scr), 0, 0, 0, 0, WidthOfScreen(scr) - 2,
               HeightOfScreen(scr) - 2);
  quontest::Pump();
}

// Clicks the middle of the widget with real input (xdotool through XTEST),
// so that the toolkit handles it inside its own event dispatch.
inline void RealClick(Widget w) {
  PointerInto(w);
  const char *argv[] = {"xdotool", "click", "1", nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char **>(argv), environ) != 0) {
    ADD_FAILURE() << "cannot run xdotool";
    return;
  }
  // Xt keeps processing while xdotool runs.
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) quontest::PumpFor(5);
  quontest::PumpFor(50);
}

inline std::string FieldText(Widget w) {
  char *s = XmTextFieldGetString(w);
  std::string out = s ? s : "";
  XtFree(s);
  return out;
}

}  // namespace kittest
