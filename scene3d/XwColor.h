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
void XWRGBToHSV(const XWColorRGB *rgb, XWColorHSV *hsv);

}  // namespace zelv
