/*
 * Pane order of a paned window (container type WT_PANED).
 *
 * The order is a null-terminated array of WidRec pointers kept in payload
 * word PANED_ORDER_WORD of the paned window's own WidRec: a plain widget of
 * the container is its own WidRec, a sub-container is the sub-container's
 * own WidRec. The array belongs to the paned window's WidRec (freed with its
 * payload); the panes themselves belong to the container. The order is
 * absent (null) until the first pane is added.
 *
 * The operations take the paned window's own WidRec (the holder of the
 * order); a null or non-paned holder does nothing.
 */
#ifndef QUON_MODEL_PANES_H
#define QUON_MODEL_PANES_H

#include "model/records.h"

/* The order held by the paned window's WidRec, or null when absent. */
WidRec **GetPaneOrder(WidRec *paned);
/* Number of panes in the order (0 when absent). */
int PaneCount(WidRec *paned);
/* The paned window's own WidRec when the container's own widget is a paned
   window, else null. */
WidRec *PanedHolder(CtRec *ct);

/* Appends the pane (a null pane does nothing). */
void PanedAppend(WidRec *paned, WidRec *pane);
/* Makes the pane the one at the 1-based position; a position beyond the
   last pane + 1 appends; a position below 1 or a null pane does nothing. */
void PanedInsert(WidRec *paned, WidRec *pane, int position);
/* Takes the first element equal to the pane out of the order. */
void PanedRemove(WidRec *paned, WidRec *pane);
/* Puts `to` in the place of every element equal to `from` (a pane that a
   restored copy has replaced). */
void PanedReplace(WidRec *paned, WidRec *from, WidRec *to);
/* Takes the element at the 0-based index out of the order. */
void PanedRemoveAt(WidRec *paned, int index);
/* Swaps the pane at the 1-based position with the one before it (acts for
   2 <= position <= count) or after it (1 <= position <= count - 1). */
void PanedMoveUp(WidRec *paned, int position);
void PanedMoveDown(WidRec *paned, int position);

/* Frees the order array itself (not the panes); the paned window's type
   calls it when it frees its payload. */
void FreePaneOrder(WidRec *paned);

/* Gives the copy of a paned window the order of the original, each pane
   replaced by its counterpart at the same place in the copy's container
   (sub-containers first, then widgets); a pane without counterpart ends the
   copied order. Both records' containers must be complete. */
void CopyPaneOrder(WidRec *from, WidRec *to);

/* Writes "Paned.Anz" and one "Paned.Sub" per pane to the project file being
   written. */
void PanedWrite(WidRec *paned);
/* Reads "Paned.Anz" / "Paned.Sub" and builds the order of the paned
   container from its widgets and sub-containers. A name that matches no
   child is skipped with a warning; the remaining panes keep their order. */
void PanedRead(CtRec *ct);

#endif
