// Drawing of the XsTable widget: string cells, the frame painters, the
// expose method and the selection shown by inverting cells.
//
// A string cell is painted straight into the window from its text: the
// background of its image area (the cell, widened over empty neighbours
// while the text needs it) and the text, clipped to what the image would
// show. XsRecomputeCell has nothing to render; what the window shows is the
// same as if every change had been rendered at once into an image. A cell
// in view whose text changes while lockUpdate is set keeps showing its
// former text (a new record shows nothing) until it is recomputed; only
// cells in view can be repainted, so only their former texts are kept,
// never more than the view holds. A cell that changed out of view shows
// its text as it is when it comes into view. No server pixmap is
// held for string cells, so the server's memory does not grow with the
// number of cells.
#include "tableint.h"

#include <X11/IntrinsicP.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace xstable {
namespace {

// The server refuses drawables larger than this in either direction.
constexpr int kMaxImageSize = 32767;

struct ImageCache {
  // Cells in view that show an earlier text (NULL: nothing) rather than
  // their own.
  std::unordered_map<XsCellDataList, XmString> frozen;
  void Thaw() {
    for (auto &f : frozen)
      if (f.second) XmStringFree(f.second);
    frozen.clear();
  }
  void Thaw(XsCellDataList cell) {
    if (frozen.empty()) return;
    auto it = frozen.find(cell);
    if (it == frozen.end()) return;
    if (it->second) XmStringFree(it->second);
    frozen.erase(it);
  }
  // Sizes of the pixmaps of pixmap cells, so that painting asks the server
  // nothing.
  std::unordered_map<Pixmap, std::pair<unsigned, unsigned>> sizes;
  GC copyGC = nullptr;  // foregroundGC without graphics exposures
  GC clipGC = nullptr;  // the text GC with a clip, for texts cut by their area
  bool clearPending = false;
  unsigned long clearSerial = 0;
};

ImageCache *CacheOf(Widget w) { return static_cast<ImageCache *>(T(w).imageCache); }

ImageCache &Cache(Widget w) {
  if (!T(w).imageCache) T(w).imageCache = new ImageCache;
  return *CacheOf(w);
}

bool IsStringCell(XsCellDataList cell) { return cell && cell->datatype != XsPIXMAP_TYPE; }

// Width, height and depth of a cell's pixmap; false when it has none.
bool SizeOf(Widget w, Pixmap pixmap, unsigned &width, unsigned &height, unsigned &depth) {
  if (pixmap == None) return false;
  ImageCache &cache = Cache(w);
  auto it = cache.sizes.find(pixmap);
  if (it != cache.sizes.end()) {
    width = it->second.first & 0xFFFF;
    depth = it->second.first >> 16;
    height = it->second.second;
    return true;
  }
  Window root;
  int x, y;
  unsigned border;
  if (!XGetGeometry(XtDisplay(w), pixmap, &root, &x, &y, &width, &height, &border, &depth))
    return false;
  cache.sizes[pixmap] = {width | (depth << 16), height};
  return true;
}

// The text a string cell shows: its own, or the one it showed when it was
// frozen.
XmString ShownText(Widget w, XsCellDataList cell) {
  ImageCache &cache = Cache(w);
  if (!cache.frozen.empty()) {
    auto frozen = cache.frozen.find(cell);
    if (frozen != cache.frozen.end()) return frozen->second;
  }
  return cell->text;
}

// The area a string cell's text needs: at least the cell, wider or taller
// as the text asks, never beyond the server's drawable limit.
struct TextArea {
  int width, height;
  Dimension tw, th;
};

TextArea AreaOf(Widget w, XsCellDataList cell, XmString text) {
  XsTablePart &t = T(w);
  TextArea a{0, 0, 0, 0};
  if (text && t.fontList) XmStringExtent(t.fontList, text, &a.tw, &a.th);
  const int s = t.cellShadowThickness;
  const int m = cell->margin_width;
  const int cw = ColumnWidth(w, cell->column - 1);
  const int rh = RowHeight(w, cell->row - 1);
  const int need = a.tw + 2 * (s + m);
  a.width = std::min(kMaxImageSize, std::max(1, std::max(cw, need)));
  a.height = std::min(kMaxImageSize, std::max(1, std::max(rh, static_cast<int>(a.th))));
  return a;
}

// Paints a string cell's text area at (x, y), `shownWidth` by `shownHeight`
// of it: the background, then the text where it lies in the area.
void PaintText(Widget w, XsCellDataList cell, XmString text, const TextArea &a, int x, int y,
               int shownWidth, int shownHeight) {
  XsTablePart &t = T(w);
  ImageCache &cache = Cache(w);
  Display *display = XtDisplay(w);
  Window window = XtWindow(w);
  XmManagerWidget mw = reinterpret_cast<XmManagerWidget>(w);
  if (w->core.background_pixmap == XtUnspecifiedPixmap)
    XFillRectangle(display, window, mw->manager.background_GC, x, y, shownWidth, shownHeight);
  else
    XCopyArea(display, w->core.background_pixmap, window, cache.copyGC, 0, 0, shownWidth,
              shownHeight, x, y);
  if (!text || !t.fontList) return;
  const int s = t.cellShadowThickness;
  const int m = cell->margin_width;
  const int tx = m + s - 2, ty = a.height - a.th - (s + 2);
  const int room = std::max(0, a.width - 2 * (s + m));
  // The text box lies in [tx, tx + room) across (it never needs more than
  // room) and [ty, ty + th) down; beyond the shown part it is cut off.
  const bool cut = tx < 0 || ty < 0 || tx + room > shownWidth || ty + a.th > shownHeight;
  GC gc = t.foregroundGC;
  if (cut) {
    if (!cache.clipGC) cache.clipGC = XCreateGC(display, window, 0, nullptr);
    XCopyGC(display, t.foregroundGC, GCFunction | GCForeground | GCBackground | GCFont,
            cache.clipGC);
    XRectangle clip = {static_cast<short>(x), static_cast<short>(y),
                       static_cast<unsigned short>(shownWidth),
                       static_cast<unsigned short>(shownHeight)};
    XSetClipRectangles(display, cache.clipGC, 0, 0, &clip, 1, YXBanded);
    gc = cache.clipGC;
  }
  XmStringDraw(display, window, t.fontList, text, gc, x + tx, y + ty, room, cell->alignment,
               XmSTRING_DIRECTION_L_TO_R, nullptr);
}

// The frames and inversions of one redisplay, sent as a few requests at
// its end. Frames stay inside their cell's rectangle except the lines of a
// line frame, which reach one pixel into the right and lower neighbours;
// no fill of a later cell touches an earlier cell's frame, so painting every
// frame after every fill, and every inversion after every frame, gives the
// pixels of painting each cell in turn.
struct FrameBatch {
  std::vector<XRectangle> light, dark, inverted;
  std::vector<XSegment> lines;
};

void DrawFrame(Widget w, FrameBatch &batch, XsCellDataList cell, int x, int y, int width,
               int height) {
  XsTablePart &t = T(w);
  if (t.cellBorderType == XsLINE_CELL_FRAME) {
    CellBorderSegments(cell ? static_cast<unsigned>(cell->bordermask) : 15u, x, y, width, height,
                       batch.lines);
  } else {
    BottomShadowRects(x, y, width, height, t.cellShadowThickness, batch.light);
    TopShadowRects(x, y, width, height, t.cellShadowThickness, batch.dark);
  }
}

void FillRects(Display *display, Window window, GC gc, const std::vector<XRectangle> &rects) {
  if (!rects.empty())
    XFillRectangles(display, window, gc, const_cast<XRectangle *>(rects.data()),
                    static_cast<int>(rects.size()));
}

void Flush(Widget w, const FrameBatch &batch) {
  XsTablePart &t = T(w);
  Display *display = XtDisplay(w);
  Window window = XtWindow(w);
  XmManagerWidget mw = reinterpret_cast<XmManagerWidget>(w);
  FillRects(display, window, mw->manager.top_shadow_GC, batch.light);
  FillRects(display, window, mw->manager.bottom_shadow_GC, batch.dark);
  if (!batch.lines.empty())
    XDrawSegments(display, window, t.foregroundGC, const_cast<XSegment *>(batch.lines.data()),
                  static_cast<int>(batch.lines.size()));
  FillRects(display, window, t.selectGC, batch.inverted);
}

}  // namespace

void PolygonRects(const XPoint *p, int n, std::vector<XRectangle> &out) {
  if (n < 3) return;
  int top = p[0].y, bottom = p[0].y;
  for (int i = 1; i < n; i++) {
    top = std::min(top, static_cast<int>(p[i].y));
    bottom = std::max(bottom, static_cast<int>(p[i].y));
  }
  std::vector<double> xs;
  // Spans of the previous scan line, still growing downwards as rectangles.
  std::vector<size_t> open;
  for (int py = top; py < bottom; py++) {
    const double yc = py;
    xs.clear();
    for (int i = 0; i < n; i++) {
      const XPoint &a = p[i], &b = p[(i + 1) % n];
      if (a.y == b.y) continue;
      const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
      if (yc < y0 || yc >= y1) continue;
      xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    // The server samples a pixel at its integer coordinates: in when the
    // sample lies inside or on a left edge, out on a right edge.
    std::vector<size_t> now;
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      const int x0 = static_cast<int>(std::ceil(xs[i]));
      const int x1 = static_cast<int>(std::ceil(xs[i + 1]));
      if (x1 <= x0) continue;
      size_t grown = out.size();
      for (size_t o : open) {
        XRectangle &r = out[o];
        if (r.x == x0 && r.width == x1 - x0 && r.y + r.height == py) {
          r.height++;
          grown = o;
          break;
        }
      }
      if (grown == out.size())
        out.push_back({static_cast<short>(x0), static_cast<short>(py),
                       static_cast<unsigned short>(x1 - x0), 1});
      now.push_back(grown);
    }
    open.swap(now);
  }
}

// The shadow bands row by row when they do not cross themselves (the usual
// cell: at least twice the thickness across and down); else through the
// general scan. Row y + i of the top band spans [x, x + w - i) over the
// thickness, [x, x + t) down the side and [x, x + h - i) at the foot; the
// bottom band mirrors it.
void TopShadowRects(int x, int y, int width, int height, int thickness,
                    std::vector<XRectangle> &out) {
  const int t = thickness, w = width, h = height;
  if (t < 0 || w < 2 * t || h < 2 * t) {
    const XPoint p[6] = {{short(x), short(y)},
                         {short(x), short(y + h)},
                         {short(x + t), short(y + h - t)},
                         {short(x + t), short(y + t)},
                         {short(x + w - t), short(y + t)},
                         {short(x + w), short(y)}};
    PolygonRects(p, 6, out);
    return;
  }
  auto rect = [&](int rx, int ry, int rw, int rh) {
    if (rw > 0 && rh > 0)
      out.push_back({short(rx), short(ry), static_cast<unsigned short>(rw),
                     static_cast<unsigned short>(rh)});
  };
  for (int i = 0; i < t; i++) rect(x, y + i, w - i, 1);
  rect(x, y + t, t, h - 2 * t);
  for (int i = h - t; i < h; i++) rect(x, y + i, h - i, 1);
}

void BottomShadowRects(int x, int y, int width, int height, int thickness,
                       std::vector<XRectangle> &out) {
  const int t = thickness, w = width, h = height;
  if (t < 0 || w < 2 * t || h < 2 * t) {
    const XPoint p[6] = {{short(x), short(y + h)},
                         {short(x + w), short(y + h)},
                         {short(x + w), short(y)},
                         {short(x + w - t), short(y + t)},
                         {short(x + w - t), short(y + h - t)},
                         {short(x + t), short(y + h - t)}};
    PolygonRects(p, 6, out);
    return;
  }
  auto rect = [&](int rx, int ry, int rw, int rh) {
    if (rw > 0 && rh > 0)
      out.push_back({short(rx), short(ry), static_cast<unsigned short>(rw),
                     static_cast<unsigned short>(rh)});
  };
  for (int i = 0; i < t; i++) rect(x + w - i, y + i, i, 1);
  rect(x + w - t, y + t, t, h - 2 * t);
  for (int i = h - t; i < h; i++) rect(x + h - i, y + i, w - h + i, 1);
}

void CellBorderSegments(unsigned mask, int x, int y, int width, int height,
                        std::vector<XSegment> &out) {
  const int wd = width, h = height;
  const bool dt = mask & XsBORDER_DOUBLE_TOP, db = mask & XsBORDER_DOUBLE_BOTTOM;
  const bool dl = mask & XsBORDER_DOUBLE_LEFT, dr = mask & XsBORDER_DOUBLE_RIGHT;
  const int a = dl && dt ? 2 : 0, b = dl && db ? 2 : 0, c = db && dr ? 2 : 0, d = dr && dt ? 2 : 0;
  auto line = [&](int x1, int y1, int x2, int y2) {
    out.push_back({short(x1), short(y1), short(x2), short(y2)});
  };
  if (mask & (XsBORDER_TOP | XsBORDER_DOUBLE_TOP)) {
    line(x, y, x + wd, y);
    if (dt) line(x + a, y + 2, x + wd - d, y + 2);
  }
  if (mask & (XsBORDER_BOTTOM | XsBORDER_DOUBLE_BOTTOM)) {
    line(x, y + h, x + wd, y + h);
    if (db) line(x + b, y + h - 2, x + wd - c, y + h - 2);
  }
  if (mask & (XsBORDER_LEFT | XsBORDER_DOUBLE_LEFT)) {
    line(x, y, x, y + h);
    if (dl) line(x + 2, y + a, x + 2, y + h - b);
  }
  if (mask & (XsBORDER_RIGHT | XsBORDER_DOUBLE_RIGHT)) {
    line(x + wd, y, x + wd, y + h);
    if (dr) line(x + wd - 2, y + d, x + wd - 2, y + h - c - 1);
  }
}

void XsDrawTopShadow(Widget w, GC gc, int x, int y, int width, int height, int thickness) {
  std::vector<XRectangle> rects;
  TopShadowRects(x, y, width, height, thickness, rects);
  FillRects(XtDisplay(w), XtWindow(w), gc, rects);
}

void XsDrawBottomShadow(Widget w, GC gc, int x, int y, int width, int height, int thickness) {
  std::vector<XRectangle> rects;
  BottomShadowRects(x, y, width, height, thickness, rects);
  FillRects(XtDisplay(w), XtWindow(w), gc, rects);
}

void XsDrawCellBorder(Widget w, GC gc, unsigned mask, int x, int y, Dimension width,
                      Dimension height) {
  std::vector<XSegment> lines;
  CellBorderSegments(mask, x, y, width, height, lines);
  if (!lines.empty())
    XDrawSegments(XtDisplay(w), XtWindow(w), gc, lines.data(), static_cast<int>(lines.size()));
}

void Redisplay(Widget w, XEvent *event, Region) {
  if (!XtIsRealized(w)) return;
  if (event && event->type == Expose && event->xexpose.count != 0) return;
  XsTablePart &t = T(w);
  ImageCache &cache = Cache(w);
  cache.clearPending = false;
  if (!cache.copyGC) {
    XGCValues values;
    values.graphics_exposures = False;
    values.foreground = reinterpret_cast<XmManagerWidget>(w)->manager.foreground;
    values.background = w->core.background_pixel;
    cache.copyGC = XtGetGC(w, GCGraphicsExposures | GCForeground | GCBackground, &values);
  }
  if (!t.cellMatrix) return;
  Display *display = XtDisplay(w);
  Window window = XtWindow(w);
  XmManagerWidget mw = reinterpret_cast<XmManagerWidget>(w);
  GC background = mw->manager.background_GC;
  const int sr0 = std::min(t.selectStartRow, t.selectEndRow);
  const int sr1 = std::max(t.selectStartRow, t.selectEndRow);
  const int sc0 = std::min(t.selectStartColumn, t.selectEndColumn);
  const int sc1 = std::max(t.selectStartColumn, t.selectEndColumn);
  const bool showSelection = !(t.tableFlags & (TF_FIELD_HIDDEN | TF_INACTIVE));
  const bool blockSelection = sr1 > sr0 && sc1 > sc0;
  FrameBatch batch;
  int y = t.columnHeaderHeight;
  for (int i = 0; i < t.visibleRows; i++) {
    const int row = t.visibleRowOffset + i;
    if (row >= t.rowNumber) break;
    const int H = RowHeight(w, row);
    int x = t.rowHeaderWidth;
    int k = 0;
    for (int j = 0; j < t.visibleColumns; j++) {
      const int column = t.visibleColumnOffset + j;
      if (column >= t.columnNumber) break;
      const int W = ColumnWidth(w, column);
      XsCellDataList cell = t.cellMatrix[row][column];
      bool painted = true;
      int fw = W, fh = H;
      // How far the cell's area reaches over the empty cells to its right.
      auto reach = [&](int areaWidth) {
        int D = W;
        k = 0;
        for (int next = column + 1;
             D < areaWidth && next < t.columnNumber && !t.cellMatrix[row][next]; next++) {
          D += ColumnWidth(w, next);
          k++;
        }
        return D;
      };
      XmString text = cell && IsStringCell(cell) ? ShownText(w, cell) : nullptr;
      Pixmap image = cell && !IsStringCell(cell) ? cell->pixmap : None;
      unsigned pw = 0, ph = 0, depth = 0;
      if (image != None && !SizeOf(w, image, pw, ph, depth)) image = None;
      if (text) {
        const TextArea area = AreaOf(w, cell, text);
        const int D = reach(area.width);
        PaintText(w, cell, text, area, x + 1, y + 1, std::min(D, area.width),
                  std::min(H, area.height));
        fw = D;
      } else if (image != None) {
        const int D = reach(static_cast<int>(pw));
        const int v = static_cast<int>(ph) < H ? (H - static_cast<int>(ph)) / 2 : 0;
        XFillRectangle(display, window, background, x + 1, y + 1, pw, H);
        int dx = x + 1, dy = y + v + 1;
        if (static_cast<int>(pw) < D && cell->alignment == XmALIGNMENT_CENTER) {
          dx = x + (D - static_cast<int>(pw)) / 2;
          dy = y + v;
        } else if (static_cast<int>(pw) < D && cell->alignment == XmALIGNMENT_END) {
          dx = x + D - static_cast<int>(pw);
        }
        if (depth == w->core.depth)
          XCopyArea(display, image, window, cache.copyGC, 0, 0, pw,
                    std::min(static_cast<int>(ph), H), dx, dy);
        fw = D;
      } else if (k == 0) {
        XFillRectangle(display, window, background, x + 1, y + 1, W, H);
      } else {
        k--;
        painted = false;
      }
      if (painted) {
        DrawFrame(w, batch, cell, x, y, fw, fh);
        const bool inside = row >= sr0 && row <= sr1 && column >= sc0 && column <= sc1;
        const bool active = row == t.activeRow && column == t.activeColumn;
        if (showSelection && inside && !(active && blockSelection))
          batch.inverted.push_back({static_cast<short>(x), static_cast<short>(y),
                                    static_cast<unsigned short>(fw),
                                    static_cast<unsigned short>(fh)});
      }
      x += W;
    }
    y += H;
  }
  Flush(w, batch);
}

void ShowSelectSpaceInvers(Widget w) {
  XsTablePart &t = T(w);
  const int sr = t.selectStartRow, sc = t.selectStartColumn;
  const int er = t.selectEndRow, ec = t.selectEndColumn;
  const int pr = t.pointerRow, pc = t.pointerColumn;
  if (pr == er && pc == ec) return;
  auto in = [](int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); };
  const bool draw = XtIsRealized(w);
  auto invert = [&](int row, int column) {
    if (!draw) return;
    if (row < t.visibleRowOffset || row >= t.visibleRowOffset + t.visibleRows) return;
    if (column < t.visibleColumnOffset || column >= t.visibleColumnOffset + t.visibleColumns)
      return;
    XFillRectangle(XtDisplay(w), XtWindow(w), t.selectGC, ColumnLeft(w, column), RowTop(w, row),
                   ColumnWidth(w, column), RowHeight(w, row));
  };
  const int cLo = std::min({sc, ec, pc}), cHi = std::max({sc, ec, pc});
  const int rLo = std::min({sr, er, pr}), rHi = std::max({sr, er, pr});
  for (int c = cLo; c <= cHi; c++) {
    if (in(c, sc, ec) == in(c, sc, pc)) continue;
    for (int r = std::min(sr, er); r <= std::max(sr, er); r++) invert(r, c);
  }
  for (int r = rLo; r <= rHi; r++) {
    if (in(r, sr, er) == in(r, sr, pr)) continue;
    for (int c = std::min(sc, pc); c <= std::max(sc, pc); c++) invert(r, c);
  }
  t.selectEndRow = pr;
  t.selectEndColumn = pc;
}

void RedrawTable(Widget w) {
  if (!XtIsRealized(w)) return;
  Display *display = XtDisplay(w);
  ImageCache &cache = Cache(w);
  // A clear the server has not yet carried out will expose the whole window.
  if (cache.clearPending && XLastKnownRequestProcessed(display) < cache.clearSerial) return;
  cache.clearPending = true;
  cache.clearSerial = NextRequest(display);
  XClearArea(display, XtWindow(w), 0, 0, 0, 0, True);
}

void FreezeCellImage(Widget w, XsCellDataList cell, bool fresh) {
  if (!IsTable(w) || !IsStringCell(cell)) return;
  XsTablePart &t = T(w);
  const int row = cell->row - 1, column = cell->column - 1;
  if (row < t.visibleRowOffset || row >= t.visibleRowOffset + t.visibleRows ||
      column < t.visibleColumnOffset || column >= t.visibleColumnOffset + t.visibleColumns)
    return;
  ImageCache &cache = Cache(w);
  // What the cell shows now: nothing, or its text.
  auto kept = cache.frozen.emplace(cell, nullptr);
  if (kept.second && !fresh && cell->text) kept.first->second = XmStringCopy(cell->text);
}

void ForgetCellImage(Widget w, XsCellDataList cell) {
  ImageCache *cache = CacheOf(w);
  if (!cache) return;
  if (cell->pixmap != None) cache->sizes.erase(cell->pixmap);
  cache->Thaw(cell);
}

void RecomputeAllCells(Widget w) { Cache(w).Thaw(); }

void DestroyImageCache(Widget w) {
  ImageCache *cache = CacheOf(w);
  if (!cache) return;
  cache->Thaw();
  if (cache->copyGC) XtReleaseGC(w, cache->copyGC);
  if (cache->clipGC) XFreeGC(XtDisplay(w), cache->clipGC);
  delete cache;
  T(w).imageCache = nullptr;
}

}  // namespace xstable

using namespace xstable;

extern "C" {

// The cell shows its own text again from its next painting on.
void XsRecomputeCell(Widget w, XsCellDataList cell) {
  if (!IsTable(w) || !IsStringCell(cell)) return;
  ImageCache *cache = CacheOf(w);
  if (cache) cache->Thaw(cell);
}

}  // extern "C"
