// The arrows of knot vectors. An arrow is built once in its own frame, from
// the knot at the origin to the tip at (1, 0, 0), and placed for each knot
// by one matrix: turned onto the vector, scaled to the length its magnitude
// gives and moved to the knot. Its points live in module-wide knot records,
// so that the line and face primitives draw them like any element's.
#include "ScPrVector.h"

#include <cmath>

#include "Sc.h"
#include "ScDraw.h"
#include "ScKnot.h"
#include "ScLight.h"
#include "ScPrDraw.h"
#include "ScPrUpdate.h"

namespace zelv {

namespace {

enum { kLineArrow = 1, kBorderArrow = 2, kShadeArrow = 3 };

constexpr double kShaftRadius = 0.035, kNeck = 0.7, kHeadRadius = 0.1;

// The line and wire arrows: 2 and 13 points.
const VxVector kLinePoints[2] = {{0, 0, 0}, {1, 0, 0}};
const int kLineSegments[1][2] = {{0, 1}};
const VxVector kBorderPoints[13] = {{0, kShaftRadius, 0},
                                    {0, 0, kShaftRadius},
                                    {0, -kShaftRadius, 0},
                                    {0, 0, -kShaftRadius},
                                    {kNeck, kShaftRadius, 0},
                                    {kNeck, 0, kShaftRadius},
                                    {kNeck, -kShaftRadius, 0},
                                    {kNeck, 0, -kShaftRadius},
                                    {kNeck, kHeadRadius, 0},
                                    {kNeck, 0, kHeadRadius},
                                    {kNeck, -kHeadRadius, 0},
                                    {kNeck, 0, -kHeadRadius},
                                    {1, 0, 0}};
const int kBorderSegments[14][2] = {{0, 4},   {1, 5}, {2, 6}, {3, 7},  {8, 12}, {9, 12}, {10, 12},
                                    {11, 12}, {4, 8}, {5, 9}, {6, 10}, {7, 11}, {0, 2},  {1, 3}};

// The solid arrow: rings of 12 points (tail, neck, head), copies of the
// tip, tail ring and head ring for the faces that need other normals
// there, the tip and the axis point of the head's normals.
enum {
  kTail = 0,
  kNeckRing = 12,
  kHeadRing = 24,
  kTipCopies = 36,
  kTailCopies = 48,
  kHeadCopies = 60,
  kTip = 72,
  kAxis = 73,
  kSolidPoints = 74,
  kFaces = 26
};

struct Arrows {
  ScKnot line[13];
  ScKnot *line_ptr[13];
  ScKnot solid[kSolidPoints];
  ScKnot *solid_ptr[kSolidPoints];
  VxVector solid_points[kSolidPoints];
  int quads[12][5], heads[12][4], tail_cap[13], underside[13];
  const int *faces[kFaces];

  Arrows() {
    for (int i = 0; i < 13; i++) {
      ScKnotInit(&line[i], i + 1, &kBorderPoints[i]);
      line_ptr[i] = &line[i];
    }
    const double kPi = std::acos(-1.0);
    for (int k = 0; k < 12; k++) {
      const double a = 30.0 * k * kPi / 180.0;
      solid_points[kTail + k] = {0, kShaftRadius * std::cos(a), kShaftRadius * std::sin(a)};
      solid_points[kNeckRing + k] = {kNeck, kShaftRadius * std::cos(a), kShaftRadius * std::sin(a)};
      solid_points[kHeadRing + k] = {kNeck, kHeadRadius * std::cos(a), kHeadRadius * std::sin(a)};
      solid_points[kTipCopies + k] = {1, 0, 0};
      solid_points[kTailCopies + k] = solid_points[kTail + k];
      solid_points[kHeadCopies + k] = solid_points[kHeadRing + k];
    }
    solid_points[kTip] = {1, 0, 0};
    solid_points[kAxis] = {2.0 / 3.0, 0, 0};
    for (int i = 0; i < kSolidPoints; i++) {
      ScKnotInit(&solid[i], i + 1, &solid_points[i]);
      solid_ptr[i] = &solid[i];
    }
    int n = 0;
    for (int k = 0; k < 12; k++) {
      const int next = (k + 1) % 12;
      int *q = quads[k];
      q[0] = 4, q[1] = kTail + k, q[2] = kTail + next, q[3] = kNeckRing + next,
      q[4] = kNeckRing + k;
      faces[n++] = q;
    }
    for (int k = 0; k < 12; k++) {
      int *t = heads[k];
      t[0] = 3, t[1] = kHeadRing + k, t[2] = kHeadRing + (k + 1) % 12, t[3] = kTipCopies + k;
      faces[n++] = t;
    }
    tail_cap[0] = underside[0] = 12;
    for (int k = 0; k < 12; k++) {
      tail_cap[1 + k] = kTailCopies + 11 - k;
      underside[1 + k] = kHeadCopies + 11 - k;
    }
    faces[n++] = tail_cap;
    faces[n++] = underside;
  }
};

Arrows &Shapes() {
  static Arrows arrows;
  return arrows;
}

// The knot's vector (the three doubles of its value).
VxVector VectorOf(const ScKnot *knot) { return {knot->value[0], knot->value[1], knot->value[2]}; }

// Places the points of the line or wire arrow for the pass: homogeneous
// points through `product`, device points for those inside; the or of the
// out-codes.
int PlaceLines(const ScGeoDrawContext *ctx, const VxMatrix product, bool three_d, int n) {
  Arrows &a = Shapes();
  const VxVector *points = n == 2 ? kLinePoints : kBorderPoints;
  int any = 0;
  for (int i = 0; i < n; i++) {
    ScKnot &k = a.line[i];
    VxTransformToHom(product, &points[i], &k.homogeneous);
    const int code = VxClipCode(&k.homogeneous);
    any |= code;
    if (code != 0) continue;
    if (three_d) {
      VxHomogenTo3d(ctx->npc_dc, &k.homogeneous, &k.device);
    } else {
      VxPoint2d d;
      VxHomogenTo2d(ctx->npc_dc, &k.homogeneous, &d);
      k.device.x = d.x;
      k.device.y = d.y;
    }
  }
  return any;
}

void DrawLines(ScGeoDrawContext *ctx, const VxMatrix product, bool three_d) {
  Arrows &a = Shapes();
  const bool line = ctx->arrow_type == kLineArrow;
  const int n = line ? 2 : 13;
  const int(*segments)[2] = line ? kLineSegments : kBorderSegments;
  const int n_segment = line ? 1 : 14;
  const bool clipped = PlaceLines(ctx, product, three_d, n) != 0;
  if (three_d)
    (clipped ? ScPrLine3dClip : ScPrLine3d)(ctx, a.line_ptr, segments, n_segment, ~0u);
  else
    (clipped ? ScPrLine2dClip : ScPrLine2d)(ctx, a.line_ptr, segments, n_segment, ~0u);
}

// The unit vector from `from` to `to`.
VxVector Direction(const VxVector &from, const VxVector &to) {
  VxVector d;
  VxSubtract(&to, &from, &d);
  VxNormalize(&d);
  return d;
}

}  // namespace

int _VectorMatrix(ScGeoDrawContext *ctx, ScKnot *knot, VxMatrix matrix) {
  SC_ASSERT("_VectorMatrix", ctx && knot && matrix);
  if (knot->number < 1 || !knot->value) return 0;
  const VxVector v = VectorOf(knot);
  const double m = VxLength(&v);
  const double range = ctx->value_max - ctx->value_min;
  const double spread = ctx->max_arrow - ctx->min_arrow;
  const double length = range >= 1e-32 ? ctx->min_arrow + (m - ctx->value_min) * spread / range
                                       : ctx->min_arrow + m * spread;
  if (!(length >= 1e-32)) return 0;
  VxVector u = v;
  if (!VxNormalize(&u)) return 0;
  VxMatrixInit(matrix);
  const double r = std::sqrt(u.x * u.x + u.z * u.z);
  if (r >= 1e-32) {
    VxMatrix about_z, about_y;
    VxMatrixInit(about_z);
    VxMatrixInit(about_y);
    about_z[1][1] = r, about_z[1][2] = u.y;
    about_z[2][1] = -u.y, about_z[2][2] = r;
    about_y[1][1] = u.x / r, about_y[1][3] = u.z / r;
    about_y[3][1] = -u.z / r, about_y[3][3] = u.x / r;
    VxMatrixMul(about_z, about_y, matrix);
  } else {
    VxRotate(3, u.y > 0 ? 90.0 : -90.0, matrix);
  }
  VxScale(length, length, length, matrix);
  VxTranslate(&knot->position, matrix);
  return 1;
}

void ScPrVector2d(ScGeoDrawContext *ctx, ScKnot *knot) {
  SC_ASSERT("ScPrVector2d", ctx && knot);
  VxMatrix matrix, product;
  if (!_VectorMatrix(ctx, knot, matrix)) return;
  VxMatrixMul(matrix, ctx->mc_npc, product);
  DrawLines(ctx, product, false);
}

void ScPrVector3d(ScGeoDrawContext *ctx, ScKnot *knot) {
  SC_ASSERT("ScPrVector3d", ctx && knot);
  // The knot itself shows in the geometry's colour while vectors are shown,
  // also when it gets no arrow.
  knot->front.hue = ctx->hue;
  knot->back_shade.hue = ctx->hue;
  ScGeoDrawContext copy = *ctx;
  VxMatrix matrix, product;
  if (!_VectorMatrix(&copy, knot, matrix)) return;
  const VxVector v = VectorOf(knot);
  const int hue = ScPrValueHue(&copy, VxLength(&v));
  VxMatrixMul(matrix, copy.mc_npc, product);
  if (copy.arrow_type == kShadeArrow) {
    _DrawVector3d(&copy, knot, matrix, product, hue);
    return;
  }
  copy.hue = hue;
  DrawLines(&copy, product, true);
}

void _LightVector3d(ScKnot *knot) {
  SC_ASSERT("_LightVector3d", knot);
  Arrows &a = Shapes();
  ScKnot *s = a.solid;
  for (int k = 0; k < 12; k++) {
    const VxVector radial = Direction(knot->position, s[kTail + k].position);
    s[kTail + k].normal = radial;
    s[kNeckRing + k].normal = radial;
    const VxVector head = Direction(s[kAxis].position, s[kHeadRing + k].position);
    s[kHeadRing + k].normal = head;
    s[kTipCopies + k].normal = head;
  }
  const VxVector back = Direction(s[kTip].position, knot->position);
  for (int k = 0; k < 12; k++) {
    s[kTailCopies + k].normal = back;
    s[kHeadCopies + k].normal = back;
  }
  for (int i = 0; i < kTip; i++) ScLightCalc1(&s[i].position, &s[i].normal, &s[i].front);
}

void _FillVector3d(ScGeoDrawContext *ctx, int clip) {
  SC_ASSERT("_FillVector3d", ctx);
  Arrows &a = Shapes();
  ScPrLitFaces(ctx, a.solid_ptr, a.faces, kFaces, clip != 0);
}

void _DrawVector3d(ScGeoDrawContext *ctx, ScKnot *knot, const VxMatrix matrix,
                   const VxMatrix product, int hue) {
  SC_ASSERT("_DrawVector3d", ctx && knot);
  Arrows &a = Shapes();
  int all = 077, any = 0;
  auto place = [&](int i) {
    ScKnot &k = a.solid[i];
    VxTransform(matrix, &a.solid_points[i], &k.position);
    VxTransformToHom(product, &a.solid_points[i], &k.homogeneous);
    k.front = {hue, ctx->saturation, ctx->brightness};
    const int code = VxClipCode(&k.homogeneous);
    all &= code;
    any |= code;
    if (code == 0) VxHomogenTo3d(ctx->npc_dc, &k.homogeneous, &k.device);
  };
  for (int i = 0; i < kTipCopies; i++) place(i);
  place(kTip);
  place(kAxis);
  if (all != 0) return;  // wholly beyond one plane of the volume
  for (int k = 0; k < 12; k++) {
    a.solid[kTipCopies + k] = a.solid[kTip];
    a.solid[kTailCopies + k] = a.solid[kTail + k];
    a.solid[kHeadCopies + k] = a.solid[kHeadRing + k];
  }
  _LightVector3d(knot);
  _FillVector3d(ctx, any);
}

}  // namespace zelv
