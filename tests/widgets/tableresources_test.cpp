// Changing the XsTable's resources after creation: size and geometry, the
// cell list, the header, the font list, lockUpdate and autoCalculate.
#include <X11/IntrinsicP.h>
#include <Xm/TableP.h>
#include <Xm/Text.h>

#include <string>
#include <vector>

#include "support/heap.h"
#include "support/xtest.h"
#include "tabletest.h"
#include "widgets/tableint.h"
#include "widgettest.h"

namespace {

using quontest::Dpy;
using quontest::Pump;

using tabletest::g_warnings;
using tabletest::Part;
using tabletest::Text;
using tabletest::WarningTrap;

// A caller's chain of string cells, in the order given.
XsCellDataList Chain(const std::vector<std::pair<std::pair<int, int>, const char *>> &cells) {
  // tail holds the address of the pointer to fill next: first head itself, then the next field of
  // the last cell. The first cell thus needs no special case, and an empty input gives null.
  // Positions are not checked, which lets a test pass cells outside the table. The caller frees
  // the chain.
  XsCellDataList head = nullptr, *tail = &head;
  for (const auto &c : cells) {
    XsCellDataList cell = XsAllocCellData(1);
    cell->row = c.first.first;
    cell->column = c.first.second;
    cell->text = XmStringCreate(const_cast<char *>(c.second),
                                const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
    *tail = cell;
    tail = &cell->next;
  }
  return head;
}

// Keeps the order of the chain, so comparing two results also compares their sorting. A null chain
// gives an empty vector.
std::vector<std::pair<int, int>> Positions(XsCellDataList chain) {
  std::vector<std::pair<int, int>> out;
  for (XsCellDataList c = chain; c; c = c->next) out.push_back({c->row, c->column});
  return out;
}

// The header buttons of one kind that are alive.
int LiveChildren(Widget table, const char *name) {
  CompositeWidget cw = reinterpret_cast<CompositeWidget>(table);
  int n = 0;
  for (Cardinal i = 0; i < cw->composite.num_children; i++) {
    Widget child = cw->composite.children[i];
    // A destroyed child can stay in the composite's list until Xt finishes the destruction, so one
    // that is marked must not count.
    n += !child->core.being_destroyed && std::string(XtName(child)) == name;
  }
  return n;
}

// Set to 0 by the tests before the step whose function runs they count.
int g_runs = 0;
void Count(Widget, XsCellDataList, XtPointer, XsCellProcCallbackStruct *) { g_runs++; }

class TableResourcesTest : public tabletest::TableFixture {
 protected:
  // Foreground pixels inside a cell (0-based row and column) of a picture.
  int Ink(const widgettest::Shot &shot, Widget table, int row, int column) {
    // The foreground is a pixel value of the display, so it is turned into the colour form that
    // the shot's pixels are compared in.
    Pixel fg = 0;
    XtVaGetValues(table, XmNforeground, &fg, nullptr);
    const unsigned ink = widgettest::Rgb(fg);
    const int x = xstable::ColumnLeft(table, column), y = xstable::RowTop(table, row);
    int n = 0;
    // Three pixels on each side are left out, so lines along the cell's edge do not count as text.
    // A cell no more than 6 pixels wide or high gives 0.
    for (int i = 3; i < xstable::ColumnWidth(table, column) - 3; i++)
      for (int j = 3; j < xstable::RowHeight(table, row) - 3; j++) n += shot.At(x + i, y + j) == ink;
    return n;
  }
};

TEST_F(TableResourcesTest, InvalidCountsWarnAndTakeTheDefault) {
  Widget table = Make(10, 5);
  // The reference stays good while resources change, as Xt keeps the widget's instance record in
  // place. Pointers inside it, such as the geometry lists, can be replaced and are read anew after
  // each change.
  XsTablePart &t = Part(table);
  struct Case {
    const char *resource;
    int value;
    const char *warning;
  } cases[] = {
      {XsNrowNumber, 0, "XsTableWidgetClass: number of rows isn't valid (using default value) \n"},
      {XsNcolumnNumber, -3,
       "XsTabelWidgetClass: number of columns isn't vaild (using default value)\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.resource);
    // Puts both counts back to valid values before the trap is set, so the second case does not
    // start with the 25 rows of the first.
    XtVaSetValues(table, XsNrowNumber, 10, XsNcolumnNumber, 5, nullptr);
    WarningTrap trap;
    XtVaSetValues(table, c.resource, c.value, nullptr);
    ASSERT_EQ(g_warnings.size(), 1u);
    EXPECT_EQ(g_warnings[0], c.warning);
    int rows = 0, columns = 0;
    XtVaGetValues(table, XsNrowNumber, &rows, XsNcolumnNumber, &columns, nullptr);
    // Both 0 and -3 end as 25. The resource under test decides which of the two counts is
    // compared.
    EXPECT_EQ(std::string(c.resource) == XsNrowNumber ? rows : columns, 25);
    // Geometry and matrix have the new size.
    int entries = 0;
    // The list ends with a null pointer, so its length must agree with the count kept beside it; a
    // list of the old size would give another number.
    for (XsRowColGeoList *g = t.rowGeometry; *g; g++) entries++;
    EXPECT_EQ(entries, t.rowNumber);
    entries = 0;
    for (XsRowColGeoList *g = t.columnGeometry; *g; g++) entries++;
    EXPECT_EQ(entries, t.columnNumber);
    // The last cell exists only if the matrix has grown with the count: (25,5) in the first case
    // and (10,25) in the second.
    EXPECT_TRUE(
        XsTableSetCellString(table, t.rowNumber, t.columnNumber, const_cast<char *>("z"), True));
    EXPECT_EQ(Text(table, t.rowNumber, t.columnNumber), "z");
  }
}

TEST_F(TableResourcesTest, RowsKeepTheirHeightsAndNewOnesGetTheDefault) {
  Widget table = Make(4, 3, {});
  XsTablePart &t = Part(table);
  // Taken before any height is changed, as the measure for rows added later.
  const int standard = t.rowGeometry[0]->dimension;
  ASSERT_TRUE(XsTableSetRowHeight(table, 2, 40));
  // The unit switches to lines in the same call that adds two rows. Were the kept heights read
  // again in the new unit, row 2 would become 40 lines high instead of 40 pixels.
  XtVaSetValues(table, XsNrowDimensionType, False, XsNrowNumber, 6, nullptr);
  ASSERT_EQ(t.rowNumber, 6);
  // The table's own list counts pixels whatever the dimension type says.
  EXPECT_EQ(t.rowGeometry[1]->dimension, 40);
  EXPECT_EQ(t.rowGeometry[5]->dimension, standard);
  EXPECT_EQ(t.rowGeometry[5]->number, 6);
  // Six rows need seven places, the last being the null that ends the list.
  EXPECT_EQ(t.rowGeometry[6], nullptr);
  // A caller's list in lines: row 3 three lines high, the others default.
  XsRowColGeo three = {3, 3};
  XsRowColGeoList given[] = {&three, nullptr};
  XtVaSetValues(table, XsNrowGeometry, given, nullptr);
  const int line = xstable::LetterExtent(table, "A", true);
  EXPECT_EQ(t.rowGeometry[2]->dimension, 3 * line);
  // Row 2 loses its 40 pixels: a given list replaces the old one, and a row it does not name falls
  // back to the default of two lines.
  EXPECT_EQ(t.rowGeometry[1]->dimension, 2 * line);
  // The given array lives on this function's stack, so the table must hold a list of its own.
  EXPECT_NE(t.rowGeometry, given);
}

TEST_F(TableResourcesTest, ShrinkingMovesTheActiveCellAndTheSelection) {
  Widget table = Make(10, 6);
  XsTablePart &t = Part(table);
  // Cell (5,2) is where the active cell will land after the shrinking, and (9,6) lies outside the
  // smaller table.
  ASSERT_TRUE(XsTableSetCellString(table, 5, 2, const_cast<char *>("five"), True));
  ASSERT_TRUE(XsTableSetCellString(table, 9, 6, const_cast<char *>("gone"), True));
  // Selecting from (8,2) makes that cell active, which is row 7 counted from 0.
  ASSERT_TRUE(XsTableSetSelection(table, 8, 2, 9, 6));
  ASSERT_EQ(t.activeRow, 7);
  // With 5 rows and 4 columns the last indices are 4 and 3. Active row 7 is pulled back to 4 and
  // column 1 still fits; the selection's rows 7 and 8 both become 4, and its end column 5 becomes
  // 3.
  XtVaSetValues(table, XsNrowNumber, 5, XsNcolumnNumber, 4, nullptr);
  EXPECT_EQ(t.activeRow, 4);
  EXPECT_EQ(t.activeColumn, 1);
  EXPECT_EQ(t.selectStartRow, 4);
  EXPECT_EQ(t.selectEndRow, 4);
  EXPECT_EQ(t.selectEndColumn, 3);
  // The field shows the new active cell; the cell outside is gone.
  char *field = XmTextGetString(XsTableInputField(reinterpret_cast<XsTableWidget>(table)));
  EXPECT_STREQ(field, "five");
  XtFree(field);
  EXPECT_EQ(Text(table, 5, 2), "five");
  // The record of (9,6) must leave the chain as well as the matrix, so (5,2) is all that remains.
  EXPECT_EQ(Positions(t.cellData), (std::vector<std::pair<int, int>>{{5, 2}}));
  // The bars follow the count.
  int maximum = 0;
  XtVaGetValues(XsTableVerticalBar(reinterpret_cast<XsTableWidget>(table)), XmNmaximum, &maximum,
                nullptr);
  EXPECT_EQ(maximum, 5);
}

TEST_F(TableResourcesTest, AGivenCellListIsCopiedAndStaysTheCallers) {
  Widget table = Make(5, 5);
  XsTablePart &t = Part(table);
  // Unsorted, with two records for (2,2) and one outside the table.
  XsCellDataList given = Chain({{{3, 1}, "c"}, {{2, 2}, "old"}, {{9, 9}, "out"},
                                {{1, 4}, "a"}, {{2, 2}, "b"}});
  // The order is noted first, so that sorting the caller's chain in place would be noticed.
  const auto order = Positions(given);
  XtVaSetValues(table, XsNcellData, given, nullptr);
  EXPECT_EQ(Positions(given), order);
  EXPECT_NE(t.cellData, given);
  // The table's copy is sorted by row and then by column, without (9,9). Of the two records for
  // (2,2) the later one counts, so its text is "b" and not "old".
  EXPECT_EQ(Positions(t.cellData), (std::vector<std::pair<int, int>>{{1, 4}, {2, 2}, {3, 1}}));
  EXPECT_EQ(Text(table, 2, 2), "b");
  // Reading "c" after the caller's chain is gone shows that the text was copied too, not just the
  // records.
  XsFreeCellDataList(nullptr, given);
  EXPECT_EQ(Text(table, 3, 1), "c");
}

TEST_F(TableResourcesTest, GivenFunctionsAreAttachedAgain) {
  Widget table = Make(5, 5);
  XsTablePart &t = Part(table);
  XsCellDataList given = Chain({{{1, 1}, "sum"}, {{1, 2}, "x"}});
  // One function and a second, zero-filled entry after it, as the list carries no count of its
  // own.
  given->functions = reinterpret_cast<XsCellFunction *>(XtCalloc(2, sizeof(XsCellFunction)));
  // The checks below rely on the block taking in (1,2) and (1,3).
  given->functions[0] = {Count, nullptr, 1, 1, 2, 3};
  XtVaSetValues(table, XsNcellData, given, nullptr);
  XsFreeCellDataList(nullptr, given);
  XsCellDataList owner = t.cellMatrix[0][0];
  ASSERT_NE(owner, nullptr);
  ASSERT_NE(owner->functions, nullptr);
  EXPECT_EQ(owner->functions[0].proc, Count);
  // The caller's chain had no dependants lists. The table must build them from the functions, and
  // they must name its own record of (1,1), not the caller's.
  ASSERT_NE(t.cellMatrix[0][1]->dependants, nullptr);
  EXPECT_EQ(t.cellMatrix[0][1]->dependants[0], owner);
  // A new size keeps the functions working on the new records.
  XtVaSetValues(table, XsNrowNumber, 7, nullptr);
  g_runs = 0;
  // Cell (1,3) had no record in the given list, yet a change there must reach the function, and
  // exactly once, after the new row count has rebuilt the records.
  ASSERT_TRUE(XsTableSetCellString(table, 1, 3, const_cast<char *>("y"), True));
  EXPECT_EQ(g_runs, 1);
}

TEST_F(TableResourcesTest, EqualCellListChangesNothingOnScreenAndALackingCellEmpties) {
  XsCellDataList first = Chain({{{1, 1}, "WWW"}, {{2, 2}, "MMM"}, {{3, 3}, "HHH"}});
  Widget table = Make(5, 5, {{const_cast<char *>(XsNcellData), (XtArgVal)first}});
  XsFreeCellDataList(nullptr, first);
  XsTablePart &t = Part(table);
  // A width and height of 0 reach to the window's edges, and True asks for Expose events, so the
  // whole table is drawn anew before the shot.
  XClearArea(Dpy(), XtWindow(table), 0, 0, 0, 0, True);
  Pump();
  widgettest::Shot before(table);
  ASSERT_TRUE(before.Ok());
  // Without ink here, the later check for an empty cell would pass for the wrong reason.
  ASSERT_GT(Ink(before, table, 1, 1), 0);
  XsCellDataList own = t.cellData;
  // The same cells in another order: the table keeps its own list.
  XsCellDataList same = Chain({{{3, 3}, "HHH"}, {{1, 1}, "WWW"}, {{2, 2}, "MMM"}});
  XtVaSetValues(table, XsNcellData, same, nullptr);
  Pump();
  // The same pointer as before shows that equal cells in another order were recognised and the
  // chain was not rebuilt.
  EXPECT_EQ(t.cellData, own);
  widgettest::Shot after(table);
  ASSERT_TRUE(after.Ok());
  int differ = 0;
  for (int x = 0; x < before.Width(); x++)
    for (int y = 0; y < before.Height(); y++) differ += before.At(x, y) != after.At(x, y);
  EXPECT_EQ(differ, 0);
  XsFreeCellDataList(nullptr, same);
  // Without (2,2) that cell is empty on screen too.
  XsCellDataList lacking = Chain({{{3, 3}, "HHH"}, {{1, 1}, "WWW"}});
  XtVaSetValues(table, XsNcellData, lacking, nullptr);
  XsFreeCellDataList(nullptr, lacking);
  Pump();
  // The helper returns "<null>" when there is no string to show; the matrix check next to it makes
  // sure that the record itself is gone.
  EXPECT_EQ(Text(table, 2, 2), "<null>");
  EXPECT_EQ(t.cellMatrix[1][1], nullptr);
  widgettest::Shot emptied(table);
  EXPECT_EQ(Ink(emptied, table, 1, 1), 0);
  // The cell (1,1), which stayed in the list, keeps just as much ink as before.
  EXPECT_EQ(Ink(emptied, table, 0, 0), Ink(before, table, 0, 0));
}

TEST_F(TableResourcesTest, SizeAndFontChangesFreeWhatTheyReplace) {
  // Without the header, no buttons are made and destroyed by the size changes, which would blur
  // the count of heap bytes.
  Widget table = Make(20, 5, {{const_cast<char *>(XsNshowIndicator), False}});
  for (int r = 1; r <= 20; r++)
    XsTableSetCellString(table, r, 1, const_cast<char *>("text"), False);
  // Goes from 20 by 5 to 40 rows, back to 20 with 6 columns, and then to 5 columns. It ends at the
  // size it started from, so whatever heap is left over is not due to a larger table.
  auto cycle = [&] {
    XtVaSetValues(table, XsNrowNumber, 40, nullptr);
    XtVaSetValues(table, XsNrowNumber, 20, XsNcolumnNumber, 6, nullptr);
    XtVaSetValues(table, XsNcolumnNumber, 5, nullptr);
    XmFontListEntry entry = XmFontListEntryLoad(Dpy(), const_cast<char *>("fixed"),
                                                XmFONT_IS_FONT,
                                                const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
    XmFontList fonts = XmFontListAppendEntry(nullptr, entry);
    XmFontListEntryFree(&entry);
    XtVaSetValues(table, XmNfontList, fonts, nullptr);
    XmFontListFree(fonts);
    Pump();
  };
  // Two rounds before measuring let the caches fill, so their first growth is not counted.
  cycle();
  cycle();
  // A few dozen bytes come and go with the toolkit's own caches; a list,
  // a matrix or a font list copy left behind is hundreds per cycle.
  const long before = static_cast<long>(quontest::HeapInUse());
  for (int i = 0; i < 5; i++) cycle();
  // The limit holds for all five cycles together, so even one small list lost in each would soon
  // exceed it.
  EXPECT_LT(static_cast<long>(quontest::HeapInUse()) - before, 256);
  EXPECT_EQ(Text(table, 20, 1), "text");
}

TEST_F(TableResourcesTest, FontListIsCopiedAndItsFontTakenForTheGCs) {
  Widget table = Make(5, 5);
  XsTablePart &t = Part(table);
  XmFontListEntry entry =
      XmFontListEntryLoad(Dpy(), const_cast<char *>("-*-fixed-*-*-*-*-13-*-*-*-*-*-*-*"),
                          XmFONT_IS_FONT, const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  ASSERT_NE(entry, nullptr);
  XmFontList fonts = XmFontListAppendEntry(nullptr, entry);
  XmFontListEntryFree(&entry);
  XtVaSetValues(table, XmNfontList, fonts, nullptr);
  // Freed before the checks, so the table has to work from its own copy.
  XmFontListFree(fonts);
  ASSERT_NE(t.fontList, nullptr);
  ASSERT_NE(t.cellFont, nullptr);
  XGCValues values;
  // Asks Xlib for the font set in the GC, so a table that changed cellFont but forgot the GC would
  // fail here.
  ASSERT_TRUE(XGetGCValues(Dpy(), t.foregroundGC, GCFont, &values));
  EXPECT_EQ(values.font, t.cellFont->fid);
}

TEST_F(TableResourcesTest, IndicatorOnAndOffMakesAndDestroysTheHeader) {
  Widget table = Make(30, 20);
  XsTablePart &t = Part(table);
  // The number of rows that fit beside the header, used both for the growth without it and for the
  // return to the old state.
  const int rows = t.visibleRows;
  ASSERT_GT(LiveChildren(table, "RowButton"), 0);
  XtVaSetValues(table, XsNshowIndicator, False, nullptr);
  Pump();
  EXPECT_EQ(LiveChildren(table, "RowButton"), 0);
  EXPECT_EQ(LiveChildren(table, "ColumnButton"), 0);
  EXPECT_EQ(LiveChildren(table, "TableButton"), 0);
  // The arrays must be null along with the buttons, or a later layout would reach destroyed
  // widgets.
  EXPECT_EQ(t.rowButtons, nullptr);
  EXPECT_EQ(t.columnButtons, nullptr);
  EXPECT_EQ(t.rowHeaderWidth, 0);
  EXPECT_EQ(t.columnHeaderHeight, 0);
  // The header's room goes to the cells.
  EXPECT_GT(t.visibleRows, rows);
  XtVaSetValues(table, XsNshowIndicator, True, nullptr);
  Pump();
  // The row header is three letter widths wide and the column header two text lines high, both
  // measured in the table's font.
  EXPECT_EQ(t.rowHeaderWidth, 3 * xstable::LetterExtent(table, "W", false));
  EXPECT_EQ(t.columnHeaderHeight, 2 * xstable::LetterExtent(table, "W", true));
  EXPECT_EQ(t.visibleRows, rows);
  // There is one button for each visible row, not for each of the table's 30 rows.
  EXPECT_EQ(LiveChildren(table, "RowButton"), t.visibleRows);
  EXPECT_EQ(LiveChildren(table, "ColumnButton"), t.visibleColumns);
  ASSERT_NE(xstable::CornerButton(table), nullptr);
  EXPECT_EQ(xstable::CornerButton(table)->core.width, t.rowHeaderWidth);
  // More rows while the header shows: the buttons follow the visible rows.
  XtVaSetValues(table, XsNrowNumber, 2, nullptr);
  Pump();
  EXPECT_EQ(LiveChildren(table, "RowButton"), 2);
}

// Off and on again inside one callback: the old corner button is destroyed
// only when the callback returns.
void ToggleTwice(XtPointer client, XtIntervalId *) {
  Widget table = static_cast<Widget>(client);
  XtVaSetValues(table, XsNshowIndicator, False, nullptr);
  XtVaSetValues(table, XsNshowIndicator, True, nullptr);
  // The new width lays the table out while the old corner button may still be among its children.
  // It also tells the waiting test that the callback has run.
  XtVaSetValues(table, XmNwidth, 380, nullptr);
}

TEST_F(TableResourcesTest, IndicatorOffAndOnInOneCallback) {
  Widget table = Make(30, 20);
  // The toggling must happen inside the event loop: while Xt dispatches, XtDestroyWidget just
  // marks the widget, and the old corner lives on beside the new one.
  XtAppAddTimeOut(quontest::App(), 0, ToggleTwice, table);
  ASSERT_TRUE(quontest::PumpUntil([&] { return table->core.width == 380; }));
  Pump();
  Widget corner = xstable::CornerButton(table);
  ASSERT_NE(corner, nullptr);
  // The lookup must find the new button, not the marked one that has the same name.
  EXPECT_FALSE(corner->core.being_destroyed);
  EXPECT_EQ(LiveChildren(table, "TableButton"), 1);
  EXPECT_EQ(corner->core.width, Part(table).rowHeaderWidth);
}

TEST_F(TableResourcesTest, AutoCalculateOnRunsEveryFunctionOnce) {
  Widget table = Make(6, 6);
  XsAddCellFunction(table, 1, 1, Count, nullptr, 2, 2, 3, 3);
  XsAddCellFunction(table, 4, 4, Count, nullptr, 1, 1, 1, 1);
  // Cell (4,4) now owns two functions, so the four runs expected below count functions and not
  // cells.
  XsAddCellFunction(table, 4, 4, Count, nullptr, 2, 2, 2, 2);
  XsAddCellFunction(table, 6, 1, Count, nullptr, 5, 5, 5, 5);
  // The run is started by the change from False to True, so the resource must be False first.
  XtVaSetValues(table, XsNautoCalculate, False, nullptr);
  g_runs = 0;
  // The functions run once the program is back in its event loop.
  XtVaSetValues(table, XsNautoCalculate, True, nullptr);
  EXPECT_EQ(g_runs, 0);
  EXPECT_TRUE(quontest::PumpUntil([] { return g_runs == 4; }));
  // Waits on after the fourth run, as a function that ran twice would push the count past 4.
  quontest::PumpFor(50);
  EXPECT_EQ(g_runs, 4);
  g_runs = 0;
  // True on top of True is no change and must not start another run.
  XtVaSetValues(table, XsNautoCalculate, True, nullptr);
  quontest::PumpFor(50);
  EXPECT_EQ(g_runs, 0);
  // Turned off again before that, nothing runs.
  XtVaSetValues(table, XsNautoCalculate, False, nullptr);
  XtVaSetValues(table, XsNautoCalculate, True, nullptr);
  XtVaSetValues(table, XsNautoCalculate, False, nullptr);
  quontest::PumpFor(50);
  EXPECT_EQ(g_runs, 0);
  // A table destroyed before that takes its run along.
  XtVaSetValues(table, XsNautoCalculate, True, nullptr);
  XtDestroyWidget(table);
  quontest::PumpFor(50);
  EXPECT_EQ(g_runs, 0);
}

TEST_F(TableResourcesTest, LockUpdateHidesNewCellsUntilItIsTurnedOff) {
  Widget table = Make(5, 5);
  // Set before the cells arrive, so the new list is stored but nothing of it is drawn.
  XtVaSetValues(table, XsNlockUpdate, True, nullptr);
  XsCellDataList given = Chain({{{2, 2}, "MMM"}});
  XtVaSetValues(table, XsNcellData, given, nullptr);
  XsFreeCellDataList(nullptr, given);
  // Even a full Expose must not bring the text out while the lock is on.
  XClearArea(Dpy(), XtWindow(table), 0, 0, 0, 0, True);
  Pump();
  widgettest::Shot locked(table);
  ASSERT_TRUE(locked.Ok());
  EXPECT_EQ(Ink(locked, table, 1, 1), 0);
  // No Expose is forced this time: turning the lock off has to redraw the table by itself.
  XtVaSetValues(table, XsNlockUpdate, False, nullptr);
  Pump();
  widgettest::Shot shown(table);
  EXPECT_GT(Ink(shown, table, 1, 1), 0);
}

}  // namespace
