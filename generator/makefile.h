/* The project's Makefile. */
#ifndef QUON_GENERATOR_MAKEFILE_H
#define QUON_GENERATOR_MAKEFILE_H

struct PrjRec;

/*
 * Writes "<ProDir>Makefile" from the installed template
 * "<install>/data/makefiles/Makefile.LINUX" (every "&&" becomes the program
 * name) or, without a readable template, from the built-in default. 1
 * written; 0 when the file cannot be opened for writing (MAKEFILE_ERROR in
 * the current quick-help line) or without a project.
 */
int GenerateMakefile(PrjRec *prj);

#endif
