// In-place editing of the XsTable's active cell: moving the input field,
// passing text between the field and the cells, hiding the field, the
// field's callbacks and the keyboard movement of the active cell.
#include "tableint.h"

#include <X11/IntrinsicP.h>
#include <Xm/Text.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace xstable {

// Besides the table's own bindings the field hides itself when Escape is
// released: the keyboard goes to the field, and Motif reads that key as
// osfCancel.
const char TextOverrideTranslations[] =
    "<Key>osfUp: TableSetActiveBackUp()\n"
    "<Key>osfDown: TableSetActiveBackDown()\n"
    "s ~m ~a <Key>Tab: TableSetActiveBackLeft()\n"
    "~s ~m ~a <Key>Tab: TableSetActiveBackRight()\n"
    "c ~s ~m ~a <Key>V: TableHideInputField()\n"
    "c ~s ~m ~a <Key>Escape: TableHideInputField()\n"
    "<KeyUp>osfCancel: TableHideInputField()";

namespace {

XsTableWidget TW(Widget w) { return reinterpret_cast<XsTableWidget>(w); }

// Set while the field is loaded from a cell: that is no edit, and the
// table's verify lists must not refuse it.
bool loadingField = false;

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
      CallDependants(to, cell, XsCELL_CHANGED_REASON);
    } else if (!text.empty()) {
      cell = NewRecord(to);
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
    loadingField = true;
    XmTextSetString(to, const_cast<char *>(text.c_str()));
    XmTextSetInsertionPosition(to, XmTextGetLastPosition(to));
    loadingField = false;
  }
}

namespace {

// Writes the field's text into the active cell; false when a cell function
// it set off destroyed the table (outside event dispatch the toolkit does
// that at once).
bool CommitField(Widget w) {
  CellRun run;
  PassString(XsTableInputField(TW(w)), w, T(w).activeRow, T(w).activeColumn);
  return !TableGone(w);
}

}  // namespace

bool MoveTextField(Widget w, int row, int column, bool commit) {
  XsTablePart &t = T(w);
  if (commit && (row != t.activeRow || column != t.activeColumn) && !CommitField(w)) return false;
  Widget field = XsTableInputField(TW(w));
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
  return true;
}

void PlaceInputField(Widget w) {
  XsTablePart &t = T(w);
  const int d = t.cellBorderType != 0 ? 1 : 0;
  ConfigureChild(XsTableInputField(TW(w)), ColumnLeft(w, t.activeColumn) + d,
                 RowTop(w, t.activeRow) + d, ColumnWidth(w, t.activeColumn) - d,
                 RowHeight(w, t.activeRow) - d, 0);
}

void HideInputField(Widget w, XEvent *, String *, Cardinal *) {
  Widget table = ActionTable(w);
  if (!table) return;
  XsTablePart &t = T(table);
  if (!(t.tableFlags & TF_FIELD_WANTED)) return;
  t.tableFlags &= ~TF_FIELD_WANTED;
  t.tableFlags |= TF_FIELD_HIDDEN;
  if (CommitField(table)) XsChangeMapStat(table);
}

namespace {

// The block the keyboard moves through: the whole table while the
// selection is a single cell, else the selection.
struct Range {
  int top, bottom, left, right;
  bool single;
};

Range MoveRange(const XsTablePart &t) {
  Range g;
  g.single = t.selectStartRow == t.selectEndRow && t.selectStartColumn == t.selectEndColumn;
  if (g.single) {
    g.top = 0;
    g.bottom = t.rowNumber - 1;
    g.left = 0;
    g.right = t.columnNumber - 1;
  } else {
    g.top = std::min(t.selectStartRow, t.selectEndRow);
    g.bottom = std::max(t.selectStartRow, t.selectEndRow);
    g.left = std::min(t.selectStartColumn, t.selectEndColumn);
    g.right = std::max(t.selectStartColumn, t.selectEndColumn);
  }
  return g;
}

// Shifts the view so that its first row (column) is `offset`; true when
// the view moved.
bool ScrollTo(Widget w, bool rows, int offset) {
  XsTablePart &t = T(w);
  int &first = rows ? t.visibleRowOffset : t.visibleColumnOffset;
  const int visible = rows ? t.visibleRows : t.visibleColumns;
  offset = std::max(0, std::min(offset, (rows ? t.rowNumber : t.columnNumber) - 1));
  const int old = first;
  if (offset == old) return false;
  first = offset;
  if (offset < old)
    (rows ? MoveRowUp : MoveColumnLeft)(w, std::min(visible, old - offset));
  else
    (rows ? MoveRowDown : MoveColumnRight)(w, std::min(visible, offset - old));
  return true;
}

// Brings a far row (column) into view as the last but one visible, so that
// it does not sit on a partly shown last row (column).
bool ScrollNearEnd(Widget w, bool rows, int line) {
  XsTablePart &t = T(w);
  const int first = rows ? t.visibleRowOffset : t.visibleColumnOffset;
  const int visible = rows ? t.visibleRows : t.visibleColumns;
  if (line < first) return ScrollTo(w, rows, line);
  if (line + 2 >= first + visible && first + visible < (rows ? t.rowNumber : t.columnNumber) &&
      line - visible + 2 > first)
    return ScrollTo(w, rows, line - visible + 2);
  return false;
}

// Moves the active cell one step through the range, wrapping at its edges,
// and scrolls the view along. The main axis is that of the move (rows for
// Up and Down); at the end of a line the move wraps to the next line of
// the cross axis, and at the range's last cell to its first.
void MoveActive(Widget w, bool rows, bool forward) {
  Widget table = ActionTable(w);
  if (!table || !T(table).cellMatrix) return;
  XsTablePart &t = T(table);
  Widget field = XsTableInputField(TW(table));
  // With the field shown, its moves expose the grid, which repaints it.
  const bool fieldShown =
      (t.tableFlags & TF_FIELD_WANTED) && XtIsRealized(field) && field->core.mapped_when_managed;
  const Range g = MoveRange(t);
  auto first = [&](bool axis) { return axis ? t.visibleRowOffset : t.visibleColumnOffset; };
  auto visible = [&](bool axis) { return axis ? t.visibleRows : t.visibleColumns; };
  auto number = [&](bool axis) { return axis ? t.rowNumber : t.columnNumber; };
  // Start and end of the range on an axis.
  auto start = [&](bool axis) { return axis ? g.top : g.left; };
  auto end = [&](bool axis) { return axis ? g.bottom : g.right; };
  const bool cross = !rows;
  const int m = rows ? t.activeRow : t.activeColumn;
  const int c = rows ? t.activeColumn : t.activeRow;
  const bool inside = t.activeRow >= g.top && t.activeRow <= g.bottom && t.activeColumn >= g.left &&
                      t.activeColumn <= g.right;
  // One line further on an axis: scrolled by one when the line after the
  // target would be the last visible one.
  auto stepOn = [&](bool axis, int line) {
    return line + 2 >= first(axis) + visible(axis) && first(axis) + visible(axis) < number(axis) &&
           ScrollTo(table, axis, first(axis) + 1);
  };
  auto stepBack = [&](bool axis, int line) {
    return line - 1 < first(axis) && ScrollTo(table, axis, first(axis) - 1);
  };
  auto scrollToStart = [&](bool axis) {
    return start(axis) < first(axis) && ScrollTo(table, axis, start(axis));
  };
  int tm = m, tc = c;  // the target on the main and the cross axis
  bool scrolled = false;
  if (forward) {
    if (inside && m == end(rows) && c < end(cross)) {
      tm = start(rows);
      tc = c + 1;
      scrolled |= scrollToStart(rows);
      // Down steps the column by the r + 2 rule; Right takes the next row
      // only once it lies beyond the view.
      if (rows)
        scrolled |= stepOn(cross, c);
      else if (first(cross) + visible(cross) < c + 2 &&
               first(cross) + visible(cross) < number(cross))
        scrolled |= ScrollTo(table, cross, first(cross) + 1);
    } else if (inside && m < end(rows)) {
      tm = m + 1;
      scrolled |= stepOn(rows, m);
    } else {
      tm = start(rows);
      tc = start(cross);
      scrolled |= scrollToStart(rows);
      scrolled |= scrollToStart(cross);
    }
  } else {
    if (inside && m == start(rows) && c > start(cross)) {
      tm = end(rows);
      tc = c - 1;
      scrolled |= ScrollNearEnd(table, rows, end(rows));
      scrolled |= stepBack(cross, c);
    } else if (inside && m > start(rows)) {
      tm = m - 1;
      scrolled |= stepBack(rows, m);
    } else {
      tm = end(rows);
      tc = end(cross);
      scrolled |= ScrollNearEnd(table, rows, end(rows));
      scrolled |= ScrollNearEnd(table, cross, end(cross));
    }
  }
  const int row = rows ? tm : tc, column = rows ? tc : tm;
  if (!MoveTextField(table, row, column)) return;
  if (g.single) {
    t.selectStartRow = t.selectEndRow = row;
    t.selectStartColumn = t.selectEndColumn = column;
  }
  if (scrolled && !fieldShown) RedrawTable(table);
}

}  // namespace

void ActiveSetBackUp(Widget w, XEvent *, String *, Cardinal *) { MoveActive(w, true, false); }
void ActiveSetBackDown(Widget w, XEvent *, String *, Cardinal *) { MoveActive(w, true, true); }
void ActiveSetBackLeft(Widget w, XEvent *, String *, Cardinal *) { MoveActive(w, false, false); }
void ActiveSetBackRight(Widget w, XEvent *, String *, Cardinal *) { MoveActive(w, false, true); }

namespace {

// Calls a table's text callback list with the field's verify data.
// Without verify data (the Return key) doit is False and the positions 0.
// False when a callback destroyed the table (outside event dispatch the
// toolkit does that at once): the caller leaves it alone then.
bool CallTextList(Widget field, XtCallbackList list, const char *name, int reason, XEvent *event,
                  XmTextVerifyCallbackStruct *verify) {
  Widget table = XtParent(field);
  XsTablePart &t = T(table);
  if (!list || !list->callback) return true;
  XsTableTextVerifyCallbackStruct call;
  memset(&call, 0, sizeof call);
  call.reason = reason;
  call.event = event;
  // The callbacks see a copy of the text block: they may refuse the
  // change but not alter it.
  XmTextBlockRec block = {};
  std::string chars;
  if (verify) {
    call.doit = verify->doit;
    call.currInsert = verify->currInsert;
    call.newInsert = verify->newInsert;
  }
  // A move of the insertion point has no positions and no text block: the
  // field leaves those fields unset.
  if (verify && reason != XmCR_MOVING_INSERT_CURSOR) {
    call.startPos = verify->startPos;
    call.endPos = verify->endPos;
    if (verify->text) {
      block = *verify->text;
      if (block.ptr && block.length > 0) {
        chars.assign(block.ptr, block.length);
        block.ptr = &chars[0];
      }
      call.text = &block;
    }
  }
  call.text_wid = field;
  call.row = t.activeRow + 1;
  call.column = t.activeColumn + 1;
  call.cell = XsCopyCellData(table, t.cellMatrix[t.activeRow][t.activeColumn]);
  Display *display = XtDisplay(table);
  CellRun run;
  XtCallCallbacks(table, name, &call);
  if (verify) verify->doit = call.doit;
  if (TableGone(table)) {
    // The copy is no record of the table's: it goes without the table.
    if (call.cell) FreeCellRecord(display, call.cell);
    return false;
  }
  XsFreeCellDataList(table, call.cell);
  return true;
}

}  // namespace

void TextmodifyVerifyCB(Widget field, XtPointer, XtPointer call) {
  if (loadingField || !IsTable(XtParent(field))) return;
  CallTextList(field, T(XtParent(field)).modifyVerifyCallback, XsNmodifyVerifyCallback,
               XmCR_MODIFYING_TEXT_VALUE, static_cast<XmTextVerifyCallbackStruct *>(call)->event,
               static_cast<XmTextVerifyCallbackStruct *>(call));
}

void TextmotionVerifyCB(Widget field, XtPointer, XtPointer call) {
  if (loadingField || !IsTable(XtParent(field))) return;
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
  if (CallTextList(field, T(XtParent(field)).valueChangedCallback, XsNvalueChangedCallback,
                   XmCR_VALUE_CHANGED, event, nullptr))
    ActiveSetBackDown(field, event, nullptr, nullptr);
}

}  // namespace xstable
