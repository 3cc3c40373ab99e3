/*
 * Implements the drawing area as a container: creates it inside a frame, writes its code and
 * positions its children by x and y. The resize policy, its payload word and its page functions
 * are shared with the plain drawing area. While it is being placed the frame comes from
 * ManagerCreateFrame; the full version first has the frame record create itself and then builds
 * the drawing area inside it. For the two MSG_STATIC messages `w` is a child to be placed, not the
 * container.
 */
#include "types/draw_cont.h"

#include "foundation/dbg.h"
#include "model/codenames.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/resources.h"
#include "types/manager.h"
#include "types/pagekit.h"
#include "types/swin.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/DrawingA.h>

#include <vector>

#define AT __FILE__, __LINE__

namespace {

// A record's Owner can be a container that belongs to another record. It counts as the record's
// own just when its Self points back; otherwise the answer is null.
CtRec *OwnCt(const WidRec *w) { return w && w->Owner && w->Owner->Self == w ? w->Owner : nullptr; }

// Clamps before the cast: -3 becomes 1, where a bare cast to the unsigned 16-bit type would give
// 65533.
Dimension AtLeastOne(int value) { return static_cast<Dimension>(value > 0 ? value : 1); }

int New(WidRec *w) {
  Dimension width = 0, height = 0;
  // The work-area size fills in just those edges that are still 0, so a drawn rectangle is kept.
  if (SwinGetWorkAreaSize(w, &width, &height)) {
    if (w->Right == 0) w->Right = width;
    if (w->Bottom == 0) w->Bottom = height;
  }
  TypeNameIfUnnamed(w, "drawingArea");
  w->Active = 1;
  SetPayloadInt(w, DRAW_POLICY_WORD, XmRESIZE_NONE);
  // With ShowFrame at 0, Generate writes no code for the frame.
  if (CtRec *ct = OwnCt(w)) ct->ShowFrame = 0;
  return 1;
}

/* The bare container while it is placed: 4 pixels smaller than its record,
   inside its frame. */
int CreateBare(Widget parent, WidRec *w, MsgRec *m) {
  int width = GetWidgetWidth(w), height = GetWidgetHeight(w);
  Widget frame = ManagerCreateFrame(parent, w, m);
  if (!frame) return 0;
  std::vector<Arg> args;
  TypeAddArg(args, XmNx, 0);
  TypeAddArg(args, XmNy, 0);
  // A record 200 wide gives 196; one 3 wide would give -1 and is raised to 1.
  TypeAddArg(args, XmNwidth, AtLeastOne(width - 4));
  TypeAddArg(args, XmNheight, AtLeastOne(height - 4));
  TypeAddArg(args, XmNresizePolicy, XmRESIZE_NONE);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  w->Live = XmCreateDrawingArea(frame, const_cast<char *>("drawingArea"), args.data(),
                                static_cast<Cardinal>(args.size()));
  w->Outer = w->Live;
  return w->Live ? 1 : 0;
}

/* The full container: inside a scrolled window at its work-area size. */
int AddFull(Widget parent, WidRec *w, MsgRec *m) {
  Dimension width = AtLeastOne(GetWidgetWidth(w)), height = AtLeastOne(GetWidgetHeight(w));
  // The record's own extent was put in first, so it stands if no work-area size is supplied; the
  // result can therefore be ignored.
  SwinGetWorkAreaSize(w, &width, &height);
  CtRec *ct = OwnCt(w);
  WidRec *frame = ct ? ct->Frame : nullptr;
  // The frame must be live first, because its widget is the parent of the drawing area. Its Live
  // field is tested as well as the answer.
  if (!frame || !ClassMessage(MSG_ADD_WIDGET, parent, frame, m) || !frame->Live) {
    XtWarning("ERROR IN MSG_ADD_WIDGET (draw_cont)");
    return 0;
  }
  std::vector<Arg> args;
  args.reserve(static_cast<size_t>(CountResources(w)) * 2 + 30);
  TypeAddArg(args, XmNwidth, width);
  TypeAddArg(args, XmNheight, height);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeAddArg(args, XmNresizePolicy, PayloadInt(w, DRAW_POLICY_WORD));
  TypeCreateWithResources(frame->Live, w, "drawingArea", XmCreateDrawingArea, args);
  if (!w->Live) return 0;
  w->Outer = w->Live;
  // Comes last, once Live and Outer are set; its answer becomes the answer to the message.
  return ManagerAddContainer(w);
}

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  CtRec *ct = OwnCt(w);
  // Kept because the frame's messages below work on the same `m`; the state is put back after
  // them.
  int context = m->state;
  const char *parentVar;
  if (ct && ct->Parent)
    parentVar = ct->Parent->Self && ct->Parent->Self->ID ? ct->Parent->Self->ID : "";
  else
    parentVar = context == GEN_MAIN_ROOT ? "parent" : "MainShell";
  // The frame's code has to come first, since the drawing area then names the frame's variable as
  // its parent. A main root is written without a frame.
  if (ct && ct->ShowFrame && context != GEN_MAIN_ROOT && ct->Frame) {
    if (!ClassMessage(MSG_GENERATE_WIDGET, nullptr, ct->Frame, m))
      XtWarning("Undef Function in MSG_GENERATE_WIDGET");
    // Restarts the argument count, so the frame's arguments are not passed again to the drawing
    // area.
    WriteCode(f, "  n=0;\n");
    ClassMessage(MSG_GENERATE_POSITION, nullptr, w, m);
    m->state = context;
    parentVar = ct->Frame->ID ? ct->Frame->ID : "";
  }
  // Written as a number and for each policy, so XmRESIZE_GROW appears as 1.
  WriteCode(f, "  XtSetArg(args[n], XmNresizePolicy, %d); n++;\n", PayloadInt(w, DRAW_POLICY_WORD));
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XmCreateDrawingArea(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "", parentVar, NameCast(),
            CStringLiteralText(w->ResName).c_str());
  // Manage code 4 leaves out both the managing line and the blank line that closes the block.
  if (m->manage != 4) WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

/* MSG_STATIC_POSITION for a child: x and y, and the extent by the code. */
int PlaceChild(WidRec *child, MsgRec *m) {
  Widget target = ManagerPlacedWidget(child);
  if (!IsLiveWidget(target, AT)) return 0;
  int state = m ? m->state : POS_XYWH;
  std::vector<Arg> args;
  TypeAddArg(args, XmNx, GetWidgetLeft(child));
  TypeAddArg(args, XmNy, GetWidgetTop(child));
  // POS_XY moves the child without resizing it, POS_XYW adds the width, and other codes set the
  // height too. Without a message all four values are set.
  if (state != POS_XY) TypeAddArg(args, XmNwidth, AtLeastOne(GetWidgetWidth(child)));
  if (state != POS_XY && state != POS_XYW)
    TypeAddArg(args, XmNheight, AtLeastOne(GetWidgetHeight(child)));
  XtSetValues(target, args.data(), static_cast<Cardinal>(args.size()));
  return 1;
}

/* MSG_STATIC_GENERATE_POSITION for a child: its own record's edges. */
int GenerateChildPosition(WidRec *child, MsgRec *m) {
  if (!m) return 0;
  FILE *f = m->file;
  int state = m->state;
  int x = child->Left, y = child->Top;
  // A default button is written 5 pixels further left and up: a child at 40, 30 gets 35, 25. Its
  // width and height are not changed.
  if (state == POS_DEFAULT_BUTTON) {
    x -= 5;
    y -= 5;
  }
  WriteCode(f, "  XtSetArg(args[n], XmNx, %s); n++;\n", FormatXPos(m->dialog, child, x));
  WriteCode(f, "  XtSetArg(args[n], XmNy, %s); n++;\n", FormatYPos(m->dialog, child, y));
  if (state == POS_XY) return 1;
  WriteCode(f, "  XtSetArg(args[n], XmNwidth, %s); n++;\n",
            FormatXPos(m->dialog, child, GetWidgetWidth(child)));
  if (state == POS_XYW) return 1;
  WriteCode(f, "  XtSetArg(args[n], XmNheight, %s); n++;\n",
            FormatYPos(m->dialog, child, GetWidgetHeight(child)));
  return 1;
}

}  // namespace

/* Callbacks, call data, class name and payload copy come from the drawing
   area. */
int DrawContClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_ADD_WIDGET:
      return AddFull(parent, w, m);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w, m);
    case MSG_ADD_DIALOG:
      return DrawAddPolicyPage(parent, w, m, true, XmRESIZE_NONE, "Widgets_Container.html#1189");
    case MSG_SET_WIDGET:
      if (m && m->page && IsLiveWidget(m->widget, AT))
        XtVaSetValues(m->widget, XmNresizePolicy, DrawGetResizePolicy(m), nullptr);
      return 1;
    case MSG_SET_DATA:
      // Without an open page the toggles would read as XmRESIZE_NONE and overwrite the stored
      // policy.
      if (m && m->page) SetPayloadInt(w, DRAW_POLICY_WORD, DrawGetResizePolicy(m));
      return 1;
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_NEW:
      return New(w);
    case MSG_STATIC_POSITION:
      return PlaceChild(w, m);
    case MSG_STATIC_GENERATE_POSITION:
      return GenerateChildPosition(w, m);
    default:
      return ClassFallback(WT_DRAW_CONT, msg, parent, w, m);
  }
}
