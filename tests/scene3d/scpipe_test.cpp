// The viewing pipeline: device mappings, camera matrices and their faults.
#include "scene3d/ScPipe.h"

#include <cmath>
#include <string>

#include "scene3d/ScDraw.h"
#include "scene_test_util.h"

namespace {

using namespace zelv;

// Compares within 1e-12, since the matrices come from floating-point work. The reference to a 4 by
// 4 array lets callers pass a braced list and has the compiler check its size.
void ExpectMatrix(const VxMatrix actual, const double (&expected)[4][4], const char *what) {
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++)
      EXPECT_NEAR(actual[r][c], expected[r][c], 1e-12) << what << " [" << r << "][" << c << "]";
}

// The result expected from either camera function when its input is faulty.
const double kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

TEST(ScPipe, NpcToDcMapsTheCorners) {
  struct Case {
    // Device y runs downwards, so the lower left corner lands on the last row, 199 of 200. The
    // middle shows the rounding: 0.5 times 399 is 199.5 and becomes 200, and 0.5 times 65535
    // becomes 32768.
    int target, width, height;
    VxVector npc;
    VxPoint3d dc;
  } cases[] = {
      {ScTARGET_X, 400, 200, {0, 0, 0}, {0, 199, 0}},
      {ScTARGET_X, 400, 200, {1, 1, 1}, {399, 0, 65535}},
      {ScTARGET_PPM, 400, 200, {0.5, 0.5, 0.5}, {200, 100, 32768}},
      {ScTARGET_EPS, 400, 200, {1, 1, 1}, {65534, 0, 65535}},
      {ScTARGET_EPS, 10, 10, {0, 0, 0}, {0, 65534, 0}},
  };
  for (const Case &c : cases) {
    ScSize size = {c.width, c.height};
    VxMatrix m;
    ScPipeNpcToDc(c.target, &size, m);
    VxPoint3d dc;
    ASSERT_EQ(VxTransformTo3d(m, &c.npc, &dc), 1);
    EXPECT_EQ(dc.x, c.dc.x) << c.target;
    EXPECT_EQ(dc.y, c.dc.y) << c.target;
    EXPECT_EQ(dc.z, c.dc.z) << c.target;
  }
}

TEST(ScPipe, WcToVrcBuildsTheViewAxes) {
  VxVector vp = {1, 2, 8}, vrp = {1, 2, 3}, up = {0, 3, 1};
  VxMatrix m;
  ScPipeWcToVrc(&vp, &vrp, &up, m);
  // The homogeneous coordinate comes first and points multiply from the left. Row 0 therefore
  // holds the reference point and rows 1 to 3 the view axes in world coordinates. The up vector
  // (0, 3, 1) loses its part along the viewing direction and is scaled to (0, 1, 0).
  ExpectMatrix(m, {{1, 1, 2, 3}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, "along z");
  VxVector vp2 = {5, 0, 0}, origin = {0, 0, 0}, up2 = {0, 0, 1};
  ScPipeWcToVrc(&vp2, &origin, &up2, m);
  ExpectMatrix(m, {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 1, 0, 0}}, "along x");
}

TEST(ScPipe, CameraFaultsGiveTheIdentity) {
  struct Case {
    const char *warning;
    VxVector vp, vrp, up;
    double front;
    // Which of the two matrices must fall back to the identity; the other one is not checked.
    bool vrc_fault, npc_fault;
  } cases[] = {
      {"scene warning: ScPipeWcToVrc: Ungueltige Betrachterposition\n"
       "scene warning: ScPipeVrcToNpc: Betrachterposition im Referenzpunkt\n",
       {1, 1, 1},
       {1, 1, 1},
       {0, 1, 0},
       0.5,
       true,
       true},
      {"scene warning: ScPipeWcToVrc: Ungueltige Richtung oben\n",
       {0, 0, 4},
       {0, 0, 0},
       {0, 0, -2},
       0.5,
       true,
       false},
      {"scene warning: ScPipeVrcToNpc: Betrachterposition in Frontplane\n",
       {0, 2, 0},
       {0, 0, 0},
       {0, 0, 1},
       2.0,
       false,
       true},
  };
  const ScWindow win = {-1, -1, 1, 1};
  for (const Case &c : cases) {
    VxMatrix vrc_wc, npc_vrc;
    // Both functions run under one capture, so the expected text holds their warnings in the order
    // of the calls. An eye in the reference point upsets both; an up vector along the viewing
    // direction upsets the first alone.
    testing::internal::CaptureStderr();
    ScPipeWcToVrc(&c.vp, &c.vrp, &c.up, vrc_wc);
    ScPipeVrcToNpc(&c.vp, &c.vrp, c.front, -0.5, &win, npc_vrc);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
    if (c.vrc_fault) ExpectMatrix(vrc_wc, kIdentity, c.warning);
    if (c.npc_fault) ExpectMatrix(npc_vrc, kIdentity, c.warning);
  }
}

TEST(ScPipe, PerspectiveMapsOntoTheViewersRays) {
  VxVector vp = {0, 0, 10}, vrp = {0, 0, 0};
  const ScWindow win = {-1, -1, 1, 1};
  VxMatrix m;
  // The eye is 10 from the reference point, where the window has its true size. On the back plane,
  // 10.5 away, the window corner is seen at 10.5 / 10 = 1.05, and on the front plane at 9.5 / 10 =
  // 0.95. Depth 0 is the back plane and depth 1 the front.
  ScPipeVrcToNpc(&vp, &vrp, 0.5, -0.5, &win, m);
  struct Case {
    VxVector npc, vrc;
  } cases[] = {
      {{0.5, 0.5, 0}, {0, 0, -0.5}},
      {{1, 1, 0}, {1.05, 1.05, -0.5}},  // window corner seen on the back plane
      {{1, 0, 1}, {0.95, -0.95, 0.5}},  // and on the front plane
      {{0.5, 0.5, 1}, {0, 0, 0.5}},
  };
  for (const Case &c : cases) {
    VxVector vrc;
    ASSERT_EQ(VxTransform(m, &c.npc, &vrc), 1);
    EXPECT_NEAR(vrc.x, c.vrc.x, 1e-12);
    EXPECT_NEAR(vrc.y, c.vrc.y, 1e-12);
    EXPECT_NEAR(vrc.z, c.vrc.z, 1e-12);
  }
}

TEST(ScPipe, ParallelFromTenMillionOn) {
  const ScWindow win = {-2, -1, 2, 3};
  VxVector vrp = {0, 0, 0};
  VxVector far = {0, 0, 1e7};
  VxMatrix m;
  ScPipeVrcToNpc(&far, &vrp, 0.5, -0.5, &win, m);
  // Row 0 puts the origin on the window's lower left corner in the back plane; the diagonal holds
  // the window's width and height, both 4, and the distance between the planes.
  ExpectMatrix(m, {{1, -2, -1, -0.5}, {0, 4, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 1.0}}, "parallel");
  // The largest double below the limit. Its scale differs from the parallel 4 by only about 2e-7,
  // which the tolerance of 1e-9 can still tell apart.
  VxVector near = {0, 0, std::nextafter(1e7, 0.0)};
  ScPipeVrcToNpc(&near, &vrp, 0.5, -0.5, &win, m);
  EXPECT_GT(m[3][0], 0.0);  // perspective divides by depth
  EXPECT_NEAR(m[1][1], 4 * (near.z + 0.5) / near.z, 1e-9);
}

TEST(ScPipe, NullArgumentsStop) {
  VxVector v = {0, 0, 1};
  VxMatrix m;
  EXPECT_DEATH(ScPipeVrcToNpc(&v, &v, 0.5, -0.5, nullptr, m),
               scenetest::AssertionText("ScPipeVrcToNpc", "vp && vrp && win && vrc_npc"));
}

}  // namespace
