/*
 * The Alignment dialog: how the widgets of the designer's selection band are
 * lined up (one common edge, same width, same height, equal vertical or
 * horizontal gaps). OK writes the choice into the design state and lets the
 * controller carry it out; the dialog moves no widget itself.
 */
#ifndef QUON_EDITORS_ALIGNMENT_H
#define QUON_EDITORS_ALIGNMENT_H

#include <X11/Intrinsic.h>

struct DesignState;

/* The eight toggles, in the order of their pictures. */
enum {
  ALIGN_TOGGLE_TOP,
  ALIGN_TOGGLE_BOTTOM,
  ALIGN_TOGGLE_SAME_HEIGHT,
  ALIGN_TOGGLE_SPACE_VERTICAL,
  ALIGN_TOGGLE_RIGHT,
  ALIGN_TOGGLE_LEFT,
  ALIGN_TOGGLE_SPACE_HORIZONTAL,
  ALIGN_TOGGLE_SAME_WIDTH,
  ALIGN_TOGGLES
};

/* Builds and shows the dialog (fully application-modal, all toggles unset)
   over the parent for the state; answers its form. */
Widget Alignment_Create(Widget parent, DesignState *state);
/* OK (client data: the state): stores the choice, closes the dialog and
   aligns the selection. */
void Alignment_OkCb(Widget w, XtPointer client, XtPointer call);
/* Cancel and the close box: closes the dialog, the state stays. */
void Alignment_CancelCb(Widget w, XtPointer client, XtPointer call);
/* A toggle of the open dialog, or null when none is open. */
Widget Alignment_Toggle(int which);
/* XPM data (32 x 32) of a toggle's picture; null outside the range. */
const char *const *Alignment_PictureData(int which);

#endif
