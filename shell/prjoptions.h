/* The project options dialog. */
#ifndef QUON_SHELL_PRJOPTIONS_H
#define QUON_SHELL_PRJOPTIONS_H

#include <X11/Intrinsic.h>

/* Opens the current project's options over the parent: a full application
   modal dialog "Dynamic_Dialog" titled "OptionMenu" with the four designer
   switches and the autosave setting. Answers the dialog's form "Dynamic",
   or NULL when none opened. */
Widget ProjectOptions_Create(Widget parent);

/* Ok (client data: the dialog shell): stores the switches, the autosave
   setting and the fixed generation options into the current project,
   arms the autosave timer when autosave is switched on, and closes. */
void ProjectOptionsOkCb(Widget w, XtPointer shell, XtPointer call);
/* Cancel (client data: the dialog shell): closes without storing. */
void ProjectOptionsCancelCb(Widget w, XtPointer shell, XtPointer call);
/* valueChangedCallback of the "On" toggle: the interval meter is sensitive
   exactly while autosave is on. */
void AutosaveSwitchCb(Widget w, XtPointer client, XtPointer call);

#endif
