// What a generated program shows against what the designer's preview of the
// same records shows: a number entry as its page gives it (value 1), a
// matrix whose page left "allow column resize" unset, and a push button, a
// label and a toggle placed without their pages (no label text). The
// program is built with make against the installed builder (-Wall -Werror)
// and run on the private Xvfb; its finalisation code prints the values,
// and the previews made in this process must show the same.
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/install.h"
#include "support/process.h"
#include "support/xtest.h"
#include "types/label.h"
#include "types/matrix.h"
#include "types/num_entry.h"
#include "types/payload.h"
#include "types/programfixture.h"
#include "types/static.h"
#include "types/toggle.h"
#include <Xbae/Matrix.h>
#include <Xm/XsNumberEntry.h>

#include <string>

using namespace treetest;

namespace {

/* The lines the program prints: the entry's value, whether the matrix's
   columns can be resized and the text each label-bearing widget shows. */
const char *const kProgramHeader =
    "#include <stdio.h>\n#include <stdlib.h>\n"
    "static void ShowLabel(const char *id, Widget w)\n{\n"
    "  XmString s = NULL;\n  char *t = NULL;\n"
    "  XtVaGetValues(w, XmNlabelString, &s, NULL);\n"
    "  if (s) XmStringGetLtoR(s, XmFONTLIST_DEFAULT_TAG, &t);\n"
    "  printf(\"%s shows [%s]\\n\", id, t ? t : \"\");\n"
    "  XtFree(t);\n  if (s) XmStringFree(s);\n}\n";

const char *const kProgramFinit =
    "  {\n"
    "    int value = -1;\n"
    "    Boolean resize = 2;\n"
    "    (void)tmpLabelString; /* no widget here has a label text */\n"
    "    XtVaGetValues(amount, XsNvalue, &value, NULL);\n"
    "    printf(\"amount value %d\\n\", value);\n"
    "    XtVaGetValues(grid, XmNallowColumnResize, &resize, NULL);\n"
    "    printf(\"grid column resize %d\\n\", (int)resize);\n"
    "    ShowLabel(\"okButton\", okButton);\n"
    "    ShowLabel(\"caption\", caption);\n"
    "    ShowLabel(\"option\", option);\n"
    "    fflush(stdout);\n"
    "    exit(0);\n"
    "  }\n";

class ShownProgram : public quontest::ProgramFixtureOn<quontest::XTest> {
 protected:
  ShownProgram() : ProgramFixtureOn("Shown") {}
  void SetUp() override {
    ProgramFixtureOn::SetUp();
    prj->Options->GenMain = 1;
    prj->Options->GenXm = 1;
    prj->Options->GenLan = 1;
  }
  /* The preview of the record, as the designer builds it, prints what the
     program prints of it. */
  std::string Preview(WidRec *w) {
    EXPECT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
    if (!w->Live) return "<no preview of " + std::string(w->ID) + ">\n";
    std::string line;
    if (w->Typ == WT_NUM_ENTRY) {
      line = "amount value " + std::to_string(XsNumberEntryGetValue(w->Live));
    } else if (w->Typ == WT_MATRIX) {
      Boolean resize = 2;
      XtVaGetValues(w->Live, XmNallowColumnResize, &resize, nullptr);
      line = "grid column resize " + std::to_string(int(resize));
    } else {
      line = std::string(w->ID) + " shows [" + quontest::GetLabelText(w->Live) + "]";
    }
    XtDestroyWidget(w->Live);
    w->Live = nullptr;
    return line + "\n";
  }

  quontest::TempDir dir_{"quon-shownprog"};
};

TEST_F(ShownProgram, ShowsWhatThePreviewShows) {
  ASSERT_FALSE(quontest::InstallTree().empty());
  DlgRec *dlg = quontest::ProgramDialog(prj, 420, 320);
  CtRec *form = dlg->Containers;
  /* Each record as MSG_NEW leaves it, named after its variable. */
  WidRec *records[] = {quontest::ProgramWidget(form, "amount", WT_NUM_ENTRY, 10, 10, 150, 40),
                       quontest::ProgramWidget(form, "grid", WT_MATRIX, 10, 50, 300, 200),
                       quontest::ProgramWidget(form, "okButton", WT_PUSH, 10, 210, 130, 240),
                       quontest::ProgramWidget(form, "caption", WT_LABEL, 140, 210, 260, 240),
                       quontest::ProgramWidget(form, "option", WT_TOGGLE, 270, 210, 410, 240)};
  ASSERT_EQ(1, PayloadInt(records[0], NUM_ENTRY_VALUE_WORD)) << "the page's value";
  SetPayloadInt(records[1], MATRIX_RESI_WORD, 0); /* the page's toggle starts unset */
  prj->Header = S(kProgramHeader);
  dlg->Finit = S(kProgramFinit);
  ASSERT_NO_FATAL_FAILURE(BuildProgram(dir_.Path(), "shown"));
  std::string out;
  quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
  ASSERT_EQ(0, quontest::Capture({"timeout", "60", dir_.File("shown")}, &out)) << out;
  EXPECT_EQ(
      "amount value 1\n"
      "grid column resize 0\n"
      "okButton shows [okButton]\n"
      "caption shows [caption]\n"
      "option shows [option]\n",
      out);

  std::string previews;
  for (WidRec *w : records) previews += Preview(w);
  EXPECT_EQ(out, previews) << "the designer shows what the program shows";
}

}  // namespace
