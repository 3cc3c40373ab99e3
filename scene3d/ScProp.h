// The overlays of a view, drawn in device coordinates over the finished
// picture: the axis base, the colour legend of the active value and the
// fixed texts at the bottom.
#pragma once
#include "ScView.h"
#include "Vx.h"

namespace zelv {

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
