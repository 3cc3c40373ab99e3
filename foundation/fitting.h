/*
 * Fitting the builder's windows to their labels: the width a label, button
 * or toggle needs to show its text whole, the width a form laid out on
 * positions needs so that each such child gets it, and the widening of rows
 * and forms laid out at fixed places. Texts differ in length between the
 * languages, so a layout drawn for one may cut a label in the other.
 */
#ifndef QUON_FOUNDATION_FITTING_H
#define QUON_FOUNDATION_FITTING_H

#include <X11/Intrinsic.h>

/* The width a label, button or toggle (widget or gadget) needs to show its
   text whole: the text in its render table with the margins, shadow and
   highlight around it. 0 for one that shows a picture or no text, and for
   any other widget. */
Dimension LabelTextWidth(Widget w);

/* The width a form laid out on positions (in units of its fractionBase)
   needs so that every managed child attached by position on both sides is
   as wide as its label needs; children holding text or list entries, whose
   preferred width is a count of columns rather than a need, are not
   counted. At least the form's current width, at most the screen's. */
Dimension FormWidthForLabels(Widget form);

/* A row of widgets placed at fixed x positions, given from left to right:
   each grows to the width its label needs, and the ones after it move
   right by as much, so that the gaps between them stay. Answers how many
   pixels the row's right end moved (0 when every label fitted). */
int FitRowToLabels(Widget *row, int count);

/* Widens a form laid out at fixed places and its dialog shell by `by`
   pixels; its children that spanned its whole width span it still. */
void WidenFixedForm(Widget form, int by);

#endif
