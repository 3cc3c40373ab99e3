/* The radio box the builder makes (type 1009). */
#ifndef QUON_TYPES_RADIO_NEW_H
#define QUON_TYPES_RADIO_NEW_H

#include "types/classmessage.h"

int RadioNewClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

#endif
