/*
 * Menu records (a dialog's menu bar and popup menu) and their item lists.
 *
 * Items are WidRec records of the menu-item types; a cascade holds its
 * submenu's items in its own child list, to any depth. Positions count from
 * 1 within one list.
 */
#ifndef QUON_MODEL_MENUS_H
#define QUON_MODEL_MENUS_H

#include "model/records.h"

/* Menu kinds of NewMenu and DeleteDialogMenu. */
enum { MENU_KIND_BAR = 12, MENU_KIND_POPUP = 13 };

/* Items have the menu-item types WT_MENUBUTTON, WT_MENUSEP and
   WT_MENUTOGGLE (model/records.h). */

/* New zero-filled menu; kind 12 stores it as the dialog's menu bar, kind 13
   as its popup menu, other kinds nowhere. */
MenuRec *NewMenu(DlgRec *dlg, int kind);

/* Working copy for a menu editor: a new menu with its own copy of the ID,
   of every item with its submenu items, texts, callbacks, attachments,
   resources and payload. Live widgets stay referenced; the copy refers to
   none of the menu's source-editor windows, so that nothing done to the
   copy closes a window the menu still uses. Finish the edit with
   AcceptMenuCopy or DiscardMenuCopy (DeleteMenu is safe on it as well). */
MenuRec *CopyMenuShallow(MenuRec *menu);
/* OK of a menu editor: the copy takes the place of the menu in the slot
   (a dialog's MenuBar or Popup field) and the replaced menu is freed whole.
   The replaced menu's open callback editors pass to the counterparts in the
   copy; those of callbacks deleted in the copy close with it. */
void AcceptMenuCopy(MenuRec **slot, MenuRec *copy);
/* Cancel of a menu editor: frees the copy and everything it owns; the menu
   it was made from and its open editors stay untouched. */
void DiscardMenuCopy(MenuRec *copy);
/* Drops what the model remembers about a working copy that is freed by
   other means (DeleteMenu calls it). */
void ForgetMenuCopy(MenuRec *menu);

/* Appends the item to the menu's item list; 0, or 1 for a null argument. */
int AddMenuItem(MenuRec *menu, WidRec *item);
/* Appends the item to the cascade's child list; 0, 5 without cascade, 1
   without item. The menu is not used. */
int AddSubmenuItem(MenuRec *menu, WidRec *cascade, WidRec *item);
int AddCascadeItem(WidRec *cascade, WidRec *item);

/* Takes the item out of the cascade's child list (when a cascade is given)
   or out of the menu's item list; its former 1-based position, 0 when it
   was not in that list. */
int UnlinkMenuItem(MenuRec *menu, WidRec *cascade, WidRec *item);

/* Moves the item one place toward the front: 0 moved, 2 already first,
   3 bad arguments or item not in the list. */
int MenuItemUp(MenuRec *menu, WidRec *cascade, WidRec *item);
/* Moves the item one place toward the end: 0 moved, 4 already last, 3 bad
   arguments or item not in the list. */
int MenuItemDown(MenuRec *menu, WidRec *cascade, WidRec *item);
int CascadeItemUp(WidRec *cascade, WidRec *item);
int CascadeItemDown(WidRec *cascade, WidRec *item);

/* 0 when the item's label equals the text, non-zero when it differs, 1 when
   the item's type gives no label. */
int MenuItemLabelDiffers(WidRec *item, const char *text);
/* The item at the 1-based position of the cascade's child list (cascade
   given) or of the menu's item list, when its label equals the text. */
WidRec *FindMenuItem(MenuRec *menu, WidRec *cascade, int position, const char *text);
WidRec *FindCascadeItem(WidRec *cascade, int position, const char *text);

#endif
