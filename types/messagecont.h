/* The message box as a dialog's root (2004). */
#ifndef QUON_TYPES_MESSAGECONT_H
#define QUON_TYPES_MESSAGECONT_H

#include "types/classmessage.h"
#include "types/payload.h"

int MessagecontClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* The message box's keys and "MesB.Work". */
extern const PayloadTable kMessagecontPayload;

#endif
