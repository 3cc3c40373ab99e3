/*
 * The project's font table: pairs of font name and alias, where the alias
 * serves as the font-list entry tag under which a widget's font list loads
 * the font.
 */
#ifndef QUON_MODEL_FONTTABLE_H
#define QUON_MODEL_FONTTABLE_H

#include "model/records.h"

/* Null arguments give the failure value. */

/* Appends a pair of copies at the end of the table; 1, or 0 when an argument
   is null. */
int AddFontAlias(PrjRec *prj, const char *font, const char *alias);
/* Removes the first pair whose font name equals font, or, when font is null,
   whose alias equals alias; the table goes (null) with its last pair.
   1 when a pair was removed, else 0. */
int RemoveFontAlias(PrjRec *prj, const char *font, const char *alias);
/* The alias of the first pair whose font name equals the name (the table's
   own text), or null. */
char *GetFontTag(PrjRec *prj, const char *font);
/* The font name of the first pair whose alias equals the alias (the table's
   own text), or null. */
char *GetFontByTag(PrjRec *prj, const char *alias);
/* A new array (DbgFree; the texts are the table's own) of the aliases in
   table order and their number; null and 0 when the table is empty. */
char **GetFontTags(PrjRec *prj, int *count);

#endif
