/*
 * Name checks of the project model. Answers: 0 the name is free, 2 a widget
 * identifier, 4 a project function, 5 a dialog or its creation function,
 * 7 a callback, 8 a name the generated code reserves, 9 a menu identifier.
 */
#ifndef QUON_MODEL_NAMECHECK_H
#define QUON_MODEL_NAMECHECK_H

#include "model/records.h"

/* 8 for a reserved name; else the first clash among the menu's entries (and
   their submenu entries, callbacks included) with the given widget skipped,
   the menu's own identifier last; without a menu only the reserved-name
   test is made. */
int CheckNameInMenu(WidRec *skip, MenuRec *menu, const char *name);

#endif
