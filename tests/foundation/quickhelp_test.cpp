/*
 * Drives the quick help line and the Motif dialog boxes of the kit through real widgets, checking
 * what they show, how they are styled and when they go away. One fixture covers the help line,
 * whose current widget and language outlive a single test and are therefore reset at the end. The
 * other opens boxes under the form, looks them up by widget name, clicks their buttons and
 * compares the callbacks recorded in a Calls object. Pump runs between creating a widget and
 * inspecting or clicking it, so that pending X events are handled first.
 */
#include "foundation/quickhelp.h"
#include "foundation/catalogue.h"
#include "foundation/kittext.h"
#include "support/xtest.h"
#include "tests/foundation/kit_pointer.h"

#include <Xm/MessageB.h>
#include <Xm/SelectioB.h>
#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/Text.h>
#include <Xm/Form.h>
#include <X11/Shell.h>

#include <string>
#include <vector>

using kittest::FieldText;
using kittest::RealClick;
using quontest::Pump;

namespace {

class QuickHelpLine : public quontest::XTest {
 protected:
  // The language and the current line are shared beyond one test, so both are put back here. The
  // line is cleared before the base class tears down its widgets, leaving no current line that
  // refers to them.
  void TearDown() override {
    SetLanguage(1);
    SetQuickHelpLine(nullptr);
    XTest::TearDown();
  }
};

TEST_F(QuickHelpLine, NewLineIsCurrentAndShowsQuickhelpInEitherLanguage) {
  SetLanguage(0);
  Widget en = CreateQuickHelpLine(form_, nullptr, 0);
  EXPECT_EQ(GetQuickHelpLine(), en);
  EXPECT_STREQ(XtName(en), "Quickhelp");
  EXPECT_TRUE(XtIsManaged(en));
  EXPECT_EQ(FieldText(en), "Quickhelp");
  EXPECT_FALSE(XmTextFieldGetEditable(en));
  // The first line still exists when the second is created, so the next checks show that the
  // newest line takes over as current and that the text follows the language set at creation time.
  SetLanguage(1);
  Widget de = CreateQuickHelpLine(form_, nullptr, 0);
  EXPECT_EQ(GetQuickHelpLine(), de);
  EXPECT_EQ(FieldText(de), "Schnelle Hilfe");
}

TEST_F(QuickHelpLine, CallersArgumentsAreUsedButTheirArrayIsNotWritten) {
  // Exactly one argument and a marker behind it: nothing may be appended there.
  Arg args[2];
  XtSetArg(args[0], XmNcolumns, 17);
  XtSetArg(args[1], const_cast<char *>("marker"), 4711);
  Widget line = CreateQuickHelpLine(form_, args, 1);
  EXPECT_STREQ(args[1].name, "marker");
  EXPECT_EQ(args[1].value, 4711);
  // Motif stores the columns resource as a short, and XtVaGetValues writes exactly that size
  // through the pointer, so the variable's type must match.
  short columns = 0;
  XtVaGetValues(line, XmNcolumns, &columns, nullptr);
  EXPECT_EQ(columns, 17);
  // Starts as True, so the False expected below can only have come from the widget.
  Boolean cursor = True;
  XtVaGetValues(line, XmNcursorPositionVisible, &cursor, nullptr);
  EXPECT_FALSE(cursor);
}

TEST_F(QuickHelpLine, TextGoesOnlyIntoUsableLines) {
  Widget line = CreateQuickHelpLine(form_, nullptr, 0);
  Pump();
  ASSERT_EQ(IsQuickHelpLineUsable(line), 1);
  SetQuickHelpText(line, "shown");
  EXPECT_EQ(FieldText(line), "shown");
  EXPECT_EQ(GetQuickHelpLine(), line);

  // Writing to a null line is accepted, but it also clears the current line.
  SetQuickHelpText(nullptr, "nowhere");
  EXPECT_EQ(GetQuickHelpLine(), nullptr);

  // The null call above cleared the current line. Registering it again makes the null result at
  // the end of this step attributable to the write to an unmanaged line.
  SetQuickHelpLine(line);
  XtUnmanageChild(line);
  EXPECT_EQ(IsQuickHelpLineUsable(line), 0);
  SetQuickHelpText(line, "hidden");
  // The text from the first write is still there: "hidden" was dropped, not stored for later.
  EXPECT_EQ(FieldText(line), "shown");
  EXPECT_EQ(GetQuickHelpLine(), nullptr);

  // Managed but never realised: no window.
  Widget loose = XtVaCreateWidget("loose", xmFormWidgetClass, quontest::Toplevel(), nullptr);
  Widget unrealised = CreateQuickHelpLine(loose, nullptr, 0);
  EXPECT_EQ(IsQuickHelpLineUsable(unrealised), 0);
  // Destroying the form takes its child line with it, so the line needs no destroy call of its
  // own.
  XtDestroyWidget(loose);
  EXPECT_EQ(IsQuickHelpLineUsable(nullptr), 0);
}

TEST_F(QuickHelpLine, DefaultTextComesFromTheCatalogue) {
  Widget line = CreateQuickHelpLine(form_, nullptr, 0);
  Pump();
  SetQuickHelpDefault(line);
  EXPECT_EQ(FieldText(line), KitMessage(QH_DEFAULT));
}

TEST_F(QuickHelpLine, DestroyedCurrentLineIsForgotten) {
  Widget line = CreateQuickHelpLine(form_, nullptr, 0);
  SetQuickHelpLine(line);  // registering twice must not matter
  XtDestroyWidget(line);
  Pump();
  EXPECT_EQ(GetQuickHelpLine(), nullptr);
  // Passes on the null that the getter now returns, as a caller with no line left would; this must
  // neither crash nor bring a line back.
  SetQuickHelpText(GetQuickHelpLine(), "after");
  EXPECT_EQ(GetQuickHelpLine(), nullptr);
}

// ---- editor boxes -----------------------------------------------------------

struct Calls {
  std::vector<std::string> seen;
};

// The cast relies on the box handing over the client data unchanged; an entry in seen therefore
// proves both that the callback ran and that it received the right pointer.
void RecordOk(Widget, XtPointer data, XtPointer) { static_cast<Calls *>(data)->seen.push_back("ok"); }
void RecordCancel(Widget, XtPointer data, XtPointer) {
  static_cast<Calls *>(data)->seen.push_back("cancel");
}
void RecordHelp(Widget, XtPointer data, XtPointer) {
  static_cast<Calls *>(data)->seen.push_back("help");
}

class EditorBoxes : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
  }
  void TearDown() override {
    SetLanguage(1);
    XTest::TearDown();
  }
  // A missing box is recorded as a non-fatal failure and null is returned, so callers still need
  // their own ASSERT before using the result.
  Widget Box(const char *name) {
    Widget box = quontest::FindByName(form_, name);
    if (!box) ADD_FAILURE() << "no box " << name;
    return box;
  }
  // The title is a resource of the dialog shell, which is the parent of the box. It is copied into
  // a std::string, and a null title becomes an empty one.
  static std::string Title(Widget box) {
    XtPointer title = nullptr;
    XtVaGetValues(XtParent(box), XmNtitle, &title, nullptr);
    return title ? static_cast<char *>(title) : "";
  }
  // Judges by name lookup alone. A box that is merely unmanaged is still found, which is how
  // hiding and destroying are told apart.
  static bool Destroyed(Widget form, const char *name) {
    return quontest::FindByName(form, name) == nullptr;
  }
};

TEST_F(EditorBoxes, CheckErrorBoxLabelsAndClientData) {
  Calls calls;
  CheckErrorBox(form_, CHECK_ERROR, RecordOk, RecordCancel, RecordHelp, &calls);
  Pump();
  Widget box = Box("Warning");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Title(box), KitMessage(Attention));
  unsigned char style = 0;
  XtVaGetValues(box, XmNdialogStyle, &style, nullptr);
  EXPECT_EQ(style, XmDIALOG_FULL_APPLICATION_MODAL);
  Widget ok = XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON);
  Widget cancel = XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON);
  Widget help = XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON);
  EXPECT_EQ(quontest::GetLabelText(ok), KitMessage(CHECK_EDIT));
  EXPECT_EQ(quontest::GetLabelText(cancel), KitMessage(CHECK_IGNORE));
  EXPECT_EQ(quontest::GetLabelText(help), KitMessage(HELP));
  RealClick(help);
  RealClick(ok);
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"help", "ok"}));
  // Destroys the shell rather than the box, since the shell is the parent and takes the box with
  // it.
  XtDestroyWidget(XtParent(box));
  Pump();
}

TEST_F(EditorBoxes, CheckErrorBoxWithoutCallbacksIsDestroyedByEitherButton) {
  // Both rounds look for the same name, "Warning", so the box of the OK round must be gone before
  // the Cancel round can find its own.
  for (int button : {XmDIALOG_OK_BUTTON, XmDIALOG_CANCEL_BUTTON}) {
    CheckErrorBox(form_, CHECK_ERROR, nullptr, nullptr, nullptr, nullptr);
    Pump();
    Widget box = Box("Warning");
    ASSERT_NE(box, nullptr);
    RealClick(XmMessageBoxGetChild(box, button));
    EXPECT_TRUE(Destroyed(form_, "Warning")) << "button " << button;
  }
}

// With the same null callbacks CheckErrorBox destroys its box, whereas this one only unmanages it.
// The widget stays in existence, so the test destroys the shell itself.
TEST_F(EditorBoxes, EditorAttentionBoxWithoutCallbacksOnlyHides) {
  EditorAttentionBox(form_, EDIT_CANT_SAVE, nullptr, nullptr, nullptr, nullptr);
  Pump();
  Widget box = Box("Warning");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Title(box), KitMessage(Attention));
  EXPECT_EQ(quontest::GetLabelText(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON)),
            KitMessage(OK));
  RealClick(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_FALSE(Destroyed(form_, "Warning"));
  EXPECT_FALSE(XtIsManaged(box));
  XtDestroyWidget(XtParent(box));
  Pump();
}

TEST_F(EditorBoxes, EditorAttentionBoxPassesClientDataToEachCallback) {
  Calls calls;
  EditorAttentionBox(form_, WB_ASK_DELETE, RecordOk, RecordCancel, RecordHelp, &calls);
  Pump();
  Widget box = Box("Warning");
  ASSERT_NE(box, nullptr);
  RealClick(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON));
  // Help must leave the box on screen, otherwise this second click would have nothing to hit.
  RealClick(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"help", "cancel"}));
  XtDestroyWidget(XtParent(box));
  Pump();
}

TEST_F(EditorBoxes, SelectionBoxTakesItsChoiceOnlyFromTheList) {
  // The strings belong to the test and are freed right after the box is created, so the box has to
  // work from its own copies.
  XmString items[2] = {KitString("alpha"), KitString("beta")};
  Calls calls;
  Widget box = EditorSelectionBox(form_, EDIT_DIALOG_LIST, items, 2, OK, CANCEL, HELP, RecordOk,
                                  nullptr, nullptr, &calls);
  for (XmString s : items) XmStringFree(s);
  Pump();
  EXPECT_STREQ(XtName(box), "Selection");
  EXPECT_EQ(Title(box), KitMessage(SELECTION));
  EXPECT_FALSE(XtIsManaged(XmSelectionBoxGetChild(box, XmDIALOG_APPLY_BUTTON)));
  EXPECT_EQ(quontest::GetLabelText(XmSelectionBoxGetChild(box, XmDIALOG_SELECTION_LABEL)),
            KitMessage(SELECTION));
  Widget text = XmSelectionBoxGetChild(box, XmDIALOG_TEXT);
  Boolean editable = True;
  XtVaGetValues(text, XmNeditable, &editable, nullptr);
  EXPECT_FALSE(editable);
  int count = 0;
  XtVaGetValues(box, XmNlistItemCount, &count, nullptr);
  EXPECT_EQ(count, 2);

  Widget list = XmSelectionBoxGetChild(box, XmDIALOG_LIST);
  // List positions count from 1, so 2 picks "beta". True makes the list run its selection
  // callback, which carries the item into the read-only text field.
  XmListSelectPos(list, 2, True);
  Pump();
  // Returns an allocated copy, to be released with XtFree.
  char *chosen = XmTextFieldGetString(text);
  EXPECT_STREQ(chosen, "beta");
  XtFree(chosen);
  RealClick(XmSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
  // The box outlives an OK click that has a caller's callback, which lets it be managed again for
  // the Cancel step.
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"ok"}));
  // Cancel without a callback of the caller's destroys the box.
  XtManageChild(box);
  Pump();
  RealClick(XmSelectionBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  EXPECT_TRUE(Destroyed(form_, "Selection"));
}

TEST_F(EditorBoxes, NamedSelectionBoxIsModelessAndNamed) {
  Widget box = EditorNamedSelectionBox(form_, EDIT_DIALOG_LIST, "FunctionList", nullptr, 0, OK,
                                       CANCEL, HELP, nullptr, nullptr, nullptr, nullptr);
  Pump();
  EXPECT_STREQ(XtName(box), "FunctionList");
  // XmDIALOG_MODELESS is 0, so a start value of 0 would pass even if nothing were written. The -1
  // for the item count below serves the same purpose.
  unsigned char style = 0xff;
  XtVaGetValues(box, XmNdialogStyle, &style, nullptr);
  EXPECT_EQ(style, XmDIALOG_MODELESS);
  int count = -1;
  XtVaGetValues(box, XmNlistItemCount, &count, nullptr);
  EXPECT_EQ(count, 0);
  // No callback was given for OK, so the click destroys the box, as Cancel does in the test above.
  RealClick(XmSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_TRUE(Destroyed(form_, "FunctionList"));
}

}  // namespace
