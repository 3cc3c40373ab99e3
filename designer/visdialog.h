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

#endif
