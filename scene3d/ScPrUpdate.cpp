// The primitive update and the polygon normals of the drawing pipeline.
#include "ScPrUpdate.h"

#include <cmath>
#include <cstdio>

#include "Sc.h"
#include "ScClip.h"
#include "ScDraw.h"
#include "ScGeo.h"
#include "ScKnot.h"
#include "ScLight.h"
#include "ScPrVector.h"

namespace zelv {

namespace {

// The shrunken copies of one update variant; elements have at most
// kScMaxEleKnots knots.
struct Scratch {
  ScKnot knots[kScMaxEleKnots];
  ScKnot *pointers[kScMaxEleKnots];
};
Scratch scratch_2d, scratch_2d_clip, scratch_3d, scratch_3d_clip;

// What one update variant does besides the common steps.
struct Variant {
  const char *name;
  bool three_d;
  bool clipped;
  Scratch *scratch;
};

void SetHue(ScKnot *k, int hue) {
  k->front.hue = hue;
  k->back_shade.hue = hue;
}

// The hue of an element's value (value types 2 and 3) on its i-th knot;
// an element without values takes the geometry's hue.
void _ElementHue(const ScGeoDrawContext *ctx, ScKnot *k, int i, const double *value) {
  const int mode = ctx->value_mode;
  if (mode != ScELEMENT_CENTRAL && mode != ScELEMENT_SCALAR) return;
  if (!value)
    SetHue(k, ctx->hue);
  else
    SetHue(k, ScPrValueHue(ctx, mode == ScELEMENT_CENTRAL ? value[0] : value[i]));
}

// The hue of a knot's own value (value type 4), or the geometry's hue.
void _KnotHue(const ScGeoDrawContext *ctx, ScKnot *k) {
  const int mode = ctx->value_mode;
  if (mode == ScKNOT_SCALAR && k->value)
    SetHue(k, ScPrValueHue(ctx, *k->value));
  else if (mode == ScNO_VALUE || mode == ScKNOT_SCALAR)
    SetHue(k, ctx->hue);
}

void Marker(const Variant &v, const VxPoint3d *p, int red) {
  if (v.three_d) {
    ScDrawMarker3d(p, red);
  } else {
    const VxPoint2d q = {p->x, p->y};
    ScDrawMarker2d(&q, red);
  }
}

void _KnotLabel(const ScGeoDrawContext *ctx, const ScKnot *k) {
  if (k->number == 0) return;
  char text[64];
  if (ctx->value_mode == ScKNOT_SCALAR && k->value) {
    snprintf(text, sizeof text, "%d: %g", k->number, *k->value);
  } else if (ctx->value_mode == ScKNOT_VECTOR && k->value) {
    const VxVector v = {k->value[0], k->value[1], k->value[2]};
    snprintf(text, sizeof text, "%d: %g", k->number, VxLength(&v));
  } else {
    snprintf(text, sizeof text, "%d", k->number);
  }
  const VxPoint2d p = {k->device.x + 4, k->device.y - 4};
  ScDrawText(text, &p, 4, &ctx->font);
}

void _ElementLabel(const ScGeoDrawContext *ctx, int label, const double *value,
                   const VxPoint3d *centre) {
  if (label == 0) return;
  char text[64];
  if (ctx->value_mode == ScELEMENT_CENTRAL && value)
    snprintf(text, sizeof text, "%d: %g", label, *value);
  else
    snprintf(text, sizeof text, "%d", label);
  const VxPoint2d p = {centre->x, centre->y};
  ScDrawText(text, &p, 5, &ctx->font);
}

// The device point of a knot: from its model position, or in the clipped
// variants from its homogeneous point. A point without an image (w at 0)
// keeps its previous device point; it lies outside the volume.
void Place(const ScGeoDrawContext *ctx, const Variant &v, ScKnot *k) {
  if (v.clipped) {
    if (v.three_d) {
      ScClipConvert(ctx->npc_dc, &k->homogeneous, &k->device);
    } else {
      VxPoint2d p;
      if (ScClipConvert2d(ctx->npc_dc, &k->homogeneous, &p)) k->device.x = p.x, k->device.y = p.y;
    }
  } else if (v.three_d) {
    VxTransformTo3d(ctx->mc_dc, &k->position, &k->device);
  } else {
    VxPoint2d p;
    if (VxTransformTo2d(ctx->mc_dc, &k->position, &p)) k->device.x = p.x, k->device.y = p.y;
  }
}

// The first part of bringing a knot up to date: its stamp, device point
// and values; false when it was done already in this pass.
bool _PlaceKnot(ScGeoDrawContext *ctx, const Variant &v, ScKnot *k, int color) {
  if (k->dev_stamp == ctx->pass) return false;
  k->dev_stamp = ctx->pass;
  Place(ctx, v, k);
  if (ctx->value_mode == ScKNOT_VECTOR)
    v.three_d ? ScPrVector3d(ctx, k) : ScPrVector2d(ctx, k);
  else if (color)
    _KnotHue(ctx, k);
  return true;
}

// The last part, after the lighting: its marker and label.
void _MarkKnot(ScGeoDrawContext *ctx, const Variant &v, ScKnot *k) {
  // Clipped: only knots inside the volume have a place on the device.
  if (v.clipped && k->clip_code != 0) return;
  if (ctx->knot_markers) Marker(v, &k->device, k->selected);
  if (ctx->show_knot_label) _KnotLabel(ctx, k);
}

// Brings one knot up to date for the pass, once.
void _UpdateKnot(ScGeoDrawContext *ctx, const Variant &v, ScKnot *k, int light, int color) {
  if (!_PlaceKnot(ctx, v, k, color)) return;
  if (light) ScLightCalc2(&k->position, &k->normal, &k->front, &k->back_shade);
  _MarkKnot(ctx, v, k);
}

// The homogeneous points and out-codes of the knots not yet tested in this
// pass (of every knot when `force`): 0 when all lie beyond one face of the
// volume, 2 when any lies outside, else 1.
int _ClipTest(ScGeoDrawContext *ctx, ScKnot *const *knots, int n_knot, bool force) {
  int all = 63, any = 0;
  for (int i = 0; i < n_knot; i++) {
    ScKnot *k = knots[i];
    if (force || k->hom_stamp != ctx->pass) {
      k->hom_stamp = ctx->pass;
      VxTransformToHom(ctx->mc_npc, &k->position, &k->homogeneous);
      k->clip_code = VxClipCode(&k->homogeneous);
    }
    all &= k->clip_code;
    any |= k->clip_code;
  }
  return all ? 0 : any ? 2 : 1;
}

// Copies of the knots pulled towards their centroid by the shrink factor.
ScKnot **CopyShrunk(const ScGeoDrawContext *ctx, Scratch *s, ScKnot *const *knots, int n_knot) {
  VxVector c = {0.0, 0.0, 0.0};
  for (int i = 0; i < n_knot; i++) VxAdd(&c, &knots[i]->position, &c);
  VxScalarMul(1.0 / n_knot, &c, &c);
  for (int i = 0; i < n_knot; i++) {
    ScKnot *copy = &s->knots[i];
    *copy = *knots[i];
    VxVector d;
    VxSubtract(&c, &copy->position, &d);
    VxScalarMul(ctx->shrink, &d, &d);
    VxAdd(&copy->position, &d, &copy->position);
    s->pointers[i] = copy;
  }
  return s->pointers;
}

ScKnot **_Shrink(const ScGeoDrawContext *ctx, const Variant &v, ScKnot *const *knots,
                 int n_knot) {
  ScKnot **copies = CopyShrunk(ctx, v.scratch, knots, n_knot);
  const Variant unclipped = {v.name, v.three_d, false, v.scratch};
  for (int i = 0; i < n_knot; i++) Place(ctx, unclipped, copies[i]);
  return copies;
}

ScKnot **_ShrinkClip(ScGeoDrawContext *ctx, const Variant &v, ScKnot *const *knots, int n_knot,
                     int *clip) {
  ScKnot **copies = CopyShrunk(ctx, v.scratch, knots, n_knot);
  *clip = _ClipTest(ctx, copies, n_knot, true);
  if (*clip != 0)
    for (int i = 0; i < n_knot; i++) Place(ctx, v, copies[i]);
  return copies;
}

ScKnot **Update(ScGeoDrawContext *ctx, const Variant &v, int label, ScKnot **knots, int n_knot,
                int marker, double *value, int light, int color, int *clip) {
  SC_ASSERT(v.name, ctx && knots && n_knot);
  SC_ASSERT(v.name, n_knot > 0 && n_knot <= kScMaxEleKnots);
  if (v.clipped) {
    *clip = _ClipTest(ctx, knots, n_knot, false);
    if (*clip == 0) return knots;
  }
  for (int i = 0; i < n_knot; i++) {
    if (color) _ElementHue(ctx, knots[i], i, value);
    _UpdateKnot(ctx, v, knots[i], light, color);
  }
  if (ctx->element_markers || (ctx->show_element_label && label != 0)) {
    long long sum[3] = {0, 0, 0};
    for (int i = 0; i < n_knot; i++) {
      sum[0] += knots[i]->device.x;
      sum[1] += knots[i]->device.y;
      sum[2] += knots[i]->device.z;
    }
    const VxPoint3d centre = {static_cast<int>(sum[0] / n_knot),
                              static_cast<int>(sum[1] / n_knot),
                              static_cast<int>(sum[2] / n_knot)};
    // Outside knots can put the centre off the device: nothing is drawn
    // there.
    const VxPoint2d flat = {centre.x, centre.y};
    const bool on_device = !v.clipped || (v.three_d ? ScClipInDevice(ctx->npc_dc, &centre)
                                                    : ScClipInDevice2d(ctx->npc_dc, &flat));
    if (on_device) {
      if (ctx->element_markers) Marker(v, &centre, marker);
      if (ctx->show_element_label) _ElementLabel(ctx, label, value, &centre);
    }
  }
  if (!ctx->shrinking) return knots;
  if (v.clipped && *clip == 2) return _ShrinkClip(ctx, v, knots, n_knot, clip);
  return _Shrink(ctx, v, knots, n_knot);
}

}  // namespace

int ScPrValueHue(const ScGeoDrawContext *ctx, double value) {
  const double hue = (value - ctx->value_min) * ctx->hue_scale + ctx->hue_offset + 0.5;
  if (!(hue >= 0.0)) return 0;  // also for a value that is not a number
  if (hue >= 65535.0) return 65535;
  return static_cast<int>(hue);
}

void ScPrUpdateKnots3d(ScGeoDrawContext *ctx, ScKnot *const *knots, int n, int light, int color,
                       int clipped, unsigned char *inside) {
  static const Variant unclipped = {"ScPrUpdate3d", true, false, &scratch_3d};
  static const Variant clipping = {"ScPrUpdate3dClip", true, true, &scratch_3d_clip};
  SC_ASSERT("ScPrUpdateKnots3d", ctx && knots && inside && n >= 0 && n <= kScPrKnotBatch);
  const Variant &v = clipped ? clipping : unclipped;
  ScKnot *placed[kScPrKnotBatch];
  int n_placed = 0;
  for (int i = 0; i < n; i++) {
    ScKnot *k = knots[i];
    inside[i] = 1;
    if (clipped) {
      _ClipTest(ctx, &k, 1, false);
      if (k->clip_code != 0) {
        inside[i] = 0;
        continue;
      }
    }
    if (_PlaceKnot(ctx, v, k, color)) placed[n_placed++] = k;
  }
  if (light && n_placed > 0) {
    const VxVector *points[kScPrKnotBatch], *normals[kScPrKnotBatch];
    ScColor *fronts[kScPrKnotBatch], *backs[kScPrKnotBatch];
    for (int i = 0; i < n_placed; i++) {
      points[i] = &placed[i]->position;
      normals[i] = &placed[i]->normal;
      fronts[i] = &placed[i]->front;
      backs[i] = &placed[i]->back_shade;
    }
    ScLightCalc2Many(n_placed, points, normals, fronts, backs);
  }
  for (int i = 0; i < n_placed; i++) _MarkKnot(ctx, v, placed[i]);
}

ScKnot **ScPrUpdate2d(ScGeoDrawContext *ctx, int label, ScKnot **knots, int n_knot, int marker,
                      double *value) {
  static const Variant v = {"ScPrUpdate2d", false, false, &scratch_2d};
  return Update(ctx, v, label, knots, n_knot, marker, value, 0, 0, nullptr);
}

ScKnot **ScPrUpdate3d(ScGeoDrawContext *ctx, int label, ScKnot **knots, int n_knot, int marker,
                      double *value, int light, int color) {
  static const Variant v = {"ScPrUpdate3d", true, false, &scratch_3d};
  return Update(ctx, v, label, knots, n_knot, marker, value, light, color, nullptr);
}

ScKnot **ScPrUpdate2dClip(ScGeoDrawContext *ctx, int label, ScKnot **knots, int n_knot,
                          int marker, double *value, int *clip) {
  static const Variant v = {"ScPrUpdate2dClip", false, true, &scratch_2d_clip};
  SC_ASSERT("ScPrUpdate2dClip", clip);
  return Update(ctx, v, label, knots, n_knot, marker, value, 0, 0, clip);
}

ScKnot **ScPrUpdate3dClip(ScGeoDrawContext *ctx, int label, ScKnot **knots, int n_knot,
                          int marker, double *value, int light, int color, int *clip) {
  static const Variant v = {"ScPrUpdate3dClip", true, true, &scratch_3d_clip};
  SC_ASSERT("ScPrUpdate3dClip", clip);
  return Update(ctx, v, label, knots, n_knot, marker, value, light, color, clip);
}

int ScPrNormalGet(const int *plane, ScKnot *const *knots, VxVector *normal) {
  SC_ASSERT("ScPrNormalGet", plane && knots && normal);
  int n = plane[0];
  VxSet(normal, 0.0);
  const VxVector *p1 = &knots[plane[1]]->position;
  for (int i = 3; i <= n; i++) {
    VxVector part;
    VxPlaneNorm(p1, &knots[plane[i - 1]]->position, &knots[plane[i]]->position, &part);
    VxAdd(normal, &part, normal);
  }
  return VxNormalize(normal);
}

void ScPrNormalSet(const int *plane, ScKnot *const *knots, int key) {
  SC_ASSERT("ScPrNormalSet", knots && plane);
  int n = plane[0] < 32 ? plane[0] : 32;
  for (int j = 1; j <= n; j++) {
    ScKnot *k = knots[plane[j]];
    if (key != 0 && k->number != key) continue;
    for (int m = 0; m <= n - 3; m++) {
      const ScKnot *a = knots[plane[(j + m) % n + 1]];
      const ScKnot *b = knots[plane[(j + m + 1) % n + 1]];
      VxVector e1, e2;
      VxSubtract(&a->position, &k->position, &e1);
      VxSubtract(&b->position, &k->position, &e2);
      double l = VxLength(&e1) * VxLength(&e2);
      if (!(l > 1e-32)) continue;
      double c = VxScalarPro(&e1, &e2) / l;
      if (VxCompareDouble(std::fabs(c), 1.0) == 0) continue;
      // Rounding can push the cosine of nearly parallel edges past 1.
      if (c > 1.0) c = 1.0;
      if (c < -1.0) c = -1.0;
      VxVector normal;
      VxPlaneNorm(&k->position, &a->position, &b->position, &normal);
      VxScalarMul(std::acos(c), &normal, &normal);
      VxAdd(&k->normal, &normal, &k->normal);
    }
  }
}

}  // namespace zelv
