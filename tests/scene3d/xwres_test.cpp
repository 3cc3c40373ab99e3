// The X resource helpers of the devices (fonts, texts, images, pixels,
// file copy, converter runs) and the colour conversions.
#include "scene3d/XwRes.h"

#include <X11/Xutil.h>

#include <string>
#include <sys/stat.h>

#include "scene3d/XwColor.h"
#include "support/files.h"
#include "support/writeplaces.h"
#include "support/xtest.h"
#include <Xm/Xm.h>  // before the widget test helpers

#include "widgets/widgettest.h"

namespace {

using namespace zelv;
using quontest::Bytes;
using quontest::ReadBytes;
using quontest::TempDir;
using quontest::WriteBytes;

class XwResTest : public ::testing::Test {
 protected:
  void SetUp() override { display_ = quontest::Dpy(); }
  Display *display_ = nullptr;
};

// A font that no server has gives way to "fixed", with a warning the first
// time it is asked for on a display connection (a connection of the test's
// own, so that no earlier test has asked yet).
TEST_F(XwResTest, UnknownFontWarnsOncePerDisplayAndFallsBackToFixed) {
  const std::string missing = "cannot load font '-quon-nosuchfont-*'; using 'fixed'";
  const std::string other = "cannot load font '-quon-otherfont-*'; using 'fixed'";
  for (int connection = 0; connection < 2; connection++) {
    SCOPED_TRACE(connection);
    Display *own = XOpenDisplay(DisplayString(display_));
    ASSERT_NE(own, nullptr);
    widgettest::Warnings warnings;
    XFontStruct *fixed = XwLoadFont(own, nullptr);
    ASSERT_NE(fixed, nullptr);
    EXPECT_TRUE(warnings.All().empty());
    for (int load = 0; load < 3; load++) {
      XFontStruct *font = XwLoadFont(own, "-quon-nosuchfont-*");
      ASSERT_NE(font, nullptr);
      EXPECT_EQ(font->ascent, fixed->ascent);
      EXPECT_EQ(font->max_bounds.width, fixed->max_bounds.width);
      XwFreeFont(own, font);
    }
    EXPECT_EQ(warnings.All(), std::vector<std::string>{missing});
    // Another missing font is reported on its own, once as well.
    XwFreeFont(own, XwLoadFont(own, "-quon-otherfont-*"));
    XwFreeFont(own, XwLoadFont(own, "-quon-otherfont-*"));
    EXPECT_EQ(warnings.All(), (std::vector<std::string>{missing, other}));
    XwFreeFont(own, fixed);
    XCloseDisplay(own);
  }
}

TEST_F(XwResTest, TextBoxesAndImage) {
  XFontStruct *font = XwLoadFont(display_, nullptr);
  int x, y, w, h;
  XwTextExtents(font, "Quon", &x, &y, &w, &h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, font->ascent);
  EXPECT_EQ(w, XTextWidth(font, "Quon", 4));
  EXPECT_EQ(h, font->ascent + font->descent);
  int ix, iy, iw, ih;
  XwTextInkExtents(font, "Quon", &ix, &iy, &iw, &ih);
  XImage *image = XwTextToImage(display_, font, "Quon");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, iw);
  EXPECT_EQ(image->height, ih);
  int set = 0;
  for (int j = 0; j < image->height; j++)
    for (int k = 0; k < image->width; k++) set += XwGetPixel(image, k, j) != 0;
  EXPECT_GT(set, 10);
  EXPECT_LT(set, iw * ih);
  XwDestroyImage(image);
  // A text without ink has no image (and no X error for an empty bitmap).
  EXPECT_EQ(XwTextToImage(display_, font, ""), nullptr);
  EXPECT_EQ(XwTextToImage(display_, font, "   "), nullptr);
  XSync(display_, False);
  XwFreeFont(display_, font);
}

TEST_F(XwResTest, PixelByOffsetAndByPositionAreTheSame) {
  // An 8-bit image: one byte per pixel, values read unsigned.
  XImage *byte_image = XCreateImage(display_, DefaultVisual(display_, DefaultScreen(display_)), 8,
                                    ZPixmap, 0, nullptr, 7, 5, 8, 0);
  ASSERT_NE(byte_image, nullptr);
  byte_image->data = static_cast<char *>(calloc(byte_image->bytes_per_line * 5, 1));
  ASSERT_EQ(byte_image->bytes_per_line, 7);
  XwPutPixel(byte_image, -(3 * 7 + 4), 0, 200);
  EXPECT_EQ(XwGetPixel(byte_image, 4, 3), 200u);
  EXPECT_EQ(static_cast<unsigned char>(byte_image->data[3 * 7 + 4]), 200);
  XwPutPixel(byte_image, 6, 4, 131);
  EXPECT_EQ(XwGetPixel(byte_image, -(4 * 7 + 6), 0), 131u);
  XwFillImage(byte_image, 255);
  EXPECT_EQ(XwGetPixel(byte_image, 0, 0), 255u);
  XwDestroyImage(byte_image);
  // An image of the screen's depth goes through Xlib's pixel access.
  XImage *image = XwCreateImage(display_, 9, 4);
  ASSERT_NE(image, nullptr);
  XwFillImage(image, 0);
  XwPutPixel(image, -(2 * 9 + 5), 0, 0x123456);
  EXPECT_EQ(XwGetPixel(image, 5, 2), 0x123456u);
  EXPECT_EQ(XGetPixel(image, 5, 2), 0x123456u);
  EXPECT_EQ(XwGetPixel(image, 4, 2), 0u);
  XwDestroyImage(image);
  // A negative size gives no image rather than a wrapped-round allocation.
  EXPECT_EQ(XwCreateImage(display_, 9, -1), nullptr);
  EXPECT_EQ(XwCreateImage(display_, -9, 4), nullptr);
}

TEST_F(XwResTest, CopyFileReplacesAndMissingSourceLeavesTheDestination) {
  TempDir dir;
  const std::string src = dir.File("src"), dst = dir.File("dst");
  const Bytes old_bytes = {'o', 'l', 'd', ' ', 'l', 'o', 'n', 'g', 'e', 'r'};
  ASSERT_TRUE(WriteBytes(dst, old_bytes));
  EXPECT_EQ(XwCopyFile(dst.c_str(), dir.File("missing").c_str()), 0);
  EXPECT_EQ(ReadBytes(dst), old_bytes);
  const Bytes data = {0, 255, 'P', '6', '\n', 0};
  ASSERT_TRUE(WriteBytes(src, data));
  EXPECT_EQ(XwCopyFile(dst.c_str(), src.c_str()), 1);
  EXPECT_EQ(ReadBytes(dst), data);
  EXPECT_EQ(XwCopyFile(dir.File("no/such/dir").c_str(), src.c_str()), 0);
}

// The copy, which the picture and PostScript devices write their files
// with, goes wherever fopen(destination, "w") writes; a plain file past the
// file-size limit keeps its previous picture whole.
TEST_F(XwResTest, CopyFileWritesWhereOpenWritesAndKeepsTheOldPictureWhole) {
  TempDir dir;
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const std::string src = dir.File("src"), dst = dir.File("dst");
  ASSERT_TRUE(WriteBytes(src, Bytes(30000, 'n')));
  quontest::ExpectWritesWhereOpenWrites(
      [&](const std::string &path) { return XwCopyFile(path.c_str(), src.c_str()) == 1; });
  ASSERT_TRUE(WriteBytes(dst, Bytes(5000, 'o')));
  int copied = 1;
  quontest::WithFileSizeLimit(20000, [&] { copied = XwCopyFile(dst.c_str(), src.c_str()); });
  EXPECT_EQ(copied, 0);
  EXPECT_EQ(ReadBytes(dst), Bytes(5000, 'o'));
}

// The names reach the command as arguments only, whatever they hold.
TEST_F(XwResTest, SystemPassesTheNamesAsArguments) {
  TempDir dir;
  const std::string src = dir.File("in; touch hacked $(touch hacked2) 'q\"");
  const std::string dst = dir.File("out `touch hacked3`.ppm");
  ASSERT_TRUE(WriteBytes(src, {'x', 'y'}));
  EXPECT_EQ(XwSystem("cp %s %s", src.c_str(), dst.c_str()), 0);
  EXPECT_EQ(ReadBytes(dst), (Bytes{'x', 'y'}));
  EXPECT_EQ(dir.Count(), 2);
  // Redirections work, "%%" is a percent sign, and the exit status comes
  // back.
  const std::string log = dir.File("log");
  EXPECT_EQ(XwSystem("echo 100%% > %s", log.c_str(), ""), 0);
  EXPECT_EQ(ReadBytes(log), (Bytes{'1', '0', '0', '%', '\n'}));
  EXPECT_EQ(XwSystem("exit 3", "", ""), 3);
  EXPECT_NE(XwSystem("quon-no-such-converter %s %s", "a", "b"), 0);
}

TEST(XwColorTest, HsvToRgb) {
  struct Case {
    uint16_t h, s, v;
    uint16_t r, g, b;
  } cases[] = {
      {0, 65535, 65535, 65535, 0, 0},          {65535, 65535, 65535, 65535, 0, 0},
      {21845, 65535, 65535, 0, 65535, 0},      {43690, 65535, 65535, 0, 0, 65535},
      {32766, 65535, 65535, 0, 65535, 65526},  {12345, 0, 30000, 30000, 30000, 30000},
      {10922, 32768, 65535, 65535, 65533, 32767},
  };
  for (const Case &c : cases) {
    const XWColorHSV hsv = {c.h, c.s, c.v};
    XWColorRGB rgb;
    XWHSVToRGB(&hsv, &rgb);
    EXPECT_EQ(rgb.red, c.r) << c.h;
    EXPECT_EQ(rgb.green, c.g) << c.h;
    EXPECT_EQ(rgb.blue, c.b) << c.h;
  }
}

TEST(XwColorTest, RgbToHsvInvertsTheConversion) {
  const XWColorRGB black = {0, 0, 0};
  XWColorHSV hsv;
  XWRGBToHSV(&black, &hsv);
  EXPECT_EQ(hsv.hue + hsv.saturation + hsv.value, 0);
  for (uint16_t h : {0, 5000, 21845, 30000, 43690, 60000})
    for (uint16_t s : {16384, 65535})
      for (uint16_t v : {20000, 65535}) {
        const XWColorHSV in = {h, s, v};
        XWColorRGB rgb;
        XWHSVToRGB(&in, &rgb);
        XWRGBToHSV(&rgb, &hsv);
        EXPECT_NEAR(hsv.hue, h, 2) << h << " " << s << " " << v;
        EXPECT_NEAR(hsv.saturation, s, 2);
        EXPECT_NEAR(hsv.value, v, 1);
      }
}

}  // namespace
