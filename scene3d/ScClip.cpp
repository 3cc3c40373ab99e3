// Clipping of lines and convex polygons against the view volume.
#include "ScClip.h"

#include <cmath>

#include "Sc.h"
#include "ScDraw.h"

namespace zelv {

namespace {

// The signed distance of a point from clip plane `plane` (0..5, in the
// order top, bottom, right, left, back, front); inside is > 0.
double Distance(int plane, const VxHomogen &h) {
  // Compares with w instead of 1 because the points are not yet divided by w: with w 2 and y 1.5
  // the distance from the top plane is 0.5, which is inside.
  switch (plane) {
    case 0:
      return h.w - h.y;
    case 1:
      return h.y;
    case 2:
      return h.w - h.x;
    case 3:
      return h.x;
    case 4:
      return h.w - h.z;
    default:
      return h.z;
  }
}

constexpr int kPlanes = 6;

// w is interpolated like the other components, so the plane distances change linearly along the
// edge and the cut lands on the plane.
VxHomogen Lerp(const VxHomogen &a, const VxHomogen &b, double t) {
  return {a.w + t * (b.w - a.w), a.x + t * (b.x - a.x), a.y + t * (b.y - a.y),
          a.z + t * (b.z - a.z)};
}

VxVector Lerp(const VxVector &a, const VxVector &b, double t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// Colour components round by adding 0.5 and truncating toward zero, so a
// falling component rounds toward its start.
int Lerp(int a, int b, double t) { return a + static_cast<int>(t * (b - a) + 0.5); }

ScColor Lerp(const ScColor &a, const ScColor &b, double t) {
  return {Lerp(a.hue, b.hue, t), Lerp(a.saturation, b.saturation, t), Lerp(a.value, b.value, t)};
}

// The device range of one axis (1 x, 2 y, 3 z): the image of 0..1.
void AxisRange(const VxMatrix m, int axis, double *lo, double *hi) {
  // A negative scale swaps the ends: offset 600 and scale -600 map 0..1 to 600..0, and the range
  // becomes 0..600.
  double a = m[0][axis], b = m[0][axis] + m[axis][axis];
  *lo = std::trunc((a < b ? a : b) + 0.5);
  *hi = std::trunc((a < b ? b : a) + 0.5);
}

bool InRange(const VxMatrix m, int axis, int value) {
  double lo, hi;
  AxisRange(m, axis, &lo, &hi);
  // Both ends belong to the device; the comparison stays in double, so a large range needs no
  // conversion to int.
  return value >= lo && value <= hi;
}

// Whether VxHomogenTo3d (axes 1..3) or VxHomogenTo2d (1..2) may convert h.
bool Convertible(const VxMatrix m, const VxHomogen *h, int axes) {
  // The negated comparison also refuses a w that is not a number.
  if (!(std::fabs(h->w) > kVxEpsilon)) return false;
  for (int i = 1; i <= axes; i++)
    if (!(std::fabs(h->w * m[i][i]) >= kVxEpsilon)) return false;
  return true;
}

// Cuts the line (a, b) to the volume; false when nothing is left.
bool ClipLine(VxHomogen *a, VxHomogen *b) {
  // Each plane works on the ends left by the planes before it. With distances 3 and -1 the cut
  // lies at 3 / (3 - -1) = 0.75 of the way from the inner end. An end exactly on a plane counts as
  // outside, but the cut then falls on that same point.
  for (int plane = 0; plane < kPlanes; plane++) {
    const double da = Distance(plane, *a), db = Distance(plane, *b);
    if (da > 0.0 && db <= 0.0)
      *b = Lerp(*a, *b, da / (da - db));
    else if (db > 0.0 && da <= 0.0)
      *a = Lerp(*b, *a, db / (db - da));
    else if (!(da > 0.0) && !(db > 0.0))
      return false;
  }
  return true;
}

// The vertex records of the three polygon clippers, each with the caller's
// arrays it is read from and written back to.
struct FlatVertex {
  VxHomogen h;
  static FlatVertex Between(const FlatVertex &a, const FlatVertex &b, double t) {
    return {Lerp(a.h, b.h, t)};
  }
};
struct FlatArrays {
  VxHomogen *npc;
  FlatVertex Get(int i) const { return {npc[i]}; }
  void Put(int i, const FlatVertex &v) const { npc[i] = v.h; }
};

struct PolyVertex {
  VxHomogen h;
  ScColor c;
  static PolyVertex Between(const PolyVertex &a, const PolyVertex &b, double t) {
    return {Lerp(a.h, b.h, t), Lerp(a.c, b.c, t)};
  }
};
struct PolyArrays {
  VxHomogen *npc;
  ScColor *colors;
  PolyVertex Get(int i) const { return {npc[i], colors[i]}; }
  void Put(int i, const PolyVertex &v) const {
    npc[i] = v.h;
    colors[i] = v.c;
  }
};

struct PhongVertex {
  VxHomogen h;
  VxVector mc, normal;
  ScColor c;
  static PhongVertex Between(const PhongVertex &a, const PhongVertex &b, double t) {
    PhongVertex v = {Lerp(a.h, b.h, t), Lerp(a.mc, b.mc, t), Lerp(a.normal, b.normal, t),
                     Lerp(a.c, b.c, t)};
    // Interpolating between two unit vectors shortens the result: halfway between (1,0,0) and
    // (0,1,0) the length is about 0.71.
    VxNormalize(&v.normal);
    return v;
  }
};
struct PhongArrays {
  VxHomogen *npc;
  VxVector *mc, *normals;
  ScColor *colors;
  PhongVertex Get(int i) const { return {npc[i], mc[i], normals[i], colors[i]}; }
  void Put(int i, const PhongVertex &v) const {
    npc[i] = v.h;
    mc[i] = v.mc;
    normals[i] = v.normal;
    colors[i] = v.c;
  }
};

// The output list of the current plane, one per clipper.
template <typename Vertex>
struct WorkList {
  // One list per vertex type, shared by all calls of that clipper, so two such calls must not run
  // at the same time. Only count and overflow start afresh with each WorkList.
  static Vertex list[kScClipMax];
  int count = 0;
  bool overflow = false;
  void Append(const Vertex &v) {
    if (count >= kScClipMax)
      overflow = true;
    else
      list[count++] = v;
  }
};
template <typename Vertex>
Vertex WorkList<Vertex>::list[kScClipMax];

// Cuts the polygon by one plane after another, the output of each being the input of the next. A
// plane adds at most one vertex to a convex polygon, so a triangle can end with up to nine.
template <typename Vertex, typename Arrays>
int ClipPolygon(const VxMatrix npc_dc, const Arrays &arrays, int *n, VxPoint3d *dc) {
  int count = *n;
  // A count outside 0..kScClipMax is treated as an empty polygon and answers 0.
  if (count < 0 || count > kScClipMax) count = 0;
  for (int plane = 0; plane < kPlanes && count > 0; plane++) {
    WorkList<Vertex> out;
    Vertex first = arrays.Get(0), prev = first;
    double d_first = 0.0, d_prev = 0.0;
    for (int i = 0; i < count; i++) {
      const Vertex cur = arrays.Get(i);
      const double d = Distance(plane, cur.h);
      // The first vertex has no predecessor yet; its edge from the last vertex is closed after the
      // loop.
      if (i == 0) {
        first = cur;
        d_first = d;
      } else if ((d_prev > 0.0) != (d > 0.0)) {
        // The two distances lie on different sides, so the divisor is not 0, and one formula
        // serves both directions: from -1 to 3, t is -1 / -4 = 0.25. The cut goes in before cur to
        // keep the outline in order.
        out.Append(Vertex::Between(prev, cur, d_prev / (d_prev - d)));
      }
      prev = cur;
      d_prev = d;
      if (d > 0.0) out.Append(cur);
    }
    if ((d_prev > 0.0) != (d_first > 0.0))
      out.Append(Vertex::Between(prev, first, d_prev / (d_prev - d_first)));
    // A polygon that outgrows the working list is left out whole.
    if (out.overflow) count = 0;
    if (count == 0) break;
    // Written back only after the whole pass, because the loop above still reads the caller's
    // arrays while the output may already be longer than what it has read.
    for (int i = 0; i < out.count; i++) arrays.Put(i, out.list[i]);
    count = out.count;
  }
  *n = count;
  if (count == 0) return 0;
  for (int i = 0; i < count; i++) {
    const Vertex v = arrays.Get(i);
    // One vertex that cannot be placed drops the whole polygon; dc may already hold the points
    // before it, so callers must go by the result or *n.
    if (!ScClipToDevice(npc_dc, &v.h, &dc[i])) {
      *n = 0;
      return 0;
    }
  }
  return 1;
}

}  // namespace

int ScClipConvert(const VxMatrix npc_dc, const VxHomogen *h, VxPoint3d *dest) {
  if (!Convertible(npc_dc, h, 3)) return 0;
  VxHomogenTo3d(npc_dc, h, dest);
  return 1;
}

int ScClipConvert2d(const VxMatrix npc_dc, const VxHomogen *h, VxPoint2d *dest) {
  if (!Convertible(npc_dc, h, 2)) return 0;
  VxHomogenTo2d(npc_dc, h, dest);
  return 1;
}

int ScClipToDevice(const VxMatrix npc_dc, const VxHomogen *h, VxPoint3d *dest) {
  // Converts into a local point so that dest stays untouched when the point is refused.
  VxPoint3d p;
  if (!ScClipConvert(npc_dc, h, &p) || !ScClipInDevice(npc_dc, &p)) return 0;
  *dest = p;
  return 1;
}

int ScClipToDevice2d(const VxMatrix npc_dc, const VxHomogen *h, VxPoint2d *dest) {
  VxPoint2d p;
  if (!ScClipConvert2d(npc_dc, h, &p) || !ScClipInDevice2d(npc_dc, &p)) return 0;
  *dest = p;
  return 1;
}

int ScClipInDevice(const VxMatrix npc_dc, const VxPoint3d *p) {
  return InRange(npc_dc, 1, p->x) && InRange(npc_dc, 2, p->y) && InRange(npc_dc, 3, p->z);
}

int ScClipInDevice2d(const VxMatrix npc_dc, const VxPoint2d *p) {
  return InRange(npc_dc, 1, p->x) && InRange(npc_dc, 2, p->y);
}

void ScClipLine2d(const VxMatrix npc_dc, const VxHomogen *k1, const VxHomogen *k2) {
  SC_ASSERT("ScClipLine2d", npc_dc && k1 && k2);
  // ClipLine moves the ends, so it works on copies of the caller's points.
  VxHomogen a = *k1, b = *k2;
  if (!ClipLine(&a, &b)) return;
  VxPoint2d p1, p2;
  // Both ends must be placed before a buffer slot is filled, so a refused line leaves the buffer
  // as it was.
  if (!ScClipToDevice2d(npc_dc, &a, &p1) || !ScClipToDevice2d(npc_dc, &b, &p2)) return;
  DevSegment2d &s = _buf2dLine.rec[_buf2dLine.count];
  s.x1 = static_cast<uint16_t>(p1.x);
  s.y1 = static_cast<uint16_t>(p1.y);
  s.x2 = static_cast<uint16_t>(p2.x);
  s.y2 = static_cast<uint16_t>(p2.y);
  // Flushes as soon as the last slot is filled, since the next call writes to rec[count] without
  // checking for room.
  if (++_buf2dLine.count > _buf2dLine.kCapacity - 1) _Flush2dLine();
}

void ScClipLine3d(const VxMatrix npc_dc, const VxHomogen *k1, const VxHomogen *k2,
                  const ScColor *color) {
  SC_ASSERT("ScClipLine3d", npc_dc && k1 && k2 && color);
  VxHomogen a = *k1, b = *k2;
  if (!ClipLine(&a, &b)) return;
  VxPoint3d p1, p2;
  if (!ScClipToDevice(npc_dc, &a, &p1) || !ScClipToDevice(npc_dc, &b, &p2)) return;
  DevLine &l = _buf3dLine.rec[_buf3dLine.count];
  l.start = {DevVALID, 0, p1.x, p1.y, p1.z};
  l.end = {DevVALID, 0, p2.x, p2.y, p2.z};
  // The components go in as hue, value, saturation, which is not the order of ScColor.
  l.color = {DevVALID, 0, color->hue, color->value, color->saturation};
  if (++_buf3dLine.count > _buf3dLine.kCapacity - 1) _Flush3dLine();
}

int ScClipFlat(const VxMatrix npc_dc, VxHomogen *npc, int *n, VxPoint3d *dc) {
  SC_ASSERT("ScClipFlat", npc_dc && npc && dc);
  SC_ASSERT("ScClipFlat", n);
  // The record type and the arrays type must match: Get and Put decide which attributes travel
  // with each point through the clipping.
  return ClipPolygon<FlatVertex>(npc_dc, FlatArrays{npc}, n, dc);
}

int ScClipPoly(const VxMatrix npc_dc, VxHomogen *npc, ScColor *colors, int *n, VxPoint3d *dc) {
  SC_ASSERT("ScClipPoly", npc_dc && npc && colors && dc);
  SC_ASSERT("ScClipPoly", n);
  return ClipPolygon<PolyVertex>(npc_dc, PolyArrays{npc, colors}, n, dc);
}

int ScClipPhong(const VxMatrix npc_dc, VxHomogen *npc, VxVector *mc, VxVector *normals,
                ScColor *colors, int *n, VxPoint3d *dc) {
  SC_ASSERT("ScClipPhong", npc_dc && npc && colors && dc);
  SC_ASSERT("ScClipPhong", n && mc && normals);
  // All four arrays are rewritten in step, so index i still names one vertex afterwards.
  return ClipPolygon<PhongVertex>(npc_dc, PhongArrays{npc, mc, normals, colors}, n, dc);
}

}  // namespace zelv
