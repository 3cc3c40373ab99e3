#include "browser/print.h"

/* Printing is not built yet: there is no dialog to open. */
Widget PrintDialog_Create(Widget, PrjRec *, const char *, const char *) { return nullptr; }
