#include "editors/propedit.h"

/* The resource editor is not built yet: its button opens nothing. */
void ResEdit_Create(Widget, WidRec *) {}
