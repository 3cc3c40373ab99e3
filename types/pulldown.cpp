#include "types/pulldown.h"

#include "foundation/dbg.h"
#include "model/codewriter.h"
#include "types/typekit.h"
#include "types/widgetcode.h"
#include <Xm/RowColumn.h>

#include <vector>

#define AT __FILE__, __LINE__

namespace {

/*
 * The live menu bar along the top of the root form, with its entries. A
 * non-empty ID becomes "PulldownMenu", the bar's variable in generated
 * code. An entry that cannot be made ends the bar there: the entries made
 * so far show, and the answer is 0.
 */
int AddBar(Widget parent, MenuRec *menu) {
  if (!menu || !menu->Items) return 1;
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddArg(args, XmNx, 0);
  TypeAddArg(args, XmNy, 0);
  TypeAddArg(args, XmNtopAttachment, XmATTACH_FORM);
  TypeAddArg(args, XmNleftAttachment, XmATTACH_FORM);
  TypeAddArg(args, XmNrightAttachment, XmATTACH_FORM);
  TypeAddArg(args, XmNresizable, True);
  Widget bar = XmCreateMenuBar(parent, const_cast<char *>("rowColumn"), args.data(),
                               static_cast<Cardinal>(args.size()));
  if (!bar) return 0;
  menu->Live = bar;
  if (TypeTextSet(menu->ID)) DBG_REPLACE(&menu->ID, "PulldownMenu");
  int answer = 1;
  MsgGuard m; /* one zeroed message: the entries are top-level ones */
  for (WidRec *item = menu->Items; item; item = item->Next) {
    if (!ClassMessage(MSG_ADD_WIDGET, bar, item, m.get())) {
      XtWarning("ERROR IN ADD WIDGETS (FROM: MENUBAR)");
      answer = 0;
      break;
    }
  }
  XtManageChild(bar);
  return answer;
}

int GenerateBar(MsgRec *m) {
  MenuRec *menu = m ? m->menu : nullptr;
  if (!menu || !menu->Items) return 1;
  FILE *f = m->file;
  const char *id = menu->ID ? menu->ID : "";
  WriteCode(f, "\n  %s  CREATE PULLDOWN MENU %s\n\n", CommentOpen(), CommentClose());
  WriteCode(f, "  n = 0;\n");
  WriteCode(f, "  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); n++;\n");
  WriteCode(f, "  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); n++;\n");
  WriteCode(f, "  XtSetArg(args[n], XmNy, 0); n++;\n");
  WriteCode(f, "  %s = XmCreateMenuBar(%s, %s\"%s\", args, n);\n", id, MenuRootVariable(m->dialog), NameCast(),
            "menuBar");
  WriteCode(f, "  XtManageChild(%s);\n\n", id);
  MenuGenerateEntries(m);
  return 1;
}

}  // namespace

bool MenuAcceptsWithoutEffect(int msg) {
  return (msg >= MSG_GET_CALLBACKS && msg <= MSG_GET_CBS_TYPE) || msg == MSG_COPY_DATA;
}

const char *MenuRootVariable(const DlgRec *dlg) {
  const CtRec *root = dlg ? dlg->Containers : nullptr;
  const char *id = root && root->Self ? root->Self->ID : nullptr;
  return id ? id : "";
}

void MenuGenerateEntries(MsgRec *m) {
  if (!m || !m->menu) return;
  for (WidRec *item = m->menu->Items; item; item = item->Next)
    GenerateWidgets(m->file, item, m->dialog, item, m->menu->ID);
}

int PulldownClassMessage(int msg, Widget parent, WidRec * /*w*/, MsgRec *m) {
  switch (msg) {
    case MSG_ADD_WIDGET:
      return AddBar(parent, m ? m->menu : nullptr);
    case MSG_GENERATE_WIDGET:
      return GenerateBar(m);
    default:
      return MenuAcceptsWithoutEffect(msg) ? 1 : 0;
  }
}
