#include "generator/gencmds.h"

void GenPrjSourceCb(Widget, XtPointer, XtPointer) {}
void GenPrjMakeCb(Widget, XtPointer, XtPointer) {}
void GenPrjDialog_Create(Widget, XtPointer) {}
void GenResourceDialog_Create(Widget, PrjRec *) {}
void GenHtmlDialog_Create(Widget) {}
