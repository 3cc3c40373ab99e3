// Named object lists of a scene: a doubly linked list of objects that the
// list knows only through three hooks (make an object from a name, destroy
// an object, read an object's name). Names are unique within a list; the
// newest element comes first. A cursor makes ascending walks by position
// linear, and the last-found link with its two neighbours makes repeated
// lookups of the same or an adjacent name constant-time.
#pragma once

namespace zelv {

// Makes a new object that carries a copy of `name`.
typedef void *(*ScListCreateProc)(const char *name);
// Frees an object with everything it owns.
typedef void (*ScListDestroyProc)(void *object);
// The object's name; the object keeps the text.
typedef const char *(*ScListGetNameProc)(void *object);

struct ScListNode {
  void *object;
  ScListNode *prev;
  ScListNode *next;
};

struct ScList {
  ScListCreateProc create;
  ScListDestroyProc destroy;
  ScListGetNameProc get_name;
  int count;               // number of links
  ScListNode *first;       // null when empty
  int cursor_pos;          // 0-based, -1 when there is no cursor
  ScListNode *cursor;      // the link at cursor_pos
  ScListNode *last_found;  // the link most recently found or added
};

// A new empty list; ends the program when there is no memory.
ScList *ScListCreate(ScListCreateProc create, ScListDestroyProc destroy,
                     ScListGetNameProc get_name);
// Destroys every object; the list stays usable.
void ScListClear(ScList *l);
// Destroys every object and the list.
void ScListDestroy(ScList *l);
// The new object, linked first; null (create not called) when the name exists.
void *ScListAddElement(ScList *l, const char *name);
// Destroys the object of that name; an unknown name changes nothing.
void ScListRemoveElement(ScList *l, const char *name);
int ScListNumOfEle(ScList *l);
// The object at a 0-based position; a position out of range ends the program.
void *ScListGetElementN(ScList *l, int position);
// The object of that name, or null.
void *ScListFindElement(ScList *l, const char *name);
// Null for an empty list; else a new array of `count` new copies of the
// names, newest first. The caller frees every text and the array (free).
char **ScListGetNames(ScList *l);

}  // namespace zelv
