#include "types/frame.h"

#include "foundation/dbg.h"
#include "generator/codewriter.h"
#include "model/geometry.h"
#include "model/project.h"
#include "model/resname.h"
#include "model/resources.h"
#include "shell/names.h"
#include "types/manager.h"
#include "types/typetable.h"
#include <Xm/Frame.h>
#include <Xm/Label.h>

#include <vector>

#define AT __FILE__, __LINE__

namespace {

/* Payload words; the first two are not used. */
enum {
  kShadowTypeWord = 2, /* Motif shadow type: 5 etched in (default) */
  kVPlaceWord = 5,     /* title's childVerticalAlignment */
  kHAlignWord = 6,     /* title's childHorizontalAlignment */
  kFrameWords = 7
};

enum { kDefaultShadow = XmSHADOW_ETCHED_IN, kDefaultVPlace = 1, kDefaultHAlign = 1 };

/* Every key is optional. */
const PayloadField kFrameFields[] = {
    {"Frame.SType", kShadowTypeWord, PAYLOAD_INT, kDefaultShadow},
    {"Frame.VPlace", kVPlaceWord, PAYLOAD_INT, kDefaultVPlace},
    {"Frame.HAlign", kHAlignWord, PAYLOAD_INT, kDefaultHAlign},
    {"Frame.Label", FRAME_LABEL_WORD, PAYLOAD_TEXT},
    {nullptr, FRAME_TITLE_WORD, PAYLOAD_WIDGET},
};

bool IsSet(const char *s) { return s && *s; }

/* The container whose frame the record is. */
WidRec *Container(const WidRec *frame) {
  return frame->Owner ? frame->Owner->Self : nullptr;
}

bool ShowsFrame(const WidRec *frame) { return frame->Owner && frame->Owner->ShowFrame; }

void AddArg(std::vector<Arg> &args, const char *name, XtArgVal value) {
  Arg a;
  XtSetArg(a, const_cast<char *>(name), value);
  args.push_back(a);
}

/* The bare frame while its container is placed. */
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  WidRec *ct = Container(w);
  std::vector<Arg> args;
  AddArg(args, XmNx, w->Left);
  AddArg(args, XmNy, w->Top);
  /* A zero extent is no valid widget size: such a frame starts at 1. */
  int width = ct ? ct->Right - w->Left : 0;
  int height = ct ? ct->Bottom - w->Top : 0;
  AddArg(args, XmNwidth, width > 0 ? width : 1);
  AddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  if (!ShowsFrame(w)) AddArg(args, XmNshadowThickness, 0);
  AddArg(args, XmNheight, height > 0 ? height : 1);
  w->Live = XtCreateManagedWidget("Frame", xmFrameWidgetClass, parent, args.data(),
                                  static_cast<Cardinal>(args.size()));
  w->Outer = w->Live;
  return w->Live ? 1 : 0;
}

/* The full preview of the frame, with its title. */
int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  AddArg(args, XmNx, GetWidgetLeft(w));
  AddArg(args, XmNy, GetWidgetTop(w));
  bool shown = ShowsFrame(w);
  if (shown)
    AddArg(args, XmNshadowType, PayloadInt(w, kShadowTypeWord));
  else
    AddArg(args, XmNshadowThickness, 0);
  AddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  AddArg(args, XmNheight, GetWidgetHeight(w) ? GetWidgetHeight(w) : 1);
  AddArg(args, XmNwidth, GetWidgetWidth(w) ? GetWidgetWidth(w) : 1);
  Cardinal fixed = static_cast<Cardinal>(args.size());
  Cardinal count = fixed;
  if (shown) {
    args.resize(fixed + 2 * static_cast<size_t>(CountResources(w)) + 2);
    SetResourceArgs(w, args.data(), &count);
  }
  Widget frame = XmCreateFrame(parent, const_cast<char *>("Frame"), args.data(), count);
  if (shown) FreeResourceArgs(w, args.data(), fixed, count);
  if (!frame) return 0;
  w->Live = frame;
  w->Outer = frame;
  SetPayloadWidget(w, FRAME_TITLE_WORD, nullptr);
  if (shown && IsSet(PayloadText(w, FRAME_LABEL_WORD))) {
    Widget title = XtVaCreateManagedWidget(
        PayloadText(w, FRAME_LABEL_WORD), xmLabelWidgetClass, frame, XmNchildType,
        XmFRAME_TITLE_CHILD, XmNchildVerticalAlignment, PayloadInt(w, kVPlaceWord),
        XmNchildHorizontalAlignment, PayloadInt(w, kHAlignWord), nullptr);
    SetPayloadWidget(w, FRAME_TITLE_WORD, title);
  }
  XtManageChild(frame);
  return 1;
}

int New(WidRec *w) {
  if (!IsSet(w->ResName)) {
    DbgFree(w->ResName, AT);
    w->ResName = UniqueResourceName(w, "frame");
  }
  if (!IsSet(w->ID)) {
    DbgFree(w->ID, AT);
    w->ID = MakeVarName(w);
  }
  SetPayloadInt(w, kShadowTypeWord, kDefaultShadow);
  SetPayloadInt(w, kVPlaceWord, kDefaultVPlace);
  SetPayloadInt(w, kHAlignWord, kDefaultHAlign);
  w->Active = 1;
  return 1;
}

/* The variable of the widget that holds the framed container. */
const char *HolderVariable(const WidRec *w, const MsgRec *m) {
  CtRec *ct = w->Owner;
  if (ct && ct->Parent && ct->Parent->Self) return ct->Parent->Self->ID ? ct->Parent->Self->ID : "";
  return m && m->state == GEN_OTHER_ROOT ? "MainShell" : "parent";
}

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  PrjRec *prj = GetCurrentProject();
  bool genLan = prj && prj->Options && prj->Options->GenLan;
  if (PayloadInt(w, kShadowTypeWord) != kDefaultShadow)
    WriteCode(f, "  XtSetArg(args[n], XmNshadowType, %d); n++;\n", PayloadInt(w, kShadowTypeWord));
  WriteCode(f, "  %s = XmCreateFrame(%s, \"%s\", args, n);\n", w->ID ? w->ID : "",
            HolderVariable(w, m), CStringLiteralText(w->ResName).c_str());
  const char *label = PayloadText(w, FRAME_LABEL_WORD);
  if (IsSet(label)) {
    std::string text = CStringLiteralText(label);
    if (genLan)
      WriteCode(f, "  tmpLabelString =  XmStringCreate(\"%s\", XmSTRING_DEFAULT_CHARSET);\n",
                text.c_str());
    WriteCode(f, "  XtVaCreateManagedWidget(\"%s\",\n", text.c_str());
    WriteCode(f, "    xmLabelGadgetClass, %s,\n", w->ID ? w->ID : "");
    WriteCode(f, "    XmNchildType, XmFRAME_TITLE_CHILD,\n");
    if (genLan) WriteCode(f, "    XmNlabelString, tmpLabelString,\n");
    WriteCode(f, "    XmNchildVerticalAlignment, %d,\n", PayloadInt(w, kVPlaceWord));
    if (PayloadInt(w, kHAlignWord) != kDefaultHAlign)
      WriteCode(f, "    XmNchildHorizontalAlignment, %d,\n", PayloadInt(w, kHAlignWord));
    WriteCode(f, "    NULL);\n");
    if (genLan && prj->Options->FreeLabelStrings) WriteCode(f, "  XmStringFree(tmpLabelString);\n");
  }
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

int GenerateResources(WidRec *w, MsgRec *m) {
  const char *label = PayloadText(w, FRAME_LABEL_WORD);
  if (!m || !IsSet(label)) return 1;
  char *path = GetResourcePath(w);
  WriteCode(m->file, "%s.labelString:   %s\n", path ? path : "", XrmValueText(label).c_str());
  DbgFree(path, AT);
  return 1;
}

}  // namespace

const PayloadTable kFramePayload = {"frame", kFrameWords, kFrameFields,
                                    PayloadFieldCount(kFrameFields)};

/* Save, load, copy and free go through the payload table (base handler). */
int FrameClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  switch (msg) {
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_NEW:
      return New(w);
    case MSG_GET_CBS_TYPE:
      if (!m) return 0;
      DbgFree(m->text, AT);
      m->text = DbgStrdup("XmAnyCallbackStruct", AT);
      return 1;
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_GENERATE_RESOURCES:
      return GenerateResources(w, m);
    default:
      return ClassFallback(WT_FRAME, msg, parent, w, m);
  }
}
