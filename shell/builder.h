/* Start-up, shutdown and the installation directory. */
#ifndef QUON_SHELL_BUILDER_H
#define QUON_SHELL_BUILDER_H

#include <X11/Intrinsic.h>

/* The version text of the start-up line. */
#define QUON_VERSION_TEXT "Quon V 3.0 Release 2.0"

/* The application defaults file, below the installation directory. */
#define QUON_APP_DEFAULTS_FILE "data/app-defaults/Quon"

/* The installation check of start-up: without QUON in the environment it
   warns and exports QUON with the built-in default (children inherit it);
   when "<install dir>/data/QUON32" does not exist it prints how to set QUON
   and ends the process with status 0. */
void CheckInstallDir(void);

/* The builder: start-up, then the toolkit's main loop. Never returns. The
   arguments are those the X toolkit understands. */
[[noreturn]] void BuilderMain(int argc, char **argv);

/* The orderly exit with status 0: closes the workbench and every window,
   writes the recent-projects list and the defaults file, frees what start-up
   kept and closes the display. It does not save the project. Usable
   directly as a callback (its arguments are ignored). */
[[noreturn]] void QuitBuilder(Widget w = nullptr, XtPointer client = nullptr,
                              XtPointer call = nullptr);

/* The fatal error handler of the toolkit (installed on the application
   context once the main window exists): reports the message, saves the
   current project as "Panic.prj" in its directory and ends the process with
   status 1. Entered again while it saves (a second fatal error), it ends
   the process with status 1 at once. */
void QuonErrorHandler(String message) _X_NORETURN;

/* What the fatal error handler does before it exits: prints the report on
   standard error and saves the current project as "Panic.prj", a copy
   that keeps to the project's access (SaveProjectCopy). Answers 1 when the
   project was saved, 0 when there was none or saving failed (then it
   prints why, and whose file at the name refused it). */
int RescueProject(const char *message);

/* Merges the installed application defaults file (QUON_APP_DEFAULTS_FILE
   below GetInstallDir) into the resource database of the shell's screen,
   below everything already there: the user's resources and the command
   line keep their say. Nothing happens when the file cannot be read. */
void MergeInstalledDefaults(Widget toplevel);

/* The application's top-level shell (class Quon) once start-up made it. */
Widget GetTopLevelShell(void);
/* The help browser's top-level shell on its own display connection. */
Widget GetHelpBrowserShell(void);

#endif
