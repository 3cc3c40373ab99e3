#include "designer/qhelp.h"

/* The quick-help dialog is not built yet. */
Widget QhelpCreate(Widget, WidRec *) { return nullptr; }
