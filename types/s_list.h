/* The scrolled-list type (501): a list in a scrolled window of its own;
   what it does not answer itself goes to the list type (types/list.h). */
#ifndef QUON_TYPES_S_LIST_H
#define QUON_TYPES_S_LIST_H

#include "types/classmessage.h"
#include "types/payload.h"

int SListClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "Lst.SBPol" first, then the list's keys. */
extern const PayloadTable kSListPayload;

#endif
