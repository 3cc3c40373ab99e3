// Drawing of the XsTable widget: cell images, the frame painters, the
// expose method and the selection shown by inverting cells.
//
// A string cell's image is rendered when the cell is next painted, not at
// every change: XsRecomputeCell only marks the image out of date. Images are
// kept for the cells in and near the view and dropped for the others, so
// that the server's pixmaps do not grow with the number of cells. What the
// window shows is the same as if every change had been rendered at once: a
// cell whose text changes while lockUpdate is set keeps showing its former
// text (a new record shows nothing) until it is rendered again.
#include "tableint.h"

#include <X11/IntrinsicP.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace xstable {
namespace {

// The server refuses drawables larger than this in either direction.
constexpr int kMaxImageSize = 32767;

struct ImageCache {
  // Cells whose `pixmap` is the image to show.
  std::unordered_set<XsCellDataList> held;
  // Cells that show an earlier text (NULL: nothing) rather than their own.
  std::unordered_map<XsCellDataList, XmString> frozen;
  // Sizes of the pixmaps the cells hold, so that painting asks the server
  // nothing.
  std::unordered_map<Pixmap, std::pair<unsigned, unsigned>> sizes;
  // Images dropped from cells out of view, for the next cells rendered at
  // the same size (paging renders a view's worth of cells of one size).
  std::vector<Pixmap> spare;
  unsigned spareWidth = 0, spareHeight = 0;
  GC copyGC = nullptr;  // foregroundGC without graphics exposures
  bool clearPending = false;
  unsigned long clearSerial = 0;
};

ImageCache *CacheOf(Widget w) { return static_cast<ImageCache *>(T(w).imageCache); }

ImageCache &Cache(Widget w) {
  if (!T(w).imageCache) T(w).imageCache = new ImageCache;
  return *CacheOf(w);
}

bool IsStringCell(XsCellDataList cell) { return cell && cell->datatype != XsPIXMAP_TYPE; }

void FreeImage(Widget w, XsCellDataList cell) {
  if (cell->pixmap != None) {
    Cache(w).sizes.erase(cell->pixmap);
    XFreePixmap(XtDisplay(w), cell->pixmap);
  }
  cell->pixmap = None;
}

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

// Takes a string cell's image off the cell for reuse by another cell.
void SpareImage(Widget w, XsCellDataList cell) {
  ImageCache &cache = Cache(w);
  unsigned pw, ph, depth;
  const size_t limit = static_cast<size_t>(std::max(1, T(w).visibleRows)) *
                       static_cast<size_t>(std::max(1, T(w).visibleColumns));
  if (cell->pixmap != None && SizeOf(w, cell->pixmap, pw, ph, depth) &&
      depth == w->core.depth && cache.spare.size() < limit) {
    if (pw != cache.spareWidth || ph != cache.spareHeight) {
      for (Pixmap p : cache.spare) {
        cache.sizes.erase(p);
        XFreePixmap(XtDisplay(w), p);
      }
      cache.spare.clear();
      cache.spareWidth = pw;
      cache.spareHeight = ph;
    }
    cache.spare.push_back(cell->pixmap);
    cell->pixmap = None;
    return;
  }
  FreeImage(w, cell);
}

void Draw(Widget w, XsCellDataList cell, XmString text, int width, int height, int th);

// Renders `text` as the image of `cell` (the algorithm of XsRecomputeCell).
void Render(Widget w, XsCellDataList cell, XmString text) {
  XsTablePart &t = T(w);
  Display *display = XtDisplay(w);
  Dimension tw = 0, th = 0;
  if (text && t.fontList) XmStringExtent(t.fontList, text, &tw, &th);
  const int s = t.cellShadowThickness;
  const int m = cell->margin_width;
  const int cw = ColumnWidth(w, cell->column - 1);
  const int rh = RowHeight(w, cell->row - 1);
  const int need = tw + 2 * (s + m);
  const int width = std::min(kMaxImageSize, std::max(1, std::max(cw, need)));
  const int height = std::min(kMaxImageSize, std::max(1, std::max(rh, static_cast<int>(th))));
  bool reuse = false;
  unsigned pw, ph, depth;
  if (need <= cw && th <= rh && SizeOf(w, cell->pixmap, pw, ph, depth))
    reuse = static_cast<int>(pw) == cw && static_cast<int>(ph) == rh && depth == w->core.depth;
  if (!reuse) {
    FreeImage(w, cell);
    ImageCache &cache = Cache(w);
    if (!cache.spare.empty() && static_cast<unsigned>(width) == cache.spareWidth &&
        static_cast<unsigned>(height) == cache.spareHeight) {
      cell->pixmap = cache.spare.back();
      cache.spare.pop_back();
      return Draw(w, cell, text, width, height, th);
    }
    cell->pixmap = XCreatePixmap(display, RootWindow(display, DefaultScreen(display)), width,
                                 height, w->core.depth);
    Cache(w).sizes[cell->pixmap] = {static_cast<unsigned>(width) | (w->core.depth << 16),
                                     static_cast<unsigned>(height)};
  }
  Draw(w, cell, text, width, height, th);
}

// Paints the background and the text into the cell's image.
void Draw(Widget w, XsCellDataList cell, XmString text, int width, int height, int th) {
  XsTablePart &t = T(w);
  Display *display = XtDisplay(w);
  const int s = t.cellShadowThickness;
  const int m = cell->margin_width;
  XmManagerWidget mw = reinterpret_cast<XmManagerWidget>(w);
  if (w->core.background_pixmap == XtUnspecifiedPixmap)
    XFillRectangle(display, cell->pixmap, mw->manager.background_GC, 0, 0, width, height);
  else
    XCopyArea(display, w->core.background_pixmap, cell->pixmap, Cache(w).copyGC, 0, 0, width,
              height, 0, 0);
  if (text && t.fontList)
    XmStringDraw(display, cell->pixmap, t.fontList, text, t.foregroundGC, m + s - 2,
                 height - th - (s + 2), std::max(0, width - 2 * (s + m)), cell->alignment,
                 XmSTRING_DIRECTION_L_TO_R, nullptr);
}

// The image to paint for a string cell, made now when it is out of date.
Pixmap ImageOf(Widget w, XsCellDataList cell) {
  ImageCache &cache = Cache(w);
  if (cache.held.count(cell)) return cell->pixmap;
  auto frozen = cache.frozen.find(cell);
  if (frozen != cache.frozen.end()) {
    if (!frozen->second) return cell->pixmap;
    Render(w, cell, frozen->second);
  } else {
    if (!cell->text && cell->pixmap == None) return None;
    Render(w, cell, cell->text);
  }
  cache.held.insert(cell);
  return cell->pixmap;
}

// In the view or within one view's size of it.
bool Near(Widget w, XsCellDataList cell) {
  XsTablePart &t = T(w);
  const int r0 = t.visibleRowOffset + 1 - t.visibleRows, r1 = t.visibleRowOffset + 2 * t.visibleRows;
  const int c0 = t.visibleColumnOffset + 1 - t.visibleColumns,
            c1 = t.visibleColumnOffset + 2 * t.visibleColumns;
  return cell->row >= r0 && cell->row <= r1 && cell->column >= c0 && cell->column <= c1;
}

// Drops the images of cells well outside the view once there are many.
void TrimImages(Widget w) {
  ImageCache &cache = Cache(w);
  XsTablePart &t = T(w);
  const size_t keep = static_cast<size_t>(std::max(1, t.visibleRows)) *
                          static_cast<size_t>(std::max(1, t.visibleColumns)) * 3 +
                      256;
  if (cache.held.size() <= keep) return;
  for (auto it = cache.held.begin(); it != cache.held.end();) {
    XsCellDataList cell = *it;
    const bool near = Near(w, cell);
    // Images that show an earlier text are kept: the text is gone.
    if (near || (cache.frozen.count(cell) && !cache.frozen[cell])) {
      ++it;
      continue;
    }
    SpareImage(w, cell);
    it = cache.held.erase(it);
  }
}

void DrawFrame(Widget w, XsCellDataList cell, int x, int y, int width, int height) {
  XsTablePart &t = T(w);
  XmManagerWidget mw = reinterpret_cast<XmManagerWidget>(w);
  if (t.cellBorderType == XsLINE_CELL_FRAME) {
    XsDrawCellBorder(w, t.foregroundGC, cell ? static_cast<unsigned>(cell->bordermask) : 15u, x, y,
                     static_cast<Dimension>(width), static_cast<Dimension>(height));
  } else {
    XsDrawBottomShadow(w, mw->manager.top_shadow_GC, x, y, width, height, t.cellShadowThickness);
    XsDrawTopShadow(w, mw->manager.bottom_shadow_GC, x, y, width, height, t.cellShadowThickness);
  }
}

}  // namespace

void XsDrawTopShadow(Widget w, GC gc, int x, int y, int width, int height, int thickness) {
  const int t = thickness;
  XPoint p[6] = {{short(x), short(y)},
                 {short(x), short(y + height)},
                 {short(x + t), short(y + height - t)},
                 {short(x + t), short(y + t)},
                 {short(x + width - t), short(y + t)},
                 {short(x + width), short(y)}};
  XFillPolygon(XtDisplay(w), XtWindow(w), gc, p, 6, Nonconvex, CoordModeOrigin);
}

void XsDrawBottomShadow(Widget w, GC gc, int x, int y, int width, int height, int thickness) {
  const int t = thickness;
  XPoint p[6] = {{short(x), short(y + height)},
                 {short(x + width), short(y + height)},
                 {short(x + width), short(y)},
                 {short(x + width - t), short(y + t)},
                 {short(x + width - t), short(y + height - t)},
                 {short(x + t), short(y + height - t)}};
  XFillPolygon(XtDisplay(w), XtWindow(w), gc, p, 6, Nonconvex, CoordModeOrigin);
}

void XsDrawCellBorder(Widget w, GC gc, unsigned mask, int x, int y, Dimension width,
                      Dimension height) {
  Display *display = XtDisplay(w);
  Window window = XtWindow(w);
  const int wd = width, h = height;
  const bool dt = mask & XsBORDER_DOUBLE_TOP, db = mask & XsBORDER_DOUBLE_BOTTOM;
  const bool dl = mask & XsBORDER_DOUBLE_LEFT, dr = mask & XsBORDER_DOUBLE_RIGHT;
  const int a = dl && dt ? 2 : 0, b = dl && db ? 2 : 0, c = db && dr ? 2 : 0, d = dr && dt ? 2 : 0;
  if (mask & (XsBORDER_TOP | XsBORDER_DOUBLE_TOP)) {
    XDrawLine(display, window, gc, x, y, x + wd, y);
    if (dt) XDrawLine(display, window, gc, x + a, y + 2, x + wd - d, y + 2);
  }
  if (mask & (XsBORDER_BOTTOM | XsBORDER_DOUBLE_BOTTOM)) {
    XDrawLine(display, window, gc, x, y + h, x + wd, y + h);
    if (db) XDrawLine(display, window, gc, x + b, y + h - 2, x + wd - c, y + h - 2);
  }
  if (mask & (XsBORDER_LEFT | XsBORDER_DOUBLE_LEFT)) {
    XDrawLine(display, window, gc, x, y, x, y + h);
    if (dl) XDrawLine(display, window, gc, x + 2, y + a, x + 2, y + h - b);
  }
  if (mask & (XsBORDER_RIGHT | XsBORDER_DOUBLE_RIGHT)) {
    XDrawLine(display, window, gc, x + wd, y, x + wd, y + h);
    if (dr) XDrawLine(display, window, gc, x + wd - 2, y + d, x + wd - 2, y + h - c - 1);
  }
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
      Pixmap image = None;
      if (cell) image = IsStringCell(cell) ? ImageOf(w, cell) : cell->pixmap;
      bool painted = true;
      int fw = W, fh = H;
      unsigned pw = 0, ph = 0, depth = 0;
      if (image != None && !SizeOf(w, image, pw, ph, depth)) image = None;
      if (image != None) {
        int D = W;
        k = 0;
        for (int next = column + 1;
             D < static_cast<int>(pw) && next < t.columnNumber && !t.cellMatrix[row][next]; next++) {
          D += ColumnWidth(w, next);
          k++;
        }
        if (!IsStringCell(cell)) {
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
        } else {
          XCopyArea(display, image, window, cache.copyGC, 0, 0, std::min(D, static_cast<int>(pw)),
                    std::min(H, static_cast<int>(ph)), x + 1, y + 1);
        }
        fw = D;
      } else if (k == 0) {
        XFillRectangle(display, window, background, x + 1, y + 1, W, H);
      } else {
        k--;
        painted = false;
      }
      if (painted) {
        DrawFrame(w, cell, x, y, fw, fh);
        const bool inside = row >= sr0 && row <= sr1 && column >= sc0 && column <= sc1;
        const bool active = row == t.activeRow && column == t.activeColumn;
        if (showSelection && inside && !(active && blockSelection))
          XFillRectangle(display, window, t.selectGC, x, y, fw, fh);
      }
      x += W;
    }
    y += H;
  }
  TrimImages(w);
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
  ImageCache &cache = Cache(w);
  if (cache.frozen.count(cell)) return;
  if (fresh) {
    cache.frozen[cell] = nullptr;
    return;
  }
  // What the cell shows now: its held image, else its text when painted.
  if (cache.held.count(cell) || (!cell->text && cell->pixmap != None)) {
    if (!cache.held.count(cell)) cache.held.insert(cell);
    cache.frozen[cell] = nullptr;
    return;
  }
  cache.frozen[cell] = cell->text ? XmStringCopy(cell->text) : nullptr;
}

void ForgetCellImage(Widget w, XsCellDataList cell) {
  ImageCache *cache = CacheOf(w);
  if (!cache) return;
  cache->held.erase(cell);
  if (cell->pixmap != None) cache->sizes.erase(cell->pixmap);
  auto it = cache->frozen.find(cell);
  if (it != cache->frozen.end()) {
    if (it->second) XmStringFree(it->second);
    cache->frozen.erase(it);
  }
}

void RecomputeAllCells(Widget w) {
  ImageCache &cache = Cache(w);
  for (auto &f : cache.frozen)
    if (f.second) XmStringFree(f.second);
  cache.frozen.clear();
  cache.held.clear();
  // Images far from the view are not kept for reuse.
  if (!XtIsRealized(w)) return;
  for (XsCellDataList cell = T(w).cellData; cell; cell = cell->next)
    if (cell->pixmap != None && IsStringCell(cell) && !Near(w, cell)) FreeImage(w, cell);
}

void DestroyImageCache(Widget w) {
  ImageCache *cache = CacheOf(w);
  if (!cache) return;
  for (auto &f : cache->frozen)
    if (f.second) XmStringFree(f.second);
  for (Pixmap p : cache->spare) XFreePixmap(XtDisplay(w), p);
  if (cache->copyGC) XtReleaseGC(w, cache->copyGC);
  delete cache;
  T(w).imageCache = nullptr;
}

}  // namespace xstable

using namespace xstable;

extern "C" {

// Marks the cell's image out of date; it is rendered when next painted.
void XsRecomputeCell(Widget w, XsCellDataList cell) {
  if (!IsTable(w) || !IsStringCell(cell)) return;
  ImageCache &cache = Cache(w);
  cache.held.erase(cell);
  auto it = cache.frozen.find(cell);
  if (it != cache.frozen.end()) {
    if (it->second) XmStringFree(it->second);
    cache.frozen.erase(it);
  }
  // An image far from the view is not kept for reuse.
  if (cell->pixmap != None && XtIsRealized(w) && !Near(w, cell)) FreeImage(w, cell);
}

}  // extern "C"
