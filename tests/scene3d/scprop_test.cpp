// The view overlays: the legend's labels and power-of-ten text, its ticks
// and bar, the axis base, the fixed texts, and the EPS scaling.
#include "scene3d/ScProp.h"

#include <gtest/gtest.h>

#include "recdev.h"
#include "scene_test_util.h"

namespace {

using namespace zelv;
using namespace scenetest;

using Strings = std::vector<std::string>;

const ScFontSpec kFont = {2, 14, 0};
const ScColor kWhite = {0, 0, 65535};

// Only the hue part varies between the tests: its level count and its first and last fraction. The
// other figures stay fixed.
ScColorTable Table(int hue_levels, double first, double last) {
  return {16, {1, hue_levels, first, last}, {1, 2, 0.5, 1.0}, {1, 4, 0.25, 1.0}};
}

// Copies the recorded strings in drawing order, so comparing the result checks order and number as
// well as wording.
Strings Texts() {
  Strings out;
  for (int i = 0; i < _bufText.count; i++) out.push_back(_bufText.rec[i].text);
  return out;
}

TEST(ScPropLabels, FormatsAndPowerText) {
  // n intervals give n + 1 labels, running from max down to min. In the first case the step is
  // 1000 / 4 = 250, and the labels are divided by 1000, which the power text states. A range
  // reaching below zero puts a sign on every label, zero included. With a significance of 3 the
  // exponent moves into each label and the power text stays empty.
  struct Case {
    double min, max;
    int n, significance;
    Strings labels;
    std::string power;
  } cases[] = {
      {0, 1000, 4, 0, {"1.00", "0.75", "0.50", "0.25", "0.00"}, "* 10E3"},
      {-0.5, 0.5, 4, 0, {"+0.50", "+0.25", "+0.00", "-0.25", "-0.50"}, ""},
      {0, 1000, 2, 3, {"+1.000E+03", "+5.000E+02", "+0.000E+00"}, ""},
  };
  for (const Case &c : cases) {
    Strings labels;
    std::string power;
    ScPropLabels(c.min, c.max, c.n, c.significance, &labels, &power);
    EXPECT_EQ(labels, c.labels) << c.min << ".." << c.max;
    EXPECT_EQ(power, c.power) << c.min << ".." << c.max;
  }
}

TEST(ScPropHistory, TicksFollowTheLabelCountOrTheHueLevels) {
  RecordingPass pass({400, 400}, ScTARGET_PPM, 1);
  struct Case {
    // With no label count the 8 hue levels decide, giving 8 + 1 = 9 ticks. A count of 4 gives 5,
    // while 25 in this view gives 19 and not 26.
    int label_count, hue_levels, ticks;
  } cases[] = {{0, 8, 9}, {25, 8, 19}, {4, 8, 5}};
  for (const Case &c : cases) {
    // The buffers are shared by all cases, so without this the counts would add up from one case
    // to the next.
    RecordingPass::Empty();
    const ScColorTable table = Table(c.hue_levels, 0.0, 0.7);
    const ScSize size = {400, 400};
    ScPropHistory(ScTARGET_PPM, &size, &kFont, 1, &kWhite, 0, c.label_count, &table, 0.0, 1000.0);
    // Two frame edges, then the ticks; one label per tick and the power.
    EXPECT_EQ(_buf2dLine.count, 2 + c.ticks) << c.label_count;
    EXPECT_EQ(_bufText.count, c.ticks + 1) << c.label_count;
  }
}

TEST(ScPropHistory, LegendGeometryLabelsAndBar) {
  RecordingPass pass;
  const ScColorTable table = Table(8, 0.0, 0.7);
  const ScSize size = {400, 300};
  ScPropHistory(ScTARGET_PPM, &size, &kFont, 3, &kWhite, 0, 4, &table, 0.0, 1000.0);
  // c = 300: bar 120 high and 7 wide (6.6 rounded) from (10, 30).
  ASSERT_EQ(_buf3dLine.count, 2 + 5);
  // The right edge of the bar: x is 10 + 7 = 17, and y runs from 30 to 30 + 120 = 150.
  const DevLine &right = _buf3dLine.rec[0];
  EXPECT_EQ(right.start.x, 17);
  EXPECT_EQ(right.start.y, 30);
  EXPECT_EQ(right.end.y, 150);
  EXPECT_EQ(right.start.z, 65534);
  // Records 0 and 1 are the frame edges, so the five ticks fill 2 to 6. The last one sits at the
  // bottom of the bar and runs 5 to the right of its edge.
  const DevLine &last_tick = _buf3dLine.rec[6];
  EXPECT_EQ(last_tick.start.y, 150);
  EXPECT_EQ(last_tick.end.x, 17 + 5);
  EXPECT_EQ(Texts(), (Strings{"1.00", "0.75", "0.50", "0.25", "0.00", "* 10E3"}));
  EXPECT_EQ(_bufText.rec[0].x, 17 + 10 + 2);
  EXPECT_EQ(_bufText.rec[0].y, 30);
  // The power text follows the five labels, hence index 5, and stands below the bar at y = 170.
  EXPECT_EQ(_bufText.rec[5].x, 12);
  EXPECT_EQ(_bufText.rec[5].y, 150 + 21 - 1);
  // A hue sweep: two shaded triangles, top in the last hue.
  ASSERT_EQ(_bufTria.count, 2);
  // A hue fraction is scaled to 65535 and rounded by adding a half before the cut to int.
  EXPECT_EQ(_bufTria.rec[0].vertex[0].color.hue, static_cast<int>(0.7 * 65535 + 0.5));
  EXPECT_EQ(_bufTria.rec[0].vertex[2].color.hue, 0);
  EXPECT_EQ(_bufTria.rec[0].vertex[0].point.z, 65525);
  EXPECT_EQ(_bufTria.rec[0].edges, 0u);

  // Equal hue fractions: two flat triangles.
  RecordingPass::Empty();
  const ScColorTable flat = Table(8, 0.3, 0.3);
  ScPropHistory(ScTARGET_PPM, &size, &kFont, 3, &kWhite, 0, 4, &flat, 0.0, 1000.0);
  EXPECT_EQ(_bufFlat.count, 2);
  EXPECT_EQ(_bufTria.count, 0);
  // Too small a view for the bar: nothing.
  RecordingPass::Empty();
  const ScSize tiny = {20, 20};
  ScPropHistory(ScTARGET_PPM, &tiny, &kFont, 3, &kWhite, 0, 4, &table, 0.0, 1000.0);
  EXPECT_EQ(_buf3dLine.count + _bufTria.count + _bufText.count, 0);
}

TEST(ScPropBase, DrawnFromAWidthAndHeightOf91) {
  RecordingPass pass({400, 400}, ScTARGET_PPM, 1);
  VxMatrix view;
  VxMatrixInit(view);
  // The first width is one short of the limit, and a height of 400 does not make up for it. The
  // second size is the smallest that draws.
  const ScSize narrow = {90, 400}, square = {91, 91};
  ScPropBase(ScTARGET_PPM, &narrow, &kFont, 1, &kWhite, view);
  EXPECT_EQ(_buf2dLine.count, 0);
  EXPECT_TRUE(Texts().empty());
  ScPropBase(ScTARGET_PPM, &square, &kFont, 1, &kWhite, view);
  ASSERT_EQ(_buf2dLine.count, 3);
  EXPECT_EQ(Texts(), (Strings{"x", "y", "z"}));
  // With the identity view: x to the right, y up, from (45, 91 - 45).
  const DevSegment2d &x = _buf2dLine.rec[0], &y = _buf2dLine.rec[1];
  EXPECT_EQ(x.x1, 45);
  EXPECT_EQ(x.y1, 46);
  EXPECT_EQ(x.x2, 68);  // 22.5 rounded
  EXPECT_EQ(x.y2, 46);
  EXPECT_EQ(y.x2, 45);
  // Device y grows downwards, so the axis going up subtracts: 46 - 22.5 = 23.5 rounds to 24, which
  // is 46 - 22.
  EXPECT_EQ(y.y2, 46 - 22);
}

TEST(ScPropText, PlacesAndEpsScaling) {
  RecordingPass pass;
  const ScSize size = {100, 200};
  ScPropText(ScTARGET_PPM, &size, &kFont, 0, "T");
  ScPropText(ScTARGET_PPM, &size, &kFont, 2, "label 1");
  ASSERT_EQ(_bufText.count, 2);
  EXPECT_EQ(_bufText.rec[0].x, 50);
  EXPECT_EQ(_bufText.rec[0].y, 196);
  // Place 2 lies two lines above place 0, at 1.2 times the font size each: 196 - 33.6 + 0.5 =
  // 162.9, cut to 162.
  EXPECT_EQ(_bufText.rec[1].y, static_cast<int>(196 - 2 * 1.2 * 14 + 0.5));
  // On the EPS raster everything scales to 65535 units.
  RecordingPass::Empty();
  ScPropText(2, &size, &kFont, 0, "T");
  EXPECT_EQ(_bufText.rec[0].x, static_cast<int>(100 * 0.5 * 655.35 + 0.5));
  EXPECT_EQ(_bufText.rec[0].y, static_cast<int>(196 * 327.675 + 0.5));
  const ScPropScaling s = ScPropScale(2, &size);
  // Each direction has its own factor: 65535 / 100 across and 65535 / 200 down.
  EXPECT_DOUBLE_EQ(s.sx, 655.35);
  EXPECT_DOUBLE_EQ(s.sy, 327.675);
  EXPECT_DOUBLE_EQ(ScPropScale(3, &size).sx, 1.0);
}

}  // namespace
