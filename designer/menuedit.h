/* The menu editors of a designed dialog's menu bar and popup menu. */
#ifndef QUON_DESIGNER_MENUEDIT_H
#define QUON_DESIGNER_MENUEDIT_H

#include <X11/Intrinsic.h>

/* Opens the menu-bar editor (kind 12) or the popup-menu editor (kind 13)
   over the parent on a working copy of the current dialog's menu; other
   kinds do nothing. */
void MenuOpenEditor(Widget parent, int kind);

#endif
