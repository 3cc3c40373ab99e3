/*
 * Drives the text search through real Motif widgets and checks what it leaves in the editors and
 * the project. A table covers the plain matcher SrMatch, the Search fixture builds a small project
 * and works one editor at a time, and ProjectSearch adds the walk that the workbench starts over
 * the project's texts. A test fills the fields and toggles held in an EditorRec, calls
 * SearchStartCb, then presses buttons of the continue box and pumps events before it reads the
 * result. Closing a dialog stores its settings for the next one, so the fixture resets them before
 * and after each test.
 */
#include "designer/search.h"

#include "designer/editor.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/delete.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "shell/searchdlg.h"
#include "shell/workbench.h"
#include "support/files.h"
#include "support/xtest.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/MessageB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace treetest;

// Xt destroys a widget in two steps: it sets being_destroyed first and frees the memory later.
// Reading that flag needs the private headers included above. The pointer must be null or still
// allocated, since freed memory can't be recognised here.
bool Alive(Widget w) { return w && !w->core.being_destroyed; }

std::string Shown(EditorRec *ed) {
  // XmTextGetString hands over a copy that the caller has to free. XtFree accepts null, so the
  // null case needs no branch of its own.
  char *t = XmTextGetString(ed->text);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

/* Start and length of the editor's selection; -1 for none. */
std::pair<int, int> Selection(EditorRec *ed) {
  XmTextPosition l = 0, r = 0;
  // An empty range (l equal to r) counts as no selection too. With l 4 and r 7 the result is {4,
  // 3}.
  if (!XmTextGetSelectionPosition(ed->text, &l, &r) || l == r) return {-1, 0};
  return {static_cast<int>(l), static_cast<int>(r - l)};
}

bool On(EditorRec *ed, int toggle) { return XmToggleButtonGetState(ed->toggles[toggle]); }

// The last argument False keeps the toggle's value-changed callbacks from running, so a test can
// arrange toggles without the side effects of a user's click.
void Set(EditorRec *ed, int toggle, bool on) { XmToggleButtonSetState(ed->toggles[toggle], on, False); }

// Unlike Set, this does run the field's change callbacks: filling in a replacement switches
// SR_SEARCH_ONLY off. Tests that want a certain SR_SEARCH_ONLY must therefore set it after the
// replacement.
void SetField(Widget field, const char *text) { XmTextFieldSetString(field, const_cast<char *>(text)); }

std::string Field(Widget field) {
  char *t = XmTextFieldGetString(field);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

/* A button of the editor's continue box. */
Widget BoxButton(EditorRec *ed, unsigned char which) {
  // Gives null once the box is gone or going, so callers can tell an ended search from a running
  // one. The loose "*" binding finds the message box at whatever depth it sits.
  if (!Alive(ed->continueBox)) return nullptr;
  Widget box = XtNameToWidget(ed->continueBox, "*messageBox1");
  return box ? XmMessageBoxGetChild(box, which) : nullptr;
}

/*
 * A current project with the functions "calc" and "aux" and the callback
 * "OkCb" of button "ok" in dialog "main" (Init "counter_init();"), all
 * mentioning "counter"; "calc" is documented with it too.
 */
class Search : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    // The remembered settings outlive a dialog and would otherwise carry from one test into the
    // next, where the defaults are checked.
    ResetLastSearchSettings();
    main_ = quontest::MainWindowForm();
    prj_ = Prj();
    prj_->ProDir = S((dir_.Path() + "/").c_str());
    prj_->ProName = S("calc");
    dlg_ = Append(&prj_->Dialogs, Dlg("main"));
    dlg_->Containers = Ct("form");
    dlg_->Init = S("  counter_init();\n");
    ok_ = Put(dlg_->Containers, W("ok"));
    cb_ = AddCb(ok_, Cb("OkCb", "static void OkCb(Widget w, XtPointer d, XtPointer c)\n{\n  counter++;\n}\n"));
    // The order fixes the indexes that the tests use in FuncCode: 0 is calc, 1 is aux, 2 is other.
    // The text of aux holds no "counter", so a search for it has to pass index 1 by.
    Functions(prj_, {"int calc(void)\n{\n  return counter;\n}\n", "int aux(void)\n{\n  return 0;\n}\n",
                     "int other(void)\n{\n  return counter + 1;\n}\n"});
    prj_->FuncDoku[0] = S("calc reads the counter.");
    SetCurrentProject(prj_);
  }
  // Windows go before the data they show: first the workbench, then editors still open, then the
  // project. The current project is set to null before the record is discarded, so it doesn't
  // point at freed memory.
  void TearDown() override {
    WorkbenchDestroy();
    // This reads ed->shell, so a test that destroys an editor itself must also take it out of
    // opened_, as the table test does with clear().
    for (EditorRec *ed : opened_)
      if (ed && Alive(ed->shell)) EditDestroy(ed);
    ResetLastSearchSettings();
    SetCurrentProject(nullptr);
    DiscardProject(prj_);
    quontest::Pump();
    XTest::TearDown();
  }
  /* An editor on a text of its own (the project header). */
  EditorRec *Editor(const char *text) {
    // The text goes into the project's header first, because EDIT_HEADER makes the editor show
    // that header. Each call replaces the text of the call before.
    DBG_REPLACE(&prj_->Header, text);
    EditorRec *ed = EditCreate(main_, "Project Header", nullptr, EDIT_HEADER, 0, EDIT_CONTEXT_MAIN);
    quontest::Pump();
    opened_.push_back(ed);
    return ed;
  }
  void Start(EditorRec *ed) {
    SearchStartCb(nullptr, ed, nullptr);
    quontest::Pump();
  }
  void Press(EditorRec *ed, unsigned char which) {
    Widget b = BoxButton(ed, which);
    // A fatal assertion leaves only this helper. The calling test records the failure and runs on,
    // so its later checks may fail as a consequence.
    ASSERT_NE(b, nullptr);
    quontest::Click(b);
    quontest::Pump();
  }
  quontest::TempDir dir_;
  // getenv gives null for an unset variable, which becomes an empty string here. As a member, the
  // override is in force before SetUp runs.
  quontest::EnvOverride quon_{"QUON", getenv("QUON_SOURCE_DIR") ? getenv("QUON_SOURCE_DIR") : ""};
  Widget main_ = nullptr;
  PrjRec *prj_ = nullptr;
  DlgRec *dlg_ = nullptr;
  WidRec *ok_ = nullptr;
  CbRec *cb_ = nullptr;
  std::vector<EditorRec *> opened_;
};

TEST(SearchMatch, CaseAndBounds) {
  // The result is the index of the first match at or after from, or -1. Searching "abcabc" from 1
  // skips the match at 0 and gives 3. A start past the end, an empty pattern and a null text all
  // give -1, and exact 0 ignores case in both strings.
  struct {
    const char *text, *pattern;
    int from, exact, expected;
  } const cases[] = {
      {"xABC", "abc", 0, 0, 1}, {"xABC", "abc", 0, 1, -1}, {"xabc", "abc", 0, 1, 1},
      {"abcabc", "abc", 1, 1, 3}, {"abc", "abc", 4, 0, -1}, {"", "a", 0, 0, -1},
      {"abc", "", 0, 0, -1},      {nullptr, "a", 0, 0, -1}, {"aXa", "xa", 0, 0, 1},
  };
  for (const auto &c : cases)
    EXPECT_EQ(SrMatch(c.text, c.pattern, c.from, c.exact), c.expected)
        << (c.text ? c.text : "(null)") << " / " << c.pattern << " from " << c.from;
}

TEST_F(Search, FirstDialogDefaultsAndWhatClosingRemembers) {
  EditorRec *ed = Editor("abc");
  SearchDialog_Create(ed->shell, ed);
  quontest::Pump();
  ASSERT_TRUE(Alive(ed->searchDialog));
  EXPECT_TRUE(On(ed, SR_SEARCH_ONLY));
  EXPECT_TRUE(On(ed, SR_NEW_SEARCH));
  EXPECT_TRUE(On(ed, SR_DIALOGS));
  EXPECT_TRUE(On(ed, SR_HIDE));
  EXPECT_FALSE(On(ed, SR_CASE));
  EXPECT_FALSE(On(ed, SR_DOKU));
  EXPECT_FALSE(On(ed, SR_REPLACE_ALL));
  EXPECT_EQ(Field(ed->searchField), "");
  EXPECT_EQ(Field(ed->replaceField), "");
  /* A second request raises the same dialog. */
  Widget shell = ed->searchDialog;
  SearchDialog_Create(ed->shell, ed);
  EXPECT_EQ(ed->searchDialog, shell);

  SetField(ed->searchField, "abc");
  SetField(ed->replaceField, "xyz");
  Set(ed, SR_CASE, true);
  Set(ed, SR_HIDE, false);
  // Set to show that it is not remembered: the next dialog below has it off, while the other
  // changed settings come back.
  Set(ed, SR_REPLACE_ALL, true);
  Set(ed, SR_NEW_SEARCH, false);
  Set(ed, SR_DIALOGS, false);
  Set(ed, SR_DOKU, true);
  SearchDialogClose(ed);
  quontest::Pump();
  EXPECT_EQ(ed->searchDialog, nullptr);

  /* Any next dialog, here the workbench's, starts from them. */
  WorkbenchCb(nullptr, nullptr, nullptr);
  WorkbenchRec *wb = WorkbenchGet();
  ASSERT_NE(wb, nullptr);
  WorkbenchSearchCb(nullptr, wb, nullptr);
  quontest::Pump();
  // The workbench has no text of its own to search, so an EditorRec, the carrier, holds the fields
  // and toggles of its dialog.
  EditorRec *carrier = wb->searchCarrier;
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(Field(carrier->searchField), "abc");
  EXPECT_EQ(Field(carrier->replaceField), "xyz");
  EXPECT_TRUE(On(carrier, SR_CASE));
  EXPECT_FALSE(On(carrier, SR_SEARCH_ONLY)); /* the replacement cleared it */
  EXPECT_FALSE(On(carrier, SR_NEW_SEARCH));
  EXPECT_FALSE(On(carrier, SR_DIALOGS));
  EXPECT_TRUE(On(carrier, SR_DOKU));
  EXPECT_TRUE(On(carrier, SR_HIDE));
  EXPECT_FALSE(On(carrier, SR_REPLACE_ALL));
}

TEST_F(Search, TypingAReplacementClearsSearchOnlyAndTheMenusForceIt) {
  EditorRec *ed = Editor("abc");
  Widget replace = quontest::FindByName(ed->shell, "Replace");
  Widget search = quontest::FindByName(ed->shell, "Search");
  ASSERT_NE(replace, nullptr);
  ASSERT_NE(search, nullptr);
  XtCallCallbacks(replace, XmNactivateCallback, nullptr);
  quontest::Pump();
  ASSERT_TRUE(Alive(ed->searchDialog));
  EXPECT_FALSE(On(ed, SR_SEARCH_ONLY));
  // The dialog is already open, so the menu entry only has to change the mode: the toggle goes on
  // again without a new dialog.
  XtCallCallbacks(search, XmNactivateCallback, nullptr);
  EXPECT_TRUE(On(ed, SR_SEARCH_ONLY));
  // An insertion runs the change callbacks just as typing does, and this is what clears the
  // toggle.
  XmTextFieldInsert(ed->replaceField, 0, const_cast<char *>("b"));
  EXPECT_FALSE(On(ed, SR_SEARCH_ONLY));
  /* Start then asks through the replace box. */
  SetField(ed->searchField, "a");
  Start(ed);
  ASSERT_TRUE(Alive(ed->continueBox));
  EXPECT_EQ(quontest::GetLabelText(BoxButton(ed, XmDIALOG_OK_BUTTON)), "Replace");
}

TEST_F(Search, SearchingAndReplacingInOneEditor) {
  /* Each case: the text, search and replacement, the case toggle, the
     buttons pressed after Start (o Replace/Continue, c Continue, h
     Replace all/Cancel), then the text, the selection and whether the
     search still runs. */
  struct {
    const char *text, *search, *replace;
    bool exact, searchOnly;
    const char *presses;
    const char *result;
    int selStart, selLength;
    bool running;
  } const cases[] = {
      {"aaa", "a", "b", false, false, "h", "bbb", -1, 0, false},
      /* Removing continues one character after the removed start: the
         second occurrence, now there, is passed over. */
      {"xabcabc", "abc", "", false, false, "o", "xabc", -1, 0, false},
      {"a1 a2 a3", "a", "b", false, false, "co", "a1 b2 a3", 6, 1, true},
      {"xABC", "abc", "", false, true, "", "xABC", 1, 3, true},
      {"xABC", "abc", "", true, true, "", "xABC", -1, 0, false},
      /* Next File does nothing in one editor; Continue past the last
         match ends the search. */
      {"one two", "two", "", false, true, "c", "one two", 4, 3, true},
      {"one two", "two", "", false, true, "o", "one two", 4, 3, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.search + " / " + c.presses);
    EditorRec *ed = Editor(c.text);
    SearchDialog_Create(ed->shell, ed);
    SetField(ed->searchField, c.search);
    // The replacement comes before SR_SEARCH_ONLY, since changing this field clears that toggle
    // and would undo the case's setting.
    SetField(ed->replaceField, c.replace);
    Set(ed, SR_SEARCH_ONLY, c.searchOnly);
    Set(ed, SR_CASE, c.exact);
    Start(ed);
    // The letters name button places, whose meaning follows the mode. With a replacement, c is
    // Continue; in search only, o is Continue and c is Next File. For "a1 a2 a3" with "co", Start
    // selects 0, c moves to 3, o replaces there, and the selection ends at 6.
    for (const char *p = c.presses; *p; p++)
      Press(ed, *p == 'o' ? XmDIALOG_OK_BUTTON : *p == 'c' ? XmDIALOG_CANCEL_BUTTON : XmDIALOG_HELP_BUTTON);
    EXPECT_EQ(Shown(ed), c.result);
    auto sel = Selection(ed);
    EXPECT_EQ(sel.first, c.selStart);
    if (c.selStart >= 0) {
      EXPECT_EQ(sel.second, c.selLength);
    }
    EXPECT_EQ(Alive(ed->continueBox), c.running);
    SearchDialogClose(ed);
    EditDestroy(ed);
    // The editor is destroyed already, so TearDown must not find it in the list.
    opened_.clear();
    quontest::Pump();
  }
}

TEST_F(Search, NewSearchStartsAtTheBeginningOtherwiseAfterTheCursor) {
  EditorRec *ed = Editor("ab ab ab");
  SearchDialog_Create(ed->shell, ed);
  SetField(ed->searchField, "ab");
  Start(ed);
  Press(ed, XmDIALOG_OK_BUTTON); /* Continue: the second */
  EXPECT_EQ(Selection(ed).first, 3);
  Press(ed, XmDIALOG_HELP_BUTTON); /* Cancel */
  EXPECT_FALSE(Alive(ed->continueBox));
  // New Search is still on, so this begins at 0 again although the last match was at 3.
  Start(ed);
  EXPECT_EQ(Selection(ed).first, 0);
  Press(ed, XmDIALOG_OK_BUTTON);
  Press(ed, XmDIALOG_HELP_BUTTON);
  Set(ed, SR_NEW_SEARCH, false);
  Start(ed); /* goes on after the last match */
  EXPECT_EQ(Selection(ed).first, 6);
}

class ProjectSearch : public Search {
 protected:
  // Opens the workbench's search dialog, fills it and starts the walk, which runs until it waits
  // in the first editor with a match or ends. Every toggle the walk depends on is set here because
  // the dialog may come up with the settings of an earlier walk.
  WorkbenchRec *StartWalk(const char *search, const char *replace, bool doku,
                          bool dialogs = true) {
    WorkbenchCb(nullptr, nullptr, nullptr);
    WorkbenchRec *wb = WorkbenchGet();
    WorkbenchSearchCb(nullptr, wb, nullptr);
    quontest::Pump();
    EditorRec *carrier = wb->searchCarrier;
    SetField(carrier->searchField, search);
    SetField(carrier->replaceField, replace);
    Set(carrier, SR_SEARCH_ONLY, *replace == 0);
    Set(carrier, SR_DOKU, doku);
    Set(carrier, SR_DIALOGS, dialogs);
    Start(carrier);
    return wb;
  }
  /* The element the walk waits in ("" when it waits nowhere). */
  std::string Waiting(WorkbenchRec *wb) {
    EditorRec *ed = wb->searchEditor;
    if (!ed) return "";
    // Editors the walk opens itself carry this mark. The kind in front of the name keeps two texts
    // of one function apart, as in "9:calc" and "10:calc".
    EXPECT_EQ(ed->openedBy, EDIT_OPENED_BY_SEARCH);
    return std::to_string(ed->kind) + ":" + ed->name;
  }
  void PressIn(WorkbenchRec *wb, unsigned char which) {
    ASSERT_NE(wb->searchEditor, nullptr);
    Press(wb->searchEditor, which);
  }
};

TEST_F(ProjectSearch, WalksEveryTextThatHoldsTheSearchTextInOrder) {
  /* Without Search Dialog and Search Doku the Init part and the
     documentation are passed over. */
  WorkbenchRec *wb = StartWalk("counter", "", false, false);
  std::vector<std::string> visited;
  // The guard stops a walk that fails to end after 10 editors, so the test fails on the list of
  // visits and doesn't hang.
  for (int guard = 0; guard < 10 && wb->searchEditor; guard++) {
    visited.push_back(Waiting(wb));
    PressIn(wb, XmDIALOG_CANCEL_BUTTON); /* Next File */
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"9:calc", "9:other", "15:OkCb"}));
  SearchDialogClose(wb->searchCarrier);

  // Capitals find the lower-case word because the case toggle is off after the reset. With
  // documentation and dialogs switched on, two more stops appear: 10:calc right after the code of
  // calc, and 4:main at the end.
  wb = StartWalk("COUNTER", "", true);
  visited.clear();
  for (int guard = 0; guard < 10 && wb->searchEditor; guard++) {
    visited.push_back(Waiting(wb));
    EditorRec *ed = wb->searchEditor;
    EXPECT_GE(Selection(ed).first, 0);
    PressIn(wb, XmDIALOG_CANCEL_BUTTON); /* Next File */
  }
  const std::vector<std::string> expected = {
      "9:calc", "10:calc", "9:other", "15:OkCb", "4:main",
  };
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(wb->searchPhase, 0);
  EXPECT_EQ(prj_->FuncCodeEd[0], nullptr); /* each closed on Next File */
  EXPECT_EQ(cb_->CodeEd, nullptr);
  EXPECT_EQ(dlg_->InitEd, nullptr);
}

TEST_F(ProjectSearch, CancelClosesTheCurrentEditorUnsavedAndEndsTheWalk) {
  WorkbenchRec *wb = StartWalk("counter", "", false);
  ASSERT_EQ(Waiting(wb), "9:calc");
  EditorRec *ed = wb->searchEditor;
  // An edit made by hand while the walk waits, to see whether Cancel drops it.
  XmTextInsert(ed->text, 0, const_cast<char *>("/* changed */\n"));
  PressIn(wb, XmDIALOG_HELP_BUTTON); /* Cancel */
  EXPECT_EQ(wb->searchEditor, nullptr);
  EXPECT_EQ(prj_->FuncCodeEd[0], nullptr);
  EXPECT_EQ(std::string(prj_->FuncCode[0]).find("changed"), std::string::npos);
  // A cancelled walk leaves -1, one that ran to its end leaves 0. The search dialog stays open in
  // the cancelled case, ready for another start.
  EXPECT_EQ(wb->searchPhase, -1);
  ASSERT_NE(wb->searchCarrier, nullptr);
  EXPECT_TRUE(Alive(wb->searchCarrier->searchDialog));
}

TEST_F(ProjectSearch, ReplaceAllCarriesOnThroughEveryTextAndSavesThem) {
  WorkbenchRec *wb = StartWalk("counter", "count", false);
  ASSERT_EQ(Waiting(wb), "9:calc");
  // calc has a single match, so replacing it finishes that text. aux has none, and the walk next
  // waits in other.
  PressIn(wb, XmDIALOG_OK_BUTTON); /* Replace the one in calc: on to other */
  EXPECT_EQ(Waiting(wb), "9:other");
  PressIn(wb, XmDIALOG_HELP_BUTTON); /* Replace all */
  EXPECT_EQ(wb->searchEditor, nullptr);
  EXPECT_EQ(wb->searchPhase, 0);
  for (const char *text : {prj_->FuncCode[0], prj_->FuncCode[2], cb_->Code, dlg_->Init}) {
    // "count" is also the beginning of "counter", so the first check is the one that proves the
    // replacement; the second shows the text wasn't emptied.
    EXPECT_EQ(std::string(text).find("counter"), std::string::npos) << text;
    EXPECT_NE(std::string(text).find("count"), std::string::npos) << text;
  }
  EXPECT_EQ(prj_->FuncDoku[0], std::string("calc reads the counter.")); /* Doku not searched */
}

// A project function of directives alone has no name: the project's search
// visits it all the same, by its first line, and Replace All changes it
// with the functions that use its macro.
TEST_F(ProjectSearch, ReplaceAllReachesAFunctionWithoutAName) {
  // Index 1 was aux. With only directives in it there is no function name to take, and the walk
  // shows the first line in its place.
  DBG_REPLACE(&prj_->FuncCode[1], "#define counter_max 9\n#define counter_min 0\n");
  WorkbenchRec *wb = StartWalk("counter_max", "counter_top", false, false);
  ASSERT_EQ(Waiting(wb), "9:#define counter_max 9");
  PressIn(wb, XmDIALOG_HELP_BUTTON); /* Replace all */
  EXPECT_EQ(wb->searchEditor, nullptr);
  // Only the macro that was searched for changes; counter_min shares the beginning of the name and
  // stays.
  EXPECT_STREQ(prj_->FuncCode[1], "#define counter_top 9\n#define counter_min 0\n");
}

}  // namespace
