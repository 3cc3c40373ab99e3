// The z-buffer: depth array, handlers, and the point, line and triangle
// rasterisers. Edge and line walks use integer steps; depths and the colour
// channels of Gouraud triangles are interpolated in doubles and truncated
// toward zero per pixel.
#include "ZBuffer.h"

#include <X11/Intrinsic.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZB_AVX2_PATHS 1
#endif

#include <utility>

#include "Lanes.h"
#include "Sc.h"
#include "XwColor.h"

namespace zelv {

namespace {

const int kMaxDepth = 65536;


// realloc that ends the program through the toolkit when memory runs out;
// the sizes of large buffers do not fit the toolkit's own allocator.
void *Reallocate(void *old, size_t bytes) {
  void *p = realloc(old, bytes);
  if (!p) XtError(const_cast<char *>(kScNoMemory));
  return p;
}

void FreeArrays(ZBuffer zb) {
  if (zb->byte_size) free(zb->depth);
  if (zb->edge_size) free(zb->edge_table);
  zb->depth = nullptr;
  zb->edge_table = nullptr;
  zb->byte_size = zb->edge_size = 0;
}

}  // namespace

// ---- life cycle
ZBuffer ZBufferCreate(int width, int height, int /*unused*/) {
  ZBuffer zb = reinterpret_cast<ZBuffer>(XtCalloc(1, sizeof(ZBufferRec)));
  zb->point_op = ZPointNoClip;
  if (!ZBufferResize(zb, width, height, 0)) {
    XtFree(reinterpret_cast<char *>(zb));
    return nullptr;
  }
  ZBufferSetPixelHandler(zb, nullptr, nullptr);
  ZBufferSetClipTest(zb, nullptr, nullptr);
  ZBufferSetErrorHandler(zb, nullptr, nullptr);
  return zb;
}

void ZBufferFree(ZBuffer zbuffer) {
  if (!zbuffer) return;
  FreeArrays(zbuffer);
  free(zbuffer->value_bytes);
  XtFree(reinterpret_cast<char *>(zbuffer));
}

int ZBufferResize(ZBuffer zbuffer, int width, int height, int /*unused*/) {
  SC_ASSERT("ZBufferResize", zbuffer);
  if (width < 0 || height < 0) return 0;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (count == 0) {
    FreeArrays(zbuffer);
    zbuffer->pixel_count = 0;
    zbuffer->width = zbuffer->height = 0;
    zbuffer->max_depth = 0;
    return 1;
  }
  const size_t edges = std::max(2 * static_cast<size_t>(height), static_cast<size_t>(width));
  zbuffer->depth = static_cast<uint16_t *>(
      Reallocate(zbuffer->byte_size ? zbuffer->depth : nullptr, count * sizeof(uint16_t)));
  zbuffer->byte_size = count * sizeof(uint16_t);
  zbuffer->edge_table = static_cast<int32_t *>(
      Reallocate(zbuffer->edge_size ? zbuffer->edge_table : nullptr, edges * sizeof(int32_t)));
  zbuffer->edge_size = edges * sizeof(int32_t);
  zbuffer->pixel_count = count;
  zbuffer->width = width;
  zbuffer->height = height;
  zbuffer->max_depth = kMaxDepth;
  memset(zbuffer->depth, 0, zbuffer->byte_size);
  return 1;
}

void ZBufferClear(ZBuffer zbuffer, int x, int y, int value, int w, int h) {
  SC_ASSERT("ZBufferClear", zbuffer);
  if (w == 0) w = zbuffer->width - x;
  if (h == 0) h = zbuffer->height - y;
  if (w == zbuffer->width && h == zbuffer->height && value == 0) {
    if (zbuffer->byte_size) memset(zbuffer->depth, 0, zbuffer->byte_size);
    return;
  }
  SC_ASSERT("ZBufferClear", (x >= 0) && (y >= 0) && (w >= 0) && (h >= 0));
  SC_ASSERT("ZBufferClear", (x + w <= zbuffer->width) && (y + h <= zbuffer->height));
  const uint16_t v = static_cast<uint16_t>(value);
  for (int row = y; row < y + h; row++) {
    uint16_t *cell = zbuffer->depth + static_cast<size_t>(row) * zbuffer->width + x;
    std::fill(cell, cell + w, v);
  }
}

// ---- handlers
void ZDefaultPixel(void * /*client*/, DevPoint * /*point*/, void * /*data*/) {}

int ZDefaultClipTest(void *client, DevPoint *point) {
  const ZBufferRec *zb = static_cast<const ZBufferRec *>(client);
  if (point->z < 0 || point->z >= zb->max_depth) return 0;
  if ((point->flags & DevOFFSET_VALID) && point->xy_offset >= zb->pixel_count) return 0;
  if (point->flags & DevVALID) {
    if (point->x < 0 || point->x >= zb->width) return 0;
    if (point->y < 0 || point->y >= zb->height) return 0;
  }
  return 1;
}

void ZDefaultError(void * /*client*/, int code, const char *text) {
  fprintf(stderr, "Error: #%d; %s\n", code, text ? text : "");
  exit(99);
}

void ZBufferSetPixelHandler(ZBuffer zbuffer, ZPixelProc handler, void *client) {
  SC_ASSERT("ZBufferSetPixelHandler", zbuffer);
  zbuffer->pixel_handler = handler ? handler : ZDefaultPixel;
  zbuffer->pixel_client = handler ? client : zbuffer;
}

void ZBufferSetClipTest(ZBuffer zbuffer, ZClipProc test, void *client) {
  SC_ASSERT("ZBufferSetClipTest", zbuffer);
  zbuffer->clip_test = test ? test : ZDefaultClipTest;
  zbuffer->clip_client = test ? client : zbuffer;
}

void ZBufferSetErrorHandler(ZBuffer zbuffer, ZErrorProc handler, void *client) {
  SC_ASSERT("ZBufferSetErrorHandler", zbuffer);
  zbuffer->error_handler = handler ? handler : ZDefaultError;
  zbuffer->error_client = handler ? client : zbuffer;
}

void ZBufferSetRaster(ZBuffer zbuffer, unsigned char *pixels, int stride, ZColorProc color,
                      void *client) {
  SC_ASSERT("ZBufferSetRaster", zbuffer);
  SC_ASSERT("ZBufferSetRaster", !pixels || (color && stride > 0 && stride <= 8));
  zbuffer->raster = pixels;
  zbuffer->raster_stride = pixels ? stride : 0;
  zbuffer->raster_color = pixels ? color : nullptr;
  zbuffer->raster_client = pixels ? client : nullptr;
  zbuffer->raster_span = nullptr;
  zbuffer->raster_factors = nullptr;
  zbuffer->factors_valid = 0;
  for (ZBufferRec::FlatFactors &f : zbuffer->flat_factors) f.valid = 0;
}

void ZBufferSetRasterSpan(ZBuffer zbuffer, ZSpanColorProc span) {
  SC_ASSERT("ZBufferSetRasterSpan", zbuffer);
  zbuffer->raster_span = zbuffer->raster ? span : nullptr;
}

void ZBufferSetRasterFactors(ZBuffer zbuffer, ZFactorProc factors) {
  SC_ASSERT("ZBufferSetRasterFactors", zbuffer);
  zbuffer->raster_factors = zbuffer->raster && zbuffer->raster_stride == 3 ? factors : nullptr;
  zbuffer->factors_valid = 0;
  for (ZBufferRec::FlatFactors &f : zbuffer->flat_factors) f.valid = 0;
  if (zbuffer->raster_factors && !zbuffer->value_bytes) {
    zbuffer->value_bytes = static_cast<uint32_t *>(Reallocate(nullptr, 65536 * sizeof(uint32_t)));
    memset(zbuffer->value_bytes, 0, 65536 * sizeof(uint32_t));
    zbuffer->value_generation = 0;
    zbuffer->value_used = 1;  // a new generation before the first use
  }
}

// ---- points
namespace {

// The point with its cell index: a copy when the caller's has none yet.
// Answers 0 when x and y lie outside every cell index.
inline bool WithOffset(const ZBufferRec *zb, const DevPoint *point, DevPoint *out) {
  *out = *point;
  if (point->flags & DevOFFSET_VALID) return true;
  const long long offset = static_cast<long long>(point->y) * zb->width + point->x;
  out->flags |= DevOFFSET_VALID;
  out->xy_offset = static_cast<uint32_t>(offset);
  return offset >= 0 && static_cast<unsigned long long>(offset) < zb->pixel_count;
}

// Depth test and store of a point whose cell is valid.
inline void Insert(ZBuffer zb, DevPoint *p, void *data) {
  const uint16_t z = static_cast<uint16_t>(p->z);
  uint16_t &cell = zb->depth[p->xy_offset];
  if (z < cell) return;
  cell = z;
  zb->pixel_handler(zb->pixel_client, p, data);
}

}  // namespace

void ZPoint(ZBuffer zbuffer, DevPoint *point, void *data) {
  DevPoint p;
  WithOffset(zbuffer, point, &p);
  if (!zbuffer->clip_test(zbuffer->clip_client, &p)) return;
  // A clip test of the device's own may pass a cell outside the buffer.
  if (p.xy_offset >= zbuffer->pixel_count) return;
  Insert(zbuffer, &p, data);
}

void ZPointNoClip(ZBuffer zbuffer, DevPoint *point, void *data) {
  DevPoint p;
  if (!WithOffset(zbuffer, point, &p) || p.xy_offset >= zbuffer->pixel_count)
    ScAssertFailed("ZPointNoClip", "point->xy_offset < zbuffer->width * zbuffer->height");
  Insert(zbuffer, &p, data);
}

int ZBufferTestDepth(ZBuffer zbuffer, DevPoint *point) {
  DevPoint p;
  if (!WithOffset(zbuffer, point, &p) || p.xy_offset >= zbuffer->pixel_count)
    ScAssertFailed("ZBufferTestDepth", "point->xy_offset < zbuffer->width * zbuffer->height");
  const uint16_t stored = zbuffer->depth[p.xy_offset];
  if (static_cast<uint16_t>(point->z) < stored) return 0;
  point->z = stored;
  return 1;
}

void ZBufferStoreDepth(ZBuffer zbuffer, const DevPoint *point) {
  DevPoint p;
  if (!WithOffset(zbuffer, point, &p) || p.xy_offset >= zbuffer->pixel_count)
    ScAssertFailed("ZBufferStoreDepth", "point->xy_offset < zbuffer->width * zbuffer->height");
  zbuffer->depth[p.xy_offset] = static_cast<uint16_t>(point->z);
}

// ---- lines
namespace {

// The line table of (x0, y0)-(x1, y1): for an x-major line the y of each x
// from the smaller x on, else the x of each y from the smaller y on. The
// walk starts at the end with the smaller y (the first point when both are
// equal) and follows the midpoint rule. Answers the number of entries.
int LineTable(ZBuffer zb, int x0, int y0, int x1, int y1) {
  if (y1 < y0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int dx = x1 - x0, dy = y1 - y0;
  const int adx = std::abs(dx);
  const int sx = dx < 0 ? -1 : 1;
  const int major = std::max(adx, dy);
  SC_ASSERT("ZLineTable",
            static_cast<size_t>(major) + 1 <= zb->edge_size / sizeof(int32_t));
  int32_t *t = zb->edge_table;
  if (adx >= dy) {
    const int first = std::min(x0, x1);
    int d = 2 * dy - adx, x = x0, y = y0;
    for (int k = 0;; k++) {
      t[x - first] = y;
      if (k == adx) break;
      if (d > 0) {
        y++;
        d += 2 * (dy - adx);
      } else {
        d += 2 * dy;
      }
      x += sx;
    }
  } else {
    int d = 2 * adx - dy, x = x0;
    for (int k = 0;; k++) {
      t[k] = x;
      if (k == dy) break;
      if (d > 0) {
        x += sx;
        d += 2 * (adx - dy);
      } else {
        d += 2 * adx;
      }
    }
  }
  return major + 1;
}

}  // namespace

void ZLine(ZBuffer zbuffer, const DevPoint *p0, const DevPoint *p1, void *data) {
  SC_ASSERT("ZLine", zbuffer && p0 && p1);
  const int dx = p1->x - p0->x, dy = p1->y - p0->y;
  LineTable(zbuffer, p0->x, p0->y, p1->x, p1->y);
  const int32_t *t = zbuffer->edge_table;
  DevPoint p = {DevVALID, 0, 0, 0, 0};
  if (std::abs(dx) >= std::abs(dy)) {
    if (dx == 0) {
      DevPoint copy = *p0;
      zbuffer->point_op(zbuffer, &copy, data);
      return;
    }
    const DevPoint *a = dx > 0 ? p0 : p1, *b = dx > 0 ? p1 : p0;
    const double step = static_cast<double>(b->z - a->z) / (b->x - a->x);
    double z = a->z;
    for (int x = a->x; x <= b->x; x++, z += step) {
      p.flags = DevVALID;
      p.x = x;
      p.y = t[x - a->x];
      p.z = static_cast<int32_t>(z);
      zbuffer->point_op(zbuffer, &p, data);
    }
  } else {
    const DevPoint *a = dy > 0 ? p0 : p1, *b = dy > 0 ? p1 : p0;
    const double step = static_cast<double>(b->z - a->z) / (b->y - a->y);
    double z = a->z;
    for (int y = a->y; y <= b->y; y++, z += step) {
      p.flags = DevVALID;
      p.x = t[y - a->y];
      p.y = y;
      p.z = static_cast<int32_t>(z);
      zbuffer->point_op(zbuffer, &p, data);
    }
  }
}

// ---- triangles
namespace {

// ceil(i * r / dy) for i = 0, 1, 2 ... by integer steps (0 <= r < dy).
struct CeilSteps {
  int r, dy, c = 0, rem = 0;
  CeilSteps(int r_, int dy_) : r(r_), dy(dy_) {}
  void Next() {
    rem -= r;
    if (rem < 0) {
      c++;
      rem += dy;
    }
  }
};

// Entries 0 .. dy of an edge table half for the edge (x0, y0)-(x1, y1).
// The left half rounds toward the inside of the span; a pixel exactly on
// an edge belongs to the span only when the edge leans outward.
void EdgeWalk(int32_t *t, int x0, int y0, int x1, int y1, bool left) {
  if (y1 < y0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int dy = y1 - y0;
  if (dy == 0) return;
  const int dx = x1 - x0;
  const int adx = std::abs(dx);
  const int q = adx / dy;
  CeilSteps c(adx % dy, dy);
  // Whole-step part and whether the ceiling is taken in full or less one.
  const bool full = left == (dx >= 0);
  const int sign = dx >= 0 ? 1 : -1;
  int base = x0;
  for (int i = 0; i <= dy; i++) {
    const int frac = full ? c.c : std::max(0, c.c - 1);
    t[i] = base + sign * frac;
    base += sign * q;
    c.Next();
  }
}

struct Vertex {
  int x, y, z;
  int ch[3];  // hue, value, saturation of a Gouraud vertex
};

// Plane gradients of one quantity over the sorted triangle.
struct Gradient {
  double a, b;  // per pixel along x, per row along y
};

inline Gradient PlaneGradient(double q0, double q1, double q2, const Vertex &d1,
                              const Vertex &d2, double D) {
  const double d1q = q1 - q0, d2q = q2 - q0;
  return {(d1q * d2.y - d2q * d1.y) / D, (d1q * d2.x - d2q * d1.x) / (-D)};
}

// Sorts the vertices by y with the three compare-and-swaps.
inline void SortByY(Vertex v[3]) {
  if (v[1].y < v[0].y) std::swap(v[0], v[1]);
  if (v[2].y < v[0].y) std::swap(v[0], v[2]);
  if (v[2].y < v[1].y) std::swap(v[1], v[2]);
}

Vertex MakeVertex(const DevPoint *p, const DevColor *c) {
  Vertex v = {p->x, p->y, p->z, {0, 0, 0}};
  if (c) {
    v.ch[0] = c->hue;
    v.ch[1] = c->value;
    v.ch[2] = c->saturation;
  }
  return v;
}

// The common part of both triangle fills: sorting, gradients and the edge
// tables, then one call of `row(i, y, left, right, start_x)` per row.
struct Setup {
  Vertex v0;
  int rows;
  double D;
  Vertex d1, d2;
  const int32_t *left, *right;
  bool long_is_left;  // the edge from the top to the bottom vertex
};

// Sorts the vertices and finds the plane's determinant; false for a
// triangle without area or rows.
bool SetUpPlane(ZBuffer zb, Vertex v[3], Setup *s) {
  SortByY(v);
  Vertex d1 = {v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z, {0, 0, 0}};
  Vertex d2 = {v[2].x - v[0].x, v[2].y - v[0].y, v[2].z - v[0].z, {0, 0, 0}};
  const long long D = static_cast<long long>(d1.x) * d2.y - static_cast<long long>(d1.y) * d2.x;
  if (D == 0 || d2.y == 0) return false;
  SC_ASSERT("ZTriangle", (d2.y < zb->height) && (zb->edge_size / sizeof(int32_t) >=
                                                  2 * static_cast<size_t>(zb->height)));
  s->v0 = v[0];
  s->rows = d2.y;
  s->D = static_cast<double>(D);
  s->d1 = d1;
  s->d2 = d2;
  s->long_is_left = D > 0;
  return true;
}

void SetUpTables(ZBuffer zb, const Vertex v[3], Setup *s) {
  int32_t *left = zb->edge_table, *right = zb->edge_table + zb->height;
  int32_t *long_side = s->long_is_left ? left : right;
  int32_t *short_side = s->long_is_left ? right : left;
  EdgeWalk(long_side, v[0].x, v[0].y, v[2].x, v[2].y, s->long_is_left);
  EdgeWalk(short_side, v[0].x, v[0].y, v[1].x, v[1].y, !s->long_is_left);
  EdgeWalk(short_side + s->d1.y, v[1].x, v[1].y, v[2].x, v[2].y, !s->long_is_left);
  s->left = left;
  s->right = right;
}

// n / d and n % d for 0 <= n, 0 < d. Small operands, as the edges of most
// triangles have, take a product with a rounded-up reciprocal, which is
// exact while n x d stays below 2^32.
struct Reciprocals {
  static const int kCount = 1024;
  uint64_t m[kCount] = {};
  constexpr Reciprocals() {
    for (int d = 1; d < kCount; d++) m[d] = ((uint64_t{1} << 32) + d - 1) / d;
  }
};
constexpr Reciprocals kReciprocals;

inline void DivMod(int n, int d, int *q, int *r) {
  if (n < 65536 && d < Reciprocals::kCount) {
    *q = static_cast<int>((static_cast<uint64_t>(n) * kReciprocals.m[d]) >> 32);
    *r = n - *q * d;
  } else {
    *q = n / d;
    *r = n % d;
  }
}

// One edge walked a row at a time without a table: row i gives the column
// that EdgeWalk writes at entry i. The vertices come in y order.
struct EdgeStepper {
  int x, sign, q, r, dy, rem, c;
  bool full;
  void Start(int x0, int y0, int x1, int y1, bool left) {
    dy = y1 - y0;
    const int dx = x1 - x0;
    const int adx = std::abs(dx);
    sign = dx >= 0 ? 1 : -1;
    full = left == (dx >= 0);
    x = x0;
    c = rem = 0;
    q = r = 0;
    if (dy) DivMod(adx, dy, &q, &r);
  }
  int Column() const { return x + sign * (c - (!full & (c > 0))); }
  // Without branches: whether the remainder wraps is as good as random.
  void Next() {
    x += sign * q;
    rem -= r;
    const int wrap = rem < 0;
    c += wrap;
    rem += dy & -wrap;
  }
};

// One edge of a triangle walked a row at a time, like EdgeStepper, with the
// column kept up to date instead of worked out for each row.
struct ColumnStepper {
  int col, step, sign, r, dy, rem;
  void Start(int x0, int y0, int x1, int y1, bool left) {
    dy = y1 - y0;
    const int dx = x1 - x0;
    sign = dx >= 0 ? 1 : -1;
    int q = 0;
    r = 0;
    if (dy) DivMod(std::abs(dx), dy, &q, &r);
    col = x0;
    step = sign * q;
    // The side that is not taken in full leaves out the first carry: its
    // remainder starts a whole dy higher, so that its first wrap never
    // comes and the remainders after it are the same.
    rem = left == (dx >= 0) ? 0 : dy;
  }
  void Next() {
    rem -= r;
    const int wrap = -(rem < 0);
    rem += dy & wrap;
    col += step + (sign & wrap);
  }
};

// The spans of a sorted triangle, top row first.
struct SpanWalk {
  EdgeStepper long_edge, short_edge;
  const Vertex *v;
  bool long_is_left;
  int i = 0;
  SpanWalk(const Vertex v_[3], bool long_is_left_) : v(v_), long_is_left(long_is_left_) {
    long_edge.Start(v[0].x, v[0].y, v[2].x, v[2].y, long_is_left);
    short_edge.Start(v[0].x, v[0].y, v[1].x, v[1].y, !long_is_left);
  }
  // The columns of the next row, left and right.
  __attribute__((always_inline)) void Next(int *l, int *r) {
    if (i == v[1].y - v[0].y) short_edge.Start(v[1].x, v[1].y, v[2].x, v[2].y, !long_is_left);
    const int a = long_edge.Column(), b = short_edge.Column();
    *l = long_is_left ? a : b;
    *r = long_is_left ? b : a;
    long_edge.Next();
    short_edge.Next();
    i++;
  }
};

// Whether every span of the sorted triangle lies inside the buffer: the
// spans stay within the columns of the vertices and above the lowest row.
inline bool TriangleInside(const ZBufferRec *zb, const Vertex v[3]) {
  const int lo = std::min(v[0].x, std::min(v[1].x, v[2].x));
  const int hi = std::max(v[0].x, std::max(v[1].x, v[2].x));
  return v[0].y >= 0 && v[2].y <= zb->height && lo >= 0 && hi < zb->width;
}

// Whether row y from l to r lies inside the buffer, so that its cells can
// be written without the point operation's checks.
inline bool RowInside(const ZBufferRec *zb, int y, int l, int r) {
  return y >= 0 && y < zb->height && l >= 0 && r < zb->width;
}

// One row of a flat triangle straight into the device's picture, a cell
// at a time: for triangles that reach past the buffer and for pictures
// that the grouped code below does not take.
void FlatRowRaster(ZBuffer zb, size_t base, int l, int r, double z, double a,
                   const unsigned char *color) {
  const size_t stride = static_cast<size_t>(zb->raster_stride);
  uint16_t *dp = zb->depth + base;
  unsigned char *pp = zb->raster + base * stride;
  for (int x = l; x <= r; x++, z += a) {
    const uint16_t zz = static_cast<uint16_t>(static_cast<int32_t>(z));
    if (zz >= dp[x]) {
      dp[x] = zz;
      memcpy(pp + static_cast<size_t>(x) * stride, color, stride);
    }
  }
}

#if defined(__SSE2__)
// Byte masks of picture cells for eight lanes: entry m has the Stride
// bytes of lane k set when bit k of m is set.
template <int Stride>
struct LaneBytes {
  alignas(16) unsigned char mask[256][32];
  LaneBytes() {
    for (int m = 0; m < 256; m++)
      for (int j = 0; j < 32; j++)
        mask[m][j] = (j / Stride < 8 && ((m >> (j / Stride)) & 1)) ? 0xff : 0;
  }
};

template <int Stride>
const LaneBytes<Stride> &LaneMasks() {
  static const LaneBytes<Stride> table;
  return table;
}

// One colour at one depth into rows of the picture, eight cells at a time
// and without branches inside a group: the depths that pass and their
// colours are blended into the row. A group of fewer than eight reads the
// cells beyond the span and writes them back unchanged, so groups go as far
// as the buffer lets them; the cells after that are done one at a time.
template <int Stride>
struct FlatFill {
  __m128i bias, lanes, c0, c1, zs, zbias;
  const LaneBytes<Stride> *lb;
  unsigned char pattern[32];  // the colour repeated
  uint16_t zz;

  explicit FlatFill(const unsigned char *color) : lb(&LaneMasks<Stride>()) {
    memcpy(pattern, color, Stride);
    memcpy(pattern + Stride, pattern, Stride);
    memcpy(pattern + 2 * Stride, pattern, 2 * Stride);
    memcpy(pattern + 4 * Stride, pattern, 4 * Stride);
    memcpy(pattern + 8 * Stride, pattern, 32 - 8 * Stride);
    bias = _mm_set1_epi16(static_cast<short>(0x8000));
    lanes = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    c0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pattern));
    c1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pattern + 16));
    Depth(0);
  }
  void Depth(uint16_t z) {
    zz = z;
    zs = _mm_set1_epi16(static_cast<short>(z));
    zbias = _mm_xor_si128(zs, bias);
  }
  // Cells l .. end - 1 of the row whose depths and pixels start at dp and
  // pp; `room` counts the cells from the row's start to the buffer's end.
  void Span(uint16_t *dp, unsigned char *pp, int l, int end, size_t room) const {
    int x = l;
    // Whole groups in which every depth passes take plain stores.
    for (; x + 8 <= end; x += 8) {
      __m128i *cells = reinterpret_cast<__m128i *>(dp + x);
      const __m128i d = _mm_loadu_si128(cells);
      if (_mm_movemask_epi8(_mm_cmpgt_epi16(_mm_xor_si128(d, bias), zbias))) break;
      _mm_storeu_si128(cells, zs);
      unsigned char *px = pp + static_cast<size_t>(x) * Stride;
      _mm_storeu_si128(reinterpret_cast<__m128i *>(px), c0);
      if (Stride == 3)
        _mm_storel_epi64(reinterpret_cast<__m128i *>(px + 16), c1);
      else
        _mm_storeu_si128(reinterpret_cast<__m128i *>(px + 16), c1);
    }
    for (; x < end && static_cast<size_t>(x) + 8 <= room; x += 8) {
      __m128i *cells = reinterpret_cast<__m128i *>(dp + x);
      const __m128i d = _mm_loadu_si128(cells);
      const __m128i nearer = _mm_cmpgt_epi16(_mm_xor_si128(d, bias), zbias);
      const __m128i span = _mm_cmplt_epi16(lanes, _mm_set1_epi16(static_cast<short>(end - x)));
      const __m128i pass = _mm_andnot_si128(nearer, span);
      const int m = _mm_movemask_epi8(_mm_packs_epi16(pass, _mm_setzero_si128()));
      _mm_storeu_si128(cells, _mm_or_si128(_mm_and_si128(pass, zs), _mm_andnot_si128(pass, d)));
      unsigned char *px = pp + static_cast<size_t>(x) * Stride;
      const __m128i m0 = _mm_load_si128(reinterpret_cast<const __m128i *>(lb->mask[m]));
      const __m128i m1 = _mm_load_si128(reinterpret_cast<const __m128i *>(lb->mask[m] + 16));
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(px));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(px),
                       _mm_or_si128(_mm_and_si128(m0, c0), _mm_andnot_si128(m0, a)));
      if (Stride == 3) {
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(px + 16));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(px + 16),
                         _mm_or_si128(_mm_and_si128(m1, c1), _mm_andnot_si128(m1, b)));
      } else {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(px + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(px + 16),
                         _mm_or_si128(_mm_and_si128(m1, c1), _mm_andnot_si128(m1, b)));
      }
    }
    for (; x < end; x++)
      if (zz >= dp[x]) {
        dp[x] = zz;
        memcpy(pp + static_cast<size_t>(x) * Stride, pattern, Stride);
      }
  }
  // One cell at a time along a row whose depth changes.
  void Slope(uint16_t *dp, unsigned char *pp, int l, int r, double z, double a) const {
    for (int x = l; x <= r; x++, z += a) {
      const uint16_t d = static_cast<uint16_t>(static_cast<int32_t>(z));
      if (d >= dp[x]) {
        dp[x] = d;
        memcpy(pp + static_cast<size_t>(x) * Stride, pattern, Stride);
      }
    }
  }
};

// A flat triangle wholly inside the buffer, straight into a picture of
// three or four bytes a cell, without edge tables.
template <int Stride>
void FlatTriangleRaster(ZBuffer zb, const Vertex v[3], const Setup &s, const Gradient &g,
                        const unsigned char *color) {
  FlatFill<Stride> fill(color);
  SpanWalk walk(v, s.long_is_left);
  const bool level = g.a == 0.0 && g.b == 0.0;
  if (level) fill.Depth(static_cast<uint16_t>(static_cast<int32_t>(static_cast<double>(s.v0.z))));
  double row_z = s.v0.z;
  const size_t width = static_cast<size_t>(zb->width);
  size_t base = static_cast<size_t>(s.v0.y) * width;
  for (int i = 0; i < s.rows; i++, row_z += g.b, base += width) {
    int l, r;
    walk.Next(&l, &r);
    if (r < l) continue;
    uint16_t *dp = zb->depth + base;
    unsigned char *pp = zb->raster + base * Stride;
    if (level) {
      fill.Span(dp, pp, l, r + 1, zb->pixel_count - base);
      continue;
    }
    const double z = row_z + (l - s.v0.x) * g.a;
    if (g.a == 0.0) {
      fill.Depth(static_cast<uint16_t>(static_cast<int32_t>(z)));
      fill.Span(dp, pp, l, r + 1, zb->pixel_count - base);
    } else {
      fill.Slope(dp, pp, l, r, z, g.a);
    }
  }
}
#endif

#if defined(__SSE2__)
// XWValueBytes under fixed factors, the three channels side by side.
struct ValueBytes {
  __m128d k01, k2, one, scale, half;
  explicit ValueBytes(const double *k)
      : k01(_mm_loadu_pd(k)),
        k2(_mm_set_sd(k[2])),
        one(_mm_set1_pd(1.0)),
        scale(_mm_set1_pd(65535.0)),
        half(_mm_set1_pd(0.5)) {}
  // Red, green and blue in the low three bytes, the others 0.
  __m128i Bytes(uint16_t value) const {
    const __m128d v = _mm_set1_pd(value / 65535.0);
    const __m128d a = _mm_add_pd(_mm_mul_pd(_mm_min_pd(_mm_mul_pd(v, k01), one), scale), half);
    const __m128d b = _mm_add_pd(_mm_mul_pd(_mm_min_pd(_mm_mul_pd(v, k2), one), scale), half);
    const __m128i n =
        _mm_srli_epi32(_mm_unpacklo_epi64(_mm_cvttpd_epi32(a), _mm_cvttpd_epi32(b)), 8);
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(_mm_packs_epi32(n, zero), zero);
  }
  void Put(uint16_t value, unsigned char *out) const {
    const uint32_t rgb = static_cast<uint32_t>(_mm_cvtsi128_si32(Bytes(value)));
    out[0] = static_cast<unsigned char>(rgb);
    out[1] = static_cast<unsigned char>(rgb >> 8);
    out[2] = static_cast<unsigned char>(rgb >> 16);
  }
};

// The bytes of a flat triangle's colour in a picture of three bytes a
// cell: under the device's factors of its hue and saturation when it
// offers them (what its colour procedure gives, without converting the
// whole colour), else through the colour procedure. The factors of recent
// hues and saturations are kept.
inline __m128i FlatColorBytes(ZBuffer zb, const DevColor *color) {
  if (!zb->raster_factors) {
    unsigned char out[8] = {0};
    zb->raster_color(zb->raster_client, color, out);
    return _mm_cvtsi32_si128(out[0] | out[1] << 8 | out[2] << 16);
  }
  const uint16_t sat = static_cast<uint16_t>(color->saturation);
  ZBufferRec::FlatFactors &f =
      zb->flat_factors[(static_cast<uint32_t>(color->hue) * 2654435761u ^ sat * 40503u) >> 28];
  if (!f.valid || f.hue != color->hue || f.sat != sat) {
    memcpy(f.k, zb->raster_factors(zb->raster_client, color->hue, sat), sizeof f.k);
    f.hue = color->hue;
    f.sat = sat;
    f.valid = 1;
  }
  return ValueBytes(f.k).Bytes(static_cast<uint16_t>(color->value));
}
#endif

#if defined(ZB_AVX2_PATHS)
// Two ColumnSteppers stepped a row at a time side by side, in lanes 0 and 1
// of vectors.
struct EdgePair {
  __m128i col, rem, step, sign, r, dy;
  EdgePair(const ColumnStepper &a, const ColumnStepper &b)
      : col(_mm_setr_epi32(a.col, b.col, 0, 0)),
        rem(_mm_setr_epi32(a.rem, b.rem, 0, 0)),
        step(_mm_setr_epi32(a.step, b.step, 0, 0)),
        sign(_mm_setr_epi32(a.sign, b.sign, 0, 0)),
        r(_mm_setr_epi32(a.r, b.r, 0, 0)),
        dy(_mm_setr_epi32(a.dy, b.dy, 0, 0)) {}
  void Next() {
    rem = _mm_sub_epi32(rem, r);
    const __m128i wrap = _mm_srai_epi32(rem, 31);
    rem = _mm_add_epi32(rem, _mm_and_si128(dy, wrap));
    col = _mm_add_epi32(col, _mm_add_epi32(step, _mm_and_si128(sign, wrap)));
  }
  // Lane 1 from other, as when the short edge goes on from the middle
  // vertex.
  __attribute__((target("avx2"))) void Restart(const EdgePair &other) {
    col = _mm_blend_epi32(col, other.col, 2);
    rem = _mm_blend_epi32(rem, other.rem, 2);
    step = _mm_blend_epi32(step, other.step, 2);
    sign = _mm_blend_epi32(sign, other.sign, 2);
    r = _mm_blend_epi32(r, other.r, 2);
    dy = _mm_blend_epi32(dy, other.dy, 2);
  }
};

// ---- flat triangles by half-planes
// The cells of a row that the edge walk gives, as tests of whole groups of
// cells against the three edges. Cell (x, y) lies on the inner side of an
// edge from its top (xt, yt) down by (dx, dy) when
//   sign x ((x - xt) x dy - (y - yt) x dx) - strict >= 0,
// sign 1 for an edge on the left of the spans and -1 on the right. A cell
// exactly on the edge belongs to the span (strict 0) except on an edge that
// leans inward with a slope that is not a whole number of cells a row: its
// walk rounds such cells away (strict 1), but for the edge's top row, where
// it starts at the vertex. That row's only cell on the edge is the vertex,
// which the caller takes itself.
struct HalfPlane {
  int xt, yt, dx, dy, sign, strict;
  // Without branches: which side an edge takes is as good as random.
  HalfPlane(const Vertex &top, const Vertex &bottom, bool left)
      : xt(top.x), yt(top.y), dx(bottom.x - top.x), dy(bottom.y - top.y),
        sign(2 * static_cast<int>(left) - 1) {
    const bool inward = sign * dx < 0;
    // Whether dy leaves a remainder of |dx| (never for dy 0), by the
    // reciprocal product: the edges that come here are short.
    const int adx = std::abs(dx), d = dy + (dy == 0);
    const int q = static_cast<int>((static_cast<uint64_t>(adx) * kReciprocals.m[d]) >> 32);
    strict = static_cast<int>(inward & (q * d != adx));
  }
  int Value(int x, int y) const { return sign * ((x - xt) * dy - (y - yt) * dx) - strict; }
  // Added per cell along a row and per row.
  int Across() const { return sign * dy; }
  int Down() const { return -sign * dx; }
};

// One colour over sixteen cells of a picture of three bytes a cell: its
// 48 bytes, stored whole or blended into the cells whose lanes are set in
// a mask of sixteen words (all bits of a lane).
struct Colour16 {
  __m256i c01;  // bytes 0 .. 31
  __m128i c2;   // bytes 32 .. 47
  // rgb: red, green and blue in the low three bytes.
  __attribute__((target("avx2"))) explicit Colour16(__m128i rgb) {
    const __m128i c0 =
        _mm_shuffle_epi8(rgb, _mm_setr_epi8(0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0));
    const __m128i c1 =
        _mm_shuffle_epi8(rgb, _mm_setr_epi8(1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1));
    c2 = _mm_shuffle_epi8(rgb, _mm_setr_epi8(2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2));
    c01 = _mm256_set_m128i(c1, c0);
  }
  __attribute__((target("avx2"), always_inline)) inline void Store(unsigned char *pp) const {
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(pp), c01);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(pp + 32), c2);
  }
  __attribute__((target("avx2"), always_inline)) inline void Blend(unsigned char *pp,
                                                                   __m256i pass) const {
    // The low bytes of the cells' words for the colour bytes 0 .. 31, from
    // cells 0 .. 7 and 4 .. 11, and for 32 .. 47, from cells 8 .. 15.
    const __m256i s01 = _mm256_setr_epi8(0, 0, 0, 2, 2, 2, 4, 4, 4, 6, 6, 6, 8, 8, 8, 10,  //
                                         2, 2, 4, 4, 4, 6, 6, 6, 8, 8, 8, 10, 10, 10, 12, 12);
    const __m128i s2 = _mm_setr_epi8(4, 6, 6, 6, 8, 8, 8, 10, 10, 10, 12, 12, 12, 14, 14, 14);
    __m256i *p01 = reinterpret_cast<__m256i *>(pp);
    __m128i *p2 = reinterpret_cast<__m128i *>(pp + 32);
    const __m256i m01 = _mm256_shuffle_epi8(_mm256_permute4x64_epi64(pass, 0x94), s01);
    const __m128i m2 = _mm_shuffle_epi8(_mm256_extracti128_si256(pass, 1), s2);
    _mm256_storeu_si256(p01, _mm256_blendv_epi8(_mm256_loadu_si256(p01), c01, m01));
    _mm_storeu_si128(p2, _mm_blendv_epi8(_mm_loadu_si128(p2), c2, m2));
  }
};

// Sixteen cells of one depth and colour at a time into a picture of three
// bytes a cell.
struct Group16 {
  uint16_t *depth;
  unsigned char *raster;
  __m256i zs;
  Colour16 colour;
  // Cells x .. x + 15, whose stored depths are d: plain stores when every
  // depth passes, else the cells that pass are blended in.
  __attribute__((target("avx2"), always_inline)) inline void Put(size_t x, __m256i d) const {
    const __m256i pass = _mm256_cmpeq_epi16(_mm256_max_epu16(d, zs), zs);
    if (_mm256_movemask_epi8(pass) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i *>(depth + x), zs);
      colour.Store(raster + x * 3);
      return;
    }
    Blend(x, d, pass);
  }
  // The cells of x .. x + 15 whose lanes are set in pass (all bits of a
  // lane), over stored depths d.
  __attribute__((target("avx2"), always_inline)) inline void Blend(size_t x, __m256i d,
                                                                   __m256i pass) const {
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(depth + x), _mm256_blendv_epi8(d, zs, pass));
    colour.Blend(raster + x * 3, pass);
  }
};

// A level flat triangle wholly inside the buffer, span by span, into a
// picture of three bytes a cell: a span of sixteen cells or more goes in
// groups of sixteen, the last one ending with the span, each with plain
// stores when every depth passes; a shorter span is one group blended
// over the cells it covers, or, where that group would reach past the
// buffer, a cell at a time.
template <bool kLongIsLeft>
__attribute__((target("avx2"))) void FlatSpansAvx2(ZBuffer zb, const Vertex v[3], int rows,
                                                   const unsigned char *color) {
  const __m256i lanes = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const uint16_t z = static_cast<uint16_t>(v[0].z);
  const __m256i zs = _mm256_set1_epi16(static_cast<short>(z));
  uint16_t *const depth = zb->depth;
  unsigned char *const raster = zb->raster;
  const size_t width = static_cast<size_t>(zb->width), count = zb->pixel_count;
  const Group16 group = {depth, raster, zs,
                         Colour16(_mm_cvtsi32_si128(color[0] | color[1] << 8 | color[2] << 16))};
  // Both edges side by side, the long one in lane 0, so that the row loop
  // keeps its general registers for the spans.
  ColumnStepper long_edge, short_edge;
  long_edge.Start(v[0].x, v[0].y, v[2].x, v[2].y, kLongIsLeft);
  short_edge.Start(v[0].x, v[0].y, v[1].x, v[1].y, !kLongIsLeft);
  EdgePair edges(long_edge, short_edge);
  const int middle = v[1].y - v[0].y;
  size_t base = static_cast<size_t>(v[0].y) * width;
  // One row: the span between the edges' columns, which step on a row.
  auto row = [&]() __attribute__((target("avx2"), always_inline)) {
    const int a = _mm_cvtsi128_si32(edges.col), b = _mm_extract_epi32(edges.col, 1);
    const int l = kLongIsLeft ? a : b;
    const int r = kLongIsLeft ? b : a;
    edges.Next();
    const size_t end = base + r + 1;
    size_t x = base + l;
    // Groups from the start of the span while more than sixteen cells
    // remain, then the last sixteen, read before any of the span is
    // written: a cell it shares with the group before passes again when it
    // passed there (its depth is now the triangle's) and fails again when
    // it failed.
    if (x + 16 <= end) {
      const size_t last = end - 16;
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<__m256i *>(depth + last));
      for (; x < last; x += 16)
        group.Put(x, _mm256_loadu_si256(reinterpret_cast<__m256i *>(depth + x)));
      group.Put(last, d);
      return;
    }
    // A span without cells leaves every lane of the group out.
    if (x + 16 <= count) {
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<__m256i *>(depth + x));
      const __m256i span =
          _mm256_cmpgt_epi16(_mm256_set1_epi16(static_cast<short>(end - x)), lanes);
      group.Blend(x, d, _mm256_and_si256(span, _mm256_cmpeq_epi16(_mm256_max_epu16(d, zs), zs)));
      return;
    }
    for (; x < end; x++)
      if (z >= depth[x]) {
        depth[x] = z;
        memcpy(raster + x * 3, color, 3);
      }
  };
  // The rows above the middle vertex, then the rest with the short edge
  // going on from there.
  int i = 0;
  for (; i < std::min(middle, rows); i++, base += width) row();
  short_edge.Start(v[1].x, v[1].y, v[2].x, v[2].y, !kLongIsLeft);
  edges.Restart(EdgePair(long_edge, short_edge));
  for (; i < rows; i++, base += width) row();
}

// The smaller (or, with less false, the larger) of a and b, without a
// branch.
inline int PickLess(int a, int b, bool less) {
  const int take_a = -static_cast<int>((a < b) == less);
  return b ^ ((a ^ b) & take_a);
}

// Sorts three (x, y) pairs by y with the compare-and-swaps of SortByY,
// without branches.
inline void SortPairs(int x[3], int y[3]) {
  auto order = [&](int i, int j) {
    const int swap = -static_cast<int>(y[j] < y[i]);  // all bits set to swap
    const int dx = (x[i] ^ x[j]) & swap, dy = (y[i] ^ y[j]) & swap;
    x[i] ^= dx;
    x[j] ^= dx;
    y[i] ^= dy;
    y[j] ^= dy;
  };
  order(0, 1);
  order(0, 2);
  order(1, 2);
}

// A small flat triangle of one depth, wholly inside the buffer, into a
// picture of three bytes a cell in groups of sixteen cells, each cell
// tested against the three edges. Cells of a group outside the triangle or
// behind the stored depth are written back unchanged. Answers false,
// drawing nothing, when the triangle does not suit: the test values must
// stay within 16 bits and every group within the buffer.
__attribute__((target("avx2"))) bool FlatHalfPlanes(ZBuffer zb, const DevPoint *p0,
                                                    const DevPoint *p1, const DevPoint *p2,
                                                    void *data) {
  int x[3] = {p0->x, p1->x, p2->x}, y[3] = {p0->y, p1->y, p2->y};
  SortPairs(x, y);
  const long long D = static_cast<long long>(x[1] - x[0]) * (y[2] - y[0]) -
                      static_cast<long long>(y[1] - y[0]) * (x[2] - x[0]);
  if (D == 0 || y[2] == y[0]) return true;  // no area: nothing is filled
  // The columns' range by masks: its branches would be taken at random.
  const int lo = PickLess(x[0], PickLess(x[1], x[2], true), true);
  const int hi = PickLess(x[0], PickLess(x[1], x[2], false), false);
  const int w = hi - lo + 1, rows = y[2] - y[0], groups = (w + 15) / 16;
  if (lo < 0 || y[0] < 0 || hi >= zb->width || y[2] > zb->height || w > 32 ||
      (2 * w + 32) * (rows + 1) >= 32000)
    return false;
  const size_t width = static_cast<size_t>(zb->width);
  if ((y[2] - 1) * width + lo + 16 * groups > zb->pixel_count) return false;
  const __m128i rgb = FlatColorBytes(zb, static_cast<const DevColor *>(data));

  const bool long_is_left = D > 0;
  const Vertex v[3] = {{x[0], y[0], 0, {0, 0, 0}}, {x[1], y[1], 0, {0, 0, 0}},
                       {x[2], y[2], 0, {0, 0, 0}}};
  const HalfPlane edge_long(v[0], v[2], long_is_left), edge_upper(v[0], v[1], !long_is_left),
      edge_lower(v[1], v[2], !long_is_left);
  const uint16_t z = static_cast<uint16_t>(p0->z);
  const __m256i lanes = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m256i zs = _mm256_set1_epi16(static_cast<short>(z));
  const Colour16 colour(rgb);
  // Each edge's test values of the first group's cells in the top row, what
  // a row adds to them and what the next group adds.
  auto start = [&](const HalfPlane &e) __attribute__((target("avx2"))) {
    const __m256i across = _mm256_set1_epi16(static_cast<short>(e.Across()));
    return _mm256_add_epi16(_mm256_set1_epi16(static_cast<short>(e.Value(lo, y[0]))),
                            _mm256_mullo_epi16(lanes, across));
  };
  auto next = [&](const HalfPlane &e, __m256i *values) __attribute__((target("avx2"))) {
    *values = _mm256_add_epi16(*values, _mm256_set1_epi16(static_cast<short>(16 * e.Across())));
  };
  __m256i start_long = start(edge_long), start_upper = start(edge_upper),
          start_lower = start(edge_lower);
  const __m256i down_long = _mm256_set1_epi16(static_cast<short>(edge_long.Down())),
                down_upper = _mm256_set1_epi16(static_cast<short>(edge_upper.Down())),
                down_lower = _mm256_set1_epi16(static_cast<short>(edge_lower.Down()));
  uint16_t *const depth = zb->depth;
  unsigned char *const raster = zb->raster;
  // The top vertex, and the middle one when the lower edge has rows, are
  // drawn after the rows: the tests leave them out on edges that are
  // strict. Their depths are read before the rows write any (the rows
  // store only this depth), and drawn twice they give the same.
  const size_t vertex[2] = {y[0] * width + x[0], y[1] * width + x[1]};
  const bool vertex_pass[2] = {z >= depth[vertex[0]], y[1] < y[2] && z >= depth[vertex[1]]};
  // Every row against all three edges at once: a cell is outside when an
  // edge's value is negative, by the sign of their bitwise or. Above the
  // middle vertex the lower edge's test passes wherever the other two do,
  // below it the upper's.
  for (int g = 0; g < groups; g++) {
    __m256i ea = start_long, eb = start_upper, ec = start_lower;
    const size_t first = y[0] * width + lo + 16 * g;
    unsigned char *pp = raster + first * 3;
    for (uint16_t *row = depth + first, *end = row + rows * width; row != end;
         row += width, pp += 3 * width) {
      const __m256i outside = _mm256_srai_epi16(_mm256_or_si256(ea, _mm256_or_si256(eb, ec)), 15);
      __m256i *dp = reinterpret_cast<__m256i *>(row);
      const __m256i d = _mm256_loadu_si256(dp);
      const __m256i pass =
          _mm256_andnot_si256(outside, _mm256_cmpeq_epi16(_mm256_max_epu16(d, zs), zs));
      _mm256_storeu_si256(dp, _mm256_blendv_epi8(d, zs, pass));
      colour.Blend(pp, pass);
      ea = _mm256_add_epi16(ea, down_long);
      eb = _mm256_add_epi16(eb, down_upper);
      ec = _mm256_add_epi16(ec, down_lower);
    }
    next(edge_long, &start_long);
    next(edge_upper, &start_upper);
    next(edge_lower, &start_lower);
  }
  const uint32_t color = static_cast<uint32_t>(_mm_cvtsi128_si32(rgb));
  for (int i = 0; i < 2; i++) {
    if (!vertex_pass[i]) continue;
    depth[vertex[i]] = z;
    raster[vertex[i] * 3] = static_cast<unsigned char>(color);
    raster[vertex[i] * 3 + 1] = static_cast<unsigned char>(color >> 8);
    raster[vertex[i] * 3 + 2] = static_cast<unsigned char>(color >> 16);
  }
  return true;
}
#endif

// A Gouraud triangle wholly inside the buffer: each span's depths are
// tested first, then the device writes the colours of the cells that
// passed in one call.
void GouraudTriangleSpans(ZBuffer zb, const Vertex v[3], const Setup &s, const Gradient &g,
                          const Gradient gc[3]) {
  unsigned char *pass = reinterpret_cast<unsigned char *>(zb->edge_table);
  const double step[3] = {gc[0].a, gc[1].a, gc[2].a};
  const size_t stride = static_cast<size_t>(zb->raster_stride);
  SpanWalk walk(v, s.long_is_left);
  double row_z = v[0].z;
  double row_c[3] = {static_cast<double>(v[0].ch[0]), static_cast<double>(v[0].ch[1]),
                     static_cast<double>(v[0].ch[2])};
  for (int i = 0; i < s.rows; i++) {
    int l, r;
    walk.Next(&l, &r);
    if (r >= l) {
      const double off = l - s.v0.x;
      double z = row_z + off * g.a;
      double c[3];
      for (int k = 0; k < 3; k++) c[k] = row_c[k] + off * gc[k].a;
      const size_t start = static_cast<size_t>(s.v0.y + i) * zb->width + l;
      uint16_t *dp = zb->depth + start;
      const int n = r - l + 1;
      int any = 0;
      for (int k = 0; k < n; k++, z += g.a) {
        const uint16_t zz = static_cast<uint16_t>(static_cast<int32_t>(z));
        const uint16_t cur = dp[k];
        const int ok = zz >= cur;
        dp[k] = ok ? zz : cur;
        pass[k] = static_cast<unsigned char>(ok);
        any |= ok;
      }
      if (any) zb->raster_span(zb->raster_client, c, step, n, pass, zb->raster + start * stride);
    }
    row_z += g.b;
    for (int k = 0; k < 3; k++) row_c[k] += gc[k].b;
  }
}

#if defined(__SSE2__)

// The device's factors of a hue and saturation; the last ones are kept.
inline const double *RasterFactors(ZBuffer zb, int32_t hue, uint16_t saturation) {
  if (!zb->factors_valid || hue != zb->factors_hue || saturation != zb->factors_sat) {
    const double *k = zb->raster_factors(zb->raster_client, hue, saturation);
    memcpy(zb->factors, k, sizeof zb->factors);
    zb->factors_hue = hue;
    zb->factors_sat = saturation;
    zb->factors_valid = 1;
    zb->factors_uses = 0;
    if (zb->value_used) {
      // Entries of earlier factors no longer match; after 255 generations
      // the tags start again from a cleared table.
      zb->value_used = 0;
      if (++zb->value_generation == 256) {
        memset(zb->value_bytes, 0, 65536 * sizeof(uint32_t));
        zb->value_generation = 1;
      }
    }
  } else if (zb->factors_uses < INT32_MAX) {
    zb->factors_uses++;
  }
  return zb->factors;
}

// Triangles under the same factors before the table of value bytes is
// used: colours that change often would fill entries they hardly use.
const int kTableAfter = 32;

// The bytes of a value from the table, converted the first time.
struct ValueTable {
  const ValueBytes &bytes;
  uint32_t *table;
  uint32_t tag;
  ValueTable(const ValueBytes &b, ZBuffer zb)
      : bytes(b), table(zb->value_bytes), tag(zb->value_generation << 24) {}
  void Put(uint16_t value, unsigned char *out) const {
    uint32_t e = table[value];
    if ((e & 0xff000000u) != tag) {
      unsigned char rgb[4] = {0, 0, 0, 0};
      bytes.Put(value, rgb);
      e = tag | rgb[0] | static_cast<uint32_t>(rgb[1]) << 8 | static_cast<uint32_t>(rgb[2]) << 16;
      table[value] = e;
    }
    out[0] = static_cast<unsigned char>(e);
    out[1] = static_cast<unsigned char>(e >> 8);
    out[2] = static_cast<unsigned char>(e >> 16);
  }
};


// The rows of a Gouraud triangle of one hue and saturation, top row first;
// `put` writes the bytes of a value.
struct ValueRows {
  int x0, d1y, d2y;
  bool long_is_left;
  ColumnStepper long_edge, short_edge;
  double row_z, row_v, ga, gb, va, vb;
  size_t width;
  uint16_t *dp;
  unsigned char *pp;
  template <class Put>
  void Draw(const Put &put, int x1, int y1, int x2, int y2) {
    for (int i = 0; i < d2y; i++) {
      if (i == d1y) short_edge.Start(x1, y1, x2, y2, !long_is_left);
      const int l = long_is_left ? long_edge.col : short_edge.col;
      const int r = long_is_left ? short_edge.col : long_edge.col;
      long_edge.Next();
      short_edge.Next();
      if (l <= r) {
        const double off = l - x0;
        double z = row_z + off * ga, val = row_v + off * va;
        for (int x = l; x <= r; x++, z += ga, val += va) {
          const uint16_t zz = static_cast<uint16_t>(static_cast<int32_t>(z));
          if (zz < dp[x]) continue;
          dp[x] = zz;
          put.Put(static_cast<uint16_t>(static_cast<int32_t>(val)), pp + 3 * x);
        }
      }
      row_z += gb;
      row_v += vb;
      dp += width;
      pp += 3 * width;
    }
  }
};

// Whether every cell of columns lo .. hi in rows top .. bottom - 1 holds a
// depth nearer than z.
inline bool CoveredCells(const ZBufferRec *zb, int lo, int hi, int top, int bottom, int z) {
  const uint16_t *row = zb->depth + static_cast<size_t>(top) * zb->width;
  for (int y = top; y < bottom; y++, row += zb->width)
    for (int x = lo; x <= hi; x++)
      if (row[x] <= z) return false;
  return true;
}

#if defined(ZB_AVX2_PATHS)
// The same for at most sixteen columns, a row at a time; the sixteen cells
// from lo in each row must lie inside the buffer.
__attribute__((target("avx2"))) bool Covered16(const ZBufferRec *zb, int lo, int hi, int top,
                                               int bottom, int z) {
  const __m256i lanes = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m256i columns =
      _mm256_cmpgt_epi16(_mm256_set1_epi16(static_cast<short>(hi - lo + 1)), lanes);
  const __m256i zs = _mm256_set1_epi16(static_cast<short>(z));
  const uint16_t *row = zb->depth + static_cast<size_t>(top) * zb->width + lo;
  __m256i open = _mm256_setzero_si256();  // cells at most z deep
  for (int y = top; y < bottom; y++, row += zb->width) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row));
    open = _mm256_or_si256(open, _mm256_cmpeq_epi16(_mm256_min_epu16(d, zs), d));
  }
  return _mm256_testz_si256(open, columns);
}
#endif

// CoveredCells, by rows of sixteen cells where it can.
inline bool Covered(const ZBufferRec *zb, int lo, int hi, int top, int bottom, int z) {
#if defined(ZB_AVX2_PATHS)
  if (ZelvFourLanes() && hi - lo < 16 &&
      static_cast<size_t>(bottom - 1) * zb->width + lo + 16 <= zb->pixel_count) {
    fourlanes::Count(fourlanes::zbuffer_runs);
    return Covered16(zb, lo, hi, top, bottom, z);
  }
#endif
  return CoveredCells(zb, lo, hi, top, bottom, z);
}

// A Gouraud triangle of one hue and saturation into a three-byte picture:
// only depth and value change over it, so depth test and colour go in one
// pass, the value converted under the factors of the hue and saturation.
// The same sorting, gradients, spans and sums as the other paths. Answers
// false, drawing nothing, for a triangle that reaches past the buffer.
bool GouraudValueTriangle(ZBuffer zb, const DevPoint *p0, const DevPoint *p1, const DevPoint *p2,
                          const DevColor *c0, const DevColor *c1, const DevColor *c2) {
  struct Corner {
    int x, y, z, value;
  } v[3] = {{p0->x, p0->y, p0->z, c0->value},
            {p1->x, p1->y, p1->z, c1->value},
            {p2->x, p2->y, p2->z, c2->value}};
  if (v[1].y < v[0].y) std::swap(v[0], v[1]);
  if (v[2].y < v[0].y) std::swap(v[0], v[2]);
  if (v[2].y < v[1].y) std::swap(v[1], v[2]);
  const int d1x = v[1].x - v[0].x, d1y = v[1].y - v[0].y;
  const int d2x = v[2].x - v[0].x, d2y = v[2].y - v[0].y;
  const long long D = static_cast<long long>(d1x) * d2y - static_cast<long long>(d1y) * d2x;
  if (D == 0 || d2y == 0) return true;
  const int lo = std::min(v[0].x, std::min(v[1].x, v[2].x));
  const int hi = std::max(v[0].x, std::max(v[1].x, v[2].x));
  if (v[0].y < 0 || v[2].y > zb->height || lo < 0 || hi >= zb->width) return false;
  SC_ASSERT("ZTriangle", (d2y < zb->height) && (zb->edge_size / sizeof(int32_t) >=
                                                 2 * static_cast<size_t>(zb->height)));
  // A small triangle behind what its bounding box holds draws nothing: its
  // cells lie inside it, where the plane's depth is at most the nearest
  // vertex's, and the sums come within far less than a unit of the plane,
  // so no cell's truncated depth exceeds that vertex's. Half of a closed
  // surface lies behind the other half.
  const int z_near = std::max(v[0].z, std::max(v[1].z, v[2].z));
  const int z_far = std::min(v[0].z, std::min(v[1].z, v[2].z));
  // The top vertex's cell first: most triangles that are not hidden show
  // it there.
  if (z_far >= 0 && z_near < kMaxDepth && hi - lo < 32 && d2y <= 32 &&
      zb->depth[static_cast<size_t>(v[0].y) * zb->width + v[0].x] > z_near &&
      Covered(zb, lo, hi, v[0].y, v[2].y, z_near))
    return true;
  // The gradients of PlaneGradient, depth and value side by side.
  double ga, gb, va, vb;
  {
    const double Dd = static_cast<double>(D);
    const __m128d q0 = _mm_setr_pd(v[0].z, v[0].value);
    const __m128d d1q = _mm_sub_pd(_mm_setr_pd(v[1].z, v[1].value), q0);
    const __m128d d2q = _mm_sub_pd(_mm_setr_pd(v[2].z, v[2].value), q0);
    const __m128d a = _mm_div_pd(
        _mm_sub_pd(_mm_mul_pd(d1q, _mm_set1_pd(d2y)), _mm_mul_pd(d2q, _mm_set1_pd(d1y))),
        _mm_set1_pd(Dd));
    const __m128d b = _mm_div_pd(
        _mm_sub_pd(_mm_mul_pd(d1q, _mm_set1_pd(d2x)), _mm_mul_pd(d2q, _mm_set1_pd(d1x))),
        _mm_set1_pd(-Dd));
    ga = _mm_cvtsd_f64(a);
    va = _mm_cvtsd_f64(_mm_unpackhi_pd(a, a));
    gb = _mm_cvtsd_f64(b);
    vb = _mm_cvtsd_f64(_mm_unpackhi_pd(b, b));
  }
  const ValueBytes bytes(RasterFactors(zb, c0->hue, static_cast<uint16_t>(c0->saturation)));
  const bool long_is_left = D > 0;
  ValueRows rows = {v[0].x, d1y, d2y, long_is_left, {}, {}, static_cast<double>(v[0].z),
                    static_cast<double>(v[0].value), ga, gb, va, vb,
                    static_cast<size_t>(zb->width),
                    zb->depth + static_cast<size_t>(v[0].y) * zb->width,
                    zb->raster + static_cast<size_t>(v[0].y) * zb->width * 3};
  rows.long_edge.Start(v[0].x, v[0].y, v[2].x, v[2].y, long_is_left);
  rows.short_edge.Start(v[0].x, v[0].y, v[1].x, v[1].y, !long_is_left);
  if (zb->factors_uses >= kTableAfter) {
    zb->value_used = 1;
    rows.Draw(ValueTable(bytes, zb), v[1].x, v[1].y, v[2].x, v[2].y);
  } else {
    rows.Draw(bytes, v[1].x, v[1].y, v[2].x, v[2].y);
  }
  return true;
}
#endif

}  // namespace

void ZTriangleFlat(ZBuffer zbuffer, const DevPoint *p0, const DevPoint *p1, const DevPoint *p2,
                   void *data) {
  SC_ASSERT("ZTriangleFlat", zbuffer && p0 && p1 && p2);
#if defined(ZB_AVX2_PATHS)
  // Triangles of one depth straight into a picture of three bytes a cell.
  if (ZelvFourLanes() && zbuffer->raster && zbuffer->raster_stride == 3 &&
      zbuffer->point_op == ZPointNoClip && p0->z == p1->z && p1->z == p2->z &&
      FlatHalfPlanes(zbuffer, p0, p1, p2, data)) {
    fourlanes::Count(fourlanes::zbuffer_runs);
    return;
  }
#endif
  Vertex v[3] = {MakeVertex(p0, nullptr), MakeVertex(p1, nullptr), MakeVertex(p2, nullptr)};
  Setup s;
  if (!SetUpPlane(zbuffer, v, &s)) return;
  const bool direct = zbuffer->point_op == ZPointNoClip;
  unsigned char color[8] = {0};
  const bool raster = direct && zbuffer->raster;
  if (raster)
    zbuffer->raster_color(zbuffer->raster_client, static_cast<const DevColor *>(data), color);
  const Gradient g = PlaneGradient(s.v0.z, s.v0.z + s.d1.z, s.v0.z + s.d2.z, s.d1, s.d2, s.D);
#if defined(__SSE2__)
  if (raster && TriangleInside(zbuffer, v)) {
#if defined(ZB_AVX2_PATHS)
    if (ZelvFourLanes() && zbuffer->raster_stride == 3 && s.d1.z == 0 && s.d2.z == 0) {
      fourlanes::Count(fourlanes::zbuffer_runs);
      return s.long_is_left ? FlatSpansAvx2<true>(zbuffer, v, s.rows, color)
                            : FlatSpansAvx2<false>(zbuffer, v, s.rows, color);
    }
#endif
    if (zbuffer->raster_stride == 3) return FlatTriangleRaster<3>(zbuffer, v, s, g, color);
    if (zbuffer->raster_stride == 4) return FlatTriangleRaster<4>(zbuffer, v, s, g, color);
  }
#endif
  SetUpTables(zbuffer, v, &s);
  double row_z = s.v0.z;
  DevPoint p;
  for (int i = 0; i < s.rows; i++, row_z += g.b) {
    const int l = s.left[i], r = s.right[i];
    if (r < l) continue;
    const int y = s.v0.y + i;
    double z = row_z + (l - s.v0.x) * g.a;
    if (direct && RowInside(zbuffer, y, l, r)) {
      const size_t base = static_cast<size_t>(y) * zbuffer->width;
      if (raster) {
        FlatRowRaster(zbuffer, base, l, r, z, g.a, color);
        continue;
      }
      for (int x = l; x <= r; x++, z += g.a) {
        p.flags = DevVALID | DevOFFSET_VALID;
        p.xy_offset = static_cast<uint32_t>(base + x);
        p.x = x;
        p.y = y;
        p.z = static_cast<int32_t>(z);
        Insert(zbuffer, &p, data);
      }
      continue;
    }
    for (int x = l; x <= r; x++, z += g.a) {
      p.flags = DevVALID;
      p.xy_offset = 0;
      p.x = x;
      p.y = y;
      p.z = static_cast<int32_t>(z);
      zbuffer->point_op(zbuffer, &p, data);
    }
  }
}

void ZTriangleGouraud(ZBuffer zbuffer, const DevPoint *p0, const DevPoint *p1,
                      const DevPoint *p2, const DevColor *c0, const DevColor *c1,
                      const DevColor *c2) {
  SC_ASSERT("ZTriangleGouraud", zbuffer && p0 && p1 && p2);
  SC_ASSERT("ZTriangleGouraud", c0 && c1 && c2);
#if defined(__SSE2__)
  if (zbuffer->raster_factors && zbuffer->point_op == ZPointNoClip && c0->hue == c1->hue &&
      c0->hue == c2->hue && c0->saturation == c1->saturation &&
      c0->saturation == c2->saturation &&
      GouraudValueTriangle(zbuffer, p0, p1, p2, c0, c1, c2))
    return;
#endif
  Vertex v[3] = {MakeVertex(p0, c0), MakeVertex(p1, c1), MakeVertex(p2, c2)};
  Setup s;
  if (!SetUpPlane(zbuffer, v, &s)) return;
  // After sorting, v[] holds the vertices in y order with their colours.
  const bool direct = zbuffer->point_op == ZPointNoClip;
  const bool raster = direct && zbuffer->raster;
  const bool inside = raster && TriangleInside(zbuffer, v);
  const Gradient g = PlaneGradient(v[0].z, v[1].z, v[2].z, s.d1, s.d2, s.D);
  Gradient gc[3];
  for (int k = 0; k < 3; k++) gc[k] = PlaneGradient(v[0].ch[k], v[1].ch[k], v[2].ch[k], s.d1, s.d2, s.D);
  if (inside && zbuffer->raster_span) return GouraudTriangleSpans(zbuffer, v, s, g, gc);
  SetUpTables(zbuffer, v, &s);
  const int stride = zbuffer->raster_stride;
  double row_z = v[0].z;
  double row_c[3] = {static_cast<double>(v[0].ch[0]), static_cast<double>(v[0].ch[1]),
                     static_cast<double>(v[0].ch[2])};
  DevPoint p;
  DevColor color = {DevVALID, 0, 0, 0, 0};
  for (int i = 0; i < s.rows; i++) {
    const int l = s.left[i], r = s.right[i];
    const int y = s.v0.y + i;
    if (r >= l) {
      const double off = l - s.v0.x;
      double z = row_z + off * g.a;
      double c[3];
      for (int k = 0; k < 3; k++) c[k] = row_c[k] + off * gc[k].a;
      const bool inside = direct && RowInside(zbuffer, y, l, r);
      const size_t base = static_cast<size_t>(y) * zbuffer->width;
      for (int x = l; x <= r; x++) {
        color.hue = static_cast<int32_t>(c[0]);
        color.value = static_cast<int32_t>(c[1]);
        color.saturation = static_cast<int32_t>(c[2]);
        if (inside) {
          const uint16_t zz = static_cast<uint16_t>(static_cast<int32_t>(z));
          uint16_t &cell = zbuffer->depth[base + x];
          if (zz >= cell) {
            cell = zz;
            if (raster) {
              zbuffer->raster_color(zbuffer->raster_client, &color,
                                    zbuffer->raster + (base + x) * stride);
            } else {
              p.flags = DevVALID | DevOFFSET_VALID;
              p.xy_offset = static_cast<uint32_t>(base + x);
              p.x = x;
              p.y = y;
              p.z = static_cast<int32_t>(z);
              zbuffer->pixel_handler(zbuffer->pixel_client, &p, &color);
            }
          }
        } else {
          p.flags = DevVALID;
          p.xy_offset = 0;
          p.x = x;
          p.y = y;
          p.z = static_cast<int32_t>(z);
          zbuffer->point_op(zbuffer, &p, &color);
        }
        z += g.a;
        for (int k = 0; k < 3; k++) c[k] += gc[k].a;
      }
    }
    row_z += g.b;
    for (int k = 0; k < 3; k++) row_c[k] += gc[k].b;
  }
}

// ---- triangle edges
namespace {

// Walks the edge a-b along its major axis from the smaller to the larger
// coordinate; each pixel takes the plane's depth measured from `ref`,
// truncated and raised by one, so that the edge lies in front of its face.
void ZEdgePlane(ZBuffer zb, const Vertex &a, const Vertex &b, const Vertex &ref, double gx,
                double gy, void *data) {
  LineTable(zb, a.x, a.y, b.x, b.y);
  const int32_t *t = zb->edge_table;
  DevPoint p = {DevVALID, 0, 0, 0, 0};
  auto put = [&](int x, int y) {
    p.flags = DevVALID;
    p.xy_offset = 0;
    p.x = x;
    p.y = y;
    p.z = static_cast<int32_t>(ref.z + (x - ref.x) * gx + (y - ref.y) * gy) + 1;
    zb->point_op(zb, &p, data);
  };
  if (std::abs(b.x - a.x) >= std::abs(b.y - a.y)) {
    const int first = std::min(a.x, b.x), last = std::max(a.x, b.x);
    for (int x = first; x <= last; x++) put(x, t[x - first]);
  } else {
    const int first = std::min(a.y, b.y), last = std::max(a.y, b.y);
    for (int y = first; y <= last; y++) put(t[y - first], y);
  }
}

// Swaps two vertices and the mask bits of the two edges that trade places.
inline void SwapWithMask(Vertex &p, Vertex &q, unsigned &mask, unsigned bit_a, unsigned bit_b) {
  std::swap(p, q);
  const unsigned a = mask & bit_a, b = mask & bit_b;
  mask &= ~(bit_a | bit_b);
  if (a) mask |= bit_b;
  if (b) mask |= bit_a;
}

DevPoint PointOf(const Vertex &v) { return {DevVALID, 0, v.x, v.y, v.z}; }

}  // namespace

void ZTriangleEdges(ZBuffer zbuffer, const DevPoint *p0, const DevPoint *p1, const DevPoint *p2,
                    void *data, unsigned mask) {
  SC_ASSERT("ZTriangleEdges", zbuffer && p0 && p1 && p2);
  Vertex v[3] = {MakeVertex(p0, nullptr), MakeVertex(p1, nullptr), MakeVertex(p2, nullptr)};
  // Swapping P0 and P1 trades the edges P0-P2 and P1-P2, P0 and P2 trades
  // P0-P1 and P1-P2, P1 and P2 trades P0-P1 and P0-P2.
  if (v[1].y < v[0].y) SwapWithMask(v[0], v[1], mask, DevEDGE_13, DevEDGE_23);
  if (v[2].y < v[0].y) SwapWithMask(v[0], v[2], mask, DevEDGE_12, DevEDGE_23);
  if (v[2].y < v[1].y) SwapWithMask(v[1], v[2], mask, DevEDGE_12, DevEDGE_13);
  const long long m = static_cast<long long>(v[2].y - v[0].y) * (v[1].x - v[0].x);
  const long long o = static_cast<long long>(v[2].x - v[0].x) * (v[1].y - v[0].y);
  static const int kEnds[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  static const unsigned kBits[3] = {DevEDGE_12, DevEDGE_13, DevEDGE_23};
  if (m == o || v[2].y == v[0].y) {
    for (int e = 0; e < 3; e++) {
      if (!(mask & kBits[e])) continue;
      const DevPoint a = PointOf(v[kEnds[e][0]]), b = PointOf(v[kEnds[e][1]]);
      ZLine(zbuffer, &a, &b, data);
    }
    return;
  }
  const double dy20 = v[2].y - v[0].y, dy10 = v[1].y - v[0].y;
  const double dx20 = v[2].x - v[0].x, dx10 = v[1].x - v[0].x;
  const double dz20 = v[2].z - v[0].z, dz10 = v[1].z - v[0].z;
  const double gx = (dy20 * dz10 - dz20 * dy10) / static_cast<double>(m - o);
  const double gy = (dx20 * dz10 - dz20 * dx10) / static_cast<double>(o - m);
  for (int e = 0; e < 3; e++)
    if (mask & kBits[e]) ZEdgePlane(zbuffer, v[kEnds[e][0]], v[kEnds[e][1]], v[0], gx, gy, data);
}

}  // namespace zelv
