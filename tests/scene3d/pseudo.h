// The 8-bit PseudoColor X server of the 3-D library tests: a second private
// server beside the 24-bit TrueColor one, started on first use and stopped
// when the test program ends.
#pragma once
#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "support/xvfb.h"

namespace scenetest {

inline const std::string &PseudoName() {
  static quontest::ExtraXvfb server(8);
  return server.Name();
}

struct DisplayCloser {
  void operator()(Display *d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// A new connection to the PseudoColor server, or null.
inline DisplayPtr OpenPseudo() {
  const std::string &name = PseudoName();
  return DisplayPtr(name.empty() ? nullptr : XOpenDisplay(name.c_str()));
}

}  // namespace scenetest
