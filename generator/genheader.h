/*
 * The first sections of the program source: the banner and project box,
 * the include lines, the project's header code, the prototypes and the
 * file-scope declarations of the global widgets. Dialogs of linked projects
 * get no prototypes and no declarations.
 */
#ifndef QUON_GENERATOR_GENHEADER_H
#define QUON_GENERATOR_GENHEADER_H

#include "model/records.h"
#include <stdio.h>
#include <string>
#include <vector>

/* The banner comment and the project box with program name, documentation,
   designer and date, in the C form or (cpp set) the C++ form. No
   documentation or designer text shows a blank. 0 for no file, else 1. */
int GenHeaderBox(FILE *file, const char *name, const char *docu, const char *designer, int cpp);

/* The INCLUDES section of the current project: the Motif header, the
   headers the options ask for, those of the widget types in use and the
   pixmap files compiled in. */
void GenIncludes(FILE *file);

/* The current project's header code and a newline, recorded in its
   HeaderLines; (-1, -1) when the project has no header text. */
void GenProjectHeader(FILE *file);

/* The PROTOTYPES section: per dialog its creation function and the
   callbacks to be prototyped (with their ranges), then the project
   functions. Answers what GenerateFunctions answers. */
std::vector<std::string> GenPrototypes(FILE *file, PrjRec *prj);

/* The prototypes of the current project's functions, from the heads of
   their code texts (SplitFunctionCode, model/funcproto.h), recorded in the
   function prototype ranges, in the functions' order: each function's
   prototypes see the macros of those before it. The push_macro and
   pop_macro lines of every macro the functions define or undefine stand
   around them all, so that the code after them reads its words as before.
   Answers the names of the functions whose code holds no head to declare
   (none for a text of blanks); each also draws the toolkit warning "Error
   in GenerateFunctions". */
std::vector<std::string> GenerateFunctions(FILE *file);

/* The STATIC GLOBAL WIDGETS section from the first dialog on. */
void GenStaticWidgets(FILE *file, DlgRec *first);

#endif
