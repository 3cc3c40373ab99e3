#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "shell/services.h"
#include "support/xtest.h"
#include "support/files.h"
#include "support/process.h"
#include "support/ci.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <clocale>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Take(char *s) {
  std::string out = s ? s : "<null>";
  DbgFree(s, __FILE__, __LINE__);
  return out;
}

bool Exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string ReadFile(const std::string &path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

// A scratch directory below `base`, removed with everything in it.
using quontest::TempDir;

// Switches LC_TIME to German; where the system has no German locale, builds
// one with localedef into `dir` and points LOCPATH there.
bool GermanTimeLocale(const TempDir &dir) {
  if (setlocale(LC_TIME, "de_DE.UTF-8")) return true;
  quontest::RunProgram({"localedef", "-i", "de_DE", "-f", "UTF-8", dir.File("de_DE.UTF-8")});
  setenv("LOCPATH", dir.Path().c_str(), 1);
  return setlocale(LC_TIME, "de_DE.UTF-8") != nullptr;
}

TEST(Paths, DirectoryPart) {
  struct { const char *in, *out; } cases[] = {
      {"/home/u/p.prj", "/home/u/"}, {"p.prj", ""}, {"/", "/"}, {"", ""}, {"a/b/", "a/b/"}};
  for (auto &c : cases) {
    EXPECT_EQ(c.out, Take(GetDirWithSlash(c.in))) << c.in;
    EXPECT_EQ(c.out, Take(GetDirOfPath(c.in))) << c.in;
  }
  EXPECT_EQ("", Take(GetDirWithSlash(nullptr)));
}

TEST(Paths, FilePart) {
  char full[] = "/home/u/p.prj", dir[] = "/home/u/", plain[] = "p.prj";
  EXPECT_EQ("p.prj", Take(GetFileOfPath(full)));
  EXPECT_EQ("", Take(GetFileOfPath(dir)));
  // Without '/' the argument itself comes back.
  EXPECT_EQ(plain, GetFileOfPath(plain));
  EXPECT_EQ(nullptr, GetFileOfPath(nullptr));
}

TEST(Paths, CheckProjectFileCutsAfterFirstPrj) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  WriteFile(dir.Path() + "/x.prj", "");
  std::string buf = dir.Path() + "/x.prj.old";
  EXPECT_EQ(PROJECT_FILE_EXISTS, CheckProjectFile(&buf[0]));
  EXPECT_STREQ((dir.Path() + "/x.prj").c_str(), buf.c_str());
  std::string missing = dir.Path() + "/y.prj.sav";
  EXPECT_EQ(PROJECT_FILE_MISSING, CheckProjectFile(&missing[0]));
  EXPECT_STREQ((dir.Path() + "/y.prj").c_str(), missing.c_str());
  EXPECT_EQ(PROJECT_FILE_MISSING, CheckProjectFile(nullptr));
}

const char kHostileName[] = "a b;$(touch PWNED)`touch PWNED2`'\"x.prj";

TEST(MoveFile, HostileNamesMoveAndRunNothing) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  std::string src = dir.Path() + "/" + kHostileName;
  std::string dst = dir.Path() + "/" + kHostileName + ".BAK";
  WriteFile(src, "project data");
  WriteFile(dst, "old backup");
  ASSERT_EQ(0, MoveFile(src.c_str(), dst.c_str()));
  EXPECT_FALSE(Exists(src));
  EXPECT_EQ("project data", ReadFile(dst));
  EXPECT_FALSE(Exists("PWNED"));
  EXPECT_FALSE(Exists("PWNED2"));
  EXPECT_EQ(1, dir.Count());
}

TEST(MoveFile, ErrorsAreReportedAndKeepTheSource) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  std::string src = dir.Path() + "/p.prj";
  WriteFile(src, "data");
  EXPECT_EQ(-1, MoveFile(src.c_str(), (dir.Path() + "/no/such/dir/p.prj").c_str()));
  EXPECT_EQ(ENOENT, errno);
  EXPECT_EQ("data", ReadFile(src));
  EXPECT_EQ(-1, MoveFile((dir.Path() + "/missing").c_str(), (dir.Path() + "/q").c_str()));
  EXPECT_EQ(-1, MoveFile(nullptr, src.c_str()));
  EXPECT_EQ(-1, MoveFile("", src.c_str()));
}

TEST(MoveFile, AcrossFileSystems) {
  TempDir here;
  TempDir there("quonsvc", "/dev/shm");
  if (here.Path().empty() || there.Path().empty()) QUON_SKIP_OUTSIDE_CI("no /dev/shm");
  struct stat a, b;
  ASSERT_EQ(0, stat(here.Path().c_str(), &a));
  ASSERT_EQ(0, stat(there.Path().c_str(), &b));
  if (a.st_dev == b.st_dev) QUON_SKIP_OUTSIDE_CI("/dev/shm is on the same file system");

  std::string src = there.Path() + "/" + kHostileName;
  std::string dst = here.Path() + "/" + kHostileName;
  std::string big(200000, 'q');
  WriteFile(src, big);
  chmod(src.c_str(), 0640);
  WriteFile(dst, "to be replaced");
  ASSERT_EQ(0, MoveFile(src.c_str(), dst.c_str()));
  EXPECT_FALSE(Exists(src));
  EXPECT_EQ(big, ReadFile(dst));
  struct stat st;
  ASSERT_EQ(0, stat(dst.c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 0777);
  EXPECT_EQ(1, here.Count());  // no temporary file left behind
  EXPECT_EQ(0, there.Count());

  // A directory is not copied across; the error is reported, nothing moves.
  std::string sub = there.Path() + "/sub";
  ASSERT_EQ(0, mkdir(sub.c_str(), 0700));
  EXPECT_EQ(-1, MoveFile(sub.c_str(), (here.Path() + "/sub").c_str()));
  EXPECT_TRUE(Exists(sub));
  rmdir(sub.c_str());
  EXPECT_EQ(1, here.Count());

  // Nor is a FIFO, which is never waited on for a writer.
  std::string fifo = there.Path() + "/pipe";
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  {
    quontest::FifoWatch watch(fifo);
    EXPECT_EQ(-1, MoveFile(fifo.c_str(), (here.Path() + "/pipe").c_str()));
    EXPECT_FALSE(watch.Waited());
  }
  EXPECT_TRUE(Exists(fifo));
  EXPECT_EQ(1, here.Count());
}

TEST(DateString, CtimeFormWithoutNewline) {
  time_t before = time(nullptr);
  std::string s = GetDateString();
  time_t after = time(nullptr);
  ASSERT_EQ(24u, s.size()) << s;
  char expect[32];
  bool matched = false;
  for (time_t t = before; t <= after && !matched; t++) {
    ctime_r(&t, expect);
    matched = s + "\n" == expect;
  }
  EXPECT_TRUE(matched) << s;
  EXPECT_EQ(GetDateString(), GetDateString());  // one static buffer
  // English names also under another time locale.
  TempDir locales("quon-locale");
  ASSERT_TRUE(GermanTimeLocale(locales)) << "no German locale, and localedef could not make one";
  std::string de = GetDateString();
  setlocale(LC_TIME, "C");
  unsetenv("LOCPATH");
  EXPECT_NE(std::string::npos, std::string("SunMonTueWedThuFriSat").find(de.substr(0, 3))) << de;
}

TEST(Lines, LineOffset) {
  struct { const char *text; int line, out; } cases[] = {
      {"a\nbc\nd", 3, 5}, {"a\nbc\nd", 2, 2}, {"a\nbc\nd", 1, 0}, {"a\nbc\nd", 0, 0},
      {"a\nb", 9, 2},     {"", 2, 0},         {"x", 5, 0},         {"a\n", 2, 2},
  };
  for (auto &c : cases) EXPECT_EQ(c.out, GetLineOffset(c.text, c.line)) << c.text << " " << c.line;
  EXPECT_EQ(0, GetLineOffset(nullptr, 3));
}

TEST(Lines, LineBounds) {
  struct { const char *text; int line, ok, start, end; } cases[] = {
      {"  x = 1;\n", 1, 1, 2, 8},
      {"a\n\nb\n", 2, 0, 0, 0},         // an empty line
      {"a\nlast", 2, 0, 0, 0},          // the last line without newline
      {"a\n   \n  b;\nc", 2, 1, 8, 10},  // blanks lead on to the next line
      {"a\n  \t\n", 2, 0, 0, 0},        // only white space up to the end
      {"", 1, 0, 0, 0},
      {"", 3, 0, 0, 0},                  // must not read before the text
      {"x", 1, 0, 0, 0},
      {"ab\n", 0, 0, 0, 0},
  };
  for (auto &c : cases) {
    int s = -1, e = -1;
    EXPECT_EQ(c.ok, FindLineBounds(c.text, c.line, &s, &e)) << c.text << " " << c.line;
    EXPECT_EQ(c.start, s) << c.text << " " << c.line;
    EXPECT_EQ(c.end, e) << c.text << " " << c.line;
  }
  EXPECT_EQ(0, FindLineBounds(nullptr, 1, nullptr, nullptr));
}

TEST(Scaling, RoundsHalfUp) {
  EXPECT_EQ(30, ScaleValue(10, 0, 3));
  EXPECT_EQ(5, UnscaleValue(10, 4, 8));
  EXPECT_EQ(3, ScaleValue(5, 2, 1));
  EXPECT_EQ(25, ScaleValue(100, 4, 1));
  EXPECT_EQ(100, UnscaleValue(25, 4, 1));
  EXPECT_EQ(10, UnscaleValue(10, -3, 1));
  EXPECT_EQ(7, UnscaleValue(7, 4, 0));  // no factor: unchanged
}

TEST(SharedState, BusyFlag) {
  EXPECT_EQ(0, IsAttrDialogBusy());
  SetAttrDialogBusy();
  EXPECT_EQ(1, IsAttrDialogBusy());
  ClearAttrDialogBusy();
  EXPECT_EQ(0, IsAttrDialogBusy());
  NoOpCb(nullptr, nullptr, nullptr);
  SetFocusCb(nullptr, nullptr, nullptr);  // no target: nothing
}

class ServicesX : public quontest::XTest {};

// The page's label field is kept while its page lives; a page that went
// (with its dialog, or a fixture's form) leaves no field behind, so that a
// later scratch editor does not take the text of a freed field.
TEST_F(ServicesX, LabelFieldIsForgottenWithItsPage) {
  Widget page = XtVaCreateManagedWidget("page", xmFormWidgetClass, form_, nullptr);
  Widget field = XtVaCreateManagedWidget("label", xmTextWidgetClass, page, nullptr);
  SetLabelTextField(field);
  EXPECT_EQ(field, GetLabelTextField());
  SetLabelTextField(nullptr);
  EXPECT_EQ(nullptr, GetLabelTextField());
  SetLabelTextField(field);
  XtDestroyWidget(page);
  quontest::Pump();
  EXPECT_EQ(nullptr, GetLabelTextField());
}

TEST_F(ServicesX, SampleTextHeight) {
  Widget label = XtVaCreateManagedWidget("label", xmLabelWidgetClass, form_, nullptr);
  Dimension h = GetSampleTextHeight(label);
  EXPECT_GT(h, 5);
  EXPECT_LT(h, 100);
  EXPECT_EQ(0, GetSampleTextHeight(form_));  // a form has no fontList
  EXPECT_EQ(0, GetSampleTextHeight(nullptr));
}

TEST_F(ServicesX, FocusOnExpose) {
  Widget a = XtVaCreateManagedWidget("a", xmTextFieldWidgetClass, form_, nullptr);
  Widget b = XtVaCreateManagedWidget("b", xmTextFieldWidgetClass, form_, XmNtopAttachment,
                                     XmATTACH_WIDGET, XmNtopWidget, a, nullptr);
  XmProcessTraversal(a, XmTRAVERSE_CURRENT);
  XtAddEventHandler(a, ExposureMask, False, SetFocusHandler, b);
  XtRealizeWidget(form_);
  // Another test's window may lie over the shared test shell: only a
  // visible field is exposed.
  XRaiseWindow(XtDisplay(top_), XtWindow(top_));
  EXPECT_TRUE(quontest::PumpUntil([&] { return XmGetFocusWidget(form_) == b; }));
  // The first map can expose the field more than once, and late under load:
  // take focus back with the handler off, then expose once more with it on.
  XtRemoveEventHandler(a, ExposureMask, False, SetFocusHandler, b);
  quontest::Pump();
  XmProcessTraversal(a, XmTRAVERSE_CURRENT);
  quontest::Pump();
  EXPECT_EQ(a, XmGetFocusWidget(form_));
  XtAddEventHandler(a, ExposureMask, False, SetFocusHandler, b);
  XClearArea(XtDisplay(a), XtWindow(a), 0, 0, 0, 0, True);  // expose again
  EXPECT_TRUE(quontest::PumpUntil([&] { return XmGetFocusWidget(form_) == b; }));
  SetFocusCb(a, a, nullptr);
  EXPECT_EQ(a, XmGetFocusWidget(form_));
}

}  // namespace
