/*
 * Builds, edits and generates code for a Motif arrow button. Messages enter through
 * ArrowClassMessage, which hands each one to a helper or passes it to ClassFallback. The helpers
 * share the record's three payload words: the attribute page shows them on edit, SetData writes
 * the page's choices back into them, and the preview and generated code are built from them.
 * SetWidget instead reads the open page directly, through the same two getters that SetData uses.
 */
#include "types/arrow.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/project.h"
#include "model/resources.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/ArrowB.h>
#include <Xm/ArrowBG.h>
#include <Xm/Form.h>
#include <Xm/ToggleB.h>

#include <vector>

#define AT __FILE__, __LINE__

namespace {

// Each row ties a project file key to its payload word.
const PayloadField kArrowFields[] = {
    {"Arw.ADir", ARROW_DIRECTION_WORD, PAYLOAD_INT, 0, 1},
    {"Arw.MClick", ARROW_MULTICLICK_WORD, PAYLOAD_INT, 0, 1},
    {"Arw.IsGad", ARROW_GADGET_WORD, PAYLOAD_FLAG, 0, 1},
};

// The length 5 is repeated by hand in ArrowClassMessage, for both the list and the count, so a new
// entry needs both changed.
const char *const kCallbacks[] = {"activateCallback", "armCallback", "destroyCallback",
                                  "disarmCallback", "helpCallback"};
// Runs parallel to kAccess: entry i here declares what entry i there reads, and both lengths are
// given as 3 in ArrowClassMessage.
const char *const kMembers[] = {"int reason", "XEvent *event", "int click_count"};
const char *const kAccess[] = {"cbs->reason", "cbs->event", "cbs->click_count"};

// The position is the stored direction and also Motif's own value: 0 up, 1 down, 2 left, 3 right.
// Reordering would change the meaning of saved records.
const int kDirectionLabels[4] = {ARROW_UP, ARROW_DOWN, ARROW_LEFT, ARROW_RIGHT};

/* The bare arrow while it is placed, and the geometry of the full one. */
void AddGeometry(std::vector<Arg> &args, WidRec *w) {
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  // X refuses a window with a zero side, so a record of 0 by 24 is created as 1 by 24.
  TypeAddArg(args, XmNwidth, GetWidgetWidth(w) ? GetWidgetWidth(w) : 1);
  TypeAddArg(args, XmNheight, GetWidgetHeight(w) ? GetWidgetHeight(w) : 1);
  // Lets code that holds only the widget find its record again.
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
}

int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  AddGeometry(args, w);
  Cardinal n = static_cast<Cardinal>(args.size());
  if (PayloadInt(w, ARROW_GADGET_WORD))
    w->Live = XmCreateArrowButtonGadget(parent, const_cast<char *>("arrowButton"), args.data(), n);
  else
    w->Live = XmCreateArrowButton(parent, const_cast<char *>("arrowButton"), args.data(), n);
  w->Outer = nullptr;
  return w->Live ? 1 : 0;
}

/* The full preview: always a widget; the multi-click rule is not shown. */
int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  // Only sets aside room; the argument count passed on is still the vector's size.
  args.reserve(static_cast<size_t>(CountResources(w)) * 2 + 30);
  AddGeometry(args, w);
  TypeAddArg(args, XmNarrowDirection, PayloadInt(w, ARROW_DIRECTION_WORD));
  TypeCreateWithResources(parent, w, "arrowButton", XmCreateArrowButton, args);
  if (!w->Live) return 0;
  w->Outer = nullptr;
  // Adds the middle button and keeps the other translations. A gadget has no translations of its
  // own, so this depends on the preview being a widget.
  XtOverrideTranslations(w->Live, XtParseTranslationTable("<Btn2Down>:   ArmAndActivate()"));
  return 1;
}

/* ---- the attribute page ------------------------------------------------ */

Widget &GadgetToggle(AttrDialogRec *r) { return r->PageFlags[0]; }

int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  PrjRec *prj = GetCurrentProject();
  // Without a project or its options the toggle starts off.
  int useGadgets = prj && prj->Options && prj->Options->USeG;
  GadgetToggle(r) = CreateToggleAt(form, 1, 14, GADGET, useGadgets ? True : False);
  Widget frame = CreateFrameAt(form, 22, 38, 23, 33, ARROW_DIRECTION);
  Widget directions = CreateRadioBoxAt(frame, 22, 38, 23, -1);
  // The toggle's index becomes the direction that ArrowGetDirection returns; the positions run 23,
  // 26, 29, 32.
  for (int i = 0; i < 4; i++)
    r->StyleToggles[i] = CreateToggleAt(directions, 22, 23 + 3 * i, kDirectionLabels[i], False);
  Widget clicks = CreateRadioBoxAt(form, 17, 38, 11, -1);
  // Slot 0 must stay the "keep" toggle, because ArrowGetMultiClick tests that one alone.
  r->PolicyToggles[0] = CreateToggleAt(clicks, 22, 23, ARROW_KEEP, False);
  r->PolicyToggles[1] = CreateToggleAt(clicks, 22, 26, ARROW_DISCARD, False);

  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  if (r->IdField && m->widget)
    XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), m->widget);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets.html#3612"));

  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      XmToggleButtonSetState(r->PolicyToggles[0], True, True);
      XmToggleButtonSetState(r->StyleToggles[0], True, True);
      PageShowNewNames(r, w, "arrowButton");
      break;
    case PURPOSE_EDIT: {
      int direction = PayloadInt(w, ARROW_DIRECTION_WORD);
      // A stored value outside 0 to 3, say 7, selects no toggle; if none is chosen before OK,
      // ArrowGetDirection yields 0 and the record becomes "up".
      if (direction >= 0 && direction < 4)
        XmToggleButtonSetState(r->StyleToggles[direction], True, True);
      int multi = PayloadInt(w, ARROW_MULTICLICK_WORD);
      if (multi == 0) XmToggleButtonSetState(r->PolicyToggles[1], True, True);
      if (multi == 1) XmToggleButtonSetState(r->PolicyToggles[0], True, True);
      PageShowGadget(GadgetToggle(r), w, PayloadInt(w, ARROW_GADGET_WORD));
      PageShowText(r->ResNameField, w->ResName);
      break;
    }
    default:
      break;
  }
  return 1;
}

// Here m->widget is the arrow itself, while in AddDialog it is the widget that gets the OK
// callback. With no page or no live widget there is nothing to update, and that still counts as
// success.
int SetWidget(MsgRec *m) {
  Widget live = m ? m->widget : nullptr;
  if (!m || !m->page || !IsLiveWidget(live, AT)) return 1;
  XtVaSetValues(live, XmNarrowDirection, ArrowGetDirection(m), XmNmultiClick,
                ArrowGetMultiClick(m) ? XmMULTICLICK_KEEP : XmMULTICLICK_DISCARD, nullptr);
  return 1;
}

int SetData(WidRec *w, MsgRec *m) {
  if (!m || !m->page) return 1;
  SetPayloadInt(w, ARROW_DIRECTION_WORD, ArrowGetDirection(m));
  SetPayloadInt(w, ARROW_MULTICLICK_WORD, ArrowGetMultiClick(m));
  SetPayloadInt(w, ARROW_GADGET_WORD, PageGadgetValue(GadgetToggle(m->page), w));
  return 1;
}

/* ---- generated code ----------------------------------------------------- */

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  // Quick help forces a real widget. The 0 is written into the record itself, and must be set
  // before the creation function is chosen below.
  if (TypeHasQuickHelp(w)) SetPayloadInt(w, ARROW_GADGET_WORD, 0);
  // Up is 0 and Motif's default, so it writes nothing; left writes the argument with the value 2.
  if (PayloadInt(w, ARROW_DIRECTION_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNarrowDirection, %d); n++;\n",
              PayloadInt(w, ARROW_DIRECTION_WORD));
  if (PayloadInt(w, ARROW_MULTICLICK_WORD) != 1)
    WriteCode(f, "  XtSetArg(args[n], XmNmultiClick, XmMULTICLICK_DISCARD); n++;\n");
  // Must come before the creation call, which uses the args and n collected so far.
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = %s(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "",
            PayloadInt(w, ARROW_GADGET_WORD) ? "XmCreateArrowButtonGadget" : "XmCreateArrowButton",
            TypeParentVariable(w), NameCast(), CStringLiteralText(w->ResName).c_str());
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

}  // namespace

const PayloadTable kArrowPayload = {"arrow", ARROW_WORDS, kArrowFields,
                                    PayloadFieldCount(kArrowFields)};

// Returns the index of the first toggle that is on; no page or no choice gives 0, up.
int ArrowGetDirection(MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 0;
  for (int i = 0; i < 4; i++)
    if (PageToggleState(r->StyleToggles[i])) return i;
  return 0;
}

// Gives 1 for keep and 0 for discard, the form stored in the payload; SetWidget translates it to
// Motif's constants. Without a page the answer is 0.
int ArrowGetMultiClick(MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  return r && PageToggleState(r->PolicyToggles[0]) ? 1 : 0;
}

/* Save, load, copy and free go through the payload table (base handler). */
int ArrowClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_NEW:
      // Only names the record; direction and click rule are stored later by SetData.
      TypeNameRecord(w, "arrowButton");
      return 1;
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_ADD_DIALOG:
      return AddDialog(parent, w, m);
    case MSG_SET_WIDGET:
      return SetWidget(m);
    case MSG_SET_DATA:
      return SetData(w, m);
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kCallbacks, 5);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, 5);
    case MSG_GET_CBS_TYPE: /* the structure that holds the offered click count */
      return MsgAnswerText(m, "XmArrowButtonCallbackStruct");
    case MSG_GET_CBS_MEMBERS:
      return MsgAnswerItems(m, kMembers, 3);
    case MSG_GET_CBS_MEMBER:
      return MsgAnswerIndexed(m, kAccess, 3);
    case MSG_GET_CBS_MEMBER_COUNT:
      return MsgAnswerCount(m, 3);
    default:
      return ClassFallback(WT_ARROW, msg, parent, w, m);
  }
}
