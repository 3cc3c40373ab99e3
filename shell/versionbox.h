/* The box that warns about a project file of a newer version. */
#ifndef QUON_SHELL_VERSIONBOX_H
#define QUON_SHELL_VERSIONBOX_H

#include <X11/Intrinsic.h>

/* Shows the modal "Project Version" box over the parent: the catalogue
   text VR_TEXT and an OK button, which destroys the box. Returns the
   managed box at once; NULL without a parent. */
Widget ProjectVersion_Create(Widget parent);

/* OK callback of the box: destroys it. */
void ProjectVersionOkCb(Widget w, XtPointer client, XtPointer call);

#endif
