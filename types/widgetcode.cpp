/*
 * Writes one widget's creation code by sending the same message record twice, first for the
 * position and then for the creation, with the insensitive argument in between.
 */
#include "types/widgetcode.h"

#include "foundation/dbg.h"
#include "model/codewriter.h"
#include "types/classmessage.h"

#include <X11/Intrinsic.h>

void GenerateWidgets(FILE *file, WidRec *w, DlgRec *dlg, WidRec *item, const char *menuName) {
  if (!w) return;
  MsgGuard m;
  if (!m.get()) return;
  m->file = file;
  m->dialog = dlg;
  if (item) {
    m->parentItem = item;
    if (!menuName || !*menuName) XtWarning("GenerateWidgets: No Parent ID!");
    m->text = DBG_STRDUP(menuName);
  }
  // The argument lines that follow count up from this reset, so it must come first.
  WriteCode(file, "\n  n = 0;\n");
  if (!ClassMessage(MSG_GENERATE_POSITION, nullptr, w, m.get())) {
    XtWarning("ERROR IN MSG_GENERATE_POSITION");
    return;
  }
  if (!w->Active) WriteCode(file, "  XtSetArg(args[n], XmNsensitive, FALSE); n++;\n");
  if (!ClassMessage(MSG_GENERATE_WIDGET, nullptr, w, m.get()))
    XtWarning("Undef Function in MSG_GENERATE_WIDGET");
}
