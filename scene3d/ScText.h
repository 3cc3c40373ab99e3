// Text objects of a scene: named labels placed at a fixed place of every
// view (relative to the view) or at a point of the model, drawn with a
// font, a gravity and an optional marker. Set and read through the
// resources 3000-3006.
#pragma once
#include "Sc.h"
#include "ScView.h"
#include "Vx.h"

namespace zelv {

// Resource ids of a text.
enum ScTextResource {
  ScTextFONT = 3000,      // address of an ScFontSpec
  ScTextGRAVITY = 3001,   // 1 NORTH_WEST ... 9 SOUTH_EAST
  ScTextPOSITION = 3002,  // address of a VxVector
  ScTextPOSITION_TYPE = 3003,
  ScTextMARKER = 3004,
  ScTextSTRING = 3005,  // get: the text's own string
  ScTextVISIBLE = 3006,
};

// Position types: x and y as fractions of the view, or a point of the scene.
enum { ScRELATIVE_2D = 1, ScABSOLUTE_3D = 2 };

// Font name 0, size 0 and style 4 take the view's.
enum { ScFONT_FROM_VIEW = 0, ScSTYLE_FROM_VIEW = 4 };

struct ScText {
  ScObject head;
  ScFontSpec font;
  int gravity;
  VxVector position;
  int position_type;
  int marker;
  char *string;  // own copy; null draws the name
  int visible;
};

// The hooks of the scene's text list.
void *ScTextCreate(const char *name);
void ScTextDestroy(void *t);
const char *ScTextGetName(void *t);

int ScTextSet(ScText *t, int resource, void *value);
void ScTextGet(ScText *t, int resource, void *data);
// Draws the text on the active device: `wc_npc` takes a scene point to
// normalised projection coordinates, `npc_dc` on to the device; `font` is
// the view's.
void ScTextDraw(ScText *t, const VxMatrix wc_npc, const VxMatrix npc_dc, const ScFontSpec *font);

}  // namespace zelv
