/* Form attachments: the live appliers and the generated lines. */
#include "types/manager.h"

#include "model/codenames.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/modelhelpers.h"
#include <Xm/Form.h>

#include <string>
#include <vector>

namespace {

const char *const kSideNames[] = {"left", "right", "top", "bottom"};

/* Motif's attachment value per AttRec.Type (ATTACH_FORM .. ATTACH_POSITION). */
const unsigned char kMotifAttachment[] = {XmATTACH_FORM,   XmATTACH_OPPOSITE_FORM,
                                          XmATTACH_WIDGET, XmATTACH_OPPOSITE_WIDGET,
                                          XmATTACH_NONE,   XmATTACH_POSITION};

const char *const kGeneratedAttachment[] = {"XmATTACH_FORM",   "XmATTACH_OPPOSITE_FORM",
                                            "XmATTACH_WIDGET", "XmATTACH_OPPOSITE_WIDGET",
                                            "XmATTACH_NONE",   "XmATTACH_POSITION"};

/* The side's attachment record when its Type is one of the kinds. */
AttRec *SideAtt(WidRec *w, int side) {
  if (!w || side < 0 || side > 3) return nullptr;
  AttRec *a = w->Att[side];
  return a && a->Type >= ATTACH_FORM && a->Type <= ATTACH_POSITION ? a : nullptr;
}

/* A live Xt object, realized or not, that is not being destroyed. */
bool IsLive(Widget w) {
  int status = GetWidgetStatus(w);
  return status == 1 || status == -4;
}

/* The container's own CtRec when the record is a container's own record. */
CtRec *OwnCt(WidRec *w) {
  return w && IsContainerType(w->Typ) && w->Owner && w->Owner->Self == w ? w->Owner : nullptr;
}

/* The dialog's menu bar when the record, a widget of a dialog's root
   container, is attached to it by its identifier. */
MenuRec *AttachedMenuBar(WidRec *w, const char *id) {
  if (!w || !id || !*id) return nullptr;
  CtRec *ct = OwnCt(w) ? OwnCt(w)->Parent : w->Owner;
  return FindMenuBarById(ct, id);
}

/* Argument list of one side; the resource names stay alive with it. */
class SideArgs {
 public:
  explicit SideArgs(int side) : side_(kSideNames[side]) {}
  void Add(const char *what, XtArgVal value) {
    names_.push_back(side_ + what);
    values_.push_back(value);
  }
  void AddPlain(const char *name, XtArgVal value) {
    names_.push_back(name);
    values_.push_back(value);
  }
  /* The attachment goes first and the size in a second call: one call
     that sets both moves a form child but keeps its old size. */
  void Apply(Widget target) {
    std::vector<Arg> constraints, size;
    for (size_t i = 0; i < names_.size(); i++) {
      Arg a;
      a.name = const_cast<char *>(names_[i].c_str());
      a.value = values_[i];
      bool isSize = names_[i] == XmNwidth || names_[i] == XmNheight;
      (isSize ? size : constraints).push_back(a);
    }
    for (std::vector<Arg> *args : {&constraints, &size})
      if (!args->empty()) XtSetValues(target, args->data(), static_cast<Cardinal>(args->size()));
  }

 private:
  std::string side_;
  std::vector<std::string> names_;
  std::vector<XtArgVal> values_;
};

/* The arguments that types 4 to 7 and 9 share between both appliers; false
   when a widget kind's sibling is missing or not live. */
bool SharedArgs(WidRec *w, AttRec *a, SideArgs &args) {
  XtArgVal kind = kMotifAttachment[a->Type - ATTACH_FORM];
  switch (a->Type) {
    case ATTACH_FORM:
    case ATTACH_OPPOSITE_FORM:
      args.Add("Attachment", kind);
      if (a->Offset) args.Add("Offset", a->Offset);
      return true;
    case ATTACH_WIDGET:
    case ATTACH_OPPOSITE_WIDGET: {
      WidRec *sibling = ManagerFindAttachedWidget(w, a->WidId);
      MenuRec *bar = sibling ? nullptr : AttachedMenuBar(w, a->WidId);
      Widget target = sibling ? sibling->Live : bar ? bar->Live : nullptr;
      if (!IsLive(target)) return false;
      if (a->Offset) args.Add("Offset", a->Offset);
      args.Add("Attachment", kind);
      args.Add("Widget", reinterpret_cast<XtArgVal>(target));
      return true;
    }
    case ATTACH_POSITION:
      args.Add("Attachment", kind);
      args.Add("Position", a->Offset);
      if (a->Position) args.Add("Offset", a->Position);
      return true;
    default:
      args.Add("Attachment", kind);
      return true;
  }
}

/* The widget the parent form holds for the record, full build. */
Widget FullBuildTarget(WidRec *w) {
  if (IsContainerType(w->Typ)) {
    CtRec *ct = OwnCt(w);
    return ct && ct->Frame ? ct->Frame->Live : nullptr;
  }
  if (w->Typ < 501 || w->Typ == 504 || w->Typ == WT_OPTION) return w->Live;
  return w->Outer;
}

/* The same when one child is placed alone. */
}  // namespace

Widget ManagerPlacedWidget(WidRec *w) {
  if (!w) return nullptr;
  if (IsContainerType(w->Typ)) {
    CtRec *ct = OwnCt(w);
    return ct && ct->Frame ? ct->Frame->Live : nullptr;
  }
  return w->Outer ? w->Outer : w->Live;
}

WidRec *ManagerFindAttachedWidget(WidRec *w, const char *id) {
  if (!w || !id || !*id) return nullptr;
  CtRec *ct = OwnCt(w) ? OwnCt(w)->Parent : w->Owner;
  return ct ? FindChildById(ct, id) : nullptr;
}

void ManagerApplyAttachment(WidRec *w, int side) {
  AttRec *a = SideAtt(w, side);
  if (!a) return;
  Widget target = FullBuildTarget(w);
  if (!IsLive(target)) return;
  SideArgs args(side);
  if (!SharedArgs(w, a, args)) return;
  if (a->Type == ATTACH_NONE) {
    switch (side) {
      case ATT_LEFT: args.AddPlain(XmNx, w->Left); break;
      case ATT_RIGHT: args.AddPlain(XmNwidth, GetWidgetWidth(w)); break;
      case ATT_TOP: args.AddPlain(XmNy, w->Top); break;
      default: args.AddPlain(XmNheight, GetWidgetHeight(w)); break;
    }
  }
  args.Apply(target);
}

void ManagerApplyAttachments(WidRec *container) {
  CtRec *ct = OwnCt(container);
  if (!ct) return;
  for (WidRec *child = ct->Widgets; child; child = child->Next)
    for (int side = ATT_LEFT; side <= ATT_BOTTOM; side++)
      if (child->Att[side]) ManagerApplyAttachment(child, side);
  for (CtRec *sub = ct->Subs; sub; sub = sub->Next)
    for (int side = ATT_LEFT; side <= ATT_BOTTOM; side++)
      if (sub->Self && sub->Self->Att[side]) ManagerApplyAttachment(sub->Self, side);
}

int DynamicApplyAttachment(WidRec *w, int side) {
  AttRec *a = SideAtt(w, side);
  if (!a) return 0;
  Widget target = ManagerPlacedWidget(w);
  if (!IsLive(target)) return 0;
  SideArgs args(side);
  if (!SharedArgs(w, a, args)) return 0;
  if (side == ATT_RIGHT) args.AddPlain(XmNwidth, GetWidgetWidth(w));
  if (side == ATT_BOTTOM) args.AddPlain(XmNheight, GetWidgetHeight(w));
  args.Apply(target);
  return 1;
}

int DynamicGenerateAttachment(WidRec *w, int side, MsgRec *m) {
  AttRec *a = SideAtt(w, side);
  if (!a) return 0;
  FILE *f = m ? m->file : nullptr;
  DlgRec *dlg = m ? m->dialog : nullptr;
  const char *s = kSideNames[side];
  const char *kind = kGeneratedAttachment[a->Type - ATTACH_FORM];
  switch (a->Type) {
    case ATTACH_FORM:
    case ATTACH_OPPOSITE_FORM:
      WriteCode(f, "  XtSetArg(args[n], XmN%sAttachment, %s); n++;\n", s, kind);
      if (a->Offset) WriteCode(f, "  XtSetArg(args[n], XmN%sOffset, %d); n++;\n", s, a->Offset);
      break;
    case ATTACH_NONE:
      WriteCode(f, "  XtSetArg(args[n], XmN%sAttachment, %s); n++;\n", s, kind);
      if (side == ATT_RIGHT)
        WriteCode(f, "  XtSetArg(args[n], XmNwidth, %s); n++;\n",
                  FormatXPos(dlg, w, static_cast<int>(GetWidgetWidth(w))));
      if (side == ATT_BOTTOM)
        WriteCode(f, "  XtSetArg(args[n], XmNheight, %s); n++;\n",
                  FormatYPos(dlg, w, static_cast<int>(GetWidgetHeight(w))));
      break;
    case ATTACH_POSITION:
      WriteCode(f, "  XtSetArg(args[n], XmN%sAttachment, %s); n++;\n", s, kind);
      WriteCode(f, "  XtSetArg(args[n], XmN%sPosition, %d); n++;\n", s, a->Offset);
      if (a->Position)
        WriteCode(f, "  XtSetArg(args[n], XmN%sOffset, %d); n++;\n", s, a->Position);
      break;
    default:
      break; /* the widget kinds: written after all widgets exist */
  }
  return 1;
}

int ManagerGenerateAttachment(WidRec *w, int side, FILE *file) {
  AttRec *a = SideAtt(w, side);
  if (!a || (a->Type != ATTACH_WIDGET && a->Type != ATTACH_OPPOSITE_WIDGET)) return 0;
  WidRec *sibling = ManagerFindAttachedWidget(w, a->WidId);
  MenuRec *bar = sibling ? nullptr : AttachedMenuBar(w, a->WidId);
  const char *target = sibling ? sibling->ID : bar ? bar->ID : nullptr;
  if (!target || !*target) return 0;
  const char *s = kSideNames[side];
  if (a->Offset) WriteCode(file, "  XtSetArg(args[n], XmN%sOffset, %d); n++;\n", s, a->Offset);
  WriteCode(file, "  XtSetArg(args[n], XmN%sAttachment, %s); n++;\n", s,
            kGeneratedAttachment[a->Type - ATTACH_FORM]);
  WriteCode(file, "  XtSetArg(args[n], XmN%sWidget, %s); n++;\n", s, target);
  return 1;
}

int ManagerHasWidgetAttachment(WidRec *w) {
  if (!w) return 0;
  for (int side = ATT_LEFT; side <= ATT_BOTTOM; side++) {
    AttRec *a = w->Att[side];
    if (a && (a->Type == ATTACH_WIDGET || a->Type == ATTACH_OPPOSITE_WIDGET)) return 1;
  }
  return 0;
}
