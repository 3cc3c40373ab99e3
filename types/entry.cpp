/*
 * Carries the text-field type through the builder: a new record gets defaults, becomes a bare or
 * full preview, is edited on an attribute page and is written out as C code. EntryClassMessage is
 * the way in; it offers a message to EntryVocabulary first, then picks a handler, and leaves the
 * rest to ClassFallback. The steps share the record's payload words. AddDialog builds the page and
 * leaves its controls in g_page, where SetWidget and SetData read them back, so the page has to be
 * built before them.
 */
#include "types/entry.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/uihelpers.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/resname.h"
#include "model/resources.h"
#include "types/manager.h"
#include "types/pagekit.h"
#include "types/static.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <stdlib.h>
#include <string>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

// Words 4 to 6 of the shared payload, wrapping and scroll bars, belong to the scrolled text and so
// have no line here.
const PayloadField kEntryFields[] = {
    {"Ent.Txt", TEXT_TXT_WORD, PAYLOAD_TEXT, 0, 1},
    {"Ent.MaxL", TEXT_MAXL_WORD, PAYLOAD_INT, 0, 1},
    {"Ent.SingleLine", TEXT_SINGLELINE_WORD, PAYLOAD_FLAG, 0, 1},
    {"Ent.Editable", TEXT_EDITABLE_WORD, PAYLOAD_FLAG, 0, 1},
    {"Ent.Qhelp", TEXT_QHELP_WORD, PAYLOAD_FLAG, 0},
    {"Ent.Check", TEXT_CHECK_WORD, PAYLOAD_INT, 0},
};

const char *const kCallbacks[] = {"activateCallback",     "destroyCallback",
                                  "focusCallback",        "gainPrimaryCallback",
                                  "helpCallback",         "losePrimaryCallback",
                                  "losingFocusCallback",  "modifyVerifyCallback",
                                  "motionVerifyCallback", "valueChangedCallback"};
// Runs parallel to kAccess: index 2 is "Boolean doit" here and "cbs->doit" there. Only this array
// is counted, and kMemberCount also bounds lookups in kAccess, so a new member must go into both
// at the same place.
const char *const kMembers[] = {"int reason",
                                "XEvent *event",
                                "Boolean doit",
                                "XmTextPosition currInsert",
                                "XmTextPosition newInsert",
                                "XmTextPosition startPos",
                                "XmTextPosition endPos",
                                "XmTextBlock text"};
const char *const kAccess[] = {"cbs->reason",   "cbs->event",    "cbs->doit",
                               "cbs->currInsert", "cbs->newInsert", "cbs->startPos",
                               "cbs->endPos",   "cbs->text"};
const char *const kHelpFuncs[] = {
    "XmTextFieldGetCursorPosition(Widget widget)",
    "XmTextFieldGetEditable(Widget widget)",
    "XmTextFieldGetInsertionPosition(Widget widget)",
    "XmTextFieldGetLastPosition(Widget widget)",
    "XmTextFieldGetSelection(Widget widget)",
    "XmTextFieldGetSelectionPosition(Widget w,XmTextPosition left,XmTextPosition right)",
    "XmTextFieldGetString(Widget widget)",
    "XmTextFieldGetSubstring(Widget w,XmTextPosition start,int num,int buf_size,char *buf)",
    "XmTextFieldInsert(Widget widget, XmTextPosition position, char *value)",
    "XmTextFieldReplace(Widget w,XmTextPosition from_pos,XmTextPosition to_pos,char *value)",
    "XmTextFieldSetCursorPosition(Widget widget, XmTextPosition position)",
    "XmTextFieldSetEditable(Widget widget, Boolean state)",
    "XmTextFieldSetInsertionPosition(Widget widget, XmTextPosition position)",
    "XmTextFieldSetMaxLength(Widget widget, int max_length)",
    "XmTextFieldSetString(Widget widget, char *value)",
    "XmTextFieldShowPosition(Widget widget, XmTextPosition position)"};

constexpr int kCallbackCount = sizeof kCallbacks / sizeof kCallbacks[0];
constexpr int kMemberCount = sizeof kMembers / sizeof kMembers[0];
constexpr int kHelpFuncCount = sizeof kHelpFuncs / sizeof kHelpFuncs[0];

/* The check kinds in the order of the page's option menu, with the filter
   that the generated program attaches. */
const struct {
  // The row number is the value kept in TEXT_CHECK_WORD, so 3 means the letter check. AddDialog
  // makes the menu entries from the same rows, which keeps menu and stored value in step;
  // reordering the rows would change the meaning of records already saved.
  int label;
  const char *filter;
} kChecks[TEXT_CHECK_KINDS] = {
    {ENTRY_CHECK_NOTHING, nullptr},
    {ENTRY_CHECK_INT, "ModifyVerifyCheckOnIntCb"},
    {ENTRY_CHECK_FLOAT, "ModifyVerifyCheckOnFloatCb"},
    {ENTRY_CHECK_LETTER, "ModifyVerifyCheckOnLetterCb"},
    {ENTRY_CHECK_BIN, "ModifyVerifyCheckOnBinCb"},
    {CHECK_ON_OCT, "ModifyVerifyCheckOnOctCb"},
    {ENTRY_CHECK_CNAME, "ModifyVerifyCheckOnCNameCb"},
    {ENTRY_CHECK_HEX, "ModifyVerifyCheckOnHexCb"},
};

/* The controls of the open page; one text-field page is open at a time. */
struct EntryPage {
  // AddDialog overwrites these handles for each page it builds, and SetWidget and SetData find the
  // controls only here.
  Widget length, value, resize, editable, qhelp, check;
} g_page;

bool IsSet(const char *s) { return s && *s; }
const char *Txt(const WidRec *w) { return PayloadText(w, TEXT_TXT_WORD); }

// Gives a fresh record its starting state: editing on, at most 256 characters, and check kind 0,
// which attaches no filter. Payload words not set here keep what the record came with.
int New(WidRec *w) {
  TypeNameIfUnnamed(w, "textField");
  w->Active = 1;
  SetPayloadInt(w, TEXT_EDITABLE_WORD, 1);
  SetPayloadInt(w, TEXT_MAXL_WORD, 256);
  SetPayloadInt(w, TEXT_CHECK_WORD, 0);
  return 1;
}

/* The bare field while it is placed: no height, the field keeps its own. */
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  // The widget carries its record as user data, so code that holds only the widget can get back to
  // the record. AddFull does the same.
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeAddArg(args, XmNcursorPositionVisible, False);
  TypeAddArg(args, XmNeditable, False);
  TypeAddGeometry(args, w, false);
  w->Live = XmCreateTextField(parent, const_cast<char *>("textField"), args.data(),
                              static_cast<Cardinal>(args.size()));
  // XmCreateTextField makes a single widget without a scrolled window around it, so there is no
  // outer widget to record.
  w->Outer = nullptr;
  return w->Live ? 1 : 0;
}

/* The full preview: never editable and without the input check, which
   acts only in the generated program. */
int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, false);
  TypeAddArg(args, XmNeditable, False);
  TypeAddArg(args, XmNcursorPositionVisible, False);
  TypeAddArg(args, XmNresizeWidth, PayloadInt(w, TEXT_SINGLELINE_WORD) ? True : False);
  if (IsSet(Txt(w))) TypeAddArg(args, XmNvalue, reinterpret_cast<XtArgVal>(Txt(w)));
  // A maximum of 0 stands for none in the record, so it is left out and not passed on as a literal
  // length.
  if (PayloadInt(w, TEXT_MAXL_WORD)) TypeAddArg(args, XmNmaxLength, PayloadInt(w, TEXT_MAXL_WORD));
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  Cardinal fixed = static_cast<Cardinal>(args.size());
  Cardinal count = fixed;
  // The vector must reach its final size before its data pointer is handed out, because
  // SetResourceArgs writes into it directly and moves count on. With 8 fixed arguments and a
  // resource count of 3 it holds 8 + 6 + 30 = 44 entries.
  args.resize(fixed + 2 * static_cast<size_t>(CountResources(w)) + 30);
  SetResourceArgs(w, args.data(), &count);
  w->Live = XmCreateTextField(parent, const_cast<char *>("textField"), args.data(), count);
  // Runs before the check for a failed creation, so the resource values are released either way.
  // The range starts at fixed because the arguments before it were not made by SetResourceArgs.
  FreeResourceArgs(w, args.data(), fixed, count);
  if (!w->Live) return 0;
  w->Outer = nullptr;
  // Overriding replaces only the binding of button 2 and leaves the field's other translations in
  // place.
  XtOverrideTranslations(w->Live, XtParseTranslationTable("<Btn2Down>:   move-destination()"));
  return 1;
}

/* ---- the quick-help mark ------------------------------------------------ */

/* The record's attachment of one side, made zero-filled when missing. */
AttRec *Attachment(WidRec *w, int side) {
  if (!w->Att[side]) w->Att[side] = DBG_NEW(AttRec);
  return w->Att[side];
}

// Frees the widget name before the attachment that holds it, then clears the slot. The null slot
// is what lets Attachment make a new one later and what GeneratePosition reads as "not attached".
void DropAttachment(WidRec *w, int side) {
  AttRec *a = w->Att[side];
  if (!a) return;
  DbgFree(a->WidId, AT);
  DbgFree(a, AT);
  w->Att[side] = nullptr;
}

/*
 * "Quickhelp widget" changed: in a dynamic container the field is tied to
 * the bottom of the form (left, right and bottom attached to the form) or
 * loosened again at once, on the record. Elsewhere nothing changes.
 */
void QuickhelpToggledCb(Widget toggle, XtPointer client, XtPointer) {
  WidRec *w = static_cast<WidRec *>(client);
  // The record is changed only in a dynamic container; for other parents the toggle matters only
  // when SetData stores it.
  if (!w || ManagerParentType(w) != WT_DYNAMIC) return;
  const int sides[] = {ATT_LEFT, ATT_RIGHT, ATT_BOTTOM};
  if (PageToggleState(toggle)) {
    for (int side : sides) {
      AttRec *a = Attachment(w, side);
      if (!a) continue;
      a->Type = ATTACH_FORM;
      // A side tied to the form names no sibling widget, so a name left from an earlier attachment
      // is freed and cleared. The top side is not touched, so a field without a top attachment
      // ends up in the POS_TEXT_BOTTOM case of GeneratePosition.
      DbgFree(a->WidId, AT);
      a->WidId = nullptr;
    }
  } else {
    for (int side : sides) DropAttachment(w, side);
  }
  // Called after both branches, once the record is final, so that the attachments shown match it.
  HostShowAttachments(w);
}

/* ---- the attribute page ------------------------------------------------ */

int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  EntryPage &p = g_page;
  CreateLabelAt(form, 17, 8, ENTRY_LENGTH);
  p.length = CreateTextAt(form, 24, 38, 8, 4);
  CreateLabelAt(form, 17, 11, ENTRY_VALUE);
  p.value = CreateTextAt(form, 24, 38, 11, 255);
  p.resize = CreateToggleAt(form, 22, 22, ENTRY_RESIZE_WIDTH, False);
  p.editable = CreateToggleAt(form, 22, 24, ENTRY_EDITABLE, False);
  p.qhelp = CreateToggleAt(form, 22, 26, ENTRY_QUICKHELP, False);
  // The pulldown and its entries have to exist before the option menu is tied to them through
  // XmNsubMenuId. The first entry, kind 0, is made the menu history, so a page that sets no index
  // shows "no check".
  Widget pulldown = XmCreatePulldownMenu(form, const_cast<char *>("OptionSubmenu"), nullptr, 0);
  Widget first = nullptr;
  for (const auto &c : kChecks) {
    Widget entry = CreateOptionEntry(pulldown, c.label);
    if (!first) first = entry;
  }
  p.check = CreateOptionMenuAt(form, 22, 38, 19, ENTRY_CHECK_TITEL);
  XtVaSetValues(p.check, XmNsubMenuId, pulldown, XmNmenuHistory, first, nullptr);

  // Return in the ID field leads to the value field, Return in the value or length field leads to
  // the message's widget, and Return there runs the OK callback with the record.
  if (r->IdField) XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), p.value);
  if (m->widget) {
    XtAddCallback(p.value, XmNactivateCallback, HostSetFocusCb(), m->widget);
    XtAddCallback(p.length, XmNactivateCallback, HostSetFocusCb(), m->widget);
    XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  }
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets.html#1286"));
  XtAddCallback(p.qhelp, XmNvalueChangedCallback, QuickhelpToggledCb, w);

  // The controls are filled according to why the page was opened. For any other purpose they stay
  // as created, and the page still counts as built.
  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      XmToggleButtonSetState(p.editable, True, False);
      TypeNameIfUnnamed(w, "textField");
      PageShowText(r->ResNameField, w->ResName);
      TypeSetFieldText(p.length, "0");
      PageShowText(r->IdField, w->ID);
      break;
    case PURPOSE_EDIT: {
      XmToggleButtonSetState(p.editable, PayloadInt(w, TEXT_EDITABLE_WORD) ? True : False, False);
      XmToggleButtonSetState(p.resize, PayloadInt(w, TEXT_SINGLELINE_WORD) ? True : False, False);
      // The last argument False sets the state without calling the value-changed callbacks.
      // QuickhelpToggledCb is already registered at this point, so notifying would rewrite the
      // record's attachments merely by opening the page.
      XmToggleButtonSetState(p.qhelp, PayloadInt(w, TEXT_QHELP_WORD) ? True : False, False);
      PageShowText(p.value, Txt(w));
      PageShowText(r->ResNameField, w->ResName);
      if (PayloadInt(w, TEXT_MAXL_WORD)) SetTextInt(p.length, PayloadInt(w, TEXT_MAXL_WORD));
      int32_t check = PayloadInt(w, TEXT_CHECK_WORD);
      // Menu indexes count from 1 while check kinds count from 0, so the float check, kind 2,
      // selects index 3. Kind 0 needs no call because the first entry is already shown, and values
      // outside the table are ignored.
      if (check >= 1 && check < TEXT_CHECK_KINDS) QOptionSetIndex(p.check, check + 1);
      break;
    }
    default:
      break;
  }
  return 1;
}

int SetWidget(WidRec *, MsgRec *m) {
  Widget live = m ? m->widget : nullptr;
  // Without a live preview there is nothing to update, and that counts as success.
  if (!IsLiveWidget(live, AT)) return 1;
  const EntryPage &p = g_page;
  std::vector<Arg> args;
  int32_t length = EntryLengthOf(p.length);
  // A length of 0 means no maximum and is not sent, so the live field keeps the maximum it has.
  if (length) TypeAddArg(args, XmNmaxLength, length);
  TypeAddArg(args, XmNresizeWidth, PageToggleState(p.resize) ? True : False);
  /* The preview stays read-only: "Editable" acts in the generated program. */
  OwnedText value(PageFieldText(p.value));
  // The argument only points at the text, so the OwnedText must live until XtSetValues has run. A
  // missing text is sent as an empty string, which clears the preview.
  TypeAddArg(args, XmNvalue, reinterpret_cast<XtArgVal>(value ? value.get() : ""));
  XtSetValues(live, args.data(), static_cast<Cardinal>(args.size()));
  return 1;
}

int SetData(WidRec *w) {
  const EntryPage &p = g_page;
  // Held as a plain pointer, unlike in SetWidget, because the record takes ownership of the text
  // through SetPayloadText. Freeing it here would leave the payload pointing at released memory.
  char *value = PageFieldText(p.value);
  SetPayloadText(w, TEXT_TXT_WORD, value ? value : DbgStrdup("", AT));
  SetPayloadInt(w, TEXT_EDITABLE_WORD, PageToggleState(p.editable));
  SetPayloadInt(w, TEXT_SINGLELINE_WORD, PageToggleState(p.resize));
  SetPayloadInt(w, TEXT_QHELP_WORD, PageToggleState(p.qhelp));
  SetPayloadInt(w, TEXT_MAXL_WORD, EntryLengthOf(p.length));
  // Turns the menu index back into a check kind, the reverse of the step in AddDialog: index 4
  // gives 3, the letter check. A menu that is gone or an index outside the table gives 0.
  int check = IsLiveWidget(p.check, AT) ? QOptionGetIndex(p.check) - 1 : 0;
  SetPayloadInt(w, TEXT_CHECK_WORD, check >= 0 && check < TEXT_CHECK_KINDS ? check : 0);
  return 1;
}

/* ---- position and generated code ---------------------------------------- */

int SetPosition(WidRec *w, MsgRec *m) {
  if (!m) {
    XtWarning("EntrySetPosition: MSG is NULL !!!");
    return 0;
  }
  // The manager works from the state in the message, so it must be set before the call.
  m->state = POS_XYW;
  return ManagerSetPosition(w, m);
}

int GeneratePosition(WidRec *w, MsgRec *m) {
  if (!m) return 0;
  // Without a bottom attachment the field is placed by POS_XYW; with a bottom but no top, by
  // POS_TEXT_BOTTOM. With both, the state the message arrived with is passed on unchanged.
  if (!w->Att[ATT_BOTTOM])
    m->state = POS_XYW;
  else if (!w->Att[ATT_TOP])
    m->state = POS_TEXT_BOTTOM;
  return ManagerGeneratePosition(w, m);
}

// Writes the C statements that create this field. They append to args and n, which the surrounding
// generated code must already have declared and set, and the creation call comes after the last
// XtSetArg because it uses the final n.
int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  const char *id = w->ID ? w->ID : "";
  // Only departures from Motif's defaults are written: a text field is editable and does not
  // resize its width unless told to. A maximum of 256 gives "XtSetArg(args[n], XmNmaxLength, 256);
  // n++;", and 0 writes no line.
  if (!PayloadInt(w, TEXT_EDITABLE_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNeditable, FALSE ); n++;\n");
  if (PayloadInt(w, TEXT_SINGLELINE_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNresizeWidth, TRUE); n++;\n");
  if (PayloadInt(w, TEXT_MAXL_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNmaxLength, %d); n++;\n", PayloadInt(w, TEXT_MAXL_WORD));
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XmCreateTextField(%s, %s\"%s\", args, n);\n", id, TypeParentVariable(w), NameCast(),
            CStringLiteralText(w->ResName).c_str());
  WriteCode(f, "  XtManageChild(%s);\n\n", id);
  if (IsSet(Txt(w)))
    WriteCode(f, "  XmTextSetString(%s, %s\"%s\");\n\n", id, NameCast(),
              CStringLiteralText(Txt(w)).c_str());
  // The filter is attached after the initial text has been set, so that text does not pass through
  // the check when the generated program starts.
  if (const char *filter = EntryCheckFilter(PayloadInt(w, TEXT_CHECK_WORD)))
    WriteCode(f, "  XtAddCallback(%s, XmNmodifyVerifyCallback, (XtCallbackProc) %s, NULL);\n\n",
              id, filter);
  return 1;
}

}  // namespace

const PayloadTable kEntryPayload = {"entry", TEXT_WORDS, kEntryFields,
                                    PayloadFieldCount(kEntryFields)};

// Kind 3 gives "ModifyVerifyCheckOnLetterCb"; 0, -1 and 8 give null, on which Generate writes no
// callback. The range test keeps a damaged stored value from reading past the table.
const char *EntryCheckFilter(int32_t check) {
  return check >= 0 && check < TEXT_CHECK_KINDS ? kChecks[check].filter : nullptr;
}

int32_t EntryLengthOf(Widget field) {
  OwnedText text(PageFieldText(field));
  if (!text) return 0;
  char *end = nullptr;
  long value = strtol(text.get(), &end, 10);
  // Text without a leading number leaves end at the start and gives 0, as do negative numbers and,
  // where long has 64 bits, values above the int32_t range. Trailing characters are ignored:
  // "12abc" gives 12.
  if (end == text.get() || value < 0 || value > 0x7fffffffL) return 0;
  return static_cast<int32_t>(value);
}

// The answer -1 means "not mine", while 0 is a real answer. The MsgAnswer functions used here must
// therefore not return negative values, or EntryClassMessage would go on to treat the message as
// unanswered.
int EntryVocabulary(int msg, MsgRec *m) {
  switch (msg) {
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kCallbacks, kCallbackCount);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, kCallbackCount);
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmTextVerifyCallbackStruct");
    case MSG_GET_CBS_MEMBERS:
      return MsgAnswerItems(m, kMembers, kMemberCount);
    case MSG_GET_CBS_MEMBER:
      return MsgAnswerIndexed(m, kAccess, kMemberCount);
    case MSG_GET_CBS_MEMBER_COUNT:
      return MsgAnswerCount(m, kMemberCount);
    default:
      return -1;
  }
}

/* Save, load, copy and free go through the payload table (base handler). */
int EntryClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  // Asked before the switch, and any answer from 0 up is final, so a case added below for one of
  // these messages would not be reached.
  int vocabulary = EntryVocabulary(msg, m);
  if (vocabulary >= 0) return vocabulary;
  switch (msg) {
    case MSG_NEW:
      return New(w);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_ADD_DIALOG:
      return AddDialog(parent, w, m);
    case MSG_SET_WIDGET:
      return SetWidget(w, m);
    case MSG_SET_DATA:
      return SetData(w);
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_SET_POSITION:
      return SetPosition(w, m);
    case MSG_GENERATE_POSITION:
      return GeneratePosition(w, m);
    case MSG_GET_HELPFUNCS:
      return MsgAnswerItems(m, kHelpFuncs, kHelpFuncCount);
    case MSG_GET_HELPFUNC_COUNT:
      return MsgAnswerCount(m, kHelpFuncCount);
    case MSG_GET_HELPFUNC:
      return MsgAnswerIndexed(m, kHelpFuncs, kHelpFuncCount);
    default:
      return ClassFallback(WT_TEXTFIELD, msg, parent, w, m);
  }
}
