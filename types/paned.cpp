#include "types/paned.h"

#include "model/panes.h"
#include <Xm/PanedW.h>

/*
 * The payload is the pane order (word PANED_ORDER_WORD, owned array) and
 * the type's integer fields. The page, the frame, the resources and the
 * generated code of a paned window are added with the full type module;
 * this handler already keeps the pane order's ownership right.
 */
namespace {

constexpr int kPanedWords = 5;

}  // namespace

int PanedClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  switch (msg) {
    case MSG_ADD_WIDGET: {
      if (!parent) return 0;
      Arg args[1];
      XtSetArg(args[0], XmNuserData, w);
      Widget live = XmCreatePanedWindow(parent, const_cast<char *>("panedWindow"), args, 1);
      if (!live) return 0;
      w->Live = live;
      w->Outer = live;
      return PanedRealize(w, m);
    }
    case MSG_FREE_DATA:
      FreePaneOrder(w);
      return 1;
    case MSG_COPY_DATA:
      if (!m || !m->copy) return 1;
      for (int i = 0; i < kPanedWords; i++)
        if (i != PANED_ORDER_WORD) m->copy->Data[i] = w->Data[i];
      m->copy->Data[PANED_ORDER_WORD] = 0;
      CopyPaneOrder(w, m->copy);
      return 1;
    default:
      return ManagerClassMessage(msg, parent, w, m);
  }
}
