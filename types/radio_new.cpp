/*
 * Answers the callback questions of the newer radio box with the row-column callback struct and
 * entryCallback, and hands the remaining messages to the shared fallback.
 */
#include "types/radio_new.h"

#include "types/radio.h"
#include "types/rowcol.h"
#include "types/typetable.h"

// The record is not checked here: the local answers use only the message.
int RadioNewClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmRowColumnCallbackStruct");
    case MSG_GET_DEFAULT_CALLBACK:
      return MsgAnswerText(m, "entryCallback");
    case MSG_GET_CBS_MEMBERS:
      return MsgAnswerItems(m, kRowcolCbsMembers, ROWCOL_MEMBER_COUNT);
    case MSG_GET_CBS_MEMBER:
      return MsgAnswerIndexed(m, kRowcolCbsAccess, ROWCOL_MEMBER_COUNT);
    case MSG_GET_CBS_MEMBER_COUNT:
      return MsgAnswerCount(m, ROWCOL_MEMBER_COUNT);
    default:
      return ClassFallback(WT_RADIO_NEW, msg, parent, w, m);
  }
}
