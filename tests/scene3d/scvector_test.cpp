// The arrows of knot vectors: which knots get one, how long and where it
// points, the three styles in 2-D and 3-D drawing, and the solid arrow's
// culling and clipping.
#include "scene3d/ScPrVector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "recdev.h"
#include "scene3d/ScDraw.h"
#include "scene3d/ScGeo.h"
#include "scene3d/ScKnot.h"
#include "scene3d/ScLight.h"
#include "scene3d/ScPrUpdate.h"
#include "scene_test_util.h"

namespace {

using namespace zelv;
using namespace scenetest;

class ScVectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Model cube -1..1 onto the unit cube, 400 x 400 pixels, depth 65535;
    // parallel projection, the viewer far out along +z.
    ScGeoDrawContextInit(&ctx_);
    const VxVector half = {0.5, 0.5, 0.5};
    VxScale(0.5, 0.5, 0.5, ctx_.mc_npc);
    VxTranslate(&half, ctx_.mc_npc);
    ctx_.npc_dc[1][1] = 400, ctx_.npc_dc[2][2] = 400, ctx_.npc_dc[3][3] = 65535;
    ctx_.viewer = {0, 0, 0, 1};
    ctx_.hue = 1000, ctx_.saturation = 65535, ctx_.brightness = 65535;
    ctx_.min_arrow = 0.1, ctx_.max_arrow = 0.5;
    ctx_.value_min = 0, ctx_.value_max = 2;
    ctx_.hue_offset = 0, ctx_.hue_scale = 10000;
    ctx_.value_mode = ScKNOT_VECTOR;
  }
  static void Empty() { RecordingPass::Empty(); }
  // A knot numbered 1 at `at` with the vector (x, y, z).
  ScKnot *Knot(VxVector at, double x, double y, double z) {
    ScKnotInit(&knot_, 1, &at);
    vector_[0] = x, vector_[1] = y, vector_[2] = z;
    knot_.value = vector_;
    return &knot_;
  }
  // The tip of the knot's arrow in model coordinates; false without one.
  bool Tip(ScKnot *k, VxVector *tip) {
    VxMatrix m;
    if (!_VectorMatrix(&ctx_, k, m)) return false;
    const VxVector one = {1, 0, 0};
    return VxTransform(m, &one, tip);
  }
  RecordingPass pass_;
  ScGeoDrawContext ctx_;
  ScKnot knot_;
  double vector_[3] = {0, 0, 0};
};

void ExpectNear(const VxVector &a, const VxVector &b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
  EXPECT_NEAR(a.z, b.z, 1e-9);
}

TEST_F(ScVectorTest, WhichKnotsGetAnArrowAndHowLong) {
  VxVector tip;
  // Numbered 0, no value, a zero vector: none.
  ScKnot *k = Knot({0, 0, 0}, 1, 0, 0);
  k->number = 0;
  EXPECT_FALSE(Tip(k, &tip));
  k = Knot({0, 0, 0}, 1, 0, 0);
  k->value = nullptr;
  EXPECT_FALSE(Tip(k, &tip));
  EXPECT_FALSE(Tip(Knot({0, 0, 0}, 0, 0, 0), &tip));
  // Magnitude 1 of 0..2: halfway between 0.1 and 0.5, from the knot.
  ASSERT_TRUE(Tip(Knot({0.2, 0.1, 0}, 1, 0, 0), &tip));
  ExpectNear(tip, {0.2 + 0.3, 0.1, 0});
  // Equal value bounds: Lmin + m (Lmax - Lmin).
  ctx_.value_min = ctx_.value_max = 5;
  ASSERT_TRUE(Tip(Knot({0, 0, 0}, 0, 0, 2), &tip));
  ExpectNear(tip, {0, 0, 0.1 + 2 * 0.4});
  // Both lengths 0: never an arrow.
  ctx_.min_arrow = ctx_.max_arrow = 0;
  EXPECT_FALSE(Tip(Knot({0, 0, 0}, 1, 1, 1), &tip));
}

TEST_F(ScVectorTest, ArrowsPointAlongTheirVectorAlsoStraightUpOrDown) {
  ctx_.value_min = ctx_.value_max = 0;
  ctx_.min_arrow = 0, ctx_.max_arrow = 1;  // the length is the magnitude
  struct Case {
    double x, y, z;
  } cases[] = {{0, 1, 0}, {0, -2, 0}, {3, 0, 0}, {-1, 2, 2}, {0, 0.5, -0.5}};
  for (const Case &c : cases) {
    VxVector tip;
    ASSERT_TRUE(Tip(Knot({0.1, 0.2, 0.3}, c.x, c.y, c.z), &tip)) << c.x << c.y << c.z;
    ExpectNear(tip, {0.1 + c.x, 0.2 + c.y, 0.3 + c.z});
  }
}

TEST_F(ScVectorTest, LineStylesIn2dAnd3d) {
  struct Case {
    int type, three_d, lines2d, lines3d;
  } cases[] = {{1, 0, 1, 0}, {2, 0, 14, 0}, {3, 0, 14, 0}, {1, 1, 0, 1}, {2, 1, 0, 14}};
  for (const Case &c : cases) {
    Empty();
    ctx_.arrow_type = c.type;
    ScKnot *k = Knot({0, 0, 0}, 0.5, 0.5, 0);
    k->front.hue = k->back_shade.hue = 42;
    c.three_d ? ScPrVector3d(&ctx_, k) : ScPrVector2d(&ctx_, k);
    EXPECT_EQ(_buf2dLine.count, c.lines2d) << c.type << " " << c.three_d;
    EXPECT_EQ(_buf3dLine.count, c.lines3d) << c.type << " " << c.three_d;
    if (!c.three_d) continue;
    // The knot takes the geometry's hue, the arrow its magnitude's.
    EXPECT_EQ(k->front.hue, 1000);
    EXPECT_EQ(k->back_shade.hue, 1000);
    const int hue = ScPrValueHue(&ctx_, std::sqrt(0.5));
    for (int i = 0; i < _buf3dLine.count; i++) {
      EXPECT_EQ(_buf3dLine.rec[i].color.hue, hue);
      EXPECT_EQ(_buf3dLine.rec[i].color.saturation, 65535);
    }
  }
  EXPECT_EQ(ctx_.hue, 1000) << "the context keeps its colour";
}

TEST_F(ScVectorTest, AKnotWithoutArrowStillTakesTheGeometrysHue) {
  ScKnot *k = Knot({0, 0, 0}, 0, 0, 0);
  k->front.hue = k->back_shade.hue = 42;
  ScPrVector3d(&ctx_, k);
  EXPECT_EQ(k->front.hue, 1000);
  EXPECT_EQ(k->back_shade.hue, 1000);
  EXPECT_EQ(_buf3dLine.count, 0);
}

// The triangles of the solid arrow whose three corners lie on one depth.
int TrianglesAtDepth(int z) {
  int n = 0;
  for (auto *buf : {&_bufFlat, &_bufTria})
    for (int i = 0; i < buf->count; i++) {
      const DevTriangle &t = buf->rec[i];
      if (t.vertex[0].point.z == z && t.vertex[1].point.z == z && t.vertex[2].point.z == z) n++;
    }
  return n;
}

TEST_F(ScVectorTest, TheSolidArrowShowsTheFacesTurnedToTheViewer) {
  ctx_.arrow_type = 3;
  // Towards the viewer: the tail cap faces away and is culled; away from
  // the viewer it shows as a 12-corner fan of 10 triangles.
  const int tail_z = static_cast<int>(0.5 * 65535 + 0.5);
  ScPrVector3d(&ctx_, Knot({0, 0, 0}, 0, 0, 1));
  EXPECT_GT(_bufFlat.count + _bufTria.count, 0);
  EXPECT_EQ(TrianglesAtDepth(tail_z), 0);
  Empty();
  ScPrVector3d(&ctx_, Knot({0, 0, 0}, 0, 0, -1));
  EXPECT_EQ(TrianglesAtDepth(tail_z), 10);
  for (auto *buf : {&_bufFlat, &_bufTria})
    for (int i = 0; i < buf->count; i++) {
      EXPECT_EQ(buf->rec[i].edges, 0u);
      EXPECT_EQ(buf->rec[i].vertex[0].color.hue, ScPrValueHue(&ctx_, 1.0));
    }
}

TEST_F(ScVectorTest, TheSolidArrowBeyondOnePlaneDrawsNothingAndAcrossOneIsClipped) {
  ctx_.arrow_type = 3;
  ScPrVector3d(&ctx_, Knot({3, 0, 0}, 1, 0, 0));  // wholly right of the volume
  EXPECT_EQ(_bufFlat.count + _bufTria.count, 0);
  // From just inside the right face outwards: drawn, every corner inside.
  ScPrVector3d(&ctx_, Knot({0.9, 0, 0}, 1, 0, 0));
  EXPECT_GT(_bufFlat.count + _bufTria.count, 0);
  for (auto *buf : {&_bufFlat, &_bufTria})
    for (int i = 0; i < buf->count; i++)
      for (const DevVertex &v : buf->rec[i].vertex) {
        EXPECT_GE(v.point.x, 0);
        EXPECT_LE(v.point.x, 400);
      }
}

TEST_F(ScVectorTest, MissingContextOrKnotStopsTheProgram) {
  ScKnot *k = Knot({0, 0, 0}, 1, 0, 0);
  EXPECT_DEATH(ScPrVector2d(nullptr, k), AssertionText("ScPrVector2d", "ctx && knot"));
  EXPECT_DEATH(ScPrVector3d(&ctx_, nullptr), AssertionText("ScPrVector3d", "ctx && knot"));
  VxMatrix m;
  VxMatrixInit(m);
  EXPECT_DEATH(_DrawVector3d(&ctx_, nullptr, m, m, 0),
               AssertionText("_DrawVector3d", "ctx && knot"));
}

}  // namespace
