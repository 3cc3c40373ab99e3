/*
 * Checks the store of a project's functions: adding, finding, changing, deleting, counting and
 * listing them. A function is a row across several parallel arrays (text, kind, documentation,
 * editors, window positions, line ranges), so adding and deleting must keep one index meaning the
 * same function in all of them. Event handlers on widgets refer to functions by name, so a rename
 * or deletion has to reach them too. Some calls take the project as an argument while the counts
 * and lists use the current project, which the fixture therefore sets.
 */
#include "shell/funcstore.h"

#include "designer/editor.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "model/delete.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "support/listtext.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace treetest;
using quontest::TakeTexts;

/* A current project with a dialog whose button has event handlers. */
class FuncStore : public ::testing::Test {
 protected:
  void SetUp() override {
    prj_ = Prj();
    DlgRec *dlg = Append(&prj_->Dialogs, Dlg("main"));
    dlg->Containers = Ct("form");
    ok_ = Put(dlg->Containers, W("ok"));
    SetCurrentProject(prj_);
  }
  // The current project is cleared before it is discarded, so that the global pointer never refers
  // to a freed record.
  void TearDown() override {
    SetCurrentProject(nullptr);
    DiscardProject(prj_);
  }
  // Joins the handler names in list order with commas, for example "onKey,other", so that one
  // comparison checks both the names and their order.
  std::string Handlers() {
    std::string s;
    for (EvRec *ev = ok_->Events; ev; ev = ev->Next) s += std::string(s.empty() ? "" : ",") + ev->Name;
    return s;
  }
  PrjRec *prj_ = nullptr;
  WidRec *ok_ = nullptr;
};

// Without a text, the last argument picks the template: 0 gives a plain int function, 1 the
// signature of an Xt event handler. With a text and no name, the name is read from the text, so
// "char *get(int i)" is found as get. Lookup respects case.
TEST_F(FuncStore, AddFromTemplatesAndFindByName) {
  ASSERT_EQ(AddFunc(prj_, "calc", nullptr, 0), 1);
  ASSERT_EQ(AddFunc(prj_, "OnKey", nullptr, 1), 1);
  ASSERT_EQ(AddFunc(prj_, nullptr, "char *get(int i)\n{ return 0; }\n", 0), 1);
  ASSERT_EQ(prj_->FuncCount, 3);
  EXPECT_STREQ(prj_->FuncCode[0], "int calc(void) {\n\n}\n");
  EXPECT_STREQ(prj_->FuncCode[1],
               "static void OnKey(Widget parent, XtPointer clientData, XEvent *event, Boolean "
               "*continueToDispatch) {\n\n}\n");
  EXPECT_EQ(prj_->Func_IE[1], 1);
  EXPECT_EQ(prj_->FuncDoku[1], nullptr);
  EXPECT_EQ(GetFuncNo(prj_, "OnKey"), 1);
  EXPECT_EQ(GetFuncNo(prj_, " OnKey "), 1); /* surrounding blanks ignored */
  EXPECT_EQ(GetFuncNo(prj_, "get"), 2);
  EXPECT_EQ(GetFuncNo(prj_, "onkey"), -1);
  EXPECT_EQ(GetFuncNo(prj_, nullptr), -1);
  EXPECT_EQ(GetFuncNo(nullptr, "calc"), -1);
  // Compares pointers: the caller gets the stored text itself, not a copy.
  EXPECT_EQ(GetFuncText(prj_, "calc"), prj_->FuncCode[0]);
  EXPECT_EQ(GetFuncText(prj_, "none"), nullptr);

  // A call without a project, or with neither name nor text, returns 0 and leaves the count at 3.
  EXPECT_EQ(AddFunc(nullptr, "x", nullptr, 0), 0);
  EXPECT_EQ(AddFunc(prj_, nullptr, nullptr, 0), 0);
  EXPECT_EQ(prj_->FuncCount, 3);
}

/* The first name wins; a missing project function array gives -1. */
TEST_F(FuncStore, FirstOfEqualNamesWins) {
  EXPECT_EQ(GetFuncNo(prj_, "twice"), -1);
  AddFunc(prj_, "twice", nullptr, 0);
  AddFunc(prj_, "twice", nullptr, 1);
  EXPECT_EQ(GetFuncNo(prj_, "twice"), 0);
}

// Adding a function must carry over the entries of the earlier rows and start the new row blank.
// Different columns are filled in rows 0 and 1, so a column that is not carried over shows up.
TEST_F(FuncStore, AddingKeepsEditorsAndPositionsOfEarlierFunctions) {
  AddFunc(prj_, "a", nullptr, 0);
  AddFunc(prj_, "b", nullptr, 0);
  EditorRec *ed = Ed(7);
  prj_->FuncCodeEd[1] = ed;
  prj_->FuncDokuGeom[0] = EdGeom{1, 2, 3, 4};
  prj_->FuncCodeGeom[1] = EdGeom{5, 6, 7, 8};
  prj_->FuncDoku[0] = S("doc of a");
  AddFunc(prj_, "c", nullptr, 1);
  EXPECT_EQ(prj_->FuncCodeEd[1], ed);
  EXPECT_EQ(prj_->FuncDokuGeom[0].width, 3);
  EXPECT_EQ(prj_->FuncCodeGeom[1].height, 8);
  EXPECT_STREQ(prj_->FuncDoku[0], "doc of a");
  EXPECT_EQ(prj_->FuncCodeEd[2], nullptr);
  EXPECT_EQ(prj_->FuncCodeGeom[2].width, 0);
}

// Row 1 of three is deleted, so row 2 moves to index 1 with everything attached to it: the line
// range 40 to 44 is then read at [0][1]. On the widget, only the handler naming the deleted
// function goes.
TEST_F(FuncStore, DeletingShiftsEveryArrayAndRemovesTheHandlers) {
  Functions(prj_, {"int a(void)\n{}\n", "void onKey(Widget w)\n{}\n", "int c(void)\n{}\n"});
  prj_->Func_IE[1] = 1;
  prj_->Func_IE[2] = 1;
  prj_->FuncDoku[2] = S("doc of c");
  EditorRec *codeEd = Ed(3), *docEd = Ed(4);
  prj_->FuncCodeEd[2] = codeEd;
  prj_->FuncDokuEd[2] = docEd;
  prj_->FuncCodeGeom[2] = EdGeom{9, 9, 90, 90};
  prj_->FuncLines[0][2] = LineRange{40, 44};
  // The deleted row also has an open editor and a documentation text, so that the values found at
  // index 1 afterwards must come from the row that moved.
  prj_->FuncCodeEd[1] = Ed(5);
  prj_->FuncDoku[1] = S("doc of onKey");
  AddEventHandler(ok_, "onKey", nullptr, "KeyPressMask", 0);
  AddEventHandler(ok_, "other", nullptr, "KeyPressMask", 0);
  ASSERT_EQ(DeleteFunc(prj_, "onKey"), 1);
  ASSERT_EQ(prj_->FuncCount, 2);
  EXPECT_EQ(GetFuncNo(prj_, "c"), 1);
  EXPECT_EQ(prj_->Func_IE[1], 1);
  EXPECT_STREQ(prj_->FuncDoku[1], "doc of c");
  EXPECT_EQ(prj_->FuncCodeEd[1], codeEd);
  EXPECT_EQ(prj_->FuncDokuEd[1], docEd);
  EXPECT_EQ(prj_->FuncCodeGeom[1].width, 90);
  EXPECT_EQ(prj_->FuncLines[0][1].first, 40);
  EXPECT_EQ(Handlers(), "other");
  EXPECT_EQ(DeleteFunc(prj_, "onKey"), 0);

  /* Down to none and a new one after it. */
  EXPECT_EQ(DeleteFunc(prj_, "a"), 1);
  EXPECT_EQ(DeleteFunc(prj_, "c"), 1);
  EXPECT_EQ(prj_->FuncCount, 0);
  // After the store was emptied, a new function must start at index 0 without an editor or
  // documentation left from the deleted rows.
  EXPECT_EQ(AddFunc(prj_, "fresh", nullptr, 0), 1);
  EXPECT_EQ(prj_->FuncCount, 1);
  EXPECT_EQ(prj_->FuncCodeEd[0], nullptr);
  EXPECT_EQ(prj_->FuncDoku[0], nullptr);
}

// The new text decides the new name, and handlers that used the old name follow it.
TEST_F(FuncStore, NewTextRenamesTheHandlers) {
  AddFunc(prj_, "oldName", nullptr, 1);
  AddEventHandler(ok_, "oldName", nullptr, "KeyPressMask", 0);
  EXPECT_EQ(SetFuncText(prj_, "oldName", S("int newName(void)\n{}\n")), 1);
  EXPECT_EQ(Handlers(), "newName");
  EXPECT_EQ(GetFuncNo(prj_, "newName"), 0);
  /* The stored text itself handed back stays stored. */
  EXPECT_EQ(SetFuncText(prj_, "newName", prj_->FuncCode[0]), 1);
  EXPECT_STREQ(prj_->FuncCode[0], "int newName(void)\n{}\n");
  /* A text without a name is taken all the same. */
  EXPECT_EQ(SetFuncText(prj_, "newName", S("   ")), 0);
  EXPECT_STREQ(prj_->FuncCode[0], "   ");
  EXPECT_EQ(Handlers(), "newName");
  EXPECT_EQ(SetFuncText(prj_, "missing", nullptr), 0);

  EXPECT_EQ(SetFuncDoc(prj_, "missing", nullptr), 0);
  AddFunc(prj_, "documented", nullptr, 0);
  EXPECT_EQ(SetFuncDoc(prj_, "documented", S("what it does")), 1);
  EXPECT_STREQ(prj_->FuncDoku[1], "what it does");
}

// The kind asked for is one above the stored flag: 1 counts the three plain functions, 2 the two
// event handlers. The other values tried, 0, 3 and -1, count all five.
TEST_F(FuncStore, CountsByKind) {
  for (const char *n : {"p1", "p2", "p3"}) AddFunc(prj_, n, nullptr, 0);
  for (const char *n : {"h1", "h2"}) AddFunc(prj_, n, nullptr, 1);
  const struct {
    int kind, count;
  } cases[] = {{1, 3}, {2, 2}, {0, 5}, {3, 5}, {-1, 5}};
  for (const auto &c : cases) EXPECT_EQ(CountFuncsOfKind(c.kind), c.count) << c.kind;
  EXPECT_EQ(GetFuncCount(), 5);
  SetCurrentProject(nullptr);
  EXPECT_EQ(GetFuncCount(), 0);
  EXPECT_EQ(GetFuncNameList(), nullptr);
}

// An empty store gives null instead of an empty list. A function whose text has no name still gets
// an entry, the empty string, so that list positions match function indices.
TEST_F(FuncStore, NameAndTextListsKeepOneEntryPerFunction) {
  EXPECT_EQ(GetFuncNameList(), nullptr);
  EXPECT_EQ(GetFuncTextList(), nullptr);
  AddFunc(prj_, nullptr, "int calc(void) {}", 0);
  AddFunc(prj_, nullptr, "   ", 0);
  AddFunc(prj_, "OnKey", nullptr, 1);
  EXPECT_EQ(TakeTexts(GetFuncNameList(), GetFuncCount()),
            (std::vector<std::string>{"calc", "", "OnKey"}));
  std::vector<std::string> texts = TakeTexts(GetFuncTextList(), GetFuncCount());
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "int calc(void) {}");
  EXPECT_EQ(texts[1], "   ");
}

}  // namespace
