/* The scrolled-text type (503): a multi-line text in a scrolled window of
   its own, on the text payload of the text field (types/entry.h). */
#ifndef QUON_TYPES_S_ENTRY_H
#define QUON_TYPES_S_ENTRY_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_SCROLLED_TEXT = 503 };

int SEntryClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "Ent.Txt", "Ent.MaxL", "Ent.Editable", "Ent.Wrap", "Ent.Hor", "Ent.Ver",
   in file order. */
extern const PayloadTable kSEntryPayload;

#endif
