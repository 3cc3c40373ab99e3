/*
 * Handles the messages for the row-column container: it fills in a new record, builds the preview,
 * runs the attribute page and writes the Motif code that creates the widget. Messages enter
 * through RowcolClassMessage, and what it has no case for goes to ClassFallback. The record's
 * payload words link the steps: the page is loaded from them and read back into them, and the full
 * preview and the generated code are built from them. The page's controls live in the dialog
 * record, except for the pixmap option menu, which is kept in a file-wide variable. Two further
 * messages concern a child of the row column instead of the row column itself.
 */
#include "types/rowcol.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codenames.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/resources.h"
#include "types/contkit.h"
#include "types/manager.h"
#include "types/pagekit.h"
#include "types/toggle.h"
#include "types/typetable.h"
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <vector>

#define AT __FILE__, __LINE__

const char *const kRowcolCallbacks[] = {"destroyCallback", "entryCallback", "helpCallback",
                                        "mapCallback",     "simpleCallback", "unmapCallback"};
// Runs parallel to kRowcolCbsAccess: the declaration at index i and the access expression at index
// i name the same member. Both must keep ROWCOL_MEMBER_COUNT entries in the same order.
const char *const kRowcolCbsMembers[] = {"int reason", "XEvent *event", "Widget widget",
                                         "char *data", "char *callbackstruct"};
const char *const kRowcolCbsAccess[] = {"cbs->reason", "cbs->event", "cbs->widget", "cbs->data",
                                        "cbs->callbackstruct"};

namespace {

// Payload words 0 to 3, as numbered by the ROWCOL_..._WORD constants; a new word needs this count
// raised as well.
enum { kRowcolWords = 4 };
// The same numbers as Motif's XmPACK_TIGHT, XmPACK_COLUMN and XmPACK_NONE. The payload word is
// passed to XmNpacking unchanged and printed as a number into the generated code, so these values
// must not be renumbered.
enum { kPackTight = 1, kPackColumn = 2, kPackNone = 3 };

const PayloadField kRowcolFields[] = {
    {"Rowcol.AdjustLast", ROWCOL_ADJUST_WORD, PAYLOAD_FLAG, 0},
    {"Rowcol.NumColumns", ROWCOL_COLUMNS_WORD, PAYLOAD_INT, 1},
    {"Rowcol.Orientation", ROWCOL_ORIENTATION_WORD, PAYLOAD_INT, 1},
    {"Rowcol.Packing", ROWCOL_PACKING_WORD, PAYLOAD_INT, kPackTight},
};

const char kHelp[] = "Widgets_Container.html#1122";

/* The option menu of the open page, read back on OK. */
Widget g_option = nullptr;

// These accessors return references into the dialog record, so AddPage can assign the new widgets
// through them and the later messages find them again in the same slots.
Widget &AdjustToggle(AttrDialogRec *r) { return r->PageFlags[0]; }
Widget &ColumnsScale(AttrDialogRec *r) { return r->PageField; }
Widget &PixmapField(AttrDialogRec *r) { return r->PageFields[0]; }

// Dimension is unsigned, so a negative size would wrap: a width of 3 less the 4 taken off in
// AddFull is -1, which would turn into 65535. Zero is raised too, since X refuses windows without
// extent.
Dimension AtLeastOne(int value) { return static_cast<Dimension>(value > 0 ? value : 1); }

// Zero counts as "not set" here, so this suits only words for which 0 is no valid choice. The
// adjust flag is left out of New's defaults for that reason.
void SetDefault(WidRec *w, int word, int value) {
  if (PayloadInt(w, word) == 0) SetPayloadInt(w, word, value);
}

// Fills only what is still zero in the corner and the three payload words, so values already in
// the record survive.
int New(WidRec *w) {
  if (w->Right == 0) w->Right = 500;
  if (w->Bottom == 0) w->Bottom = 500;
  SetDefault(w, ROWCOL_COLUMNS_WORD, 1);
  SetDefault(w, ROWCOL_ORIENTATION_WORD, XmVERTICAL);
  SetDefault(w, ROWCOL_PACKING_WORD, kPackColumn);
  // A frame is switched on only for a row column that sits inside another container; one without a
  // parent gets none.
  if (CtRec *ct = ContOwnCt(w)) ct->ShowFrame = ct->Parent ? 1 : 0;
  TypeNameRecord(w, "rowColumn");
  w->IncPix = 1;
  return 1;
}

// With a frame, the size is measured from the frame's left and top to the record's right and
// bottom, then reduced by 4. Right 300 and frame Left 100 give 200, so the row column is 196 wide.
int AddFull(Widget parent, WidRec *w, MsgRec *m) {
  CtRec *ct = ContOwnCt(w);
  WidRec *frame = ct ? ct->Frame : nullptr;
  int width = frame ? w->Right - frame->Left : static_cast<int>(GetWidgetWidth(w));
  int height = frame ? w->Bottom - frame->Top : static_cast<int>(GetWidgetHeight(w));
  std::vector<Arg> args;
  TypeAddArg(args, XmNwidth, AtLeastOne(width - 4));
  TypeAddArg(args, XmNheight, AtLeastOne(height - 4));
  TypeAddArg(args, XmNresizePolicy, XmRESIZE_GROW);
  // Without these two a RowColumn resizes itself to fit its children, and the drawn size would be
  // lost.
  TypeAddArg(args, XmNresizeHeight, False);
  TypeAddArg(args, XmNresizeWidth, False);
  TypeAddArg(args, XmNadjustLast, PayloadInt(w, ROWCOL_ADJUST_WORD) ? True : False);
  TypeAddArg(args, XmNnumColumns, static_cast<short>(PayloadInt(w, ROWCOL_COLUMNS_WORD)));
  TypeAddArg(args, XmNorientation, PayloadInt(w, ROWCOL_ORIENTATION_WORD));
  TypeAddArg(args, XmNpacking, PayloadInt(w, ROWCOL_PACKING_WORD));
  // The record travels in the user data, so that code holding just the widget can get back to it.
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  // On failure the function leaves before the pixmap and the container registration, which both
  // follow a successful creation.
  if (!ContAddInFrame(parent, w, m, "ERROR IN MSG_ADD_WIDGET (rowcol)", "rowColumn",
                      XmCreateRowColumn, args))
    return 0;
  ManagerSetBackgroundPixmap(w);
  return ManagerAddContainer(w);
}

// The plain variant takes its size from the record and fixes the packing; orientation, columns and
// the other payload words are not looked at.
int CreateBare(Widget parent, WidRec *w, MsgRec *m) {
  std::vector<Arg> args;
  TypeAddArg(args, XmNwidth, AtLeastOne(static_cast<int>(GetWidgetWidth(w))));
  TypeAddArg(args, XmNheight, AtLeastOne(static_cast<int>(GetWidgetHeight(w))));
  TypeAddArg(args, XmNresizeHeight, False);
  TypeAddArg(args, XmNresizeWidth, False);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeAddArg(args, XmNresizePolicy, XmRESIZE_GROW);
  TypeAddArg(args, XmNpacking, XmPACK_TIGHT);
  return ContCreateInFrame(parent, w, m, "rowColumn", XmCreateRowColumn, args) ? 1 : 0;
}

// Builds the controls first and loads them afterwards, according to the host's current command. A
// command other than new or edit leaves the controls as they were created.
int AddPage(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  Widget group = ContFrameGroup(r, form, w);
  // Matches New, which gives a container without a parent no frame: the whole group around the
  // frame toggle is greyed out.
  if (!ContHasParent(w)) XtSetSensitive(XtParent(r->PageToggle), False);
  AdjustToggle(r) = CreateToggleAt(form, 22, 11, ADJUST_LAST, False);
  Widget align = CreateFrameAt(form, 22, 38, 29, 35, ALIGNMENT);
  Widget alignBox = CreateRadioBoxAt(align, 17, 38, 11, -1);
  r->OrientationToggle = CreateToggleAt(alignBox, 0, 0, HORIZONTAL, False);
  r->VerticalToggle = CreateToggleAt(alignBox, 0, 0, VERTICAL, False);
  Widget packing = CreateFrameAt(form, 22, 38, 21, 29, PACKING);
  Widget packBox = CreateRadioBoxAt(packing, 22, 38, 21, -1);
  const int packLabels[3] = {ROWCOL_PACK_TIGHT, ROWCOL_PACK_COLUMN, ROWCOL_PACK_NONE};
  // The index order is tight, column, none. The edit branch below picks its toggle by the same
  // order.
  for (int i = 0; i < 3; i++)
    r->StyleToggles[i] = CreateToggleAt(packBox, 22, 23, packLabels[i], False);
  ColumnsScale(r) = CreateScaleAt(form, 22, 13, 1, 50, 1, NUM_COLUMNS);
  Widget pixButton = CreatePushAt(form, 17, 23, 8, 10, CONTAINER_PIXMAP);
  PixmapField(r) = CreateTextAt(form, 24, 38, 8, 255);
  KeepWidget(&g_option, PagePixmapOptionMenu(form, 22, 38, 19, 1));
  (void)group;

  ContPageCallbacks(r, m, w, kHelp);
  XtAddCallback(pixButton, XmNactivateCallback, ToggleChoosePixmapCb, PixmapField(r));

  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      // The last argument of False keeps the toggle from calling its value-changed callbacks while
      // the page is being loaded.
      XmToggleButtonSetState(r->VerticalToggle, True, False);
      XmToggleButtonSetState(r->StyleToggles[0], True, False);
      PageShowNewNames(r, w, "rowColumn");
      break;
    case PURPOSE_EDIT: {
      ContShowFrameFlag(r, w);
      XmToggleButtonSetState(AdjustToggle(r), PayloadInt(w, ROWCOL_ADJUST_WORD) ? True : False,
                             False);
      PageShowText(r->ResNameField, w->ResName);
      bool horizontal = PayloadInt(w, ROWCOL_ORIENTATION_WORD) == XmHORIZONTAL;
      XmToggleButtonSetState(horizontal ? r->OrientationToggle : r->VerticalToggle, True, False);
      int packingValue = PayloadInt(w, ROWCOL_PACKING_WORD);
      // Anything but tight or column lands on the third toggle. A stored 2 gives index 1, a stored
      // 0 or 3 gives index 2.
      int index = packingValue == kPackTight ? 0 : packingValue == kPackColumn ? 1 : 2;
      XmToggleButtonSetState(r->StyleToggles[index], True, False);
      // A count of zero or less is corrected in the record itself, whereas the upper bound below
      // applies to the display alone: a stored 80 shows as 50 and stays 80 until ReadPage stores
      // the scale's value.
      if (PayloadInt(w, ROWCOL_COLUMNS_WORD) <= 0) SetPayloadInt(w, ROWCOL_COLUMNS_WORD, 1);
      int columns = PayloadInt(w, ROWCOL_COLUMNS_WORD);
      XmScaleSetValue(ColumnsScale(r), columns > 50 ? 50 : columns);
      PageShowText(PixmapField(r), w->BgPixmap);
      if (!w->IncPix) QOptionSetIndex(g_option, 2);
      break;
    }
    default:
      break;
  }
  return 1;
}

// Shows the page's settings on the preview without touching the record's payload; ReadPage does
// that. A missing page or a dead preview still answers 1, as there is simply nothing to show.
int ApplyPage(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r || !IsLiveWidget(w->Live, AT)) return 1;
  // Stands in when the scale no longer exists, so that the count stays at a valid 1.
  int columns = 1;
  if (IsLiveWidget(ColumnsScale(r), AT)) XmScaleGetValue(ColumnsScale(r), &columns);
  XtVaSetValues(w->Live, XmNpacking, VisDialog_GetPacking(), XmNadjustLast,
                PageToggleState(AdjustToggle(r)) ? True : False, XmNnumColumns,
                static_cast<short>(columns), XmNorientation, VisDialog_GetOrientation(), nullptr);
  ManagerSetBackgroundPixmap(w);
  return 1;
}

int ReadPage(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  int columns = 1;
  if (IsLiveWidget(ColumnsScale(r), AT)) XmScaleGetValue(ColumnsScale(r), &columns);
  SetPayloadInt(w, ROWCOL_COLUMNS_WORD, columns);
  ContReadShowFrame(r, w);
  w->IncPix = PagePixmapIncluded(g_option);
  SetPayloadInt(w, ROWCOL_PACKING_WORD, VisDialog_GetPacking());
  SetPayloadInt(w, ROWCOL_ADJUST_WORD, PageToggleState(AdjustToggle(r)));
  SetPayloadInt(w, ROWCOL_ORIENTATION_WORD, VisDialog_GetOrientation());
  OwnedText pixmap(PageFieldText(PixmapField(r)));
  DBG_REPLACE(&w->BgPixmap, pixmap.get());
  return 1;
}

// The generated lines fill args[n] one after another, so everything that sets an argument must be
// written before the XmCreateRowColumn line that uses them.
int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  CtRec *ct = ContOwnCt(w);
  const char *parentVar = ContParentVariable(w, m->state);
  bool framed = ct && ct->ShowFrame && m->state != GEN_MAIN_ROOT;
  int packing = PayloadInt(w, ROWCOL_PACKING_WORD);
  // The frame has to exist in the generated program before its child, and its variable then
  // replaces the container's as the parent.
  if (framed) {
    parentVar = ContGenerateFrame(w, m);
    ContGeneratePosition(w, m);
  }
  WriteCode(f, "  XtSetArg(args[n], XmNadjustLast, %s); n++;\n",
            PayloadInt(w, ROWCOL_ADJUST_WORD) ? "TRUE" : "FALSE");
  WriteCode(f, "  XtSetArg(args[n], XmNnumColumns,%d); n++;\n", PayloadInt(w, ROWCOL_COLUMNS_WORD));
  WriteCode(f, "  XtSetArg(args[n], XmNorientation, %s); n++;\n",
            PayloadInt(w, ROWCOL_ORIENTATION_WORD) == XmHORIZONTAL ? "XmHORIZONTAL" : "XmVERTICAL");
  WriteCode(f, "  XtSetArg(args[n], XmNpacking, %d); n++;\n", packing);
  // An unframed row column with packing "none" keeps Motif's own resizing; a framed one, or one
  // that packs, is held at its size.
  if (framed || packing != kPackNone) {
    WriteCode(f, "  XtSetArg(args[n], XmNresizeHeight, FALSE ); n++;\n");
    WriteCode(f, "  XtSetArg(args[n], XmNresizeWidth, FALSE); n++;\n");
  }
  ManagerGenerateBackgroundPixmap(m, w);
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XmCreateRowColumn(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "", parentVar, NameCast(),
            CStringLiteralText(w->ResName).c_str());
  ContGenerateManage(w, m);
  return 1;
}

/* The row column that holds the child: the owner of a widget, the parent
   container of a container. */
WidRec *HoldingRowcol(WidRec *child) {
  CtRec *ct = child ? child->Owner : nullptr;
  // A container's own record names itself as Self, so a container child must go one level up. At
  // the top there is no parent and the result is null.
  if (ct && ct->Self == child) ct = ct->Parent;
  return ct ? ct->Self : nullptr;
}

/* MSG_ROWCOL_POSITION: the row column stacks its children; only their size
   is applied. */
int PlaceChild(WidRec *child, MsgRec *m) {
  // Without a message record both width and height are applied. POS_XY asks for nothing but a
  // move, which is answered as done; POS_XYW leaves the height alone.
  int state = m ? m->state : POS_XYWH;
  if (state == POS_XY) return 1;
  Widget target = ManagerPlacedWidget(child);
  if (!IsLiveWidget(target, AT)) return 0;
  std::vector<Arg> args;
  TypeAddArg(args, XmNwidth, AtLeastOne(static_cast<int>(GetWidgetWidth(child))));
  if (state != POS_XYW)
    TypeAddArg(args, XmNheight, AtLeastOne(static_cast<int>(GetWidgetHeight(child))));
  XtSetValues(target, args.data(), static_cast<Cardinal>(args.size()));
  return 1;
}

/* MSG_ROWCOL_GENERATE_POSITION: x and y only without packing. */
int GenerateChildPosition(WidRec *child, MsgRec *m) {
  if (!m || !child) return 0;
  WidRec *rowcol = HoldingRowcol(child);
  // With the other packings the row column places its children itself, so coordinates would have
  // no effect. The size is written in either case.
  if (rowcol && PayloadInt(rowcol, ROWCOL_PACKING_WORD) == kPackNone) {
    WriteCode(m->file, "  XtSetArg(args[n], XmNx, %s); n++ ;\n",
              FormatXPos(m->dialog, child, GetWidgetLeft(child)));
    WriteCode(m->file, "  XtSetArg(args[n], XmNy, %s); n++ ;\n",
              FormatYPos(m->dialog, child, GetWidgetTop(child)));
  }
  ContGenerateSize(child, m);
  return 1;
}

}  // namespace

const PayloadTable kRowcolPayload = {"rowcol", kRowcolWords, kRowcolFields,
                                     PayloadFieldCount(kRowcolFields)};

// For the two MSG_ROWCOL_ messages w is the child being placed, not the row column; for the other
// cases it is the row column's own record.
int RowcolClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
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
      return ApplyPage(w, m);
    case MSG_SET_DATA:
      return ReadPage(w, m);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w, m);
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmRowColumnCallbackStruct");
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_GET_DEFAULT_CALLBACK:
      return MsgAnswerText(m, "simpleCallback");
    case MSG_GET_CBS_MEMBERS:
      return MsgAnswerItems(m, kRowcolCbsMembers, ROWCOL_MEMBER_COUNT);
    case MSG_GET_CBS_MEMBER:
      return MsgAnswerIndexed(m, kRowcolCbsAccess, ROWCOL_MEMBER_COUNT);
    case MSG_GET_CBS_MEMBER_COUNT:
      return MsgAnswerCount(m, ROWCOL_MEMBER_COUNT);
    case MSG_GET_CLASS_NAME:
      return MsgAnswerText(m, "rowColumn");
    case MSG_NEW:
      return New(w);
    case MSG_ROWCOL_POSITION:
      return PlaceChild(w, m);
    case MSG_ROWCOL_GENERATE_POSITION:
      return GenerateChildPosition(w, m);
    default:
      return ClassFallback(WT_ROWCOL, msg, parent, w, m);
  }
}
