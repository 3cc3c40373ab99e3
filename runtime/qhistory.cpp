// The help history: for each HTML view the documents shown in it (a file
// path and an optional location inside it) with a current position, for
// back and forward steps. Only texts are kept; no file is read here.
#include "Xm/XQuon.h"

#include <cstdlib>
#include <cstring>

namespace {

struct HIST_NODE {
  char *url;       // null: the entry is empty
  char *location;  // may be null
};

struct HIST {
  Widget widget;  // null: the slot is free
  int top;        // the current entry, -1 when the history is empty
  int capacity;
  HIST_NODE *nodes;
};

const int kGrowBy = 10;

HIST *root = nullptr;
int MaxHist = 0;
bool Initialized = false;

void Init() {
  if (Initialized) return;
  root = nullptr;
  MaxHist = 0;
  Initialized = true;
}

char *Copy(const char *text) { return text ? strdup(text) : nullptr; }

void EmptyNode(HIST_NODE *node) {
  free(node->url);
  free(node->location);
  node->url = nullptr;
  node->location = nullptr;
}

// Grows an array of `count` zeroed elements by kGrowBy zeroed ones.
template <class T>
T *Grow(T *array, int count) {
  T *grown = static_cast<T *>(calloc((size_t)(count + kGrowBy), sizeof(T)));
  if (!grown) abort();
  if (array) memcpy(grown, array, (size_t)count * sizeof(T));
  free(array);
  return grown;
}

HIST *FindHist(Widget w, bool create) {
  Init();
  HIST *free_slot = nullptr;
  for (int i = 0; i < MaxHist; i++) {
    if (root[i].widget == w) return &root[i];
    if (!root[i].widget && !free_slot) free_slot = &root[i];
  }
  if (!create) return nullptr;
  if (!free_slot) {
    root = Grow(root, MaxHist);
    for (int i = MaxHist; i < MaxHist + kGrowBy; i++) root[i].top = -1;
    free_slot = &root[MaxHist];
    MaxHist += kGrowBy;
  }
  free_slot->widget = w;
  free_slot->top = -1;
  free_slot->capacity = 0;
  free_slot->nodes = nullptr;
  return free_slot;
}

bool Filled(const HIST *h, int index) {
  return index >= 0 && index < h->capacity && h->nodes[index].url;
}

void Hand(const HIST_NODE &node, char **url, char **location) {
  if (url) *url = Copy(node.url);
  if (location) *location = Copy(node.location);
}

void Clear(char **url, char **location) {
  if (url) *url = nullptr;
  if (location) *location = nullptr;
}

// A history ends with its widget, so that a later widget at the same
// address starts with none.
void DestroyedCB(Widget w, XtPointer, XtPointer) { QHtmlClearHistoryCache(w); }

// w's history when an entry after its current one exists.
HIST *QHtmlIsNextLinkValid(Widget w) {
  if (!w) return nullptr;
  HIST *h = FindHist(w, false);
  return h && Filled(h, h->top + 1) ? h : nullptr;
}

// w's history when an entry before its current one exists.
HIST *QHtmlIsPreviousLinkValid(Widget w) {
  if (!w) return nullptr;
  HIST *h = FindHist(w, false);
  return h && h->top > 0 && Filled(h, h->top - 1) ? h : nullptr;
}

}  // namespace

int QHtmlSetHistory(Widget w, char *url, char *location) {
  if (!w || !url) return 1;
  HIST *h = FindHist(w, false);
  if (!h) {
    h = FindHist(w, true);
    if (XtIsObject(w)) XtAddCallback(w, XmNdestroyCallback, DestroyedCB, nullptr);
  }
  h->top++;
  if (h->top >= h->capacity) {
    h->nodes = Grow(h->nodes, h->capacity);
    h->capacity += kGrowBy;
  }
  HIST_NODE *node = &h->nodes[h->top];
  EmptyNode(node);
  node->url = Copy(url);
  node->location = Copy(location);
  for (int i = h->top + 1; i < h->capacity; i++) EmptyNode(&h->nodes[i]);
  return 0;
}

int QHtmlGetNextLink(Widget w, char **url, char **location) {
  Clear(url, location);
  HIST *h = QHtmlIsNextLinkValid(w);
  if (!h) return 0;
  h->top++;
  Hand(h->nodes[h->top], url, location);
  return Filled(h, h->top + 1) ? 1 : 0;
}

int QHtmlGetPreviousLink(Widget w, char **url, char **location) {
  Clear(url, location);
  HIST *h = QHtmlIsPreviousLinkValid(w);
  if (!h) return 0;
  h->top--;
  Hand(h->nodes[h->top], url, location);
  return h->top > 0 && Filled(h, h->top - 1) ? 1 : 0;
}

int QHtmlGetFirstLink(Widget w, char **url, char **location) {
  if (!w) return 1;
  HIST *h = FindHist(w, false);
  if (!h) return 1;
  if (h->top < 0 || !Filled(h, 0)) return 2;
  h->top = 0;
  Hand(h->nodes[0], url, location);
  return 0;
}

void QHtmlClearHistoryCache(Widget w) {
  if (!Initialized || !w) return;
  HIST *h = FindHist(w, false);
  if (!h) return;
  for (int i = 0; i < h->capacity; i++) EmptyNode(&h->nodes[i]);
  free(h->nodes);
  h->nodes = nullptr;
  h->widget = nullptr;
  h->top = -1;
  h->capacity = 0;
  if (XtIsObject(w)) XtRemoveCallback(w, XmNdestroyCallback, DestroyedCB, nullptr);
}
