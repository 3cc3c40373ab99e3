#include "generator/gencmds.h"

void GenPrjDialog_Create(Widget, XtPointer) {}
void GenResourceDialog_Create(Widget, PrjRec *) {}
void GenHtmlDialog_Create(Widget) {}
