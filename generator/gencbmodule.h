/*
 * The skeleton module of the external callbacks: the callbacks marked
 * external are defined in a module of the user's own; on request Quon
 * writes a skeleton of it with a header comment, the include lines of the
 * program source, a prototype and an empty body with its documentation box
 * for every external callback. The prompt for the module's file name is
 * GenCallbackFile_Create (generator/gencmds.h).
 */
#ifndef QUON_GENERATOR_GENCBMODULE_H
#define QUON_GENERATOR_GENCBMODULE_H

#include "model/records.h"
#include <X11/Intrinsic.h>
#include <stdio.h>

/* Writes the module (client data: its path). A file of that name is first
   renamed to "<path>.BAK"; when that fails, or the file cannot be opened,
   an error box says so and nothing is written. */
void GenerateCallbackFile(Widget w, XtPointer client, XtPointer call);

/* The module's text for the project, naming the module's path. */
void GenCallbackModule(FILE *file, PrjRec *prj, const char *modulePath);

#endif
