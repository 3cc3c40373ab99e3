// The pointer's cursor as the server shows it (XFIXES; link libXfixes).
#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <vector>

namespace quontest {

// The cursor the server shows now, as an image (size, hot spot, pixels),
// to compare with a cursor shown on purpose; empty when it cannot be read.
inline std::vector<unsigned long> CursorImage(Display *dpy) {
  XFixesCursorImage *image = XFixesGetCursorImage(dpy);
  std::vector<unsigned long> out;
  if (!image) return out;
  out.push_back(image->width);
  out.push_back(image->height);
  out.push_back(image->xhot);
  out.push_back(image->yhot);
  out.insert(out.end(), image->pixels, image->pixels + image->width * image->height);
  XFree(image);
  return out;
}

}  // namespace quontest
