// The top-level windows of other clients on the test display: a program a
// test started shows its window there.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace quontest {

// A viewable top-level window of the display whose class hint is the class,
// or 0.
inline Window FindClientWindow(Display *dpy, const char *cls) {
  Window root = DefaultRootWindow(dpy), parent = 0, *kids = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (!XQueryTree(dpy, root, &root, &parent, &kids, &n)) return 0;
  for (unsigned i = 0; i < n && !found; i++) {
    XClassHint hint{};
    XWindowAttributes a;
    if (XGetWindowAttributes(dpy, kids[i], &a) && a.map_state == IsViewable &&
        XGetClassHint(dpy, kids[i], &hint)) {
      if (hint.res_class && strcmp(hint.res_class, cls) == 0) found = kids[i];
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
  }
  if (kids) XFree(kids);
  return found;
}

}  // namespace quontest
