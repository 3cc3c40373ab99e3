/*
 * The widget-type message protocol: one dispatch call, the message record
 * and the message codes. Every operation that depends on the kind of a
 * designed widget goes through ClassMessage.
 */
#ifndef QUON_TYPES_CLASSMESSAGE_H
#define QUON_TYPES_CLASSMESSAGE_H

#include "model/records.h"
#include <X11/Intrinsic.h>
#include <Xm/Xm.h>
#include <stdint.h>
#include <stdio.h>

struct AttrDialogRec; /* an open level of the attribute dialog */

/* Message codes. Codes 13, 17-19, 21, 31, 33 and 37-39 are reserved. */
enum {
  MSG_NONE = 0,
  MSG_ADD_WIDGET = 1,
  MSG_GET_CALLBACKS = 2,
  MSG_GET_CALLBACK_COUNT = 3,
  MSG_ADD_DIALOG = 4,
  MSG_SET_WIDGET = 5,
  MSG_SET_DATA = 6,
  MSG_CREATE_WIDGET = 7,
  MSG_SAVE_WIDGETS = 8,
  MSG_LOAD_WIDGETS = 9,
  MSG_GET_CBS_TYPE = 10,
  MSG_GENERATE_WIDGET = 11,
  MSG_GET_DEFAULT_CALLBACK = 12,
  MSG_GET_CBS_MEMBERS = 14,
  MSG_GET_CBS_MEMBER = 15,
  MSG_GET_CBS_MEMBER_COUNT = 16,
  MSG_GET_CLASS_NAME = 20,
  MSG_SET_POSITION = 22,
  MSG_NEW = 23,
  MSG_STATIC_POSITION = 24,
  MSG_DYNAMIC_POSITION = 25,
  MSG_ROWCOL_POSITION = 26,
  MSG_GENERATE_POSITION = 27,
  MSG_STATIC_GENERATE_POSITION = 28,
  MSG_DYNAMIC_GENERATE_POSITION = 29,
  MSG_ROWCOL_GENERATE_POSITION = 30,
  MSG_GET_MENU_NAME = 32,
  MSG_FREE_DATA = 34,
  MSG_PANED_POSITION = 35,
  MSG_PANED_GENERATE_POSITION = 36,
  MSG_DESTROY_WIDGET = 40,
  MSG_GET_LABEL_RESOURCE = 41,
  MSG_REDISPLAY = 42,
  MSG_COPY_DATA = 43,
  MSG_AS_DIALOG = 44,
  MSG_GENERATE_RESOURCES = 45,
  MSG_HAS_WORK_AREA = 46,
  MSG_GET_HELPFUNCS = 47,
  MSG_GET_HELPFUNC_COUNT = 48,
  MSG_GET_HELPFUNC = 49
};

/*
 * The message record. The sender allocates it zero-filled, sets what the
 * message reads, sends, reads what the message writes, frees the texts it
 * received in `text` and then the record. A handler never frees it.
 */
struct MsgRec {
  int32_t state;    /* position code or generation context */
  int32_t count;    /* count result, entries of `items`, or a 1-based index */
  int32_t context;  /* 506 for an item of an option menu, else 0 */
  XmString *items;  /* compound-string list, allocated by the sender */
  char *text;       /* out: a new text freed by the sender; in: parent menu variable */
  AttrDialogRec *page;
  DlgRec *dialog;
  MenuRec *menu;
  WidRec *parentItem;
  Widget widget;
  FILE *file;       /* the generated file */
  Widget helpButton;
  int32_t manage;
  const char *resName;  /* label resource name (static, not freed) */
  const char *resValue; /* current label text (borrowed, not freed) */
  WidRec *copy;         /* record that receives a payload copy */
  intptr_t copyKeepLive;      /* copy: keep live-widget references */
  intptr_t copyWithCallbacks; /* copy: callbacks are copied too */
  char *cbName;         /* callback resource name (owned by the sender) */
};

/*
 * The message record of one exchange, for a sender: allocates the record
 * zero-filled and frees it when the guard goes out of scope, also when a
 * handler ends the operation by throwing (a project file read that is
 * refused). The texts the exchange handed back in `text` and the `cbName`
 * copy are freed with it; the `items` array and its compound strings stay
 * the sender's. get() is null when the heap is exhausted.
 */
class MsgGuard {
 public:
  MsgGuard();
  ~MsgGuard();
  MsgGuard(const MsgGuard &) = delete;
  MsgGuard &operator=(const MsgGuard &) = delete;

  MsgRec *get() const { return rec_; }
  MsgRec *operator->() const { return rec_; }

 private:
  MsgRec *rec_;
};

/* Type handler: same arguments and result as ClassMessage. */
typedef int (*ClassHandler)(int msg, Widget parent, WidRec *w, MsgRec *m);

/*
 * Passes the message to the handler of the record's widget type (which
 * falls back to its super type and to the base handler, see
 * types/typetable.h). Answers 1 when a handler took the message, else 0;
 * 0 for a null record, for type 0 and, with a line on standard output, for
 * a type code that has no handler.
 */
int ClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/*
 * Installs a handler for a type code in place of the one of its line in the
 * type table (a test double, a type module registered at run time); null
 * takes the installed one away again. Answers the handler that was in place
 * before: an installed one, the line's, or null when the code had none.
 */
ClassHandler SetClassHandler(int32_t typ, ClassHandler handler);

/* The name of a message code as senders print it ("MSG_NEW"). */
const char *MessageName(int msg);

/*
 * ClassMessage for a sender that needs the answer: when nobody answers, an
 * Xt warning "Undef Function in " with the message's name; the sender goes
 * on with its next step. Answers what ClassMessage answered.
 */
int ClassMessageOrWarn(int msg, Widget parent, WidRec *w, MsgRec *m);

/* ---- answers of the handlers -------------------------------------------- */

/* Gives `text` a new copy of the answer; 0 without a record or memory. */
int MsgAnswerText(MsgRec *m, const char *text);
/* Fills `items` with one compound string per name (only the first `count`
   when the sender set a smaller `count`); 0 without a record or array. */
int MsgAnswerItems(MsgRec *m, const char *const *names, int n);
/* The name with the 1-based index `count`, in `items[0]` (when there is an
   array) and `text`; 0 for an index outside 1..n. */
int MsgAnswerIndexed(MsgRec *m, const char *const *names, int n);
/* Sets `count`; 0 without a record. */
int MsgAnswerCount(MsgRec *m, int count);

/* The base handler, where every fallback chain ends (types/manager.h). */
int ManagerClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

#endif
