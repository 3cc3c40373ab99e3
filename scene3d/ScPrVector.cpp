// The arrows of knot vectors. Their drawing is not part of the library
// yet: the 3-D form only gives the knot the geometry's hue, so that the
// surface modes draw it in the geometry's colour while a vector value is
// shown, and neither form draws an arrow.
#include "ScPrVector.h"

#include "Sc.h"
#include "ScKnot.h"

namespace zelv {

void ScPrVector2d(ScGeoDrawContext *ctx, ScKnot *knot) { SC_ASSERT("ScPrVector2d", ctx && knot); }

void ScPrVector3d(ScGeoDrawContext *ctx, ScKnot *knot) {
  SC_ASSERT("ScPrVector3d", ctx && knot);
  knot->front.hue = ctx->hue;
  knot->back_shade.hue = ctx->hue;
}

}  // namespace zelv
