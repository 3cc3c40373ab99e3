/*
 * Implements the needle meter for the designer: it creates the live XsMeter, builds and reads its
 * attribute page, and writes the C code and resource line for it. The record's payload words are
 * the shared state: New fills them, SetData stores the page in them, and AddFull, AddDialog and
 * Generate read them back. SetWidget bypasses the record and takes the range, value and title from
 * the page straight to the live widget. MeterClassMessage answers two messages itself and passes
 * the others to ExtraDispatch with the handler table.
 */
#include "types/meter.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/uihelpers.h"
#include "model/codewriter.h"
#include "model/freelabel.h"
#include "model/project.h"
#include "model/resname.h"
#include "model/resources.h"
#include "types/extrakit.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/Meter.h>
#include <Xm/ToggleB.h>

#include <cstdlib>
#include <vector>

// Expands to two arguments, so a check such as IsLiveWidget(live, AT) receives the place of its
// own call; a function could not supply the caller's line.
#define AT __FILE__, __LINE__

namespace {

// The rows carry METER_READ_CODE, which makes their keys required. A new key added the same way
// would stop projects saved without it from loading.
const PayloadField kMeterFields[] = {
    {"Meter.Dcp", METER_DECIMALS_WORD, PAYLOAD_INT, 0, METER_READ_CODE},
    {"Meter.Max", METER_MAX_WORD, PAYLOAD_INT, 0, METER_READ_CODE},
    {"Meter.Min", METER_MIN_WORD, PAYLOAD_INT, 0, METER_READ_CODE},
    {"Meter.Ang", METER_ANGLE_WORD, PAYLOAD_INT, 0, METER_READ_CODE},
    {"Meter.Val", METER_VALUE_WORD, PAYLOAD_INT, 0, METER_READ_CODE},
    {"Meter.Lbl", METER_TITLE_WORD, PAYLOAD_TEXT, 0, METER_READ_CODE},
    {"Meter.Leg", METER_LEGEND_WORD, PAYLOAD_TEXT, 0, METER_READ_CODE},
    {"Meter.Log", METER_LOG_WORD, PAYLOAD_FLAG, 0, METER_READ_CODE},
};

const char *const kCallbacks[] = {"destroyCallback", "helpCallback", "dataInputCallback",
                                  "selectCallback"};
const char *const kMembers[] = {"int reason", "XEvent *event", "int fd", "int value"};
// Runs parallel to kMembers: the expression at an index reads the member declared at that index,
// for example "cbs->fd" for "int fd" at 2.
const char *const kAccess[] = {"cbs->reason", "cbs->event", "cbs->fd", "cbs->value"};
const char *const kHelpFuncs[] = {
    "XsAddDataInput(Widget widget, int fid, XsWidgetCallList *call_list, int num)",
    "XsMeterSetValue(Widget widget, int value)"};

// The counts 4, 4 and 2 are written by hand, so a change to one of the arrays above needs the
// matching number changed here.
const ExtraTables kTables = {
    kCallbacks, 4, "XsMeterCallbackStruct", "selectCallback", kMembers, kAccess, 4, kHelpFuncs, 2};

// The index is also the index of the angle toggle on the page: StyleToggles[1] stands for 180.
// AddDialog and SetData both depend on this order.
const int kAngles[3] = {90, 180, 270};

const char *Title(const WidRec *w) { return PayloadText(w, METER_TITLE_WORD); }
const char *Legend(const WidRec *w) { return PayloadText(w, METER_LEGEND_WORD); }

// A new meter runs from 0 to 100 with the needle at 10, on a linear quarter-circle scale. The null
// texts count as unset, so AddFull passes neither a title nor a legend.
int New(WidRec *w) {
  ExtraNameRecord(w, "meter");
  SetPayloadInt(w, METER_DECIMALS_WORD, 0);
  SetPayloadInt(w, METER_MAX_WORD, 100);
  SetPayloadInt(w, METER_MIN_WORD, 0);
  SetPayloadInt(w, METER_ANGLE_WORD, 90);
  SetPayloadInt(w, METER_VALUE_WORD, 10);
  SetPayloadText(w, METER_TITLE_WORD, nullptr);
  SetPayloadText(w, METER_LEGEND_WORD, nullptr);
  SetPayloadInt(w, METER_LOG_WORD, 0);
  return 1;
}

void AddPlace(std::vector<Arg> &args, WidRec *w) {
  TypeAddGeometry(args, w, true);
  // The user data leads from the widget back to its record.
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
}

// Creates the meter from its place and a fixed 90 degree scale without reading the meter's payload
// words; AddFull is the one that applies them.
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  AddPlace(args, w);
  TypeAddArg(args, XsNscaleAngle, 90);
  w->Live = XsCreateMeter(parent, const_cast<char *>("meter"), args.data(),
                          static_cast<Cardinal>(args.size()));
  return w->Live ? 1 : 0;
}

int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  // The argument list keeps only the string pointers, so the strings are collected here and
  // released once the creation call has returned. The vector may grow in between, because the
  // arguments hold the handles and not addresses inside the vector.
  std::vector<XmString> strings;
  AddPlace(args, w);
  if (TypeTextSet(Title(w))) {
    strings.push_back(TypeCompound(Title(w)));
    TypeAddArg(args, XsNtitle, reinterpret_cast<XtArgVal>(strings.back()));
  }
  TypeAddArg(args, XsNdecimalPoints, PayloadInt(w, METER_DECIMALS_WORD));
  TypeAddArg(args, XsNmaximum, PayloadInt(w, METER_MAX_WORD));
  TypeAddArg(args, XsNminimum, PayloadInt(w, METER_MIN_WORD));
  TypeAddArg(args, XsNvalue, PayloadInt(w, METER_VALUE_WORD));
  TypeAddArg(args, XsNscaleAngle, PayloadInt(w, METER_ANGLE_WORD));
  TypeAddArg(args, XsNscaleLog, PayloadInt(w, METER_LOG_WORD) ? True : False);
  if (TypeTextSet(Legend(w))) {
    strings.push_back(TypeCompound(Legend(w)));
    TypeAddArg(args, XsNunitLegend, reinterpret_cast<XtArgVal>(strings.back()));
  }
  TypeCreateWithResources(
      parent, w, "meter",
      [](Widget p, char *n, ArgList a, Cardinal c) { return XsCreateMeter(p, n, a, c); }, args);
  for (XmString s : strings) XmStringFree(s);
  return w->Live ? 1 : 0;
}

/* ---- the attribute page ------------------------------------------------ */

/* Page slots: the title in PageText, the legend in PageExtraFields[0],
   maximum, minimum and value in PageFields[0..2], "Logarithm" and
   "Linear" in PolicyToggles[0..1], the angles in StyleToggles[0..2]. */
Widget &TitleField(AttrDialogRec *r) { return r->PageText; }
Widget &LegendField(AttrDialogRec *r) { return r->PageExtraFields[0]; }

// Puts the controls into the slots of m->page, from which SetWidget and SetData later read them.
// Without a form or a page it answers 0 and creates nothing.
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  CreateLabelAt(form, 17, 8, PUSH_LABEL);
  TitleField(r) = CreateTextAt(form, 24, 30, 8, 255);
  LegendField(r) = CreateTextAt(form, 32, 38, 8, 255);
  // The three arrays of positions, labels and fields share one index: 0 is the maximum, 1 the
  // minimum and 2 the value. For example, the minimum's field stands in row 13.
  const int rows[3] = {11, 13, 15};
  const int labels[3] = {SCALE_MAX, SCALE_MIN, SCALE_VAL};
  for (int i = 0; i < 3; i++) {
    CreateLabelAt(form, 17, rows[i], labels[i]);
    r->PageFields[i] = CreateTextAt(form, 24, 38, rows[i], 30);
  }
  Widget scaleFrame = CreateFrameAt(form, 22, 38, 19, 25, METER_SCALE);
  Widget scaleBox = CreateRadioBoxAt(scaleFrame, 22, 38, 23, -1);
  r->PolicyToggles[0] = CreateToggleAt(scaleBox, 22, 23, METER_LOG, False);
  r->PolicyToggles[1] = CreateToggleAt(scaleBox, 22, 26, METER_LIN, False);
  Widget angleFrame = CreateFrameAt(form, 22, 38, 26, 35, METER_ANGLE);
  Widget angleBox = CreateRadioBoxAt(angleFrame, 22, 38, 23, -1);
  const int angleLabels[3] = {METER_QUARTER, METER_HALF, METER_3QUARTER};
  // The toggles go to rows 23, 26 and 29. Their order must follow kAngles, since the index is what
  // SetData turns into degrees.
  for (int i = 0; i < 3; i++)
    r->StyleToggles[i] = CreateToggleAt(angleBox, 22, 23 + 3 * i, angleLabels[i], False);

  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets_New.html#2456"));

  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      PageShowNewNames(r, w, "meter");
      TypeSetFieldText(r->PageFields[0], "100");
      TypeSetFieldText(r->PageFields[1], "0");
      TypeSetFieldText(r->PageFields[2], "1");
      // The toggles were created unset, so setting one in each radio box leaves nothing else to
      // clear.
      XmToggleButtonSetState(r->PolicyToggles[1], True, True);
      XmToggleButtonSetState(r->StyleToggles[0], True, True);
      break;
    case PURPOSE_EDIT: {
      SetTextInt(r->PageFields[0], PayloadInt(w, METER_MAX_WORD));
      SetTextInt(r->PageFields[1], PayloadInt(w, METER_MIN_WORD));
      SetTextInt(r->PageFields[2], PayloadInt(w, METER_VALUE_WORD));
      PageShowText(TitleField(r), Title(w));
      PageShowText(LegendField(r), Legend(w));
      PageShowText(r->ResNameField, w->ResName);
      // A stored angle outside kAngles, such as 120, leaves the three toggles unset. SetData then
      // finds none to store and keeps the 120.
      for (int i = 0; i < 3; i++)
        if (PayloadInt(w, METER_ANGLE_WORD) == kAngles[i])
          XmToggleButtonSetState(r->StyleToggles[i], True, False);
      // Toggle 0 is logarithmic and toggle 1 linear, so a stored flag of 1 selects index 0.
      XmToggleButtonSetState(r->PolicyToggles[PayloadInt(w, METER_LOG_WORD) ? 0 : 1], True, False);
      break;
    }
    default:
      break;
  }
  return 1;
}

// Without a page or a live widget there is nothing to update, and the answer is still 1.
int SetWidget(MsgRec *m) {
  Widget live = m ? m->widget : nullptr;
  if (!m || !m->page || !IsLiveWidget(live, AT)) return 1;
  AttrDialogRec *r = m->page;
  OwnedText title(PageFieldText(TitleField(r)));
  // The title is passed on without the TypeTextSet test that AddFull makes, so emptying the field
  // also reaches the live meter.
  XmString s = TypeCompound(title.get());
  XtVaSetValues(live, XsNmaximum, ExtraFieldNumber(r->PageFields[0]), XsNminimum,
                ExtraFieldNumber(r->PageFields[1]), XsNvalue, ExtraFieldNumber(r->PageFields[2]),
                XsNtitle, s, nullptr);
  XmStringFree(s);
  return 1;
}

// Copies the page into the record, reading the same slots that AddDialog filled. Only the
// logarithmic toggle is looked at for the scale kind: when it is unset the flag becomes 0, which
// means linear.
int SetData(WidRec *w, MsgRec *m) {
  if (!m || !m->page) return 1;
  AttrDialogRec *r = m->page;
  SetPayloadInt(w, METER_MAX_WORD, ExtraFieldNumber(r->PageFields[0]));
  SetPayloadInt(w, METER_MIN_WORD, ExtraFieldNumber(r->PageFields[1]));
  SetPayloadInt(w, METER_VALUE_WORD, ExtraFieldNumber(r->PageFields[2]));
  SetPayloadText(w, METER_TITLE_WORD, PageFieldText(TitleField(r)));
  SetPayloadText(w, METER_LEGEND_WORD, PageFieldText(LegendField(r)));
  SetPayloadInt(w, METER_LOG_WORD, PageToggleState(r->PolicyToggles[0]));
  for (int i = 0; i < 3; i++) {
    // The first set toggle decides; with none set the record keeps its angle.
    if (PageToggleState(r->StyleToggles[i])) {
      SetPayloadInt(w, METER_ANGLE_WORD, kAngles[i]);
      break;
    }
  }
  return 1;
}

/* ---- generated code ----------------------------------------------------- */

void WriteCompound(FILE *f, const char *text, const char *resource) {
  // CStringLiteralText turns the text into the inside of a C string literal, so the quotes around
  // it come from the format here.
  WriteCode(f, "  tmpLabelString =  XmStringCreateLtoR(%s\"%s\", XmFONTLIST_DEFAULT_TAG);\n", NameCast(),
            CStringLiteralText(text).c_str());
  WriteCode(f, "  XtSetArg(args[n], %s, tmpLabelString); n++;\n", resource);
}

// Writes the argument lines first, then the creation call that uses args and n, then the string
// release and the manage call. The generated program needs this order, because the creation call
// takes the arguments gathered so far.
int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  PrjRec *prj = GetCurrentProject();
  bool genLan = prj && prj->Options && prj->Options->GenLan;
  // With GenLan off the title stays out of the code; GenerateResources writes it as a resource
  // line instead.
  if (genLan && TypeTextSet(Title(w))) WriteCompound(f, Title(w), "XsNtitle");
  if (TypeTextSet(Legend(w))) WriteCompound(f, Legend(w), "XsNunitLegend");
  // A quarter circle writes no line, as 90 matches neither test; 180 gives XsHALF and 270 gives
  // XsTHREE_QUARTER.
  int angle = PayloadInt(w, METER_ANGLE_WORD);
  if (angle == 180) WriteCode(f, "  XtSetArg(args[n], XsNscaleAngle, XsHALF); n++;\n");
  if (angle == 270) WriteCode(f, "  XtSetArg(args[n], XsNscaleAngle, XsTHREE_QUARTER); n++;\n");
  // Decimals of 0, a minimum of 0 and a maximum of 100 are left out. A range of 5 to 100, for
  // instance, writes only the minimum. The value below is written whatever it is.
  if (PayloadInt(w, METER_DECIMALS_WORD))
    WriteCode(f, "  XtSetArg(args[n], XsNdecimalPoints, %d); n++;\n",
              PayloadInt(w, METER_DECIMALS_WORD));
  if (PayloadInt(w, METER_MIN_WORD))
    WriteCode(f, "  XtSetArg(args[n], XsNminimum, %d); n++;\n", PayloadInt(w, METER_MIN_WORD));
  if (PayloadInt(w, METER_MAX_WORD) != 100)
    WriteCode(f, "  XtSetArg(args[n], XsNmaximum, %d); n++;\n", PayloadInt(w, METER_MAX_WORD));
  if (PayloadInt(w, METER_LOG_WORD)) WriteCode(f, "  XtSetArg(args[n], XsNscaleLog, TRUE); n++;\n");
  WriteCode(f, "  XtSetArg(args[n], XsNvalue, %d); n++;\n", PayloadInt(w, METER_VALUE_WORD));
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XsCreateMeter(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "",
            TypeParentVariable(w), NameCast(), CStringLiteralText(w->ResName).c_str());
  if (NeedFreeLabelString(prj, Title(w)) || NeedFreeLabelString(prj, Legend(w)))
    WriteCode(f, "  XmStringFree(tmpLabelString);\n");
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

// A title "Speed" at the path "app.meter" gives the line "app.meter.title:   Speed". An unset
// title writes nothing, and a null path is written as empty text.
int GenerateResources(WidRec *w, MsgRec *m) {
  if (!m || !TypeTextSet(Title(w))) return 1;
  OwnedText path(GetResourcePath(w));
  WriteCode(m->file, "%s.title:   %s\n", path ? path.get() : "", XrmValueText(Title(w)).c_str());
  return 1;
}

// The entries are positional, so the functions must stay in the order that ExtraHandlers declares.
const ExtraHandlers kHandlers = {WT_METER,  New,     CreateBare, AddFull, AddDialog,
                                 SetWidget, SetData, Generate,   &kTables};

}  // namespace

const PayloadTable kMeterPayload = {"meter", METER_WORDS, kMeterFields,
                                    PayloadFieldCount(kMeterFields)};

/* Save, load, copy and free go through the payload table (base handler). */
int MeterClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  // The check comes before the switch because the cases below read the record directly.
  if (!w) return 0;
  switch (msg) {
    case MSG_GENERATE_RESOURCES:
      return GenerateResources(w, m);
    case MSG_GET_LABEL_RESOURCE:
      if (!m) return 0;
      // This name has to agree with the "title" that GenerateResources writes, or the two would
      // speak of different resources.
      m->resName = "title";
      m->resValue = Title(w);
      return 1;
    default:
      return ExtraDispatch(kHandlers, msg, parent, w, m);
  }
}
