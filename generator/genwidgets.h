/* The code at the end of the program source: callback bodies and the
   project functions. */
#ifndef QUON_GENERATOR_GENWIDGETS_H
#define QUON_GENERATOR_GENWIDGETS_H

#include "model/records.h"
#include <stdio.h>

/* The bodies of the callbacks that are not external. */
void GenCallbackBodies(FILE *file, PrjRec *prj);

/* The project functions: for each function with a non-empty code text its
   documentation text (when non-empty) and its code text, each followed by a
   newline, with their line ranges. A project without functions keeps its
   range arrays; otherwise the code and documentation ranges are replaced by
   zero-filled arrays of function count + 1 entries. */
void GenProjectFunctions(FILE *file, PrjRec *prj);

#endif
