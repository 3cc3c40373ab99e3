/* The main window's menus. */
#ifndef QUON_SHELL_MAINMENU_H
#define QUON_SHELL_MAINMENU_H

#include <X11/Intrinsic.h>

/* Builds the menus into the main window's menu bar (once, while the main
   window is built). The File menu lists the recent projects of the defaults
   table. */
void CreateMainMenus(Widget menubar);

#endif
