// Elements of a geometry: polylines, triangles, quadrilaterals, wedges,
// hexahedra, stars and box frames over up to 32 knots. Every element is
// linked into the chains of its knots; over these chains it finds its
// neighbours, decides which of its edges and faces are drawn, detects
// elements that repeat others, computes face and vertex normals, turns
// neighbouring triangles into its orientation and can be picked by a
// screen rectangle.
#pragma once
#include "ScView.h"
#include "Vx.h"

namespace zelv {

struct ScKnot;
struct ScGeoDrawContext;

// Most knots of one element.
constexpr int kScMaxEleKnots = 32;

// One row of the element class table. A plane is a corner count followed
// by corner positions; a segment a pair of knot positions.
struct ScEleType {
  int n_knot;
  int n_seg;
  int n_plane;
  const int (*segments)[2];
  const int *const *planes;
  unsigned seg_mask;    // 2^n_seg - 1
  unsigned plane_mask;  // 2^n_plane - 1
  int surface;          // passed to the filled-polygon drawing
};

// Rows 0 .. kScEleRows-1: 0 empty, 1 single knot, 2..32 polylines of that
// many knots, 33 triangle, 34 quadrilateral, 35 wedge, 36 hexahedron,
// 37 star, 38 box frame.
constexpr int kScEleRows = 39;
extern const ScEleType *const ScEleTypes;

struct ScElement {
  int row;  // index into ScEleTypes
  int number;
  int selected;          // also the repeat mark and the visited mark of orientation
  int val_index;         // -1 until assigned
  double *value;         // this element's value data, or null
  int shared;            // scratch of the neighbour update
  unsigned plane_mask;   // planes drawn
  unsigned seg_mask;     // segments drawn by this element
  unsigned border_mask;  // border segments
  ScKnot **knots;        // ScEleTypes[row].n_knot knots
  ScElement **next;      // the next element of each knot's chain
  VxVector *normals;     // normals of the first min(planes, 2) planes
};

// The request from which an element is made. Creation may rewrite the
// knots, the count and the type (repeated knots collapse a quadrilateral
// into a triangle and a triangle into a line).
struct ScEleCreateData {
  int number;  // 0 or below: automatic
  int type;    // 1 lines, 2 surfaces, 3 volumes, 4 star, 5 box frame
  ScKnot *knots[kScMaxEleKnots];
  int n_knot;
};

// Hooks of the geometry's element array. Flag 1 updates neighbours, edges,
// faces and normals at once; flag 0 only links or unlinks the chains.
void *ScEleCreate(void *data, int flag);
void ScEleDestroy(void **ele, int flag);
int ScEleGetNumber(void *e);
void ScEleSetNumber(void *e, int number);

// Links the element at the head of its knots' chains and updates its edges
// and faces against the elements linked before it.
void ScEleSetNeighbours(ScElement *e);
// Computes its face normals and adds them, weighted by the corner angles,
// into its corner knots' normals.
void ScEleInit(ScElement *e);
ScKnot **ScEleGetKnots(ScElement *e);
int ScEleGetNumKnot(ScElement *e);
int ScEleGetNumPoly(ScElement *e);
// The element type (1 to 5) of its row.
int ScEleGetClass(ScElement *e);
void ScEleSetValue(ScElement *e, double *val);
int ScEleGetValIndex(ScElement *e);
void ScEleSetValIndex(ScElement *e, int index);
void ScEleSetSelected(ScElement *e, int selected);
int ScEleGetSelected(ScElement *e);
// Replaces k1 by k2 in every element of k1's chain and moves the chain to
// k2; returns (changing nothing) the first element that already uses both.
ScElement *ScEleReplaceKnot(ScKnot *k1, ScKnot *k2);
// Turns the connected unmarked triangles into the element's orientation,
// marking them.
void ScEleOrientate(ScElement *e);
// Toggles the selected flag when the element's device centre lies in the
// area; the centre (shared, valid until the next call) or null.
VxPoint3d *ScEleSelect(ScGeoDrawContext *ctx, ScElement *e, ScArea *area);

// Recomputes the normals of these knots from their chains.
void _EleUpdateKnotNormals(ScKnot **knots, int count);
// The row of a request after removing repeated knots, or 0.
int _EleCheckData(ScEleCreateData *data);

}  // namespace zelv
