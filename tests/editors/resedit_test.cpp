// The resource editor with its colour and font editors on the private Xvfb:
// a push button of a designed form gets its settings through them.
#include "designer/designer_fixture.h"

#include "editors/coloredit.h"
#include "editors/font_util.h"
#include "editors/fontedit.h"
#include "editors/propedit.h"
#include "editors/resedit.h"
#include "foundation/msgbox.h"
#include "model/rescatalog.h"
#include "model/resources.h"
#include "model/undo.h"
#include "shell/appres.h"
#include "generator/gensource.h"
#include "generator/makefile.h"
#include "model/saveload.h"
#include "support/install.h"
#include "support/listtext.h"
#include "support/process.h"
#include "support/cursor.h"
#include "support/shot.h"
#include "types/payload.h"
#include <Xm/List.h>
#include <Xm/PushBG.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace designertest;

namespace {

/* How a person takes a question away: a click on its Cancel (in the place
   of the box's Help button, after OK and No), the window manager's close
   box, or Escape. */
enum Answer { kCancel, kCloseBox, kEscape };
// Indexed by Answer, so the order must follow the enum. The names go into SCOPED_TRACE and tell
// which way of answering failed in a loop over the three.
const char *const kAnswerNames[] = {"Cancel", "close box", "Escape"};

// The ASSERT inside ends only this function, so the callers wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop the test as well.
void CancelQuestion(Widget box, Answer how) {
  Widget cancel = XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON);
  // Checked before anything is pressed, so a box whose third button is something else fails here
  // with a clear message and not later with a puzzling state.
  ASSERT_EQ(quontest::GetLabelText(cancel), "Cancel");
  switch (how) {
    case kCancel:
      quontest::PointerClick(cancel);
      break;
    case kCloseBox:
      // A close request concerns a shell, while box is the message box inside it, hence the
      // parent.
      quontest::SendCloseRequest(XtParent(box));
      break;
    case kEscape:
      // With the X focus at PointerRoot a key goes to the window under the pointer, so the pointer
      // first moves into the corner of the box.
      quontest::PointerTo(box, 5, 5);
      quontest::KeyTap(XK_Escape);
      break;
  }
}

// Where the resource catalogue is read from. Without the variable the tests have to be run from
// the source directory itself.
std::string SourceDir() {
  const char *s = getenv("QUON_SOURCE_DIR");
  return s ? s : ".";
}

std::string FieldText(Widget field) { return quontest::TextFieldValue(field); }

std::vector<std::string> Items(Widget list) { return quontest::ListItems(list); }

// Counts from 1, as Motif's list functions do, which leaves 0 free for "not in the list". In the
// items {"A1", "A2"} the text "A2" is found at i = 1 and gives 2. Of equal items the first wins.
int Position(Widget list, const std::string &text) {
  std::vector<std::string> items = Items(list);
  for (size_t i = 0; i < items.size(); i++)
    if (items[i] == text) return static_cast<int>(i) + 1;
  return 0;
}

// The editor marks a resource that has a setting by showing its item in the "bold" tag, and this
// asks the item for a text segment with that tag. An item not in the list also counts as not bold,
// so a false result alone doesn't prove that the item is there.
bool IsBold(Widget list, const std::string &text) {
  int pos = Position(list, text);
  if (pos == 0) return false;
  XmStringTable items = nullptr;
  // Motif hands out the list's own table here, not a copy, so it is only read and not freed. The
  // text from XmStringGetLtoR below is a copy and has to be freed.
  XtVaGetValues(list, XmNitems, &items, nullptr);
  char *t = nullptr;
  Boolean found = XmStringGetLtoR(items[pos - 1], const_cast<char *>("bold"), &t);
  bool bold = found && t;
  XtFree(t);
  return bold;
}

// Selects the item as a click would (with notification).
void Select(Widget list, const std::string &text) {
  int pos = Position(list, text);
  ASSERT_GT(pos, 0) << text;
  // Clears the old selection first, so the item is the only one selected whatever the test chose
  // before.
  XmListDeselectAllItems(list);
  XmListSelectPos(list, pos, True);
  quontest::Pump();
}

// A double click on the item.
void DoubleClick(Widget list, const std::string &text) {
  int pos = Position(list, text);
  ASSERT_GT(pos, 0) << text;
  XmListDeselectAllItems(list);
  // Selected without notification: the default action callback called below is then the only one
  // to run, and what the test sees comes from it alone.
  XmListSelectPos(list, pos, False);
  XmStringTable items = nullptr;
  XtVaGetValues(list, XmNitems, &items, nullptr);
  // Zeroed first, so the members not filled in below, the event among them, are null for the
  // callback.
  XmListCallbackStruct cbs = {};
  cbs.reason = XmCR_DEFAULT_ACTION;
  cbs.item = items[pos - 1];
  cbs.item_position = pos;
  cbs.selected_item_count = 1;
  XtCallCallbacks(list, XmNdefaultActionCallback, &cbs);
  quontest::Pump();
}

// Gives the widget a setting as the editor would store it.
void Setting(WidRec *w, const char *name, const char *cls, const char *value, int loc) {
  // The pair of name and cls must be in the loaded catalogue, because the type is read straight
  // from the entry found. The values of loc are those of the "Generate into" menu: 1 source code,
  // 2 resource file, 3 fallbacks, 4 resource file and fallbacks.
  ResRec *r = NewResource();
  r->Name = S(name);
  r->Class = S(cls);
  r->Prefix = S("XmN");
  r->Value = S(value);
  r->Type = FindResourceEntry(name, cls)->Type;
  r->Location = loc;
  SetResource(w, r);
}

// The tests tell the editors' windows apart by this title. A shell without one gives an empty
// string, so the result can be compared without a null check.
std::string Title(Widget shell) {
  char *title = nullptr;
  XtVaGetValues(shell, XmNtitle, &title, nullptr);
  return title ? title : "";
}

// Fixture with one designed push button that has a live widget, which the resource editor needs.
// The helpers look widgets up anew on each call, by name, label, title or order of creation,
// because the editors come and go during a test; a widget that isn't there gives null.
class ResEditTest : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    // Drops what is loaded before reading the catalogue of the source directory, so the entries
    // come from there. It also undoes changes a test made to entries in memory, as
    // RestrictedResourcesAskOrRefuse does.
    FreeResourceCatalogues();
    ASSERT_EQ(LoadResourceCatalogue(SourceDir().c_str()), 0);
    push_ = Put(root_, W("push1"));
    // The record holds edges, not a size: 10 to 120 across and 10 to 40 down make a button of 110
    // by 30. The pixel positions in ColourAndFontReachTheRunningProgram rest on these numbers.
    push_->Left = 10;
    push_->Top = 10;
    push_->Right = 120;
    push_->Bottom = 40;
    // The button is placed before the form is opened, so that it is built along with it; the next
    // line makes sure that it got its live widget.
    Open();
    ASSERT_NE(push_->Live, nullptr);
  }
  void TearDown() override {
    // A test that stops early, by a failed assertion or a skip, leaves the editor open. It is
    // closed first, while the catalogue and the application's resources it works with still exist.
    if (ResEdit_GetForm()) quontest::Click(Button("Cancel"));
    FreeAppResources();
    FreeResourceCatalogues();
    DesignerTest::TearDown();
  }

  // Opens the editor on the push button; its shell.
  Widget Edit() {
    Widget form = ResEdit_Create(main_, push_);
    quontest::Pump();
    EXPECT_NE(form, nullptr);
    // The EXPECT above doesn't end the function, so a missing form has to be handled here. The
    // editor hands out its form; the shell is the parent.
    return form ? XtParent(form) : nullptr;
  }
  // Opens the attribute dialog on the push button and presses its button
  // for the resource editor; the attribute dialog's shell.
  Widget ThroughAttributeDialog() {
    DispSetCommand(MODE_EDIT);
    VisDialog_Edit(push_);
    quontest::Pump();
    // One open level means that level 0 below is the dialog just opened and not a leftover.
    EXPECT_EQ(VisDialog_OpenLevels(), 1);
    Widget attr = VisDialog_GetShell(0);
    quontest::Click(Labelled(attr, "Detail ->"));
    return attr;
  }
  // Null while no editor is open, which is how the tests see that it has closed.
  Widget Form() { return ResEdit_GetForm(); }
  // The names are passed with a leading "*", so the widget is found at any depth below the form.
  // Xt compares whole names: "*list" doesn't match "resourceList".
  Widget Child(const char *name) { return XtNameToWidget(Form(), name); }
  Widget ResList() { return Child("*resourceList"); }
  Widget ValueList() { return Child("*list"); }
  // The text fields in the order they were made: widget id, resource name,
  // type, value, message line.
  Widget TextField(int n) {
    // Counts direct children of the form only, in the order the form lists them. n goes down just
    // at text fields, since && skips the right side for other children: for n = 1 the first field
    // turns n to 0 and the second is returned. A field added to the editor between the others
    // would shift the numbers used below.
    WidgetList kids = nullptr;
    Cardinal count = 0;
    XtVaGetValues(Form(), XmNchildren, &kids, XmNnumChildren, &count, nullptr);
    for (Cardinal i = 0; i < count; i++)
      if (XmIsTextField(kids[i]) && n-- == 0) return kids[i];
    return nullptr;
  }
  Widget NameField() { return TextField(1); }
  Widget TypeField() { return TextField(2); }
  Widget ValueField() { return TextField(3); }
  Widget MessageLine() { return TextField(4); }
  // The editor's own button with the label (not one of a sub-editor).
  Widget Button(const char *label) {
    // Walks down from the form through XmNchildren with a stack. Popup shells are not among these
    // children, so a button of the same label in the colour or font editor isn't reached. Gadgets,
    // such as the entries of the option menus, don't pass the class test either.
    std::vector<Widget> stack = {Form()};
    while (!stack.empty()) {
      Widget w = stack.back();
      stack.pop_back();
      if (XtIsSubclass(w, xmPushButtonWidgetClass) && quontest::GetLabelText(w) == label) return w;
      // Only composite widgets have XmNchildren to ask for.
      if (!XtIsComposite(w)) continue;
      WidgetList kids = nullptr;
      Cardinal n = 0;
      XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
      for (Cardinal i = 0; i < n; i++) stack.push_back(kids[i]);
    }
    return nullptr;
  }
  // A resource must have been selected before: selecting fills the value field, so a text put in
  // earlier would be overwritten. An empty string clears what the selection put there.
  void Take(const char *value) {
    XmTextFieldSetString(ValueField(), const_cast<char *>(value));
    quontest::Click(ResEdit_GetTakeButton());
  }
  // The newest managed message box over the editor (or its sub-editors).
  Widget Box() {
    // The search starts at the editor's shell, so an editor must be open. Boxes that are no longer
    // managed are passed over, and of several managed ones the last one found is returned.
    Widget found = nullptr;
    for (Widget w : Descendants(XtParent(Form())))
      if (XmIsMessageBox(w) && XtIsManaged(w)) found = w;
    return found;
  }
  std::string BoxText() {
    // Gives an empty text when there is no box, so a search in it simply fails and needs no check
    // first.
    Widget b = Box();
    return b ? quontest::MessageText(b) : std::string();
  }
  Widget Shell(const char *title) {
    // A shell destroyed during a dispatch stays in the tree until the dispatch ends. Those already
    // marked are skipped, so that a closed editor counts as gone.
    for (Widget w : Descendants(XtParent(Form())))
      if (XtIsShell(w) && !w->core.being_destroyed && Title(w) == title) return w;
    return nullptr;
  }

  // Clicks the list's line (scrolled into view first, as a person would).
  static void HandSelect(Widget list, const std::string &text) {
    // This is the helper function above, which hides the X type of the same name; the type
    // therefore has to be written with a leading :: below.
    int pos = Position(list, text);
    ASSERT_GT(pos, 0) << text;
    ::Position x = 0, y = 0;
    Dimension w = 0, h = 0;
    // Motif gives bounds only for lines now in view. A line out of view is made the top one, and
    // its bounds are then asked for again.
    if (!XmListPosToBounds(list, pos, &x, &y, &w, &h)) {
      XmListSetPos(list, pos);
      quontest::Pump();
      ASSERT_TRUE(XmListPosToBounds(list, pos, &x, &y, &w, &h)) << text;
    }
    // Two clicks on a list closer than the multi-click time are a double
    // click; a person's clicks on different lines are further apart.
    static std::chrono::steady_clock::time_point last;
    auto apart = std::chrono::milliseconds(XtGetMultiClickTime(XtDisplay(list)) + 50);
    // The time of the last click is shared by every list, since it is kept in the function. With a
    // multi-click time of 200 ms the next click waits until more than 250 ms have passed, and
    // events are handled meanwhile.
    quontest::PumpUntil([&] { return std::chrono::steady_clock::now() - last > apart; });
    // A little in from the left edge and halfway down the line, so the click doesn't fall on a
    // neighbouring line.
    quontest::PointerClick(list, x + 10, y + h / 2);
    last = std::chrono::steady_clock::now();
    // Shows that the click really reached this line, before the test goes on to blame the editor
    // for anything.
    ASSERT_TRUE(XmListPosSelected(list, pos)) << text;
  }

  // The record of the designed button, put into the form by SetUp. Its Live widget may be replaced
  // when the preview is rebuilt, so tests read push_->Live again after closing the dialogs.
  WidRec *push_ = nullptr;
};

TEST_F(ResEditTest, NoEditorWithoutALiveWidget) {
  // Made but not put into the form, so it has no live widget. For the same reason the test has to
  // free it itself at the end.
  WidRec *plain = W("plain");
  // The head of the undo list is compared by pointer: a snapshot taken before the editor refuses
  // would show up as a new head.
  UndoRec *before = prj_->Undo;
  EXPECT_EQ(ResEdit_Create(main_, plain), nullptr);
  EXPECT_EQ(prj_->Undo, before) << "no snapshot";
  FreeWidget(plain);
}

TEST_F(ResEditTest, OpensOverTheAttributeDialogWhichStaysLockedUntilCancel) {
  Widget attr = ThroughAttributeDialog();
  ASSERT_NE(Form(), nullptr);
  Widget shell = XtParent(Form());
  EXPECT_EQ(Title(shell), "Resource Editor");
  EXPECT_STREQ(XtName(shell), "form_Dialog");
  // The size passed must match the resource's own type. A Dimension is smaller than an int, and
  // reading it with another size would give a wrong number.
  EXPECT_EQ(quontest::GetIntResource(shell, XmNwidth, sizeof(Dimension)), 693);
  EXPECT_EQ(quontest::GetIntResource(shell, XmNheight, sizeof(Dimension)), 632);
  EXPECT_EQ(FieldText(TextField(0)), "push1");
  EXPECT_FALSE(XtIsSensitive(Labelled(attr, "Detail ->"))) << "attribute dialog locked";
  EXPECT_TRUE(XtIsSensitive(Button("OK"))) << "the editor itself is usable";

  // The class menu from the widget's class up to Core.
  std::vector<std::string> classes;
  // Each label goes in front of the earlier ones, which reverses the order in which Descendants
  // gives the entries. The expected list is written in the reversed order, from the widget's own
  // class up to Core.
  for (Widget w : Descendants(shell))
    if (XmIsPushButtonGadget(w) && std::string(XtName(w)) == "OptionButton")
      classes.insert(classes.begin(), quontest::GetLabelText(w));
  EXPECT_EQ(classes, (std::vector<std::string>{"XmPushButton", "XmLabel", "XmPrimitive", "Core"}));
  std::vector<std::string> names = Items(ResList());
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // With nothing selected yet the font button is usable because the class has a fontList to go to.
  // The colour button waits until a colour resource is selected, as
  // TakeStoresTheSettingWithTheClassThatCataloguesIt shows.
  EXPECT_TRUE(XtIsSensitive(Button("Font editor >>"))) << "the class has fontList";
  EXPECT_FALSE(XtIsSensitive(Button("Color editor >>")));

  quontest::SendCloseRequest(shell);
  // Compares with the form under the old shell, which tells more than a null check: the same
  // window must still be there, not a new one.
  EXPECT_EQ(Form(), XtNameToWidget(shell, "form")) << "the close box does nothing";

  quontest::Click(Button("Cancel"));
  EXPECT_EQ(Form(), nullptr);
  EXPECT_TRUE(XtIsSensitive(Labelled(attr, "Detail ->")));
}

// Inside an event's dispatch an editor destroyed goes only when the
// dispatch ends, after a new one may have opened: the old one's going must
// leave the new one's state alone.
TEST_F(ResEditTest, AnEditorOpenedWhileTheOldOneGoesKeepsItsState) {
  Widget old_shell = Edit();
  ASSERT_NE(old_shell, nullptr);
  Widget new_form = nullptr;
  // XtDestroyWidget inside a dispatch only marks the widget; its destroy callbacks run when the
  // dispatch is over. By then the second editor has been created, which is the order this test
  // needs.
  quontest::InsideDispatch(main_, [&] {
    XtDestroyWidget(old_shell);
    new_form = ResEdit_Create(main_, push_);
  });
  quontest::Pump();
  ASSERT_NE(new_form, nullptr);
  // The form, the widget id field and the Take button are all looked up through the editor's
  // current state. Were that cleared by the old shell's destruction, they would be missing
  // although the new window is on the screen.
  EXPECT_EQ(Form(), new_form);
  EXPECT_EQ(FieldText(TextField(0)), "push1");
  EXPECT_NE(ResEdit_GetTakeButton(), nullptr);
}

TEST_F(ResEditTest, AGadgetsClassChainEndsAtItsLastClass) {
  std::vector<std::string> chain;
  // The walk relies on ResEdit_SuperClass giving null after the last class; otherwise this loop
  // would not end. AnUnknownResourceIsReportedAndEnablesNothing walks the same way.
  for (WidgetClass c = xmPushButtonGadgetClass; c; c = ResEdit_SuperClass(c))
    chain.push_back(c->core_class.class_name);
  EXPECT_EQ(chain, (std::vector<std::string>{"XmPushButtonGadget", "XmLabelGadget", "XmGadget",
                                             "Rect", "Object"}));
}

TEST_F(ResEditTest, TakeStoresTheSettingWithTheClassThatCataloguesIt) {
  Edit();
  Select(ResList(), "background");
  EXPECT_EQ(FieldText(NameField()), "XmNbackground");
  EXPECT_FALSE(FieldText(TypeField()).empty());
  // Selecting a colour resource is what makes the colour editor reachable; right after opening the
  // button is insensitive.
  EXPECT_TRUE(XtIsSensitive(Button("Color editor >>")));
  EXPECT_TRUE(XtIsSensitive(ResEdit_GetTakeButton()));

  Take("red");
  ASSERT_NE(push_->Resources, nullptr);
  EXPECT_STREQ(push_->Resources->Name, "background");
  // The selection was made on a push button, but the setting carries the class whose catalogue
  // lists the resource, here three steps up the chain XmPushButton, XmLabel, XmPrimitive, Core.
  EXPECT_STREQ(push_->Resources->Class, "Core") << "catalogued for Core only";
  EXPECT_STREQ(push_->Resources->Prefix, "XmN");
  EXPECT_STREQ(push_->Resources->Value, "red");
  // The value for "Resource & Fallbacks", where a new setting goes when the menu has not been
  // touched.
  EXPECT_EQ(push_->Resources->Location, 4);
  EXPECT_EQ(FieldText(MessageLine()), "THE RESOURCE WAS SET FOR XmNbackground");
  EXPECT_TRUE(IsBold(ResList(), "background"));
  // Once a value is taken the editor empties the field and disables Take, so a resource has to be
  // selected again before the next value. That is why each step below starts with Select.
  EXPECT_EQ(FieldText(ValueField()), "");
  EXPECT_FALSE(XtIsSensitive(ResEdit_GetTakeButton()));

  // Taken again: replaced, still one setting, still bold.
  Select(ResList(), "background");
  EXPECT_EQ(FieldText(ValueField()), "red");
  Take("blue");
  EXPECT_STREQ(push_->Resources->Value, "blue");
  // A second record for the same resource would hang here; null shows that the old value was
  // replaced and not merely hidden by a newer one.
  EXPECT_EQ(push_->Resources->Next, nullptr);
  EXPECT_TRUE(IsBold(ResList(), "background"));

  // Default removes it and shows the item plain again.
  Select(ResList(), "background");
  // Default takes effect at once, without Take: the record leaves the list and the item loses its
  // bold tag.
  quontest::Click(Button("Default"));
  EXPECT_EQ(push_->Resources, nullptr);
  EXPECT_FALSE(IsBold(ResList(), "background"));

  quontest::Click(Button("OK"));
  EXPECT_EQ(Form(), nullptr);
}

TEST_F(ResEditTest, EmptyAndUnconvertibleValuesAreNotTaken) {
  Edit();
  Select(ResList(), "background");
  // The empty value is dropped silently, with neither a box nor a text on the message line.
  Take("");
  EXPECT_EQ(push_->Resources, nullptr);
  EXPECT_EQ(Box(), nullptr) << "no message for an empty value";
  EXPECT_EQ(FieldText(MessageLine()), "");

  // No new selection is needed: unlike a value that was taken, the empty one left the resource
  // chosen and Take usable.
  Take("no such colour at all");
  EXPECT_EQ(push_->Resources, nullptr);
  EXPECT_NE(BoxText().find("Unable to convert"), std::string::npos) << BoxText();
  EXPECT_NE(BoxText().find("Set resource value failed!"), std::string::npos);
  EXPECT_EQ(FieldText(ValueField()), "") << "the field is emptied";
}

TEST_F(ResEditTest, AnUnknownResourceIsReportedAndEnablesNothing) {
  Edit();
  std::string unknown;
  // Looks for a name that the widget's class offers but no catalogue in its class chain describes.
  // Which names these are, if any, depends on the Motif in use, so the test searches instead of
  // naming one.
  for (const std::string &name : Items(ResList())) {
    bool found = false;
    // Stops at the first class that has an entry, as one is enough to make the resource known.
    for (WidgetClass c = XtClass(push_->Live); c && !found; c = ResEdit_SuperClass(c))
      found = FindResourceEntry(name.c_str(), c->core_class.class_name) != nullptr;
    if (!found) {
      unknown = name;
      break;
    }
  }
  if (unknown.empty()) GTEST_SKIP() << "every resource of the class is catalogued";
  // The editor reports such a name on stdout and not in a box. The capture spans only the
  // selection, so that the exact comparison below isn't disturbed by other output.
  testing::internal::CaptureStdout();
  Select(ResList(), unknown);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Don't know this resource: >>" + unknown + "<<\n");
  EXPECT_FALSE(XtIsSensitive(ResEdit_GetTakeButton()));
}

TEST_F(ResEditTest, RestrictedResourcesAskOrRefuse) {
  ResCatEntry *entry = FindResourceEntry("background", "Core");
  ASSERT_NE(entry, nullptr);
  // The test changes the entry in memory. If an assertion ends it before the last line puts the
  // value back, TearDown still frees the catalogue and the next SetUp reads it afresh.
  int saved = entry->EditAdvice;
  // One row for each kind of advice. For 6, 7 and 8 the box is a question and its OK stores the
  // value; for 4, 5 and 9 it is a refusal, and OK merely closes it.
  struct {
    int advice;
    const char *text;
    bool takenOnOk;
  } cases[] = {
      {4, "This resource should not be modified", false},
      {5, "Please use the callback editor", false},
      {6, "with the normal attribut editor.", true},
      {7, "Modify this resource may crash your program!", true},
      {8, "This modification will not be seen in Quon.", true},
      {9, "This resource is read-only.", false},
  };
  Edit();
  for (auto &c : cases) {
    entry->EditAdvice = c.advice;
    Select(ResList(), "background");
    Take("red");
    // Taking has to wait for the answer: the value must not be stored first and removed again
    // afterwards.
    EXPECT_EQ(push_->Resources, nullptr) << c.advice << ": not before the answer";
    Widget box = Box();
    ASSERT_NE(box, nullptr) << c.advice;
    EXPECT_STREQ(XtName(box), "Warning");
    EXPECT_NE(quontest::MessageText(box).find(c.text), std::string::npos) << c.advice;
    quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
    EXPECT_EQ(push_->Resources != nullptr, c.takenOnOk) << c.advice;
    // Removes what OK stored, so the Cancel half below and the next row start without a setting.
    // The pointer has to be cleared because the freed records would otherwise still hang on the
    // widget.
    if (push_->Resources) {
      FreeResourceList(push_->Resources);
      push_->Resources = nullptr;
    }
    // Cancel of the box takes nothing.
    Select(ResList(), "background");
    Take("red");
    ASSERT_NE(Box(), nullptr);
    // For this box the Cancel is Motif's own cancel button, not the help button that
    // CancelQuestion uses.
    quontest::Click(XmMessageBoxGetChild(Box(), XmDIALOG_CANCEL_BUTTON));
    EXPECT_EQ(push_->Resources, nullptr) << c.advice;
  }
  entry->EditAdvice = saved;
}

TEST_F(ResEditTest, CancelRestoresTheListAsAtOpening) {
  // The first pass starts with no setting and the second with a green background for the resource
  // file only. The second can build on the same record because the Cancel of the first has emptied
  // its list again.
  for (bool startEmpty : {true, false}) {
    if (!startEmpty) Setting(push_, "background", "Core", "green", 2);
    Edit();
    EXPECT_EQ(IsBold(ResList(), "background"), !startEmpty);
    Select(ResList(), "background");
    // One change replaces the setting that exists in the second pass, the other adds a new one.
    // Cancel has to undo both kinds.
    Take("red");
    Select(ResList(), "borderWidth");
    Take("3");
    quontest::Click(Button("Cancel"));
    EXPECT_EQ(Form(), nullptr);
    if (startEmpty) {
      EXPECT_EQ(push_->Resources, nullptr);
    } else {
      ASSERT_NE(push_->Resources, nullptr);
      // Value and Location are both checked because taking red had changed both: from green to red
      // and from 2 to the menu's choice. The null Next after them shows that the added border
      // width is gone.
      EXPECT_STREQ(push_->Resources->Value, "green");
      EXPECT_EQ(push_->Resources->Location, 2);
      EXPECT_EQ(push_->Resources->Next, nullptr);
    }
  }
}

TEST_F(ResEditTest, OkWithAValueNotTakenAsksAndNoKeepsWhatWasTaken) {
  Edit();
  Select(ResList(), "borderWidth");
  Take("2");
  ASSERT_NE(push_->Resources, nullptr);
  Select(ResList(), "background");
  // Put into the field without pressing Take, which is the state that makes OK ask.
  XmTextFieldSetString(ValueField(), const_cast<char *>("red"));
  quontest::Click(Button("OK"));
  ASSERT_NE(Form(), nullptr) << "asks first";
  std::string text = BoxText();
  // The box names the resource with its prefix and the pending value, so the user can see what
  // would be lost.
  EXPECT_NE(text.find("The value was not set:"), std::string::npos) << text;
  EXPECT_NE(text.find("XmNbackground : red"), std::string::npos) << text;
  EXPECT_NE(text.find("Take this value now ?"), std::string::npos) << text;
  quontest::Click(XmMessageBoxGetChild(Box(), XmDIALOG_CANCEL_BUTTON));  // "No"
  EXPECT_EQ(Form(), nullptr);
  // "No" drops only the pending red and closes the editor. Unlike the editor's Cancel it doesn't
  // go back to the list as it was at opening.
  ASSERT_NE(push_->Resources, nullptr) << "the taken border width stays";
  EXPECT_STREQ(push_->Resources->Name, "borderWidth");
  EXPECT_STREQ(push_->Resources->Value, "2");
  EXPECT_EQ(push_->Resources->Next, nullptr) << "the red not taken is not set";
}

/* The question of OK over a value not taken: its Cancel (the third
   button), its close box and Escape take the question away and go back to
   the editor as it was, never No's answer; the question asked again still
   takes its OK. */
TEST_F(ResEditTest, CancelAndTheCloseBoxOfTheNotTakenQuestionGoBackToTheEditor) {
  Edit();
  // Real pointer clicks need the window on the screen, so the test waits until the list can be
  // seen.
  ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(ResList()); }));
  HandSelect(ResList(), "background");
  XmTextFieldSetString(ValueField(), const_cast<char *>("red"));
  // Presses OK and waits for the question. The box is looked for on every turn and must also be
  // viewable, as it may exist before it is mapped and could not be clicked then.
  auto ask = [&] {
    Widget box = nullptr;
    quontest::PointerClick(Button("OK"));
    EXPECT_TRUE(quontest::PumpUntil([&] { return (box = Box()) && quontest::Viewable(box); }));
    return box;
  };
  for (Answer how : {kCancel, kCloseBox, kEscape}) {
    SCOPED_TRACE(kAnswerNames[how]);
    Widget box = ask();
    ASSERT_NE(box, nullptr);
    ASSERT_NO_FATAL_FAILURE(CancelQuestion(box, how));
    EXPECT_TRUE(quontest::PumpUntil([&] { return Box() == nullptr; })) << "the question stays";
    ASSERT_NE(Form(), nullptr);
    // The text still in the field and the empty list together are the state in which OK asks, so
    // the next pass can start from here without typing the value again.
    EXPECT_EQ(FieldText(ValueField()), "red");
    EXPECT_EQ(push_->Resources, nullptr);
  }
  Widget box = ask();
  ASSERT_NE(box, nullptr);
  quontest::PointerClick(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_TRUE(quontest::PumpUntil([&] { return Box() == nullptr; }));
  ASSERT_NE(push_->Resources, nullptr) << "OK takes the value";
  EXPECT_STREQ(push_->Resources->Value, "red");
}

// A taken value shown again when its resource is selected once more is
// not "not set": OK closes at once and the setting reaches the preview.
TEST_F(ResEditTest, OkAfterReselectingATakenValueKeepsItWithoutAsking) {
  // Set in the tests that look at the rebuilt preview afterwards.
  prj_->Options->Refr = 1;
  Widget attr = ThroughAttributeDialog();
  ASSERT_NE(Form(), nullptr);
  ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(ResList()); }));
  HandSelect(ResList(), "background");
  XmTextFieldSetString(ValueField(), const_cast<char *>("pink"));
  quontest::PointerClick(ResEdit_GetTakeButton());
  EXPECT_EQ(FieldText(MessageLine()), "THE RESOURCE WAS SET FOR XmNbackground");
  // Going to another resource and back makes the editor fill the field from the stored setting.
  // The field is then not empty, yet it holds nothing new, and OK has to tell this from a typed
  // value.
  HandSelect(ResList(), "borderWidth");
  HandSelect(ResList(), "background");
  ASSERT_EQ(FieldText(ValueField()), "pink");
  quontest::PointerClick(Button("OK"));
  // The text after << is evaluated only when the check fails, that is while the editor is open, so
  // BoxText has a shell to search.
  ASSERT_EQ(Form(), nullptr) << "closed without a question: " << BoxText();
  quontest::Click(Labelled(attr, "OK"));
  EXPECT_EQ(VisDialog_OpenLevels(), 0);
  // Read anew, since the rebuilt preview has a new widget for the button.
  ASSERT_NE(push_->Live, nullptr);
  Pixel background = 0;
  XtVaGetValues(push_->Live, XmNbackground, &background, nullptr);
  XColor pink, exact;
  // The number of a pixel depends on the visual and colormap, so the expected one is allocated by
  // name from the screen's default colormap and not written as a constant.
  XAllocNamedColor(XtDisplay(push_->Live), DefaultColormapOfScreen(XtScreen(push_->Live)), "pink",
                   &pink, &exact);
  EXPECT_EQ(background, pink.pixel);
}

TEST_F(ResEditTest, ColourEditorTakesADoubleClickedName) {
  Edit();
  Select(ResList(), "background");
  quontest::Click(Button("Color editor >>"));
  Widget shell = Shell("Color Editor");
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(quontest::GetIntResource(shell, XmNwidth, sizeof(Dimension)), 358);
  EXPECT_EQ(quontest::GetIntResource(shell, XmNheight, sizeof(Dimension)), 462);
  Widget list = XtNameToWidget(shell, "*list");
  std::vector<std::string> names = Items(list);
  // Makes sure that a real colour database was read; with an empty list the check of the order
  // below would pass without testing anything.
  ASSERT_GT(names.size(), 10u);
  // Compares neighbours without regard to case. Equal names are allowed, as a database may list
  // one more than once.
  for (size_t i = 1; i < names.size(); i++)
    EXPECT_LE(strcasecmp(names[i - 1].c_str(), names[i].c_str()), 0) << names[i];
  // A double click does three things at once: it chooses the name, takes it for the selected
  // resource and hides the window.
  DoubleClick(list, "red");
  EXPECT_EQ(FieldText(MessageLine()), "THE RESOURCE WAS SET FOR XmNbackground");
  ASSERT_NE(push_->Resources, nullptr);
  EXPECT_STREQ(push_->Resources->Value, "red");
  Widget form = XtNameToWidget(shell, "form");
  EXPECT_FALSE(XtIsManaged(form)) << "hidden, not destroyed";

  // Shown again: the same window; OK with nothing chosen takes nothing.
  Select(ResList(), "borderColor");
  quontest::Click(Button("Color editor >>"));
  EXPECT_EQ(Shell("Color Editor"), shell);
  EXPECT_TRUE(XtIsManaged(form));
  // The window was only hidden and may still show the earlier choice. Both the list and the text
  // field are cleared, so that Ok really has nothing to take.
  XmListDeselectAllItems(list);
  XmTextFieldSetString(XtNameToWidget(form, "textField"), const_cast<char *>(""));
  // The colour and font editors label this button "Ok", the resource editor "OK"; the helpers
  // compare labels exactly.
  quontest::Click(Labelled(form, "Ok"));
  EXPECT_EQ(FindResource(push_, "borderColor"), nullptr);
  EXPECT_EQ(Box(), nullptr);
}

TEST_F(ResEditTest, ColourNamesComeFromTheConfiguredDatabase) {
  std::string path = dir_.File("rgb.txt");
  std::string longLine(100000, 'x');
  // Each line tests one habit of the reader. The name is the last word, so "dark Red" gives "Red";
  // bytes that are no colour numbers don't hurt, so the second line gives "bin_ary"; the 100000
  // characters come through uncut; "tail" has no newline and is left out. Sorted without regard to
  // case this makes bin_ary, blue, Red and the long name.
  std::ofstream(path) << "255 0 0\t\tdark Red\n\x01\x02\xff bin_ary\n"
                      << longLine << "\n0 0 255 blue\n1 1 1 tail";
  AppResources res = {};
  res.RgbPath = const_cast<char *>(path.c_str());
  KeepAppResources(&res);
  EXPECT_STREQ(ColorEditor_DatabasePath(), path.c_str());
  Edit();
  Select(ResList(), "background");
  quontest::Click(Button("Color editor >>"));
  Widget shell = Shell("Color Editor");
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(Items(XtNameToWidget(shell, "*list")),
            (std::vector<std::string>{"bin_ary", "blue", "Red", longLine}))
      << "the last line without newline gives none";

  // A missing setting falls back to Debian's database.
  res.RgbPath = const_cast<char *>("/nonexistent/rgb.txt");
  KeepAppResources(&res);
  // The expected value depends on the machine: without the system's file there is no database at
  // all. EXPECT_STREQ takes two null pointers as equal.
  EXPECT_STREQ(ColorEditor_DatabasePath(),
               access("/usr/share/X11/rgb.txt", F_OK) == 0 ? "/usr/share/X11/rgb.txt" : nullptr);
}

TEST_F(ResEditTest, FontPatternTakesTheFourMenus) {
  // The menus fill in family, weight, slant and size. In X font patterns "*" also matches hyphens,
  // so the one before the size can cover both set width and added style, and the last one
  // everything after the size.
  EXPECT_EQ(FontEditor_Pattern("*", "*", "*", "*"), "-*-*-*-*-*-*-*");
  EXPECT_EQ(FontEditor_Pattern("fixed", "bold", "r", "20"), "-*-fixed-bold-r-*-20-*");
}

// Adds the font editor's widgets to the fixture. OpenFonts goes the short way through a fresh
// resource editor; a test that has the font editor open already calls Controls on its shell.
class FontEditorTest : public ResEditTest {
 protected:
  // Opens the font editor through the resource editor; its shell.
  Widget OpenFonts() {
    Edit();
    // No resource needs to be selected first: the button is usable from the start, and pressing it
    // selects fontList.
    quontest::Click(Button("Font editor >>"));
    return Controls(Shell("Font Editor"));
  }
  // Finds the shown font editor's fields and lists; its shell.
  Widget Controls(Widget shell) {
    // Only an EXPECT, so the caller has to check the returned shell before using the fields.
    EXPECT_NE(shell, nullptr);
    if (!shell) return nullptr;
    fonts_ = XtNameToWidget(shell, "form");
    WidgetList kids = nullptr;
    Cardinal count = 0;
    XtVaGetValues(fonts_, XmNchildren, &kids, XmNnumChildren, &count, nullptr);
    std::vector<Widget> fields, lists;
    // The two text fields and the two lists are told apart by their order in the form: font before
    // alias in both cases. The lists sit one level deeper, inside their scrolled windows.
    for (Cardinal i = 0; i < count; i++) {
      if (XmIsTextField(kids[i])) fields.push_back(kids[i]);
      if (XmIsScrolledWindow(kids[i])) lists.push_back(XtNameToWidget(kids[i], "list"));
    }
    EXPECT_EQ(fields.size(), 2u);
    EXPECT_EQ(lists.size(), 2u);
    if (fields.size() == 2 && lists.size() == 2) {
      fontField_ = fields[0];
      aliasField_ = fields[1];
      fontList_ = lists[0];
      aliasList_ = lists[1];
    }
    return shell;
  }
  std::string TenByTwenty() {
    // Matches the beginning only, so the font is found whatever character set its name ends with.
    // Of several the first is used, and an empty string means that the server has none.
    for (const std::string &name : Items(fontList_))
      if (name.find("-misc-fixed-medium-r-normal--20-200-75-75-c-100-") == 0) return name;
    return std::string();
  }
  // Set by Controls and good only while that font editor is open; after Ok or Cancel they point to
  // destroyed widgets.
  Widget fonts_ = nullptr, fontField_ = nullptr, aliasField_ = nullptr;
  Widget fontList_ = nullptr, aliasList_ = nullptr;
};

TEST_F(FontEditorTest, NewAliasAndOkSetTheFontList) {
  Widget shell = OpenFonts();
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(quontest::GetIntResource(shell, XmNwidth, sizeof(Dimension)), 741);
  EXPECT_EQ(quontest::GetIntResource(shell, XmNheight, sizeof(Dimension)), 493);
  EXPECT_EQ(FieldText(NameField()), "XmNfontList") << "fontList was selected";
  // The editor limits how many font names it lists, however many the server has.
  EXPECT_LE(Items(fontList_).size(), static_cast<size_t>(FONT_EDITOR_MAX_FONTS));
  std::string font = TenByTwenty();
  ASSERT_FALSE(font.empty()) << "the server has the 10x20 font (xfonts-base)";
  // Selecting copies the font's name to its field; the alias field stays empty because no pair
  // exists for this font yet.
  Select(fontList_, font);
  EXPECT_EQ(FieldText(fontField_), font);
  EXPECT_EQ(FieldText(aliasField_), "");

  // OK without an alias is refused.
  quontest::Click(Labelled(fonts_, "Ok"));
  EXPECT_NE(BoxText().find("ERROR: Unable to take fontname without alias!"), std::string::npos);
  // Destroys the box with its shell and lets that finish, so a later Box() doesn't find the old
  // refusal.
  XtDestroyWidget(XtParent(Box()));
  quontest::Pump();

  XmTextFieldSetString(aliasField_, const_cast<char *>("big"));
  quontest::Click(Labelled(fonts_, "New alias"));
  EXPECT_STREQ(GetFontTag(prj_, font.c_str()), "big");
  EXPECT_EQ(Items(aliasList_), (std::vector<std::string>{"big"}));
  // A used alias is ignored, also for another font.
  XmTextFieldSetString(fontField_, const_cast<char *>("fixed"));
  quontest::Click(Labelled(fonts_, "New alias"));
  EXPECT_EQ(GetFontByTag(prj_, "big"), font);
  EXPECT_EQ(Items(aliasList_).size(), 1u);
  // Puts back the real font, as Ok takes what the fields show and not what is selected in the
  // list.
  XmTextFieldSetString(fontField_, const_cast<char *>(font.c_str()));

  quontest::Click(Labelled(fonts_, "Ok"));
  EXPECT_EQ(Shell("Font Editor"), nullptr);
  ASSERT_NE(push_->Resources, nullptr);
  EXPECT_STREQ(push_->Resources->Name, "fontList");
  // The setting stores the full font name. The alias lives apart from it in the project's font
  // table.
  EXPECT_EQ(std::string(push_->Resources->Value), font);
  EXPECT_EQ(FieldText(MessageLine()), "THE RESOURCE WAS SET FOR XmNfontList");
}

/* The whole road of a colour and a font: set through the attribute dialog's
   resource editor and its colour and font editors, shown red in the rebuilt
   preview, saved, read back, generated, made and run: the program's button
   is red too (from the fallback resources, where new settings go). */
TEST_F(FontEditorTest, ColourAndFontReachTheRunningProgram) {
  dlg_->Main = 1;
  // Leaves the button, which ends at 40, fully inside the window. Both the dialog and its root
  // widget get the new height.
  dlg_->Height = 60;
  root_->Self->Bottom = 60;
  // A short label keeps the right part of the button free, where the background colour is
  // measured.
  SetPayloadText(push_, 1, S("Go"));
  // The program is started below under the first name, and its window is looked up by the second.
  DBG_REPLACE(&prj_->ProName, "red");
  DBG_REPLACE(&prj_->ProResName, "Red");
  PrjOptions *o = prj_->Options;
  o->Refr = 1;
  o->Lan = LAN_ANSI_C;
  o->GenMain = 1;
  o->GenXm = 1;
  o->GenLan = 1;
  o->GenZelv = 0;  // no 3-D view in it

  Widget attr = ThroughAttributeDialog();
  ASSERT_NE(Form(), nullptr);
  Select(ResList(), "background");
  quontest::Click(Button("Color editor >>"));
  Widget colours = Shell("Color Editor");
  ASSERT_NE(colours, nullptr);
  DoubleClick(XtNameToWidget(colours, "*list"), "red");
  EXPECT_EQ(FieldText(MessageLine()), "THE RESOURCE WAS SET FOR XmNbackground");
  // The resource editor stays open between the two settings, so one attribute dialog and one OK
  // carry both.
  Select(ResList(), "fontList");
  quontest::Click(Button("Font editor >>"));
  ASSERT_NE(Controls(Shell("Font Editor")), nullptr);
  std::string font = TenByTwenty();
  ASSERT_FALSE(font.empty()) << "the server has the 10x20 font (xfonts-base)";
  Select(fontList_, font);
  XmTextFieldSetString(aliasField_, const_cast<char *>("big"));
  quontest::Click(Labelled(fonts_, "New alias"));
  quontest::Click(Labelled(fonts_, "Ok"));
  EXPECT_EQ(FieldText(MessageLine()), "THE RESOURCE WAS SET FOR XmNfontList");
  quontest::Click(Button("OK"));
  quontest::Click(Labelled(attr, "OK"));
  ASSERT_EQ(VisDialog_OpenLevels(), 0);
  ASSERT_NE(push_->Live, nullptr);
  quontest::Pump();
  /* Right of the label (drawn from the left), inside the shadows. */
  int x = push_->Live->core.width - 12, y = push_->Live->core.height / 2;
  // Near the right edge and at half height: for a button of 110 by 30 this is the point (98, 15).
  // Adding the button's origin (10, 10) gives (108, 25), the point measured in the running
  // program.
  quontest::Shot preview(push_->Live);
  EXPECT_EQ(preview.At(x, y), 0xff0000u) << std::hex << preview.At(x, y);

  /* Saved, read back and built from what was read. */
  PrjRec *back = SaveAndReadBack("red.prj");
  ASSERT_NE(back, nullptr);
  // tag points into the project read back, so it has to be compared before DiscardProject.
  const char *tag = GetFontTag(back, font.c_str());
  const bool kept = tag && strcmp(tag, "big") == 0;
  const bool generated = GenerateWithMakefile(back);
  // Discarded before the checks, so a failing ASSERT doesn't leave the second project behind.
  DiscardProject(back);
  EXPECT_TRUE(kept) << "the font's alias reads back";
  ASSERT_TRUE(generated);
  std::string out;
  // Zero means that make succeeded; otherwise its output becomes the failure message.
  ASSERT_EQ(0, quontest::BuildWithMake(dir_.Path(), &out)) << out;

  // Set before the program is started, because a process gets its environment at that moment. It
  // concerns programs built with the address sanitizer.
  quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
  quontest::RunningProgram program(dir_.File("red"), dir_.File("printed"));
  std::string window = program.Window("Red");
  ASSERT_FALSE(window.empty()) << "no window of the program: " << program.Told();
  /* The button at (10,10)-(120,40) of the dialog: right of its label. */
  unsigned shown = 0;
  // Until the program has drawn it.
  quontest::WaitUntil(
      [&] {
        // The window id comes as decimal text, which is how stoul reads it here. A new picture is
        // taken on each try, as the window may be up before the button is drawn.
        shown = quontest::Shot(quontest::Dpy(), std::stoul(window)).At(108, 25);
        return shown == 0xff0000u;
      },
      10000);
  EXPECT_EQ(shown, 0xff0000u) << std::hex << shown;
}

/* The refusal of OK without an alias: its Cancel (the third button), its
   close box and Escape take it away, and the font editor stays as it was. */
TEST_F(FontEditorTest, CancelAndTheCloseBoxOfTheNoAliasBoxGoBackToTheEditor) {
  Widget shell = OpenFonts();
  ASSERT_NE(shell, nullptr);
  // A font without an alias is what Ok refuses. The alias field stays empty through the whole
  // test, so each pass gets the same box.
  XmTextFieldSetString(fontField_, const_cast<char *>("fixed"));
  for (Answer how : {kCancel, kCloseBox, kEscape}) {
    SCOPED_TRACE(kAnswerNames[how]);
    quontest::PointerClick(Labelled(fonts_, "Ok"));
    Widget box = nullptr;
    ASSERT_TRUE(quontest::PumpUntil([&] { return (box = Box()) && quontest::Viewable(box); }));
    ASSERT_NO_FATAL_FAILURE(CancelQuestion(box, how));
    EXPECT_TRUE(quontest::PumpUntil([&] { return Box() == nullptr; })) << "the box stays";
    // The same shell, and so not an editor that was closed and opened again.
    EXPECT_EQ(Shell("Font Editor"), shell);
    EXPECT_EQ(FieldText(fontField_), "fixed");
  }
}

TEST_F(FontEditorTest, AnAliasTypedButNotAddedDoesNotConvert) {
  ASSERT_NE(OpenFonts(), nullptr);
  std::string font = TenByTwenty();
  ASSERT_FALSE(font.empty());
  Select(fontList_, font);
  // The alias is only typed, without "New alias". That is enough to get past the refusal of an
  // empty alias, but the table has no pair for the font.
  XmTextFieldSetString(aliasField_, const_cast<char *>("typed"));
  quontest::Click(Labelled(fonts_, "Ok"));
  EXPECT_EQ(push_->Resources, nullptr);
  // The same font name converts in NewAliasAndOkSetTheFontList, where the pair was added first.
  // The failure therefore comes from the missing pair and not from the font.
  EXPECT_NE(BoxText().find("Unable to convert"), std::string::npos) << BoxText();
  EXPECT_EQ(prj_->Fonts, nullptr) << "OK adds no pair";
}

TEST_F(FontEditorTest, DeleteRemovesExactlyTheChosenPairAndPairsStayAfterCancel) {
  // Two aliases of one font, and the second is deleted: a deletion that went by the font's name
  // alone would hit A1 first.
  AddFontAlias(prj_, "fixed", "A1");
  AddFontAlias(prj_, "fixed", "A2");
  ASSERT_NE(OpenFonts(), nullptr);
  EXPECT_EQ(Items(aliasList_), (std::vector<std::string>{"A1", "A2"}));
  Select(aliasList_, "A2");
  EXPECT_EQ(FieldText(fontField_), "fixed");
  EXPECT_TRUE(XtIsSensitive(Labelled(fonts_, "Delete")));
  quontest::Click(Labelled(fonts_, "Delete"));
  ASSERT_NE(prj_->Fonts, nullptr);
  EXPECT_STREQ(prj_->Fonts[0].Alias, "A1");
  // The table ends with an entry whose Font is null, so the null at index 1 means that exactly one
  // pair is left.
  EXPECT_EQ(prj_->Fonts[1].Font, nullptr);
  EXPECT_EQ(Items(aliasList_), (std::vector<std::string>{"A1"}));

  // Adds a new pair and then leaves both editors by Cancel. The resource editor restores the
  // widget's settings, but the project's font table keeps the pair.
  XmTextFieldSetString(fontField_, const_cast<char *>("9x15"));
  XmTextFieldSetString(aliasField_, const_cast<char *>("mid"));
  quontest::Click(Labelled(fonts_, "New alias"));
  quontest::Click(Labelled(fonts_, "Cancel"));
  EXPECT_EQ(Shell("Font Editor"), nullptr);
  quontest::Click(Button("Cancel"));
  EXPECT_STREQ(GetFontByTag(prj_, "mid"), "9x15") << "the table is not part of the snapshot";
}

TEST_F(FontEditorTest, OpeningOnAFontWithAnAliasFillsBothFields) {
  // Puts the setting on the widget before the editor opens, so the font editor has a current value
  // to start from.
  Setting(push_, "fontList", "XmLabel", "fixed", 4);
  AddFontAlias(prj_, "fixed", "F");
  ASSERT_NE(OpenFonts(), nullptr);
  EXPECT_TRUE(IsBold(ResList(), "fontList"));
  EXPECT_EQ(FieldText(fontField_), "fixed");
  // The setting holds only "fixed"; the alias is looked up in the project's font table.
  EXPECT_EQ(FieldText(aliasField_), "F");
  EXPECT_TRUE(XtIsSensitive(Labelled(fonts_, "Delete")));
}

}  // namespace

namespace {

// The counterpart of OkAfterReselectingATakenValueKeepsItWithoutAsking, with the value coming from
// the colour editor instead of being typed.
TEST_F(ResEditTest, ATakenColourReachesTheRebuiltPreview) {
  prj_->Options->Refr = 1;
  Widget attr = ThroughAttributeDialog();
  ASSERT_NE(Form(), nullptr);
  Select(ResList(), "background");
  quontest::Click(Button("Color editor >>"));
  Widget shell = Shell("Color Editor");
  ASSERT_NE(shell, nullptr);
  DoubleClick(XtNameToWidget(shell, "*list"), "red");
  EXPECT_EQ(FieldText(MessageLine()), "THE RESOURCE WAS SET FOR XmNbackground");
  quontest::Click(Button("OK"));
  EXPECT_EQ(Form(), nullptr);
  // Closing the resource editor alone isn't the end of the way: the attribute dialog has to be
  // accepted too before the preview is checked.
  quontest::Click(Labelled(attr, "OK"));
  EXPECT_EQ(VisDialog_OpenLevels(), 0);
  ASSERT_NE(push_->Live, nullptr);
  Pixel background = 0;
  XtVaGetValues(push_->Live, XmNbackground, &background, nullptr);
  XColor red, exact;
  XAllocNamedColor(XtDisplay(push_->Live), DefaultColormapOfScreen(XtScreen(push_->Live)), "red",
                   &red, &exact);
  EXPECT_EQ(background, red.pixel);
}

}  // namespace

namespace {

// Catches in a string what one of the generator's functions writes for a widget, so that no file
// is needed.
std::string Written(void (*write)(FILE *, WidRec *), WidRec *w) {
  char *data = nullptr;
  size_t size = 0;
  FILE *f = open_memstream(&data, &size);
  write(f, w);
  // Data and size are certain only after a flush or close, so the stream is closed before the
  // string is made. The buffer belongs to the caller and is freed afterwards.
  fclose(f);
  std::string text(data, size);
  free(data);
  return text;
}

TEST_F(ResEditTest, OfferedValuesAreChosenFromTheValueList) {
  Edit();
  // A resource whose catalogue entry offers a fixed set of values. The list fills with them and
  // typing is turned off, so that no other value can be entered.
  Select(ResList(), "alignment");
  EXPECT_EQ(
      Items(ValueList()),
      (std::vector<std::string>{"XmALIGNMENT_BEGINNING", "XmALIGNMENT_CENTER", "XmALIGNMENT_END"}));
  EXPECT_FALSE(quontest::GetIntResource(ValueField(), XmNeditable, sizeof(Boolean)))
      << "values come from the list";
  // A single click copies the value to the field for a later Take, whereas the double click below
  // takes it at once.
  Select(ValueList(), "XmALIGNMENT_END");
  EXPECT_EQ(FieldText(ValueField()), "XmALIGNMENT_END");
  EXPECT_EQ(push_->Resources, nullptr) << "a single click only fills the field";
  DoubleClick(ValueList(), "XmALIGNMENT_CENTER");
  ASSERT_NE(push_->Resources, nullptr);
  EXPECT_STREQ(push_->Resources->Value, "XmALIGNMENT_CENTER");

  // Without offered values the field is typed into; Return takes it.
  Select(ResList(), "borderWidth");
  EXPECT_TRUE(quontest::GetIntResource(ValueField(), XmNeditable, sizeof(Boolean)));
  XmTextFieldSetString(ValueField(), const_cast<char *>("4"));
  // Runs the field's own action for Return instead of sending a key, so the test doesn't depend on
  // the keyboard focus.
  XtCallActionProc(ValueField(), "activate", nullptr, nullptr, 0);
  quontest::Pump();
  ASSERT_NE(FindResource(push_, "borderWidth"), nullptr);
  EXPECT_STREQ(FindResource(push_, "borderWidth")->Value, "4");
}

TEST_F(ResEditTest, TheGenerateIntoMenuDecidesWhereTheSettingIsWritten) {
  Edit();
  // The option menus of the form: Class, then Generate into.
  std::vector<Widget> menus;
  WidgetList kids = nullptr;
  Cardinal count = 0;
  XtVaGetValues(Form(), XmNchildren, &kids, XmNnumChildren, &count, nullptr);
  // The option menus are direct children of the form with this name, and the order in the form is
  // what tells them apart.
  for (Cardinal i = 0; i < count; i++)
    if (std::string(XtName(kids[i])) == "rowColumn") menus.push_back(kids[i]);
  ASSERT_EQ(menus.size(), 2u);
  Widget menu = menus[1];
  EXPECT_EQ(quontest::GetLabelText(QOptionGetButton(menu, 1)), "Resource & Fallbacks");
  EXPECT_EQ(quontest::GetLabelText(QOptionGetButton(menu, 4)), "Sourcecode");
  // Menu entry and stored Location differ: entry 1 is stored as 4 and entry 4 as 1, while 2 and 3
  // stay the same. The three flags say which output must contain the setting; entry 2, for
  // example, goes into the resource file but into neither the fallbacks nor the code.
  struct {
    int entry;
    int loc;
    bool file, fallback, code;
  } cases[] = {{1, 4, true, true, false},
               {2, 2, true, false, false},
               {3, 3, false, true, false},
               {4, 1, false, false, true}};
  for (auto &c : cases) {
    // Has to come before the menu is set, because selecting a resource that has a setting moves
    // the menu to where that setting is. In the other order the entry of the previous pass would
    // come back.
    Select(ResList(), "background");
    QOptionSetIndex(menu, c.entry);
    Take("red");
    ASSERT_NE(push_->Resources, nullptr);
    EXPECT_EQ(push_->Resources->Location, c.loc) << c.entry;
    // Each of the three writers is asked on every pass, so a setting that turns up in a place it
    // doesn't belong to fails as well.
    EXPECT_EQ(Written(WriteResourceFileLines, push_).find("background: \tred") != std::string::npos,
              c.file)
        << c.entry;
    EXPECT_EQ(Written(WriteFallbackLines, push_).find("background: \tred") != std::string::npos,
              c.fallback)
        << c.entry;
    EXPECT_EQ(Written(GenerateResourceCode, push_).find("XmNbackground") != std::string::npos,
              c.code)
        << c.entry;
    // Selected again, the menu shows where the setting is.
    Select(ResList(), "background");
    EXPECT_EQ(QOptionGetIndex(menu), c.entry);
  }
}

TEST_F(ResEditTest, AnUnreadableColourDatabaseGivesAnEmptyList) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  std::string path = dir_.File("rgb.txt");
  std::ofstream(path) << "255 0 0 red\n";
  // The file stays where it is but can't be opened, unlike the nonexistent path in
  // ColourNamesComeFromTheConfiguredDatabase. The editor must still open, just with nothing to
  // choose from.
  chmod(path.c_str(), 0);
  AppResources res = {};
  res.RgbPath = const_cast<char *>(path.c_str());
  KeepAppResources(&res);
  Edit();
  Select(ResList(), "background");
  quontest::Click(Button("Color editor >>"));
  Widget shell = Shell("Color Editor");
  ASSERT_NE(shell, nullptr);
  EXPECT_TRUE(Items(XtNameToWidget(shell, "*list")).empty());
}

/* The window manager's close box of each window reached from the
   attribute dialog acts as that window's Cancel, and the window opens again
   afterwards: the colour editor hides and gives the resource editor its
   arrow pointer back, the font, event and quick-help editors go. The
   attribute dialog and the resource editor end only by OK and Cancel: their
   close box leaves them as they are. */
TEST_F(ResEditTest, EveryWindowOfTheAttributeDialogClosesAsItsCancel) {
  // XFixes has to be asked for before its other requests are used; the cursor images below need
  // it.
  int event = 0, error = 0;
  ASSERT_TRUE(XFixesQueryExtension(quontest::Dpy(), &event, &error));
  // Looks only at buttons on the screen, so one in a hidden window with the same label isn't
  // clicked by mistake.
  auto shown = [](Widget root, const std::string &label) -> Widget {
    Widget found = nullptr;
    for (Widget w : Descendants(root))
      if (XtIsSubclass(w, xmPushButtonWidgetClass) && quontest::Viewable(w) &&
          quontest::GetLabelText(w) == label)
        found = w;
    return found;
  };
  // Searches from the main window's shell. A hidden window is not viewable and so counts as
  // closed, which suits the colour editor.
  auto titled = [&](const char *title) -> Widget {
    for (Widget w : Descendants(XtParent(main_)))
      if (XtIsShell(w) && quontest::Viewable(w) && Title(w) == title) return w;
    return nullptr;
  };
  /* Button 2 on the designed button opens its attribute dialog. */
  auto attributes = [&] {
    // The live widget is replaced when the preview is rebuilt after an OK, so the test waits until
    // there is one that can be clicked.
    if (!quontest::PumpUntil([&] { return push_->Live && quontest::Viewable(push_->Live); }))
      return false;
    quontest::PointerTo(push_->Live, 5, 5);
    quontest::ButtonClick(2);
    return quontest::PumpUntil([&] { return titled("Widget_Attribute") != nullptr; });
  };
  // Returns a function to be run later, when the window is open; only then is the button looked
  // up. The label is captured by value because the parameter is gone by that time.
  auto inAttributes = [&](const char *label) {
    return [&, label] { return quontest::PointerClick(shown(titled("Widget_Attribute"), label)); };
  };
  auto inEditor = [&](const char *label) {
    return [&, label] { return quontest::PointerClick(Button(label)); };
  };
  auto resources = [&] {
    return attributes() && inAttributes("Detail ->")() &&
           quontest::PumpUntil([&] { return Form() != nullptr; });
  };
  /* The pointer over a bare corner of the resource editor shows the arrow,
     not the watch the colour editor's button put there. */
  auto arrowOverEditor = [&] {
    Widget form = Form();
    // Another window could cover the corner, and the pointer would then show that window's cursor.
    XRaiseWindow(XtDisplay(form), XtWindow(XtParent(form)));
    quontest::PointerTo(form, 3, 3);
    std::vector<unsigned long> now = quontest::CursorImage(quontest::Dpy());
    // The test makes its own samples of both pointers by setting each in turn. That they differ is
    // checked too: if both pictures were the same, a match with the arrow would prove nothing. The
    // arrow is set last and stays.
    SetBusyCursor(form);
    quontest::Pump();
    std::vector<unsigned long> watch = quontest::CursorImage(quontest::Dpy());
    SetNormalCursor(form);
    quontest::Pump();
    std::vector<unsigned long> arrow = quontest::CursorImage(quontest::Dpy());
    return watch != arrow && now == arrow;
  };
  enum After { kGone, kHidden, kStays };
  // One row for each window: how to get to the place it opens from, how to open it, and what the
  // close box must do to it. The windows in the rows are reached from the attribute dialog or are
  // that dialog itself.
  struct Window {
    const char *title;
    std::function<bool()> openBefore, open;
    After after;
    // What the window's Cancel does besides closing, checked after the
    // close box; null where it does nothing more.
    const char *cancelAlso;
    std::function<bool()> undone;
  } windows[] = {
      {"Widget_Attribute", nullptr, attributes, kStays, nullptr, nullptr},
      {"Resource Editor", attributes, inAttributes("Detail ->"), kStays, nullptr, nullptr},
      {"Color Editor",
       [&] {
         if (!resources()) return false;
         // The colour editor's button is usable only with a colour resource selected.
         HandSelect(ResList(), "background");
         return true;
       },
       inEditor("Color editor >>"), kHidden, "gives the resource editor its arrow pointer back",
       arrowOverEditor},
      {"Font Editor", resources, inEditor("Font editor >>"), kGone, nullptr, nullptr},
      {"Event", [&] { return attributes() && inAttributes("Events")(); }, inAttributes("Link"),
       kGone, nullptr, nullptr},
      {"Quickhelp", attributes, inAttributes("Quickhelp"), kGone, nullptr, nullptr},
      {"Load Pixmap", attributes, inAttributes("Load pixmap"), kGone, nullptr, nullptr},
  };
  for (const Window &w : windows) {
    SCOPED_TRACE(w.title);
    if (w.openBefore && !w.openBefore()) {
      ADD_FAILURE() << "the window it opens from did not open";
      continue;
    }
    // The second round shows that closing left nothing behind that keeps the window from opening
    // again.
    for (int round = 0; round < 2; round++) {
      SCOPED_TRACE(round == 0 ? "first opening" : "opened again");
      w.open();
      Widget shell = nullptr;
      EXPECT_TRUE(quontest::PumpUntil([&] { return (shell = titled(w.title)) != nullptr; }));
      if (!shell) break;
      // Records the shell's destruction through its destroy callback. Once this is set the shell
      // pointer must not be used any more.
      bool gone = false;
      auto note = [](Widget, XtPointer flag, XtPointer) { *static_cast<bool *>(flag) = true; };
      XtAddCallback(shell, XmNdestroyCallback, note, &gone);
      quontest::SendCloseRequest(shell);
      switch (w.after) {
        case kGone:
          EXPECT_TRUE(quontest::PumpUntil([&] { return gone; })) << "left behind";
          break;
        case kHidden:
          // gone is asked first, so Viewable isn't called on a destroyed shell.
          EXPECT_TRUE(quontest::PumpUntil([&] { return gone || !quontest::Viewable(shell); }));
          break;
        case kStays:
          quontest::Pump();
          EXPECT_TRUE(quontest::Viewable(shell));
          break;
      }
      // The flag is a local variable of this round. A shell that lives on, such as the hidden
      // colour editor, would otherwise write to it when it is destroyed later.
      if (!gone) XtRemoveCallback(shell, XmNdestroyCallback, note, &gone);
      if (w.undone) {
        EXPECT_TRUE(w.undone()) << w.cancelAlso;
      }
      if (w.after == kStays) {
        /* Its own button ends it: the resource editor's Cancel, the
           attribute dialog's OK (its Cancel would put back a copy of the
           designed widget's record in place of the one the test holds). */
        quontest::PointerClick(Form() ? Button("Cancel") : shown(shell, "OK"));
        EXPECT_TRUE(quontest::PumpUntil([&] { return titled(w.title) == nullptr; }));
        // Only between the two rounds: the way to the window is prepared again, since ending it
        // may have closed what it opens from.
        if (round == 0 && w.openBefore && !w.openBefore()) break;
      }
    }
    // Clears up from the inside out: the attribute dialog is locked while the resource editor is
    // open, so that one has to go first.
    if (Form()) quontest::PointerClick(Button("Cancel"));
    quontest::PumpUntil([&] { return Form() == nullptr; });
    if (Widget attr = titled("Widget_Attribute")) quontest::PointerClick(shown(attr, "OK"));
    // The next row starts from a closed attribute dialog, so the test stops here if one is left
    // open.
    ASSERT_TRUE(quontest::PumpUntil([] { return VisDialog_OpenLevels() == 0; }));
  }
}

}  // namespace
