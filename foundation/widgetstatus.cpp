/*
 * Turns a widget, a window or a flag into one status code; the order of the tests ensures that a
 * widget's record is read only once it is known to be an object.
 */
#include "foundation/widgetstatus.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>

int GetWidgetStatus(Widget w) {
  if (!w) return 0;
  if (!XtIsObject(w)) return -2;
  if (w->core.being_destroyed) return -3;
  return StatusFromWindow(XtIsWidget(w) ? XtWindow(w) : XtWindowOfObject(w));
}

int StatusFromWindow(Window win) { return win ? 1 : -4; }

int StatusFromFlag(int flag) { return flag ? 1 : -7; }

int WindowAndWidgetStatus(Window win, Widget w) {
  int s = StatusFromWindow(win);
  return s != 1 ? s : GetWidgetStatus(w);
}
