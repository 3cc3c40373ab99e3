// The XsTable by program: row sizes, selection and view; cell records by
// mask; copying, moving and removing cells and blocks.
#include <X11/IntrinsicP.h>
#include <Xm/TableP.h>
#include <Xm/Text.h>

#include <string>
#include <vector>

#include "support/xtest.h"
#include "tabletest.h"
#include "widgets/tableint.h"

namespace {

using quontest::Dpy;
using quontest::Pump;
using quontest::XTest;

using tabletest::g_warnings;
using tabletest::Part;
using tabletest::Text;
using tabletest::WarningTrap;

// Frees a field as the table hands it out, or as XsAllocAndInitCellDataField makes it: first the
// records, then each row array, then the array of rows. The two counts must be the field's own, as
// nothing in it marks an end. A record that stands in two places has to be set to null beforehand,
// or it is freed twice.
void FreeField(XsCellDataList **field, int rows, int columns) {
  for (int r = 0; r < rows; r++) {
    // Entries may be null, since a cell without a record gives a null place in the field.
    for (int c = 0; c < columns; c++) XsFreeCellDataList(nullptr, field[r][c]);
    XtFree(reinterpret_cast<char *>(field[r]));
  }
  XtFree(reinterpret_cast<char *>(field));
}

// Shared by the tests below, so a test sets it to 0 right before the change whose runs it counts.
int g_runs = 0;
void Count(Widget, XsCellDataList, XtPointer, XsCellProcCallbackStruct *) { g_runs++; }

class TableProgTest : public tabletest::TableFixture {};

// ---- row sizes, selection, view -----------------------------------------

TEST_F(TableProgTest, RowHeights) {
  Arg pixels[1];
  // With this resource True, the heights passed to XsTableSetRowHeight count pixels; the next test
  // sets it to False and gets lines.
  XtSetArg(pixels[0], const_cast<char *>(XsNrowDimensionType), True);
  Widget table = Make(10, 5, {pixels[0]});
  XsTablePart &t = Part(table);
  // A height of 0 is not refused but raised to 2 pixels, the same result as asking for 2. The call
  // takes row 3 counted from 1, while rowGeometry is indexed from 0, hence entry 2.
  EXPECT_TRUE(XsTableSetRowHeight(table, 3, 0));
  EXPECT_EQ(t.rowGeometry[2]->dimension, 2);
  EXPECT_TRUE(XsTableSetRowHeight(table, 3, 2));
  EXPECT_EQ(t.rowGeometry[2]->dimension, 2);
  EXPECT_TRUE(XsTableSetRowHeight(table, 3, 40));
  EXPECT_EQ(t.rowGeometry[2]->dimension, 40);
  WarningTrap trap;
  // Row 11 lies one past the ten rows and column 0 one before the first, so both ends of the range
  // are tried. A refused call answers False and leaves one warning.
  EXPECT_FALSE(XsTableSetRowHeight(table, 11, 20));
  EXPECT_FALSE(XsTableSetColumnWidth(table, 0, 20));
  ASSERT_EQ(g_warnings.size(), 2u);
  EXPECT_EQ(g_warnings[0], "Function XsTableSetRowHeight: requested row is out of range!");
  EXPECT_EQ(g_warnings[1], "Function XsTableSetColumnWidth: requested row is out of range!");
}

TEST_F(TableProgTest, RowHeightInLinesAndActiveRowOutOfView) {
  Arg lines[1];
  XtSetArg(lines[0], const_cast<char *>(XsNrowDimensionType), False);
  Widget table = Make(10, 30, {lines[0]});
  XsTablePart &t = Part(table);
  // The last argument picks the height of the letter rather than its width, which gives the height
  // of one text line in the table's font.
  const Dimension line = xstable::LetterExtent(table, "W", true);
  EXPECT_TRUE(XsTableSetRowHeight(table, 2, 3));
  // Three lines asked for are stored as pixels, so the geometry holds 3 * line and not 3.
  EXPECT_EQ(t.rowGeometry[1]->dimension, 3 * line);
  EXPECT_TRUE(XsTableSetRowHeight(table, 2, 2));
  EXPECT_EQ(t.rowGeometry[1]->dimension, 2 * line);
  // The active cell (1,1) scrolled out of view to the side.
  EXPECT_TRUE(XsTableSetVisibleColumnOffset(table, 20));
  // Cleared by hand so that the flag found below can come from nothing but the height change of
  // row 1, the row of the active cell.
  t.tableFlags &= ~TF_FIELD_RESIZE;
  EXPECT_TRUE(XsTableSetRowHeight(table, 1, 3));
  EXPECT_TRUE(t.tableFlags & TF_FIELD_RESIZE);
}

TEST_F(TableProgTest, SelectionByProgram) {
  Widget table = Make(10, 6);
  int sr, sc, er, ec;
  // A new table has its active cell at (1,1), and the selection is that single cell. Positions
  // read through this call count from 1.
  ASSERT_TRUE(XsTableGetSelectedPos(table, &sr, &sc, &er, &ec));
  EXPECT_EQ(std::vector<int>({sr, sc, er, ec}), std::vector<int>({1, 1, 1, 1}));
  // This is the one cell with a record inside the block selected next, so the field read back must
  // mix null and filled places.
  XsTableSetCellString(table, 2, 3, const_cast<char *>("b"), False);
  ASSERT_TRUE(XsTableSetSelection(table, 2, 2, 3, 4));
  int rows = 0, columns = 0;
  // The block (2,2) to (3,4) gives 3 - 2 + 1 = 2 rows and 4 - 2 + 1 = 3 columns. Place [0][0] is
  // cell (2,2), which is empty, and [0][1] is cell (2,3), which holds "b".
  XsCellDataList **cells = XsTableGetSelectedCells(table, &rows, &columns);
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(cells[0][0], nullptr);
  ASSERT_NE(cells[0][1], nullptr);
  EXPECT_EQ(cells[0][1]->row, 2);
  // The field belongs to the caller, so it is freed here with the counts the call returned.
  FreeField(cells, 2, 3);
  // activeRow and activeColumn count from 0: the value 1 means row 2 and column 2. Selecting a
  // block has thus made its start cell the active one.
  EXPECT_EQ(Part(table).activeRow, 1);
  EXPECT_EQ(Part(table).activeColumn, 1);
  // Reversed: accepted and stored as given.
  ASSERT_TRUE(XsTableSetSelection(table, 5, 5, 3, 2));
  XsTableGetSelectedPos(table, &sr, &sc, &er, &ec);
  EXPECT_EQ(std::vector<int>({sr, sc, er, ec}), std::vector<int>({5, 5, 3, 2}));
  WarningTrap trap;
  // The stored order is checked when the cells are read: the end (3,2) lies before the start
  // (5,5), so no field comes back and the row count is set to -1. The warning names
  // XsTableGetCells, through which the read goes.
  EXPECT_EQ(XsTableGetSelectedCells(table, &rows, &columns), nullptr);
  EXPECT_EQ(rows, -1);
  // Row 11 does not exist in a table of ten rows; unlike a reversed block, a position outside the
  // table is refused when it is set.
  EXPECT_FALSE(XsTableSetSelection(table, 1, 1, 11, 1));
  ASSERT_EQ(g_warnings.size(), 2u);
  EXPECT_EQ(g_warnings[0],
            "Function XsTableGetCells: missmashed order of the values for the specified frame!");
  EXPECT_EQ(g_warnings[1],
            "Function XsTableSetSelection: the passed in values for the selected space are not "
            "valid!");
  // From the active cell: the block to the end cell.
  ASSERT_TRUE(XsTableSetSelection(table, 5, 5, 6, 6));
  // The start stays at (5,5), active since the call before, and the end moves from (6,6) to (7,6).
  ASSERT_TRUE(XsTableSetSelection(table, 5, 5, 7, 6));
  XsTableGetSelectedPos(table, &sr, &sc, &er, &ec);
  EXPECT_EQ(std::vector<int>({sr, sc, er, ec}), std::vector<int>({5, 5, 7, 6}));
  // Releasing leaves no empty selection: it shrinks to the active cell, so start and end are both
  // (5,5).
  ASSERT_TRUE(XsTableReleaseSelection(table));
  XsTableGetSelectedPos(table, &sr, &sc, &er, &ec);
  EXPECT_EQ(std::vector<int>({sr, sc, er, ec}), std::vector<int>({5, 5, 5, 5}));
}

TEST_F(TableProgTest, ViewByProgram) {
  Widget table = Make(200, 40);
  const int visible = XsTableGetVisibleRows(table);
  // The view must hold more than two rows and fewer than all 200, or the offsets below would not
  // need any scrolling.
  ASSERT_GT(visible, 2);
  ASSERT_LT(visible, 200);
  EXPECT_TRUE(XsTableSetVisibleRowOffset(table, 100));
  int r = 0, c = 0;
  ASSERT_TRUE(XsTableGetFirstVisibleCellPos(table, &r, &c));
  EXPECT_EQ(r, 100);
  EXPECT_EQ(c, 1);
  int value = -1;
  // The offset counts rows from 1, the scroll bar from 0, so row 100 at the top stands at bar
  // value 99. Starting from -1 makes a value that was not fetched show up.
  XtVaGetValues(XsTableVerticalBar(reinterpret_cast<XsTableWidget>(table)), XmNvalue, &value,
                nullptr);
  EXPECT_EQ(value, 99);
  EXPECT_TRUE(XsTableSetVisibleOffset(table, 3, 7));
  XsTableGetFirstVisibleCellPos(table, &r, &c);
  EXPECT_EQ(r, 3);
  EXPECT_EQ(c, 7);
  EXPECT_GT(XsTableGetVisibleColumns(table), 0);
  WarningTrap trap;
  // One past the last row, the same row through the combined call, and column 0: each is refused
  // with a warning under the called function's own name, in this order.
  EXPECT_FALSE(XsTableSetVisibleRowOffset(table, 201));
  EXPECT_FALSE(XsTableSetVisibleOffset(table, 201, 1));
  EXPECT_FALSE(XsTableSetVisibleColumnOffset(table, 0));
  ASSERT_EQ(g_warnings.size(), 3u);
  EXPECT_EQ(g_warnings[0], "Function XsTableSetVisibleRowOffset: the passed in value is out of range!");
  EXPECT_EQ(g_warnings[1], "Function XsTableSetVisibleOffset: the passed in value is out of range!");
  EXPECT_EQ(g_warnings[2],
            "Function XsTableSetVisibleColumnOffset: the passed in value is out of range!");
}

// ---- cell records ----------------------------------------------------------

TEST_F(TableProgTest, RecordMasks) {
  Widget table = Make(6, 6);
  XsTablePart &t = Part(table);
  XsCellDataList given = XsAllocCellData(1);
  given->alignment = XmALIGNMENT_END;
  given->margin_width = 9;
  given->bordermask = 3;
  given->changeable = False;
  given->tag = const_cast<char *>("bold");
  // A mask of 0 takes over all the attributes set above, not none of them. Cell (3,3) had no
  // record, so the call makes one.
  ASSERT_TRUE(XsTableSetCell(table, 3, 3, given, 0));
  // The pointer is kept across the next XsTableSetCell, which must change this record in place;
  // the checks after it read through the same pointer.
  XsCellDataList cell = t.cellMatrix[2][2];
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->alignment, XmALIGNMENT_END);
  EXPECT_EQ(cell->margin_width, 9);
  EXPECT_EQ(cell->bordermask, 3u);
  EXPECT_EQ(cell->changeable, False);
  EXPECT_STREQ(cell->tag, "bold");
  // Equal text at another address: the table holds its own copy of the tag.
  EXPECT_NE(cell->tag, given->tag);
  // Only the alignment.
  given->alignment = XmALIGNMENT_BEGINNING;
  given->margin_width = 1;
  // Both fields of the given record have changed, but the mask names just one. The alignment
  // arrives, while the margin stays at 9 although the record now says 1.
  ASSERT_TRUE(XsTableSetCell(table, 3, 3, given, XsALIGNMENT_MASK));
  EXPECT_EQ(cell->alignment, XmALIGNMENT_BEGINNING);
  EXPECT_EQ(cell->margin_width, 9);
  // A picture datatype empties a string cell with text.
  XsTableSetCellString(table, 4, 4, const_cast<char *>("x"), False);
  given->datatype = XsPIXMAP_TYPE;
  // Text and pixmap belong to different datatypes, so the switch must drop the string "x" and
  // start with no pixmap. XsNO_REDRAW_MASK is combined with the attribute bit in the same
  // argument.
  ASSERT_TRUE(XsTableSetCell(table, 4, 4, given, XsDATATYPE_MASK | XsNO_REDRAW_MASK));
  EXPECT_EQ(t.cellMatrix[3][3]->datatype, XsPIXMAP_TYPE);
  EXPECT_EQ(t.cellMatrix[3][3]->text, nullptr);
  EXPECT_EQ(t.cellMatrix[3][3]->pixmap, static_cast<Pixmap>(None));
  XsFreeCellDataList(nullptr, given);
}

TEST_F(TableProgTest, RecordBlocksAndCopies) {
  Widget table = Make(6, 6);
  XsTablePart &t = Part(table);
  XsCellDataList one = XsAllocCellData(1);
  one->margin_width = 7;
  XsCellDataList **matrix = XsAllocAndInitCellDataField(2, 2);
  matrix[0][0] = one;
  matrix[1][1] = one;
  // matrix[0][0] goes to cell (2,2) and matrix[1][1] to (3,3). The two null places make no
  // records, so (2,3) stays empty.
  ASSERT_TRUE(XsTableSetCells(table, 2, 2, 3, 3, matrix, XsMARGIN_WIDTH_MASK));
  EXPECT_EQ(t.cellMatrix[1][1]->margin_width, 7);
  EXPECT_EQ(t.cellMatrix[1][2], nullptr);
  EXPECT_EQ(t.cellMatrix[2][2]->margin_width, 7);
  // Here a single record serves the whole block (5,5) to (6,6) instead of a matrix with one place
  // for each cell.
  ASSERT_TRUE(XsTableSetCellsByReference(table, 5, 5, 6, 6, one, 0));
  EXPECT_EQ(t.cellMatrix[5][5]->margin_width, 7);
  // Both places point to the same record. Without clearing them FreeField would free it twice, and
  // it is still passed to calls further down.
  matrix[0][0] = matrix[1][1] = nullptr;
  FreeField(matrix, 2, 2);
  // Cell (2,3) had no record until now; attaching a function makes one, which is why the read
  // below finds something.
  XsAddCellFunction(table, 2, 3, Count, nullptr, 1, 1, 1, 1);
  XsCellDataList copy = XsTableGetCell(table, 2, 3);
  ASSERT_NE(copy, nullptr);
  // The copy handed to the caller carries no functions, so freeing it cannot touch those of the
  // table's own record.
  EXPECT_EQ(copy->functions, nullptr);
  XsFreeCellDataList(nullptr, copy);
  // Null is also the plain answer for a cell inside the table that has no record.
  EXPECT_EQ(XsTableGetCell(table, 4, 1), nullptr);
  // Start and end are both part of the block, so equal corners give a field of one row and one
  // column.
  XsCellDataList **single = XsTableGetCells(table, 2, 3, 2, 3);
  ASSERT_NE(single, nullptr);
  ASSERT_NE(single[0][0], nullptr);
  EXPECT_EQ(single[0][0]->column, 3);
  FreeField(single, 1, 1);

  WarningTrap trap;
  EXPECT_FALSE(XsTableSetCell(table, 1, 7, one, 0));
  EXPECT_FALSE(XsTableSetCell(table, 1, 1, nullptr, 0));
  // The reversed corners are reported although the matrix is null as well.
  EXPECT_FALSE(XsTableSetCells(table, 3, 3, 2, 2, nullptr, 0));
  EXPECT_FALSE(XsTableGetCell(table, 7, 1));
  EXPECT_FALSE(XsTableGetCells(table, 1, 1, 1, 7));
  // Six calls fail, but five warnings are expected: this last one, with a null record, answers
  // False without a message.
  EXPECT_FALSE(XsTableSetCellsByReference(table, 1, 1, 2, 2, nullptr, 0));
  const std::vector<std::string> expected = {
      "Function XsTableSetCell: the requested coordinats of the cell are out of the range!",
      "Function XsTableSetCell: passed in cell isn't valid!",
      "Function XsTableSetCells:  missmashed order of the values for the specified frame!",
      " Funtion XsTableGetCell: the request Cell ist out of the initialized Space!\n",
      "Function XsTableGetCells: the passed in values are out of initialize Space!",
  };
  EXPECT_EQ(g_warnings, expected);
  XsFreeCellDataList(nullptr, one);
}

// ---- copy, move, remove ----------------------------------------------------

struct Bounds {
  // Both corners of the block a function reads, counted from 1 and belonging to the block.
  int sr, sc, er, ec;
};

// Needs a record with at least one function, so callers check the functions pointer first.
Bounds FirstBlock(XsCellDataList cell) {
  const XsCellFunction &f = cell->functions[0];
  return {f.start_row, f.start_column, f.end_row, f.end_column};
}

TEST_F(TableProgTest, CopiedFunctionsReadShiftedBlocks) {
  // The read block shifts by the distance from source to destination. From (1,1) to (2,2) that is
  // one row and one column, so (1,2)-(1,3) becomes (2,3)-(2,4). From (3,3) to (1,1) the bounds 1
  // and 2 would become -1 and 0, and both are held at 1. From (2,2) to (3,3), 4 becomes 5, while 5
  // would become 6 in a table of 5 and stays 5.
  struct Case {
    int r, c;
    Bounds reads;
    int dr, dc;
    Bounds expect;
  } cases[] = {
      {1, 1, {1, 2, 1, 3}, 2, 2, {2, 3, 2, 4}},
      {3, 3, {1, 1, 2, 2}, 1, 1, {1, 1, 1, 1}},
      {2, 2, {4, 4, 5, 5}, 3, 3, {5, 5, 5, 5}},  // beyond the table: the bound stays
  };
  for (const Case &k : cases) {
    for (bool move : {false, true}) {
      // A new table for each round, so no record or function of an earlier one can stand in the
      // way.
      Widget table = Make(5, 5);
      XsAddCellFunction(table, k.r, k.c, Count, nullptr, k.reads.sr, k.reads.sc, k.reads.er,
                        k.reads.ec);
      ASSERT_TRUE(move ? XsTableMoveCell(table, k.r, k.c, k.dr, k.dc, False)
                       : XsTableCopyCell(table, k.r, k.c, k.dr, k.dc, False));
      XsCellDataList dest = Part(table).cellMatrix[k.dr - 1][k.dc - 1];
      ASSERT_NE(dest, nullptr);
      ASSERT_NE(dest->functions, nullptr);
      const Bounds b = FirstBlock(dest);
      EXPECT_EQ(std::vector<int>({b.sr, b.sc, b.er, b.ec}),
                std::vector<int>({k.expect.sr, k.expect.sc, k.expect.er, k.expect.ec}))
          << k.r << "," << k.c << (move ? " move" : " copy");
      // A move must leave the source without a record and a copy must leave it in place, so one
      // comparison with the flag covers both.
      EXPECT_EQ(Part(table).cellMatrix[k.r - 1][k.c - 1] == nullptr, move);
      XtDestroyWidget(table);
    }
  }
}

TEST_F(TableProgTest, BlockCopyActsAsASnapshot) {
  Widget table = Make(5, 5);
  const char *texts[] = {"a", "b", "c", "d"};
  // The strings fill the block row by row: "a" and "b" in row 1, "c" and "d" in row 2.
  XsTableSetCellStrings(table, 1, 1, 2, 2, const_cast<String *>(texts), False);
  // Source and destination share column 2. A plain copy from left to right would write "a" into
  // (1,2) and then carry it on to (1,3), where "b" is expected.
  ASSERT_TRUE(XsTableCopyCells(table, 1, 1, 2, 2, 1, 2, False));
  EXPECT_EQ(Text(table, 1, 1), "a");
  EXPECT_EQ(Text(table, 1, 2), "a");
  EXPECT_EQ(Text(table, 1, 3), "b");
  EXPECT_EQ(Text(table, 2, 3), "d");
  // Empty sources empty their destinations.
  ASSERT_TRUE(XsTableCopyCells(table, 4, 4, 2, 2, 1, 1, False));
  EXPECT_EQ(Part(table).cellMatrix[0][0], nullptr);
  EXPECT_EQ(Part(table).cellMatrix[1][1], nullptr);
  // Moving a block down by one row.
  XsTableSetCellString(table, 3, 1, const_cast<char *>("x"), False);
  XsTableSetCellString(table, 4, 1, const_cast<char *>("y"), False);
  // The two sizes are columns first, then rows: 1 wide and 2 high. Cell (4,1) is both the source
  // of "y" and the destination of "x", so "y" must be taken before "x" lands.
  ASSERT_TRUE(XsTableMoveCells(table, 3, 1, 1, 2, 4, 1, False));
  EXPECT_EQ(Part(table).cellMatrix[2][0], nullptr);
  EXPECT_EQ(Text(table, 4, 1), "x");
  EXPECT_EQ(Text(table, 5, 1), "y");

  WarningTrap trap;
  EXPECT_TRUE(XsTableCopyCells(table, 4, 4, 2, 2, 4, 3, False));
  EXPECT_TRUE(g_warnings.empty());
  // Two columns from column 5 would reach column 6, so a destination that does not fit refuses the
  // whole block.
  EXPECT_FALSE(XsTableCopyCells(table, 1, 1, 2, 2, 4, 5, False));
  ASSERT_EQ(g_warnings.size(), 1u);
  EXPECT_EQ(g_warnings[0], "Function XsTableCopyCells: the request Cells ist out of the initialized Space!");
  g_warnings.clear();
  // A source reaching past the edge is treated more mildly: the call still answers True, and the
  // one cell outside, (5,6), is reported by the copy of a single cell.
  EXPECT_TRUE(XsTableCopyCells(table, 5, 5, 2, 1, 1, 1, False));
  ASSERT_EQ(g_warnings.size(), 1u);
  EXPECT_EQ(g_warnings[0], "Function XsTableCopyCell: the request Cell ist out of the initialized Space!");
}

TEST_F(TableProgTest, MoveKeepsOrTakesDependants) {
  Widget table = Make(5, 5);
  XsTablePart &t = Part(table);
  // Besides the function in (5,5) this makes a record for the read cell (1,1), as its dependants
  // list has to live somewhere.
  XsAddCellFunction(table, 5, 5, Count, nullptr, 1, 1, 1, 1);
  XsCellDataList reader = t.cellMatrix[4][4];
  XsCellDataList read = t.cellMatrix[0][0];
  // Onto an empty cell: the moved record keeps its own list.
  ASSERT_TRUE(XsTableMoveCell(table, 1, 1, 2, 2, False));
  // The same record moves, not a copy of it, so the pointer taken before stays good.
  EXPECT_EQ(t.cellMatrix[1][1], read);
  ASSERT_NE(read->dependants, nullptr);
  EXPECT_EQ(read->dependants[0], reader);
  // The owner goes: no list names it any more, and a change runs nothing.
  ASSERT_TRUE(XsTableRemoveCell(table, 5, 5));
  EXPECT_EQ(read->dependants, nullptr);
  g_runs = 0;
  XsTableSetCellString(table, 2, 2, const_cast<char *>("z"), True);
  EXPECT_EQ(g_runs, 0);
  // Onto an occupied cell: the old occupant's list.
  XsAddCellFunction(table, 5, 5, Count, nullptr, 3, 3, 3, 3);
  XsTableSetCellString(table, 4, 4, const_cast<char *>("m"), False);
  ASSERT_TRUE(XsTableMoveCell(table, 4, 4, 3, 3, False));
  ASSERT_NE(t.cellMatrix[2][2]->dependants, nullptr);
  // The owner is read from the matrix again, because the record behind the earlier pointer went
  // with the removal of (5,5).
  EXPECT_EQ(t.cellMatrix[2][2]->dependants[0], t.cellMatrix[4][4]);
  g_runs = 0;
  XsTableSetCellString(table, 3, 3, const_cast<char *>("n"), True);
  EXPECT_EQ(g_runs, 1);
}

TEST_F(TableProgTest, Removing) {
  Widget table = Make(5, 5, {});
  XsTableSetCellString(table, 1, 1, const_cast<char *>("active"), False);
  XsTableSetCellString(table, 2, 2, const_cast<char *>("b"), False);
  Widget field = XsTableInputField(reinterpret_cast<XsTableWidget>(table));
  // Motif returns an allocated copy of the text. It has to be freed with XtFree, and it does not
  // follow later changes, so it is fetched again after the removal.
  char *shown = XmTextGetString(field);
  EXPECT_STREQ(shown, "active");
  XtFree(shown);
  // Cell (1,1) is the active one, so its removal must also empty the input field and put the
  // cursor back to 0.
  ASSERT_TRUE(XsTableRemoveCell(table, 1, 1));
  shown = XmTextGetString(field);
  EXPECT_STREQ(shown, "");
  XtFree(shown);
  EXPECT_EQ(XmTextGetInsertionPosition(field), 0);
  // Reversed bounds remove nothing, yet answer True.
  EXPECT_TRUE(XsTableRemoveCells(table, 3, 3, 2, 2));
  EXPECT_EQ(Text(table, 2, 2), "b");
  EXPECT_TRUE(XsTableRemoveCells(table, 2, 2, 3, 3));
  EXPECT_EQ(Part(table).cellMatrix[1][1], nullptr);
  XsTableSetCellString(table, 4, 4, const_cast<char *>("c"), False);
  // Both ways to reach a cell must be cleared: the chain in cellData and the matrix. A pointer
  // left in either would name a freed record.
  EXPECT_TRUE(XsTableRemoveAll(table));
  EXPECT_EQ(Part(table).cellData, nullptr);
  EXPECT_EQ(Part(table).cellMatrix[3][3], nullptr);
  // An already empty table counts as success too.
  EXPECT_TRUE(XsTableRemoveAll(table));
  WarningTrap trap;
  EXPECT_FALSE(XsTableRemoveCell(table, 6, 1));
  EXPECT_FALSE(XsTableRemoveCells(table, 1, 1, 6, 1));
  ASSERT_EQ(g_warnings.size(), 2u);
  EXPECT_EQ(g_warnings[0], "Function XsTableRemoveCell: specified cell is out of range!");
  EXPECT_EQ(g_warnings[1],
            "Function XsTableRemoveCells: the passed in values for the selected space are not "
            "valid!");
}

}  // namespace
