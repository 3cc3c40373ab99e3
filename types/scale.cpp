/*
 * Handles the messages for the scale: defaults, preview, attribute page, generated code and the
 * title's resource line. ScaleClassMessage routes them, and the payload words of the record carry
 * the settings between the steps. The page's controls sit in slots of the dialog record, from
 * which SetWidget updates the preview and SetData fills the record, widening the drawn area if the
 * title needs it. Both ways of creating the preview end in ScaleInstallHandlers, which makes mouse
 * presses on the inner scroll bar reach the host instead of moving the slider.
 */
#include "types/scale.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/uihelpers.h"
#include "model/codewriter.h"
#include "model/freelabel.h"
#include "model/geometry.h"
#include "model/project.h"
#include "model/resname.h"
#include "model/resources.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/Form.h>
#include <Xm/Scale.h>
#include <Xm/ScrollBar.h>
#include <Xm/ToggleB.h>

#include <cstdlib>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

const PayloadField kScaleFields[] = {
    {"Scl.Dcp", SCALE_DECIMALS_WORD, PAYLOAD_INT, 0, 140},
    {"Scl.Max", SCALE_MAX_WORD, PAYLOAD_INT, 0, 140},
    {"Scl.Min", SCALE_MIN_WORD, PAYLOAD_INT, 0, 140},
    {"Scl.Sclm", SCALE_MULTIPLE_WORD, PAYLOAD_INT, 0, 140},
    {"Scl.Val", SCALE_VALUE_WORD, PAYLOAD_INT, 0, 140},
    {"Scl.SVal", SCALE_SHOW_WORD, PAYLOAD_FLAG, 0, 140},
    {"Scl.Lbl", SCALE_TITLE_WORD, PAYLOAD_TEXT, 0, 140},
    {"Scl.Ori", SCALE_ORIENT_WORD, PAYLOAD_INT, 0, 140},
    {"Scl.Resource", SCALE_RESOURCE_WORD, PAYLOAD_FLAG, 0},
};

// ScaleClassMessage passes the lengths of these lists as plain numbers: 4 callbacks, 3 members, 2
// help functions. A new entry stays invisible until the number there is raised too.
const char *const kCallbacks[] = {"destroyCallback", "dragCallback", "helpCallback",
                                  "valueChangedCallback"};
// Declaration and access expression of a member share the same index in these two arrays.
const char *const kMembers[] = {"int reason", "XEvent *event", "int value"};
const char *const kAccess[] = {"cbs->reason", "cbs->event", "cbs->value"};
const char *const kHelpFuncs[] = {"XmScaleGetValue(Widget widget, int *value_return)",
                                  "XmScaleSetValue(Widget widget, int value)"};

const char *Title(const WidRec *w) { return PayloadText(w, SCALE_TITLE_WORD); }

/* Drawn taller than wide: vertical. */
int OrientationOfExtent(int width, int height) {
  // A square counts as horizontal: 40 by 200 is vertical, 200 by 40 and 100 by 100 are horizontal.
  return width < height ? XmVERTICAL : XmHORIZONTAL;
}

int New(WidRec *w) {
  TypeNameRecord(w, "scale");
  SetPayloadInt(w, SCALE_MAX_WORD, 100);
  SetPayloadInt(w, SCALE_MIN_WORD, 0);
  SetPayloadInt(w, SCALE_SHOW_WORD, 1);
  // The direction is derived from the drawn rectangle, so the record's corners must be set before
  // this message arrives.
  SetPayloadInt(w, SCALE_ORIENT_WORD, OrientationOfExtent(GetWidgetWidth(w), GetWidgetHeight(w)));
  return 1;
}

// Uses fixed settings and the drawn shape; the payload, its stored orientation included, plays no
// part.
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeAddArg(args, XmNshowValue, True);
  TypeAddArg(args, XmNorientation, OrientationOfExtent(GetWidgetWidth(w), GetWidgetHeight(w)));
  w->Live = XmCreateScale(parent, const_cast<char *>("quonScale"), args.data(),
                          static_cast<Cardinal>(args.size()));
  // A scale has no window wrapped around it, so the outermost widget is the scale itself.
  w->Outer = w->Live;
  if (!w->Live) return 0;
  // Must follow the creation, because the scroll bar that receives the handler is a child made by
  // the scale.
  ScaleInstallHandlers(w);
  return 1;
}

int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  // Reserving changes just the capacity, not the size; it spares the vector repeated growth while
  // arguments are added.
  args.reserve(static_cast<size_t>(CountResources(w)) * 2 + 30);
  TypeAddGeometry(args, w, true);
  // A title string is made even for an empty title, so there is one string to free in every case.
  XmString title = XmStringCreate(const_cast<char *>(Title(w) ? Title(w) : ""),
                                  const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  TypeAddArg(args, XmNtitleString, reinterpret_cast<XtArgVal>(title));
  TypeAddArg(args, XmNdecimalPoints, PayloadInt(w, SCALE_DECIMALS_WORD));
  TypeAddArg(args, XmNmaximum, PayloadInt(w, SCALE_MAX_WORD));
  TypeAddArg(args, XmNminimum, PayloadInt(w, SCALE_MIN_WORD));
  TypeAddArg(args, XmNvalue, PayloadInt(w, SCALE_VALUE_WORD));
  TypeAddArg(args, XmNscaleMultiple, PayloadInt(w, SCALE_MULTIPLE_WORD));
  TypeAddArg(args, XmNshowValue, PayloadInt(w, SCALE_SHOW_WORD) ? True : False);
  TypeAddArg(args, XmNorientation, PayloadInt(w, SCALE_ORIENT_WORD));
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  // Leaves its result in w->Live, which is tested below.
  TypeCreateWithResources(parent, w, "quonScale", XmCreateScale, args);
  // The scale keeps its own copy of the title, so this one can go as soon as the creation is over.
  // Freeing it before the check covers a failed creation too.
  XmStringFree(title);
  if (!w->Live) return 0;
  w->Outer = w->Live;
  ScaleInstallHandlers(w);
  return 1;
}

/* ---- the attribute page ------------------------------------------------ */

Widget &ShowToggle(AttrDialogRec *r) { return r->PageFlags[0]; }
// Names for the slots of the dialog record that this page uses. As references they let AddDialog
// store the widgets and the later steps read them.
Widget &TitleField(AttrDialogRec *r) { return r->PageText; }
Widget &MaxField(AttrDialogRec *r) { return r->PageFields[0]; }
Widget &MinField(AttrDialogRec *r) { return r->PageFields[1]; }
Widget &ValueField(AttrDialogRec *r) { return r->PageFields[2]; }
Widget &MultipleScale(AttrDialogRec *r) { return r->PageExtraFields[0]; }
Widget &DecimalScale(AttrDialogRec *r) { return r->PageExtraFields[1]; }

/* A number field: leading blanks, a sign and the leading digits; 0 when it
   starts with none. */
int FieldNumber(Widget field) {
  OwnedText text(PageFieldText(field));
  // Base 10 is fixed, so a leading zero does not mean octal: "010" gives 10, and "12abc" gives 12.
  return text ? static_cast<int>(strtol(text.get(), nullptr, 10)) : 0;
}

// Lays out the controls, chains them for the Return key and loads them by the host's current
// command. The style toggles are indexed 0 for horizontal and 1 for vertical, which
// ScaleGetOrientation relies on.
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  ShowToggle(r) = CreateToggleAt(form, 1, 14, SCALE_SHOW_VALUE, True);
  CreateLabelAt(form, 17, 8, PUSH_LABEL);
  TitleField(r) = CreateTextAt(form, 24, 38, 8, 255);
  CreateLabelAt(form, 17, 11, SCALE_MAX);
  MaxField(r) = CreateTextAt(form, 24, 38, 11, 30);
  CreateLabelAt(form, 17, 13, SCALE_MIN);
  MinField(r) = CreateTextAt(form, 24, 38, 13, 30);
  CreateLabelAt(form, 17, 15, SCALE_VAL);
  ValueField(r) = CreateTextAt(form, 24, 38, 15, 30);
  Widget frame = CreateFrameAt(form, 22, 38, 23, 29, ALIGNMENT);
  Widget box = CreateRadioBoxAt(frame, 22, 38, 23, -1);
  r->StyleToggles[0] = CreateToggleAt(box, 22, 23, SCALE_HORIZONTAL, False);
  r->StyleToggles[1] = CreateToggleAt(box, 22, 26, SCALE_VERTICAL, False);
  MultipleScale(r) = CreateScaleAt(form, 22, 30, 0, 100, 0, SCALE_MULTIPLE);
  DecimalScale(r) = CreateScaleAt(form, 30, 30, 0, 20, 0, SCALE_DECIMAL);

  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  if (r->IdField) XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), TitleField(r));
  // Return walks down the page: title, maximum, minimum, value and then m->widget, if there is
  // one.
  XtAddCallback(TitleField(r), XmNactivateCallback, HostSetFocusCb(), MaxField(r));
  XtAddCallback(MaxField(r), XmNactivateCallback, HostSetFocusCb(), MinField(r));
  XtAddCallback(MinField(r), XmNactivateCallback, HostSetFocusCb(), ValueField(r));
  if (m->widget) XtAddCallback(ValueField(r), XmNactivateCallback, HostSetFocusCb(), m->widget);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets.html#1613"));

  switch (HostGetCommand()) {
    case PURPOSE_NEW: {
      PageShowNewNames(r, w, "scale");
      TypeSetFieldText(MaxField(r), "100");
      TypeSetFieldText(MinField(r), "0");
      TypeSetFieldText(ValueField(r), "1");
      SetPayloadInt(w, SCALE_RESOURCE_WORD, 0);
      // The zeros hold if the preview is gone, and the comparison below then chooses horizontal. A
      // preview of 40 by 200 selects index 1, vertical.
      Dimension width = 0, height = 0;
      if (IsLiveWidget(w->Live, AT))
        XtVaGetValues(w->Live, XmNwidth, &width, XmNheight, &height, nullptr);
      XmToggleButtonSetState(r->StyleToggles[height > width ? 1 : 0], True, True);
      break;
    }
    case PURPOSE_EDIT:
      // Two separate tests: a stored orientation that is neither constant leaves both toggles as
      // they were created.
      if (PayloadInt(w, SCALE_ORIENT_WORD) == XmVERTICAL)
        XmToggleButtonSetState(r->StyleToggles[1], True, True);
      if (PayloadInt(w, SCALE_ORIENT_WORD) == XmHORIZONTAL)
        XmToggleButtonSetState(r->StyleToggles[0], True, True);
      XmScaleSetValue(DecimalScale(r), PayloadInt(w, SCALE_DECIMALS_WORD));
      XmScaleSetValue(MultipleScale(r), PayloadInt(w, SCALE_MULTIPLE_WORD));
      XmToggleButtonSetState(ShowToggle(r), PayloadInt(w, SCALE_SHOW_WORD) ? True : False, False);
      SetTextInt(MaxField(r), PayloadInt(w, SCALE_MAX_WORD));
      SetTextInt(MinField(r), PayloadInt(w, SCALE_MIN_WORD));
      SetTextInt(ValueField(r), PayloadInt(w, SCALE_VALUE_WORD));
      PageShowText(TitleField(r), Title(w));
      PageShowText(r->ResNameField, w->ResName);
      break;
    default:
      break;
  }
  return 1;
}

// Takes its values from the page and not from the record, which SetData fills separately. Here
// m->widget is the live scale.
int SetWidget(MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  Widget live = m ? m->widget : nullptr;
  if (!r || !IsLiveWidget(live, AT)) return 1;
  OwnedText text(PageFieldText(TitleField(r)));
  XmString title = XmStringCreate(const_cast<char *>(text ? text.get() : ""),
                                  const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  XtVaSetValues(live, XmNdecimalPoints, PageScaleValue(DecimalScale(r)), XmNscaleMultiple,
                PageScaleValue(MultipleScale(r)), XmNmaximum, FieldNumber(MaxField(r)), XmNminimum,
                FieldNumber(MinField(r)), XmNvalue, FieldNumber(ValueField(r)), XmNshowValue,
                PageToggleState(ShowToggle(r)) ? True : False, XmNorientation,
                ScaleGetOrientation(m), XmNtitleString, title, nullptr);
  // XtVaSetValues has returned by now and the scale holds its own copy, so the local title is no
  // longer needed.
  XmStringFree(title);
  return 1;
}

/* A title needs room beside the slider: the drawn extent across the slider
   grows to the scale's preferred one, in the record (and so in the
   generated program) and in the preview. It never shrinks. */
void FitTitle(WidRec *w, Widget live) {
  if (!TypeTextSet(Title(w)) || !IsLiveWidget(live, AT)) return;
  Widget title = XtNameToWidget(live, "Title");
  if (!title) return;
  // The slider's direction decides the axis: a horizontal scale is measured and grown in height, a
  // vertical one in width. An unset orientation counts as horizontal.
  bool horizontal = PayloadInt(w, SCALE_ORIENT_WORD) != XmVERTICAL;
  /* The scale lays its parts out anew at every size: grow until the
     title's far edge lies inside. */
  for (int round = 0; round < 8; round++) {
    Position x = 0, y = 0;
    Dimension width = 0, height = 0;
    XtVaGetValues(title, XmNx, &x, XmNy, &y, XmNwidth, &width, XmNheight, &height, nullptr);
    int need = horizontal ? y + height : x + width;
    unsigned have = horizontal ? GetWidgetHeight(w) : GetWidgetWidth(w);
    // The test for zero or less comes first, because a negative need cast to unsigned would look
    // like a huge extent.
    if (need <= 0 || static_cast<unsigned>(need) <= have) return;
    if (horizontal) {
      // Record and preview must grow by the same amount, as the next round compares the title in
      // the preview with the extent in the record.
      SetWidgetBottom(w, GetWidgetTop(w) + need);
      XtVaSetValues(live, XmNheight, static_cast<Dimension>(need), nullptr);
    } else {
      SetWidgetRight(w, GetWidgetLeft(w) + need);
      XtVaSetValues(live, XmNwidth, static_cast<Dimension>(need), nullptr);
    }
  }
}

int SetData(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  SetPayloadInt(w, SCALE_DECIMALS_WORD, PageScaleValue(DecimalScale(r)));
  SetPayloadInt(w, SCALE_MULTIPLE_WORD, PageScaleValue(MultipleScale(r)));
  SetPayloadInt(w, SCALE_MAX_WORD, FieldNumber(MaxField(r)));
  SetPayloadInt(w, SCALE_MIN_WORD, FieldNumber(MinField(r)));
  SetPayloadInt(w, SCALE_VALUE_WORD, FieldNumber(ValueField(r)));
  SetPayloadInt(w, SCALE_SHOW_WORD, PageToggleState(ShowToggle(r)));
  SetPayloadInt(w, SCALE_ORIENT_WORD, ScaleGetOrientation(m));
  SetPayloadText(w, SCALE_TITLE_WORD, PageFieldText(TitleField(r)));
  // Comes last because FitTitle reads the title and the orientation from the record, not from the
  // page.
  FitTitle(w, w->Live);
  return 1;
}

/* ---- generated code ----------------------------------------------------- */

int Generate(WidRec *w, MsgRec *m) {
  // Optional settings are written where they differ from Motif's defaults: vertical, no decimals,
  // 0 to 100, value hidden. A record fresh from New and wider than tall gets the orientation and
  // show-value lines, followed by value and scale multiple, which are written regardless.
  if (!m) return 1;
  FILE *f = m->file;
  PrjRec *prj = GetCurrentProject();
  bool genLan = prj && prj->Options && prj->Options->GenLan;
  // The title enters the code only under this project option. GenerateResources writes it as a
  // resource line without asking for the option.
  if (genLan && TypeTextSet(Title(w))) {
    WriteCode(f, "  tmpLabelString =  XmStringCreate(%s\"%s\", XmFONTLIST_DEFAULT_TAG);\n", NameCast(),
              CStringLiteralText(Title(w)).c_str());
    WriteCode(f, "  XtSetArg(args[n], XmNtitleString, tmpLabelString); n++;\n");
  }
  if (PayloadInt(w, SCALE_ORIENT_WORD) != XmVERTICAL)
    WriteCode(f, "  XtSetArg(args[n], XmNorientation, XmHORIZONTAL); n++;\n");
  if (PayloadInt(w, SCALE_DECIMALS_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNdecimalPoints, %d); n++;\n",
              PayloadInt(w, SCALE_DECIMALS_WORD));
  if (PayloadInt(w, SCALE_MIN_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNminimum, %d); n++;\n", PayloadInt(w, SCALE_MIN_WORD));
  if (PayloadInt(w, SCALE_MAX_WORD) != 100)
    WriteCode(f, "  XtSetArg(args[n], XmNmaximum, %d); n++;\n", PayloadInt(w, SCALE_MAX_WORD));
  if (PayloadInt(w, SCALE_SHOW_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNshowValue, TRUE); n++;\n");
  WriteCode(f, "  XtSetArg(args[n], XmNvalue, %d); n++;\n", PayloadInt(w, SCALE_VALUE_WORD));
  WriteCode(f, "  XtSetArg(args[n], XmNscaleMultiple, %d); n++;\n",
            PayloadInt(w, SCALE_MULTIPLE_WORD));
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XmCreateScale(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "",
            TypeParentVariable(w), NameCast(), CStringLiteralText(w->ResName).c_str());
  // The free must follow the creation line, since the argument list refers to the string until
  // then.
  if (NeedFreeLabelString(prj, Title(w))) WriteCode(f, "  XmStringFree(tmpLabelString);\n");
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

// Answers 1 even with nothing to write; a scale without a title simply gets no line.
int GenerateResources(WidRec *w, MsgRec *m) {
  if (!m || !TypeTextSet(Title(w))) return 1;
  OwnedText path(GetResourcePath(w));
  WriteCode(m->file, "%s.titleString:   %s\n", path ? path.get() : "",
            XrmValueText(Title(w)).c_str());
  return 1;
}

}  // namespace

const PayloadTable kScalePayload = {"scale", SCALE_WORDS, kScaleFields,
                                    PayloadFieldCount(kScaleFields)};

// Returns 0 when there is no page or neither toggle is on, so callers can receive a value that is
// neither Motif constant. Horizontal is tested first.
int ScaleGetOrientation(MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 0;
  if (PageToggleState(r->StyleToggles[0])) return XmHORIZONTAL;
  if (PageToggleState(r->StyleToggles[1])) return XmVERTICAL;
  return 0;
}

void ScaleInstallHandlers(WidRec *w) {
  if (!w || !IsLiveWidget(w->Live, AT)) return;
  // The children array belongs to the scale and must not be freed or changed here.
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w->Live, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal i = 0; i < n; i++) {
    // Gives the inner parts the same record as the scale, so a widget found under the pointer
    // leads back to it.
    XtVaSetValues(kids[i], XmNuserData, w, nullptr);
    if (XmIsScrollBar(kids[i]))
      XtInsertEventHandler(kids[i], ButtonPressMask, False, ScaleButtonHandler, w, XtListHead);
  }
}

// Buttons 1 and 2 are passed to the host, the first under the scale and the second under the bar
// itself. Clearing the continue flag stops the handlers behind this one; other buttons leave the
// flag alone and reach the bar as usual.
void ScaleButtonHandler(Widget bar, XtPointer record, XEvent *event, Boolean *cont) {
  auto *w = static_cast<WidRec *>(record);
  if (!event || event->type != ButtonPress || !w) return;
  int x = event->xbutton.x, y = event->xbutton.y;
  if (event->xbutton.button == Button1) {
    HostDispatch(w->Live, x, y, MODE_ACTION, DISP_B1_PRESS);
    if (cont) *cont = False;
  } else if (event->xbutton.button == Button2) {
    HostDispatch(bar, x, y, MODE_EDIT, DISP_B2_PRESS);
    if (cont) *cont = False;
  }
}

/* Save, load, copy and free go through the payload table (base handler). */
int ScaleClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kCallbacks, 4);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, 4);
    case MSG_ADD_DIALOG:
      return AddDialog(parent, w, m);
    case MSG_SET_WIDGET:
      return SetWidget(m);
    case MSG_SET_DATA:
      return SetData(w, m);
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmScaleCallbackStruct");
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_GET_DEFAULT_CALLBACK:
      return MsgAnswerText(m, "valueChangedCallback");
    case MSG_GET_CBS_MEMBERS:
      return MsgAnswerItems(m, kMembers, 3);
    case MSG_GET_CBS_MEMBER:
      return MsgAnswerIndexed(m, kAccess, 3);
    case MSG_GET_CBS_MEMBER_COUNT:
      return MsgAnswerCount(m, 3);
    case MSG_NEW:
      return New(w);
    case MSG_GET_LABEL_RESOURCE:
      if (!m) return 0;
      m->resName = "titleString";
      // Hands out the record's own text rather than a copy made here, so the caller must not free
      // it.
      m->resValue = Title(w);
      return 1;
    case MSG_GENERATE_RESOURCES:
      return GenerateResources(w, m);
    case MSG_GET_HELPFUNCS:
      return MsgAnswerItems(m, kHelpFuncs, 2);
    case MSG_GET_HELPFUNC_COUNT:
      return MsgAnswerCount(m, 2);
    case MSG_GET_HELPFUNC:
      return MsgAnswerIndexed(m, kHelpFuncs, 2);
    default:
      return ClassFallback(WT_SCALE, msg, parent, w, m);
  }
}
