// The table type: its answers, the project-file keys of its contents (and
// what a damaged or cut-short file does), copies, generated code compiled
// against the widget headers, and on the private Xvfb its previews, its
// page with the editor button, fonts of its aliases and one table placed
// with the pointer.
#include "designer/dispint.h"
#include "editors/tableeditor.h"
#include "foundation/dbg.h"
#include "model/codewriter.h"
#include "model/destroy.h"
#include "model/fileops.h"
#include "model/project.h"
#include "model/tablelists.h"
#include "model/tree_builder.h"
#include "support/compile_c.h"
#include "support/files.h"
#include "support/shot.h"
#include "support/xtest.h"
#include "types/payload.h"
#include "types/static.h"
#include "types/table.h"
#include "types/programfixture.h"
#include "types/typepage.h"
#include <Xm/PushB.h>
#include <Xm/Table.h>
#include <Xm/XQuon.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace treetest;

namespace {

using quontest::Bytes;
using namespace quontest::prjbytes;

using quontest::Env;

using quontest::ProgramCell;

XsRowColGeoList *Geometry(std::vector<std::pair<int, int>> pairs) {
  auto *a = static_cast<XsRowColGeoList *>(
      DbgMalloc((pairs.size() + 1) * sizeof(XsRowColGeoList), "test", 0));
  for (size_t i = 0; i < pairs.size(); i++) {
    a[i] = DBG_NEW(XsRowColGeo);
    a[i]->number = pairs[i].first;
    a[i]->dimension = static_cast<Dimension>(pairs[i].second);
  }
  return a;
}

FontAliasRec **Aliases(std::vector<std::pair<const char *, const char *>> pairs) {
  auto *a = static_cast<FontAliasRec **>(
      DbgMalloc((pairs.size() + 1) * sizeof(FontAliasRec *), "test", 0));
  for (size_t i = 0; i < pairs.size(); i++) {
    a[i] = DBG_NEW(FontAliasRec);
    a[i]->Font = S(pairs[i].first);
    a[i]->Alias = S(pairs[i].second);
  }
  return a;
}

std::string Plain(XmString s) {
  char *t = s ? QStringGetText(s) : nullptr;
  std::string out = t ? t : "";
  free(t);
  return out;
}

/* A table with contents: a two-line cell with its own tag, right-aligned,
   double bottom line, margin 6, fixed; a default cell without tag; two row
   heights, one column width, two aliases (the second names no font). */
void FillTable(WidRec *w) {
  SetPayloadInt(w, TABLE_ROWS_WORD, 6);
  SetPayloadInt(w, TABLE_COLUMNS_WORD, 4);
  SetPayloadInt(w, TABLE_INDI_WORD, 1);
  SetPayloadInt(w, TABLE_SHAD_WORD, 0);
  XsCellDataList first = ProgramCell(1, 2, "Name\nfirst", "bold");
  first->alignment = 2;
  first->bordermask = 0x21;
  first->margin_width = 6;
  first->changeable = 0;
  first->next = ProgramCell(3, 1, "Value");
  TableSetCells(w, first);
  TableSetRowGeometry(w, Geometry({{1, 30}, {4, 12}}));
  TableSetColumnGeometry(w, Geometry({{2, 140}}));
  TableSetAliases(w, Aliases({{"fixed", "bold"}, {"-none-nosuchfont-*", "gone"}}));
}

int Count(const std::string &s, const std::string &part) {
  int n = 0;
  for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) n++;
  return n;
}

/* ---- answers ----------------------------------------------------------- */

TEST(TableAnswers, TablesAndNewRecord) {
  WidRec bare{};
  bare.Typ = WT_TABLE;
  MsgGuard m;
  ASSERT_EQ(1, ClassMessage(MSG_GET_CBS_TYPE, nullptr, &bare, m.get()));
  EXPECT_STREQ("XsTableTextVerifyCallbackStruct", m->text);
  MsgGuard d;
  ASSERT_EQ(1, ClassMessage(MSG_GET_DEFAULT_CALLBACK, nullptr, &bare, d.get()));
  EXPECT_STREQ("selectCallback", d->text);
  struct CountCase {
    int msg, count;
  } counts[] = {{MSG_GET_CALLBACK_COUNT, 6},
                {MSG_GET_CBS_MEMBER_COUNT, 12},
                {MSG_GET_HELPFUNC_COUNT, 36}};
  for (const CountCase &c : counts) {
    MsgGuard n;
    ASSERT_EQ(1, ClassMessage(c.msg, nullptr, &bare, n.get()));
    EXPECT_EQ(c.count, n->count) << c.msg;
  }
  struct IndexCase {
    int msg, index;
    const char *text;
  } indexed[] = {{MSG_GET_CBS_MEMBER, 12, "cbs->cell"},
                 {MSG_GET_CBS_MEMBER, 4, "cbs->currInsert"},
                 {MSG_GET_HELPFUNC, 1,
                  "XsAddCellFunction(Widget w,int r,int c,XsCellProc f,XtPointer d,int sr,int "
                  "sc,int er,int ec)"},
                 {MSG_GET_HELPFUNC, 36, "XsTableSetVisibleRowOffset(Widget w, int row)"}};
  for (const IndexCase &c : indexed) {
    MsgGuard n;
    n->count = c.index;
    XmString item = nullptr;
    n->items = &item;
    ASSERT_EQ(1, ClassMessage(c.msg, nullptr, &bare, n.get()));
    EXPECT_STREQ(c.text, n->text);
    if (item) XmStringFree(item);
    n->items = nullptr;
  }
  EXPECT_EQ(0, ClassMessage(MSG_NONE, nullptr, &bare, nullptr));

  WidRec *w = W("t", WT_TABLE);
  DBG_REPLACE(&w->ResName, "grid");
  ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
  EXPECT_STREQ("grid", w->ResName);
  EXPECT_EQ(25, PayloadInt(w, TABLE_ROWS_WORD));
  EXPECT_EQ(25, PayloadInt(w, TABLE_COLUMNS_WORD));
  EXPECT_EQ(1, PayloadInt(w, TABLE_INDI_WORD));
  EXPECT_EQ(0, PayloadInt(w, TABLE_SHAD_WORD));
  EXPECT_EQ(1, w->Active);
  FreeWidget(w);
}

/* A copy owns its cells, geometry, aliases and font list: freeing the
   original leaves the copy whole. */
TEST(TableAnswers, CopyOwnsItsContents) {
  WidRec *w = W("t", WT_TABLE);
  FillTable(w);
  WidRec *copy = W("c", WT_TABLE);
  MsgGuard m;
  m->copy = copy;
  ASSERT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, w, m.get()));
  EXPECT_NE(TableCells(w), TableCells(copy));
  EXPECT_NE(TableRowGeometry(w), TableRowGeometry(copy));
  EXPECT_NE(TableAliases(w), TableAliases(copy));
  FreeWidget(w);
  ASSERT_NE(nullptr, TableCells(copy));
  EXPECT_EQ("Name\nfirst", Plain(TableCells(copy)->text));
  EXPECT_STREQ("bold", TableCells(copy)->tag);
  EXPECT_EQ(3, TableCells(copy)->next->row);
  EXPECT_EQ(4, TableRowGeometry(copy)[1]->number);
  EXPECT_EQ(nullptr, TableRowGeometry(copy)[2]);
  EXPECT_STREQ("gone", TableAliases(copy)[1]->Alias);
  EXPECT_EQ(6, PayloadInt(copy, TABLE_ROWS_WORD));
  FreeWidget(copy);
}

/* ---- project-file keys --------------------------------------------------- */

class TableKeys : public quontest::TypeKeysTest {};

/* A table without cells, geometry or aliases writes its four numbers and
   the four counts 0, nothing more. */
TEST_F(TableKeys, EmptyTableWritesItsCountsZero) {
  WidRec w{};
  w.Typ = WT_TABLE;
  SetPayloadInt(&w, TABLE_ROWS_WORD, 25);
  SetPayloadInt(&w, TABLE_COLUMNS_WORD, 7);
  SetPayloadInt(&w, TABLE_INDI_WORD, 1);
  Save(&w);
  EXPECT_EQ(Header() + Key("Table.Zeilen") + Int(25) + Key("Table.Spalten") + Int(7) +
                Key("Table.Indi") + Int(1) + Key("Table.Shad") + Int(0) + Key("Table.DataAnz") +
                Int(0) + Key("Table.RowAnz") + Int(0) + Key("Table.ColAnz") + Int(0) +
                Key("Table.AliAnz") + Int(0) + EndMark(),
            quontest::ReadBytes(path_));
}

/* Contents read back as they were (the two-line text with a separator, the
   unset tag unset) and save into the same bytes. */
TEST_F(TableKeys, ContentsLoadAndSaveBackUnchanged) {
  WidRec w{};
  w.Typ = WT_TABLE;
  FillTable(&w);
  Save(&w);
  Bytes first = quontest::ReadBytes(path_);
  ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);

  WidRec back{};
  back.Typ = WT_TABLE;
  ASSERT_EQ(0, Load(&back));
  EXPECT_EQ(6, PayloadInt(&back, TABLE_ROWS_WORD));
  EXPECT_EQ(4, PayloadInt(&back, TABLE_COLUMNS_WORD));
  XsCellDataList c = TableCells(&back);
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(2, c->column);
  EXPECT_EQ(2, c->alignment);
  EXPECT_EQ(0x21u, c->bordermask);
  EXPECT_EQ(6, c->margin_width);
  EXPECT_EQ(0, c->changeable);
  EXPECT_STREQ("bold", c->tag);
  EXPECT_EQ(2, XmStringLineCount(c->text));
  EXPECT_EQ("Name\nfirst", Plain(c->text));
  ASSERT_NE(nullptr, c->next);
  EXPECT_EQ(nullptr, c->next->tag);
  EXPECT_EQ("Value", Plain(c->next->text));
  EXPECT_EQ(nullptr, c->next->next);
  EXPECT_EQ(12, TableRowGeometry(&back)[1]->dimension);
  EXPECT_EQ(nullptr, TableRowGeometry(&back)[2]);
  EXPECT_EQ(140, TableColumnGeometry(&back)[0]->dimension);
  EXPECT_STREQ("-none-nosuchfont-*", TableAliases(&back)[1]->Font);
  Save(&back);
  EXPECT_EQ(first, quontest::ReadBytes(path_));
  ClassMessage(MSG_FREE_DATA, nullptr, &back, nullptr);
}

/* The positions of the keys in a saved file (every "Table." after the
   header). */
std::vector<size_t> KeyOffsets(const Bytes &file) {
  std::vector<size_t> at;
  const std::string key = "Table.";
  for (size_t i = PRJ_HEADER_SIZE; i + key.size() <= file.size(); i++)
    if (std::equal(key.begin(), key.end(), file.begin() + static_cast<long>(i))) at.push_back(i);
  return at;
}

/* A file cut short before any of its keys ends the read with the table's
   code; what was read is freed with the record (the sanitizer build checks
   that nothing leaks). */
TEST_F(TableKeys, FileCutShortEndsTheRead) {
  WidRec w{};
  w.Typ = WT_TABLE;
  FillTable(&w);
  Save(&w);
  ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
  Bytes file = quontest::ReadBytes(path_);
  std::vector<size_t> keys = KeyOffsets(file);
  ASSERT_EQ(4u + 1 + 2 * 9 + 1 + 4 + 1 + 2 + 1 + 4, keys.size());
  for (size_t at : keys) {
    SCOPED_TRACE("cut at byte " + std::to_string(at));
    ASSERT_TRUE(quontest::WriteBytes(path_, Bytes(file.begin(), file.begin() + static_cast<long>(at))));
    WidRec back{};
    back.Typ = WT_TABLE;
    EXPECT_EQ(-TABLE_READ_CODE, Load(&back));
    EXPECT_STREQ("table", GetProjectErrorModule());
    ClassMessage(MSG_FREE_DATA, nullptr, &back, nullptr);
  }
}

/* A count that the rest of the file cannot hold ends the read before
   anything is allocated for it; a negative count gives no entries. */
TEST_F(TableKeys, DamagedCountsAreRefused) {
  struct Case {
    const char *key;
    uint32_t count;
    int code;
  } cases[] = {{"Table.DataAnz", 0x7fffffff, -TABLE_READ_CODE},
               {"Table.RowAnz", 1000000, -TABLE_READ_CODE},
               {"Table.ColAnz", 2, -TABLE_READ_CODE},
               {"Table.AliAnz", 0x10000000, -TABLE_READ_CODE},
               {"Table.DataAnz", 0xffffffff, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.count));
    Bytes head = Header() + Key("Table.Zeilen") + Int(5) + Key("Table.Spalten") + Int(5) +
                 Key("Table.Indi") + Int(1) + Key("Table.Shad") + Int(1);
    std::vector<std::pair<std::string, uint32_t>> counts = {
        {"Table.DataAnz", 0}, {"Table.RowAnz", 0}, {"Table.ColAnz", 0}, {"Table.AliAnz", 0}};
    for (auto &k : counts) {
      Bytes value = Int(k.first == c.key ? c.count : 0);
      if (k.first == c.key && c.count == 0xffffffff) {
        value = Int(3);
        value[8] = 1; /* -3 */
      }
      head = head + Key(k.first) + value;
    }
    ASSERT_TRUE(quontest::WriteBytes(path_, head + EndMark()));
    WidRec back{};
    back.Typ = WT_TABLE;
    EXPECT_EQ(c.code, Load(&back));
    EXPECT_EQ(nullptr, TableCells(&back));
    ClassMessage(MSG_FREE_DATA, nullptr, &back, nullptr);
  }
}

/* ---- generated code ----------------------------------------------------- */

class TableCode : public ::testing::Test {
 protected:
  void SetUp() override {
    prj = Prj();
    prj->Options->Lan = LAN_ANSI_C;
    dlg = Append(&prj->Dialogs, Dlg("Main"));
    root = Append(&dlg->Containers, Ct("form1"));
    root->Self->Typ = WT_STATIC;
    SetCurrentProject(prj);
  }
  void TearDown() override {
    SetCurrentProject(nullptr);
    FreeProject(prj);
  }
  WidRec *Add(const char *id) {
    WidRec *w = Put(root, W(id, WT_TABLE));
    DBG_REPLACE(&w->ResName, id);
    ClassMessage(MSG_NEW, nullptr, w, nullptr);
    return w;
  }
  std::string Generate(WidRec *w) {
    return quontest::GeneratedLines(w, dlg);
  }
  PrjRec *prj;
  DlgRec *dlg;
  CtRec *root;
};

/* Shadow frames and the indicator shown write neither line; two row
   heights allocate 3 entries, loop to 2 and end at index 2; a default cell
   writes only row, column, tag, text and the step. */
TEST_F(TableCode, GeometryAndDefaultCell) {
  WidRec *w = Add("grid");
  SetPayloadInt(w, TABLE_SHAD_WORD, 1);
  TableSetRowGeometry(w, Geometry({{1, 30}, {4, 12}}));
  TableSetCells(w, ProgramCell(2, 3, "Sum", "bold"));
  EXPECT_EQ(
      "  XtSetArg(args[n], XsNrowNumber, 25); n++;\n"
      "  XtSetArg(args[n], XsNcolumnNumber, 25); n++;\n"
      "  {\n"
      "    XsRowColGeoList *row_geo = NULL;\n"
      "    int rows;\n\n"
      "    row_geo = (XsRowColGeoList *) XtMalloc( 3 * sizeof(XsRowColGeoList) );\n"
      "    for( rows = 0; rows < 2; rows++){\n"
      "      row_geo[rows] = (XsRowColGeoList) XtMalloc( sizeof(XsRowColGeo) );\n"
      "    }\n"
      "      row_geo[0]->number = 1;\n"
      "      row_geo[0]->dimension = 30;\n"
      "      row_geo[1]->number = 4;\n"
      "      row_geo[1]->dimension = 12;\n"
      "      row_geo[2] = NULL;\n"
      "    XtSetArg(args[n], XsNrowGeometry, row_geo); n++;\n"
      "  }\n"
      "  {\n"
      "    XsCellDataList head = NULL;\n"
      "    XsCellDataList tmp = NULL;\n"
      "    head = tmp = XsAllocCellData( 1 );\n"
      "    tmp->row = 2;\n"
      "    tmp->column = 3;\n"
      "    tmp->tag = \"bold\";\n"
      "    tmp->text = XmStringCreateLtoR(\"Sum\",\"bold\");\n"
      "    tmp = tmp->next;\n"
      "    XtSetArg(args[n], XsNcellData, head); n++;\n"
      "  }\n"
      "  grid = XsCreateTable(form1, \"grid\", args, n);\n"
      "  XtManageChild(grid);\n\n",
      Generate(w));
}

/* Each departure from the cell defaults writes its line; texts are escaped
   (a line break becomes \n); an unset tag is the default tag. The whole
   code compiles in a creation function. */
TEST_F(TableCode, CellLinesAndTheCodeCompiles) {
  WidRec *w = Add("grid");
  std::string code = Generate(w);
  EXPECT_EQ(1, Count(code, "XsNcellBorderType, XsLINE_CELL_FRAME"));
  EXPECT_EQ(0, Count(code, "XsNshowIndicator"));
  EXPECT_EQ(0, Count(code, "XsNcellData"));
  FillTable(w);
  SetPayloadInt(w, TABLE_INDI_WORD, 0);
  TableSetCells(w, nullptr);
  XsCellDataList c = ProgramCell(1, 2, "Name\n\"first\"", "bold");
  struct Change {
    void (*apply)(XsCellDataList);
    const char *line;
  } changes[] = {
      {[](XsCellDataList x) { x->bordermask = 0x21; }, "    tmp->bordermask = 33;\n"},
      {[](XsCellDataList x) { x->changeable = 0; }, "    tmp->changeable = False;\n"},
      {[](XsCellDataList x) { x->margin_width = 6; }, "    tmp->margin_width = 6;\n"},
      {[](XsCellDataList x) { x->alignment = 0; }, "    tmp->alignment = XmALIGNMENT_BEGINNING;\n"},
      {[](XsCellDataList x) { x->alignment = 2; }, "    tmp->alignment = XmALIGNMENT_END;\n"},
      {[](XsCellDataList x) { x->datatype = 1; }, "    tmp->datatype = XsPIXMAP_TYPE;\n"},
  };
  TableSetCells(w, c);
  for (const Change &ch : changes) {
    ch.apply(c);
    code = Generate(w);
    EXPECT_EQ(1, Count(code, ch.line)) << ch.line << code;
  }
  c->datatype = 0;
  c->next = ProgramCell(3, 1, nullptr);
  code = Generate(w);
  EXPECT_EQ(1, Count(code, "XsNshowIndicator, FALSE"));
  EXPECT_EQ(1, Count(code, "XmStringCreateLtoR(\"Name\\n\\\"first\\\"\",\"bold\")")) << code;
  EXPECT_EQ(1, Count(code, "    tmp->tag = XmFONTLIST_DEFAULT_TAG;\n"));
  EXPECT_EQ(1, Count(code, "XmStringCreateLtoR(\"\",XmFONTLIST_DEFAULT_TAG)"));
  EXPECT_EQ(1, Count(code, "col_geo[0]->dimension = 140;"));
  EXPECT_EQ(0, Count(code, "fontList"));
  const std::string src = Env("QUON_SOURCE_DIR", ".");
  std::string prog = "#include <Xm/XmAll.h>\n#include <Xm/Table.h>\nWidget form1, grid;\n"
                     "void create(void) {\n  Arg args[32];\n  Cardinal n = 0;\n" +
                     code + "}\n";
  EXPECT_EQ(0, quontest::CompileC(prog, {"-std=gnu17", "-Wall", "-Werror",
                                         "-I" + src + "/runtime/include",
                                         "-I" + src + "/widgets/include"}))
      << prog;
}

/* ---- on the private Xvfb ------------------------------------------------- */

class TableX : public quontest::TypeDialogTest {
 protected:
  quontest::TypePage &Page(WidRec *w, int purpose) { return OpenPage(w, purpose); }
};

long Int(Widget w, const char *name) { return quontest::GetIntResource(w, name, sizeof(int)); }

/* The bare preview is 25 by 25 and sets the record so; the full one shows
   the record's numbers, frames, indicator, cells and row heights. */
TEST_F(TableX, Previews) {
  WidRec *w = Place("t", WT_TABLE, 10, 10, 210, 160);
  SetPayloadInt(w, TABLE_ROWS_WORD, 3);
  ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, w, nullptr));
  EXPECT_EQ(xsTableWidgetClass, XtClass(w->Live));
  EXPECT_STREQ("table", XtName(w->Live));
  EXPECT_EQ(25, PayloadInt(w, TABLE_ROWS_WORD));
  EXPECT_EQ(25, Int(w->Live, XsNrowNumber));
  EXPECT_EQ(25, Int(w->Live, XsNcolumnNumber));
  XtDestroyWidget(w->Live);
  w->Live = nullptr;

  FillTable(w);
  SetPayloadInt(w, TABLE_INDI_WORD, 0);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  EXPECT_STREQ("table", XtName(w->Live));
  EXPECT_FALSE(XtIsManaged(w->Live));
  EXPECT_EQ(6, Int(w->Live, XsNrowNumber));
  EXPECT_EQ(4, Int(w->Live, XsNcolumnNumber));
  EXPECT_EQ(XsLINE_CELL_FRAME, Int(w->Live, XsNcellBorderType));
  EXPECT_EQ(0, quontest::GetIntResource(w->Live, XsNshowIndicator, sizeof(Boolean)));
  char *text = XsTableGetCellString(w->Live, 3, 1);
  EXPECT_STREQ("Value", text);
  XtFree(text);
  /* the table keeps its own copies: the record's cells are not its */
  XsCellDataList live = nullptr;
  XtVaGetValues(w->Live, XsNcellData, &live, nullptr);
  EXPECT_NE(TableCells(w), live);
}

/* New: "25" in both fields; edit: the record's numbers. The editor button
   stores the typed numbers before the editor opens; OK sets the live
   table's numbers and the record's. */
TEST_F(TableX, PageAndEditorButton) {
  WidRec *w = Place(nullptr, WT_TABLE, 10, 10, 210, 160);
  quontest::TypePage &p = Page(w, PURPOSE_NEW);
  EXPECT_STREQ("table1", w->ResName);
  EXPECT_EQ("25", quontest::TypePage::Text(p.rec.PageFields[0]));
  EXPECT_EQ("25", quontest::TypePage::Text(p.rec.PageFields[1]));
  Widget button = quontest::TypePage::Button(p.form, "Table editor");
  ASSERT_NE(nullptr, button);
  quontest::TypePage::SetText(p.rec.PageFields[0], "10");
  quontest::TypePage::SetText(p.rec.PageFields[1], "x");
  XtCallCallbacks(button, XmNactivateCallback, nullptr);
  EXPECT_EQ(10, PayloadInt(w, TABLE_ROWS_WORD));
  EXPECT_EQ(0, PayloadInt(w, TABLE_COLUMNS_WORD));
  TableEditorCloseAll();

  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  quontest::TypePage::SetText(p.rec.PageFields[1], "8");
  p.Apply(w, w->Live);
  EXPECT_EQ(8, PayloadInt(w, TABLE_COLUMNS_WORD));
  EXPECT_EQ(10, Int(w->Live, XsNrowNumber));
  EXPECT_EQ(8, Int(w->Live, XsNcolumnNumber));

  SetPayloadInt(w, TABLE_ROWS_WORD, 12);
  quontest::TypePage &e = Page(w, PURPOSE_EDIT);
  EXPECT_EQ("12", quontest::TypePage::Text(e.rec.PageFields[0]));
  EXPECT_EQ("table1", quontest::TypePage::Text(e.rec.ResNameField));
}

/* On load each alias's font is loaded with the alias as tag; a font that
   does not load stays among the pairs and out of the font list. */
TEST_F(TableX, AliasFontsOnLoad) {
  quontest::MainWindowForm();
  struct Keys : quontest::TypeKeysTest {
    void TestBody() override {}
    using TypeKeysTest::Load;
    using TypeKeysTest::Save;
    ~Keys() override { TearDown(); }
  } keys;
  WidRec w{};
  w.Typ = WT_TABLE;
  FillTable(&w);
  keys.Save(&w);
  ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
  WidRec back{};
  back.Typ = WT_TABLE;
  ASSERT_EQ(0, keys.Load(&back));
  ASSERT_NE(nullptr, TableAliases(&back)[1]);
  EXPECT_STREQ("gone", TableAliases(&back)[1]->Alias);
  ASSERT_NE(nullptr, TableFontList(&back));
  std::vector<std::string> tags;
  XmFontContext context;
  ASSERT_TRUE(XmFontListInitFontContext(&context, TableFontList(&back)));
  while (XmFontListEntry entry = XmFontListNextEntry(context)) {
    char *tag = XmFontListEntryGetTag(entry);
    tags.push_back(tag ? tag : "");
    XtFree(tag);
  }
  XmFontListFreeFontContext(context);
  EXPECT_EQ(std::vector<std::string>{"bold"}, tags);
  ClassMessage(MSG_FREE_DATA, nullptr, &back, nullptr);
}

/* One table drawn with the pointer in the designer: 25 by 25. */
class TablePlace : public quontest::PlaceTest {};

TEST_F(TablePlace, DrawnWithThePointer) {
  WidRec *w = Place(WT_TABLE, 20, 20, 220, 160);
  ASSERT_NE(nullptr, w);
  EXPECT_EQ(WT_TABLE, w->Typ);
  EXPECT_EQ(25, PayloadInt(w, TABLE_ROWS_WORD));
  EXPECT_EQ(25, PayloadInt(w, TABLE_COLUMNS_WORD));
  ASSERT_NE(nullptr, w->Live);
  EXPECT_EQ(xsTableWidgetClass, XtClass(w->Live));
}

/* The shell of a widget's window and the window's place on the screen. */
Widget ShellOf(Widget w) {
  while (w && !XtIsShell(w)) w = XtParent(w);
  return w;
}

quontest::Geometry OnScreen(Widget w) {
  Window child;
  int x = 0, y = 0;
  XTranslateCoordinates(XtDisplay(w), XtWindow(w), DefaultRootWindow(XtDisplay(w)), 0, 0, &x, &y,
                        &child);
  Dimension width = 0, height = 0;
  XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
  return {x, y, width, height};
}

/* "Table editor" pressed on the table's page opens the editor over the
   page: across the height of its table the screen shows the editor alone,
   never the attribute dialog beneath it beside the cells. */
TEST_F(TablePlace, EditorCoversTheDialogBesideItsCells) {
  SetLanguage(0);
  WidRec *w = Place(WT_TABLE, 20, 20, 220, 160);
  ASSERT_NE(nullptr, w);
  while (VisDialog_OpenLevels() > 0) VisDialog_Close();
  DispSetCommand(MODE_EDIT);
  ASSERT_EQ(1, VisDialog_Open(shell, w));
  AttrDialogRec *r = VisDialog_TopRec();
  ASSERT_NE(nullptr, r);
  Widget dialog = VisDialog_GetShell(0);
  ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(XtParent(r->IdField)); }));
  Widget button = quontest::TypePage::Button(XtParent(r->PageFields[0]), "Table editor");
  ASSERT_NE(nullptr, button);
  ASSERT_TRUE(quontest::PointerClick(button));
  Widget table = nullptr;
  ASSERT_TRUE(quontest::PumpUntil([&] {
    table = TableEditor_GetTable();
    return table && quontest::Viewable(table);
  }));
  Widget editor = ShellOf(table);
  const quontest::Geometry d = OnScreen(dialog), e = OnScreen(editor), t = OnScreen(table);
  /* The dialog's left and right edges across the table's height. */
  const int top = std::max<int>(t.y, d.y);
  const int bottom = std::min<int>(t.y + t.height, d.y + d.height);
  ASSERT_LT(top, bottom);
  const int edge = 32;
  Display *dpy = quontest::Dpy();
  for (int left : {d.x, d.x + static_cast<int>(d.width) - edge}) {
    SCOPED_TRACE(left == d.x ? "left edge" : "right edge");
    quontest::Shot screen(dpy, DefaultRootWindow(dpy), left, top, edge, bottom - top);
    quontest::Shot shown(dpy, XtWindow(editor), left - e.x, top - e.y, edge, bottom - top);
    ASSERT_TRUE(screen.Ok());
    int beneath = 0;
    for (int y = top; y < bottom; y++)
      for (int x = left; x < left + edge; x++)
        beneath += screen.At(x, y) != shown.At(x - e.x, y - e.y);
    EXPECT_EQ(0, beneath) << "the editor's window at " << e.x << "," << e.y << " (" << e.width
                          << " x " << e.height << "), the dialog's at " << d.x << "," << d.y << " ("
                          << d.width << " x " << d.height << ")";
  }
  TableEditorCloseAll();
  quontest::Pump();
}

}  // namespace
