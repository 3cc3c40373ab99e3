#include "generator/buildrun.h"
#include "generator/errorbench.h"
#include "generator/gencmds.h"
#include "generator/gensource.h"
#include "generator/makefile.h"
#include "generator/progress.h"

#include "designer/editor.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/delete.h"
#include "model/project.h"
#include "model/records.h"
#include "model/saveload.h"
#include "model/tree_builder.h"
#include "shell/cbheader.h"
#include "shell/makecmd.h"
#include "support/files.h"
#include "support/install.h"
#include "support/topwindows.h"
#include "support/xtest.h"
#include "types/kelmo.h"
#include "types/matrix.h"
#include "types/meter.h"
#include "types/plot.h"
#include "types/programfixture.h"
#include "types/scroll_wid.h"
#include "types/table.h"
#include "types/xmhtml.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include "foundation/windows.h"
#include "support/listtext.h"
#include <Xm/TextF.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/Text.h>

#include <sys/stat.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using quontest::FindClientWindow;

std::string FileText(const std::string &path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/* The first viewable window below `top` of the size, depth first. */
Window FindChildOfSize(Display *dpy, Window top, int width, int height) {
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (!XQueryTree(dpy, top, &root, &parent, &kids, &n)) return 0;
  for (unsigned i = 0; i < n && !found; i++) {
    XWindowAttributes a;
    if (XGetWindowAttributes(dpy, kids[i], &a) && a.map_state == IsViewable &&
        a.width == width && a.height == height)
      found = kids[i];
    else
      found = FindChildOfSize(dpy, kids[i], width, height);
  }
  if (kids) XFree(kids);
  return found;
}

/* A click of the first pointer button in the middle of the window. */
void ClickWindow(Display *dpy, Window w) {
  XWindowAttributes a;
  XGetWindowAttributes(dpy, w, &a);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), a.width / 2, a.height / 2, &x, &y,
                        &child);
  XTestFakeMotionEvent(dpy, DefaultScreen(dpy), x, y, CurrentTime);
  XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
  XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
  XSync(dpy, False);
}

/* Standard output of the builder (and so of the programs it starts) goes
   to a file while the object lives. */
class StdoutToFile {
 public:
  explicit StdoutToFile(const std::string &path) {
    fflush(stdout);
    saved_ = dup(1);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    close(fd);
  }
  ~StdoutToFile() {
    fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }

 private:
  int saved_ = -1;
};

const char *kGoodCode =
    "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
    "{\n"
    "  printf(\"button pressed\\n\");\n"
    "  fflush(stdout);\n"
    "}\n";
/* The third line lacks its semicolon. */
const char *kBrokenCode =
    "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
    "{\n"
    "  printf(\"button pressed\\n\")\n"
    "  fflush(stdout);\n"
    "}\n";

class BuildRun : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    ASSERT_FALSE(quontest::InstallTree().empty());
    main_ = quontest::MainWindowForm();
    std::string source = std::string(getenv("QUON_SOURCE_DIR")) + "/tests/golden/mainpush/project.prj";
    path_ = dir_.File("mainpush.prj");
    quontest::WriteBytes(path_, quontest::ReadBytes(source));
    prj_ = DBG_NEW(PrjRec);
    ASSERT_EQ(LoadProject(path_.c_str(), nullptr, prj_, LOAD_ALL, 0), LOAD_READ);
    SetCurrentProject(prj_);
    DBG_REPLACE(&prj_->ProDir, (dir_.Path() + "/").c_str());
    DBG_REPLACE(&prj_->Header, "#include <stdio.h>\n");
    cb_ = prj_->Dialogs->Containers->Widgets->Callbacks;
    ASSERT_NE(cb_, nullptr);
    ASSERT_STREQ(cb_->Name, "pushCb");
  }
  void TearDown() override {
    WbClose();
    if (program_) XKillClient(quontest::Dpy(), program_);
    quontest::PumpUntil([] { return !GenPrjMakeRunning(); }, 60000);
    SetCurrentProject(nullptr);
    DiscardProject(prj_);
    XTest::TearDown();
  }
  /* Make as the menu runs it; answers when make has ended. */
  bool Make() {
    quontest::MakeFlags flags;
    GenPrjMakeCb(main_, reinterpret_cast<XtPointer>(1), nullptr);
    return quontest::PumpUntil([] { return !GenPrjMakeRunning(); }, 120000);
  }
  /* Make, with what the program it starts prints going to the file; true
     when make has ended. */
  bool MakePrinting(const std::string &printed) {
    StdoutToFile out(printed);
    return Make();
  }
  /* Options > Sourcecode options, the Language tab, the language's toggle
     and Ok, as a person chooses them. */
  void ChooseLanguage(int lan) {
    GenPrjDialog_Create(main_, nullptr);
    quontest::Pump();
    Widget box = quontest::NewestBox(main_, "messageBox1");
    ASSERT_NE(box, nullptr);
    // The four tabs share one name: the Language tab by its label.
    WidgetList tabs = nullptr;
    Cardinal n = 0;
    XtVaGetValues(XtNameToWidget(box, "form1"), XmNchildren, &tabs, XmNnumChildren, &n, nullptr);
    Widget tab = nullptr;
    for (Cardinal i = 0; i < n; i++)
      if (quontest::GetLabelText(tabs[i]) == "Language") tab = tabs[i];
    quontest::Click(tab);
    WidgetList pages = nullptr;
    XtVaGetValues(XtNameToWidget(box, "form1.frame1.TabForm"), XmNchildren, &pages, XmNnumChildren,
                  &n, nullptr);
    ASSERT_GE(n, 2u);
    const char *toggles[] = {"*toggleButton1", "*toggleButton2", "*toggleButton3"};
    quontest::Click(XtNameToWidget(pages[1], toggles[lan - 1]));
    quontest::ClickClosing(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
    EXPECT_EQ(prj_->Options->Lan, lan);
  }
  /* The error box over the main window: its text, and the box closed. */
  std::string TakeErrorBox() {
    Widget box = quontest::NewestBox(main_, "Warning");
    if (!box) return std::string();
    std::string text = quontest::MessageText(box);
    XtDestroyWidget(XtParent(box));
    quontest::Pump();
    return text;
  }
  quontest::TempDir dir_;
  quontest::EnvOverride quon_{"QUON", quontest::InstallTree()};
  std::string path_;
  Widget main_ = nullptr;
  PrjRec *prj_ = nullptr;
  CbRec *cb_ = nullptr;
  Window program_ = 0;
};

TEST_F(BuildRun, MakeBuildsAndStartsTheProgramThenListsTheCompilersErrors) {
  Display *dpy = quontest::Dpy();
  DBG_REPLACE(&cb_->Code, kGoodCode);
  std::string printed = dir_.File("printed");
  quontest::StartedProgram started(dir_.File("mainpush"), {printed});
  bool made;
  {
    // The program started at the end of make writes where the builder does.
    StdoutToFile out(printed);
    made = Make();
  }
  ASSERT_TRUE(made);
  EXPECT_NE(FileText(dir_.File("Makefile")).find("QUON ?="), std::string::npos)
      << "the Makefile comes from the installed template";
  EXPECT_EQ(access(dir_.File("mainpush").c_str(), X_OK), 0) << FileText(dir_.File("errorlog"));
  EXPECT_EQ(WbWindow(), nullptr);
  ASSERT_TRUE(quontest::PumpWhileRuns(
      started, [&] { return (program_ = FindClientWindow(dpy, "Prog")); },
      quontest::kFirstWindowMs))
      << started.Told();
  Window button = 0;
  ASSERT_TRUE(quontest::PumpUntil(
      [&] { return (button = FindChildOfSize(dpy, program_, 100, 30)) != 0; }, 20000));
  XRaiseWindow(dpy, program_);
  ClickWindow(dpy, button);
  EXPECT_TRUE(quontest::PumpUntil(
      [&] { return FileText(printed).find("button pressed\n") != std::string::npos; }, 20000))
      << FileText(printed);
  XKillClient(dpy, program_);
  program_ = 0;

  // The callback breaks: the error list shows the compiler's messages and
  // the error leads to the callback's code at the faulty line.
  DBG_REPLACE(&cb_->Code, kBrokenCode);
  ASSERT_TRUE(Make());
  ASSERT_NE(WbWindow(), nullptr);
  Widget list = WbList();
  int count = 0;
  XmStringTable items = nullptr;
  XtVaGetValues(list, XmNitemCount, &count, XmNitems, &items, nullptr);
  int error = -1;
  std::string message;
  for (int i = 0; i < count && error < 0; i++) {
    char *text = nullptr;
    XmStringGetLtoR(items[i], const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text);
    if (text && strstr(text, ": error:")) {
      error = i;
      message = text;
    }
    XtFree(text);
  }
  ASSERT_GE(error, 0) << FileText(dir_.File("errorlog"));
  std::string file;
  int line = 0;
  WbParseLine(message.c_str(), &file, &line);
  EXPECT_EQ(file, "mainpush.c");
  const LineRange &code = cb_->Lines[CB_CODE_LINES];
  ASSERT_TRUE(code.first <= line && line <= code.last) << message;

  XmListSelectPos(list, error + 1, True);
  quontest::Pump();
  ASSERT_NE(cb_->CodeEd, nullptr);
  EXPECT_EQ(cb_->CodeEd->startLine, line - code.first + 1);
  // gcc names the line of the printf that lacks its semicolon.
  EXPECT_EQ(cb_->CodeEd->startLine, 3);
  XtVaGetValues(list, XmNitemCount, &count, XmNitems, &items, nullptr);
  char *marked = nullptr;
  XmStringGetLtoR(items[error], const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &marked);
  EXPECT_EQ(std::string(marked ? marked : ""), "==> " + message);
  XtFree(marked);
  EditDestroy(cb_->CodeEd);

  // Mended again, the next Make closes the list and starts the program.
  DBG_REPLACE(&cb_->Code, kGoodCode);
  quontest::StartedProgram again(dir_.File("mainpush"), {printed});
  {
    StdoutToFile out(printed);
    made = Make();
  }
  ASSERT_TRUE(made);
  EXPECT_EQ(WbWindow(), nullptr);
  EXPECT_TRUE(quontest::PumpWhileRuns(
      again, [&] { return (program_ = FindClientWindow(dpy, "Prog")); },
      quontest::kFirstWindowMs))
      << again.Told();
}

TEST_F(BuildRun, CancelStopsMakeWithEverythingItStarted) {
  std::ofstream(dir_.File("Makefile"))
      << "all:\n\tsleep 60 & echo $$! > sleeper; wait; touch finished\n";
  GenPrjMakeCb(main_, reinterpret_cast<XtPointer>(1), nullptr);
  ASSERT_TRUE(GenPrjMakeRunning());
  Widget box = GenPrjWaitBox();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(quontest::PumpUntil([&] { return !FileText(dir_.File("sleeper")).empty(); }, 20000));
  const quontest::OtherProcess sleeper =
      quontest::KnowProcess(std::stoi(FileText(dir_.File("sleeper"))));
  quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_TRUE(quontest::PumpUntil([] { return !GenPrjMakeRunning(); }, 10000));
  EXPECT_TRUE(quontest::PumpUntil([&] { return quontest::Ended(sleeper); }, 10000));
  quontest::Pump();
  EXPECT_EQ(GenPrjWaitBox(), nullptr);
  EXPECT_EQ(WbWindow(), nullptr);
  EXPECT_EQ(quontest::NewestBox(main_, "Warning"), nullptr);
  EXPECT_NE(access(dir_.File("finished").c_str(), F_OK), 0);
}

TEST_F(BuildRun, AFailedMakeWithoutCompilerMessagesShowsItsOutput) {
  // Closing the wait box leaves the build running; its end still counts.
  std::ofstream(dir_.File("Makefile")) << "all:\n\t@echo no rule for the moon; exit 3\n";
  std::ofstream(dir_.File("errorlog")) << "calc.c:1:1: error: from an earlier build\n";
  Widget previous = GetMainQuickHelpLine();
  Widget line = XtVaCreateManagedWidget("line", xmTextFieldWidgetClass, form_, nullptr);
  SetMainQuickHelpLine(line);
  GenPrjMakeCb(main_, reinterpret_cast<XtPointer>(1), nullptr);
  quontest::Click(XmMessageBoxGetChild(GenPrjWaitBox(), XmDIALOG_CANCEL_BUTTON));
  EXPECT_EQ(GenPrjWaitBox(), nullptr);
  ASSERT_TRUE(quontest::PumpUntil([] { return !GenPrjMakeRunning(); }, 20000));
  quontest::Pump();
  EXPECT_EQ(WbWindow(), nullptr);
  Widget box = quontest::NewestBox(main_, "Warning");
  ASSERT_NE(box, nullptr);
  std::string text = quontest::MessageText(box);
  EXPECT_EQ(text.rfind(GetMessage(MAKE_FAILED), 0), 0u) << text;
  EXPECT_NE(text.find("no rule for the moon"), std::string::npos) << text;
  XtDestroyWidget(XtParent(box));
  EXPECT_EQ(quontest::TextFieldValue(line), "The build failed.") << "not the generation's success";
  SetMainQuickHelpLine(previous);
}

/* A build that leaves a FIFO named errorlog: the error list does not wait
   for a writer of it, and the failure box shows make's own words. */
TEST_F(BuildRun, AnErrorlogThatIsAFifoIsNeverWaitedOn) {
  std::ofstream(dir_.File("Makefile"))
      << "all:\n\t@rm -f errorlog; mkfifo errorlog; echo the compiler is gone; exit 2\n";
  quontest::FifoWatch watch(dir_.File("errorlog"));
  ASSERT_TRUE(Make());
  quontest::Pump();
  EXPECT_FALSE(watch.Waited()) << "the error list waited for a writer of the FIFO";
  EXPECT_EQ(WbWindow(), nullptr);
  const std::string text = TakeErrorBox();
  EXPECT_EQ(text.rfind(GetMessage(MAKE_FAILED), 0), 0u) << text;
  EXPECT_NE(text.find("the compiler is gone"), std::string::npos) << text;
}

/* A program name that would make make call a function is refused when the
   project file is read; Make then asks for a name and runs nothing. */
TEST_F(BuildRun, AProgramNameFromTheFileNeverRunsAsAMakeFunction) {
  DBG_REPLACE(&prj_->ProName, "p$(shell touch marker)");
  std::string saved = dir_.File("named.prj");
  testing::internal::CaptureStdout();
  ASSERT_EQ(SaveProject(prj_, saved.c_str(), 0), 1);
  SetCurrentProject(nullptr);
  DiscardProject(prj_);
  ReleaseProjectLocks();
  prj_ = DBG_NEW(PrjRec);
  ASSERT_EQ(LoadProject(saved.c_str(), nullptr, prj_, LOAD_ALL, 0), LOAD_READ);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\"p$(shell touch marker)\" is refused"), std::string::npos) << out;
  SetCurrentProject(prj_);
  DBG_REPLACE(&prj_->ProDir, (dir_.Path() + "/").c_str());
  ASSERT_TRUE(Make());
  EXPECT_NE(access(dir_.File("marker").c_str(), F_OK), 0);
  Widget box = quontest::NewestBox(main_, "Warning");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box), GetMessage(GEN_NO_PROGRAM_NAME));
  XtDestroyWidget(XtParent(box));
}

/* A callback name from the project file that cannot name a function is
   read with its code: Make and Generate refuse with a box that names it,
   write no source and run nothing; renamed, the callback builds. */
TEST_F(BuildRun, ACallbackNameFromTheFileThatNamesNoFunctionStopsTheBuild) {
  // The file's name was changed by hand; the code still reads "pushCb".
  const std::string name = "p$(shell touch marker)";
  const std::string code = kGoodCode;
  DBG_REPLACE(&cb_->Name, name.c_str());
  DBG_REPLACE(&cb_->Code, code.c_str());
  std::string saved = dir_.File("named.prj");
  ASSERT_EQ(SaveProject(prj_, saved.c_str(), 0), 1);
  SetCurrentProject(nullptr);
  DiscardProject(prj_);
  ReleaseProjectLocks();
  prj_ = DBG_NEW(PrjRec);
  testing::internal::CaptureStdout();
  ASSERT_EQ(LoadProject(saved.c_str(), nullptr, prj_, LOAD_ALL, 0), LOAD_READ);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(std::string(GetMessage(CALLBACK_NAME_READ_UNUSABLE)) + " \"" + name + "\""),
            std::string::npos)
      << out;
  SetCurrentProject(prj_);
  DBG_REPLACE(&prj_->ProDir, (dir_.Path() + "/").c_str());
  cb_ = prj_->Dialogs->Containers->Widgets->Callbacks;
  ASSERT_STREQ(cb_->Name, name.c_str());
  ASSERT_STREQ(cb_->Code, code.c_str());

  const std::string refusal =
      std::string(GetMessage(GEN_BAD_CALLBACK_NAME)) + "\n\n\"" + name +
      "\" (activateCallback, pushButton): " + GetMessage(CALLBACK_NAME_NO_IDENTIFIER);
  // Make, Generate with Make's checks, and Generate.
  const std::function<void()> commands[] = {
      [this] { GenPrjMakeCb(main_, reinterpret_cast<XtPointer>(1), nullptr); },
      [this] { GenPrjMakeCb(main_, nullptr, nullptr); },
      [this] { GenPrjSourceCb(main_, nullptr, nullptr); },
  };
  for (const auto &command : commands) {
    command();
    EXPECT_FALSE(GenPrjMakeRunning());
    EXPECT_EQ(GenProgressDialog(), nullptr);
    Widget box = quontest::NewestBox(main_, "Warning");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(quontest::MessageText(box), refusal);
    XtDestroyWidget(XtParent(box));
  }
  // The generator itself writes nothing either.
  EXPECT_EQ(GenerateProject(0), 0);
  if (Widget box = quontest::NewestBox(main_, "Warning")) XtDestroyWidget(XtParent(box));
  EXPECT_NE(access(dir_.File("mainpush.c").c_str(), F_OK), 0);
  EXPECT_NE(access(dir_.File("Makefile").c_str(), F_OK), 0);
  EXPECT_NE(access(dir_.File("marker").c_str(), F_OK), 0);

  // Renamed as the callback editor renames it, the program builds.
  char *renamed = SetHeaderFuncName(cb_->Code, "pushCb", prj_->Options->Lan);
  DBG_REPLACE(&cb_->Code, renamed);
  DbgFree(renamed, __FILE__, __LINE__);
  DBG_REPLACE(&cb_->Name, "pushCb");
  ASSERT_EQ(GenerateProject(0), 1);
  ASSERT_EQ(GenerateMakefile(prj_), 1);
  std::string made;
  EXPECT_EQ(quontest::BuildWithMake(dir_.Path(), &made), 0) << made;
  EXPECT_EQ(access(dir_.File("mainpush").c_str(), X_OK), 0) << made;
  EXPECT_NE(access(dir_.File("marker").c_str(), F_OK), 0);
}

/* In a UTF-8 locale gcc quotes with typographic marks the builder's fonts
   cannot show: make runs in the C locale, so the error list and the
   failure box get plain quotes. */
TEST_F(BuildRun, CompilerMessagesComeInPlainAsciiWhateverTheLocale) {
  quontest::EnvOverride all("LC_ALL", "C.utf8");
  quontest::EnvOverride lang("LANG", "C.utf8");
  std::ofstream(dir_.File("bad.c")) << "int f(void) { return x; }\n";
  auto ascii = [](const std::string &text) {
    for (unsigned char c : text)
      if (c >= 0x80) return false;
    return true;
  };
  for (bool toErrorlog : {true, false}) {
    std::ofstream(dir_.File("Makefile"))
        << "all:\n\t@cc -c bad.c -o bad.o" << (toErrorlog ? " 2> errorlog" : " 2>&1")
        << " ; exit 1\n";
    ASSERT_TRUE(Make());
    quontest::Pump();
    std::string shown;
    if (toErrorlog) {
      ASSERT_NE(WbWindow(), nullptr);
      int count = 0;
      XmStringTable items = nullptr;
      XtVaGetValues(WbList(), XmNitemCount, &count, XmNitems, &items, nullptr);
      for (int i = 0; i < count; i++) {
        char *text = nullptr;
        XmStringGetLtoR(items[i], const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text);
        shown += std::string(text ? text : "") + "\n";
        XtFree(text);
      }
      WbClose();
    } else {
      Widget box = quontest::NewestBox(main_, "Warning");
      ASSERT_NE(box, nullptr);
      shown = quontest::MessageText(box);
      XtDestroyWidget(XtParent(box));
    }
    EXPECT_NE(shown.find("'x' undeclared"), std::string::npos) << shown;
    EXPECT_TRUE(ascii(shown)) << shown;
  }
}

/* Each Make builds and starts the program just generated, also after a
   change of language: the source Quon generated in the language left goes,
   so make's suffix rules cannot take it (".c" before ".cc") and answer
   "Nothing to be done" with the old program. To C++ and back, K&R too. */
TEST_F(BuildRun, ASwitchOfLanguageBuildsAndRunsTheNewProgram) {
  DBG_REPLACE(&prj_->Header, "#include <stdio.h>\n#include <stdlib.h>\n");
  // The callback runs in the finalisation, before any window is shown.
  DBG_REPLACE(&prj_->Dialogs->Finit, "  pushCb(NULL, NULL, NULL);\n  exit(0);\n");
  const struct Step {
    int lan;
    const char *word, *language;
  } steps[] = {{LAN_ANSI_C, "first", "C"}, {LAN_CPP, "second", "C++"}, {LAN_ANSI_C, "third", "C"},
               {LAN_KR_C, "fourth", "C"},  {LAN_CPP, "fifth", "C++"},  {LAN_KR_C, "sixth", "C"}};
  for (const Step &step : steps) {
    SCOPED_TRACE(step.word);
    ChooseLanguage(step.lan);
    const std::string code = std::string(
                                 "static void pushCb(Widget parent, XtPointer data, "
                                 "XmPushButtonCallbackStruct *cbs)\n{\n#ifdef __cplusplus\n"
                                 "  printf(\"%s build as C++\\n\", \"") +
                             step.word + "\");\n#else\n  printf(\"%s build as C\\n\", \"" +
                             step.word + "\");\n#endif\n  fflush(stdout);\n}\n";
    DBG_REPLACE(&cb_->Code, code.c_str());
    const std::string printed = dir_.File(std::string("printed-") + step.word);
    ASSERT_TRUE(MakePrinting(printed));
    EXPECT_EQ(WbWindow(), nullptr) << FileText(dir_.File("errorlog"));
    const std::string line = std::string(step.word) + " build as " + step.language + "\n";
    EXPECT_TRUE(quontest::PumpUntil([&] { return FileText(printed) == line; }, 20000))
        << FileText(printed);
    const bool cpp = step.lan == LAN_CPP;
    EXPECT_EQ(access(dir_.File(cpp ? "mainpush.cc" : "mainpush.c").c_str(), F_OK), 0);
    EXPECT_NE(access(dir_.File(cpp ? "mainpush.c" : "mainpush.cc").c_str(), F_OK), 0)
        << "the source of the language left is gone";
  }
}

/* A source of the other language that Quon did not generate stays, and
   Make refuses to build beside it: make would take it for the program. */
TEST_F(BuildRun, ASourceOfTheOtherLanguageThatIsNotQuonsStopsMake) {
  DBG_REPLACE(&cb_->Code, kGoodCode);
  prj_->Options->FirstTime = 0;
  prj_->Options->Lan = LAN_CPP;
  const std::string mine = "int main(void) { return 0; }\n";
  std::ofstream(dir_.File("mainpush.c")) << mine;
  ASSERT_TRUE(Make());
  EXPECT_FALSE(GenPrjMakeRunning());
  const std::string text = TakeErrorBox();
  EXPECT_EQ(text, std::string(GetMessageNl(GEN_OTHER_SOURCE)) + "\n\n" + dir_.File("mainpush.c"));
  EXPECT_EQ(FileText(dir_.File("mainpush.c")), mine);
  EXPECT_NE(access(dir_.File("mainpush").c_str(), F_OK), 0) << "nothing was built";
}

/* A generation that fails (here its source cannot be written: a directory
   has its name) starts no make, which would build what stands there, and
   says why. */
TEST_F(BuildRun, AFailedGenerationStartsNoMake) {
  DBG_REPLACE(&cb_->Code, kGoodCode);
  prj_->Options->FirstTime = 0;
  ASSERT_EQ(mkdir(dir_.File("mainpush.c").c_str(), 0755), 0);
  ASSERT_TRUE(Make());
  EXPECT_FALSE(GenPrjMakeRunning());
  EXPECT_EQ(TakeErrorBox(),
            std::string(GetMessageNl(FILE_NOT_REGULAR)) + "\n\n" + dir_.File("mainpush.c"));
  EXPECT_NE(access(dir_.File("errorlog").c_str(), F_OK), 0) << "make ran";
  EXPECT_NE(access(dir_.File("mainpush").c_str(), F_OK), 0) << "nothing was built";
  rmdir(dir_.File("mainpush.c").c_str());
}

/* Widgets with headers and libraries of their own, placed in a project
   built before without them: the next Make generates their includes and
   links their libraries, the 3-D view's as well, whose include option the
   first build cleared, and the program runs with all of them. */
TEST_F(BuildRun, WidgetsPlacedAfterTheFirstBuildBringTheirIncludesAndLibraries) {
  DBG_REPLACE(&prj_->Header,
              "#include <stdio.h>\n#include <stdlib.h>\n#include <X11/IntrinsicP.h>\n");
  DBG_REPLACE(&prj_->Dialogs->Finit, "  printf(\"without\\n\");\n  fflush(stdout);\n  exit(0);\n");
  DBG_REPLACE(&cb_->Code, kGoodCode);
  std::string printed = dir_.File("printed-without");
  ASSERT_TRUE(MakePrinting(printed));
  EXPECT_TRUE(quontest::PumpUntil([&] { return FileText(printed) == "without\n"; }, 20000))
      << FileText(printed) << FileText(dir_.File("errorlog"));
  ASSERT_EQ(prj_->Options->GenZelv, 0) << "the first build's defaults";
  const std::string firstMakefile = FileText(dir_.File("Makefile"));

  const struct {
    const char *id;
    int typ;
  } placed[] = {{"view", WT_KELMO},       {"grid", WT_TABLE},       {"gauge", WT_METER},
                {"chart", WT_SCROLL_WID}, {"amount", WT_NUM_ENTRY}, {"tree", WT_LISTTREE},
                {"plot", WT_PLOT},        {"matrix", WT_MATRIX},    {"page", WT_XMHTML}};
  std::string finit = "  {\n    Widget all[9];\n    int i;\n";
  int i = 0;
  for (const auto &w : placed) {
    quontest::ProgramWidget(prj_->Dialogs->Containers, w.id, w.typ, 10, 70, 290, 190);
    finit += "    all[" + std::to_string(i++) + "] = " + w.id + ";\n";
  }
  finit +=
      "    for (i = 0; i < 9; i++)\n"
      "      printf(\"%s %s\\n\", XtName(all[i]), XtClass(all[i])->core_class.class_name);\n"
      "    fflush(stdout);\n    exit(0);\n  }\n";
  DBG_REPLACE(&prj_->Dialogs->Finit, finit.c_str());
  printed = dir_.File("printed-with");
  ASSERT_TRUE(MakePrinting(printed));
  EXPECT_EQ(WbWindow(), nullptr) << FileText(dir_.File("errorlog"));
  const std::string classes =
      "view Scene\ngrid XsTable\ngauge XsMeter\nchart XwScroll\namount XsNumberEntry\n"
      "tree ListTree\nplot SciPlot\nmatrix XbaeMatrix\npage XmHTML\n";
  EXPECT_TRUE(quontest::PumpUntil([&] { return FileText(printed) == classes; }, 20000))
      << FileText(printed);
  EXPECT_NE(FileText(dir_.File("mainpush.c")).find("#include <Zelv/Scene.h>\n"), std::string::npos);
  EXPECT_NE(FileText(dir_.File("Makefile")).find("-lZelv "), std::string::npos);
  // The libraries went into the LIBS line alone: the template's comment
  // that names "-lXquon " reads as before.
  auto lines = [](const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  const std::vector<std::string> before = lines(firstMakefile),
                                 after = lines(FileText(dir_.File("Makefile")));
  ASSERT_EQ(after.size(), before.size());
  int changed = 0;
  for (size_t i = 0; i < before.size(); i++) {
    if (after[i] == before[i]) continue;
    changed++;
    EXPECT_EQ(after[i].rfind("LIBS = ", 0), 0u) << after[i];
  }
  EXPECT_EQ(changed, 1);
  EXPECT_NE(firstMakefile.find("\"-lXquon \" in LIBS."), std::string::npos) << firstMakefile;
}

/* Build's edit of the link line replaces the Makefile whole or not at all:
   on a disk that fills up (a file-size limit) the Makefile stays as it was,
   an error box says why, and make is not started. */
TEST_F(BuildRun, ALinkLineEditThatCannotBeWrittenLeavesTheMakefileAndSaysSo) {
  DBG_REPLACE(&cb_->Code, kGoodCode);
  // A table needs the widget library, which the template's link line lacks.
  quontest::ProgramWidget(prj_->Dialogs->Containers, "grid", WT_TABLE, 10, 70, 290, 190);
  ASSERT_EQ(GenerateMakefile(prj_), 1);
  const std::string before = FileText(dir_.File("Makefile"));
  ASSERT_GT(before.size(), 400u);
  ASSERT_EQ(before.find("-lWidgets"), std::string::npos);
  const int entries = dir_.Count();
  quontest::WithFileSizeLimit(
      200, [&] { GenPrjMakeCb(main_, reinterpret_cast<XtPointer>(1), nullptr); });
  EXPECT_FALSE(GenPrjMakeRunning()) << "make was not started";
  EXPECT_EQ(FileText(dir_.File("Makefile")), before);
  EXPECT_EQ(dir_.Count(), entries) << "no temporary file left";
  EXPECT_EQ(TakeErrorBox(), std::string(GetMessageNl(MAKEFILE_NOT_WRITTEN)) + "\n\n" +
                                dir_.File("Makefile") + ": " + strerror(EFBIG));
  // Without the limit the next Make links the library and builds.
  quontest::StartedProgram started(dir_.File("mainpush"));
  ASSERT_TRUE(Make());
  EXPECT_NE(FileText(dir_.File("Makefile")).find("-lWidgets "), std::string::npos);
  EXPECT_EQ(access(dir_.File("mainpush").c_str(), X_OK), 0) << FileText(dir_.File("errorlog"));
  Display *dpy = quontest::Dpy();
  EXPECT_TRUE(quontest::PumpWhileRuns(
      started, [&] { return (program_ = FindClientWindow(dpy, "Prog")); },
      quontest::kFirstWindowMs))
      << started.Told();
}

/* A Makefile that is a FIFO (or a directory) is neither read nor written:
   Build, the Makefile command and the Makefile editor each say so at once
   in an error box and touch nothing; none of them waits on the FIFO. */
TEST_F(BuildRun, AMakefileThatIsNoPlainFileIsRefusedByEveryReader) {
  const std::string path = dir_.File("Makefile");
  const std::string refusal = std::string(GetMessageNl(MAKEFILE_NOT_REGULAR)) + "\n\n" + path;
  const std::function<void()> readers[] = {
      [this] { GenPrjMakeCb(main_, reinterpret_cast<XtPointer>(1), nullptr); },
      [this] { MakefileCb(main_, nullptr, nullptr); },
      [this] {
        EXPECT_EQ(EditCreate(main_, "Makefile", nullptr, EDIT_MAKEFILE, -1, EDIT_CONTEXT_MAIN),
                  nullptr);
      },
  };
  const int entries = dir_.Count();
  for (bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "FIFO" : "directory");
    ASSERT_EQ(fifo ? mkfifo(path.c_str(), 0600) : mkdir(path.c_str(), 0700), 0);
    for (size_t i = 0; i < sizeof readers / sizeof readers[0]; i++) {
      SCOPED_TRACE(i);
      quontest::FifoWatch watch(path);
      readers[i]();
      quontest::Pump();
      EXPECT_FALSE(GenPrjMakeRunning());
      EXPECT_EQ(TakeErrorBox(), refusal);
      EXPECT_FALSE(watch.Waited()) << "the reader waited on the FIFO";
      quontest::PumpUntil([] { return !GenPrjMakeRunning(); }, 60000);
    }
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_EQ(fifo, S_ISFIFO(st.st_mode));
    EXPECT_EQ(dir_.Count(), entries + 1) << "nothing but the Makefile was made";
    rmdir(path.c_str());
    unlink(path.c_str());
  }
}

/* A Makefile that is a link leading nowhere stays a link: Build writes the
   file it names and builds with it. */
TEST_F(BuildRun, ADanglingLinkNamedMakefileStaysALink) {
  DBG_REPLACE(&cb_->Code, kGoodCode);
  quontest::TempDir shared;
  const std::string target = shared.File("Makefile.shared");
  ASSERT_EQ(symlink(target.c_str(), dir_.File("Makefile").c_str()), 0);
  quontest::StartedProgram started(dir_.File("mainpush"));
  ASSERT_TRUE(Make());
  struct stat st;
  ASSERT_EQ(lstat(dir_.File("Makefile").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_NE(FileText(target).find("ALL = mainpush"), std::string::npos);
  EXPECT_EQ(access(dir_.File("mainpush").c_str(), X_OK), 0) << FileText(dir_.File("errorlog"));
  Display *dpy = quontest::Dpy();
  EXPECT_TRUE(quontest::PumpWhileRuns(
      started, [&] { return (program_ = FindClientWindow(dpy, "Prog")); },
      quontest::kFirstWindowMs))
      << started.Told();
}

TEST_F(BuildRun, GenerateInModeZeroSetsTheDefaultsAndTheResourceName) {
  DBG_REPLACE(&prj_->ProResName, "");
  prj_->Options->FirstTime = 1;
  prj_->Options->GenMath = 1;
  GenPrjMakeCb(main_, nullptr, nullptr);
  EXPECT_STREQ(prj_->ProResName, "Mainpush");
  EXPECT_EQ(prj_->Options->FirstTime, 0);
  EXPECT_EQ(prj_->Options->GenMath, 0);
  ASSERT_NE(GenProgressDialog(), nullptr);
  // The display runs its one generation and closes.
  EXPECT_TRUE(quontest::PumpUntil([] { return GenProgressDialog() == nullptr; }, 20000));
  EXPECT_NE(FileText(dir_.File("mainpush.c")).find("pushCb"), std::string::npos);
  EXPECT_EQ(access(dir_.File("Makefile").c_str(), F_OK), -1) << "Generate runs no make";
}

TEST(LinkOptions, WidgetLibrariesAreAddedOnceAndTheSceneLibraryFollowsTheOption) {
  using namespace treetest;
  quontest::TempDir dir;
  std::string path = dir.File("Makefile");
  std::ofstream(path) << "LIBS = -lXquon -lXm\n";
  PrjRec *prj = Prj();
  DlgRec *dlg = Append(&prj->Dialogs, Dlg("d"));
  dlg->Containers = Ct("form");
  Put(dlg->Containers, W("table", 29));
  Put(dlg->Containers, W("plot", 31));
  GenPrjAddWidgetLibraries(path.c_str(), prj);
  EXPECT_EQ(FileText(path), "LIBS = -lXquon  -lsciplot  -lWidgets -lXm\n");
  GenPrjAddWidgetLibraries(path.c_str(), prj);
  EXPECT_EQ(FileText(path), "LIBS = -lXquon  -lsciplot  -lWidgets -lXm\n");
  GenPrjAdjustZelvLink(path.c_str(), 1);
  EXPECT_EQ(FileText(path), "LIBS = -lXquon  -lZelv  -lsciplot  -lWidgets -lXm\n");
  GenPrjAdjustZelvLink(path.c_str(), 1);
  EXPECT_EQ(FileText(path), "LIBS = -lXquon  -lZelv  -lsciplot  -lWidgets -lXm\n");
  GenPrjAdjustZelvLink(path.c_str(), 0);
  EXPECT_EQ(FileText(path), "LIBS = -lXquon          -lsciplot  -lWidgets -lXm\n");
  // Without the anchor nothing changes.
  std::ofstream(path) << "LIBS = -lXm\n";
  GenPrjAddWidgetLibraries(path.c_str(), prj);
  GenPrjAdjustZelvLink(path.c_str(), 1);
  EXPECT_EQ(FileText(path), "LIBS = -lXm\n");
  DiscardProject(prj);
}

}  // namespace
