#include "foundation/uihelpers.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/modelhelpers.h"
#include "model/records.h"
#include "generator/statusline.h"
#include "support/xtest.h"
#include "support/files.h"

#include <Xm/Form.h>

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <Xm/XQuon.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

class UiHelpers : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    main_ = quontest::MainWindowForm();
    SetLanguage(0);
  }
  void TearDown() override {
    for (Widget w : made_) XtDestroyWidget(w);
    quontest::Pump();
    XTest::TearDown();
  }
  // The error dialog CheckAccess made under the given parent, if any.
  Widget ErrorDialog(Widget parent) {
    // Dialog shells are popups of the parent.
    for (Cardinal i = 0; i < parent->core.num_popups; i++) {
      Widget box = XtNameToWidget(parent->core.popup_list[i], "ERROR");
      if (box && !parent->core.popup_list[i]->core.being_destroyed) return box;
    }
    return nullptr;
  }
  Widget MakeList(const std::vector<const char *> &items) {
    Widget list = XmCreateList(form_, (char *)"list", nullptr, 0);
    for (const char *t : items) {
      XmString s = XmStringCreateLocalized((char *)t);
      XmListAddItem(list, s, 0);
      XmStringFree(s);
    }
    return list;
  }
  Widget main_ = nullptr;
  std::vector<Widget> made_;
};

std::string TextOf(XmString s) {
  char *t = QStringGetText(s);
  std::string r = t ? t : "";
  free(t);
  return r;
}

// The dialog's message as the user reads it, and the catalogue text in the
// same form.
std::string Shown(long id) {
  XmString s = XmStringCreateLtoR((char *)GetMessageNl(id), (char *)"FONTLIST_DEFAULT_TAG_STRING");
  std::string r = TextOf(s);
  XmStringFree(s);
  return r;
}

std::string MessageOf(Widget box) {
  XmString s = nullptr;
  XtVaGetValues(box, XmNmessageString, &s, nullptr);
  char *t = QStringGetText(s);
  std::string r = t ? t : "";
  free(t);
  XmStringFree(s);
  return r;
}

TEST_F(UiHelpers, CheckAccessReportsTheReasonInAnErrorDialog) {
  quontest::TempDir dir("quon_uih");
  std::string file = dir.File("readable");
  FILE *f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);

  EXPECT_EQ(CheckAccess(form_, file.c_str(), R_OK, 1), 1);
  EXPECT_EQ(ErrorDialog(form_), nullptr);

  std::string missing = dir.File("missing");
  EXPECT_EQ(CheckAccess(form_, missing.c_str(), R_OK, 0), 0);
  EXPECT_EQ(ErrorDialog(form_), nullptr);

  EXPECT_EQ(CheckAccess(form_, missing.c_str(), R_OK, 1), 0);
  quontest::Pump();
  Widget box = ErrorDialog(form_);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(XtIsManaged(box));
  EXPECT_EQ(MessageOf(box), Shown(ERROR_ENOENT));
  unsigned char style = 0;
  XtVaGetValues(box, XmNdialogStyle, &style, nullptr);
  EXPECT_EQ(style, XmDIALOG_FULL_APPLICATION_MODAL);
  EXPECT_EQ(quontest::GetLabelText(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON)), "Cancel");
  EXPECT_EQ(quontest::GetLabelText(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON)), "Help");
  quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON));
  quontest::Pump();
  EXPECT_EQ(ErrorDialog(form_), nullptr);

  // A path through a plain file is not a directory.
  std::string through = file + "/x";
  SetLanguage(1);
  EXPECT_EQ(CheckAccess(form_, through.c_str(), F_OK, 1), 0);
  quontest::Pump();
  box = ErrorDialog(form_);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(MessageOf(box), Shown(ERROR_ENOTDIR));
  EXPECT_EQ(quontest::GetLabelText(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON)), "Abbruch");
  quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  quontest::Pump();
  EXPECT_EQ(ErrorDialog(form_), nullptr);

  EXPECT_EQ(CheckAccess(form_, nullptr, R_OK, 0), 0);
}

// A picture left out because it is not a plain file is named in the main
// window's status line, each file once, whatever name it is given by.
TEST_F(UiHelpers, APictureThatIsNoPlainFileIsNamedOnce) {
  quontest::StatusLine line;
  quontest::TempDir dir;
  const std::string fifo = dir.File("pipe.xpm"), folder = dir.File("folder.xpm"),
                    plain = dir.File("plain.xpm");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
  FILE *f = fopen(plain.c_str(), "w");
  ASSERT_NE(nullptr, f);
  fclose(f);
  const struct {
    std::string path;
    bool leftOut;
    std::string named;
  } cases[] = {
      {dir.File("missing.xpm"), false, ""},
      {plain, false, ""},
      {"", false, ""},
      {fifo, true, quontest::PictureLeftOut(fifo)},
      {folder, true, quontest::PictureLeftOut(folder)},
      {fifo, true, ""},
  };
  for (const auto &c : cases) {
    SetQuickHelpText(GetMainQuickHelpLine(), "");
    EXPECT_EQ(c.leftOut, ReportPictureNotPlain(c.path.c_str())) << c.path;
    EXPECT_EQ(c.named, line.Text()) << c.path;
  }
  EXPECT_FALSE(ReportPictureNotPlain(nullptr));
  // The same FIFO by a relative name: named already.
  char *here = getcwd(nullptr, 0);
  ASSERT_EQ(0, chdir(dir.Path().c_str()));
  EXPECT_TRUE(ReportPictureNotPlain("pipe.xpm"));
  EXPECT_EQ("", line.Text());
  EXPECT_EQ(0, chdir(here));
  free(here);
}

TEST(UiHelpersErrno, EveryErrnoHasItsMessage) {
  const struct {
    int err;
    long id;
  } cases[] = {{ENOENT, 100594},  {EACCES, 100595},       {EFAULT, 100598},
               {ENOTDIR, 100593}, {ETXTBSY, 100597},      {EROFS, 100596},
               {ELOOP, 100599},   {ENAMETOOLONG, 100600}, {EIO, 100601},
               {0, 100601}};
  for (auto c : cases) EXPECT_EQ(AccessErrorMessageId(c.err), c.id) << c.err;
}

TEST_F(UiHelpers, AllocNamedColorFallsBackToBlack) {
  Display *dpy = XtDisplay(main_);
  Pixel black = BlackPixel(dpy, DefaultScreen(dpy));
  Pixel white = WhitePixel(dpy, DefaultScreen(dpy));
  EXPECT_EQ(AllocNamedColor("no-such-colour-anywhere"), black);
  EXPECT_EQ(AllocNamedColor(nullptr), black);
  EXPECT_EQ(AllocNamedColor("white"), white);
}

TEST_F(UiHelpers, SetTextIntShowsTheNumber) {
  Widget text = XmCreateText(form_, (char *)"text", nullptr, 0);
  SetTextInt(text, -42);
  char *s = XmTextGetString(text);
  EXPECT_STREQ(s, "-42");
  XtFree(s);
  SetTextInt(nullptr, 5);
}

TEST_F(UiHelpers, ListItemTexts) {
  Widget list = MakeList({"alpha", "beta", "gamma"});
  char **texts = GetListItemTexts(list);
  ASSERT_NE(texts, nullptr);
  EXPECT_STREQ(texts[0], "alpha");
  EXPECT_STREQ(texts[2], "gamma");
  EXPECT_EQ(texts[3], nullptr);
  FreeListItemTexts(texts);

  char *first = GetListItemText(list, 1);
  EXPECT_STREQ(first, "alpha");
  free(first);
  char *last = GetListItemText(list, 3);
  EXPECT_STREQ(last, "gamma");
  free(last);
  EXPECT_EQ(GetListItemText(list, 0), nullptr);
  EXPECT_EQ(GetListItemText(list, 4), nullptr);

  Widget empty = MakeList({});
  EXPECT_EQ(GetListItemTexts(empty), nullptr);
  EXPECT_EQ(GetListItemText(empty, 1), nullptr);
  Widget button = XmCreatePushButton(form_, (char *)"b", nullptr, 0);
  EXPECT_EQ(GetListItemTexts(button), nullptr);
  EXPECT_EQ(GetListItemText(button, 1), nullptr);
  EXPECT_EQ(GetListItemTexts(nullptr), nullptr);
}

Pixel Foreground(Widget w) {
  Pixel p = 0;
  XtVaGetValues(w, XmNforeground, &p, nullptr);
  return p;
}

// Milliseconds since `start`.
long Since(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count());
}

// Pumps until both widgets show their own foreground again and keep it for a
// second (four times the blink interval, so a pause between two swaps does
// not pass for the end); at most 15 seconds.
bool BothSettled(Widget a, Widget b, Pixel fg) {
  auto calm_since = std::chrono::steady_clock::now();
  return quontest::PumpUntil(
      [&] {
        if (Foreground(a) != fg || (b && Foreground(b) != fg)) {
          calm_since = std::chrono::steady_clock::now();
          return false;
        }
        return Since(calm_since) >= 1000;
      },
      15000);
}

// Timers never run early, but on a loaded machine they may run late: the
// checks bound the swaps from below and wait for the rest.
TEST_F(UiHelpers, BlinkWidgetsSwapsColoursAndRestoresThem) {
  Widget a = XtVaCreateManagedWidget("a", xmPushButtonWidgetClass, form_, nullptr);
  Widget b = XtVaCreateManagedWidget("b", xmPushButtonWidgetClass, form_, XmNx, 100, nullptr);
  quontest::Pump();
  Pixel fg = Foreground(a), bg = 0;
  XtVaGetValues(a, XmNbackground, &bg, nullptr);
  ASSERT_NE(fg, bg);
  WidRec ra{}, rb{};
  ra.Live = a;
  rb.Live = b;
  auto start = std::chrono::steady_clock::now();
  BlinkWidgets(&ra, &rb);
  EXPECT_EQ(Foreground(b), fg);
  ASSERT_TRUE(quontest::PumpUntil([&] { return Foreground(a) == bg; }, 5000)) << "a never swapped";
  ASSERT_TRUE(quontest::PumpUntil([&] { return Foreground(b) == bg; }, 5000)) << "b never swapped";
  EXPECT_GE(Since(start), 130) << "b swapped before half an interval";
  EXPECT_TRUE(BothSettled(a, b, fg)) << "the colours were not restored";
  EXPECT_GE(Since(start), 130 + 3 * 260) << "fewer than four swaps of b";
}

TEST_F(UiHelpers, BlinkingStopsForNullAndDestroyedWidgets) {
  Widget a = XtVaCreateManagedWidget("a", xmPushButtonWidgetClass, form_, nullptr);
  quontest::Pump();
  Pixel fg = Foreground(a);
  WidRec ra{};
  ra.Live = a;
  auto start = std::chrono::steady_clock::now();
  BlinkWidgets(nullptr, &ra);  // only b: starts after half an interval
  ASSERT_TRUE(quontest::PumpUntil([&] { return Foreground(a) != fg; }, 5000)) << "never swapped";
  EXPECT_GE(Since(start), 130);
  XtDestroyWidget(a);
  quontest::PumpFor(1000);  // the pending timer must not touch the freed widget
  BlinkWidgets(nullptr, nullptr);
  WidRec none{};
  BlinkWidgets(&none, nullptr);
  quontest::PumpFor(50);

  // A widget blinking alone ends with its own colours.
  Widget c = XtVaCreateManagedWidget("c", xmPushButtonWidgetClass, form_, nullptr);
  quontest::Pump();
  WidRec rc{};
  rc.Live = c;
  BlinkWidgets(&rc, nullptr);
  ASSERT_TRUE(quontest::PumpUntil([&] { return Foreground(c) != fg; }, 5000)) << "c never swapped";
  EXPECT_TRUE(BothSettled(c, nullptr, fg));
}

namespace {

Widget FrontShell(const char *name, int x, int y) {
  Widget shell = XtVaAppCreateShell(name, "Quon", topLevelShellWidgetClass, quontest::Dpy(),
                                    XmNx, x, XmNy, y, XmNwidth, 200, XmNheight, 120, nullptr);
  XtVaCreateManagedWidget("body", xmFormWidgetClass, shell, XmNwidth, 200, XmNheight, 120,
                          nullptr);
  XtRealizeWidget(shell);
  return shell;
}

// Stacking position among the root's children (higher is further in front).
int StackIndex(Widget shell) {
  Display *dpy = XtDisplay(shell);
  Window root, parent, *kids = nullptr;
  unsigned n = 0;
  XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &kids, &n);
  int at = -1;
  for (unsigned i = 0; i < n; i++)
    if (kids[i] == XtWindow(shell)) at = static_cast<int>(i);
  XFree(kids);
  return at;
}

void Obscured(Widget shell) {
  XEvent ev{};
  ev.type = VisibilityNotify;
  ev.xvisibility.window = XtWindow(shell);
  ev.xvisibility.state = VisibilityPartiallyObscured;
  Boolean go_on = True;
  RaiseWindowCb(shell, nullptr, &ev, &go_on);
  quontest::Pump();
}

}  // namespace

TEST_F(UiHelpers, RaiseWindowCbKeepsBoxesInFrontWithoutFightingEachOther) {
  Widget a = FrontShell("frontA", 100, 100);
  Widget plain = FrontShell("plain", 150, 130);  // an ordinary window on top
  quontest::Pump();
  ASSERT_GT(StackIndex(plain), StackIndex(a));
  Obscured(a);
  EXPECT_GT(StackIndex(a), StackIndex(plain));  // raised above the ordinary window

  // A second keep-in-front window over the first: the first is not raised
  // again, or the two would raise each other for ever.
  Widget b = FrontShell("frontB", 120, 110);
  Obscured(b);
  quontest::Pump();
  ASSERT_GT(StackIndex(b), StackIndex(a));
  Obscured(a);
  EXPECT_GT(StackIndex(b), StackIndex(a));
  for (Widget w : {a, b, plain}) XtDestroyWidget(w);
  quontest::Pump();
}

// The first report of a process prints no times: checked in a fresh
// process, whatever ran before in this one.
void FirstReports() {
  testing::internal::CaptureStdout();
  TimingReport("start", 1);
  TimingReport("step", 1);
  TimingReport(nullptr, 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("start: \n"), 0u);
  size_t step = out.find("step: \n");
  ASSERT_NE(step, std::string::npos);
  EXPECT_GT(out.find("  Elapsed Time = "), step);
  EXPECT_NE(out.find("  User Time    = "), std::string::npos);
  EXPECT_NE(out.find("  System Time  = "), std::string::npos);
  // The third call reports nothing.
  EXPECT_EQ(out.find("Elapsed", out.find("Elapsed") + 1), std::string::npos);
}

TEST(UiHelpersTiming, FirstReportPrintsNoTimes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        FirstReports();
        exit(testing::Test::HasFailure() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
