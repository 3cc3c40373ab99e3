/*
 * The builder's main window: menu bar, toolbar row, project bar (project
 * name, documentation and info buttons), the dialog row with its scale, and
 * the quick-help (status) line.
 */
#ifndef QUON_SHELL_MAINWINDOW_H
#define QUON_SHELL_MAINWINDOW_H

#include "foundation/windows.h" /* GetMainWindow, GetMainQuickHelpLine */

#include <X11/Intrinsic.h>

/* Builders handed to the main window's frame: the menu bar "menu" (filled
   by CreateMainMenus) and the work area "form". */
Widget CreateMainMenuBar(Widget parent);
Widget CreateMainWorkArea(Widget parent);

/* Maps and raises the window of the main window's shell. */
void RaiseMainWindow(void);
/* Around modal activities: busy cursor, and the menu bar, the dialog row,
   the three project buttons and the twelve toolbar buttons insensitive;
   then all of them sensitive again with the normal cursor, except, while
   no project is open, the project buttons and toolbar buttons 2 to 10
   (as SetProjectLabel leaves them without a project). */
void SetMainWindowInsensitive(void);
void SetMainWindowSensitive(void);

/* Shows the part of text after its last '/' as the project name. The
   catalogue text of NO_CURRENT_PROJECT returns the window to its state
   without a project (project buttons and toolbar buttons 2 to 10
   insensitive, "Project documentation" shown); any other text makes them
   sensitive and hides that label. */
void SetProjectLabel(const char *text);
/* Relabels the main window's own texts in the current language: the
   caption, "Project documentation" and "Dialogs" labels, the project
   buttons that show text, the project name label while no project is open;
   and puts its first text ("Quickhelp") into the status line. */
void RelabelMainWindow(void);

/* Commands of the project bar's buttons. */
void EditProjectDocCb(Widget w, XtPointer client, XtPointer call);
void ViewProjectDocCb(Widget w, XtPointer client, XtPointer call);
void ProjectInfoButtonCb(Widget w, XtPointer client, XtPointer call);
/* Timer: the normal cursor back on the main window (client). */
void ViewDocTimerCb(XtPointer main_window, XtIntervalId *id);

/* Parts of the main window, NULL before it is built. */
Widget GetMainMenuBar(void);
Widget GetDialogRow(void);
Widget GetThumbScale(void);
Widget GetProjectNameLabel(void);
/* 0 view, 1 HTML edit, 2 project info. */
Widget GetProjectButton(int i);
Widget GetProjectDocLabel(void);
/* The "Dialogs" caption over the dialog area. */
Widget GetDialogCaption(void);

#endif
