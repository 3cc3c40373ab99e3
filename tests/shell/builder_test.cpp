#include "designer/disp.h"
#include "foundation/dbg.h"
#include "model/delete.h"
#include "model/project.h"
#include "shell/appres.h"
#include "shell/builder.h"
#include "shell/mainwindow.h"
#include "support/xtest.h"
#include "support/files.h"
#include "support/ci.h"

#include <X11/Shell.h>
#include <Xm/TextF.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A shell of class Quon on a display connection of its own, so that what a
// death test's child does stays out of the parent's connection and
// resource database.
Widget OwnShell() {
  int argc = 1;
  char name[] = "quon";
  char *argv[] = {name, nullptr};
  Display *dpy = XtOpenDisplay(quontest::App(), DisplayString(quontest::Dpy()), "quon", "Quon",
                               nullptr, 0, &argc, argv);
  if (!dpy) _exit(3);
  return XtVaAppCreateShell("quon", "Quon", applicationShellWidgetClass, dpy, nullptr);
}

// The installed application defaults file is found below the installation
// directory and says that it exists, and changes no default; the user's
// settings keep their say over it.
TEST(AppDefaultsDeathTest, InstalledFileIsMergedBelowTheUsersSettings) {
  ASSERT_NE(quontest::Dpy(), nullptr);  // the X server runs before any child
  const char *data = getenv("QUON_TEST_DATA");
  ASSERT_NE(data, nullptr);
  std::string install = std::string(data) + "/..";
  ASSERT_EQ(access((install + "/" QUON_APP_DEFAULTS_FILE).c_str(), R_OK), 0);
  auto check = [&](bool user_setting) {
    setenv("QUON", install.c_str(), 1);
    Widget shell = OwnShell();
    if (user_setting) {
      XrmDatabase db = XtScreenDatabase(XtScreen(shell));
      XrmPutStringResource(&db, "quon.AppExist", "False");
    }
    MergeInstalledDefaults(shell);
    AppResources res;
    ReadAppResources(shell, &res);
    bool defaults = res.SizeValue == 14 && res.Language == 2 && res.QuonBackground == 1 &&
                    res.ColorToolbox && !res.ShowKelmo;
    _exit(!defaults ? 4 : res.AppExist ? 10 : 11);
  };
  EXPECT_EXIT(check(false), ::testing::ExitedWithCode(10), "");
  EXPECT_EXIT(check(true), ::testing::ExitedWithCode(11), "");
  // Without the file nothing is merged.
  EXPECT_EXIT(
      {
        setenv("QUON", "/nonexistent-quon-install", 1);
        Widget shell = OwnShell();
        MergeInstalledDefaults(shell);
        AppResources res;
        ReadAppResources(shell, &res);
        _exit(res.AppExist ? 10 : 11);
      },
      ::testing::ExitedWithCode(11), "");
}

// A second fatal error while the rescue save runs ends the process with
// status 1 at once: the status line written by the save raises it here.
void RaiseAgainCb(Widget, XtPointer, XtPointer) { QuonErrorHandler(const_cast<char *>("again")); }

TEST(FatalErrorDeathTest, SecondErrorDuringTheRescueEndsAtOnce) {
  ASSERT_NE(quontest::Dpy(), nullptr);  // the X server runs before any child
  char dir_template[] = "/tmp/quonpanicXXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  std::string dir = std::string(dir_template) + "/";
  auto rescue = [&] {
    Widget shell = OwnShell();
    Widget line = XtVaCreateManagedWidget("Quickhelp", xmTextFieldWidgetClass, shell, nullptr);
    XtRealizeWidget(shell);
    SetMainQuickHelpLine(line);
    XtAddCallback(line, XmNvalueChangedCallback, RaiseAgainCb, nullptr);
    PrjRec *prj = NewProject("demo.prj");
    DbgFree(prj->ProDir, __FILE__, __LINE__);
    prj->ProDir = DbgStrdup(dir.c_str(), __FILE__, __LINE__);
    SetCurrentProject(prj);
    QuonErrorHandler(const_cast<char *>("first"));
  };
  // The second error ends the process before the rescue reports anything.
  EXPECT_EXIT(rescue(), ::testing::ExitedWithCode(1), "error detected:\nfirst \n$");
  std::filesystem::remove_all(dir_template);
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
