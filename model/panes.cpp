/*
 * Keeps the order of the panes of a paned window as an array of widget pointers, read up to its
 * first null, whose address sits in one data word of the widget record. The array belongs to that
 * record; the panes are only referred to. Positions for inserting and moving count from 1, the
 * index of PanedRemoveAt from 0. Inserting, copying and reading build a new array, while removing,
 * replacing and moving work in place.
 */
#include "model/panes.h"

#include "foundation/dbg.h"
#include "model/fileops.h"
#include <cstring>
#include <string>
#include <vector>

namespace {

WidRec **Order(WidRec *paned) {
  return reinterpret_cast<WidRec **>(paned->Data[PANED_ORDER_WORD]);
}

// Stores the pointer only. The array held before is not freed here, so a caller that replaces it
// has to free it first.
void SetOrder(WidRec *paned, WidRec **order) {
  paned->Data[PANED_ORDER_WORD] = reinterpret_cast<intptr_t>(order);
}

bool IsPaned(WidRec *w) { return w && w->Typ == WT_PANED; }

// No array counts as 0 panes, so callers can treat a missing order like an empty one.
int Count(WidRec **order) {
  int n = 0;
  if (order)
    while (order[n]) n++;
  return n;
}

WidRec **NewOrder(int slots) {
  return static_cast<WidRec **>(DbgMalloc(sizeof(WidRec *) * slots, __FILE__, __LINE__));
}

}  // namespace

WidRec **GetPaneOrder(WidRec *paned) { return IsPaned(paned) ? Order(paned) : nullptr; }

int PaneCount(WidRec *paned) { return IsPaned(paned) ? Count(Order(paned)) : 0; }

WidRec *PanedHolder(CtRec *ct) { return ct && IsPaned(ct->Self) ? ct->Self : nullptr; }

void PanedAppend(WidRec *paned, WidRec *pane) {
  if (!IsPaned(paned) || !pane) return;
  PanedInsert(paned, pane, PaneCount(paned) + 1);
}

void PanedInsert(WidRec *paned, WidRec *pane, int position) {
  if (!IsPaned(paned) || !pane || position < 1) return;
  WidRec **old = Order(paned);
  int n = Count(old);
  // A position past the end appends: with 2 panes, position 5 gives index 2, just as position 3
  // does.
  int at = position - 1 > n ? n : position - 1;
  // Room for the n old panes, the new one and the null. The old array is freed only after the
  // copying, so a failed allocation leaves the order as it was.
  WidRec **order = NewOrder(n + 2);
  if (!order) return;
  for (int i = 0; i < at; i++) order[i] = old[i];
  order[at] = pane;
  for (int i = at; i < n; i++) order[i + 1] = old[i];
  order[n + 1] = nullptr;
  DbgFree(old, __FILE__, __LINE__);
  SetOrder(paned, order);
}

void PanedRemove(WidRec *paned, WidRec *pane) {
  if (!IsPaned(paned) || !pane) return;
  WidRec **order = Order(paned);
  int n = Count(order);
  for (int i = 0; i < n; i++) {
    if (order[i] == pane) {
      PanedRemoveAt(paned, i);
      // Only the first match goes, whereas PanedReplace exchanges every entry that matches.
      return;
    }
  }
}

void PanedReplace(WidRec *paned, WidRec *from, WidRec *to) {
  if (!IsPaned(paned) || !from || !to) return;
  WidRec **order = Order(paned);
  for (int i = 0; order && order[i]; i++)
    if (order[i] == from) order[i] = to;
}

void PanedRemoveAt(WidRec *paned, int index) {
  if (!IsPaned(paned)) return;
  WidRec **order = Order(paned);
  int n = Count(order);
  // A missing array has n 0 and is turned away here. With 3 panes and index 1, entry 2 moves to 1
  // and the null moves from 3 to 2.
  if (index < 0 || index >= n) return;
  /* Shift in place; the array keeps its size and its terminator. */
  for (int i = index; i < n; i++) order[i] = order[i + 1];
}

void PanedMoveUp(WidRec *paned, int position) {
  if (!IsPaned(paned)) return;
  WidRec **order = Order(paned);
  // Position 1 has nothing above it; position 2 swaps entries 1 and 0. A missing array counts 0,
  // so it is refused before any entry is read.
  if (position < 2 || position > Count(order)) return;
  WidRec *t = order[position - 1];
  order[position - 1] = order[position - 2];
  order[position - 2] = t;
}

void PanedMoveDown(WidRec *paned, int position) {
  if (!IsPaned(paned)) return;
  WidRec **order = Order(paned);
  // The last pane cannot go further down: of 3 panes, position 2 swaps entries 1 and 2, and
  // position 3 is refused.
  if (position < 1 || position > Count(order) - 1) return;
  WidRec *t = order[position - 1];
  order[position - 1] = order[position];
  order[position] = t;
}

void FreePaneOrder(WidRec *paned) {
  if (!IsPaned(paned)) return;
  DbgFree(Order(paned), __FILE__, __LINE__);
  // Cleared so that later calls find no order rather than the freed array.
  SetOrder(paned, nullptr);
}

namespace {

/* Position of a record in a widget list, or -1. */
int IndexIn(WidRec *list, WidRec *w) {
  for (int i = 0; list; list = list->Next, i++)
    if (list == w) return i;
  return -1;
}

WidRec *WidgetAt(WidRec *list, int index) {
  for (; list && index > 0; index--) list = list->Next;
  return list;
}

/* The sub-container whose own widget is the record, with its position. */
int SubIndexOf(CtRec *subs, WidRec *self) {
  for (int i = 0; subs; subs = subs->Next, i++)
    if (subs->Self == self) return i;
  return -1;
}

CtRec *SubAt(CtRec *subs, int index) {
  for (; subs && index > 0; index--) subs = subs->Next;
  return subs;
}

}  // namespace

// Panes are matched by place, not by identifier: the own widget of the source's second
// sub-container becomes that of the target's second one. The target's children must therefore be
// in place already, in the same order as the source's.
void CopyPaneOrder(WidRec *from, WidRec *to) {
  if (!IsPaned(from) || !IsPaned(to) || to == from) return;
  WidRec **src = Order(from);
  if (!src || !from->Owner || !to->Owner) return;
  int n = Count(src);
  WidRec **order = NewOrder(n + 1);
  if (!order) return;
  CtRec *a = from->Owner;
  CtRec *b = to->Owner;
  for (int i = 0; i < n; i++) {
    WidRec *mapped = nullptr;
    int k = SubIndexOf(a->Subs, src[i]);
    // Sub-containers and child widgets are numbered separately, so an index is only valid in the
    // target's list of the same kind.
    if (k >= 0) {
      CtRec *sub = SubAt(b->Subs, k);
      mapped = sub ? sub->Self : nullptr;
    } else if ((k = IndexIn(a->Widgets, src[i])) >= 0) {
      mapped = WidgetAt(b->Widgets, k);
    }
    if (!mapped) break; /* ends the copied order here */
    order[i] = mapped;
  }
  DbgFree(Order(to), __FILE__, __LINE__);
  SetOrder(to, order);
}

void PanedWrite(WidRec *paned) {
  WidRec **order = GetPaneOrder(paned);
  int n = Count(order);
  // The count goes first because PanedRead uses it to know how many names to fetch. A widget that
  // is not a paned window writes 0.
  FileOps.WriteInt("Paned.Anz", n, __FILE__, __LINE__);
  for (int i = 0; i < n; i++) FileOps.WriteString("Paned.Sub", order[i]->ID, __FILE__, __LINE__);
}

void PanedRead(CtRec *ct) {
  WidRec *paned = PanedHolder(ct);
  if (!paned) return;
  int32_t count = 0;
  if (!FileOps.ReadInt("Paned.Anz", &count, __FILE__, __LINE__) || count <= 0) return;

  /* The count comes from the file: collect what is actually there instead
     of allocating by it. */
  std::vector<WidRec *> panes;
  for (int32_t i = 0; i < count; i++) {
    char *name = nullptr;
    // When the names run out early, the panes found so far still form the order.
    if (!FileOps.ReadString("Paned.Sub", &name, __FILE__, __LINE__)) break;
    WidRec *pane = nullptr;
    if (name) {
      // Names are resolved against the container's children, which must be read before this runs.
      // A child widget wins over a sub-container's own widget of the same name.
      for (WidRec *w = ct->Widgets; w && !pane; w = w->Next)
        if (w->ID && strcmp(w->ID, name) == 0) pane = w;
      for (CtRec *s = ct->Subs; s && !pane; s = s->Next)
        if (s->Self && s->Self->ID && strcmp(s->Self->ID, name) == 0) pane = s->Self;
    }
    // An unknown name has already been consumed, so the next ones still line up: 3 names with the
    // second unknown give 2 panes.
    if (pane) {
      panes.push_back(pane);
    } else {
      std::string msg = std::string("Paned window ") + (paned->ID ? paned->ID : "") +
                        ": no pane named \"" + (name ? name : "") + "\"; skipped";
      XtWarning(msg.c_str());
    }
    DbgFree(name, __FILE__, __LINE__);
  }

  WidRec **order = NewOrder(static_cast<int>(panes.size()) + 1);
  if (!order) return;
  for (size_t i = 0; i < panes.size(); i++) order[i] = panes[i];
  DbgFree(Order(paned), __FILE__, __LINE__);
  SetOrder(paned, order);
}
