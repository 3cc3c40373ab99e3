// Helpers for the tests of the widget library: toolkit warnings caught by
// text, window pixels read back with xwd and ImageMagick, and drawable
// pixels read with XGetImage.
#pragma once
#include "support/files.h"
#include "support/process.h"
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

// The pixels of a window as the server shows it: xwd reads the window,
// ImageMagick writes its pixels as text ("x,y: (...)  #RRGGBB ...").
class Shot {
 public:
  explicit Shot(Widget w) {
    XSync(XtDisplay(w), False);
    quontest::TempDir dir("quon-shot");
    std::string file = dir.File("w.xwd");
    char id[32];
    snprintf(id, sizeof id, "0x%lx", (unsigned long)XtWindow(w));
    std::string out;
    if (quontest::Capture({"xwd", "-silent", "-id", id, "-out", file}, &out) != 0) return;
    if (quontest::Capture({"convert", file, "-depth", "8", "txt:-"}, &out) != 0) return;
    size_t at = 0;
    while (at < out.size()) {
      size_t end = out.find('\n', at);
      if (end == std::string::npos) end = out.size();
      std::string line = out.substr(at, end - at);
      at = end + 1;
      int x, y;
      size_t hash = line.find('#');
      if (line.empty() || line[0] == '#' || hash == std::string::npos) continue;
      if (sscanf(line.c_str(), "%d,%d:", &x, &y) != 2) continue;
      unsigned rgb = 0;
      if (sscanf(line.c_str() + hash + 1, "%6x", &rgb) != 1) continue;
      pixels_[{x, y}] = rgb;
      width_ = std::max(width_, x + 1);
      height_ = std::max(height_, y + 1);
    }
  }
  bool Ok() const { return !pixels_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // 0xRRGGBB, or 0xffffffff outside the window.
  unsigned At(int x, int y) const {
    auto it = pixels_.find({x, y});
    return it == pixels_.end() ? 0xffffffffu : it->second;
  }

 private:
  std::map<std::pair<int, int>, unsigned> pixels_;
  int width_ = 0, height_ = 0;
};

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
