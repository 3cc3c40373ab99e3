/* The rubber rectangle, the grid, the snap rule and the overlap test of the
   design-area controller. */
#include "designer/dispint.h"

#include "model/geometry.h"
#include "model/project.h"
#include "shell/appres.h"
#include "types/payload.h"
#include "types/static.h"
#include <Xm/Xm.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Paints the drag outline and the grid dots straight into the preview's windows and answers
// geometry questions for the operations. An operation changes left, top, right and bottom in
// DesignState; showing copies them to the drawn fields and XORs the outline, moving XORs the old
// copy away before taking the new one, and hiding XORs it once more. Coordinates are relative to a
// container or widget, so an origin must be set before the first drawing and kept until the
// outline is hidden. Outline and grid share one graphics context, whose function and subwindow
// mode the grid changes for itself.
enum { kGridWord = 0, kFractionBaseWord = 0 };

Position Pos(Widget w, const char *name) {
  Position value = 0;
  if (DispIsLive(w)) XtVaGetValues(w, name, &value, nullptr);
  return value;
}

/* A widget with a window to draw on. */
bool Usable(Widget w) { return w && GetWidgetStatus(w) == 1; }

Widget RootForm(void) {
  CtRec *root = DispRootContainer();
  return root && root->Self ? root->Self->Live : nullptr;
}

void DispCreateGC(Widget w) {
  DesignState *s = DispState();
  if (s->gc || !Usable(w)) return;
  XGCValues values;
  values.function = GXxor;
  values.line_style = LineOnOffDash;
  s->gc = XCreateGC(XtDisplay(w), XtWindow(w), GCFunction | GCLineStyle, &values);
  s->gcDisplay = XtDisplay(w);
  // Without IncludeInferiors the child widgets' windows would cut the outline off.
  XSetSubwindowMode(s->gcDisplay, s->gc, IncludeInferiors);
}

void DispSetRubberColor(const char *name, Widget w, GC gc) {
  if (!name || !*name || !Usable(w) || !gc) return;
  Display *dpy = XtDisplay(w);
  Colormap cmap = DefaultColormapOfScreen(XtScreen(w));
  XColor exact, screen;
  if (!XLookupColor(dpy, cmap, name, &exact, &screen)) return;
  if (!XAllocColor(dpy, cmap, &screen)) return;
  Pixel background = 0;
  Widget root = RootForm();
  if (DispIsLive(root)) XtVaGetValues(root, XmNbackground, &background, nullptr);
  // XOR with the background makes the colour appear on plain background: pixel 5 over background 3
  // gives foreground 6, 3 ^ 6 shows 5, and a second drawing 5 ^ 6 brings back 3.
  XSetForeground(dpy, gc, screen.pixel ^ background);
  XFlush(dpy);
}

void AddSegment(std::vector<XSegment> &segs, int x1, int y1, int x2, int y2) {
  const DesignState *s = DispState();
  XSegment seg;
  seg.x1 = static_cast<short>(x1 + s->originX);
  seg.y1 = static_cast<short>(y1 + s->originY);
  seg.x2 = static_cast<short>(x2 + s->originX);
  seg.y2 = static_cast<short>(y2 + s->originY);
  segs.push_back(seg);
}

/* The outline, with its thirds unless Prj.SimpleB is set. */
void Figure(std::vector<XSegment> &segs, int x1, int y1, int x2, int y2) {
  AddSegment(segs, x1, y1, x2, y1);
  AddSegment(segs, x2, y1, x2, y2);
  AddSegment(segs, x2, y2, x1, y2);
  AddSegment(segs, x1, y2, x1, y1);
  PrjRec *prj = GetCurrentProject();
  if (prj && prj->Options && prj->Options->SimpleB) return;
  int w3 = (x2 - x1) / 3, h3 = (y2 - y1) / 3;
  AddSegment(segs, x1 + w3, y1, x1 + w3, y2);
  AddSegment(segs, x1 + 2 * w3, y1, x1 + 2 * w3, y2);
  AddSegment(segs, x1, y1 + h3, x2, y1 + h3);
  AddSegment(segs, x1, y1 + 2 * h3, x2, y1 + 2 * h3);
}

/* One XOR drawing of the drawn copy. */
void DispDrawRubber(void) {
  DesignState *s = DispState();
  Widget root = RootForm();
  if (!Usable(root)) return;
  DispCreateGC(root);
  if (!s->gc) return;
  DispSetRubberColor(GetRubberColor(), root, s->gc);
  // DispDrawGrid leaves GXset in the shared context, which could not erase an outline, so XOR is
  // set again here.
  XSetFunction(s->gcDisplay, s->gc, GXxor);
  // The minimum size changes the drawn copy, not the operation's rectangle: 50 to 53 with a
  // minimum of 10 is drawn to 60. A repeated drawing finds exactly the minimum and changes
  // nothing, so it hits the same pixels and erases them.
  if (std::abs(s->drawnLeft - s->drawnRight) < s->minRubberWidth)
    s->drawnRight = s->drawnLeft + s->minRubberWidth;
  if (std::abs(s->drawnTop - s->drawnBottom) < s->minRubberHeight)
    s->drawnBottom = s->drawnTop + s->minRubberHeight;
  std::vector<XSegment> segs;
  Figure(segs, s->drawnLeft - s->insetLeft, s->drawnTop - s->insetTop,
         s->drawnRight + s->insetRight, s->drawnBottom + s->insetBottom);
  // With no insets both figures would coincide and XOR each other away, so the inner one is drawn
  // just for a frame.
  if (s->insetLeft || s->insetTop || s->insetRight || s->insetBottom)
    Figure(segs, s->drawnLeft, s->drawnTop, s->drawnRight, s->drawnBottom);
  XDrawSegments(XtDisplay(root), XtWindow(root), s->gc, segs.data(), static_cast<int>(segs.size()));
}

void CopyToDrawn(DesignState *s) {
  s->drawnLeft = s->left;
  s->drawnTop = s->top;
  s->drawnRight = s->right;
  s->drawnBottom = s->bottom;
}

bool Inside(int v, int low, int high) { return low < v && v < high; }

}  // namespace

/* The overlap rules of one candidate. */
bool DispOverlapsRecord(WidRec *k, int l, int t, int r, int b) {
  // Needs l <= r and t <= b. Looking for a corner strictly inside the record is not enough: record
  // 20..40 by 0..100 and rectangle 0..60 by 30..50 form a cross without one, and the edge test
  // across the record's span finds it. The last two tests catch full containment, equal edges
  // included.
  int kl = GetWidgetLeft(k), kt = GetWidgetTop(k), kr = GetWidgetRight(k), kb = GetWidgetBottom(k);
  const int xs[] = {l, l, r, r}, ys[] = {t, b, t, b};
  for (int i = 0; i < 4; i++)
    if (Inside(xs[i], kl, kr) && Inside(ys[i], kt, kb)) return true;
  if (kl >= l && kr <= r && (Inside(t, kt, kb) || Inside(b, kt, kb))) return true;
  if (kt >= t && kb <= b && (Inside(l, kl, kr) || Inside(r, kl, kr))) return true;
  if (kl >= l && kr <= r && kt >= t && kb <= b) return true;
  if (l >= kl && r <= kr && t >= kt && b <= kb) return true;
  return false;
}

namespace {

/* The grid spacing of a container. */
void Spacing(CtRec *ct, double *gx, double *gy) {
  *gx = *gy = 1.0;
  // A static container gives its spacing directly; a dynamic one divides its size in whole pixels,
  // so width 250 with 100 parts gives 2. Other types, a zero divisor and results below 1 end at 1,
  // which snaps to plain pixels and draws no dots.
  WidRec *self = ct ? ct->Self : nullptr;
  if (self && self->Typ == WT_STATIC) {
    *gx = *gy = PayloadInt(self, kGridWord);
  } else if (self && self->Typ == WT_DYNAMIC) {
    unsigned n = static_cast<unsigned>(PayloadInt(self, kFractionBaseWord));
    if (n) {
      *gx = GetWidgetWidth(self) / n;
      *gy = GetWidgetHeight(self) / n;
    }
  }
  if (*gx < 1) *gx = 1.0;
  if (*gy < 1) *gy = 1.0;
}

void DispDrawGrid(Widget w, int width, int height, double gx, double gy, bool remove) {
  DesignState *s = DispState();
  if (gx < 2 || gy < 2 || !s->gc) return;
  if (remove) {
    if (Usable(w)) XClearWindow(XtDisplay(w), XtWindow(w));
    return;
  }
  if (!Usable(w)) return;
  DispSetRubberColor(GetRubberColor(), w, s->gc);
  // GXset ignores the previous pixels, so dots cannot be undone by a second drawing; removal
  // clears the window instead.
  XSetFunction(s->gcDisplay, s->gc, GXset);
  // Dots stay off the child widgets; the mode goes back afterwards because the outline must cross
  // them.
  XSetSubwindowMode(s->gcDisplay, s->gc, ClipByChildren);
  std::vector<XPoint> points;
  points.reserve(static_cast<size_t>(width / gx * height / gy) + 1);
  for (double x = gx; x < width; x += gx)
    for (double y = gy; y < height; y += gy) {
      XPoint p;
      p.x = static_cast<short>(static_cast<int>(x));
      p.y = static_cast<short>(static_cast<int>(y));
      points.push_back(p);
    }
  XDrawPoints(XtDisplay(w), XtWindow(w), s->gc, points.data(), static_cast<int>(points.size()),
              CoordModeOrigin);
  XSetSubwindowMode(s->gcDisplay, s->gc, IncludeInferiors);
}

}  // namespace

// With g = 5, 17 gives 15 and 18 gives 20. The cast cuts toward zero, so -13 gives -10.
int DispSnap(int v, double g) {
  if (g <= 0) return v;
  return static_cast<int>(g * static_cast<int>(v / g + 0.5));
}

// Climbs from ct to the root, which adds nothing itself, and adds to the caller's values. At the
// top the larger of shadow and title counts: frame y 20, shadow 2, title 14, border 0, margin 3
// and own border 1 add 38.
void DispAddContainerOffset(CtRec *ct, int *x, int *y) {
  for (; ct && ct->Parent; ct = ct->Parent) {
    Widget frame = ct->Frame ? ct->Frame->Live : nullptr;
    int shadow = DispDimension(frame, XmNshadowThickness);
    int title = ct->Self ? static_cast<int>(GetFrameTitleHeight(ct->Self)) : 0;
    *x += Pos(frame, XmNx) + shadow + DispDimension(frame, XmNborderWidth) +
          DispDimension(frame, XmNmarginWidth);
    *y += Pos(frame, XmNy) + std::max(shadow, title) + DispDimension(frame, XmNborderWidth) +
          DispDimension(frame, XmNmarginHeight);
    int border = ct->Self ? DispDimension(ct->Self->Live, XmNborderWidth) : 0;
    *x += border;
    *y += border;
  }
}

void DispWidgetOrigin(WidRec *w) {
  DesignState *s = DispState();
  Widget live = DispPlainLive(w);
  int x = Pos(live, XmNx), y = Pos(live, XmNy);
  DispAddContainerOffset(w ? w->Owner : nullptr, &x, &y);
  s->originX = x;
  s->originY = y;
}

void DispContainerOrigin(CtRec *ct) {
  DesignState *s = DispState();
  int x = 0, y = 0;
  DispAddContainerOffset(ct, &x, &y);
  s->originX = x;
  s->originY = y;
}

// An outline already on screen must be hidden first, since its drawn copy is overwritten here and
// could no longer be erased.
void DispShowRubber(void) {
  DesignState *s = DispState();
  CopyToDrawn(s);
  DispDrawRubber();
  s->rubberShown = 1;
}

void DispMoveRubber(void) {
  DesignState *s = DispState();
  if (!s->rubberShown) return;
  if (s->left == s->drawnLeft && s->top == s->drawnTop && s->right == s->drawnRight &&
      s->bottom == s->drawnBottom)
    return;
  DispDrawRubber();
  CopyToDrawn(s);
  DispDrawRubber();
}

void DispHideRubber(void) {
  DesignState *s = DispState();
  // A second hide would XOR the outline back onto the screen.
  if (!s->rubberShown) return;
  DispDrawRubber();
  s->rubberShown = 0;
}

void DispNormalizeRect(void) {
  DesignState *s = DispState();
  if (s->right < s->left) std::swap(s->left, s->right);
  if (s->bottom < s->top) std::swap(s->top, s->bottom);
}

void DispShowRubberGeometry(WidRec *w, int l, int t, int r, int b) {
  DispShowGeometry(w, std::min(l, r), std::min(t, b), std::abs(r - l), std::abs(b - t));
}

void DispComputeGrid(CtRec *ct) {
  DesignState *s = DispState();
  Spacing(ct, &s->gridX, &s->gridY);
}

void DispUpdateGrid(void) {
  DesignState *s = DispState();
  if (!s->gridShown) return;
  if (s->gridContainer && s->gridContainer == s->pointerContainer && !s->gridStale) return;
  s->gridStale = 0;
  if (CtRec *old = s->gridContainer) {
    Widget live = old->Self ? old->Self->Live : nullptr;
    DispCreateGC(live);
    double gx, gy;
    Spacing(old, &gx, &gy);
    DispDrawGrid(live, DispDimension(live, XmNwidth), DispDimension(live, XmNheight), gx, gy, true);
    s->gridContainer = nullptr;
  }
  if (CtRec *ct = s->pointerContainer) {
    Widget live = ct->Self ? ct->Self->Live : nullptr;
    DispCreateGC(live);
    double gx, gy;
    Spacing(ct, &gx, &gy);
    DispDrawGrid(live, DispDimension(live, XmNwidth), DispDimension(live, XmNheight), gx, gy,
                 false);
    s->gridContainer = ct;
  }
}

void DispFreeGC(void) {
  DesignState *s = DispState();
  if (s && s->gc && s->gcDisplay) XFreeGC(s->gcDisplay, s->gc);
  if (s) s->gc = nullptr;
}

// Orders the corners, then returns the first hit in list order, plain widgets before
// sub-containers, which are judged by their own record.
WidRec *DispFindOverlap(CtRec *ct, WidRec *self, int l, int t, int r, int b) {
  DesignState *s = DispState();
  if (!ct || (s && s->overlapAllowed)) return nullptr;
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  for (WidRec *k = ct->Widgets; k; k = k->Next)
    if (k != self && DispOverlapsRecord(k, l, t, r, b)) return k;
  for (CtRec *sub = ct->Subs; sub; sub = sub->Next)
    if (sub->Self && sub->Self != self && DispOverlapsRecord(sub->Self, l, t, r, b)) return sub->Self;
  return nullptr;
}
