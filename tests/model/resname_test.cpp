#include "model/destroy.h"
#include "model/project.h"
#include "model/resname.h"
#include "support/xtest.h"
#include "tree_builder.h"

#include <string>

using namespace treetest;

namespace {

std::string Take(char *text) {
  std::string s = text ? text : "<null>";
  DbgFree(text, "test", 0);
  return s;
}

// app: dialog Main with root form1; form2 (frame frame1 shown) inside it with
// push3 and the scrolled list list1; a scrolled window sw with form3 in it.
class ResName : public ::testing::Test {
 protected:
  void SetUp() override {
    prj = Prj();
    prj->ProResName = S("app");
    dlg = Append(&prj->Dialogs, Dlg("Main"));
    root = Append(&dlg->Containers, Ct("form1"));
    form2 = Sub(root, Ct("form2"));
    form2->ShowFrame = 1;
    DbgFree(form2->Frame->ResName, "test", 0);
    form2->Frame->ResName = S("frame1");
    push3 = Put(form2, W("push3", WT_PUSH));
    list1 = Put(form2, W("list1", 501));
    sw = Sub(root, Ct("sw"));
    sw->Self->Typ = 1007;
    form3 = Sub(sw, Ct("form3"));
    push4 = Put(form3, W("push4", WT_PUSH));
    SetCurrentProject(prj);
  }
  void TearDown() override {
    SetCurrentProject(nullptr);
    FreeProject(prj);
  }
  PrjRec *prj;
  DlgRec *dlg;
  CtRec *root, *form2, *sw, *form3;
  WidRec *push3, *list1, *push4;
};

TEST_F(ResName, PathsFollowContainersFramesAndScrolledLevels) {
  WidRec *direct = Put(root, W("push1", WT_PUSH));
  struct {
    WidRec *w;
    const char *path;
  } cases[] = {
      {push3, "app*form1.frame1.form2.push3"},
      {list1, "app*form1.frame1.form2*list1"},
      {direct, "app*form1.push1"},
      {root->Self, "app*form1"},
      {form2->Self, "app*form1.frame1.form2"},
      {push4, "app*form1.sw*form3.push4"},
  };
  for (auto &c : cases) EXPECT_EQ(Take(GetResourcePath(c.w)), c.path);
  EXPECT_EQ(GetResourcePath(nullptr), nullptr);
}

TEST_F(ResName, MenuItemsStandUnderMenuBar) {
  dlg->MenuBar = Menu("menu");
  WidRec *file = Append(&dlg->MenuBar->Items, W("file", 22));
  WidRec *open = Child(file, W("open", 22));
  dlg->Popup = Menu("popup");
  WidRec *copy = Append(&dlg->Popup->Items, W("copy", 27));
  // A second dialog whose root is named otherwise, with a submenu item.
  DlgRec *second = Append(&prj->Dialogs, Dlg("Second"));
  second->Containers = Ct("other");
  second->MenuBar = Menu("menu2");
  WidRec *edit = Append(&second->MenuBar->Items, W("edit", 22));
  WidRec *cut = Child(Child(edit, W("sub", 22)), W("cut", 22));
  // The same answers from the search and, in a run, from the index.
  for (bool indexed : {false, true}) {
    SCOPED_TRACE(indexed ? "indexed" : "searched");
    MenuItemIndexScope *index = indexed ? new MenuItemIndexScope : nullptr;
    EXPECT_EQ(Take(GetMenuItemResourcePath(open, prj)), "app*form1.menuBar*open");
    EXPECT_EQ(Take(GetMenuItemResourcePath(copy, prj)), "app*form1.menuBar*copy");
    EXPECT_EQ(Take(GetMenuItemResourcePath(cut, prj)), "app*other.menuBar*cut");
    EXPECT_EQ(GetMenuItemResourcePath(push3, prj), nullptr);
    EXPECT_EQ(GetMenuItemResourcePath(open, nullptr), nullptr);
    // A project other than the indexed one is searched.
    PrjRec *other = Prj();
    other->ProResName = S("o");
    DlgRec *d = Append(&other->Dialogs, Dlg("D"));
    d->Containers = Ct("f");
    d->Popup = Menu("p");
    WidRec *paste = Append(&d->Popup->Items, W("paste", 22));
    EXPECT_EQ(Take(GetMenuItemResourcePath(paste, other)), "o*f.menuBar*paste");
    EXPECT_EQ(GetMenuItemResourcePath(open, other), nullptr);
    FreeProject(other);
    delete index;
  }
}

TEST_F(ResName, NumberingPerScope) {
  // Two new buttons in one container, then one in another container.
  for (const char *want : {"pushButton1", "pushButton2"}) {
    WidRec *w = W("x", WT_PUSH);
    w->Owner = form3;
    DbgFree(w->ResName, "test", 0);
    w->ResName = UniqueResourceName(w, "pushButton");
    EXPECT_STREQ(w->ResName, want);
    Put(form3, w);
  }
  WidRec *other = W("y", WT_PUSH);
  other->Owner = form2;
  EXPECT_EQ(Take(UniqueResourceName(other, "pushButton")), "pushButton1");

  // A sub-container's own widget or frame counts in its parent's scope.
  CtRec *x = Sub(form2, Ct("x1"));
  DbgFree(x->Frame->ResName, "test", 0);
  x->Frame->ResName = S("x2");
  EXPECT_EQ(Take(UniqueResourceName(other, "x")), "x3");
  // A container's own widget is numbered in its parent's scope.
  EXPECT_EQ(Take(UniqueResourceName(x->Self, "push")), "push1");
  EXPECT_EQ(Take(UniqueResourceName(form3->Self, "push")), "push1");
  EXPECT_EQ(Take(UniqueResourceName(form2->Self, "frame")), "frame2");
  DbgFree(other->ID, "test", 0);
  DbgFree(other->ResName, "test", 0);
  DbgFree(other, "test", 0);
}

TEST_F(ResName, RootsAreNumberedAcrossDialogsAndBoxesAcrossTheProject) {
  DlgRec *second = Append(&prj->Dialogs, Dlg("Second"));
  CtRec *r2 = Append(&second->Containers, Ct("form2"));
  // form1 and form2 are root names; form3 lies inside a dialog and is free.
  EXPECT_EQ(Take(UniqueResourceName(r2->Self, "form")), "form3");
  EXPECT_EQ(Take(UniqueResourceName(r2->Frame, "form")), "form3");

  Put(r2, W("messageBox1", 204));
  WidRec *box = W("m", 204);
  box->Owner = root;
  EXPECT_EQ(Take(UniqueResourceName(box, "messageBox")), "messageBox2");
  DbgFree(box->ID, "test", 0);
  DbgFree(box->ResName, "test", 0);
  DbgFree(box, "test", 0);
}

TEST_F(ResName, MenuItemsKeepTheBaseAndAnEmptyBaseWarns) {
  WidRec *item = W("item", 22);
  EXPECT_EQ(Take(UniqueResourceName(item, "cascade")), "cascade");
  testing::internal::CaptureStdout();
  EXPECT_EQ(Take(UniqueResourceName(push4, "")), "1");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ACHTUNG!! Der Resourcename fuer push4 ist leer!\n");
  EXPECT_EQ(UniqueResourceName(nullptr, "x"), nullptr);
  FreeWidget(item);
}

TEST_F(ResName, ContainerAndMenuScopesNumberFromOne) {
  Put(form2, W("item1", WT_PUSH));
  Put(form3, W("item2", WT_PUSH));  // another container: does not count
  EXPECT_EQ(Take(UniqueContainerResName(push3, "item")), "item2");
  EXPECT_EQ(Take(UniqueContainerResName(push3, "push")), "push1");  // always numbered
  EXPECT_EQ(UniqueContainerResName(nullptr, "item"), nullptr);

  dlg->MenuBar = Menu("menu");
  WidRec *file = Append(&dlg->MenuBar->Items, W("entry1", 22));
  Child(file, W("entry2", 22));  // submenu items count too
  EXPECT_EQ(Take(UniqueMenuResName(dlg->MenuBar, "entry")), "entry3");
  EXPECT_EQ(Take(UniqueMenuResName(dlg->MenuBar, "item")), "item1");
  EXPECT_EQ(UniqueMenuResName(nullptr, "entry"), nullptr);
}

}  // namespace
