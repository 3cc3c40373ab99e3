// The strip chart XwScroll: layout, mapping, curves, history rings, the
// refresh rule, scrolling, labels, resizing and the checks of its public
// functions. Pixels of the window are read with xwd and ImageMagick, those of
// the pixmaps with XGetImage.
#include "widgets/WScrollP.h"
#include "widgettest.h"

#include <Xm/Label.h>
#include <X11/Shell.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using widgettest::Warnings;

// The result refers to the widget's live record, so a held reference sees each later change and
// must not be used after the widget is destroyed. The cast is unchecked: `w` has to be an XwScroll
// widget.
XwScrollPart &Part(Widget w) { return reinterpret_cast<XwScrollWidget>(w)->scroll; }

// One resource setting. The value is a long so that numbers, pixels and pointers fit the same
// brace list; Make turns it into an Xt Arg.
struct Res {
  const char *name;
  long value;
};

// Time and value pixels of the chart's mapping (the widget's own formulas).
long TP(const XwScrollPart &s, double x) {
  // The cast truncates before the offset is applied, and the tests must round the same way to hit
  // the same pixel. In directions other than 0 and 1 later times lie higher up: with pixmap_height
  // 500, raw 120 gives row 380, and after a shift of 400, raw 520 gives 500 + 400 - 520 = 380
  // again.
  long raw = (long)(x * s.x_factor + s.x_offset);
  if (s.direction == 0 || s.direction == 1) return raw - s.scroll_offset;
  return (long)s.pixmap_height + s.scroll_offset - raw;
}
long VP(const XwScrollPart &s, double v) {
  // In direction 0 values grow upwards, so raw 0 lands on row pixmap_height. That row exists
  // because the plot pixmap is one pixel larger than pixmap_width by pixmap_height. Elsewhere
  // values run along x from the left.
  long raw = (long)(v * s.y_factor + s.y_offset);
  return s.direction == 0 ? (long)s.pixmap_height - raw : raw;
}

// All pixels of a drawable at once.
class Pixels {
 public:
  // One request fetches the whole rectangle, so a scan of many pixels needs no round trip for
  // each. The rectangle must lie inside the drawable, or the server answers with an error.
  Pixels(Display *dpy, Drawable d, unsigned width, unsigned height)
      : image_(XGetImage(dpy, d, 0, 0, width, height, AllPlanes, ZPixmap)) {}
  ~Pixels() {
    if (image_) XDestroyImage(image_);
  }
  // The destructor frees the image, so a copy would free it a second time.
  Pixels(const Pixels &) = delete;
  Pixels &operator=(const Pixels &) = delete;
  unsigned long At(int x, int y) const {
    // ~0ul matches no pixel of the 24-bit server, so callers may scan past an edge, as LabelInk
    // does with column p - 3, without a false hit. A failed XGetImage reads the same way.
    if (!image_ || x < 0 || y < 0 || x >= image_->width || y >= image_->height) return ~0ul;
    return XGetPixel(image_, x, y);
  }

 private:
  XImage *image_;
};

// Fixture that makes charts and feeds them points. Background, grid, labels and curves have
// different colours, so a pixel's colour tells which part drew it. Pixmap pixels are compared with
// these values directly, window shots through widgettest::Rgb.
class Scroll : public quontest::XTest {
 protected:
  void SetUp() override {
    quontest::XTest::SetUp();
    red_ = widgettest::Color("red");
    white_ = widgettest::Color("white");
    blue_ = widgettest::Color("blue");
    green_ = widgettest::Color("green");
    grey_ = widgettest::Color("gray60");
  }
  Widget Make(std::vector<Res> res, bool manage = true, Widget parent = nullptr) {
    std::vector<Arg> args;
    // The defaults come first and the test's own settings after them. The later entry for a name
    // wins, which is how a test replaces the 200x100 size.
    std::vector<Res> all = {{XwNfontList, (long)widgettest::FixedFontList()},
                            {XmNbackground, (long)grey_},
                            {XwNscrollCUcolor, (long)white_},
                            {XwNscrollGridColor, (long)blue_},
                            {XwNscrollAnnotColor, (long)green_},
                            {XmNwidth, 200},
                            {XmNheight, 100}};
    all.insert(all.end(), res.begin(), res.end());
    for (const Res &r : all) {
      Arg a;
      XtSetArg(a, (String)r.name, (XtArgVal)r.value);
      args.push_back(a);
    }
    Widget w = XwCreateScroll(parent ? parent : form_, (String) "scrollWidget", args.data(),
                              (Cardinal)args.size());
    // An unmanaged chart still has its layout and pixmaps, which is enough for tests of its
    // fields. Tests that take a Shot need the managed form, pumped so that the window is mapped
    // and drawn.
    if (manage) {
      XtManageChild(w);
      quontest::Pump();
    }
    return w;
  }
  // Adds the point (time x, value y) to curve `id`. With redraw 0 a chart of several curves stores
  // the point without refreshing.
  static void Point(Widget w, int id, float x, float y, int redraw = 1) {
    float xy[2] = {x, y};
    XwScrollcurve(w, id, xy, redraw);
  }
  Pixel red_, white_, blue_, green_, grey_;
};

// Ascent minus descent of the "fixed" font, the measure from which the layout test derives the
// label strip and the top margin.
int FixedHeight() {
  XFontStruct *f = XLoadQueryFont(quontest::Dpy(), "fixed");
  int h = f->ascent - f->descent;
  XFreeFont(quontest::Dpy(), f);
  return h;
}

// Width in pixels of `text` in the font the charts are given, for the room beside the plot that
// the value labels take.
int FixedWidth(const char *text) {
  XFontStruct *f = XLoadQueryFont(quontest::Dpy(), "fixed");
  int width = XTextWidth(f, text, (int)strlen(text));
  XFreeFont(quontest::Dpy(), f);
  return width;
}

// The resources of an initialised class (its superclasses' included), by
// name: their classes, one per entry of that name.
std::map<std::string, std::vector<std::string>> ResourceClasses(WidgetClass wc) {
  // Before a class is initialised XtGetResourceList returns just the resources it declares itself;
  // afterwards the inherited ones are merged in.
  XtInitializeWidgetClass(wc);
  XtResourceList list = nullptr;
  Cardinal count = 0;
  XtGetResourceList(wc, &list, &count);
  std::map<std::string, std::vector<std::string>> out;
  for (Cardinal i = 0; i < count; i++)
    out[list[i].resource_name].push_back(list[i].resource_class ? list[i].resource_class : "");
  // Xt allocates the list for the caller. The names were copied into strings above, so nothing in
  // `out` points into it.
  XtFree((char *)list);
  return out;
}

TEST_F(Scroll, ResourcesKeepTheirSpellingsAndClasses) {
  std::map<std::string, std::vector<std::string>> classes = ResourceClasses(xwScrollWidgetClass);
  // Pairs of resource name and class. In some the name has the capital and the class has not;
  // resource files match both by exact spelling, so a change of case would break them.
  const std::pair<const char *, const char *> expected[] = {
      {"inputCallback", ""},
      {"exposeCallback", "ExposeCallback"},
      {"resizeCallback", "ResizeCallback"},
      {"scrolldirection", "Scrolldirection"},
      {"scrollBorder", "ScrollBorder"},
      {"scrollGridScale", "ScrollGridScale"},
      {"scrollScale", "ScrollScale"},
      {"scrollAnnotColor", "ScrollAnnotColor"},
      {"scrollGridColor", "ScrollGridColor"},
      {"scrollCUcolor", "ScrollCUcolor"},
      {"scrollAnnotXNdec", "ScrollAnnotXNdec"},
      {"scrollAnnotYNdec", "ScrollAnnotYNdec"},
      {"scrollAnnotXNgrid", "ScrollAnnotXNgrid"},
      {"scrollAnnotYNgrid", "ScrollAnnotYNgrid"},
      {"scrollNcurves", "ScrollNcurves"},
      {"scrollAnnotation", "ScrollAnnotation"},
      {"ScrollAddvalue", "scrollAddvalue"},
      {"ScrollCurve", "ScrollCurve"},
      {"ScrollAddtext", "scrollAddtext"},
      {"fontList", "FontList"},
      {"ScrollHistory", "scrollHistory"},
      {"ScrollHistorysize", "scrollHistorysize"},
      // Core's: the class adds no second list of that name.
      {"destroyCallback", "Callback"},
  };
  // Comparing with a one-element vector checks for presence and uniqueness together: a missing
  // name yields an empty vector, a name declared twice yields two entries.
  for (auto &e : expected)
    EXPECT_EQ(classes[e.first], std::vector<std::string>{e.second}) << e.first;
  // The header's names reach them.
  Widget w = Make({{XwNscrollAddvalue, True}, {XwNscrollHistory, True}, {XwNscrollHistorysize, 7},
                   {XwNscrollAddtext, (long)"heading"}, {XwNscrollCurve, (long)red_}},
                  false);
  XwScrollPart &s = Part(w);
  EXPECT_TRUE(s.add_value);
  EXPECT_TRUE(s.history);
  EXPECT_EQ(s.history_size, 7);
  EXPECT_STREQ(s.add_text, "heading");
  // Giving XwNscrollCurve at creation already adds a curve in that colour, with its history ring
  // set up.
  EXPECT_EQ(s.curve_count, 1);
  EXPECT_EQ(s.curves[0].color, red_);
  EXPECT_EQ(s.curves[0].hist_size, 7);
}

// Checks the default layout against sizes worked out from the font, then asks the server for the
// real size of the plot pixmap.
TEST_F(Scroll, DefaultsLayOutTwoHundredByOneHundred) {
  Widget w = Make({}, false);
  XwScrollPart &s = Part(w);
  int h = FixedHeight();
  int label = FixedWidth(" 1000") + 2;
  // The label strip at the bottom and a margin of half a label at the top are taken off. With h =
  // 9 that leaves 100 - 11 - 4 = 85 rows, starting at plot_y 4.
  EXPECT_EQ(s.plot_height, 100 - (h + 2) - h / 2);
  EXPECT_EQ(s.plot_y, h / 2);
  EXPECT_EQ(s.plot_x, label);
  EXPECT_EQ(s.plot_width, 200 - label);
  // The pixmap holds five views along the time axis, so the chart can move on for a while before
  // its contents must be shifted.
  EXPECT_EQ(s.pixmap_width, 5 * s.plot_width);
  EXPECT_EQ(s.pixmap_height, s.plot_height);
  EXPECT_EQ(s.annot_size, h + 2);
  EXPECT_EQ(s.annotation, 18);
  EXPECT_EQ(std::vector<float>(s.scale, s.scale + 4), (std::vector<float>{0, 100, 0, 100}));
  EXPECT_EQ(std::vector<float>(s.grid_scale, s.grid_scale + 4),
            (std::vector<float>{0, 10, 0, 10}));
  EXPECT_EQ(s.ncurves, 10);
  EXPECT_EQ(s.curve_count, 0);
  EXPECT_NE(s.annot_pixmap, 0u);
  EXPECT_EQ(s.history_size, 2 * s.plot_width);
  Window root;
  int x, y;
  unsigned pw, ph, border, depth;
  XGetGeometry(XtDisplay(w), s.plot_pixmap, &root, &x, &y, &pw, &ph, &border, &depth);
  // The extra column and row hold the pixels at pixmap_width and pixmap_height, where the ends of
  // the scales fall.
  EXPECT_EQ(pw, s.pixmap_width + 1u);
  EXPECT_EQ(ph, s.pixmap_height + 1u);
}

TEST_F(Scroll, TheOriginLiesAtColumnPlotWidthAndTheFirstViewStartsAtZero) {
  Widget w = Make({});
  XwScrollPart &s = Part(w);
  ASSERT_EQ(XwScrollAddcurve(w, red_), 0);
  Point(w, 0, 0, 0);
  EXPECT_EQ(s.shown_offset, 0);
  // A segment needs two points, so nothing can be checked after the first one alone.
  Point(w, 0, 5, 0);
  EXPECT_EQ(widgettest::PixelOf(XtDisplay(w), s.plot_pixmap, s.plot_width, s.plot_height), red_);
  // On the window, the segment ends at the leading edge of the view.
  widgettest::Shot shot(w);
  ASSERT_TRUE(shot.Ok());
  EXPECT_EQ(shot.At(s.plot_x + s.plot_width - 1, s.plot_y + s.plot_height),
            widgettest::Rgb(red_));
}

// Time 0 lies one view into a pixmap of five, which leaves four views of 100 units each, hence
// 400. With L = 160, time 400 is at column 160 + 640 = 800, the right end; the shift by 4 * L
// brings it back to column 160.
TEST_F(Scroll, TheFirstShiftComesAtTime400AndTheViewGoesOn) {
  Widget w = Make({});
  XwScrollPart &s = Part(w);
  ASSERT_EQ(XwScrollAddcurve(w, red_), 0);
  long L = s.plot_width;
  int t = 0;
  // The curve runs between two value lines of the grid (55).
  for (; t < 1000 && s.scroll_offset == 0; t++) {
    Point(w, 0, (float)t, 55);
    if (t == 399) {
      // Before the shift: the newest segment at the leading edge of the view.
      widgettest::Shot before(w);
      EXPECT_EQ(before.At(s.plot_x + (int)L - 1, s.plot_y + (int)VP(s, 55)),
                widgettest::Rgb(red_));
    }
  }
  // The loop raises t once more after the point that caused the shift, so t - 1 is that point's
  // time. One unit either way allows for truncation to whole pixels.
  EXPECT_GE(t - 1, 399);
  EXPECT_LE(t - 1, 401);
  EXPECT_EQ(s.scroll_offset, 4 * L);
  for (int more = 0; more < 30; more++, t++) Point(w, 0, (float)t, 55);
  widgettest::Shot after(w);
  ASSERT_TRUE(after.Ok());
  int row = s.plot_y + (int)VP(s, 55);
  // The curve at the leading edge, and along the whole view but where the
  // time lines drawn after the shift cross it.
  EXPECT_EQ(after.At(s.plot_x + (int)L - 1, row), widgettest::Rgb(red_));
  int red = 0;
  for (int x = s.plot_x; x < s.plot_x + L; x++) red += after.At(x, row) == widgettest::Rgb(red_);
  // A view of 100 units with a line every 10 is crossed by 10 or 11 time lines, so up to 12
  // columns may show another colour.
  EXPECT_GE(red, L - 12);
  // The time grid keeps its spacing of 10 units (L / 10 pixels).
  int scan = s.plot_y + (int)VP(s, 45);
  std::vector<int> lines;
  for (int x = s.plot_x; x <= s.plot_x + L; x++)
    if (after.At(x, scan) == widgettest::Rgb(blue_)) lines.push_back(x);
  ASSERT_GE(lines.size(), 9u);
  for (size_t i = 1; i < lines.size(); i++) {
    // Lines fall on whole pixels, so for L = 165 the gaps are 16 or 17 rather than 16.5.
    EXPECT_NEAR(lines[i] - lines[i - 1], L / 10.0, 1.0) << i;
  }
}

// Annotation-colour pixels of the label strip around column p.
int LabelInk(const Pixels &strip, int p, int height, unsigned long ink) {
  // Seven columns are searched because a label's glyphs may leave the exact column of its line
  // blank.
  int n = 0;
  for (int x = p - 3; x <= p + 3; x++)
    for (int y = 0; y < height; y++) n += strip.At(x, y) == ink;
  return n;
}

TEST_F(Scroll, TimeLabelsGoOnEveryNgridPlusOneLine) {
  for (int ngrid : {0, 1, 2}) {
    SCOPED_TRACE(ngrid);
    Widget w = Make({{XwNscrollAnnotXNgrid, ngrid}, {XmNwidth, 400}}, false);
    XwScrollPart &s = Part(w);
    Pixels strip(XtDisplay(w), s.annot_pixmap, s.pixmap_width, s.annot_size);
    int line = 0;
    // Column 0 stands for time -100, one view before the origin, and counting starts there: with
    // ngrid 2 the labelled lines are -100, -70, -40 and so on. The last 20 pixels are left out,
    // since a label there may be cut off.
    for (double v = -100; TP(s, v) < s.pixmap_width - 20; v += 10, line++) {
      bool labelled = line % (ngrid + 1) == 0;
      EXPECT_EQ(LabelInk(strip, (int)TP(s, v), s.annot_size, green_) > 0, labelled) << v;
    }
    // Guards against a loop that ends early and so proves nothing; the pixmap spans about 500
    // units, or 50 lines.
    EXPECT_GT(line, 30);
    XtDestroyWidget(w);
  }
}

// The same shift rule as for the horizontal chart, turned upright: time runs towards row 0, so the
// newest point appears at the top of the view.
TEST_F(Scroll, UpwardChartsAddAtTheTopAndShiftWhenTheTopIsReached) {
  Widget w = Make({{XwNscrolldirection, XwScrollVerticalUp}});
  XwScrollPart &s = Part(w);
  EXPECT_EQ(s.pixmap_height, 5 * s.plot_height);
  ASSERT_EQ(XwScrollAddcurve(w, red_), 0);
  Point(w, 0, 0, 55);
  Point(w, 0, 5, 55);
  widgettest::Shot shot(w);
  EXPECT_EQ(shot.At(s.plot_x + (int)VP(s, 55), s.plot_y), widgettest::Rgb(red_));
  int t = 2;
  for (; t < 1000 && s.scroll_offset == 0; t++) Point(w, 0, (float)t, 50);
  EXPECT_GE(t - 1, 399);
  EXPECT_LE(t - 1, 401);
  EXPECT_EQ(s.scroll_offset, 4 * s.plot_height);
  // The shift has to bring the newest point back inside the pixmap. With plot_height 85, time 400
  // moves from row 0 to row 425 + 340 - 425 = 340.
  EXPECT_GT(TP(s, t - 1), 0);
}

TEST_F(Scroll, OtherDirectionsLayOutVerticallyAndNeverScroll) {
  Widget w = Make({{XwNscrolldirection, 5}}, false);
  XwScrollPart &s = Part(w);
  EXPECT_EQ(s.pixmap_width, s.plot_width);
  EXPECT_EQ(s.pixmap_height, 5 * s.plot_height);
  ASSERT_EQ(XwScrollAddcurve(w, red_), 0);
  // The times run to 1995, far past the 400 at which the scrolling directions shift, so the later
  // points fall outside the pixmap and must still be accepted.
  for (int t = 0; t < 2000; t += 7) Point(w, 0, (float)t, 50);
  EXPECT_EQ(s.scroll_offset, 0);
}

TEST_F(Scroll, AnnotationInsideAloneDrawsTimeLabelsInTheCurveArea) {
  Widget w = Make({{XwNscrollAnnotation, XwScrollAnnoInside}});
  XwScrollPart &s = Part(w);
  // Without labels outside the plot there is no strip, and the curve area takes the full 200x100.
  EXPECT_EQ(s.annot_pixmap, 0u);
  EXPECT_EQ(s.plot_width, 200);
  EXPECT_EQ(s.plot_height, 100);
  EXPECT_EQ(s.plot_x, 0);
  EXPECT_EQ(s.plot_y, 0);
  Pixels plot(XtDisplay(w), s.plot_pixmap, s.pixmap_width + 1, s.pixmap_height + 1);
  int ink = 0;
  // Labels may appear only near the lower edge. Rows 85 to 100 must contain some ink and rows 0 to
  // 79 none; the rows between are left unchecked as a margin.
  for (int x = 0; x <= s.pixmap_width; x++)
    for (int y = 85; y <= 100; y++) ink += plot.At(x, y) == green_;
  EXPECT_GT(ink, 0);
  int upper = 0;
  for (int x = 0; x <= s.pixmap_width; x++)
    for (int y = 0; y < 80; y++) upper += plot.At(x, y) == green_;
  EXPECT_EQ(upper, 0);
}

TEST_F(Scroll, AVerticalChartWithoutSideLabelsKeepsItsOtherLabels) {
  Warnings warnings;
  Widget w = Make({{XwNscrolldirection, XwScrollVertical},
                   {XwNscrollAnnotation, XwScrollAnnoBottom}});
  XwScrollPart &s = Part(w);
  EXPECT_EQ(warnings.Count("Bad size, Annotation set to XwScrollNoAnno"), 0) << warnings.Text();
  EXPECT_EQ(s.annotation, XwScrollAnnoBottom);
  // The strip holds time labels, which a vertical chart has at its side. With bottom labels alone
  // its size is 0, and that must not be taken for a chart with no room for labels.
  EXPECT_EQ(s.annot_size, 0);
  EXPECT_EQ(s.annot_pixmap, 0u);
  // The value labels along the bottom edge are on the window.
  widgettest::Shot shot(w);
  int ink = 0;
  for (int x = 0; x < 200; x++)
    for (int y = s.plot_y + s.plot_height + 1; y < 100; y++)
      ink += shot.At(x, y) == widgettest::Rgb(green_);
  EXPECT_GT(ink, 0);
}

// A height change of 10 keeps the drawn pixels, while one of 30 starts afresh: the curve is lost
// without history and drawn again at its new row with it.
TEST_F(Scroll, ResizeKeepsTheViewWhenTheSizeChangesLittle) {
  struct {
    int grow;
    Bool history;
    bool kept_in_place;
    bool redrawn;
  } cases[] = {{10, False, true, false}, {30, False, false, false}, {30, True, false, true}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.grow);
    SCOPED_TRACE(c.history);
    Widget w = Make({{XwNscrollHistory, c.history}});
    XwScrollPart &s = Part(w);
    ASSERT_EQ(XwScrollAddcurve(w, red_), 0);
    for (int t = 0; t <= 50; t++) Point(w, 0, (float)t, 50);
    ASSERT_NE(s.expose_count, 0);
    // Taken before the resize, because VP depends on the pixmap height, which changes with the
    // layout.
    long old_row = VP(s, 50);
    XtResizeWidget(w, 200, (Dimension)(100 + c.grow), 0);
    quontest::Pump();
    long col = TP(s, 25);
    unsigned long at_old = widgettest::PixelOf(XtDisplay(w), s.plot_pixmap, (int)col, (int)old_row);
    unsigned long at_new =
        widgettest::PixelOf(XtDisplay(w), s.plot_pixmap, (int)col, (int)VP(s, 50));
    EXPECT_EQ(at_old == red_, c.kept_in_place);
    // Kept pixels do not move, so they match the new mapping only if value 50 still falls on the
    // same row. Going from row 43 to row 48, say, a kept curve must be missing at 48.
    EXPECT_EQ(at_new == red_, c.redrawn || (c.kept_in_place && VP(s, 50) == old_row));
    XtDestroyWidget(w);
    quontest::Pump();
  }
}

// Six points go into a ring of four, so times 3 to 6 remain. Time 4.5 lies halfway between 40 and
// 50 and gives 45; times 2 and 7 are outside the ring and give 999999, while an unknown curve
// gives 0.
TEST_F(Scroll, HistoryKeepsTheLastPointsAndInterpolates) {
  Widget w = Make({{XwNscrollHistory, True}, {XwNscrollHistorysize, 4}});
  ASSERT_EQ(XwScrollAddcurve(w, red_), 0);
  for (int t = 1; t <= 6; t++) Point(w, 0, (float)t, 10.0f * t);
  EXPECT_FLOAT_EQ(XwScrollGetValue(w, 0, 4.5f), 45.0f);
  EXPECT_FLOAT_EQ(XwScrollGetValue(w, 0, 2.0f), 999999.0f);
  EXPECT_FLOAT_EQ(XwScrollGetValue(w, 0, 7.0f), 999999.0f);
  EXPECT_FLOAT_EQ(XwScrollGetValue(w, 1, 4.5f), 0.0f);
  float *xs = nullptr, *ys = nullptr;
  int count = -1;
  // Copies the ring out oldest first into arrays that the caller must release with free.
  XwScrollhistory(w, 0, &xs, &ys, &count);
  ASSERT_EQ(count, 4);
  for (int i = 0; i < 4; i++) {
    EXPECT_FLOAT_EQ(xs[i], 3.0f + i);
    EXPECT_FLOAT_EQ(ys[i], 30.0f + 10 * i);
  }
  free(xs);
  free(ys);
  // Invalid ids leave the out-arguments as they were.
  float *untouched = nullptr;
  count = -1;
  XwScrollhistory(w, 5, &untouched, &untouched, &count);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(untouched, nullptr);
  // A new scale empties the rings.
  static float scale[4] = {0, 50, 0, 100};
  XtVaSetValues(w, XwNscrollScale, scale, nullptr);
  EXPECT_EQ(Part(w).current_x, 0.0f);
  EXPECT_EQ(Part(w).curves[0].points, 0);
  EXPECT_FLOAT_EQ(XwScrollGetValue(w, 0, 4.5f), 999999.0f);
  EXPECT_FLOAT_EQ(Part(w).scale[1], 50.0f);
  // The widget keeps its own copy of the scale, so the caller's array is not the one in use.
  EXPECT_NE(Part(w).scale, scale);
}

// Two points share time 2. Asking for exactly 2 finds the first stored, 20, while 2.5 is
// interpolated from the later one: halfway between 30 and 40.
TEST_F(Scroll, PointsOfTheSameTimeGiveTheEarlierValue) {
  Widget w = Make({{XwNscrollHistory, True}, {XwNscrollHistorysize, 8}}, false);
  ASSERT_EQ(XwScrollAddcurve(w, red_), 0);
  Point(w, 0, 2, 20);
  Point(w, 0, 2, 30);
  Point(w, 0, 3, 40);
  EXPECT_FLOAT_EQ(XwScrollGetValue(w, 0, 2.0f), 20.0f);
  EXPECT_FLOAT_EQ(XwScrollGetValue(w, 0, 2.5f), 35.0f);
}

// Without history the answer is 0, not the 999999 that a chart with history gives for a time it
// does not hold.
TEST_F(Scroll, WithoutHistoryValuesAreZero) {
  Widget w = Make({{XwNscrollHistorysize, -3}}, false);
  ASSERT_EQ(XwScrollAddcurve(w, red_), 0);
  Point(w, 0, 1, 10);
  Point(w, 0, 2, 20);
  EXPECT_FLOAT_EQ(XwScrollGetValue(w, 0, 1.5f), 0.0f);
  // A negative size counts as 0, which means twice the plot length.
  EXPECT_EQ(Part(w).history_size, 2 * Part(w).plot_width);
}

TEST_F(Scroll, TheCurveTableGrowsByTen) {
  Widget w = Make({}, false);
  for (int i = 0; i < 10; i++) ASSERT_EQ(XwScrollAddcurve(w, red_), i);
  // Set before the table grows, to show that growth carries existing entries over; the new entries
  // beyond the added curve must be zeroed.
  XwScrollSettext(w, 9, (String) "nine");
  EXPECT_EQ(XwScrollAddcurve(w, blue_), 10);
  XwScrollPart &s = Part(w);
  EXPECT_EQ(s.ncurves, 20);
  EXPECT_STREQ(s.curves[9].text, "nine");
  EXPECT_EQ(s.curves[10].color, blue_);
  EXPECT_EQ(s.curves[11].color, 0u);
  EXPECT_EQ(s.curves[11].text, nullptr);
  XtVaSetValues(w, XwNscrollNcurves, 35, nullptr);
  EXPECT_EQ(Part(w).ncurves, 35);
  EXPECT_EQ(Part(w).curves[34].hist_x, nullptr);
  // The capacity can be raised but not lowered, so a smaller number leaves the table at 35.
  XtVaSetValues(w, XwNscrollNcurves, 5, nullptr);
  EXPECT_EQ(Part(w).ncurves, 35);
  // A negative capacity counts as 0: the first curve grows the table.
  Widget none = Make({{XwNscrollNcurves, -4}}, false);
  EXPECT_EQ(XwScrollAddcurve(none, red_), 0);
  EXPECT_EQ(Part(none).ncurves, 10);
}

TEST_F(Scroll, SettextWithAnEmptyTextRemovesIt) {
  Widget w = Make({}, false);
  ASSERT_EQ(XwScrollAddcurve(w, red_), 0);
  XwScrollSettext(w, 0, (String) "curve");
  EXPECT_STREQ(Part(w).curves[0].text, "curve");
  XwScrollSettext(w, 0, (String) "");
  EXPECT_EQ(Part(w).curves[0].text, nullptr);
  XwScrollSettext(w, 0, (String) "again");
  XwScrollSettext(w, 0, nullptr);
  EXPECT_EQ(Part(w).curves[0].text, nullptr);
  XwScrollSettext(w, 3, (String) "no such curve");
}

// current_x advances only on a refresh. With one curve redraw 0 is overridden and it becomes 30;
// with two it stays at 30 through times 40 and 41 until the point at 42 asks for a redraw.
TEST_F(Scroll, OneCurveAlwaysRefreshesSeveralOnlyWhenAsked) {
  Widget w = Make({});
  XwScrollPart &s = Part(w);
  ASSERT_EQ(XwScrollAddcurve(w, red_), 0);
  Point(w, 0, 30, 10, 0);
  EXPECT_EQ(s.current_x, 30.0f);
  ASSERT_EQ(XwScrollAddcurve(w, blue_), 1);
  Point(w, 1, 40, 10, 0);
  Point(w, 0, 41, 10, 0);
  EXPECT_EQ(s.current_x, 30.0f);
  Point(w, 1, 42, 10, 1);
  EXPECT_EQ(s.current_x, 42.0f);
}

TEST_F(Scroll, AnInvalidIdIsReportedOnTheWarningChannelAndOnStandardError) {
  Widget w = Make({}, false);
  ASSERT_EQ(XwScrollAddcurve(w, red_), 0);
  quontest::TempDir dir;
  std::string file = dir.File("stderr");
  // Flushed before the switch so that earlier buffered output stays out of the file, and again
  // before switching back so that the message is in it.
  fflush(stderr);
  int saved = dup(2);
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  dup2(fd, 2);
  close(fd);
  Warnings warnings;
  Point(w, 0, 5, 5);
  Point(w, 1, 5, 5);
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  const std::string text = "XwScrollcurve:   ERROR   given ID: 1  is not initialized";
  EXPECT_EQ(warnings.Count(text), 1) << warnings.Text();
  quontest::Bytes err = quontest::ReadBytes(file);
  // The trap keeps the toolkit's warning off standard error, so this text is the widget's own
  // print. It must be the whole file: no newline, and nothing from the valid call for curve 0.
  EXPECT_EQ(std::string(err.begin(), err.end()), text);
  EXPECT_EQ(Part(w).curves[1].points, 0);
}

// Calls on a label must return the neutral result (-1 for a new curve, 0 for a value), leave
// out-arguments alone and warn once under the function's own name.
TEST_F(Scroll, AWidgetOfAnotherClassIsToldByItsClass) {
  Widget label = XtVaCreateManagedWidget("label", xmLabelWidgetClass, form_, nullptr);
  Warnings warnings;
  EXPECT_EQ(XwScrollAddcurve(label, 1), -1);
  EXPECT_FLOAT_EQ(XwScrollGetValue(label, 0, 1), 0.0f);
  XwScrollchangecolor(label, 0, 1);
  XwScrollvaluedisplay(label, 0, 1);
  XwScrollSettext(label, 0, (String) "x");
  float xy[2] = {1, 1};
  XwScrollcurve(label, 0, xy, 1);
  float *xs = nullptr;
  int count = -1;
  XwScrollhistory(label, 0, &xs, &xs, &count);
  EXPECT_EQ(count, -1);
  for (const char *name : {"XwScrollAddcurve", "XwScrollGetValue", "XwScrollchangecolor",
                           "XwScrollvaluedisplay", "XwScrollSettext", "XwScrollcurve",
                           "XwScrollhistory"})
    EXPECT_EQ(warnings.Count(std::string("BAD widget id in ") + name), 1) << name;
}

TEST_F(Scroll, TheGeometryQueryAlwaysAgrees) {
  Widget w = Make({}, false);
  Warnings warnings;
  XtWidgetGeometry request = {}, reply = {};
  request.request_mode = CWWidth | CWHeight;
  request.width = 33;
  request.height = 44;
  // The request differs from the chart's 200x100, so the reply shows that the wish is echoed and
  // not the current size.
  EXPECT_EQ(XtQueryGeometry(w, &request, &reply), XtGeometryYes);
  EXPECT_EQ(reply.width, 33);
  EXPECT_EQ(reply.height, 44);
  EXPECT_EQ(warnings.Count("XwScroll: query Geometry."), 1);
}

// Callbacks added by the name "destroyCallback", at creation or later, are
// Core's: Xt calls them once, without call data.
TEST_F(Scroll, DestroyCallbacksRunOnce) {
  struct Call {
    bool with_data;
    int reason;
  };
  // Static because an Xt callback is a plain function pointer: the lambda can capture nothing and
  // has to record its calls here. It outlives a round, so each round clears it first.
  static std::vector<Call> seen;
  static XtCallbackRec list[] = {{[](Widget, XtPointer, XtPointer call) {
                                    auto *cbs = static_cast<XwScrollCallbackStruct *>(call);
                                    seen.push_back({cbs != nullptr, cbs ? cbs->reason : -1});
                                  },
                                  nullptr},
                                 {nullptr, nullptr}};
  for (int by_args = 0; by_args < 2; by_args++) {
    SCOPED_TRACE(by_args);
    seen.clear();
    Widget w = by_args ? Make({{XwNdestroyCallback, (long)list}}, false) : Make({}, false);
    if (!by_args) XtAddCallback(w, XwNdestroyCallback, list[0].callback, nullptr);
    XtDestroyWidget(w);
    quontest::Pump();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].with_data);
  }
}

TEST_F(Scroll, GeometryNeverWraps) {
  // Labels and border need more than 5 pixels, so plain subtraction would go below zero. The upper
  // bounds catch a result that wrapped to a huge unsigned number, the lower ones a plot of size 0.
  Widget tiny = Make({{XmNwidth, 5}, {XmNheight, 5}, {XwNscrollBorder, True}}, false);
  EXPECT_GE(Part(tiny).plot_width, 1);
  EXPECT_LE(Part(tiny).plot_width, 5);
  EXPECT_GE(Part(tiny).plot_height, 1);
  EXPECT_LE(Part(tiny).plot_height, 5);
  ASSERT_EQ(XwScrollAddcurve(tiny, red_), 0);
  for (int t = 0; t < 1000; t += 3) Point(tiny, 0, (float)t, 50);
  // Five views of 10000 pixels pass the largest pixmap: three are kept.
  Widget wide = Make({{XmNwidth, 10000}, {XmNheight, 60}}, false);
  XwScrollPart &s = Part(wide);
  EXPECT_EQ(s.pixmap_width, 3 * s.plot_width);
  ASSERT_EQ(XwScrollAddcurve(wide, red_), 0);
  int t = 0;
  for (; t < 1000 && s.scroll_offset == 0; t++) Point(wide, 0, (float)t, 50);
  // With three views and the origin one view in, two views remain ahead: the shift comes at time
  // 200 and moves by 2 * plot_width.
  EXPECT_EQ(s.scroll_offset, 2 * s.plot_width);
  EXPECT_GE(t - 1, 199);
  EXPECT_LE(t - 1, 201);
}

TEST_F(Scroll, ASizeNoPixmapCanHoldDrawsNothing) {
  // The chart gets a shell of its own, so the huge size does not disturb the test form.
  Widget shell = XtVaAppCreateShell("huge", "Quon", topLevelShellWidgetClass, quontest::Dpy(),
                                    nullptr);
  Warnings warnings;
  Widget w = Make({{XmNwidth, 30000}, {XmNheight, 30000}}, true, shell);
  XtRealizeWidget(shell);
  quontest::Pump();
  EXPECT_EQ(warnings.CountStartingWith("XwScroll: widget too large"), 1) << warnings.Text();
  EXPECT_EQ(Part(w).plot_pixmap, 0u);
  ASSERT_EQ(XwScrollAddcurve(w, red_), 0);
  // With no plot pixmap, adding points and resizing must not send drawing requests to pixmap 0.
  for (int t = 0; t < 500; t += 50) Point(w, 0, (float)t, 50);
  XtResizeWidget(w, 30010, 30010, 0);
  // X errors arrive late; the sync brings out those of the resize before the shell is destroyed.
  XSync(XtDisplay(w), False);
  XtDestroyWidget(shell);
  quontest::Pump();
}

TEST_F(Scroll, LabelDecimalsOfTheValueAxisGetPixmapsOfTheNewLayout) {
  Widget w = Make({});
  XwScrollPart &s = Part(w);
  // Copied by value, since `s` refers to the live record and will show the new width after the
  // change.
  unsigned short before = s.plot_width;
  XtVaSetValues(w, XwNscrollAnnotYNdec, 3, nullptr);
  quontest::Pump();
  EXPECT_LT(s.plot_width, before);
  Window root;
  int x, y;
  unsigned pw, ph, border, depth;
  // The server is asked for the real sizes, because the record alone would not reveal pixmaps left
  // over from the old layout. The strip, unlike the plot pixmap, has no extra column or row.
  XGetGeometry(XtDisplay(w), s.plot_pixmap, &root, &x, &y, &pw, &ph, &border, &depth);
  EXPECT_EQ(pw, s.pixmap_width + 1u);
  XGetGeometry(XtDisplay(w), s.annot_pixmap, &root, &x, &y, &pw, &ph, &border, &depth);
  EXPECT_EQ(pw, s.pixmap_width);
  EXPECT_EQ(ph, s.annot_size);
}

}  // namespace
