/* The dialog options dialog. */
#ifndef QUON_SHELL_DLGOPTIONS_H
#define QUON_SHELL_DLGOPTIONS_H

#include <X11/Intrinsic.h>

struct DlgRec;

/*
 * Opens the options of the dialog (none: a new dialog) over the parent, in
 * mode 0 (identity, size, type and style; the main window insensitive and
 * autosave held off while it is open) or mode 1 (the creation function's
 * parameter only). Ok of mode 0 creates or changes the dialog and opens the
 * designer on it. Answers the dialog's shell, or NULL when none opened (one
 * is open already).
 */
Widget DialogOptions_Create(Widget parent, DlgRec *dlg, int mode);

/* Closes the dialog (and the editors the user opened on the edited dialog
   from it) and lets autosave run again. */
void DialogOptions_Close(void);

/* The open dialog's shell, or NULL. */
Widget GetDialogOptionsShell(void);

#endif
