/*
 * The project's font table: pairs of font name and alias, where the alias
 * serves as the font-list entry tag under which a widget's font list loads
 * the font. Also the helpers that split XLFD font names into the field
 * values the font editors offer.
 */
#ifndef QUON_EDITORS_FONT_UTIL_H
#define QUON_EDITORS_FONT_UTIL_H

#include "model/records.h"

/* ---- project font table (null arguments give the failure value) ---------- */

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

/* ---- XLFD names ------------------------------------------------------------ */

/* Longest field value GetXlfdFieldLists copies; longer ones are cut. */
enum { XLFD_FIELD_MAX = 99 };

/* 1 when the name holds exactly 14 '-', else 0 (also for null). */
int IsXlfdName(const char *name);
/* 1 and the first and last character of field k (from 1: the text after the
   k-th '-') when the name has that field and it is not empty; else 0. */
int XlfdField(const char *name, int k, const char **first, const char **last);
/*
 * The distinct values of fields 2 (family), 3 (weight), 4 (slant) and
 * 7 (pixel size) of the full XLFD names among the count names: four new
 * arrays (DbgFree) of new texts (DbgFree) with their counts, the sizes in
 * numeric order, the others in byte order. 0 and all outputs null and 0 when
 * there are no names.
 */
int GetXlfdFieldLists(char **names, int count, char ***families, int *familyCount,
                      char ***weights, int *weightCount, char ***slants, int *slantCount,
                      char ***sizes, int *sizeCount);
/* Appends a copy of the text unless the list holds an equal text already. */
void AddUniqueText(char **list, int *count, const char *text);
/* Sorts ascending by byte comparison. */
void SortTexts(char **list, int count);
/* Sorts ascending by the texts' leading decimal numbers (0 without one);
   equal numbers keep their order. */
void SortSizeTexts(char **list, int count);

#endif
