#include "designer/disp.h"
#include "foundation/dbg.h"
#include "model/delete.h"
#include "model/project.h"
#include "shell/builder.h"
#include "support/xtest.h"
#include "support/files.h"
#include "support/ci.h"

#include <cstdlib>
#include <unistd.h>
#include <string>

namespace {

TEST(InstallDir, EnvironmentThenDefault) {
  const char *saved = getenv("QUON");
  std::string keep = saved ? saved : "";
  setenv("QUON", "/opt/q", 1);
  EXPECT_STREQ(GetInstallDir(), "/opt/q");
  unsetenv("QUON");
  EXPECT_STREQ(GetInstallDir(), "/usr/lib/X11/quon");
  if (saved) setenv("QUON", keep.c_str(), 1);
}

// A project's own installation directory comes first; a new project's empty
// field counts as unset.
TEST(InstallDir, ProjectFieldFirst) {
  const char *saved = getenv("QUON");
  std::string keep = saved ? saved : "";
  setenv("QUON", "/opt/q", 1);
  PrjRec *before = GetCurrentProject();
  PrjRec *prj = NewProject("/tmp/i.prj");
  EXPECT_STREQ(GetInstallDir(), "/opt/q");
  DbgFree(prj->InstallDir, __FILE__, __LINE__);
  prj->InstallDir = DbgStrdup("/prj/quon", __FILE__, __LINE__);
  EXPECT_STREQ(GetInstallDir(), "/prj/quon");
  SetCurrentProject(before);
  DiscardProject(prj);
  EXPECT_STREQ(GetInstallDir(), "/opt/q");
  if (saved)
    setenv("QUON", keep.c_str(), 1);
  else
    unsetenv("QUON");
}

// With QUON unset the default goes into the environment, where children
// find it; the check then ends the process, as the default directory holds
// no installation here.
TEST(InstallDirDeathTest, UnsetQuonIsExported) {
  if (access("/usr/lib/X11/quon/data/QUON32", F_OK) == 0)
    QUON_SKIP_OUTSIDE_CI("an installation in the default directory");
  EXPECT_EXIT(
      {
        unsetenv("QUON");
        CheckInstallDir();
        exit(3);
      },
      ::testing::ExitedWithCode(0), "Environment variable QUON not set");
  EXPECT_EXIT(
      {
        unsetenv("QUON");
        // The check exits before anything else: look at the environment in
        // an exit handler.
        atexit([] {
          const char *q = getenv("QUON");
          _exit(q && std::string(q) == "/usr/lib/X11/quon" ? 7 : 8);
        });
        CheckInstallDir();
      },
      ::testing::ExitedWithCode(7), "");
}

TEST(InstallDir, PresentInstallationPasses) {
  const char *data = getenv("QUON_TEST_DATA");
  ASSERT_NE(data, nullptr);
  const char *saved = getenv("QUON");
  std::string keep = saved ? saved : "";
  std::string dir = std::string(data) + "/..";
  setenv("QUON", dir.c_str(), 1);
  CheckInstallDir();  // returns
  if (saved)
    setenv("QUON", keep.c_str(), 1);
  else
    unsetenv("QUON");
}

// A fatal toolkit error without a project: the report, nothing saved and
// status 1.
TEST(FatalErrorDeathTest, NoProjectExitsOneWithoutSaving) {
  ASSERT_EQ(GetCurrentProject(), nullptr);
  EXPECT_EXIT(QuonErrorHandler(const_cast<char *>("boom")), ::testing::ExitedWithCode(1),
              "Quon : X11 error detected:\nboom \nNo project open: nothing saved");
  // Through the toolkit, as a fatal error reaches it.
  EXPECT_EXIT(
      {
        XtAppSetErrorHandler(quontest::App(), QuonErrorHandler);
        XtAppError(quontest::App(), "broken");
      },
      ::testing::ExitedWithCode(1), "X11 error detected:\nbroken ");
}

// With a project open, the rescue writes "Panic.prj" into its directory,
// says so only after the file is written, and the process ends with 1.
TEST(FatalErrorDeathTest, ProjectIsSavedAsPanic) {
  quontest::TempDir tmp("quonpanic");
  ASSERT_FALSE(tmp.Path().empty());
  std::string dir = tmp.Path() + "/";
  auto rescue = [](const std::string &project_dir) {
    PrjRec *prj = NewProject("demo.prj");
    DbgFree(prj->ProDir, __FILE__, __LINE__);
    prj->ProDir = DbgStrdup(project_dir.c_str(), __FILE__, __LINE__);
    SetCurrentProject(prj);
    QuonErrorHandler(const_cast<char *>("boom"));
  };
  EXPECT_EXIT(rescue(dir), ::testing::ExitedWithCode(1),
              "X11 error detected:\nboom \nProject saved in : Panic.prj");
  std::string panic = dir + "Panic.prj";
  EXPECT_EQ(access(panic.c_str(), F_OK), 0);
  // A directory that cannot be written: no claim that anything was saved.
  EXPECT_EXIT(rescue(dir + "missing/"), ::testing::ExitedWithCode(1),
              "boom \n(.|\n)*nothing saved");
}

TEST(DesignState, InitResetFree) {
  EXPECT_EQ(DispHasState(), 0);
  DispInit(0);
  EXPECT_EQ(DispHasState(), 1);
  DispInit(1);
  EXPECT_EQ(DispHasState(), 1);
  DispFree();
  EXPECT_EQ(DispHasState(), 0);
  DispFree();
}

}  // namespace
