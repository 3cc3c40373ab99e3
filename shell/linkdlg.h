/* The linked-projects dialog and the ReferenceError box. */
#ifndef QUON_SHELL_LINKDLG_H
#define QUON_SHELL_LINKDLG_H

#include <X11/Intrinsic.h>

struct PrjRec;

/* Opens the linked-projects dialog of the project over the parent. */
void ReferenceDialog_Create(Widget parent, PrjRec *prj);
/* OK of the "LoadProject" box in link mode: takes the picked project and
   closes the box. */
void ReferenceProjectChosenCb(Widget w, XtPointer client, XtPointer call);

/*
 * The ReferenceError box "messageBox1" over the parent: a linked project
 * file at the path cannot be read. Its buttons: Cancel closes it; Search
 * opens the project file box in link mode; Help shows the help page;
 * "Unlink project" removes the path's entry from the current project's
 * linked projects. Every button closes the box. Answers the box.
 */
Widget ReferenceError_Create(Widget parent, const char *path);

#endif
