// The viewing pipeline: the matrices that take a scene from world
// coordinates through view-reference and normalised projection coordinates
// to device coordinates. A camera fault gives the identity and a warning.
#pragma once
#include "ScView.h"
#include "Vx.h"

namespace zelv {

// The view-reference-to-world matrix of the camera.
void ScPipeWcToVrc(const VxVector *vp, const VxVector *vrp, const VxVector *up, VxMatrix vrc_wc);
// The normalised-projection-to-view-reference matrix: perspective for a
// viewer nearer than 1e7, else parallel.
void ScPipeVrcToNpc(const VxVector *vp, const VxVector *vrp, double front, double back,
                    const ScWindow *win, VxMatrix vrc_npc);
// The normalised-projection-to-device matrix of a target (ScDrawTarget) and
// device size; EPS maps onto the fixed raster 65535 x 65535.
void ScPipeNpcToDc(int target, const ScSize *size, VxMatrix npc_dc);

}  // namespace zelv
