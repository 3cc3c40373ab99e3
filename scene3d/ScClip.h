// Clipping of lines and convex polygons in homogeneous normalised
// projection coordinates against the view volume 0 <= x, y, z <= w, and
// the conversion of what is left into device coordinates through the
// caller's normalised-projection-to-device matrix.
#pragma once
#include "ScView.h"
#include "Vx.h"

namespace zelv {

// Most vertices of a polygon during and after clipping.
constexpr int kScClipMax = 100;

// The visible part of the line as a 2-D segment in _buf2dLine, or nothing.
void ScClipLine2d(const VxMatrix npc_dc, const VxHomogen *k1, const VxHomogen *k2);
// The visible part of the line as a DevLine of the colour in _buf3dLine.
void ScClipLine3d(const VxMatrix npc_dc, const VxHomogen *k1, const VxHomogen *k2,
                  const ScColor *color);

// The polygon clippers rewrite the caller's arrays (homogeneous points and
// the clipper's attributes) with the clipped polygon, set *n to its vertex
// count and write its device points; 1 when something is left, 0 (count
// 0) when nothing is, or when the clipped polygon would exceed kScClipMax
// vertices or could not be placed on the device. The arrays must hold the
// clipped polygon: the input count plus six for a convex polygon.
int ScClipFlat(const VxMatrix npc_dc, VxHomogen *npc, int *n, VxPoint3d *dc);
// Interpolates the colours of new vertices.
int ScClipPoly(const VxMatrix npc_dc, VxHomogen *npc, ScColor *colors, int *n, VxPoint3d *dc);
// Interpolates model points, normals (scaled to unit length) and colours
// of new vertices.
int ScClipPhong(const VxMatrix npc_dc, VxHomogen *npc, VxVector *mc, VxVector *normals,
                ScColor *colors, int *n, VxPoint3d *dc);

// The device point of a homogeneous point: 0 (dest untouched) when its w
// lies within 1e-32 of 0 or its image would fall outside the device that
// the matrix maps the unit cube onto, else 1.
int ScClipToDevice(const VxMatrix npc_dc, const VxHomogen *h, VxPoint3d *dest);
int ScClipToDevice2d(const VxMatrix npc_dc, const VxHomogen *h, VxPoint2d *dest);
// The device point of a homogeneous point wherever it falls: 0 (dest
// untouched) only when its w lies within 1e-32 of 0.
int ScClipConvert(const VxMatrix npc_dc, const VxHomogen *h, VxPoint3d *dest);
int ScClipConvert2d(const VxMatrix npc_dc, const VxHomogen *h, VxPoint2d *dest);
// 1 when the device point lies on the device that the matrix maps the unit
// cube onto (x and y only for the 2-D form).
int ScClipInDevice(const VxMatrix npc_dc, const VxPoint3d *p);
int ScClipInDevice2d(const VxMatrix npc_dc, const VxPoint2d *p);

}  // namespace zelv
