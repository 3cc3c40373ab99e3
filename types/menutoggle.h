/* The menu-toggle type (WT_MENUTOGGLE): a toggle entry inside the pulldown
   of a cascade. It keeps the toggle type's payload, keys and callbacks
   (types/toggle.h). */
#ifndef QUON_TYPES_MENUTOGGLE_H
#define QUON_TYPES_MENUTOGGLE_H

#include "types/classmessage.h"

int MenutoggleClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

#endif
