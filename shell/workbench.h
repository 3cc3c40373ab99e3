/* The workbench of project functions and callbacks. */
#ifndef QUON_SHELL_WORKBENCH_H
#define QUON_SHELL_WORKBENCH_H

struct PrjRec;

/* Makes an open workbench show the project; nothing without a workbench. */
void WorkbenchSetProject(PrjRec *prj);
/* Rebuild the workbench lists from the current project; nothing while the
   workbench is closed or the project is being discarded. */
void WorkbenchUpdateFunctions(void);
void WorkbenchUpdateCallbacks(void);
/* Closes the workbench and its editors; nothing without a workbench. */
void WorkbenchDestroy(void);

#endif
