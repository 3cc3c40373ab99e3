// The geometry object: resources, lazy updates, editing operations and
// post-processing values.
#include "scene3d/ScGeo.h"
#include "scene3d/ScPrConcat.h"
#include "support/stack.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace zelv;

// Tests a mesh of numbered knots and elements, mostly through its set and get calls, and looks
// into its fields where a call would hide the state. The fixture makes a new geometry for each
// test, and its helpers pack plain arguments into the request records and return the resulting
// number or value. Much of the derived state (normals, range, neighbours) is marked outdated and
// computed later, so several tests call the update functions before they read fields.
// Post-processing values need an entry first, which then becomes the target of the values added;
// once an entry exists, adding, renumbering and sweeping are refused.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Infinities and NaN are tried separately from large numbers: a NaN compares false with both
// limits, so a clamp alone would not catch it.
const double kInf = std::numeric_limits<double>::infinity();

// The helpers hide the address records. Tests that need a field of the geometry itself go through
// g, which one test also replaces with a new object.
class ScGeoTest : public testing::Test {
 protected:
  void SetUp() override { g = static_cast<ScGeo *>(ScGeoCreate("mesh")); }
  void TearDown() override { ScGeoDestroy(g); }

  // Returns the number that the geometry wrote back into the address, or 0 when the knot was
  // refused. A number of 0 or below asks for the next automatic one.
  int Knot(int number, double x, double y, double z) {
    // With a first address field of 0 the knot is named by its number. With 1 the third field is a
    // position, counted from 0, and the number is filled in by the call.
    ScKnotData d = {{0, number, 0}, x, y, z};
    return ScGeoSet(g, ScGeoKNOT, &d) ? d.address.number : 0;
  }
  // The knots are copied without a length check, so the list must fit into the record's array.
  int Element(int type, std::vector<int> knots, int number = 0) {
    ScEleData d = {};
    d.address.number = number;
    d.type = type;
    d.n_knot_number = static_cast<int>(knots.size());
    for (size_t i = 0; i < knots.size(); i++) d.knot_numbers[i] = knots[i];
    return ScGeoSet(g, ScGeoELEMENT, &d) ? d.address.number : 0;
  }
  std::vector<int> ElementKnots(int number) {
    ScEleData d = {};
    d.address.number = number;
    ScGeoGet(g, ScGeoELEMENT, &d);
    // The record starts zeroed, so an element that doesn't exist yields an empty list. The
    // replacement test relies on this.
    return std::vector<int>(d.knot_numbers, d.knot_numbers + d.n_knot_number);
  }
  int Int(int resource) {
    // An unlikely start value makes a get that writes nothing show up as a wrong number and not as
    // a plausible 0.
    int value = -12345;
    ScGeoGet(g, resource, &value);
    return value;
  }
  double Double(int resource) {
    double value = -12345;
    ScGeoGet(g, resource, &value);
    return value;
  }
  // The coordinates as they were given, before transformation and displacement. The placed point
  // is the knot's position field.
  VxVector Given(int number) {
    ScKnotData d = {{0, number, 0}, 0, 0, 0};
    ScGeoGet(g, ScGeoKNOT, &d);
    return {d.x, d.y, d.z};
  }
  ScKnot *FindKnot(int number) { return static_cast<ScKnot *>(ScArrFindElement(g->knots, number)); }
  // Knots 1 2 3 4 of the unit square and the triangles 1 2 3, 3 2 4.
  void Square() {
    Knot(1, 0, 0, 0);
    Knot(2, 1, 0, 0);
    Knot(3, 0, 1, 0);
    Knot(4, 1, 1, 0);
    Element(2, {1, 2, 3});
    // The shared edge runs 2 to 3 in the first triangle and 3 to 2 here, so both face the same
    // way, towards positive z.
    Element(2, {3, 2, 4});
  }
  // A successful call also makes the entry the active one, which AddValues fills. Naming an
  // existing entry again with the same type switches back to it.
  int AddEntry(int type, const char *name) {
    ScValEntryData d = {type, name};
    return ScGeoSet(g, ScGeoVALUE_ENTRY, &d);
  }
  // The number means a knot or an element, depending on the type of the active entry.
  int AddValues(int number, std::vector<double> values) {
    ScValData d = {};
    d.address.number = number;
    d.count = static_cast<int>(values.size());
    for (size_t i = 0; i < values.size(); i++) d.values[i] = values[i];
    return ScGeoSet(g, ScGeoVALUES, &d);
  }
  // Chooses the entry `name` for reading (its type into *type) and reads
  // the values of record `number` into *read.
  int Read(const char *name, int number, ScValData *read, int *type = nullptr) {
    ScValEntryData request = {0, name};
    // This get has a side effect: it selects the entry from which the next read of values takes
    // its data. The type is copied out before that read, so it is known even when the read fails.
    ScGeoGet(g, ScGeoVALUE_ENTRY, &request);
    if (type) *type = request.type;
    *read = {};
    read->address.number = number;
    // A count of -1 shows whether the call really set it, for instance to 0 for an entry without
    // values.
    read->count = -1;
    return ScGeoGet(g, ScGeoVALUES, read);
  }
  // The warnings that `f` prints.
  template <typename F>
  std::string Warnings(F f) {
    // Google Test allows one stderr capture at a time, so calls of this helper must not be nested.
    // Results of `f` come out through variables it captures by reference.
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
  }

  ScGeo *g = nullptr;
};

TEST_F(ScGeoTest, Defaults) {
  EXPECT_STREQ(ScGeoGetName(g), "mesh");
  EXPECT_EQ(g->head.type, 1);
  EXPECT_EQ(g->head.user_1, 0);
  EXPECT_EQ(g->head.user_2, 1);
  EXPECT_EQ(Int(ScGeoMODE), 3);
  EXPECT_EQ(Double(ScGeoHUE), 0.0);
  EXPECT_EQ(Double(ScGeoSHRINK), 0.0);
  EXPECT_EQ(Int(ScGeoALLOW_FLIP), 1);
  for (int id : {ScGeoFLIP_NORMALS, ScGeoSHOW_BOUNDING_BOX, ScGeoELEMENT_MARKERS,
                 ScGeoSHOW_ELEMENT_BORDER, ScGeoSHOW_ELEMENT_LABEL, ScGeoGEOMETRY_MARKER,
                 ScGeoKNOT_MARKERS, ScGeoSHOW_KNOT_LABEL, ScGeoSELECTED, ScGeoSELECTED_KNOTS,
                 ScGeoSELECTED_ELEMENTS, ScGeoKNOT_COUNT, ScGeoELEMENT_COUNT})
    EXPECT_EQ(Int(id), 0) << id;
  VxMatrix m;
  ScGeoGet(g, ScGeoTRANSFORMATION, m);
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) EXPECT_EQ(m[j][i], i == j ? 1.0 : 0.0);
  EXPECT_EQ(g->n_values, 0);
  // The five built-in quantities are counted here although n_values, the number of added entries,
  // is 0.
  EXPECT_EQ(ScGeoGetNumValue(g), 5);
  const char *names[] = {"X-Koordinate", "Y-Koordinate", "Z-Koordinate", "Normalen",
                         "Verschiebungen"};
  for (int i = 0; i < 5; i++) EXPECT_STREQ(ScGeoGetValName(g, i), names[i]);
  EXPECT_EQ(ScGeoGetValName(g, 5), nullptr);
  // The sum 3 means that all three flags are set: a new geometry has computed nothing yet.
  EXPECT_EQ(g->normals_outdated + g->range_outdated + g->neighbours_outdated, 3);
  EXPECT_EQ(g->box->row, 38);
  EXPECT_EQ(g->ctx.font.name, 2);
  EXPECT_EQ(g->ctx.font.size, 14);
  EXPECT_EQ(g->ctx.value_mode, 1);
}

TEST_F(ScGeoTest, AutomaticKnotNumbers) {
  EXPECT_EQ(Knot(0, 0, 0, 0), 1);
  EXPECT_EQ(Knot(0, 1, 0, 0), 2);
  EXPECT_EQ(Knot(-3, 2, 0, 0), 3);
  EXPECT_EQ(Int(ScGeoFIRST_KNOT), 1);
  EXPECT_EQ(Int(ScGeoKNOT_STEP), 1);
  EXPECT_EQ(Knot(2, 5, 5, 5), 0);  // taken
  EXPECT_EQ(Int(ScGeoKNOT_COUNT), 3);
  // Three knots without elements still give 1, so this is a flag and not a count.
  EXPECT_EQ(g->free_knots, 1);
}

TEST_F(ScGeoTest, ElementWithAMissingKnotWarns) {
  Knot(1, 0, 0, 0);
  Knot(2, 1, 0, 0);
  int result = -1;
  EXPECT_EQ(Warnings([&] {
              result = Element(1, {1, 7});
            }),
            "scene warning: _AddElement: Ungueltiger Knoten\n");
  EXPECT_EQ(result, 0);
  // The refused element used up no number, so the first valid one gets 1.
  EXPECT_EQ(Element(1, {1, 2}), 1);
  EXPECT_EQ(Int(ScGeoELEMENT_COUNT), 1);
  EXPECT_EQ(ElementKnots(1), (std::vector<int>{1, 2}));
  EXPECT_EQ(Element(2, {1, 2, 2}, 1), 0);  // the number is taken
}

TEST_F(ScGeoTest, HueAndShrinkAreClampedAndMustBeNumbers) {
  struct Case {
    int id;
    double in;
    int result;
    double stored;
  } cases[] = {
      {ScGeoHUE, -0.5, 1, 0.0},   {ScGeoHUE, 0.25, 1, 0.25},    {ScGeoHUE, 7, 1, 1.0},
      {ScGeoHUE, kNaN, 0, 1.0},   {ScGeoHUE, kInf, 0, 1.0},     {ScGeoSHRINK, 2.0, 1, 1.0},
      {ScGeoSHRINK, 0.5, 1, 0.5}, {ScGeoSHRINK, -kInf, 0, 0.5}, {ScGeoSHRINK, kNaN, 0, 0.5},
  };
  // The rows build on each other. Finite values are clamped and accepted, while NaN and infinity
  // are refused and leave the value of an earlier row, such as the hue 1.0 from 7.
  for (const Case &c : cases) {
    double v = c.in;
    EXPECT_EQ(ScGeoSet(g, c.id, &v), c.result) << c.id << " " << c.in;
    EXPECT_EQ(Double(c.id), c.stored) << c.id << " " << c.in;
  }
}

TEST_F(ScGeoTest, ModeTakesTheEightDisplayModes) {
  EXPECT_EQ(ScGeoSet(g, ScGeoMODE, ScWord(8)), 1);
  EXPECT_EQ(ScGeoSet(g, ScGeoMODE, ScWord(0)), 0);
  EXPECT_EQ(ScGeoSet(g, ScGeoMODE, ScWord(9)), 0);
  // The refused modes 0 and 9 left the 8 in place.
  EXPECT_EQ(Int(ScGeoMODE), 8);
  EXPECT_EQ(ScGeoSet(g, ScGeoMODE, ScWord(1)), 1);
  EXPECT_EQ(Int(ScGeoMODE), 1);
}

TEST_F(ScGeoTest, TransformationMovesPositionsNotGivenPoints) {
  Knot(1, 1, 2, 3);
  VxMatrix singular = {};
  EXPECT_EQ(ScGeoSet(g, ScGeoTRANSFORMATION, singular), 0);
  VxMatrix shift;
  VxMatrixInit(shift);
  // Index 0 is the homogeneous coordinate, so this entry is a shift along x: the knot given at x =
  // 1 is placed at 2.
  shift[0][1] = 1;
  EXPECT_EQ(ScGeoSet(g, ScGeoTRANSFORMATION, shift), 1);
  EXPECT_EQ(FindKnot(1)->position.x, 2.0);
  EXPECT_EQ(Given(1).x, 1.0);
  VxMatrix back;
  ScGeoGet(g, ScGeoTRANSFORMATION, back);
  EXPECT_EQ(back[0][1], 1.0);
  // Refused matrices are tried again now that a valid one is set, to show that they leave the
  // shift as it was.
  EXPECT_EQ(ScGeoSet(g, ScGeoTRANSFORMATION, singular), 0);
  VxMatrix bad;
  VxMatrixInit(bad);
  bad[2][2] = kNaN;
  EXPECT_EQ(ScGeoSet(g, ScGeoTRANSFORMATION, bad), 0);
  ScGeoGet(g, ScGeoTRANSFORMATION, back);
  EXPECT_EQ(back[0][1], 1.0);
  EXPECT_EQ(back[2][2], 1.0);
  // Knots added later are placed through the transformation too.
  Knot(2, 0, 0, 0);
  EXPECT_EQ(FindKnot(2)->position.x, 1.0);
}

TEST_F(ScGeoTest, DisplacementsReplaceEachOther) {
  Knot(1, 1, 1, 1);
  ScDisplaceData d = {{0, 1, 0}, 0, 0, 2};
  EXPECT_EQ(ScGeoSet(g, ScGeoDISPLACEMENT, &d), 1);
  d = {{0, 1, 0}, 0, 0, 1};
  EXPECT_EQ(ScGeoSet(g, ScGeoDISPLACEMENT, &d), 1);
  ScDisplaceData got = {{0, 1, 0}, 9, 9, 9};
  EXPECT_EQ(ScGeoGet(g, ScGeoDISPLACEMENT, &got), 1);
  EXPECT_EQ(got.dx, 0.0);
  EXPECT_EQ(got.dz, 1.0);
  // The second displacement replaces the first: 1 + 1 = 2. Adding them up would give 4.
  EXPECT_EQ(FindKnot(1)->position.z, 2.0);
  d = {{0, 1, 0}, kInf, 0, 0};
  EXPECT_EQ(ScGeoSet(g, ScGeoDISPLACEMENT, &d), 0);
  EXPECT_EQ(FindKnot(1)->position.z, 2.0);
  d = {{0, 5, 0}, 0, 0, 1};
  EXPECT_EQ(ScGeoSet(g, ScGeoDISPLACEMENT, &d), 0);
  // A failed lookup clears the number in the caller's record.
  EXPECT_EQ(d.address.number, 0);
  // By position.
  d = {{1, 77, 0}, 3, 0, 0};
  // The address asks for position 0, so the 77 is ignored and overwritten with the knot's real
  // number, 1.
  EXPECT_EQ(ScGeoSet(g, ScGeoDISPLACEMENT, &d), 1);
  EXPECT_EQ(d.address.number, 1);
  double lo, hi;
  EXPECT_EQ(ScGeoGetValRange(g, "Verschiebungen", &lo, &hi), 1);
  // The range is taken over displacement lengths. The single knot now has (3, 0, 0), so both ends
  // are 3.
  EXPECT_EQ(lo, 3.0);
  EXPECT_EQ(hi, 3.0);
}

TEST_F(ScGeoTest, NonFiniteKnotsAreRefused) {
  EXPECT_EQ(Knot(1, kNaN, 0, 0), 0);
  EXPECT_EQ(Knot(1, 0, kInf, 0), 0);
  EXPECT_EQ(Int(ScGeoKNOT_COUNT), 0);
}

TEST_F(ScGeoTest, RangeBoxAndAnchor) {
  Knot(1, 0, 0, 0);
  Knot(2, 1, 2, 3);
  VxVector lo, hi;
  // Asking for the range brings it up to date, and the box corners and the anchor read below are
  // set along with it.
  ScGeoGetRange(g, &lo, &hi);
  EXPECT_EQ(lo.x, 0.0);
  EXPECT_EQ(lo.z, 0.0);
  EXPECT_EQ(hi.x, 1.0);
  EXPECT_EQ(hi.y, 2.0);
  EXPECT_EQ(hi.z, 3.0);
  EXPECT_EQ(g->box_knots[2].position.x, 1.0);
  EXPECT_EQ(g->box_knots[2].position.y, 2.0);
  EXPECT_EQ(g->box_knots[2].position.z, 3.0);
  EXPECT_EQ(g->box_knots[4].position.x, 0.0);
  EXPECT_EQ(g->box_knots[4].position.z, 0.0);
  EXPECT_EQ(g->box_knots[0].position.z, 3.0);
  // Without a star element the anchor is the middle of the box, here half of (1, 2, 3).
  EXPECT_EQ(g->anchor.x, 0.5);
  EXPECT_EQ(g->anchor.y, 1.0);
  EXPECT_EQ(g->anchor.z, 1.5);
  double min, max;
  EXPECT_EQ(ScGeoGetValRange(g, "Y-Koordinate", &min, &max), 1);
  EXPECT_EQ(min, 0.0);
  EXPECT_EQ(max, 2.0);
}

TEST_F(ScGeoTest, StarSetsTheAnchor) {
  for (int i = 1; i <= 5; i++) Knot(i, i, 0, 0);
  // The far knot stretches the box to x = 1..10 with its middle at 5.5, so an anchor at 2 can only
  // come from the first knot of the star.
  Knot(6, 10, 10, 10);
  ASSERT_EQ(Element(4, {2, 1, 3, 4, 5}), 1);
  // The anchor is read as a plain field, which computes nothing, so the update has to be called
  // first.
  _GeoUpdateRange(g);
  EXPECT_EQ(g->anchor.x, 2.0);
  // The array is indexed by type - 1, so slot 3 stands for type 4.
  EXPECT_EQ(g->type_present[3], 1);
}

TEST_F(ScGeoTest, FreeKnotsAfterTheRangeUpdate) {
  Knot(1, 0, 0, 0);
  Knot(2, 1, 0, 0);
  Knot(3, 0, 1, 0);
  Knot(4, 1, 1, 0);
  Element(2, {2, 3, 4});
  // Knot 1 belongs to no element. Its mark must outlast both updates, because the deletion of free
  // knots comes after them.
  _GeoUpdateNormals(g);
  _GeoUpdateRange(g);
  EXPECT_EQ(g->free_knots, 1);
  ScGeoSet(g, ScGeoDELETE_FREE_KNOTS, nullptr);
  EXPECT_EQ(Int(ScGeoKNOT_COUNT), 3);
  EXPECT_EQ(g->free_knots, 0);
  EXPECT_EQ(FindKnot(1), nullptr);
}

TEST_F(ScGeoTest, ResourcesOfOneDirectionWarn) {
  struct Case {
    bool set;
    int id;
    const char *text;
  } cases[] = {
      {true, ScGeoELEMENT_TYPES, "scene warning: ScGeoSet: Resource nur gueltig mit ScGet()\n"},
      {true, ScGeoKNOT_COUNT, "scene warning: ScGeoSet: Resource nur gueltig mit ScGet()\n"},
      {false, ScGeoDELETE_ELEMENT, "scene warning: ScGeoGet: Resource nur gueltig mit ScSet()\n"},
      {false, ScGeoSWEEP, "scene warning: ScGeoGet: Resource nur gueltig mit ScSet()\n"},
      {true, ScGeoELEMENT_STEP, "scene warning: ScGeoSet: Ungueltiger Resource - Id\n"},
      {true, 999, "scene warning: ScGeoSet: Ungueltiger Resource - Id\n"},
      {false, 1041, "scene warning: ScGeoGet: Ungueltiger Resource - Id\n"},
  };
  // A resource that can't be used in this direction gets one message and an unknown id another.
  // The element step counts as unknown when set.
  for (const Case &c : cases) {
    int data = 0, result = -1;
    EXPECT_EQ(
        Warnings([&] { result = c.set ? ScGeoSet(g, c.id, ScWord(1)) : ScGeoGet(g, c.id, &data); }),
        c.text)
        << c.id;
    EXPECT_EQ(result, 0) << c.id;
  }
  int *present = nullptr;
  EXPECT_EQ(ScGeoGet(g, ScGeoELEMENT_TYPES, &present), 1);
  // The caller receives the address of the geometry's own array, not a copy.
  EXPECT_EQ(present, g->type_present);
}

TEST_F(ScGeoTest, ValueEntriesStopAddingRenumberingAndSweeping) {
  Square();
  // From here on values are tied to the existing knots and elements, so every change that would
  // add or renumber them must warn and return 0.
  ASSERT_EQ(AddEntry(ScKNOT_SCALAR, "T"), 1);
  int result = -1;
  EXPECT_EQ(Warnings([&] { result = Knot(0, 5, 5, 5); }),
            "scene warning: _AddKnot: Mit Postdaten einfuegen nicht moeglich\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Warnings([&] {
              result = Element(1, {1, 4});
            }),
            "scene warning: _AddElement: Mit Postdaten einfuegen nicht moeglich\n");
  EXPECT_EQ(result, 0);
  for (int id : {ScGeoRENUMBER_KNOTS, ScGeoRENUMBER_ELEMENTS}) {
    EXPECT_EQ(Warnings([&] { result = ScGeoSet(g, id, ScWord(10)); }),
              "scene warning: ScGeoSet: Mit Postdaten neunumerieren nicht moeglich\n");
    EXPECT_EQ(result, 0);
  }
  double t = 10;
  EXPECT_EQ(Warnings([&] { ScGeoSet(g, ScGeoSWEEP, &t); }),
            "scene warning: _SweepGeo: Mit Postdaten sweepen nicht moeglich\n");
  EXPECT_EQ(Int(ScGeoKNOT_COUNT), 4);
}

TEST_F(ScGeoTest, RenumberingStopsAtTheLargestNumber) {
  Square();
  // Four knots starting at INT_MAX - 2 would end at INT_MAX + 1. The call is refused as a whole
  // and the old numbers stay; one lower, the last knot gets exactly INT_MAX.
  EXPECT_EQ(ScGeoSet(g, ScGeoRENUMBER_KNOTS, ScWord(INT_MAX - 2)), 0);
  EXPECT_EQ(Int(ScGeoFIRST_KNOT), 1);
  EXPECT_EQ(ScGeoSet(g, ScGeoRENUMBER_KNOTS, ScWord(INT_MAX - 3)), 1);
  EXPECT_EQ(Int(ScGeoFIRST_KNOT), INT_MAX - 3);
  EXPECT_EQ(ScGeoSet(g, ScGeoRENUMBER_ELEMENTS, ScWord(10)), 1);
  // Elements now start at 10, so 11 is the second triangle, 3 2 4, shown with the new knot
  // numbers.
  EXPECT_EQ(ElementKnots(11), (std::vector<int>{INT_MAX - 1, INT_MAX - 2, INT_MAX}));
}

TEST_F(ScGeoTest, DuplicateElementLivesUntilTheFirstNeighbourUpdate) {
  Square();
  EXPECT_EQ(Element(2, {2, 3, 1}), 3);  // deferred: accepted
  EXPECT_EQ(Int(ScGeoELEMENT_COUNT), 3);
  EXPECT_EQ(ScGeoGetNumPoly(g), 3);
  _GeoUpdateRange(g);
  _GeoUpdateNormals(g);  // what a drawing does first
  // The triangle 2 3 1 is 1 2 3 begun at another knot, so building the neighbours finds it to be a
  // duplicate and drops it.
  EXPECT_EQ(Int(ScGeoELEMENT_COUNT), 2);
  EXPECT_EQ(ScGeoGetNumPoly(g), 2);
  EXPECT_EQ(Element(2, {2, 3, 1}), 0);  // immediate: refused at once
  EXPECT_EQ(Int(ScGeoELEMENT_COUNT), 2);
  int result = -1;
  EXPECT_EQ(Warnings([&] {
              result = Element(2, {2, 4, 5});
            }),
            "scene warning: _AddElement: Ungueltiger Knoten\n");
  EXPECT_EQ(result, 0);
  Knot(5, 2, 2, 0);
  // The dropped duplicate gave back its number, so the new triangle is 3 again.
  EXPECT_EQ(Element(2, {2, 5, 4}), 3);
  EXPECT_EQ(g->neighbours_outdated, 0);
  EXPECT_NEAR(FindKnot(5)->normal.z, 1.0, 1e-12);  // computed at once
}

TEST_F(ScGeoTest, ReplacingAKnot) {
  Knot(1, 0, 0, 0);
  Knot(2, 1, 0, 0);
  Knot(3, 0, 1, 0);
  Knot(4, 1, 1, 0);
  Element(2, {1, 2, 3}, 7);
  Element(2, {2, 3, 4}, 8);
  // Replacing a knot by itself is refused with a warning.
  ScReplaceData same = {{0, 3, 0}, {0, 3, 0}};
  int result = -1;
  EXPECT_EQ(Warnings([&] { result = ScGeoSet(g, ScGeoREPLACE_KNOT, &same); }),
            "scene warning: _ReplaceKnot: Ungueltiger Knoten\n");
  EXPECT_EQ(result, 0);
  ScReplaceData rep = {{0, 3, 0}, {0, 4, 0}};
  EXPECT_EQ(ScGeoSet(g, ScGeoREPLACE_KNOT, &rep), 1);
  // Putting 4 for 3 turns element 8 into 2 4 4, which is no longer a triangle and is deleted.
  // Element 7 becomes 1 2 4.
  EXPECT_EQ(Int(ScGeoELEMENT_COUNT), 1);
  EXPECT_EQ(ElementKnots(7), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(ElementKnots(8), std::vector<int>{});
  EXPECT_EQ(ScGeoGetNumPoly(g), 1);
  EXPECT_EQ(Int(ScGeoKNOT_COUNT), 4);  // knot 3 stays, without elements
  EXPECT_EQ(FindKnot(3)->first, nullptr);
}

TEST_F(ScGeoTest, SweepingMergesNearKnots) {
  // Knots 3 and 4 lie 0.001 apart, so the first tolerance keeps them separate and the second
  // merges them.
  for (double tolerance : {0.0005, 0.01}) {
    // The merge changes the mesh, so each tolerance gets a new one. TearDown destroys the last.
    ScGeoDestroy(g);
    g = static_cast<ScGeo *>(ScGeoCreate("mesh"));
    Knot(1, 0, 0, 0);
    Knot(2, 1, 0, 0);
    Knot(3, 1, 1, 0);
    Knot(4, 1.001, 1, 0);
    Knot(5, 2, 1, 0);
    Knot(6, 2, 2, 0);
    Element(2, {1, 2, 3});
    Element(2, {4, 5, 6});
    ScGeoSet(g, ScGeoSWEEP, &tolerance);
    SCOPED_TRACE(tolerance);
    if (tolerance < 0.001) {
      EXPECT_EQ(Int(ScGeoKNOT_COUNT), 6);
      continue;
    }
    EXPECT_EQ(Int(ScGeoKNOT_COUNT), 5);
    std::vector<int> a = ElementKnots(1), b = ElementKnots(2);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(a[2], b[0]);  // both share the survivor
    VxVector p = Given(a[2]);
    // The survivor moves to the middle of the pair: (1 + 1.001) / 2 = 1.0005.
    EXPECT_NEAR(p.x, 1.0005, 1e-12);
    EXPECT_NEAR(p.y, 1.0, 1e-12);
    EXPECT_NEAR(FindKnot(a[2])->position.x, 1.0005, 1e-12);
  }
}

TEST_F(ScGeoTest, SweepingThreeKnotsAtOnePoint) {
  Knot(1, 0, 0, 0);
  Knot(2, 0, 0, 0);
  Knot(3, 0, 0, 0);
  Knot(4, 1, 0, 0);
  Knot(5, 0, 1, 0);
  Knot(6, 1, 1, 0);
  Element(1, {1, 4});
  Element(1, {2, 5});
  Element(1, {3, 6});
  double t = 0.1;
  ScGeoSet(g, ScGeoSWEEP, &t);
  // The three knots at the origin become one, so 6 - 2 = 4 remain. Which number survives is left
  // open; the three lines just have to share it.
  EXPECT_EQ(Int(ScGeoKNOT_COUNT), 4);
  int survivor = ElementKnots(1)[0];
  EXPECT_EQ(ElementKnots(2)[0], survivor);
  EXPECT_EQ(ElementKnots(3)[0], survivor);
  EXPECT_EQ(Given(survivor).x, 0.0);
}

TEST_F(ScGeoTest, OrientationNeedsTriangles) {
  Square();
  Knot(5, 5, 5, 5);
  Knot(6, 6, 5, 5);
  Knot(7, 6, 6, 5);
  Knot(8, 5, 6, 5);
  Element(2, {5, 6, 7, 8});
  // A single element of four knots is enough to refuse the operation for the whole geometry.
  EXPECT_EQ(Warnings([&] { ScGeoSet(g, ScGeoORIENTATE, nullptr); }),
            "scene warning: _OrientateGeo: Nur Dreiecke moeglich\n");
}

TEST_F(ScGeoTest, OrientationOfALongStrip) {
  // Triangles i, i+1, i+2: each shares an edge with the next one in the
  // same direction, so every second one is turned.
  const int n = quontest::kLongList;
  // Integer division and remainder place the knots in a zigzag, so that every three in a row form
  // a triangle.
  for (int i = 1; i <= n + 2; i++) Knot(i, i / 2, i % 2, 0);
  for (int i = 1; i <= n; i++) ASSERT_EQ(Element(2, {i, i + 1, i + 2}), i);
  // The small stack is there to expose a walk that recurses once per triangle, which could use it
  // up on a strip this long.
  quontest::OnStackOf(quontest::kSmallStack, [&] { ScGeoSet(g, ScGeoORIENTATE, nullptr); });
  ASSERT_EQ(Int(ScGeoELEMENT_COUNT), n);
  const ScEleType &t = ScEleTypes[33];
  for (int i = 0; i + 1 < n; i++) {
    ScElement *a = static_cast<ScElement *>(ScArrGetElementN(g->elements, i));
    ScElement *b = static_cast<ScElement *>(ScArrGetElementN(g->elements, i + 1));
    ASSERT_EQ(ScPrCheckOrientation(t.segments, 3, a->knots, t.segments, 3, b->knots), 1) << i;
  }
  // The first triangle sets the direction and stays as it was. The second, added as 2 3 4, is
  // turned by swapping its first two knots.
  EXPECT_EQ(ElementKnots(1), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ElementKnots(2), (std::vector<int>{3, 2, 4}));
}

TEST_F(ScGeoTest, AreaSelectionOfKnots) {
  Square();
  std::vector<int> marks;
  // The marker hook is a plain function pointer, so the lambda can't capture the local list and
  // reaches it through this static pointer.
  static std::vector<int> *sink;
  sink = &marks;
  g->draw_marker = [](const VxPoint3d *, int selected) { sink->push_back(selected); };
  g->clip_state = 1;
  // Stands in for a drawing: knot 2 gets a device position whose stamp equals the current pass, so
  // that it counts as placed.
  g->ctx.pass = 5;
  ScKnot *k = FindKnot(2);
  k->device = {10, 20, 0};
  k->dev_stamp = 5;
  ScAreaData area = {1, {10, 20, 0, 0}};
  EXPECT_EQ(ScGeoSet(g, ScGeoSELECT_AREA, &area), 0);  // knot markers off
  ScGeoSet(g, ScGeoKNOT_MARKERS, ScWord(1));
  EXPECT_EQ(ScGeoSet(g, ScGeoSELECT_AREA, &area), 1);
  EXPECT_EQ(k->selected, 1);
  EXPECT_EQ(Int(ScGeoSELECTED_KNOTS), 1);
  // Selecting the same area again takes the selection back, and the hook is told each new state:
  // 1, then 0.
  EXPECT_EQ(ScGeoSet(g, ScGeoSELECT_AREA, &area), 1);
  EXPECT_EQ(k->selected, 0);
  EXPECT_EQ(Int(ScGeoSELECTED_KNOTS), 0);
  EXPECT_EQ(marks, (std::vector<int>{1, 0}));
  // The area begins at x = 11, one unit beyond the knot at 10, whereas the empty area exactly on
  // the knot did hit it.
  area.area = {11, 20, 5, 5};
  EXPECT_EQ(ScGeoSet(g, ScGeoSELECT_AREA, &area), 0);
  // With the display switched off, even the area that hit before finds nothing.
  ScGeoSet(g, ScGeoMODE, ScWord(ScOFF));
  area.area = {10, 20, 0, 0};
  EXPECT_EQ(ScGeoSet(g, ScGeoSELECT_AREA, &area), 0);
}

TEST_F(ScGeoTest, KnotSelectionCountsChangesOnly) {
  Square();
  // Any nonzero value counts as selected and is stored as given. Going from 5 to 7 changes the
  // value but not the count.
  ScSelectData sel = {{0, 2, 0}, 5};
  EXPECT_EQ(ScGeoSet(g, ScGeoKNOT_SELECTION, &sel), 1);
  EXPECT_EQ(Int(ScGeoSELECTED_KNOTS), 1);
  sel.selected = 7;
  ScGeoSet(g, ScGeoKNOT_SELECTION, &sel);
  EXPECT_EQ(Int(ScGeoSELECTED_KNOTS), 1);
  ScSelectData got = {{0, 2, 0}, 0};
  ScGeoGet(g, ScGeoKNOT_SELECTION, &got);
  EXPECT_EQ(got.selected, 7);
  sel = {{0, 9, 0}, 1};
  EXPECT_EQ(ScGeoSet(g, ScGeoKNOT_SELECTION, &sel), 0);
  EXPECT_EQ(sel.address.number, 0);
  ScGeoSet(g, ScGeoSELECT_ALL, ScWord(1));
  EXPECT_EQ(Int(ScGeoSELECTED_KNOTS), 4);
  EXPECT_EQ(Int(ScGeoSELECTED_ELEMENTS), 2);
  // Deleting a selected knot counts it out.
  ScGeoAddress two = {0, 2, 0};
  EXPECT_EQ(ScGeoSet(g, ScGeoDELETE_KNOT, &two), 1);
  EXPECT_EQ(Int(ScGeoSELECTED_KNOTS), 3);
}

TEST_F(ScGeoTest, DeletingAKnotDeletesItsElements) {
  Square();
  Knot(5, 3, 3, 3);
  Element(1, {4, 5});
  ScGeoAddress two = {0, 2, 0};
  EXPECT_EQ(ScGeoSet(g, ScGeoDELETE_KNOT, &two), 1);
  EXPECT_EQ(Int(ScGeoELEMENT_COUNT), 1);
  // What remains is the line from 4 to 5, which is not counted as a polygon.
  EXPECT_EQ(ScGeoGetNumPoly(g), 0);
  EXPECT_EQ(Knot(2, 7, 7, 7), 2);  // the number is free again
  ScGeoAddress none = {0, 42, 0};
  EXPECT_EQ(ScGeoSet(g, ScGeoDELETE_KNOT, &none), 0);
  ScGeoAddress first = {1, 0, 0};
  EXPECT_EQ(ScGeoSet(g, ScGeoDELETE_ELEMENT, &first), 1);
  // Deletion by position reports the number of the element it found. The line was the third one
  // added and kept the number 3.
  EXPECT_EQ(first.number, 3);
  EXPECT_EQ(Int(ScGeoELEMENT_COUNT), 0);
}

TEST_F(ScGeoTest, ValueEntryNamesAndTypes) {
  Knot(1, 0, 0, 0);
  Knot(2, 1, 0, 0);
  Knot(3, 0, 1, 0);
  ASSERT_EQ(AddEntry(ScKNOT_SCALAR, "Temperatur"), 1);
  EXPECT_EQ(g->n_values, 1);
  EXPECT_EQ(ScGeoGetNumValue(g), 6);
  // Added entries come first in the order of names, so the built-in ones move up by one.
  EXPECT_STREQ(ScGeoGetValName(g, 0), "Temperatur");
  EXPECT_STREQ(ScGeoGetValName(g, 1), "X-Koordinate");
  int result = -1;
  // A known name with another type is a collision, whereas the same type would just make the entry
  // active again.
  EXPECT_EQ(Warnings([&] { result = AddEntry(ScELEMENT_CENTRAL, "Temperatur"); }),
            "scene warning: ScGeoValAddEntry: Kollision bei Postgroessentypen\n");
  EXPECT_EQ(result, 0);
  for (const char *name : {"Normalen", "Verschiebungen", "X-Koordinate", ""}) {
    EXPECT_EQ(Warnings([&] { result = AddEntry(ScKNOT_SCALAR, name); }),
              "scene warning: ScGeoValAddEntry: Ungueltiger Name fuer Postgroesse\n")
        << name;
    EXPECT_EQ(result, 0);
  }
  EXPECT_EQ(AddEntry(ScKNOT_SCALAR, nullptr), 0);
  // Starts at 1 because the temperature entry already takes one place. The loop fills the table to
  // its limit, and the next entry must fail.
  for (int i = 1; i < kScMaxValues; i++)
    ASSERT_EQ(AddEntry(ScKNOT_SCALAR, std::to_string(i).c_str()), 1);
  EXPECT_EQ(Warnings([&] { result = AddEntry(ScKNOT_SCALAR, "one too many"); }),
            "scene warning: ScGeoValAddEntry: Max. # Postgroessen ueberschritten\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(g->n_values, kScMaxValues);
}

TEST_F(ScGeoTest, LongValueNamesFindTheirEntry) {
  Knot(1, 0, 0, 0);
  const std::string name(70, 'v');
  ASSERT_EQ(AddEntry(ScKNOT_SCALAR, name.c_str()), 1);
  ASSERT_EQ(AddEntry(ScKNOT_SCALAR, "other"), 1);
  ASSERT_EQ(AddEntry(ScKNOT_SCALAR, name.c_str()), 1);
  // Names are cut to 63 characters. The third call is cut in the same way and so finds the first
  // entry again, without making a new one.
  EXPECT_EQ(g->n_values, 2);
  EXPECT_EQ(std::string(ScGeoGetValName(g, 0)), name.substr(0, 63));
  double lo, hi;
  // The repeated long name made the first entry active, so the value lands there and not in the
  // entry added in between.
  EXPECT_EQ(AddValues(1, {4.0}), 1);
  EXPECT_EQ(ScGeoGetValRange(g, name.c_str(), &lo, &hi), 1);
  EXPECT_EQ(hi, 4.0);
}

TEST_F(ScGeoTest, StoredValuesGiveTheRange) {
  Knot(1, 0, 0, 0);
  Knot(2, 1, 0, 0);
  ASSERT_EQ(AddEntry(ScKNOT_SCALAR, "T"), 1);
  EXPECT_EQ(AddValues(1, {5.0}), 1);
  EXPECT_EQ(AddValues(2, {2.0}), 1);
  double lo = 0, hi = 0;
  EXPECT_EQ(ScGeoGetValRange(g, "T", &lo, &hi), 1);
  EXPECT_EQ(lo, 2.0);
  EXPECT_EQ(hi, 5.0);
  EXPECT_EQ(AddValues(2, {kNaN}), 0);
  ASSERT_EQ(AddEntry(ScKNOT_VECTOR, "V"), 1);
  ASSERT_EQ(AddEntry(ScKNOT_SCALAR, "T"), 1);  // active again: the range starts anew
  EXPECT_EQ(AddValues(1, {7.0}), 1);
  EXPECT_EQ(ScGeoGetValRange(g, "T", &lo, &hi), 1);
  // The 2.0 of knot 2 no longer counts in the range, yet it is still stored, as the read below
  // shows.
  EXPECT_EQ(lo, 7.0);
  EXPECT_EQ(hi, 7.0);
  // Reading back.
  ScValData read;
  int type = 0;
  EXPECT_EQ(Read("T", 2, &read, &type), 1);
  EXPECT_EQ(type, ScKNOT_SCALAR);
  EXPECT_EQ(read.count, 1);
  EXPECT_EQ(read.values[0], 2.0);
}

TEST_F(ScGeoTest, KnotVectorsCountByLength) {
  Knot(1, 0, 0, 0);
  ASSERT_EQ(AddEntry(ScKNOT_VECTOR, "V"), 1);
  EXPECT_EQ(AddValues(1, {3, 4, 0}), 1);
  double lo, hi;
  EXPECT_EQ(ScGeoGetValRange(g, "V", &lo, &hi), 1);
  // The range uses the length of the vector, sqrt(9 + 16) = 5, while reading back returns the
  // three components.
  EXPECT_EQ(lo, 5.0);
  EXPECT_EQ(hi, 5.0);
  ScValData read;
  ASSERT_EQ(Read("V", 1, &read), 1);
  EXPECT_EQ(read.count, 3);
  EXPECT_EQ(read.values[1], 4.0);
}

TEST_F(ScGeoTest, ElementScalarsNeedOneValuePerKnot) {
  for (int i = 1; i <= 9; i++) Knot(i, i, 0, 0);
  Element(2, {1, 2, 3});
  // Nine knots are one more than an element-scalar record can hold.
  Element(1, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  ASSERT_EQ(AddEntry(ScELEMENT_SCALAR, "S"), 1);
  int result = -1;
  EXPECT_EQ(Warnings([&] {
              // Two values for a triangle are refused, since the count must match the element's
              // three knots.
              result = AddValues(1, {1, 2});
            }),
            "scene warning: ScGeoValAdd: Ungueltige Postgroesse\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(AddValues(1, {1, 2, 3}), 1);
  // An element of more than eight knots has no element-scalar slots.
  EXPECT_EQ(Warnings([&] {
              result = AddValues(2, {1, 2, 3, 4, 5, 6, 7, 8, 9});
            }),
            "scene warning: ScGeoValAdd: Ungueltige Postgroesse\n");
  EXPECT_EQ(result, 0);
  ScValData read;
  EXPECT_EQ(Warnings([&] { result = Read("S", 2, &read); }),
            "scene warning: ScGeoValGet: Ungueltige Postgroesse\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Read("S", 1, &read), 1);
  EXPECT_EQ(read.count, 3);
  EXPECT_EQ(read.values[2], 3.0);
  EXPECT_EQ(Warnings([&] { result = Read("S", 5, &read); }),
            "scene warning: ScGeoValGet: Ungueltiges Element\n");
}

TEST_F(ScGeoTest, EntriesMadeAfterDeletionsCoverEveryValueIndex) {
  Square();
  Knot(5, 2, 2, 0);
  Element(2, {2, 5, 4});
  ASSERT_EQ(AddEntry(ScELEMENT_CENTRAL, "A"), 1);  // value indexes 0, 1, 2
  ScGeoAddress first = {0, 1, 0};
  ASSERT_EQ(ScGeoSet(g, ScGeoDELETE_ELEMENT, &first), 1);
  ASSERT_EQ(AddEntry(ScELEMENT_CENTRAL, "B"), 1);  // two elements left, indexes 1 and 2
  // Element 3 has value index 2 although two elements are left. An entry sized by the element
  // count would have no slot for it.
  EXPECT_EQ(AddValues(3, {9.5}), 1);
  ScValData read;
  ASSERT_EQ(Read("B", 3, &read), 1);
  EXPECT_EQ(read.values[0], 9.5);
}

TEST_F(ScGeoTest, ElementRemadeForAReplacedKnotHasNoValueSlots) {
  Square();
  ASSERT_EQ(AddEntry(ScELEMENT_CENTRAL, "A"), 1);
  ScReplaceData rep = {{0, 1, 0}, {0, 4, 0}};
  ASSERT_EQ(ScGeoSet(g, ScGeoREPLACE_KNOT, &rep), 1);
  // The element is made anew under its old number, so it can be found, but the existing entry has
  // no slot for it and the value is refused.
  EXPECT_EQ(ElementKnots(1), (std::vector<int>{4, 2, 3}));
  int result = -1;
  EXPECT_EQ(Warnings([&] { result = AddValues(1, {1.0}); }),
            "scene warning: ScGeoValAdd: Ungueltiges Element\n");
  EXPECT_EQ(result, 0);
}

TEST_F(ScGeoTest, ValuesWithoutAnActiveEntryOrReadEntry) {
  Knot(1, 0, 0, 0);
  int result = -1;
  EXPECT_EQ(Warnings([&] { result = AddValues(1, {1}); }),
            "scene warning: ScGeoValAdd: Keine Postgroesse aktiv\n");
  EXPECT_EQ(result, 0);
  ASSERT_EQ(AddEntry(ScKNOT_SCALAR, "T"), 1);
  EXPECT_EQ(Warnings([&] { result = AddValues(9, {1}); }),
            "scene warning: ScGeoValAdd: Ungueltiger Knoten\n");
  ScValData read;
  int type = 0;
  // Selecting the entry works and gives its type, but reading fails because nothing was stored for
  // it.
  EXPECT_EQ(Read("T", 1, &read, &type), 0);
  EXPECT_EQ(type, ScKNOT_SCALAR);  // known, but holds no values
  EXPECT_EQ(read.count, 0);
}

TEST_F(ScGeoTest, ValueSelectionForDrawing) {
  Knot(1, 4, 5, 6);
  ASSERT_EQ(AddEntry(ScKNOT_SCALAR, "T"), 1);
  AddValues(1, {2.5});
  struct Case {
    const char *name;
    int mode;
  } cases[] = {{"Z-Koordinate", 4}, {"Normalen", 5}, {"Verschiebungen", 5}, {"T", 4}, {"U", 1}};
  for (const Case &c : cases) {
    // Reset before each case, so that the unknown name U shows as an unchanged 1. Scalar
    // quantities set 4 and vector quantities 5.
    g->ctx.value_mode = 1;
    ScGeoValSet(g, c.name);
    EXPECT_EQ(g->ctx.value_mode, c.mode) << c.name;
  }
  ScGeoValSet(g, "Z-Koordinate");
  // After the selection each knot points to the number to be drawn: its z coordinate here, its
  // stored value after choosing T.
  EXPECT_EQ(*FindKnot(1)->value, 6.0);
  ScGeoValSet(g, "T");
  EXPECT_EQ(*FindKnot(1)->value, 2.5);
}

}  // namespace
