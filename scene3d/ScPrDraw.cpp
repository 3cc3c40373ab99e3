// The line and polygon primitives of element drawing.
#include "ScPrDraw.h"

#include "Sc.h"
#include "ScClip.h"
#include "ScDraw.h"
#include "ScKnot.h"
#include "ScLight.h"
#include "ScPhong.h"
#include "ScGeo.h"
#include "ScPrUpdate.h"
#include "ScPrefetch.h"

namespace zelv {

namespace {

// Masks have one bit per segment or face; later ones are never drawn.
constexpr int kMaskBits = 32;

// Walks the segments whose bit is set (every one with shrinking: shrunk
// elements share no edges on the screen).
template <typename Draw>
void Segments(const char *name, ScGeoDrawContext *ctx, ScKnot *const *knots,
              const int (*segments)[2], int n_segment, unsigned mask, Draw draw) {
  SC_ASSERT(name, ctx && knots && segments && n_segment);
  // Replaces the caller's mask, so even a mask of 0 draws the segments when shrinking is on.
  if (ctx->shrinking) mask = ~0u;
  if (mask == 0) return;
  unsigned bit = 1;
  for (int i = 0; i < n_segment && i < kMaskBits; i++, bit <<= 1)
    if (mask & bit) draw(knots[segments[i][0]], knots[segments[i][1]]);
}

ScColor ContextColor(const ScGeoDrawContext *ctx) {
  return {ctx->hue, ctx->saturation, ctx->brightness};
}

// The device colour is filled in the order hue, value, saturation, while ScColor is written hue,
// saturation, value; copying the fields straight across would swap the last two.
DevColor ToDevColor(const ScColor &c) {
  return {DevVALID, 0, c.hue, c.value, c.saturation};
}

DevPoint ToDevPoint(const VxPoint3d &p) { return {DevVALID, 0, p.x, p.y, p.z}; }

bool SameColor(const ScColor &a, const ScColor &b) {
  return a.hue == b.hue && a.saturation == b.saturation && a.value == b.value;
}

// kLit has no display mode of its own in ScPrPackedFaces; ScPrLitFaces uses it to take the knots'
// front colours unchanged.
enum Mode { kHidden, kFilled, kFlat, kShade, kPhong, kLit };

// a . b, summed as VxScalarPro sums it.
inline double Dot(const VxVector &a, const VxVector &b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// ScPrFaceVisible on records at hand.
inline int FaceVisible(const ScGeoDrawContext &ctx, const VxVector &corner, const VxVector &normal,
                       int two_sided, int *side) {
  VxVector n = normal;
  int s = 0;
  // Turning the normal also starts from side 1, so the two cancel: with normal +z, the corner at
  // the origin and the eye at z = 5, w = 1, the unturned test gives 5 and side 0, while the turned
  // one gives -5 and, if allow_flip is set, side 1 - 1 = 0. The setting therefore mainly decides
  // which side is culled when allow_flip is off.
  if (ctx.flip_normals && two_sided) {
    n = {-1.0 * n.x, -1.0 * n.y, -1.0 * n.z};
    s = 1;
  }
  const VxVector eye = {ctx.viewer.x, ctx.viewer.y, ctx.viewer.z};
  // Equals n . (eye - w * corner), so with w = 0 the viewer is a direction and the corner drops
  // out. A face seen exactly edge-on gives 0 and counts as visible.
  const double a = Dot(n, eye) - ctx.viewer.w * Dot(n, corner);
  *side = s;
  if (a >= 0.0) return 1;
  if (ctx.allow_flip && two_sided) {
    *side = 1 - s;
    return 1;
  }
  return 0;
}

// The corner data of the face being drawn.
struct Corners {
  // The arrays have room for kScClipMax corners because the clippers are handed these same arrays
  // and can add corners to a face.
  VxPoint3d dc[kScClipMax];
  VxHomogen npc[kScClipMax];
  ScColor colors[kScClipMax];
  VxVector mc[kScClipMax];
  VxVector normals[kScClipMax];
};
// One instance serves every face, so a face must be clipped and emitted before the next Gather
// overwrites it.
Corners corners;

// The corners' colours (and for PHONG positions and normals) of face i.
void Gather(const ScGeoDrawContext *ctx, Mode mode, ScKnot *const *knots, const int *plane, int i,
            const VxVector &normal, int side, bool clipped) {
  const int n = plane[0];
  ScColor face = ContextColor(ctx);
  if (mode == kFlat) {
    // One lighting for the whole face, at its first corner.
    ScColor front = face, back = face;
    ScLightCalc2(&knots[plane[1]]->position, &normal, &front, &back);
    // Only saturation and value of this result are used below; the hue still comes from each knot,
    // so a flat face can vary in hue across its corners.
    face = side ? back : front;
  }
  for (int j = 0; j < n; j++) {
    ScKnot *k = knots[plane[j + 1]];
    // Clipping needs the homogeneous points and writes the device points itself; without it the
    // knots' device points are used directly and must be up to date.
    if (clipped)
      corners.npc[j] = k->homogeneous;
    else
      corners.dc[j] = k->device;
    ScColor &c = corners.colors[j];
    switch (mode) {
      case kHidden:
        c = ContextColor(ctx);
        break;
      case kFilled:
        c = {k->front.hue, 65535, 65535};
        break;
      case kFlat:
        c = {k->front.hue, face.saturation, face.value};
        break;
      case kShade:
        if (i < 2) {
          // As the update lit the knot with its own normal.
          c = side ? k->back_shade : k->front;
        } else {
          // Faces from index 2 on are lit again with the face normal, since the knot's stored
          // shades were made with the knot's own normal. The work is done on copies, so the knot
          // keeps its shades for other faces.
          ScColor front = k->front, back = k->back_shade;
          ScLightCalc2(&k->position, &normal, &front, &back);
          c = side ? back : front;
          // Takes the hue from the knot's front colour whichever side was chosen.
          c.hue = k->front.hue;
        }
        break;
      case kLit:
        c = k->front;
        break;
      case kPhong:
        c = k->front;
        corners.mc[j] = k->position;
        corners.normals[j] = i < 2 ? k->normal : normal;
        // Turns the normal towards the viewer's side when the back shows; corners.normals holds a
        // copy, so neither the knot nor the face normal changes.
        if (side) VxScalarMul(-1.0, &corners.normals[j], &corners.normals[j]);
        break;
    }
  }
}

// The corners of Gather, as EmitFan reads them.
struct GatheredCorners {
  const VxPoint3d &Point(int j) const { return corners.dc[j]; }
  const ScColor &Color(int j) const { return corners.colors[j]; }
};

// One triangle of corners i0, i1, i2 with its edge mask into the buffer of
// its kind: flat when its corners have one colour (or in HIDDEN).
template <typename Corners>
inline void EmitTriangle(Mode mode, const Corners &c, int i0, int i1, int i2, uint32_t edges) {
  const ScColor c0 = c.Color(i0), c1 = c.Color(i1), c2 = c.Color(i2);
  // HIDDEN is forced flat; in the other modes the three colours decide, so one face's fan may be
  // split between the two buffers.
  const bool flat = mode == kHidden || (SameColor(c1, c0) && SameColor(c2, c0));
  auto &buf = flat ? _bufFlat : _bufTria;
  DevTriangle &t = buf.rec[buf.count];
  t.vertex[0].point = ToDevPoint(c.Point(i0));
  t.vertex[1].point = ToDevPoint(c.Point(i1));
  t.vertex[2].point = ToDevPoint(c.Point(i2));
  t.vertex[0].color = ToDevColor(c0);
  // A flat triangle carries its colour in vertex 0 alone. The other two are zeroed so that nothing
  // remains from an earlier record in this slot.
  t.vertex[1].color = flat ? DevColor{0, 0, 0, 0, 0} : ToDevColor(c1);
  t.vertex[2].color = flat ? DevColor{0, 0, 0, 0, 0} : ToDevColor(c2);
  t.edges = edges;
  // Flushes as soon as the last slot is filled, which is why the write above needs no check for
  // room. It relies on the flush resetting the count.
  if (++buf.count > buf.kCapacity - 1) flat ? _FlushFlat() : _FlushTria();
}

// Whether the edges of a face's triangles are marked.
inline bool Marked(const ScGeoDrawContext *ctx, Mode mode) {
  return mode == kHidden || (ctx->show_border && mode != kLit);
}

// The edge mask of triangle (0, k-1, k) of a fan of n corners: the face's
// outline and none of its diagonals.
inline uint32_t FanEdges(bool marked, int k, int n) {
  // The triangle's vertices 1, 2, 3 are fan corners 0, k-1, k. For n = 5, k = 2 marks 12 and 23, k
  // = 3 marks only 23, and k = 4 marks 23 and 13: five outline edges and neither diagonal. For n =
  // 3 the single triangle gets all three.
  return marked ? DevEDGE_23 | (k == 2 ? DevEDGE_12 : 0) | (k == n - 1 ? DevEDGE_13 : 0) : 0;
}

// The fan of triangles (0, k-1, k) of a face of n corners.
template <typename Corners>
inline void EmitFan(const ScGeoDrawContext *ctx, Mode mode, int n, const Corners &c) {
  const bool marked = Marked(ctx, mode);
  for (int k = 2; k < n; k++) EmitTriangle(mode, c, 0, k - 1, k, FanEdges(marked, k, n));
}

void EmitFan(const ScGeoDrawContext *ctx, Mode mode, int n) {
  EmitFan(ctx, mode, n, GatheredCorners());
}

// Common path of the polygon primitives: pick the face's normal, cull, gather the corners, clip if
// asked, then emit. Culling comes first so that hidden faces cost no lighting or clipping.
void Polygons(ScGeoDrawContext *ctx, Mode mode, bool clipped, ScKnot *const *knots,
              const VxVector *normals, const int *const *planes, int n_plane, unsigned mask,
              int two_sided) {
  if (ctx->shrinking) mask = ~0u;
  if (mask == 0) return;
  unsigned bit = 1;
  for (int i = 0; i < n_plane && i < kMaskBits; i++, bit <<= 1) {
    if (!(mask & bit)) continue;
    const int *plane = planes[i];
    int n = plane[0];
    // Clipping adds at most one corner per plane of the volume.
    if (n < 3 || n > kScClipMax - 6) continue;
    VxVector normal;
    // Stored normals exist for faces 0 and 1 only; later faces, and callers passing null, get one
    // computed from the corner positions.
    if (i < 2 && normals)
      normal = normals[i];
    else
      ScPrNormalGet(plane, knots, &normal);
    int side = 0;
    // On success side tells Gather which colours and normal direction to use.
    if (!ScPrFaceVisible(ctx, &knots[plane[1]]->position, &normal, two_sided, &side)) continue;
    Gather(ctx, mode, knots, plane, i, normal, side, clipped);
    if (clipped) {
      // The clippers get n by address, and the drawing below uses the count they leave there.
      int left;
      switch (mode) {
        case kHidden:
          left = ScClipFlat(ctx->npc_dc, corners.npc, &n, corners.dc);
          break;
        case kPhong:
          left = ScClipPhong(ctx->npc_dc, corners.npc, corners.mc, corners.normals, corners.colors,
                             &n, corners.dc);
          break;
        default:
          left = ScClipPoly(ctx->npc_dc, corners.npc, corners.colors, &n, corners.dc);
          break;
      }
      if (!left) continue;
    }
    // PHONG needs positions and normals at the corners, which triangle records have no room for,
    // so it bypasses the fan and its edge marks.
    if (mode == kPhong)
      ScDrawPhong(corners.mc, corners.normals, corners.dc, corners.colors, n, side);
    else
      EmitFan(ctx, mode, n);
  }
}

}  // namespace

// ---- lines
void ScPrLine2d(ScGeoDrawContext *ctx, ScKnot *const *knots, const int (*segments)[2],
                int n_segment, unsigned mask) {
  Segments("ScPrLine2d", ctx, knots, segments, n_segment, mask, [](ScKnot *a, ScKnot *b) {
    DevSegment2d &s = _buf2dLine.rec[_buf2dLine.count];
    // The cast keeps 16 bits, so device coordinates must lie in 0 to 65535; -1 would turn into
    // 65535. Knots that may lie outside belong to ScPrLine2dClip.
    s.x1 = static_cast<uint16_t>(a->device.x);
    s.y1 = static_cast<uint16_t>(a->device.y);
    s.x2 = static_cast<uint16_t>(b->device.x);
    s.y2 = static_cast<uint16_t>(b->device.y);
    if (++_buf2dLine.count > _buf2dLine.kCapacity - 1) _Flush2dLine();
  });
}

void ScPrLine2dClip(ScGeoDrawContext *ctx, ScKnot *const *knots, const int (*segments)[2],
                    int n_segment, unsigned mask) {
  Segments("ScPrLine2dClip", ctx, knots, segments, n_segment, mask, [ctx](ScKnot *a, ScKnot *b) {
    ScClipLine2d(ctx->npc_dc, &a->homogeneous, &b->homogeneous);
  });
}

void ScPrLine3d(ScGeoDrawContext *ctx, ScKnot *const *knots, const int (*segments)[2],
                int n_segment, unsigned mask) {
  Segments("ScPrLine3d", ctx, knots, segments, n_segment, mask, [ctx](ScKnot *a, ScKnot *b) {
    DevLine &l = _buf3dLine.rec[_buf3dLine.count];
    l.start = ToDevPoint(a->device);
    l.end = ToDevPoint(b->device);
    // The line has one colour, the context's, whatever hues its knots carry.
    l.color = ToDevColor(ContextColor(ctx));
    if (++_buf3dLine.count > _buf3dLine.kCapacity - 1) _Flush3dLine();
  });
}

void ScPrLine3dClip(ScGeoDrawContext *ctx, ScKnot *const *knots, const int (*segments)[2],
                    int n_segment, unsigned mask) {
  Segments("ScPrLine3dClip", ctx, knots, segments, n_segment, mask, [ctx](ScKnot *a, ScKnot *b) {
    const ScColor color = ContextColor(ctx);
    ScClipLine3d(ctx->npc_dc, &a->homogeneous, &b->homogeneous, &color);
  });
}

// ---- faces
int ScPrFaceVisible(const ScGeoDrawContext *ctx, const VxVector *corner, const VxVector *normal,
                    int two_sided, int *side) {
  SC_ASSERT("ScPrFaceVisible", ctx && corner && normal && side);
  return FaceVisible(*ctx, *corner, *normal, two_sided, side);
}

namespace {

// The corners of a packed face as EmitFan reads them: device points, and
// colours as Gather takes them in the mode from the knots' colours.
template <Mode mode>
struct PackedCorners {
  const ScGeoDrawContext *ctx;
  const ScPrCorner *const *c;
  int side;
  VxPoint3d Point(int j) const { return {c[j]->x, c[j]->y, c[j]->z}; }
  ScColor Color(int j) const {
    // The mode is a template argument, so these tests are settled at compile time and cost nothing
    // per corner.
    if (mode == kShade) {
      const uint16_t *lit = side ? c[j]->back : c[j]->front;
      return {lit[0], lit[1], lit[2]};
    }
    if (mode == kFilled) return {c[j]->front[0], 65535, 65535};
    return ContextColor(ctx);
  }
};

template <Mode mode>
int PackedFaces(ScGeoDrawContext *ctx, const ScPrFace *faces, int count, const ScPrCorner *corners,
                ScKnot *const *knots) {
  // With a parallel view the face test multiplies the corner by 0.
  static const VxVector kOrigin = {0.0, 0.0, 0.0};
  // Lets the loop pass kOrigin for a parallel view and so avoid touching the knot records at all.
  const bool parallel = ctx->viewer.w == 0.0;
  const bool marked = Marked(ctx, mode);
  for (int i = 0; i < count; i++) {
    const ScPrFace &f = faces[i];
    // Fetches the corners of the face eight places ahead; this affects speed only, and the bound
    // keeps it inside the array.
    if (i + 8 < count)
      for (int j = 0; j < faces[i + 8].corners; j++) ScPrefetch(&corners[faces[i + 8].knot[j]]);
    // Returning i means that face i is not drawn yet: the caller has to draw it by the element's
    // routine before going on from i + 1.
    if (!f.corners) return i;
    const ScPrCorner *c[4];
    for (int j = 0; j < f.corners; j++) {
      c[j] = &corners[f.knot[j]];
      // Tested before the drawn flag, so an unusable corner stops the walk even at a face whose
      // bit is clear.
      if (!c[j]->usable) return i;
    }
    // A face skipped here or by the visibility test still counts as handled.
    if (!f.drawn) continue;
    int side = 0;
    const VxVector *first = parallel ? &kOrigin : &knots[f.knot[0]]->position;
    if (!FaceVisible(*ctx, *first, f.normal, 1, &side)) continue;
    const PackedCorners<mode> packed = {ctx, c, side};
    if (f.corners == 3)
      EmitTriangle(mode, packed, 0, 1, 2, FanEdges(marked, 2, 3));
    else
      EmitFan(ctx, mode, f.corners, packed);
  }
  return count;
}

}  // namespace

int ScPrPackedFaces(ScGeoDrawContext *ctx, int display_mode, const ScPrFace *faces, int count,
                    const ScPrCorner *corners, ScKnot *const *knots) {
  SC_ASSERT("ScPrPackedFaces", ctx && (faces || count == 0) && corners && knots);
  switch (display_mode) {
    case ScSHADE:
      return PackedFaces<kShade>(ctx, faces, count, corners, knots);
    case ScFILLED:
      return PackedFaces<kFilled>(ctx, faces, count, corners, knots);
    // Any mode other than ScSHADE and ScFILLED is drawn as HIDDEN, so callers must keep modes such
    // as PHONG away from here.
    default:
      return PackedFaces<kHidden>(ctx, faces, count, corners, knots);
  }
}

void ScPrLitFaces(ScGeoDrawContext *ctx, ScKnot *const *knots, const int *const *planes,
                  int n_plane, int clipped) {
  SC_ASSERT("ScPrLitFaces", ctx && knots && planes);
  // Passing 0 for two_sided culls faces turned away even when the context allows flipping, and
  // with null normals every face's normal comes from its corners, so their cyclic order decides
  // what is seen.
  Polygons(ctx, kLit, clipped != 0, knots, nullptr, planes, n_plane, ~0u, 0);
}

// Each expansion fixes the mode and the clipping and has the signature of ScPrPolygonProc, so the
// primitives are interchangeable through such a pointer.
#define SC_POLYGON_PRIMITIVE(name, mode, clipped)                                            \
  void name(ScGeoDrawContext *ctx, ScKnot *const *knots, const VxVector *normals,            \
            const int *const *planes, int n_plane, unsigned mask, int two_sided) {           \
    Polygons(ctx, mode, clipped, knots, normals, planes, n_plane, mask, two_sided);          \
  }
SC_POLYGON_PRIMITIVE(ScPrHidden, kHidden, false)
SC_POLYGON_PRIMITIVE(ScPrHiddenClip, kHidden, true)
SC_POLYGON_PRIMITIVE(ScPrFilled, kFilled, false)
SC_POLYGON_PRIMITIVE(ScPrFilledClip, kFilled, true)
SC_POLYGON_PRIMITIVE(ScPrFlat, kFlat, false)
SC_POLYGON_PRIMITIVE(ScPrFlatClip, kFlat, true)
SC_POLYGON_PRIMITIVE(ScPrShade, kShade, false)
SC_POLYGON_PRIMITIVE(ScPrShadeClip, kShade, true)
SC_POLYGON_PRIMITIVE(ScPrPhong, kPhong, false)
SC_POLYGON_PRIMITIVE(ScPrPhongClip, kPhong, true)
#undef SC_POLYGON_PRIMITIVE

}  // namespace zelv
