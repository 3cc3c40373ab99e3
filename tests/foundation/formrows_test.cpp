/*
 * Builds widgets with the form builders and reads back the Motif resources they ended up with:
 * names, labels, message ids, attachments, pixel places and limits. Most tests make a widget on
 * the fixture's form and compare it through small readers for the id, the four sides or a scale's
 * title. The quick-help test also moves the real pointer and watches the help line. Language,
 * pointer place and current help line outlive a single test, so the fixture sets them before and
 * after each one.
 */
#include "foundation/formrows.h"
#include "foundation/catalogue.h"
#include "foundation/quickhelp.h"
#include "support/xtest.h"
#include "tests/foundation/kit_pointer.h"

#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/LabelG.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdint>
#include <functional>
#include <string>

using kittest::FieldText;
using kittest::PointerAway;
using kittest::PointerInto;
using quontest::GetIntResource;
using quontest::GetLabelText;
using quontest::Pump;

namespace {

// The builders keep the message id itself in the user data, not a pointer to it, so the pointer's
// value is cast back to an integer. A widget without user data reads as 0, which the tests use as
// "no id".
long IdOf(Widget w) {
  XtPointer data = nullptr;
  XtVaGetValues(w, XmNuserData, &data, nullptr);
  return static_cast<long>(reinterpret_cast<intptr_t>(data));
}

// Both arrays run left, right, top, bottom. ReadSides fills them in that order and ExpectSides
// compares them in it, so a change of order has to be made in both.
struct Sides {
  unsigned char att[4];
  int pos[4];
};

Sides ReadSides(Widget w) {
  Sides s = {};
  // Xt writes as many bytes as the resource has, so the variable types must match: attachments are
  // unsigned char, positions int.
  XtVaGetValues(w, XmNleftAttachment, &s.att[0], XmNrightAttachment, &s.att[1],
                XmNtopAttachment, &s.att[2], XmNbottomAttachment, &s.att[3], XmNleftPosition,
                &s.pos[0], XmNrightPosition, &s.pos[1], XmNtopPosition, &s.pos[2],
                XmNbottomPosition, &s.pos[3], nullptr);
  return s;
}

// Attachments expected from the four given sides (-1: none).
void ExpectSides(Widget w, int left, int right, int top, int bottom) {
  Sides s = ReadSides(w);
  // The order must be that of Sides, as the same index is used for both.
  int want[4] = {left, right, top, bottom};
  for (int i = 0; i < 4; i++) {
    // For an unattached side the position is not compared, as it has no effect on the layout.
    if (want[i] == -1) {
      EXPECT_EQ(s.att[i], XmATTACH_NONE) << XtName(w) << " side " << i;
    } else {
      EXPECT_EQ(s.att[i], XmATTACH_POSITION) << XtName(w) << " side " << i;
      EXPECT_EQ(s.pos[i], want[i]) << XtName(w) << " side " << i;
    }
  }
}

// Language 0 holds during a test and language 1 is set again after it. The help line is a global,
// so it is cleared before the base class tears down; otherwise the next test would start with this
// test's line as the current one.
class FormRows : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    PointerAway(quontest::Dpy());
  }
  void TearDown() override {
    PointerAway(quontest::Dpy());
    SetQuickHelpLine(nullptr);
    SetLanguage(1);
    XTest::TearDown();
  }
};

TEST_F(FormRows, LabelledWidgetsCarryTextIdAndPositions) {
  Widget push = CreatePushAt(form_, 0, 20, -1, 10, CHECK_EDIT);
  EXPECT_STREQ(XtName(push), "Push");
  EXPECT_TRUE(XtIsManaged(push));
  EXPECT_EQ(GetLabelText(push), GetMessage(CHECK_EDIT));
  EXPECT_EQ(IdOf(push), CHECK_EDIT);
  ExpectSides(push, 0, 20, -1, 10);

  Widget def = CreateDefaultPushAt(form_, -1, 50, 0, -1, CHECK_IGNORE);
  EXPECT_EQ(IdOf(def), CHECK_IGNORE);
  EXPECT_EQ(GetIntResource(def, XmNshowAsDefault, sizeof(Dimension)), 1);
  ExpectSides(def, -1, 50, 0, -1);

  // Labels and toggles take only a left and a top position. Given 30 and 40, the right and bottom
  // sides stay unattached and the widget keeps its natural size.
  Widget label = CreateLabelAt(form_, 30, 40, SELECTION);
  EXPECT_STREQ(XtName(label), "Label");
  EXPECT_EQ(GetLabelText(label), GetMessage(SELECTION));
  EXPECT_EQ(IdOf(label), SELECTION);
  ExpectSides(label, 30, -1, 40, -1);

  Widget toggle = CreateToggleAt(form_, 60, 70, HELP, True);
  EXPECT_STREQ(XtName(toggle), "Toggle");
  EXPECT_TRUE(XmToggleButtonGetState(toggle));
  EXPECT_EQ(IdOf(toggle), HELP);
  ExpectSides(toggle, 60, -1, 70, -1);

  Widget pd = XmCreatePulldownMenu(form_, const_cast<char *>("pd"), nullptr, 0);
  Widget entry = CreateOptionEntry(pd, OK);
  EXPECT_STREQ(XtName(entry), "Cascade");
  EXPECT_EQ(GetLabelText(entry), GetMessage(OK));
  // An option entry shows the message as its label but carries no id, unlike the widgets above.
  EXPECT_EQ(IdOf(entry), 0);
}

TEST_F(FormRows, XYMembersPlaceAtPixels) {
  Widget push = CreatePushXY(form_, 12, 34, 80, 30, OK);
  Widget label = CreateLabelXY(form_, 100, 7, CANCEL);
  Widget toggle = CreateToggleXY(form_, 200, 9, HELP, False);
  Widget field = CreateTextFieldXY(form_, 300, 11, 120, 50);
  // The text field has no message, so its expected id is 0. The others must give back the id they
  // were built with.
  struct Case {
    Widget w;
    int x, y;
    long id;
  } cases[] = {{push, 12, 34, OK}, {label, 100, 7, CANCEL}, {toggle, 200, 9, HELP},
               {field, 300, 11, 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(GetIntResource(c.w, XmNx, sizeof(Position)), c.x) << XtName(c.w);
    EXPECT_EQ(GetIntResource(c.w, XmNy, sizeof(Position)), c.y) << XtName(c.w);
    EXPECT_EQ(IdOf(c.w), c.id) << XtName(c.w);
  }
  EXPECT_EQ(GetIntResource(push, XmNwidth, sizeof(Dimension)), 80);
  EXPECT_EQ(GetIntResource(field, XmNwidth, sizeof(Dimension)), 120);
  EXPECT_FALSE(XmToggleButtonGetState(toggle));
}

// Whether help appears depends on the builder and on the id. A default push and a push placed by
// pixels show it for CHECK_EDIT but not for the message id, while a push at positions and both
// toggles show it for the message id too. The label shows none.
TEST_F(FormRows, QuickHelpOnlyWhereTheBuildersGiveIt) {
  Widget line = CreateQuickHelpLine(form_, nullptr, 0);
  XtVaSetValues(line, XmNtopAttachment, XmATTACH_POSITION, XmNtopPosition, 90,
                XmNbottomAttachment, XmATTACH_FORM, nullptr);
  const long message = CHECK_ERROR;  // a message id, above 100000
  struct Case {
    // Functions rather than finished widgets, so that each widget is made in its own round, just
    // before the pointer enters it.
    std::function<Widget()> make;
    bool helps;
  } cases[] = {
      {[&] { return CreatePushAt(form_, 0, 20, 0, 10, message); }, true},
      {[&] { return CreateDefaultPushAt(form_, 30, 50, 0, 10, message); }, false},
      {[&] { return CreatePushXY(form_, 10, 100, 80, 30, message); }, false},
      {[&] { return CreateDefaultPushAt(form_, 60, 80, 0, 10, CHECK_EDIT); }, true},
      {[&] { return CreatePushXY(form_, 100, 100, 80, 30, CHECK_EDIT); }, true},
      {[&] { return CreateToggleXY(form_, 200, 100, message, False); }, true},
      {[&] { return CreateToggleAt(form_, 0, 50, message, False); }, true},
      {[&] { return CreateLabelAt(form_, 50, 50, CHECK_EDIT); }, false},
  };
  for (const Case &c : cases) {
    Widget w = c.make();
    Pump();
    // The dash marks a line nobody has written to. It tells a widget without help, where the dash
    // survives, from one whose help was shown or blanked.
    XmTextFieldSetString(line, const_cast<char *>("-"));
    PointerInto(w);
    long id = IdOf(w);
    EXPECT_EQ(FieldText(line), c.helps ? GetMessageHelp(id) : "-") << XtName(w) << " " << id;
    PointerAway(quontest::Dpy());
    // Leaving a widget with help writes 20 spaces, not an empty text. Without help the dash must
    // outlast the leaving as well.
    EXPECT_EQ(FieldText(line), c.helps ? std::string(20, ' ') : "-") << XtName(w);
  }
}

// A length outside the accepted range is ignored and the toolkit's default stays. The upper edge
// differs by builder: at positions 300 is taken and 301 is not, by pixels 199 is taken and 200 is
// not. So 200 gives 200 for the first two widgets and the default for the third.
TEST_F(FormRows, MaximumLengthOnlyInTheAcceptedRange) {
  Widget plain = CreateTextAt(form_, 0, 10, 0, 0);
  // The default is read from a text built with length 0 instead of being written down as a number.
  // The text fields are held to the same value.
  const int deflt = XmTextGetMaxLength(plain);
  struct Case {
    int given;
    int expectedAt, expectedXY;
  } cases[] = {{20, 20, 20}, {1, 1, 1}, {0, deflt, deflt}, {-3, deflt, deflt},
               {199, 199, 199}, {200, 200, deflt}, {300, 300, deflt}, {301, deflt, deflt}};
  for (const Case &c : cases) {
    Widget text = CreateTextAt(form_, 9, 21, 5, c.given);
    Widget field = CreateTextFieldAt(form_, 9, 21, 5, c.given);
    Widget xy = CreateTextFieldXY(form_, 0, 0, 50, c.given);
    EXPECT_EQ(XmTextGetMaxLength(text), c.expectedAt) << c.given;
    EXPECT_EQ(XmTextFieldGetMaxLength(field), c.expectedAt) << c.given;
    EXPECT_EQ(XmTextFieldGetMaxLength(xy), c.expectedXY) << c.given;
    EXPECT_STREQ(XtName(text), "text");
    EXPECT_TRUE(XmIsText(text));
    EXPECT_TRUE(XmIsTextField(field));
    ExpectSides(text, 9, 21, 5, -1);
    ExpectSides(field, 9, 21, 5, -1);
  }
}

// The builders return the list, but its scrolled window is the form's child. Positions and pixel
// places are therefore read from the list's parent, and list resources from the list itself.
TEST_F(FormRows, ListsSitInTheirScrolledWindows) {
  Widget at = CreateListAt(form_, 1, 2, 3, 4);
  EXPECT_STREQ(XtName(at), "list");
  EXPECT_TRUE(XtIsManaged(at));
  ASSERT_TRUE(XmIsScrolledWindow(XtParent(at)));
  ExpectSides(XtParent(at), 1, 2, 3, 4);
  unsigned char policy = 0, sb = 0, size = 0;
  XtVaGetValues(at, XmNselectionPolicy, &policy, XmNscrollBarDisplayPolicy, &sb,
                XmNlistSizePolicy, &size, nullptr);
  EXPECT_EQ(policy, XmMULTIPLE_SELECT);
  EXPECT_EQ(sb, XmSTATIC);
  EXPECT_EQ(size, XmCONSTANT);

  Widget xy = CreateListXY(form_, 40, 50, 120, 6);
  EXPECT_EQ(GetIntResource(XtParent(xy), XmNx, sizeof(Position)), 40);
  EXPECT_EQ(GetIntResource(XtParent(xy), XmNy, sizeof(Position)), 50);
  EXPECT_EQ(GetIntResource(xy, XmNvisibleItemCount, sizeof(int)), 6);
}

TEST_F(FormRows, ListAtArgsLeavesTheCallersArrayAlone) {
  // One argument and a marker right behind it: appending in place would
  // overwrite the marker and run past the array.
  Arg args[2];
  XtSetArg(args[0], XmNselectionPolicy, XmBROWSE_SELECT);
  XtSetArg(args[1], const_cast<char *>("marker"), 99);
  // The count of 1 says that only the first argument is meant for the list; the marker lies beyond
  // it.
  Widget list = CreateListAtArgs(form_, 5, 95, -1, 60, args, 1);
  EXPECT_STREQ(args[1].name, "marker");
  EXPECT_EQ(args[1].value, 99);
  unsigned char policy = 0;
  XtVaGetValues(list, XmNselectionPolicy, &policy, nullptr);
  EXPECT_EQ(policy, XmBROWSE_SELECT);
  ExpectSides(XtParent(list), 5, 95, -1, 60);
  // A null array with a count of 0 is allowed, and the positions are still applied.
  Widget none = CreateListAtArgs(form_, 0, 10, 0, 10, nullptr, 0);
  ExpectSides(XtParent(none), 0, 10, 0, 10);
}

TEST_F(FormRows, FramesFormsMenusAndScales) {
  Widget bare = CreateFrameAt(form_, 0, 50, 0, 50, 0);
  EXPECT_STREQ(XtName(bare), "Frame");
  // Starts at a value that cannot be right, so the 0 below must really have been read from the
  // frame.
  Cardinal n = 99;
  XtVaGetValues(bare, XmNnumChildren, &n, nullptr);
  EXPECT_EQ(n, 0u);
  Widget titled = CreateFrameAt(form_, 50, 100, 0, 50, SELECTION);
  // This is the frame's own array of children, so it must not be freed.
  WidgetList kids = nullptr;
  XtVaGetValues(titled, XmNnumChildren, &n, XmNchildren, &kids, nullptr);
  // Stops the test here unless there is a child, because kids[0] is read next.
  ASSERT_EQ(n, 1u);
  // The title gadget is named after the message text itself, not with a fixed name like the other
  // widgets.
  EXPECT_STREQ(XtName(kids[0]), GetMessage(SELECTION));
  EXPECT_TRUE(XmIsLabelGadget(kids[0]));
  unsigned char type = 0;
  XtVaGetValues(kids[0], XmNframeChildType, &type, nullptr);
  EXPECT_EQ(type, XmFRAME_TITLE_CHILD);
  ExpectSides(titled, 50, 100, 0, 50);

  // A fraction base of 0 leaves Motif's default of 100; 40 is taken as given.
  Widget f0 = CreateFormAt(form_, 0, 10, 60, 70, 0);
  Widget f40 = CreateFormAt(form_, 10, 20, 60, 70, 40);
  EXPECT_EQ(GetIntResource(f0, XmNfractionBase, sizeof(int)), 100);
  EXPECT_EQ(GetIntResource(f40, XmNfractionBase, sizeof(int)), 40);
  ExpectSides(f40, 10, 20, 60, 70);

  Widget option = CreateOptionMenuAt(form_, 0, 30, 80, SELECTION);
  EXPECT_STREQ(XtName(option), "Radio");
  EXPECT_EQ(GetLabelText(option), GetMessage(SELECTION));
  ExpectSides(option, 0, 30, 80, -1);
  // Id 0 means no label here, as it means no title for the frame and the scale.
  Widget bareOption = CreateOptionMenuAt(form_, 40, 60, 80, 0);
  EXPECT_EQ(GetLabelText(bareOption), "");

  Widget radio = CreateRadioBoxAt(form_, 70, 90, 80, 95);
  EXPECT_STREQ(XtName(radio), "Radio");
  unsigned char rtype = 0;
  XtVaGetValues(radio, XmNradioBehavior, &rtype, nullptr);
  EXPECT_TRUE(rtype);
  ExpectSides(radio, 70, 90, 80, 95);
}

// Gives "" both when the scale has no title string and when no text in the default character set
// can be taken from it. The string and the text are both freed here; XtFree accepts null, so a
// failed extraction needs no branch of its own.
std::string TitleOf(Widget scale) {
  XmString xs = nullptr;
  XtVaGetValues(scale, XmNtitleString, &xs, nullptr);
  if (!xs) return "";
  char *t = nullptr;
  std::string out;
  if (XmStringGetLtoR(xs, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &t) && t) out = t;
  XtFree(t);
  XmStringFree(xs);
  return out;
}

TEST_F(FormRows, Scales) {
  // The arguments after the place are minimum 3 and maximum 30, and the value starts at the
  // minimum. Id 10999 is not in the catalogue, so the title is the catalogue's text for an
  // undefined message.
  Widget v = CreateScaleXY(form_, 5, 6, 3, 30, 10999);
  EXPECT_STREQ(XtName(v), "scale");
  EXPECT_EQ(TitleOf(v), "UNDEF MSG 10999");
  int value = 0, minimum = 0, maximum = 0;
  unsigned char orientation = 0;
  XtVaGetValues(v, XmNvalue, &value, XmNminimum, &minimum, XmNmaximum, &maximum,
                XmNorientation, &orientation, nullptr);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(minimum, 3);
  EXPECT_EQ(maximum, 30);
  EXPECT_EQ(orientation, XmVERTICAL);

  // This builder takes the start value as well, 42 between 0 and 100, and lies horizontally where
  // the one by pixels stands upright. Id 0 gives no title.
  Widget h = CreateScaleAt(form_, 10, 20, 0, 100, 42, 0);
  EXPECT_EQ(TitleOf(h), "");
  XtVaGetValues(h, XmNvalue, &value, XmNorientation, &orientation, nullptr);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(orientation, XmHORIZONTAL);
  ExpectSides(h, 10, -1, 20, -1);
  Widget titled = CreateScaleAt(form_, 10, 40, 0, 100, 0, SELECTION);
  EXPECT_EQ(TitleOf(titled), GetMessage(SELECTION));
}

}  // namespace
