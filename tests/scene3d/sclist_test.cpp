// Named object lists of the 3-D library.
#include "scene3d/ScList.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "scene3d/Sc.h"
#include "scene_test_util.h"

namespace {

using namespace zelv;

// Objects of the tests: a name and a tally of the hook calls.
struct Named {
  std::string name;
};
// The list hooks take no context argument, so the tallies live at namespace scope. SetUp zeroes
// them, which keeps one test's hook calls out of the next one's counts.
int created = 0, destroyed = 0, names_read = 0;

void *CreateNamed(const char *name) {
  created++;
  return new Named{name};
}
void DestroyNamed(void *object) {
  destroyed++;
  delete static_cast<Named *>(object);
}
// The returned pointer belongs to the object's own string, so it is good only while the object
// lives. Counting the calls lets a test measure how many links a lookup compared.
const char *NameOf(void *object) {
  names_read++;
  return static_cast<Named *>(object)->name.c_str();
}

class ScListTest : public testing::Test {
 protected:
  void SetUp() override {
    created = destroyed = names_read = 0;
    l = ScListCreate(CreateNamed, DestroyNamed, NameOf);
  }
  void TearDown() override {
    if (l) ScListDestroy(l);
  }
  // A failed ASSERT leaves just this helper; the calling test runs on with the list as far as it
  // was filled.
  void Add(std::initializer_list<const char *> names) {
    for (const char *name : names) ASSERT_NE(ScListAddElement(l, name), nullptr) << name;
  }
  std::string At(int position) {
    return static_cast<Named *>(ScListGetElementN(l, position))->name;
  }
  // Copies the names out and frees what ScListGetNames allocated: each string first, then the
  // array. An empty list yields a null array, which skips the loop and is harmless to free.
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    char **names = ScListGetNames(l);
    for (int i = 0; names && i < ScListNumOfEle(l); i++) {
      out.push_back(names[i]);
      free(names[i]);
    }
    free(names);
    return out;
  }
  // Set back to null by a test that destroys the list itself, so that TearDown does not destroy it
  // twice.
  ScList *l = nullptr;
};

TEST_F(ScListTest, NewListIsEmpty) {
  EXPECT_EQ(ScListNumOfEle(l), 0);
  EXPECT_EQ(l->first, nullptr);
  // Position -1 together with a null cursor marks a list without links; 0 would already mean the
  // first link.
  EXPECT_EQ(l->cursor_pos, -1);
  EXPECT_EQ(l->cursor, nullptr);
  EXPECT_EQ(l->last_found, nullptr);
  EXPECT_EQ(ScListGetNames(l), nullptr);
  EXPECT_EQ(ScListFindElement(l, "a"), nullptr);
}

TEST_F(ScListTest, NewestElementComesFirst) {
  Add({"a", "b", "c"});
  EXPECT_EQ(ScListNumOfEle(l), 3);
  EXPECT_EQ(At(0), "c");
  EXPECT_EQ(At(1), "b");
  EXPECT_EQ(At(2), "a");
  EXPECT_EQ(Names(), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(static_cast<Named *>(ScListFindElement(l, "b"))->name, "b");
}

TEST_F(ScListTest, ExistingNameGivesNullWithoutCreating) {
  Add({"a", "b"});
  // The two adds have already raised the tally. Zeroing it shows that the duplicate is found
  // before the create hook runs, so no object is made and thrown away.
  created = 0;
  EXPECT_EQ(ScListAddElement(l, "a"), nullptr);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(ScListNumOfEle(l), 2);
  // Byte-wise, case-sensitive names.
  EXPECT_NE(ScListAddElement(l, "A"), nullptr);
  EXPECT_EQ(ScListNumOfEle(l), 3);
}

// Reading position 0 of b, a moves the cursor on to position 1. Adding c must bring it back,
// because the new first link shifts the position of every older one.
TEST_F(ScListTest, AddingSetsCursorAndLastFoundToTheNewLink) {
  Add({"a", "b"});
  (void)ScListGetElementN(l, 0);
  Add({"c"});
  EXPECT_EQ(l->cursor_pos, 0);
  EXPECT_EQ(l->cursor, l->first);
  EXPECT_EQ(l->last_found, l->first);
}

TEST_F(ScListTest, AscendingWalkUsesTheCursorAndWrapsToTheFirst) {
  // Names go in backwards because each add puts its link in front; the walk then reads a to e.
  Add({"e", "d", "c", "b", "a"});
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(At(i), std::string(1, static_cast<char>('a' + i)));
    // The cursor stands on the following element (the first after the last).
    EXPECT_EQ(l->cursor_pos, (i + 1) % 5);
  }
  EXPECT_EQ(l->cursor, l->first);
  // Position 0 again is taken from the cursor: a stale cursor link shows it.
  ScListNode *first = l->first;
  // The decoy is a copy of b's link on the stack. With cursor_pos still 0, At(0) answers "b" only
  // if it trusts the cursor instead of walking from the first link.
  ScListNode decoy = *l->first->next;
  l->cursor = &decoy;
  EXPECT_EQ(At(0), "b");
  l->cursor = first;
  EXPECT_EQ(At(0), "a");
  EXPECT_EQ(At(3), "d");  // not at the cursor: walked from the first link
  EXPECT_EQ(l->cursor_pos, 4);
}

TEST_F(ScListTest, LookupTriesTheLastFoundLinkAndItsNeighboursFirst) {
  std::vector<std::string> names;
  for (int i = 0; i < 100; i++) names.push_back("n" + std::to_string(i));
  for (const std::string &name : names) ASSERT_NE(ScListAddElement(l, name.c_str()), nullptr);
  // n99 is first; n50 stands at position 49.
  names_read = 0;
  // The adds left last_found on n99, far from n50, so this lookup has to walk the list and reads
  // many names.
  ASSERT_NE(ScListFindElement(l, "n50"), nullptr);
  EXPECT_GT(names_read, 40);
  struct Case {
    const char *name;
    // The counts show the order of the tries: the last-found link, its next, then its previous.
    // From n50, n49 is the next link and costs 2 reads; from n48, n49 is the previous one and
    // costs 3.
    int reads;
  } cases[] = {{"n50", 1}, {"n49", 2}, {"n48", 2}, {"n49", 3}, {"n49", 1}};
  for (const Case &c : cases) {
    names_read = 0;
    ASSERT_NE(ScListFindElement(l, c.name), nullptr) << c.name;
    // Reads the name straight from the object, not through NameOf, so that the tally checked next
    // holds the lookup's reads alone.
    EXPECT_EQ(static_cast<Named *>(l->last_found->object)->name, c.name);
    EXPECT_EQ(names_read, c.reads) << c.name;
  }
  // A name that is not there leaves the last-found link where it was.
  ScListNode *last = l->last_found;
  EXPECT_EQ(ScListFindElement(l, "missing"), nullptr);
  EXPECT_EQ(l->last_found, last);
}

TEST_F(ScListTest, RemovingAnUnknownNameChangesNothing) {
  Add({"a", "b", "c"});
  (void)ScListGetElementN(l, 1);
  (void)ScListFindElement(l, "a");
  // A shallow copy: it keeps the count and the link pointers for comparison but owns nothing, and
  // must not be destroyed.
  ScList before = *l;
  ScListRemoveElement(l, "x");
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(l->count, before.count);
  // Reading position 1 left the cursor on the following link, position 2.
  EXPECT_EQ(l->cursor_pos, 2);
  EXPECT_EQ(l->cursor, before.cursor);
  EXPECT_EQ(l->last_found, before.last_found);
  EXPECT_EQ(l->first, before.first);
}

TEST_F(ScListTest, RemovingResetsTheCursorToTheFirstLink) {
  Add({"a", "b", "c"});
  (void)ScListGetElementN(l, 1);
  // The cursor stood at position 2, on a. Once c is gone that position no longer exists, so cursor
  // and last_found both go back to the new first link, b.
  ScListRemoveElement(l, "c");
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(ScListNumOfEle(l), 2);
  EXPECT_EQ(l->cursor_pos, 0);
  EXPECT_EQ(l->cursor, l->first);
  EXPECT_EQ(l->last_found, l->first);
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a"}));
  ScListRemoveElement(l, "a");  // the last link
  EXPECT_EQ(Names(), (std::vector<std::string>{"b"}));
  EXPECT_EQ(l->first->prev, nullptr);
  EXPECT_EQ(l->first->next, nullptr);
}

TEST_F(ScListTest, RemovingTheLastElementLeavesAnEmptyList) {
  Add({"a"});
  ScListRemoveElement(l, "a");
  EXPECT_EQ(ScListNumOfEle(l), 0);
  EXPECT_EQ(l->cursor_pos, -1);
  EXPECT_EQ(l->cursor, nullptr);
  EXPECT_EQ(l->last_found, nullptr);
  EXPECT_EQ(ScListGetNames(l), nullptr);
  Add({"a"});  // still usable
  EXPECT_EQ(ScListNumOfEle(l), 1);
}

TEST_F(ScListTest, ClearDestroysEveryObjectAndKeepsTheList) {
  Add({"a", "b", "c"});
  ScListClear(l);
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(ScListNumOfEle(l), 0);
  EXPECT_EQ(l->first, nullptr);
  EXPECT_EQ(l->cursor_pos, -1);
  EXPECT_EQ(l->last_found, nullptr);
  Add({"a"});
  // Three objects went with the clear and the one added since goes here, which makes four.
  ScListDestroy(l);
  l = nullptr;
  EXPECT_EQ(destroyed, 4);
}

TEST_F(ScListTest, PositionOutOfRangeEndsTheProgram) {
  Add({"a", "b"});
  const std::string message =
      scenetest::Literal("scene fatal error: ScListGetElementN: Ungueltiges Listenelement");
  // EXPECT_EXIT runs the call in a child process, so the exit leaves this list as it was. With two
  // elements, 0 and 1 are the valid positions; 2 and -1 lie just outside.
  EXPECT_EXIT(ScListGetElementN(l, 2), testing::ExitedWithCode(1), message);
  EXPECT_EXIT(ScListGetElementN(l, -1), testing::ExitedWithCode(1), message);
}

TEST_F(ScListTest, NullArgumentsAreAssertions) {
  EXPECT_DEATH(ScListAddElement(l, nullptr),
               scenetest::AssertionText("ScListAddElement", "l && name"));
  EXPECT_DEATH(ScListCreate(CreateNamed, nullptr, NameOf),
               scenetest::AssertionText("ScListCreate", "create && destroy && get_name"));
}

}  // namespace
