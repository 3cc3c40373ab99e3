// A generated program with row columns, a radio box, a paned window and a
// scrolled window, built with make against the installed builder without a
// compiler warning and run on the private display: its finalisation code
// prints what the containers hold.
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/gensource.h"
#include "generator/makefile.h"
#include "model/codewriter.h"
#include "model/delete.h"
#include "model/destroy.h"
#include "model/panes.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/install.h"
#include "support/process.h"
#include "support/xvfb.h"
#include "types/list.h"
#include "types/paned.h"
#include "types/payload.h"
#include "types/radio.h"
#include "types/rowcol.h"
#include "types/static.h"
#include "types/swin.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace treetest;

using quontest::ReadText;

/* A container of the type in the parent at the place, made by MSG_NEW. */
CtRec *Container(CtRec *parent, const char *id, int typ, int left, int top, int right,
                 int bottom, int frame) {
  CtRec *ct = Sub(parent, Ct(id, typ, left, top, right, bottom));
  ct->Self->Left = left;
  ct->Self->Top = top;
  // The name, the active mark and the frame choice are set after MSG_NEW, so that nothing the
  // handler puts there outlasts the caller's values.
  ClassMessage(MSG_NEW, nullptr, ct->Frame, nullptr);
  ClassMessage(MSG_NEW, nullptr, ct->Self, nullptr);
  DBG_REPLACE(&ct->Self->ResName, id);
  ct->Self->Active = 1;
  ct->ShowFrame = frame;
  return ct;
}

// Keeps the order used for containers: edges first, then MSG_NEW, then the name. With 20, 30, 100,
// 60 the widget is 80 wide and 30 high.
WidRec *Placed(CtRec *ct, const char *id, int typ, int left, int top, int right, int bottom) {
  WidRec *w = Put(ct, W(id, typ));
  w->Left = left;
  w->Top = top;
  w->Right = right;
  w->Bottom = bottom;
  ClassMessage(MSG_NEW, nullptr, w, nullptr);
  DBG_REPLACE(&w->ResName, id);
  w->Active = 1;
  return w;
}

// Builds the dialog tree in memory, saves and reloads it, tries files cut short, then generates,
// builds and runs the program. The generation works on prj as built here, not on a reloaded
// project.
TEST(ContainerProgram, BuildsWithMakeAndRuns) {
  SetLanguage(0);
  ASSERT_FALSE(quontest::InstallTree().empty());
  // GenerateProject takes no project argument and relies on the current one, so the former one is
  // kept to be put back at the end.
  PrjRec *saved = GetCurrentProject();
  PrjRec *prj = Prj();
  prj->Options->Lan = LAN_ANSI_C;
  prj->Options->GenMain = 1;
  prj->Options->GenXm = 1;
  prj->Options->GenLan = 1;
  prj->ProResName = S("Prog");
  prj->Header = S("#include <stdio.h>\n#include <stdlib.h>");
  SetCurrentProject(prj);
  SetCodeLine(1);

  DlgRec *dlg = Append(&prj->Dialogs, Dlg("MainDlg"));
  dlg->Main = 1;
  dlg->Width = 600;
  dlg->Height = 500;
  dlg->Containers = Ct("form", WT_DYNAMIC, 0, 0, 600, 500);
  dlg->Containers->Self->Active = 1;
  SetPayloadInt(dlg->Containers->Self, 0, 100);
  SetCurrentDialog(dlg);
  CtRec *root = dlg->Containers;

  CtRec *loose = Container(root, "loose", WT_ROWCOL, 10, 10, 190, 110, 1);
  // The packing word is expected to reach the widget unchanged: the 3 set here comes back as
  // loose=3.
  SetPayloadInt(loose->Self, ROWCOL_PACKING_WORD, 3);
  Placed(loose, "free", WT_PUSH, 20, 30, 100, 60);
  CtRec *tight = Container(root, "tight", WT_ROWCOL, 200, 10, 390, 110, 0);
  SetPayloadInt(tight->Self, ROWCOL_PACKING_WORD, 1);
  Placed(tight, "first", WT_PUSH, 0, 0, 80, 30);
  Placed(tight, "second", WT_PUSH, 0, 0, 80, 30);
  CtRec *radio = Container(root, "radio", WT_RADIO_NEW, 400, 10, 590, 110, 1);
  (void)radio;
  CtRec *panes = Container(root, "panes", WT_PANED, 10, 120, 290, 480, 1);
  WidRec *button = Placed(panes, "paneButton", WT_PUSH, 0, 0, 200, 40);
  /* A labelled button: the creation function's label temporary is used. */
  SetPayloadText(button, 1, S("Go"));
  WidRec *list = Placed(panes, "paneList", WT_LIST, 0, 0, 200, 80);
  CtRec *inner = Container(panes, "paneForm", WT_STATIC, 0, 0, 200, 100, 0);
  // The panes are appended as list, button, form, although the tree was filled with the button
  // first. The expected line "panes: paneList paneButton paneForm" therefore shows that these
  // calls decide the order in the window.
  PanedAppend(panes->Self, list);
  PanedAppend(panes->Self, button);
  PanedAppend(panes->Self, inner->Self);
  CtRec *swin = Container(root, "sw", WT_SWIN, 300, 120, 590, 480, 0);
  (void)swin;
  // The widget variables are the ids given above, so a container renamed there alone breaks the
  // compile. A paned window also has sashes and separators among its children, so the loop prints
  // just those of the four tested classes. The exit ends the program with status 0 without waiting
  // for a user.
  dlg->Finit = S(
      "  {\n"
      "    WidgetList kids = NULL;\n"
      "    Cardinal count = 0, i;\n"
      "    Boolean one = False;\n"
      "    Widget work = NULL;\n"
      "    XtVaGetValues(radio, XmNradioBehavior, &one, NULL);\n"
      "    printf(\"radio=%d\\n\", (int) one);\n"
      "    XtVaGetValues(panes, XmNchildren, &kids, XmNnumChildren, &count, NULL);\n"
      "    printf(\"panes:\");\n"
      "    for (i = 0; i < count; i++)\n"
      "      if (XmIsList(kids[i]) || XmIsPushButton(kids[i]) || XmIsForm(kids[i]) ||\n"
      "          XmIsScrolledWindow(kids[i]))\n"
      "        printf(\" %s\", XtName(kids[i]));\n"
      "    printf(\"\\n\");\n"
      "    XtVaGetValues(loose, XmNpacking, &one, NULL);\n"
      "    printf(\"loose=%d\\n\", (int) one);\n"
      "    XtVaGetValues(tight, XmNchildren, &kids, XmNnumChildren, &count, NULL);\n"
      "    printf(\"tight=%u\\n\", count);\n"
      "    XtVaGetValues(sw, XmNworkWindow, &work, NULL);\n"
      "    printf(\"sw=%s\\n\", XmIsScrolledWindow(sw) ? \"scrolled\" : \"?\");\n"
      "    fflush(stdout);\n"
      "    exit(0);\n"
      "  }");

  quontest::TempDir dir("quon-containerprog");
  prj->ProDir = S((dir.Path() + "/").c_str());
  prj->ProName = S("prog");
  /* The project file: what is read back saves to the same bytes again
     (from the first reading on, which gives the project its file name). */
  std::string file = dir.File("prog.prj");
  ASSERT_EQ(1, SaveProject(prj, file.c_str(), 0));
  quontest::Bytes written[2];
  // Each round loads what was last written and saves over it: the first loads the save of prj, the
  // second the save of the first reading.
  for (quontest::Bytes &bytes : written) {
    PrjRec *back = DBG_NEW(PrjRec);
    EXPECT_EQ(LOAD_READ, LoadProject(file.c_str(), nullptr, back, LOAD_ALL, 0));
    EXPECT_EQ(1, SaveProject(back, file.c_str(), 0));
    DiscardProject(back);
    bytes = quontest::ReadBytes(file);
  }
  EXPECT_EQ("", quontest::SavedProjectsDiffer(written[0], written[1]));
  /* A file cut short inside a key of these types is refused as a whole
     with the read's message; what was read is freed. */
  for (const char *key : {"Rowcol.NumColumns", "Radio.Orientation", "Paned.Minimum",
                          "Scrolled.SbDisplayPolicy"}) {
    SCOPED_TRACE(key);
    const quontest::Bytes &whole = written[1];
    std::string text(whole.begin(), whole.end());
    size_t at = text.find(key);
    // This has to end the test on failure: the offset goes into iterator arithmetic below, where
    // npos would lead outside the buffer.
    ASSERT_NE(std::string::npos, at);
    std::string cut = dir.File("cut.prj");
    // Keeps 29 bytes from the start of the key. The longest of the four, Scrolled.SbDisplayPolicy,
    // has 24 characters, so the key name stays whole and the cut falls 5 bytes after it; for
    // Paned.Minimum, with 13, it falls 16 bytes after.
    quontest::WriteBytes(cut, quontest::Bytes(whole.begin(), whole.begin() + static_cast<long>(at) + 29));
    PrjRec *back = DBG_NEW(PrjRec);
    testing::internal::CaptureStdout();
    EXPECT_EQ(LOAD_BAD_FILE, LoadProject(cut.c_str(), nullptr, back, LOAD_ALL, 0));
    // Fetching the text also ends the capture, which has to happen before the next round starts a
    // new one.
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Error "));
    DiscardProject(back);
  }

  quontest::EnvOverride quon("QUON", quontest::InstallTree());
  ASSERT_EQ(1, GenerateProject(0));
  ASSERT_EQ(1, GenerateMakefile(prj));
  std::string source = ReadText(dir.File("prog.c"));
  /* Every compile step with all of gcc's warnings. */
  const char *extra = getenv("QUON_EXTRA_CFLAGS");
  // Flags already set stay in front: "-O2" would become "-O2 -Wall", and an unset variable gives "
  // -Wall".
  quontest::EnvOverride wall("QUON_EXTRA_CFLAGS", std::string(extra ? extra : "") + " -Wall");
  std::string out;
  ASSERT_EQ(0, quontest::BuildWithMake(dir.Path(), &out)) << out << "\n" << source;
  // With -Wall alone a warning leaves the status of make at 0, so the output is searched for the
  // word.
  EXPECT_EQ(std::string::npos, out.find("warning")) << out;

  std::string display = quontest::EnsureXvfb();
  // Without this, a sanitizer build of the program could turn memory still held at exit into a
  // nonzero status.
  quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
  std::string printed;
  int status = quontest::Capture({dir.File("prog")}, &printed);
  EXPECT_EQ(0, status) << printed;
  EXPECT_EQ("radio=1\n"
            "panes: paneList paneButton paneForm\n"
            "loose=3\n"
            "tight=2\n"
            "sw=scrolled\n",
            printed)
      << source;
  // The globals are moved off this project before it is freed, so that they are not left pointing
  // at released records.
  SetCurrentDialog(nullptr);
  SetCurrentProject(saved);
  FreeProject(prj);
}

}  // namespace
