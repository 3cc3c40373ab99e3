/*
 * The helpers that split XLFD font names into the field values the font
 * editors offer, with the project's font table they edit.
 */
#ifndef QUON_EDITORS_FONT_UTIL_H
#define QUON_EDITORS_FONT_UTIL_H

#include "model/fonttable.h"
#include "model/records.h"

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
