// A generated program with a designed table: two cells (one of two lines,
// one right-aligned), a row height and line frames, built with make
// against the installed builder (-Wall -Werror) and run on the private
// Xvfb, where its finalisation code prints the table's class, size and
// cells. The same project, saved, is the fuzz target's seed with the table
// (tests/model/fuzz/corpus/table.prj; QUON_GOLDEN_UPDATE=1 rewrites it).
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/buildrun.h"
#include "generator/codewriter.h"
#include "generator/gensource.h"
#include "generator/makefile.h"
#include "model/destroy.h"
#include "model/prjfile.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/install.h"
#include "support/process.h"
#include "support/xvfb.h"
#include "types/payload.h"
#include "types/static.h"
#include "types/table.h"
#include "types/programfixture.h"
#include <Xm/XQuon.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using namespace treetest;

namespace {

std::string Env(const char *name, const char *fallback) {
  const char *s = getenv(name);
  return s ? s : fallback;
}

std::string ReadText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

XsCellDataList Cell(int row, int column, const char *text) {
  XsCellDataList c = DBG_NEW(XsCellData);
  c->row = row;
  c->column = column;
  c->changeable = 1;
  c->alignment = 1;
  c->margin_width = 4;
  c->bordermask = 15;
  c->text = XmStringCreateLtoR(const_cast<char *>(text), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  return c;
}

/* "MainDlg" on the static form "form" with the table "grid". */
DlgRec *TableDialog(PrjRec *prj) {
  DlgRec *dlg = Append(&prj->Dialogs, Dlg("MainDlg"));
  dlg->Main = 1;
  dlg->Width = 420;
  dlg->Height = 300;
  CtRec *form = Ct("form", WT_STATIC, 0, 0, 420, 300);
  form->Self->Active = 1;
  SetPayloadInt(form->Self, 0, 10);
  dlg->Containers = form;
  WidRec *w = Put(form, W("grid", WT_TABLE));
  ClassMessage(MSG_NEW, nullptr, w, nullptr);
  DBG_REPLACE(&w->ResName, "grid");
  w->Left = 10;
  w->Top = 10;
  w->Right = 410;
  w->Bottom = 290;
  SetPayloadInt(w, TABLE_ROWS_WORD, 8);
  SetPayloadInt(w, TABLE_COLUMNS_WORD, 5);
  XsCellDataList first = Cell(1, 1, "Name\nfirst");
  first->next = Cell(2, 3, "Value \"v\"");
  first->next->alignment = 2;
  TableSetCells(w, first);
  auto *rows = static_cast<XsRowColGeoList *>(DbgMalloc(2 * sizeof(XsRowColGeoList), "test", 0));
  rows[0] = DBG_NEW(XsRowColGeo);
  rows[0]->number = 1;
  rows[0]->dimension = 44;
  TableSetRowGeometry(w, rows);
  return dlg;
}

class TableProgram : public quontest::ProgramFixture {
 protected:
  TableProgram() : ProgramFixture("Tables") {}
  quontest::TempDir dir_{"quon-tableprog"};
};

TEST_F(TableProgram, BuiltWithMakeAndRun) {
  ASSERT_FALSE(quontest::InstallTree().empty());
  prj->Options->GenMain = 1;
  prj->Options->GenXm = 1;
  prj->Header = S("#include <stdio.h>\n#include <stdlib.h>\n#include <X11/IntrinsicP.h>\n");
  DlgRec *dlg = TableDialog(prj);
  dlg->Finit = S(
      "  {\n"
      "    int rows, cols, border, r, c;\n"
      "    XsCellDataList cell;\n"
      "    (void)tmpLabelString; /* the dialog has no labels */\n"
      "    XtVaGetValues(grid, XsNrowNumber, &rows, XsNcolumnNumber, &cols,\n"
      "                  XsNcellBorderType, &border, NULL);\n"
      "    printf(\"%s %s %d %d %d\\n\", XtName(grid), XtClass(grid)->core_class.class_name,\n"
      "           rows, cols, border);\n"
      "    for (r = 1; r <= rows; r++)\n"
      "      for (c = 1; c <= cols; c++) {\n"
      "        cell = XsTableGetCell(grid, r, c);\n"
      "        if (!cell) continue;\n"
      "        printf(\"%d %d %d [%s]\\n\", r, c, cell->alignment, QStringGetText(cell->text));\n"
      "      }\n"
      "    fflush(stdout);\n"
      "    exit(0);\n"
      "  }\n");
  prj->ProDir = S((dir_.Path() + "/").c_str());
  prj->ProName = S("tables");
  ASSERT_EQ(1, GenerateProject(0));
  {
    quontest::EnvOverride quon("QUON", quontest::InstallTree());
    ASSERT_EQ(1, GenerateMakefile(prj));
    GenPrjAddWidgetLibraries(dir_.File("Makefile").c_str(), prj);
  }
  std::string out;
  ASSERT_EQ(0, quontest::BuildWithMake(dir_.Path(), &out, "-Wall -Werror"))
      << out << "\n"
      << ReadText(dir_.File("tables.c"));

  quontest::EnsureXvfb();
  quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
  ASSERT_EQ(0, quontest::Capture({"timeout", "60", dir_.File("tables")}, &out)) << out;
  EXPECT_EQ(
      "grid XsTable 8 5 1\n"
      "1 1 1 [Name\nfirst]\n"
      "2 3 2 [Value \"v\"]\n",
      out);
}

/* The saved project is the fuzz target's seed with the table; the seed
   reads back with its cells. */
TEST_F(TableProgram, SavedProjectIsTheFuzzSeed) {
  TableDialog(prj);
  std::string path = dir_.File("table.prj");
  ASSERT_EQ(1, SaveProject(prj, path.c_str(), 0));
  std::string seed = Env("QUON_SOURCE_DIR", ".") + "/tests/model/fuzz/corpus/table.prj";
  if (Env("QUON_GOLDEN_UPDATE", "0") == "1") quontest::WriteBytes(seed, quontest::ReadBytes(path));
  EXPECT_EQ(quontest::ReadBytes(seed).size(), quontest::ReadBytes(path).size());
  path = dir_.File("seed.prj");
  ASSERT_TRUE(quontest::WriteBytes(path, quontest::ReadBytes(seed)));
  PrjRec *back = DBG_NEW(PrjRec);
  ASSERT_EQ(LOAD_READ, LoadProject(path.c_str(), dir_.Path().c_str(), back, LOAD_ALL, 0));
  WidRec *w = back->Dialogs->Containers->Widgets;
  ASSERT_NE(nullptr, w);
  ASSERT_NE(nullptr, TableCells(w));
  ASSERT_NE(nullptr, TableCells(w)->next);
  EXPECT_EQ(2, TableCells(w)->next->alignment);
  EXPECT_EQ(44, TableRowGeometry(w)[0]->dimension);
  FreeProject(back);
}

}  // namespace
