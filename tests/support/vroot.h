// A virtual desktop made by hand, as a window manager such as swm or tvtwm
// makes one: a screen-sized child of the root marked with the __SWM_VROOT
// property, scrolled to (vx, vy), and in it a frame at (fx, fy) into which
// shells are put as that window manager reparents its clients.
#pragma once

#include <X11/Intrinsic.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace quontest {

class VirtualRoot {
 public:
  VirtualRoot(Display *dpy, int vx, int vy, int fx, int fy) : dpy_(dpy) {
    Window root = DefaultRootWindow(dpy);
    XSetWindowAttributes a;
    a.override_redirect = True;
    vroot_ = XCreateWindow(dpy, root, vx, vy, static_cast<unsigned>(DisplayWidth(dpy, 0)),
                           static_cast<unsigned>(DisplayHeight(dpy, 0)), 0, CopyFromParent,
                           InputOutput, CopyFromParent, CWOverrideRedirect, &a);
    Atom mark = XInternAtom(dpy, "__SWM_VROOT", False);
    XChangeProperty(dpy, vroot_, mark, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&vroot_), 1);
    frame_ = XCreateWindow(dpy, vroot_, fx, fy, 400, 300, 1, CopyFromParent, InputOutput,
                           CopyFromParent, CWOverrideRedirect, &a);
    XMapWindow(dpy, frame_);
    XMapWindow(dpy, vroot_);
    XSync(dpy, False);
  }
  // Windows still in the frame go back to the root before the desktop goes,
  // so that their widgets destroy windows that still exist.
  ~VirtualRoot() {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned count = 0;
    if (XQueryTree(dpy_, frame_, &root, &parent, &kids, &count)) {
      for (unsigned i = 0; i < count; i++) XReparentWindow(dpy_, kids[i], root, 0, 0);
      if (kids) XFree(kids);
    }
    XDestroyWindow(dpy_, vroot_);
    XSync(dpy_, False);
  }
  VirtualRoot(const VirtualRoot &) = delete;
  VirtualRoot &operator=(const VirtualRoot &) = delete;

  // Puts the realised shell's window into the frame, below a title bar.
  void Frame(Widget shell) {
    XReparentWindow(dpy_, XtWindow(shell), frame_, 4, 20);
    XSync(dpy_, False);
  }

 private:
  Display *dpy_;
  Window vroot_ = 0, frame_ = 0;
};

}  // namespace quontest
