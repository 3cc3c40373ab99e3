/* The HTML documentation editor. */
#ifndef QUON_BROWSER_HTMLEDITOR_H
#define QUON_BROWSER_HTMLEDITOR_H

#include <X11/Intrinsic.h>

/* Opens the editor on a title and body text and writes the edited texts
   back through the references. */
void HtmlEditor_Create(Widget parent, char **title, char **body);

#endif
