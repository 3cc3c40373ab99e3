// Drawing of the XsTable widget: cell images, the expose method and the
// selection shown by inverting cells.
#include "tableint.h"

#include <X11/IntrinsicP.h>

namespace xstable {

// The cells are not painted yet: the expose method draws nothing.
void Redisplay(Widget, XEvent *, Region) {}

// The selection's moving corner follows the pointer cell (not drawn yet).
void ShowSelectSpaceInvers(Widget w) {
  XsTablePart &t = T(w);
  t.selectEndRow = t.pointerRow;
  t.selectEndColumn = t.pointerColumn;
}

void RedrawTable(Widget w) {
  if (XtIsRealized(w)) XClearArea(XtDisplay(w), XtWindow(w), 0, 0, 0, 0, True);
}

}  // namespace xstable

extern "C" {

// Cell images are not rendered yet: a string cell keeps no image.
void XsRecomputeCell(Widget, XsCellDataList) {}

}  // extern "C"
