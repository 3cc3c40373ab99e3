/* The help text window and the HTML help pages. */
#ifndef QUON_SHELL_HELPPAGES_H
#define QUON_SHELL_HELPPAGES_H

#include <X11/Intrinsic.h>

/* Shows a text file in the help text window over the parent; with the
   help-folder flag set the file is looked up in the language's help
   folder. */
void HelpTextWindow(Widget parent, const char *file, int help_folder);
/* Shows the installation's HTML page (at the anchor, when given) in the
   help browser. */
void ShowHelpPage(const char *page, const char *anchor, Widget parent);
/* Callback form of ShowHelpPage; client data: the page, optionally followed
   by '#' and an anchor. */
void HelpPageCb(Widget w, XtPointer page, XtPointer call);

#endif
