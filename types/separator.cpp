/*
 * Implements the separator in the designer: a bare widget while it is being placed, a full
 * preview, an attribute page and the Motif code written for it. SeparatorClassMessage sends each
 * message it knows to one handler, and the handlers share four payload integers: margin,
 * orientation, type and gadget flag. New seeds the orientation and type, AddDialog shows the
 * stored words when editing, SetData writes the page back, and the preview and generators work
 * from them. SetWidget applies the page to the live widget without touching the payload.
 */
#include "types/separator.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/uihelpers.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/project.h"
#include "model/resources.h"
#include "types/manager.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/Form.h>
#include <Xm/Separator.h>
#include <Xm/SeparatoG.h>
#include <Xm/ToggleB.h>

#include <vector>

#define AT __FILE__, __LINE__

namespace {

const PayloadField kSeparatorFields[] = {
    {"Separator.Margin", SEPARATOR_MARGIN_WORD, PAYLOAD_INT, 0, 1},
    {"Separator.Orientation", SEPARATOR_ORIENTATION_WORD, PAYLOAD_INT, 0, 1},
    {"Separator.Type", SEPARATOR_TYPE_WORD, PAYLOAD_INT, 0, 1},
    {"Separator.IsGadget", SEPARATOR_GADGET_WORD, PAYLOAD_FLAG, 0, 1},
};

const char *const kCallbacks[] = {"destroyCallback", "helpCallback"};

/* The style toggles of the page in their order, and the separator type
   each stands for (VisDialog_GetSeparatorType reads them the same way). */
const int kStyleLabels[7] = {SHADOW_ETCHED_IN,   SHADOW_ETCHED_OUT,  SINGLE_LINE, DOUBLE_LINE,
                             SINGLE_DASHED_LINE, DOUBLE_DASHED_LINE, NO_LINE};
// Entry i here belongs to entry i of kStyleLabels and to StyleToggles[i] on the page, so the two
// arrays must be reordered together. Double line, for example, is index 3 in both.
const int kStyleTypes[7] = {XmSHADOW_ETCHED_IN, XmSHADOW_ETCHED_OUT,  XmSINGLE_LINE,
                            XmDOUBLE_LINE,      XmSINGLE_DASHED_LINE, XmDOUBLE_DASHED_LINE,
                            XmNO_LINE};

/* Drawn taller than wide: vertical. */
int DrawnOrientation(WidRec *w) {
  // The comparison is strict, so a square counts as horizontal: 10 by 40 is vertical, 40 by 40 and
  // 40 by 10 are horizontal.
  return GetWidgetWidth(w) < GetWidgetHeight(w) ? XmVERTICAL : XmHORIZONTAL;
}

int New(WidRec *w) {
  TypeNameRecord(w, "separator");
  // Both words are overwritten whatever they held. The orientation is a snapshot of the rectangle
  // at this moment; a later change of the rectangle does not alter the stored word.
  SetPayloadInt(w, SEPARATOR_TYPE_WORD, XmSHADOW_ETCHED_IN);
  SetPayloadInt(w, SEPARATOR_ORIENTATION_WORD, DrawnOrientation(w));
  return 1;
}

// Here the orientation comes from the rectangle, not from the payload, and both sides are passed,
// so the widget matches what was drawn. The user data leads from the live widget back to its
// record.
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  TypeAddArg(args, XmNwidth, GetWidgetWidth(w) ? GetWidgetWidth(w) : 1);
  TypeAddArg(args, XmNheight, GetWidgetHeight(w) ? GetWidgetHeight(w) : 1);
  TypeAddArg(args, XmNorientation, DrawnOrientation(w));
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  Cardinal n = static_cast<Cardinal>(args.size());
  // Widget or gadget is a choice of class, so it has to be made at creation; both calls take the
  // same arguments. Motif returns the new widget unmanaged, and it is not managed here.
  if (PayloadInt(w, SEPARATOR_GADGET_WORD))
    w->Live = XmCreateSeparatorGadget(parent, const_cast<char *>("separator"), args.data(), n);
  else
    w->Live = XmCreateSeparator(parent, const_cast<char *>("separator"), args.data(), n);
  w->Outer = nullptr;
  return w->Live ? 1 : 0;
}

/* The full preview: the drawn length only; the margin is not shown. */
int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  // Ten resources reserve 50 entries. Reserving changes only the capacity, so args.size() still
  // counts just the arguments really added.
  args.reserve(static_cast<size_t>(CountResources(w)) * 2 + 30);
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  int orientation = PayloadInt(w, SEPARATOR_ORIENTATION_WORD);
  // A 200 by 12 horizontal separator gets width 200 and no height, leaving the thickness to Motif.
  // Any orientation other than XmHORIZONTAL sets the height instead.
  if (orientation == XmHORIZONTAL)
    TypeAddArg(args, XmNwidth, GetWidgetWidth(w) ? GetWidgetWidth(w) : 1);
  else
    TypeAddArg(args, XmNheight, GetWidgetHeight(w) ? GetWidgetHeight(w) : 1);
  TypeAddArg(args, XmNorientation, orientation);
  TypeAddArg(args, XmNseparatorType, PayloadInt(w, SEPARATOR_TYPE_WORD));
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeCreateWithResources(parent, w, "separator", XmCreateSeparator, args);
  if (!w->Live) return 0;
  w->Outer = nullptr;
  return 1;
}

/* ---- the attribute page ------------------------------------------------ */

Widget &GadgetToggle(AttrDialogRec *r) { return r->PageFlags[0]; }
// The page record offers general slots; these accessors give the ones used here a name and return
// references, so AddDialog can store the new widgets through them.
Widget &MarginField(AttrDialogRec *r) { return r->PageText; }

// Creates the controls first, then the callbacks, which need the margin field to exist, then the
// values. The toggles are set with notify False, so filling the page does not run their
// value-changed callbacks.
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  PrjRec *prj = GetCurrentProject();
  // The project's option is only the starting state of the toggle, off when there is no project or
  // no options. In edit mode PageShowGadget receives the record's own flag.
  int useGadgets = prj && prj->Options && prj->Options->USeG;
  GadgetToggle(r) = CreateToggleAt(form, 1, 14, GADGET, useGadgets ? True : False);
  CreateLabelAt(form, 17, 8, SEPARATOR_MARGIN);
  MarginField(r) = CreateTextAt(form, 24, 38, 8, 30);
  Widget orientationBox = CreateRadioBoxAt(form, 17, 38, 11, -1);
  r->OrientationToggle = CreateToggleAt(orientationBox, 1, 1, HORIZONTAL, False);
  r->VerticalToggle = CreateToggleAt(orientationBox, 1, 1, VERTICAL, False);
  Widget typeBox = CreateRadioBoxAt(form, 22, 38, 21, -1);
  for (int i = 0; i < 7; i++)
    r->StyleToggles[i] = CreateToggleAt(typeBox, 22, 23, kStyleLabels[i], False);

  // In this message m->widget is the control whose activation runs the OK callback; in SetWidget
  // the same member carries the live separator. The client data of the focus callbacks is the next
  // stop: id field, margin field, then m->widget.
  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  if (r->IdField) XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), MarginField(r));
  if (m->widget) XtAddCallback(MarginField(r), XmNactivateCallback, HostSetFocusCb(), m->widget);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets.html#1400"));

  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      PageShowNewNames(r, w, "separator");
      XmToggleButtonSetState(r->StyleToggles[0], True, False);
      SetTextInt(MarginField(r), 0);
      XmToggleButtonSetState(
          DrawnOrientation(w) == XmVERTICAL ? r->VerticalToggle : r->OrientationToggle, True,
          False);
      break;
    case PURPOSE_EDIT: {
      PageShowGadget(GadgetToggle(r), w, PayloadInt(w, SEPARATOR_GADGET_WORD));
      bool horizontal = PayloadInt(w, SEPARATOR_ORIENTATION_WORD) == XmHORIZONTAL;
      XmToggleButtonSetState(horizontal ? r->OrientationToggle : r->VerticalToggle, True, False);
      SetTextInt(MarginField(r), PayloadInt(w, SEPARATOR_MARGIN_WORD));
      PageShowText(r->ResNameField, w->ResName);
      int style = 0; /* etched in for any value without a toggle of its own */
      // The toggle has to be searched for, since Motif numbers the types in another order than the
      // page: XmNO_LINE is the lowest type but has the last toggle, index 6.
      for (int i = 0; i < 7; i++)
        if (kStyleTypes[i] == PayloadInt(w, SEPARATOR_TYPE_WORD)) style = i;
      XmToggleButtonSetState(r->StyleToggles[style], True, False);
      break;
    }
    default:
      break;
  }
  return 1;
}

int SetWidget(MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  Widget live = m ? m->widget : nullptr;
  // A missing page or a widget that no longer lives answers 1, so having nothing to update does
  // not count as a failure.
  if (!r || !IsLiveWidget(live, AT)) return 1;
  // The gadget toggle is left out, because the class of an existing widget cannot be changed;
  // SetData stores it for the next creation.
  XtVaSetValues(live, XmNmargin, VisDialog_GetSeparatorMargin(MarginField(r)), XmNorientation,
                VisDialog_GetSeparatorOrientation(), XmNseparatorType, VisDialog_GetSeparatorType(),
                nullptr);
  return 1;
}

int SetData(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  SetPayloadInt(w, SEPARATOR_MARGIN_WORD, VisDialog_GetSeparatorMargin(MarginField(r)));
  SetPayloadInt(w, SEPARATOR_ORIENTATION_WORD, VisDialog_GetSeparatorOrientation());
  SetPayloadInt(w, SEPARATOR_TYPE_WORD, VisDialog_GetSeparatorType());
  SetPayloadInt(w, SEPARATOR_GADGET_WORD, PageGadgetValue(GadgetToggle(r), w));
  return 1;
}

/* ---- generated code ----------------------------------------------------- */

bool Attached(const WidRec *w, int side) {
  // A side without an attachment record counts as free. So does ATTACH_NONE, which is excluded by
  // name as well as by the range check.
  const AttRec *a = w->Att[side];
  return a && a->Type >= ATTACH_FORM && a->Type <= ATTACH_POSITION && a->Type != ATTACH_NONE;
}

/* A separator's length comes from the designer; its thickness only when an
   attachment across it asks for it. */
int GeneratePosition(WidRec *w, MsgRec *m) {
  // The choice travels in m->state, which is overwritten and not restored. A vertical separator
  // attached on the left or right gets POS_XYWH; with neither it gets POS_XYH, so no width is
  // asked for.
  if (!m) return 0;
  if (PayloadInt(w, SEPARATOR_ORIENTATION_WORD) == XmVERTICAL)
    m->state = Attached(w, ATT_LEFT) || Attached(w, ATT_RIGHT) ? POS_XYWH : POS_XYH;
  else
    m->state = Attached(w, ATT_TOP) || Attached(w, ATT_BOTTOM) ? POS_XYWH : POS_XYW;
  return ManagerGeneratePosition(w, m);
}

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  // The flag is cleared in the record, not only for this output, so a separator with quick help
  // stays a widget afterwards. This must come before the creation line, which reads the flag.
  if (TypeHasQuickHelp(w)) SetPayloadInt(w, SEPARATOR_GADGET_WORD, 0);
  // Margin 0, etched in and horizontal are Motif's defaults, so nothing is written for them. A
  // margin of 5 writes one XtSetArg line with the value 5.
  if (PayloadInt(w, SEPARATOR_MARGIN_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNmargin, %d ); n++;\n",
              PayloadInt(w, SEPARATOR_MARGIN_WORD));
  if (PayloadInt(w, SEPARATOR_TYPE_WORD) != XmSHADOW_ETCHED_IN)
    WriteCode(f, "  XtSetArg(args[n], XmNseparatorType, %d); n++;\n",
              PayloadInt(w, SEPARATOR_TYPE_WORD));
  if (PayloadInt(w, SEPARATOR_ORIENTATION_WORD) == XmVERTICAL)
    WriteCode(f, "  XtSetArg(args[n], XmNorientation, XmVERTICAL); n++;\n");
  // The resource lines must precede the creation line, which hands over whatever args and n hold
  // when the generated program reaches it.
  GenerateResourceCode(f, w);
  // The temporary from CStringLiteralText lives until the end of this statement, so its c_str()
  // stays valid throughout WriteCode; storing that pointer for later use would not work.
  WriteCode(f, "  %s = %s(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "",
            PayloadInt(w, SEPARATOR_GADGET_WORD) ? "XmCreateSeparatorGadget" : "XmCreateSeparator",
            TypeParentVariable(w), NameCast(), CStringLiteralText(w->ResName).c_str());
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

}  // namespace

const PayloadTable kSeparatorPayload = {"separator", SEPARATOR_WORDS, kSeparatorFields,
                                        PayloadFieldCount(kSeparatorFields)};

/* Save, load, copy and free go through the payload table (base handler). */
int SeparatorClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  switch (msg) {
    case MSG_NEW:
      return New(w);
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
    case MSG_GENERATE_POSITION:
      return GeneratePosition(w, m);
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kCallbacks, 2);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, 2);
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmAnyButtonCallbackStruct");
    case MSG_GET_DEFAULT_CALLBACK:
      return MsgAnswerText(m, "destroyCallback");
    default:
      return ClassFallback(WT_SEPARATOR, msg, parent, w, m);
  }
}
