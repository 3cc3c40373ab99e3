/*
 * The object browser: the current project as a graph of coloured boxes in
 * one of three layouts, labelled by identifier, resource or class, marked
 * for callbacks or for calls of project functions. The pointer's box is
 * described in the quick-help line; button 3 shrinks or expands a subtree;
 * button 1 opens the code of a marked box; Print writes the picture as an
 * XPM file.
 */
#ifndef QUON_BROWSER_OBJBROWSER_H
#define QUON_BROWSER_OBJBROWSER_H

#include <X11/Intrinsic.h>

struct PrjRec;

/* Opens or raises the object browser window for the project. */
void OpenObjectBrowser(PrjRec *prj);

/* The browser's form, NULL while it is closed. */
Widget GetObjectBrowser(void);
/* The display flags; they outlive the window. */
int GetObjectBrowserFlags(void);

/* The print-into-file dialog over the parent; the file name field shows
   the default name followed by ".pix". Answers its form. */
Widget BrPrintDialog_Create(Widget parent, const char *defaultName);

#endif
