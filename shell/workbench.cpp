#include "shell/workbench.h"

#include "foundation/catalogue.h"
#include "foundation/msgbox.h"
#include "model/project.h"
#include "shell/mainwindow.h"

/* The workbench window is not built yet: there is never an open workbench,
   so there is nothing to rebind or rebuild. */
void WorkbenchSetProject(PrjRec *) {}
void WorkbenchUpdateFunctions(void) {}
void WorkbenchUpdateCallbacks(void) {}
void WorkbenchUpdateDialogs(void) {}
void WorkbenchClear(void) {}

void WorkbenchCb(Widget, XtPointer, XtPointer) {
  Widget main = GetMainWindow();
  if (!GetCurrentProject() && main) AttentionBox(main, NO_PROJECT_NOW, nullptr, nullptr, nullptr);
}
void WorkbenchDestroy(void) {}
