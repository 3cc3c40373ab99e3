// Output devices of the renderer: device classes in the manner of toolkit
// widget classes, device instances created from attribute lists, and the
// primitive records that a device's draw operation receives.
#pragma once
#include <X11/Intrinsic.h>

#include <cstdint>
#include <string>

namespace zelv {

struct DevClassRec;
struct DevRec;
typedef DevClassRec *DevClass;
typedef DevRec *Dev;

// One attribute of an attribute list; a list ends with the id 0. The value
// is an integer or the address of a string, stream, display or record.
struct DevArg {
  int id;
  intptr_t value;
};
typedef const DevArg *DevArgList;

// Attribute ids of the device classes.
enum DevAttribute {
  devWidth = 1,
  devHeight = 2,
  devZPlaneA = 3,
  devZPlaneB = 4,
  devZPlaneC = 5,
  devZPlaneD = 6,
  devForegroundHue = 7,
  devForegroundSat = 8,
  devForegroundVal = 9,
  devBackgroundHue = 10,
  devBackgroundSat = 11,
  devBackgroundVal = 12,
  devColorspaceHueMax = 13,
  devColorspaceHueMin = 14,
  devColorspaceHueFirst = 15,
  devColorspaceHueLast = 16,
  devColorspaceSatMax = 17,
  devColorspaceSatMin = 18,
  devColorspaceSatFirst = 19,
  devColorspaceSatLast = 20,
  devColorspaceValMax = 21,
  devColorspaceValMin = 22,
  devColorspaceValFirst = 23,
  devColorspaceValLast = 24,
  devMarkerShape = 25,
  devFontID = 26,
  devFontSize = 27,
  xwDisplay = 28,
  xwDisplayName = 29,
  xwWindow = 30,
  xwColormapWindow = 31,
  xwColorTable = 32,
  xwUsePublicColorcells = 33,
  xwMaxColorcells = 34,
  xwUse2DBuffer = 35,
  psFileName = 36,
  psStream = 37,
  psTitle = 38,
  psLogoFileName = 39,
  psLogoX = 40,
  psLogoY = 41,
  psLogoWidth = 42,
  psLogoHeight = 43,
  psCopies = 44,
  psTransformXY = 45,
  psConverter = 46,
  ppmFileName = 47,
  ppmStream = 48,
  ppmConverter = 49,
  ppmTransformXY = 50,
  ppmAntialias = 51,
};

// The kinds of primitive that a device draws.
enum DevDrawKind {
  DevSHADED_TRIANGLES = 0,  // DevTriangle, colours per vertex
  DevFLAT_TRIANGLES = 1,    // DevTriangle, the first vertex's colour
  DevPOLYLINE_3D = 2,       // DevPoint
  DevLINES_3D = 3,          // DevLine
  DevPOINTS = 4,            // DevDot
  DevMARKERS_3D = 5,        // DevPoint
  DevPOLYLINE_2D = 6,       // DevPoint2d
  DevSEGMENTS_2D = 7,       // DevSegment2d
  DevTEXTS = 8,             // DevText
  DevMARKERS_2D = 9,        // DevPoint2d
};

// Flags of DevPoint and DevColor.
enum { DevVALID = 1, DevOFFSET_VALID = 2, DevPIXEL_VALID = 2 };

// A device point: x, y in device units, z 0..65535 growing towards the
// viewer; xy_offset is the cell index y * width + x once computed.
struct DevPoint {
  uint16_t flags;
  uint32_t xy_offset;
  int32_t x, y, z;
};

// A colour; note the order hue, value, saturation.
struct DevColor {
  uint16_t flags;
  uint32_t pixel;
  int32_t hue, value, saturation;
};

struct DevVertex {
  DevPoint point;
  DevColor color;
};

// Edge-mask bits of a triangle.
enum { DevEDGE_12 = 1, DevEDGE_13 = 2, DevEDGE_23 = 4 };

struct DevTriangle {
  DevVertex vertex[3];
  uint32_t edges;
};

struct DevLine {
  DevPoint start, end;
  DevColor color;
};

struct DevDot {
  DevPoint point;
  DevColor color;
};

// The 2-D records: a point (polylines, markers) and a segment.
struct DevPoint2d {
  uint16_t x, y;
};
struct DevSegment2d {
  uint16_t x1, y1, x2, y2;
};

// A text: position, alignment (high four bits horizontal 1 left, 2 centre,
// 3 right; low four bits vertical 1 top, 2 centre, 3 bottom) and at most
// 1023 characters.
enum { DevTEXT_MAX = 1023 };
struct DevText {
  uint16_t x, y;
  unsigned char alignment;
  char text[DevTEXT_MAX + 2];
};

// The marker shape: a grid of cells with a depth offset and an intensity
// each, row by row, top row first. The low byte of `min_depth` is the
// character of a 2-D marker.
struct DevMarkerShape {
  int width, height;
  int max_depth, min_depth;
  const unsigned short *depth;
  const unsigned short *intensity;
};

// The generic part of every device.
struct DevGenericPart {
  int width, height;
  int zplane_a, zplane_b, zplane_c, zplane_d;
  int fg_hue, fg_sat, fg_val;
  int bg_hue, bg_sat, bg_val;
  int hue_min, hue_max, hue_first, hue_last;
  int sat_min, sat_max, sat_first, sat_last;
  int val_min, val_max, val_first, val_last;
  const DevMarkerShape *marker;
  int font_id, font_size;
};

// A device instance; each class's own part follows the generic part.
struct DevRec {
  DevClassRec *dev_class;
  DevGenericPart generic;
};

typedef int (*DevInitializeProc)(Dev dev, DevArgList args);
typedef void (*DevDestroyProc)(Dev dev);
typedef void (*DevValuesProc)(Dev dev, DevArgList args);
typedef void (*DevDrawProc)(Dev dev, int kind, void *data, int count);
typedef void (*DevAreaProc)(Dev dev, int x, int y, int width, int height);

// A device class; any operation may be null.
struct DevClassRec {
  const char *class_name;
  unsigned instance_size;
  DevInitializeProc initialize;
  DevDestroyProc destroy;
  DevValuesProc set_values;
  DevValuesProc get_values;
  DevDrawProc draw;
  DevAreaProc refresh;
  DevAreaProc clear;
};

// The class pointer variables. The Generic class is the base of the others
// and never instantiated by itself; a class whose device is not part of the
// library is null, and creating a device of it gives none.
extern DevClass devGenericClass;
extern DevClass devXwClass;
extern DevClass devPpmClass;
extern DevClass devEpsClass;

// The default 9 x 9 ball marker.
extern const DevMarkerShape devDefaultMarker;

// The widget through which devices read their application resources; while
// it is null no resources are read.
extern Widget devResourceWidget;
void DevSetResourceWidget(Widget w);

// A new device of the class with the attribute list applied, or null when
// the class is null or its initialize fails.
Dev DevCreate(DevClass dev_class, DevArgList args);
void DevDestroy(Dev dev);
void DevSetValues(Dev dev, DevArgList args);
void DevGetValues(Dev dev, DevArgList args);
void DevDraw(Dev dev, int kind, void *data, int count);
// A width or height of 0 reaches the right or bottom edge.
void DevRefresh(Dev dev, int x, int y, int width, int height);
void DevClear(Dev dev, int x, int y, int width, int height);

// The initialize of the Generic class: defaults, then resources; the list is
// ignored.
int GenericInitialize(Dev dev, DevArgList args);

// For the concrete classes: stores one generic attribute (ids 1..27, 25 only
// with `markers` set); 0 when the id is not generic.
int DevSetGenericValue(Dev dev, int id, intptr_t value, int markers);
// Stores one generic attribute through the address in `value` (an int, or
// the marker-shape pointer for id 25); 0 when the id is not generic.
int DevGetGenericValue(Dev dev, int id, intptr_t value);
// The XLFD name of a font id (0..12, asserted under the operation's name)
// at a size: the pattern's pixel size after its first "--" replaced.
std::string DevFontName(int id, int size, const char *operation);

// What a 3-D viewer widget's initialize does for the devices: the widget
// becomes the resource widget, and its display's name the display that
// later devices open when they are given none.
void DevViewerInitialized(Widget viewer);

// Reads the resource widget's application resources into a class part;
// nothing while there is no resource widget.
void DevReadResources(void *part, XtResourceList resources, Cardinal count);

}  // namespace zelv
