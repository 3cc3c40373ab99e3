// The Phong rasteriser: the fan, the rows and spans it emits, the values it
// carries to each pixel, and the point buffer's flush.
#include "scene3d/ScPhong.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "recdev.h"
#include "scene3d/ScDraw.h"
#include "scene3d/ScLight.h"
#include "scene_test_util.h"

namespace {

using namespace zelv;
using namespace scenetest;

struct Corner {
  int x, y, z, hue;
  VxVector normal;
};

struct Pixel {
  int x, y, z, hue;
  bool operator==(const Pixel &o) const {
    return std::tie(x, y, z, hue) == std::tie(o.x, o.y, o.z, o.hue);
  }
};

std::ostream &operator<<(std::ostream &os, const Pixel &p) {
  return os << "(" << p.x << "," << p.y << " z" << p.z << " h" << p.hue << ")";
}

class ScPhongTest : public ::testing::Test {
 protected:
  // Draws the polygon; the points it left in the buffer.
  std::vector<Pixel> Draw(const std::vector<Corner> &corners, int flip = 0) {
    std::vector<VxVector> mc, normals;
    std::vector<VxPoint3d> dc;
    std::vector<ScColor> colors;
    for (const Corner &c : corners) {
      mc.push_back({static_cast<double>(c.x), static_cast<double>(c.y), 0.0});
      normals.push_back(c.normal);
      dc.push_back({c.x, c.y, c.z});
      colors.push_back({c.hue, 65535, 65535});
    }
    _bufPoint.count = 0;
    ScDrawPhong(mc.data(), normals.data(), dc.data(), colors.data(),
                static_cast<int>(corners.size()), flip);
    std::vector<Pixel> out;
    for (int i = 0; i < _bufPoint.count; i++) {
      const DevDot &d = _bufPoint.rec[i];
      EXPECT_EQ(d.point.flags, DevVALID);
      EXPECT_EQ(d.color.flags, DevVALID);
      out.push_back({d.point.x, d.point.y, d.point.z, d.color.hue});
    }
    return out;
  }
  RecordingPass pass_;
};

const VxVector kUp = {0, 0, 1};

TEST_F(ScPhongTest, FanOfCornersOnOnePixelEmitsTheNearestCornerOfEachTriangle) {
  // Corners told apart by their hue; z 1, 3, 3, 2, 2.
  std::vector<Corner> corners;
  const int z[] = {1, 3, 3, 2, 2};
  for (int i = 0; i < 5; i++) corners.push_back({5, 5, z[i], 1000 * i, kUp});
  auto hues = [](const std::vector<Pixel> &px) {
    std::vector<int> h;
    for (const Pixel &p : px) h.push_back(p.hue);
    return h;
  };
  // (0,1,2) (0,2,3) (0,3,4); flipped (0,2,1) (0,3,2) (0,4,3).
  EXPECT_EQ(hues(Draw(corners)), (std::vector<int>{1000, 2000, 3000}));
  EXPECT_EQ(hues(Draw(corners, 1)), (std::vector<int>{2000, 2000, 4000}));
  EXPECT_TRUE(Draw({corners[0], corners[1]}).empty()) << "fewer than three corners";
}

TEST_F(ScPhongTest, ATriangleFlatOnOneRowEmitsItsThreeEdges) {
  std::vector<Pixel> px = Draw({{0, 3, 0, 0, kUp}, {4, 3, 0, 400, kUp}, {2, 3, 0, 200, kUp}});
  std::vector<int> xs;
  for (const Pixel &p : px) {
    xs.push_back(p.x);
    EXPECT_EQ(p.y, 3);
    EXPECT_EQ(p.hue, p.x * 100) << p;  // interpolated along each span
  }
  EXPECT_EQ(xs, (std::vector<int>{0, 1, 2, 3, 4, 2, 3, 4, 0, 1, 2}));
}

TEST_F(ScPhongTest, CoincidingEndsEmitTheNearerAndAdjacentOnesRightFirst) {
  // Row 0: left and right are the top corner itself; row 1 runs from the
  // left list's (1,1) to the right list's (0,1): right first.
  EXPECT_EQ(Draw({{0, 0, 5, 0, kUp}, {1, 1, 5, 100, kUp}, {0, 1, 5, 200, kUp}}),
            (std::vector<Pixel>{{0, 0, 5, 0}, {0, 1, 5, 200}, {1, 1, 5, 100}}));
  // A one-column triangle: each row's ends coincide; the nearer is taken.
  std::vector<Pixel> px = Draw({{3, 0, 10, 0, kUp}, {3, 4, 50, 0, kUp}, {3, 2, 90, 0, kUp}});
  for (const Pixel &p : px) EXPECT_EQ(p.x, 3);
  std::set<int> rows;
  for (const Pixel &p : px) rows.insert(p.y);
  EXPECT_EQ(rows, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(ScPhongTest, EveryRowOfATallTriangleIsFilledFromLeftToRight) {
  // Height 98 uses the lists on the stack, 99 and 150 an allocated block;
  // each covers every row once, each row a run of consecutive x from the
  // vertical edge to the slanted one (x rounded as the edge walk does).
  for (int height : {98, 99, 150}) {
    std::vector<Pixel> px =
        Draw({{10, 0, 0, 0, kUp}, {14, height, 0, 0, kUp}, {10, height, 0, 0, kUp}});
    std::vector<std::set<int>> rows(height + 1);
    for (const Pixel &p : px) {
      ASSERT_GE(p.y, 0);
      ASSERT_LE(p.y, height);
      rows[p.y].insert(p.x);
    }
    for (int y = 0; y <= height; y++) {
      double x = 10;
      for (int i = 0; i < y; i++) x += 4.0 / height;
      const int right = y == height ? 14 : static_cast<int>(x + 0.5);
      ASSERT_FALSE(rows[y].empty()) << height << " row " << y;
      EXPECT_EQ(*rows[y].begin(), 10) << height << " row " << y;
      EXPECT_EQ(*rows[y].rbegin(), right) << height << " row " << y;
      EXPECT_EQ(static_cast<int>(rows[y].size()), right - 9) << height << " row " << y;
    }
  }
}

TEST_F(ScPhongTest, EachPixelIsLitWithItsOwnInterpolatedNormal) {
  // Normals leaning left and right: the pixels between are lit with
  // normals of their own, which vertex lighting would never give.
  const double s = std::sqrt(0.5);
  std::vector<Pixel> px =
      Draw({{0, 0, 0, 0, {-s, 0, s}}, {10, 0, 0, 0, {s, 0, s}}, {0, 0, 0, 0, {-s, 0, s}}});
  int middle = -1;
  for (int i = 0; i < _bufPoint.count; i++)
    if (_bufPoint.rec[i].point.x == 5) middle = i;
  ASSERT_GE(middle, 0);
  // The running normal is scaled to unit length after every step, and the
  // next step is added to the scaled one.
  VxVector normal = {-s, 0, s};
  for (int i = 0; i < 5; i++) {
    normal.x += 2 * s / 10;
    VxNormalize(&normal);
  }
  ScColor expect = {0, 65535, 65535};
  const VxVector mc = {5, 0, 0};
  ScLightCalc1(&mc, &normal, &expect);
  EXPECT_EQ(_bufPoint.rec[middle].color.value, expect.value);
  EXPECT_EQ(_bufPoint.rec[middle].color.saturation, expect.saturation);
  ScColor edge = {0, 65535, 65535};
  const VxVector left_normal = {-s, 0, s}, origin = {0, 0, 0};
  ScLightCalc1(&origin, &left_normal, &edge);
  EXPECT_NE(edge.value, expect.value) << "the fixture's light must tell the normals apart";
}

TEST_F(ScPhongTest, TheTwoThousandthPointFlushesTheBuffer) {
  // A 60 x 60 right triangle: 1830 pixels, then a second one.
  Draw({{0, 0, 0, 0, kUp}, {59, 59, 0, 0, kUp}, {0, 59, 0, 0, kUp}});
  const int first = _bufPoint.count;
  EXPECT_EQ(first, 1830);
  EXPECT_TRUE(RecLog().empty());
  std::vector<VxVector> mc = {{0, 0, 0}, {59, 59, 0}, {0, 59, 0}};
  std::vector<VxVector> n = {kUp, kUp, kUp};
  std::vector<VxPoint3d> dc = {{100, 0, 0}, {159, 59, 0}, {100, 59, 0}};
  std::vector<ScColor> c(3, ScColor{0, 65535, 65535});
  ScDrawPhong(mc.data(), n.data(), dc.data(), c.data(), 3, 0);
  ASSERT_EQ(RecLog().size(), 1u);
  EXPECT_EQ(RecLog()[0].kind, DevPOINTS);
  EXPECT_EQ(RecLog()[0].count, 2000);
  EXPECT_EQ(_bufPoint.count, 2 * first - 2000);
}

TEST_F(ScPhongTest, NullArraysStopTheProgram) {
  VxVector v = {0, 0, 0};
  VxPoint3d p = {0, 0, 0};
  ScColor c = {0, 0, 0};
  EXPECT_DEATH(ScDrawPhong(nullptr, &v, &p, &c, 3, 0),
               AssertionText("ScDrawPhong", "mc && normals && dc && colors"));
}

}  // namespace
