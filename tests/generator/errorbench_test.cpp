#include "generator/errorbench.h"

#include "designer/editor.h"
#include "generator/buildrun.h"
#include "generator/gensource.h"
#include "generator/makefile.h"
#include "foundation/catalogue.h"
#include "model/codewriter.h"
#include "model/delete.h"
#include "model/namecheck.h"
#include "foundation/dbg.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "shell/queries.h"
#include "support/files.h"
#include "support/install.h"
#include "support/xtest.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/Shell.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/PushBG.h>
#include <Xm/Text.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace treetest;

// Whether the text quotes the name as the compiler does (in the C locale,
// or in a UTF-8 one).
bool Quoted(const std::string &text, const std::string &name) {
  return text.find("'" + name + "'") != std::string::npos ||
         text.find("\xe2\x80\x98" + name + "\xe2\x80\x99") != std::string::npos;
}

std::vector<std::string> Items(Widget list) {
  int count = 0;
  XmStringTable items = nullptr;
  XtVaGetValues(list, XmNitemCount, &count, XmNitems, &items, nullptr);
  std::vector<std::string> out;
  for (int i = 0; i < count; i++) {
    char *text = nullptr;
    XmStringGetLtoR(items[i], const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text);
    out.push_back(text ? text : "");
    XtFree(text);
  }
  return out;
}

/* A project with a dialog (Init at generated lines 13-20, creation code at
   30-40) and a push button whose callback's code stands at 50-55. */
class ErrorBench : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    main_ = quontest::MainWindowForm();
    prj_ = Prj();
    prj_->ProDir = S((dir_.Path() + "/").c_str());
    prj_->ProName = S("calc");
    dlg_ = Append(&prj_->Dialogs, Dlg("MainDlg"));
    dlg_->Init = S("int a;\nint b;\nint c;\nint d;\nint e;\nint f;\n");
    dlg_->Containers = Ct("form");
    WidRec *push = Put(dlg_->Containers, W("push"));
    cb_ = AddCb(push, Cb("pushCb", "static void pushCb(Widget w)\n{\n  oops\n}\n"));
    for (LineRange &r : dlg_->Lines) r = {-1, -1};
    for (LineRange &r : cb_->Lines) r = {-1, -1};
    prj_->HeaderLines = {-1, -1};
    dlg_->Lines[DLG_INIT_LINES] = {13, 20};
    dlg_->Lines[DLG_CREATE_LINES] = {30, 40};
    cb_->Lines[CB_PROTO_LINES] = {8, 8};
    cb_->Lines[CB_CODE_LINES] = {50, 55};
    SetCurrentProject(prj_);
  }
  void TearDown() override {
    WbClose();
    quontest::DestroyPopups(main_);
    if (dlg_->InitEd) EditDestroy(dlg_->InitEd);
    if (cb_->CodeEd) EditDestroy(cb_->CodeEd);
    quontest::Pump();
    SetCurrentProject(nullptr);
    DiscardProject(prj_);
    XTest::TearDown();
  }
  void Errorlog(const std::string &text) { std::ofstream(dir_.File("errorlog")) << text; }
  // The dialog, the push button and its callback made a program.
  void MakeBuildable() {
    DBG_REPLACE(&dlg_->Init, nullptr);
    dlg_->Main = 1;
    dlg_->Width = 200;
    dlg_->Height = 100;
    prj_->ProResName = S("Calc");
    prj_->Options->GenMain = 1;
    dlg_->Containers->Self->Typ = 1002;
    dlg_->Containers->Self->Active = 1;
    dlg_->Containers->Self->Right = 200;
    dlg_->Containers->Self->Bottom = 100;
    WidRec *push = dlg_->Containers->Widgets;
    push->Active = 1;
    push->Right = 80;
    push->Bottom = 30;
    cb_->Generate = 1;
    cb_->CbTyp = S("activateCallback");
    cb_->Type = S("XtPointer");
  }
  // Another push button of the dialog with a callback of that name and
  // code.
  CbRec *AddButton(const std::string &id, const char *name, const std::string &code) {
    WidRec *push = Put(dlg_->Containers, W(id.c_str()));
    push->Active = 1;
    push->Top = 40;
    push->Right = 80;
    push->Bottom = 70;
    CbRec *cb = AddCb(push, Cb(name, code.c_str()));
    cb->Generate = 1;
    cb->CbTyp = S("activateCallback");
    cb->Type = S("XtPointer");
    for (LineRange &r : cb->Lines) r = {-1, -1};
    return cb;
  }
  // Generates the program in the language and builds it with make; for
  // each compiler error, in order, the callback whose code it opens (for a
  // project function's code "function" and its number, for the dialog's
  // Init and Finit "Init" and "Finit") and the line it opens it at ("" and
  // 0 when it opens none).
  std::vector<std::pair<std::string, int>> OpenedByBuild(int lan, std::string *out) {
    quontest::EnvOverride quon("QUON", quontest::InstallTree());
    std::vector<std::pair<std::string, int>> opened;
    // make would take a source of another language left from before.
    for (const char *file : {"calc.c", "calc.cc", "calc.o", "calc", "errorlog"})
      unlink(dir_.File(file).c_str());
    prj_->Options->Lan = lan;
    SetCodeLine(1);
    EXPECT_EQ(GenerateProject(0), 1);
    EXPECT_EQ(GenerateMakefile(prj_), 1);
    GenPrjAddWidgetLibraries(dir_.File("Makefile").c_str(), prj_);
    out->clear();
    const bool built = quontest::BuildWithMake(dir_.Path(), out) == 0;
    std::stringstream lines(*out);
    for (std::string l; std::getline(lines, l);) {
      if (l.find("error:") == std::string::npos) continue;
      std::string file;
      int line = -2;
      WbParseLine(l.c_str(), &file, &line);
      WbOpenElementAtLine(file.c_str(), line);
      quontest::Pump();
      std::pair<std::string, int> found{"", 0};
      ForEachProjectCallback(prj_, [&](CbRec *cb) {
        if (!cb->CodeEd) return;
        found = {cb->Name, cb->CodeEd->startLine};
        EditDestroy(cb->CodeEd);
      });
      for (int i = 0; i < prj_->FuncCount; i++) {
        if (!prj_->FuncCodeEd[i]) continue;
        found = {Function(i), prj_->FuncCodeEd[i]->startLine};
        EditDestroy(prj_->FuncCodeEd[i]);
      }
      for (auto part :
           {std::make_pair("Init", &dlg_->InitEd), std::make_pair("Finit", &dlg_->FinitEd)}) {
        if (!*part.second) continue;
        found = {part.first, (*part.second)->startLine};
        EditDestroy(*part.second);
      }
      quontest::Pump();
      EXPECT_NE(found.first, "") << l;
      opened.push_back(found);
    }
    EXPECT_EQ(built, opened.empty()) << *out;
    return opened;
  }
  static std::string Function(int i) { return "function " + std::to_string(i); }
  // Builds the program in the language without a compiler error; the
  // generation names no code under the message `noHead` and leaves no box.
  void ExpectCleanBuild(int lan, std::string *out, long noHead) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(OpenedByBuild(lan, out), (std::vector<std::pair<std::string, int>>{})) << *out;
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find(GetMessage(noHead)), std::string::npos) << printed;
    EXPECT_EQ(quontest::NewestBox(main_, "Warning"), nullptr);
  }
  // Runs the program built (make's output `out`) until it ends by itself,
  // with status 0; it writes what it prints into the file "ran". With
  // `click` a person clicks the first push button once the program shows.
  void RunBuiltProgram(const std::string &out, bool click = false) {
    ASSERT_EQ(access(dir_.File("calc").c_str(), X_OK), 0) << out;
    quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
    quontest::RunningProgram program(dir_.File("calc"), dir_.File("ran"));
    ASSERT_TRUE(program.Started());
    if (click) {
      const std::string window = program.Window("Calc");
      ASSERT_NE(window, "") << "the program never showed: " << program.Told();
      std::string said;
      EXPECT_EQ(quontest::Capture({"xdotool", "mousemove", "--sync", "--window", window, "40", "15",
                                   "click", "1"},
                                  &said, true),
                0)
          << said;
    }
    const int status = program.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // The lines of the fixture's callback's code that its compiler errors
  // open, in order.
  std::vector<int> LinesOpenedByBuild(int lan, std::string *out) {
    std::vector<int> lines;
    for (const auto &opened : OpenedByBuild(lan, out)) {
      EXPECT_EQ(opened.first, cb_->Name);
      if (opened.first == cb_->Name) lines.push_back(opened.second);
    }
    return lines;
  }
  // The error list's notes on a function's macro, each with the index of
  // its first line and its lines joined as a person reads them (its later
  // lines are indented). Each line fits the list's width, also when it is
  // marked as the current line.
  std::vector<std::pair<size_t, std::string>> ListedMacroNotes() {
    Widget list = WbList();
    const std::vector<std::string> items = Items(list);
    XmRenderTable fonts = nullptr;
    Dimension width = 0, margin = 0, shadow = 0, highlight = 0;
    XtVaGetValues(list, XmNrenderTable, &fonts, XmNwidth, &width, XmNlistMarginWidth, &margin,
                  XmNshadowThickness, &shadow, XmNhighlightThickness, &highlight, nullptr);
    const int shown = width - 2 * (margin + shadow + highlight);
    std::vector<std::pair<size_t, std::string>> notes;
    for (size_t k = 0; k < items.size(); k++) {
      if (items[k].find(" is a macro of ") == std::string::npos) continue;
      std::string note = items[k];
      for (size_t m = k; m < items.size() && (m == k || items[m].compare(0, 4, "    ") == 0); m++) {
        if (m > k) note += " " + items[m].substr(4);
        XmString marked = XmStringCreateLocalized(const_cast<char *>(("==> " + items[m]).c_str()));
        EXPECT_LE(XmStringWidth(fonts, marked), shown) << items[m];
        XmStringFree(marked);
      }
      notes.emplace_back(k, note);
    }
    return notes;
  }
  quontest::TempDir dir_;
  Widget main_ = nullptr;
  PrjRec *prj_ = nullptr;
  DlgRec *dlg_ = nullptr;
  CbRec *cb_ = nullptr;
};

TEST(ErrorLine, FileAndNumber) {
  struct Case {
    const char *message, *file;
    int line;
  } cases[] = {
      {"calc.c:42:7: error: expected ';'", "calc.c", 42},
      {"calc.c: In function 'pushCb':", "calc.c", -2},
      {"calc.c:  -3: odd", "calc.c", -3},
      {"calc.c:+12", "calc.c", 12},
      {"no colon here", "", -2},
      {"calc.c:", "", -2},
      {"", "", -2},
  };
  for (const Case &c : cases) {
    std::string file = "stale";
    int line = 0;
    WbParseLine(c.message, &file, &line);
    EXPECT_EQ(file, c.file) << c.message;
    EXPECT_EQ(line, c.line) << c.message;
  }
}

TEST_F(ErrorBench, EmptyOrMissingLogShowsNothing) {
  EXPECT_EQ(WbShowErrors(main_, "errorlog"), 0);
  Errorlog("");
  EXPECT_EQ(WbShowErrors(main_, "errorlog"), 0);
  EXPECT_EQ(WbWindow(), nullptr);
}

TEST_F(ErrorBench, NextAndPreviousWrapAndMarkEachLineOnce) {
  Errorlog("calc.c:1:1: x\ncalc.c:2:1: y\ncalc.c:3:1: z\n");
  ASSERT_EQ(WbShowErrors(main_, "errorlog"), 1);
  Widget list = WbList();
  ASSERT_EQ(Items(list).size(), 3u);
  EXPECT_EQ(WbCurrent(), -1);
  std::vector<int> visited;
  for (int i = 0; i < 4; i++) {
    WbNext();
    visited.push_back(WbCurrent());
    // Lines 1 to 3 are in no code text: each opens the box, which goes.
    if (Widget box = quontest::NewestBox(main_, "Warning")) XtDestroyWidget(XtParent(box));
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0}));
  WbPrevious();
  EXPECT_EQ(WbCurrent(), 2);
  if (Widget box = quontest::NewestBox(main_, "Warning")) XtDestroyWidget(XtParent(box));
  EXPECT_EQ(Items(list), (std::vector<std::string>{"==> calc.c:1:1: x", "==> calc.c:2:1: y",
                                                  "==> calc.c:3:1: z"}));
  int selected = 0;
  int *positions = nullptr;
  ASSERT_TRUE(XmListGetSelectedPos(list, &positions, &selected));
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(positions[0], 3);
  XtFree(reinterpret_cast<char *>(positions));
}

/* gcc's messages as they come: First, Next and Previous pass over the
   lines that name no line of a file. */
TEST_F(ErrorBench, StepsGoOnlyToMessagesWithAFileAndALine) {
  Errorlog("calc.c: In function 'pushCb':\n"
           "calc.c:52:3: error: 'oops' undeclared\n"
           "calc.c:52:3: note: each undeclared identifier is reported only once\n"
           "make: *** [Makefile:30: calc.o] Error 1\n"
           "calc.c:53:1: error: expected ';'\n");
  ASSERT_EQ(WbShowErrors(main_, "errorlog"), 1);
  std::vector<int> visited;
  WbFirst();
  visited.push_back(WbCurrent());
  for (int i = 0; i < 3; i++) {
    WbNext();
    visited.push_back(WbCurrent());
  }
  WbPrevious();
  visited.push_back(WbCurrent());
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 4, 1, 4}));
  quontest::Pump();
  // Every step led into the callback's code; none needed the box.
  EXPECT_EQ(quontest::NewestBox(main_, "Warning"), nullptr);
  ASSERT_NE(cb_->CodeEd, nullptr);
  // Without such a line the steps go nowhere.
  WbClose();
  Errorlog("calc.c: In function 'main':\ncollect2: error: ld returned 1 exit status\n");
  ASSERT_EQ(WbShowErrors(main_, "errorlog"), 1);
  WbFirst();
  WbNext();
  WbPrevious();
  EXPECT_EQ(WbCurrent(), -1);
  EXPECT_EQ(quontest::NewestBox(main_, "Warning"), nullptr);
}

TEST_F(ErrorBench, LinesLeadToTheirCodeTexts) {
  // Line 17 is the fifth line of the dialog's Init code.
  WbOpenElementAtLine("calc.c", 17);
  quontest::Pump();
  ASSERT_NE(dlg_->InitEd, nullptr);
  EXPECT_EQ(dlg_->InitEd->startLine, 5);
  // A line of the callback's prototype opens its code at the first line;
  // one in its code at the line relative to the code.
  WbOpenElementAtLine(nullptr, 8);
  quontest::Pump();
  ASSERT_NE(cb_->CodeEd, nullptr);
  EXPECT_EQ(cb_->CodeEd->startLine, 1);
  EditDestroy(cb_->CodeEd);
  quontest::Pump();
  WbOpenElementAtLine(nullptr, 52);
  quontest::Pump();
  ASSERT_NE(cb_->CodeEd, nullptr);
  EXPECT_EQ(cb_->CodeEd->startLine, 3);
  EditDestroy(cb_->CodeEd);
  quontest::Pump();
  // With text before the function's head (here two lines), a line of the
  // prototype opens the code at the head.
  cb_->HeadLine = 3;
  WbOpenElementAtLine(nullptr, 8);
  quontest::Pump();
  ASSERT_NE(cb_->CodeEd, nullptr);
  EXPECT_EQ(cb_->CodeEd->startLine, 3);
  EXPECT_EQ(quontest::NewestBox(main_, "Warning"), nullptr);
}

// The compiler's errors in a callback's first and last line, from a real
// build in each language, open the callback at those lines: the header
// written in the project's language takes more lines (K&R) or fewer (the
// code's "{" on its header line) than the code's own.
TEST_F(ErrorBench, CompilerErrorsOpenTheirCallbackLineInEachLanguage) {
  MakeBuildable();
  DBG_REPLACE(&cb_->Code,
              "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs) "
              "{ int a = missingFirst;\n"
              "  (void) parent; (void) data; (void) cbs;\n"
              "  a = missingLast; }\n");
  for (int lan : {LAN_KR_C, LAN_ANSI_C, LAN_CPP}) {
    SCOPED_TRACE(lan);
    std::string out;
    EXPECT_EQ(LinesOpenedByBuild(lan, &out), (std::vector<int>{1, 3})) << out;
  }
  EXPECT_EQ(quontest::NewestBox(main_, "Warning"), nullptr);
}

// A comment before the callback's header may hold braces and brackets: the
// body starts at the header's own "{". The program builds in each
// language, and an error in the body opens the callback at its line.
TEST_F(ErrorBench, ACommentBeforeTheHeaderStaysAComment) {
  MakeBuildable();
  const std::string comment = "/* Sets {x} (the count) to one. */\n";
  const std::string head =
      "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
      "{\n"
      "  int x = 0;\n"
      "  (void) parent; (void) data; (void) cbs;\n";
  const std::string tail = "  (void) x;\n}\n";
  for (int lan : {LAN_KR_C, LAN_ANSI_C, LAN_CPP}) {
    SCOPED_TRACE(lan);
    DBG_REPLACE(&cb_->Code, (comment + head + "  x = 1;\n" + tail).c_str());
    std::string out;
    EXPECT_EQ(LinesOpenedByBuild(lan, &out), std::vector<int>{}) << out;
    EXPECT_EQ(access(dir_.File("calc").c_str(), X_OK), 0) << out;
    EXPECT_EQ(quontest::ReadText(dir_.File("errorlog")), "") << out;
    // Line 6 of the code text is the assignment.
    DBG_REPLACE(&cb_->Code, (comment + head + "  x = missing;\n" + tail).c_str());
    EXPECT_EQ(LinesOpenedByBuild(lan, &out), (std::vector<int>{6})) << out;
  }
  EXPECT_EQ(quontest::NewestBox(main_, "Warning"), nullptr);
}

// Callback code texts that hold more than the callback's function before
// it, or its head laid out in other ways people write it. "MARK" stands
// for a statement: the build with errors puts an undeclared name there.
// Some texts are C++ only.
const struct {
  const char *name;
  const char *code;
  bool cppOnly = false;
} kHostileCode[] = {
    {"stringCb",
     "static const char *stringOpen = \"/*\";\n"
     "static void stringCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
     "{\n  (void) parent; (void) data; (void) cbs; (void) stringOpen;\n  MARK;\n}\n"},
    {"literalCb",
     "static const char *literalText = \"{ ( \\\" */ ) }\";\n"
     "static const char literalQuote = '\"', literalBrace = '{', literalParen = '(';\n"
     "static void literalCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
     "{\n  (void) parent; (void) data; (void) cbs; (void) literalText;\n"
     "  (void) literalQuote; (void) literalBrace; (void) literalParen;\n  MARK;\n}\n"},
    {"macroCb",
     "#define MACRO_TWICE(x) ((x) * 2)\n"
     "#define MACRO_PAIR(a, \\\n                   b) ((a) + (b))\n"
     "static void macroCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
     "{\n  (void) parent; (void) data; (void) cbs;\n"
     "  (void) MACRO_PAIR(MACRO_TWICE(1), 2);\n  MARK;\n}\n"},
    // The error in the helper before the callback's function.
    {"helperCb",
     "/* helperTwice(x) { */\n"
     "static int helperTwice(int x)\n{\n  MARK;\n  return 2 * x;\n}\n\n"
     "static void helperCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
     "{\n  (void) parent; (void) data; (void) cbs;\n  (void) helperTwice(1);\n}\n"},
    {"protoCb",
     "static void protoCb(Widget, XtPointer, XmPushButtonCallbackStruct *);\n"
     "static void protoCall(void) { protoCb(NULL, NULL, NULL); }\n"
     "static void protoCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
     "{\n  (void) parent; (void) data; (void) cbs; (void) protoCall;\n  MARK;\n}\n"},
    {"nameCb",
     "// nameCb(Widget w) {\n"
     "static const char *nameText = \"nameCb(\";\n"
     "static void nameCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs) {\n"
     "  (void) parent; (void) data; (void) cbs; (void) nameText;\n  MARK;\n}\n"},
    {"krCb",
     "static void krCb(parent, data, cbs)\nWidget parent;\nXtPointer data;\n"
     "XmPushButtonCallbackStruct *cbs;\n"
     "{\n  (void) parent; (void) data; (void) cbs;\n  MARK;\n}\n"},
    {"krOddCb",
     "static void krOddCb(parent, /* the button */ data,\n  cbs) /* from Motif */\n"
     "Widget parent; XtPointer\ndata;\nXmPushButtonCallbackStruct\n  *cbs;\n"
     "{\n  (void) parent; (void) data; (void) cbs;\n  MARK;\n}\n"},
    {"closeCb",
     "static void closeCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs\n)\n"
     "{\n  (void) parent; (void) data; (void) cbs;\n  MARK;\n}\n"},
    {"noteCb",
     "static void\nnoteCb(Widget parent /* the button */, XtPointer data /* unused */,\n"
     "       XmPushButtonCallbackStruct *cbs // Motif's\n       )\n"
     "{\n  (void) parent; (void) data; (void) cbs;\n  MARK;\n}\n"},
    // A line comment that a backslash carries on into the next line.
    {"spliceCb",
     "// spliceCb(Widget w) { \\\n   { (\n"
     "static void spliceCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
     "{\n  (void) parent; (void) data; (void) cbs;\n  MARK;\n}\n"},
    // Old heads of the callback left out before the live one.
    {"deadCb",
     "#if 0\nstatic void deadCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
     "{\n  unfinished(\n#endif\n"
     "static void deadCb(parent, data, cbs)\nWidget parent;\nXtPointer data;\n"
     "XmPushButtonCallbackStruct *cbs;\n"
     "{\n  (void) parent; (void) data; (void) cbs;\n  MARK;\n}\n"},
    {"elseCb",
     "#if 0\nstatic void elseCb(Widget w) {\n#elif 0\n{\n#else\n"
     "static void elseCb(parent, data, cbs)\nWidget parent;\nXtPointer data;\n"
     "XmPushButtonCallbackStruct *cbs;\n"
     "{\n  (void) parent; (void) data; (void) cbs;\n  MARK;\n}\n#endif\n"},
    {"attributeCb",
     "static void attributeCb(Widget parent __attribute__((unused)),\n"
     "                        __attribute__((unused)) XtPointer data,\n"
     "                        XmPushButtonCallbackStruct *cbs __attribute__((unused)))\n"
     "{\n  MARK;\n}\n"},
    {"unnamedCb",
     "static void unnamedCb(Widget, XtPointer, XmPushButtonCallbackStruct *)\n{\n  MARK;\n}\n"},
    {"directiveCb",
     "/* opens a block */ #define DIRECTIVE_OPEN {\n"
     "static void directiveCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
     "{\n  (void) parent; (void) data; (void) cbs;\n  MARK;\n}\n"},
    {"betweenCb",
     "static void betweenCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)"
     " /* ( */ // {\n"
     "{\n  (void) parent; (void) data; (void) cbs;\n  MARK;\n}\n"},
    {"rawCb",
     "static const char *rawText = R\"(a */ b \" c { rawCb( )\", *rawMore = R\"xy(\n )\" "
     "{\n)xy\";\n"
     "static const char *rawU8 = u8R\"(\" {)\";\nstatic const wchar_t *rawL = LR\"(\" {)\";\n"
     "static const char16_t *rawU = uR\"(\" {)\";\n"
     "static const char32_t *rawBigU = UR\"(\" {)\";\n"
     "static void rawCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
     "{\n  (void) parent; (void) data; (void) cbs; (void) rawText; (void) rawMore;\n"
     "  (void) rawU8; (void) rawL; (void) rawU; (void) rawBigU;\n  MARK;\n}\n",
     true},
    {"digitCb",
     "static const long digitBig = 1'000'000; static const char digitOpen = '{';\n"
     "static auto digitCb([[maybe_unused]] Widget parent, XtPointer,\n"
     "                    XmPushButtonCallbackStruct *cbs) -> void\n"
     "{\n  (void) cbs; (void) digitBig; (void) digitOpen;\n  MARK;\n}\n",
     true},
};

std::string WithMark(const char *code, const std::string &statement) {
  std::string text = code;
  text.replace(text.find("MARK"), 4, statement);
  return text;
}

int MarkLine(const char *code) {
  const std::string text = code;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + text.find("MARK"), '\n'));
}

// Each callback's whole code reaches the program in each language: the
// generation names none as holding no function of its name, the program
// builds, links and runs every callback's code, and an error at the mark
// opens its callback at the mark's line.
TEST_F(ErrorBench, HostileCallbackTextsBuildAndOpenAtTheirLinesInEachLanguage) {
  MakeBuildable();
  DBG_REPLACE(&prj_->Header, "#include <stdio.h>\n#include <stdlib.h>\n");
  DBG_REPLACE(&cb_->Code,
              "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
              "{\n  (void) parent; (void) data; (void) cbs;\n}\n");
  std::vector<CbRec *> cbs;
  int n = 0;
  for (const auto &h : kHostileCode)
    cbs.push_back(AddButton("b" + std::to_string(n++), h.name, ""));
  for (int lan : {LAN_KR_C, LAN_ANSI_C, LAN_CPP}) {
    SCOPED_TRACE(lan);
    // The program calls each callback once it is up, and ends.
    std::string finit, ran;
    for (size_t i = 0; i < cbs.size(); i++) {
      const std::string name = kHostileCode[i].name;
      if (kHostileCode[i].cppOnly && lan != LAN_CPP) {
        DBG_REPLACE(&cbs[i]->Code, "");
        continue;
      }
      DBG_REPLACE(&cbs[i]->Code, WithMark(kHostileCode[i].code, "puts(\"" + name + "\")").c_str());
      finit += "  " + name + "(NULL, NULL, NULL);\n";
      ran += name + "\n";
    }
    DBG_REPLACE(&dlg_->Finit, (finit + "  exit(0);\n").c_str());
    std::string out;
    ExpectCleanBuild(lan, &out, GEN_CALLBACK_NO_HEAD);
    ASSERT_NO_FATAL_FAILURE(RunBuiltProgram(out));
    EXPECT_EQ(quontest::ReadText(dir_.File("ran")), ran);
    std::vector<std::pair<std::string, int>> expected;
    for (size_t i = 0; i < cbs.size(); i++) {
      if (kHostileCode[i].cppOnly && lan != LAN_CPP) continue;
      const std::string missing = std::string("missing_") + kHostileCode[i].name;
      DBG_REPLACE(&cbs[i]->Code, WithMark(kHostileCode[i].code, missing + " = 1").c_str());
      expected.emplace_back(kHostileCode[i].name, MarkLine(kHostileCode[i].code));
    }
    EXPECT_EQ(OpenedByBuild(lan, &out), expected) << out;
  }
  EXPECT_EQ(quontest::NewestBox(main_, "Warning"), nullptr);
}

// Project function texts that declare before the function's head what
// the head needs, hold other declarations before it, or have heads that
// only the compiler's reading declares. "MARK" stands for a statement: the
// build with errors puts an undeclared name there. The program prints the
// number of each function with the result of its call.
enum Languages { EVERY_LANGUAGE, C_ONLY, CPP_ONLY };
const struct {
  const char *code;
  const char *call; /* an int expression */
  int result;
  Languages lan = EVERY_LANGUAGE;
} kFunctionCode[] = {
    {"typedef int myint;\nmyint twice(myint a)\n{\n  MARK;\n  return 2 * a;\n}\n", "twice(21)", 42},
    {"struct pt;\nint isnull(struct pt *p)\n{\n  MARK;\n  return p == 0;\n}\n", "isnull(0)", 1},
    // The dialog's code before the function uses the type.
    {"/* a vector */\nstruct vec {\n  int x, y;\n};\n\nstatic int norm(struct vec v)\n{\n"
     "  MARK;\n  return v.x * v.x + v.y * v.y;\n}\n",
     "norm(three_four)", 25},
    {"#ifdef __cplusplus\nextern \"C\" {\n#endif\ntypedef long wide;\nwide widen(int a)\n{\n"
     "  MARK;\n  return (wide) a * 1000;\n}\n#ifdef __cplusplus\n}\n#endif\n",
     "(int) widen(3)", 3000},
    {"typedef int (*fn)(int);\nint apply1(fn f, int x)\n{\n  MARK;\n  return f(x);\n}\n",
     "apply1(abs, -5)", 5},
    {"static long (*pick(int which))(long)\n{\n  MARK;\n  (void) which;\n  return labs;\n}\n",
     "(int) pick(1)(-7L)", 7},
    {"static int calls;\nint count(void)\n{\n  MARK;\n  return ++calls;\n}\n", "count()", 1},
    {"int old(a, b)\nint a;\nchar *b;\n{\n  MARK;\n  return a + (b != 0);\n}\n", "old(2, \"b\")", 3,
     C_ONLY},
    {"using myint = int;\nmyint thrice(myint a)\n{\n  MARK;\n  return 3 * a;\n}\n", "thrice(3)", 9,
     CPP_ONLY},
    {"static int base = abs(-1);\nint next(int a)\n{\n  MARK;\n  return a + base;\n}\n", "next(1)",
     2, CPP_ONLY},
    {"int len(const char *s = \")\", int from = 0)\n"
     "{\n  MARK;\n  return (int) strlen(s + from);\n}\n",
     "len(\"abc\", 1) + len()", 3, CPP_ONLY},
    // The functions' macros reach no code but theirs: the dialog's code
    // (XtSetArg's "value", the "args" it passes) and the function before
    // keep their words.
    {"#define value 3\nint three(void)\n{\n  MARK;\n  return value;\n}\n#undef value\n", "three()",
     3},
    {"int plusone(int args)\n{\n  MARK;\n  return args + 1;\n}\n", "plusone(1)", 2},
    {"#define args 2\nint two(void)\n{\n  MARK;\n  return args;\n}\n", "two()", 2},
    // A header without an include guard is read once.
    {"#include \"once.h\"\nint fromheader(void)\n{\n  MARK;\n  return once_value;\n}\n",
     "fromheader()", 4},
    // Begins as the function-pointer typedef before "apply1" does.
    {"typedef int (*fn2)(int);\nint apply2(fn2 f, int x)\n{\n  MARK;\n  return f(x);\n}\n",
     "apply2(abs, -6)", 6},
    // The version compiled is declared, not the first.
    {"#ifdef QUON_NEVER\nstatic int scaled(int a)\n{\n  return a;\n}\n#else\n"
     "static double scaled(double a)\n{\n  MARK;\n  return a / 2;\n}\n#endif\n",
     "(int) scaled(9.0)", 4},
    {"#include <string>\nusing namespace std;\nstring greet(const string &who)\n{\n  MARK;\n"
     "  return \"hi \" + who;\n}\n",
     "(int) greet(\"you\").size()", 6, CPP_ONLY},
    // Defaults the callback uses: of a template, over lines.
    {"template <typename T> T maxof(T a, T b = T())\n{\n  MARK;\n  return a > b ? a : b;\n}\n",
     "maxof(3, 4) + maxof(5)", 9, CPP_ONLY},
    {"int scale(int v, int factor = 2,\n          int offset = 1)\n{\n  MARK;\n"
     "  return v * factor + offset;\n}\n",
     "scale(20)", 41, CPP_ONLY},
    // The functions stand in one program in their order, as in one C file:
    // each sees the macros of those before it, in its prototype and its
    // code, those defined before a head as those after it. A head in a
    // prototype macro's form is named by the word before the macro.
    {"#define SCALE 10\n#define P(args) args\nint sa(int x)\n{\n  MARK;\n  return x * SCALE;\n}\n",
     "sa(2)", 20},
    {"int sb P((int x))\n{\n  MARK;\n  return x + SCALE;\n}\n", "sb(1)", 11},
    {"int sc P((int y))\n{\n  MARK;\n  return 2 * sb(y);\n}\n", "sc(1)", 22},
    {"int sd(void)\n{\n  MARK;\n  return 4;\n}\n#define SLOTS 3\n", "sd()", 4},
    {"int se(int a[SLOTS])\n{\n  MARK;\n  return SLOTS + (a == 0);\n}\n", "se(0)", 4},
    // A callback, Init and Finit do not see them (the build's messages say
    // so; the error pass uses these there).
    {"#define T9_MAXLEN 9\n#define T9_MINLEN 1\nint t9len(void)\n{\n  MARK;\n"
     "  return T9_MAXLEN - T9_MINLEN;\n}\n",
     "t9len()", 8},
    // CRLF line ends, a directive and declarations the head does not use
    // before it: every later line of the program keeps its number.
    {"#define CR_ONE 1\r\nstatic int crcount;\r\nstruct crpt { int x; };\r\ntypedef int crint;\r\n"
     "int crf(void)\r\n{\r\n  MARK;\r\n  return CR_ONE + crcount;\r\n}\r\n",
     "crf()", 1},
    // An #include in an array's or an enum's braces stays where it stands.
    {"static const int tab[] = {\n#include \"tab.inc\"\n};\nint tabsum(void)\n{\n  MARK;\n"
     "  return tab[0] + tab[1];\n}\n",
     "tabsum()", 7},
    {"enum {\n#include \"list.def\"\n};\nint listlen(void)\n{\n  MARK;\n  return LIST_COUNT;\n}\n",
     "listlen()", 2},
};

// Each project function's code reaches the program in each language: its
// prototype declares it before the button's callback calls it, the
// program builds without a message and a click on the button runs every
// function, and an error at the mark opens the function's code at the
// mark's line, as an error in the dialog's Init and Finit and in the
// callback after them opens those at theirs.
TEST_F(ErrorBench, ProjectFunctionTextsBuildAndOpenAtTheirLinesInEachLanguage) {
  MakeBuildable();
  DBG_REPLACE(&prj_->Header, "#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n");
  std::ofstream(dir_.File("once.h")) << "static int once_value = 4;\n";
  std::ofstream(dir_.File("tab.inc")) << "3, 4\n";
  std::ofstream(dir_.File("list.def")) << "LIST_RED, LIST_GREEN, LIST_COUNT\n";
  const int n = static_cast<int>(sizeof kFunctionCode / sizeof kFunctionCode[0]);
  Functions(prj_, std::vector<const char *>(n, nullptr));
  for (int lan : {LAN_KR_C, LAN_ANSI_C, LAN_CPP}) {
    SCOPED_TRACE(lan);
    auto in = [lan](const auto &f) {
      return f.lan == EVERY_LANGUAGE || (f.lan == CPP_ONLY) == (lan == LAN_CPP);
    };
    std::string calls = "  struct vec three_four;\n  three_four.x = 3;\n  three_four.y = 4;\n";
    std::string ran;
    for (int i = 0; i < n; i++) {
      const auto &f = kFunctionCode[i];
      DBG_REPLACE(&prj_->FuncCode[i], in(f) ? WithMark(f.code, "(void) 0").c_str() : "");
      if (!in(f)) continue;
      calls += "  printf(\"%d %d\\n\", " + std::to_string(i) + ", " + f.call + ");\n";
      ran += std::to_string(i) + " " + std::to_string(f.result) + "\n";
    }
    DBG_REPLACE(
        &cb_->Code,
        ("static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct "
         "*cbs)\n{\n" +
         calls + "  (void) parent; (void) data; (void) cbs;\n  fflush(stdout);\n  exit(0);\n}\n")
            .c_str());
    std::string out;
    ExpectCleanBuild(lan, &out, GEN_FUNCTION_NO_HEAD);
    EXPECT_EQ(quontest::ReadText(dir_.File("errorlog")), "") << out;
    ASSERT_NO_FATAL_FAILURE(RunBuiltProgram(out, true));
    EXPECT_EQ(quontest::ReadText(dir_.File("ran")), ran);
    // An error at each function's mark; the dialog's Init and Finit and
    // the callback use macros only a function defines.
    DBG_REPLACE(&dlg_->Init, "  (void) T9_MAXLEN;\n");
    DBG_REPLACE(&dlg_->Finit, "  (void) T9_MINLEN;\n");
    DBG_REPLACE(&cb_->Code,
                ("static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct "
                 "*cbs)\n{\n  (void) T9_MAXLEN;\n" +
                 calls + "  (void) parent; (void) data; (void) cbs;\n}\n")
                    .c_str());
    std::vector<std::pair<std::string, int>> expected{{"Init", 1}, {"Finit", 1}, {"pushCb", 3}};
    for (int i = 0; i < n; i++) {
      const auto &f = kFunctionCode[i];
      if (!in(f)) continue;
      DBG_REPLACE(&prj_->FuncCode[i],
                  WithMark(f.code, "missing_" + std::to_string(i) + " = 1").c_str());
      expected.emplace_back(Function(i), MarkLine(f.code));
    }
    EXPECT_EQ(OpenedByBuild(lan, &out), expected) << out;
    // The error list says after each error about such a macro which
    // function defines it and where a macro shared with them belongs, at
    // the error's place; the functions' errors get no note.
    ASSERT_EQ(WbShowErrors(main_, "errorlog"), 1);
    const std::vector<std::string> items = Items(WbList());
    int notes = 0;
    for (const auto &note : ListedMacroNotes()) {
      const size_t k = note.first;
      ASSERT_GT(k, 0u);
      notes++;
      const std::string name =
          items[k - 1].find("T9_MAXLEN") != std::string::npos ? "T9_MAXLEN" : "T9_MINLEN";
      EXPECT_NE(items[k - 1].find(name), std::string::npos) << items[k - 1];
      std::string file;
      int line = -2;
      WbParseLine(items[k - 1].c_str(), &file, &line);
      EXPECT_EQ(note.second, file + ":" + std::to_string(line) + ": note: '" + name +
                                 "' is a macro of the project function 't9len'. A project "
                                 "function's macros reach only the functions after it. A macro "
                                 "that callbacks, Init or Finit use belongs in the project header: "
                                 "Workbench > Functions > Edit Header");
    }
    EXPECT_EQ(notes, 3) << out;
    WbClose();
    DBG_REPLACE(&dlg_->Init, nullptr);
    DBG_REPLACE(&dlg_->Finit, nullptr);
  }
}

// An error in a function's head opens its code at the head, from the
// prototype as from the definition, whatever of the lines before the head
// went up with the prototype.
TEST_F(ErrorBench, AnErrorInAFunctionsHeadOpensItsHeadInEachLanguage) {
  MakeBuildable();
  DBG_REPLACE(&cb_->Code,
              "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
              "{\n  (void) parent; (void) data; (void) cbs;\n}\n");
  const struct {
    const char *code;
    int head;
  } texts[] = {
      {"/* Scales. */\n#define FACTOR 2\n/* The head names\n   an unknown type. */\n"
       "unknown_t scale(int a)\n{\n  return FACTOR * a;\n}\n",
       5},
      {"typedef int num;\n\n/* doubles */\nunknown_t twice(num a)\n{\n  return 2 * a;\n}\n", 4},
  };
  Functions(prj_, {texts[0].code, texts[1].code});
  for (int lan : {LAN_KR_C, LAN_ANSI_C, LAN_CPP}) {
    SCOPED_TRACE(lan);
    std::string out;
    const std::vector<std::pair<std::string, int>> opened = OpenedByBuild(lan, &out);
    std::vector<int> count(2, 0);
    for (const auto &o : opened) {
      const int i = o.first == Function(0) ? 0 : o.first == Function(1) ? 1 : -1;
      ASSERT_GE(i, 0) << o.first << "\n" << out;
      EXPECT_EQ(o.second, texts[i].head) << out;
      count[i]++;
    }
    // The prototype's error and the definition's.
    for (int c : count) EXPECT_GE(c, 2) << out;
  }
  EXPECT_EQ(quontest::NewestBox(main_, "Warning"), nullptr);
}

// The note on a function's macro comes only under a message that says the
// name is not declared: not under a callback's redeclaration of its own
// variable of a macro's name, its call of its own variable of a macro's
// name, nor a warning about the qualifier a function's macro defines away.
// Wrapped to the list's width, each of its lines opens the message's place.
// In K&R C, ANSI C and C++.
TEST_F(ErrorBench, TheMacroNoteComesOnlyUnderAnUndeclaredNameAndFitsTheList) {
  MakeBuildable();
  Functions(prj_, {"#define count 3\n#define T10_K2(x) ((x) + 2)\n#define T10_LIMIT 10\n"
                   "#define const\nint t10f(void)\n{\n  return count + T10_K2(1) + T10_LIMIT;\n}\n",
                   "#define T10_ONLY_N 5\n"});
  DBG_REPLACE(&cb_->Code,
              "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
              "{\n  int count;\n  int count;\n  int T10_K2 = 1;\n  const char *s = \"x\";\n"
              "  char *t = s;\n  (void) T10_K2(3);\n  (void) T10_LIMIT;\n  (void) T10_ONLY_N;\n"
              "  (void) t; (void) parent; (void) data; (void) cbs;\n}\n");
  for (int lan : {LAN_KR_C, LAN_ANSI_C, LAN_CPP}) {
    SCOPED_TRACE(lan);
    std::string out;
    OpenedByBuild(lan, &out);
    // The messages quote the macros' names (g++ quotes "int count" and
    // "const char*").
    const std::string log = quontest::ReadText(dir_.File("errorlog"));
    for (const char *name : {"count", "T10_K2", "const", "T10_LIMIT", "T10_ONLY_N"})
      if (lan != LAN_CPP || name[0] == 'T') {
        EXPECT_TRUE(Quoted(log, name)) << name << "\n" << log;
      }
    ASSERT_EQ(WbShowErrors(main_, "errorlog"), 1);
    const std::vector<std::string> items = Items(WbList());
    const auto notes = ListedMacroNotes();
    ASSERT_EQ(notes.size(), 2u) << out;
    const size_t k = notes[0].first;
    ASSERT_GT(k, 0u);
    EXPECT_TRUE(Quoted(items[k - 1], "T10_LIMIT")) << items[k - 1];
    EXPECT_NE(
        notes[0].second.find(": note: 'T10_LIMIT' is a macro of the project function 't10f'."),
        std::string::npos)
        << notes[0].second;
    // A function of directives alone has no name to give.
    EXPECT_TRUE(Quoted(items[notes[1].first - 1], "T10_ONLY_N")) << items[notes[1].first - 1];
    EXPECT_NE(notes[1].second.find(": note: 'T10_ONLY_N' is a macro of a project function "
                                   "without a name (its text holds only directives). "),
              std::string::npos)
        << notes[1].second;
    ASSERT_GT(items.size(), k + 1);
    ASSERT_EQ(items[k + 1].compare(0, 4, "    "), 0) << "a note of one line";
    // The message, the note and its last line open the callback at the
    // line of the message.
    std::vector<int> opened;
    for (size_t at : {k - 1, k, k + 1}) {
      WbSelect(static_cast<int>(at));
      quontest::Pump();
      ASSERT_NE(cb_->CodeEd, nullptr) << items[at];
      opened.push_back(cb_->CodeEd->startLine);
      EditDestroy(cb_->CodeEd);
      quontest::Pump();
    }
    EXPECT_EQ(opened, std::vector<int>(3, 9));
    WbClose();
  }
}

// The messages that say a name is not declared or not defined, as gcc,
// g++, clang and clang++ word them (in the C locale and in a UTF-8 one,
// -Wundef's too), get the note on a function's macro of that name; a
// message that quotes the name otherwise, or suggests it, does not.
TEST_F(ErrorBench, TheMacroNoteFollowsEveryWordingOfAnUndeclaredName) {
  Functions(prj_, {"#define T10_N 1\nint t10n(void)\n{\n  return T10_N;\n}\n"});
  prj_->FuncLines[FUNC_PROTO_LINES][0] = {5, 6};
  prj_->FuncLines[FUNC_CODE_LINES][0] = {60, 64};
  const struct {
    const char *message;
    bool note;
  } cases[] = {
      {"calc.c:52:3: error: 'T10_N' undeclared (first use in this function)", true},
      {"calc.c:52:3: error: \xe2\x80\x98T10_N\xe2\x80\x99 undeclared here (not in a function)",
       true},
      {"calc.c:52:3: warning: implicit declaration of function 'T10_N' "
       "[-Wimplicit-function-declaration]",
       true},
      {"calc.c:52:3: error: unknown type name 'T10_N'", true},
      {"calc.cc:52:3: error: 'T10_N' was not declared in this scope; did you mean 'T10_M'?", true},
      {"calc.cc:52:3: error: 'T10_N' has not been declared", true},
      {"calc.cc:52:3: error: 'T10_N' does not name a type", true},
      {"calc.c:52:3: warning: \"T10_N\" is not defined, evaluates to 0 [-Wundef]", true},
      {"calc.c:52:3: error: use of undeclared identifier 'T10_N'", true},
      {"calc.c:52:3: error: call to undeclared function 'T10_N'; ISO C99 and later do not support "
       "implicit function declarations",
       true},
      {"calc.c:52:3: error: redeclaration of 'T10_N' with no linkage", false},
      {"calc.c:52:3: error: called object 'T10_N' is not a function or function pointer", false},
      {"calc.c:52:3: error: 'T10_M' undeclared (first use in this function); did you mean 'T10_N'?",
       false},
      {"calc.c:52:3: error: use of undeclared identifier 'T10_NX'", false},
      // Where the macro reaches, the compiler saw it.
      {"calc.c:62:3: error: 'T10_N' undeclared (first use in this function)", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    Errorlog(std::string(c.message) + "\n");
    ASSERT_EQ(WbShowErrors(main_, "errorlog"), 1);
    const auto notes = ListedMacroNotes();
    EXPECT_EQ(notes.size(), c.note ? 1u : 0u);
    WbClose();
  }
}

// A function's text of directives alone (macros shared with the functions
// after it) has no name and asks nothing: every generation leaves no box,
// the program builds and runs, in each language.
TEST_F(ErrorBench, AFunctionTextOfDirectivesAloneHasNoNameAndAsksNothing) {
  MakeBuildable();
  DBG_REPLACE(&prj_->Header, "#include <stdio.h>\n#include <stdlib.h>\n");
  const char *directives = "/* shared */\n#define T10_ONLY_F(x) ((x) * 2)\n#define T10_ONLY_N 5\n";
  Functions(prj_, {directives, "int t10g(void)\n{\n  return T10_ONLY_F(T10_ONLY_N);\n}\n"});
  for (int lan : {LAN_KR_C, LAN_ANSI_C, LAN_CPP}) {
    SCOPED_TRACE(lan);
    prj_->Options->Lan = lan;
    std::string text = directives;
    OwnedText name(GetFuncName(&text[0]));
    ASSERT_NE(name.get(), nullptr);
    EXPECT_STREQ(name.get(), "");
    DBG_REPLACE(&cb_->Code,
                "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct "
                "*cbs)\n{\n  (void) parent; (void) data; (void) cbs;\n}\n");
    DBG_REPLACE(&dlg_->Finit, "  printf(\"%d\\n\", t10g());\n  fflush(stdout);\n  exit(0);\n");
    std::string out;
    ExpectCleanBuild(lan, &out, GEN_FUNCTION_NO_HEAD);
    ASSERT_NO_FATAL_FAILURE(RunBuiltProgram(out));
    EXPECT_EQ(quontest::ReadText(dir_.File("ran")), "10\n");
  }
}

// Code without a function of the callback's name is written as it is, and
// a box after the generation names the callback; the compiler's messages
// about it lead into it.
TEST_F(ErrorBench, CodeWithoutTheCallbacksFunctionIsWrittenAsItIsAndNamed) {
  MakeBuildable();
  // The function's name was misspelled.
  const char *code =
      "static void pushCB(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
      "{\n  (void) parent; (void) data; (void) cbs;\n  missing = 1;\n}\n";
  DBG_REPLACE(&cb_->Code, code);
  prj_->Options->Lan = LAN_ANSI_C;
  quontest::EnvOverride quon("QUON", quontest::InstallTree());
  testing::internal::CaptureStdout();
  ASSERT_EQ(GenerateProject(0), 1);
  const std::string printed = testing::internal::GetCapturedStdout();
  const std::string message = GetMessageNl(GEN_CALLBACK_NO_HEAD);
  const std::string named = message + "\n\"pushCb\"";
  std::string line = message;
  std::replace(line.begin(), line.end(), '\n', ' ');
  EXPECT_NE(printed.find(line + " \"pushCb\"\n"), std::string::npos) << printed;
  Widget box = quontest::NewestBox(main_, "Warning");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box), named);
  quontest::PointerClick(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_TRUE(quontest::PumpUntil([&] { return !quontest::NewestBox(main_, "Warning"); }));
  EXPECT_NE(quontest::ReadText(dir_.File("calc.c")).find(code), std::string::npos);
  ASSERT_EQ(GenerateMakefile(prj_), 1);
  std::string out;
  EXPECT_NE(quontest::BuildWithMake(dir_.Path(), &out), 0);
  // The undeclared name on the code's fourth line.
  std::stringstream lines(out);
  int opened = 0;
  for (std::string l; std::getline(lines, l);) {
    if (l.find("error:") == std::string::npos || l.find("missing") == std::string::npos) continue;
    std::string file;
    int line = -2;
    WbParseLine(l.c_str(), &file, &line);
    WbOpenElementAtLine(file.c_str(), line);
    quontest::Pump();
    ASSERT_NE(cb_->CodeEd, nullptr) << l;
    EXPECT_EQ(cb_->CodeEd->startLine, 4);
    opened++;
  }
  EXPECT_EQ(opened, 1) << out;
  EXPECT_EQ(quontest::NewestBox(main_, "Warning"), nullptr);
}

// A project function's code that holds no head a prototype could declare
// is written as it is, without one; the box after the generation names
// it, after a callback without its function, by the name the code
// declares, and reads in lines of a box's width.
TEST_F(ErrorBench, FunctionCodeWithoutAHeadIsNamedInTheBox) {
  MakeBuildable();
  DBG_REPLACE(&cb_->Code,
              "static void pushCB(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
              "{\n}\n");
  const char *table = "static int limits[] = { 1, 2 };\n";
  Functions(prj_, {"int twice(int a)\n{\n  return 2 * a;\n}\n", table, "  \n",
                   "typedef int (*unary)(int);\n", "static int sizes[] = { (1), 2 };\n"});
  prj_->Options->Lan = LAN_ANSI_C;
  quontest::EnvOverride quon("QUON", quontest::InstallTree());
  // The message's lines, as the box shows them and as the terminal hears
  // them on one line.
  auto lines = [](long id) { return std::string(GetMessageNl(id)); };
  auto oneLine = [&lines](long id) {
    std::string text = lines(id);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
  };
  auto expectBox = [&](const std::string &text) {
    Widget box = quontest::NewestBox(main_, "Warning");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(quontest::MessageText(box), text);
    XmString shown = nullptr;
    XtVaGetValues(box, XmNmessageString, &shown, nullptr);
    EXPECT_EQ(XmStringLineCount(shown), 1 + std::count(text.begin(), text.end(), '\n'));
    XmStringFree(shown);
    Dimension width = 0;
    XtVaGetValues(XtParent(box), XmNwidth, &width, nullptr);
    EXPECT_LT(width, 600);
    quontest::ClickClosing(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  };
  testing::internal::CaptureStdout();
  ASSERT_EQ(GenerateProject(0), 1);
  const std::string printed = testing::internal::GetCapturedStdout();
  for (const char *name : {"limits", "unary", "sizes"})
    EXPECT_NE(printed.find(oneLine(GEN_FUNCTION_NO_HEAD) + " \"" + name + "\"\n"),
              std::string::npos)
        << printed;
  expectBox(lines(GEN_CALLBACK_NO_HEAD) + "\n\"pushCb\"\n\n" + lines(GEN_FUNCTION_NO_HEAD) +
            "\n\"limits\"\n\"unary\"\n\"sizes\"");
  const std::string source = quontest::ReadText(dir_.File("calc.c"));
  EXPECT_NE(source.find(std::string("\n") + table), std::string::npos) << source;
  EXPECT_EQ(prj_->FuncLines[FUNC_PROTO_LINES][1].first, -1);
  // Alone, a function without a head has the box to itself.
  DBG_REPLACE(&cb_->Code,
              "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
              "{\n}\n");
  for (int i : {3, 4}) DBG_REPLACE(&prj_->FuncCode[i], "");
  ASSERT_EQ(GenerateProject(0), 1);
  expectBox(lines(GEN_FUNCTION_NO_HEAD) + "\n\"limits\"");
}

// Names that pass as identifiers but that no compiler takes for the
// callback's function: generation refuses them with a box that names the
// callback and why, and writes nothing. "class" names a function in C.
TEST_F(ErrorBench, CallbackNamesNoCompilerTakesStopGeneration) {
  MakeBuildable();
  const std::string code =
      "static void NAME(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
      "{\n  (void) parent; (void) data; (void) cbs;\n}\n";
  auto codeOf = [&](const std::string &name) {
    std::string text = code;
    text.replace(text.find("NAME"), 4, name);
    return text;
  };
  CbRec *second = AddButton("second", "secondCb", codeOf("secondCb"));
  Functions(prj_, {"static int calcHelper(void)\n{\n  return 0;\n}\n"});
  const struct {
    const char *name;
    int lan;
    bool twice;   /* the second button's callback takes the name, with other code */
    long message; /* 0: the program builds */
  } cases[] = {
      {"int", LAN_ANSI_C, false, CALLBACK_NAME_KEYWORD},
      {"switch", LAN_KR_C, false, CALLBACK_NAME_KEYWORD},
      {"class", LAN_CPP, false, CALLBACK_NAME_KEYWORD},
      {"class", LAN_ANSI_C, false, 0},
      {"main", LAN_ANSI_C, false, CALLBACK_NAME_PROGRAM},
      {"parent", LAN_ANSI_C, false, CALLBACK_NAME_PROGRAM},
      {"n", LAN_CPP, false, CALLBACK_NAME_PROGRAM},
      {"MainDlg_Create", LAN_ANSI_C, false, CALLBACK_NAME_PROGRAM},
      {"push", LAN_ANSI_C, false, CALLBACK_NAME_PROGRAM},
      {"calcHelper", LAN_ANSI_C, false, CALLBACK_NAME_PROGRAM},
      {"", LAN_ANSI_C, false, CALLBACK_NAME_EMPTY},
      {"pushCb", LAN_ANSI_C, true, CALLBACK_NAME_OTHER_CODE},
  };
  quontest::EnvOverride quon("QUON", quontest::InstallTree());
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.lan));
    DBG_REPLACE(&cb_->Name, c.name);
    DBG_REPLACE(&cb_->Code, codeOf(c.name).c_str());
    DBG_REPLACE(&second->Name, c.twice ? c.name : "secondCb");
    DBG_REPLACE(&second->Code, (codeOf(c.twice ? c.name : "secondCb") + "/* other */\n").c_str());
    prj_->Options->Lan = c.lan;
    if (!c.message) {
      std::string out;
      EXPECT_EQ(OpenedByBuild(c.lan, &out), (std::vector<std::pair<std::string, int>>{})) << out;
      EXPECT_EQ(access(dir_.File("calc").c_str(), X_OK), 0) << out;
      continue;
    }
    for (const char *file : {"calc.c", "calc.cc"}) unlink(dir_.File(file).c_str());
    EXPECT_EQ(GenerateProject(0), 0);
    Widget box = quontest::NewestBox(main_, "Warning");
    ASSERT_NE(box, nullptr);
    const std::string widget = c.twice ? "second" : "push";
    EXPECT_EQ(quontest::MessageText(box), std::string(GetMessage(GEN_BAD_CALLBACK_NAME)) +
                                              "\n\n\"" + c.name + "\" (activateCallback, " +
                                              widget + "): " + GetMessage(c.message));
    quontest::ClickClosing(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
    EXPECT_NE(access(dir_.File("calc.c").c_str(), F_OK), 0);
    EXPECT_NE(access(dir_.File("calc.cc").c_str(), F_OK), 0);
  }
}

TEST_F(ErrorBench, ALineOutsideTheCodeTextsOffersTheSource) {
  for (int line : {45, -2}) {
    WbOpenElementAtLine("calc.c", line);
    quontest::Pump();
    Widget box = quontest::NewestBox(main_, "Warning");
    ASSERT_NE(box, nullptr) << line;
    EXPECT_EQ(quontest::MessageText(box), GetMessageNl(NO_REG_CODE));
    EXPECT_EQ(quontest::LabelLines(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON)),
              "Show\nSourcecode");
    // Line breaks are separators of the compound strings, not glyphs.
    struct {
      Widget w;
      const char *resource;
      int lines;
    } const texts[] = {{box, XmNmessageString, 5},
                       {XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON), XmNlabelString, 2},
                       {XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON), XmNlabelString, 2}};
    for (const auto &t : texts) {
      XmString text = nullptr;
      XtVaGetValues(t.w, t.resource, &text, nullptr);
      EXPECT_EQ(XmStringLineCount(text), t.lines) << t.resource;
      XmStringFree(text);
    }
    quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
    quontest::Pump();
    EXPECT_EQ(quontest::NewestBox(main_, "Warning"), nullptr);
  }
}

/* The list's window and the box for a line outside the code texts are
   titled in the builder's language. */
TEST_F(ErrorBench, TheWindowAndItsBoxAreTitledInTheBuildersLanguage) {
  const struct {
    int language;
    const char *window, *box;
  } languages[] = {{0, "Workbench", "Information"}, {1, "Werkbank", "Information"}};
  auto title = [](Widget shell) {
    char *t = nullptr;
    XtVaGetValues(shell, XtNtitle, &t, nullptr);
    return std::string(t ? t : "");
  };
  for (const auto &l : languages) {
    SCOPED_TRACE(l.window);
    SetLanguage(l.language);
    Errorlog("calc.c:45:1: outside\n");
    ASSERT_EQ(WbShowErrors(main_, "errorlog"), 1);
    ASSERT_NE(WbWindow(), nullptr);
    EXPECT_EQ(title(WbWindow()), l.window);
    WbOpenElementAtLine("calc.c", 45);
    quontest::Pump();
    Widget box = quontest::NewestBox(main_, "Warning");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(title(XtParent(box)), l.box);
    quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
    quontest::Pump();
    WbClose();
    quontest::Pump();
  }
  SetLanguage(0);
}

// A person's click on the button of the list's window with the label.
void ClickListButton(long label) {
  Widget form = WbWindow() ? XtNameToWidget(WbWindow(), "Dynamic") : nullptr;
  ASSERT_NE(form, nullptr);
  WidgetList kids = nullptr;
  Cardinal count = 0;
  XtVaGetValues(form, XmNchildren, &kids, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; i++) {
    if (XmIsPushButtonGadget(kids[i]) && quontest::GetLabelText(kids[i]) == GetMessage(label)) {
      quontest::PointerClick(kids[i]);
      return;
    }
  }
  ADD_FAILURE() << "No button " << GetMessage(label);
}

// Before the message they are about gcc writes where a header was included
// from, the function it is in, and notes: First goes past them to the
// first error or warning and opens its code.
TEST_F(ErrorBench, FirstGoesToTheFirstErrorOrWarning) {
  const std::string context =
      "In file included from calc.c:59,\n"
      "                 from calc.c:2:\n"
      "calc.c: In function 'pushCb':\n"
      "calc.c:51:3: note: declared here\n";
  const struct {
    std::string log;
    int first;
  } cases[] = {
      {context + "calc.c:52:3: error: 'oops' undeclared\ncalc.c:53:1: warning: later\n", 4},
      {context + "calc.c:52:3: warning: unused\ncalc.c:53:1: error: later\n", 4},
      {"calc.c:52: undefined reference to `pushCb'\n", 0},
      // Without an error or a warning: the first line that names one.
      {"In file included from calc.c:52:\ncalc.c:59:1: note: here\n", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.log);
    Errorlog(c.log);
    ASSERT_EQ(WbShowErrors(main_, "errorlog"), 1);
    ClickListButton(WB_FIRST);
    EXPECT_EQ(WbCurrent(), c.first);
    EXPECT_EQ(quontest::NewestBox(main_, "Warning"), nullptr);
    ASSERT_NE(cb_->CodeEd, nullptr);
    EXPECT_EQ(cb_->CodeEd->startLine, 3);
    EditDestroy(cb_->CodeEd);
    WbClose();
    quontest::Pump();
  }
}

/* The editor window of the generated source "calc" that shows; null for
   none. */
Widget SourceEditor(Widget main) {
  for (Cardinal i = 0; i < main->core.num_popups; i++) {
    Widget shell = main->core.popup_list[i];
    char *title = nullptr;
    if (shell->core.being_destroyed || strcmp(XtName(shell), "Dialog") != 0) continue;
    XtVaGetValues(shell, XmNtitle, &title, nullptr);
    if (title && strcmp(title, "calc") == 0 && quontest::Viewable(shell)) return shell;
  }
  return nullptr;
}

// The box for a message outside the code texts offers the generated
// source: its Show Sourcecode button opens it at the message's line.
TEST_F(ErrorBench, ShowSourcecodeOpensTheGeneratedSourceAtTheLine) {
  MakeBuildable();
  DBG_REPLACE(&cb_->Code,
              "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
              "{\n}\n");
  prj_->Options->Lan = LAN_ANSI_C;
  quontest::EnvOverride quon("QUON", quontest::InstallTree());
  ASSERT_EQ(GenerateProject(0), 1);
  const std::string source = quontest::ReadText(dir_.File("calc.c"));
  // Line 3 is in the banner, in no code text.
  Errorlog("calc.c:3:1: warning: in the banner\n");
  ASSERT_EQ(WbShowErrors(main_, "errorlog"), 1);
  ClickListButton(WB_FIRST);
  Widget box = quontest::NewestBox(main_, "Warning");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box), GetMessageNl(NO_REG_CODE));
  quontest::PointerClick(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_TRUE(quontest::PumpUntil([&] { return !quontest::NewestBox(main_, "Warning"); }));
  EXPECT_TRUE(quontest::PumpUntil([&] { return SourceEditor(main_) != nullptr; }));
  Widget editor = SourceEditor(main_);
  ASSERT_NE(editor, nullptr);
  Widget text = XtNameToWidget(editor, "*text");
  ASSERT_NE(text, nullptr);
  char *shown = XmTextGetString(text);
  EXPECT_EQ(shown, source);
  XtFree(shown);
  const long third = static_cast<long>(source.find('\n', source.find('\n') + 1) + 1);
  EXPECT_TRUE(quontest::PumpUntil([&] { return XmTextGetInsertionPosition(text) == third; }))
      << XmTextGetInsertionPosition(text);
  quontest::SendCloseRequest(editor);
  EXPECT_TRUE(quontest::PumpUntil([&] { return SourceEditor(main_) == nullptr; }));
}

TEST_F(ErrorBench, ANewBuildRefreshesTheListAndTheWindowManagerClosesIt) {
  Errorlog("calc.c:1:1: old\n");
  ASSERT_EQ(WbShowErrors(main_, "errorlog"), 1);
  Widget window = WbWindow();
  Errorlog("calc.c:52:3: new\ncalc.c:53:1: newer");
  ASSERT_EQ(WbShowErrors(main_, "errorlog"), 1);
  EXPECT_EQ(WbWindow(), window);
  EXPECT_EQ(Items(WbList()), (std::vector<std::string>{"calc.c:52:3: new", "calc.c:53:1: newer"}));
  // Chosen from the list, the message opens the callback at its line.
  XmListSelectPos(WbList(), 1, True);
  quontest::Pump();
  ASSERT_NE(cb_->CodeEd, nullptr);
  EXPECT_EQ(cb_->CodeEd->startLine, 3);
  quontest::SendCloseRequest(window);
  EXPECT_EQ(WbWindow(), nullptr);
  // A build without messages closes an open list.
  Errorlog("calc.c:1:1: old\n");
  ASSERT_EQ(WbShowErrors(main_, "errorlog"), 1);
  Errorlog("");
  EXPECT_EQ(WbShowErrors(main_, "errorlog"), 0);
  EXPECT_EQ(WbWindow(), nullptr);
}

}  // namespace
