/* The designer window of one dialog. */
#ifndef QUON_DESIGNER_VIS_H
#define QUON_DESIGNER_VIS_H

#include <X11/Intrinsic.h>

/*
 * Rebuilds the live preview of the current dialog from the model: the live
 * widgets of its root container tree are destroyed and built anew in the
 * widget that holds the first root's frame. Nothing when the dialog has no
 * live root.
 */
void VisRefreshDialog(void);

/* Defines the cursor of a design mode (DispCursorGlyph) on the preview's
   shell. */
void VisSetModeCursor(int mode);

/* Writes a non-empty text into the designer's status line. */
void VisShowStatus(const char *text);

/* The Undo entry: sensitive with the text as its label, or insensitive
   with the plain "Undo" label for no text. */
void VisSetUndoEntry(const char *text);

/* The Control window's form, the parent of the dialogs the designer opens;
   null while no designer is open. */
Widget VisGetDialogParent(void);

/* Drops a pending map-raise of the preview. */
void VisCancelMapRaise(void);

#endif
