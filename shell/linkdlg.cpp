#include "shell/linkdlg.h"

#include "shell/prjboxes.h"

void ReferenceDialog_Create(Widget, PrjRec *) {}

void ReferenceProjectChosenCb(Widget, XtPointer, XtPointer) { DestroyFileBoxShell(); }
