/* The project commands of the File menu, the toolbar and the close box. */
#ifndef QUON_SHELL_PRJCMDS_H
#define QUON_SHELL_PRJCMDS_H

#include <X11/Intrinsic.h>

/* Quit: the main window's close box, the File menu's Quit entry and the
   toolbar's quit button. Leaves the builder through QuitBuilder. */
void QuitCb(Widget w, XtPointer client, XtPointer call);

#endif
