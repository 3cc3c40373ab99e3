// Clipping of lines and polygons against the view volume, and the device
// points of what is left.
#include "scene3d/ScClip.h"

#include <cmath>
#include <vector>

#include "scene3d/ScDraw.h"
#include "scene3d/ScPipe.h"
#include "scene_test_util.h"

namespace {

using namespace zelv;

// The line buffers are globals of the library and outlive a test. Emptying them in SetUp lets each
// test count lines from 0.
class ScClipTest : public testing::Test {
 protected:
  void SetUp() override {
    // Device 101 x 101: x = 100 x, y = 100 - 100 y, z = 65535 z.
    const ScSize size = {101, 101};
    ScPipeNpcToDc(ScTARGET_PPM, &size, npc_dc);
    _buf2dLine.count = 0;
    _buf3dLine.count = 0;
  }
  VxMatrix npc_dc;
};

// VxHomogen stores w first, while the tests write x, y, z and then an optional w.
VxHomogen H(double x, double y, double z, double w = 1.0) { return {w, x, y, z}; }

// The comparison is exact on purpose: it shows whether a vertex was passed through untouched
// rather than recomputed.
bool Same(const VxHomogen &a, const VxHomogen &b) {
  return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST_F(ScClipTest, AVertexOnAPlaneIsOutsideButItsNeighboursEdgeEmitsIt) {
  // Corner 0 lies in the plane x = 0.
  VxHomogen npc[16] = {H(0.0, 0.5, 0.5), H(0.5, 0.2, 0.5), H(0.5, 0.8, 0.5)};
  VxPoint3d dc[16];
  int n = 3;
  // The count goes in as 3 and comes back as the new count, and the vertices are replaced in
  // place. The arrays therefore need room for more than the three given corners. Here corner 0 is
  // dropped and two cuts are added: 3 - 1 + 2 = 4.
  ASSERT_EQ(ScClipFlat(npc_dc, npc, &n, dc), 1);
  ASSERT_EQ(n, 4);
  // The edges into and out of corner 0 each emit the intersection, which
  // is the corner itself.
  EXPECT_TRUE(Same(npc[0], H(0.0, 0.5, 0.5)));
  EXPECT_TRUE(Same(npc[3], H(0.0, 0.5, 0.5)));
  EXPECT_EQ(dc[0].x, 0);
  EXPECT_EQ(dc[1].x, 50);
}

TEST_F(ScClipTest, ALineInAPlaneIsDroppedAndOneTouchingItPassesUnchanged) {
  const VxHomogen on_a = H(0.0, 0.2, 0.5), on_b = H(0.0, 0.8, 0.5), inside = H(0.5, 0.5, 0.5);
  const ScColor color = {1, 2, 3};
  // Both ends lie in the plane x = 0 and so count as outside, which drops the line whole.
  ScClipLine3d(npc_dc, &on_a, &on_b, &color);
  ScClipLine2d(npc_dc, &on_a, &on_b);
  EXPECT_EQ(_buf3dLine.count, 0);
  EXPECT_EQ(_buf2dLine.count, 0);
  // Only the start is outside, and its cut with the plane falls on the start itself, so the line
  // keeps its full length.
  ScClipLine3d(npc_dc, &on_a, &inside, &color);
  ASSERT_EQ(_buf3dLine.count, 1);
  const DevLine &l = _buf3dLine.rec[0];
  EXPECT_EQ(l.start.flags, DevVALID);
  EXPECT_EQ(l.start.x, 0);
  // y runs downwards on the device: 100 - 100 * 0.2 = 80. For the depth, 0.5 * 65535 = 32767.5 is
  // rounded up to 32768.
  EXPECT_EQ(l.start.y, 80);
  EXPECT_EQ(l.end.x, 50);
  EXPECT_EQ(l.end.z, 32768);
  EXPECT_EQ(l.color.flags, DevVALID);
  EXPECT_EQ(l.color.hue, 1);
  EXPECT_EQ(l.color.saturation, 2);
  EXPECT_EQ(l.color.value, 3);
}

TEST_F(ScClipTest, ALineIsCutAtTheVolumeAndTheCallersPointsStay) {
  // The edge meets x = 0 after 1.0 / 1.5, two thirds of the way. y is the same at both ends and
  // stays at 50 on the device.
  const VxHomogen a = H(-1.0, 0.5, 0.5), b = H(0.5, 0.5, 0.5);
  ScClipLine2d(npc_dc, &a, &b);
  ASSERT_EQ(_buf2dLine.count, 1);
  EXPECT_EQ(_buf2dLine.rec[0].x1, 0);
  EXPECT_EQ(_buf2dLine.rec[0].x2, 50);
  EXPECT_EQ(_buf2dLine.rec[0].y1, 50);
  EXPECT_EQ(a.x, -1.0);
}

TEST_F(ScClipTest, APolygonInsideComesBackWithItsDevicePoints) {
  // Corner 1 has w = 2, so its x of 1.8 is inside, because the limit is w and not 1. Its device
  // point uses the quotients 0.9 and 0.1, giving x = 90 and y = 100 - 10 = 90, while the
  // homogeneous vertex comes back undivided.
  VxHomogen npc[16] = {H(0.1, 0.1, 0.5, 1.0), H(1.8, 0.2, 1.0, 2.0), H(0.5, 0.9, 0.25)};
  VxPoint3d dc[16] = {};
  int n = 3;
  ASSERT_EQ(ScClipFlat(npc_dc, npc, &n, dc), 1);
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(Same(npc[1], H(1.8, 0.2, 1.0, 2.0)));
  EXPECT_EQ(dc[1].x, 90);
  EXPECT_EQ(dc[1].y, 90);
  EXPECT_EQ(dc[2].z, 16384);
}

TEST_F(ScClipTest, APolygonOutsideOnePlaneAnswers0WithCount0) {
  // The y values 1.2 and 1.5 are beyond the plane y = 1, and 1.0 lies in it, which counts as
  // outside too. No corner is left to keep.
  VxHomogen npc[16] = {H(0.2, 1.2, 0.5), H(0.8, 1.5, 0.5), H(0.5, 1.0, 0.5)};
  ScColor colors[16] = {};
  VxPoint3d dc[16];
  int n = 3;
  EXPECT_EQ(ScClipPoly(npc_dc, npc, colors, &n, dc), 0);
  EXPECT_EQ(n, 0);
}

TEST_F(ScClipTest, ATriangleComesBackWithAtMostNineVerticesAllOnTheDevice) {
  // Cutting a convex polygon with one plane adds at most one vertex, so six planes turn 3 into at
  // most 9. These triangles reach far beyond the volume on several sides to provoke many cuts.
  const VxHomogen triangles[][3] = {
      {H(-2.0, -1.0, -0.5), H(3.0, 0.5, 1.5), H(0.5, 3.0, 0.5)},
      {H(-0.5, 0.5, -3.0), H(1.5, -0.5, 2.0), H(0.5, 1.5, 0.5)},
      {H(0.5, -10.0, 0.5), H(10.0, 10.0, 0.9), H(-10.0, 10.0, 0.1)},
      {H(-1e6, -1e6, 0.5), H(1e6, -1e6, 0.5), H(0.0, 1e6, 0.5)},
  };
  for (const auto &t : triangles) {
    VxHomogen npc[16] = {t[0], t[1], t[2]};
    VxVector mc[16] = {}, normals[16] = {};
    ScColor colors[16] = {};
    VxPoint3d dc[16];
    int n = 3;
    // A triangle may miss the volume altogether; then there are no vertices to check.
    if (!ScClipPhong(npc_dc, npc, mc, normals, colors, &n, dc)) continue;
    EXPECT_GE(n, 3);
    EXPECT_LE(n, 9);
    for (int i = 0; i < n; i++) {
      EXPECT_TRUE(dc[i].x >= 0 && dc[i].x <= 100 && dc[i].y >= 0 && dc[i].y <= 100) << i;
      EXPECT_TRUE(dc[i].z >= 0 && dc[i].z <= 65535) << i;
    }
  }
}

TEST_F(ScClipTest, ColoursOfNewVerticesRoundTowardTheirStart) {
  // The edge from corner 0 (x = 0.3) to corner 1 (x = -0.7) is cut at
  // t = 0.3.
  struct Case {
    int a, b, expected;
  } cases[] = {{10, 6, 10}, {6, 10, 7}};
  // Exact interpolation gives 10 - 1.2 = 8.8 and 6 + 1.2 = 7.2. The expected 10 and 7 match adding
  // 0.5 to the change and cutting off the fraction: -0.7 becomes 0 and 1.7 becomes 1. A falling
  // colour thus stays closer to its start than a rising one.
  for (const Case &c : cases) {
    VxHomogen npc[16] = {H(0.3, 0.5, 0.5), H(-0.7, 0.5, 0.5), H(0.3, 0.9, 0.5)};
    ScColor colors[16] = {{c.a, c.a, c.a}, {c.b, c.b, c.b}, {c.a, c.a, c.a}};
    VxPoint3d dc[16];
    int n = 3;
    ASSERT_EQ(ScClipPoly(npc_dc, npc, colors, &n, dc), 1);
    EXPECT_DOUBLE_EQ(npc[1].x, 0.0);
    EXPECT_EQ(colors[1].hue, c.expected) << c.a << " to " << c.b;
    EXPECT_EQ(colors[1].value, c.expected);
  }
}

TEST_F(ScClipTest, PhongClippingNormalisesOnlyTheNewNormals) {
  // Corner 1 is outside and is replaced by the cuts of its two edges, at positions 1 and 2. The
  // normals have length 2, so a kept one can be told from a normalised one.
  VxHomogen npc[16] = {H(0.3, 0.5, 0.5), H(-0.7, 0.5, 0.5), H(0.3, 0.9, 0.5)};
  VxVector mc[16] = {{0, 0, 0}, {10, 0, 0}, {0, 4, 0}};
  VxVector normals[16] = {{0, 0, 2}, {0, 2, 0}, {2, 0, 0}};
  ScColor colors[16] = {};
  VxPoint3d dc[16];
  int n = 3;
  ASSERT_EQ(ScClipPhong(npc_dc, npc, mc, normals, colors, &n, dc), 1);
  ASSERT_EQ(n, 4);
  // Kept: corners 0 and 2 (now 0 and 3); new: the cuts 1 and 2.
  EXPECT_DOUBLE_EQ(VxLength(&normals[0]), 2.0);
  EXPECT_DOUBLE_EQ(VxLength(&normals[3]), 2.0);
  EXPECT_NEAR(VxLength(&normals[1]), 1.0, 1e-12);
  EXPECT_NEAR(VxLength(&normals[2]), 1.0, 1e-12);
  // The model coordinates are interpolated with the same t as the corner: 0.3 of the way from 0 to
  // 10 is 3.
  EXPECT_NEAR(mc[1].x, 3.0, 1e-12);
}

TEST_F(ScClipTest, APolygonThatOutgrowsTheWorkingListIsLeftOutUnwritten) {
  // A zigzag of 100 corners across x = 0: cutting it would give 150.
  std::vector<VxHomogen> npc(kScClipMax + 1);
  // Even corners are inside and odd ones outside, and the closing edge crosses as well. So 100
  // edges each give a cut, and 50 corners are kept. y ends at 0.595, which keeps the other planes
  // out of it.
  for (int i = 0; i < kScClipMax; i++) npc[i] = H(i % 2 ? -0.1 : 0.1, 0.005 * i + 0.1, 0.5);
  // One element past the polygon holds a mark, so a write beyond the given corners would show in
  // the comparison below.
  npc[kScClipMax] = H(7.0, 7.0, 7.0);
  const std::vector<VxHomogen> given = npc;
  std::vector<VxPoint3d> dc(kScClipMax + 1, VxPoint3d{-1, -1, -1});
  int n = kScClipMax;
  EXPECT_EQ(ScClipFlat(npc_dc, npc.data(), &n, dc.data()), 0);
  EXPECT_EQ(n, 0);
  for (int i = 0; i <= kScClipMax; i++) EXPECT_TRUE(Same(npc[i], given[i])) << i;
  EXPECT_EQ(dc[0].x, -1);
}

TEST_F(ScClipTest, APointWithoutImageIsClippedAwayWithoutStopping) {
  // w = 0: the viewer's plane of a perspective view.
  const VxHomogen eye_plane = H(0.5, 0.5, 0.5, 0.0), inside = H(0.5, 0.5, 0.5);
  const ScColor color = {0, 0, 0};
  ScClipLine3d(npc_dc, &eye_plane, &inside, &color);
  ScClipLine3d(npc_dc, &eye_plane, &eye_plane, &color);
  // Whether the first line survives is left open; the test asks only that nothing stops and that
  // the second, with both ends at w = 0, adds no line.
  EXPECT_LE(_buf3dLine.count, 1);
  VxHomogen npc[16] = {H(0.5, 0.5, 0.5, 0.0), H(0.2, 0.2, 0.5), H(0.8, 0.2, 0.5)};
  VxPoint3d dc[16];
  int n = 3;
  // Either answer is accepted here, but vertices that do come back must lie on the device.
  if (ScClipFlat(npc_dc, npc, &n, dc)) {
    for (int i = 0; i < n; i++) EXPECT_TRUE(dc[i].x >= 0 && dc[i].x <= 100) << i;
  }
}

TEST_F(ScClipTest, FullLineBuffersAreHandedOverAtTheirCapacity) {
  // No device is needed to test the point: the flush asserts an active
  // device, so the counts stop one short of it.
  const VxHomogen a = H(0.2, 0.2, 0.2), b = H(0.8, 0.8, 0.8);
  const ScColor color = {0, 0, 0};
  // Setting the count directly replaces 998 calls. One more line gives 999, the highest count that
  // does not yet flush a buffer of 1000.
  _buf3dLine.count = 998;
  ScClipLine3d(npc_dc, &a, &b, &color);
  EXPECT_EQ(_buf3dLine.count, 999);
  _buf2dLine.count = 2498;
  ScClipLine2d(npc_dc, &a, &b);
  EXPECT_EQ(_buf2dLine.count, 2499);
  // The forged counts stand for records that nobody wrote, so they are withdrawn before anything
  // could draw them.
  _buf3dLine.count = 0;
  _buf2dLine.count = 0;
}

using ScClipDeathTest = ScClipTest;

TEST_F(ScClipDeathTest, MissingArraysAreProgrammingErrors) {
  VxHomogen npc[4] = {};
  VxPoint3d dc[4];
  int n = 0;
  // The count of 0 is valid in itself. The missing array alone triggers the assertion, even though
  // there is nothing to clip.
  EXPECT_DEATH(ScClipFlat(npc_dc, nullptr, &n, dc),
               scenetest::AssertionText("ScClipFlat", "npc_dc && npc && dc"));
  EXPECT_DEATH(ScClipPoly(npc_dc, npc, nullptr, &n, dc),
               scenetest::AssertionText("ScClipPoly", "npc_dc && npc && colors && dc"));
  EXPECT_DEATH(ScClipLine2d(npc_dc, nullptr, npc),
               scenetest::AssertionText("ScClipLine2d", "npc_dc && k1 && k2"));
  EXPECT_DEATH(ScClipLine3d(npc_dc, npc, npc, nullptr),
               scenetest::AssertionText("ScClipLine3d", "npc_dc && k1 && k2 && color"));
}

}  // namespace
