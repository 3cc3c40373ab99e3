// The flush of pending X events around long operations.
#include "foundation/animmsg.h"

#include <Xm/Xm.h>

#include "foundation/windows.h"

namespace {

bool g_flushing = false;

}  // namespace

void UpdateMainDisplay(void) {
  if (Widget main = GetMainWindow()) XmUpdateDisplay(main);
}

void ProcessPendingEvents(void) {
  if (g_flushing) return;
  // The window is looked up before the flag is set, so the early return without a main window
  // cannot leave g_flushing true and turn away every later call.
  Widget main = GetMainWindow();
  if (!main) return;
  g_flushing = true;
  XtAppContext app = XtWidgetToApplicationContext(main);
  XFlush(XtDisplay(main));
  while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
  g_flushing = false;
}
