/* The workbench of project functions and callbacks. */
#ifndef QUON_SHELL_WORKBENCH_H
#define QUON_SHELL_WORKBENCH_H

#include <X11/Intrinsic.h>

struct PrjRec;

/* Makes an open workbench show the project; nothing without a workbench. */
void WorkbenchSetProject(PrjRec *prj);
/* Rebuild the workbench lists from the current project; nothing while the
   workbench is closed or the project is being discarded. */
void WorkbenchUpdateFunctions(void);
void WorkbenchUpdateCallbacks(void);
/* Rebuilds the workbench's dialog list; nothing while it is closed. */
void WorkbenchUpdateDialogs(void);
/* Empties the workbench when its project is closed; nothing without one. */
void WorkbenchClear(void);

/* Workbench > Functions: raises the open workbench, or opens it for the
   current project; without a project NO_PROJECT_NOW. */
void WorkbenchCb(Widget w, XtPointer client, XtPointer call);
/* Closes the workbench and its editors; nothing without a workbench. */
void WorkbenchDestroy(void);

#endif
