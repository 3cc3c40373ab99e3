// Post-processing values of a geometry.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ScGeo.h"

namespace zelv {

namespace {

// Slots per element of an element-scalar value: elements of more knots
// carry no such values.
constexpr int kScalarSlots = 8;

// Stored names are cut to kScValNameLength characters, so only that many are compared. Names that
// differ only beyond that length count as the same.
bool SameName(const char *a, const char *b) { return strncmp(a, b, kScValNameLength) == 0; }

// These names stand for data the geometry holds itself, so ScGeoValAddEntry refuses them for
// entered values.
bool IsBuiltin(const char *name) {
  for (const char *builtin : kScBuiltinValues)
    if (strcmp(name, builtin) == 0) return true;
  return false;
}

// Decides which array and which index count apply; other types are looked up among the knots.
bool ElementValues(int type) { return type == ScELEMENT_CENTRAL || type == ScELEMENT_SCALAR; }

// The element or knot of the value record's address, with the warning of
// `operation` when there is none. An element made after the first entry
// (one re-made for a replaced knot) has no value slots and counts as none.
void *FindRecord(ScGeo *g, int type, ScGeoAddress *address, const char *operation) {
  bool element = ElementValues(type);
  void *record = _FindAddressed(element ? g->elements : g->knots, address);
  if (record) {
    // The index must lie below the count used to size the value arrays, otherwise the callers
    // would read or write beyond them.
    int index = element ? static_cast<ScElement *>(record)->val_index
                        : static_cast<ScKnot *>(record)->val_index;
    if (index < 0 || index >= (element ? g->n_val_elements : g->n_val_knots)) record = nullptr;
  }
  if (!record) ScWarning(operation, element ? "Ungueltiges Element" : "Ungueltiger Knoten");
  return record;
}

// Runs once, when the value table is created. Indexes are not reassigned after a deletion: with
// knot 2 of 5 removed, the others keep 0, 1, 3 and 4, and n_val_knots stays 5.
void AssignValueIndexes(ScGeo *g) {
  g->n_val_knots = ScArrNumOfEle(g->knots);
  g->n_val_elements = ScArrNumOfEle(g->elements);
  for (int i = 0; i < g->n_val_knots; i++)
    static_cast<ScKnot *>(ScArrGetElementN(g->knots, i))->val_index = i;
  for (int i = 0; i < g->n_val_elements; i++)
    ScEleSetValIndex(static_cast<ScElement *>(ScArrGetElementN(g->elements, i)), i);
}

}  // namespace

// Makes the named value the active one, which ScGeoValAdd fills, and creates it if needed. Naming
// the active value again with the same type changes nothing, so a caller may repeat the call
// before each record.
int ScGeoValAddEntry(ScGeo *g, ScValEntryData *data) {
  SC_ASSERT("ScGeoValAddEntry", g && data);
  const char *name = data->name;
  if (!name) return 0;
  if (g->active && g->active->type == data->type && strcmp(g->active->name, name) == 0) return 1;
  if (!*name || IsBuiltin(name)) {
    ScWarning("ScGeoValAddEntry", "Ungueltiger Name fuer Postgroesse");
    return 0;
  }
  // The table gets its full size at once and is not moved later, so the pointers active and read
  // stay valid while entries are added.
  if (!g->values) {
    g->values = static_cast<ScGeoValue *>(calloc(kScMaxValues, sizeof(ScGeoValue)));
    if (!g->values) ScFatal("ScGeoValAddEntry", kScNoMemory);
    AssignValueIndexes(g);
  }
  for (int i = 0; i < g->n_values; i++) {
    ScGeoValue *v = &g->values[i];
    if (!SameName(v->name, name)) continue;
    // The array was sized for the old type, so the entry cannot change its type.
    if (v->type != data->type) {
      ScWarning("ScGeoValAddEntry", "Kollision bei Postgroessentypen");
      return 0;
    }
    // A count of 0 makes the next ScGeoValAdd start minimum and maximum afresh. The old numbers
    // stay in the array until they are overwritten.
    v->count = 0;
    g->active = v;
    return 1;
  }
  if (g->n_values >= kScMaxValues) {
    ScWarning("ScGeoValAddEntry", "Max. # Postgroessen ueberschritten");
    return 0;
  }
  size_t slots = 0;
  // Sized by the value indexes, which deleted knots and elements keep.
  size_t elements = static_cast<size_t>(g->n_val_elements);
  size_t knots = static_cast<size_t>(g->n_val_knots);
  // With 10 elements and 12 knots the four types need 10, 80, 12 and 36 slots. An unknown type
  // needs none and gets an entry without data, which ScGeoValAdd refuses.
  switch (data->type) {
    case ScELEMENT_CENTRAL:
      slots = elements;
      break;
    case ScELEMENT_SCALAR:
      slots = elements * kScalarSlots;
      break;
    case ScKNOT_SCALAR:
      slots = knots;
      break;
    case ScKNOT_VECTOR:
      slots = knots * 3;
      break;
    default:
      break;
  }
  double *values = nullptr;
  if (slots > 0) {
    // The zeroed memory makes records that were never entered read as 0. The allocation comes
    // before n_values is raised, so a failure leaves the table unchanged.
    values = static_cast<double *>(calloc(slots, sizeof(double)));
    if (!values) {
      ScWarning("ScGeoValAddEntry", kScNoMemory);
      return 0;
    }
  }
  ScGeoValue *v = &g->values[g->n_values++];
  strncpy(v->name, name, kScValNameLength);
  // strncpy writes no terminator when the name fills the whole length.
  v->name[kScValNameLength] = '\0';
  v->type = data->type;
  v->count = 0;
  v->data = values;
  g->active = v;
  return 1;
}

// Stores one record in the active value and widens its range. The address, the numbers and the
// count are checked before anything is written, so a refused record leaves the value as it was.
int ScGeoValAdd(ScGeo *g, ScValData *data) {
  ScGeoValue *v = g->active;
  if (!v) {
    ScWarning("ScGeoValAdd", "Keine Postgroesse aktiv");
    return 0;
  }
  if (v->type < ScELEMENT_CENTRAL || v->type > ScKNOT_VECTOR) {
    ScWarning("ScGeoValAdd", "Keine Postgroesse aktiv");
    return 0;
  }
  void *record = FindRecord(g, v->type, &data->address, "ScGeoValAdd");
  if (!record) return 0;
  int count = v->type == ScELEMENT_SCALAR ? data->count : v->type == ScKNOT_VECTOR ? 3 : 1;
  if (count < 0 || count > kScMaxValData) count = 0;
  // A single infinite or undefined number rejects the whole record, without a warning.
  for (int i = 0; i < count; i++)
    if (!std::isfinite(data->values[i])) return 0;
  double lo, hi;
  switch (v->type) {
    case ScELEMENT_CENTRAL: {
      ScElement *e = static_cast<ScElement *>(record);
      v->data[e->val_index] = lo = hi = data->values[0];
      break;
    }
    case ScELEMENT_SCALAR: {
      ScElement *e = static_cast<ScElement *>(record);
      int n = ScEleGetNumKnot(e);
      // The number of values must match the element's knots exactly. Each element owns eight slots
      // whatever its type: index 3 owns 24 to 31, and a triangle there uses 24, 25 and 26.
      if (data->count != n || n > kScalarSlots) {
        ScWarning("ScGeoValAdd", "Ungueltige Postgroesse");
        return 0;
      }
      lo = hi = data->values[0];
      for (int i = 0; i < n; i++) {
        v->data[kScalarSlots * e->val_index + i] = data->values[i];
        if (data->values[i] < lo) lo = data->values[i];
        if (data->values[i] > hi) hi = data->values[i];
      }
      break;
    }
    case ScKNOT_SCALAR: {
      ScKnot *k = static_cast<ScKnot *>(record);
      v->data[k->val_index] = lo = hi = data->values[0];
      break;
    }
    default: {  // ScKNOT_VECTOR
      ScKnot *k = static_cast<ScKnot *>(record);
      double *slot = &v->data[3 * k->val_index];
      for (int i = 0; i < 3; i++) slot[i] = data->values[i];
      // The range of a vector value is that of its lengths: (3, 4, 0) counts as 5.
      VxVector vector = {slot[0], slot[1], slot[2]};
      lo = hi = VxLength(&vector);
      break;
    }
  }
  // The first record sets both limits, so the range is not drawn towards 0. Later records only
  // widen it: overwriting a 9 with a 2 keeps a maximum of 9. The count is one of calls, not of
  // distinct records.
  if (v->count == 0) {
    v->min = lo;
    v->max = hi;
  } else {
    if (lo < v->min) v->min = lo;
    if (hi > v->max) v->max = hi;
  }
  v->count++;
  return 1;
}

// The return value is 1 in every case; the outcome is in request->type and g->read. An entry
// without records reports its type but is not selected, so ScGeoValGet then returns 0. A null name
// just cancels the selection.
int _SelectReadValue(ScGeo *g, ScValEntryData *request) {
  g->read = nullptr;
  request->type = ScNO_VALUE;
  if (!request->name) return 1;
  for (int i = 0; i < g->n_values; i++) {
    ScGeoValue *v = &g->values[i];
    if (!SameName(v->name, request->name)) continue;
    request->type = v->type;
    if (v->count > 0) g->read = v;
    break;
  }
  return 1;
}

// Reads from g->read, not from the active value, so one value can be read while another is being
// filled. When the address finds no record, data is left unchanged and only the result 0 tells the
// caller.
int ScGeoValGet(ScGeo *g, ScValData *data) {
  ScGeoValue *v = g->read;
  if (!v) {
    data->count = 0;
    return 0;
  }
  void *record = FindRecord(g, v->type, &data->address, "ScGeoValGet");
  if (!record) return 0;
  switch (v->type) {
    case ScELEMENT_CENTRAL:
      data->count = 1;
      data->values[0] = v->data[static_cast<ScElement *>(record)->val_index];
      break;
    case ScELEMENT_SCALAR: {
      ScElement *e = static_cast<ScElement *>(record);
      int n = ScEleGetNumKnot(e);
      if (n > kScalarSlots) {
        data->count = 0;
        ScWarning("ScGeoValGet", "Ungueltige Postgroesse");
        return 0;
      }
      data->count = n;
      for (int i = 0; i < n; i++) data->values[i] = v->data[kScalarSlots * e->val_index + i];
      break;
    }
    case ScKNOT_SCALAR:
      data->count = 1;
      data->values[0] = v->data[static_cast<ScKnot *>(record)->val_index];
      break;
    case ScKNOT_VECTOR: {
      data->count = 3;
      const double *slot = &v->data[3 * static_cast<ScKnot *>(record)->val_index];
      for (int i = 0; i < 3; i++) data->values[i] = slot[i];
      break;
    }
    default:
      data->count = 0;
      break;
  }
  return 1;
}

// Points the knots or elements at the numbers to be shown; nothing is copied, so the arrays must
// outlive the drawing. ScGeoReset sets ScNO_VALUE beforehand, which is what remains when the name
// is null.
void ScGeoValSet(ScGeo *g, const char *name) {
  SC_ASSERT("ScGeoValSet", g);
  if (!name) return;
  int knots = ScArrNumOfEle(g->knots), elements = ScArrNumOfEle(g->elements);
  auto knot = [g](int i) { return static_cast<ScKnot *>(ScArrGetElementN(g->knots, i)); };
  auto element = [g](int i) { return static_cast<ScElement *>(ScArrGetElementN(g->elements, i)); };
  if (strcmp(name, "Normalen") == 0 || strcmp(name, "Verschiebungen") == 0) {
    // The first letter is enough here, since only these two names get this far. The pointer leads
    // to the x of a vector whose three parts are read in sequence.
    bool normals = name[0] == 'N';
    for (int i = 0; i < knots; i++)
      knot(i)->value = normals ? &knot(i)->normal.x : &knot(i)->back.x;
    g->ctx.value_mode = ScKNOT_VECTOR;
    return;
  }
  for (int axis = 0; axis < 3; axis++) {
    if (strcmp(name, kScBuiltinValues[axis]) != 0) continue;
    // Stepping from x by the axis number relies on x, y and z lying next to each other: axis 1
    // gives y.
    for (int i = 0; i < knots; i++) knot(i)->value = &knot(i)->position.x + axis;
    g->ctx.value_mode = ScKNOT_SCALAR;
    return;
  }
  ScGeoValue *v = g->active;
  // Only the active value can be shown; the name of another stored one leaves the geometry without
  // a value.
  if (!v || !SameName(v->name, name)) {
    g->ctx.value_mode = ScNO_VALUE;
    return;
  }
  g->ctx.value_mode = v->type;
  switch (v->type) {
    case ScELEMENT_CENTRAL:
    case ScELEMENT_SCALAR: {
      // The factor must match the layout used by ScGeoValAdd: an element with index 3 starts at
      // slot 3 for one value per element and at slot 24 for values per knot of the element.
      int slots = v->type == ScELEMENT_CENTRAL ? 1 : kScalarSlots;
      for (int i = 0; i < elements; i++) {
        ScElement *e = element(i);
        if (e->val_index >= 0 && e->val_index < g->n_val_elements)
          ScEleSetValue(e, &v->data[slots * e->val_index]);
      }
      break;
    }
    case ScKNOT_SCALAR:
    case ScKNOT_VECTOR: {
      int slots = v->type == ScKNOT_SCALAR ? 1 : 3;
      for (int i = 0; i < knots; i++)
        if (knot(i)->val_index < g->n_val_knots)
          knot(i)->value = &v->data[slots * knot(i)->val_index];
      break;
    }
    default:
      break;
  }
}

}  // namespace zelv
