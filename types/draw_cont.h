/* The drawing-area container (WT_DRAW_CONT): the work window of a
   scrolled window, holding its children at free x and y. */
#ifndef QUON_TYPES_DRAW_CONT_H
#define QUON_TYPES_DRAW_CONT_H

#include "types/classmessage.h"
#include "types/draw.h"

int DrawContClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

#endif
