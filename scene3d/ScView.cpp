// The view object of a scene.
#include "ScView.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Sc.h"
#include "ScDraw.h"
#include "ScPipe.h"
#include "ScProp.h"

namespace zelv {

// Holds the settings of one view and derives from them the device set-up, the colour table and the
// matrices used for drawing. ScViewSet stores a setting and, for most resources, raises the
// changed flag when the value differs; ScViewSetUpdate is the one function here that can lower it
// again. Drawing needs an order: open a device through ScViewSet, call ScViewReset to rebuild the
// matrices, then ScViewGetMatrix and ScViewMask use what that reset stored. The view owns its
// name, its texts and its device, and ScViewDestroy releases them.
struct ScView {
  ScObject head;
  VxVector vp, vrp, up;
  double front, back;
  ScWindow window;  // as set; fitted on demand
  Dev dev;
  ScSize size;
  ScDeviceInfo info;  // the name is the view's own copy
  int foreground;
  int changed;
  int mode;
  double reaction, min_arrow, max_arrow;
  int arrow_type;
  int show_history, show_base, show_text, show_value_name;
  int significance, label_count;
  ScPrinterSettings printer;
  VxMatrix wc_npc, npc_dc, wc_vrc;
  char *value_name, *label_1, *label_2;
  ScColorTable colors;
  ScFontSpec font;
  double light_offset, light_gain;
};

namespace {

const char kBadId[] = "Ungueltiger Resource - Id";

// The view of which every new view is a copy.
ScView DefaultView() {
  ScView v;
  // Leaves the device and the text pointers null, so the copy made in ScViewCreate shares no owned
  // memory with the default.
  memset(&v, 0, sizeof v);
  v.head.type = ScVIEW;
  v.head.user_2 = 1;
  v.vp = {0.0, 0.0, 10.0};
  v.vrp = {0.0, 0.0, 0.0};
  v.up = {0.0, 1.0, 0.0};
  v.front = 0.5;
  v.back = -0.5;
  v.window = {-0.5, -0.5, 0.5, 0.5};
  // Below the minimum of 2 that ScViewSet enforces, so the first size set on a new view differs
  // from this one and takes effect.
  v.size = {1, 1};
  v.info.target = ScTARGET_X;
  v.changed = 1;
  v.mode = 1;
  v.reaction = 0.3;
  v.min_arrow = 0.0;
  v.max_arrow = 0.3;
  v.arrow_type = 1;
  v.show_text = 1;
  v.show_value_name = 1;
  v.printer = {ScTARGET_EPS, 598, 842, 0, 0, 1};
  VxMatrixInit(v.wc_npc);
  VxMatrixInit(v.npc_dc);
  VxMatrixInit(v.wc_vrc);
  v.colors = {15, {12, 12, 0.855, 0.0}, {1, 1, 0.7, 0.7}, {255, 1, 0.4, 1.0}};
  v.font = {2, 14, 0};
  v.light_offset = 0.0;
  v.light_gain = 1.0;
  return v;
}

// Built during static initialisation, so ScViewCreate must not run before that has happened.
const ScView kDefaultView = DefaultView();

double Clamp(double x, double lo, double hi) {
  if (!(x >= lo)) return lo;  // also for a value that is not a number
  return x > hi ? hi : x;
}

int ClampInt(int x, int lo, int hi) { return x < lo ? lo : x > hi ? hi : x; }

// Adding 0.5 and truncating toward zero, kept in 1..256.
int NearestCount(double x) { return static_cast<int>(Clamp(std::trunc(x + 0.5), 1.0, 256.0)); }

// A copy of a text for the caller or the view; "", "---" and null give
// none.
char *CopyText(const char *text, const char *operation) {
  // Null passes through, which lets ScViewGet report a text that is not set.
  if (!text) return nullptr;
  char *copy = strdup(text);
  // Running out of memory ends in ScFatal, so a null result means no text and not a failed copy.
  if (!copy) ScFatal(operation, kScNoMemory);
  return copy;
}

// The view takes a copy and the caller keeps its text. A cleared field is null, which ScViewMask
// reads as nothing to draw.
void ReplaceText(char **field, const char *text) {
  free(*field);
  *field = nullptr;
  if (text && text[0] && strcmp(text, "---") != 0) *field = CopyText(text, "ScViewSet");
}

// Stores a double and marks the view when it differs.
void SetDouble(ScView *v, double *field, double value) {
  if (VxCompareDouble(*field, value) == 0) return;
  *field = value;
  v->changed = 1;
}

void SetInt(ScView *v, int *field, int value) {
  if (*field == value) return;
  *field = value;
  v->changed = 1;
}

void SetVector(ScView *v, VxVector *field, const VxVector *value) {
  if (VxCompare(value, field) == 0) return;
  *field = *value;
  v->changed = 1;
}

bool SameCounts(const ScColorRange &a, const ScColorRange &b) {
  return a.min_levels == b.min_levels && a.max_levels == b.max_levels;
}

bool SameFractions(const ScColorRange &a, const ScColorRange &b) {
  return VxCompareDouble(a.first, b.first) == 0 && VxCompareDouble(a.last, b.last) == 0;
}

int _SetViewDevice(ScView *v, const ScDeviceInfo *info) {
  SC_ASSERT("_SetViewDevice", info);
  // Raised without a comparison, since a new device needs a full set-up even when no setting
  // differs.
  v->changed = 1;
  // The colours are fitted in place, with the same table as kept and requested, and before
  // ScDrawCreate receives them. The result is of no use here because the table is compared with
  // itself.
  ScViewFitColors(info->target, v->value_name != nullptr, &v->colors, &v->colors);
  // A view takes one device in its lifetime; a second request is fatal.
  if (v->dev) ScFatal("_SetViewDevice", "Ausgabegeraet bereits geoeffnet");
  v->dev = ScDrawCreate(info, &v->foreground, &v->size, &v->colors);
  free(v->info.name);
  // This also copies the caller's name pointer, which the next line replaces with an own copy that
  // ScViewDestroy can free.
  v->info = *info;
  v->info.name = CopyText(info->name, "_SetViewDevice");
  // The device description is stored even when no device came back, so v->dev alone tells whether
  // one is open.
  return v->dev ? 1 : 0;
}

// Refreshes the part of an area that lies on the device; an area of no
// extent or beside the device refreshes nothing.
void RefreshArea(ScView *v, const ScArea *area) {
  SC_ASSERT("ScViewSet", area);
  long x0 = area->x < 0 ? 0 : area->x;
  long y0 = area->y < 0 ? 0 : area->y;
  // The far edges come from the unclipped origin, so the part beside the device is cut off and not
  // shifted in. On a 100 x 80 device, x -10, y 70, width 50, height 40 becomes x 0, y 70, width
  // 40, height 10.
  long x1 = static_cast<long>(area->x) + area->width;
  long y1 = static_cast<long>(area->y) + area->height;
  if (x1 > v->size.width) x1 = v->size.width;
  if (y1 > v->size.height) y1 = v->size.height;
  if (x1 <= x0 || y1 <= y0) return;
  const ScArea clipped = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                          static_cast<int>(y1 - y0)};
  ScDrawRefresh(v->dev, &clipped);
}

}  // namespace

// Adapts a window to the proportions of the device so that the picture is not distorted. The
// extent along the shorter device side stays, the other is recomputed around its centre; a device
// with equal sides returns the window unchanged.
ScWindow ScViewFitWindow(const ScWindow &window, const ScSize &size) {
  ScWindow w = window;
  const double width = size.width, height = size.height;
  if (height < width) {
    // A height of zero or less counts as 1, which avoids the division by zero.
    double ratio = height <= 0 ? width : width / height;
    // For 200 x 100 and a window from -0.5 to 0.5 both ways, the ratio is 2 and d is 1, so x runs
    // from -1 to 1. A window already too wide gives a negative d and is narrowed.
    double d = ratio * (w.ymax - w.ymin) - (w.xmax - w.xmin);
    w.xmin -= d / 2;
    w.xmax += d / 2;
  } else if (width < height) {
    double ratio = width <= 0 ? height : height / width;
    double d = ratio * (w.xmax - w.xmin) - (w.ymax - w.ymin);
    w.ymin -= d / 2;
    w.ymax += d / 2;
  }
  return w;
}

// Fits a requested colour table to what the target can show and writes the result to both tables,
// so the caller sees the values in use. Returns 0 if the request equals the kept table on
// ScTARGET_X, else 1; the two pointers may be the same.
int ScViewFitColors(int target, int has_value, ScColorTable *kept, ScColorTable *requested) {
  SC_ASSERT("ScViewFitColors", kept && requested);
  ScColorTable t = *requested;
  int changed = 1;
  // The request is compared before fitting, with a kept table that may already be fitted. A table
  // read back and set again therefore counts as unchanged, while repeating an unfitted request can
  // count as a change.
  if (target == ScTARGET_X && SameCounts(t.hue, kept->hue) &&
      SameCounts(t.saturation, kept->saturation) && SameCounts(t.value, kept->value) &&
      SameFractions(t.hue, kept->hue) && SameFractions(t.saturation, kept->saturation) &&
      SameFractions(t.value, kept->value))
    changed = 0;
  if (target == ScTARGET_X) {
    // Every hue region becomes a whole number of hue steps.
    const int n = ClampInt(t.hue.min_levels, 1, 256);
    const double first = t.hue.first, last = t.hue.last;
    const double r = std::fabs(last - first);
    double s = r / n;
    // The negated test also catches a value that is not a number. Equal ends of the range give s =
    // 0, which would otherwise be a division by zero below; the floor turns it into 256 steps.
    if (!(s >= 1.0 / 256.0)) s = 1.0 / 256.0;
    // The step is rounded so that a whole number k of them fills the hue range 0..1. For 12
    // regions from 0.855 to 0.0, s is 0.07125, 1/s about 14.04 and k 14.
    const int k = NearestCount(1.0 / s);
    s = 1.0 / k;
    // The region count follows from the rounded step and may differ from the request. In the
    // example 0.855 * 14 = 11.97 gives 12 again.
    const int regions = NearestCount(r / s);
    // The start snaps to a multiple of the step, here 12/14 or about 0.857.
    const double first_fit = Clamp(std::trunc(first / s + 0.5) * s, 0.0, 1.0);
    // The end is counted from the fitted start and not rounded by itself, so the span stays a
    // whole number of regions until the clamp. The direction of the request is kept: 12/14 less 12
    // steps ends at 0.
    const double last_fit =
        Clamp(first < last ? first_fit + regions * s : first_fit - regions * s, 0.0, 1.0);
    t.levels = k;
    t.hue.max_levels = 1;
    t.hue.min_levels = regions;
    t.hue.first = first_fit;
    t.hue.last = last_fit;
  } else {
    // Targets other than ScTARGET_X and ScTARGET_EPS stay at 256.
    int levels = 256;
    if (target == ScTARGET_EPS) {
      // For ScTARGET_EPS, fewer than two hues with a last saturation of 0 keep 256 levels; a
      // single hue otherwise, or no value name, gets 32. With a value name, 12 hues give 32 levels
      // and 20 hues give 16.
      if (t.hue.min_levels < 2 && VxCompareDouble(t.saturation.last, 0.0) == 0)
        levels = 256;
      else if (t.hue.min_levels < 2 || !has_value)
        levels = 32;
      else
        levels = t.hue.min_levels >= 17 ? 16 : 32;
    }
    t.hue.max_levels = t.levels;
    t.saturation.max_levels = t.saturation.min_levels = levels;
    t.value.max_levels = t.value.min_levels = levels;
    // The requested brightness range is replaced by the full one on these targets.
    t.value.first = 0.0;
    t.value.last = 1.0;
  }
  *kept = t;
  *requested = t;
  return changed;
}

// The new view has no device, and its changed flag is up. It belongs to the caller until
// ScViewDestroy.
void *ScViewCreate(const char *name) {
  SC_ASSERT("ScViewCreate", name);
  ScView *v = static_cast<ScView *>(malloc(sizeof(ScView)));
  if (!v) ScFatal("ScViewCreate", kScNoMemory);
  *v = kDefaultView;
  // The default has no name of its own, so the copied pointer is replaced without freeing
  // anything.
  v->head.name = strdup(name);
  if (!v->head.name) ScFatal("ScViewCreate", kScNoMemory);
  return v;
}

void ScViewDestroy(void *view) {
  SC_ASSERT("ScViewDestroy", view);
  ScView *v = static_cast<ScView *>(view);
  // The device goes first, while the fields whose addresses went to ScDrawCreate still exist.
  if (v->dev) ScDrawDestroy(v->dev);
  // Texts that were never set are null, which free accepts.
  free(v->info.name);
  free(v->value_name);
  free(v->label_1);
  free(v->label_2);
  free(v->head.name);
  free(v);
}

const char *ScViewGetName(void *v) {
  SC_ASSERT("ScViewGetName", v);
  return static_cast<ScView *>(v)->head.name;
}

// Changes one setting. For numbers of type double and for structures, data is an address; for
// whole numbers it carries the value itself, which ScWordInt takes out. Returns 0 for an unknown
// id, an up vector without length or a device that did not open, else 1.
int ScViewSet(ScView *v, int resource, void *data) {
  SC_ASSERT("ScViewSet", v && resource);
  const double *d = static_cast<const double *>(data);
  switch (resource) {
    case ScViewVALUE_NAME:
      ReplaceText(&v->value_name, static_cast<const char *>(data));
      // The texts raise the flag without a comparison, so setting the same text again also counts
      // as a change.
      v->changed = 1;
      return 1;
    case ScViewLABEL_1:
      ReplaceText(&v->label_1, static_cast<const char *>(data));
      v->changed = 1;
      return 1;
    case ScViewLABEL_2:
      ReplaceText(&v->label_2, static_cast<const char *>(data));
      v->changed = 1;
      return 1;
    case ScViewBACK_PLANE:
      SetDouble(v, &v->back, *d);
      return 1;
    case ScViewFRONT_PLANE:
      SetDouble(v, &v->front, *d);
      return 1;
    case ScViewLIGHT_OFFSET:
      SetDouble(v, &v->light_offset, *d);
      return 1;
    case ScViewLIGHT_GAIN:
      SetDouble(v, &v->light_gain, *d);
      return 1;
    case ScViewREACTION:
      // Clamped before the comparison, so the stored value stays above zero and a request beyond
      // the range changes nothing once the limit is stored.
      SetDouble(v, &v->reaction, Clamp(*d, 0.0001, 1.0));
      return 1;
    case ScViewCOLOR_TABLE: {
      ScColorTable *requested = static_cast<ScColorTable *>(data);
      SC_ASSERT("ScViewSet", requested);
      // Without a device the target is not settled, so the table is kept as requested;
      // _SetViewDevice fits it and raises the flag.
      if (!v->dev) {
        v->colors = *requested;
        return 1;
      }
      // Overwrites the caller's table with the fitted one. The device is told about the colours
      // only when the request differs from the kept table.
      if (ScViewFitColors(v->info.target, v->value_name != nullptr, &v->colors, requested)) {
        v->changed = 1;
        ScDrawSetColors(v->dev, &v->colors);
      }
      return 1;
    }
    case ScViewDEVICE:
      return _SetViewDevice(v, static_cast<const ScDeviceInfo *>(data));
    case ScViewLABEL_COUNT:
      SetInt(v, &v->label_count, ClampInt(ScWordInt(data), 0, 18));
      return 1;
    case ScViewSIGNIFICANCE:
      SetInt(v, &v->significance, ClampInt(ScWordInt(data), 0, 20));
      return 1;
    case ScViewPRINTER:
      SC_ASSERT("ScViewSet", data);
      v->printer = *static_cast<const ScPrinterSettings *>(data);
      v->changed = 1;
      return 1;
    case ScViewREFERENCE_POINT:
      SetVector(v, &v->vrp, static_cast<const VxVector *>(data));
      return 1;
    case ScViewREFRESH_AREA:
      // A refresh goes ahead only if a device is open and ScDrawFlush(0) returns zero; if it is
      // skipped, the call still returns 1. The view's settings stay as they are, so the flag is
      // not raised.
      if (v->dev && !ScDrawFlush(0)) RefreshArea(v, static_cast<const ScArea *>(data));
      return 1;
    case ScViewSHOW_BASE:
      SetInt(v, &v->show_base, ScWordInt(data));
      return 1;
    case ScViewSHOW_HISTORY:
      SetInt(v, &v->show_history, ScWordInt(data));
      return 1;
    case ScViewSHOW_TEXT:
      SetInt(v, &v->show_text, ScWordInt(data));
      return 1;
    case ScViewSHOW_VALUE_NAME:
      SetInt(v, &v->show_value_name, ScWordInt(data));
      return 1;
    case ScViewSIZE: {
      ScSize *size = static_cast<ScSize *>(data);
      SC_ASSERT("ScViewSet", size);
      // The limits are written into the caller's structure too: 1 x 70000 comes back as 2 x 65535.
      size->width = ClampInt(size->width, 2, 65535);
      size->height = ClampInt(size->height, 2, 65535);
      if (size->width == v->size.width && size->height == v->size.height) return 1;
      v->size = *size;
      // Before a device is open the size is just stored, and ScDrawCreate receives it later.
      if (v->dev) ScDrawSetSize(v->dev, v->info.target, &v->size);
      v->changed = 1;
      return 1;
    }
    case ScViewMIN_ARROW:
      if (VxCompareDouble(v->min_arrow, *d) != 0) {
        v->min_arrow = Clamp(*d, 0.0, 1.0);
        // Keeps the minimum at or below the maximum by moving the other limit: a minimum of 0.6
        // with a maximum of 0.3 lifts the maximum to 0.6.
        if (v->max_arrow < v->min_arrow) v->max_arrow = v->min_arrow;
        v->changed = 1;
      }
      return 1;
    case ScViewMAX_ARROW:
      if (VxCompareDouble(v->max_arrow, *d) != 0) {
        v->max_arrow = Clamp(*d, 0.0, 1.0);
        // The same rule from the other side: a maximum of 0.1 with a minimum of 0.2 lowers the
        // minimum to 0.1.
        if (v->min_arrow > v->max_arrow) v->min_arrow = v->max_arrow;
        v->changed = 1;
      }
      return 1;
    case ScViewARROW_TYPE:
      SetInt(v, &v->arrow_type, ScWordInt(data));
      return 1;
    case ScViewWINDOW: {
      const ScWindow *w = static_cast<const ScWindow *>(data);
      SC_ASSERT("ScViewSet", w);
      if (VxCompareDouble(v->window.xmin, w->xmin) != 0 ||
          VxCompareDouble(v->window.ymin, w->ymin) != 0 ||
          VxCompareDouble(v->window.xmax, w->xmax) != 0 ||
          VxCompareDouble(v->window.ymax, w->ymax) != 0) {
        // Stored unfitted, so that a later change of size starts again from the requested window
        // and distortions do not add up.
        v->window = *w;
        v->changed = 1;
      }
      return 1;
    }
    case ScViewDRAW_MODE:
      SetInt(v, &v->mode, ScWordInt(data));
      return 1;
    case ScViewVIEW_POINT:
      SetVector(v, &v->vp, static_cast<const VxVector *>(data));
      return 1;
    case ScViewUP: {
      const VxVector *up = static_cast<const VxVector *>(data);
      SC_ASSERT("ScViewSet", up);
      // A vector without length gives no direction to build the matrices from; it is refused and
      // the previous one stays.
      if (VxLength(up) < kVxEpsilon) return 0;
      SetVector(v, &v->up, up);
      return 1;
    }
    case ScViewFONT: {
      const ScFontSpec *f = static_cast<const ScFontSpec *>(data);
      SC_ASSERT("ScViewSet", f);
      if (f->name != v->font.name || f->size != v->font.size || f->style != v->font.style) {
        v->font = *f;
        v->changed = 1;
      }
      return 1;
    }
    default:
      ScWarning("ScViewSet", kBadId);
      return 0;
  }
}

// Copies one setting to data, whose type must match the resource since nothing here can check it.
// Texts come back as fresh copies that the caller has to free, or as null if not set.
void ScViewGet(ScView *v, int resource, void *data) {
  SC_ASSERT("ScViewGet", v && data);
  double *d = static_cast<double *>(data);
  int *word = static_cast<int *>(data);
  switch (resource) {
    case ScViewVALUE_NAME:
      *static_cast<char **>(data) = CopyText(v->value_name, "ScViewGet");
      return;
    case ScViewLABEL_1:
      *static_cast<char **>(data) = CopyText(v->label_1, "ScViewGet");
      return;
    case ScViewLABEL_2:
      *static_cast<char **>(data) = CopyText(v->label_2, "ScViewGet");
      return;
    case ScViewBACK_PLANE:
      *d = v->back;
      return;
    case ScViewFRONT_PLANE:
      *d = v->front;
      return;
    case ScViewLIGHT_OFFSET:
      *d = v->light_offset;
      return;
    case ScViewLIGHT_GAIN:
      *d = v->light_gain;
      return;
    case ScViewREACTION:
      *d = v->reaction;
      return;
    case ScViewMIN_ARROW:
      *d = v->min_arrow;
      return;
    case ScViewMAX_ARROW:
      *d = v->max_arrow;
      return;
    case ScViewCOLOR_TABLE:
      *static_cast<ScColorTable *>(data) = v->colors;
      return;
    case ScViewDEVICE: {
      ScDeviceInfo *info = static_cast<ScDeviceInfo *>(data);
      *info = v->info;
      // Replaces the view's own pointer, just copied with the structure, by a copy that belongs to
      // the caller.
      info->name = CopyText(v->info.name, "ScViewGet");
      return;
    }
    case ScViewLABEL_COUNT:
      *word = v->label_count;
      return;
    case ScViewSIGNIFICANCE:
      *word = v->significance;
      return;
    case ScViewPRINTER:
      *static_cast<ScPrinterSettings *>(data) = v->printer;
      return;
    case ScViewREFERENCE_POINT:
      *static_cast<VxVector *>(data) = v->vrp;
      return;
    case ScViewVIEW_POINT:
      *static_cast<VxVector *>(data) = v->vp;
      return;
    case ScViewUP:
      *static_cast<VxVector *>(data) = v->up;
      return;
    case ScViewREFRESH_AREA:
      // A refresh is an action and leaves no value to read, so data stays untouched.
      ScWarning("ScViewGet", "Resource nur gueltig mit ScSet()");
      return;
    case ScViewSHOW_BASE:
      *word = v->show_base;
      return;
    case ScViewSHOW_HISTORY:
      *word = v->show_history;
      return;
    case ScViewSHOW_TEXT:
      *word = v->show_text;
      return;
    case ScViewSHOW_VALUE_NAME:
      *word = v->show_value_name;
      return;
    case ScViewSIZE:
      *static_cast<ScSize *>(data) = v->size;
      return;
    case ScViewARROW_TYPE:
      *word = v->arrow_type;
      return;
    // Returns the window fitted to the current size, which can differ from the one set. Setting it
    // back makes the fitted window the new starting point.
    case ScViewWINDOW:
      *static_cast<ScWindow *>(data) = ScViewFitWindow(v->window, v->size);
      return;
    case ScViewDRAW_MODE:
      *word = v->mode;
      return;
    case ScViewFONT:
      *static_cast<ScFontSpec *>(data) = v->font;
      return;
    default:
      ScWarning("ScViewGet", kBadId);
      return;
  }
}

// Gives the matrices of the last ScViewReset; settings changed since then are not in them. Before
// the first reset they are as VxMatrixInit left them.
void ScViewGetMatrix(ScView *v, VxMatrix npc_dc, VxMatrix wc_npc, VxMatrix wc_vrc) {
  SC_ASSERT("ScViewGetMatrix", v && npc_dc && wc_npc && wc_vrc);
  VxMatrixCpy(v->npc_dc, npc_dc);
  VxMatrixCpy(v->wc_npc, wc_npc);
  VxMatrixCpy(v->wc_vrc, wc_vrc);
}

// Prepares the device and rebuilds the matrices from the current settings. Without a device it
// returns 0 and leaves the matrices alone; otherwise the result is that of the final inversion.
// The changed flag is not touched, so the caller lowers it.
int ScViewReset(ScView *v) {
  SC_ASSERT("ScViewReset", v);
  if (!v->dev) return 0;
  ScDrawReset(v->dev, v->info.target, v->mode, v->foreground, v->printer.copies, &v->size);
  // Fitted afresh on each reset, so a new size takes effect without the window being set again.
  const ScWindow window = ScViewFitWindow(v->window, v->size);
  VxMatrix npc_vrc, npc_wc;
  ScPipeVrcToNpc(&v->vp, &v->vrp, v->front, v->back, &window, npc_vrc);
  ScPipeNpcToDc(v->info.target, &v->size, v->npc_dc);
  ScPipeWcToVrc(&v->vp, &v->vrp, &v->up, v->wc_vrc);
  // Needs both matrices filled above. The product goes to a local matrix, and its inverse becomes
  // the wc_npc that ScViewGetMatrix hands out.
  VxMatrixMul(npc_vrc, v->wc_vrc, npc_wc);
  return VxMatrixInv(npc_wc, v->wc_npc);
}

// Draws the parts around the scene: base, history, value name and labels. The base uses wc_vrc, so
// ScViewReset has to come first. Returns the result of ScDrawFlush(1).
int ScViewMask(ScView *v, double value_min, double value_max) {
  SC_ASSERT("ScViewMask", v);
  const int target = v->info.target;
  const ScColor color = {0, 0, v->foreground};
  if (v->show_base) ScPropBase(target, &v->size, &v->font, v->mode, &color, v->wc_vrc);
  if (v->show_history)
    ScPropHistory(target, &v->size, &v->font, v->mode, &color, v->significance, v->label_count,
                  &v->colors, value_min, value_max);
  // The value name needs both its switch and a text, while the labels below depend on their text
  // alone.
  if (v->show_value_name && v->value_name) ScPropText(target, &v->size, &v->font, 0, v->value_name);
  if (v->label_2) ScPropText(target, &v->size, &v->font, 1, v->label_2);
  if (v->label_1) ScPropText(target, &v->size, &v->font, 2, v->label_1);
  return ScDrawFlush(1);
}

void ScViewFlush() { ScDrawFlushBuffers(); }

int ScViewGetUpdate(ScView *v) {
  SC_ASSERT("ScViewGetUpdate", v);
  return v->changed;
}

// Stores the flag as given; with 0 the caller marks the view as up to date, and the next differing
// setting raises it again.
void ScViewSetUpdate(ScView *v, int flag) {
  SC_ASSERT("ScViewSetUpdate", v);
  v->changed = flag;
}

// Before a device is opened this is the default ScTARGET_X, so ScViewHasDevice is needed to tell
// the two cases apart.
int ScViewGetType(ScView *v) {
  SC_ASSERT("ScViewGetType", v);
  return v->info.target;
}

int ScViewHasDevice(ScView *v) {
  SC_ASSERT("ScViewHasDevice", v);
  return v->dev ? 1 : 0;
}

}  // namespace zelv
