/*
 * Opens the resource editor by passing on to ResEdit_Open.
 */
#include "editors/propedit.h"

#include "editors/resedit.h"

Widget ResEdit_Create(Widget parent, WidRec *w) { return ResEdit_Open(parent, w); }
