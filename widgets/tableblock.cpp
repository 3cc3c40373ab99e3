// Copying, moving and emptying cells and blocks of the XsTable widget. A
// copied or moved cell takes its functions along, their blocks shifted by
// the same distance, spreadsheet fashion.
#include "tableint.h"

#include <X11/IntrinsicP.h>

#include <string>

using namespace xstable;

namespace {

XsTableWidget TW(Widget w) { return reinterpret_cast<XsTableWidget>(w); }

bool InTable(XsTablePart &t, int r, int c) {
  return r >= 1 && r <= t.rowNumber && c >= 1 && c <= t.columnNumber;
}

void Warn(const char *name, const char *what) {
  XtWarning((std::string("Function ") + name + what).c_str());
}

const char kClass[] = ": the first argument passed in, must be a subclass of XsTable!";

// The input field shows the active cell's text again (empty when the cell
// is gone).
void ReloadField(Widget w, int r, int c) {
  XsTablePart &t = T(w);
  if (r - 1 != t.activeRow || c - 1 != t.activeColumn || NumChildren(w) < 3) return;
  PassString(w, XsTableInputField(TW(w)), r - 1, c - 1);
}

// Empties one position: the record's dependences go, the record is freed.
void EmptyCell(Widget w, int r, int c) {
  XsTablePart &t = T(w);
  XsCellDataList cell = t.cellMatrix[r - 1][c - 1];
  if (!cell) return;
  t.cellMatrix[r - 1][c - 1] = nullptr;
  XsRemoveCellDataFromList(w, cell);
  ReloadField(w, r, c);
}

// One bound moved by d lines: below 1 it becomes 1, beyond the table the
// bound keeps its place.
int Shift(int bound, int d, int number) {
  const int moved = bound + d;
  if (moved < 1) return 1;
  return moved > number ? bound : moved;
}

// Gives `cell` (now at its destination) the entries of `functions` with
// their blocks shifted by (dr, dc), and registers them.
void ShiftFunctions(Widget w, XsCellDataList cell, const XsCellFunction *functions, int dr,
                    int dc) {
  XsTablePart &t = T(w);
  int count = 0;
  while (functions[count].proc) count++;
  XsCellFunction *list =
      reinterpret_cast<XsCellFunction *>(XtCalloc(count + 1, sizeof(XsCellFunction)));
  for (int k = 0; k < count; k++) {
    list[k] = functions[k];
    list[k].start_row = Shift(functions[k].start_row, dr, t.rowNumber);
    list[k].end_row = Shift(functions[k].end_row, dr, t.rowNumber);
    list[k].start_column = Shift(functions[k].start_column, dc, t.columnNumber);
    list[k].end_column = Shift(functions[k].end_column, dc, t.columnNumber);
  }
  XtFree(reinterpret_cast<char *>(cell->functions));  // a moved record's own entries
  cell->functions = list;
  for (int k = 0; k < count; k++)
    XsSetCellDependence(w, cell, list[k].start_row, list[k].start_column, list[k].end_row,
                        list[k].end_column);
}

void RunFunctions(Widget w, XsCellDataList cell) {
  if (!cell || !cell->functions) return;
  XsCellProcCallbackStruct call = {XsCELL_CHANGED_REASON, 0, 0, 0, 0};
  XsCallCellFunctionList(w, cell, cell->functions, &call);
}

// The record at the destination is in place and on the list: the field
// and the cell image follow.
void Settle(Widget w, XsCellDataList cell, bool fresh) {
  XsTablePart &t = T(w);
  if (cell->text) ReloadField(w, cell->row, cell->column);
  if (!t.lockUpdate)
    XsRecomputeCell(w, cell);
  else
    FreezeCellImage(w, cell, fresh);
}

// The tests shared by the single-cell copy and move; false after a warning.
bool CellArgs(Widget w, const char *name, const char *verb, int sr, int sc, int dr, int dc) {
  if (!IsTable(w)) {
    Warn(name, kClass);
    return false;
  }
  XsTablePart &t = T(w);
  if (!InTable(t, sr, sc) || !InTable(t, dr, dc)) {
    Warn(name, ": the request Cell ist out of the initialized Space!");
    return false;
  }
  if (sr == dr && sc == dc) {
    Warn(name, (std::string(": to ") + verb + " a cell in itself doesn't make sense!").c_str());
    return false;
  }
  return true;
}

bool CopyOne(Widget w, int sr, int sc, int dr, int dc, bool notify) {
  if (!CellArgs(w, "XsTableCopyCell", "copy", sr, sc, dr, dc)) return false;
  XsTablePart &t = T(w);
  XsCellDataList src = t.cellMatrix[sr - 1][sc - 1];
  XsCellDataList dst = t.cellMatrix[dr - 1][dc - 1];
  if (!src) {
    EmptyCell(w, dr, dc);
    return true;
  }
  XsCellDataList copy = XsCopyCellData(w, src);
  copy->row = dr;
  copy->column = dc;
  t.cellMatrix[dr - 1][dc - 1] = copy;
  if (dst) {
    // The cells that read this position go on reading it.
    copy->dependants = dst->dependants;
    dst->dependants = nullptr;
    XsRemoveCellDataFromList(w, dst);
  }
  XsInsertCellData(w, copy);
  Settle(w, copy, true);
  if (src->functions) ShiftFunctions(w, copy, src->functions, dr - sr, dc - sc);
  if (notify) RunFunctions(w, copy);
  return true;
}

bool MoveOne(Widget w, int sr, int sc, int dr, int dc, bool notify) {
  if (!CellArgs(w, "XsTableMoveCell", "move", sr, sc, dr, dc)) return false;
  XsTablePart &t = T(w);
  XsCellDataList src = t.cellMatrix[sr - 1][sc - 1];
  XsCellDataList dst = t.cellMatrix[dr - 1][dc - 1];
  if (!src) {
    EmptyCell(w, dr, dc);
    return true;
  }
  UnlinkCell(w, src);
  if (dst) UnlinkCell(w, dst);
  ReleaseCellFunctions(w, src);
  t.cellMatrix[dr - 1][dc - 1] = src;
  t.cellMatrix[sr - 1][sc - 1] = nullptr;
  src->row = dr;
  src->column = dc;
  if (dst) {
    XtFree(reinterpret_cast<char *>(src->dependants));
    src->dependants = dst->dependants;
    dst->dependants = nullptr;
  }
  XsInsertCellData(w, src);
  if (dst) DiscardCell(w, dst);
  Settle(w, src, false);
  ReloadField(w, sr, sc);
  if (src->functions) ShiftFunctions(w, src, src->functions, dr - sr, dc - sc);
  if (notify) RunFunctions(w, src);
  return true;
}

// Copies or moves a block cell by cell in an order that never reads a
// cell the same call has already written.
bool Block(Widget w, bool move, int sr, int sc, int wd, int ht, int dr, int dc, bool notify) {
  const char *name = move ? "XsTableMoveCell" : "XsTableCopyCell";
  if (!IsTable(w)) {
    Warn(name, kClass);
    return false;
  }
  XsTablePart &t = T(w);
  if (!InTable(t, sr, sc) || !InTable(t, dr, dc) || wd <= 0 || ht <= 0 ||
      dc + wd - 1 > t.columnNumber || dr + ht - 1 > t.rowNumber) {
    Warn(move ? "XsTableMoveCells" : "XsTableCopyCells",
         ": the request Cells ist out of the initialized Space!");
    return false;
  }
  if (sr == dr && sc == dc) return true;
  bool upwards = false, leftwards = false;  // bottom to top, right to left
  if (sc < dc && dc < sc + wd && sr <= dr && dr < sr + ht) {
    upwards = leftwards = true;
  } else if (sc <= dc && dc < sc + wd && dr < sr && sr < dr + ht) {
    leftwards = true;
  } else if (dc <= sc && sc < dc + wd && sr < dr && dr < sr + ht) {
    upwards = true;
  }
  for (int a = 0; a < ht; a++) {
    const int i = upwards ? ht - 1 - a : a;
    for (int b = 0; b < wd; b++) {
      const int j = leftwards ? wd - 1 - b : b;
      if (move)
        MoveOne(w, sr + i, sc + j, dr + i, dc + j, false);
      else
        CopyOne(w, sr + i, sc + j, dr + i, dc + j, false);
    }
  }
  if (notify) {
    // A function may destroy the table: the run held here keeps that known
    // until the table is left alone.
    CellRun run;
    for (int r = dr; r < dr + ht; r++)
      for (int c = dc; c < dc + wd; c++) {
        RunFunctions(w, t.cellMatrix[r - 1][c - 1]);
        if (TableGone(w)) return true;
      }
  }
  if (!t.lockUpdate) RedrawTable(w);
  return true;
}

}  // namespace

extern "C" {

Boolean XsTableCopyCell(Widget w, int src_r, int src_c, int des_r, int des_c, Boolean notify) {
  return CopyOne(w, src_r, src_c, des_r, des_c, notify) ? True : False;
}

Boolean XsTableMoveCell(Widget w, int src_r, int src_c, int des_r, int des_c, Boolean notify) {
  return MoveOne(w, src_r, src_c, des_r, des_c, notify) ? True : False;
}

Boolean XsTableCopyCells(Widget w, int src_r, int src_c, int width, int height, int des_r,
                         int des_c, Boolean notify) {
  return Block(w, false, src_r, src_c, width, height, des_r, des_c, notify) ? True : False;
}

Boolean XsTableMoveCells(Widget w, int src_r, int src_c, int width, int height, int des_r,
                         int des_c, Boolean notify) {
  return Block(w, true, src_r, src_c, width, height, des_r, des_c, notify) ? True : False;
}

Boolean XsTableRemoveCell(Widget w, int row, int column) {
  if (!IsTable(w)) {
    Warn("XsTableRemoveCell", (std::string(kClass) + "\n").c_str());
    return False;
  }
  XsTablePart &t = T(w);
  if (!InTable(t, row, column)) {
    XtWarning("Function XsTableRemoveCell: specified cell is out of range!");
    return False;
  }
  EmptyCell(w, row, column);
  if (!t.lockUpdate) RedrawTable(w);
  return True;
}

Boolean XsTableRemoveCells(Widget w, int start_row, int start_col, int end_row, int end_col) {
  if (!IsTable(w)) {
    Warn("XsTableRemoveCells", (std::string(kClass) + "\n").c_str());
    return False;
  }
  XsTablePart &t = T(w);
  if (!InTable(t, start_row, start_col) || !InTable(t, end_row, end_col)) {
    XtWarning(
        "Function XsTableRemoveCells: the passed in values for the selected space are not valid!");
    return False;
  }
  for (int r = start_row; r <= end_row; r++)
    for (int c = start_col; c <= end_col; c++) EmptyCell(w, r, c);
  if (!t.lockUpdate) RedrawTable(w);
  return True;
}

Boolean XsTableRemoveAll(Widget widget) {
  if (!IsTable(widget)) {
    Warn("XsTableRemoveAll", kClass);
    return False;
  }
  XsTablePart &t = T(widget);
  bool active = false;
  for (XsCellDataList c = t.cellData; c; c = c->next) {
    if (c->row - 1 == t.activeRow && c->column - 1 == t.activeColumn) active = true;
    if (InTable(t, c->row, c->column)) t.cellMatrix[c->row - 1][c->column - 1] = nullptr;
  }
  FreeOwnCells(widget);
  if (active) ReloadField(widget, t.activeRow + 1, t.activeColumn + 1);
  if (!t.lockUpdate) RedrawTable(widget);
  return True;
}

}  // extern "C"
