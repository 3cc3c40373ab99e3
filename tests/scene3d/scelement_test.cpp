// Knots and elements of a geometry: rows, shared edges and faces, normals
// and orientation.
#include "scene3d/ScElement.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "scene3d/ScGeo.h"
#include "scene3d/ScGeoDraw.h"
#include "scene3d/ScKnot.h"
#include "scene3d/ScPrConcat.h"
#include "scene3d/ScPrUpdate.h"

namespace {

using namespace zelv;

// Knots numbered 1 .. n (all at the origin unless placed) and the elements
// made over them, destroyed in reverse order.
class Mesh {
 public:
  // One entry more than n lets a knot's number serve as its index. The vector must keep its size
  // from here on, because the elements point into it.
  explicit Mesh(int n) : knots_(n + 1) {
    VxVector origin = {0, 0, 0};
    for (int i = 0; i <= n; i++) ScKnotInit(&knots_[i], i, &origin);
  }
  // The loop ends because Destroy takes the element off the list. The knots go after this body, as
  // members do, so they are still there while the elements are being destroyed.
  ~Mesh() {
    while (!elements_.empty()) Destroy(elements_.back(), 0);
  }
  ScKnot *K(int number) { return &knots_[number]; }
  void Place(int number, double x, double y, double z) { knots_[number].position = {x, y, z}; }
  // Number 0 stands for one more than the current list length, so a number can come up again after
  // a Destroy. A refused request returns null and is not listed. The caller keeps the knot numbers
  // within 0 .. n and their count within d.knots.
  ScElement *Make(int type, std::vector<int> numbers, int flag = 1, int number = 0) {
    ScEleCreateData d = {};
    d.number = number ? number : static_cast<int>(elements_.size()) + 1;
    d.type = type;
    d.n_knot = static_cast<int>(numbers.size());
    for (size_t i = 0; i < numbers.size(); i++) d.knots[i] = K(numbers[i]);
    ScElement *e = static_cast<ScElement *>(ScEleCreate(&d, flag));
    if (e) elements_.push_back(e);
    return e;
  }
  // The element leaves the list first, otherwise the destructor would destroy it a second time.
  // ScEleDestroy gets the address of a local copy, so the caller's own pointer is not changed and
  // must not be used afterwards.
  void Destroy(ScElement *e, int flag) {
    for (size_t i = 0; i < elements_.size(); i++)
      if (elements_[i] == e) elements_.erase(elements_.begin() + static_cast<long>(i));
    void *p = e;
    ScEleDestroy(&p, flag);
  }

 private:
  std::vector<ScKnot> knots_;
  std::vector<ScElement *> elements_;
};

// The element's own corner order is kept, because the tests read turns out of it: {2, 3, 4} turned
// shows up as {3, 2, 4}.
std::vector<int> KnotNumbers(ScElement *e) {
  std::vector<int> out;
  for (int i = 0; i < ScEleGetNumKnot(e); i++) out.push_back(e->knots[i]->number);
  return out;
}

std::vector<int> Seq(int first, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; i++) out.push_back(first + i);
  return out;
}

TEST(ScElement, RowsOfRequests) {
  // A type 2 request drops repeated knots and is judged by what is left: {1, 2, 2, 3} becomes the
  // triangle row 33, {4, 5, 4} the two-knot row 2 with class 1, and {6, 6, 6} is refused. Types 1
  // and 3 with a repeat are refused outright.
  struct Case {
    int type;
    std::vector<int> knots;
    int row;  // 0: refused
    std::vector<int> made;
    int type_after;
  } cases[] = {
      {2, {1, 2, 2, 3}, 33, {1, 2, 3}, 2}, {2, {1, 1, 2, 3}, 33, {1, 2, 3}, 2},
      {2, {1, 2, 3, 1}, 33, {1, 2, 3}, 2}, {2, {1, 2, 3, 3}, 33, {1, 2, 3}, 2},
      {2, {4, 5, 4}, 2, {4, 5}, 1},        {2, {4, 4, 5}, 2, {4, 5}, 1},
      {2, {4, 5, 5}, 2, {4, 5}, 1},        {2, {6, 6, 6}, 0, {}, 0},
      {2, {1, 1, 2, 2}, 2, {1, 2}, 1},     {1, {1, 2, 1}, 0, {}, 0},
      {2, {1, 2, 3, 4, 5}, 0, {}, 0},      {1, {7}, 0, {}, 0},
      {1, Seq(1, 32), 32, Seq(1, 32), 1},  {2, {1, 2, 3, 4}, 34, {1, 2, 3, 4}, 2},
      {3, Seq(1, 6), 35, Seq(1, 6), 3},    {3, {1, 2, 3, 4, 5, 1}, 0, {}, 0},
      {3, Seq(1, 8), 36, Seq(1, 8), 3},    {4, Seq(1, 5), 37, Seq(1, 5), 4},
      {5, Seq(1, 8), 38, Seq(1, 8), 5},    {6, Seq(1, 8), 0, {}, 0},
  };
  for (const Case &c : cases) {
    // A mesh for each case keeps its element from meeting neighbours of the case before; 40 knots
    // have room for the longest list, Seq(1, 32).
    Mesh mesh(40);
    ScElement *e = mesh.Make(c.type, c.knots, 0);
    SCOPED_TRACE(testing::Message() << "type " << c.type << " " << testing::PrintToString(c.knots));
    if (c.row == 0) {
      EXPECT_EQ(e, nullptr);
      continue;
    }
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->row, c.row);
    EXPECT_EQ(KnotNumbers(e), c.made);
    EXPECT_EQ(ScEleGetClass(e), c.type_after);
    EXPECT_EQ(e->val_index, -1);
    // Made with flag 0, the element must show the masks just as its row in the table has them.
    EXPECT_EQ(e->seg_mask, ScEleTypes[c.row].seg_mask);
    EXPECT_EQ(e->plane_mask, ScEleTypes[c.row].plane_mask);
    // The class answers the type with which the same knots make the same row.
    Mesh again(40);
    // For {4, 5, 4} this makes type 1 over {4, 5}, which must land in row 2 again.
    ScElement *twin = again.Make(ScEleGetClass(e), c.made, 0);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->row, c.row);
  }
}

TEST(ScElement, SharedEdgeIsDrawnOnceAndIsNoBorder) {
  Mesh mesh(5);
  ScElement *first = mesh.Make(2, {1, 2, 3});
  ScElement *second = mesh.Make(2, {3, 2, 4});
  // Segments (0,1) (1,2) (2,0): (2,3) is segment 1 of the first and 0 of the second.
  EXPECT_EQ(first->seg_mask, 07u);
  // Bit 1 leaves the border mask, 07 to 05, but stays in seg_mask: the first element goes on
  // drawing the shared edge.
  EXPECT_EQ(first->border_mask, 05u);
  // The second element loses its bit 0 in both masks, 07 to 06, so the edge is not drawn twice.
  EXPECT_EQ(second->seg_mask, 06u);
  EXPECT_EQ(second->border_mask, 06u);
  EXPECT_EQ(first->selected, 0);
  EXPECT_EQ(second->selected, 0);

  // Removing the second gives the first its border back.
  mesh.Destroy(second, 1);
  EXPECT_EQ(first->seg_mask, 07u);
  EXPECT_EQ(first->border_mask, 07u);
  // Knot 4 belonged to the second element alone, so its chain is empty now; knot 2 was in both and
  // keeps the first.
  EXPECT_EQ(mesh.K(4)->first, nullptr);
  EXPECT_EQ(mesh.K(2)->first, first);
}

TEST(ScElement, OverloadedEdgeAndRepeatAreMarked) {
  Mesh mesh(6);
  mesh.Make(2, {1, 2, 3});
  mesh.Make(2, {3, 2, 4});
  // Edge 2-3 already has two elements, so a third one on it is marked.
  ScElement *third = mesh.Make(2, {2, 3, 5});
  EXPECT_EQ(third->selected, 1);
  mesh.Destroy(third, 1);
  // A rotation of {1, 2, 3}: the same triangle counts as a repeat even when it starts at another
  // corner.
  ScElement *repeat = mesh.Make(2, {3, 1, 2});
  EXPECT_EQ(repeat->selected, 1);
  mesh.Destroy(repeat, 1);
  // This one meets {3, 2, 4} along 3-4, an edge with one element so far, and therefore stays
  // unmarked.
  ScElement *apart = mesh.Make(2, {3, 4, 6});
  EXPECT_EQ(apart->selected, 0);
}

TEST(ScElement, HexahedraSharingAFaceDrawItNeither) {
  Mesh mesh(12);
  ScElement *lower = mesh.Make(3, {1, 2, 3, 4, 5, 6, 7, 8});
  // The upper one's bottom face (corners 0, 3, 2, 1) is 5, 8, 7, 6: the
  // lower one's top face 5, 6, 7, 8 in the opposite order.
  ScElement *upper = mesh.Make(3, {5, 6, 7, 8, 9, 10, 11, 12});
  // Of the six face bits 0x3F the lower element loses bit 1, its top, and the upper one bit 0, its
  // bottom.
  EXPECT_EQ(lower->plane_mask, 0x3Du);
  EXPECT_EQ(upper->plane_mask, 0x3Eu);
  // Bits 0 to 3 are the bottom edges, which the upper element gives up in both masks because the
  // lower one draws them.
  EXPECT_EQ(upper->seg_mask, 0xFF0u);
  EXPECT_EQ(upper->border_mask, 0xFF0u);
  EXPECT_EQ(lower->seg_mask, 0xFFFu);
  // The lower element keeps drawing its top edges, bits 4 to 7, but they are no border any more:
  // 0xFFF becomes 0xF0F.
  EXPECT_EQ(lower->border_mask, 0xF0Fu);
  EXPECT_EQ(upper->selected, 0);
}

TEST(ScElement, FacesInTheSameCyclicOrderStay) {
  Mesh mesh(4);
  ScElement *a = mesh.Make(2, {1, 2, 3, 4}, 0);
  // Both lists run 1, 2, 3, 4 round the face, the second from another corner. Two faces cancel
  // when they run in opposite orders, so both bits must survive the call below.
  ScElement *b = mesh.Make(2, {2, 3, 4, 1}, 0);
  const ScEleType &t = ScEleTypes[34];
  ScPrConcatPlane(t.planes, 1, b->knots, &b->plane_mask, t.planes, 1, a->knots, &a->plane_mask);
  EXPECT_EQ(a->plane_mask, 1u);
  EXPECT_EQ(b->plane_mask, 1u);
}

TEST(ScElement, CheckOrientation) {
  struct Case {
    // The answer is 1 when the common edge runs in opposite directions, as 2-3 against 3-2, and -1
    // when both run it alike. Without a common edge it is 0, also when one knot is shared, as in
    // the last case.
    std::vector<int> a, b;
    int result;
  } cases[] = {
      {{1, 2, 3}, {3, 2, 4}, 1},
      {{1, 2, 3}, {2, 3, 4}, -1},
      {{1, 2, 3}, {4, 5, 6}, 0},
      {{1, 2, 3}, {3, 4, 5}, 0},
  };
  for (const Case &c : cases) {
    Mesh mesh(6);
    ScElement *a = mesh.Make(2, c.a, 0), *b = mesh.Make(2, c.b, 0);
    const ScEleType &t = ScEleTypes[33];
    EXPECT_EQ(ScPrCheckOrientation(t.segments, 3, a->knots, t.segments, 3, b->knots), c.result)
        << testing::PrintToString(c.a) << " " << testing::PrintToString(c.b);
  }
}

TEST(ScElement, SetMaskSetsOnlyTheJoiningSegment) {
  Mesh mesh(4);
  ScElement *e = mesh.Make(2, {1, 2, 3}, 0);
  // Both masks start empty so that a bit found later can come from ScPrSetMask alone.
  e->seg_mask = e->border_mask = 0;
  const ScEleType &t = ScEleTypes[33];
  // Knot 4 is not in the element, so 1-4 joins nothing and neither mask may change, although the
  // border argument is 1.
  ScPrSetMask(1, 4, t.segments, 3, e->knots, 1, &e->seg_mask, &e->border_mask);
  EXPECT_EQ(e->seg_mask, 0u);
  EXPECT_EQ(e->border_mask, 0u);
  // Segment 1 runs 2-3 and is found from 3-2 as well. With 0 as the argument before the masks, the
  // border bit stays clear.
  ScPrSetMask(3, 2, t.segments, 3, e->knots, 0, &e->seg_mask, &e->border_mask);
  EXPECT_EQ(e->seg_mask, 2u);
  EXPECT_EQ(e->border_mask, 0u);
  EXPECT_EQ(ScPrIsC2Neighbour(3, 1, t.segments, 3, e->knots), 1);
  EXPECT_EQ(ScPrIsC2Neighbour(3, 4, t.segments, 3, e->knots), 0);
  // A segment count of 0 leaves nothing to search, so even the true edge 3-1 is not found.
  EXPECT_EQ(ScPrIsC2Neighbour(3, 1, t.segments, 0, e->knots), 0);
}

TEST(ScElement, OrientationTurnsTheNeighbour) {
  Mesh mesh(4);
  ScElement *first = mesh.Make(2, {1, 2, 3});
  ScElement *second = mesh.Make(2, {2, 3, 4});
  // The start element's mark is set by hand; the neighbour must carry it too once it has been
  // turned.
  first->selected = 1;
  ScEleOrientate(first);
  EXPECT_EQ(KnotNumbers(second), (std::vector<int>{3, 2, 4}));
  EXPECT_EQ(second->selected, 1);
  // The chains still list every element of each knot.
  for (int k = 2; k <= 3; k++) {
    int found = 0;
    for (ScElement *e = mesh.K(k)->first; e;) {
      found++;
      // An element has one next link for each corner, so the walk needs the corner at which it
      // holds this knot. Turning swaps corners 0 and 1, and their links must swap along, or the
      // walk would go over to another knot's chain.
      int i = 0;
      while (e->knots[i] != mesh.K(k)) i++;
      e = e->next[i];
    }
    EXPECT_EQ(found, 2) << k;
  }
}

TEST(ScElement, ReplaceKnotMovesTheChainOrAnswersTheBlockingElement) {
  Mesh mesh(5);
  ScElement *a = mesh.Make(2, {1, 2, 3});
  ScElement *b = mesh.Make(2, {2, 3, 4});
  // Element b already holds knot 4 and would have it twice, so it is the answer. Element a could
  // take the change, yet it stays untouched: nothing is moved when one element blocks.
  EXPECT_EQ(ScEleReplaceKnot(mesh.K(3), mesh.K(4)), b);
  EXPECT_EQ(KnotNumbers(a), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ScEleReplaceKnot(mesh.K(5), mesh.K(1)), nullptr);  // no elements
  // Null means success here as well, so the checks below must show that the chain moved.
  EXPECT_EQ(ScEleReplaceKnot(mesh.K(1), mesh.K(5)), nullptr);
  EXPECT_EQ(KnotNumbers(a), (std::vector<int>{5, 2, 3}));
  EXPECT_EQ(mesh.K(1)->first, nullptr);
  EXPECT_EQ(mesh.K(5)->first, a);
}

TEST(ScElement, NormalOfCollinearCornersIsDegenerate) {
  Mesh mesh(3);
  mesh.Place(1, 0, 0, 0);
  mesh.Place(2, 1, 1, 1);
  mesh.Place(3, 3, 3, 3);
  ScElement *e = mesh.Make(2, {1, 2, 3}, 0);
  VxVector n;
  // The corners lie on the line x = y = z, so the cross product is zero and no normal exists.
  EXPECT_EQ(ScPrNormalGet(ScEleTypes[33].planes[0], e->knots, &n), 0);
  // The element points at the knots, so moving them is enough and it need not be made anew.
  mesh.Place(3, 0, 1, 0);
  mesh.Place(2, 1, 0, 0);
  EXPECT_EQ(ScPrNormalGet(ScEleTypes[33].planes[0], e->knots, &n), 1);
  EXPECT_NEAR(n.z, 1.0, 1e-12);
}

TEST(ScElement, RightAngledCornerAddsItsAngleTimesTheTriangleNormal) {
  Mesh mesh(3);
  mesh.Place(1, 0, 0, 0);
  mesh.Place(2, 2, 0, 0);
  mesh.Place(3, 0, 1, 0);
  ScElement *e = mesh.Make(2, {1, 2, 3}, 0);
  ScPrNormalSet(ScEleTypes[33].planes[0], e->knots, 1);
  // The corner angle is pi / 2. The tolerance leaves room for the rounded 1.5708.
  EXPECT_NEAR(mesh.K(1)->normal.z, 1.5708 * 2, 1e-4);  // the triangle normal is (0, 0, 2)
  EXPECT_EQ(mesh.K(2)->normal.z, 0.0);
  // With key 0 every corner adds its angle; the angles sum to pi.
  VxSet(&mesh.K(1)->normal, 0);
  ScPrNormalSet(ScEleTypes[33].planes[0], e->knots, 0);
  double sum = mesh.K(1)->normal.z + mesh.K(2)->normal.z + mesh.K(3)->normal.z;
  EXPECT_NEAR(sum, M_PI * 2, 1e-12);
}

TEST(ScElement, KnotNormalsFollowTheirElements) {
  Mesh mesh(4);
  mesh.Place(1, 0, 0, 0);
  mesh.Place(2, 1, 0, 0);
  mesh.Place(3, 0, 1, 0);
  mesh.Place(4, 0, 0, 1);
  ScElement *floor = mesh.Make(2, {1, 2, 3});
  EXPECT_NEAR(floor->normals[0].z, 1.0, 1e-12);
  EXPECT_NEAR(mesh.K(1)->normal.z, 1.0, 1e-12);
  ScElement *wall = mesh.Make(2, {1, 4, 2});  // normal (0, 1, 0)
  EXPECT_NEAR(wall->normals[0].y, 1.0, 1e-12);
  // Both elements have a right angle at knot 1 and so weigh the same: (0, 0, 1) and (0, 1, 0) add
  // up to a vector that has these components at length 1.
  EXPECT_NEAR(mesh.K(1)->normal.y, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(mesh.K(1)->normal.z, std::sqrt(0.5), 1e-12);
  mesh.Destroy(wall, 1);
  EXPECT_NEAR(mesh.K(1)->normal.z, 1.0, 1e-12);
}

TEST(ScElement, SelectByAreaUsesTheCentreOfTheCurrentPass) {
  Mesh mesh(3);
  ScElement *e = mesh.Make(2, {1, 2, 3}, 0);
  ScGeoDrawContext ctx = {};
  ctx.pass = 4;
  // The centre is (10 / 3, 11 / 3, 3 / 3), cut to whole numbers as (3, 3, 1); 11 / 3 tells cutting
  // from rounding.
  const VxPoint3d points[3] = {{0, 0, 0}, {10, 0, 3}, {0, 11, 0}};
  for (int i = 0; i < 3; i++) {
    mesh.K(i + 1)->device = points[i];
    mesh.K(i + 1)->dev_stamp = 4;
  }
  // The first area starts at 4, 4, just past the centre. The second sits exactly on it with its
  // last two fields 0 and must still catch it.
  ScArea miss = {4, 4, 10, 10}, hit = {3, 3, 0, 0};
  EXPECT_EQ(ScEleSelect(&ctx, e, &miss), nullptr);
  VxPoint3d *centre = ScEleSelect(&ctx, e, &hit);
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(centre->x, 3);
  EXPECT_EQ(centre->y, 3);
  EXPECT_EQ(centre->z, 1);
  EXPECT_EQ(e->selected, 1);
  // A second hit takes the selection back but still answers the centre, so the pointer tells of a
  // hit, not of the new state.
  EXPECT_NE(ScEleSelect(&ctx, e, &hit), nullptr);
  EXPECT_EQ(e->selected, 0);
  // One knot with an old stamp is enough to leave the element without a centre.
  mesh.K(2)->dev_stamp = 3;  // not projected in this pass
  EXPECT_EQ(ScEleSelect(&ctx, e, &hit), nullptr);
}

// Knots made one after another start cache lines side by side; removed
// ones, taken out in any order, give their room to new knots, and a knot
// overwritten whole spoils none of its neighbours.
TEST(ScKnot, MadeSideBySideAndRemovedOneByOne) {
  const int n = 300;
  std::vector<void *> knots;
  auto make = [](int number) {
    ScKnotData d = {};
    d.address.number = number;
    d.x = number;
    d.y = -number;
    d.z = 0.5;
    return ScKnotCreate(&d, 0);
  };
  // Checks the values given and the zeros a new knot starts with, so bytes left by an earlier knot
  // in the same room would show.
  auto fresh = [](void *p, int number) {
    const ScKnot *k = static_cast<const ScKnot *>(p);
    return k->number == number && k->position.x == number && k->given.y == -number &&
           k->homogeneous.w == 1.0 && k->hom_stamp == 0 && k->dev_stamp == 0 && !k->first &&
           !k->value && k->normal.x == 0.0;
  };
  for (int i = 1; i <= n; i++) knots.push_back(make(i));
  // Counts the neighbours that are not exactly 256 bytes, four cache lines, apart.
  int apart = 0;
  for (int i = 0; i < n; i++) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(knots[i]) % 64, 0u) << i;
    EXPECT_TRUE(fresh(knots[i], i + 1)) << i;
    if (i > 0 && static_cast<char *>(knots[i]) - static_cast<char *>(knots[i - 1]) != 256) apart++;
  }
#if !defined(__SANITIZE_ADDRESS__)
  // For 300 knots this allows 5 breaks.
  EXPECT_LE(apart, n / 64 + 1);  // only where a new block begins
#endif
  // Every third knot overwritten whole, then every other one removed.
  for (int i = 0; i < n; i += 3) memset(knots[i], 0xff, sizeof(ScKnot));
  // The even indices include 0, 6, 12 and so on, which are filled with 0xff: removal has to work
  // whatever the knot contains.
  for (int i = 0; i < n; i += 2) {
    ScKnotDestroy(&knots[i], 0);
    EXPECT_EQ(knots[i], nullptr);
  }
  // Numbers from 1000 on tell the new knots from the first ones.
  for (int i = 0; i < n; i += 2) knots[i] = make(1000 + i);
  for (int i = 1; i < n; i += 2) {
    if (i % 3 == 0) continue;  // overwritten
    EXPECT_TRUE(fresh(knots[i], i + 1)) << i;
  }
  for (int i = 0; i < n; i += 2) EXPECT_TRUE(fresh(knots[i], 1000 + i)) << i;
  // The set drops equal addresses, so a room given out twice would make it smaller.
  EXPECT_EQ(std::set<void *>(knots.begin(), knots.end()).size(), knots.size());
  // Removed backwards, from the middle out and forwards.
  for (int i = n - 1; i >= 0; i -= 3) ScKnotDestroy(&knots[i], 0);
  // ScKnotDestroy sets the pointer to null, which is how these walks skip the knots already
  // removed.
  for (int i = n / 2; i < n; i++)
    if (knots[i]) ScKnotDestroy(&knots[i], 0);
  for (int i = 0; i < n / 2; i++)
    if (knots[i]) ScKnotDestroy(&knots[i], 0);
}

}  // namespace
