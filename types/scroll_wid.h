/* The strip-chart type (WT_SCROLL_WID): XwScroll of the widget library. */
#ifndef QUON_TYPES_SCROLL_WID_H
#define QUON_TYPES_SCROLL_WID_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_SCROLL_WID = 30 };

/* Payload words, in the order of the project file's keys. */
enum {
  SCROLL_WID_DIRECTION_WORD = 0, /* "XwScroll.Sdir": 0 horizontal, 1 vertical */
  SCROLL_WID_BORDER_WORD = 1,    /* "XwScroll.Bord" */
  SCROLL_WID_VALUE_WORD = 2,     /* "XwScroll.AddV" */
  SCROLL_WID_HISTORY_WORD = 3,   /* "XwScroll.SHis" */
  SCROLL_WID_TEXT_WORD = 4,      /* "XwScroll.AddT": owned text, may be null */
  SCROLL_WID_WORDS = 5
};

int ScrollWidClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

extern const PayloadTable kScrollWidPayload;

#endif
