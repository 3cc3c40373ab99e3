// X resource helpers of the renderer's devices: display connections,
// windows, pixmaps, graphics contexts, fonts, text measuring and
// rasterising, images and pixels, and the copying and converting of output
// files. Every operation works on the display's default screen; what they
// return belongs to the caller, who releases it with the matching free.
#pragma once
#include <X11/Xlib.h>

#include <cstdio>

namespace zelv {

// The display that XwOpenDisplay opens when it is given no name; a 3-D
// viewer widget names its own display here when it initialises. A null
// name goes back to the display of the environment.
void XwSetDefaultDisplayName(const char *name);

// Ends the program through the toolkit when no connection can be made.
Display *XwOpenDisplay(const char *name);
// The same, but null when no connection can be made.
Display *XwTryOpenDisplay(const char *name);
void XwCloseDisplay(Display *display);
Window XwCreateWindow(Display *display, int width, int height);
void XwDestroyWindow(Display *display, Window window);
Pixmap XwCreatePixmap(Display *display, int width, int height);
void XwFreePixmap(Display *display, Pixmap pixmap);
Pixmap XwCreateBitmap(Display *display, int width, int height);
void XwFreeBitmap(Display *display, Pixmap bitmap);
GC XwCreateGC(Display *display, Drawable drawable);
void XwFreeGC(Display *display, GC gc);

// A null name, or one that no font matches, loads "fixed"; a missing font
// is reported by a warning the first time on each display connection.
XFontStruct *XwLoadFont(Display *display, const char *name);
void XwFreeFont(Display *display, XFontStruct *font);
// The layout box of a text line: x 0, y the font's ascent, the text's
// logical width, the font's ascent + descent.
void XwTextExtents(XFontStruct *font, const char *text, int *x, int *y, int *width, int *height);
// The ink box: x the left bearing, y the ascent, width left + right
// bearing, height ascent + descent, all of the text's overall metrics.
void XwTextInkExtents(XFontStruct *font, const char *text, int *x, int *y, int *width,
                      int *height);

// An image of the root visual and depth with its own data, or null.
XImage *XwCreateImage(Display *display, int width, int height);
void XwDestroyImage(XImage *image);
void XwFillImage(XImage *image, unsigned long pixel);
// A one-bit image of the text's ink box with the text's pixels set, or
// null for a text without ink.
XImage *XwTextToImage(Display *display, XFontStruct *font, const char *text);
// A width or height of 0 reaches the image's (drawable's) far edge.
void XwPutImage(Display *display, XImage *image, Drawable drawable, GC gc, int x, int y,
                int width, int height);
XImage *XwGetImage(Display *display, Drawable drawable, int x, int y, int width, int height);
// A negative x addresses the pixel at offset -x (y * width + x).
void XwPutPixel(XImage *image, int x, int y, unsigned long pixel);
unsigned long XwGetPixel(XImage *image, int x, int y);

// 1 when the source was copied byte for byte to the destination, 0 when
// either cannot be opened or the copy fails (a plain file then stays as it
// was). The destination is written wherever fopen(destination, "w") writes
// (replacefile.h): a plain file is replaced whole, or written in place where
// its folder cannot take a new file beside it; a character device and a
// FIFO that a process reads are written; a FIFO that nobody reads fails at
// once.
int XwCopyFile(const char *destination, const char *source);
// Appends the bytes of the file to the stream (nothing when it cannot be
// opened) and flushes the stream, which stays open.
void XwAppendFile(FILE *stream, const char *source);
// Runs the command text through the shell, with its first two "%s" taking
// the two names (which reach the shell as quoted arguments, never as
// command text; "%%" is a "%"). Answers the exit status, or -1 when the
// shell could not be run or did not exit normally.
int XwSystem(const char *command, const char *first, const char *second);

}  // namespace zelv
