// One generated program with a matrix, a plot, a tree list (one picture
// compiled in, one loaded) and two HTML views (a bare and an absolute file
// name), built with make against the installed builder (-Wall -Werror), its
// source compiled as C++ as well, and run on the private Xvfb: its
// finalisation code prints each widget's class and the resources that
// matter. The same project, saved, is the fuzz target's seed with these
// types (tests/model/fuzz/corpus/kits.prj; QUON_GOLDEN_UPDATE=1 rewrites it).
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
#include "support/gif.h"
#include "support/install.h"
#include "support/process.h"
#include "support/xvfb.h"
#include "types/listtree.h"
#include "types/matrix.h"
#include "types/payload.h"
#include "types/plot.h"
#include "types/static.h"
#include "types/xmhtml.h"
#include "types/programfixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using namespace treetest;

namespace {

using quontest::Env;

using quontest::ReadText;

quontest::Bytes B(const std::string &s) { return quontest::Bytes(s.begin(), s.end()); }

/* The main dialog "MainDlg" on the static form "form" with the widgets;
   picture and document files named under `dir` (which need not exist for
   saving). */
DlgRec *KitDialog(PrjRec *prj, const std::string &dir) {
  DlgRec *dlg = quontest::ProgramDialog(prj, 620, 420);
  CtRec *form = dlg->Containers;
  auto add = [&](const char *id, int typ, int l, int t, int r, int b) {
    return quontest::ProgramWidget(form, id, typ, l, t, r, b);
  };
  WidRec *grid = add("grid", WT_MATRIX, 10, 10, 300, 200);
  SetPayloadInt(grid, MATRIX_COLS_WORD, 3);
  SetPayloadInt(grid, MATRIX_ROWS_WORD, 4);
  CbRec *draw = AddCb(grid, Cb("gridDraw",
                               "static void gridDraw(Widget parent, XtPointer data, "
                               "XbaeMatrixDrawCellCallbackStruct *cbs)\n{\n"
                               "  (void)parent; (void)data; (void)cbs;\n}"));
  draw->CbTyp = S("drawCellCallback");
  draw->Generate = 1;
  WidRec *plot = add("curve", WT_PLOT, 310, 10, 610, 200);
  SetPayloadText(plot, PLOT_TITLE_WORD, S("Flow \"in\""));
  SetPayloadInt(plot, PLOT_SLEGEND_WORD, 0);
  WidRec *tree = add("tree", WT_LISTTREE, 10, 210, 300, 410);
  SetPayloadText(tree, LTREE_LEAF_WORD, S((dir + "/leaf.xpm").c_str()));
  SetPayloadText(tree, LTREE_BRANCH_WORD, S((dir + "/leaf.xpm").c_str()));
  WidRec *loaded = add("loaded", WT_LISTTREE, 10, 210, 100, 300);
  SetPayloadText(loaded, LTREE_BRANCHO_WORD, S((dir + "/open.xpm").c_str()));
  SetPayloadInt(loaded, LTREE_INCL_WORD, 0);
  CbRec *open = AddCb(tree, Cb("treeOpen",
                               "static void treeOpen(Widget parent, XtPointer data, "
                               "ListTreeActivateStruct *cbs)\n{\n"
                               "  (void)data;\n"
                               "  ListTreeAdd(parent, cbs->item, \"child\");\n}"));
  open->CbTyp = S("activateCallback");
  open->Generate = 1;
  WidRec *bare = add("bare", WT_XMHTML, 310, 210, 610, 300);
  SetPayloadText(bare, XMHTML_SOURCE_WORD, S("page.html"));
  WidRec *abs = add("absolute", WT_XMHTML, 310, 310, 610, 410);
  SetPayloadText(abs, XMHTML_SOURCE_WORD, S((dir + "/docs/abs.html").c_str()));
  return dlg;
}

class KitProgram : public quontest::ProgramFixture {
 protected:
  KitProgram() : ProgramFixture("Kits") {}
  quontest::TempDir dir_{"quon-kitprog"};
};

TEST_F(KitProgram, BuiltWithMakeAndRun) {
  ASSERT_FALSE(quontest::InstallTree().empty());
  const std::string dir = dir_.Path();
  ASSERT_TRUE(quontest::WriteBytes(
      dir + "/leaf.xpm",
      B("/* XPM */\nstatic char *leaf[] = {\"2 2 1 1\", \"a c red\", \"aa\", \"aa\"};\n")));
  ASSERT_TRUE(quontest::WriteBytes(
      dir + "/open.xpm",
      B("/* XPM */\nstatic char *open[] = {\"2 2 1 1\", \"a c blue\", \"aa\", \"aa\"};\n")));
  ASSERT_EQ(0, mkdir((dir + "/docs").c_str(), 0700));
  // The bare page's pictures are read as the builder's views read them: a
  // GIF whose second frame reaches past its screen's edge (which holds
  // XmHTML's own reader for good) is left out, and a bitmap of more values
  // than its size needs (which XmHTML's own reader writes past its image
  // for) is read by Xlib's reader.
  ASSERT_TRUE(quontest::WriteBytes(
      dir + "/page.html",
      B("<html><body>bare page<img src=\"past.gif\"><img src=\"extra.xbm\"></body></html>\n")));
  ASSERT_TRUE(quontest::WriteBytes(
      dir + "/past.gif", B(quontest::Gif(200, 200, {{0, 0, 100, 100}, {150, 150, 100, 100}}))));
  std::string bitmap = "#define e_width 8\n#define e_height 4\nstatic char e_bits[] = {\n";
  for (int i = 0; i < 70; i++) bitmap += "0x55, ";
  ASSERT_TRUE(quontest::WriteBytes(dir + "/extra.xbm", B(bitmap + "0x55};\n")));
  ASSERT_TRUE(
      quontest::WriteBytes(dir + "/docs/abs.html", B("<html><body>absolute page</body></html>\n")));
  prj->Options->GenMain = 1;
  prj->Options->GenXm = 1;
  prj->Options->GenXpm = 1;
  prj->Header = S("#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n#include <unistd.h>\n"
                  "#include <X11/IntrinsicP.h>\n");
  DlgRec *dlg = KitDialog(prj, dir);
  dlg->Finit = S(
      "  {\n"
      "    Widget all[6];\n"
      "    int i, count = 0;\n"
      "    Boolean legend, title;\n"
      "    String plotTitle = NULL;\n"
      "    Pixmap leaf = 0, open = 0;\n"
      "    char here[4096];\n"
      "    ListTreeItem *top;\n"
      "    ListTreeActivateStruct cbs;\n"
      "    (void)tmpLabelString; /* no widget here makes a label string */\n"
      "    all[0] = grid; all[1] = curve; all[2] = tree; all[3] = loaded;\n"
      "    all[4] = bare; all[5] = absolute;\n"
      "    for (i = 0; i < 6; i++)\n"
      "      printf(\"%s %s\\n\", XtName(all[i]), XtClass(all[i])->core_class.class_name);\n"
      "    printf(\"grid %d x %d\\n\", XbaeMatrixNumRows(grid), XbaeMatrixNumColumns(grid));\n"
      "    XtVaGetValues(curve, XtNshowLegend, &legend, XtNshowTitle, &title,\n"
      "                  XtNplotTitle, &plotTitle, NULL);\n"
      "    printf(\"curve legend %d title %d %s\\n\", (int)legend, (int)title, plotTitle);\n"
      "    XtVaGetValues(tree, XtNleafPixmap, &leaf, NULL);\n"
      "    XtVaGetValues(loaded, XtNbranchOpenPixmap, &open, NULL);\n"
      "    printf(\"tree %s in %s, pictures %d %d\\n\", XtName(tree), XtName(XtParent(XtParent(tree))),\n"
      "           leaf != 0 && leaf != XmUNSPECIFIED_PIXMAP,\n"
      "           open != 0 && open != XmUNSPECIFIED_PIXMAP);\n"
      "    top = ListTreeAdd(tree, NULL, \"top\");\n"
      "    memset(&cbs, 0, sizeof cbs);\n"
      "    cbs.item = top;\n"
      "    XtCallCallbacks(tree, XtNactivateCallback, &cbs);\n"
      "    if (top->firstchild) count++;\n"
      "    printf(\"tree children %d %s\\n\", count, top->firstchild ? top->firstchild->text : \"\");\n"
      "    printf(\"bare %s\\n\", strstr(XmHTMLTextGetSource(bare), \"bare page\") ? \"shown\" : \"empty\");\n"
      "    printf(\"absolute %s\\n\",\n"
      "           strstr(XmHTMLTextGetSource(absolute), \"absolute page\") ? \"shown\" : \"empty\");\n"
      "    if (getcwd(here, sizeof here))\n"
      "      printf(\"in docs %d\\n\", strstr(here, \"/docs\") != NULL);\n"
      "    fflush(stdout);\n"
      "    exit(0);\n"
      "  }\n");
  ASSERT_NO_FATAL_FAILURE(BuildProgram(dir, "kits"));
  std::string out;
  EXPECT_NE(
      std::string::npos,
      ReadText(dir + "/kits.c").find("XtSetArg(args[n], XmNimageProc, QHtmlImageProc); n++;"));
  /* the same source as C++ (where string literals pass for String) */
  const std::string install = quontest::InstallTree();
  EXPECT_EQ(0, quontest::Capture({"g++", "-xc++", "-fsyntax-only", "-Wall", "-Werror",
                                  "-Wno-write-strings",
                                  "-I" + install + "/include", "-I" + dir, dir + "/kits.c"},
                                 &out, true))
      << out;

  quontest::EnsureXvfb();
  quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
  ASSERT_EQ(0, quontest::Capture({"sh", "-c", "cd \"$1\" && exec timeout 60 ./kits", "sh", dir},
                                 &out))
      << out;
  EXPECT_EQ(
      "grid XbaeMatrix\n"
      "curve SciPlot\n"
      "tree ListTree\n"
      "loaded ListTree\n"
      "bare XmHTML\n"
      "absolute XmHTML\n"
      "grid 4 x 3\n"
      "curve legend 0 title 1 Flow \"in\"\n"
      "tree tree in treeSW, pictures 1 1\n"
      "tree children 1 child\n"
      "bare shown\n"
      "absolute shown\n"
      "in docs 1\n",
      out);
}

/* The saved project is the fuzz target's seed with these types (it carries
   the date of its saving, so the seed is the one saved when the test was
   last updated); the seed reads back with its values. */
TEST_F(KitProgram, SavedProjectIsTheFuzzSeed) {
  KitDialog(prj, "/pics");
  std::string path = dir_.File("kits.prj");
  ASSERT_EQ(1, SaveProject(prj, path.c_str(), 0));
  std::string seed = Env("QUON_SOURCE_DIR", ".") + "/tests/model/fuzz/corpus/kits.prj";
  if (Env("QUON_GOLDEN_UPDATE", "0") == "1") quontest::WriteBytes(seed, quontest::ReadBytes(path));
  EXPECT_EQ(quontest::ReadBytes(seed).size(), quontest::ReadBytes(path).size());
  path = dir_.File("seed.prj");
  ASSERT_TRUE(quontest::WriteBytes(path, quontest::ReadBytes(seed)));
  PrjRec *back = DBG_NEW(PrjRec);
  ASSERT_EQ(LOAD_READ, LoadProject(path.c_str(), dir_.Path().c_str(), back, LOAD_ALL, 0));
  WidRec *w = back->Dialogs->Containers->Widgets;
  ASSERT_NE(nullptr, w);
  EXPECT_EQ(3, PayloadInt(w, MATRIX_COLS_WORD));
  w = w->Next;
  EXPECT_STREQ("Flow \"in\"", PayloadText(w, PLOT_TITLE_WORD));
  EXPECT_EQ(0, PayloadInt(w, PLOT_SLEGEND_WORD));
  w = w->Next;
  EXPECT_STREQ("/pics/leaf.xpm", PayloadText(w, LTREE_LEAF_WORD));
  w = w->Next->Next;
  EXPECT_STREQ("page.html", PayloadText(w, XMHTML_SOURCE_WORD));
  FreeProject(back);
}

}  // namespace
