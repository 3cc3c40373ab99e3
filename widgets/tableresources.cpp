// Resource changes of the XsTable widget through XtSetValues.
#include "tableint.h"

#include <X11/IntrinsicP.h>

#include <algorithm>

namespace xstable {

// Changes of the size, the geometry, the cells, the fonts and the header
// are not taken yet: those resources keep their values, so that the
// widget's own lists and records stay consistent. Offsets and the
// selection are kept within the table. The answer asks for a repaint.
Boolean SetValues(Widget old, Widget, Widget w, ArgList, Cardinal *) {
  bool redisplay = false;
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
  // Shadowed cells or line frames: the field sits inside the frame.
  if (t.cellBorderType != o.cellBorderType) {
    redisplay = true;
    if (NumChildren(w) >= 3 && t.cellMatrix) PlaceInputField(w);
  }
  // Cells changed while updates were locked show their texts now.
  if (o.lockUpdate && !t.lockUpdate) {
    for (XsCellDataList cell = t.cellData; cell; cell = cell->next) XsRecomputeCell(w, cell);
    redisplay = true;
  }
  return redisplay ? True : False;
}

}  // namespace xstable
