// The z-buffer of the raster devices: one unsigned 16-bit depth per pixel
// (larger is nearer, 0 the farthest and the cleared value). It rasterises
// points, lines and triangles itself and hands every pixel that passes the
// depth test to the pixel handler that its device installs, together with
// an opaque data record (the device's DevColor).
#pragma once
#include <cstddef>
#include <cstdint>

#include "Dev.h"
#include "ScPrefetch.h"

namespace zelv {

struct ZBufferRec;
typedef ZBufferRec *ZBuffer;

typedef void (*ZPointProc)(ZBuffer zbuffer, DevPoint *point, void *data);
typedef void (*ZPixelProc)(void *client, DevPoint *point, void *data);
typedef int (*ZClipProc)(void *client, DevPoint *point);
typedef void (*ZErrorProc)(void *client, int code, const char *text);
// Writes the device pixel of a colour record (`stride` bytes) at `out`.
typedef void (*ZColorProc)(void *client, const DevColor *color, unsigned char *out);
// Writes the pixels of one Gouraud span at once: pixel n has the channels
// (hue, value, saturation) that adding `step` n times to `first` gives,
// each truncated toward zero, and goes to out + n x stride when pass[n] is
// set; the others stay as they are.
typedef void (*ZSpanColorProc)(void *client, const double first[3], const double step[3],
                               int count, const unsigned char *pass, unsigned char *out);
// For pictures of three bytes a pixel that hold the high bytes of red,
// green and blue: the factors of a hue and a saturation, so that a value v
// gives the bytes XWValueBytes(factors, v). The answer stays valid until
// the next call.
typedef const double *(*ZFactorProc)(void *client, int32_t hue, uint16_t saturation);

struct ZBufferRec {
  uint16_t *depth;      // width x height, row by row, top row first
  ZPointProc point_op;  // every rasteriser's per-pixel operation
  size_t byte_size;     // of the depth array
  size_t pixel_count;   // width x height
  int width, height;
  int max_depth;  // 65536 once sized: depths lie below it
  void *pixel_client, *clip_client, *error_client;
  ZPixelProc pixel_handler;
  ZClipProc clip_test;
  ZErrorProc error_handler;
  int32_t *edge_table;  // max(2 x height, width) entries; the pass marks of a span
  size_t edge_size;     // in bytes
  // The device's own picture, when it offers one (ZBufferSetRaster): the
  // triangle rasterisers then write the pixels that pass straight into it
  // instead of calling the pixel handler, with the same result.
  unsigned char *raster;
  int raster_stride;
  ZColorProc raster_color;
  void *raster_client;
  ZSpanColorProc raster_span;  // optional, with the same client
  ZFactorProc raster_factors;  // optional, with the same client
  // The last factors it gave, for their hue and saturation, and the
  // triangles drawn under them since they changed.
  int factors_valid;
  int32_t factors_hue;
  uint16_t factors_sat;
  double factors[3];
  int factors_uses;
  // The bytes of each value (0..65535) under the last factors, once they
  // have been used for a while: red, green, blue from the low byte on, and
  // in the high byte the generation of factors they belong to.
  uint32_t *value_bytes;  // with the factor procedure
  uint32_t value_generation;
  int value_used;  // the current generation has entries
  // The factors of a few recent hues and saturations, for the colours of
  // flat triangles, by a hash of the two; kept like the ones above.
  struct FlatFactors {
    int32_t hue;
    uint16_t sat;
    uint16_t valid;
    double k[3];
  } flat_factors[16];
};

// A new z-buffer of the size, cleared, or null for a negative size; the
// third argument is not used.
ZBuffer ZBufferCreate(int width, int height, int unused);
void ZBufferFree(ZBuffer zbuffer);
// 1 when resized (and cleared), 0 for a negative size (the buffer is kept).
// A size of 0 frees the arrays. The maximum depth is always 65536.
int ZBufferResize(ZBuffer zbuffer, int width, int height, int unused);
// Sets the cells of columns x .. x + w - 1 in rows y .. y + h - 1 to value;
// a w or h of 0 reaches the right or bottom edge.
void ZBufferClear(ZBuffer zbuffer, int x, int y, int value, int w, int h);

// A null function installs the default with the z-buffer as client.
void ZBufferSetPixelHandler(ZBuffer zbuffer, ZPixelProc handler, void *client);
void ZBufferSetClipTest(ZBuffer zbuffer, ZClipProc test, void *client);
void ZBufferSetErrorHandler(ZBuffer zbuffer, ZErrorProc handler, void *client);
// Lets the triangle rasterisers write the pixels that pass into the
// device's picture: `pixels` holds width x height cells of `stride` bytes,
// and `color` writes what the pixel handler would write for a colour
// record. The device must keep the picture in step with the z-buffer's
// size; a null `pixels` turns this off.
void ZBufferSetRaster(ZBuffer zbuffer, unsigned char *pixels, int stride, ZColorProc color,
                      void *client);
// Lets Gouraud triangles hand whole spans to the device's picture (null:
// a pixel at a time through the colour procedure). Setting the picture
// again turns it off.
void ZBufferSetRasterSpan(ZBuffer zbuffer, ZSpanColorProc span);
// Lets Gouraud triangles of one hue and saturation write the colours of a
// three-byte picture themselves (null: through the span procedure), and
// small flat triangles take the bytes of their colour under the factors
// instead of asking the colour procedure. The factors of the last hue and
// saturation, and the bytes of the values under them (a table of 65536
// entries, 256 KB, allocated by the first call with a procedure), are kept
// until this is called again, which the device does whenever its factors
// change. Setting the picture again turns it off.
void ZBufferSetRasterFactors(ZBuffer zbuffer, ZFactorProc factors);

// The default handlers.
void ZDefaultPixel(void *client, DevPoint *point, void *data);
int ZDefaultClipTest(void *client, DevPoint *point);
[[noreturn]] void ZDefaultError(void *client, int code, const char *text);

// Inserts a point: ZPoint drops it when the clip test refuses it, and
// ZPointNoClip requires it to lie inside. A point at least as deep as the
// stored depth (ties included) is stored and handed to the pixel handler.
void ZPoint(ZBuffer zbuffer, DevPoint *point, void *data);
void ZPointNoClip(ZBuffer zbuffer, DevPoint *point, void *data);
// Both end points included, depth interpolated.
void ZLine(ZBuffer zbuffer, const DevPoint *p0, const DevPoint *p1, void *data);
// Asks for the depth and picture cells of a point ahead of a rasteriser
// that will read them; nothing for a point outside the buffer.
inline void ZPrefetchCells(const ZBufferRec *zb, const DevPoint *p) {
  if (p->x < 0 || p->y < 0 || p->x >= zb->width || p->y >= zb->height) return;
  const size_t cell = static_cast<size_t>(p->y) * zb->width + p->x;
  ScPrefetch(zb->depth + cell);
  if (zb->raster) ScPrefetch(zb->raster + cell * zb->raster_stride);
}
// Filled triangles; the row of the lowest vertex is not filled.
void ZTriangleFlat(ZBuffer zbuffer, const DevPoint *p0, const DevPoint *p1, const DevPoint *p2,
                   void *data);
void ZTriangleGouraud(ZBuffer zbuffer, const DevPoint *p0, const DevPoint *p1,
                      const DevPoint *p2, const DevColor *c0, const DevColor *c1,
                      const DevColor *c2);
// The edges of the mask (DevEDGE_12, DevEDGE_13, DevEDGE_23), one depth
// unit in front of the triangle's plane.
void ZTriangleEdges(ZBuffer zbuffer, const DevPoint *p0, const DevPoint *p1, const DevPoint *p2,
                    void *data, unsigned mask);

// 1 when the point is at least as deep as its cell, whose depth then
// replaces the point's.
int ZBufferTestDepth(ZBuffer zbuffer, DevPoint *point);
void ZBufferStoreDepth(ZBuffer zbuffer, const DevPoint *point);

}  // namespace zelv
