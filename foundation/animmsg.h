/*
 * The flushing of pending X events around long operations (the message
 * dialog with an animated picture, which takes its frames from the
 * installation directory, is model/animdialog.h).
 */
#ifndef QUON_FOUNDATION_ANIMMSG_H
#define QUON_FOUNDATION_ANIMMSG_H

#include <X11/Intrinsic.h>

/* Redraws the exposed windows of the builder's display at once (before a
   long operation). */
void UpdateMainDisplay(void);

/* Flushes the main window's display connection and dispatches every pending
   event, timer and input of its application context. A call from a
   callback that runs inside the flush returns at once: flushes never
   nest. */
void ProcessPendingEvents(void);

#endif
