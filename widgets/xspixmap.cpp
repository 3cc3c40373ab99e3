#include "xspixmap.h"

#include <X11/IntrinsicP.h>

namespace quonwidgets {
namespace {

// 64 million pixels: 256 MB at 32 bits per pixel.
constexpr unsigned long long kMaxPixels = 64ull << 20;

bool g_failed = false;

int TrapError(Display *, XErrorEvent *) {
  g_failed = true;
  return 0;
}

}  // namespace

Pixmap TryCreatePixmap(Display *dpy, Drawable d, unsigned width, unsigned height,
                       unsigned depth) {
  if (width == 0 || height == 0 || width > kMaxPixmapSide || height > kMaxPixmapSide)
    return 0;
  if ((unsigned long long)width * height > kMaxPixels) return 0;
  // A refusal (BadAlloc) must not reach the program's error handler, which
  // ends the program by default.
  XSync(dpy, False);
  g_failed = false;
  XErrorHandler old = XSetErrorHandler(TrapError);
  Pixmap p = XCreatePixmap(dpy, d, width, height, depth);
  XSync(dpy, False);
  XSetErrorHandler(old);
  if (g_failed) return 0;
  return p;
}

void Warn(Widget w, const char *text) {
  XtAppWarning(XtWidgetToApplicationContext(w), const_cast<char *>(text));
}

}  // namespace quonwidgets

namespace quonwidgets {

GC CreateGCForWidget(Widget w, Drawable d, unsigned long mask, XGCValues *values) {
  Display *dpy = XtDisplay(w);
  if (d) return XCreateGC(dpy, d, mask, values);
  Pixmap scratch = XCreatePixmap(dpy, RootWindowOfScreen(XtScreen(w)), 1, 1, w->core.depth);
  GC gc = XCreateGC(dpy, scratch, mask, values);
  XFreePixmap(dpy, scratch);
  return gc;
}

}  // namespace quonwidgets
