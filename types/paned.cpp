#include "types/paned.h"

#include "designer/visdialog.h"
#include "model/panes.h"
#include "types/typetable.h"
#include <Xm/PanedW.h>

/*
 * The page, the frame, the resources and the generated code of a paned
 * window are added with the full type module; this handler already keeps
 * the pane order's ownership right and builds the live panes.
 */
namespace {

/* Payload words after the pane order (PANED_ORDER_WORD). */
enum {
  kItemCountWord = 1,
  kMaximumWord = 2, /* XmNpaneMaximum */
  kMinimumWord = 3, /* XmNpaneMinimum */
  kSpacingWord = 4, /* XmNspacing */
  kPanedWords = 5
};

/* The project model writes the pane order itself ("Paned.Anz", "Paned.Sub"
   after the container's subtree); the integer fields are not in the file. */
const PayloadField kPanedFields[] = {
    {nullptr, PANED_ORDER_WORD, PAYLOAD_OWNED},
    {nullptr, kItemCountWord, PAYLOAD_INT},
    {nullptr, kMaximumWord, PAYLOAD_INT},
    {nullptr, kMinimumWord, PAYLOAD_INT},
    {nullptr, kSpacingWord, PAYLOAD_INT},
};

/* Creates the live widget of a pane or sibling container under the parent,
   manages it and gives it the crossing handlers. */
bool AddLive(WidRec *w, Widget parent, const char *warning) {
  if (!ClassMessage(MSG_ADD_WIDGET, parent, w, nullptr)) {
    XtWarning(warning);
    return false;
  }
  if (w->Live) {
    XtManageChild(w->Live);
    VisAddCrossingHandlers(w->Live);
  }
  return true;
}

}  // namespace

const PayloadTable kPanedPayload = {"paned", kPanedWords, kPanedFields,
                                    PayloadFieldCount(kPanedFields)};

int PanedRealize(WidRec *paned) {
  if (!paned || paned->Typ != WT_PANED || !paned->Live) return 0;
  WidRec **order = GetPaneOrder(paned);
  for (int i = 0; order && order[i]; i++) {
    WidRec *pane = order[i];
    if (pane->Typ <= 999) {
      if (!AddLive(pane, paned->Live, "ERROR IN ADD WIDGETS (FROM: STATIC)")) return 0;
    } else if (pane->Typ > 2005) {
      return 0;
    } else {
      if (!AddLive(pane, paned->Live, "ERROR IN ADD WIDGETS (FROM: PANED)")) return 0;
    }
  }
  /* The next sibling container is created here unless the parent is a paned
     window, whose own pane loop creates its panes. */
  CtRec *ct = paned->Owner;
  if (ct && ct->Self == paned && ct->Next && ct->Next->Self && ct->Parent && ct->Parent->Self &&
      ct->Parent->Self->Typ != WT_PANED) {
    if (!AddLive(ct->Next->Self, ct->Parent->Self->Live, "ERROR IN ADD WIDGETS (FROM: STATIC)"))
      return 0;
  }
  XtManageChild(paned->Live);
  VisAddCrossingHandlers(paned->Live);
  return 1;
}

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
      return PanedRealize(w);
    }
    case MSG_FREE_DATA:
      FreePaneOrder(w);
      break; /* the rest of the payload through the table */
    case MSG_COPY_DATA:
      /* The words through the table (the copy's order starts null), then
         the order mapped onto the copy's own panes. */
      ClassFallback(WT_PANED, msg, parent, w, m);
      if (m && m->copy) CopyPaneOrder(w, m->copy);
      return 1;
    default:
      break;
  }
  return ClassFallback(WT_PANED, msg, parent, w, m);
}
