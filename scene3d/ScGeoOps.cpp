// Editing and selection operations of a geometry.
#include <cmath>
#include <cstring>
#include <vector>

#include "ScGeo.h"

namespace zelv {

namespace {

ScKnot *KnotAt(ScGeo *g, int i) { return static_cast<ScKnot *>(ScArrGetElementN(g->knots, i)); }
ScElement *ElementAt(ScGeo *g, int i) {
  return static_cast<ScElement *>(ScArrGetElementN(g->elements, i));
}

// Both edges count as inside: with x = 10 and width = 5, the positions 10 to 15 are accepted. The
// sums are formed in long long, so an area near the largest int cannot overflow.
bool Inside(const ScArea &area, int x, int y) {
  return x >= area.x && static_cast<long long>(x) <= static_cast<long long>(area.x) + area.width &&
         y >= area.y && static_cast<long long>(y) <= static_cast<long long>(area.y) + area.height;
}

// The knot was projected in the last drawing.
bool Visible(ScGeo *g, const ScKnot *k) {
  // ScGeoReset raises ctx.pass by one for each drawing, so stamps from earlier drawings stop
  // matching without being cleared.
  return k->dev_stamp == g->ctx.pass || (k->clip_code == 0 && k->hom_stamp == g->ctx.pass);
}

void Mark(ScGeo *g, const VxPoint3d *point, int selected) {
  if (g->draw_marker) g->draw_marker(point, selected);
}

// Removes an element with the given flag, keeping the polygon count.
void RemoveElement(ScGeo *g, ScElement *e, int flag) {
  // The polygons are subtracted first, while e can still be read; after the removal the pointer
  // must not be used.
  g->n_poly -= ScEleGetNumPoly(e);
  ScArrRemoveElement(g->elements, e->number, flag);
}

// Removes a knot (which no element uses any more).
void RemoveKnot(ScGeo *g, ScKnot *k) {
  // The selection count has to follow before the knot is gone. The removed knot may have been an
  // extreme one, so the range is marked for recomputation.
  if (k->selected) g->selected_knots--;
  ScArrRemoveElement(g->knots, k->number, 0);
  g->range_outdated = 1;
  _GeoDropFileName(g);
}

// Re-creates the elements of k1 with k2 in its place.
void _ReplaceKnotElements(ScGeo *g, ScKnot *k1, ScKnot *k2) {
  // Each turn takes the first element off k1, so the loop ends when no element uses k1 any more.
  // The request is filled completely before the removal, because number, class and knots are read
  // from the old element.
  while (ScElement *e = k1->first) {
    ScEleCreateData request;
    memset(&request, 0, sizeof request);
    request.number = e->number;
    request.type = ScEleGetClass(e);
    request.n_knot = ScEleGetNumKnot(e);
    bool uses_k2 = false;
    for (int i = 0; i < request.n_knot; i++) {
      ScKnot *k = e->knots[i];
      // An element that already holds k2 would get it twice. Replacing 1 by 2 turns triangle (1,
      // 4, 3) into (2, 4, 3), but (1, 2, 3) would become (2, 2, 3), so that one is removed and not
      // made again.
      if (k->number == k2->number) uses_k2 = true;
      request.knots[i] = k->number == k1->number ? k2 : k;
    }
    int flag = _GeoUpdateMode(g);
    RemoveElement(g, e, flag);
    _GeoDropFileName(g);
    if (uses_k2) continue;
    ScElement *made = static_cast<ScElement *>(ScArrAddElement(g->elements, &request, flag));
    if (!made) continue;
    // A new element that comes back selected is taken out again. This goes past RemoveElement
    // because its polygons have not been added to n_poly yet.
    if (made->selected)
      ScArrRemoveElement(g->elements, made->number, flag);
    else
      g->n_poly += ScEleGetNumPoly(made);
  }
}

double Given(const ScKnot *k, int axis) {
  return axis == 0 ? k->given.x : axis == 1 ? k->given.y : k->given.z;
}

// The comparison routine receives only the two slots, so the axis reaches it through this
// variable. _SweepGeo must set it before sorting, and two sweeps must not run at the same time.
int sweep_axis = 0;
int _SweepCompare(const void *slot_1, const void *slot_2) {
  const ScKnot *k1 = *static_cast<ScKnot *const *>(slot_1);
  const ScKnot *k2 = *static_cast<ScKnot *const *>(slot_2);
  return Given(k1, sweep_axis) < Given(k2, sweep_axis) ? -1 : 1;
}

}  // namespace

// Toggles what lies in the area and returns 1 when anything changed. It relies on the device
// points and stamps of the last drawing, so a geometry that is off or outside the view yields 0.
// Kind 1 works on knots, 2 on elements and 3 on the geometry as a whole, each only while its
// markers are switched on.
int _SelectArea(ScGeo *g, ScAreaData *data) {
  SC_ASSERT("_SelectArea", g && data);
  if (g->mode == ScOFF || g->clip_state == 0) return 0;
  const ScArea &area = data->area;
  int toggled = 0;
  switch (data->kind) {
    case 1:
      if (!g->knot_markers) return 0;
      for (int i = 0; i < ScArrNumOfEle(g->knots); i++) {
        ScKnot *k = KnotAt(g, i);
        if (!Visible(g, k) || !Inside(area, k->device.x, k->device.y)) continue;
        k->selected = k->selected ? 0 : 1;
        Mark(g, &k->device, k->selected);
        g->selected_knots += k->selected ? 1 : -1;
        toggled = 1;
      }
      return toggled;
    case 2:
      if (!g->element_markers) return 0;
      for (int i = 0; i < ScArrNumOfEle(g->elements); i++) {
        ScElement *e = ElementAt(g, i);
        // The state is read after the call, so the marker and the count of selected elements
        // follow what ScEleSelect left in the element. A null result means the element was not
        // hit.
        VxPoint3d *centre = ScEleSelect(&g->ctx, e, &data->area);
        if (!centre) continue;
        Mark(g, centre, e->selected);
        g->selected_elements += e->selected ? 1 : -1;
        toggled = 1;
      }
      return toggled;
    case 3: {
      if (!g->geometry_marker) return 0;
      VxPoint3d anchor = {0, 0, 0};
      bool hit =
          VxTransformTo3d(g->ctx.mc_dc, &g->anchor, &anchor) && Inside(area, anchor.x, anchor.y);
      // The anchor is tried first; only when it misses are the knots searched, up to the first
      // visible one in the area.
      for (int i = 0; !hit && i < ScArrNumOfEle(g->knots); i++) {
        ScKnot *k = KnotAt(g, i);
        hit = Visible(g, k) && Inside(area, k->device.x, k->device.y);
      }
      if (!hit) return 0;
      g->selected = g->selected ? 0 : 1;
      Mark(g, &anchor, g->selected);
      return 1;
    }
    default:
      return 0;
  }
}

int _SelectAllGeo(ScGeo *g, int flag) {
  SC_ASSERT("_SelectAllGeo", g);
  for (int i = 0; i < ScArrNumOfEle(g->knots); i++) KnotAt(g, i)->selected = flag;
  for (int i = 0; i < ScArrNumOfEle(g->elements); i++) ElementAt(g, i)->selected = flag;
  g->selected = flag;
  g->selected_knots = flag ? ScArrNumOfEle(g->knots) : 0;
  g->selected_elements = flag ? ScArrNumOfEle(g->elements) : 0;
  return 1;
}

int _SetKnotSel(ScGeo *g, ScSelectData *sel) {
  SC_ASSERT("_SetKnotSel", g && sel);
  ScKnot *k = static_cast<ScKnot *>(_FindAddressed(g->knots, &sel->address));
  if (!k) return 0;
  // The count moves only when the state really changes, so setting the same state twice leaves it
  // correct.
  if (k->selected && !sel->selected) g->selected_knots--;
  if (!k->selected && sel->selected) g->selected_knots++;
  k->selected = sel->selected;
  return 1;
}

int _GetKnotSel(ScGeo *g, ScSelectData *sel) {
  SC_ASSERT("_GetKnotSel", g && sel);
  ScKnot *k = static_cast<ScKnot *>(_FindAddressed(g->knots, &sel->address));
  if (!k) return 0;
  sel->selected = k->selected;
  return 1;
}

int _SetElementSel(ScGeo *g, ScSelectData *sel) {
  SC_ASSERT("_SetElementSel", g && sel);
  ScElement *e = static_cast<ScElement *>(_FindAddressed(g->elements, &sel->address));
  if (!e) return 0;
  e->selected = sel->selected;
  return 1;
}

int _GetElementSel(ScGeo *g, ScSelectData *sel) {
  SC_ASSERT("_GetElementSel", g && sel);
  ScElement *e = static_cast<ScElement *>(_FindAddressed(g->elements, &sel->address));
  if (!e) return 0;
  sel->selected = e->selected;
  return 1;
}

int _DeleteElement(ScGeo *g, ScGeoAddress *addr) {
  SC_ASSERT("_DeleteElement", g && addr);
  ScElement *e = static_cast<ScElement *>(_FindAddressed(g->elements, addr));
  if (!e) return 0;
  int flag = _GeoUpdateMode(g);
  // The element's knots may now be unused. The flag is only a hint: ScGeoDraw looks for free knots
  // while it is set and then corrects it.
  g->free_knots = 1;
  RemoveElement(g, e, flag);
  _GeoDropFileName(g);
  return 1;
}

// The elements that use the knot are removed first, since RemoveKnot expects a knot without
// elements.
int _DeleteKnot(ScGeo *g, ScGeoAddress *addr) {
  SC_ASSERT("_DeleteKnot", g && addr);
  ScKnot *k = static_cast<ScKnot *>(_FindAddressed(g->knots, addr));
  if (!k) return 0;
  while (k->first) RemoveElement(g, k->first, _GeoUpdateMode(g));
  RemoveKnot(g, k);
  return 1;
}

// The links are brought up to date first, because k->first decides which knots go. After a removal
// i stays where it is, as another knot now stands at that position and the count has dropped by
// one.
void _DeleteUnused(ScGeo *g) {
  SC_ASSERT("_DeleteUnused", g);
  _GeoUpdateConcat(g);
  for (int i = 0; i < ScArrNumOfEle(g->knots);) {
    ScKnot *k = KnotAt(g, i);
    if (k->first) {
      i++;
      continue;
    }
    RemoveKnot(g, k);
  }
  g->free_knots = 0;
}

int _ReplaceKnot(ScGeo *g, ScReplaceData *rep) {
  SC_ASSERT("_ReplaceKnot", g && rep);
  ScKnot *k1 = static_cast<ScKnot *>(_FindAddressed(g->knots, &rep->replaced));
  ScKnot *k2 = static_cast<ScKnot *>(_FindAddressed(g->knots, &rep->replacement));
  // Equal numbers must be refused: each element of the knot would count as already holding k2 and
  // would be deleted without a replacement.
  if (!k1 || !k2 || k1->number == k2->number) {
    ScWarning("_ReplaceKnot", "Ungueltiger Knoten");
    return 0;
  }
  _ReplaceKnotElements(g, k1, k2);
  return 1;
}

// Merges knots closer together than the tolerance. The knots are sorted along the longest side of
// the range, so each one is compared only with its near followers in the list. The neighbour links
// are rebuilt at the end. The comparison is strict, so a tolerance of 0 merges nothing, not even
// coincident knots.
void _SweepGeo(ScGeo *g, double tolerance) {
  SC_ASSERT("_SweepGeo", g);
  if (g->n_values > 0) {
    ScWarning("_SweepGeo", "Mit Postdaten sweepen nicht moeglich");
    return;
  }
  _GeoUpdateConcat(g);
  _GeoUpdateRange(g);
  double t = std::fabs(tolerance);
  VxVector extent;
  VxSubtract(&g->range_max, &g->range_min, &extent);
  int axis = extent.x > extent.y && extent.x > extent.z   ? 0
             : extent.y > extent.x && extent.y > extent.z ? 1
                                                          : 2;
  sweep_axis = axis;
  ScArrForeignSort(g->knots, _SweepCompare);
  // The list from the largest to the smallest coordinate, with weights.
  int n = ScArrNumOfEle(g->knots);
  std::vector<ScKnot *> list(n);
  std::vector<double> weight(n, 1.0);
  for (int i = 0; i < n; i++) list[n - 1 - i] = KnotAt(g, i);
  ScArrFindElement(g->knots, 1);  // number order again; the list keeps its order
  std::vector<bool> gone(n, false);
  for (int h = 0; h < n; h++) {
    if (gone[h]) continue;
    // The scan of head h; after a merge h has left the list and the knot
    // that followed it becomes the head (the next turn of the loop).
    for (int p = h + 1; p < n; p++) {
      if (gone[p]) continue;
      ScKnot *head = list[h], *other = list[p];
      // A distance is never smaller than its part along one axis, so a gap above t on the sorted
      // axis ends the scan. The negated form also stops on a coordinate that is not a number.
      if (!(std::fabs(Given(head, axis) - Given(other, axis)) <= t)) break;
      VxVector diff;
      VxSubtract(&head->given, &other->given, &diff);
      double d = VxLength(&diff);
      if (!(d < t)) continue;
      // The weight is the number of original knots merged into one, which makes the new position
      // their mean. A head at 3 with weight 2 and another at 0 with weight 1 give a step of 2/3 *
      // 3 = 2, the mean of 3, 3 and 0.
      double w = weight[h] + weight[p];
      if (d > 1e-32) {
        VxVector step;
        VxScalarMul(weight[h] / w, &diff, &step);
        VxAdd(&other->given, &step, &other->given);
        _GeoPlaceKnot(g, other);
      }
      weight[p] = w;
      // Elements handed back by the call are removed until it returns null; only then may the head
      // itself be deleted.
      while (ScElement *both = ScEleReplaceKnot(head, other)) {
        g->free_knots = 1;
        RemoveElement(g, both, 0);
      }
      gone[h] = true;
      if (head->selected) g->selected_knots--;
      // list[h] is invalid from here on. That is harmless to the loop, since later heads and their
      // scans use only higher positions. The merged knot keeps its place at p and can merge again.
      ScArrRemoveElement(g->knots, head->number, 0);
      g->range_outdated = g->normals_outdated = g->neighbours_outdated = 1;
      break;
    }
  }
  // The links are built anew from nothing: first every knot's chain is emptied, then each element
  // enters itself. The selected field is cleared before the call because afterwards it tells
  // whether the element has to go.
  for (int i = 0; i < ScArrNumOfEle(g->knots); i++) KnotAt(g, i)->first = nullptr;
  for (int i = 0; i < ScArrNumOfEle(g->elements);) {
    ScElement *e = ElementAt(g, i);
    e->selected = 0;
    ScEleSetNeighbours(e);
    if (e->selected) {
      RemoveElement(g, e, 0);
      g->free_knots = g->neighbours_outdated = g->normals_outdated = 1;
      continue;
    }
    i++;
  }
}

// Here selected serves as a visited mark, so it is cleared on all elements before the first one is
// followed. An element of another type than row 33 ends the operation before any orientation
// starts.
void _OrientateGeo(ScGeo *g) {
  SC_ASSERT("_OrientateGeo", g);
  _GeoUpdateConcat(g);
  int n = ScArrNumOfEle(g->elements);
  for (int i = 0; i < n; i++) {
    ScElement *e = ElementAt(g, i);
    if (e->row != 33) {
      ScWarning("_OrientateGeo", "Nur Dreiecke moeglich");
      return;
    }
    e->selected = 0;
  }
  for (int i = 0; i < n; i++) {
    ScElement *e = ElementAt(g, i);
    // Elements marked in the meantime are passed over; one still unmarked starts a new run.
    if (e->selected) continue;
    e->selected = 1;
    ScEleOrientate(e);
  }
  g->neighbours_outdated = g->normals_outdated = 1;
}

}  // namespace zelv
