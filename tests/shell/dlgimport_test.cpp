#include "shell/dlgimport.h"

#include "foundation/dbg.h"
#include "model/destroy.h"
#include "model/namecheck.h"
#include "model/prjfile.h"
#include "model/saveload.h"
#include "model/tree_builder.h"
#include "shell/funcstore.h"
#include "shell/pickers.h"
#include "shell/workbench.h"
#include "types/menubutton.h"
#include "types/option.h"
#include "types/payload.h"
#include "generator/gensource.h"
#include "mainparts.h"
#include "support/listtext.h"

#include <X11/IntrinsicP.h>
#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/TextF.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace treetest;
using quontest::ChildrenNamed;
using quontest::ListItems;
using quontest::Pump;
using Strings = std::vector<std::string>;

std::string Names(const DlgRec *d) {
  std::string s;
  for (; d; d = d->Next) s += std::string(s.empty() ? "" : ",") + d->Name;
  return s;
}

Strings FunctionNames(PrjRec *prj) {
  Strings out;
  for (int i = 0; i < prj->FuncCount; i++) {
    OwnedText name(GetFuncName(prj->FuncCode[i]));
    out.push_back(name ? name.get() : "");
  }
  return out;
}

AttRec *AttTo(const char *id) {
  AttRec *a = DBG_NEW(AttRec);
  a->Type = XmATTACH_WIDGET;
  a->WidId = S(id);
  return a;
}

/* A dialog with the root container "<name>Form" and push buttons. */
DlgRec *Dialog(const char *name, const char *title, std::vector<const char *> buttons) {
  DlgRec *dlg = Dlg(name);
  DBG_REPLACE(&dlg->Title, title);
  dlg->Width = 200;
  dlg->Height = 100;
  dlg->Containers = Ct((std::string(title) + "Form").c_str());
  for (const char *b : buttons) Put(dlg->Containers, W(b));
  return dlg;
}

WidRec *Find(DlgRec *dlg, const char *id) {
  for (WidRec *w = dlg->Containers->Widgets; w; w = w->Next)
    if (w->ID && strcmp(w->ID, id) == 0) return w;
  return nullptr;
}

class Import : public quontest::MainParts {
 protected:
  void SetUp() override {
    quontest::MainParts::SetUp();
    prj_ = Project();
    DBG_REPLACE(&prj_->ProName, "calc");
    AddDialog(Dialog("Main", "Main", {"okButton"}));
    prj_->Dialogs->Main = 1;
    AddFunc(prj_, nullptr, "void mine(void)\n{\n}\n", 0);
  }
  void TearDown() override {
    if (Widget w = GetImportWindow()) XtDestroyWidget(w);
    Pump();
    FreeDialogNames();
    ReleaseProjectLocks();
    quontest::MainParts::TearDown();
  }

  /* Project B ("calc2"): dialog "calcDlg" (title "Calc", main) whose
     "okButton" calls helper and names itself; its sibling "lbl" is attached
     to it. Dialog "two" (title "Two") calls helper too. Functions helper,
     unused and the event handler onKey that "lbl" uses. */
  std::string SourceFile(bool clashingDialogName = false) {
    std::string path = dir_.File("b.prj");
    PrjRec *p = Prj();
    SetNewProjectOptions(p->Options);
    p->Path = S(path.c_str());
    p->ProDir = S((dir_.Path() + "/").c_str());
    p->ProName = S("calc2");
    DlgRec *calc = Append(
        &p->Dialogs, Dialog(clashingDialogName ? "Main" : "calcDlg", "Calc", {"okButton", "lbl"}));
    calc->Main = 1;
    WidRec *ok = Find(calc, "okButton");
    AddCb(ok, Cb("okPressed", "XtSetSensitive(okButton, False);\nhelper(1);\n"));
    WidRec *lbl = Find(calc, "lbl");
    lbl->Att[ATT_LEFT] = AttTo("okButton");
    EvRec *ev = DBG_NEW(EvRec);
    ev->Name = S("onKey");
    ev->Mask = S("KeyPressMask");
    lbl->Events = ev;
    DlgRec *two = Append(&p->Dialogs, Dialog("two", "Two", {"twoButton"}));
    AddCb(Find(two, "twoButton"), Cb("twoPressed", "helper(2);\n"));
    Functions(p, {"void helper(int n)\n{\n  printf(\"%d\", n);\n}\n", "void unused(void)\n{\n}\n",
                  "void onKey(Widget w, XtPointer d, XEvent *e, Boolean *c)\n{\n}\n"});
    p->Func_IE[2] = 1;
    p->FuncDoku[0] = S("Prints n.");
    EXPECT_EQ(SaveProject(p, path.c_str(), 0), 1);
    DiscardProject(p);
    return path;
  }

  /* Dialog > Import and the file in the first box: the import window. */
  void Choose(const std::string &path) {
    DialogImport_Create(root_);
    Pump();
    Widget box = quontest::NewestBox(root_, "Select_Project");
    ASSERT_NE(box, nullptr);
    PickFile(box, path);
  }
  void PickFile(Widget box, const std::string &path) {
    XmString dir = XmStringCreateLocalized(const_cast<char *>((dir_.Path() + "/").c_str()));
    XtVaSetValues(box, XmNdirectory, dir, nullptr);
    XmStringFree(dir);
    XmTextFieldSetString(XmFileSelectionBoxGetChild(box, XmDIALOG_TEXT),
                         const_cast<char *>(path.c_str()));
    XtCallCallbacks(box, XmNokCallback, nullptr);
    Pump();
  }
  Widget Window() { return GetImportWindow(); }
  Widget List() { return XtNameToWidget(Window(), "form.listSW.list"); }
  Widget WindowButton(int i) {
    return ChildrenNamed(XtNameToWidget(Window(), "form"), "pushButton")[i];
  }
  /* The newest window in the import window (report or clash name box). */
  Widget Inner() { return quontest::NewestBox(Window(), "form"); }
  Widget InnerButton(int i) { return ChildrenNamed(Inner(), "pushButton")[i]; }
  void SelectAllAndImport() {
    quontest::Click(WindowButton(1));
    quontest::Click(WindowButton(0));
    Pump();
  }
  DlgRec *Last() {
    DlgRec *d = prj_->Dialogs;
    while (d && d->Next) d = d->Next;
    return d;
  }

  quontest::TempDir dir_{"quon-import"};
  PrjRec *prj_ = nullptr;
};

TEST_F(Import, AutomaticRenamesTheClashAndCarriesIt) {
  Choose(SourceFile());
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(prj_->Options->AutoSaveLocked, 1);
  EXPECT_EQ(ListItems(List()), (Strings{"Calc", "Two"}));
  SelectAllAndImport();
  Widget report = Inner();
  ASSERT_NE(report, nullptr);
  EXPECT_STREQ(XtName(XtParent(report)), "form_Dialog");
  EXPECT_EQ(quontest::LabelLines(XtNameToWidget(report, "label")),
            "Import error detected! \n\nFound 1 not unique identifiers.");
  EXPECT_EQ(quontest::GetLabelText(InnerButton(0)), "Automatic");
  quontest::Click(InnerButton(0));
  EXPECT_TRUE(quontest::PumpUntil([&] { return Window() == nullptr; }));

  EXPECT_EQ(Names(prj_->Dialogs), "Main,calcDlg,two");
  DlgRec *calc = prj_->Dialogs->Next;
  EXPECT_EQ(calc->Main, 0); /* the target has its main dialog */
  ASSERT_NE(Find(calc, "calc2_okButton"), nullptr);
  EXPECT_EQ(Find(calc, "okButton"), nullptr);
  EXPECT_STREQ(Find(calc, "calc2_okButton")->Callbacks->Code,
               "XtSetSensitive(calc2_okButton, False);\nhelper(1);\n");
  EXPECT_STREQ(Find(calc, "lbl")->Att[ATT_LEFT]->WidId, "calc2_okButton");
  /* helper once though two dialogs call it, the event handler once, the
     unused function not at all. */
  EXPECT_EQ(FunctionNames(prj_), (Strings{"mine", "helper", "onKey"}));
  EXPECT_STREQ(prj_->FuncDoku[1], "Prints n.");
  EXPECT_EQ(prj_->Func_IE[2], 1);
  EXPECT_NE(calc->Thumb, nullptr);
  EXPECT_EQ(prj_->Options->AutoSaveLocked, 0);
}

/* The whole road of an imported dialog: its clash renamed automatically,
   the function it calls on the workbench, the project saved and generated,
   and the dialog deleted again. */
TEST_F(Import, AnImportedDialogIsGeneratedAndDeletedAgain) {
  Choose(SourceFile());
  ASSERT_NE(Window(), nullptr);
  SelectAllAndImport();
  ASSERT_NE(Inner(), nullptr);
  quontest::Click(InnerButton(0));  // Automatic
  ASSERT_TRUE(quontest::PumpUntil([&] { return Window() == nullptr; }));
  ASSERT_NE(Find(prj_->Dialogs->Next, "calc2_okButton"), nullptr);

  WorkbenchCb(nullptr, nullptr, nullptr);
  Pump();
  WorkbenchRec *wb = WorkbenchGet();
  ASSERT_NE(wb, nullptr);
  Strings listed;
  for (char **n = wb->funcNames; n && *n; n++) listed.push_back(*n);
  EXPECT_NE(std::find(listed.begin(), listed.end(), "helper"), listed.end())
      << "the workbench lists the imported function";
  WorkbenchDestroy();

  /* The source project's callbacks become whole functions registered on
     activation, and its documentation a comment, as a program needs them. */
  for (DlgRec *d = prj_->Dialogs; d; d = d->Next)
    for (WidRec *w = d->Containers->Widgets; w; w = w->Next) {
      w->GlobVar = 1;  // the callback names its button
      for (CbRec *cb = w->Callbacks; cb; cb = cb->Next) {
        const std::string code = std::string("static void ") + cb->Name +
                                 "(Widget parent, XtPointer data, XmPushButtonCallbackStruct "
                                 "*cbs)\n{\n" +
                                 (cb->Code ? cb->Code : "") + "}";
        DBG_REPLACE(&cb->Code, code.c_str());
        DBG_REPLACE(&cb->CbTyp, "activateCallback");
        DBG_REPLACE(&cb->Type, "XtPointer");
        cb->Generate = 1;
      }
    }
  for (int i = 0; i < prj_->FuncCount; i++)
    if (prj_->FuncDoku[i]) DBG_REPLACE(&prj_->FuncDoku[i], "/* Prints n. */");
  DBG_REPLACE(&prj_->ProDir, (dir_.Path() + "/").c_str());
  DBG_REPLACE(&prj_->ProResName, "Calc");
  prj_->Header = S("#include <stdio.h>");
  prj_->Options->Lan = LAN_ANSI_C;
  prj_->Options->GenMain = 1;
  prj_->Options->GenZelv = 0;  // no 3-D view in it
  ASSERT_EQ(SaveProject(prj_, dir_.File("calc.prj").c_str(), 0), 1);
  ASSERT_EQ(1, GenerateProject(0));
  /* The renamed button and the function it calls reach the source. */
  const quontest::Bytes source = quontest::ReadBytes(dir_.File("calc.c"));
  const std::string code(source.begin(), source.end());
  EXPECT_NE(std::string::npos, code.find("calc2_okButton = XmCreatePushButton")) << code;
  EXPECT_NE(std::string::npos, code.find("void helper(int n)")) << code;

  /* Dialog > Delete of the imported dialog, confirmed. */
  Widget picker = DeleteDialogPicker_Create(root_);
  Pump();
  Widget list = XtNameToWidget(picker, "form1.list1SW.list1");
  ASSERT_NE(list, nullptr);
  XmListSelectPos(list, 2, False);
  quontest::Click(XmMessageBoxGetChild(picker, XmDIALOG_OK_BUTTON));
  Pump();
  ASSERT_NE(GetDeleteConfirmList(), nullptr);
  Widget box = XtParent(XtParent(XtParent(GetDeleteConfirmList())));
  quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_TRUE(quontest::PumpUntil([&] { return Names(prj_->Dialogs) == "Main,two"; }))
      << Names(prj_->Dialogs);
}

/* A clashing function is renamed like the other kinds, in its own text and
   in the code that calls it: never two functions of one name. */
TEST_F(Import, AClashingFunctionIsRenamedAutomatically) {
  AddFunc(prj_, nullptr, "int helper(void)\n{\n  return 0;\n}\n", 0);
  DBG_REPLACE(&prj_->Dialogs->Containers->Widgets->ID, "mainOk");
  Choose(SourceFile());
  quontest::Click(WindowButton(1));
  quontest::Click(WindowButton(0));
  Pump();
  ASSERT_NE(Inner(), nullptr);
  quontest::Click(InnerButton(0));
  EXPECT_TRUE(quontest::PumpUntil([&] { return Window() == nullptr; }));
  EXPECT_EQ(FunctionNames(prj_), (Strings{"mine", "helper", "calc2_helper", "onKey"}));
  DlgRec *calc = prj_->Dialogs->Next;
  EXPECT_STREQ(Find(calc, "okButton")->Callbacks->Code,
               "XtSetSensitive(okButton, False);\ncalc2_helper(1);\n");
  EXPECT_STREQ(Find(Last(), "twoButton")->Callbacks->Code, "calc2_helper(2);\n");
}

/* Automatic candidates go on with a counter until one is free. */
TEST_F(Import, AutomaticCountsOnPastTakenNames) {
  WidRec *extra = Put(prj_->Dialogs->Containers, W("calc2_okButton"));
  (void)extra;
  Choose(SourceFile());
  SelectAllAndImport();
  quontest::Click(InnerButton(0));
  EXPECT_TRUE(quontest::PumpUntil([&] { return Window() == nullptr; }));
  EXPECT_NE(Find(prj_->Dialogs->Next, "calc2_okButton1"), nullptr);
}

TEST_F(Import, NoSelectionDoesNothingThenALaterImportWorks) {
  DBG_REPLACE(&prj_->Dialogs->Containers->Widgets->ID, "mainOk");
  prj_->Dialogs->Main = 0;
  Choose(SourceFile());
  quontest::Click(WindowButton(0));
  Pump();
  EXPECT_NE(Window(), nullptr);
  EXPECT_EQ(Names(prj_->Dialogs), "Main");
  XmListSelectPos(List(), 2, False);
  quontest::Click(WindowButton(0));
  /* No clash: no report, finished at once. */
  EXPECT_TRUE(quontest::PumpUntil([&] { return Window() == nullptr; }));
  EXPECT_EQ(Names(prj_->Dialogs), "Main,two");
  EXPECT_EQ(FunctionNames(prj_), (Strings{"mine", "helper"}));

  /* Into a project without main dialog the flag stays. */
  Choose(dir_.File("b.prj"));
  XmListSelectPos(List(), 1, False);
  quontest::Click(WindowButton(0));
  Pump();
  if (Window() && Inner()) quontest::Click(InnerButton(0));
  EXPECT_TRUE(quontest::PumpUntil([&] { return Window() == nullptr; }));
  EXPECT_EQ(Last()->Main, 1);
}

/* User defines: the old name, a name that is no identifier and a taken name
   are refused and the window stays; a dialog renamed keeps its title;
   dialog clashes come before function clashes. */
TEST_F(Import, UserDefinesAsksForEachClash) {
  AddFunc(prj_, nullptr, "int helper(void)\n{\n  return 0;\n}\n", 0);
  DBG_REPLACE(&prj_->Dialogs->Containers->Widgets->ID, "mainOk");
  Choose(SourceFile(true));
  XmListSelectPos(List(), 1, False);
  quontest::Click(WindowButton(0));
  Pump();
  EXPECT_EQ(quontest::LabelLines(XtNameToWidget(Inner(), "label")),
            "Import error detected! \n\nFound 2 not unique identifiers.");
  quontest::Click(InnerButton(1));
  Pump();
  Widget box = Inner();
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(quontest::GetLabelText(XtNameToWidget(box, "label")).c_str(),
               "Duplicate dialogname. Please korrekt");
  Widget field = XtNameToWidget(box, "textField");
  EXPECT_EQ(quontest::TextFieldValue(field), "Main");
  for (const char *refused : {"Main", "a b", "mine", "okButton", ""}) {
    XmTextFieldSetString(field, const_cast<char *>(refused));
    quontest::Click(InnerButton(0));
    Pump();
    EXPECT_EQ(Inner(), box) << refused;
  }
  XmTextFieldSetString(field, const_cast<char *>("Calculator"));
  quontest::Click(InnerButton(0));
  Pump();
  box = Inner();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::GetLabelText(XtNameToWidget(box, "label")),
            "Duplicate Function. Please correct.");
  field = XtNameToWidget(box, "textField");
  EXPECT_EQ(quontest::TextFieldValue(field), "helper");
  XmTextFieldSetString(field, const_cast<char *>("calcHelper"));
  quontest::PressReturn(field);
  EXPECT_TRUE(quontest::PumpUntil([&] { return Window() == nullptr; }));
  EXPECT_EQ(Names(prj_->Dialogs), "Main,Calculator");
  EXPECT_STREQ(Last()->Title, "Calc");
  EXPECT_EQ(FunctionNames(prj_), (Strings{"mine", "helper", "calcHelper", "onKey"}));
  EXPECT_STREQ(Find(Last(), "okButton")->Callbacks->Code,
               "XtSetSensitive(okButton, False);\ncalcHelper(1);\n");
}

TEST_F(Import, CancelAndCloseLeaveTheProjectUnchanged) {
  std::string path = SourceFile();
  /* Cancel of the first box. */
  DialogImport_Create(root_);
  Pump();
  Widget box = quontest::NewestBox(root_, "Select_Project");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(prj_->Options->AutoSaveLocked, 1);
  XtCallCallbacks(box, XmNcancelCallback, nullptr);
  Pump();
  EXPECT_EQ(prj_->Options->AutoSaveLocked, 0);

  /* Close of the window, then Cancel of the report. */
  Choose(path);
  quontest::Click(WindowButton(3));
  EXPECT_TRUE(quontest::PumpUntil([&] { return Window() == nullptr; }));
  EXPECT_EQ(prj_->Options->AutoSaveLocked, 0);
  Choose(path);
  SelectAllAndImport();
  quontest::Click(InnerButton(2));
  EXPECT_TRUE(quontest::PumpUntil([&] { return Window() == nullptr; }));
  EXPECT_EQ(Names(prj_->Dialogs), "Main");
  EXPECT_EQ(FunctionNames(prj_), (Strings{"mine"}));
  EXPECT_EQ(prj_->Options->AutoSaveLocked, 0);
}

/* Project replaces the list and the path; a broken file warns and leaves
   the box open. */
TEST_F(Import, AnotherProjectAndABrokenFile) {
  std::string path = SourceFile();
  std::string other = dir_.File("c.prj");
  {
    PrjRec *p = Prj();
    SetNewProjectOptions(p->Options);
    Append(&p->Dialogs, Dialog("cee", "Cee", {}));
    ASSERT_EQ(SaveProject(p, other.c_str(), 0), 1);
    DiscardProject(p);
  }
  std::string broken = dir_.File("bad.prj");
  quontest::WriteBytes(broken, quontest::Bytes{'x', 'y'});
  Choose(path);
  quontest::Click(WindowButton(2));
  Pump();
  Widget box = quontest::NewestBox(root_, "Select_Project");
  ASSERT_NE(box, nullptr);
  PickFile(box, broken);
  EXPECT_NE(quontest::NewestBox(root_, "Select_Project"), nullptr);
  Widget warning = quontest::NewestBox(box, "Warning");
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(quontest::MessageText(warning), "Error: Project file corupt.");
  EXPECT_EQ(ListItems(List()), (Strings{"Calc", "Two"}));
  PickFile(box, other);
  EXPECT_EQ(ListItems(List()), (Strings{"Cee"}));
  SelectAllAndImport();
  EXPECT_TRUE(quontest::PumpUntil([&] { return Window() == nullptr; }));
  EXPECT_EQ(Names(prj_->Dialogs), "Main,cee");
}

/* A dialog whose menu bar the designer has built (the bar then carries
   its variable "PulldownMenu" as its ID) and which holds an option menu
   with entries, imported into a new project without dialogs: nothing there
   can clash, so no report opens and the dialog arrives with its names. */
TEST_F(Import, AMenuBarAndAnOptionMenuClashWithNothingInANewProject) {
  std::string path = dir_.File("menus.prj");
  {
    PrjRec *p = Prj();
    SetNewProjectOptions(p->Options);
    p->ProName = S("menus");
    DlgRec *dlg = Append(&p->Dialogs, Dialog("menuDlg", "Menus", {}));
    dlg->MenuBar = Menu("PulldownMenu");
    WidRec *file = Append(&dlg->MenuBar->Items, W("fileButton", WT_MENUBUTTON));
    file->Active = 1;
    SetPayloadText(file, MENUBUTTON_TEXT_WORD, S("File"));
    WidRec *option = Put(dlg->Containers, W("colour", WT_OPTION));
    option->Active = 1;
    SetPayloadText(option, OPTION_LABEL_WORD, S("Colour"));
    for (const char *c : {"red", "green"}) {
      WidRec *e = Child(option, W(c, WT_MENUBUTTON));
      e->Owner = dlg->Containers;
      e->Active = 1;
      SetPayloadText(e, MENUBUTTON_TEXT_WORD, S(c));
    }
    ASSERT_EQ(SaveProject(p, path.c_str(), 0), 1);
    DiscardProject(p);
  }
  /* File > New: a project without dialogs and functions. */
  SetCurrentProject(nullptr);
  DiscardProject(prj_);
  prj_ = Project();
  ASSERT_EQ(prj_->Dialogs, nullptr);

  Choose(path);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(ListItems(List()), (Strings{"Menus"}));
  quontest::PointerClick(WindowButton(1)); /* Select all */
  quontest::PointerClick(WindowButton(0)); /* Import */
  EXPECT_TRUE(quontest::PumpUntil([&] { return Window() == nullptr; }))
      << "no report of identifiers that are not unique";
  ASSERT_EQ(Names(prj_->Dialogs), "menuDlg");
  DlgRec *dlg = prj_->Dialogs;
  ASSERT_NE(dlg->MenuBar, nullptr);
  EXPECT_STREQ(dlg->MenuBar->ID, "PulldownMenu");
  EXPECT_STREQ(dlg->MenuBar->Items->ID, "fileButton");
  ASSERT_NE(Find(dlg, "colour"), nullptr);
  EXPECT_STREQ(Find(dlg, "colour")->Children->ID, "red");
}

std::vector<std::pair<std::string, std::string>> g_renames;

/* The paste: clashing identifiers of a container get the program name. */
TEST_F(Import, PasteRenamesClashesThroughItsHook) {
  CtRec *pasted = Ct("pastedForm");
  Put(pasted, W("okButton"));
  Put(pasted, W("fresh"))->Att[ATT_TOP] = AttTo("okButton");
  AddCb(pasted->Widgets, Cb("mine"));
  g_renames.clear();
  int n = ResolvePasteClashes(
      prj_, pasted, nullptr,
      [](ImportRec *, const char *o, const char *nw) { g_renames.emplace_back(o, nw); }, nullptr);
  EXPECT_EQ(n, 2);
  EXPECT_STREQ(pasted->Widgets->ID, "calc_okButton");
  EXPECT_STREQ(pasted->Widgets->Callbacks->Name, "calc_mine");
  EXPECT_STREQ(pasted->Widgets->Next->Att[ATT_TOP]->WidId, "calc_okButton");
  EXPECT_EQ(g_renames.size(), 2u);
  EXPECT_EQ(prj_->Options->AutoSaveLocked, 0);
  FreeContainer(pasted);
}

}  // namespace
