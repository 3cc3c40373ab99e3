/* Importing dialogs from another project. */
#ifndef QUON_SHELL_DLGIMPORT_H
#define QUON_SHELL_DLGIMPORT_H

#include <X11/Intrinsic.h>

/* Starts an import over the parent, or raises the running one. */
void DialogImport_Create(Widget parent);

#endif
