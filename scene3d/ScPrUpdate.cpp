// Polygon normals of the drawing pipeline.
#include "ScPrUpdate.h"

#include <cmath>

#include "Sc.h"
#include "ScKnot.h"

namespace zelv {

int ScPrNormalGet(const int *plane, ScKnot *const *knots, VxVector *normal) {
  SC_ASSERT("ScPrNormalGet", plane && knots && normal);
  int n = plane[0];
  VxSet(normal, 0.0);
  const VxVector *p1 = &knots[plane[1]]->position;
  for (int i = 3; i <= n; i++) {
    VxVector part;
    VxPlaneNorm(p1, &knots[plane[i - 1]]->position, &knots[plane[i]]->position, &part);
    VxAdd(normal, &part, normal);
  }
  return VxNormalize(normal);
}

void ScPrNormalSet(const int *plane, ScKnot *const *knots, int key) {
  SC_ASSERT("ScPrNormalSet", knots && plane);
  int n = plane[0] < 32 ? plane[0] : 32;
  for (int j = 1; j <= n; j++) {
    ScKnot *k = knots[plane[j]];
    if (key != 0 && k->number != key) continue;
    for (int m = 0; m <= n - 3; m++) {
      const ScKnot *a = knots[plane[(j + m) % n + 1]];
      const ScKnot *b = knots[plane[(j + m + 1) % n + 1]];
      VxVector e1, e2;
      VxSubtract(&a->position, &k->position, &e1);
      VxSubtract(&b->position, &k->position, &e2);
      double l = VxLength(&e1) * VxLength(&e2);
      if (!(l > 1e-32)) continue;
      double c = VxScalarPro(&e1, &e2) / l;
      if (VxCompareDouble(std::fabs(c), 1.0) == 0) continue;
      // Rounding can push the cosine of nearly parallel edges past 1.
      if (c > 1.0) c = 1.0;
      if (c < -1.0) c = -1.0;
      VxVector normal;
      VxPlaneNorm(&k->position, &a->position, &b->position, &normal);
      VxScalarMul(std::acos(c), &normal, &normal);
      VxAdd(&k->normal, &normal, &k->normal);
    }
  }
}

}  // namespace zelv
