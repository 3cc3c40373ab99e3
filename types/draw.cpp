/*
 * Answers the class messages of a plain drawing area: creates it in the designer, fills and reads
 * its attribute page and writes its C code. DrawClassMessage is the entry point and passes
 * messages it does not list to ClassFallback. The one value of the type's own is the resize policy
 * in the payload. It travels from the page's toggles through DrawGetResizePolicy to the live
 * widget (MSG_SET_WIDGET) or to the record (MSG_SET_DATA), and from the record to AddFull and
 * Generate.
 */
#include "types/draw.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codenames.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/resources.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/ToggleB.h>

#include <vector>

#define AT __FILE__, __LINE__

namespace {

const PayloadField kDrawFields[] = {
    {"Draw.ReSi", DRAW_POLICY_WORD, PAYLOAD_INT, 0, 1},
};

const char *const kCallbacks[] = {"destroyCallback", "exposeCallback", "helpCallback",
                                  "inputCallback", "resizeCallback"};

/* The policy toggles in creation order and their policies. */
const unsigned char kPolicies[3] = {XmRESIZE_NONE, XmRESIZE_ANY, XmRESIZE_GROW};
// Runs parallel to kPolicies and to StyleToggles: index i means the same policy in each, so a
// reorder must touch both arrays. The order is not numeric, since XmRESIZE_ANY is 2 and
// XmRESIZE_GROW is 1.
const int kPolicyLabels[3] = {DRAW_NONE, DRAW_ANY, DRAW_GROW};

// Names the record already has are kept. The starting policy is the one MSG_ADD_DIALOG proposes
// for a new widget, so record and page agree.
int New(WidRec *w) {
  if (!w->ResName) w->ResName = DbgStrdup("drawingArea", AT);
  if (!w->ID) w->ID = MakeVarName(w);
  w->FrameW = 1;
  w->Active = 1;
  SetPayloadInt(w, DRAW_POLICY_WORD, XmRESIZE_ANY);
  return 1;
}

int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  TypeAddArg(args, XmNborderWidth, 1);
  // X refuses a window with a zero side, so an extent of 0 is created as 1.
  TypeAddArg(args, XmNwidth, static_cast<Dimension>(GetWidgetWidth(w) ? GetWidgetWidth(w) : 1));
  TypeAddArg(args, XmNheight, static_cast<Dimension>(GetWidgetHeight(w) ? GetWidgetHeight(w) : 1));
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  w->Live = XmCreateDrawingArea(parent, const_cast<char *>("drawingArea"), args.data(),
                                static_cast<Cardinal>(args.size()));
  w->Outer = nullptr;
  return w->Live ? 1 : 0;
}

/* The live drawing area has a one-pixel border; the generated one none. */
int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  // Reserves capacity but adds no entries: 4 resources give room for 38, and the vector still
  // starts empty.
  args.reserve(static_cast<size_t>(CountResources(w)) * 2 + 30);
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNborderWidth, 1);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeAddArg(args, XmNresizePolicy, PayloadInt(w, DRAW_POLICY_WORD));
  TypeCreateWithResources(parent, w, "drawingArea", XmCreateDrawingArea, args);
  w->Outer = nullptr;
  return w->Live ? 1 : 0;
}

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  switch (PayloadInt(w, DRAW_POLICY_WORD)) {
    case XmRESIZE_NONE:
      WriteCode(f, "  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_NONE); n++;\n");
      break;
    case XmRESIZE_GROW:
      WriteCode(f, "  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_GROW); n++;\n");
      break;
    // XmRESIZE_ANY is Motif's own default for a drawing area, so it needs no line.
    default:
      break;
  }
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XmCreateDrawingArea(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "",
            TypeParentVariable(w), NameCast(), CStringLiteralText(w->ResName).c_str());
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

}  // namespace

const PayloadTable kDrawPayload = {"draw", DRAW_WORDS, kDrawFields, PayloadFieldCount(kDrawFields)};

int DrawGetResizePolicy(MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (r)
    for (int i = 0; i < 3; i++)
      if (PageToggleState(r->StyleToggles[i])) return kPolicies[i];
  // Also the answer without an open page, which is why MSG_SET_WIDGET and MSG_SET_DATA test for
  // the page before they use it.
  return XmRESIZE_NONE;
}

// `noneSet` matters just for purposes other than new and edit: those two set or clear each toggle
// again in the last loop.
int DrawAddPolicyPage(Widget form, WidRec *w, MsgRec *m, bool noneSet, int newPolicy,
                      const char *help) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  Widget box = CreateRadioBoxAt(form, 22, 38, 23, -1);
  for (int i = 0; i < 3; i++)
    r->StyleToggles[i] =
        CreateToggleAt(box, 22, 23 + 3 * i, kPolicyLabels[i], i == 0 && noneSet ? True : False);
  // During this message m->widget is the page's OK button; during MSG_SET_WIDGET the same field
  // holds the edited widget.
  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  if (r->IdField && m->widget)
    XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), m->widget);
  // Xt keeps the pointer and not a copy, so `help` must outlive the page; a string literal does.
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(), const_cast<char *>(help));

  int shown = -1;
  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      PageShowNewNames(r, w, "drawingArea");
      shown = newPolicy;
      break;
    case PURPOSE_EDIT:
      PageShowText(r->ResNameField, w->ResName);
      shown = PayloadInt(w, DRAW_POLICY_WORD);
      break;
    default:
      return 1;
  }
  // The last argument suppresses the callbacks, so the radio box does not clear the other toggles
  // itself; the loop therefore writes each state.
  for (int i = 0; i < 3; i++)
    XmToggleButtonSetState(r->StyleToggles[i], kPolicies[i] == shown ? True : False, False);
  return 1;
}

int DrawClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kCallbacks, 5);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, 5);
    case MSG_ADD_DIALOG:
      return DrawAddPolicyPage(parent, w, m, false, XmRESIZE_ANY, "Widgets.html#1438");
    case MSG_SET_WIDGET:
      if (m && m->page && IsLiveWidget(m->widget, AT))
        XtVaSetValues(m->widget, XmNborderWidth, 1, XmNresizePolicy, DrawGetResizePolicy(m),
                      nullptr);
      return 1;
    case MSG_SET_DATA:
      if (m && m->page) SetPayloadInt(w, DRAW_POLICY_WORD, DrawGetResizePolicy(m));
      return 1;
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmDrawingAreaCallbackStruct");
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_GET_DEFAULT_CALLBACK:
      return MsgAnswerText(m, "exposeCallback");
    case MSG_NEW:
      return New(w);
    default:
      return ClassFallback(WT_DRAWING_AREA, msg, parent, w, m);
  }
}
