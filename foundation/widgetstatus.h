/* Whether a widget can be drawn on: 1 when it has its window, a negative
   code naming why not (-2 not an object, -3 being destroyed, -4 no window,
   -7 a flag not set), 0 for no widget. */
#ifndef QUON_FOUNDATION_WIDGETSTATUS_H
#define QUON_FOUNDATION_WIDGETSTATUS_H

#include <X11/Intrinsic.h>

int GetWidgetStatus(Widget w);
int StatusFromWindow(Window win);
int StatusFromFlag(int flag);
int WindowAndWidgetStatus(Window win, Widget w);

#endif
