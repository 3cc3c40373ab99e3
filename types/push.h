/* The push-button type (WT_PUSH). */
#ifndef QUON_TYPES_PUSH_H
#define QUON_TYPES_PUSH_H

#include "types/classmessage.h"
#include "types/payload.h"

int PushClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "Push.Text", "Push.Alignment", ... "Push.InsName", in file order. */
extern const PayloadTable kPushPayload;

#endif
