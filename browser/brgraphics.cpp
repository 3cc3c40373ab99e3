/*
 * Holds one file-wide drawing state, g, and turns browser drawing requests into Xlib calls on it.
 * BrGraphicsInit has to come first, since it supplies the display, graphics context and off-screen
 * image the drawing functions use. Control then runs through two settings: BrSelectTarget picks
 * the drawable and BrSetColor or BrSetForegroundPixel the colour, and both stay in force for later
 * calls. The copy functions move pixels from the image to the window, while BrSaveArea and
 * BrRestoreArea exchange rectangles between the current target and pixmaps the caller keeps.
 */
#include "browser/brgraphics.h"

#include <Xm/Xm.h>

#include <cmath>
#include <string>

namespace {

// target is either image or window, so replacing image also means updating target. fg mirrors the
// foreground set in gc, which lets FillTarget put it back after painting with bg.
struct Graphics {
  bool ready = false;
  Widget area = nullptr;
  Display *dpy = nullptr;
  int screen = 0;
  Colormap cmap = 0;
  Window window = 0;
  Window root = 0;
  GC gc = nullptr;
  Pixmap image = 0;
  unsigned imageWidth = 0, imageHeight = 0;
  Drawable target = 0;
  Pixel fg = 0, bg = 0;
  XFontStruct *font = nullptr;
  // Indexed directly by slot number, hence one entry more than the last slot; a slot not yet
  // defined holds pixel 0.
  Pixel slots[BR_SLOT_LAST + 1] = {};
};
Graphics g;

void AreaSize(unsigned *width, unsigned *height) {
  // Xt writes these two resources as Dimension, which is narrower than unsigned, so they are read
  // into variables of that type. A zero size becomes 1, because X refuses a pixmap without width
  // or height.
  Dimension w = 0, h = 0;
  XtVaGetValues(g.area, XmNwidth, &w, XmNheight, &h, nullptr);
  *width = w ? w : 1;
  *height = h ? h : 1;
}

void NewImage() {
  AreaSize(&g.imageWidth, &g.imageHeight);
  g.image = XCreatePixmap(g.dpy, g.root, g.imageWidth, g.imageHeight,
                          static_cast<unsigned>(DefaultDepth(g.dpy, g.screen)));
}

// Paints with the background pixel as foreground, then restores g.fg so that the caller's colour
// survives a clear.
void FillTarget(unsigned width, unsigned height) {
  XSetForeground(g.dpy, g.gc, g.bg);
  XFillRectangle(g.dpy, g.target, g.gc, 0, 0, width, height);
  XSetForeground(g.dpy, g.gc, g.fg);
}

}  // namespace

int BrGraphicsInit(Widget area) {
  if (g.ready) return 1;
  g.area = area;
  g.dpy = XtDisplay(area);
  g.screen = DefaultScreen(g.dpy);
  g.cmap = DefaultColormap(g.dpy, g.screen);
  g.window = XtWindow(area);
  g.root = RootWindow(g.dpy, g.screen);
  for (Pixel &p : g.slots) p = 0;
  g.slots[BR_SLOT_BLACK] = BrAllocColor("black");
  g.slots[BR_SLOT_WHITE] = BrAllocColor("white");
  // Made on the root window because the area may have no window yet; the context still fits the
  // image and a window of the same depth.
  g.gc = XCreateGC(g.dpy, g.root, 0, nullptr);
  Pixel fg = 0, bg = 0;
  XtVaGetValues(area, XmNforeground, &fg, XmNbackground, &bg, nullptr);
  g.fg = fg;
  g.bg = bg;
  XSetForeground(g.dpy, g.gc, fg);
  XSetBackground(g.dpy, g.gc, bg);
  NewImage();
  g.target = g.image;
  g.ready = true;
  FillTarget(g.imageWidth, g.imageHeight);
  g.font = nullptr;
  // BrSetFont answers 0 when the server lacks the font, and only then is the second name tried.
  if (!BrSetFont("7x13")) BrSetFont("fixed");
  return 0;
}

int BrGraphicsReady(void) { return g.ready ? 1 : 0; }

int BrGraphicsResize(void) {
  if (!g.ready) return 0;
  unsigned width, height;
  AreaSize(&width, &height);
  // The image is replaced as soon as one side is too small and is kept when the area shrinks. With
  // a 300 by 200 image, an area of 200 by 400 leads to a new image of 200 by 400.
  if (width <= g.imageWidth && height <= g.imageHeight) return 0;
  // Must be worked out before the image is replaced, as the test compares the target with the old
  // image's id.
  bool onWindow = g.target != g.image;
  XFreePixmap(g.dpy, g.image);
  NewImage();
  Drawable keep = g.target;
  // FillTarget paints the current target, so the new image is selected just for the clearing and a
  // window target is put back afterwards.
  g.target = g.image;
  FillTarget(g.imageWidth, g.imageHeight);
  g.target = onWindow ? keep : g.image;
  return 1;
}

void BrGraphicsClose(void) {
  if (!g.ready) return;
  XFreePixmap(g.dpy, g.image);
  XFreeGC(g.dpy, g.gc);
  if (g.font) XFreeFont(g.dpy, g.font);
  g.font = nullptr;
  g.image = 0;
  g.gc = nullptr;
  g.window = 0;
  g.ready = false;
}

Pixel BrAllocColor(const char *name) {
  XColor exact, screen;
  if (name && XAllocNamedColor(g.dpy, g.cmap, name, &screen, &exact)) return screen.pixel;
  // An unknown name or a full colour map gives white, so callers get a usable pixel in either
  // case.
  return WhitePixel(g.dpy, g.screen);
}

int BrDefineColor(int slot, const char *name) {
  if (slot < BR_SLOT_FIRST || slot > BR_SLOT_LAST) return 0;
  g.slots[slot] = BrAllocColor(name);
  return g.slots[slot] != 0 ? 1 : 0;
}

void BrSetColor(int slot) {
  if (slot < 0 || slot > BR_SLOT_LAST) return;
  BrSetForegroundPixel(g.slots[slot]);
}

void BrSetForegroundPixel(Pixel pixel) {
  g.fg = pixel;
  XSetForeground(g.dpy, g.gc, pixel);
}

void BrColorRamp(int slot, Pixel *ramp, int count, int percent) {
  if (slot < 0 || slot > BR_SLOT_LAST || count <= 0) return;
  XColor c;
  c.pixel = g.slots[slot];
  XQueryColor(g.dpy, g.cmap, &c);
  // Each channel starts at percent of its full value and rises by an equal step that stops one
  // short of the slot's colour. Red 65535 with 40 percent and 8 entries starts at 26214, steps by
  // about 4915 and ends near 60620.
  double value[3] = {c.red * percent / 100.0, c.green * percent / 100.0, c.blue * percent / 100.0};
  double step[3] = {(c.red - value[0]) / count, (c.green - value[1]) / count,
                    (c.blue - value[2]) / count};
  for (int i = 0; i < count; i++) {
    XColor a;
    a.red = static_cast<unsigned short>(value[0]);
    a.green = static_cast<unsigned short>(value[1]);
    a.blue = static_cast<unsigned short>(value[2]);
    a.flags = DoRed | DoGreen | DoBlue;
    // When the colour map has no room, the entry falls back to the slot's own pixel.
    ramp[i] = XAllocColor(g.dpy, g.cmap, &a) ? a.pixel : g.slots[slot];
    for (int k = 0; k < 3; k++) value[k] += step[k];
  }
}

int BrSetFont(const char *name) {
  // The new font is loaded before the old one is released, so a failed load leaves the current
  // font in use.
  XFontStruct *font = name ? XLoadQueryFont(g.dpy, name) : nullptr;
  if (!font) return 0;
  if (g.font) XFreeFont(g.dpy, g.font);
  g.font = font;
  XSetFont(g.dpy, g.gc, font->fid);
  return 1;
}

int BrTextHeight(void) {
  return g.font ? g.font->max_bounds.ascent + g.font->max_bounds.descent : 0;
}

int BrTextWidth(const char *text) {
  if (!g.font || !text) return 0;
  return XTextWidth(g.font, text, static_cast<int>(std::string(text).size()));
}

int BrBindWindow(void) {
  // An area realized after BrGraphicsInit gets its window here, on the first call that needs it.
  if (!g.window && g.area && XtIsRealized(g.area)) g.window = XtWindow(g.area);
  return g.window ? 1 : 0;
}

int BrSelectTarget(int offscreen) {
  if (offscreen) {
    g.target = g.image;
    return 1;
  }
  if (!BrBindWindow()) return 0;
  g.target = g.window;
  return 1;
}

void BrClear(void) {
  unsigned width, height;
  AreaSize(&width, &height);
  FillTarget(width, height);
}

void BrCopyToWindow(void) {
  if (!BrBindWindow()) return;
  unsigned width, height;
  AreaSize(&width, &height);
  XCopyArea(g.dpy, g.image, g.window, g.gc, 0, 0, width, height, 0, 0);
}

void BrCopyRectToWindow(int x, int y, unsigned width, unsigned height) {
  if (!BrBindWindow()) return;
  XCopyArea(g.dpy, g.image, g.window, g.gc, x, y, width, height, x, y);
}

void BrDrawLine(int x1, int y1, int x2, int y2) {
  XDrawLine(g.dpy, g.target, g.gc, x1, y1, x2, y2);
}

void BrDrawRectangle(int x1, int y1, int x2, int y2) {
  // X draws an outline one pixel wider and higher than the size given, so the plain difference
  // already includes both corners.
  XDrawRectangle(g.dpy, g.target, g.gc, x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2,
                 static_cast<unsigned>(std::abs(x2 - x1)),
                 static_cast<unsigned>(std::abs(y2 - y1)));
}

void BrFillRectangle(int x1, int y1, int x2, int y2) {
  // A fill covers exactly the size given, so 1 is added to include both corners: from 0 to 10 is
  // 11 columns.
  XFillRectangle(g.dpy, g.target, g.gc, x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2,
                 static_cast<unsigned>(std::abs(x2 - x1) + 1),
                 static_cast<unsigned>(std::abs(y2 - y1) + 1));
}

void BrFillCircle(int x, int y, int radius) {
  // X takes the circle's bounding box, and its angles in 64ths of a degree.
  XFillArc(g.dpy, g.target, g.gc, x - radius, y - radius, static_cast<unsigned>(2 * radius),
           static_cast<unsigned>(2 * radius), 0, 360 * 64);
}

void BrDrawText(int x, int y, const char *text) {
  if (!text || !g.font) return;
  // X wants the baseline, while y is the lowest row of the text. With y 20 and a descent of 2 the
  // baseline is 19, and descenders fill rows 19 and 20.
  XDrawString(g.dpy, g.target, g.gc, x, y - g.font->max_bounds.descent + 1, text,
              static_cast<int>(std::string(text).size()));
}

Pixmap BrCreatePixmap(unsigned width, unsigned height) {
  return XCreatePixmap(g.dpy, g.root, width ? width : 1, height ? height : 1,
                       static_cast<unsigned>(DefaultDepth(g.dpy, g.screen)));
}

void BrFreePixmap(Pixmap pixmap) {
  if (pixmap) XFreePixmap(g.dpy, pixmap);
}

void BrTargetSize(unsigned *width, unsigned *height) {
  Window root;
  int x, y;
  unsigned border, depth;
  XGetGeometry(g.dpy, g.target, &root, &x, &y, width, height, &border, &depth);
}

void BrSaveArea(int x, int y, Pixmap pixmap) {
  Window root;
  int px, py;
  unsigned width, height, border, depth;
  // The pixmap's own size decides how much is copied, so callers pass only a position.
  XGetGeometry(g.dpy, pixmap, &root, &px, &py, &width, &height, &border, &depth);
  XCopyArea(g.dpy, g.target, pixmap, g.gc, x, y, width, height, 0, 0);
}

void BrRestoreArea(int x, int y, Pixmap pixmap) {
  Window root;
  int px, py;
  unsigned width, height, border, depth;
  XGetGeometry(g.dpy, pixmap, &root, &px, &py, &width, &height, &border, &depth);
  XCopyArea(g.dpy, pixmap, g.target, g.gc, 0, 0, width, height, x, y);
}

Pixmap BrGetOffscreen(void) { return g.image; }

int BrWriteBitmap(const char *file) {
  unsigned width, height;
  BrTargetSize(&width, &height);
  /* A bitmap of the target: plane 0 of each pixel against the background. */
  Pixmap bitmap = XCreatePixmap(g.dpy, g.root, width, height, 1);
  GC gc1 = XCreateGC(g.dpy, bitmap, 0, nullptr);
  XImage *img = XGetImage(g.dpy, g.target, 0, 0, width, height, AllPlanes, ZPixmap);
  for (unsigned y = 0; img && y < height; y++)
    for (unsigned x = 0; x < width; x++) {
      // Pixels equal to the background become 0 and all others 1, whatever their colour.
      XSetForeground(g.dpy, gc1,
                     XGetPixel(img, static_cast<int>(x), static_cast<int>(y)) == g.bg ? 0 : 1);
      XDrawPoint(g.dpy, bitmap, gc1, static_cast<int>(x), static_cast<int>(y));
    }
  if (img) XDestroyImage(img);
  // The two -1 values tell Xlib that the bitmap has no hot spot.
  int ok = XWriteBitmapFile(g.dpy, file, bitmap, width, height, -1, -1) == BitmapSuccess;
  XFreeGC(g.dpy, gc1);
  XFreePixmap(g.dpy, bitmap);
  return ok;
}
