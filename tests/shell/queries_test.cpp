#include "shell/queries.h"

#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "model/delete.h"
#include "model/destroy.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "support/listtext.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace treetest;
using quontest::TakeTexts;

/*
 * Dialog "one": root form1 { ok, cancel(option entries e1, e2 as children
 * of an option menu "opt"), sub form2 { label } } with a menu bar
 * file { quit } and a popup { copy }. Dialog "two": root form3 { field }.
 */
class Queries : public ::testing::Test {
 protected:
  void SetUp() override {
    prj_ = Prj();
    one_ = Append(&prj_->Dialogs, Dlg("one"));
    two_ = Append(&prj_->Dialogs, Dlg("two"));
    root_ = Ct("form1");
    one_->Containers = root_;
    ok_ = Put(root_, W("ok"));
    opt_ = Put(root_, W("opt", WT_OPTION));
    e1_ = Child(opt_, W("e1"));
    e1_->Owner = root_;
    Child(opt_, W("e2"))->Owner = root_;
    sub_ = Sub(root_, Ct("form2"));
    label_ = Put(sub_, W("label", 2));
    one_->MenuBar = Menu("bar");
    file_ = Append(&one_->MenuBar->Items, W("file", WT_MENUBUTTON));
    quit_ = Child(file_, W("quit", WT_MENUBUTTON));
    one_->Popup = Menu("popup");
    Append(&one_->Popup->Items, W("copy", WT_MENUBUTTON));
    CtRec *form3 = Ct("form3");
    two_->Containers = form3;
    field_ = Put(form3, W("field", WT_TEXTFIELD));
    SetCurrentProject(prj_);
  }
  void TearDown() override {
    SetCurrentProject(nullptr);
    DiscardProject(prj_);
  }

  PrjRec *prj_ = nullptr;
  DlgRec *one_ = nullptr, *two_ = nullptr;
  CtRec *root_ = nullptr, *sub_ = nullptr;
  WidRec *ok_ = nullptr, *opt_ = nullptr, *e1_ = nullptr, *label_ = nullptr;
  WidRec *file_ = nullptr, *quit_ = nullptr, *field_ = nullptr;
};

TEST_F(Queries, DialogWidgetIdsInVisitingOrder) {
  int n = -1;
  XmString *ids = GetDialogWidgetIds(one_, &n);
  EXPECT_EQ(TakeTexts(ids, n), (std::vector<std::string>{"form1", "ok", "opt", "e1", "e2", "form2",
                                                   "label", "file", "quit", "copy"}));
  /* Frames are never visited. */
  EXPECT_EQ(CountWidgets(prj_, 1), 12);

  DlgRec *empty = Dlg("empty");
  EXPECT_EQ(GetDialogWidgetIds(empty, &n), nullptr);
  EXPECT_EQ(n, 0);
  FreeDialog(empty);
  EXPECT_EQ(GetDialogWidgetIds(nullptr, &n), nullptr);
  EXPECT_EQ(CountWidgets(nullptr, 1), 0);
}

TEST_F(Queries, TheSmallestDialogOfTheExample) {
  /* A root container with two buttons and a sub-container with a label. */
  DlgRec *d = Dlg("small");
  CtRec *root = Ct("r");
  d->Containers = root;
  Put(root, W("b1"));
  Put(root, W("b2"));
  Put(Sub(root, Ct("s")), W("l", 2));
  int n = 0;
  XmString *ids = GetDialogWidgetIds(d, &n);
  EXPECT_EQ(TakeTexts(ids, n),
            (std::vector<std::string>{"r", "b1", "b2", "s", "l"}));
  FreeDialog(d);
}

TEST_F(Queries, GlobalVariablesOnly) {
  int n = -1;
  EXPECT_EQ(CountWidgets(prj_, 0), 0);
  EXPECT_EQ(GetGlobalWidgetIds(&n), nullptr);
  EXPECT_EQ(n, 0);
  field_->GlobVar = 1;
  quit_->GlobVar = 1;
  ok_->GlobVar = 1;
  EXPECT_EQ(CountWidgets(prj_, 0), 3);
  XmString *ids = GetGlobalWidgetIds(&n);
  EXPECT_EQ(TakeTexts(ids, n), (std::vector<std::string>{"ok", "quit", "field"}));
}

TEST_F(Queries, CallbacksCountedAndFound) {
  CbRec *inSelf = AddCb(root_->Self, Cb("press"));
  CbRec *inChild = AddCb(e1_, Cb("press"));
  CbRec *external = AddCb(quit_, Cb("leave"));
  external->ExternCb = 1;
  AddCb(field_, Cb("typed"));
  AddCb(label_, Cb("shown"));
  EXPECT_EQ(CountProjectCallbacks(prj_), 4); /* the extern one is not counted */
  EXPECT_EQ(CountProjectCallbacks(nullptr), 0);

  /* A container's widgets (with their child trees) before its own widget. */
  EXPECT_EQ(FindProjectCallback(prj_, "press"), inChild);
  EXPECT_EQ(FindProjectCallback(prj_, "leave"), external);
  EXPECT_EQ(FindProjectCallback(prj_, "pres"), nullptr);
  EXPECT_EQ(FindProjectCallback(prj_, "typed"), field_->Callbacks);

  EXPECT_EQ(FindCallback("press", nullptr), inChild); /* the current project */
  EXPECT_EQ(FindCallback("press", root_->Self), inSelf);
  EXPECT_EQ(FindCallback("press", ok_), nullptr);
  EXPECT_EQ(FindCallback(nullptr, root_->Self), nullptr);
}

TEST_F(Queries, EveryCallbackMetInTheOrderOfTheSearch) {
  WidRec *popupCopy = one_->Popup->Items;
  WidRec *form3 = two_->Containers->Self;
  for (WidRec *w : {form3, field_, popupCopy, quit_, file_, sub_->Self, label_, root_->Self, e1_,
                    ok_}) {
    AddCb(w, Cb(w->ID));
    AddCb(w, Cb("dup"));
  }
  std::vector<std::string> met;
  ForEachProjectCallback(prj_, [&](CbRec *cb) { met.push_back(cb->Name); });
  EXPECT_EQ(met, (std::vector<std::string>{"ok", "dup", "e1", "dup", "form1", "dup", "label", "dup",
                                           "form2", "dup", "file", "dup", "quit", "dup", "copy",
                                           "dup", "field", "dup", "form3", "dup"}));
  /* The first of each name met is the one the search finds. */
  std::vector<std::string> seen;
  ForEachProjectCallback(prj_, [&](CbRec *cb) {
    for (const std::string &name : seen)
      if (name == cb->Name) return;
    seen.push_back(cb->Name);
    EXPECT_EQ(FindProjectCallback(prj_, cb->Name), cb) << cb->Name;
  });
  EXPECT_EQ(seen.size(), 11u);
  ForEachProjectCallback(nullptr, [](CbRec *) { ADD_FAILURE() << "no project, no callback"; });
}

TEST_F(Queries, OwningOptionMenu) {
  /* An option menu in a sub-container of the entry's owner. */
  WidRec *inner = Put(sub_, W("inner", WT_OPTION));
  WidRec *entry = Child(inner, W("ie"));
  entry->Owner = root_;
  /* An entry whose owner lies below its option menu's container is not
     reached from there. */
  WidRec *below = Child(opt_, W("e3"));
  below->Owner = sub_;
  /* The same answers from the search and from a run's index. */
  for (bool indexed : {false, true}) {
    SCOPED_TRACE(indexed ? "indexed" : "searched");
    OptionMenuIndexScope *index = indexed ? new OptionMenuIndexScope : nullptr;
    EXPECT_EQ(FindOwningOptionMenu(e1_), opt_);
    EXPECT_EQ(FindOwningOptionMenu(entry), inner);
    EXPECT_EQ(FindOwningOptionMenu(below), nullptr);
    EXPECT_EQ(FindOwningOptionMenu(ok_), nullptr);
    EXPECT_EQ(FindOwningOptionMenu(nullptr), nullptr);
    delete index;
  }
}

TEST_F(Queries, QuickhelpFieldNeedsAWidgetWithQuickhelp) {
  EXPECT_EQ(GetQuickhelpFieldId(two_), nullptr); /* no field marked */
  field_->Data[TEXTFIELD_QHELP_WORD] = 1;
  EXPECT_EQ(GetQuickhelpFieldId(two_), nullptr); /* nothing has a quick help */
  two_->Containers->Self->Qhelp_name = S("own widget of a container");
  EXPECT_EQ(GetQuickhelpFieldId(two_), nullptr);
  field_->Qhelp_name = S("");
  EXPECT_EQ(GetQuickhelpFieldId(two_), nullptr); /* empty: not set */
  DBG_FREE(field_->Qhelp_name);
  field_->Qhelp_name = S("type here");
  EXPECT_STREQ(GetQuickhelpFieldId(two_), "field");

  /* A menu entry's quick help counts too; a field below a non-field is not
     searched. */
  WidRec *marked = Put(sub_, W("hidden", WT_TEXTFIELD));
  marked->Data[TEXTFIELD_QHELP_WORD] = 1;
  EXPECT_STREQ(GetQuickhelpFieldId(one_), nullptr);
  quit_->Qhelp_name = S("leave");
  EXPECT_STREQ(GetQuickhelpFieldId(one_), "hidden");
  WidRec *nested = Child(ok_, W("nested", WT_TEXTFIELD));
  nested->Data[TEXTFIELD_QHELP_WORD] = 1;
  EXPECT_STREQ(GetQuickhelpFieldId(one_), "hidden");
  EXPECT_EQ(GetQuickhelpFieldId(nullptr), nullptr);
}

TEST_F(Queries, MenuBarMembership) {
  EXPECT_EQ(IsMenuBarItem(one_, file_), 0); /* a top-level entry itself */
  EXPECT_EQ(IsMenuBarItem(one_, quit_), 1);
  EXPECT_EQ(IsMenuBarItem(one_, one_->Popup->Items), 0);
  EXPECT_EQ(IsMenuBarItem(two_, quit_), 0);
  EXPECT_EQ(IsMenuBarItem(nullptr, quit_), 0);
}

TEST_F(Queries, OneMainDialog) {
  EXPECT_EQ(FindMainDialog(), nullptr);
  one_->Main = 1;
  two_->Main = 1;
  EXPECT_EQ(FindMainDialog(), one_);
  ClearOtherMainFlags(two_);
  EXPECT_EQ(one_->Main, 0);
  EXPECT_EQ(two_->Main, 1);
  EXPECT_EQ(FindMainDialog(), two_);
  SetCurrentProject(nullptr);
  EXPECT_EQ(FindMainDialog(), nullptr);
}

}  // namespace
