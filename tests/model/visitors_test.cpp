/*
 * Checks the functions that walk a project's tree of dialogs, containers, menus, widgets and
 * callbacks to look up names, find links, rename identifiers, write pixmap includes and pass
 * records on to editors and live widgets. Each test builds its own Model, adds what its case
 * needs, calls a walker and compares the answer or the changed records. Walkers that start at a
 * project, a dialog, a container or a single widget are run on the same tree, so the checks also
 * show how far each one reaches. The last two tests need a display, as they create Motif widgets
 * under the fixture's form_.
 */
#include "model/destroy.h"
#include "model/menus.h"
#include "model/project.h"
#include "model/visitors.h"
#include "support/xtest.h"
#include "tree_builder.h"

#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/XsNumberEntry.h>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace treetest;

namespace {

// Dialog "Main" (popup menu "pop" with item "popItem", root container
// "root" with widget "okButton" carrying callbacks okCb (extern) and
// helpCb, a sub-container "sub" with widget "label"), dialog "Other" with
// widget "otherLabel"; project functions "count_up" and "shared".
struct Model {
  // Set before the constructor body runs, which hangs the dialogs and functions on it.
  PrjRec *prj = Prj();
  DlgRec *main, *other;
  MenuRec *pop;
  CtRec *root, *sub, *otherRoot;
  WidRec *popItem, *ok, *label, *otherLabel;
  CbRec *okCb, *helpCb;

  Model() {
    // The first function holds "count" both as a whole parameter name and as the start of
    // "count_up", which the renaming test relies on to tell identifiers from mere substrings.
    Functions(prj, {"int count_up(int count)", "void shared(void)"});
    main = Append(&prj->Dialogs, Dlg("Main"));
    other = Append(&prj->Dialogs, Dlg("Other"));
    main->Popup = pop = Menu("pop");
    popItem = Append(&pop->Items, W("popItem", WT_MENUBUTTON));
    root = Append(&main->Containers, Ct("root"));
    ok = Put(root, W("okButton"));
    okCb = AddCb(ok, Cb("okCb"));
    // Only okCb is extern, so the two callbacks give different answers where extern ones are left
    // out.
    okCb->ExternCb = 1;
    helpCb = AddCb(ok, Cb("helpCb"));
    sub = Sub(root, Ct("sub"));
    label = Put(sub, W("label"));
    otherRoot = Append(&other->Containers, Ct("otherRoot"));
    otherLabel = Put(otherRoot, W("otherLabel"));
  }
  // Frees the whole tree, so a test that hangs static texts or an editor it discards itself on a
  // record must take them off before its Model goes out of scope.
  ~Model() { FreeProject(prj); }
};

TEST(NameChecks, AnswerTheFirstClash) {
  Model m;
  // Makes "shared" both a widget in the second dialog and a project function, so the table can
  // show which clash is reported first.
  Put(m.otherRoot, W("shared"));
  // Names are also taken when no record bears them: "Main_Create" clashes through the dialog
  // "Main", while "Main_" does not. "count" is free although count_up has a parameter of that
  // name.
  struct Case {
    const char *name;
    int want;
  } cases[] = {
      {"Main", NAME_DIALOG},      {"Main_Create", NAME_DIALOG}, {"Other_Create", NAME_DIALOG},
      {"okButton", NAME_WIDGET_ID}, {"popItem", NAME_WIDGET_ID}, {"helpCb", NAME_CALLBACK},
      {"okCb", NAME_CALLBACK},    {"pop", NAME_MENU_ID},        {"count_up", NAME_FUNCTION},
      {"shared", NAME_WIDGET_ID},  // dialogs before functions
      {"MainShell", NAME_IS_RESERVED}, {"args", NAME_IS_RESERVED},
      {"free", NAME_FREE},         {"Main_", NAME_FREE},        {"count", NAME_FREE},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.want, CheckNameInProject(m.prj, nullptr, c.name)) << c.name;

  // The widget being renamed does not clash with itself.
  EXPECT_EQ(NAME_FREE, CheckNameInProject(m.prj, m.ok, "okButton"));
  // Extern callbacks are ignored on request.
  EXPECT_EQ(NAME_FREE, CheckNameInProjectNoExtern(m.prj, "okCb"));
  // helpCb is not extern, so leaving out extern callbacks does not hide it.
  EXPECT_EQ(NAME_CALLBACK, CheckNameInProjectNoExtern(m.prj, "helpCb"));
  // One dialog, one menu.
  EXPECT_EQ(NAME_FREE, CheckNameInDialog(m.other, "okButton"));
  EXPECT_EQ(NAME_DIALOG, CheckNameInDialog(m.main, "Main_Create"));
  EXPECT_EQ(NAME_WIDGET_ID, CheckNameInMenu(nullptr, m.pop, "popItem"));
  // The first argument is the widget to leave out of the comparison; with null, as in the check
  // before, the same name clashes.
  EXPECT_EQ(NAME_FREE, CheckNameInMenu(m.popItem, m.pop, "popItem"));
  EXPECT_EQ(NAME_MENU_ID, CheckNameInMenu(nullptr, m.pop, "pop"));
  EXPECT_EQ(NAME_IS_RESERVED, CheckNameInDialog(m.main, "XPM"));
  // Null arguments.
  EXPECT_EQ(NAME_FREE, CheckNameInProject(nullptr, nullptr, "okButton"));
  EXPECT_EQ(NAME_FREE, CheckNameInProject(m.prj, nullptr, nullptr));
}

// A narrower question than CheckNameInProject: callbacks, functions and names derived from a
// dialog count as unused here, though the other check reports them as clashes.
TEST(NameChecks, NameUsedLooksAtDialogsWidgetsAndMenusOnly) {
  Model m;
  EXPECT_EQ(1, NameUsedInProject(m.prj, "Other"));
  EXPECT_EQ(1, NameUsedInProject(m.prj, "label"));
  EXPECT_EQ(1, NameUsedInProject(m.prj, "pop"));
  EXPECT_EQ(0, NameUsedInProject(m.prj, "helpCb"));
  EXPECT_EQ(0, NameUsedInProject(m.prj, "count_up"));
  EXPECT_EQ(0, NameUsedInProject(m.prj, "Main_Create"));
  EXPECT_EQ(1, NameUsedInDialog(m.other, "otherLabel"));
  EXPECT_EQ(0, NameUsedInDialog(m.other, "label"));
  EXPECT_EQ(0, NameUsedInDialog(nullptr, "label"));
}

TEST(Finders, FindRecordsAndTheirLinks) {
  Model m;
  EXPECT_EQ(m.label, FindWidgetInDialog(m.main, "label"));
  // Items of the dialog's popup menu count as its widgets, though they sit in no container.
  EXPECT_EQ(m.popItem, FindWidgetInDialog(m.main, "popItem"));
  EXPECT_EQ(nullptr, FindWidgetInDialog(m.other, "label"));
  EXPECT_EQ(m.ok, FindWidgetOfCallback(m.prj, m.helpCb));
  // Bears the same name as the model's helpCb but hangs in no tree, so a search by name instead of
  // by address would wrongly find okButton. No project owns it, hence the separate free.
  CbRec *stray = Cb("helpCb");
  EXPECT_EQ(nullptr, FindWidgetOfCallback(m.prj, stray));
  FreeCallbacks(stray);
  EXPECT_EQ(m.main, GetDialogByWidget(m.prj, m.popItem));
  EXPECT_EQ(m.other, GetDialogByWidget(m.prj, m.otherLabel));
  EXPECT_EQ(nullptr, GetDialogByWidget(m.prj, nullptr));

  // The dialog named "Main" does not count; the answer follows the Main field, which is set on
  // "Other" below.
  EXPECT_EQ(0, HasMainDialog(m.prj));
  m.other->Main = 1;
  EXPECT_EQ(1, HasMainDialog(m.prj));

  // A link is the address of the pointer that holds the record: the list head for a first entry,
  // the predecessor's Next for a later one (as for the dialog "Other"), or Self for a container's
  // own widget.
  EXPECT_EQ(&m.pop->Items, FindWidgetLink(m.prj, m.popItem));
  EXPECT_EQ(&m.root->Widgets, FindWidgetLink(m.prj, m.ok));
  EXPECT_EQ(&m.sub->Self, FindWidgetLink(m.prj, m.sub->Self));
  EXPECT_EQ(&m.root->Subs, FindContainerLink(m.prj, m.sub));
  EXPECT_EQ(&m.main->Containers, FindContainerLink(m.prj, m.root));
  EXPECT_EQ(&m.prj->Dialogs, FindDialogLink(m.prj, m.main));
  EXPECT_EQ(&m.main->Next, FindDialogLink(m.prj, m.other));
  EXPECT_EQ(nullptr, FindDialogLink(m.prj, nullptr));
}

TEST(RenameInCode, ReplacesWholeIdentifiersInCodeTextsOnly) {
  Model m;
  m.prj->Header = S("int count;");
  // "counter" begins with the searched name and must survive, so "count = 0; counter = 1;" becomes
  // "total = 0; counter = 1;".
  m.main->Init = S("count = 0; counter = 1;");
  m.main->Finit = S("count++;");
  m.main->Doku = S("count docs");
  m.prj->FuncDoku[0] = S("count docs");
  m.helpCb->Code = S("printf(\"%d\", count);");
  m.helpCb->Doku = S("count docs");
  EditorRec *ed = Ed(1);
  m.helpCb->CodeEd = ed;

  // Only one of the renamed texts has an editor open. The output is compared whole, so a second
  // update line would fail the test.
  testing::internal::CaptureStdout();
  RenameInProjectCode(m.prj, "count", "total");
  EXPECT_EQ("UpdateCodeEda\n", testing::internal::GetCapturedStdout());
  EXPECT_STREQ("int total;", m.prj->Header);
  EXPECT_STREQ("int count_up(int total)", m.prj->FuncCode[0]);
  EXPECT_STREQ("total = 0; counter = 1;", m.main->Init);
  EXPECT_STREQ("total++;", m.main->Finit);
  EXPECT_STREQ("printf(\"%d\", total);", m.helpCb->Code);
  EXPECT_STREQ("count docs", m.main->Doku);
  EXPECT_STREQ("count docs", m.prj->FuncDoku[0]);
  EXPECT_STREQ("count docs", m.helpCb->Doku);

  // Renaming to itself changes nothing.
  char *before = m.main->Init;
  RenameInDialogCode(m.main, "total", "total");
  // Compares the pointers, not the characters: the text must not even be replaced by an equal
  // copy.
  EXPECT_EQ(before, m.main->Init);

  EXPECT_EQ(0, RenameInWidgetCode(m.ok, "total", "sum"));
  EXPECT_STREQ("printf(\"%d\", sum);", m.helpCb->Code);
  // Still "total" after the rename to "sum", because the widget's walk stays within its own
  // callbacks and leaves the dialog's code alone.
  EXPECT_STREQ("total++;", m.main->Finit);
  EXPECT_EQ(0, RenameInContainerCode(m.root, "sum", "n"));
  EXPECT_STREQ("printf(\"%d\", n);", m.helpCb->Code);
  // The callback lets go of the editor before it is discarded, so the Model's destructor does not
  // reach it through CodeEd.
  m.helpCb->CodeEd = nullptr;
  EditDiscard(ed);
}

TEST(EventHandlers, RemoveRenameAndFindEverywhere) {
  Model m;
  AddEventHandler(m.ok, "onKey", nullptr, "KeyPressMask", 0);
  // The same handler name twice on one widget, with different masks: the removal below must take
  // both, not stop at the first match.
  AddEventHandler(m.ok, "onKey", nullptr, "KeyReleaseMask", 0);
  AddEventHandler(m.label, "onKey", nullptr, "KeyPressMask", 0);
  AddEventHandler(m.otherLabel, "onMouse", nullptr, "ButtonPressMask", 0);
  EXPECT_EQ(1, EventHandlerUsed(m.prj, "onKey"));
  EXPECT_EQ(0, EventHandlerUsed(m.prj, "onFocus"));

  RenameEventHandler(m.prj, "onMouse", "onButton");
  EXPECT_EQ(0, EventHandlerUsed(m.prj, "onMouse"));
  EXPECT_STREQ("onButton", m.otherLabel->Events->Name);

  RemoveEventHandlerEverywhere(m.prj, "onKey");
  EXPECT_EQ(0, EventHandlerUsed(m.prj, "onKey"));
  EXPECT_EQ(nullptr, m.ok->Events);
  EXPECT_EQ(nullptr, m.label->Events);
  // The renamed handler in the other dialog outlives the removal of "onKey".
  EXPECT_EQ(1, CountEventHandlers(m.otherLabel));
}

TEST(ResourceNames, UsedAndFreeInTheirScope) {
  Model m;
  EXPECT_EQ(1, ResNameUsedInProject(m.prj, "otherLabel"));
  EXPECT_EQ(0, ResNameUsedInProject(m.prj, "nothing"));
  // The container that owns okButton includes its sub-containers ...
  EXPECT_EQ(0, ResNameFreeInContainer(m.ok, "label"));
  EXPECT_EQ(0, ResNameFreeInContainer(m.ok, "subFrame"));
  // The widget's own name counts as taken; unlike CheckNameInProject, this check does not leave
  // out the widget it is given.
  EXPECT_EQ(0, ResNameFreeInContainer(m.ok, "okButton"));
  // ... but not other dialogs.
  EXPECT_EQ(1, ResNameFreeInContainer(m.ok, "otherLabel"));
  EXPECT_EQ(1, ResNameFreeInContainer(m.popItem, "okButton"));  // no container
  // An item below another item, so the menu check has to descend into children to find it.
  Child(m.popItem, W("subItem", WT_MENUBUTTON));
  EXPECT_EQ(0, ResNameFreeInMenu(m.pop, "subItem"));
  EXPECT_EQ(1, ResNameFreeInMenu(m.pop, "label"));
  EXPECT_EQ(1, ResNameFreeInMenu(nullptr, "label"));
}

// Stores the bare pointer in the payload word without copying the text, so the text must outlive
// its use there.
void SetText(WidRec *w, int word, const char *text) {
  w->Data[word] = reinterpret_cast<intptr_t>(text);
}

std::string Includes(PrjRec *prj) {
  char *buf = nullptr;
  size_t size = 0;
  FILE *f = open_memstream(&buf, &size);
  WritePixmapIncludes(prj, f);
  // Must come before buf and size are used: a memory stream only brings them up to date on a flush
  // or close. The buffer is then the caller's to free.
  fclose(f);
  std::string out(buf, size);
  free(buf);
  return out;
}

// Pixmap file names in the payload are the test's own static texts: the
// recording is undone before the model is freed.
TEST(PixmapIncludes, EachFileOnceInOrderOfFirstUse) {
  Model m;
  WidRec *push1 = Put(m.root, W("push1", WT_PUSH));
  WidRec *push2 = Put(m.root, W("push2", WT_PUSH));
  WidRec *tree = Put(m.sub, W("tree", WT_LISTTREE));
  WidRec *toggle = Put(m.sub, W("toggle", WT_TOGGLE));
  WidRec *linked = Put(m.otherRoot, W("linked", WT_PUSH));
  push1->Data[PUSH_INCL_WORD] = 1;
  SetText(push1, PUSH_PIXNAME_WORD, "a.xpm");
  SetText(push1, PUSH_SELNAME_WORD, "");
  push2->Data[PUSH_INCL_WORD] = 1;
  SetText(push2, PUSH_PIXNAME_WORD, "a.xpm");
  SetText(push2, PUSH_INSNAME_WORD, "b.xpm");
  tree->Data[LTREE_INCL_WORD] = 1;
  SetText(tree, LTREE_BRANCH_WORD, "t1.xpm");
  SetText(tree, LTREE_BRANCHO_WORD, "t2.xpm");
  SetText(tree, LTREE_LEAF_WORD, "t3.xpm");
  // Repeats push2's "b.xpm". In the first run push2 comes earlier, so the name is written there
  // and not again after "t3.xpm".
  SetText(tree, LTREE_LEAFO_WORD, "b.xpm");
  SetText(toggle, TOGGLE_PIXNAME_WORD, "off.xpm");  // Incl clear
  linked->Data[PUSH_INCL_WORD] = 1;
  SetText(linked, PUSH_PIXNAME_WORD, "linked.xpm");
  // Leaves this dialog out of the output: "linked.xpm" is missing from both results although its
  // include word is set.
  m.other->Linked = 1;
  m.label->IncPix = 1;
  m.label->BgPixmap = S("bg.xpm");
  m.ok->BgPixmap = S("skipped.xpm");  // IncPix clear

  EXPECT_EQ(
      "#include \"a.xpm\"\n#include \"b.xpm\"\n#include \"bg.xpm\"\n"
      "#include \"t1.xpm\"\n#include \"t2.xpm\"\n#include \"t3.xpm\"\n",
      Includes(m.prj));

  // With both push buttons switched off, "a.xpm" disappears and the first use of "b.xpm" moves to
  // the tree, so it now follows "t3.xpm".
  push1->Data[PUSH_INCL_WORD] = 0;
  push2->Data[PUSH_INCL_WORD] = 0;
  toggle->Data[TOGGLE_INCL_WORD] = 1;
  // The menu toggle type is read through the same payload words as the plain toggle, so "off.xpm"
  // appears.
  toggle->Typ = WT_MENUTOGGLE;
  EXPECT_EQ(
      "#include \"bg.xpm\"\n#include \"t1.xpm\"\n#include \"t2.xpm\"\n#include \"t3.xpm\"\n"
      "#include \"b.xpm\"\n#include \"off.xpm\"\n",
      Includes(m.prj));

  // A widget given a text through SetText must be in this list.
  for (WidRec *w : {push1, push2, tree, toggle, linked})
    for (intptr_t &word : w->Data) word = 0;
}

TEST(Relink, CallbackEditorsBelongToTheirWidget) {
  Model m;
  m.helpCb->CodeEd = Ed(1);
  m.helpCb->DokuEd = Ed(2);
  RelinkEditorsDialog(m.main);
  EXPECT_EQ(m.ok, m.helpCb->CodeEd->owner);
  EXPECT_EQ(m.ok, m.helpCb->DokuEd->owner);

  // Started at the callback itself: the owner is looked up in the current
  // project.
  m.helpCb->CodeEd->owner = nullptr;
  // The current project is global state, so it is put back after the call and later tests do not
  // see this Model.
  PrjRec *saved = GetCurrentProject();
  SetCurrentProject(m.prj);
  RelinkEditorsCallbacks(m.helpCb);
  SetCurrentProject(saved);
  EXPECT_EQ(m.ok, m.helpCb->CodeEd->owner);
}

class LiveVisitors : public quontest::XTest {};

TEST_F(LiveVisitors, SetUserDataPointsLiveWidgetsAtTheirRecords) {
  Model m;
  m.ok->Live = XmCreatePushButton(form_, const_cast<char *>("ok"), nullptr, 0);
  // A number entry: its text field gets the record too.
  WidRec *num = Put(m.root, W("num", WT_NUM_ENTRY));
  num->Live = XsCreateNumberEntry(form_, const_cast<char *>("num"), nullptr, 0);
  Widget field = XsNumberEntryGetTextField(num->Live);
  ASSERT_NE(nullptr, field);
  // Entries of an option menu keep their own userData.
  WidRec *option = Put(m.root, W("option", WT_OPTION));
  WidRec *entry = Child(option, W("entry", WT_MENUBUTTON));
  entry->Live = XmCreatePushButton(form_, const_cast<char *>("entry"), nullptr, 0);
  m.pop->Live = XmCreateRowColumn(form_, const_cast<char *>("pop"), nullptr, 0);
  m.popItem->Live = XmCreatePushButton(m.pop->Live, const_cast<char *>("popItem"), nullptr, 0);

  // Starts from null, so a widget without userData reads as null and not as a leftover value.
  auto userData = [](Widget w) {
    XtPointer data = nullptr;
    XtVaGetValues(w, XmNuserData, &data, nullptr);
    return data;
  };
  SetUserDataDialog(m.prj, m.main);
  EXPECT_EQ(m.ok, userData(m.ok->Live));
  EXPECT_EQ(num, userData(num->Live));
  EXPECT_EQ(num, userData(field));
  EXPECT_EQ(nullptr, userData(entry->Live));
  EXPECT_EQ(m.popItem, userData(m.popItem->Live));
  EXPECT_EQ(nullptr, userData(m.pop->Live));  // only SetUserDataMenu sets it

  SetUserDataMenu(m.prj, m.pop);
  EXPECT_EQ(m.pop, userData(m.pop->Live));
  // The first null is the new value, the second ends the argument list. Clearing userData here and
  // again below proves that the next call set it, not an earlier one.
  XtVaSetValues(m.ok->Live, XmNuserData, nullptr, nullptr);
  SetUserDataWidget(m.prj, m.ok);
  EXPECT_EQ(m.ok, userData(m.ok->Live));
  XtVaSetValues(m.ok->Live, XmNuserData, nullptr, nullptr);
  SetUserDataContainer(m.prj, m.root);
  EXPECT_EQ(m.ok, userData(m.ok->Live));
}

TEST_F(LiveVisitors, CloseSearchEditorsEndsTheProjectSearch) {
  Model m;
  // Builds editors that differ only in projectSearch, so that flag alone decides which continue
  // boxes are closed.
  auto searchEditor = [&](bool inSearch) {
    EditorRec *ed = Ed(1);
    ed->openedBy = EDIT_OPENED_BY_SEARCH;
    ed->projectSearch = inSearch;
    ed->continueBox = XmCreateForm(form_, const_cast<char *>("continue"), nullptr, 0);
    return ed;
  };
  m.main->InitEd = searchEditor(true);
  m.helpCb->CodeEd = searchEditor(true);
  m.prj->HeaderEd = searchEditor(false);  // not marked as the search's
  Widget kept = m.prj->HeaderEd->continueBox;
  CloseSearchEditors(m.prj);
  // The editors themselves stay attached to their records; only their continue boxes are gone.
  EXPECT_EQ(nullptr, m.main->InitEd->continueBox);
  EXPECT_EQ(nullptr, m.helpCb->CodeEd->continueBox);
  EXPECT_EQ(kept, m.prj->HeaderEd->continueBox);
}

}  // namespace
