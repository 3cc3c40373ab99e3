/* The menu bar (type 12) and the popup menu (type 13) of a dialog. */
#ifndef QUON_TYPES_PULLDOWN_H
#define QUON_TYPES_PULLDOWN_H

#include "types/classmessage.h"

enum { WT_MENUBAR = 12, WT_POPUP = 13 };

/* Neither falls back to another handler: what they do not answer is 0. */
int PulldownClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);
int PopupClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

#endif
