/*
 * Binds an Xt timeout to a widget through one heap record shared by two callbacks, the timeout and
 * the widget's destroy callback. Whichever runs first takes the other back and frees the record,
 * so it is deleted once.
 */
#include "foundation/widgettimer.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/StringDefs.h>

namespace {

struct WidgetTimer {
  Widget widget;
  XtTimerCallbackProc proc;  // either this
  WidgetTimerProc data_proc;  // or this with the client value
  XtPointer client;
  XtIntervalId id;
};

void WidgetTimerGone(Widget, XtPointer data, XtPointer) {
  auto *t = static_cast<WidgetTimer *>(data);
  XtRemoveTimeOut(t->id);
  delete t;
}

void WidgetTimerFired(XtPointer data, XtIntervalId *) {
  auto *t = static_cast<WidgetTimer *>(data);
  // Everything needed is copied out, as the record is freed before the procedure runs.
  Widget w = t->widget;
  XtTimerCallbackProc proc = t->proc;
  WidgetTimerProc data_proc = t->data_proc;
  XtPointer client = t->client;
  XtIntervalId id = t->id;
  // Left in place, this callback would get a freed record when the widget is destroyed.
  XtRemoveCallback(w, XtNdestroyCallback, WidgetTimerGone, t);
  delete t;
  // Xt marks a widget first and may run its destroy callbacks later; a timeout firing in between
  // ends here.
  if (w->core.being_destroyed) return;
  if (data_proc)
    data_proc(w, client);
  else
    proc(w, &id);
}

void StartWidgetTimer(WidgetTimer *t, XtAppContext app, unsigned long ms) {
  t->id = XtAppAddTimeOut(app, ms, WidgetTimerFired, t);
  XtAddCallback(t->widget, XtNdestroyCallback, WidgetTimerGone, t);
}

void DestroyNow(XtPointer widget, XtIntervalId *) { XtDestroyWidget(static_cast<Widget>(widget)); }

}  // namespace

void AddWidgetTimer(Widget w, XtAppContext app, unsigned long ms, XtTimerCallbackProc proc) {
  StartWidgetTimer(new WidgetTimer{w, proc, nullptr, nullptr, 0}, app, ms);
}

void AddWidgetTimerData(Widget w, unsigned long ms, WidgetTimerProc proc, XtPointer client) {
  StartWidgetTimer(new WidgetTimer{w, nullptr, proc, client, 0}, XtWidgetToApplicationContext(w),
                   ms);
}

void DestroyWidgetLater(Widget w) {
  if (!w || w->core.being_destroyed) return;
  AddWidgetTimer(w, XtWidgetToApplicationContext(w), 0, DestroyNow);
}
