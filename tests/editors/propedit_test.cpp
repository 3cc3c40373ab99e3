// The editors the attribute dialog opens on its widget: the attachment of
// one side, the event handlers and the quick-help text, driven through
// their controls on the private Xvfb.
#include <gtest/gtest.h>

#include <set>

#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include "../designer/designer_fixture.h"
#include "designer/qhelp.h"
#include "editors/propedit.h"
#include "shell/funcstore.h"
#include "support/listtext.h"

namespace {

using namespace designertest;
using quontest::Pump;

// Drives the attachment editor, the event-handler editor and the quick-help dialog through their
// own controls and checks what they leave in the widget record. A test opens an editor through
// Keep, which notes its shell and listens for its destruction, then works on children found by
// name or label, pumps the events and reads the Att, Events or Qhelp_name of b_. The event tests
// also hand the editor a list widget whose lines must follow the records. Whatever editor is still
// open at the end is destroyed before the designer fixture goes down.
class PropEditTest : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    // b is the widget being edited; a and c exist so that the attachment editor has siblings to
    // offer.
    a_ = Put(root_, W("a"));
    b_ = Put(root_, W("b"));
    Put(root_, W("c"));
  }
  void TearDown() override {
    // Editors closed by their buttons are already in gone_ and must not be destroyed a second
    // time. This has to happen while gone_ still exists, because the destroy callbacks write to
    // it.
    for (Widget s : shells_)
      if (!gone_.count(s)) XtDestroyWidget(s);
    Pump();
    DesignerTest::TearDown();
  }
  // The editor's form, remembering its shell for the tear-down; the
  // destruction of both is recorded as Xt reports it, so no test reads a
  // widget Xt has freed.
  Widget Keep(Widget form) {
    if (form) {
      for (Widget w : {form, XtParent(form)}) {
        // Xt may place a new widget at the address of a freed one. Without the erase the new
        // editor would count as gone from the start, and the tear-down would leave its shell
        // alone.
        gone_.erase(w);
        XtAddCallback(w, XmNdestroyCallback, RecordGoneCb, &gone_);
      }
      shells_.push_back(XtParent(form));
    }
    Pump();
    return form;
  }
  // Static because Xt calls it without an object; the set arrives as the client data given in
  // Keep.
  static void RecordGoneCb(Widget w, XtPointer gone, XtPointer) {
    static_cast<std::set<Widget> *>(gone)->insert(w);
  }
  // A plain name finds only a direct child of the form, while a leading "*" finds the name at any
  // depth.
  static Widget Child(Widget form, const char *path) { return XtNameToWidget(form, path); }
  // Whether a label below the form shows the text.
  static bool Shows(Widget form, const std::string &text) {
    // Push buttons are a subclass of labels in Motif, so they are left out explicitly; otherwise a
    // button's caption would pass as a label.
    for (Widget w : Descendants(form))
      if (XtIsSubclass(w, xmLabelWidgetClass) && !XtIsSubclass(w, xmPushButtonWidgetClass) &&
          quontest::GetLabelText(w) == text)
        return true;
    return false;
  }
  // Only the pointer's value is compared, so this works after the form has been freed.
  bool Gone(Widget form) const { return gone_.count(form) != 0; }
  static std::string Field(Widget w) {
    // Motif returns a copy that the caller has to free, so it is taken into the string first.
    char *t = XmTextFieldGetString(w);
    std::string s = t ? t : "";
    XtFree(t);
    return s;
  }
  WidRec *a_ = nullptr, *b_ = nullptr;
  std::vector<Widget> shells_;
  std::set<Widget> gone_;
};

/* ---- attachment editor ------------------------------------------------ */

class AttachTest : public PropEditTest {
 protected:
  // Opening is not free of effects: a side without a record gets a blank one linked at once,
  // before any button is pressed.
  Widget Open(WidRec *w, int side) { return Keep(Attachments_Create(main_, w, side)); }
  // The option menu's button of that label.
  static Widget Choice(Widget form, const char *label) {
    // The buttons of an option menu live in its separate submenu, so they are looked up there and
    // not below the form.
    Widget menu = nullptr;
    XtVaGetValues(Child(form, "rowColumn"), XmNsubMenuId, &menu, nullptr);
    return Labelled(menu, label);
  }
  static void Choose(Widget form, const char *label) {
    quontest::ChooseFromOptionMenu(Child(form, "rowColumn"), Choice(form, label));
  }
  static Widget Chosen(Widget form) {
    Widget w = nullptr;
    // The menu history names the button chosen last, which is the one the option menu displays.
    XtVaGetValues(Child(form, "rowColumn"), XmNmenuHistory, &w, nullptr);
    return w;
  }
  static int Scale(Widget form) {
    int v = 0;
    XmScaleGetValue(Child(form, "scale"), &v);
    return v;
  }
  static Widget Text(Widget form) { return Child(form, "textField"); }
  static Widget List(Widget form) { return Child(form, "*list"); }
  static void Press(Widget form, const char *label) { quontest::Click(Labelled(form, label)); }
  // Builds a record for a test to hang into Att. The record and its identifier are allocated
  // separately, so whoever releases it has to free WidId first, as OkByChoice does.
  AttRec *Att(int type, int offset, int position, const char *id = nullptr) {
    AttRec *a = DBG_NEW(AttRec);
    a->Type = type;
    a->Offset = offset;
    a->Position = position;
    a->WidId = id ? S(id) : nullptr;
    return a;
  }
};

TEST_F(AttachTest, ASideWithoutAttachmentGetsABlankRecordThatOkDrops) {
  Widget form = Open(b_, ATT_LEFT);
  ASSERT_NE(form, nullptr);
  ASSERT_NE(b_->Att[ATT_LEFT], nullptr);
  // Type 0 is what the editor shows as XmATTACH_SELF. That choice uses no offset, sibling or text,
  // so all three controls are insensitive.
  EXPECT_EQ(b_->Att[ATT_LEFT]->Type, 0);
  EXPECT_EQ(quontest::GetLabelText(Chosen(form)), "XmATTACH_SELF");
  for (Widget w : {Child(form, "scale"), List(form), Text(form)}) EXPECT_FALSE(XtIsSensitive(w));
  // Cancel keeps the blank record.
  Press(form, "Cancel");
  Pump();
  EXPECT_TRUE(Gone(form));
  ASSERT_NE(b_->Att[ATT_LEFT], nullptr);
  // Opened again it shows the same; OK unlinks it.
  form = Open(b_, ATT_LEFT);
  EXPECT_EQ(quontest::GetLabelText(Chosen(form)), "XmATTACH_SELF");
  EXPECT_FALSE(XtIsSensitive(Child(form, "scale")));
  Press(form, "Take changes");
  Pump();
  EXPECT_EQ(b_->Att[ATT_LEFT], nullptr);
  // At once OK: no attachment either.
  form = Open(b_, ATT_RIGHT);
  Press(form, "Take changes");
  Pump();
  EXPECT_EQ(b_->Att[ATT_RIGHT], nullptr);
}

TEST_F(AttachTest, PositionRecordOpensWithOffsetInTheFieldAndTakesDigitsOnly) {
  // For type 9 the text field holds Offset and the scale holds Position. With the form attachments
  // it is the scale that supplies Offset.
  b_->Att[ATT_TOP] = Att(9, 30, 5);
  Widget form = Open(b_, ATT_TOP);
  EXPECT_EQ(quontest::GetLabelText(Chosen(form)), "XmATTACH_POSITION");
  EXPECT_EQ(Field(Text(form)), "30");
  EXPECT_EQ(Scale(form), 5);
  EXPECT_TRUE(Shows(form, "Widget position"));
  // Digits only in position mode.
  XmTextFieldSetInsertionPosition(Text(form), 2);
  // "1x" shows that an insertion is refused as a whole; its digit is not picked out.
  for (const char *refused : {"-", "a", "1x"}) {
    XmTextFieldInsert(Text(form), 2, const_cast<char *>(refused));
    EXPECT_EQ(Field(Text(form)), "30") << refused;
  }
  // Inserted behind "30" the digit makes 305, which OK stores as Offset, while the 7 on the scale
  // becomes Position.
  XmTextFieldInsert(Text(form), 2, const_cast<char *>("5"));
  EXPECT_EQ(Field(Text(form)), "305");
  XmScaleSetValue(Child(form, "scale"), 7);
  Press(form, "Take changes");
  Pump();
  ASSERT_NE(b_->Att[ATT_TOP], nullptr);
  EXPECT_EQ(b_->Att[ATT_TOP]->Type, 9);
  EXPECT_EQ(b_->Att[ATT_TOP]->Offset, 305);
  EXPECT_EQ(b_->Att[ATT_TOP]->Position, 7);
}

// A stored position below zero is shown as it is and OK keeps it untouched.
TEST_F(AttachTest, ANegativeStoredPositionIsShownAndKept) {
  // The minus sign could not be typed in position mode, yet the stored -20 has to get into the
  // field when the editor opens, and the scale has to reach below zero to show -5.
  b_->Att[ATT_TOP] = Att(9, -20, -5);
  Widget form = Open(b_, ATT_TOP);
  EXPECT_EQ(Field(Text(form)), "-20");
  EXPECT_EQ(Scale(form), -5);
  Press(form, "Take changes");
  Pump();
  ASSERT_NE(b_->Att[ATT_TOP], nullptr);
  EXPECT_EQ(b_->Att[ATT_TOP]->Offset, -20);
  EXPECT_EQ(b_->Att[ATT_TOP]->Position, -5);
}

TEST_F(AttachTest, ChoicesEmptyOrKeepTheFieldAndAPickedSiblingIsStoredAtOnce) {
  b_->Att[ATT_LEFT] = Att(9, 30, 5);
  Widget form = Open(b_, ATT_LEFT);
  // In widget mode the same field holds a sibling's identifier, so the number 30 must not be left
  // standing in it.
  Choose(form, "XmATTACH_WIDGET");
  EXPECT_EQ(Field(Text(form)), "");  // leaving position mode empties it
  EXPECT_TRUE(Shows(form, "Attach widget"));
  XmTextFieldInsert(Text(form), 0, const_cast<char *>("-"));  // any text outside position mode
  EXPECT_EQ(Field(Text(form)), "-");
  XmTextFieldSetString(Text(form), const_cast<char *>(""));
  // The list offers the siblings, sorted; picking one stores it at once.
  EXPECT_EQ(quontest::ListItems(List(form)), (std::vector<std::string>{"a", "c"}));
  // True makes the list run its selection callback, as a click would. The callback fills the field
  // and the record, which is why WidId is checked before OK is pressed.
  XmListSelectPos(List(form), 1, True);
  EXPECT_EQ(Field(Text(form)), "a");
  EXPECT_STREQ(b_->Att[ATT_LEFT]->WidId, "a");
  // FORM keeps the identifier in the (insensitive) field and the record.
  Choose(form, "XmATTACH_FORM");
  EXPECT_FALSE(XtIsSensitive(Text(form)));
  EXPECT_EQ(Field(Text(form)), "a");
  // The 12 replaces the old offset of 30, since form mode takes Offset from the scale.
  XmScaleSetValue(Child(form, "scale"), 12);
  Press(form, "Take changes");
  Pump();
  EXPECT_EQ(b_->Att[ATT_LEFT]->Type, 4);
  EXPECT_EQ(b_->Att[ATT_LEFT]->Offset, 12);
  EXPECT_STREQ(b_->Att[ATT_LEFT]->WidId, "a");
}

TEST_F(AttachTest, OkByChoice) {
  // When linked is false, OK is expected to remove the record, and type and offset are not looked
  // at.
  struct Case {
    const char *choice;
    int type;
    bool linked;
    int offset;
  } cases[] = {
      {"XmATTACH_NONE", 8, true, 40},          // keeps the old offset
      {"XmATTACH_OPPOSITE_FORM", 5, true, 0},  // the scale's value
      {"XmATTACH_WIDGET", 0, false, 0},        // no sibling: dropped
      {"XmATTACH_SELF", 0, false, 0},
  };
  for (const Case &c : cases) {
    // The previous case may have left its record linked; it is freed here because the next line
    // but one overwrites the pointer.
    if (AttRec *old = b_->Att[ATT_BOTTOM]) {
      DbgFree(old->WidId, __FILE__, __LINE__);
      DbgFree(old, __FILE__, __LINE__);
    }
    // Each case starts from offset 40 and later sets the scale to 0. An offset of 40 afterwards
    // means the scale was ignored, 0 means it was read.
    b_->Att[ATT_BOTTOM] = Att(4, 40, 0);
    Widget form = Open(b_, ATT_BOTTOM);
    Choose(form, c.choice);
    XmScaleSetValue(Child(form, "scale"), 0);
    Press(form, "Take changes");
    Pump();
    EXPECT_TRUE(Gone(form)) << c.choice;
    if (!c.linked) {
      EXPECT_EQ(b_->Att[ATT_BOTTOM], nullptr) << c.choice;
      continue;
    }
    ASSERT_NE(b_->Att[ATT_BOTTOM], nullptr) << c.choice;
    EXPECT_EQ(b_->Att[ATT_BOTTOM]->Type, c.type) << c.choice;
    EXPECT_EQ(b_->Att[ATT_BOTTOM]->Offset, c.offset) << c.choice;
  }
}

TEST_F(AttachTest, TheTopSideOffersTheMenuBarInARootWithOne) {
  // The menu bar hangs on the dialog and not among the children of root_, so it can get into the
  // list only by special treatment of the top side. The left side is the counter-check.
  dlg_->MenuBar = Menu("PulldownMenu");
  Widget top = Open(b_, ATT_TOP);
  EXPECT_EQ(quontest::ListItems(List(top)), (std::vector<std::string>{"PulldownMenu", "a", "c"}));
  Press(top, "Cancel");
  Widget left = Open(b_, ATT_LEFT);
  EXPECT_EQ(quontest::ListItems(List(left)), (std::vector<std::string>{"a", "c"}));
  Press(left, "Cancel");
  Pump();
}

TEST_F(AttachTest, AutomaticFreesTheSideAndResetsTheLiveWidget) {
  // The right side: Motif's form holds an unattached left side at the form.
  root_->Self->Typ = 1003;
  b_->Att[ATT_RIGHT] = Att(4, 25, 0);
  // Qualified because AttachTest has an Open of its own that hides it. The record is set before
  // this call so that the live widget is built with the attachment.
  DesignerTest::Open();
  ASSERT_TRUE(b_->Live);
  // The resource is an unsigned char and XtVaGetValues writes exactly that size through the
  // pointer, so the variable must have this type.
  unsigned char before = 0;
  XtVaGetValues(b_->Live, XmNrightAttachment, &before, nullptr);
  EXPECT_EQ(before, XmATTACH_FORM);
  Widget form = Open(b_, ATT_RIGHT);
  // Takes effect without "Take changes": both the record and the constraint of the live widget are
  // reset.
  Press(form, "Automatic");
  Pump();
  EXPECT_EQ(b_->Att[ATT_RIGHT], nullptr);
  unsigned char after = 0;
  XtVaGetValues(b_->Live, XmNrightAttachment, &after, nullptr);
  EXPECT_EQ(after, XmATTACH_NONE);
}

/* ---- event-handler editor --------------------------------------------- */

class EventTest : public PropEditTest {
 protected:
  void SetUp() override {
    PropEditTest::SetUp();
    // The editor reports its work in this list, one line of the form "function-mask" for each
    // handler.
    list_ = XmCreateScrolledList(main_, const_cast<char *>("events"), nullptr, 0);
    XtManageChild(list_);
  }
  void TearDown() override {
    // Motif returns the list itself from XmCreateScrolledList; its parent is the scrolled window,
    // and destroying that takes the list along.
    XtDestroyWidget(XtParent(list_));
    PropEditTest::TearDown();
  }
  // The second argument tells a new handler (1, no line) from an existing one (0, with the line
  // that names it).
  Widget OpenNew() { return Keep(EventDialog_Create(main_, 1, list_, b_, nullptr)); }
  Widget OpenLine(const char *line) { return Keep(EventDialog_Create(list_, 0, list_, b_, line)); }
  void AddLine(const char *line) {
    XmString s = XmStringCreateLocalized(const_cast<char *>(line));
    // Position 0 appends at the end. The list keeps its own copy of the string.
    XmListAddItem(list_, s, 0);
    XmStringFree(s);
  }
  static void Pick(Widget form, const char *list, const char *item) {
    Widget l = Child(form, list);
    XmString s = XmStringCreateLocalized(const_cast<char *>(item));
    // True runs the selection callback, so the editor learns of the choice as it would from a
    // click.
    XmListSelectItem(l, s, True);
    XmStringFree(s);
  }
  static void Press(Widget form, const char *label) { quontest::Click(Labelled(form, label)); }
  // The text of the editor's warning box, which is then closed.
  std::string Message(Widget form) {
    Widget shell = XtParent(form);
    // Runs from the newest popup back to the oldest. The index is unsigned, so it is tested before
    // it is decremented and the body still sees 0.
    for (Cardinal i = shell->core.num_popups; i-- > 0;) {
      Widget s = shell->core.popup_list[i];
      // A shell marked for destruction can stay in the popup list for a while and must not be
      // taken for the current warning.
      if (s->core.being_destroyed) continue;
      if (Widget box = XtNameToWidget(s, "messageBox1")) {
        std::string text = quontest::MessageText(box);
        XtDestroyWidget(s);
        Pump();
        return text;
      }
    }
    // No warning gives an empty text, so a test expecting a message fails in its comparison.
    return "";
  }
  std::vector<std::string> Handlers() {
    std::vector<std::string> out;
    // Gives the handlers in record order as "name-mask:data:CTD". Null client data appears as
    // "(null)", which keeps it apart from an empty text.
    for (EvRec *e = b_->Events; e; e = e->Next)
      out.push_back(std::string(e->Name) + "-" + e->Mask + ":" + (e->Data ? e->Data : "(null)") +
                    ":" + std::to_string(e->CTD));
    return out;
  }
  Widget list_ = nullptr;
};

TEST_F(EventTest, NewHandlersAreCheckedAndListed) {
  // Without event-handler functions the list is empty and OK names it.
  Widget form = OpenNew();
  EXPECT_TRUE(quontest::ListItems(Child(form, "*list1")).empty());
  EXPECT_EQ(quontest::ListItems(Child(form, "*list2")).size(), 26u);
  EXPECT_EQ(quontest::ListItems(Child(form, "*list2"))[1], "KeyPressMask");
  // A new handler has nothing to delete yet. toggleButton2 is on at the start, which goes with the
  // CTD of 0 stored further down; toggleButton1 is the one that gives 1.
  EXPECT_FALSE(XtIsSensitive(Labelled(form, "Delete")));
  EXPECT_TRUE(XmToggleButtonGetState(Child(form, "*toggleButton2")));
  Press(form, "Ok");
  EXPECT_EQ(Message(form), "Please select one eventname\nfrom the eventlist to the left.\n");
  EXPECT_FALSE(Gone(form));
  Press(form, "Cancel");
  Pump();

  AddFunc(prj_, "onKey", nullptr, 1);
  AddFunc(prj_, "Another", nullptr, 1);
  // Its last argument is 0, so this function must not show up in the list of event handlers.
  AddFunc(prj_, "plain", nullptr, 0);
  form = OpenNew();
  EXPECT_EQ(quontest::ListItems(Child(form, "*list1")),
            (std::vector<std::string>{"Another", "onKey"}));
  Pick(form, "*list1", "onKey");
  Press(form, "Ok");
  EXPECT_EQ(Message(form), "Please select on event mask\nfrom the list to the right.\n");
  // The function picked before the warning is still selected, so adding the mask completes the
  // choice.
  Pick(form, "*list2", "KeyPressMask");
  Press(form, "Ok");
  Pump();
  EXPECT_TRUE(Gone(form));
  // Client data left untouched is stored as an empty text, not as null.
  EXPECT_EQ(Handlers(), (std::vector<std::string>{"onKey-KeyPressMask::0"}));
  EXPECT_EQ(quontest::ListItems(list_), (std::vector<std::string>{"onKey-KeyPressMask"}));

  // The same pair again: refused, nothing added.
  form = OpenNew();
  // A handler is identified by function and mask together; the same function with another mask is
  // allowed, as the editing test shows.
  Pick(form, "*list1", "onKey");
  Pick(form, "*list2", "KeyPressMask");
  Press(form, "Ok");
  EXPECT_EQ(Message(form),
            "Unable to create event:\n\nThe event with the seleceted event-mask\nalready exists.\n");
  EXPECT_EQ(Handlers().size(), 1u);
  Press(form, "Cancel");
  Pump();
}

// The warning's close box ends it as its buttons do: it is gone, not left
// hidden, and the editor takes input again.
TEST_F(EventTest, TheWarningsCloseBoxEndsIt) {
  Widget form = OpenNew();
  Press(form, "Ok");
  Widget warning = nullptr;
  // Message is not used here because it would destroy the box, and this test needs to see it end
  // by itself.
  for (Cardinal i = 0; i < XtParent(form)->core.num_popups; i++)
    if (XtNameToWidget(XtParent(form)->core.popup_list[i], "messageBox1"))
      warning = XtParent(form)->core.popup_list[i];
  ASSERT_NE(warning, nullptr);
  ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(warning); }));
  // A flag of its own is needed because gone_ tracks only the editor's form and shell, not its
  // popups.
  bool gone = false;
  XtAddCallback(
      warning, XmNdestroyCallback,
      [](Widget, XtPointer flag, XtPointer) { *static_cast<bool *>(flag) = true; }, &gone);
  // By default a Motif dialog shell is merely unmapped on such a request, so the test waits for
  // the destroy callback and not for the window to disappear.
  quontest::SendCloseRequest(warning);
  EXPECT_TRUE(quontest::PumpUntil([&] { return gone; })) << "the warning was left behind";
  EXPECT_FALSE(Gone(form));
  Press(form, "Cancel");
  Pump();
}

TEST_F(EventTest, EditingKeepsOrMovesTheRecordAndItsLine) {
  AddFunc(prj_, "onKey", nullptr, 1);
  AddEventHandler(b_, "onKey", "x", "KeyPressMask", 0);
  AddEventHandler(b_, "onKey", "y", "ExposureMask", 1);  // first in the list
  // Lines are appended while records are put in front, so the list and b_->Events run in opposite
  // order from here on. The checks below compare both.
  AddLine("onKey-KeyPressMask");
  AddLine("onKey-ExposureMask");

  // Client data and True only: the record stays where it was.
  Widget form = OpenLine("onKey-KeyPressMask");
  // The line is split at the minus: the function goes into one field, the mask into the other.
  EXPECT_EQ(Field(Child(form, "textField1")), "onKey");
  EXPECT_EQ(Field(Child(form, "textField2")), "KeyPressMask");
  EXPECT_EQ(Field(Child(form, "*textField2")), "KeyPressMask");
  // Two fields are called textField2. The one directly below the form shows the mask, the one
  // inside frame1 holds the client data, so the frame has to be named to reach it.
  XmTextFieldSetString(Child(form, "*frame1*textField2"), const_cast<char *>(""));
  XmToggleButtonSetState(Child(form, "*toggleButton1"), True, True);
  Press(form, "Ok");
  Pump();
  // Function and mask did not change, so the record is edited in place: "x" becomes empty, CTD
  // goes from 0 to 1, and it stays second.
  EXPECT_EQ(Handlers(), (std::vector<std::string>{"onKey-ExposureMask:y:1", "onKey-KeyPressMask::1"}));
  EXPECT_EQ(quontest::ListItems(list_),
            (std::vector<std::string>{"onKey-KeyPressMask", "onKey-ExposureMask"}));

  // Another mask: a new record in front, the old one gone, its line last.
  form = OpenLine("onKey-KeyPressMask");
  EXPECT_EQ(Field(Child(form, "*frame1*textField2")), "");
  // Only the mask is picked. The function, the empty client data and the CTD of 1 are carried over
  // from what the editor shows, which gives "onKey-ButtonPressMask::1".
  Pick(form, "*list2", "ButtonPressMask");
  Press(form, "Ok");
  Pump();
  EXPECT_EQ(Handlers(),
            (std::vector<std::string>{"onKey-ButtonPressMask::1", "onKey-ExposureMask:y:1"}));
  EXPECT_EQ(quontest::ListItems(list_),
            (std::vector<std::string>{"onKey-ExposureMask", "onKey-ButtonPressMask"}));
}

TEST_F(EventTest, DeleteAsksFirstAndALineWithoutMinusOpensEmpty) {
  AddFunc(prj_, "onKey", nullptr, 1);
  AddEventHandler(b_, "onKey", nullptr, "KeyPressMask", 0);
  AddLine("onKey-KeyPressMask");
  Widget form = OpenLine("onKey-KeyPressMask");
  Press(form, "Delete");
  Pump();
  // Searches anew on each call, since the second press of Delete needs the question open at that
  // moment and not a pointer kept from the first.
  auto question = [&] {
    Widget shell = XtParent(form);
    for (Cardinal i = shell->core.num_popups; i-- > 0;)
      if (!shell->core.popup_list[i]->core.being_destroyed)
        if (Widget box = XtNameToWidget(shell->core.popup_list[i], "messageDialog")) return box;
    // The cast gives both returns the same type, which the deduced return type of the lambda
    // requires.
    return static_cast<Widget>(nullptr);
  };
  ASSERT_NE(question(), nullptr);
  quontest::Click(XmMessageBoxGetChild(question(), XmDIALOG_CANCEL_BUTTON));
  Pump();
  // Declining the question leaves both the record and the editor as they were.
  EXPECT_EQ(Handlers().size(), 1u);
  EXPECT_FALSE(Gone(form));
  Press(form, "Delete");
  Pump();
  quontest::Click(XmMessageBoxGetChild(question(), XmDIALOG_OK_BUTTON));
  Pump();
  // Confirming ends the editor and removes the record together with its line.
  EXPECT_TRUE(Gone(form));
  EXPECT_TRUE(Handlers().empty());
  EXPECT_TRUE(quontest::ListItems(list_).empty());

  // Without a minus there is no function or mask to show. OK then closes the editor without the
  // warning that a new handler would bring.
  form = OpenLine("nominus");
  EXPECT_EQ(Field(Child(form, "textField1")), "");
  Press(form, "Ok");
  Pump();
  EXPECT_TRUE(Gone(form));
}

TEST_F(EventTest, OneEditorAtATime) {
  Widget first = OpenNew();
  ASSERT_NE(first, nullptr);
  // Called directly and not through Keep, because a null result is expected while the first editor
  // is open. Once that one is gone, a new editor can be opened again.
  EXPECT_EQ(EventDialog_Create(main_, 1, list_, b_, nullptr), nullptr);
  Press(first, "Cancel");
  Pump();
  EXPECT_NE(OpenNew(), nullptr);
}

/* ---- quick-help dialog ------------------------------------------------ */

TEST_F(PropEditTest, QuickHelpTextIsTakenOnOkOnly) {
  Widget form = Keep(QhelpCreate(main_, b_));
  ASSERT_NE(form, nullptr);
  Widget field = Child(form, "textField");
  EXPECT_EQ(Field(field), "");
  // The focus arrives only after events have been handled, so it is waited for.
  EXPECT_TRUE(quontest::PumpUntil([&] { return XmGetFocusWidget(form) == field; }));
  // Runs the action that Return triggers in a text field. It moves the focus to Ok and leaves the
  // dialog open.
  XtCallActionProc(field, "activate", nullptr, nullptr, 0);
  Pump();
  EXPECT_EQ(XmGetFocusWidget(form), Labelled(form, "Ok"));
  XmTextFieldSetString(field, const_cast<char *>("Saves \"all\""));
  quontest::Click(Labelled(form, "Ok"));
  Pump();
  EXPECT_TRUE(Gone(form));
  // The quotes are stored as typed, without any escaping in the record.
  EXPECT_STREQ(b_->Qhelp_name, "Saves \"all\"");

  // Cancel keeps the text; OK on an empty field leaves none.
  form = Keep(QhelpCreate(main_, b_));
  EXPECT_EQ(Field(Child(form, "textField")), "Saves \"all\"");
  XmTextFieldSetString(Child(form, "textField"), const_cast<char *>("other"));
  quontest::Click(Labelled(form, "Cancel"));
  Pump();
  EXPECT_STREQ(b_->Qhelp_name, "Saves \"all\"");
  form = Keep(QhelpCreate(main_, b_));
  XmTextFieldSetString(Child(form, "textField"), const_cast<char *>(""));
  // An empty field counts as an answer: OK clears the earlier text instead of leaving it in place.
  quontest::Click(Labelled(form, "Ok"));
  Pump();
  EXPECT_EQ(QStringNonEmpty(b_->Qhelp_name), nullptr);
}

}  // namespace
