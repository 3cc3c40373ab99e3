/* The quick-help dialog of a designed widget. */
#ifndef QUON_DESIGNER_QHELP_H
#define QUON_DESIGNER_QHELP_H

#include <X11/Intrinsic.h>

struct WidRec;

/* Opens the dialog that edits the widget's quick-help text; answers its
   form, or null. */
Widget QhelpCreate(Widget parent, WidRec *w);

#endif
