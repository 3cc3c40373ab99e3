/* The drawn-button type (WT_DRAWN_BUTTON): a Motif DrawnButton showing a
   picture file inside its shadow. */
#ifndef QUON_TYPES_DRAW_BUT_H
#define QUON_TYPES_DRAW_BUT_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_DRAWN_BUTTON = 19 };

/* Payload words. */
enum {
  DRAWBUT_FILE_WORD = 0,   /* "Drawbutton.FileName": the picture file */
  DRAWBUT_SHADOW_WORD = 1, /* "Drawbutton.ShadowType": XmSHADOW_*; 0 Motif's */
  DRAWBUT_PUSH_WORD = 2,   /* "Drawbutton.PushEnabled": XmNpushButtonEnabled */
  DRAWBUT_SIZE_WORD = 3,   /* "Drawbutton.Size": OK sizes the record to the picture */
  DRAWBUT_WORDS = 4
};

/* The per-user default that holds the picture chooser's last directory. */
#define DRAWBUT_DIR_DEFAULT "BitmapDir"

int DrawButClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* The shadow type the open page shows: in 7, out 8, etched in 5, etched
   out 6, by the first of the four shadow toggles that is set; none 8. */
int DrawButGetShadowType(MsgRec *m);

/* The picture chooser of the page: the pixmap chooser, starting in and
   remembering the directory under DRAWBUT_DIR_DEFAULT. */
void DrawButChooseBitmapCb(Widget button, XtPointer field, XtPointer call);
void DrawButChooseBitmapOkCb(Widget dialog, XtPointer field, XtPointer call);

/* Expose callback of an edited button (client data: the picture file):
   draws the picture inside the shadow; "Unable to load pixmap!" when it
   does not load. */
void DrawButExposeCb(Widget w, XtPointer file, XtPointer call);

extern const PayloadTable kDrawButPayload;

#endif
