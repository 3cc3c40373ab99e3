/*
 * The designer's side of the menus of a designed dialog: which menu is
 * being edited, the creation and renaming of menu items, and the callbacks
 * of live menu items in the preview.
 */
#ifndef QUON_DESIGNER_MENU_H
#define QUON_DESIGNER_MENU_H

#include "model/records.h"
#include <X11/Intrinsic.h>

/* The menu that the item creators add to and new item names are made
   unique in (null: none, as for the entries of an option menu). */
MenuRec *MenuGetCurrent(void);
void MenuSetCurrent(MenuRec *menu);
/* The item whose submenu the menu-bar editor shows (null: the top level). */
WidRec *MenuGetParentItem(void);
void MenuSetParentItem(WidRec *item);

/*
 * A new menu button labelled with a copy of the label, named as an entry of
 * the option menu (MSG_NEW with context 506) and appended to its entries;
 * its owner container is the option menu's. 1, or 0 when the item could not
 * be made or did not answer MSG_NEW ("Undef Function in MSG_NEW").
 */
int MenuAppendItem(WidRec *optionMenu, const char *label);

/* The item's label becomes a copy of the text (the first argument is not
   used); 0 for a null item, else 1. */
int MenuSetItemText(Widget ignored, const char *text, WidRec *item);

/*
 * activateCallback of live menu buttons and valueChangedCallback of live
 * menu toggles: unless mouse button 2 caused it, opens the attribute dialog
 * of the item in the widget's userData over the designer.
 */
void MenuItemEditCb(Widget w, XtPointer item, XtPointer call);
/*
 * Button-press handler of the same widgets: button 2 on an item opens its
 * attribute dialog, unless the item lies inside a submenu of the menu bar,
 * a pulldown of the menu bar is posted or the widget's own pulldown is.
 */
void MenuItemPressCb(Widget w, XtPointer item, XEvent *event, Boolean *dispatch);

#endif
