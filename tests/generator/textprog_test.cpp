// A generated program with the text and list types, compiled without a
// warning, linked against libXquon and run on the private display: its
// finalisation code prints the texts and item counts, and a letter typed
// into the integer-checked field is refused.
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/gensource.h"
#include "generator/makefile.h"
#include "model/codewriter.h"
#include "model/delete.h"
#include "model/destroy.h"
#include "model/saveload.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/install.h"
#include "support/process.h"
#include "support/topwindows.h"
#include "support/xvfb.h"
#include "types/entry.h"
#include "types/list.h"
#include "types/s_entry.h"

#include <Xm/Xm.h>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace treetest;

using quontest::ReadText;

// Makes a widget of the given type in the container and gives it its rectangle. The name is set
// after MSG_NEW so that it holds whatever that message put there; the finalisation code and the
// checks on the source refer to the widgets by these names.
WidRec *Placed(CtRec *ct, const char *id, int typ, int left, int top, int right, int bottom) {
  WidRec *w = Put(ct, W(id, typ));
  w->Active = 1;
  w->Left = left;
  w->Top = top;
  w->Right = right;
  w->Bottom = bottom;
  ClassMessage(MSG_NEW, nullptr, w, nullptr);
  DBG_REPLACE(&w->ResName, id);
  return w;
}

// Gives a list widget its items as compound strings. The array goes into the payload and is not
// freed here, and the count must match it, since nothing else tells how many items it holds.
void SetItems(WidRec *w, const std::vector<const char *> &texts) {
  XmString *items =
      static_cast<XmString *>(DbgMalloc(sizeof(XmString) * texts.size(), "test", 0));
  for (size_t i = 0; i < texts.size(); i++)
    items[i] = XmStringCreate(const_cast<char *>(texts[i]),
                              const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  SetPayloadPointer(w, LIST_ITEMS_WORD, items);
  SetPayloadInt(w, LIST_ICOUNT_WORD, static_cast<int32_t>(texts.size()));
}

/* A project file's bytes after its first record, the file name. */
quontest::Bytes AfterName(const quontest::Bytes &b) {
  // The record begins at byte 85 with a nine-byte head whose first four bytes are the length,
  // lowest byte first. A name record of length 10 thus ends at 85 + 9 + 10 = 104, where the result
  // starts.
  size_t at = 60 + 25; /* header, key */
  // Keeps the reads of the length within the data; a shorter file comes back whole.
  if (b.size() < at + 9) return b;
  size_t length = b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<size_t>(b[at + 3]) << 24;
  at += 9 + length;
  // A length that points past the end also gives the whole file back, so the comparison then
  // covers the name too.
  return at <= b.size() ? quontest::Bytes(b.begin() + static_cast<long>(at), b.end()) : b;
}

using quontest::WaitUntil;

// Holds an ANSI C project with a main function, made current for the test because GenerateProject
// takes no project as argument.
class TextProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(0);
    prj = Prj();
    prj->Options->Lan = LAN_ANSI_C;
    prj->Options->GenMain = 1;
    prj->Options->GenXm = 1;
    prj->Options->GenLan = 1;
    prj->ProResName = S("Prog");
    prj->Header = S("#include <stdio.h>");
    saved_ = GetCurrentProject();
    SetCurrentProject(prj);
    SetCodeLine(1);
  }
  void TearDown() override {
    // The former project becomes current again before this one is freed, so that the current
    // project never points to freed memory.
    SetCurrentProject(saved_);
    FreeProject(prj);
  }
  PrjRec *prj = nullptr;

 private:
  PrjRec *saved_ = nullptr;
};

// Takes one dialog through the whole chain: built in memory, saved and read back, generated, made
// with warnings as errors, then run and typed into. What the program prints is compared at the
// end.
TEST_F(TextProgram, BuildsRunsAndRefusesALetterInTheIntegerField) {
  DlgRec *dlg = Append(&prj->Dialogs, Dlg("MainDlg"));
  dlg->Main = 1;
  dlg->Width = 300;
  dlg->Height = 260;
  dlg->Containers = Ct("form", 1002, 0, 0, 300, 260);
  dlg->Containers->Self->Active = 1;
  SetPayloadInt(dlg->Containers->Self, 0, 10);
  SetCurrentDialog(dlg);
  CtRec *root = dlg->Containers;

  WidRec *number = Placed(root, "number", WT_TEXTFIELD, 10, 10, 190, 40);
  SetPayloadInt(number, TEXT_MAXL_WORD, 0);
  // With this set, the source is expected to register ModifyVerifyCheckOnIntCb on the field, the
  // callback that has to refuse the letter typed later.
  SetPayloadInt(number, TEXT_CHECK_WORD, 1);
  SetPayloadInt(number, TEXT_QHELP_WORD, 1);
  // Runs on Return in the field. It prints the value and ends the program with status 0, which is
  // the only planned way out of the run.
  CbRec *done = AddCb(number, Cb("numberDone",
                                 "static void numberDone(Widget parent, XtPointer data, "
                                 "XmTextVerifyCallbackStruct *cbs)\n{\n"
                                 "  char *value = XmTextFieldGetString(parent);\n"
                                 "  printf(\"number=[%s]\\n\", value);\n"
                                 "  fflush(stdout);\n"
                                 "  XtFree(value);\n"
                                 "  exit(0);\n}"));
  done->CbTyp = S("activateCallback");
  done->Type = S("XtPointer");
  done->Generate = 1;
  WidRec *memo = Placed(root, "memo", WT_SCROLLED_TEXT, 10, 50, 190, 110);
  // The quotes and the line break have to be escaped in the generated string literal, or the
  // source would not compile.
  SetPayloadText(memo, TEXT_TXT_WORD, S("line \"one\"\nline two"));
  WidRec *plain = Placed(root, "plainList", WT_LIST, 10, 120, 140, 200);
  // A comma inside an item must not split it: the program has to count 3 items here and 2 in the
  // scrolled list, not 4 and 3.
  SetItems(plain, {"a,b", "say \"x\"", "third"});
  WidRec *scrolled = Placed(root, "scrolledList", WT_SCROLLED_LIST, 150, 120, 290, 200);
  SetItems(scrolled, {"a,b", "c"});
  scrolled->Qhelp_name = S("Pick \"one\"");
  /* A labelled button: the creation function's label temporary is used. */
  WidRec *button = Placed(root, "okButton", WT_PUSH, 200, 10, 290, 40);
  SetPayloadText(button, 1, S("OK"));
  // This code goes into the generated program and uses the widgets by name. The item table still
  // belongs to the list widget, so only the two texts fetched as copies are freed.
  dlg->Finit = S(
      "  {\n"
      "    char *memoText = XmTextGetString(memo);\n"
      "    int plainCount = 0, scrolledCount = 0;\n"
      "    XmStringTable items = NULL;\n"
      "    char *first = NULL;\n"
      "    XtVaGetValues(plainList, XmNitemCount, &plainCount, NULL);\n"
      "    XtVaGetValues(scrolledList, XmNitemCount, &scrolledCount, XmNitems, &items, NULL);\n"
      "    XmStringGetLtoR(items[0], XmFONTLIST_DEFAULT_TAG, &first);\n"
      "    printf(\"memo=[%s]\\n\", memoText);\n"
      "    printf(\"plainList=%d scrolledList=%d first=[%s]\\n\", plainCount, scrolledCount, "
      "first);\n"
      "    fflush(stdout);\n"
      "    XtFree(memoText);\n"
      "    XtFree(first);\n"
      "  }");

  quontest::TempDir dir("quon-textprog");
  prj->ProDir = S((dir.Path() + "/").c_str());
  prj->ProName = S("prog");
  /* The project file: what is read back saves to the same bytes again
     (after the file's own name, which the project takes from where it was
     read). */
  std::string files[3] = {dir.File("first.prj"), dir.File("second.prj"), dir.File("third.prj")};
  ASSERT_EQ(1, SaveProject(prj, files[0].c_str(), 0));
  // The first file comes from the tree in memory, the second from reading the first, the third
  // from reading the second. Only the last two are compared, so a change made once by the first
  // reading does not count as a difference.
  for (int i = 1; i < 3; i++) {
    PrjRec *back = DBG_NEW(PrjRec);
    EXPECT_EQ(LOAD_READ, LoadProject(files[i - 1].c_str(), nullptr, back, LOAD_ALL, 0));
    EXPECT_EQ(1, SaveProject(back, files[i].c_str(), 0));
    DiscardProject(back);
  }
  EXPECT_EQ("", quontest::SavedProjectsDiffer(AfterName(quontest::ReadBytes(files[1])),
                                              AfterName(quontest::ReadBytes(files[2]))));

  ASSERT_EQ(1, GenerateProject(0));
  std::string source = ReadText(dir.File("prog.c"));
  EXPECT_NE(std::string::npos, source.find("data->Qhelp_widget = number;\n")) << source;
  EXPECT_NE(std::string::npos,
            source.find("  XtAddCallback(number, XmNmodifyVerifyCallback, (XtCallbackProc) "
                        "ModifyVerifyCheckOnIntCb, NULL);\n"))
      << source;

  std::string exe = dir.File("prog");
  {
    // Built the way the builder builds it, and without a warning.
    quontest::EnvOverride quon("QUON", quontest::InstallTree());
    // QUON points to the installed tree just for this call; the override ends with the block.
    ASSERT_EQ(1, GenerateMakefile(prj));
  }
  std::string out;
  ASSERT_EQ(0, quontest::BuildWithMake(dir.Path(), &out, "-Wall -Werror")) << out << "\n"
                                                                             << source;
  // Catches warnings that -Werror does not turn into errors, such as those of the linker.
  EXPECT_EQ(std::string::npos, out.find("warning")) << out;

  std::string display = quontest::EnsureXvfb();
  // Set before the program starts, so that it inherits the value. A leak reported at exit would
  // otherwise make its exit status non-zero.
  quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
  std::string printed = dir.File("printed");
  quontest::RunningProgram program(exe, printed);
  ASSERT_TRUE(program.Started());

  /* The program's shell, once it shows. */
  std::string window;
  quontest::WindowQuery query;
  query.name = "^prog$";
  query.first_only = true;
  // Stops waiting when the program ends early. Once found, the window's number is kept as decimal
  // text, the form in which xdotool is given it.
  bool shown = program.WaitWhileRuns(
      [&] {
        std::vector<Window> found = quontest::FindWindows(quontest::Dpy(), query);
        if (!found.empty()) window = std::to_string(found.front());
        return !found.empty();
      },
      quontest::kFirstWindowMs);
  int status = -1;
  if (shown) {
    std::string ignored;
    /* A click into the field, then a digit, a letter and a digit, Return. */
    EXPECT_EQ(0, quontest::Capture({"xdotool", "mousemove", "--sync", "--window", window, "60",
                                    "25", "click", "1"},
                                   &ignored, true))
        << ignored;
    // The 7 is accepted, the a refused and the 8 accepted, which leaves 78 in the field.
    EXPECT_EQ(0, quontest::Capture({"xdotool", "type", "--delay", "20", "7a8"}, &ignored, true));
    // Return calls numberDone, which prints and exits; without it the wait below would not see the
    // program end by itself.
    EXPECT_EQ(0, quontest::Capture({"xdotool", "key", "Return"}, &ignored, true));
    status = program.Wait(20000);
  }
  // Comes after the typing block so that a missing window is reported with the program's own
  // output; the status would still be -1 then.
  ASSERT_TRUE(shown) << "no window of the program: " << program.Told();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The finalisation code prints before any key arrives, so the number comes last. The memo's text
  // is expected with one space after it that the stored text does not have.
  EXPECT_EQ(
      "memo=[line \"one\"\nline two ]\n"
      "plainList=3 scrolledList=2 first=[a,b]\n"
      "number=[78]\n",
      ReadText(printed));
}

}  // namespace
