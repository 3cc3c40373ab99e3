/*
 * Handles the messages for a multi-line text inside its own scrolled window, from the default
 * record through preview and attribute page to the generated Motif code. SEntryClassMessage first
 * offers a message to the vocabulary shared with the text field, then tries its own cases, and
 * finally passes the rest to ClassFallback. AddDialog stores the page's controls in one file-wide
 * structure, which SetWidget reads to update the preview and SetData reads to fill the record.
 * AddDialog therefore has to run before either of them. The full preview and the generated code
 * both work from the record's payload words.
 */
#include "types/s_entry.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/uihelpers.h"
#include "foundation/windows.h"
#include "model/codenames.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/resname.h"
#include "model/resources.h"
#include "types/entry.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/Form.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <vector>

#define AT __FILE__, __LINE__

namespace {

const PayloadField kSEntryFields[] = {
    {"Ent.Txt", TEXT_TXT_WORD, PAYLOAD_TEXT, 0, 1},
    {"Ent.MaxL", TEXT_MAXL_WORD, PAYLOAD_INT, 0, 1},
    {"Ent.Editable", TEXT_EDITABLE_WORD, PAYLOAD_FLAG, 0, 1},
    {"Ent.Wrap", TEXT_WRAP_WORD, PAYLOAD_FLAG, 0},
    {"Ent.Hor", TEXT_HOR_WORD, PAYLOAD_FLAG, 1},
    {"Ent.Ver", TEXT_VER_WORD, PAYLOAD_FLAG, 1},
};

// One string per function. Neighbouring literals without a comma join into one entry, as the
// three-part declarations here would if split further; a comma forgotten between two functions
// would merge them silently and lower the count.
const char *const kHelpFuncs[] = {
    "XmTextDisableRedisplay(Widget widget)",
    "XmTextEnableRedisplay(Widget widget)",
    "XmTextFindString(Widget w,XmTextPosition start,char *string,XmTextDirection "
    "dir,XmTextPosition *pos)",
    "XmTextGetCursorPosition(Widget widget)",
    "XmTextGetEditable(Widget widget)",
    "XmTextGetInsertionPosition(Widget widget)",
    "XmTextGetLastPosition(Widget widget)",
    "XmTextGetSelection(Widget widget)",
    "XmTextGetSelectionPosition(Widget widget,XmTextPosition left,XmTextPosition right)",
    "XmTextGetString(Widget widget)",
    "XmTextGetSubstring(Widget w,XmTextPosition start,int num_chars,int buf_size,char *buf)",
    "XmTextInsert(Widget widget, XmTextPosition position, char *value)",
    "XmTextReplace(Widget w,XmTextPosition from_pos,XmTextPosition to_pos,char *value)",
    "XmTextSetCursorPosition(Widget widget, XmTextPosition position)",
    "XmTextSetEditable(Widget widget, Boolean state)",
    "XmTextSetInsertionPosition(Widget widget, XmTextPosition position)",
    "XmTextSetMaxLength(Widget widget, int max_length)",
    "XmTextSetString(Widget widget, char *value)",
    "XmTextScroll(Widget widget, int lines)",
    "XmTextShowPosition(Widget widget, XmTextPosition position)"};
constexpr int kHelpFuncCount = sizeof kHelpFuncs / sizeof kHelpFuncs[0];

/* The controls of the open page; one scrolled-text page is open at a time. */
struct SEntryPage {
  // Filled by AddDialog and then read by the editor button, SetWidget and SetData. A second page
  // opened meanwhile would redirect all of them to its own controls.
  Widget length, value, editable, wrap, hor, ver;
} g_page;

bool IsSet(const char *s) { return s && *s; }
const char *Txt(const WidRec *w) { return PayloadText(w, TEXT_TXT_WORD); }
// Reduces a payload word to exactly True or False, because a Boolean is narrower than an int and
// could cut off a larger value.
Boolean Flag(const WidRec *w, int word) { return PayloadInt(w, word) ? True : False; }

// The flags are set outright, so earlier values are overwritten. Text and maximum length are not
// touched here; a length of 0 means that no limit is written.
int New(WidRec *w) {
  TypeNameIfUnnamed(w, "text");
  w->Active = 1;
  SetPayloadInt(w, TEXT_EDITABLE_WORD, 1);
  SetPayloadInt(w, TEXT_WRAP_WORD, 0);
  SetPayloadInt(w, TEXT_HOR_WORD, 1);
  SetPayloadInt(w, TEXT_VER_WORD, 1);
  return 1;
}

int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeAddArg(args, XmNscrollHorizontal, True);
  TypeAddArg(args, XmNscrollVertical, True);
  TypeAddArg(args, XmNeditMode, XmMULTI_LINE_EDIT);
  TypeAddArg(args, XmNcursorPositionVisible, False);
  TypeAddArg(args, XmNeditable, False);
  w->Live = XmCreateScrolledText(parent, const_cast<char *>("text"), args.data(),
                                 static_cast<Cardinal>(args.size()));
  // XmCreateScrolledText returns the text widget, not the window around it. The scrolled window is
  // the text's parent, and it is kept apart as the outermost widget of this record.
  w->Outer = w->Live ? XtParent(w->Live) : nullptr;
  return w->Live ? 1 : 0;
}

/* The full preview: static scroll bars and read-only, whatever the record
   says about the generated program. */
int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNscrollBarDisplayPolicy, XmSTATIC);
  TypeAddArg(args, XmNeditable, False);
  TypeAddArg(args, XmNcursorPositionVisible, False);
  TypeAddArg(args, XmNwordWrap, Flag(w, TEXT_WRAP_WORD));
  TypeAddArg(args, XmNscrollHorizontal, Flag(w, TEXT_HOR_WORD));
  TypeAddArg(args, XmNscrollVertical, Flag(w, TEXT_VER_WORD));
  // An empty text is left out, so the widget starts with its own empty value.
  if (IsSet(Txt(w))) TypeAddArg(args, XmNvalue, reinterpret_cast<XtArgVal>(Txt(w)));
  TypeAddArg(args, XmNeditMode, XmMULTI_LINE_EDIT);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  // Marks where the arguments set above end. What SetResourceArgs appends lies from here up to
  // count, and that range is what gets released after creation.
  Cardinal fixed = static_cast<Cardinal>(args.size());
  Cardinal count = fixed;
  // SetResourceArgs writes through a bare pointer and cannot enlarge the vector, so the room must
  // be there beforehand: with 3 resources, 6 slots plus 30 spare ones follow the fixed part.
  // data() is taken after this step because resizing may move the storage.
  args.resize(fixed + 2 * static_cast<size_t>(CountResources(w)) + 30);
  SetResourceArgs(w, args.data(), &count);
  w->Live = XmCreateScrolledText(parent, const_cast<char *>("text"), args.data(), count);
  // Comes before the check for a failed creation, so the resource values are released on that path
  // too.
  FreeResourceArgs(w, args.data(), fixed, count);
  if (!w->Live) return 0;
  w->Outer = XtParent(w->Live);
  // Replaces the text widget's own binding for a button 2 press; its other bindings stay in force.
  XtOverrideTranslations(w->Live, XtParseTranslationTable("<Btn2Down>:   move-destination()"));
  return 1;
}

/* ---- the attribute page ------------------------------------------------ */

/* The "....." button: the scratch editor on the value field's text, with
   word wrap as the page's toggle shows it. */
void OpenEditorCb(Widget, XtPointer, XtPointer) {
  HostOpenScratchEditor(PageToggleState(g_page.wrap));
}

// Creates the controls, links them for keyboard use and then loads them for the host's current
// command. Without a form or page record nothing is built and the answer is 0.
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  SEntryPage &p = g_page;
  CreateLabelAt(form, 17, 8, ENTRY_LENGTH);
  p.length = CreateTextAt(form, 24, 38, 8, 4);
  CreateLabelAt(form, 17, 11, ENTRY_VALUE);
  /* Beyond the builder's limit: the value has no maximum length. */
  p.value = CreateTextAt(form, 24, 38, 11, 4096);
  HostSetLabelTextField(p.value);
  Widget editor = CreatePushAt(form, 22, 24, 11, 14, ENTRY_EDITOR);
  // Ties the button's top and bottom to those of the value field, so that both keep the same
  // height when the form is laid out.
  XtVaSetValues(editor, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, p.value,
                XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, p.value, nullptr);
  p.editable = CreateToggleAt(form, 1, 14, ENTRY_EDITABLE, True);
  p.wrap = CreateToggleAt(form, 24, 23, ENTRY_WRAP, False);
  p.hor = CreateToggleAt(form, 24, 26, ENTRY_HOR, False);
  p.ver = CreateToggleAt(form, 24, 29, ENTRY_VER, False);

  // Return moves the focus along: from the ID field to the value, from there to m->widget, whose
  // activation runs the OK callback with this record. The client data names the next stop.
  if (r->IdField) XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), p.value);
  if (m->widget) {
    XtAddCallback(p.value, XmNactivateCallback, HostSetFocusCb(), m->widget);
    XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  }
  XtAddCallback(editor, XmNactivateCallback, OpenEditorCb, nullptr);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets.html#1521"));

  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      TypeNameIfUnnamed(w, "text");
      PageShowText(r->ResNameField, w->ResName);
      PageShowText(r->IdField, w->ID);
      // Only the scroll bar toggles need setting here; the other two already start in the state
      // that New gives the record, editable on and wrap off.
      XmToggleButtonSetState(p.hor, True, False);
      XmToggleButtonSetState(p.ver, True, False);
      break;
    case PURPOSE_EDIT:
      XmToggleButtonSetState(p.editable, Flag(w, TEXT_EDITABLE_WORD), False);
      XmToggleButtonSetState(p.wrap, Flag(w, TEXT_WRAP_WORD), False);
      XmToggleButtonSetState(p.hor, Flag(w, TEXT_HOR_WORD), False);
      XmToggleButtonSetState(p.ver, Flag(w, TEXT_VER_WORD), False);
      PageShowText(p.value, Txt(w));
      PageShowText(r->ResNameField, w->ResName);
      // A maximum length of 0 leaves the field blank instead of showing a zero.
      if (PayloadInt(w, TEXT_MAXL_WORD)) SetTextInt(p.length, PayloadInt(w, TEXT_MAXL_WORD));
      break;
    default:
      break;
  }
  return 1;
}

// Here m->widget is the live preview, unlike in AddDialog, where it is the control that confirms
// the page. The record is not changed.
int SetWidget(MsgRec *m) {
  Widget live = m ? m->widget : nullptr;
  if (!IsLiveWidget(live, AT)) return 1;
  const SEntryPage &p = g_page;
  std::vector<Arg> args;
  // A length of 0 adds no argument, so the preview keeps the maximum it has.
  int32_t length = EntryLengthOf(p.length);
  if (length) TypeAddArg(args, XmNmaxLength, length);
  /* The preview stays read-only: "Editable" acts in the generated program. */
  OwnedText value(PageFieldText(p.value));
  // The argument holds a bare pointer into value, which must therefore stay alive until
  // XtSetValues has returned. A missing text is shown as an empty one.
  TypeAddArg(args, XmNvalue, reinterpret_cast<XtArgVal>(value ? value.get() : ""));
  TypeAddArg(args, XmNwordWrap, PageToggleState(p.wrap) ? True : False);
  TypeAddArg(args, XmNscrollHorizontal, PageToggleState(p.hor) ? True : False);
  TypeAddArg(args, XmNscrollVertical, PageToggleState(p.ver) ? True : False);
  XtSetValues(live, args.data(), static_cast<Cardinal>(args.size()));
  return 1;
}

int SetData(WidRec *w) {
  const SEntryPage &p = g_page;
  char *value = PageFieldText(p.value);
  // The text is handed on without being freed here. The replacement for a null result is allocated
  // as well, so both branches pass a string of the same kind.
  SetPayloadText(w, TEXT_TXT_WORD, value ? value : DbgStrdup("", AT));
  SetPayloadInt(w, TEXT_EDITABLE_WORD, PageToggleState(p.editable));
  SetPayloadInt(w, TEXT_MAXL_WORD, EntryLengthOf(p.length));
  SetPayloadInt(w, TEXT_WRAP_WORD, PageToggleState(p.wrap));
  SetPayloadInt(w, TEXT_HOR_WORD, PageToggleState(p.hor));
  SetPayloadInt(w, TEXT_VER_WORD, PageToggleState(p.ver));
  return 1;
}

// Apart from the edit mode, a setting is written only where it differs from Motif's default. A
// record as New leaves it, editable, without wrap and with both scroll bars, yields just the edit
// mode line before the resources.
int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  const char *id = w->ID ? w->ID : "";
  WriteCode(f, "  XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT ); n++;\n");
  if (!PayloadInt(w, TEXT_EDITABLE_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNeditable, FALSE ); n++;\n");
  if (PayloadInt(w, TEXT_MAXL_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNmaxLength, %d); n++;\n", PayloadInt(w, TEXT_MAXL_WORD));
  if (PayloadInt(w, TEXT_WRAP_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNwordWrap, TRUE); n++;\n");
  if (!PayloadInt(w, TEXT_HOR_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNscrollHorizontal, FALSE); n++;\n");
  if (!PayloadInt(w, TEXT_VER_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNscrollVertical, FALSE); n++;\n");
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XmCreateScrolledText(%s, %s\"%s\", args, n);\n", id, TypeParentVariable(w), NameCast(),
            CStringLiteralText(w->ResName).c_str());
  WriteCode(f, "  XtManageChild(%s);\n\n", id);
  // The value is set by a call on the finished widget, so these lines must follow the creation
  // line.
  if (IsSet(Txt(w))) {
    WriteCode(f, "  XmTextSetString(%s,%s\"", id, NameCast());
    WriteEscapedString(Txt(w), f);
    WriteCode(f, " \");\n\n");
  }
  return 1;
}

}  // namespace

const PayloadTable kSEntryPayload = {"s_entry", TEXT_WORDS, kSEntryFields,
                                     PayloadFieldCount(kSEntryFields)};

/* Save, load, copy and free go through the payload table (base handler). */
int SEntryClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  // A result of zero or more is the final answer; a negative one means the shared vocabulary does
  // not know the message. The cases below are thus reached only for messages it declines.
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
      return SetWidget(m);
    case MSG_SET_DATA:
      return SetData(w);
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_GET_HELPFUNCS:
      return MsgAnswerItems(m, kHelpFuncs, kHelpFuncCount);
    case MSG_GET_HELPFUNC_COUNT:
      return MsgAnswerCount(m, kHelpFuncCount);
    case MSG_GET_HELPFUNC:
      return MsgAnswerIndexed(m, kHelpFuncs, kHelpFuncCount);
    default:
      return ClassFallback(WT_SCROLLED_TEXT, msg, parent, w, m);
  }
}
