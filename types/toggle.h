/*
 * The toggle-button type's module. So far it holds the pixmap file chooser
 * that the pixmap buttons of the type pages share.
 */
#ifndef QUON_TYPES_TOGGLE_H
#define QUON_TYPES_TOGGLE_H

#include <X11/Intrinsic.h>

/* The per-user default that holds the chooser's last directory. */
#define TOGGLE_DIR_DEFAULT "ToggleDir"

/*
 * Activate callback of a page's pixmap button; client data: the text field
 * that receives the chosen file. Opens a new file-selection dialog
 * "Load_Bitmap" beside the button, in the last directory a file was chosen
 * from.
 */
void ToggleChoosePixmapCb(Widget button, XtPointer field, XtPointer call);

/*
 * OK of the chooser: a file chosen below the dialog's directory goes into
 * the field as its full path, and the directory is remembered for the next
 * chooser; OK on the directory itself warns "Nothing selected!" and leaves
 * the field. The dialog goes in both cases.
 */
void ToggleChoosePixmapOkCb(Widget dialog, XtPointer field, XtPointer call);

#endif
