// Finding the windows of other clients on the test display: a program a
// test started shows its window there, and the builder's boxes come and go
// meanwhile. Every lookup walks the window tree while it holds the server,
// so a window that another client destroys during the walk can neither end
// the walk with an X error nor be half seen: the answer is the display as it
// stood at one moment.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <regex.h>

#include <cstring>
#include <string>
#include <vector>

namespace quontest {

// What a lookup asks for: a window whose title (_NET_WM_NAME, else
// WM_NAME) or class (WM_CLASS's class part) matches an extended regular
// expression, case ignored, as `xdotool search --name/--class` matches;
// an empty pattern matches any window. With only_visible the window must
// be viewable (mapped, and every ancestor mapped).
struct WindowQuery {
  std::string name;
  std::string cls;
  bool only_visible = true;
  bool first_only = false;
};

namespace detail {

inline std::string WindowTitle(Display *dpy, Window w) {
  Atom net_name = XInternAtom(dpy, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  std::string title;
  if (XGetWindowProperty(dpy, w, net_name, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data && type == utf8 && format == 8) {
    title.assign(reinterpret_cast<char *>(data), count);
  } else {
    XTextProperty text{};
    if (XGetWMName(dpy, w, &text) && text.value) {
      title.assign(reinterpret_cast<char *>(text.value), text.nitems);
    }
    if (text.value) XFree(text.value);
  }
  if (data) XFree(data);
  return title;
}

inline std::string WindowClass(Display *dpy, Window w) {
  XClassHint hint{};
  std::string cls;
  if (XGetClassHint(dpy, w, &hint)) {
    if (hint.res_class) cls = hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  return cls;
}

class Pattern {
 public:
  explicit Pattern(const std::string &text) : empty_(text.empty()) {
    if (!empty_) ok_ = regcomp(&re_, text.c_str(), REG_EXTENDED | REG_ICASE | REG_NOSUB) == 0;
  }
  ~Pattern() {
    if (!empty_ && ok_) regfree(&re_);
  }
  Pattern(const Pattern &) = delete;
  Pattern &operator=(const Pattern &) = delete;
  bool Valid() const { return empty_ || ok_; }
  bool Matches(const std::string &s) const {
    return empty_ || (ok_ && regexec(&re_, s.c_str(), 0, nullptr, 0) == 0);
  }
  bool Empty() const { return empty_; }

 private:
  regex_t re_{};
  bool empty_;
  bool ok_ = false;
};

struct Walk {
  Display *dpy;
  const WindowQuery &query;
  const Pattern &name;
  const Pattern &cls;
  std::vector<Window> found;

  bool Matches(Window w) {
    if (query.only_visible) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable) return false;
    }
    if (!name.Empty() && !name.Matches(WindowTitle(dpy, w))) return false;
    if (!cls.Empty() && !cls.Matches(WindowClass(dpy, w))) return false;
    return true;
  }
  // The order of `xdotool search`: a window's matching children bottom to
  // top, then the windows below each child in turn.
  void Descend(Window w) {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &kids, &n)) return;
    for (unsigned i = 0; i < n && !Done(); i++)
      if (Matches(kids[i])) found.push_back(kids[i]);
    for (unsigned i = 0; i < n && !Done(); i++) Descend(kids[i]);
    if (kids) XFree(kids);
  }
  bool Done() const { return query.first_only && !found.empty(); }
};

}  // namespace detail

// The windows that match, in the order `xdotool search` lists them; empty
// when none does or a pattern is not a valid expression (`valid` says so).
inline std::vector<Window> FindWindows(Display *dpy, const WindowQuery &query,
                                       bool *valid = nullptr) {
  detail::Pattern name(query.name), cls(query.cls);
  if (valid) *valid = name.Valid() && cls.Valid();
  if (!name.Valid() || !cls.Valid()) return {};
  detail::Walk walk{dpy, query, name, cls, {}};
  XGrabServer(dpy);
  walk.Descend(DefaultRootWindow(dpy));
  XUngrabServer(dpy);
  XSync(dpy, False);
  return walk.found;
}

// A viewable top-level window of the display (a child of the root, or the
// client window in a window manager's frame) whose class is `cls`, or 0.
inline Window FindClientWindow(Display *dpy, const char *cls) {
  WindowQuery query;
  query.cls = std::string("^") + cls + "$";
  query.first_only = true;
  std::vector<Window> found = FindWindows(dpy, query);
  return found.empty() ? 0 : found.front();
}

}  // namespace quontest
