// The XsTable widget class: resources, children, header buttons, the input
// field, layout, scrolling and geometry negotiation, on the private Xvfb.
#include <X11/IntrinsicP.h>
#include <Xm/ScrollBar.h>
#include <Xm/TableP.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/xtest.h"
#include "widgets/tableint.h"
#include "tabletest.h"

namespace {

using quontest::App;
using quontest::Dpy;
using quontest::Pump;
using quontest::WindowGeometry;
using quontest::XTest;

using tabletest::g_warnings;
using tabletest::Part;
using tabletest::Viewable;
using tabletest::WarningTrap;

// Walks composite.children by index, so the names come in the order the widget holds its children
// and a test can compare that order too. The widget must be a composite: the cast is unchecked and
// reads the composite part directly.
std::vector<std::string> ChildNames(Widget w) {
  std::vector<std::string> names;
  CompositeWidget cw = reinterpret_cast<CompositeWidget>(w);
  for (Cardinal i = 0; i < cw->composite.num_children; i++)
    names.push_back(XtName(cw->composite.children[i]));
  return names;
}

// Expects a list that ends with a null pointer. A null list gives an empty vector, so callers that
// use front(), back() or an index need at least one button to exist.
std::vector<std::string> Labels(WidgetList buttons) {
  std::vector<std::string> out;
  for (WidgetList b = buttons; b && *b; b++) out.push_back(quontest::GetLabelText(*b));
  return out;
}

// The tests compute expected pixel sizes from the metrics measured here instead of writing them as
// constants. SetUp() loads one font both as the font list handed to the tables and as a plain
// XFontStruct to measure, so both must keep naming the same font.
class TableTest : public XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    XmFontListEntry entry = XmFontListEntryLoad(Dpy(), const_cast<char *>("fixed"), XmFONT_IS_FONT,
                                                const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
    // Appending to a null list creates a new one. It holds its own reference to the font, so the
    // entry can be freed straight after.
    fonts_ = XmFontListAppendEntry(nullptr, entry);
    XmFontListEntryFree(&entry);
    XFontStruct *font = XLoadQueryFont(Dpy(), "fixed");
    // A fatal failure here makes GoogleTest skip the test body, so no test runs with line_ and
    // char_ still at 0. TearDown() is called even then.
    ASSERT_NE(font, nullptr);
    line_ = font->ascent + font->descent;
    char_ = font->max_bounds.width;
    XFreeFont(Dpy(), font);
  }
  void TearDown() override {
    XTest::TearDown();
    // Freed after the base class teardown, so that anything which still uses the font list there
    // finds it valid.
    XmFontListFree(fonts_);
  }

  // A managed table in the form with the font "fixed", realised.
  Widget Make(std::vector<Arg> args, int width = 300, int height = 200) {
    // The vector is taken by value, so putting the three base arguments in front leaves the
    // caller's own list unchanged.
    Arg base[3];
    XtSetArg(base[0], XmNfontList, fonts_);
    XtSetArg(base[1], XmNwidth, width);
    XtSetArg(base[2], XmNheight, height);
    args.insert(args.begin(), base, base + 3);
    Widget table = XsCreateTable(form_, const_cast<char *>("table"), args.data(), args.size());
    XtManageChild(table);
    Pump();
    return table;
  }

  // Owned by the fixture and shared by each table that Make() creates in the test.
  XmFontList fonts_ = nullptr;
  int line_ = 0;  // height of "A" in "fixed"
  int char_ = 0;  // width of "W"
};

// The C-style cast lets one helper take integers, Booleans and pointers alike. For a pointer only
// the address is stored, so an array or record passed this way has to stay alive until the table
// has been created.
template <class T>
Arg MakeArg(const char *name, T value) {
  Arg arg;
  XtSetArg(arg, const_cast<char *>(name), (XtArgVal)value);
  return arg;
}

TEST_F(TableTest, DefaultsChildrenAndHeaderSizes) {
  Widget table = Make({});
  XsTablePart &t = Part(table);
  EXPECT_EQ(t.rowNumber, 25);
  EXPECT_EQ(t.columnNumber, 25);
  EXPECT_TRUE(t.showIndicator);
  EXPECT_TRUE(t.editable);
  EXPECT_TRUE(t.autoCalculate);
  EXPECT_FALSE(t.lockUpdate);
  EXPECT_EQ(t.scrollbarThickness, 15);
  EXPECT_EQ(t.cellShadowThickness, 2);
  EXPECT_EQ(t.cellBorderType, 0);
  EXPECT_EQ(t.highlightThickness, 2);
  EXPECT_EQ(reinterpret_cast<XmManagerWidget>(table)->manager.shadow_thickness, 1);
  // Only this one bit is compared, so other flags may be set as well. TF_INACTIVE at creation is
  // why a new table does not show its input field.
  EXPECT_EQ(t.tableFlags & TF_INACTIVE, static_cast<unsigned>(TF_INACTIVE));
  EXPECT_EQ(t.borderGrabHeight, 2);
  EXPECT_EQ(t.borderGrabWidth, 2);
  // Rows and columns count from 0 inside the part record, while the resources read at the end of
  // this test count from 1 for the same first row.
  EXPECT_EQ(t.activeRow, 0);
  EXPECT_EQ(t.activeColumn, 0);
  EXPECT_EQ(t.selectColor, reinterpret_cast<XmManagerWidget>(table)->manager.foreground);
  EXPECT_EQ(t.gridColor, table->core.background_pixel);

  EXPECT_EQ(t.columnHeaderHeight, 2 * line_);
  EXPECT_EQ(t.rowHeaderWidth, 3 * char_);
  ASSERT_NE(t.rowGeometry, nullptr);
  // The geometry arrays are indexed from 0, but each entry carries its 1-based number. Every row
  // and column has an entry even though none was given.
  for (int i = 0; i < 25; i++) {
    EXPECT_EQ(t.rowGeometry[i]->number, i + 1);
    EXPECT_EQ(t.rowGeometry[i]->dimension, 2 * line_);
    EXPECT_EQ(t.columnGeometry[i]->number, i + 1);
    EXPECT_EQ(t.columnGeometry[i]->dimension, 6 * char_);
  }
  // Both arrays have one slot more than the count, and the null there ends the list.
  EXPECT_EQ(t.rowGeometry[25], nullptr);
  EXPECT_EQ(t.columnGeometry[25], nullptr);

  // Visible counts: partly visible rows and columns count.
  const int freeW = 300 - 3 * char_ - 15, freeH = 200 - 2 * line_ - 15;
  // Integer division rounded up. With 100 free pixels and columns of 36, (100 + 35) / 36 is 3: two
  // whole columns and 28 pixels of the third. The scrollbar thickness of 15 is subtracted whether
  // or not a bar is mapped.
  EXPECT_EQ(t.visibleColumns, (freeW + 6 * char_ - 1) / (6 * char_));
  EXPECT_EQ(t.visibleRows, (freeH + 2 * line_ - 1) / (2 * line_));

  // The order matters as well as the names: bars, input field and corner button first, then the
  // column buttons, then the row buttons.
  std::vector<std::string> expected = {"VerticalSroll", "HorizontalScroll", "InputField",
                                       "TableButton"};
  // Buttons exist only for the visible rows and columns, not for all 25, which is why scrolling
  // has to relabel them.
  for (int i = 0; i < t.visibleColumns; i++) expected.push_back("ColumnButton");
  for (int i = 0; i < t.visibleRows; i++) expected.push_back("RowButton");
  EXPECT_EQ(ChildNames(table), expected);
  EXPECT_EQ(Labels(t.columnButtons)[0], "1");
  EXPECT_EQ(Labels(t.rowButtons).back(), std::to_string(t.visibleRows));

  // The resources read back through the toolkit; offsets count from 1.
  int rows = 0, offset = 0, start = 0;
  XtVaGetValues(table, XsNrowNumber, &rows, XsNvisibleRowOffset, &offset, XsNselectStartRow, &start,
                nullptr);
  EXPECT_EQ(rows, 25);
  EXPECT_EQ(offset, 1);
  EXPECT_EQ(start, 1);
}

TEST_F(TableTest, InvalidCountsWarnOnceAndTakeTheDefault) {
  // The largest int is positive, so a test for values below 1 would let it through; it is refused
  // because no matrix of that many rows by 25 columns can be allocated.
  struct Case {
    const char *resource;
    int value;
    const char *warning;
  } cases[] = {
      {XsNrowNumber, 0, "XsTableWidgetClass: number of rows isn't valid (using default value) \n"},
      {XsNrowNumber, -4, "XsTableWidgetClass: number of rows isn't valid (using default value) \n"},
      {XsNcolumnNumber, 0,
       "XsTabelWidgetClass: number of columns isn't vaild (using default value)\n"},
      // A size whose cell matrix cannot be had is refused the same way.
      {XsNrowNumber, 0x7fffffff,
       "XsTableWidgetClass: number of rows isn't valid (using default value) \n"},
      {XsNcolumnNumber, 0x7fffffff,
       "XsTabelWidgetClass: number of columns isn't vaild (using default value)\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.resource) + " " + std::to_string(c.value));
    // Declared inside the loop so that each case has its own trap; the check for exactly one
    // warning depends on the count starting from zero.
    WarningTrap trap;
    Widget table = Make({MakeArg(c.resource, c.value)});
    ASSERT_EQ(g_warnings.size(), 1u);
    // Compares the whole text, including the trailing blank and newline, so any change to the
    // wording in the widget has to be made here too.
    EXPECT_EQ(g_warnings[0], c.warning);
    // Both counts are checked in each case, because a bad value for one must not disturb the
    // other.
    EXPECT_EQ(Part(table).rowNumber, 25);
    EXPECT_EQ(Part(table).columnNumber, 25);
    // Xt destroys widgets in two phases, so the events are pumped before the next case creates its
    // table in the same form.
    XtDestroyWidget(table);
    Pump();
  }
}

TEST_F(TableTest, ShadowAndBorderOutOfRangeWarn) {
  WarningTrap trap;
  // Two bad values in one creation: each is replaced by its own default, and the warnings must
  // arrive in this order, shadow before border.
  Widget table = Make({MakeArg(XsNcellShadowThickness, -1), MakeArg(XsNcellBorderType, 7)});
  EXPECT_EQ(Part(table).cellShadowThickness, 2);
  EXPECT_EQ(Part(table).cellBorderType, 0);
  std::vector<std::string> expected = {
      "XsTableWidget: Resource \"cellShadowThickness\" is out of range! (using default value)",
      "XsTableWidget: Resource \"cellBorderType\" is not valid! (using default type)"};
  EXPECT_EQ(g_warnings, expected);
}

TEST_F(TableTest, RowsAndColumnsCountFromOneOutside) {
  // Creation, XtSetValues and XtGetValues each have to convert. Here 4 and 6 are stored as 3 and
  // 5; below, row 3 is stored as 2 and reads back as 3.
  Widget table = Make({MakeArg(XsNselectStartColumn, 4), MakeArg(XsNselectEndColumn, 6)});
  EXPECT_EQ(Part(table).selectStartColumn, 3);
  EXPECT_EQ(Part(table).selectEndColumn, 5);
  EXPECT_EQ(Part(table).activeColumn, 0);  // editable: the field goes to the first cell
  XtVaSetValues(table, XsNselectStartRow, 3, nullptr);
  EXPECT_EQ(Part(table).selectStartRow, 2);
  int row = 0;
  XtVaGetValues(table, XsNselectStartRow, &row, nullptr);
  EXPECT_EQ(row, 3);
}

TEST_F(TableTest, SelectionIsCorrectedAtCreation) {
  Widget table = Make({MakeArg(XsNrowNumber, 10), MakeArg(XsNselectStartRow, 6),
                       MakeArg(XsNselectEndRow, 3), MakeArg(XsNselectEndColumn, 99),
                       MakeArg(XsNvisibleRowOffset, 40), MakeArg(XsNeditable, False)});
  XsTablePart &t = Part(table);
  // Rows 6 to 3 become 5 to 2 when counted from 0 and are then swapped, giving 2 to 5. The end
  // column 99 is cut to 24, the last of 25, and the offset of 40 in a table of ten rows ends at 0.
  EXPECT_EQ(t.selectStartRow, 2);
  EXPECT_EQ(t.selectEndRow, 5);
  EXPECT_EQ(t.selectEndColumn, 24);
  EXPECT_EQ(t.visibleRowOffset, 0);
  // Without editing the active cell stays at the selection start.
  EXPECT_EQ(t.activeRow, 2);
}

TEST_F(TableTest, NoHeaderButtonsWithoutIndicator) {
  Widget table = Make({MakeArg(XsNshowIndicator, False)});
  XsTablePart &t = Part(table);
  // Without the indicator the header sizes are zero and the button lists null rather than empty,
  // and the corner button is missing from the children as well.
  EXPECT_EQ(t.rowHeaderWidth, 0);
  EXPECT_EQ(t.columnHeaderHeight, 0);
  EXPECT_EQ(t.rowButtons, nullptr);
  EXPECT_EQ(t.columnButtons, nullptr);
  std::vector<std::string> expected = {"VerticalSroll", "HorizontalScroll", "InputField"};
  EXPECT_EQ(ChildNames(table), expected);
  // The cell area starts at the origin: the field sits on the first cell.
  Widget field = XsTableInputField(reinterpret_cast<XsTableWidget>(table));
  EXPECT_EQ(field->core.x, 0);
  EXPECT_EQ(field->core.y, 0);

  // Resized, the bars follow the new edges.
  Widget vbar = XsTableVerticalBar(reinterpret_cast<XsTableWidget>(table));
  XtResizeWidget(table, 250, 180, 0);
  Pump();
  quontest::Geometry v = WindowGeometry(vbar);
  EXPECT_TRUE(Viewable(vbar));
  // The bar's right edge must equal the new table width, wherever its left edge falls.
  EXPECT_EQ(v.x + static_cast<int>(v.width), 250);
  int slider = 0;
  XtVaGetValues(vbar, XmNsliderSize, &slider, nullptr);
  // The slider size is counted in rows, not pixels, so it must follow visibleRows after each
  // layout.
  EXPECT_EQ(slider, t.visibleRows);
}

TEST_F(TableTest, InputFieldIsPlacedOnTheFirstCellAndStaysHidden) {
  Widget table = Make({MakeArg(XsNcellBorderType, XsLINE_CELL_FRAME)});
  XsTablePart &t = Part(table);
  Widget field = XsTableInputField(reinterpret_cast<XsTableWidget>(table));
  // With a line frame the field starts one pixel inside the cell and is one pixel smaller each
  // way, which leaves the grid line uncovered. With the default border type it starts at the
  // cell's own origin.
  EXPECT_EQ(field->core.x, t.rowHeaderWidth + 1);
  EXPECT_EQ(field->core.y, t.columnHeaderHeight + 1);
  EXPECT_EQ(field->core.width, 6 * char_ - 1);
  EXPECT_EQ(field->core.height, 2 * line_ - 1);
  EXPECT_FALSE(field->core.mapped_when_managed);
  EXPECT_FALSE(Viewable(field));
  // The field is wanted from the start but stays unmapped, since TF_INACTIVE is also set in a new
  // table.
  EXPECT_TRUE(t.tableFlags & TF_FIELD_WANTED);
}

TEST_F(TableTest, NonEditableTableNeverMapsItsField) {
  Widget table = Make({MakeArg(XsNeditable, False)});
  XsTablePart &t = Part(table);
  Widget field = XsTableInputField(reinterpret_cast<XsTableWidget>(table));
  EXPECT_FALSE(Viewable(field));
  // Assigning the flags clears TF_INACTIVE too. The same value maps the field of an editable
  // table, so here only the editable resource can be what keeps it hidden.
  t.tableFlags = TF_FIELD_WANTED | TF_FIELD_RESIZE;
  XsChangeMapStat(table);
  Pump();
  EXPECT_FALSE(field->core.mapped_when_managed);
  EXPECT_FALSE(Viewable(field));
}

TEST_F(TableTest, ChangeMapStatFollowsTheFlags) {
  Widget table = Make({MakeArg(XsNcellBorderType, XsLINE_CELL_FRAME)});
  XsTablePart &t = Part(table);
  Widget field = XsTableInputField(reinterpret_cast<XsTableWidget>(table));
  // The field is mapped only when TF_FIELD_WANTED is set and neither TF_INACTIVE nor
  // TF_ACTIVE_HIDDEN is. The repeated case calls XsChangeMapStat() with nothing to change.
  struct Case {
    unsigned flags;
    bool mapped;
  } cases[] = {
      {TF_INACTIVE | TF_FIELD_WANTED, false},
      {TF_ACTIVE_HIDDEN | TF_FIELD_WANTED, false},
      {0, false},
      {TF_FIELD_WANTED, true},
      {TF_FIELD_WANTED, true},  // the same state again changes nothing
      {TF_INACTIVE, false},
  };
  for (const Case &c : cases) {
    t.tableFlags = c.flags;
    XsChangeMapStat(table);
    Pump();
    // Checks both the toolkit's record and the real window, because the two could drift apart if
    // only one of them were updated.
    EXPECT_EQ(static_cast<bool>(field->core.mapped_when_managed), c.mapped) << c.flags;
    EXPECT_EQ(Viewable(field), c.mapped) << c.flags;
  }
  // A changed row height reaches the field at its next showing.
  t.rowGeometry[0]->dimension = 40;
  // The last case left the field unmapped, so this call shows it again. TF_FIELD_RESIZE asks for
  // the new size on the way: the row of 40 less one pixel of grid line gives 39, and the flag is
  // cleared once it has been served.
  t.tableFlags = TF_FIELD_WANTED | TF_FIELD_RESIZE;
  XsChangeMapStat(table);
  Pump();
  EXPECT_EQ(field->core.height, 39);
  EXPECT_EQ(field->core.width, 6 * char_ - 1);
  EXPECT_FALSE(t.tableFlags & TF_FIELD_RESIZE);
  EXPECT_TRUE(Viewable(field));
}

TEST_F(TableTest, CreatedWithoutASizeItLaysOutOnceResized) {
  // Bypasses Make(), which would set a width and height. The font is then not the fixture's
  // either, so the checks below avoid exact pixel sizes and row counts.
  Widget table = XtVaCreateManagedWidget("table", xsTableWidgetClass, form_, XsNshowIndicator,
                                         True, XsNrowGeometry, nullptr, nullptr);
  Pump();
  ASSERT_TRUE(XtIsRealized(table));
  EXPECT_EQ(Part(table).visibleRows, 0);
  EXPECT_EQ(Part(table).rowButtons, nullptr);
  int slider = 0;
  XtVaGetValues(XsTableVerticalBar(reinterpret_cast<XsTableWidget>(table)), XmNsliderSize, &slider,
                nullptr);
  // A Motif scrollbar needs a slider size of at least 1, so the zero visible rows cannot be passed
  // on as they are.
  EXPECT_EQ(slider, 1);
  XtResizeWidget(table, 200, 150, 0);
  Pump();
  EXPECT_GT(Part(table).visibleRows, 0);
  EXPECT_EQ(Labels(Part(table).rowButtons).front(), "1");
}

TEST_F(TableTest, AllocWidgetList) {
  EXPECT_EQ(XsAllocWidgetList(0), nullptr);
  EXPECT_EQ(XsAllocWidgetList(-2), nullptr);
  WidgetList list = XsAllocWidgetList(3);
  ASSERT_NE(list, nullptr);
  // The loop runs to index 3 on purpose: a list for three widgets has a fourth slot for the null
  // that ends it, which Labels() relies on.
  for (int i = 0; i < 4; i++) EXPECT_EQ(list[i], nullptr);
  XtFree(reinterpret_cast<char *>(list));
}

TEST_F(TableTest, CellDataIsCopiedSortedAndClippedToTheTable) {
  // The records come already linked, so the loop below only fills them in. Position (3,2) is given
  // twice, while row 9 and column 7 lie beyond the 5 by 5 table.
  XsCellDataList given = XsAllocCellData(5);
  const int positions[5][2] = {{3, 2}, {1, 1}, {9, 1}, {3, 2}, {2, 7}};
  const char *texts[5] = {"first", "a", "outside", "second", "wide"};
  XsCellDataList c = given;
  for (int i = 0; i < 5; i++, c = c->next) {
    c->row = positions[i][0];
    c->column = positions[i][1];
    c->text = XmStringCreate(const_cast<char *>(texts[i]), const_cast<char *>(""));
    c->tag = const_cast<char *>("");
  }
  Widget table =
      Make({MakeArg(XsNrowNumber, 5), MakeArg(XsNcolumnNumber, 5), MakeArg(XsNcellData, given)});
  XsTablePart &t = Part(table);
  std::vector<std::string> got;
  for (XsCellDataList r = t.cellData; r; r = r->next) {
    char *text = XsCellGetText(r);
    got.push_back(std::to_string(r->row) + "," + std::to_string(r->column) + ":" + text);
    XtFree(text);
    // The matrix must point at the very record in the list, not at another copy. Records count
    // from 1 and the matrix from 0, hence the subtraction.
    EXPECT_EQ(t.cellMatrix[r->row - 1][r->column - 1], r);
  }
  // The last record given for a position wins; (9,1) and (2,7) lie outside.
  EXPECT_EQ(got, (std::vector<std::string>{"1,1:a", "3,2:second"}));
  // The caller's chain is neither relinked nor freed.
  int count = 0;
  c = given;
  // The rows must still read 3, 1, 9, 3, 2, the order they were given in, although the table's own
  // list is sorted and shorter.
  for (int i = 0; c; i++, c = c->next, count++) EXPECT_EQ(c->row, positions[i][0]);
  EXPECT_EQ(count, 5);
  XtDestroyWidget(table);
  Pump();
  // The caller still owns all five records after the table is gone and frees them itself.
  XsFreeCellDataList(nullptr, given);
}

TEST_F(TableTest, RowGeometryFromResourceText) {
  // Rows listed in lines: {3, 2} is twice the height of "A" like the default.
  XsRowColGeo three = {3, 2}, one = {1, 1};
  // An array of pointers ended by null, listed in reverse order of row number. Entries are matched
  // by their number, not by their place, and row 2, which is not listed, keeps the default height.
  XsRowColGeoList given[] = {&one, &three, nullptr};
  Widget table = Make({MakeArg(XsNrowGeometry, given), MakeArg(XsNrowDimensionType, False)});
  XsTablePart &t = Part(table);
  EXPECT_EQ(t.rowGeometry[0]->dimension, line_);
  EXPECT_EQ(t.rowGeometry[1]->dimension, 2 * line_);
  EXPECT_EQ(t.rowGeometry[2]->dimension, 2 * line_);
  // The table builds its own complete array, so the caller's short one may live on the stack.
  EXPECT_NE(t.rowGeometry, given);

  // Columns in pixels, entries beyond the table ignored.
  XsRowColGeo two = {2, 50}, far = {99, 7};
  XsRowColGeoList columns[] = {&two, &far, nullptr};
  Widget other = Make({MakeArg(XsNcolumnGeometry, columns)});
  // Column 1 is not listed and keeps the default, column 2 takes its 50 pixels, and the entry for
  // column 99 must not disturb the null at index 25.
  EXPECT_EQ(Part(other).columnGeometry[0]->dimension, 6 * char_);
  EXPECT_EQ(Part(other).columnGeometry[1]->dimension, 50);
  EXPECT_EQ(Part(other).columnGeometry[25], nullptr);
}

TEST_F(TableTest, VerticalBarMapsOnlyWhenRowsDoNotFit) {
  // 4 rows of 2 lines fit into 200 pixels, 8 columns of 6 chars into 400.
  Widget table = Make({MakeArg(XsNrowNumber, 4), MakeArg(XsNcolumnNumber, 8)}, 400, 200);
  XsTableWidget tw = reinterpret_cast<XsTableWidget>(table);
  Widget vbar = XsTableVerticalBar(tw), hbar = XsTableHorizontalBar(tw);
  EXPECT_EQ(Part(table).visibleRows, 4);
  EXPECT_FALSE(Viewable(vbar));
  EXPECT_FALSE(Viewable(hbar));

  // Narrower: the columns no longer fit, the horizontal bar maps at the
  // bottom edge with the full width (the vertical one was not mapped).
  XtResizeWidget(table, 150, 200, 0);
  Pump();
  EXPECT_TRUE(Viewable(hbar));
  EXPECT_FALSE(Viewable(vbar));
  quontest::Geometry h = WindowGeometry(hbar);
  EXPECT_EQ(h.x, 0);
  EXPECT_EQ(h.y, 200 - 15);
  EXPECT_EQ(h.width, 150u);

  // Lower: one row no longer fits (the bar's thickness is always kept
  // free); the vertical bar maps at the right edge, shortened by the
  // horizontal bar mapped before.
  const int rowsHeight = 2 * line_ + 3 * 2 * line_ + 15;
  // This height holds the header, exactly three rows and the bar. If line_ is 13, that is 26 + 78
  // + 15 = 119, leaving 78 free pixels, and (78 + 25) / 26 is 3.
  XtResizeWidget(table, 150, rowsHeight, 0);
  Pump();
  EXPECT_EQ(Part(table).visibleRows, 3);
  EXPECT_TRUE(Viewable(vbar));
  quontest::Geometry v = WindowGeometry(vbar);
  EXPECT_EQ(v.x, 150 - 15);
  EXPECT_EQ(v.y, 0);
  // The bottom 15 pixels belong to the horizontal bar, so the vertical one ends above them.
  EXPECT_EQ(v.height, static_cast<unsigned>(rowsHeight - 15));

  // Large again: every row and column fits, both bars go.
  XtResizeWidget(table, 400, 300, 0);
  Pump();
  EXPECT_FALSE(Viewable(vbar));
  EXPECT_FALSE(Viewable(hbar));
}

TEST_F(TableTest, HeaderButtonsSitOnTheirRowsAndColumns) {
  XsRowColGeo second = {2, 30};
  XsRowColGeoList rows[] = {&second, nullptr};
  Widget table = Make({MakeArg(XsNrowGeometry, rows)});
  XsTablePart &t = Part(table);
  quontest::Geometry corner = WindowGeometry(xstable::CornerButton(table));
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(corner.y, 0);
  EXPECT_EQ(corner.width, static_cast<unsigned>(t.rowHeaderWidth));
  EXPECT_EQ(corner.height, static_cast<unsigned>(t.columnHeaderHeight));
  // The buttons are indexed by visible position. With the offset at 0, index 1 is row 2, the one
  // set to 30 pixels, and the button after it shows that its height pushes later rows down.
  quontest::Geometry b1 = WindowGeometry(t.rowButtons[1]), b2 = WindowGeometry(t.rowButtons[2]);
  EXPECT_EQ(b1.y, t.columnHeaderHeight + 2 * line_);
  EXPECT_EQ(b1.height, 30u);
  EXPECT_EQ(b2.y, t.columnHeaderHeight + 2 * line_ + 30);
  quontest::Geometry c1 = WindowGeometry(t.columnButtons[1]);
  EXPECT_EQ(c1.x, t.rowHeaderWidth + 6 * char_);
  EXPECT_EQ(c1.width, static_cast<unsigned>(6 * char_));
  EXPECT_EQ(c1.height, static_cast<unsigned>(t.columnHeaderHeight));
}

TEST_F(TableTest, EnlargingAtTheEndPullsTheOffsetBack) {
  Widget table = Make({MakeArg(XsNrowNumber, 12)}, 300, 200);
  XsTablePart &t = Part(table);
  // The bar is how the test scrolls: XmScrollBarSetValues() with True as its last argument also
  // calls the bar's value-changed callbacks, and the table moves in response to them.
  Widget vbar = XsTableVerticalBar(reinterpret_cast<XsTableWidget>(table));
  // Saved as a copy, because t refers to the live part record and its count changes with the
  // resize.
  const int visible = t.visibleRows;
  ASSERT_LT(visible, 12);
  // Scroll to the end through the bar.
  XmScrollBarSetValues(vbar, 12 - visible, visible, 0, 0, True);
  Pump();
  EXPECT_EQ(t.visibleRowOffset, 12 - visible);
  EXPECT_EQ(Labels(t.rowButtons).front(), std::to_string(12 - visible + 1));

  // Taller: the free space below the last row is filled from above.
  XtResizeWidget(table, 300, 200 + 3 * 2 * line_, 0);
  Pump();
  EXPECT_GT(t.visibleRows, visible);
  EXPECT_LT(t.visibleRowOffset, 12 - visible);
  // If line_ is 13, the first layout shows 7 rows, so the end is at offset 5. Three rows' height
  // more shows 10, and the offset has to drop to 2 for row 12 to stay last.
  EXPECT_EQ(t.visibleRowOffset + t.visibleRows, 12);
  std::vector<std::string> labels = Labels(t.rowButtons);
  ASSERT_EQ(labels.size(), static_cast<size_t>(t.visibleRows));
  for (int i = 0; i < t.visibleRows; i++)
    EXPECT_EQ(labels[i], std::to_string(t.visibleRowOffset + i + 1));
  int value = -1, slider = -1;
  XtVaGetValues(vbar, XmNvalue, &value, XmNsliderSize, &slider, nullptr);
  // The bar keeps its own value, which must be moved back along with the offset, or the next
  // scroll would start from the wrong row.
  EXPECT_EQ(value, t.visibleRowOffset);
  EXPECT_EQ(slider, t.visibleRows);
}

TEST_F(TableTest, AllColumnsFittingForcesOffsetZero) {
  Widget table = Make({MakeArg(XsNcolumnNumber, 6)}, 200, 200);
  XsTablePart &t = Part(table);
  Widget hbar = XsTableHorizontalBar(reinterpret_cast<XsTableWidget>(table));
  XmScrollBarSetValues(hbar, 6 - t.visibleColumns, t.visibleColumns, 0, 0, True);
  Pump();
  // Makes sure that the table really was scrolled; otherwise the zero offset checked after the
  // resize would prove nothing.
  ASSERT_GT(t.visibleColumnOffset, 0);
  XtResizeWidget(table, 500, 200, 0);
  Pump();
  // The new width has room for more than six columns, so the count must stop at the number that
  // exist.
  EXPECT_EQ(t.visibleColumns, 6);
  EXPECT_EQ(t.visibleColumnOffset, 0);
  EXPECT_EQ(Labels(t.columnButtons), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  EXPECT_FALSE(Viewable(hbar));
}

TEST_F(TableTest, ScrollingShiftsAndRelabelsTheRowButtons) {
  Widget table = Make({MakeArg(XsNrowNumber, 100)}, 300, 200);
  XsTablePart &t = Part(table);
  Widget vbar = XsTableVerticalBar(reinterpret_cast<XsTableWidget>(table));
  const int visible = t.visibleRows;
  ASSERT_GT(visible, 2);
  // Captures by reference and so compares against the current offset each time. A failed ASSERT
  // leaves only the lambda, not the test, and the text passed in tells which scroll step failed.
  auto expectLabels = [&](const char *what) {
    std::vector<std::string> labels = Labels(t.rowButtons);
    ASSERT_EQ(labels.size(), static_cast<size_t>(t.visibleRows)) << what;
    for (int i = 0; i < t.visibleRows; i++) {
      EXPECT_EQ(labels[i], std::to_string(t.visibleRowOffset + i + 1)) << what;
      quontest::Geometry g = WindowGeometry(t.rowButtons[i]);
      EXPECT_EQ(g.y, t.columnHeaderHeight + i * 2 * line_) << what;
    }
  };
  // Copies the button pointers, since scrolling reorders the table's list and the old order is
  // needed to follow each widget.
  std::vector<Widget> before(t.rowButtons, t.rowButtons + visible);

  // One row down: the kept buttons move up, the first one comes back at
  // the bottom with the new row.
  XmScrollBarSetValues(vbar, 1, visible, 0, 0, True);
  Pump();
  EXPECT_EQ(t.visibleRowOffset, 1);
  expectLabels("down 1");
  // The widgets are reused, not created again: the list rotates by one, so the second button
  // becomes the first and the old first one ends up last.
  EXPECT_EQ(t.rowButtons[0], before[1]);
  EXPECT_EQ(t.rowButtons[visible - 1], before[0]);

  // A drag by more than a page relabels every button.
  XmScrollBarSetValues(vbar, 50, visible, 0, 0, True);
  Pump();
  EXPECT_EQ(t.visibleRowOffset, 50);
  expectLabels("down 49");

  // Back up by two rows.
  XmScrollBarSetValues(vbar, 48, visible, 0, 0, True);
  Pump();
  EXPECT_EQ(t.visibleRowOffset, 48);
  expectLabels("up 2");

  // The active cell left the view: its field stays unmapped.
  EXPECT_TRUE(t.tableFlags & TF_ACTIVE_HIDDEN);
}

TEST_F(TableTest, ScrollingColumnsKeepsWholeColumnSelectionOnTheButtons) {
  Widget table =
      Make({MakeArg(XsNcolumnNumber, 40), MakeArg(XsNrowNumber, 5), MakeArg(XsNeditable, False)},
           300, 200);
  XsTablePart &t = Part(table);
  // Columns 9..10 (0-based) selected over all rows, out of view: the
  // buttons of the columns that scroll in show the selection.
  t.selectStartRow = 0;
  // Rows 0 to 4 are all five rows, which makes this a selection of whole columns. It is written
  // straight into the part record, so no button shows it until scrolling updates them.
  t.selectEndRow = 4;
  t.selectStartColumn = 9;
  t.selectEndColumn = 10;
  // Together with the check after the scroll this guards the setup: at most columns 0 to 8 are
  // visible now, while later the view has to reach column 10.
  ASSERT_LE(t.visibleColumns, 9);
  Widget hbar = XsTableHorizontalBar(reinterpret_cast<XsTableWidget>(table));
  XmScrollBarSetValues(hbar, 4, t.visibleColumns, 0, 0, True);
  Pump();
  ASSERT_EQ(t.visibleColumnOffset, 4);
  ASSERT_GT(t.visibleColumnOffset + t.visibleColumns, 10);
  for (int i = 0; i < t.visibleColumns; i++) {
    const int column = t.visibleColumnOffset + i;
    // The other buttons must be unset too, so a reused button may not carry over a state from the
    // column it showed before.
    EXPECT_EQ(XmToggleButtonGetState(t.columnButtons[i]), column == 9 || column == 10) << column;
  }
}

TEST_F(TableTest, GeometryAnswers) {
  Widget table = Make({}, 300, 200);
  XtWidgetGeometry proposed = {}, answer = {};
  proposed.request_mode = CWWidth | CWHeight;
  proposed.width = 300;
  proposed.height = 200;
  EXPECT_EQ(XtQueryGeometry(table, &proposed, &answer), XtGeometryYes);
  EXPECT_EQ(answer.request_mode & (CWWidth | CWHeight),
            static_cast<XtGeometryMask>(CWWidth | CWHeight));
  EXPECT_EQ(answer.width, 300);
  EXPECT_EQ(answer.height, 200);
  proposed.width = 500;
  // The table answers with its present size. Under the Xt convention a proposal that matches it
  // gets Yes, and No means that the widget prefers to stay as it is.
  EXPECT_EQ(XtQueryGeometry(table, &proposed, &answer), XtGeometryNo);

  // A child's request is granted as asked, its position ignored.
  Widget field = XsTableInputField(reinterpret_cast<XsTableWidget>(table));
  const Position x = field->core.x;
  XtWidgetGeometry request = {}, reply = {};
  request.request_mode = CWWidth | CWX;
  request.width = 77;
  request.x = 5;
  EXPECT_EQ(XtMakeGeometryRequest(field, &request, &reply), XtGeometryYes);
  EXPECT_EQ(field->core.width, 77);
  EXPECT_EQ(field->core.x, x);
  // With XtCWQueryOnly the request only asks: the answer is Yes, but the field's height must not
  // become 3.
  request.request_mode = CWHeight | XtCWQueryOnly;
  request.height = 3;
  EXPECT_EQ(XtMakeGeometryRequest(field, &request, &reply), XtGeometryYes);
  EXPECT_NE(field->core.height, 3);
}

TEST_F(TableTest, ActionsAreRegisteredByName) {
  Widget table = Make({});
  XtActionList actions = nullptr;
  Cardinal count = 0;
  XtGetActionList(xsTableWidgetClass, &actions, &count);
  std::vector<std::string> names;
  for (Cardinal i = 0; i < count; i++) names.push_back(actions[i].string);
  // XtGetActionList() allocates the array for the caller, who frees it. The names were copied into
  // strings before this.
  XtFree(reinterpret_cast<char *>(actions));
  // Sorted so that the order in which the actions are registered does not matter.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"TableColumnMotion", "TableHideInputField",
                                             "TableProcessBtnDown", "TableProcessBtnMotion",
                                             "TableProcessBtnUp", "TableRowMotion",
                                             "TableSetActiveBackDown", "TableSetActiveBackLeft",
                                             "TableSetActiveBackRight", "TableSetActiveBackUp"}));
  // Hiding the field commits its text to the active cell.
  Widget field = XsTableInputField(reinterpret_cast<XsTableWidget>(table));
  XmTextSetString(field, const_cast<char *>("typed"));
  // The action is called on the input field, not on the table, and without an event, so it has to
  // find its table from the field.
  XtCallActionProc(field, "TableHideInputField", nullptr, nullptr, 0);
  XsCellDataList cell = Part(table).cellMatrix[0][0];
  ASSERT_NE(cell, nullptr);
  char *text = XsCellGetText(cell);
  EXPECT_STREQ(text, "typed");
  XtFree(text);
  // The table was created without cell data, so the committed text makes the first record, which
  // must be both the head of the list and the entry for the active cell.
  EXPECT_EQ(Part(table).cellData, cell);
  EXPECT_TRUE(Part(table).tableFlags & TF_FIELD_HIDDEN);
}

}  // namespace
