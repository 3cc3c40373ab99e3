/* The project's font table: pairs of font name and tag (alias). */
#ifndef QUON_EDITORS_FONT_UTIL_H
#define QUON_EDITORS_FONT_UTIL_H

#include "model/records.h"

/* The tag of the first pair whose font name equals the name (the table's
   own text), or null when there is none or an argument is null. */
char *GetFontTag(PrjRec *prj, const char *font);

#endif
