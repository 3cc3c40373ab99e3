#include "types/classmessage.h"

#include "foundation/dbg.h"
#include "types/typetable.h"

#include <map>

namespace {

/* Handlers installed with SetClassHandler. */
std::map<int32_t, ClassHandler> &Installed() {
  static std::map<int32_t, ClassHandler> table;
  return table;
}

/* The handler in place for a type code: an installed one, else the one of
   the type's line (null for a type without a module of its own). */
ClassHandler HandlerFor(int32_t typ) {
  auto it = Installed().find(typ);
  if (it != Installed().end()) return it->second;
  const TypeEntry *e = FindTypeEntry(typ);
  return e ? e->handler : nullptr;
}

/* Sends the message to the type's handler, or to its fallback when the
   type has no handler of its own. */
int Dispatch(int32_t typ, int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (ClassHandler handler = HandlerFor(typ)) return handler(msg, parent, w, m);
  return ClassFallback(typ, msg, parent, w, m);
}

}  // namespace

ClassHandler SetClassHandler(int32_t typ, ClassHandler handler) {
  ClassHandler before = HandlerFor(typ);
  if (handler)
    Installed()[typ] = handler;
  else
    Installed().erase(typ);
  return before;
}

int ClassFallback(int32_t typ, int msg, Widget parent, WidRec *w, MsgRec *m) {
  const TypeEntry *e = FindTypeEntry(typ);
  int32_t fallback = e ? e->fallback : TYPE_FALLBACK_BASE;
  if (fallback == TYPE_FALLBACK_NONE) return 0;
  if (fallback == TYPE_FALLBACK_BASE) return ManagerClassMessage(msg, parent, w, m);
  return Dispatch(fallback, msg, parent, w, m);
}

int ClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w || w->Typ == 0) return 0;
  if (!HandlerFor(w->Typ) && !FindTypeEntry(w->Typ)) {
    printf("ClassMessage() : Unknown Class Type %d\n", (int)w->Typ);
    return 0;
  }
  return Dispatch(w->Typ, msg, parent, w, m);
}

int ManagerClassMessage(int msg, Widget /*parent*/, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  /* The payload fields of the record's own type, when it has a table. */
  const TypeEntry *e = FindTypeEntry(w->Typ);
  const PayloadTable *payload = e ? e->payload : nullptr;
  switch (msg) {
    case MSG_FREE_DATA:
      FreePayload(payload, w);
      return 1;
    case MSG_SAVE_WIDGETS:
      SavePayload(payload, w);
      return 1;
    case MSG_LOAD_WIDGETS:
      LoadPayload(payload, w);
      return 1;
    case MSG_COPY_DATA:
      /* Without a table the sender copies the plain words itself. */
      if (!payload) return 0;
      if (m && m->copy) CopyPayload(payload, w, m->copy, m->copyKeepLive ? 1 : 0);
      return 1;
    default:
      return 0;
  }
}

/* ---- the message record of one exchange -------------------------------- */

MsgGuard::MsgGuard() : rec_(DBG_NEW(MsgRec)) {}

MsgGuard::~MsgGuard() {
  if (!rec_) return;
  DbgFree(rec_->text, __FILE__, __LINE__);
  DbgFree(rec_->cbName, __FILE__, __LINE__);
  DbgFree(rec_, __FILE__, __LINE__);
}
