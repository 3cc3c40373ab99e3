/* Small pieces the help browser, its bookmark dialogs and the HTML editor
   build their windows from. */
#ifndef QUON_BROWSER_HELPBROWSER_KIT_H
#define QUON_BROWSER_HELPBROWSER_KIT_H

#include <Xm/Xm.h>

#include <string>

/* The catalogue text of the id in the current language (XmStringFree). */
XmString CatalogueLabel(long id);

/* A managed push button of a menu, labelled from the catalogue. */
Widget MenuPush(Widget menu, const char *name, long id);

/* A managed cascade of a menu bar, labelled from the catalogue. */
Widget MenuCascade(Widget bar, const char *name, long id, Widget pulldown);

/* Sets a compound-string resource from the catalogue. */
void SetCatalogueLabel(Widget w, const char *resource, long id);

/* The selection and the directory of a file-selection box's callback; false
   when either cannot be read. */
bool FileBoxChoice(XtPointer call, std::string *selection, std::string *dir);

#endif
