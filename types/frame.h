/* The frame record of a container (type 24). */
#ifndef QUON_TYPES_FRAME_H
#define QUON_TYPES_FRAME_H

#include "types/classmessage.h"
#include "types/payload.h"

int FrameClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "Frame.SType", "Frame.VPlace", "Frame.HAlign", "Frame.Label" and the live
   title widget. */
extern const PayloadTable kFramePayload;

#endif
