/*
 * The property editors that the widget attribute dialog opens on its
 * widget: the attachment editor of one side, the resource editor and the
 * event-handler editor.
 */
#ifndef QUON_EDITORS_PROPEDIT_H
#define QUON_EDITORS_PROPEDIT_H

#include <X11/Intrinsic.h>

struct WidRec;

/* The attachment editor for one side (0 left, 1 right, 2 top, 3 bottom);
   answers its form, or null. */
Widget Attachments_Create(Widget parent, WidRec *w, int side);
/* The resource editor for the widget: its form, or null when the record
   has no live widget. */
Widget ResEdit_Create(Widget parent, WidRec *w);
/* The event-handler editor: a new handler (mode 1) or the one of the list
   item's text (mode 0); answers its form, or null. */
Widget EventDialog_Create(Widget parent, int mode, Widget list, WidRec *w, const char *item);

#endif
