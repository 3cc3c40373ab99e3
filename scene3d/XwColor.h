// Colour conversions of the renderer's devices: a colour of hue, saturation
// and value (each 0..65535) to red, green and blue (each 0..65535) and
// back.
#pragma once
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
void XWRGBToHSV(const XWColorRGB *rgb, XWColorHSV *hsv);

}  // namespace zelv
