// Resource changes of the XsTable widget through XtSetValues.
#include "tableint.h"

#include <X11/IntrinsicP.h>
#include <Xm/XmP.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace xstable {
namespace {

const char kBadRows[] = "XsTableWidgetClass: number of rows isn't valid (using default value) \n";
const char kBadColumns[] =
    "XsTabelWidgetClass: number of columns isn't vaild (using default value)\n";

bool Inside(const XsTablePart &t, const XsCellData *cell) {
  return cell->row >= 1 && cell->row <= t.rowNumber && cell->column >= 1 &&
         cell->column <= t.columnNumber;
}

// Whether the table's own list equals the records of `view` that lie inside
// the table: compared through shallow copies chained in order.
bool SameCells(const XsTablePart &t, const std::vector<XsCellDataList> &view) {
  std::vector<XsCellData> shadow;
  for (XsCellDataList c : view)
    if (Inside(t, c)) shadow.push_back(*c);
  for (size_t i = 0; i < shadow.size(); i++)
    shadow[i].next = i + 1 < shadow.size() ? &shadow[i + 1] : nullptr;
  return XsCellDataListCompare(t.cellData, shadow.empty() ? nullptr : shadow.data()) != False;
}

// Font list: an own copy of the new one (the labels' default when none is
// given) with its default font as the cell font; "fixed" when there is no
// font list at all. The previous copy and a font loaded before are released.
void TakeFontList(Widget w, const XsTablePart &o) {
  XsTablePart &t = T(w);
  XmFontList given = t.fontList ? t.fontList : XmeGetDefaultRenderTable(w, XmLABEL_FONTLIST);
  t.fontList = given ? XmFontListCopy(given) : nullptr;
  t.cellFont = nullptr;
  t.loadedFont = nullptr;
  if (t.fontList)
    XmeRenderTableGetDefaultFont(t.fontList, &t.cellFont);
  else
    t.cellFont = t.loadedFont = XLoadQueryFont(XtDisplay(w), "fixed");
  if (o.fontList) XmFontListFree(o.fontList);
  if (o.loadedFont) XFreeFont(XtDisplay(w), o.loadedFont);
  XtReleaseGC(w, t.foregroundGC);
  XtReleaseGC(w, t.pixmapGC);
  MakeForegroundGCs(w);
}

// A new row or column count: checked, and its matrix had, before anything
// else changes. Counts that are invalid or whose matrix cannot be had give
// way to the default as at creation. NULL when the counts stay.
XsCellDataList **CheckCounts(Widget w, const XsTablePart &o) {
  XsTablePart &t = T(w);
  if (t.rowNumber == o.rowNumber && t.columnNumber == o.columnNumber) return nullptr;
  if (t.rowNumber < 1 || t.rowNumber > kMaxCells) {
    XtWarning(kBadRows);
    t.rowNumber = 25;
  }
  XsCellDataList **matrix = nullptr;
  if (t.columnNumber < 1 || !(matrix = TryAllocMatrix(t.rowNumber, t.columnNumber))) {
    XtWarning(kBadColumns);
    t.columnNumber = 25;
    if (!(matrix = TryAllocMatrix(t.rowNumber, t.columnNumber))) {
      XtWarning(kBadRows);
      t.rowNumber = 25;
      matrix = XsAllocAndInitCellDataField(t.rowNumber, t.columnNumber);
    }
  }
  if (t.rowNumber == o.rowNumber && t.columnNumber == o.columnNumber) {
    FreeMatrix(matrix, t.rowNumber);
    return nullptr;
  }
  return matrix;
}

// The row (column) list again after a new count or geometry list, the
// active cell and the selection limited to the table.
void NewAxis(Widget w, const XsTablePart &o, bool rows) {
  XsTablePart &t = T(w);
  XsRowColGeoList *&list = rows ? t.rowGeometry : t.columnGeometry;
  XsRowColGeoList *own = rows ? o.rowGeometry : o.columnGeometry;
  // The table's own list when only the count changed: its sizes are pixels.
  const bool pixels = list == own;
  if (rows)
    InitedRowGeo(w, pixels);
  else
    InitedColGeo(w, pixels);
  XsFreeRowColGeoList(own);
  const int count = rows ? t.rowNumber : t.columnNumber;
  auto limit = [count](int &value) { value = std::max(0, std::min(value, count - 1)); };
  int &offset = rows ? t.visibleRowOffset : t.visibleColumnOffset;
  if (offset > count) offset = 0;
  int &active = rows ? t.activeRow : t.activeColumn;
  int &end = rows ? t.selectEndRow : t.selectEndColumn;
  end = rows ? o.selectEndRow : o.selectEndColumn;
  limit(active);
  limit(end);
  limit(rows ? t.selectStartRow : t.selectStartColumn);
  limit(rows ? t.pointerRow : t.pointerColumn);
}

void ShowIndicator(Widget w) {
  XsTablePart &t = T(w);
  t.rowHeaderWidth = static_cast<short>(3 * LetterExtent(w, "W", false));
  t.columnHeaderHeight = static_cast<short>(2 * LetterExtent(w, "W", true));
  // The header takes room from the cells.
  CalVisibleLab(w);
  CreateHeaderButtons(w);
}

void HideIndicator(Widget w) {
  XsTablePart &t = T(w);
  if (Widget corner = CornerButton(w, true)) XtDestroyWidget(corner);
  for (WidgetList list : {t.rowButtons, t.columnButtons}) {
    for (WidgetList b = list; b && *b; b++) XtDestroyWidget(*b);
    XtFree(reinterpret_cast<char *>(list));
  }
  t.rowButtons = t.columnButtons = nullptr;
  t.rowHeaderWidth = t.columnHeaderHeight = 0;
  CalVisibleLab(w);
}

// The cells of `given` (the caller's new chain, or the table's own list
// when only the size changed) become the table's: copies inside the table
// on a fresh own list, the functions attached again. The table's previous
// list is freed; `matrix` (when the size changed) replaces the old one.
void ReplaceCells(Widget w, const XsTablePart &o, XsCellDataList given, XsCellDataList **matrix) {
  XsTablePart &t = T(w);
  const std::vector<XsCellDataList> view = SortedCellView(given);
  struct Attach {
    int row, column;
    XsCellFunction function;
  };
  std::vector<Attach> attach;
  std::vector<XsCellDataList> copies;
  for (XsCellDataList c : view) {
    for (XsCellFunction *f = c->functions; f && f->proc; f++)
      attach.push_back({c->row, c->column, *f});
    if (Inside(t, c)) copies.push_back(XsCopyCellData(w, c));
  }
  // `view` may point into the list freed here.
  DropCellList(w, o.cellData);
  if (matrix) {
    FreeMatrix(t.cellMatrix, o.rowNumber);
    t.cellMatrix = matrix;
  } else {
    for (int r = 0; r < t.rowNumber; r++)
      std::fill(t.cellMatrix[r], t.cellMatrix[r] + t.columnNumber, nullptr);
  }
  const bool locked = o.lockUpdate || t.lockUpdate;
  XsCellDataList *tail = &t.cellData;
  for (XsCellDataList copy : copies) {
    *tail = copy;
    tail = &copy->next;
    t.cellMatrix[copy->row - 1][copy->column - 1] = copy;
    if (locked)
      FreezeCellImage(w, copy, true);
    else
      XsRecomputeCell(w, copy);
  }
  *tail = nullptr;
  XsTableRebuildCellIndex(w);
  for (const Attach &a : attach)
    XsAddCellFunction(w, a.row, a.column, a.function.proc, a.function.client_data,
                      a.function.start_row, a.function.start_column, a.function.end_row,
                      a.function.end_column);
}

// Every cell that carries functions runs them once; positions are taken
// first, since a function may change the list. False when a function
// destroyed the table.
bool RunAllFunctions(Widget w) {
  CellRun run;
  XsTablePart &t = T(w);
  std::vector<std::pair<int, int>> owners;
  for (XsCellDataList c = t.cellData; c; c = c->next)
    if (c->functions) owners.push_back({c->row, c->column});
  for (const auto &p : owners) {
    if (p.first > t.rowNumber || p.second > t.columnNumber) continue;
    XsCellDataList cell = t.cellMatrix[p.first - 1][p.second - 1];
    if (!cell || !cell->functions) continue;
    XsCellProcCallbackStruct call = {XsCELL_CHANGED_REASON, 0, 0, 0, 0};
    XsCallCellFunctionList(w, cell, cell->functions, &call);
    if (TableGone(w)) return false;
  }
  return true;
}

void CalculateAll(XtPointer client, XtIntervalId *) {
  Widget w = static_cast<Widget>(client);
  XsTablePart &t = T(w);
  t.calculateTimer = 0;
  if (!t.autoCalculate || !RunAllFunctions(w)) return;
  if (!t.lockUpdate) RedrawTable(w);
}

}  // namespace

// Compares the widget as it was (old) with the values the toolkit stored
// (w) and brings the rest of the record, the children and the GCs in line.
// The answer asks for a repaint.
Boolean SetValues(Widget old, Widget, Widget w, ArgList, Cardinal *) {
  bool redisplay = false, relayout = false;
  XsTablePart &o = T(old), &t = T(w);
  XmManagerWidget mo = reinterpret_cast<XmManagerWidget>(old);
  XmManagerWidget mw = reinterpret_cast<XmManagerWidget>(w);
  XsTableWidget tw = reinterpret_cast<XsTableWidget>(w);
  // Computed values, and the view, which only scrolling moves.
  t.visibleRows = o.visibleRows;
  t.visibleColumns = o.visibleColumns;
  t.visibleRowOffset = o.visibleRowOffset;
  t.visibleColumnOffset = o.visibleColumnOffset;

  if (t.fontList != o.fontList) {
    TakeFontList(w, o);
    redisplay = true;
  }

  XsCellDataList **matrix = CheckCounts(w, o);
  const bool rowsChanged = t.rowNumber != o.rowNumber;
  const bool columnsChanged = t.columnNumber != o.columnNumber;
  const bool rowAxis = rowsChanged || t.rowGeometry != o.rowGeometry;
  const bool columnAxis = columnsChanged || t.columnGeometry != o.columnGeometry;
  if (rowAxis) NewAxis(w, o, true);
  if (columnAxis) NewAxis(w, o, false);
  const bool geometry = rowAxis || columnAxis;
  if (geometry) {
    CalVisibleLab(w);
    redisplay = relayout = true;
  }

  bool header = false;
  if (t.showIndicator && !o.showIndicator) {
    ShowIndicator(w);
    header = true;
  } else if (!t.showIndicator && o.showIndicator) {
    HideIndicator(w);
    header = true;
  }
  // The cell area moves with the header: the cells are painted and the
  // bars placed again.
  if (header) redisplay = relayout = true;

  if (geometry && o.showIndicator && t.showIndicator) {
    t.layoutEnabled = False;
    RelabelHeaderButtons(w);
  }

  XsCellDataList given = t.cellData;
  if (given != o.cellData) {
    if (!matrix && SameCells(o, SortedCellView(given))) {
      // The table keeps its own list; the given one stays the caller's.
      given = t.cellData = o.cellData;
    }
    redisplay = true;
  }
  if (matrix || given != o.cellData) {
    ReplaceCells(w, o, given, matrix);
    if (rowsChanged) UpdateVerticalBar(w);
    if (columnsChanged) UpdateHorizontalBar(w);
    PassString(w, XsTableInputField(tw), t.activeRow, t.activeColumn);
    redisplay = true;
  }

  if (t.cellBorderType != o.cellBorderType) {
    // Shadowed cells or line frames: the field sits inside the frame.
    redisplay = true;
    if (t.cellMatrix) PlaceInputField(w);
  }

  if (w->core.width != old->core.width || w->core.height != old->core.height ||
      w->core.x != old->core.x || w->core.y != old->core.y)
    relayout = true;

  // Cells changed while updates were locked show their texts now.
  if (o.lockUpdate && !t.lockUpdate) {
    RecomputeAllCells(w);
    redisplay = true;
  }

  const bool foreground = mw->manager.foreground != mo->manager.foreground;
  const bool background = w->core.background_pixel != old->core.background_pixel;
  if (foreground || background) {
    XtReleaseGC(w, t.foregroundGC);
    XtReleaseGC(w, t.pixmapGC);
    MakeForegroundGCs(w);
    for (Widget bar : {XsTableVerticalBar(tw), XsTableHorizontalBar(tw)})
      XtVaSetValues(bar, XmNforeground, mw->manager.foreground, XmNbackground,
                    w->core.background_pixel, nullptr);
    redisplay = true;
  }
  if (t.gridColor != o.gridColor || background) {
    XtReleaseGC(w, t.gridGC);
    MakeGridGC(w);
    redisplay = true;
  }
  // The inversion colour is background XOR selectColor: a new background
  // needs it as much as a new select colour.
  if (t.selectColor != o.selectColor || foreground || background) {
    XtReleaseGC(w, t.selectGC);
    MakeSelectGC(w);
    redisplay = true;
  }

  // The selection stays within the table.
  auto clamp = [](int &value, int count) { value = std::max(0, std::min(value, count - 1)); };
  clamp(t.selectStartRow, t.rowNumber);
  clamp(t.selectEndRow, t.rowNumber);
  clamp(t.selectStartColumn, t.columnNumber);
  clamp(t.selectEndColumn, t.columnNumber);

  if (relayout) {
    t.layoutEnabled = True;
    LayoutTable(w);
  }
  if (geometry || header) {
    // Bars, the active cell's visibility and the field follow the new view.
    UpdateVerticalBar(w);
    UpdateHorizontalBar(w);
    UpdateActiveHidden(w);
    PlaceInputField(w);
    XsChangeMapStat(w);
  }

  if (t.autoCalculate && !o.autoCalculate && !t.calculateTimer)
    t.calculateTimer = XtAppAddTimeOut(XtWidgetToApplicationContext(w), 0, CalculateAll, w);

  if (t.editable != o.editable) XsChangeMapStat(w);
  return redisplay ? True : False;
}

}  // namespace xstable
