/* Timers bound to a widget: removed when the widget is destroyed first, so
   they never run with a destroyed widget. */
#ifndef QUON_FOUNDATION_WIDGETTIMER_H
#define QUON_FOUNDATION_WIDGETTIMER_H

#include <X11/Intrinsic.h>

/* Calls proc(w, &id) after ms milliseconds unless w is destroyed before. */
void AddWidgetTimer(Widget w, XtAppContext app, unsigned long ms, XtTimerCallbackProc proc);

/* The same with a client value: calls proc(w, client). */
typedef void (*WidgetTimerProc)(Widget w, XtPointer client);
void AddWidgetTimerData(Widget w, unsigned long ms, WidgetTimerProc proc, XtPointer client);

/* Destroys the widget given as client data right after the current callback
   has returned (a zero-length timer), unless it is destroyed before. */
void DestroyWidgetLater(Widget w);

#endif
