// The device framework: creation, the precedence of defaults, resources and
// attribute lists, and the dispatch of drawing operations.
#include "scene3d/Dev.h"

#include <X11/StringDefs.h>

#include <cstddef>

#include "recdev.h"
#include "scene_test_util.h"
#include "support/xtest.h"

namespace {

using namespace zelv;
using scenetest::RecClassRec;
using scenetest::RecLog;

// The operation log and the resource widget outlive a single test. SetUp clears both, and TearDown
// drops the widget again so that a later test can't pick up its resources.
class DevTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecLog().clear();
    DevSetResourceWidget(nullptr);
  }
  void TearDown() override { DevSetResourceWidget(nullptr); }
};

TEST_F(DevTest, NullClassGivesNoDevice) {
  // An attribute list carries no length. The pair with id 0 ends it and has to come last.
  const DevArg args[] = {{devWidth, 10}, {0, 0}};
  EXPECT_EQ(DevCreate(nullptr, args), nullptr);
}

TEST_F(DevTest, DefaultsWithoutResourceWidget) {
  const DevArg args[] = {{0, 0}};
  Dev dev = DevCreate(&RecClassRec(), args);
  ASSERT_NE(dev, nullptr);
  const DevGenericPart &g = dev->generic;
  // The two arrays are paired by position, 26 values each, so a new field has to go in at the same
  // place in both. A failure at "field 24" means font_id, expected to be 8.
  const int expected[] = {400, 200, 0,     0, 0, 0,     65535, 65535, 65535, 0,     0,     0, 1,
                          1,   0,   65535, 1, 1, 65535, 65535, 1,     1,     65535, 65535, 8, 12};
  const int actual[] = {g.width,     g.height,   g.zplane_a,  g.zplane_b, g.zplane_c,  g.zplane_d,
                        g.fg_hue,    g.fg_sat,   g.fg_val,    g.bg_hue,   g.bg_sat,    g.bg_val,
                        g.hue_min,   g.hue_max,  g.hue_first, g.hue_last, g.sat_min,   g.sat_max,
                        g.sat_first, g.sat_last, g.val_min,   g.val_max,  g.val_first, g.val_last,
                        g.font_id,   g.font_size};
  for (size_t i = 0; i < sizeof(expected) / sizeof(expected[0]); i++)
    EXPECT_EQ(actual[i], expected[i]) << "field " << i;
  EXPECT_EQ(g.marker, &devDefaultMarker);
  EXPECT_EQ(devDefaultMarker.max_depth, 462);
  // Only the low byte of min_depth is compared. The bits above it are masked off and not checked
  // here.
  EXPECT_EQ(devDefaultMarker.min_depth & 0xff, 'o');
  DevDestroy(dev);
  EXPECT_EQ(RecLog().back().op, "destroy");
}

// Each id names one field: the colour-space maxima lie under the odd ids
// 13, 17, 21 and the minima under 14, 18, 22, the reverse of the field order.
TEST_F(DevTest, AttributeIdsStoreTheirFields) {
  struct Case {
    int id;
    int DevGenericPart::*field;
  } cases[] = {
      {devWidth, &DevGenericPart::width},
      {devHeight, &DevGenericPart::height},
      {devZPlaneD, &DevGenericPart::zplane_d},
      {devForegroundSat, &DevGenericPart::fg_sat},
      {devBackgroundVal, &DevGenericPart::bg_val},
      {13, &DevGenericPart::hue_max},
      {14, &DevGenericPart::hue_min},
      {15, &DevGenericPart::hue_first},
      {16, &DevGenericPart::hue_last},
      {17, &DevGenericPart::sat_max},
      {18, &DevGenericPart::sat_min},
      {19, &DevGenericPart::sat_first},
      {20, &DevGenericPart::sat_last},
      {21, &DevGenericPart::val_max},
      {22, &DevGenericPart::val_min},
      {23, &DevGenericPart::val_first},
      {24, &DevGenericPart::val_last},
      {devFontID, &DevGenericPart::font_id},
      {devFontSize, &DevGenericPart::font_size},
  };
  for (const Case &c : cases) {
    // 4321 is none of the class defaults, so finding it in the field proves that the list stored
    // it there.
    const DevArg args[] = {{c.id, 4321}, {0, 0}};
    Dev dev = DevCreate(&RecClassRec(), args);
    EXPECT_EQ(dev->generic.*c.field, 4321) << "id " << c.id;
    int read = 0;
    // When reading, the value argument is the address that receives the result. A return of 1 says
    // the id is known; unknown ids give 0.
    EXPECT_EQ(DevGetGenericValue(dev, c.id, reinterpret_cast<intptr_t>(&read)), 1);
    EXPECT_EQ(read, 4321) << "id " << c.id;
    DevDestroy(dev);
  }
}

TEST_F(DevTest, UnknownIdsAreSkipped) {
  // One list for several classes: the ids of the window and file classes
  // and an unknown id pass without effect.
  const DevArg args[] = {{xwUse2DBuffer, 1}, {psCopies, 3}, {devHeight, 77},
                         {ppmAntialias, 1},  {999, 12345},  {0, 0}};
  Dev dev = DevCreate(&RecClassRec(), args);
  DevGenericPart expected = dev->generic;
  // devHeight stands after two foreign ids in the list, so 77 shows that the walk goes on past ids
  // it doesn't know.
  EXPECT_EQ(expected.height, 77);
  EXPECT_EQ(expected.width, 400);
  EXPECT_EQ(DevSetGenericValue(dev, 999, 5, 1), 0);
  EXPECT_EQ(DevSetGenericValue(dev, xwUse2DBuffer, 5, 1), 0);
  // A class without markers skips the marker shape.
  EXPECT_EQ(DevSetGenericValue(dev, devMarkerShape, 0, 0), 1);
  // The call above returned 1 because the id is known, yet the default pointer was not replaced by
  // the 0 passed in.
  EXPECT_EQ(dev->generic.marker, &devDefaultMarker);
  DevDestroy(dev);
}

TEST_F(DevTest, DispatchersIgnoreNullDevicesAndEmptySlots) {
  DevDraw(nullptr, 3, nullptr, 0);
  DevRefresh(nullptr, 0, 0, 0, 0);
  DevClear(nullptr, 0, 0, 0, 0);
  DevSetValues(nullptr, nullptr);
  DevGetValues(nullptr, nullptr);
  DevDestroy(nullptr);
  // Everything after the name and the record size is null, so each dispatcher below has to cope
  // with an empty slot.
  DevClassRec bare = {"Bare",  sizeof(DevRec), nullptr, nullptr, nullptr,
                      nullptr, nullptr,        nullptr, nullptr};
  // A null list counts as an empty one.
  Dev dev = DevCreate(&bare, nullptr);
  ASSERT_NE(dev, nullptr);
  // 9 is the highest kind that the range check lets through; DrawKindAboveNineStops tries 10.
  DevDraw(dev, 9, nullptr, 0);
  DevRefresh(dev, 0, 0, 0, 0);
  DevClear(dev, 0, 0, 0, 0);
  DevDestroy(dev);
}

TEST_F(DevTest, FailedInitializeGivesNoDevice) {
  // The class record is copied first, because changing the one behind RecClassRec() would make
  // creation fail in other tests too.
  DevClassRec failing = RecClassRec();
  failing.initialize = [](Dev, DevArgList) { return 0; };
  EXPECT_EQ(DevCreate(&failing, nullptr), nullptr);
}

TEST_F(DevTest, DrawKindAboveNineStops) {
  Dev dev = DevCreate(&RecClassRec(), nullptr);
  // EXPECT_DEATH runs the call in a child process, so the device still exists in this one and has
  // to be destroyed afterwards.
  EXPECT_DEATH(DevDraw(dev, 10, nullptr, 0),
               scenetest::AssertionText("Draw", "(kind >= 0) && (kind <= 9)"));
  DevDestroy(dev);
}

// Producers and devices use the records by field name; the colour keeps the
// order hue, value, saturation, unlike the renderer's other colours.
TEST(DevRecords, FieldOrder) {
  // Colours are initialised by position, as in {DevVALID, 0, hue, value, saturation}. Swapping two
  // int fields would still compile and silently give other colours.
  EXPECT_LT(offsetof(DevColor, flags), offsetof(DevColor, pixel));
  EXPECT_LT(offsetof(DevColor, pixel), offsetof(DevColor, hue));
  EXPECT_LT(offsetof(DevColor, hue), offsetof(DevColor, value));
  EXPECT_LT(offsetof(DevColor, value), offsetof(DevColor, saturation));
  EXPECT_LT(offsetof(DevPoint, xy_offset), offsetof(DevPoint, x));
  EXPECT_LT(offsetof(DevTriangle, vertex), offsetof(DevTriangle, edges));
  EXPECT_EQ(sizeof(DevText::text), 1025u);
  // Lists pass strings and result addresses as integers, so the value has to be as wide as a
  // pointer.
  EXPECT_EQ(sizeof(DevArg::value), sizeof(void *));
}

// This fixture does not share DevTest's SetUp and TearDown, so its test has to reset the resource
// widget itself.
class DevResourceTest : public quontest::XTest {};

// Class defaults, then the resource widget's application resources, then
// the attribute list.
TEST_F(DevResourceTest, ResourcesComeBetweenDefaultsAndList) {
  // This is the display's own database, so lines put into it are seen by resource lookups on that
  // display. The leading asterisk lets them match a widget called devviewer at any depth.
  XrmDatabase db = XtDatabase(XtDisplay(form_));
  XrmPutLineResource(&db, "*devviewer.rsWidth: 640");
  XrmPutLineResource(&db, "*devviewer.rsFontSize: 20");
  XrmPutLineResource(&db, "*devviewer.rsColorspaceHueMax: 9");
  Widget viewer = XtCreateWidget("devviewer", coreWidgetClass, form_, nullptr, 0);
  const DevArg args[] = {{devFontSize, 30}, {0, 0}};

  DevSetResourceWidget(viewer);
  Dev dev = DevCreate(&RecClassRec(), args);
  EXPECT_EQ(dev->generic.width, 640);     // resource
  EXPECT_EQ(dev->generic.hue_max, 9);     // resource
  EXPECT_EQ(dev->generic.font_size, 30);  // list over resource
  EXPECT_EQ(dev->generic.height, 200);    // default
  DevDestroy(dev);

  DevSetResourceWidget(nullptr);
  // The same list without the widget gives 400 and 1 again, so the first device's resources did
  // not change the class defaults.
  dev = DevCreate(&RecClassRec(), args);
  EXPECT_EQ(dev->generic.width, 400);
  EXPECT_EQ(dev->generic.hue_max, 1);
  EXPECT_EQ(dev->generic.font_size, 30);
  DevDestroy(dev);
  // The widget is destroyed only after DevSetResourceWidget(nullptr), so the framework is not left
  // with a dead widget.
  XtDestroyWidget(viewer);
}

}  // namespace
