/*
 * Name checks of the project model: whether a new name clashes with a name
 * in use. Each check answers 8 for a name that generated code uses itself;
 * otherwise it walks the tree and answers the code of the first clash in
 * visiting order, 0 when the name is free.
 */
#ifndef QUON_MODEL_NAMECHECK_H
#define QUON_MODEL_NAMECHECK_H

#include "model/records.h"

/* Answers of the name checks. */
enum {
  NAME_FREE = 0,
  NAME_WIDGET_ID = 2,
  NAME_FUNCTION = 4,
  NAME_DIALOG = 5, /* a dialog name or its "_Create" function */
  NAME_CALLBACK = 7,
  NAME_IS_RESERVED = 8,
  NAME_MENU_ID = 9
};

/* The whole project, the given widget skipped (may be null). Within a
   dialog: popup-menu items, then menu-bar items, then the container tree (a
   widget's callbacks and children before the widget), the dialog's own name
   last; all dialogs before the project functions. */
int CheckNameInProject(PrjRec *prj, WidRec *skip, const char *name);
/* One dialog, nothing skipped. */
int CheckNameInDialog(DlgRec *dlg, const char *name);
/* The whole project, nothing skipped, callbacks marked extern ignored. */
int CheckNameInProjectNoExtern(PrjRec *prj, const char *name);
/* One menu: its entries and their submenu entries with their callbacks,
   the given widget skipped, the menu's own identifier last. Without a menu
   only the reserved-name test is made. */
int CheckNameInMenu(WidRec *skip, MenuRec *menu, const char *name);

/* 1 when a dialog name, widget ID or menu ID equals the name, else 0. */
int NameUsedInProject(PrjRec *prj, const char *name);
int NameUsedInDialog(DlgRec *dlg, const char *name);

#endif
