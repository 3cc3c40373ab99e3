/*
 * Handles the prompt box placed as a widget, a selection box of type XmDIALOG_PROMPT, and supplies
 * the answers it shares with the prompt box root. PromptClassMessage creates live widgets itself
 * and passes other messages to PromptAnswer, then to ClassFallback if that declines. PromptAnswer
 * gets its BoxKind and key table from the caller, so one function serves both types with their own
 * payload words.
 */
#include "types/prompt.h"

#include "model/codewriter.h"
#include "model/resources.h"
#include "types/typetable.h"
#include <Xm/SelectioB.h>

namespace {

const PayloadField kPromptFields[] = {
    {"PBox.RePo", PROMPT_REPO_WORD, PAYLOAD_INT},
    {"PBox.GenA", PROMPT_GENA_WORD, PAYLOAD_FLAG},
};

// The last entry is the work word; -1 says this type has none, unlike the prompt box root.
const BoxKind kPrompt = {WT_PROMPT,        "promptDialog",   "Widgets_dialogs.html#113",
                         PROMPT_REPO_WORD, PROMPT_GENA_WORD, -1};

// Passes position but no width or height, while CreateBare passes the record's whole geometry.
int AddFull(Widget parent, WidRec *w) {
  std::vector<Arg> args;
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  TypeAddArg(args, XmNdialogType, XmDIALOG_PROMPT);
  TypeAddArg(args, XmNresizePolicy, PayloadInt(w, PROMPT_REPO_WORD));
  return BoxCreateLive(parent, w, "selectionBox", XmCreateSelectionBox, args, true);
}

int CreateBare(Widget parent, WidRec *w) {
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNdialogType, XmDIALOG_PROMPT);
  return BoxCreateLive(parent, w, "promptDialog", XmCreateSelectionBox, args, false);
}

int Generate(WidRec *w, MsgRec *m, const BoxKind &k) {
  if (!m) return 1;
  FILE *f = m->file;
  BoxGeneratePolicy(f, w, k);
  // The type is written out when the GenA word is clear. XmCreatePromptDialog sets the prompt type
  // itself, so the other case needs no line.
  if (!PayloadInt(w, k.genaWord))
    WriteCode(f, "  XtSetArg(args[n], XmNdialogType, XmDIALOG_PROMPT); n++;\n");
  GenerateResourceCode(f, w);
  BoxGenerateCreate(f, w, k, "XmCreatePromptDialog", "XmCreateSelectionBox");
  BoxGenerateManage(f, w, k);
  return 1;
}

}  // namespace

// Two words, so the shared PROMPT_WORK_WORD, index 2, lies outside this table.
const PayloadTable kPromptPayload = {"prompt", 2, kPromptFields, PayloadFieldCount(kPromptFields)};

bool PromptAnswer(int msg, Widget parent, WidRec *w, MsgRec *m, const BoxKind &k,
                  const PayloadTable *keys, int *answer) {
  // The common box messages come first; a message answered there does not reach the switch.
  if (BoxAnswerCommon(msg, w, m, k, answer)) return true;
  *answer = 1;
  switch (msg) {
    case MSG_NEW:
      BoxNew(w, k);
      return true;
    case MSG_ADD_DIALOG:
      // Page and parent decide the answer, and the finishing step runs only when both are there.
      BoxPageCommon(parent, w, m, k);
      *answer = m && m->page && parent ? 1 : 0;
      if (*answer) BoxPageFinish(w, m, k);
      return true;
    case MSG_SET_WIDGET:
      BoxApplyPolicy(m);
      return true;
    case MSG_SET_DATA:
      BoxReadCommon(w, m, k);
      return true;
    case MSG_SAVE_WIDGETS:
      SavePayload(keys, w);
      return true;
    case MSG_LOAD_WIDGETS:
      LoadPayload(keys, w);
      return true;
    case MSG_GENERATE_WIDGET:
      *answer = Generate(w, m, k);
      return true;
    case MSG_FREE_DATA:
      /* Nothing to free; the selection box's items are not a prompt's. */
      return true;
    case MSG_COPY_DATA:
      // Copying a record onto itself is skipped, as is a missing target; both still count as
      // answered.
      if (m && m->copy && m->copy != w) CopyPayload(keys, w, m->copy, m->copyKeepLive ? 1 : 0);
      return true;
    // False sends the caller on to ClassFallback, whose result then replaces this answer.
    default:
      *answer = 0;
      return false;
  }
}

int PromptClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  int answer = 0;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    default:
      if (PromptAnswer(msg, parent, w, m, kPrompt, &kPromptPayload, &answer)) return answer;
      return ClassFallback(WT_PROMPT, msg, parent, w, m);
  }
}
