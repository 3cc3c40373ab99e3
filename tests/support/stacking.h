// What of the screen's other windows lies over a widget: the real stacking
// order of the root window's children as the server keeps it (XQueryTree
// lists them bottom to top), with or without a window manager's frames.
#pragma once

#include <X11/IntrinsicP.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "support/xtest.h"

#include <string>
#include <vector>

namespace quontest {

// The child of the root window that holds the window: the window itself
// without a window manager, the frame around it with one.
inline Window TopWindowOf(Display *dpy, Window w) {
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  while (XQueryTree(dpy, w, &root, &parent, &kids, &n)) {
    if (kids) XFree(kids);
    if (parent == root || parent == 0) return w;
    w = parent;
  }
  return w;
}

// The viewable top-level windows in front of the realised widget's own
// that cover some of it (a gadget counts with its rectangle in its
// parent), named by title or class and geometry; empty when a person sees
// all of it. A window manager framing the widget's window is first let
// finish the raises it was asked for, so the answer is the stacking a
// person's click meets.
inline std::vector<std::string> WindowsOver(Widget w) {
  std::vector<std::string> out;
  Widget holder = XtIsWidget(w) ? w : XtParent(w);
  WaitForWindowManager(w);
  Display *dpy = XtDisplay(holder);
  Window root = DefaultRootWindow(dpy), child = 0;
  int x = 0, y = 0;
  int width = w->core.width, height = w->core.height;
  int dx = XtIsWidget(w) ? 0 : w->core.x, dy = XtIsWidget(w) ? 0 : w->core.y;
  XTranslateCoordinates(dpy, XtWindow(holder), root, dx, dy, &x, &y, &child);
  // A window manager's frames stay as they are while they are read: one
  // it destroys between two requests would end the program.
  XGrabServer(dpy);
  Window top = TopWindowOf(dpy, XtWindow(holder));
  Window r = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, root, &r, &parent, &kids, &n)) {
    XUngrabServer(dpy);
    XFlush(dpy);
    return {"no window tree"};
  }
  bool above = false;
  for (unsigned i = 0; i < n; i++) {
    if (kids[i] == top) {
      above = true;
      continue;
    }
    XWindowAttributes a;
    if (!above || !XGetWindowAttributes(dpy, kids[i], &a) || a.map_state != IsViewable ||
        a.c_class == InputOnly)
      continue;
    int ow = a.width + 2 * a.border_width, oh = a.height + 2 * a.border_width;
    if (a.x >= x + width || x >= a.x + ow || a.y >= y + height || y >= a.y + oh) continue;
    std::string name;
    char *title = nullptr;
    if (XFetchName(dpy, kids[i], &title) && title) name = title;
    if (title) XFree(title);
    if (name.empty()) {
      XClassHint hint{};
      if (XGetClassHint(dpy, kids[i], &hint)) {
        if (hint.res_class) name = hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
      }
    }
    out.push_back("\"" + name + "\" " + std::to_string(ow) + "x" + std::to_string(oh) + "+" +
                  std::to_string(a.x) + "+" + std::to_string(a.y));
  }
  XUngrabServer(dpy);
  XFlush(dpy);
  if (!above) out.push_back("the window is not on the screen");
  if (kids) XFree(kids);
  return out;
}

}  // namespace quontest
