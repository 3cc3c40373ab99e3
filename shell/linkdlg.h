/* The linked-projects dialog, its dialog chooser and the ReferenceError
   box. */
#ifndef QUON_SHELL_LINKDLG_H
#define QUON_SHELL_LINKDLG_H

#include <X11/Intrinsic.h>

struct PrjRec;

/* Opens the modal linked-projects dialog "Reference" of the project over
   the parent: the linked files on the left, the dialogs linked from the
   selected file on the right; every change goes to the project at once.
   Answers its form "form1", or NULL without parent or project. */
Widget ReferenceDialog_Create(Widget parent, PrjRec *prj);
/* The form of the open linked-projects dialog, or NULL. */
Widget GetReferenceDialog(void);

/* The modal box "Link Dialogs" over the parent: the dialogs of the file at
   the path that its entry does not hold yet. OK links the chosen one, "All
   dialogs" every one; the dialog list of the open linked-projects dialog
   is refilled. Answers the box. */
Widget LinkDialogsBox_Create(Widget parent, const char *path);

/* OK of the "LoadProject" box in link mode. With the linked-projects
   dialog open the chosen file is linked, selected there and its "Link
   Dialogs" box opens; otherwise it replaces the missing linked project of
   the last generation step. An empty directory or selection leaves the
   box open; else it closes. */
void ReferenceProjectChosenCb(Widget w, XtPointer client, XtPointer call);

/*
 * The ReferenceError box "messageBox1" over the parent: a linked project
 * file at the path cannot be read. Its buttons: Cancel closes it; Search
 * opens the project file box in link mode; Help shows the help page;
 * "Unlink project" removes the path's entry from the current project's
 * linked projects. Every button closes the box. Answers the box.
 */
Widget ReferenceError_Create(Widget parent, const char *path);

#endif
