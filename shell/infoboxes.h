/* The builder's info dialog and version box. */
#ifndef QUON_SHELL_INFOBOXES_H
#define QUON_SHELL_INFOBOXES_H

#include <X11/Intrinsic.h>

/* The info dialog over the parent; answers its form (managed), or NULL. */
Widget ProductInfo_Create(Widget parent);
/* The version box over the parent; answers it (managed), or NULL. */
Widget VersionBox_Create(Widget parent);

#endif
