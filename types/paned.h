/* The paned-window container type (WT_PANED) and its pane editor. */
#ifndef QUON_TYPES_PANED_H
#define QUON_TYPES_PANED_H

#include "types/classmessage.h"
#include "types/payload.h"

int PanedClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* The pane order (owned by the type, model/panes.h) and "Paned.ItemCount",
   "Paned.Maximum", "Paned.Minimum", "Paned.Spacing", all required. */
extern const PayloadTable kPanedPayload;

/* Creates the live panes in pane order under the paned window's live widget,
   then the paned window's next sibling container (unless the parent is
   itself a paned window), manages the paned window and gives each live
   widget the designer's crossing handlers. 1, or 0 on the first failure. */
int PanedRealize(WidRec *paned);

/*
 * Makes a new pane of the type under the paned window's live widget, shows
 * it and appends it to the pane order and to the paned window's container
 * (a container type with a container of its own). 1, or 0 with the warning
 * "Undef Function in MSG_NEW" when the type cannot make it (nothing is kept).
 */
int PanedAddPane(WidRec *paned, int typeCode);

/* The type code of a name of the pane editor's insertion list; any name it
   does not know gives the arrow button (10). */
int PanedItemTypeCode(const char *name);
/* The pane editor's name of a type code, or null for a type it does not
   list. */
const char *PanedItemName(int typeCode);
/* Appends the name of each pane in pane order to the list (panes of types
   without a name add no line). */
void PanedListPanes(Widget list, WidRec *paned);

#endif
