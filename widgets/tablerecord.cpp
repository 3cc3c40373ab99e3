// Cell attributes of the XsTable widget by record and mask, and copies of
// cells read back.
#include "tableint.h"

#include <X11/IntrinsicP.h>

#include <cstring>

using namespace xstable;

namespace {

constexpr unsigned long kAllFields = XsMARGIN_WIDTH_MASK | XsBORDERMASK_MASK | XsALIGNMENT_MASK |
                                     XsTAG_MASK | XsDATATYPE_MASK | XsCHANGEABLE_MASK;

// Positions count from 1, so in a table of 25 rows and 10 columns (25, 10) is inside and (0, 1) is
// not. Matrix indexes are one less.
bool InTable(XsTablePart &t, int r, int c) {
  return r >= 1 && r <= t.rowNumber && c >= 1 && c <= t.columnNumber;
}

// A mask of 0, or of XsNO_REDRAW_MASK alone, gains the fields of kAllFields and keeps its
// no-redraw bit. Any other mask passes unchanged.
unsigned long FullMask(unsigned long mask) {
  return (mask & ~XsNO_REDRAW_MASK) == 0 ? mask | kAllFields : mask;
}

// The block tests shared by the two block setters; false after a warning.
bool BlockOk(Widget w, int sr, int sc, int er, int ec) {
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableSetCells: the first argument passed in, must be a subclass of XsTable!");
    return false;
  }
  XsTablePart &t = T(w);
  // Testing two corners is enough for the block, since the order test below makes the other cells
  // lie between them.
  if (!InTable(t, sr, sc) || !InTable(t, er, ec)) {
    XtWarning("Function XsTableSetCells: the passed in values are out of initialize Space!");
    return false;
  }
  if (er < sr || ec < sc) {
    XtWarning(
        "Function XsTableSetCells:  missmashed order of the values for the specified frame!");
    return false;
  }
  return true;
}

// Applies record(r, c) to each cell of a block that BlockOk has accepted; a null record leaves its
// cell alone. Cells are set with XsNO_REDRAW_MASK, so one repaint at the end serves the whole
// block, or none while updates are locked.
template <typename Record>
void SetBlock(Widget w, int sr, int sc, int er, int ec, unsigned long mask, Record record) {
  if (!(mask & kAllFields)) mask |= kAllFields;
  for (int r = sr; r <= er; r++)
    for (int c = sc; c <= ec; c++)
      if (XsCellDataList cell = record(r, c))
        XsTableSetCell(w, r, c, cell, mask | XsNO_REDRAW_MASK);
  if (!T(w).lockUpdate) RedrawTable(w);
}

}  // namespace

extern "C" {

// Copies the masked fields of `given` into the cell's own record, creating that record when the
// matrix slot is empty. The pointer itself is not stored, and the text and pixmap of `given` are
// not taken over.
Boolean XsTableSetCell(Widget w, int row, int col, XsCellDataList given, unsigned long mask) {
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableSetCell: the first argument passed in, must be a subclass of XsTable!\n");
    return False;
  }
  if (!given) {
    XtWarning("Function XsTableSetCell: passed in cell isn't valid!");
    return False;
  }
  mask = FullMask(mask);
  XsTablePart &t = T(w);
  if (!InTable(t, row, col)) {
    XtWarning("Function XsTableSetCell: the requested coordinats of the cell are out of the range!");
    return False;
  }
  XsCellDataList cell = t.cellMatrix[row - 1][col - 1];
  bool changed = false;
  if (!cell) {
    cell = NewRecord(w);
    cell->row = row;
    cell->column = col;
    t.cellMatrix[row - 1][col - 1] = cell;
    XsInsertCellData(w, cell);
    changed = true;
  }
  if (mask & XsCHANGEABLE_MASK) cell->changeable = given->changeable;
  if ((mask & XsBORDERMASK_MASK) && cell->bordermask != given->bordermask) {
    cell->bordermask = given->bordermask;
    changed = true;
  }
  if ((mask & XsMARGIN_WIDTH_MASK) && cell->margin_width != given->margin_width) {
    cell->margin_width = given->margin_width;
    changed = true;
  }
  if ((mask & XsALIGNMENT_MASK) && cell->alignment != given->alignment) {
    cell->alignment = given->alignment;
    changed = true;
  }
  if (mask & XsDATATYPE_MASK) {
    // A cell switching type gives up the content of its old type. Clearing the pointer or id after
    // the free keeps a later switch from freeing it again.
    if (cell->datatype == XsPIXMAP_TYPE && given->datatype == XsSTRING_TYPE) {
      ForgetCellImage(w, cell);
      if (cell->pixmap != None) XFreePixmap(XtDisplay(w), cell->pixmap);
      cell->pixmap = None;
    } else if (cell->datatype == XsSTRING_TYPE && given->datatype == XsPIXMAP_TYPE && cell->text) {
      ForgetCellImage(w, cell);
      XmStringFree(cell->text);
      cell->text = nullptr;
      if (cell->pixmap != None) XFreePixmap(XtDisplay(w), cell->pixmap);
      cell->pixmap = None;
    }
    // Stored before the tag step, which rebuilds the text only for cells that are strings by now.
    cell->datatype = given->datatype;
  }
  if ((mask & XsTAG_MASK) && given->tag &&
      (!cell->tag || std::strcmp(given->tag, cell->tag) != 0)) {
    if (*given->tag) cell->tag = InternTag(given->tag);
    if (cell->datatype == XsSTRING_TYPE && cell->text) {
      // The tag is fixed inside an XmString when it is created, so the characters are taken out
      // first and a new string is made under cell->tag.
      char *text = XsCellGetText(cell);
      XmStringFree(cell->text);
      cell->text = XmStringCreate(text ? text : const_cast<char *>(""), cell->tag);
      XtFree(text);
    }
    changed = true;
  }
  // While updates are locked the recompute is left out; SetValues makes up for it with
  // RecomputeAllCells when the lock is lifted.
  if (changed && !t.lockUpdate) XsRecomputeCell(w, cell);
  if (changed && !(mask & XsNO_REDRAW_MASK) && row - 1 != t.activeRow &&
      col - 1 != t.activeColumn)
    RedrawTable(w);
  return True;
}

Boolean XsTableSetCells(Widget w, int sr, int sc, int er, int ec, XsCellDataList **cell,
                        unsigned long mask) {
  if (!BlockOk(w, sr, sc, er, ec)) return False;
  // `cell` is indexed from the block's first corner: with sr 3 and sc 2, table cell (4, 2) takes
  // cell[1][0]. Null rows and entries are skipped.
  SetBlock(w, sr, sc, er, ec, mask, [&](int r, int c) -> XsCellDataList {
    return cell && cell[r - sr] ? cell[r - sr][c - sc] : nullptr;
  });
  return True;
}

Boolean XsTableSetCellsByReference(Widget w, int sr, int sc, int er, int ec, XsCellDataList c,
                                   unsigned long m) {
  // A null record fails quietly on a table; on another widget BlockOk still gives its warning.
  if (IsTable(w) && !c) return False;
  if (!BlockOk(w, sr, sc, er, ec)) return False;
  SetBlock(w, sr, sc, er, ec, m, [&](int, int) { return c; });
  return True;
}

XsCellDataList XsTableGetCell(Widget w, int row, int col) {
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableGetCell: the first argument passed in, must be a subclass of XsTable!");
    return nullptr;
  }
  XsTablePart &t = T(w);
  if (!InTable(t, row, col)) {
    XtWarning(" Funtion XsTableGetCell: the request Cell ist out of the initialized Space!\n");
    return nullptr;
  }
  return XsCopyCellData(w, t.cellMatrix[row - 1][col - 1]);
}

XsCellDataList **XsTableGetCells(Widget w, int start_row, int start_col, int end_row,
                                 int end_col) {
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableGetCells: the first argument passed in, must be a subclass of XsTable!");
    return nullptr;
  }
  XsTablePart &t = T(w);
  if (!InTable(t, start_row, start_col) || !InTable(t, end_row, end_col)) {
    XtWarning("Function XsTableGetCells: the passed in values are out of initialize Space!");
    return nullptr;
  }
  if (end_row < start_row || end_col < start_col) {
    XtWarning("Function XsTableGetCells: missmashed order of the values for the specified frame!");
    return nullptr;
  }
  // Rows 2 to 4 and columns 3 to 5 give a 3 by 3 field whose [0][0] is for cell (2, 3): the result
  // counts from 0, the table from 1.
  XsCellDataList **field =
      XsAllocAndInitCellDataField(end_row - start_row + 1, end_col - start_col + 1);
  if (!field) {
    XtWarning("Function XsTableGetCells: can't perform Malloc!\n");
    return nullptr;
  }
  for (int r = start_row; r <= end_row; r++)
    for (int c = start_col; c <= end_col; c++)
      field[r - start_row][c - start_col] = XsCopyCellData(w, t.cellMatrix[r - 1][c - 1]);
  return field;
}

}  // extern "C"
