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

namespace quontest {

// The pixels of a window as the server shows it: xwd reads the window,
// ImageMagick writes its pixels as text ("x,y: (...)  #RRGGBB ...").
class Shot {
 public:
  explicit Shot(Widget w) : Shot(XtDisplay(w), XtWindow(w)) {}
  // Any window of the display, another client's too.
  Shot(Display *dpy, unsigned long window) {
    XSync(dpy, False);
    TempDir dir("quon-shot");
    std::string file = dir.File("w.xwd");
    char id[32];
    snprintf(id, sizeof id, "0x%lx", window);
    std::string out;
    if (Capture({"xwd", "-silent", "-id", id, "-out", file}, &out) != 0) return;
    if (Capture({"convert", file, "-depth", "8", "txt:-"}, &out) != 0) return;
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

}  // namespace quontest
