/*
 * Serves the radio-box container: it creates the live box, runs its attribute page and writes its
 * creation code. The one payload word is the orientation; the frame flag sits in the container
 * record instead. Page values reach the live box through MSG_SET_WIDGET and the record through
 * MSG_SET_DATA, both after MSG_ADD_DIALOG has built the page. Framing and naming are left to the
 * shared container helpers.
 */
#include "types/radio.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/resources.h"
#include "types/contkit.h"
#include "types/manager.h"
#include "types/pagekit.h"
#include "types/rowcol.h"
#include "types/typetable.h"
#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>

#include <vector>

#define AT __FILE__, __LINE__

namespace {

enum { kRadioWords = 1 };

const PayloadField kRadioFields[] = {
    {"Radio.Orientation", RADIO_ORIENTATION_WORD, PAYLOAD_INT, 0, 1},
};

const char kHelp[] = "Widgets_Container.html#1148";

// Clamps before the cast, since Dimension is unsigned: a width of 1 less 4 is -3, which would turn
// into a huge value, and becomes 1 instead.
Dimension AtLeastOne(int value) { return static_cast<Dimension>(value > 0 ? value : 1); }

int New(WidRec *w) {
  // An edge of 0 counts as not drawn yet and gets 500; a rectangle that is already there is kept.
  if (w->Right == 0) w->Right = 500;
  if (w->Bottom == 0) w->Bottom = 500;
  // 0 is no usable orientation, as Motif's XmVERTICAL is 1 and XmHORIZONTAL 2. A choice made
  // earlier stays.
  if (PayloadInt(w, RADIO_ORIENTATION_WORD) == 0)
    SetPayloadInt(w, RADIO_ORIENTATION_WORD, XmVERTICAL);
  TypeNameRecord(w, "rowColumn");
  /* Every new radio box shows its frame, also a dialog's root. */
  if (CtRec *ct = ContOwnCt(w)) ct->ShowFrame = 1;
  return 1;
}

int AddFull(Widget parent, WidRec *w, MsgRec *m) {
  std::vector<Arg> args;
  // The full box is 4 smaller each way than the record: a width of 100 gives 96. CreateBare uses
  // the whole size.
  TypeAddArg(args, XmNwidth, AtLeastOne(static_cast<int>(GetWidgetWidth(w)) - 4));
  TypeAddArg(args, XmNheight, AtLeastOne(static_cast<int>(GetWidgetHeight(w)) - 4));
  // Resizing is off in both directions, so the box keeps the drawn size whatever its entries would
  // need.
  TypeAddArg(args, XmNresizeHeight, False);
  TypeAddArg(args, XmNresizeWidth, False);
  TypeAddArg(args, XmNorientation, PayloadInt(w, RADIO_ORIENTATION_WORD));
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  if (!ContAddInFrame(parent, w, m, "ERROR IN MSG_ADD_WIDGET (radio)", "rowColumn",
                      XmCreateRadioBox, args))
    return 0;
  // Reached only when the box exists; the manager's result then becomes the answer.
  return ManagerAddContainer(w);
}

int CreateBare(Widget parent, WidRec *w, MsgRec *m) {
  std::vector<Arg> args;
  TypeAddArg(args, XmNwidth, AtLeastOne(static_cast<int>(GetWidgetWidth(w))));
  TypeAddArg(args, XmNheight, AtLeastOne(static_cast<int>(GetWidgetHeight(w))));
  TypeAddArg(args, XmNresizeHeight, False);
  TypeAddArg(args, XmNresizeWidth, False);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeAddArg(args, XmNresizePolicy, XmRESIZE_GROW);
  return ContCreateInFrame(parent, w, m, "rowColumn", XmCreateRadioBox, args) ? 1 : 0;
}

int AddPage(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  ContFrameGroup(r, form, w);
  // Vertical is preset here, which a new box keeps; only the edit case below changes it.
  Widget align = CreateFrameAt(form, 22, 38, 23, 28, ALIGNMENT);
  Widget box = CreateRadioBoxAt(align, 17, 38, 11, -1);
  r->OrientationToggle = CreateToggleAt(box, 0, 0, HORIZONTAL, False);
  r->VerticalToggle = CreateToggleAt(box, 0, 0, VERTICAL, True);
  ContPageCallbacks(r, m, w, kHelp);
  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      PageShowNewNames(r, w, "rowColumn");
      break;
    case PURPOSE_EDIT: {
      ContShowFrameFlag(r, w);
      PageShowText(r->ResNameField, w->ResName);
      int orientation = PayloadInt(w, RADIO_ORIENTATION_WORD);
      // Both toggles are set, one on and one off, because without notification the radio box does
      // not clear the other one itself. Any other stored value leaves the vertical preset.
      if (orientation == XmVERTICAL || orientation == XmHORIZONTAL) {
        XmToggleButtonSetState(r->OrientationToggle, orientation == XmHORIZONTAL, False);
        XmToggleButtonSetState(r->VerticalToggle, orientation == XmVERTICAL, False);
      }
      break;
    }
    default:
      break;
  }
  return 1;
}

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  CtRec *ct = ContOwnCt(w);
  const char *parentVar = ContParentVariable(w, m->state);
  // A shown frame becomes the parent in the generated code, so its lines must come before those of
  // the box. The main root gets no frame even when its flag is set.
  if (ct && ct->ShowFrame && m->state != GEN_MAIN_ROOT) {
    parentVar = ContGenerateFrame(w, m);
    ContGeneratePosition(w, m);
    WriteCode(f, "  XtSetArg(args[n], XmNorientation, %d ); n++;\n",
              PayloadInt(w, RADIO_ORIENTATION_WORD));
    WriteCode(f, "  XtSetArg(args[n], XmNresizeWidth, FALSE); n++;\n");
    WriteCode(f, "  XtSetArg(args[n], XmNresizeHeight, FALSE); n++;\n");
  } else {
    WriteCode(f, "  XtSetArg(args[n], XmNorientation, %d ); n++;\n",
              PayloadInt(w, RADIO_ORIENTATION_WORD));
  }
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XmCreateRadioBox(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "", parentVar, NameCast(),
            CStringLiteralText(w->ResName).c_str());
  // Comes last, since the generated program can manage the box only after the creation call has
  // assigned its variable.
  ContGenerateManage(w, m);
  return 1;
}

}  // namespace

const PayloadTable kRadioPayload = {"radio", kRadioWords, kRadioFields,
                                    PayloadFieldCount(kRadioFields)};

int RadioClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_ADD_WIDGET:
      return AddFull(parent, w, m);
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kRowcolCallbacks, ROWCOL_CALLBACK_COUNT);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, ROWCOL_CALLBACK_COUNT);
    case MSG_ADD_DIALOG:
      return AddPage(parent, w, m);
    case MSG_SET_WIDGET:
      // The live box is taken from the record, not from the message, and is left alone if it no
      // longer exists.
      if (IsLiveWidget(w->Live, AT))
        XtVaSetValues(w->Live, XmNorientation, VisDialog_GetOrientation(), nullptr);
      return 1;
    case MSG_SET_DATA:
      // Without a page nothing is stored, yet the message still counts as handled.
      if (m && m->page) {
        ContReadShowFrame(m->page, w);
        SetPayloadInt(w, RADIO_ORIENTATION_WORD, VisDialog_GetOrientation());
      }
      return 1;
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w, m);
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmAnyCallbackStruct");
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_GET_DEFAULT_CALLBACK:
      return MsgAnswerText(m, "simpleCallback");
    case MSG_GET_CLASS_NAME:
      return MsgAnswerText(m, "rowColumn");
    case MSG_NEW:
      return New(w);
    default:
      return ClassFallback(WT_RADIO, msg, parent, w, m);
  }
}
