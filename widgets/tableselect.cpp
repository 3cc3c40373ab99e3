// Pointer selection and row and column resizing of the XsTable widget: the
// pointer event handler, the button actions and the default translations.
#include "tableint.h"

#include <X11/IntrinsicP.h>
#include <Xm/ToggleB.h>

#include <algorithm>

namespace xstable {

const char Table_defaultTranslations[] =
    "\t\t<Btn1Down>:\tTableProcessBtnDown()\n"
    "\t\t<Btn1Motion>:\tTableProcessBtnMotion()\n"
    "\t\t<Btn1Up>: TableProcessBtnUp()\n"
    "\t\t<KeyUp>Escape: TableHideInputField()\n"
    "\t\t<Key>osfUp: TableSetActiveBackUp()\n"
    "\t\t<Key>osfDown: TableSetActiveBackDown()\n"
    "\t\ts ~m ~a <Key>Tab: TableSetActiveBackLeft()\n"
    "\t\t~s ~m ~a <Key>Tab: TableSetActiveBackRight()\n"
    "\t\tc ~s ~m ~a <Key>V: TableHideInputField()\n"
    "\t\tc ~s ~m ~a<Key>Escape: TableHideInputField()";

namespace {

XsTableWidget TW(Widget w) { return reinterpret_cast<XsTableWidget>(w); }

// The rubber-band lines of a resize drag: the x of the vertical and the y
// of the horizontal line drawn last (0: none). Only one drag can be in
// progress, so all tables share them.
int bandX = 0;
int bandY = 0;

// The line or column under a position: walks from the first visible one,
// adding sizes to `start` until the sum reaches `pos` or the lines end.
// `before` receives the edge before the line, `after` its far edge.
int LineAt(Widget w, bool rows, int pos, int &before, int &after) {
  XsTablePart &t = T(w);
  const int first = rows ? t.visibleRowOffset : t.visibleColumnOffset;
  const int number = rows ? t.rowNumber : t.columnNumber;
  int edge = rows ? t.columnHeaderHeight : t.rowHeaderWidth;
  int line = first;
  before = after = edge;
  for (; line < number; line++) {
    before = edge;
    edge += rows ? RowHeight(w, line) : ColumnWidth(w, line);
    after = edge;
    if (edge >= pos || line + 1 >= number) break;
  }
  return std::min(line, number - 1);
}

int LineAt(Widget w, bool rows, int pos) {
  int before, after;
  return LineAt(w, rows, pos, before, after);
}

// Whether (x, y) lies in the cell area, scroll bars excluded.
bool InCellArea(Widget w, int x, int y) {
  XsTablePart &t = T(w);
  Widget vbar = XsTableVerticalBar(TW(w)), hbar = XsTableHorizontalBar(TW(w));
  const int right = vbar->core.mapped_when_managed ? vbar->core.x : w->core.width;
  const int bottom = hbar->core.mapped_when_managed ? hbar->core.y : w->core.height;
  return x > t.rowHeaderWidth && x < right && y > t.columnHeaderHeight && y < bottom;
}

// The cursor defined last, so that a motion within one class sends nothing.
Window cursorWindow = None;
Cursor cursorShown = None;

void DefineCursor(Widget w, Cursor cursor) {
  if (!XtIsRealized(w)) return;
  if (XtWindow(w) == cursorWindow && cursor == cursorShown) return;
  cursorWindow = XtWindow(w);
  cursorShown = cursor;
  XDefineCursor(XtDisplay(w), XtWindow(w), cursor);
}

// Sorts what the pointer is over into the nine classes: near two borders,
// near one, or inside a cell. A border belongs to the row above it and to
// the column left of it.
void Classify(Widget w, int x, int y) {
  XsTablePart &t = T(w);
  int L, R, T_, B;
  int column = LineAt(w, false, x, L, R);
  int row = LineAt(w, true, y, T_, B);
  const int gw = t.borderGrabWidth, gh = t.borderGrabHeight;
  const bool right = R - x < gw, left = x - L < gw;
  const bool bottom = B - y < gh, top = y - T_ < gh;
  int mode = XsPOINTER_CELL;
  if (right && bottom) {
    mode = XsPOINTER_CORNER;
  } else if (right && top) {
    mode = XsPOINTER_CORNER;
    row--;
  } else if (left && bottom) {
    mode = XsPOINTER_CORNER;
    column--;
  } else if (left && top) {
    mode = XsPOINTER_CORNER;
    row--;
    column--;
  } else if (right) {
    mode = XsPOINTER_COLUMN_BORDER;
  } else if (left) {
    mode = XsPOINTER_COLUMN_BORDER;
    column--;
  } else if (bottom) {
    mode = XsPOINTER_ROW_BORDER;
  } else if (top) {
    mode = XsPOINTER_ROW_BORDER;
    row--;
  }
  t.pointerRow = row;
  t.pointerColumn = column;
  t.pointerMode = mode;
  static const Cursor XsTablePart::*const cursors[] = {
      &XsTablePart::cornerResizeCursor, &XsTablePart::rowResizeCursor,
      &XsTablePart::columnResizeCursor, &XsTablePart::selectCursor};
  DefineCursor(w, t.*cursors[mode]);
}

void HorizontalBand(Widget w, int y) {
  XsTablePart &t = T(w);
  const int end = w->core.width - XsTableVerticalBar(TW(w))->core.width;
  XDrawLine(XtDisplay(w), XtWindow(w), t.selectGC, t.rowHeaderWidth, y, end, y);
}

void VerticalBand(Widget w, int x) {
  XsTablePart &t = T(w);
  const int end = w->core.height - XsTableHorizontalBar(TW(w))->core.height;
  XDrawLine(XtDisplay(w), XtWindow(w), t.selectGC, x, t.columnHeaderHeight, x, end);
}

bool PointerPosition(XEvent *event, int &x, int &y) {
  if (!event) return false;
  switch (event->type) {
    case ButtonPress:
    case ButtonRelease:
      x = event->xbutton.x;
      y = event->xbutton.y;
      return true;
    case MotionNotify:
      x = event->xmotion.x;
      y = event->xmotion.y;
      return true;
    default:
      return false;
  }
}

// A row (column) border dragged to `pos`: the line takes the new size,
// its cells are rendered again and the field and the header buttons from
// that line on follow.
void ResizeLine(Widget w, bool rows, int pos) {
  XsTablePart &t = T(w);
  const int first = rows ? t.visibleRowOffset : t.visibleColumnOffset;
  const int number = rows ? t.rowNumber : t.columnNumber;
  int line = rows ? t.pointerRow : t.pointerColumn;
  if (line < first) line = first;
  if (line >= number) return;
  const int start = rows ? RowTop(w, line) : ColumnLeft(w, line);
  XsRowColGeoList entry = rows ? t.rowGeometry[line] : t.columnGeometry[line];
  if (pos - start == entry->dimension) return;
  entry->dimension = static_cast<Dimension>(std::max(2, std::min(pos - start, 65535)));
  for (int k = 0; k < (rows ? t.columnNumber : t.rowNumber); k++) {
    XsCellDataList cell = rows ? t.cellMatrix[line][k] : t.cellMatrix[k][line];
    if (cell) XsRecomputeCell(w, cell);
  }
  const int active = rows ? t.activeRow : t.activeColumn;
  if (active >= line) PlaceInputField(w);
  if (!t.showIndicator) return;
  WidgetList buttons = rows ? t.rowButtons : t.columnButtons;
  const int visible = rows ? t.visibleRows : t.visibleColumns;
  for (int i = line - first; buttons && i < visible && buttons[i]; i++) {
    const int k = first + i;
    if (rows)
      ConfigureChild(buttons[i], 0, RowTop(w, k), t.rowHeaderWidth, RowHeight(w, k), 0);
    else
      ConfigureChild(buttons[i], ColumnLeft(w, k), 0, ColumnWidth(w, k), t.columnHeaderHeight, 0);
  }
}

void UnsetHeaderButtons(Widget w) {
  XsTablePart &t = T(w);
  for (WidgetList list : {t.columnButtons, t.rowButtons})
    for (WidgetList b = list; b && *b; b++)
      if (XmToggleButtonGetState(*b)) XmToggleButtonSetState(*b, False, False);
}

}  // namespace

void TableSelectHandle(Widget w, XtPointer, XEvent *event, Boolean *) {
  Widget table = IsTable(w) ? w : (w && IsTable(XtParent(w)) ? XtParent(w) : nullptr);
  if (!table || !T(table).cellMatrix || NumChildren(table) < 3) return;
  if (event->type == LeaveNotify) {
    DefineCursor(table, T(table).leaveCursor);
    return;
  }
  if (event->type != MotionNotify || event->xmotion.state != 0) return;
  int x = event->xmotion.x, y = event->xmotion.y;
  if (w != table) {
    x += w->core.x;
    y += w->core.y;
  }
  if (InCellArea(table, x, y)) Classify(table, x, y);
}

void ProcessBtnDown(Widget w, XEvent *event, String *, Cardinal *) {
  if (!IsTable(w) || !T(w).cellMatrix || NumChildren(w) < 3) return;
  XsTablePart &t = T(w);
  int x, y;
  if (!event || event->type != ButtonPress || !PointerPosition(event, x, y)) return;
  if (t.pointerMode != XsPOINTER_CELL || x < t.rowHeaderWidth || y < t.columnHeaderHeight) return;
  // The cell under the press itself, should no motion have told it.
  t.pointerRow = LineAt(w, true, y);
  t.pointerColumn = LineAt(w, false, x);
  Widget field = XsTableInputField(TW(w));
  t.tableFlags &= ~TF_FIELD_HIDDEN;
  if (t.pointerRow == t.activeRow && t.pointerColumn == t.activeColumn) {
    const bool inactive = t.tableFlags & TF_INACTIVE;
    t.tableFlags &= ~TF_INACTIVE;
    if (!t.editable || ((t.tableFlags & TF_FIELD_WANTED) && !inactive) ||
        field->core.mapped_when_managed) {
      RedrawTable(w);
      return;
    }
    XsCellDataList cell = t.cellMatrix[t.activeRow][t.activeColumn];
    if (!cell || cell->changeable) {
      t.tableFlags |= TF_FIELD_WANTED;
      XsChangeMapStat(w);
    } else {
      RedrawTable(w);
    }
    return;
  }
  if (t.showIndicator) UnsetHeaderButtons(w);
  t.tableFlags &= ~TF_INACTIVE;
  if (!(t.tableFlags & TF_FIELD_WANTED)) RedrawTable(w);
  if (!MoveTextField(w, t.pointerRow, t.pointerColumn)) return;
  t.selectStartRow = t.selectEndRow = t.activeRow;
  t.selectStartColumn = t.selectEndColumn = t.activeColumn;
  if (!t.editable) RedrawTable(w);
}

void ProcessBtnMotion(Widget w, XEvent *event, String *, Cardinal *) {
  if (!IsTable(w) || !T(w).cellMatrix || NumChildren(w) < 3 || !XtIsRealized(w)) return;
  XsTablePart &t = T(w);
  int x, y;
  if (!PointerPosition(event, x, y)) return;
  switch (t.pointerMode) {
    case XsPOINTER_CELL:
      t.pointerColumn = x > t.rowHeaderWidth ? LineAt(w, false, x) : t.visibleColumnOffset;
      t.pointerRow = y > t.columnHeaderHeight ? LineAt(w, true, y) : t.visibleRowOffset;
      ShowSelectSpaceInvers(w);
      break;
    case XsPOINTER_ROW_BORDER:
      if (bandY) HorizontalBand(w, bandY);
      bandY = y;
      HorizontalBand(w, bandY);
      break;
    case XsPOINTER_COLUMN_BORDER:
      if (bandX) VerticalBand(w, bandX);
      bandX = x;
      VerticalBand(w, bandX);
      break;
    case XsPOINTER_CORNER:
      if (bandX && bandY) {
        HorizontalBand(w, bandY);
        VerticalBand(w, bandX);
      }
      bandX = x;
      bandY = y;
      HorizontalBand(w, bandY);
      VerticalBand(w, bandX);
      break;
  }
}

void ProcessBtnUp(Widget w, XEvent *event, String *params, Cardinal *num_params) {
  if (!IsTable(w) || !T(w).cellMatrix || NumChildren(w) < 3) return;
  XsTablePart &t = T(w);
  int x, y;
  if (!event || event->type != ButtonRelease || !PointerPosition(event, x, y)) return;
  ProcessBtnMotion(w, event, params, num_params);
  if (t.pointerMode == XsPOINTER_CELL) {
    if (t.selectEndRow < t.selectStartRow) std::swap(t.selectStartRow, t.selectEndRow);
    if (t.selectEndColumn < t.selectStartColumn) std::swap(t.selectStartColumn, t.selectEndColumn);
    GiveWidgetFocus(XsTableInputField(TW(w)));
    if (t.selectStartRow != t.selectEndRow || t.selectStartColumn != t.selectEndColumn)
      t.tableFlags |= TF_BLOCK_SELECTED;
    else
      t.tableFlags &= ~TF_BLOCK_SELECTED;
    // Called last: a callback may destroy the table, which outside event
    // dispatch goes at once.
    if (t.selectCallback && t.selectCallback->callback) {
      XsTableSelectCallbackStruct call = {XsCR_SELECT,          event,
                                          t.selectStartRow + 1, t.selectStartColumn + 1,
                                          t.selectEndRow + 1,   t.selectEndColumn + 1};
      XtCallCallbacks(w, XsNselectCallback, &call);
    }
    return;
  }
  if (t.pointerMode == XsPOINTER_ROW_BORDER || t.pointerMode == XsPOINTER_CORNER)
    ResizeLine(w, true, y);
  if (t.pointerMode == XsPOINTER_COLUMN_BORDER || t.pointerMode == XsPOINTER_CORNER)
    ResizeLine(w, false, x);
  RedrawTable(w);
  bandX = bandY = 0;
}

}  // namespace xstable
