// The lighting of the renderer: five fixed lights turn a surface point and
// its normal (model coordinates) into the saturation and value of its
// colour; the hue stays the caller's.
#pragma once
#include "ScView.h"
#include "Vx.h"

namespace zelv {

// Light kinds; any other kind is switched off.
enum { ScLIGHT_DIRECTIONAL = 0, ScLIGHT_POINT = 1 };

struct ScLightSource {
  int kind;
  double intensity;
  VxVector source;  // direction (directional) or position (point)
  double c0, c1;    // constant and linear attenuation
  VxVector transformed;
};

// Prepares a pass: the target (ScDrawTarget), the intensity offset A and
// gain B, the camera and the view's world-to-model and view-reference-to-
// world matrices.
void ScLightReset(int target, double offset, double gain, const VxVector *vp, const VxVector *vrp,
                  const VxMatrix wc_mc, const VxMatrix wc_vrc);
// One-sided lighting into col.
void ScLightCalc1(const VxVector *mc, const VxVector *normal, ScColor *col);
// Two-sided lighting: the front into col_1, the back into col_2.
void ScLightCalc2(const VxVector *mc, const VxVector *normal, ScColor *col_1, ScColor *col_2);
// ScLightCalc2 for n points at once, point i with normals[i] into col_1[i]
// and col_2[i]: the same colours (and warnings), several points side by
// side where the processor can.
void ScLightCalc2Many(int n, const VxVector *const *mc, const VxVector *const *normals,
                      ScColor *const *col_1, ScColor *const *col_2);

}  // namespace zelv
