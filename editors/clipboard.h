/* The designer clipboard. */
#ifndef QUON_EDITORS_CLIPBOARD_H
#define QUON_EDITORS_CLIPBOARD_H

#include <X11/Intrinsic.h>

/* Opens the clipboard dialog, creating it when needed. */
void ClipboardShow(void);

#endif
