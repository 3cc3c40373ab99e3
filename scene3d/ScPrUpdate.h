// The primitive update of the drawing pipeline: its polygon normals, which
// the scene model uses to build face and knot normals. A plane is a corner
// count followed by positions in the knot array.
#pragma once
#include "Vx.h"

namespace zelv {

struct ScKnot;

// The unit normal of the plane from the knots' positions; 0 (normal not
// unit) when the corners give no direction.
int ScPrNormalGet(const int *plane, ScKnot *const *knots, VxVector *normal);
// Adds into the normal of every corner numbered `key` (every corner for
// key 0) the normals of the fan of triangles at that corner, each weighted
// by the triangle's angle at the corner.
void ScPrNormalSet(const int *plane, ScKnot *const *knots, int key);

}  // namespace zelv
