/*
 * Implements the message handler of one widget type, a grid whose record holds three payload
 * words: column count, row count and a resize flag. MatrixClassMessage first lets the call-data
 * table answer for the callback the message names, then passes what is left to ExtraDispatch with
 * the handlers listed in kHandlers. Those handlers share the record. New fills the words,
 * AddDialog shows them on the attribute page, SetData reads them back, and AddFull and Generate
 * turn them into a live preview and into C code. The payload table describes the same words by
 * their project file keys.
 */
#include "types/matrix.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/uihelpers.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/resources.h"
#include "types/extrakit.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xbae/Matrix.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <cstring>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

/* Every key is optional; a record without them is one fixed cell. */
const PayloadField kMatrixFields[] = {
    {"Matrix.Cols", MATRIX_COLS_WORD, PAYLOAD_INT, 1},
    {"Matrix.Rows", MATRIX_ROWS_WORD, PAYLOAD_INT, 1},
    {"Matrix.Resi", MATRIX_RESI_WORD, PAYLOAD_FLAG, 0},
};

// The 14 in kTables is typed by hand, so a name added or removed here needs that number changed
// too. The names must match the keys of CallDataTable exactly for a callback to get its own
// structure; destroyCallback and helpCallback have no row there.
const char *const kCallbacks[] = {
    "destroyCallback",      "helpCallback",         "defaultActionCallback",
    "drawCellCallback",     "enterCellCallback",    "labelActivateCallback",
    "leaveCellCallback",    "modifyVerifyCallback", "processDragCallback",
    "resizeCallback",       "resizeColumnCallback", "selectCellCallback",
    "traverseCellCallback", "writeCellCallback"};

const char *const kHelpFuncs[] = {
    "XbaeMatrixAddColumns(Widget,int,String *,String *,short *,int *,uchar *,uchar *,Pixel *,int)",
    "XbaeMatrixAddRows(Widget w, int pos, String *rows, String *labels, Pixel *colors, "
    "int num_rows)",
    "XbaeMatrixCancelEdit(Widget w, Boolean unmap)",
    "XbaeMatrixCommitEdit(Widget w, Boolean unmap)",
    "XbaeMatrixDeleteColumns(Widget w, int position, int num_columns)",
    "XbaeMatrixDeleteRows(Widget w, int position, int num_rows)",
    "XbaeMatrixDeselectAll(Widget w)",
    "XbaeMatrixDeselectCell(Widget w, int row, int column)",
    "XbaeMatrixDeselectColumn(Widget w, int column)",
    "XbaeMatrixDeselectRow(Widget w, int row)",
    "XbaeMatrixDisableRedisplay(Widget w)",
    "XbaeMatrixEnableRedisplay(Widget w, Boolean redisplay)",
    "XbaeMatrixEventToXY(Widget w, XEvent *event, int *x, int *y)",
    "XbaeMatrixFirstSelectedCell(Widget w, int *row, int *column)",
    "XbaeMatrixFirstSelectedColumn(Widget w)",
    "XbaeMatrixFirstSelectedRow(Widget w)",
    "XbaeMatrixGetCell(Widget w, int row, int column)",
    "XbaeMatrixGetCellUserData(Widget w, int row, int column)",
    "XbaeMatrixGetColumnLabel(Widget w, int column)",
    "XbaeMatrixGetColumnUserData(Widget w, int column)",
    "XbaeMatrixGetCurrentCell(Widget w, int *row, int *column)",
    "XbaeMatrixGetEventRowColumn(Widget w, XEvent *event, int *row, int *column)",
    "XbaeMatrixGetNumSelected(Widget w)",
    "XbaeMatrixGetRowLabel(Widget w, int row)",
    "XbaeMatrixGetRowUserData(Widget w, int row)",
    "XbaeMatrixHighlightCell(Widget w, int row, int column)",
    "XbaeMatrixHighlightColumn(Widget w, int column)",
    "XbaeMatrixHighlightRow(Widget w, int row)",
    "XbaeMatrixIsCellSelected(Widget w, int row, int column)",
    "XbaeMatrixIsCellVisible(Widget w, int row, int column)",
    "XbaeMatrixIsColumnSelected(Widget w, int column)",
    "XbaeMatrixIsColumnVisible(Widget w, int column)",
    "XbaeMatrixIsRowSelected(Widget w, int row)",
    "XbaeMatrixIsRowVisible(Widget w, int row)",
    "XbaeMatrixMakeCellVisible(Widget w, int row, int column)",
    "XbaeMatrixNumColumns(Widget w)",
    "XbaeMatrixNumRows(Widget w)",
    "XbaeMatrixRefresh(Widget w)",
    "XbaeMatrixRefreshCell(Widget w, int row, int column)",
    "XbaeMatrixRowColToXY(Widget w, int row, int column, int *x, int *y)",
    "XbaeMatrixSelectAll(Widget w)",
    "XbaeMatrixSelectCell(Widget w, int row, int column)",
    "XbaeMatrixSelectColumn(Widget w, int column)",
    "XbaeMatrixSelectRow(Widget w, int row)",
    "XbaeMatrixSetCell(Widget widget, int row, int Column, Const String value)",
    "XbaeMatrixSetCellBackground(Widget w, int row, int column, Pixel color)",
    "XbaeMatrixSetCellColor(Widget w, int row, int column, Pixel color)",
    "XbaeMatrixSetCellUserData(Widget w, int row, int column, XtPointer data)",
    "XbaeMatrixSetColumnBackgrounds(Widget w, int position, Pixel *colors, int num_colors)",
    "XbaeMatrixSetColumnColors(Widget w, int position, Pixel *colors, int num_colors)",
    "XbaeMatrixSetColumnLabel(Widget w, int column, String value)",
    "XbaeMatrixSetColumnUserData(Widget w, int column, XtPointer data)",
    "XbaeMatrixSetRowBackgrounds(Widget w, int position, Pixel *colors, int num_colors)",
    "XbaeMatrixSetRowColors(Widget w, int position, Pixel *colors, int num_colors)",
    "XbaeMatrixSetRowLabel(Widget w, int row, String value)",
    "XbaeMatrixSetRowUserData(Widget w, int row, XtPointer data)",
    "XbaeMatrixUnhighlightAll(Widget w)",
    "XbaeMatrixUnhighlightCell(Widget w, int row, int column)",
    "XbaeMatrixUnhighlightColumn(Widget w, int column)",
    "XbaeMatrixUnhighlightRow(Widget w, int row)",
    "XbaeMatrixVisibleCells(Widget w, int *top_row, int *bottom_row, int *left_column, "
    "int *right_column)",
    "XbaeMatrixVisibleColumns(Widget w)",
    "XbaeMatrixVisibleRows(Widget w)"};

// Counted from the array, so kTables follows a change of the list by itself.
constexpr int kHelpFuncCount = static_cast<int>(sizeof kHelpFuncs / sizeof kHelpFuncs[0]);
// Adjacent string literals join when a comma is missing between them, which would silently merge
// two entries. The fixed number turns that into a build error; adding or removing a function on
// purpose means changing it here as well. The entries split over two lines use the same joining
// deliberately and count once.
static_assert(kHelpFuncCount == 63, "the code editor offers 63 matrix functions");

// The initialisers go by position, so each count has to stay right behind the array it measures.
// XmAnyCallbackStruct is the general structure name, for callbacks without a row in CallDataTable.
const ExtraTables kTables = {kCallbacks, 14,      "XmAnyCallbackStruct", nullptr, nullptr,
                             nullptr,    0,       kHelpFuncs,            kHelpFuncCount};

/* ---- call data by callback ------------------------------------------------ */

const std::vector<ExtraCallData> &CallDataTable() {
  // Built on the first call and kept for the rest of the run, so references to its rows stay valid
  // between messages. Each row holds the callback name, its structure type and the member
  // declarations in the order in which the structure has them.
  static const std::vector<ExtraCallData> table = {
      {"defaultActionCallback",
       "XbaeMatrixDefaultActionCallbackStruct",
       {"XbaeReasonType reason", "XEvent *event", "int row", "int column"}},
      {"drawCellCallback",
       "XbaeMatrixDrawCellCallbackStruct",
       {"XbaeReasonType reason", "int row", "int column", "int width", "int height",
        "XbaeCellType type", "String string", "Pixmap pixmap", "Pixmap mask", "Pixel foreground",
        "Pixel background"}},
      {"enterCellCallback",
       "XbaeMatrixEnterCellCallbackStruct",
       {"XbaeReasonType reason", "int row", "int column", "Boolean select_text", "Boolean map",
        "Boolean doit"}},
      {"labelActivateCallback",
       "XbaeMatrixLabelActivateCallbackStruct",
       {"XbaeReasonType reason", "XEvent *event", "Boolean row_label", "int row", "int column",
        "String label"}},
      {"leaveCellCallback",
       "XbaeMatrixLeaveCellCallbackStruct",
       {"XbaeReasonType reason", "int row", "int column", "String value", "Boolean doit"}},
      {"modifyVerifyCallback",
       "XbaeMatrixModifyVerifyCallbackStruct",
       {"XbaeReasonType reason", "int row", "int column", "XmTextVerifyCallbackStruct *verify",
        "const char *prev_text"}},
      {"processDragCallback",
       "XbaeMatrixProcessDragCallbackStruct",
       {"XbaeReasonType reason", "XEvent *event", "int row", "int column", "String string",
        "XbaeCellType type", "Pixmap pixmap", "Pixmap mask", "Cardinal num_params",
        "String *params"}},
      {"resizeCallback",
       "XbaeMatrixResizeCallbackStruct",
       {"XbaeReasonType reason", "Dimension width", "Dimension height"}},
      {"resizeColumnCallback",
       "XbaeMatrixResizeColumnCallbackStruct",
       {"XbaeReasonType reason", "XEvent *event", "int which", "int columns",
        "short *column_widths"}},
      {"selectCellCallback",
       "XbaeMatrixSelectCellCallbackStruct",
       {"XbaeReasonType reason", "XEvent *event", "int row", "int column",
        "Boolean **selected_cells", "String *cells", "Cardinal num_params", "String *params"}},
      {"traverseCellCallback",
       "XbaeMatrixTraverseCellCallbackStruct",
       {"XbaeReasonType reason", "int row", "int column", "int next_row", "int next_column",
        "int fixed_rows", "int fixed_columns", "int trailing_fixed_rows",
        "int trailing_fixed_columns", "int num_rows", "int num_columns", "String param",
        "XrmQuark qparam"}},
      {"writeCellCallback",
       "XbaeMatrixWriteCellCallbackStruct",
       {"XbaeReasonType reason", "int row", "int column", "XbaeCellType type", "String string",
        "Pixmap pixmap", "Pixmap mask"}},
  };
  return table;
}

/* ---- the record and its previews --------------------------------------- */

int New(WidRec *w) {
  // A new record starts with 10 columns, 10 rows and resizing on. This differs on purpose from the
  // defaults in kMatrixFields, which apply to a loaded record whose keys are absent: 1, 1 and 0.
  TypeNameRecord(w, "Matrix");
  SetPayloadInt(w, MATRIX_COLS_WORD, 10);
  SetPayloadInt(w, MATRIX_ROWS_WORD, 10);
  SetPayloadInt(w, MATRIX_RESI_WORD, 1);
  return 1;
}

/* A count the matrix can hold: Xbae refuses a negative one itself, but
   would end the builder trying to allocate a huge one. */
int PreviewCount(int count) { return count > MATRIX_PREVIEW_LIMIT ? MATRIX_PREVIEW_LIMIT : count; }

// Has the parameter list of a Motif create function, so that AddFull can hand it to
// TypeCreateWithResources like any other creator. XtCreateWidget leaves the widget unmanaged.
Widget CreateMatrix(Widget parent, String name, ArgList args, Cardinal count) {
  return XtCreateWidget(name, xbaeMatrixWidgetClass, parent, args, count);
}

// Makes a matrix from the record's position and size alone: the counts are a fixed 10 by 10, and
// neither the payload nor the record's own resources are consulted. AddFull is the variant that
// uses them.
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  TypeAddArg(args, XmNcolumns, 10);
  TypeAddArg(args, XmNrows, 10);
  TypeAddArg(args, XmNborderWidth, 1);
  // Xt stops the program when a widget with zero width or height is realized, so an unset size of
  // 0 becomes 1. The same holds for the height below.
  TypeAddArg(args, XmNwidth, static_cast<Dimension>(GetWidgetWidth(w) ? GetWidgetWidth(w) : 1));
  TypeAddArg(args, XmNheight,
             static_cast<Dimension>(GetWidgetHeight(w) ? GetWidgetHeight(w) : 1));
  // Leads from the live widget back to its record.
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  w->Live = CreateMatrix(parent, const_cast<char *>("xbaeMatrix"), args.data(),
                         static_cast<Cardinal>(args.size()));
  // There is no wrapping widget here, so both fields name the same one. When creation fails both
  // are null and the answer is 0.
  w->Outer = w->Live;
  return w->Live ? 1 : 0;
}

// Builds the preview from the payload and the record's resources, then prepares the inner clip
// window so that pointer events over the cells lead to the same record. It answers 0 without a
// parent or when the matrix cannot be made.
int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  TypeAddArg(args, XmNborderWidth, 1);
  TypeAddArg(args, XmNwidth, static_cast<Dimension>(GetWidgetWidth(w) ? GetWidgetWidth(w) : 1));
  TypeAddArg(args, XmNheight,
             static_cast<Dimension>(GetWidgetHeight(w) ? GetWidgetHeight(w) : 1));
  TypeAddArg(args, XmNallowColumnResize, PayloadInt(w, MATRIX_RESI_WORD) ? True : False);
  // Only the preview is limited. A record with 25000 rows shows 10000 here, while the payload and
  // Generate keep 25000. A negative count passes through unchanged.
  TypeAddArg(args, XmNcolumns, PreviewCount(PayloadInt(w, MATRIX_COLS_WORD)));
  TypeAddArg(args, XmNrows, PreviewCount(PayloadInt(w, MATRIX_ROWS_WORD)));
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  // The creator's result is picked up from w->Live afterwards, so Outer can be set only after this
  // call.
  TypeCreateWithResources(parent, w, "xbaeMatrix", CreateMatrix, args);
  w->Outer = w->Live;
  if (!w->Live) return 0;
  /* The cells lie in the clip window: the designer finds the record over
     it as over the matrix. */
  Widget clip = nullptr;
  // XtVaGetValues writes the child widget's pointer into clip; clip starts as null so that the
  // test below also holds when nothing is delivered.
  XtVaGetValues(w->Live, XmNclipWindow, &clip, nullptr);
  if (clip && IsLiveWidget(clip, AT)) {
    // One callback serves both crossings, and the client data is what tells entering from leaving.
    // The two numbers therefore must not be swapped or merged.
    XtAddEventHandler(clip, EnterWindowMask, False, HostCrossingCb(), reinterpret_cast<XtPointer>(1007));
    XtAddEventHandler(clip, LeaveWindowMask, False, HostCrossingCb(), reinterpret_cast<XtPointer>(1008));
    XtVaSetValues(clip, XmNuserData, reinterpret_cast<XtPointer>(w), nullptr);
  } else {
    // A missing clip window costs only the handlers and the back reference on it; the matrix
    // itself exists, so the answer is still 1.
    XtWarning("XbaeMatrix: the clip window is not valid");
  }
  return 1;
}

/* ---- the attribute page ------------------------------------------------ */

/* Page slots: columns and rows in PageFields[0..1], the resize toggle in
   PageToggle. */
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  // Builds the page controls, connects them, and then fills them according to the current command.
  // In this message m->widget is the control whose activation runs HostOkCb, whereas SetWidget
  // finds the live matrix in the same field.
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  r->PageToggle = CreateToggleAt(form, 22, 31, MATRIX_COLUMN_RESIZE, False);
  CreateLabelAt(form, 17, 8, MATRIX_COLUMNS);
  r->PageFields[0] = CreateTextAt(form, 24, 38, 8, 4);
  CreateLabelAt(form, 17, 11, MATRIX_ROWS);
  r->PageFields[1] = CreateTextAt(form, 24, 38, 11, 255);
  // A modify-verify callback runs before the text changes, so both count fields are checked during
  // editing and not first in SetData.
  for (int i = 0; i < 2; i++)
    XtAddCallback(r->PageFields[i], XmNmodifyVerifyCallback, ModifyVerifyCheckOnIntCb, nullptr);

  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  // Pressing Return in the ID field moves the focus on to the control that confirms the page.
  if (r->IdField && m->widget)
    XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), m->widget);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets_New.html#4050"));

  // Any other command leaves the controls as they were created: empty count fields and the toggle
  // off.
  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      // The page repeats the 10 by 10 of New but leaves the toggle off. SetData then stores what
      // the page shows, so confirming without a change turns the resize word from 1 to 0.
      PageShowNewNames(r, w, "Matrix");
      TypeSetFieldText(r->PageFields[0], "10");
      TypeSetFieldText(r->PageFields[1], "10");
      break;
    case PURPOSE_EDIT:
      // The last argument suppresses the value-changed callbacks, since filling the page is not an
      // edit by the user.
      XmToggleButtonSetState(r->PageToggle, PayloadInt(w, MATRIX_RESI_WORD) ? True : False, False);
      SetTextInt(r->PageFields[0], PayloadInt(w, MATRIX_COLS_WORD));
      SetTextInt(r->PageFields[1], PayloadInt(w, MATRIX_ROWS_WORD));
      PageShowText(r->ResNameField, w->ResName);
      break;
    default:
      break;
  }
  return 1;
}

/* Only the resize switch reaches the live matrix; new counts wait for the
   next rebuild of the preview. */
int SetWidget(MsgRec *m) {
  // Takes the switch from the page, not from the payload, so it does not depend on SetData having
  // run first. With no page or no valid live widget there is nothing to update, and the answer is
  // still 1.
  Widget live = m ? m->widget : nullptr;
  if (!m || !m->page || !IsLiveWidget(live, AT)) return 1;
  XtVaSetValues(live, XmNallowColumnResize, PageToggleState(m->page->PageToggle) ? True : False,
                nullptr);
  return 1;
}

// Copies the three page controls into the payload and leaves the live widget alone. The counts are
// stored without the preview limit, which AddFull applies when it builds the widget.
int SetData(WidRec *w, MsgRec *m) {
  if (!m || !m->page) return 1;
  AttrDialogRec *r = m->page;
  SetPayloadInt(w, MATRIX_RESI_WORD, PageToggleState(r->PageToggle));
  SetPayloadInt(w, MATRIX_COLS_WORD, ExtraFieldNumber(r->PageFields[0]));
  SetPayloadInt(w, MATRIX_ROWS_WORD, ExtraFieldNumber(r->PageFields[1]));
  return 1;
}

/* ---- generated code ----------------------------------------------------- */

/* A negative count writes no line: the matrix keeps its default. */
int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  /* Written both ways: the matrix's own default allows resizing, and a
     matrix placed through its page starts without. */
  WriteCode(f, "  XtSetArg(args[n], XmNallowColumnResize, %s); n++;\n",
            PayloadInt(w, MATRIX_RESI_WORD) ? "TRUE" : "FALSE");
  // Zero still writes a line; only values below zero are left out. With 12 columns and -1 rows the
  // output sets XmNcolumns to 12 and does not mention XmNrows.
  if (PayloadInt(w, MATRIX_COLS_WORD) >= 0)
    WriteCode(f, "  XtSetArg(args[n], XmNcolumns, %d); n++;\n", PayloadInt(w, MATRIX_COLS_WORD));
  if (PayloadInt(w, MATRIX_ROWS_WORD) >= 0)
    WriteCode(f, "  XtSetArg(args[n], XmNrows, %d); n++;\n", PayloadInt(w, MATRIX_ROWS_WORD));
  // The record's own resources must come before the create call, because the generated code
  // collects arguments in args[n] and the call passes the n gathered so far.
  GenerateResourceCode(f, w);
  // The resource name goes through CStringLiteralText because it lands between quotes in the
  // generated source.
  WriteCode(f, "  %s = XtCreateWidget(\"%s\", xbaeMatrixWidgetClass, %s,  args, n);\n",
            w->ID ? w->ID : "", CStringLiteralText(w->ResName).c_str(), TypeParentVariable(w));
  // XtCreateWidget does not manage its widget, so without this line the generated matrix would not
  // appear.
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

// Filled by position: each function has to stay in the slot of the message it serves.
const ExtraHandlers kHandlers = {WT_MATRIX, New,     CreateBare, AddFull, AddDialog,
                                 SetWidget, SetData, Generate,   &kTables};

}  // namespace

// The extern declaration in the header gives this constant external linkage; without it, a const
// object at this level would be private to the file.
const PayloadTable kMatrixPayload = {"matrix", MATRIX_WORDS, kMatrixFields,
                                     PayloadFieldCount(kMatrixFields)};

/* The call-data answers follow the callback the message names; save,
   load, copy and free go through the payload table (base handler). */
int MatrixClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  // The call-data lookup goes first so that a callback with its own row is answered from it and
  // not with the general structure in kTables. The handled flag is separate from the answer,
  // because an answer of 0 can also be a real result.
  if (!w) return 0;
  bool handled = false;
  int answer = ExtraCallDataAnswer(ExtraCallDataFor(CallDataTable(), m), msg, m, &handled);
  return handled ? answer : ExtraDispatch(kHandlers, msg, parent, w, m);
}
