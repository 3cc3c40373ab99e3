/*
 * The menu editors of a designed dialog: the menu-bar editor (top level of
 * the menu bar), the popup-menu editor (top level of the popup menu and,
 * nested, the submenus of its entries) and the submenu editor (the pulldown
 * of one menu-bar entry, to any depth).
 *
 * Every editor works on a working copy of the dialog's menu: the top-level
 * editor's OK makes the copy the dialog's menu, its Cancel or close box drops
 * it (closing first the nested editors still open on it). The close box of
 * any menu editor acts as its Cancel.
 */
#ifndef QUON_DESIGNER_MENUEDIT_H
#define QUON_DESIGNER_MENUEDIT_H

#include "model/records.h"
#include <X11/Intrinsic.h>

/* Opens the menu-bar editor (kind 12) or the popup-menu editor (kind 13)
   over the parent on a working copy of the current dialog's menu; other
   kinds do nothing. The dialog's menu (made empty when it has none) gets
   the ID "PD_Menubar" or "Popup_Menubar". */
void MenuOpenEditor(Widget parent, int kind);

/* The editors; each returns its form (null when it cannot be made). The
   menu-bar editor takes over the working copy: OK hands it to the dialog,
   Cancel frees it. */
Widget MenuBarEditorCreate(Widget parent, MenuRec *copy);
/* Without parent entry on the top level of the working copy (which it takes
   over as the menu-bar editor does); with one on that entry's submenu. */
Widget PopupEditorCreate(Widget parent, WidRec *parentEntry, MenuRec *menu);
/* On the pulldown of the cascade entry. */
Widget SubEditorCreate(Widget parent, WidRec *cascade);

/* The form of the open menu-bar editor, or null. */
Widget MenuBarEditorForm(void);

#endif
