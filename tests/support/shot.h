// The pixels of a window read back from the X server with real tools.
#pragma once
#include "support/files.h"
#include "support/process.h"

#include <X11/Intrinsic.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace quontest {

// The pixels of a window as the server shows it: xwd reads the window,
// ImageMagick writes its pixels as a binary PPM (8 bits a channel).
class Shot {
 public:
  explicit Shot(Widget w) : Shot(XtDisplay(w), XtWindow(w)) {}
  // Any window of the display, another client's too.
  Shot(Display *dpy, unsigned long window) { Read(dpy, window, nullptr); }
  // Only the part of the window in the rectangle (window coordinates; a
  // part of the screen, say, which reads far quicker than all of it). The
  // pixels keep their window coordinates; those of the rectangle that lie
  // outside the window are not read.
  Shot(Display *dpy, unsigned long window, int x, int y, int width, int height) {
    const Rect part = {x, y, width, height};
    Read(dpy, window, &part);
  }

  bool Ok() const { return !pixels_.empty(); }
  int Width() const { return Ok() ? x0_ + width_ : 0; }
  int Height() const { return Ok() ? y0_ + height_ : 0; }
  // 0xRRGGBB, or 0xffffffff outside the window or the part read.
  unsigned At(int x, int y) const {
    x -= x0_;
    y -= y0_;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xffffffffu;
    return pixels_[static_cast<size_t>(y) * width_ + x];
  }

 private:
  struct Rect {
    int x, y, width, height;
  };

  void Read(Display *dpy, unsigned long window, const Rect *part) {
    XSync(dpy, False);
    TempDir dir("quon-shot");
    std::string file = dir.File("w.xwd");
    char id[32];
    snprintf(id, sizeof id, "0x%lx", window);
    std::string out;
    if (Capture({"xwd", "-silent", "-id", id, "-out", file}, &out) != 0) return;
    std::vector<std::string> convert = {"convert", file};
    int dx = 0, dy = 0;
    if (part) {
      // Clipped to the window by hand: convert would move a rectangle that
      // starts left of or above the window.
      dx = std::max(part->x, 0);
      dy = std::max(part->y, 0);
      const int width = part->x + part->width - dx, height = part->y + part->height - dy;
      if (width <= 0 || height <= 0) return;
      char geometry[64];
      snprintf(geometry, sizeof geometry, "%dx%d+%d+%d", width, height, dx, dy);
      convert.insert(convert.end(), {"-crop", geometry, "+repage"});
    }
    convert.insert(convert.end(), {"-depth", "8", "ppm:-"});
    if (Capture(convert, &out) != 0) return;
    // "P6", width, height and 255, each after white space or comments, and
    // one white-space byte; then the pixels.
    if (out.compare(0, 2, "P6") != 0) return;
    size_t at = 2;
    long fields[3] = {0, 0, 0};
    for (long &field : fields) {
      while (at < out.size() && (isspace(static_cast<unsigned char>(out[at])) || out[at] == '#')) {
        if (out[at] == '#') at = out.find('\n', at);
        if (at == std::string::npos) return;
        at++;
      }
      const size_t digits = at;
      while (at < out.size() && isdigit(static_cast<unsigned char>(out[at])))
        field = field * 10 + (out[at++] - '0');
      if (at == digits || field > 100000) return;
    }
    const int width = static_cast<int>(fields[0]), height = static_cast<int>(fields[1]);
    if (fields[2] != 255 || width <= 0 || height <= 0) return;
    const size_t count = static_cast<size_t>(width) * height;
    at++;
    if (out.size() < at + 3 * count) return;
    const unsigned char *rgb = reinterpret_cast<const unsigned char *>(out.data()) + at;
    pixels_.resize(count);
    for (size_t i = 0; i < count; i++, rgb += 3) pixels_[i] = rgb[0] << 16 | rgb[1] << 8 | rgb[2];
    x0_ = dx;
    y0_ = dy;
    width_ = width;
    height_ = height;
  }

  std::vector<unsigned> pixels_;
  int x0_ = 0, y0_ = 0, width_ = 0, height_ = 0;
};

}  // namespace quontest
