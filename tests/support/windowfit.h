// Whether a window shows itself whole: the shell inside the screen, and every
// label, button and toggle at least as large as its text needs and inside
// each widget that holds it, so that no label is cut.
#pragma once

#include "foundation/texthelp.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/CompositeP.h>
#include <Xm/Xm.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/ScrolledW.h>
#include <string>
#include <vector>

namespace quontest {

// The widget's path of names below the shell, for messages.
inline std::string FitPath(Widget w) {
  std::string path;
  for (Widget p = w; p && !XtIsShell(p); p = XtParent(p))
    path = std::string(XtName(p)) + (path.empty() ? "" : "/" + path);
  return path;
}

// The width and height a label, button or toggle (widget or gadget) needs
// to show its text whole: the text's extent in its render table with the
// margins, shadow and highlight the toolkit puts around it. False for a
// label that shows a picture or no text.
inline bool LabelNeeds(Widget w, Dimension *width, Dimension *height) {
  unsigned char type = XmSTRING;
  XmString label = nullptr;
  XmRenderTable table = nullptr;
  Dimension ml = 0, mr = 0, mt = 0, mb = 0, mw = 0, mh = 0, shadow = 0, highlight = 0;
  XtVaGetValues(w, XmNlabelType, &type, XmNlabelString, &label, XmNrenderTable, &table,
                XmNmarginLeft, &ml, XmNmarginRight, &mr, XmNmarginTop, &mt, XmNmarginBottom, &mb,
                XmNmarginWidth, &mw, XmNmarginHeight, &mh, XmNshadowThickness, &shadow,
                XmNhighlightThickness, &highlight, nullptr);
  if (type != XmSTRING || !label || !table) {
    if (label) XmStringFree(label);
    return false;
  }
  Dimension tw = 0, th = 0;
  XmStringExtent(table, label, &tw, &th);
  XmStringFree(label);
  if (tw == 0) return false;
  *width = static_cast<Dimension>(tw + ml + mr + 2 * (mw + shadow + highlight));
  *height = static_cast<Dimension>(th + mt + mb + 2 * (mh + shadow + highlight));
  return true;
}

// The rectangle of a widget or gadget in its shell's coordinates.
struct FitRect {
  int x, y, width, height;
};
inline FitRect RectInShell(Widget w) {
  FitRect r{0, 0, w->core.width, w->core.height};
  for (Widget p = w; p && !XtIsShell(p); p = XtParent(p)) {
    r.x += p->core.x + p->core.border_width;
    r.y += p->core.y + p->core.border_width;
  }
  return r;
}

// A scrolled window's work area may be larger than what shows of it.
inline bool ScrolledInside(Widget w) {
  for (Widget p = XtParent(w); p && !XtIsShell(p); p = XtParent(p))
    if (XmIsScrolledWindow(p)) return true;
  return false;
}

inline void CollectFitProblems(Widget w, std::vector<std::string> *out) {
  if (!XtIsManaged(w) && !XtIsShell(w)) return;
  if (XmIsLabel(w) || XmIsLabelGadget(w)) {
    Dimension nw = 0, nh = 0;
    if (LabelNeeds(w, &nw, &nh) && !ScrolledInside(w)) {
      std::string text;
      XmString s = nullptr;
      XtVaGetValues(w, XmNlabelString, &s, nullptr);
      text = XmStringPlainText(s);
      if (s) XmStringFree(s);
      if (nw > w->core.width || nh > w->core.height)
        out->push_back(FitPath(w) + " \"" + text + "\" needs " + std::to_string(nw) + "x" +
                       std::to_string(nh) + ", has " + std::to_string(w->core.width) + "x" +
                       std::to_string(w->core.height));
      FitRect r = RectInShell(w);
      for (Widget p = XtParent(w); p; p = XtParent(p)) {
        FitRect pr = XtIsShell(p) ? FitRect{0, 0, p->core.width, p->core.height} : RectInShell(p);
        if (r.x < pr.x || r.y < pr.y || r.x + r.width > pr.x + pr.width ||
            r.y + r.height > pr.y + pr.height) {
          auto str = [](const FitRect &q) {
            return std::to_string(q.width) + "x" + std::to_string(q.height) + "+" +
                   std::to_string(q.x) + "+" + std::to_string(q.y);
          };
          out->push_back(FitPath(w) + " \"" + text + "\" " + str(r) + " reaches out of " +
                         (XtIsShell(p) ? std::string("the window") : FitPath(p)) + " " + str(pr));
          break;
        }
        if (XtIsShell(p)) break;
      }
    }
  }
  if (XtIsComposite(w)) {
    CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
    for (Cardinal i = 0; i < c->composite.num_children; ++i)
      CollectFitProblems(c->composite.children[i], out);
  }
}

// What of a shown shell does not fit: the shell reaching out of a screen of
// the given size, labels cut or reaching out of their holders. Empty when
// the window shows itself whole.
inline std::vector<std::string> WindowFitProblems(Widget shell, int screenWidth, int screenHeight) {
  std::vector<std::string> out;
  if (!shell || !XtIsRealized(shell)) {
    out.push_back("no window");
    return out;
  }
  Display *dpy = XtDisplay(shell);
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(dpy, XtWindow(shell), DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
  int width = shell->core.width, height = shell->core.height;
  if (x < 0 || y < 0 || x + width > screenWidth || y + height > screenHeight)
    out.push_back("window " + std::to_string(width) + "x" + std::to_string(height) + "+" +
                  std::to_string(x) + "+" + std::to_string(y) + " is not inside the screen " +
                  std::to_string(screenWidth) + "x" + std::to_string(screenHeight));
  CompositeWidget c = reinterpret_cast<CompositeWidget>(shell);
  for (Cardinal i = 0; i < c->composite.num_children; ++i)
    CollectFitProblems(c->composite.children[i], &out);
  return out;
}

}  // namespace quontest
