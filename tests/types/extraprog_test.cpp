// One generated program with a meter, a number entry, a strip chart and an
// OpenGL area, built with make against the installed builder (-Wall
// -Werror) and run on the private Xvfb (24 bit, GLX): its finalisation
// code prints each widget's class and the resources that matter, the GL
// area's init callback reports that it ran. The same
// project, saved, is the fuzz target's seed with these types
// (tests/model/fuzz/corpus/extras.prj; QUON_GOLDEN_UPDATE=1 rewrites it).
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
#include "types/gldraw.h"
#include "types/meter.h"
#include "types/num_entry.h"
#include "types/payload.h"
#include "types/scroll_wid.h"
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

/* The main dialog "MainDlg" on the static form "form" with one widget of
   each extra type. */
DlgRec *ExtraDialog(PrjRec *prj) {
  DlgRec *dlg = quontest::ProgramDialog(prj, 520, 320);
  CtRec *form = dlg->Containers;
  auto add = [&](const char *id, int typ, int l, int t, int r, int b) {
    return quontest::ProgramWidget(form, id, typ, l, t, r, b);
  };
  WidRec *meter = add("gauge", WT_METER, 10, 10, 210, 160);
  SetPayloadText(meter, METER_TITLE_WORD, S("Pressure"));
  SetPayloadText(meter, METER_LEGEND_WORD, S("bar"));
  SetPayloadInt(meter, METER_ANGLE_WORD, 180);
  SetPayloadInt(meter, METER_VALUE_WORD, 30);
  WidRec *number = add("amount", WT_NUM_ENTRY, 230, 10, 370, 40);
  SetPayloadInt(number, NUM_ENTRY_PRECISION_WORD, 2);
  SetPayloadInt(number, NUM_ENTRY_MIN_WORD, -50);
  SetPayloadInt(number, NUM_ENTRY_MAX_WORD, 500);
  SetPayloadInt(number, NUM_ENTRY_VALUE_WORD, 125);
  WidRec *chart = add("chart", WT_SCROLL_WID, 10, 170, 210, 310);
  SetPayloadInt(chart, SCROLL_WID_DIRECTION_WORD, 1);
  SetPayloadInt(chart, SCROLL_WID_BORDER_WORD, 1);
  SetPayloadInt(chart, SCROLL_WID_HISTORY_WORD, 1);
  SetPayloadText(chart, SCROLL_WID_TEXT_WORD, S("Flow \"in\""));
  WidRec *gl = add("scene", WT_GLDRAW, 230, 60, 510, 310);
  SetPayloadInt(gl, GLDRAW_DBUFFER_WORD, 0);
  CbRec *cb = AddCb(gl, Cb("sceneInit",
                           "static void sceneInit(Widget parent, XtPointer data, "
                           "GLwDrawingAreaCallbackStruct *cbs)\n{\n"
                           "  printf(\"%s ginit %d\\n\", XtName(parent), cbs->width > 0);\n"
                           "  fflush(stdout);\n"
                           "  exit(0);\n}"));
  cb->CbTyp = S("ginitCallback");
  cb->Generate = 1;
  return dlg;
}

class ExtraProgram : public quontest::ProgramFixture {
 protected:
  ExtraProgram() : ProgramFixture("Extras") {}
  quontest::TempDir dir_{"quon-extraprog"};
};

TEST_F(ExtraProgram, BuiltWithMakeAndRun) {
  ASSERT_FALSE(quontest::InstallTree().empty());
  prj->Options->GenMain = 1;
  prj->Options->GenXm = 1;
  prj->Options->GenLan = 1;
  prj->Options->FreeLabelStrings = 1;
  prj->Header = S("#include <stdio.h>\n#include <stdlib.h>\n#include <X11/IntrinsicP.h>\n");
  DlgRec *dlg = ExtraDialog(prj);
  dlg->Finit = S(
      "  {\n"
      "    Widget all[4];\n"
      "    int i, angle, value, precision, low, high, direction;\n"
      "    Bool border, history;\n"
      "    Boolean doubleBuffer;\n"
      "    String text;\n"
      "    all[0] = gauge; all[1] = amount; all[2] = chart; all[3] = scene;\n"
      "    for (i = 0; i < 4; i++)\n"
      "      printf(\"%s %s\\n\", XtName(all[i]), XtClass(all[i])->core_class.class_name);\n"
      "    XtVaGetValues(gauge, XsNscaleAngle, &angle, XsNvalue, &value, NULL);\n"
      "    printf(\"gauge angle %d value %d\\n\", angle, value);\n"
      "    XtVaGetValues(amount, XsNprecision, &precision, XsNminValue, &low,\n"
      "                  XsNmaxValue, &high, XsNvalue, &value, NULL);\n"
      "    printf(\"amount precision %d limits %d %d value %d\\n\", precision, low, high, value);\n"
      "    XtVaGetValues(chart, XwNscrolldirection, &direction, XwNscrollBorder, &border,\n"
      "                  XwNscrollHistory, &history, XwNscrollAddtext, &text, NULL);\n"
      "    printf(\"chart direction %d border %d history %d text %s\\n\", direction,\n"
      "           (int)border, (int)history, text);\n"
      "    XtVaGetValues(scene, GLwNdoublebuffer, &doubleBuffer, NULL);\n"
      "    printf(\"scene doublebuffer %d\\n\", (int)doubleBuffer);\n"
      "    fflush(stdout);\n"
      "  }\n");
  prj->ProDir = S((dir_.Path() + "/").c_str());
  prj->ProName = S("extras");
  ASSERT_EQ(1, GenerateProject(0));
  {
    /* The Makefile comes from the installed template, with the type's
       libraries. */
    quontest::EnvOverride quon("QUON", quontest::InstallTree());
    GenPrjPrepareMakefile(prj);
  }
  std::string out;
  ASSERT_EQ(0, quontest::BuildWithMake(dir_.Path(), &out, "-Wall -Werror"))
      << out << "\n"
      << ReadText(dir_.File("extras.c"));

  quontest::EnsureXvfb();
  quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
  /* The GL area's init callback ends the program once it is realized. */
  ASSERT_EQ(0, quontest::Capture({"timeout", "60", dir_.File("extras")}, &out)) << out;
  EXPECT_EQ(
      "gauge XsMeter\n"
      "amount XsNumberEntry\n"
      "chart XwScroll\n"
      "scene GLwMDrawingArea\n"
      "gauge angle 180 value 30\n"
      "amount precision 2 limits -50 500 value 125\n"
      "chart direction 1 border 1 history 1 text Flow \"in\"\n"
      "scene doublebuffer 0\n"
      "scene ginit 1\n",
      out);
}

/* The saved project is the fuzz target's seed with the extra types (it
   carries the date of its saving, so the seed is the one saved when the
   test was last updated); the seed reads back with its values. */
TEST_F(ExtraProgram, SavedProjectIsTheFuzzSeed) {
  ExtraDialog(prj);
  std::string path = dir_.File("extras.prj");
  ASSERT_EQ(1, SaveProject(prj, path.c_str(), 0));
  std::string seed = Env("QUON_SOURCE_DIR", ".") + "/tests/model/fuzz/corpus/extras.prj";
  if (Env("QUON_GOLDEN_UPDATE", "0") == "1") quontest::WriteBytes(seed, quontest::ReadBytes(path));
  EXPECT_EQ(quontest::ReadBytes(seed).size(), quontest::ReadBytes(path).size());
  path = dir_.File("seed.prj");
  ASSERT_TRUE(quontest::WriteBytes(path, quontest::ReadBytes(seed)));
  PrjRec *back = DBG_NEW(PrjRec);
  ASSERT_EQ(LOAD_READ, LoadProject(path.c_str(), dir_.Path().c_str(), back, LOAD_ALL, 0));
  WidRec *w = back->Dialogs->Containers->Widgets;
  ASSERT_NE(nullptr, w);
  EXPECT_STREQ("Pressure", PayloadText(w, METER_TITLE_WORD));
  EXPECT_EQ(180, PayloadInt(w, METER_ANGLE_WORD));
  w = w->Next;
  EXPECT_EQ(-50, PayloadInt(w, NUM_ENTRY_MIN_WORD));
  w = w->Next;
  EXPECT_STREQ("Flow \"in\"", PayloadText(w, SCROLL_WID_TEXT_WORD));
  w = w->Next;
  EXPECT_EQ(0, PayloadInt(w, GLDRAW_DBUFFER_WORD));
  EXPECT_EQ(1, w->FrameW);
  FreeProject(back);
}

}  // namespace
