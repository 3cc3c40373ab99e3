/* The radio-box container types: 1004 as loaded from older projects, 1009
   as the builder makes them (it differs only in its callback data). */
#ifndef QUON_TYPES_RADIO_H
#define QUON_TYPES_RADIO_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_RADIO = 1004, WT_RADIO_NEW = 1009 };

enum { RADIO_ORIENTATION_WORD = 0 };

int RadioClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "Radio.Orientation", required. */
extern const PayloadTable kRadioPayload;

#endif
