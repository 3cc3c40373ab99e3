/* Printing of texts: the print dialog of a code or documentation text. */
#ifndef QUON_BROWSER_PRINT_H
#define QUON_BROWSER_PRINT_H

#include <X11/Intrinsic.h>

struct PrjRec;

/* Opens the print dialog for the text (titled with the name) over the
   parent; answers its form, null while printing is not available. */
Widget PrintDialog_Create(Widget parent, PrjRec *prj, const char *title, const char *text);

#endif
