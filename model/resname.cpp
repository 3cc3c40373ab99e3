/*
 * Finds free resource names by trying numbered candidates, and builds resource paths by walking
 * from a widget's container up to the root. Which names count as taken depends on the record: root
 * containers are compared across dialogs, some types across the project, others within one
 * container. The path of a menu item needs the dialog that holds it, taken from a shared index
 * while a scope object lives and searched for otherwise. Names and paths are returned as new
 * texts.
 */
#include "model/resname.h"

#include "foundation/dbg.h"
#include "foundation/nestedindex.h"
#include "model/project.h"
#include "model/visitors.h"
#include "types/classmessage.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>

namespace {

constexpr int kMenuButton = 22, kScrolledList = 501, kScrolledText = 503, kScrolledWindow = 1007;

// Lets null names be joined to std::string, which must not be built from a null pointer.
const char *S(const char *s) { return s ? s : ""; }

// Two null names do not match, so unnamed records never clash.
bool Same(const char *a, const char *b) { return a && b && strcmp(a, b) == 0; }

/* The first "<base><n>", n counted from 1, that the predicate accepts. */
std::string FirstNumbered(const char *base, const std::function<bool(const char *)> &free) {
  // There is no upper limit, so the predicate must accept some number. With label1 and label2
  // taken, "label" gives label3; the bare base is not tried.
  for (long n = 1;; n++) {
    std::string name = S(base) + std::to_string(n);
    if (free(name.c_str())) return name;
  }
}

bool IsOwnOrFrame(const WidRec *w) { return IsContainerType(w->Typ) || w->Typ == WT_FRAME; }

bool UsedAsRootName(const char *name) {
  PrjRec *prj = GetCurrentProject();
  if (!prj) return false;
  for (DlgRec *d = prj->Dialogs; d; d = d->Next)
    for (CtRec *root = d->Containers; root; root = root->Next)
      if (root->Self && Same(root->Self->ResName, name)) return true;
  return false;
}

// Looks at one level only: the container's own widgets and the names and frames of its direct
// subcontainers. The same name may occur deeper down.
bool UsedInScope(const CtRec *scope, const char *name) {
  for (WidRec *w = scope->Widgets; w; w = w->Next)
    if (Same(w->ResName, name)) return true;
  for (CtRec *sub = scope->Subs; sub; sub = sub->Next) {
    if (sub->Self && Same(sub->Self->ResName, name)) return true;
    if (sub->Frame && Same(sub->Frame->ResName, name)) return true;
  }
  return false;
}

int AsDialog(WidRec *w) { return w ? ClassMessage(MSG_AS_DIALOG, nullptr, w, nullptr) : 0; }

const char *SelfName(const CtRec *k) { return k->Self ? S(k->Self->ResName) : ""; }

std::string ContainerPath(const CtRec *k) {
  if (!k->Parent) {
    PrjRec *prj = GetCurrentProject();
    std::string path = prj ? S(prj->ProResName) : "";
    // The root's name is left out when its first subcontainer answers 1 as a dialog.
    if (!(k->Subs && AsDialog(k->Subs->Self) == 1)) path += std::string("*") + SelfName(k);
    return path;
  }
  const CtRec *p = k->Parent;
  std::string path = ContainerPath(p);
  // In Xt resource files "*" spans any number of levels and "." exactly one, so the loose form
  // still matches when other widgets lie between the two.
  bool loose = (p->Self && p->Self->Typ == kScrolledWindow) || (k->Self && k->Self->Typ > 2000);
  path += loose ? "*" : ".";
  // With project App, root shell1 and container form1 in a shown frame1, the tight form gives
  // App*shell1.frame1.form1.
  if (k->ShowFrame && k->Frame) path += std::string(S(k->Frame->ResName)) + ".";
  return path + SelfName(k);
}

// The text placed between the container path and the widget's own name; "*" allows for widgets in
// between.
const char *Separator(int typ) {
  if (typ == kMenuButton) return ".popup_OptionSubmenu.OptionSubmenu.";
  if ((typ >= 201 && typ <= 204) || typ == kScrolledList || typ == kScrolledText ||
      (typ >= 2001 && typ <= 2004))
    return "*";
  return ".";
}

/* Depth first: an item, its submenu items, then its next sibling. */
bool HoldsItem(const WidRec *list, const WidRec *item) {
  for (; list; list = list->Next)
    if (list == item || HoldsItem(list->Children, item)) return true;
  return false;
}

/* The dialog of each menu item, the first that holds it; set while a
   MenuItemIndexScope lives. */
struct MenuItemIndex {
  PrjRec *prj = nullptr;
  std::unordered_map<const WidRec *, DlgRec *> dialog;
};
NestedIndex<MenuItemIndex> g_itemIndex;

void IndexItems(MenuItemIndex &index, const WidRec *list, DlgRec *d) {
  for (; list; list = list->Next) {
    // emplace keeps the first dialog stored for an item, which agrees with the search in
    // GetMenuItemResourcePath. The keys are record addresses.
    index.dialog.emplace(list, d);
    IndexItems(index, list->Children, d);
  }
}

}  // namespace

MenuItemIndexScope::MenuItemIndexScope() {
  g_itemIndex.Enter([] {
    auto *index = new MenuItemIndex;
    // Kept so that a query for another project can be told apart and searched instead.
    index->prj = GetCurrentProject();
    for (DlgRec *d = index->prj ? index->prj->Dialogs : nullptr; d; d = d->Next) {
      if (d->Popup) IndexItems(*index, d->Popup->Items, d);
      if (d->MenuBar) IndexItems(*index, d->MenuBar->Items, d);
    }
    return index;
  });
}

MenuItemIndexScope::~MenuItemIndexScope() { g_itemIndex.Leave(); }

char *UniqueResourceName(WidRec *w, const char *base) {
  if (!w) return nullptr;
  // An empty base is only reported; the numbering goes on and yields "1", "2" and so on.
  if (!base || !*base) printf("ACHTUNG!! Der Resourcename fuer %s ist leer!\n", S(w->ID));
  CtRec *owner = w->Owner;
  if (!owner) return DbgStrdup(S(base), __FILE__, __LINE__);
  // A root has no parent scope, so it is compared with the roots of all dialogs.
  if (IsOwnOrFrame(w) && !owner->Parent)
    return DBG_STRDUP(FirstNumbered(base, [](const char *n) { return !UsedAsRootName(n); }));
  if (w->Typ >= 202 && w->Typ <= 204)
    return DBG_STRDUP(FirstNumbered(
        base, [](const char *n) { return ResNameUsedInProject(GetCurrentProject(), n) == 0; }));
  // Containers and frames are listed in the parent as subcontainers, so their names must be free
  // there. The parent is not null here, because roots returned above. A widget already linked into
  // the scope finds its own present name taken.
  const CtRec *scope = IsOwnOrFrame(w) ? owner->Parent : owner;
  return DBG_STRDUP(FirstNumbered(base, [scope](const char *n) { return !UsedInScope(scope, n); }));
}

char *UniqueContainerResName(WidRec *w, const char *base) {
  if (!w) return nullptr;
  return DBG_STRDUP(
      FirstNumbered(base, [w](const char *n) { return ResNameFreeInContainer(w, n) == 1; }));
}

char *UniqueMenuResName(MenuRec *menu, const char *base) {
  if (!menu) return nullptr;
  return DBG_STRDUP(
      FirstNumbered(base, [menu](const char *n) { return ResNameFreeInMenu(menu, n) == 1; }));
}

char *GetResourcePath(WidRec *w) {
  if (!w) return nullptr;
  CtRec *o = w->Owner;
  if (!o) {
    /* A menu item has no container path of its own. */
    PrjRec *prj = GetCurrentProject();
    return DBG_STRDUP(std::string(prj ? S(prj->ProResName) : "") + "*" + S(w->ResName));
  }
  bool own = IsContainerType(w->Typ);
  // A container's path starts from its parent, as its own name is appended at the end and would
  // otherwise appear twice.
  std::string path = ContainerPath(own && o->Parent ? o->Parent : o);
  // For a root, ContainerPath has already dealt with its name.
  if (own && !o->Parent) return DBG_STRDUP(path);
  if (own) {
    bool frame = w->Typ > 2000 ? AsDialog(w) == 0 : o->ShowFrame != 0;
    if (frame && o->Frame) path += std::string(".") + S(o->Frame->ResName);
  }
  return DBG_STRDUP(path + Separator(w->Typ) + S(w->ResName));
}

char *GetMenuItemResourcePath(WidRec *item, PrjRec *prj) {
  if (!item || !prj) return nullptr;
  DlgRec *d = nullptr;
  // The index is used only for the project it was built from. An item not found in it gives null
  // without a further search.
  if (g_itemIndex && g_itemIndex->prj == prj) {
    auto found = g_itemIndex->dialog.find(item);
    if (found != g_itemIndex->dialog.end()) d = found->second;
  } else {
    for (d = prj->Dialogs; d; d = d->Next)
      if ((d->Popup && HoldsItem(d->Popup->Items, item)) ||
          (d->MenuBar && HoldsItem(d->MenuBar->Items, item)))
        break;
  }
  if (!d) return nullptr;
  const char *root = d->Containers ? SelfName(d->Containers) : "";
  // Popup items get the same ".menuBar*" part. For example, item open under root shell1 gives
  // App*shell1.menuBar*open.
  return DBG_STRDUP(std::string(S(prj->ProResName)) + "*" + root + ".menuBar*" + S(item->ResName));
}
