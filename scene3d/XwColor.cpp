// Conversions between hue, saturation, value and red, green, blue, and the
// colour tables of X screens that build on them.
#include "XwColor.h"

#include <X11/Intrinsic.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Sc.h"

namespace zelv {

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

// Every channel of the sector is the value times a term of hue and
// saturation alone (or the value itself), so the sector of value 1 gives
// the terms, and multiplying them by a value gives exactly what the sector
// of that value gives.
void XWHSVFactors(uint16_t hue, uint16_t saturation, double factor[3]) {
  const double h = hue / 65535.0, s = saturation / 65535.0;
  if (s == 0.0)
    factor[0] = factor[1] = factor[2] = 1.0;
  else
    XWHSVSector(h, s, 1.0, &factor[0], &factor[1], &factor[2]);
}

void XWHSVToRGB(const XWColorHSV *hsv, XWColorRGB *rgb) {
  double k[3];
  XWHSVFactors(hsv->hue, hsv->saturation, k);
  const double v = hsv->value / 65535.0;
  rgb->red = XWScaleUnit(v * k[0]);
  rgb->green = XWScaleUnit(v * k[1]);
  rgb->blue = XWScaleUnit(v * k[2]);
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
  hsv->hue = XWScaleUnit(h);
  hsv->saturation = XWScaleUnit(s);
  hsv->value = XWScaleUnit(max);
}

void XWHSVToXColor(const XWColorHSV *hsv, XColor *color) {
  XWColorRGB rgb;
  XWHSVToRGB(hsv, &rgb);
  color->red = rgb.red;
  color->green = rgb.green;
  color->blue = rgb.blue;
  color->flags = DoRed | DoGreen | DoBlue;
}

// ---- colour tables
namespace {

// The last answer of one look-up function: the ranges [lo, hi) of the axes
// it uses, its pixel and the table it came from.
struct LookupCache {
  XWColorTable table;
  int lo[3], hi[3];
  unsigned long pixel;
};

LookupCache cache_hsv, cache_hv, cache_v;
// The table of the last answer of any look-up function.
XWColorTable last_table = nullptr;

void ForgetCaches() {
  last_table = nullptr;
  cache_hsv.table = cache_hv.table = cache_v.table = nullptr;
}

// The lattice index of a component on an axis and the range of components
// that share it. Components beyond the last step take the last index.
int AxisIndex(const XWColorAxis &axis, int step, int c, int *lo, int *hi) {
  if (step == 0) {
    *lo = 0;
    *hi = 65536;
    return 0;
  }
  if (c < axis.first + step) {
    *lo = 0;
    *hi = axis.first + step;
    return 0;
  }
  if (c < axis.last - step) {
    // A range narrower than steps x steps leaves a remainder of more than
    // one step above the last index: its components keep the last index.
    const int index = std::min((c - axis.first) / step, axis.steps - 1);
    *lo = axis.first + index * step;
    *hi = index == axis.steps - 1 ? axis.last - step : axis.first + (index + 1) * step;
    return index;
  }
  *lo = axis.last - step;
  *hi = 65536;
  return axis.steps - 1;
}

// The pixel through the look-up that uses the axes flagged in `use` (hue,
// saturation, value).
unsigned long Lookup(LookupCache *cache, const bool use[3], XWColorTable t, int hue, int saturation,
                     int value) {
  if (saturation == 0) {
    if (value == 0) return t->colors[t->count - 2].pixel;
    if (value == 65535) return t->colors[t->count - 1].pixel;
  }
  const int c[3] = {hue, saturation, value};
  if (t == last_table && cache->table == t) {
    bool hit = true;
    for (int a = 0; a < 3 && hit; a++)
      if (use[a] && (c[a] < cache->lo[a] || c[a] >= cache->hi[a])) hit = false;
    if (hit) return cache->pixel;
  }
  last_table = t;
  cache->table = t;
  const XWColorAxis *axes[3] = {&t->hue, &t->saturation, &t->value};
  const int steps[3] = {t->hue_step, t->sat_step, t->val_step};
  int index[3] = {0, 0, 0};
  for (int a = 0; a < 3; a++) {
    cache->lo[a] = 0;
    cache->hi[a] = 65536;
    if (use[a]) index[a] = AxisIndex(*axes[a], steps[a], c[a], &cache->lo[a], &cache->hi[a]);
  }
  const int entry = (index[0] * t->saturation.steps + index[1]) * t->value.steps + index[2];
  cache->pixel = t->colors[entry].pixel;
  return cache->pixel;
}

void CheckSpec(const XWColorSpec *spec) {
  const int axes[3][4] = {{spec->hue_min, spec->hue_max, spec->hue_first, spec->hue_last},
                          {spec->sat_min, spec->sat_max, spec->sat_first, spec->sat_last},
                          {spec->val_min, spec->val_max, spec->val_first, spec->val_last}};
  for (const auto &a : axes) {
    SC_ASSERT("XWInitPseudoColor", a[0] >= 1);
    SC_ASSERT("XWInitPseudoColor", a[1] >= a[0]);
    SC_ASSERT("XWInitPseudoColor", a[3] >= a[2]);
  }
}

void CopyAxes(const XWColorSpec *spec, XWColorTable t) {
  t->hue = {spec->hue_min, spec->hue_max, spec->hue_first, spec->hue_last};
  t->saturation = {spec->sat_min, spec->sat_max, spec->sat_first, spec->sat_last};
  t->value = {spec->val_min, spec->val_max, spec->val_first, spec->val_last};
}

void Store(Display *display, int screen, XWColorTable t) {
  ForgetCaches();
  t->display = display;
  t->screen = screen;
  t->colormap = DefaultColormap(display, screen);
}

// Spreads cells over the axes, hue first, each limited by its maximum
// steps; false when an axis would get fewer steps than it has in use.
bool Distribute(int cells, XWColorTable t) {
  XWColorAxis *axes[3] = {&t->hue, &t->saturation, &t->value};
  for (int a = 0; a < 3; a++) {
    const long others = static_cast<long>(axes[(a + 1) % 3]->steps) * axes[(a + 2) % 3]->steps;
    const long quotient = cells / others;
    if (quotient < axes[a]->steps) return false;
    axes[a]->steps = static_cast<int>(std::min<long>(quotient, axes[a]->max_steps));
  }
  return true;
}

// The lattice's colours, then black and white, into a new list.
void BuildList(XWColorTable t, const XColor &black, const XColor &white) {
  t->count = t->hue.steps * t->saturation.steps * t->value.steps + 2;
  t->colors = reinterpret_cast<XColor *>(XtCalloc(t->count, sizeof(XColor)));
  const int hs = (t->hue.last - t->hue.first) / t->hue.steps;
  const int ss = (t->saturation.last - t->saturation.first) / t->saturation.steps;
  const int vs = (t->value.last - t->value.first) / t->value.steps;
  XColor *c = t->colors;
  for (int h = 0; h < t->hue.steps; h++)
    for (int s = 0; s < t->saturation.steps; s++)
      for (int v = 0; v < t->value.steps; v++) {
        const XWColorHSV hsv = {static_cast<uint16_t>(t->hue.first + h * hs),
                                static_cast<uint16_t>(t->saturation.first + s * ss),
                                static_cast<uint16_t>(t->value.first + v * vs)};
        XWHSVToXColor(&hsv, c++);
      }
  *c++ = black;
  *c = white;
}

void FreeList(XWColorTable t) {
  XtFree(reinterpret_cast<char *>(t->colors));
  t->colors = nullptr;
  t->count = 0;
}

// The step sizes and the look-up that skips the axes without steps.
void Finish(XWColorTable t) {
  t->hue_step = (t->hue.last - t->hue.first) / t->hue.steps;
  t->sat_step = (t->saturation.last - t->saturation.first) / t->saturation.steps;
  t->val_step = (t->value.last - t->value.first) / t->value.steps;
  if (t->hue_step == 0 && t->sat_step == 0)
    t->lookup = XWPixelV;
  else if (t->sat_step == 0)
    t->lookup = XWPixelHV;
  else
    t->lookup = XWPixelHSV;
}

bool NamedColors(XWColorTable t, XColor *black, XColor *white) {
  if (!XParseColor(t->display, t->colormap, "white", white)) return false;
  if (!XParseColor(t->display, t->colormap, "black", black)) return false;
  white->flags = black->flags = DoRed | DoGreen | DoBlue;
  return true;
}

// The lattice with shared read-only cells of the default colour map: tries
// again with 10 cells fewer and one step per axis while an allocation
// fails. `limit_cells` refuses more cells than the visual has entries.
int AllocatingSetUp(Display *display, int screen, const XWColorSpec *spec, XWColorTable t,
                    bool limit_cells) {
  Store(display, screen, t);
  int max_cells = spec->max_cells;
  if (limit_cells && max_cells > DefaultVisual(display, screen)->map_entries) return 0;
  CheckSpec(spec);
  CopyAxes(spec, t);
  XColor black, white;
  if (!NamedColors(t, &black, &white)) return 0;
  do {
    if (!Distribute(max_cells - 2, t)) return 0;
    BuildList(t, black, white);
    int done = 0;
    while (done < t->count && XAllocColor(display, t->colormap, &t->colors[done])) done++;
    if (done == t->count) {
      t->allocated = 1;
      Finish(t);
      return 1;
    }
    std::vector<unsigned long> pixels(static_cast<size_t>(done));
    for (int i = 0; i < done; i++) pixels[static_cast<size_t>(i)] = t->colors[i].pixel;
    if (done > 0) XFreeColors(display, t->colormap, pixels.data(), done, 0);
    FreeList(t);
    t->hue.steps = t->saturation.steps = t->value.steps = 1;
    max_cells -= 10;
  } while (max_cells > 2);
  return 0;
}

// The pixel of a colour on a visual with separate red, green and blue
// fields: each component scaled to the width of its mask.
unsigned long MaskPixel(const Visual *visual, const XColor &c) {
  const unsigned long masks[3] = {visual->red_mask, visual->green_mask, visual->blue_mask};
  const unsigned short values[3] = {c.red, c.green, c.blue};
  unsigned long pixel = 0;
  for (int i = 0; i < 3; i++) {
    unsigned long mask = masks[i];
    if (!mask) continue;
    int shift = 0;
    while (!(mask & 1)) {
      mask >>= 1;
      shift++;
    }
    const unsigned long scaled = (values[i] * mask + 32767) / 65535;
    pixel |= scaled << shift;
  }
  return pixel;
}

}  // namespace

int XWInitPseudoColor(Display *display, int screen, const XWColorSpec *spec, XWColorTable table) {
  return AllocatingSetUp(display, screen, spec, table, true);
}

int XWInitTrueColor(Display *display, int screen, const XWColorSpec *spec, XWColorTable table) {
  Store(display, screen, table);
  CheckSpec(spec);
  CopyAxes(spec, table);
  XColor black, white;
  if (!NamedColors(table, &black, &white)) return 0;
  // The lattice of the first attempt of an allocating set-up, which on a
  // screen without cells to run out of is also the last.
  if (!Distribute(spec->max_cells - 2, table)) return 0;
  BuildList(table, black, white);
  const Visual *visual = DefaultVisual(display, screen);
  for (int i = 0; i < table->count; i++)
    table->colors[i].pixel = MaskPixel(visual, table->colors[i]);
  Finish(table);
  return 1;
}

int XWInitMonochrome(Display *display, int screen, const XWColorSpec * /*spec*/,
                     XWColorTable table) {
  Store(display, screen, table);
  // Two value steps: the lower half of the values black, the upper white.
  table->hue = {1, 1, 0, 0};
  table->saturation = {1, 1, 0, 0};
  table->value = {2, 2, 0, 65535};
  table->count = 4;
  table->colors = reinterpret_cast<XColor *>(XtCalloc(table->count, sizeof(XColor)));
  const unsigned long black = BlackPixel(display, screen), white = WhitePixel(display, screen);
  const unsigned long pixels[4] = {black, white, black, white};
  for (int i = 0; i < 4; i++) {
    XColor &c = table->colors[i];
    c.pixel = pixels[i];
    c.red = c.green = c.blue = pixels[i] == white ? 65535 : 0;
    c.flags = DoRed | DoGreen | DoBlue;
  }
  Finish(table);
  return 1;
}

XWColorTable XWColorCreate(Display *display, const XWColorSpec *spec) {
  XWColorTable t = reinterpret_cast<XWColorTable>(XtCalloc(1, sizeof(XWColorTableRec)));
  const int screen = DefaultScreen(display);
  int ok = 0;
  if (DefaultDepth(display, screen) == 1) {
    ok = XWInitMonochrome(display, screen, spec, t);
  } else {
    switch (DefaultVisual(display, screen)->c_class) {
      case PseudoColor:
        ok = XWInitPseudoColor(display, screen, spec, t);
        break;
      case GrayScale:
        ok = AllocatingSetUp(display, screen, spec, t, true);
        break;
      case StaticGray:
      case StaticColor:
      case DirectColor:
        // Cells of these maps are never used up (or are counted per
        // channel): XAllocColor answers the nearest or a new colour.
        ok = AllocatingSetUp(display, screen, spec, t, false);
        break;
      case TrueColor:
        ok = XWInitTrueColor(display, screen, spec, t);
        break;
      default:
        break;
    }
  }
  if (!ok) {
    FreeList(t);
    XtFree(reinterpret_cast<char *>(t));
    return nullptr;
  }
  return t;
}

void XWColorDestroy(XWColorTable table) {
  if (!table) return;
  if (table->colormap == DefaultColormap(table->display, table->screen)) {
    if (table->allocated && table->count > 0) {
      std::vector<unsigned long> pixels(static_cast<size_t>(table->count));
      for (int i = 0; i < table->count; i++)
        pixels[static_cast<size_t>(i)] = table->colors[i].pixel;
      XFreeColors(table->display, table->colormap, pixels.data(), table->count, 0);
    }
  } else {
    XFreeColormap(table->display, table->colormap);
  }
  if (last_table == table) ForgetCaches();
  FreeList(table);
  XtFree(reinterpret_cast<char *>(table));
}

Colormap XWColorColormap(XWColorTable table) { return table->colormap; }

unsigned long XWColorPixel(XWColorTable table, int hue, int saturation, int value) {
  return table->lookup(table, hue, saturation, value);
}

unsigned long XWPixelHSV(XWColorTable table, int hue, int saturation, int value) {
  static const bool use[3] = {true, true, true};
  return Lookup(&cache_hsv, use, table, hue, saturation, value);
}

unsigned long XWPixelHV(XWColorTable table, int hue, int saturation, int value) {
  static const bool use[3] = {true, false, true};
  return Lookup(&cache_hv, use, table, hue, saturation, value);
}

unsigned long XWPixelV(XWColorTable table, int hue, int saturation, int value) {
  static const bool use[3] = {false, false, true};
  return Lookup(&cache_v, use, table, hue, saturation, value);
}

}  // namespace zelv
