// The drawing routines of elements and free knots, chosen once per
// geometry and drawing of a view.
#pragma once
#include "ScGeoDraw.h"

namespace zelv {

// The element routine of a display mode (ScDisplayMode) for flat 2-D
// (`monochrome`) or 3-D drawing, for a geometry that crosses the view
// volume (`clipped`) or lies inside it, and for a target that can shade
// per pixel; null for OFF in 3-D drawing.
ScEleDrawProc ScEleGetDrawFunc(int mode, int monochrome, int clipped, int per_pixel);
// For a display mode in 3-D drawing whose faces ScPrPackedFace draws
// (SHADE, FILLED, HIDDEN): 1, with *light and *color as the element routine
// of the mode updates its knots; 0 for the others.
int ScEleGetPackedMode(int mode, int monochrome, int *light, int *color);
// The routine that draws a free knot.
ScKnotDrawProc ScKnotGetDrawFunc(int monochrome, int clipped);

}  // namespace zelv
