/* The Makefile command. */
#ifndef QUON_SHELL_MAKECMD_H
#define QUON_SHELL_MAKECMD_H

#include <X11/Intrinsic.h>

/* Generate > Makefile: writes the current project's Makefile. */
void MakefileCb(Widget w, XtPointer client, XtPointer call);

#endif
