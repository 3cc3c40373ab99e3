// Cell records and geometry lists of the XsTable widget: allocation,
// conversion, sorting, comparing, copying, the sorted list of a table and
// the "RowColGeo" converter.
#include <X11/IntrinsicP.h>
#include <Xm/TableP.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/xtest.h"

namespace {

using quontest::App;
using quontest::Dpy;
using quontest::Pump;
using quontest::XTest;

std::string Text(XsCellDataList cell) {
  char *text = XsCellGetText(cell);
  std::string out = text ? text : "<none>";
  XtFree(text);
  return out;
}

// "row,column:text" of every record of a chain.
std::vector<std::string> Chain(XsCellDataList list) {
  // Walks the next pointers up to null, so an empty chain gives an empty vector. The records are
  // only read and stay with the caller.
  std::vector<std::string> out;
  for (; list; list = list->next)
    out.push_back(std::to_string(list->row) + "," + std::to_string(list->column) + ":" +
                  Text(list));
  return out;
}

// The text is built with the tag that XsAllocCellData has set, so a test that wants another tag
// passes a null text and creates the string itself after changing the tag.
XsCellDataList Cell(int row, int column, const char *text) {
  XsCellDataList cell = XsAllocCellData(1);
  cell->row = row;
  cell->column = column;
  if (text) cell->text = XmStringCreate(const_cast<char *>(text), cell->tag);
  return cell;
}

// Sets next on all records but the last, which keeps the null from its allocation. Writing i + 1 <
// size() instead of i < size() - 1 avoids the unsigned wraparound that an empty vector would
// cause.
XsCellDataList Link(std::vector<XsCellDataList> cells) {
  for (size_t i = 0; i + 1 < cells.size(); i++) cells[i]->next = cells[i + 1];
  return cells.empty() ? nullptr : cells[0];
}

TEST(TableCell, AllocGivesTheDefaults) {
  // Counts below 1 still give one record: for 0 and -3 the expected length is max(num, 1) = 1, and
  // for 3 it is 3.
  for (int num : {0, -3, 1, 3}) {
    XsCellDataList list = XsAllocCellData(num);
    int count = 0;
    for (XsCellDataList c = list; c; c = c->next, count++) {
      EXPECT_EQ(c->row, 0);
      EXPECT_EQ(c->column, 0);
      EXPECT_EQ(c->datatype, 0);
      EXPECT_EQ(c->changeable, 1);
      EXPECT_EQ(c->alignment, XmALIGNMENT_CENTER);
      EXPECT_EQ(c->margin_width, 4);
      EXPECT_STREQ(c->tag, XmFONTLIST_DEFAULT_TAG);
      EXPECT_EQ(c->bordermask, 15u);
      EXPECT_EQ(c->text, nullptr);
      EXPECT_EQ(c->pixmap, static_cast<Pixmap>(None));
      EXPECT_EQ(c->functions, nullptr);
      EXPECT_EQ(c->dependants, nullptr);
      EXPECT_EQ(c->user_data, nullptr);
    }
    EXPECT_EQ(count, std::max(num, 1));
    XsFreeCellDataList(nullptr, list);
  }
  // The field is an array of 3 row pointers, each with its own block of 4 null entries. Every row
  // has to be freed before the outer array, which holds the only pointers to them.
  XsCellDataList **field = XsAllocAndInitCellDataField(3, 4);
  for (int r = 0; r < 3; r++) {
    for (int c = 0; c < 4; c++) EXPECT_EQ(field[r][c], nullptr);
    XtFree(reinterpret_cast<char *>(field[r]));
  }
  XtFree(reinterpret_cast<char *>(field));
}

TEST(TableCell, ConvertStringsKeepTheCallersTag) {
  char tag[] = "mytag";
  char a[] = "a", b[] = "b", c[] = "c", d[] = "d";
  char *row0[] = {a, b};
  char *row1[] = {c, d};
  char **rows[] = {row0, row1};
  // The numbers are start row, row count, start column and column count. A start row of -3 counts
  // as 3 and a start column of 0 as 1, so the four strings land on rows 3 to 4 and columns 1 to 2.
  XsCellDataList list = XsConvertStringArrayToCellData(nullptr, rows, tag, -3, 2, 0, 2);
  EXPECT_EQ(Chain(list), (std::vector<std::string>{"3,1:a", "3,2:b", "4,1:c", "4,2:d"}));
  // This compares pointers, not characters: the records refer to the caller's array, which must
  // therefore live as long as they do.
  for (XsCellDataList cell = list; cell; cell = cell->next) EXPECT_EQ(cell->tag, tag);

  // The flat form stops at the first NULL; the rest keep row 0, column 0.
  char *flat[] = {a, b, c, nullptr};
  // Given an existing chain, the call appends to it and returns the same head. Two rows of two
  // columns ask for four records, but only three strings come before the NULL, so the fourth stays
  // at its defaults.
  XsCellDataList more = XsConvertStringListToCellData(list, flat, tag, 5, 2, 2, 2);
  EXPECT_EQ(more, list);
  EXPECT_EQ(Chain(list), (std::vector<std::string>{"3,1:a", "3,2:b", "4,1:c", "4,2:d", "5,2:a",
                                                   "5,3:b", "6,2:c", "0,0:<none>"}));

  // No rows: one default record outside every table.
  XsCellDataList none = XsConvertStringListToCellData(nullptr, flat, tag, 1, 0, 1, 3);
  EXPECT_EQ(Chain(none), (std::vector<std::string>{"0,0:<none>"}));
  XsFreeCellDataList(nullptr, none);
  // Frees the appended records too, since more is the same chain as list.
  XsFreeCellDataList(nullptr, list);
}

TEST(TableCell, GetTextReadsTheFirstSegmentOnly) {
  XmString first = XmStringCreate(const_cast<char *>("first"), const_cast<char *>(""));
  XmString second = XmStringCreate(const_cast<char *>("second"), const_cast<char *>("other"));
  XsCellDataList cell = XsAllocCellData(1);
  // XmStringConcat builds a new string that the cell then owns, which is why both parts can be
  // freed right after it.
  cell->text = XmStringConcat(first, second);
  XmStringFree(first);
  XmStringFree(second);
  EXPECT_EQ(Text(cell), "first");
  EXPECT_EQ(XsCellGetText(nullptr), nullptr);
  XsFreeCellDataList(nullptr, cell);
}

TEST(TableCell, SortKeepsTheLastRecordOfAPosition) {
  // Position 2,5 occurs three times (x, y, z) and 1,3 twice (b, c). The later record wins each
  // time, so six records shrink to three.
  XsCellDataList list = Link({Cell(2, 5, "x"), Cell(1, 3, "b"), Cell(2, 5, "y"), Cell(1, 1, "a"),
                              Cell(2, 5, "z"), Cell(1, 3, "c")});
  // The returned head must replace the old one: the former first record, "x" at 2,5, is no longer
  // part of the result.
  list = XsSortCellDataList(list);
  EXPECT_EQ(Chain(list), (std::vector<std::string>{"1,1:a", "1,3:c", "2,5:z"}));
  XsFreeCellDataList(nullptr, list);
  EXPECT_EQ(XsSortCellDataList(nullptr), nullptr);
  XsCellDataList one = Cell(4, 4, "one");
  EXPECT_EQ(XsSortCellDataList(one), one);
  XsFreeCellDataList(nullptr, one);
}

// Both bodies are empty because the comparison below needs nothing but two different addresses.
void Proc(Widget, XsCellDataList, XtPointer, XsCellProcCallbackStruct *) {}
void OtherProc(Widget, XsCellDataList, XtPointer, XsCellProcCallbackStruct *) {}

TEST(TableCell, CompareChains) {
  // Each change is applied to the head of the second of two equal chains. The lambdas capture
  // nothing, which is what lets them convert to a plain function pointer.
  struct Case {
    const char *what;
    void (*change)(XsCellDataList);
    bool equal;
  } cases[] = {
      {"same", [](XsCellDataList) {}, true},
      {"margin only", [](XsCellDataList c) { c->margin_width = 9; }, true},
      {"user data only", [](XsCellDataList c) { c->user_data = c; }, true},
      {"text",
       [](XsCellDataList c) {
         // The record owns its string, so the old one is released before the pointer is
         // overwritten.
         XmStringFree(c->text);
         c->text = XmStringCreate(const_cast<char *>("other"), c->tag);
       },
       false},
      {"tag", [](XsCellDataList c) { c->tag = const_cast<char *>("other"); }, false},
      {"alignment", [](XsCellDataList c) { c->alignment = XmALIGNMENT_END; }, false},
      {"bordermask", [](XsCellDataList c) { c->bordermask = 0xff; }, false},
      {"column", [](XsCellDataList c) { c->column = 7; }, false},
      {"one record less",
       [](XsCellDataList c) {
         // The tail is freed and then unlinked; without the null, freeing the chain at the end of
         // the loop would reach the released record again.
         XsFreeCellDataList(nullptr, c->next);
         c->next = nullptr;
       },
       false},
  };
  for (const Case &c : cases) {
    // Both chains are built anew for each case, so one change can't influence the next comparison.
    XsCellDataList a = Link({Cell(1, 1, "a"), Cell(1, 2, "b")});
    XsCellDataList b = Link({Cell(1, 1, "a"), Cell(1, 2, "b")});
    c.change(b);
    EXPECT_EQ(static_cast<bool>(XsCellDataListCompare(a, b)), c.equal) << c.what;
    XsFreeCellDataList(nullptr, a);
    XsFreeCellDataList(nullptr, b);
  }
  // Functions: the same procedures in the same number; client data and
  // blocks are not compared, an array on one side only is no difference.
  XsCellDataList a = Cell(1, 1, "a"), b = Cell(1, 1, "a");
  // No entry count is stored anywhere: the second entry, zeroed by XtCalloc, has a null proc and
  // ends the array.
  a->functions = reinterpret_cast<XsCellFunction *>(XtCalloc(2, sizeof(XsCellFunction)));
  a->functions[0].proc = Proc;
  EXPECT_TRUE(XsCellDataListCompare(a, b));
  b->functions = reinterpret_cast<XsCellFunction *>(XtCalloc(2, sizeof(XsCellFunction)));
  b->functions[0].proc = Proc;
  b->functions[0].start_row = 5;
  EXPECT_TRUE(XsCellDataListCompare(a, b));
  b->functions[0].proc = OtherProc;
  EXPECT_FALSE(XsCellDataListCompare(a, b));
  XsFreeCellDataList(nullptr, a);
  XsFreeCellDataList(nullptr, b);
}

class TableCellWidget : public XTest {
 protected:
  Widget Make(int rows, int columns) {
    Widget table =
        XtVaCreateManagedWidget("table", xsTableWidgetClass, form_, XsNrowNumber, rows,
                                XsNcolumnNumber, columns, XmNwidth, 200, XmNheight, 100, nullptr);
    Pump();
    return table;
  }
  // Returns a reference, so tests can rewrite the list head and the matrix directly. The cast is
  // valid only for a widget of xsTableWidgetClass.
  static XsTablePart &Part(Widget w) { return reinterpret_cast<XsTableWidget>(w)->table; }

  // Enters a record the way the table's setters do.
  static XsCellDataList Put(Widget w, int row, int column, const char *text) {
    XsCellDataList cell = Cell(row, column, text);
    XsInsertCellData(w, cell);
    // Rows and columns count from 1, the matrix from 0: cell 1,1 sits in [0][0]. The insertion
    // serves the list only, so the slot is set here. The position must be free, or the slot would
    // lose its earlier record while the list keeps it.
    Part(w).cellMatrix[row - 1][column - 1] = cell;
    return cell;
  }
  static void Take(Widget w, XsCellDataList cell) {
    // The slot is cleared first because its index is read from the record, which callers must not
    // use once it has been removed.
    Part(w).cellMatrix[cell->row - 1][cell->column - 1] = nullptr;
    XsRemoveCellDataFromList(w, cell);
  }
};

TEST_F(TableCellWidget, CopyMakesItsOwnTagAndText) {
  Widget table = Make(5, 5);
  // A std::string serves as the tag so that its characters can be changed later, under the pointer
  // that the cell holds.
  std::string tagText = "copy-tag";
  XsCellDataList cell = Cell(2, 3, nullptr);
  cell->tag = &tagText[0];
  cell->text = XmStringCreate(const_cast<char *>("hello"), cell->tag);
  cell->alignment = XmALIGNMENT_END;
  cell->margin_width = 7;
  cell->bordermask = 0x1f;
  cell->user_data = reinterpret_cast<XtPointer>(0x1234);
  // The single zeroed entry makes an array without procedures. The copy gets no array at all, yet
  // still compares equal, because an array on one side only is no difference.
  cell->functions = reinterpret_cast<XsCellFunction *>(XtCalloc(1, sizeof(XsCellFunction)));
  XsCellDataList copy = XsCopyCellData(table, cell);
  EXPECT_NE(copy->tag, cell->tag);
  EXPECT_STREQ(copy->tag, "copy-tag");
  EXPECT_EQ(Text(copy), "hello");
  EXPECT_EQ(copy->alignment, XmALIGNMENT_END);
  EXPECT_EQ(copy->margin_width, 7);
  EXPECT_EQ(copy->bordermask, 0x1fu);
  EXPECT_EQ(copy->user_data, cell->user_data);
  EXPECT_EQ(copy->functions, nullptr);
  EXPECT_EQ(copy->pixmap, static_cast<Pixmap>(None));
  EXPECT_TRUE(XsCellDataListCompare(cell, copy));
  // A second copy shares the one private tag text.
  XsCellDataList again = XsCopyCellData(table, cell);
  EXPECT_EQ(again->tag, copy->tag);
  // The new text is as long as the old one, 8 characters, so it overwrites the same buffer. The
  // source's tag changes with it, and the copy's must not.
  tagText = "changed!";
  EXPECT_STREQ(copy->tag, "copy-tag");
  XsFreeCellDataList(table, again);
  XsFreeCellDataList(table, copy);

  // An empty tag becomes the default one.
  cell->tag = const_cast<char *>("");
  copy = XsCopyCellData(table, cell);
  EXPECT_STREQ(copy->tag, XmFONTLIST_DEFAULT_TAG);
  XsFreeCellDataList(table, copy);
  XsFreeCellDataList(table, cell);
  EXPECT_EQ(XsCopyCellData(table, nullptr), nullptr);
}

TEST_F(TableCellWidget, CopyOfAPixmapCellCopiesThePicture) {
  Widget table = Make(3, 3);
  Display *dpy = XtDisplay(table);
  XsCellDataList cell = Cell(1, 1, nullptr);
  cell->datatype = XsPIXMAP_TYPE;
  cell->pixmap = XCreatePixmap(dpy, DefaultRootWindow(dpy), 7, 5, table->core.depth);
  XsCellDataList copy = XsCopyCellData(table, cell);
  // Stops the test here if there is no picture, since XGetGeometry on None would raise an X error.
  ASSERT_NE(copy->pixmap, static_cast<Pixmap>(None));
  EXPECT_NE(copy->pixmap, cell->pixmap);
  Window root;
  int x, y;
  unsigned w, h, border, depth;
  XGetGeometry(dpy, copy->pixmap, &root, &x, &y, &w, &h, &border, &depth);
  EXPECT_EQ(w, 7u);
  EXPECT_EQ(h, 5u);
  EXPECT_EQ(copy->text, nullptr);
  XsFreeCellDataList(table, copy);
  XsFreeCellDataList(table, cell);

  // A bitmap (depth 1) is copied as a bitmap, not refused by the server.
  cell = Cell(1, 1, nullptr);
  cell->datatype = XsPIXMAP_TYPE;
  cell->pixmap = XCreatePixmap(dpy, DefaultRootWindow(dpy), 4, 4, 1);
  copy = XsCopyCellData(table, cell);
  // Xlib buffers requests and reports errors late; the sync makes the server process the copy now,
  // so a refusal shows up at this point.
  XSync(dpy, False);
  XGetGeometry(dpy, copy->pixmap, &root, &x, &y, &w, &h, &border, &depth);
  EXPECT_EQ(depth, 1u);
  XsFreeCellDataList(table, copy);
  XsFreeCellDataList(table, cell);
}

TEST_F(TableCellWidget, InsertAndRemoveKeepTheListSorted) {
  Widget table = Make(30, 30);
  std::vector<std::pair<int, int>> order;
  // Rows 1, 4 ... 28 and columns 30, 26 ... 2 give 10 * 8 = 80 records. Positions 1,1 and 30,30
  // and the whole of row 2 stay free for the insertions further down.
  for (int r = 1; r <= 30; r += 3)
    for (int c = 30; c >= 1; c -= 4) order.push_back({r, c});
  std::mt19937 random(7);
  std::shuffle(order.begin(), order.end(), random);
  std::vector<XsCellDataList> cells;
  for (auto &p : order) cells.push_back(Put(table, p.first, p.second, "x"));
  // Checks that list and matrix name the same records, that positions strictly increase, which
  // also rules out duplicates, and that no record is lost or extra.
  auto expectSorted = [&](size_t count) {
    size_t n = 0;
    for (XsCellDataList c = Part(table).cellData; c; c = c->next, n++) {
      EXPECT_EQ(Part(table).cellMatrix[c->row - 1][c->column - 1], c);
      if (c->next) {
        EXPECT_TRUE(c->row < c->next->row ||
                    (c->row == c->next->row && c->column < c->next->column));
      }
    }
    EXPECT_EQ(n, count);
  };
  expectSorted(cells.size());
  // Remove every other record, the head among them, then insert again.
  std::sort(cells.begin(), cells.end(), [](XsCellDataList a, XsCellDataList b) {
    return a->row != b->row ? a->row < b->row : a->column < b->column;
  });
  // Starts at 80 and drops by one per removal. Indexes 0, 2 ... 78 are taken, which leaves 40, and
  // head and tail then make 42.
  size_t left = cells.size();
  for (size_t i = 0; i < cells.size(); i += 2, left--) Take(table, cells[i]);
  expectSorted(left);
  Put(table, 1, 1, "head");
  Put(table, 30, 30, "tail");
  expectSorted(left + 2);
  EXPECT_EQ(Text(Part(table).cellData), "head");

  // A record that is not on the list is left alone.
  XsCellDataList stray = Cell(2, 2, "stray");
  XsRemoveCellDataFromList(table, stray);
  expectSorted(left + 2);
  XsFreeCellDataList(table, stray);

  // The list relinked from outside: the next insertion still finds its place.
  XsCellDataList head = Part(table).cellData;
  Part(table).cellMatrix[head->row - 1][head->column - 1] = nullptr;
  Part(table).cellData = head->next;
  // XsFreeCellDataList frees a whole chain, so the old head has to be cut off before it is
  // released alone.
  head->next = nullptr;
  XsFreeCellDataList(table, head);
  Put(table, 2, 1, "after relink");
  // One record was freed and one added, so the count is unchanged. The new 2,1 belongs behind the
  // remaining records of row 1, not at the head.
  expectSorted(left + 2);
}

// Positions on both sides of every 64th row and column, entered and taken
// in a random order: the list stays sorted and complete at every step.
TEST_F(TableCellWidget, InsertAndRemoveAcrossWideAndTallTables) {
  const int rows = 4200, columns = 130;
  Widget table = Make(rows, columns);
  std::vector<std::pair<int, int>> order;
  for (int r : {1, 2, 63, 64, 65, 128, 129, 4095, 4096, 4097, 4160, 4161, 4200})
    for (int c : {1, 63, 64, 65, 128, 129, 130}) order.push_back({r, c});
  std::mt19937 random(11);
  std::shuffle(order.begin(), order.end(), random);
  std::vector<std::pair<int, int>> held;
  // Pairs compare by row and then by column, which is the order the list must have, so sorting the
  // held positions yields the expected chain.
  auto check = [&] {
    std::vector<std::pair<int, int>> want = held;
    std::sort(want.begin(), want.end());
    std::vector<std::pair<int, int>> got;
    for (XsCellDataList c = Part(table).cellData; c; c = c->next) {
      EXPECT_EQ(Part(table).cellMatrix[c->row - 1][c->column - 1], c);
      got.push_back({c->row, c->column});
    }
    EXPECT_EQ(got, want);
  };
  for (size_t i = 0; i < order.size(); i++) {
    Put(table, order[i].first, order[i].second, "x");
    held.push_back(order[i]);
    if (i % 9 == 0) check();
  }
  check();
  // Take every third one (a record in the last row and column among them)
  // and put some back.
  std::shuffle(held.begin(), held.end(), random);
  // Erasing shifts the rest down by one, so advancing by 2 skips two survivors: the original
  // indexes 0, 3, 6 and so on are taken. The record is looked up before its position is erased.
  for (size_t i = 0; i < held.size();) {
    Take(table, Part(table).cellMatrix[held[i].first - 1][held[i].second - 1]);
    held.erase(held.begin() + i);
    i += 2;
    check();
  }
  // Positions still occupied are skipped, because Put would overwrite their slot.
  for (auto p : std::vector<std::pair<int, int>>{{4200, 130}, {64, 64}, {1, 1}, {4096, 65}})
    if (!Part(table).cellMatrix[p.first - 1][p.second - 1]) {
      Put(table, p.first, p.second, "again");
      held.push_back(p);
    }
  check();
}

// The table's own records are reused once freed: a cell set again after
// its removal reads back its new text and the values of a new record,
// whatever the record it got held before; copies handed out stay the
// caller's.
TEST_F(TableCellWidget, CellsSetAgainAfterRemovalStartAsNewRecords) {
  const int rows = 60, columns = 40;  // more records than one block holds
  Widget table = Make(rows, columns);
  auto text = [](const char *stem, int r, int c) {
    return stem + std::to_string(r) + "." + std::to_string(c);
  };
  XsCellDataList odd = XsAllocCellData(1);
  odd->alignment = XmALIGNMENT_END;
  odd->margin_width = 9;
  odd->bordermask = 0x33;
  odd->changeable = False;
  for (int r = 1; r <= rows; r++)
    for (int c = 1; c <= columns; c++) {
      // The temporary string lives only until the call returns, so the table has to keep its own
      // copy of the text.
      XsTableSetCellString(table, r, c, const_cast<char *>(text("a", r, c).c_str()), False);
      if ((r + c) % 3 == 0) XsTableSetCell(table, r, c, odd, 0);
    }
  // The template can go before the checks, since the cells hold its values themselves.
  XsFreeCellDataList(table, odd);
  for (int r = 1; r <= rows; r++)
    for (int c = 1 + r % 2; c <= columns; c += 2) ASSERT_TRUE(XsTableRemoveCell(table, r, c));
  // Refills backwards from the last cell. Removed cells get new records, while cells still present
  // only change their text and keep their other values.
  for (int r = rows; r >= 1; r--)
    for (int c = columns; c >= 1; c--)
      XsTableSetCellString(table, r, c, const_cast<char *>(text("b", r, c).c_str()), False);
  int listed = 0;
  for (XsCellDataList c = Part(table).cellData; c; c = c->next, listed++) {
    ASSERT_EQ(Part(table).cellMatrix[c->row - 1][c->column - 1], c);
    if (c->next) {
      ASSERT_TRUE(c->row < c->next->row ||
                  (c->row == c->next->row && c->column < c->next->column));
    }
  }
  EXPECT_EQ(listed, rows * columns);
  for (int r = 1; r <= rows; r++)
    for (int c = 1; c <= columns; c++) {
      XsCellDataList copy = XsTableGetCell(table, r, c);
      ASSERT_NE(copy, nullptr);
      EXPECT_EQ(Text(copy), text("b", r, c));
      // Repeats the start column and step of the removal loop. For row 1, column 2 gives 0 and was
      // removed; column 1 gives -1 and was not.
      const bool removed = (c - 1 - r % 2) % 2 == 0;
      // This flag hides the outer pointer of the same name. Cell 1,5 (sum 6) was never removed and
      // keeps the template's values; cell 1,2 (sum 3) had them too, but was removed and must read
      // as default.
      const bool odd = (r + c) % 3 == 0 && !removed;
      EXPECT_EQ(copy->alignment, odd ? XmALIGNMENT_END : XmALIGNMENT_CENTER) << r << "," << c;
      EXPECT_EQ(copy->margin_width, odd ? 9 : 4) << r << "," << c;
      EXPECT_EQ(copy->bordermask, odd ? 0x33u : 15u) << r << "," << c;
      EXPECT_EQ(copy->changeable, odd ? False : True) << r << "," << c;
      XsFreeCellDataList(table, copy);
    }
  ASSERT_TRUE(XsTableRemoveAll(table));
  EXPECT_EQ(Part(table).cellData, nullptr);
  // Inserts into the emptied list, where the new record has to become the head.
  XsTableSetCellString(table, rows, columns, const_cast<char *>("last"), False);
  EXPECT_EQ(Text(Part(table).cellData), "last");
}

TEST_F(TableCellWidget, RemovingTheHeadReleasesItsDependences) {
  Widget table = Make(5, 5);
  XsCellDataList owner = Put(table, 1, 1, "owner");
  owner->functions = reinterpret_cast<XsCellFunction *>(XtCalloc(2, sizeof(XsCellFunction)));
  owner->functions[0] = {Proc, nullptr, 2, 3, 1, 1};  // rows 2..3 of column 1
  // The argument order differs from the function entry above: here it is row, column, row, column,
  // there first row, last row, first column, last column.
  XsSetCellDependence(table, owner, 2, 1, 3, 1);
  // Nothing was put at 2,1 and 3,1; the dependence call itself creates these records and enters
  // them in the matrix.
  XsCellDataList b = Part(table).cellMatrix[1][0], c = Part(table).cellMatrix[2][0];
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(b->dependants, nullptr);
  EXPECT_EQ(b->dependants[0], owner);
  EXPECT_EQ(b->dependants[1], nullptr);
  ASSERT_EQ(Part(table).cellData, owner);

  Take(table, owner);
  // With its last owner gone, the array itself must be null, not merely empty.
  EXPECT_EQ(b->dependants, nullptr);
  EXPECT_EQ(c->dependants, nullptr);
  EXPECT_EQ(Part(table).cellData, b);
}

TEST_F(TableCellWidget, FreeingAChainThatDependsOnItselfTouchesNoFreedRecord) {
  Widget table = Make(5, 5);
  // Two owners that read each other, both on the table's own list.
  XsCellDataList a = Put(table, 1, 1, "a"), b = Put(table, 1, 2, "b");
  for (XsCellDataList o : {a, b}) {
    o->functions = reinterpret_cast<XsCellFunction *>(XtCalloc(2, sizeof(XsCellFunction)));
    // The block covers 1,1 to 1,2, so each owner depends on itself as well as on the other.
    o->functions[0] = {Proc, nullptr, 1, 1, 1, 2};
    XsSetCellDependence(table, o, 1, 1, 1, 2);
  }
  // Destroying the table frees the chain (under the sanitizers a touch of a
  // freed record fails here).
  XtDestroyWidget(table);
  Pump();
}

// ---- the "RowColGeo" resource ---------------------------------------------

std::vector<std::string> Converted(const char *text, bool *ok = nullptr) {
  // The size includes the closing null character. A null text is passed on as size 0 and a null
  // address, which the failure test below relies on.
  XrmValue from = {static_cast<unsigned>(text ? strlen(text) + 1 : 0),
                   reinterpret_cast<XPointer>(const_cast<char *>(text))};
  XsRowColGeoList *list = nullptr;
  XrmValue to = {sizeof list, reinterpret_cast<XPointer>(&list)};
  Boolean done = XsCvtStringToRowColGeo(Dpy(), nullptr, nullptr, &from, &to, nullptr);
  if (ok) *ok = done;
  std::vector<std::string> out;
  // After a failure there is no list to walk or to free.
  if (!done) return out;
  // The list ends with a null pointer. It is read without a null check, so even a text without
  // entries has to yield a list that holds this end mark.
  for (XsRowColGeoList *e = list; *e; e++)
    out.push_back(std::to_string((*e)->number) + ":" + std::to_string((*e)->dimension));
  XsFreeRowColGeoList(list);
  return out;
}

TEST(TableGeometry, ConvertsTheText) {
  using V = std::vector<std::string>;
  // Entries are "number,dimension" separated by semicolons, and the last semicolon is optional.
  // The result is ordered by number, and a repeated number keeps its last dimension: 2,20 and then
  // 2,25 give 2:25.
  struct Case {
    const char *text;
    V expected;
  } cases[] = {
      {"3,20;1,15;2,20;2,25;", V{"1:15", "2:25", "3:20"}},
      {"3,20;1,15;2,20;2,25", V{"1:15", "2:25", "3:20"}},
      {"2,1;2,2;2,3", V{"2:3"}},
      {"1,4;4,7;7,9", V{"1:4", "4:7", "7:9"}},
      {"", V{}},
      {";", V{}},
      // Segments without two numbers and a comma add nothing.
      {"1,10;;x;5;3,30", V{"1:10", "3:30"}},
      {"4,0", V{"4:0"}},
  };
  for (const Case &c : cases) EXPECT_EQ(Converted(c.text), c.expected) << c.text;
}

// Global because an Xt message handler is a plain function without client data, leaving no other
// way to hand over the results.
std::vector<std::string> g_messages;
void CollectMessage(String name, String type, String klass, String text, String *, Cardinal *) {
  g_messages.push_back(std::string(name) + "|" + type + "|" + klass + "|" + text);
}

TEST(TableGeometry, NullTextWarnsAndFails) {
  g_messages.clear();
  // The handler applies to the whole application context, so the old one is put back below. Only
  // EXPECT checks stand in between, as a failing ASSERT would return before that.
  XtErrorMsgHandler old = XtAppSetWarningMsgHandler(App(), CollectMessage);
  // Starts as true, so the false expected below can only come from the converter.
  bool ok = true;
  EXPECT_TRUE(Converted(nullptr, &ok).empty());
  XtAppSetWarningMsgHandler(App(), old);
  EXPECT_FALSE(ok);
  EXPECT_EQ(g_messages,
            (std::vector<std::string>{
                "Resourcestring is empty|cvtStringToRowColGeo|XtToolkitError|erster Test"}));
}

TEST(TableGeometry, ConverterProtocol) {
  char text[] = "1,5";
  XrmValue from = {sizeof text, text};
  // No address: the converter's own holder.
  XrmValue to = {0, nullptr};
  ASSERT_TRUE(XsCvtStringToRowColGeo(Dpy(), nullptr, nullptr, &from, &to, nullptr));
  EXPECT_EQ(to.size, sizeof(XsRowColGeoList *));
  // The address leads to a variable that holds the list, not to the list itself, hence the extra
  // dereference.
  XsRowColGeoList *list = *reinterpret_cast<XsRowColGeoList **>(to.addr);
  EXPECT_EQ(list[0]->dimension, 5);
  // The destructor takes the whole conversion value and releases the list behind it, so
  // XsFreeRowColGeoList is not called here.
  XsCvtStringToRowColGeoDestructor(App(), &to, nullptr, nullptr, nullptr);
  // Too small a destination: the size needed, and False.
  int small = 0;
  XrmValue tiny = {1, reinterpret_cast<XPointer>(&small)};
  EXPECT_FALSE(XsCvtStringToRowColGeo(Dpy(), nullptr, nullptr, &from, &tiny, nullptr));
  EXPECT_EQ(tiny.size, sizeof(XsRowColGeoList *));
}

TEST(TableGeometry, SortKeepsTheLastOfANumber) {
  auto entry = [](int n, int d) {
    XsRowColGeoList e = reinterpret_cast<XsRowColGeoList>(XtMalloc(sizeof(XsRowColGeo)));
    e->number = n;
    e->dimension = static_cast<Dimension>(d);
    return e;
  };
  // Seven zeroed slots for six entries: the last one stays null and marks the end for the sort and
  // for the loop below.
  XsRowColGeoList *list = reinterpret_cast<XsRowColGeoList *>(XtCalloc(7, sizeof(XsRowColGeoList)));
  int given[6][2] = {{5, 1}, {2, 1}, {5, 2}, {2, 2}, {2, 3}, {1, 9}};
  for (int i = 0; i < 6; i++) list[i] = entry(given[i][0], given[i][1]);
  // Sorts in place and returns no new head, unlike XsSortCellDataList. Six entries shrink to
  // three, so the end mark moves up from index 6 to 3.
  XsSortRowColGeo(list);
  std::vector<std::string> out;
  for (XsRowColGeoList *e = list; *e; e++)
    out.push_back(std::to_string((*e)->number) + ":" + std::to_string((*e)->dimension));
  EXPECT_EQ(out, (std::vector<std::string>{"1:9", "2:3", "5:2"}));
  XsFreeRowColGeoList(list);
}

}  // namespace
