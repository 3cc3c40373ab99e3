/* The HTML documentation editor. */
#ifndef QUON_BROWSER_HTMLEDITOR_H
#define QUON_BROWSER_HTMLEDITOR_H

#include <X11/Intrinsic.h>

/* Opens the modal editor on an entry's title and body (texts owned by the
   entry, DbgFree) and answers its form; Save, Save & Quit and Delete entry
   replace the texts through the references. NULL while an editor is open. */
Widget HtmlEditor_Create(Widget parent, char **title, char **body);

/* The open editor's form, or NULL. */
Widget HtmlEditor_GetForm(void);

#endif
