/* The designer's handlers on live widgets of a designed dialog. */
#ifndef QUON_DESIGNER_VISDIALOG_H
#define QUON_DESIGNER_VISDIALOG_H

#include <X11/Intrinsic.h>

/* Client data of VisCrossingCb: the kind of crossing. */
enum { DISP_ENTER = 1007, DISP_LEAVE = 1008 };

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

#endif
