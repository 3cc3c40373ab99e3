// The primitive update of the drawing pipeline: brings the knots of an
// element up to date for the current drawing pass of its geometry (device
// points, colours from values, lighting, markers, labels) once per knot and
// pass, and hands back the knots to draw, shrunk towards the element's
// centre when the geometry shrinks its elements. Also the polygon normals,
// which the scene model uses to build face and knot normals. A plane is a
// corner count followed by positions in the knot array.
#pragma once
#include "ScGeoDraw.h"
#include "Vx.h"

namespace zelv {

struct ScKnot;

// The update of an element's knots for flat 2-D drawing. `label` is the
// element's number (0: no element label), `marker` the element's marker
// flag, `value` the element's value or values (value types 2 and 3). The
// returned array stays valid until the next call of the same variant.
ScKnot **ScPrUpdate2d(ScGeoDrawContext *ctx, int label, ScKnot **knots, int n_knot, int marker,
                      double *value);
// The same for 3-D drawing; `light` lights every knot on both sides,
// `color` takes the hues from the values.
ScKnot **ScPrUpdate3d(ScGeoDrawContext *ctx, int label, ScKnot **knots, int n_knot, int marker,
                      double *value, int light, int color);
// The forms for a geometry that crosses the view volume: *clip becomes 0
// when the element lies wholly beyond one face of the volume (the knots
// come back untouched), 1 when it lies inside, 2 when it crosses it.
ScKnot **ScPrUpdate2dClip(ScGeoDrawContext *ctx, int label, ScKnot **knots, int n_knot,
                          int marker, double *value, int *clip);
ScKnot **ScPrUpdate3dClip(ScGeoDrawContext *ctx, int label, ScKnot **knots, int n_knot,
                          int marker, double *value, int light, int color, int *clip);
// Most knots of one ScPrUpdateKnots3d.
constexpr int kScPrKnotBatch = 64;
// Brings knots up to date for the pass as the 3-D update of an element
// does (in the clipping form when `clipped`): the homogeneous point and
// out-code first, then, for a knot inside the view volume, its device
// point, hue, lighting, marker and label; inside[i] becomes 1 when knot i
// lies inside. A knot done already in this pass keeps what it has. The
// knots are lit together, which gives each the colours of its own update.
void ScPrUpdateKnots3d(ScGeoDrawContext *ctx, ScKnot *const *knots, int n, int light, int color,
                       int clipped, unsigned char *inside);
// The hue of a value under the context's value-to-hue mapping, 0..65535.
int ScPrValueHue(const ScGeoDrawContext *ctx, double value);

// The unit normal of the plane from the knots' positions; 0 (normal not
// unit) when the corners give no direction.
int ScPrNormalGet(const int *plane, ScKnot *const *knots, VxVector *normal);
// Adds into the normal of every corner numbered `key` (every corner for
// key 0) the normals of the fan of triangles at that corner, each weighted
// by the triangle's angle at the corner.
void ScPrNormalSet(const int *plane, ScKnot *const *knots, int key);

}  // namespace zelv
