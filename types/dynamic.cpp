#include "types/dynamic.h"

#include "foundation/dbg.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/resources.h"
#include "types/manager.h"
#include "types/static.h"
#include "types/typetable.h"
#include <Xm/Form.h>

#include <vector>

#define AT __FILE__, __LINE__

namespace {

enum { kFractionBaseWord = 0, kResizeWord = 1, kDynamicWords = 2 };

const PayloadField kDynamicFields[] = {
    {"Dynamic.FractionBase", kFractionBaseWord, PAYLOAD_INT, 0, 1},
    {"Dynamic.Resize", kResizeWord, PAYLOAD_FLAG, 0},
};

const FormPage kDynamicPage = {kFractionBaseWord, 200, 1, kResizeWord,
                               "Widgets_Container.html#1077"};

const char *const kSideNames[] = {"left", "right", "top", "bottom"};

CtRec *OwnCt(const WidRec *w) { return w && w->Owner && w->Owner->Self == w ? w->Owner : nullptr; }

void AddArg(std::vector<Arg> &args, const char *name, XtArgVal value) {
  Arg a;
  XtSetArg(a, const_cast<char *>(name), value);
  args.push_back(a);
}

Dimension AtLeastOne(unsigned value) { return static_cast<Dimension>(value > 0 ? value : 1); }

/* Rubber positioning while the form is resized in the designer. */
void AddResizeArgs(std::vector<Arg> &args, const WidRec *w) {
  if (!PayloadInt(w, kResizeWord)) return;
  AddArg(args, XmNfractionBase, 32000);
  AddArg(args, XmNrubberPositioning, True);
}

int CreateBare(Widget parent, WidRec *w, MsgRec *m) {
  Widget frame = ManagerCreateFrame(parent, w, m);
  if (!frame) return 0;
  std::vector<Arg> args;
  AddResizeArgs(args, w);
  /* The frame takes the drawn rectangle: the form fills it within its
     shadow. */
  Dimension width = 0, height = 0;
  ManagerInnerSize(w, &width, &height);
  AddArg(args, XmNwidth, width);
  AddArg(args, XmNheight, height);
  AddArg(args, XmNx, 0);
  AddArg(args, XmNy, 0);
  AddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  AddArg(args, XmNresizePolicy, XmRESIZE_NONE);
  w->Live = XmCreateForm(frame, const_cast<char *>("form"), args.data(),
                         static_cast<Cardinal>(args.size()));
  w->Outer = w->Live;
  return w->Live ? 1 : 0;
}

int AddFull(Widget parent, WidRec *w, MsgRec *m) {
  CtRec *ct = OwnCt(w);
  WidRec *frame = ct ? ct->Frame : nullptr;
  if (!frame || !ClassMessage(MSG_ADD_WIDGET, parent, frame, m)) {
    XtWarning("ERROR IN MSG_ADD_WIDGET (dynamic)");
    return 0;
  }
  std::vector<Arg> args;
  AddResizeArgs(args, w);
  AddArg(args, XmNx, 0);
  AddArg(args, XmNy, 0);
  AddArg(args, XmNresizePolicy, XmRESIZE_NONE);
  AddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  Cardinal fixed = static_cast<Cardinal>(args.size());
  Cardinal count = fixed;
  args.resize(fixed + 2 * static_cast<size_t>(CountResources(w)) + 30);
  SetResourceArgs(w, args.data(), &count);
  w->Live = XmCreateForm(frame->Live, const_cast<char *>("form"), args.data(), count);
  FreeResourceArgs(w, args.data(), fixed, count);
  if (!w->Live) return 0;
  w->Outer = w->Live;
  ManagerSetBackgroundPixmap(w);
  return ManagerAddContainer(w);
}

/*
 * MSG_DYNAMIC_POSITION for a child: each side that has no attachment of
 * its own is released (XmATTACH_NONE) and keeps the child's geometry. The
 * attachments and the position go in one call and the size in a second:
 * one call that sets both moves a form child but keeps its old size.
 */
int PlaceChild(WidRec *child, MsgRec *m) {
  Widget target = ManagerPlacedWidget(child);
  if (!IsLiveWidget(target, AT)) return 0;
  int state = m ? m->state : POS_XYWH;
  std::vector<Arg> constraints, size;
  if (state == POS_BOX_CHILD) {
    if (!DynamicApplyAttachment(child, ATT_BOTTOM)) {
      AddArg(constraints, XmNbottomAttachment, XmATTACH_NONE);
      AddArg(size, XmNheight, AtLeastOne(GetWidgetHeight(child)));
    }
  } else {
    if (!DynamicApplyAttachment(child, ATT_LEFT)) {
      AddArg(constraints, XmNleftAttachment, XmATTACH_NONE);
      AddArg(constraints, XmNx, GetWidgetLeft(child));
    }
    if (!DynamicApplyAttachment(child, ATT_TOP)) {
      AddArg(constraints, XmNtopAttachment, XmATTACH_NONE);
      AddArg(constraints, XmNy, GetWidgetTop(child));
    }
    if (state != POS_XY && !DynamicApplyAttachment(child, ATT_RIGHT)) {
      AddArg(constraints, XmNrightAttachment, XmATTACH_NONE);
      AddArg(size, XmNwidth, AtLeastOne(GetWidgetWidth(child)));
    }
    if (state != POS_XY && state != POS_XYW && !DynamicApplyAttachment(child, ATT_BOTTOM)) {
      AddArg(constraints, XmNbottomAttachment, XmATTACH_NONE);
      AddArg(size, XmNheight, AtLeastOne(GetWidgetHeight(child)));
    }
  }
  std::vector<Widget> targets;
  CtRec *ct = OwnCt(child);
  if (ct && child->Typ == WT_DYNAMIC && IsLiveWidget(child->Live, AT))
    targets.push_back(child->Live);
  targets.push_back(target);
  for (Widget t : targets) {
    if (!constraints.empty())
      XtSetValues(t, constraints.data(), static_cast<Cardinal>(constraints.size()));
    if (!size.empty()) XtSetValues(t, size.data(), static_cast<Cardinal>(size.size()));
  }
  return 1;
}

/* The side's attachment lines, or XmATTACH_SELF when it has none. */
void GenerateSide(WidRec *child, int side, MsgRec *m) {
  if (!DynamicGenerateAttachment(child, side, m))
    WriteCode(m->file, "  XtSetArg(args[n], XmN%sAttachment, XmATTACH_SELF); n++;\n",
              kSideNames[side]);
}

/*
 * MSG_DYNAMIC_GENERATE_POSITION for a child. A text field attached at the
 * bottom only (position code 10) writes no top side; its x line follows
 * the left side as with every other code, so that a left side without
 * attachment keeps the designed x.
 */
int GenerateChildPosition(WidRec *child, MsgRec *m) {
  if (!m) return 0;
  FILE *f = m->file;
  int state = m->state;
  int dx = state == POS_DEFAULT_BUTTON ? 5 : 0;
  GenerateSide(child, ATT_LEFT, m);
  WriteCode(f, "  XtSetArg(args[n], XmNx, %d); n++;\n", GetWidgetLeft(child) - dx);
  if (state != POS_TEXT_BOTTOM) GenerateSide(child, ATT_TOP, m);
  WriteCode(f, "  XtSetArg(args[n], XmNy, %d); n++;\n", GetWidgetTop(child) - dx);
  if (state == POS_XY) return 1;
  if (state != POS_XYH) {
    GenerateSide(child, ATT_RIGHT, m);
    WriteCode(f, "  XtSetArg(args[n], XmNwidth, %d); n++;\n", GetWidgetWidth(child));
  }
  if (state == POS_XYW) return 1;
  GenerateSide(child, ATT_BOTTOM, m);
  WriteCode(f, "  XtSetArg(args[n], XmNheight, %d); n++;\n", GetWidgetHeight(child));
  return 1;
}

}  // namespace

const PayloadTable kDynamicPayload = {"dynamic", kDynamicWords, kDynamicFields,
                                      PayloadFieldCount(kDynamicFields)};

int DynamicClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  static const FormType kDynamicType = {WT_DYNAMIC,           &kDynamicPage,
                                        40,                   MSG_DYNAMIC_POSITION,
                                        MSG_DYNAMIC_GENERATE_POSITION,
                                        AddFull,              CreateBare,
                                        PlaceChild,           GenerateChildPosition};
  return StaticFormClassMessage(kDynamicType, msg, parent, w, m);
}
