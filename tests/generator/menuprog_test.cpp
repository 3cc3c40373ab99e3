// A generated program with a menu bar, a popup menu and an option menu,
// built with make against the installed tree without a -Wall warning and
// run on the private display: its finalisation code prints the bar's
// entries and the option menu's state, and a press of button 3 posts the
// popup, whose first entry then ends the program.
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/gensource.h"
#include "generator/makefile.h"
#include "model/codewriter.h"
#include "model/delete.h"
#include "model/destroy.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/install.h"
#include "support/process.h"
#include "support/xvfb.h"
#include "types/menubutton.h"
#include "types/menusep.h"
#include "types/option.h"

#include <X11/Xlib.h>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace treetest;

using quontest::ReadText;

using quontest::WaitUntil;

// Makes an active record of the given type. The label goes into a menu button's text slot, so a
// separator is created without one.
WidRec *Entry(int typ, const char *id, const char *label = nullptr) {
  WidRec *w = W(id, typ);
  w->Active = 1;
  if (label) SetPayloadText(w, MENUBUTTON_TEXT_WORD, S(label));
  return w;
}

/* A project file's bytes from its first dialog on (the project's own
   records name where it was read from and when). */
std::string FromDialogs(const quontest::Bytes &b) {
  std::string all(b.begin(), b.end());
  // A file without dialogs gives an empty string. Two such results would compare equal, so the
  // test also looks for "PU.Present" in the first one.
  size_t at = all.find("Dlg.Name");
  return at == std::string::npos ? std::string() : all.substr(at);
}

/* A posted menu takes the keyboard focus, which goes to none with the
   program: the next program on the display gets it from the pointer again. */
struct FocusFromThePointer {
  // Acts at the end of the scope, and does nothing if no display can be opened. XCloseDisplay
  // sends the pending request, so no flush is needed before it.
  ~FocusFromThePointer() {
    if (Display *dpy = XOpenDisplay(nullptr)) {
      XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
      XCloseDisplay(dpy);
    }
  }
};

// Holds an ANSI C project whose header and finalisation code contain print statements. What the
// built program writes to its output is the evidence the test compares.
class MenuProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(0);
    prj = Prj();
    prj->Options->Lan = LAN_ANSI_C;
    prj->Options->GenMain = 1;
    prj->Options->GenXm = 1;
    prj->Options->GenLan = 1;
    prj->Options->FreeLabelStrings = 1;
    // The test later finds the program's window under this same name.
    prj->ProResName = S("Prog");
    /* The finalisation code tells when the popup menu shows. */
    prj->Header =
        S("#include <stdio.h>\n#include <stdlib.h>\n#include <X11/IntrinsicP.h>\n"
          "static void popupMapped(Widget w, XtPointer data, XtPointer call)\n{\n"
          "  printf(\"posted\\n\");\n  fflush(stdout);\n}\n");
    saved_ = GetCurrentProject();
    SetCurrentProject(prj);
    SetCodeLine(1);
  }
  void TearDown() override {
    // The current project is put back first, so that the global does not outlive the record it
    // points to.
    SetCurrentProject(saved_);
    FreeProject(prj);
  }
  /* The dialog: bar "File" > Open (accelerator, mnemonic), ----, Quit;
     "Help" as the help entry; popup Copy, Paste; option menu of three. */
  DlgRec *MenuDialog() {
    DlgRec *dlg = Append(&prj->Dialogs, Dlg("MainDlg"));
    dlg->Main = 1;
    dlg->Width = 300;
    dlg->Height = 200;
    dlg->Containers = Ct("form", 1002, 0, 0, 300, 200);
    dlg->Containers->Self->Active = 1;
    SetPayloadInt(dlg->Containers->Self, 0, 10);
    SetCurrentDialog(dlg);

    // The names given to menus, entries and the option menu become C variables in the generated
    // source. The finalisation code below uses PulldownMenu, fileEntry, colours, blue and
    // Popup_Menubar, so renaming one here means changing that text too.
    dlg->MenuBar = Menu("PulldownMenu");
    WidRec *file = Append(&dlg->MenuBar->Items, Entry(WT_MENUBUTTON, "fileEntry", "File"));
    SetPayloadText(file, MENUBUTTON_MNEMONIC_WORD, S("F"));
    WidRec *open = Child(file, Entry(WT_MENUBUTTON, "openEntry", "Open..."));
    // This is the key binding in Xt translation syntax; the next line sets the text the user sees
    // beside the entry.
    SetPayloadText(open, MENUBUTTON_ACC_WORD, S("Ctrl<Key>o"));
    SetPayloadText(open, MENUBUTTON_ACCTEXT_WORD, S("Ctrl+O"));
    SetPayloadText(open, MENUBUTTON_MNEMONIC_WORD, S("O"));
    Child(file, Entry(WT_MENUSEP, "fileSep"));
    Child(file, Entry(WT_MENUBUTTON, "quitEntry", "Quit"));
    WidRec *help = Append(&dlg->MenuBar->Items, Entry(WT_MENUBUTTON, "helpEntry", "Help"));
    // Marks the bar's help entry, which the program reads back through XmNmenuHelpWidget and
    // prints as "help helpEntry".
    SetPayloadInt(help, MENUBUTTON_HELP_WORD, 1);

    dlg->Popup = Menu("Popup_Menubar");
    WidRec *copy = Append(&dlg->Popup->Items, Entry(WT_MENUBUTTON, "copyEntry", "Copy"));
    Append(&dlg->Popup->Items, Entry(WT_MENUBUTTON, "pasteEntry", "Paste"));
    // The body is compiled into the program. Its exit(0) is what ends the run, and gives the
    // status the test waits for.
    CbRec *chosen = AddCb(copy, Cb("copyChosen",
                                   "static void copyChosen(Widget parent, XtPointer data, "
                                   "XmPushButtonCallbackStruct *cbs)\n{\n"
                                   "  printf(\"chosen %s\\n\", XtName(parent));\n"
                                   "  fflush(stdout);\n"
                                   "  exit(0);\n}"));
    chosen->CbTyp = S("activateCallback");
    chosen->Generate = 1;

    WidRec *option = Put(dlg->Containers, W("colours", WT_OPTION));
    option->Active = 1;
    // The right edge lies at 220, so the later press at x 250 misses the option menu, whatever
    // height the bar takes.
    option->Left = 20;
    option->Top = 80;
    option->Right = 220;
    option->Bottom = 120;
    SetPayloadText(option, OPTION_LABEL_WORD, S("Colour"));
    // With resizing at 0, the 150 below has to come out as the menu's width, printed as "width
    // 150".
    SetPayloadInt(option, OPTION_RESIZE_WORD, 0);
    SetPayloadInt(option, OPTION_VAL_WORD, 150);
    for (const char *c : {"red", "green", "blue"}) {
      WidRec *e = Child(option, Entry(WT_MENUBUTTON, c, c));
      e->Owner = dlg->Containers;
    }
    // In an option menu the same slot marks the entry chosen at the start: green, the second
    // child, printed as "history green".
    SetPayloadInt(option->Children->Next, MENUBUTTON_HELP_WORD, 1);
    // The third entry, blue, is made inactive and must report "sensitive 0".
    option->Children->Next->Next->Active = 0;

    // Runs inside the generated program and prints the state of the real widgets. Reading
    // core_class needs the private IntrinsicP.h that the project header includes. The last
    // statement hooks up popupMapped, also from that header, which prints "posted" once the popup
    // is mapped.
    dlg->Finit =
        S("  {\n"
          "    WidgetList kids = NULL;\n"
          "    Cardinal count = 0, i;\n"
          "    Widget help = NULL, history = NULL, sub = NULL;\n"
          "    Dimension width = 0;\n"
          "    XtVaGetValues(PulldownMenu, XmNchildren, &kids, XmNnumChildren, &count,\n"
          "                  XmNmenuHelpWidget, &help, NULL);\n"
          "    for (i = 0; i < count; i++)\n"
          "      printf(\"bar %s %s\\n\", XtName(kids[i]), "
          "XtClass(kids[i])->core_class.class_name);\n"
          "    printf(\"help %s\\n\", help ? XtName(help) : \"none\");\n"
          "    XtVaGetValues(fileEntry, XmNsubMenuId, &sub, NULL);\n"
          "    XtVaGetValues(sub, XmNchildren, &kids, XmNnumChildren, &count, NULL);\n"
          "    for (i = 0; i < count; i++)\n"
          "      printf(\"file %s %s\\n\", XtName(kids[i]), "
          "XtClass(kids[i])->core_class.class_name);\n"
          "    XtVaGetValues(colours, XmNmenuHistory, &history, XmNsubMenuId, &sub, NULL);\n"
          "    XtVaGetValues(sub, XmNwidth, &width, NULL);\n"
          "    printf(\"history %s blue sensitive %d width %d\\n\", XtName(history),\n"
          "           (int)XtIsSensitive(blue), (int)width);\n"
          "    fflush(stdout);\n"
          "    XtAddCallback(Popup_Menubar, XmNmapCallback, popupMapped, NULL);\n"
          "  }");
    return dlg;
  }
  PrjRec *prj = nullptr;

 private:
  PrjRec *saved_ = nullptr;
};

// Goes through four stages, each needing the one before except the first: a save and load round
// trip, generating source and Makefile, building them with make, and driving the running program
// with the mouse.
TEST_F(MenuProgram, BuildsShowsItsMenusAndPostsThePopup) {
  MenuDialog();
  quontest::TempDir dir("quon-menuprog");
  prj->ProDir = S((dir.Path() + "/").c_str());
  prj->ProName = S("prog");
  /* The project file: its dialog with the menus reads back and saves to
     the same bytes. */
  std::string files[3] = {dir.File("first.prj"), dir.File("second.prj"), dir.File("third.prj")};
  ASSERT_EQ(1, SaveProject(prj, files[0].c_str(), 0));
  // Two rounds, first to second to third. Comparing the first file with the third shows any loss
  // that a load or a save brings in.
  for (int i = 1; i < 3; i++) {
    PrjRec *back = DBG_NEW(PrjRec);
    EXPECT_EQ(LOAD_READ, LoadProject(files[i - 1].c_str(), nullptr, back, LOAD_ALL, 0));
    EXPECT_EQ(1, SaveProject(back, files[i].c_str(), 0));
    DiscardProject(back);
  }
  std::string first = FromDialogs(quontest::ReadBytes(files[0]));
  EXPECT_NE(std::string::npos, first.find("PU.Present")) << "the menus are in the file";
  EXPECT_EQ(first, FromDialogs(quontest::ReadBytes(files[2])));

  ASSERT_FALSE(quontest::InstallTree().empty());
  // Has to be in place before GenerateMakefile, which looks for its template below the QUON
  // directory.
  quontest::EnvOverride quon("QUON", quontest::InstallTree());
  // No project is passed; the one SetUp made current is generated.
  ASSERT_EQ(1, GenerateProject(0));
  ASSERT_EQ(1, GenerateMakefile(prj));
  std::string source = ReadText(dir.File("prog.c"));
  const char *extra = getenv("QUON_EXTRA_CFLAGS");
  // Flags already in the environment are kept and the new ones appended, so "-g" would become "-g
  // -Wall -Werror". The old value is copied into a string before the variable is replaced.
  quontest::EnvOverride flags("QUON_EXTRA_CFLAGS",
                              std::string(extra ? extra : "") + " -Wall -Werror");
  std::string out;
  ASSERT_EQ(0, quontest::BuildWithMake(dir.Path(), &out)) << out << "\n" << source;
  // -Werror already stops the build on compiler warnings; this search also catches warnings
  // printed by make or the linker.
  EXPECT_EQ(std::string::npos, out.find("warning")) << out;

  quontest::EnsureXvfb();
  // A leak report at exit would turn the program's status nonzero in a sanitizer build. The
  // setting must precede the start so that the program inherits it.
  quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
  std::string printed = dir.File("printed");
  int status = -1;
  {
    // Declared before the program, hence destroyed after it: the focus is reset only once the
    // program is gone.
    FocusFromThePointer focus;
    quontest::RunningProgram program(dir.File("prog"), printed);
    ASSERT_TRUE(program.Started());
    std::string window = program.Window("Prog");
    ASSERT_FALSE(window.empty()) << "no window of the program: " << program.Told();
    std::string ignored;
    /* Button 3 in the form below the bar posts the popup; released on the
       first entry, it chooses that entry. */
    EXPECT_EQ(0, quontest::Capture({"xdotool", "mousemove", "--sync", "--window", window, "250",
                                    "160", "mousedown", "3"},
                                   &ignored, true))
        << ignored;
    // The output is read while the program still runs, which works because popupMapped flushes
    // after printing. Moving on before the popup is mapped could release the button too early to
    // choose anything.
    EXPECT_TRUE(
        WaitUntil([&] { return ReadText(printed).find("posted\n") != std::string::npos; }, 20000))
        << ReadText(printed);
    // The small step of 12 by 12 takes the pointer from the posting position onto the first entry,
    // Copy.
    EXPECT_EQ(0, quontest::Capture(
                     {"xdotool", "mousemove_relative", "--sync", "12", "12", "mouseup", "3"},
                     &ignored, true))
        << ignored;
    // Collected inside the block, while the program object still exists, and kept for the checks
    // after it.
    status = program.Wait();
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << ReadText(printed);
  // The whole output is compared, so an extra entry, a changed order or a second posting would
  // fail as well. The program has exited by now, so the file is complete.
  EXPECT_EQ(
      "bar fileEntry XmCascadeButton\n"
      "bar helpEntry XmCascadeButton\n"
      "help helpEntry\n"
      "file openEntry XmPushButton\n"
      "file fileSep XmSeparator\n"
      "file quitEntry XmPushButton\n"
      "history green blue sensitive 0 width 150\n"
      "posted\n"
      "chosen copyEntry\n",
      ReadText(printed));
}

}  // namespace
