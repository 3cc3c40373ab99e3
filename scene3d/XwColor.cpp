// Conversions between hue, saturation, value and red, green, blue. The
// colour tables of X screens build on them.
#include "XwColor.h"

#include <algorithm>

namespace zelv {

namespace {

inline uint16_t Scale(double x) { return static_cast<uint16_t>(std::min(x, 1.0) * 65535.0 + 0.5); }

}  // namespace

void XWHSVSector(double h, double s, double v, double *r, double *g, double *b) {
  if (h >= 1.0) h = 0.0;
  const double h6 = 6.0 * h;
  const int i = static_cast<int>(h6);
  const double f = h6 - i;
  const double p = v * (1.0 - s), q = v * (1.0 - s * f), t = v * (1.0 - s * (1.0 - f));
  switch (i) {
    case 0: *r = v, *g = t, *b = p; break;
    case 1: *r = q, *g = v, *b = p; break;
    case 2: *r = p, *g = v, *b = t; break;
    case 3: *r = p, *g = q, *b = v; break;
    case 4: *r = t, *g = p, *b = v; break;
    default: *r = v, *g = p, *b = q; break;
  }
}

void XWHSVToRGB(const XWColorHSV *hsv, XWColorRGB *rgb) {
  const double h = hsv->hue / 65535.0;
  const double s = hsv->saturation / 65535.0, v = hsv->value / 65535.0;
  double r, g, b;
  if (s == 0.0)
    r = g = b = v;
  else
    XWHSVSector(h, s, v, &r, &g, &b);
  rgb->red = Scale(r);
  rgb->green = Scale(g);
  rgb->blue = Scale(b);
}

void XWRGBToHSV(const XWColorRGB *rgb, XWColorHSV *hsv) {
  const double r = rgb->red / 65535.0, g = rgb->green / 65535.0, b = rgb->blue / 65535.0;
  const double max = std::max(r, std::max(g, b)), min = std::min(r, std::min(g, b));
  const double s = max == 0.0 ? 0.0 : (max - min) / max;
  double h = 0.0;
  if (s != 0.0) {
    const double rc = (max - r) / (max - min), gc = (max - g) / (max - min),
                 bc = (max - b) / (max - min);
    if (r == max)
      h = bc - gc;
    else if (g == max)
      h = 2.0 + rc - bc;
    else
      h = 4.0 + gc - rc;
    if (h < 0.0) h += 6.0;
    h /= 6.0;
  }
  hsv->hue = Scale(h);
  hsv->saturation = Scale(s);
  hsv->value = Scale(max);
}

}  // namespace zelv
