#include "model/namecheck.h"

#include "shell/names.h"
#include <cstring>

namespace {

bool Same(const char *a, const char *b) { return a && b && strcmp(a, b) == 0; }

/* Entries in visiting order: an entry's callbacks and submenu entries before
   the entry itself. */
int CheckEntries(WidRec *list, WidRec *skip, const char *name) {
  for (WidRec *w = list; w; w = w->Next) {
    for (CbRec *cb = w->Callbacks; cb; cb = cb->Next)
      if (Same(cb->Name, name)) return 7;
    if (int r = CheckEntries(w->Children, skip, name)) return r;
    if (w != skip && Same(w->ID, name)) return 2;
  }
  return 0;
}

}  // namespace

int CheckNameInMenu(WidRec *skip, MenuRec *menu, const char *name) {
  if (int r = IsReservedName(name)) return r;
  if (!menu || !name) return 0;
  if (int r = CheckEntries(menu->Items, skip, name)) return r;
  return Same(menu->ID, name) ? 9 : 0;
}
