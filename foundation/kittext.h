/* Catalogue texts as the UI kit uses them: whole texts and label strings. */
#ifndef QUON_FOUNDATION_KITTEXT_H
#define QUON_FOUNDATION_KITTEXT_H

#include <Xm/Xm.h>
#include <string>

/* Catalogue text of the id in the current language. */
std::string KitMessage(int id);
/* Quick-help text of the id in the current language. */
std::string KitHelp(int id);
/* Single-segment compound string in the default character set; the caller
   frees it with XmStringFree. */
XmString KitString(const std::string &text);
XmString KitLabel(int id);

/* Reads and writes the pointer-sized userData resource. */
XtPointer KitGetUserData(Widget w);
void KitSetUserData(Widget w, XtPointer data);

#endif
