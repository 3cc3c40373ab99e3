// quon_xfind [--onlyvisible] [--first] [--name PATTERN] [--class PATTERN]
//
// Prints the windows of the display that match, one decimal id a line, in
// the order `xdotool search` gives them, and answers 0 when it found one,
// 1 when none matches, 2 on a usage error or without a display. Unlike a
// plain tree walk it holds the server while it looks, so a window another
// client destroys meanwhile cannot end the lookup empty-handed: the script
// tests find their windows through it (xwait.sh) while the builder's boxes
// come and go.
#include "support/topwindows.h"

#include <cstdio>
#include <cstring>

namespace {

int Usage() {
  fprintf(stderr,
          "usage: quon_xfind [--onlyvisible] [--first] [--name PATTERN] [--class PATTERN]\n");
  return 2;
}

// The walk holds the server, so no window goes during it; should an error
// come all the same, the lookup goes on rather than ending the process.
int IgnoreErrors(Display *, XErrorEvent *) { return 0; }

}  // namespace

int main(int argc, char **argv) {
  quontest::WindowQuery query;
  query.only_visible = false;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "--onlyvisible") == 0) {
      query.only_visible = true;
    } else if (strcmp(argv[i], "--first") == 0) {
      query.first_only = true;
    } else if (strcmp(argv[i], "--name") == 0 && i + 1 < argc) {
      query.name = argv[++i];
    } else if (strcmp(argv[i], "--class") == 0 && i + 1 < argc) {
      query.cls = argv[++i];
    } else {
      return Usage();
    }
  }
  if (query.name.empty() && query.cls.empty()) return Usage();
  Display *dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    fprintf(stderr, "quon_xfind: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  bool valid = true;
  std::vector<Window> found = quontest::FindWindows(dpy, query, &valid);
  XCloseDisplay(dpy);
  if (!valid) {
    fprintf(stderr, "quon_xfind: not a regular expression\n");
    return 2;
  }
  for (Window w : found) printf("%lu\n", static_cast<unsigned long>(w));
  return found.empty() ? 1 : 0;
}
