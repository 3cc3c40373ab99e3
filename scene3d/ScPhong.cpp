// The Phong rasteriser. It is not part of the library yet: it checks its
// arguments and draws nothing.
#include "ScPhong.h"

#include "Sc.h"

namespace zelv {

void ScDrawPhong(const VxVector *mc, const VxVector *normals, const VxPoint3d *dc,
                 const ScColor *colors, int, int) {
  SC_ASSERT("ScDrawPhong", mc && normals && dc && colors);
}

}  // namespace zelv
