/*
 * Drives the callback editor dialog, on a live X display, through its real buttons, fields and
 * warning boxes, and checks the outcome in three places: the callback records of the widget, the
 * visible list of names, and the state of the editor itself. The fixture builds a small project in
 * memory, makes it current and hands its list to the editor, so tests start from the same records.
 * A typical test opens the editor, fills fields, clicks a button and then reads the records back.
 * The editor is a single shared instance reached through VisCb_GetShell and VisCb_GetControl, so a
 * test must end one session before it can start another. The later tests add the source editor,
 * where saving code feeds back into the record, and a round trip through a saved project file.
 */
#include "designer/viscb.h"

#include "designer/editor.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/delete.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/tree_builder.h"
#include "shell/queries.h"
#include "support/files.h"
#include "support/listtext.h"
#include "support/xtest.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using namespace treetest;

// Looks the control up in the editor that is open at that moment. Once the editor has gone the
// result is null, so widgets must be fetched again after a reopen.
Widget Ctl(int which) { return VisCb_GetControl(which); }

// Replaces the whole contents in one call, without focus or key events. The cast is there because
// Motif declares the parameter as a plain char pointer.
void SetText(int which, const char *text) { XmTextFieldSetString(Ctl(which), const_cast<char *>(text)); }

Widget Box(Widget shell, const char *name) { return quontest::NewestBox(shell, name); }

// A missing box becomes the text "<no box>", so a comparison fails with a readable message instead
// of passing a null widget on.
std::string BoxText(Widget shell, const char *name = "Warning") {
  Widget box = Box(shell, name);
  return box ? quontest::MessageText(box) : std::string("<no box>");
}

// Gives the widget's callback names in list order, joined by commas, for example "OkCb,QuitCb".
std::string Names(WidRec *w) { return quontest::Names(w->Callbacks); }

/* A project with dialog "main" holding the push buttons "ok" (callback
   "OkCb") and "quit" (callback "QuitCb" with code). */
class VisCb : public quontest::XTest {
 protected:
  // The base class goes first because the list and the editors are created on its form_. The
  // language is fixed before any box can open, since several tests compare literal English
  // messages.
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    main_ = quontest::MainWindowForm();
    prj_ = Prj();
    prj_->ProDir = S((dir_.Path() + "/").c_str());
    prj_->ProName = S("calc");
    prj_->ProResName = S("Calc");
    dlg_ = Append(&prj_->Dialogs, Dlg("main"));
    dlg_->Containers = Ct("form");
    ok_ = Put(dlg_->Containers, W("ok"));
    quit_ = Put(dlg_->Containers, W("quit"));
    AddCb(ok_, Cb("OkCb"))->CbTyp = S("activateCallback");
    // QuitCb gets a complete function so that tests can watch its header being rewritten while the
    // body stays. OkCb is left without code here.
    AddCb(quit_, Cb("QuitCb", "static void QuitCb(Widget parent, XtPointer data, XmAnyCallbackStruct *cbs)\n{\n  exit(0);\n}\n"))
        ->CbTyp = S("activateCallback");
    // VisCb_Create receives neither project nor dialog as an argument, so both have to be current
    // before a test opens an editor.
    SetCurrentProject(prj_);
    SetCurrentDialog(dlg_);
    list_ = XmCreateList(form_, const_cast<char *>("callbacks"), nullptr, 0);
    // QuitCb exists as a record but is left out of the list. A test that expects its list entry to
    // change must add the entry first.
    for (const char *n : {"OkCb"}) {
      XmString s = XmStringCreateLocalized(const_cast<char *>(n));
      // Position 0 appends at the end. The list keeps its own copy of the string, so the local one
      // is freed straight away.
      XmListAddItem(list_, s, 0);
      XmStringFree(s);
    }
  }
  // Works from the outside in: first an editor that a test left open, then the pending events, and
  // the records last. Xt finishes destroying widgets in a second phase, so pumping first lets that
  // happen while the records still exist.
  void TearDown() override {
    if (VisCb_GetShell()) VisCb_Close();
    quontest::Pump();
    // The current pointers are cleared before the project is discarded, so they do not refer to
    // freed records.
    SetCurrentDialog(nullptr);
    SetCurrentProject(nullptr);
    DiscardProject(prj_);
    XTest::TearDown();
  }
  // Opens an editor for a push button on the fixture's form and handles the pending events.
  // VISCB_NEW goes without a name, while VISCB_EDIT names the callback to load. The result is null
  // when no editor was opened.
  Widget Open(int mode, WidRec *w, const char *name = nullptr) {
    Widget shell = VisCb_Create(form_, WT_PUSH, mode, list_, w, name);
    quontest::Pump();
    return shell;
  }
  quontest::TempDir dir_;
  // Initialised with the fixture object and therefore before SetUp. The conditional turns an unset
  // variable into an empty string, because getenv returns null in that case.
  quontest::EnvOverride quon_{"QUON", getenv("QUON_SOURCE_DIR") ? getenv("QUON_SOURCE_DIR") : ""};
  Widget main_ = nullptr;
  Widget list_ = nullptr;
  PrjRec *prj_ = nullptr;
  DlgRec *dlg_ = nullptr;
  WidRec *ok_ = nullptr;
  WidRec *quit_ = nullptr;
};

TEST_F(VisCb, OneEditorAtATimeAndNoneWithoutWidget) {
  EXPECT_EQ(VisCb_Create(form_, WT_PUSH, VISCB_NEW, list_, nullptr, nullptr), nullptr);
  Widget shell = Open(VISCB_NEW, ok_);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(VisCb_GetShell(), shell);
  // The second request differs in mode, widget and name, and is still turned down. The first
  // editor stays the registered one.
  EXPECT_EQ(Open(VISCB_EDIT, quit_, "QuitCb"), nullptr);
  EXPECT_EQ(VisCb_GetShell(), shell);
  // A new callback has nothing to delete yet, so that button is disabled.
  EXPECT_FALSE(XtIsSensitive(Ctl(VISCB_DELETE)));
  EXPECT_TRUE(XmToggleButtonGetState(Ctl(VISCB_PROTOTYPE_TOGGLE)));
  quontest::Click(Ctl(VISCB_CANCEL));
  EXPECT_EQ(VisCb_GetShell(), nullptr);
}

// The editor lives on the attribute dialog; when that goes first, the
// editor's state goes with it and a new editor can open.
TEST_F(VisCb, AnEditorWhoseParentWentLeavesNothingBehind) {
  // A separate parent that can be destroyed alone: list_ stands on form_ and outlives it. Open is
  // bypassed below because it uses form_ as the parent.
  Widget holder = XtVaCreateManagedWidget("attributes", xmFormWidgetClass, form_, nullptr);
  ASSERT_NE(VisCb_Create(holder, WT_PUSH, VISCB_EDIT, list_, quit_, "QuitCb"), nullptr);
  quontest::Pump();
  XtDestroyWidget(holder);
  // Destroy callbacks run in Xt's second phase, so the editor's state is checked after the events
  // have been handled.
  quontest::Pump();
  EXPECT_EQ(VisCb_GetShell(), nullptr);
  EXPECT_EQ(VisCb_GetControl(VISCB_NAME_FIELD), nullptr);
  // Renaming through the editor's function has to work with no editor open, which means it may not
  // reach for the name field that was just destroyed.
  EXPECT_EQ(VisCb_RenameFromEditor(FindCallback("QuitCb", quit_), "LeaveCb"), 1);
  EXPECT_STREQ(quit_->Callbacks->Name, "LeaveCb");

  Widget shell = Open(VISCB_NEW, ok_);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(VisCb_GetShell(), shell);
}

TEST_F(VisCb, OkAddsANewCallbackWithItsDefaults) {
  Open(VISCB_NEW, ok_);
  SetText(VISCB_TYPE_FIELD, "armCallback");
  SetText(VISCB_NAME_FIELD, "ArmCb");
  quontest::Click(Ctl(VISCB_OK));
  EXPECT_EQ(VisCb_GetShell(), nullptr);
  CbRec *cb = FindCallback("ArmCb", ok_);
  ASSERT_NE(cb, nullptr);
  EXPECT_STREQ(cb->CbTyp, "armCallback");
  // The test filled in neither data type nor data, so these values are the defaults that OK
  // supplies.
  EXPECT_STREQ(cb->Type, "XtPointer");
  EXPECT_STREQ(cb->Data, "NULL");
  EXPECT_EQ(cb->Generate, 1);
  EXPECT_EQ(cb->ExternCb, 0);
  EXPECT_EQ(quontest::ListItems(list_), (std::vector<std::string>{"OkCb", "ArmCb"}));
}

TEST_F(VisCb, MissingNameOrTypeKeepsTheEditorOpen) {
  Open(VISCB_NEW, ok_);
  SetText(VISCB_TYPE_FIELD, "activateCallback");
  quontest::Click(Ctl(VISCB_OK));
  EXPECT_EQ(BoxText(VisCb_GetShell()), "Please enter a NAME !");
  // The first warning is dismissed before the next attempt, so that the second BoxText reads the
  // new message and not this one.
  quontest::Click(XmMessageBoxGetChild(Box(VisCb_GetShell(), "Warning"), XmDIALOG_OK_BUTTON));
  SetText(VISCB_NAME_FIELD, "GoCb");
  SetText(VISCB_TYPE_FIELD, "");
  quontest::Click(Ctl(VISCB_OK));
  EXPECT_EQ(BoxText(VisCb_GetShell()), "Please select a callback-type");
  EXPECT_NE(VisCb_GetShell(), nullptr);
  // Neither refused attempt may leave a half-made record behind.
  EXPECT_EQ(Names(ok_), "OkCb");
}

TEST_F(VisCb, AnotherWidgetsCallbackNameNeedsExtern) {
  Open(VISCB_NEW, ok_);
  SetText(VISCB_TYPE_FIELD, "activateCallback");
  SetText(VISCB_NAME_FIELD, "QuitCb");
  quontest::Click(Ctl(VISCB_OK));
  EXPECT_EQ(BoxText(VisCb_GetShell()), "A callback with this name already exist !");
  EXPECT_EQ(Names(ok_), "OkCb");
  // The last True makes Motif run the toggle's value-changed callbacks, as a user's click would.
  // Setting the state silently would not give the editor its chance to disable the code button.
  XmToggleButtonSetState(Ctl(VISCB_EXTERN_TOGGLE), True, True);
  EXPECT_FALSE(XtIsSensitive(Ctl(VISCB_EDIT_CODE)));
  quontest::Click(Ctl(VISCB_OK));
  EXPECT_EQ(VisCb_GetShell(), nullptr);
  // Two widgets now hold a record named QuitCb. The one on ok_ is marked extern, so it refers to a
  // function defined elsewhere.
  EXPECT_EQ(Names(ok_), "OkCb,QuitCb");
  EXPECT_EQ(FindCallback("QuitCb", ok_)->ExternCb, 1);
}

// The extern toggle lifts the clash with another widget's callback, but a second record of the
// same name on one widget is still refused.
TEST_F(VisCb, ExternNameOfTheSameWidgetIsRefused) {
  Open(VISCB_NEW, quit_);
  SetText(VISCB_TYPE_FIELD, "activateCallback");
  SetText(VISCB_NAME_FIELD, "QuitCb");
  XmToggleButtonSetState(Ctl(VISCB_EXTERN_TOGGLE), True, True);
  quontest::Click(Ctl(VISCB_OK));
  EXPECT_EQ(BoxText(VisCb_GetShell()), "A callback with this name (for this widget) already exist.");
  EXPECT_EQ(Names(quit_), "QuitCb");
}

TEST_F(VisCb, EditShowsTheCallbackAndADataTypeChangeRewritesTheHeader) {
  CbRec *cb = FindCallback("QuitCb", quit_);
  // Copied into a string, because the record's own text may be replaced by the edit and could not
  // serve as the reference.
  const std::string code = cb->Code;
  Open(VISCB_EDIT, quit_, "QuitCb");
  EXPECT_EQ(quontest::TextFieldValue(Ctl(VISCB_NAME_FIELD)), "QuitCb");
  EXPECT_TRUE(XtIsSensitive(Ctl(VISCB_DELETE)));
  /* XtPointer over an empty type changes nothing. */
  SetText(VISCB_DATA_TYPE_FIELD, "XtPointer");
  quontest::Click(Ctl(VISCB_OK));
  EXPECT_EQ(std::string(cb->Code), code);
  EXPECT_STREQ(cb->Type, "XtPointer");

  Open(VISCB_EDIT, quit_, "QuitCb");
  SetText(VISCB_DATA_TYPE_FIELD, "Widget");
  quontest::Click(Ctl(VISCB_OK));
  EXPECT_STREQ(cb->Type, "Widget");
  // The header's parameter changes from "XtPointer data" to "Widget data". Searching for fragments
  // keeps the test independent of the spacing the rewrite produces, and the next check shows that
  // the body survived.
  EXPECT_NE(std::string(cb->Code).find("Widget data"), std::string::npos) << cb->Code;
  EXPECT_NE(std::string(cb->Code).find("exit(0);"), std::string::npos);
}

TEST_F(VisCb, RenameInEditModeChangesTheHeaderAndTheList) {
  // SetUp lists OkCb alone, so the entry that the rename should replace is added here.
  XmString s = XmStringCreateLocalized(const_cast<char *>("QuitCb"));
  XmListAddItem(list_, s, 0);
  XmStringFree(s);
  Open(VISCB_EDIT, quit_, "QuitCb");
  SetText(VISCB_NAME_FIELD, "LeaveCb");
  quontest::Click(Ctl(VISCB_OK));
  CbRec *cb = FindCallback("LeaveCb", quit_);
  ASSERT_NE(cb, nullptr);
  // GetFuncName takes a writable buffer, so it works on a copy. The name it returns belongs to the
  // caller and is released with DBG_FREE.
  std::string code = cb->Code;
  char *declared = GetFuncName(&code[0]);
  EXPECT_STREQ(declared, "LeaveCb") << cb->Code;
  DBG_FREE(declared);
  // The entry is replaced at its own position: {OkCb, QuitCb} becomes {OkCb, LeaveCb}.
  EXPECT_EQ(quontest::ListItems(list_), (std::vector<std::string>{"OkCb", "LeaveCb"}));
}

/* Types with the real keyboard into the widget that has the focus; '\b' is
   BackSpace. Without a window manager the keys go where the pointer is;
   a menu posted by a test before may have left the server's focus on
   none when its window went. */
void Type(const std::string &text) {
  Display *dpy = quontest::Dpy();
  XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
  for (char ch : text) {
    // The lookup works for characters whose keysym name is the character itself, such as letters
    // and digits. No modifier is pressed, so lower-case letters are the ones to pass.
    KeySym sym = ch == '\b' ? XK_BackSpace : XStringToKeysym(std::string(1, ch).c_str());
    KeyCode key = XKeysymToKeycode(dpy, sym);
    XTestFakeKeyEvent(dpy, key, True, CurrentTime);
    XTestFakeKeyEvent(dpy, key, False, CurrentTime);
  }
  // Waits until the server has processed the fake keys, so that their events are there for Pump to
  // handle.
  XSync(dpy, False);
  quontest::Pump();
}

/* A callback name read from a project file that names no function shows
   as it is, so that the user sees what to rename; OK takes only a C
   identifier, and the rename rewrites the code's header. */
TEST_F(VisCb, ANameFromTheFileShowsAsItIsAndBecomesAnIdentifier) {
  XmString s = XmStringCreateLocalized(const_cast<char *>("p q"));
  XmListAddItem(list_, s, 0);
  XmStringFree(s);
  CbRec *cb = FindCallback("OkCb", ok_);
  // The record's name is planted directly, as if read from a file, while the code below still
  // declares OkCb. Name and header therefore disagree when the editor opens.
  DBG_REPLACE(&cb->Name, "p q");
  DBG_REPLACE(&cb->Code,
              "static void OkCb(Widget parent, XtPointer data, XmAnyCallbackStruct *cbs)\n"
              "{\n  done();\n}\n");
  Open(VISCB_EDIT, ok_, "p q");
  Widget field = Ctl(VISCB_NAME_FIELD);
  EXPECT_EQ(quontest::TextFieldValue(field), "p q");
  // OK is refused although nothing was edited: the name is checked even when it equals the stored
  // one.
  quontest::Click(Ctl(VISCB_OK));
  EXPECT_EQ(BoxText(VisCb_GetShell()), GetMessage(CALLBACK_NAME_NO_IDENTIFIER));
  quontest::Click(XmMessageBoxGetChild(Box(VisCb_GetShell(), "Warning"), XmDIALOG_OK_BUTTON));
  EXPECT_STREQ(cb->Name, "p q");
  // The user clicks behind the name and replaces " q" by "q".
  ASSERT_TRUE(quontest::PointerClick(field, quontest::WindowGeometry(field).width - 4));
  // Traced through the field: "p q", then "p ", then "p", then "pq".
  Type("\b\bq");
  EXPECT_EQ(quontest::TextFieldValue(field), "pq");
  quontest::Click(Ctl(VISCB_OK));
  EXPECT_EQ(VisCb_GetShell(), nullptr);
  EXPECT_STREQ(cb->Name, "pq");
  // The rewrite replaces the name the header declares, here OkCb, and not the record's old name "p
  // q". It also lays out the header with its own spacing, while the body stays as it was.
  EXPECT_EQ(std::string(cb->Code),
            "static void  pq (Widget parent,  XtPointer data,  XmAnyCallbackStruct *cbs)\n"
            "{\n  done();\n}\n");
  EXPECT_EQ(quontest::ListItems(list_), (std::vector<std::string>{"OkCb", "pq"}));
}

/* Names that are identifiers but that no compiler takes for the function:
   OK refuses them with a box that says why, and the callback keeps its
   name and code. */
TEST_F(VisCb, KeywordsAndTheProgramsOwnNamesAreRefused) {
  const struct {
    const char *name;
    long message;
  } cases[] = {{"int", CALLBACK_NAME_KEYWORD},
               {"switch", CALLBACK_NAME_KEYWORD},
               {"main", CALLBACK_NAME_PROGRAM},
               {"parent", CALLBACK_NAME_PROGRAM},
               {"tmpLabelString", CALLBACK_NAME_PROGRAM}};
  CbRec *cb = FindCallback("QuitCb", quit_);
  const std::string code = cb->Code;
  // Each name gets a session of its own, so a refusal cannot influence the next case. The box is
  // dismissed before Cancel is clicked.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Open(VISCB_EDIT, quit_, "QuitCb");
    SetText(VISCB_NAME_FIELD, c.name);
    quontest::Click(Ctl(VISCB_OK));
    EXPECT_EQ(BoxText(VisCb_GetShell()), GetMessage(c.message));
    quontest::Click(XmMessageBoxGetChild(Box(VisCb_GetShell(), "Warning"), XmDIALOG_OK_BUTTON));
    EXPECT_STREQ(cb->Name, "QuitCb");
    EXPECT_EQ(cb->Code, code);
    quontest::Click(Ctl(VISCB_CANCEL));
    EXPECT_EQ(VisCb_GetShell(), nullptr);
  }
}

TEST_F(VisCb, DeleteAsksAndRemovesTheCallback) {
  Open(VISCB_EDIT, ok_, "OkCb");
  // This click just raises the question. The record and the list entry go when the box's OK is
  // clicked.
  quontest::Click(Ctl(VISCB_DELETE));
  Widget box = Box(VisCb_GetShell(), "Warning");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box), "Really delete callback?");
  quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_EQ(VisCb_GetShell(), nullptr);
  EXPECT_EQ(ok_->Callbacks, nullptr);
  EXPECT_TRUE(quontest::ListItems(list_).empty());
}

TEST_F(VisCb, UnknownCallbackInEditModeSaysSo) {
  Open(VISCB_EDIT, ok_, "NoSuchCb");
  Widget box = Box(VisCb_GetShell(), "Warning");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box), "ERROR: Can't find this callback!");
  // Acknowledging the error closes the editor as well, since there is no callback for it to show.
  quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_EQ(VisCb_GetShell(), nullptr);
}

TEST_F(VisCb, ArrowFillsAWidgetOfTheDialog) {
  Open(VISCB_NEW, ok_);
  quontest::Click(Ctl(VISCB_ARROW));
  Widget box = Box(VisCb_GetShell(), "Selection");
  ASSERT_NE(box, nullptr);
  Widget list = XmSelectionBoxGetChild(box, XmDIALOG_LIST);
  std::vector<std::string> items = quontest::ListItems(list);
  // Looks for "quit" anywhere in the list, so further entries or another order do not matter.
  EXPECT_NE(std::find(items.begin(), items.end(), "quit"), items.end());
  XmTextFieldSetString(XmSelectionBoxGetChild(box, XmDIALOG_TEXT), const_cast<char *>("quit"));
  quontest::Click(XmSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_EQ(quontest::TextFieldValue(Ctl(VISCB_DATA_FIELD)), "quit");
  // Choosing a widget as the data also sets the data type to match, without the user touching that
  // field.
  EXPECT_EQ(quontest::TextFieldValue(Ctl(VISCB_DATA_TYPE_FIELD)), "Widget");
}

/* A new activate callback whose body is typed in the source editor and
   saved with Save & Return reaches the project file. */
TEST_F(VisCb, NewCallbackWithCodeReachesTheProjectFile) {
  Open(VISCB_NEW, ok_);
  SetText(VISCB_TYPE_FIELD, "activateCallback");
  SetText(VISCB_NAME_FIELD, "PressCb");
  quontest::Click(Ctl(VISCB_EDIT_CODE));
  // Opening the source editor creates the record before OK was clicked, because the code needs a
  // callback to belong to. CodeEd links the record to its open source editor.
  CbRec *cb = FindCallback("PressCb", ok_);
  ASSERT_NE(cb, nullptr);
  EditorRec *ed = cb->CodeEd;
  ASSERT_NE(ed, nullptr);
  // While the source editor is open the callback editor cannot be cancelled, nor can a second
  // source editor be started from it.
  EXPECT_FALSE(XtIsSensitive(Ctl(VISCB_CANCEL)));
  EXPECT_FALSE(XtIsSensitive(Ctl(VISCB_EDIT_CODE)));

  /* OK while its source editor is open keeps the callback editor open. */
  quontest::Click(Ctl(VISCB_OK));
  EXPECT_NE(VisCb_GetShell(), nullptr);
  // This box stands on the main window and has another name than the editor's own warnings, hence
  // the different arguments.
  EXPECT_EQ(BoxText(main_, "messageDialog"),
            "Unable to close this dialog!\n\nPlease close the editor first.");
  quontest::Click(XmMessageBoxGetChild(Box(main_, "messageDialog"), XmDIALOG_OK_BUTTON));

  char *text = XmTextGetString(ed->text);
  std::string code = text;
  XtFree(text);
  // The index just behind the opening brace and its line break, so the new statement becomes the
  // first line of the body.
  size_t body = code.find("{\n") + 2;
  code.insert(body, "  puts(\"pressed\");\n");
  XmTextSetString(ed->text, const_cast<char *>(code.c_str()));
  // Saves and closes in one step: the callback editor goes along with the source editor, and ed
  // must not be used afterwards.
  EditSaveReturn(ed);
  quontest::Pump();
  EXPECT_EQ(VisCb_GetShell(), nullptr);
  EXPECT_EQ(cb->CodeEd, nullptr);
  EXPECT_EQ(std::string(cb->Code), code);

  std::string path = dir_.File("calc.prj");
  ASSERT_EQ(SaveProject(prj_, path.c_str(), 0), 1);
  PrjRec *back = static_cast<PrjRec *>(DbgMalloc(sizeof(PrjRec), __FILE__, __LINE__));
  ASSERT_EQ(LoadProject(path.c_str(), prj_->ProDir, back, LOAD_ALL, 0), LOAD_READ);
  // The loaded project has its own records, so the callback is searched by name in the whole
  // project and not through ok_.
  CbRec *read = FindProjectCallback(back, "PressCb");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(std::string(read->Code), code);
  EXPECT_STREQ(read->CbTyp, "activateCallback");
  DiscardProject(back);
}

TEST_F(VisCb, SavedCodeWithAnotherNameRenamesTheCallback) {
  Open(VISCB_EDIT, ok_, "OkCb");
  quontest::Click(Ctl(VISCB_EDIT_CODE));
  CbRec *cb = FindCallback("OkCb", ok_);
  ASSERT_NE(cb, nullptr);
  EditorRec *ed = cb->CodeEd;
  ASSERT_NE(ed, nullptr);
  XmTextSetString(ed->text, const_cast<char *>("static void GoCb(Widget parent, XtPointer data, XmAnyCallbackStruct *cbs)\n{\n}\n"));
  // Saving without closing takes the function name from the header, and the new name has to reach
  // the record, the source editor, the name field and the list.
  EXPECT_EQ(EditSaveText(ed), EDIT_SAVED);
  EXPECT_STREQ(cb->Name, "GoCb");
  EXPECT_STREQ(ed->name, "GoCb");
  EXPECT_EQ(quontest::TextFieldValue(Ctl(VISCB_NAME_FIELD)), "GoCb");
  EXPECT_EQ(quontest::ListItems(list_), (std::vector<std::string>{"GoCb"}));
  // Ending the source editor must clear the record's link, or CodeEd would point to an editor that
  // no longer exists.
  EditDestroy(ed);
  EXPECT_EQ(cb->CodeEd, nullptr);
}

}  // namespace
