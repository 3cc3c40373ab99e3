/* The OpenGL drawing-area type (WT_GLDRAW): GLwMDrawingArea of GLw. */
#ifndef QUON_TYPES_GLDRAW_H
#define QUON_TYPES_GLDRAW_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_GLDRAW = 32 };

/* Payload words (flags), in the order of the project file's keys. */
enum {
  GLDRAW_RGBA_WORD = 0,      /* "GLDraw.Rgba" */
  GLDRAW_DBUFFER_WORD = 1,   /* "GLDraw.DBuff" */
  GLDRAW_INST_CMAP_WORD = 2, /* "GLDraw.InstC" */
  GLDRAW_ALLOC_BG_WORD = 3,  /* "GLDraw.AllocBg" */
  GLDRAW_INST_BG_WORD = 4,   /* "GLDraw.InstBg" */
  GLDRAW_WORDS = 5
};

int GldrawClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/*
 * Whether the display can show an OpenGL area with these switches: it has
 * the GLX extension and a visual that fits. Without one the GL widget
 * would end the process, so the preview shows a placeholder instead.
 */
bool GldrawDisplayFits(Display *dpy, bool rgba, bool doubleBuffer);

extern const PayloadTable kGldrawPayload;

#endif
