// Palettes on the private X server's visual (24-bit TrueColor, and 8-bit
// PseudoColor and 16-bit TrueColor in the depth runs), window capture and
// images drawn into pixmaps.
#include <Xm/QImage.h>
#include <Xm/Xm.h>
#include <X11/Shell.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/xtest.h"

namespace {

using quontest::Dpy;
using quontest::Toplevel;

Visual *ScreenVisual() { return DefaultVisual(Dpy(), DefaultScreen(Dpy())); }
int ScreenDepth() { return DefaultDepth(Dpy(), DefaultScreen(Dpy())); }

// Both the visual's class and the depth are compared, since a depth alone does not tell which kind
// of visual the screen has.
bool IsTrueColor(int depth) {
  return ScreenVisual()->c_class == TrueColor && ScreenDepth() == depth;
}
bool IsPseudoColor() { return ScreenVisual()->c_class == PseudoColor && ScreenDepth() == 8; }

// Components are 16 bits wide, so an 8-bit level sits in the high byte. The pixel stays 0 until a
// palette call fills it in.
XColor Colour(unsigned short r, unsigned short g, unsigned short b) {
  XColor c = {};
  c.red = r;
  c.green = g;
  c.blue = b;
  c.flags = DoRed | DoGreen | DoBlue;
  return c;
}

// Gives a cell another colour the way the palette itself does.
void SetCellColour(PaletteRec *p, ColorCell *cell, const XColor &c) {
  // The sum is taken in int, so three 16-bit components cannot wrap. This must be the palette's
  // own bucket rule, or its searches would miss the cell. Components whose low byte is zero add up
  // to a multiple of 256: 0x8000 + 0x1000 + 0xf000 is 98304, which gives bucket 0.
  auto bucket = [](const XColor &x) { return (x.red + x.green + x.blue) % 128; };
  // The cell leaves its bucket while it still holds the old colour, because the bucket is worked
  // out from that colour. Once the components change, the old bucket could no longer be found.
  RemoveFromBucketTree(p->color_table, bucket(cell->color), cell);
  // Only the three components change. The pixel stays the cell's index, and nothing is stored in
  // the server's colormap here.
  cell->color.red = c.red;
  cell->color.green = c.green;
  cell->color.blue = c.blue;
  InsertInBucketTree(p->color_table, bucket(cell->color), cell);
}

TEST(Palette, TrueColor24ComputesPixelsFromTheMasks) {
  if (!IsTrueColor(24)) GTEST_SKIP() << "needs a 24-bit TrueColor screen";
  PaletteRec *p = OpenPalette(Toplevel(), False);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->mapped);
  EXPECT_TRUE(p->static_colors);
  EXPECT_EQ(p->red_shift, 16);
  EXPECT_EQ(p->green_shift, 8);
  EXPECT_EQ(p->blue_shift, 0);
  EXPECT_EQ(p->red_range, 256);
  EXPECT_EQ(p->green_range, 256);
  EXPECT_EQ(p->blue_range, 256);
  XColor c = Colour(0x1234, 0x5678, 0x9abc);
  // Each component keeps its high byte and moves to its mask: 0x12 << 16, 0x56 << 8 and 0x9a give
  // 0x12569a. The call also writes the result into the colour it is given, as the next check
  // shows.
  EXPECT_EQ(PalettePixelOf(p, &c), 0x12569aul);
  EXPECT_EQ(c.pixel, 0x12569aul);
  XColor *back = PaletteColorOf(p, 0x12569a);
  ASSERT_NE(back, nullptr);
  // The way back is not exact: the low byte comes back as zero, so 0x1234 returns as 0x1200.
  EXPECT_EQ(back->red, 0x1200);
  EXPECT_EQ(back->green, 0x5600);
  EXPECT_EQ(back->blue, 0x9a00);
  EXPECT_EQ(FindPalette(Toplevel(), p->colormap), p);
}

TEST(Palette, TrueColor16ComputesPixelsFromTheMasks) {
  if (!IsTrueColor(16)) GTEST_SKIP() << "needs a 16-bit TrueColor screen";
  PaletteRec *p = OpenPalette(Toplevel(), False);
  ASSERT_NE(p, nullptr);
  // Five bits of red, six of green and five of blue give 32, 64 and 32 levels.
  EXPECT_EQ(p->red_range, 32);
  EXPECT_EQ(p->green_range, 64);
  EXPECT_EQ(p->blue_range, 32);
  EXPECT_EQ(p->red_shift, 11);
  EXPECT_EQ(p->green_shift, 5);
  XColor white = Colour(0xffff, 0xffff, 0xffff);
  // The top levels 31, 63 and 31 fill all sixteen bits: 31 << 11 | 63 << 5 | 31 is 0xffff.
  EXPECT_EQ(PalettePixelOf(p, &white), 0xfffful);
  XColor *back = PaletteColorOf(p, 0xffff);
  ASSERT_NE(back, nullptr);
  // A level returns in the top bits of its component with zeros below: 31 in five bits becomes
  // 0xf800, and 63 in six bits becomes 0xfc00. White therefore does not come back as 0xffff.
  EXPECT_EQ(back->red, 0xf800);
  EXPECT_EQ(back->green, 0xfc00);
  EXPECT_EQ(back->blue, 0xf800);
}

TEST(Palette, PseudoColorCopiesTheDefaultColoursAndTakesThreeCells) {
  if (!IsPseudoColor()) GTEST_SKIP() << "needs an 8-bit PseudoColor screen";
  PaletteRec *p = OpenPalette(Toplevel(), False);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->mapped);
  EXPECT_FALSE(p->static_colors);
  EXPECT_FALSE(p->shared);
  ASSERT_EQ(p->cell_count, 256);
  EXPECT_EQ(p->free_cells, 253);
  Screen *screen = DefaultScreenOfDisplay(Dpy());
  unsigned long black = BlackPixelOfScreen(screen), white = WhitePixelOfScreen(screen);
  // The third taken cell is the lowest pixel that is neither black nor white. With black at 0 and
  // white at 1 it is 2, and the loop can never go past 2.
  unsigned long lowest = 0;
  while (lowest == black || lowest == white) lowest++;
  std::vector<XColor> defaults(256);
  // XQueryColors reads the pixel field of each entry to know which cell to look up, so these must
  // be set before the call.
  for (int i = 0; i < 256; i++) defaults[i].pixel = static_cast<unsigned long>(i);
  XQueryColors(Dpy(), DefaultColormapOfScreen(screen), defaults.data(), 256);
  for (int i = 0; i < 256; i++) {
    const ColorCell &cell = p->cells[i];
    EXPECT_EQ(cell.color.pixel, static_cast<unsigned long>(i));
    // The palette keeps only the high byte of each component, so the server's values are masked
    // before they are compared.
    EXPECT_EQ(cell.color.red, defaults[i].red & 0xff00) << i;
    EXPECT_EQ(cell.color.blue, defaults[i].blue & 0xff00) << i;
    bool taken = cell.taken != 0;
    unsigned long pixel = static_cast<unsigned long>(i);
    EXPECT_EQ(taken, pixel == black || pixel == white || pixel == lowest) << i;
  }
  // The palette's colormap holds the same colours.
  XColor c;
  c.pixel = white;
  XQueryColor(Dpy(), p->colormap, &c);
  EXPECT_EQ(c.red, defaults[white].red);
}

TEST(Palette, FullPaletteSharesTheNearestCellAndChangesNone) {
  if (!IsPseudoColor()) GTEST_SKIP() << "needs an 8-bit PseudoColor screen";
  PaletteRec *p = OpenPalette(Toplevel(), False);
  ASSERT_NE(p, nullptr);
  // Cell 40 gets its colour before the loop fills the palette, so that a cell close to the colour
  // asked for below is already there when no free one is left.
  SetCellColour(p, &p->cells[40], Colour(0x8000, 0x1000, 0xf000));
  for (int i = 0; i < p->cell_count; i++)
    if (!p->cells[i].taken) MarkCellTaken(p, &p->cells[i]);
  ASSERT_EQ(p->free_cells, 0);
  std::vector<ColorCell> before(p->cells, p->cells + p->cell_count);
  // This lies 0x200, 0x100 and 0x200 away from cell 40 in red, green and blue: near, but no exact
  // match.
  XColor c = Colour(0x8200, 0x1100, 0xee00);
  AllocPaletteColor(p, &c);
  EXPECT_EQ(c.pixel, 40ul);
  // The cells are compared byte for byte, so a change to any field of a cell fails the test, not
  // only a change of colour.
  EXPECT_EQ(memcmp(before.data(), p->cells, before.size() * sizeof(ColorCell)), 0);
}

TEST(Palette, SharedPaletteNeverRedefinesTheDefaultColormap) {
  if (!IsPseudoColor()) GTEST_SKIP() << "needs an 8-bit PseudoColor screen";
  // Palettes stay in the process-wide list and answer for their colormap
  // from then on: this one lives on a connection of its own, so that the
  // captures of later tests on the default colormap ask the server and not
  // its colours of now.
  static Display *own = [] {
    int argc = 0;
    return XtOpenDisplay(quontest::App(), DisplayString(Dpy()), "palette", "Palette", nullptr, 0,
                         &argc, nullptr);
  }();
  ASSERT_NE(own, nullptr);
  // The shell is static like its connection, so both outlive the test, as the palette opened on
  // them does.
  static Widget shell = XtVaAppCreateShell("palette", "Palette", applicationShellWidgetClass, own,
                                           nullptr);
  PaletteRec *p = OpenPalette(shell, True);
  ASSERT_NE(p, nullptr);
  // The colormap's number is the same on both connections, yet a lookup through the main
  // connection's widget must not find this palette.
  EXPECT_EQ(FindPalette(Toplevel(), p->colormap), nullptr);
  EXPECT_TRUE(p->shared);
  EXPECT_EQ(p->colormap, DefaultColormap(Dpy(), DefaultScreen(Dpy())));
  // Unlike a palette with its own colormap, a shared one sets no cells aside for black, white and
  // the lowest pixel.
  EXPECT_EQ(p->free_cells, 256);
  std::vector<ColorCell> before(p->cells, p->cells + p->cell_count);
  XColor c = Colour(0x1200, 0x3400, 0x5600);
  AllocPaletteColor(p, &c);
  XSync(own, False);  // a refused store would end the program here
  EXPECT_LT(c.pixel, 256ul);
  EXPECT_EQ(memcmp(before.data(), p->cells, before.size() * sizeof(ColorCell)), 0);
}

TEST(Palette, ExactMatchKeepsItsCellAgainstANearestColourOfTheSameCall) {
  if (!IsPseudoColor()) GTEST_SKIP() << "needs an 8-bit PseudoColor screen";
  PaletteRec *p = OpenPalette(Toplevel(), False);
  ASSERT_NE(p, nullptr);
  ColorCell *a = &p->cells[50], *b = &p->cells[51];
  XColor exact = Colour(0x4100, 0x2200, 0x6300);
  SetCellColour(p, a, exact);
  SetCellColour(p, b, Colour(0xff00, 0xff00, 0xff00));
  // All cells but 50 and 51 are taken, so the two colours asked for must settle between these two.
  for (int i = 0; i < p->cell_count; i++)
    if (&p->cells[i] != a && &p->cells[i] != b && !p->cells[i].taken)
      MarkCellTaken(p, &p->cells[i]);
  ASSERT_EQ(p->free_cells, 2);
  // The inexact colour comes first on purpose. It is only 0x300 of red away from cell 50, so
  // serving the colours strictly in order could give that cell away before the exact match is
  // looked at.
  XColor colours[2] = {Colour(0x4400, 0x2200, 0x6300), exact};
  unsigned long pixels[2] = {0, 0};
  EXPECT_EQ(AllocPaletteColors(p, colours, 2, pixels), 0);
  EXPECT_EQ(pixels[1], 50ul);
  EXPECT_EQ(pixels[0], 51ul);
  EXPECT_EQ(a->color.red, 0x4100);
  // The inexact colour takes the other free cell and redefines it, from white to its own value.
  EXPECT_EQ(b->color.red, 0x4400);
  EXPECT_EQ(p->free_cells, 0);
  XColor stored;
  stored.pixel = 51;
  // This asks the server, to show that the new colour reached the colormap and not just the
  // palette's record. Only the high byte is compared.
  XQueryColor(Dpy(), p->colormap, &stored);
  EXPECT_EQ(stored.red & 0xff00, 0x4400);
}

TEST(PaletteFit, GreyPalettesGetARampByLuminance) {
  struct Case {
    int cells;
    unsigned char level;  // a grey pixel
    int index;
  } cases[] = {{16, 255, 15}, {16, 100, 6}, {16, 0, 0}, {2, 128, 1}, {2, 127, 0}};
  for (const Case &c : cases) {
    // A palette filled in by hand is enough here; the fields not set below stay zero.
    PaletteRec palette = {};
    palette.grey = 1;
    palette.cell_count = c.cells;
    ImageRec *image = CreateRgbImage(1, 1);
    ASSERT_NE(image, nullptr);
    memset(image->data, c.level, 3);
    // The result replaces the pointer, and only the returned image is used and released from here
    // on.
    image = FitImageToPalette(image, &palette);
    ASSERT_EQ(image->map_size, c.cells);
    EXPECT_EQ(image->data[0], c.index) << c.cells << " cells, level " << int(c.level);
    // The map runs evenly from black to white: steps of 17 for 16 cells, and just 0 and 255 for
    // two. Only the red byte of each entry is checked.
    for (int i = 0; i < c.cells; i++) EXPECT_EQ(image->map[3 * i], i * 255 / (c.cells - 1));
    ReleaseImage(image);
  }
}

TEST(PaletteFit, ColourPalettesReduceByMedianCut) {
  PaletteRec palette = {};
  palette.cell_count = 2;
  ImageRec *image = CreateRgbImage(3, 1);
  // Two nearly equal reds and a blue make three colours for two cells, so the picture cannot keep
  // them all.
  const unsigned char rgb[9] = {255, 0, 0, 250, 0, 0, 0, 0, 255};
  memcpy(image->data, rgb, 9);
  image = FitImageToPalette(image, &palette);
  EXPECT_LE(image->map_size, 2);
  EXPECT_GT(image->map_size, 0);
  ReleaseImage(image);
}

// A pixmap of the screen's depth filled with rectangles of the named colours.
Pixmap Stripes(const std::vector<const char *> &colours, int stripe = 4) {
  Display *dpy = Dpy();
  Screen *screen = DefaultScreenOfDisplay(dpy);
  int width = stripe * static_cast<int>(colours.size());
  Pixmap pixmap = XCreatePixmap(dpy, RootWindowOfScreen(screen), static_cast<unsigned>(width), 3,
                                static_cast<unsigned>(DefaultDepthOfScreen(screen)));
  GC gc = XCreateGC(dpy, pixmap, 0, nullptr);
  for (size_t i = 0; i < colours.size(); i++) {
    XColor shown, exact;
    // The first result holds the pixel and the colour the screen can give; the second, the colour
    // as named, is not used.
    XAllocNamedColor(dpy, DefaultColormapOfScreen(screen), colours[i], &shown, &exact);
    XSetForeground(dpy, gc, shown.pixel);
    XFillRectangle(dpy, pixmap, gc, static_cast<int>(i) * stripe, 0, static_cast<unsigned>(stripe),
                   3);
  }
  XFreeGC(dpy, gc);
  return pixmap;
}

// The colour the screen shows for a named colour, 8 bits a component: a
// 16-bit screen shows #404040 with more green than red and blue.
std::vector<unsigned char> Shown(const char *name) {
  Colormap map = DefaultColormap(Dpy(), DefaultScreen(Dpy()));
  XColor shown, exact;
  XAllocNamedColor(Dpy(), map, name, &shown, &exact);
  XQueryColor(Dpy(), map, &shown);
  return {static_cast<unsigned char>(shown.red >> 8), static_cast<unsigned char>(shown.green >> 8),
          static_cast<unsigned char>(shown.blue >> 8)};
}

class Capture : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
  }
  // The colormap must be the one Stripes allocated its pixels from, or they would be read as other
  // colours. The caller releases the image.
  ImageRec *Take(Pixmap pixmap) {
    return CaptureDrawable(top_, pixmap, DefaultColormap(Dpy(), DefaultScreen(Dpy())));
  }
};

TEST_F(Capture, BlackAndWhiteGreyAndColourPictures) {
  Pixmap bw = Stripes({"black", "white"});
  ImageRec *image = Take(bw);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->black_white);
  ASSERT_EQ(image->map_size, 2);
  // With a map, data holds one byte a pixel, an index into it: black is 0 and white is 1.
  EXPECT_EQ(image->data[0], 0);
  EXPECT_EQ(image->data[4], 1);
  ReleaseImage(image);

  Pixmap grey = Stripes({"black", "white", "#404040", "#c8c8c8"});
  image = Take(grey);
  ASSERT_NE(image, nullptr);
  std::vector<unsigned char> dark = Shown("#404040"), light = Shown("#c8c8c8");
  auto is_grey = [](const std::vector<unsigned char> &c) { return c[0] == c[1] && c[1] == c[2]; };
  EXPECT_FALSE(image->black_white);
  if (is_grey(dark) && is_grey(light)) {
    EXPECT_TRUE(image->grey);
    // A grey picture gets a map of all 256 levels, and each data byte is the grey level itself.
    ASSERT_EQ(image->map_size, 256);
    EXPECT_EQ(image->data[0], 0);
    EXPECT_EQ(image->data[4], 255);
    EXPECT_EQ(image->data[8], dark[0]);
    EXPECT_EQ(image->data[12], light[0]);
  } else {
    // Greys the screen cannot show make a colour picture.
    EXPECT_FALSE(image->grey);
    ASSERT_EQ(image->map_size, 0);
    // A map size of 0 means that data holds three bytes a pixel, so the third stripe, at x = 8,
    // begins at byte 24.
    EXPECT_EQ(memcmp(image->data + 3 * 8, dark.data(), 3), 0);
  }
  ReleaseImage(image);

  Pixmap colour = Stripes({"black", "white", "#404040", "#123456"});
  image = Take(colour);
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->grey);
  EXPECT_FALSE(image->black_white);
  EXPECT_EQ(image->map_size, 0);
  EXPECT_EQ(image->width, 16);
  EXPECT_EQ(image->height, 3);
  EXPECT_EQ(memcmp(image->data + 3 * 12, Shown("#123456").data(), 3), 0);
  ReleaseImage(image);
  for (Pixmap p : {bw, grey, colour}) XFreePixmap(Dpy(), p);
}

TEST_F(Capture, AsksTheServerOnceForEachPixelValue) {
  // Five stripes hold only three colours, so a query for each stripe or each pixel would show up
  // in the count below.
  Pixmap pixmap = Stripes({"red", "green", "blue", "red", "green"}, 5);
  XSync(Dpy(), False);
  // XNextRequest gives the serial number of the next request, so the difference of two readings is
  // the number of requests made between them.
  unsigned long before = XNextRequest(Dpy());
  ImageRec *image = Take(pixmap);
  unsigned long requests = XNextRequest(Dpy()) - before;
  ASSERT_NE(image, nullptr);
  // The geometry, the image, and one colour query per distinct pixel value.
  EXPECT_EQ(requests, 2u + 3u);
  ReleaseImage(image);
  XFreePixmap(Dpy(), pixmap);
}

class PaletteRender : public quontest::XTest {};

TEST_F(PaletteRender, DrawsTheImageAndOnePaletteServesEveryRender) {
  const unsigned char rgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  // Every render gets a fresh image, which the test neither uses again nor releases.
  auto make = [&]() {
    ImageRec *image = CreateRgbImage(4, 1);
    memcpy(image->data, rgb, sizeof rgb);
    return image;
  };
  Pixmap first = 0, second = 0;
  Colormap map1 = 0, map2 = 0;
  ASSERT_EQ(RenderImageToPixmap(make(), top_, &first, &map1), 1);
  ASSERT_EQ(RenderImageToPixmap(make(), top_, &second, &map2), 1);
  EXPECT_EQ(map1, map2);
  PaletteRec *palette = FindPalette(top_, map1);
  ASSERT_NE(palette, nullptr);
  // The count is taken after two renders, when the four colours already have their cells.
  int free_cells = palette->free_cells;
  Pixmap third = 0;
  ASSERT_EQ(RenderImageToPixmap(make(), top_, &third, &map2), 1);
  EXPECT_EQ(palette->free_cells, free_cells) << "the same colours take no further cells";

  // Read back through the palette: the colours as drawn.
  ImageRec *back = CaptureDrawable(top_, second, map1);
  ASSERT_NE(back, nullptr);
  // A 16-bit screen drops up to three low bits of a component, so 255 can come back as 248, a
  // difference of 7.
  int tolerance = ScreenDepth() < 24 ? 8 : 0;
  for (int x = 0; x < 4; x++) {
    unsigned char got[3];
    // The capture may hold either three bytes a pixel or indices into its map, depending on the
    // colours it finds, so both forms are brought to RGB.
    if (back->map_size == 0) {
      memcpy(got, back->data + 3 * x, 3);
    } else {
      memcpy(got, back->map + 3 * back->data[x], 3);
    }
    for (int k = 0; k < 3; k++) EXPECT_NEAR(got[k], rgb[x][k], tolerance) << "pixel " << x;
  }
  ReleaseImage(back);
  for (Pixmap p : {first, second, third}) XFreePixmap(Dpy(), p);
}

TEST_F(PaletteRender, RefusesNothingToDraw) {
  Pixmap pixmap = 123;
  EXPECT_EQ(RenderImageToPixmap(nullptr, Toplevel(), &pixmap, nullptr), 0);
  // An image of no width and height is refused in the same way as no image at all.
  EXPECT_EQ(RenderImageToPixmap(CreateRgbImage(0, 0), Toplevel(), &pixmap, nullptr), 0);
}

TEST(PaletteZImage, PadsAndBuffers) {
  Visual *v = ScreenVisual();
  XImage *image = CreateZImage(Dpy(), v, ScreenDepth(), 5, 3);
  ASSERT_NE(image, nullptr);
  // Rows are padded to 32 bits above depth 16, to 8 bits up to depth 8 and to 16 bits between. At
  // depth 24, with 32 bits a pixel, the five pixels take 20 bytes a row.
  EXPECT_EQ(image->bitmap_pad, ScreenDepth() > 16 ? 32 : ScreenDepth() <= 8 ? 8 : 16);
  EXPECT_NE(image->data, nullptr);
  // XDestroyImage frees the pixel buffer together with the structure, so the buffer needs no call
  // of its own.
  XDestroyImage(image);
  EXPECT_EQ(CreateZImage(Dpy(), v, ScreenDepth(), 0, 3), nullptr);
}

}  // namespace
