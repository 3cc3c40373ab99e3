// The ordered payload list of the PostScript output layer.
#include "PsList.h"

#include <csignal>
#include <cstdlib>

namespace zelv {

// Keeps doubly linked lists whose handle is the address of the head node, so the functions that
// may change the head answer the new one and the caller must store it. Sorting runs in two steps:
// the merge works on the next links and ListSort then rebuilds the prev links. ListSearch and
// ListSort expect the same compare function with the same sign rule, so that a search finds the
// place where a key belongs in a sorted list. Payloads are passed to the callbacks and are not
// freed here.
ListNode *ListPrepend(void *payload, ListNode *list) {
  ListNode *node = static_cast<ListNode *>(malloc(sizeof(ListNode)));
  if (!node) {
    // A handler for SIGTERM may return, so the unchanged list is answered and the caller still
    // holds a valid head, but without the new payload.
    raise(SIGTERM);
    return list;
  }
  node->prev = nullptr;
  node->next = list;
  node->payload = payload;
  if (list) list->prev = node;
  return node;
}

// Counts from the given node onwards; nodes in front of it are not included.
int ListCount(const ListNode *list) {
  int n = 0;
  for (; list; list = list->next) n++;
  return n;
}

void ListForEach(ListNode *list, ListVisitProc visit, void *client) {
  // The next link is read after the visit, so the callback must not free or unlink the node it is
  // being called for. ListFreeAll reads it before the visit.
  for (; list; list = list->next) visit(client, list->payload);
}

void ListFreeAll(ListNode *list, ListVisitProc visit, void *client) {
  while (list) {
    // The link has to be saved here because the node is gone after free.
    ListNode *next = list->next;
    if (visit) visit(client, list->payload);
    free(list);
    list = next;
  }
}

ListNode *ListRemove(ListNode *list, ListNode *node, ListVisitProc visit, void *client) {
  if (!node) return list;
  // The callback runs while the node is still linked, and it may release the payload, since only
  // the links are used afterwards.
  if (visit) visit(client, node->payload);
  list = ListUnlink(list, node);
  free(node);
  return list;
}

ListNode *ListUnlink(ListNode *list, ListNode *node) {
  if (!node) return list;
  // Taking out the head moves the list on to the next node, which is null when the node was the
  // last one left. That the node belongs to this list is not checked.
  if (node == list) list = node->next;
  if (node->prev) node->prev->next = node->next;
  if (node->next) node->next->prev = node->prev;
  // With both links cleared the node is a list of one and can be passed as the other list to the
  // insert functions.
  node->prev = node->next = nullptr;
  return list;
}

ListNode *ListFirst(ListNode *node) {
  if (!node) return nullptr;
  while (node->prev) node = node->prev;
  return node;
}

ListNode *ListLast(ListNode *node) {
  if (!node) return nullptr;
  while (node->next) node = node->next;
  return node;
}

ListNode *ListInsertAfter(ListNode *list, ListNode *node, ListNode *other) {
  if (!node || !other) return list;
  ListNode *last = ListLast(other);
  // The far end is tied to the old successor first, because node->next is overwritten two steps
  // later. The other argument must be the head of a separate list; its prev link is replaced.
  last->next = node->next;
  if (node->next) node->next->prev = last;
  node->next = other;
  other->prev = node;
  return list;
}

ListNode *ListInsertBefore(ListNode *list, ListNode *node, ListNode *other) {
  if (!node || !other) return list;
  ListNode *last = ListLast(other);
  other->prev = node->prev;
  if (node->prev) node->prev->next = other;
  last->next = node;
  node->prev = last;
  // Only an insertion in front of the head changes the head; otherwise the caller's list stays
  // valid.
  return node == list ? other : list;
}

ListNode *ListSearch(ListNode *list, ListCompareProc compare, void *client, const void *key) {
  ListNode *found = nullptr;
  // The list must already be in the order of ListSort. With a compare function answering a - b,
  // the list 9, 7, 4 and the key 5, the results are -4, -2 and 1, so the node with 7 is found and
  // inserting after it keeps the order. A null result means that the key belongs in front.
  for (; list && compare(client, key, list->payload) < 0; list = list->next) found = list;
  return found;
}

namespace {

// Sorts on the next links only.
ListNode *MergeSort(ListNode *list, ListCompareProc compare, void *client) {
  if (!list || !list->next) return list;
  // Split by alternation, keeping the relative order of each half.
  ListNode *first = nullptr, *second = nullptr;
  // Each end pointer addresses the link that the next node of its half goes into, at first the
  // head variable itself, so an empty half needs no special case.
  ListNode **first_end = &first, **second_end = &second;
  bool odd = true;
  // Storing a node overwrites the next link of a node two places back, which the walk has already
  // passed, so the links still ahead are intact.
  for (ListNode *n = list; n; n = n->next, odd = !odd) {
    ListNode ***end = odd ? &first_end : &second_end;
    **end = n;
    *end = &n->next;
  }
  *first_end = nullptr;
  *second_end = nullptr;
  first = MergeSort(first, compare, client);
  second = MergeSort(second, compare, client);
  ListNode *head = nullptr;
  ListNode **end = &head;
  while (first && second) {
    // A tie takes the node from the first half. Because the split alternates, equal payloads can
    // still change their order: a, b, c splits into a, c and b and comes out as a, c, b.
    if (compare(client, first->payload, second->payload) < 0) {
      *end = second;
      second = second->next;
    } else {
      *end = first;
      first = first->next;
    }
    end = &(*end)->next;
  }
  *end = first ? first : second;
  return head;
}

}  // namespace

ListNode *ListSort(ListNode *list, ListCompareProc compare, void *client) {
  list = MergeSort(list, compare, client);
  ListNode *prev = nullptr;
  // The merge leaves the prev links stale; until this pass is done, ListUnlink and ListFirst would
  // follow wrong neighbours.
  for (ListNode *n = list; n; n = n->next) {
    n->prev = prev;
    prev = n;
  }
  return list;
}

}  // namespace zelv
