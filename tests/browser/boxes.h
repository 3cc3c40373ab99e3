// Finding the dialogs the browser and the editor open.
#pragma once
#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/CompositeP.h>

#include <cstring>
#include <vector>

namespace browsertest {

// Calls `visit` for every widget below the root (the root included) that
// is not being destroyed, its children and its popup shells (dialogs) too.
template <class Visit>
void ForEachWidget(Widget root, Visit visit) {
  std::vector<Widget> todo{root};
  while (!todo.empty()) {
    Widget w = todo.back();
    todo.pop_back();
    if (w->core.being_destroyed) continue;
    if (XtIsWidget(w))
      for (Cardinal i = 0; i < w->core.num_popups; i++) todo.push_back(w->core.popup_list[i]);
    if (XtIsComposite(w)) {
      CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
      for (Cardinal i = 0; i < c->composite.num_children; i++)
        todo.push_back(c->composite.children[i]);
    }
    visit(w);
  }
}

// The newest managed widget of that name below the root, its children and
// its popup shells (dialogs) included; NULL when there is none.
inline Widget ManagedNamed(Widget root, const char *name) {
  Widget found = nullptr;
  ForEachWidget(root, [&](Widget w) {
    if (strcmp(XtName(w), name) == 0 && XtIsManaged(w)) found = w;
  });
  return found;
}

}  // namespace browsertest
