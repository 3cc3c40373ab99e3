/*
 * Turns catalogue ids into std::string texts and Motif strings, KitLabel chaining KitMessage and
 * KitString, and gives access to the userData that ties a widget to its id.
 */
#include "foundation/kittext.h"

#include "foundation/catalogue.h"

std::string KitMessage(int id) { return std::string(GetMessage(static_cast<long>(id))); }

std::string KitHelp(int id) { return std::string(GetMessageHelp(static_cast<long>(id))); }

XmString KitString(const std::string &text) {
  return XmStringCreate(const_cast<char *>(text.c_str()),
                        const_cast<char *>(XmSTRING_DEFAULT_CHARSET));
}

XmString KitLabel(int id) { return KitString(KitMessage(id)); }

XtPointer KitGetUserData(Widget w) {
  // Null stays the answer where the widget gives no value.
  XtPointer data = nullptr;
  XtVaGetValues(w, XmNuserData, &data, nullptr);
  return data;
}

void KitSetUserData(Widget w, XtPointer data) { XtVaSetValues(w, XmNuserData, data, nullptr); }
