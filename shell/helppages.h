/* The help text window and the HTML help pages. */
#ifndef QUON_SHELL_HELPPAGES_H
#define QUON_SHELL_HELPPAGES_H

#include <X11/Intrinsic.h>

/* Shows a text file in the help text window over the parent; with the
   help-folder flag set the file is looked up in the language's help folder
   ("data/help", "data/hilfe" in German). Nothing while the window is open;
   an error box when the file is missing or unreadable. */
void HelpTextWindow(Widget parent, const char *file, int help_folder);
/* Shows the text in the help text window under the title; nothing while
   the window is open; an error box for an empty text. */
void ShowHelpString(Widget parent, const char *title, const char *text);
/* Closes the help text window when it is open. */
void HelpTextWindow_Close(void);
/* The help text window's dialog shell, NULL while none is open. */
Widget GetHelpTextWindow(void);
/* The path of the last file the help text window showed ("" before). */
const char *GetHelpTextPath(void);

/* Shows the installation's HTML page (at the anchor, when given) in the
   help browser, with the busy cursor on the nearest composite of the parent
   (the main window without one) until the browser shows. */
void ShowHelpPage(const char *page, const char *anchor, Widget parent);
/* Callback form of ShowHelpPage; client data: the page, optionally followed
   by '#' and an anchor. */
void HelpPageCb(Widget w, XtPointer page, XtPointer call);

#endif
