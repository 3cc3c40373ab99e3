#include "model/panes.h"

#include "foundation/dbg.h"
#include <cstring>

namespace {

WidRec **Order(WidRec *paned) {
  return reinterpret_cast<WidRec **>(paned->Data[PANED_ORDER_WORD]);
}

void SetOrder(WidRec *paned, WidRec **order) {
  paned->Data[PANED_ORDER_WORD] = reinterpret_cast<intptr_t>(order);
}

bool IsPaned(WidRec *w) { return w && w->Typ == WT_PANED; }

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
  int at = position - 1 > n ? n : position - 1;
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
      return;
    }
  }
}

void PanedRemoveAt(WidRec *paned, int index) {
  if (!IsPaned(paned)) return;
  WidRec **order = Order(paned);
  int n = Count(order);
  if (index < 0 || index >= n) return;
  /* Shift in place; the array keeps its size and its terminator. */
  for (int i = index; i < n; i++) order[i] = order[i + 1];
}

void PanedMoveUp(WidRec *paned, int position) {
  if (!IsPaned(paned)) return;
  WidRec **order = Order(paned);
  if (position < 2 || position > Count(order)) return;
  WidRec *t = order[position - 1];
  order[position - 1] = order[position - 2];
  order[position - 2] = t;
}

void PanedMoveDown(WidRec *paned, int position) {
  if (!IsPaned(paned)) return;
  WidRec **order = Order(paned);
  if (position < 1 || position > Count(order) - 1) return;
  WidRec *t = order[position - 1];
  order[position - 1] = order[position];
  order[position] = t;
}

void FreePaneOrder(WidRec *paned) {
  if (!IsPaned(paned)) return;
  DbgFree(Order(paned), __FILE__, __LINE__);
  SetOrder(paned, nullptr);
}
