/*
 * The intro window "Welcome" shown while the builder starts: the colour
 * picture (mode 1), the grey picture (mode 2) or a short text (any other
 * mode). Start-up waits in ShowIntro until about one second after the intro
 * is first drawn; the window stays until the main window's work area is
 * first exposed (EndIntroCb).
 */
#ifndef QUON_SHELL_INTRO_H
#define QUON_SHELL_INTRO_H

#include <X11/Intrinsic.h>

/* Builds the intro on the top-level shell, realises that shell (it stays
   unmapped) and dispatches events until the intro timer has run; answers
   the intro's dialog shell. Waits only once per process: later calls build
   the intro and return at once. */
Widget ShowIntro(Widget toplevel, int mode);

/* Builds and pops up the intro's dialog shell "form_Dialog" (451 x 333 at
   300, 300, titled "Welcome") under the parent; answers its form. */
Widget CreateIntro(Widget parent, int mode);

/* Expose handler of the intro button: starts the one intro timer (1000 ms)
   unless it runs or has run. */
void IntroExposeCb(Widget button, XtPointer client, XEvent *event, Boolean *go_on);

/* The intro timer: ends the wait and wakes the waiting loop with an event of
   its own sent to the top-level shell (client: that shell). */
void IntroTimerCb(XtPointer toplevel, XtIntervalId *id);

/* Expose handler of the main window's work area: removes itself, frees the
   intro picture and destroys the intro window (and a pending timer). */
void EndIntroCb(Widget work_area, XtPointer client, XEvent *event, Boolean *go_on);

/* Frees the intro picture on the widget's display when one was made. */
void FreeIntroPixmap(Widget w);

/* True while start-up waits for the intro. */
bool IsIntroWaiting(void);
/* The intro's dialog shell while it exists, else NULL. */
Widget GetIntroWindow(void);

#endif
