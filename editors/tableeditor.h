/*
 * The table content editor: a live table of a table widget's record in a
 * window of its own, where cell texts are typed, blocks moved, copied and
 * emptied, and cells formatted (alignment, border lines, fonts), written
 * back into the record on Accept. The cell line editor and the table font
 * editor open from its Format menu. One editor is open at a time; the
 * functions below work on its table.
 */
#ifndef QUON_EDITORS_TABLEEDITOR_H
#define QUON_EDITORS_TABLEEDITOR_H

#include "model/records.h"
#include <X11/Intrinsic.h>

/* Builds and shows the editor for the record (type WT_TABLE) over the
   parent; answers the editor's form (the open one when there is one). */
Widget TableEditor_Create(Widget parent, WidRec *w);

/* Destroys an open editor without taking its changes (as Dismiss). */
void TableEditorCloseAll(void);

/* The open editor's table, or null. */
Widget TableEditor_GetTable(void);

/* Alignment 0 beginning, 1 centre, 2 end (others: nothing), the border
   mask, or the font tag of the existing cells of the table's selection;
   empty cells stay empty. Warns "Fehler bei XsTableGetCells!" when the
   block cannot be read. The tag text must live as long as the table. */
void TableEditor_SetAlignment(Widget table, int alignment);
void TableEditor_SetBorderMask(Widget table, unsigned long mask);
void TableEditor_SetTag(Widget table, const char *tag);

/* The cell line editor over the parent: eight toggles around a preview;
   OK switches the editor's table to line frames and gives the selected
   cells the chosen mask. Answers its form. */
Widget LineEditor_Create(Widget parent);
/* The mask the open line editor's toggles make (0 when none is open). */
unsigned long LineEditor_Mask(void);

/* Draws a cell's border lines of the mask into the rectangle: a line along
   each side with a single or double bit, a double side's second line two
   pixels inside, meeting the next double side's at the corner. */
void TableEditor_DrawBorders(Display *dpy, Drawable d, GC gc, int x, int y, int width, int height,
                             unsigned long mask);

/* The table font editor over the parent for the record, showing the font
   first (none: the default font). Answers its form. */
Widget TableFontEditor_Create(Widget parent, WidRec *w, const char *font);

/* The pair list with the pair appended (a new null-ended array; the caller
   frees the old array, not its pairs), or the list itself when a pair of
   the same alias is in it (the new pair is then the caller's). */
FontAliasRec **TableFontEditor_AddAliasPair(FontAliasRec **list, FontAliasRec *pair);

/* What the table font editor's OK does with a font name and a non-empty
   alias: a new alias becomes a pair of the record and its font an entry of
   the record's font list, set on the editor's table; the existing selected
   cells take the alias as their tag. A font the server does not know keeps
   its pair and warns "The requested Font didn't found!", tagging nothing.
   An alias the record already has tags the cells with it. */
void TableFontEditor_Take(WidRec *w, const char *font, const char *alias);

#endif
