// Pixmaps for the widgets of the library that the X server may not be able
// to hold: a failed request becomes an answer of 0 instead of an X error.
#pragma once
#include <X11/Intrinsic.h>

namespace quonwidgets {

// The largest pixmap side the protocol's signed 16-bit coordinates reach.
constexpr unsigned kMaxPixmapSide = 32767;

// A pixmap of width x height at depth on drawable's screen, or 0 when either
// side is 0 or above kMaxPixmapSide, when it would hold more than the
// library's limit of pixels, or when the server refuses it.
Pixmap TryCreatePixmap(Display *dpy, Drawable d, unsigned width, unsigned height,
                       unsigned depth);

// A warning on the widget's application context.
void Warn(Widget w, const char *text);

}  // namespace quonwidgets

namespace quonwidgets {

// A graphics context usable on drawables of the widget's screen and depth:
// made on `d` when there is one, else on a scratch pixmap of that depth.
GC CreateGCForWidget(Widget w, Drawable d, unsigned long mask, XGCValues *values);

}  // namespace quonwidgets
