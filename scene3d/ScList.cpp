// Named object lists of a scene.
#include "ScList.h"

#include <cstdlib>
#include <cstring>

#include "Sc.h"

namespace zelv {

namespace {

// The list asks the hook for the name at each comparison; an object whose name is null matches
// nothing.
bool NameIs(ScListGetNameProc get_name, ScListNode *link, const char *name) {
  const char *own = get_name(link->object);
  return own && strcmp(own, name) == 0;
}

// The link of that name, or null. The last-found link and its two
// neighbours are tried first, then the list from its first link.
ScListNode *_Find(ScList *l, const char *name, ScListGetNameProc get_name) {
  SC_ASSERT("_Find", l && name && get_name);
  ScListNode *last = l->last_found;
  // A hit moves last_found to the link found, a miss leaves it unchanged. Whoever frees a link
  // must therefore reset last_found, which may point at it.
  if (last) {
    if (NameIs(get_name, last, name)) return last;
    if (last->next && NameIs(get_name, last->next, name)) return l->last_found = last->next;
    if (last->prev && NameIs(get_name, last->prev, name)) return l->last_found = last->prev;
  }
  for (ScListNode *link = l->first; link; link = link->next)
    if (link != last && NameIs(get_name, link, name)) return l->last_found = link;
  return nullptr;
}

// Destroys every object and frees the links; the list is left empty.
void DestroyAll(ScList *l) {
  ScListNode *link = l->first;
  while (link) {
    // The successor is read first because the link is gone after free.
    ScListNode *next = link->next;
    l->destroy(link->object);
    free(link);
    link = next;
  }
  l->count = 0;
  l->first = nullptr;
  l->cursor_pos = -1;
  l->cursor = nullptr;
  l->last_found = nullptr;
}

}  // namespace

ScList *ScListCreate(ScListCreateProc create, ScListDestroyProc destroy,
                     ScListGetNameProc get_name) {
  SC_ASSERT("ScListCreate", create && destroy && get_name);
  ScList *l = static_cast<ScList *>(calloc(1, sizeof(ScList)));
  if (!l) ScFatal("ScListCreate", kScNoMemory);
  l->create = create;
  l->destroy = destroy;
  l->get_name = get_name;
  // calloc leaves the count 0 and the pointers null; cursor_pos needs its own value because 0 is a
  // valid position.
  l->cursor_pos = -1;
  return l;
}

void ScListClear(ScList *l) {
  SC_ASSERT("ScListClear", l);
  DestroyAll(l);
}

void ScListDestroy(ScList *l) {
  SC_ASSERT("ScListDestroy", l);
  DestroyAll(l);
  free(l);
}

void *ScListAddElement(ScList *l, const char *name) {
  SC_ASSERT("ScListAddElement", l && name);
  if (_Find(l, name, l->get_name)) return nullptr;
  ScListNode *link = static_cast<ScListNode *>(calloc(1, sizeof(ScListNode)));
  if (!link) ScFatal("ScListAddElement", kScNoMemory);
  // The link is allocated before the object, so a refusal leaves only the link to free.
  void *object = l->create(name);
  if (!object) {
    // A hook that refuses the name: nothing is linked.
    free(link);
    return nullptr;
  }
  link->object = object;
  link->next = l->first;
  if (l->first) l->first->prev = link;
  l->first = link;
  l->count++;
  // Linking at the front moves every older element up one position, so the old cursor_pos would no
  // longer fit its link. The cursor restarts at the new element.
  l->cursor_pos = 0;
  l->cursor = link;
  l->last_found = link;
  return object;
}

void ScListRemoveElement(ScList *l, const char *name) {
  SC_ASSERT("ScListRemoveElement", l && name);
  // A hit leaves last_found on this very link, and the elements behind it drop one position;
  // last_found and the cursor are therefore set to the new first link below. The name is not read
  // after destroy, so it may be the object's own text.
  ScListNode *link = _Find(l, name, l->get_name);
  if (!link) return;
  if (link->prev)
    link->prev->next = link->next;
  else
    l->first = link->next;
  if (link->next) link->next->prev = link->prev;
  l->destroy(link->object);
  free(link);
  l->count--;
  l->cursor_pos = l->first ? 0 : -1;
  l->cursor = l->first;
  l->last_found = l->first;
}

int ScListNumOfEle(ScList *l) {
  SC_ASSERT("ScListNumOfEle", l);
  return l->count;
}

void *ScListGetElementN(ScList *l, int position) {
  SC_ASSERT("ScListGetElementN", l);
  // This also rejects every position of an empty list, so the code below has a link to work on.
  if (position < 0 || position >= l->count)
    ScFatal("ScListGetElementN", "Ungueltiges Listenelement");
  ScListNode *link;
  // Asking for 0, 1, 2 in turn takes each next link straight from the cursor; asking for 0 and
  // then 2 walks again from the first link.
  if (position == l->cursor_pos && l->cursor) {
    link = l->cursor;
  } else {
    link = l->first;
    for (int i = 0; i < position; i++) link = link->next;
  }
  // The cursor moves on to the following element, wrapping to the first.
  if (link->next) {
    l->cursor = link->next;
    l->cursor_pos = position + 1;
  } else {
    l->cursor = l->first;
    l->cursor_pos = l->first ? 0 : -1;
  }
  return link->object;
}

void *ScListFindElement(ScList *l, const char *name) {
  SC_ASSERT("ScListFindElement", l && name);
  // The lookup does not touch the cursor, so it may be mixed into a walk by position.
  ScListNode *link = _Find(l, name, l->get_name);
  return link ? link->object : nullptr;
}

char **ScListGetNames(ScList *l) {
  SC_ASSERT("ScListGetNames", l);
  if (l->count <= 0) return nullptr;
  char **names = static_cast<char **>(calloc(static_cast<size_t>(l->count), sizeof(char *)));
  if (!names) ScFatal("ScListGetNames", kScNoMemory);
  int i = 0;
  for (ScListNode *link = l->first; link && i < l->count; link = link->next, i++) {
    const char *name = l->get_name(link->object);
    // A null name becomes an empty text, so each entry can be freed alike. No null entry ends the
    // array; its length is the list's count.
    names[i] = strdup(name ? name : "");
    if (!names[i]) ScFatal("ScListGetNames", kScNoMemory);
  }
  return names;
}

}  // namespace zelv
