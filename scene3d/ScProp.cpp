// The overlays of a view. Their drawing is not part of the library yet:
// each checks its arguments and draws nothing.
#include "ScProp.h"

#include "Sc.h"

namespace zelv {

void ScPropText(int, const ScSize *size, const ScFontSpec *font, int, const char *text) {
  SC_ASSERT("ScPropText", size && text);
  SC_ASSERT("ScPropText", font);
  SC_ASSERT("ScPropText", (size->width >= 1) && (size->width <= 65535));
  SC_ASSERT("ScPropText", (size->height >= 1) && (size->height <= 65535));
}

void ScPropBase(int, const ScSize *size, const ScFontSpec *, int, const ScColor *color,
                const VxMatrix wc_vrc) {
  SC_ASSERT("ScPropBase", size && color && wc_vrc);
}

void ScPropHistory(int, const ScSize *size, const ScFontSpec *font, int, const ScColor *color, int,
                   int, const ScColorTable *color_table, double, double) {
  SC_ASSERT("ScPropHistory", size && font && color && color_table);
}

}  // namespace zelv
