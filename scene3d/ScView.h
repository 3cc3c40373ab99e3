// The view object of a scene: one way of looking at it (camera, window of
// the view plane, output device with its size and colour table, overlays),
// set and read through the numbered resources 2000-2027, and the records
// that pass through them.
#pragma once
#include "Vx.h"

namespace zelv {

// A device size.
struct ScSize {
  int width, height;
};

// A device rectangle.
struct ScArea {
  int x, y, width, height;
};

// A font: name 1 TIMES_ROMAN, 2 HELVETICA, 3 COURIER, 4 SYMBOL; size in
// points; style 0 NORMAL, 1 BOLD, 2 ITALIC, 3 BOLD_ITALIC.
struct ScFontSpec {
  int name, size, style;
};

// A colour of the renderer: hue (0 red, 21845 green), saturation and value,
// each 0..65535.
struct ScColor {
  int hue, saturation, value;
};

// The view's window in the plane of the reference point (view-reference
// coordinates).
struct ScWindow {
  double xmin, ymin, xmax, ymax;
};

// One component of a colour table: level counts and the fractions 0..1 of
// the range that the component sweeps.
struct ScColorRange {
  int min_levels, max_levels;
  double first, last;
};

// The view's colour table; the hue's maximum level count is the number of
// hue regions.
struct ScColorTable {
  int levels;
  ScColorRange hue, saturation, value;
};

// The print settings of a view: target (2 EPS, 3 PPM), page size,
// landscape, antialiasing factor, copies.
struct ScPrinterSettings {
  int target, width, height, landscape, antialias, copies;
};

// Resource ids of a view. Integers are passed by value, everything else by
// address.
enum ScViewResource {
  ScViewVALUE_NAME = 2000,
  ScViewBACK_PLANE = 2001,
  ScViewLIGHT_OFFSET = 2002,
  ScViewCOLOR_TABLE = 2003,
  ScViewLIGHT_GAIN = 2004,
  ScViewDEVICE = 2005,
  ScViewFRONT_PLANE = 2006,
  ScViewLABEL_COUNT = 2007,
  ScViewPRINTER = 2008,
  ScViewREACTION = 2009,
  ScViewREFERENCE_POINT = 2010,
  ScViewREFRESH_AREA = 2011,
  ScViewSHOW_BASE = 2012,
  ScViewSHOW_HISTORY = 2013,
  ScViewSHOW_TEXT = 2014,
  ScViewSHOW_VALUE_NAME = 2015,
  ScViewSIGNIFICANCE = 2016,
  ScViewSIZE = 2017,
  ScViewLABEL_1 = 2018,
  ScViewLABEL_2 = 2019,
  ScViewMIN_ARROW = 2020,
  ScViewMAX_ARROW = 2021,
  ScViewARROW_TYPE = 2022,
  ScViewWINDOW = 2023,
  ScViewDRAW_MODE = 2024,
  ScViewVIEW_POINT = 2025,
  ScViewUP = 2026,
  ScViewFONT = 2027,
};

// A view; its record is private to the view module.
struct ScView;

// The hooks of the scene's view list.
void *ScViewCreate(const char *name);
void ScViewDestroy(void *v);
const char *ScViewGetName(void *v);

// One resource: 1 done, 0 refused (unknown id, an up direction of no
// length, a device that could not be made).
int ScViewSet(ScView *v, int resource, void *data);
// Writes one resource into the caller's record; texts as new copies.
void ScViewGet(ScView *v, int resource, void *data);
void ScViewGetMatrix(ScView *v, VxMatrix npc_dc, VxMatrix wc_npc, VxMatrix wc_vrc);
// Makes the view's device the active one, clears it and builds the
// matrices; 0 when the view has no device or the matrices are singular.
int ScViewReset(ScView *v);
// The overlays over a finished picture, then a forced flush (its result).
int ScViewMask(ScView *v, double value_min, double value_max);
// Hands the buffered primitives to the active device without a refresh.
void ScViewFlush();
int ScViewGetUpdate(ScView *v);
void ScViewSetUpdate(ScView *v, int flag);
// The drawing target (ScDrawTarget) of the device description.
int ScViewGetType(ScView *v);
// 1 when the view has an output device.
int ScViewHasDevice(ScView *v);

// The window fitted to a device size: the device's aspect ratio, the same
// centre and the given extent along the device's shorter side.
ScWindow ScViewFitWindow(const ScWindow &window, const ScSize &size);
// Fits a requested colour table to a target (ScDrawTarget); `has_value`
// tells whether an active value name is set. The fitted table replaces
// both the kept and the requested one; 1 when it counts as changed.
int ScViewFitColors(int target, int has_value, ScColorTable *kept, ScColorTable *requested);

}  // namespace zelv
