/* The option-menu type (WT_OPTION): a Motif option menu whose choices are
   menu-button entries in the record's child list. */
#ifndef QUON_TYPES_OPTION_H
#define QUON_TYPES_OPTION_H

#include "types/classmessage.h"
#include "types/payload.h"

/* Payload words. */
enum {
  OPTION_LABEL_WORD = 0,    /* "Opt.Label": the option menu's label */
  OPTION_RESOURCE_WORD = 1, /* "Opt.Resource": kept in the file only */
  OPTION_RESIZE_WORD = 2,   /* "Opt.Resize": the pulldown sizes itself */
  OPTION_VAL_WORD = 3,      /* "Opt.Val": the pulldown's width without Resize */
  OPTION_WORDS = 4
};

int OptionClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

extern const PayloadTable kOptionPayload;

/*
 * Creates the live entries of the first entry's list in the pulldown (push
 * buttons) and answers the live widget of the last entry marked as the
 * current choice, or null when none is marked.
 */
Widget OptionAddEntries(Widget pulldown, WidRec *first);

#endif
