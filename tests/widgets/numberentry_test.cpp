/*
 * Checks the number entry widget: its layouts, the correction of its resources, typed text,
 * stepping and repeating, and subclassing. Most tests drive it by running the field's callbacks
 * and the widget's actions directly, so they need no focus or pointer; the held arrow alone uses a
 * real button press. Reported values and toolkit warnings land in file-wide vectors, because the
 * toolkit's handlers are plain functions. SetUp empties the values and each Warnings object
 * empties the warnings, so a test sees only its own.
 */
#include <X11/IntrinsicP.h>
#include <Xm/ArrowB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/XsNumberEntryP.h>
#include <sys/time.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/xtest.h"

namespace {

using quontest::XTest;

std::vector<std::string> g_warnings;
// The message is copied, as the toolkit need not keep it after the call; a null one counts as
// empty.
void KeepWarning(String message) { g_warnings.push_back(message ? message : ""); }

// Collects the toolkit's warnings while it lives.
class Warnings {
 public:
  Warnings() {
    // All objects share one vector, so a second Warnings made while the first lives would wipe
    // what the first has collected. The tests keep each in a scope of its own.
    g_warnings.clear();
    old_ = XtAppSetWarningHandler(quontest::App(), KeepWarning);
  }
  ~Warnings() { XtAppSetWarningHandler(quontest::App(), old_); }
  const std::vector<std::string> &All() const { return g_warnings; }

 private:
  XtErrorHandler old_;
};

// The whole text of a warning of the widget class about `name`.
std::string WidgetWarning(const char *name, const char *message) {
  // Tests compare the complete text, line breaks and indentation included, and so also check that
  // the warning names the right widget.
  return std::string("\n    Name: ") + name + "\n    Class: XsNumberEntry\n    " + message + "\n";
}

std::vector<double> g_values;
// Runs for each report to the program, whether from a commit or from a release. The value is a
// double because it is already scaled by the precision.
void KeepValue(Widget, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XsNumberEntryCallbackStruct *>(call);
  EXPECT_EQ(0, cbs->reason);
  EXPECT_EQ(nullptr, cbs->event);
  g_values.push_back(cbs->value);
}

std::string FieldText(Widget entry) {
  char *text = XmTextFieldGetString(XsNumberEntryGetTextField(entry));
  std::string out = text ? text : "<null>";
  // XmTextFieldGetString allocates the text for its caller; it is copied into the string first,
  // and XtFree accepts null.
  XtFree(text);
  return out;
}

std::vector<std::string> ChildNames(Widget w) {
  // The array belongs to the widget and is not freed here. Its order is what the layout test
  // compares.
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(w, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  std::vector<std::string> out;
  for (Cardinal i = 0; i < count; i++) out.push_back(XtName(children[i]));
  return out;
}

// Does what Return in the field does: it runs the activate callbacks, which make the typed text
// the value.
void Commit(Widget entry) {
  XmAnyCallbackStruct cbs = {XmCR_ACTIVATE, nullptr};
  XtCallCallbacks(XsNumberEntryGetTextField(entry), XmNactivateCallback, &cbs);
}

void LoseFocus(Widget entry) {
  XmAnyCallbackStruct cbs = {XmCR_LOSING_FOCUS, nullptr};
  XtCallCallbacks(XsNumberEntryGetTextField(entry), XmNlosingFocusCallback, &cbs);
}

// Passes no event, so the actions must work without looking at one. A press and its release are
// separate actions, and a step is reported only by the release.
void Action(Widget entry, const char *name) {
  XtCallActionProc(entry, name, nullptr, nullptr, 0);
}

long NowMs() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return tv.tv_sec * 1000L + tv.tv_usec / 1000;
}

}  // namespace

class NumberEntry : public XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    g_values.clear();
  }

  // An entry of `cls` (a subclass, say); one of the plain class is made
  // through its creation call.
  Widget Make(std::vector<Arg> args, const char *name = "entry",
              WidgetClass cls = xsNumberEntryWidgetClass) {
    Widget w = cls == xsNumberEntryWidgetClass
                   ? XsCreateNumberEntry(form_, name, args.data(), (Cardinal)args.size())
                   : XtCreateWidget(name, cls, form_, args.data(), (Cardinal)args.size());
    // Added after creation, so g_values holds only what is reported later.
    XtAddCallback(w, XsNvalueChangedCallback, KeepValue, nullptr);
    XtManageChild(w);
    return w;
  }

  static Arg A(const char *name, long value) {
    Arg a;
    XtSetArg(a, const_cast<char *>(name), value);
    return a;
  }

  int Get(Widget w, const char *name) {
    int v = 0;
    // Suits resources of int size. Xt copies as many bytes as the resource has, so the arrow
    // location and the orientation, one byte each, are read into an unsigned char elsewhere.
    XtVaGetValues(w, name, &v, nullptr);
    return v;
  }

  // Replaces the field's whole text as a program would; answers whether the
  // field took it.
  bool Type(Widget entry, const char *text) {
    Widget field = XsNumberEntryGetTextField(entry);
    XmTextFieldSetString(field, const_cast<char *>(text));
    // A refused text leaves the old one standing. The answer means something only if the field
    // held another text before.
    return FieldText(entry) == text;
  }
};

TEST_F(NumberEntry, LayoutsPlaceTheArrows) {
  struct Case {
    unsigned char location;
    std::vector<std::string> manager;
    std::vector<std::string> arrows;  // children of "arrow_manager"
    unsigned char orientation;
  };
  // Only the separate layout has no "arrow_manager". Side by side the down arrow comes first, one
  // above the other the up arrow does.
  const Case cases[] = {
      {XsSEPARATE, {"down_arrow", "text_field", "up_arrow"}, {}, 0},
      {XsHORIZONTAL_LEFT, {"arrow_manager", "text_field"}, {"down_arrow", "up_arrow"}, XmHORIZONTAL},
      {XsHORIZONTAL_RIGHT, {"text_field", "arrow_manager"}, {"down_arrow", "up_arrow"}, XmHORIZONTAL},
      {XsVERTICAL_LEFT, {"arrow_manager", "text_field"}, {"up_arrow", "down_arrow"}, XmVERTICAL},
      {XsVERTICAL_RIGHT, {"text_field", "arrow_manager"}, {"up_arrow", "down_arrow"}, XmVERTICAL},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.location));
    Widget w = Make({A(XsNarrowLocation, c.location)});
    Widget manager = XsNumberEntryGetManager(w);
    ASSERT_NE(nullptr, manager);
    EXPECT_STREQ("manager", XtName(manager));
    EXPECT_EQ(c.manager, ChildNames(manager));
    Widget arrows = XtNameToWidget(manager, "arrow_manager");
    if (c.arrows.empty()) {
      EXPECT_EQ(nullptr, arrows);
    } else {
      ASSERT_NE(nullptr, arrows);
      EXPECT_EQ(c.arrows, ChildNames(arrows));
      unsigned char orientation = 0;
      XtVaGetValues(arrows, XmNorientation, &orientation, nullptr);
      EXPECT_EQ(c.orientation, orientation);
      if (c.orientation == XmVERTICAL) {
        Dimension field = 0, up = 0, down = 0;
        XtVaGetValues(XsNumberEntryGetTextField(w), XmNheight, &field, nullptr);
        XtVaGetValues(XtNameToWidget(arrows, "up_arrow"), XmNheight, &up, nullptr);
        XtVaGetValues(XtNameToWidget(arrows, "down_arrow"), XmNheight, &down, nullptr);
        // Two stacked arrows share the field's height, each with half of it rounded down: a field
        // of 31 gives 15.
        EXPECT_EQ(field / 2, up);
        EXPECT_EQ(field / 2, down);
      }
    }
    // The widget is as large as its row.
    XtWidgetGeometry preferred;
    // Without an intended size the query gives the size the row would like to have.
    XtQueryGeometry(manager, nullptr, &preferred);
    EXPECT_EQ(preferred.width, w->core.width);
    EXPECT_EQ(preferred.height, w->core.height);
    XtDestroyWidget(w);
  }
}

TEST_F(NumberEntry, CreationCorrectsResourcesWithWarnings) {
  struct Case {
    std::vector<Arg> args;
    std::vector<std::string> warnings;
    const char *resource;
    int expected;
  };
  const char *kGreaterMin = "XsNumberEntry: The XsNvalue must be greater than minimum value";
  // With minimum 10, maximum 5 and value 0 the maximum is raised to 10 first and then the value to
  // 10, hence two warnings in that order. The case stands twice, because one run compares a single
  // resource.
  const std::vector<Case> cases = {
      {{A(XsNincrement, 0)}, {"XsNumberEntry: The XsNincrement value must be greater 0"},
       XsNincrement, 1},
      {{A(XsNdelay, -3)}, {"XsNumberEntry: The XsNdelay value must be greater than 0"}, XsNdelay,
       100},
      {{A(XsNprecision, -1)}, {"XsNumberEntry: The XsNprecision  must be at least 0"},
       XsNprecision, 0},
      {{A(XsNprecision, 2000000000)}, {"XsNumberEntry: The XsNprecision must be at most 308"},
       XsNprecision, 308},
      {{A(XsNfieldWidth, 0)}, {"XsNumberEntry: The XsNfieldWidth  must be greater 0"},
       XsNfieldWidth, 4},
      {{A(XsNminValue, 10), A(XsNmaxValue, 5), A(XsNvalue, 0)},
       {"XsNumberEntry: The XsNmax_val must be greater than minimum value", kGreaterMin},
       XsNmaxValue, 10},
      {{A(XsNminValue, 10), A(XsNmaxValue, 5), A(XsNvalue, 0)},
       {"XsNumberEntry: The XsNmax_val must be greater than minimum value", kGreaterMin},
       XsNvalue, 10},
      {{A(XsNvalue, 101)}, {"XsNumberEntry: The XsNvalue must be less than maximum value"},
       XsNvalue, 100},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.warnings.front());
    std::vector<std::string> expected;
    for (const std::string &m : c.warnings) expected.push_back(WidgetWarning("entry", m.c_str()));
    Warnings warnings;
    Widget w = Make(c.args);
    // Comparing the whole vectors checks number, order and text of the warnings at once.
    EXPECT_EQ(expected, warnings.All());
    EXPECT_EQ(c.expected, Get(w, c.resource));
    XtDestroyWidget(w);
  }
}

TEST_F(NumberEntry, PrecisionScalesTheShownValue) {
  Widget w = Make({A(XsNprecision, 2), A(XsNmaxValue, 100000), A(XsNvalue, 1234)});
  EXPECT_EQ("12.34", FieldText(w));
  EXPECT_EQ(1234, XsNumberEntryGetValue(w));
  // A release without a press makes no step but still reports, so the scaled 12.34 arrives while
  // the stored value stays 1234.
  Action(w, "increment-release");
  ASSERT_EQ(1u, g_values.size());
  EXPECT_DOUBLE_EQ(12.34, g_values[0]);

  // 2.3 times 100 is just below 230 in double arithmetic: truncated.
  ASSERT_TRUE(Type(w, "2.3"));
  Commit(w);
  EXPECT_EQ(229, XsNumberEntryGetValue(w));
  EXPECT_EQ("2.29", FieldText(w));
}

TEST_F(NumberEntry, TypedTextFollowsTheNumberAndLengthRules) {
  Widget w = Make({});  // bounds 0 and 100: at most three characters
  struct Case {
    const char *text;
    bool taken;
  };
  // A text is checked while it is being typed, so beginnings such as "-", "+" and "" must pass
  // although they are no numbers yet. "12.5" passes with four characters while "1000" does not:
  // the point is not counted.
  const Case cases[] = {{"100", true}, {"1000", false}, {"-5", true}, {"-", true},
                        {"+", true},   {"", true},      {"1.5", true}, {"12.5", true},
                        {"1a", false}, {"--1", false},  {"1.2.3", false}, {" 1", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // A known text first, so that a refusal leaves "7" and not the text of the case before.
    XmTextFieldSetString(XsNumberEntryGetTextField(w), const_cast<char *>("7"));
    EXPECT_EQ(c.taken, Type(w, c.text));
  }
  ASSERT_TRUE(Type(w, "-5"));
  Commit(w);
  // -5 may be typed although it lies below the minimum; only the commit raises it to 0 and
  // rewrites the field.
  EXPECT_EQ(0, XsNumberEntryGetValue(w));
  EXPECT_EQ("0", FieldText(w));
  ASSERT_TRUE(Type(w, "1.5"));
  Commit(w);
  // With no decimal places 1.5 is cut to 1.
  EXPECT_EQ(1, XsNumberEntryGetValue(w));
  EXPECT_EQ((std::vector<double>{0, 1}), g_values);

  // A typed fourth digit is refused.
  Widget field = XsNumberEntryGetTextField(w);
  XmTextFieldSetString(field, const_cast<char *>("123"));
  XmTextFieldInsert(field, 3, const_cast<char *>("4"));
  EXPECT_EQ("123", FieldText(w));
}

TEST_F(NumberEntry, NumbersBeyondAnIntCommitAsTheBound) {
  Widget w = Make({A(XsNminValue, -2000000000), A(XsNmaxValue, 2000000000)});
  // Eleven characters, as many as "-2000000000", so the field takes the text although the number
  // is beyond an int. The commit must compare it with the bound before it becomes an int.
  ASSERT_TRUE(Type(w, "99999999999"));
  Commit(w);
  EXPECT_EQ(2000000000, XsNumberEntryGetValue(w));
  ASSERT_TRUE(Type(w, "-9999999999"));
  Commit(w);
  EXPECT_EQ(-2000000000, XsNumberEntryGetValue(w));
  // Twelve characters are more than the bounds' eleven.
  EXPECT_FALSE(Type(w, "-99999999999"));
  EXPECT_EQ((std::vector<double>{2000000000, -2000000000}), g_values);
}

TEST_F(NumberEntry, FocusLossCommitsOnlyAfterAnEdit) {
  Widget w = Make({A(XsNvalue, 5)});
  LoseFocus(w);
  EXPECT_TRUE(g_values.empty());
  ASSERT_TRUE(Type(w, "7"));
  LoseFocus(w);
  // The first loss has committed the 7, so this second one has nothing new and reports nothing.
  LoseFocus(w);
  EXPECT_EQ((std::vector<double>{7}), g_values);
  // A click rewrites the field, so the next focus loss commits again.
  Action(w, "increment");
  Action(w, "increment-release");
  EXPECT_EQ((std::vector<double>{7, 8}), g_values);
  LoseFocus(w);
  EXPECT_EQ((std::vector<double>{7, 8, 8}), g_values);
}

TEST_F(NumberEntry, PressesStopAtTheBoundsAndReleasesAlwaysReport) {
  Widget w = Make({A(XsNincrement, 5), A(XsNvalue, 98)});
  Action(w, "increment");
  // 98 + 5 would be 103 and is cut to the maximum.
  EXPECT_EQ(100, XsNumberEntryGetValue(w));
  Action(w, "increment-release");
  Action(w, "increment");
  Action(w, "increment-release");
  // The second press could not move the value any more, yet its release reports 100 again.
  EXPECT_EQ((std::vector<double>{100, 100}), g_values);
  Action(w, "decrement");
  EXPECT_EQ(95, XsNumberEntryGetValue(w));
  EXPECT_EQ("100", FieldText(w));  // the press does not rewrite the field
  Action(w, "decrement-release");
  EXPECT_EQ("95", FieldText(w));
}

TEST_F(NumberEntry, StepsNearTheIntLimitsDoNotOverflow) {
  Widget w = Make({A(XsNminValue, INT_MIN), A(XsNmaxValue, INT_MAX), A(XsNvalue, INT_MAX - 1),
                   A(XsNincrement, INT_MAX), A(XsNdelay, 1)});
  // INT_MAX - 1 plus an increment of INT_MAX does not fit an int, so the step must notice the
  // bound without forming the sum. The decrement from INT_MIN + 1 is the same case below.
  Action(w, "increment");
  EXPECT_EQ(INT_MAX, XsNumberEntryGetValue(w));
  Action(w, "increment-release");
  XsNumberEntrySetValue(w, INT_MIN + 1);
  Action(w, "decrement");
  EXPECT_EQ(INT_MIN, XsNumberEntryGetValue(w));
  Action(w, "decrement-release");
  // A repeating step from just inside a bound.
  XsNumberEntrySetValue(w, -1);
  Action(w, "increment");
  // -1 + INT_MAX still fits, so the press makes the full step and lands one below the maximum. The
  // repeat then has room for 1 only.
  EXPECT_EQ(INT_MAX - 1, XsNumberEntryGetValue(w));
  quontest::PumpUntil([&] { return XsNumberEntryGetValue(w) == INT_MAX; });
  Action(w, "increment-release");
  EXPECT_EQ(INT_MAX, XsNumberEntryGetValue(w));
}

TEST_F(NumberEntry, SetValueClampsWithAWarningAndCallsNothing) {
  Widget w = Make({A(XsNvalue, 5)});
  {
    Warnings warnings;
    XsNumberEntrySetValue(w, 500);
    // This message comes bare, without the widget's name and class around it.
    EXPECT_EQ((std::vector<std::string>{
                  "Value is greater than specified maximum. Using MaxCalue"}),
              warnings.All());
  }
  EXPECT_EQ(100, XsNumberEntryGetValue(w));
  EXPECT_EQ("100", FieldText(w));
  {
    Warnings warnings;
    XsNumberEntrySetValue(w, -1);
    EXPECT_EQ((std::vector<std::string>{"Value is less than specified minimum. Using MinValue"}),
              warnings.All());
    XsNumberEntrySetValue(w, 0);  // the current value: nothing
    EXPECT_EQ(1u, warnings.All().size());
  }
  EXPECT_EQ(0, XsNumberEntryGetValue(w));
  // A value set by the program is not reported back to it.
  EXPECT_TRUE(g_values.empty());
}

TEST_F(NumberEntry, ArrowLocationCannotChange) {
  Widget w = Make({A(XsNarrowLocation, XsVERTICAL_LEFT)});
  {
    Warnings warnings;
    XtVaSetValues(w, XsNarrowLocation, XsSEPARATE, nullptr);
    EXPECT_EQ((std::vector<std::string>{
                  WidgetWarning("entry", "XsNarrowLocation cannot be changed dynamically")}),
              warnings.All());
  }
  unsigned char location = 0;
  XtVaGetValues(w, XsNarrowLocation, &location, nullptr);
  EXPECT_EQ(XsVERTICAL_LEFT, location);
  // The layout as built must agree with the restored resource, so the arrows' own row is still
  // there.
  EXPECT_NE(nullptr, XtNameToWidget(XsNumberEntryGetManager(w), "arrow_manager"));
}

TEST_F(NumberEntry, SetValuesCorrectsAndShows) {
  Widget w = Make({A(XsNvalue, 50)});
  {
    Warnings warnings;
    XtVaSetValues(w, XsNminValue, 60, nullptr);
    EXPECT_EQ((std::vector<std::string>{WidgetWarning(
                  "entry", "XsNumberEntry: The XsNvalue must be greater than minimum value")}),
              warnings.All());
  }
  // The new minimum of 60 pushes the old value of 50 up, and the field follows at once.
  EXPECT_EQ(60, XsNumberEntryGetValue(w));
  EXPECT_EQ("60", FieldText(w));
  {
    Warnings warnings;
    XtVaSetValues(w, XsNdelay, 0, XsNincrement, 0, nullptr);
    // The increment is checked before the delay, whatever the order of the arguments.
    EXPECT_EQ((std::vector<std::string>{
                  WidgetWarning("entry", "XsNumberEntry: The XsNincrement must be greater than 0"),
                  WidgetWarning("entry", "XsNumberEntry: The Delay value must be greater than 0")}),
              warnings.All());
  }
  EXPECT_EQ(100, Get(w, XsNdelay));
  // Precision alone does not rewrite the field.
  XtVaSetValues(w, XsNprecision, 1, nullptr);
  // The value 60 with one decimal place would read "6.0".
  EXPECT_EQ("60", FieldText(w));
  EXPECT_TRUE(g_values.empty());
}

TEST_F(NumberEntry, UnmanagedArrowsStillStepThroughActions) {
  Widget w = Make({A(XsNarrowsManaged, False), A(XsNarrowLocation, XsSEPARATE)});
  Widget manager = XsNumberEntryGetManager(w);
  EXPECT_FALSE(XtIsManaged(XtNameToWidget(manager, "up_arrow")));
  EXPECT_FALSE(XtIsManaged(XtNameToWidget(manager, "down_arrow")));
  Action(w, "increment");
  Action(w, "increment-release");
  EXPECT_EQ(1, XsNumberEntryGetValue(w));
  XtVaSetValues(w, XsNarrowsManaged, True, nullptr);
  EXPECT_TRUE(XtIsManaged(XtNameToWidget(manager, "up_arrow")));

  Widget v = Make({A(XsNarrowsManaged, False), A(XsNarrowLocation, XsHORIZONTAL_RIGHT)}, "v");
  // Where the arrows have a row of their own, the row as a whole is left unmanaged.
  EXPECT_FALSE(XtIsManaged(XtNameToWidget(XsNumberEntryGetManager(v), "arrow_manager")));
}

// The widget's own text is exempt from the length rule, and any precision
// is shown in full.
TEST_F(NumberEntry, OwnTextIsShownWhateverItsLength) {
  Widget w = Make({A(XsNprecision, 2), A(XsNmaxValue, 5), A(XsNvalue, 5)});
  // The maximum of 5 allows one typed character, but the field shows four.
  EXPECT_EQ("0.05", FieldText(w));
  Widget v = Make({A(XsNprecision, 40), A(XsNmaxValue, 5), A(XsNvalue, 3)}, "v");
  EXPECT_EQ("0." + std::string(39, '0') + "3", FieldText(v));
  Action(v, "increment");
  Action(v, "increment-release");
  EXPECT_EQ("0." + std::string(39, '0') + "4", FieldText(v));
  // Beyond what a double can scale the precision stops, and the value is
  // still shown in full.
  {
    Warnings warnings;
    XtVaSetValues(v, XsNprecision, INT_MAX, nullptr);
    EXPECT_EQ((std::vector<std::string>{
                  WidgetWarning("v", "XsNumberEntry: The XsNprecision must be at most 308")}),
              warnings.All());
  }
  // 308 is the largest power of ten that a double can hold.
  EXPECT_EQ(308, Get(v, XsNprecision));
  Action(v, "increment");
  Action(v, "increment-release");
  // The value went from 4 to its maximum of 5, shown as the last of 308 decimal places.
  EXPECT_EQ("0." + std::string(307, '0') + "5", FieldText(v));
}

// A subclass that replaces the repeat step and inherits the field refresh:
// the repeat timer takes the step from the widget's class.
namespace {

int g_steps = 0;
// When each step began and the value it left.
std::vector<std::pair<int, long>> g_stepTimes;
void CountingStep(Widget w) {
  g_steps++;
  // The time is taken before the inherited step, because that step arms the next timer.
  long began = NowMs();
  // Called through the base class record. Going through the widget's own class would lead back
  // into this function.
  xsNumberEntryClassRec.number_entry_class.change_value(w);
  g_stepTimes.emplace_back(XsNumberEntryGetValue(w), began);
}

// Adds no fields, so it keeps the base instance size, and leaves nearly all else inherited. Only
// the repeat step is replaced; XsInheritUpdateField is swapped for the base function when the
// class is initialized.
XsNumberEntryClassRec countingClassRec = {
    {(WidgetClass)&xsNumberEntryClassRec, const_cast<char *>("CountingEntry"),
     sizeof(XsNumberEntryRec), nullptr, nullptr, False, nullptr, nullptr, XtInheritRealize,
     nullptr, 0, nullptr, 0, NULLQUARK, True, XtExposeCompressMaximal, True, False, nullptr,
     nullptr, nullptr, nullptr, nullptr, XtInheritSetValuesAlmost, nullptr, nullptr, XtVersion,
     nullptr, XtInheritTranslations, XtInheritQueryGeometry, nullptr, nullptr},
    {XtInheritGeometryManager, XtInheritChangeManaged, XtInheritInsertChild,
     XtInheritDeleteChild, nullptr},
    {nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr},
    {XtInheritTranslations, nullptr, 0, nullptr, 0, XmInheritParentProcess, nullptr},
    {CountingStep, XsInheritUpdateField, nullptr},
};

}  // namespace

// A held up arrow steps at once, 500 ms later and then every `delay`
// milliseconds until the maximum; the release reports once.
TEST_F(NumberEntry, HeldArrowRepeats) {
  if (system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool missing";
  // The counting subclass notes when each repeat step begins: the timer is
  // armed inside the step, so the field's redraw, however slow, does not
  // shift the times compared.
  Widget w = Make({A(XsNmaxValue, 12), A(XsNdelay, 100)}, "entry",
                  (WidgetClass)&countingClassRec);
  g_stepTimes.clear();
  XtRealizeWidget(top_);
  quontest::Pump();
  Widget up = XtNameToWidget(XsNumberEntryGetManager(w), "up_arrow");
  // The press below aims at the middle of the arrow, so its window and its size must exist first.
  ASSERT_TRUE(quontest::PumpUntil([&] { return up->core.width > 0 && XtIsRealized(up); }));

  std::string cmd = "xdotool mousemove --window " + std::to_string(XtWindow(up)) + " " +
                    std::to_string(up->core.width / 2) + " " +
                    std::to_string(up->core.height / 2) + " mousedown 1";
  // Taken before xdotool starts, so a slow start can only lengthen the measured 500 ms, not
  // shorten it.
  long pressed = NowMs();
  ASSERT_EQ(0, system(cmd.c_str()));
  ASSERT_TRUE(quontest::PumpUntil([&] { return XsNumberEntryGetValue(w) >= 1; }));
  EXPECT_EQ(1, XsNumberEntryGetValue(w));
  ASSERT_TRUE(quontest::PumpUntil([&] { return XsNumberEntryGetValue(w) == 12; }));
  ASSERT_EQ(0, system("xdotool mouseup 1"));
  ASSERT_TRUE(quontest::PumpUntil([&] { return !g_values.empty(); }));
  // Twice the delay, so that a timer still running after the release would show as a further
  // report.
  quontest::PumpFor(200);
  EXPECT_EQ((std::vector<double>{12}), g_values);
  EXPECT_EQ("12", FieldText(w));

  // "2" came no sooner than 500 ms after the press; the following steps
  // each no sooner than 100 ms after the one before.
  std::vector<std::pair<int, long>> steps;
  // A step that meets the bound leaves 12 a second time; only the first step to reach a value is
  // kept.
  for (auto &s : g_stepTimes)
    if (steps.empty() || steps.back().first != s.first) steps.push_back(s);
  ASSERT_GE(steps.size(), 11u);
  // The step of the press, to 1, does not go through the replaced function. The list starts with 2
  // and, up to 12, has 11 entries.
  EXPECT_EQ(2, steps[0].first);
  EXPECT_GE(steps[0].second - pressed, 480);
  for (size_t i = 1; i < steps.size(); i++) {
    SCOPED_TRACE(steps[i].first);
    EXPECT_EQ(int(i + 2), steps[i].first);
    EXPECT_GE(steps[i].second - steps[i - 1].second, 90);
    // The long first wait must not come back between later steps.
    EXPECT_LT(steps[i].second - steps[i - 1].second, 480);
  }
}

TEST_F(NumberEntry, WrongWidgetsGiveFailureValues) {
  EXPECT_EQ(0, XsNumberEntryGetValue(nullptr));
  EXPECT_EQ(0, XsNumberEntryGetValue(form_));
  EXPECT_EQ(nullptr, XsNumberEntryGetTextField(form_));
  EXPECT_EQ(nullptr, XsNumberEntryGetManager(nullptr));
  // Expected to do nothing at all: the form is no number entry.
  XsNumberEntrySetValue(form_, 3);
}

TEST_F(NumberEntry, SubclassesReplaceTheRepeatStep) {
  g_steps = 0;
  Widget w = XtVaCreateManagedWidget("counting", (WidgetClass)&countingClassRec, form_,
                                     XsNmaxValue, 4, XsNdelay, 1, nullptr);
  // Equal only after the class is initialized, which creating the widget above has done.
  EXPECT_EQ(xsNumberEntryClassRec.number_entry_class.update_field,
            countingClassRec.number_entry_class.update_field);
  Action(w, "increment");
  ASSERT_TRUE(quontest::PumpUntil([&] { return XsNumberEntryGetValue(w) == 4; }));
  // Many times the delay of 1 ms, so a repeat that went on at the maximum would raise the count.
  quontest::PumpFor(50);
  Action(w, "increment-release");
  EXPECT_EQ(4, g_steps);  // three steps and the one that meets the bound
  EXPECT_EQ("4", FieldText(w));
}
