/* The label type (WT_LABEL). */
#ifndef QUON_TYPES_LABEL_H
#define QUON_TYPES_LABEL_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_LABEL = 3 };

/* Payload words, in the order of the project file's keys. */
enum {
  LABEL_TEXT_WORD = 0,      /* "Lbl.Lbl": the label text (owned, may be null) */
  LABEL_RECOMPUTE_WORD = 1, /* "Lbl.RSze": the label sizes itself */
  LABEL_ALIGN_WORD = 2,     /* "Lbl.Algn": XmALIGNMENT_* */
  LABEL_GADGET_WORD = 3,    /* "Lbl.Gad": a gadget in generated code */
  LABEL_RESOURCE_WORD = 4,  /* "Lbl.Resource": kept in the file only */
  LABEL_WORDS = 5
};

int LabelClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "Lbl.Lbl" ... "Lbl.Resource", in file order. */
extern const PayloadTable kLabelPayload;

#endif
