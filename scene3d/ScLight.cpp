// The lighting.
#include "ScLight.h"

#include <cmath>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SC_LIGHT_AVX2 1
#endif

#include "Lanes.h"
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

// The colour of a light intensity x on a target of that saturation.
void Convert(double x, int saturation, ScColor *col) {
  if (light_target != ScTARGET_X && saturation > 0) {
    _IntensityRamp(x, col);
    return;
  }
  col->saturation = saturation;
  // Rounded and limited in floating point, so that no intensity overflows.
  col->value = Limit(std::floor(x * 65535.0 + 0.5), 1, 65535);
}

void Convert(double x, ScColor *col) { Convert(x, ScDrawTargetSaturation(), col); }

#if defined(SC_LIGHT_AVX2)
// One coordinate of four vectors.
__attribute__((target("avx2"))) inline __m256d Lanes(const VxVector *const *v,
                                                     double VxVector::*c) {
  return _mm256_setr_pd((*v[0]).*c, (*v[1]).*c, (*v[2]).*c, (*v[3]).*c);
}

// Dot of four vectors with four others, as Dot adds its products.
__attribute__((target("avx2"))) inline __m256d Dot4(__m256d ax, __m256d ay, __m256d az, __m256d bx,
                                                    __m256d by, __m256d bz) {
  return _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(ax, bx), _mm256_mul_pd(ay, by)),
                       _mm256_mul_pd(az, bz));
}

// The sums of SumLight (two-sided) at four points side by side, each lane
// computed with the same operations in the same order, so that every sum
// comes out bit for bit as SumLight's; false, computing nothing more, when
// the viewer or a point light lies at one of the points (SumLight warns
// there).
__attribute__((target("avx2"))) bool SumLight4(const VxVector *const *p,
                                               const VxVector *const *normal, double front[4],
                                               double back[4]) {
  const __m256d eps = _mm256_set1_pd(kVxEpsilon);
  const __m256d px = Lanes(p, &VxVector::x), py = Lanes(p, &VxVector::y),
                pz = Lanes(p, &VxVector::z);
  const __m256d nx = Lanes(normal, &VxVector::x), ny = Lanes(normal, &VxVector::y),
                nz = Lanes(normal, &VxVector::z);
  __m256d vx = _mm256_sub_pd(_mm256_set1_pd(viewer.x), px);
  __m256d vy = _mm256_sub_pd(_mm256_set1_pd(viewer.y), py);
  __m256d vz = _mm256_sub_pd(_mm256_set1_pd(viewer.z), pz);
  const __m256d vlength = _mm256_sqrt_pd(Dot4(vx, vy, vz, vx, vy, vz));
  if (_mm256_movemask_pd(_mm256_cmp_pd(vlength, eps, _CMP_LE_OQ))) return false;
  vx = _mm256_div_pd(vx, vlength);
  vy = _mm256_div_pd(vy, vlength);
  vz = _mm256_div_pd(vz, vlength);
  __m256d f = _mm256_setzero_pd(), b = _mm256_setzero_pd();
  for (const ScLightSource &light : lights) {
    __m256d lx, ly, lz, attenuation;
    if (light.kind == ScLIGHT_DIRECTIONAL) {
      lx = _mm256_set1_pd(-1.0 * light.transformed.x);
      ly = _mm256_set1_pd(-1.0 * light.transformed.y);
      lz = _mm256_set1_pd(-1.0 * light.transformed.z);
      attenuation = _mm256_set1_pd(1.0);
    } else if (light.kind == ScLIGHT_POINT) {
      lx = _mm256_sub_pd(_mm256_set1_pd(light.transformed.x), px);
      ly = _mm256_sub_pd(_mm256_set1_pd(light.transformed.y), py);
      lz = _mm256_sub_pd(_mm256_set1_pd(light.transformed.z), pz);
      const __m256d length = _mm256_sqrt_pd(Dot4(lx, ly, lz, lx, ly, lz));
      if (_mm256_movemask_pd(_mm256_cmp_pd(length, eps, _CMP_LE_OQ))) return false;
      const __m256d distance = _mm256_div_pd(length, _mm256_set1_pd(model_scale));
      lx = _mm256_div_pd(lx, length);
      ly = _mm256_div_pd(ly, length);
      lz = _mm256_div_pd(lz, length);
      attenuation = _mm256_div_pd(_mm256_set1_pd(1.0),
                                  _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(light.c1), distance),
                                                _mm256_set1_pd(light.c0)));
    } else {
      continue;
    }
    // AddLight and Terms.
    const __m256d d = Dot4(nx, ny, nz, lx, ly, lz);
    const __m256d to_front = _mm256_cmp_pd(d, eps, _CMP_GT_OQ);
    const __m256d to_back = _mm256_andnot_pd(
        to_front, _mm256_cmp_pd(d, _mm256_sub_pd(_mm256_setzero_pd(), eps), _CMP_LT_OQ));
    const __m256d lit_mask = _mm256_or_pd(to_front, to_back);
    if (!_mm256_movemask_pd(lit_mask)) continue;
    const __m256d lit = _mm256_blendv_pd(_mm256_sub_pd(_mm256_setzero_pd(), d), d, to_front);
    __m256d sum = _mm256_mul_pd(
        _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(kDiffuse), _mm256_set1_pd(light.intensity)),
                      lit),
        attenuation);
    const __m256d twice = _mm256_mul_pd(_mm256_set1_pd(2.0), d);
    const __m256d rx = _mm256_sub_pd(_mm256_mul_pd(twice, nx), lx);
    const __m256d ry = _mm256_sub_pd(_mm256_mul_pd(twice, ny), ly);
    const __m256d rz = _mm256_sub_pd(_mm256_mul_pd(twice, nz), lz);
    const __m256d s = Dot4(vx, vy, vz, rx, ry, rz);
    const __m256d shine = _mm256_and_pd(lit_mask, _mm256_cmp_pd(s, eps, _CMP_GT_OQ));
    if (const int lanes = _mm256_movemask_pd(shine)) {
      alignas(32) double base[4], powers[4] = {0.0, 0.0, 0.0, 0.0};
      _mm256_store_pd(base, s);
      for (int i = 0; i < 4; i++)
        if (lanes & (1 << i)) powers[i] = pow(base[i], kShininess);
      const __m256d term = _mm256_mul_pd(
          _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(kSpecular), _mm256_set1_pd(light.intensity)),
                        _mm256_load_pd(powers)),
          attenuation);
      sum = _mm256_blendv_pd(sum, _mm256_add_pd(sum, term), shine);
    }
    f = _mm256_blendv_pd(f, _mm256_add_pd(f, sum), to_front);
    b = _mm256_blendv_pd(b, _mm256_add_pd(b, sum), to_back);
  }
  _mm256_storeu_pd(front, f);
  _mm256_storeu_pd(back, b);
  return true;
}
#endif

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

void ScLightCalc2Many(int n, const VxVector *const *mc, const VxVector *const *normals,
                      ScColor *const *col_1, ScColor *const *col_2) {
  SC_ASSERT("ScLightCalc2Many", n <= 0 || (mc && normals && col_1 && col_2));
  int i = 0;
#if defined(SC_LIGHT_AVX2)
  if (ZelvFourLanes()) {
    const int saturation = ScDrawTargetSaturation();
    for (; i + 4 <= n; i += 4) {
      double front[4], back[4];
      if (!SumLight4(mc + i, normals + i, front, back)) {
        for (int j = i; j < i + 4; j++) ScLightCalc2(mc[j], normals[j], col_1[j], col_2[j]);
        continue;
      }
      fourlanes::Count(fourlanes::lighting_runs);
      for (int j = 0; j < 4; j++) {
        Convert(Map(front[j]), saturation, col_1[i + j]);
        Convert(Map(back[j]), saturation, col_2[i + j]);
      }
    }
  }
#endif
  for (; i < n; i++) ScLightCalc2(mc[i], normals[i], col_1[i], col_2[i]);
}

void ScLightCalc2(const VxVector *mc, const VxVector *normal, ScColor *col_1, ScColor *col_2) {
  SC_ASSERT("ScLightCalc2", mc && normal && col_1 && col_2);
  Sums sums;
  if (!SumLight(mc, normal, true, &sums)) return;
  Convert(Map(sums.front), col_1);
  Convert(Map(sums.back), col_2);
}

}  // namespace zelv
