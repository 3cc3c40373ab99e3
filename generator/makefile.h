/* The project's Makefile. */
#ifndef QUON_GENERATOR_MAKEFILE_H
#define QUON_GENERATOR_MAKEFILE_H

#include <X11/Intrinsic.h>
#include <stdio.h>

#include <string>

struct PrjRec;

/*
 * Writes "<ProDir>Makefile" from the installed template
 * "<install>/data/makefiles/Makefile.LINUX" (every "&&" becomes the program
 * name) or, without a readable template, from the built-in default. 1
 * written; 0 when it could not be written whole (MAKEFILE_ERROR in the
 * current quick-help line, the old Makefile or none as before, the error
 * number in *error when asked for) or without a project.
 */
int GenerateMakefile(PrjRec *prj, int *error = nullptr);

/* "<ProDir>Makefile" of the project. */
std::string ProjectMakefilePath(const PrjRec *prj);

/*
 * 1 when the Makefile at the path is a plain file or is not there (a
 * symbolic link counts as what it leads to, one that leads nowhere as no
 * file). Anything else (a directory, a FIFO, which would hold every reader
 * until some writer came, a device) is neither read nor written: with a
 * parent an error box over it names the file, and the answer is 0.
 */
int MakefileUsable(const char *path, Widget parent);

/* The text as the Makefile at the path, whole or not at all: the old file
   stays as it was until all of the new one is on the disk, and a link stays
   a link. 1 when written; 0 otherwise, with the error number in *error
   (may be NULL). */
int WriteMakefileText(const char *path, const char *text, int *error);

/* An error box over the parent: the Makefile at the path could not be
   written (the system's text for the error), so make is not started. A
   catalogue id as `lead` gives the text that leads the box in place of the
   one that says make was not started. */
void MakefileWriteErrorBox(Widget parent, const char *path, int error, long lead = 0);

/*
 * Writes the project's X resource file into the file the caller opened for
 * writing and closes it: a comment header, "#include \"<ProResName>.init\"",
 * the resource settings placed in the resource file, the labels and
 * quick-help texts when they are not generated into the code, and the
 * project's own resource text. The dialogs of linked projects take part;
 * when one cannot be read nothing is written and the answer is -1. 1 when
 * the file was written completely, 0 otherwise (also without file or
 * project).
 */
int GenerateResourceFile(FILE *out, PrjRec *prj);
/* The same, but the file stays open (its buffer flushed) for the caller to
   close or to put in place. */
int WriteResourceFile(FILE *out, PrjRec *prj);

#endif
