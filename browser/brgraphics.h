/*
 * The object browser's drawing layer over Xlib: one graphics context, one
 * off-screen image as large as the drawing area, a table of colour slots,
 * and drawing into either the image or the drawing area's window. Whole
 * pictures are drawn off screen and copied to the window at once; small
 * marks go straight to the window and are undone by copying back.
 *
 * One browser at a time; not reentrant. Colour slots 0 (black) and 1
 * (white) are allocated at start; slots 20 to 256 can be defined by name.
 */
#ifndef QUON_BROWSER_BRGRAPHICS_H
#define QUON_BROWSER_BRGRAPHICS_H

#include <X11/Intrinsic.h>

enum { BR_SLOT_BLACK = 0, BR_SLOT_WHITE = 1, BR_SLOT_FIRST = 20, BR_SLOT_LAST = 256 };

/* Takes the drawing area (its window may not exist yet), makes the image
   of its size, selects and clears it, loads "7x13" or "fixed". Answers 0;
   later calls before BrGraphicsClose answer 1 and do nothing. */
int BrGraphicsInit(Widget area);
/* A new, cleared image when the area grew beyond the image; answers 1 then
   (the caller redraws), else 0. */
int BrGraphicsResize(void);
void BrGraphicsClose(void);
int BrGraphicsReady(void);

Pixel BrAllocColor(const char *name);
int BrDefineColor(int slot, const char *name);
void BrSetColor(int slot);
void BrSetForegroundPixel(Pixel pixel);
/* count colours from percent % of the slot's colour up towards it. */
void BrColorRamp(int slot, Pixel *ramp, int count, int percent);
int BrSetFont(const char *name);
int BrTextHeight(void);
int BrTextWidth(const char *text);

/* 1: the off-screen image, 0: the window (a drawing area without window
   yet leaves the target unchanged and answers 0). */
int BrSelectTarget(int offscreen);
/* 1 when the drawing area's window is known (taking it when it exists). */
int BrBindWindow(void);
void BrClear(void);
/* Copies to the window; nothing while the drawing area has no window. */
void BrCopyToWindow(void);
void BrCopyRectToWindow(int x, int y, unsigned width, unsigned height);

void BrDrawLine(int x1, int y1, int x2, int y2);
void BrDrawRectangle(int x1, int y1, int x2, int y2);
void BrFillRectangle(int x1, int y1, int x2, int y2);
void BrFillCircle(int x, int y, int radius);
/* (x, y) is the bottom left corner of the text's box. */
void BrDrawText(int x, int y, const char *text);

Pixmap BrCreatePixmap(unsigned width, unsigned height);
void BrFreePixmap(Pixmap pixmap);
void BrTargetSize(unsigned *width, unsigned *height);
void BrSaveArea(int x, int y, Pixmap pixmap);
void BrRestoreArea(int x, int y, Pixmap pixmap);
Pixmap BrGetOffscreen(void);
int BrWriteBitmap(const char *file);

#endif
