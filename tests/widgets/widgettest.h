// Helpers for the tests of the widget library: toolkit warnings caught by
// text, window pixels read back with xwd and ImageMagick, and drawable
// pixels read with XGetImage.
#pragma once
#include "support/files.h"
#include "support/process.h"
#include "support/shot.h"
#include "support/xtest.h"

#include <X11/Intrinsic.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace widgettest {

// Collects the toolkit warnings issued while it lives.
class Warnings {
 public:
  Warnings() {
    Log().clear();
    old_ = XtAppSetWarningHandler(quontest::App(), Collect);
    old_msg_ = XtAppSetWarningMsgHandler(quontest::App(), CollectMsg);
  }
  ~Warnings() {
    XtAppSetWarningHandler(quontest::App(), old_);
    XtAppSetWarningMsgHandler(quontest::App(), old_msg_);
  }
  Warnings(const Warnings &) = delete;
  Warnings &operator=(const Warnings &) = delete;
  const std::vector<std::string> &All() const { return Log(); }
  int Count(const std::string &text) const {
    int n = 0;
    for (const std::string &w : Log()) n += w == text;
    return n;
  }
  int CountStartingWith(const std::string &prefix) const {
    int n = 0;
    for (const std::string &w : Log()) n += w.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
  void Clear() { Log().clear(); }
  std::string Text() const {
    std::string all;
    for (const std::string &w : Log()) all += w + "\n";
    return all;
  }

 private:
  static std::vector<std::string> &Log() {
    static std::vector<std::string> log;
    return log;
  }
  static void Collect(String text) { Log().push_back(text ? text : ""); }
  static void CollectMsg(String name, String, String, String deflt, String *, Cardinal *) {
    Log().push_back(std::string(name ? name : "") + ": " + (deflt ? deflt : ""));
  }
  XtErrorHandler old_;
  XtErrorMsgHandler old_msg_;
};

using quontest::Shot;

// The pixel value of a drawable (pixmap or window) at (x, y).
inline unsigned long PixelOf(Display *dpy, Drawable d, int x, int y) {
  XImage *image = XGetImage(dpy, d, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return ~0ul;
  unsigned long p = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return p;
}

// A colour allocated by name, and its 0xRRGGBB value on the 24-bit server.
inline Pixel Color(const char *name) {
  Display *dpy = quontest::Dpy();
  XColor exact, screen;
  XAllocNamedColor(dpy, DefaultColormap(dpy, DefaultScreen(dpy)), name, &screen, &exact);
  return screen.pixel;
}
inline unsigned Rgb(Pixel p) {
  Display *dpy = quontest::Dpy();
  XColor c;
  c.pixel = p;
  XQueryColor(dpy, DefaultColormap(dpy, DefaultScreen(dpy)), &c);
  return ((c.red >> 8) << 16) | ((c.green >> 8) << 8) | (c.blue >> 8);
}

// The font list of the server font "fixed" (made once, kept).
inline XmFontList FixedFontList() {
  static XmFontList list = XmFontListCreate(XLoadQueryFont(quontest::Dpy(), "fixed"),
                                            (char *)XmFONTLIST_DEFAULT_TAG);
  return list;
}

}  // namespace widgettest
