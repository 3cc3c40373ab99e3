#include "shell/prjcmds.h"

#include "designer/editor.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/quickhelp.h"
#include "model/recent.h"
#include "foundation/texthelp.h"
#include "browser/print.h"
#include "generator/gencbmodule.h"
#include "generator/gencmds.h"
#include "generator/gensource.h"
#include "generator/htmldoc.h"
#include "generator/makefile.h"
#include "foundation/replacefile.h"
#include "model/defaults.h"
#include "model/delete.h"
#include "model/project.h"
#include "model/saveload.h"
#include "shell/autosave.h"
#include "shell/builder.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "shell/prjboxes.h"
#include "support/xtest.h"
#include "support/files.h"
#include "support/process.h"
#include "support/syscalls.h"
#include "support/writeplaces.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/Shell.h>
#include <X11/keysym.h>
#include <Xm/CascadeB.h>
#include <Xm/DialogS.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/RowColumn.h>
#include <Xm/SelectioB.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <filesystem>
#include <optional>
#include <regex>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using quontest::Pump;

std::string LabelOf(Widget w) { return XmStringResourceText(w, XmNlabelString); }


bool Exists(const std::string &path) { return std::filesystem::exists(path); }

/* A private HOME and project directory, English texts, the test main window,
   and no project, box or editor left behind. */
class PrjCmds : public quontest::XTest {
 protected:
  void SetUp() override {
    quontest::XTest::SetUp();
    root_ = tmp_.Path();
    ASSERT_FALSE(root_.empty());
    dir_ = root_ + "/p/";
    std::filesystem::create_directories(dir_);
    home_.emplace("HOME", root_);
    ForgetDefaults();
    FreeRecentProjects();
    SetLanguage(0);
    main_ = quontest::MainWindowForm();
    /* Other tests build main windows of their own and leave their lines. */
    SetMainWindow(main_);
    DestroyPopups();  // boxes other tests left on the shared main window
    SetMainQuickHelpLine(nullptr);
    SetQuickHelpLine(nullptr);
    /* Beside the shared test shell, so that pointer focus stays where the
       other tests expect it. */
    Widget shell = XtParent(main_);
    XtVaSetValues(shell, XmNx, 660, XmNy, 0, nullptr);
    XMoveWindow(XtDisplay(shell), XtWindow(shell), 660, 0);
    Pump();
  }

  void TearDown() override {
    if (PrjRec *prj = GetCurrentProject()) {
      SetCurrentProject(nullptr);
      DiscardProject(prj);
    }
    DestroyFileBoxShell();
    DestroyPopups();
    ReleaseProjectLocks();
    FreeRecentProjects();
    ForgetDefaults();
    home_.reset();
    quontest::XTest::TearDown();
  }

  /* Every box still up under the main window goes. */
  void DestroyPopups() {
    quontest::DestroyPopups(main_);
    Pump();
  }

  /* A file-selection dialog in `dir_` whose selection text is `chosen`. */
  Widget Box(const std::string &chosen, const std::string &dir = std::string()) {
    std::string d = dir.empty() ? dir_ : dir;
    XmString xd = XmStringCreateLocalized(const_cast<char *>(d.c_str()));
    Widget box = XmCreateFileSelectionDialog(main_, const_cast<char *>("testBox"), nullptr, 0);
    XtVaSetValues(box, XmNdirectory, xd, nullptr);
    XmStringFree(xd);
    XmString xs = XmStringCreateLocalized(const_cast<char *>(chosen.c_str()));
    XtVaSetValues(box, XmNtextString, xs, nullptr);
    XmStringFree(xs);
    return box;
  }

  /* The managed message boxes under the main window, oldest first. */
  /* The language chooser's selection box, NULL when it is not up. */
  Widget Chooser() {
    Widget shell = XtNameToWidget(main_, "Selection_popup");
    if (!shell || shell->core.being_destroyed) return nullptr;
    Widget box = XtNameToWidget(shell, "Selection");
    return box && XtIsManaged(box) ? box : nullptr;
  }

  std::vector<Widget> Boxes() {
    std::vector<Widget> out;
    for (Cardinal i = 0; i < main_->core.num_popups; ++i) {
      Widget shell = main_->core.popup_list[i];
      if (shell->core.being_destroyed) continue;
      CompositeWidget c = reinterpret_cast<CompositeWidget>(shell);
      for (Cardinal k = 0; k < c->composite.num_children; ++k) {
        Widget child = c->composite.children[k];
        if (XmIsMessageBox(child) && XtIsManaged(child) && !child->core.being_destroyed)
          out.push_back(child);
      }
    }
    return out;
  }
  std::string Message(Widget box) { return XmStringResourceText(box, XmNmessageString); }
  /* The message of the newest box, "" without one. */
  std::string LastMessage() {
    std::vector<Widget> b = Boxes();
    return b.empty() ? std::string() : Message(b.back());
  }
  std::string AllMessages() {
    std::string out;
    for (Widget b : Boxes()) out += "[" + Message(b) + "]";
    return out;
  }
  void Press(Widget box, unsigned char which) {
    quontest::Click(XmMessageBoxGetChild(box, which));
  }

  /* New through the create box: the project named `chosen` in dir_. */
  void NewProject(const std::string &chosen) {
    CreateProjectOkCb(Box(dir_ + chosen), nullptr, nullptr);
    Pump();
  }

  /* A status line of the main window's kind, made the current one. */
  Widget StatusLine() {
    Widget line = XtVaCreateManagedWidget("status", xmTextFieldWidgetClass, main_, nullptr);
    SetQuickHelpLine(line);
    Pump();
    return line;
  }
  std::string TextOf(Widget line) {
    char *t = XmTextFieldGetString(line);
    std::string out = t ? t : "";
    XtFree(t);
    return out;
  }
  /* Another builder's hold on the project file's lock: its descriptor
     (closing it lets go), or -1. */
  int LockAsAnotherBuilder(const std::string &project) {
    int fd = open((project + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      fd = -1;
    }
    return fd;
  }
  /* The lock files in a directory. */
  std::vector<std::string> LockFiles(const std::string &dir) {
    std::vector<std::string> out;
    for (const auto &e : std::filesystem::directory_iterator(dir))
      if (e.path().extension() == ".lock") out.push_back(e.path().filename().string());
    return out;
  }

  quontest::TempDir tmp_{"quon-prjcmds"};
  std::string root_, dir_;
  std::optional<quontest::EnvOverride> home_;
  Widget main_ = nullptr;
};

TEST_F(PrjCmds, NewNamesTheProjectFromTheChosenFileAndWritesNothing) {
  NewProject("calc.prj.prj");
  PrjRec *prj = GetCurrentProject();
  ASSERT_NE(prj, nullptr);
  EXPECT_STREQ(prj->Path, "calc.prj");
  EXPECT_STREQ(prj->ProName, "calc");
  EXPECT_STREQ(prj->ProResName, "Calc");
  EXPECT_EQ(std::string(prj->ProDir), dir_);
  EXPECT_EQ(strlen(prj->ProDate), 24u);
  EXPECT_FALSE(std::string(prj->InstallDir).empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
  char *stored = GetDefault("LoadPrjDir");
  EXPECT_EQ(std::string(stored ? stored : ""), dir_);
  DbgFree(stored, __FILE__, __LINE__);
  ASSERT_GE(CountRecentProjects(), 1);
  EXPECT_EQ(std::string(GetRecentProject(0)), dir_ + "calc.prj");
}

// A name typed into the New box with any of the keys a text field edits
// with is the name the box holds, whatever files its list shows; Return
// then makes the project of that name.
TEST_F(PrjCmds, KeysThatEditTheNewBoxsNameKeepWhatWasTyped) {
  for (const char *file : {"Makefile", "alpha.prj", "notes.txt"}) std::ofstream(dir_ + file) << "x";
  // The box opens in the working directory.
  struct Cwd {
    std::string old = std::filesystem::current_path().string();
    ~Cwd() { std::filesystem::current_path(old); }
  } cwd;
  std::filesystem::current_path(dir_);
  NewProjectCb(nullptr, nullptr, nullptr);
  Pump();
  Widget shell = GetFileBoxShell();
  ASSERT_NE(shell, nullptr);
  Widget box = XtNameToWidget(shell, "CreateProject");
  ASSERT_NE(box, nullptr);
  Widget text = XmFileSelectionBoxGetChild(box, XmDIALOG_TEXT);
  Widget list = XmFileSelectionBoxGetChild(box, XmDIALOG_LIST);
  ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(text); }));
  int files = 0;
  XtVaGetValues(list, XmNitemCount, &files, nullptr);
  EXPECT_EQ(files, 3) << "the box lists the directory's files";

  struct Step {
    KeySym key;  // NoSymbol: type the text
    const char *text;
    bool ctrl;
  };
  struct Case {
    const char *what;
    std::vector<Step> steps;
  } cases[] = {
      {"End, then the name", {{XK_End, nullptr, false}, {NoSymbol, "zwei", false}}},
      {"Home and End",
       {{NoSymbol, "zw", false},
        {XK_Home, nullptr, false},
        {XK_End, nullptr, false},
        {NoSymbol, "ei", false}}},
      {"Left and Right",
       {{NoSymbol, "zei", false},
        {XK_Left, nullptr, false},
        {XK_Left, nullptr, false},
        {NoSymbol, "w", false},
        {XK_Right, nullptr, false},
        {XK_Right, nullptr, false}}},
      {"BackSpace",
       {{NoSymbol, "zwexi", false}, {XK_Left, nullptr, false}, {XK_BackSpace, nullptr, false}}},
      {"Delete",
       {{NoSymbol, "zwexi", false},
        {XK_Left, nullptr, false},
        {XK_Left, nullptr, false},
        {XK_Delete, nullptr, false}}},
      {"Ctrl+Home and Ctrl+End",
       {{NoSymbol, "zwe", false},
        {XK_Home, nullptr, true},
        {XK_End, nullptr, true},
        {NoSymbol, "i", false}}},
      {"Ctrl+Left and Ctrl+Right",
       {{NoSymbol, "zwe", false},
        {XK_Left, nullptr, true},
        {XK_Right, nullptr, true},
        {NoSymbol, "i", false}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The field as the box opened it: the directory, the cursor at its end.
    XmTextFieldSetString(text, const_cast<char *>(dir_.c_str()));
    XmTextFieldSetInsertionPosition(text, static_cast<XmTextPosition>(dir_.size()));
    quontest::PointerTo(text, 3, 3);
    for (const Step &step : c.steps) {
      if (step.key == NoSymbol)
        quontest::TypeText(step.text);
      else if (step.ctrl)
        quontest::KeyTap(step.key, {XK_Control_L});
      else
        quontest::KeyTap(step.key);
    }
    char *typed = XmTextFieldGetString(text);
    EXPECT_EQ(std::string(typed ? typed : ""), dir_ + "zwei");
    XtFree(typed);
  }
  quontest::KeyTap(XK_Return);
  ASSERT_TRUE(quontest::PumpUntil([] { return GetCurrentProject() != nullptr; }));
  EXPECT_STREQ(GetCurrentProject()->Path, "zwei.prj");
}

TEST_F(PrjCmds, ConfirmingWithoutAFileKeepsTheBoxAndAsks) {
  Widget box = Box(dir_);
  CreateProjectOkCb(box, nullptr, nullptr);
  Pump();
  EXPECT_EQ(GetCurrentProject(), nullptr);
  ASSERT_EQ(box->core.num_popups, 1u);
  Widget info = reinterpret_cast<CompositeWidget>(box->core.popup_list[0])->composite.children[0];
  EXPECT_EQ(Message(info), GetMessage(AB_FILEBOX_MES));
  EXPECT_FALSE(box->core.being_destroyed);
}

TEST_F(PrjCmds, ANameThatLeadsOutOfTheDirectoryIsRefusedLikeNoName) {
  // The name of the project becomes its program name, the generated files'.
  Widget box = Box(dir_ + ".hidden.prj");
  CreateProjectOkCb(box, nullptr, nullptr);
  Pump();
  EXPECT_EQ(GetCurrentProject(), nullptr);
  ASSERT_EQ(box->core.num_popups, 1u);
  Widget info = reinterpret_cast<CompositeWidget>(box->core.popup_list[0])->composite.children[0];
  EXPECT_EQ(Message(info), GetMessage(AB_FILEBOX_MES));
}

TEST_F(PrjCmds, NewMakesAProgramNameTheProjectReadsBack) {
  // A file name need not be a program name; the project file keeps it.
  NewProject("my-calc 2");
  PrjRec *prj = GetCurrentProject();
  ASSERT_NE(prj, nullptr);
  EXPECT_STREQ(prj->Path, "my-calc 2.prj");
  EXPECT_STREQ(prj->ProName, "mycalc2");
  EXPECT_STREQ(prj->ProResName, "Mycalc2");
  SaveProjectCb(nullptr, nullptr, nullptr);
  PrjRec *read = DBG_NEW(PrjRec);
  std::string file = dir_ + "my-calc 2.prj";
  EXPECT_EQ(LoadProject(file.c_str(), dir_.c_str(), read, LOAD_INFO, 0), LOAD_READ);
  EXPECT_STREQ(read->ProName, "mycalc2");
  DiscardProject(read);
}

TEST_F(PrjCmds, SaveTwiceLeavesTheFileAndItsBackupBothLoadable) {
  NewProject("calc");
  DBG_REPLACE(&GetCurrentProject()->Designer, "Ann");
  SaveProjectCb(nullptr, nullptr, nullptr);
  std::string file = dir_ + "calc.prj";
  ASSERT_TRUE(Exists(file));
  EXPECT_FALSE(Exists(file + ".BAK"));
  SaveProjectCb(nullptr, nullptr, nullptr);
  ASSERT_TRUE(Exists(file + ".BAK"));
  for (const std::string &path : {file, file + ".BAK"}) {
    PrjRec *prj = DBG_NEW(PrjRec);
    EXPECT_EQ(LoadProject(path.c_str(), dir_.c_str(), prj, LOAD_INFO, 0), LOAD_READ) << path;
    EXPECT_STREQ(prj->ProName, "calc");
    EXPECT_STREQ(prj->Designer, "Ann");
    DiscardProject(prj);
  }
}

TEST_F(PrjCmds, NewOntoAnExistingProjectOpensIt) {
  NewProject("calc");
  DBG_REPLACE(&GetCurrentProject()->Designer, "Ann");
  SaveProjectCb(nullptr, nullptr, nullptr);
  CloseProject(nullptr, nullptr, nullptr);
  ASSERT_EQ(GetCurrentProject(), nullptr);
  NewProject("calc.prj");
  ASSERT_NE(GetCurrentProject(), nullptr);
  EXPECT_STREQ(GetCurrentProject()->Designer, "Ann");
}

TEST_F(PrjCmds, AFailedOpenShowsTheErrorAndKeepsTheCurrentProject) {
  NewProject("calc");
  PrjRec *before = GetCurrentProject();
  std::ofstream(dir_ + "bad.prj") << "no project at all";
  std::string bad = dir_ + "bad.prj";
  OpenProject(nullptr, const_cast<char *>(bad.c_str()), nullptr);
  Pump();
  EXPECT_EQ(GetCurrentProject(), before);
  EXPECT_FALSE(Boxes().empty());
  /* A file that is not there: the same. */
  std::string missing = dir_ + "none.prj";
  OpenProject(nullptr, const_cast<char *>(missing.c_str()), nullptr);
  EXPECT_EQ(GetCurrentProject(), before);
}

TEST_F(PrjCmds, OpenFromTheRecentListAsksOnlyWhileAProjectIsOpen) {
  NewProject("calc");
  SaveProjectCb(nullptr, nullptr, nullptr);
  CloseProject(nullptr, nullptr, nullptr);
  std::string path = dir_ + "calc.prj";
  RecentProjectCb(nullptr, const_cast<char *>(path.c_str()), nullptr);
  Pump();
  ASSERT_NE(GetCurrentProject(), nullptr);
  EXPECT_STREQ(GetCurrentProject()->ProName, "calc");
  EXPECT_TRUE(Boxes().empty()) << AllMessages();

  PrjRec *first = GetCurrentProject();
  RecentProjectCb(nullptr, const_cast<char *>(path.c_str()), nullptr);
  Pump();
  ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
  EXPECT_EQ(GetCurrentProject(), first);
  Press(Boxes().back(), XmDIALOG_OK_BUTTON);
  Pump();
  EXPECT_NE(GetCurrentProject(), nullptr);
  EXPECT_NE(GetCurrentProject(), first);
  EXPECT_TRUE(Boxes().empty()) << AllMessages();
}

TEST_F(PrjCmds, SaveAsOntoAnExistingFileAsksFirst) {
  NewProject("calc");
  SaveProjectCb(nullptr, nullptr, nullptr);
  std::ofstream(dir_ + "other.prj") << "x";
  SaveAsOkCb(Box(dir_ + "other"), nullptr, nullptr);
  Pump();
  ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
  EXPECT_NE(LastMessage().find(dir_ + "other.prj ?"), std::string::npos);
  Press(Boxes().back(), XmDIALOG_CANCEL_BUTTON);
  EXPECT_STREQ(GetCurrentProject()->Path, "calc.prj");

  SaveAsOkCb(Box(dir_ + "other"), nullptr, nullptr);
  Pump();
  ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
  Press(Boxes().back(), XmDIALOG_OK_BUTTON);
  Pump();
  EXPECT_EQ(std::string(GetCurrentProject()->Path), dir_ + "other.prj");
  EXPECT_EQ(std::string(GetRecentProject(0)), dir_ + "other.prj");
  PrjRec *prj = DBG_NEW(PrjRec);
  EXPECT_EQ(LoadProject((dir_ + "other.prj").c_str(), dir_.c_str(), prj, LOAD_INFO, 0),
            LOAD_READ);
  DiscardProject(prj);
  /* The next Save writes the new file. */
  SaveProjectCb(nullptr, nullptr, nullptr);
  EXPECT_TRUE(Exists(dir_ + "other.prj.BAK"));
}

TEST_F(PrjCmds, SaveAsWithoutANameSavesNothing) {
  NewProject("calc");
  SaveAsOkCb(Box(dir_), nullptr, nullptr);
  Pump();
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
  EXPECT_TRUE(Boxes().empty()) << AllMessages();
}

TEST_F(PrjCmds, CloseAsksWithThreeButtons) {
  NewProject("calc");
  CloseProjectCb(nullptr, nullptr, nullptr);
  Pump();
  ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
  Widget box = Boxes().back();
  EXPECT_EQ(LabelOf(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON)), GetMessage(SAVE_AND_CLOSE));
  EXPECT_EQ(LabelOf(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON)),
            GetMessage(CLOSE_WITHOUT_SAVE));
  EXPECT_EQ(LabelOf(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON)), GetMessage(CANCEL));
  Press(box, XmDIALOG_HELP_BUTTON);
  EXPECT_NE(GetCurrentProject(), nullptr);
  EXPECT_TRUE(Boxes().empty()) << AllMessages();

  CloseProjectCb(nullptr, nullptr, nullptr);
  Pump();
  Press(Boxes().back(), XmDIALOG_CANCEL_BUTTON);
  EXPECT_EQ(GetCurrentProject(), nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
  EXPECT_EQ(std::string(GetRecentProject(0)), dir_ + "calc.prj");

  NewProject("calc");
  CloseProjectCb(nullptr, nullptr, nullptr);
  Pump();
  Press(Boxes().back(), XmDIALOG_OK_BUTTON);
  EXPECT_EQ(GetCurrentProject(), nullptr);
  EXPECT_TRUE(Exists(dir_ + "calc.prj"));
}

/* Close asks whether to save only when there is something to save: not
   right after a save, nor right after the project was opened, also where
   it was opened from another folder than it was saved in (its file would
   name the new folder once written). A change makes it ask again. */
TEST_F(PrjCmds, CloseAsksOnlyWhenThereIsSomethingToSave) {
  const std::string calc = dir_ + "calc.prj", moved_dir = dir_ + "moved/",
                    moved = moved_dir + "calc.prj";
  NewProject("calc");
  SaveProjectCb(nullptr, nullptr, nullptr);
  Pump();
  ASSERT_TRUE(Exists(calc));
  CloseProjectCb(nullptr, nullptr, nullptr);
  Pump();
  EXPECT_TRUE(Boxes().empty()) << AllMessages();
  EXPECT_EQ(GetCurrentProject(), nullptr) << "closed right after it was saved";
  ASSERT_TRUE(std::filesystem::create_directory(moved_dir));
  std::filesystem::copy_file(calc, moved);
  for (const std::string &path : {calc, moved}) {
    SCOPED_TRACE(path);
    OpenProject(nullptr, const_cast<char *>(path.c_str()), nullptr);
    Pump();
    ASSERT_NE(GetCurrentProject(), nullptr);
    CloseProjectCb(nullptr, nullptr, nullptr);
    Pump();
    EXPECT_TRUE(Boxes().empty()) << AllMessages();
    EXPECT_EQ(GetCurrentProject(), nullptr) << "closed right after it was opened";
    /* Changed, it asks. */
    OpenProject(nullptr, const_cast<char *>(path.c_str()), nullptr);
    Pump();
    ASSERT_NE(GetCurrentProject(), nullptr);
    DBG_REPLACE(&GetCurrentProject()->ProName, "changed");
    CloseProjectCb(nullptr, nullptr, nullptr);
    Pump();
    ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
    Press(Boxes().back(), XmDIALOG_CANCEL_BUTTON);
    EXPECT_EQ(GetCurrentProject(), nullptr);
  }
}

TEST_F(PrjCmds, CommandsWithoutAProject) {
  CloseProjectCb(nullptr, nullptr, nullptr);
  Pump();
  EXPECT_TRUE(Boxes().empty()) << AllMessages();
  /* The saves answer over the calling widget. */
  Widget caller = XtVaCreateManagedWidget("caller", xmFormWidgetClass, main_, nullptr);
  for (XtCallbackProc save : {SaveProjectCb, SaveAsCb, SaveAndQuitCb}) {
    save(caller, nullptr, nullptr);
    Pump();
    ASSERT_EQ(caller->core.num_popups, 1u);
    Widget box = reinterpret_cast<CompositeWidget>(caller->core.popup_list[0])->composite.children[0];
    EXPECT_EQ(Message(box), GetMessage(AB_LOAD_FIRST));
    XtDestroyWidget(caller->core.popup_list[0]);
    Pump();
  }
  XtDestroyWidget(caller);
  NewDialogCb(nullptr, nullptr, nullptr);
  Pump();
  EXPECT_EQ(LastMessage(), GetMessage(NO_PROJECT_NOW));
}

TEST_F(PrjCmds, QuitAsksTwoOrThreeButtons) {
  QuitCb(nullptr, nullptr, nullptr);
  Pump();
  ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
  Widget box = Boxes().back();
  EXPECT_EQ(LabelOf(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON)), GetMessage(AB_QUIT));
  EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON)));
  Press(box, XmDIALOG_CANCEL_BUTTON);
  EXPECT_TRUE(Boxes().empty()) << AllMessages();

  NewProject("calc");
  QuitCb(nullptr, nullptr, nullptr);
  Pump();
  box = Boxes().back();
  EXPECT_EQ(LabelOf(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON)), GetMessage(AB_QUIT));
  EXPECT_TRUE(XtIsManaged(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON)));
  Press(box, XmDIALOG_HELP_BUTTON);
  EXPECT_NE(GetCurrentProject(), nullptr);
}

/* ---- editors bound to the project ------------------------------------------ */

EditorRec *OpenEditor(Widget parent, const char *name, const char *loaded, const char *shown) {
  EditorRec *ed = DBG_NEW(EditorRec);
  ed->name = DbgStrdup(name, __FILE__, __LINE__);
  ed->buffer = DbgStrdup(loaded, __FILE__, __LINE__);
  ed->shell = XtVaCreatePopupShell("editor", topLevelShellWidgetClass, parent, nullptr);
  ed->text = XtVaCreateManagedWidget("text", xmTextWidgetClass, ed->shell, XmNvalue, shown,
                                     nullptr);
  XtPopup(ed->shell, XtGrabNone);
  return ed;
}

/* The answer: a button of the box, or its window's close box. */
const int kCloseBox = -1;
int g_answer_button = XmDIALOG_OK_BUTTON;
int g_questions = 0;
bool g_question_stuck = false;

/* A question still up long after its answer waits for one that cannot
   come: it goes, so that the test ends and tells. */
void StuckTimer(XtPointer box, XtIntervalId *) {
  if (GetEditorQuestionBox() != static_cast<Widget>(box)) return;
  g_question_stuck = true;
  XtDestroyWidget(XtParent(static_cast<Widget>(box)));
}

void AnswerTimer(XtPointer, XtIntervalId *) {
  Widget box = GetEditorQuestionBox();
  if (!box) {
    XtAppAddTimeOut(quontest::App(), 20, AnswerTimer, nullptr);
    return;
  }
  ++g_questions;
  if (g_answer_button == kCloseBox) {
    quontest::PostCloseRequest(XtParent(box));
    XtAppAddTimeOut(quontest::App(), 5000, StuckTimer, box);
    return;
  }
  quontest::Click(XmMessageBoxGetChild(box, static_cast<unsigned char>(g_answer_button)));
}

/* Save keeps the editor's text, Close drops it; the question's close box
   answers neither and keeps the text rather than lose it. */
TEST_F(PrjCmds, EditorsOfAClosedProjectAskWhereTheyHoldChanges) {
  for (int answer : {int{XmDIALOG_OK_BUTTON}, int{XmDIALOG_CANCEL_BUTTON}, kCloseBox}) {
    SCOPED_TRACE(answer);
    NewProject("calc");
    PrjRec *prj = GetCurrentProject();
    DBG_REPLACE(&prj->Header, "old");
    prj->HeaderEd = OpenEditor(main_, "Header", "old", "new");
    DBG_REPLACE(&prj->ResCont, "same");
    prj->ResContEd = OpenEditor(main_, "Resources", "same", "same");
    Widget header_shell = prj->HeaderEd->shell;
    g_answer_button = answer;
    g_questions = 0;
    g_question_stuck = false;
    XtAppAddTimeOut(quontest::App(), 20, AnswerTimer, nullptr);
    CloseProjectEditors(prj);
    Pump();
    EXPECT_FALSE(g_question_stuck);
    EXPECT_EQ(g_questions, 1); /* only the changed one asks */
    EXPECT_EQ(prj->HeaderEd, nullptr);
    EXPECT_EQ(prj->ResContEd, nullptr);
    EXPECT_STREQ(prj->Header, answer == XmDIALOG_CANCEL_BUTTON ? "old" : "new");
    EXPECT_STREQ(prj->ResCont, "same");
    EXPECT_EQ(GetEditorQuestionBox(), nullptr);
    bool shell_alive = false;
    for (Cardinal i = 0; i < main_->core.num_popups; ++i)
      shell_alive |= main_->core.popup_list[i] == header_shell;
    EXPECT_FALSE(shell_alive);
    CloseProject(nullptr, nullptr, nullptr);
  }
}

TEST_F(PrjCmds, SaveAndCloseKeepsTheEditorsChangeInTheFile) {
  NewProject("calc");
  PrjRec *prj = GetCurrentProject();
  DBG_REPLACE(&prj->Header, "/* old */");
  prj->HeaderEd = OpenEditor(main_, "Header", "/* old */", "/* new */");
  g_answer_button = XmDIALOG_OK_BUTTON;
  XtAppAddTimeOut(quontest::App(), 20, AnswerTimer, nullptr);
  SaveAndCloseCb(nullptr, nullptr, nullptr);
  Pump();
  ASSERT_EQ(GetCurrentProject(), nullptr);
  std::string path = dir_ + "calc.prj";
  RecentProjectCb(nullptr, const_cast<char *>(path.c_str()), nullptr);
  ASSERT_NE(GetCurrentProject(), nullptr);
  EXPECT_STREQ(GetCurrentProject()->Header, "/* new */");
}

/* ---- the open box and its preview ---------------------------------------- */

TEST_F(PrjCmds, OpenBoxStartsInTheLastDirectoryAndPreviewsAProject) {
  NewProject("calc");
  PrjRec *prj = GetCurrentProject();
  DBG_REPLACE(&prj->Designer, "Ann");
  DBG_REPLACE(&prj->ProVersion, "1.2");
  DBG_REPLACE(&prj->Docu, "A calculator");
  SaveProjectCb(nullptr, nullptr, nullptr);
  CloseProject(nullptr, nullptr, nullptr);
  std::ofstream(dir_ + "notes.txt") << "text";

  LoadProjectCb(nullptr, nullptr, nullptr);
  Pump();
  Widget shell = GetFileBoxShell();
  ASSERT_NE(shell, nullptr);
  Widget box = quontest::FindByName(shell, "LoadProject");
  ASSERT_NE(box, nullptr);
  XmString xd = nullptr;
  XtVaGetValues(box, XmNdirectory, &xd, nullptr);
  EXPECT_EQ(XmStringPlainText(xd), dir_);
  XmStringFree(xd);

  Widget files = XmFileSelectionBoxGetChild(box, XmDIALOG_LIST);
  Widget dirs = XmFileSelectionBoxGetChild(box, XmDIALOG_DIR_LIST);
  auto select = [&](const std::string &path) {
    XmString item = XmStringCreateLocalized(const_cast<char *>(path.c_str()));
    XmListCallbackStruct cbs = {};
    cbs.reason = XmCR_SINGLE_SELECT;
    cbs.item = item;
    cbs.selected_item_count = 1;
    ProjectPreviewCb(files, dirs, &cbs);
    XmStringFree(item);
  };
  /* Without a selected directory nothing is shown. */
  XmListDeselectAllItems(dirs);
  select(dir_ + "calc.prj");
  char *empty = XmTextFieldGetString(GetPreviewField(PREVIEW_NAME));
  EXPECT_STREQ(empty, "");
  XtFree(empty);

  XmListSelectPos(dirs, 1, False);
  select(dir_ + "calc.prj");
  const char *expect[PREVIEW_FIELDS] = {"calc", "Ann", "1.2", nullptr, "A calculator"};
  for (int i = 0; i < PREVIEW_FIELDS; ++i) {
    char *shown = XmTextFieldGetString(GetPreviewField(i));
    if (expect[i]) EXPECT_STREQ(shown, expect[i]) << i;
    else EXPECT_EQ(strlen(shown), 24u);
    XtFree(shown);
  }
  /* A file that is no project leaves the fields alone. */
  select(dir_ + "notes.txt");
  char *name = XmTextFieldGetString(GetPreviewField(PREVIEW_NAME));
  EXPECT_STREQ(name, "calc");
  XtFree(name);

  LoadProjectCancelCb(nullptr, nullptr, nullptr);
  Pump();
  EXPECT_EQ(GetFileBoxShell(), nullptr);
}

TEST_F(PrjCmds, OpenAsksFirstWhileAProjectIsOpenButLinkModeNever) {
  NewProject("calc");
  LoadProjectCb(nullptr, nullptr, nullptr);
  Pump();
  EXPECT_EQ(GetFileBoxShell(), nullptr);
  EXPECT_EQ(LastMessage(), GetMessage(OVERWRITE_PROJECT));
  Press(Boxes().back(), XmDIALOG_OK_BUTTON);
  EXPECT_NE(GetFileBoxShell(), nullptr);
  DestroyFileBoxShell();
  LoadProjectCb(nullptr, reinterpret_cast<XtPointer>(LOAD_BOX_LINK_MODE), nullptr);
  Pump();
  EXPECT_NE(GetFileBoxShell(), nullptr);
}

/* ---- the menu bar --------------------------------------------------------- */

std::vector<std::string> PaneNames(Widget pane) {
  std::vector<std::string> out;
  CompositeWidget c = reinterpret_cast<CompositeWidget>(pane);
  for (Cardinal i = 0; i < c->composite.num_children; ++i) {
    Widget w = c->composite.children[i];
    if (XtIsManaged(w)) out.push_back(XtName(w));
  }
  return out;
}

Widget CascadeLabelled(Widget bar, const std::string &label) {
  CompositeWidget c = reinterpret_cast<CompositeWidget>(bar);
  for (Cardinal i = 0; i < c->composite.num_children; ++i)
    if (XmIsCascadeButton(c->composite.children[i]) && LabelOf(c->composite.children[i]) == label)
      return c->composite.children[i];
  return nullptr;
}

TEST_F(PrjCmds, MenusRegisterTheirEntriesAndListRecentProjects) {
  Widget bar = XmCreateMenuBar(form_, const_cast<char *>("menubar"), nullptr, 0);
  CreateMainMenus(bar);
  XtManageChild(bar);
  EXPECT_EQ(GetMenuItemCount(), 47);
  Widget file_pane = nullptr;
  XtVaGetValues(CascadeLabelled(bar, "File"), XmNsubMenuId, &file_pane, nullptr);
  ASSERT_NE(file_pane, nullptr);
  std::vector<std::string> plain = {"New_Project", "Load_Project", "Close_Project",
                                    "Separator",   "Save_Project", "SaveProject",
                                    "Save_and_Quit", "Separator",  "QuitQuon"};
  EXPECT_EQ(PaneNames(file_pane), plain);
  Widget help = nullptr;
  XtVaGetValues(bar, XmNmenuHelpWidget, &help, nullptr);
  EXPECT_EQ(help, CascadeLabelled(bar, "Help"));
  XtDestroyWidget(bar);
  Pump();
  EXPECT_EQ(GetMenuItemCount(), 0);

  AddRecentProject("/a/one.prj");
  AddRecentProject("/a/two.prj");
  bar = XmCreateMenuBar(form_, const_cast<char *>("menubar"), nullptr, 0);
  CreateMainMenus(bar);
  XtVaGetValues(CascadeLabelled(bar, "File"), XmNsubMenuId, &file_pane, nullptr);
  std::vector<std::string> names = PaneNames(file_pane);
  std::vector<std::string> with_recent = {
      "New_Project", "Load_Project", "Close_Project", "Separator", "Save_Project", "SaveProject",
      "Save_and_Quit", "Separator", "ProjectName", "ProjectName", "Separator", "QuitQuon"};
  EXPECT_EQ(names, with_recent);
  CompositeWidget c = reinterpret_cast<CompositeWidget>(file_pane);
  EXPECT_EQ(LabelOf(c->composite.children[8]), "/a/two.prj");
  EXPECT_EQ(LabelOf(c->composite.children[9]), "/a/one.prj");
  EXPECT_EQ(GetMenuItemCount(), 47);
  XtDestroyWidget(bar);
}

KeySym Mnemonic(Widget w) {
  KeySym k = 0;
  XtVaGetValues(w, XmNmnemonic, &k, nullptr);
  return k;
}

TEST_F(PrjCmds, LanguageChooserRelabelsTheMenusAndSetsTheProjectLanguage) {
  SetLanguage(1);
  Widget bar = XmCreateMenuBar(form_, const_cast<char *>("menubar"), nullptr, 0);
  CreateMainMenus(bar);
  Widget dialog = CascadeLabelled(bar, "Dialog");
  Widget options = CascadeLabelled(bar, GetMessage(EXTRAMAIN));
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(Mnemonic(dialog), static_cast<KeySym>('i'));
  EXPECT_EQ(Mnemonic(options), static_cast<KeySym>('p'));

  NewProject("calc");
  LanguageCb(nullptr, nullptr, nullptr);
  Pump();
  Widget chooser = Chooser();
  ASSERT_NE(chooser, nullptr);
  int count = 0;
  XtVaGetValues(chooser, XmNlistItemCount, &count, nullptr);
  EXPECT_EQ(count, LANGUAGE_SLOTS);
  EXPECT_EQ(GetLanguageSlot(0), "English");
  EXPECT_EQ(GetLanguageSlot(1), "Deutsch");
  EXPECT_EQ(GetLanguageSlot(2), "");
  XmString english = XmStringCreateLocalized(const_cast<char *>("English"));
  XtVaSetValues(chooser, XmNtextString, english, nullptr);
  XmStringFree(english);
  quontest::Click(XmSelectionBoxGetChild(chooser, XmDIALOG_OK_BUTTON));
  EXPECT_EQ(GetLanguage(), 0);
  EXPECT_EQ(GetCurrentProject()->Options->ILan, 1);
  EXPECT_EQ(LabelOf(options), "Options");
  EXPECT_EQ(Mnemonic(dialog), static_cast<KeySym>('D'));
  EXPECT_EQ(Mnemonic(options), static_cast<KeySym>('O'));
  EXPECT_EQ(Chooser(), nullptr);

  /* A typed name that is no language changes nothing. */
  CloseProject(nullptr, nullptr, nullptr);
  chooser = LanguageDialog_Create();
  ASSERT_EQ(chooser, Chooser());
  XmString other = XmStringCreateLocalized(const_cast<char *>("Klingon"));
  XtVaSetValues(chooser, XmNtextString, other, nullptr);
  XmStringFree(other);
  quontest::Click(XmSelectionBoxGetChild(chooser, XmDIALOG_OK_BUTTON));
  EXPECT_EQ(GetLanguage(), 0);
  XtDestroyWidget(bar);
}

TEST_F(PrjCmds, MenuCommandsNeedingAProjectOrDialogs) {
  for (XtCallbackProc cmd : {LinkDialogCb, ExternalFunctionsCb, DocumentationCb, ResourceFileCb,
                             HtmlDocCb, BrowserCb, ProjectInfoCb, SourceOptionsCb, EditDialogCb,
                             DeleteDialogCb}) {
    cmd(nullptr, nullptr, nullptr);
    Pump();
    EXPECT_EQ(LastMessage(), GetMessage(NO_PROJECT_NOW));
    Press(Boxes().back(), XmDIALOG_OK_BUTTON);
  }
  ProjectOptionsCb(main_, nullptr, nullptr);
  Pump();
  EXPECT_EQ(LastMessage(), GetMessage(AB_OPTION_LOAD));
  Press(Boxes().back(), XmDIALOG_OK_BUTTON);

  NewProject("calc");
  for (XtCallbackProc cmd : {EditDialogCb, DeleteDialogCb}) {
    cmd(nullptr, nullptr, nullptr);
    Pump();
    EXPECT_EQ(LastMessage(), GetMessage(NO_DIALOG_NOW));
    Press(Boxes().back(), XmDIALOG_OK_BUTTON);
  }
}

/* A box's message as shown: its lines run together. */
std::string Shown(long id) {
  std::string text = GetMessageNl(id);
  std::string out;
  for (char c : text)
    if (c != '\n') out += c;
  return out;
}

/* A project that cannot be written: its directory is gone. */
void MakeUnwritable(PrjRec *prj, const std::string &gone_dir) { DBG_REPLACE(&prj->ProDir, gone_dir.c_str()); }

/* File > Quit asks about unsaved changes at once when a FIFO took the
   project file's place: the comparison with the file never waits for a
   writer of the FIFO. */
TEST_F(PrjCmds, QuitWithAFifoInThePlaceOfTheProjectFileAsksAtOnce) {
  NewProject("calc");
  SaveProjectCb(nullptr, nullptr, nullptr);
  DestroyPopups();  // the new project's info box
  const std::string path = dir_ + "calc.prj";
  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  Widget bar = XmCreateMenuBar(form_, const_cast<char *>("menubar"), nullptr, 0);
  CreateMainMenus(bar);
  XtManageChild(bar);
  Pump();
  Widget file_pane = nullptr;
  XtVaGetValues(CascadeLabelled(bar, "File"), XmNsubMenuId, &file_pane, nullptr);
  ASSERT_NE(file_pane, nullptr);
  {
    quontest::FifoWatch watch(path);
    quontest::ChooseFromMenu(XtNameToWidget(file_pane, "QuitQuon"));
    Pump();
    EXPECT_FALSE(watch.Waited()) << "Quit waited for a writer of the FIFO";
  }
  ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
  EXPECT_EQ(LastMessage(), Shown(QUIT_QUON_LEAD) + Shown(PROJECT_FILE_NOT_AS_LEFT) + path +
                               Shown(SAVE_PROJECT_FIRST));
  Press(Boxes().back(), XmDIALOG_HELP_BUTTON);  // Cancel: the builder stays
  EXPECT_NE(GetCurrentProject(), nullptr);
}

/* What can take the place of an open project's file: after the project
   was opened, or saved, its file removed, replaced by another project, by
   a FIFO, a directory or a text that is no project, or the file found cut
   short and its backup opened instead (the file stays cut until a save). */
struct FileFate {
  const char *what;
  bool saved_first;
  bool cut;  // the backup opened for the file cut short, nothing more
  void (*apply)(const std::string &calc, const std::string &other);
  bool writable;  // a save can put the project there
};

const FileFate kFileFates[] = {
    {"removed", false, false,
     [](const std::string &calc, const std::string &) { ASSERT_EQ(unlink(calc.c_str()), 0); },
     true},
    {"removed after a save", true, false,
     [](const std::string &calc, const std::string &) { ASSERT_EQ(unlink(calc.c_str()), 0); },
     true},
    {"another project", false, false,
     [](const std::string &calc, const std::string &other) {
       std::filesystem::copy_file(other, calc + ".new");
       ASSERT_EQ(rename((calc + ".new").c_str(), calc.c_str()), 0);
     },
     true},
    {"no project", false, false,
     [](const std::string &calc, const std::string &) {
       std::ofstream(calc, std::ios::trunc) << "no project at all\n";
     },
     true},
    {"a FIFO", false, false,
     [](const std::string &calc, const std::string &) {
       ASSERT_EQ(unlink(calc.c_str()), 0);
       ASSERT_EQ(mkfifo(calc.c_str(), 0600), 0);
     },
     false},
    {"a directory", false, false,
     [](const std::string &calc, const std::string &) {
       ASSERT_EQ(unlink(calc.c_str()), 0);
       ASSERT_EQ(mkdir(calc.c_str(), 0700), 0);
     },
     false},
    {"cut short, the backup opened", false, true, [](const std::string &, const std::string &) {},
     true},
};

/* The project `calc` (designer "Ann") in dir_, saved twice (so it has a
   backup) and opened again from its file, or from its backup where the file
   is cut short; `other` another project beside it. */
class LostFile : public PrjCmds {
 protected:
  void SetUp() override {
    PrjCmds::SetUp();
    calc_ = dir_ + "calc.prj";
    other_ = dir_ + "other.prj";
    NewProject("other");
    SaveProjectCb(nullptr, nullptr, nullptr);
    CloseProject(nullptr, nullptr, nullptr);
    DestroyPopups();
  }

  void Open(const FileFate &fate) {
    std::filesystem::remove_all(calc_);
    NewProject("calc");
    DBG_REPLACE(&GetCurrentProject()->Designer, "Ann");
    SaveProjectCb(nullptr, nullptr, nullptr);
    SaveProjectCb(nullptr, nullptr, nullptr);
    CloseProject(nullptr, nullptr, nullptr);
    DestroyPopups();
    if (fate.cut) {
      ASSERT_EQ(truncate(calc_.c_str(), std::filesystem::file_size(calc_) / 2), 0);
    }
    OpenProject(nullptr, const_cast<char *>(calc_.c_str()), nullptr);
    Pump();
    if (fate.cut) {
      ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
      Press(Boxes().back(), XmDIALOG_OK_BUTTON);  // Open the backup instead
      Pump();
    }
    ASSERT_NE(GetCurrentProject(), nullptr);
    ASSERT_TRUE(Boxes().empty()) << AllMessages();
    if (fate.saved_first) SaveProjectCb(nullptr, nullptr, nullptr);
    fate.apply(calc_, other_);
  }

  void Close() {
    CloseProject(nullptr, nullptr, nullptr);
    DestroyFileBoxShell();
    DestroyPopups();
  }

  /* Whether the file at calc_ holds the project `calc` as saved. */
  bool HoldsCalc() {
    PrjRec *prj = DBG_NEW(PrjRec);
    const bool read = LoadProject(calc_.c_str(), dir_.c_str(), prj, LOAD_INFO, 0) == LOAD_READ &&
                      prj->Designer && std::string(prj->Designer) == "Ann";
    DiscardProject(prj);
    return read;
  }

  std::string calc_, other_;
};

/* Whatever took the place of the open project's file, every way out of the
   project offers to save it first, in the builder's language: Close and
   Quit (the File menu's entries; the main window's close box runs Quit),
   and New, Open and a recent project, which would replace it. Cancel keeps
   it open. Close's Save puts the project back at its name where a save can
   (a FIFO or a directory there refuses it, and the project stays open). */
TEST_F(LostFile, EveryWayOutOfTheProjectOffersToSaveIt) {
  SetLanguage(1);
  Widget bar = XmCreateMenuBar(form_, const_cast<char *>("menubar"), nullptr, 0);
  CreateMainMenus(bar);
  XtManageChild(bar);
  Pump();
  Widget file_pane = nullptr;
  XtVaGetValues(CascadeLabelled(bar, GetMessage(AB_FILE)), XmNsubMenuId, &file_pane, nullptr);
  ASSERT_NE(file_pane, nullptr);
  auto entry = [&](const char *name) {
    return [file_pane, name] { quontest::ChooseFromMenu(XtNameToWidget(file_pane, name)); };
  };
  const std::string replace = Shown(PROJECT_FILE_NOT_AS_LEFT) + calc_ + Shown(SAVE_PROJECT_FIRST);
  const struct {
    const char *what;
    std::function<void()> run;
    std::string message;
    long discard;  // the label of the answer that ends the project unsaved
  } ways[] = {
      {"Close", entry("Close_Project"), Shown(CLOSE_PROJECT_LEAD) + replace, CLOSE_WITHOUT_SAVE},
      {"Quit", entry("QuitQuon"), Shown(QUIT_QUON_LEAD) + replace, AB_QUIT},
      {"New", entry("New_Project"), Shown(OVERWRITE_PROJECT) + replace, EDIT_DISCARD},
      {"Open", entry("Load_Project"), Shown(OVERWRITE_PROJECT) + replace, EDIT_DISCARD},
      {"a recent project",
       [&] { RecentProjectCb(nullptr, const_cast<char *>(other_.c_str()), nullptr); },
       Shown(AB_OVERWRITE_NEW) + replace, EDIT_DISCARD},
  };
  for (const FileFate &fate : kFileFates) {
    SCOPED_TRACE(fate.what);
    for (const auto &way : ways) {
      SCOPED_TRACE(way.what);
      ASSERT_NO_FATAL_FAILURE(Open(fate));
      PrjRec *prj = GetCurrentProject();
      {
        std::optional<quontest::FifoWatch> watch;
        if (!fate.writable && std::filesystem::is_fifo(calc_)) watch.emplace(calc_);
        way.run();
        Pump();
        if (watch) {
          EXPECT_FALSE(watch->Waited()) << "waited for a writer of the FIFO";
        }
      }
      EXPECT_EQ(Boxes().size(), 1u) << AllMessages();
      if (Boxes().size() != 1) {
        Close();
        continue;
      }
      Widget box = Boxes().back();
      EXPECT_EQ(Message(box), way.message);
      EXPECT_EQ(LabelOf(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON)), GetMessage(SAVE_AND_CLOSE));
      EXPECT_EQ(LabelOf(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON)),
                GetMessage(way.discard));
      EXPECT_EQ(LabelOf(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON)), GetMessage(CANCEL));
      Press(box, XmDIALOG_HELP_BUTTON);
      Pump();
      EXPECT_TRUE(Boxes().empty()) << AllMessages();
      EXPECT_EQ(GetCurrentProject(), prj);
      Close();
    }
    /* Close's Save. */
    ASSERT_NO_FATAL_FAILURE(Open(fate));
    quontest::ChooseFromMenu(XtNameToWidget(file_pane, "Close_Project"));
    Pump();
    ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
    Press(Boxes().back(), XmDIALOG_OK_BUTTON);
    Pump();
    if (fate.writable) {
      EXPECT_TRUE(Boxes().empty()) << AllMessages();
      EXPECT_EQ(GetCurrentProject(), nullptr);
      EXPECT_TRUE(HoldsCalc());
    } else {
      EXPECT_EQ(LastMessage().rfind(Shown(SAVE_AS_ERROR), 0), 0u) << AllMessages();
      EXPECT_NE(GetCurrentProject(), nullptr);
    }
    Close();
  }
  XtDestroyWidget(bar);
  Pump();
}

/* Where the file at the project's name is still what was read, only its
   bytes come back under a new file (a copy put in its place), nothing is
   lost: Close closes at once and New only warns, as for any open project. */
TEST_F(LostFile, AFileCopiedBackUnchangedAsksNothingMore) {
  const FileFate copied{"copied back", false, false,
                        [](const std::string &calc, const std::string &) {
                          std::filesystem::copy_file(calc, calc + ".copy");
                          ASSERT_EQ(rename((calc + ".copy").c_str(), calc.c_str()), 0);
                        },
                        true};
  ASSERT_NO_FATAL_FAILURE(Open(copied));
  NewProjectCb(nullptr, nullptr, nullptr);
  Pump();
  EXPECT_EQ(AllMessages(), "[" + Shown(OVERWRITE_PROJECT) + "]");
  DestroyPopups();
  CloseProjectCb(nullptr, nullptr, nullptr);
  Pump();
  EXPECT_TRUE(Boxes().empty()) << AllMessages();
  EXPECT_EQ(GetCurrentProject(), nullptr);
}

/* The answers of the question New, Open and a recent project ask over a
   project kept nowhere else: Save writes it, then the command goes on (its
   file box comes, the project stays open until another replaces it); a
   save that fails stops the command; Discard goes on without writing. */
TEST_F(LostFile, SaveOrDiscardThenTheCommandGoesOn) {
  ASSERT_NO_FATAL_FAILURE(Open(kFileFates[0]));
  PrjRec *prj = GetCurrentProject();
  for (XtCallbackProc command : {NewProjectCb, LoadProjectCb}) {
    SCOPED_TRACE(command == NewProjectCb ? "New" : "Open");
    command(nullptr, nullptr, nullptr);
    Pump();
    ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
    Press(Boxes().back(), XmDIALOG_OK_BUTTON);
    Pump();
    EXPECT_TRUE(HoldsCalc());
    EXPECT_NE(GetFileBoxShell(), nullptr);
    EXPECT_EQ(GetCurrentProject(), prj);
    DestroyFileBoxShell();
    Pump();
    ASSERT_EQ(unlink(calc_.c_str()), 0);
    command(nullptr, nullptr, nullptr);
    Pump();
    ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
    Press(Boxes().back(), XmDIALOG_CANCEL_BUTTON);
    Pump();
    EXPECT_FALSE(Exists(calc_));
    EXPECT_NE(GetFileBoxShell(), nullptr);
    EXPECT_EQ(GetCurrentProject(), prj);
    DestroyFileBoxShell();
    Pump();
  }
  /* A recent project: a save that fails keeps the project, Discard opens
     the other one. */
  ASSERT_EQ(mkdir(calc_.c_str(), 0700), 0);
  RecentProjectCb(nullptr, const_cast<char *>(other_.c_str()), nullptr);
  Pump();
  ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
  Press(Boxes().back(), XmDIALOG_OK_BUTTON);
  Pump();
  EXPECT_EQ(LastMessage().rfind(Shown(SAVE_AS_ERROR), 0), 0u) << AllMessages();
  EXPECT_EQ(GetCurrentProject(), prj);
  DestroyPopups();
  RecentProjectCb(nullptr, const_cast<char *>(other_.c_str()), nullptr);
  Pump();
  ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
  Press(Boxes().back(), XmDIALOG_CANCEL_BUTTON);
  Pump();
  ASSERT_NE(GetCurrentProject(), nullptr);
  EXPECT_EQ(ProjectFilePath(GetCurrentProject()), other_);
  EXPECT_TRUE(Boxes().empty()) << AllMessages();
}

TEST_F(PrjCmds, SaveFailuresShowTheErrorAndChangeNothing) {
  Widget line = StatusLine();
  NewProject("calc");
  SaveProjectCb(nullptr, nullptr, nullptr);
  ASSERT_TRUE(Exists(dir_ + "calc.prj"));
  PrjRec *prj = GetCurrentProject();
  std::string gone = root_ + "/gone/";
  MakeUnwritable(prj, gone);

  /* The box names the file and says why it could not be written. */
  const std::string not_saved = Shown(SAVE_AS_ERROR) + gone + "calc.prj: " + strerror(ENOENT);

  /* Save: the error box and the status text. */
  SaveProjectCb(nullptr, nullptr, nullptr);
  Pump();
  EXPECT_EQ(LastMessage(), not_saved);
  EXPECT_EQ(TextOf(line), GetMessage(SAVE_ERROR));
  Press(Boxes().back(), XmDIALOG_OK_BUTTON);
  EXPECT_TRUE(Boxes().empty()) << AllMessages();

  /* Save and quit: the same, and the builder goes on (this test with it). */
  SetQuickHelpText(line, "");
  SaveAndQuitCb(nullptr, nullptr, nullptr);
  Pump();
  EXPECT_EQ(LastMessage(), not_saved);
  EXPECT_EQ(TextOf(line), GetMessage(SAVE_ERROR));
  EXPECT_EQ(GetCurrentProject(), prj);
  Press(Boxes().back(), XmDIALOG_OK_BUTTON);

  /* Save and close: the project stays open. */
  SaveAndCloseCb(nullptr, nullptr, nullptr);
  Pump();
  EXPECT_EQ(LastMessage(), not_saved);
  EXPECT_EQ(GetCurrentProject(), prj);
  Press(Boxes().back(), XmDIALOG_OK_BUTTON);

  /* Save as into a directory that is not there: path and directory stay. */
  DBG_REPLACE(&prj->ProDir, dir_.c_str());
  SetQuickHelpText(line, "");
  SaveAsOkCb(Box(gone + "other.prj"), nullptr, nullptr);
  Pump();
  EXPECT_EQ(LastMessage(), Shown(SAVE_AS_ERROR) + gone + "other.prj: " + strerror(ENOENT));
  EXPECT_EQ(TextOf(line), GetMessage(SAVE_ERROR));
  EXPECT_STREQ(prj->Path, "calc.prj");
  EXPECT_EQ(std::string(prj->ProDir), dir_);
  EXPECT_FALSE(Exists(gone));
  /* The file kept its lock; nothing else is locked. */
  EXPECT_TRUE(HoldsProjectLock((dir_ + "calc.prj").c_str()));
  EXPECT_EQ(LockFiles(dir_), std::vector<std::string>{"calc.prj.lock"});
}

/* A directory in the backup's place keeps Save from keeping the previous
   file: the box names the backup and says why, and nothing changes. */
TEST_F(PrjCmds, ASaveThatCannotKeepTheBackupSaysWhichAndWhy) {
  NewProject("calc");
  SaveProjectCb(nullptr, nullptr, nullptr);
  const std::string file = dir_ + "calc.prj", backup = file + ".BAK";
  const quontest::Bytes saved = quontest::ReadBytes(file);
  ASSERT_FALSE(saved.empty());
  ASSERT_EQ(mkdir(backup.c_str(), 0755), 0);
  SaveProjectCb(nullptr, nullptr, nullptr);
  Pump();
  const std::string box = LastMessage();
  EXPECT_NE(box.find(Shown(SAVE_AS_ERROR)), std::string::npos) << box;
  EXPECT_NE(box.find(Shown(SAVE_NO_BACKUP)), std::string::npos) << box;
  EXPECT_NE(box.find(backup + ": " + strerror(EISDIR)), std::string::npos) << box;
  EXPECT_EQ(quontest::ReadBytes(file), saved);
  EXPECT_TRUE(std::filesystem::is_directory(backup));
  for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
  /* Without it the next save keeps the backup and says nothing more. */
  rmdir(backup.c_str());
  SaveProjectCb(nullptr, nullptr, nullptr);
  Pump();
  EXPECT_EQ(AllMessages(), "");
  EXPECT_EQ(quontest::ReadBytes(backup), saved);
}

TEST_F(PrjCmds, TheLockFollowsTheEditedFileAndGoesWithIt) {
  std::string calc = dir_ + "calc.prj", other = dir_ + "other.prj";
  /* A new project is locked at its first save. */
  NewProject("calc");
  EXPECT_TRUE(LockFiles(dir_).empty());
  SaveProjectCb(nullptr, nullptr, nullptr);
  EXPECT_TRUE(HoldsProjectLock(calc.c_str()));
  /* Save as: the new file is locked, the old one released. */
  SaveAsOkCb(Box(other), nullptr, nullptr);
  Pump();
  ASSERT_STREQ(GetCurrentProject()->Path, other.c_str());
  EXPECT_TRUE(HoldsProjectLock(other.c_str()));
  EXPECT_FALSE(HoldsProjectLock(calc.c_str()));
  EXPECT_EQ(LockFiles(dir_), std::vector<std::string>{"other.prj.lock"});
  /* Close releases it. */
  CloseProject(nullptr, nullptr, nullptr);
  EXPECT_TRUE(LockFiles(dir_).empty());

  /* Open locks; opening another releases the first; failed opens of any
     file leave no lock file. */
  OpenProject(nullptr, const_cast<char *>(calc.c_str()), nullptr);
  ASSERT_NE(GetCurrentProject(), nullptr);
  EXPECT_EQ(LockFiles(dir_), std::vector<std::string>{"calc.prj.lock"});
  std::ofstream(dir_ + "notes.txt") << "text";
  for (const std::string &bad : {dir_ + "notes.txt", dir_ + "none.prj", dir_ + "calc.prj.lock"}) {
    OpenProject(nullptr, const_cast<char *>(bad.c_str()), nullptr);
    Pump();
    for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
  }
  EXPECT_EQ(LockFiles(dir_), std::vector<std::string>{"calc.prj.lock"});
  OpenProject(nullptr, const_cast<char *>(other.c_str()), nullptr);
  EXPECT_EQ(LockFiles(dir_), std::vector<std::string>{"other.prj.lock"});
  /* Opening the current project again keeps its lock. */
  OpenProject(nullptr, const_cast<char *>(other.c_str()), nullptr);
  EXPECT_TRUE(HoldsProjectLock(other.c_str()));
  /* Quit releases every lock: the builder's quit runs this. */
  ReleaseProjectLocks();
  EXPECT_TRUE(LockFiles(dir_).empty());
}

TEST_F(PrjCmds, AProjectLockedByAnotherBuilderShowsTheLockedBox) {
  Widget line = StatusLine();
  NewProject("calc");
  SaveProjectCb(nullptr, nullptr, nullptr);
  CloseProject(nullptr, nullptr, nullptr);
  std::string calc = dir_ + "calc.prj";
  int fd = LockAsAnotherBuilder(calc);
  ASSERT_GE(fd, 0);

  OpenProject(nullptr, const_cast<char *>(calc.c_str()), nullptr);
  Pump();
  EXPECT_EQ(GetCurrentProject(), nullptr);
  EXPECT_EQ(LastMessage(), Shown(AB_OPEN_ERROR_LOCKED));
  EXPECT_EQ(TextOf(line), GetMessage(LOAD_CANCEL));
  Press(Boxes().back(), XmDIALOG_OK_BUTTON);

  /* With a project open the status line does not claim that none is. */
  NewProject("second");
  PrjRec *second = GetCurrentProject();
  OpenProject(nullptr, const_cast<char *>(calc.c_str()), nullptr);
  Pump();
  EXPECT_EQ(GetCurrentProject(), second);
  EXPECT_EQ(LastMessage(), Shown(AB_OPEN_ERROR_LOCKED));
  EXPECT_NE(TextOf(line), GetMessage(LOAD_CANCEL));
  Press(Boxes().back(), XmDIALOG_OK_BUTTON);
  std::ofstream(dir_ + "bad.prj") << "no project at all";
  std::string bad = dir_ + "bad.prj";
  OpenProject(nullptr, const_cast<char *>(bad.c_str()), nullptr);
  Pump();
  EXPECT_EQ(GetCurrentProject(), second);
  EXPECT_NE(TextOf(line), GetMessage(LOAD_CANCEL));
  for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);

  /* Saving onto the locked file is refused with the same box. */
  SaveAsOkCb(Box(calc), nullptr, nullptr);
  Pump();
  for (Widget b : Boxes())
    if (Message(b).find("?") != std::string::npos) Press(b, XmDIALOG_OK_BUTTON);
  Pump();
  EXPECT_EQ(LastMessage(), Shown(AB_OPEN_ERROR_LOCKED));
  EXPECT_STREQ(GetCurrentProject()->Path, "second.prj");
  close(fd);
}

/* With a directory in the lock file's place the file's own lock holds the
   project: no box, and another builder is refused. Where no lock can be had
   at all (a file this user may not write, in a folder it may not write),
   opening says so once, and that no save reaches the file there. */
TEST_F(PrjCmds, AProjectThatCannotBeLockedIsSaidSoOnce) {
  const std::string calc = dir_ + "calc.prj";
  ASSERT_EQ(mkdir((calc + ".lock").c_str(), 0755), 0);
  quontest::PeerProcess other({[&] { return TakeProjectLock(calc.c_str(), nullptr); }});
  NewProject("calc");
  SaveProjectCb(nullptr, nullptr, nullptr);
  Pump();
  ASSERT_TRUE(Exists(calc));
  EXPECT_EQ(AllMessages(), "");
  EXPECT_EQ(other.Run(0), 0);
  CloseProject(nullptr, nullptr, nullptr);
  ASSERT_EQ(rmdir((calc + ".lock").c_str()), 0);

  if (geteuid() != 0) GTEST_SKIP() << "a file this user may not write needs another user";
  ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
  const std::string said = "[" + Shown(AB_PROJECT_NOT_WRITABLE) + "]";
  for (const std::string &expected : {said, std::string()}) {
    EXPECT_TRUE(quontest::AsUnprivileged([&] {
      OpenProject(nullptr, const_cast<char *>(calc.c_str()), nullptr);
      Pump();
    }));
    ASSERT_NE(GetCurrentProject(), nullptr);
    EXPECT_EQ(AllMessages(), expected);
    for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
  }
  chmod(dir_.c_str(), 0755);
}

/* A project file that cannot be read (a save that died in the middle of
   it) while the backup beside it can: the box says so and offers the
   backup, which OK opens and Cancel leaves closed. Without a readable
   backup it is the plain box. */
TEST_F(PrjCmds, AProjectFileThatCannotBeReadOffersItsBackup) {
  const std::string calc = dir_ + "calc.prj", backup = calc + ".BAK";
  NewProject("calc");
  SaveProjectCb(nullptr, nullptr, nullptr);
  SaveProjectCb(nullptr, nullptr, nullptr);
  CloseProject(nullptr, nullptr, nullptr);
  ASSERT_TRUE(Exists(backup));
  ASSERT_EQ(truncate(calc.c_str(), std::filesystem::file_size(calc) / 2), 0);
  const std::string offer =
      Shown(AB_BAD_PROJECT) + Shown(AB_BAD_PROJECT_BACKUP) + backup + Shown(AB_BACKUP_TAKES_PLACE);
  for (unsigned char button : {XmDIALOG_CANCEL_BUTTON, XmDIALOG_OK_BUTTON}) {
    OpenProject(nullptr, const_cast<char *>(calc.c_str()), nullptr);
    Pump();
    EXPECT_EQ(AllMessages(), "[" + offer + "]");
    EXPECT_EQ(GetCurrentProject(), nullptr);
    ASSERT_FALSE(Boxes().empty());
    Press(Boxes().back(), button);
    Pump();
    EXPECT_EQ(AllMessages(), "");
  }
  /* The backup opened is the project at its own file's name. */
  ASSERT_NE(GetCurrentProject(), nullptr);
  EXPECT_EQ(ProjectFilePath(GetCurrentProject()), calc);
  EXPECT_TRUE(HoldsProjectLock(calc.c_str()));
  EXPECT_FALSE(HoldsProjectLock(backup.c_str()));
  CloseProject(nullptr, nullptr, nullptr);

  ASSERT_EQ(truncate(backup.c_str(), std::filesystem::file_size(backup) / 2), 0);
  OpenProject(nullptr, const_cast<char *>(calc.c_str()), nullptr);
  Pump();
  EXPECT_EQ(AllMessages(), "[" + Shown(AB_BAD_PROJECT) + "]");
  EXPECT_EQ(GetCurrentProject(), nullptr);
}

/* Opening the backup of a project file cut short restores the project:
   Save writes the project file whole again, the backup stays the version
   opened (the file cut short is kept nowhere), and no backup of the backup
   is made; the saves after it keep backups as before. */
TEST_F(PrjCmds, TheBackupOpenedForAFileCutShortIsSavedAsTheProject) {
  const std::string calc = dir_ + "calc.prj", backup = calc + ".BAK";
  NewProject("calc");
  DBG_REPLACE(&GetCurrentProject()->Docu, "the version kept");
  SaveProjectCb(nullptr, nullptr, nullptr);
  SaveProjectCb(nullptr, nullptr, nullptr);
  CloseProject(nullptr, nullptr, nullptr);
  const quontest::Bytes kept = quontest::ReadBytes(backup);
  ASSERT_EQ(truncate(calc.c_str(), std::filesystem::file_size(calc) / 2), 0);
  OpenProject(nullptr, const_cast<char *>(calc.c_str()), nullptr);
  Pump();
  ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
  Press(Boxes().back(), XmDIALOG_OK_BUTTON);
  Pump();
  PrjRec *prj = GetCurrentProject();
  ASSERT_NE(prj, nullptr);
  EXPECT_STREQ(prj->Docu, "the version kept");
  EXPECT_EQ(ProjectFilePath(prj), calc);
  ASSERT_NE(GetRecentProject(0), nullptr);
  EXPECT_EQ(std::string(GetRecentProject(0)), calc);

  SaveProjectCb(nullptr, nullptr, nullptr);
  Pump();
  EXPECT_EQ(AllMessages(), "");
  EXPECT_EQ(ProjectMatchesFile(prj, calc.c_str()), 1) << "the project file is not whole";
  EXPECT_EQ(quontest::ReadBytes(backup), kept);
  EXPECT_FALSE(Exists(backup + ".BAK"));
  /* A second save keeps the first as the backup, as any save does. */
  const quontest::Bytes first = quontest::ReadBytes(calc);
  DBG_REPLACE(&prj->Docu, "changed after");
  SaveProjectCb(nullptr, nullptr, nullptr);
  EXPECT_EQ(quontest::ReadBytes(backup), first);
  EXPECT_FALSE(Exists(backup + ".BAK"));
}

/* Whether the user may open the file for reading. */
bool ReadableBy(const std::string &path, uid_t uid, gid_t gid) {
  bool readable = false;
  quontest::AsUser(uid, gid, [&] {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    readable = fd >= 0;
    if (fd >= 0) close(fd);
  });
  return readable;
}

/* A project in a folder every user shares (sticky): its owner's (a second
   user's) private file, 0600, which an ACL lets the unprivileged user write.
   Opens the project as `calc` with autosave on, saved once by its owner. */
class SharedProject : public PrjCmds {
 protected:
  void SetUp() override {
    PrjCmds::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "the files of several users need root";
    calc_ = dir_ + "calc.prj";
    ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 01777), 0);
    NewProject("calc");
    DestroyPopups();  // the new project's info box
    GetCurrentProject()->Options->AutoSaveOn = 1;
    GetCurrentProject()->Options->SaveTime = 2;
    ASSERT_TRUE(AsOwner([] { SaveProjectCb(nullptr, nullptr, nullptr); }));
    struct stat st;
    ASSERT_EQ(stat(calc_.c_str(), &st), 0);
    ASSERT_EQ(st.st_uid, quontest::kSecondUid);
    ASSERT_EQ(chmod(calc_.c_str(), 0600), 0);
    ASSERT_TRUE(quontest::GrantThroughAcl(calc_)) << "setfacl is missing (Debian package acl)";
    ASSERT_EQ(stat(calc_.c_str(), &st), 0);
    mode_ = st.st_mode & 07777;  // the ACL's mask in the group's place
    ASSERT_EQ(AllMessages(), "");
  }
  void TearDown() override {
    StopAutosaveTimer();
    PrjCmds::TearDown();
  }
  bool AsOwner(const std::function<void()> &work) {
    return quontest::AsUser(quontest::kSecondUid, quontest::kSecondGid, [&] {
      work();
      Pump();
    });
  }
  bool AsSharer(const std::function<void()> &work) {
    return quontest::AsUnprivileged([&] {
      work();
      Pump();
    });
  }
  bool AsThird(const std::function<void()> &work) {
    return quontest::AsUser(quontest::kThirdUid, quontest::kThirdGid, work);
  }
  /* A copy of the project and what writes it, answering whether it was
     written: the status line (for the autosave copy) or the emergency
     save's answer says so. */
  struct Copy {
    const char *what;
    std::string copy;
    std::function<bool()> write;
  };
  /* The autosave copy and the emergency copy; `line` is the main window's
     status line. */
  std::vector<Copy> Copies(Widget line) {
    return {
        {"autosave", calc_ + ".sav",
         [this, line] {
           SetQuickHelpText(line, "");
           AutosaveTimer(main_, nullptr);
           StopAutosaveTimer();
           return TextOf(line).rfind(GetMessage(MSG_AUTOSAVE_NOT_WRITTEN), 0) != 0;
         }},
        {"emergency copy", dir_ + "Panic.prj", [] { return RescueProject("boom") == 1; }},
    };
  }
  /* A file of the third user's at the path holding the text, its mode
     000 (its owner may give himself read at any time); with `acl`, the
     ACL entries setfacl adds to it. */
  void PlantThirdUsersFile(const std::string &path, const std::string &text,
                           const std::string &acl = std::string()) {
    ASSERT_TRUE(AsThird([&] {
      const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
      fchmod(fd, 0);
      close(fd);
    }));
    if (!acl.empty()) {
      ASSERT_EQ(quontest::RunProgram({"setfacl", "-m", acl, path}), 0);
    }
  }
  std::string calc_;
  mode_t mode_ = 0;
};

/* A third user has put a file of their own at the backup's name. The
   sharing user's Save writes the project and says that it kept no new
   backup: the third user's file is not the owner's, and it is left as it
   was, without the owner's project. */
TEST_F(SharedProject, ASaveNeverGivesTheBackupToAThirdUsersFile) {
  const std::string backup = calc_ + ".BAK", planted = "the third user's file";
  ASSERT_TRUE(AsThird([&] {
    const int fd = open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, planted.data(), planted.size()), static_cast<ssize_t>(planted.size()));
    fchmod(fd, 0666);
    close(fd);
  }));
  DBG_REPLACE(&GetCurrentProject()->Docu, "the sharing user's change");
  ASSERT_TRUE(AsSharer([] { SaveProjectCb(nullptr, nullptr, nullptr); }));
  EXPECT_EQ(AllMessages(), "[" + Shown(SAVE_NO_NEW_BACKUP) + backup + ": " + strerror(EPERM) +
                               Shown(BACKUP_READ_BY_OTHERS) + Shown(SAVE_BACKUP_OWNER) + " " +
                               std::to_string(quontest::kThirdUid) + "]");
  EXPECT_EQ(quontest::ReadText(backup), planted);
  EXPECT_EQ(ProjectMatchesFile(GetCurrentProject(), calc_.c_str()), 1) << "not saved";
  struct stat st;
  ASSERT_EQ(stat(calc_.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, quontest::kSecondUid);
  EXPECT_EQ(st.st_mode & 07777, mode_);
  for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
}

/* The autosave copy and the emergency copy of the private project are
   readable only by whom the project is: made by the owner they have the
   project's access; written by the sharing user into the owner's copy
   they stay the owner's; made anew by the sharing user they are that
   user's, with the owner let in. A copy that everyone may read (left from
   before) is not written by the sharing user, who cannot make it private. */
TEST_F(SharedProject, ItsCopiesAreReadableOnlyByWhomTheProjectIs) {
  Widget line = StatusLine();
  SetMainQuickHelpLine(line);
  const uid_t owner = quontest::kSecondUid, sharer = quontest::kUnprivilegedUid;
  const gid_t owners = quontest::kSecondGid, sharers = quontest::kUnprivilegedGid;
  auto readers = [&](const std::string &copy) {
    return std::vector<bool>{ReadableBy(copy, owner, owners), ReadableBy(copy, sharer, sharers),
                             ReadableBy(copy, quontest::kThirdUid, quontest::kThirdGid)};
  };
  const std::vector<bool> whom = {true, true, false};
  testing::internal::CaptureStderr();
  for (const auto &c : Copies(line)) {
    SCOPED_TRACE(c.what);
    struct stat st;
    bool written = false;
    /* Made by the owner. */
    ASSERT_TRUE(AsOwner([&] { written = c.write(); }));
    EXPECT_TRUE(written);
    ASSERT_EQ(stat(c.copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_mode & 07777, mode_);
    EXPECT_EQ(quontest::AclOf(c.copy), quontest::AclOf(calc_));
    EXPECT_EQ(readers(c.copy), whom);
    /* Written again by the sharing user: the owner's still. */
    DBG_REPLACE(&GetCurrentProject()->Docu, "the sharing user's change");
    ASSERT_TRUE(AsSharer([&] { written = c.write(); }));
    EXPECT_TRUE(written);
    EXPECT_EQ(ProjectMatchesFile(GetCurrentProject(), c.copy.c_str()), 1);
    ASSERT_EQ(stat(c.copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(readers(c.copy), whom);
    /* Made anew by the sharing user. */
    ASSERT_EQ(unlink(c.copy.c_str()), 0);
    unlink((c.copy + ".BAK").c_str());
    ASSERT_TRUE(AsSharer([&] { written = c.write(); }));
    EXPECT_TRUE(written);
    ASSERT_EQ(stat(c.copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, sharer);
    EXPECT_EQ(readers(c.copy), whom);
    /* An old copy of the owner's that everyone may read. */
    ASSERT_EQ(unlink(c.copy.c_str()), 0);
    unlink((c.copy + ".BAK").c_str());
    ASSERT_TRUE(quontest::WriteBytes(c.copy, quontest::Bytes(10, 'o')));
    ASSERT_EQ(chown(c.copy.c_str(), owner, owners), 0);
    ASSERT_EQ(chmod(c.copy.c_str(), 0644), 0);
    ASSERT_TRUE(quontest::GrantThroughAcl(c.copy));
    ASSERT_TRUE(AsSharer([&] { written = c.write(); }));
    EXPECT_FALSE(written);
    EXPECT_EQ(quontest::ReadBytes(c.copy), quontest::Bytes(10, 'o'));
    unlink(c.copy.c_str());
    unlink((c.copy + ".BAK").c_str());
  }
  testing::internal::GetCapturedStderr();
  SetMainQuickHelpLine(nullptr);
}

/* A file at a copy's name that is not the owner's own with one name: a
   third user's, 000 with an ACL that lets the owner and the sharing user
   read and write it (its owner may give himself read at any time), or the owner's
   own copy with a second name. Neither user's copy goes into it; as the
   third user's file in the shared folder cannot be replaced either, no
   copy is written, and the status line or the emergency save says so. */
TEST_F(SharedProject, ACopyGoesOnlyIntoTheOwnersOwnFileWithOneName) {
  Widget line = StatusLine();
  SetMainQuickHelpLine(line);
  const std::string acl = "u:" + std::to_string(quontest::kSecondUid) +
                          ":rw,u:" + std::to_string(quontest::kUnprivilegedUid) + ":rw";
  testing::internal::CaptureStderr();
  for (const auto &c : Copies(line)) {
    const std::string second = dir_ + "second";
    const struct {
      const char *what;
      bool sharer;
      bool linked;
    } cases[] = {
        {"the third user's file, the owner's copy", false, false},
        {"the third user's file, the sharing user's copy", true, false},
        {"the owner's copy with a second name, the sharing user's copy", true, true},
    };
    for (const auto &k : cases) {
      SCOPED_TRACE(std::string(c.what) + ": " + k.what);
      for (const std::string &name : {c.copy, c.copy + ".BAK", second}) unlink(name.c_str());
      if (k.linked) {
        ASSERT_TRUE(AsOwner([&] { EXPECT_TRUE(c.write()); }));
        ASSERT_EQ(link(c.copy.c_str(), second.c_str()), 0);
      } else {
        PlantThirdUsersFile(c.copy, "the third user's file", acl);
      }
      const quontest::Bytes before = quontest::ReadBytes(c.copy);
      DBG_REPLACE(&GetCurrentProject()->Docu, k.what);
      bool written = true;
      if (k.sharer) {
        ASSERT_TRUE(AsSharer([&] { written = c.write(); }));
      } else {
        ASSERT_TRUE(AsOwner([&] { written = c.write(); }));
      }
      EXPECT_FALSE(written);
      EXPECT_EQ(quontest::ReadBytes(c.copy), before);
      if (k.linked) {
        EXPECT_EQ(quontest::ReadBytes(second), before);
      }
    }
    for (const std::string &name : {c.copy, c.copy + ".BAK", second}) unlink(name.c_str());
  }
  testing::internal::GetCapturedStderr();
  SetMainQuickHelpLine(nullptr);
}

/* The owner's older backups from before the project was made private:
   readable by all, and shared with the sharing user by an ACL. The sharing
   user's save and autosave write the project in place, and never the
   previous version into such a backup: the save says that it kept no new
   backup and whose file stands there. */
TEST_F(SharedProject, ABackupWiderThanTheProjectDoesNotReceiveIt) {
  Widget line = StatusLine();
  SetMainQuickHelpLine(line);
  const std::string older = "older, readable by all", sav = calc_ + ".sav";
  ASSERT_TRUE(AsOwner([&] { EXPECT_TRUE(Copies(line)[0].write()); }));
  const struct {
    const char *what;
    std::string file;
    std::function<void()> save;
  } saves[] = {
      {"save", calc_, [] { SaveProjectCb(nullptr, nullptr, nullptr); }},
      {"autosave", sav, [&] { EXPECT_TRUE(Copies(line)[0].write()); }},
  };
  for (const auto &c : saves) {
    SCOPED_TRACE(c.what);
    const std::string backup = c.file + ".BAK";
    unlink(backup.c_str());
    ASSERT_TRUE(quontest::WriteBytes(backup, quontest::Bytes(older.begin(), older.end())));
    ASSERT_EQ(chown(backup.c_str(), quontest::kSecondUid, quontest::kSecondGid), 0);
    ASSERT_EQ(chmod(backup.c_str(), 0644), 0);
    ASSERT_TRUE(quontest::GrantThroughAcl(backup));
    DBG_REPLACE(&GetCurrentProject()->Docu, c.what);
    ASSERT_TRUE(AsSharer(c.save));
    EXPECT_EQ(quontest::ReadText(backup), older);
    EXPECT_EQ(ProjectMatchesFile(GetCurrentProject(), c.file.c_str()), 1) << "not saved";
    if (c.file == calc_) {
      EXPECT_EQ(AllMessages(), "[" + Shown(SAVE_NO_NEW_BACKUP) + backup + ": " + strerror(EPERM) +
                                   Shown(BACKUP_READ_BY_OTHERS) + Shown(SAVE_BACKUP_PROJECT_OWNER) +
                                   " " + std::to_string(quontest::kSecondUid) + "]");
    }
    for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
  }
  SetMainQuickHelpLine(nullptr);
}

/* Whatever a third user puts at the name of the backup in the shared
   folder, which the owner may neither replace nor remove (a plain file, a
   link to a file of the third user's, a FIFO, a directory), the owner's
   save and autosave go on without a new backup; the save says whose file
   stands there. The third user's file stays as it was. */
TEST_F(SharedProject, AThirdUsersFileAtTheBackupsNameDoesNotStopASave) {
  Widget line = StatusLine();
  SetMainQuickHelpLine(line);
  const std::string sav = calc_ + ".sav", own = dir_ + "third.prj";
  const std::function<void(const std::string &)> kinds[] = {
      [this](const std::string &at) { PlantThirdUsersFile(at, "the third user's file"); },
      [&](const std::string &at) {
        ASSERT_TRUE(AsThird([&] { ASSERT_EQ(symlink(own.c_str(), at.c_str()), 0); }));
      },
      [&](const std::string &at) {
        ASSERT_TRUE(AsThird([&] { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }));
      },
      [&](const std::string &at) {
        ASSERT_TRUE(AsThird([&] { ASSERT_EQ(mkdir(at.c_str(), 0755), 0); }));
      },
  };
  const char *names[] = {"a plain file", "a link", "a FIFO", "a directory"};
  PlantThirdUsersFile(own, "the third user's project");
  const std::string told = Shown(SAVE_BACKUP_OWNER) + " " + std::to_string(quontest::kThirdUid);
  int kind = 0;
  for (const auto &plant : kinds) {
    SCOPED_TRACE(names[kind++]);
    for (const std::string &bak : {calc_ + ".BAK", sav + ".BAK"}) {
      std::filesystem::remove_all(bak);
      plant(bak);
    }
    struct stat planted, after;
    ASSERT_EQ(lstat((calc_ + ".BAK").c_str(), &planted), 0);
    /* Save. */
    DBG_REPLACE(&GetCurrentProject()->Docu, "saved");
    ASSERT_TRUE(AsOwner([] { SaveProjectCb(nullptr, nullptr, nullptr); }));
    EXPECT_EQ(ProjectMatchesFile(GetCurrentProject(), calc_.c_str()), 1) << AllMessages();
    const std::string message = AllMessages();
    const std::string lead = "[" + Shown(SAVE_NO_NEW_BACKUP) + calc_ + ".BAK: ";
    EXPECT_EQ(message.substr(0, lead.size()), lead) << message;
    EXPECT_NE(message.find(told + "]"), std::string::npos) << message;
    for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
    ASSERT_EQ(lstat((calc_ + ".BAK").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, planted.st_ino);
    EXPECT_EQ(after.st_uid, quontest::kThirdUid);
    /* Autosave, twice: the second keeps the first as its backup. */
    for (int round = 0; round < 2; round++) {
      DBG_REPLACE(&GetCurrentProject()->Docu, round ? "autosaved again" : "autosaved");
      bool written = false;
      ASSERT_TRUE(AsOwner([&] { written = Copies(line)[0].write(); }));
      EXPECT_TRUE(written) << "round " << round;
      EXPECT_EQ(ProjectMatchesFile(GetCurrentProject(), sav.c_str()), 1) << "round " << round;
    }
    ASSERT_EQ(lstat((sav + ".BAK").c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, quontest::kThirdUid);
    EXPECT_EQ(quontest::ReadText(own), "the third user's project");
    unlink(sav.c_str());
  }
  for (const std::string &bak : {calc_ + ".BAK", sav + ".BAK"}) std::filesystem::remove_all(bak);
  SetMainQuickHelpLine(nullptr);
}

/* The owner's project file cut short: only the owner's own plain file at
   the backup's name is offered in its place, never a third user's file
   (which may hold the third user's project) nor a link, also where the
   owner's backup gave way to such a file between the offer and OK. */
TEST_F(SharedProject, OnlyTheOwnersOwnPlainFileIsOfferedAsTheBackup) {
  const std::string backup = calc_ + ".BAK", own = dir_ + "third.prj";
  ASSERT_TRUE(AsOwner([] { SaveProjectCb(nullptr, nullptr, nullptr); }));
  CloseProject(nullptr, nullptr, nullptr);
  DestroyPopups();
  const quontest::Bytes whole = quontest::ReadBytes(backup);
  ASSERT_EQ(truncate(calc_.c_str(), std::filesystem::file_size(calc_) / 2), 0);
  ASSERT_EQ(unlink(backup.c_str()), 0);
  const std::string text(whole.begin(), whole.end());
  PlantThirdUsersFile(own, text);
  ASSERT_EQ(chmod(own.c_str(), 0644), 0);
  auto open_as_owner = [this] {
    ASSERT_TRUE(
        AsOwner([this] { OpenProject(nullptr, const_cast<char *>(calc_.c_str()), nullptr); }));
  };
  const std::string refused = "[" + Shown(AB_BAD_PROJECT) + "]";
  /* A third user's file, and a link of his to it. */
  PlantThirdUsersFile(backup, text);
  ASSERT_EQ(chmod(backup.c_str(), 0644), 0);
  open_as_owner();
  EXPECT_EQ(AllMessages(), refused) << "a third user's file";
  for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
  ASSERT_EQ(unlink(backup.c_str()), 0);
  ASSERT_TRUE(AsThird([&] { ASSERT_EQ(symlink(own.c_str(), backup.c_str()), 0); }));
  open_as_owner();
  EXPECT_EQ(AllMessages(), refused) << "a third user's link";
  for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
  EXPECT_EQ(GetCurrentProject(), nullptr);
  /* The owner's own backup is offered; gone and replaced before OK. */
  ASSERT_EQ(unlink(backup.c_str()), 0);
  ASSERT_TRUE(quontest::WriteBytes(backup, whole));
  ASSERT_EQ(chown(backup.c_str(), quontest::kSecondUid, quontest::kSecondGid), 0);
  open_as_owner();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(AllMessages().find(Shown(AB_BAD_PROJECT_BACKUP)), std::string::npos);
  ASSERT_EQ(unlink(backup.c_str()), 0);
  PlantThirdUsersFile(backup, text);
  ASSERT_TRUE(AsOwner([&] {
    Press(Boxes().back(), XmDIALOG_OK_BUTTON);
    Pump();
  }));
  EXPECT_EQ(AllMessages(), refused);
  EXPECT_EQ(GetCurrentProject(), nullptr);
  for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
}

/* The folders a project shares with other users: one with the sticky bit
   that everyone may write, where a user may replace only his own files
   (root's, or the project owner's own, where he may replace any); and one
   whose group every user is in, where anyone may replace any file. */
struct SharedFolder {
  const char *name;
  mode_t mode;
  bool owners;  // the project owner's folder
};

const SharedFolder kSharedFolders[] = {
    {"Sticky", 01777, false}, {"Group", 02775, false}, {"OwnersSticky", 01777, true}};

/* Whether the third user, in no group of the others, may open the file
   for reading. */
bool ThirdUserReads(const std::string &path) {
  return quontest::RunInChild(
             [] { return quontest::BecomeUser(quontest::kThirdUid, quontest::kThirdGid); },
             [&] {
               const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
               if (fd >= 0) close(fd);
               return fd >= 0 ? 1 : 0;
             }) != 0;
}

/* The private project of its owner (a second user), 0600 with an ACL that
   lets the sharing (unprivileged) user read and write it, in a shared
   folder, opened by the owner's builder or by the sharing user's; a third
   user puts files of his own where the folder lets him. */
class ProjectsFiles : public PrjCmds, public testing::WithParamInterface<SharedFolder> {
 protected:
  void SetUp() override {
    PrjCmds::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "the files of several users need root";
    mask_ = umask(022);
    calc_ = dir_ + "calc.prj";
    /* Every user of the test is in the group folder's group. */
    groups_.resize(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
    ASSERT_EQ(getgroups(static_cast<int>(groups_.size()), groups_.data()),
              static_cast<int>(groups_.size()));
    const gid_t shared = kSharedGid;
    ASSERT_EQ(setgroups(1, &shared), 0);
    ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
    ASSERT_EQ(chown(dir_.c_str(), GetParam().owners ? quontest::kSecondUid : 0, shared), 0);
    ASSERT_EQ(chmod(dir_.c_str(), GetParam().mode), 0);
    NewProject("calc");
    DestroyPopups();  // the new project's info box
    GetCurrentProject()->Options->AutoSaveOn = 1;
    GetCurrentProject()->Options->SaveTime = 2;
    ASSERT_TRUE(As(false, [] { SaveProjectCb(nullptr, nullptr, nullptr); }));
    saved_ = quontest::ReadBytes(calc_);
    CloseProject(nullptr, nullptr, nullptr);
    DestroyPopups();
  }
  void TearDown() override {
    StopAutosaveTimer();
    SetMainQuickHelpLine(nullptr);
    PrjCmds::TearDown();
    umask(mask_);
    setgroups(groups_.size(), groups_.data());
  }
  static constexpr gid_t kSharedGid = 65531;
  /* Runs the work as the sharing user or as the owner. */
  bool As(bool sharer, const std::function<void()> &work) {
    auto pumped = [&] {
      work();
      Pump();
    };
    return sharer ? quontest::AsUnprivileged(pumped)
                  : quontest::AsUser(quontest::kSecondUid, quontest::kSecondGid, pumped);
  }
  /* The folder lets the user replace another user's file. */
  bool FolderLets(bool sharer) const {
    return !(GetParam().mode & S_ISVTX) || (GetParam().owners && !sharer);
  }
  /* Nothing but the owner's private project in the folder, opened by the
     owner's builder or the sharing user's, its text marked. */
  void Open(bool sharer) {
    Close();
    for (const auto &e : std::filesystem::directory_iterator(dir_))
      std::filesystem::remove_all(e.path());
    ASSERT_TRUE(quontest::WriteBytes(calc_, saved_));
    ASSERT_EQ(chown(calc_.c_str(), quontest::kSecondUid, quontest::kSecondGid), 0);
    ASSERT_EQ(chmod(calc_.c_str(), 0600), 0);
    ASSERT_TRUE(quontest::GrantThroughAcl(calc_)) << "setfacl is missing (Debian package acl)";
    acl_ = quontest::AclOf(calc_);
    ASSERT_NO_FATAL_FAILURE(Reopen(sharer));
  }
  void Close() {
    CloseProject(nullptr, nullptr, nullptr);
    DestroyFileBoxShell();
    DestroyPopups();
    ReleaseProjectLocks();
  }
  /* The project opened again as its file stands, by the owner's builder or
     the sharing user's, its text marked. */
  void Reopen(bool sharer) {
    Close();
    ASSERT_TRUE(
        As(sharer, [this] { OpenProject(nullptr, const_cast<char *>(calc_.c_str()), nullptr); }));
    ASSERT_NE(GetCurrentProject(), nullptr);
    ASSERT_EQ(AllMessages(), "");
    DBG_REPLACE(&GetCurrentProject()->Docu, "the open project");
  }
  /* A file of the third user's at the path that everyone may read and
     write, holding the text (with `size`, that many bytes, a sparse file
     of zeros after the text); an open descriptor of it. */
  int ThirdUsersFile(const std::string &path, const std::string &text, off_t size = 0) {
    int fd = -1;
    EXPECT_TRUE(quontest::AsUser(quontest::kThirdUid, quontest::kThirdGid, [&] {
      fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      EXPECT_GE(fd, 0) << path;
      if (fd < 0) return;
      EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
      if (size) {
        EXPECT_EQ(ftruncate(fd, size), 0);
      }
      fchmod(fd, 0666);
    }));
    return fd;
  }
  /* The third user's file (or, with `link`, his symbolic link to a file of
     his) at the project's name: moved over the project file where the
     folder lets him, else made once its owner moved the project file away.
     An open descriptor of his file. */
  int PlantAtProjectName(const std::string &text, bool link = false, off_t size = 0) {
    const std::string own = dir_ + "third's", made = link ? own : dir_ + "third's.new";
    const int fd = ThirdUsersFile(made, text, size);
    if (!FolderLets(true)) {
      EXPECT_TRUE(
          As(false, [this] { EXPECT_EQ(rename(calc_.c_str(), (calc_ + ".moved").c_str()), 0); }));
    }
    EXPECT_TRUE(quontest::AsUser(quontest::kThirdUid, quontest::kThirdGid, [&] {
      if (link) {
        EXPECT_EQ(symlink(own.c_str(), (dir_ + "third's.link").c_str()), 0);
        EXPECT_EQ(rename((dir_ + "third's.link").c_str(), calc_.c_str()), 0);
      } else {
        EXPECT_EQ(rename(made.c_str(), calc_.c_str()), 0);
      }
    }));
    return fd;
  }
  /* What the open descriptor's file holds. */
  std::string Holds(int fd) {
    std::string text(4096, '\0');
    const ssize_t n = pread(fd, &text[0], text.size(), 0);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
  }
  /* Whether the file at the path holds the open project as marked. */
  bool HoldsTheProject(const std::string &path) {
    PrjRec *prj = DBG_NEW(PrjRec);
    const bool read = LoadProject(path.c_str(), dir_.c_str(), prj, LOAD_INFO, 0) == LOAD_READ &&
                      prj->Docu && std::string(prj->Docu) == "the open project";
    DiscardProject(prj);
    return read;
  }
  /* The owner and the sharing user may read the file, the third user may
     not. */
  void ExpectReadersOfTheProject(const std::string &path) {
    EXPECT_TRUE(ReadableBy(path, quontest::kSecondUid, quontest::kSecondGid)) << path;
    EXPECT_TRUE(ReadableBy(path, quontest::kUnprivilegedUid, quontest::kUnprivilegedGid)) << path;
    EXPECT_FALSE(ThirdUserReads(path)) << path;
    EXPECT_EQ(quontest::AclOf(path).find("user:" + std::to_string(quontest::kThirdUid)),
              std::string::npos)
        << path;
  }
  /* The autosave copy (the status line says whether it was written) and
     the emergency copy. The autosave runs now, in place of the run the
     opened project's timer waits for. */
  struct Copy {
    const char *what;
    std::string copy;
    std::function<bool()> write;
  };
  std::vector<Copy> Copies() {
    return {
        {"autosave", calc_ + ".sav",
         [this] {
           SetQuickHelpText(line_, "");
           StopAutosaveTimer();
           AutosaveTimer(main_, nullptr);
           StopAutosaveTimer();
           return TextOf(line_).rfind(GetMessage(MSG_AUTOSAVE_NOT_WRITTEN), 0) != 0;
         }},
        {"emergency copy", dir_ + "Panic.prj", [] { return RescueProject("boom") == 1; }},
    };
  }
  Widget Line() {
    if (!line_) {
      line_ = StatusLine();
      SetMainQuickHelpLine(line_);
    }
    return line_;
  }
  std::string calc_, acl_;
  quontest::Bytes saved_;
  Widget line_ = nullptr;
  mode_t mask_ = 022;
  std::vector<gid_t> groups_;
};

std::string FolderName(const testing::TestParamInfo<SharedFolder> &info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Folders, ProjectsFiles, testing::ValuesIn(kSharedFolders), FolderName);

/* A third user's file that everyone may write at the project's name: the
   save (Save, and Save in the questions of Close and New) of the owner's
   and of the sharing user's builder asks first, naming its owner, and on
   Save puts a new file with the project's access at the name where the
   folder lets the user replace that file; where it does not, nothing is
   written, and the box says whose file stands there and offers Save as.
   The third user's file never receives the project. */
TEST_P(ProjectsFiles, ASaveNeverWritesTheProjectIntoAThirdUsersFileAtItsName) {
  const std::string theirs = "the third user's file";
  const std::string asked = Shown(PROJECT_NAME_OTHERS_FILE) + " " +
                            std::to_string(quontest::kThirdUid) + calc_ +
                            Shown(SAVE_THERE_ALL_THE_SAME);
  /* The command, its question answered with Save. */
  auto saving = [this](XtCallbackProc command) {
    return [this, command] {
      command(nullptr, nullptr, nullptr);
      Pump();
      ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
      Press(Boxes().back(), XmDIALOG_OK_BUTTON);
    };
  };
  const struct {
    const char *what;
    std::function<void()> run;
    bool closes;
  } ways[] = {
      {"Save", [] { SaveProjectCb(nullptr, nullptr, nullptr); }, false},
      {"Close's Save", saving(CloseProjectCb), true},
      {"New's Save", saving(NewProjectCb), false},
  };
  for (bool link : {false, true}) {
    for (bool sharer : {false, true}) {
      for (const auto &way : ways) {
        if (link && way.closes) continue;
        SCOPED_TRACE(std::string(way.what) + (sharer ? ", the sharing user" : ", the owner") +
                     (link ? ", his link" : ""));
        ASSERT_NO_FATAL_FAILURE(Open(sharer));
        const int fd = PlantAtProjectName(theirs, link);
        ASSERT_TRUE(As(sharer, way.run));
        ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
        EXPECT_EQ(LastMessage(), asked);
        EXPECT_TRUE(Holds(fd) == theirs) << "the project went into the third user's file";
        ASSERT_TRUE(As(sharer, [this] { Press(Boxes().back(), XmDIALOG_OK_BUTTON); }));
        if (FolderLets(sharer)) {
          EXPECT_TRUE(Boxes().empty()) << AllMessages();
          EXPECT_TRUE(HoldsTheProject(calc_));
          struct stat st;
          ASSERT_EQ(stat(calc_.c_str(), &st), 0);
          EXPECT_EQ(st.st_uid, sharer ? quontest::kUnprivilegedUid : quontest::kSecondUid);
          if (!sharer) {
            EXPECT_EQ(quontest::AclOf(calc_), acl_);
          }
          ExpectReadersOfTheProject(calc_);
          EXPECT_EQ(GetCurrentProject() == nullptr, way.closes);
        } else {
          ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
          Widget box = Boxes().back();
          EXPECT_EQ(Message(box).rfind(Shown(SAVE_AS_ERROR) + calc_ + ": ", 0), 0u) << Message(box);
          EXPECT_NE(Message(box).find(Shown(FILE_THERE_BELONGS) + " " +
                                      std::to_string(quontest::kThirdUid)),
                    std::string::npos)
              << Message(box);
          EXPECT_NE(GetCurrentProject(), nullptr);
          /* Save as, offered. */
          EXPECT_EQ(LabelOf(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON)),
                    GetMessage(SAVE_AS));
          Press(box, XmDIALOG_CANCEL_BUTTON);
          Pump();
          Widget save_as = XtNameToWidget(main_, "*Save_As");
          EXPECT_TRUE(save_as && XtIsManaged(save_as)) << "no save-as box";
          if (save_as) XtDestroyWidget(XtParent(save_as));
          Pump();
        }
        EXPECT_TRUE(Holds(fd) == theirs) << "the project went into the third user's file";
        close(fd);
        DestroyFileBoxShell();
        DestroyPopups();
      }
    }
  }
}

/* A third user's file, or his symbolic link to one, at the project's name:
   the autosave and emergency copies of the owner's and of the sharing
   user's builder take the project's access as it was opened, never his
   file's: he may read neither. */
TEST_P(ProjectsFiles, CopiesTakeNoAccessFromAThirdUsersFileAtTheProjectsName) {
  Line();
  testing::internal::CaptureStderr();
  for (bool link : {false, true}) {
    for (bool sharer : {false, true}) {
      SCOPED_TRACE(std::string(link ? "a link" : "a file") +
                   (sharer ? ", the sharing user" : ", the owner"));
      ASSERT_NO_FATAL_FAILURE(Open(sharer));
      close(PlantAtProjectName("the third user's file", link));
      for (const Copy &c : Copies()) {
        SCOPED_TRACE(c.what);
        bool written = false;
        ASSERT_TRUE(As(sharer, [&] { written = c.write(); }));
        EXPECT_TRUE(written) << TextOf(line_);
        EXPECT_TRUE(HoldsTheProject(c.copy));
        ExpectReadersOfTheProject(c.copy);
      }
    }
  }
  testing::internal::GetCapturedStderr();
}

/* The sharing user's builder made the autosave and emergency copies (his
   files, with the owner let in, as the project lets both read): the
   owner's copies go there too, in place where the folder does not let him
   replace them. A third user's copy planted there (everyone may write it)
   is replaced by the owner's where the folder lets him, and stops the copy
   only where it does not, which the status line (or the emergency save)
   says, naming him; his file keeps its bytes. */
TEST_P(ProjectsFiles, TheOwnersCopiesGoWhereTheSharingUserOrAThirdUserMadeOne) {
  Line();
  testing::internal::CaptureStderr();
  ASSERT_NO_FATAL_FAILURE(Open(true));
  for (const Copy &c : Copies()) {
    SCOPED_TRACE(c.what);
    bool written = false;
    ASSERT_TRUE(As(true, [&] { written = c.write(); }));
    ASSERT_TRUE(written) << TextOf(line_);
    struct stat st;
    ASSERT_EQ(stat(c.copy.c_str(), &st), 0);
    ASSERT_EQ(st.st_uid, quontest::kUnprivilegedUid);
  }
  ASSERT_NO_FATAL_FAILURE(Reopen(false));
  for (const Copy &c : Copies()) {
    SCOPED_TRACE(std::string(c.what) + " over the sharing user's");
    bool written = false;
    ASSERT_TRUE(As(false, [&] { written = c.write(); }));
    EXPECT_TRUE(written) << TextOf(line_);
    EXPECT_TRUE(HoldsTheProject(c.copy));
    ExpectReadersOfTheProject(c.copy);
  }
  const std::string theirs = "the third user's copy";
  for (const Copy &c : Copies()) {
    SCOPED_TRACE(std::string(c.what) + " over the third user's");
    for (const std::string &name : {c.copy, c.copy + ".BAK"}) unlink(name.c_str());
    const int fd = ThirdUsersFile(c.copy, theirs);
    bool written = false;
    ASSERT_TRUE(As(false, [&] { written = c.write(); }));
    EXPECT_EQ(written, FolderLets(false)) << TextOf(line_);
    if (written) {
      EXPECT_TRUE(HoldsTheProject(c.copy));
      ExpectReadersOfTheProject(c.copy);
    } else if (c.copy == calc_ + ".sav") {
      const std::string status = TextOf(line_);
      EXPECT_EQ(status.rfind(std::string(GetMessage(MSG_AUTOSAVE_NOT_WRITTEN)) + " " + c.copy, 0),
                0u)
          << status;
      EXPECT_NE(status.find(std::string(GetMessage(FILE_THERE_BELONGS)) + " " +
                            std::to_string(quontest::kThirdUid)),
                std::string::npos)
          << status;
    }
    EXPECT_TRUE(Holds(fd) == theirs) << "the project went into the third user's file";
    close(fd);
  }
  testing::internal::GetCapturedStderr();
}

/* The project's file removed while it is open: Save (of the owner's and of
   the sharing user's builder) puts a new file at its name with the access
   the project had when it was opened, not what the umask gives: the third
   user may not read it. */
TEST_P(ProjectsFiles, AProjectSavedBackAfterItsFileWasRemovedKeepsItsAccess) {
  for (bool sharer : {false, true}) {
    SCOPED_TRACE(sharer ? "the sharing user" : "the owner");
    ASSERT_NO_FATAL_FAILURE(Open(sharer));
    ASSERT_EQ(unlink(calc_.c_str()), 0);
    ASSERT_TRUE(As(sharer, [] { SaveProjectCb(nullptr, nullptr, nullptr); }));
    EXPECT_TRUE(Boxes().empty()) << AllMessages();
    EXPECT_TRUE(HoldsTheProject(calc_));
    struct stat st;
    ASSERT_EQ(stat(calc_.c_str(), &st), 0);
    if (sharer) {
      EXPECT_EQ(st.st_uid, quontest::kUnprivilegedUid);
      EXPECT_EQ(st.st_mode & 0707, 0600u);
    } else {
      EXPECT_EQ(st.st_uid, quontest::kSecondUid);
      EXPECT_EQ(quontest::AclOf(calc_), acl_);
    }
    ExpectReadersOfTheProject(calc_);
  }
}

/* The callback module holds the project's code: made anew it has the
   project's access; a third user's file at its name (everyone may write
   it) is replaced where the folder lets the user, else left as it is, and
   the box says whose it is; it never receives the module. */
TEST_P(ProjectsFiles, TheCallbackModuleKeepsToTheProjectsAccess) {
  const std::string module = dir_ + "calc_cb.c", theirs = "the third user's file";
  for (bool sharer : {false, true}) {
    SCOPED_TRACE(sharer ? "the sharing user" : "the owner");
    ASSERT_NO_FATAL_FAILURE(Open(sharer));
    auto generate = [&] {
      GenerateCallbackFile(nullptr, const_cast<char *>(module.c_str()), nullptr);
    };
    ASSERT_TRUE(As(sharer, generate));
    EXPECT_TRUE(Boxes().empty()) << AllMessages();
    ExpectReadersOfTheProject(module);
    for (const std::string &name : {module, module + ".BAK"}) unlink(name.c_str());
    const int fd = ThirdUsersFile(module, theirs);
    ASSERT_TRUE(As(sharer, generate));
    if (FolderLets(sharer)) {
      EXPECT_TRUE(Boxes().empty()) << AllMessages();
      EXPECT_NE(quontest::ReadText(module), theirs);
      ExpectReadersOfTheProject(module);
    } else {
      EXPECT_NE(
          LastMessage().find(Shown(FILE_THERE_BELONGS) + " " + std::to_string(quontest::kThirdUid)),
          std::string::npos)
          << AllMessages();
      DestroyPopups();
    }
    EXPECT_TRUE(Holds(fd) == theirs) << "the module went into the third user's file";
    close(fd);
  }
}

/* A third user's symbolic link at the autosave copy's name, to a private
   file of the owner's: the owner's autosave copy does not follow it (the
   owner's file keeps its text); it takes the link's place where the folder
   lets him, else it is not written. */
TEST_P(ProjectsFiles, AThirdUsersLinkAtTheCopysNameIsNotFollowed) {
  Line();
  ASSERT_NO_FATAL_FAILURE(Open(false));
  const std::string notes = dir_ + "owner's notes", copy = calc_ + ".sav";
  ASSERT_TRUE(As(false, [&] { std::ofstream(notes) << "the owner's notes"; }));
  ASSERT_EQ(chmod(notes.c_str(), 0600), 0);
  ASSERT_TRUE(quontest::AsUser(quontest::kThirdUid, quontest::kThirdGid,
                               [&] { EXPECT_EQ(symlink(notes.c_str(), copy.c_str()), 0); }));
  bool written = false;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(As(false, [&] { written = Copies()[0].write(); }));
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(quontest::ReadText(notes) == "the owner's notes") << "the copy went through the link";
  EXPECT_EQ(written, FolderLets(false)) << TextOf(line_);
  struct stat st;
  ASSERT_EQ(lstat(copy.c_str(), &st), 0);
  EXPECT_EQ(S_ISLNK(st.st_mode), !written);
  if (written) {
    EXPECT_TRUE(HoldsTheProject(copy));
    ExpectReadersOfTheProject(copy);
  }
}

/* A sparse gigabyte of the third user's at the project's name: Close, Quit,
   New, Open and a recent project find that the file no longer holds the
   project without reading it whole (by the bytes the process read), and
   ask, saying why, before the project goes. */
TEST_P(ProjectsFiles, ALargeFileAtTheProjectsNameIsNotReadWhole) {
  ASSERT_NO_FATAL_FAILURE(Open(false));
  close(PlantAtProjectName("no project", false, off_t(1) << 30));
  const std::string why = Shown(PROJECT_FILE_NOT_AS_LEFT) + calc_ + Shown(SAVE_PROJECT_FIRST);
  const std::string other = dir_ + "other.prj";
  const struct {
    const char *what;
    std::function<void()> run;
    std::string asked;
  } ways[] = {
      {"Close", [] { CloseProjectCb(nullptr, nullptr, nullptr); }, Shown(CLOSE_PROJECT_LEAD) + why},
      {"Quit", [] { QuitCb(nullptr, nullptr, nullptr); }, Shown(QUIT_QUON_LEAD) + why},
      {"New", [] { NewProjectCb(nullptr, nullptr, nullptr); }, Shown(OVERWRITE_PROJECT) + why},
      {"Open", [] { LoadProjectCb(nullptr, nullptr, nullptr); }, Shown(OVERWRITE_PROJECT) + why},
      {"a recent project",
       [&] { RecentProjectCb(nullptr, const_cast<char *>(other.c_str()), nullptr); },
       Shown(AB_OVERWRITE_NEW) + why},
  };
  for (const auto &way : ways) {
    SCOPED_TRACE(way.what);
    const unsigned long long before = quontest::BytesRead();
    ASSERT_TRUE(As(false, way.run));
    EXPECT_LT(quontest::BytesRead() - before, 1ull << 24);
    ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
    EXPECT_EQ(LastMessage(), way.asked);
    Press(Boxes().back(), XmDIALOG_HELP_BUTTON);  // Cancel
    Pump();
    EXPECT_NE(GetCurrentProject(), nullptr);
  }
}

/* The owner's own project, which a new file cannot replace with all it has
   (a group the owner is not in, an attribute only root sets), is saved in
   place with a backup of its owner's: no box says that it was saved
   without one. */
TEST_F(PrjCmds, TheOwnersOwnProjectKeepsItsBackupWhereItIsWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "a group or attribute the owner cannot give needs root";
  const std::string calc = dir_ + "calc.prj", backup = calc + ".BAK";
  ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
  ASSERT_EQ(chown(dir_.c_str(), quontest::kSecondUid, quontest::kSecondGid), 0);
  NewProject("calc");
  DestroyPopups();  // the new project's info box
  auto save = [this] {
    EXPECT_TRUE(quontest::AsUser(quontest::kSecondUid, quontest::kSecondGid, [this] {
      SaveProjectCb(nullptr, nullptr, nullptr);
      Pump();
    }));
  };
  save();
  ASSERT_EQ(chown(calc.c_str(), quontest::kSecondUid, quontest::kThirdGid), 0);
  ASSERT_EQ(chmod(calc.c_str(), 0640), 0);
  const bool attribute = setxattr(calc.c_str(), "security.quon", "1", 1, 0) == 0;
  for (int round = 0; round < 2; round++) {
    const quontest::Bytes previous = quontest::ReadBytes(calc);
    DBG_REPLACE(&GetCurrentProject()->Docu, round ? "second" : "first");
    save();
    EXPECT_EQ(AllMessages(), "") << "round " << round;
    for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
    EXPECT_EQ(quontest::ReadBytes(backup), previous) << "round " << round;
    struct stat st;
    ASSERT_EQ(stat(calc.c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, quontest::kThirdGid) << "not written in place";
    ASSERT_EQ(stat(backup.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, quontest::kSecondUid);
    EXPECT_EQ(st.st_mode & 077, 0u);
  }
  if (!attribute) std::cout << "the attribute was left out: the file system refused it\n";
}

/* A user whom an ACL lets write a project in a folder only root may write:
   opening it says once that no new file can be made in its folder, which it
   names, and Save's box names the folder as what refused, as the box of a
   generated file does. */
TEST_F(PrjCmds, AProjectWhoseFolderTakesNoNewFileIsToldWhenOpened) {
  if (geteuid() != 0) GTEST_SKIP() << "a folder only root may write needs root";
  const std::string calc = dir_ + "calc.prj", doc = dir_ + "calc.doc";
  ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  NewProject("calc");
  SaveProjectCb(nullptr, nullptr, nullptr);
  CloseProject(nullptr, nullptr, nullptr);
  DestroyPopups();
  std::ofstream(doc) << "older documentation";
  ASSERT_TRUE(quontest::GrantThroughAcl(calc)) << "setfacl is missing (Debian package acl)";
  ASSERT_TRUE(quontest::GrantThroughAcl(doc));
  const std::string refused = dir_ + ": " + strerror(EACCES);
  EXPECT_TRUE(quontest::AsUnprivileged([&] {
    OpenProject(nullptr, const_cast<char *>(calc.c_str()), nullptr);
    Pump();
    ASSERT_NE(GetCurrentProject(), nullptr);
    EXPECT_EQ(AllMessages(), "[" + Shown(AB_PROJECT_FOLDER_CLOSED) + dir_ + "]");
    for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
    SaveProjectCb(nullptr, nullptr, nullptr);
    Pump();
    EXPECT_EQ(AllMessages(), "[" + Shown(SAVE_AS_ERROR) + refused + "]");
    for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
    Gen_Doku(GetCurrentProject());
    Pump();
    EXPECT_NE(LastMessage().find(refused), std::string::npos) << AllMessages();
    for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
  }));
}

/* A save by a user whom an ACL lets write another user's project keeps the
   backup that user's: where it cannot rewrite it either, the save goes on
   and a box says that there is no new backup, and why. */
TEST_F(PrjCmds, ASaveWithoutANewBackupSaysSo) {
  if (geteuid() != 0) GTEST_SKIP() << "another user's file needs root";
  const std::string calc = dir_ + "calc.prj", backup = calc + ".BAK";
  NewProject("calc");
  SaveProjectCb(nullptr, nullptr, nullptr);
  SaveProjectCb(nullptr, nullptr, nullptr);
  ASSERT_TRUE(Exists(backup));
  const quontest::Bytes older = quontest::ReadBytes(backup);
  ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
  ASSERT_TRUE(quontest::GrantThroughAcl(calc)) << "setfacl is missing (Debian package acl)";
  EXPECT_TRUE(quontest::AsUnprivileged([&] {
    SaveProjectCb(nullptr, nullptr, nullptr);
    Pump();
  }));
  EXPECT_EQ(AllMessages(), "[" + Shown(SAVE_NO_NEW_BACKUP) + backup + ": " + strerror(EACCES) +
                               Shown(BACKUP_NOT_WRITABLE) + Shown(SAVE_BACKUP_PROJECT_OWNER) +
                               " root]");
  struct stat st;
  ASSERT_EQ(stat(backup.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(quontest::ReadBytes(backup), older);
}

/* A save by a hard link of the file, whose own lock file another builder
   holds: the link's new file cannot be locked for this builder, and a box
   says so. */
TEST_F(PrjCmds, ASavedFileThatCannotBeLockedAgainSaysSo) {
  const std::string calc = dir_ + "calc.prj", link_name = dir_ + "link.prj";
  NewProject("calc");
  SaveProjectCb(nullptr, nullptr, nullptr);
  ASSERT_EQ(link(calc.c_str(), link_name.c_str()), 0);
  const int fd = LockAsAnotherBuilder(link_name);
  ASSERT_GE(fd, 0);
  SaveAsOkCb(Box(link_name), nullptr, nullptr);
  Pump();
  for (Widget b : Boxes())
    if (Message(b).find("?") != std::string::npos) Press(b, XmDIALOG_OK_BUTTON);
  Pump();
  EXPECT_NE(AllMessages().find(Shown(AB_PROJECT_LOCK_LOST)), std::string::npos) << AllMessages();
  close(fd);
}

TEST_F(PrjCmds, ATypedAbsolutePathIsTakenAsItStands) {
  std::string elsewhere = root_ + "/q/";
  std::filesystem::create_directories(elsewhere);
  /* New: the project goes where the path says, not into the box's
     directory. */
  CreateProjectOkCb(Box(elsewhere + "calc.prj"), nullptr, nullptr);
  Pump();
  PrjRec *prj = GetCurrentProject();
  ASSERT_NE(prj, nullptr);
  EXPECT_EQ(std::string(prj->ProDir), elsewhere);
  SaveProjectCb(nullptr, nullptr, nullptr);
  EXPECT_TRUE(Exists(elsewhere + "calc.prj"));
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
  CloseProject(nullptr, nullptr, nullptr);

  /* Open: the file is found, in its own directory. */
  OpenProjectOkCb(Box(elsewhere + "calc.prj"), nullptr, nullptr);
  Pump();
  ASSERT_NE(GetCurrentProject(), nullptr) << AllMessages();
  EXPECT_TRUE(Boxes().empty()) << AllMessages();
  EXPECT_EQ(std::string(GetCurrentProject()->ProDir), elsewhere);
  EXPECT_EQ(std::string(GetRecentProject(0)), elsewhere + "calc.prj");

  /* Save as: likewise. */
  SaveAsOkCb(Box(elsewhere + "copy"), nullptr, nullptr);
  Pump();
  EXPECT_TRUE(Exists(elsewhere + "copy.prj"));
  EXPECT_EQ(std::string(GetCurrentProject()->ProDir), elsewhere);

  /* A relative name keeps the box's directory. */
  SaveAsOkCb(Box("rel"), nullptr, nullptr);
  Pump();
  EXPECT_TRUE(Exists(dir_ + "rel.prj"));
}

TEST_F(PrjCmds, TheOpenBoxReadsAStoredDirectoryWithoutItsEnd) {
  /* The stored bytes lack their terminating zero. */
  StoreDefault("LoadPrjDir", static_cast<int>(dir_.size()), dir_.data());
  LoadProjectCb(nullptr, nullptr, nullptr);
  Pump();
  Widget box = quontest::FindByName(GetFileBoxShell(), "LoadProject");
  ASSERT_NE(box, nullptr);
  XmString xd = nullptr;
  XtVaGetValues(box, XmNdirectory, &xd, nullptr);
  EXPECT_EQ(XmStringPlainText(xd), dir_);
  XmStringFree(xd);
  LoadProjectCancelCb(nullptr, nullptr, nullptr);
  Pump();
}

/* The question New and Open ask while a project is open goes, whichever
   button answers it. */
TEST_F(PrjCmds, NewOrOpenWithAProjectOpenLeavesNoQuestionBehind) {
  NewProject("calc");
  auto popups = [&] {
    std::string names;
    for (Cardinal i = 0; i < main_->core.num_popups; ++i)
      if (!main_->core.popup_list[i]->core.being_destroyed)
        names += std::string(XtName(main_->core.popup_list[i])) + " ";
    return names;
  };
  std::string before = popups();
  struct Case {
    XtCallbackProc command;
    unsigned char button;
  } cases[] = {{NewProjectCb, XmDIALOG_OK_BUTTON},
               {NewProjectCb, XmDIALOG_CANCEL_BUTTON},
               {LoadProjectCb, XmDIALOG_OK_BUTTON},
               {LoadProjectCb, XmDIALOG_CANCEL_BUTTON}};
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button));
    c.command(nullptr, nullptr, nullptr);
    Pump();
    ASSERT_EQ(Boxes().size(), 1u) << AllMessages();
    Press(Boxes().back(), c.button);
    Pump();
    DestroyFileBoxShell();
    quontest::PumpUntil([&] { return popups() == before; }, 1000);
    EXPECT_EQ(popups(), before);
  }
}

TEST_F(PrjCmds, ClosingTheLanguageChooserThroughTheWindowManagerCancels) {
  Widget bar = CreateMainMenuBar(form_);
  LanguageCb(nullptr, nullptr, nullptr);
  Pump();
  Widget chooser = Chooser();
  ASSERT_NE(chooser, nullptr);
  EXPECT_FALSE(XtIsSensitive(GetMainMenuBar()));
  quontest::SendCloseRequest(XtParent(chooser));
  EXPECT_TRUE(quontest::PumpUntil([&] { return Chooser() == nullptr; }, 2000));
  EXPECT_TRUE(XtIsSensitive(GetMainMenuBar()));
  EXPECT_TRUE(XtIsSensitive(GetDialogRow() ? GetDialogRow() : GetMainMenuBar()));
  XtDestroyWidget(bar);
  Pump();
}

}  // namespace

namespace {

/* Opening a project with autosave on arms one chain, for that project's
   interval, however often it is opened again; closing it ends the chain. */
TEST_F(PrjCmds, OpeningArmsOneAutosaveChainAndClosingEndsIt) {
  SetAutosaveTimeUnits(100, 60);
  NewProject("calc");
  EXPECT_FALSE(AutosaveTimerPending()); /* a new project: autosave off */
  PrjRec *prj = GetCurrentProject();
  ASSERT_NE(prj, nullptr);
  prj->Options->AutoSaveOn = 1;
  prj->Options->SaveTime = 2;
  std::string path = dir_ + "calc.prj";
  ASSERT_EQ(SaveProject(prj, nullptr, 1), 1);

  std::string sav = path + ".sav";
  prj->Options->SaveTime = 3; /* in memory only: the reopened project has 2 */
  for (int i = 0; i < 3; i++) OpenProject(nullptr, const_cast<char *>(path.c_str()), nullptr);
  ASSERT_NE(GetCurrentProject(), nullptr);
  ASSERT_EQ(GetCurrentProject()->Options->SaveTime, 2);
  EXPECT_TRUE(AutosaveTimerPending());
  ASSERT_TRUE(quontest::PumpUntil([&] { return Exists(sav); }));
  StopAutosaveTimer();
  quontest::PumpFor(500);
  EXPECT_FALSE(Exists(sav + ".BAK"));

  ArmAutosaveTimer(main_, GetCurrentProject());
  CloseProject(nullptr, nullptr, nullptr);
  EXPECT_FALSE(AutosaveTimerPending());
  SetAutosaveTimeUnits(0, 0);
}

}  // namespace

/* ---- every writer of the builder's files, under faults -------------------- */

namespace {

using quontest::Bytes;
using quontest::ReadBytes;

/* One writer of a file the builder keeps: the file, whether it keeps
   "<file>.BAK", the write as a person asks for it, whether after a failure
   it told the user so, the same write without the display (none: another
   row's does it), and the project file whose lock clears the writer's
   leftovers ("" none). */
struct FileWriter {
  const char *name;
  std::string file;
  bool backup;
  std::function<void()> command;
  std::function<bool()> said_so;
  std::function<void()> bare;
  std::string project;
};

/* The bytes with every date of the ctime form masked ("Mon Dec 14
   10:20:30 2026"): generated files carry the moment they were written. */
Bytes WithoutDates(const Bytes &b) {
  static const std::regex date(
      "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}");
  std::string text(b.begin(), b.end());
  for (std::sregex_iterator it(text.begin(), text.end(), date), end; it != end; ++it)
    text.replace(static_cast<size_t>(it->position()), static_cast<size_t>(it->length()),
                 static_cast<size_t>(it->length()), '?');
  return Bytes(text.begin(), text.end());
}

/* The lines of the bytes. */
std::vector<std::string> LinesOf(const Bytes &b) {
  std::vector<std::string> lines(1);
  for (unsigned char c : b) {
    if (c == '\n')
      lines.emplace_back();
    else
      lines.back() += static_cast<char>(c);
  }
  return lines;
}

/* The same file, but for the save date a project file carries, the dates a
   generated file carries and its date line. */
bool SameSave(const Bytes &a, const Bytes &b) {
  if (quontest::SavedProjectsDiffer(WithoutDates(a), WithoutDates(b)).empty()) return true;
  const std::vector<std::string> la = LinesOf(a), lb = LinesOf(b);
  if (la.size() != lb.size()) return false;
  const std::string date = std::string(GetMessage(GEN_DATE)) + ":";
  for (size_t i = 0; i < la.size(); i++)
    if (la[i] != lb[i] && la[i].find(date) == std::string::npos) return false;
  return true;
}

std::string FileName(const std::string &path) { return path.substr(path.rfind('/') + 1); }
std::string DirName(const std::string &path) { return path.substr(0, path.rfind('/') + 1); }

/* The hidden files a writer of `file` made beside it. */
std::vector<std::string> HiddenOf(const std::string &file) {
  std::vector<std::string> out;
  const std::string stem = "." + FileName(file) + ".";
  for (const auto &e : std::filesystem::directory_iterator(DirName(file))) {
    std::string name = e.path().filename().string();
    if (name.rfind(stem, 0) == 0) out.push_back(name);
  }
  return out;
}

class SaveFaults : public PrjCmds {
 protected:
  void SetUp() override {
    PrjCmds::SetUp();
    line_ = StatusLine();
    SetMainQuickHelpLine(line_);
    NewProject("calc");
    prj_ = GetCurrentProject();
    ASSERT_NE(prj_, nullptr);
    /* Large enough for several writes to the disk. */
    std::string header;
    while (header.size() < 40000) header += "/* a line of the project's header code */\n";
    DBG_REPLACE(&prj_->Header, header.c_str());
    /* The generated files' own texts: every one runs past the limit. */
    DBG_REPLACE(&prj_->HFile, std::string(400, 'h').c_str());
    DBG_REPLACE(&prj_->ResCont, ("! " + std::string(400, 'r')).c_str());
    DBG_REPLACE(&prj_->ProResName, "Calc");
    prj_->Options->AutoSaveOn = 1;
    prj_->Options->SaveTime = 2;
    SaveProjectCb(nullptr, nullptr, nullptr);
    ASSERT_TRUE(HoldsProjectLock((dir_ + "calc.prj").c_str()));
    ASSERT_NE(GetDefaultLength("LoadPrjDir"), 0); /* the defaults are in use */
  }
  void TearDown() override {
    StopAutosaveTimer();
    SetMainQuickHelpLine(nullptr);
    PrjCmds::TearDown();
  }

  /* Every writer of the builder's files. */
  std::vector<FileWriter> Writers() {
    const std::string calc = dir_ + "calc.prj", other = dir_ + "other.prj";
    /* The box names the project file and says why it was not written. */
    auto box = [this](const std::string &file) {
      return [this, file] {
        return LastMessage().rfind(Shown(SAVE_AS_ERROR) + file + ": ", 0) == 0 &&
               GetCurrentProject() == prj_;
      };
    };
    auto error_box = [this, box](const std::string &file) {
      return
          [this, named = box(file)] { return named() && TextOf(line_) == GetMessage(SAVE_ERROR); };
    };
    auto status = [this](long id) {
      return [this, id] { return TextOf(line_) == GetMessage(id); };
    };
    auto said = [this](const char *text) {
      return [this, text] { return said_.find(text) != std::string::npos; };
    };
    auto save = [this] { SaveProject(prj_, nullptr, 1); };
    const std::string module = dir_ + "calc_cb.c";
    auto write_module = [module] {
      GenerateCallbackFile(nullptr, const_cast<char *>(module.c_str()), nullptr);
    };
    /* A box names the file that was not written. */
    auto names = [this](const std::string &file) {
      return [this, file] { return LastMessage().find(file + ": ") != std::string::npos; };
    };
    const std::string printed = dir_ + "calc.ps";
    auto print = [printed] {
      PrintRequest job{"calc", "a text to print", "", "", printed.c_str(), 1, 1};
      RunPrintJob(job);
    };
    return {
        {"Save", calc, true, [] { SaveProjectCb(nullptr, nullptr, nullptr); }, error_box(calc),
         save, calc},
        {"Save and close", calc, true, [] { SaveAndCloseCb(nullptr, nullptr, nullptr); },
         error_box(calc), nullptr, calc},
        {"Save and quit", calc, true, [] { SaveAndQuitCb(nullptr, nullptr, nullptr); },
         error_box(calc), nullptr, calc},
        {"the editor's Save project", calc, true,
         [this] {
           EditorRec *ed = EditCreate(main_, "Header", nullptr, EDIT_HEADER, -1, EDIT_CONTEXT_MAIN);
           if (ed) EditSaveProjectQuit(ed);
         },
         box(calc) /* the status went to the editor's own line */, nullptr, calc},
        {"Save as", other, true,
         [this, other] {
           auto *req = DBG_NEW(SaveAsRequest);
           req->path = DBG_STRDUP(other);
           req->dir = DBG_STRDUP(dir_);
           SaveProjectAs(nullptr, req, nullptr);
         },
         [this, named = error_box(other)] {
           return named() && strcmp(prj_->Path, "calc.prj") == 0;
         },
         [this, other] { SaveProject(prj_, other.c_str(), 0); }, other},
        {"autosave", calc + ".sav", true, [this] { AutosaveTimer(main_, nullptr); },
         [this, copy = calc + ".sav"] {
           return TextOf(line_).rfind(
                      std::string(GetMessage(MSG_AUTOSAVE_NOT_WRITTEN)) + " " + copy + ": ", 0) ==
                  0;
         },
         [this] { AutosaveTimer(main_, nullptr); }, calc},
        {"the panic save", dir_ + "Panic.prj", true, [] { RescueProject("boom"); },
         said("nothing saved"), [] { RescueProject("boom"); }, dir_ + "Panic.prj"},
        {"the defaults and recent projects", root_ + "/.quonrc", false,
         [] {
           StoreRecentProjects();
           WriteDefaults();
         },
         said("Can't access"), [] { WriteDefaults(); }, ""},
        {"the Makefile", dir_ + "Makefile", false, [this] { GenerateMakefile(prj_); },
         status(MAKEFILE_ERROR), [this] { GenerateMakefile(prj_); }, ""},
        /* The files generated for the user, all through one writer (the
           program source stands for them off the display): a box names the
           file and says why. */
        {"the program source", dir_ + "calc.c", false, [] { GenerateProject(0); },
         names(dir_ + "calc.c"),
         [] {
           /* No request may reach the display connection the traced child
              shares with the test; run in the test itself, the main window
              comes back afterwards. */
           Widget main = GetMainWindow();
           SetMainWindow(nullptr);
           GenerateProject(0);
           SetMainWindow(main);
         },
         ""},
        {"the plain-text documentation", dir_ + "calc.doc", false, [this] { Gen_Doku(prj_); },
         names(dir_ + "calc.doc"), nullptr, ""},
        {"the HTML documentation", dir_ + "calc.html", false, [this] { GenerateHtml(prj_); },
         names(dir_ + "calc.html"), nullptr, ""},
        {"the resource file", dir_ + "Calc", false, [this] { GenResourceWrite(prj_); },
         names(dir_ + "Calc"), nullptr, ""},
        {"the callback module", module, true, write_module, names(module), write_module, ""},
        {"a print into a file", dir_ + "calc.ps", false, print, names(dir_ + "calc.ps"), nullptr,
         ""},
    };
  }

  /* The writer's file and backup as they were before it ran: new files,
     as a kill may leave the two names on one. */
  void Prepare(const FileWriter &w) {
    for (const std::string &name : HiddenOf(w.file)) unlink((DirName(w.file) + name).c_str());
    unlink(w.file.c_str());
    unlink((w.file + ".BAK").c_str());
    SetQuickHelpLine(line_);
    ASSERT_TRUE(quontest::WriteBytes(w.file, old_));
    ASSERT_TRUE(quontest::WriteBytes(w.file + ".BAK", older_));
    SetQuickHelpText(line_, "");
    said_.clear();
  }

  /* Runs the command, keeping what it prints. The file at the project's
     name is not the one the builder saved (Prepare made it anew): a save
     asks first, and is told to go on. */
  void Run(const std::function<void()> &command) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    command();
    Pump();
    const std::string asked = Shown(PROJECT_NAME_OTHERS_FILE);
    if (!Boxes().empty() && LastMessage().rfind(asked, 0) == 0) {
      Press(Boxes().back(), XmDIALOG_OK_BUTTON);
      Pump();
    }
    said_ = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  }

  Widget line_ = nullptr;
  PrjRec *prj_ = nullptr;
  std::string said_;
  const Bytes old_ = Bytes(300, 'o'), older_ = Bytes(100, 'b');
};

/* A full disk, a read-only directory or a file the user write-protected:
   every writer keeps its file and backup as they were, leaves no new file
   behind, says that it failed, and the work stays in memory. */
TEST_F(SaveFaults, EveryWriterKeepsItsFileOnAFullDiskInAReadOnlyDirectoryOrWriteProtected) {
  const std::string header = prj_->Header;
  struct Fault {
    const char *name;
    std::function<void(const FileWriter &, const std::function<void()> &)> apply;
  } faults[] = {
      {"file-size limit",
       [](const FileWriter &, const std::function<void()> &run) {
         quontest::WithFileSizeLimit(256, run);
       }},
      {"read-only directory",
       [this](const FileWriter &w, const std::function<void()> &run) {
         /* Root may write anywhere: the write runs as another user. */
         chmod(root_.c_str(), 0755);
         chmod(DirName(w.file).c_str(), 0555);
         EXPECT_TRUE(quontest::AsUnprivileged(run));
         chmod(DirName(w.file).c_str(), 0755);
       }},
      {"write-protected file",
       [this](const FileWriter &w, const std::function<void()> &run) {
         /* Another user could replace it: the folder is everyone's. */
         chmod(root_.c_str(), 0755);
         chmod(DirName(w.file).c_str(), 0777);
         chmod(w.file.c_str(), 0444);
         EXPECT_TRUE(quontest::AsUnprivileged(run));
         chmod(w.file.c_str(), 0644);
         chmod(DirName(w.file).c_str(), 0755);
       }},
  };
  for (const Fault &fault : faults) {
    for (const FileWriter &w : Writers()) {
      SCOPED_TRACE(std::string(w.name) + " with a " + fault.name);
      Prepare(w);
      fault.apply(w, [&] { Run(w.command); });
      EXPECT_TRUE(w.said_so()) << "said: " << said_ << "; status: " << TextOf(line_)
                               << "; boxes: " << AllMessages();
      EXPECT_EQ(ReadBytes(w.file), old_);
      EXPECT_EQ(ReadBytes(w.file + ".BAK"), older_);
      EXPECT_EQ(HiddenOf(w.file), std::vector<std::string>{});
      EXPECT_EQ(GetCurrentProject(), prj_);
      EXPECT_EQ(prj_->Header, header);
      for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
      StopAutosaveTimer();
    }
  }
}

/* Another user's file that an ACL lets the builder's user write: every
   writer writes it and it stays its owner's, with its group and ACL, so
   that the owner's next save works; a backup, which the ACL lets the user
   write too, holds the previous file and stays the owner's as well. */
TEST_F(SaveFaults, EveryWriterKeepsTheOwnerOfAFileAnAclLetsItWrite) {
  if (geteuid() != 0) GTEST_SKIP() << "another user's file needs root";
  chmod(root_.c_str(), 0755);
  for (const FileWriter &w : Writers()) {
    if (!w.bare) continue;
    SCOPED_TRACE(w.name);
    Prepare(w);
    chmod(DirName(w.file).c_str(), 0777);
    ASSERT_TRUE(quontest::GrantThroughAcl(w.file)) << "setfacl is missing (Debian package acl)";
    if (w.backup) {
      ASSERT_TRUE(quontest::GrantThroughAcl(w.file + ".BAK"));
    }
    const std::string acl = quontest::AclOf(w.file);
    EXPECT_TRUE(quontest::AsUnprivileged([&] { Run(w.bare); }));
    EXPECT_FALSE(SameSave(ReadBytes(w.file), old_))
        << "not written; said: " << said_ << "; boxes: " << AllMessages();
    struct stat st;
    ASSERT_EQ(stat(w.file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, 0u);
    EXPECT_EQ(quontest::AclOf(w.file), acl);
    if (w.backup) {
      EXPECT_EQ(ReadBytes(w.file + ".BAK"), old_);
      ASSERT_EQ(stat((w.file + ".BAK").c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, 0u);
    }
    for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
    StopAutosaveTimer();
    chmod(DirName(w.file).c_str(), 0755);
  }
}

/* Root may write a file the user write-protected: every writer replaces
   it as a write would, and the new file keeps the permissions. */
TEST_F(SaveFaults, RootReplacesAWriteProtectedFileKeepingItsPermissions) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may write a write-protected file";
  for (const FileWriter &w : Writers()) {
    if (!w.bare) continue;
    SCOPED_TRACE(w.name);
    Prepare(w);
    chmod(w.file.c_str(), 0444);
    Run(w.bare);
    EXPECT_FALSE(SameSave(ReadBytes(w.file), old_)) << "not written";
    struct stat st;
    ASSERT_EQ(stat(w.file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
    StopAutosaveTimer();
    chmod(w.file.c_str(), 0644);
  }
}

/* A writer that died left its hidden file beside the file it wrote (a Quit
   that died, one beside the defaults file in the home folder): the next
   run of that writer removes it, and leaves the user's own hidden files and
   the one a running writer (another builder's) holds. */
TEST_F(SaveFaults, EveryWriterRemovesWhatItsDeadRunsLeft) {
  for (const FileWriter &w : Writers()) {
    if (!w.bare) continue;
    SCOPED_TRACE(w.name);
    Prepare(w);
    ReplacingFile running(w.file);
    ASSERT_NE(running.Stream(), nullptr);
    const std::string hidden = DirName(w.file) + "." + FileName(w.file);
    std::ofstream(hidden + ".quon-tmp-Ab12Cd") << "left by a writer that died";
    std::ofstream(hidden + ".orig00") << "the user's";
    ASSERT_EQ(HiddenOf(w.file).size(), 3u);
    Run(w.bare);
    EXPECT_FALSE(SameSave(ReadBytes(w.file), old_)) << "not written";
    EXPECT_FALSE(Exists(hidden + ".quon-tmp-Ab12Cd"));
    EXPECT_TRUE(Exists(hidden + ".orig00"));
    EXPECT_EQ(HiddenOf(w.file).size(), 2u);
    for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
    StopAutosaveTimer();
    unlink((hidden + ".orig00").c_str());
  }
}

/* The writers that run off the display. Each is stopped and killed at
   every one of its system calls, in runs of its own: a test a writer. */
const char *const kBareWriters[] = {"Save",
                                    "Save as",
                                    "autosave",
                                    "the panic save",
                                    "the defaults and recent projects",
                                    "the Makefile",
                                    "the program source",
                                    "the callback module"};

TEST_F(SaveFaults, EveryWriterThatRunsOffTheDisplayIsStoppedAndKilled) {
  std::vector<std::string> bare;
  for (const FileWriter &w : Writers())
    if (w.bare) bare.push_back(w.name);
  EXPECT_EQ(bare, std::vector<std::string>(std::begin(kBareWriters), std::end(kBareWriters)));
}

class SaveKills : public SaveFaults, public testing::WithParamInterface<const char *> {};

/* The writer stopped before every system call it makes: its file's name
   always holds the previous file or the new one, whole, and the backup the
   previous backup or the previous file. Killed there, it leaves nothing
   but hidden files, which the next open or save of the project, or the
   writer's next run, removes. */
TEST_P(SaveKills, LeavesWholeFilesWhereverItIsStoppedOrKilled) {
  const std::vector<FileWriter> writers = Writers();
  auto found = std::find_if(writers.begin(), writers.end(),
                            [](const FileWriter &w) { return w.name == std::string(GetParam()); });
  ASSERT_NE(found, writers.end()) << GetParam();
  ASSERT_TRUE(found->bare) << GetParam();
  {
    const FileWriter &w = *found;
    auto bare = [&] {
      /* Off the display: the status lines are the test's. */
      SetMainQuickHelpLine(nullptr);
      SetQuickHelpLine(nullptr);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      w.bare();
    };
    Prepare(w);
    std::vector<Bytes> seen, seen_backup;
    int steps = quontest::TraceSystemCalls(bare, [&](int) {
      seen.push_back(ReadBytes(w.file));
      seen_backup.push_back(ReadBytes(w.file + ".BAK"));
    });
    ASSERT_GT(steps, 3) << "the writer could not be traced";
    const Bytes written = ReadBytes(w.file);
    ASSERT_FALSE(SameSave(written, old_)) << "nothing written";
    auto whole = [&](const Bytes &file, const Bytes &backup, int step) {
      const bool is_new = SameSave(file, written);
      EXPECT_TRUE(file == old_ || is_new) << "at step " << step << ": " << file.size() << " bytes";
      if (!w.backup) return;
      EXPECT_TRUE(backup == older_ || backup == old_) << "at step " << step;
      if (is_new) {
        EXPECT_EQ(backup, old_) << "at step " << step;
      }
    };
    for (size_t i = 0; i < seen.size(); i++)
      whole(seen[i], seen_backup[i], static_cast<int>(i + 1));

    ASSERT_TRUE(quontest::KillAtEveryCall(bare, [&] { Prepare(w); }, [&](int kill_at) {
      whole(ReadBytes(w.file), ReadBytes(w.file + ".BAK"), kill_at);
      if (w.project.empty()) {
        /* The writer's next run. */
        Run(w.bare);
        EXPECT_EQ(HiddenOf(w.file), std::vector<std::string>{}) << "killed at step " << kill_at;
        return;
      }
      /* What opening or saving the project does first. */
      int fresh = 0;
      ASSERT_EQ(TakeProjectLock(w.project.c_str(), &fresh), 1);
      EXPECT_EQ(HiddenOf(w.file), std::vector<std::string>{}) << "killed at step " << kill_at;
      if (fresh) ReleaseProjectLock(w.project.c_str());
    }));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, SaveKills, testing::ValuesIn(kBareWriters),
                         [](const testing::TestParamInfo<const char *> &info) {
                           /* "the program source": TheProgramSource */
                           std::string name;
                           bool word = true;
                           for (const char *c = info.param; *c; c++) {
                             const unsigned char ch = static_cast<unsigned char>(*c);
                             if (!isalnum(ch)) {
                               word = true;
                               continue;
                             }
                             name += static_cast<char>(word ? toupper(ch) : ch);
                             word = false;
                           }
                           return name;
                         });

/* Opening or saving a project removes the hidden files that its saves left
   when they died, and only those: never while another builder holds the
   project, never another file's. */
TEST_F(PrjCmds, OpeningOrSavingAProjectRemovesWhatItsDeadSavesLeft) {
  NewProject("calc");
  SaveProjectCb(nullptr, nullptr, nullptr);
  CloseProject(nullptr, nullptr, nullptr);
  const std::string calc = dir_ + "calc.prj";
  const std::vector<std::string> leftovers = {".calc.prj.quon-tmp-Ab12Cd",
                                              ".calc.prj.sav.quon-tmp-x9Y8z7"};
  /* Another file's, the user's own (also a name like a leftover's but for
     the mark) and one of the unmarked kind writers once left. */
  const std::vector<std::string> others = {".other.prj.quon-tmp-Ab12Cd",
                                           ".calc.prj.txt",
                                           "calc.prj.quon-tmp-Ab12Cd",
                                           ".calc.prj.BAK.quon-tmp-Ab12Cd",
                                           ".calc.prj.backup",
                                           ".calc.prj.orig00",
                                           ".calc.prj.Ab12Cd"};
  auto there = [&](const std::vector<std::string> &names) {
    int n = 0;
    for (const std::string &name : names) n += Exists(dir_ + name);
    return n;
  };
  auto leave = [&](const std::vector<std::string> &names) {
    for (const std::string &name : names) std::ofstream(dir_ + name) << "left";
  };
  leave(leftovers);
  leave(others);

  /* Another builder holds the project: its saves may be running. */
  int fd = LockAsAnotherBuilder(calc);
  ASSERT_GE(fd, 0);
  OpenProject(nullptr, const_cast<char *>(calc.c_str()), nullptr);
  Pump();
  EXPECT_EQ(GetCurrentProject(), nullptr);
  for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
  EXPECT_EQ(there(leftovers), 2);
  close(fd);

  /* It has gone: opening clears them. */
  OpenProject(nullptr, const_cast<char *>(calc.c_str()), nullptr);
  ASSERT_NE(GetCurrentProject(), nullptr);
  EXPECT_EQ(there(leftovers), 0);
  EXPECT_EQ(there(others), 7);

  /* Saving too, and Save as clears those of the file it writes. */
  leave(leftovers);
  SaveProjectCb(nullptr, nullptr, nullptr);
  EXPECT_EQ(there(leftovers), 0);
  const std::string other = dir_ + "other.prj";
  SaveAsOkCb(Box(other), nullptr, nullptr);
  Pump();
  ASSERT_STREQ(GetCurrentProject()->Path, other.c_str());
  EXPECT_FALSE(Exists(dir_ + ".other.prj.quon-tmp-Ab12Cd"));
  EXPECT_EQ(there(others), 6);
}

/* A project opened through a symbolic link is the file the link leads to:
   while another builder has that file open and is saving it, opening it
   through the link shows the locked box and takes nothing from the other
   builder's save. Once that builder has gone, the link opens the project
   under the file's own lock. */
TEST_F(PrjCmds, AProjectOpenedThroughALinkIsLockedWithItsFile) {
  NewProject("p");
  SaveProjectCb(nullptr, nullptr, nullptr);
  CloseProject(nullptr, nullptr, nullptr);
  const std::string p = dir_ + "p.prj", q = dir_ + "q.prj";
  ASSERT_EQ(symlink("p.prj", q.c_str()), 0);
  int fd = LockAsAnotherBuilder(p);
  ASSERT_GE(fd, 0);
  const Bytes previous = ReadBytes(p);
  ReplacingFile saving(p, ReplacingFile::KEEP_BACKUP);
  ASSERT_NE(saving.Stream(), nullptr);
  fwrite(previous.data(), 1, previous.size(), saving.Stream());

  OpenProject(nullptr, const_cast<char *>(q.c_str()), nullptr);
  Pump();
  EXPECT_EQ(GetCurrentProject(), nullptr);
  EXPECT_EQ(LastMessage(), Shown(AB_OPEN_ERROR_LOCKED));
  for (Widget b : Boxes()) Press(b, XmDIALOG_OK_BUTTON);
  EXPECT_EQ(LockFiles(dir_), std::vector<std::string>{"p.prj.lock"});
  EXPECT_TRUE(saving.Commit());
  close(fd);

  OpenProject(nullptr, const_cast<char *>(q.c_str()), nullptr);
  ASSERT_NE(GetCurrentProject(), nullptr);
  EXPECT_TRUE(HoldsProjectLock(p.c_str()));
  EXPECT_TRUE(HoldsProjectLock(q.c_str()));
  EXPECT_EQ(LockFiles(dir_), std::vector<std::string>{"p.prj.lock"});
  EXPECT_EQ(AskProjectLock(p.c_str(), 0), 1);
}

}  // namespace
