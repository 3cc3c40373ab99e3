/*
 * Turns catalogue ids into the compound strings Motif wants, and a file box's compound strings
 * back into plain text, so that callers handle neither conversion nor release of widget labels.
 */
#include "browser/helpbrowser_kit.h"

#include "foundation/catalogue.h"
#include "foundation/texthelp.h"

#include <Xm/CascadeB.h>
#include <Xm/FileSB.h>
#include <Xm/PushB.h>

XmString CatalogueLabel(long id) {
  return XmStringCreateLocalized(const_cast<char *>(GetMessage(id)));
}

Widget MenuPush(Widget menu, const char *name, long id) {
  XmString s = CatalogueLabel(id);
  Widget w = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, menu, XmNlabelString, s,
                                     nullptr);
  // The widget keeps its own copy of the label, so this one is released here.
  XmStringFree(s);
  return w;
}

Widget MenuCascade(Widget bar, const char *name, long id, Widget pulldown) {
  XmString s = CatalogueLabel(id);
  // The pulldown must exist before its cascade, which is tied to it on creation.
  Widget w = XtVaCreateManagedWidget(name, xmCascadeButtonWidgetClass, bar, XmNlabelString, s,
                                     XmNsubMenuId, pulldown, nullptr);
  XmStringFree(s);
  return w;
}

void SetCatalogueLabel(Widget w, const char *resource, long id) {
  XmString s = CatalogueLabel(id);
  XtVaSetValues(w, resource, s, nullptr);
  XmStringFree(s);
}

bool FileBoxChoice(XtPointer call, std::string *selection, std::string *dir) {
  auto *cbs = static_cast<XmFileSelectionBoxCallbackStruct *>(call);
  // On failure both outputs keep what they held.
  if (!cbs || !cbs->value || !cbs->dir) return false;
  *selection = XmStringPlainText(cbs->value);
  *dir = XmStringPlainText(cbs->dir);
  return true;
}
