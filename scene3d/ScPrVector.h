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

// The arrow frame to model coordinates of the knot's arrow: 1 when the knot
// gets one, 0 (matrix undefined) when it does not.
int _VectorMatrix(ScGeoDrawContext *ctx, ScKnot *knot, VxMatrix matrix);
// The solid arrow: placed by `matrix` (arrow frame to model) and `product`
// (arrow frame to normalised projection), lit and drawn in `hue`.
void _DrawVector3d(ScGeoDrawContext *ctx, ScKnot *knot, const VxMatrix matrix,
                   const VxMatrix product, int hue);
// The normals of the placed solid arrow's points, and their lighting.
void _LightVector3d(ScKnot *knot);
// The solid arrow's faces turned to the viewer, clipped when `clip` (the or
// of its points' out-codes) says some lie outside.
void _FillVector3d(ScGeoDrawContext *ctx, int clip);

}  // namespace zelv
