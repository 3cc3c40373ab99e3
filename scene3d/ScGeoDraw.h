// The drawing context of a geometry: what the element and knot drawing
// routines of the pipeline need to draw it in the current view. The scene
// fills it when it prepares a geometry for a view.
#pragma once
#include "ScView.h"
#include "Vx.h"

namespace zelv {

struct ScElement;
struct ScKnot;
struct ScGeo;
struct ScGeoDrawContext;

// An element drawing routine: 1 when it drew, 0 when the element lay
// wholly outside.
typedef int (*ScEleDrawProc)(ScGeoDrawContext *ctx, ScElement *e);
// The routine that draws one free knot: 1 when it drew, 0 when the knot
// lay outside.
typedef int (*ScKnotDrawProc)(ScGeoDrawContext *ctx, ScKnot *k);
// The marker routine: a selection marker at a device point.
typedef void (*ScMarkerProc)(const VxPoint3d *point, int selected);

struct ScGeoDrawContext {
  int hue, saturation, brightness;  // 0..65535
  ScFontSpec font;                  // label font
  int show_border, show_element_label, show_knot_label;
  int knot_markers, element_markers;
  int flip_normals, allow_flip;
  int shrinking;  // shrink factor >= 1e-32
  double shrink;
  double min_arrow, max_arrow;  // model units
  int arrow_type;               // 1 LINE, 2 BORDER, 3 SHADE
  VxMatrix mc_npc;              // model to normalised projection
  VxMatrix npc_dc;              // normalised projection to device
  VxMatrix mc_dc;               // model to device
  VxMatrix npc_mc;              // normalised projection to model
  VxMatrix mc_vrc;              // model to view reference
  VxMatrix wc_mc;               // world to model
  VxHomogen viewer;             // the viewer in model coordinates
  double hue_offset;            // colour position of the value minimum
  double value_min, value_max;
  double hue_scale;  // colour units per value unit
  int value_mode;    // 1 none, 2..5 the value types
  int pass;          // drawing-pass number
};

// The defaults of a new geometry's context.
void ScGeoDrawContextInit(ScGeoDrawContext *ctx);

// Prepares a geometry for one drawing of a view: brings its derived data
// up to date, tests its box against the view volume, fills its context and
// chooses its drawing routines. `monochrome` is the view's flat 2-D
// drawing; `foreground` the value in which it draws (0 on files);
// `per_pass` the elements drawn by one call of ScGeoDraw; the arrow
// lengths are fractions of the view; `per_pixel` tells whether the target
// can shade per pixel.
void ScGeoReset(ScGeo *g, const ScFontSpec *font, int monochrome, int foreground,
                const VxMatrix norm, const VxMatrix npc_dc, const VxMatrix wc_npc,
                const VxMatrix wc_vrc, int per_pass, int arrow_type, double min_arrow,
                double max_arrow, double value_min, double value_max, double hue_offset,
                double hue_scale, const char *value_name, int per_pixel);
// Draws the next pass of interleaved elements; 1 when the geometry is
// complete, 0 when more remains.
int ScGeoDraw(ScGeo *g);
// 0 when the geometry's box lies outside the unit cube after `mc_npc`,
// 1 when wholly inside, 2 when it crosses it.
int _GeoClipState(ScGeo *g, const VxMatrix mc_npc);

}  // namespace zelv
