// The drawing primitives of elements: the line primitives, which append the
// selected segments of an element to the front end's line buffers, and the
// polygon primitives of the surface display modes, which cull, colour and
// fan the selected faces of an element into its triangle buffers. Each has
// a form for knots inside the view volume and a clipping form.
#pragma once
#include <cstdint>

#include "ScGeoDraw.h"
#include "Vx.h"

namespace zelv {

struct ScKnot;

// Line primitives: the segments (pairs of positions in the knot array)
// whose bit is set in the mask; with shrinking, every segment.
void ScPrLine2d(ScGeoDrawContext *ctx, ScKnot *const *knots, const int (*segments)[2],
                int n_segment, unsigned mask);
void ScPrLine2dClip(ScGeoDrawContext *ctx, ScKnot *const *knots, const int (*segments)[2],
                    int n_segment, unsigned mask);
void ScPrLine3d(ScGeoDrawContext *ctx, ScKnot *const *knots, const int (*segments)[2],
                int n_segment, unsigned mask);
void ScPrLine3dClip(ScGeoDrawContext *ctx, ScKnot *const *knots, const int (*segments)[2],
                    int n_segment, unsigned mask);

// Polygon primitives: the element's stored normals of its faces 0 and 1,
// the faces (a corner count followed by positions in the knot array), the
// mask of the faces to draw (every face with shrinking) and whether the
// faces have two sides.
typedef void (*ScPrPolygonProc)(ScGeoDrawContext *ctx, ScKnot *const *knots,
                                const VxVector *normals, const int *const *planes, int n_plane,
                                unsigned mask, int two_sided);
void ScPrHidden(ScGeoDrawContext *ctx, ScKnot *const *knots, const VxVector *normals,
                const int *const *planes, int n_plane, unsigned mask, int two_sided);
void ScPrHiddenClip(ScGeoDrawContext *ctx, ScKnot *const *knots, const VxVector *normals,
                    const int *const *planes, int n_plane, unsigned mask, int two_sided);
void ScPrFilled(ScGeoDrawContext *ctx, ScKnot *const *knots, const VxVector *normals,
                const int *const *planes, int n_plane, unsigned mask, int two_sided);
void ScPrFilledClip(ScGeoDrawContext *ctx, ScKnot *const *knots, const VxVector *normals,
                    const int *const *planes, int n_plane, unsigned mask, int two_sided);
void ScPrFlat(ScGeoDrawContext *ctx, ScKnot *const *knots, const VxVector *normals,
              const int *const *planes, int n_plane, unsigned mask, int two_sided);
void ScPrFlatClip(ScGeoDrawContext *ctx, ScKnot *const *knots, const VxVector *normals,
                  const int *const *planes, int n_plane, unsigned mask, int two_sided);
void ScPrShade(ScGeoDrawContext *ctx, ScKnot *const *knots, const VxVector *normals,
               const int *const *planes, int n_plane, unsigned mask, int two_sided);
void ScPrShadeClip(ScGeoDrawContext *ctx, ScKnot *const *knots, const VxVector *normals,
                   const int *const *planes, int n_plane, unsigned mask, int two_sided);
void ScPrPhong(ScGeoDrawContext *ctx, ScKnot *const *knots, const VxVector *normals,
               const int *const *planes, int n_plane, unsigned mask, int two_sided);
void ScPrPhongClip(ScGeoDrawContext *ctx, ScKnot *const *knots, const VxVector *normals,
                   const int *const *planes, int n_plane, unsigned mask, int two_sided);

// The faces of a closed solid whose knots carry their lit front colours:
// only the faces turned to the viewer, each fanned with the corner colours
// as they are and no outline; `clipped` clips them to the view volume.
void ScPrLitFaces(ScGeoDrawContext *ctx, ScKnot *const *knots, const int *const *planes,
                  int n_plane, int clipped);

// A corner of a surface face as a packed walk keeps it: its knot's device
// point and front and back colours, brought up to date for the pass.
struct ScPrCorner {
  int x, y, z;
  uint16_t front[3];  // hue, saturation, value
  uint16_t back[3];
  int usable;  // the knot lies inside the view volume and its values fit here
};

// A face of a triangle or quadrilateral as a packed walk keeps it.
struct ScPrFace {
  uint32_t knot[4];  // its corners' indexes in the walk's corners and knots
  VxVector normal;   // the element's first normal
  int corners;       // 3 or 4; 0 for an element drawn by its own routine
  int drawn;         // bit 0 of the element's plane mask
};

// Draws faces in order, each (two-sided and whole) in the display mode
// ScSHADE, ScFILLED or ScHIDDEN as the polygon primitive of the mode draws
// the element's face from its knots: `corners` holds the packed corners and
// `knots` the knots they come from. Stops at the first face that it leaves
// to the element's routine (one of another element, or one with a corner
// that is not usable); answers the number of faces before it.
int ScPrPackedFaces(ScGeoDrawContext *ctx, int display_mode, const ScPrFace *faces, int count,
                    const ScPrCorner *corners, ScKnot *const *knots);

// 1 when a face with this normal and first corner is seen by the context's
// viewer or may be drawn from behind; *side becomes 1 when its back shows.
int ScPrFaceVisible(const ScGeoDrawContext *ctx, const VxVector *corner, const VxVector *normal,
                    int two_sided, int *side);

}  // namespace zelv
