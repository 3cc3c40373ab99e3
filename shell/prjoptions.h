/* The project options dialog. */
#ifndef QUON_SHELL_PRJOPTIONS_H
#define QUON_SHELL_PRJOPTIONS_H

#include <X11/Intrinsic.h>

/* Opens the current project's options over the parent; answers the
   dialog's form, or NULL when none opened. */
Widget ProjectOptions_Create(Widget parent);

#endif
