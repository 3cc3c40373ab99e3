/* The builder's main window and its quick-help (status) line. */
#ifndef QUON_SHELL_MAINWINDOW_H
#define QUON_SHELL_MAINWINDOW_H

#include <X11/Intrinsic.h>

/* The form that holds the main window's body; parent of the builder's
   message boxes and source of display and application context. */
Widget GetMainWindow(void);
/* Records the main window's body form (set once while it is built). */
void SetMainWindow(Widget form);

Widget GetMainQuickHelpLine(void);
void SetMainQuickHelpLine(Widget line);

#endif
