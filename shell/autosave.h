/*
 * Autosave: while a project is open with autosave on, a copy of it is saved
 * every Prj.SaveTime minutes to "<project file>.sav" beside the project
 * file (a shorter name for a name too long to take ".sav": AutosavePath),
 * readable by nobody who may not read the project file.
 * One timer serves the open project: arming it again replaces the pending
 * one, so reopening a project or switching autosave off and on never
 * starts a second chain.
 */
#ifndef QUON_SHELL_AUTOSAVE_H
#define QUON_SHELL_AUTOSAVE_H

#include "model/records.h"
#include <X11/Intrinsic.h>

/* Arms the autosave timer on the widget's application context to fire
   after `milliseconds`, with the widget (the main window) as client data;
   a timer still pending is removed first. Nothing without a widget. */
void StartAutosaveTimer(Widget mainWindow, unsigned long milliseconds);

/* The project became current or its autosave options changed: with
   autosave on and an interval of at least 2 minutes the timer is armed for
   one interval, replacing a pending one; otherwise a pending timer is
   removed. */
void ArmAutosaveTimer(Widget mainWindow, PrjRec *prj);

/* Removes the pending autosave timer, if any. */
void StopAutosaveTimer(void);

/* 1 while an autosave timer is pending. */
int AutosaveTimerPending(void);

/* Length of an autosave minute and of the wait while the project is locked,
   in milliseconds (60000 and 10000); tests shorten them. 0 restores the
   default. */
void SetAutosaveTimeUnits(unsigned long minute, unsigned long retry);

/*
 * Xt timer procedure; client data: the main window. With autosave on and
 * an interval of at least 2 minutes it shows MSG_AUTOSAVE_PERFORM in the
 * main quick-help line, saves the current project with SaveProjectCopy
 * under AutosavePath of the project file (a copy that keeps to the
 * project's access; one that could not be written leaves
 * MSG_AUTOSAVE_NOT_WRITTEN in the line, with what refused it and, where
 * another user's file at its name did, whose it is) and arms itself for
 * the next interval;
 * while the project is locked (Prj.AutoSaveLocked) it only shows
 * MSG_AUTOSAVE_LOCKED and tries again after 10 seconds. Otherwise it stops.
 */
void AutosaveTimer(XtPointer client, XtIntervalId *id);

#endif
