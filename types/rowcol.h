/* The row-column container type. */
#ifndef QUON_TYPES_ROWCOL_H
#define QUON_TYPES_ROWCOL_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_ROWCOL = 1005 };

/* Payload words of a row column. */
enum { ROWCOL_ADJUST_WORD = 0, ROWCOL_COLUMNS_WORD = 1, ROWCOL_ORIENTATION_WORD = 2,
       ROWCOL_PACKING_WORD = 3 };

int RowcolClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "Rowcol.AdjustLast", "Rowcol.NumColumns", "Rowcol.Orientation",
   "Rowcol.Packing"; none is required. */
extern const PayloadTable kRowcolPayload;

/* Callback names and callback-structure members that the radio boxes share
   with the row column. */
extern const char *const kRowcolCallbacks[];
extern const char *const kRowcolCbsMembers[];
extern const char *const kRowcolCbsAccess[];
enum { ROWCOL_CALLBACK_COUNT = 6, ROWCOL_MEMBER_COUNT = 5 };

#endif
