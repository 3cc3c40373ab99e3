// The geometry object of a scene: one finite-element model with its knots,
// elements, post-processing values, display settings and drawing state.
// Everything is set and read through numbered resources (ScGeoSet,
// ScGeoGet). Derived data (range, neighbour masks, normals) are only marked
// out of date by edits and recomputed when needed.
#pragma once
#include "Sc.h"
#include "ScArray.h"
#include "ScElement.h"
#include "ScGeoDraw.h"
#include "ScKnot.h"
#include "ScView.h"
#include "Vx.h"

namespace zelv {

struct ScGeoWalk;

// Resource ids of a geometry.
enum ScGeoResource {
  ScGeoALLOW_FLIP = 1000,
  ScGeoDELETE_ELEMENT = 1001,
  ScGeoDELETE_KNOT = 1002,
  ScGeoDELETE_FREE_KNOTS = 1003,
  ScGeoDISPLACEMENT = 1004,
  ScGeoELEMENT = 1005,
  ScGeoELEMENT_TYPES = 1006,
  ScGeoFIRST_ELEMENT = 1007,
  ScGeoELEMENT_SELECTION = 1008,
  ScGeoELEMENT_STEP = 1009,
  ScGeoFILE_NAME = 1010,
  ScGeoFLIP_NORMALS = 1011,
  ScGeoMODE = 1012,
  ScGeoSELECTED_ELEMENTS = 1013,
  ScGeoSELECTED_KNOTS = 1014,
  ScGeoHUE = 1015,
  ScGeoKNOT = 1016,
  ScGeoFIRST_KNOT = 1017,
  ScGeoKNOT_SELECTION = 1018,
  ScGeoKNOT_STEP = 1019,
  ScGeoELEMENT_COUNT = 1020,
  ScGeoKNOT_COUNT = 1021,
  ScGeoORIENTATE = 1022,
  ScGeoRENUMBER_ELEMENTS = 1023,
  ScGeoRENUMBER_KNOTS = 1024,
  ScGeoREPLACE_KNOT = 1025,
  ScGeoSELECTED = 1026,
  ScGeoSELECT_ALL = 1027,
  ScGeoSELECT_AREA = 1028,
  ScGeoSHOW_BOUNDING_BOX = 1029,
  ScGeoELEMENT_MARKERS = 1030,
  ScGeoSHOW_ELEMENT_BORDER = 1031,
  ScGeoSHOW_ELEMENT_LABEL = 1032,
  ScGeoGEOMETRY_MARKER = 1033,
  ScGeoKNOT_MARKERS = 1034,
  ScGeoSHOW_KNOT_LABEL = 1035,
  ScGeoSHRINK = 1036,
  ScGeoSWEEP = 1037,
  ScGeoTRANSFORMATION = 1038,
  ScGeoVALUES = 1039,
  ScGeoVALUE_ENTRY = 1040,
};

// Display modes.
enum ScDisplayMode { ScOFF = 1, ScOUTLINE, ScLINE, ScFILLED, ScHIDDEN, ScFLAT, ScSHADE, ScPHONG };

// Most value entries of a geometry, and the characters of a value name
// that count.
constexpr int kScMaxValues = 250;
constexpr int kScValNameLength = 63;

// The address of one knot or element: mode 1 by 0-based position `index`,
// any other mode by `number`. On return `number` is the number of the
// record found, or 0.
struct ScGeoAddress {
  int mode;
  int number;
  int index;
};

struct ScKnotData {  // 1016
  ScGeoAddress address;
  double x, y, z;
};

struct ScEleData {  // 1005
  ScGeoAddress address;
  int type;
  int n_knot_number;
  int knot_numbers[kScMaxEleKnots];
};

struct ScDisplaceData {  // 1004
  ScGeoAddress address;
  double dx, dy, dz;
};

struct ScSelectData {  // 1018, 1008
  ScGeoAddress address;
  int selected;
};

struct ScReplaceData {  // 1025: the knot to replace, then its replacement
  ScGeoAddress replaced;
  ScGeoAddress replacement;
};

struct ScAreaData {  // 1028
  int kind;          // 1 knots, 2 elements, 3 the geometry's marker
  ScArea area;
};

struct ScValEntryData {  // 1040: set makes an entry, get chooses the read entry
  int type;
  const char *name;
};

// Most values of one value record.
constexpr int kScMaxValData = 32;

struct ScValData {  // 1039
  ScGeoAddress address;
  int count;
  double values[kScMaxValData];
};

// Value types.
enum ScValueType {
  ScNO_VALUE = 1,
  ScELEMENT_CENTRAL,
  ScELEMENT_SCALAR,
  ScKNOT_SCALAR,
  ScKNOT_VECTOR
};

// A named post-processing value.
struct ScGeoValue {
  char name[kScValNameLength + 1];
  int type;
  int count;  // values stored since made or last activated
  double min, max;
  double *data;
};

struct ScGeo {
  ScObject head;
  ScArray *knots;
  ScArray *elements;
  int type_present[5];  // element types 1 to 5
  int n_poly;
  int n_values;
  ScGeoValue *values;  // kScMaxValues entries, null until the first
  ScGeoValue *active;  // receives values, colours the drawing
  ScGeoValue *read;    // chosen for reading values
  // Knots and elements when the first entry was made: the value indexes
  // they got run below these counts, and every entry's data cover them.
  int n_val_knots, n_val_elements;
  VxVector range_min, range_max;
  double displace_min, displace_max;
  double hue;
  int mode;
  double shrink;
  int normals_outdated, range_outdated, neighbours_outdated;
  int free_knots;
  int show_border, show_knot_label, show_element_label;
  int knot_markers, element_markers, geometry_marker;
  char *file_name;
  int n_pass, current_pass, clip_state;
  int selected_knots, selected_elements;
  int allow_flip, flip_normals, show_box, selected;
  int anchor_set;
  VxVector anchor;
  ScEleDrawProc draw_element;
  ScKnotDrawProc draw_knot;
  ScMarkerProc draw_marker;
  VxMatrix matrix;
  ScElement *box;
  ScKnot box_knots[8];
  ScGeoDrawContext ctx;
  // The packed walk of the surfaces (ScGeoWalk.h), null until first used,
  // and the count of changes to the elements' faces, normals and knots
  // that it copies.
  ScGeoWalk *walk;
  unsigned walk_generation;
};

// The hooks of the scene's geometry list.
void *ScGeoCreate(const char *name);
void ScGeoDestroy(void *g);
const char *ScGeoGetName(void *g);

// Resources: 1 success, 0 failure. Flags and integers are passed in `arg`
// by value (ScWord), doubles, matrices and records by address.
int ScGeoSet(ScGeo *g, int resource, void *arg);
// Stores the resource into `data`: flags and integers as int, doubles as
// double, records into the caller's record. 1 done, 0 refused.
int ScGeoGet(ScGeo *g, int resource, void *data);

void ScGeoGetRange(ScGeo *g, VxVector *min, VxVector *max);
int ScGeoGetNumValue(ScGeo *g);
const char *ScGeoGetValName(ScGeo *g, int number);
int ScGeoGetValRange(ScGeo *g, const char *name, double *min, double *max);
int ScGeoGetNumPoly(ScGeo *g);

// The lazy updates; each runs only while its data are out of date.
void _GeoUpdateRange(ScGeo *g);
void _GeoUpdateConcat(ScGeo *g);
void _GeoUpdateNormals(ScGeo *g);

// The record of an address in an array (and the number found into it).
void *_FindAddressed(ScArray *a, ScGeoAddress *address);
// Update mode of element edits: 0 (deferred, neighbours and normals marked
// out of date) while they are out of date, else 1 (immediate).
int _GeoUpdateMode(ScGeo *g);
// Drops the name of the file the geometry was read from.
void _GeoDropFileName(ScGeo *g);
// The position of a knot from its given point and back-displacement.
void _GeoPlaceKnot(ScGeo *g, ScKnot *k);

// Editing and selection (resources 1001-1003, 1008, 1018, 1022, 1025,
// 1027, 1028, 1037).
int _SelectArea(ScGeo *g, ScAreaData *data);
int _SelectAllGeo(ScGeo *g, int flag);
int _SetKnotSel(ScGeo *g, ScSelectData *sel);
int _GetKnotSel(ScGeo *g, ScSelectData *sel);
int _SetElementSel(ScGeo *g, ScSelectData *sel);
int _GetElementSel(ScGeo *g, ScSelectData *sel);
int _DeleteElement(ScGeo *g, ScGeoAddress *addr);
int _DeleteKnot(ScGeo *g, ScGeoAddress *addr);
void _DeleteUnused(ScGeo *g);
int _ReplaceKnot(ScGeo *g, ScReplaceData *rep);
void _SweepGeo(ScGeo *g, double tolerance);
void _OrientateGeo(ScGeo *g);

// Post-processing values (resources 1039, 1040).
int ScGeoValAddEntry(ScGeo *g, ScValEntryData *data);
int ScGeoValAdd(ScGeo *g, ScValData *data);
int _SelectReadValue(ScGeo *g, ScValEntryData *request);
int ScGeoValGet(ScGeo *g, ScValData *data);
// Points the knots or elements at the named value's data and sets the
// context's value mode.
void ScGeoValSet(ScGeo *g, const char *name);
// The built-in value names, in their order after the entries.
extern const char *const kScBuiltinValues[5];

}  // namespace zelv
