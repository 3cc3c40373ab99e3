/*
 * Previews, edits and generates the frame drawn around a container. The frame's record has that
 * container as its Owner, which decides the extent of the bare frame, whether a shadow shows and
 * which widget holds it in generated code. Shadow type, title text and title placement are kept in
 * the payload, next to a pointer to the live title. SetWidget shows the page's title on the live
 * frame, SetData stores the page's values, and AddFull, Generate and GenerateResources work from
 * what is stored.
 */
#include "types/frame.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codenames.h"
#include "model/codewriter.h"
#include "model/freelabel.h"
#include "model/geometry.h"
#include "model/project.h"
#include "model/resname.h"
#include "model/resources.h"
#include "types/manager.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/ToggleB.h>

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

// Placement 1 is centred in both directions, matching VERT_CENTER in the vertical table below.
enum { kDefaultShadow = XmSHADOW_ETCHED_IN, kDefaultVPlace = 1, kDefaultHAlign = 1 };

/* Every key is optional. */
const PayloadField kFrameFields[] = {
    {"Frame.SType", kShadowTypeWord, PAYLOAD_INT, kDefaultShadow},
    {"Frame.VPlace", kVPlaceWord, PAYLOAD_INT, kDefaultVPlace},
    {"Frame.HAlign", kHAlignWord, PAYLOAD_INT, kDefaultHAlign},
    {"Frame.Label", FRAME_LABEL_WORD, PAYLOAD_TEXT},
    {nullptr, FRAME_TITLE_WORD, PAYLOAD_WIDGET},
};

// Treats null and the empty string alike: either one means that the frame has no title.
bool IsSet(const char *s) { return s && *s; }

/* The container whose frame the record is. */
WidRec *Container(const WidRec *frame) {
  return frame->Owner ? frame->Owner->Self : nullptr;
}

bool ShowsFrame(const WidRec *frame) { return frame->Owner && frame->Owner->ShowFrame; }

// The Arg keeps the name pointer without copying the text, so the name must outlive the list; the
// resource-name constants do.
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
  // A hidden frame is still created, just without a shadow, so the container has the same parent
  // widget either way.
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
  // Marks where the function's own arguments end and those made from the resource settings begin;
  // only the latter are released later.
  Cardinal fixed = static_cast<Cardinal>(args.size());
  Cardinal count = fixed;
  if (shown) {
    // SetResourceArgs writes straight into the array, so the room must exist first: two slots per
    // resource and two spare. With 6 fixed arguments and 3 resources that makes 14. From here on
    // `count`, not the vector's size, tells how many are filled.
    args.resize(fixed + 2 * static_cast<size_t>(CountResources(w)) + 2);
    SetResourceArgs(w, args.data(), &count);
  }
  Widget frame = XmCreateFrame(parent, const_cast<char *>("Frame"), args.data(), count);
  // Must wait until the creation call has read the values, and stands before the null check so
  // that they are also released when creation fails.
  if (shown) FreeResourceArgs(w, args.data(), fixed, count);
  if (!frame) return 0;
  w->Live = frame;
  w->Outer = frame;
  // A pointer left from an earlier live frame would name a widget that isn't part of this one.
  SetPayloadWidget(w, FRAME_TITLE_WORD, nullptr);
  if (shown && IsSet(PayloadText(w, FRAME_LABEL_WORD))) {
    // The text is passed as the widget's name, because a Motif label without a labelString shows
    // its name.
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
  TypeNameIfUnnamed(w, "frame");
  SetPayloadInt(w, kShadowTypeWord, kDefaultShadow);
  SetPayloadInt(w, kVPlaceWord, kDefaultVPlace);
  SetPayloadInt(w, kHAlignWord, kDefaultHAlign);
  w->Active = 1;
  return 1;
}

/* The variable of the widget that holds the framed container. */
const char *HolderVariable(const WidRec *w, const MsgRec *m) {
  // `w` is the frame, so its Owner is the framed container and the holder is that container's
  // parent. Without a holder the name depends on the generation state.
  CtRec *ct = w->Owner;
  if (ct && ct->Parent && ct->Parent->Self) return ct->Parent->Self->ID ? ct->Parent->Self->ID : "";
  return m && m->state == GEN_OTHER_ROOT ? "MainShell" : "parent";
}

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  PrjRec *prj = GetCurrentProject();
  bool genLan = prj && prj->Options && prj->Options->GenLan;
  // 5, etched in, is the default and gets no line; any other type is written as its number.
  if (PayloadInt(w, kShadowTypeWord) != kDefaultShadow)
    WriteCode(f, "  XtSetArg(args[n], XmNshadowType, %d); n++;\n", PayloadInt(w, kShadowTypeWord));
  WriteCode(f, "  %s = XmCreateFrame(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "",
            HolderVariable(w, m), NameCast(), CStringLiteralText(w->ResName).c_str());
  const char *label = PayloadText(w, FRAME_LABEL_WORD);
  if (IsSet(label)) {
    std::string text = CStringLiteralText(label);
    // The string has to be built before the creation call that names it. Without this option the
    // title shows its widget name, which is the same text.
    if (genLan)
      WriteCode(f, "  tmpLabelString =  XmStringCreate(%s\"%s\", XmSTRING_DEFAULT_CHARSET);\n", NameCast(),
                text.c_str());
    WriteCode(f, "  XtVaCreateManagedWidget(\"%s\",\n", text.c_str());
    WriteCode(f, "    xmLabelGadgetClass, %s,\n", w->ID ? w->ID : "");
    WriteCode(f, "    XmNchildType, XmFRAME_TITLE_CHILD,\n");
    if (genLan) WriteCode(f, "    XmNlabelString, tmpLabelString,\n");
    WriteCode(f, "    XmNchildVerticalAlignment, %d,\n", PayloadInt(w, kVPlaceWord));
    if (PayloadInt(w, kHAlignWord) != kDefaultHAlign)
      WriteCode(f, "    XmNchildHorizontalAlignment, %d,\n", PayloadInt(w, kHAlignWord));
    WriteCode(f, "    NULL);\n");
    // Stands after the title's creation because the label takes its own copy of the string.
    if (NeedFreeLabelString(prj, label)) WriteCode(f, "  XmStringFree(tmpLabelString);\n");
  }
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

/* ---- the attribute page ------------------------------------------------ */

/* Shadow toggles in page order and the shadow type each stands for. */
enum { kShadowToggles = 4 };
const int kShadowLabels[kShadowToggles] = {SHADOW_IN, SHADOW_OUT, SHADOW_ETCHED_IN,
                                           SHADOW_ETCHED_OUT};
// Paired by index with the labels and the page's toggles, so the tables must be changed together.
const int kShadowTypes[kShadowToggles] = {XmSHADOW_IN, XmSHADOW_OUT, XmSHADOW_ETCHED_IN,
                                          XmSHADOW_ETCHED_OUT};
/* Vertical toggles in page order and the title placement each stands for. */
enum { kVerticalToggles = 5 };
const int kVerticalLabels[kVerticalToggles] = {VERT_BASE_BOTTOM, VERT_BASE_TOP, VERT_WIDGET_TOP,
                                               VERT_CENTER, VERT_WIDGET_BOTTOM};
// The toggles are not in numeric order: if the first one is set, 2 is stored, and the fourth,
// VERT_CENTER, stores 1.
const int kVerticalPlaces[kVerticalToggles] = {2, 0, 3, 1, 4};

// The accessors give this page's names to general slots of the page record; the box pages use
// StyleToggles for their resize policy.
Widget *ShadowToggles(AttrDialogRec *r) { return r->PolicyToggles; }
Widget *VerticalToggles(AttrDialogRec *r) { return r->StyleToggles; }
Widget &TitleField(AttrDialogRec *r) { return r->PageText; }

/* The value of the first set toggle; `none` when none is set. */
int FirstSet(Widget *toggles, const int *values, int count, int none) {
  // Toggle i stands for values[i]. When the second vertical toggle is the first one set, the
  // result is 0, which is a real placement and not a sign of failure; hence the separate `none`.
  for (int i = 0; i < count; i++)
    if (PageToggleState(toggles[i])) return values[i];
  return none;
}

/* Sets the toggle that stands for the value, without notification. */
void SetByValue(Widget *toggles, const int *values, int count, int value) {
  // A value that is not in the table turns no toggle on, and reading the page back then gives
  // FirstSet's `none`.
  for (int i = 0; i < count; i++)
    if (values[i] == value) XmToggleButtonSetState(toggles[i], True, False);
}

int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  CreateLabelAt(form, 17, 8, PUSH_LABEL);
  TitleField(r) = CreateTextAt(form, 24, 38, 8, 255);
  Widget hgroup = CreateFrameAt(form, 24, 38, 11, 18, ALIGNMENT);
  Widget align[3];
  PageAlignmentBox(r, hgroup, 22, 38, 23, -1, align);
  Widget sgroup = CreateFrameAt(form, 20, 29, 20, 34, SHADOW);
  Widget sbox = CreateRadioBoxAt(sgroup, 21, 30, 20, -1);
  for (int i = 0; i < kShadowToggles; i++)
    ShadowToggles(r)[i] = CreateToggleAt(sbox, 0, 0, kShadowLabels[i], False);
  Widget vgroup = CreateFrameAt(form, 30, 40, 20, 34, VERTICAL);
  Widget vbox = CreateRadioBoxAt(vgroup, 31, 39, 20, -1);
  for (int i = 0; i < kVerticalToggles; i++)
    VerticalToggles(r)[i] = CreateToggleAt(vbox, 0, 0, kVerticalLabels[i], False);

  if (m->widget) {
    // On this message `widget` is the page's OK button. Return in the identifier or title field
    // moves the focus there.
    XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
    if (r->IdField) XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), m->widget);
    XtAddCallback(TitleField(r), XmNactivateCallback, HostSetFocusCb(), m->widget);
  }
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets_Container.html#1073"));

  /* The frame came with its container, which gave it its values: the page
     shows them each time it opens, also while the container is new, so
     that opening it again neither loses the title given before nor puts
     the shadow and the title's place back to their first values. */
  int purpose = HostGetCommand();
  if (purpose == PURPOSE_NEW) {
    // Comes before the page shows the ID, so that a new frame does not open with an empty field.
    TypeNameIfUnnamed(w, "frame");
    PageShowText(r->IdField, w->ID);
  }
  if (purpose == PURPOSE_NEW || purpose == PURPOSE_EDIT) {
    PageShowText(r->ResNameField, w->ResName);
    PageShowText(TitleField(r), PayloadText(w, FRAME_LABEL_WORD));
    VisDialog_SetAlignment(nullptr, PayloadInt(w, kHAlignWord), align[0], align[1], align[2]);
    SetByValue(ShadowToggles(r), kShadowTypes, kShadowToggles, PayloadInt(w, kShadowTypeWord));
    SetByValue(VerticalToggles(r), kVerticalPlaces, kVerticalToggles, PayloadInt(w, kVPlaceWord));
  }
  return 1;
}

/* The frame's title widget, when it is still one of the live frame's
   children (a rebuilt frame has a title of its own). */
Widget LiveTitle(WidRec *w, Widget frame) {
  // The stored pointer may be stale, so it is first compared by address with the frame's current
  // children and used only after a match. The children array belongs to the frame and must not be
  // freed.
  Widget title = PayloadWidget(w, FRAME_TITLE_WORD);
  if (!title || !IsLiveWidget(frame, AT)) return nullptr;
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(frame, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  // Being in the list is not enough by itself, so the match must also pass IsLiveWidget before it
  // is handed out.
  for (Cardinal i = 0; i < count; i++)
    if (children[i] == title) return IsLiveWidget(title, AT) ? title : nullptr;
  return nullptr;
}

/*
 * The page's title onto the live frame. The frame keeps one title: it is
 * made when the first text is given, changed with later ones and destroyed
 * when the text is emptied.
 */
int SetWidget(WidRec *w, MsgRec *m) {
  // Just the title is previewed here; the shadow type reaches the live frame when AddFull next
  // builds it from the payload.
  AttrDialogRec *r = m ? m->page : nullptr;
  Widget frame = m ? m->widget : nullptr;
  if (!r || !IsLiveWidget(frame, AT)) return 1;
  Widget title = LiveTitle(w, frame);
  OwnedText text(PageFieldText(TitleField(r)));
  if (!IsSet(text.get())) {
    if (title) XtDestroyWidget(title);
    // Cleared together with the widget, so that the payload does not keep pointing at a destroyed
    // title.
    SetPayloadWidget(w, FRAME_TITLE_WORD, nullptr);
    return 1;
  }
  int vplace = FirstSet(VerticalToggles(r), kVerticalPlaces, kVerticalToggles, 1);
  int halign = VisDialog_GetAlignment(r->PageChoice);
  if (title) {
    XmString label = XmStringCreateLocalized(text.get());
    // Changing the existing title keeps the frame at one title child; creating another for each
    // new text would pile them up.
    XtVaSetValues(title, XmNlabelString, label, XmNchildVerticalAlignment, vplace,
                  XmNchildHorizontalAlignment, halign, nullptr);
    // The label has copied the string by now, so the local one can be released.
    XmStringFree(label);
  } else {
    title = XtVaCreateManagedWidget(text.get(), xmLabelGadgetClass, frame, XmNchildType,
                                    XmFRAME_TITLE_CHILD, XmNchildVerticalAlignment, vplace,
                                    XmNchildHorizontalAlignment, halign, nullptr);
  }
  SetPayloadWidget(w, FRAME_TITLE_WORD, title);
  return 1;
}

// Reads the same controls as SetWidget and adds the shadow type. If no toggle is set, the
// placement falls back to 1 and the shadow to XmSHADOW_OUT.
int SetData(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  SetPayloadInt(w, kHAlignWord, VisDialog_GetAlignment(r->PageChoice));
  SetPayloadInt(w, kVPlaceWord, FirstSet(VerticalToggles(r), kVerticalPlaces, kVerticalToggles, 1));
  SetPayloadInt(w, kShadowTypeWord,
                FirstSet(ShadowToggles(r), kShadowTypes, kShadowToggles, XmSHADOW_OUT));
  SetPayloadText(w, FRAME_LABEL_WORD, PageFieldText(TitleField(r)));
  return 1;
}

int GenerateResources(WidRec *w, MsgRec *m) {
  const char *label = PayloadText(w, FRAME_LABEL_WORD);
  // A frame without a title writes no resource line, just as Generate writes no title widget for
  // it.
  if (!m || !IsSet(label)) return 1;
  char *path = GetResourcePath(w);
  WriteCode(m->file, "%s.labelString:   %s\n", path ? path : "", XrmValueText(label).c_str());
  // The path belongs to this function once GetResourcePath has returned it, so it is released
  // after the line is written.
  DbgFree(path, AT);
  return 1;
}

}  // namespace

const PayloadTable kFramePayload = {"frame", kFrameWords, kFrameFields,
                                    PayloadFieldCount(kFrameFields)};

/* Save, load, copy and free go through the payload table (base handler). */
int FrameClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  // Each handler below may therefore count on a record, while the message pointer can still be
  // null and is checked where it is used.
  if (!w) return 0;
  switch (msg) {
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_NEW:
      return New(w);
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmAnyCallbackStruct");
    case MSG_ADD_DIALOG:
      return AddDialog(parent, w, m);
    case MSG_SET_WIDGET:
      return SetWidget(w, m);
    case MSG_SET_DATA:
      return SetData(w, m);
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_GENERATE_RESOURCES:
      return GenerateResources(w, m);
    default:
      return ClassFallback(WT_FRAME, msg, parent, w, m);
  }
}
