#include "shell/workbench.h"

#include "designer/editor.h"
#include "designer/search.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "model/delete.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "shell/funcstore.h"
#include "shell/searchdlg.h"
#include "support/files.h"
#include "support/xtest.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/Shell.h>
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/TextF.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace treetest;

std::vector<std::string> Items(Widget list) {
  XmStringTable items = nullptr;
  int count = 0;
  XtVaGetValues(list, XmNitems, &items, XmNitemCount, &count, nullptr);
  std::vector<std::string> out;
  for (int i = 0; i < count; i++) out.push_back(XmStringPlainText(items[i]));
  return out;
}

std::string Field(Widget w) {
  char *t = XmTextFieldGetString(w);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

bool Alive(Widget w) { return w && !w->core.being_destroyed; }

/* The live editor of a slot, or null. */
EditorRec *Live(EditorRec *ed) { return ed && Alive(ed->shell) ? ed : nullptr; }

/*
 * A current project: dialogs "A" and "B"; A's form holds button "ok" with
 * the callbacks "Bcd" and "abc", an external callback "ext", and a menu bar
 * entry with "menuCb"; B's button "two" has a second "abc". Functions:
 * "calc" (plain), "OnKey" (event handler), "aux" (plain).
 */
class Workbench : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    main_ = quontest::MainWindowForm();
    prj_ = Prj();
    prj_->ProDir = S((dir_.Path() + "/").c_str());
    prj_->ProName = S("calc");
    a_ = Append(&prj_->Dialogs, Dlg("A"));
    a_->Containers = Ct("formA");
    ok_ = Put(a_->Containers, W("ok"));
    bcd_ = AddCb(ok_, Cb("Bcd"));
    abc1_ = AddCb(ok_, Cb("abc"));
    CbRec *ext = AddCb(ok_, Cb("ext"));
    ext->ExternCb = 1;
    a_->MenuBar = Menu("bar");
    WidRec *item = Append(&a_->MenuBar->Items, W("fileItem", WT_PUSH));
    AddCb(item, Cb("menuCb"));
    b_ = Append(&prj_->Dialogs, Dlg("B"));
    b_->Containers = Ct("formB");
    WidRec *two = Put(b_->Containers, W("two"));
    abc2_ = AddCb(two, Cb("abc"));
    Functions(prj_, {"int calc(void)\n{\n  return counter;\n}\n",
                     "static void OnKey(Widget w, XtPointer d, XEvent *e, Boolean *c)\n{\n}\n",
                     "int aux(void)\n{\n  return 0;\n}\n"});
    prj_->Func_IE[1] = 1;
    SetCurrentProject(prj_);
  }
  void TearDown() override {
    WorkbenchDestroy();
    ResetLastSearchSettings();
    SetCurrentProject(nullptr);
    if (prj_) DiscardProject(prj_);
    quontest::Pump();
    XTest::TearDown();
  }
  WorkbenchRec *Open() {
    WorkbenchCb(nullptr, nullptr, nullptr);
    quontest::Pump();
    return WorkbenchGet();
  }
  void Type(Widget entry, const char *text) { XmTextFieldSetString(entry, const_cast<char *>(text)); }
  void EnterFunction(WorkbenchRec *wb, const char *text) {
    Type(wb->funcEntry, text);
    WorkbenchEnterFunction(nullptr, wb, nullptr);
    quontest::Pump();
  }
  void ChooseRight(WorkbenchRec *wb, int position) {
    XmListSelectPos(wb->rightList, position, True);
    quontest::Pump();
  }
  void SetMode(WorkbenchRec *wb, const char *entry) {
    Widget pulldown = quontest::FindByName(wb->shell, "rowColumn");
    ASSERT_NE(pulldown, nullptr);
    Widget sub = nullptr;
    XtVaGetValues(pulldown, XmNsubMenuId, &sub, nullptr);
    CompositeWidget c = reinterpret_cast<CompositeWidget>(sub);
    for (Cardinal i = 0; i < c->composite.num_children; i++)
      if (quontest::GetLabelText(c->composite.children[i]) == entry) {
        XtCallCallbacks(c->composite.children[i], XmNactivateCallback, nullptr);
        return;
      }
    FAIL() << entry;
  }
  Widget Box(Widget parent) { return quontest::NewestBox(parent, "Warning"); }
  // A person's double click on the row `row` of the functions list, which
  // opens the editor of the function `index`; its title.
  std::string DoubleClickFunction(WorkbenchRec *wb, int row, int index) {
    Position x = 0, y = 0;
    Dimension width = 0, height = 0;
    EXPECT_TRUE(XmListPosToBounds(wb->funcList, row, &x, &y, &width, &height));
    quontest::PointerTo(wb->funcList, x + width / 2, y + height / 2);
    quontest::ButtonClick(1, 2);
    EXPECT_TRUE(
        quontest::PumpUntil([&] { return Live(prj_->FuncCodeEd[index]) != nullptr; }, 5000));
    if (!Live(prj_->FuncCodeEd[index])) return "(no editor)";
    char *title = nullptr;
    XtVaGetValues(prj_->FuncCodeEd[index]->shell, XmNtitle, &title, nullptr);
    return title ? title : "";
  }

  quontest::TempDir dir_;
  quontest::EnvOverride quon_{"QUON", getenv("QUON_SOURCE_DIR") ? getenv("QUON_SOURCE_DIR") : ""};
  Widget main_ = nullptr;
  PrjRec *prj_ = nullptr;
  DlgRec *a_ = nullptr, *b_ = nullptr;
  WidRec *ok_ = nullptr;
  CbRec *bcd_ = nullptr, *abc1_ = nullptr, *abc2_ = nullptr;
};

TEST_F(Workbench, OpensOnceWithItsListsAndRaisesOnTheSecondRequest) {
  WorkbenchRec *wb = Open();
  ASSERT_NE(wb, nullptr);
  EXPECT_STREQ(XtName(wb->shell), "Workbench_Dialog");
  char *title = nullptr;
  XtVaGetValues(wb->shell, XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Functions");
  EXPECT_EQ(quontest::GetIntResource(wb->form, XmNwidth, sizeof(Dimension)), 536);
  /* Plain functions sorted case-blind; callbacks likewise, external left
     out, the menu entry's in, the duplicate kept. */
  EXPECT_EQ(Items(wb->funcList), (std::vector<std::string>{"aux", "calc"}));
  EXPECT_EQ(Items(wb->rightList), (std::vector<std::string>{"abc", "abc", "Bcd", "menuCb"}));
  EXPECT_EQ(wb->cbCount, 4);
  /* A name resolves to the first callback of exactly that name in
     collection order. */
  EXPECT_EQ(wb->callbacks[WorkbenchFindCallback(wb, "abc")], abc1_);
  EXPECT_EQ(WorkbenchFindCallback(wb, "ABC"), -1);
  EXPECT_EQ(WorkbenchFindCallback(wb, ""), -1);

  Widget shell = wb->shell;
  Cardinal popups = main_->core.num_popups;
  EXPECT_EQ(Open(), wb);
  EXPECT_EQ(wb->shell, shell);
  EXPECT_EQ(main_->core.num_popups, popups);
}

// The window goes with the main window it was opened over (as when a
// fixture destroys its main window): the record keeps none of its widgets,
// and the next opening builds a new window.
TEST_F(Workbench, AWindowThatWentWithItsMainWindowIsBuiltAfresh) {
  Widget previous = GetMainWindow();
  Widget top = XtVaAppCreateShell("quon", "Quon", applicationShellWidgetClass, XtDisplay(form_),
                                  XmNwidth, 200, XmNheight, 100, nullptr);
  Widget other = XtVaCreateManagedWidget("mainForm", xmFormWidgetClass, top, nullptr);
  XtRealizeWidget(top);
  SetMainWindow(other);
  WorkbenchRec *wb = Open();
  ASSERT_NE(wb, nullptr);
  ASSERT_EQ(XtParent(wb->shell), other);
  XtDestroyWidget(top);
  quontest::Pump();
  SetMainWindow(previous);

  EXPECT_EQ(WorkbenchGet(), nullptr);
  WorkbenchUpdateFunctions();
  WorkbenchUpdateCallbacks();
  WorkbenchUpdateDialogs();
  wb = Open();
  ASSERT_NE(wb, nullptr);
  EXPECT_TRUE(Alive(wb->shell));
  EXPECT_EQ(XtParent(wb->shell), main_);
  EXPECT_EQ(Items(wb->funcList), (std::vector<std::string>{"aux", "calc"}));
  EXPECT_EQ(Items(wb->rightList), (std::vector<std::string>{"abc", "abc", "Bcd", "menuCb"}));
}

TEST_F(Workbench, WithoutAProjectOnlyTheAttentionBoxComes) {
  SetCurrentProject(nullptr);
  EXPECT_EQ(Open(), nullptr);
  Widget box = Box(main_);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box), "Please select a project first!");
  XtDestroyWidget(XtParent(box));
  /* Updates while closed do nothing. */
  SetCurrentProject(prj_);
  WorkbenchUpdateFunctions();
  WorkbenchUpdateCallbacks();
  WorkbenchUpdateDialogs();
  EXPECT_EQ(WorkbenchGet(), nullptr);
}

TEST_F(Workbench, DialogRowsStayInProjectOrderTwoADialog) {
  WorkbenchRec *wb = Open();
  SetMode(wb, "Dialogs");
  EXPECT_EQ(Items(wb->rightList),
            (std::vector<std::string>{"A INIT-Function", "A FINIT-Function", "B INIT-Function",
                                      "B FINIT-Function"}));
  ChooseRight(wb, 4);
  EXPECT_EQ(Field(wb->rightEntry), "B FINIT-Function");
  WorkbenchEditItem(nullptr, wb, nullptr);
  quontest::Pump();
  EXPECT_NE(Live(b_->FinitEd), nullptr);
  EXPECT_EQ(a_->FinitEd, nullptr);
  EXPECT_EQ(b_->InitEd, nullptr);
  EXPECT_EQ(b_->FinitEd->openedBy, EDIT_OPENED_BY_WORKBENCH);
  ChooseRight(wb, 3);
  WorkbenchItemDoc(nullptr, wb, nullptr);
  quontest::Pump();
  EXPECT_NE(Live(b_->DokuEd), nullptr);
}

TEST_F(Workbench, SwitchingTheRightListKeepsTheEntryButNotTheChoice) {
  WorkbenchRec *wb = Open();
  ChooseRight(wb, 3); /* "Bcd" */
  EXPECT_EQ(wb->rightSelected, 1);
  SetMode(wb, "Dialogs");
  EXPECT_EQ(Field(wb->rightEntry), "Bcd");
  EXPECT_EQ(wb->rightSelected, 0);
  EXPECT_EQ(wb->rightMode, 0);
  WorkbenchEditItem(nullptr, wb, nullptr); /* nothing chosen: nothing opens */
  WorkbenchItemDoc(nullptr, wb, nullptr);
  quontest::Pump();
  EXPECT_EQ(bcd_->CodeEd, nullptr);
  EXPECT_EQ(a_->InitEd, nullptr);
  EXPECT_EQ(a_->DokuEd, nullptr);
  SetMode(wb, "Callbacks");
  EXPECT_EQ(Items(wb->rightList).size(), 4u);
  ChooseRight(wb, 1); /* "abc": the first of that name */
  WorkbenchEditItem(nullptr, wb, nullptr);
  quontest::Pump();
  EXPECT_NE(Live(abc1_->CodeEd), nullptr);
  EXPECT_EQ(abc2_->CodeEd, nullptr);
}

TEST_F(Workbench, ADoubleClickChoosesAndPressesEdit) {
  WorkbenchRec *wb = Open();
  Widget lists[] = {wb->funcList, wb->rightList};
  for (Widget list : lists) {
    XmString item = XmStringCreateLocalized(const_cast<char *>(list == wb->funcList ? "calc" : "Bcd"));
    XmListCallbackStruct cbs{};
    cbs.reason = XmCR_DEFAULT_ACTION;
    cbs.item = item;
    cbs.item_position = list == wb->funcList ? 2 : 3;
    XtCallCallbacks(list, XmNdefaultActionCallback, &cbs);
    XmStringFree(item);
    quontest::Pump();
  }
  EXPECT_EQ(Field(wb->funcEntry), "calc");
  EXPECT_EQ(Field(wb->rightEntry), "Bcd");
  EXPECT_NE(Live(prj_->FuncCodeEd[0]), nullptr);
  EXPECT_NE(Live(bcd_->CodeEd), nullptr);
}

// Each function is listed by the name its head declares, not by the word
// before its first bracket: texts that begin alike are two functions, and
// a person's double click on the second opens the second, under its name.
TEST_F(Workbench, FunctionsGoByTheNameTheirHeadDeclares) {
  DBG_REPLACE(&prj_->FuncCode[0],
              "typedef int (*unary)(int);\nint apply1(unary f)\n{\n  return f(1);\n}\n");
  DBG_REPLACE(&prj_->FuncCode[2],
              "typedef int (*unary2)(int);\nint apply2(unary2 f)\n{\n  return f(2);\n}\n");
  DBG_REPLACE(&prj_->FuncCode[1],
              "/* keys (and more) */\nstatic void OnKey(Widget w, XtPointer d, XEvent *e, Boolean "
              "*c)\n{\n}\n");
  WorkbenchRec *wb = Open();
  EXPECT_EQ(Items(wb->funcList), (std::vector<std::string>{"apply1", "apply2"}));
  EXPECT_EQ(DoubleClickFunction(wb, 2, 2), "apply2");
  EXPECT_EQ(prj_->FuncCodeEd[0], nullptr);
  EXPECT_EQ(Field(wb->funcEntry), "apply2");
  /* The event handlers' view as well. */
  wb->funcKind = 1;
  WorkbenchUpdateFunctions();
  EXPECT_EQ(Items(wb->funcList), (std::vector<std::string>{"OnKey"}));
}

TEST_F(Workbench, EnteringANameCreatesOrOpensTheFunction) {
  WorkbenchRec *wb = Open();
  EnterFunction(wb, "  2nd func");
  int i = GetFuncNo(prj_, "_2ndfunc");
  ASSERT_EQ(i, 3);
  EXPECT_EQ(prj_->Func_IE[i], 0);
  ASSERT_NE(Live(prj_->FuncCodeEd[i]), nullptr);
  EXPECT_STREQ(prj_->FuncCodeEd[i]->name, "_2ndfunc");
  /* Sorted by upper-case bytes: '_' comes after the letters. */
  EXPECT_EQ(Items(wb->funcList), (std::vector<std::string>{"aux", "calc", "_2ndfunc"}));
  EXPECT_EQ(Field(wb->funcEntry), "_2ndfunc");

  /* An event handler typed while plain functions show opens it, adds
     nothing and selects nothing. */
  EnterFunction(wb, "OnKey");
  EXPECT_EQ(prj_->FuncCount, 4);
  EXPECT_NE(Live(prj_->FuncCodeEd[1]), nullptr);
  int selected = 0;
  XtVaGetValues(wb->funcList, XmNselectedItemCount, &selected, nullptr);
  EXPECT_EQ(selected, 0);

  /* Edit twice: the open editor is raised, no second one. */
  EditorRec *first = prj_->FuncCodeEd[1];
  WorkbenchEditFunction(nullptr, wb, nullptr);
  quontest::Pump();
  EXPECT_EQ(prj_->FuncCodeEd[1], first);

  /* In the event-handler view a new name gets the handler template. */
  wb->funcKind = 1;
  WorkbenchUpdateFunctions();
  EXPECT_EQ(Items(wb->funcList), (std::vector<std::string>{"OnKey"}));
  EXPECT_EQ(Field(wb->funcEntry), "");
  EnterFunction(wb, "OnMove");
  ASSERT_EQ(GetFuncNo(prj_, "OnMove"), 4);
  EXPECT_EQ(prj_->Func_IE[4], 1);
}

TEST_F(Workbench, NameClashesShowTheirBoxAndCreateNothing) {
  WorkbenchRec *wb = Open();
  struct {
    const char *name;
    const char *message;
  } const cases[] = {
      {"A", "A Dialog with this name already exist !"},
      {"ok", "A widget with this name already exist !"},
      {"Bcd", "A callback with this name already exist !"},
      {"bar", "This name is identical to an internal variable id."},
  };
  for (const auto &c : cases) {
    EnterFunction(wb, c.name);
    Widget box = Box(wb->form);
    ASSERT_NE(box, nullptr) << c.name;
    EXPECT_EQ(quontest::MessageText(box), c.message) << c.name;
    EXPECT_EQ(Field(wb->funcEntry), c.name);
    XtDestroyWidget(XtParent(box));
    quontest::Pump();
  }
  EnterFunction(wb, "   ");
  EXPECT_EQ(prj_->FuncCount, 3);
}

TEST_F(Workbench, DeleteAsksFirst) {
  WorkbenchRec *wb = Open();
  XmListSelectPos(wb->funcList, 1, True); /* "aux" */
  quontest::Pump();
  WorkbenchDeleteFunction(nullptr, wb, nullptr);
  quontest::Pump();
  Widget box = Box(wb->form);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box), "Delete actual function ?");
  EXPECT_EQ(prj_->FuncCount, 3);
  quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  quontest::Pump();
  EXPECT_EQ(prj_->FuncCount, 2);
  EXPECT_EQ(GetFuncNo(prj_, "aux"), -1);
  EXPECT_EQ(Items(wb->funcList), (std::vector<std::string>{"calc"}));
  EXPECT_EQ(Field(wb->funcEntry), "");
}

TEST_F(Workbench, CloseAllClosesExactlyWhatTheWorkbenchOpened) {
  WorkbenchRec *wb = Open();
  XmListSelectPos(wb->funcList, 2, True); /* "calc" */
  WorkbenchEditFunction(nullptr, wb, nullptr);
  WorkbenchFunctionDoc(nullptr, wb, nullptr);
  ChooseRight(wb, 3);
  WorkbenchEditItem(nullptr, wb, nullptr);
  SetMode(wb, "Dialogs");
  ChooseRight(wb, 1);
  WorkbenchItemDoc(nullptr, wb, nullptr);
  WorkbenchEditHeader(nullptr, wb, nullptr);
  /* Opened elsewhere: stays. */
  EditorRec *other = EditCreate(main_, "aux", nullptr, EDIT_FUNCTION, 0, EDIT_CONTEXT_MAIN);
  quontest::Pump();
  ASSERT_NE(Live(prj_->FuncCodeEd[0]), nullptr);
  ASSERT_NE(Live(prj_->FuncDokuEd[0]), nullptr);
  ASSERT_NE(Live(bcd_->CodeEd), nullptr);
  ASSERT_NE(Live(a_->DokuEd), nullptr);
  ASSERT_NE(Live(prj_->HeaderEd), nullptr);
  WorkbenchCloseAll(wb);
  quontest::Pump();
  EXPECT_EQ(prj_->FuncCodeEd[0], nullptr);
  EXPECT_EQ(prj_->FuncDokuEd[0], nullptr);
  EXPECT_EQ(bcd_->CodeEd, nullptr);
  EXPECT_EQ(a_->DokuEd, nullptr);
  EXPECT_EQ(prj_->HeaderEd, nullptr);
  EXPECT_EQ(prj_->FuncCodeEd[2], other);
  EXPECT_NE(Live(other), nullptr);
}

TEST_F(Workbench, ClosingTheProjectFirstLeavesAnEmptyWindowAndEndsTheSearch) {
  WorkbenchRec *wb = Open();
  XmListSelectPos(wb->funcList, 2, True);
  WorkbenchEditFunction(nullptr, wb, nullptr);
  WorkbenchSearchCb(nullptr, wb, nullptr);
  quontest::Pump();
  ASSERT_NE(wb->searchCarrier, nullptr);
  XmTextFieldSetString(wb->searchCarrier->searchField, const_cast<char *>("counter"));
  SearchStartCb(nullptr, wb->searchCarrier, nullptr);
  quontest::Pump();
  ASSERT_NE(wb->searchEditor, nullptr); /* waits in "calc" */
  /* The project goes the way closing it does: freed, then cleared. */
  SetCurrentProject(nullptr);
  DiscardProject(prj_);
  prj_ = nullptr;
  WorkbenchClear();
  quontest::Pump();
  EXPECT_EQ(WorkbenchGet(), wb);
  EXPECT_EQ(wb->project, nullptr);
  EXPECT_EQ(wb->searchEditor, nullptr);
  EXPECT_EQ(wb->searchCarrier, nullptr);
  EXPECT_EQ(wb->cbCount, 0);
  EXPECT_EQ(wb->dlgCount, 0);
  EXPECT_EQ(wb->funcNames, nullptr);
  EXPECT_TRUE(Items(wb->funcList).empty());
  EXPECT_TRUE(Items(wb->rightList).empty());
  /* Commands now find nothing. */
  WorkbenchEditHeader(nullptr, wb, nullptr);
  WorkbenchCloseAll(wb);
}

TEST_F(Workbench, GotoLineOpensTheTextThatHoldsTheLine) {
  WorkbenchRec *wb = Open();
  prj_->FuncLines[FUNC_CODE_LINES][0] = LineRange{10, 20};
  struct {
    const char *typed;
    bool opens;
  } const cases[] = {{"12", true}, {"", false}, {"abc", false}};
  for (const auto &c : cases) {
    Widget form = GotoLine_Create(wb->form);
    quontest::Pump();
    Widget field = XtNameToWidget(form, "textField1");
    XmTextFieldSetString(field, const_cast<char *>(c.typed));
    quontest::PressReturn(field);
    EXPECT_EQ(quontest::NewestBox(wb->form, "form"), nullptr) << c.typed; /* closed */
    if (c.opens) {
      ASSERT_NE(Live(prj_->FuncCodeEd[0]), nullptr);
      EXPECT_EQ(prj_->FuncCodeEd[0]->startLine, 3);
    } else {
      /* Line 0: no text holds it. */
      Widget box = Box(main_);
      ASSERT_NE(box, nullptr) << c.typed;
      EXPECT_EQ(quontest::MessageText(box).substr(0, 7), "ERROR:\n") << c.typed;
      XtDestroyWidget(XtParent(box));
      quontest::Pump();
    }
  }
}

// A project function whose text is directives alone (macros for the
// functions after it) has no name: the window lists it by its first line,
// and every command reaches it: a double click opens its editor, titled by
// that line, Docu its documentation, Return in the field with the line
// opens it rather than making a function, and Delete deletes it. It stays
// without a name: generation asks nothing of it.
TEST_F(Workbench, AFunctionWithoutANameIsListedByItsFirstLine) {
  DBG_REPLACE(&prj_->FuncCode[2], "\n  #define T11_TN1 5\n#define T11_TN2 6\n");
  const std::string line = "#define T11_TN1 5";
  WorkbenchRec *wb = Open();
  EXPECT_EQ(Items(wb->funcList), (std::vector<std::string>{line, "calc"}));
  ASSERT_EQ(DoubleClickFunction(wb, 1, 2), line);
  EXPECT_EQ(Field(wb->funcEntry), line);
  WorkbenchFunctionDoc(nullptr, wb, nullptr);
  quontest::Pump();
  EXPECT_NE(Live(prj_->FuncDokuEd[2]), nullptr);
  WorkbenchCloseAll(wb);
  quontest::Pump();
  EnterFunction(wb, line.c_str());
  EXPECT_EQ(prj_->FuncCount, 3);
  EXPECT_NE(Live(prj_->FuncCodeEd[2]), nullptr);
  WorkbenchCloseAll(wb);
  quontest::Pump();
  XmListSelectPos(wb->funcList, 1, True);
  quontest::Pump();
  WorkbenchDeleteFunction(nullptr, wb, nullptr);
  quontest::Pump();
  Widget box = Box(wb->form);
  ASSERT_NE(box, nullptr);
  quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  quontest::Pump();
  EXPECT_EQ(prj_->FuncCount, 2);
  EXPECT_EQ(Items(wb->funcList), (std::vector<std::string>{"calc"}));
  EXPECT_EQ(GetFuncNo(prj_, line.c_str()), -1);
}

}  // namespace
