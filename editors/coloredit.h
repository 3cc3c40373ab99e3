/*
 * The colour editor: the resource editor's chooser for colour resources. It
 * lists the names of the X colour database, shows the chosen colour and on
 * OK writes the name into the resource editor's value field and presses its
 * take button. Built once per resource editor, then hidden and shown.
 */
#ifndef QUON_EDITORS_COLOREDIT_H
#define QUON_EDITORS_COLOREDIT_H

#include <X11/Intrinsic.h>

/* Shows the colour editor (building it the first time) for the value field
   with the current value; its form, or null when the colour database does
   not exist. */
Widget ColorEditor_Create(Widget parent, Widget valueField, const char *value);
/* Forgets the colour editor without destroying it (its resource editor is
   going, and takes it along). */
void ColorEditor_Forget(void);
/* Hides the colour editor. */
void ColorEditor_Hide(void);
/* The colour database read: the RgbPath setting, or Debian's
   "/usr/share/X11/rgb.txt" when that file does not exist; null when neither
   exists. */
const char *ColorEditor_DatabasePath(void);

#endif
