#include "editors/propedit.h"

/* The property editors are not built yet: their buttons open nothing. */
void Attachments_Create(Widget, WidRec *, int) {}
void ResEdit_Create(Widget, WidRec *) {}
void EventDialog_Create(Widget, int, Widget, WidRec *, const char *) {}
