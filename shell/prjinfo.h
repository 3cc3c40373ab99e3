/* The project info dialog. */
#ifndef QUON_SHELL_PRJINFO_H
#define QUON_SHELL_PRJINFO_H

#include <X11/Intrinsic.h>

struct PrjRec;

/* Opens the dialog that edits the project's name, designer, version, date
   and information text. */
void ProjectInfo_Create(Widget parent, PrjRec *prj);

#endif
