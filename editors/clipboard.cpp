#include "editors/clipboard.h"

/* The clipboard is not built yet: showing it opens nothing. */
void ClipboardShow(void) {}
