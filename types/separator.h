/* The separator type (WT_SEPARATOR). */
#ifndef QUON_TYPES_SEPARATOR_H
#define QUON_TYPES_SEPARATOR_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_SEPARATOR = 7 };

/* Payload words, in the order of the project file's keys. */
enum {
  SEPARATOR_MARGIN_WORD = 0,      /* "Separator.Margin" */
  SEPARATOR_ORIENTATION_WORD = 1, /* "Separator.Orientation": XmVERTICAL, XmHORIZONTAL */
  SEPARATOR_TYPE_WORD = 2,        /* "Separator.Type": XmNO_LINE .. XmSHADOW_ETCHED_OUT */
  SEPARATOR_GADGET_WORD = 3,      /* "Separator.IsGadget" */
  SEPARATOR_WORDS = 4
};

int SeparatorClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

extern const PayloadTable kSeparatorPayload;

#endif
