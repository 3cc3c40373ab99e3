// The device framework: creation from attribute lists, dispatch to the
// class operations, and the Generic class that every device builds on.
#include "Dev.h"

#include <X11/StringDefs.h>

#include <cstddef>
#include <cstring>

#include "Sc.h"
#include "XwRes.h"

namespace zelv {

// Creates device instances from class records and forwards draw, refresh, clear and value requests
// to the function pointers of the instance's class, doing nothing where a pointer is null.
// DevCreate allocates a zeroed block of the size the class states and lets the class's initialize
// fill it. For the generic part, GenericInitialize copies fixed defaults and then reads
// application resources over them. That reading goes through the shared devResourceWidget, so the
// widget has to be set before a device is created. Attribute ids reach the generic fields through
// one lookup that getting and setting share.
Widget devResourceWidget = nullptr;

// Affects later reads only: a device that is already initialized keeps the values it read. Passing
// null turns resource reading off again.
void DevSetResourceWidget(Widget w) { devResourceWidget = w; }

void DevViewerInitialized(Widget viewer) {
  DevSetResourceWidget(viewer);
  XwSetDefaultDisplayName(DisplayString(XtDisplay(viewer)));
}

// Font id 8 at size 12 gives "-*-courier-medium-r-*--12-*-*-*-*-*-*-*".
std::string DevFontName(int id, int size, const char *operation) {
  static const char *const kPatterns[] = {
      "-*-times-medium-r-*--0-*-*-*-*-*-*-1",       "-*-times-medium-i-*--0-*-*-*-*-*-*-1",
      "-*-times-bold-r-*--0-*-*-*-*-*-*-1",         "-*-times-bold-i-*--0-*-*-*-*-*-*-1",
      "-*-helvetica-medium-r-*--0-*-*-*-*-*-*-*",   "-*-helvetica-medium-o-*--0-*-*-*-*-*-*-*",
      "-*-helvetica-bold-r-*--0-*-*-*-*-*-*-*",     "-*-helvetica-bold-o-*--0-*-*-*-*-*-*-*",
      "-*-courier-medium-r-*--0-*-*-*-*-*-*-*",     "-*-courier-medium-o-*--0-*-*-*-*-*-*-*",
      "-*-courier-bold-r-*--0-*-*-*-*-*-*-*",       "-*-courier-bold-o-*--0-*-*-*-*-*-*-*",
      "-*-symbol-medium-r-*--0-*-*-*-*-*-*-*"};
  const int count = static_cast<int>(sizeof kPatterns / sizeof kPatterns[0]);
  SC_ASSERT(operation, (id >= 0) && (id < count));
  std::string name = kPatterns[id];
  // Exactly one character after the "--" is replaced, so each pattern needs a one-digit
  // placeholder there. The new size may have more digits, since replace lets the string grow.
  const size_t at = name.find("--");
  name.replace(at + 2, 1, std::to_string(size));
  return name;
}

// ---- the default marker: a 9 x 9 ball
namespace {

const unsigned short kBallDepth[81] = {0, 0,   0,   0,   0,   0,   0,   0,   0,    //
                                       0, 0,   0,   220, 273, 259, 220, 0,   0,    //
                                       0, 0,   236, 325, 402, 382, 325, 236, 0,    //
                                       0, 136, 259, 420, 441, 420, 357, 259, 136,  //
                                       0, 142, 373, 439, 462, 439, 373, 271, 142,  //
                                       0, 142, 373, 439, 462, 439, 373, 271, 142,  //
                                       0, 0,   236, 325, 402, 382, 325, 236, 0,    //
                                       0, 0,   202, 279, 345, 328, 279, 202, 0,    //
                                       0, 0,   0,   111, 188, 179, 111, 0,   0};

const unsigned short kBallIntensity[81] = {
    0, 0,     0,     0,     0,     0,     0,     0,     0,      //
    0, 0,     43511, 45901, 41373, 40138, 38928, 0,     0,      //
    0, 46017, 49517, 49649, 43510, 44398, 40984, 37146, 0,      //
    0, 48269, 51928, 57217, 45718, 52365, 45094, 37453, 36342,  //
    0, 48418, 61249, 59336, 45163, 50927, 45073, 38000, 36913,  //
    0, 47458, 61106, 49357, 42573, 43172, 40251, 37771, 36759,  //
    0, 40493, 43978, 43486, 37539, 41200, 37723, 35161, 0,      //
    0, 0,     39491, 38690, 33054, 32855, 32877, 32786, 0,      //
    0, 0,     0,     31585, 27399, 27123, 27684, 0,     0};

}  // namespace

// 462 and 111 are the largest and the smallest nonzero entry of kBallDepth, so a change to that
// table has to be carried over here. The minimum also selects the 2-D marker character: 111 is "o"
// in ASCII.
const DevMarkerShape devDefaultMarker = {9, 9, 462, 111, kBallDepth, kBallIntensity};

// ---- the Generic class
namespace {

// The values are positional and must follow the field order of DevGenericPart. The integers are
// repeated as defaults in kGenericResources, which overwrite these once a resource widget is set,
// so both places must change together. The marker has no resource and comes from here alone.
const DevGenericPart kGenericDefaults = {
    400,
    200,  // width, height
    0,
    0,
    0,
    0,  // z-plane
    65535,
    65535,
    65535,  // foreground
    0,
    0,
    0,  // background
    1,
    1,
    0,
    65535,  // hue min, max, first, last
    1,
    1,
    65535,
    65535,  // saturation
    1,
    1,
    65535,
    65535,  // value
    &devDefaultMarker,
    8,
    12,  // font id, size
};

// XtRImmediate makes Xt take the default from the pointer value itself, hence the cast of the
// integer to XtPointer. Offsets count from DevGenericPart, so the base address given to Xt must be
// that of the generic part, not of the DevRec. "Width" becomes the resource rsWidth of class
// RsWidth.
#define DEV_RES(name, field, value)                                                           \
  {                                                                                           \
    const_cast<char *>("rs" name), const_cast<char *>("Rs" name), const_cast<char *>(XtRInt), \
        sizeof(int), offsetof(DevGenericPart, field), const_cast<char *>(XtRImmediate),       \
        reinterpret_cast<XtPointer>(static_cast<intptr_t>(value))                             \
  }

XtResource kGenericResources[] = {
    DEV_RES("Width", width, 400),
    DEV_RES("Height", height, 200),
    DEV_RES("ZPlaneA", zplane_a, 0),
    DEV_RES("ZPlaneB", zplane_b, 0),
    DEV_RES("ZPlaneC", zplane_c, 0),
    DEV_RES("ZPlaneD", zplane_d, 0),
    DEV_RES("ForegroundHue", fg_hue, 65535),
    DEV_RES("ForegroundSat", fg_sat, 65535),
    DEV_RES("ForegroundVal", fg_val, 65535),
    DEV_RES("BackgroundHue", bg_hue, 0),
    DEV_RES("BackgroundSat", bg_sat, 0),
    DEV_RES("BackgroundVal", bg_val, 0),
    DEV_RES("ColorspaceHueMin", hue_min, 1),
    DEV_RES("ColorspaceHueMax", hue_max, 1),
    DEV_RES("ColorspaceHueFirst", hue_first, 0),
    DEV_RES("ColorspaceHueLast", hue_last, 65535),
    DEV_RES("ColorspaceSatMin", sat_min, 1),
    DEV_RES("ColorspaceSatMax", sat_max, 1),
    DEV_RES("ColorspaceSatFirst", sat_first, 65535),
    DEV_RES("ColorspaceSatLast", sat_last, 65535),
    DEV_RES("ColorspaceValMin", val_min, 1),
    DEV_RES("ColorspaceValMax", val_max, 1),
    DEV_RES("ColorspaceValFirst", val_first, 65535),
    DEV_RES("ColorspaceValLast", val_last, 65535),
    DEV_RES("FontID", font_id, 8),
    DEV_RES("FontSize", font_size, 12),
};

#undef DEV_RES

DevClassRec genericClassRec = {
    "Generic", sizeof(DevRec), GenericInitialize, nullptr, nullptr,
    nullptr,   nullptr,        nullptr,           nullptr,
};

}  // namespace

DevClass devGenericClass = &genericClassRec;

// With no resource widget the part stays as it was, so callers fill in their defaults first.
void DevReadResources(void *part, XtResourceList resources, Cardinal count) {
  if (!devResourceWidget || !part) return;
  XtGetApplicationResources(devResourceWidget, part, resources, count, nullptr, 0);
}

// The zero returned for a null device is the failure value that DevCreate tests for.
int GenericInitialize(Dev dev, DevArgList /*args*/) {
  if (!dev) return 0;
  dev->generic = kGenericDefaults;
  DevReadResources(&dev->generic, kGenericResources, XtNumber(kGenericResources));
  return 1;
}

namespace {

// The generic field of an id other than 25, or null.
int *GenericField(DevGenericPart *g, int id) {
  // The ids don't follow the field order: id 13 is the hue maximum and 14 the minimum, while
  // hue_min comes before hue_max in the struct. A field therefore can't be found by arithmetic on
  // the id.
  switch (id) {
    case devWidth:
      return &g->width;
    case devHeight:
      return &g->height;
    case devZPlaneA:
      return &g->zplane_a;
    case devZPlaneB:
      return &g->zplane_b;
    case devZPlaneC:
      return &g->zplane_c;
    case devZPlaneD:
      return &g->zplane_d;
    case devForegroundHue:
      return &g->fg_hue;
    case devForegroundSat:
      return &g->fg_sat;
    case devForegroundVal:
      return &g->fg_val;
    case devBackgroundHue:
      return &g->bg_hue;
    case devBackgroundSat:
      return &g->bg_sat;
    case devBackgroundVal:
      return &g->bg_val;
    case devColorspaceHueMax:
      return &g->hue_max;
    case devColorspaceHueMin:
      return &g->hue_min;
    case devColorspaceHueFirst:
      return &g->hue_first;
    case devColorspaceHueLast:
      return &g->hue_last;
    case devColorspaceSatMax:
      return &g->sat_max;
    case devColorspaceSatMin:
      return &g->sat_min;
    case devColorspaceSatFirst:
      return &g->sat_first;
    case devColorspaceSatLast:
      return &g->sat_last;
    case devColorspaceValMax:
      return &g->val_max;
    case devColorspaceValMin:
      return &g->val_min;
    case devColorspaceValFirst:
      return &g->val_first;
    case devColorspaceValLast:
      return &g->val_last;
    case devFontID:
      return &g->font_id;
    case devFontSize:
      return &g->font_size;
    // The list terminator 0 and the class-specific ids from 28 up end here. So does 25, whose
    // field is a pointer and not an int, which is why both callers handle it before the lookup.
    default:
      return nullptr;
  }
}

}  // namespace

int DevSetGenericValue(Dev dev, int id, intptr_t value, int markers) {
  if (id == devMarkerShape) {
    // The address is stored without copying the shape, so the shape and its two arrays must
    // outlive their use by the device. With markers zero the value is dropped, yet the id still
    // counts as handled.
    if (markers) dev->generic.marker = reinterpret_cast<const DevMarkerShape *>(value);
    return 1;
  }
  int *field = GenericField(&dev->generic, id);
  if (!field) return 0;
  *field = static_cast<int>(value);
  return 1;
}

int DevGetGenericValue(Dev dev, int id, intptr_t value) {
  // The address must have room for a whole pointer here, which on 64-bit platforms is wider than
  // the int written for the other ids.
  if (id == devMarkerShape) {
    *reinterpret_cast<const DevMarkerShape **>(value) = dev->generic.marker;
    return 1;
  }
  int *field = GenericField(&dev->generic, id);
  // An unknown id leaves the caller's variable untouched.
  if (!field) return 0;
  *reinterpret_cast<int *>(value) = *field;
  return 1;
}

// ---- life cycle and dispatch
Dev DevCreate(DevClass dev_class, DevArgList args) {
  if (!dev_class) return nullptr;
  // The block is used as a DevRec from its first bytes on, so a class's instance size must cover
  // at least that.
  SC_ASSERT("DevCreate", dev_class->instance_size >= sizeof(DevRec));
  // Zeroing means that a class's own fields start as 0 or null before its initialize runs.
  Dev dev = reinterpret_cast<Dev>(XtCalloc(1, dev_class->instance_size));
  // Set before initialize, so that initialize can already use the dispatch functions on the
  // device.
  dev->dev_class = dev_class;
  // A failed initialize is not followed by the class's destroy, so it has to release whatever it
  // acquired itself. A class without an initialize yields a device whose generic part is all zero.
  if (dev_class->initialize && !dev_class->initialize(dev, args)) {
    XtFree(reinterpret_cast<char *>(dev));
    return nullptr;
  }
  return dev;
}

// The class's destroy runs while the record is still intact and must leave freeing the record to
// this function.
void DevDestroy(Dev dev) {
  if (!dev) return;
  if (dev->dev_class && dev->dev_class->destroy) dev->dev_class->destroy(dev);
  XtFree(reinterpret_cast<char *>(dev));
}

void DevSetValues(Dev dev, DevArgList args) {
  if (dev && dev->dev_class->set_values) dev->dev_class->set_values(dev, args);
}

// Results come back through the addresses held in the list's values, so the list itself can stay
// const.
void DevGetValues(Dev dev, DevArgList args) {
  if (dev && dev->dev_class->get_values) dev->dev_class->get_values(dev, args);
}

// The kind tells the class which record type data points to, and count how many there are: kind 3
// means DevLine records. The range 0 to 9 matches DevDrawKind and must grow with it; it is checked
// even for a class that has no draw.
void DevDraw(Dev dev, int kind, void *data, int count) {
  if (!dev) return;
  SC_ASSERT("Draw", (kind >= 0) && (kind <= 9));
  if (dev->dev_class->draw) dev->dev_class->draw(dev, kind, data, count);
}

// A zero width or height is passed on unchanged, so extending it to the edge is up to the class's
// operation; the same holds for DevClear.
void DevRefresh(Dev dev, int x, int y, int width, int height) {
  if (dev && dev->dev_class->refresh) dev->dev_class->refresh(dev, x, y, width, height);
}

void DevClear(Dev dev, int x, int y, int width, int height) {
  if (dev && dev->dev_class->clear) dev->dev_class->clear(dev, x, y, width, height);
}

}  // namespace zelv
