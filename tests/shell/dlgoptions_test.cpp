/*
 * These tests drive the dialog options window as a user would and check both what it shows and
 * what it writes into the project's dialog records. The fixture opens the window, finds its
 * fields, buttons and toggles by widget name, and keeps them in members that the tests read and
 * set. Opening without a record makes a new dialog on OK, and opening with one edits it. A second
 * opening is refused while the window is up, so a test closes it, or lets OK or Cancel do so,
 * before calling Open again.
 */
#include "shell/dlgoptions.h"

#include "designer/editor.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "shell/mainwindow.h"
#include "support/listtext.h"
#include "mainparts.h"

#include <X11/keysym.h>
#include <Xm/MessageB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <string>
#include <vector>

namespace {

using quontest::ChildrenNamed;
using quontest::Pump;


// Holds the handles of the window opened last. They go stale once it closes, so a test that
// reopens the window must go through Open, which looks them all up again.
class DialogOptions : public quontest::MainParts {
 protected:
  // The window is closed first, while the parent it was created on still exists; the base fixture
  // is taken down after that.
  void TearDown() override {
    DialogOptions_Close();
    quontest::MainParts::TearDown();
  }
  // Widgets of the same name are told apart by position only, so a widget added to or moved in the
  // window shifts these indices. The size checks catch a changed count but not a changed order. A
  // failed ASSERT here leaves just this helper, and the calling test carries on with members that
  // may be unset. A null dlg asks for a new dialog; mode 1 is the parameter mode that
  // ParameterModeStoresOnCancelAndClose tests.
  void Open(DlgRec *dlg, int mode = 0) {
    ASSERT_NE(DialogOptions_Create(root_, dlg, mode), nullptr);
    Pump();
    Widget shell = GetDialogOptionsShell();
    work_ = quontest::FindByName(shell, "VariablenMain");
    ASSERT_NE(work_, nullptr);
    std::vector<Widget> texts = ChildrenNamed(work_, "text");
    ASSERT_EQ(texts.size(), 3u);
    title_ = texts[0];
    id_ = texts[1];
    par_ = texts[2];
    std::vector<Widget> sizes = ChildrenNamed(work_, "textField");
    ASSERT_EQ(sizes.size(), 2u);
    width_ = sizes[0];
    height_ = sizes[1];
    buttons_ = ChildrenNamed(work_, "pushButton");
    ASSERT_EQ(buttons_.size(), 8u);  // doku, header, init, finit, html, ok, cancel, help
    std::vector<Widget> frames = ChildrenNamed(work_, "frame");
    ASSERT_EQ(frames.size(), 2u);
    // The first frame holds the root types, the second the styles. As the tests show, types_[0]
    // stands for type 1002, types_[1] for 1003 and types_[2] for 1005.
    types_ = ChildrenNamed(XtNameToWidget(frames[0], "Radio"), "toggle");
    styles_ = ChildrenNamed(XtNameToWidget(frames[1], "Radio"), "toggle");
    ASSERT_EQ(types_.size(), 3u);
    ASSERT_EQ(styles_.size(), 7u);
  }
  // Motif returns an allocated copy of the text, so it is copied into the string before XtFree
  // releases it. The class check is needed because the sizes are XmTextField widgets while the
  // other fields may be XmText, and each has its own call.
  std::string Get(Widget w) {
    char *s = XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
    std::string out = s;
    XtFree(s);
    return out;
  }
  void Put(Widget w, const char *text) {
    if (XmIsTextField(w))
      XmTextFieldSetString(w, const_cast<char *>(text));
    else
      XmTextSetString(w, const_cast<char *>(text));
  }
  bool Set(Widget t) { return XmToggleButtonGetState(t); }
  // Index 5 follows the button order listed in Open; Cancel is index 6 in the same list.
  void Ok() { quontest::Click(buttons_[5]); }
  // The text of the one message box that is up over the options, or "".
  std::string BoxText() {
    Widget shell = GetDialogOptionsShell();
    std::vector<Widget> boxes = Boxes(shell);
    // Message boxes may hang on the options shell or on the root widget, so the root is searched
    // when the shell has none. If several are up, the last in the list counts.
    if (boxes.empty()) boxes = Boxes(root_);
    return boxes.empty() ? "" : quontest::MessageText(boxes.back());
  }
  // A dialog with its root container (type 1003) and frame.
  DlgRec *Dialog(const char *name, int typ = 1003) {
    DlgRec *dlg = NewDialog(name);
    dlg->Title = DbgStrdup(name, __FILE__, __LINE__);
    dlg->Width = 300;
    dlg->Height = 200;
    CtRec *ct = NewContainer();
    ct->Self = NewWidget(nullptr);
    ct->Self->Typ = typ;
    ct->Self->Owner = ct;
    ct->Self->ID = DbgStrdup(name, __FILE__, __LINE__);
    ct->Frame = NewWidget(nullptr);
    // The same frame type that the window gives to a dialog it creates, as
    // FirstNewDialogFromTheTitle checks.
    ct->Frame->Typ = 24;
    ct->Frame->Owner = ct;
    dlg->Containers = ct;
    AddDialog(dlg);
    return dlg;
  }
  Widget work_ = nullptr, title_ = nullptr, id_ = nullptr, par_ = nullptr, width_ = nullptr,
         height_ = nullptr;
  std::vector<Widget> buttons_, types_, styles_;
};

// Follows a new dialog from the defaults on screen to the finished record. Only the title is
// typed, so the name, the identifiers and the sizes must all be derived.
TEST_F(DialogOptions, FirstNewDialogFromTheTitle) {
  PrjRec *prj = Project();
  Open(nullptr);
  EXPECT_FALSE(XtIsSensitive(GetMainMenuBar()));
  // The autosave lock is held for as long as the window is open; the last check of this test sees
  // it released after OK.
  EXPECT_EQ(prj->Options->AutoSaveLocked, 1);
  EXPECT_EQ(Get(width_), "500");
  EXPECT_EQ(Get(height_), "500");
  EXPECT_TRUE(Set(styles_[0]));  // main: the project has no dialog yet
  EXPECT_TRUE(Set(types_[1]));   // dynamic
  // Documentation, init, finit and HTML belong to a dialog that does not exist yet, so they are
  // off. The header belongs to the project and stays available.
  for (int i : {0, 2, 3, 4}) EXPECT_FALSE(XtIsSensitive(buttons_[i])) << i;
  EXPECT_TRUE(XtIsSensitive(buttons_[1]));
  Put(title_, "Main window");
  Ok();
  EXPECT_EQ(GetDialogOptionsShell(), nullptr);
  DlgRec *dlg = prj->Dialogs;
  ASSERT_NE(dlg, nullptr);
  // The name is the title without its blank: "Main window" becomes "Mainwindow". The root takes
  // the name as its ID and the frame adds "Frame" to it.
  EXPECT_STREQ(dlg->Name, "Mainwindow");
  EXPECT_STREQ(dlg->Title, "Main window");
  EXPECT_EQ(dlg->Width, 500);
  EXPECT_EQ(dlg->Height, 500);
  EXPECT_EQ(dlg->Main, 1);
  EXPECT_EQ(dlg->Stat, 1);
  EXPECT_EQ(dlg->ResD, 1);
  EXPECT_EQ(dlg->DefPos, 1);
  EXPECT_EQ(dlg->NoShell, 0);
  EXPECT_EQ(GetCurrentDialog(), dlg);
  ASSERT_NE(dlg->Containers, nullptr);
  WidRec *root = dlg->Containers->Self;
  WidRec *frame = dlg->Containers->Frame;
  ASSERT_NE(root, nullptr);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(root->Typ, 1003);
  EXPECT_STREQ(root->ID, "Mainwindow");
  EXPECT_EQ(root->Owner, dlg->Containers);
  // The root container's right and bottom edges follow the dialog's width and height, here the
  // untouched default of 500.
  EXPECT_EQ(root->Right, 500);
  EXPECT_EQ(root->Bottom, 500);
  EXPECT_EQ(frame->Typ, 24);
  EXPECT_STREQ(frame->ID, "MainwindowFrame");
  EXPECT_NE(root->ResName, nullptr);  // the type filled in its defaults
  EXPECT_NE(dlg->Thumb, nullptr);
  EXPECT_EQ(prj->Options->AutoSaveLocked, 0);
}

/* The Project Header button of a dialog's options opens the project's
   header, titled as the project header in the builder's language whichever
   dialog's options opened it, not with the dialog's name. */
TEST_F(DialogOptions, TheProjectHeaderIsTitledAsTheProjectsHeader) {
  PrjRec *prj = Project();
  DlgRec *dlg = Dialog("Hello");
  for (const auto &l : {std::make_pair(0, "Project Header"), std::make_pair(1, "Projektkopf")}) {
    SCOPED_TRACE(l.second);
    SetLanguage(l.first);
    Open(dlg);
    quontest::Click(buttons_[1]);
    Pump();
    ASSERT_NE(prj->HeaderEd, nullptr);
    EXPECT_EQ(prj->HeaderEd->kind, EDIT_HEADER);
    char *title = nullptr;
    XtVaGetValues(prj->HeaderEd->shell, XmNtitle, &title, nullptr);
    EXPECT_STREQ(title, l.second);
    // The editor is discarded and the pointer cleared so that the second language has to open a
    // new one. A leftover pointer would satisfy the null check and show the title of the first
    // pass.
    EditDiscard(prj->HeaderEd);
    prj->HeaderEd = nullptr;
    DialogOptions_Close();
    Pump();
  }
}

// With a main dialog already present, a new one does not start as main. Choosing main for it
// anyway takes the mark away from the first, so that a project keeps one main dialog.
TEST_F(DialogOptions, RowColumnRootAndLaterMainDialog) {
  PrjRec *prj = Project();
  DlgRec *first = Dialog("First");
  first->Main = 1;
  Open(nullptr);
  EXPECT_FALSE(Set(styles_[0]));
  Put(title_, "Second");
  // The last True makes Motif run the toggle's callbacks, as a click would. Without it the picture
  // would change but the window would not react.
  XmToggleButtonSetState(types_[2], True, True);
  XmToggleButtonSetState(styles_[0], True, True);
  // Choosing the main style switches the parameter field off.
  EXPECT_FALSE(XtIsSensitive(par_));
  Ok();
  // The new dialog is appended behind the existing one, so the head of the list stays the same.
  DlgRec *second = first->Next;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Containers->Self->Typ, 1005);
  EXPECT_STREQ(second->Containers->Self->ID, "Second");
  EXPECT_EQ(second->Main, 1);
  EXPECT_EQ(first->Main, 0);
  EXPECT_EQ(prj->Dialogs, first);
}

// Each row breaks one rule, and OK must answer with the matching message, leave the window open
// and add nothing to the project.
TEST_F(DialogOptions, RefusedInputsKeepTheDialogOpen) {
  PrjRec *prj = Project();
  DlgRec *other = Dialog("Other");
  WidRec *w = NewWidget(nullptr);
  w->Typ = 1;
  w->Owner = other->Containers;
  // The clash here is with a derived name: no widget is called Foo, yet a dialog Foo is refused
  // because Foo_Create is taken. The widget Taken below covers the direct clash.
  w->ID = DbgStrdup("Foo_Create", __FILE__, __LINE__);
  AddWidget(w);
  WidRec *taken = NewWidget(nullptr);
  taken->Typ = 1;
  taken->Owner = other->Containers;
  taken->ID = DbgStrdup("Taken", __FILE__, __LINE__);
  AddWidget(taken);
  struct Case {
    const char *title, *id, *width, *height;
    long message;
  } cases[] = {
      {"", "X", "500", "500", ENTER_TEXT},
      {"T", "Other", "500", "500", WARNING_DIALOGID_EXIST},
      {"T", "Foo", "500", "500", NOT_VALID_DIALOG_NAME},
      {"T", "Taken", "500", "500", NOT_VALID_DIALOG_NAME},
      {"T", "X", "0", "500", DIALOG_SIZE_RANGE},
      {"T", "X", "500", "5000", DIALOG_SIZE_RANGE},
      {"T", "X", "", "500", DIALOG_SIZE_RANGE},
      {"T", "X", "-3", "500", DIALOG_SIZE_RANGE},
  };
  Open(nullptr);
  // One window serves all rows, so every row writes all four fields and nothing is left over from
  // the row before.
  for (const Case &c : cases) {
    Put(title_, c.title);
    Put(id_, c.id);
    Put(width_, c.width);
    Put(height_, c.height);
    Ok();
    ASSERT_NE(GetDialogOptionsShell(), nullptr) << c.id;
    EXPECT_EQ(BoxText(), GetMessageNl(c.message)) << c.id << " " << c.width;
    // The shell around each box is destroyed, not just the box, so that BoxText finds only the
    // message of the next row.
    for (Widget box : Boxes(GetDialogOptionsShell())) XtDestroyWidget(XtParent(box));
    Pump();
  }
  EXPECT_EQ(other->Next, nullptr);
  EXPECT_EQ(prj->Dialogs, other);
}

// An insertion is accepted or refused as a whole: "4a" leaves the field empty instead of keeping
// the 4. The field is emptied first because it opens with the default 500.
TEST_F(DialogOptions, TheSizeTakesDigitsOnly) {
  Project();
  Open(nullptr);
  XmTextFieldSetString(width_, const_cast<char *>(""));
  XmTextFieldInsert(width_, 0, const_cast<char *>("4a"));
  EXPECT_EQ(Get(width_), "");
  XmTextFieldInsert(width_, 0, const_cast<char *>("640"));
  EXPECT_EQ(Get(width_), "640");
}

// Saving a dialog under its own name must not count as a duplicate. A later rename changes Name
// and Title but leaves the root container's ID at "A".
TEST_F(DialogOptions, EditingKeepsRootIdentifierAndAcceptsOwnName) {
  PrjRec *prj = Project();
  DlgRec *a = Dialog("A");
  a->Par = DbgStrdup("int x", __FILE__, __LINE__);
  a->Mod = 1;
  Open(a);
  EXPECT_EQ(Get(id_), "A");
  EXPECT_EQ(Get(width_), "300");
  EXPECT_EQ(Get(par_), "int x");
  EXPECT_TRUE(Set(types_[1]));
  // Mod set to 1 in the record shows up as the third style toggle.
  EXPECT_TRUE(Set(styles_[2]));
  for (int i : {0, 2, 3, 4}) EXPECT_TRUE(XtIsSensitive(buttons_[i])) << i;
  // The same name: its creation function belongs to this dialog.
  Put(width_, "640");
  Ok();
  EXPECT_EQ(GetDialogOptionsShell(), nullptr);
  EXPECT_EQ(a->Width, 640);
  EXPECT_EQ(a->Containers->Self->Right, 640);
  SetMainWindowSensitive();
  Open(a);
  Put(id_, "Renamed");
  Put(title_, "New title");
  Ok();
  EXPECT_STREQ(a->Name, "Renamed");
  EXPECT_STREQ(a->Title, "New title");
  EXPECT_STREQ(a->Containers->Self->ID, "A");
  EXPECT_EQ(prj->Dialogs, a);
  EXPECT_EQ(a->Next, nullptr);
}

// The type change is confirmed in a box of its own and written to the record at once, so
// cancelling the options afterwards does not take it back: the type goes from 1003 to 1002 and
// stays there.
TEST_F(DialogOptions, TypeChangeAnsweredOkHoldsEvenAfterCancel) {
  Project();
  DlgRec *a = Dialog("A");
  Open(a);
  XmToggleButtonSetState(types_[0], True, True);
  std::vector<Widget> boxes = Boxes(root_);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(quontest::MessageText(boxes[0]), GetMessageNl(AB_CHANGE_CONTAINER));
  // The second button is labelled "Ok" and changes the type at once.
  Widget second = XmMessageBoxGetChild(boxes[0], XmDIALOG_CANCEL_BUTTON);
  EXPECT_EQ(quontest::GetLabelText(second), "Ok");
  quontest::Click(second);
  EXPECT_EQ(a->Containers->Self->Typ, 1002);
  quontest::Click(buttons_[6]);  // Cancel
  EXPECT_EQ(GetDialogOptionsShell(), nullptr);
  EXPECT_TRUE(XtIsSensitive(GetMainMenuBar()));
  EXPECT_EQ(a->Containers->Self->Typ, 1002);

  // Answered with the first button ("Cancel"), the toggles go back.
  Open(a);
  // The record is now at 1002, which is types_[0], so asking for types_[1] is a change again and
  // brings up the question.
  XmToggleButtonSetState(types_[1], True, True);
  boxes = Boxes(root_);
  ASSERT_EQ(boxes.size(), 1u);
  quontest::Click(XmMessageBoxGetChild(boxes[0], XmDIALOG_OK_BUTTON));
  EXPECT_EQ(a->Containers->Self->Typ, 1002);
  EXPECT_TRUE(Set(types_[0]));
  EXPECT_FALSE(Set(types_[1]));

  // Escape answers as the close box does, with "Cancel", not the "Ok" in
  // the middle.
  XmToggleButtonSetState(types_[1], True, True);
  boxes = Boxes(root_);
  ASSERT_EQ(boxes.size(), 1u);
  // The key press needs a box that is on screen with the pointer over it, so the test waits for
  // the box before moving the pointer and tapping Escape.
  ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(boxes[0]); }));
  quontest::PointerTo(boxes[0], 5, 5);
  quontest::KeyTap(XK_Escape);
  EXPECT_TRUE(quontest::PumpUntil([&] { return Boxes(root_).empty(); }));
  EXPECT_EQ(a->Containers->Self->Typ, 1002);
  EXPECT_TRUE(Set(types_[0]));
  EXPECT_FALSE(Set(types_[1]));
}

// The refused call returns null and leaves the open window as the current one.
TEST_F(DialogOptions, SecondOpenDoesNothing) {
  Project();
  Open(nullptr);
  Widget shell = GetDialogOptionsShell();
  EXPECT_EQ(DialogOptions_Create(root_, nullptr, 0), nullptr);
  EXPECT_EQ(GetDialogOptionsShell(), shell);
}

// In mode 1 the main menu stays usable and the parameter text is stored however the window is
// left, whether by Cancel or by the window manager's close request.
TEST_F(DialogOptions, ParameterModeStoresOnCancelAndClose) {
  Project();
  DlgRec *a = Dialog("A");
  Open(a, 1);
  EXPECT_TRUE(XtIsSensitive(GetMainMenuBar()));
  Put(par_, "Widget parent");
  quontest::Click(buttons_[6]);
  EXPECT_EQ(GetDialogOptionsShell(), nullptr);
  EXPECT_STREQ(a->Par, "Widget parent");
  Open(a, 1);
  Put(par_, "int n");
  quontest::SendCloseRequest(XtParent(work_) ? GetDialogOptionsShell() : nullptr);
  EXPECT_EQ(GetDialogOptionsShell(), nullptr);
  EXPECT_STREQ(a->Par, "int n");
}

// A root type without a toggle gives a warning on stderr and leaves all three type toggles off.
// Capturing has to start before Open, since the warning is written while the window is built.
TEST_F(DialogOptions, UnknownRootTypeWarns) {
  Project();
  DlgRec *a = Dialog("Box", 2001);
  testing::internal::CaptureStderr();
  Open(a);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("UNKNOWN DIALOG TYPE in AbDialog"), std::string::npos) << err;
  for (Widget t : types_) EXPECT_FALSE(Set(t));
}

}  // namespace

namespace {

// Every switch shows its whole label inside its frame, in both languages.
TEST_F(DialogOptions, TheSwitchesShowTheirWholeLabels) {
  Project();
  for (int language : {0, 1}) {
    SetLanguage(language);
    Open(nullptr);
    // The toggle's parent is the radio box, and the parent of that is the frame.
    Widget frame = XtParent(XtParent(styles_[0]));
    Position fx = 0, fy = 0;
    // Frame and toggles are both translated to root window coordinates, because their own
    // positions are relative to different parents and could not be compared.
    XtTranslateCoords(frame, 0, 0, &fx, &fy);
    Dimension fw = 0;
    XtVaGetValues(frame, XmNwidth, &fw, nullptr);
    for (Widget t : styles_) {
      // The preferred width is what the toggle needs for its label. A smaller actual width would
      // cut the text, and a right edge x + w beyond fx + fw would run out of the frame.
      XtWidgetGeometry pref = {};
      XtQueryGeometry(t, nullptr, &pref);
      Dimension w = 0;
      XtVaGetValues(t, XmNwidth, &w, nullptr);
      Position x = 0, y = 0;
      XtTranslateCoords(t, 0, 0, &x, &y);
      std::string label = quontest::GetLabelText(t);
      EXPECT_GE(w, pref.width) << language << " " << label;
      EXPECT_LE(x + w, fx + fw) << language << " " << label;
    }
    // Without closing here, the Open of the second language would be refused.
    DialogOptions_Close();
    Pump();
  }
  SetLanguage(0);
}

}  // namespace
