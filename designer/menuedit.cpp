#include "designer/menuedit.h"

/* The menu editors are not built yet: the designer's Menu entries open
   nothing. */
void MenuOpenEditor(Widget, int) {}
