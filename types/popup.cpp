#include "types/popup.h"

#include "model/codewriter.h"

namespace {

/* The popup menu on the root widget, posted by the runtime's handler on a
   button press, and its entries. */
int Generate(MsgRec *m) {
  MenuRec *menu = m ? m->menu : nullptr;
  if (!menu || !menu->Items) return 1;
  FILE *f = m->file;
  const char *id = menu->ID ? menu->ID : "";
  const char *root = MenuRootVariable(m->dialog);
  WriteCode(f, "\n  %s  CREATE POPUP MENU %s\n\n", CommentOpen(), CommentClose());
  WriteCode(f, "  %s = XmCreatePopupMenu(%s, %s\"%s\", NULL, 0);\n", id, root, NameCast(),
            "popupMenu");
  WriteCode(f,
            "  XtAddEventHandler(%s,ButtonPressMask, False, (XtEventHandler)QPostPopupMenu, "
            "%s);\n\n",
            root, id);
  MenuGenerateEntries(m);
  return 1;
}

}  // namespace

int PopupClassMessage(int msg, Widget /*parent*/, WidRec * /*w*/, MsgRec *m) {
  switch (msg) {
    case MSG_ADD_WIDGET:
      return 1; /* the popup menu has no live preview */
    case MSG_GENERATE_WIDGET:
      return Generate(m);
    case MSG_GET_CLASS_NAME:
      return MsgAnswerText(m, "rowColumn");
    default:
      return MenuAcceptsWithoutEffect(msg) ? 1 : 0;
  }
}
