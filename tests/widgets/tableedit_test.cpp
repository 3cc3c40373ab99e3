// Working an XsTable as a user does, with real input (xdotool through XTEST)
// on the private Xvfb: typing into the active cell, moving with Return, Tab
// and the arrow keys, selecting and resizing with the pointer, and the
// header buttons.
#include <X11/IntrinsicP.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <Xm/Label.h>
#include <Xm/TableP.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/cursor.h"
#include "support/xtest.h"
#include "tabletest.h"
#include "widgets/tableint.h"

extern char **environ;

namespace {

using quontest::CursorImage;
using quontest::Dpy;
using quontest::Pump;
using quontest::PumpFor;
using tabletest::g_warnings;
using tabletest::Part;
using tabletest::Viewable;
using tabletest::WarningTrap;

Widget Field(Widget table) { return XsTableInputField(reinterpret_cast<XsTableWidget>(table)); }

std::string CellText(Widget table, int row, int column) {
  char *text = XsTableGetCellString(table, row, column);
  std::string out = text ? text : "(none)";
  XtFree(text);
  return out;
}

std::string FieldText(Widget table) {
  char *text = XmTextGetString(Field(table));
  std::string out = text ? text : "";
  XtFree(text);
  return out;
}

struct Pos {
  int sr, sc, er, ec;
  bool operator==(const Pos &o) const {
    return sr == o.sr && sc == o.sc && er == o.er && ec == o.ec;
  }
};

std::ostream &operator<<(std::ostream &out, const Pos &p) {
  return out << "(" << p.sr << "," << p.sc << "," << p.er << "," << p.ec << ")";
}

Pos Selected(Widget table) {
  Pos p = {0, 0, 0, 0};
  EXPECT_TRUE(XsTableGetSelectedPos(table, &p.sr, &p.sc, &p.er, &p.ec));
  return p;
}

// What the callbacks of a table were given.
struct TextCall {
  int reason;
  Boolean doit;
  int row, column;
  bool cell;
  std::string cellText;
  std::string text;
  bool block;  // a text block was given
  long startPos, endPos;
  long currInsert, newInsert;
  int eventType;  // 0: no event
  Widget textWidget;
};
std::vector<TextCall> g_text_calls;
std::vector<XsTableSelectCallbackStruct> g_select_calls;
std::vector<int> g_select_event_types;
bool g_refuse = false;    // the modify callback refuses every change
bool g_scribble = false;  // the modify callback rewrites the text block

void RecordText(Widget, XtPointer, XtPointer call) {
  XsTableTextVerifyCallbackStruct *c = static_cast<XsTableTextVerifyCallbackStruct *>(call);
  // The first fields read as Motif's text verify data.
  XmTextVerifyCallbackStruct *m = static_cast<XmTextVerifyCallbackStruct *>(call);
  TextCall r;
  r.reason = m->reason;
  r.doit = m->doit;
  r.startPos = m->startPos;
  r.endPos = m->endPos;
  r.currInsert = m->currInsert;
  r.newInsert = m->newInsert;
  r.eventType = m->event ? m->event->type : 0;
  r.block = m->text != nullptr;
  r.text = m->text && m->text->ptr ? std::string(m->text->ptr, m->text->length) : "";
  r.row = c->row;
  r.column = c->column;
  r.cell = c->cell != nullptr;
  char *text = c->cell ? XsCellGetText(c->cell) : nullptr;
  r.cellText = text ? text : "";
  XtFree(text);
  r.textWidget = c->text_wid;
  g_text_calls.push_back(r);
  if (c->reason == XmCR_MODIFYING_TEXT_VALUE) {
    if (g_refuse) c->doit = False;
    if (g_scribble && c->text && c->text->ptr && c->text->length > 0) {
      c->text->ptr[0] = 'Z';
      c->text->length = 1;
    }
  }
}

void RecordSelect(Widget, XtPointer, XtPointer call) {
  XsTableSelectCallbackStruct *s = static_cast<XsTableSelectCallbackStruct *>(call);
  g_select_calls.push_back(*s);
  g_select_event_types.push_back(s->event ? s->event->type : 0);
}

// Runs xdotool with the arguments while the toolkit keeps processing.
void Xdo(std::vector<std::string> args) {
  std::vector<char *> argv;
  static char name[] = "xdotool";
  argv.push_back(name);
  for (std::string &a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) {
    ADD_FAILURE() << "cannot run xdotool";
    return;
  }
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) PumpFor(5);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args[0];
  PumpFor(30);
  Pump();
}

class TableEditTest : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    if (system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool missing";
    XmFontListEntry entry = XmFontListEntryLoad(Dpy(), const_cast<char *>("fixed"), XmFONT_IS_FONT,
                                                const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
    fonts_ = XmFontListAppendEntry(nullptr, entry);
    XmFontListEntryFree(&entry);
    g_text_calls.clear();
    g_select_calls.clear();
    g_refuse = g_scribble = false;
  }
  void TearDown() override {
    XTest::TearDown();
    if (fonts_) XmFontListFree(fonts_);
  }

  // A realised table with callbacks that record what they get; the shell
  // in front and the keyboard on it.
  Widget Make(int rows, int columns, std::vector<Arg> more = {}, int width = 420,
              int height = 330) {
    Arg args[5];
    XtSetArg(args[0], XmNfontList, fonts_);
    XtSetArg(args[1], XmNwidth, width);
    XtSetArg(args[2], XmNheight, height);
    XtSetArg(args[3], const_cast<char *>(XsNrowNumber), rows);
    XtSetArg(args[4], const_cast<char *>(XsNcolumnNumber), columns);
    more.insert(more.begin(), args, args + 5);
    Widget table = XsCreateTable(form_, const_cast<char *>("table"), more.data(), more.size());
    for (const char *list : {XsNvalueChangedCallback, XsNmodifyVerifyCallback})
      XtAddCallback(table, list, RecordText, nullptr);
    XtAddCallback(table, const_cast<char *>(XsNselectCallback), RecordSelect, nullptr);
    XtManageChild(table);
    Pump();
    XRaiseWindow(Dpy(), XtWindow(top_));
    XSetInputFocus(Dpy(), XtWindow(top_), RevertToParent, CurrentTime);
    Pump();
    return table;
  }

  static std::string Win(Widget w) { return std::to_string(XtWindow(w)); }

  void MoveTo(Widget w, int x, int y) {
    Xdo({"mousemove", "--window", Win(w), std::to_string(x), std::to_string(y)});
  }
  // Middle of a cell (0-based).
  int CellX(Widget table, int column) {
    return xstable::ColumnLeft(table, column) + xstable::ColumnWidth(table, column) / 2;
  }
  int CellY(Widget table, int row) {
    return xstable::RowTop(table, row) + xstable::RowHeight(table, row) / 2;
  }
  void ClickCell(Widget table, int row, int column) {
    MoveTo(table, CellX(table, column), CellY(table, row));
    Xdo({"click", "1"});
  }
  // Presses at one point, moves through the others and releases at the last.
  void Drag(Widget w, std::vector<std::pair<int, int>> points) {
    MoveTo(w, points[0].first, points[0].second);
    Xdo({"mousedown", "1"});
    for (size_t i = 1; i < points.size(); i++) MoveTo(w, points[i].first, points[i].second);
    Xdo({"mouseup", "1"});
  }
  void Keys(std::vector<std::string> keys) {
    keys.insert(keys.begin(), "key");
    Xdo(keys);
  }
  void Type(const std::string &text) { Xdo({"type", "--delay", "15", text}); }

  XmFontList fonts_ = nullptr;
};

// ---- editing and keyboard movement ---------------------------------------

TEST_F(TableEditTest, TypingAndReturnCommitTheCellAndMoveDown) {
  Widget table = Make(10, 10);
  ClickCell(table, 0, 0);
  ASSERT_TRUE(Viewable(Field(table)));
  Type("abc");
  ASSERT_EQ(FieldText(table), "abc");
  // Every keystroke went through the verify list first, readable as Motif's
  // call data.
  ASSERT_EQ(g_text_calls.size(), 3u);
  EXPECT_EQ(g_text_calls[0].reason, XmCR_MODIFYING_TEXT_VALUE);
  EXPECT_TRUE(g_text_calls[0].doit);
  EXPECT_EQ(g_text_calls[0].text, "a");
  EXPECT_EQ(g_text_calls[2].startPos, 2);
  EXPECT_EQ(g_text_calls[2].textWidget, Field(table));
  EXPECT_EQ(g_text_calls[2].eventType, KeyPress);
  EXPECT_EQ(g_text_calls[2].row, 1);
  EXPECT_EQ(g_text_calls[2].column, 1);
  g_text_calls.clear();

  Keys({"Return"});
  // Loading the field with the next cell's text reaches no verify list.
  ASSERT_EQ(g_text_calls.size(), 1u);
  const TextCall &c = g_text_calls[0];
  EXPECT_EQ(c.reason, XmCR_VALUE_CHANGED);
  EXPECT_FALSE(c.doit);
  EXPECT_EQ(c.row, 1);
  EXPECT_EQ(c.column, 1);
  EXPECT_FALSE(c.cell);  // the cell as it was before the edit
  EXPECT_EQ(c.text, "");
  EXPECT_EQ(c.startPos, 0);
  EXPECT_EQ(CellText(table, 1, 1), "abc");
  XsTablePart &t = Part(table);
  EXPECT_EQ(t.activeRow, 1);
  EXPECT_EQ(t.activeColumn, 0);
  EXPECT_EQ(Field(table)->core.y, xstable::RowTop(table, 1));
  EXPECT_EQ(Field(table)->core.x, xstable::ColumnLeft(table, 0));
  EXPECT_EQ(Selected(table), (Pos{2, 1, 2, 1}));
  EXPECT_EQ(FieldText(table), "");

  // The next Return sees the record made by the first commit.
  Type("x");
  Keys({"Up"});
  g_text_calls.clear();
  Keys({"Return"});
  ASSERT_EQ(g_text_calls.size(), 1u);
  EXPECT_TRUE(g_text_calls[0].cell);
  EXPECT_EQ(g_text_calls[0].cellText, "abc");
  EXPECT_EQ(CellText(table, 2, 1), "x");
}

// Where one step of each movement action leads, on a 4 x 3 table that is
// fully visible, with a single cell or a block selected (0-based).
TEST_F(TableEditTest, MovementWrapsAtTheEdgesOfItsRange) {
  struct Case {
    const char *action;
    int r, k;      // active cell before
    Pos block;     // selection (0-based); a single cell: the active one
    int toR, toK;  // active cell after
  } cases[] = {
      {"TableSetActiveBackDown", 1, 1, {-1, -1, -1, -1}, 2, 1},
      {"TableSetActiveBackDown", 3, 1, {-1, -1, -1, -1}, 0, 2},  // last row: next column
      {"TableSetActiveBackDown", 3, 2, {-1, -1, -1, -1}, 0, 0},  // last cell: first cell
      {"TableSetActiveBackUp", 2, 1, {-1, -1, -1, -1}, 1, 1},
      {"TableSetActiveBackUp", 0, 1, {-1, -1, -1, -1}, 3, 0},  // first row: previous column
      {"TableSetActiveBackUp", 0, 0, {-1, -1, -1, -1}, 3, 2},  // first cell: last cell
      {"TableSetActiveBackRight", 1, 1, {-1, -1, -1, -1}, 1, 2},
      {"TableSetActiveBackRight", 1, 2, {-1, -1, -1, -1}, 2, 0},  // last column: next row
      {"TableSetActiveBackRight", 3, 2, {-1, -1, -1, -1}, 0, 0},
      {"TableSetActiveBackLeft", 1, 1, {-1, -1, -1, -1}, 1, 0},
      {"TableSetActiveBackLeft", 1, 0, {-1, -1, -1, -1}, 0, 2},
      {"TableSetActiveBackLeft", 0, 0, {-1, -1, -1, -1}, 3, 2},
      // Inside the block rows 1..2, columns 1..2.
      {"TableSetActiveBackRight", 1, 2, {1, 1, 2, 2}, 2, 1},
      {"TableSetActiveBackRight", 2, 2, {1, 1, 2, 2}, 1, 1},
      {"TableSetActiveBackDown", 2, 1, {1, 1, 2, 2}, 1, 2},
      {"TableSetActiveBackUp", 1, 1, {1, 1, 2, 2}, 2, 2},
      {"TableSetActiveBackLeft", 1, 1, {1, 1, 2, 2}, 2, 2},
  };
  Widget table = Make(4, 3);
  XsTablePart &t = Part(table);
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.action) + " from " + std::to_string(c.r) + "," +
                 std::to_string(c.k));
    xstable::MoveTextField(table, c.r, c.k);
    if (c.block.sr < 0) {
      t.selectStartRow = t.selectEndRow = c.r;
      t.selectStartColumn = t.selectEndColumn = c.k;
    } else {
      t.selectStartRow = c.block.sr;
      t.selectStartColumn = c.block.sc;
      t.selectEndRow = c.block.er;
      t.selectEndColumn = c.block.ec;
    }
    XtCallActionProc(Field(table), c.action, nullptr, nullptr, 0);
    EXPECT_EQ(t.activeRow, c.toR);
    EXPECT_EQ(t.activeColumn, c.toK);
    if (c.block.sr < 0) {
      // A single selected cell follows the active cell.
      EXPECT_EQ(Selected(table), (Pos{c.toR + 1, c.toK + 1, c.toR + 1, c.toK + 1}));
    } else {
      EXPECT_EQ(Selected(table), (Pos{2, 2, 3, 3}));
    }
  }
  // The actions ignore other widgets.
  Widget label = XtVaCreateManagedWidget("label", xmLabelWidgetClass, form_, nullptr);
  const int before = t.activeRow;
  xstable::ActiveSetBackDown(label, nullptr, nullptr, nullptr);
  EXPECT_EQ(t.activeRow, before);
}

TEST_F(TableEditTest, ReturnOnTheLastRowAndCellWraps) {
  Widget table = Make(3, 2, {}, 300, 200);
  ClickCell(table, 2, 0);
  Keys({"Return"});
  EXPECT_EQ(Selected(table), (Pos{1, 2, 1, 2}));
  ClickCell(table, 2, 1);
  Keys({"Return"});
  EXPECT_EQ(Selected(table), (Pos{1, 1, 1, 1}));
}

TEST_F(TableEditTest, TabWalksTheSelectedBlockAndWraps) {
  Widget table = Make(6, 6);
  // Select (2,2)..(3,3) (1-based) by dragging; the active cell is (2,2).
  Drag(table, {{CellX(table, 1), CellY(table, 1)}, {CellX(table, 2), CellY(table, 2)}});
  ASSERT_EQ(Selected(table), (Pos{2, 2, 3, 3}));
  XsTablePart &t = Part(table);
  std::vector<std::pair<int, int>> visited;
  for (int i = 0; i < 4; i++) {
    Keys({"Tab"});
    visited.push_back({t.activeRow + 1, t.activeColumn + 1});
  }
  EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{2, 3}, {3, 2}, {3, 3}, {2, 2}}));
  EXPECT_EQ(Selected(table), (Pos{2, 2, 3, 3}));
  Keys({"shift+Tab"});
  EXPECT_EQ(t.activeRow + 1, 3);
  EXPECT_EQ(t.activeColumn + 1, 3);
}

TEST_F(TableEditTest, ShiftTabOnTheFirstCellScrollsToTheLast) {
  Widget table = Make(25, 25, {}, 300, 200);
  XsTablePart &t = Part(table);
  ClickCell(table, 0, 0);
  Keys({"shift+Tab"});
  EXPECT_EQ(t.activeRow, 24);
  EXPECT_EQ(t.activeColumn, 24);
  EXPECT_GE(24, t.visibleRowOffset);
  EXPECT_LT(24, t.visibleRowOffset + t.visibleRows);
  EXPECT_GE(24, t.visibleColumnOffset);
  EXPECT_LT(24, t.visibleColumnOffset + t.visibleColumns);
  EXPECT_GT(t.visibleRowOffset, 0);
  // The field is shown on it, inside the window.
  EXPECT_TRUE(Viewable(Field(table)));
  EXPECT_LT(Field(table)->core.y + 2, static_cast<int>(table->core.height));
  EXPECT_LT(Field(table)->core.x + 2, static_cast<int>(table->core.width));
  // The scroll bars show the view.
  int value = -1;
  XtVaGetValues(XsTableVerticalBar(reinterpret_cast<XsTableWidget>(table)), XmNvalue, &value,
                nullptr);
  EXPECT_EQ(value, t.visibleRowOffset);
}

// Wrapping to the far end of the table brings the target into view (and
// off the partly shown last row or column), whichever key wrapped.
TEST_F(TableEditTest, WrapsToTheFarEndScrollItIntoView) {
  struct Case {
    int r, k;
    std::vector<std::string> keys;
    int toR, toK;
  } cases[] = {
      {0, 1, {"Up"}, 24, 0},         // first row: last row of the previous column
      {1, 0, {"shift+Tab"}, 0, 24},  // first column: last column of the row above
      {0, 0, {"Up"}, 24, 24},        // first cell: the last one
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys[0] + " from " + std::to_string(c.r) + "," + std::to_string(c.k));
    Widget table = Make(25, 25, {}, 300, 200);
    XsTablePart &t = Part(table);
    ClickCell(table, c.r, c.k);
    Keys(c.keys);
    ASSERT_EQ(t.activeRow, c.toR);
    ASSERT_EQ(t.activeColumn, c.toK);
    // The field shows the whole cell, clear of the scroll bars.
    Widget field = Field(table);
    EXPECT_TRUE(Viewable(field));
    EXPECT_GE(field->core.y, t.columnHeaderHeight);
    EXPECT_GE(field->core.x, t.rowHeaderWidth);
    EXPECT_LE(field->core.y + field->core.height, table->core.height - t.scrollbarThickness);
    EXPECT_LE(field->core.x + field->core.width, table->core.width - t.scrollbarThickness);
    EXPECT_FALSE(t.tableFlags & TF_ACTIVE_HIDDEN);
    XtDestroyWidget(table);
    Pump();
  }
}

TEST_F(TableEditTest, DownKeepsTheActiveCellOffThePartlyShownLastRow) {
  Widget table = Make(25, 3, {}, 300, 200);
  XsTablePart &t = Part(table);
  const int visible = t.visibleRows;
  ASSERT_GT(visible, 3);
  ClickCell(table, visible - 3, 0);
  Keys({"Down"});
  EXPECT_EQ(t.visibleRowOffset, 0);  // now on the last but one visible row
  EXPECT_EQ(t.activeRow, visible - 2);
  Keys({"Down"});
  EXPECT_EQ(t.activeRow, visible - 1);
  EXPECT_EQ(t.visibleRowOffset, 1);  // r + 2 reached the last visible row
  EXPECT_EQ(XmToggleButtonGetState(t.rowButtons[0]), False);
  EXPECT_EQ(quontest::GetLabelText(t.rowButtons[0]), "2");
  // Up from the first visible row scrolls back.
  for (int i = 0; i < visible - 1; i++) Keys({"Up"});
  EXPECT_EQ(t.activeRow, 0);
  EXPECT_EQ(t.visibleRowOffset, 0);
}

TEST_F(TableEditTest, VerifyCanRefuseButNotAlter) {
  Widget table = Make(5, 5);
  ClickCell(table, 1, 1);
  XsTableSetCellString(table, 3, 2, const_cast<char *>("kept"), False);
  g_refuse = true;
  Type("q");
  EXPECT_EQ(FieldText(table), "");
  // Loading the field from a cell is no edit: the list is not asked.
  Keys({"Return"});
  EXPECT_EQ(FieldText(table), "kept");
  Keys({"Up"});
  EXPECT_EQ(FieldText(table), "");
  g_refuse = false;
  g_scribble = true;
  Type("pq");
  EXPECT_EQ(FieldText(table), "pq");
}

// A move of the insertion point comes with the two insertion points only:
// the field gives no positions and no text block for it.
TEST_F(TableEditTest, MotionVerifyGetsTheInsertionPoints) {
  Widget table = Make(5, 5);
  XtAddCallback(table, const_cast<char *>(XsNmotionVerifyCallback), RecordText, nullptr);
  XsTableSetCellString(table, 2, 2, const_cast<char *>("abc"), False);
  ClickCell(table, 1, 1);
  g_text_calls.clear();
  Keys({"Left"});
  ASSERT_EQ(g_text_calls.size(), 1u);
  const TextCall &c = g_text_calls[0];
  EXPECT_EQ(c.reason, XmCR_MOVING_INSERT_CURSOR);
  EXPECT_TRUE(c.doit);
  EXPECT_EQ(c.currInsert, 3);
  EXPECT_EQ(c.newInsert, 2);
  EXPECT_EQ(c.startPos, 0);
  EXPECT_EQ(c.endPos, 0);
  EXPECT_FALSE(c.block);
  EXPECT_EQ(c.row, 2);
  EXPECT_EQ(c.column, 2);
  EXPECT_EQ(c.cellText, "abc");
}

TEST_F(TableEditTest, EscapeReleaseAndCtrlVHideTheFieldAndCommit) {
  Widget table = Make(5, 5);
  XsTablePart &t = Part(table);
  for (const char *key : {"Escape", "ctrl+v"}) {
    SCOPED_TRACE(key);
    ClickCell(table, 2, 2);
    ASSERT_TRUE(Viewable(Field(table)));
    Type(key[0] == 'E' ? "one" : "two");
    Keys({key});
    EXPECT_FALSE(Viewable(Field(table)));
    EXPECT_TRUE(t.tableFlags & TF_FIELD_HIDDEN);
    EXPECT_EQ(CellText(table, 3, 3), key[0] == 'E' ? "one" : "two");
    // A second click on the cell shows the field again.
    ClickCell(table, 2, 2);
    EXPECT_TRUE(Viewable(Field(table)));
    EXPECT_FALSE(t.tableFlags & TF_FIELD_HIDDEN);
    XmTextSetString(Field(table), const_cast<char *>(""));
    XsTableSetCellString(table, 3, 3, nullptr, False);
  }
}

TEST_F(TableEditTest, PixmapAndUnchangeableCellsKeepTheirContent) {
  Widget table = Make(5, 5);
  XsTablePart &t = Part(table);
  Pixmap picture = XCreatePixmap(Dpy(), XtWindow(table), 8, 8, table->core.depth);
  ASSERT_TRUE(XsTableSetCellPixmap(table, 2, 2, picture));
  ClickCell(table, 1, 1);
  Type("zz");
  Keys({"Return"});
  EXPECT_EQ(t.cellMatrix[1][1]->datatype, XsPIXMAP_TYPE);
  EXPECT_EQ(t.cellMatrix[1][1]->text, nullptr);

  XsTableSetCellString(table, 4, 4, const_cast<char *>("fixed"), False);
  t.cellMatrix[3][3]->changeable = False;
  ClickCell(table, 3, 3);
  EXPECT_FALSE(t.tableFlags & TF_FIELD_WANTED);
  EXPECT_FALSE(Viewable(Field(table)));
  // Shown inverted: the middle of the cell is not the background.
  Pixel background = table->core.background_pixel;
  XImage *image = XGetImage(Dpy(), XtWindow(table), xstable::ColumnLeft(table, 3) + 3,
                            CellY(table, 3), 1, 1, AllPlanes, ZPixmap);
  EXPECT_NE(XGetPixel(image, 0, 0), background);
  XDestroyImage(image);
  // Whatever the field holds never reaches the cell.
  XmTextSetString(Field(table), const_cast<char *>("changed"));
  xstable::PassString(Field(table), table, 3, 3);
  Keys({"Return"});
  EXPECT_EQ(CellText(table, 4, 4), "fixed");
  XFreePixmap(Dpy(), picture);
}

TEST_F(TableEditTest, FieldOutsideATableWarns) {
  WarningTrap trap;
  Widget text = XmCreateText(form_, const_cast<char *>("text"), nullptr, 0);
  xstable::TextCB(text, nullptr, nullptr);
  ASSERT_EQ(g_warnings.size(), 1u);
  EXPECT_EQ(g_warnings[0],
            "XsTableWidgetClass: This function dosen't work only with a subclass of XsTable!");
}

// A few hundred keystrokes through the field and its callbacks; the
// sanitizer build reports anything left behind at exit.
TEST_F(TableEditTest, ManyKeystrokesLeaveNothingBehind) {
  Widget table = Make(6, 6);
  XsTableSetCellString(table, 2, 2, const_cast<char *>("start"), False);
  ClickCell(table, 1, 1);
  for (int i = 0; i < 6; i++) {
    Type("abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmn");
    Keys({"Return", "Up"});
  }
  EXPECT_EQ(CellText(table, 2, 2).size(), 5u + 300u);
}

// A callback of the table that destroys it, on each of its lists, reached
// by a person's key or click and by a program that drives the input field
// or the table from a timer (outside event dispatch the toolkit destroys
// the table at once, inside the callback).
void DestroyTableCb(Widget table, XtPointer, XtPointer) { XtDestroyWidget(table); }
void NoteGoneCb(Widget, XtPointer client, XtPointer) { *static_cast<bool *>(client) = true; }

struct TimerDrive {
  void (*drive)(Widget table);
  Widget table;
  bool ran;
};

void RunDrive(XtPointer client, XtIntervalId *) {
  auto *d = static_cast<TimerDrive *>(client);
  d->drive(d->table);
  d->ran = true;
}

// The field's verify data for a keystroke at the end of "abc": the
// letter typed, or the insertion point moved one to the left.
void CallFieldVerify(Widget table, const char *list, int reason) {
  XmTextBlockRec block = {const_cast<char *>("q"), 1, XmFMT_8_BIT};
  XmTextVerifyCallbackStruct verify = {reason, nullptr, True, 3, 3, 3, 3, &block};
  if (reason == XmCR_MOVING_INSERT_CURSOR) {
    verify.newInsert = 2;
    verify.text = nullptr;
  }
  XtCallCallbacks(Field(table), list, &verify);
}

TEST_F(TableEditTest, ACallbackMayDestroyItsTable) {
  struct Case {
    const char *list;
    const char *key;  // the key a person presses; null: a click on cell (2,2)
    void (*drive)(Widget table);
  } cases[] = {
      {XsNvalueChangedCallback, "Return",
       [](Widget t) {
         XmAnyCallbackStruct activate = {XmCR_ACTIVATE, nullptr};
         XtCallCallbacks(Field(t), XmNactivateCallback, &activate);
       }},
      {XsNmodifyVerifyCallback, "q",
       [](Widget t) { CallFieldVerify(t, XmNmodifyVerifyCallback, XmCR_MODIFYING_TEXT_VALUE); }},
      {XsNmotionVerifyCallback, "Left",
       [](Widget t) { CallFieldVerify(t, XmNmotionVerifyCallback, XmCR_MOVING_INSERT_CURSOR); }},
      {XsNselectCallback, nullptr,
       [](Widget t) {
         XEvent release = {};
         release.xbutton.type = ButtonRelease;
         release.xbutton.display = XtDisplay(t);
         release.xbutton.window = XtWindow(t);
         release.xbutton.button = Button1;
         release.xbutton.x = xstable::ColumnLeft(t, 1) + 2;
         release.xbutton.y = xstable::RowTop(t, 1) + 2;
         XtCallActionProc(t, const_cast<char *>("TableProcessBtnUp"), &release, nullptr, 0);
       }},
  };
  for (const Case &c : cases) {
    for (bool timer : {false, true}) {
      SCOPED_TRACE(std::string(c.list) + (timer ? " from a timer" : " by hand"));
      Widget table = Make(5, 5);
      bool gone = false;
      XtAddCallback(table, XmNdestroyCallback, NoteGoneCb, &gone);
      // The field holds a text with the insertion point at its end, so that
      // Left moves it.
      XsTableSetCellString(table, 1, 1, const_cast<char *>("abc"), False);
      ClickCell(table, 0, 0);
      ASSERT_TRUE(Viewable(Field(table)));
      ASSERT_EQ(FieldText(table), "abc");
      XtAddCallback(table, const_cast<char *>(c.list), DestroyTableCb, nullptr);
      if (timer) {
        TimerDrive drive = {c.drive, table, false};
        XtAppAddTimeOut(quontest::App(), 0, RunDrive, &drive);
        ASSERT_TRUE(quontest::PumpUntil([&] { return drive.ran; }));
      } else if (c.key) {
        Keys({c.key});
      } else {
        ClickCell(table, 1, 1);
      }
      EXPECT_TRUE(gone);
    }
  }
}

// ---- pointer -------------------------------------------------------------

TEST_F(TableEditTest, DefaultTranslationsAsText) {
  Widget table = Make(3, 3);
  EXPECT_STREQ(xstable::Table_defaultTranslations,
               "\t\t<Btn1Down>:\tTableProcessBtnDown()\n"
               "\t\t<Btn1Motion>:\tTableProcessBtnMotion()\n"
               "\t\t<Btn1Up>: TableProcessBtnUp()\n"
               "\t\t<KeyUp>Escape: TableHideInputField()\n"
               "\t\t<Key>osfUp: TableSetActiveBackUp()\n"
               "\t\t<Key>osfDown: TableSetActiveBackDown()\n"
               "\t\ts ~m ~a <Key>Tab: TableSetActiveBackLeft()\n"
               "\t\t~s ~m ~a <Key>Tab: TableSetActiveBackRight()\n"
               "\t\tc ~s ~m ~a <Key>V: TableHideInputField()\n"
               "\t\tc ~s ~m ~a<Key>Escape: TableHideInputField()");
  (void)table;
}

TEST_F(TableEditTest, PointerClassesAndCursors) {
  int event, error;
  if (!XFixesQueryExtension(Dpy(), &event, &error)) GTEST_SKIP() << "no XFIXES";
  Widget table = Make(3, 3, {}, 420, 330);  // every row and column fits
  XsTablePart &t = Part(table);
  // The cursors as images, shown one by one on the table.
  const Cursor cursors[] = {t.cornerResizeCursor, t.rowResizeCursor, t.columnResizeCursor,
                            t.selectCursor};
  std::vector<std::vector<unsigned long>> images;
  MoveTo(table, 5, 5);
  for (Cursor c : cursors) {
    XDefineCursor(Dpy(), XtWindow(table), c);
    Pump();
    images.push_back(CursorImage(Dpy()));
  }
  ASSERT_NE(images[0], images[1]);
  ASSERT_NE(images[1], images[2]);
  const int L = xstable::ColumnLeft(table, 1), R = xstable::ColumnLeft(table, 2);
  const int T = xstable::RowTop(table, 1), B = xstable::RowTop(table, 2);
  const int mx = (L + R) / 2, my = (T + B) / 2;
  struct Case {
    int x, y;
    int mode, row, column;  // 0-based
  } cases[] = {
      {R - 1, B - 1, XsPOINTER_CORNER, 1, 1},
      {R - 1, T + 1, XsPOINTER_CORNER, 0, 1},
      {L + 1, B - 1, XsPOINTER_CORNER, 1, 0},
      {L + 1, T + 1, XsPOINTER_CORNER, 0, 0},
      {R - 1, my, XsPOINTER_COLUMN_BORDER, 1, 1},
      {L + 1, my, XsPOINTER_COLUMN_BORDER, 1, 0},
      {mx, B - 1, XsPOINTER_ROW_BORDER, 1, 1},
      {mx, T + 1, XsPOINTER_ROW_BORDER, 0, 1},
      {mx, my, XsPOINTER_CELL, 1, 1},
      {R + 2, my, XsPOINTER_CELL, 1, 2},
      // Below the last row: its bottom border; right of the last column:
      // its right border.
      {mx, B + 2 * xstable::RowHeight(table, 2), XsPOINTER_ROW_BORDER, 2, 1},
      {R + 2 * xstable::ColumnWidth(table, 2), my, XsPOINTER_COLUMN_BORDER, 1, 2},
  };
  const int cursorOf[] = {0, 1, 2, 3};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    MoveTo(table, 5, 5);
    MoveTo(table, c.x, c.y);
    EXPECT_EQ(t.pointerMode, c.mode);
    EXPECT_EQ(t.pointerRow, c.row);
    EXPECT_EQ(t.pointerColumn, c.column);
    EXPECT_EQ(CursorImage(Dpy()), images[cursorOf[c.mode]]);
  }
}

TEST_F(TableEditTest, DraggingSelectsABlockEitherWay) {
  Widget table = Make(8, 8);
  const std::pair<int, int> a = {CellX(table, 1), CellY(table, 1)};
  const std::pair<int, int> mid = {CellX(table, 3), CellY(table, 2)};
  const std::pair<int, int> b = {CellX(table, 4), CellY(table, 3)};
  // Expose events during the drag would mean the grid is painted again.
  static int exposes = 0;
  exposes = 0;
  XtAddEventHandler(
      table, ExposureMask, False,
      [](Widget, XtPointer, XEvent *e, Boolean *) {
        if (e->type == Expose) exposes++;
      },
      nullptr);
  for (auto path :
       {std::vector<std::pair<int, int>>{a, mid, b}, std::vector<std::pair<int, int>>{b, mid, a}}) {
    g_select_calls.clear();
    g_select_event_types.clear();
    MoveTo(table, path[0].first, path[0].second);
    Xdo({"mousedown", "1"});
    Pump();
    exposes = 0;
    MoveTo(table, path[1].first, path[1].second);
    MoveTo(table, path[2].first, path[2].second);
    EXPECT_EQ(exposes, 0);
    Xdo({"mouseup", "1"});
    ASSERT_EQ(g_select_calls.size(), 1u);
    const XsTableSelectCallbackStruct &s = g_select_calls[0];
    EXPECT_EQ(s.reason, 50);
    EXPECT_EQ(g_select_event_types[0], ButtonRelease);
    EXPECT_EQ((Pos{s.start_row, s.start_column, s.end_row, s.end_column}), (Pos{2, 2, 4, 5}));
    EXPECT_EQ(Selected(table), (Pos{2, 2, 4, 5}));
    EXPECT_TRUE(Part(table).tableFlags & TF_BLOCK_SELECTED);
  }
}

// Pixels of a table window as one image's bytes.
std::vector<unsigned long> Picture(Widget w) {
  XImage *image =
      XGetImage(Dpy(), XtWindow(w), 0, 0, w->core.width, w->core.height, AllPlanes, ZPixmap);
  std::vector<unsigned long> out;
  for (int y = 0; y < image->height; y++)
    for (int x = 0; x < image->width; x++) out.push_back(XGetPixel(image, x, y));
  XDestroyImage(image);
  return out;
}

TEST_F(TableEditTest, BorderDragsResizeRowsAndColumns) {
  Widget table = Make(6, 6);
  XsTablePart &t = Part(table);
  const int x = CellX(table, 1);
  const int border = xstable::RowTop(table, 2);  // bottom of row 1 (0-based)
  const int H = xstable::RowHeight(table, 1), W = xstable::ColumnWidth(table, 1);

  // The rubber band: only the line at the pointer is drawn; the one before
  // leaves nothing behind.
  const std::vector<unsigned long> before = Picture(table);
  MoveTo(table, x, border - 1);
  ASSERT_EQ(t.pointerMode, XsPOINTER_ROW_BORDER);
  Xdo({"mousedown", "1"});
  MoveTo(table, x, border + 7);
  MoveTo(table, x, border + 15);
  const std::vector<unsigned long> during = Picture(table);
  const int width = table->core.width;
  int changedRows = 0, changedAt = -1;
  for (int y = 0; y < static_cast<int>(table->core.height); y++) {
    bool differs = false;
    for (int k = 0; k < width; k++)
      if (during[y * width + k] != before[y * width + k]) differs = true;
    if (differs) {
      changedRows++;
      changedAt = y;
    }
  }
  EXPECT_EQ(changedRows, 1);
  EXPECT_EQ(changedAt, border + 15);
  Xdo({"mouseup", "1"});
  EXPECT_EQ(xstable::RowHeight(table, 1), border + 15 - xstable::RowTop(table, 1));
  EXPECT_EQ(t.rowButtons[1]->core.height, xstable::RowHeight(table, 1));
  EXPECT_EQ(t.rowButtons[2]->core.y, xstable::RowTop(table, 2));

  // Dragged above the row's top: 2 pixels high.
  MoveTo(table, x, xstable::RowTop(table, 2) - 1);
  Drag(table, {{x, xstable::RowTop(table, 2) - 1}, {x, xstable::RowTop(table, 1) - 10}});
  EXPECT_EQ(xstable::RowHeight(table, 1), 2);
  EXPECT_EQ(xstable::RowHeight(table, 2), H);

  // A corner: both the row and the column.
  const int cx = xstable::ColumnLeft(table, 3) - 1, cy = xstable::RowTop(table, 4) - 1;
  MoveTo(table, cx, cy);
  ASSERT_EQ(t.pointerMode, XsPOINTER_CORNER);
  Drag(table, {{cx, cy}, {cx + 10, cy + 6}});
  EXPECT_EQ(xstable::ColumnWidth(table, 2), W + 9);
  EXPECT_EQ(xstable::RowHeight(table, 3), H + 5);
  EXPECT_EQ(t.columnButtons[2]->core.width, W + 9);
  EXPECT_EQ(t.columnButtons[3]->core.x, xstable::ColumnLeft(table, 3));
}

// ---- header buttons --------------------------------------------------------

TEST_F(TableEditTest, ColumnButtonSelectsTheColumnAndMovesTheActiveCell) {
  Widget table = Make(8, 6);
  XsTablePart &t = Part(table);
  ClickCell(table, 4, 0);
  Widget button = t.columnButtons[2];
  MoveTo(button, button->core.width / 2, button->core.height / 2);
  Xdo({"click", "1"});
  EXPECT_EQ(Selected(table), (Pos{1, 3, 8, 3}));
  EXPECT_EQ(t.activeRow, 4);
  EXPECT_EQ(t.activeColumn, 2);
  EXPECT_TRUE(XmToggleButtonGetState(button));

  // Pressed and released inside again: the toggle un-sets itself, the
  // column stays selected.
  Xdo({"click", "1"});
  EXPECT_EQ(Selected(table), (Pos{1, 3, 8, 3}));
  EXPECT_FALSE(XmToggleButtonGetState(button));

  // A press in a cell un-sets every header button.
  Xdo({"click", "1"});
  ASSERT_TRUE(XmToggleButtonGetState(button));
  ClickCell(table, 1, 1);
  EXPECT_FALSE(XmToggleButtonGetState(button));
  EXPECT_EQ(Selected(table), (Pos{2, 2, 2, 2}));
}

std::vector<int> SetButtons(WidgetList list) {
  std::vector<int> out;
  for (int i = 0; list && list[i]; i++)
    if (XmToggleButtonGetState(list[i])) out.push_back(i + 1);
  return out;
}

TEST_F(TableEditTest, DraggingOverColumnButtonsSelectsWholeColumns) {
  // Columns of different widths: the one under the pointer is taken.
  XsRowColGeo g3 = {3, 70}, g4 = {4, 20};
  XsRowColGeoList geometry[] = {&g3, &g4, nullptr};
  Arg arg;
  XtSetArg(arg, const_cast<char *>(XsNcolumnGeometry), reinterpret_cast<XtArgVal>(geometry));
  Widget table = Make(5, 6, {arg});
  XsTablePart &t = Part(table);
  ClickCell(table, 0, 0);
  Widget b2 = t.columnButtons[1];
  // Positions in the table's window; the button has the pointer grab.
  auto middleOf = [&](int column) { return CellX(table, column); };
  const int y = b2->core.height / 2;
  MoveTo(table, middleOf(1), y);
  Xdo({"mousedown", "1"});
  MoveTo(table, middleOf(3), y);
  MoveTo(table, middleOf(4), y);
  EXPECT_EQ(SetButtons(t.columnButtons), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(Selected(table), (Pos{1, 2, 5, 5}));
  MoveTo(table, middleOf(2), y);
  EXPECT_EQ(SetButtons(t.columnButtons), (std::vector<int>{3}));
  // Near the right edge of the wide column 3 and just inside column 4.
  MoveTo(table, xstable::ColumnLeft(table, 3) - 2, y);
  EXPECT_EQ(Selected(table), (Pos{1, 2, 5, 3}));
  MoveTo(table, xstable::ColumnLeft(table, 3) + 2, y);
  EXPECT_EQ(Selected(table), (Pos{1, 2, 5, 4}));
  MoveTo(table, middleOf(4), y);
  Xdo({"mouseup", "1"});
  EXPECT_EQ(SetButtons(t.columnButtons), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(Selected(table), (Pos{1, 2, 5, 5}));

  // From column 5 back to column 2: the selection is put in order.
  MoveTo(table, CellX(table, 4), y);
  Xdo({"mousedown", "1"});
  MoveTo(table, CellX(table, 2), y);
  MoveTo(table, CellX(table, 1), y);
  Xdo({"mouseup", "1"});
  EXPECT_EQ(Selected(table), (Pos{1, 2, 5, 5}));
  EXPECT_EQ(SetButtons(t.columnButtons), (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(TableEditTest, RowButtonsSelectWholeRows) {
  Widget table = Make(6, 5);
  XsTablePart &t = Part(table);
  ClickCell(table, 0, 3);
  Widget b2 = t.rowButtons[1];
  const int x = b2->core.width / 2;
  MoveTo(table, x, CellY(table, 1));
  Xdo({"mousedown", "1"});
  EXPECT_EQ(t.activeRow, 1);
  EXPECT_EQ(t.activeColumn, 3);
  MoveTo(table, x, CellY(table, 3));
  Xdo({"mouseup", "1"});
  EXPECT_EQ(Selected(table), (Pos{2, 1, 4, 5}));
  EXPECT_EQ(SetButtons(t.rowButtons), (std::vector<int>{2, 3, 4}));
}

TEST_F(TableEditTest, CornerButtonSelectsAllAndGivesItBack) {
  Widget table = Make(5, 4);
  XsTablePart &t = Part(table);
  ClickCell(table, 2, 1);
  Widget corner = xstable::CornerButton(table);
  MoveTo(corner, corner->core.width / 2, corner->core.height / 2);
  Xdo({"click", "1"});
  EXPECT_EQ(Selected(table), (Pos{1, 1, 5, 4}));
  EXPECT_EQ(SetButtons(t.columnButtons), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(SetButtons(t.rowButtons), (std::vector<int>{1, 2, 3, 4, 5}));
  Xdo({"click", "1"});
  EXPECT_EQ(Selected(table), (Pos{3, 2, 3, 2}));
  EXPECT_TRUE(SetButtons(t.columnButtons).empty());
  EXPECT_TRUE(SetButtons(t.rowButtons).empty());
}

}  // namespace
