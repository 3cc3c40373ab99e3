/* The HTML view type (WT_XMHTML): the XmHTML widget of the system. */
#ifndef QUON_TYPES_XMHTML_H
#define QUON_TYPES_XMHTML_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_XMHTML = 508 };

/* Payload words, in the order of the project file's keys. */
enum {
  XMHTML_MIMETYP_WORD = 0, /* "Html.MimeTyp": owned text */
  XMHTML_SOURCE_WORD = 1,  /* "Html.Source": owned text, the file shown */
  XMHTML_REWI_WORD = 2,    /* "Html.ReWi": the view chooses its width */
  XMHTML_REHI_WORD = 3,    /* "Html.ReHi": the view chooses its height */
  XMHTML_SHOW_WORD = 4,    /* "Html.Show": the preview shows the file */
  XMHTML_USEI_WORD = 5,    /* "Html.UseI": the program follows links itself */
  XMHTML_WORDS = 6
};

int XmhtmlClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* The image a page names as `src`, found at `path`, for the image
   procedures of the builder's views (this type's preview, the HTML editor,
   the help browser): read here, never by the view itself, which would wait
   on a FIFO for good (QHtmlReadImage). One that is not a plain file, a
   picture too big or one whose size cannot be told is left out and named
   in the status line with the reason (ReportPictureLeftOut). */
struct _XmImageInfo *XmhtmlReadImage(Widget view, const char *path, const char *src);

extern const PayloadTable kXmhtmlPayload;

#endif
