/*
 * Builds the body of the main window for each test under an application shell of its own and reads
 * the result back through the getters and the widget tree. SetUp creates the root, registers it
 * with SetMainWindow, manages and realizes it; TearDown restores the window registered before and
 * destroys the shell. The tests change shared state, namely the language, the project label, the
 * current project and the status line, and check what the window shows afterwards. The last test
 * needs no main window and uses the plain X fixture.
 */
#include "foundation/catalogue.h"
#include "foundation/quickhelp.h"
#include "model/delete.h"
#include "model/project.h"
#include "foundation/uihelpers.h"
#include "foundation/windows.h"
#include "shell/appres.h"
#include "shell/mainwindow.h"
#include "generator/statusline.h"
#include "support/files.h"
#include "support/xtest.h"

#include <Xm/Form.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <string>
#include <sys/stat.h>

namespace {

// The main window's body built as start-up builds it, under its own shell.
class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(0);
    shell_ = XtVaAppCreateShell("quon", "Quon", applicationShellWidgetClass, quontest::Dpy(),
                                nullptr);
    root_ = CreateRootParent(shell_, "quon", 405, 300, CreateMainMenuBar, CreateMainWorkArea);
    // Kept before SetMainWindow replaces it, so that TearDown can put it back.
    previous_ = GetMainWindow();
    SetMainWindow(root_);
    XtManageChild(root_);
    XtRealizeWidget(shell_);
    quontest::Pump();
  }
  void TearDown() override {
    // Put back before the shell is destroyed, so the registered main window does not point to a
    // dead widget.
    SetMainWindow(previous_);
    XtDestroyWidget(shell_);
    quontest::Pump();
    // Two of the tests end with German active, and the language is shared with the tests that
    // follow.
    SetLanguage(0);
  }
  bool Sensitive(Widget w) { return XtIsSensitive(w); }
  Widget shell_ = nullptr, root_ = nullptr, previous_ = nullptr;
};

TEST_F(MainWindow, PartsWithNamesAndSizes) {
  EXPECT_STREQ(XtName(root_), "RootParent");
  // A name of one component matches direct children only in XtNameToWidget. These lookups
  // therefore also fix the nesting: form and menu below the root, iconContainer below form.
  Widget work = XtNameToWidget(root_, "form");
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(GetMainMenuBar(), XtNameToWidget(root_, "menu"));
  Widget row = XtNameToWidget(work, "iconContainer");
  ASSERT_NE(row, nullptr);
  Widget scale = quontest::FindByName(root_, "scale1");
  ASSERT_EQ(scale, GetThumbScale());
  int value = 0, min = 0, max = 0;
  XtVaGetValues(scale, XmNvalue, &value, XmNminimum, &min, XmNmaximum, &max, nullptr);
  EXPECT_EQ(min, 2);
  EXPECT_EQ(max, 16);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(quontest::FindByName(root_, "RowDialog"), GetDialogRow());
  EXPECT_EQ(quontest::GetLabelText(GetProjectNameLabel()), "<No project>");
  EXPECT_EQ(quontest::GetLabelText(GetProjectDocLabel()), "Project documentation");
  EXPECT_TRUE(XtIsManaged(GetProjectDocLabel()));
  // Without pictures the buttons show their texts; all three insensitive.
  EXPECT_EQ(quontest::GetLabelText(GetProjectButton(0)), GetMessage(QUON_DOCUMENTATION_VIEW));
  EXPECT_EQ(quontest::GetLabelText(GetProjectButton(1)), GetMessage(QUON_DOCUMENTATION_EDIT));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Sensitive(GetProjectButton(i))) << i;
  // The dialog area's caption stands above the dialog frame.
  Widget frame = GetDialogRow();
  while (XtParent(frame) != work) frame = XtParent(frame);
  Widget caption = XtNameToWidget(work, "label");
  ASSERT_NE(caption, nullptr);
  // An attachment in a form names a sibling, so the caption's bottom widget is compared with the
  // ancestor of the dialog row that is a direct child of the form, which the loop climbs to.
  Widget below = nullptr;
  XtVaGetValues(caption, XmNbottomWidget, &below, nullptr);
  EXPECT_EQ(below, frame);
  EXPECT_EQ(quontest::GetLabelText(caption), "Dialogs");
}

TEST_F(MainWindow, ProjectLabelSwitchesTheProjectButtons) {
  // The label text alone switches the buttons; the test makes no project. The directory is cut
  // off, so /home/user/work/alpha.prj shows as alpha.prj.
  SetProjectLabel("/home/user/work/alpha.prj");
  EXPECT_EQ(quontest::GetLabelText(GetProjectNameLabel()), "alpha.prj");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Sensitive(GetProjectButton(i))) << i;
  EXPECT_FALSE(XtIsManaged(GetProjectDocLabel()));

  SetProjectLabel("plain.prj");
  EXPECT_EQ(quontest::GetLabelText(GetProjectNameLabel()), "plain.prj");

  // The German text of "no project" counts while German is active.
  SetLanguage(1);
  SetProjectLabel(GetMessage(NO_CURRENT_PROJECT));
  EXPECT_EQ(quontest::GetLabelText(GetProjectNameLabel()), GetMessage(NO_CURRENT_PROJECT));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Sensitive(GetProjectButton(i))) << i;
  EXPECT_TRUE(XtIsManaged(GetProjectDocLabel()));
}

// SetLanguage changes what the catalogue returns. Labels already shown keep their old text until
// RelabelMainWindow writes them again.
TEST_F(MainWindow, RelabelFollowsTheLanguage) {
  Widget line = GetMainQuickHelpLine();
  ASSERT_NE(line, nullptr);
  // A message from before the change of language is not kept: relabelling puts the QUICKHELP text
  // of the new language in its place.
  SetQuickHelpText(line, "Project was loaded");
  SetLanguage(1);
  RelabelMainWindow();
  EXPECT_EQ(quontest::GetLabelText(GetProjectDocLabel()), GetMessage(QUON_PROJECT_DOCUMENTATION));
  EXPECT_EQ(quontest::GetLabelText(GetProjectNameLabel()), GetMessage(NO_CURRENT_PROJECT));
  // Every label of the window: the dialog caption and the project buttons
  // that show text (no pictures here) too, and the status line.
  EXPECT_EQ(GetDialogCaption(), XtNameToWidget(XtNameToWidget(root_, "form"), "label"));
  EXPECT_EQ(quontest::GetLabelText(GetDialogCaption()), "Dialoge");
  EXPECT_EQ(quontest::GetLabelText(GetProjectButton(0)), GetMessage(QUON_DOCUMENTATION_VIEW));
  EXPECT_EQ(quontest::GetLabelText(GetProjectButton(1)), GetMessage(QUON_DOCUMENTATION_EDIT));
  EXPECT_EQ(quontest::GetLabelText(GetProjectButton(2)), GetMessage(PRJ_INFO_DLG));
  char *status = XmTextFieldGetString(line);
  EXPECT_STREQ(status, GetMessage(QUICKHELP));
  XtFree(status);
  SetLanguage(0);
  // The button still shows German because nothing relabelled it. That it differs from the English
  // text proves that the equal comparison above would not hold in both languages.
  EXPECT_NE(quontest::GetLabelText(GetProjectButton(0)), GetMessage(QUON_DOCUMENTATION_VIEW));
  SetLanguage(1);
  std::string german = GetMessage(NO_CURRENT_PROJECT);
  SetLanguage(0);
  EXPECT_NE(german, GetMessage(NO_CURRENT_PROJECT));
}

TEST_F(MainWindow, InsensitiveAndSensitiveAgain) {
  SetMainWindowInsensitive();
  EXPECT_FALSE(Sensitive(GetMainMenuBar()));
  EXPECT_FALSE(Sensitive(GetDialogRow()));
  SetMainWindowSensitive();
  EXPECT_TRUE(Sensitive(GetMainMenuBar()));
  EXPECT_TRUE(Sensitive(GetDialogRow()));
  // Without a project the project buttons stay insensitive.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Sensitive(GetProjectButton(i))) << i;
  // With one they come back.
  PrjRec *prj = NewProject("x.prj");
  // NewProject is enough for the buttons to come back; the test does not call SetCurrentProject
  // for it.
  SetMainWindowInsensitive();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Sensitive(GetProjectButton(i))) << i;
  SetMainWindowSensitive();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Sensitive(GetProjectButton(i))) << i;
  // The current project is cleared first, so it does not refer to the record that is freed next.
  SetCurrentProject(nullptr);
  DiscardProject(prj);
}

/* The status line of the main window as start-up builds it names a
   picture left out where a person sees it: the whole name shows, in both
   languages, also for a name of some length. */
TEST_F(MainWindow, APictureLeftOutIsNamedWhereTheStatusLineShowsIt) {
  quontest::TempDir dir("quon-status-line-picture");
  for (int language : {0, 1}) {
    SetLanguage(language);
    // The language number keeps the two names apart, as mkfifo fails for a path that exists.
    const std::string fifo = dir.File(std::string("a-pipe-standing-for-the-button-picture-") +
                                      std::to_string(language) + ".xpm");
    // A named pipe exists but is no plain file, and opening it for reading would normally wait for
    // a writer.
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    SetQuickHelpText(GetMainQuickHelpLine(), "");
    EXPECT_TRUE(ReportPictureNotPlain(fifo.c_str()));
    quontest::Pump();
    char *shown = XmTextFieldGetString(GetMainQuickHelpLine());
    EXPECT_TRUE(quontest::ShowsWholeUpTo(GetMainQuickHelpLine(), fifo))
        << language << ": " << shown;
    XtFree(shown);
  }
}

}  // namespace

class MainStatusLine : public quontest::XTest {};

// Destroying the registered widget must reset the getter to null, or later messages would go to a
// dead widget.
TEST_F(MainStatusLine, DestroyedStatusLineIsForgotten) {
  Widget before = GetMainQuickHelpLine();
  Widget line = XtVaCreateManagedWidget("statusLine", xmFormWidgetClass, form_, nullptr);
  SetMainQuickHelpLine(line);
  SetMainQuickHelpLine(line);  // registering twice is harmless
  EXPECT_EQ(GetMainQuickHelpLine(), line);
  XtDestroyWidget(line);
  quontest::Pump();
  EXPECT_EQ(GetMainQuickHelpLine(), nullptr);
  SetMainQuickHelpLine(before);
}
