// Knots of a geometry.
#include "ScKnot.h"

#include <cstdlib>
#include <cstring>

#include "Sc.h"
#include "ScGeo.h"

namespace zelv {

void ScKnotInit(ScKnot *k, int number, const VxVector *point) {
  memset(k, 0, sizeof *k);
  k->number = number;
  k->position = *point;
  k->given = *point;
  k->homogeneous.w = 1.0;
}

void *ScKnotCreate(void *data, int) {
  SC_ASSERT("ScKnotCreate", data);
  const ScKnotData *d = static_cast<const ScKnotData *>(data);
  ScKnot *k = static_cast<ScKnot *>(malloc(sizeof(ScKnot)));
  if (!k) ScFatal("ScKnotCreate", kScNoMemory);
  VxVector point = {d->x, d->y, d->z};
  ScKnotInit(k, d->address.number, &point);
  return k;
}

void ScKnotDestroy(void **k, int) {
  SC_ASSERT("ScKnotDestroy", k && *k);
  free(*k);
  *k = nullptr;
}

int ScKnotGetNumber(void *k) {
  SC_ASSERT("ScKnotGetNumber", k);
  return static_cast<ScKnot *>(k)->number;
}

void ScKnotSetNumber(void *k, int number) {
  SC_ASSERT("ScKnotSetNumber", k);
  static_cast<ScKnot *>(k)->number = number;
}

}  // namespace zelv
