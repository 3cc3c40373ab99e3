// Resource changes of the XsTable widget through XtSetValues.
#include "tableint.h"

#include <X11/IntrinsicP.h>

#include <algorithm>

namespace xstable {

// Changes of the size, the geometry, the cells, the fonts and the header
// are not taken yet: those resources keep their values, so that the
// widget's own lists and records stay consistent. Offsets and the
// selection are kept within the table.
Boolean SetValues(Widget old, Widget, Widget w, ArgList, Cardinal *) {
  XsTablePart &o = T(old), &t = T(w);
  t.rowNumber = o.rowNumber;
  t.columnNumber = o.columnNumber;
  t.rowGeometry = o.rowGeometry;
  t.columnGeometry = o.columnGeometry;
  t.rowDimensionType = o.rowDimensionType;
  t.columnDimensionType = o.columnDimensionType;
  t.cellData = o.cellData;
  t.fontList = o.fontList;
  t.showIndicator = o.showIndicator;
  t.cellBorderType = o.cellBorderType;
  t.cellShadowThickness = o.cellShadowThickness;
  t.scrollbarThickness = o.scrollbarThickness;
  t.visibleRows = o.visibleRows;
  t.visibleColumns = o.visibleColumns;
  t.visibleRowOffset = o.visibleRowOffset;
  t.visibleColumnOffset = o.visibleColumnOffset;
  auto clamp = [](int &value, int count) { value = std::max(0, std::min(value, count - 1)); };
  clamp(t.selectStartRow, t.rowNumber);
  clamp(t.selectEndRow, t.rowNumber);
  clamp(t.selectStartColumn, t.columnNumber);
  clamp(t.selectEndColumn, t.columnNumber);
  return False;
}

}  // namespace xstable
