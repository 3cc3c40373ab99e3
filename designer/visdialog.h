/* The designer's handlers on live widgets of a designed dialog. */
#ifndef QUON_DESIGNER_VISDIALOG_H
#define QUON_DESIGNER_VISDIALOG_H

#include "designer/disp.h"
#include <X11/Intrinsic.h>

/*
 * Event handler for EnterWindow (client data DISP_ENTER) and LeaveWindow
 * (DISP_LEAVE) events on every live widget of a designed dialog; passes the
 * crossing to the design-area controller.
 */
void VisCrossingCb(Widget w, XtPointer clientData, XEvent *event, Boolean *cont);

/* Adds both crossing handlers to a live widget. */
void VisAddCrossingHandlers(Widget w);

/*
 * OK of an attribute page (client data: the edited WidRec): the page's
 * values go onto the live widget (MSG_SET_WIDGET, with the pressed button as
 * parent), the common fields of the open level into the record (ID, resource
 * name, Sensitive and Global toggles) and the page's values into the record
 * (MSG_SET_DATA). Nothing when no level is open.
 */
void VisDialog_OkCb(Widget button, XtPointer client, XtPointer call);

/*
 * The "Options" button of a container page (client data: the container's
 * WidRec): opens the attribute page of the container's frame record.
 */
void VisDialog_EditFrameCb(Widget button, XtPointer client, XtPointer call);

/*
 * Opens an attribute dialog for the record at the next level over the
 * parent; 1 when a level opened, 0 when nothing opened (no parent, or
 * every level is open).
 */
int VisDialog_Open(Widget parent, WidRec *w);

/* Opens the attribute dialog for a record of the design area. */
void VisDialog_Edit(WidRec *w);

/*
 * Ends the placing of a new widget (type up to 1000) in the state's target
 * container with the state's rectangle: creates the record and its bare
 * live widget, then either opens the attribute dialog for it (project
 * option "Edit by create", not for an option menu) or gives it its
 * defaults and names and links it. The live widget is managed and gets the
 * crossing handlers. A record whose live widget cannot be made, or whose
 * dialog cannot open, is freed again.
 */
void VisDialog_NewWidget(DesignState *s);
/* The same for a new container (type above 1000) with its frame. */
void VisDialog_NewContainer(DesignState *s);

#endif
