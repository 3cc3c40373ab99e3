// The table content editor, the cell line editor and the table font editor
// on the private Xvfb: frames, indicator and cells written back on Accept,
// the block operations of the popup menu, the line editor's toggles and
// preview lines, fonts by alias.
#include "editors/tableeditor.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/destroy.h"
#include "model/tree_builder.h"
#include "support/xtest.h"
#include "types/table.h"
#include "types/typepage.h"
#include <X11/IntrinsicP.h>
#include <Xm/DialogS.h>
#include <Xm/Table.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace treetest;

namespace {

std::string CellString(Widget table, int r, int c) {
  char *s = XsTableGetCellString(table, r, c);
  std::string out = s ? s : "";
  XtFree(s);
  return out;
}

class TableEditorTest : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    quontest::MainWindowForm();
    w = W("grid", WT_TABLE);
    DBG_REPLACE(&w->ResName, "grid");
    ClassMessage(MSG_NEW, nullptr, w, nullptr);
    SetPayloadInt(w, TABLE_ROWS_WORD, 8);
    SetPayloadInt(w, TABLE_COLUMNS_WORD, 6);
  }
  void TearDown() override {
    TableEditorCloseAll();
    quontest::Pump();
    FreeWidget(w);
    XTest::TearDown();
  }
  Widget Open() {
    Widget form = TableEditor_Create(quontest::Toplevel(), w);
    EXPECT_NE(nullptr, form);
    table = TableEditor_GetTable();
    return form;
  }
  /* Presses the menu entry of that widget name, or the popup entry with
     that label. */
  void Menu(const char *name) {
    Widget item = quontest::FindByName(quontest::Toplevel(), name);
    ASSERT_NE(nullptr, item) << name;
    XtCallCallbacks(item, XmNactivateCallback, nullptr);
  }
  void Popup(const std::string &label) {
    Widget menu = quontest::FindByName(quontest::Toplevel(), "popupMenu");
    ASSERT_NE(nullptr, menu);
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(menu, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    for (Cardinal i = 0; i < n; i++)
      if (XmIsPushButton(kids[i]) && quontest::GetLabelText(kids[i]) == label) {
        XtCallCallbacks(kids[i], XmNactivateCallback, nullptr);
        return;
      }
    FAIL() << "no popup entry " << label;
  }
  void Select(int sr, int sc, int er, int ec) {
    ASSERT_TRUE(XsTableSetSelection(table, sr, sc, er, ec));
  }
  void Put(int r, int c, const char *text) {
    XsTableSetCellString(table, r, c, const_cast<char *>(text), False);
  }

  WidRec *w = nullptr;
  Widget table = nullptr;
};

/* A new table opens with line frames; Shadow with Accept stores 1, the line
   editor's OK with Accept 0; Accept replaces numbers, indicator and cells. */
TEST_F(TableEditorTest, FramesIndicatorAndCellsOnAccept) {
  SetLanguage(0);
  Widget form = Open();
  Widget shell = XtParent(form);
  char *title = nullptr;
  XtVaGetValues(shell, XmNtitle, &title, nullptr);
  EXPECT_STREQ("Tabellen Editor", title);
  EXPECT_EQ(XsLINE_CELL_FRAME, quontest::GetIntResource(table, XsNcellBorderType, sizeof(int)));
  Put(1, 1, "Name");
  Put(1, 2, "Value");
  Menu("cascadeButton24");
  Menu("cascadeButton16");
  Menu("cascadeButton11");
  quontest::Pump();
  EXPECT_EQ(nullptr, TableEditor_GetTable());
  EXPECT_EQ(1, PayloadInt(w, TABLE_SHAD_WORD));
  EXPECT_EQ(0, PayloadInt(w, TABLE_INDI_WORD));
  EXPECT_EQ(8, PayloadInt(w, TABLE_ROWS_WORD));
  ASSERT_NE(nullptr, TableCells(w));
  ASSERT_NE(nullptr, TableCells(w)->next);
  char *text = QStringGetText(TableCells(w)->next->text);
  EXPECT_STREQ("Value", text);
  free(text);

  Open();
  EXPECT_EQ("Name", CellString(table, 1, 1));
  EXPECT_EQ(XsSHADOW_CELL_FRAME, quontest::GetIntResource(table, XsNcellBorderType, sizeof(int)));
  Menu("cascadeButton25");
  Menu("pushButton1"); /* the line editor's OK */
  Menu("cascadeButton11");
  quontest::Pump();
  EXPECT_EQ(0, PayloadInt(w, TABLE_SHAD_WORD));
}

/* Text typed into the active cell and not yet moved off with Return or Tab
   is the cell's text on Accept as well. */
TEST_F(TableEditorTest, AcceptKeepsTheTextStillBeingTyped) {
  Open();
  Put(1, 1, "North");
  Widget field = quontest::FindByName(table, "InputField");
  ASSERT_NE(nullptr, field);
  XmTextSetString(field, const_cast<char *>("South"));
  Menu("cascadeButton11");
  quontest::Pump();
  ASSERT_NE(nullptr, TableCells(w));
  std::vector<std::string> texts;
  for (XsCellDataList c = TableCells(w); c; c = c->next) {
    char *text = QStringGetText(c->text);
    texts.push_back(std::to_string(c->row) + "," + std::to_string(c->column) + " " +
                    (text ? text : ""));
    free(text);
  }
  EXPECT_EQ((std::vector<std::string>{"1,1 South"}), texts);
}

/* Dismiss keeps the record's cells. */
TEST_F(TableEditorTest, DismissKeepsTheRecord) {
  Open();
  Put(2, 2, "lost");
  Menu("cascadeButton12");
  quontest::Pump();
  EXPECT_EQ(nullptr, TableCells(w));
  EXPECT_EQ(nullptr, TableEditor_GetTable());
}

/* The live dialog shell of that title under the test's top-level shell. */
Widget ShellTitled(const char *title) {
  Widget found = nullptr;
  std::function<void(Widget)> walk = [&](Widget at) {
    if (at->core.being_destroyed) return;
    if (XmIsDialogShell(at)) {
      char *t = nullptr;
      XtVaGetValues(at, XmNtitle, &t, nullptr);
      if (t && strcmp(t, title) == 0) found = at;
    }
    if (XtIsComposite(at)) {
      CompositeWidget c = reinterpret_cast<CompositeWidget>(at);
      for (Cardinal i = 0; i < c->composite.num_children; i++) walk(c->composite.children[i]);
    }
    if (XtIsWidget(at))
      for (Cardinal i = 0; i < at->core.num_popups; i++) walk(at->core.popup_list[i]);
  };
  walk(quontest::Toplevel());
  return found;
}

void NoteGone(Widget, XtPointer client, XtPointer) { *static_cast<bool *>(client) = true; }

/* The window manager's close box of each of the editor's windows closes it
   as Dismiss or Cancel does: the window goes, the record keeps its cells,
   and the next opening shows the window again. */
TEST_F(TableEditorTest, WindowManagerCloseEndsTheWindow) {
  SetLanguage(0);
  struct Case {
    const char *title;
    const char *menu; /* the entry of the table editor that opens it */
  } cases[] = {{"Tabellen Editor", nullptr},
               {"Linie Editor", "cascadeButton25"},
               {"Font Editor", "cascadeButton18"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.title);
    Open();
    Put(2, 2, "lost");
    for (int round = 0; round < 2; round++) {
      if (c.menu) Menu(c.menu);
      quontest::Pump();
      Widget shell = ShellTitled(c.title);
      ASSERT_NE(nullptr, shell);
      ASSERT_EQ(1u, reinterpret_cast<CompositeWidget>(shell)->composite.num_children);
      EXPECT_TRUE(
          quontest::Viewable(reinterpret_cast<CompositeWidget>(shell)->composite.children[0]));
      bool gone = false;
      XtAddCallback(shell, XmNdestroyCallback, NoteGone, &gone);
      quontest::SendCloseRequest(shell);
      ASSERT_TRUE(quontest::PumpUntil([&] { return gone; }));
      if (!c.menu) {
        EXPECT_EQ(nullptr, TableCells(w));
        EXPECT_EQ(nullptr, TableEditor_GetTable());
        Open();
      }
    }
    TableEditorCloseAll();
    quontest::Pump();
  }
}

/* The block operations of the popup menu. */
TEST_F(TableEditorTest, BlockOperations) {
  SetLanguage(0);
  Open();
  /* Cut of 2 rows by 3 columns, Paste: the block moves. */
  Put(1, 1, "a");
  Put(2, 3, "b");
  Select(1, 1, 2, 3);
  Popup("Cut");
  Select(5, 2, 5, 2);
  Popup("Paste");
  EXPECT_EQ("", CellString(table, 1, 1));
  EXPECT_EQ("a", CellString(table, 5, 2));
  EXPECT_EQ("b", CellString(table, 6, 4));

  /* Contents cut, paste twice: the second does nothing. */
  Select(5, 2, 5, 2);
  Popup("Contents cut");
  Select(1, 1, 1, 1);
  Popup("Contents paste");
  EXPECT_EQ("a", CellString(table, 1, 1));
  EXPECT_EQ("", CellString(table, 5, 2));
  Put(1, 1, "changed");
  Select(3, 3, 3, 3);
  Popup("Contents paste");
  EXPECT_EQ("", CellString(table, 3, 3));

  /* Contents copy pasted into an overlapping block: the texts as copied. */
  Put(1, 1, "x");
  Put(1, 2, "y");
  Put(1, 3, "z");
  Select(1, 1, 1, 3);
  Popup("Contents copy");
  Select(1, 2, 1, 2);
  Popup("Contents paste");
  EXPECT_EQ("x", CellString(table, 1, 1));
  EXPECT_EQ("x", CellString(table, 1, 2));
  EXPECT_EQ("y", CellString(table, 1, 3));
  EXPECT_EQ("z", CellString(table, 1, 4));

  /* Contents delete, paste elsewhere: restored there. */
  Select(1, 1, 1, 2);
  Popup("Contents delete");
  EXPECT_EQ("", CellString(table, 1, 1));
  Select(8, 5, 8, 5);
  Popup("Contents paste");
  EXPECT_EQ("x", CellString(table, 8, 5));
  EXPECT_EQ("x", CellString(table, 8, 6));
}

/* A contents paste after a cut into a block that does not fit warns and
   changes nothing: the source keeps its texts and the buffer stays. */
TEST_F(TableEditorTest, CutPasteThatDoesNotFitLosesNothing) {
  Open();
  Put(1, 1, "keep");
  Put(1, 2, "me");
  Select(1, 1, 1, 2);
  Popup("Contents cut");
  {
    quontest::WarningTrap warnings;
    Select(3, 6, 3, 6);
    Popup("Contents paste");
    EXPECT_EQ(1, warnings.Count("Fehler beim einfuegen des Textes!"));
  }
  EXPECT_EQ("keep", CellString(table, 1, 1));
  EXPECT_EQ("me", CellString(table, 1, 2));
  Select(4, 1, 4, 1);
  Popup("Contents paste");
  EXPECT_EQ("keep", CellString(table, 4, 1));
  EXPECT_EQ("", CellString(table, 1, 1));
}

/* Alignment and lines change the existing cells of the selection only. */
TEST_F(TableEditorTest, FormatLeavesEmptyCellsAlone) {
  Open();
  Put(2, 2, "text");
  Select(1, 1, 2, 2);
  TableEditor_SetAlignment(table, 0);
  TableEditor_SetBorderMask(table, XsBORDER_DOUBLE_BOTTOM);
  TableEditor_SetAlignment(table, 7);
  XsCellDataList cell = XsTableGetCell(table, 2, 2);
  ASSERT_NE(nullptr, cell);
  EXPECT_EQ(XmALIGNMENT_BEGINNING, cell->alignment);
  EXPECT_EQ(static_cast<unsigned long>(XsBORDER_DOUBLE_BOTTOM), cell->bordermask);
  XsFreeCellDataList(table, cell);
  EXPECT_EQ(nullptr, XsTableGetCell(table, 1, 1));
}

/* Double top after single top leaves bit 16 alone; each opening starts
   with all toggles off; OK with none gives the mask 0 and line frames. */
TEST_F(TableEditorTest, LineEditorToggles) {
  SetPayloadInt(w, TABLE_SHAD_WORD, 1);
  Open();
  Put(1, 1, "t");
  Select(1, 1, 1, 1);
  Widget line = LineEditor_Create(quontest::Toplevel());
  Widget single = XtNameToWidget(line, "*toggleButton1");
  Widget dbl = XtNameToWidget(line, "*toggleButton6");
  ASSERT_NE(nullptr, single);
  XmToggleButtonSetState(single, True, True);
  XmToggleButtonSetState(dbl, True, True);
  EXPECT_FALSE(XmToggleButtonGetState(single));
  EXPECT_EQ(static_cast<unsigned long>(XsBORDER_DOUBLE_TOP), LineEditor_Mask());
  XtCallCallbacks(XtNameToWidget(line, "pushButton2"), XmNactivateCallback, nullptr);
  quontest::Pump();
  EXPECT_EQ(0u, LineEditor_Mask());

  line = LineEditor_Create(quontest::Toplevel());
  for (const char *name : {"*toggleButton1", "*toggleButton6", "*toggleButton5"})
    EXPECT_FALSE(XmToggleButtonGetState(XtNameToWidget(line, name))) << name;
  XtCallCallbacks(XtNameToWidget(line, "pushButton1"), XmNactivateCallback, nullptr);
  quontest::Pump();
  EXPECT_EQ(XsLINE_CELL_FRAME, quontest::GetIntResource(table, XsNcellBorderType, sizeof(int)));
  XsCellDataList cell = XsTableGetCell(table, 1, 1);
  ASSERT_NE(nullptr, cell);
  EXPECT_EQ(0u, cell->bordermask);
  XsFreeCellDataList(table, cell);
}

/* A double side's second line lies two pixels inside; two double sides'
   inner lines meet at their corner. */
TEST_F(TableEditorTest, PreviewLinesOnPixels) {
  Display *dpy = quontest::Dpy();
  Window root = DefaultRootWindow(dpy);
  Pixmap pm = XCreatePixmap(dpy, root, 20, 20, DefaultDepth(dpy, DefaultScreen(dpy)));
  GC gc = XCreateGC(dpy, pm, 0, nullptr);
  XSetForeground(dpy, gc, 0);
  XFillRectangle(dpy, pm, gc, 0, 0, 20, 20);
  XSetForeground(dpy, gc, 1);
  TableEditor_DrawBorders(dpy, pm, gc, 0, 0, 20, 20, XsBORDER_DOUBLE_TOP | XsBORDER_DOUBLE_LEFT);
  XImage *img = XGetImage(dpy, pm, 0, 0, 20, 20, AllPlanes, ZPixmap);
  ASSERT_NE(nullptr, img);
  struct Px {
    int x, y;
    bool on;
  } cases[] = {{10, 0, true},  {10, 2, true},  {0, 10, true},  {2, 10, true},
               {2, 2, true},   {1, 2, false},  {2, 1, false},  {10, 1, false},
               {10, 19, false}, {19, 10, false}, {10, 3, false}};
  for (const Px &p : cases)
    EXPECT_EQ(p.on, XGetPixel(img, p.x, p.y) != 0) << p.x << "," << p.y;
  XDestroyImage(img);
  XFreeGC(dpy, gc);
  XFreePixmap(dpy, pm);
}

/* Fonts by alias: an unknown font keeps its pair and warns, tagging
   nothing; a known one tags the selected cells and extends the font list;
   an alias the table has already tags without a new pair. Dismiss keeps
   the pairs. */
TEST_F(TableEditorTest, FontsByAlias) {
  Open();
  Put(1, 1, "bold?");
  Select(1, 1, 1, 1);
  {
    quontest::WarningTrap warnings;
    TableFontEditor_Take(w, "-none-nosuchfont-*", "gone");
    EXPECT_EQ(1, warnings.Count("The requested Font didn't found!"));
  }
  ASSERT_NE(nullptr, TableAliases(w));
  EXPECT_STREQ("gone", TableAliases(w)[0]->Alias);
  EXPECT_EQ(nullptr, TableFontList(w));
  XsCellDataList cell = XsTableGetCell(table, 1, 1);
  EXPECT_TRUE(!cell->tag || std::string(cell->tag) != "gone");
  XsFreeCellDataList(table, cell);

  TableFontEditor_Take(w, "fixed", "bold12");
  EXPECT_NE(nullptr, TableFontList(w));
  cell = XsTableGetCell(table, 1, 1);
  EXPECT_STREQ("bold12", cell->tag);
  XsFreeCellDataList(table, cell);

  Put(2, 1, "again");
  Select(2, 1, 2, 1);
  TableFontEditor_Take(w, "other", "bold12");
  EXPECT_EQ(nullptr, TableAliases(w)[2]);
  cell = XsTableGetCell(table, 2, 1);
  EXPECT_STREQ("bold12", cell->tag);
  XsFreeCellDataList(table, cell);

  Menu("cascadeButton12");
  quontest::Pump();
  EXPECT_EQ(nullptr, TableCells(w));
  EXPECT_STREQ("bold12", TableAliases(w)[1]->Alias);
}

/* Format > Font opens the font window with the font of the record's last
   pair; OK with an empty alias shows the error box and stays; with an
   alias it closes and the selected cells take it. */
TEST_F(TableEditorTest, FontWindow) {
  SetLanguage(0);
  Open();
  FontAliasRec *first = DBG_NEW(FontAliasRec);
  first->Font = S("fixed");
  first->Alias = S("plain");
  FontAliasRec **pairs = TableFontEditor_AddAliasPair(nullptr, first);
  SetPayloadPointer(w, TABLE_ALIASES_WORD, pairs);
  Put(1, 1, "x");
  Select(1, 1, 1, 1);
  Menu("cascadeButton18");
  std::vector<Widget> fields;
  std::function<void(Widget)> walk = [&](Widget at) {
    if (XmIsTextField(at)) fields.push_back(at);
    if (!XtIsComposite(at)) return;
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(at, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    for (Cardinal i = 0; i < n; i++) walk(kids[i]);
    for (Cardinal i = 0; i < at->core.num_popups; i++) walk(at->core.popup_list[i]);
  };
  walk(quontest::Toplevel());
  ASSERT_EQ(2u, fields.size());
  char *font = XmTextFieldGetString(fields[0]);
  EXPECT_STREQ("fixed", font);
  XtFree(font);
  Widget fontForm = XtParent(fields[0]);
  Widget ok = quontest::TypePage::Button(fontForm, "Ok");
  ASSERT_NE(nullptr, ok);
  XtCallCallbacks(ok, XmNactivateCallback, nullptr);
  quontest::Pump();
  ASSERT_TRUE(IsLiveWidget(fontForm, __FILE__, __LINE__));
  Widget box = quontest::FindByName(fontForm, "messageDialog");
  ASSERT_NE(nullptr, box);
  EXPECT_EQ("ERROR: Unable to take fontname without alias!", quontest::MessageText(box));
  EXPECT_EQ(nullptr, TableAliases(w)[1]);
  XmTextFieldSetString(fields[1], const_cast<char *>("mono"));
  XtCallCallbacks(ok, XmNactivateCallback, nullptr);
  quontest::Pump();
  ASSERT_NE(nullptr, TableAliases(w)[1]);
  EXPECT_STREQ("mono", TableAliases(w)[1]->Alias);
  XsCellDataList cell = XsTableGetCell(table, 1, 1);
  EXPECT_STREQ("mono", cell->tag);
  XsFreeCellDataList(table, cell);
}

/* The pair list grows by a new alias only. */
TEST(TableFontPairs, AddAliasPair) {
  FontAliasRec a{S("fixed"), S("one")};
  FontAliasRec **list = TableFontEditor_AddAliasPair(nullptr, &a);
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(&a, list[0]);
  EXPECT_EQ(nullptr, list[1]);
  FontAliasRec same{S("other"), S("one")};
  EXPECT_EQ(list, TableFontEditor_AddAliasPair(list, &same));
  FontAliasRec b{S("fixed"), S("two")};
  FontAliasRec **grown = TableFontEditor_AddAliasPair(list, &b);
  EXPECT_NE(list, grown);
  EXPECT_EQ(&b, grown[1]);
  EXPECT_EQ(nullptr, grown[2]);
  DBG_FREE(list);
  DBG_FREE(grown);
  for (FontAliasRec *p : {&a, &same, &b}) {
    DBG_FREE(p->Font);
    DBG_FREE(p->Alias);
  }
}

}  // namespace
