/*
 * Implements the scrolled window container and the container of type WT_DRAW_CONT that serves as
 * its work window. The payload keeps the size of the work area and the scroll bar settings: New
 * fills in defaults, AddPage shows them, and ReadPage stores them and copies the size to the work
 * window's record. While the window is being placed, CreateBare makes it inside a frame and then
 * calls SwinCreateWorkWindow, which adds the work window's records and widgets. The preview leaves
 * its contents to ManagerAddContainer, and Generate writes the Motif code.
 */
#include "types/swin.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/uihelpers.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/project.h"
#include "model/resources.h"
#include "types/contkit.h"
#include "types/manager.h"
#include "types/pagekit.h"
#include "types/typetable.h"
#include <Xm/ScrolledW.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <vector>

#define AT __FILE__, __LINE__

namespace {

enum { kSwinWords = 6, kDefaultSize = 500 };

const PayloadField kSwinFields[] = {
    {"Scrolled.Width", SWIN_WIDTH_WORD, PAYLOAD_INT, 0, 1},
    {"Scrolled.Height", SWIN_HEIGHT_WORD, PAYLOAD_INT, 0, 1},
    {"Scrolled.VisPolicy", SWIN_VIS_POLICY_WORD, PAYLOAD_INT, 0, 1},
    {"Scrolled.ScrPolicy", SWIN_SCROLL_POLICY_WORD, PAYLOAD_INT, 0, 1},
    {"Scrolled.SbDisplayPolicy", SWIN_DISPLAY_POLICY_WORD, PAYLOAD_INT, 0, 1},
    {"Scrolled.SbPlacing", SWIN_PLACEMENT_WORD, PAYLOAD_INT, 0, 1},
};

const char *const kSwinCallbacks[] = {"destroyCallback", "helpCallback"};
// Adjacent literals join, so this table has four entries; a missing comma would silently merge
// two. The 4 passed with the help-function messages must follow any change.
const char *const kHelpFuncs[] = {
    "XmScrollBarGetValues(Widget widget, int *value, int *slider_size, int *inc, int *page_inc)",
    "XmScrollBarSetValues(Widget w,int value,int slider_size,int inc, int page_inc,Boolean "
    "notify)",
    "XmScrolledWindowSetAreas(Widget w,Widget hor_scrollbar,Widget ver_scrollbar,Widget "
    "work_region)",
    "XmScrollVisible(Widget scrollw_widget,Widget w,Dimension left_right_margin,Dimension "
    "top_bot_margin)"};
const char kHelp[] = "Widgets_Container.html#1189";

// Callers subtract before calling this, so a window 3 wide, less 4, arrives as -1 and becomes 1
// instead of wrapping to 65535.
Dimension AtLeastOne(int value) { return static_cast<Dimension>(value > 0 ? value : 1); }

Widget &WidthField(AttrDialogRec *r) { return r->PageFields[0]; }
Widget &HeightField(AttrDialogRec *r) { return r->PageFields[1]; }

/* The work window: the first sub-container's own record. */
WidRec *WorkWindow(WidRec *w) {
  // Null while the record has no container of its own or no sub-container yet, so callers have to
  // test the result.
  CtRec *ct = ContOwnCt(w);
  return ct && ct->Subs ? ct->Subs->Self : nullptr;
}

int New(WidRec *w) {
  // Only words that are 0 are filled, so a record that already has a width of 800 keeps it. A size
  // of 0 therefore means that none was chosen.
  if (PayloadInt(w, SWIN_WIDTH_WORD) == 0) SetPayloadInt(w, SWIN_WIDTH_WORD, kDefaultSize);
  if (PayloadInt(w, SWIN_HEIGHT_WORD) == 0) SetPayloadInt(w, SWIN_HEIGHT_WORD, kDefaultSize);
  if (PayloadInt(w, SWIN_VIS_POLICY_WORD) == 0) SetPayloadInt(w, SWIN_VIS_POLICY_WORD, 1);
  TypeNameRecord(w, "scrolledWindow");
  if (CtRec *ct = ContOwnCt(w)) ct->ShowFrame = 0;
  return 1;
}

int AddFull(Widget parent, WidRec *w, MsgRec *m) {
  std::vector<Arg> args;
  // The window sits at the origin of its frame, and its size is taken 4 pixels smaller than the
  // drawn rectangle in each direction.
  TypeAddArg(args, XmNx, 0);
  TypeAddArg(args, XmNy, 0);
  TypeAddArg(args, XmNwidth, AtLeastOne(static_cast<int>(GetWidgetWidth(w)) - 4));
  TypeAddArg(args, XmNheight, AtLeastOne(static_cast<int>(GetWidgetHeight(w)) - 4));
  TypeAddArg(args, XmNscrollingPolicy, XmAUTOMATIC);
  TypeAddArg(args, XmNscrollBarDisplayPolicy, PayloadInt(w, SWIN_DISPLAY_POLICY_WORD));
  TypeAddArg(args, XmNscrollBarPlacement, PayloadInt(w, SWIN_PLACEMENT_WORD));
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  Widget live = ContAddInFrame(parent, w, m, "ERROR IN MSG_ADD_WIDGET (swin)", "scrolledWindow",
                               XmCreateScrolledWindow, args);
  if (!live) return 0;
  // Live is the scrolled window and Outer the parent it was created in, so the two differ here,
  // unlike in the static container.
  w->Outer = XtParent(live);
  return ManagerAddContainer(w);
}

int CreateBare(Widget parent, WidRec *w, MsgRec *m) {
  std::vector<Arg> args;
  TypeAddArg(args, XmNwidth, AtLeastOne(static_cast<int>(GetWidgetWidth(w))));
  TypeAddArg(args, XmNheight, AtLeastOne(static_cast<int>(GetWidgetHeight(w))));
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  // Motif accepts XmNscrollingPolicy only at creation, so it belongs in this list and cannot be
  // set later with XtSetValues.
  TypeAddArg(args, XmNscrollingPolicy, XmAUTOMATIC);
  TypeAddArg(args, XmNshadowThickness, 2);
  Widget live = ContCreateInFrame(parent, w, m, "scrolledWindow", XmCreateScrolledWindow, args);
  if (!live) return 0;
  w->Outer = XtParent(live);
  // The work window is created as a child of the live scrolled window, so this call has to follow
  // the check above.
  SwinCreateWorkWindow(w);
  return 1;
}

int AddPage(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  CreateLabelAt(form, 17, 8, SWIN_WIDTH);
  WidthField(r) = CreateTextAt(form, 30, 38, 8, 30);
  CreateLabelAt(form, 17, 10, SWIN_HEIGHT);
  HeightField(r) = CreateTextAt(form, 30, 38, 10, 30);
  ContFrameGroup(r, form, w);
  Widget placement = CreateRadioBoxAt(form, 24, 38, 20, 28);
  // The toggles are stored in reading order: top left, top right, bottom left, bottom right. This
  // is not Motif's numbering, so a new page preselects index 3 for the default placement, bottom
  // right.
  const int placeLabels[4] = {SWIN_TOPLEFT, SWIN_TOPRIGHT, SWIN_BOTLEFT, SWIN_BOTRIGHT};
  for (int i = 0; i < 4; i++)
    r->PolicyToggles[i] = CreateToggleXY(placement, 20, 20, placeLabels[i], False);
  Widget display = CreateRadioBoxAt(form, 24, 38, 29, 34);
  // These two sit at the indexes that equal XmSTATIC (0) and XmAS_NEEDED (1), which lets the edit
  // branch use the stored policy as the index. Their order must not change.
  r->ScrollPolicyToggles[0] = CreateToggleXY(display, 20, 20, LIST_STATIC, False);
  r->ScrollPolicyToggles[1] = CreateToggleXY(display, 20, 20, LIST_AS_NEEDED, False);
  ContPageCallbacks(r, m, w, kHelp);
  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      PageShowNewNames(r, w, "scrolledWindow");
      XmToggleButtonSetState(r->ScrollPolicyToggles[1], True, False);
      XmToggleButtonSetState(r->PolicyToggles[3], True, False);
      QTextSetInt(WidthField(r), kDefaultSize);
      QTextSetInt(HeightField(r), kDefaultSize);
      break;
    case PURPOSE_EDIT: {
      ContShowFrameFlag(r, w);
      PageShowText(r->ResNameField, w->ResName);
      SetTextInt(WidthField(r), PayloadInt(w, SWIN_WIDTH_WORD));
      SetTextInt(HeightField(r), PayloadInt(w, SWIN_HEIGHT_WORD));
      /* Placement 0 bottom right, 1 top right, 2 bottom left, 3 top left. */
      const int toggleOf[4] = {3, 1, 2, 0};
      int placing = PayloadInt(w, SWIN_PLACEMENT_WORD);
      // The check keeps the lookup inside the table. Placement 0 selects toggle 3 and placement 3
      // selects toggle 0; a value outside 0 to 3 leaves all four toggles off.
      if (placing >= 0 && placing <= 3)
        XmToggleButtonSetState(r->PolicyToggles[toggleOf[placing]], True, False);
      int policy = PayloadInt(w, SWIN_DISPLAY_POLICY_WORD);
      if (policy == XmSTATIC || policy == XmAS_NEEDED)
        XmToggleButtonSetState(r->ScrollPolicyToggles[policy], True, False);
      break;
    }
    default:
      break;
  }
  return 1;
}

int ReadPage(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  ContReadShowFrame(r, w);
  SetPayloadInt(w, SWIN_PLACEMENT_WORD, VisDialog_GetScrollBarPlacement());
  SetPayloadInt(w, SWIN_DISPLAY_POLICY_WORD, VisDialog_GetScrollBarDisplayPolicy());
  // A field whose widget no longer lives leaves the stored size as it was.
  if (IsLiveWidget(WidthField(r), AT)) SetPayloadInt(w, SWIN_WIDTH_WORD, QTextGetInt(WidthField(r)));
  if (IsLiveWidget(HeightField(r), AT))
    SetPayloadInt(w, SWIN_HEIGHT_WORD, QTextGetInt(HeightField(r)));
  // The work window's record starts at 0, 0, so its right and bottom edges equal its width and
  // height: 800 by 600 puts the corner at 800, 600. Copying them keeps the record in step with the
  // payload that SwinGetWorkAreaSize reports.
  if (WidRec *work = WorkWindow(w)) {
    work->Right = PayloadInt(w, SWIN_WIDTH_WORD);
    work->Bottom = PayloadInt(w, SWIN_HEIGHT_WORD);
  }
  return 1;
}

void GenerateScrolling(WidRec *w, FILE *f) {
  WriteCode(f, "  XtSetArg(args[n], XmNscrollingPolicy,XmAUTOMATIC); n++;\n");
  // Placement 0, bottom right, is Motif's default, and so is XmAS_NEEDED under automatic
  // scrolling, so neither is written. The display policy has just two values here, which is why
  // the other case can name XmSTATIC directly.
  if (PayloadInt(w, SWIN_PLACEMENT_WORD) != 0)
    WriteCode(f, "  XtSetArg(args[n], XmNscrollBarPlacement, %d); n++;\n",
              PayloadInt(w, SWIN_PLACEMENT_WORD));
  if (PayloadInt(w, SWIN_DISPLAY_POLICY_WORD) != XmAS_NEEDED)
    WriteCode(f, "  XtSetArg(args[n], XmNscrollBarDisplayPolicy, XmSTATIC); n++;\n");
}

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  CtRec *ct = ContOwnCt(w);
  const char *parentVar = ContParentVariable(w, m->state);
  // The frame's code comes first and supplies the variable the window is created in. The scrolling
  // lines follow it, so that they reach the window and not the frame. In the GEN_MAIN_ROOT context
  // no frame is written, even when the flag is set.
  if (ct && ct->ShowFrame && m->state != GEN_MAIN_ROOT) {
    parentVar = ContGenerateFrame(w, m);
    GenerateScrolling(w, f);
    ContGeneratePosition(w, m);
  } else {
    GenerateScrolling(w, f);
  }
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XmCreateScrolledWindow(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "",
            parentVar, NameCast(), CStringLiteralText(w->ResName).c_str());
  ContGenerateManage(w, m);
  return 1;
}

}  // namespace

const PayloadTable kSwinPayload = {"swin", kSwinWords, kSwinFields, PayloadFieldCount(kSwinFields)};

// `w` is the work window, not the scrolled window: the lookup climbs from its container to the
// parent. When that is not a WT_SWIN, the answer is 0 and the outputs stay untouched. Either
// output pointer may be null.
int SwinGetWorkAreaSize(WidRec *w, Dimension *width, Dimension *height) {
  CtRec *ct = ContOwnCt(w);
  WidRec *swin = ct && ct->Parent ? ct->Parent->Self : nullptr;
  if (!swin || swin->Typ != WT_SWIN) return 0;
  if (width) *width = static_cast<Dimension>(PayloadInt(swin, SWIN_WIDTH_WORD));
  if (height) *height = static_cast<Dimension>(PayloadInt(swin, SWIN_HEIGHT_WORD));
  return 1;
}

int SwinCreateWorkWindow(WidRec *swin) {
  CtRec *holder = ContOwnCt(swin);
  if (!holder) return 0;
  WidRec *work = NewWidget(nullptr);
  CtRec *ct = NewContainer();
  // Both records are allocated before either is linked anywhere, so when one is missing they can
  // be dropped without undoing a link.
  if (!work || !ct) {
    DbgFree(work, AT);
    DbgFree(ct, AT);
    return 0;
  }
  ct->Self = work;
  ct->Parent = holder;
  AddContainer(ct);
  work->Left = 0;
  work->Top = 0;
  // The same 500 that New puts into empty size words, so a new work window and the payload agree
  // from the start.
  work->Bottom = kDefaultSize;
  work->Right = kDefaultSize;
  // The type and the owner must be set before the messages below: ClassMessage receives only the
  // record to tell it which type to serve.
  work->Typ = WT_DRAW_CONT;
  work->Owner = ct;
  if (!ClassMessage(MSG_NEW, swin->Live, work, nullptr)) XtWarning("Undef Function in MSG_NEW");
  if (!ClassMessage(MSG_CREATE_WIDGET, swin->Live, work, nullptr))
    XtWarning("Undef Function in MSG_CREATE_WIDGET");
  if (!work->Live) return 0;
  // The scrolled window is given the frame as its work window, since the frame encloses the work
  // window's own widget.
  if (ct->Frame && ct->Frame->Live)
    XtVaSetValues(swin->Live, XmNworkWindow, ct->Frame->Live, nullptr);
  // The content is managed before the scrolled window, so that it is already there when the window
  // is laid out.
  XtManageChild(work->Live);
  XtManageChild(swin->Live);
  HostAddCrossingHandlers(work->Live);
  return 1;
}

int SwinClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_ADD_WIDGET:
      return AddFull(parent, w, m);
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kSwinCallbacks, 2);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, 2);
    case MSG_ADD_DIALOG:
      return AddPage(parent, w, m);
    // Reads the placement and display policy from the open page, not from the payload. The size of
    // the work area is not applied here; ReadPage stores it.
    case MSG_SET_WIDGET:
      if (IsLiveWidget(w->Live, AT))
        XtVaSetValues(w->Live, XmNscrollBarPlacement, VisDialog_GetScrollBarPlacement(),
                      XmNscrollBarDisplayPolicy, VisDialog_GetScrollBarDisplayPolicy(), nullptr);
      return 1;
    case MSG_SET_DATA:
      return ReadPage(w, m);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w, m);
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmAnyCallbackStruct");
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_GET_DEFAULT_CALLBACK:
      return MsgAnswerText(m, "destroyCallback");
    case MSG_GET_CLASS_NAME:
      return MsgAnswerText(m, "scrolledWindow");
    case MSG_NEW:
      return New(w);
    // Only a size is written for this message, no x and y, because a scrolled window moves its
    // work area itself.
    case MSG_STATIC_GENERATE_POSITION:
      if (!m) return 0;
      ContGenerateSize(w, m);
      return 1;
    case MSG_GET_HELPFUNCS:
      return MsgAnswerItems(m, kHelpFuncs, 4);
    case MSG_GET_HELPFUNC_COUNT:
      return MsgAnswerCount(m, 4);
    case MSG_GET_HELPFUNC:
      return MsgAnswerIndexed(m, kHelpFuncs, 4);
    default:
      return ClassFallback(WT_SWIN, msg, parent, w, m);
  }
}
