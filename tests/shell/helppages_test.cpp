/*
 * Tests the two ways of showing help: HTML pages in the help browser, and plain texts in a help
 * window of their own. The fixture builds a small data folder in a temporary directory and points
 * QUON at it, so paths and contents are known exactly. The tests then check which path or text
 * ends up on display, or which message box appears instead. The help window, the browser and the
 * language are shared state, so the fixture closes or resets them after each test.
 */
#include "shell/helppages.h"

#include "browser/helpbrowser.h"
#include "foundation/catalogue.h"
#include "support/files.h"
#include "support/xtest.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/Shell.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>

#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

Widget Box(Widget shell, const char *name) { return quontest::NewestBox(shell, name); }

// Answers the box with its OK button, as a person does.
void Ok(Widget box) { quontest::ClickClosing(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON)); }

// The marker for a missing window differs from an empty string, so a failed comparison tells a
// closed window from one that shows nothing.
std::string Shown() {
  Widget w = GetHelpTextWindow();
  Widget text = w ? quontest::FindByName(w, "HelpText") : nullptr;
  if (!text) return "<no window>";
  char *t = XmTextGetString(text);
  std::string s = t;
  XtFree(t);
  return s;
}

class HelpPages : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    main_ = quontest::MainWindowForm();
    for (const char *sub : {"/data", "/data/help", "/data/hilfe", "/data/html"})
      mkdir((dir_.Path() + sub).c_str(), 0755);
    std::ofstream(dir_.Path() + "/data/help/topic.help") << "English help\n";
    std::ofstream(dir_.Path() + "/data/hilfe/topic.help") << "Deutsche Hilfe\n";
    // A browser is made only if none exists. browser_shell_ stays null otherwise, which is how
    // TearDown knows whether the browser is its own to destroy.
    if (!GetHelpBrowserForm()) {
      browser_shell_ = XtVaCreatePopupShell("browser", topLevelShellWidgetClass, main_, nullptr);
      XtManageChild(ShowHelpBrowser(browser_shell_, nullptr, nullptr));
    }
  }
  // The windows go while their parent still exists, and the events left over are handled before
  // the base fixture takes down the rest.
  void TearDown() override {
    HelpTextWindow_Close();
    // The browser made here goes with the test (the builder's own lives on).
    if (browser_shell_ && GetHelpBrowserForm()) XtDestroyWidget(browser_shell_);
    quontest::Pump();
    SetLanguage(0);
    XTest::TearDown();
  }
  // The order of these two members matters: quon_ reads dir_.Path() when it is initialised, so
  // dir_ must be declared first. It is also destroyed last, after the variable has stopped
  // pointing at it.
  quontest::TempDir dir_;
  quontest::EnvOverride quon_{"QUON", dir_.Path()};
  Widget main_ = nullptr;
  Widget browser_shell_ = nullptr;
};

// The argument is split at the "#": "index.html#intro" gives the path of index.html under
// data/html and the anchor "#intro", with its sign. Without one, the anchor is an empty string,
// not null. The fixture creates no pages, so only the path and anchor are checked.
TEST_F(HelpPages, HelpButtonsOpenPagesAtTheirAnchors) {
  Widget button = XtVaCreateManagedWidget("help", xmPushButtonWidgetClass, form_, nullptr);
  quontest::Pump();
  HelpPageCb(button, const_cast<char *>("Dialogoptionen.html"), nullptr);
  EXPECT_EQ(std::string(GetHelpBrowserPath()), dir_.Path() + "/data/html/Dialogoptionen.html");
  EXPECT_STREQ(GetHelpBrowserAnchor(), "");
  HelpPageCb(button, const_cast<char *>("index.html#intro"), nullptr);
  EXPECT_EQ(std::string(GetHelpBrowserPath()), dir_.Path() + "/data/html/index.html");
  EXPECT_STREQ(GetHelpBrowserAnchor(), "#intro");

  /* A button of a dialog that is going away still opens its page. */
  XtDestroyWidget(button);
  HelpPageCb(button, const_cast<char *>("Pelk.html#1365"), nullptr);
  EXPECT_EQ(std::string(GetHelpBrowserPath()), dir_.Path() + "/data/html/Pelk.html");
  EXPECT_STREQ(GetHelpBrowserAnchor(), "#1365");
  quontest::Pump();
}

TEST_F(HelpPages, EmptyPageNameSaysThereIsNoHelp) {
  SetLanguage(0);
  ShowHelpPage("", nullptr, nullptr);
  quontest::Pump();
  Widget box = Box(main_, "messageDialog");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box), "Unable to load data.\nSorry, no help for this topic.");
  Ok(box);
}

// With 1 as the last argument the name is looked up in the folder of the current language. The
// same file name exists in both folders with different contents, so a wrong folder shows up in the
// text as well as in the path.
TEST_F(HelpPages, HelpTextsComeFromTheLanguagesFolder) {
  struct Case {
    int language;
    const char *text;
    const char *folder;
  } cases[] = {{0, "English help\n", "/data/help/"}, {1, "Deutsche Hilfe\n", "/data/hilfe/"}};
  for (const Case &c : cases) {
    SetLanguage(c.language);
    HelpTextWindow(main_, "topic.help", 1);
    quontest::Pump();
    EXPECT_EQ(Shown(), c.text);
    EXPECT_EQ(std::string(GetHelpTextPath()), dir_.Path() + c.folder + "topic.help");
    // The window must be closed in each pass, since a second one is ignored while the first is up.
    HelpTextWindow_Close();
    quontest::Pump();
    EXPECT_EQ(GetHelpTextWindow(), nullptr);
  }
}

// With 0 as the last argument the path is taken as it stands. Both kinds of second request, a
// string and a file, must leave the first window and its text alone.
TEST_F(HelpPages, AFullPathIsUsedAndASecondWindowIsIgnored) {
  std::string path = dir_.Path() + "/data/help/topic.help";
  HelpTextWindow(main_, path.c_str(), 0);
  quontest::Pump();
  Widget first = GetHelpTextWindow();
  ASSERT_NE(first, nullptr);
  ShowHelpString(main_, "sum", "another text");
  HelpTextWindow(main_, "topic.help", 1);
  quontest::Pump();
  EXPECT_EQ(GetHelpTextWindow(), first);
  EXPECT_EQ(Shown(), "English help\n");
  quontest::Click(quontest::FindByName(first, "Push"));
}

// A missing file and an empty string give the same message, while a file that exists but cannot be
// read gives another. No window opens for the missing file or the empty string.
TEST_F(HelpPages, MissingFilesAndEmptyTextsGiveErrorBoxes) {
  SetLanguage(0);
  HelpTextWindow(main_, "missing.help", 1);
  quontest::Pump();
  Widget box = Box(main_, "Warning");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box), "This helpfile is not available.");
  EXPECT_EQ(GetHelpTextWindow(), nullptr);
  // Each box is answered before the next case, because they all share the name "Warning" and an
  // old one could be taken for the new.
  Ok(box);

  std::string path = dir_.Path() + "/data/help/secret.help";
  std::ofstream(path) << "x";
  chmod(path.c_str(), 0);
  // Root can read a file despite mode 0, so the case is skipped when the permission bits have no
  // effect.
  if (access(path.c_str(), R_OK) != 0) { /* not when the tests run as root */
    HelpTextWindow(main_, path.c_str(), 0);
    quontest::Pump();
    box = Box(main_, "Warning");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(quontest::MessageText(box), "Can't load helpfile!");
    Ok(box);
  }

  ShowHelpString(main_, "sum", "");
  quontest::Pump();
  box = Box(main_, "Warning");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box), "This helpfile is not available.");
  EXPECT_EQ(GetHelpTextWindow(), nullptr);
  Ok(box);

  // The errors before must not block the window: a valid text still opens it.
  ShowHelpString(main_, "sum", "int sum(int a, int b)");
  quontest::Pump();
  EXPECT_EQ(Shown(), "int sum(int a, int b)");
}

}  // namespace
