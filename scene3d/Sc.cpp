// The scene object and the reporting helpers.
#include "Sc.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ScDraw.h"
#include "ScGeo.h"
#include "ScLight.h"
#include "ScList.h"
#include "ScText.h"
#include "ScView.h"

namespace zelv {

// Holds a scene of geometries, views and texts and redraws it in small steps. Setting values or
// removing objects raises restart and views_changed; ScUpdate turns these marks into a cycle that
// serves the active view first and then walks the view list, counted down in pending. A view is
// prepared once per pass, by fitting the scene's box and value range and resetting the light and
// geometries, and is then drawn in portions over several calls. ScPrint uses the same cycle with a
// temporary view. The caller therefore has to repeat ScUpdate while it answers 0.
const char kScNoMemory[] = "Kein Arbeitsspeicher verfuegbar";

void ScWarning(const char *operation, const char *message) {
  fprintf(stderr, "scene warning: %s: %s\n", operation ? operation : "", message ? message : "");
}

// Does not return, so callers go on without a branch of their own after a failed allocation.
void ScFatal(const char *operation, const char *message) {
  fprintf(stderr, "scene fatal error: %s: %s\n", operation ? operation : "",
          message ? message : "");
  exit(1);
}

// Ends with abort, which, unlike the exit in ScFatal, runs no exit handlers. Both texts must be
// given, as null is not replaced here.
void ScAssertFailed(const char *operation, const char *condition) {
  fprintf(stderr, "scene assertion failed: %s: %s\n", operation, condition);
  fflush(stderr);
  abort();
}

// ---- the scene
namespace {

// Types without a list, such as ScVALUE and ScSCENE, give null, so callers that accept any type
// have to test the result.
ScList *ListOf(ScScene *scene, int type) {
  switch (type) {
    case ScGEOMETRY:
      return scene->geometries;
    case ScVIEW:
      return scene->views;
    case ScTEXT:
      return scene->texts;
    default:
      return nullptr;
  }
}

ScGeo *GeoAt(ScScene *scene, int i) {
  return static_cast<ScGeo *>(ScListGetElementN(scene->geometries, i));
}

int GeoMode(ScGeo *g) {
  // If the query writes nothing, the geometry counts as switched off.
  int mode = ScOFF;
  ScGeoGet(g, ScGeoMODE, &mode);
  return mode;
}

// Use it just for resources that the view answers with an int: the query writes through an untyped
// pointer, and a larger type would overrun the local variable. ViewDouble is its counterpart for
// doubles.
int ViewInt(ScView *v, int resource) {
  int value = 0;
  ScViewGet(v, resource, &value);
  return value;
}

double ViewDouble(ScView *v, int resource) {
  double value = 0.0;
  ScViewGet(v, resource, &value);
  return value;
}

// The copy belongs to the caller and is released with free. A null text stays null, which lets a
// name or path be cleared.
char *CopyOrNull(const char *text, const char *operation) {
  if (!text) return nullptr;
  char *copy = strdup(text);
  if (!copy) ScFatal(operation, kScNoMemory);
  return copy;
}

// The value names that count: within a geometry in order, each only when
// no later geometry of the list has a value of that name.
std::vector<const char *> ValueNames(ScScene *scene) {
  std::vector<const char *> names;
  const int n = ScListNumOfEle(scene->geometries);
  for (int gi = 0; gi < n; gi++) {
    ScGeo *g = GeoAt(scene, gi);
    for (int vi = 0; vi < ScGeoGetNumValue(g); vi++) {
      const char *name = ScGeoGetValName(g, vi);
      bool later = false;
      // Only later geometries are searched, so a shared name takes the place of its last owner:
      // with B, A in the first geometry and B in the second, the result is A, B. A name repeated
      // within one geometry is not filtered.
      for (int gj = gi + 1; gj < n && !later; gj++) {
        ScGeo *other = GeoAt(scene, gj);
        // Names that agree in their first kScValNameLength characters count as the same.
        for (int vj = 0; vj < ScGeoGetNumValue(other) && !later; vj++)
          later = strncmp(name, ScGeoGetValName(other, vj), kScValNameLength) == 0;
      }
      if (!later) names.push_back(name);
    }
  }
  return names;
}

// The extra one is the "---" entry that _GetValueNames puts in front, so a scene without values
// still answers 1.
int _NumOfValues(ScScene *scene) { return 1 + static_cast<int>(ValueNames(scene).size()); }

// The caller owns the array and each string in it. There is no closing null, so the length has to
// come from _NumOfValues while the geometries are unchanged.
char **_GetValueNames(ScScene *scene) {
  const std::vector<const char *> counted = ValueNames(scene);
  char **names = static_cast<char **>(malloc((counted.size() + 1) * sizeof(char *)));
  if (!names) ScFatal("_GetValueNames", kScNoMemory);
  names[0] = CopyOrNull("---", "_GetValueNames");
  for (size_t i = 0; i < counted.size(); i++)
    names[i + 1] = CopyOrNull(counted[i], "_GetValueNames");
  return names;
}

void Widen(bool *empty, VxVector *min, VxVector *max, const VxVector &lo, const VxVector &hi) {
  // The first box replaces the start values instead of being merged with them. Otherwise the zeros
  // would pull the origin in, and a single box from 5 to 6 would grow to 0 to 6.
  if (*empty) {
    *min = lo;
    *max = hi;
    *empty = false;
    return;
  }
  VxMin(min, &lo);
  VxMax(max, &hi);
}

// The normalisation into the unit cube and the range of the view's value.
void _NormScene(ScScene *scene, ScView *view) {
  const int n_geo = ScListNumOfEle(scene->geometries);
  const int n_text = ScListNumOfEle(scene->texts);
  // With nothing in the scene the previous matrix and value range are left as they are.
  if (n_geo == 0 && n_text == 0) return;
  VxMatrixInit(scene->norm);
  bool empty = true;
  VxVector min = {0.0, 0.0, 0.0}, max = {0.0, 0.0, 0.0};
  for (int i = 0; i < n_text; i++) {
    ScText *t = static_cast<ScText *>(ScListGetElementN(scene->texts, i));
    // A text counts as a single point, and only when it is visible and placed in absolute 3D
    // coordinates.
    if (t->visible && t->position_type == ScABSOLUTE_3D)
      Widen(&empty, &min, &max, t->position, t->position);
  }
  scene->value_known = 0;
  char *value_name = nullptr;
  ScViewGet(view, ScViewVALUE_NAME, &value_name);
  for (int i = 0; i < n_geo; i++) {
    ScGeo *g = GeoAt(scene, i);
    // Switched-off geometries do not widen the box, but their value range below still counts, so
    // switching one off does not shift the colours.
    if (GeoMode(g) != ScOFF) {
      VxVector lo, hi;
      ScGeoGetRange(g, &lo, &hi);
      Widen(&empty, &min, &max, lo, hi);
    }
    double vmin, vmax;
    if (value_name && ScGeoGetValRange(g, value_name, &vmin, &vmax)) {
      // The first range found is taken over as it is, since value_min and value_max may still hold
      // numbers from an earlier pass.
      if (!scene->value_known) {
        scene->value_min = vmin;
        scene->value_max = vmax;
        scene->value_known = 1;
      } else {
        if (vmin < scene->value_min) scene->value_min = vmin;
        if (vmax > scene->value_max) scene->value_max = vmax;
      }
    }
  }
  // The view hands the name over to the caller, so it has to be freed before the early return for
  // an empty box. In that case the matrix remains the identity while the value range is already
  // set.
  free(value_name);
  if (empty) return;
  VxVector shift, extent;
  // The lower corner of the box moves to the origin here; the second shift by half the extent then
  // centres the box there.
  VxScalarMul(-1.0, &min, &shift);
  VxTranslate(&shift, scene->norm);
  VxSubtract(&max, &min, &extent);
  double e = extent.z;
  if (extent.x > extent.y && extent.x > extent.z)
    e = extent.x;
  else if (extent.y > extent.z)
    e = extent.y;
  // One factor serves all three axes, which keeps the proportions. With extents 4, 2 and 1, e is 4
  // and s is 8, so the longest side becomes 0.5. Even a cube of that side has a diagonal of about
  // 0.87, so it still fits into the unit cube when turned.
  const double s = 2.0 * e;
  VxScalarMul(-0.5, &extent, &shift);
  VxTranslate(&shift, scene->norm);
  // A scene of a single point has no extent; it is only moved, because dividing by s would fail.
  if (std::fabs(s) >= kVxEpsilon) VxScale(1.0 / s, 1.0 / s, 1.0 / s, scene->norm);
}

// Prepares a view before its first drawing step.
void _ResetScene(ScScene *scene, ScView *view) {
  ScViewReset(view);
  VxMatrix npc_dc, wc_npc, wc_vrc;
  ScViewGetMatrix(view, npc_dc, wc_npc, wc_vrc);
  const int n_geo = ScListNumOfEle(scene->geometries);
  // Starting at 1 keeps the division below defined when no geometry is on or none has polygons.
  int polygons = 1;
  for (int i = 0; i < n_geo; i++)
    if (GeoMode(GeoAt(scene, i)) != ScOFF) polygons += ScGeoGetNumPoly(GeoAt(scene, i));
  const int mode = ViewInt(view, ScViewDRAW_MODE);
  double f = 0.1;
  if (mode == 1) {
    // In mode 1 the share drawn per step shrinks as the scene grows. With 3575 polygons the
    // counter is 3576 and the share 0.5; a reaction of 0.7 raises it to 0.7, and it does not fall
    // below 0.1. The cap at 1 comes before the reaction is compared, so it does not limit the
    // reaction. Other modes keep 0.1.
    double part = 1788.0 / polygons;
    if (part > 1.0) part = 1.0;
    const double reaction = ViewDouble(view, ScViewREACTION);
    if (reaction > part) part = reaction;
    f = part > 0.1 ? part : 0.1;
  }
  ScColorTable colors;
  ScViewGet(view, ScViewCOLOR_TABLE, &colors);
  const double hues = (colors.hue.last - colors.hue.first) * 65535.0;
  const double range = scene->value_max - scene->value_min;
  // This is the hue change per unit of value. For hues from 0 to 0.5 and values from 10 to 20 it
  // is 32767.5 / 10 = 3276.75. A range close to zero would blow up the quotient, so the undivided
  // hue span is used then.
  const double hue_scale = range < kVxEpsilon ? hues : hues / range;
  const double hue_offset = 65535.0 * colors.hue.first;
  // Files draw in black on white; the window in white on black.
  const int target = ScViewGetType(view);
  const int foreground = target == ScTARGET_X ? 65535 : 0;
  VxVector vp, vrp;
  ScViewGet(view, ScViewVIEW_POINT, &vp);
  ScViewGet(view, ScViewREFERENCE_POINT, &vrp);
  VxMatrix wc_mc;
  VxMatrixInv(scene->norm, wc_mc);
  ScLightReset(target, ViewDouble(view, ScViewLIGHT_OFFSET), ViewDouble(view, ScViewLIGHT_GAIN),
               &vp, &vrp, wc_mc, wc_vrc);
  ScFontSpec font;
  ScViewGet(view, ScViewFONT, &font);
  const int arrow_type = ViewInt(view, ScViewARROW_TYPE);
  const double min_arrow = ViewDouble(view, ScViewMIN_ARROW);
  const double max_arrow = ViewDouble(view, ScViewMAX_ARROW);
  char *value_name = nullptr;
  ScViewGet(view, ScViewVALUE_NAME, &value_name);
  for (int i = 0; i < n_geo; i++) {
    ScGeo *g = GeoAt(scene, i);
    int elements = 0;
    ScGeoGet(g, ScGeoELEMENT_COUNT, &elements);
    // Adding 1 before the cut to int makes the portion at least 1 even for few or no elements, so
    // drawing always advances. With 200 elements and f at 0.1 it is 21.
    const int portion = static_cast<int>(elements * f + 1.0);
    // Switched-off geometries are reset as well; the drawing loop in ScUpdate is what leaves them
    // out.
    ScGeoReset(g, &font, mode == 1, foreground, scene->norm, npc_dc, wc_npc, wc_vrc, portion,
               arrow_type, min_arrow, max_arrow, scene->value_min, scene->value_max, hue_offset,
               hue_scale, value_name, target != ScTARGET_EPS);
  }
  // The name is freed right after the loop, so ScGeoReset may use the pointer only during its
  // call.
  free(value_name);
  // Texts are drawn whole during the preparation, before the first portion of the geometries, and
  // not in steps.
  if (ViewInt(view, ScViewSHOW_TEXT)) {
    VxMatrix m;
    VxMatrixMul(scene->norm, wc_npc, m);
    for (int i = 0; i < ScListNumOfEle(scene->texts); i++)
      ScTextDraw(static_cast<ScText *>(ScListGetElementN(scene->texts, i)), m, npc_dc, &font);
  }
}

// Prepares a view for drawing; 0 for a view without a device, which is
// not drawn.
int PrepareView(ScScene *scene, ScView *view) {
  if (!ScViewHasDevice(view)) return 0;
  // The order matters: _ResetScene passes on the matrix and the value range that _NormScene has
  // just worked out for this view.
  _NormScene(scene, view);
  _ResetScene(scene, view);
  return 1;
}

}  // namespace

ScScene *ScCreate() {
  // The zeroed memory gives null for the name, the path and the active and current view, which
  // ScDestroy and ScUpdate rely on.
  ScScene *scene = static_cast<ScScene *>(calloc(1, sizeof(ScScene)));
  if (!scene) ScFatal("ScCreate", kScNoMemory);
  scene->head.type = ScSCENE;
  scene->head.user_2 = 1;
  scene->geometries = ScListCreate(ScGeoCreate, ScGeoDestroy, ScGeoGetName);
  scene->views = ScListCreate(ScViewCreate, ScViewDestroy, ScViewGetName);
  scene->texts = ScListCreate(ScTextCreate, ScTextDestroy, ScTextGetName);
  VxMatrixInit(scene->norm);
  // A new scene starts with the mark set, so the first ScUpdate begins a cycle.
  scene->restart = 1;
  return scene;
}

// The active and current pointers refer to views in the list, so they are not released separately.
// The two strings are the scene's own copies.
void ScDestroy(ScScene *scene) {
  SC_ASSERT("ScDestroy", scene);
  ScListDestroy(scene->geometries);
  ScListDestroy(scene->views);
  ScListDestroy(scene->texts);
  free(scene->head.name);
  free(scene->file_path);
  free(scene);
}

void *ScCreateObject(ScScene *scene, int type, const char *name) {
  SC_ASSERT("ScCreateObject", scene && type && name);
  ScList *list = ListOf(scene, type);
  if (!list) return nullptr;
  ScObject *object = static_cast<ScObject *>(ScListAddElement(list, name));
  // The link back lets ScSetValue raise the scene's marks when the object changes. Creating an
  // object raises no mark by itself.
  if (object) object->scene = scene;
  return object;
}

void ScDestroyObject(ScScene *scene, int type, const char *name) {
  SC_ASSERT("ScDestroyObject", scene && type && name);
  if (type == ScGEOMETRY || type == ScTEXT) {
    ScListRemoveElement(ListOf(scene, type), name);
    // Whatever was drawn of the removed object may show in each view, so a new cycle is started
    // with all views marked.
    scene->restart = 1;
    scene->views_changed = 1;
  } else if (type == ScVIEW) {
    ScView *v = static_cast<ScView *>(ScListFindElement(scene->views, name));
    if (!v) return;
    // Both pointers have to be cleared before the view goes, or the next ScUpdate would use freed
    // memory. An unfinished drawing of this view is dropped with it.
    if (v == scene->active) scene->active = nullptr;
    if (v == scene->current) scene->current = nullptr;
    ScListRemoveElement(scene->views, name);
  }
}

int ScNumberOf(ScScene *scene, int type) {
  SC_ASSERT("ScNumberOf", scene && type);
  // Value names have no list of their own; they are gathered from the geometries, and the count
  // includes the "---" entry.
  if (type == ScVALUE) return _NumOfValues(scene);
  ScList *list = ListOf(scene, type);
  return list ? ScListNumOfEle(list) : 0;
}

char **ScGetNames(ScScene *scene, int type, int *count) {
  SC_ASSERT("ScGetNames", scene && type && count);
  if (type == ScVALUE) {
    *count = _NumOfValues(scene);
    return _GetValueNames(scene);
  }
  ScList *list = ListOf(scene, type);
  *count = list ? ScListNumOfEle(list) : 0;
  return list ? ScListGetNames(list) : nullptr;
}

void *ScFindObject(ScScene *scene, int type, const char *name) {
  SC_ASSERT("ScFindObject", scene && type && name);
  ScList *list = ListOf(scene, type);
  return list ? ScListFindElement(list, name) : nullptr;
}

int ScSetValue(void *object, int resource, void *value) {
  SC_ASSERT("ScSetValue", object && resource);
  ScObject *o = static_cast<ScObject *>(object);
  // The user words are stored for any object type and do not cause a redraw. The number itself
  // travels in the pointer argument, not its address.
  if (resource == ScUSER_1 || resource == ScUSER_2) {
    (resource == ScUSER_1 ? o->user_1 : o->user_2) = reinterpret_cast<long>(value);
    return 1;
  }
  ScScene *scene = o->scene;
  switch (o->type) {
    case ScGEOMETRY:
      // Selection changes go to the geometry without marking the scene, so they do not restart the
      // whole drawing. The answer is 1 whatever ScGeoSet says.
      if (resource == ScGeoKNOT_SELECTION || resource == ScGeoSELECTED ||
          resource == ScGeoSELECT_AREA) {
        ScGeoSet(static_cast<ScGeo *>(object), resource, value);
        return 1;
      }
      // The marks are set before the call and stay set even if ScGeoSet rejects the resource. Both
      // are needed: restart begins the cycle, and views_changed makes every view take part in it.
      if (scene) scene->restart = scene->views_changed = 1;
      return ScGeoSet(static_cast<ScGeo *>(object), resource, value);
    case ScVIEW: {
      ScView *v = static_cast<ScView *>(object);
      const int result = ScViewSet(v, resource, value);
      // The view decides through its own update mark whether a redraw is due. The mark is joined
      // in with or, so a restart that is already pending is not lost, and other views are not
      // marked. A refresh area leaves restart alone.
      if (resource != ScViewREFRESH_AREA && scene) scene->restart |= ScViewGetUpdate(v);
      return result;
    }
    case ScTEXT:
      if (scene) scene->restart = scene->views_changed = 1;
      return ScTextSet(static_cast<ScText *>(object), resource, value);
    case ScSCENE: {
      ScScene *s = static_cast<ScScene *>(object);
      switch (resource) {
        case ScNAME: {
          // The copy is made before the old name is freed, because the caller may pass the very
          // pointer that ScGetValue handed out. The file path below follows the same order.
          char *copy = CopyOrNull(static_cast<const char *>(value), "ScSetValue");
          free(s->head.name);
          s->head.name = copy;
          return 1;
        }
        case ScSceneACTIVE_VIEW:
          // Just the pointer is stored and no restart is raised; ScUpdate reads it when it starts
          // a cycle. Null means that no view is active.
          s->active = static_cast<ScView *>(value);
          return 1;
        case ScSceneFILE_PATH: {
          char *copy = CopyOrNull(static_cast<const char *>(value), "ScSetValue");
          free(s->file_path);
          s->file_path = copy;
          return 1;
        }
        default:
          return 0;
      }
    }
    default:
      return 0;
  }
}

// The out pointer must address a variable of the type that belongs to the resource, as nothing
// here can check it. For an unknown resource of a scene it is left untouched, so callers should
// preset it.
void ScGetValue(void *object, int resource, void *out) {
  SC_ASSERT("ScGetValue", object && resource && out);
  ScObject *o = static_cast<ScObject *>(object);
  switch (resource) {
    case ScUSER_1:
      *static_cast<long *>(out) = o->user_1;
      return;
    case ScUSER_2:
      *static_cast<long *>(out) = o->user_2;
      return;
    // This hands out the object's own pointer, not a copy, so the caller must not free it. For a
    // scene it becomes invalid when the name is set again.
    case ScNAME:
      *static_cast<const char **>(out) = o->name;
      return;
    default:
      break;
  }
  switch (o->type) {
    case ScGEOMETRY:
      ScGeoGet(static_cast<ScGeo *>(object), resource, out);
      return;
    case ScVIEW:
      ScViewGet(static_cast<ScView *>(object), resource, out);
      return;
    case ScTEXT:
      ScTextGet(static_cast<ScText *>(object), resource, out);
      return;
    case ScSCENE:
      if (resource == ScSceneACTIVE_VIEW)
        *static_cast<ScView **>(out) = static_cast<ScScene *>(object)->active;
      else if (resource == ScSceneFILE_PATH)
        *static_cast<const char **>(out) = static_cast<ScScene *>(object)->file_path;
      return;
    default:
      return;
  }
}

int ScTypeSetValue(ScScene *scene, int type, int resource, void *value) {
  SC_ASSERT("ScTypeSetValue", scene && type && resource);
  ScList *list = ListOf(scene, type);
  if (!list) {
    ScWarning("ScTypeSetValue", "Ungueltiger Objekttyp");
    return 0;
  }
  // The answers are joined bit by bit without stopping, so the remaining objects are still set
  // after a failure. An empty list answers 1.
  int result = 1;
  for (int i = 0; i < ScListNumOfEle(list); i++)
    result &= ScSetValue(ScListGetElementN(list, i), resource, value);
  // The area is handed to the active view once, after the geometries have taken their selection.
  // ScSetValue raises no restart for this resource.
  if (type == ScGEOMETRY && resource == ScGeoSELECT_AREA && scene->active)
    ScSetValue(scene->active, ScViewREFRESH_AREA, &static_cast<ScAreaData *>(value)->area);
  return result;
}

int ScUpdate(ScScene *scene) {
  SC_ASSERT("ScUpdate", scene);
  const int n_views = ScListNumOfEle(scene->views);
  if (scene->restart) {
    scene->pending = n_views;
    // The restart mark stays set here, so the cycle begins as soon as a view exists.
    if (n_views == 0) return 1;
    // A change to a geometry or text concerns the whole view list; otherwise just the views with
    // their own mark are redrawn.
    if (scene->views_changed) {
      for (int i = 0; i < n_views; i++)
        ScViewSetUpdate(static_cast<ScView *>(ScListGetElementN(scene->views, i)), 1);
      scene->views_changed = 0;
    }
    scene->restart = 0;
    scene->first_pass = 1;
    scene->current = scene->active;
    if (!scene->current) return 1;
    if (!PrepareView(scene, scene->current)) {
      // The active view has nowhere to draw yet; the walk skips it too.
      scene->current = nullptr;
      scene->first_pass = 0;
    }
  }
  if (scene->pending <= 0) return 1;
  if (!scene->current) {
    // Views may have been removed since the cycle began. Without this limit the index below would
    // become negative.
    if (scene->pending > n_views) scene->pending = n_views;
    if (scene->pending == 0) return 1;
    // The index counts upwards while pending falls: with three views, pending 3, 2, 1 gives the
    // elements 0, 1, 2.
    ScView *v = static_cast<ScView *>(ScListGetElementN(scene->views, n_views - scene->pending));
    // An unmarked view, such as the active one already finished in the first pass, is skipped, as
    // is one without a device. Skipping uses up one call and answers 0, so the caller comes back
    // for the next view.
    if (!ScViewGetUpdate(v) || !PrepareView(scene, v)) {
      scene->pending -= 1;
      return 0;
    }
    scene->current = v;
  }
  int done = 1;
  for (int i = 0; i < ScListNumOfEle(scene->geometries); i++) {
    ScGeo *g = GeoAt(scene, i);
    // The call stands to the right of a plain & so that it is made even when an earlier geometry
    // is unfinished. Each geometry that is on thus advances by one portion per call.
    if (GeoMode(g) != ScOFF) done = done & ScGeoDraw(g);
  }
  ScView *view = scene->current;
  const int mode = ViewInt(view, ScViewDRAW_MODE);
  if (done) {
    // The mask comes after the last portion of the geometries, followed by the flush, and only
    // then is the view's mark cleared.
    ScViewMask(view, scene->value_min, scene->value_max);
    ScViewFlush();
    ScViewSetUpdate(view, 0);
    scene->current = nullptr;
    // The first pass drew the active view outside the walk, so pending is not lowered; the walk
    // still meets this view and skips it because its mark is gone.
    if (scene->first_pass)
      scene->first_pass = 0;
    else
      scene->pending -= 1;
  } else if (scene->first_pass && mode == 1) {
    // A preview of the active view: it keeps its mark and is drawn again
    // in full later in this cycle.
    ScViewMask(view, scene->value_min, scene->value_max);
    ScViewFlush();
    scene->current = nullptr;
    scene->first_pass = 0;
  } else {
    // The flush brings out what has been drawn so far. The current view stays set, so the next
    // call continues with its next portion without preparing it again.
    ScViewFlush();
  }
  // This is 0 even after the last view is finished; the next call then finds pending at 0 and
  // answers 1.
  return 0;
}

namespace {

// Gives the printer view the settings of the source view.
void _CopyView(ScView *from, ScView *to) {
  VxVector vp, up, vrp;
  ScWindow window;
  ScColorTable colors;
  ScFontSpec font;
  ScPrinterSettings printer;
  // The view fills these three with strings that the caller has to free, which is done at the end,
  // after they have been passed on.
  char *value_name = nullptr, *label_1 = nullptr, *label_2 = nullptr;
  ScViewGet(from, ScViewVIEW_POINT, &vp);
  ScViewGet(from, ScViewUP, &up);
  ScViewGet(from, ScViewREFERENCE_POINT, &vrp);
  ScViewGet(from, ScViewWINDOW, &window);
  const int mode = ViewInt(from, ScViewDRAW_MODE);
  // Doubles and structures are passed to ScSetValue by address and need a variable that is not
  // const, while ints travel in the pointer argument through ScWord.
  double reaction = ViewDouble(from, ScViewREACTION);
  const int show_history = ViewInt(from, ScViewSHOW_HISTORY);
  const int show_base = ViewInt(from, ScViewSHOW_BASE);
  const int show_text = ViewInt(from, ScViewSHOW_TEXT);
  const int show_value_name = ViewInt(from, ScViewSHOW_VALUE_NAME);
  double min_arrow = ViewDouble(from, ScViewMIN_ARROW);
  double max_arrow = ViewDouble(from, ScViewMAX_ARROW);
  ScViewGet(from, ScViewVALUE_NAME, &value_name);
  ScViewGet(from, ScViewCOLOR_TABLE, &colors);
  const int label_count = ViewInt(from, ScViewLABEL_COUNT);
  const int significance = ViewInt(from, ScViewSIGNIFICANCE);
  ScViewGet(from, ScViewLABEL_1, &label_1);
  ScViewGet(from, ScViewLABEL_2, &label_2);
  ScViewGet(from, ScViewFONT, &font);
  const int arrow_type = ViewInt(from, ScViewARROW_TYPE);
  ScViewGet(from, ScViewPRINTER, &printer);
  double light_offset = ViewDouble(from, ScViewLIGHT_OFFSET);
  double light_gain = ViewDouble(from, ScViewLIGHT_GAIN);

  ScSetValue(to, ScViewPRINTER, &printer);
  ScSetValue(to, ScViewVIEW_POINT, &vp);
  ScSetValue(to, ScViewUP, &up);
  ScSetValue(to, ScViewREFERENCE_POINT, &vrp);
  ScSetValue(to, ScViewWINDOW, &window);
  ScSetValue(to, ScViewDRAW_MODE, ScWord(mode));
  ScSetValue(to, ScViewREACTION, &reaction);
  ScSetValue(to, ScViewSHOW_HISTORY, ScWord(show_history));
  ScSetValue(to, ScViewSHOW_BASE, ScWord(show_base));
  ScSetValue(to, ScViewSHOW_TEXT, ScWord(show_text));
  ScSetValue(to, ScViewSHOW_VALUE_NAME, ScWord(show_value_name));
  ScSetValue(to, ScViewMIN_ARROW, &min_arrow);
  ScSetValue(to, ScViewMAX_ARROW, &max_arrow);
  ScSetValue(to, ScViewVALUE_NAME, value_name);
  ScSetValue(to, ScViewCOLOR_TABLE, &colors);
  ScSetValue(to, ScViewLABEL_COUNT, ScWord(label_count));
  ScSetValue(to, ScViewSIGNIFICANCE, ScWord(significance));
  ScSetValue(to, ScViewLABEL_1, label_1);
  ScSetValue(to, ScViewLABEL_2, label_2);
  ScSetValue(to, ScViewFONT, &font);
  ScSetValue(to, ScViewARROW_TYPE, ScWord(arrow_type));
  ScSetValue(to, ScViewLIGHT_OFFSET, &light_offset);
  ScSetValue(to, ScViewLIGHT_GAIN, &light_gain);
  free(value_name);
  free(label_1);
  free(label_2);
}

}  // namespace

int ScPrint(ScScene *scene, ScView *view, FILE *stream) {
  SC_ASSERT("ScPrint", scene && view && stream);
  static const char kPrinter[] = "printer";
  // The printer view has to be a member of the scene's view list, because that is where ScUpdate
  // looks for views to draw.
  ScView *printer = static_cast<ScView *>(ScCreateObject(scene, ScVIEW, kPrinter));
  if (!printer) return 0;
  _CopyView(view, printer);
  ScPrinterSettings settings;
  ScViewGet(view, ScViewPRINTER, &settings);
  ScDeviceInfo info;
  // Fields that are not filled in below reach the device as zero.
  memset(&info, 0, sizeof info);
  info.target = settings.target;
  info.stream = stream;
  if (!ScSetValue(printer, ScViewDEVICE, &info)) {
    // The temporary view must not stay behind in the list when its device cannot be set up.
    ScDestroyObject(scene, ScVIEW, kPrinter);
    return 0;
  }
  ScSize size = {settings.width, settings.height};
  ScSetValue(printer, ScViewSIZE, &size);
  // The loop blocks until ScUpdate answers 1. It works through the ordinary cycle, so other marked
  // views can be drawn along the way.
  while (!ScUpdate(scene)) {
  }
  ScDestroyObject(scene, ScVIEW, kPrinter);
  return 1;
}

}  // namespace zelv
