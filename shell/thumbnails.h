/* The dialog thumbnails of the main window's dialog row. */
#ifndef QUON_SHELL_THUMBNAILS_H
#define QUON_SHELL_THUMBNAILS_H

#include <X11/Intrinsic.h>

/* valueChangedCallback of the scale "scale1": the thumbnails' divisor. */
void ThumbScaleCb(Widget w, XtPointer client, XtPointer call);

#endif
