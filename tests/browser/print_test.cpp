// Printing of texts: the Print dialog, the ASCII form, files and the lpr
// job, which runs without a shell on a private file that goes when lpr ends.
#include "browser/print.h"
#include "browser/pslist.h"
#include "foundation/catalogue.h"
#include "foundation/windows.h"
#include "model/records.h"
#include "shell/appres.h"
#include "support/files.h"
#include "support/xtest.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// Names starting with a dot are skipped, which leaves out "." and ".." but hidden files as well. A
// directory that cannot be opened counts as 0, just like an empty one.
size_t FileCount(const std::string &dir) {
  size_t n = 0;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.') n++;
    closedir(d);
  }
  return n;
}

// Motif hands out an allocated copy of the text, so it is copied into the string before XtFree
// releases it.
std::string FieldValue(Widget w) {
  char *v = XmTextFieldGetString(w);
  std::string s = v ? v : "";
  XtFree(v);
  return s;
}

class Print : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    main_ = quontest::MainWindowForm();
    ForgetSystemIdentity();  // read again with this login
  }
  void TearDown() override {
    // The overrides are members and outlive TearDown, so this drops the identity read under the
    // login anna before another test can see it.
    ForgetSystemIdentity();
    // The dialog is the form; its parent is the shell, and destroying that takes the form along.
    if (Widget d = GetPrintDialog()) XtDestroyWidget(XtParent(d));
    while (Widget box = quontest::NewestBox(main_, "Warning")) XtDestroyWidget(XtParent(box));
    quontest::Pump();
    XTest::TearDown();
  }
  // Answers an empty string when no warning stands, so comparing with "" checks that nothing was
  // reported.
  std::string BoxText() {
    Widget box = quontest::NewestBox(main_, "Warning");
    return box ? quontest::MessageText(box) : std::string();
  }
  // An ASCII job into a file of the test; answers the file's text.
  std::string Ascii(const char *text, int numbers, const char *document = "") {
    std::string file = out_.File("out.txt");
    // The job keeps a pointer into file, so the string has to outlive the run. The sixth value, 0,
    // selects the ASCII form.
    PrintRequest job{"title", text, document, "", file.c_str(), 0, numbers};
    EXPECT_EQ(RunPrintJob(job), 1);
    return quontest::ReadText(file);
  }
  Widget main_ = nullptr;
  // Declared before the overrides because members are built in this order and the overrides call
  // Path() on these directories.
  quontest::TempDir bin_, tmp_, out_;
  // The path holds nothing but this directory, so a job finds lpr only if the test has written
  // one. For the same reason the scripts name /bin/cat and /bin/sleep in full.
  quontest::EnvOverride path_{"PATH", bin_.Path()};
  quontest::EnvOverride tmpdir_{"TMPDIR", tmp_.Path()};
  quontest::EnvOverride login_{"LOGNAME", "anna"};
};

}  // namespace

// The header takes the document name, or the title when that is empty. With numbers on, a final
// newline opens one more numbered line, so "a\nb\n" ends in "3 ", and an unfinished last line gets
// its newline. Without numbers the text passes byte for byte, percent signs and control characters
// included.
TEST_F(Print, AsciiTextsAsTheyAre) {
  struct Case {
    const char *text;
    int numbers;
    const char *document;
    std::string expected;
  } cases[] = {
      {"printf(\"%s %d\\n\", s, n);\n", 0, "",
       "File: title from anna\n\nprintf(\"%s %d\\n\", s, n);\n"},
      {"a\nb\n", 1, "", "File: title from anna\n\n1 a\n2 b\n3 \n"},
      {"a\nb", 1, "other", "File: other from anna\n\n1 a\n2 b\n"},
      {"", 1, "", "File: title from anna\n\n1 \n"},
      {"x\001\ty", 0, "", "File: title from anna\n\nx\001\ty"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Ascii(c.text, c.numbers, c.document), c.expected);
  }
  EXPECT_EQ(Ascii("a\nb\n", 1), Ascii("a\nb\n", 1)) << "every job numbers from 1";
  // No lpr was ever put here, so the jobs above succeeded without one.
  EXPECT_EQ(FileCount(bin_.Path()), 0u);
}

TEST_F(Print, DialogDefaultsAndTheFileSwitch) {
  AppResources res{};
  res.PrinterName = const_cast<char *>("lp7");
  KeepAppResources(&res);
  PrjRec prj{};
  prj.ProDir = const_cast<char *>("/home/anna/prj/");
  Widget form = PrintDialog_Create(main_, &prj, "main.c", "text");
  // The fields are read after this call, so the printer name has to be in the dialog by now.
  FreeAppResources();
  ASSERT_TRUE(form);
  quontest::Pump();
  Widget shell = XtParent(form);
  EXPECT_STREQ(XtName(shell), "Print_Dialog");
  EXPECT_STREQ(XtName(form), "Print");
  char *title = nullptr;
  XtVaGetValues(shell, XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Print");
  // The size must match the resource's C type, since Xt writes just that many bytes: a Dimension
  // here, an unsigned char for the dialog style.
  EXPECT_EQ(quontest::GetIntResource(form, XmNwidth, sizeof(Dimension)), 397);
  EXPECT_EQ(quontest::GetIntResource(form, XmNheight, sizeof(Dimension)), 315);
  EXPECT_EQ(quontest::GetIntResource(form, XmNdialogStyle, sizeof(unsigned char)),
            XmDIALOG_FULL_APPLICATION_MODAL);
  WidgetList texts = nullptr;
  Cardinal n = 0;
  std::vector<Widget> fields;
  XtVaGetValues(form, XmNchildren, &texts, XmNnumChildren, &n, nullptr);
  for (Cardinal i = 0; i < n; i++)
    if (XmIsTextField(texts[i])) fields.push_back(texts[i]);
  // Stops the test on a wrong count, which keeps the indexes below in range. The order is printer,
  // document, file.
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(FieldValue(fields[0]), "lp7");
  EXPECT_EQ(FieldValue(fields[1]), "main.c");
  // Built as project directory, document name and ".ps", with no slash added; the directory brings
  // its own.
  EXPECT_EQ(FieldValue(fields[2]), "/home/anna/prj/main.c.ps");
  EXPECT_FALSE(XtIsSensitive(fields[2]));
  Widget ps = XtNameToWidget(form, "*rowColumn1.toggleButton");
  ASSERT_TRUE(ps);
  EXPECT_TRUE(XmToggleButtonGetState(ps));
  WidgetList numbers = nullptr;
  XtVaGetValues(XtNameToWidget(form, "*rowColumn2"), XmNchildren, &numbers, nullptr);
  EXPECT_FALSE(XmToggleButtonGetState(numbers[0]));
  EXPECT_TRUE(XmToggleButtonGetState(numbers[1]));
  Widget toFile = XtNameToWidget(form, "toggleButton");
  // The last True runs the toggle's callbacks as a click would; without it the state would change
  // but the fields would not switch.
  XmToggleButtonSetState(toFile, True, True);
  EXPECT_TRUE(XtIsSensitive(fields[2]));
  EXPECT_FALSE(XtIsSensitive(fields[0]));
  EXPECT_EQ(PrintDialog_Create(main_, &prj, "other", "x"), form) << "one dialog at a time";
}

TEST_F(Print, OkPrintsIntoTheNamedFileWithoutPrinter) {
  // The script leaves a trace whenever it is started, so an empty log at the end proves that it
  // was not.
  quontest::WriteScript(bin_.File("lpr"), "echo run >> " + out_.File("lpr.log") + "\n");
  PrjRec prj{};
  std::string dir = out_.Path() + "/";
  prj.ProDir = const_cast<char *>(dir.c_str());
  Widget form = PrintDialog_Create(main_, &prj, "cb", "one\ntwo");
  ASSERT_TRUE(form);
  quontest::Pump();
  XmToggleButtonSetState(XtNameToWidget(form, "toggleButton"), True, True);
  WidgetList kids = nullptr;
  XtVaGetValues(XtNameToWidget(form, "*rowColumn1"), XmNchildren, &kids, nullptr);
  XmToggleButtonSetState(kids[1], True, True);  // ASCII
  quontest::Click(XtNameToWidget(form, "pushButton"));
  ASSERT_TRUE(quontest::PumpUntil([] { return GetPrintDialog() == nullptr; }));
  // The suggested name keeps its ".ps" although the content is ASCII. Nothing follows "two",
  // whereas a job for lpr ends in a form feed.
  EXPECT_EQ(quontest::ReadText(out_.File("cb.ps")), "File: cb from anna\n\none\ntwo")
      << "no form feed";
  // Gives an lpr started by mistake time to write its log before the check.
  quontest::PumpFor(300);
  EXPECT_EQ(quontest::ReadText(out_.File("lpr.log")), "");
}

TEST_F(Print, LprPrintsAPrivateFileThatGoesWhenItEnds) {
  // lpr keeps its file until the test lets it end.
  quontest::WriteScript(bin_.File("lpr"), "echo \"$#:$@\" >> " + out_.File("args") +
                                              "\neval f=\\${$#}\n/bin/cat \"$f\" > " +
                                              out_.File("printed") + "\nwhile [ ! -e " +
                                              out_.File("done") + " ]; do /bin/sleep 0.05; done\n");
  // The script logs its argument count and arguments, then copies the file named by the last one.
  // A printer called "lp 2;x" must arrive whole in one -P argument, giving a count of 2; a shell
  // would split it at the space and the semicolon. An empty name gives no -P at all, so the count
  // is 1.
  struct Case {
    const char *printer;
    std::string args;
  } cases[] = {{"", "1:"}, {"lp 2;x", "2:-Plp 2;x "}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.printer);
    // A "done" left from the round before would let lpr end at once, and the script appends to
    // "args", so both go first.
    unlink(out_.File("done").c_str());
    unlink(out_.File("args").c_str());
    PrintRequest job{"t", "a\n", "", c.printer, nullptr, 0, 0};
    ASSERT_EQ(RunPrintJob(job), 1);
    ASSERT_TRUE(
        quontest::PumpUntil([&] { return !quontest::ReadText(out_.File("printed")).empty(); }));
    EXPECT_EQ(quontest::ReadText(out_.File("printed")), "File: t from anna\n\na\n\f");
    std::string args = quontest::ReadText(out_.File("args"));
    // A search from the end limited to position 0 is a prefix test; the rest of the temporary name
    // is not fixed.
    EXPECT_EQ(args.rfind(c.args + tmp_.Path() + "/", 0), 0u) << args;
    EXPECT_EQ(FileCount(tmp_.Path()), 1u);
    quontest::PumpFor(400);
    EXPECT_EQ(FileCount(tmp_.Path()), 1u) << "kept while lpr runs";
    // Creating this file ends the script's loop; the private file may go only after that.
    std::ofstream(out_.File("done")) << "";
    EXPECT_TRUE(quontest::PumpUntil([&] { return FileCount(tmp_.Path()) == 0; }, 8000));
    EXPECT_EQ(PrintJobsRunning(), 0);
    // The next round waits for this file to have content, so the old copy must not satisfy it.
    unlink(out_.File("printed").c_str());
  }
  EXPECT_EQ(BoxText(), "");
}

TEST_F(Print, FailuresAreShownAndLeaveNoFiles) {
  std::string printError = GetMessageNl(PRINT_ERROR), lprError = GetMessageNl(PRINT_LPR_FAILED);
  // No lpr on the path.
  PrintRequest job{"t", "a", "", "", nullptr, 1, 0};
  // A missing program fails the call itself. An lpr that starts and then exits with 3 still gives
  // 1 below, and its error appears only once its end is noticed.
  EXPECT_EQ(RunPrintJob(job), 0);
  EXPECT_EQ(BoxText(), lprError);
  EXPECT_EQ(FileCount(tmp_.Path()), 0u);
  // lpr ends with an error.
  quontest::WriteScript(bin_.File("lpr"), "exit 3\n");
  EXPECT_EQ(RunPrintJob(job), 1);
  EXPECT_TRUE(quontest::PumpUntil([&] { return PrintJobsRunning() == 0; }));
  quontest::Pump();
  EXPECT_EQ(BoxText(), lprError);
  EXPECT_EQ(FileCount(tmp_.Path()), 0u);
  // Files that cannot be written: a missing directory, an empty name, a
  // device and a FIFO (refused at once, never waited on), a full disk.
  // Each box says why; what stood at the name stays as it was.
  const std::string missing = out_.File("no/such.ps"), fifo = out_.File("pipe.ps"),
                    kept = out_.File("kept.ps");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_TRUE(quontest::WriteBytes(kept, {'o', 'l', 'd'}));
  const std::string noPlainFile = GetMessageNl(FILE_NOT_REGULAR);
  const struct {
    std::string file, shown;
    bool fullDisk;
  } cases[] = {
      {missing, printError + "\n\n" + missing + ": " + strerror(ENOENT), false},
      {"", printError, false},
      {"/dev/full", noPlainFile + "\n\n/dev/full", false},
      {fifo, noPlainFile + "\n\n" + fifo, false},
      {kept, printError + "\n\n" + kept + ": " + strerror(EFBIG), true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    while (Widget box = quontest::NewestBox(main_, "Warning")) XtDestroyWidget(XtParent(box));
    quontest::Pump();
    job.file = c.file.c_str();
    quontest::FifoWatch watch(fifo, quontest::FifoWatch::kWriter);
    // A limit of 64 bytes stands in for the full disk, hence EFBIG. The PostScript form exceeds it
    // with its opening comments; the ASCII form of this job, 20 bytes, would fit.
    if (c.fullDisk)
      quontest::WithFileSizeLimit(64, [&] { EXPECT_EQ(RunPrintJob(job), 0); });
    else
      EXPECT_EQ(RunPrintJob(job), 0);
    EXPECT_FALSE(watch.Waited()) << "the print waited on the FIFO";
    EXPECT_EQ(BoxText(), c.shown);
  }
  struct stat st;
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // The failed run had already begun to write, yet the old content must survive it.
  EXPECT_EQ(quontest::ReadText(kept), "old");
  EXPECT_EQ(out_.Count(), 2) << "nothing but the FIFO and the kept file";
}
