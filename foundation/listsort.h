/* Keyboard sorting of Motif lists. */
#ifndef QUON_FOUNDATION_LISTSORT_H
#define QUON_FOUNDATION_LISTSORT_H

#include <X11/Intrinsic.h>

/* Key-press handler for a Motif list: Ctrl+S (the Control modifier alone)
   sorts the list's items, ignoring case. Other widgets and keys are left
   alone. */
void ListSortKeyCb(Widget w, XtPointer client_data, XEvent *event, Boolean *go_on);

#endif
