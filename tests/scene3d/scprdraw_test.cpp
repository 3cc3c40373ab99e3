// Element drawing: the primitive update of knots, the line and polygon
// primitives and the element and knot routines, against the front end's
// buffers on a recording device.
#include "scene3d/ScPrDraw.h"

#include <cstring>
#include <string>
#include <vector>

#include "scene3d/ScEleDraw.h"
#include "scene3d/ScLight.h"
#include "scene3d/ScPipe.h"
#include "scene3d/ScPrUpdate.h"
#include "scenefix.h"
#include "scene_test_util.h"

namespace {

using namespace zelv;
using scenetest::RecLog;

const ScColorTable kTable = {16, {1, 8, 0.0, 0.75}, {1, 2, 0.5, 1.0}, {1, 4, 0.25, 1.0}};

// Shared stage for the drawing tests. A test places knots with Knot or Square, wraps them with
// Element where it needs one, calls a routine and then reads the front end's global buffers.
// Records stay there until a buffer is full; from then on they show up in RecLog.
class ScPrTest : public testing::Test {
 protected:
  void SetUp() override {
    ScDrawInfo info{};
    info.target = ScTARGET_X;
    int foreground = 0;
    const ScSize size = {101, 101};
    dev_ = ScDrawCreate(&info, &foreground, &size, &kTable);
    ASSERT_NE(dev_, nullptr);
    ScDrawReset(dev_, ScTARGET_X, 3, 65535, 1, &size);
    // Clears what creating and resetting the device may have logged, so that Handed counts the
    // test's own draws.
    RecLog().clear();
    // Must come before the assignments below, which replace some of the defaults it sets.
    ScGeoDrawContextInit(&ctx);
    // Model = normalised projection; device 101 x 101 with x = 100 x,
    // y = 100 - 100 y, z = 65535 z; a parallel view from +z.
    ScPipeNpcToDc(ScTARGET_PPM, &size, ctx.npc_dc);
    VxMatrixCpy(ctx.npc_dc, ctx.mc_dc);
    // The homogeneous coordinate comes first. With 0 there the viewer is a direction, here +z;
    // with 1 it would be the eye's position.
    ctx.viewer = {0.0, 0.0, 0.0, 1.0};
    // Knots remember the pass of their last update. Starting at 1 makes a new knot, whose stamp is
    // 0, count as not yet updated.
    ctx.pass = 1;
    // Distinctive colour values, which the tests look for again in the emitted records.
    ctx.hue = 1000;
    ctx.saturation = 65535;
    ctx.brightness = 30000;
    ctx.allow_flip = 0;
    const VxVector vp = {0.0, 0.0, 10.0}, vrp = {0.0, 0.0, 0.0};
    VxMatrix identity;
    VxMatrixInit(identity);
    ScLightReset(ScTARGET_X, 0.0, 1.0, &vp, &vrp, identity, identity);
  }
  void TearDown() override { ScDrawDestroy(dev_); }

  // Fills slot i and points ptr[i] at it. Device and homogeneous coordinates are worked out here
  // as well, so the line and polygon primitives can be called without an update before them. The
  // returned knot lets a test add a value or a colour.
  ScKnot *Knot(int i, int number, double x, double y, double z) {
    const VxVector p = {x, y, z};
    ScKnotInit(&knots[i], number, &p);
    // Placed as the update would place it.
    VxTransformTo3d(ctx.mc_dc, &p, &knots[i].device);
    VxTransformToHom(ctx.mc_npc, &p, &knots[i].homogeneous);
    ptr[i] = &knots[i];
    return &knots[i];
  }
  // An element of the type row over knots[first ...], its masks full and
  // the normals of its faces 0 and 1 computed.
  ScElement Element(int row, int first, int number = 0) {
    const ScEleType &t = ScEleTypes[row];
    ScElement e;
    memset(&e, 0, sizeof e);
    e.row = row;
    e.number = number;
    e.knots = &ptr[first];
    e.seg_mask = e.border_mask = t.seg_mask;
    e.plane_mask = t.plane_mask;
    // Elements whose first knots are equal modulo 8 share a slot of normals, so two such elements
    // must not be in use at once. Knots 0 and 4 go together; 0 and 8 would not.
    e.normals = normals_[first % 8];
    // A slot holds two normals, so the loop stops after face 1 even if the type has more faces.
    for (int i = 0; i < t.n_plane && i < 2; i++) ScPrNormalGet(t.planes[i], e.knots, &e.normals[i]);
    return e;
  }
  // A unit square in the plane z, corner order counter-clockwise from +z
  // (or clockwise, `reversed`), in knots[first ...].
  void Square(int first, double z, bool reversed = false, double size = 0.5) {
    // With the default size the corners fall on device coordinates 25 and 75. Reversed, the same
    // four places are filled from the last to the first, which turns the face normal towards -z.
    const double xs[4] = {0.25, 0.25 + size, 0.25 + size, 0.25};
    const double ys[4] = {0.25, 0.25, 0.25 + size, 0.25 + size};
    for (int i = 0; i < 4; i++) {
      const int j = reversed ? 3 - i : i;
      Knot(first + i, first + i + 1, xs[j], ys[j], z);
    }
  }
  // The records that reached the device in draws of a kind.
  int Handed(int kind) {
    int n = 0;
    for (const auto &e : RecLog())
      if (e.op == "draw" && e.kind == kind) n += e.count;
    return n;
  }

  Dev dev_ = nullptr;
  ScGeoDrawContext ctx;
  ScKnot knots[32];
  // The primitives take knots through pointers, and an element's knot list points into this table.
  // It must therefore live as long as any element made from it.
  ScKnot *ptr[32] = {};
  VxVector normals_[8][2];
  scenetest::RecClasses classes_;
};

// ---- primitive update

TEST_F(ScPrTest, AKnotSharedByFourElementsIsUpdatedOncePerPass) {
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++) Knot(3 * j + i, 3 * j + i + 1, 0.2 + 0.3 * i, 0.2 + 0.3 * j, 0.5);
  ScKnot *quads[4][4];
  for (int q = 0; q < 4; q++) {
    // k is the lower left knot of each quad in the 3 by 3 grid: 0, 1, 3 and 4. Knot 4, the centre,
    // is a corner of all four.
    const int k = (q / 2) * 3 + q % 2;
    const int corners[4] = {k, k + 1, k + 4, k + 3};
    for (int c = 0; c < 4; c++) quads[q][c] = &knots[corners[c]];
  }
  ctx.knot_markers = 1;
  ctx.show_knot_label = 1;
  ScPrUpdate3d(&ctx, 1, quads[0], 4, 0, nullptr, 1, 1);
  ScKnot &centre = knots[4];
  EXPECT_EQ(centre.device.x, 50);
  EXPECT_EQ(centre.device.y, 50);
  // What the first update set stays for the rest of the pass.
  centre.device = {-5, -5, -5};
  centre.front.value = 123;
  for (int q = 1; q < 4; q++) ScPrUpdate3d(&ctx, q + 1, quads[q], 4, 0, nullptr, 1, 1);
  EXPECT_EQ(centre.device.x, -5);
  EXPECT_EQ(centre.front.value, 123);
  // Nine markers and nine labels for nine knots; an update per corner would have given sixteen.
  EXPECT_EQ(_buf3dMarkerG.count, 9);
  EXPECT_EQ(_bufText.count, 9);
  // A new pass makes the old stamps stale, so the false position and brightness are replaced.
  ctx.pass = 2;
  ScPrUpdate3d(&ctx, 2, quads[1], 4, 0, nullptr, 1, 1);
  EXPECT_EQ(centre.device.x, 50);
  EXPECT_NE(centre.front.value, 123);
}

TEST_F(ScPrTest, ElementHuesAreAppliedAgainForEveryElement) {
  // Two triangles share the edge of knots 1 and 2.
  Knot(0, 1, 0.2, 0.2, 0.5);
  Knot(1, 2, 0.8, 0.2, 0.5);
  Knot(2, 3, 0.5, 0.8, 0.5);
  Knot(3, 4, 0.5, 0.1, 0.5);
  ScKnot *a[3] = {ptr[0], ptr[1], ptr[2]}, *b[3] = {ptr[1], ptr[0], ptr[3]};
  // The hue is the offset plus the scale times the distance from the minimum: 500 + 1000 * 1 =
  // 1500 for the first triangle and 3500 for the second.
  ctx.value_min = 0.0;
  ctx.hue_scale = 1000.0;
  ctx.hue_offset = 500.0;
  ctx.value_mode = ScELEMENT_CENTRAL;
  double va = 1.0, vb = 3.0;
  ScPrUpdate3d(&ctx, 1, a, 3, 0, &va, 0, 1);
  EXPECT_EQ(knots[0].front.hue, 1500);
  // Still the same pass. The hue belongs to the element and not to the knot, so it must be set
  // again on shared knots although their positions are already up to date.
  ScPrUpdate3d(&ctx, 2, b, 3, 0, &vb, 0, 1);
  EXPECT_EQ(knots[0].front.hue, 3500);
  EXPECT_EQ(knots[0].back_shade.hue, 3500);
  ScPrUpdate3d(&ctx, 1, a, 3, 0, &va, 0, 1);
  EXPECT_EQ(knots[0].front.hue, 1500);
  // Element scalars: one value per corner.
  ctx.value_mode = ScELEMENT_SCALAR;
  // One value inside the range and one beyond each end. 70 would give 70500 and is held at 65535;
  // -1 would give -500 and is held at 0.
  double corners[3] = {0.0, 70.0, -1.0};
  ScPrUpdate3d(&ctx, 1, a, 3, 0, corners, 0, 1);
  EXPECT_EQ(knots[0].front.hue, 500);
  EXPECT_EQ(knots[1].front.hue, 65535);
  EXPECT_EQ(knots[2].front.hue, 0);
}

TEST_F(ScPrTest, KnotAndElementLabels) {
  double value = 2.5;
  Knot(0, 7, 0.5, 0.5, 0.5)->value = &value;
  ctx.value_mode = ScKNOT_SCALAR;
  ctx.show_knot_label = 1;
  ctx.show_element_label = 1;
  // Element 0 has no label.
  ScPrUpdate3d(&ctx, 0, ptr, 1, 0, nullptr, 0, 0);
  ASSERT_EQ(_bufText.count, 1);
  EXPECT_STREQ(_bufText.rec[0].text, "7: 2.5");
  // The label stands 4 pixels to the right of the knot's (50, 50) and 4 above it.
  EXPECT_EQ(_bufText.rec[0].x, 54);
  EXPECT_EQ(_bufText.rec[0].y, 46);
  EXPECT_EQ(_bufText.rec[0].alignment, 0x12);  // gravity 4
  Knot(1, 8, 0.7, 0.3, 0.5);
  double element_value = 0.25;
  ctx.value_mode = ScELEMENT_CENTRAL;
  // Knot 7 already got its label in this pass, so just two texts are new. Knot 8 shows no value
  // because values now belong to elements. The element's label sits at the mean of the knots,
  // (0.6, 0.4), which is device (60, 60).
  ScPrUpdate3d(&ctx, 12, ptr, 2, 0, &element_value, 0, 0);
  ASSERT_EQ(_bufText.count, 3);
  EXPECT_STREQ(_bufText.rec[1].text, "8");
  EXPECT_STREQ(_bufText.rec[2].text, "12: 0.25");
  EXPECT_EQ(_bufText.rec[2].x, 60);
  EXPECT_EQ(_bufText.rec[2].y, 60);
  EXPECT_EQ(_bufText.rec[2].alignment, 0x22);  // centred
}

TEST_F(ScPrTest, UnderAVectorValueAKnotIsLabelledWithItsLengthInTheGeometrysHue) {
  double vector[3] = {3.0, 4.0, 0.0};
  ScKnot *k = Knot(0, 7, 0.5, 0.5, 0.5);
  k->value = vector;
  // A hue the update has to replace: a vector value sets no hue, so the knot falls back to the
  // context's 1000.
  k->front.hue = k->back_shade.hue = 50000;
  ctx.value_mode = ScKNOT_VECTOR;
  ctx.show_knot_label = 1;
  ScPrUpdate3d(&ctx, 0, ptr, 1, 0, nullptr, 0, 1);
  ASSERT_EQ(_bufText.count, 1);
  EXPECT_STREQ(_bufText.rec[0].text, "7: 5");
  EXPECT_EQ(k->front.hue, 1000);
  EXPECT_EQ(k->back_shade.hue, 1000);
}

TEST_F(ScPrTest, ShrinkingPullsCopiesTowardsTheCentroid) {
  Knot(0, 1, 0.2, 0.2, 0.5);
  Knot(1, 2, 0.8, 0.2, 0.5);
  Knot(2, 3, 0.5, 0.8, 0.5);
  ctx.shrinking = 1;
  // A factor of 1 pulls each copy right onto the centroid, (0.5, 0.4), which makes the target easy
  // to check.
  ctx.shrink = 1.0;
  // While shrinking, the update answers with moved copies, and drawing has to go on with those.
  // The knots themselves must stay put because other elements may use them.
  ScKnot **copies = ScPrUpdate3d(&ctx, 1, ptr, 3, 0, nullptr, 0, 0);
  ASSERT_NE(copies, ptr);
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(copies[i]->position.x, 0.5, 1e-12);
    EXPECT_NEAR(copies[i]->position.y, 0.4, 1e-12);
    EXPECT_EQ(copies[i]->device.x, 50);
    EXPECT_EQ(copies[i]->device.y, 60);
  }
  ctx.shrink = 0.1;
  ctx.pass = 2;
  copies = ScPrUpdate3d(&ctx, 1, ptr, 3, 0, nullptr, 0, 0);
  // Each copy goes a tenth of the way: 0.2 + 0.1 * (0.5 - 0.2) = 0.23, and 0.8 + 0.1 * (0.4 - 0.8)
  // = 0.76.
  EXPECT_NEAR(copies[0]->position.x, 0.23, 1e-12);
  EXPECT_NEAR(copies[2]->position.y, 0.76, 1e-12);
  EXPECT_EQ(copies[2]->number, 3);
  EXPECT_DOUBLE_EQ(knots[0].position.x, 0.2);
}

TEST_F(ScPrTest, TheClipTestOfAnElement) {
  struct Case {
    double x1, x2;
    // The volume runs from 0 to 1 in x. 0 means that the element lies wholly beyond one face, 1
    // that it is wholly inside, and 2 that it crosses a face and needs cutting.
    int clip;
  } cases[] = {{1.2, 1.5, 0}, {0.5, 1.5, 2}, {0.2, 0.7, 1}};
  ctx.knot_markers = 1;
  for (const Case &c : cases) {
    // The same two knots are placed anew for each case, and a new pass makes sure that they are
    // updated.
    ctx.pass++;
    Knot(0, 1, c.x1, 0.5, 0.5);
    Knot(1, 2, c.x2, 0.5, 0.5);
    _buf3dMarkerG.count = 0;
    int clip = -1;
    ScKnot **result = ScPrUpdate3dClip(&ctx, 1, ptr, 2, 0, nullptr, 0, 0, &clip);
    EXPECT_EQ(clip, c.clip) << c.x1;
    EXPECT_EQ(result, ptr);
    // Markers only for the knots inside.
    EXPECT_EQ(_buf3dMarkerG.count, c.clip == 0 ? 0 : c.clip == 2 ? 1 : 2) << c.x1;
  }
}

TEST_F(ScPrTest, AKnotInTheViewersPlaneDoesNotStopTheDrawing) {
  // w = 1 - z: the knot at z = 1 has no image.
  ctx.mc_npc[3][0] = -1.0;
  Knot(0, 1, 0.3, 0.4, 0.25);
  Knot(1, 2, 0.3, 0.4, 1.0);
  ScElement e = Element(2, 0, 1);
  ctx.element_markers = 1;
  ctx.show_element_label = 1;
  for (int mode : {ScLINE, ScSHADE}) {
    ctx.pass++;
    EXPECT_EQ(ScEleGetDrawFunc(mode, 0, 1, 1)(&ctx, &e), 1);
  }
  EXPECT_EQ(knots[0].clip_code, 0);
  EXPECT_NE(knots[1].clip_code, 0);
}

// ---- line primitives

TEST_F(ScPrTest, TheMaskChoosesTheSegmentsUnlessShrinking) {
  Square(0, 0.5);
  const ScEleType &quad = ScEleTypes[34];
  ScPrLine3d(&ctx, ptr, quad.segments, quad.n_seg, 0);
  EXPECT_EQ(_buf3dLine.count, 0);
  // Bits 0 and 2 choose the first and third segments. The third starts at corner 2, whose x of
  // 0.75 is device 75.
  ScPrLine3d(&ctx, ptr, quad.segments, quad.n_seg, 0x5);
  ASSERT_EQ(_buf3dLine.count, 2);
  EXPECT_EQ(_buf3dLine.rec[1].start.x, 75);  // segment 2 from corner 2
  EXPECT_EQ(_buf3dLine.rec[1].start.flags, DevVALID);
  EXPECT_EQ(_buf3dLine.rec[1].color.hue, 1000);
  EXPECT_EQ(_buf3dLine.rec[1].color.value, 30000);
  // Shrunk elements stand apart and have no edge in common, so the mask is ignored and all four
  // sides come out even with 0.
  ctx.shrinking = 1;
  ScPrLine2d(&ctx, ptr, quad.segments, quad.n_seg, 0);
  EXPECT_EQ(_buf2dLine.count, 4);
  // A polyline of five segments: bits above them are never looked at.
  for (int i = 0; i < 6; i++) Knot(i, i + 1, 0.1 * (i + 1), 0.5, 0.5);
  ctx.shrinking = 0;
  _buf3dLine.count = 0;
  // Every bit is set but the type has five segments, and the segment count is what ends the loop.
  ScPrLine3d(&ctx, ptr, ScEleTypes[6].segments, 5, ~0u);
  EXPECT_EQ(_buf3dLine.count, 5);
}

TEST_F(ScPrTest, The2500thSegmentAndThe1000thLineAreHandedOver) {
  Square(0, 0.5);
  const ScEleType &quad = ScEleTypes[34];
  // Two below the limit of 2500. The second of the three segments fills the buffer and sends it
  // off at once, and the third starts the next one. The 3-D lines behave alike at 1000, where two
  // lines fill the buffer exactly and leave it empty.
  _buf2dLine.count = 2498;
  ScPrLine2d(&ctx, ptr, quad.segments, quad.n_seg, 0x7);
  EXPECT_EQ(Handed(DevSEGMENTS_2D), 2500);
  EXPECT_EQ(_buf2dLine.count, 1);
  _buf3dLine.count = 998;
  ScPrLine3d(&ctx, ptr, quad.segments, quad.n_seg, 0x3);
  EXPECT_EQ(Handed(DevLINES_3D), 1000);
  EXPECT_EQ(_buf3dLine.count, 0);
}

// ---- polygon primitives

TEST_F(ScPrTest, FacesAreFannedWithTheirOutlineMarked) {
  Square(0, 0.5);
  const ScEleType &quad = ScEleTypes[34];
  ScElement e = Element(34, 0);
  ScPrHidden(&ctx, ptr, e.normals, quad.planes, 1, 1, 1);
  ASSERT_EQ(_bufFlat.count, 2);
  const DevTriangle &t0 = _bufFlat.rec[0], &t1 = _bufFlat.rec[1];
  // Bit 0 stands for the side between vertices 0 and 1, bit 1 for 2 to 0 and bit 2 for 1 to 2. The
  // quad's diagonal is side 2 to 0 of the first triangle, leaving 5, and side 0 to 1 of the
  // second, leaving 6.
  EXPECT_EQ(t0.edges, 5u);
  EXPECT_EQ(t1.edges, 6u);
  const int expected[2][3] = {{0, 1, 2}, {0, 2, 3}};
  for (int t = 0; t < 2; t++)
    for (int v = 0; v < 3; v++) {
      EXPECT_EQ(_bufFlat.rec[t].vertex[v].point.x, knots[expected[t][v]].device.x);
      EXPECT_EQ(_bufFlat.rec[t].vertex[v].point.y, knots[expected[t][v]].device.y);
    }
  EXPECT_EQ(t0.vertex[0].color.hue, 1000);
  EXPECT_EQ(t0.vertex[0].color.value, 30000);
  Knot(4, 9, 0.1, 0.1, 0.5);
  Knot(5, 10, 0.9, 0.1, 0.5);
  Knot(6, 11, 0.5, 0.9, 0.5);
  ScElement tri = Element(33, 4);
  ScPrHidden(&ctx, &ptr[4], tri.normals, ScEleTypes[33].planes, 1, 1, 1);
  ASSERT_EQ(_bufFlat.count, 3);
  // A triangle has no inner diagonal, so all three sides are outline.
  EXPECT_EQ(_bufFlat.rec[2].edges, 7u);
}

TEST_F(ScPrTest, BordersAreMarkedInHiddenAlwaysAndElsewhereOnlyWhenShown) {
  Square(0, 0.5);
  ScElement e = Element(34, 0);
  const int *const *planes = ScEleTypes[34].planes;
  ctx.show_border = 0;
  ScPrFilled(&ctx, ptr, e.normals, planes, 1, 1, 1);
  ScPrHidden(&ctx, ptr, e.normals, planes, 1, 1, 1);
  ctx.show_border = 1;
  ScPrFlat(&ctx, ptr, e.normals, planes, 1, 1, 1);
  ASSERT_EQ(_bufFlat.count, 6);
  // Two triangles per call, in the order filled, hidden, flat. Hidden marks its outline although
  // borders are off, since that mode shows the element by its outline; filled leaves it unmarked
  // there.
  const unsigned expected[6] = {0, 0, 5, 6, 5, 6};
  for (int i = 0; i < 6; i++) EXPECT_EQ(_bufFlat.rec[i].edges, expected[i]) << i;
}

TEST_F(ScPrTest, EqualCornerColoursGiveFlatTrianglesAndOthersShadedOnes) {
  Square(0, 0.5);
  ScElement e = Element(34, 0);
  for (int i = 0; i < 4; i++) knots[i].front.hue = 2000;
  ScPrFilled(&ctx, ptr, e.normals, ScEleTypes[34].planes, 1, 1, 1);
  EXPECT_EQ(_bufFlat.count, 2);
  EXPECT_EQ(_bufTria.count, 0);
  EXPECT_EQ(_bufFlat.rec[0].vertex[0].color.hue, 2000);
  EXPECT_EQ(_bufFlat.rec[0].vertex[0].color.saturation, 65535);
  EXPECT_EQ(_bufFlat.rec[0].vertex[0].color.value, 65535);
  // Knot 3 belongs just to the second triangle of the fan. The first keeps equal corners and stays
  // flat, while the second moves to the shaded buffer with the odd hue on its last vertex.
  knots[3].front.hue = 4000;
  ScPrFilled(&ctx, ptr, e.normals, ScEleTypes[34].planes, 1, 1, 1);
  EXPECT_EQ(_bufFlat.count, 3);
  ASSERT_EQ(_bufTria.count, 1);
  EXPECT_EQ(_bufTria.rec[0].vertex[2].color.hue, 4000);
  EXPECT_EQ(_bufTria.rec[0].vertex[0].color.flags, DevVALID);
}

TEST_F(ScPrTest, TurnedAwayFacesOfAHexahedronAreCulled) {
  for (int i = 0; i < 8; i++) {
    const double x = (i == 1 || i == 2 || i == 5 || i == 6) ? 0.7 : 0.3;
    const double y = (i % 4 >= 2) ? 0.7 : 0.3;
    Knot(i, i + 1, x, y, i < 4 ? 0.3 : 0.7);
  }
  ScElement e = Element(36, 0);
  // A direction with positive parts along x, y and z, so that exactly three faces of the box turn
  // towards the viewer, with two triangles each.
  ctx.viewer = {0.0, 0.1, 0.2, 0.3};
  const ScEleType &hex = ScEleTypes[36];
  ScPrFilled(&ctx, ptr, e.normals, hex.planes, hex.n_plane, hex.plane_mask, 0);
  EXPECT_EQ(_bufFlat.count, 6);  // the three faces towards +x, +y, +z
  // Clearing bit 1 takes the top face out. The two faces left add four triangles to the six.
  ScPrFilled(&ctx, ptr, e.normals, hex.planes, hex.n_plane, hex.plane_mask & ~2u, 0);
  EXPECT_EQ(_bufFlat.count, 10);  // the top face cleared by a neighbour
  // Shrinking ignores the mask, even an empty one, but faces turned away are still culled: three
  // faces, six triangles.
  ctx.shrinking = 1;
  ScPrFilled(&ctx, ptr, e.normals, hex.planes, hex.n_plane, 0, 0);
  EXPECT_EQ(_bufFlat.count, 16);
}

TEST_F(ScPrTest, TheVisibilityOfFaces) {
  struct Case {
    int flip, allow, two_sided;
    double nz;  // the face normal's z: +1 towards the viewer
    int visible, side;
  } cases[] = {
      {0, 0, 1, 1.0, 1, 0},  {0, 0, 1, -1.0, 0, 0}, {0, 1, 1, -1.0, 1, 1},
      {0, 1, 0, -1.0, 0, 0}, {1, 0, 1, -1.0, 1, 1}, {1, 0, 1, 1.0, 0, 1},
      {1, 1, 1, 1.0, 1, 0},  {1, 1, 0, 1.0, 1, 0},  {0, 0, 1, 0.0, 1, 0},
  };
  const VxVector corner = {0.5, 0.5, 0.5};
  for (const Case &c : cases) {
    ctx.flip_normals = c.flip;
    ctx.allow_flip = c.allow;
    const VxVector normal = {0.0, 0.0, c.nz};
    int side = -1;
    EXPECT_EQ(ScPrFaceVisible(&ctx, &corner, &normal, c.two_sided, &side), c.visible)
        << c.flip << c.allow << c.two_sided << c.nz;
    // The side, 0 for front and 1 for back, is compared just for visible faces; for a culled face
    // the table's entry has no meaning. A face seen exactly edge-on, with normal z 0, counts as
    // visible from the front.
    if (c.visible) {
      EXPECT_EQ(side, c.side) << c.flip << c.allow << c.two_sided << c.nz;
    }
  }
  // A perspective viewer: the eye at z = 2 sees the face at z = 0.5 from
  // the front, one at z = 3 from behind.
  ctx.flip_normals = 0;
  ctx.allow_flip = 0;
  // The leading 1 makes the viewer a point. Seen from the face at z = 0.5, the eye at z = 2 lies
  // along the normal; seen from z = 3 it lies against it.
  ctx.viewer = {1.0, 0.5, 0.5, 2.0};
  const VxVector up = {0.0, 0.0, 1.0}, far = {0.5, 0.5, 3.0};
  int side = 0;
  EXPECT_EQ(ScPrFaceVisible(&ctx, &corner, &up, 1, &side), 1);
  EXPECT_EQ(ScPrFaceVisible(&ctx, &far, &up, 1, &side), 0);
}

TEST_F(ScPrTest, ASurfaceSeenFromBehindShowsItsBackColour) {
  Square(0, 0.5, true);
  ScElement e = Element(34, 0);
  const int *const *planes = ScEleTypes[34].planes;
  // The normal points away from the viewer and flipping is off, so nothing may be emitted.
  ScPrFlat(&ctx, ptr, e.normals, planes, 1, 1, 1);
  EXPECT_EQ(_bufFlat.count + _bufTria.count, 0);
  ctx.allow_flip = 1;
  ScColor front = {0, 0, 0}, back = front;
  ScLightCalc2(&knots[0].position, &e.normals[0], &front, &back);
  // If the light gave both sides the same brightness, the comparisons below could not tell which
  // side was taken.
  ASSERT_NE(front.value, back.value);
  ScPrFlat(&ctx, ptr, e.normals, planes, 1, 1, 1);
  ASSERT_EQ(_bufFlat.count, 2);
  EXPECT_EQ(_bufFlat.rec[0].vertex[0].color.value, back.value);
  EXPECT_EQ(_bufFlat.rec[0].vertex[0].color.saturation, back.saturation);
  // SHADE takes the knots' back colours as the update lit them.
  for (int i = 0; i < 4; i++) knots[i].normal = e.normals[0];
  ScPrUpdate3d(&ctx, 1, ptr, 4, 0, nullptr, 1, 1);
  _bufFlat.count = 0;
  ScPrShade(&ctx, ptr, e.normals, planes, 1, 1, 1);
  ASSERT_EQ(_bufFlat.count + _bufTria.count, 2);
  // The triangles go to the flat or the shaded buffer depending on whether their corner colours
  // are equal, so the test accepts either.
  const DevTriangle &t = _bufFlat.count ? _bufFlat.rec[0] : _bufTria.rec[0];
  EXPECT_EQ(t.vertex[0].color.value, knots[0].back_shade.value);
  EXPECT_NE(knots[0].back_shade.value, knots[0].front.value);
}

TEST_F(ScPrTest, AFaceOutsideTheVolumeEmitsNothingAndOneAcrossItIsCut) {
  Square(0, 0.5, false, 0.5);
  for (int i = 0; i < 4; i++) {
    // The clipping variants go by the homogeneous coordinates. Shifted by 1, x runs from 1.25 to
    // 1.75 and the whole face lies beyond the limit of 1.
    knots[i].homogeneous = {1.0, knots[i].position.x + 1.0, knots[i].position.y, 0.5};
  }
  ScElement e = Element(34, 0);
  ScPrFilledClip(&ctx, ptr, e.normals, ScEleTypes[34].planes, 1, 1, 1);
  EXPECT_EQ(_bufFlat.count + _bufTria.count, 0);
  // Now x runs from 0.65 to 1.15. Cutting at 1 leaves four corners, hence two triangles again, and
  // no vertex passes device x 100.
  for (int i = 0; i < 4; i++) knots[i].homogeneous.x -= 0.6;
  ScPrHiddenClip(&ctx, ptr, e.normals, ScEleTypes[34].planes, 1, 1, 1);
  ASSERT_EQ(_bufFlat.count, 2);
  for (int v = 0; v < 3; v++) EXPECT_LE(_bufFlat.rec[0].vertex[v].point.x, 100);
}

TEST_F(ScPrTest, The1000thTriangleHandsOverOnlyItsOwnBuffer) {
  Square(0, 0.5);
  ScElement e = Element(34, 0);
  _bufFlat.count = 998;
  _bufTria.count = 5;
  ScPrHidden(&ctx, ptr, e.normals, ScEleTypes[34].planes, 1, 1, 1);
  EXPECT_EQ(Handed(DevFLAT_TRIANGLES), 1000);
  EXPECT_EQ(Handed(DevSHADED_TRIANGLES), 0);
  EXPECT_EQ(_bufFlat.count, 0);
  EXPECT_EQ(_bufTria.count, 5);
  // The five records were only counted and never filled in. The buffers are global, so the count
  // has to go back to 0 before anything else uses them.
  _bufTria.count = 0;
}

// ---- element and knot routines

TEST_F(ScPrTest, TheChoiceOfTheElementRoutine) {
  auto f = ScEleGetDrawFunc;
  for (int clipped = 0; clipped < 2; clipped++) {
    // In monochrome, line_2d serves each mode but the outline, even ScOFF, which has no routine at
    // all in colour. Without per-pixel lighting, Phong falls back to the routine for shading.
    const ScEleDrawProc line_2d = f(ScLINE, 1, clipped, 1);
    for (int mode : {ScOFF, ScFILLED, ScHIDDEN, ScFLAT, ScSHADE, ScPHONG})
      EXPECT_EQ(f(mode, 1, clipped, 1), line_2d) << mode;
    EXPECT_NE(f(ScOUTLINE, 1, clipped, 1), line_2d);
    EXPECT_NE(f(ScLINE, 0, clipped, 1), line_2d);
    EXPECT_EQ(f(ScPHONG, 0, clipped, 0), f(ScSHADE, 0, clipped, 1));
    EXPECT_NE(f(ScPHONG, 0, clipped, 1), f(ScSHADE, 0, clipped, 1));
    EXPECT_EQ(f(ScOFF, 0, clipped, 1), nullptr);
    EXPECT_EQ(f(0, 0, clipped, 1), nullptr);
    EXPECT_EQ(f(9, 0, clipped, 1), nullptr);
  }
  EXPECT_NE(f(ScFILLED, 0, 0, 1), f(ScFILLED, 0, 1, 1));
  EXPECT_NE(ScKnotGetDrawFunc(0, 0), ScKnotGetDrawFunc(1, 0));
  EXPECT_NE(ScKnotGetDrawFunc(0, 0), ScKnotGetDrawFunc(0, 1));
}

TEST_F(ScPrTest, EachModeHandsTheElementToItsPrimitive) {
  Square(0, 0.5);
  ScElement e = Element(34, 0, 4);
  struct Case {
    int mode, monochrome, per_pixel;
    // Expected records for one quad: four sides or two triangles. Phong with per-pixel lighting
    // emits neither, as its result is points.
    int lines_2d, lines_3d, triangles;
  } cases[] = {
      {ScOUTLINE, 0, 1, 0, 4, 0}, {ScLINE, 0, 1, 0, 4, 0},   {ScFILLED, 1, 1, 4, 0, 0},
      {ScFILLED, 0, 1, 0, 0, 2},  {ScHIDDEN, 0, 1, 0, 0, 2}, {ScSHADE, 0, 1, 0, 0, 2},
      {ScPHONG, 0, 0, 0, 0, 2},   {ScPHONG, 0, 1, 0, 0, 0},
  };
  for (const Case &c : cases)
    for (int clipped = 0; clipped < 2; clipped++) {
      // The quad's knots are stamped by each draw, so a new pass gives every case a full update.
      ctx.pass++;
      _buf2dLine.count = _buf3dLine.count = _bufFlat.count = _bufTria.count = 0;
      EXPECT_EQ(ScEleGetDrawFunc(c.mode, c.monochrome, clipped, c.per_pixel)(&ctx, &e), 1);
      EXPECT_EQ(_buf2dLine.count, c.lines_2d) << c.mode << " " << clipped;
      EXPECT_EQ(_buf3dLine.count, c.lines_3d) << c.mode << " " << clipped;
      EXPECT_EQ(_bufFlat.count + _bufTria.count, c.triangles) << c.mode << " " << clipped;
    }
  _buf2dLine.count = _buf3dLine.count = _bufFlat.count = _bufTria.count = 0;
}

TEST_F(ScPrTest, APolylineInShadeModeIsDrawnAsLines) {
  for (int i = 0; i < 3; i++) Knot(i, i + 1, 0.2 + 0.3 * i, 0.5, 0.5);
  ScElement e = Element(3, 0, 1);
  for (int clipped = 0; clipped < 2; clipped++) {
    ctx.pass++;
    EXPECT_EQ(ScEleGetDrawFunc(ScSHADE, 0, clipped, 1)(&ctx, &e), 1);
  }
  // Three knots make two segments, drawn once without and once with clipping.
  EXPECT_EQ(_buf3dLine.count, 4);
  EXPECT_EQ(_bufFlat.count + _bufTria.count, 0);
}

TEST_F(ScPrTest, AnOutlineWithoutBorderDrawsNothingAtAll) {
  Square(0, 0.5);
  ScElement e = Element(34, 0, 4);
  // An empty border mask must make the routine answer 0 before the update. Markers and labels are
  // switched on to show that none slip out, and the stamp of 0 proves that no knot was touched.
  e.border_mask = 0;
  ctx.element_markers = ctx.knot_markers = 1;
  ctx.show_element_label = ctx.show_knot_label = 1;
  for (int monochrome = 0; monochrome < 2; monochrome++)
    for (int clipped = 0; clipped < 2; clipped++)
      EXPECT_EQ(ScEleGetDrawFunc(ScOUTLINE, monochrome, clipped, 1)(&ctx, &e), 0);
  EXPECT_EQ(_buf3dMarkerG.count + _buf2dMarkerG.count + _bufText.count, 0);
  EXPECT_EQ(knots[0].dev_stamp, 0);
}

TEST_F(ScPrTest, AClippedElementBeyondOneFaceAnswers0) {
  // Depth 1.5 puts all four corners beyond the same face of the volume, so the clip test alone
  // settles the answer and no buffer is filled.
  Square(0, 1.5);
  ScElement e = Element(34, 0, 4);
  for (int mode : {ScLINE, ScOUTLINE, ScFILLED, ScHIDDEN, ScFLAT, ScSHADE, ScPHONG})
    for (int monochrome = 0; monochrome < 2; monochrome++)
      EXPECT_EQ(ScEleGetDrawFunc(mode, monochrome, 1, 1)(&ctx, &e), 0) << mode;
  EXPECT_EQ(_buf3dLine.count + _buf2dLine.count + _bufFlat.count + _bufTria.count, 0);
}

TEST_F(ScPrTest, AFreeKnotIsALineOfLength0) {
  Knot(0, 1, 0.3, 0.6, 0.5);
  Knot(1, 2, 1.3, 0.6, 0.5);
  ctx.knot_markers = 1;
  EXPECT_EQ(ScKnotGetDrawFunc(0, 0)(&ctx, &knots[0]), 1);
  ASSERT_EQ(_buf3dLine.count, 1);
  // Start and end are the same device point: x = 30 and, counted from the top, y = 100 - 60 = 40.
  EXPECT_EQ(_buf3dLine.rec[0].start.x, 30);
  EXPECT_EQ(_buf3dLine.rec[0].end.x, 30);
  EXPECT_EQ(_buf3dLine.rec[0].end.y, 40);
  EXPECT_EQ(_buf3dMarkerG.count, 1);
  // Knot 1, at x = 1.3, is outside and adds no record, so the single 2-D line counted below comes
  // from knot 0.
  EXPECT_EQ(ScKnotGetDrawFunc(1, 1)(&ctx, &knots[1]), 0);
  EXPECT_EQ(ScKnotGetDrawFunc(1, 1)(&ctx, &knots[0]), 1);
  EXPECT_EQ(_buf2dLine.count, 1);
}

using ScPrDeathTest = ScPrTest;

TEST_F(ScPrDeathTest, MissingArgumentsAreProgrammingErrors) {
  Square(0, 0.5);
  // A knot count of 0 is treated like a missing argument: the assertion covers both.
  EXPECT_DEATH(ScPrUpdate3d(&ctx, 0, ptr, 0, 0, nullptr, 0, 0),
               scenetest::AssertionText("ScPrUpdate3d", "ctx && knots && n_knot"));
  EXPECT_DEATH(ScPrUpdate2dClip(nullptr, 0, ptr, 1, 0, nullptr, nullptr),
               "ScPrUpdate2dClip");
  EXPECT_DEATH(ScPrLine3d(&ctx, ptr, nullptr, 4, 1),
               scenetest::AssertionText("ScPrLine3d", "ctx && knots && segments && n_segment"));
  EXPECT_DEATH(ScEleGetDrawFunc(ScLINE, 0, 0, 1)(&ctx, nullptr), "ctx && e");
  EXPECT_DEATH(ScKnotGetDrawFunc(0, 0)(nullptr, ptr[0]), "ctx && k");
}

}  // namespace
