// The Phong rasteriser: a convex polygon lit per pixel.
#pragma once
#include "ScView.h"
#include "Vx.h"

namespace zelv {

// Draws the polygon of `count` corners (model points, unit normals, device
// points, colours) as a fan of triangles lit pixel by pixel; `flip`
// reverses the corner order of each triangle.
void ScDrawPhong(const VxVector *mc, const VxVector *normals, const VxPoint3d *dc,
                 const ScColor *colors, int count, int flip);

}  // namespace zelv
