// One generated program with an animated button of three XPM frames, a
// picture button on an XWD file (ImageMagick's), one of each as placed
// without the page, a 3-D scene view on a small scene file and a table of
// two cells: saved, loaded back unchanged, cut short inside each button
// record, built with make against the installed tree without a warning and
// run on the private display, where its finalisation code prints classes,
// sizes, shadows, the scene's geometries and the cell texts. The same
// widgets with relative names are the fuzz target's seed with these types
// (tests/model/fuzz/corpus/picbuttons.prj; QUON_GOLDEN_UPDATE=1 rewrites
// it).
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/buildrun.h"
#include "generator/gensource.h"
#include "generator/makefile.h"
#include "model/codewriter.h"
#include "model/destroy.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/install.h"
#include "support/process.h"
#include "support/xvfb.h"
#include "types/anim_but.h"
#include "types/kelmo.h"
#include "types/payload.h"
#include "types/pix_but.h"
#include "types/static.h"
#include "types/programfixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using namespace treetest;

namespace {

using quontest::Env;

using quontest::ReadText;

void WriteXpm(const std::string &path, const char *colour) {
  std::ofstream out(path);
  out << "/* XPM */\nstatic char *frame[] = {\"8 6 1 1\", \"a c " << colour << "\"";
  for (int y = 0; y < 6; y++) out << ", \"aaaaaaaa\"";
  out << "};\n";
}

/* A quadrilateral and a triangle, in the scene-file format. */
void WriteScene(const std::string &path) {
  std::ofstream out(path);
  out << "BEGIN_GEOMETRY plate\nKNOTS\n{\n1,0,0,0\n2,1,0,0\n3,1,1,0\n4,0,1,0\n}\n"
         "ELEMENTS\n{\n1,2,1,2,3,4\n}\nEND_GEOMETRY\n"
         "BEGIN_GEOMETRY tri\nKNOTS\n{\n1,0,0,1\n2,1,0,1\n3,0,1,1\n}\n"
         "ELEMENTS\n{\n1,2,1,2,3\n}\nEND_GEOMETRY\n";
}

class PicButProgram : public quontest::ProgramFixture {
 protected:
  PicButProgram() : ProgramFixture("Pictures") {}
  /* The main dialog "MainDlg" on the static form "form" with the buttons
     on the frames and the picture named, the scene view on the scene file
     and the table "grid". */
  DlgRec *Build(const std::string &frames, const std::string &picture, const std::string &scene) {
    DlgRec *dlg = quontest::ProgramDialog(prj, 300, 360);
    CtRec *form = dlg->Containers;
    auto add = [&](const char *id, int typ, int l, int t, int r, int b) {
      WidRec *w = Put(form, W(id, typ));
      w->Left = l;
      w->Top = t;
      w->Right = r;
      w->Bottom = b;
      EXPECT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
      DBG_REPLACE(&w->ResName, id);
      return w;
    };
    WidRec *anim = add("wheel", WT_ANIM_BUT, 10, 10, 70, 60);
    SetPayloadText(anim, ANIMBUT_FILE_WORD, S(frames.c_str()));
    SetPayloadInt(anim, ANIMBUT_FRAMES_WORD, 3);
    SetPayloadInt(anim, ANIMBUT_LOOP_WORD, 2);
    SetPayloadInt(anim, ANIMBUT_INTERVAL_WORD, 50);
    SetPayloadInt(anim, ANIMBUT_SHADOW_WORD, XmSHADOW_IN);
    SetPayloadInt(anim, ANIMBUT_SIZE_WORD, 1);
    WidRec *pix = add("logo", WT_PIX_BUT, 80, 10, 188, 68);
    SetPayloadText(pix, PIXBUT_FILE_WORD, S(picture.c_str()));
    SetPayloadInt(pix, PIXBUT_PUSH_WORD, 1);
    add("plainAnim", WT_ANIM_BUT, 10, 100, 60, 140);
    add("plainPix", WT_PIX_BUT, 80, 100, 130, 140);
    WidRec *view = add("view", WT_KELMO, 200, 10, 290, 90);
    SetPayloadText(view, KELMO_FILE_WORD, S(scene.c_str()));
    SetPayloadText(view, KELMO_LABEL1_WORD, S("Plate \"p\""));
    SetPayloadInt(view, KELMO_SHOW_BASE_WORD, 1);
    SetPayloadInt(view, KELMO_FONT_NAME_WORD, 2);
    quontest::PutProgramTable(form, 10, 150, 290, 350);
    return dlg;
  }

  quontest::TempDir dir_{"quon-picprog"};
};

TEST_F(PicButProgram, SavedLoadedBuiltAndRun) {
  const char *colours[3] = {"#ff0000", "#00ff00", "#0000ff"};
  for (int i = 0; i < 3; i++) WriteXpm(dir_.File("wheel_" + std::to_string(i)), colours[i]);
  std::string picture = dir_.File("logo.xwd");
  ASSERT_EQ(0, quontest::RunProgram({"convert", "-size", "100x50", "xc:#ffff00", picture}));
  std::string scene = dir_.File("plate.scn");
  WriteScene(scene);
  DlgRec *dlg = Build(dir_.File("wheel"), picture, scene);
  prj->ProDir = S((dir_.Path() + "/").c_str());
  prj->ProName = S("pictures");
  std::string file = dir_.File("pictures.prj");
  prj->Path = S(file.c_str());
  /* Save, load, save gives the same bytes. */
  ASSERT_EQ(1, SaveProject(prj, file.c_str(), 0));
  quontest::Bytes a = quontest::ReadBytes(file);
  PrjRec *back = DBG_NEW(PrjRec);
  ASSERT_EQ(LOAD_READ, LoadProject(file.c_str(), (dir_.Path() + "/").c_str(), back, LOAD_ALL, 0));
  WidRec *w = back->Dialogs->Containers->Widgets;
  ASSERT_NE(nullptr, w);
  EXPECT_EQ(3, PayloadInt(w, ANIMBUT_FRAMES_WORD));
  EXPECT_STREQ(picture.c_str(), PayloadText(w->Next, PIXBUT_FILE_WORD));
  WidRec *view = w->Next->Next->Next->Next;
  ASSERT_NE(nullptr, view);
  EXPECT_STREQ(scene.c_str(), PayloadText(view, KELMO_FILE_WORD));
  EXPECT_EQ(12, PayloadInt(view, KELMO_FONT_SIZE_WORD));
  ASSERT_EQ(1, SaveProject(back, file.c_str(), 0));
  FreeProject(back);
  EXPECT_EQ("", quontest::SavedProjectsDiffer(a, quontest::ReadBytes(file)));

  /* Cut inside a record: the read ends with code 1 naming the module, and
     frees what it read (the heap checks of the sanitizer build). */
  struct Cut {
    const char *key, *module;
  } cuts[] = {{"Animbutton.Loop", "anim_but"}, {"Pixmapbutton.ShadowType", "pix_but"}};
  for (const Cut &c : cuts) {
    SCOPED_TRACE(c.key);
    std::string all(a.begin(), a.end());
    size_t at = all.find(c.key);
    ASSERT_NE(std::string::npos, at);
    std::string cutFile = dir_.File("cut.prj");
    ASSERT_TRUE(quontest::WriteBytes(
        cutFile, quontest::Bytes(a.begin(), a.begin() + static_cast<long>(at))));
    PrjRec *cut = DBG_NEW(PrjRec);
    testing::internal::CaptureStdout();
    int rc = LoadProject(cutFile.c_str(), (dir_.Path() + "/").c_str(), cut, LOAD_ALL, 0);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(LOAD_READ, rc);
    EXPECT_NE(std::string::npos, printed.find("Error -1 in line ")) << printed;
    EXPECT_NE(std::string::npos, printed.find(std::string(" in ") + c.module)) << printed;
    FreeProject(cut);
  }

  prj->Options->GenMain = 1;
  prj->Options->GenXm = 1;
  prj->Options->UseLXquon = 1;
  prj->Options->GenZelv = 1;
  prj->Header = S("#include <stdio.h>\n#include <stdlib.h>\n#include <X11/IntrinsicP.h>\n");
  const std::string finit =
      std::string(
          "  {\n"
          "    Widget all[4];\n"
          "    int i;\n"
          "    Dimension width, height;\n"
          "    unsigned char shadow;\n"
          "    Boolean push;\n"
          "    (void)tmpLabelString; /* no label in this dialog */\n"
          "    all[0] = wheel; all[1] = logo; all[2] = plainAnim; all[3] = plainPix;\n"
          "    for (i = 0; i < 4; i++) {\n"
          "      XtVaGetValues(all[i], XmNwidth, &width, XmNheight, &height,\n"
          "                    XmNshadowType, &shadow, XmNpushButtonEnabled, &push, NULL);\n"
          "      printf(\"%s %s %dx%d shadow %d push %d\\n\", XtName(all[i]),\n"
          "             XtClass(all[i])->core_class.class_name, (int)width, (int)height,\n"
          "             (int)shadow, (int)push);\n"
          "    }\n"
          "    XtVaGetValues(view, XmNwidth, &width, XmNheight, &height, ZelvNgeometryCount, &i,\n"
          "                  NULL);\n"
          "    printf(\"%s %s %dx%d geometries %d\\n\", XtName(view),\n"
          "           XtClass(view)->core_class.class_name, (int)width, (int)height, i);\n") +
      quontest::ProgramTablePrint() +
      "    fflush(stdout);\n"
      "    exit(0);\n"
      "  }\n";
  dlg->Finit = S(finit.c_str());
  ASSERT_EQ(1, GenerateProject(0));
  std::string source = dir_.File("pictures.c");
  {
    quontest::EnvOverride quon("QUON", quontest::InstallTree());
    GenPrjPrepareMakefile(prj);
  }
  std::string out;
  ASSERT_EQ(0, quontest::BuildWithMake(dir_.Path(), &out, "-Wall -Werror")) << out << "\n"
                                                                            << ReadText(source);
  std::string code = ReadText(source);
  EXPECT_NE(std::string::npos,
            code.find("QCreateAnimButton(form, \"plainAnim\", NULL, 0, 0, 0, args, n);"));
  EXPECT_NE(std::string::npos, code.find("QCreatePixmapButton(form, \"plainPix\", NULL, args, n);"));
  EXPECT_NE(std::string::npos,
            code.find("  XtSetArg(args[n], ZelvNlabel1, \"Plate \\\"p\\\"\"); n++;\n"));

  quontest::EnsureXvfb();
  quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
  ASSERT_EQ(0, quontest::Capture({"timeout", "60", dir_.File("pictures")}, &out)) << out;
  EXPECT_EQ(
      "wheel XmDrawnButton 60x50 shadow 7 push 0\n"
      "logo XmDrawnButton 108x58 shadow 5 push 1\n"
      "plainAnim XmDrawnButton 50x40 shadow 5 push 0\n"
      "plainPix XmDrawnButton 50x40 shadow 5 push 0\n"
      "view Scene 90x80 geometries 2\n"
      "grid XsTable 8 5 1\n"
      "1 1 1 [Name\nfirst]\n"
      "2 3 2 [Value \"v\"]\n",
      out);
}

/* The saved project is the fuzz target's seed with these types (it carries
   the date of its saving, so the seed is the one saved when the test was
   last updated); the seed reads back with its values. */
TEST_F(PicButProgram, SavedProjectIsTheFuzzSeed) {
  Build("pics/wheel", "pics/logo.xwd", "scenes/plate.scn");
  std::string path = dir_.File("picbuttons.prj");
  ASSERT_EQ(1, SaveProject(prj, path.c_str(), 0));
  std::string seed = Env("QUON_SOURCE_DIR", ".") + "/tests/model/fuzz/corpus/picbuttons.prj";
  if (Env("QUON_GOLDEN_UPDATE", "0") == "1") quontest::WriteBytes(seed, quontest::ReadBytes(path));
  EXPECT_EQ(quontest::ReadBytes(seed).size(), quontest::ReadBytes(path).size());
  path = dir_.File("seed.prj");
  ASSERT_TRUE(quontest::WriteBytes(path, quontest::ReadBytes(seed)));
  PrjRec *back = DBG_NEW(PrjRec);
  ASSERT_EQ(LOAD_READ, LoadProject(path.c_str(), dir_.Path().c_str(), back, LOAD_ALL, 0));
  WidRec *w = back->Dialogs->Containers->Widgets;
  ASSERT_NE(nullptr, w);
  EXPECT_STREQ("pics/wheel", PayloadText(w, ANIMBUT_FILE_WORD));
  EXPECT_EQ(50, PayloadInt(w, ANIMBUT_INTERVAL_WORD));
  w = w->Next;
  ASSERT_NE(nullptr, w);
  EXPECT_STREQ("pics/logo.xwd", PayloadText(w, PIXBUT_FILE_WORD));
  EXPECT_EQ(1, PayloadInt(w, PIXBUT_PUSH_WORD));
  w = w->Next->Next->Next;
  ASSERT_NE(nullptr, w);
  EXPECT_STREQ("scenes/plate.scn", PayloadText(w, KELMO_FILE_WORD));
  EXPECT_EQ(2, PayloadInt(w, KELMO_FONT_NAME_WORD));
  FreeProject(back);
}

}  // namespace
