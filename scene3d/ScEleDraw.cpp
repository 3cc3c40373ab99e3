// The drawing routines of elements and free knots: each brings the knots
// up to date for the pass and hands them to the line primitive or to the
// polygon primitive of the display mode.
#include "ScEleDraw.h"

#include "Sc.h"
#include "ScElement.h"
#include "ScGeo.h"
#include "ScPrDraw.h"
#include "ScPrUpdate.h"

namespace zelv {

namespace {

// The row chosen at creation indexes the shared class table, which supplies the knot count,
// segments and faces.
const ScEleType &TypeOf(const ScElement *e) { return ScEleTypes[e->row]; }

// Stars carry no element label.
int LabelOf(const ScElement *e) { return e->row == 37 ? 0 : e->number; }

// ---- lines: the segment mask (LINE) or the border mask (OUTLINE)
template <bool three_d, bool clipped>
int Lines(ScGeoDrawContext *ctx, ScElement *e, unsigned mask) {
  const ScEleType &t = TypeOf(e);
  const int label = LabelOf(e);
  ScKnot **knots;
  // Stays 1 when the geometry needs no clipping. The clipping updates overwrite it: 0 means there
  // is nothing to draw, 1 that the plain primitive will do, and any other value that the clipping
  // primitive is needed.
  int clip = 1;
  if (clipped)
    knots = three_d ? ScPrUpdate3dClip(ctx, label, e->knots, t.n_knot, e->selected, e->value, 0,
                                       0, &clip)
                    : ScPrUpdate2dClip(ctx, label, e->knots, t.n_knot, e->selected, e->value,
                                       &clip);
  else
    knots = three_d ? ScPrUpdate3d(ctx, label, e->knots, t.n_knot, e->selected, e->value, 0, 0)
                    : ScPrUpdate2d(ctx, label, e->knots, t.n_knot, e->selected, e->value);
  if (clip == 0) return 0;
  if (clip == 1)
    (three_d ? ScPrLine3d : ScPrLine2d)(ctx, knots, t.segments, t.n_seg, mask);
  else
    (three_d ? ScPrLine3dClip : ScPrLine2dClip)(ctx, knots, t.segments, t.n_seg, mask);
  // The result tells whether the element was handed to a primitive; 0 means it was dropped before
  // that.
  return 1;
}

template <bool three_d, bool clipped>
int _Line(ScGeoDrawContext *ctx, ScElement *e) {
  SC_ASSERT("_Line", ctx && e);
  return Lines<three_d, clipped>(ctx, e, e->seg_mask);
}

template <bool three_d, bool clipped>
int _Outline(ScGeoDrawContext *ctx, ScElement *e) {
  SC_ASSERT("_Outline", ctx && e);
  // An element without border edges, such as one surrounded by neighbours, returns before its
  // knots are updated.
  if (e->border_mask == 0) return 0;
  return Lines<three_d, clipped>(ctx, e, e->border_mask);
}

// ---- faces: the switches of the update and the primitives of a mode
struct PolygonMode {
  // These go to the knot update as its last two switches; the primitives then receive the updated
  // knots.
  int light, color;
  ScPrPolygonProc unclipped, clipped;
};
const PolygonMode kHiddenMode = {0, 0, ScPrHidden, ScPrHiddenClip};
const PolygonMode kFilledMode = {0, 1, ScPrFilled, ScPrFilledClip};
const PolygonMode kFlatMode = {0, 1, ScPrFlat, ScPrFlatClip};
// The one mode that updates its knots with light on. ScEleGetDrawFunc also uses it in place of
// kPhongMode when the target cannot shade per pixel.
const PolygonMode kShadeMode = {1, 1, ScPrShade, ScPrShadeClip};
const PolygonMode kPhongMode = {0, 1, ScPrPhong, ScPrPhongClip};

// The mode is a template argument, so each mode and clipping choice becomes a plain function that
// fits ScEleDrawProc. This requires the mode constants to have static storage.
template <const PolygonMode &mode, bool clipped>
int _Polygon(ScGeoDrawContext *ctx, ScElement *e) {
  SC_ASSERT("_Polygon", ctx && e);
  const ScEleType &t = TypeOf(e);
  // Elements without faces are drawn as lines.
  if (t.n_plane == 0) return _Line<true, clipped>(ctx, e);
  const int label = LabelOf(e);
  ScKnot **knots;
  int clip = 1;
  if (clipped)
    knots = ScPrUpdate3dClip(ctx, label, e->knots, t.n_knot, e->selected, e->value, mode.light,
                             mode.color, &clip);
  else
    knots = ScPrUpdate3d(ctx, label, e->knots, t.n_knot, e->selected, e->value, mode.light,
                         mode.color);
  // As in Lines, 0 drops the element and 1 selects the plain primitive, so an element wholly
  // inside avoids the clipping one even when its geometry is clipped.
  if (clip == 0) return 0;
  (clip == 1 ? mode.unclipped : mode.clipped)(ctx, knots, e->normals, t.planes, t.n_plane,
                                              e->plane_mask, t.surface);
  return 1;
}

// ---- free knots: an element of type 1, one segment from the knot to itself
template <bool three_d, bool clipped>
int _Point(ScGeoDrawContext *ctx, ScKnot *k) {
  // A knot has no label, selection or value of its own, so the update gets 0, 0 and null for them.
  // The array `single` lives only for this call.
  SC_ASSERT("_Point", ctx && k);
  const ScEleType &t = ScEleTypes[1];
  ScKnot *single[1] = {k};
  ScKnot **knots;
  int clip = 1;
  if (clipped)
    knots = three_d ? ScPrUpdate3dClip(ctx, 0, single, 1, 0, nullptr, 0, 0, &clip)
                    : ScPrUpdate2dClip(ctx, 0, single, 1, 0, nullptr, &clip);
  else
    knots = three_d ? ScPrUpdate3d(ctx, 0, single, 1, 0, nullptr, 0, 0)
                    : ScPrUpdate2d(ctx, 0, single, 1, 0, nullptr);
  if (clip == 0) return 0;
  // The mask 1 selects segment 0, the only one in row 1, whose two ends are both knot 0.
  if (clip == 1)
    (three_d ? ScPrLine3d : ScPrLine2d)(ctx, knots, t.segments, t.n_seg, 1);
  else
    (three_d ? ScPrLine3dClip : ScPrLine2dClip)(ctx, knots, t.segments, t.n_seg, 1);
  return 1;
}

}  // namespace

ScEleDrawProc ScEleGetDrawFunc(int mode, int monochrome, int clipped, int per_pixel) {
  // Flat drawing has no faces: any mode other than OUTLINE, even OFF, yields the line routine, so
  // null comes only from 3-D drawing.
  if (monochrome) {
    if (mode == ScOUTLINE) return clipped ? _Outline<false, true> : _Outline<false, false>;
    return clipped ? _Line<false, true> : _Line<false, false>;
  }
  switch (mode) {
    case ScOUTLINE:
      return clipped ? _Outline<true, true> : _Outline<true, false>;
    case ScLINE:
      return clipped ? _Line<true, true> : _Line<true, false>;
    // Light and colour switches travel with the mode constant, so a new face mode needs a constant
    // and a case here, and an entry in ScEleGetPackedMode if packed faces can draw it.
    case ScFILLED:
      return clipped ? _Polygon<kFilledMode, true> : _Polygon<kFilledMode, false>;
    case ScHIDDEN:
      return clipped ? _Polygon<kHiddenMode, true> : _Polygon<kHiddenMode, false>;
    case ScFLAT:
      return clipped ? _Polygon<kFlatMode, true> : _Polygon<kFlatMode, false>;
    case ScSHADE:
      return clipped ? _Polygon<kShadeMode, true> : _Polygon<kShadeMode, false>;
    case ScPHONG:
      // Without shading per pixel (EPS), PHONG is shaded per corner.
      if (!per_pixel) return clipped ? _Polygon<kShadeMode, true> : _Polygon<kShadeMode, false>;
      return clipped ? _Polygon<kPhongMode, true> : _Polygon<kPhongMode, false>;
    default:
      // OFF, and display modes the library does not know, draw nothing.
      return nullptr;
  }
}

// The switches are read from the same constants as the element routines, so both ways of drawing
// update knots alike. On a result of 0, *light and *color are left unwritten.
int ScEleGetPackedMode(int mode, int monochrome, int *light, int *color) {
  if (monochrome) return 0;
  const PolygonMode *m = mode == ScSHADE    ? &kShadeMode
                         : mode == ScFILLED ? &kFilledMode
                         : mode == ScHIDDEN ? &kHiddenMode
                                            : nullptr;
  if (!m) return 0;
  *light = m->light;
  *color = m->color;
  return 1;
}

// Display mode plays no part for free knots; only the dimension and the clipping select the
// routine.
ScKnotDrawProc ScKnotGetDrawFunc(int monochrome, int clipped) {
  if (monochrome) return clipped ? _Point<false, true> : _Point<false, false>;
  return clipped ? _Point<true, true> : _Point<true, false>;
}

}  // namespace zelv
