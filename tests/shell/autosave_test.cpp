#include "shell/autosave.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/replacefile.h"
#include "foundation/windows.h"
#include "model/delete.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/xtest.h"

#include <Xm/TextF.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using quontest::PumpFor;
using quontest::PumpUntil;

bool Exists(const std::string &path) { return std::filesystem::exists(path); }

/* The current project "calc.prj" in a private directory, with autosave on
   every 2 minutes; a minute lasts 100 ms and the locked wait 60 ms. */
class Autosave : public quontest::XTest {
 protected:
  void SetUp() override {
    quontest::XTest::SetUp();
    SetLanguage(0);
    main_ = quontest::MainWindowForm();
    line_ = XtVaCreateManagedWidget("status", xmTextFieldWidgetClass, main_, nullptr);
    SetMainQuickHelpLine(line_);
    quontest::Pump();
    SetAutosaveTimeUnits(100, 60);
    prj_ = treetest::Prj();
    SetNewProjectOptions(prj_->Options);
    prj_->Path = treetest::S("calc.prj");
    prj_->ProDir = treetest::S((dir_.Path() + "/").c_str());
    prj_->Options->AutoSaveOn = 1;
    prj_->Options->SaveTime = 2;
    SetCurrentProject(prj_);
    sav_ = dir_.File("calc.prj.sav");
  }
  void TearDown() override {
    StopAutosaveTimer();
    SetAutosaveTimeUnits(0, 0);
    SetCurrentProject(nullptr);
    DiscardProject(prj_);
    SetMainQuickHelpLine(nullptr);
    XtDestroyWidget(line_);
    ReleaseProjectLocks();
    quontest::XTest::TearDown();
  }
  std::string StatusText() {
    char *t = XmTextFieldGetString(line_);
    std::string out = t ? t : "";
    XtFree(t);
    return out;
  }

  quontest::TempDir dir_;
  Widget main_ = nullptr;
  Widget line_ = nullptr;
  PrjRec *prj_ = nullptr;
  std::string sav_;
};

/* However often the timer is armed, one chain runs: after its first save
   nothing else writes the file (a second chain would leave a backup of the
   first copy). */
TEST_F(Autosave, ArmingAgainKeepsOneChain) {
  ArmAutosaveTimer(main_, prj_);
  ArmAutosaveTimer(main_, prj_);
  StartAutosaveTimer(main_, 200);
  ArmAutosaveTimer(main_, prj_);
  ASSERT_TRUE(PumpUntil([&] { return Exists(sav_); }));
  EXPECT_TRUE(AutosaveTimerPending()); /* the next run */
  StopAutosaveTimer();
  PumpFor(500);
  EXPECT_FALSE(Exists(sav_ + ".BAK"));
  EXPECT_FALSE(Exists(dir_.File("calc.prj"))); /* never the project file */
}

/* The copy goes beside the project file, which keeps its content; the
   project keeps its path. */
TEST_F(Autosave, TheCopyNeverReplacesTheProjectFile) {
  ASSERT_EQ(SaveProject(prj_, nullptr, 1), 1);
  quontest::Bytes before = quontest::ReadBytes(dir_.File("calc.prj"));
  prj_->Docu = treetest::S("changed since");
  ArmAutosaveTimer(main_, prj_);
  ASSERT_TRUE(PumpUntil([&] { return Exists(sav_); }));
  EXPECT_EQ(quontest::ReadBytes(dir_.File("calc.prj")), before);
  EXPECT_STREQ(prj_->Path, "calc.prj");
  PrjRec *copy = DBG_NEW(PrjRec);
  ASSERT_EQ(LoadProject(sav_.c_str(), nullptr, copy, LOAD_ALL, 1), LOAD_READ);
  EXPECT_STREQ(copy->Docu, "changed since");
  DiscardProject(copy);
}

/* A busy activity postpones the save with its message; the save follows at
   the first retry after the lock is gone. */
TEST_F(Autosave, ALockedProjectWaitsAndSavesAfterTheLockGoes) {
  SetAutoSaveLocked(1);
  StartAutosaveTimer(main_, 10);
  ASSERT_TRUE(PumpUntil([&] { return StatusText() == GetMessage(MSG_AUTOSAVE_LOCKED); }));
  PumpFor(200); /* several retries */
  EXPECT_FALSE(Exists(sav_));
  EXPECT_TRUE(AutosaveTimerPending());
  SetAutoSaveLocked(0);
  ASSERT_TRUE(PumpUntil([&] { return Exists(sav_); }, 1000));
}

/* Cases in which an expiry ends the chain without saving. */
TEST_F(Autosave, ExpiryEndsTheChainWithoutSaving) {
  const struct {
    const char *what;
    int on, minutes;
    bool project;
  } cases[] = {
      {"interval of 1 minute", 1, 1, true},
      {"autosave switched off", 0, 5, true},
      {"project closed", 1, 5, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    prj_->Options->AutoSaveOn = c.on;
    prj_->Options->SaveTime = c.minutes;
    SetCurrentProject(c.project ? prj_ : nullptr);
    StartAutosaveTimer(main_, 10);
    PumpFor(150);
    EXPECT_FALSE(AutosaveTimerPending());
    EXPECT_FALSE(Exists(sav_));
  }
}

/* Arming for a project whose options ask for no autosave removes the
   pending run (autosave switched off, or a project with it off opened). */
TEST_F(Autosave, ArmingWithoutAutosaveRemovesThePendingRun) {
  ArmAutosaveTimer(main_, prj_);
  ASSERT_TRUE(AutosaveTimerPending());
  prj_->Options->SaveTime = 1;
  ArmAutosaveTimer(main_, prj_);
  EXPECT_FALSE(AutosaveTimerPending());
  prj_->Options->SaveTime = 3;
  ArmAutosaveTimer(main_, prj_);
  EXPECT_TRUE(AutosaveTimerPending());
  prj_->Options->AutoSaveOn = 0;
  ArmAutosaveTimer(main_, prj_);
  EXPECT_FALSE(AutosaveTimerPending());
  ArmAutosaveTimer(main_, nullptr);
  EXPECT_FALSE(AutosaveTimerPending());
}

/* The names in the directory that end in `ending`. */
std::vector<std::string> NamesEndingIn(const std::string &dir, const std::string &ending) {
  std::vector<std::string> out;
  for (const auto &e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.size() >= ending.size() &&
        name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
      out.push_back(name);
  }
  return out;
}

/* A project file whose name is too long to take ".sav" has its copy under
   a shorter name beside it, which reads back; taking the project's lock
   (opening it) clears what a save of that copy left when it died. */
TEST_F(Autosave, ALongProjectNameHasItsCopyUnderAShorterName) {
  const std::string name = std::string(251, 'n') + ".prj";
  DbgFree(prj_->Path, __FILE__, __LINE__);
  prj_->Path = treetest::S(name.c_str());
  ArmAutosaveTimer(main_, prj_);
  ASSERT_TRUE(PumpUntil([&] { return !NamesEndingIn(dir_.Path(), ".sav").empty(); }))
      << StatusText();
  EXPECT_NE(StatusText(), GetMessage(SAVE_ERROR));
  const std::string copy = dir_.File(NamesEndingIn(dir_.Path(), ".sav").front());
  PrjRec *back = DBG_NEW(PrjRec);
  EXPECT_EQ(LoadProject(copy.c_str(), nullptr, back, LOAD_ALL, 1), LOAD_READ);
  DiscardProject(back);

  /* The hidden new file of a save of the copy, as one that died left it. */
  std::string left;
  {
    ReplacingFile writer(copy);
    ASSERT_NE(writer.Stream(), nullptr);
    for (const std::string &hidden : NamesEndingIn(dir_.Path(), ""))
      if (hidden[0] == '.' && hidden.find(".quon-tmp-") != std::string::npos) left = hidden;
  }
  ASSERT_FALSE(left.empty());
  std::ofstream(dir_.File(left)) << "left";
  const std::string project = dir_.File(name);
  ASSERT_EQ(TakeProjectLock(project.c_str(), nullptr), 1);
  EXPECT_FALSE(Exists(dir_.File(left)));
}

}  // namespace
