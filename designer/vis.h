/*
 * The designer window of one dialog: the "Control" window with its menus,
 * toolbar row, dialog name and status line, and the "UserDialog" preview
 * shell in which the dialog's live widgets are built from the model. Only
 * one designer exists at a time.
 */
#ifndef QUON_DESIGNER_VIS_H
#define QUON_DESIGNER_VIS_H

#include <X11/Intrinsic.h>

struct DlgRec;

/* The Control window's shell while the designer is open, else null. */
extern Widget VisDialogToplevel;

/*
 * Opens the designer for the dialog over the main window form: the Control
 * window (dialog width + 22, at least 500; dialog height + 160, at least
 * 100) at the main window's place and the preview 11 pixels right and 32
 * (+ 82 for the shell) below it; the toolbox when the project asks for it.
 * The main window stays insensitive until the designer closes. Nothing when
 * a designer is open.
 */
void VisOpenDesigner(Widget mainForm, DlgRec *dlg);
/* Closes the designer: the live geometry goes back into the model, the
   windows are destroyed and the main window becomes sensitive again. */
void VisCloseDesigner(void);
/* Rebuilds the preview from the model at the remembered position. */
void VisRefreshDialog(void);
/* While an attribute dialog is open: menus, toolbar and preview insensitive
   with busy cursors; afterwards sensitive with normal cursors. */
void VisSetInsensitive(void);
void VisSetSensitive(void);
/* Defines the cursor of the effective mode on the preview shell. */
void VisSetModeCursor(int mode);
/* The Control window's form: parent of the designer's dialogs. */
Widget VisGetDialogParent(void);
/* The preview shell, or null. */
Widget VisGetPreviewShell(void);
/* The Undo entry: sensitive with the text as label, or insensitive with
   "Undo" for an empty text. Nothing while the entry does not exist. */
void VisSetUndoEntry(const char *text);
/* Shows a non-empty text in the Control window's status line. */
void VisShowStatus(const char *text);
/* Sets the Toolbox toggle without calling its callbacks. */
void VisSetToolboxToggle(int state);
/*
 * The Toolbox toggle's callback (client data: closed by the toolbox
 * itself). Closed by the toolbox: close it and turn the toggle off. Set:
 * raise or create the toolbox. Cleared: close the toolbox, or say that it
 * is not open.
 */
void VisToolboxCb(Widget toggle, XtPointer closedByToolbox, XtPointer call);
/* Removes a pending map-raise handler of the preview. */
void VisCancelMapRaise(void);
/* Copies the live geometry of every widget of the dialog into the model. */
void DispReadDialogGeometry(DlgRec *dlg);
/* The widget list of the current dialog over the preview. */
void VisWidgetListCb(Widget w, XtPointer client, XtPointer call);
/* The open widget list, or null. */
Widget VisGetWidgetList(void);

#endif
