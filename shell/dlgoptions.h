/* The dialog options dialog. */
#ifndef QUON_SHELL_DLGOPTIONS_H
#define QUON_SHELL_DLGOPTIONS_H

#include <X11/Intrinsic.h>

struct DlgRec;

/* Opens the options of the dialog (none: a new dialog) over the parent;
   answers the options dialog, or NULL when none opened. */
Widget DialogOptions_Create(Widget parent, DlgRec *dlg, int mode);

#endif
