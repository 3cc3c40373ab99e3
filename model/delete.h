/*
 * Taking records out of the project tree and freeing them with everything
 * they own. Results: 1 success, 0 failure (also for a null argument),
 * unless an operation lists its own codes.
 */
#ifndef QUON_MODEL_DELETE_H
#define QUON_MODEL_DELETE_H

#include "model/records.h"

/* 1 while DiscardProject frees a project: the workbench then rebuilds
   nothing, so that it never walks a project being freed. */
int IsDiscardingProject(void);

/* Frees the project with everything below it, its pending undo snapshots
   included; null is ignored. The current-project reference is not changed:
   a caller discarding the current project sets a new one. Always 1. */
int DiscardProject(PrjRec *prj);

/* Removes a dialog of the project: its menus, its root containers, then the
   dialog itself. 0 when the dialog is not in the project's list. */
int RemoveDialog(PrjRec *prj, DlgRec *dlg);

/* Takes the container out of its parent's pane order (paned parent) and
   sub-container list; nothing is freed. 0 when it is not in that list. */
int UnlinkContainer(CtRec *ct);
/* Unlinks a container that has a parent and frees it with everything below
   it; null is ignored. 1. */
int DeleteContainer(CtRec *ct);

/* Takes the widget out of its owner's pane order (paned owner) and widget
   list; nothing is freed. 0 when it is not in that list. */
int UnlinkWidget(WidRec *w);
/* Drops the siblings' attachments to the widget, unlinks it from its owner
   (pane order and widget list) and frees it with its children and
   everything it owns. 0 for null, else 1. */
int RemoveWidget(WidRec *w);

/* Unlinks the callback from the widget's list, frees that one record and
   rebuilds the workbench's callback list. 0 for a null widget or when the
   callback is not in its list. */
int RemoveCallback(CbRec *cb, WidRec *w);

/* Deletes every item of the menu, its ID and the record. 1 (0 for null). */
int DeleteMenu(MenuRec *menu);
/* Deletes the dialog's menu bar (kind 12) or popup menu (13) with its items
   and clears the dialog's field; other kinds do nothing. 1 (0 for null). */
int DeleteDialogMenu(DlgRec *dlg, int kind);
/* Unlinks the item from the level of the menu that holds it (top level or
   a cascade's child list, at any depth) and deletes it with its submenu.
   0; nothing for a null argument. */
int RemoveMenuItem(MenuRec *menu, WidRec *item);
/* Unlinks the item from the cascade's child list and deletes it, and
   announces MODEL_CALLBACKS_CHANGED; its former 1-based position, 0 when it
   was not in that list (it is deleted all the same), -1 without cascade. */
int RemoveCascadeItem(WidRec *cascade, WidRec *item);

/* Deletes the pane at the 0-based index of the paned window's order from
   the model: a widget with RemoveWidget, a sub-container with
   DeleteContainer; either takes it out of the order. */
void PanedDelete(WidRec *paned, int index);

#endif
