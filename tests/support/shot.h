// The pixels of a window read back from the X server with real tools.
#pragma once
#include "support/files.h"
#include "support/process.h"

#include <X11/Intrinsic.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quontest {

// The pixels of a window as the server shows it: xwd reads the window,
// ImageMagick writes its pixels as text ("x,y: (...)  #RRGGBB ...").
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
  int Width() const { return width_; }
  int Height() const { return height_; }
  // 0xRRGGBB, or 0xffffffff outside the window or the part read.
  unsigned At(int x, int y) const {
    auto it = pixels_.find({x, y});
    return it == pixels_.end() ? 0xffffffffu : it->second;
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
    convert.insert(convert.end(), {"-depth", "8", "txt:-"});
    if (Capture(convert, &out) != 0) return;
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
      pixels_[{x + dx, y + dy}] = rgb;
      width_ = std::max(width_, x + dx + 1);
      height_ = std::max(height_, y + dy + 1);
    }
  }

  std::map<std::pair<int, int>, unsigned> pixels_;
  int width_ = 0, height_ = 0;
};

}  // namespace quontest
