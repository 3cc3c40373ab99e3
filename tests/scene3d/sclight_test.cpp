// The lighting: intensity mapping and conversion per target, the fixed
// lights, and the recoverable faults.
#include "scene3d/ScLight.h"

#include <cmath>
#include <string>
#include <vector>

#include "scene3d/ScDraw.h"
#include "scene_test_util.h"

namespace {

using namespace zelv;

// Makes `saturation` (0..1) the target saturation, as a new colour table
// does; the target has no device.
void SetTargetSaturation(double saturation) {
  const ScColorTable table = {1, {1, 1, 0, 1}, {1, 1, 0, saturation}, {1, 1, 0, 1}};
  const ScSize size = {10, 10};
  ScDrawInfo info{};
  info.target = 0;
  int foreground;
  testing::internal::CaptureStderr();
  EXPECT_EQ(ScDrawCreate(&info, &foreground, &size, &table), nullptr);
  testing::internal::GetCapturedStderr();
}

// Resets the lighting with identity matrices: the lights stand where the
// table puts them, the viewer at `vp`.
void Reset(int target, double offset, double gain, VxVector vp = {0, 0, 10}) {
  VxMatrix identity;
  VxMatrixInit(identity);
  const VxVector vrp = {0, 0, 0};
  ScLightReset(target, offset, gain, &vp, &vrp, identity, identity);
}

// The colour of the origin facing away from every light (sum 0): the mapped
// intensity is 1.5 * A * B.
ScColor Unlit() {
  const VxVector p = {0, 0, 0}, n = {0, 0, -1};
  ScColor col = {123, -1, -1};
  ScLightCalc1(&p, &n, &col);
  EXPECT_EQ(col.hue, 123);  // the hue stays the caller's
  return col;
}

TEST(ScLight, MappingAndConversionPerTarget) {
  struct Case {
    int target;
    double target_saturation;
    double offset, gain;  // mapped intensity 1.5 * offset * gain
    int saturation, value;
  } cases[] = {
      // X window: value = intensity, never 0; saturation the target's.
      {ScTARGET_X, 1.0, 0.0, 1.0, 65535, 1},
      {ScTARGET_X, 0.5, 1.0, 0.5, 32768, 49151},
      {ScTARGET_X, 1.0, 1.0, 1.0, 65535, 65535},
      {ScTARGET_X, 1.0, -1.0, 1.0, 65535, 1},
      // file devices with a coloured table: black, full colour, white.
      {ScTARGET_PPM, 1.0, -1.0, 1.0, 65535, 0},
      {ScTARGET_PPM, 1.0, 0.0, 1.0, 65535, 0},
      {ScTARGET_PPM, 1.0, 1.0, 0.25, 65535, 32768},
      {ScTARGET_EPS, 1.0, 1.0, 0.5, 65535, 65535},
      {ScTARGET_EPS, 1.0, 1.0, std::nextafter(2.0 / 3.0, 0.0), 11469, 65535},
      {ScTARGET_PPM, 0.2, 1.0, 1.0, 0, 65535},
      // file devices with a grey table: the X-window rule.
      {ScTARGET_PPM, 0.0, 0.0, 1.0, 0, 1},
      {ScTARGET_EPS, 0.0, 1.0, 0.5, 0, 49151},
  };
  for (const Case &c : cases) {
    SetTargetSaturation(c.target_saturation);
    Reset(c.target, c.offset, c.gain);
    const ScColor col = Unlit();
    EXPECT_EQ(col.saturation, c.saturation) << c.target << " A=" << c.offset << " B=" << c.gain;
    EXPECT_EQ(col.value, c.value) << c.target << " A=" << c.offset << " B=" << c.gain;
  }
}

// The sum of one light on the back of the surface, as the lighting model
// describes it, for a point light.
double BackTerm(const VxVector &light, double intensity, const VxVector &p, const VxVector &n,
                const VxVector &viewer) {
  VxVector l, v, r, dn;
  VxSubtract(&light, &p, &l);
  const double distance = VxLength(&l);
  VxNormalize(&l);
  VxSubtract(&viewer, &p, &v);
  VxNormalize(&v);
  const double d = VxScalarPro(&n, &l);
  const double f = 1.0 / (1.1 * distance + 1.0);
  VxScalarMul(2 * d, &n, &dn);
  VxSubtract(&dn, &l, &r);
  double sum = 0.7 * intensity * -d * f;
  const double s = VxScalarPro(&v, &r);
  if (s > 1e-32) sum += 0.3 * intensity * std::pow(s, 15.5) * f;
  return sum;
}

TEST(ScLight, LightInTheSurfacePlaneLightsNeitherSide) {
  // At z = 1.1 with the normal along z, lights 2 to 4 lie in the surface
  // plane, the directional light runs along it, and light 5 lies behind.
  // The viewer looks along the plane towards the in-plane lights.
  const VxVector viewer = {-5, -5, 1.1};
  SetTargetSaturation(1.0);
  Reset(ScTARGET_X, 0.0, 1.0, viewer);
  const VxVector p = {0, 0, 1.1}, n = {0, 0, 1};
  ScColor front = {0, 0, 0}, back = {0, 0, 0}, one = {0, 0, 0};
  ScLightCalc2(&p, &n, &front, &back);
  ScLightCalc1(&p, &n, &one);
  EXPECT_EQ(front.value, 1);
  EXPECT_EQ(one.value, 1);
  const double expected = BackTerm({1.03, -1.4, 1.0}, 1.0, p, n, viewer);
  EXPECT_EQ(back.value, static_cast<int>(expected * 65535 + 0.5));
  EXPECT_GT(back.value, 1);
}

TEST(ScLight, ViewerOnTheSurfaceKeepsTheColour) {
  SetTargetSaturation(1.0);
  const VxVector vp = {0.5, 0.25, 2};
  Reset(ScTARGET_X, 0.0, 1.0, vp);
  const VxVector n = {0, 0, 1};
  ScColor col = {1, 2, 3}, back = {4, 5, 6};
  testing::internal::CaptureStderr();
  ScLightCalc1(&vp, &n, &col);
  ScLightCalc2(&vp, &n, &col, &back);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "scene warning: ScCalcLight: Betrachter auf Objektoberflaeche\n"
            "scene warning: ScCalcLight: Betrachter auf Objektoberflaeche\n");
  EXPECT_EQ(col.saturation, 2);
  EXPECT_EQ(col.value, 3);
  EXPECT_EQ(back.value, 6);
}

TEST(ScLight, LightOnTheSurfaceIsSkipped) {
  SetTargetSaturation(1.0);
  // World-to-model scale 2: light 2 stands at twice its table position.
  VxMatrix wc_mc, wc_vrc;
  VxMatrixInit(wc_mc);
  VxMatrixInit(wc_vrc);
  VxScale(2, 2, 2, wc_mc);
  const VxVector vp = {0, 0, 5}, vrp = {0, 0, 0};
  ScLightReset(ScTARGET_X, 0.0, 1.0, &vp, &vrp, wc_mc, wc_vrc);
  const VxVector p = {2.4, 2.3, 2.2}, n = {0, 1, 0};
  ScColor col = {0, 0, 0};
  testing::internal::CaptureStderr();
  ScLightCalc1(&p, &n, &col);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "scene warning: _CalcPoint: Licht auf Objektoberflaeche\n");
  EXPECT_GT(col.value, 1);  // the other lights still count
}

// The lighting of many points at once gives each point the colours (and
// warnings) of its own ScLightCalc2, on every target and with points at
// the viewer and at a light among them.
TEST(ScLight, ManyPointsAtOnceAreLitAsOneByOne) {
  struct Setting {
    int target;
    double saturation, offset, gain;
  } settings[] = {
      {ScTARGET_X, 1.0, 0.0, 1.0}, {ScTARGET_PPM, 1.0, 0.1, 0.9}, {ScTARGET_EPS, 0.0, -0.2, 1.3}};
  unsigned seed = 7;
  auto next = [&seed](double lo, double hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + (hi - lo) * ((seed >> 8) & 0xffff) / 65535.0;
  };
  for (const Setting &s : settings) {
    SetTargetSaturation(s.saturation);
    VxMatrix wc_mc, wc_vrc;
    VxMatrixInit(wc_mc);
    VxMatrixInit(wc_vrc);
    // World-to-model scale 2: the viewer and the lights stand at twice
    // their places.
    VxScale(2, 2, 2, wc_mc);
    const VxVector vp = {0.3, 0.4, 5}, vrp = {0, 0, 0};
    ScLightReset(s.target, s.offset, s.gain, &vp, &vrp, wc_mc, wc_vrc);
    // 203 points: no multiple of the processor's lanes.
    std::vector<VxVector> points(203), normals(203);
    for (size_t i = 0; i < points.size(); i++) {
      points[i] = {next(-3, 3), next(-3, 3), next(-3, 3)};
      normals[i] = {next(-1, 1), next(-1, 1), next(-1, 1)};
      VxNormalize(&normals[i]);
    }
    normals[5] = {0, 0, 0};        // no normal
    points[17] = {0.6, 0.8, 10};   // at the viewer
    points[30] = {2.4, 2.3, 2.2};  // at the second light
    std::vector<ScColor> one(points.size(), ScColor{11, 12, 13}), one_back = one;
    std::vector<ScColor> many = one, many_back = one;
    testing::internal::CaptureStderr();
    for (size_t i = 0; i < points.size(); i++)
      ScLightCalc2(&points[i], &normals[i], &one[i], &one_back[i]);
    const std::string one_warnings = testing::internal::GetCapturedStderr();
    std::vector<const VxVector *> p, n;
    std::vector<ScColor *> f, b;
    for (size_t i = 0; i < points.size(); i++) {
      p.push_back(&points[i]);
      n.push_back(&normals[i]);
      f.push_back(&many[i]);
      b.push_back(&many_back[i]);
    }
    testing::internal::CaptureStderr();
    ScLightCalc2Many(static_cast<int>(points.size()), p.data(), n.data(), f.data(), b.data());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), one_warnings) << s.target;
    EXPECT_NE(one_warnings, "") << s.target;
    for (size_t i = 0; i < points.size(); i++) {
      EXPECT_EQ(many[i].hue, one[i].hue) << s.target << " " << i;
      EXPECT_EQ(many[i].saturation, one[i].saturation) << s.target << " " << i;
      EXPECT_EQ(many[i].value, one[i].value) << s.target << " " << i;
      EXPECT_EQ(many_back[i].saturation, one_back[i].saturation) << s.target << " " << i;
      EXPECT_EQ(many_back[i].value, one_back[i].value) << s.target << " " << i;
    }
  }
}

TEST(ScLight, NullArgumentsStop) {
  const VxVector p = {0, 0, 0};
  ScColor col;
  EXPECT_DEATH(ScLightCalc1(&p, nullptr, &col),
               scenetest::AssertionText("ScLightCalc1", "mc && normal && col"));
  EXPECT_DEATH(ScLightCalc2(&p, &p, &col, nullptr),
               scenetest::AssertionText("ScLightCalc2", "mc && normal && col_1 && col_2"));
  VxMatrix m;
  EXPECT_DEATH(ScLightReset(1, 0, 1, &p, nullptr, m, m),
               scenetest::AssertionText("ScLightReset", "vp && vrp && wc_mc && wc_vrc"));
}

}  // namespace
