/* The scrolled-window container type (WT_SWIN). */
#ifndef QUON_TYPES_SWIN_H
#define QUON_TYPES_SWIN_H

#include "model/records.h"
#include <X11/Intrinsic.h>

enum { WT_SWIN = 1007 };

/* Payload words of the work area's extent ("Scrolled.Width", ".Height"). */
enum { SWIN_WIDTH_WORD = 0, SWIN_HEIGHT_WORD = 1 };

/*
 * The work-area size of the scrolled window that holds a drawing-area
 * container (its work window): the container's parent container must be a
 * scrolled window. 1 and the size, else 0 and both left unchanged.
 */
int SwinGetWorkAreaSize(WidRec *w, Dimension *width, Dimension *height);

#endif
