/* The drawing-area type (WT_DRAWING_AREA) and what the drawing-area
   container and the dialog-box pages take from it. */
#ifndef QUON_TYPES_DRAW_H
#define QUON_TYPES_DRAW_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_DRAWING_AREA = 9, WT_DRAW_CONT = 1008 };

/* The one payload word of both types: "Draw.ReSi", XmRESIZE_NONE, _GROW
   or _ANY. */
enum { DRAW_POLICY_WORD = 0, DRAW_WORDS = 1 };

int DrawClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/*
 * The resize policy the open page shows in its first three StyleToggles,
 * created as "XmRESIZE_NONE", "XmRESIZE_ANY", "XmRESIZE_GROW": the first
 * set gives XmRESIZE_NONE, else the second XmRESIZE_ANY, else the third
 * XmRESIZE_GROW; none set XmRESIZE_NONE.
 */
int DrawGetResizePolicy(MsgRec *m);

/* The page of both types: the three policy toggles (the first created set
   when `noneSet`), OK, focus and help, filled by the design purpose. */
int DrawAddPolicyPage(Widget form, WidRec *w, MsgRec *m, bool noneSet, int newPolicy,
                      const char *help);

/* "Draw.ReSi", required (code 1). */
extern const PayloadTable kDrawPayload;

#endif
