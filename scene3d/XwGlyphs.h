// A fixed-width bitmap font built into the library, so that file devices
// can measure and draw texts when no display can be opened (batch
// rendering on a machine without X).
#pragma once
#include <functional>

namespace zelv {

struct XwGlyphFont {
  int scale;    // pixels of one dot of the 5 x 9 glyph grid
  int ascent;   // above the baseline, a blank dot row included
  int descent;  // below the baseline
  int advance;  // width of every character
};

// The built-in font nearest to a pixel size (0 or less: the smallest).
XwGlyphFont XwBuiltinFont(int pixel_size);

// The layout box of a text line, as XwTextExtents: x 0, y the ascent, the
// logical width, ascent + descent.
void XwBuiltinTextExtents(const XwGlyphFont &font, const char *text, int *x, int *y, int *width,
                          int *height);
// The ink box, as XwTextInkExtents: the left bearing, the ink's ascent above
// the baseline, the width from the origin to the right edge of the ink and
// the ink's height. All 0 for a text without ink.
void XwBuiltinTextInkExtents(const XwGlyphFont &font, const char *text, int *x, int *y,
                             int *width, int *height);
// Calls `pixel` with each set pixel of the text, as column and row within
// its ink box (the image XwTextToImage would give).
void XwBuiltinTextPixels(const XwGlyphFont &font, const char *text,
                         const std::function<void(int, int)> &pixel);

}  // namespace zelv
