/*
 * The table content editor: a live table of a table widget's record in a
 * window of its own, where the cells, geometry, fonts, indicator and frame
 * kind of the record are edited.
 */
#ifndef QUON_EDITORS_TABLEEDITOR_H
#define QUON_EDITORS_TABLEEDITOR_H

#include "model/records.h"
#include <X11/Intrinsic.h>

/* Builds and shows the editor for the record (type WT_TABLE) over the
   parent; answers the editor's form, or null. */
Widget TableEditor_Create(Widget parent, WidRec *w);

/* Destroys an open editor without taking its changes (as Dismiss). */
void TableEditorCloseAll(void);

#endif
