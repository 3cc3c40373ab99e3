// The selection, row sizes and the view of the XsTable widget by program.
#include "tableint.h"

#include <X11/IntrinsicP.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace xstable;

namespace {

// Sets line sizes, the scroll position and the selected block from program code, and reports the
// selection and the view. Callers count rows and columns from 1, the widget's fields from 0, so
// values are converted on the way in and out. SetLineSize, ShiftTo and SetOffset each serve both
// axes, with `rows` choosing the set of fields. Scrolling stores the new offset and then moves the
// view, while a new selection also moves the input field to its start cell. Scrolling and
// selection changes skip their RedrawTable call while lockUpdate is set.
XsTableWidget TW(Widget w) { return reinterpret_cast<XsTableWidget>(w); }

// A row's height or a column's width, both axes written once.
bool SetLineSize(Widget w, bool rows, int line, Dimension size) {
  // The name serves the warnings, which tell the caller which public function was misused.
  const char *name = rows ? "XsTableSetRowHeight" : "XsTableSetColumnWidth";
  if (!IsTable(w)) {
    XtWarning((std::string("Function ") + name +
               ": the first argument passed in, must be a subclass of XsTable!")
                  .c_str());
    return false;
  }
  XsTablePart &t = T(w);
  const int number = rows ? t.rowNumber : t.columnNumber;
  if (line < 1 || line > number) {
    XtWarning((std::string("Function ") + name + ": requested row is out of range!").c_str());
    return false;
  }
  const bool pixels = rows ? t.rowDimensionType : t.columnDimensionType;
  // A size is given in pixels or in letters, by the axis's dimension type. In letters it is
  // multiplied by the extent of a "W": 10 letters at an extent of 9 make 90 pixels.
  const long unit = pixels ? 1 : LetterExtent(w, "W", rows);
  const Dimension value = static_cast<Dimension>(static_cast<unsigned long>(size * unit));
  const int index = line - 1;
  XsRowColGeoList entry = rows ? t.rowGeometry[index] : t.columnGeometry[index];
  // An unchanged size ends here and spares rendering the line's cells and redrawing.
  if (entry->dimension == value) return true;
  const Dimension before = entry->dimension;
  // No line gets smaller than 2 pixels: a size of 0 or 1 is stored as 2.
  entry->dimension = value < 2 ? 2 : value;
  const int across = rows ? t.columnNumber : t.rowNumber;
  // The cells of the line are rendered again only now, after the new size has been stored. Slots
  // without a record are skipped.
  for (int k = 0; k < across; k++) {
    XsCellDataList cell = rows ? t.cellMatrix[index][k] : t.cellMatrix[k][index];
    if (cell) XsRecomputeCell(w, cell);
  }
  const int first = rows ? t.visibleRowOffset : t.visibleColumnOffset;
  const int visible = rows ? t.visibleRows : t.visibleColumns;
  const int active = rows ? t.activeRow : t.activeColumn;
  const int otherActive = rows ? t.activeColumn : t.activeRow;
  const int otherFirst = rows ? t.visibleColumnOffset : t.visibleRowOffset;
  const int otherVisible = rows ? t.visibleColumns : t.visibleRows;
  // The end is exclusive: with first 4 and three visible lines, the indexes 4 to 6 are in view.
  const bool inView = index >= first && index < first + visible;
  if (!inView) {
    // The field belongs to a line out of view, so it is not configured now; the flag records that
    // its size is out of date.
    if (index == active) t.tableFlags |= TF_FIELD_RESIZE;
    return true;
  }
  Widget field = XsTableInputField(TW(w));
  // With a cell border the field starts one pixel further right and down and is one pixel smaller
  // each way, which leaves the border line uncovered: an 80 pixel column gives a field 79 wide.
  const int b = t.cellBorderType != 0 ? 1 : 0;
  bool redraw = false;
  if (index == active) {
    // The line is in view, but the active cell is scrolled out along the other axis. The field is
    // only flagged, as above, but the line itself has to be redrawn.
    if (otherActive < otherFirst || otherActive >= otherFirst + otherVisible) {
      t.tableFlags |= TF_FIELD_RESIZE;
      redraw = true;
    } else {
      redraw = true;
      if (XtIsRealized(field)) {
        ConfigureChild(field, ColumnLeft(w, t.activeColumn) + b, RowTop(w, t.activeRow) + b,
                       ColumnWidth(w, t.activeColumn) - b, RowHeight(w, t.activeRow) - b, 0);
        // A smaller line is covered by the field's own redraw.
        redraw = entry->dimension > before;
      }
    }
  }
  if (t.showIndicator) {
    WidgetList buttons = rows ? t.rowButtons : t.columnButtons;
    // Button i stands for line first + i, so with first 3 and index 5 the loop starts at button 2.
    // Earlier buttons keep their place; the later ones shift with the changed size. A null entry
    // ends the list.
    for (int i = index - first; buttons && i < visible && buttons[i]; i++) {
      const int k = first + i;
      if (rows)
        ConfigureChild(buttons[i], 0, RowTop(w, k), t.rowHeaderWidth, RowHeight(w, k), 0);
      else
        ConfigureChild(buttons[i], ColumnLeft(w, k), 0, ColumnWidth(w, k), t.columnHeaderHeight,
                       0);
      // An active line behind the resized one keeps its size and only shifts, so moving the field
      // is enough. If the resized line is itself the active one, the field was dealt with above.
      if (k != index && k == active)
        XtMoveWidget(field, ColumnLeft(w, t.activeColumn) + b, RowTop(w, t.activeRow) + b);
    }
    redraw = true;
  }
  if (redraw) RedrawTable(w);
  return true;
}

// Scrolls one axis so that its first visible line is `offset` (0-based):
// the view moves by at most one view's worth of lines.
void ShiftTo(Widget w, bool rows, int offset) {
  XsTablePart &t = T(w);
  int &current = rows ? t.visibleRowOffset : t.visibleColumnOffset;
  const int visible = rows ? t.visibleRows : t.visibleColumns;
  // `current` refers to the widget's own field, so the old offset must be saved before it is
  // overwritten; direction and distance come from it. From 2 to 40 with 10 visible lines the
  // distance is 38 and n is 10; from 12 to 9 the view moves up by 3.
  const int old = current;
  current = offset;
  const int n = std::min(visible, std::abs(offset - old));
  if (offset < old)
    rows ? MoveRowUp(w, n) : MoveColumnLeft(w, n);
  else
    rows ? MoveRowDown(w, n) : MoveColumnRight(w, n);
}

bool SetOffset(Widget w, bool rows, int line) {
  const char *name = rows ? "XsTableSetVisibleRowOffset" : "XsTableSetVisibleColumnOffset";
  if (!IsTable(w)) {
    XtWarning((std::string("Function ") + name +
               ": the first argument passed in, must be a subclass of XsTable!")
                  .c_str());
    return false;
  }
  XsTablePart &t = T(w);
  if (line < 1 || line > (rows ? t.rowNumber : t.columnNumber)) {
    XtWarning((std::string("Function ") + name + ": the passed in value is out of range!").c_str());
    return false;
  }
  // Already there, so neither a move nor a redraw is needed. ShiftTo relies on this, as it has no
  // case of its own for equal offsets.
  if (line - 1 == (rows ? t.visibleRowOffset : t.visibleColumnOffset)) return true;
  ShiftTo(w, rows, line - 1);
  if (!t.lockUpdate) RedrawTable(w);
  return true;
}

}  // namespace

extern "C" {

// Despite its name, `width` is the row's height.
Boolean XsTableSetRowHeight(Widget w, int row, Dimension width) {
  return SetLineSize(w, true, row, width) ? True : False;
}

Boolean XsTableSetColumnWidth(Widget w, int column, Dimension width) {
  return SetLineSize(w, false, column, width) ? True : False;
}

Boolean XsTableGetSelectedPos(Widget w, int *ret_sr, int *ret_sc, int *ret_er, int *ret_ec) {
  int *out[] = {ret_sr, ret_sc, ret_er, ret_ec};
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableGetSelectedPos: the first argument passed in, must be a subclass of "
        "XsTable!\n");
    // Zero is no valid 1-based position, so a caller that ignores the result can still tell that
    // nothing was reported.
    for (int *p : out)
      if (p) *p = 0;
    return False;
  }
  XsTablePart &t = T(w);
  // The corners come out as they are stored; they are not put in order here.
  const int values[] = {t.selectStartRow + 1, t.selectStartColumn + 1, t.selectEndRow + 1,
                        t.selectEndColumn + 1};
  for (int i = 0; i < 4; i++)
    if (out[i]) *out[i] = values[i];
  return True;
}

XsCellDataList **XsTableGetSelectedCells(Widget w, int *ret_row_count, int *ret_col_count) {
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableGetSelectedCells: the first argument passed in, must be a subclass of "
        "XsTable!\n");
    return nullptr;
  }
  XsTablePart &t = T(w);
  // Both ends belong to the block, hence the + 1: rows 2 to 4 make 3. For a widget that is no
  // table the counts are left untouched.
  if (ret_row_count) *ret_row_count = t.selectEndRow - t.selectStartRow + 1;
  if (ret_col_count) *ret_col_count = t.selectEndColumn - t.selectStartColumn + 1;
  return XsTableGetCells(w, t.selectStartRow + 1, t.selectStartColumn + 1, t.selectEndRow + 1,
                         t.selectEndColumn + 1);
}

Boolean XsTableSetSelection(Widget w, int start_row, int start_col, int end_row, int end_col) {
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableSetSelection: the first argument passed in, must be a subclass of "
        "XsTable!\n");
    return False;
  }
  XsTablePart &t = T(w);
  auto row = [&](int r) { return r >= 1 && r <= t.rowNumber; };
  auto column = [&](int c) { return c >= 1 && c <= t.columnNumber; };
  // Each corner is only checked against the table's size; a start behind the end is accepted.
  if (!row(start_row) || !row(end_row) || !column(start_col) || !column(end_col)) {
    XtWarning(
        "Function XsTableSetSelection: the passed in values for the selected space are not "
        "valid!");
    return False;
  }
  const int sr = start_row - 1, sc = start_col - 1, er = end_row - 1, ec = end_col - 1;
  // ShowSelectSpaceInvers takes the far corner from the pointer cell, as it does while the mouse
  // is dragged, so the end of the block is put there.
  t.pointerRow = er;
  t.pointerColumn = ec;
  // The field already stands on the start cell and need not move. The selection is reset to that
  // cell and then widened to the pointer cell: with (2, 2) active, a call for (2, 2) to (4, 5)
  // starts from one cell and grows to pointer row 3, column 4, counted from 0.
  if (sr == t.activeRow && sc == t.activeColumn) {
    // Only the difference to the block shown now is inverted.
    t.selectStartRow = t.selectEndRow = sr;
    t.selectStartColumn = t.selectEndColumn = sc;
    ShowSelectSpaceInvers(w);
    return True;
  }
  t.selectStartRow = sr;
  t.selectStartColumn = sc;
  t.selectEndRow = er;
  t.selectEndColumn = ec;
  // When MoveTextField returns false the call ends here, without touching the widget again.
  if (!MoveTextField(w, sr, sc)) return True;
  // The block shown before goes; the new one is painted in full.
  if (!t.lockUpdate) RedrawTable(w);
  return True;
}

Boolean XsTableReleaseSelection(Widget w) {
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableReleaseSelection: the first argument passed in, must be a subclass of "
        "XsTable!");
    return False;
  }
  XsTablePart &t = T(w);
  // A released selection is not empty but shrinks to the active cell, so XsTableGetSelectedPos
  // then reports that one cell as both start and end.
  t.selectStartRow = t.selectEndRow = t.activeRow;
  t.selectStartColumn = t.selectEndColumn = t.activeColumn;
  if (!t.lockUpdate) RedrawTable(w);
  return True;
}

Boolean XsTableSetVisibleRowOffset(Widget w, int row) {
  return SetOffset(w, true, row) ? True : False;
}

Boolean XsTableSetVisibleColumnOffset(Widget w, int column) {
  return SetOffset(w, false, column) ? True : False;
}

Boolean XsTableSetVisibleOffset(Widget w, int row, int column) {
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableSetVisibleOffset: the first argument passed in, must be a subclass of "
        "XsTable!\n");
    return False;
  }
  XsTablePart &t = T(w);
  // Both values are checked before either axis moves, so a bad column does not leave the rows
  // scrolled.
  if (row < 1 || row > t.rowNumber || column < 1 || column > t.columnNumber) {
    XtWarning("Function XsTableSetVisibleOffset: the passed in value is out of range!");
    return False;
  }
  const bool rowChanged = row - 1 != t.visibleRowOffset;
  const bool columnChanged = column - 1 != t.visibleColumnOffset;
  if (!rowChanged && !columnChanged) return True;
  // The axes move one after the other and share the single redraw below.
  if (columnChanged) ShiftTo(w, false, column - 1);
  if (rowChanged) ShiftTo(w, true, row - 1);
  if (!t.lockUpdate) RedrawTable(w);
  return True;
}

int XsTableGetVisibleRows(Widget w) {
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableGetVisibleRows: the first argument passed in, must be a subclass of "
        "XsTable!\n");
    return 0;
  }
  return T(w).visibleRows;
}

int XsTableGetVisibleColumns(Widget w) {
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableGetVisibleColumns: the first argument passed in, must be a subclass of "
        "XsTable!\n");
    return 0;
  }
  return T(w).visibleColumns;
}

Boolean XsTableGetFirstVisibleCellPos(Widget w, int *ret_row, int *ret_col) {
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableGetFirstVisibleCellPos: the first argument passed in, must be a subclass "
        "of XsTable!\n");
    return False;
  }
  // Either pointer may be null if the caller wants only one value. For a widget that is no table
  // they are left unwritten.
  if (ret_row) *ret_row = T(w).visibleRowOffset + 1;
  if (ret_col) *ret_col = T(w).visibleColumnOffset + 1;
  return True;
}

}  // extern "C"
