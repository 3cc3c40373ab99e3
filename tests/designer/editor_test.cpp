/*
 * Runs the text editor through its whole life: opening on an element of the project, typing,
 * saving, the questions it asks, and closing. The fixture makes a project with one dialog, one
 * button with a callback and one function, and the tests compare the model with the text widget
 * before and after each step. While an editor is open the model points to it, for example through
 * cb_->CodeEd, and closing sets that pointer back to null, so many tests use it to tell whether
 * the editor has closed. Questions are found below the shell of the editor that asked. Some tests
 * click with a real pointer under twm as well, because stacking order decides there what a person
 * can reach.
 */
#include "designer/editor.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/gensource.h"
#include "model/delete.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/stacking.h"
#include "support/twm.h"
#include "support/xtest.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/MessageB.h>
#include <Xm/Text.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

using namespace treetest;

std::string Shown(EditorRec *ed) {
  char *t = XmTextGetString(ed->text);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

// Inserting through Motif runs the widget's change callbacks, so the editor takes the text for a
// person's typing.
void Type(EditorRec *ed, const char *text) {
  XmTextInsert(ed->text, XmTextGetLastPosition(ed->text), const_cast<char *>(text));
}

// A file that can't be opened reads as "", the same as an empty one, so callers check the content
// and not just equality.
std::string FileText(const std::string &path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Widget Box(Widget shell, const char *name) { return quontest::NewestBox(shell, name); }

// The Motif names don't match the labels. In "Changes not saved!" OK is "Save now", CANCEL is
// "Discard" and HELP is "Cancel"; in the syntax warning OK is "Edit" and CANCEL is "Save".
Widget Button(Widget box, unsigned char which) { return XmMessageBoxGetChild(box, which); }

/* A current project in a scratch directory: dialog "main" with a push
   button "ok" that has the callback "OkCb" (no code), one function. */
class Editor : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    main_ = quontest::MainWindowForm();
    prj_ = Prj();
    prj_->ProDir = S((dir_.Path() + "/").c_str());
    prj_->ProName = S("calc");
    dlg_ = Append(&prj_->Dialogs, Dlg("main"));
    dlg_->Containers = Ct("form");
    ok_ = Put(dlg_->Containers, W("ok"));
    cb_ = AddCb(ok_, Cb("OkCb"));
    Functions(prj_, {"static int sum(int a, int b) \n{\n  return a + b;\n}\n"});
    SetCurrentProject(prj_);
  }
  void TearDown() override {
    SetCurrentProject(nullptr);
    DiscardProject(prj_);
    quontest::Pump();
    XTest::TearDown();
  }
  /* twm over the main window's shell while `twm` holds it, when asked for. */
  void RunTwm(bool underTwm, std::optional<quontest::Twm> *twm) {
    if (!underTwm) return;
    // The window manager needs the shell, while main_ is a form somewhere below it.
    Widget top = main_;
    while (!XtIsShell(top)) top = XtParent(top);
    twm->emplace(top);
    // A failure here ends just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
    // as well. The caller's optional owns twm and ends it when it leaves scope, at the end of each
    // round.
    ASSERT_TRUE((*twm)->Running());
  }
  EditorRec *OpenCallback(int line = -1) {
    return EditCreate(main_, "OkCb", ok_, EDIT_CALLBACK, line, EDIT_CONTEXT_DESIGNER);
  }
  quontest::TempDir dir_;
  quontest::EnvOverride quon_{"QUON", getenv("QUON_SOURCE_DIR") ? getenv("QUON_SOURCE_DIR") : ""};
  Widget main_ = nullptr;
  PrjRec *prj_ = nullptr;
  DlgRec *dlg_ = nullptr;
  WidRec *ok_ = nullptr;
  CbRec *cb_ = nullptr;
};

TEST_F(Editor, EmptyCallbackShowsItsSkeletonAndClosesWithoutAsking) {
  EditorRec *ed = OpenCallback();
  ASSERT_NE(ed, nullptr);
  quontest::Pump();
  // The third parameter's type depends on the widget class, so the expected text asks the
  // generator for it and uses the general struct when it has none.
  char *cbs = GenCallbackStructType(WT_PUSH, cb_);
  std::string expected = std::string("static void OkCb(Widget parent, XtPointer data, ") +
                         (cbs ? cbs : "XmAnyCallbackStruct") + " *cbs) \n{\n\n}\n";
  DBG_FREE(cbs);
  EXPECT_EQ(Shown(ed), expected);
  EXPECT_EQ(cb_->CodeEd, ed);
  EditClose(ed); /* closed at once: no question waits for an answer */
  EXPECT_EQ(cb_->CodeEd, nullptr);
  // The skeleton is shown but not stored: looking at an empty callback must leave it without code.
  EXPECT_EQ(cb_->Code, nullptr);
}

TEST_F(Editor, ASecondRequestRaisesTheOpenEditor) {
  EditorRec *ed = OpenCallback();
  quontest::Pump();
  // Taken while the first editor is up; the second request must not add a live shell to it.
  Cardinal shells = main_->core.num_popups;
  EXPECT_EQ(OpenCallback(), ed);
  quontest::Pump();
  // Shells being destroyed can still stand in the popup list, so they are left out of the count.
  int live = 0;
  for (Cardinal i = 0; i < main_->core.num_popups; i++)
    live += !main_->core.popup_list[i]->core.being_destroyed;
  EXPECT_LE(live, static_cast<int>(shells));
  EXPECT_EQ(EditRaise(ed), 1);
  EditDestroy(ed);
}

// The counter stands at 1 after loading and falls to 0 with the first real change, which is what
// makes EditClose ask. Discard then closes the editor and leaves the stored code as it was.
TEST_F(Editor, ChangesAskBeforeClosingAndDiscardKeepsTheModel) {
  DBG_REPLACE(&cb_->Code, "static void OkCb(Widget w, XtPointer d, XtPointer c)\n{\n}\n");
  EditorRec *ed = OpenCallback();
  quontest::Pump();
  EXPECT_EQ(ed->changeCounter, 1); /* loading lowered it once */
  Type(ed, "x");
  EXPECT_EQ(ed->changeCounter, 0);
  EditClose(ed);
  quontest::Pump();
  Widget box = Box(ed->shell, "messageDialog");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box), "\nChanges not saved!\n\nSave file now ?\n");
  EXPECT_EQ(quontest::GetLabelText(Button(box, XmDIALOG_OK_BUTTON)), "Save now");
  EXPECT_EQ(quontest::GetLabelText(Button(box, XmDIALOG_CANCEL_BUTTON)), "Discard");
  quontest::Click(Button(box, XmDIALOG_CANCEL_BUTTON));
  EXPECT_EQ(cb_->CodeEd, nullptr);
  EXPECT_STREQ(cb_->Code, "static void OkCb(Widget w, XtPointer d, XtPointer c)\n{\n}\n");
}

TEST_F(Editor, SaveNowStoresTheCodeAndCloses) {
  EditorRec *ed = OpenCallback();
  quontest::Pump();
  // The braces balance and the function is still called OkCb, so saving meets neither the syntax
  // warning nor a rename, and one click both stores and closes.
  XmTextSetString(ed->text, const_cast<char *>("static void OkCb(Widget w, XtPointer d, XtPointer c)\n{\n  exit(0);\n}\n"));
  EditClose(ed);
  quontest::Pump();
  Widget box = Box(ed->shell, "messageDialog");
  ASSERT_NE(box, nullptr);
  quontest::Click(Button(box, XmDIALOG_OK_BUTTON));
  EXPECT_EQ(cb_->CodeEd, nullptr);
  EXPECT_STREQ(cb_->Code, "static void OkCb(Widget w, XtPointer d, XtPointer c)\n{\n  exit(0);\n}\n");
}

/* A callback's code and documentation, both changed, closed together as
   the callback editor's OK closes them: two questions at one place, each
   answering for its own editor, both answered by a person's clicks, with
   and without a window manager. The newest, the documentation's, is in
   front: its Cancel takes it away and leaves that editor; then the code's
   comes to the front, over that editor, and its Save now saves and closes
   the code. The documentation asks again, and Discard closes it unsaved. */
TEST_F(Editor, TwoQuestionsAtOnceEachAnswerForTheirOwnEditor) {
  /* A click reaches the button only where nothing lies over it. */
  auto click = [](Widget button) {
    // Waiting gives the raise time to take effect; if the button stays covered, the message names
    // the windows in the way.
    EXPECT_TRUE(quontest::PumpUntil([&] { return quontest::WindowsOver(button).empty(); }))
        << XtName(button) << " covered by "
        << testing::PrintToString(quontest::WindowsOver(button));
    quontest::PointerClick(button);
  };
  for (bool underTwm : {false, true}) {
    SCOPED_TRACE(underTwm ? "under twm" : "without a window manager");
    std::optional<quontest::Twm> twm;
    ASSERT_NO_FATAL_FAILURE(RunTwm(underTwm, &twm));
    // The first round saved code into the callback. Freeing and clearing it lets the second round
    // start from the skeleton again.
    DBG_FREE(cb_->Code);
    cb_->Code = nullptr;
    EditorRec *code = OpenCallback();
    EditorRec *doc = EditCreate(main_, "OkCb", ok_, EDIT_CALLBACK_DOKU, -1, EDIT_CONTEXT_DESIGNER);
    ASSERT_TRUE(code && doc);
    // Both texts must be on the screen before anything is typed or asked, since the stacking of
    // the questions is part of the test.
    ASSERT_TRUE(quontest::PumpUntil([&] {
      return quontest::Viewable(code->text) && quontest::Viewable(doc->text);
    }));
    Type(code, "/* counted */\n");
    Type(doc, "adds one");
    EditClose(code);
    EditClose(doc);
    Widget codeBox = nullptr, docBox = nullptr;
    // Both boxes carry the same name, so each is looked up below its own editor's shell.
    ASSERT_TRUE(quontest::PumpUntil([&] {
      codeBox = Box(code->shell, "messageDialog");
      docBox = Box(doc->shell, "messageDialog");
      return codeBox && docBox && quontest::Viewable(codeBox) && quontest::Viewable(docBox);
    }));
    // The HELP button is this question's Cancel: the box goes, and the documentation's editor
    // stays open with its text unsaved.
    click(Button(docBox, XmDIALOG_HELP_BUTTON));
    EXPECT_TRUE(quontest::PumpUntil([&] { return !Box(doc->shell, "messageDialog"); }));
    EXPECT_EQ(cb_->DokuEd, doc) << "Cancel closed the documentation";
    click(Button(codeBox, XmDIALOG_OK_BUTTON));
    EXPECT_TRUE(quontest::PumpUntil([&] { return cb_->CodeEd == nullptr; }))
        << "Save now left the code open";
    ASSERT_NE(cb_->Code, nullptr) << "not saved";
    // A search and not a comparison, because the typed comment follows the skeleton that was
    // already in the text.
    EXPECT_NE(std::string(cb_->Code).find("/* counted */"), std::string::npos) << cb_->Code;
    ASSERT_EQ(cb_->DokuEd, doc);
    EditClose(doc);
    ASSERT_TRUE(quontest::PumpUntil([&] { return (docBox = Box(doc->shell, "messageDialog")); }));
    click(Button(docBox, XmDIALOG_CANCEL_BUTTON));
    EXPECT_TRUE(quontest::PumpUntil([&] { return cb_->DokuEd == nullptr; }))
        << "Discard left the documentation open";
    EXPECT_EQ(cb_->Doku, nullptr);
  }
}

/* A second close request while "Changes not saved!" is up brings that
   question to the front instead of asking again, with and without a window
   manager: one Cancel takes the one question away, and the next request
   asks anew. */
TEST_F(Editor, ASecondCloseRequestRaisesTheQuestionThatIsUp) {
  // Counts the questions that are up, skipping shells already on their way out. NewestBox returns
  // a single box and could not reveal a second one behind it.
  auto questions = [](EditorRec *ed) {
    int n = 0;
    for (Cardinal i = 0; i < ed->shell->core.num_popups; i++) {
      Widget shell = ed->shell->core.popup_list[i];
      Widget box = shell->core.being_destroyed ? nullptr : XtNameToWidget(shell, "messageDialog");
      n += box && XtIsManaged(box);
    }
    return n;
  };
  for (bool underTwm : {false, true}) {
    SCOPED_TRACE(underTwm ? "under twm" : "without a window manager");
    std::optional<quontest::Twm> twm;
    ASSERT_NO_FATAL_FAILURE(RunTwm(underTwm, &twm));
    EditorRec *ed = OpenCallback();
    ASSERT_NE(ed, nullptr);
    ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(ed->text); }));
    Type(ed, "/* typed */");
    EditClose(ed);
    Widget box = nullptr;
    ASSERT_TRUE(quontest::PumpUntil([&] {
      box = Box(ed->shell, "messageDialog");
      return box && quontest::Viewable(box);
    }));
    // Puts the editor over its own question, so the second close request has something to bring
    // back to the front.
    XRaiseWindow(XtDisplay(ed->shell), XtWindow(ed->shell));
    EditClose(ed);
    quontest::Pump();
    EXPECT_EQ(1, questions(ed));
    Widget cancel = Button(box, XmDIALOG_HELP_BUTTON);
    EXPECT_TRUE(quontest::PumpUntil([&] { return quontest::WindowsOver(cancel).empty(); }))
        << "covered by " << testing::PrintToString(quontest::WindowsOver(cancel));
    quontest::PointerClick(cancel);
    EXPECT_TRUE(quontest::PumpUntil([&] { return questions(ed) == 0; }));
    EXPECT_EQ(cb_->CodeEd, ed) << "Cancel closed the editor";
    // Cancel must also make the editor forget the old question; otherwise this request would try
    // to raise a box that is gone.
    EditClose(ed);
    ASSERT_TRUE(quontest::PumpUntil([&] { return questions(ed) == 1; })) << "not asked again";
    // The third question is still up here. The editor is destroyed without an answer, and the Pump
    // finishes that before the next round opens another.
    EditDestroy(ed);
    quontest::Pump();
  }
}

TEST_F(Editor, FailedSyntaxCheckOffersEditAndSave) {
  EditorRec *ed = OpenCallback();
  quontest::Pump();
  // Two braces open and one closes, so the check finds the end of the text while still inside the
  // function.
  const char *broken = "static void OkCb(Widget w, XtPointer d, XtPointer c)\n{\n  if (a) {\n    b();\n}\n";
  XmTextSetString(ed->text, const_cast<char *>(broken));
  EditSave(ed);
  quontest::Pump();
  Widget box = Box(ed->shell, "Warning");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box), "Syntax check failed!");
  EXPECT_EQ(quontest::GetLabelText(Button(box, XmDIALOG_OK_BUTTON)), "Edit");
  EXPECT_EQ(quontest::GetLabelText(Button(box, XmDIALOG_CANCEL_BUTTON)), "Save");
  // The text has five lines, each with its newline, so reading to the end leaves the count at 6.
  EXPECT_EQ(ed->startLine, 6); /* the check read to the end */
  EXPECT_EQ(cb_->Code, nullptr);
  quontest::Click(Button(box, XmDIALOG_OK_BUTTON));
  EXPECT_EQ(cb_->CodeEd, ed); /* still editing */

  // Saving again without a correction must give the same warning once more, this time to take its
  // other answer.
  EditSave(ed);
  quontest::Pump();
  box = Box(ed->shell, "Warning");
  ASSERT_NE(box, nullptr);
  quontest::Click(Button(box, XmDIALOG_CANCEL_BUTTON)); /* save anyway */
  // Save stores the unbalanced text unchanged and, unlike Edit, closes the editor.
  EXPECT_STREQ(cb_->Code, broken);
  EXPECT_EQ(cb_->CodeEd, nullptr);
}

// Saving a callback's code renames the callback only when its own function
// got another name: macros and helpers before it are not its function.
TEST_F(Editor, CallbackCodeWithHelpersBeforeItsFunctionKeepsItsName) {
  const std::string helpers =
      "#define TWICE(x) ((x) * 2)\n"
      "static const char *open = \"/*\";\n"
      "static int helper(int x) { return TWICE(x); }\n";
  EditorRec *ed = OpenCallback();
  quontest::Pump();
  const std::string kept = helpers + "static void OkCb(Widget w, XtPointer d, XtPointer c)\n{\n}\n";
  XmTextSetString(ed->text, const_cast<char *>(kept.c_str()));
  // EditSaveText reports its outcome and leaves the editor open, so one editor can go through all
  // three saves.
  EXPECT_EQ(EditSaveText(ed), EDIT_SAVED);
  EXPECT_STREQ(cb_->Name, "OkCb");
  EXPECT_STREQ(ed->name, "OkCb");
  EXPECT_EQ(cb_->Code, kept);
  const std::string renamed =
      helpers + "static void LeaveCb(Widget w, XtPointer d, XtPointer c)\n{\n}\n";
  XmTextSetString(ed->text, const_cast<char *>(renamed.c_str()));
  EXPECT_EQ(EditSaveText(ed), EDIT_SAVED);
  EXPECT_STREQ(cb_->Name, "LeaveCb");
  EXPECT_STREQ(ed->name, "LeaveCb");
  EXPECT_EQ(cb_->Code, renamed);
  // A name the generated program defines itself is refused.
  XmTextSetString(
      ed->text, const_cast<char *>("static void main(Widget w, XtPointer d, XtPointer c)\n{\n}\n"));
  // A refused rename saves nothing at all: the callback keeps both the name and the code of the
  // save before.
  EXPECT_EQ(EditSaveText(ed), EDIT_RENAME_REFUSED);
  quontest::Pump();
  Widget box = Box(ed->shell, "Warning");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box), GetMessage(CALLBACK_NAME_PROGRAM));
  quontest::Click(Button(box, XmDIALOG_OK_BUTTON));
  EXPECT_STREQ(cb_->Name, "LeaveCb");
  EXPECT_EQ(cb_->Code, renamed);
  EditDestroy(ed);
}

TEST_F(Editor, FunctionRenameChecksNamesAndRenamesItsDocumentation) {
  EditorRec *code = EditCreate(main_, "sum", nullptr, EDIT_FUNCTION, -1, EDIT_CONTEXT_MAIN);
  EditorRec *doku = EditCreate(main_, "sum", nullptr, EDIT_FUNCTION_DOKU, -1, EDIT_CONTEXT_MAIN);
  quontest::Pump();
  ASSERT_EQ(prj_->FuncCodeEd[0], code);
  ASSERT_EQ(prj_->FuncDokuEd[0], doku);
  // The function has no documentation yet, so the editor offers a text that already holds the
  // parameters.
  EXPECT_NE(Shown(doku).find("int a, int b"), std::string::npos) << Shown(doku);

  // The project has a widget called "ok", and a function may not share its name.
  XmTextSetString(code->text, const_cast<char *>("static int ok(int a, int b) \n{\n  return a + b;\n}\n"));
  EXPECT_EQ(EditSaveText(code), EDIT_RENAME_REFUSED);
  quontest::Pump();
  Widget box = Box(code->shell, "Warning");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box), "A widget with this name already exist !");
  EXPECT_STREQ(prj_->FuncCode[0], "static int sum(int a, int b) \n{\n  return a + b;\n}\n");

  XmTextSetString(code->text, const_cast<char *>("static int add(int a, int b) \n{\n  return a + b;\n}\n"));
  // The new name reaches the documentation's editor too, though nothing was saved there. Without
  // that, its title and its next save would still go by "sum".
  EXPECT_EQ(EditSaveText(code), EDIT_SAVED);
  EXPECT_STREQ(code->name, "add");
  EXPECT_STREQ(doku->name, "add");
  EXPECT_STREQ(prj_->FuncCode[0], "static int add(int a, int b) \n{\n  return a + b;\n}\n");
  EditDestroy(doku);
  EditDestroy(code);
  EXPECT_EQ(prj_->FuncCodeEd[0], nullptr);
  EXPECT_EQ(prj_->FuncDokuEd[0], nullptr);
}

// A function's text of directives alone (macros shared with the functions
// after it) has no name: it is saved where it stands, and so is its
// documentation, with no question and no rename; a head saved later names
// the function and both its editors again.
TEST_F(Editor, AFunctionTextOfDirectivesAloneIsSavedWithoutAName) {
  EditorRec *code = EditCreate(main_, "sum", nullptr, EDIT_FUNCTION, -1, EDIT_CONTEXT_MAIN);
  EditorRec *doku = EditCreate(main_, "sum", nullptr, EDIT_FUNCTION_DOKU, -1, EDIT_CONTEXT_MAIN);
  quontest::Pump();
  const std::string directives = "#define SUM_F(x) ((x) + 1)\n#define SUM_N 2\n";
  // The second text has a comment between the directives, which must not be taken for a function
  // head either.
  for (const std::string &text : {directives, directives + "/* more */\n#define SUM_M 3\n"}) {
    XmTextSetString(code->text, const_cast<char *>(text.c_str()));
    EXPECT_EQ(EditSaveText(code), EDIT_SAVED);
    EXPECT_EQ(Box(code->shell, "Warning"), nullptr);
    EXPECT_STREQ(prj_->FuncCode[0], text.c_str());
    // GetFuncName takes a writable buffer, so it works on a copy and the expected text stays
    // intact.
    std::string copy = text;
    OwnedText name(GetFuncName(&copy[0]));
    EXPECT_STREQ(name.get(), "");
    // The empty name replaces "sum", so from here on the editors can't find their function by
    // name.
    EXPECT_STREQ(code->name, "");
    // Saves the documentation while the function is nameless; it must still land in slot 0, beside
    // its code.
    XmTextSetString(doku->text, const_cast<char *>(("about " + text).c_str()));
    EXPECT_EQ(EditSaveText(doku), EDIT_SAVED);
    EXPECT_STREQ(prj_->FuncDoku[0], ("about " + text).c_str());
  }
  const char *named = "static int total(void)\n{\n  return SUM_N;\n}\n";
  XmTextSetString(code->text, const_cast<char *>(named));
  EXPECT_EQ(EditSaveText(code), EDIT_SAVED);
  EXPECT_STREQ(prj_->FuncCode[0], named);
  EXPECT_STREQ(code->name, "total");
  EXPECT_STREQ(doku->name, "total");
  EditDestroy(doku);
  EditDestroy(code);
}

// A stored size of 600 by 400 is used as it is, while 120 by 80 is too small to work in and gives
// way to the default of 750 by 500.
TEST_F(Editor, StoredGeometryComesBack) {
  struct Case {
    EdGeom stored;
    unsigned width, height;
  } cases[] = {{{100, 200, 600, 400}, 600, 400}, {{100, 200, 120, 80}, 750, 500}};
  for (const Case &c : cases) {
    cb_->CodeGeom = c.stored;
    EditorRec *ed = OpenCallback();
    quontest::Pump();
    Widget form = XtNameToWidget(ed->shell, "Form");
    EXPECT_EQ(quontest::GetIntResource(form, XmNwidth, sizeof(Dimension)), static_cast<long>(c.width));
    EXPECT_EQ(quontest::GetIntResource(form, XmNheight, sizeof(Dimension)), static_cast<long>(c.height));
    EditDestroy(ed);
    // Closing must not wipe a geometry that was there before, even if the editor opened in another
    // size.
    EXPECT_NE(cb_->CodeGeom.width, 0);
  }
}

// An editor without a stored geometry that closes where and as large as it
// opened stores none, so opening and closing it leaves the project as it
// was; moved, it stores the place of its window and reopens there.
TEST_F(Editor, OnlyAMovedEditorStoresItsPlace) {
  EditorRec *ed = OpenCallback();
  ASSERT_NE(ed, nullptr);
  quontest::Pump();
  EditDestroy(ed);
  EXPECT_EQ(cb_->CodeGeom.x, 0);
  EXPECT_EQ(cb_->CodeGeom.y, 0);
  EXPECT_EQ(cb_->CodeGeom.width, 0);
  EXPECT_EQ(cb_->CodeGeom.height, 0);

  ed = OpenCallback();
  quontest::Pump();
  // A move without a change of size, yet the default 750 by 500 must be stored along with the
  // place.
  XtVaSetValues(ed->shell, XmNx, 210, XmNy, 120, nullptr);
  quontest::Pump();
  EditDestroy(ed);
  EXPECT_EQ(cb_->CodeGeom.x, 210);
  EXPECT_EQ(cb_->CodeGeom.y, 120);
  EXPECT_EQ(cb_->CodeGeom.width, 750);
  EXPECT_EQ(cb_->CodeGeom.height, 500);

  ed = OpenCallback();
  quontest::Pump();
  Position x = 0, y = 0;
  // Asks for the position on the screen, since the shell's own x and y could differ from it.
  XtTranslateCoords(ed->shell, 0, 0, &x, &y);
  EXPECT_EQ(x, 210);
  EXPECT_EQ(y, 120);
  EditDestroy(ed);
  // An editor with a stored place keeps it on closing unmoved; the rule of storing nothing is for
  // those that had none.
  EXPECT_EQ(cb_->CodeGeom.x, 210) << "reopened and closed where it was left";
  EXPECT_EQ(cb_->CodeGeom.y, 120);
}

TEST_F(Editor, EmptyInitShowsTheTemplate) {
  EditorRec *ed = EditCreate(main_, "main", nullptr, EDIT_INIT, -1, EDIT_CONTEXT_MAIN);
  quontest::Pump();
  std::string tmpl = FileText(std::string(getenv("QUON_SOURCE_DIR")) + "/data/templates/Init.Init");
  ASSERT_FALSE(tmpl.empty());
  EXPECT_EQ(Shown(ed), tmpl);
  // Replaces the whole template, so the dialog must end up with this one line and nothing of the
  // template.
  XmTextSetString(ed->text, const_cast<char *>("init();\n"));
  EditSaveQuit(ed);
  EXPECT_STREQ(dlg_->Init, "init();\n");
  EXPECT_EQ(dlg_->InitEd, nullptr);
}

TEST_F(Editor, MakefileIsGeneratedWhenMissingAndNeverLeftTruncated) {
  std::string path = dir_.File("Makefile");
  EditorRec *ed = EditCreate(main_, "Makefile", nullptr, EDIT_MAKEFILE, -1, EDIT_CONTEXT_MAIN);
  quontest::Pump();
  std::string generated = FileText(path);
  // Opening the editor wrote the file, and the target comes from the project's name, "calc".
  ASSERT_NE(generated.find("ALL = calc"), std::string::npos);
  EXPECT_EQ(Shown(ed), generated);

  /* A write that fails half way (the file-size limit) keeps the old file. */
  std::string big(1 << 16, '#');
  XmTextSetString(ed->text, const_cast<char *>(big.c_str()));
  int saved = -1;
  // 65536 bytes against a limit of 4096 make the write fail part of the way. The limit holds for
  // this call alone, so the later save can succeed.
  quontest::WithFileSizeLimit(4096, [&] { saved = EditSaveText(ed); });
  EXPECT_EQ(saved, EDIT_NOT_SAVED);
  // The old Makefile must survive byte for byte, which rules out writing straight over it.
  EXPECT_EQ(FileText(path), generated);
  EXPECT_EQ(dir_.Count(), 1); /* no temporary file left */

  // The same editor saves normally after the failure, so the error left nothing behind that blocks
  // it.
  XmTextSetString(ed->text, const_cast<char *>("all:\n\ttrue\n"));
  EXPECT_EQ(EditSaveText(ed), EDIT_SAVED);
  EXPECT_EQ(FileText(path), "all:\n\ttrue\n");
  EditDestroy(ed);
}

TEST_F(Editor, GeneratedSourceViewIsReadOnlyWithoutSave) {
  {
    // The stream lives in its own block, so the file is flushed and closed before the editor reads
    // it.
    std::ofstream out(dir_.File("calc.c"));
    out << "int main(void) { return 0; }\n";
  }
  EditorRec *ed = EditCreate(main_, "calc", nullptr, EDIT_SOURCE, -1, EDIT_CONTEXT_LOOKUP);
  quontest::Pump();
  EXPECT_EQ(Shown(ed), "int main(void) { return 0; }\n");
  EXPECT_FALSE(XmTextGetEditable(ed->text));
  // The entries are missing altogether rather than greyed out; Quit remains as the way to close.
  EXPECT_EQ(quontest::FindByName(ed->shell, "Save"), nullptr);
  EXPECT_EQ(quontest::FindByName(ed->shell, "SaveQuit"), nullptr);
  EXPECT_NE(quontest::FindByName(ed->shell, "Quit"), nullptr);
  EditDestroy(ed);
}

/* The source the error list offers is the one of the project's language,
   also with the other language's file still beside it. */
TEST_F(Editor, GeneratedSourceViewShowsTheSourceOfTheProjectsLanguage) {
  // Each stream is a temporary that closes at the end of its statement, so both files are complete
  // before the loop.
  std::ofstream(dir_.File("calc.c")) << "/* C */\n";
  std::ofstream(dir_.File("calc.cc")) << "// C++\n";
  // C++ shows calc.cc and both C dialects show calc.c. Starting with C++ means the later rounds
  // must switch back to the other file.
  for (int lan : {LAN_CPP, LAN_KR_C, LAN_ANSI_C}) {
    prj_->Options->Lan = lan;
    EditorRec *ed = EditCreate(main_, "calc", nullptr, EDIT_SOURCE, -1, EDIT_CONTEXT_LOOKUP);
    ASSERT_NE(ed, nullptr);
    quontest::Pump();
    EXPECT_EQ(Shown(ed), lan == LAN_CPP ? "// C++\n" : "/* C */\n") << lan;
    EditDestroy(ed);
  }
}

TEST_F(Editor, OpenByNameFindsElementsOrSaysTheyAreMissing) {
  EXPECT_EQ(EditOpenByName("NoSuchCb", 1, ELEMENT_CALLBACK), 0);
  // The result is 1 for an element that was found and 0 for an unknown name.
  EXPECT_EQ(EditOpenByName("OkCb", 3, ELEMENT_CALLBACK), 1);
  quontest::Pump();
  ASSERT_NE(cb_->CodeEd, nullptr);
  // The context tells an editor opened by name from one opened in the designer.
  EXPECT_EQ(cb_->CodeEd->context, EDIT_CONTEXT_LOOKUP);
  EditorRec *first = cb_->CodeEd;
  // Asking again for an element that is already open still succeeds, but with the same editor and
  // no second one.
  EXPECT_EQ(EditOpenByName("OkCb", 3, ELEMENT_CALLBACK), 1);
  EXPECT_EQ(cb_->CodeEd, first);
  EditDestroy(first);
}

}  // namespace
