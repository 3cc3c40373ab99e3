// Numbered arrays of the 3-D library.
#include "scene3d/ScArray.h"

#include <climits>
#include <string>
#include <vector>

#include "scene3d/Sc.h"
#include "scene_test_util.h"

namespace {

using namespace zelv;

// Records of the tests: a number and a second key for foreign sorts.
struct Rec {
  int number;
  int key;
};
// The callbacks have no context argument to carry state, so they report through these globals.
// SetUp resets both before each test. No test passes -1 as a flag, so -1 means that no callback
// has run yet.
int destroyed = 0, last_flag = -1;

// Data with a negative key are refused.
void *CreateRec(void *init_data, int flag) {
  // The flag is stored before the data are judged, so a refused creation also leaves its flag
  // here.
  last_flag = flag;
  const Rec *data = static_cast<const Rec *>(init_data);
  // The record must be a copy, because Add passes the address of a local variable. A null return
  // is how a creation is refused.
  return data->key < 0 ? nullptr : new Rec(*data);
}
void DestroyRec(void **record, int flag) {
  destroyed++;
  last_flag = flag;
  delete static_cast<Rec *>(*record);
  *record = nullptr;
}
int NumberOf(void *record) { return static_cast<Rec *>(record)->number; }
void SetNumber(void *record, int number) { static_cast<Rec *>(record)->number = number; }
// The sort hands over pointers to array slots, and each slot holds a record pointer, hence the
// double indirection. Comparing instead of subtracting keeps the result right for keys whose
// difference would overflow an int.
int ByKey(const void *slot_1, const void *slot_2) {
  int k1 = (*static_cast<Rec *const *>(slot_1))->key,
      k2 = (*static_cast<Rec *const *>(slot_2))->key;
  return k1 < k2 ? -1 : k1 > k2 ? 1 : 0;
}

// Each test starts with a fresh empty array whose callbacks work on Rec. The helpers go through
// the public functions, while some tests also read the fields start, sorted and generation
// directly.
class ScArrTest : public testing::Test {
 protected:
  void SetUp() override {
    destroyed = 0;
    last_flag = -1;
    a = ScArrCreate(CreateRec, DestroyRec, NumberOf, SetNumber);
  }
  void TearDown() override {
    // ScArrDestroy sets the pointer to null, so a test that has destroyed the array itself leaves
    // nothing to do here.
    if (a) ScArrDestroy(&a);
  }
  // A number of 0 or below asks for an automatic number, and a negative key makes CreateRec
  // refuse. The returned record belongs to the array, so tests must not delete it.
  Rec *Add(int number, int key = 0, int flag = 0) {
    Rec data = {number, key};
    return static_cast<Rec *>(ScArrAddElement(a, &data, flag));
  }
  // A failing ASSERT in this helper leaves only the helper; the calling test goes on.
  void AddAll(std::initializer_list<int> numbers) {
    for (int n : numbers) ASSERT_NE(Add(n), nullptr) << n;
  }
  // The numbers in position order.
  std::vector<int> Numbers() {
    std::vector<int> out;
    // Access by position does not restore number order, so after a foreign sort this shows the
    // foreign order.
    for (int i = 0; i < ScArrNumOfEle(a); i++) out.push_back(NumberOf(ScArrGetElementN(a, i)));
    return out;
  }
  Rec *Find(int number) { return static_cast<Rec *>(ScArrFindElement(a, number)); }
  int Step(int *first) { return ScArrGetStep(a, first); }
  ScArray *a = nullptr;
};

TEST_F(ScArrTest, NewArrayIsEmptyAndSorted) {
  EXPECT_EQ(a->capacity, 0);
  EXPECT_EQ(a->count, 0);
  EXPECT_EQ(a->items, nullptr);
  EXPECT_EQ(a->start, 0);
  EXPECT_EQ(a->sorted, 1);
  EXPECT_EQ(ScArrFindElement(a, 1), nullptr);
  EXPECT_EQ(ScArrGetElementN(a, 0), nullptr);
  EXPECT_EQ(ScArrRemoveElement(a, 1, 0), -1);
}

TEST_F(ScArrTest, AutomaticNumbersFollowTheLast) {
  // Zero and negative numbers are treated alike: each takes the last number plus one, starting at
  // 1 in an empty array. Gaps are not filled, so after 10 the next automatic number is 11 and not
  // 4.
  AddAll({0, 0, -4});
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ScArrIsContinous(a), 1);
  int first = -1;
  EXPECT_EQ(Step(&first), 1);
  EXPECT_EQ(first, 1);
  AddAll({10, 0});
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 10, 11}));
}

TEST_F(ScArrTest, InsertionKeepsNumberOrderAndTheRun) {
  AddAll({1, 2});
  // start holds the first number as long as the numbers form an unbroken run. {1, 2} gives 1, the
  // gap before 5 turns it into 0, and 4 followed by 3 closes the gap and brings back 1.
  EXPECT_EQ(a->start, 1);
  Rec *five = Add(5);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(ScArrGetElementN(a, 2), five);
  EXPECT_EQ(a->start, 0);
  EXPECT_EQ(ScArrIsContinous(a), 0);
  EXPECT_EQ(ScArrFindElement(a, 5), five);
  AddAll({4, 3});
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(a->start, 1);
  EXPECT_EQ(ScArrFindElement(a, 5), five);
  EXPECT_EQ(ScArrFindElement(a, 6), nullptr);
  EXPECT_EQ(ScArrFindElement(a, 0), nullptr);
}

TEST_F(ScArrTest, BinarySearchFindsEveryNumberAndNoOther) {
  std::vector<int> numbers;
  // This gives 43 numbers, 3 to 297. The last odd position is (43 - 2) | 1 = 41, number 290; with
  // 42 numbers, 40 | 1 would give 41 as well. The first loop therefore inserts at the front each
  // time, and the second fills the gaps between and the two ends.
  for (int n = 3; n <= 300; n += 7) numbers.push_back(n);
  // Odd positions from the back, then even positions from the front.
  int last_odd = (static_cast<int>(numbers.size()) - 2) | 1;
  for (int i = last_odd; i >= 1; i -= 2) ASSERT_NE(Add(numbers[i]), nullptr);
  for (int i = 0; i < static_cast<int>(numbers.size()); i += 2) ASSERT_NE(Add(numbers[i]), nullptr);
  EXPECT_EQ(Numbers(), numbers);
  for (int n = 0; n <= 310; n++) {
    void *found = ScArrFindElement(a, n);
    // The upper bound matters at 304, which fits the step of 7 but was not added.
    bool present = (n - 3) % 7 == 0 && n >= 3 && n <= 300;
    ASSERT_EQ(found != nullptr, present) << n;
    if (found) {
      EXPECT_EQ(NumberOf(found), n);
    }
  }
}

TEST_F(ScArrTest, ExistingNumberIsRefusedWithoutChange) {
  AddAll({4, 2, 9});
  destroyed = 0;
  // The record is created before its number is compared, so a duplicate has to be destroyed again,
  // with the flag of the refused call.
  EXPECT_EQ(Add(2, 0, 7), nullptr);
  EXPECT_EQ(destroyed, 1);  // the new record is destroyed again
  EXPECT_EQ(last_flag, 7);
  // 9 is the last number and 4 a middle one, while the 2 above was the first, so duplicates are
  // tried at each kind of position.
  EXPECT_EQ(Add(9), nullptr);
  EXPECT_EQ(Add(4), nullptr);
  EXPECT_EQ(ScArrNumOfEle(a), 3);
  EXPECT_EQ(Numbers(), (std::vector<int>{2, 4, 9}));
}

TEST_F(ScArrTest, RefusedDataChangeNothing) {
  AddAll({1});
  destroyed = 0;
  // CreateRec returned null, so there is no record to destroy and the count stays 0.
  EXPECT_EQ(Add(2, -1), nullptr);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(Numbers(), (std::vector<int>{1}));
}

TEST_F(ScArrTest, ConstantStep) {
  // A run counts as step 1 from one record on, so {5} and {1, 2} qualify. Another step needs at
  // least three records to show: {10, 20} gives 0, {10, 20, 30} gives 10. Without a step, first is
  // set to 0.
  struct Case {
    std::vector<int> numbers;
    int step, first;
  } cases[] = {
      {{10, 20, 30}, 10, 10}, {{10, 20}, 0, 0},      {{5}, 1, 5},    {{}, 0, 0},
      {{3, 4, 5, 6}, 1, 3},   {{2, 5, 8, 12}, 0, 0}, {{7, 9}, 0, 0}, {{1, 2}, 1, 1},
  };
  for (const Case &c : cases) {
    ScArrDestroy(&a);
    a = ScArrCreate(CreateRec, DestroyRec, NumberOf, SetNumber);
    for (int n : c.numbers) ASSERT_NE(Add(n), nullptr);
    // Starting from -1 shows that 0 is really written when there is no step.
    int first = -1;
    EXPECT_EQ(Step(&first), c.step) << testing::PrintToString(c.numbers);
    EXPECT_EQ(first, c.first) << testing::PrintToString(c.numbers);
  }
}

TEST_F(ScArrTest, ForeignSortOrdersPositionsUntilNumberOrderIsNeeded) {
  // The keys 30, 10, 20 put the records in the order 2, 3, 1 once sorted by key.
  Add(1, 30);
  Add(2, 10);
  Add(3, 20);
  ScArrForeignSort(a, ByKey);
  EXPECT_EQ(a->sorted, 0);
  // -1 marks the run as unknown until number order is restored; 0 would mean that there is none.
  EXPECT_EQ(a->start, -1);
  EXPECT_EQ(Numbers(), (std::vector<int>{2, 3, 1}));
  // The lookup sorts the array back by number before it searches, which the next two checks see as
  // changed positions.
  EXPECT_EQ(static_cast<Rec *>(ScArrFindElement(a, 3))->key, 20);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a->sorted, 1);

  ScArrForeignSort(a, ByKey);
  // Asking for the run also needs number order, so this call undoes the foreign sort just as a
  // lookup does.
  EXPECT_EQ(ScArrIsContinous(a), 1);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));

  // A lookup in a foreign order that is not a run still finds by number.
  Add(8, 5);
  ScArrForeignSort(a, ByKey);
  EXPECT_EQ(Numbers(), (std::vector<int>{8, 2, 3, 1}));
  EXPECT_EQ(static_cast<Rec *>(ScArrFindElement(a, 2))->key, 10);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 8}));
}

// The generation changes with what stands at the positions, and only then.
TEST_F(ScArrTest, TheGenerationCountsChangesOfThePositions) {
  AddAll({1, 2, 4});
  unsigned seen = a->generation;
  // Each call compares with the generation seen by the previous call and then takes the present
  // one as the new base, so a check covers just the operations since the last check.
  const auto changed = [this, &seen] {
    const bool is = a->generation != seen;
    seen = a->generation;
    return is;
  };
  // Reading and refused changes leave it.
  Find(2);
  ScArrGetElementN(a, 1);
  int first;
  Step(&first);
  ScArrIsContinous(a);
  EXPECT_EQ(Add(2), nullptr);
  Rec refused = {9, -1};
  EXPECT_EQ(ScArrAddElement(a, &refused, 0), nullptr);
  EXPECT_EQ(ScArrRemoveElement(a, 7, 0), -1);
  EXPECT_FALSE(changed());
  Add(3);
  EXPECT_TRUE(changed());
  ScArrRemoveElement(a, 1, 0);
  EXPECT_TRUE(changed());
  // There is no check between the addition and the sort, so the next one covers both together.
  Add(9, 1);
  ScArrForeignSort(a, ByKey);
  EXPECT_TRUE(changed());
  Find(3);  // back to number order
  EXPECT_TRUE(changed());
  // The array is already in number order, so this lookup moves nothing.
  Find(4);
  EXPECT_FALSE(changed());
}

TEST_F(ScArrTest, RemoveByNumber) {
  AddAll({1, 2, 3, 4, 9});
  // A number that is not there gives -1 and destroys nothing; a successful removal gives a value
  // of 0 or more.
  EXPECT_EQ(ScArrRemoveElement(a, 7, 0), -1);
  EXPECT_EQ(destroyed, 0);
  EXPECT_GE(ScArrRemoveElement(a, 9, 5), 0);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(last_flag, 5);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(ScArrIsContinous(a), 1);
  EXPECT_GE(ScArrRemoveElement(a, 2, 0), 0);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(ScArrIsContinous(a), 0);
  EXPECT_EQ(ScArrFindElement(a, 3), ScArrGetElementN(a, 1));
  // Removing restores number order after a foreign sort.
  Add(5);
  // The keys here are all 0, so ByKey calls every pair equal and the resulting order is left open.
  // Only the order after the removal is checked.
  ScArrForeignSort(a, ByKey);
  EXPECT_GE(ScArrRemoveElement(a, 1, 0), 0);
  EXPECT_EQ(Numbers(), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(ScArrIsContinous(a), 3);
}

TEST_F(ScArrTest, EmptiedArrayHasNoRun) {
  AddAll({4, 5});
  ScArrRemoveElement(a, 4, 0);
  ScArrRemoveElement(a, 5, 0);
  EXPECT_EQ(ScArrNumOfEle(a), 0);
  EXPECT_EQ(ScArrIsContinous(a), 0);
  int first = -1;
  EXPECT_EQ(Step(&first), 0);
  EXPECT_EQ(first, 0);
  // An emptied array forgets its last number: numbering starts again at 1, not at 6.
  EXPECT_EQ(Add(0)->number, 1);
}

TEST_F(ScArrTest, ManyAddsAndRemovesKeepEveryRecord) {
  for (int n = 1; n <= 1000; n++) ASSERT_NE(Add(0), nullptr);
  // Numbers not divisible by 3 go, from the back, leaving 3, 6, ..., 999. These are 333 records,
  // with 3 * (i + 1) at position i.
  for (int n = 1000; n >= 1; n--)
    if (n % 3) {
      ASSERT_GE(ScArrRemoveElement(a, n, 0), 0) << n;
    }
  ASSERT_EQ(ScArrNumOfEle(a), 333);
  for (int i = 0; i < 333; i++) EXPECT_EQ(NumberOf(ScArrGetElementN(a, i)), 3 * (i + 1));
  // The first number is optional; a null pointer just leaves it out.
  EXPECT_EQ(Step(nullptr), 3);
  for (int n = 1; n <= 999; n++) EXPECT_EQ(ScArrFindElement(a, n) != nullptr, n % 3 == 0) << n;
}

TEST_F(ScArrTest, RenumberGivesARunFromTheOffset) {
  Rec *r3 = Add(3), *r9 = Add(9), *r12 = Add(12);
  // Renumbering keeps the positions and the records and changes only their numbers: 3, 9, 12
  // become 100, 101, 102.
  EXPECT_EQ(ScArrRenumber(a, 100), 1);
  EXPECT_EQ(Numbers(), (std::vector<int>{100, 101, 102}));
  EXPECT_EQ(ScArrGetElementN(a, 0), r3);
  EXPECT_EQ(ScArrGetElementN(a, 1), r9);
  EXPECT_EQ(ScArrGetElementN(a, 2), r12);
  EXPECT_EQ(a->start, 100);
  EXPECT_EQ(ScArrIsContinous(a), 100);
  EXPECT_EQ(ScArrFindElement(a, 102), r12);
}

TEST_F(ScArrTest, NumbersStopAtTheLargest32BitNumber) {
  AddAll({5, INT_MAX});
  destroyed = 0;
  EXPECT_EQ(Add(0, 0, 3), nullptr);  // no automatic number left
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(last_flag, 3);
  EXPECT_EQ(Numbers(), (std::vector<int>{5, INT_MAX}));
  EXPECT_EQ(Find(INT_MAX)->number, INT_MAX);

  // The last new number would pass it: nothing changes.
  EXPECT_EQ(ScArrRenumber(a, INT_MAX), 0);
  EXPECT_EQ(Numbers(), (std::vector<int>{5, INT_MAX}));
  EXPECT_EQ(ScArrRenumber(a, INT_MAX - 1), 1);
  EXPECT_EQ(Numbers(), (std::vector<int>{INT_MAX - 1, INT_MAX}));
  EXPECT_EQ(ScArrIsContinous(a), INT_MAX - 1);
  EXPECT_EQ(Find(INT_MAX)->number, INT_MAX);
}

TEST_F(ScArrTest, DestroyDestroysEveryRecordWithFlagZero) {
  AddAll({1, 2, 3});
  ScArrDestroy(&a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(last_flag, 0);
}

TEST_F(ScArrTest, AssertionsNameTheOperationAndTheCondition) {
  using scenetest::AssertionText;
  // A death test runs its statement in a child process, so the array stays intact here for the
  // statements that follow and for TearDown.
  EXPECT_DEATH(ScArrCreate(CreateRec, DestroyRec, NumberOf, nullptr),
               AssertionText("ScArrCreate", "create && destroy && get_number && set_number"));
  EXPECT_DEATH(ScArrAddElement(a, nullptr, 0),
               AssertionText("ScArrAddElement", "a && a->create && init_data"));
  // 0 asks for an automatic number when adding but is a programming error here and in
  // ScArrRenumber. ScArrFindElement merely answers null for it.
  EXPECT_DEATH(ScArrRemoveElement(a, 0, 0),
               AssertionText("ScArrRemoveElement", "a && a->get_number && (number > 0)"));
  EXPECT_DEATH(ScArrRenumber(a, 0), AssertionText("ScArrRenumber", "a && (offset > 0)"));
  ScArray *none = nullptr;
  EXPECT_DEATH(ScArrDestroy(&none), AssertionText("ScArrDestroy", "a && *a && (*a)->destroy"));
}

}  // namespace
