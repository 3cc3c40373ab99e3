/* Opening the designer window, as the main window asks for it. */
#ifndef QUON_SHELL_DESIGNEROPEN_H
#define QUON_SHELL_DESIGNEROPEN_H

#include <X11/Intrinsic.h>

struct DlgRec;

/* Opens the designer window over the parent on the dialog, which is the
   current dialog; nothing while a designer window is open. */
void VisOpenDesigner(Widget parent, DlgRec *dlg);

#endif
