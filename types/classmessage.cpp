#include "types/classmessage.h"

#include "types/frame.h"

namespace {

/* The handler of a type code. Types without a module of their own answer
   through the base handler until their module is added here. */
ClassHandler HandlerFor(int32_t typ) {
  switch (typ) {
    case WT_FRAME:
      return FrameClassMessage;
    default:
      return ManagerClassMessage;
  }
}

}  // namespace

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
    default:
      return 0;
  }
}
