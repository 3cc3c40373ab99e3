/*
 * Pieces that several type pages of the attribute dialog share: the
 * alignment radio box, the pixmap option menu and reading text fields.
 */
#ifndef QUON_TYPES_PAGEKIT_H
#define QUON_TYPES_PAGEKIT_H

#include "designer/attrpage.h"

/*
 * The alignment radio box at the form positions, stored as the level's
 * PageChoice, with its toggles "Text center", "Text end" and "Text
 * beginning" in toggles[0..2]; each toggle's disarm records its choice
 * (1, 2, 0) through VisDialog_SetChoiceCb. Nothing is set.
 */
Widget PageAlignmentBox(AttrDialogRec *rec, Widget form, int left, int right, int top, int bottom,
                        Widget toggles[3]);

/*
 * The option menu "Pixmaps" with its pulldown "OptionSubmenu" and the
 * entries "Include (with #include)" and "Load when needed"; the first shows
 * unless `include` is 0.
 */
Widget PagePixmapOptionMenu(Widget form, int left, int right, int top, int include);
/* 1 when the option menu shows its first entry, else 0. */
int PagePixmapIncluded(Widget option);

/* The field's text as a new string, or null when the field is gone. */
char *PageFieldText(Widget field);
/* Shows the text in the field when the text is set (not null, not empty). */
void PageShowText(Widget field, const char *text);
/* Shows the label text the live widget shows (its toolkit default when the
   record has none) in the field when `text` is not set; else `text`. */
void PageShowLabel(Widget field, const char *text, Widget live);
/* The toggle's state; 0 when the toggle is gone. */
int PageToggleState(Widget toggle);
/* The scale's value; 0 when the scale is gone. */
int PageScaleValue(Widget scale);

#endif
