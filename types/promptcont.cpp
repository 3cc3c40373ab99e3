/*
 * Handles the prompt box as the root of its own dialog. It creates the live selection box through
 * the BoxRoot helpers and leaves most other messages to PromptAnswer, with its own BoxKind and key
 * table. ClassFallback takes what PromptAnswer declines.
 */
#include "types/promptcont.h"

#include "model/geometry.h"
#include "types/filecont.h"
#include "types/prompt.h"
#include "types/typetable.h"
#include <Xm/SelectioB.h>

namespace {

// The first two words keep the indexes of the plain prompt box, so PromptAnswer can read both
// types' records; the work flag is added behind them.
const PayloadField kPromptcontFields[] = {
    {"PCont.RePo", PROMPT_REPO_WORD, PAYLOAD_INT},
    {"PCont.GenA", PROMPT_GENA_WORD, PAYLOAD_FLAG},
    {"PCont.Work", PROMPT_WORK_WORD, PAYLOAD_FLAG},
};

const BoxKind kPromptcont = {WT_PROMPTCONT,    "promptDialog",   "Widgets_dialogs.html#1113",
                             PROMPT_REPO_WORD, PROMPT_GENA_WORD, PROMPT_WORK_WORD};

int AddFull(Widget parent, WidRec *w, MsgRec *m) {
  std::vector<Arg> args;
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  TypeAddArg(args, XmNdialogType, XmDIALOG_PROMPT);
  TypeAddArg(args, XmNresizePolicy, PayloadInt(w, PROMPT_REPO_WORD));
  return BoxRootAdd(parent, w, m, kPromptcont, "selectionBox", XmCreateSelectionBox, args,
                    XmSelectionBoxGetChild);
}

// Sets size but no position, the reverse of AddFull. A width or height of 0 becomes 1, since a
// widget cannot be realized without extent.
int CreateBare(Widget parent, WidRec *w, MsgRec *m) {
  std::vector<Arg> args;
  TypeAddArg(args, XmNwidth, static_cast<Dimension>(GetWidgetWidth(w) ? GetWidgetWidth(w) : 1));
  TypeAddArg(args, XmNheight, static_cast<Dimension>(GetWidgetHeight(w) ? GetWidgetHeight(w) : 1));
  TypeAddArg(args, XmNdialogType, XmDIALOG_PROMPT);
  return BoxRootCreate(parent, w, m, kPromptcont, "promptDialog", XmCreateSelectionBox, args,
                       XmSelectionBoxGetChild);
}

}  // namespace

// The count of 3 takes in the work flag, so saving, loading and copying through PromptAnswer cover
// it too.
const PayloadTable kPromptcontPayload = {"promptcont", 3, kPromptcontFields,
                                         PayloadFieldCount(kPromptcontFields)};

int PromptcontClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  int answer = 0;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_ADD_WIDGET:
      return AddFull(parent, w, m);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w, m);
    default:
      // Passing this type's own table matters: with kPromptPayload the work flag would be left
      // out.
      if (PromptAnswer(msg, parent, w, m, kPromptcont, &kPromptcontPayload, &answer))
        return answer;
      return ClassFallback(WT_PROMPTCONT, msg, parent, w, m);
  }
}
