/* The project info dialog. */
#ifndef QUON_SHELL_PRJINFO_H
#define QUON_SHELL_PRJINFO_H

#include <X11/Intrinsic.h>

struct PrjRec;

/* Opens the full application modal "Project Info" dialog over the parent:
   the project's file path and its name, designer, version, date (read
   only) and information text. Answers its form "form1" (managed), or NULL
   without parent or project. One dialog at a time. */
Widget ProjectInfo_Create(Widget parent, PrjRec *prj);

/* OK (client data: the project given at opening): stores a copy of each of
   the five fields' texts (an empty field an empty text) and closes. The
   resource name, directory and path are left alone. */
void ProjectInfoOkCb(Widget w, XtPointer prj, XtPointer call);
/* Cancel: closes and changes nothing. */
void ProjectInfoCancelCb(Widget w, XtPointer client, XtPointer call);

#endif
