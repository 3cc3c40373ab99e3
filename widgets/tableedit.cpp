// In-place editing of the XsTable's active cell: moving the input field,
// passing text between the field and the cells, hiding the field, the
// field's callbacks and the keyboard movement of the active cell.
#include "tableint.h"

#include <X11/IntrinsicP.h>
#include <Xm/Text.h>

#include <cstring>
#include <string>

namespace xstable {

const char TextOverrideTranslations[] =
    "<Key>osfUp: TableSetActiveBackUp()\n"
    "<Key>osfDown: TableSetActiveBackDown()\n"
    "s ~m ~a <Key>Tab: TableSetActiveBackLeft()\n"
    "~s ~m ~a <Key>Tab: TableSetActiveBackRight()\n"
    "c ~s ~m ~a <Key>V: TableHideInputField()\n"
    "c ~s ~m ~a <Key>Escape: TableHideInputField()";

namespace {

XsTableWidget TW(Widget w) { return reinterpret_cast<XsTableWidget>(w); }

// The table an action was called for: the table itself or its input field.
Widget ActionTable(Widget w) {
  if (IsTable(w)) return w;
  if (w && IsTable(XtParent(w)) && XsTableInputField(TW(XtParent(w))) == w) return XtParent(w);
  return nullptr;
}

// The first text segment of a cell ("" for none).
std::string CellText(XsCellDataList cell) {
  char *text = XsCellGetText(cell);
  std::string out = text ? text : "";
  XtFree(text);
  return out;
}

void InvertCell(Widget w, int row, int column) {
  if (!XtIsRealized(w)) return;
  XsTablePart &t = T(w);
  XFillRectangle(XtDisplay(w), XtWindow(w), t.selectGC, ColumnLeft(w, column), RowTop(w, row),
                 ColumnWidth(w, column), RowHeight(w, row));
}

}  // namespace

void PassString(Widget from, Widget to, int row, int column) {
  if (XmIsText(from) && IsTable(to)) {
    XsTablePart &t = T(to);
    if (row < 0 || row >= t.rowNumber || column < 0 || column >= t.columnNumber) return;
    char *value = XmTextGetString(from);
    const std::string text = value ? value : "";
    XtFree(value);
    XsCellDataList cell = t.cellMatrix[row][column];
    if (cell) {
      if (!cell->changeable || cell->datatype != XsSTRING_TYPE) return;
      if (CellText(cell) == text) return;
      if (cell->text) XmStringFree(cell->text);
      cell->text = XmStringCreate(const_cast<char *>(text.c_str()), cell->tag);
      XsRecomputeCell(to, cell);
      for (XsCellDataList *d = cell->dependants; d && *d; d++) {
        if (!(*d)->functions) continue;
        XsCellProcCallbackStruct call = {XsCELL_CHANGED_REASON, 0, 0, 0, 0};
        XsCallCellFunctionList(to, *d, (*d)->functions, &call);
      }
    } else if (!text.empty()) {
      cell = XsAllocCellData(1);
      cell->row = row + 1;
      cell->column = column + 1;
      cell->text = XmStringCreate(const_cast<char *>(text.c_str()),
                                  const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
      t.cellMatrix[row][column] = cell;
      XsRecomputeCell(to, cell);
      XsInsertCellData(to, cell);
    }
  } else if (IsTable(from) && to && XmIsText(to)) {
    XsTablePart &t = T(from);
    if (row < 0 || row >= t.rowNumber || column < 0 || column >= t.columnNumber) return;
    const std::string text = CellText(t.cellMatrix[row][column]);
    XmTextSetString(to, const_cast<char *>(text.c_str()));
    XmTextSetInsertionPosition(to, XmTextGetLastPosition(to));
  }
}

void MoveTextField(Widget w, int row, int column, bool commit) {
  XsTablePart &t = T(w);
  Widget field = XsTableInputField(TW(w));
  if (commit && (row != t.activeRow || column != t.activeColumn))
    PassString(field, w, t.activeRow, t.activeColumn);
  if (!field->core.mapped_when_managed && !(t.tableFlags & TF_BLOCK_SELECTED) && XtIsRealized(w))
    InvertCell(w, t.activeRow, t.activeColumn);
  else
    t.tableFlags &= ~TF_BLOCK_SELECTED;
  t.activeRow = row;
  t.activeColumn = column;
  XsCellDataList cell = t.cellMatrix[row][column];
  if (t.editable || !XtIsRealized(w)) {
    if (!cell || cell->changeable) {
      t.tableFlags |= TF_FIELD_WANTED;
      t.tableFlags &= ~TF_ACTIVE_HIDDEN;
      XsChangeMapStat(w);
      const int d = t.cellBorderType != 0 ? 1 : 0;
      ConfigureChild(field, ColumnLeft(w, column) + d, RowTop(w, row) + d,
                     ColumnWidth(w, column) - d, RowHeight(w, row) - d, field->core.border_width);
    } else {
      t.tableFlags &= ~TF_FIELD_WANTED;
      if (!field->core.mapped_when_managed && XtIsRealized(w))
        InvertCell(w, row, column);
      else if (XtIsRealized(w))
        XsChangeMapStat(w);
    }
  } else {
    InvertCell(w, row, column);
  }
  PassString(w, field, row, column);
}

void HideInputField(Widget w, XEvent *, String *, Cardinal *) {
  Widget table = ActionTable(w);
  if (!table) return;
  XsTablePart &t = T(table);
  if (!(t.tableFlags & TF_FIELD_WANTED)) return;
  t.tableFlags &= ~TF_FIELD_WANTED;
  t.tableFlags |= TF_FIELD_HIDDEN;
  PassString(XsTableInputField(TW(table)), table, t.activeRow, t.activeColumn);
  XsChangeMapStat(table);
}

// Keyboard movement of the active cell: accepted for the table and its
// field; the moves themselves are not made yet.
void ActiveSetBackUp(Widget w, XEvent *, String *, Cardinal *) { (void)ActionTable(w); }
void ActiveSetBackDown(Widget w, XEvent *, String *, Cardinal *) { (void)ActionTable(w); }
void ActiveSetBackLeft(Widget w, XEvent *, String *, Cardinal *) { (void)ActionTable(w); }
void ActiveSetBackRight(Widget w, XEvent *, String *, Cardinal *) { (void)ActionTable(w); }

namespace {

// Calls a table's text callback list with the field's verify data.
// Without verify data (the Return key) doit is False and the positions 0.
void CallTextList(Widget field, XtCallbackList list, const char *name, int reason, XEvent *event,
                  XmTextVerifyCallbackStruct *verify) {
  Widget table = XtParent(field);
  XsTablePart &t = T(table);
  if (!list || !list->callback) return;
  XsTableTextVerifyCallbackStruct call;
  memset(&call, 0, sizeof call);
  call.reason = reason;
  call.event = event;
  if (verify) {
    call.doit = verify->doit;
    call.currInsert = verify->currInsert;
    call.newInsert = verify->newInsert;
    call.startPos = verify->startPos;
    call.endPos = verify->endPos;
    call.text = verify->text;
  }
  call.text_wid = field;
  call.row = t.activeRow + 1;
  call.column = t.activeColumn + 1;
  call.cell = XsCopyCellData(table, t.cellMatrix[t.activeRow][t.activeColumn]);
  XtCallCallbacks(table, name, &call);
  if (verify) verify->doit = call.doit;
  XsFreeCellDataList(table, call.cell);
}

}  // namespace

void TextmodifyVerifyCB(Widget field, XtPointer, XtPointer call) {
  if (!IsTable(XtParent(field))) return;
  CallTextList(field, T(XtParent(field)).modifyVerifyCallback, XsNmodifyVerifyCallback,
               XmCR_MODIFYING_TEXT_VALUE, static_cast<XmTextVerifyCallbackStruct *>(call)->event,
               static_cast<XmTextVerifyCallbackStruct *>(call));
}

void TextmotionVerifyCB(Widget field, XtPointer, XtPointer call) {
  if (!IsTable(XtParent(field))) return;
  CallTextList(field, T(XtParent(field)).motionVerifyCallback, XsNmotionVerifyCallback,
               XmCR_MOVING_INSERT_CURSOR, static_cast<XmTextVerifyCallbackStruct *>(call)->event,
               static_cast<XmTextVerifyCallbackStruct *>(call));
}

void TextCB(Widget field, XtPointer, XtPointer call) {
  if (!IsTable(XtParent(field))) {
    XtWarning("XsTableWidgetClass: This function dosen't work only with a subclass of XsTable!");
    return;
  }
  XEvent *event = call ? static_cast<XmAnyCallbackStruct *>(call)->event : nullptr;
  CallTextList(field, T(XtParent(field)).valueChangedCallback, XsNvalueChangedCallback,
               XmCR_VALUE_CHANGED, event, nullptr);
  ActiveSetBackDown(field, event, nullptr, nullptr);
}

}  // namespace xstable
