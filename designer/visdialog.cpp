#include "designer/visdialog.h"

#include <stdint.h>

/* The design-area controller does not follow the pointer yet: crossings are
   accepted and dropped. */
void VisCrossingCb(Widget, XtPointer, XEvent *, Boolean *) {}

void VisAddCrossingHandlers(Widget w) {
  if (!w) return;
  XtAddEventHandler(w, EnterWindowMask, False, VisCrossingCb,
                    reinterpret_cast<XtPointer>(static_cast<intptr_t>(DISP_ENTER)));
  XtAddEventHandler(w, LeaveWindowMask, False, VisCrossingCb,
                    reinterpret_cast<XtPointer>(static_cast<intptr_t>(DISP_LEAVE)));
}
