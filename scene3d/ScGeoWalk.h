// The packed walk of a geometry's surfaces. A drawing pass reads the
// elements with a stride and their knots wherever they lie, which stops
// fitting in the caches on large meshes. The walk keeps, beside the public
// records, what the passes of the surface modes read: the faces of the
// triangles and quadrilaterals in the order in which the passes draw them
// (their knots as indexes, their first normal and whether it is drawn) and
// one small corner per knot, and for each pass the knots its faces are the
// first to meet. Each pass first brings those knots up to date in their
// records, in memory order a batch at a time (lit side by side), and copies
// their corners; it then draws the faces from the corners. Faces of other
// elements and faces with a knot outside the view volume go through the
// geometry's element routine as before, so the records after each pass,
// the pictures and the order of drawing stay what they were.
//
// The copies are made again when the arrays change (their generation) or
// when the geometry's faces, normals or chains change (walk_generation).
#pragma once

namespace zelv {

struct ScGeo;
struct ScKnot;

// Chooses, at the end of ScGeoReset, whether the walk can stand in for the
// element routine in the coming drawing: a 3-D surface mode of
// ScPrPackedFaces, no markers, labels or shrinking, no value of elements or
// knot vectors.
void ScGeoWalkReset(ScGeo *g, int monochrome);
// Before the first pass of a drawing: 1 when the walk draws this drawing's
// passes (its copies made again where stale), else 0 and the passes go
// element by element.
int ScGeoWalkStart(ScGeo *g);
// The knots without elements in array order, from the copies, with their
// count; null when the copies are not current.
ScKnot *const *ScGeoWalkFreeKnots(ScGeo *g, int *count);
// 1 while the walk started for the current drawing still holds: the
// geometry is unchanged and draws with the routine it was chosen for.
int ScGeoWalkActive(ScGeo *g);
// Draws pass `pass` of the current drawing, first bringing up to date the
// knots that its faces are the first to meet; 1 when any element drew.
int ScGeoWalkPass(ScGeo *g, int pass);
// Whether geometries may draw through the walk (1, the default) or only
// element by element (0); process-wide, for comparing the two.
void ScGeoWalkAllow(int allow);
// Frees the geometry's walk.
void ScGeoWalkFree(ScGeo *g);

}  // namespace zelv
