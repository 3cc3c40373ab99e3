/*
 * Feeds small project trees built in memory to the code generator and checks the C text it writes,
 * the line ranges it records, the files and backups it leaves and the message boxes it opens. The
 * Dialogs fixture makes a fresh project the current one; a test hangs dialogs, widgets and
 * callbacks on it, captures the output with Written or reads it from disk, and compares it by
 * InOrder or as a whole string. FakeTypes swap a widget type's own code for marker lines, so that
 * order can be checked apart from the types. Module adds a directory and external callbacks to
 * that fixture, and the closing test drives quick help on live widgets.
 */
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/gencbmodule.h"
#include "generator/gencmds.h"
#include "generator/gendialog.h"
#include "generator/gensource.h"
#include "generator/genwidgets.h"
#include "model/codewriter.h"
#include "model/delete.h"
#include "model/destroy.h"
#include "model/panes.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "support/compile_c.h"
#include "support/faketypes.h"
#include "support/files.h"
#include "support/process.h"
#include "support/xtest.h"
#include "support/xvfb.h"
#include "types/manager.h"
#include "types/widgetcode.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/Form.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/SelectioB.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace treetest;
using quontest::FakeType;
using quontest::FakeTypes;
using quontest::Written;

using quontest::ReadText;

bool WriteText(const std::string &path, const std::string &text) {
  return quontest::WriteBytes(path, quontest::Bytes(text.begin(), text.end()));
}

using quontest::Env;

// The Xt warnings issued while the trap lives.
class WarningTrap {
 public:
  // Xt's warning handler is a plain function without client data, so the texts live in a static
  // list shared by all traps. It is emptied here so that warnings of an earlier test can't satisfy
  // Saw.
  WarningTrap() {
    Texts().clear();
    // XtAppSetWarningHandler returns the handler it replaces; the destructor puts that one back,
    // so traps must end in the reverse order of their start.
    old_ = XtAppSetWarningHandler(quontest::App(), Record);
  }
  ~WarningTrap() { XtAppSetWarningHandler(quontest::App(), old_); }
  static std::vector<std::string> &Texts() {
    static std::vector<std::string> texts;
    return texts;
  }
  // Compares the whole warning, not a part of it, so the expected text must match to the last
  // character.
  bool Saw(const std::string &text) const {
    for (const std::string &t : Texts())
      if (t == text) return true;
    return false;
  }

 private:
  static void Record(String text) { Texts().push_back(text ? text : ""); }
  XtErrorHandler old_;
};

// 1 when the pieces stand in the text in this order.
::testing::AssertionResult InOrder(const std::string &text, const std::vector<std::string> &parts) {
  // Offset just behind the last piece found; each search starts here, and whatever stands between
  // two pieces is ignored.
  size_t at = 0;
  for (const std::string &p : parts) {
    size_t found = text.find(p, at);
    if (found == std::string::npos)
      return ::testing::AssertionFailure() << "\"" << p << "\" not after offset " << at << " in\n"
                                           << text;
    // Stepping over the match keeps pieces from overlapping and makes a piece that is listed twice
    // stand twice in the text. For example, "ab" followed by "b" fails on the text "ab" but passes
    // on "abb".
    at = found + p.size();
  }
  return ::testing::AssertionSuccess();
}

// A static form container (type 1002, the real type) as a dialog's root.
CtRec *Form(const char *id) {
  CtRec *ct = Ct(id);
  ct->Self->Typ = 1002;
  ct->Self->Active = 1;
  ct->Self->Right = 300;
  ct->Self->Bottom = 200;
  return ct;
}

// Returns its argument so that it can wrap Put in one expression. Widgets left without this mark
// are written with XmNsensitive FALSE, which InactiveWidgetsAndPaneOrder relies on.
WidRec *Active(WidRec *w) {
  w->Active = 1;
  return w;
}

// The current project for the test's life, in English and ANSI C.
class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(0);
    quontest::App();
    prj = Prj();
    prj->Options->Lan = LAN_ANSI_C;
    prj->ProResName = S("Prog");
    // The project that was current before the test is kept and set again in TearDown.
    saved_ = GetCurrentProject();
    SetCurrentProject(prj);
    // The line counter is global and moves on with generated text, so each test starts from a
    // known value.
    SetCodeLine(1);
  }
  void TearDown() override {
    // The old project becomes current before this one is freed, so the global never points to
    // released memory.
    SetCurrentProject(saved_);
    FreeProject(prj);
  }
  // The main dialog "MainDlg" with the form "form" and the push button
  // "pushButton" whose activate callback is "pushCb".
  DlgRec *MainWithButton() {
    DlgRec *dlg = Append(&prj->Dialogs, Dlg("MainDlg"));
    dlg->Main = 1;
    dlg->Width = 300;
    dlg->Height = 200;
    dlg->Containers = Form("form");
    WidRec *button = Active(Put(dlg->Containers, W("pushButton")));
    // These bounds come back in the generated arguments: Left 20 is written as XmNx 20 in
    // MainDialogInThePartsOrder.
    button->Left = 20;
    button->Top = 30;
    button->Right = 120;
    button->Bottom = 60;
    CbRec *cb = AddCb(button, Cb("pushCb"));
    // The resource is stored without its prefix; the generator adds it, giving XmNactivateCallback
    // in the output.
    cb->CbTyp = S("activateCallback");
    cb->Type = S("XtPointer");
    cb->Generate = 1;
    return dlg;
  }
  PrjRec *prj = nullptr;

 private:
  PrjRec *saved_ = nullptr;
};

// Pins the order of the parts in the written file: prototypes, main, the dialog's creation
// function and last the callback's body. Within the creation function the declarations come first,
// then the form, the button, its callback and the return of the form.
TEST_F(Dialogs, MainDialogInThePartsOrder) {
  prj->Options->GenMain = 1;
  MainWithButton();
  quontest::TempDir dir("quon-gendlg");
  // ProDir carries its closing slash. ProName "prog" gives the file name prog.c, while ProResName
  // "Prog" from SetUp is the application class passed to XtAppInitialize.
  prj->ProDir = S((dir.Path() + "/").c_str());
  prj->ProName = S("prog");
  ASSERT_EQ(1, GenerateProject(0));
  std::string c = ReadText(dir.File("prog.c"));
  EXPECT_TRUE(InOrder(
      c, {"Widget MainDlg_Create(Widget parent);\n",
          "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs);\n",
          "/* FUNCTIONS */", "int main(int argc,char **argv)\n{\n",
          "  Toplevel = XtAppInitialize(&app_context, \"Prog\", NULL, 0, &argc, argv, NULL, NULL, "
          "0);\n",
          "  MainDialog = MainDlg_Create(Toplevel);\n", "  return 0;\n}\n",
          "Widget MainDlg_Create(Widget parent)\n{\n",
          "  Arg args[40];\n  Cardinal n;\n  XmString tmpLabelString = NULL;\n"
          "  Widget form;\n  Widget pushButton;\n",
          "\n  n = 0;\n  XtSetArg(args[n], XmNwidth, 300); n++;\n", "XmCreateForm(parent, \"form\"",
          "\n  n = 0;\n  XtSetArg(args[n], XmNx, 20); n++;\n",
          "  pushButton = XmCreatePushButton(form, \"pushButton\", args, n);\n",
          "  XtAddCallback(pushButton, XmNactivateCallback, (XtCallbackProc) pushCb, "
          "(XtPointer)NULL);\n",
          "  return form;\n}\n",
          "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs) \n "
          "{\n}\n"}));
}

// The main dialog's program, compiled as K&R C, ANSI C and C++, linked
// against libXquon and run on the private display, where its window shows.
TEST_F(Dialogs, GeneratedProgramBuildsAndShowsItsWindow) {
  prj->Options->GenMain = 1;
  prj->Options->GenXm = 1;
  DlgRec *dlg = MainWithButton();
  // A quick-help line, so that the quick-help block is part of the program.
  WidRec *field = Active(Put(dlg->Containers, W("helpLine", WT_TEXTFIELD)));
  // This word marks the text field as the place where quick help is shown; without a marked field
  // GenQuickhelpHandlers writes nothing, as QuickhelpBlock checks.
  field->Data[TEXTFIELD_QHELP_WORD] = 1;
  field->Top = 150;
  field->Right = 200;
  field->Bottom = 180;
  // The text goes to the first widget of the list, the push button. Its quotes make the compiler
  // check that the generated string literal is escaped.
  DBG_REPLACE(&dlg->Containers->Widgets->Qhelp_name, "Says \"hello\"");
  // With GenLan set, the help text is written into the program as a literal; otherwise a call of
  // QGetQuickHelp fetches it.
  prj->Options->GenLan = 1;

  quontest::TempDir dir("quon-genapp");
  prj->ProDir = S((dir.Path() + "/").c_str());
  prj->ProName = S("prog");
  // The source tree supplies the runtime headers for -I and the build tree supplies libXquon for
  // -L; the test falls back to the current directory for both.
  const std::string src = Env("QUON_SOURCE_DIR", ".");
  const std::string build = Env("QUON_BUILD_DIR", ".");
  std::string display = quontest::EnsureXvfb();
  // One row for each language of the generator. Both C rows write prog.c and the C++ row writes
  // prog.cc, while the program is called prog in all three rounds and replaces the one before.
  struct Build {
    int lan;
    const char *compiler, *ext;
  } builds[] = {{LAN_KR_C, "gcc", ".c"}, {LAN_ANSI_C, "gcc", ".c"}, {LAN_CPP, "g++", ".cc"}};
  for (const Build &b : builds) {
    prj->Options->Lan = b.lan;
    ASSERT_EQ(1, GenerateProject(0));
    std::string path = dir.File(std::string("prog") + b.ext);
    std::string code = ReadText(path);
    std::string exe = dir.File("prog");
    std::vector<std::string> cmd = {b.compiler};
    // Holds the two C builds to C90, so a newer construct in the generated text shows up as a
    // diagnostic; the C++ build uses the compiler's default standard.
    if (b.lan != LAN_CPP) cmd.push_back("-ansi");
    for (const char *a : {"-Wall", "-Werror"}) cmd.push_back(a);
    // Goes into the command as one argument, so the variable is meant to hold a single flag, for
    // example a sanitizer switch that the library was built with.
    std::string extra = Env("QUON_EXTRA_CFLAGS", "");
    if (!extra.empty()) cmd.push_back(extra);
    // The source stands before the libraries, and each library before those it depends on, because
    // the linker resolves symbols from left to right. libstdc++ is named because gcc, unlike g++,
    // doesn't add it by itself.
    for (std::string a :
         {"-I" + src + "/runtime/include", path, std::string("-o"), exe, "-L" + build,
          std::string("-lXquon"), std::string("-lXm"), std::string("-lXt"), std::string("-lXpm"),
          std::string("-lX11"), std::string("-lstdc++"), std::string("-lm")})
      cmd.push_back(a);
    std::string out;
    ASSERT_EQ(0, quontest::Capture(cmd, &out, true)) << b.compiler << " " << b.lan << "\n"
                                                     << out << "\n"
                                                     << code;

    // Started on the private display; its top-level window (named after
    // the program) is mapped.
    std::vector<char *> args = {const_cast<char *>(exe.c_str()), nullptr};
    // Set before the spawn, since the child gets a copy of the environment at that moment. It
    // matters when the program or the library is built with AddressSanitizer, whose leak report
    // would otherwise come at the child's exit.
    quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
    pid_t pid;
    // The program gets no arguments beyond its name, so it takes the display from the inherited
    // environment.
    ASSERT_EQ(0, posix_spawn(&pid, exe.c_str(), nullptr, nullptr, args.data(), environ));
    Display *dpy = XOpenDisplay(display.c_str());
    ASSERT_NE(nullptr, dpy);
    // SubstructureNotifyMask on the root window reports when its children are mapped or
    // configured. The window may already be up by now and then brings no event, which is why the
    // loop below looks once before it waits.
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    bool shown = false;
    // The shell named after the program, of the main dialog's size, is
    // viewable (Xt's hidden 1x1 window carries the same name).
    auto viewable = [&]() {
      std::string tree, info;
      if (quontest::Capture({"xwininfo", "-display", display, "-root", "-tree"}, &tree) != 0)
        return false;
      std::stringstream lines(tree);
      for (std::string l; std::getline(lines, l);) {
        // A tree line gives the title, then instance and class in parentheses, then the size.
        // Matching 300x200 ties the line to the dialog's Width and Height and leaves out the 1x1
        // window.
        if (l.find("\"prog\": (\"prog\" \"Prog\")  300x200") == std::string::npos) continue;
        // Cuts the window id from "0x" up to the next blank: a line starting with 0x40000b "prog":
        // yields 0x40000b.
        std::string id = l.substr(l.find("0x"), l.find(' ', l.find("0x")) - l.find("0x"));
        // The tree also lists windows that aren't mapped, so the map state has to be asked for by
        // id. IsViewable means that the window and all its ancestors are mapped.
        if (quontest::Capture({"xwininfo", "-display", display, "-id", id}, &info) == 0 &&
            info.find("Map State: IsViewable") != std::string::npos)
          return true;
      }
      return false;
    };
    // Each map or configure on the root's children is a moment to look.
    for (int rounds = 0; rounds < 200 && !(shown = viewable()); rounds++) {
      fd_set fds;
      FD_ZERO(&fds);
      FD_SET(ConnectionNumber(dpy), &fds);
      struct timeval tv = {0, 200000};
      // XPending comes first because events already read into Xlib's queue no longer make the
      // socket readable, and select would sleep through them. The descriptor set is built anew in
      // each round since select overwrites it.
      if (!XPending(dpy)) select(ConnectionNumber(dpy) + 1, &fds, nullptr, nullptr, &tv);
      // What the events say doesn't matter; they are drained so that the next select waits for
      // something new.
      while (XPending(dpy)) {
        XEvent ev;
        XNextEvent(dpy, &ev);
      }
      int status;
      if (waitpid(pid, &status, WNOHANG) == pid) break;
    }
    XCloseDisplay(dpy);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // An EXPECT rather than an ASSERT, so a failure in one language still lets the remaining ones
    // run.
    EXPECT_TRUE(shown) << "no window of the " << b.compiler << " program, language " << b.lan;
  }
}

// Covers main by itself, without files: the ANSI form with its section comments, the K&R form with
// the parameter types after the head, and a linked dialog.
TEST_F(Dialogs, MainFunctionForms) {
  MainWithButton();
  std::string ansi = Written([&](FILE *f) { GenMainFunction(f, prj, prj->Dialogs); });
  EXPECT_TRUE(InOrder(
      ansi, {"\n\n\n/* FUNCTIONS */\n\n", " * Function name:\tmain\n", " * Return:\t\tint\n",
             "int main(int argc,char **argv)\n{\n", "  XtSetLanguageProc(NULL, NULL, NULL);\n\n",
             "  /* INITIALIZE TOPLEVEL */\n\n", "  /* CREATE MAIN DIALOG */\n\n",
             "  /* MANAGE AND REALIZE SHELL WIDGETS */\n\n",
             "  XtManageChild(MainDialog);\n  XtRealizeWidget(Toplevel);\n\n",
             "  /* START THE MESSAGE-QUEUE */\n\n",
             "  XtAppMainLoop(app_context);\n  return 0;\n}\n\n"}));
  prj->Options->Lan = LAN_KR_C;
  // A project whose only fallback text is its extra text still passes the
  // array.
  prj->FbCont = S("\"*x: 1\",\n");
  std::string kr = Written([&](FILE *f) { GenMainFunction(f, prj, prj->Dialogs); });
  EXPECT_NE(std::string::npos, kr.find("int main(argc, argv)\nint argc;\nchar **argv;\n{\n")) << kr;
  EXPECT_NE(std::string::npos, kr.find("argv, fallback_resources, NULL, 0);\n")) << kr;
  // A linked dialog gets neither a main function nor a creation function: all three writers leave
  // the output empty.
  prj->Dialogs->Linked = 1;
  EXPECT_EQ("", Written([&](FILE *f) {
              GenMainFunction(f, prj, prj->Dialogs);
              MakeFirstDialog(f, prj->Dialogs);
              MakeDialog(f, prj->Dialogs);
            }));
}

// The widget tree with faked types: the order of position, sensitive and
// creation lines, and the paned window's panes in pane order.
TEST_F(Dialogs, InactiveWidgetsAndPaneOrder) {
  FakeTypes fakes({{2, {}}, {3, {}}, {1003, {}}, {1006, {}}, {WT_PUSH, {}}});
  DlgRec *dlg = Append(&prj->Dialogs, Dlg("D"));
  dlg->Containers = Form("root");
  Put(dlg->Containers, W("off"));                // inactive push button
  CtRec *box = Sub(dlg->Containers, Ct("box"));  // inactive container
  CtRec *paned = Sub(dlg->Containers, Ct("paned"));
  paned->Self->Typ = WT_PANED;
  paned->Self->Active = 1;
  // The panes mix two kinds of list: text and list are widgets of the paned window, inner is one
  // of its sub-containers. Walking one list after the other could not yield the order text, inner,
  // list.
  WidRec *text = Active(Put(paned, W("text", 3)));
  CtRec *inner = Sub(paned, Ct("inner"));
  inner->Self->Active = 1;
  Active(Put(inner, W("deep", 3)));
  WidRec *list = Active(Put(paned, W("list", 2)));
  // The order of the panes is recorded apart from the widget and container lists; these three
  // calls fix the order that the output has to follow.
  PanedAppend(paned->Self, text);
  PanedAppend(paned->Self, inner->Self);
  PanedAppend(paned->Self, list);
  (void)box;

  std::string s = Written([&](FILE *f) {
    // GenerateWidgets writes just the widget it is given, here "off", while GenerateContainers
    // goes on through the siblings, from box to paned.
    GenerateWidgets(f, dlg->Containers->Widgets, dlg, nullptr, nullptr);
    GenerateContainers(f, dlg->Containers->Subs, dlg);
  });
  // For a widget the sensitive line follows its position, for a container it comes before. A
  // container is managed only after its contents are written, so inner is closed before list is
  // created, and paned is closed last.
  EXPECT_TRUE(InOrder(
      s, {"\n  n = 0;\n  /* position off */\n  XtSetArg(args[n], XmNsensitive, FALSE); n++;\n"
          "  /* create off (1) */\n",
          "\n  n = 0;\n  XtSetArg(args[n], XmNsensitive, FALSE); n++;\n  /* position box */\n"
          "  /* create box (1003) */\n  XtManageChild(box);\n\n",
          "  /* create paned (1006) */\n", "  /* create text (3) */\n",
          "\n  n = 0;\n  /* position inner */\n  /* create inner (1003) */\n",
          "  /* create deep (3) */\n  XtManageChild(inner);\n\n", "  /* create list (2) */\n",
          "  XtManageChild(paned);\n\n"}));
  // The pane container is written once, in its place among the panes.
  EXPECT_EQ(s.find("create inner"), s.rfind("create inner"));
}

TEST_F(Dialogs, UnansweredMessagesWarnAndGoOn) {
  WarningTrap trap;
  // The third value makes the faked type leave its messages unanswered. Type 3 is the widget
  // "mute"; "next" is a push button with its real code.
  FakeTypes fakes({{3, {0, 0, true}}});
  DlgRec *dlg = Append(&prj->Dialogs, Dlg("D"));
  dlg->Containers = Form("root");
  Active(Put(dlg->Containers, W("mute", 3)));
  Active(Put(dlg->Containers, W("next")));
  std::string s = Written([&](FILE *f) {
    for (WidRec *w = dlg->Containers->Widgets; w; w = w->Next)
      GenerateWidgets(f, w, dlg, nullptr, nullptr);
  });
  EXPECT_TRUE(trap.Saw("Undef Function in MSG_GENERATE_WIDGET"));
  // The unanswered widget costs a warning but doesn't stop the walk: its neighbour is still
  // created as a child of root.
  EXPECT_NE(std::string::npos, s.find("next = XmCreatePushButton(root")) << s;

  // A menu entry without a menu variable.
  GenerateWidgets(nullptr, nullptr, dlg, nullptr, nullptr);
  Written([&](FILE *f) {
    GenerateWidgets(f, dlg->Containers->Widgets->Next, dlg, dlg->Containers->Widgets->Next, "");
  });
  EXPECT_TRUE(trap.Saw("GenerateWidgets: No Parent ID!"));

  // A root container that does not answer leaves its function unfinished.
  FakeTypes refuse({{1002, {0, 0, true}}});
  dlg->Width = 10;
  std::string other = Written([&](FILE *f) { MakeDialog(f, dlg); });
  EXPECT_TRUE(trap.Saw("ERROR IN MakeDialog"));
  // The closing return is written only after the root container has answered, so its absence shows
  // that the writer stopped early.
  EXPECT_EQ(std::string::npos, other.find("return")) << other;
  // The main dialog has a writer of its own with its own warning text, so the same refusal is
  // checked once more through MakeFirstDialog.
  dlg->Main = 1;
  std::string first = Written([&](FILE *f) { MakeFirstDialog(f, dlg); });
  EXPECT_TRUE(trap.Saw("ERROR IN MakeFirstDialog"));
  EXPECT_EQ(std::string::npos, first.find("return")) << first;
}

// The prefix depends on the widget type and on the resource together. Type 26 gets XsN for
// valueChangedCallback but XmN for helpCallback, and type 29 divides enterCellCallback and
// destroyCallback in the same way.
TEST_F(Dialogs, CallbackResourcePrefixes) {
  DlgRec *dlg = Append(&prj->Dialogs, Dlg("D"));
  dlg->Containers = Form("root");
  struct Case {
    int typ;
    const char *resource, *prefix;
  } cases[] = {{25, "drawReadyCallback", "ZelvN"}, {26, "valueChangedCallback", "XsN"},
               {26, "helpCallback", "XmN"},        {29, "destroyCallback", "XmN"},
               {29, "enterCellCallback", "XsN"},   {32, "ginitCallback", "GLwN"},
               {510, "activateCallback", "XtN"},   {1, "activateCallback", "XmN"}};
  for (const Case &c : cases) {
    WidRec *w = Put(dlg->Containers, W("w", c.typ));
    CbRec *cb = AddCb(w, Cb("f"));
    cb->CbTyp = S(c.resource);
    // Client data is source text that is pasted behind the cast, so "7" comes out as (XtPointer)7.
    cb->Data = S("7");
  }
  // An event handler without client data passes NULL.
  WidRec *last = dlg->Containers->Widgets;
  EvRec *ev = DBG_NEW(EvRec);
  ev->Name = S("onKey");
  ev->Mask = S("KeyPressMask");
  ev->CTD = 1;
  // The handler hangs on the first widget of the list, yet its line comes last, because
  // GenEventHandlers makes its own pass after GenAddCallbacks has finished.
  last->Events = ev;
  std::string s = Written([&](FILE *f) {
    GenAddCallbacks(f, dlg->Containers);
    GenEventHandlers(f, dlg->Containers);
  });
  // Built from the same table in the same order. Comparing the whole text also proves that no
  // further line is written.
  std::string expected;
  for (const Case &c : cases)
    expected += std::string("  XtAddCallback(w, ") + c.prefix + c.resource +
                ", (XtCallbackProc) f, (XtPointer)7);\n";
  expected +=
      "  XtAddEventHandler(w, KeyPressMask, True, (XtEventHandler) onKey, (XtPointer)NULL);\n";
  EXPECT_EQ(expected, s);
}

// For types 501 and 503 the values go to the widget's parent through XtParent; for the others in
// the table they go to the widget itself. Widgets are named after their type, so each target can
// be told apart.
TEST_F(Dialogs, AdditionalAttachmentsGoToTheVisibleWidget) {
  DlgRec *dlg = Append(&prj->Dialogs, Dlg("D"));
  dlg->Containers = Form("root");
  Put(dlg->Containers, W("anchor"));
  struct Case {
    int typ;
    const char *target;
  } cases[] = {{501, "XtParent(w501)"},
               {503, "XtParent(w503)"},
               {504, "w504"},
               {506, "w506"},
               {1, "w1"},
               {201, "w201"}};
  for (const Case &c : cases) {
    std::string id = "w" + std::to_string(c.typ);
    WidRec *w = Put(dlg->Containers, W(id.c_str(), c.typ));
    AttRec *a = DBG_NEW(AttRec);
    a->Type = ATTACH_WIDGET;
    a->WidId = S("anchor");
    w->Att[ATT_TOP] = a;
  }
  // A container shows its frame: the frame takes the values.
  CtRec *sub = Sub(dlg->Containers, Ct("sub"));
  // With ShowFrame set, the container has a second variable, its name followed by "Frame", and
  // attachments are set on that one.
  sub->ShowFrame = 1;
  AttRec *a = DBG_NEW(AttRec);
  a->Type = ATTACH_OPPOSITE_WIDGET;
  a->WidId = S("anchor");
  sub->Self->Att[ATT_LEFT] = a;
  std::string s = Written([&](FILE *f) { GenAdditionalAttachments(f, dlg->Containers); });
  // The frame is expected ahead of all widgets although sub was added last: containers are handled
  // before the widgets beside them.
  std::vector<std::string> parts = {"  XtSetValues(subFrame, args, n);\n"};
  for (const Case &c : cases)
    parts.push_back(std::string("  XtSetValues(") + c.target + ", args, n);\n");
  EXPECT_TRUE(InOrder(s, parts));
  EXPECT_TRUE(InOrder(s, {"\n  /* GENERATE ADDITIONAL ATTACHMENTS */\n  n=0;\n",
                          "  XtSetArg(args[n], XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET); n++;\n"
                          "  XtSetArg(args[n], XmNleftWidget, anchor); n++;\n"}));
}

// A dialog whose root container holds a Motif dialog box: the box is its
// own dialog, without shell, menus, attachments or quick help.
TEST_F(Dialogs, BoxDialogs) {
  // The first value 1 makes a type count as a dialog box. Type 2003 is used as a container and 203
  // as a plain widget, the two shapes that a box dialog can have.
  FakeTypes fakes({{2003, {1, 0, false}}, {203, {1, 0, false}}, {12, {}}});
  DlgRec *dlg = Append(&prj->Dialogs, Dlg("Ask"));
  dlg->Width = 200;
  dlg->Height = 100;
  // Shows up as XmNdialogStyle with XmDIALOG_FULL_APPLICATION_MODAL in the arguments of the box.
  dlg->Mod = 1;
  dlg->Containers = Form("root");
  CtRec *box = Sub(dlg->Containers, Ct("prompt"));
  box->Self->Typ = 2003;
  CtRec *work = Sub(box, Ct("work"));
  Put(work, W("workButton"));
  AddCb(box->Self, Cb("okCb"))->CbTyp = S("okCallback");
  // A box dialog doesn't write its menu bar; this one is here so that the search for "menu bar"
  // below has something to miss.
  dlg->MenuBar = Menu("bar");
  Append(&dlg->MenuBar->Items, W("file", WT_MENUBUTTON));
  ASSERT_EQ(1, IsBoxDialog(dlg));
  // Tells the two shapes apart: 1 when the box is a container below the root, 0 when it is a
  // widget of the root, as for the dialog "Plain" further down.
  EXPECT_EQ(1, HasBoxRootContainer(dlg));

  std::string s = Written([&](FILE *f) { MakeDialog(f, dlg); });
  EXPECT_TRUE(InOrder(
      s, {"  Arg args[40];\n  Cardinal n;\n  XmString tmpLabelString = NULL;\n  Widget prompt;\n",
          "\n\n  n = 0;\n  XtSetArg(args[n], XmNwidth, 200); n++;\n",
          "  XtSetArg(args[n], XmNtitle, \"Ask\"); n++;\n"
          "  XtSetArg(args[n], XmNdefaultPosition, FALSE); n++;\n"
          "  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL); n++;\n"
          "  /* create prompt (2003) */\n  XtManageChild(prompt);\n\n",
          "  XtAddCallback(prompt, XmNokCallback, (XtCallbackProc) okCb, (XtPointer)NULL);\n",
          "  return prompt;\n}\n\n"}));
  for (const char *absent : {"MainShell", "menu bar", "workButton", "QUICKHELP", "Widget work;"})
    EXPECT_EQ(std::string::npos, s.find(absent)) << absent << "\n" << s;

  // With a work area its containers are written and declared.
  FakeTypes work_area({{2003, {1, 1, false}}, {1003, {}}});
  s = Written([&](FILE *f) { MakeDialog(f, dlg); });
  EXPECT_TRUE(InOrder(s, {"  Widget work;\n  Widget workButton;\n", "XtManageChild(prompt);\n",
                          "  /* create work (1003) */\n", "workButton = XmCreatePushButton(work",
                          "  XtManageChild(work);\n"}));

  // The box as the root container's widget.
  DlgRec *plain = Append(&prj->Dialogs, Dlg("Plain"));
  plain->Containers = Form("root2");
  Put(plain->Containers, W("promptBox", 203));
  // Without a shell there is no title to set, which the last check of this test looks for.
  plain->NoShell = 1;
  ASSERT_EQ(1, IsBoxDialog(plain));
  EXPECT_EQ(0, HasBoxRootContainer(plain));
  s = Written([&](FILE *f) { MakeDialog(f, plain); });
  EXPECT_TRUE(InOrder(s, {"  Widget promptBox;\n", "  /* create promptBox (203) */\n",
                          "  return promptBox;\n}\n\n"}));
  EXPECT_EQ(std::string::npos, s.find("XmNtitle")) << s;
}

TEST_F(Dialogs, FormDialogShellsAndUnits) {
  DlgRec *main = Append(&prj->Dialogs, Dlg("Main"));
  main->Main = 1;
  main->Width = 400;
  main->Height = 300;
  // The same unit takes two forms. The main dialog writes the bare number 1 after width and
  // height, the other dialog writes Xm100TH_MILLIMETERS, which has that value in Motif, before
  // them.
  main->Unit = 1;
  main->Containers = Form("mainForm");
  DlgRec *other = Append(&prj->Dialogs, Dlg("Other one"));
  other->Width = 250;
  other->Height = 150;
  other->Unit = 1;
  other->Containers = Form("otherForm");
  // Puts a form feed ahead of each creation function, so the text has to begin with it.
  prj->Options->FF = 1;

  std::string m = Written([&](FILE *f) { MakeFirstDialog(f, main); });
  EXPECT_EQ(0u, m.find("\f\n/***")) << m;
  EXPECT_TRUE(InOrder(m, {"  XtSetArg(args[n], XmNwidth, 400); n++;\n"
                          "  XtSetArg(args[n], XmNheight, 300); n++;\n"
                          "  XtSetArg(args[n], XmNunitType, 1); n++;\n",
                          "mainForm = XmCreateForm(parent, \"mainForm\", args, n);\n",
                          "  return mainForm;\n}\n\n"}));
  // The main dialog's function only creates the form; the generated main function manages it as
  // MainDialog before it realizes the top level.
  EXPECT_EQ(std::string::npos, m.find("XtManageChild(mainForm)")) << m;

  std::string o = Written([&](FILE *f) { MakeDialog(f, other); });
  // The function name drops the blank of "Other one", since it has to be a C identifier, while the
  // title keeps it. The shell is named after the root container, not after the dialog.
  EXPECT_TRUE(InOrder(
      o,
      {"Widget Otherone_Create(Widget parent)\n{\n",
       "  Arg args[40];\n  Cardinal n;\n  Widget MainShell;\n  XmString tmpLabelString = NULL;\n",
       "  XtSetArg(args[n], XmNtitle, \"Other one\"); n++;\n",
       "  MainShell = (Widget)XmCreateDialogShell(parent,\"otherForm_Dialog\",args, n);\n\n",
       "\n  n = 0;\n  XtSetArg(args[n], XmNunitType, Xm100TH_MILLIMETERS); n++;\n"
       "  XtSetArg(args[n], XmNwidth, 250); n++;\n  XtSetArg(args[n], XmNheight, 150); n++;\n"
       "  XtSetArg(args[n], XmNautoUnmanage, FALSE); n++;\n",
       "otherForm = XmCreateForm(MainShell, \"otherForm\", args, n);\n",
       "  XtManageChild(otherForm);\n\n  (void) tmpLabelString;\n  return otherForm;\n}\n\n"}));

  // Topl replaces the Motif dialog shell by a top-level popup shell. Managing the form is then not
  // enough, so a line that manages the shell follows.
  other->Topl = 1;
  other->DefPos = 1;
  o = Written([&](FILE *f) { MakeDialog(f, other); });
  EXPECT_TRUE(InOrder(o, {"XtCreatePopupShell(\"otherForm_Dialog\", topLevelShellWidgetClass, "
                          "parent,args, n);\n\n",
                          "  XtManageChild(otherForm);\n\n  XtManageChild(MainShell);\n\n"}));
  EXPECT_EQ(std::string::npos, o.find("defaultPosition")) << o;

  // NoShell outweighs the other settings: Topl is still set from the step before and Mod is added,
  // yet MainShell is simply the parent and no shell or style argument is written.
  other->NoShell = 1;
  other->Mod = 1;
  o = Written([&](FILE *f) { MakeDialog(f, other); });
  EXPECT_TRUE(
      InOrder(o, {"\n  /* THIS IS A DIALOG WITHOUT A SHELL */\n  MainShell = parent;\n",
                  "XmNwidth, 250", "otherForm = XmCreateForm(MainShell", "  return otherForm;"}));
  for (const char *absent :
       {"XmNtitle", "defaultPosition", "autoUnmanage", "dialogStyle", "XtManageChild(otherForm)"})
    EXPECT_EQ(std::string::npos, o.find(absent)) << absent << "\n" << o;
}

TEST_F(Dialogs, QuickhelpBlock) {
  FakeTypes fakes({{WT_TEXTFIELD, {}}});
  DlgRec *dlg = MainWithButton();
  WidRec *button = dlg->Containers->Widgets;
  button->Qhelp_name = S("Press \"here\"");
  WidRec *field = Active(Put(dlg->Containers, W("line", WT_TEXTFIELD)));
  // No field marked for the quick help: no block.
  EXPECT_EQ("", Written([&](FILE *f) { GenQuickhelpHandlers(f, dlg); }));
  field->Data[TEXTFIELD_QHELP_WORD] = 1;
  prj->Options->GenLan = 1;
  // The button's enter handler and its destroy callback are given the same record. It holds the
  // field to write to and the text to show, and the destroy callback receives it when the button
  // goes.
  const char *tail =
      "    data->Qhelp_widget = line;\n"
      "    XtAddEventHandler(pushButton, EnterWindowMask, FALSE, (XtEventHandler) QSetQuickhelp, "
      "(XtPointer)data);\n"
      "    XtAddCallback(pushButton, XmNdestroyCallback, (XtCallbackProc) QDestroyQuickhelp, "
      "(XtPointer)data);\n\n  }\n\n";
  // The text stays one C string literal.
  EXPECT_EQ(std::string("\n  /* QUICKHELP - HANDLER */\n  {    USER_DATA *data;\n\n"
                        "    data = (USER_DATA *) malloc(sizeof(USER_DATA));\n"
                        "    data->Qhelp_name = strdup(\"Press \\\"here\\\"\");\n") +
                tail,
            Written([&](FILE *f) { GenQuickhelpHandlers(f, dlg); }));
  // Now the text isn't part of the program: the generated code asks QGetQuickHelp for it at run
  // time and duplicates the answer.
  prj->Options->GenLan = 0;
  EXPECT_NE(std::string::npos, Written([&](FILE *f) {
                                 GenQuickhelpHandlers(f, dlg);
                               }).find("strdup(QGetQuickHelp(pushButton));\n"));
}

TEST_F(Dialogs, LocalDeclarations) {
  DlgRec *dlg = Append(&prj->Dialogs, Dlg("D"));
  dlg->Containers = Form("root");
  // A widget with a global variable is left out of the local declarations, so root doesn't appear
  // in the expected text.
  dlg->Containers->Self->GlobVar = 1;
  WidRec *cascade = Put(dlg->Containers, W("cascade", WT_MENUBUTTON));
  // The flag covers just the button's own variable. The submenu that its entry needs is still
  // declared locally, as cascade_SubId.
  cascade->GlobVar = 1;
  Child(cascade, W("entry"));
  // An option menu is declared under its own name and gets no _SubId variable, although it has an
  // entry too.
  WidRec *option = Put(dlg->Containers, W("option", WT_OPTION));
  Child(option, W("choice"));
  CtRec *sub = Sub(dlg->Containers, Ct("sub"));
  sub->ShowFrame = 1;
  dlg->MenuBar = Menu("bar");
  Append(&dlg->MenuBar->Items, W("fileMenu", WT_MENUBUTTON));
  dlg->Popup = Menu("popup");  // without items: nothing
  EXPECT_EQ(
      "  Widget cascade_SubId;\n  Widget entry;\n  Widget option;\n  Widget choice;\n"
      "  Widget sub;\n  Widget subFrame;\n  Widget bar;\n  Widget fileMenu;\n",
      Written([&](FILE *f) { GenLocalWidgets(f, dlg); }));
}

TEST_F(Dialogs, CreationFunctionRanges) {
  DlgRec *dlg = MainWithButton();
  dlg->Init = S("  /* init */");
  // A start other than 1 shows that the recorded ranges count from the current code line and not
  // from the start of the written text.
  SetCodeLine(10);
  std::string s = Written([&](FILE *f) { MakeFirstDialog(f, dlg); });
  // Separator on 10, the function box 11..24 (its empty last line
  // included), the head 25..26, five declarations, the init code on 32.
  EXPECT_EQ(11, dlg->Lines[DLG_DOKU_LINES].first);
  EXPECT_EQ(24, dlg->Lines[DLG_DOKU_LINES].last);
  EXPECT_EQ(25, dlg->Lines[DLG_CREATE_LINES].first);
  EXPECT_EQ(26, dlg->Lines[DLG_CREATE_LINES].last);
  EXPECT_EQ(32, dlg->Lines[DLG_INIT_LINES].first);
  // A part that isn't written has -1 as its first line; no closing code was set for this dialog.
  EXPECT_EQ(-1, dlg->Lines[DLG_FINIT_LINES].first);
  std::vector<std::string> lines;
  std::stringstream in(s);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  EXPECT_EQ("", lines[24 - 10]);
  EXPECT_EQ("Widget MainDlg_Create(Widget parent)", lines[25 - 10]);
  EXPECT_EQ("{", lines[26 - 10]);
  EXPECT_EQ("  /* init */", lines[32 - 10]);
}

TEST_F(Dialogs, CallbackBodies) {
  DlgRec *dlg = MainWithButton();
  prj->Options->Lan = LAN_KR_C;
  WidRec *button = dlg->Containers->Widgets;
  // The button's first callback has no code of its own and so gets an empty body.
  CbRec *stub = button->Callbacks;
  // The code has an ANSI head, but the project is set to K&R C, so the head is rewritten with its
  // parameter types on lines of their own.
  CbRec *coded = AddCb(button, Cb("codedCb",
                                  "static void codedCb(Widget w, XtPointer d, "
                                  "XtPointer c)\n{\n  exit(0);\n}"));
  CbRec *headless = AddCb(button, Cb("headlessCb", "exit(0);"));
  headless->Doku = S("/* leaves */");
  CbRec *bare = AddCb(button, Cb("bareCb", "nothing here"));
  CbRec *external = AddCb(button, Cb("externCb"));
  // The body of an external callback isn't written here. This range is made up, so that the last
  // check can see that it was left alone.
  external->ExternCb = 1;
  external->Lines[CB_CODE_LINES] = LineRange{3, 4};
  // The same function at a second widget: one body.
  AddCb(Put(dlg->Containers, W("again")), Cb("codedCb"));
  SetCodeLine(1);
  std::vector<std::string> unchanged;
  std::string s = Written([&](FILE *f) { unchanged = GenCallbackBodies(f, prj); });
  // The function returns the names of the callbacks whose code it could not fit to the language
  // and wrote as it stood. The stub, the rewritten one and the external one aren't among them.
  EXPECT_EQ(unchanged, (std::vector<std::string>{"headlessCb", "bareCb"}));
  EXPECT_EQ(
      "\nstatic void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs) \n"
      " {\n}\n\n"
      "\nstatic void  codedCb(w, d, c)\n Widget w;\n XtPointer d;\n XtPointer c;\n{\n  "
      "exit(0);\n}\n"
      "\n/* leaves */\nexit(0);\n"
      "\nnothing here\n",
      s);
  // Separator on 1, the stub 2..5, separator 6, the code 7..13.
  EXPECT_EQ(2, stub->Lines[CB_CODE_LINES].first);
  EXPECT_EQ(5, stub->Lines[CB_CODE_LINES].last);
  // Four lines of code become seven: the head on 7, the parameters on 8 to 10, the opening brace
  // on 11, the statement on 12 and the closing brace on 13.
  EXPECT_EQ(7, coded->Lines[CB_CODE_LINES].first);
  EXPECT_EQ(13, coded->Lines[CB_CODE_LINES].last);
  // Code without a head of its name is written as it is, after its
  // documentation.
  EXPECT_EQ(15, headless->Lines[CB_DOKU_LINES].first);
  EXPECT_EQ(16, headless->Lines[CB_CODE_LINES].first);
  EXPECT_EQ(16, headless->Lines[CB_CODE_LINES].last);
  EXPECT_EQ(18, bare->Lines[CB_CODE_LINES].first);
  EXPECT_EQ(18, bare->Lines[CB_CODE_LINES].last);
  EXPECT_EQ(3, external->Lines[CB_CODE_LINES].first);
}

// The skeleton module of the external callbacks and its backup copy.
class Module : public Dialogs {
 protected:
  void SetUp() override {
    // The base goes first, since it creates the project that everything below fills in.
    Dialogs::SetUp();
    quontest::MainWindowForm();
    DlgRec *dlg = MainWithButton();
    prj->ProDir = S((dir.Path() + "/").c_str());
    prj->Path = S("/projects/prog.prj");
    CbRec *cb = dlg->Containers->Widgets->Callbacks;
    // Only callbacks marked external belong in the module. internCb, added below without the mark,
    // has to stay out of it.
    cb->ExternCb = 1;
    // Used at a second widget too.
    AddCb(Put(dlg->Containers, W("again")), Cb("pushCb"))->ExternCb = 1;
    AddCb(Put(dlg->Containers, W("inside")), Cb("internCb"));
  }
  void TearDown() override {
    // Boxes left open by a test go away before the project is freed, and the next test, which
    // looks boxes up by name, can't find an old one.
    quontest::DestroyPopups(quontest::MainWindowForm());
    quontest::Pump();
    Dialogs::TearDown();
  }
  // A member with an initializer is built before SetUp runs, which needs its path, and is
  // destroyed after TearDown.
  quontest::TempDir dir{"quon-module"};
};

TEST_F(Module, SkeletonOfTheExternalCallbacks) {
  std::string path = dir.File("extern.c");
  // The function has the shape of an Xt callback; the path travels as client data, and the other
  // two arguments may be null here.
  GenerateCallbackFile(nullptr, const_cast<char *>(path.c_str()), nullptr);
  std::string s = ReadText(path);
  const char *proto =
      "void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs);\n";
  // The prototype is expected twice, once for each widget that uses pushCb; since InOrder steps
  // over each match, both must be there. The function itself is written once, which the next check
  // makes sure of.
  EXPECT_TRUE(InOrder(
      s,
      {"/* Generated by Quon V 3.0 Release 2.0 */\n\n\n", " * Project:\t\t/projects/prog.prj\n",
       std::string(" * Modul:\t\t") + path + "\n", "/* INCLUDES */\n\n#include <Xm/XmAll.h>\n",
       "/* PROTOTYPES */\n\n\n", proto, proto, "\n\n\n/* FUNCTIONS */\n\n\n",
       " * Functionname:\tpushCb\n",
       "void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n{\n\n}\n\n"}));
  EXPECT_EQ(s.find("{\n\n}"), s.rfind("{\n\n}")) << s;
  EXPECT_EQ(std::string::npos, s.find("internCb"));
  std::vector<std::string> opts = {"-std=gnu17",
                                   "-I" + Env("QUON_SOURCE_DIR", ".") + "/runtime/include"};
  EXPECT_EQ(0, quontest::CompileC(s, opts)) << s;

  // Again: the first module becomes the backup copy.
  prj->Options->Lan = LAN_KR_C;
  GenerateCallbackFile(nullptr, const_cast<char *>(path.c_str()), nullptr);
  EXPECT_EQ(s, ReadText(path + ".BAK"));
  std::string kr = ReadText(path);
  EXPECT_NE(std::string::npos, kr.find("\nvoid pushCb();\n")) << kr;
  EXPECT_NE(std::string::npos,
            kr.find("void pushCb(parent, data, cbs)\nWidget parent;\nXtPointer data;\n"
                    "XmPushButtonCallbackStruct *cbs;\n{\n\n}\n\n"))
      << kr;
}

TEST_F(Module, AModuleThatCannotBeMovedAsideIsKept) {
  std::string path = dir.File("extern.c");
  ASSERT_TRUE(WriteText(path, "my own code\n"));
  // The backup name is taken by a directory that is not empty.
  ASSERT_EQ(0, mkdir((path + ".BAK").c_str(), 0700));
  ASSERT_TRUE(WriteText(path + ".BAK/keep", "x"));
  GenerateCallbackFile(nullptr, const_cast<char *>(path.c_str()), nullptr);
  EXPECT_EQ("my own code\n", ReadText(path));
  Widget main = quontest::MainWindowForm();
  ASSERT_GT(main->core.num_popups, 0u);
  Widget box = nullptr;
  for (Cardinal i = 0; i < main->core.num_popups; i++)
    if (Widget b = quontest::FindByName(main->core.popup_list[i], "Warning")) box = b;
  ASSERT_NE(nullptr, box);
  EXPECT_EQ("ERROR: Unable to move the existing file aside!\nNothing was written.\n\n" + path +
                ": " + strerror(EISDIR),
            quontest::MessageText(box));
  // rmdir removes only an empty directory, so the file inside goes first.
  unlink((path + ".BAK/keep").c_str());
  rmdir((path + ".BAK").c_str());
}

// In a folder every user shares (sticky), a third user's file at the
// backup's name, which the module's owner may neither replace nor remove,
// does not keep the module from being written: the box says that it has no
// new backup, why, and whose file stands there, which stays as it was.
TEST_F(Module, AThirdUsersFileAtTheBackupsNameDoesNotStopTheModule) {
  if (geteuid() != 0) GTEST_SKIP() << "the files of several users need root";
  const std::string path = dir.File("extern.c"), backup = path + ".BAK";
  // With the sticky bit set, a file may be renamed or removed only by its owner, by the owner of
  // the directory or by root. The module's owner is none of these for the backup, hence the EPERM
  // below.
  ASSERT_EQ(chmod(dir.Path().c_str(), 01777), 0);
  ASSERT_TRUE(WriteText(path, "my own code\n"));
  ASSERT_EQ(chown(path.c_str(), quontest::kSecondUid, quontest::kSecondGid), 0);
  ASSERT_TRUE(WriteText(backup, "the third user's file\n"));
  ASSERT_EQ(chown(backup.c_str(), quontest::kThirdUid, quontest::kThirdGid), 0);
  // Root would pass every permission check, so the generator runs with the ids of the module's
  // owner.
  ASSERT_TRUE(quontest::AsUser(quontest::kSecondUid, quontest::kSecondGid, [&] {
    GenerateCallbackFile(nullptr, const_cast<char *>(path.c_str()), nullptr);
  }));
  EXPECT_NE(std::string::npos, ReadText(path).find("void pushCb(")) << "not written";
  EXPECT_EQ("the third user's file\n", ReadText(backup));
  Widget main = quontest::MainWindowForm();
  Widget box = nullptr;
  for (Cardinal i = 0; i < main->core.num_popups; i++)
    if (Widget b = quontest::FindByName(main->core.popup_list[i], "messageDialog")) box = b;
  ASSERT_NE(nullptr, box);
  // The box gives, line by line, the notice that there is no new backup, the backup's path with
  // the system's error, the reason, and the user id of the file's owner.
  EXPECT_EQ(std::string(GetMessageNl(SAVE_NO_NEW_BACKUP)) + "\n" + backup + ": " + strerror(EPERM) +
                "\n" + GetMessageNl(BACKUP_NOT_REPLACEABLE) + "\n" + GetMessageNl(SAVE_BACKUP_OWNER) +
                " " + std::to_string(quontest::kThirdUid),
            quontest::MessageText(box));
}

// A module cut short (here by the file-size limit) never takes the name: the
// user's module and its backup stay whole, and the box says so.
TEST_F(Module, AModuleCutShortKeepsTheUsersModule) {
  std::string path = dir.File("extern.c");
  // The old module is put in place before the limit applies, so its 3001 bytes can stand although
  // new files are cut off at 1024.
  ASSERT_TRUE(WriteText(path, std::string(3000, '/') + "\n"));
  ASSERT_TRUE(WriteText(path + ".BAK", "older\n"));
  quontest::WithFileSizeLimit(1024, [&] {
    GenerateCallbackFile(nullptr, const_cast<char *>(path.c_str()), nullptr);
  });
  EXPECT_EQ(std::string(3000, '/') + "\n", ReadText(path));
  EXPECT_EQ("older\n", ReadText(path + ".BAK"));
  // Just the module and its backup remain: no partly written file is left under another name.
  EXPECT_EQ(2, dir.Count());
  Widget main = quontest::MainWindowForm();
  Widget box = nullptr;
  for (Cardinal i = 0; i < main->core.num_popups; i++)
    if (Widget b = quontest::FindByName(main->core.popup_list[i], "Warning")) box = b;
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(
      "ERROR: Unable to write the file! Is the disk full?\n\n" + path + ": " + strerror(EFBIG),
      quontest::MessageText(box));
}

// The prompt: a name of blanks does nothing; a new name is written at once;
// an existing one asks first and keeps the old module as the backup copy.
TEST_F(Module, PromptForTheModuleName) {
  Widget main = quontest::MainWindowForm();
  // Opens the prompt, types the name and presses OK. It returns false when no prompt came up, so
  // the ASSERT at the call stops the test before it reads files that can't be there.
  auto enter = [&](const char *name) {
    GenCallbackFile_Create(main);
    Widget prompt = quontest::FindByName(main, "Enter_File");
    if (!prompt) return false;
    XmTextFieldSetString(XmSelectionBoxGetChild(prompt, XmDIALOG_TEXT), const_cast<char *>(name));
    quontest::Click(XmSelectionBoxGetChild(prompt, XmDIALOG_OK_BUTTON));
    quontest::Pump();
    return true;
  };
  ASSERT_TRUE(enter("   "));
  EXPECT_EQ(0, dir.Count());
  // A bare name is resolved against the project's directory, so the module lands in the test's own
  // folder.
  ASSERT_TRUE(enter("cb.c"));
  std::string first = ReadText(dir.File("cb.c"));
  EXPECT_NE(std::string::npos, first.find("void pushCb(")) << first;

  prj->Options->Lan = LAN_KR_C;
  ASSERT_TRUE(enter("cb.c"));
  Widget ask = quontest::FindByName(main, "Warning");
  ASSERT_NE(nullptr, ask);
  EXPECT_EQ("WARNING: File name exist! Overwrite?", quontest::MessageText(ask));
  // As long as the question is open, nothing on disk has changed; only the OK click below moves
  // the old module aside and writes the new one.
  EXPECT_EQ(first, ReadText(dir.File("cb.c")));
  quontest::Click(XmMessageBoxGetChild(ask, XmDIALOG_OK_BUTTON));
  quontest::Pump();
  EXPECT_EQ(first, ReadText(dir.File("cb.c.BAK")));
  EXPECT_NE(std::string::npos, ReadText(dir.File("cb.c")).find("\nvoid pushCb();\n"));
}

TEST_F(Module, ProjectWithoutExternalCallbacks) {
  // Turns off both uses of pushCb, the one at the button and the one at "again", because a single
  // external use would still bring it into the module.
  prj->Dialogs->Containers->Widgets->Callbacks->ExternCb = 0;
  prj->Dialogs->Containers->Widgets->Next->Callbacks->ExternCb = 0;
  std::string s = Written([&](FILE *f) { GenCallbackModule(f, prj, "m.c"); });
  EXPECT_NE(std::string::npos, s.find("\n\n/* PROTOTYPES */\n\n\n\n\n\n/* FUNCTIONS */\n\n\n"))
      << s;
  // The heading has 15 characters and its three line ends make 18, so the module has to stop right
  // behind them.
  EXPECT_EQ(s.size(), s.find("/* FUNCTIONS */\n\n\n") + 18);
}

}  // namespace

namespace {

// XmTextFieldGetString hands out a copy that the caller has to free. XtFree accepts null, so the
// null case needs no branch of its own.
std::string FieldText(Widget field) {
  char *text = XmTextFieldGetString(field);
  std::string s = text ? text : "";
  XtFree(text);
  return s;
}

TEST(BuilderQuickhelp, EnterShowsTheTextAndDestroyFreesTheRecord) {
  SetLanguage(0);
  Widget form = XtVaCreateManagedWidget("qhForm", xmFormWidgetClass, quontest::Toplevel(), nullptr);
  Widget field = XtVaCreateManagedWidget("line", xmTextFieldWidgetClass, form, nullptr);
  // The user data holds the message number less 2000; QuickhelpShowUserData has to find the
  // message OK from it again.
  Widget button = XtVaCreateManagedWidget("button", xmPushButtonWidgetClass, form, XmNuserData,
                                          (XtPointer)(OK - 2000), nullptr);
  QuickhelpRec *rec = QuickhelpAttach(button, field, "Takes the changes");
  ASSERT_NE(nullptr, rec);
  EXPECT_EQ(nullptr, QuickhelpAttach(nullptr, field, "x"));
  // The handlers are called directly, with no pointer movement; the event and the last argument
  // may be null.
  QuickhelpEnterCb(button, rec, nullptr, nullptr);
  EXPECT_EQ("Takes the changes", FieldText(field));
  QuickhelpShowUserData(button, field);
  EXPECT_EQ(GetMessage(OK), FieldText(field));
  // A record without text frees only itself; none is ignored.
  QuickhelpRec *bare = DBG_NEW(QuickhelpRec);
  // Entering with a record that has no text leaves the field alone, so it still shows the message
  // from the step before.
  QuickhelpEnterCb(button, bare, nullptr, nullptr);
  EXPECT_EQ(GetMessage(OK), FieldText(field));
  QuickhelpFreeCb(button, bare, nullptr);
  QuickhelpFreeCb(button, nullptr, nullptr);
  // The button's record goes with the button (the leak check sees it).
  XtDestroyWidget(form);
  quontest::Pump();
}

}  // namespace
