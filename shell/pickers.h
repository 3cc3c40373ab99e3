/* The dialog pickers of Dialog > Edit and Dialog > Delete. */
#ifndef QUON_SHELL_PICKERS_H
#define QUON_SHELL_PICKERS_H

#include <X11/Intrinsic.h>

/* The edit picker "selectionBox1" titled "Edit" over the parent: a list of
   the current project's dialog names. OK opens the options of the chosen
   dialog; a name that no dialog bears gives EDIT_DIALOG_NOT_VALID and the
   picker stays. Answers the managed picker, or NULL without parent. */
Widget EditDialogPicker_Create(Widget parent);
void EditDialogPickOkCb(Widget w, XtPointer client, XtPointer call);
void EditDialogPickCancelCb(Widget w, XtPointer client, XtPointer call);

/* The delete picker "messageBox1" titled "Delete" over the parent: a
   multiple-selection list of the dialog names. OK with names selected asks
   in the confirmation "DeleteMessage", which lists them; OK there deletes
   them. Answers the managed picker, or NULL without parent. */
Widget DeleteDialogPicker_Create(Widget parent);
/* Client data: the picker's list. */
void DeleteDialogPickOkCb(Widget w, XtPointer list, XtPointer call);
Widget DeleteConfirm_Create(Widget picker, Widget list);
/* Client data: the picker. Removes each listed dialog with its thumbnail
   and refreshes the workbench; a name without dialog gives the toolkit
   warning "Error while deleting dialog" and the rest go on. */
void DeleteConfirmOkCb(Widget w, XtPointer picker, XtPointer call);
void DeleteConfirmCancelCb(Widget w, XtPointer client, XtPointer call);
/* The list of the latest confirmation, or NULL. */
Widget GetDeleteConfirmList(void);

/* Closes the widget's dialog and clears the main window. */
void ClosePickerCb(Widget w, XtPointer client, XtPointer call);

#endif
