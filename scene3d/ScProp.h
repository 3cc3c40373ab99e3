// The overlays of a view, drawn in device coordinates over the finished
// picture: the axis base, the colour legend of the active value and the
// fixed texts at the bottom.
#pragma once
#include <string>
#include <vector>

#include "ScView.h"
#include "Vx.h"

namespace zelv {

// View pixels to device units: 65535 / width and 65535 / height on the EPS
// raster (target 2), 1 on every other target.
struct ScPropScaling {
  double sx = 1.0, sy = 1.0;
};
ScPropScaling ScPropScale(int target, const ScSize *size);

// The n + 1 legend labels from the maximum down to the minimum and the
// power-of-ten text below the bar (empty when there is none); with a
// significance above 0 every label in exponent form with that many
// decimals.
void ScPropLabels(double minimum, double maximum, int n, int significance,
                  std::vector<std::string> *labels, std::string *power);
// The legend's bar shaded from the table's first hue (bottom) to its last
// (top), as two triangles.
void ScPropColorBar(const ScColorTable *color_table, int x0, int y0, int x1, int y1);

// One of the fixed texts: place 0 the active value's name, 1 label 2,
// 2 label 1.
void ScPropText(int target, const ScSize *size, const ScFontSpec *font, int place,
                const char *text);
// The three world axes, turned with the view matrix (wc_vrc).
void ScPropBase(int target, const ScSize *size, const ScFontSpec *font, int mode,
                const ScColor *color, const VxMatrix wc_vrc);
// The colour legend of the active value between its bounds.
void ScPropHistory(int target, const ScSize *size, const ScFontSpec *font, int mode,
                   const ScColor *color, int significance, int label_count,
                   const ScColorTable *color_table, double value_min, double value_max);

}  // namespace zelv
