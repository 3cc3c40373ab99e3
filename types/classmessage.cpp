#include "types/classmessage.h"

#include "foundation/dbg.h"
#include "types/typetable.h"

#include <map>
#include <string>

namespace {

/* Handlers installed with SetClassHandler. Made when the program loads, not
   on the first message: making it then would also register its destruction
   at exit, an allocation of the C library that the first widget freed would
   seem to leave behind. */
std::map<int32_t, ClassHandler> g_installed;

std::map<int32_t, ClassHandler> &Installed() { return g_installed; }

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

int ClassSendToType(int32_t typ, int msg, Widget parent, WidRec *w, MsgRec *m) {
  return Dispatch(typ, msg, parent, w, m);
}

int ClassFallback(int32_t typ, int msg, Widget parent, WidRec *w, MsgRec *m) {
  const TypeEntry *e = FindTypeEntry(typ);
  /* A type whose line names its class answers the class name itself. */
  if (msg == MSG_GET_CLASS_NAME && e && e->className) return MsgAnswerText(m, e->className);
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

/* ---- the message record of one exchange -------------------------------- */

MsgGuard::MsgGuard() : rec_(DBG_NEW(MsgRec)) {}

MsgGuard::~MsgGuard() {
  if (!rec_) return;
  DbgFree(rec_->text, __FILE__, __LINE__);
  DbgFree(rec_->cbName, __FILE__, __LINE__);
  DbgFree(rec_, __FILE__, __LINE__);
}

/* ---- answers of the handlers ------------------------------------------- */

namespace {

XmString Compound(const char *text) {
  return XmStringCreateLtoR(const_cast<char *>(text), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
}

}  // namespace

int MsgAnswerText(MsgRec *m, const char *text) {
  if (!m) return 0;
  DbgFree(m->text, __FILE__, __LINE__);
  m->text = DbgStrdup(text, __FILE__, __LINE__);
  return m->text ? 1 : 0;
}

int MsgAnswerItems(MsgRec *m, const char *const *names, int n) {
  if (!m || !m->items) return 0;
  int room = m->count > 0 && m->count < n ? m->count : n;
  for (int i = 0; i < room; i++) m->items[i] = Compound(names[i]);
  return 1;
}

int MsgAnswerIndexed(MsgRec *m, const char *const *names, int n) {
  if (!m || m->count < 1 || m->count > n) return 0;
  if (m->items) m->items[0] = Compound(names[m->count - 1]);
  return MsgAnswerText(m, names[m->count - 1]);
}

int MsgAnswerCount(MsgRec *m, int count) {
  if (!m) return 0;
  m->count = count;
  return 1;
}

/* ---- senders ----------------------------------------------------------- */

const char *MessageName(int msg) {
  switch (msg) {
#define NAME(code) \
  case code:       \
    return #code;
    NAME(MSG_NONE) NAME(MSG_ADD_WIDGET) NAME(MSG_GET_CALLBACKS) NAME(MSG_GET_CALLBACK_COUNT)
    NAME(MSG_ADD_DIALOG) NAME(MSG_SET_WIDGET) NAME(MSG_SET_DATA) NAME(MSG_CREATE_WIDGET)
    NAME(MSG_SAVE_WIDGETS) NAME(MSG_LOAD_WIDGETS) NAME(MSG_GET_CBS_TYPE)
    NAME(MSG_GENERATE_WIDGET) NAME(MSG_GET_DEFAULT_CALLBACK) NAME(MSG_GET_CBS_MEMBERS)
    NAME(MSG_GET_CBS_MEMBER) NAME(MSG_GET_CBS_MEMBER_COUNT) NAME(MSG_GET_CLASS_NAME)
    NAME(MSG_SET_POSITION) NAME(MSG_NEW) NAME(MSG_STATIC_POSITION) NAME(MSG_DYNAMIC_POSITION)
    NAME(MSG_ROWCOL_POSITION) NAME(MSG_GENERATE_POSITION) NAME(MSG_STATIC_GENERATE_POSITION)
    NAME(MSG_DYNAMIC_GENERATE_POSITION) NAME(MSG_ROWCOL_GENERATE_POSITION)
    NAME(MSG_GET_MENU_NAME) NAME(MSG_FREE_DATA) NAME(MSG_PANED_POSITION)
    NAME(MSG_PANED_GENERATE_POSITION) NAME(MSG_DESTROY_WIDGET) NAME(MSG_GET_LABEL_RESOURCE)
    NAME(MSG_REDISPLAY) NAME(MSG_COPY_DATA) NAME(MSG_AS_DIALOG) NAME(MSG_GENERATE_RESOURCES)
    NAME(MSG_HAS_WORK_AREA) NAME(MSG_GET_HELPFUNCS) NAME(MSG_GET_HELPFUNC_COUNT)
    NAME(MSG_GET_HELPFUNC)
#undef NAME
    default:
      return "MSG_UNKNOWN";
  }
}

int ClassMessageOrWarn(int msg, Widget parent, WidRec *w, MsgRec *m) {
  int result = ClassMessage(msg, parent, w, m);
  if (!result) {
    std::string warning = std::string("Undef Function in ") + MessageName(msg);
    XtWarning(warning.c_str());
  }
  return result;
}
