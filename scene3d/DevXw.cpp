// The X window device class ("X11R4/5"): 3-D primitives go through the
// z-buffer into a client-side image, 2-D lines, texts and markers onto a
// drawing pixmap (texts optionally into a 2-D layer above the image); a
// refresh puts the image's changed rectangle onto the pixmap, lays the
// layer over it and copies the pixmap into the window.
#include "DevXw.h"

#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Sc.h"
#include "XwRes.h"

namespace zelv {

namespace {

const char kNoResources[] = "Es sreht kein Speicher zur Verfuegung.";
const char kNoMemory[] = "Es steht nicht genuegend Speicher zur Verfuegung.";
const char kNoColorTable[] = "Farbtabelle konnte nicht initialisiert werden.";

// The name of attribute 29: one buffer for every X device of the process.
char display_name_buffer[1024];

// Does not return, so callers go on using whatever they have just tested without a branch for
// failure.
[[noreturn]] void Fatal(const char *text) {
  XtError(const_cast<char *>(text));
  abort();  // not reached: the toolkit's error handler ends the program
}

// The cast holds because the generic record is the first member of XwDevice; &d->dev is passed
// back as a Dev in the same way. Moving that member would break every operation here.
XwDevice *Xw(Dev dev) { return reinterpret_cast<XwDevice *>(dev); }

// ---- application resources
struct XwResources {
  // The toolkit stores a Boolean resource in its own Boolean type, so these fields must match the
  // sizes in the table below. XwInitialize converts them to the int flags of XwPart.
  Boolean use_public_colorcells;
  int max_colorcells;
  Boolean use_2d_buffer;
};

// With XtRImmediate the last entry is the default value itself, cast to a pointer, not an address.
// The defaults are the same as those XwInitialize sets for a process without a resource widget;
// change them together.
XtResource kXwResources[] = {
    {const_cast<char *>("xwUsePublicColorcells"), const_cast<char *>("XwUsePublicColorcells"),
     const_cast<char *>(XtRBoolean), sizeof(Boolean), offsetof(XwResources, use_public_colorcells),
     const_cast<char *>(XtRImmediate), reinterpret_cast<XtPointer>(True)},
    {const_cast<char *>("xwMaxColorcells"), const_cast<char *>("XwMaxColorcells"),
     const_cast<char *>(XtRInt), sizeof(int), offsetof(XwResources, max_colorcells),
     const_cast<char *>(XtRImmediate), reinterpret_cast<XtPointer>(150)},
    {const_cast<char *>("xwUse2DBuffer"), const_cast<char *>("XwUse2DBuffer"),
     const_cast<char *>(XtRBoolean), sizeof(Boolean), offsetof(XwResources, use_2d_buffer),
     const_cast<char *>(XtRImmediate), reinterpret_cast<XtPointer>(False)},
};

// The update steps of set_values, run in this order.
enum Step {
  kOpen = 1 << 0,
  // Must come before the background and foreground steps, which look their pixels up in the table.
  kColorTable = 1 << 1,
  kColormap = 1 << 2,
  kBackground = 1 << 3,
  kForeground = 1 << 4,
  kTextFont = 1 << 5,
  kMarkerFont = 1 << 6,
  // Runs last: it clears the new pictures, which needs the colour table and the background GC's
  // colour to be set already.
  kResize = 1 << 7,
};

unsigned long Pixel(const XwPart &x, int hue, int saturation, int value) {
  return XWColorPixel(x.color_table, hue, saturation, value);
}

unsigned long BackgroundPixel(XwDevice *d) {
  const DevGenericPart &g = d->dev.generic;
  return Pixel(d->xw, g.bg_hue, g.bg_sat, g.bg_val);
}

// ---- the picture in the image
unsigned long ColorPixel(XwDevice *d, const DevColor *color) {
  if (color->flags & DevPIXEL_VALID) return color->pixel;
  return Pixel(d->xw, color->hue, color->saturation, color->value);
}

// The bytes of a colour's pixel in an image of 8 or 32 bits per pixel in
// the byte order of this machine, for the z-buffer's direct path.
void RasterColor8(void *client, const DevColor *color, unsigned char *out) {
  *out = static_cast<unsigned char>(ColorPixel(Xw(static_cast<Dev>(client)), color));
}

void RasterColor32(void *client, const DevColor *color, unsigned char *out) {
  const uint32_t pixel = static_cast<uint32_t>(ColorPixel(Xw(static_cast<Dev>(client)), color));
  memcpy(out, &pixel, sizeof pixel);
}

// Lets the z-buffer's triangles write straight into the image when its
// cells are plain bytes or words of this machine; otherwise they go
// through the pixel writer.
void ConnectRaster(XwDevice *d) {
  XImage *image = d->xw.image;
  const uint16_t probe = 1;
  const int host_order = *reinterpret_cast<const unsigned char *>(&probe) ? LSBFirst : MSBFirst;
  // The rows must have no padding, since the raster is handed over as a bare pointer and a cell
  // size with no row length. An image 101 pixels wide whose rows are padded to 104 bytes therefore
  // takes the pixel writer.
  if (image && image->format == ZPixmap && image->bits_per_pixel == 8 &&
      image->bytes_per_line == image->width) {
    ZBufferSetRaster(d->xw.zbuffer, reinterpret_cast<unsigned char *>(image->data), 1, RasterColor8,
                     d);
  } else if (image && image->format == ZPixmap && image->bits_per_pixel == 32 &&
             image->byte_order == host_order && image->bytes_per_line == 4 * image->width) {
    ZBufferSetRaster(d->xw.zbuffer, reinterpret_cast<unsigned char *>(image->data), 4,
                     RasterColor32, d);
  } else {
    // Also drops a pointer into an earlier image, which Resize has freed by now.
    ZBufferSetRaster(d->xw.zbuffer, nullptr, 0, nullptr, nullptr);
  }
}

// Grows the dirty rectangle of the image by a pixel (clamped to the image).
void Extend(XwPart &x, int width, int height, int px, int py) {
  px = std::max(0, std::min(px, width - 1));
  py = std::max(0, std::min(py, height - 1));
  // Below state 2 no change is pending and the old bounds are stale, so the rectangle starts
  // afresh at this pixel. State 0 is an image that holds just the background, 1 one that may hold
  // a picture but has nothing waiting for the pixmap, and 2 one with a pending rectangle.
  if (x.image_state < 2) {
    x.dirty_min_x = x.dirty_max_x = px;
    x.dirty_min_y = x.dirty_max_y = py;
    x.image_state = 2;
    return;
  }
  x.dirty_min_x = std::min(x.dirty_min_x, px);
  x.dirty_max_x = std::max(x.dirty_max_x, px);
  x.dirty_min_y = std::min(x.dirty_min_y, py);
  x.dirty_max_y = std::max(x.dirty_max_y, py);
}

void ExtendPoint(XwDevice *d, const DevPoint &p) {
  const DevGenericPart &g = d->dev.generic;
  int px = p.x, py = p.y;
  // The offset counts pixels row by row and is used when x and y are not marked valid. At width
  // 640, offset 1925 gives x = 5 and y = 3. The width test keeps the division from a zero divisor.
  if ((p.flags & DevOFFSET_VALID) && !(p.flags & DevVALID) && g.width > 0) {
    px = static_cast<int>(p.xy_offset % static_cast<uint32_t>(g.width));
    py = static_cast<int>(p.xy_offset / static_cast<uint32_t>(g.width));
  }
  Extend(d->xw, g.width, g.height, px, py);
}

// ---- the update steps
void ReleasePictures(XwPart &x) {
  // The handles are tested and then zeroed, so a second call, or one after a partly failed
  // creation, frees nothing twice.
  if (x.image) XwDestroyImage(x.image);
  if (x.draw_pixmap) XwFreePixmap(x.display, x.draw_pixmap);
  if (x.layer_pixmap) XwFreePixmap(x.display, x.layer_pixmap);
  if (x.layer_mask) XwFreeBitmap(x.display, x.layer_mask);
  x.image = nullptr;
  x.draw_pixmap = x.layer_pixmap = x.layer_mask = 0;
}

// Tests nothing itself: Open and Resize check the four handles afterwards and end the program if
// one is null.
void CreatePictures(XwPart &x, int width, int height) {
  x.image = XwCreateImage(x.display, width, height);
  x.draw_pixmap = XwCreatePixmap(x.display, width, height);
  x.layer_pixmap = XwCreatePixmap(x.display, width, height);
  x.layer_mask = XwCreateBitmap(x.display, width, height);
}

void Open(XwDevice *d) {
  XwPart &x = d->xw;
  const DevGenericPart &g = d->dev.generic;
  // A display or window supplied by attribute is used as it is; the same flags keep XwDestroy from
  // closing or destroying it.
  if (!x.display_given) x.display = XwOpenDisplay(x.display_name);
  if (!x.display) Fatal(kNoResources);
  if (!x.window_given) x.window = XwCreateWindow(x.display, g.width, g.height);
  CreatePictures(x, g.width, g.height);
  if (x.draw_pixmap) {
    // These GCs outlive the pixmap they are made from: X allows a GC on any drawable of the same
    // root and depth, so Resize can replace the pictures and keep the GCs with their colours and
    // fonts.
    x.background_gc = XwCreateGC(x.display, x.draw_pixmap);
    x.draw_gc = XwCreateGC(x.display, x.draw_pixmap);
    x.marker_gc = XwCreateGC(x.display, x.draw_pixmap);
  }
  if (x.layer_mask) {
    // The mask is one bit deep and needs GCs of its own, as a GC cannot be used on a drawable of
    // another depth.
    x.mask_clear_gc = XwCreateGC(x.display, x.layer_mask);
    x.mask_set_gc = XwCreateGC(x.display, x.layer_mask);
  }
  x.zbuffer = ZBufferCreate(g.width, g.height, 0);
  // One test covers all the creations above; the GC blocks skip a missing pixmap so that this is
  // where the failure is reported.
  if (!x.window || !x.draw_pixmap || !x.layer_pixmap || !x.layer_mask || !x.background_gc ||
      !x.draw_gc || !x.mask_clear_gc || !x.mask_set_gc || !x.marker_gc || !x.image || !x.zbuffer)
    Fatal(kNoResources);
  // In the mask, 0 hides the layer's pixel and 1 lets it show, as XwRefresh uses the mask for
  // clipping.
  XSetForeground(x.display, x.mask_clear_gc, 0);
  XSetForeground(x.display, x.mask_set_gc, 1);
  // The handler receives d back as its client and casts it through Dev, so the device record must
  // stay at this address while the z-buffer lives.
  ZBufferSetPixelHandler(x.zbuffer, XwPutDevicePixel, d);
  // The colour map belongs on the top-most window of the widget tree that
  // owns the window. Only the toolkit's own connection knows widgets: on a
  // connection of the device's own no widget owns a window.
  if (!x.colormap_window && devResourceWidget && XtDisplay(devResourceWidget) == x.display) {
    // Walks up to the root of the tree; each ancestor that has a window replaces the one found
    // before, so the last one kept is the top-most.
    for (Widget w = XtWindowToWidget(x.display, x.window); w; w = XtParent(w))
      if (XtWindow(w)) x.colormap_window = XtWindow(w);
  }
  if (!x.colormap_window) x.colormap_window = x.window;
}

// One axis of the colour space as the table wants it: the smaller count as
// the minimum steps and the smaller bound as the first. The scene passes a
// window's hue regions as the minimum and 1 as the maximum, and likewise
// 256 and 1 for the value: the regions bound the steps from above.
void Axis(int a, int b, int first, int last, int *out) {
  out[0] = std::min(a, b);
  out[1] = std::max(a, b);
  out[2] = std::min(first, last);
  out[3] = std::max(first, last);
}

void ColorTable(XwDevice *d) {
  XwPart &x = d->xw;
  const DevGenericPart &g = d->dev.generic;
  // Four numbers for each axis, in the order hue, saturation, value: fewest steps, most steps,
  // lower bound, upper bound. A hue passed as minimum 8 and maximum 1 arrives as 1 and 8.
  int axes[12];
  Axis(g.hue_min, g.hue_max, g.hue_first, g.hue_last, &axes[0]);
  Axis(g.sat_min, g.sat_max, g.sat_first, g.sat_last, &axes[4]);
  Axis(g.val_min, g.val_max, g.val_first, g.val_last, &axes[8]);
  const XWColorSpec spec = {x.max_colorcells, !x.use_public_colorcells,
                            axes[0],          axes[1],
                            axes[2],          axes[3],
                            axes[4],          axes[5],
                            axes[6],          axes[7],
                            axes[8],          axes[9],
                            axes[10],         axes[11]};
  // The old table goes first, so its cells can be free again before the new one asks for some.
  // Pixels looked up in the old table must not be used after this.
  if (x.color_table) XWColorDestroy(x.color_table);
  x.color_table = XWColorCreate(x.display, &spec);
  if (!x.color_table) Fatal(kNoColorTable);
}

void Foreground(XwDevice *d) {
  XwPart &x = d->xw;
  const DevGenericPart &g = d->dev.generic;
  // The pixel is fixed in the GCs here, so a new colour table needs this step again, even if the
  // foreground attributes are unchanged.
  const unsigned long pixel = Pixel(x, g.fg_hue, g.fg_sat, g.fg_val);
  XSetForeground(x.display, x.draw_gc, pixel);
  XSetForeground(x.display, x.marker_gc, pixel);
}

void Background(XwDevice *d) {
  XwPart &x = d->xw;
  XSetForeground(x.display, x.background_gc, BackgroundPixel(d));
  // Marks image and layer as used, so that XwClear does not skip them: a picture that counts as
  // empty still holds the old background pixel.
  x.image_state = x.layer_state = 1;
  XwClear(&d->dev, 0, 0, 0, 0);
}

void TextFont(XwDevice *d) {
  XwPart &x = d->xw;
  const DevGenericPart &g = d->dev.generic;
  // Every drawing asks for its font again: the font loaded stays while it
  // is the one asked for, so every drawing shows its texts in the same.
  if (x.text_font && x.text_font_id == g.font_id && x.text_font_size == g.font_size) return;
  const std::string name = DevFontName(g.font_id, g.font_size, "XwTextFont");
  if (x.text_font) XwFreeFont(x.display, x.text_font);
  x.text_font = XwLoadFont(x.display, name.c_str());
  x.text_font_id = g.font_id;
  x.text_font_size = g.font_size;
  // Both GCs need the same font: a text in the layer is drawn once in colour and once into the
  // mask, and the two shapes must coincide.
  XSetFont(x.display, x.draw_gc, x.text_font->fid);
  XSetFont(x.display, x.mask_set_gc, x.text_font->fid);
}

void MarkerFont(XwDevice *d) {
  XwPart &x = d->xw;
  // The marker font depends on no attribute, so it is loaded once and later marker shapes keep it.
  if (x.marker_font) return;
  x.marker_font = XwLoadFont(x.display, "plunk");
  XSetFont(x.display, x.marker_gc, x.marker_font->fid);
}

void Resize(XwDevice *d) {
  XwPart &x = d->xw;
  const DevGenericPart &g = d->dev.generic;
  ReleasePictures(x);
  CreatePictures(x, g.width, g.height);
  const int resized = ZBufferResize(x.zbuffer, g.width, g.height, 0);
  if (!x.image || !x.draw_pixmap || !x.layer_pixmap || !x.layer_mask || !resized) Fatal(kNoMemory);
  // The raster points into the image's own data, so it must be connected again for each new image.
  // This is the one place that does it, which is why the first XwSetValues includes the resize
  // step although Open has just made the pictures.
  ConnectRaster(d);
  // New pixmaps and images have undefined contents; the states force XwClear to fill all of them.
  x.image_state = x.layer_state = 1;
  XwClear(&d->dev, 0, 0, 0, 0);
}

}  // namespace

void XwPutDevicePixel(void *client, DevPoint *point, void *data) {
  XwDevice *d = Xw(static_cast<Dev>(client));
  const unsigned long pixel = ColorPixel(d, static_cast<const DevColor *>(data));
  // A linear offset travels as a negative x with y = 0. Offset 0 becomes plain 0, which names
  // pixel (0, 0) either way.
  if (point->flags & DevOFFSET_VALID)
    XwPutPixel(d->xw.image, -static_cast<int>(point->xy_offset), 0, pixel);
  else
    XwPutPixel(d->xw.image, point->x, point->y, pixel);
}

int XwInitialize(Dev dev, DevArgList args) {
  if (!GenericInitialize(dev, args)) return 0;
  XwPart &x = Xw(dev)->xw;
  // The zeroed display is what tells XwSetValues that this is the first call and that every part
  // must be built.
  memset(&x, 0, sizeof x);
  x.use_public_colorcells = 1;
  x.max_colorcells = 150;
  if (devResourceWidget) {
    XwResources r = {True, 150, False};
    DevReadResources(&r, kXwResources, XtNumber(kXwResources));
    x.use_public_colorcells = r.use_public_colorcells ? 1 : 0;
    x.max_colorcells = r.max_colorcells;
    x.use_2d_buffer = r.use_2d_buffer ? 1 : 0;
  }
  // Runs after the resources are read, so an attribute in the argument list overrides the resource
  // of the same meaning.
  XwSetValues(dev, args);
  return 1;
}

void XwSetValues(Dev dev, DevArgList args) {
  XwDevice *d = Xw(dev);
  XwPart &x = d->xw;
  unsigned steps = 0;
  // Tested before the arguments are read, so a first call that brings its own display still gets
  // the full set of steps.
  if (!x.display)
    steps = kOpen | kColorTable | kBackground | kForeground | kTextFont | kMarkerFont | kResize;
  // The loop stores values and collects steps; the work follows once the list is read. The order
  // of the arguments thus does not matter for the steps, and a new width and height together cost
  // one resize.
  for (; args && args->id; args++) {
    const int id = args->id;
    const intptr_t value = args->value;
    if (id >= devWidth && id <= devFontSize) {
      DevSetGenericValue(dev, id, value, 1);
      if (id == devWidth || id == devHeight) steps |= kResize;
      if (id >= devForegroundHue && id <= devForegroundVal) steps |= kForeground;
      if (id >= devBackgroundHue && id <= devBackgroundVal) steps |= kBackground;
      // The range tests rely on the attribute numbers of a group being consecutive.
      if (id >= devColorspaceHueMax && id <= devColorspaceValLast) steps |= kColorTable;
      if (id == devMarkerShape) steps |= kMarkerFont;
      if (id == devFontID || id == devFontSize) steps |= kTextFont;
      continue;
    }
    switch (id) {
      case xwDisplay:
        x.display = reinterpret_cast<Display *>(value);
        x.display_given = value != 0;
        steps |= kOpen;
        break;
      case xwDisplayName: {
        const char *name = reinterpret_cast<const char *>(value);
        if (name) {
          // Copies at most 1023 bytes and the end mark; a longer name is cut. As the buffer is
          // shared, a later device's name replaces the text an earlier one points to.
          const size_t n = strnlen(name, sizeof display_name_buffer - 1);
          memcpy(display_name_buffer, name, n);
          display_name_buffer[n] = '\0';
          x.display_name = display_name_buffer;
        } else {
          x.display_name = nullptr;
        }
        steps |= kOpen;
        break;
      }
      case xwWindow:
        x.window = static_cast<Window>(value);
        x.window_given = value != 0;
        steps |= kOpen;
        break;
      case xwColormapWindow:
        // Sets no step: on an open device the window is used the next time the colour map is
        // installed.
        x.colormap_window = static_cast<Window>(value);
        break;
      case xwColorTable:
        // The device takes over the table it is given: the next replacement or XwDestroy destroys
        // it.
        if (x.color_table) XWColorDestroy(x.color_table);
        x.color_table = reinterpret_cast<XWColorTable>(value);
        steps |= kColormap;
        break;
      case xwUsePublicColorcells:
        x.use_public_colorcells = value != 0;
        steps |= kColorTable | kColormap;
        break;
      case xwMaxColorcells:
        x.max_colorcells = static_cast<int>(value);
        steps |= kColorTable | kColormap;
        break;
      case xwUse2DBuffer:
        // Needs no step, as DrawTexts reads the flag at each call.
        x.use_2d_buffer = value != 0;
        break;
      default:
        break;
    }
  }
  // Opening once more would leak what the device holds: open is a step of
  // the first call only.
  if (x.zbuffer) steps &= ~kOpen;
  if (steps & kOpen) Open(d);
  if (steps & kColorTable) ColorTable(d);
  if (steps & kColormap) {
    XSetWindowColormap(x.display, x.colormap_window ? x.colormap_window : x.window,
                       XWColorColormap(x.color_table));
    // Another table can give other pixels for the same colours, so the GCs and the cleared image
    // must be set up anew. This discards the picture drawn so far.
    steps |= kBackground | kForeground;
  }
  if (steps & kBackground) Background(d);
  if (steps & kForeground) Foreground(d);
  if (steps & kTextFont) TextFont(d);
  if (steps & kMarkerFont) MarkerFont(d);
  if (steps & kResize) Resize(d);
}

void XwGetValues(Dev dev, DevArgList args) {
  for (; args && args->id; args++) {
    // The argument's value is the address the table is written to. The table remains the device's
    // and ends with it.
    SC_ASSERT("GetValues", args->id == xwColorTable);
    *reinterpret_cast<XWColorTable *>(args->value) = Xw(dev)->xw.color_table;
  }
}

void XwDestroy(Dev dev) {
  XwPart &x = Xw(dev)->xw;
  // A device already destroyed has a zeroed part and stops here.
  if (!x.display) return;
  ReleasePictures(x);
  if (x.text_font) XwFreeFont(x.display, x.text_font);
  if (x.marker_font) XwFreeFont(x.display, x.marker_font);
  for (GC gc : {x.draw_gc, x.background_gc, x.mask_set_gc, x.mask_clear_gc, x.marker_gc})
    if (gc) XwFreeGC(x.display, gc);
  if (x.color_table) XWColorDestroy(x.color_table);
  ZBufferFree(x.zbuffer);
  if (!x.window_given && x.window) XwDestroyWindow(x.display, x.window);
  if (!x.display_given)
    XwCloseDisplay(x.display);
  else
    XFlush(x.display);
  memset(&x, 0, sizeof x);
}

namespace {

void DrawMarkers3d(XwDevice *d, DevPoint *centres, int count) {
  XwPart &x = d->xw;
  const DevGenericPart &g = d->dev.generic;
  const DevMarkerShape *shape = g.marker;
  if (!shape) return;
  const int cells = shape->width * shape->height;
  std::vector<DevColor> colors(static_cast<size_t>(cells));
  // The pixels are looked up once per cell of the shape, not once per marker: the cell's intensity
  // serves as the value, with the foreground's hue and saturation.
  for (int m = 0; m < cells; m++)
    colors[static_cast<size_t>(m)] = {
        DevPIXEL_VALID, static_cast<uint32_t>(Pixel(x, g.fg_hue, g.fg_sat, shape->intensity[m])), 0,
        0, 0};
  for (int n = 0; n < count; n++) {
    const DevPoint &c = centres[n];
    // Signed corners: a marker across the top or left edge draws its
    // visible part.
    const int x0 = c.x - shape->width / 2, y0 = c.y - shape->height / 2;
    for (int i = 0; i < shape->height; i++)
      for (int k = 0; k < shape->width; k++) {
        const int m = i * shape->width + k;
        // Intensity 0 is a hole in the shape: neither the image nor the z-buffer is touched there.
        if (shape->intensity[m] == 0) continue;
        // The cell's depth is added to that of the centre, so a marker has relief and can be
        // partly hidden. A shape 5 wide at x = 10 covers 8 to 12.
        DevPoint p = {DevVALID, 0, x0 + k, y0 + i, c.z + shape->depth[m]};
        ZPoint(x.zbuffer, &p, &colors[static_cast<size_t>(m)]);
        Extend(x, g.width, g.height, p.x, p.y);
      }
  }
}

void DrawTexts(XwDevice *d, const DevText *texts, int count) {
  XwPart &x = d->xw;
  for (int n = 0; n < count; n++) {
    const DevText &t = texts[n];
    int ox, ascent, width, height;
    XwTextExtents(x.text_font, t.text, &ox, &ascent, &width, &height);
    int px = static_cast<uint16_t>(t.x), py = static_cast<uint16_t>(t.y);
    // The high four bits align horizontally, the low four vertically; X wants the left end of the
    // baseline. For 0x22 at (100, 50), with width 60, height 14 and ascent 11, px is 70 and py is
    // 50 + 11 - 7 = 54, which centres the text on the point.
    switch (t.alignment >> 4) {
      case 2:
        px -= width / 2;
        break;
      case 3:
        px -= width;
        break;
      default:
        break;
    }
    switch (t.alignment & 0x0f) {
      case 1:
        py += ascent;
        break;
      case 2:
        py += ascent - height / 2;
        break;
      case 3:
        py += ascent - height;
        break;
      default:
        break;
    }
    const int length = static_cast<int>(strlen(t.text));
    if (x.use_2d_buffer) {
      // The layer is laid over the pixmap after the image has been put there, so these texts stay
      // visible when the image changes beneath them.
      XDrawString(x.display, x.layer_pixmap, x.draw_gc, px, py, t.text, length);
      XDrawString(x.display, x.layer_mask, x.mask_set_gc, px, py, t.text, length);
      x.layer_state = 2;
    } else {
      XDrawString(x.display, x.draw_pixmap, x.draw_gc, px, py, t.text, length);
    }
  }
}

void DrawMarkers2d(XwDevice *d, const DevPoint2d *points, int count) {
  XwPart &x = d->xw;
  // The low byte of the marker's min_depth serves as the character code, 111 giving 'o'; without a
  // marker 'o' is the default.
  const char glyph =
      static_cast<char>(d->dev.generic.marker ? d->dev.generic.marker->min_depth & 0xff : 'o');
  for (int n = 0; n < count; n++) {
    XDrawString(x.display, x.draw_pixmap, x.marker_gc, points[n].x - 4, points[n].y + 10, &glyph,
                1);
    // Sends the first marker at once and then after every thousandth, so a long list appears bit
    // by bit in the server.
    if (n % 1000 == 0) XFlush(x.display);
  }
}

// X drawing takes 16-bit point records in its own layout.
std::vector<XPoint> Points2d(const DevPoint2d *points, int count) {
  std::vector<XPoint> out(static_cast<size_t>(count));
  for (int n = 0; n < count; n++)
    out[static_cast<size_t>(n)] = {static_cast<short>(points[n].x),
                                   static_cast<short>(points[n].y)};
  return out;
}

}  // namespace

void XwDraw(Dev dev, int kind, void *data, int count) {
  SC_ASSERT("Draw", (kind >= 0) && (kind <= 9));
  // Also protects the vectors below, where a negative count would turn into a huge size.
  if (count <= 0) return;
  XwDevice *d = Xw(dev);
  XwPart &x = d->xw;
  const DevGenericPart &g = d->dev.generic;
  ZBuffer zb = x.zbuffer;
  // The foreground colour, used for triangle edges and 3-D polylines; 3-D lines and points bring
  // their own.
  DevColor edge = {DevVALID, 0, g.fg_hue, g.fg_val, g.fg_sat};
  switch (kind) {
    case DevSHADED_TRIANGLES:
    case DevFLAT_TRIANGLES: {
      DevTriangle *t = static_cast<DevTriangle *>(data);
      for (int n = 0; n < count; n++) {
        const DevPoint *p[3] = {&t[n].vertex[0].point, &t[n].vertex[1].point,
                                &t[n].vertex[2].point};
        if (kind == DevSHADED_TRIANGLES)
          ZTriangleGouraud(zb, p[0], p[1], p[2], &t[n].vertex[0].color, &t[n].vertex[1].color,
                           &t[n].vertex[2].color);
        else
          ZTriangleFlat(zb, p[0], p[1], p[2], &t[n].vertex[0].color);
        if (t[n].edges) ZTriangleEdges(zb, p[0], p[1], p[2], &edge, t[n].edges);
        // Triangles and lines lie within the bounding box of their corners, so extending by the
        // corners covers every pixel they can change.
        for (const DevPoint *q : p) ExtendPoint(d, *q);
      }
      break;
    }
    case DevPOLYLINE_3D: {
      const DevPoint *pts = static_cast<const DevPoint *>(data);
      // A list of 5 points gives 4 lines; a single point draws none.
      for (int n = 0; n + 1 < count; n++) ZLine(zb, &pts[n], &pts[n + 1], &edge);
      for (int n = 0; n < count; n++) ExtendPoint(d, pts[n]);
      break;
    }
    case DevLINES_3D: {
      DevLine *lines = static_cast<DevLine *>(data);
      for (int n = 0; n < count; n++) {
        ZLine(zb, &lines[n].start, &lines[n].end, &lines[n].color);
        ExtendPoint(d, lines[n].start);
        ExtendPoint(d, lines[n].end);
      }
      break;
    }
    case DevPOINTS: {
      DevDot *dots = static_cast<DevDot *>(data);
      for (int n = 0; n < count; n++) {
        ZPointNoClip(zb, &dots[n].point, &dots[n].color);
        ExtendPoint(d, dots[n].point);
      }
      break;
    }
    case DevMARKERS_3D:
      DrawMarkers3d(d, static_cast<DevPoint *>(data), count);
      break;
    case DevPOLYLINE_2D: {
      std::vector<XPoint> pts = Points2d(static_cast<const DevPoint2d *>(data), count);
      // CoordModeOrigin takes every point as absolute, not as a step from the one before.
      XDrawLines(x.display, x.draw_pixmap, x.draw_gc, pts.data(), count, CoordModeOrigin);
      break;
    }
    case DevSEGMENTS_2D: {
      const DevSegment2d *s = static_cast<const DevSegment2d *>(data);
      std::vector<XSegment> segs(static_cast<size_t>(count));
      for (int n = 0; n < count; n++)
        segs[static_cast<size_t>(n)] = {static_cast<short>(s[n].x1), static_cast<short>(s[n].y1),
                                        static_cast<short>(s[n].x2), static_cast<short>(s[n].y2)};
      XDrawSegments(x.display, x.draw_pixmap, x.draw_gc, segs.data(), count);
      break;
    }
    case DevTEXTS:
      DrawTexts(d, static_cast<const DevText *>(data), count);
      break;
    case DevMARKERS_2D:
      DrawMarkers2d(d, static_cast<const DevPoint2d *>(data), count);
      break;
    default:
      break;
  }
}

void XwRefresh(Dev dev, int x0, int y0, int width, int height) {
  XwDevice *d = Xw(dev);
  XwPart &x = d->xw;
  // A zero width or height means up to the edge: with an image 400 wide and x0 = 100, it becomes
  // 300.
  if (width == 0) width = x.image->width - x0;
  if (height == 0) height = x.image->height - y0;
  if (x.image_state == 2) {
    // The whole dirty rectangle is put, whatever area was asked for, since its bounds are
    // forgotten afterwards. They are inclusive, hence the + 1: columns 10 to 14 are 5 wide.
    XwPutImage(x.display, x.image, x.draw_pixmap, x.draw_gc, x.dirty_min_x, x.dirty_min_y,
               x.dirty_max_x - x.dirty_min_x + 1, x.dirty_max_y - x.dirty_min_y + 1);
    // Back to 1, not 0: nothing is pending, but the image still holds a picture that the next
    // clear must remove.
    x.image_state = 1;
  }
  if (x.layer_state > 0) {
    // The mask limits the copy to the pixels of the texts. It has to be taken off again, because
    // the same GC makes the copy into the window and the 2-D drawings.
    XSetClipMask(x.display, x.draw_gc, x.layer_mask);
    XCopyArea(x.display, x.layer_pixmap, x.draw_pixmap, x.draw_gc, x0, y0, width, height, x0, y0);
    XSetClipMask(x.display, x.draw_gc, None);
    x.layer_state = 1;
  }
  XCopyArea(x.display, x.draw_pixmap, x.window, x.draw_gc, x0, y0, width, height, x0, y0);
  XFlush(x.display);
}

void XwClear(Dev dev, int x0, int y0, int width, int height) {
  XwDevice *d = Xw(dev);
  XwPart &x = d->xw;
  if (width == 0) width = x.image->width - x0;
  if (height == 0) height = x.image->height - y0;
  // Image and z-buffer are cleared whole, whatever rectangle is given, and together, so that old
  // depths cannot hide new drawing. State 0 skips this costly fill when nothing has been drawn
  // since the last clear.
  if (x.image_state > 0) {
    XwFillImage(x.image, BackgroundPixel(d));
    ZBufferClear(x.zbuffer, 0, 0, 0, 0, 0);
    x.image_state = 0;
  }
  if (x.layer_state > 0) {
    // The mask is cleared along with the layer; otherwise the next refresh would copy
    // background-coloured shapes of the old texts.
    XFillRectangle(x.display, x.layer_pixmap, x.background_gc, x0, y0, width, height);
    XFillRectangle(x.display, x.layer_mask, x.mask_clear_gc, x0, y0, width, height);
    x.layer_state = 0;
  }
  XFillRectangle(x.display, x.draw_pixmap, x.background_gc, x0, y0, width, height);
}

namespace {

// The size is that of the whole XwDevice, since the operations reach the X part behind the generic
// record through Xw().
DevClassRec xwClassRec = {
    "X11R4/5",   sizeof(XwDevice), XwInitialize, XwDestroy, XwSetValues,
    XwGetValues, XwDraw,           XwRefresh,    XwClear,
};

}  // namespace

DevClass devXwClass = &xwClassRec;

}  // namespace zelv
