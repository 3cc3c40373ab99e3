// The arrows of knot vectors. Their drawing is not part of the library
// yet: each checks its arguments and draws nothing.
#include "ScPrVector.h"

#include "Sc.h"

namespace zelv {

void ScPrVector2d(ScGeoDrawContext *ctx, ScKnot *knot) { SC_ASSERT("ScPrVector2d", ctx && knot); }

void ScPrVector3d(ScGeoDrawContext *ctx, ScKnot *knot) { SC_ASSERT("ScPrVector3d", ctx && knot); }

}  // namespace zelv
