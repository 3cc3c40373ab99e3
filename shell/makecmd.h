/* The Makefile command, the Run command and the toolbar's icon animations. */
#ifndef QUON_SHELL_MAKECMD_H
#define QUON_SHELL_MAKECMD_H

#include <X11/Intrinsic.h>

/* Generate > Makefile: writes the current project's Makefile when it has
   none; otherwise asks whether to edit it (OK), leave it (Cancel) or
   overwrite it ("Overwrite"). */
void MakefileCb(Widget w, XtPointer client, XtPointer call);
/* OK and "Overwrite" of that question. */
void MakefileEditCb(Widget w, XtPointer client, XtPointer call);
void MakefileOverwriteCb(Widget w, XtPointer client, XtPointer call);

/* The toolbar's Run button (the widget, which is animated): starts the
   program built from the current project ("<ProDir><ProName>") in the
   background, without a shell; an error box when it is missing or not
   executable. */
void RunCb(Widget w, XtPointer client, XtPointer call);
/* Starts the program at the path in the background: its own process,
   which the builder neither waits for nor watches. 1 started, 0 not. */
int StartProgram(const char *path);

/* Plays the run (24 frames, three times) or help (30 frames, three times)
   animation over the button's icon, one frame each 40 ms. Several may run
   at once, also on one button. Nothing (after a warning on standard output)
   when a frame picture cannot be read. */
void StartRunAnimation(Widget button);
void StartHelpAnimation(Widget button);
/* Animations running now. */
int CountRunningAnimations(void);

#endif
