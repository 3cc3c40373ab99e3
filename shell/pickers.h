/* The dialog pickers of Dialog > Edit and Dialog > Delete. */
#ifndef QUON_SHELL_PICKERS_H
#define QUON_SHELL_PICKERS_H

#include <X11/Intrinsic.h>

/* Build and show a picker of the current project's dialogs; answer it, or
   NULL when none was built. */
Widget EditDialogPicker_Create(Widget parent);
Widget DeleteDialogPicker_Create(Widget parent);

#endif
