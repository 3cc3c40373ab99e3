#include "foundation/uihelpers.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/records.h"
#include "support/xtest.h"

#include <Xm/Form.h>

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <Xm/XQuon.h>
#include <unistd.h>
#include <cerrno>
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

// Presses a message box button.
void Press(Widget button) {
  XtCallCallbacks(button, XmNactivateCallback, nullptr);
  quontest::PumpFor(50);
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
  char dir[] = "/tmp/quon_uihXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string file = std::string(dir) + "/readable";
  FILE *f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);

  EXPECT_EQ(CheckAccess(form_, file.c_str(), R_OK, 1), 1);
  EXPECT_EQ(ErrorDialog(form_), nullptr);

  std::string missing = std::string(dir) + "/missing";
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
  Press(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON));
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
  Press(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  quontest::Pump();
  EXPECT_EQ(ErrorDialog(form_), nullptr);

  EXPECT_EQ(CheckAccess(form_, nullptr, R_OK, 0), 0);
  unlink(file.c_str());
  rmdir(dir);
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
  BlinkWidgets(&ra, &rb);
  quontest::PumpFor(60);
  EXPECT_EQ(Foreground(a), bg);  // a swapped at once
  EXPECT_EQ(Foreground(b), fg);  // b waits half an interval
  quontest::PumpFor(150);
  EXPECT_EQ(Foreground(b), bg);
  quontest::PumpFor(1200);
  EXPECT_EQ(Foreground(a), fg);
  EXPECT_EQ(Foreground(b), fg);
}

TEST_F(UiHelpers, BlinkingStopsForNullAndDestroyedWidgets) {
  Widget a = XtVaCreateManagedWidget("a", xmPushButtonWidgetClass, form_, nullptr);
  quontest::Pump();
  Pixel fg = Foreground(a);
  WidRec ra{};
  ra.Live = a;
  BlinkWidgets(nullptr, &ra);  // only b: starts after half an interval
  quontest::PumpFor(60);
  EXPECT_EQ(Foreground(a), fg);
  quontest::PumpFor(120);
  EXPECT_NE(Foreground(a), fg);
  XtDestroyWidget(a);
  quontest::PumpFor(700);  // the pending timer must not touch the freed widget
  BlinkWidgets(nullptr, nullptr);
  WidRec none{};
  BlinkWidgets(&none, nullptr);
  quontest::PumpFor(50);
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

TEST(UiHelpersTiming, FirstReportPrintsNoTimes) {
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

}  // namespace
