// Colour conversions of the renderer's devices: a colour of hue, saturation
// and value (each 0..65535) to red, green and blue (each 0..65535) and
// back; and the colour tables of X screens, which quantise hue, saturation
// and value onto a lattice of colour cells and answer pixel look-ups.
#pragma once
#include <X11/Xlib.h>

#include <cstdint>

namespace zelv {

struct XWColorHSV {
  uint16_t hue, saturation, value;
};

struct XWColorRGB {
  uint16_t red, green, blue;
};

// A hue of 65535 converts like hue 0 (red).
void XWHSVToRGB(const XWColorHSV *hsv, XWColorRGB *rgb);
// Red, green and blue in 0..1 of hue (0..1, 1 counting as 0), saturation and
// value in 0..1.
void XWHSVSector(double h, double s, double v, double *r, double *g, double *b);
// XWHSVToRGB in two steps, for many values of one hue and saturation: each
// channel is XWScaleUnit(value / 65535.0 * factor[channel]).
void XWHSVFactors(uint16_t hue, uint16_t saturation, double factor[3]);
// A fraction 0..1 (more counting as 1) as 0..65535, rounded.
inline uint16_t XWScaleUnit(double x) {
  return static_cast<uint16_t>((1.0 < x ? 1.0 : x) * 65535.0 + 0.5);
}
// The high bytes of red, green and blue of a value under the factors of
// XWHSVFactors: what XWHSVToRGB gives for that hue, saturation and value.
inline void XWValueBytes(const double factor[3], uint16_t value, unsigned char out[3]) {
  const double v = value / 65535.0;
  out[0] = static_cast<unsigned char>(XWScaleUnit(v * factor[0]) >> 8);
  out[1] = static_cast<unsigned char>(XWScaleUnit(v * factor[1]) >> 8);
  out[2] = static_cast<unsigned char>(XWScaleUnit(v * factor[2]) >> 8);
}
void XWRGBToHSV(const XWColorRGB *rgb, XWColorHSV *hsv);
// Red, green and blue of the colour into the entry, with all three to set.
void XWHSVToXColor(const XWColorHSV *hsv, XColor *color);

// What a device asks of its colour table: the most colour cells, whether
// they should be private, and per axis the least and most lattice steps and
// the first and last value (0..65535). Each axis needs 1 <= min <= max and
// first <= last.
struct XWColorSpec {
  int max_cells;
  int private_cells;
  int hue_min, hue_max, hue_first, hue_last;
  int sat_min, sat_max, sat_first, sat_last;
  int val_min, val_max, val_first, val_last;
};

struct XWColorAxis {
  int steps;  // in use
  int max_steps;
  int first, last;
};

struct XWColorTableRec;
typedef XWColorTableRec *XWColorTable;
typedef unsigned long (*XWColorLookup)(XWColorTable table, int hue, int saturation, int value);

// The colour table of one device. The list holds the lattice, hue
// outermost, then saturation, then value, followed by black and white.
struct XWColorTableRec {
  Display *display;
  int screen;
  Colormap colormap;
  XColor *colors;
  int count;
  XWColorAxis hue, saturation, value;
  int hue_step, sat_step, val_step;  // (last - first) div steps
  XWColorLookup lookup;
  int allocated;  // the list's pixels are cells of the colour map
};

// A new table for the display's default screen, or null when no table can
// be set up there. Every visual class gets a table: PseudoColor and the
// other classes with a colour map allocate shared read-only cells,
// TrueColor computes the same lattice's pixels from the visual's masks, and
// a screen of depth 1 maps value to black or white.
XWColorTable XWColorCreate(Display *display, const XWColorSpec *spec);
// Releases the table's cells (or its colour map when that is not the
// screen's default) and the table.
void XWColorDestroy(XWColorTable table);
Colormap XWColorColormap(XWColorTable table);
// The pixel of a colour; saturation 0 with value 0 or 65535 is black or
// white.
unsigned long XWColorPixel(XWColorTable table, int hue, int saturation, int value);

// The set-ups: 1 when the table was filled, 0 on failure.
int XWInitPseudoColor(Display *display, int screen, const XWColorSpec *spec, XWColorTable table);
int XWInitTrueColor(Display *display, int screen, const XWColorSpec *spec, XWColorTable table);
int XWInitMonochrome(Display *display, int screen, const XWColorSpec *spec, XWColorTable table);

// The look-up functions: by all three axes, by hue and value, by value.
unsigned long XWPixelHSV(XWColorTable table, int hue, int saturation, int value);
unsigned long XWPixelHV(XWColorTable table, int hue, int saturation, int value);
unsigned long XWPixelV(XWColorTable table, int hue, int saturation, int value);

}  // namespace zelv
