// Header buttons of the XsTable widget: whole-row and whole-column
// selection and the corner button.
#include "tableint.h"

#include <X11/IntrinsicP.h>
#include <Xm/ToggleB.h>

#include <algorithm>

namespace xstable {

// Override translations of every column (row) button, parsed at creation.
XtTranslations columnMotionTranslations = nullptr;
XtTranslations rowMotionTranslations = nullptr;

namespace {

XsTableWidget TW(Widget w) { return reinterpret_cast<XsTableWidget>(w); }

// The table of a header button, or NULL.
Widget TableOf(Widget button) {
  // NULL also for a table without a cell matrix or with fewer than three children; Arm, Drag,
  // Disarm and TableButtonCB return on it before they touch the record.
  Widget w = button ? XtParent(button) : nullptr;
  return IsTable(w) && T(w).cellMatrix && NumChildren(w) >= 3 ? w : nullptr;
}

// The result is a slot among the visible lines, not a line number, so callers add the visible
// offset. A NULL list or an unlisted button gives -1.
int IndexIn(WidgetList list, Widget button) {
  for (int i = 0; list && list[i]; i++)
    if (list[i] == button) return i;
  return -1;
}

void SetButton(Widget button, bool set) {
  // The False keeps the valueChanged callbacks from running, so a button set from code does not
  // act like a click.
  if (button && static_cast<bool>(XmToggleButtonGetState(button)) != set)
    XmToggleButtonSetState(button, set, False);
}

void SetAll(WidgetList list, bool set, Widget except = nullptr) {
  for (WidgetList b = list; b && *b; b++)
    if (*b != except) SetButton(*b, set);
}

// Pressing the button of a row (column): the whole line becomes the
// selection and the active cell moves into it.
void Arm(Widget button, bool rows) {
  Widget w = TableOf(button);
  if (!w) return;
  XsTablePart &t = T(w);
  const int i = IndexIn(rows ? t.rowButtons : t.columnButtons, button);
  if (i < 0) return;
  // The pressed button is left out because the toggle changes its own state; the other header
  // buttons and the corner are un-set, as the new line replaces the old selection.
  SetAll(t.columnButtons, false, rows ? nullptr : button);
  SetAll(t.rowButtons, false, rows ? button : nullptr);
  SetButton(CornerButton(w), false);
  if (rows) {
    // Example: with visibleRowOffset 10 the third button has i = 2 and selects row 12.
    const int r = t.visibleRowOffset + i;
    t.selectStartRow = t.selectEndRow = r;
    t.selectStartColumn = 0;
    t.selectEndColumn = t.columnNumber - 1;
    t.pointerRow = r;
    t.pointerColumn = t.columnNumber - 1;
    // The selection is stored before the active cell moves. When MoveTextField returns false the
    // table is destroyed, so neither `w` nor `t` may be used afterwards, not even for the redraw.
    if (t.activeRow != r) {
      if (!MoveTextField(w, r, t.activeColumn)) return;
    } else {
      ShowSelectSpaceInvers(w);
    }
  } else {
    const int k = t.visibleColumnOffset + i;
    t.selectStartRow = 0;
    t.selectEndRow = t.rowNumber - 1;
    t.selectStartColumn = t.selectEndColumn = k;
    t.pointerRow = t.rowNumber - 1;
    t.pointerColumn = k;
    if (t.activeColumn != k) {
      if (!MoveTextField(w, t.activeRow, k)) return;
    } else {
      ShowSelectSpaceInvers(w);
    }
  }
  RedrawTable(w);
}

// Dragging from a header button: the selection's end follows the line
// under the pointer, and the buttons of the lines that enter or leave the
// selection are set or un-set.
void Drag(Widget button, XEvent *event, bool rows) {
  Widget w = TableOf(button);
  if (!w || !event || (event->type != MotionNotify && event->type != ButtonRelease)) return;
  XsTablePart &t = T(w);
  // Event coordinates count from the button's corner; adding its position gives table coordinates,
  // in which the bars and header sizes below are measured.
  const int x =
      button->core.x + (event->type == MotionNotify ? event->xmotion.x : event->xbutton.x);
  const int y =
      button->core.y + (event->type == MotionNotify ? event->xmotion.y : event->xbutton.y);
  Widget vbar = XsTableVerticalBar(TW(w)), hbar = XsTableHorizontalBar(TW(w));
  const int right = vbar->core.mapped_when_managed ? vbar->core.x : w->core.width;
  const int bottom = hbar->core.mapped_when_managed ? hbar->core.y : w->core.height;
  const int header = rows ? t.columnHeaderHeight : t.rowHeaderWidth;
  // Over the header or past a mapped scroll bar the pointer line stays as it was; there is no
  // scrolling from here.
  if ((rows ? y : x) > header && x < right && y < bottom) {
    const int first = rows ? t.visibleRowOffset : t.visibleColumnOffset;
    const int visible = std::max(1, rows ? t.visibleRows : t.visibleColumns);
    const int number = rows ? t.rowNumber : t.columnNumber;
    const int last = std::min(first + visible, number) - 1;
    int edge = header, p = first;
    // Sizes are added until the sum reaches the pointer, ending at `last` at the latest. With a
    // header of 20, rows of 20, first 5 and y 50 the sums are 40 and 60, so p is 6.
    for (; p < last; p++) {
      edge += rows ? RowHeight(w, p) : ColumnWidth(w, p);
      if (edge >= (rows ? y : x)) break;
    }
    const int a = rows ? t.selectStartRow : t.selectStartColumn;
    const int e = rows ? t.selectEndRow : t.selectEndColumn;
    WidgetList buttons = rows ? t.rowButtons : t.columnButtons;
    int count = 0;
    while (buttons && buttons[count]) count++;
    auto in = [](int v, int lo, int hi) { return v >= std::min(lo, hi) && v <= std::max(lo, hi); };
    for (int c = std::min({a, e, p}); c <= std::max({a, e, p}); c++) {
      const bool before = in(c, a, e), after = in(c, a, p);
      const int index = c - first;
      if (before != after && index >= 0 && index < count) SetButton(buttons[index], after);
    }
    if (rows)
      t.pointerRow = p;
    else
      t.pointerColumn = p;
  }
  ShowSelectSpaceInvers(w);
}

// Releasing a header button: outside it the toggle does not change its
// state itself, so it is set here; the selection is put in order.
void Disarm(Widget button, XtPointer call, bool rows) {
  Widget w = TableOf(button);
  if (!w) return;
  XsTablePart &t = T(w);
  XEvent *event = call ? static_cast<XmToggleButtonCallbackStruct *>(call)->event : nullptr;
  if (event && (event->type == ButtonRelease || event->type == ButtonPress)) {
    const int x = event->xbutton.x, y = event->xbutton.y;
    const bool outside = x < 0 || y < 0 || x >= static_cast<int>(button->core.width) ||
                         y >= static_cast<int>(button->core.height);
    if (outside && !XmToggleButtonGetState(button)) XmToggleButtonSetState(button, True, False);
  }
  if (rows) {
    // An upward drag can leave start 7 and end 3; the swap makes it 3 to 7.
    if (t.selectEndRow < t.selectStartRow) std::swap(t.selectStartRow, t.selectEndRow);
  } else {
    if (t.selectEndColumn < t.selectStartColumn) std::swap(t.selectStartColumn, t.selectEndColumn);
  }
}

}  // namespace

void ColumnButtonArmCB(Widget button, XtPointer, XtPointer) { Arm(button, false); }
void RowButtonArmCB(Widget button, XtPointer, XtPointer) { Arm(button, true); }
void ColumnButtonDisarmCB(Widget button, XtPointer, XtPointer call) { Disarm(button, call, false); }
void RowButtonDisarmCB(Widget button, XtPointer, XtPointer call) { Disarm(button, call, true); }
// The widget passed to these actions is the header button; Drag takes the table from its parent.
void ColumnButtonAction(Widget w, XEvent *event, String *, Cardinal *) { Drag(w, event, false); }
void RowButtonAction(Widget w, XEvent *event, String *, Cardinal *) { Drag(w, event, true); }

void TableButtonCB(Widget button, XtPointer, XtPointer call) {
  Widget w = TableOf(button);
  if (!w) return;
  XsTablePart &t = T(w);
  const bool set = call ? static_cast<XmToggleButtonCallbackStruct *>(call)->set
                        : XmToggleButtonGetState(button);
  // Set selects the whole table; un-set shrinks the selection to the active cell. The row and
  // column buttons take the same state.
  if (set) {
    t.selectStartRow = t.selectStartColumn = 0;
    t.selectEndRow = t.pointerRow = t.rowNumber - 1;
    t.selectEndColumn = t.pointerColumn = t.columnNumber - 1;
  } else {
    t.selectStartRow = t.selectEndRow = t.pointerRow = t.activeRow;
    t.selectStartColumn = t.selectEndColumn = t.pointerColumn = t.activeColumn;
  }
  SetAll(t.columnButtons, set);
  SetAll(t.rowButtons, set);
  RedrawTable(w);
}

}  // namespace xstable
