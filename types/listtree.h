/* The tree-list type (WT_LISTTREE): ListTree of the widget library in a
   scrolled window. Payload words: LTREE_*_WORD of model/records.h. */
#ifndef QUON_TYPES_LISTTREE_H
#define QUON_TYPES_LISTTREE_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { LTREE_WORDS = 5 };

int ListtreeClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

extern const PayloadTable kListtreePayload;

#endif
