#include "types/classmessage.h"

#include "foundation/dbg.h"
#include "types/frame.h"
#include "types/paned.h"

#include <map>

namespace {

/* Handlers installed with SetClassHandler. */
std::map<int32_t, ClassHandler> &Installed() {
  static std::map<int32_t, ClassHandler> table;
  return table;
}

/* The type codes of the builder's widget types. */
bool KnownType(int32_t typ) {
  return (typ >= 1 && typ <= 5) || typ == 7 || typ == 9 || typ == 10 || typ == 12 || typ == 13 ||
         (typ >= 19 && typ <= 32) || (typ >= 201 && typ <= 204) || typ == 501 || typ == 503 ||
         typ == 504 || (typ >= 506 && typ <= 510) || (typ >= 1002 && typ <= 1009) ||
         (typ >= 2001 && typ <= 2004);
}

/* The handler of a type code; null for a code without a type. Types
   without a module of their own answer through the base handler until their
   module is added here. */
ClassHandler HandlerFor(int32_t typ) {
  auto it = Installed().find(typ);
  if (it != Installed().end()) return it->second;
  switch (typ) {
    case WT_FRAME:
      return FrameClassMessage;
    case WT_PANED:
      return PanedClassMessage;
    default:
      return KnownType(typ) ? ManagerClassMessage : nullptr;
  }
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

int ClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w || w->Typ == 0) return 0;
  ClassHandler handler = HandlerFor(w->Typ);
  if (!handler) {
    printf("ClassMessage() : Unknown Class Type %d\n", (int)w->Typ);
    return 0;
  }
  return handler(msg, parent, w, m);
}

int ManagerClassMessage(int msg, Widget /*parent*/, WidRec * /*w*/, MsgRec * /*m*/) {
  switch (msg) {
    case MSG_FREE_DATA:
      return 1; /* no payload texts of its own */
    case MSG_SAVE_WIDGETS:
    case MSG_LOAD_WIDGETS:
      return 1; /* no keys of its own in the project file */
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
