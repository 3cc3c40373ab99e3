/*
 * Answers the messages of a selection box that is itself a dialog's root. SelcontClassMessage
 * handles the two creation messages and the help-function queries here, offers the rest to
 * SelboxAnswer, and passes what that declines to ClassFallback. Both creation paths gather Xt
 * arguments and leave the widget to the box-root helpers, which get kSelcont and
 * XmSelectionBoxGetChild. The item editor's state lives in g_state between messages.
 */
#include "types/selcont.h"

#include "model/geometry.h"
#include "types/filecont.h"
#include "types/selbox.h"
#include "types/typetable.h"
#include <Xm/SelectioB.h>

namespace {

// The two rows without a key are words whose file text the handler writes itself; they are listed
// so that their kind, owned memory or flag, is known.
const PayloadField kSelcontFields[] = {
    {"SBox.RePo", SELBOX_REPO_WORD, PAYLOAD_INT},
    {"SBox.GenA", SELBOX_GENA_WORD, PAYLOAD_FLAG},
    {"SBox.ICount", SELBOX_ICOUNT_WORD, PAYLOAD_INT, 0, 1},
    {nullptr, SELBOX_ITEMS_WORD, PAYLOAD_OWNED},
    {nullptr, SELBOX_WORK_WORD, PAYLOAD_FLAG},
};

const BoxKind kSelcont = {WT_SELCONT,       "selectionBox",   "Widgets_dialogs.html#1095",
                          SELBOX_REPO_WORD, SELBOX_GENA_WORD, SELBOX_WORK_WORD};

const char *const kHelpFuncs[] = {"XmSelectionBoxGetChild(parent, XmDIALOG_APPLY_BUTTON)",
                                  "XmSelectionBoxGetChild(parent, XmDIALOG_CANCEL_BUTTON)",
                                  "XmSelectionBoxGetChild(parent, XmDIALOG_DEFAULT_BUTTON)",
                                  "XmSelectionBoxGetChild(parent, XmDIALOG_HELP_BUTTON)",
                                  "XmSelectionBoxGetChild(parent, XmDIALOG_LIST)",
                                  "XmSelectionBoxGetChild(parent, XmDIALOG_OK_BUTTON)",
                                  "XmSelectionBoxGetChild(parent, XmDIALOG_SELECTION_LABEL)",
                                  "XmSelectionBoxGetChild(parent, XmDIALOG_SEPARATOR)",
                                  "XmSelectionBoxGetChild(parent, XmDIALOG_TEXT)",
                                  "XmSelectionBoxGetChild(parent, XmDIALOG_WORK_AREA)"};
constexpr int kHelpFuncCount = sizeof kHelpFuncs / sizeof kHelpFuncs[0];

/* The item editor of the box root's page. */
ListPageState g_state = {nullptr, nullptr, nullptr, nullptr, nullptr, LIST_MODE_APPEND};

int AddFull(Widget parent, WidRec *w, MsgRec *m) {
  std::vector<Arg> args;
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  SelboxAddItemArgs(args, w);
  return BoxRootAdd(parent, w, m, kSelcont, "selectionBox", XmCreateSelectionBox, args,
                    XmSelectionBoxGetChild);
}

// A side of 0 is passed as 1, because X has no windows of zero size: a 0 by 40 box is created 1 by
// 40. Unlike AddFull, this passes no position and no items.
int CreateBare(Widget parent, WidRec *w, MsgRec *m) {
  std::vector<Arg> args;
  TypeAddArg(args, XmNwidth, static_cast<Dimension>(GetWidgetWidth(w) ? GetWidgetWidth(w) : 1));
  TypeAddArg(args, XmNheight, static_cast<Dimension>(GetWidgetHeight(w) ? GetWidgetHeight(w) : 1));
  return BoxRootCreate(parent, w, m, kSelcont, "selectionBox", XmCreateSelectionBox, args,
                       XmSelectionBoxGetChild);
}

}  // namespace

// The 5 is the number of payload words, one past SELBOX_WORK_WORD (4), so a new word has to raise
// it.
const PayloadTable kSelcontPayload = {"selcont", 5, kSelcontFields,
                                      PayloadFieldCount(kSelcontFields)};

int SelcontClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  int answer = 0;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_ADD_WIDGET:
      return AddFull(parent, w, m);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w, m);
    case MSG_GET_HELPFUNCS:
      return MsgAnswerItems(m, kHelpFuncs, kHelpFuncCount);
    case MSG_GET_HELPFUNC_COUNT:
      return MsgAnswerCount(m, kHelpFuncCount);
    case MSG_GET_HELPFUNC:
      return MsgAnswerIndexed(m, kHelpFuncs, kHelpFuncCount);
    default:
      // `answer` counts only when SelboxAnswer returns true; otherwise it is still the 0 set above
      // and the fallback must decide.
      if (SelboxAnswer(msg, parent, w, m, kSelcont, &g_state, &answer)) return answer;
      return ClassFallback(WT_SELCONT, msg, parent, w, m);
  }
}
