/*
 * The Make command: the project's generation defaults, the libraries of its
 * widgets in the Makefile's link line, and `make` run in the project
 * directory in a child process of its own behind a wait box. When make
 * ends, its compiler messages go to the error list, or the built program
 * starts.
 *
 * The end of the child arrives as SIGCHLD; the signal handler only writes
 * one byte into a pipe, which an input handler of the main loop watches.
 * Everything else happens there, for the make child alone.
 */
#ifndef QUON_GENERATOR_BUILDRUN_H
#define QUON_GENERATOR_BUILDRUN_H

#include <X11/Intrinsic.h>

struct PrjRec;

/* Gives the project an option block when it has none and sets the
   generation defaults in it (3-D library only for a project with a 3-D
   scene viewer). Answers the project. */
PrjRec *GenPrjSetDefaults(PrjRec *prj);

/* Gives a project without resource name the capitalized program name as
   its resource name. */
void GenPrjDefaultResName(PrjRec *prj);

/* 1 when the program needs the 3-D library, its header and its link
   option: the project holds a 3-D scene view now, or its option asks for
   them. */
int GenPrjUsesZelv(PrjRec *prj);

/* Makefile link line edits; an unreadable or empty file and a text without
   "-lXquon " are left alone, and an unchanged text is not written. A new
   text replaces the file whole or not at all; each answers 0 when it could
   not be written (the file as it was, the error number in *error, which
   may be NULL), else 1.
   With zelv set: " -lZelv " after each "-lXquon " unless "-lZelv" is
   there; with zelv clear every "-lZelv " is blanked to the same length. */
int GenPrjAdjustZelvLink(const char *path, int zelv, int *error = nullptr);
/* " " + option after each "-lXquon " unless the option is there. */
int GenPrjAddLinkOption(const char *path, const char *option, int *error = nullptr);
/* The options the project's widgets need, in order, added to the file. */
int GenPrjAddWidgetLibraries(const char *path, PrjRec *prj, int *error = nullptr);
/* The project directory's Makefile as Make uses it: written when there is
   none, then its link line made to name every library the widgets the
   project holds now need. 0 when a Makefile could not be written (the
   error number in *error, may be NULL) or is not a plain file (EINVAL). */
int GenPrjPrepareMakefile(PrjRec *prj, int *error = nullptr);

/* The wait box's Cancel: stops make with everything it started (its
   process group); the build then ends without error list or program. */
void GenPrjKillCb(Widget w, XtPointer client, XtPointer call);

/* 1 while a make child runs (also after its wait box was closed). */
int GenPrjMakeRunning(void);
/* The wait box of the running make, null when there is none. */
Widget GenPrjWaitBox(void);

#endif
