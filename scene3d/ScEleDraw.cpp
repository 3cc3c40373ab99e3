// The drawing routines of elements and free knots. The routines themselves
// are not part of the library yet: every choice gives a routine that draws
// nothing and answers that it drew.
#include "ScEleDraw.h"

#include "Sc.h"

namespace zelv {

namespace {

int _NoElement(ScGeoDrawContext *ctx, ScElement *e) {
  SC_ASSERT("_NoElement", ctx && e);
  return 1;
}

int _NoKnot(ScGeoDrawContext *ctx, ScKnot *k) {
  SC_ASSERT("_NoKnot", ctx && k);
  return 1;
}

}  // namespace

ScEleDrawProc ScEleGetDrawFunc(int mode, int monochrome, int, int) {
  if (mode == 1 && !monochrome) return nullptr;
  return _NoElement;
}

ScKnotDrawProc ScKnotGetDrawFunc(int, int) { return _NoKnot; }

}  // namespace zelv
