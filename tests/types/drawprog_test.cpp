// One generated program with toggle buttons (pixmaps compiled in and
// loaded, a set toggle without indicator), drawn buttons with and without
// a picture, a titled horizontal scale and a drawing area: saved, loaded
// back unchanged, built with make against the installed tree without a
// warning and run on the private display, where its finalisation code
// prints states and values.
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/gensource.h"
#include "generator/makefile.h"
#include "model/codewriter.h"
#include "model/destroy.h"
#include "model/fileops.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/install.h"
#include "support/process.h"
#include "support/xvfb.h"
#include "types/draw.h"
#include "types/draw_but.h"
#include "types/payload.h"
#include "types/scale.h"
#include "types/static.h"
#include "types/toggle.h"
#include "types/programfixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

using namespace treetest;

namespace {

using quontest::ReadText;

/* A 6x4 XPM picture whose data array is named after the file. */
std::string WriteXpm(const std::string &dir, const char *name) {
  std::string path = dir + "/" + name + ".xpm";
  // The temporary stream closes at the end of this statement, so the picture is complete on disk
  // before its path is returned. The header "6 4 1 1" means six columns, four rows, one colour and
  // one character per pixel, which is why four rows of six letters follow.
  std::ofstream(path) << "/* XPM */\nstatic char *" << name
                      << "[] = {\n\"6 4 1 1\",\n\"a c #0000ff\",\n\"aaaaaa\",\n\"aaaaaa\",\n"
                         "\"aaaaaa\",\n\"aaaaaa\"};\n";
  return path;
}

class DrawProgram : public quontest::ProgramFixture {
 protected:
  DrawProgram() : ProgramFixture("Draws") {}
  /* The main dialog "MainDlg" on the static form "form". */
  DlgRec *Build() {
    std::string stone = WriteXpm(dir_.Path(), "stone");
    std::string pebble = WriteXpm(dir_.Path(), "pebble");
    DlgRec *dlg = quontest::ProgramDialog(prj, 400, 300);
    CtRec *form = dlg->Containers;
    // The numbers are edges, not sizes: "level" at 10, 100, 310, 160 is 300 wide and 60 high. They
    // are set before MSG_NEW because a scale picks its orientation from its extent there. The
    // resource name is replaced afterwards, as MSG_NEW may fill in a name of its own. Payload
    // words set by the caller come later still and override the defaults of the new widget.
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
    WidRec *incl = add("inclToggle", WT_TOGGLE, 10, 10, 80, 40);
    SetPayloadText(incl, TOGGLE_LABEL_WORD, S("Stone"));
    // This toggle has both a text and a picture. The picture wins, so the running program reports
    // label type 1, XmPIXMAP.
    SetPayloadText(incl, TOGGLE_PIXNAME_WORD, S(stone.c_str()));
    WidRec *load = add("loadToggle", WT_TOGGLE, 90, 10, 160, 40);
    SetPayloadText(load, TOGGLE_PIXNAME_WORD, S(pebble.c_str()));
    SetPayloadText(load, TOGGLE_SELNAME_WORD, S(stone.c_str()));
    // With this word 0 the picture is loaded by the running program instead of being compiled into
    // it. The expected label type is the same for both toggles.
    SetPayloadInt(load, TOGGLE_INCL_WORD, 0);
    WidRec *set = add("setToggle", WT_TOGGLE, 170, 10, 260, 40);
    // The quotes must come out escaped in the generated C string, or the build further down
    // breaks.
    SetPayloadText(set, TOGGLE_LABEL_WORD, S("On \"now\""));
    SetPayloadInt(set, TOGGLE_SET_WORD, 1);
    SetPayloadInt(set, TOGGLE_INDICATOR_WORD, 0);
    SetPayloadInt(set, TOGGLE_RESIZE_WORD, 0);
    SetPayloadInt(set, TOGGLE_ALIGN_WORD, 1);
    WidRec *pic = add("picButton", WT_DRAWN_BUTTON, 10, 50, 60, 90);
    SetPayloadText(pic, DRAWBUT_FILE_WORD, S(stone.c_str()));
    SetPayloadInt(pic, DRAWBUT_SHADOW_WORD, XmSHADOW_ETCHED_IN);
    SetPayloadInt(pic, DRAWBUT_PUSH_WORD, 1);
    add("emptyButton", WT_DRAWN_BUTTON, 70, 50, 120, 90);
    WidRec *level = add("level", WT_SCALE, 10, 100, 310, 160);
    SetPayloadText(level, SCALE_TITLE_WORD, S("Level"));
    SetPayloadInt(level, SCALE_DECIMALS_WORD, 2);
    // The maximum is raised before the value is set, since 1234 would lie outside the default
    // maximum of 100. Two decimals only place the point on the screen (12.34); XmScaleGetValue
    // still returns 1234.
    SetPayloadInt(level, SCALE_MAX_WORD, 10000);
    SetPayloadInt(level, SCALE_VALUE_WORD, 1234);
    WidRec *canvas = add("canvas", WT_DRAWING_AREA, 10, 170, 210, 270);
    SetPayloadInt(canvas, DRAW_POLICY_WORD, XmRESIZE_GROW);
    return dlg;
  }

  quontest::TempDir dir_{"quon-drawprog"};
};

TEST_F(DrawProgram, SavedLoadedBuiltAndRun) {
  DlgRec *dlg = Build();
  prj->ProDir = S((dir_.Path() + "/").c_str());
  prj->ProName = S("draws");
  prj->Path = S(dir_.File("draws.prj").c_str());
  /* Save, load, save gives the same bytes. */
  std::string file = dir_.File("draws.prj");
  ASSERT_EQ(1, SaveProject(prj, file.c_str(), 0));
  // The first save has to be read now, because the loaded project is saved over the same file.
  quontest::Bytes a = quontest::ReadBytes(file);
  PrjRec *back = DBG_NEW(PrjRec);
  ASSERT_EQ(LOAD_READ, LoadProject(file.c_str(), (dir_.Path() + "/").c_str(), back, LOAD_ALL, 0));
  ASSERT_EQ(1, SaveProject(back, file.c_str(), 0));
  FreeProject(back);
  EXPECT_EQ("", quontest::SavedProjectsDiffer(a, quontest::ReadBytes(file)));

  /* Cut inside a record: the read ends with the type's code and a clear
     line, and frees what it read (the heap checks of the sanitizer build). */
  struct Cut {
    const char *key, *module;
    int code;
  } cuts[] = {{"Tg.Visi", "toggle", -120},
              {"Scl.Ori", "scale", -140},
              {"Drawbutton.ShadowType", "draw_but", -1},
              {"Draw.ReSi", "draw", -1}};
  // The file is cut just before the first occurrence of the key, so the reader runs out of data
  // where it expects that key.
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
    // The words after the number matter: "Error -1 in line " cannot match a message about -120 or
    // -140.
    EXPECT_NE(std::string::npos, printed.find("Error " + std::to_string(c.code) + " in line "))
        << printed;
    EXPECT_NE(std::string::npos, printed.find(std::string(" in ") + c.module)) << printed;
    // A project whose load failed partway still owns the records read so far, so it is freed here
    // too.
    FreeProject(cut);
  }

  // The generator options are set after the save and load comparison and so play no part in it.
  prj->Options->GenMain = 1;
  prj->Options->GenXm = 1;
  prj->Options->GenLan = 1;
  prj->Options->FreeLabelStrings = 1;
  prj->Options->UseLXquon = 1;
  prj->Options->GenXpm = 1;
  // The private Intrinsics header is needed because the code below reads core_class of a widget
  // class; stdio.h declares printf.
  prj->Header = S("#include <stdio.h>\n#include <X11/IntrinsicP.h>\n");
  // XtVaGetValues writes as many bytes as the resource has, so each variable must have the exact C
  // type of its resource: unsigned char for types and policies, Dimension for the border, short
  // for the decimals. The exit at the end stops the program before it would wait for events.
  dlg->Finit =
      S("  {\n"
        "    unsigned char type, policy;\n"
        "    Dimension border;\n"
        "    short decimals;\n"
        "    int value;\n"
        "    XtVaGetValues(inclToggle, XmNlabelType, &type, NULL);\n"
        "    printf(\"inclToggle %d type %d\\n\", (int)XmToggleButtonGetState(inclToggle),\n"
        "           (int)type);\n"
        "    XtVaGetValues(loadToggle, XmNlabelType, &type, NULL);\n"
        "    printf(\"loadToggle %d type %d\\n\", (int)XmToggleButtonGetState(loadToggle),\n"
        "           (int)type);\n"
        "    XtVaGetValues(setToggle, XmNindicatorOn, &type, NULL);\n"
        "    printf(\"setToggle %d indicator %d\\n\", (int)XmToggleButtonGetState(setToggle),\n"
        "           (int)type);\n"
        "    XtVaGetValues(picButton, XmNshadowType, &type, NULL);\n"
        "    printf(\"%s shadow %d\\n\", XtClass(picButton)->core_class.class_name, (int)type);\n"
        "    printf(\"%s\\n\", XtClass(emptyButton)->core_class.class_name);\n"
        "    XmScaleGetValue(level, &value);\n"
        "    XtVaGetValues(level, XmNdecimalPoints, &decimals, XmNorientation, &type, NULL);\n"
        "    printf(\"level %d decimals %d orientation %d\\n\", value, (int)decimals, (int)type);\n"
        "    XtVaGetValues(canvas, XmNresizePolicy, &policy, XmNborderWidth, &border, NULL);\n"
        "    printf(\"canvas policy %d border %d\\n\", (int)policy, (int)border);\n"
        "    fflush(stdout);\n"
        "    exit(0);\n"
        "  }\n");
  ASSERT_EQ(1, GenerateProject(0));
  std::string source = dir_.File("draws.c");
  {
    // The block limits the changed QUON variable to the writing of the makefile.
    quontest::EnvOverride quon("QUON", quontest::InstallTree());
    ASSERT_EQ(1, GenerateMakefile(prj));
  }
  std::string out;
  ASSERT_EQ(0, quontest::BuildWithMake(dir_.Path(), &out, "-Wall -Werror")) << out << "\n"
                                                                            << ReadText(source);
  // This text comes from "emptyButton": without a picture file the generated call passes the
  // string "(null)".
  EXPECT_NE(std::string::npos, ReadText(source).find("\"(null)\", args, n);"));

  quontest::EnsureXvfb();
  // A leak report at exit would change the exit code of the program, which must be 0.
  quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
  ASSERT_EQ(0, quontest::Capture({dir_.File("draws")}, &out)) << out;
  // The numbers are Motif constants: shadow 5 is XmSHADOW_ETCHED_IN, orientation 2 is XmHORIZONTAL
  // (the scale is wider than tall) and policy 1 is XmRESIZE_GROW. The border is 0 because the
  // generated code sets none for a drawing area.
  EXPECT_EQ(
      "inclToggle 0 type 1\n"
      "loadToggle 0 type 1\n"
      "setToggle 1 indicator 0\n"
      "XmDrawnButton shadow 5\n"
      "XmDrawnButton\n"
      "level 1234 decimals 2 orientation 2\n"
      "canvas policy 1 border 0\n",
      out);
}

}  // namespace
