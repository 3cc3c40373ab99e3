/*
 * Walks the project tree to count, list and look up widgets, callbacks and dialogs. Counts and id
 * lists pass a small function to the Visit helpers, which call it for each widget; lookups by
 * callback name use WalkProjectCallbacks, whose order differs, and the remaining searches recurse
 * on their own so that they can stop at the first hit. The one piece of shared state is the option
 * entry index, filled on demand while a scope object lives. ClearOtherMainFlags is the exception
 * that writes to the tree.
 */
#include "shell/queries.h"

#include "foundation/nestedindex.h"
#include "foundation/texthelp.h"
#include "model/cbnames.h"
#include "model/project.h"

#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

using WidgetFn = std::function<void(WidRec *)>;

/* The widget and its child tree, depth first. */
void VisitTree(WidRec *w, const WidgetFn &fn) {
  // The widget comes before its children, and its own siblings are left to VisitList. w must not
  // be null.
  fn(w);
  for (WidRec *c = w->Children; c; c = c->Next) VisitTree(c, fn);
}

void VisitList(WidRec *list, const WidgetFn &fn) {
  for (WidRec *w = list; w; w = w->Next) VisitTree(w, fn);
}

void VisitContainers(CtRec *ct, const WidgetFn &fn) {
  // Siblings are handled by the loop and only nesting recurses, so the depth of the stack follows
  // the depth of the tree and not the length of a list.
  for (; ct; ct = ct->Next) {
    // Only the container's own widget is passed on, not that widget's child list. A container
    // without one still has its contents visited.
    if (ct->Self) fn(ct->Self);
    VisitList(ct->Widgets, fn);
    VisitContainers(ct->Subs, fn);
  }
}

void VisitMenus(DlgRec *dlg, const WidgetFn &fn) {
  if (dlg->MenuBar) VisitList(dlg->MenuBar->Items, fn);
  if (dlg->Popup) VisitList(dlg->Popup->Items, fn);
}

/* Every widget of the dialog in visiting order. */
void VisitDialog(DlgRec *dlg, const WidgetFn &fn) {
  if (!dlg) return;
  VisitContainers(dlg->Containers, fn);
  VisitMenus(dlg, fn);
}

// A missing name matches nothing, not even another missing name.
bool Same(const char *a, const char *b) { return a && b && strcmp(a, b) == 0; }

CbRec *OwnCallback(WidRec *w, const char *name) {
  for (CbRec *cb = w->Callbacks; cb; cb = cb->Next)
    if (Same(cb->Name, name)) return cb;
  return nullptr;
}

/* The project's callbacks in the order of the search for a name
   (WalkProjectCallbacks). */
using CallbackStop = std::function<bool(CbRec *)>;

// Hides the widget that the walk also supplies; a stop function that returns true ends the search.
bool WalkProject(PrjRec *prj, const CallbackStop &stop) {
  return WalkProjectCallbacks(prj, [&stop](WidRec *, CbRec *cb) { return stop(cb); });
}

// Compares record addresses, not names, and looks at each widget before its children.
bool InTree(WidRec *list, WidRec *target) {
  for (WidRec *w = list; w; w = w->Next)
    if (w == target || InTree(w->Children, target)) return true;
  return false;
}

// Looks only at option menus standing directly in a container's widget list and at their direct
// entries; one nested inside another widget is not found.
WidRec *OptionMenuIn(CtRec *ct, WidRec *entry) {
  for (; ct; ct = ct->Next) {
    for (WidRec *w = ct->Widgets; w; w = w->Next)
      if (w->Typ == WT_OPTION)
        for (WidRec *c = w->Children; c; c = c->Next)
          if (c == entry) return w;
    if (WidRec *w = OptionMenuIn(ct->Subs, entry)) return w;
  }
  return nullptr;
}

/* The same search for every entry at once: each entry of an option menu
   that the search from `ct` reaches, with the first option menu that
   holds it. */
void OptionEntriesIn(CtRec *ct, std::unordered_map<const WidRec *, WidRec *> &out) {
  for (; ct; ct = ct->Next) {
    // emplace keeps an entry that is already there. With the same order as OptionMenuIn, an entry
    // listed under two menus thus stays with the first, and both ways give the same answer.
    for (WidRec *w = ct->Widgets; w; w = w->Next)
      if (w->Typ == WT_OPTION)
        for (WidRec *c = w->Children; c; c = c->Next) out.emplace(c, w);
    OptionEntriesIn(ct->Subs, out);
  }
}

/* Per owner container, its reachable option entries; set while an
   OptionMenuIndexScope lives. */
using OptionIndex = std::unordered_map<const CtRec *, std::unordered_map<const WidRec *, WidRec *>>;
NestedIndex<OptionIndex> g_optionIndex;

/* First text field marked as quick-help display; child lists are searched
   only below text fields. */
WidRec *QuickhelpFieldIn(WidRec *list) {
  for (WidRec *w = list; w; w = w->Next) {
    if (w->Typ != WT_TEXTFIELD) continue;
    if (w->Data[TEXTFIELD_QHELP_WORD]) return w;
    if (WidRec *c = QuickhelpFieldIn(w->Children)) return c;
  }
  return nullptr;
}

WidRec *QuickhelpFieldIn(CtRec *ct) {
  for (; ct; ct = ct->Next) {
    if (WidRec *w = QuickhelpFieldIn(ct->Widgets)) return w;
    if (WidRec *w = QuickhelpFieldIn(ct->Subs)) return w;
  }
  return nullptr;
}

// The count follows the array: without an array it is 0, so callers never loop over a null list.
// count itself may be null.
XmString *IdArray(const std::vector<const char *> &ids, int *count) {
  XmString *list = NewXmStringArray(ids);
  if (count) *count = list ? static_cast<int>(ids.size()) : 0;
  return list;
}

}  // namespace

int CountWidgets(PrjRec *prj, int all) {
  if (!prj) return 0;
  int n = 0;
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next)
    VisitDialog(dlg, [&](WidRec *w) {
      if (all || w->GlobVar) n++;
    });
  return n;
}

XmString *GetDialogWidgetIds(DlgRec *dlg, int *count) {
  std::vector<const char *> ids;
  VisitDialog(dlg, [&](WidRec *w) { ids.push_back(w->ID); });
  return IdArray(ids, count);
}

XmString *GetGlobalWidgetIds(int *count) {
  std::vector<const char *> ids;
  if (PrjRec *prj = GetCurrentProject())
    for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next)
      VisitDialog(dlg, [&](WidRec *w) {
        if (w->GlobVar) ids.push_back(w->ID);
      });
  return IdArray(ids, count);
}

int CountProjectCallbacks(PrjRec *prj) {
  if (!prj) return 0;
  int n = 0;
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next)
    VisitDialog(dlg, [&](WidRec *w) {
      for (CbRec *cb = w->Callbacks; cb; cb = cb->Next)
        if (!cb->ExternCb) n++;
    });
  return n;
}

CbRec *FindCallback(const char *name, WidRec *w) {
  if (!name) return nullptr;
  if (!w) return FindProjectCallback(GetCurrentProject(), name);
  // With a widget given, only its own callback list is searched, not those of its children.
  return OwnCallback(w, name);
}

CbRec *FindProjectCallback(PrjRec *prj, const char *name) {
  if (!name) return nullptr;
  // Also serves as the stop signal: once it is set, the walk ends, so a later callback of the same
  // name cannot replace it.
  CbRec *found = nullptr;
  WalkProject(prj, [&](CbRec *cb) {
    if (Same(cb->Name, name)) found = cb;
    return found != nullptr;
  });
  return found;
}

void ForEachProjectCallback(PrjRec *prj, const std::function<void(CbRec *)> &fn) {
  WalkProject(prj, [&](CbRec *cb) {
    fn(cb);
    // Never asks to stop, so the walk reaches callbacks with repeated names too.
    return false;
  });
}

WidRec *FindOwningOptionMenu(WidRec *w) {
  if (!w || !w->Owner) return nullptr;
  // Outside an OptionMenuIndexScope there is no index, and each call searches the tree afresh.
  if (!g_optionIndex) return OptionMenuIn(w->Owner, w);
  auto owner = g_optionIndex->find(w->Owner);
  // The first question for a container gathers its entries, and an empty result is kept too.
  // Thirty entries with the same owner thus cost one gathering and thirty lookups, and a container
  // that reaches no option menu is not searched again.
  if (owner == g_optionIndex->end()) {
    owner = g_optionIndex->emplace(w->Owner, std::unordered_map<const WidRec *, WidRec *>()).first;
    OptionEntriesIn(w->Owner, owner->second);
  }
  auto found = owner->second.find(w);
  return found == owner->second.end() ? nullptr : found->second;
}

OptionMenuIndexScope::OptionMenuIndexScope() {
  g_optionIndex.Enter([] { return new OptionIndex; });
}

OptionMenuIndexScope::~OptionMenuIndexScope() { g_optionIndex.Leave(); }

const char *GetQuickhelpFieldId(DlgRec *dlg) {
  if (!dlg) return nullptr;
  // The cheap test comes first: without a marked field, the dialog's help texts need not be looked
  // at.
  WidRec *field = QuickhelpFieldIn(dlg->Containers);
  if (!field) return nullptr;
  bool helped = false;
  auto check = [&](WidRec *w) {
    if (w->Qhelp_name && *w->Qhelp_name) helped = true;
  };
  /* The containers' own widgets do not count. */
  std::function<void(CtRec *)> inside = [&](CtRec *ct) {
    for (; ct; ct = ct->Next) {
      VisitList(ct->Widgets, check);
      inside(ct->Subs);
    }
  };
  inside(dlg->Containers);
  // Help texts on menu bar and popup entries count as well, even if no widget in the containers
  // has one.
  VisitMenus(dlg, check);
  return helped ? field->ID : nullptr;
}

int IsMenuBarItem(DlgRec *dlg, WidRec *w) {
  if (!dlg || !dlg->MenuBar || !w) return 0;
  // The search begins at the children of each top-level entry, which is why the entry itself is
  // not matched.
  for (WidRec *top = dlg->MenuBar->Items; top; top = top->Next)
    if (InTree(top->Children, w)) return 1;
  return 0;
}

void ClearOtherMainFlags(DlgRec *dlg) {
  PrjRec *prj = GetCurrentProject();
  if (!prj) return;
  // Only clears; the flag of dlg itself is left as it is. A null dlg matches no dialog, so then
  // every dialog loses the flag.
  for (DlgRec *d = prj->Dialogs; d; d = d->Next)
    if (d != dlg) d->Main = 0;
}

DlgRec *FindMainDialog(void) {
  PrjRec *prj = GetCurrentProject();
  if (!prj) return nullptr;
  for (DlgRec *d = prj->Dialogs; d; d = d->Next)
    if (d->Main) return d;
  return nullptr;
}
