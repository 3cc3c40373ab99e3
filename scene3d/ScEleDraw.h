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
// The routine that draws a free knot.
ScKnotDrawProc ScKnotGetDrawFunc(int monochrome, int clipped);

}  // namespace zelv
