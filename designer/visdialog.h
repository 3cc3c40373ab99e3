/*
 * The widget attribute dialog: the common part (identifier, resource name,
 * flags, callbacks, event handlers, attachments) and the page that the
 * widget's type builds through ClassMessage. Up to three levels can be open
 * one above the other; every handler works on the topmost. Also the
 * operations with which the design-area controller finishes placing,
 * duplicating and editing a widget, and the crossing handler of every live
 * designed widget.
 */
#ifndef QUON_DESIGNER_VISDIALOG_H
#define QUON_DESIGNER_VISDIALOG_H

#include "designer/disp.h"
#include <X11/Intrinsic.h>

struct WidRec;

/* Levels of the attribute dialog. */
enum { VIS_DIALOG_LEVELS = 3 };

/*
 * Event handler for EnterWindow (client data DISP_ENTER) and LeaveWindow
 * (DISP_LEAVE) events on every live widget of a designed dialog; passes the
 * crossing to the design-area controller.
 */
void VisCrossingCb(Widget w, XtPointer clientData, XEvent *event, Boolean *cont);

/* Adds both crossing handlers to a live widget. */
void VisAddCrossingHandlers(Widget w);

/*
 * Opens an attribute dialog for the record at the next level over the
 * parent: title "Widget_Attribute", 500 x 450 (scaled); 1 when a level
 * opened, 0 without a parent or when three levels are open. The window
 * manager's close does nothing: only OK and Cancel close it.
 */
int VisDialog_Open(Widget parent, WidRec *w);
/* The work-area builder of the dialog: the form "VariablenMain" with the
   common part and the type's page; null when the purpose needs a record
   and the level has none. */
Widget VisDialog_Create(Widget form, XtPointer data);

/*
 * OK of an attribute page (client data: the edited WidRec): the checks of
 * the identifier and resource name, the name check (a clash keeps the
 * dialog open with its message), linking a new record, MSG_SET_WIDGET, the
 * common fields into the record, MSG_SET_DATA, the preview rebuild the
 * project asks for, and the level closed. Nothing when no level is open.
 */
void VisDialog_OkCb(Widget button, XtPointer client, XtPointer call);
/* Cancel of the topmost level (client data: the record's live widget): a
   new record's live widget is destroyed and the record freed, an edited
   record restored as it was when the dialog opened. */
void VisDialog_CancelCb(Widget button, XtPointer client, XtPointer call);
/* Closes the topmost level. */
void VisDialog_Close(void);
/* Busy cursor and insensitive / normal cursor and sensitive on the topmost
   dialog, around a sub-editor's life. */
void VisDialog_Lock(void);
void VisDialog_Unlock(void);
/* Colours the four attachment arrows of the dialog built last: red for a
   side that has an attachment, black for the others. */
void VisDialog_ShowAttachments(WidRec *w);

/*
 * The "Options" button of a container page (client data: the container's
 * WidRec): opens the attribute dialog of the container's frame record one
 * level up.
 */
void VisDialog_EditFrameCb(Widget button, XtPointer client, XtPointer call);

/* The number of open levels (0 .. 3). */
int VisDialog_OpenLevels(void);
/* The shell of an open level (0 the lowest), or null. */
Widget VisDialog_GetShell(int level);

/* ---- operations of the design-area controller ------------------------- */

/* A new widget (type up to 1000) of the state's new type with its rectangle
   in the target container: created live, then edited when the project edits
   while creating, else given its defaults and linked. */
void VisDialog_NewWidget(DesignState *ds);
/* The same for a new container (type above 1000). */
void VisDialog_NewContainer(DesignState *ds);
/* A duplicate of the record at the state's rectangle in the container
   under the pointer; no dialog opens. */
void VisDialog_PasteWidget(DesignState *ds, WidRec *w);
/* Opens the attribute dialog for editing the record over the designer. */
void VisDialog_Edit(WidRec *w);

#endif
