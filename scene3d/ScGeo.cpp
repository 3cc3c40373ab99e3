// The geometry object of a scene.
#include "ScGeo.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ScGeoWalk.h"

namespace zelv {

namespace {

// Carries out numbered set and get requests on one geometry and keeps its derived data in step.
// Edits store what the caller gave (given point, negated displacement, matrix) and place the knots
// at once through _GeoPlaceKnot, while range, neighbours and normals are marked out of date. The
// _GeoUpdate functions redo these on demand, and the normals run the neighbour update first
// because they rest on its chains. Once value entries exist, adding and renumbering are refused,
// since the entries' data cover the knots and elements of that moment. walk_generation counts
// changes that make the packed walk's copy stale.
const char kGetOnly[] = "Resource nur gueltig mit ScGet()";
const char kSetOnly[] = "Resource nur gueltig mit ScSet()";
const char kBadId[] = "Ungueltiger Resource - Id";

bool Finite(double v) { return std::isfinite(v); }
bool FiniteVector(double x, double y, double z) { return Finite(x) && Finite(y) && Finite(z); }

// Takes a 0-based position in the array, not a knot number. Positions shift when records are
// removed, so numbers are what callers keep.
ScKnot *KnotAt(ScGeo *g, int i) { return static_cast<ScKnot *>(ScArrGetElementN(g->knots, i)); }
ScElement *ElementAt(ScGeo *g, int i) {
  return static_cast<ScElement *>(ScArrGetElementN(g->elements, i));
}

// Resources that change how the geometry is shown or selected, and none of
// the faces, normals and knots that the packed walk copies.
bool ShowsOnly(int resource) {
  switch (resource) {
    case ScGeoALLOW_FLIP:
    case ScGeoELEMENT_SELECTION:
    case ScGeoFILE_NAME:
    case ScGeoFLIP_NORMALS:
    case ScGeoMODE:
    case ScGeoHUE:
    case ScGeoKNOT_SELECTION:
    case ScGeoSELECTED:
    case ScGeoSELECT_ALL:
    case ScGeoSELECT_AREA:
    case ScGeoSHOW_BOUNDING_BOX:
    case ScGeoELEMENT_MARKERS:
    case ScGeoSHOW_ELEMENT_BORDER:
    case ScGeoSHOW_ELEMENT_LABEL:
    case ScGeoGEOMETRY_MARKER:
    case ScGeoKNOT_MARKERS:
    case ScGeoSHOW_KNOT_LABEL:
    case ScGeoSHRINK:
      return true;
    // A resource missing from the list counts as a change, so a new one costs at worst a needless
    // renewal of the packed walk. Listing one that does alter faces, normals or knots would leave
    // the walk with old data.
    default:
      return false;
  }
}

// A knot whose chain is empty belongs to no element. The answer is right only once the chains have
// been linked, so _GeoUpdateConcat asks after its loop.
bool AnyKnotWithoutElement(ScGeo *g) {
  for (int i = 0; i < ScArrNumOfEle(g->knots); i++)
    if (!KnotAt(g, i)->first) return true;
  return false;
}

int _AddKnot(ScGeo *g, ScKnotData *knot_data) {
  SC_ASSERT("_AddKnot", g && knot_data);
  // Value indexes were handed out when the first entry was made and each entry's data are sized
  // for them; a later knot would have no place there.
  if (g->n_values > 0) {
    knot_data->address.number = 0;
    ScWarning("_AddKnot", "Mit Postdaten einfuegen nicht moeglich");
    return 0;
  }
  // One infinite or NaN coordinate would spread into the range, the box and the anchor, so the
  // knot is refused before it enters the array.
  if (!FiniteVector(knot_data->x, knot_data->y, knot_data->z)) {
    knot_data->address.number = 0;
    return 0;
  }
  ScKnot *k = static_cast<ScKnot *>(ScArrAddElement(g->knots, knot_data, 0));
  if (!k) {
    knot_data->address.number = 0;
    return 0;
  }
  // The caller learns the number the array really gave, which may differ from the one requested.
  knot_data->address.number = k->number;
  _GeoPlaceKnot(g, k);
  // The new knot has no element yet, so it counts as free. The normals stay valid because no face
  // uses it.
  g->free_knots = 1;
  g->range_outdated = 1;
  return 1;
}

int _GetKnot(ScGeo *g, ScKnotData *knot_data) {
  SC_ASSERT("_GetKnot", g && knot_data);
  ScKnot *k = static_cast<ScKnot *>(_FindAddressed(g->knots, &knot_data->address));
  if (!k) return 0;
  // Returns the point as it was given, without displacement or matrix, so that setting what was
  // read changes nothing.
  knot_data->x = k->given.x;
  knot_data->y = k->given.y;
  knot_data->z = k->given.z;
  return 1;
}

int _AddElement(ScGeo *g, ScEleData *ele_data) {
  SC_ASSERT("_AddElement", g && ele_data);
  // Callers pass counts from outside (the model functions, scene files):
  // fewer than two knots are refused like any other bad element.
  if (ele_data->n_knot_number < 2) {
    ScWarning("_AddElement", "Zu wenige Knoten");
    ele_data->address.number = 0;
    return 0;
  }
  if (g->n_values > 0) {
    ScWarning("_AddElement", "Mit Postdaten einfuegen nicht moeglich");
    return 0;
  }
  ScEleCreateData request;
  memset(&request, 0, sizeof request);
  request.number = ele_data->address.number;
  request.type = ele_data->type;
  // Counts above 32 are cut to the first 32 knots, which keeps the loop below inside both knot
  // arrays.
  request.n_knot =
      ele_data->n_knot_number < kScMaxEleKnots ? ele_data->n_knot_number : kScMaxEleKnots;
  for (int i = 0; i < request.n_knot; i++) {
    request.knots[i] = static_cast<ScKnot *>(ScArrFindElement(g->knots, ele_data->knot_numbers[i]));
    if (!request.knots[i]) {
      ScWarning("_AddElement", "Ungueltiger Knoten");
      return 0;
    }
  }
  // The mode must be fetched before the element is added, and the same value is used for a removal
  // below, so that linking and unlinking do matching work.
  int flag = _GeoUpdateMode(g);
  ScElement *e = static_cast<ScElement *>(ScArrAddElement(g->elements, &request, flag));
  if (!e) {
    ele_data->address.number = 0;
    return 0;
  }
  // Here the selected flag is the repeat mark: in immediate mode the neighbour update sets it on
  // an element that duplicates an earlier one. In deferred mode the repeat stays in the array
  // until _GeoUpdateConcat finds it.
  if (e->selected) {
    ele_data->address.number = 0;
    ScArrRemoveElement(g->elements, e->number, flag);
    return 0;
  }
  ele_data->address.number = e->number;
  // Added only after the repeat test; _GeoUpdateConcat subtracts the same amount when it drops a
  // repeat later.
  g->n_poly += ScEleGetNumPoly(e);
  // Tests the request, not the caller's record, because creation may have rewritten the type. A
  // triangle (type 2) with knots 4, 4, 7 collapses to a line, so type 1 is the one marked present
  // below. A star fixes the anchor at its first knot, and _GeoUpdateRange then no longer moves it
  // to the middle.
  if (request.type == 4) {
    g->anchor_set = 1;
    g->anchor = e->knots[0]->position;
  }
  if (request.type >= 1 && request.type <= 5) g->type_present[request.type - 1] = 1;
  return 1;
}

int _GetElement(ScGeo *g, ScEleData *ele_data) {
  SC_ASSERT("_GetElement", g && g->elements && ele_data);
  ScElement *e = static_cast<ScElement *>(_FindAddressed(g->elements, &ele_data->address));
  if (!e) {
    ele_data->n_knot_number = 0;
    return 0;
  }
  // The count and type come from the element's row, so a collapsed element is reported as what it
  // became, not as what was requested.
  ele_data->n_knot_number = ScEleGetNumKnot(e);
  ele_data->type = ScEleGetClass(e);
  for (int i = 0; i < ele_data->n_knot_number; i++) ele_data->knot_numbers[i] = e->knots[i]->number;
  return 1;
}

int _SetDisplace(ScGeo *g, ScDisplaceData *data) {
  SC_ASSERT("_SetDisplace", g && data);
  if (!FiniteVector(data->dx, data->dy, data->dz)) {
    data->address.number = 0;
    return 0;
  }
  ScKnot *k = static_cast<ScKnot *>(_FindAddressed(g->knots, &data->address));
  if (!k) return 0;
  // Stored as the way back from the displaced to the given point, hence the signs. With given x
  // 2.0 and dx 0.5, back.x is -0.5 and _GeoPlaceKnot computes 2.0 - (-0.5) = 2.5 before applying
  // the matrix.
  k->back = {-data->dx, -data->dy, -data->dz};
  _GeoPlaceKnot(g, k);
  // Moving a knot tilts the faces around it but leaves the connections alone, so the neighbours
  // are not marked.
  g->normals_outdated = 1;
  g->range_outdated = 1;
  return 1;
}

int _GetDisplace(ScGeo *g, ScDisplaceData *data) {
  SC_ASSERT("_GetDisplace", g && data);
  ScKnot *k = static_cast<ScKnot *>(_FindAddressed(g->knots, &data->address));
  if (!k) return 0;
  // Negating again gives the dx, dy and dz that were set, unaffected by the matrix.
  data->dx = -k->back.x;
  data->dy = -k->back.y;
  data->dz = -k->back.z;
  return 1;
}

int _GeoSetMatrix(ScGeo *g, const VxMatrix m) {
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++)
      if (!Finite(m[j][i])) return 0;
  VxMatrix inverse;
  // The inverse itself is not kept; the call serves to refuse a matrix that cannot be inverted.
  // Both tests come before the copy, so a refused matrix leaves the geometry as it was.
  if (!VxMatrixInv(m, inverse)) return 0;
  VxMatrixCpy(m, g->matrix);
  // Positions are stored transformed, so every knot must be placed again from its given point.
  // Starting from the old position would pile one matrix on the other.
  for (int i = 0; i < ScArrNumOfEle(g->knots); i++) _GeoPlaceKnot(g, KnotAt(g, i));
  g->range_outdated = 1;
  g->normals_outdated = 1;
  return 1;
}

// A double clamped to [0, 1]; a value that is not finite is refused.
int SetUnit(double *field, void *arg) {
  double v = *static_cast<const double *>(arg);
  // NaN fails both comparisons below and would be stored unclamped, so it has to be caught here.
  // Finite values are clamped: 1.7 becomes 1.0 and -0.2 becomes 0.0.
  if (!Finite(v)) return 0;
  *field = v < 0.0 ? 0.0 : v > 1.0 ? 1.0 : v;
  return 1;
}

int Renumber(ScGeo *g, ScArray *a, int offset) {
  if (g->n_values > 0) {
    ScWarning("ScGeoSet", "Mit Postdaten neunumerieren nicht moeglich");
    return 0;
  }
  if (offset <= 0) return 0;
  return ScArrRenumber(a, offset);
}

}  // namespace

// The order matters: the first three are indexed by axis in ScGeoGetValRange, and ScGeoGetValName
// numbers all five behind the entries.
const char *const kScBuiltinValues[5] = {"X-Koordinate", "Y-Koordinate", "Z-Koordinate", "Normalen",
                                         "Verschiebungen"};

void *ScGeoCreate(const char *name) {
  SC_ASSERT("ScGeoCreate", name);
  // Zeroed memory supplies the null pointers, cleared flags and zero counts; only fields that
  // start otherwise are set below.
  ScGeo *g = static_cast<ScGeo *>(calloc(1, sizeof(ScGeo)));
  if (!g) ScFatal("ScGeoCreate", kScNoMemory);
  g->head.type = ScGEOMETRY;
  g->head.user_2 = 1;
  g->head.name = strdup(name);
  if (!g->head.name) ScFatal("ScGeoCreate", kScNoMemory);
  g->mode = ScLINE;
  g->allow_flip = 1;
  // Starting out of date makes _GeoUpdateMode defer the first elements, so a model being loaded is
  // linked and checked once by the updates instead of after each element.
  g->normals_outdated = g->range_outdated = g->neighbours_outdated = 1;
  VxMatrixInit(g->matrix);
  ScGeoDrawContextInit(&g->ctx);
  g->knots = ScArrCreate(ScKnotCreate, ScKnotDestroy, ScKnotGetNumber, ScKnotSetNumber);
  g->elements = ScArrCreate(ScEleCreate, ScEleDestroy, ScEleGetNumber, ScEleSetNumber);
  ScEleCreateData box;
  memset(&box, 0, sizeof box);
  box.type = 5;
  box.n_knot = 8;
  VxVector origin = {0.0, 0.0, 0.0};
  // The box's knots live inside the geometry and not in the knot array, so they are neither
  // counted nor numbered with the model's. They start at the origin and get their corners from
  // _GeoUpdateRange.
  for (int i = 0; i < 8; i++) {
    ScKnotInit(&g->box_knots[i], i, &origin);
    box.knots[i] = &g->box_knots[i];
  }
  g->box = static_cast<ScElement *>(ScEleCreate(&box, 0));
  if (!g->box) ScFatal("ScGeoCreate", kScNoMemory);
  return g;
}

void ScGeoDestroy(void *geo) {
  SC_ASSERT("ScGeoDestroy", geo);
  ScGeo *g = static_cast<ScGeo *>(geo);
  // Elements go before the knots because their removal unlinks them from the chains that start in
  // the knots.
  ScArrDestroy(&g->elements);
  ScArrDestroy(&g->knots);
  if (g->values) {
    for (int i = 0; i < g->n_values; i++) free(g->values[i].data);
    free(g->values);
  }
  free(g->file_name);
  free(g->box);
  free(g->head.name);
  ScGeoWalkFree(g);
  free(g);
}

const char *ScGeoGetName(void *g) {
  SC_ASSERT("ScGeoGetName", g);
  return static_cast<ScGeo *>(g)->head.name;
}

void _GeoPlaceKnot(ScGeo *g, ScKnot *k) {
  VxVector displaced;
  // The displacement is applied before the matrix, so it is measured in the coordinates of the
  // given points and is scaled and turned with them.
  VxSubtract(&k->given, &k->back, &displaced);
  VxTransform(g->matrix, &displaced, &k->position);
}

void *_FindAddressed(ScArray *a, ScGeoAddress *address) {
  void *record = address->mode == 1 ? ScArrGetElementN(a, address->index)
                                    : ScArrFindElement(a, address->number);
  // The number is written back even on failure, where it becomes 0. Callers can address by
  // position and learn the number, or see from the 0 that nothing was found.
  address->number = record ? a->get_number(record) : 0;
  return record;
}

int _GeoUpdateMode(ScGeo *g) {
  // An immediate update compares an element with those already linked and corrects existing
  // normals, which works only if both are current. If either is out of date both are marked, so
  // the deferred edit is caught by one full rebuild. After a displacement, for instance, adding an
  // element also marks the neighbours.
  if (g->neighbours_outdated || g->normals_outdated) {
    g->neighbours_outdated = g->normals_outdated = 1;
    return 0;
  }
  return 1;
}

void _GeoDropFileName(ScGeo *g) {
  free(g->file_name);
  g->file_name = nullptr;
}

void _GeoUpdateRange(ScGeo *g) {
  if (!g->range_outdated) return;
  int n = ScArrNumOfEle(g->knots);
  // Without knots there is no range: the stored values stay and the flag remains set, so the next
  // call tries again.
  if (n == 0) return;
  ScKnot *k = KnotAt(g, 0);
  g->range_min = g->range_max = k->position;
  g->displace_min = g->displace_max = VxLength(&k->back);
  g->free_knots = 0;
  for (int i = 0; i < n; i++) {
    k = KnotAt(g, i);
    VxMin(&g->range_min, &k->position);
    VxMax(&g->range_max, &k->position);
    // The length is the same for the stored back vector and the displacement: (-3, -4, 0) gives 5.
    // The matrix has no part in it.
    double d = VxLength(&k->back);
    if (d < g->displace_min) g->displace_min = d;
    if (d > g->displace_max) g->displace_max = d;
    if (!k->first) g->free_knots = 1;
  }
  const VxVector &lo = g->range_min, &hi = g->range_max;
  // Corners 0 to 3 lie at the highest z and 4 to 7 at the lowest, each four running round in the
  // same sense. The box element refers to its knots by position, so a changed order would draw
  // wrong edges.
  const VxVector corners[8] = {{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z},
                               {lo.x, hi.y, hi.z}, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z},
                               {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}};
  // The range comes from positions that already went through the matrix, so the corners are stored
  // directly and not passed to _GeoPlaceKnot, which would transform them twice.
  for (int i = 0; i < 8; i++) g->box_knots[i].position = g->box_knots[i].given = corners[i];
  // Unless a star has fixed it, the anchor is the middle of the range: x from 2 to 6 gives 0.5 * 8
  // = 4.
  if (!g->anchor_set) {
    VxAdd(&lo, &hi, &g->anchor);
    VxScalarMul(0.5, &g->anchor, &g->anchor);
  }
  g->range_outdated = 0;
}

void _GeoUpdateConcat(ScGeo *g) {
  if (!g->neighbours_outdated) return;
  g->walk_generation++;
  // All chains are emptied before the first element is linked, since each one is compared with
  // those linked before it. A leftover chain would make elements meet their own old links.
  for (int i = 0; i < ScArrNumOfEle(g->knots); i++) KnotAt(g, i)->first = nullptr;
  for (int &t : g->type_present) t = 0;
  for (int i = 0; i < ScArrNumOfEle(g->elements);) {
    ScElement *e = ElementAt(g, i);
    int type = ScEleGetClass(e);
    if (type >= 1 && type <= 5) g->type_present[type - 1] = 1;
    // The flag doubles as the repeat mark, so it must be cleared first; otherwise a selected
    // element would be taken for a repeat and removed. A rebuild therefore drops the elements'
    // selection.
    e->selected = 0;
    ScEleSetNeighbours(e);
    if (e->selected) {
      g->n_poly -= ScEleGetNumPoly(e);
      g->free_knots = 1;
      ScArrRemoveElement(g->elements, e->number, 1);
      // The position is not advanced, because after the removal the next element stands at i.
      continue;
    }
    i++;
  }
  // Dropped repeats and emptied chains can change which knots are free, so this is settled once
  // everything is linked.
  g->free_knots = AnyKnotWithoutElement(g) ? 1 : 0;
  g->neighbours_outdated = 0;
}

void _GeoUpdateNormals(ScGeo *g) {
  if (!g->normals_outdated) return;
  g->walk_generation++;
  // Must come first: it links the chains and removes repeats, whose faces would otherwise be added
  // to the normals twice.
  _GeoUpdateConcat(g);
  int n = ScArrNumOfEle(g->knots);
  // ScEleInit adds each element's share into its corner knots, so the sums must start from zero
  // and may be normalized only after the last element.
  for (int i = 0; i < n; i++) VxSet(&KnotAt(g, i)->normal, 0.0);
  for (int i = 0; i < ScArrNumOfEle(g->elements); i++) ScEleInit(ElementAt(g, i));
  g->free_knots = 0;
  for (int i = 0; i < n; i++) {
    ScKnot *k = KnotAt(g, i);
    if (k->first)
      VxNormalize(&k->normal);
    else
      g->free_knots = 1;
  }
  g->normals_outdated = 0;
}

void ScGeoGetRange(ScGeo *g, VxVector *min, VxVector *max) {
  SC_ASSERT("ScGeoGetRange", g && min && max);
  _GeoUpdateRange(g);
  *min = g->range_min;
  *max = g->range_max;
}

int ScGeoGetNumValue(ScGeo *g) {
  SC_ASSERT("ScGeoGetNumValue", g);
  return g->n_values + 5;
}

const char *ScGeoGetValName(ScGeo *g, int number) {
  SC_ASSERT("ScGeoGetValName", g && (number >= 0) && (number < 250));
  if (number < g->n_values) return g->values[number].name;
  // Entries come first, then the built-in names. With two entries, 0 and 1 are entries, 2 is
  // "X-Koordinate", 6 is "Verschiebungen" and 7 gives null.
  number -= g->n_values;
  return number < 5 ? kScBuiltinValues[number] : nullptr;
}

int ScGeoGetValRange(ScGeo *g, const char *name, double *min, double *max) {
  SC_ASSERT("ScGeoGetValRange", g && name && min && max);
  // The built-in names are tested before the entries, so an entry with the same name is not
  // reached here. Normals have the fixed range 0 to 1.
  if (strcmp(name, "Normalen") == 0) {
    *min = 0.0;
    *max = 1.0;
    return 1;
  }
  for (int axis = 0; axis < 3; axis++) {
    if (strcmp(name, kScBuiltinValues[axis]) != 0) continue;
    _GeoUpdateRange(g);
    // Reads x, y and z as an array indexed by axis, which relies on the three doubles lying one
    // after another in VxVector.
    const double *lo = &g->range_min.x, *hi = &g->range_max.x;
    *min = lo[axis];
    *max = hi[axis];
    return 1;
  }
  if (strcmp(name, "Verschiebungen") == 0) {
    _GeoUpdateRange(g);
    *min = g->displace_min;
    *max = g->displace_max;
    return 1;
  }
  for (int i = 0; i < g->n_values; i++) {
    ScGeoValue *v = &g->values[i];
    if (strncmp(v->name, name, kScValNameLength) != 0) continue;
    // Asking for an entry's range also makes it the active one, which receives new values and
    // colours the drawing. The built-in names leave the active entry alone.
    g->active = v;
    *min = v->min;
    *max = v->max;
    // Minimum and maximum are written in any case, but 0 tells the caller that no value has been
    // stored yet.
    return v->count > 0 ? 1 : 0;
  }
  return 0;
}

int ScGeoGetNumPoly(ScGeo *g) {
  SC_ASSERT("ScGeoGetNumPoly", g);
  // Repeats added in deferred mode are still counted until _GeoUpdateConcat removes them.
  return g->n_poly;
}

int ScGeoSet(ScGeo *g, int resource, void *arg) {
  SC_ASSERT("ScGeoSet", g && resource);
  int word = ScWordInt(arg);
  // Counted before the request is carried out, so a refused edit counts too; that costs a renewal
  // of the walk but cannot miss a change.
  if (!ShowsOnly(resource)) g->walk_generation++;
  switch (resource) {
    case ScGeoALLOW_FLIP:
      g->allow_flip = word;
      return 1;
    case ScGeoDELETE_ELEMENT:
      return _DeleteElement(g, static_cast<ScGeoAddress *>(arg));
    case ScGeoDELETE_KNOT:
      return _DeleteKnot(g, static_cast<ScGeoAddress *>(arg));
    case ScGeoDELETE_FREE_KNOTS:
      _DeleteUnused(g);
      return 1;
    case ScGeoDISPLACEMENT:
      return _SetDisplace(g, static_cast<ScDisplaceData *>(arg));
    case ScGeoELEMENT:
      return _AddElement(g, static_cast<ScEleData *>(arg));
    case ScGeoELEMENT_SELECTION:
      return _SetElementSel(g, static_cast<ScSelectData *>(arg));
    case ScGeoFILE_NAME: {
      const char *name = static_cast<const char *>(arg);
      // The copy is made before the old name is freed, so the pointer handed out by ScGeoGet may
      // be passed back in. A null argument clears the name and returns 0.
      char *copy = name ? strdup(name) : nullptr;
      if (name && !copy) return 0;
      free(g->file_name);
      g->file_name = copy;
      return copy ? 1 : 0;
    }
    case ScGeoFLIP_NORMALS:
      g->flip_normals = word;
      return 1;
    case ScGeoMODE:
      // Modes run from 1 (ScOFF) to 8 (ScPHONG); 0 or 9 is refused and the current mode stays.
      if (word < ScOFF || word > ScPHONG) return 0;
      g->mode = word;
      return 1;
    case ScGeoHUE:
      return SetUnit(&g->hue, arg);
    case ScGeoKNOT:
      return _AddKnot(g, static_cast<ScKnotData *>(arg));
    case ScGeoKNOT_SELECTION:
      return _SetKnotSel(g, static_cast<ScSelectData *>(arg));
    case ScGeoORIENTATE:
      _OrientateGeo(g);
      return 1;
    case ScGeoRENUMBER_ELEMENTS:
      return Renumber(g, g->elements, word);
    case ScGeoRENUMBER_KNOTS:
      return Renumber(g, g->knots, word);
    case ScGeoREPLACE_KNOT:
      return _ReplaceKnot(g, static_cast<ScReplaceData *>(arg));
    case ScGeoSELECTED:
      g->selected = word;
      return 1;
    case ScGeoSELECT_ALL:
      _SelectAllGeo(g, word);
      return 1;
    case ScGeoSELECT_AREA:
      return _SelectArea(g, static_cast<ScAreaData *>(arg));
    case ScGeoSHOW_BOUNDING_BOX:
      g->show_box = word;
      return 1;
    case ScGeoELEMENT_MARKERS:
      g->element_markers = word;
      return 1;
    case ScGeoSHOW_ELEMENT_BORDER:
      g->show_border = word;
      return 1;
    case ScGeoSHOW_ELEMENT_LABEL:
      g->show_element_label = word;
      return 1;
    case ScGeoGEOMETRY_MARKER:
      g->geometry_marker = word;
      return 1;
    case ScGeoKNOT_MARKERS:
      g->knot_markers = word;
      return 1;
    case ScGeoSHOW_KNOT_LABEL:
      g->show_knot_label = word;
      return 1;
    case ScGeoSHRINK:
      return SetUnit(&g->shrink, arg);
    case ScGeoSWEEP:
      _SweepGeo(g, *static_cast<const double *>(arg));
      return 1;
    case ScGeoTRANSFORMATION:
      return _GeoSetMatrix(g, static_cast<const double(*)[4]>(arg));
    case ScGeoVALUES:
      return ScGeoValAdd(g, static_cast<ScValData *>(arg));
    case ScGeoVALUE_ENTRY:
      return ScGeoValAddEntry(g, static_cast<ScValEntryData *>(arg));
    case ScGeoELEMENT_TYPES:
    case ScGeoFIRST_ELEMENT:
    case ScGeoSELECTED_ELEMENTS:
    case ScGeoSELECTED_KNOTS:
    case ScGeoFIRST_KNOT:
    case ScGeoELEMENT_COUNT:
    case ScGeoKNOT_COUNT:
      ScWarning("ScGeoSet", kGetOnly);
      return 0;
    default:
      ScWarning("ScGeoSet", kBadId);
      return 0;
  }
}

int ScGeoGet(ScGeo *g, int resource, void *data) {
  SC_ASSERT("ScGeoGet", g && resource && data);
  int *word = static_cast<int *>(data);
  int first = 0;
  switch (resource) {
    case ScGeoALLOW_FLIP:
      *word = g->allow_flip;
      return 1;
    case ScGeoDISPLACEMENT:
      return _GetDisplace(g, static_cast<ScDisplaceData *>(data));
    case ScGeoELEMENT:
      return _GetElement(g, static_cast<ScEleData *>(data));
    // Hands out the geometry's own array of five flags, where index 0 stands for type 1. Later
    // edits and updates show through the pointer.
    case ScGeoELEMENT_TYPES:
      *static_cast<int **>(data) = g->type_present;
      return 1;
    case ScGeoFIRST_ELEMENT:
      // Called for its second result, the first number; the step it returns is used by the step
      // resources.
      ScArrGetStep(g->elements, &first);
      *word = first;
      return 1;
    case ScGeoELEMENT_SELECTION:
      return _GetElementSel(g, static_cast<ScSelectData *>(data));
    case ScGeoELEMENT_STEP:
      *word = ScArrGetStep(g->elements, &first);
      return 1;
    // The pointer refers to the geometry's own string, or is null. It is valid until the name is
    // set again, dropped or the geometry destroyed, and must not be freed by the caller.
    case ScGeoFILE_NAME:
      *static_cast<char **>(data) = g->file_name;
      return 1;
    case ScGeoFLIP_NORMALS:
      *word = g->flip_normals;
      return 1;
    case ScGeoMODE:
      *word = g->mode;
      return 1;
    case ScGeoSELECTED_ELEMENTS:
      *word = g->selected_elements;
      return 1;
    case ScGeoSELECTED_KNOTS:
      *word = g->selected_knots;
      return 1;
    case ScGeoHUE:
      *static_cast<double *>(data) = g->hue;
      return 1;
    case ScGeoKNOT:
      return _GetKnot(g, static_cast<ScKnotData *>(data));
    case ScGeoFIRST_KNOT:
      ScArrGetStep(g->knots, &first);
      *word = first;
      return 1;
    case ScGeoKNOT_SELECTION:
      return _GetKnotSel(g, static_cast<ScSelectData *>(data));
    case ScGeoKNOT_STEP:
      *word = ScArrGetStep(g->knots, &first);
      return 1;
    case ScGeoELEMENT_COUNT:
      *word = ScArrNumOfEle(g->elements);
      return 1;
    case ScGeoKNOT_COUNT:
      *word = ScArrNumOfEle(g->knots);
      return 1;
    case ScGeoSELECTED:
      *word = g->selected;
      return 1;
    case ScGeoSHOW_BOUNDING_BOX:
      *word = g->show_box;
      return 1;
    case ScGeoELEMENT_MARKERS:
      *word = g->element_markers;
      return 1;
    case ScGeoSHOW_ELEMENT_BORDER:
      *word = g->show_border;
      return 1;
    case ScGeoSHOW_ELEMENT_LABEL:
      *word = g->show_element_label;
      return 1;
    case ScGeoGEOMETRY_MARKER:
      *word = g->geometry_marker;
      return 1;
    case ScGeoKNOT_MARKERS:
      *word = g->knot_markers;
      return 1;
    case ScGeoSHOW_KNOT_LABEL:
      *word = g->show_knot_label;
      return 1;
    case ScGeoSHRINK:
      *static_cast<double *>(data) = g->shrink;
      return 1;
    case ScGeoTRANSFORMATION:
      // Copies the matrix into the caller's 4 by 4 array, so changing that copy has no effect
      // until it is set again and the knots are placed anew.
      VxMatrixCpy(g->matrix, static_cast<double(*)[4]>(data));
      return 1;
    case ScGeoVALUES:
      return ScGeoValGet(g, static_cast<ScValData *>(data));
    case ScGeoVALUE_ENTRY:
      return _SelectReadValue(g, static_cast<ScValEntryData *>(data));
    case ScGeoDELETE_ELEMENT:
    case ScGeoDELETE_KNOT:
    case ScGeoDELETE_FREE_KNOTS:
    case ScGeoORIENTATE:
    case ScGeoRENUMBER_ELEMENTS:
    case ScGeoRENUMBER_KNOTS:
    case ScGeoREPLACE_KNOT:
    case ScGeoSELECT_ALL:
    case ScGeoSELECT_AREA:
    case ScGeoSWEEP:
      ScWarning("ScGeoGet", kSetOnly);
      return 0;
    default:
      ScWarning("ScGeoGet", kBadId);
      return 0;
  }
}

}  // namespace zelv
