/* The callback of the generator's compile box; the writer of generated
   sources itself is the model's (model/codewriter.h). */
#ifndef QUON_GENERATOR_CODEWRITER_H
#define QUON_GENERATOR_CODEWRITER_H

#include "model/codewriter.h"
#include <X11/Intrinsic.h>

/* Cancel callback of the compile box: destroys the box and forgets it. */
void GenPrjWaitCloseCb(Widget w, XtPointer client, XtPointer call);

#endif
