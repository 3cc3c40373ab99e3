/*
 * Answers the designer's messages for a message box that is the root of a dialog. Its own cases
 * build the live box and list the calls that reach its children. Other messages go first to
 * MessageboxAnswer, which the placed message box shares, and what that does not take goes to
 * ClassFallback. kMessagecont ties these together by telling the shared code which record type,
 * class name and payload words apply here.
 */
#include "types/messagecont.h"

#include "model/geometry.h"
#include "types/filecont.h"
#include "types/messagebox.h"
#include "types/typetable.h"
#include <Xm/MessageB.h>

namespace {

const PayloadField kMessagecontFields[] = {
    {"MesB.Str", MESB_STR_WORD, PAYLOAD_TEXT},
    {"MesB.Typ", MESB_TYP_WORD, PAYLOAD_INT, XmDIALOG_MESSAGE},
    {"MesB.RePo", MESB_REPO_WORD, PAYLOAD_INT},
    {"MesB.GenA", MESB_GENA_WORD, PAYLOAD_FLAG},
    {"MesB.Work", MESB_WORK_WORD, PAYLOAD_FLAG},
};

// The three payload words at the end let the shared box code find this type's settings in the
// record, so they must match the words used in kMessagecontFields.
const BoxKind kMessagecont = {WT_MESSAGECONT, "messageBox",   "Widgets_dialogs.html#1129",
                              MESB_REPO_WORD, MESB_GENA_WORD, MESB_WORK_WORD};

const char *const kHelpFuncs[] = {"XmMessageBoxGetChild(parent, XmDIALOG_HELP_BUTTON)",
                                  "XmMessageBoxGetChild(parent, XmDIALOG_CANCEL_BUTTON)",
                                  "XmMessageBoxGetChild(parent, XmDIALOG_DEFAULT_BUTTON)",
                                  "XmMessageBoxGetChild(parent, XmDIALOG_MESSAGE_LABEL)",
                                  "XmMessageBoxGetChild(parent, XmDIALOG_OK_BUTTON)",
                                  "XmMessageBoxGetChild(parent, XmDIALOG_SEPARATOR)",
                                  "XmMessageBoxGetChild(parent, XmDIALOG_SYMBOL_LABEL)"};
constexpr int kHelpFuncCount = sizeof kHelpFuncs / sizeof kHelpFuncs[0];

int AddFull(Widget parent, WidRec *w, MsgRec *m) {
  std::vector<Arg> args;
  // The box starts at 0, 0 here, while CreateBare passes the record's own geometry.
  TypeAddArg(args, XmNx, 0);
  TypeAddArg(args, XmNy, 0);
  XmString message = nullptr;
  MessageboxAddArgs(args, w, &message);
  int done = BoxRootAdd(parent, w, m, kMessagecont, "messageBox", XmCreateMessageBox, args, nullptr);
  // The argument list holds the bare string pointer, so the string is freed after the creation
  // call; keeping the result in done frees it on failure too.
  if (message) XmStringFree(message);
  return done;
}

int CreateBare(Widget parent, WidRec *w, MsgRec *m) {
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  return BoxRootCreate(parent, w, m, kMessagecont, "messageBox", XmCreateMessageBox, args,
                       nullptr);
}

}  // namespace

const PayloadTable kMessagecontPayload = {"messagecont", 5, kMessagecontFields,
                                          PayloadFieldCount(kMessagecontFields)};

int MessagecontClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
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
      if (MessageboxAnswer(msg, parent, w, m, kMessagecont, &answer)) return answer;
      return ClassFallback(WT_MESSAGECONT, msg, parent, w, m);
  }
}
