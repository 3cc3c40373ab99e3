#include "editors/tableeditor.h"

/* The editor window is not there yet: the record stays as the page left
   it. */
Widget TableEditor_Create(Widget, WidRec *) { return nullptr; }

void TableEditorCloseAll(void) {}
