#include "shell/prjcmds.h"

#include "shell/builder.h"

void QuitCb(Widget, XtPointer, XtPointer) {
  /* No project can be open yet, so there is nothing to ask about. */
  QuitBuilder();
}
