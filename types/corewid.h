/*
 * The user-widget type (WT_USER_WIDGET): a widget of a class the builder
 * does not know, named by the C expression of its class pointer. The
 * designer shows a plain primitive in its place.
 */
#ifndef QUON_TYPES_COREWID_H
#define QUON_TYPES_COREWID_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_USER_WIDGET = 28 };

/* Payload word. */
enum {
  COREWID_CLASS_WORD = 0, /* "CWid.Cpoint": the class-pointer expression (owned) */
  COREWID_WORDS = 1
};

int CorewidClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

extern const PayloadTable kCorewidPayload;

#endif
