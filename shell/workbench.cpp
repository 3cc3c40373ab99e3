#include "shell/workbench.h"

/* The workbench window is not built yet: there is never an open workbench,
   so there is nothing to rebind or rebuild. */
void WorkbenchSetProject(PrjRec *) {}
void WorkbenchUpdateFunctions(void) {}
void WorkbenchUpdateCallbacks(void) {}
void WorkbenchDestroy(void) {}
