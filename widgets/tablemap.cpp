// Visibility of the XsTable's input field, keyboard focus for it and the
// lists that hold the header buttons.
#include "tableint.h"

#include <X11/IntrinsicP.h>
#include <X11/ShellP.h>

namespace xstable {

// Climbs from w itself through its parents to the nearest shell and directs that shell's keyboard
// input to w. Without a shell nothing is set, yet the result is still 1.
int GiveWidgetFocus(Widget w) {
  Widget shell = w;
  while (shell && !XtIsShell(shell)) shell = XtParent(shell);
  if (shell) XtSetKeyboardFocus(shell, w);
  return 1;
}

}  // namespace xstable

using namespace xstable;

extern "C" {

void XsChangeMapStat(Widget w) {
  if (!IsTable(w) || NumChildren(w) < 3) return;
  XsTablePart &t = T(w);
  Widget field = XsTableInputField(reinterpret_cast<XsTableWidget>(w));
  const unsigned flags = t.tableFlags;
  if (!t.editable || (flags & TF_INACTIVE) || (flags & TF_ACTIVE_HIDDEN) ||
      !(flags & TF_FIELD_WANTED)) {
    if (field->core.mapped_when_managed) XtVaSetValues(field, XmNmappedWhenManaged, False, nullptr);
    return;
  }
  // With a border type set, the field is one pixel smaller than its cell: a column 80 wide gives
  // 79, without a border 80. The flag is cleared so that later calls only map.
  if (flags & TF_FIELD_RESIZE) {
    const int d = t.cellBorderType != 0 ? 1 : 0;
    const int width = ColumnWidth(w, t.activeColumn) - d;
    const int height = RowHeight(w, t.activeRow) - d;
    XtVaSetValues(field, XmNmappedWhenManaged, True, XmNwidth, width > 0 ? width : 1, XmNheight,
                  height > 0 ? height : 1, nullptr);
    t.tableFlags &= ~TF_FIELD_RESIZE;
    return;
  }
  if (!field->core.mapped_when_managed) XtVaSetValues(field, XmNmappedWhenManaged, True, nullptr);
}

WidgetList XsAllocWidgetList(int n) {
  if (n <= 0) return nullptr;
  // The extra zeroed slot ends the list with NULL, where loops such as HideIndicator's stop.
  return reinterpret_cast<WidgetList>(XtCalloc(n + 1, sizeof(Widget)));
}

}  // extern "C"
