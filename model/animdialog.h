/*
 * The message dialog with an animated picture, whose frames lie below the
 * installation directory that the current project may name.
 */
#ifndef QUON_MODEL_ANIMDIALOG_H
#define QUON_MODEL_ANIMDIALOG_H

#include <X11/Intrinsic.h>

/* Shows the animated message dialog with the catalogue text of message_id
   under the main window and returns its form (NULL without a main window).
   The window keeps the title "MessageBox"; title_id is not shown. */
Widget ShowAnimMessage(long title_id, long message_id);

/* Builds, fills and shows the 553x225 dialog "MessageBox": the message in a
   read-only text, an OK button that closes it, and the attention animation
   (21 frames "data/anim/att_N" below the installation directory, 55 ms
   apart, 100 times). The title text is not used. Returns the form. */
Widget CreateAnimMessageDialog(Widget parent, const char *title, const char *message);

/* "activateCallback" of the OK button; the animation button is the client
   data: stops the animation and closes the dialog. */
void AnimDialogOkCb(Widget ok, XtPointer anim_button, XtPointer call_data);

#endif
