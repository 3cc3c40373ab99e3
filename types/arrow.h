/* The arrow-button type (WT_ARROW). */
#ifndef QUON_TYPES_ARROW_H
#define QUON_TYPES_ARROW_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_ARROW = 10 };

/* Payload words, in the order of the project file's keys. */
enum {
  ARROW_DIRECTION_WORD = 0,  /* "Arw.ADir": XmARROW_UP .. XmARROW_RIGHT */
  ARROW_MULTICLICK_WORD = 1, /* "Arw.MClick": 1 keep, 0 discard */
  ARROW_GADGET_WORD = 2,     /* "Arw.IsGad" */
  ARROW_WORDS = 3
};

int ArrowClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* The direction the open page shows: the first of its four direction
   toggles that is set (0 up .. 3 right); none set gives 0. */
int ArrowGetDirection(MsgRec *m);
/* 1 when the page's "Multiclick keep" is set, else 0. */
int ArrowGetMultiClick(MsgRec *m);

extern const PayloadTable kArrowPayload;

#endif
