// The drawing context of a geometry: what the element and knot drawing
// routines of the pipeline need to draw it in the current view. The scene
// fills it when it prepares a geometry for a view.
#pragma once
#include "ScView.h"
#include "Vx.h"

namespace zelv {

struct ScElement;
struct ScKnot;
struct ScGeoDrawContext;

// An element drawing routine: 1 when it drew, 0 when the element lay
// wholly outside.
typedef int (*ScEleDrawProc)(ScGeoDrawContext *ctx, ScElement *e);
// The routine that draws one free knot.
typedef void (*ScKnotDrawProc)(ScGeoDrawContext *ctx, ScKnot *k);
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

}  // namespace zelv
