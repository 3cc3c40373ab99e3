// The lighting.
#include "ScLight.h"

#include <cmath>

#include "Sc.h"
#include "ScDraw.h"

namespace zelv {

namespace {

const double kDiffuse = 0.7;
const double kSpecular = 0.3;
const double kShininess = 15.5;

ScLightSource lights[5] = {
    {ScLIGHT_DIRECTIONAL, 0.22, {0.0, -1.02, 0.0}, 0.0, 0.0, {0.0, 0.0, 0.0}},
    {ScLIGHT_POINT, 1.65, {1.2, 1.15, 1.1}, 1.0, 1.1, {0.0, 0.0, 0.0}},
    {ScLIGHT_POINT, 1.48, {-1.3, 1.24, 1.1}, 1.0, 1.1, {0.0, 0.0, 0.0}},
    {ScLIGHT_POINT, 1.52, {-1.2, -1.1, 1.1}, 1.0, 1.1, {0.0, 0.0, 0.0}},
    {ScLIGHT_POINT, 1.0, {1.03, -1.4, 1.0}, 1.0, 1.1, {0.0, 0.0, 0.0}},
};

// The state of the current pass.
int light_target = ScTARGET_X;
double intensity_offset = 0.0;
double intensity_gain = 1.0;
VxVector viewer = {0.0, 0.0, 0.0};
double model_scale = 1.0;

// The light sums at a point: front, and back for two-sided lighting.
struct Sums {
  double front, back;
};

// The vector arithmetic of the sums, worked here in place for every knot
// of a pass; each is the operation of Vx in the same order, so the sums
// come out bit for bit the same.
inline double Dot(const VxVector &a, const VxVector &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline double Length(const VxVector &v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

inline VxVector Minus(const VxVector &a, const VxVector &b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline VxVector Times(double s, const VxVector &v) { return {s * v.x, s * v.y, s * v.z}; }

// v divided by its length, which is not above 1e-32.
inline void Divide(VxVector *v, double length) {
  v->x /= length;
  v->y /= length;
  v->z /= length;
}

// The terms of one light: the diffuse part with the surface factor `lit`
// (|N . L|), the specular part along the reflection R = 2 d N - L of L.
inline double Terms(const ScLightSource &light, double lit, double d, const VxVector &normal,
                    const VxVector &l, const VxVector &v, double attenuation) {
  double sum = kDiffuse * light.intensity * lit * attenuation;
  const VxVector r = Minus(Times(2.0 * d, normal), l);
  const double s = Dot(v, r);
  if (s > kVxEpsilon) sum += kSpecular * light.intensity * pow(s, kShininess) * attenuation;
  return sum;
}

// Adds a light with direction l towards it to the sums; the back sum only
// when two-sided.
inline void AddLight(const ScLightSource &light, const VxVector &normal, const VxVector &l,
                     const VxVector &v, double attenuation, bool two_sided, Sums *sums) {
  const double d = Dot(normal, l);
  if (d > kVxEpsilon)
    sums->front += Terms(light, d, d, normal, l, v, attenuation);
  else if (two_sided && d < -kVxEpsilon)
    sums->back += Terms(light, -d, d, normal, l, v, attenuation);
}

// A directional light.
inline void _CalcDirection(const ScLightSource &light, const VxVector &normal, const VxVector &v,
                           bool two_sided, Sums *sums) {
  AddLight(light, normal, Times(-1.0, light.transformed), v, 1.0, two_sided, sums);
}

// A point light; none at the point itself.
inline void _CalcPoint(const VxVector &p, const ScLightSource &light, const VxVector &normal,
                       const VxVector &v, bool two_sided, Sums *sums) {
  VxVector l = Minus(light.transformed, p);
  const double length = Length(l);
  const double distance = length / model_scale;
  if (length <= kVxEpsilon) {
    ScWarning("_CalcPoint", "Licht auf Objektoberflaeche");
    return;
  }
  Divide(&l, length);
  const double attenuation = 1.0 / (light.c1 * distance + light.c0);
  AddLight(light, normal, l, v, attenuation, two_sided, sums);
}

// Sums the light at p; false (with the warning) when p is the viewer.
bool SumLight(const VxVector *p, const VxVector *normal, bool two_sided, Sums *sums) {
  VxVector v = Minus(viewer, *p);
  const double length = Length(v);
  if (length <= kVxEpsilon) {
    ScWarning("ScCalcLight", "Betrachter auf Objektoberflaeche");
    return false;
  }
  Divide(&v, length);
  sums->front = sums->back = 0.0;
  for (const ScLightSource &light : lights) {
    if (light.kind == ScLIGHT_DIRECTIONAL)
      _CalcDirection(light, *normal, v, two_sided, sums);
    else if (light.kind == ScLIGHT_POINT)
      _CalcPoint(*p, light, *normal, v, two_sided, sums);
  }
  return true;
}

double Map(double sum) {
  return intensity_gain * (intensity_offset + (1.0 - intensity_offset) * (sum - 0.5)) +
         intensity_gain / 2.0;
}

int Limit(double x, int low, int high) {
  if (x < low) return low;
  if (x > high) return high;
  return static_cast<int>(x);
}

// The ramp of the file devices: black through the full colour to white.
void _IntensityRamp(double x, ScColor *col) {
  if (x < 0.0) {
    col->saturation = 65535;
    col->value = 0;
  } else if (x < 0.75) {
    col->saturation = 65535;
    col->value = Limit(static_cast<int>(x * 4.0 / 3.0 * 65535.0 + 0.5), 0, 65535);
  } else if (x < 1.0) {
    col->saturation = Limit(65535 - static_cast<int>((x - 0.75) * 3.3 * 65535.0 + 0.5), 0, 65535);
    col->value = 65535;
  } else {
    col->saturation = 0;
    col->value = 65535;
  }
}

void Convert(double x, ScColor *col) {
  const int saturation = ScDrawTargetSaturation();
  if (light_target != ScTARGET_X && saturation > 0) {
    _IntensityRamp(x, col);
    return;
  }
  col->saturation = saturation;
  // Rounded and limited in floating point, so that no intensity overflows.
  col->value = Limit(std::floor(x * 65535.0 + 0.5), 1, 65535);
}

}  // namespace

void ScLightReset(int target, double offset, double gain, const VxVector *vp, const VxVector *vrp,
                  const VxMatrix wc_mc, const VxMatrix wc_vrc) {
  SC_ASSERT("ScLightReset", vp && vrp && wc_mc && wc_vrc);
  light_target = target;
  intensity_offset = offset;
  intensity_gain = gain;
  model_scale = std::fabs(wc_mc[1][1]);
  const double s = wc_mc[1][1];
  VxTransform(wc_mc, vp, &viewer);
  VxVector r_m = *vrp, r_v = *vrp;
  VxTransform(wc_mc, vrp, &r_m);
  VxTransform(wc_vrc, vrp, &r_v);
  VxMatrix mc_wc, m;
  VxMatrixInv(wc_mc, mc_wc);
  VxMatrixMul(mc_wc, wc_vrc, m);
  m[0][1] = m[0][2] = m[0][3] = 0.0;
  for (ScLightSource &light : lights) {
    if (light.kind == ScLIGHT_DIRECTIONAL) {
      VxVector t = light.source;
      VxTransform(m, &light.source, &t);
      VxNormalize(&t);
      light.transformed = t;
    } else if (light.kind == ScLIGHT_POINT) {
      VxVector rel, scaled, t;
      VxSubtract(&light.source, &r_v, &rel);
      VxScalarMul(s, &rel, &scaled);
      t = scaled;
      VxTransform(m, &scaled, &t);
      VxScalarMul(s, &t, &t);
      VxAdd(&r_m, &t, &light.transformed);
    }
  }
}

void ScLightCalc1(const VxVector *mc, const VxVector *normal, ScColor *col) {
  SC_ASSERT("ScLightCalc1", mc && normal && col);
  Sums sums;
  if (!SumLight(mc, normal, false, &sums)) return;
  Convert(Map(sums.front), col);
}

void ScLightCalc2(const VxVector *mc, const VxVector *normal, ScColor *col_1, ScColor *col_2) {
  SC_ASSERT("ScLightCalc2", mc && normal && col_1 && col_2);
  Sums sums;
  if (!SumLight(mc, normal, true, &sums)) return;
  Convert(Map(sums.front), col_1);
  Convert(Map(sums.back), col_2);
}

}  // namespace zelv
