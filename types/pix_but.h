/* The picture-button type (WT_PIX_BUT): a Motif DrawnButton showing an XWD
   picture file inside its shadow (QCreatePixmapButton). */
#ifndef QUON_TYPES_PIX_BUT_H
#define QUON_TYPES_PIX_BUT_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_PIX_BUT = 21 };

/* Payload words. */
enum {
  PIXBUT_FILE_WORD = 0,   /* "Pixmapbutton.FileName": the XWD file; unset when empty */
  PIXBUT_SHADOW_WORD = 1, /* "Pixmapbutton.ShadowType": XmSHADOW_* */
  PIXBUT_PUSH_WORD = 2,   /* "Pixmapbutton.PushEnabled": XmNpushButtonEnabled */
  PIXBUT_SIZE_WORD = 3,   /* "Pixmapbutton.Size": OK sizes the record to the picture */
  PIXBUT_WORDS = 4
};

/* "Pixmapbutton.FileName" and "Pixmapbutton.ShadowType" are required: a
   load without one ends with this code. */
enum { PIXBUT_READ_CODE = 1 };

/* The per-user default that holds the picture chooser's last directory. */
#define PIXBUT_DIR_DEFAULT "PixmapDir"

int PixButClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* Expose callback of a picture button's preview (client data: the XWD file
   name, owned by the caller for the widget's lifetime): reads the file at
   each exposure and draws it inside the shadow; warns and draws nothing
   while the button is not realised or not managed. */
void PixButPreviewExposeCb(Widget w, XtPointer file, XtPointer call);

extern const PayloadTable kPixButPayload;

/* ---- what the picture and animated buttons share --------------------------- */

/* The bare preview of both: a DrawnButton "drawnButton" with place, size
   and the record as userData only. */
int PicButCreateBare(Widget parent, WidRec *w);

/* The titled frame "Shadow type" at left 22 to 38, top 23 to 33, with the
   radio box of "Shadow in" (7), "Shadow out" (8), "Shadow etched in" (5)
   and "Shadow etched out" (6) in the level's StyleToggles[0..3]; none
   set. */
void PicButShadowBox(Widget form, AttrDialogRec *r);
/* Sets the toggle of the shadow type (with its callbacks); another value
   sets none. */
void PicButShowShadow(AttrDialogRec *r, int shadow);
/* The shadow type of the first set toggle in the order in, out, etched in,
   etched out; `none` when none is set. */
int PicButShadowType(AttrDialogRec *r, int none);

/* Width and height of a pixmap, asked from the X server. */
bool PicButPixmapSize(Display *dpy, Pixmap pixmap, unsigned *width, unsigned *height);

#endif
