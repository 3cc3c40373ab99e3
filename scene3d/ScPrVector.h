// The arrows of knot vectors: every knot that carries a vector of the
// active value is drawn with an arrow from the knot in the vector's
// direction.
#pragma once
#include "ScGeoDraw.h"

namespace zelv {

// The knot's arrow as 2-D lines.
void ScPrVector2d(ScGeoDrawContext *ctx, ScKnot *knot);
// The knot's arrow in 3-D drawing; the knot itself takes the geometry's hue.
void ScPrVector3d(ScGeoDrawContext *ctx, ScKnot *knot);

}  // namespace zelv
