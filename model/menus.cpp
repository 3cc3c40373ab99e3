#include "model/menus.h"

#include "foundation/dbg.h"
#include "model/destroy.h"
#include "model/undo.h"
#include "model/visitors.h"
#include "types/classmessage.h"
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

/* The list an item operation works on: the cascade's child list when a
   cascade is given, else the menu's item list; null when there is none. */
WidRec **ListOf(MenuRec *menu, WidRec *cascade) {
  if (cascade) return &cascade->Children;
  if (menu) return &menu->Items;
  return nullptr;
}

void Append(WidRec **head, WidRec *item) {
  item->Next = nullptr;
  while (*head) head = &(*head)->Next;
  *head = item;
}

/* Unlinks the item; its former 1-based position, or 0. */
int Unlink(WidRec **head, WidRec *item) {
  int pos = 1;
  for (WidRec **link = head; *link; link = &(*link)->Next, pos++) {
    if (*link == item) {
      *link = item->Next;
      item->Next = nullptr;
      return pos;
    }
  }
  return 0;
}

/* Inserts the item after the element at the 1-based position, or at the
   front for position 0. */
void InsertAfter(WidRec **head, int position, WidRec *item) {
  WidRec **link = head;
  for (int i = 0; i < position && *link; i++) link = &(*link)->Next;
  item->Next = *link;
  *link = item;
}

bool Holds(WidRec *list, WidRec *item) {
  for (; list; list = list->Next)
    if (list == item) return true;
  return false;
}

/*
 * Working copies share no editor with their menu, so that deleting a
 * callback in the copy never closes a window the menu still refers to. The
 * callbacks of the menu that had open editors are remembered per copy with
 * their counterparts; accepting the copy hands those editors over.
 */
struct CallbackPair {
  CbRec *original;
  CbRec *copy;
};

std::map<MenuRec *, std::vector<CallbackPair>> &EditorPairs() {
  static std::map<MenuRec *, std::vector<CallbackPair>> pairs;
  return pairs;
}

/* Walks a list and its copy in step (same shape right after copying). */
void PairCallbacks(WidRec *o, WidRec *c, std::vector<CallbackPair> &out) {
  for (; o && c; o = o->Next, c = c->Next) {
    for (CbRec *a = o->Callbacks, *b = c->Callbacks; a && b; a = a->Next, b = b->Next)
      if (a->CodeEd || a->DokuEd) out.push_back({a, b});
    PairCallbacks(o->Children, c->Children, out);
  }
}

bool HoldsCallback(WidRec *w, CbRec *cb) {
  for (; w; w = w->Next) {
    for (CbRec *c = w->Callbacks; c; c = c->Next)
      if (c == cb) return true;
    if (HoldsCallback(w->Children, cb)) return true;
  }
  return false;
}

}  // namespace

MenuRec *CopyMenuShallow(MenuRec *menu) {
  MenuRec *copy = CopyMenu(menu, 1);
  if (!copy) return nullptr;
  std::vector<CallbackPair> pairs;
  PairCallbacks(menu->Items, copy->Items, pairs);
  DetachEditorsMenu(copy, -1);
  if (pairs.empty())
    EditorPairs().erase(copy);
  else
    EditorPairs()[copy] = std::move(pairs);
  return copy;
}

void AcceptMenuCopy(MenuRec **slot, MenuRec *copy) {
  if (!slot || !copy || *slot == copy) return;
  MenuRec *old = *slot;
  auto it = EditorPairs().find(copy);
  if (it != EditorPairs().end()) {
    for (const CallbackPair &p : it->second) {
      /* Editors of callbacks deleted in the copy close with the old menu. */
      if (!old || !HoldsCallback(old->Items, p.original) || !HoldsCallback(copy->Items, p.copy))
        continue;
      if (!p.copy->CodeEd) std::swap(p.copy->CodeEd, p.original->CodeEd);
      if (!p.copy->DokuEd) std::swap(p.copy->DokuEd, p.original->DokuEd);
    }
    EditorPairs().erase(it);
  }
  *slot = copy;
  RelinkEditorsMenu(copy);
  FreeMenu(old);
}

void DiscardMenuCopy(MenuRec *copy) {
  if (!copy) return;
  ForgetMenuCopy(copy);
  FreeMenu(copy);
}

void ForgetMenuCopy(MenuRec *menu) { EditorPairs().erase(menu); }

MenuRec *NewMenu(DlgRec *dlg, int kind) {
  MenuRec *menu = DBG_NEW(MenuRec);
  if (!menu || !dlg) return menu;
  if (kind == MENU_KIND_BAR) dlg->MenuBar = menu;
  else if (kind == MENU_KIND_POPUP) dlg->Popup = menu;
  return menu;
}

int AddMenuItem(MenuRec *menu, WidRec *item) {
  if (!menu || !item) return 1;
  Append(&menu->Items, item);
  return 0;
}

int AddSubmenuItem(MenuRec *, WidRec *cascade, WidRec *item) {
  if (!cascade) return 5;
  if (!item) return 1;
  Append(&cascade->Children, item);
  return 0;
}

int AddCascadeItem(WidRec *cascade, WidRec *item) { return AddSubmenuItem(nullptr, cascade, item); }

int UnlinkMenuItem(MenuRec *menu, WidRec *cascade, WidRec *item) {
  WidRec **head = ListOf(menu, cascade);
  if (!head || !item) return 0;
  return Unlink(head, item);
}

int MenuItemUp(MenuRec *menu, WidRec *cascade, WidRec *item) {
  WidRec **head = ListOf(menu, cascade);
  if (!head || !item || !Holds(*head, item)) return 3;
  int p = Unlink(head, item);
  if (p == 1) {
    InsertAfter(head, 0, item);
    return 2;
  }
  InsertAfter(head, p - 2, item);
  return 0;
}

int MenuItemDown(MenuRec *menu, WidRec *cascade, WidRec *item) {
  WidRec **head = ListOf(menu, cascade);
  if (!head || !item || !Holds(*head, item)) return 3;
  if (!item->Next) return 4;
  int p = Unlink(head, item);
  InsertAfter(head, p, item);
  return 0;
}

int CascadeItemUp(WidRec *cascade, WidRec *item) {
  if (!cascade) return 3;
  return MenuItemUp(nullptr, cascade, item);
}

int CascadeItemDown(WidRec *cascade, WidRec *item) {
  if (!cascade) return 3;
  return MenuItemDown(nullptr, cascade, item);
}

int MenuItemLabelDiffers(WidRec *item, const char *text) {
  if (!item) return 1;
  MsgGuard m;
  XmString *slot = static_cast<XmString *>(DbgMalloc(sizeof(XmString), __FILE__, __LINE__));
  if (!m.get() || !slot) {
    DbgFree(slot, __FILE__, __LINE__);
    return 1;
  }
  m->items = slot;
  m->count = 1;
  int answered = ClassMessage(MSG_GET_MENU_NAME, nullptr, item, m.get());
  int result = 1;
  if (answered && slot[0]) {
    char *label = nullptr;
    XmStringGetLtoR(slot[0], const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &label);
    result = DbgStrcmp(label ? label : "", text ? text : "", __FILE__, __LINE__);
    XtFree(label);
  }
  if (slot[0]) XmStringFree(slot[0]);
  DbgFree(slot, __FILE__, __LINE__);
  return result;
}

WidRec *FindMenuItem(MenuRec *menu, WidRec *cascade, int position, const char *text) {
  WidRec **head = ListOf(menu, cascade);
  if (!head || position < 1) return nullptr;
  WidRec *w = *head;
  for (int i = 1; w && i < position; i++) w = w->Next;
  if (!w || MenuItemLabelDiffers(w, text) != 0) return nullptr;
  return w;
}

WidRec *FindCascadeItem(WidRec *cascade, int position, const char *text) {
  if (!cascade) return nullptr;
  return FindMenuItem(nullptr, cascade, position, text);
}
