// The Scene widget: the seven camera numbers turned into the view and back,
// angle normalisation, the pointer actions (exact steps through the action
// procedures, and a real drag on the private server), the zoom window and
// the translations.
#include <X11/StringDefs.h>

#include <cmath>
#include <string>

#include "viewerfix.h"

namespace {

using namespace zelv;
using namespace viewertest;
using quontest::Pump;

// Checks a camera widget against exact numbers: pointer gestures and resource values go in, and
// the rotations, translations, zoom and derived view resources are read back. Make puts the widget
// into the fixture's form, Act hands made-up events straight to an action procedure, and
// SceneCounter keeps what the callbacks reported. A gesture needs its order: a prepare action
// stores the starting point, drag actions follow, and an end action finishes it. The last test
// sends real pointer events through the server instead, so that the translation table takes part.
class SceneW : public quontest::XTest {
 protected:
  // Extra resources follow the two size arguments. The array holds 16, so at most 14 of them are
  // taken and the rest are dropped.
  Widget Make(int width = 200, int height = 200, ArgList more = nullptr, Cardinal count = 0) {
    Arg args[16];
    Cardinal n = 0;
    XtSetArg(args[n], XtNwidth, width);
    n++;
    XtSetArg(args[n], XtNheight, height);
    n++;
    for (Cardinal i = 0; i < count && n < 16; i++) args[n++] = more[i];
    Widget w = ZelvCreateScene(form_, const_cast<char *>("scene"), args, n);
    XtManageChild(w);
    return w;
  }
};

// An action with an event at a point of the widget.
void Act(Widget w, const char *action, int type, int x, int y, unsigned state = 0) {
  // Motion events are filled through xbutton as well, because Xlib lays out both event structures
  // alike up to the state field. Fields not set here stay zero.
  XEvent e;
  memset(&e, 0, sizeof e);
  e.type = type;
  e.xbutton.display = XtDisplay(w);
  e.xbutton.window = XtWindow(w);
  e.xbutton.x = x;
  e.xbutton.y = y;
  e.xbutton.state = state;
  // The direct call goes past the translation table and the server queue, so each step takes
  // effect before Act returns.
  XtCallActionProc(w, const_cast<char *>(action), &e, nullptr, 0);
}

// Counts the calls of a Scene callback.
struct SceneCounter {
  // Whole structures are kept, not the pointers, so the tests can look at them after the callback
  // has returned.
  std::vector<ZelvSceneCallbackStruct> calls;
  static void Note(Widget, XtPointer client, XtPointer call) {
    static_cast<SceneCounter *>(client)->calls.push_back(
        *static_cast<ZelvSceneCallbackStruct *>(call));
  }
  // The widget keeps this object's address as client data, so the counter must exist whenever a
  // callback can run.
  void Watch(Widget w, const char *name) { XtAddCallback(w, name, Note, this); }
};

TEST_F(SceneW, AllNumbersZeroLookAlongZFromFarAway) {
  Widget w = Make();
  EXPECT_TRUE(XtIsSubclass(w, kelmoWidgetClass));
  const struct {
    const char *name;
    double value;
  } expected[] = {
      {ZelvNviewPointX, 0},          {ZelvNviewPointY, 0},          {ZelvNviewPointZ, 2e7},
      {ZelvNviewUpPointX, 0},        {ZelvNviewUpPointY, 1},        {ZelvNviewUpPointZ, 0},
      {ZelvNviewReferencePointX, 0}, {ZelvNviewReferencePointY, 0}, {ZelvNviewReferencePointZ, 0},
      {ZelvNviewWindowMinX, -0.5},   {ZelvNviewWindowMaxY, 0.5},
  };
  for (const auto &e : expected) EXPECT_NEAR(GetDouble(w, e.name), e.value, 1e-9) << e.name;
}

TEST_F(SceneW, PerspectiveGivesTheEyeDistance) {
  // Perspective is held within 0 to 1: 2 is stored as 1 and -1 as 0, which gives the far eye
  // distance 2e7.
  const struct {
    double perspective, stored, eye;
  } cases[] = {{2, 1, 1}, {0.1, 0.1, 9.9917}, {1, 1, 1}, {-1, 0, 2e7}};
  Widget w = Make();
  for (const auto &c : cases) {
    SetDouble(w, ZelvNperspective, c.perspective);
    EXPECT_DOUBLE_EQ(GetDouble(w, ZelvNperspective), c.stored) << c.perspective;
    EXPECT_NEAR(GetDouble(w, ZelvNviewPointZ), c.eye, 1e-4) << c.perspective;
  }
}

// The result lies in [-180, 180), so 180 itself becomes -180 and 190 becomes 190 - 360 = -170. A
// tiny angle such as 1e-10 is rounded to exactly 0.
TEST(SceneAngles, Normalised) {
  const struct {
    double in, out;
  } cases[] = {{190, -170}, {-190, 170},  {180, -180}, {1e-10, 0}, {-180, -180},
               {540, -180}, {-540, -180}, {359, -1},   {45, 45}};
  for (const auto &c : cases) EXPECT_DOUBLE_EQ(ZelvNormalizeAngle(c.in), c.out) << c.in;
}

TEST_F(SceneW, DragAcrossTheWidgetTurnsOnceAround) {
  Widget w = Make(200, 200);
  Pump();
  SceneCounter drag, changed, input;
  drag.Watch(w, ZelvNdragRotationCallback);
  changed.Watch(w, ZelvNrotationChangedCallback);
  input.Watch(w, ZelvNinputCallback);
  Act(w, "PrepareMotion", ButtonPress, 0, 100);
  double total = 0, last = 0;
  // Nine moves of 20 pixels, each 20 * 360 / 200 = 36 degrees in the negative direction. The
  // release at 200 makes the tenth step.
  for (int x = 20; x <= 180; x += 20) {
    Act(w, "DragRotationXZ", MotionNotify, x, 100, Button1Mask);
    const double now = GetDouble(w, ZelvNzRotation);
    double step = now - last;
    // The angle read back is normalised. From x = 100 to 120 it jumps from -180 to 144, a
    // difference of 324, and taking off 360 gives the true step of -36.
    if (step > 180) step -= 360;
    total += step;
    last = now;
  }
  Act(w, "EndRotationXZ", ButtonRelease, 200, 100, Button1Mask);
  const double now = GetDouble(w, ZelvNzRotation);
  double step = now - last;
  if (step > 180) step -= 360;
  total += step;
  EXPECT_NEAR(total, -360, 1e-6);
  EXPECT_DOUBLE_EQ(GetDouble(w, ZelvNzRotation), 0);
  EXPECT_DOUBLE_EQ(GetDouble(w, ZelvNxRotation), 0);
  ASSERT_EQ(input.calls.size(), 1u);
  EXPECT_EQ(input.calls[0].reason, ZelvCR_INPUT);
  // The release is reported as a rotation change and not as another drag, hence nine calls for ten
  // steps.
  EXPECT_EQ(drag.calls.size(), 9u);
  EXPECT_EQ(drag.calls[0].reason, ZelvCR_DRAG_ROTATION);
  EXPECT_NEAR(drag.calls[0].z_rotation, -36, 1e-9);
  ASSERT_EQ(changed.calls.size(), 1u);
  EXPECT_EQ(changed.calls[0].reason, ZelvCR_ROTATION_CHANGED);
  EXPECT_NE(DrawingOf(w), 0);  // the full drawing starts on release
}

TEST_F(SceneW, TranslationAndZoomFollowThePointer) {
  Widget w = Make(200, 200);
  Pump();
  Act(w, "PrepareMotion", ButtonPress, 100, 100);
  Act(w, "DragTranslation", MotionNotify, 150, 80, Button2Mask);
  // (xmax - xmin) / W * 0.5 per pixel.
  EXPECT_NEAR(GetDouble(w, ZelvNxTranslation), 50 * 0.5 / 200, 1e-12);
  // Window y grows downwards, so moving up from 100 to 80 gives a positive translation, 0.05.
  EXPECT_NEAR(GetDouble(w, ZelvNyTranslation), 20 * 0.5 / 200, 1e-12);
  Act(w, "EndTranslation", ButtonRelease, 150, 80, Button2Mask);
  Act(w, "PrepareMotion", ButtonPress, 100, 100);
  // No drag came before, so the release position alone must give the zoom: 40 / 200 = 0.2.
  Act(w, "EndZoom", ButtonRelease, 100, 60, Button3Mask);  // up enlarges
  EXPECT_NEAR(GetDouble(w, ZelvNzoom), 40.0 / 200, 1e-12);
  Act(w, "PrepareMotion", ButtonPress, 100, 100);
  Act(w, "DragZoom", MotionNotify, 100, 0, Button3Mask);
  // 2100 pixels above the press would add 10.5. The zoom stops just below 1, the value that would
  // match a rectangle of no size.
  Act(w, "DragZoom", MotionNotify, 100, -2000, Button3Mask);
  EXPECT_DOUBLE_EQ(GetDouble(w, ZelvNzoom), 0.999999999);
}

TEST_F(SceneW, SmallZoomWindowOnlyRecentres) {
  struct Case {
    int x0, y0, x1, y1;
    bool zooms;
  } const cases[] = {{40, 40, 42, 42, false}, {40, 40, 43, 43, true}, {20, 50, 120, 100, true}};
  // A rectangle of 2 pixels is too small to zoom and one of 3 is enough. With unequal sides the
  // longer one counts: 100 by 50 gives 1 - 100 / 200 = 0.5.
  for (const Case &c : cases) {
    // Each case needs a new widget, since zoom and translation would otherwise start from the
    // values of the case before.
    Widget w = Make(200, 200);
    Pump();
    SceneCounter zoomed, moved;
    zoomed.Watch(w, ZelvNzoomChangedCallback);
    moved.Watch(w, ZelvNtranslationChangedCallback);
    Act(w, "PrepareZoomWindow", ButtonPress, c.x0, c.y0);
    EXPECT_EQ(DrawingOf(w), 0);
    Act(w, "DragZoomWindow", MotionNotify, (c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2, Button1Mask);
    Act(w, "EndZoomWindow", ButtonRelease, c.x1, c.y1, Button1Mask);
    const double zoom = GetDouble(w, ZelvNzoom);
    if (c.zooms)
      EXPECT_NEAR(zoom, 1 - std::max(c.x1 - c.x0, c.y1 - c.y0) / 200.0, 1e-12) << c.x1;
    else
      EXPECT_EQ(zoom, 0) << c.x1;
    // The rectangle's centre becomes the picture's centre.
    const double cx = (c.x0 + c.x1) / 2.0, cy = (c.y0 + c.y1) / 2.0;
    // For the last case the centre is (70, 75), so x moves by 30 / 200 * 0.5 = 0.075 and y by
    // -0.0625.
    EXPECT_NEAR(GetDouble(w, ZelvNxTranslation), (100 - cx) / 200 * 0.5, 1e-12);
    EXPECT_NEAR(GetDouble(w, ZelvNyTranslation), -(100 - cy) / 200 * 0.5, 1e-12);
    // Both callbacks come once in each case, even where the zoom stays 0.
    ASSERT_EQ(zoomed.calls.size(), 1u);
    ASSERT_EQ(moved.calls.size(), 1u);
    EXPECT_EQ(zoomed.calls[0].reason, ZelvCR_ZOOM_CHANGED);
    EXPECT_EQ(moved.calls[0].reason, ZelvCR_TRANSLATION_CHANGED);
    EXPECT_EQ(moved.calls[0].zoom, zoomed.calls[0].zoom);
    XtDestroyWidget(w);
  }
}

TEST_F(SceneW, ViewResourcesGiveTheSevenNumbersBack) {
  const struct {
    const char *name;
    double value;
  } numbers[] = {{ZelvNxRotation, 30},     {ZelvNyRotation, 20},       {ZelvNzRotation, -50},
                 {ZelvNxTranslation, 0.1}, {ZelvNyTranslation, -0.05}, {ZelvNzoom, 0.2},
                 {ZelvNperspective, 0.3}};
  Arg args[7];
  for (int i = 0; i < 7; i++) args[i] = DoubleArg(numbers[i].name, numbers[i].value);
  Widget source = Make(200, 200, args, 7);
  const char *const view[] = {
      ZelvNviewPointX,          ZelvNviewPointY,          ZelvNviewPointZ,
      ZelvNviewUpPointX,        ZelvNviewUpPointY,        ZelvNviewUpPointZ,
      ZelvNviewReferencePointX, ZelvNviewReferencePointY, ZelvNviewReferencePointZ,
      ZelvNviewWindowMinX,      ZelvNviewWindowMinY,      ZelvNviewWindowMaxX,
      ZelvNviewWindowMaxY};
  Arg copied[13];
  for (int i = 0; i < 13; i++) copied[i] = DoubleArg(view[i], GetDouble(source, view[i]));
  Widget target = Make(200, 200);
  // All 13 values go over in one call, so the widget can work back from a complete view and not
  // from a mixture of old and new parts.
  XtSetValues(target, copied, 13);
  for (const auto &n : numbers) EXPECT_NEAR(GetDouble(target, n.name), n.value, 1e-6) << n.name;
}

TEST_F(SceneW, TranslationTableText) {
  Widget w = Make();
  String table = nullptr;
  XtVaGetValues(w, ZelvNtranslationTable, &table, nullptr);
  // The text is compared character by character, including tabs and the blank after the last
  // action. Any button press prepares; the button held then selects the kind of drag.
  EXPECT_STREQ(table,
               "\t<BtnDown>: PrepareMotion() \n\tButton1<Motion>: DragRotationXZ() "
               "\n\tButton2<Motion>: DragTranslation() \n\tButton3<Motion>: DragZoom() "
               "\n\t<Btn1Up>: EndRotationXZ() \n\t<Btn2Up>: EndTranslation() \n\t<Btn3Up>: "
               "EndZoom() ");
}

// A real button-1 drag on the private server turns the camera; with an
// empty translation table the same drag does nothing.
TEST_F(SceneW, PointerDragOnTheServer) {
  for (const char *table : {static_cast<const char *>(nullptr), ""}) {
    Arg args[1];
    Cardinal n = 0;
    if (table) {
      XtSetArg(args[0], ZelvNtranslationTable, table);
      // For the null table n stays 0, so the widget keeps its default table.
      n = 1;
    }
    Widget w = Make(200, 200, args, n);
    Pump();
    SceneCounter changed;
    changed.Watch(w, ZelvNrotationChangedCallback);
    quontest::PointerTo(w, 100, 100);
    quontest::ButtonDown(1);
    quontest::PointerTo(w, 130, 110);
    quontest::PointerTo(w, 150, 120);
    quontest::ButtonUp(1);
    Pump();
    if (table) {
      EXPECT_TRUE(changed.calls.empty());
      EXPECT_EQ(GetDouble(w, ZelvNzRotation), 0);
    } else {
      ASSERT_EQ(changed.calls.size(), 1u);
      // The press at (100, 100) and the release at (150, 120) decide the result: 50 * 1.8 = 90 and
      // 20 * 1.8 = 36 degrees, both negative.
      EXPECT_NEAR(GetDouble(w, ZelvNzRotation), -50 * 360.0 / 200, 1e-9);
      EXPECT_NEAR(GetDouble(w, ZelvNxRotation), -20 * 360.0 / 200, 1e-9);
    }
    XtDestroyWidget(w);
    Pump();
  }
}

}  // namespace
