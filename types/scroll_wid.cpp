/*
 * Supports the XwScroll strip chart as a widget type: it creates the live widget, runs its
 * attribute page and writes its C code. The payload words are the shared state: New resets them,
 * SetData fills them from the page, and AddFull and Generate turn them into resources.
 * ScrollWidClassMessage passes each message to ExtraDispatch together with kHandlers, which holds
 * these functions. SetWidget reads the page's controls instead of the payload, so it does not
 * depend on SetData having run first.
 */
#include "types/scroll_wid.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codewriter.h"
#include "model/resources.h"
#include "types/extrakit.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/ToggleB.h>
#include <Xm/WScroll.h>

#include <vector>

#define AT __FILE__, __LINE__

namespace {

// The kind of each row has to fit the accessors used on its word: the text word goes through
// PayloadText and SetPayloadText, the other four through PayloadInt and SetPayloadInt.
const PayloadField kScrollWidFields[] = {
    {"XwScroll.Sdir", SCROLL_WID_DIRECTION_WORD, PAYLOAD_INT},
    {"XwScroll.Bord", SCROLL_WID_BORDER_WORD, PAYLOAD_FLAG},
    {"XwScroll.AddV", SCROLL_WID_VALUE_WORD, PAYLOAD_FLAG},
    {"XwScroll.SHis", SCROLL_WID_HISTORY_WORD, PAYLOAD_FLAG},
    {"XwScroll.AddT", SCROLL_WID_TEXT_WORD, PAYLOAD_TEXT},
};

const char *const kCallbacks[] = {"destroyCallback", "helpCallback", "inputCallback",
                                  "resizeCallback", "exposeCallback"};
const char *const kMembers[] = {"int reason",  "XEvent *event",   "int fd",
                                "float value", "Dimension width", "Dimension height"};
const char *const kAccess[] = {"cbs->reason", "cbs->event", "cbs->fd",
                               "cbs->value",  "cbs->width", "cbs->height"};

// The 5 and the 6 are the lengths of kCallbacks and of the paired kMembers and kAccess, so a new
// entry needs its count raised here. The pair is matched by index: entry 2 is "int fd" in one and
// "cbs->fd" in the other.
const ExtraTables kTables = {
    kCallbacks, 5, "XwScrollCallbackStruct", "exposeCallback", kMembers, kAccess, 6, nullptr, 0};

const char *Text(const WidRec *w) { return PayloadText(w, SCROLL_WID_TEXT_WORD); }

// Sets every payload word, so a new record starts horizontal, with no border, value or history and
// a null text. Generate writes no XtSetArg line of its own for such a record.
int New(WidRec *w) {
  ExtraNameRecord(w, "scrollWidget");
  SetPayloadInt(w, SCROLL_WID_DIRECTION_WORD, 0);
  SetPayloadInt(w, SCROLL_WID_BORDER_WORD, 0);
  SetPayloadInt(w, SCROLL_WID_VALUE_WORD, 0);
  SetPayloadInt(w, SCROLL_WID_HISTORY_WORD, 0);
  SetPayloadText(w, SCROLL_WID_TEXT_WORD, nullptr);
  return 1;
}

// Shared by both ways of creating the widget. The userData resource points back to the record, so
// code that holds just the widget can find it.
void AddPlace(std::vector<Arg> &args, WidRec *w) {
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
}

// Passes the place and userData but none of the payload settings; AddFull is the one that applies
// those. Success is read from w->Live, so a failed creation leaves it null and answers 0.
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  AddPlace(args, w);
  w->Live = XwCreateScroll(parent, const_cast<char *>("scrollWidget"), args.data(),
                           static_cast<Cardinal>(args.size()));
  return w->Live ? 1 : 0;
}

int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  AddPlace(args, w);
  // A null text adds no argument, which leaves the widget's own default in force.
  if (Text(w)) TypeAddArg(args, XwNscrollAddtext, reinterpret_cast<XtArgVal>(Text(w)));
  TypeAddArg(args, XwNscrolldirection, PayloadInt(w, SCROLL_WID_DIRECTION_WORD));
  TypeAddArg(args, XwNscrollBorder, PayloadInt(w, SCROLL_WID_BORDER_WORD) ? True : False);
  TypeAddArg(args, XwNscrollAddvalue, PayloadInt(w, SCROLL_WID_VALUE_WORD) ? True : False);
  TypeAddArg(args, XwNscrollHistory, PayloadInt(w, SCROLL_WID_HISTORY_WORD) ? True : False);
  // The return value below comes from w->Live, so this call has to store the new widget there. The
  // lambda captures nothing and can therefore be passed as a plain function pointer.
  TypeCreateWithResources(
      parent, w, "scrollWidget",
      [](Widget p, char *n, ArgList a, Cardinal c) { return XwCreateScroll(p, n, a, c); }, args);
  return w->Live ? 1 : 0;
}

/* ---- the attribute page ------------------------------------------------ */

/* Page slots: the text in PageText; border, history and value in
   PageFlags[0..2]; Horizontal in OrientationToggle, Vertical in
   VerticalToggle. */
enum { kBorderFlag = 0, kHistoryFlag = 1, kValueFlag = 2 };

// Builds the controls first, with the toggles off, and then fills them according to the current
// command. A command other than new or edit leaves them as built.
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  CreateLabelAt(form, 17, 8, PUSH_LABEL);
  r->PageText = CreateTextAt(form, 24, 30, 8, 255);
  r->PageFlags[kBorderFlag] = CreateToggleAt(form, 22, 29, SCROLL_BORDER, False);
  r->PageFlags[kHistoryFlag] = CreateToggleAt(form, 22, 31, SCROLL_HISTORY, False);
  r->PageFlags[kValueFlag] = CreateToggleAt(form, 22, 33, SCROLL_VALUE, False);
  Widget frame = CreateFrameAt(form, 22, 38, 19, 25, SCROLL_DIRECTION);
  Widget box = CreateRadioBoxAt(frame, 22, 38, 23, -1);
  r->VerticalToggle = CreateToggleAt(box, 22, 23, SCROLL_VERTICAL, False);
  r->OrientationToggle = CreateToggleAt(box, 22, 26, SCROLL_HORIZONTAL, False);

  // The record travels as client data, so it must stay valid for as long as the button can be
  // pressed.
  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets_New.html#4071"));

  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      PageShowNewNames(r, w, "scrollWidget");
      // The last True asks for notification, which lets the radio box switch the other toggle off.
      // The separate flags below pass False, since they exclude nothing.
      XmToggleButtonSetState(r->OrientationToggle, True, True);
      break;
    case PURPOSE_EDIT:
      PageShowText(r->ResNameField, w->ResName);
      PageShowText(r->PageText, Text(w));
      XmToggleButtonSetState(r->PageFlags[kBorderFlag],
                             PayloadInt(w, SCROLL_WID_BORDER_WORD) ? True : False, False);
      XmToggleButtonSetState(r->PageFlags[kHistoryFlag],
                             PayloadInt(w, SCROLL_WID_HISTORY_WORD) ? True : False, False);
      XmToggleButtonSetState(r->PageFlags[kValueFlag],
                             PayloadInt(w, SCROLL_WID_VALUE_WORD) ? True : False, False);
      XmToggleButtonSetState(
          PayloadInt(w, SCROLL_WID_DIRECTION_WORD) ? r->VerticalToggle : r->OrientationToggle, True,
          True);
      break;
    default:
      break;
  }
  return 1;
}

/* The history flag is left to the next rebuild, and so is a change to
   vertical; horizontal applies at once. */
int SetWidget(MsgRec *m) {
  Widget live = m ? m->widget : nullptr;
  // With no page or no live widget there is nothing to apply, and the message still counts as
  // answered.
  if (!m || !m->page || !IsLiveWidget(live, AT)) return 1;
  AttrDialogRec *r = m->page;
  std::vector<Arg> args;
  // The argument list stores just the pointer, so the text has to live until XtSetValues has
  // returned; OwnedText keeps it until the function ends.
  OwnedText text(PageFieldText(r->PageText));
  if (TypeTextSet(text.get()))
    TypeAddArg(args, XwNscrollAddtext, reinterpret_cast<XtArgVal>(text.get()));
  if (PageToggleState(r->OrientationToggle)) TypeAddArg(args, XwNscrolldirection, 0);
  TypeAddArg(args, XwNscrollAddvalue, PageToggleState(r->PageFlags[kValueFlag]) ? True : False);
  TypeAddArg(args, XwNscrollBorder, PageToggleState(r->PageFlags[kBorderFlag]) ? True : False);
  XtSetValues(live, args.data(), static_cast<Cardinal>(args.size()));
  return 1;
}

// Copies the page into the record. Direction is taken from the Horizontal toggle alone: set stores
// 0, clear stores 1, so a page with neither toggle set is recorded as vertical. The text from
// PageFieldText goes to the record's owned word and is not released here.
int SetData(WidRec *w, MsgRec *m) {
  if (!m || !m->page) return 1;
  AttrDialogRec *r = m->page;
  SetPayloadInt(w, SCROLL_WID_DIRECTION_WORD, PageToggleState(r->OrientationToggle) ? 0 : 1);
  SetPayloadInt(w, SCROLL_WID_BORDER_WORD, PageToggleState(r->PageFlags[kBorderFlag]));
  SetPayloadInt(w, SCROLL_WID_VALUE_WORD, PageToggleState(r->PageFlags[kValueFlag]));
  SetPayloadInt(w, SCROLL_WID_HISTORY_WORD, PageToggleState(r->PageFlags[kHistoryFlag]));
  SetPayloadText(w, SCROLL_WID_TEXT_WORD, PageFieldText(r->PageText));
  return 1;
}

/* ---- generated code ----------------------------------------------------- */

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  // Settings that are zero write nothing. A record with border 1 and the rest zero or null gives a
  // single line from this group, the one for XwNscrollBorder.
  if (PayloadInt(w, SCROLL_WID_DIRECTION_WORD))
    WriteCode(f, "  XtSetArg(args[n], XwNscrolldirection, XwScrollVertical); n++;\n");
  if (PayloadInt(w, SCROLL_WID_BORDER_WORD))
    WriteCode(f, "  XtSetArg(args[n], XwNscrollBorder, TRUE);  n++;\n");
  if (PayloadInt(w, SCROLL_WID_VALUE_WORD))
    WriteCode(f, "  XtSetArg(args[n], XwNscrollAddvalue, TRUE);  n++;\n");
  if (PayloadInt(w, SCROLL_WID_HISTORY_WORD))
    WriteCode(f, "  XtSetArg(args[n], XwNscrollHistory, TRUE);  n++;\n");
  // The text lands between quotes in C source, where a raw quote or backslash would change the
  // literal, so it passes through CStringLiteralText first.
  if (Text(w))
    WriteCode(f, "  XtSetArg(args[n], XwNscrollAddtext, \"%s\"); n++;\n",
              CStringLiteralText(Text(w)).c_str());
  GenerateResourceCode(f, w);
  // The generated call consumes args and n, so it has to follow every XtSetArg line, including
  // those from GenerateResourceCode.
  WriteCode(f, "  %s = (Widget)XwCreateScroll(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "",
            TypeParentVariable(w), NameCast(), CStringLiteralText(w->ResName).c_str());
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

// The entries are matched by position. CreateBare and AddFull have the same signature, so swapping
// them would still compile.
const ExtraHandlers kHandlers = {WT_SCROLL_WID, New,     CreateBare, AddFull, AddDialog,
                                 SetWidget,     SetData, Generate,   &kTables};

}  // namespace

const PayloadTable kScrollWidPayload = {"scroll_wid", SCROLL_WID_WORDS, kScrollWidFields,
                                        PayloadFieldCount(kScrollWidFields)};

/* Save, load, copy and free go through the payload table (base handler). */
int ScrollWidClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  return ExtraDispatch(kHandlers, msg, parent, w, m);
}
