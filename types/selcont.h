/* The selection box as a dialog's root (2002). */
#ifndef QUON_TYPES_SELCONT_H
#define QUON_TYPES_SELCONT_H

#include "types/classmessage.h"
#include "types/payload.h"

int SelcontClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* The selection box's keys; the work-area flag "Selcont.Work" follows the
   items, written by the handler. */
extern const PayloadTable kSelcontPayload;

#endif
