// Cell functions of the XsTable widget: the dependants lists that tie the
// cells a function reads to the function's owner, and the runner.
#include "tableint.h"

#include <algorithm>

using namespace xstable;

extern "C" {

void XsSetCellDependence(Widget w, XsCellDataList owner, int sr, int sc, int er, int ec) {
  if (!IsTable(w)) {
    XtWarning(
        "XsSetCellDependence: This Funtion is just usefull on Widgets that are subclasses of "
        "XsTable!");
    return;
  }
  XsTablePart &t = T(w);
  for (int r = std::max(sr, 1); r <= er && r <= t.rowNumber; r++) {
    for (int c = std::max(sc, 1); c <= ec && c <= t.columnNumber; c++) {
      XsCellDataList cell = t.cellMatrix[r - 1][c - 1];
      if (!cell) {
        cell = XsAllocCellData(1);
        cell->row = r;
        cell->column = c;
        t.cellMatrix[r - 1][c - 1] = cell;
        XsInsertCellData(w, cell);
      }
      int count = 0;
      while (cell->dependants && cell->dependants[count]) count++;
      XsCellDataList *list =
          reinterpret_cast<XsCellDataList *>(XtMalloc((count + 2) * sizeof(XsCellDataList)));
      std::copy(cell->dependants, cell->dependants + count, list);
      list[count] = owner;
      list[count + 1] = nullptr;
      XtFree(reinterpret_cast<char *>(cell->dependants));
      cell->dependants = list;
    }
  }
}

void XsReleaseCellDependence(Widget w, XsCellDataList owner, int sr, int sc, int er, int ec) {
  if (!IsTable(w)) {
    XtWarning(
        "XsRealseCellDependence: This Funtion is just usefull on Widgets that are subclasses of "
        "XsTable!");
    return;
  }
  XsTablePart &t = T(w);
  if (!t.cellMatrix) return;
  for (int r = std::max(sr, 1); r <= er && r <= t.rowNumber; r++) {
    for (int c = std::max(sc, 1); c <= ec && c <= t.columnNumber; c++) {
      XsCellDataList cell = t.cellMatrix[r - 1][c - 1];
      if (!cell || !cell->dependants) continue;
      int count = 0;
      while (cell->dependants[count]) count++;
      XsCellDataList *end = std::remove(cell->dependants, cell->dependants + count, owner);
      *end = nullptr;
      if (end == cell->dependants) {
        XtFree(reinterpret_cast<char *>(cell->dependants));
        cell->dependants = nullptr;
      }
    }
  }
}

// Cell functions do not run yet.
void XsCallCellFunctionList(Widget, XsCellDataList, XsCellFunction *, XsCellProcCallbackStruct *) {}

}  // extern "C"
