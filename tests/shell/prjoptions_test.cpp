/*
 * Checks the project options form: the values it opens with, what OK and Cancel do to the options
 * record, when OK arms the autosave timer, and the quick help shown on pointer entry. The form is
 * created without a record argument, so a test calls Project() and sets the options before Open().
 * Results are read after the destroy callback has set gone_. The autosave timer outlives a form,
 * so the fixture stops it around each test.
 */
#include "shell/prjoptions.h"

#include "shell/autosave.h"
#include "mainparts.h"

#include <Xm/Meter.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <string>
#include <vector>

namespace {

using quontest::ChildrenNamed;
using quontest::Pump;


class ProjectOptions : public quontest::MainParts {
 protected:
  void SetUp() override {
    quontest::MainParts::SetUp();
    // A timer still pending from before would make the AutosaveTimerPending checks report the
    // wrong thing.
    StopAutosaveTimer();
  }
  void TearDown() override {
    StopAutosaveTimer();
    quontest::MainParts::TearDown();
  }
  void Open() {
    form_ = ProjectOptions_Create(root_);
    ASSERT_NE(form_, nullptr);
    gone_ = false;
    XtAddCallback(
        form_, XmNdestroyCallback,
        [](Widget, XtPointer flag, XtPointer) { *static_cast<bool *>(flag) = true; }, &gone_);
    Pump();
    toggles_ = ChildrenNamed(form_, "Toggle");
    ASSERT_EQ(toggles_.size(), 4u);  // rubber band, toolbox, refresh, fvwm
    Widget radio = XtNameToWidget(form_, "frame1.rowColumn");
    ASSERT_NE(radio, nullptr);
    // Both radio buttons carry the same name; the first child is "On", the second "Off".
    std::vector<Widget> pair = ChildrenNamed(radio, "toggleButton1");
    ASSERT_EQ(pair.size(), 2u);
    on_ = pair[0];
    off_ = pair[1];
    meter_ = XtNameToWidget(form_, "meter");
    ASSERT_NE(meter_, nullptr);
    buttons_ = ChildrenNamed(form_, "pushButton");
    ASSERT_EQ(buttons_.size(), 3u);
  }
  int Meter() {
    int v = 0;
    XtVaGetValues(meter_, XsNvalue, &v, nullptr);
    return v;
  }
  bool Set(Widget t) { return XmToggleButtonGetState(t); }
  bool Gone() { return gone_; }
  bool gone_ = false;
  Widget form_ = nullptr, on_ = nullptr, off_ = nullptr, meter_ = nullptr;
  std::vector<Widget> toggles_, buttons_;
};

TEST_F(ProjectOptions, OpensWithTheProjectsValues) {
  PrjRec *prj = Project();
  prj->Options->AutoSaveOn = 0;
  // Seven differs from the 5 shown without a project, so the meter reading proves that the record
  // was used.
  prj->Options->SaveTime = 7;
  prj->Options->SimpleB = 1;
  prj->Options->TBOpen = 0;
  Open();
  Widget shell = XtParent(form_);
  EXPECT_STREQ(XtName(shell), "Dynamic_Dialog");
  EXPECT_STREQ(XtName(form_), "Dynamic");
  EXPECT_TRUE(Set(toggles_[0]));
  EXPECT_FALSE(Set(toggles_[1]));
  EXPECT_FALSE(Set(on_));
  EXPECT_TRUE(Set(off_));
  EXPECT_EQ(Meter(), 7);
  EXPECT_FALSE(XtIsSensitive(meter_));
  // The last True asks for the value-changed callbacks; a silent change would not run them, and
  // the meter's sensitivity would not follow.
  XmToggleButtonSetState(on_, True, True);  // the radio box clears "Off"
  EXPECT_TRUE(XtIsSensitive(meter_));
  XmToggleButtonSetState(off_, True, True);
  EXPECT_FALSE(XtIsSensitive(meter_));
}

TEST_F(ProjectOptions, SwitchingAutosaveOnArmsOneTimer) {
  PrjRec *prj = Project();
  PrjOptions *o = prj->Options;
  o->AutoSaveOn = 0;
  o->SaveTime = 7;
  o->UseLXquon = 0;
  o->Debug = 0;
  o->USeG = 1;
  o->MaSt = 2;
  Open();
  XmToggleButtonSetState(on_, True, True);
  // Set without callbacks, so OK has to read the toggle's state itself to store it.
  XmToggleButtonSetState(toggles_[3], True, False);
  quontest::Click(buttons_[0]);
  EXPECT_TRUE(quontest::PumpUntil([&] { return Gone(); }));
  EXPECT_EQ(o->AutoSaveOn, 1);
  EXPECT_EQ(o->SaveTime, 7);
  EXPECT_EQ(o->UseFvwmWorkaround, 1);
  // These four start at other values (0, 0, 1 and 2), so each check proves a write by the form.
  EXPECT_EQ(o->UseLXquon, 1);
  EXPECT_EQ(o->Debug, 1);
  EXPECT_EQ(o->USeG, 0);
  EXPECT_EQ(o->MaSt, 6);
  EXPECT_TRUE(AutosaveTimerPending());
}

TEST_F(ProjectOptions, AutosaveLeftOnStartsNoTimer) {
  PrjRec *prj = Project();
  prj->Options->AutoSaveOn = 1;
  prj->Options->SaveTime = 5;
  Open();
  // Autosave was already on, so OK stores the new 9 minutes but arms nothing; only the change from
  // off to on does, as in the test before.
  XsMeterSetValue(meter_, 9);
  quontest::Click(buttons_[0]);
  EXPECT_TRUE(quontest::PumpUntil([&] { return Gone(); }));
  EXPECT_EQ(prj->Options->SaveTime, 9);
  EXPECT_FALSE(AutosaveTimerPending());
}

TEST_F(ProjectOptions, CancelStoresNothing) {
  PrjRec *prj = Project();
  PrjOptions before = *prj->Options;
  Open();
  XmToggleButtonSetState(toggles_[0], !Set(toggles_[0]), False);
  // Notifying here runs the form's handlers too, so the comparison also covers a write made before
  // any button is pressed.
  XmToggleButtonSetState(on_, True, True);
  quontest::Click(buttons_[1]);
  EXPECT_TRUE(quontest::PumpUntil([&] { return Gone(); }));
  EXPECT_EQ(memcmp(&before, prj->Options, sizeof before), 0);
}

TEST_F(ProjectOptions, QuickHelpOfControlsAndForm) {
  Project();
  Open();
  // Xt does not dispatch enter events to an insensitive widget, so the meter would show no help
  // with autosave off.
  XmToggleButtonSetState(on_, True, True);  // a sensitive meter
  Widget field = XtNameToWidget(form_, "textField1");
  ASSERT_NE(field, nullptr);
  auto shown_after = [&](Widget w) {
    // The "-" is a marker: if it is still there after the event, the widget wrote no help, as with
    // off_ below.
    XmTextFieldSetString(field, const_cast<char *>("-"));
    XEvent ev = {};
    ev.type = EnterNotify;
    ev.xcrossing.window = XtWindow(w);
    ev.xcrossing.display = XtDisplay(w);
    XtDispatchEvent(&ev);
    char *s = XmTextFieldGetString(field);
    // Copied first, because the string from XmTextFieldGetString belongs to the caller and is
    // freed next.
    std::string out = s;
    XtFree(s);
    return out;
  };
  EXPECT_EQ(shown_after(on_), "Save projects automatic");
  EXPECT_EQ(shown_after(meter_), "Save projects all n minutes");
  EXPECT_EQ(shown_after(form_), ".");
  EXPECT_EQ(shown_after(off_), "-");
}

TEST_F(ProjectOptions, WithoutProjectOkOnlyCloses) {
  Open();
  EXPECT_FALSE(Set(toggles_[0]));
  EXPECT_TRUE(Set(toggles_[1]));
  EXPECT_TRUE(Set(toggles_[2]));
  EXPECT_FALSE(Set(toggles_[3]));
  // With no record neither radio button is set, yet the meter stays sensitive and shows 5.
  EXPECT_FALSE(Set(on_));
  EXPECT_FALSE(Set(off_));
  EXPECT_EQ(Meter(), 5);
  EXPECT_TRUE(XtIsSensitive(meter_));
  quontest::Click(buttons_[0]);
  EXPECT_TRUE(quontest::PumpUntil([&] { return Gone(); }));
}

}  // namespace
