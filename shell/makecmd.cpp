#include "shell/makecmd.h"

void MakefileCb(Widget, XtPointer, XtPointer) {}
