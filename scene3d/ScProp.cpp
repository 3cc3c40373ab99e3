// The overlays of a view. Sizes are given in view pixels and scaled to the
// device: the EPS raster spans 65535 units whatever the view's size.
#include "ScProp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Sc.h"
#include "ScDraw.h"

namespace zelv {

namespace {

// Draws a view's overlays by writing device records straight into the shared line and triangle
// buffers, flushing a buffer when its last record is filled. The public functions size their
// drawing in view pixels, turn it into device units with ScPropScale and pass finished coordinates
// to the small helpers. Mode 1 selects 2-D segments without colour or depth; other modes use
// coloured 3-D lines at fixed depths. ScPropHistory joins the parts of the legend: bar, frame,
// ticks, labels and power text.
constexpr int kEpsTarget = 2;
// The frame and ticks lie in front of the bar, so they stay visible where they cross it.
constexpr int kLegendDepth = 65534, kBarDepth = 65525;
constexpr double kBaseDepth = 65490.0;

// The cast cuts towards zero, so this rounds properly for coordinates from zero up: 12.4 gives 12
// and 12.5 gives 13.
int Rounded(double v) { return static_cast<int>(v + 0.5); }

// The lower bound keeps the divisions in ScPropScale away from zero; the upper one is the largest
// 16-bit coordinate.
void CheckSize(const char *operation, const ScSize *size) {
  SC_ASSERT(operation, (size->width >= 1) && (size->width <= 65535));
  SC_ASSERT(operation, (size->height >= 1) && (size->height <= 65535));
}

// The initialiser is positional and puts value before saturation; swapping them would still
// compile.
DevColor ToDevColor(const ScColor &c) { return {DevVALID, 0, c.hue, c.value, c.saturation}; }

DevPoint ToDevPoint(int x, int y, int z) { return {DevVALID, 0, x, y, z}; }

void Segment2d(int x1, int y1, int x2, int y2) {
  DevSegment2d &s = _buf2dLine.rec[_buf2dLine.count];
  s.x1 = static_cast<uint16_t>(x1);
  s.y1 = static_cast<uint16_t>(y1);
  s.x2 = static_cast<uint16_t>(x2);
  s.y2 = static_cast<uint16_t>(y2);
  // Flushing as soon as the last record is filled leaves a free one for the next call, which
  // writes without checking.
  if (++_buf2dLine.count > _buf2dLine.kCapacity - 1) _Flush2dLine();
}

void Line3d(const VxPoint3d &a, const VxPoint3d &b, const ScColor &color) {
  DevLine &l = _buf3dLine.rec[_buf3dLine.count];
  l.start = ToDevPoint(a.x, a.y, a.z);
  l.end = ToDevPoint(b.x, b.y, b.z);
  l.color = ToDevColor(color);
  if (++_buf3dLine.count > _buf3dLine.kCapacity - 1) _Flush3dLine();
}

// A legend line: a 2-D segment in flat drawing, else a 3-D line in front.
void LegendLine(int mode, const ScColor &color, int x1, int y1, int x2, int y2) {
  if (mode == 1)
    Segment2d(x1, y1, x2, y2);
  else
    Line3d({x1, y1, kLegendDepth}, {x2, y2, kLegendDepth}, color);
}

bool SameColor(const DevColor &a, const DevColor &b) {
  return a.hue == b.hue && a.saturation == b.saturation && a.value == b.value;
}

void BarTriangle(const DevPoint p[3], const DevColor c[3]) {
  // A triangle of one colour goes to the flat buffer with its colour in vertex 0 and zeros in the
  // other two.
  const bool flat = SameColor(c[0], c[1]) && SameColor(c[0], c[2]);
  auto &buf = flat ? _bufFlat : _bufTria;
  DevTriangle &t = buf.rec[buf.count];
  for (int v = 0; v < 3; v++) {
    t.vertex[v].point = p[v];
    t.vertex[v].color = v == 0 || !flat ? c[v] : DevColor{0, 0, 0, 0, 0};
  }
  t.edges = 0;
  if (++buf.count > buf.kCapacity - 1) flat ? _FlushFlat() : _FlushTria();
}

// The mantissa and decimal exponent of v as "%+12.10e" prints it.
void Decimal(double v, float *mantissa, int *exponent) {
  char text[64];
  snprintf(text, sizeof text, "%+12.10e", v);
  *mantissa = 0.0f;
  *exponent = 0;
  // The width 13 covers sign, digit, point and ten decimals, as in +1.2345000000, so the number
  // stops before the e and the exponent is read separately. Infinity has no exponent part and
  // keeps the 0 set above.
  sscanf(text, "%13fe%d", mantissa, exponent);
}

}  // namespace

ScPropScaling ScPropScale(int target, const ScSize *size) {
  ScPropScaling s;
  if (target == kEpsTarget) {
    // A view 800 pixels wide gives 65535 / 800 = 81.91875 units per pixel.
    s.sx = 65535.0 / size->width;
    s.sy = 65535.0 / size->height;
  }
  return s;
}

void ScPropLabels(double minimum, double maximum, int n, int significance,
                  std::vector<std::string> *labels, std::string *power) {
  labels->clear();
  power->clear();
  if (n < 1) n = 1;
  const double step = (maximum - minimum) / n;
  float m;
  int e_step, e_min, e_max;
  Decimal(step, &m, &e_step);
  Decimal(minimum, &m, &e_min);
  Decimal(maximum, &m, &e_max);
  // The labels share the larger exponent of the two bounds. From 0 to 1200 in 4 steps, E is 3 and
  // the step 300 has exponent 2, so the format is %4.2f: 1.20, 0.90, 0.60, 0.30, 0.00 with the
  // power text * 10E3.
  int E = std::max(e_min, e_max);
  // Exponents -1 to 1 are written out instead, so 50 stays 50 and needs no power text.
  if (std::abs(E) <= 1) E = 0;
  char format[64];
  snprintf(format, sizeof format, "%s%d%s%d%s", minimum < 0 ? "%+" : "%", E - e_step + 3, ".",
           E - e_step + 1, "f");
  char exp_format[32];
  snprintf(exp_format, sizeof exp_format, "%s.%dE", "%+", significance);
  for (int i = 0; i <= n; i++) {
    // The last label takes the minimum itself, free of the rounding in maximum - n * step.
    const double v = i == n ? minimum : maximum - i * step;
    char text[128];
    if (significance > 0) {
      snprintf(text, sizeof text, exp_format, v);
    } else {
      float mantissa;
      int exponent;
      Decimal(v, &mantissa, &exponent);
      // Moves the mantissa to the shared exponent without changing the value: 900 is 9 with
      // exponent 2 and becomes 0.9 for E = 3.
      while (exponent < E) {
        mantissa /= 10;
        exponent++;
      }
      while (exponent > E) {
        mantissa *= 10;
        exponent--;
      }
      snprintf(text, sizeof text, format, mantissa);
    }
    labels->push_back(std::string(text).substr(0, 100));
  }
  if (E != 0 && significance <= 0) {
    char text[32];
    snprintf(text, sizeof text, "* 10E%d", E);
    *power = text;
  }
}

void ScPropText(int target, const ScSize *size, const ScFontSpec *font, int place,
                const char *text) {
  SC_ASSERT("ScPropText", size && text);
  SC_ASSERT("ScPropText", font);
  CheckSize("ScPropText", size);
  // Places stack upwards from the bottom margin: with height 500 and font size 10, place 2 lies at
  // 500 - 10 - 24 = 466.
  const ScPropScaling s = ScPropScale(target, size);
  const VxPoint2d at = {
      Rounded(size->width * 0.5 * s.sx),
      Rounded((size->height - size->height / 50 - 1.2 * font->size * place) * s.sy)};
  ScDrawText(text, &at, 5, font);
}

void ScPropBase(int target, const ScSize *size, const ScFontSpec *font, int mode,
                const ScColor *color, const VxMatrix wc_vrc) {
  SC_ASSERT("ScPropBase", size && color && wc_vrc);
  CheckSize("ScPropBase", size);
  if (size->width < 91 || size->height < 91) return;
  const ScPropScaling s = ScPropScale(target, size);
  // World directions to view directions, then onto the device: a world
  // unit spans 45 pixels, the centre 45 pixels in from the bottom left.
  VxMatrix view, m;
  VxMatrixCpy(wc_vrc, view);
  // Row 0 holds the translation; left in, the transposition would carry it into column 0 and spoil
  // the homogeneous weight.
  view[0][1] = view[0][2] = view[0][3] = 0.0;
  VxMatrixTransp(view, m);
  // Device y grows downwards, hence the negative factor.
  VxScale(45 * s.sx, -45 * s.sy, 45, m);
  // An axis reaches 0.5 * 45 = 22.5 units from this depth, so the base stays behind the legend's
  // bar.
  const VxVector centre = {45 * s.sx, (size->height - 45) * s.sy, kBaseDepth};
  VxTranslate(&centre, m);
  const VxVector origin = {0, 0, 0};
  const VxVector ends[3] = {{0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 0.5}};
  const VxVector labels_at[3] = {{0.7, 0, 0}, {0, 0.7, 0}, {0, 0, 0.7}};
  static const char *const kNames[3] = {"x", "y", "z"};
  for (const VxVector &end : ends) {
    if (mode == 1) {
      VxPoint2d a, b;
      VxTransformTo2d(m, &origin, &a);
      VxTransformTo2d(m, &end, &b);
      Segment2d(a.x, a.y, b.x, b.y);
    } else {
      VxPoint3d a, b;
      VxTransformTo3d(m, &origin, &a);
      VxTransformTo3d(m, &end, &b);
      Line3d(a, b, *color);
    }
  }
  for (int i = 0; i < 3; i++) {
    VxPoint2d at;
    VxTransformTo2d(m, &labels_at[i], &at);
    ScDrawText(kNames[i], &at, 5, font);
  }
}

void ScPropColorBar(const ScColorTable *color_table, int x0, int y0, int x1, int y1) {
  SC_ASSERT("ScPropColorBar", color_table);
  const int top_hue = Rounded(color_table->hue.last * 65535);
  const int bottom_hue = Rounded(color_table->hue.first * 65535);
  const DevColor top = {DevVALID, 0, top_hue, 65534, 50000};
  const DevColor bottom = {DevVALID, 0, bottom_hue, 65534, 50000};
  const DevPoint tl = ToDevPoint(x0, y0, kBarDepth), tr = ToDevPoint(x1, y0, kBarDepth),
                 br = ToDevPoint(x1, y1, kBarDepth), bl = ToDevPoint(x0, y1, kBarDepth);
  // Both triangles have the corners tl and br with the same colours, so the shading meets along
  // the diagonal.
  const DevPoint first[3] = {tl, tr, br}, second[3] = {tl, br, bl};
  const DevColor first_c[3] = {top, top, bottom}, second_c[3] = {top, bottom, bottom};
  BarTriangle(first, first_c);
  BarTriangle(second, second_c);
}

void ScPropHistory(int target, const ScSize *size, const ScFontSpec *font, int mode,
                   const ScColor *color, int significance, int label_count,
                   const ScColorTable *color_table, double value_min, double value_max) {
  SC_ASSERT("ScPropHistory", size && font && color && color_table);
  CheckSize("ScPropHistory", size);
  const ScPropScaling s = ScPropScale(target, size);
  const int c = std::min(size->width, size->height);
  const int H = Rounded(c * 0.4 * s.sy), W = Rounded(c * 0.022 * s.sx);
  const int x0 = Rounded(10 * s.sx), y0 = Rounded(30 * s.sy);
  const int x1 = x0 + W, y1 = y0 + H;
  // A legend that would not fit is left out whole, before anything is drawn. A 500 by 400 view at
  // scale 1 gives a bar from (10, 30) to (19, 190), which fits.
  if (!(y1 < Rounded((size->height - 1) * s.sy) && x1 < Rounded((size->width - 11) * s.sx))) return;
  if (mode != 1) ScPropColorBar(color_table, x0, y0, x1, y1);
  // These are the two upright sides; the first and last ticks close the top and bottom.
  LegendLine(mode, *color, x1, y0, x1, y1);
  LegendLine(mode, *color, x0, y1, x0, y0);
  int n = label_count < 1 ? color_table->hue.max_levels : label_count;
  // At most 18 steps, hence 19 labels.
  n = std::max(1, std::min(n, 18));
  std::vector<std::string> labels;
  std::string power;
  ScPropLabels(value_min, value_max, n, std::min(significance, 20), &labels, &power);
  const double step = c * 0.4 * s.sy / n;
  for (int i = 0; i <= n; i++) {
    // Rounding the product keeps errors from adding up: for height 160 and 18 steps, tick 9 lies
    // at 80, where nine rounded steps of 9 would give 81.
    const int y = y0 + Rounded(i * step);
    LegendLine(mode, *color, x0, y, x1 + Rounded(5 * s.sx), y);
    const VxPoint2d at = {x1 + Rounded(10 * s.sx) + 2, y};
    ScDrawText(labels[i].c_str(), &at, 4, font);
  }
  if (!power.empty()) {
    const VxPoint2d at = {x0 + 2, y1 + Rounded(1.5 * font->size * s.sy) - 1};
    ScDrawText(power.c_str(), &at, 4, font);
  }
}

}  // namespace zelv
