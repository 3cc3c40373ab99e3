// The XsTable's contents: cell functions and their spreading, the text and
// picture functions, the table text file, and the cells' pixels on the
// private Xvfb.
#include <X11/IntrinsicP.h>
#include <X11/Xutil.h>
#include <Xm/Form.h>
#include <Xm/TableP.h>
#include <Xm/Text.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/process.h"
#include "support/writeplaces.h"
#include "support/xtest.h"
#include "widgets/tableint.h"
#include "tabletest.h"

namespace {

using quontest::App;
using quontest::Dpy;
using quontest::Pump;
using quontest::TempDir;
using quontest::XTest;

using tabletest::g_warnings;
using tabletest::Part;
using tabletest::Text;
using tabletest::WarningTrap;

// Adds nothing of its own: Make, form_ and fonts_ come from the base fixture. The class gives
// these tests their suite name, and TablePixelTest builds on it.
class TableDataTest : public tabletest::TableFixture {};

// ---- cell functions ------------------------------------------------------

struct Call {
  // Kept only to compare which cell ran. The tests do not read through it, because a function may
  // have removed the cell since.
  XsCellDataList cell;
  std::string tag;
  // A copy of the structure, so that the block and the reason can still be checked after the run,
  // when the pointer handed to the function need not be valid any more.
  XsCellProcCallbackStruct data;
};
// Filled by CopyFirst and Noop in the order in which they run. Nothing empties it between tests,
// so a test that counts calls must clear it just before the step it measures.
std::vector<Call> g_calls;

// Sets the owner's text to the text of the block's first cell, or to the
// client data's text when it is given.
void CopyFirst(Widget table, XsCellDataList cell, XtPointer client, XsCellProcCallbackStruct *cd) {
  // The client data is read as a C string here and in Noop, so whoever registers either function
  // must pass null or a terminated text. The call is recorded before the cell's text is touched.
  g_calls.push_back({cell, client ? static_cast<const char *>(client) : "", *cd});
  // Text takes the same 1-based row and column that the callback data carries. For a cell without
  // text it gives "<null>", which would then be stored as ordinary text. The std::string holds its
  // own copy, so freeing the cell's old text below cannot harm it.
  std::string value = client ? static_cast<const char *>(client)
                             : Text(table, cd->start_row, cd->start_column);
  if (cell->text) XmStringFree(cell->text);
  // The new string uses the cell's own tag, and the pointer replaces the one just freed. Freeing
  // without replacing it would leave the cell with a dangling text.
  cell->text = XmStringCreate(const_cast<char *>(value.c_str()), cell->tag);
}

void Noop(Widget, XsCellDataList cell, XtPointer client, XsCellProcCallbackStruct *cd) {
  g_calls.push_back({cell, client ? static_cast<const char *>(client) : "", *cd});
}

// Counts how often the owner stands in the cell's list of dependants, a pointer array that ends
// with a null entry. A missing record or a missing list counts as 0, and repeated entries count
// separately, so four registrations on one cell give 4.
int DependantCount(XsCellDataList cell, XsCellDataList owner) {
  int n = 0;
  for (XsCellDataList *d = cell ? cell->dependants : nullptr; d && *d; d++) n += *d == owner;
  return n;
}

// Checks the bookkeeping of one registration: the cell (5,4) reads the block from (1,1) to (3,1).
// The public calls count rows and columns from 1 while cellMatrix counts from 0, so the owner is
// cellMatrix[4][3].
TEST_F(TableDataTest, FunctionBlockCreatesRecordsAndListsTheOwner) {
  Widget table = Make(5, 4);
  XsAddCellFunction(table, 5, 4, CopyFirst, nullptr, 1, 1, 3, 1);
  XsTablePart &t = Part(table);
  XsCellDataList owner = t.cellMatrix[4][3];
  ASSERT_NE(owner, nullptr);
  ASSERT_NE(owner->functions, nullptr);
  EXPECT_EQ(owner->functions[0].start_row, 1);
  EXPECT_EQ(owner->functions[0].end_row, 3);
  // The function list has no separate length here: an entry whose proc is null ends it.
  EXPECT_EQ(owner->functions[1].proc, nullptr);
  for (int r = 0; r < 3; r++) EXPECT_EQ(DependantCount(t.cellMatrix[r][0], owner), 1) << r;
  // The cell below the block and the one to its right have no record. Registering makes records
  // for the block and the owner, not for cells around them.
  EXPECT_EQ(t.cellMatrix[3][0], nullptr);
  EXPECT_EQ(t.cellMatrix[0][1], nullptr);
  // Nothing ran yet: the owner has no text.
  EXPECT_EQ(Text(table, 5, 4), "<null>");
  // The block is passed as zeros although the function was registered for rows 1 to 3, and it is
  // still removed: function and client data alone pick the entry.
  XsRemoveCellFunction(table, 5, 4, CopyFirst, nullptr, 0, 0, 0, 0);
  EXPECT_EQ(owner->functions, nullptr);
  // The source cells keep their records after the removal. Their dependants go back to a null
  // pointer, not to an allocated list with nothing in it.
  for (int r = 0; r < 3; r++) EXPECT_EQ(t.cellMatrix[r][0]->dependants, nullptr);
}

// Uses a chain of two copies to show when a change travels on. A run is triggered by notification,
// but the next link runs only if the function left a different text behind.
TEST_F(TableDataTest, ChangesSpreadOnlyWhileTextsChange) {
  Widget table = Make(4, 4);
  // A (1,2) reads B (1,1); C (1,3) reads A.
  XsAddCellFunction(table, 1, 2, CopyFirst, nullptr, 1, 1, 1, 1);
  XsAddCellFunction(table, 1, 3, CopyFirst, nullptr, 1, 2, 1, 2);
  XsCellDataList a = Part(table).cellMatrix[0][1], c = Part(table).cellMatrix[0][2];
  g_calls.clear();
  EXPECT_TRUE(XsTableSetCellString(table, 1, 1, const_cast<char *>("b1"), True));
  // Setting B to "b1" runs A with the set reason. A's text goes from nothing to "b1", so C runs
  // next with the changed reason, and its callback data names A, row 1 and column 2, as the
  // source.
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].cell, a);
  EXPECT_EQ(g_calls[0].data.reason, XsCELL_SET_REASON);
  EXPECT_EQ(g_calls[1].cell, c);
  EXPECT_EQ(g_calls[1].data.reason, XsCELL_CHANGED_REASON);
  EXPECT_EQ(g_calls[1].data.start_row, 1);
  EXPECT_EQ(g_calls[1].data.start_column, 2);
  EXPECT_EQ(Text(table, 1, 3), "b1");
  // The same text again: A runs, its text stays, C does not run.
  g_calls.clear();
  // The setter notifies even though B's text is equal to the old one, hence one call. The
  // comparison that stops the spreading is made on A's text after its function ran.
  XsTableSetCellString(table, 1, 1, const_cast<char *>("b1"), True);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].cell, a);
  // Block setters notify with reason 2.
  g_calls.clear();
  String values[] = {const_cast<char *>("b2")};
  EXPECT_TRUE(XsTableSetCellStrings(table, 1, 1, 1, 1, values, True));
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].data.reason, XsCELL_CHANGED_REASON);
  // Without notify nothing runs.
  g_calls.clear();
  XsTableSetCellString(table, 1, 1, const_cast<char *>("b3"), False);
  EXPECT_TRUE(g_calls.empty());
  // autoCalculate False runs nothing.
  XtVaSetValues(table, XsNautoCalculate, False, nullptr);
  XsTableSetCellString(table, 1, 1, const_cast<char *>("b4"), True);
  EXPECT_TRUE(g_calls.empty());
  // C still holds the last text that was spread. Neither "b3", set without notification, nor "b4",
  // set with autoCalculate off, has reached it.
  EXPECT_EQ(Text(table, 1, 3), "b2");
}

// Registers four functions on one owner, two of them identical, and removes that pair with a
// single call. The other two must stay in the order in which they were added.
TEST_F(TableDataTest, RemovingKeepsOtherFunctionsInOrder) {
  Widget table = Make(4, 4);
  // Two separate arrays, because the client data is matched by address. Noop also reads them as
  // text, so they are terminated strings.
  static char one[] = "1", two[] = "2";
  XsAddCellFunction(table, 2, 2, Noop, one, 1, 1, 1, 1);
  XsAddCellFunction(table, 2, 2, Noop, two, 1, 1, 1, 1);
  XsAddCellFunction(table, 2, 2, Noop, one, 1, 1, 1, 1);
  XsAddCellFunction(table, 2, 2, CopyFirst, one, 1, 1, 1, 1);
  XsCellDataList owner = Part(table).cellMatrix[1][1];
  // Each registration adds its own entry to the source cell, even when owner and block are the
  // same: four functions, four entries.
  EXPECT_EQ(DependantCount(Part(table).cellMatrix[0][0], owner), 4);
  // Function and client data must both match. Noop with "two" fails on the data and CopyFirst with
  // "one" fails on the function, so those two stay and the two identical entries go.
  XsRemoveCellFunction(table, 2, 2, Noop, one, 0, 0, 0, 0);
  ASSERT_NE(owner->functions, nullptr);
  EXPECT_EQ(owner->functions[0].proc, Noop);
  EXPECT_EQ(owner->functions[0].client_data, two);
  EXPECT_EQ(owner->functions[1].proc, CopyFirst);
  EXPECT_EQ(owner->functions[2].proc, nullptr);
    // The functions left still read the cell: each release takes one entry.
  EXPECT_EQ(DependantCount(Part(table).cellMatrix[0][0], owner), 2);
}

// Removes cells of the table while functions run: its own cell (0), the
// cell the run comes to next (1), or the rest of its row (2).
void Remover(Widget table, XsCellDataList cell, XtPointer client, XsCellProcCallbackStruct *) {
  // The client data points to the kind in the test's case table, which has to stay alive for as
  // long as the function is registered.
  const int kind = *static_cast<int *>(client);
  // Returns straight after the removal: the record passed in as cell has just been taken out of
  // the table, so the text handling at the end must not touch it.
  if (kind == 0) {
    XsTableRemoveCell(table, cell->row, cell->column);
    return;
  }
  // Only another cell is removed in kinds 1 and 2, so the function's own record is still there to
  // take the new text "r" below.
  if (kind == 1) XsTableRemoveCell(table, 2, 2);
  if (kind == 2) XsTableRemoveCells(table, 2, 2, 2, 4);
  if (cell->text) XmStringFree(cell->text);
  cell->text = XmStringCreate(const_cast<char *>("r"), cell->tag);
}

// Runs each kind of removal through the single-cell setter and the block setter. After (1,1)
// becomes "x" the cells (2,1), (2,2) and (2,3) should run in turn, with the remover in the first
// of them. In kind 1, for example, (2,1) gets "r", (2,2) is gone, and (2,3) still copies "x".
TEST_F(TableDataTest, FunctionsMayRemoveCellsWhileTheyRun) {
  struct Case {
    int kind;
    const char *texts[3];  // row 2, columns 1 to 3, after the run
  } cases[] = {
      {0, {"<null>", "x", "x"}},
      {1, {"r", "<null>", "x"}},
      {2, {"r", "<null>", "<null>"}},
  };
  static char after[] = "after";
  // Taken by reference, since the address of kind is handed to the table as client data. A copy
  // per loop round would be a different object each time.
  for (Case &c : cases) {
    for (bool block : {false, true}) {
      SCOPED_TRACE(std::to_string(c.kind) + (block ? " block" : " cell"));
      Widget table = Make(4, 4);
      // Row 2 reads (1,1) in column order; the remover's cell has a second
      // function that comes after it.
      XsAddCellFunction(table, 2, 1, Remover, &c.kind, 1, 1, 1, 1);
      // This function reads (3,1), which does not change, and is still expected to run: a change
      // in one source cell runs the owner's whole function list, not just the entry for that cell.
      XsAddCellFunction(table, 2, 1, Noop, after, 3, 1, 3, 1);
      XsAddCellFunction(table, 2, 2, CopyFirst, nullptr, 1, 1, 1, 1);
      XsAddCellFunction(table, 2, 3, CopyFirst, nullptr, 1, 1, 1, 1);
      g_calls.clear();
      if (block) {
        String values[] = {const_cast<char *>("x")};
        EXPECT_TRUE(XsTableSetCellStrings(table, 1, 1, 1, 1, values, True));
      } else {
        EXPECT_TRUE(XsTableSetCellString(table, 1, 1, const_cast<char *>("x"), True));
      }
      for (int col = 1; col <= 3; col++) EXPECT_EQ(Text(table, 2, col), c.texts[col - 1]) << col;
      int ran_after = 0;
      for (const Call &call : g_calls) ran_after += call.tag == "after";
      // When the owner removes itself, the rest of its list must not run, hence 0. When it removes
      // other cells its second function still follows, hence 1. The count is taken before the
      // second text is set, which would run the list again.
      EXPECT_EQ(ran_after, c.kind == 0 ? 0 : 1);
      // The table goes on working: a new text reaches the cells left.
      XsTableSetCellString(table, 1, 1, const_cast<char *>("y"), True);
      // The functions are still registered, so the remover runs a second time here. (2,3) is gone
      // only in kind 2; in the other two it copies the new text.
      EXPECT_EQ(Text(table, 2, 3), c.kind == 2 ? "<null>" : "y");
      XtDestroyWidget(table);
    }
  }
}

// A cell function that destroys its table (or the table's parent), and a
// timer that calls an entry point that runs it: outside event dispatch the
// toolkit destroys the table at once, inside the function run.
void Destroyer(Widget table, XsCellDataList, XtPointer client, XsCellProcCallbackStruct *) {
  // The client data is used only as a switch: null destroys the table, any other pointer its
  // parent. The value behind the pointer is not read.
  XtDestroyWidget(client ? XtParent(table) : table);
}

void TableGoneCb(Widget, XtPointer client, XtPointer) { *static_cast<bool *>(client) = true; }

// The input field holds a typed text for the active cell (1,1).
void TypeIntoField(Widget table) {
  // Writes into the input field without leaving the cell, so the text is still pending. An entry
  // point that then moves the active cell or hides the field has to store it in (1,1), and that is
  // what sets off the functions.
  XmTextSetString(XsTableInputField(reinterpret_cast<XsTableWidget>(table)),
                  const_cast<char *>("typed"));
}

// Runs an action of the table by name, without translations or a real key press. The event may
// stay null for actions that need no position; the pointer action gets one that the caller filled
// in.
void CallAction(Widget table, const char *action, XEvent *event = nullptr) {
  XtCallActionProc(table, const_cast<char *>(action), event, nullptr, 0);
}

// One row of the table of entry points. The first three members are fixed per row, with prepare
// optional; table and ran are set anew for each round, because the row's address is what the timer
// gets.
struct EntryRun {
  const char *name;
  void (*run)(Widget table);
  void (*prepare)(Widget table) = nullptr;
  Widget table = nullptr;
  bool ran = false;
};

// Sets ran only after the entry point has come back. The test therefore sees not just that the
// table was destroyed, but also that the call returned from a table destroyed beneath it.
void RunEntry(XtPointer client, XtIntervalId *) {
  auto *run = static_cast<EntryRun *>(client);
  run->run(run->table);
  run->ran = true;
}

// Every entry point that runs cell functions, called from a timer.
TEST_F(TableDataTest, AFunctionMayDestroyItsTableFromATimer) {
  // These are static so that the lambdas can use them without a capture. A lambda that captures
  // would not convert to the plain function pointers in EntryRun.
  static char x[] = "x";
  static String one[] = {x};
  static String *area[] = {one};
  EntryRun runs[] = {
      {"cell", [](Widget t) { EXPECT_TRUE(XsTableSetCellString(t, 1, 1, x, True)); }},
      {"cells", [](Widget t) { EXPECT_TRUE(XsTableSetCellStrings(t, 1, 1, 1, 1, one, True)); }},
      {"area", [](Widget t) { EXPECT_TRUE(XsTableSetCellStringArea(t, 1, 1, 1, 1, area, True)); }},
      {"copy", [](Widget t) { EXPECT_TRUE(XsTableCopyCell(t, 3, 3, 1, 2, True)); }},
      {"move", [](Widget t) { EXPECT_TRUE(XsTableMoveCell(t, 3, 3, 1, 2, True)); }},
      {"copy block", [](Widget t) { EXPECT_TRUE(XsTableCopyCells(t, 3, 3, 2, 1, 1, 2, True)); }},
      {"move block", [](Widget t) { EXPECT_TRUE(XsTableMoveCells(t, 3, 3, 2, 1, 1, 2, True)); }},
      {"call list",
       [](Widget t) {
         // (1,2) is the cell that carries Destroyer, so calling its list directly reaches the
         // destruction without any change of text.
         XsCellDataList owner = Part(t).cellMatrix[0][1];
         XsCallCellFunctionList(t, owner, owner->functions, nullptr);
       }},
      {"autoCalculate", [](Widget t) { XtVaSetValues(t, XsNautoCalculate, True, nullptr); },
       [](Widget t) { XtVaSetValues(t, XsNautoCalculate, False, nullptr); }},
      {"selection", [](Widget t) { EXPECT_TRUE(XsTableSetSelection(t, 2, 2, 3, 3)); },
       TypeIntoField},
      {"key down", [](Widget t) { CallAction(t, "TableSetActiveBackDown"); }, TypeIntoField},
      {"key right", [](Widget t) { CallAction(t, "TableSetActiveBackRight"); }, TypeIntoField},
      {"hide field", [](Widget t) { CallAction(t, "TableHideInputField"); }, TypeIntoField},
      {"pointer press",
       [](Widget t) {
         // The event starts zeroed and gets just a type, display, window and position. The helpers
         // count from 0, so index 1 plus two pixels lands inside cell (2,2), away from the active
         // cell (1,1), and the press leaves the edited cell.
         XEvent press = {};
         press.xbutton.type = ButtonPress;
         press.xbutton.display = XtDisplay(t);
         press.xbutton.window = XtWindow(t);
         press.xbutton.x = xstable::ColumnLeft(t, 1) + 2;
         press.xbutton.y = xstable::RowTop(t, 1) + 2;
         CallAction(t, "TableProcessBtnDown", &press);
       },
       TypeIntoField},
      {"row button",
       [](Widget t) { XtCallCallbacks(Part(t).rowButtons[1], XmNarmCallback, nullptr); },
       TypeIntoField},
      {"column button",
       [](Widget t) { XtCallCallbacks(Part(t).columnButtons[1], XmNarmCallback, nullptr); },
       TypeIntoField},
  };
  // Only the address matters: it is a non-null client data that makes Destroyer take the parent.
  static int parent_flag = 1;
  for (bool parent : {false, true}) {
    // Every entry point runs twice, once with the table destroyed and once with its parent. A
    // fresh table is built each time, as the previous one is gone by then.
    for (EntryRun &run : runs) {
      SCOPED_TRACE(std::string(run.name) + (parent ? ", parent destroyed" : ""));
      // A form of its own between the fixture's form and the table, so that destroying the table's
      // parent does not take form_ with it.
      Widget holder = XmCreateForm(form_, const_cast<char *>("holder"), nullptr, 0);
      XtManageChild(holder);
      Widget table = Make(4, 4, {{const_cast<char *>(XsNshowIndicator), True}}, holder);
      // The destroy callback writes to this local. It must not go out of scope before the table is
      // gone, and the wait for gone further down sees to that.
      bool gone = false;
      XtAddCallback(table, XmNdestroyCallback, TableGoneCb, &gone);
      // Every cell holds a record from the table's record pool, some with
      // functions of their own: all of them are set aside during the run.
      for (int r = 1; r <= 4; r++)
        for (int c = 1; c <= 4; c++) XsTableSetCellString(table, r, c, x, False);
      XtPointer which = parent ? &parent_flag : nullptr;
      XsAddCellFunction(table, 4, 4, Noop, nullptr, 2, 1, 2, 4);
      // Setting (1,1) reaches this Destroyer directly. The Noop on (1,3) reads (1,2), and the one
      // on (4,4) reads row 2, so there are further functions and dependants in the table when it
      // goes.
      XsAddCellFunction(table, 1, 2, Destroyer, which, 1, 1, 1, 1);
      XsAddCellFunction(table, 1, 3, Noop, nullptr, 1, 2, 1, 2);
      // The copy and move entries name (3,3) and (1,2), and both of these cells carry Destroyer.
      XsAddCellFunction(table, 3, 3, Destroyer, which, 1, 1, 1, 1);
      // Comes after the functions are registered and before the timer is started: it leaves a
      // typed text pending or switches autoCalculate off, and the entry point then sets off the
      // run.
      if (run.prepare) run.prepare(table);
      run.table = table;
      run.ran = false;
      // With a delay of 0 the timer fires as soon as the event loop is pumped. The callback runs
      // outside the dispatch of any event, so XtDestroyWidget does its work at once instead of
      // putting it off.
      XtAppAddTimeOut(App(), 0, RunEntry, &run);
      // Turning autoCalculate on runs the functions from a timer of its own.
      ASSERT_TRUE(quontest::PumpUntil([&] { return run.ran && gone; }));
      // In the parent round the function has already destroyed the holder, and a second destroy
      // would use a freed widget.
      if (!parent) XtDestroyWidget(holder);
      // The next table takes records from a pool of its own, and works.
      Widget next = Make(2, 2);
      XsAddCellFunction(next, 2, 2, CopyFirst, nullptr, 1, 1, 1, 1);
      EXPECT_TRUE(XsTableSetCellString(next, 1, 1, x, True));
      EXPECT_EQ(Text(next, 2, 2), "x");
      XtDestroyWidget(next);
    }
  }
}

// Makes one bad call after another and compares the warnings as a whole list. Order, number and
// exact wording all count, so a changed message or an extra warning fails the test.
TEST_F(TableDataTest, FunctionMessages) {
  Widget table = Make(3, 3);
  WarningTrap trap;
  XsAddCellFunction(form_, 1, 1, Noop, nullptr, 1, 1, 1, 1);
  XsAddCellFunction(table, 4, 1, Noop, nullptr, 1, 1, 1, 1);
  XsAddCellFunction(table, 1, 1, Noop, nullptr, 1, 1, 4, 1);
  // Removing from a widget that is not a table warns with a single space, the fourth entry in the
  // list. The fifth, for column 0, carries the same text as the out-of-range registration.
  XsRemoveCellFunction(form_, 1, 1, Noop, nullptr, 0, 0, 0, 0);
  XsRemoveCellFunction(table, 1, 0, Noop, nullptr, 0, 0, 0, 0);
  XsReleaseCellDependence(form_, nullptr, 1, 1, 1, 1);
  XsSetCellDependence(form_, nullptr, 1, 1, 1, 1);
  XsCallCellFunctionList(table, Part(table).cellMatrix[0][0], nullptr, nullptr);
  const std::vector<std::string> expected = {
      "XsAddCellFunction: This Funtion is just usefull on Widgets that are subclasses of XsTable!",
      "XsAddCellFunction: the requested cell is out of range!",
      "XsAddCellFunction: the requested frame of depend cells is out of range!",
      " ",
      "XsAddCellFunction: the requested cell is out of range!",
      "XsRealseCellDependence: This Funtion is just usefull on Widgets that are subclasses of "
      "XsTable!",
      "XsSetCellDependence: This Funtion is just usefull on Widgets that are subclasses of "
      "XsTable!",
      "XsCallCellFuntionList: This function just make sense on a object that is a subclass of "
      "XsTableClass\n\t\t\t\t\t\t and when it called with a functionlist which is not equal NULL!"};
  EXPECT_EQ(g_warnings, expected);
}

// Two owners that read each other and always change their texts.
void Count(Widget, XsCellDataList cell, XtPointer, XsCellProcCallbackStruct *) {
  // The counter is shared by both cells and goes on from one run to the next, so each call writes
  // a number not used before. The text thus differs every time, and the spreading cannot end
  // because a text stayed the same.
  static int n = 0;
  std::string value = std::to_string(++n);
  if (cell->text) XmStringFree(cell->text);
  cell->text = XmStringCreate(const_cast<char *>(value.c_str()), cell->tag);
}

// (1,1) reads (1,2) and (1,2) reads (1,1), so setting one runs the other without end. The table
// has to break the circle itself; the setter still returns True, since the text was stored.
TEST_F(TableDataTest, EndlessSpreadingStopsWithOneWarning) {
  Widget table = Make(3, 3);
  XsAddCellFunction(table, 1, 1, Count, nullptr, 1, 2, 1, 2);
  XsAddCellFunction(table, 1, 2, Count, nullptr, 1, 1, 1, 1);
  WarningTrap trap;
  EXPECT_TRUE(XsTableSetCellString(table, 1, 2, const_cast<char *>("go"), True));
  EXPECT_EQ(g_warnings.size(), 1u);
  // Emptied so that the second set is measured alone. It warns once again, so the stop applies to
  // each run and does not silence the cells for good.
  g_warnings.clear();
  EXPECT_TRUE(XsTableSetCellString(table, 1, 2, const_cast<char *>("again"), True));
  EXPECT_EQ(g_warnings.size(), 1u);
}

// ---- texts and pictures ----------------------------------------------------

TEST_F(TableDataTest, TextMessagesExactly) {
  Widget table = Make(3, 3);
  Pixmap pixmap = XCreatePixmap(Dpy(), DefaultRootWindow(Dpy()), 4, 4, table->core.depth);
  WarningTrap trap;
  // The smallest valid values for the two block setters: one flat array of texts, and an array of
  // row pointers that holds one row. The refused calls therefore fail on the widget or the range,
  // not on the values.
  String one[] = {const_cast<char *>("x")};
  String *area[] = {one};
  EXPECT_FALSE(XsTableSetCellString(form_, 1, 1, one[0], False));
  // Rows 0 and 4 lie just outside a table of three rows, whose valid range is 1 to 3. Both ends
  // give the same message.
  EXPECT_FALSE(XsTableSetCellString(table, 0, 1, one[0], False));
  EXPECT_FALSE(XsTableSetCellString(table, 4, 1, one[0], False));
  EXPECT_FALSE(XsTableSetCellStrings(form_, 1, 1, 1, 1, one, False));
  EXPECT_FALSE(XsTableSetCellStrings(table, 1, 1, 1, 4, one, False));
  // The first row, 2, is greater than the last, 1. The setters refuse such a block, while
  // XsTableGetCellStringArea exchanges the ends and goes on.
  EXPECT_FALSE(XsTableSetCellStrings(table, 2, 1, 1, 1, one, False));
  EXPECT_FALSE(XsTableSetCellStringArea(form_, 1, 1, 1, 1, area, False));
  EXPECT_FALSE(XsTableSetCellStringArea(table, 1, 1, 4, 1, area, False));
  EXPECT_FALSE(XsTableSetCellStringArea(table, 1, 2, 1, 1, area, False));
  EXPECT_EQ(XsTableGetCellString(form_, 1, 1), nullptr);
  EXPECT_EQ(XsTableGetCellString(table, 1, 4), nullptr);
  EXPECT_EQ(XsTableGetCellStringArea(form_, 1, 1, 1, 1), nullptr);
  EXPECT_EQ(XsTableGetCellStringArea(table, 0, 1, 1, 1), nullptr);
  EXPECT_FALSE(XsTableSetCellPixmap(form_, 1, 1, pixmap));
  EXPECT_FALSE(XsTableSetCellPixmap(table, 1, 4, pixmap));
  // This call succeeds and adds no warning. It turns (1,1) into a picture cell, so the read that
  // follows returns null and gives the last message in the list.
  EXPECT_TRUE(XsTableSetCellPixmap(table, 1, 1, pixmap));
  EXPECT_EQ(XsTableGetCellString(table, 1, 1), nullptr);
  const std::vector<std::string> expected = {
      "Function  XsTableSetCellString: the first argument passed in, must be a subclass of "
      "XsTable!",
      "Function  XsTableSetCellString: requested cell is out of range!",
      "Function  XsTableSetCellString: requested cell is out of range!",
      "Function XsTableSetCellStrings: the first argument passed in, must be a subclass of "
      "XsTable!",
      "Function XsTableSetCellStrings: requested cells are out of range!",
      "Function XsTableSetCellStrings: begin and end of the requested cells maybe exchanged!",
      "Function XsTableSetCellStringArea: the first argument passed in, must be a subclass of "
      "XsTable!",
      "Function XsTableSetCellStringArea: requested cells are out of range!",
      "Function XsTableSetCellStringArea: begin and end of the requested cells maybe exchanged!",
      "Function XsTableGetCellString: the first argument passed in, must be a subclass of "
      "XsTable!",
      "Function XsTableGetCellString: requested cell is out of range!",
      "Function XsTableGetCellStringArea: the first argument passed in, must be a subclass of "
      "XsTable!",
      "Function XsTableGetCellStringArea: requested cells are out of range!",
      "Function XsTableSetCell: the first argument passed in, must be a subclass of XsTable!\n",
      "Function  XsTableSetCellPixmap: requested cell is out of range!",
      "Function XsTableGetCellString: the requested cell has the rong datatpye!"};
  // Fifteen refused calls and the read of the picture cell make sixteen warnings, listed in the
  // order of the calls.
  EXPECT_EQ(g_warnings, expected);
  XFreePixmap(Dpy(), pixmap);
}

TEST_F(TableDataTest, NullTexts) {
  Widget table = Make(3, 3);
  WarningTrap trap;
  // A null text for a cell without a record is turned down quietly: False, no warning, and no
  // record is made.
  EXPECT_FALSE(XsTableSetCellString(table, 2, 2, nullptr, False));
  EXPECT_EQ(Part(table).cellMatrix[1][1], nullptr);
  EXPECT_TRUE(XsTableSetCellString(table, 2, 2, const_cast<char *>("a"), False));
  // With a record in place, null is a valid way to clear the text. The call returns True and the
  // record stays, so anything else it holds is not lost.
  EXPECT_TRUE(XsTableSetCellString(table, 2, 2, nullptr, False));
  EXPECT_NE(Part(table).cellMatrix[1][1], nullptr);
  EXPECT_EQ(Text(table, 2, 2), "<null>");
  EXPECT_TRUE(g_warnings.empty());
}

TEST_F(TableDataTest, BlocksFillRowByRowAndReadReversed) {
  Widget table = Make(4, 4);
  // The block setter takes one flat list and fills the block row by row. For rows 2 to 3 and
  // columns 2 to 3, entries 0 and 1 go to row 2 and entries 2 and 3 to row 3.
  String values[] = {const_cast<char *>("a"), const_cast<char *>("b"), const_cast<char *>("c"),
                     const_cast<char *>("d")};
  EXPECT_TRUE(XsTableSetCellStrings(table, 2, 2, 3, 3, values, False));
  EXPECT_EQ(Text(table, 2, 2), "a");
  EXPECT_EQ(Text(table, 2, 3), "b");
  EXPECT_EQ(Text(table, 3, 2), "c");
  EXPECT_EQ(Text(table, 3, 3), "d");
  Pixmap pixmap = XCreatePixmap(Dpy(), DefaultRootWindow(Dpy()), 4, 4, table->core.depth);
  EXPECT_TRUE(XsTableSetCellPixmap(table, 3, 3, pixmap));
  // The caller's pixmap may go right after the call, because the cell holds a pixmap of its own.
  XFreePixmap(Dpy(), pixmap);
  WarningTrap trap;
  // Both pairs of ends are reversed. The reader warns once for rows and once for columns,
  // exchanges them, and returns the area in normal order, so area[0][0] is (2,2). The picture in
  // (3,3) comes back as null without a third warning.
  String **area = XsTableGetCellStringArea(table, 3, 3, 2, 2);
  ASSERT_NE(area, nullptr);
  EXPECT_STREQ(area[0][0], "a");
  EXPECT_STREQ(area[0][1], "b");
  EXPECT_STREQ(area[1][0], "c");
  EXPECT_EQ(area[1][1], nullptr);
  // The result belongs to the caller in three layers: the texts, the row arrays and the outer
  // array, freed from the inside out. XtFree accepts the null entry of the picture cell.
  for (int i = 0; i < 2; i++) {
    for (int j = 0; j < 2; j++) XtFree(area[i][j]);
    XtFree(reinterpret_cast<char *>(area[i]));
  }
  XtFree(reinterpret_cast<char *>(area));
  ASSERT_EQ(g_warnings.size(), 2u);
  EXPECT_EQ(g_warnings[0],
            "Function XsTableGetCellStringArea: begin and end of the requested rows maybe "
            "exchanged. Exchange the values!");
  EXPECT_EQ(g_warnings[1],
            "Function XsTableGetCellStringArea: begin and end of the requested columns maybe "
            "exchanged. Exchange the values!");
}

TEST_F(TableDataTest, PixmapIntoAnUnrealisedTable) {
  // The shell is created but not realised, so the table has no window when the picture is set. The
  // cell must still get its own pixmap, which the different id shows.
  Widget shell = XtVaAppCreateShell("unrealised", "Unrealised", topLevelShellWidgetClass, Dpy(),
                                    nullptr);
  Widget table = XtVaCreateManagedWidget("table", xsTableWidgetClass, shell, XmNfontList, fonts_,
                                         nullptr);
  Pixmap pixmap = XCreatePixmap(Dpy(), DefaultRootWindow(Dpy()), 5, 3, table->core.depth);
  EXPECT_TRUE(XsTableSetCellPixmap(table, 1, 1, pixmap));
  XsCellDataList cell = Part(table).cellMatrix[0][0];
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->datatype, XsPIXMAP_TYPE);
  EXPECT_NE(cell->pixmap, pixmap);
  XFreePixmap(Dpy(), pixmap);
  XtDestroyWidget(shell);
}

// ---- the table text file ----------------------------------------------------

std::string ReadFile(const std::string &path) {
  std::string out;
  FILE *f = fopen(path.c_str(), "rb");
  // A file that cannot be opened gives a marker text rather than a failure, so a comparison with
  // the expected content reports it.
  if (!f) return "<missing>";
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  fclose(f);
  return out;
}

void WriteFile(const std::string &path, const std::string &data) {
  FILE *f = fopen(path.c_str(), "wb");
  // A failed ASSERT leaves only this function, not the test that called it. The test records the
  // failure and goes on.
  ASSERT_NE(f, nullptr);
  fwrite(data.data(), 1, data.size(), f);
  fclose(f);
}

// Reads `path` into the table and returns what it printed.
std::string ReadInto(Widget table, const std::string &path, Boolean *result) {
  testing::internal::CaptureStdout();
  *result = XsTableReadFile(table, const_cast<char *>(path.c_str()));
  // The reader's line may still sit in the stdio buffer. It has to be pushed out before the
  // captured text is taken.
  fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

TEST_F(TableDataTest, FileWritesAndReadsBack) {
  TempDir dir;
  const std::string path = dir.Path() + "/t.txt";
  Widget table = Make(2, 3);
  XsTableSetCellString(table, 1, 1, const_cast<char *>("x"), False);
  EXPECT_TRUE(XsTableWriteFile(table, const_cast<char *>(path.c_str())));
  // Each cell is written as its text and a tab, and each row ends with a newline. Two rows of
  // three columns with only (1,1) filled therefore give "x" and three tabs, then three tabs alone.
  EXPECT_EQ(ReadFile(path), "x\t\t\t\n\t\t\t\n");
  XtDestroyWidget(table);
  Widget other = Make(2, 3);
  // Reading the file back sets (1,1), which this function reads. That no call is recorded
  // afterwards shows that loading a file does not notify.
  XsAddCellFunction(other, 2, 3, Noop, nullptr, 1, 1, 1, 1);
  g_calls.clear();
  Boolean ok = False;
  EXPECT_EQ(ReadInto(other, path, &ok), "Anzahl der Zeilen: 2 Anzahl der Spalten: 3\n");
  EXPECT_TRUE(ok);
  EXPECT_EQ(Text(other, 1, 1), "x");
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(TableDataTest, FileReadingCases) {
  TempDir dir;
  const std::string path = dir.Path() + "/in.txt";
  struct Case {
    const char *name;
    std::string data;
    bool ok;
    const char *printed;
    const char *cell12;  // text of (1,2) afterwards; the table starts with "old"
    const char *cell21;
  };
  // Thirty lines are more than the 25 rows of the table made below. The file is refused as a
  // whole, so "old" stays even though its first lines would fit.
  std::string thirty;
  for (int i = 0; i < 30; i++) thirty += "a\tb\t\n";
  const std::vector<Case> cases = {
      {"thirty lines", thirty, false, "Anzahl der Zeilen: 30 Anzahl der Spalten: 2\n", "old",
       "<null>"},
      {"empty", "", false, "Anzahl der Zeilen: 0 Anzahl der Spalten: 0\n", "old", "<null>"},
      {"unterminated last line", "p\t\t\t\nq\tr\t", true,
       "Anzahl der Zeilen: 1 Anzahl der Spalten: 3\n", "<null>", "<null>"},
      {"empty field clears", "p\t\tz\t\nm\t\t\t\n", true,
       "Anzahl der Zeilen: 2 Anzahl der Spalten: 3\n", "<null>", "m"},
  };
  // Only lines closed by a newline count as rows. In the unterminated case one row is found, so
  // "q" does not reach (2,1), while the empty second field of the first row clears "old".
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Widget table = Make(25, 3);
    XsTableSetCellString(table, 1, 2, const_cast<char *>("old"), False);
    WriteFile(path, c.data);
    WarningTrap trap;
    Boolean ok = False;
    EXPECT_EQ(ReadInto(table, path, &ok), c.printed);
    EXPECT_EQ(ok != False, c.ok);
    if (!c.ok) {
      EXPECT_EQ(g_warnings,
                std::vector<std::string>{
                    "Function XsTableSetCellStringArea: requested cells are out of range!"});
    }
    EXPECT_EQ(Text(table, 1, 2), c.cell12);
    EXPECT_EQ(Text(table, 2, 1), c.cell21);
    XtDestroyWidget(table);
  }
}

TEST_F(TableDataTest, FileReadRefusesDirectoriesAndFifos) {
  TempDir dir;
  Widget table = Make(3, 3);
  const std::string fifo = dir.Path() + "/fifo";
  // The fifo has no writer, and an ordinary open for reading would wait for one. The test coming
  // to an end is part of the check: the reader has to turn the path down without blocking.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(XsTableReadFile(table, const_cast<char *>(dir.Path().c_str())));
  EXPECT_FALSE(XsTableReadFile(table, const_cast<char *>(fifo.c_str())));
  EXPECT_FALSE(XsTableReadFile(table, const_cast<char *>((dir.Path() + "/none").c_str())));
  EXPECT_FALSE(XsTableReadFile(form_, const_cast<char *>(fifo.c_str())));
  EXPECT_FALSE(XsTableWriteFile(form_, const_cast<char *>(fifo.c_str())));
}

TEST_F(TableDataTest, FileWriteKeepsLinksAndOldFileOnFailure) {
  TempDir dir;
  Widget table = Make(1, 2);
  XsTableSetCellString(table, 1, 2, const_cast<char *>("v"), False);
  const std::string target = dir.Path() + "/target", link = dir.Path() + "/link";
  WriteFile(target, "old");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  EXPECT_TRUE(XsTableWriteFile(table, const_cast<char *>(link.c_str())));
  struct stat st;
  // lstat looks at the link itself, where stat would follow it. The link must still be one, and
  // the new content must have arrived in the file it points to.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFile(target), "\tv\t\n");
  // A directory that cannot take a new file: the file is written in place.
  const std::string locked = dir.Path() + "/locked";
  ASSERT_EQ(mkdir(locked.c_str(), 0700), 0);
  WriteFile(locked + "/f", "keep");
  // Without write permission on the directory no new file can be made beside f, yet f itself can
  // still be opened and overwritten.
  chmod(locked.c_str(), 0500);
  // Root is not held back by permission bits, so for root the case would not test writing in
  // place.
  if (geteuid() != 0) {
    EXPECT_TRUE(XsTableWriteFile(table, const_cast<char *>((locked + "/f").c_str())));
    EXPECT_EQ(ReadFile(locked + "/f"), "\tv\t\n");
  }
  // Gives the rights back, so that the files inside can be deleted again.
  chmod(locked.c_str(), 0700);
  // A place that takes no file at all: False, and says so.
  testing::internal::CaptureStdout();
  const Boolean ok = XsTableWriteFile(table, const_cast<char *>((dir.Path() + "/no/f").c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "datei konnte nicht geoeffnet werden!\n");
  EXPECT_FALSE(ok);
}

// The table's file is written wherever fopen(path, "w") writes.
TEST_F(TableDataTest, FileWriteGoesWhereOpenWrites) {
  Widget table = Make(2, 2);
  XsTableSetCellString(table, 1, 2, const_cast<char *>("v"), False);
  quontest::ExpectWritesWhereOpenWrites([&](const std::string &path) {
    // The failures' messages are kept from the test's output, except where
    // the standard output is itself the place written.
    const bool own = path == "/dev/stdout";
    if (!own) testing::internal::CaptureStdout();
    const Boolean ok = XsTableWriteFile(table, const_cast<char *>(path.c_str()));
    if (!own) testing::internal::GetCapturedStdout();
    return ok != False;
  });
  XtDestroyWidget(table);
}

// The table file is written as the builder writes its own files: a link
// that leads nowhere stays a link and the file it names is made; the hidden
// file of a writer that died goes, a user's file that merely looks like one
// stays; a file the user write-protected is not replaced.
TEST_F(TableDataTest, FileWriteKeepsALinkThatLeadsNowhereAndClearsOnlyItsLeftovers) {
  TempDir dir;
  Widget table = Make(1, 2);
  XsTableSetCellString(table, 1, 1, const_cast<char *>("a"), False);
  const std::string link = dir.Path() + "/table.txt", real = dir.Path() + "/real.txt";
  // The link's target is relative, so it is looked up in the link's directory and not in the
  // working directory. The file real.txt does not exist yet; the write has to create it.
  ASSERT_EQ(symlink("real.txt", link.c_str()), 0);
  // The leftover is named after the real file, not after the link, so the writer has to resolve
  // the link before it looks for leftovers. The backup name below shares the beginning but lacks
  // the temporary marker and has to survive.
  const std::string dead = dir.Path() + "/.real.txt.quon-tmp-Ab12Cd";
  const std::string own = dir.Path() + "/.real.txt.backup";
  WriteFile(dead, "cut sh");
  WriteFile(own, "mine");
  EXPECT_TRUE(XsTableWriteFile(table, const_cast<char *>(link.c_str())));
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFile(real), "a\t\t\n");
  EXPECT_NE(access(dead.c_str(), F_OK), 0);
  EXPECT_EQ(ReadFile(own), "mine");

  // The directory is open to everybody, so the unprivileged user could put a new file in place of
  // the old one. What remains to stop the write is the file's own mode, 0444.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
  ASSERT_EQ(chmod(real.c_str(), 0444), 0);
  // Changes the table so that a write that went through would show: the file would then hold "b"
  // in its second field.
  XsTableSetCellString(table, 1, 2, const_cast<char *>("b"), False);
  // Starts as True, so the False checked later can only come from the call.
  Boolean ok = True;
  std::string said;
  ASSERT_TRUE(quontest::AsUnprivileged([&] {
    testing::internal::CaptureStdout();
    ok = XsTableWriteFile(table, const_cast<char *>(link.c_str()));
    said = testing::internal::GetCapturedStdout();
  }));
  EXPECT_FALSE(ok);
  EXPECT_EQ(said, "datei konnte nicht geoeffnet werden!\n");
  EXPECT_EQ(ReadFile(real), "a\t\t\n");
  XtDestroyWidget(table);
}

// Needs no fixture or display, as both helpers work on plain text. Rows are the newlines in the
// text, and the list of fields has rows times columns entries: 3 rows of 2 columns give 6, and a
// text without a newline gives none.
TEST(TableTextSplit, FieldsAcrossShortLines) {
  struct Case {
    const char *text;
    int rows, columns;
    std::vector<const char *> fields;
  };
  // An empty field comes out as null, not as an empty string. In the second case the line "c" has
  // no tab, so its field runs to the next one and becomes "c\nd"; the two entries left over at the
  // end are null.
  const std::vector<Case> cases = {
      {"a\tb\t\n\tc\t\n", 2, 2, {"a", "b", nullptr, "c"}},
      // A line with fewer tabs: the field runs on into the next line.
      {"a\tb\t\nc\nd\te\t\n", 3, 2, {"a", "b", "c\nd", "e", nullptr, nullptr}},
      {"no newline\tat all\t", 0, 2, {}},
      {"x\t\t", 0, 2, {}},
      {"a\tb", 0, 1, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // The splitter takes a writable buffer, so it gets a copy instead of the constant text. The
    // copy stays alive until the fields have been compared, and the test frees none of the fields.
    std::string buffer = c.text;
    // Values that no count can give, so an output left unset would be noticed.
    int rows = -1, columns = -1;
    xstable::CountTableText(buffer.c_str(), rows, columns);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(columns, c.columns);
    std::vector<char *> fields;
    xstable::SplitTableText(&buffer[0], rows, columns, fields);
    ASSERT_EQ(fields.size(), c.fields.size());
    for (size_t i = 0; i < fields.size(); i++) {
      if (!c.fields[i])
        EXPECT_EQ(fields[i], nullptr) << i;
      else
        EXPECT_STREQ(fields[i], c.fields[i]) << i;
    }
  }
}

// ---- pixels ---------------------------------------------------------------

class TablePixelTest : public TableDataTest {
 protected:
  // Reads the two colours back from the widget instead of assuming them. The ink checks compare
  // against fg_, so a pixel test has to get its table here.
  Widget MakeShown(int rows, int columns, std::vector<Arg> more = {}) {
    Widget table = Make(rows, columns, more);
    XtVaGetValues(table, XmNforeground, &fg_, XmNbackground, &bg_, nullptr);
    Redraw(table);
    return table;
  }
  void Redraw(Widget table) {
    // Width and height 0 stand for the whole window, and the last argument asks for Expose events.
    // Pump then lets the table handle them, so the pixels read afterwards come from a full
    // repaint.
    XClearArea(Dpy(), XtWindow(table), 0, 0, 0, 0, True);
    Pump();
  }
  unsigned long At(Widget table, int x, int y) {
    XImage *image = XGetImage(Dpy(), XtWindow(table), x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
  }
  // Columns of the row band [y0, y1) that hold the foreground.
  std::vector<int> InkColumns(Widget table, int x0, int x1, int y0, int y1) {
    // Fetches the band as one image and enters each column at its first foreground pixel. The list
    // is thus ascending and free of repeats: front is the leftmost ink and back the rightmost.
    std::vector<int> out;
    XImage *image =
        XGetImage(Dpy(), XtWindow(table), x0, y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap);
    for (int x = 0; x < x1 - x0; x++)
      for (int y = 0; y < y1 - y0; y++)
        if (XGetPixel(image, x, y) == fg_) {
          out.push_back(x0 + x);
          break;
        }
    XDestroyImage(image);
    return out;
  }
  // Ink columns inside a cell of the first row (0-based column).
  std::vector<int> FirstRowInk(Widget table, int column) {
    // The scan covers offsets 3 to W - 3 across and 3 to H - 3 down. Frame lines can reach offset
    // 2 from either side, and the margins keep them from being taken for text.
    const int left = xstable::ColumnLeft(table, column), y = xstable::RowTop(table, 0);
    const int W = xstable::ColumnWidth(table, column), H = xstable::RowHeight(table, 0);
    return InkColumns(table, left + 3, left + W - 2, y + 3, y + H - 2);
  }
  // Gives the record of a cell counted from 0 and makes one if there is none. The record itself
  // counts from 1, and a new one is entered both in cellMatrix and through XsInsertCellData.
  XsCellDataList Cell(Widget table, int r, int c) {
    XsTablePart &t = Part(table);
    if (!t.cellMatrix[r][c]) {
      XsCellDataList cell = XsAllocCellData(1);
      cell->row = r + 1;
      cell->column = c + 1;
      t.cellMatrix[r][c] = cell;
      XsInsertCellData(table, cell);
    }
    return t.cellMatrix[r][c];
  }
  unsigned long fg_ = 0, bg_ = 0;
};

TEST_F(TablePixelTest, TextSitsFourPixelsInAndTwelveNarrower) {
  Widget table = MakeShown(3, 3);
  XFontStruct *font = XLoadQueryFont(Dpy(), "fixed");
  ASSERT_NE(font, nullptr);
  const char *text = "II";
  int direction, ascent, descent;
  XCharStruct extent;
  // The bearings are needed because ink does not fill a character's width: it starts at the origin
  // plus lbearing and ends at the origin plus rbearing less 1. With W = 80, width 12 and rbearing
  // 11, end-aligned text starts at x + 5 + 68 - 12 = x + 61, and its last ink is at x + 71.
  XTextExtents(font, text, 2, &direction, &ascent, &descent, &extent);
  XFreeFont(Dpy(), font);
  const int x = xstable::ColumnLeft(table, 0), y = xstable::RowTop(table, 0);
  const int W = xstable::ColumnWidth(table, 0), H = xstable::RowHeight(table, 0);
  for (int alignment : {XmALIGNMENT_BEGINNING, XmALIGNMENT_END}) {
    SCOPED_TRACE(alignment);
    XsTableSetCellString(table, 1, 1, const_cast<char *>(text), False);
    // The alignment is written straight into the record, past the widget's own setters, so the
    // cell must be recomputed before the redraw can show it.
    Cell(table, 0, 0)->alignment = alignment;
    XsRecomputeCell(table, Cell(table, 0, 0));
    Redraw(table);
    std::vector<int> ink = InkColumns(table, x + 3, x + W - 2, y + 3, y + H - 2);
    ASSERT_FALSE(ink.empty());
    if (alignment == XmALIGNMENT_BEGINNING)
      EXPECT_EQ(ink.front(), x + 1 + 4 + extent.lbearing);
    else
      EXPECT_EQ(ink.back(), x + 1 + 4 + (W - 12) - extent.width + extent.rbearing - 1);
  }
}

// The shadow bands are sent as rectangles: they must cover exactly the
// pixels of the six-point polygons, for thin, thick and degenerate frames.
TEST_F(TablePixelTest, ShadowRectanglesCoverThePolygonsPixels) {
  Widget table = MakeShown(1, 1);
  Display *dpy = Dpy();
  // Large enough for the biggest shape: 3 + 37 = 40 across and 2 + 40 = 42 down. Nothing is cut
  // off at the edge, where a difference would go unseen.
  const int size = 48;
  // Both pixmaps have a depth of 1, so a pixel is simply set or not, and one GC serves both.
  Pixmap a = XCreatePixmap(dpy, XtWindow(table), size, size, 1);
  Pixmap b = XCreatePixmap(dpy, XtWindow(table), size, size, 1);
  GC gc = XCreateGC(dpy, a, 0, nullptr);
  // Leaves the foreground at 1, so the drawing call after it sets pixels. Without the clearing,
  // marks of the previous shape would hide or fake a difference.
  auto clear = [&](Pixmap p) {
    XSetForeground(dpy, gc, 0);
    XFillRectangle(dpy, p, gc, 0, 0, size, size);
    XSetForeground(dpy, gc, 1);
  };
  // Five thicknesses, five widths, four heights and both sides make 200 shapes. Where the
  // thickness is more than half the width or height, as with 6 on a width of 1, the polygon's
  // edges cross.
  for (int thickness : {0, 1, 2, 3, 6}) {
    for (int width : {1, 4, 7, 20, 37}) {
      for (int height : {1, 3, 12, 40}) {
        for (bool top : {true, false}) {
          SCOPED_TRACE(::testing::Message() << "t " << thickness << " " << width << "x" << height
                                            << (top ? " top" : " bottom"));
          const int x = 3, y = 2, t = thickness;
          // The top shadow runs down the left side and along the top, with slanted ends where it
          // meets the bottom shadow. The second polygon mirrors it along the bottom and the right
          // side.
          const XPoint tp[6] = {{short(x), short(y)},
                                {short(x), short(y + height)},
                                {short(x + t), short(y + height - t)},
                                {short(x + t), short(y + t)},
                                {short(x + width - t), short(y + t)},
                                {short(x + width), short(y)}};
          const XPoint bp[6] = {{short(x), short(y + height)},
                                {short(x + width), short(y + height)},
                                {short(x + width), short(y)},
                                {short(x + width - t), short(y + t)},
                                {short(x + width - t), short(y + height - t)},
                                {short(x + t), short(y + height - t)}};
          clear(a);
          XFillPolygon(dpy, a, gc, const_cast<XPoint *>(top ? tp : bp), 6, Nonconvex,
                       CoordModeOrigin);
          clear(b);
          std::vector<XRectangle> rects;
          if (top)
            xstable::TopShadowRects(x, y, width, height, t, rects);
          else
            xstable::BottomShadowRects(x, y, width, height, t, rects);
          // An empty list, which a thickness of 0 may give, sends no request. The pixmap then
          // stays clear and is still compared with the polygon.
          if (!rects.empty())
            XFillRectangles(dpy, b, gc, rects.data(), static_cast<int>(rects.size()));
          XImage *ia = XGetImage(dpy, a, 0, 0, size, size, 1, XYPixmap);
          XImage *ib = XGetImage(dpy, b, 0, 0, size, size, 1, XYPixmap);
          int differing = 0;
          for (int py = 0; py < size; py++)
            for (int px = 0; px < size; px++)
              if (XGetPixel(ia, px, py) != XGetPixel(ib, px, py)) differing++;
          XDestroyImage(ia);
          XDestroyImage(ib);
          EXPECT_EQ(differing, 0);
        }
      }
    }
  }
  XFreeGC(dpy, gc);
  XFreePixmap(dpy, a);
  XFreePixmap(dpy, b);
}

TEST_F(TablePixelTest, LineFramesFollowTheMask) {
  Widget table = MakeShown(4, 4, {});
  // Set in the widget's part directly, without going through its resource handling. The redraw in
  // the loop brings it to the screen.
  Part(table).cellBorderType = XsLINE_CELL_FRAME;
  const int x = xstable::ColumnLeft(table, 1), y = xstable::RowTop(table, 1);
  const int W = xstable::ColumnWidth(table, 1), H = xstable::RowHeight(table, 1);
  struct Probe {
    int dx, dy;
    bool ink;
  };
  struct Case {
    unsigned long mask;
    std::vector<Probe> probes;
  };
  // Offsets are counted from the cell's top left corner, so W and H are where the next cell
  // begins. Mask 15 has lines at 0, W and H; 0x1F also inks offsets 1 and W - 1; 0xFF leaves those
  // clear and has second lines at 2 and W - 2.
  const std::vector<Case> cases = {
      {15, {{0, 0, true}, {W, 0, true}, {W / 2, H, true}, {W / 2, 2, false}, {2, H / 2, false}}},
      {0x1F, {{1, 2, true}, {W - 1, 2, true}, {2, H / 2, false}}},
      {0xFF, {{1, 2, false}, {2, 2, true}, {W - 1, 2, false}, {W - 2, H - 2, true},
              {2, H / 2, true}, {W - 2, H / 2, true}}},
      // No bottom line: the inner right line ends one pixel above the left.
      {0xC0, {{2, H, true}, {W - 2, H - 1, true}, {W - 2, H, false}, {W / 2, H, false}}},
  };
  Cell(table, 2, 1)->bordermask = 0;  // the cell below draws no top line
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mask);
    Cell(table, 1, 1)->bordermask = c.mask;
    Redraw(table);
    for (const Probe &p : c.probes)
      EXPECT_EQ(At(table, x + p.dx, y + p.dy) == fg_, p.ink) << p.dx << "," << p.dy;
  }
}

TEST_F(TablePixelTest, LongTextOverflowsIntoEmptyNeighbours) {
  Widget table = MakeShown(3, 4);
  Part(table).cellBorderType = XsLINE_CELL_FRAME;
  const int x = xstable::ColumnLeft(table, 0), y = xstable::RowTop(table, 0);
  const int W = xstable::ColumnWidth(table, 0), H = xstable::RowHeight(table, 0);
  // The text must reach the third column but end within it. With W = 60 this gives 120 / 6 + 2 =
  // 22 characters of 6 pixels, 132 in all, where the third column spans 120 to 180.
  std::string text(W * 2 / 6 + 2, 'M');  // about 2.3 columns of "fixed"
  XsTableSetCellString(table, 1, 1, const_cast<char *>(text.c_str()), False);
  Pump();
  // One frame around the span: no lines at the covered columns' edges.
  EXPECT_NE(At(table, x + W, y + H - 2), fg_);
  EXPECT_NE(At(table, x + 2 * W, y + H - 2), fg_);
  // The span ends at the right edge of the third column, which gets its line. The top line runs on
  // across the covered edge at W.
  EXPECT_EQ(At(table, x + 3 * W, y + H - 2), fg_);
  EXPECT_EQ(At(table, x + W, y), fg_);
  EXPECT_FALSE(InkColumns(table, x + 2 * W + 1, x + 3 * W, y + 1, y + H - 3).empty());
  // A filled neighbour stops the span.
  XsTableSetCellString(table, 1, 3, const_cast<char *>(""), False);
  Pump();
  // Once (1,3) is taken, the text may cover just one neighbour. The edge at W stays open, the one
  // at 2 * W has its line again, and no text is left in the third column.
  EXPECT_NE(At(table, x + W, y + H - 2), fg_);
  EXPECT_EQ(At(table, x + 2 * W, y + H - 2), fg_);
  EXPECT_TRUE(InkColumns(table, x + 2 * W + 1, x + 3 * W, y + 1, y + H - 3).empty());
}

TEST_F(TablePixelTest, PixmapAlignedToTheEnd) {
  Widget table = MakeShown(3, 3);
  Part(table).cellBorderType = XsLINE_CELL_FRAME;
  Pixmap pixmap = XCreatePixmap(Dpy(), DefaultRootWindow(Dpy()), 8, 6, table->core.depth);
  GC gc = XCreateGC(Dpy(), pixmap, 0, nullptr);
  XSetForeground(Dpy(), gc, fg_);
  // The picture is filled with the foreground, so each of its pixels can be told from the
  // background in the probes.
  XFillRectangle(Dpy(), pixmap, gc, 0, 0, 8, 6);
  XFreeGC(Dpy(), gc);
  ASSERT_TRUE(XsTableSetCellPixmap(table, 1, 1, pixmap));
  XFreePixmap(Dpy(), pixmap);
  Cell(table, 0, 0)->alignment = XmALIGNMENT_END;
  // Without border lines, a foreground pixel near the cell's edge can only come from the picture.
  Cell(table, 0, 0)->bordermask = 0;
  Redraw(table);
  const int x = xstable::ColumnLeft(table, 0), y = xstable::RowTop(table, 0);
  const int W = xstable::ColumnWidth(table, 0), H = xstable::RowHeight(table, 0);
  // The picture is centred down the cell, one pixel lower than the plain half. With H = 20 the top
  // is y + 7 + 1 = y + 8, and the six rows end at y + 13. The probes take two corners and the
  // pixels just outside on three sides.
  const int top = y + (H - 6) / 2 + 1;
  EXPECT_EQ(At(table, x + W - 8, top), fg_);
  EXPECT_EQ(At(table, x + W - 1, top + 5), fg_);
  EXPECT_NE(At(table, x + W - 9, top), fg_);
  EXPECT_NE(At(table, x + W - 8, top - 1), fg_);
  EXPECT_NE(At(table, x + W - 8, top + 6), fg_);
}

TEST_F(TablePixelTest, SelectionInversion) {
  std::vector<Arg> selection(4);
  XtSetArg(selection[0], const_cast<char *>(XsNselectStartRow), 1);
  XtSetArg(selection[1], const_cast<char *>(XsNselectStartColumn), 1);
  XtSetArg(selection[2], const_cast<char *>(XsNselectEndRow), 2);
  XtSetArg(selection[3], const_cast<char *>(XsNselectEndColumn), 2);
  Widget table = MakeShown(4, 4, selection);
  XsTablePart &t = Part(table);
  // Samples the middle of a cell, counted from 0. The cells are empty, so the pixel shows the
  // background, either plain or inverted.
  auto probe = [&](int r, int c) {
    return At(table, xstable::ColumnLeft(table, c) + xstable::ColumnWidth(table, c) / 2,
              xstable::RowTop(table, r) + xstable::RowHeight(table, r) / 2);
  };
  const unsigned long plain = probe(3, 3);
  // Nothing is inverted right after creation.
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) EXPECT_EQ(probe(r, c), plain) << r << "," << c;
  // The state is set by hand from here on, so each step tests the drawing for a given selection
  // and not the events that would lead to it.
  t.tableFlags &= ~(TF_INACTIVE | TF_FIELD_HIDDEN);
  t.activeRow = t.activeColumn = 0;
  // A block of 2 x 2: the active cell stays plain.
  t.selectStartRow = t.selectStartColumn = 0;
  t.selectEndRow = t.selectEndColumn = 1;
  Redraw(table);
  EXPECT_EQ(probe(0, 0), plain);
  EXPECT_NE(probe(1, 1), plain);
  EXPECT_NE(probe(0, 1), plain);
  // A single row: the active cell is inverted too.
  t.selectEndRow = 0;
  t.selectEndColumn = 2;
  Redraw(table);
  EXPECT_NE(probe(0, 0), plain);
  EXPECT_NE(probe(0, 2), plain);
  EXPECT_EQ(probe(1, 1), plain);
  // The corner moved out across the anchor and back.
  t.selectEndColumn = 0;
  Redraw(table);
  // Keeps the exact inverted value. The checks below compare with it, because "not plain" alone
  // would also accept some third colour.
  const unsigned long inverted = probe(0, 0);
  EXPECT_NE(inverted, plain);
  t.pointerRow = 2;
  t.pointerColumn = 2;
  // Moves the selection's corner to the pointer cell and repaints just what that changes. The test
  // only syncs afterwards, as a full redraw would cover up cells inverted twice or left behind.
  xstable::ShowSelectSpaceInvers(table);
  XSync(Dpy(), False);
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) EXPECT_EQ(probe(r, c), inverted) << r << "," << c;
  t.pointerRow = 0;
  t.pointerColumn = 0;
  xstable::ShowSelectSpaceInvers(table);
  XSync(Dpy(), False);
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++)
      EXPECT_EQ(probe(r, c), r == 0 && c == 0 ? inverted : plain) << r << "," << c;
  // The selection's end has followed the pointer back to the anchor, so the stored state agrees
  // with the one inverted cell on the screen.
  EXPECT_EQ(t.selectEndRow, 0);
  EXPECT_EQ(t.selectEndColumn, 0);
}

TEST_F(TablePixelTest, LockUpdateStoresWithoutDrawing) {
  Widget table = MakeShown(3, 3);
  auto ink = [&](int column) { return FirstRowInk(table, column); };
  XsTableSetCellString(table, 1, 1, const_cast<char *>("I"), False);
  Pump();
  const std::vector<int> before = ink(0);
  ASSERT_FALSE(before.empty());
  XtVaSetValues(table, XsNlockUpdate, True, nullptr);
  Pump();
  // Locking holds back the drawing, not the data: the setters succeed and the new text can be read
  // at once.
  EXPECT_TRUE(XsTableSetCellString(table, 1, 1, const_cast<char *>("WWW"), False));
  EXPECT_TRUE(XsTableSetCellString(table, 1, 2, const_cast<char *>("WWW"), False));
  EXPECT_EQ(Text(table, 1, 1), "WWW");
  // Exposed meanwhile, the changed cell shows its former text, the new
  // one nothing.
  Redraw(table);
  EXPECT_EQ(ink(0), before);
  EXPECT_TRUE(ink(1).empty());
}

TEST_F(TablePixelTest, LockUpdateOffShowsWhatChangedMeanwhile) {
  Widget table = MakeShown(3, 3);
  auto ink = [&](int column) { return FirstRowInk(table, column); };
  XsTableSetCellString(table, 1, 1, const_cast<char *>("I"), False);
  Pump();
  const std::vector<int> before = ink(0);
  XtVaSetValues(table, XsNlockUpdate, True, nullptr);
  XsTableSetCellString(table, 1, 1, const_cast<char *>("WWW"), False);
  XsTableSetCellString(table, 1, 2, const_cast<char *>("WWW"), False);
  Pump();
  ASSERT_EQ(ink(0), before);
  // Unlocking repaints the table with the texts as they are now.
  XtVaSetValues(table, XsNlockUpdate, False, nullptr);
  Pump();
  EXPECT_NE(ink(0), before);
  // Both cells now show "WWW", so they have the same number of ink columns. This also shows that
  // the first cell holds no remains of its former "I".
  EXPECT_EQ(ink(0).size(), ink(1).size());
  EXPECT_FALSE(ink(1).empty());
}

// A locked refill of a table taller than its view: the cells in view keep
// their former texts, a cell that changed out of view shows its own text
// when it is scrolled into view, and unlocking shows every new text.
TEST_F(TablePixelTest, LockedRefillKeepsTheViewAndShowsCellsScrolledIn) {
  const int rows = 60;
  Widget table = MakeShown(rows, 2);
  XsTablePart &t = Part(table);
  // Fewer than half the rows are in view, so the first and the last page have no row in common and
  // the scrolled view shows only cells that were out of view.
  ASSERT_LT(t.visibleRows, rows / 2);
  auto ink = [&](int row) {
    const int y = xstable::RowTop(table, row), H = xstable::RowHeight(table, row);
    const int left = xstable::ColumnLeft(table, 0), W = xstable::ColumnWidth(table, 0);
    return InkColumns(table, left + 3, left + W - 2, y + 3, y + H - 2);
  };
  for (int r = 1; r <= rows; r++) XsTableSetCellString(table, r, 1, const_cast<char *>("I"), False);
  Pump();
  const std::vector<int> narrow = ink(0);
  ASSERT_FALSE(narrow.empty());
  XtVaSetValues(table, XsNlockUpdate, True, nullptr);
  for (int r = 1; r <= rows; r++)
    XsTableSetCellString(table, r, 1, const_cast<char *>("WWW"), False);
  Redraw(table);
  EXPECT_EQ(ink(0), narrow);
  // The first row of the last page, counted from 1. With 20 rows in view it is 60 - 20 + 1 = 41,
  // which shows rows 41 to 60. The ink lambda counts from 0, hence last - 1 below.
  const int last = rows - t.visibleRows + 1;
  ASSERT_TRUE(XsTableSetVisibleRowOffset(table, last));
  Redraw(table);
  const std::vector<int> wide = ink(last - 1);
  EXPECT_GT(wide.size(), narrow.size());
  XsTableSetVisibleRowOffset(table, 1);
  Redraw(table);
  // Scrolling away and back does not bring out the new texts: the cells that were in view when the
  // table was locked still show "I".
  EXPECT_EQ(ink(0), narrow);
  XtVaSetValues(table, XsNlockUpdate, False, nullptr);
  Pump();
  // The wide ink was taken from another row but from the same column and text, so its columns must
  // match exactly.
  EXPECT_EQ(ink(0), wide);
  for (int r = 1; r <= rows; r++) ASSERT_EQ(Text(table, r, 1), "WWW") << r;
}

TEST_F(TablePixelTest, CellBorderTypeChangesAfterCreation) {
  Widget table = MakeShown(3, 3);
  const int x = xstable::ColumnLeft(table, 1), y = xstable::RowTop(table, 1);
  const int H = xstable::RowHeight(table, 1);
  Widget field = XsTableInputField(reinterpret_cast<XsTableWidget>(table));
  ASSERT_NE(At(table, x, y + H / 2), fg_);  // shadows, not lines
  // The field's place under the shadow frame, kept as the reference for both changes of the border
  // type.
  const int fieldX = field->core.x, fieldWidth = field->core.width;
  XtVaSetValues(table, XsNcellBorderType, XsLINE_CELL_FRAME, nullptr);
  Pump();
  int type = -1;
  XtVaGetValues(table, XsNcellBorderType, &type, nullptr);
  EXPECT_EQ(type, XsLINE_CELL_FRAME);
  EXPECT_EQ(At(table, x, y + H / 2), fg_);
  // The field sits inside the line frame.
  EXPECT_EQ(field->core.x, fieldX + 1);
  // The left edge moves in by one pixel and the width shrinks by one, so the right edge stays
  // where it was.
  EXPECT_EQ(field->core.width, fieldWidth - 1);
  XtVaSetValues(table, XsNcellBorderType, XsSHADOW_CELL_FRAME, nullptr);
  Pump();
  EXPECT_NE(At(table, x, y + H / 2), fg_);
  EXPECT_EQ(field->core.x, fieldX);
}

TEST_F(TablePixelTest, HugeTextDoesNotEndTheProgram) {
  Widget table = MakeShown(2, 2);
  // At 6 pixels a character this is 36000 pixels, beyond 32767, the largest value of the signed
  // 16-bit coordinates in X requests.
  std::string text(6000, 'W');  // wider than the server's drawable limit
  XsTableSetCellString(table, 1, 1, const_cast<char *>(text.c_str()), False);
  Pump();
  // X errors arrive later than the request that caused them, and Xlib's default handler ends the
  // program. The sync waits for the server, so an error from the drawing would strike here, inside
  // this test.
  XSync(Dpy(), False);
  EXPECT_EQ(Text(table, 1, 1), text);
}

}  // namespace
