/* The scale type (WT_SCALE): a Motif Scale, its own outer widget. */
#ifndef QUON_TYPES_SCALE_H
#define QUON_TYPES_SCALE_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_SCALE = 504 };

/* Payload words, in the order of the project file's keys. */
enum {
  SCALE_DECIMALS_WORD = 0, /* "Scl.Dcp": XmNdecimalPoints */
  SCALE_MAX_WORD = 1,      /* "Scl.Max" */
  SCALE_MIN_WORD = 2,      /* "Scl.Min" */
  SCALE_MULTIPLE_WORD = 3, /* "Scl.Sclm": XmNscaleMultiple */
  SCALE_VALUE_WORD = 4,    /* "Scl.Val" */
  SCALE_SHOW_WORD = 5,     /* "Scl.SVal": XmNshowValue */
  SCALE_TITLE_WORD = 6,    /* "Scl.Lbl": title text */
  SCALE_ORIENT_WORD = 7,   /* "Scl.Ori": XmVERTICAL 1, XmHORIZONTAL 2 */
  SCALE_RESOURCE_WORD = 8, /* "Scl.Resource": kept in the file only */
  SCALE_WORDS = 9
};

int ScaleClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* The orientation the open page shows: Horizontal set gives 2, else
   Vertical set 1, else 0. */
int ScaleGetOrientation(MsgRec *m);

/* Gives every child of the live scale the record as userData and puts
   ScaleButtonHandler in front of the button presses of its scroll bar. */
void ScaleInstallHandlers(WidRec *w);

/* Button 1 and 2 on the scroll bar go to the design-area controller and
   never reach the scroll bar; other buttons pass. */
void ScaleButtonHandler(Widget w, XtPointer record, XEvent *event, Boolean *cont);

extern const PayloadTable kScalePayload;

#endif
