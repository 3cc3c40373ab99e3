/*
 * The table of widget types: one line per WidgetTypeCode with what the
 * dispatch and the type modules need to know about the type.
 *
 * Adding a type is one module (types/<module>.cpp with its handler and its
 * payload table, see types/payload.h) and one line in typetable.cpp that
 * names them. Every type code of the builder has its line already; a line
 * without handler stands for a type whose module is not there yet, and its
 * messages go straight to its fallback. A code without a line is unknown:
 * ClassMessage answers 0 for it.
 *
 * A handler switches over the message codes it answers itself and ends with
 *   default: return ClassFallback(<its type code>, msg, parent, w, m);
 */
#ifndef QUON_TYPES_TYPETABLE_H
#define QUON_TYPES_TYPETABLE_H

#include "types/classmessage.h"
#include "types/payload.h"

/* Fallbacks that are not a type code. */
enum {
  TYPE_FALLBACK_BASE = 0, /* the base handler, ManagerClassMessage */
  TYPE_FALLBACK_NONE = -1 /* nothing: unanswered messages answer 0 */
};

struct TypeEntry {
  int32_t code;                /* WidgetTypeCode */
  const char *module;          /* the type's source module */
  ClassHandler handler;        /* null: no module of its own yet */
  int32_t fallback;            /* super type code, or TYPE_FALLBACK_* */
  const char *className;       /* MSG_GET_CLASS_NAME; null: the fallback's */
  const char *resourceBase;    /* base of new resource names; null: the class name */
  const PayloadTable *payload; /* null: no payload fields of its own */
};

/* The line of a type code, or null for a code without one. */
const TypeEntry *FindTypeEntry(int32_t code);

/* Every line, in code order (for walks over all types). */
const TypeEntry *TypeEntries(size_t *count);

/* The class name of a type, through its fallbacks where its line has none;
   null when no line of the chain names one. */
const char *TypeClassName(int32_t code);
/* The base from which new resource names of the type are made: its line's
   own base, else its class name. */
const char *TypeResourceBase(int32_t code);

/*
 * Passes a message that the handler of type `typ` does not answer itself on
 * to the type's fallback, unchanged: the super type's handler, the base
 * handler, or nothing (0). Every type handler ends its message switch with
 * this.
 */
int ClassFallback(int32_t typ, int msg, Widget parent, WidRec *w, MsgRec *m);

/*
 * Sends the message straight to the handler of type `typ` (its fallback
 * when the type has no module yet), whatever the record's own type: the
 * base handler places a child through the type of its parent container so.
 */
int ClassSendToType(int32_t typ, int msg, Widget parent, WidRec *w, MsgRec *m);

#endif
