// Elements of a geometry.
#include "ScElement.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Sc.h"
#include "ScGeoDraw.h"
#include "ScKnot.h"
#include "ScPrConcat.h"
#include "ScPrUpdate.h"

namespace zelv {

namespace {

// ---- the class table

const int kPolySegments[31][2] = {
    {0, 1},   {1, 2},   {2, 3},   {3, 4},   {4, 5},   {5, 6},   {6, 7},   {7, 8},
    {8, 9},   {9, 10},  {10, 11}, {11, 12}, {12, 13}, {13, 14}, {14, 15}, {15, 16},
    {16, 17}, {17, 18}, {18, 19}, {19, 20}, {20, 21}, {21, 22}, {22, 23}, {23, 24},
    {24, 25}, {25, 26}, {26, 27}, {27, 28}, {28, 29}, {29, 30}, {30, 31}};
// A segment from knot 0 to itself, which lets a free knot pass through the line primitives as a
// point.
const int kKnotSegments[1][2] = {{0, 0}};
const int kTriSegments[3][2] = {{0, 1}, {1, 2}, {2, 0}};
// A face list starts with its corner count, followed by knot positions within the element, so {3,
// 0, 1, 2} is a triangle over knots 0, 1 and 2.
const int kTriPlane[] = {3, 0, 1, 2};
const int *const kTriPlanes[] = {kTriPlane};
const int kQuadSegments[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
const int kQuadPlane[] = {4, 0, 1, 2, 3};
const int *const kQuadPlanes[] = {kQuadPlane};
const int kWedgeSegments[9][2] = {{0, 2}, {2, 1}, {1, 0}, {3, 4}, {4, 5},
                                  {5, 3}, {1, 4}, {3, 0}, {2, 5}};
// Neighbouring faces run along their common edge in opposite directions: kWedge0 goes from 1 to 0
// and kWedge2 from 0 to 1. The normals depend on this, so a corner list must not be reordered on
// its own. The two triangular ends come first because NumNormals covers only the first two faces.
const int kWedge0[] = {3, 0, 2, 1}, kWedge1[] = {3, 3, 4, 5}, kWedge2[] = {4, 0, 1, 4, 3},
          kWedge3[] = {4, 1, 2, 5, 4}, kWedge4[] = {4, 2, 0, 3, 5};
const int *const kWedgePlanes[] = {kWedge0, kWedge1, kWedge2, kWedge3, kWedge4};
const int kHexSegments[12][2] = {{0, 3}, {3, 2}, {2, 1}, {1, 0}, {4, 5}, {5, 6},
                                 {6, 7}, {7, 4}, {1, 5}, {4, 0}, {2, 6}, {3, 7}};
// The same rules hold as for the wedge: the opposite faces 0-3-2-1 and 4-5-6-7 come first, and
// each shared edge is run in both directions.
const int kHex0[] = {4, 0, 3, 2, 1}, kHex1[] = {4, 4, 5, 6, 7}, kHex2[] = {4, 0, 1, 5, 4},
          kHex3[] = {4, 1, 2, 6, 5}, kHex4[] = {4, 2, 3, 7, 6}, kHex5[] = {4, 3, 0, 4, 7};
const int *const kHexPlanes[] = {kHex0, kHex1, kHex2, kHex3, kHex4, kHex5};
const int kStarSegments[4][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}};

// Sets the lowest n bits: Mask(3) is 7. Shifting a 32-bit value by 32 is undefined, so 32 and
// above are answered separately.
constexpr unsigned Mask(int n) { return n >= 32 ? 0xffffffffu : (1u << n) - 1u; }

// The row number is an element's class: 1 for a free knot, 2 to 32 for polylines with that many
// knots, 33 and 34 for triangle and quadrilateral, 35 and 36 for wedge and hexahedron, 37 for the
// star, 38 for hexahedron edges without faces. Row 0 stays zero and stands for no class.
struct Table {
  ScEleType rows[kScEleRows];
  Table() {
    memset(rows, 0, sizeof rows);
    rows[1] = {1, 1, 0, kKnotSegments, nullptr, Mask(1), 0, 0};
    // All polylines share one segment list and use only its beginning: row 5 has 5 knots, 4
    // segments and the mask 15.
    for (int k = 2; k <= 32; k++)
      rows[k] = {k, k - 1, 0, kPolySegments, nullptr, Mask(k - 1), 0, 0};
    rows[33] = {3, 3, 1, kTriSegments, kTriPlanes, Mask(3), Mask(1), 1};
    rows[34] = {4, 4, 1, kQuadSegments, kQuadPlanes, Mask(4), Mask(1), 1};
    rows[35] = {6, 9, 5, kWedgeSegments, kWedgePlanes, Mask(9), Mask(5), 0};
    rows[36] = {8, 12, 6, kHexSegments, kHexPlanes, Mask(12), Mask(6), 0};
    rows[37] = {5, 4, 0, kStarSegments, nullptr, Mask(4), 0, 0};
    rows[38] = {8, 12, 0, kHexSegments, nullptr, Mask(12), 0, 0};
  }
};
// The constructor fills the table during program start, so static initialisers in other files must
// not count on its contents.
const Table kTable;

const ScEleType &TypeOf(const ScElement *e) { return kTable.rows[e->row]; }
// No normal for line classes, one for a triangle or quadrilateral, two for solids. ScEleCreate
// reserves space by the same rule, so the two must change together.
int NumNormals(const ScElement *e) { return TypeOf(e).n_plane < 2 ? TypeOf(e).n_plane : 2; }

// ---- helpers

// The position of the knot numbered `number` in the element, or -1.
int _EleKnotIndex(ScElement *e, int number) {
  // Knots are compared by number and not by address, so numbers must be unique among the knots in
  // use.
  int n = TypeOf(e).n_knot;
  for (int i = 0; i < n; i++)
    if (e->knots[i]->number == number) return i;
  return -1;
}

// The next element after e in the chain of the knot numbered `number`;
// null when e does not use that knot.
ScElement *_EleFindNeighbour(ScElement *e, int number) {
  SC_ASSERT("_EleFindNeighbour", e && (number >= 0));
  int i = _EleKnotIndex(e, number);
  return i < 0 ? nullptr : e->next[i];
}

// The element after `n` in the chain of `k`.
ScElement *NextInChain(ScElement *n, const ScKnot *k) { return _EleFindNeighbour(n, k->number); }

// Translates the requested type and knot count into a table row; a combination without a row gives
// 0. Type 1 with 5 knots gives row 5, type 2 with 4 knots gives 34.
int _EleClassOf(int type, int n_knot) {
  switch (type) {
    case 1:
      return n_knot >= 2 && n_knot <= 32 ? n_knot : 0;
    case 2:
      return n_knot == 3 ? 33 : n_knot == 4 ? 34 : 0;
    case 3:
      return n_knot == 6 ? 35 : n_knot == 8 ? 36 : 0;
    case 4:
      return n_knot == 5 ? 37 : 0;
    case 5:
      return n_knot == 8 ? 38 : 0;
    default:
      return 0;
  }
}

void Keep(ScEleCreateData *d, int a, int b, int c) {
  // The three knots are copied out first, so the order of a, b and c cannot overwrite one still to
  // be read. Keep(d, 0, 2, 3) turns A A B C into A B C; the fourth entry stays but no longer
  // counts.
  ScKnot *k[3] = {d->knots[a], d->knots[b], d->knots[c]};
  for (int i = 0; i < 3; i++) d->knots[i] = k[i];
  d->n_knot = 3;
}

// Updates edges and faces against the elements after e in its knots'
// chains; 0 when e repeats, contains or lies inside one of them.
int _ConcatElement(ScElement *e) {
  SC_ASSERT("_ConcatElement", e);
  const ScEleType &t = TypeOf(e);
  // The counters still hold values from earlier walks, so all are cleared before any is raised. An
  // element in several of the chains must not be cleared after its counting has begun.
  for (int i = 0; i < t.n_knot; i++)
    for (ScElement *n = e->next[i]; n; n = NextInChain(n, e->knots[i])) n->shared = 0;
  // An element stands once in the chain of each of its knots, so afterwards `shared` is the number
  // of knots it has in common with e: triangles A B C and B C D end up with 2.
  for (int i = 0; i < t.n_knot; i++)
    for (ScElement *n = e->next[i]; n; n = NextInChain(n, e->knots[i])) n->shared++;
  e->plane_mask = t.plane_mask;
  e->seg_mask = t.seg_mask;
  e->border_mask = t.seg_mask;
  int result = 1;
  for (int i = 0; i < t.n_knot; i++)
    for (ScElement *n = e->next[i]; n; n = NextInChain(n, e->knots[i])) {
      // One common knot makes no common edge. This also skips elements already handled, whose
      // counter is set to 0 below.
      if (n->shared <= 1) continue;
      const ScEleType &u = TypeOf(n);
      // All knots of one element lie in the other, as when a line runs along the side of a
      // triangle: shared is 2 and the line has 2 knots. The new element is marked but stays
      // linked.
      if (n->shared == t.n_knot || n->shared == u.n_knot) {
        e->selected = 1;
        result = 0;
      }
      ScPrConcatSegment(t.segments, t.n_seg, e->knots, &e->seg_mask, &e->border_mask, u.segments,
                        u.n_seg, n->knots, &n->border_mask);
      // A common face takes at least three common knots, and both elements must have faces.
      if (n->shared > 2 && t.n_plane > 0 && u.n_plane > 0)
        ScPrConcatPlane(t.planes, t.n_plane, e->knots, &e->plane_mask, u.planes, u.n_plane,
                        n->knots, &n->plane_mask);
      // The same neighbour turns up again in the chain of the next common knot; clearing the
      // counter keeps its masks from being treated twice.
      n->shared = 0;
    }
  return result;
}

// Marks a triangle one of whose edges two other elements share already.
void _EleC2Check(ScElement *e) {
  SC_ASSERT("_EleC2Check", e);
  // Only triangles are checked, though the neighbours counted may be of any class.
  if (e->row != 33) return;
  const ScEleType &t = TypeOf(e);
  for (int s = 0; s < t.n_seg; s++) {
    ScKnot *a = e->knots[t.segments[s][0]], *b = e->knots[t.segments[s][1]];
    int count = 0;
    // An element with the edge a-b contains a, so walking the chain of a alone finds them all. The
    // walk stops at the second one found.
    for (ScElement *n = a->first; n; n = NextInChain(n, a)) {
      if (n == e || n->number == e->number) continue;
      const ScEleType &u = TypeOf(n);
      if (ScPrIsC2Neighbour(a->number, b->number, u.segments, u.n_seg, n->knots) && ++count > 1) {
        e->selected = 1;
        return;
      }
    }
  }
}

// Gives the remaining elements at e's edges their segment bits back (e is
// no longer in the chains), and the border bit to the one left alone.
void _UnconcatElement(ScElement *e) {
  SC_ASSERT("_UnconcatElement", e);
  const ScEleType &t = TypeOf(e);
  for (int s = 0; s < t.n_seg; s++) {
    ScKnot *a = e->knots[t.segments[s][0]], *b = e->knots[t.segments[s][1]];
    // A segment from a knot to itself has no neighbours to restore.
    if (a->number == b->number) continue;
    int count = 0;
    ScElement *last = nullptr;
    for (ScElement *n = a->first; n; n = NextInChain(n, a)) {
      const ScEleType &u = TypeOf(n);
      if (ScPrIsC2Neighbour(a->number, b->number, u.segments, u.n_seg, n->knots)) {
        count++;
        last = n;
      }
    }
    // With one element left, the edge becomes its border again. With several, only the last one
    // found gets the segment bit back, which is enough for the edge to be drawn.
    if (count >= 1) {
      const ScEleType &u = TypeOf(last);
      ScPrSetMask(a->number, b->number, u.segments, u.n_seg, last->knots, count == 1,
                  &last->seg_mask, &last->border_mask);
    }
  }
}

void _EleInitNormals(ScElement *e) {
  SC_ASSERT("_EleInitNormals", e);
  for (int i = 0; i < NumNormals(e); i++)
    ScPrNormalGet(TypeOf(e).planes[i], e->knots, &e->normals[i]);
}

// Works out the contribution of e's normals to one knot only, so that _EleUpdateKnotNormals can
// rebuild that knot without touching the others.
void _EleInitSingleKnot(ScElement *e, int number) {
  SC_ASSERT("_EleInitSingleKnot", e);
  if (number == 0) return;
  for (int i = 0; i < NumNormals(e); i++) ScPrNormalSet(TypeOf(e).planes[i], e->knots, number);
}

// Puts e at the head of each chain, so the elements after it are the ones linked earlier. The
// knots must be distinct: with the same knot at positions 0 and 1, next[1] would point to e itself
// and walks along the chain would not end.
void LinkIntoChains(ScElement *e) {
  for (int i = 0; i < TypeOf(e).n_knot; i++) {
    e->next[i] = e->knots[i]->first;
    e->knots[i]->first = e;
  }
}

}  // namespace

const ScEleType *const ScEleTypes = kTable.rows;

// May rewrite the request: a quadrilateral with a repeated knot becomes a triangle, and a triangle
// with one becomes a line. A B B A is first cut to A B B and then to A B, row 2. Callers must use
// the returned row and the changed knot count, not the original ones.
int _EleCheckData(ScEleCreateData *d) {
  int row = _EleClassOf(d->type, d->n_knot);
  if (row == 0) return 0;
  auto num = [d](int i) { return d->knots[i]->number; };
  if (row == 34) {
    if (num(1) == num(0))
      Keep(d, 0, 2, 3);
    else if (num(2) == num(0))
      Keep(d, 0, 1, 3);
    else if (num(3) == num(0))
      Keep(d, 0, 1, 2);
    else if (num(2) == num(1))
      Keep(d, 0, 1, 3);
    else if (num(3) == num(1))
      Keep(d, 0, 1, 2);
    else if (num(3) == num(2))
      Keep(d, 0, 1, 2);
    else
      return 34;
    row = 33;
  }
  if (row == 33) {
    if (num(2) == num(0)) {
      d->n_knot = 2;
    } else if (num(1) == num(0)) {
      // For A A B the third knot moves up, giving A B. In the two other cases the first two knots
      // already differ or are refused below.
      d->knots[1] = d->knots[2];
      d->n_knot = 2;
    } else if (num(2) == num(1)) {
      d->n_knot = 2;
    } else {
      return 33;
    }
    d->type = 1;
    row = 2;
  }
  // Repeats that survive are refused, as in a wedge with a repeated knot or a triangle A A A cut
  // to A A, because the chains need distinct knots.
  for (int i = 0; i < d->n_knot; i++)
    for (int j = i + 1; j < d->n_knot; j++)
      if (num(i) == num(j)) return 0;
  return row;
}

void *ScEleCreate(void *data, int flag) {
  ScEleCreateData *d = static_cast<ScEleCreateData *>(data);
  // The request's knots are an array of the record, present with it.
  if (!data) ScAssertFailed("ScEleCreate", "data && data->knots");
  if (d->n_knot < 0 || d->n_knot > kScMaxEleKnots) return nullptr;
  for (int i = 0; i < d->n_knot; i++)
    if (!d->knots[i]) return nullptr;
  // This comes before the size is worked out, since it may lower the knot count.
  int row = _EleCheckData(d);
  if (row == 0) return nullptr;
  const ScEleType &t = kTable.rows[row];
  if (t.n_knot < 2) return nullptr;
  int n_normals = t.n_plane < 2 ? t.n_plane : 2;
  // Normals, knot pointers and chain links follow the element in one block, so a single free
  // releases them all. The knots themselves are only pointed to and must outlive the element.
  // calloc leaves value null, selected 0 and shared 0.
  size_t size = sizeof(ScElement) + t.n_knot * sizeof(ScKnot *) + t.n_knot * sizeof(ScElement *) +
                n_normals * sizeof(VxVector);
  ScElement *e = static_cast<ScElement *>(calloc(1, size));
  if (!e) ScFatal("ScElementCreate", kScNoMemory);
  e->normals = reinterpret_cast<VxVector *>(e + 1);
  e->knots = reinterpret_cast<ScKnot **>(e->normals + n_normals);
  e->next = reinterpret_cast<ScElement **>(e->knots + t.n_knot);
  e->row = row;
  e->number = d->number;
  // No value index yet; ScEleSetValIndex accepts only 0 and above.
  e->val_index = -1;
  e->plane_mask = t.plane_mask;
  e->seg_mask = t.seg_mask;
  e->border_mask = t.seg_mask;
  for (int i = 0; i < t.n_knot; i++) e->knots[i] = d->knots[i];
  LinkIntoChains(e);
  // The order matters: neighbours are reached through the chains just linked, and the knot normals
  // are rebuilt last from every element at each knot. With any other flag the element is linked,
  // but masks and normals are left to later calls.
  if (flag == 1) {
    _ConcatElement(e);
    _EleC2Check(e);
    _EleInitNormals(e);
    _EleUpdateKnotNormals(e->knots, t.n_knot);
  }
  return e;
}

void ScEleDestroy(void **ele, int flag) {
  SC_ASSERT("ScEleDestroy", ele && *ele);
  ScElement *e = static_cast<ScElement *>(*ele);
  int n = TypeOf(e).n_knot;
  for (int i = 0; i < n; i++) {
    ScKnot *k = e->knots[i];
    // At the head the knot itself is redirected; otherwise the predecessor is sought, whose link
    // for this knot may sit at a different position j.
    if (k->first == e) {
      k->first = e->next[i];
      continue;
    }
    for (ScElement *p = k->first; p;) {
      int j = _EleKnotIndex(p, k->number);
      if (j < 0) break;
      if (p->next[j] == e) {
        p->next[j] = e->next[i];
        break;
      }
      p = p->next[j];
    }
  }
  // This comes after unlinking, so that only remaining elements are counted, and before free,
  // because e's knots are still read. With another flag the neighbours keep their masks and
  // normals, which saves the work when a whole geometry is torn down.
  if (flag == 1) {
    _UnconcatElement(e);
    _EleUpdateKnotNormals(e->knots, n);
  }
  free(e);
  *ele = nullptr;
}

int ScEleGetNumber(void *e) {
  SC_ASSERT("ScEleGetNumber", e);
  return static_cast<ScElement *>(e)->number;
}

void ScEleSetNumber(void *e, int number) {
  SC_ASSERT("ScEleSetNumber", e);
  static_cast<ScElement *>(e)->number = number;
}

// The element must not be in its knots' chains at this point. Linking it again while it is at the
// head would make it its own successor, and the walks in _ConcatElement would not end.
void ScEleSetNeighbours(ScElement *e) {
  SC_ASSERT("ScEleSetNeighbours", e);
  LinkIntoChains(e);
  _ConcatElement(e);
  _EleC2Check(e);
}

// Stores the element's normals and passes them on to its knots. Unlike _EleUpdateKnotNormals, it
// neither zeroes the knot normals beforehand nor normalises them afterwards.
void ScEleInit(ScElement *e) {
  SC_ASSERT("ScEleInit", e);
  for (int i = 0; i < NumNormals(e); i++) {
    ScPrNormalGet(TypeOf(e).planes[i], e->knots, &e->normals[i]);
    ScPrNormalSet(TypeOf(e).planes[i], e->knots, 0);
  }
}

ScKnot **ScEleGetKnots(ScElement *e) {
  SC_ASSERT("ScEleGetKnots", e);
  return e->knots;
}

int ScEleGetNumKnot(ScElement *e) {
  SC_ASSERT("ScEleGetNumKnot", e);
  return TypeOf(e).n_knot;
}

int ScEleGetNumPoly(ScElement *e) {
  SC_ASSERT("ScEleGetNumPoly", e);
  return TypeOf(e).n_plane;
}

// Turns the row back into the type number of a creation request, the reverse of _EleClassOf. A
// reduced quadrilateral answers for what it became, so one cut down to two knots gives 1.
int ScEleGetClass(ScElement *e) {
  SC_ASSERT("ScEleGetClass", e);
  switch (e->row) {
    case 33:
    case 34:
      return 2;
    case 35:
    case 36:
      return 3;
    case 37:
      return 4;
    case 38:
      return 5;
    default:
      return e->row >= 40 ? 0 : 1;
  }
}

void ScEleSetValue(ScElement *e, double *val) {
  SC_ASSERT("ScEleSetValue", e && val);
  // Only the pointer is kept, so the values must stay in place as long as the element is drawn
  // with them.
  e->value = val;
}

int ScEleGetValIndex(ScElement *e) {
  SC_ASSERT("ScEleGetValIndex", e);
  return e->val_index;
}

void ScEleSetValIndex(ScElement *e, int index) {
  SC_ASSERT("ScEleSetValIndex", e && (index >= 0));
  e->val_index = index;
}

void ScEleSetSelected(ScElement *e, int selected) {
  SC_ASSERT("ScEleSetSelected", e);
  e->selected = selected;
}

int ScEleGetSelected(ScElement *e) {
  SC_ASSERT("ScEleGetSelected", e);
  return e->selected;
}

ScElement *ScEleReplaceKnot(ScKnot *k1, ScKnot *k2) {
  SC_ASSERT("ScEleReplaceKnot", k1 && k2);
  if (!k1->first) return nullptr;
  // The whole chain is checked before anything changes. An element using both knots would end up
  // with k2 twice, so it is returned and both knots stay as they were; null means success, or that
  // k1 had no elements.
  for (ScElement *e = k1->first; e; e = NextInChain(e, k1))
    if (_EleKnotIndex(e, k2->number) >= 0) return e;
  for (ScElement *e = k1->first; e;) {
    int i = _EleKnotIndex(e, k1->number);
    // Read before the knot is replaced, since afterwards e can no longer be found under k1's
    // number.
    ScElement *next = e->next[i];
    e->knots[i] = k2;
    // The last element of k1's chain is joined to the old chain of k2. With E1, E2 at k1 and E3 at
    // k2, k2 ends up with E1, E2, E3 and k1 with none.
    if (!next) e->next[i] = k2->first;
    e = next;
  }
  k2->first = k1->first;
  k1->first = nullptr;
  return nullptr;
}

void ScEleOrientate(ScElement *e) {
  SC_ASSERT("ScEleOrientate", e);
  // The depth-first walk over the connected triangles, with a stack of its
  // own: each frame walks the chains of one element's knots in order.
  struct Frame {
    ScElement *e;
    int knot;
    ScElement *n;  // the next element of the current chain
  };
  std::vector<Frame> stack;
  stack.push_back({e, 0, e->knots[0]->first});
  while (!stack.empty()) {
    Frame &f = stack.back();
    // The chain is at its end: go on to the next knot, or leave this element after its last one.
    if (!f.n) {
      if (++f.knot >= TypeOf(f.e).n_knot) {
        stack.pop_back();
        continue;
      }
      f.n = f.e->knots[f.knot]->first;
      continue;
    }
    ScElement *n = f.n;
    // The frame moves on before anything is pushed, because push_back may relocate the stack and
    // leave f dangling.
    f.n = NextInChain(n, f.e->knots[f.knot]);
    // `selected` serves as the visited mark here, so marks left from other uses would stop the
    // walk, and the triangles reached stay marked afterwards.
    if (n->selected) continue;
    const ScEleType &t = TypeOf(f.e), &u = TypeOf(n);
    int r = ScPrCheckOrientation(t.segments, t.n_seg, f.e->knots, u.segments, u.n_seg, n->knots);
    if (n->row != 33 || r == 0) continue;
    // Exchanging two knots reverses the winding, A B C to B A C. next[i] belongs to knots[i], so
    // the links must be exchanged along with them or the chains would break.
    if (r == -1) {
      ScKnot *k = n->knots[0];
      n->knots[0] = n->knots[1];
      n->knots[1] = k;
      ScElement *x = n->next[0];
      n->next[0] = n->next[1];
      n->next[1] = x;
    }
    n->selected = 1;
    stack.push_back({n, 0, n->knots[0]->first});  // f is not used after this
  }
}

VxPoint3d *ScEleSelect(ScGeoDrawContext *ctx, ScElement *e, ScArea *area) {
  SC_ASSERT("ScEleSelect", ctx && e && area);
  // The result points to this static, so the next successful call overwrites it.
  static VxPoint3d centre;
  int n = TypeOf(e).n_knot;
  long long x = 0, y = 0, z = 0;
  for (int i = 0; i < n; i++) {
    const ScKnot *k = e->knots[i];
    // A device position counts only if it was computed in the current pass; a single outdated knot
    // makes the element unselectable.
    if (k->dev_stamp != ctx->pass) return nullptr;
    x += k->device.x;
    y += k->device.y;
    z += k->device.z;
  }
  // The mean of the corners, summed in 64 bits and cut towards zero: x values 10, 20 and 34 give
  // 64 / 3 = 21.
  VxPoint3d c = {static_cast<int>(x / n), static_cast<int>(y / n), static_cast<int>(z / n)};
  // Both edges count as inside: x = 100 with width 50 accepts 100 to 150. The sums are widened so
  // that a large area cannot overflow an int.
  if (c.x < area->x ||
      static_cast<long long>(c.x) > static_cast<long long>(area->x) + area->width ||
      c.y < area->y || static_cast<long long>(c.y) > static_cast<long long>(area->y) + area->height)
    return nullptr;
  // Selecting toggles, so a second hit on the same element deselects it while still returning its
  // centre.
  e->selected = !e->selected;
  centre = c;
  return &centre;
}

void _EleUpdateKnotNormals(ScKnot **knots, int count) {
  for (int i = 0; i < count; i++) {
    ScKnot *k = knots[i];
    // A knot that no element uses keeps its present normal.
    if (!k->first) continue;
    // Contributions add up over all elements of the chain, so the sum must start from zero and be
    // brought to unit length only at the end.
    VxSet(&k->normal, 0.0);
    for (ScElement *e = k->first; e; e = NextInChain(e, k)) _EleInitSingleKnot(e, k->number);
    VxNormalize(&k->normal);
  }
}

}  // namespace zelv
