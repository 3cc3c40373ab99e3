// Colour tables of X screens: the lattice on an 8-bit PseudoColor screen
// (a second private server) and the same lattice with computed pixels on the
// 24-bit TrueColor screen, black and white, the retries when cells run out,
// the look-up cache, and what destroy gives back.
#include "scene3d/XwColor.h"

#include <X11/Intrinsic.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <vector>

#include "pseudo.h"
#include "support/xtest.h"

namespace {

using namespace zelv;

using scenetest::DisplayPtr;
using scenetest::OpenPseudo;

XWColorSpec Spec(int cells, int hmin, int hmax, int hfirst, int hlast, int smin, int smax,
                 int sfirst, int slast, int vmin, int vmax, int vfirst, int vlast) {
  return {cells, 0,      hmin,  hmax, hfirst, hlast,  smin,
          smax,  sfirst, slast, vmin, vmax,   vfirst, vlast};
}

// The 150-cell specification: hue 1..8 steps over the whole circle,
// saturation and value one step at full.
const XWColorSpec kHues = Spec(150, 1, 8, 0, 65535, 1, 1, 65535, 65535, 1, 1, 65535, 65535);

// The colour that the screen shows for a pixel, in 8 bits per channel.
XColor Shown(Display *d, unsigned long pixel) {
  XColor c;
  c.pixel = pixel;
  XQueryColor(d, DefaultColormap(d, DefaultScreen(d)), &c);
  c.red >>= 8, c.green >>= 8, c.blue >>= 8;
  return c;
}

bool Near(const XColor &shown, uint16_t h, uint16_t s, uint16_t v) {
  const XWColorHSV hsv = {h, s, v};
  XWColorRGB rgb;
  XWHSVToRGB(&hsv, &rgb);
  return std::abs(shown.red - (rgb.red >> 8)) <= 2 &&
         std::abs(shown.green - (rgb.green >> 8)) <= 2 &&
         std::abs(shown.blue - (rgb.blue >> 8)) <= 2;
}

// Both screens: the PseudoColor one allocates the lattice, the TrueColor one
// computes the same lattice's pixels.
TEST(XwColorTable, HueLatticeOnBothScreens) {
  DisplayPtr pseudo = OpenPseudo();
  ASSERT_TRUE(pseudo);
  ASSERT_EQ(DefaultVisual(pseudo.get(), 0)->c_class, PseudoColor);
  ASSERT_EQ(DefaultVisual(quontest::Dpy(), DefaultScreen(quontest::Dpy()))->c_class, TrueColor);
  for (Display *d : {pseudo.get(), quontest::Dpy()}) {
    SCOPED_TRACE(DefaultDepth(d, DefaultScreen(d)));
    XWColorTable t = XWColorCreate(d, &kHues);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->count, 10);
    EXPECT_EQ(t->hue.steps, 8);
    EXPECT_EQ(t->saturation.steps, 1);
    EXPECT_EQ(t->value.steps, 1);
    EXPECT_EQ(t->hue_step, 8191);
    EXPECT_EQ(t->sat_step, 0);
    EXPECT_EQ(t->val_step, 0);
    EXPECT_EQ(t->lookup, XWPixelHV);
    EXPECT_EQ(XWColorColormap(t), DefaultColormap(d, DefaultScreen(d)));
    for (int h = 0; h < 8; h++) {
      // Any hue of the step, and saturation or value below full, give the
      // step's colour.
      const unsigned long pixel = XWColorPixel(t, h * 8191 + 4000, 30000, 65535);
      EXPECT_EQ(pixel, t->colors[h].pixel) << h;
      EXPECT_TRUE(Near(Shown(d, pixel), static_cast<uint16_t>(h * 8191), 65535, 65535)) << h;
    }
    // Hues above the last step's start take the last step.
    EXPECT_EQ(XWColorPixel(t, 65535, 65535, 65535), t->colors[7].pixel);
    const XColor black = Shown(d, t->colors[8].pixel), white = Shown(d, t->colors[9].pixel);
    EXPECT_EQ(black.red + black.green + black.blue, 0);
    EXPECT_EQ(white.red + white.green + white.blue, 3 * 255);
    XWColorDestroy(t);
  }
}

// Saturation 0 with value 0 or 65535 is black or white whatever the hue;
// another value goes through the lattice.
TEST(XwColorTable, BlackAndWhiteWhateverTheHue) {
  DisplayPtr pseudo = OpenPseudo();
  ASSERT_TRUE(pseudo);
  const XWColorSpec spec = Spec(150, 1, 6, 0, 65535, 1, 3, 0, 65535, 1, 4, 0, 65535);
  for (Display *d : {pseudo.get(), quontest::Dpy()}) {
    XWColorTable t = XWColorCreate(d, &spec);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->lookup, XWPixelHSV);
    EXPECT_EQ(t->count, t->hue.steps * t->saturation.steps * t->value.steps + 2);
    const unsigned long black = t->colors[t->count - 2].pixel,
                        white = t->colors[t->count - 1].pixel;
    EXPECT_NE(black, white);
    for (int hue : {0, 12345, 40000, 65535}) {
      EXPECT_EQ(XWColorPixel(t, hue, 0, 0), black) << hue;
      EXPECT_EQ(XWColorPixel(t, hue, 0, 65535), white) << hue;
      // Lattice entry (hue index, saturation 0, value index 1).
      const int h = hue / t->hue_step < t->hue.steps ? hue / t->hue_step : t->hue.steps - 1;
      const int v = 30000 / t->val_step;
      EXPECT_EQ(XWColorPixel(t, hue, 0, 30000),
                t->colors[(h * t->saturation.steps + 0) * t->value.steps + v].pixel)
          << hue;
    }
    XWColorDestroy(t);
  }
}

// The read-write cells another client holds, leaving `keep` cells of the
// colour map free; released by the destructor.
class CellGrab {
 public:
  CellGrab(Display *d, int keep) : d_(d) {
    Colormap map = DefaultColormap(d, DefaultScreen(d));
    unsigned long pixel;
    while (XAllocColorCells(d, map, False, nullptr, 0, &pixel, 1)) pixels_.push_back(pixel);
    for (int i = 0; i < keep && !pixels_.empty(); i++) {
      XFreeColors(d, map, &pixels_.back(), 1, 0);
      pixels_.pop_back();
    }
    XSync(d, False);
  }
  ~CellGrab() {
    if (!pixels_.empty())
      XFreeColors(d_, DefaultColormap(d_, DefaultScreen(d_)), pixels_.data(),
                  static_cast<int>(pixels_.size()), 0);
    XSync(d_, False);
  }

 private:
  Display *d_;
  std::vector<unsigned long> pixels_;
};

// The free cells of the default colour map (counted by taking and giving
// them back).
int FreeCells(Display *d) {
  Colormap map = DefaultColormap(d, DefaultScreen(d));
  std::vector<unsigned long> taken;
  unsigned long pixel;
  while (XAllocColorCells(d, map, False, nullptr, 0, &pixel, 1)) taken.push_back(pixel);
  if (!taken.empty()) XFreeColors(d, map, taken.data(), static_cast<int>(taken.size()), 0);
  XSync(d, False);
  return static_cast<int>(taken.size());
}

// When the cells run out, each attempt asks for 10 cells fewer and starts
// again from one step per axis, so the minimum of the first attempt no
// longer holds; destroy gives every cell back.
TEST(XwColorTable, FewerCellsAfterAFailedAllocation) {
  DisplayPtr table_display = OpenPseudo(), other = OpenPseudo();
  ASSERT_TRUE(table_display && other);
  const int kFree = 57;
  CellGrab grab(other.get(), kFree);
  ASSERT_EQ(FreeCells(table_display.get()), kFree);
  const XWColorSpec spec = Spec(200, 100, 250, 0, 65535, 1, 1, 65535, 65535, 1, 1, 65535, 65535);
  XWColorTable t = XWColorCreate(table_display.get(), &spec);
  ASSERT_NE(t, nullptr);
  // 198, 188, ... lattice points: the first that fits has fewer than the
  // first attempt's minimum of 100 hues.
  EXPECT_EQ((t->hue.steps + 2) % 10, 0) << t->hue.steps;
  EXPECT_LT(t->hue.steps, 100);
  EXPECT_GT(t->hue.steps, kFree - 10);
  EXPECT_EQ(t->count, t->hue.steps + 2);
  EXPECT_LT(FreeCells(table_display.get()), kFree);
  XWColorDestroy(t);
  EXPECT_EQ(FreeCells(table_display.get()), kFree);
}

TEST(XwColorTable, NoTableWithoutFreeCells) {
  DisplayPtr table_display = OpenPseudo(), other = OpenPseudo();
  ASSERT_TRUE(table_display && other);
  CellGrab grab(other.get(), 0);
  EXPECT_EQ(XWColorCreate(table_display.get(), &kHues), nullptr);
  // More cells than the visual has entries.
  const XWColorSpec huge = Spec(257, 1, 8, 0, 65535, 1, 1, 65535, 65535, 1, 1, 65535, 65535);
  EXPECT_EQ(XWColorCreate(table_display.get(), &huge), nullptr);
}

// The cache answers for the table of its last answer only.
TEST(XwColorTable, CacheAnswersOnlyForItsOwnTable) {
  Display *d = quontest::Dpy();
  const XWColorSpec second = Spec(150, 1, 4, 10000, 65535, 1, 1, 65535, 65535, 1, 1, 65535, 65535);
  XWColorTable a = XWColorCreate(d, &kHues), b = XWColorCreate(d, &second);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->lookup, b->lookup);
  for (int round = 0; round < 2; round++) {
    EXPECT_EQ(XWColorPixel(a, 100, 65535, 65535), a->colors[0].pixel);
    EXPECT_EQ(XWColorPixel(b, 100, 65535, 65535), b->colors[0].pixel);
    EXPECT_NE(a->colors[0].pixel, b->colors[0].pixel);
  }
  XWColorDestroy(a);
  XWColorDestroy(b);
}

// A table whose colour map is not the screen's default frees the map.
TEST(XwColorTable, DestroyFreesAnOwnColormap) {
  DisplayPtr d = OpenPseudo();
  ASSERT_TRUE(d);
  XWColorTable t = XWColorCreate(d.get(), &kHues);
  ASSERT_NE(t, nullptr);
  // The shared cells go back by hand; the table keeps a private map.
  std::vector<unsigned long> pixels;
  for (int i = 0; i < t->count; i++) pixels.push_back(t->colors[i].pixel);
  XFreeColors(d.get(), t->colormap, pixels.data(), t->count, 0);
  const Colormap own =
      XCreateColormap(d.get(), RootWindow(d.get(), 0), DefaultVisual(d.get(), 0), AllocNone);
  t->colormap = own;
  XWColorDestroy(t);
  static int error_code;
  error_code = 0;
  XErrorHandler old = XSetErrorHandler([](Display *, XErrorEvent *e) {
    error_code = e->error_code;
    return 0;
  });
  XColor c;
  c.pixel = 0;
  XQueryColor(d.get(), own, &c);
  XSync(d.get(), False);
  XSetErrorHandler(old);
  EXPECT_EQ(error_code, BadColor);
}

// The set-up of a screen of depth 1: value picks black or white.
TEST(XwColorTable, MonochromeMapsValueToBlackOrWhite) {
  Display *d = quontest::Dpy();
  const int screen = DefaultScreen(d);
  XWColorTable t = reinterpret_cast<XWColorTable>(XtCalloc(1, sizeof(XWColorTableRec)));
  ASSERT_EQ(XWInitMonochrome(d, screen, &kHues, t), 1);
  const unsigned long black = BlackPixel(d, screen), white = WhitePixel(d, screen);
  struct Case {
    int hue, saturation, value;
    unsigned long pixel;
  };
  const Case cases[] = {{0, 0, 0, black},         {40000, 65535, 10000, black},
                        {0, 65535, 32766, black}, {0, 65535, 40000, white},
                        {20000, 0, 65535, white}, {65535, 30000, 65535, white}};
  for (const Case &c : cases)
    EXPECT_EQ(XWColorPixel(t, c.hue, c.saturation, c.value), c.pixel) << c.hue << " " << c.value;
  XWColorDestroy(t);
}

}  // namespace
