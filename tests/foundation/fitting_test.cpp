// Windows made as wide as their labels need: forms laid out on positions,
// dialogs of the window builder and rows of buttons at fixed places.
#include "foundation/fitting.h"
#include "foundation/catalogue.h"
#include "foundation/formrows.h"
#include "foundation/quickhelp.h"
#include "foundation/windows.h"
#include "support/vroot.h"
#include "support/xtest.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>

#include <string>
#include <vector>

using quontest::Pump;

namespace {

Dimension Width(Widget w) { return w->core.width; }
Position X(Widget w) { return w->core.x; }

// A work area of fraction base 100 with one button between two positions
// and a text field between two others, whose 20 columns say nothing of what
// the window needs.
struct Span {
  int left, right;
};
Span g_span;
Widget g_button;
Widget SpanWork(Widget form, XtPointer) {
  Widget work = XtCreateWidget("work", xmFormWidgetClass, form, nullptr, 0);
  g_button = CreatePushAt(work, g_span.left, g_span.right, 10, 40, CHECK_EDIT);
  CreateTextFieldAt(work, 10, 12, 50, 20);
  return work;
}

class Fitting : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    saved_size_ = GetSizeValue();
    SetSizeValue(10);
  }
  void TearDown() override {
    for (Widget s : shells_) XtDestroyWidget(s);
    Pump();
    SetSizeValue(saved_size_);
    SetQuickHelpLine(nullptr);
    XTest::TearDown();
  }
  std::vector<Widget> shells_;
  unsigned saved_size_ = 0;
};

// A dialog of the window builder is as wide as asked while its labels fit,
// wider when a label needs more of its span, and never wider than the
// screen.
TEST_F(Fitting, FormDialogWidensForItsLabelsUpToTheScreen) {
  const int screen = WidthOfScreen(XtScreen(top_));
  struct Case {
    const char *what;
    Span span;
    bool widened, whole;
  } cases[] = {
      {"a span that holds the label", {10, 60}, false, true},
      {"a narrow span", {10, 14}, true, true},
      {"a span narrower than the screen allows", {10, 11}, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    g_span = c.span;
    Widget form = nullptr;
    Widget shell = CreateFormDialog(form_, "fit", 500, 300, 0, 0, &form, SpanWork, nullptr);
    shells_.push_back(shell);
    Pump();
    Dimension need = LabelTextWidth(g_button);
    ASSERT_GT(need, 0);
    if (c.widened)
      EXPECT_GT(Width(form), 500);
    else
      EXPECT_EQ(Width(form), 500);
    EXPECT_LE(Width(shell), screen);
    if (c.whole)
      EXPECT_GE(Width(g_button), need);
    else
      EXPECT_EQ(Width(form), screen);
  }
}

// A row of buttons at fixed places: a button whose label needs more grows,
// those after it move by as much and keep their gaps, and the form grows
// with what spanned it.
TEST_F(Fitting, RowOfFixedButtonsGrowsAndMovesForItsLabels) {
  Widget shell = XmCreateDialogShell(form_, const_cast<char *>("row"), nullptr, 0);
  shells_.push_back(shell);
  Widget form =
      XtVaCreateWidget("form", xmFormWidgetClass, shell, XmNwidth, 300, XmNheight, 100, nullptr);
  const long ids[] = {OK, CHECK_EDIT, HELP};
  Widget row[3];
  for (int i = 0; i < 3; ++i) {
    XmString label = XmStringCreateLocalized(const_cast<char *>(GetMessage(ids[i])));
    row[i] = XtVaCreateManagedWidget("pushButton", xmPushButtonWidgetClass, form, XmNlabelString,
                                     label, XmNx, 10 + 100 * i, XmNy, 20, XmNwidth,
                                     i == 1 ? 20 : 80, XmNheight, 30, nullptr);
    XmStringFree(label);
  }
  Widget line = XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, 0, XmNy,
                                        70, XmNwidth, 300, nullptr);
  Dimension need = LabelTextWidth(row[1]);
  ASSERT_GT(need, 20);
  int grown = FitRowToLabels(row, 3);
  EXPECT_EQ(grown, need - 20);
  WidenFixedForm(form, grown);
  XtManageChild(form);
  Pump();
  EXPECT_EQ(Width(row[0]), 80) << "the first label fitted";
  EXPECT_EQ(X(row[0]), 10);
  EXPECT_EQ(Width(row[1]), need);
  EXPECT_EQ(X(row[1]), 110);
  EXPECT_EQ(X(row[2]), 210 + grown) << "moved by the growth before it";
  EXPECT_EQ(Width(form), 300 + grown);
  EXPECT_EQ(Width(line), 300 + grown) << "what spanned the form spans it still";
  EXPECT_EQ(FitRowToLabels(row, 3), 0) << "a row that fits stays";
}

// Without a window manager a window's frame is the window itself.
TEST_F(Fitting, AWindowWithoutFrameIsWhereItsShellIs) {
  Widget shell = XtVaCreatePopupShell("placed", topLevelShellWidgetClass, form_, XmNx, 123, XmNy,
                                      45, XmNwidth, 50, XmNheight, 40, nullptr);
  shells_.push_back(shell);
  XtVaCreateManagedWidget("form", xmFormWidgetClass, shell, nullptr);
  Position x = 0, y = 0;
  WindowFramePosition(shell, &x, &y);
  EXPECT_EQ(x, 123) << "not realized: its x and y";
  EXPECT_EQ(y, 45);
  XtPopup(shell, XtGrabNone);
  Pump();
  XtVaSetValues(shell, XmNx, 200, XmNy, 150, nullptr);
  Pump();
  WindowFramePosition(shell, &x, &y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 150);
  XtPopdown(shell);
}

// Under a window manager with a virtual desktop the frame's place counts in
// the virtual root that holds it, not the virtual root's own corner.
TEST_F(Fitting, AWindowInAVirtualRootIsWhereItsFrameIsInIt) {
  Widget shell = XtVaCreatePopupShell("placed", topLevelShellWidgetClass, form_, XmNx, 10, XmNy, 10,
                                      XmNwidth, 50, XmNheight, 40, nullptr);
  shells_.push_back(shell);
  XtVaCreateManagedWidget("form", xmFormWidgetClass, shell, nullptr);
  XtPopup(shell, XtGrabNone);
  Pump();
  quontest::VirtualRoot desk(XtDisplay(shell), -1280, 0, 200, 150);
  desk.Frame(shell);
  Pump();
  Position x = 0, y = 0;
  WindowFramePosition(shell, &x, &y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 150);
  XtPopdown(shell);
}

}  // namespace
