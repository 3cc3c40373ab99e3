#include "model/delete.h"

#include "foundation/dbg.h"
#include "model/destroy.h"
#include "model/menus.h"
#include "model/modelhelpers.h"
#include "model/notify.h"
#include "model/panes.h"
#include "model/project.h"
#include "model/undo.h"

namespace {

int g_discarding = 0;

/* Sets the discarding flag for the lifetime of the object. */
struct DiscardingScope {
  DiscardingScope() { g_discarding++; }
  ~DiscardingScope() { g_discarding--; }
};

/* The paned window's own record when the container is a paned window. */
WidRec *PanedOf(CtRec *ct) { return PanedHolder(ct); }

template <class T>
bool UnlinkFrom(T **head, T *item) {
  for (T **link = head; *link; link = &(*link)->Next) {
    if (*link == item) {
      *link = item->Next;
      item->Next = nullptr;
      return true;
    }
  }
  return false;
}

/* Frees the items of a menu, then its ID and the record. */
void DeleteMenuRecord(MenuRec *menu) {
  ForgetMenuCopy(menu);
  WidRec *item = menu->Items;
  menu->Items = nullptr;
  while (item) {
    WidRec *next = item->Next;
    item->Next = nullptr;
    RemoveWidget(item);
    item = next;
  }
  DbgFree(menu->ID, __FILE__, __LINE__);
  DbgFree(menu, __FILE__, __LINE__);
}

}  // namespace

int IsDiscardingProject(void) { return g_discarding > 0; }

int DiscardProject(PrjRec *prj) {
  if (!prj) return 1;
  DiscardingScope scope;
  /* Snapshots still pending belong to nobody once the project is gone. */
  while (prj->Undo)
    if (!UndoDiscard(prj, prj->Undo)) break;
  FreeProject(prj);
  return 1;
}

int RemoveDialog(PrjRec *prj, DlgRec *dlg) {
  if (!prj || !dlg) return 0;
  DlgRec **link = &prj->Dialogs;
  while (*link && *link != dlg) link = &(*link)->Next;
  if (!*link) return 0;
  DeleteDialogMenu(dlg, MENU_KIND_BAR);
  DeleteDialogMenu(dlg, MENU_KIND_POPUP);
  CtRec *ct = dlg->Containers;
  dlg->Containers = nullptr;
  while (ct) {
    CtRec *next = ct->Next;
    ct->Next = nullptr;
    DeleteContainer(ct);
    ct = next;
  }
  *link = dlg->Next;
  dlg->Next = nullptr;
  if (GetCurrentDialog() == dlg) SetCurrentDialog(nullptr);
  FreeDialog(dlg);
  return 1;
}

int UnlinkContainer(CtRec *ct) {
  if (!ct || !ct->Parent) return 0;
  if (WidRec *paned = PanedOf(ct->Parent)) PanedRemove(paned, ct->Self);
  return UnlinkFrom(&ct->Parent->Subs, ct) ? 1 : 0;
}

int DeleteContainer(CtRec *ct) {
  if (!ct) return 1;
  if (ct->Parent) UnlinkContainer(ct);
  FreeContainer(ct);
  return 1;
}

int UnlinkWidget(WidRec *w) {
  if (!w || !w->Owner) return 0;
  if (WidRec *paned = PanedOf(w->Owner)) PanedRemove(paned, w);
  return UnlinkFrom(&w->Owner->Widgets, w) ? 1 : 0;
}

int RemoveWidget(WidRec *w) {
  if (!w) return 0;
  DropAttachmentsTo(w);
  if (w->Owner && w->Owner->Widgets) {
    if (WidRec *paned = PanedOf(w->Owner)) PanedRemove(paned, w);
    UnlinkFrom(&w->Owner->Widgets, w);
  }
  FreeAttachments(w, FREE_ATT_ALL);
  FreeWidget(w);
  return 1;
}

int RemoveCallback(CbRec *cb, WidRec *w) {
  if (!w || !cb) return 0;
  if (!UnlinkFrom(&w->Callbacks, cb)) return 0;
  FreeCallbacks(cb);
  ModelNotify(MODEL_CALLBACKS_CHANGED);
  return 1;
}

int DeleteMenu(MenuRec *menu) {
  if (!menu) return 0;
  DeleteMenuRecord(menu);
  return 1;
}

int DeleteDialogMenu(DlgRec *dlg, int kind) {
  if (!dlg) return 0;
  MenuRec **slot = kind == MENU_KIND_BAR ? &dlg->MenuBar : kind == MENU_KIND_POPUP ? &dlg->Popup : nullptr;
  if (!slot || !*slot) return 1;
  MenuRec *menu = *slot;
  *slot = nullptr;
  DeleteMenuRecord(menu);
  return 1;
}

int RemoveMenuItem(MenuRec *menu, WidRec *item) {
  if (!menu || !item) return 0;
  WidRec *cascade = FindOwningCascade(menu, item);
  UnlinkMenuItem(menu, cascade, item);
  RemoveWidget(item);
  return 0;
}

int RemoveCascadeItem(WidRec *cascade, WidRec *item) {
  if (!cascade) return -1;
  if (!item) return 0;
  int position = UnlinkMenuItem(nullptr, cascade, item);
  RemoveWidget(item);
  /* An option menu's entry goes with its callbacks. */
  ModelNotify(MODEL_CALLBACKS_CHANGED);
  return position;
}

void PanedDelete(WidRec *paned, int index) {
  WidRec **order = GetPaneOrder(paned);
  if (!order || index < 0 || index >= PaneCount(paned)) return;
  WidRec *pane = order[index];
  if (IsContainerType(pane->Typ)) {
    CtRec *ct = paned->Owner;
    for (CtRec *sub = ct ? ct->Subs : nullptr; sub; sub = sub->Next) {
      if (sub->Self == pane) {
        DeleteContainer(sub);
        return;
      }
    }
    /* A pane that is no sub-container of the paned window: only its place
       in the order goes. */
    PanedRemoveAt(paned, index);
    return;
  }
  /* RemoveWidget takes the pane out of its owner's order; taking it out
     here as well covers a pane whose owner record disagrees. */
  PanedRemove(paned, pane);
  RemoveWidget(pane);
}
