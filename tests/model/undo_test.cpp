/*
 * Checks the undo snapshots of a project: a Remember call copies the record that a pointer field
 * holds, and the snapshot later ends by being restored into that field or discarded. Pending
 * snapshots hang on prj->Undo with the newest in front. Most tests remember a record from the
 * small tree of the fixture, change it, end the snapshot and look at the tree again through its
 * links. The others check the copy functions below this, the pane order of paned windows, and the
 * editors that a record and its copy share. Those editors are allocated by the tests, which clear
 * the pointers to them before freeing them.
 */
#include "designer/editor.h"
#include "model/destroy.h"
#include "model/panes.h"
#include "model/prjfile.h"
#include "model/project.h"
#include "model/resources.h"
#include "model/saveload.h"
#include "model/undo.h"
#include "model/visitors.h"
#include "support/files.h"
#include "support/xtest.h"
#include "tree_builder.h"

#include <Xm/PushB.h>
#include <string>
#include <vector>

using namespace treetest;

namespace {

// A project with one dialog: root form1 holding w1, w2, w3; w2 has the
// callback cb (code "old") and a resource.
class Undo : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    prj = Prj();
    dlg = Append(&prj->Dialogs, Dlg("Main"));
    root = Append(&dlg->Containers, Ct("form1"));
    w1 = Put(root, W("w1"));
    w2 = Put(root, W("w2"));
    w3 = Put(root, W("w3"));
    cb = AddCb(w2, Cb("cb", "old"));
    AddCb(w2, Cb("cb2", "second"));
    w2->Resources = NewResource();
    w2->Resources->Name = S("width");
    w2->Resources->Value = S("10");
    SetCurrentProject(prj);
  }
  // The order matters: the snapshots left over are discarded while the project still exists, and
  // the current project is cleared before FreeProject, so that it does not point at freed memory.
  // The loop relies on UndoDiscard taking the head off the list.
  void TearDown() override {
    while (prj->Undo) UndoDiscard(prj, prj->Undo);
    SetCurrentProject(nullptr);
    FreeProject(prj);
    XTest::TearDown();
  }
  PrjRec *prj;
  DlgRec *dlg;
  CtRec *root;
  // These shortcuts go stale once a restore with UNDO_FREE_OLD has replaced their record. From
  // then on they may be compared by address but not followed; reach the new record through its
  // link, such as w1->Next.
  WidRec *w1, *w2, *w3;
  CbRec *cb;
};

TEST_F(Undo, RestoreBringsBackTheOldWidgetAndRepointsTheLiveWidget) {
  Widget button = XmCreatePushButton(form_, const_cast<char *>("b"), nullptr, 0);
  // The user data leads from the live widget back to its record. After the restore it must lead to
  // the copy, since w2 is freed.
  XtVaSetValues(button, XmNuserData, w2, nullptr);
  w2->Live = button;
  EditorRec *ed = Ed(11);
  cb->CodeEd = ed;

  // w2 is second in the list, so the field that holds it is w1->Next; the restore writes the copy
  // into this field.
  WidRec **slot = FindWidgetLink(prj, w2);
  ASSERT_EQ(slot, &w1->Next);
  UndoRec *u = RememberWidget(prj, slot, UNDO_KEEP_LIVE | UNDO_FREE_OLD);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(UndoIsPending(prj, u), 1);

  // The edit.
  DbgFree(w2->ID, "test", 0);
  w2->ID = S("changed");
  DbgFree(cb->Code, "test", 0);
  cb->Code = S("new");

  EXPECT_EQ(UndoRestore(prj, u), 1);
  WidRec *back = w1->Next;
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back, w2);
  EXPECT_STREQ(back->ID, "w2");
  ASSERT_NE(back->Callbacks, nullptr);
  EXPECT_STREQ(back->Callbacks->Code, "old");
  EXPECT_STREQ(back->Callbacks->Next->Code, "second");
  // The editor pointer is shared between record and copy, so freeing the replaced record must not
  // close the editor.
  EXPECT_EQ(back->Callbacks->CodeEd, ed) << "the restored copy keeps the editor";
  EXPECT_EQ(back->Next, w3);
  EXPECT_EQ(back->Owner, root);
  EXPECT_STREQ(back->Resources->Value, "10");
  XtPointer data = nullptr;
  XtVaGetValues(button, XmNuserData, &data, nullptr);
  EXPECT_EQ(data, back);
  EXPECT_EQ(prj->Undo, nullptr);
  EXPECT_EQ(ed->id, 11) << "no editor was closed";
  // The editor is freed by hand here, so the tree has to let go of it before TearDown frees the
  // project.
  back->Callbacks->CodeEd = nullptr;
  DbgFree(ed, "test", 0);
  XtDestroyWidget(button);
}

// Discarding frees the copy, which holds the same editor pointer as cb. Neither the editor nor the
// live record may suffer from that.
TEST_F(Undo, DiscardLeavesTheObjectAndItsEditorsAlone) {
  EditorRec *ed = Ed(12);
  cb->CodeEd = ed;
  UndoRec *u = RememberWidget(prj, FindWidgetLink(prj, w2), UNDO_FREE_OLD);
  EXPECT_EQ(UndoDiscard(prj, u), 1);
  EXPECT_EQ(w1->Next, w2);
  EXPECT_EQ(cb->CodeEd, ed);
  EXPECT_EQ(ed->id, 12);
  EXPECT_STREQ(cb->Code, "old");
  cb->CodeEd = nullptr;
  DbgFree(ed, "test", 0);
}

// Without UNDO_FREE_OLD the restore swaps the link and leaves w2 intact, still pointing at w3. The
// caller then has to free it.
TEST_F(Undo, RestoreWithoutFreeLeavesTheReplacedObjectToTheCaller) {
  UndoRec *u = RememberWidget(prj, &w1->Next, 0);
  EXPECT_EQ(UndoRestore(prj, u), 1);
  EXPECT_NE(w1->Next, w2);
  EXPECT_EQ(w1->Next->Next, w3);
  EXPECT_STREQ(w2->ID, "w2") << "still usable";
  EXPECT_EQ(w2->Next, w3);
  FreeWidget(w2);  // does not free the siblings it still points at
  EXPECT_STREQ(w3->ID, "w3");
}

// A snapshot can end out of order: a is discarded while the newer b stays pending. Restoring b a
// second time still returns 1, whereas a null project gives 0.
TEST_F(Undo, SnapshotsStackAndEndOnce) {
  UndoRec *a = RememberWidget(prj, &root->Widgets, UNDO_FREE_OLD);
  UndoRec *b = RememberContainer(prj, &dlg->Containers, UNDO_FREE_OLD);
  EXPECT_EQ(prj->Undo, b);
  EXPECT_EQ(UndoDiscard(prj, a), 1);
  EXPECT_EQ(UndoIsPending(prj, b), 1);
  EXPECT_EQ(UndoIsPending(prj, a), 0);
  EXPECT_EQ(UndoDiscard(nullptr, b), 0);
  EXPECT_EQ(UndoIsPending(nullptr, b), 0);
  EXPECT_EQ(UndoRestore(prj, b), 1);
  EXPECT_EQ(UndoRestore(prj, b), 1) << "no longer pending: nothing happens";
  ASSERT_NE(dlg->Containers, root);
  EXPECT_STREQ(dlg->Containers->Widgets->Next->ID, "w2");
  // The copied widgets must name the copied container as owner, because the old one is freed by
  // the restore.
  EXPECT_EQ(dlg->Containers->Widgets->Owner, dlg->Containers);
  EXPECT_EQ(dlg->Containers->Self->Owner, dlg->Containers);
}

// The fourth argument asks for the siblings and the fifth for the callbacks. Without siblings the
// copy's Next is the original w3, shared and not owned.
TEST_F(Undo, CopiesWithoutSiblingsShareTheSuccessor) {
  WidRec *copy = CopyWidgetTree(w2, root, 0, 0, 1);
  EXPECT_EQ(copy->Next, w3);
  EXPECT_NE(copy->Callbacks, cb);
  FreeWidget(copy);
  EXPECT_STREQ(w3->ID, "w3");
  WidRec *all = CopyWidgetTree(root->Widgets, root, 0, 1, 0);
  EXPECT_STREQ(all->Next->Next->ID, "w3");
  EXPECT_NE(all->Next->Next, w3);
  EXPECT_EQ(all->Next->Callbacks, nullptr) << "without callbacks";
  // FreeWidget leaves the siblings alone, so the copied list is freed node by node, and Next is
  // read before its node goes.
  for (WidRec *w = all; w;) {
    WidRec *next = w->Next;
    FreeWidget(w);
    w = next;
  }
  EXPECT_EQ(CopyWidgetTree(nullptr, root, 0, 0, 0), nullptr);
  EXPECT_EQ(CopyResources(nullptr), nullptr);
  EXPECT_EQ(CopyCallback(nullptr), nullptr);
}

TEST_F(Undo, CallbackAndResourceSnapshotsKeepTheirLists) {
  UndoRec *u = RememberCallback(prj, &w2->Callbacks, UNDO_FREE_OLD);
  DbgFree(cb->Code, "test", 0);
  cb->Code = S("edited");
  // The restore frees cb, so the checks go through w2->Callbacks. The copy takes the head of the
  // list and must still lead on to cb2.
  UndoRestore(prj, u);
  ASSERT_NE(w2->Callbacks, nullptr);
  EXPECT_STREQ(w2->Callbacks->Code, "old");
  ASSERT_NE(w2->Callbacks->Next, nullptr) << "the following callback stays linked";
  EXPECT_STREQ(w2->Callbacks->Next->Name, "cb2");

  UndoRec *r = RememberResources(prj, &w2->Resources, UNDO_FREE_OLD);
  DbgFree(w2->Resources->Value, "test", 0);
  w2->Resources->Value = S("99");
  UndoRestore(prj, r);
  EXPECT_STREQ(w2->Resources->Value, "10");
}

// A dialog copy has menus, containers, box record and labels of its own, so freeing it leaves the
// original whole. Linked is not carried over: 1 in the original becomes 0 in the copy.
TEST_F(Undo, DialogCopiesOwnTheirMenusContainersAndBoxRecord) {
  dlg->MenuBar = Menu("bar");
  Append(&dlg->MenuBar->Items, W("file", 22));
  dlg->Popup = Menu("pop");
  Append(&dlg->Popup->Items, W("copy", 22));
  dlg->Linked = 1;
  dlg->Dc = DBG_NEW(DcRec);
  dlg->Dc->width = 300;
  dlg->Dc->Labels = static_cast<char **>(DbgMalloc(sizeof(char *) * FSB_LABEL_COUNT, "test", 0));
  dlg->Dc->Labels[FSB_OK_LAB] = S("Go");
  DlgRec *copy = CopyDialog(dlg, 0, 0);
  ASSERT_NE(copy->MenuBar, nullptr);
  EXPECT_NE(copy->MenuBar, dlg->MenuBar);
  EXPECT_NE(copy->MenuBar->Items, dlg->MenuBar->Items);
  EXPECT_STREQ(copy->MenuBar->Items->ID, "file");
  EXPECT_NE(copy->Popup->Items, dlg->Popup->Items);
  EXPECT_NE(copy->Containers, dlg->Containers);
  EXPECT_STREQ(copy->Containers->Widgets->ID, "w1");
  ASSERT_NE(copy->Dc, nullptr);
  EXPECT_NE(copy->Dc, dlg->Dc);
  EXPECT_EQ(copy->Dc->width, 300);
  EXPECT_STREQ(copy->Dc->Labels[FSB_OK_LAB], "Go");
  EXPECT_NE(copy->Dc->Labels[FSB_OK_LAB], dlg->Dc->Labels[FSB_OK_LAB]);
  EXPECT_EQ(copy->Linked, 0);
  FreeDialog(copy);

  // The rendered thumbnail picture stays the original's alone, also in a
  // copy that keeps the live widgets: a copy put back later must not show
  // a picture that was freed meanwhile.
  dlg->ThumbPicture = 77;
  for (int keepLive : {0, 1}) {
    copy = CopyDialog(dlg, keepLive, 0);
    EXPECT_EQ(copy->ThumbPicture, 0u) << keepLive;
    FreeDialog(copy);
  }
  // 77 was never made as a picture, so the field is cleared before the restore below frees this
  // dialog.
  dlg->ThumbPicture = 0;

  UndoRec *u = RememberDialog(prj, &prj->Dialogs, UNDO_FREE_OLD);
  UndoRestore(prj, u);
  ASSERT_NE(prj->Dialogs->Dc, nullptr);
  EXPECT_STREQ(prj->Dialogs->Dc->Labels[FSB_OK_LAB], "Go");
}

// An empty field and a null field pointer are both reported on stdout and give null, and a null
// project gives null too. No snapshot may be left on the list by these calls.
TEST_F(Undo, NothingToRememberIsReportedNotFatal) {
  testing::internal::CaptureStdout();
  WidRec *none = nullptr;
  EXPECT_EQ(RememberWidget(prj, &none, 5), nullptr);
  EXPECT_EQ(RememberMenu(prj, &dlg->MenuBar, 5), nullptr);
  EXPECT_EQ(RememberResources(prj, nullptr, 5), nullptr);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Remember...() Old==NULL in "), std::string::npos);
  EXPECT_EQ(prj->Undo, nullptr);
  EXPECT_EQ(RememberWidget(nullptr, &w1, 5), nullptr);
}

TEST_F(Undo, DetachingEditorsOfSnapshots) {
  EditorRec *ed = Ed(21);
  cb->CodeEd = ed;
  UndoRec *u = RememberWidget(prj, &w1->Next, UNDO_FREE_OLD);
  WidRec *copy = static_cast<WidRec *>(u->Copy);
  EXPECT_EQ(copy->Callbacks->CodeEd, ed);
  // No editor has the id 99, so the copy keeps its pointer. With 21 the copy lets go of the editor
  // while the live callback keeps it. The snapshot stays pending and is discarded in TearDown.
  UndoDetachEditors(prj, 99);
  EXPECT_EQ(copy->Callbacks->CodeEd, ed);
  UndoDetachEditors(prj, 21);
  EXPECT_EQ(copy->Callbacks->CodeEd, nullptr);
  EXPECT_EQ(cb->CodeEd, ed) << "the live record keeps its editor";
  cb->CodeEd = nullptr;
  DbgFree(ed, "test", 0);
}

// The ids of a paned window's panes, in pane order.
std::string PaneIds(WidRec *paned) {
  std::string s;
  // The order is an array ended by null and may itself be missing, which gives an empty string.
  // Two panes give, for example, "S,A".
  WidRec **order = GetPaneOrder(paned);
  for (int i = 0; order && order[i]; i++) s += std::string(i ? "," : "") + order[i]->ID;
  return s;
}

// A restored pane (a widget or a sub-container of a paned window) takes the
// place of the replaced one in the pane order as well, so that the order
// never names a freed record and the project saves and reloads whole.
TEST_F(Undo, RestoredPanesStayInThePaneOrder) {
  CtRec *pw = Sub(root, Ct("pw"));
  pw->Self->Typ = WT_PANED;
  WidRec *a = Put(pw, W("A"));
  CtRec *s = Sub(pw, Ct("S"));
  // The order is set apart from the record lists: S goes in first and gets index 0, a gets index
  // 1. A sub-container stands in the order as its Self widget.
  PanedAppend(pw->Self, s->Self);
  PanedAppend(pw->Self, a);

  UndoRec *u = RememberWidget(prj, FindWidgetLink(prj, a), UNDO_FREE_OLD);
  ASSERT_NE(u, nullptr);
  UndoRestore(prj, u);
  ASSERT_NE(pw->Widgets, a);
  EXPECT_EQ(GetPaneOrder(pw->Self)[1], pw->Widgets) << "the order names the restored widget";

  u = RememberContainer(prj, FindContainerLink(prj, s), UNDO_FREE_OLD);
  ASSERT_NE(u, nullptr);
  UndoRestore(prj, u);
  ASSERT_NE(pw->Subs, s);
  EXPECT_EQ(GetPaneOrder(pw->Self)[0], pw->Subs->Self) << "the order names the restored container";

  // Without freeing the replaced object the order moves to the copy too.
  WidRec *kept = pw->Widgets;
  u = RememberWidget(prj, FindWidgetLink(prj, kept), 0);
  UndoRestore(prj, u);
  EXPECT_EQ(GetPaneOrder(pw->Self)[1], pw->Widgets);
  // With flags 0 the replaced widget belongs to the test, which may free it now that the order
  // names the copy.
  FreeWidget(kept);

  quontest::TempDir dir("quon-undo");
  std::string path = dir.File("panes.prj");
  ASSERT_EQ(SaveProject(prj, path.c_str(), 0), 1);
  PrjRec *back = DBG_NEW(PrjRec);
  ASSERT_EQ(LoadProject(path.c_str(), nullptr, back, LOAD_ALL, 0), LOAD_READ);
  ReleaseProjectLocks();
  FreeDialogNames();
  CtRec *pw2 = back->Dialogs->Containers->Subs;
  ASSERT_NE(pw2, nullptr);
  // Reloaded records have new addresses, so the order is compared by ID.
  EXPECT_EQ(PaneIds(pw2->Self), "S,A");
  FreeProject(back);
}

// An editor of a restored callback belongs to the widget that now holds the
// callback.
TEST_F(Undo, RestoredCallbackKeepsItsEditorsOwner) {
  EditorRec *code = Ed(31), *doc = Ed(32);
  cb->CodeEd = code;
  cb->DokuEd = doc;
  // Just the callback is replaced, not the widget, so both editors must still name w2 as their
  // owner after the restore.
  code->owner = doc->owner = w2;
  UndoRec *u = RememberCallback(prj, &w2->Callbacks, UNDO_FREE_OLD);
  UndoRestore(prj, u);
  ASSERT_NE(w2->Callbacks, cb);
  EXPECT_EQ(w2->Callbacks->CodeEd, code);
  EXPECT_EQ(code->owner, w2);
  EXPECT_EQ(doc->owner, w2);
  // Both pointers are cleared before the editors are freed, so that FreeProject does not meet
  // them.
  w2->Callbacks->CodeEd = w2->Callbacks->DokuEd = nullptr;
  DbgFree(code, "test", 0);
  DbgFree(doc, "test", 0);
}

}  // namespace
