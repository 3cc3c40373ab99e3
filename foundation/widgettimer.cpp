#include "foundation/widgettimer.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/StringDefs.h>

namespace {

struct WidgetTimer {
  Widget widget;
  XtTimerCallbackProc proc;
  XtIntervalId id;
};

void WidgetTimerGone(Widget, XtPointer data, XtPointer) {
  auto *t = static_cast<WidgetTimer *>(data);
  XtRemoveTimeOut(t->id);
  delete t;
}

void WidgetTimerFired(XtPointer data, XtIntervalId *) {
  auto *t = static_cast<WidgetTimer *>(data);
  Widget w = t->widget;
  XtTimerCallbackProc proc = t->proc;
  XtIntervalId id = t->id;
  XtRemoveCallback(w, XtNdestroyCallback, WidgetTimerGone, t);
  delete t;
  if (!w->core.being_destroyed) proc(w, &id);
}

void DestroyNow(XtPointer widget, XtIntervalId *) { XtDestroyWidget(static_cast<Widget>(widget)); }

}  // namespace

void AddWidgetTimer(Widget w, XtAppContext app, unsigned long ms, XtTimerCallbackProc proc) {
  auto *t = new WidgetTimer{w, proc, 0};
  t->id = XtAppAddTimeOut(app, ms, WidgetTimerFired, t);
  XtAddCallback(w, XtNdestroyCallback, WidgetTimerGone, t);
}

void DestroyWidgetLater(Widget w) {
  if (!w || w->core.being_destroyed) return;
  AddWidgetTimer(w, XtWidgetToApplicationContext(w), 0, DestroyNow);
}
