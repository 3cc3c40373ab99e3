/*
 * Destructors of the project tree: each frees a part of the tree with
 * everything its records own. Live widgets stay; source-editor windows bound
 * to a freed text are discarded; the designer forgets every freed widget.
 * The caller unlinks the freed object first (or frees its parent too). A null
 * argument frees nothing.
 *
 * Editors: a live dialog or project that is freed closes all of its editors.
 * A deep copy shares editor references with the records it copies; detach
 * them (DetachEditors*, id -1) before the copy is freed so that freeing it
 * closes nothing.
 */
#ifndef QUON_MODEL_DESTROY_H
#define QUON_MODEL_DESTROY_H

#include "model/records.h"

/* That one callback; its successors in the list stay. */
void FreeCallbacks(CbRec *cb);
/* The widget, its callbacks and its child widgets with everything below. */
void FreeWidget(WidRec *w);
/* The container, its own and frame widgets, child widgets, sub-containers. */
void FreeContainer(CtRec *ct);
/* The menu and all its items with their submenus and callbacks. */
void FreeMenu(MenuRec *menu);
/* The dialog, its menus, its root containers and its dialog-box record;
   the following dialogs stay. */
void FreeDialog(DlgRec *dlg);
/* The project with all its dialogs. The undo list is not freed: snapshots
   belong to those who took them. */
void FreeProject(PrjRec *prj);
/* The project record and what it owns by itself, not its dialogs. */
void FreeProjectRecord(PrjRec *prj);

#endif
