// Knots of a geometry: the numbered nodes of a finite-element mesh. Each
// knot heads the chain of the elements that use it; the drawing pipeline
// writes its drawing fields (homogeneous and device point, shading, stamps,
// clip code).
#pragma once
#include "ScView.h"
#include "Vx.h"

namespace zelv {

struct ScElement;

struct ScKnot {
  // What a drawing pass reads and writes comes first, in two 64-byte
  // halves: the clip test's fields, then the rest of the update. Knots
  // from ScKnotCreate start a cache line, so a knot costs a pass two
  // lines.
  int hom_stamp;          // drawing pass of the homogeneous point and clip code
  int clip_code;
  VxVector position;      // (given point + displacement) through the transformation
  VxHomogen homogeneous;  // normalised projection coordinates (pipeline)
  int dev_stamp;          // drawing pass of the device point
  VxPoint3d device;       // device coordinates (pipeline)
  VxVector normal;        // vertex normal, unit length once computed
  ScColor front;          // front and back shading (pipeline)
  ScColor back_shade;
  int number;  // >= 1 in a knot array
  int selected;
  double *value;     // this knot's value in the active value data, or null
  ScElement *first;  // first element of this knot's chain, or null
  int val_index;     // slot in the value data arrays
  VxVector back;     // the displacement negated; zero without one
  VxVector given;    // the point as the caller gave it
  int walk_index;    // its corner in the geometry's packed walk, or -1
};

// Hooks of the geometry's knot array. ScKnotCreate takes a knot data record
// (ScKnotData of the geometry: its number and x, y, z); the flag is ignored.
// Knots made one after another lie side by side in memory.
void *ScKnotCreate(void *data, int flag);
void ScKnotDestroy(void **k, int flag);
int ScKnotGetNumber(void *k);
void ScKnotSetNumber(void *k, int number);

// Sets a knot to the state of a new knot numbered `number` at `point`.
void ScKnotInit(ScKnot *k, int number, const VxVector *point);

}  // namespace zelv
