/*
 * Calls the Makefile and Run commands through their callbacks and judges them by what they leave
 * behind: message boxes below the main form, files in the project directory and the number of
 * running animations. The fixture makes a project named calc in a temporary directory the current
 * one and points QUON at the source tree. TearDown waits for the animations, closes the popups and
 * only then frees the project.
 */
#include "shell/makecmd.h"

#include "foundation/catalogue.h"
#include "generator/makefile.h"
#include "model/delete.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/xtest.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/Shell.h>
#include "foundation/windows.h"
#include "support/listtext.h"
#include <Xm/TextF.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace treetest;

// A file that cannot be opened gives an empty text, so this can be polled before the file exists.
std::string FileText(const std::string &path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Widget Box(Widget shell, const char *name) { return quontest::NewestBox(shell, name); }

/* An open editor window titled "Makefile" among the shell's popups. */
Widget MakefileEditor(Widget shell) {
  for (Cardinal i = 0; i < shell->core.num_popups; i++) {
    Widget w = shell->core.popup_list[i];
    // Shells being destroyed can still stand in the popup list. Motif's dialog shells are no
    // top-level shells, so message boxes are passed over too.
    if (w->core.being_destroyed || !XtIsSubclass(w, topLevelShellWidgetClass)) continue;
    char *title = nullptr;
    XtVaGetValues(w, XmNtitle, &title, nullptr);
    if (title && std::string(title) == "Makefile") return w;
  }
  return nullptr;
}

void CloseAll(Widget shell) {
  quontest::DestroyPopups(shell);
  quontest::Pump();
}

class MakeCmd : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    main_ = quontest::MainWindowForm();
    prj_ = Prj();
    prj_->ProDir = S((dir_.Path() + "/").c_str());
    prj_->ProName = S("calc");
    SetCurrentProject(prj_);
    run_ = XtVaCreateManagedWidget("run", xmPushButtonWidgetClass, form_, nullptr);
    quontest::Pump();
  }
  void TearDown() override {
    // Animations still running belong to a button, so they are given time to end before the
    // widgets and the project go.
    quontest::PumpUntil([] { return CountRunningAnimations() == 0; }, 6000);
    CloseAll(main_);
    SetCurrentProject(nullptr);
    if (prj_) DiscardProject(prj_);
    XTest::TearDown();
  }
  /* A program that writes a file in the project directory. */
  std::string Program(const char *name) {
    // The script appends to ran, so each start adds one line and two starts give started twice.
    std::string path = dir_.File(name);
    std::ofstream(path) << "#!/bin/sh\necho started >> " << dir_.File("ran") << "\n";
    // A new file has no execute permission. The unnamed stream above has closed it by now, so it
    // is complete and can be run.
    chmod(path.c_str(), 0755);
    return path;
  }
  quontest::TempDir dir_;
  quontest::EnvOverride quon_{"QUON", getenv("QUON_SOURCE_DIR") ? getenv("QUON_SOURCE_DIR") : ""};
  Widget main_ = nullptr;
  Widget run_ = nullptr;
  PrjRec *prj_ = nullptr;
};

TEST_F(MakeCmd, WithoutProjectAsksForOne) {
  SetCurrentProject(nullptr);
  for (XtCallbackProc cb : {MakefileCb, RunCb}) {
    cb(run_, nullptr, nullptr);
    quontest::Pump();
    Widget box = Box(main_, "Warning");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(quontest::MessageText(box), "Please select a project first!");
    CloseAll(main_);
  }
  SetCurrentProject(prj_);
}

TEST_F(MakeCmd, MakefileIsWrittenWhenMissingAndAskedWhenPresent) {
  std::string path = dir_.File("Makefile");
  // Comparing the newest box before and after the call shows that no question came up.
  Widget before = Box(main_, "Warning");
  Widget previous = GetMainQuickHelpLine();
  Widget line = XtVaCreateManagedWidget("line", xmTextFieldWidgetClass, form_, nullptr);
  SetMainQuickHelpLine(line);
  MakefileCb(nullptr, nullptr, nullptr);
  quontest::Pump();
  EXPECT_EQ(Box(main_, "Warning"), before); /* written without asking */
  EXPECT_EQ(quontest::TextFieldValue(line), "Makefile written: " + path);
  SetMainQuickHelpLine(previous);
  std::string generated = FileText(path);
  EXPECT_NE(generated.find("ALL = calc\nOBJ = calc.o\n"), std::string::npos) << generated;

  // Other content than the generated one, so that Overwrite can be told from doing nothing.
  std::ofstream(path) << "edited\n";
  MakefileCb(nullptr, nullptr, nullptr);
  quontest::Pump();
  Widget box = Box(main_, "Warning");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box), "Makefile exist! Edit current Makefile ?");
  // The help button of the message box serves as the third answer, Overwrite.
  EXPECT_EQ(quontest::GetLabelText(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON)), "Overwrite");
  quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON));
  EXPECT_EQ(FileText(path), generated);

  MakefileCb(nullptr, nullptr, nullptr);
  quontest::Pump();
  box = Box(main_, "Warning");
  ASSERT_NE(box, nullptr);
  quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  Widget editor = MakefileEditor(main_);
  ASSERT_NE(editor, nullptr);
  quontest::SendCloseRequest(editor); /* unchanged: closes and frees its record */
  EXPECT_EQ(MakefileEditor(main_), nullptr);
}

/* The question over an existing Makefile is a warning titled as warnings
   are in the builder's language, not by its widget's name. */
TEST_F(MakeCmd, TheMakefileQuestionIsTitledInTheBuildersLanguage) {
  std::ofstream(dir_.File("Makefile")) << "edited\n";
  const struct {
    int language;
    const char *title;
  } languages[] = {{0, "Warning"}, {1, "Warnung"}};
  for (const auto &l : languages) {
    SCOPED_TRACE(l.title);
    SetLanguage(l.language);
    // Cancel leaves the file in place, so the second round is asked as well.
    MakefileCb(nullptr, nullptr, nullptr);
    quontest::Pump();
    Widget box = Box(main_, "Warning");
    ASSERT_NE(box, nullptr);
    char *title = nullptr;
    // The title belongs to the dialog shell, the parent of the box. The box itself is named
    // Warning in both languages, which is why Box finds it.
    XtVaGetValues(XtParent(box), XtNtitle, &title, nullptr);
    EXPECT_STREQ(title, l.title);
    quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
    quontest::Pump();
  }
  SetLanguage(0);
}

TEST_F(MakeCmd, RunOfAMissingProgramShowsTheAccessError) {
  RunCb(run_, nullptr, nullptr);
  quontest::Pump();
  Widget box = Box(main_, "ERROR");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box),
            "\nUNABLE TO ACCESS FILE\n\nThe named file does not exist\n or pathname is null.\n");
  EXPECT_EQ(CountRunningAnimations(), 0);
}

TEST_F(MakeCmd, RunStartsTheProgramWithoutAShellAndAnimates) {
  /* A name the shell would take apart runs as it is. */
  DBG_REPLACE(&prj_->ProName, "calc; touch hacked");
  // A shell would split this name into the command calc and a touch that creates hacked.
  Program("calc; touch hacked");
  RunCb(run_, nullptr, nullptr);
  // A second start is accepted while the first still animates, and each counts as an animation of
  // its own.
  RunCb(run_, nullptr, nullptr);
  EXPECT_EQ(CountRunningAnimations(), 2);
  EXPECT_TRUE(quontest::PumpUntil([this] { return FileText(dir_.File("ran")) == "started\nstarted\n"; }));
  EXPECT_FALSE(std::ifstream(dir_.File("hacked")).good());
  EXPECT_TRUE(quontest::PumpUntil([] { return CountRunningAnimations() == 0; }, 6000));
}

TEST_F(MakeCmd, MissingFramesPlayNoAnimation) {
  quontest::TempDir empty;
  quontest::EnvOverride quon("QUON", empty.Path());
  testing::internal::CaptureStdout();
  StartHelpAnimation(run_);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(CountRunningAnimations(), 0);
  // The whole output is compared: there is one warning, about frame 0, so the frames after the
  // first missing one are not reported.
  EXPECT_EQ(out, "Warning: Unable to load pixmap " + empty.Path() +
                     "/data/xpm/toolbar/help_anim/help_0\n");
}

TEST_F(MakeCmd, AnAnimationEndsWhenItsButtonGoes) {
  Widget button = XtVaCreateManagedWidget("other", xmPushButtonWidgetClass, form_, nullptr);
  quontest::Pump();
  StartRunAnimation(button);
  EXPECT_EQ(CountRunningAnimations(), 1);
  // The animation must stop with its button, or its next frame would be drawn on a destroyed
  // widget.
  XtDestroyWidget(button);
  quontest::Pump();
  EXPECT_EQ(CountRunningAnimations(), 0);
}

}  // namespace
