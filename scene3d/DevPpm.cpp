// The PPM image device class ("ppm"): renders into an RGB raster in memory
// with hidden surfaces removed by the z-buffer, and when destroyed writes
// the raster as a raw PPM image ("P6"), optionally averaged 2 x 2, and hands
// it to an output stream, a converter program or a plain file.
#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Dev.h"
#include "DevPpm.h"
#include "Sc.h"
#include "XwColor.h"
#include "XwGlyphs.h"
#include "XwRes.h"
#include "ZBuffer.h"

namespace zelv {

namespace {

const char kNoMemory[] = "Es steht nicht genuegend Speicher zur Verfuegung.";
const char kNoTempFile[] = "Temporaere Bilddatei kann nicht angelegt werden.";
const char kNoConverter[] = "Aufruf des Konverters nicht moeglich.";
const char kNoImageFile[] = "Bilddatei kann nicht angelegt werden.";
const char kBadAntialias[] = "antialiasing-factor not supported";

// The strings of attributes 47 and 49: one buffer each for every PPM device
// of the process.
char file_name_buffer[1024];
char converter_buffer[1024];

void Warn(const char *text) { XtWarning(const_cast<char *>(text)); }

// Callers go on to use the pointer they have just tested, so this function must not return; the
// attribute tells the compiler the same.
[[noreturn]] void NoMemory() {
  XtError(const_cast<char *>(kNoMemory));
  abort();  // not reached: the toolkit's error handler ends the program
}

const char *CopyShared(char *buffer, intptr_t value) {
  const char *text = reinterpret_cast<const char *>(value);
  if (!text) text = "";
  // At most 1023 bytes are kept, which leaves room for the closing zero in the 1024-byte buffers.
  // A longer text is cut, and a null one has become empty above.
  const size_t n = strnlen(text, 1023);
  memcpy(buffer, text, n);
  buffer[n] = '\0';
  return buffer;
}

// ---- application resources
struct PpmResources {
  // The two strings are pointers set by DevReadResources, and PpmInitialize keeps them as they
  // are, without copying.
  String file_name;
  String converter;
  Boolean transform;
  int antialias;
};

// The defaults match those in PpmInitialize, which apply when no resource widget is set; keep the
// two in step.
XtResource kPpmResources[] = {
    {const_cast<char *>("ppmFileName"), const_cast<char *>("PpmFileName"),
     const_cast<char *>(XtRString), sizeof(String), offsetof(PpmResources, file_name),
     const_cast<char *>(XtRString), const_cast<char *>("out.ppm")},
    {const_cast<char *>("ppmConverter"), const_cast<char *>("PpmConverter"),
     const_cast<char *>(XtRString), sizeof(String), offsetof(PpmResources, converter),
     const_cast<char *>(XtRString), const_cast<char *>("intern")},
    {const_cast<char *>("ppmTransformXY"), const_cast<char *>("PpmTransformXY"),
     const_cast<char *>(XtRBoolean), sizeof(Boolean), offsetof(PpmResources, transform),
     const_cast<char *>(XtRImmediate), reinterpret_cast<XtPointer>(False)},
    {const_cast<char *>("ppmAntialias"), const_cast<char *>("PpmAntialias"),
     const_cast<char *>(XtRInt), sizeof(int), offsetof(PpmResources, antialias),
     const_cast<char *>(XtRImmediate), reinterpret_cast<XtPointer>(0)},
};

PpmDevice *Ppm(Dev dev) { return reinterpret_cast<PpmDevice *>(dev); }

// ---- pixels
inline uint16_t HueLevel(const PpmPart *p, int32_t hue) {
  // The integer division drops the remainder: with a step of 4096, hue 10000 becomes 2 * 4096 =
  // 8192. hue_step must not be 0.
  return static_cast<uint16_t>((hue / p->hue_step) * p->hue_step);
}

// The channel factors of a hue (rounded down to its level here) and a
// saturation. Recent ones are kept, so the colours of a few hues and
// saturations convert by three products each.
inline const double *Factors(PpmPart *p, int32_t hue, uint16_t sat) {
  // The shift keeps the top 4 bits of the 32-bit mix, so slots run from 0 to 15. Hue 1 with
  // saturation 0 and hue 0 with saturation 65535 both land in slot 9.
  const unsigned slot = (static_cast<unsigned>(hue) * 2654435761u ^ sat * 40503u) >> 28;
  PpmPart::Factors &f = p->factors[slot];
  // Each slot holds one pair, and a different pair with the same slot replaces it. The full hue is
  // compared, not its level, so a hit needs no division.
  if (!f.valid || hue != f.hue || sat != f.sat) {
    XWHSVFactors(HueLevel(p, hue), sat, f.k);
    f.hue = hue;
    f.sat = sat;
    f.valid = 1;
  }
  // The pointer leads into the cache, so its contents hold only until another colour takes the
  // slot or HueStep clears it.
  return f.k;
}

// The pixel bytes of a colour: the hue rounded down to its level, then
// the high bytes of red, green and blue. The last conversion is kept, so a
// run of equal colours converts once.
inline void ColorBytes(PpmPart *p, const DevColor *color, unsigned char *out) {
  const uint16_t sat = static_cast<uint16_t>(color->saturation);
  const uint16_t val = static_cast<uint16_t>(color->value);
  // Comparing the three components costs less than converting them. HueStep must reset
  // cache_valid, because the stored bytes depend on the hue step as well.
  if (!p->cache_valid || color->hue != p->cache_hue || sat != p->cache_sat ||
      val != p->cache_val) {
    XWValueBytes(Factors(p, color->hue, sat), val, p->cache_rgb);
    p->cache_hue = color->hue;
    p->cache_sat = sat;
    p->cache_val = val;
    p->cache_valid = 1;
  }
  out[0] = p->cache_rgb[0];
  out[1] = p->cache_rgb[1];
  out[2] = p->cache_rgb[2];
}

// The client pointer is the device that Allocate and Resize register with the z-buffer; the same
// holds for the other raster callbacks.
void RasterColor(void *client, const DevColor *color, unsigned char *out) {
  ColorBytes(&Ppm(static_cast<Dev>(client))->ppm, color, out);
}

// A Gouraud span: when hue and saturation stay the same along it, only
// the value changes, and each pixel costs three products.
void RasterSpan(void *client, const double first[3], const double step[3], int count,
                const unsigned char *pass, unsigned char *out) {
  PpmPart *p = &Ppm(static_cast<Dev>(client))->ppm;
  // Components are ordered hue, value, saturation, so this tests that hue and saturation stand
  // still. One set of factors then serves the whole span, and no other Factors() call can replace
  // it during the loop.
  if (step[0] == 0.0 && step[2] == 0.0) {
    const double *k = Factors(p, static_cast<int32_t>(first[0]),
                              static_cast<uint16_t>(static_cast<int32_t>(first[2])));
    double v = first[1];
    // The value advances for hidden pixels too, since it belongs to the position: starting at 1000
    // with a step of 10, pixel 3 gets 1030 whether or not pixels 1 and 2 passed.
    for (int n = 0; n < count; n++, v += step[1])
      if (pass[n]) XWValueBytes(k, static_cast<uint16_t>(static_cast<int32_t>(v)), out + 3 * n);
    return;
  }
  // Fractions are carried in doubles and cut off only for the pixel being coloured, so small steps
  // are not lost along the span.
  double c[3] = {first[0], first[1], first[2]};
  DevColor color = {DevVALID, 0, 0, 0, 0};
  for (int n = 0; n < count; n++) {
    if (pass[n]) {
      color.hue = static_cast<int32_t>(c[0]);
      color.value = static_cast<int32_t>(c[1]);
      color.saturation = static_cast<int32_t>(c[2]);
      ColorBytes(p, &color, out + 3 * n);
    }
    for (int k = 0; k < 3; k++) c[k] += step[k];
  }
}

const double *RasterFactors(void *client, int32_t hue, uint16_t saturation) {
  return Factors(&Ppm(static_cast<Dev>(client))->ppm, hue, saturation);
}

size_t RasterBytes(const DevGenericPart &g) {
  // The factors are widened before multiplying, since the product can exceed an int: 40000 x 40000
  // pixels need 4.8 billion bytes.
  return static_cast<size_t>(g.width) * static_cast<size_t>(g.height) * 3;
}

}  // namespace

void PpmPutPixel(void *client, DevPoint *point, void *data) {
  PpmDevice *d = Ppm(static_cast<Dev>(client));
  const DevGenericPart &g = d->dev.generic;
  // A point that carries a valid offset saves the multiplication; otherwise the index is counted
  // row by row from x and y. Both count pixels, not bytes.
  const size_t index = (point->flags & DevOFFSET_VALID)
                           ? point->xy_offset
                           : static_cast<size_t>(point->y) * g.width + point->x;
  const size_t offset = 3 * index;
  // All three bytes of the pixel must fit. In a 10 x 10 image of 300 bytes the last pixel starts
  // at 297, which is below 298, while 300 is refused.
  if (!(offset < RasterBytes(g) - 2))
    ScAssertFailed("PutPixel", "offset < ((object->rs.width * object->rs.height * 3) - 2)");
  ColorBytes(&d->ppm, static_cast<const DevColor *>(data), d->ppm.raster + offset);
}

namespace {

// ---- follow-up steps of set_values
void Allocate(PpmDevice *d) {
  const DevGenericPart &g = d->dev.generic;
  if (!d->ppm.raster) {
    // At least one byte is requested, because malloc(0) may answer null, which would be taken for
    // lack of memory here and for a device not yet set up in PpmSetValues.
    d->ppm.raster = static_cast<unsigned char *>(malloc(RasterBytes(g) ? RasterBytes(g) : 1));
    if (!d->ppm.raster) NoMemory();
  }
  if (!d->ppm.zbuffer) {
    d->ppm.zbuffer = ZBufferCreate(g.width, g.height, 0);
    if (!d->ppm.zbuffer) NoMemory();
  }
  // The z-buffer is given two ways to colour: a handler for single pixels, and direct access to
  // the raster with 3 bytes per pixel, where RasterColor, RasterSpan and RasterFactors supply the
  // colours.
  ZBufferSetPixelHandler(d->ppm.zbuffer, PpmPutPixel, d);
  ZBufferSetRaster(d->ppm.zbuffer, d->ppm.raster, 3, RasterColor, d);
  ZBufferSetRasterSpan(d->ppm.zbuffer, RasterSpan);
  ZBufferSetRasterFactors(d->ppm.zbuffer, RasterFactors);
}

void Clear(PpmDevice *d) {
  const DevGenericPart &g = d->dev.generic;
  const DevColor background = {DevVALID, 0, g.bg_hue, g.bg_val, g.bg_sat};
  unsigned char rgb[3];
  ColorBytes(&d->ppm, &background, rgb);
  const size_t bytes = RasterBytes(g);
  unsigned char *p = d->ppm.raster;
  // A grey background has three equal bytes, so the whole raster can be filled by one memset.
  // Other colours need the loop, which writes whole pixels.
  if (rgb[0] == rgb[1] && rgb[1] == rgb[2]) {
    memset(p, rgb[0], bytes);
  } else {
    for (size_t i = 0; i + 2 < bytes; i += 3) {
      p[i] = rgb[0];
      p[i + 1] = rgb[1];
      p[i + 2] = rgb[2];
    }
  }
  // The depths are reset together with the pixels; otherwise surfaces from the old picture would
  // go on hiding new ones.
  ZBufferClear(d->ppm.zbuffer, 0, 0, 0, 0, 0);
}

void HueStep(PpmDevice *d) {
  // A count below 1 is raised to 1 to avoid dividing by zero. Sixteen levels give a step of 4096;
  // one level gives 65536, which turns every 16-bit hue into 0.
  const int levels = d->dev.generic.hue_min < 1 ? 1 : d->dev.generic.hue_min;
  d->ppm.hue_step = 65536 / levels;
  // Both caches hold results for the old step and would go on returning the old colours if they
  // were left valid.
  d->ppm.cache_valid = 0;
  for (PpmPart::Factors &f : d->ppm.factors) f.valid = 0;
  if (d->ppm.zbuffer) ZBufferSetRasterFactors(d->ppm.zbuffer, RasterFactors);
}

void Resize(PpmDevice *d) {
  const DevGenericPart &g = d->dev.generic;
  // The old picture is not kept: the raster is replaced by one of the new size, and the Clear at
  // the end gives it defined contents.
  free(d->ppm.raster);
  d->ppm.raster = static_cast<unsigned char *>(malloc(RasterBytes(g) ? RasterBytes(g) : 1));
  if (!d->ppm.raster) NoMemory();
  if (!ZBufferResize(d->ppm.zbuffer, g.width, g.height, 0)) NoMemory();
  // The z-buffer still has the address of the freed raster, so the new one must be registered
  // before Clear or a primitive uses it.
  ZBufferSetRaster(d->ppm.zbuffer, d->ppm.raster, 3, RasterColor, d);
  ZBufferSetRasterSpan(d->ppm.zbuffer, RasterSpan);
  ZBufferSetRasterFactors(d->ppm.zbuffer, RasterFactors);
  Clear(d);
}

// ---- drawing
struct Mapper {
  int transform, width, height;
  int X(int32_t v) const {
    const uint16_t u = static_cast<uint16_t>(v);
    // Dividing by 65536 rather than 65535 keeps the result below the width: in an image 400 wide,
    // 65535 gives 399.99, cut to column 399, the last one. Y() does the same with the height.
    return transform ? static_cast<int>(u / 65536.0 * width) : u;
  }
  int Y(int32_t v) const {
    const uint16_t u = static_cast<uint16_t>(v);
    return transform ? static_cast<int>(u / 65536.0 * height) : u;
  }
  DevPoint Point(const DevPoint &p) const { return {DevVALID, 0, X(p.x), Y(p.y), p.z}; }
  // Flat primitives and text get depth 65535, the top of the 16-bit range. The depth of 3-D points
  // is passed on unchanged by Point().
  DevPoint Point2d(uint16_t x, uint16_t y) const { return {DevVALID, 0, X(x), Y(y), 65535}; }
};

// The metrics and pixels of texts: the display's font, or the built-in
// one when no display can be opened, so that pictures are made without X.
class TextFont {
 public:
  // The built-in font is prepared in every case, so there are metrics and pixels to fall back on
  // whenever font_ stays null.
  explicit TextFont(const DevGenericPart &g) : builtin_(XwBuiltinFont(g.font_size)) {
    const std::string name = DevFontName(g.font_id, g.font_size, "PpmDrawTexts");
    display_ = XwTryOpenDisplay(nullptr);
    if (display_) font_ = XwLoadFont(display_, name.c_str());
  }
  ~TextFont() {
    if (!display_) return;
    // The font is released through the connection it was loaded on, so this must come before the
    // display is closed.
    XwFreeFont(display_, font_);
    XwCloseDisplay(display_);
  }
  TextFont(const TextFont &) = delete;
  TextFont &operator=(const TextFont &) = delete;

  // font_ decides the source in every method of the class, so metrics and pixels of one text come
  // from the same font.
  int Ascent() const { return font_ ? font_->ascent : builtin_.ascent; }
  int Descent() const { return font_ ? font_->descent : builtin_.descent; }
  void Extents(const char *text, int *x, int *y, int *width, int *height) const {
    if (font_)
      XwTextExtents(font_, text, x, y, width, height);
    else
      XwBuiltinTextExtents(builtin_, text, x, y, width, height);
  }
  void InkExtents(const char *text, int *x, int *y, int *width, int *height) const {
    if (font_)
      XwTextInkExtents(font_, text, x, y, width, height);
    else
      XwBuiltinTextInkExtents(builtin_, text, x, y, width, height);
  }
  // Calls `pixel` with each set pixel of the text's ink box.
  void Pixels(const char *text, const std::function<void(int, int)> &pixel) const {
    // Coordinates passed to the callback start at 0 in the upper left corner of the image, so the
    // caller adds its own position.
    if (!font_) {
      XwBuiltinTextPixels(builtin_, text, pixel);
      return;
    }
    XImage *image = XwTextToImage(display_, font_, text);
    // Without an image the text is left out, and nothing has to be freed.
    if (!image) return;
    for (int j = 0; j < image->height; j++)
      for (int k = 0; k < image->width; k++)
        if (XwGetPixel(image, k, j)) pixel(k, j);
    XwDestroyImage(image);
  }

 private:
  XwGlyphFont builtin_;
  Display *display_ = nullptr;
  XFontStruct *font_ = nullptr;
};

void DrawTexts(PpmDevice *d, const DevText *texts, int count, const Mapper &map, DevColor *fg) {
  // Leaving early saves opening a display connection and loading a font for an empty list.
  if (count <= 0) return;
  // One font object serves the whole list, because making one may open a display connection.
  const TextFont font(d->dev.generic);
  for (int n = 0; n < count; n++) {
    const DevText &t = texts[n];
    int x = map.X(t.x), y = map.Y(t.y);
    int lx, ly, width, height, ix, iy, iw, ih;
    font.Extents(t.text, &lx, &ly, &width, &height);
    font.InkExtents(t.text, &ix, &iy, &iw, &ih);
    // The high four bits set the horizontal alignment and the low four the vertical one. With a
    // width of 41, case 2 moves the text 20 pixels left and case 3 all 41; other values leave x at
    // the left edge.
    switch (t.alignment >> 4) {
      case 2:
        x -= width / 2;
        break;
      case 3:
        x -= width;
        break;
      default:
        break;
    }
    // Ascent plus descent is the line height, the same for all texts in this font, so texts on one
    // line agree whatever letters they contain.
    const int line = font.Ascent() + font.Descent();
    switch (t.alignment & 0x0f) {
      case 1:
        // This turns y into the top row of the ink box. With ascent 12, descent 4 and iy 9, a y of
        // 100 becomes 103 here, 95 in case 2 and 87 in case 3, which move up by half a line and a
        // full line.
        y += font.Ascent() - iy;
        break;
      case 2:
        y += font.Ascent() - iy - line / 2;
        break;
      case 3:
        y += font.Ascent() - iy - line;
        break;
      default:
        break;
    }
    font.Pixels(t.text, [&](int k, int j) {
      DevPoint p = {DevVALID, 0, x + k, y + j, 65535};
      ZPoint(d->ppm.zbuffer, &p, fg);
    });
  }
}

void Edges(ZBuffer zb, const DevPoint *p, DevColor *fg, uint32_t mask) {
  // The mask selects the edges to draw, and 0 means none. PpmDraw calls this after filling, with
  // the same mapped corners, so that the outline goes on top of its own triangle.
  if (mask) ZTriangleEdges(zb, &p[0], &p[1], &p[2], fg, mask);
}

// ---- writing and handing over the image
// Writes the PPM file of the raster; answers false when writing failed.
bool WritePpm(FILE *f, const PpmDevice *d) {
  const DevGenericPart &g = d->dev.generic;
  int factor = d->ppm.antialias;
  // The attribute is 0 for full size or 1 for averaging 2 x 2 pixels. Any other value brings a
  // warning, and the image is written at full size.
  if (factor != 0 && factor != 1) {
    Warn(kBadAntialias);
    factor = 0;
  }
  // Averaging halves both sides, and an odd last column or row is dropped: 101 x 75 pixels become
  // 50 x 37.
  const int W = g.width / (factor + 1), H = g.height / (factor + 1);
  fprintf(f, "P6\n#Image rendered with NUDOR\n%d\n%d\n255\n", W, H);
  const unsigned char *r = d->ppm.raster;
  if (factor == 0) {
    fwrite(r, 1, RasterBytes(g), f);
  } else {
    std::vector<unsigned char> row(static_cast<size_t>(W) * 3);
    const size_t line = static_cast<size_t>(g.width) * 3;
    for (int Y = 0; Y < H; Y++) {
      // Output row Y is made from raster rows 2Y and 2Y + 1. H was rounded down, so the second of
      // them still lies within the raster.
      const unsigned char *top = r + static_cast<size_t>(2 * Y) * line;
      const unsigned char *bottom = top + line;
      for (int X = 0; X < W; X++)
        for (int c = 0; c < 3; c++) {
          // Both indexes address the same channel: b is one pixel, or 3 bytes, to the right of a.
          // For X = 2 and green they are 13 and 16.
          const size_t a = static_cast<size_t>(2 * X) * 3 + c, b = a + 3;
          const unsigned sum = top[a] + top[b] + bottom[a] + bottom[b];
          // Adding 2 rounds to the nearest value: a sum of 42 gives 11, and 41 gives 10. The
          // largest sum, 1020, gives 255 and still fits a byte.
          row[static_cast<size_t>(X) * 3 + c] = static_cast<unsigned char>((sum + 2) / 4);
        }
      fwrite(row.data(), 1, row.size(), f);
    }
  }
  // The stream's error flag stays set after a failed write, so one test here covers all the calls
  // above. Data still buffered is checked by the fclose in PpmWriteImage.
  return !ferror(f);
}

std::string TempTemplate() {
  const char *dir = getenv("TMPDIR");
  // An unset or empty TMPDIR means /tmp. With TMPDIR at /var/tmp the result is
  // "/var/tmp/ppmXXXXXX", whose six X characters mkstemp replaces.
  std::string path = dir && *dir ? dir : "/tmp";
  if (path.back() != '/') path += '/';
  return path + "ppmXXXXXX";
}

// The stream comes first, then a converter other than "intern", then the plain copy. A null
// converter counts as "intern" and a null file name as empty, so neither reaches the string
// functions.
void HandOver(PpmDevice *d, const char *temp) {
  PpmPart &p = d->ppm;
  if (p.stream) {
    XwAppendFile(p.stream, temp);
    p.stream = nullptr;
  } else if (strcmp(p.converter ? p.converter : "intern", "intern") != 0) {
    if (XwSystem(p.converter, temp, p.file_name ? p.file_name : "") != 0) Warn(kNoConverter);
  } else if (!XwCopyFile(p.file_name ? p.file_name : "", temp)) {
    Warn(kNoImageFile);
  }
}

}  // namespace

int PpmInitialize(Dev dev, DevArgList args) {
  if (!GenericInitialize(dev, args)) return 0;
  PpmPart &p = Ppm(dev)->ppm;
  // A null raster marks the device as not yet set up, which makes the PpmSetValues call below
  // allocate everything.
  memset(&p, 0, sizeof p);
  p.file_name = "out.ppm";
  p.converter = "intern";
  // The first Clear converts the background before HueStep has run, so the step needs a value
  // other than 0 by then.
  p.hue_step = 255;
  if (devResourceWidget) {
    PpmResources r = {const_cast<char *>("out.ppm"), const_cast<char *>("intern"), False, 0};
    DevReadResources(&r, kPpmResources, XtNumber(kPpmResources));
    p.file_name = r.file_name;
    p.converter = r.converter;
    p.transform = r.transform ? 1 : 0;
    p.antialias = r.antialias;
  }
  // The arguments come last and so override defaults and resources. The call is needed even
  // without arguments, because it creates the raster and the z-buffer.
  PpmSetValues(dev, args);
  return 1;
}

void PpmSetValues(Dev dev, DevArgList args) {
  PpmDevice *d = Ppm(dev);
  PpmPart &p = d->ppm;
  const bool first = !p.raster;
  // The first call takes every follow-up step, given attributes or not. Resize comes last and
  // clears again, so the new image's background is converted with the final hue step.
  bool clear = first, hue = first, resize = first;
  for (; args && args->id; args++) {
    const int id = args->id;
    // Generic attributes are one range of ids and are stored by the shared code; the flags record
    // which follow-up steps they call for.
    if (id >= devWidth && id <= devFontSize) {
      DevSetGenericValue(dev, id, args->value, 0);
      if (id == devWidth || id == devHeight) resize = true;
      if (id >= devBackgroundHue && id <= devBackgroundVal) clear = true;
      if (id >= devColorspaceHueMax && id <= devColorspaceValLast) hue = true;
      continue;
    }
    switch (id) {
      case ppmFileName:
        p.file_name = CopyShared(file_name_buffer, args->value);
        break;
      case ppmStream:
        p.stream = reinterpret_cast<FILE *>(args->value);
        break;
      case ppmConverter:
        p.converter = CopyShared(converter_buffer, args->value);
        break;
      case ppmTransformXY:
        p.transform = static_cast<int>(args->value);
        break;
      case ppmAntialias:
        p.antialias = static_cast<int>(args->value);
        break;
      default:
        break;
    }
  }
  // Allocation waits until the loop has stored the width and height, since the raster and the
  // z-buffer are sized from them.
  if (first) Allocate(d);
  if (clear) Clear(d);
  if (hue) HueStep(d);
  if (resize) Resize(d);
}

void PpmGetValues(Dev dev, DevArgList args) {
  for (; args && args->id; args++) {
    // As in the EPS device, the transform flag is the one attribute that can be queried, and it is
    // written through an int pointer in the value field.
    SC_ASSERT("GetValues", args->id == ppmTransformXY);
    *reinterpret_cast<int *>(args->value) = Ppm(dev)->ppm.transform;
  }
}

void PpmDraw(Dev dev, int kind, void *data, int count) {
  SC_ASSERT("Draw", (kind >= 0) && (kind <= 9));
  PpmDevice *d = Ppm(dev);
  const DevGenericPart &g = d->dev.generic;
  ZBuffer zb = d->ppm.zbuffer;
  const Mapper map = {d->ppm.transform, g.width, g.height};
  DevColor fg = {DevVALID, 0, g.fg_hue, g.fg_val, g.fg_sat};
  switch (kind) {
    case DevSHADED_TRIANGLES:
    case DevFLAT_TRIANGLES: {
      DevTriangle *t = static_cast<DevTriangle *>(data);
      // Small triangles spend much of their time waiting for their cells:
      // those of the triangle four on are fetched ahead.
      constexpr int kAhead = 4;
      for (int n = 0; n < count; n++) {
        // The look-ahead stops with the list, so the last four triangles are drawn without
        // fetching anything in advance.
        if (n + kAhead < count) {
          const DevPoint ahead = map.Point(t[n + kAhead].vertex[0].point);
          ZPrefetchCells(zb, &ahead);
        }
        const DevPoint p[3] = {map.Point(t[n].vertex[0].point), map.Point(t[n].vertex[1].point),
                               map.Point(t[n].vertex[2].point)};
        if (kind == DevSHADED_TRIANGLES)
          ZTriangleGouraud(zb, &p[0], &p[1], &p[2], &t[n].vertex[0].color,
                           &t[n].vertex[1].color, &t[n].vertex[2].color);
        else
          ZTriangleFlat(zb, &p[0], &p[1], &p[2], &t[n].vertex[0].color);
        // The edges use the device's foreground colour, not the colours of the corners.
        Edges(zb, p, &fg, t[n].edges);
      }
      break;
    }
    case DevPOLYLINE_3D: {
      const DevPoint *pts = static_cast<const DevPoint *>(data);
      // Each point is joined to the next, so fewer than two points draw nothing. The whole
      // polyline has the foreground colour, whereas DevLINES_3D gives each line its own.
      for (int n = 0; n + 1 < count; n++) {
        const DevPoint a = map.Point(pts[n]), b = map.Point(pts[n + 1]);
        ZLine(zb, &a, &b, &fg);
      }
      break;
    }
    case DevLINES_3D: {
      DevLine *lines = static_cast<DevLine *>(data);
      for (int n = 0; n < count; n++) {
        const DevPoint a = map.Point(lines[n].start), b = map.Point(lines[n].end);
        ZLine(zb, &a, &b, &lines[n].color);
      }
      break;
    }
    case DevPOINTS: {
      DevDot *dots = static_cast<DevDot *>(data);
      for (int n = 0; n < count; n++) {
        DevPoint p = map.Point(dots[n].point);
        ZPointNoClip(zb, &p, &dots[n].color);
      }
      break;
    }
    case DevPOLYLINE_2D: {
      const DevPoint2d *pts = static_cast<const DevPoint2d *>(data);
      for (int n = 0; n + 1 < count; n++) {
        const DevPoint a = map.Point2d(pts[n].x, pts[n].y);
        const DevPoint b = map.Point2d(pts[n + 1].x, pts[n + 1].y);
        ZLine(zb, &a, &b, &fg);
      }
      break;
    }
    case DevSEGMENTS_2D: {
      const DevSegment2d *segs = static_cast<const DevSegment2d *>(data);
      for (int n = 0; n < count; n++) {
        const DevPoint a = map.Point2d(segs[n].x1, segs[n].y1);
        const DevPoint b = map.Point2d(segs[n].x2, segs[n].y2);
        ZLine(zb, &a, &b, &fg);
      }
      break;
    }
    case DevTEXTS:
      DrawTexts(d, static_cast<const DevText *>(data), count, map, &fg);
      break;
    default:  // markers are not drawn into images
      break;
  }
}

void PpmWriteImage(Dev dev) {
  PpmDevice *d = Ppm(dev);
  PpmPart &p = d->ppm;
  // Drawing is over, and writing needs the raster alone, so the depth memory is released before
  // the file is made.
  ZBufferFree(p.zbuffer);
  p.zbuffer = nullptr;
  std::string temp = TempTemplate();
  // mkstemp creates the file and writes its real name into the string, so it must be given the
  // string's own buffer.
  const int fd = mkstemp(&temp[0]);
  FILE *f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (!f) {
    Warn(kNoTempFile);
    // If fdopen failed, the descriptor is still open and the file exists, so both are cleaned up
    // here. If mkstemp failed, there is neither.
    if (fd >= 0) {
      close(fd);
      unlink(temp.c_str());
    }
  } else {
    const bool written = WritePpm(f, d);
    // fclose stands first in the condition so that the file is closed even after a failed write.
    // It also flushes the last data, so the image is handed over only once that has succeeded.
    if (fclose(f) != 0 || !written)
      Warn(kNoTempFile);
    else
      HandOver(d, temp.c_str());
    // The temporary file goes in either case; after a successful hand-over its contents have been
    // passed on.
    unlink(temp.c_str());
  }
  free(p.raster);
  p.raster = nullptr;
}

namespace {

// PpmWriteImage fills the destroy slot, so the image is written when the device is destroyed.
DevClassRec ppmClassRec = {
    "ppm",        sizeof(PpmDevice), PpmInitialize, PpmWriteImage, PpmSetValues,
    PpmGetValues, PpmDraw,           nullptr,       nullptr,
};

}  // namespace

DevClass devPpmClass = &ppmClassRec;

}  // namespace zelv
