/* The paned-window container type (WT_PANED). */
#ifndef QUON_TYPES_PANED_H
#define QUON_TYPES_PANED_H

#include "types/classmessage.h"
#include "types/payload.h"

int PanedClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* The pane order (owned by the type, model/panes.h) and the integer fields. */
extern const PayloadTable kPanedPayload;

/* Creates the live panes in pane order under the paned window's live widget,
   then the paned window's next sibling container (unless the parent is
   itself a paned window), manages the paned window and gives each live
   widget the designer's crossing handlers. 1, or 0 on the first failure. */
int PanedRealize(WidRec *paned);

#endif
