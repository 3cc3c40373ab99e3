// The viewing pipeline.
#include "ScPipe.h"

#include <cmath>

#include "Sc.h"
#include "ScDraw.h"

namespace zelv {

namespace {

// The distance from which on the viewer looks in parallel projection.
const double kParallelDistance = 1e7;

}  // namespace

// Builds the matrix from view reference to world coordinates for row vectors (1, x, y, z): row 0
// holds the origin vrp, rows 1 to 3 the axes u, v, n. On a warning the matrix stays as
// VxMatrixInit set it.
void ScPipeWcToVrc(const VxVector *vp, const VxVector *vrp, const VxVector *up, VxMatrix vrc_wc) {
  SC_ASSERT("ScPipeWcToVrc", vp && vrp && up && vrc_wc);
  VxMatrixInit(vrc_wc);
  VxVector n, v, u, part;
  VxSubtract(vp, vrp, &n);
  if (!VxNormalize(&n)) {
    ScWarning("ScPipeWcToVrc", "Ungueltige Betrachterposition");
    return;
  }
  // Removing the part of up along n makes v perpendicular to the line of sight. If up is parallel
  // to n nothing remains, and the warning follows.
  VxScalarMul(VxScalarPro(up, &n), &n, &part);
  VxSubtract(up, &part, &v);
  if (!VxNormalize(&v)) {
    ScWarning("ScPipeWcToVrc", "Ungueltige Richtung oben");
    return;
  }
  VxProduct(&v, &n, &u);
  const VxVector rows[4] = {*vrp, u, v, n};
  for (int i = 0; i < 4; i++) {
    vrc_wc[i][0] = i == 0 ? 1.0 : 0.0;
    vrc_wc[i][1] = rows[i].x;
    vrc_wc[i][2] = rows[i].y;
    vrc_wc[i][3] = rows[i].z;
  }
}

void ScPipeVrcToNpc(const VxVector *vp, const VxVector *vrp, double front, double back,
                    const ScWindow *win, VxMatrix vrc_npc) {
  SC_ASSERT("ScPipeVrcToNpc", vp && vrp && win && vrc_npc);
  VxMatrixInit(vrc_npc);
  VxVector sight;
  VxSubtract(vp, vrp, &sight);
  const double d = VxLength(&sight);
  if (!(d > kVxEpsilon)) {
    ScWarning("ScPipeVrcToNpc", "Betrachterposition im Referenzpunkt");
    return;
  }
  const double width = win->xmax - win->xmin, height = win->ymax - win->ymin;
  if (d < kParallelDistance) {
    if (!(std::fabs(d - front) > kVxEpsilon)) {
      ScWarning("ScPipeVrcToNpc", "Betrachterposition in Frontplane");
      return;
    }
    // The matrix takes depth 0 to back and 1 to front, after division by component 0. With d 10,
    // front 5, back -10, a is 2 and b is 3: depth 0 gives -10 with the window doubled, depth 1
    // gives (-10 + 30) / 4 = 5 with the window halved.
    const double a = (d - back) / d;
    const double b = (front - back) / (d - front);
    const double m[4][4] = {{1.0, a * win->xmin, a * win->ymin, back},
                            {0.0, a * width, 0.0, 0.0},
                            {0.0, 0.0, a * height, 0.0},
                            {b, 0.0, 0.0, b * d}};
    VxMatrixCpy(m, vrc_npc);
  } else {
    const double m[4][4] = {{1.0, win->xmin, win->ymin, back},
                            {0.0, width, 0.0, 0.0},
                            {0.0, 0.0, height, 0.0},
                            {0.0, 0.0, 0.0, front + 0.5}};
    VxMatrixCpy(m, vrc_npc);
  }
}

void ScPipeNpcToDc(int target, const ScSize *size, VxMatrix npc_dc) {
  SC_ASSERT("ScPipeNpcToDc", size && npc_dc);
  VxMatrixInit(npc_dc);
  if (target == ScTARGET_EPS) {
    npc_dc[1][1] = 65534.0;
    npc_dc[2][2] = -65534.0;
    npc_dc[0][2] = 65534.0;
  } else {
    npc_dc[1][1] = size->width - 1.0;
    // Device rows count downwards, so y is flipped: with height 480, y 0 gives row 479 and y 1
    // gives row 0.
    npc_dc[2][2] = 1.0 - size->height;
    npc_dc[0][2] = size->height - 1.0;
  }
  npc_dc[3][3] = 65535.0;
}

}  // namespace zelv
