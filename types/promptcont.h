/* The prompt box as a dialog's root (2003). */
#ifndef QUON_TYPES_PROMPTCONT_H
#define QUON_TYPES_PROMPTCONT_H

#include "types/classmessage.h"
#include "types/payload.h"

int PromptcontClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "PCont.RePo", "PCont.GenA", "PCont.Work". */
extern const PayloadTable kPromptcontPayload;

#endif
