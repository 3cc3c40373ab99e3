/*
 * The designer's side of the menus of a designed dialog: which menu is
 * being edited, the creation and renaming of menu items, and the callbacks
 * of live menu items in the preview.
 */
#ifndef QUON_DESIGNER_MENU_H
#define QUON_DESIGNER_MENU_H

#include "model/records.h"
#include <X11/Intrinsic.h>

#include <string>

/* The menu that the item creators add to and new item names are made
   unique in (null: none, as for the entries of an option menu). */
MenuRec *MenuGetCurrent(void);
void MenuSetCurrent(MenuRec *menu);
/* The item whose submenu the menu-bar editor shows (null: the top level). */
WidRec *MenuGetParentItem(void);
void MenuSetParentItem(WidRec *item);

/*
 * Item creators: a new item (menu button, separator or menu toggle) with a
 * copy of the label, named and given its defaults by its type's MSG_NEW in
 * the current menu, then appended to its level. 1, or 0 when the item could
 * not be made, did not answer MSG_NEW ("Undef Function in MSG_NEW") or could
 * not be linked (then it is freed and nothing is appended).
 */
/* Menu button at the end of the current menu's top level. */
int MenuAddTopButton(const char *label);
/* Menu button at the end of the parent item's submenu, or of the current
   menu's top level for a null parent item. */
int MenuAddButton(const char *label, WidRec *parentItem);
/* Menu button or menu toggle at the end of the cascade's submenu. */
int MenuAddSubButton(const char *label, WidRec *cascade);
int MenuAddSubToggle(const char *label, WidRec *cascade);
/* Separator at the end of the parent item's submenu (null: top level). */
int MenuAddSeparator(WidRec *parentItem);

/*
 * A new menu button labelled with a copy of the label, named as an entry of
 * the option menu (MSG_NEW with context 506) and appended to its entries;
 * its owner container is the option menu's. 1, or 0 when the item could not
 * be made or did not answer MSG_NEW ("Undef Function in MSG_NEW").
 */
int MenuAppendItem(WidRec *optionMenu, const char *label);

/* The item's label becomes a copy of the text; 0 for a null item, else 1
   (the position is not used). */
int MenuSetEntryLabel(const char *text, WidRec *item, int position);

/* The text by which the menu editors list the item (MSG_GET_MENU_NAME);
   false when the item's type gives none. */
bool MenuItemListText(WidRec *item, std::string *text);
/* Appends the list text of every item of the chain to the Motif list, in
   order; an item without one is left out with the warning. */
void MenuFillItems(WidRec *first, Widget list, const char *warning);
/* The same for the top-level items of the menu ("Undef Function in
   MSG_GET_MENU_NAME"). */
void MenuFillList(MenuRec *menu, Widget list);

/*
 * The current menu becomes the current dialog's menu bar (the menu it
 * replaces is freed) and the live menu bar is rebuilt from it; a menu
 * without items leaves the dialog without menu bar. No live widget of the
 * replaced menu survives. 1, or 0 without dialog or current menu.
 */
int MenuApplyMenuBar(void);
/* The current menu becomes the current dialog's popup menu; without items
   the dialog has none. 1, or 0 without dialog or current menu. */
int MenuApplyPopup(void);
/* Destroys the live widgets of the menu's entries and its live menu bar;
   no record of the menu refers to a live widget afterwards. */
void MenuDestroyLive(MenuRec *menu);
/* The same for the current dialog's menu bar. */
void MenuDestroyLiveBar(void);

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
