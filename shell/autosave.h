/*
 * Autosave: while a project is open with autosave on, a copy of it is saved
 * every Prj.SaveTime minutes to "<project file>.sav". One timer serves the
 * open project: arming it again replaces the pending one.
 */
#ifndef QUON_SHELL_AUTOSAVE_H
#define QUON_SHELL_AUTOSAVE_H

#include <X11/Intrinsic.h>

/* Arms the autosave timer on the widget's application context to fire
   after `milliseconds`, with the widget (the main window) as client data;
   a timer still pending is removed first. Nothing without a widget. */
void StartAutosaveTimer(Widget mainWindow, unsigned long milliseconds);

/* Removes the pending autosave timer, if any. */
void StopAutosaveTimer(void);

/* 1 while an autosave timer is pending. */
int AutosaveTimerPending(void);

/*
 * Xt timer procedure; client data: the main window. With autosave on and
 * an interval of at least 2 minutes it shows MSG_AUTOSAVE_PERFORM in the
 * main quick-help line, saves the current project with SaveProject under
 * "<path>.sav" and arms itself for the next interval; while the project is
 * locked (Prj.AutoSaveLocked) it only shows MSG_AUTOSAVE_LOCKED and tries
 * again after 10 seconds. Otherwise it stops.
 */
void AutosaveTimer(XtPointer client, XtIntervalId *id);

#endif
