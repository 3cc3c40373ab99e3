/*
 * Builds real dialogs, editor windows and root forms on an X display and checks what the window
 * builders made of them. The builder callbacks create a small work area and a menu bar and log
 * themselves in a Trace, from which the tests read the call order and the created widgets. A
 * shared check then walks the common frame from the bottom up: quick help line, separator, work
 * area, optional menu bar. The size value, the language and the current quick help lines are
 * global state, so the fixture sets them around each test and destroys the kept shells before it
 * clears the lines.
 */
#include "foundation/windows.h"
#include "foundation/catalogue.h"
#include "foundation/formrows.h"
#include "foundation/quickhelp.h"
#include "support/xtest.h"
#include "tests/foundation/kit_pointer.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <X11/Shell.h>

#include <string>
#include <vector>

using kittest::FieldText;
using kittest::PointerAway;
using kittest::PointerInto;
using quontest::GetIntResource;
using quontest::Pump;

namespace {

// What the builder callbacks saw, in order.
struct Trace {
  std::vector<std::string> calls;
  // While this is null the callbacks skip the comparison, so a test that wants the check must set
  // it before calling the builder.
  Widget *out = nullptr;         // the builder's out argument
  // Only ever cleared, so one bad callback is enough to fail. It also stays true when no callback
  // ran, which is why the tests that rely on it compare calls too.
  bool outSetBeforeCall = true;  // *out already held the form in every callback
  Widget work = nullptr, menu = nullptr;
};

// Points at a Trace on the test's stack. It must be set before CreateRootParent, since RootWork
// and RootMenu write through it, and it is cleared before that Trace goes out of scope.
Trace *g_root_trace = nullptr;  // CreateRootParent's callbacks get no data

// Returns the work area unmanaged. ExpectFrame later wants it managed, so managing it is left to
// the builder.
Widget MakeWork(Widget form, XtPointer data) {
  auto *t = static_cast<Trace *>(data);
  t->calls.push_back("work");
  if (t->out && *t->out != form) t->outSetBeforeCall = false;
  t->work = XtCreateWidget("work", xmFormWidgetClass, form, nullptr, 0);
  // The pointer test finds this button by its class and expects the help text of CHECK_EDIT in the
  // window's line.
  CreatePushAt(t->work, 10, 90, 10, 90, CHECK_EDIT);
  return t->work;
}

Widget MakeMenu(Widget form, XtPointer data) {
  auto *t = static_cast<Trace *>(data);
  t->calls.push_back("menu");
  if (t->out && *t->out != form) t->outSetBeforeCall = false;
  t->menu = XmCreateMenuBar(form, const_cast<char *>("bar"), nullptr, 0);
  return t->menu;
}

Widget RootWork(Widget form) { return MakeWork(form, g_root_trace); }
Widget RootMenu(Widget form) { return MakeMenu(form, g_root_trace); }

// The marker "(null)" keeps a missing text apart from an empty title, which some builders are
// expected to set.
std::string ShellText(Widget shell, const char *resource) {
  char *text = nullptr;
  XtVaGetValues(shell, resource, &text, nullptr);
  return text ? text : "(null)";
}

// The frame is linked through XmNuserData: the form names its line, and in most windows the
// separator and the line itself do too.
Widget UserDataWidget(Widget w) {
  XtPointer data = nullptr;
  XtVaGetValues(w, XmNuserData, &data, nullptr);
  return static_cast<Widget>(data);
}

// Attachments are unsigned char resources. Xt writes as many bytes as the resource has, so the
// variable must have exactly that type.
unsigned char Att(Widget w, const char *which) {
  unsigned char a = 0;
  XtVaGetValues(w, which, &a, nullptr);
  return a;
}

Widget Ref(Widget w, const char *which) {
  Widget r = nullptr;
  XtVaGetValues(w, which, &r, nullptr);
  return r;
}

// Looks at direct children only and returns the first match in the child list. That list belongs
// to the form and must not be freed.
Widget ChildOfClass(Widget form, WidgetClass cls) {
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(form, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal i = 0; i < n; i++)
    if (XtIsSubclass(kids[i], cls)) return kids[i];
  return nullptr;
}

class Windows : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    saved_size_ = GetSizeValue();
    // Ten is the neutral scale: a width of 500 stays 500, while 14 would make it 700.
    SetSizeValue(10);
    // A pointer left resting where a new window opens could enter it and change the current line
    // behind the test's back.
    PointerAway(quontest::Dpy());
  }
  void TearDown() override {
    PointerAway(quontest::Dpy());
    for (Widget s : shells_) XtDestroyWidget(s);
    SetSizeValue(saved_size_);
    // The lines were children of the shells just destroyed, so the globals must not go on naming
    // them in the next test.
    SetQuickHelpLine(nullptr);
    SetMainQuickHelpLine(nullptr);
    SetLanguage(1);
    XTest::TearDown();
  }
  // For shells that TearDown shall destroy. A widget the test destroys itself, such as a root
  // parent, must not be passed here, or it would be destroyed twice.
  Widget Keep(Widget shell) {
    shells_.push_back(shell);
    Pump();
    return shell;
  }
  // The window's line, separator and the links between them.
  void ExpectFrame(Widget form, Widget menu, Widget work, bool piecesLinked) {
    // Pass null for a menu or work area the window lacks, and its checks are skipped. A failing
    // ASSERT leaves only this helper; the calling test carries on.
    Widget line = UserDataWidget(form);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(XtName(line), "Quickhelp");
    EXPECT_TRUE(XtIsManaged(line));
    EXPECT_EQ(GetIntResource(form, XmNfractionBase, sizeof(int)), 100);
    Widget sep = ChildOfClass(form, xmSeparatorWidgetClass);
    ASSERT_NE(sep, nullptr);
    EXPECT_STREQ(XtName(sep), "Separator");
    EXPECT_EQ(Att(line, XmNbottomAttachment), XmATTACH_FORM);
    EXPECT_EQ(Att(line, XmNleftAttachment), XmATTACH_FORM);
    EXPECT_EQ(Att(line, XmNrightAttachment), XmATTACH_FORM);
    // Each piece rests on the one below it, so the work area, attached at both ends, takes the
    // height that is left over.
    EXPECT_EQ(Att(sep, XmNbottomAttachment), XmATTACH_WIDGET);
    EXPECT_EQ(Ref(sep, XmNbottomWidget), line);
    EXPECT_EQ(Att(sep, XmNleftAttachment), XmATTACH_FORM);
    if (piecesLinked) {
      EXPECT_EQ(UserDataWidget(sep), line);
      EXPECT_EQ(UserDataWidget(line), line);
    } else {
      // The editor window takes this branch: its form still names the line, but its separator
      // carries no link.
      EXPECT_EQ(UserDataWidget(sep), nullptr);
    }
    if (menu) {
      EXPECT_TRUE(XtIsManaged(menu));
      EXPECT_EQ(Att(menu, XmNtopAttachment), XmATTACH_FORM);
      EXPECT_EQ(Att(menu, XmNleftAttachment), XmATTACH_FORM);
      EXPECT_EQ(Att(menu, XmNrightAttachment), XmATTACH_FORM);
    }
    if (work) {
      EXPECT_TRUE(XtIsManaged(work));
      if (menu) {
        EXPECT_EQ(Att(work, XmNtopAttachment), XmATTACH_WIDGET);
        EXPECT_EQ(Ref(work, XmNtopWidget), menu);
      } else {
        EXPECT_EQ(Att(work, XmNtopAttachment), XmATTACH_FORM);
      }
      EXPECT_EQ(Att(work, XmNbottomAttachment), XmATTACH_WIDGET);
      EXPECT_EQ(Ref(work, XmNbottomWidget), sep);
      EXPECT_EQ(Att(work, XmNleftAttachment), XmATTACH_FORM);
      EXPECT_EQ(Att(work, XmNrightAttachment), XmATTACH_FORM);
    }
  }
  unsigned saved_size_ = 0;
  std::vector<Widget> shells_;
};

TEST_F(Windows, FormDialogTitleDefaultsToQuonAndKeepsLongTitlesWhole) {
  const std::string longTitle(300, 'T');
  struct Case {
    const char *title;
    std::string expected;
  } cases[] = {{nullptr, "Quon"}, {"", "Quon"}, {"Dialog options", "Dialog options"},
               {longTitle.c_str(), longTitle}};
  // The shells of earlier passes stay open until TearDown, so the check of the current line also
  // shows that the newest window takes over from the older ones.
  for (const Case &c : cases) {
    Trace t;
    Widget form = nullptr;
    t.out = &form;
    Widget shell = Keep(CreateFormDialog(form_, c.title, 300, 200, 0, 0, &form, MakeWork, &t));
    EXPECT_TRUE(XmIsDialogShell(shell));
    EXPECT_STREQ(XtName(shell), "Dialog");
    EXPECT_EQ(ShellText(shell, XmNtitle), c.expected);
    EXPECT_STREQ(XtName(form), "Form");
    EXPECT_EQ(XtParent(form), shell);
    EXPECT_TRUE(t.outSetBeforeCall);
    EXPECT_EQ(t.calls, std::vector<std::string>{"work"});
    EXPECT_TRUE(XtIsManaged(form));
    ExpectFrame(form, nullptr, t.work, true);
    // The window's line is current once it exists.
    EXPECT_EQ(GetQuickHelpLine(), UserDataWidget(form));
  }
}

TEST_F(Windows, FormDialogAndRootParentScaleTheirSizes) {
  // The expected size is the given one times the size value over ten: 500 x 14 / 10 = 700 and 350
  // x 14 / 10 = 490. A size value of 0 leaves 405 by 300 as given instead of shrinking it to
  // nothing.
  struct Case {
    unsigned sizeValue;
    int width, height;
    long expectedW, expectedH;
  } cases[] = {{14, 500, 350, 700, 490}, {10, 500, 350, 500, 350}, {0, 405, 300, 405, 300}};
  for (const Case &c : cases) {
    SetSizeValue(c.sizeValue);
    Trace t;
    Widget form = nullptr;
    Keep(CreateFormDialog(form_, "sized", c.width, c.height, 0, 0, &form, MakeWork, &t));
    EXPECT_EQ(GetIntResource(form, XmNwidth, sizeof(Dimension)), c.expectedW) << c.sizeValue;
    EXPECT_EQ(GetIntResource(form, XmNheight, sizeof(Dimension)), c.expectedH) << c.sizeValue;
    EXPECT_EQ(quontest::WindowGeometry(form).width, static_cast<unsigned>(c.expectedW));

    Trace rt;
    g_root_trace = &rt;
    Widget root = CreateRootParent(form_, "ignored", c.width, c.height, RootMenu, RootWork);
    EXPECT_EQ(GetIntResource(root, XmNwidth, sizeof(Dimension)), c.expectedW) << c.sizeValue;
    EXPECT_EQ(GetIntResource(root, XmNheight, sizeof(Dimension)), c.expectedH) << c.sizeValue;
    // The root form is a child of form_ with no shell of its own, so it is destroyed here and not
    // through Keep.
    XtDestroyWidget(root);
    g_root_trace = nullptr;
  }
}

TEST_F(Windows, ZeroSizeSetsNoSizeAndUnscaledBuildersTakeSizesAsGiven) {
  // A size value other than ten makes wrong scaling visible: 260 by 180 would come out as 364 by
  // 252.
  SetSizeValue(14);
  Trace t;
  Widget form = nullptr;
  Keep(CreateFormDialog(form_, "natural", 0, 0, 0, 0, &form, MakeWork, &t));
  // The form took the size of its children.
  EXPECT_GT(GetIntResource(form, XmNwidth, sizeof(Dimension)), 0);
  EXPECT_GT(GetIntResource(form, XmNheight, sizeof(Dimension)), 0);

  Trace m;
  Widget mform = nullptr;
  Keep(CreateMenuFormDialog(form_, "unscaled", 30, 40, 260, 180, 100, 80, &mform, MakeMenu,
                            MakeWork, &m));
  EXPECT_EQ(GetIntResource(mform, XmNwidth, sizeof(Dimension)), 260);
  EXPECT_EQ(GetIntResource(mform, XmNheight, sizeof(Dimension)), 180);
  // With the default position on, Motif would centre the dialog over its parent and the requested
  // 30, 40 would be lost.
  EXPECT_FALSE(GetIntResource(mform, XmNdefaultPosition, sizeof(Boolean)));
}

TEST_F(Windows, MenuFormDialogBuildsMenuThenWorkAndLinksThePieces) {
  Trace t;
  Widget form = nullptr;
  t.out = &form;
  Widget shell = Keep(CreateMenuFormDialog(form_, nullptr, 0, 0, 300, 200, 0, 0, &form,
                                           MakeMenu, MakeWork, &t));
  EXPECT_TRUE(XmIsDialogShell(shell));
  // A null title gives an empty one here, whereas CreateFormDialog puts "Quon" in its place.
  EXPECT_EQ(ShellText(shell, XmNtitle), "");
  EXPECT_EQ(t.calls, (std::vector<std::string>{"menu", "work"}));
  EXPECT_TRUE(t.outSetBeforeCall);
  ExpectFrame(form, t.menu, t.work, true);
  // Top to bottom without overlap: menu bar, work area, separator, line.
  Widget line = UserDataWidget(form);
  Widget sep = ChildOfClass(form, xmSeparatorWidgetClass);
  Widget stack[] = {t.menu, t.work, sep, line};
  int y = 0;
  // Each window must start at or below the end of the one before. After the loop y is the lower
  // edge of the line, which has to meet the form's height of 200.
  for (Widget w : stack) {
    quontest::Geometry g = quontest::WindowGeometry(w);
    EXPECT_GE(g.y, y) << XtName(w);
    EXPECT_EQ(g.width, 300u) << XtName(w);
    y = g.y + static_cast<int>(g.height);
  }
  EXPECT_EQ(y, 200);
  // Shows that the spare height went to the work area and not to the line.
  EXPECT_LT(quontest::WindowGeometry(line).height, 60u);
  // Starts at a value that is no dialog style. Modeless is 0, so a variable starting at 0 would
  // pass even if nothing were read.
  unsigned char style = 0xff;
  XtVaGetValues(form, XmNdialogStyle, &style, nullptr);
  EXPECT_EQ(style, XmDIALOG_MODELESS);
}

TEST_F(Windows, MenuFormDialogWithoutMenuOrWorkArea) {
  Trace t;
  Widget form = nullptr;
  Keep(CreateMenuFormDialog(form_, "no menu", 0, 0, 300, 200, 0, 0, &form, nullptr, MakeWork,
                            &t));
  ExpectFrame(form, nullptr, t.work, true);

  Widget bare = nullptr;
  Keep(CreateMenuFormDialog(form_, "bare", 0, 0, 300, 200, 0, 0, &bare, nullptr, nullptr,
                            nullptr));
  Cardinal n = 0;
  XtVaGetValues(bare, XmNnumChildren, &n, nullptr);
  // With both callbacks null only the separator and the line remain.
  EXPECT_EQ(n, 2u);
  ExpectFrame(bare, nullptr, nullptr, true);
}

TEST_F(Windows, EditorWindowIsATopLevelWindowWithItsOwnLine) {
  Trace t;
  Widget form = nullptr;
  t.out = &form;
  Widget shell = Keep(CreateEditorWindow(form_, "", 0, 0, 320, 240, 200, 150, &form, MakeMenu,
                                         MakeWork, &t));
  EXPECT_TRUE(XtIsTopLevelShell(shell));
  EXPECT_FALSE(XmIsDialogShell(shell));
  EXPECT_STREQ(XtName(shell), "Dialog");
  EXPECT_EQ(ShellText(shell, XmNtitle), "");
  EXPECT_EQ(ShellText(shell, XmNiconName), "");
  // The 200 and 150 after the window's size are its smallest size; the width is checked here.
  EXPECT_EQ(GetIntResource(shell, XmNminWidth, sizeof(int)), 200);
  EXPECT_EQ(t.calls, (std::vector<std::string>{"menu", "work"}));
  EXPECT_TRUE(t.outSetBeforeCall);
  EXPECT_TRUE(XtIsRealized(shell));
  EXPECT_EQ(GetIntResource(form, XmNwidth, sizeof(Dimension)), 320);
  ExpectFrame(form, t.menu, t.work, false);

  // The Trace is reused, so its calls now hold entries of both windows and are not compared again.
  Widget titled = Keep(CreateEditorWindow(form_, "main.c", 0, 0, 320, 240, 0, 0, &form,
                                          nullptr, MakeWork, &t));
  EXPECT_EQ(ShellText(titled, XmNtitle), "main.c");
  EXPECT_EQ(ShellText(titled, XmNiconName), "main.c");
}

// The callbacks run in the opposite order to the dialogs, yet the frame must be the same: the work
// area still ends up attached below a menu bar that was created after it.
TEST_F(Windows, RootParentRunsWorkAreaFirstAndLeavesTheFormUnmanaged) {
  Trace t;
  g_root_trace = &t;
  Widget form = CreateRootParent(form_, nullptr, 400, 300, RootMenu, RootWork);
  g_root_trace = nullptr;
  EXPECT_STREQ(XtName(form), "RootParent");
  EXPECT_EQ(XtParent(form), form_);
  EXPECT_FALSE(XtIsManaged(form));
  EXPECT_EQ(t.calls, (std::vector<std::string>{"work", "menu"}));
  Widget line = UserDataWidget(form);
  // This builder sets the main line as well as the current one.
  EXPECT_EQ(GetMainQuickHelpLine(), line);
  EXPECT_EQ(GetQuickHelpLine(), line);
  ExpectFrame(form, t.menu, t.work, true);
  XtDestroyWidget(form);
}

TEST_F(Windows, EnteringAWindowMakesItsLineCurrent) {
  Trace a, b;
  Widget formA = nullptr, formB = nullptr;
  // A reaches from 20, 20 to about 320, 220 and B starts at 500, 400, so the pointer can be in one
  // without touching the other.
  Keep(CreateMenuFormDialog(form_, "A", 20, 20, 300, 200, 0, 0, &formA, nullptr, MakeWork, &a));
  Keep(CreateMenuFormDialog(form_, "B", 500, 400, 300, 200, 0, 0, &formB, nullptr, MakeWork,
                            &b));
  Widget lineA = UserDataWidget(formA), lineB = UserDataWidget(formB);
  Widget pushA = ChildOfClass(a.work, xmPushButtonWidgetClass);
  Widget pushB = ChildOfClass(b.work, xmPushButtonWidgetClass);
  // B was built last, so its line starts out current and the first move into A is a real change.
  ASSERT_EQ(GetQuickHelpLine(), lineB);

  PointerInto(pushA);
  EXPECT_EQ(GetQuickHelpLine(), lineA);
  EXPECT_EQ(FieldText(lineA), GetMessageHelp(CHECK_EDIT));
  PointerInto(pushB);
  EXPECT_EQ(GetQuickHelpLine(), lineB);
  EXPECT_EQ(FieldText(lineB), GetMessageHelp(CHECK_EDIT));
  // Leaving the button blanks the old line with twenty spaces; it does not become an empty string.
  EXPECT_EQ(FieldText(lineA), std::string(20, ' '));
  PointerInto(pushA);
  EXPECT_EQ(GetQuickHelpLine(), lineA);

  // A window whose line is insensitive or unmanaged does not take over.
  XtSetSensitive(lineB, False);
  PointerInto(formB);
  EXPECT_EQ(GetQuickHelpLine(), lineA);
  // Made sensitive again so that the next check depends on the line being unmanaged and on nothing
  // else.
  XtSetSensitive(lineB, True);
  // Let the separator rest on the form, so that the line can go away.
  Widget sepB = ChildOfClass(formB, xmSeparatorWidgetClass);
  XtVaSetValues(sepB, XmNbottomAttachment, XmATTACH_FORM, nullptr);
  XtUnmanageChild(lineB);
  // The pointer is still inside B from the step before. It has to leave first, or moving into the
  // form would bring no new enter event and the check would prove nothing.
  PointerAway(quontest::Dpy());
  PointerInto(formB);
  EXPECT_EQ(GetQuickHelpLine(), lineA);
}

}  // namespace
