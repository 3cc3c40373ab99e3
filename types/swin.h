/* The scrolled-window container type and its work window. */
#ifndef QUON_TYPES_SWIN_H
#define QUON_TYPES_SWIN_H

#include "types/classmessage.h"
#include "types/draw.h"
#include "types/payload.h"

enum { WT_SWIN = 1007 };

/* Payload words of a scrolled window. */
enum {
  SWIN_WIDTH_WORD = 0,  /* work-area width */
  SWIN_HEIGHT_WORD = 1, /* work-area height */
  SWIN_VIS_POLICY_WORD = 2,
  SWIN_SCROLL_POLICY_WORD = 3,
  SWIN_DISPLAY_POLICY_WORD = 4, /* XmNscrollBarDisplayPolicy */
  SWIN_PLACEMENT_WORD = 5       /* XmNscrollBarPlacement */
};

int SwinClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* The six "Scrolled." keys, all required. */
extern const PayloadTable kSwinPayload;

/*
 * The work-area size for the record of a drawing-area container whose
 * container's parent is a scrolled window: that window's work-area width
 * and height. 0 (nothing set) for any other record.
 */
int SwinGetWorkAreaSize(WidRec *w, Dimension *width, Dimension *height);

/*
 * Makes the scrolled window's work window: a drawing-area container of the
 * work-area size, linked as its first sub-container, created live under
 * the scrolled window and set as its work window. 1 when the work window
 * came out live.
 */
int SwinCreateWorkWindow(WidRec *swin);

#endif
