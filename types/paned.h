/* The paned-window container type (WT_PANED). */
#ifndef QUON_TYPES_PANED_H
#define QUON_TYPES_PANED_H

#include "types/classmessage.h"

int PanedClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

#endif
