/* The linked-projects dialog. */
#ifndef QUON_SHELL_LINKDLG_H
#define QUON_SHELL_LINKDLG_H

#include <X11/Intrinsic.h>

struct PrjRec;

/* Opens the linked-projects dialog of the project over the parent. */
void ReferenceDialog_Create(Widget parent, PrjRec *prj);
/* OK of the "LoadProject" box in link mode: takes the picked project and
   closes the box. */
void ReferenceProjectChosenCb(Widget w, XtPointer client, XtPointer call);

#endif
