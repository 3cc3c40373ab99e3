/* The project's Makefile. */
#ifndef QUON_GENERATOR_MAKEFILE_H
#define QUON_GENERATOR_MAKEFILE_H

#include <stdio.h>

struct PrjRec;

/*
 * Writes "<ProDir>Makefile" from the installed template
 * "<install>/data/makefiles/Makefile.LINUX" (every "&&" becomes the program
 * name) or, without a readable template, from the built-in default. 1
 * written; 0 when the file cannot be opened for writing (MAKEFILE_ERROR in
 * the current quick-help line) or without a project.
 */
int GenerateMakefile(PrjRec *prj);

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

#endif
