// Layout and scrolling of the XsTable widget: row and column geometry lists,
// header sizes, visible counts, placement of scroll bars and header buttons,
// geometry negotiation and shifting the view.
#include "tableint.h"

#include <X11/IntrinsicP.h>
#include <Xm/ScrollBar.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace xstable {
namespace {

XsTableWidget TW(Widget w) { return reinterpret_cast<XsTableWidget>(w); }

// Takes a long so that products such as unit times size are limited before they are narrowed:
// 70000 becomes 65535 and -5 becomes 0 instead of wrapping round.
Dimension Clamp16(long value) {
  return static_cast<Dimension>(std::max(0L, std::min(value, 65535L)));
}

// One full list for `count` rows or columns from the caller's sparse,
// sorted list: listed ones get their size (pixels, or `unit` times it),
// the others `fallback`. Entries whose number matches no row are skipped.
XsRowColGeoList *FullGeometry(XsRowColGeoList *source, int count, bool pixels, long unit,
                              Dimension fallback) {
  // The result is a new list of new entries, one per line and a final NULL; the source is only
  // read, and its owner keeps it. XsFreeRowColGeoList fits the layout of the result.
  XsRowColGeoList *list =
      reinterpret_cast<XsRowColGeoList *>(XtCalloc(count + 1, sizeof(XsRowColGeoList)));
  int j = 0;
  // Numbers are 1-based and entry k lands at index k - 1. One pass with `j` is enough because the
  // source is ascending. Example: count 3, source holding only number 2 with size 4, unit 10 and
  // fallback 20 give 20, 40, 20.
  for (int k = 1; k <= count; k++) {
    while (source && source[j] && source[j]->number < k) j++;
    XsRowColGeoList entry = reinterpret_cast<XsRowColGeoList>(XtMalloc(sizeof(XsRowColGeo)));
    entry->number = k;
    if (source && source[j] && source[j]->number == k) {
      entry->dimension = pixels ? source[j]->dimension : Clamp16(unit * source[j]->dimension);
      j++;
    } else {
      entry->dimension = fallback;
    }
    list[k - 1] = entry;
  }
  list[count] = nullptr;
  return list;
}

// What differs between the row axis and the column axis.
struct Axis {
  // `offset`, `visible` and `buttons` refer into the table's record: writing them changes the
  // table, and an Axis made before CalVisibleLab sees its new values. `number` and the bars are
  // copies taken when the Axis is made.
  bool rows;
  int &offset;
  int &visible;
  int number;
  WidgetList &buttons;
  Widget bar;
  Widget otherBar;
};

Axis RowAxis(Widget w) {
  XsTablePart &t = T(w);
  return {true,
          t.visibleRowOffset,
          t.visibleRows,
          t.rowNumber,
          t.rowButtons,
          XsTableVerticalBar(TW(w)),
          XsTableHorizontalBar(TW(w))};
}

Axis ColumnAxis(Widget w) {
  XsTablePart &t = T(w);
  return {false,           t.visibleColumnOffset,       t.visibleColumns,         t.columnNumber,
          t.columnButtons, XsTableHorizontalBar(TW(w)), XsTableVerticalBar(TW(w))};
}

// An unrealized child has no window yet, and XRaiseWindow needs one.
void RaiseWindow(Widget child) {
  if (XtIsRealized(child)) XRaiseWindow(XtDisplay(child), XtWindow(child));
}

// `index` is a line number in the whole table, not a slot in the button list; RowTop and
// ColumnLeft subtract the scrolled part by starting at the offset.
void PlaceButton(Widget w, const Axis &axis, Widget button, int index) {
  XsTablePart &t = T(w);
  if (axis.rows)
    ConfigureChild(button, 0, RowTop(w, index), t.rowHeaderWidth, RowHeight(w, index), 0);
  else
    ConfigureChild(button, ColumnLeft(w, index), 0, ColumnWidth(w, index), t.columnHeaderHeight, 0);
}

// Whether header buttons follow a selection of whole rows (whole columns),
// and whether a row (column) lies in it.
bool WholeLinesSelected(Widget w, const Axis &axis) {
  // Compares the ends as they stand, so the cross axis must run upwards from 0. LineSelected
  // accepts either order, because the end may lie before the start during a drag.
  XsTablePart &t = T(w);
  return axis.rows ? t.selectStartColumn == 0 && t.selectEndColumn == t.columnNumber - 1
                   : t.selectStartRow == 0 && t.selectEndRow == t.rowNumber - 1;
}

bool LineSelected(Widget w, const Axis &axis, int index) {
  XsTablePart &t = T(w);
  int a = axis.rows ? t.selectStartRow : t.selectStartColumn;
  int b = axis.rows ? t.selectEndRow : t.selectEndColumn;
  return std::min(a, b) <= index && index <= std::max(a, b);
}

// Makes the button list show the lines offset .. offset + visible - 1.
// Buttons whose line stays visible (they showed oldFirst + i) are kept; the
// others are relabelled for the lines that entered, surplus ones destroyed,
// missing ones created. `keep` false relabels every button. `place`
// configures every button at its line.
void RebuildButtons(Widget w, const Axis &axis, int oldFirst, bool keep, bool place) {
  const int first = axis.offset, count = std::max(0, axis.visible);
  std::vector<Widget> old;
  for (WidgetList b = axis.buttons; b && *b; b++) old.push_back(*b);
  std::vector<Widget> slots(count, nullptr);
  std::vector<bool> used(old.size(), false), fresh(count, false);
  if (keep) {
    // `oldFirst` must be the line that the first button showed before the shift. A wrong value
    // would keep buttons under labels that belong to other lines, since kept ones are not
    // relabelled.
    for (size_t i = 0; i < old.size(); i++) {
      int line = oldFirst + static_cast<int>(i);
      if (line >= first && line < first + count) {
        slots[line - first] = old[i];
        used[i] = true;
      }
    }
  }
  // Second step: empty slots take leftover buttons before new widgets are made, which saves
  // destroying and creating widgets on each scroll step. Buttons still unused after this are
  // surplus.
  size_t next = 0;
  for (int s = 0; s < count; s++) {
    if (slots[s]) continue;
    while (next < old.size() && used[next]) next++;
    if (next < old.size()) {
      slots[s] = old[next];
      used[next] = true;
      SetButtonLabel(slots[s], first + s + 1);
      fresh[s] = true;
    }
  }
  for (size_t i = 0; i < old.size(); i++)
    if (!used[i]) XtDestroyWidget(old[i]);
  std::vector<Widget> created;
  for (int s = 0; s < count; s++) {
    if (slots[s]) continue;
    slots[s] = axis.rows ? CreateRowButton(w, first + s) : CreateColumnButton(w, first + s);
    fresh[s] = true;
    created.push_back(slots[s]);
  }
  // The new buttons are managed in one call, so the table's ChangeManaged runs once for the group.
  if (!created.empty()) XtManageChildren(created.data(), created.size());
  // A reused or new button carries the state of another line or of the corner button, so it is set
  // again from the selection. Kept buttons already show their own line and are left alone.
  const bool follow = WholeLinesSelected(w, axis);
  WidgetList list = XsAllocWidgetList(count);
  for (int s = 0; s < count; s++) {
    list[s] = slots[s];
    if (follow && fresh[s])
      XmToggleButtonSetState(slots[s], LineSelected(w, axis, first + s), False);
    if (place) PlaceButton(w, axis, slots[s], first + s);
  }
  // Frees just the array of pointers; the widgets live on in the new list or were destroyed above.
  // The loops over the buttons stop at a NULL entry, so the list from XsAllocWidgetList has to end
  // with one.
  XtFree(reinterpret_cast<char *>(axis.buttons));
  axis.buttons = list;
}

bool UpdateBar(const Axis &axis) {
  int value = 0, slider = 0, maximum = 0;
  XtVaGetValues(axis.bar, XmNvalue, &value, XmNsliderSize, &slider, XmNmaximum, &maximum, nullptr);
  // Keeps slider >= 1 and value + slider <= maximum, which the Motif scroll bar demands. With 100
  // rows, offset 95 and 10 visible the slider is 10 and the value 90. All three resources go in
  // one call, so that they are checked together.
  const int newSlider = std::max(1, std::min(axis.visible, axis.number));
  const int newValue = std::max(0, std::min(axis.offset, axis.number - newSlider));
  if (value == newValue && slider == newSlider && maximum == axis.number) return false;
  XtVaSetValues(axis.bar, XmNmaximum, axis.number, XmNvalue, newValue, XmNsliderSize, newSlider,
                nullptr);
  return true;
}

// The view shift after the caller changed the offset of `axis` by n lines
// (forward: down or right).
void ShiftView(Widget w, bool rows, int n, bool forward) {
  XsTablePart &t = T(w);
  const int oldRows = t.visibleRows, oldColumns = t.visibleColumns;
  // The new offset is kept before CalVisibleLab, which may pull it back at the end of the table.
  // Only this value and n lead back to the line that the first button showed: 13 after moving down
  // by 3 gives 10.
  const int remembered = rows ? t.visibleRowOffset : t.visibleColumnOffset;
  CalVisibleLab(w);
  // CalVisibleLab recounts both axes, but just the buttons of the shifted axis are rebuilt below;
  // the other axis gets its old count back so that it still matches its button list.
  if (rows)
    t.visibleColumns = oldColumns;
  else
    t.visibleRows = oldRows;
  const Axis axis = rows ? RowAxis(w) : ColumnAxis(w);
  const int oldVisible = rows ? oldRows : oldColumns;
  UpdateBar(axis);
  UpdateActiveHidden(w);
  XsChangeMapStat(w);
  Widget field = XsTableInputField(TW(w));
  const int d = t.cellBorderType != 0 ? 1 : 0;
  if (t.showIndicator) {
    // While this is off, LayoutTable returns at once. Geometry requests from buttons being created
    // or relabelled therefore cannot lay out a half-built list; RebuildButtons places the buttons
    // itself.
    t.layoutEnabled = False;
    const int oldFirst = forward ? remembered - n : remembered + n;
    // A shift by a whole view or more leaves no line in common, so every button is relabelled.
    // ScrollTo limits n to the visible count, and in that case `oldFirst` is not the true old line
    // but is not used either.
    RebuildButtons(w, axis, oldFirst, n < oldVisible, true);
    XtMoveWidget(field, ColumnLeft(w, t.activeColumn) + d, RowTop(w, t.activeRow) + d);
    // New windows are stacked on top, and the last button may reach beyond the visible area;
    // raising the bar at that edge keeps it uncovered.
    RaiseWindow(axis.otherBar);
    t.layoutEnabled = True;
  } else if (field->core.mapped_when_managed) {
    // Without header buttons the field is moved only if it is mapped and its line on the shifted
    // axis is in view; `d` keeps it inside the line frame.
    const bool inView =
        rows ? t.activeRow >= t.visibleRowOffset && t.activeRow < t.visibleRowOffset + t.visibleRows
             : t.activeColumn >= t.visibleColumnOffset &&
                   t.activeColumn < t.visibleColumnOffset + t.visibleColumns;
    if (inView) XtMoveWidget(field, ColumnLeft(w, t.activeColumn) + d, RowTop(w, t.activeRow) + d);
  }
}

void ScrollTo(Widget bar, bool rows, int value) {
  Widget w = XtParent(bar);
  if (!IsTable(w)) return;
  XsTablePart &t = T(w);
  int &offset = rows ? t.visibleRowOffset : t.visibleColumnOffset;
  const int visible = rows ? t.visibleRows : t.visibleColumns;
  // A callback that repeats the current value ends here without a redraw. Otherwise the offset is
  // written first, as ShiftView expects; a jump from 0 to 50 with 10 rows visible passes n = 10.
  if (value == offset) return;
  const int old = offset;
  offset = value;
  if (value < old)
    ShiftView(w, rows, std::min(visible, old - value), false);
  else
    ShiftView(w, rows, std::min(visible, value - old), true);
  RedrawTable(w);
}

}  // namespace

// Width and height of a one-letter text in the table's font list.
Dimension LetterExtent(Widget w, const char *letter, bool height) {
  XmString s =
      XmStringCreate(const_cast<char *>(letter), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  Dimension size = height ? XmStringHeight(T(w).fontList, s) : XmStringWidth(T(w).fontList, s);
  XmStringFree(s);
  return size;
}

// `row` is 0-based and indexes the list directly, so rowGeometry must be the full list from
// InitedRowGeo, not a caller's sparse one. Rows out of range count as 0 high. ColumnWidth works
// the same way.
int RowHeight(Widget w, int row) {
  XsTablePart &t = T(w);
  if (!t.rowGeometry || row < 0 || row >= t.rowNumber) return 0;
  return t.rowGeometry[row]->dimension;
}

int ColumnWidth(Widget w, int column) {
  XsTablePart &t = T(w);
  if (!t.columnGeometry || column < 0 || column >= t.columnNumber) return 0;
  return t.columnGeometry[column]->dimension;
}

// Example: header 20, offset 4 and rows 15 high put row 6 at 20 + 15 + 15 = 50.
int RowTop(Widget w, int row) {
  XsTablePart &t = T(w);
  int y = t.columnHeaderHeight;
  for (int i = t.visibleRowOffset; i < row; i++) y += RowHeight(w, i);
  return y;
}

int ColumnLeft(Widget w, int column) {
  XsTablePart &t = T(w);
  int x = t.rowHeaderWidth;
  for (int j = t.visibleColumnOffset; j < column; j++) x += ColumnWidth(w, j);
  return x;
}

void ConfigureChild(Widget child, int x, int y, int width, int height, int border) {
  XtConfigureWidget(child, static_cast<Position>(x), static_cast<Position>(y),
                    static_cast<Dimension>(std::max(1, std::min(width, 65535))),
                    static_cast<Dimension>(std::max(1, std::min(height, 65535))),
                    static_cast<Dimension>(std::max(0, border)));
}

void SetButtonLabel(Widget button, int number) {
  char text[16];
  snprintf(text, sizeof text, "%d", number);
  XmString label = XmStringCreateLtoR(text, const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  // Without XmNrecomputeSize False the button would ask for a new size to fit the number, while
  // its size has to follow the row or column.
  XtVaSetValues(button, XmNlabelString, label, XmNrecomputeSize, False, nullptr);
  XmStringFree(label);
}

namespace {

Widget CreateHeaderButton(Widget w, const char *name, int number, XtCallbackProc arm,
                          XtCallbackProc disarm, XtTranslations motion) {
  XsTablePart &t = T(w);
  XmManagerWidget mw = reinterpret_cast<XmManagerWidget>(w);
  Boolean set = False;
  // A new button starts with the corner button's state, so a line scrolled into view while the
  // whole table is selected also appears pressed.
  if (CornerButton(w)) set = XmToggleButtonGetState(CornerButton(w));
  char text[16];
  snprintf(text, sizeof text, "%d", number);
  XmString label = XmStringCreate(text, const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  Widget button = XtVaCreateWidget(
      name, xmToggleButtonWidgetClass, w, XmNlabelString, label, XmNindicatorOn, False,
      XmNnavigationType, XmNONE, XmNtraversalOn, False, XmNshadowThickness,
      static_cast<int>(mw->manager.shadow_thickness), XmNtopShadowColor,
      mw->manager.top_shadow_color, XmNbottomShadowColor, mw->manager.bottom_shadow_color,
      XmNselectColor, t.selectColor, XmNbackground, w->core.background_pixel, XmNforeground,
      mw->manager.foreground, XmNrecomputeSize, False, XmNset, set, nullptr);
  XmStringFree(label);
  XtAddCallback(button, XmNdisarmCallback, disarm, nullptr);
  XtAddCallback(button, XmNarmCallback, arm, nullptr);
  // The translations are NULL until they have been parsed; a button made before that gets no drag
  // handling. The button is returned unmanaged, and the caller manages it.
  if (motion) XtOverrideTranslations(button, motion);
  return button;
}

}  // namespace

Widget CreateRowButton(Widget w, int row) {
  return CreateHeaderButton(w, "RowButton", row + 1, RowButtonArmCB, RowButtonDisarmCB,
                            rowMotionTranslations);
}

Widget CreateColumnButton(Widget w, int column) {
  return CreateHeaderButton(w, "ColumnButton", column + 1, ColumnButtonArmCB, ColumnButtonDisarmCB,
                            columnMotionTranslations);
}

// With `keep` false the old first line is not used. Nothing is placed either: the buttons get
// their positions from the next LayoutTable.
void RelabelHeaderButtons(Widget w) {
  RebuildButtons(w, RowAxis(w), T(w).visibleRowOffset, false, false);
  RebuildButtons(w, ColumnAxis(w), T(w).visibleColumnOffset, false, false);
}

bool UpdateVerticalBar(Widget w) { return UpdateBar(RowAxis(w)); }
bool UpdateHorizontalBar(Widget w) { return UpdateBar(ColumnAxis(w)); }

// Reads offsets and counts as they stand, so ShiftView and Resize call it after CalVisibleLab.
void UpdateActiveHidden(Widget w) {
  XsTablePart &t = T(w);
  const bool hidden = t.activeRow < t.visibleRowOffset ||
                      t.activeRow >= t.visibleRowOffset + t.visibleRows ||
                      t.activeColumn < t.visibleColumnOffset ||
                      t.activeColumn >= t.visibleColumnOffset + t.visibleColumns;
  if (hidden)
    t.tableFlags |= TF_ACTIVE_HIDDEN;
  else
    t.tableFlags &= ~TF_ACTIVE_HIDDEN;
}

void InitedRowGeo(Widget w, bool pixels) {
  XsTablePart &t = T(w);
  const Dimension h = LetterExtent(w, "A", true);
  t.columnHeaderHeight = t.showIndicator ? static_cast<short>(2 * h) : 0;
  // The letter height is the unit for listed sizes unless they are pixels. With h = 13 a listed 3
  // becomes 39, an unlisted row 26. The pointer is replaced without freeing the old list, so
  // whoever owns that list must still hold it.
  t.rowGeometry =
      FullGeometry(t.rowGeometry, t.rowNumber, pixels || t.rowDimensionType, h, Clamp16(2L * h));
}

void InitedColGeo(Widget w, bool pixels) {
  XsTablePart &t = T(w);
  const Dimension cw = LetterExtent(w, "W", false);
  // The column counterpart, measured in widths of "W": with cw = 10 the row header is 30 wide and
  // an unlisted column 60.
  t.rowHeaderWidth = t.showIndicator ? static_cast<short>(3 * cw) : 0;
  t.columnGeometry = FullGeometry(t.columnGeometry, t.columnNumber, pixels || t.columnDimensionType,
                                  cw, Clamp16(6L * cw));
}

void CalVisibleLab(Widget w) {
  XsTablePart &t = T(w);
  struct Count {
    int size;
    int header;
    int number;
    int &offset;
    int &visible;
    int (*extent)(Widget, int);
  } axes[] = {
      {w->core.width, t.rowHeaderWidth, t.columnNumber, t.visibleColumnOffset, t.visibleColumns,
       ColumnWidth},
      {w->core.height, t.columnHeaderHeight, t.rowNumber, t.visibleRowOffset, t.visibleRows,
       RowHeight},
  };
  for (Count &a : axes) {
    // The scroll bar's thickness is taken off whether or not the bar is shown, so the count does
    // not depend on its state.
    long free = static_cast<long>(a.size) - a.header - t.scrollbarThickness;
    int count = 0;
    // A line cut off by the edge still counts. With height 200, header 20, bar 15 and rows of 50,
    // 165 pixels are free; after three rows 15 remain, so a fourth is counted.
    for (int k = a.offset; k < a.number && free > 0; k++) {
      count++;
      free -= a.extent(w, k);
    }
    // Room left after the last line is filled by moving the view back, with whole lines only. Ten
    // rows of 50, offset 8 and 165 free: two rows leave 65, row 7 still fits, and the offset
    // becomes 7.
    if (a.offset > 0 && free >= a.extent(w, a.offset - 1)) {
      while (a.offset > 0 && a.extent(w, a.offset - 1) <= free) {
        a.offset--;
        count++;
        free -= a.extent(w, a.offset);
      }
    }
    if (count < a.number) {
      a.visible = count;
    } else {
      // When all lines are in view the offset must be 0; LayoutTable hides the bar on seeing the
      // count equal to the number of lines.
      a.visible = a.number;
      a.offset = 0;
    }
  }
}

void LayoutTable(Widget w) {
  XsTablePart &t = T(w);
  if (!t.layoutEnabled || (w->core.width == 0 && w->core.height == 0)) return;
  if (NumChildren(w) < 3) return;
  const int W = w->core.width, H = w->core.height;
  // A zero size marks a layout in progress: a child's geometry request that comes back through
  // GeometryManager stops at the test above. The real size waits in W and H, so a return before
  // the end would leave the table at size 0.
  w->core.width = 0;
  w->core.height = 0;
  Widget vbar = XsTableVerticalBar(TW(w)), hbar = XsTableHorizontalBar(TW(w));
  const bool vMapped = vbar->core.mapped_when_managed, hMapped = hbar->core.mapped_when_managed;

  if (t.rowNumber != t.visibleRows) {
    if (!vMapped) XtSetMappedWhenManaged(vbar, True);
    const int bw = vbar->core.width;
    // The width test keeps the bar from getting a negative x in a table narrower than the bar; the
    // horizontal bar is guarded by height in the same way.
    if (W >= bw) ConfigureChild(vbar, W - bw, 0, bw, H - (hMapped ? hbar->core.height : 0), 0);
  } else if (vMapped) {
    XtSetMappedWhenManaged(vbar, False);
  }
  if (t.columnNumber != t.visibleColumns) {
    if (!hMapped) XtSetMappedWhenManaged(hbar, True);
    const int bh = hbar->core.height;
    if (H >= bh) ConfigureChild(hbar, 0, H - bh, W - (vMapped ? vbar->core.width : 0), bh, 0);
  } else if (hMapped) {
    XtSetMappedWhenManaged(hbar, False);
  }

  if (t.showIndicator) {
    if (CornerButton(w))
      ConfigureChild(CornerButton(w), 0, 0, t.rowHeaderWidth, t.columnHeaderHeight, 0);
    // Button i is taken to show line offset + i, so the list must already match the offset when
    // the layout runs.
    int x = t.rowHeaderWidth;
    for (int i = 0; t.columnButtons && t.columnButtons[i]; i++) {
      const int width = ColumnWidth(w, t.visibleColumnOffset + i);
      ConfigureChild(t.columnButtons[i], x, 0, width, t.columnHeaderHeight, 0);
      x += width;
    }
    int y = t.columnHeaderHeight;
    for (int i = 0; t.rowButtons && t.rowButtons[i]; i++) {
      const int height = RowHeight(w, t.visibleRowOffset + i);
      ConfigureChild(t.rowButtons[i], 0, y, t.rowHeaderWidth, height, 0);
      y += height;
    }
  }
  w->core.width = static_cast<Dimension>(W);
  w->core.height = static_cast<Dimension>(H);
}

void Resize(Widget w) {
  XsTablePart &t = T(w);
  // Saved first because CalVisibleLab may lower the offsets, while RebuildButtons needs the lines
  // that the buttons still show.
  const int oldRowOffset = t.visibleRowOffset, oldColumnOffset = t.visibleColumnOffset;
  CalVisibleLab(w);
  UpdateActiveHidden(w);
  XsChangeMapStat(w);
  if (t.showIndicator) {
    // Stays off through both rebuilds, so the test at the end then runs one layout, which places
    // every button; that is why `place` is false here.
    t.layoutEnabled = False;
    const Axis rows = RowAxis(w), columns = ColumnAxis(w);
    RebuildButtons(w, rows, oldRowOffset, true, false);
    UpdateBar(rows);
    RaiseWindow(rows.otherBar);
    RebuildButtons(w, columns, oldColumnOffset, true, false);
    UpdateBar(columns);
    RaiseWindow(columns.otherBar);
  } else {
    // Here the flag serves as a mark that a layout is needed: a bar's values changed, or a bar no
    // longer touches the right or bottom edge. Otherwise the layout is skipped.
    if (UpdateVerticalBar(w)) t.layoutEnabled = False;
    if (UpdateHorizontalBar(w)) t.layoutEnabled = False;
    Widget vbar = XsTableVerticalBar(TW(w)), hbar = XsTableHorizontalBar(TW(w));
    if (vbar->core.x + vbar->core.width != w->core.width ||
        hbar->core.y + hbar->core.height != w->core.height)
      t.layoutEnabled = False;
  }
  if (!t.layoutEnabled) {
    t.layoutEnabled = True;
    LayoutTable(w);
  }
}

// These four expect the offset to be changed already and do not redraw; unlike ScrollTo they leave
// that to the caller.
void MoveRowDown(Widget w, int rows) { ShiftView(w, true, rows, true); }
void MoveRowUp(Widget w, int rows) { ShiftView(w, true, rows, false); }
void MoveColumnRight(Widget w, int columns) { ShiftView(w, false, columns, true); }
void MoveColumnLeft(Widget w, int columns) { ShiftView(w, false, columns, false); }

// The bar's value is used as the first visible line without conversion, because UpdateBar sets the
// maximum to the number of lines.
void ScrollVerticalCB(Widget bar, XtPointer, XtPointer call) {
  ScrollTo(bar, true, static_cast<XmScrollBarCallbackStruct *>(call)->value);
}

void ScrollHorizontalCB(Widget bar, XtPointer, XtPointer call) {
  ScrollTo(bar, false, static_cast<XmScrollBarCallbackStruct *>(call)->value);
}

XtGeometryResult GeometryManager(Widget child, XtWidgetGeometry *request, XtWidgetGeometry *) {
  if (request->request_mode & XtCWQueryOnly) return XtGeometryYes;
  // The requested size is stored in the child first, since LayoutTable reads the bars' thickness
  // from there. Header buttons are then set back to the size of their line.
  if (request->request_mode & CWWidth) child->core.width = request->width;
  if (request->request_mode & CWHeight) child->core.height = request->height;
  if (request->request_mode & CWBorderWidth) child->core.border_width = request->border_width;
  LayoutTable(XtParent(child));
  return XtGeometryYes;
}

void ChangeManaged(Widget w) {
  // Once the table is realized, ShiftView and Resize see to the placing of the buttons they add,
  // so no layout is needed here.
  if (!XtIsRealized(w)) LayoutTable(w);
}

XtGeometryResult QueryGeometry(Widget w, XtWidgetGeometry *proposed, XtWidgetGeometry *answer) {
  Dimension width = w->core.width, height = w->core.height;
  answer->request_mode = CWWidth | CWHeight;
  // The preferred size is the current one. Yes requires that both width and height are proposed
  // and equal it; a proposal of one dimension alone gets No, with the current size in the answer.
  answer->width = width;
  answer->height = height;
  if ((proposed->request_mode & (CWWidth | CWHeight)) == (CWWidth | CWHeight) &&
      proposed->width == width && proposed->height == height)
    return XtGeometryYes;
  if (width == w->core.width && height == w->core.height) return XtGeometryNo;
  return XtGeometryAlmost;
}

void SetValuesAlmost(Widget, Widget w, XtWidgetGeometry *request, XtWidgetGeometry *reply) {
  // A mode of 0 means the parent refused the change, so the children are laid out again for the
  // size that remains. Copying the reply accepts a compromise, or ends the negotiation after a
  // refusal.
  if (reply->request_mode == 0) LayoutTable(w);
  *request = *reply;
}

}  // namespace xstable
