// A small doubly linked list of untyped payloads with splicing, search and
// a merge sort. The list neither owns nor interprets its payloads: the
// functions passed in by the caller do. A list is the address of its first
// node; an empty list is null.
#pragma once

namespace zelv {

struct ListNode {
  ListNode *prev;
  ListNode *next;
  void *payload;
};

// Called with the caller's client data and one payload.
typedef void (*ListVisitProc)(void *client, void *payload);
// Compares a payload (or a search key) with a payload: negative, 0 or
// positive. For sorting, negative means that the second comes first.
typedef int (*ListCompareProc)(void *client, const void *a, const void *b);

// A new node holding the payload in front of the list: the new head. When
// no memory is left the process sends itself SIGTERM.
ListNode *ListPrepend(void *payload, ListNode *list);
int ListCount(const ListNode *list);
void ListForEach(ListNode *list, ListVisitProc visit, void *client);
// Visits (when given) and frees every node from the head.
void ListFreeAll(ListNode *list, ListVisitProc visit, void *client);
// Visits the node's payload (when given), unlinks and frees the node;
// answers the new head.
ListNode *ListRemove(ListNode *list, ListNode *node, ListVisitProc visit, void *client);
// Takes the node out and clears its links; answers the new head.
ListNode *ListUnlink(ListNode *list, ListNode *node);
ListNode *ListFirst(ListNode *node);
ListNode *ListLast(ListNode *node);
// Splices the whole other list in after the node; answers the list. A null
// node changes nothing.
ListNode *ListInsertAfter(ListNode *list, ListNode *node, ListNode *other);
// Splices the whole other list in before the node; answers the new head. A
// null node changes nothing.
ListNode *ListInsertBefore(ListNode *list, ListNode *node, ListNode *other);
// Walks from the head while compare(client, key, payload) is negative and
// answers the last such node; null when the first comparison is not
// negative or the list is empty.
ListNode *ListSearch(ListNode *list, ListCompareProc compare, void *client, const void *key);
// Merge sort: answers the new head with every previous link rebuilt. On a
// tie the node of the first half (odd positions) comes first.
ListNode *ListSort(ListNode *list, ListCompareProc compare, void *client);

}  // namespace zelv
