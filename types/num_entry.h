/* The number-entry type (WT_NUM_ENTRY): XsNumberEntry of the widget
   library, a text field with up and down arrows. */
#ifndef QUON_TYPES_NUM_ENTRY_H
#define QUON_TYPES_NUM_ENTRY_H

#include "types/classmessage.h"
#include "types/payload.h"

/* WT_NUM_ENTRY (507) is the model's (model/records.h). */

/* Payload words, in the order of the project file's keys. */
enum {
  NUM_ENTRY_PRECISION_WORD = 0, /* "XsNum.Prec" */
  NUM_ENTRY_MAX_WORD = 1,       /* "XsNum.Max" */
  NUM_ENTRY_MIN_WORD = 2,       /* "XsNum.Min" */
  NUM_ENTRY_INCREMENT_WORD = 3, /* "XsNum.Inc" */
  NUM_ENTRY_VALUE_WORD = 4,     /* "XsNum.Val" */
  NUM_ENTRY_WORDS = 5
};

int NumEntryClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

extern const PayloadTable kNumEntryPayload;

#endif
