/*
 * The contents a table widget of a designed dialog keeps in its payload:
 * its cell list, its row and column geometry and its font aliases. The cell
 * and geometry records are those the table widget takes as resources, so
 * the copies can be handed to a live table as they are.
 *
 * Every node, array, pair and text made here is a tracked allocation
 * (foundation/dbg.h) and is freed by the matching Free function only; a list
 * read back from a live table is copied with these functions before it is
 * stored.
 */
#ifndef QUON_MODEL_TABLELISTS_H
#define QUON_MODEL_TABLELISTS_H

#include "model/records.h"
#include <Xm/Table.h>

/* A new list of the same length and order: row, column, datatype,
   changeable, alignment, margin, border mask and user data copied; a text
   cell gets its own tag text (null for an empty tag) and its own compound
   string, a pixmap cell the pixmap id without tag or text, any other cell
   neither. Functions and dependants are not copied. Null for null. */
XsCellDataList CopyTableColumns(XsCellDataList first);
/* Frees every node of the list with its tag text and compound string. */
void FreeTableColumns(XsCellDataList first);

/* A new null-terminated geometry array with new entries; null for null. */
XsRowColGeoList *CopyIntPairArray(XsRowColGeoList *array);
void FreeIntPairArray(XsRowColGeoList *array);

/* A new null-terminated array of new (font name, alias) pairs with both
   texts duplicated; null for null. */
FontAliasRec **CopyStringPairArray(FontAliasRec **array);
void FreeStringPairArray(FontAliasRec **array);

#endif
