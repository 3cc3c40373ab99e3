// The X window device: the display and window it is given or makes, the
// update steps of its attributes, resizing, drawing into the image and the
// pixmap, texts with and without the 2-D layer, markers, refresh and clear,
// and its fatal errors.
#include "scene3d/DevXw.h"

#include <X11/Intrinsic.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "pseudo.h"
#include "scene3d/XwRes.h"
#include "scene_test_util.h"
#include "support/files.h"
#include "support/xtest.h"

namespace {

using namespace zelv;

constexpr int kW = 120, kH = 80;

XwPart &Part(Dev dev) { return reinterpret_cast<XwDevice *>(dev)->xw; }

// A device of the tests' size on the window, with the further arguments.
Dev CreateOn(Display *d, Window window, const std::vector<DevArg> &extra) {
  std::vector<DevArg> args = {{xwDisplay, reinterpret_cast<intptr_t>(d)},
                              {xwWindow, static_cast<intptr_t>(window)},
                              {devWidth, kW},
                              {devHeight, kH}};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back({0, 0});
  return DevCreate(devXwClass, args.data());
}

// Catches the X errors of a block: the code of the last one.
class XErrors {
 public:
  explicit XErrors(Display *d) : d_(d) {
    XSync(d_, False);
    code() = 0;
    old_ = XSetErrorHandler([](Display *, XErrorEvent *e) {
      code() = e->error_code;
      return 0;
    });
  }
  ~XErrors() { XSetErrorHandler(old_); }
  int Last() {
    XSync(d_, False);
    return code();
  }

 private:
  static int &code() {
    static int c = 0;
    return c;
  }
  Display *d_;
  XErrorHandler old_;
};

bool WindowExists(Display *d, Window w) {
  XErrors errors(d);
  XWindowAttributes a;
  XGetWindowAttributes(d, w, &a);
  return errors.Last() == 0;
}

class DevXwTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DevSetResourceWidget(nullptr);
    d_ = quontest::Dpy();
    const int s = DefaultScreen(d_);
    window_ = XCreateSimpleWindow(d_, RootWindow(d_, s), 700, 500, kW, kH, 0, BlackPixel(d_, s),
                                  BlackPixel(d_, s));
    XMapRaised(d_, window_);
    XSync(d_, False);
  }
  void TearDown() override {
    for (Dev dev : devices_) DevDestroy(dev);
    XDestroyWindow(d_, window_);
    XSync(d_, False);
  }

  // A device on the test's window: black background, red foreground.
  Dev Create(const std::vector<DevArg> &extra = {}) {
    Dev dev = CreateOn(d_, window_, extra);
    if (dev) devices_.push_back(dev);
    return dev;
  }
  void Destroy(Dev dev) {
    for (auto it = devices_.begin(); it != devices_.end(); ++it)
      if (*it == dev) {
        devices_.erase(it);
        break;
      }
    DevDestroy(dev);
  }

  // The pixels of a drawable as an image (caller frees).
  XImage *Grab(Drawable drawable, int width = kW, int height = kH) {
    XSync(d_, False);
    return XGetImage(d_, drawable, 0, 0, width, height, AllPlanes, ZPixmap);
  }
  unsigned long Pixel(Dev dev, int hue, int sat, int val) {
    return XWColorPixel(Part(dev).color_table, hue, sat, val);
  }

  Display *d_ = nullptr;
  Window window_ = 0;
  std::vector<Dev> devices_;
};

// Two flat triangles of one colour (hue at full saturation and value) over
// the rectangle, all but its bottom row.
struct Cover {
  DevTriangle t[2];
  Cover(int x0, int y0, int x1, int y1, int z, int hue) : t() {
    const int xs[2][3] = {{x0, x1, x0}, {x1, x1, x0}}, ys[2][3] = {{y0, y0, y1}, {y0, y1, y1}};
    for (int n = 0; n < 2; n++)
      for (int i = 0; i < 3; i++) {
        t[n].vertex[i].point = {DevVALID, 0, xs[n][i], ys[n][i], z};
        t[n].vertex[i].color = {DevVALID, 0, hue, 65535, 65535};
      }
  }
};

int CountPixels(XImage *image, unsigned long pixel) {
  int n = 0;
  for (int y = 0; y < image->height; y++)
    for (int x = 0; x < image->width; x++) n += XGetPixel(image, x, y) == pixel;
  return n;
}

TEST_F(DevXwTest, ClassAndDefaults) {
  Dev dev = Create();
  ASSERT_NE(dev, nullptr);
  EXPECT_STREQ(devXwClass->class_name, "X11R4/5");
  const XwPart &x = Part(dev);
  EXPECT_EQ(x.use_public_colorcells, 1);
  EXPECT_EQ(x.max_colorcells, 150);
  EXPECT_EQ(x.use_2d_buffer, 0);
  EXPECT_EQ(x.colormap_window, window_);
  XWColorTable table = nullptr;
  const DevArg get[] = {{xwColorTable, reinterpret_cast<intptr_t>(&table)}, {0, 0}};
  DevGetValues(dev, get);
  EXPECT_EQ(table, x.color_table);
  EXPECT_DEATH(DevGetValues(dev, std::vector<DevArg>{{devWidth, 0}, {0, 0}}.data()), "GetValues");
}

// Given display and window stay the caller's; a device without them opens
// its own and releases both.
TEST_F(DevXwTest, GivenDisplayAndWindowStayTheCallers) {
  Dev given = Create();
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(Part(given).display, d_);
  EXPECT_EQ(Part(given).window, window_);
  Destroy(given);
  EXPECT_TRUE(WindowExists(d_, window_));

  const DevArg args[] = {{devWidth, 64}, {devHeight, 48}, {0, 0}};
  Dev own = DevCreate(devXwClass, args);
  ASSERT_NE(own, nullptr);
  const Window window = Part(own).window;
  EXPECT_NE(Part(own).display, d_);
  EXPECT_EQ(Part(own).display_given, 0);
  EXPECT_EQ(Part(own).window_given, 0);
  ASSERT_TRUE(WindowExists(d_, window));
  XWindowAttributes a;
  XGetWindowAttributes(d_, window, &a);
  EXPECT_EQ(a.width, 64);
  EXPECT_EQ(a.height, 48);
  DevDestroy(own);
  EXPECT_FALSE(WindowExists(d_, window));
}

// A resize rebuilds image, pixmaps and z-buffer at the new size and clears
// them; the window keeps its size.
TEST_F(DevXwTest, ResizeRebuildsAndClears) {
  Dev dev = Create();
  ASSERT_NE(dev, nullptr);
  Cover red(0, 0, kW - 1, kH - 1, 100, 0);
  DevDraw(dev, DevFLAT_TRIANGLES, red.t, 2);
  DevRefresh(dev, 0, 0, 0, 0);
  const DevArg size[] = {{devWidth, 50}, {devHeight, 30}, {0, 0}};
  DevSetValues(dev, size);
  const XwPart &x = Part(dev);
  EXPECT_EQ(x.image->width, 50);
  EXPECT_EQ(x.image->height, 30);
  EXPECT_EQ(x.zbuffer->width, 50);
  EXPECT_EQ(x.zbuffer->height, 30);
  for (Pixmap p : {x.draw_pixmap, x.layer_pixmap, x.layer_mask}) {
    Window root;
    int px, py;
    unsigned w, h, border, depth;
    ASSERT_TRUE(XGetGeometry(d_, p, &root, &px, &py, &w, &h, &border, &depth));
    EXPECT_EQ(w, 50u);
    EXPECT_EQ(h, 30u);
  }
  const unsigned long black = Pixel(dev, 0, 0, 0);
  XImage *pixmap = Grab(x.draw_pixmap, 50, 30);
  EXPECT_EQ(CountPixels(pixmap, black), 50 * 30);
  XDestroyImage(pixmap);
  EXPECT_EQ(CountPixels(x.image, black), 50 * 30);
  for (int i = 0; i < 50 * 30; i++) ASSERT_EQ(x.zbuffer->depth[i], 0) << i;
  XWindowAttributes a;
  XGetWindowAttributes(d_, window_, &a);
  EXPECT_EQ(a.width, kW);
  EXPECT_EQ(a.height, kH);
}

// A refresh of width and height 0 reaches from (x, y) to the far corner.
TEST_F(DevXwTest, RefreshOfSizeZeroReachesTheFarCorner) {
  Dev dev = Create({{devBackgroundVal, 65535}});
  ASSERT_NE(dev, nullptr);
  const unsigned long white = Pixel(dev, 0, 0, 65535);
  DevRefresh(dev, 20, 10, 0, 0);
  XImage *shown = Grab(window_);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(XGetPixel(shown, kW - 1, kH - 1), white);
  EXPECT_EQ(XGetPixel(shown, 20, 10), white);
  EXPECT_NE(XGetPixel(shown, 19, 10), white);
  EXPECT_NE(XGetPixel(shown, 20, 9), white);
  EXPECT_EQ(CountPixels(shown, white), (kW - 20) * (kH - 10));
  XDestroyImage(shown);
}

// A draw with no items, or a negative count, does nothing: its data is not
// even read.
TEST_F(DevXwTest, DrawWithoutItemsDoesNothing) {
  Dev dev = Create();
  ASSERT_NE(dev, nullptr);
  const XwPart &x = Part(dev);
  const unsigned long black = Pixel(dev, 0, 0, 0);
  for (int kind = 0; kind <= 9; kind++)
    for (int count : {0, -1, -100}) {
      DevDraw(dev, kind, nullptr, count);
      EXPECT_EQ(x.image_state, 0) << kind << " " << count;
      EXPECT_EQ(x.layer_state, 0) << kind << " " << count;
    }
  EXPECT_EQ(CountPixels(x.image, black), kW * kH);
  XImage *pixmap = Grab(x.draw_pixmap);
  EXPECT_EQ(CountPixels(pixmap, black), kW * kH);
  XDestroyImage(pixmap);
}

// The 3-D kinds grow the image's changed rectangle by every point they
// name; a refresh puts it.
TEST_F(DevXwTest, DrawsExtendTheChangedRectangle) {
  Dev dev = Create();
  ASSERT_NE(dev, nullptr);
  const XwPart &x = Part(dev);
  DevPoint p[3] = {
      {DevVALID, 0, 10, 20, 100}, {DevVALID, 0, 50, 5, 100}, {DevVALID, 0, 30, 60, 100}};
  DevLine line = {p[0], p[2], {DevVALID, 0, 0, 65535, 65535}};
  DevDot dot = {p[1], {DevVALID, 0, 0, 65535, 65535}};
  struct Case {
    int kind;
    void *data;
    int count;
    int x0, y0, x1, y1;
  };
  const Case cases[] = {{DevPOLYLINE_3D, p, 2, 10, 5, 50, 20},
                        {DevPOLYLINE_3D, p, 3, 10, 5, 50, 60},
                        {DevLINES_3D, &line, 1, 10, 20, 30, 60},
                        {DevPOINTS, &dot, 1, 50, 5, 50, 5}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.count));
    DevClear(dev, 0, 0, 0, 0);
    DevDraw(dev, c.kind, c.data, c.count);
    EXPECT_EQ(x.image_state, 2);
    EXPECT_EQ(x.dirty_min_x, c.x0);
    EXPECT_EQ(x.dirty_min_y, c.y0);
    EXPECT_EQ(x.dirty_max_x, c.x1);
    EXPECT_EQ(x.dirty_max_y, c.y1);
    DevRefresh(dev, 0, 0, 0, 0);
    EXPECT_EQ(x.image_state, 1);
  }
}

// The box of the pixels of a drawable that differ from `background`.
struct Box {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};
Box InkBox(XImage *image, unsigned long background) {
  Box b;
  for (int y = 0; y < image->height; y++)
    for (int x = 0; x < image->width; x++)
      if (XGetPixel(image, x, y) != background) {
        b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
      }
  return b;
}

// Alignment 0x22 centres the text's layout box on (x, y); 0x13 puts its
// left end on x and its bottom on y.
TEST_F(DevXwTest, TextAlignment) {
  Dev dev = Create();
  ASSERT_NE(dev, nullptr);
  const XwPart &x = Part(dev);
  const char text[] = "MWHM";
  int ox, ascent, width, height;
  XwTextExtents(x.text_font, text, &ox, &ascent, &width, &height);
  ASSERT_GT(width, 10);
  const int tx = 60, ty = 40;
  struct Expect {
    unsigned char alignment;
    int left, top;  // the layout box
  };
  const Expect cases[] = {{0x22, tx - width / 2, ty - height / 2},
                          {0x13, tx, ty - height},
                          {0x11, tx, ty},
                          {0x30, tx - width, ty - ascent}};
  const unsigned long black = Pixel(dev, 0, 0, 0);
  for (const Expect &c : cases) {
    DevClear(dev, 0, 0, 0, 0);
    DevText t{};
    t.x = tx, t.y = ty, t.alignment = c.alignment;
    snprintf(t.text, sizeof t.text, "%s", text);
    DevDraw(dev, DevTEXTS, &t, 1);
    XImage *pixmap = Grab(x.draw_pixmap);
    const Box ink = InkBox(pixmap, black);
    XDestroyImage(pixmap);
    SCOPED_TRACE(static_cast<int>(c.alignment));
    // The capitals fill the layout box from side to side and stand on the
    // baseline, ascent below its top.
    EXPECT_GE(ink.x0, c.left);
    EXPECT_LE(ink.x0, c.left + 2);
    EXPECT_LT(ink.x1, c.left + width);
    EXPECT_GE(ink.x1, c.left + width - 3);
    EXPECT_GE(ink.y0, c.top);
    EXPECT_EQ(ink.y1, c.top + ascent - 1);
  }
}

// The default ball marker: cells of intensity 0 leave their pixel alone,
// the others take the foreground hue at their intensity, in front of the
// centre by their depth offset; a marker across the top left corner draws
// its visible part.
TEST_F(DevXwTest, MarkersDrawTheirCells) {
  Dev dev = Create({{devForegroundHue, 0}});
  ASSERT_NE(dev, nullptr);
  const XwPart &x = Part(dev);
  const DevMarkerShape &m = devDefaultMarker;
  const unsigned long black = Pixel(dev, 0, 0, 0);
  struct Case {
    int cx, cy;
  };
  const Case cases[] = {{30, 30}, {0, 0}, {kW - 2, kH - 1}};
  for (const Case &c : cases) {
    DevClear(dev, 0, 0, 0, 0);
    DevPoint centre = {DevVALID, 0, c.cx, c.cy, 1000};
    DevDraw(dev, DevMARKERS_3D, &centre, 1);
    int drawn = 0;
    for (int i = 0; i < m.height; i++)
      for (int k = 0; k < m.width; k++) {
        const int px = c.cx - m.width / 2 + k, py = c.cy - m.height / 2 + i;
        if (px < 0 || py < 0 || px >= kW || py >= kH) continue;
        const int cell = i * m.width + k;
        const unsigned long pixel = XGetPixel(x.image, px, py);
        const uint16_t depth = x.zbuffer->depth[py * kW + px];
        if (m.intensity[cell] == 0) {
          EXPECT_EQ(pixel, black) << px << "," << py;
          EXPECT_EQ(depth, 0) << px << "," << py;
        } else {
          EXPECT_EQ(pixel, Pixel(dev, 0, 65535, m.intensity[cell])) << px << "," << py;
          EXPECT_EQ(depth, 1000 + m.depth[cell]) << px << "," << py;
          drawn++;
        }
      }
    EXPECT_GT(drawn, 0) << c.cx << "," << c.cy;
    EXPECT_EQ(CountPixels(x.image, black), kW * kH - drawn) << c.cx << "," << c.cy;
  }
  // The middle stands 462 units in front of the centre.
  EXPECT_EQ(x.zbuffer->depth[(kH - 1) * kW + kW - 2], 1000 + 462);
}

// Without the 2-D layer a text under the image's changed rectangle is
// overwritten at the refresh; with it the text stays on top.
TEST_F(DevXwTest, TextsAboveTheImageOnlyWithThe2DLayer) {
  for (int layer : {0, 1}) {
    SCOPED_TRACE(layer);
    Dev dev = Create({{xwUse2DBuffer, layer},
                      {devForegroundHue, 0},
                      {devColorspaceHueMin, 6},
                      {devColorspaceHueMax, 6}});
    ASSERT_NE(dev, nullptr);
    const unsigned long red = Pixel(dev, 0, 65535, 65535);
    DevText t{};
    t.x = 20, t.y = 40, t.alignment = 0x11;
    snprintf(t.text, sizeof t.text, "%s", "HHHH");
    DevDraw(dev, DevTEXTS, &t, 1);
    Cover blue(0, 0, kW - 1, kH - 1, 100, 43690);
    DevDraw(dev, DevFLAT_TRIANGLES, blue.t, 2);
    DevRefresh(dev, 0, 0, 0, 0);
    XImage *shown = Grab(window_);
    EXPECT_EQ(CountPixels(shown, red) > 0, layer == 1);
    EXPECT_GT(CountPixels(shown, Pixel(dev, 43690, 65535, 65535)), kW * kH / 2);
    XDestroyImage(shown);
    Destroy(dev);
  }
}

// The steps of one set_values run in their fixed order: the colour table
// before the background and foreground that look their pixels up in it,
// the resize last.
TEST_F(DevXwTest, UpdateStepsRunInTheirOrder) {
  Dev dev = Create();
  ASSERT_NE(dev, nullptr);
  const XwPart &x = Part(dev);
  const DevArg args[] = {{devWidth, 40},
                         {devHeight, 20},
                         {devBackgroundHue, 20000},
                         {devBackgroundSat, 65535},
                         {devBackgroundVal, 65535},
                         {devForegroundHue, 40000},
                         {devColorspaceHueMin, 6},
                         {devColorspaceHueMax, 6},
                         {0, 0}};
  DevSetValues(dev, args);
  EXPECT_EQ(x.color_table->hue.steps, 6);
  // Hue 20000 is red in the old one-hue table, yellow in the new one.
  const unsigned long background = Pixel(dev, 20000, 65535, 65535);
  ASSERT_NE(background, Pixel(dev, 0, 65535, 65535));
  EXPECT_EQ(CountPixels(x.image, background), 40 * 20);
  XImage *pixmap = Grab(x.draw_pixmap, 40, 20);
  EXPECT_EQ(CountPixels(pixmap, background), 40 * 20);
  XDestroyImage(pixmap);
  XGCValues values;
  XGetGCValues(d_, x.draw_gc, GCForeground, &values);
  EXPECT_EQ(values.foreground, Pixel(dev, 40000, 65535, 65535));
}

// The two counts of an axis bound its steps in either order: a window's
// colour table arrives with the hue regions and 256 value levels as the
// minima and 1 as the maxima.
TEST_F(DevXwTest, ColourSpaceCountsInEitherOrder) {
  struct Case {
    int hue_min, hue_max, val_min, val_max;
  };
  const Case cases[] = {{8, 1, 256, 1}, {1, 8, 1, 256}};
  for (const Case &c : cases) {
    Dev dev = Create({{devColorspaceHueMin, c.hue_min},
                      {devColorspaceHueMax, c.hue_max},
                      {devColorspaceValMin, c.val_min},
                      {devColorspaceValMax, c.val_max},
                      {devColorspaceValFirst, 0}});
    ASSERT_NE(dev, nullptr);
    const XWColorTable t = Part(dev).color_table;
    // 148 cells: 8 hues, then 148 div 8 values.
    EXPECT_EQ(t->hue.steps, 8) << c.hue_min;
    EXPECT_EQ(t->saturation.steps, 1) << c.hue_min;
    EXPECT_EQ(t->value.steps, 18) << c.hue_min;
    Destroy(dev);
  }
}

// "plunk", where the server lacks it, gives way to "fixed", with a warning
// for the first device on a display connection only (a connection of the
// test's own, so that no earlier test has asked yet).
TEST_F(DevXwTest, MissingMarkerFontFallsBackToFixedWithOneWarningPerDisplay) {
  XFontStruct *plunk = XLoadQueryFont(d_, "plunk");
  if (plunk) {
    XFreeFont(d_, plunk);
    GTEST_SKIP() << "the server has a font named plunk";
  }
  Display *own = XOpenDisplay(DisplayString(d_));
  ASSERT_NE(own, nullptr);
  const Window window = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, kW, kH, 0, 0, 0);
  const DevArg args[] = {{xwDisplay, reinterpret_cast<intptr_t>(own)},
                         {xwWindow, static_cast<intptr_t>(window)},
                         {devWidth, kW},
                         {devHeight, kH},
                         {0, 0}};
  static std::vector<std::string> warnings;
  warnings.clear();
  XtSetWarningHandler([](String text) { warnings.push_back(text); });
  Dev devs[] = {DevCreate(devXwClass, args), DevCreate(devXwClass, args)};
  XtSetWarningHandler(nullptr);
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "cannot load font 'plunk'; using 'fixed'"),
            1);
  XFontStruct *fixed = XLoadQueryFont(own, "fixed");
  ASSERT_NE(fixed, nullptr);
  for (Dev dev : devs) {
    ASSERT_NE(dev, nullptr);
    EXPECT_EQ(Part(dev).marker_font->ascent, fixed->ascent);
    EXPECT_EQ(Part(dev).marker_font->max_bounds.width, fixed->max_bounds.width);
    DevDestroy(dev);
  }
  XFreeFont(own, fixed);
  XDestroyWindow(own, window);
  XCloseDisplay(own);
}

// Every drawing asks for its text font again: the device keeps the font it
// loaded while the font asked for stays the same.
TEST_F(DevXwTest, TextFontIsLoadedOnlyWhenAnotherIsAskedFor) {
  Dev dev = Create();
  ASSERT_NE(dev, nullptr);
  const DevArg courier12[] = {{devFontID, 8}, {devFontSize, 12}, {0, 0}};
  const DevArg courier14[] = {{devFontID, 8}, {devFontSize, 14}, {0, 0}};
  DevSetValues(dev, courier12);
  const Font first = Part(dev).text_font->fid;
  DevSetValues(dev, courier12);
  EXPECT_EQ(Part(dev).text_font->fid, first);
  DevSetValues(dev, courier14);
  const Font other = Part(dev).text_font->fid;
  EXPECT_NE(other, first);
  DevSetValues(dev, courier14);
  EXPECT_EQ(Part(dev).text_font->fid, other);
}

int IgnoreXErrors(Display *, XErrorEvent *) { return 0; }

// A death test's child talks to the server on a connection of its own: the
// test program's connection, shared after the fork, would carry the child's
// requests, and the parent's replies would come out of step with its
// requests (the server ends the connection, or Xlib breaks it off).
// Answers a device on a new window of that connection with the further
// arguments, or exits with 3 when no connection could be opened.
Dev CreateOnOwnConnection(const std::vector<DevArg> &extra) {
  Display *own = XOpenDisplay(nullptr);
  if (!own) exit(3);
  XSetErrorHandler(IgnoreXErrors);
  const int s = DefaultScreen(own);
  const Window window = XCreateSimpleWindow(own, RootWindow(own, s), 700, 500, kW, kH, 0,
                                            BlackPixel(own, s), BlackPixel(own, s));
  return CreateOn(own, window, extra);
}

// A device on a PseudoColor screen without a free colour cell.
void CreateWithoutCells() {
  scenetest::DisplayPtr pseudo = scenetest::OpenPseudo();
  if (!pseudo) exit(3);
  Colormap map = DefaultColormap(pseudo.get(), 0);
  unsigned long pixel;
  while (XAllocColorCells(pseudo.get(), map, False, nullptr, 0, &pixel, 1)) {
  }
  const DevArg args[] = {{xwDisplay, reinterpret_cast<intptr_t>(pseudo.get())},
                         {devColorspaceHueMin, 8},
                         {devColorspaceHueMax, 8},
                         {0, 0}};
  DevCreate(devXwClass, args);
}

// The fatal errors end the program through the toolkit with their texts.
TEST_F(DevXwTest, FatalErrors) {
  // A z-buffer (and image) that cannot be made at open.
  EXPECT_DEATH(CreateOnOwnConnection({{devHeight, -1}}),
               scenetest::Literal("Es sreht kein Speicher zur Verfuegung."));
  // Nor when an open device is given a new size.
  const DevArg negative[] = {{devHeight, -1}, {0, 0}};
  EXPECT_DEATH(DevSetValues(CreateOnOwnConnection({}), negative),
               scenetest::Literal("Es steht nicht genuegend Speicher zur Verfuegung."));
  // No colour cell left on a PseudoColor screen.
  ASSERT_FALSE(scenetest::PseudoName().empty());
  EXPECT_DEATH(CreateWithoutCells(),
               scenetest::Literal("Farbtabelle konnte nicht initialisiert werden."));
}

class DevXwViewerTest : public quontest::XTest {
 protected:
  void TearDown() override {
    DevSetResourceWidget(nullptr);
    XwSetDefaultDisplayName(nullptr);
    quontest::XTest::TearDown();
  }
};

// The viewer's resources set the device's own fields; the colour map goes
// on the top-most window of the widget tree that owns the device's window.
TEST_F(DevXwViewerTest, ResourcesAndColormapWindowFromTheViewer) {
  XrmDatabase db = XtDatabase(XtDisplay(form_));
  XrmPutLineResource(&db, "*xwviewer.xwMaxColorcells: 60");
  XrmPutLineResource(&db, "*xwviewer.xwUse2DBuffer: True");
  XrmPutLineResource(&db, "*xwviewer.xwUsePublicColorcells: False");
  Widget viewer = XtCreateWidget("xwviewer", coreWidgetClass, form_, nullptr, 0);
  DevSetResourceWidget(viewer);
  Display *d = XtDisplay(form_);
  const DevArg args[] = {{xwDisplay, reinterpret_cast<intptr_t>(d)},
                         {xwWindow, static_cast<intptr_t>(XtWindow(form_))},
                         {devWidth, 40},
                         {devHeight, 30},
                         {0, 0}};
  Dev dev = DevCreate(devXwClass, args);
  ASSERT_NE(dev, nullptr);
  EXPECT_EQ(Part(dev).max_colorcells, 60);
  EXPECT_EQ(Part(dev).use_2d_buffer, 1);
  EXPECT_EQ(Part(dev).use_public_colorcells, 0);
  Widget top = form_;
  while (XtParent(top)) top = XtParent(top);
  EXPECT_EQ(Part(dev).colormap_window, XtWindow(top));
  DevDestroy(dev);
  XtDestroyWidget(viewer);
}

// A viewer's initialize names its display for the devices that open their
// own: they connect there, not to the display of the environment.
TEST_F(DevXwViewerTest, DevicesOpenTheViewersDisplay) {
  Widget viewer = XtCreateWidget("xwviewer", coreWidgetClass, form_, nullptr, 0);
  DevViewerInitialized(viewer);
  EXPECT_EQ(devResourceWidget, viewer);
  quontest::EnvOverride no_display("DISPLAY", ":4711");
  const DevArg args[] = {{devWidth, 40}, {devHeight, 30}, {0, 0}};
  Dev dev = DevCreate(devXwClass, args);
  ASSERT_NE(dev, nullptr);
  EXPECT_STREQ(DisplayString(Part(dev).display), DisplayString(XtDisplay(viewer)));
  EXPECT_NE(Part(dev).display, XtDisplay(viewer));
  DevDestroy(dev);
  XtDestroyWidget(viewer);
}

}  // namespace
