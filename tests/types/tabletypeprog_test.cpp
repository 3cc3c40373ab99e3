// A generated program with a designed table: two cells (one of two lines,
// one right-aligned), a row height and line frames, built with make
// against the installed builder (-Wall -Werror) and run on the private
// Xvfb, where its finalisation code prints the table's class, size and
// cells. The same project, saved, is the fuzz target's seed with the table
// (tests/model/fuzz/corpus/table.prj; QUON_GOLDEN_UPDATE=1 rewrites it).
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/buildrun.h"
#include "generator/gensource.h"
#include "generator/makefile.h"
#include "model/codewriter.h"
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

using quontest::Env;

using quontest::ReadText;

/* "MainDlg" on the static form "form" with the table "grid". */
DlgRec *TableDialog(PrjRec *prj) {
  DlgRec *dlg = quontest::ProgramDialog(prj, 420, 300);
  quontest::PutProgramTable(dlg->Containers, 10, 10, 410, 290);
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
  dlg->Finit = S((std::string("  {\n"
                              "    (void)tmpLabelString; /* the dialog has no labels */\n") +
                  quontest::ProgramTablePrint() +
                  "    fflush(stdout);\n"
                  "    exit(0);\n"
                  "  }\n")
                     .c_str());
  ASSERT_NO_FATAL_FAILURE(BuildProgram(dir_.Path(), "tables"));

  std::string out;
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
