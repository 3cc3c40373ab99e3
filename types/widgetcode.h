/*
 * The generated creation code of one widget, written by its own type: the
 * generator's widget-tree walk and the menus, which write their entries,
 * both go through it.
 */
#ifndef QUON_TYPES_WIDGETCODE_H
#define QUON_TYPES_WIDGETCODE_H

#include "model/records.h"
#include <stdio.h>

/* The code of one widget: position arguments, the sensitive argument of an
   inactive widget, then its type's creation code. For a menu entry the
   entry (`item`) and the variable of its menu go with the message. */
void GenerateWidgets(FILE *file, WidRec *w, DlgRec *dlg, WidRec *item, const char *menuName);

#endif
