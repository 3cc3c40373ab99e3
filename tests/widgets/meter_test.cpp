// The dial meter XsMeter: corrections of its resources, labels, layout, the
// needle on the window, pointer selection, the geometry query and the data
// channels fed through a pipe.
#include "widgets/MeterP.h"
#include "widgettest.h"

#include <Xm/Label.h>
#include <X11/Shell.h>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using widgettest::Warnings;

// An unchecked cast into the live record: `w` must be an XsMeter, and a reference kept by a test
// shows later changes of the widget.
XsMeterPart &Part(Widget w) { return reinterpret_cast<XsMeterWidget>(w)->meter; }

// Reads the labels back as plain text. The tag must be the one the label was made with, otherwise
// XmStringGetLtoR finds no text and "?" takes the place, so that the indexes still match the
// widget's.
std::vector<std::string> Labels(Widget w) {
  std::vector<std::string> out;
  XsMeterPart &m = Part(w);
  for (int i = 0; i < m.label_count; i++) {
    char *text = nullptr;
    if (XmStringGetLtoR(m.labels[i], (char *)"FONTLIST_DEFAULT_TAG_STRING", &text) && text) {
      out.push_back(text);
      XtFree(text);
    } else {
      out.push_back("?");
    }
  }
  return out;
}

// A long holds small numbers and pixel values alike; Make turns it into the XtArgVal of an Arg.
struct Res {
  const char *name;
  long value;
};

class Meter : public quontest::XTest {
 protected:
  // With `manage` false the widget is only created, which is enough for checks of corrected
  // resources. Tests that look at the window need it managed, and the Pump lets it be laid out and
  // drawn first.
  Widget Make(std::vector<Res> res, bool manage = true) {
    std::vector<Arg> args;
    for (const Res &r : res) {
      Arg a;
      XtSetArg(a, (String)r.name, (XtArgVal)r.value);
      args.push_back(a);
    }
    Widget w = XsCreateMeter(form_, (String) "meter", args.data(), (Cardinal)args.size());
    if (manage) {
      XtManageChild(w);
      quontest::Pump();
    }
    return w;
  }
  // The colour of the window at distance q from the centre along an angle.
  unsigned PixelAlong(const widgettest::Shot &shot, Widget w, double degrees, double q) {
    XsMeterPart &m = Part(w);
    double a = degrees * M_PI / 180;
    // Angles run counterclockwise from the right, and y is subtracted because window rows grow
    // downwards. At 180 degrees and q = 40 this is the point 40 pixels left of the centre, at 90
    // degrees the one 40 pixels above it.
    return shot.At((int)(m.center_x + q * cos(a)), (int)(m.center_y - q * sin(a)));
  }
};

// A 90 degree dial runs from 180 degrees, pointing left, to 90 degrees, pointing up. Half of the
// range 0 to 100 therefore puts the needle at 180 - 45 = 135 degrees.
TEST_F(Meter, DefaultsGiveLabelsByTenTicksByTwoAndTheNeedleAt135Degrees) {
  Pixel red = widgettest::Color("red"), white = widgettest::Color("white");
  Warnings warnings;
  Widget w = Make({{XmNwidth, 200},
                   {XmNheight, 200},
                   {XmNforeground, (long)red},
                   {XsNscaleBackground, (long)white}});
  XsMeterPart &m = Part(w);
  EXPECT_EQ(m.minimum, 0);
  EXPECT_EQ(m.maximum, 100);
  EXPECT_EQ(m.graduation, 10);
  EXPECT_EQ(m.sub_graduation, 2);
  EXPECT_EQ(m.scale_angle, 90);
  EXPECT_EQ(Labels(w), (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60", "70",
                                                 "80", "90", "100"}));
  ASSERT_GT(m.radius, 20);
  XsMeterSetValue(w, 50);
  EXPECT_EQ(m.value, 50);
  widgettest::Shot shot(w);
  ASSERT_TRUE(shot.Ok());
  unsigned face = widgettest::Rgb(white);
  // Three distances along the same angle, so that a needle drawn too short or broken is noticed
  // too.
  for (double q : {0.3, 0.5, 0.65}) {
    SCOPED_TRACE(q);
    EXPECT_NE(PixelAlong(shot, w, 135, m.radius * q), face);
    // Away from the needle (and from its shadow, 5 pixels to the right) the
    // face shows.
    EXPECT_EQ(PixelAlong(shot, w, 170, m.radius * q), face);
    EXPECT_EQ(PixelAlong(shot, w, 100, m.radius * q), face);
  }
  // A new value moves the needle.
  XsMeterSetValue(w, 0);
  // The first shot holds the old picture, so a new one is taken. The needle must now lie at 180
  // degrees and be erased from 135.
  widgettest::Shot at_zero(w);
  EXPECT_NE(PixelAlong(at_zero, w, 180, m.radius * 0.5), face);
  EXPECT_EQ(PixelAlong(at_zero, w, 135, m.radius * 0.5), face);
  EXPECT_EQ(warnings.CountStartingWith("XsMeter: value"), 0) << warnings.Text();
}

TEST_F(Meter, ResourcesHaveTheirNamesAndClasses) {
  XtResourceList list = nullptr;
  Cardinal count = 0;
  // Xt gives the merged list, with the resources of the superclasses, only once the class is
  // initialized.
  XtInitializeWidgetClass(xsMeterWidgetClass);
  XtGetResourceList(xsMeterWidgetClass, &list, &count);
  std::map<std::string, std::string> classes;
  for (Cardinal i = 0; i < count; i++)
    classes[list[i].resource_name] = list[i].resource_class ? list[i].resource_class : "";
  // XtGetResourceList allocates the list for its caller. The names were copied into the map before
  // it is freed.
  XtFree((char *)list);
  const std::pair<const char *, const char *> expected[] = {
      {XsNdataInputCallback, "DataInputCallback"}, {XsNselectCallback, "SelectCallback"},
      {XsNexposeCallback, "ExposeCallback"},       {XsNvalue, "Value"},
      {XsNmaximum, "Maximum"},                     {XsNminimum, "Minimum"},
      {XsNgraduation, "Graduation"},               {XsNsubGraduation, "SubGraduation"},
      {XsNdecimalPoints, "DecimalPoints"},         {XsNscaleLog, "ScaleLog"},
      {XsNscaleAngle, "ScaleAngle"},               {XsNscaleBackground, "ScaleBackground"},
      {XsNfontList, "FontList"},                   {XsNtitle, "Title"},
      {XsNunitLegend, "UnitLegend"},
  };
  for (auto &e : expected) {
    // Looked up with count first, because operator[] would add an empty entry for a missing
    // resource.
    ASSERT_TRUE(classes.count(e.first)) << e.first;
    EXPECT_EQ(classes[e.first], e.second) << e.first;
  }
}

// Each case gives the resources, the one message expected (nullptr for none) and the four values
// left afterwards. On a logarithmic scale 25 and 1234 are cut silently to 20 and 1230. A
// subgraduation of 3 does not divide the graduation 10 and becomes 1; a graduation of 101 is
// larger than the whole range 0 to 100.
TEST_F(Meter, CreationCorrectsResourcesWithTheirMessages) {
  struct Case {
    std::vector<Res> res;
    const char *message;
    int minimum, maximum, graduation, sub_graduation;
  } cases[] = {
      {{{XsNscaleLog, True}, {XsNminimum, 5}},
       "XsMeter: minimum value out of range or unpractial (using 1)", 1, 100, 10, 2},
      {{{XsNscaleLog, True}, {XsNminimum, 25}, {XsNmaximum, 1234}}, nullptr, 20, 1230, 10, 2},
      {{{XsNscaleLog, True}, {XsNminimum, 100}, {XsNmaximum, 50}},
       "XsMeter: maximum smaller then minimum (using 100).", 100, 100, 10, 2},
      {{{XsNminimum, 10}, {XsNmaximum, 5}},
       "XsMeter: maximum smaller then minimum (useing minimum 0).", 0, 5, 10, 2},
      {{{XsNminimum, -5}, {XsNmaximum, -10}},
       "XsMeter: maximum smaller then minimum (useing maximum 0).", -5, 0, 10, 2},
      {{{XsNgraduation, 0}}, "XsMeter: graduation not valid (using 10).", 0, 100, 10, 2},
      {{{XsNgraduation, 101}}, "XsMeter: graduation not valid (using 10).", 0, 100, 10, 2},
      {{{XsNsubGraduation, 0}}, "XsMeter: subgraduation not valid (using 2)", 0, 100, 10, 2},
      {{{XsNsubGraduation, 3}}, "XsMeter: subgraduation doesn't make sense (using 1)", 0, 100,
       10, 1},
      {{{XsNdecimalPoints, 300}},
       "XsMeter: value for resource XsNdecimalPoints out of range (using max 200!)", 0, 100, 10,
       2},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.message ? c.message : "no message");
    // Has to exist before Make, since the corrections and their messages happen during creation.
    Warnings warnings;
    Widget w = Make(c.res, false);
    XsMeterPart &m = Part(w);
    if (c.message) {
      EXPECT_EQ(warnings.Count(c.message), 1) << warnings.Text();
    } else {
      EXPECT_EQ(warnings.CountStartingWith("XsMeter:"), 0) << warnings.Text();
    }
    EXPECT_EQ(m.minimum, c.minimum);
    EXPECT_EQ(m.maximum, c.maximum);
    EXPECT_EQ(m.graduation, c.graduation);
    EXPECT_EQ(m.sub_graduation, c.sub_graduation);
    XtDestroyWidget(w);
  }
  Warnings warnings;
  Widget w = Make({{XsNdecimalPoints, 300}}, false);
  // The table has no column for the decimal points, so the cut from 300 to 200 is checked apart.
  EXPECT_EQ(Part(w).decimal_points, 200);
}

TEST_F(Meter, AScaleAngleOtherThan90_180Or270BecomesNinety) {
  // 360 and -90 are multiples of 90 and still refused: only the three angles themselves count.
  for (int angle : {0, 45, 360, -90}) {
    Warnings warnings;
    Widget w = Make({{XsNscaleAngle, angle}, {XmNwidth, 150}, {XmNheight, 150}});
    EXPECT_EQ(Part(w).scale_angle, 90);
    EXPECT_EQ(warnings.CountStartingWith("XsMeter:"), 1) << warnings.Text();
    XsMeterSetValue(w, 30);
    // The same rule after creation: 100 is not taken and the dial stays at 90 degrees.
    XtVaSetValues(w, XsNscaleAngle, 100, nullptr);
    EXPECT_EQ(Part(w).scale_angle, 90);
    XtDestroyWidget(w);
  }
}

TEST_F(Meter, LogarithmicLabelsAreDecadesAndTheMinimumStandsAtTheStart) {
  Pixel white = widgettest::Color("white");
  Widget w = Make({{XsNscaleLog, True},
                   {XsNminimum, 20},
                   {XsNmaximum, 1000},
                   {XsNscaleBackground, (long)white},
                   {XmNwidth, 220},
                   {XmNheight, 220}});
  // The labels stand on whole decades, so the first one, 10, lies below the minimum of 20.
  EXPECT_EQ(Labels(w), (std::vector<std::string>{"10", "100", "1000"}));
  XsMeterSetValue(w, 20);
  XsMeterPart &m = Part(w);
  widgettest::Shot shot(w);
  unsigned face = widgettest::Rgb(white);
  // The value 20 must point at 180 degrees, the start of the dial. If the dial began at 10, the
  // needle would stand log10(2) / 2 of 90 degrees further on, about 13.5 degrees.
  EXPECT_NE(PixelAlong(shot, w, 180, m.radius * 0.5), face);
  EXPECT_EQ(PixelAlong(shot, w, 150, m.radius * 0.5), face);
}

TEST_F(Meter, DecimalPointsShiftTheLabelTexts) {
  Widget w = Make({{XsNminimum, -100}, {XsNmaximum, 100}, {XsNgraduation, 50},
                   {XsNsubGraduation, 10}, {XsNdecimalPoints, 2}});
  // The point is put into the digits without a zero before it: -50 with two places is "-.50" and 0
  // is ".00". A short number is filled up behind the point, so 5 below becomes ".05".
  EXPECT_EQ(Labels(w), (std::vector<std::string>{"-1.00", "-.50", ".00", ".50", "1.00"}));
  XtVaSetValues(w, XsNminimum, 0, XsNmaximum, 5, XsNgraduation, 5, XsNsubGraduation, 1, nullptr);
  EXPECT_EQ(Labels(w), (std::vector<std::string>{".00", ".05"}));
  XtVaSetValues(w, XsNminimum, 1230, XsNmaximum, 1234, XsNgraduation, 4, XsNdecimalPoints, 1,
                nullptr);
  // 1234 is no multiple of the graduation 4 and is rounded up to 1236, which reads "123.6" with
  // one place.
  EXPECT_EQ(Labels(w).back(), "123.6");
}

// A scale finer than the dial's pixels keeps and draws at most one tick and
// one label for each pixel of its arc (a hundred on any dial), and its labels
// stay on graduations.
TEST_F(Meter, WideRangesKeepNoMoreTicksAndLabelsThanTheArcHasPixels) {
  struct Case {
    int minimum, maximum, graduation, sub_graduation, angle;
    const char *first;
    const char *second;  // nullptr: one label only
  } cases[] = {
      {0, 100, 10, 2, 90, "0", "10"},  // room for all: 51 ticks, checked below
      {0, 1000000000, 100000000, 2, 90, "0", "100000000"},
      {INT_MIN, INT_MAX, 1, 1, 270, "-2147483648", nullptr},
      {INT_MIN, INT_MAX, 2, 1, 180, "-2147483648", nullptr},
      {-1000000, 1000000, 7, 7, 90, "-1000000", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.minimum) + ".." + std::to_string(c.maximum) + " by " +
                 std::to_string(c.graduation));
    Widget w = Make({{XsNminimum, c.minimum},
                     {XsNmaximum, c.maximum},
                     {XsNgraduation, c.graduation},
                     {XsNsubGraduation, c.sub_graduation},
                     {XsNscaleAngle, c.angle},
                     {XmNwidth, 200},
                     {XmNheight, 200}});
    XsMeterPart &m = Part(w);
    ASSERT_GT(m.radius, 10);
    // The arc's length in pixels, radius times angle in radians, but at least 100. A radius of 80
    // and 90 degrees give 125; a radius of 50 gives 78 and so 100.
    int arc = std::max((int)(m.radius * c.angle * M_PI / 180), 100);
    EXPECT_GE(m.tick_count, 2);
    EXPECT_LE(m.tick_count, arc);
    EXPECT_GE(m.label_count, 1);
    EXPECT_LE(m.label_count, arc);
    std::vector<std::string> labels = Labels(w);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels[0], c.first);
    if (c.second) {
      ASSERT_GE(labels.size(), 2u);
      EXPECT_EQ(labels[1], c.second);
    }
    for (const std::string &text : labels) {
      // Computed as long long because the distance from INT_MIN to INT_MAX is 4294967295, too much
      // for an int. A remainder would mean that thinning out the labels had left the graduations.
      long long v = std::stoll(text);
      EXPECT_EQ((v - c.minimum) % c.graduation, 0) << text;
    }
    if (c.maximum == 100) {
      // One tick for each 2 units from 0 to 100, both ends included: 100 / 2 + 1 = 51. Nothing is
      // thinned out here.
      EXPECT_EQ(m.tick_count, 51);
    }
    if (c.maximum == 1000000000) {
      // The ten steps of 100000000 leave room for all 11 labels, although the half billion ticks
      // of this range had to be thinned out.
      EXPECT_EQ(m.label_count, 11);
    }
    // The same bound after a change of the range.
    XtVaSetValues(w, XsNminimum, INT_MIN, XsNmaximum, INT_MAX, XsNgraduation, 1,
                  XsNsubGraduation, 1, nullptr);
    // The window kept its size, so the arc computed before the change is still the measure.
    EXPECT_LE(m.tick_count, arc);
    EXPECT_LE(m.label_count, arc);
    // A maximum rounded to a graduation stays an int.
    XtVaSetValues(w, XsNminimum, 0, XsNmaximum, INT_MAX, XsNgraduation, 7, XsNsubGraduation, 7,
                  nullptr);
    // The only multiple of 7 in these last seven ints is 2147483646. Rounding INT_MAX up instead
    // would give 2147483653, which no int can hold.
    EXPECT_GT(m.maximum, INT_MAX - 7);
    EXPECT_EQ(m.maximum % 7, 0);
    EXPECT_LE(m.tick_count, arc);
    XtDestroyWidget(w);
  }
}

// The labels are made with the layout: a change of the value alone keeps
// them, a new size or range makes them again.
TEST_F(Meter, LabelsAreKeptWhileOnlyTheValueChanges) {
  Widget w = Make({{XsNminimum, 0},
                   {XsNmaximum, 1000000000},
                   {XsNgraduation, 1},
                   {XsNsubGraduation, 1},
                   {XmNwidth, 300},
                   {XmNheight, 300}});
  XsMeterPart &m = Part(w);
  ASSERT_GE(m.label_count, 2);
  // A first label the widget never makes: it stays only while the labels
  // are kept.
  auto mark = [&m] {
    // The string in the array is freed before its slot is overwritten. The new one carries the tag
    // that Labels asks for, or it would read back as "?".
    XmStringFree(m.labels[0]);
    m.labels[0] = XmStringCreate((char *)"mark", (char *)"FONTLIST_DEFAULT_TAG_STRING");
  };
  mark();
  XtVaSetValues(w, XsNvalue, 500000000, nullptr);
  EXPECT_EQ(m.value, 500000000);
  // Had the labels been made again, the first would read "0".
  EXPECT_EQ(Labels(w)[0], "mark");
  int before = m.label_count;
  // A larger dial has room for more labels of this range.
  XtResizeWidget(w, 600, 600, 0);
  // The resize makes the labels again, and the mark is gone.
  EXPECT_EQ(Labels(w)[0], "0");
  EXPECT_GT(m.label_count, before);
  mark();
  // The value changes together with the range here; the range decides, and the labels are made
  // anew.
  XtVaSetValues(w, XsNmaximum, 30, XsNgraduation, 10, XsNvalue, 20, nullptr);
  EXPECT_EQ(Labels(w), (std::vector<std::string>{"0", "10", "20", "30"}));
}

TEST_F(Meter, SetValuesRestoresTheSideThatWasNotChanged) {
  Widget w = Make({{XsNminimum, 10}, {XsNmaximum, 100}});
  {
    Warnings warnings;
    // Only the maximum was set, so it is the one to go back, to 100; the minimum of 10 is left
    // alone. Setting the minimum to 200 below is the mirror case.
    XtVaSetValues(w, XsNmaximum, 5, nullptr);
    EXPECT_EQ(warnings.Count("XsMeter: maximum smaller then minimum (using old maximum )."), 1)
        << warnings.Text();
    EXPECT_EQ(Part(w).maximum, 100);
    EXPECT_EQ(Part(w).minimum, 10);
  }
  {
    Warnings warnings;
    XtVaSetValues(w, XsNminimum, 200, nullptr);
    EXPECT_EQ(warnings.Count("XsMeter: maximum smaller then minimum (using old minimum)."), 1)
        << warnings.Text();
    EXPECT_EQ(Part(w).minimum, 10);
  }
  {
    // Minimum cut to a multiple of the graduation, maximum rounded up.
    Warnings warnings;
    XtVaSetValues(w, XsNminimum, -15, XsNmaximum, 91, nullptr);
    // The cut goes towards zero: -15 becomes -10, not -20. The maximum goes up, from 91 to 100.
    EXPECT_EQ(Part(w).minimum, -10);
    EXPECT_EQ(Part(w).maximum, 100);
    // Unlike at creation, a graduation or subgraduation that is not valid is replaced here without
    // a message.
    XtVaSetValues(w, XsNgraduation, 0, XsNsubGraduation, -1, nullptr);
    EXPECT_EQ(Part(w).graduation, 10);
    EXPECT_EQ(Part(w).sub_graduation, 2);
    EXPECT_EQ(warnings.CountStartingWith("XsMeter:"), 0) << warnings.Text();
  }
  Widget log = Make({{XsNscaleLog, True}, {XsNminimum, 10}, {XsNmaximum, 1000}});
  {
    Warnings warnings;
    XtVaSetValues(log, XsNmaximum, 5, nullptr);
    EXPECT_EQ(warnings.Count("XsMeter: maximum out of range (using old maximum)."), 1)
        << warnings.Text();
    EXPECT_EQ(Part(log).maximum, 1000);
    XtVaSetValues(log, XsNmaximum, 555, nullptr);
    // A change rounds 555 up to 560, while creation cut 1234 down to 1230.
    EXPECT_EQ(Part(log).maximum, 560);
  }
}

TEST_F(Meter, PointerOnAHalfDialSelectsMinimumAndMiddle) {
  Widget w = Make({{XsNscaleAngle, XsHALF}, {XmNwidth, 240}, {XmNheight, 160}});
  std::vector<XsMeterCallbackStruct> calls;
  XtAddCallback(
      w, XsNselectCallback,
      [](Widget, XtPointer data, XtPointer call) {
        // The struct is copied, since the call data need not outlive the callback.
        static_cast<std::vector<XsMeterCallbackStruct> *>(data)->push_back(
            *static_cast<XsMeterCallbackStruct *>(call));
      },
      &calls);
  XsMeterPart &m = Part(w);
  struct {
    int dx, dy;
    int value;
  } presses[] = {{-40, 0, 0}, {0, -40, 50}, {40, 0, 100}, {40, 30, 100}};
  for (auto &p : presses) {
    // The event is zeroed and gets just the fields set here. Calling the action directly places
    // the press exactly, without moving the real pointer.
    XEvent ev = {};
    ev.xbutton.type = ButtonPress;
    ev.xbutton.display = XtDisplay(w);
    ev.xbutton.window = XtWindow(w);
    ev.xbutton.button = 1;
    ev.xbutton.x = m.center_x + p.dx;
    ev.xbutton.y = m.center_y + p.dy;
    XtCallActionProc(w, "select_action", &ev, nullptr, 0);
    ASSERT_FALSE(calls.empty());
    // A selection is told from data input by its reason, 40 instead of 0, and by the descriptor
    // -1.
    EXPECT_EQ(calls.back().reason, 40);
    EXPECT_EQ(calls.back().fd, -1);
    EXPECT_EQ(calls.back().value, p.value) << p.dx << "," << p.dy;
    EXPECT_EQ(m.value, p.value);
  }
  EXPECT_EQ(calls.size(), 4u);
}

// The proposed size is at least 100 wide and follows the dial's shape: as high as wide at 90
// degrees, half as high at 180, and five sixths at 270, so 100 gives 83 and 120 gives 100. The
// answer is yes only where the request already has that size.
TEST_F(Meter, GeometryQueryProposesTheDialShape) {
  struct {
    int angle;
    XtGeometryMask mode;
    int width, height;
    XtGeometryResult result;
    int reply_width, reply_height;
  } cases[] = {
      {270, CWWidth | CWHeight, 50, 50, XtGeometryNo, 100, 83},
      {180, CWWidth | CWHeight, 50, 50, XtGeometryNo, 100, 50},
      {90, CWWidth | CWHeight, 99, 99, XtGeometryNo, 100, 100},
      {90, CWWidth | CWHeight, 120, 120, XtGeometryYes, 120, 120},
      {180, CWWidth | CWHeight, 120, 70, XtGeometryNo, 120, 60},
      {270, CWWidth | CWHeight, 120, 100, XtGeometryYes, 120, 100},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.angle);
    Widget w = Make({{XsNscaleAngle, c.angle}}, false);
    Warnings warnings;
    XtWidgetGeometry request = {}, reply = {};
    request.request_mode = c.mode;
    request.width = (Dimension)c.width;
    request.height = (Dimension)c.height;
    EXPECT_EQ(XtQueryGeometry(w, &request, &reply), c.result);
    EXPECT_EQ(reply.width, c.reply_width);
    EXPECT_EQ(reply.height, c.reply_height);
    EXPECT_EQ(warnings.Count("XsMeter: query Geometry."), 1);
    // A request for the width alone leaves the height open, so the answer is Almost even for a
    // fitting width.
    request.request_mode = CWWidth;
    EXPECT_EQ(XtQueryGeometry(w, &request, &reply), XtGeometryAlmost);
    XtDestroyWidget(w);
  }
}

TEST_F(Meter, AScaleBackgroundOfZeroIsTheParentsBackground) {
  Pixel yellow = widgettest::Color("yellow");
  // Set before the meter is created, because the meter takes over its parent's background while it
  // is made.
  XtVaSetValues(form_, XmNbackground, yellow, nullptr);
  Widget w = Make({{XsNscaleBackground, 0}}, false);
  EXPECT_EQ(Part(w).scale_background, yellow);
}

TEST_F(Meter, SetValueOutOfRangeWarnsAndClamps) {
  Widget w = Make({{XmNwidth, 150}, {XmNheight, 150}});
  struct {
    int value;
    const char *message;
    int shown;
  } cases[] = {{150, "XsMeter: value out of range using maximum.", 100},
               {-3, "XsMeter: value out of range using minimum.", 0},
               {42, nullptr, 42}};
  // The cases run on one widget, so 42 also shows that a normal value is taken after two clamped
  // ones.
  for (auto &c : cases) {
    Warnings warnings;
    XsMeterSetValue(w, c.value);
    if (c.message) {
      EXPECT_EQ(warnings.Count(c.message), 1) << warnings.Text();
    } else {
      EXPECT_TRUE(warnings.All().empty()) << warnings.Text();
    }
    EXPECT_EQ(Part(w).value, c.shown);
  }
}

// With minimum and maximum both 100 the span is zero, and a needle placed by its share of the span
// would need 0 / 0. It must stand at 180 degrees on both kinds of scale.
TEST_F(Meter, AScaleWithoutSpanDrawsTheNeedleAtTheStart) {
  Pixel white = widgettest::Color("white");
  for (bool log : {false, true}) {
    SCOPED_TRACE(log);
    Widget w = Make({{XsNscaleLog, log},
                     {XsNminimum, 100},
                     {XsNmaximum, 100},
                     {XsNgraduation, 1},
                     {XsNsubGraduation, 1},
                     {XsNscaleBackground, (long)white},
                     {XmNwidth, 180},
                     {XmNheight, 180}});
    XsMeterPart &m = Part(w);
    EXPECT_EQ(m.minimum, 100);
    EXPECT_EQ(m.maximum, 100);
    XsMeterSetValue(w, 100);
    widgettest::Shot shot(w);
    unsigned face = widgettest::Rgb(white);
    EXPECT_NE(PixelAlong(shot, w, 180, m.radius * 0.5), face);
    EXPECT_EQ(PixelAlong(shot, w, 135, m.radius * 0.5), face);
    XtDestroyWidget(w);
  }
}

TEST_F(Meter, ASizeNoPixmapCanHoldDrawsNothing) {
  // A shell of its own, so that the shared one keeps its size.
  Widget shell = XtVaAppCreateShell("huge", "Quon", topLevelShellWidgetClass, quontest::Dpy(),
                                    nullptr);
  Warnings warnings;
  // 40000 still fits Xt's 16 bit Dimension, so the toolkit passes the size on and the widget
  // itself has to refuse it.
  Widget w = XtVaCreateManagedWidget("meter", xsMeterWidgetClass, shell, XmNwidth, 40000,
                                     XmNheight, 40000, nullptr);
  XtRealizeWidget(shell);
  quontest::Pump();
  EXPECT_EQ(warnings.CountStartingWith("XsMeter: widget too large"), 1) << warnings.Text();
  // Without the pixmap `dial` stays None. The calls after it must cope with that, as drawing into
  // None would be a protocol error.
  EXPECT_EQ(Part(w).dial, 0u);
  XsMeterSetValue(w, 10);
  XtVaSetValues(w, XsNmaximum, 50, nullptr);
  quontest::Pump();
  // Still connected: the server answers.
  XSync(XtDisplay(w), False);
  XtDestroyWidget(shell);
  quontest::Pump();
}

// ---- data channels --------------------------------------------------------------

struct Received {
  Widget widget;
  int fd;
  int value;
  long ms;
};

// Wall clock time in milliseconds, used only for differences between two calls.
long NowMs() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return tv.tv_sec * 1000L + tv.tv_usec / 1000;
}

// Checks what marks a call from a data channel, reason 0 and no event, and notes the time of
// arrival. It also sets the value on the widget, where the test later finds it.
void Record(Widget w, XtPointer data, XtPointer call) {
  auto *cbs = static_cast<XsMeterCallbackStruct *>(call);
  EXPECT_EQ(cbs->reason, 0);
  EXPECT_EQ(cbs->event, nullptr);
  static_cast<std::vector<Received> *>(data)->push_back({w, cbs->fd, cbs->value, NowMs()});
  XsMeterSetValue(w, cbs->value);
}

class MeterChannel : public Meter {
 protected:
  void SetUp() override {
    Meter::SetUp();
    ASSERT_EQ(pipe(fds_), 0);
  }
  void TearDown() override {
    for (int fd : fds_)
      if (fd >= 0) close(fd);
    Meter::TearDown();
  }
  void CloseWriter() {
    close(fds_[1]);
    // The -1 keeps TearDown from closing the number again, which might by then belong to another
    // descriptor.
    fds_[1] = -1;
  }
  int fds_[2] = {-1, -1};
};

TEST_F(MeterChannel, TwoEntriesAlternateAndTheSecondPauses) {
  Widget a = Make({{XsNmaximum, 1000}});
  Widget b = Make({{XsNmaximum, 1000}});
  std::vector<Received> got;
  XtAddCallback(a, XsNdataInputCallback, Record, &got);
  XtAddCallback(b, XsNdataInputCallback, Record, &got);
  // Static storage keeps the entries alive however late the input arrives. An entry names the
  // widget, the bytes for one value and the pause after it in milliseconds.
  static XsWidgetCallList list[2];
  list[0] = {a, 1, 0};
  list[1] = {b, 2, 500};
  Warnings warnings;
  EXPECT_NE(XsAddDataInput(a, fds_[0], list, 2), 0u);
  // Read in turn as 1 and 2 bytes, low byte first: 7 for a, then 02 01 = 2 + 256 = 258 for b, then
  // 9 for a and 03 00 = 3 for b. All arrive in one write, so the channel must split them itself.
  const unsigned char bytes[] = {7, 0x02, 0x01, 9, 0x03, 0x00};
  ASSERT_EQ(write(fds_[1], bytes, sizeof bytes), (ssize_t)sizeof bytes);
  ASSERT_TRUE(quontest::PumpUntil([&] { return got.size() >= 4; }, 5000));
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].widget, a);
  EXPECT_EQ(got[0].value, 7);
  EXPECT_EQ(got[0].fd, fds_[0]);
  EXPECT_EQ(got[1].widget, b);
  EXPECT_EQ(got[1].value, 0x0102);
  EXPECT_EQ(got[2].widget, a);
  EXPECT_EQ(got[2].value, 9);
  EXPECT_EQ(got[3].widget, b);
  EXPECT_EQ(got[3].value, 3);
  // The pause after each read for B; none after A.
  EXPECT_GE(got[2].ms - got[1].ms, 450);
  EXPECT_LT(got[3].ms - got[2].ms, 450);
  EXPECT_EQ(Part(b).value, 3);
  // The end of the data: one warning, and the descriptor is let go.
  CloseWriter();
  // Long enough for the pause of 500 ms after b's last value to pass before the end of the data is
  // read.
  quontest::PumpFor(1200);
  EXPECT_EQ(warnings.Count("XsDataInputControl: Data read error!"), 1) << warnings.Text();
  EXPECT_EQ(got.size(), 4u);
}

TEST_F(MeterChannel, AnEntryOfAnotherClassIsSkippedWithAWarning) {
  Widget label = XtVaCreateManagedWidget("label", xmLabelWidgetClass, form_, nullptr);
  Widget a = Make({});
  std::vector<Received> got;
  XtAddCallback(a, XsNdataInputCallback, Record, &got);
  static XsWidgetCallList list[2];
  list[0] = {label, 1, 0};
  list[1] = {a, 1, 0};
  Warnings warnings;
  ASSERT_NE(XsAddDataInput(a, fds_[0], list, 2), 0u);
  const unsigned char bytes[] = {1, 2};
  ASSERT_EQ(write(fds_[1], bytes, 2), 2);
  ASSERT_TRUE(quontest::PumpUntil([&] { return !got.empty(); }, 3000));
  // The skipped label still uses up its byte: the 1 is dropped and the meter gets the 2.
  EXPECT_EQ(got[0].value, 2);
  EXPECT_EQ(warnings.Count("XsDataInputControl: current WidgetClass isn't XsMeter, skip to the next!"),
            1)
      << warnings.Text();
  CloseWriter();
  // Lets the channel see the end of the data while `got`, to which the callback holds a pointer,
  // still exists.
  quontest::PumpFor(200);
}

TEST_F(MeterChannel, ListsOutOfBoundsAreRefused) {
  Widget a = Make({});
  static XsWidgetCallList list[256];
  // All entries start out valid, so that a refusal can come only from the count or from the one
  // entry a case spoils.
  for (XsWidgetCallList &e : list) e = {a, 1, 0};
  struct {
    int num;
    int bad_entry;
    // The counts 0, -1 and 256 are refused, and so are entries of 5 and of 0 bytes within a list
    // of 3.
    int bytes;
  } cases[] = {{0, -1, 1}, {-1, -1, 1}, {256, -1, 1}, {3, 1, 5}, {3, 2, 0}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.num);
    if (c.bad_entry >= 0) list[c.bad_entry].bytes = c.bytes;
    Warnings warnings;
    EXPECT_EQ(XsAddDataInput(a, fds_[0], list, c.num), 0u);
    EXPECT_EQ(warnings.CountStartingWith("XsAddDataInput:"), 1) << warnings.Text();
    // The list is shared by the cases, so the spoilt entry is put right again before the next one.
    if (c.bad_entry >= 0) list[c.bad_entry].bytes = 1;
  }
  // 255 entries are the longest list taken, one less than the count refused above.
  EXPECT_EQ(XsAddDataInput(a, fds_[0], list, 255) != 0, true);
  CloseWriter();
  quontest::PumpFor(200);
}

}  // namespace
