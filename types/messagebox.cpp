/*
 * Answers the class messages for message boxes, from live widget and attribute page to generated
 * code. MessageboxClassMessage creates live widgets itself and passes the rest to
 * MessageboxAnswer, which first offers each message to the shared box code; what neither answers
 * goes to ClassFallback. The box kind is a parameter of the page and generator functions, so they
 * are not tied to kMessagebox. The dialog type is stored as a Motif number but shown as an option
 * menu entry in another order, and small tables translate between the two.
 */
#include "types/messagebox.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codenames.h"
#include "model/codewriter.h"
#include "model/freelabel.h"
#include "model/project.h"
#include "model/resources.h"
#include "types/manager.h"
#include "types/pagekit.h"
#include "types/typetable.h"
#include <Xm/Form.h>
#include <Xm/MessageB.h>
#include <Xm/RowColumn.h>
#include <Xm/XQuon.h>

#include <string>

#define AT __FILE__, __LINE__

namespace {

const PayloadField kMessageboxFields[] = {
    {"MesB.Str", MESB_STR_WORD, PAYLOAD_TEXT},
    {"MesB.Typ", MESB_TYP_WORD, PAYLOAD_INT, XmDIALOG_MESSAGE},
    {"MesB.RePo", MESB_REPO_WORD, PAYLOAD_INT},
    {"MesB.GenA", MESB_GENA_WORD, PAYLOAD_FLAG},
};

const BoxKind kMessagebox = {WT_MESSAGEBOX,  "messageBox",   "Widgets_dialogs.html#1129",
                             MESB_REPO_WORD, MESB_GENA_WORD, -1};

const char *const kCallbacks[] = {"cancelCallback", "destroyCallback", "focusCallback",
                                  "helpCallback",   "mapCallback",     "okCallback",
                                  "unmapCallback"};
// Computed from the array, so the list and the count answered to callers stay equal when an entry
// is added.
constexpr int kCallbackCount = sizeof kCallbacks / sizeof kCallbacks[0];

/* By type 0-6 (XmDIALOG_TEMPLATE .. XmDIALOG_WORKING). */
const char *const kTypeNames[] = {"XmDIALOG_TEMPLATE", "XmDIALOG_ERROR",    "XmDIALOG_INFORMATION",
                                  "XmDIALOG_MESSAGE",  "XmDIALOG_QUESTION", "XmDIALOG_WARNING",
                                  "XmDIALOG_WORKING"};
// The middle part of the convenience function's name: type 5 gives "Warning" and so
// XmCreateWarningDialog.
const char *const kTypeWords[] = {"Template", "Error",   "Information", "Message",
                                  "Question", "Warning", "Working"};
// Indexed by type, giving the zero-based place in kEntryLabels: type 5, a warning, is entry 2. The
// two arrays must be changed together, and each entry number may occur only once for
// MessageboxEntryType to reverse the mapping.
const int kTypeEntries[] = {3, 6, 5, 0, 4, 2, 1};
/* The option menu's entries in order. */
const int kEntryLabels[] = {DIALOG_MESSAGE,  DIALOG_WORKING,     DIALOG_WARNING, DIALOG_TEMPLATE,
                            DIALOG_QUESTION, DIALOG_INFORMATION, DIALOG_ERROR};
constexpr int kTypeCount = 7;

// Keeps a stored type within the tables: 6 stays 6, while 7 or -1 becomes XmDIALOG_MESSAGE. Every
// table lookup by stored type goes through here.
int32_t Normal(int32_t typ) { return typ >= 0 && typ < kTypeCount ? typ : XmDIALOG_MESSAGE; }

Widget &MessageField(AttrDialogRec *r) { return r->PageText; }
Widget &TypeOption(AttrDialogRec *r) { return r->PageField; }

const char *Message(const WidRec *w) { return PayloadText(w, MESB_STR_WORD); }

/* ---- live widgets -------------------------------------------------------- */

int AddFull(Widget parent, WidRec *w) {
  std::vector<Arg> args;
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  XmString message = nullptr;
  MessageboxAddArgs(args, w, &message);
  int done = BoxCreateLive(parent, w, "messageBox", XmCreateMessageBox, args, true);
  if (message) XmStringFree(message);
  return done;
}

// Passes geometry only; the message, dialog type and resize policy are left out.
int CreateBare(Widget parent, WidRec *w) {
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  return BoxCreateLive(parent, w, "messageBox", XmCreateMessageBox, args, false);
}

/* ---- the page ------------------------------------------------------------ */

int AddPage(Widget form, WidRec *w, MsgRec *m, const BoxKind &k) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  BoxPageCommon(form, w, m, k);
  CreateLabelAt(form, 17, 11, MESSAGE_STRING);
  MessageField(r) = CreateTextAt(form, 24, 38, 11, 255);
  HostSetLabelTextField(MessageField(r));
  Widget editor = CreatePushAt(form, 22, 24, 11, 13, ENTRY_EDITOR);
  // For a root box the button takes its top and bottom from the message field, so the two stay
  // level.
  if (BoxIsRoot(k))
    XtVaSetValues(editor, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget,
                  MessageField(r), XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget,
                  MessageField(r), nullptr);
  XtAddCallback(editor, XmNactivateCallback, ScratchEditorCb, nullptr);
  Widget pulldown = XmCreatePulldownMenu(form, const_cast<char *>("OptionSubmenu"), nullptr, 0);
  // The order of creation fixes the numbers by which entries are later selected and read, so it
  // has to follow kEntryLabels.
  for (int label : kEntryLabels) CreateOptionEntry(pulldown, label);
  TypeOption(r) = CreateOptionMenuAt(form, 22, 38, 19, DIALOG_TYPE);
  XtVaSetValues(TypeOption(r), XmNsubMenuId, pulldown, nullptr);
  // BoxPageFinish returns the purpose of the page, and only editing fills in the stored values. In
  // other cases the option menu stays on its first entry, Message.
  if (BoxPageFinish(w, m, k) == PURPOSE_EDIT) {
    int entry = MessageboxTypeEntry(PayloadInt(w, MESB_TYP_WORD));
    // Option indexes count from 1 and table entries from 0: a warning is entry 2 and selects index
    // 3. Entry 0 is skipped as the menu's initial choice.
    if (entry != 0) QOptionSetIndex(TypeOption(r), entry + 1);
    PageShowText(MessageField(r), Message(w));
  }
  return 1;
}

int SetData(WidRec *w, MsgRec *m, const BoxKind &k) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  char *text = PageFieldText(MessageField(r));
  BoxReadCommon(w, m, k);
  // Undoes the shift made in AddPage: index 3 becomes entry 2, then type 5. A missing option menu
  // gives -1, which matches no entry and so stores XmDIALOG_MESSAGE.
  int entry = IsLiveWidget(TypeOption(r), AT) ? QOptionGetIndex(TypeOption(r)) - 1 : -1;
  SetPayloadInt(w, MESB_TYP_WORD, MessageboxEntryType(entry));
  if (TypeTextSet(text)) {
    SetPayloadText(w, MESB_STR_WORD, text);
  } else {
    // An empty text is freed here and stored as null, so the record holds no message instead of an
    // empty one.
    DbgFree(text, AT);
    SetPayloadText(w, MESB_STR_WORD, nullptr);
  }
  return 1;
}

/* ---- generated code ------------------------------------------------------ */

int Generate(WidRec *w, MsgRec *m, const BoxKind &k) {
  if (!m) return 1;
  FILE *f = m->file;
  const char *text = Message(w);
  int32_t typ = PayloadInt(w, MESB_TYP_WORD);
  BoxGeneratePolicy(f, w, k);
  if (TypeTextSet(text)) {
    WriteCode(f, "  tmpLabelString =  XmStringCreateLtoR(%s\"", NameCast());
    // The call is written in three pieces because the text goes through WriteEscapedString between
    // its quotes. A text with a newline gets one extra space before the closing quote.
    WriteEscapedString(text, f);
    WriteCode(
        f, HasNewline(text) ? " \", XmFONTLIST_DEFAULT_TAG);\n" : "\", XmFONTLIST_DEFAULT_TAG);\n");
    WriteCode(f, "  XtSetArg(args[n], XmNmessageString, tmpLabelString); n++;\n");
  }
  // The dialog type is written as an argument only while the kind's genaWord flag is off.
  if (!PayloadInt(w, k.genaWord))
    WriteCode(f, "  XtSetArg(args[n], XmNdialogType, %s); n++;\n", MessageboxTypeName(typ));
  GenerateResourceCode(f, w);
  std::string dialogCall = std::string("XmCreate") + MessageboxTypeWord(typ) + "Dialog";
  BoxGenerateCreate(f, w, k, dialogCall.c_str(), "XmCreateMessageBox");
  // Follows the create call, which still needs the string through args.
  if (NeedFreeLabelString(GetCurrentProject(), text))
    WriteCode(f, "  XmStringFree(tmpLabelString);\n");
  BoxGenerateManage(f, w, k);
  return 1;
}

}  // namespace

const PayloadTable kMessageboxPayload = {"messagebox", 4, kMessageboxFields,
                                         PayloadFieldCount(kMessageboxFields)};

const char *MessageboxTypeName(int32_t typ) { return kTypeNames[Normal(typ)]; }
const char *MessageboxTypeWord(int32_t typ) { return kTypeWords[Normal(typ)]; }
int MessageboxTypeEntry(int32_t typ) { return kTypeEntries[Normal(typ)]; }
// Searches the type table backwards: entry 6 is found at type 1, an error box. An unknown entry
// gives XmDIALOG_MESSAGE.
int32_t MessageboxEntryType(int entry) {
  for (int typ = 0; typ < kTypeCount; typ++)
    if (kTypeEntries[typ] == entry) return typ;
  return XmDIALOG_MESSAGE;
}

// The caller owns the string left in message and frees it after creating the widget. It is set to
// null first, so the caller can test it even when the record has no text.
void MessageboxAddArgs(std::vector<Arg> &args, WidRec *w, XmString *message) {
  TypeAddArg(args, XmNresizePolicy, PayloadInt(w, MESB_REPO_WORD));
  *message = nullptr;
  if (const char *text = Message(w)) {
    *message = TypeCompound(text);
    TypeAddArg(args, XmNmessageString, reinterpret_cast<XtArgVal>(*message));
  }
  TypeAddArg(args, XmNdialogType, Normal(PayloadInt(w, MESB_TYP_WORD)));
}

// Returns true when the message was dealt with and the result is in answer. False means the caller
// must find another handler, so a handler's own failure is reported through answer, not through
// the return value.
bool MessageboxAnswer(int msg, Widget parent, WidRec *w, MsgRec *m, const BoxKind &k,
                      int *answer) {
  if (BoxAnswerCommon(msg, w, m, k, answer)) return true;
  switch (msg) {
    case MSG_NEW:
      // The shared defaults are set first, then the message is cleared and the type set to
      // XmDIALOG_MESSAGE, replacing what the record held.
      BoxNew(w, k);
      SetPayloadText(w, MESB_STR_WORD, nullptr);
      SetPayloadInt(w, MESB_TYP_WORD, XmDIALOG_MESSAGE);
      *answer = 1;
      return true;
    case MSG_ADD_DIALOG:
      *answer = AddPage(parent, w, m, k);
      return true;
    case MSG_SET_WIDGET:
      BoxApplyPolicy(m);
      *answer = 1;
      return true;
    case MSG_SET_DATA:
      *answer = SetData(w, m, k);
      return true;
    case MSG_GENERATE_WIDGET:
      *answer = Generate(w, m, k);
      return true;
    case MSG_GET_CALLBACKS:
      *answer = MsgAnswerItems(m, kCallbacks, kCallbackCount);
      return true;
    case MSG_GET_CALLBACK_COUNT:
      *answer = MsgAnswerCount(m, kCallbackCount);
      return true;
    case MSG_GET_CBS_TYPE:
      *answer = MsgAnswerText(m, "XmAnyCallbackStruct");
      return true;
    case MSG_GET_DEFAULT_CALLBACK:
      *answer = MsgAnswerText(m, "okCallback");
      return true;
    default:
      return false;
  }
}

int MessageboxClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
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
      // Reached for messages other than the two creation ones, which are tied to this type's own
      // create function. The answer counts only when the call returns true.
      if (MessageboxAnswer(msg, parent, w, m, kMessagebox, &answer)) return answer;
      return ClassFallback(WT_MESSAGEBOX, msg, parent, w, m);
  }
}
