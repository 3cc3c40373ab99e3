// Preparing a geometry for a view and drawing it in passes of interleaved
// elements, through recording element, knot and marker routines.
#include "scene3d/ScGeoDraw.h"

#include <vector>

#include "scene3d/ScEleDraw.h"
#include "scenefix.h"

namespace {

using namespace zelv;

// What the recording routines saw.
struct Seen {
  std::vector<ScElement *> elements;
  std::vector<ScGeoDrawContext> contexts;
  std::vector<ScKnot *> knots;
  std::vector<VxPoint3d> markers;
  std::vector<int> marker_selected;
  int answer = 1;
};
Seen seen;

// Stores a copy of the context, because the drawing hands over different settings for the box and
// for the elements; a kept pointer would show only the latest ones. The return value tells
// ScGeoDraw whether something was drawn.
int RecElement(ScGeoDrawContext *ctx, ScElement *e) {
  seen.elements.push_back(e);
  seen.contexts.push_back(*ctx);
  return seen.answer;
}

// Shares the list of contexts with RecElement, so an index into contexts matches one into knots
// only while no element was recorded before.
int RecKnot(ScGeoDrawContext *ctx, ScKnot *k) {
  seen.knots.push_back(k);
  seen.contexts.push_back(*ctx);
  return 1;
}

void RecMarker(const VxPoint3d *p, int selected) {
  seen.markers.push_back(*p);
  seen.marker_selected.push_back(selected);
}

class ScGeoDrawTest : public testing::Test {
 protected:
  // The recording is global and outlives a test, so it is emptied here. With wc_npc as the
  // identity, model coordinates from 0 to 1 lie inside the view volume.
  void SetUp() override {
    g = static_cast<ScGeo *>(ScGeoCreate("g"));
    seen = Seen();
    VxMatrixInit(identity);
    VxMatrixInit(wc_npc);
  }
  void TearDown() override { ScGeoDestroy(g); }

  // n line elements inside the unit cube.
  void Lines(int n) {
    // Places n + 1 knots numbered from 1: for n = 2 they stand at x = 0.1, 0.5 and 0.9. n must be
    // at least 1, as 0 would divide by zero.
    for (int i = 0; i <= n; i++) scenetest::AddKnot(g, i + 1, 0.1 + 0.8 * i / n, 0.5, 0.5);
    // Element i joins knots i and i + 1, so none of these knots is free.
    for (int i = 1; i <= n; i++) scenetest::AddElement(g, 1, {i, i + 1});
  }
  // Prepares the geometry and puts the recording routines in place.
  void Reset(int per_pass, int monochrome = 0, int foreground = 65535) {
    const ScFontSpec font = {3, 12, 2};
    ScGeoReset(g, &font, monochrome, foreground, identity, identity, wc_npc, identity, per_pass, 2,
               0.2, 0.4, -1.0, 3.0, 100.0, 50.0, nullptr, 1);
    // Assigned after ScGeoReset, so that nothing the call leaves in these fields survives. Tests
    // that call ScGeoReset directly keep its routines and therefore never draw.
    g->draw_element = RecElement;
    g->draw_knot = RecKnot;
    g->draw_marker = RecMarker;
  }
  ScElement *At(int position) {
    return static_cast<ScElement *>(ScArrGetElementN(g->elements, position));
  }

  ScGeo *g = nullptr;
  VxMatrix identity, wc_npc;
};

TEST_F(ScGeoDrawTest, PassesInterleaveTheElements) {
  Lines(100);
  Reset(10);
  EXPECT_EQ(g->n_pass, 10);
  EXPECT_EQ(g->clip_state, 1);
  EXPECT_EQ(ScGeoDraw(g), 0);
  std::vector<ScElement *> pass0;
  // The step is the number of passes, not the elements per pass; both are 10 here because 100 / 10
  // = 10.
  for (int i = 0; i < 100; i += 10) pass0.push_back(At(i));
  EXPECT_EQ(seen.elements, pass0);
  for (int call = 2; call <= 10; call++) EXPECT_EQ(ScGeoDraw(g), 0) << call;
  EXPECT_EQ(seen.elements.size(), 100u);
  EXPECT_EQ(seen.elements[10], At(1));
  // The call that draws the last pass still answers 0. Only the next one, finding nothing left,
  // answers 1, so a loop until 1 makes n_pass + 1 calls here.
  EXPECT_EQ(ScGeoDraw(g), 1);
  EXPECT_EQ(seen.elements.size(), 100u);
}

TEST_F(ScGeoDrawTest, PassCounts) {
  struct Case {
    // The quotient is rounded down but is at least 1: 5 / 10 gives 1 and 100 / 11 gives 9. Nine
    // passes over 100 elements put 12 into the first (positions 0, 9, ... 99), so per_pass is no
    // upper limit. A per_pass of 0 counts as 1.
    int elements, per_pass, passes;
  } cases[] = {{5, 10, 1}, {100, 11, 9}, {7, 0, 7}, {10, 1, 10}};
  for (const Case &c : cases) {
    // Each case needs an empty geometry, since Lines numbers its knots from 1 again. TearDown
    // destroys the last one.
    ScGeoDestroy(g);
    g = static_cast<ScGeo *>(ScGeoCreate("g"));
    Lines(c.elements);
    Reset(c.per_pass);
    EXPECT_EQ(g->n_pass, c.passes) << c.elements << " " << c.per_pass;
  }
}

TEST_F(ScGeoDrawTest, APassWhereNothingWasDrawnDoesNotEndTheCall) {
  Lines(6);
  Reset(2);
  ASSERT_EQ(g->n_pass, 3);
  // With 0 as the answer of every element, one call runs on through all three passes, hands over
  // the 6 elements and ends with 1.
  seen.answer = 0;
  EXPECT_EQ(ScGeoDraw(g), 1);
  EXPECT_EQ(seen.elements.size(), 6u);
}

TEST_F(ScGeoDrawTest, ModeOffGivesNoPasses) {
  Lines(10);
  ScGeoSet(g, ScGeoMODE, ScWord(ScOFF));
  // Read before Reset, which advances the counter by one even when it plans no passes.
  const int pass = g->ctx.pass;
  Reset(5);
  EXPECT_EQ(g->n_pass, 0);
  EXPECT_EQ(g->ctx.pass, pass + 1);
}

TEST_F(ScGeoDrawTest, AGeometryOutsideTheVolumeDrawsNothingNotEvenItsBox) {
  Lines(10);
  ScGeoSet(g, ScGeoSHOW_BOUNDING_BOX, ScWord(1));
  ScGeoSet(g, ScGeoGEOMETRY_MARKER, ScWord(1));
  // Moves the elements from z = 0.5 to z = -4.5, outside the range 0 to 1.
  VxVector behind = {0, 0, -5};
  VxTranslate(&behind, wc_npc);
  Reset(5);
  EXPECT_EQ(g->clip_state, 0);
  EXPECT_EQ(g->n_pass, 0);
  EXPECT_EQ(ScGeoDraw(g), 1);
  EXPECT_TRUE(seen.elements.empty());
  EXPECT_TRUE(seen.markers.empty());
}

TEST_F(ScGeoDrawTest, ClipStateOfTheBox) {
  Lines(2);  // x 0.1 .. 0.9, y = z = 0.5
  ScGeoReset(g, &g->ctx.font, 0, 65535, identity, identity, identity, identity, 1, 1, 0, 0, 0, 0, 0,
             0, nullptr, 1);
  // State 1 is inside, 2 crossing, 0 outside. A shift of 0.5 gives x 0.6 .. 1.4, which crosses 1;
  // 0.95 gives 1.05 .. 1.85, wholly outside. The box has no thickness in y and z, so shifts there
  // go straight from 1 to 0: y = 0.99 is inside, 1.1 outside.
  struct Case {
    VxVector shift;
    int state;
  } cases[] = {
      {{0, 0, 0}, 1},    {{0.5, 0, 0}, 2},  {{-0.5, 0, 0}, 2}, {{0, 0.6, 0}, 0},
      {{0, 0, -0.6}, 0}, {{0.95, 0, 0}, 0}, {{0, 0.49, 0}, 1},
  };
  for (const Case &c : cases) {
    VxMatrix m;
    VxMatrixInit(m);
    VxTranslate(&c.shift, m);
    EXPECT_EQ(_GeoClipState(g, m), c.state) << c.shift.x << " " << c.shift.y << " " << c.shift.z;
  }
}

TEST_F(ScGeoDrawTest, TheFirstPassDrawsTheBoxWithoutMarkersLabelsOrShrinking) {
  Lines(4);
  for (int id : {ScGeoSHOW_BOUNDING_BOX, ScGeoKNOT_MARKERS, ScGeoELEMENT_MARKERS,
                 ScGeoSHOW_ELEMENT_LABEL, ScGeoSHOW_KNOT_LABEL})
    ScGeoSet(g, id, ScWord(1));
  double shrink = 0.5;
  ScGeoSet(g, ScGeoSHRINK, &shrink);
  // One element per pass makes four passes, so the first call records just the box and one
  // element.
  Reset(1);
  EXPECT_EQ(ScGeoDraw(g), 0);
  ASSERT_EQ(seen.elements.size(), 2u);
  EXPECT_EQ(seen.elements[0], g->box);
  const ScGeoDrawContext &box = seen.contexts[0];
  EXPECT_EQ(box.shrinking + box.knot_markers + box.element_markers + box.show_element_label +
                box.show_knot_label,
            0);
  const ScGeoDrawContext &element = seen.contexts[1];
  EXPECT_EQ(element.shrinking, 1);
  EXPECT_EQ(element.shrink, 0.5);
  EXPECT_EQ(element.knot_markers, 1);
  EXPECT_EQ(element.element_markers, 1);
  // Later passes draw no box.
  EXPECT_EQ(ScGeoDraw(g), 0);
  ASSERT_EQ(seen.elements.size(), 3u);
  EXPECT_EQ(seen.elements[2], At(1));
}

TEST_F(ScGeoDrawTest, TheGeometryMarkerSitsOnTheAnchor) {
  Lines(2);
  ScGeoSet(g, ScGeoGEOMETRY_MARKER, ScWord(1));
  ScGeoSet(g, ScGeoSELECTED, ScWord(1));
  Reset(2);
  ScGeoDraw(g);
  ASSERT_EQ(seen.markers.size(), 1u);
  EXPECT_EQ(seen.markers[0].x, 1);  // the centre (0.5, 0.5, 0.5), rounded
  EXPECT_EQ(seen.markers[0].y, 1);
  EXPECT_EQ(seen.marker_selected[0], 1);
}

TEST_F(ScGeoDrawTest, FreeKnotsAreDrawnOnTheFirstCall) {
  for (int i = 1; i <= 3; i++) scenetest::AddKnot(g, i, 0.2 * i, 0.5, 0.5);
  ScGeoSet(g, ScGeoELEMENT_MARKERS, ScWord(1));
  Reset(10);
  // Without elements there are no passes, yet the first call still draws the knots before it
  // answers 1.
  EXPECT_EQ(g->n_pass, 0);
  EXPECT_EQ(ScGeoDraw(g), 1);
  EXPECT_EQ(seen.knots.size(), 3u);
  EXPECT_EQ(seen.contexts[0].element_markers, 0);
  // A flag, not a count: three free knots give 1.
  EXPECT_EQ(g->free_knots, 1);
}

TEST_F(ScGeoDrawTest, KnotsOfElementsAreNotFree) {
  Lines(3);
  scenetest::AddKnot(g, 99, 0.5, 0.2, 0.5);
  Reset(10);
  ScGeoDraw(g);
  ASSERT_EQ(seen.knots.size(), 1u);
  EXPECT_EQ(seen.knots[0]->number, 99);
  ScGeoSet(g, ScGeoDELETE_FREE_KNOTS, nullptr);
  // ScGeoDraw appends to the recording, so the knot drawn before the deletion has to be cleared
  // out first.
  seen = Seen();
  Reset(10);
  ScGeoDraw(g);
  EXPECT_TRUE(seen.knots.empty());
  EXPECT_EQ(g->free_knots, 0);
}

TEST_F(ScGeoDrawTest, TheContextTakesTheViewsSettings) {
  Lines(2);
  double hue = 0.5;
  ScGeoSet(g, ScGeoHUE, &hue);
  ScGeoSet(g, ScGeoFLIP_NORMALS, ScWord(1));
  VxMatrix norm;
  VxMatrixInit(norm);
  VxScale(0.5, 0.5, 0.5, norm);
  const ScFontSpec font = {3, 12, 2};
  ScGeoReset(g, &font, 0, 65535, norm, identity, identity, identity, 1, 2, 0.2, 0.4, -1.0, 3.0,
             100.0, 50.0, nullptr, 1);
  const ScGeoDrawContext &c = g->ctx;
  // 0.5 * 65535 = 32767.5 is cut off, not rounded.
  EXPECT_EQ(c.hue, 32767);
  EXPECT_EQ(c.font.name, 3);
  EXPECT_EQ(c.font.style, 2);
  EXPECT_EQ(c.flip_normals, 1);
  EXPECT_EQ(c.allow_flip, 1);
  EXPECT_DOUBLE_EQ(c.min_arrow, 0.04);
  EXPECT_DOUBLE_EQ(c.max_arrow, 0.08);
  EXPECT_EQ(c.arrow_type, 2);
  EXPECT_EQ(c.value_min, -1.0);
  EXPECT_EQ(c.value_max, 3.0);
  EXPECT_EQ(c.hue_offset, 100.0);
  EXPECT_EQ(c.hue_scale, 50.0);
  EXPECT_EQ(c.value_mode, ScNO_VALUE);
  // The scale of 0.5 goes into mc_npc and mc_dc, and its inverse 2 into npc_mc and wc_mc.
  EXPECT_EQ(c.mc_npc[1][1], 0.5);
  EXPECT_EQ(c.npc_mc[1][1], 2.0);
  EXPECT_EQ(c.wc_mc[1][1], 2.0);
  EXPECT_EQ(c.mc_dc[1][1], 0.5);
  // A parallel view (identity) sees along a direction: w = 0.
  EXPECT_EQ(c.viewer.w, 0.0);
  EXPECT_EQ(c.viewer.z, 2.0);
}

TEST_F(ScGeoDrawTest, TheValueNameChoosesTheValueMode) {
  Lines(2);
  const ScFontSpec font = {2, 14, 0};
  ScGeoReset(g, &font, 0, 65535, identity, identity, identity, identity, 1, 1, 0, 0, 0, 1, 0, 0,
             "X-Koordinate", 1);
  EXPECT_EQ(g->ctx.value_mode, ScKNOT_SCALAR);
}

TEST_F(ScGeoDrawTest, ColourOfMonochromeAndHiddenDrawing) {
  // Colour drawing has full saturation and brightness. Monochrome takes saturation 0 and the
  // foreground as brightness. Hidden drawing, monochrome or not, takes saturation 0 and the
  // opposite of the foreground: 0 becomes 65535 and 65535 becomes 0.
  struct Case {
    int mode, monochrome, foreground;
    int saturation, brightness;
  } cases[] = {
      {ScLINE, 0, 65535, 65535, 65535}, {ScLINE, 1, 0, 0, 0},       {ScLINE, 1, 65535, 0, 65535},
      {ScHIDDEN, 1, 0, 0, 65535},       {ScHIDDEN, 0, 65535, 0, 0}, {ScHIDDEN, 0, 0, 0, 65535},
  };
  Lines(2);
  for (const Case &c : cases) {
    ScGeoSet(g, ScGeoMODE, ScWord(c.mode));
    Reset(1, c.monochrome, c.foreground);
    EXPECT_EQ(g->ctx.saturation, c.saturation) << c.mode << " " << c.monochrome;
    EXPECT_EQ(g->ctx.brightness, c.brightness) << c.mode << " " << c.monochrome;
  }
}

TEST(ScEleDraw, ModeOffHasNoRoutineIn3d) {
  // Null is a regular answer here, so a caller has to test the pointer before calling through it.
  EXPECT_EQ(ScEleGetDrawFunc(ScOFF, 0, 0, 1), nullptr);
  EXPECT_NE(ScEleGetDrawFunc(ScLINE, 0, 1, 1), nullptr);
  EXPECT_NE(ScKnotGetDrawFunc(1, 0), nullptr);
}

}  // namespace
