/*
 * The dynamic container type: a form whose children are placed by form
 * attachments. Its position messages also place the children of the
 * dialog-box root containers.
 */
#ifndef QUON_TYPES_DYNAMIC_H
#define QUON_TYPES_DYNAMIC_H

#include "types/classmessage.h"
#include "types/payload.h"

int DynamicClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "Dynamic.FractionBase", "Dynamic.Resize". */
extern const PayloadTable kDynamicPayload;

#endif
