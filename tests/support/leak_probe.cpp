// quon_leak_probe: a small X client that loses two blocks of its own: one
// allocated in an Xt timer callback and a compound string that is never
// freed. Around them it does ordinary toolkit work (shell, form, label,
// button, event loop, teardown), whose allocations inside the X libraries
// the leak suppressions must cover. The leak-check test expects exactly the
// planted leaks in the report.
#include "foundation/dbg.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/XQuon.h>
#include <cstdio>
#include <cstring>

namespace {

XtAppContext g_app;
Widget g_label;

__attribute__((noinline)) void PlantedStringLeak() {
  XmString s = QStringCreate(const_cast<char *>("planted"));
  XtVaSetValues(g_label, XmNlabelString, s, nullptr);
  s = nullptr;  // lost: the label keeps a copy of its own
}

__attribute__((noinline)) void PlantedTimerLeak(XtPointer, XtIntervalId *) {
  char *block = static_cast<char *>(DbgMalloc(48, __FILE__, __LINE__));
  memcpy(block, "planted", 8);
  block = nullptr;  // lost
  PlantedStringLeak();
  XtAppSetExitFlag(g_app);
}

}  // namespace

int main(int argc, char **argv) {
  Widget top = XtOpenApplication(&g_app, "Quon", nullptr, 0, &argc, argv, nullptr,
                                 applicationShellWidgetClass, nullptr, 0);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, top, XmNwidth, 200,
                                        XmNheight, 100, nullptr);
  g_label = XtVaCreateManagedWidget("label", xmLabelWidgetClass, form, nullptr);
  XtVaCreateManagedWidget("button", xmPushButtonWidgetClass, form, XmNtopAttachment,
                          XmATTACH_WIDGET, XmNtopWidget, g_label, nullptr);
  XtRealizeWidget(top);
  XtAppAddTimeOut(g_app, 50, PlantedTimerLeak, nullptr);
  while (!XtAppGetExitFlag(g_app)) XtAppProcessEvent(g_app, XtIMAll);
  Display *dpy = XtDisplay(top);
  XtDestroyWidget(top);
  while (XtAppPending(g_app)) XtAppProcessEvent(g_app, XtIMAll);
  XtCloseDisplay(dpy);
  XtDestroyApplicationContext(g_app);
  printf("probe done\n");
  fflush(stdout);  // the leak report ends the process without flushing
  return 0;
}
