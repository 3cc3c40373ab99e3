// The view object: defaults, resources with their clamping and marks, the
// fitted window, colour fitting per target, the device and the reset.
#include "scene3d/ScView.h"

#include <cmath>
#include <string>

#include "scene_test_util.h"
#include "scenefix.h"

namespace {

using namespace zelv;
using scenetest::CountOps;
using scenetest::OpenDevice;
using scenetest::RecLog;
using scenetest::Warnings;

// Drives one view through its id-based set and get calls and checks what it stores, what it writes
// back to the caller and what reaches the device. A fresh view is made before a test and destroyed
// after it, and tests that need a device open one on that view. The update mark is the shared
// state to watch: a test clears it with ScViewSetUpdate(v, 0), makes a set, and reads it back to
// see whether the set marked the view. Device calls are read from RecLog, which is cleared first
// so that earlier steps are not counted.
class ScViewTest : public testing::Test {
 protected:
  void SetUp() override { v = static_cast<ScView *>(ScViewCreate("v")); }
  void TearDown() override { ScViewDestroy(v); }

  // The start value -12345 is returned if the get writes nothing, so a rejected id shows up as a
  // mismatch and not as a plausible 0.
  int Int(int id) {
    int value = -12345;
    ScViewGet(v, id, &value);
    return value;
  }
  double Double(int id) {
    double value = -12345;
    ScViewGet(v, id, &value);
    return value;
  }
  // Doubles are handed over by address, while integers travel in the pointer argument itself
  // through ScWord.
  int SetDouble(int id, double value) { return ScViewSet(v, id, &value); }
  ScColorTable Colors() {
    ScColorTable t;
    ScViewGet(v, ScViewCOLOR_TABLE, &t);
    return t;
  }

  // As a fixture member this is built before SetUp and destroyed after TearDown, so it outlives
  // the view.
  scenetest::RecClasses classes;
  ScView *v = nullptr;
};

TEST_F(ScViewTest, Defaults) {
  EXPECT_STREQ(ScViewGetName(v), "v");
  EXPECT_EQ(ScViewGetType(v), ScTARGET_X);
  EXPECT_EQ(ScViewGetUpdate(v), 1);
  ScSize size;
  ScViewGet(v, ScViewSIZE, &size);
  EXPECT_EQ(size.width, 1);
  EXPECT_EQ(size.height, 1);
  VxVector p;
  ScViewGet(v, ScViewVIEW_POINT, &p);
  EXPECT_EQ(p.z, 10.0);
  ScViewGet(v, ScViewUP, &p);
  EXPECT_EQ(p.y, 1.0);
  EXPECT_EQ(Double(ScViewFRONT_PLANE), 0.5);
  EXPECT_EQ(Double(ScViewBACK_PLANE), -0.5);
  EXPECT_EQ(Int(ScViewDRAW_MODE), 1);
  EXPECT_EQ(Double(ScViewREACTION), 0.3);
  EXPECT_EQ(Double(ScViewMAX_ARROW), 0.3);
  EXPECT_EQ(Int(ScViewARROW_TYPE), 1);
  EXPECT_EQ(Int(ScViewSHOW_TEXT), 1);
  EXPECT_EQ(Int(ScViewSHOW_VALUE_NAME), 1);
  EXPECT_EQ(Int(ScViewSHOW_BASE), 0);
  EXPECT_EQ(Double(ScViewLIGHT_OFFSET), 0.0);
  EXPECT_EQ(Double(ScViewLIGHT_GAIN), 1.0);
  ScPrinterSettings printer;
  ScViewGet(v, ScViewPRINTER, &printer);
  EXPECT_EQ(printer.target, ScTARGET_EPS);
  EXPECT_EQ(printer.width, 598);
  EXPECT_EQ(printer.height, 842);
  EXPECT_EQ(printer.copies, 1);
  ScColorTable t = Colors();
  EXPECT_EQ(t.levels, 15);
  EXPECT_EQ(t.hue.max_levels, 12);
  EXPECT_EQ(t.hue.min_levels, 12);
  EXPECT_EQ(t.hue.first, 0.855);
  EXPECT_EQ(t.hue.last, 0.0);
  EXPECT_EQ(t.value.min_levels, 255);
  ScFontSpec font;
  ScViewGet(v, ScViewFONT, &font);
  EXPECT_EQ(font.name, 2);
  EXPECT_EQ(font.size, 14);
  EXPECT_EQ(font.style, 0);
  // A non-null start value proves that the get itself writes the null; the pointer is never
  // followed.
  char *text = reinterpret_cast<char *>(1);
  ScViewGet(v, ScViewVALUE_NAME, &text);
  EXPECT_EQ(text, nullptr);
}

TEST_F(ScViewTest, SizeIsClampedAndWrittenBack) {
  // Both ends are tried at once: 0 is raised to 2 and 0x70000 (458752) is lowered to 65535. The
  // caller's struct receives the corrected numbers. The default size of 1 by 1 lies below what a
  // set accepts.
  ScSize size = {0, 0x70000};
  EXPECT_EQ(ScViewSet(v, ScViewSIZE, &size), 1);
  EXPECT_EQ(size.width, 2);
  EXPECT_EQ(size.height, 65535);
  ScSize stored;
  ScViewGet(v, ScViewSIZE, &stored);
  EXPECT_EQ(stored.width, 2);
  EXPECT_EQ(stored.height, 65535);
}

TEST_F(ScViewTest, TheWindowIsReadFittedToTheSize) {
  struct Case {
    int width, height;
    ScWindow fitted;
  } cases[] = {
      {400, 200, {-1.0, -0.5, 1.0, 0.5}},
      {200, 400, {-0.5, -1.0, 0.5, 1.0}},
      {300, 300, {-0.5, -0.5, 0.5, 0.5}},
  };
  // The default window is one unit wide and high. The shorter side keeps that unit and the longer
  // one grows about the centre: at 400 by 200 the width becomes 2 units, so both directions have
  // 200 pixels per unit.
  for (const Case &c : cases) {
    ScSize size = {c.width, c.height};
    ScViewSet(v, ScViewSIZE, &size);
    ScWindow w;
    ScViewGet(v, ScViewWINDOW, &w);
    EXPECT_DOUBLE_EQ(w.xmin, c.fitted.xmin) << c.width;
    EXPECT_DOUBLE_EQ(w.ymin, c.fitted.ymin) << c.width;
    EXPECT_DOUBLE_EQ(w.xmax, c.fitted.xmax) << c.width;
    EXPECT_DOUBLE_EQ(w.ymax, c.fitted.ymax) << c.width;
  }
  // The stored window stays as set: setting the default again changes
  // nothing.
  ScViewSetUpdate(v, 0);
  // Had one of the fitted windows above been stored, the default would now differ from it and this
  // set would mark the view.
  ScWindow w = {-0.5, -0.5, 0.5, 0.5};
  ScViewSet(v, ScViewWINDOW, &w);
  EXPECT_EQ(ScViewGetUpdate(v), 0);
}

TEST_F(ScViewTest, AnUpDirectionWithoutLengthIsRefused) {
  VxVector up = {0, 0, 0};
  // The refused set returns 0 and the default direction stays in force; the get then overwrites
  // the zeros in the local vector.
  EXPECT_EQ(ScViewSet(v, ScViewUP, &up), 0);
  ScViewGet(v, ScViewUP, &up);
  EXPECT_EQ(up.x, 0.0);
  EXPECT_EQ(up.y, 1.0);
  EXPECT_EQ(up.z, 0.0);
}

TEST_F(ScViewTest, NumbersAreClamped) {
  SetDouble(ScViewREACTION, 0.0);
  EXPECT_EQ(Double(ScViewREACTION), 0.0001);
  SetDouble(ScViewREACTION, 5.0);
  EXPECT_EQ(Double(ScViewREACTION), 1.0);
  ScViewSet(v, ScViewLABEL_COUNT, ScWord(25));
  EXPECT_EQ(Int(ScViewLABEL_COUNT), 18);
  ScViewSet(v, ScViewSIGNIFICANCE, ScWord(-3));
  EXPECT_EQ(Int(ScViewSIGNIFICANCE), 0);
  ScViewSet(v, ScViewSIGNIFICANCE, ScWord(33));
  EXPECT_EQ(Int(ScViewSIGNIFICANCE), 20);
}

TEST_F(ScViewTest, TheArrowLengthsPushEachOther) {
  // Raising the minimum to 0.8 passes the default maximum of 0.3 and takes it along; lowering the
  // maximum to 0.2 then pulls the minimum down. This keeps the minimum from exceeding the maximum.
  SetDouble(ScViewMIN_ARROW, 0.8);
  EXPECT_EQ(Double(ScViewMIN_ARROW), 0.8);
  EXPECT_EQ(Double(ScViewMAX_ARROW), 0.8);
  SetDouble(ScViewMAX_ARROW, 0.2);
  EXPECT_EQ(Double(ScViewMIN_ARROW), 0.2);
  EXPECT_EQ(Double(ScViewMAX_ARROW), 0.2);
  SetDouble(ScViewMAX_ARROW, 7.0);
  EXPECT_EQ(Double(ScViewMAX_ARROW), 1.0);
}

TEST_F(ScViewTest, EmptyTextsAndTheNoValueEntryClearALabel) {
  for (const char *none : {"---", "", static_cast<const char *>(nullptr)}) {
    // The label is filled again in each round, so that each of the three empty forms has a real
    // text to clear.
    ScViewSet(v, ScViewLABEL_1, const_cast<char *>("Titel"));
    char *text = nullptr;
    ScViewGet(v, ScViewLABEL_1, &text);
    EXPECT_STREQ(text, "Titel");
    // The get hands out a text that belongs to the caller, who releases it with free.
    free(text);
    ScViewSet(v, ScViewLABEL_1, const_cast<char *>(none));
    text = reinterpret_cast<char *>(1);
    ScViewGet(v, ScViewLABEL_1, &text);
    EXPECT_EQ(text, nullptr);
  }
}

TEST_F(ScViewTest, SettingTheCurrentValueDoesNotMark) {
  // The size has to be set once beforehand, because the table below needs a value that is already
  // current and already within the limits.
  ScSize size = {300, 300};
  ScViewSet(v, ScViewSIZE, &size);
  VxVector vp = {0, 0, 10}, vrp = {0, 0, 0}, up = {0, 1, 0};
  ScWindow window = {-0.5, -0.5, 0.5, 0.5};
  ScFontSpec font = {2, 14, 0};
  // One pointer field serves both kinds of resource: structs are given by address, small integers
  // by value through ScWord.
  struct Case {
    int id;
    void *same;
  } cases[] = {
      {ScViewSIZE, &size},
      {ScViewVIEW_POINT, &vp},
      {ScViewREFERENCE_POINT, &vrp},
      {ScViewUP, &up},
      {ScViewWINDOW, &window},
      {ScViewFONT, &font},
      {ScViewDRAW_MODE, ScWord(1)},
      {ScViewARROW_TYPE, ScWord(1)},
      {ScViewSHOW_BASE, ScWord(0)},
      {ScViewSHOW_HISTORY, ScWord(0)},
      {ScViewSHOW_TEXT, ScWord(1)},
      {ScViewSHOW_VALUE_NAME, ScWord(1)},
      {ScViewLABEL_COUNT, ScWord(-4)},
      {ScViewSIGNIFICANCE, ScWord(0)},
  };
  for (const Case &c : cases) {
    ScViewSetUpdate(v, 0);
    EXPECT_EQ(ScViewSet(v, c.id, c.same), 1) << c.id;
    EXPECT_EQ(ScViewGetUpdate(v), 0) << c.id;
  }
  // These need a table of their own because a double has to live somewhere its address can be
  // taken.
  const struct {
    int id;
    double same, other;
  } doubles[] = {{ScViewBACK_PLANE, -0.5, -0.4}, {ScViewFRONT_PLANE, 0.5, 0.4},
                 {ScViewLIGHT_OFFSET, 0.0, 0.1}, {ScViewLIGHT_GAIN, 1.0, 0.9},
                 {ScViewREACTION, 0.3, 0.2},     {ScViewMIN_ARROW, 0.0, 0.1},
                 {ScViewMAX_ARROW, 0.3, 0.4}};
  // The equal value goes first and must leave the mark at 0, so the 1 afterwards can come from the
  // differing value alone. The minimum arrow of 0.1 stays below the maximum of 0.3, so it does not
  // push the maximum before that entry is tried.
  for (const auto &d : doubles) {
    ScViewSetUpdate(v, 0);
    SetDouble(d.id, d.same);
    EXPECT_EQ(ScViewGetUpdate(v), 0) << d.id;
    SetDouble(d.id, d.other);
    EXPECT_EQ(ScViewGetUpdate(v), 1) << d.id;
  }
  // Texts and print settings always mark.
  ScPrinterSettings printer;
  ScViewGet(v, ScViewPRINTER, &printer);
  ScViewSetUpdate(v, 0);
  ScViewSet(v, ScViewPRINTER, &printer);
  EXPECT_EQ(ScViewGetUpdate(v), 1);
  ScViewSetUpdate(v, 0);
  ScViewSet(v, ScViewLABEL_2, nullptr);
  EXPECT_EQ(ScViewGetUpdate(v), 1);
}

// The request of the viewer widget for `regions` hue regions.
ScColorTable Request(int regions, double first, double last, double saturation = 0.7) {
  // In a range initialiser min_levels comes first: `regions` lands in hue.min_levels and the 1 in
  // hue.max_levels, just as the 256 lands in value.min_levels.
  return {256, {regions, 1, first, last}, {1, 1, saturation, saturation}, {256, 1, 0.4, 1.0}};
}

TEST_F(ScViewTest, ColoursOfAWindowAreQuantisedIntoWholeHueSteps) {
  OpenDevice(v, ScTARGET_X);
  ScViewSetUpdate(v, 0);
  RecLog().clear();
  ScColorTable t = Request(8, 0.0, 0.7);
  EXPECT_EQ(ScViewSet(v, ScViewCOLOR_TABLE, &t), 1);
  // 8 regions over a hue span of 0.7 would need 11.4 steps for the full circle, which becomes 11.
  // Eight steps of 1/11 then end at 8/11, about 0.727, and no longer at the requested 0.7.
  EXPECT_EQ(t.levels, 11);
  EXPECT_EQ(t.hue.max_levels, 1);
  EXPECT_EQ(t.hue.min_levels, 8);
  EXPECT_DOUBLE_EQ(t.hue.first, 0.0);
  EXPECT_DOUBLE_EQ(t.hue.last, 8.0 / 11.0);
  EXPECT_EQ(t.saturation.first, 0.7);  // saturation and value stay
  EXPECT_EQ(t.value.min_levels, 256);
  EXPECT_EQ(Colors().levels, 11);
  EXPECT_EQ(ScViewGetUpdate(v), 1);
  // The device takes hues as integers from 0 to 65535, rounded: 8/11 becomes 47662.
  EXPECT_EQ(scenetest::ArgOf(RecLog().back(), devColorspaceHueLast),
            static_cast<int>(8.0 / 11.0 * 65535 + 0.5));
  // The fitted table again: unchanged, no mark and no recolouring.
  ScViewSetUpdate(v, 0);
  RecLog().clear();
  // The earlier set wrote the fitted values back into t. Fitting them again gives 8 / (8/11) = 11,
  // so the fit is stable and the table compares equal.
  ScViewSet(v, ScViewCOLOR_TABLE, &t);
  EXPECT_EQ(ScViewGetUpdate(v), 0);
  EXPECT_TRUE(RecLog().empty());
  // Falling hues fall by whole steps too.
  t = Request(4, 0.3, 0.0);
  ScViewSet(v, ScViewCOLOR_TABLE, &t);
  // 4 regions over 0.3 give 13.3, taken as 13, so the first hue moves from 0.3 to 4/13 and the
  // last stays at 0.
  EXPECT_EQ(t.levels, 13);
  EXPECT_EQ(t.hue.min_levels, 4);
  EXPECT_NEAR(t.hue.first, 4.0 / 13.0, 1e-12);
  EXPECT_NEAR(t.hue.last, 0.0, 1e-12);
}

TEST_F(ScViewTest, ColoursOfFilesGetLevelCounts) {
  struct Case {
    int target, regions;
    double saturation;
    const char *value_name;
    int levels;
  } cases[] = {
      {ScTARGET_PPM, 8, 0.7, nullptr, 256}, {ScTARGET_EPS, 1, 0.0, nullptr, 256},
      {ScTARGET_EPS, 1, 0.7, "T", 32},      {ScTARGET_EPS, 8, 0.7, nullptr, 32},
      {ScTARGET_EPS, 8, 0.7, "T", 32},      {ScTARGET_EPS, 17, 0.7, "T", 16},
  };
  for (const Case &c : cases) {
    // Each case needs its own view, since opening a second device on the same view ends the
    // program.
    ScView *w = static_cast<ScView *>(ScViewCreate("w"));
    ScViewSet(w, ScViewVALUE_NAME, const_cast<char *>(c.value_name));
    OpenDevice(w, c.target);
    // For file targets the requested hue ends are kept, while the requested value range of 0.4 to
    // 1.0 is widened to 0 to 1. PPM gets 256 levels, and so does EPS without saturation; coloured
    // EPS gets 32, or 16 with 17 regions.
    ScColorTable t = Request(c.regions, 0.0, 0.7, c.saturation);
    ScViewSet(w, ScViewCOLOR_TABLE, &t);
    EXPECT_EQ(t.hue.first, 0.0) << c.target << " " << c.regions;
    EXPECT_EQ(t.hue.last, 0.7);
    EXPECT_EQ(t.hue.max_levels, 256);  // the hue steps
    EXPECT_EQ(t.hue.min_levels, c.regions);
    EXPECT_EQ(t.saturation.max_levels, c.levels) << c.target << " " << c.regions;
    EXPECT_EQ(t.saturation.min_levels, c.levels);
    EXPECT_EQ(t.value.max_levels, c.levels);
    EXPECT_EQ(t.value.min_levels, c.levels);
    EXPECT_EQ(t.value.first, 0.0);
    EXPECT_EQ(t.value.last, 1.0);
    ScViewDestroy(w);
  }
}

TEST_F(ScViewTest, WithoutADeviceTheColourTableIsKeptAsGiven) {
  ScColorTable t = Request(8, 0.0, 0.7);
  ScViewSetUpdate(v, 0);
  // With no target to fit to, the set neither changes the caller's table nor marks the view.
  ScViewSet(v, ScViewCOLOR_TABLE, &t);
  EXPECT_EQ(t.levels, 256);
  EXPECT_EQ(Colors().hue.last, 0.7);
  EXPECT_EQ(ScViewGetUpdate(v), 0);
  // Opening the device fits the kept table to the target.
  OpenDevice(v, ScTARGET_X);
  EXPECT_EQ(Colors().levels, 11);
}

TEST_F(ScViewTest, TheDeviceDescriptionIsKeptWithItsOwnName) {
  ScDeviceInfo info{};
  info.target = ScTARGET_X;
  std::string name = ":7";
  info.name = &name[0];
  info.window = 42;
  EXPECT_EQ(ScViewSet(v, ScViewDEVICE, &info), 1);
  // The text is overwritten after the set, so a view that had kept the caller's pointer would no
  // longer read back ":7".
  name = "xx";
  ScDeviceInfo read{};
  ScViewGet(v, ScViewDEVICE, &read);
  EXPECT_STREQ(read.name, ":7");
  EXPECT_EQ(read.window, 42u);
  free(read.name);
  EXPECT_EQ(ScViewHasDevice(v), 1);
}

TEST_F(ScViewTest, ADeviceThatCannotBeMadeLeavesTheViewWithout) {
  // Without this class ScDrawCreate has nothing to build the raster device from, which forces the
  // failure.
  devPpmClass = nullptr;
  ScDeviceInfo info{};
  info.target = ScTARGET_PPM;
  info.stream = stdout;
  EXPECT_EQ(Warnings([&] { EXPECT_EQ(ScViewSet(v, ScViewDEVICE, &info), 0); }),
            "scene warning: ScDrawCreate: Raster - Ausgabe nicht verfuegbar\n");
  EXPECT_EQ(ScViewHasDevice(v), 0);
  // The target type is taken over even though the device failed, so the type alone does not tell
  // whether a device exists; ScViewHasDevice does, and a reset without one returns 0.
  EXPECT_EQ(ScViewGetType(v), ScTARGET_PPM);
  EXPECT_EQ(ScViewReset(v), 0);
}

TEST_F(ScViewTest, ASecondDeviceEndsTheProgram) {
  OpenDevice(v, ScTARGET_X);
  ScDeviceInfo info{};
  info.target = ScTARGET_X;
  // The statement runs in a child process, so the view of this process keeps its first device and
  // TearDown can destroy it normally.
  EXPECT_EXIT(
      ScViewSet(v, ScViewDEVICE, &info), testing::ExitedWithCode(1),
      scenetest::Literal("scene fatal error: _SetViewDevice: Ausgabegeraet bereits geoeffnet"));
}

TEST_F(ScViewTest, UnknownIdsWarn) {
  int result = -1;
  EXPECT_EQ(Warnings([&] { result = ScViewSet(v, 2028, nullptr); }),
            "scene warning: ScViewSet: Ungueltiger Resource - Id\n");
  EXPECT_EQ(result, 0);
  int value = 5;
  EXPECT_EQ(Warnings([&] { ScViewGet(v, 1999, &value); }),
            "scene warning: ScViewGet: Ungueltiger Resource - Id\n");
  // The refresh area is an action and not a stored value, so it can be set but not read.
  EXPECT_EQ(Warnings([&] { ScViewGet(v, ScViewREFRESH_AREA, &value); }),
            "scene warning: ScViewGet: Resource nur gueltig mit ScSet()\n");
  // Both refused gets leave the caller's variable as it was.
  EXPECT_EQ(value, 5);
}

TEST_F(ScViewTest, TheRefreshedAreaIsCutToTheDevice) {
  OpenDevice(v, ScTARGET_X, 100, 50);
  ScViewReset(v);
  struct Case {
    ScArea area;
    int refreshes;
  } cases[] = {
      {{10, 10, 20, 20}, 1}, {{0, 0, 0, 0}, 0},    {{90, 40, 500, 500}, 1},
      {{-5, -5, 10, 10}, 1}, {{200, 10, 5, 5}, 0}, {{10, 10, -3, 4}, 0},
  };
  // On the 100 by 50 device {90, 40, 500, 500} shrinks to 10 by 10 and {-5, -5, 10, 10} to 5 by 5.
  // An area that starts at x = 200, or has no positive width, leaves nothing to refresh, yet the
  // set still returns 1.
  for (const Case &c : cases) {
    ScViewSetUpdate(v, 0);
    RecLog().clear();
    ScArea area = c.area;
    EXPECT_EQ(ScViewSet(v, ScViewREFRESH_AREA, &area), 1);
    EXPECT_EQ(CountOps("refresh"), c.refreshes) << c.area.x << " " << c.area.width;
    EXPECT_EQ(ScViewGetUpdate(v), 0);
  }
}

TEST_F(ScViewTest, ResetMakesTheDeviceActiveAndBuildsTheMatrices) {
  OpenDevice(v, ScTARGET_X, 400, 200);
  RecLog().clear();
  EXPECT_EQ(ScViewReset(v), 1);
  EXPECT_EQ(CountOps("clear"), 1);
  EXPECT_NE(ScDrawActiveDevice(), nullptr);
  VxMatrix npc_dc, wc_npc, wc_vrc;
  ScViewGetMatrix(v, npc_dc, wc_npc, wc_vrc);
  // Device coordinates run from 0, so 400 pixels span 399 and 200 span 199. The minus sign turns y
  // over, because device rows count downwards.
  EXPECT_EQ(npc_dc[1][1], 399.0);
  EXPECT_EQ(npc_dc[2][2], -199.0);
  // The reference point lies in the middle of the fitted window.
  VxVector origin = {0, 0, 0}, npc;
  ASSERT_EQ(VxTransform(wc_npc, &origin, &npc), 1);
  EXPECT_NEAR(npc.x, 0.5, 1e-9);
  EXPECT_NEAR(npc.y, 0.5, 1e-9);
}

TEST_F(ScViewTest, TheOverlaysEndWithAForcedFlush) {
  OpenDevice(v, ScTARGET_X, 400, 200);
  ScViewReset(v);
  // Cleared after the reset, so that the one refresh counted below comes from ScViewMask.
  RecLog().clear();
  EXPECT_EQ(ScViewMask(v, 0.0, 1.0), 1);
  EXPECT_EQ(CountOps("refresh"), 1);
}

}  // namespace
