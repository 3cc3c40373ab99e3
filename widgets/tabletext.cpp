// Cell texts and pictures of the XsTable widget: the public functions that
// set and read texts one by one or by blocks and put a picture into a cell.
#include "tableint.h"

#include <X11/IntrinsicP.h>

using namespace xstable;

namespace {

// The functions below take 1-based positions, check the widget and the range, and reach the
// records through the 0-based cellMatrix. A text setter replaces the cell's XmString, hands the
// new text to the input field if the cell is the active one, renders the cell again, runs the
// cell's dependants if asked and then redraws the table. While lockUpdate is set, FreezeCellImage
// is called in place of rendering and redrawing. Dependants are outside functions that may destroy
// the table, so nothing may touch the widget after them until TableGone has been asked.
bool InTable(XsTablePart &t, int r, int c) {
  return r >= 1 && r <= t.rowNumber && c >= 1 && c <= t.columnNumber;
}

// A new record at (r, c), entered in the matrix and the sorted list.
XsCellDataList NewCell(Widget w, int r, int c) {
  // The slot must be empty, since its pointer is overwritten without freeing a record; the callers
  // look first. The record keeps its position 1-based while the matrix counts from 0: cell (3, 2)
  // lands in cellMatrix[2][1].
  XsCellDataList cell = NewRecord(w);
  cell->row = r;
  cell->column = c;
  T(w).cellMatrix[r - 1][c - 1] = cell;
  XsInsertCellData(w, cell);
  return cell;
}

// The input field shows the new text when the change hits the active cell.
void PassToField(Widget w, int r, int c) {
  XsTablePart &t = T(w);
  // activeRow and activeColumn count from 0, r and c from 1, hence the subtraction.
  if (r - 1 != t.activeRow || c - 1 != t.activeColumn) return;
  if (NumChildren(w) < 3) return;
  PassString(w, XsTableInputField(reinterpret_cast<XsTableWidget>(w)), r - 1, c - 1);
}

void Redraw(Widget w) {
  if (!T(w).lockUpdate) RedrawTable(w);
}

// One cell of a block setter; true when the cell counts as changed.
bool SetBlockCell(Widget w, int r, int c, String value) {
  XsTablePart &t = T(w);
  XsCellDataList cell = t.cellMatrix[r - 1][c - 1];
  // Clearing a cell that has no record is no change and creates none. Clearing an existing one
  // counts as a change, even if it held no text.
  if (!value && !cell) return false;
  if (!cell) {
    cell = NewCell(w, r, c);
    if (t.lockUpdate) FreezeCellImage(w, cell, true);
  } else if (t.lockUpdate) {
    // An existing record has to be frozen before its text is freed below.
    FreezeCellImage(w, cell);
  }
  // The pointer is reset at once, because a null value stores no new string and would leave it
  // pointing at freed memory.
  if (cell->text) XmStringFree(cell->text);
  cell->text = nullptr;
  if (value) {
    cell->datatype = XsSTRING_TYPE;
    cell->text = XmStringCreate(value, cell->tag);
    PassToField(w, r, c);
  }
  if (!t.lockUpdate) XsRecomputeCell(w, cell);
  return true;
}

// False when a function destroyed the table.
bool NotifyBlock(Widget w, int sr, int sc, int er, int ec) {
  // This reference points into the widget itself, so it is invalid as soon as the table is
  // destroyed.
  XsTablePart &t = T(w);
  // One run over the whole block: records the functions remove are freed
  // after its last cell.
  CellRun run;
  for (int r = sr; r <= er; r++)
    for (int c = sc; c <= ec; c++) {
      // Range and record are looked up afresh for each cell, because a function called for an
      // earlier one may have shrunk the table or removed records.
      if (!InTable(t, r, c)) continue;
      XsCellDataList cell = t.cellMatrix[r - 1][c - 1];
      if (!cell || !cell->dependants) continue;
      CallDependants(w, cell, XsCELL_CHANGED_REASON);
      if (TableGone(w)) return false;
    }
  return true;
}

}  // namespace

extern "C" {

Boolean XsTableSetCellString(Widget w, int row, int col, String value, Boolean notify) {
  if (!IsTable(w)) {
    XtWarning(
        "Function  XsTableSetCellString: the first argument passed in, must be a subclass of "
        "XsTable!");
    return False;
  }
  XsTablePart &t = T(w);
  if (!InTable(t, row, col)) {
    XtWarning("Function  XsTableSetCellString: requested cell is out of range!");
    return False;
  }
  XsCellDataList cell = t.cellMatrix[row - 1][col - 1];
  if (cell) {
    if (t.lockUpdate) FreezeCellImage(w, cell);
    // Set for a null value too, so a picture cell cleared here becomes a string cell. SetBlockCell
    // changes the type only when it gets a text.
    cell->datatype = XsSTRING_TYPE;
    if (cell->text) XmStringFree(cell->text);
    cell->text = nullptr;
    if (value) {
      cell->text = XmStringCreate(value, cell->tag);
      PassToField(w, row, col);
    }
    if (!t.lockUpdate) XsRecomputeCell(w, cell);
    // Dependants run even while updates are locked; only rendering and redrawing are held back.
    if (notify && cell->dependants) {
      // A function may destroy the table: the run held here keeps that
      // known until the table is left alone.
      CellRun run;
      CallDependants(w, cell, XsCELL_SET_REASON);
      // The text had been set before the table went, so the result is still True.
      if (TableGone(w)) return True;
    }
    if (t.lockUpdate) return True;
  } else {
    // Nothing to clear: no record is made, and the caller learns from False that the table is
    // unchanged.
    if (!value) return False;
    cell = NewCell(w, row, col);
    cell->text = XmStringCreate(value, cell->tag);
    PassToField(w, row, col);
    if (t.lockUpdate) {
      FreezeCellImage(w, cell, true);
      return True;
    }
    XsRecomputeCell(w, cell);
  }
  RedrawTable(w);
  return True;
}

// `value` is one flat array, read row by row. For the block (2, 3) to (3, 5) it needs six entries,
// and value[3] goes to cell (3, 3). A null entry clears its cell, a null array the whole block.
Boolean XsTableSetCellStrings(Widget w, int st_r, int st_c, int end_r, int end_c, String *value,
                              Boolean n) {
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableSetCellStrings: the first argument passed in, must be a subclass of "
        "XsTable!");
    return False;
  }
  XsTablePart &t = T(w);
  if (!InTable(t, st_r, st_c) || !InTable(t, end_r, end_c)) {
    XtWarning("Function XsTableSetCellStrings: requested cells are out of range!");
    return False;
  }
  if (end_r < st_r || end_c < st_c) {
    XtWarning(
        "Function XsTableSetCellStrings: begin and end of the requested cells maybe exchanged!");
    return False;
  }
  bool changed = false;
  int k = 0;
  // The whole block is written before the first dependant runs, so a function reading neighbouring
  // cells finds the new texts.
  for (int r = st_r; r <= end_r; r++)
    for (int c = st_c; c <= end_c; c++) changed |= SetBlockCell(w, r, c, value ? value[k++] : nullptr);
  // False means the table is gone, so Redraw must not be reached.
  if (changed && n && !NotifyBlock(w, st_r, st_c, end_r, end_c)) return True;
  if (changed) Redraw(w);
  return True;
}

// Here `value` holds one array per row, indexed from the block's corner: in a block starting at
// (3, 2), cell (4, 2) takes value[1][0]. A null row pointer clears that row's cells.
Boolean XsTableSetCellStringArea(Widget w, int st_r, int st_c, int end_r, int end_c,
                                 String **value, Boolean n) {
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableSetCellStringArea: the first argument passed in, must be a subclass of "
        "XsTable!");
    return False;
  }
  XsTablePart &t = T(w);
  if (!InTable(t, st_r, st_c) || !InTable(t, end_r, end_c)) {
    XtWarning("Function XsTableSetCellStringArea: requested cells are out of range!");
    return False;
  }
  if (end_r < st_r || end_c < st_c) {
    XtWarning(
        "Function XsTableSetCellStringArea: begin and end of the requested cells maybe "
        "exchanged!");
    return False;
  }
  bool changed = false;
  for (int r = st_r; r <= end_r; r++) {
    String *row = value ? value[r - st_r] : nullptr;
    for (int c = st_c; c <= end_c; c++)
      changed |= SetBlockCell(w, r, c, row ? row[c - st_c] : nullptr);
  }
  if (changed && n && !NotifyBlock(w, st_r, st_c, end_r, end_c)) return True;
  if (changed) Redraw(w);
  return True;
}

String XsTableGetCellString(Widget w, int row, int col) {
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableGetCellString: the first argument passed in, must be a subclass of "
        "XsTable!");
    return nullptr;
  }
  XsTablePart &t = T(w);
  if (!InTable(t, row, col)) {
    XtWarning("Function XsTableGetCellString: requested cell is out of range!");
    return nullptr;
  }
  XsCellDataList cell = t.cellMatrix[row - 1][col - 1];
  // A picture cell has no text to give. A slot without a record goes on to XsCellGetText as null,
  // so that function has to accept null.
  if (cell && cell->datatype == XsPIXMAP_TYPE) {
    XtWarning("Function XsTableGetCellString: the requested cell has the rong datatpye!");
    return nullptr;
  }
  return XsCellGetText(cell);
}

String **XsTableGetCellStringArea(Widget w, int start_row, int start_col, int end_row,
                                  int end_col) {
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableGetCellStringArea: the first argument passed in, must be a subclass of "
        "XsTable!");
    return nullptr;
  }
  XsTablePart &t = T(w);
  if (!InTable(t, start_row, start_col) || !InTable(t, end_row, end_col)) {
    XtWarning("Function XsTableGetCellStringArea: requested cells are out of range!");
    return nullptr;
  }
  // Unlike the block setters, which refuse exchanged corners, this function warns and goes on:
  // rows 5 to 3 are read as 3 to 5.
  if (end_row < start_row) {
    XtWarning(
        "Function XsTableGetCellStringArea: begin and end of the requested rows maybe exchanged. "
        "Exchange the values!");
    std::swap(start_row, end_row);
  }
  if (end_col < start_col) {
    XtWarning(
        "Function XsTableGetCellStringArea: begin and end of the requested columns maybe "
        "exchanged. Exchange the values!");
    std::swap(start_col, end_col);
  }
  const int rows = end_row - start_row + 1, columns = end_col - start_col + 1;
  // The outer array and each row are separate XtMalloc blocks that pass to the caller. They carry
  // no end mark, so the caller has to know the block's size to walk and free them.
  String **area = reinterpret_cast<String **>(XtMalloc(rows * sizeof(String *)));
  for (int i = 0; i < rows; i++) {
    area[i] = reinterpret_cast<String *>(XtMalloc(columns * sizeof(String)));
    for (int j = 0; j < columns; j++) {
      XsCellDataList cell = t.cellMatrix[start_row - 1 + i][start_col - 1 + j];
      area[i][j] = cell && cell->datatype != XsPIXMAP_TYPE ? XsCellGetText(cell) : nullptr;
    }
  }
  return area;
}

Boolean XsTableSetCellPixmap(Widget w, int row, int col, Pixmap pixmap) {
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableSetCell: the first argument passed in, must be a subclass of XsTable!\n");
    return False;
  }
  XsTablePart &t = T(w);
  if (!InTable(t, row, col)) {
    XtWarning("Function  XsTableSetCellPixmap: requested cell is out of range!");
    return False;
  }
  if (pixmap == None) return False;
  Display *display = XtDisplay(w);
  XsCellDataList cell = t.cellMatrix[row - 1][col - 1];
  if (cell) {
    // The cell's image is dropped before the pixmap is freed and replaced.
    ForgetCellImage(w, cell);
    if (cell->pixmap != None) XFreePixmap(display, cell->pixmap);
    cell->pixmap = None;
  } else {
    cell = NewCell(w, row, col);
  }
  Window root;
  int x, y;
  unsigned width, height, border, depth;
  if (XGetGeometry(display, pixmap, &root, &x, &y, &width, &height, &border, &depth)) {
    // The cell gets its own copy in the table's depth. That is why the old one may be freed above,
    // while the caller's pixmap stays the caller's.
    cell->pixmap = XCreatePixmap(display, RootWindow(display, DefaultScreen(display)), width,
                                 height, w->core.depth);
    // XCopyArea demands equal depths and answers a mismatch with a BadMatch error.
    if (depth == w->core.depth)
      XCopyArea(display, pixmap, cell->pixmap, t.foregroundGC, 0, 0, width, height, 0, 0);
  }
  cell->datatype = XsPIXMAP_TYPE;
  if (cell->text) XmStringFree(cell->text);
  cell->text = nullptr;
  return True;
}

}  // extern "C"
