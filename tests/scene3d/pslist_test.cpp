// The ordered payload list: splicing, search and the merge sort.
#include "scene3d/PsList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace zelv;

// Payloads are small integers stored in the pointer.
void *P(intptr_t v) { return reinterpret_cast<void *>(v); }
// The number is the pointer itself, so a payload made by P must never be dereferenced.
intptr_t V(const void *p) { return reinterpret_cast<intptr_t>(p); }

// Prepending from the back gives a list in the order of the values; no values give a null list.
// The caller frees the nodes.
ListNode *Make(const std::vector<intptr_t> &values) {
  ListNode *list = nullptr;
  for (auto it = values.rbegin(); it != values.rend(); ++it) list = ListPrepend(P(*it), list);
  return list;
}

// The payloads from head to tail; checks every previous link on the way.
std::vector<intptr_t> Values(const ListNode *list) {
  std::vector<intptr_t> out;
  const ListNode *prev = nullptr;
  // The walk starts with a null prev, so the head must have no previous link. In the step, prev
  // takes the old node before n moves on.
  for (const ListNode *n = list; n; prev = n, n = n->next) {
    EXPECT_EQ(n->prev, prev) << "previous link of node " << out.size();
    out.push_back(V(n->payload));
  }
  return out;
}

// A negative result lets the second payload go first, so this comparison sorts downwards: for 1
// and 2 it gives -1 and 2 moves ahead. BMinusA sorts upwards.
int AMinusB(void *, const void *a, const void *b) { return static_cast<int>(V(a) - V(b)); }
int BMinusA(void *, const void *a, const void *b) { return static_cast<int>(V(b) - V(a)); }

TEST(PsList, SortPutsTheSecondFirstWhenTheComparisonIsNegative) {
  struct Case {
    std::vector<intptr_t> in;
    ListCompareProc compare;
    std::vector<intptr_t> out;
  } cases[] = {
      {{3, 1, 2}, AMinusB, {3, 2, 1}},
      {{3, 1, 2}, BMinusA, {1, 2, 3}},
      {{}, AMinusB, {}},
      {{7}, AMinusB, {7}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, AMinusB, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
  };
  for (const Case &c : cases) {
    // Sorting relinks the nodes, so the old head may end up anywhere and the returned one must be
    // used.
    ListNode *list = ListSort(Make(c.in), c.compare, nullptr);
    EXPECT_EQ(Values(list), c.out);
    ListFreeAll(list, nullptr, nullptr);
  }
}

// Payloads with a key and an identity; only the key is compared.
struct Keyed {
  int key, id;
};
// Taking a from b sorts the keys upwards; equal keys give 0, which leaves the choice to the sort.
int ByKey(void *, const void *a, const void *b) {
  return static_cast<const Keyed *>(b)->key - static_cast<const Keyed *>(a)->key;
}

// This holds for two nodes only. With more, the split by alternation can reorder equal payloads,
// as the tied primitives of the PostScript tests show.
TEST(PsList, EqualPayloadsOfTwoNodesKeepTheirOrder) {
  Keyed first = {5, 1}, second = {5, 2};
  ListNode *list = ListPrepend(&first, ListPrepend(&second, nullptr));
  list = ListSort(list, ByKey, nullptr);
  ASSERT_EQ(ListCount(list), 2);
  EXPECT_EQ(static_cast<Keyed *>(list->payload)->id, 1);
  EXPECT_EQ(static_cast<Keyed *>(list->next->payload)->id, 2);
  ListFreeAll(list, nullptr, nullptr);
}

// The fixed seed repeats the same values on each run. With 1001 values below 500 there must be
// duplicates, and the odd count cannot be halved evenly.
TEST(PsList, LargeSortIsOrderedAndLinked) {
  std::mt19937 random(7);
  std::vector<intptr_t> values(1001);
  for (intptr_t &v : values) v = static_cast<intptr_t>(random() % 500);
  int client = 0;
  ListNode *list = ListSort(Make(values), BMinusA, &client);
  const std::vector<intptr_t> sorted = Values(list);
  ASSERT_EQ(sorted.size(), values.size());
  for (size_t i = 1; i < sorted.size(); i++) ASSERT_LE(sorted[i - 1], sorted[i]) << i;
  EXPECT_EQ(ListLast(list)->payload, P(sorted.back()));
  // Going to the tail and back to the head must end at the same node, which ties both link
  // directions together.
  EXPECT_EQ(ListFirst(ListLast(list)), list);
  ListFreeAll(list, nullptr, nullptr);
}

void Collect(void *client, void *payload) {
  static_cast<std::vector<intptr_t> *>(client)->push_back(V(payload));
}

TEST(PsList, RemovingAndUnlinkingMoveTheHead) {
  ListNode *list = Make({1, 2, 3});
  // The second node is noted first, because the next call removes the head and list is then
  // overwritten.
  ListNode *second = list->next;
  std::vector<intptr_t> visited;
  list = ListRemove(list, list, Collect, &visited);
  EXPECT_EQ(list, second);
  EXPECT_EQ(list->prev, nullptr);
  EXPECT_EQ(visited, std::vector<intptr_t>{1});
  // Unlinking the last node leaves the head and clears the node's links.
  ListNode *last = ListLast(list);
  // Unlike removal, unlinking keeps the node alive, so it can be inserted again below.
  EXPECT_EQ(ListUnlink(list, last), list);
  EXPECT_EQ(last->prev, nullptr);
  EXPECT_EQ(Values(list), std::vector<intptr_t>{2});
  list = ListInsertAfter(list, list, last);
  EXPECT_EQ(Values(list), (std::vector<intptr_t>{2, 3}));
  visited.clear();
  ListFreeAll(list, Collect, &visited);
  EXPECT_EQ(visited, (std::vector<intptr_t>{2, 3}));
  // A null list is accepted everywhere.
  EXPECT_EQ(ListCount(nullptr), 0);
  EXPECT_EQ(ListFirst(nullptr), nullptr);
  EXPECT_EQ(ListLast(nullptr), nullptr);
  EXPECT_EQ(ListSort(nullptr, AMinusB, nullptr), nullptr);
  EXPECT_EQ(ListRemove(nullptr, nullptr, Collect, &visited), nullptr);
}

TEST(PsList, SplicingInsertsWholeLists) {
  ListNode *list = Make({1, 4});
  // Before the head: the inserted list's head becomes the head.
  ListNode *head = Make({7, 8});
  // The inserted head is returned only when the insertion comes before the old head; elsewhere the
  // head stays the same.
  EXPECT_EQ(ListInsertBefore(list, list, head), head);
  list = head;
  EXPECT_EQ(Values(list), (std::vector<intptr_t>{7, 8, 1, 4}));
  // After the middle, and before the tail.
  list = ListInsertAfter(list, list->next->next, Make({2, 3}));
  EXPECT_EQ(ListInsertBefore(list, ListLast(list), Make({9})), list);
  EXPECT_EQ(Values(list), (std::vector<intptr_t>{7, 8, 1, 2, 3, 9, 4}));
  // A null node changes nothing.
  ListNode *other = Make({5});
  // With a null node the other list is not taken over, so it remains the caller's and is freed
  // separately.
  EXPECT_EQ(ListInsertAfter(list, nullptr, other), list);
  EXPECT_EQ(ListInsertBefore(list, nullptr, other), list);
  EXPECT_EQ(ListCount(list), 7);
  ListFreeAll(other, nullptr, nullptr);
  ListFreeAll(list, nullptr, nullptr);
}

TEST(PsList, SearchAnswersTheLastNodeWithANegativeComparison) {
  ListNode *list = Make({1, 3, 5, 7});
  int visits = 0;
  std::vector<intptr_t> seen;
  ListForEach(list, Collect, &seen);
  EXPECT_EQ(seen, (std::vector<intptr_t>{1, 3, 5, 7}));
  // payload - key: negative while the payload lies below the key.
  auto below = [](void *client, const void *key, const void *payload) {
    ++*static_cast<int *>(client);
    return static_cast<int>(V(payload) - V(key));
  };
  ListNode *found = ListSearch(list, below, &visits, P(6));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(V(found->payload), 5);
  // For key 6 the payloads 1, 3 and 5 compare negative and 7 gives 1, so four comparisons are made
  // and 5 is the answer.
  EXPECT_EQ(visits, 4);
  // The first payload equals the key, giving 0, which is not negative; with no node below the key
  // the answer is null.
  EXPECT_EQ(ListSearch(list, below, &visits, P(1)), nullptr);
  EXPECT_EQ(ListSearch(nullptr, below, &visits, P(1)), nullptr);
  EXPECT_EQ(V(ListSearch(list, below, &visits, P(100))->payload), 7);
  ListFreeAll(list, nullptr, nullptr);
}

}  // namespace
