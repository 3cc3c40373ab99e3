/*
 * Builds model trees in memory, frees them, and checks that the heap returns to its earlier size,
 * that records go in the expected order and that open editors are closed or spared. The heap tests
 * count bytes before building and again after freeing, so a forgotten text or list shows up as a
 * difference. The order tests hook the push button class handler and log the free messages. The
 * editor tests give editor records real Xt shells and collect their destroy callbacks, which tells
 * a live object that closes its editors from a detached copy that must not.
 */
#include "model/destroy.h"
#include "model/menus.h"
#include "model/panes.h"
#include "model/project.h"
#include "model/visitors.h"
#include "support/heap.h"
#include "support/xtest.h"
#include "tree_builder.h"
#include "types/classmessage.h"

#include <X11/Shell.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace treetest;

namespace {

// Every record kind with every text and list it can own.
PrjRec *FullProject() {
  PrjRec *p = Prj();
  p->Path = S("/p/x.prj");
  p->Docu = S("docu");
  p->Designer = S("me");
  p->ProName = S("x");
  p->ProResName = S("X");
  p->ProDir = S("/p/");
  p->ProVersion = S("1");
  p->ProDate = S("today");
  p->InstallDir = S("");
  p->Header = S("#include <stdio.h>");
  p->HObj = S("h.o");
  p->HFile = S("h.c");
  p->ResCont = S("*x: 1");
  p->FbCont = S("*y: 2");
  p->HeaderEd = Ed(1);
  p->FbContEd = Ed(2);
  p->ResContEd = Ed(3);
  // The second function slot has no prototype, yet it gets a documentation editor below: freeing
  // must look at the editor slots of such an entry too.
  Functions(p, {"void f(void)", nullptr});
  p->FuncDoku[0] = S("f docs");
  p->FuncCodeEd[0] = Ed(4);
  p->FuncDokuEd[1] = Ed(5);
  p->Fonts = static_cast<FontAliasRec *>(DbgMalloc(3 * sizeof(FontAliasRec), "test", 0));
  p->Fonts[0] = {S("fixed"), S("f1")};
  p->Fonts[1] = {S("6x13"), S("f2")};
  LinkPrjRec *link = Append(&p->Links, DBG_NEW(LinkPrjRec));
  link->Path = S("/q/y.prj");
  // The count must match the two names allocated and filled below. The second link has only a
  // path, which covers a link without a name list.
  link->DlgCount = 2;
  link->DlgNames = static_cast<char **>(DbgMalloc(2 * sizeof(char *), "test", 0));
  link->DlgNames[0] = S("A");
  link->DlgNames[1] = S("B");
  Append(&p->Links, DBG_NEW(LinkPrjRec))->Path = S("/r/z.prj");

  DlgRec *d = Append(&p->Dialogs, Dlg("Main"));
  d->Par = S("par");
  d->Init = S("init");
  d->Finit = S("finit");
  d->Doku = S("doku");
  d->HObj = S("d.o");
  d->HFile = S("d.c");
  d->InitEd = Ed(6);
  d->FinitEd = Ed(7);
  d->DokuEd = Ed(8);
  d->Popup = Menu("pop");
  WidRec *item = Append(&d->Popup->Items, W("item", 22));
  AddCb(item, Cb("itemCb", "code"))->DokuEd = Ed(9);
  Child(item, W("subItem", WT_MENUTOGGLE));
  d->MenuBar = Menu("bar");
  Append(&d->MenuBar->Items, W("barItem", 22));

  CtRec *root = Append(&d->Containers, Ct("root"));
  // The frame's label is a heap string stored as an integer in a data word, so it is released only
  // if the free code knows that word owns its text.
  root->Frame->Data[FRAME_LABEL_WORD] = reinterpret_cast<intptr_t>(S("Title"));
  WidRec *w = Put(root, W("w"));
  w->Qhelp_name = S("help");
  w->Hyper_object = S("obj");
  w->Hyper_file = S("file");
  w->BgPixmap = S("bg.xpm");
  // The loop variable is a reference to the array slot; a plain pointer copy would leave the
  // widget's attachments unset and leak the new records.
  for (AttRec *&att : w->Att) {
    att = DBG_NEW(AttRec);
    att->WidId = S("other");
  }
  for (const char *name : {"background", "foreground"}) {
    ResRec *res = Append(&w->Resources, DBG_NEW(ResRec));
    res->Name = S(name);
    res->Class = S("Color");
    res->Prefix = S("XmN");
    res->Value = S("red");
  }
  // Two handlers share a name but differ in mask, and the second has no data text, so both the
  // filled and the null case are freed.
  AddEventHandler(w, "onKey", "data", "KeyPressMask", 0);
  AddEventHandler(w, "onKey", nullptr, "KeyReleaseMask", 0);
  CbRec *cb = AddCb(w, Cb("okCb", "void okCb() {}"));
  cb->Type = S("XtPointer");
  cb->Data = S("NULL");
  cb->CbTyp = S("activateCallback");
  cb->Doku = S("ok docs");
  cb->CodeEd = Ed(10);
  AddCb(w, Cb("cancelCb"));
  Child(w, W("child"));

  // A paned window with its pane order.
  CtRec *paned = Sub(root, Ct("paned"));
  paned->Self->Typ = WT_PANED;
  // Put makes the container own the pane, and PanedAppend also enters it in the pane order. A pane
  // is thus reachable by two routes but may be freed only once.
  PanedAppend(paned->Self, Put(paned, W("pane1")));
  PanedAppend(paned->Self, Put(paned, W("pane2")));

  // A predefined dialog box with its labels.
  DlgRec *box = Append(&p->Dialogs, Dlg("Box"));
  box->Typ = 1;
  box->Dc = DBG_NEW(DcRec);
  box->Dc->Labels = static_cast<char **>(DbgMalloc(FSB_LABEL_COUNT * sizeof(char *), "test", 0));
  box->Dc->Labels[FSB_OK_LAB] = S("OK");
  box->Dc->Labels[FSB_IPATH] = S("/tmp");
  Append(&p->Dialogs, Dlg("Plain"))->Typ = 2;
  // Third dialog in the list, after Main and Box: a box record without a label array.
  p->Dialogs->Next->Next->Dc = DBG_NEW(DcRec);
  return p;
}

// Every record kind is here: the heap holds afterwards what it held before.
TEST(FreeProject, FreesEveryRecordKind) {
  size_t before = quontest::HeapInUse();
  PrjRec *p = FullProject();
  size_t built = quontest::HeapInUse();
  // Shows that the pane order was really built, so that the heap comparison below covers it.
  EXPECT_EQ(2, PaneCount(p->Dialogs->Containers->Subs->Self));
  FreeProject(p);
  // The null calls lie between the two heap counts: they must do nothing and leave nothing
  // allocated.
  FreeProject(nullptr);
  FreeDialog(nullptr);
  FreeContainer(nullptr);
  FreeWidget(nullptr);
  FreeMenu(nullptr);
  FreeCallbacks(nullptr);
  FreeProjectRecord(nullptr);
  size_t after = quontest::HeapInUse();
  EXPECT_GT(built, before);
  EXPECT_EQ(after, before) << "bytes left behind: " << static_cast<long>(after - before);
}

// The undo list is not the project's to free: its snapshots belong to those
// who took them.
TEST(FreeProject, LeavesTheUndoListAlone) {
  size_t before = quontest::HeapInUse();
  PrjRec *p = Prj();
  // A raw 64-byte block stands in the undo slot. It is no real record, so FreeProject must neither
  // free it nor follow pointers in it.
  UndoRec *undo = reinterpret_cast<UndoRec *>(DbgMalloc(64, "test", 0));
  p->Undo = undo;
  FreeProject(p);
  size_t kept = quontest::HeapInUse() - before;
  memset(undo, 0x5a, 64);  // still the snapshot owner's
  DbgFree(undo, "test", 0);
  // What remains should be the 64 bytes of the block plus less than 64 bytes of allocator
  // overhead. A larger remainder means that something of the project stayed as well.
  EXPECT_GE(kept, 64u);
  EXPECT_LT(kept, 128u) << "the project record itself stayed";
  EXPECT_EQ(quontest::HeapInUse(), before);
}

TEST(FreeProjectRecord, LeavesTheDialogsUsable) {
  size_t before = quontest::HeapInUse();
  PrjRec *p = FullProject();
  // Saved first, because the project record that leads to the dialogs is gone after the next call.
  DlgRec *dialogs = p->Dialogs;
  FreeProjectRecord(p);
  // "child" hangs below widget w in the root container, so finding it walks from the dialog
  // through container and widget into the child list, all of which must still be intact.
  EXPECT_EQ(NAME_WIDGET_ID, CheckNameInDialog(dialogs, "child"));
  while (dialogs) {
    // The successor is read before the dialog that holds the pointer is freed.
    DlgRec *next = dialogs->Next;
    FreeDialog(dialogs);
    dialogs = next;
  }
  EXPECT_EQ(quontest::HeapInUse(), before);
}

// Records the order in which MSG_FREE_DATA reaches the push buttons.
// The texts are freed before the payload: the names are kept aside.
std::vector<std::string> *g_freed;
std::map<WidRec *, std::string> *g_names;
// Logs the name, then passes the message on so that the normal freeing still happens. A push
// button not registered through Named would be logged as an empty string and fail the comparison.
int RecordingHandler(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (msg == MSG_FREE_DATA && g_freed) g_freed->push_back((*g_names)[w]);
  return ManagerClassMessage(msg, parent, w, m);
}

class FreeOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    g_freed = &freed_;
    g_names = &names_;
    before_ = SetClassHandler(WT_PUSH, RecordingHandler);
  }
  void TearDown() override {
    SetClassHandler(WT_PUSH, nullptr);
    // freed_ dies with the fixture; with a null pointer here the handler stops logging.
    g_freed = nullptr;
  }
  WidRec *Named(WidRec *w) {
    names_[w] = w->ID;
    return w;
  }
  std::vector<std::string> freed_;
  std::map<WidRec *, std::string> names_;
  ClassHandler before_ = nullptr;
};

TEST_F(FreeOrder, WidgetGoesAfterItsChildrenListsLastToFirst) {
  CtRec *ct = Ct("ct");
  WidRec *w1 = Put(ct, Named(W("w1")));
  WidRec *w2 = Put(ct, Named(W("w2")));
  WidRec *w3 = Put(ct, Named(W("w3")));
  Child(w2, Named(W("k1")));
  Child(w2, Named(W("k2")));
  AddCb(w2, Cb("cb1"));
  AddCb(w2, Cb("cb2"));

  // The second of three: the caller unlinks it; its next field may still
  // point at the third, which stays.
  w1->Next = w3;
  FreeWidget(w2);
  // Children k1 and k2 go in reverse, then their parent. w3 must be missing although w2's next
  // field may still lead to it.
  EXPECT_EQ((std::vector<std::string>{"k2", "k1", "w2"}), freed_);
  EXPECT_STREQ("w1", ct->Widgets->ID);
  EXPECT_STREQ("w3", ct->Widgets->Next->ID);

  // Cleared so that the next check sees only what FreeContainer frees: the two remaining widgets,
  // again last to first.
  freed_.clear();
  FreeContainer(ct);
  EXPECT_EQ((std::vector<std::string>{"w3", "w1"}), freed_);
}

TEST(FreeCallbacks, FreesOnlyTheGivenRecord) {
  WidRec *w = W("w");
  CbRec *first = AddCb(w, Cb("a"));
  AddCb(w, Cb("b"));
  AddCb(w, Cb("c"));
  w->Callbacks = first->Next;  // unlinked by the caller
  // The record's own next field was not cleared, so following it would free b and c, which the
  // widget still owns.
  FreeCallbacks(first);
  ASSERT_NE(nullptr, w->Callbacks);
  EXPECT_STREQ("b", w->Callbacks->Name);
  EXPECT_STREQ("c", w->Callbacks->Next->Name);
  FreeWidget(w);
}

// Editors with real windows: freeing a live object closes them; freeing a
// copy whose editor references were detached closes none.
class FreeEditors : public quontest::XTest {
 protected:
  EditorRec *Open(int id) {
    EditorRec *ed = Ed(id);
    ed->shell = XtCreatePopupShell("editor", topLevelShellWidgetClass, top_, nullptr, 0);
    // The address of closed_ travels as client data, because an Xt callback is a plain function
    // without access to the fixture.
    XtAddCallback(ed->shell, XtNdestroyCallback, Closed, &closed_);
    return ed;
  }
  static void Closed(Widget w, XtPointer list, XtPointer) {
    static_cast<std::vector<Widget> *>(list)->push_back(w);
  }
  std::vector<Widget> closed_;
};

TEST_F(FreeEditors, FreeingALiveDialogClosesAllItsEditors) {
  DlgRec *d = Dlg("D");
  d->InitEd = Open(1);
  d->FinitEd = Open(2);
  d->DokuEd = Open(3);
  // The shells are noted before the free, since the editor records that hold them may not be read
  // afterwards.
  std::vector<Widget> shells = {d->InitEd->shell, d->FinitEd->shell, d->DokuEd->shell};
  WidRec *w = Put(Append(&d->Containers, Ct("ct")), W("w"));
  AddCb(w, Cb("cb"))->CodeEd = Open(4);
  shells.push_back(w->Callbacks->CodeEd->shell);
  FreeDialog(d);
  quontest::Pump();
  // Closing order does not matter here, so both lists are sorted. Equality then also rules out a
  // shell reported twice or one that was not expected.
  std::sort(shells.begin(), shells.end());
  std::sort(closed_.begin(), closed_.end());
  EXPECT_EQ(shells, closed_);
}

TEST_F(FreeEditors, FreeingALiveProjectClosesAllItsEditors) {
  PrjRec *p = Prj();
  Functions(p, {"void f(void)"});
  p->HeaderEd = Open(1);
  p->FbContEd = Open(2);
  p->ResContEd = Open(3);
  p->FuncCodeEd[0] = Open(4);
  p->FuncDokuEd[0] = Open(5);
  FreeProject(p);
  quontest::Pump();
  EXPECT_EQ(5u, closed_.size());
}

// An undo copy shares the editors of the records it copies; detached, it
// frees without touching them, and the live object still closes them.
TEST_F(FreeEditors, DetachedCopyClosesNothing) {
  PrjRec *live = Prj();
  Functions(live, {"void f(void)"});
  live->HeaderEd = Open(1);
  live->FbContEd = Open(2);
  live->ResContEd = Open(3);
  live->FuncCodeEd[0] = Open(4);
  DlgRec *d = Append(&live->Dialogs, Dlg("D"));
  d->InitEd = Open(5);
  d->FinitEd = Open(6);
  d->DokuEd = Open(7);
  WidRec *w = Put(Append(&d->Containers, Ct("ct")), W("w"));
  CbRec *cb = AddCb(w, Cb("cb"));
  cb->CodeEd = Open(8);
  cb->DokuEd = Open(9);

  PrjRec *copy = Prj();
  Functions(copy, {"void f(void)"});
  // From here the copy holds the same editor pointers as the live project, so freeing it
  // undetached would close windows still in use.
  copy->HeaderEd = live->HeaderEd;
  copy->FbContEd = live->FbContEd;
  copy->ResContEd = live->ResContEd;
  copy->FuncCodeEd[0] = live->FuncCodeEd[0];
  DlgRec *dc = Append(&copy->Dialogs, Dlg("D"));
  dc->InitEd = d->InitEd;
  dc->FinitEd = d->FinitEd;
  dc->DokuEd = d->DokuEd;
  CbRec *cbc = AddCb(Put(Append(&dc->Containers, Ct("ct")), W("w")), Cb("cb"));
  cbc->CodeEd = cb->CodeEd;
  cbc->DokuEd = cb->DokuEd;

  // An id of -1 detaches whatever editor is found, down to the callbacks; a positive id, as in the
  // last test, picks out one editor.
  DetachEditorsProject(copy, -1);
  EXPECT_EQ(nullptr, copy->HeaderEd);
  EXPECT_EQ(nullptr, copy->FbContEd);
  EXPECT_EQ(nullptr, copy->ResContEd);
  EXPECT_EQ(nullptr, copy->FuncCodeEd[0]);
  EXPECT_EQ(nullptr, dc->InitEd);
  EXPECT_EQ(nullptr, dc->FinitEd);
  EXPECT_EQ(nullptr, dc->DokuEd);
  EXPECT_EQ(nullptr, cbc->CodeEd);
  EXPECT_EQ(nullptr, cbc->DokuEd);
  FreeProject(copy);
  quontest::Pump();
  EXPECT_TRUE(closed_.empty());
  EXPECT_EQ(5, d->InitEd->id);  // still there

  FreeProject(live);
  quontest::Pump();
  // Three project texts, one function, three dialog texts and two callback editors: 3 + 1 + 3 + 2
  // = 9, closed by the live project alone.
  EXPECT_EQ(9u, closed_.size());
}

TEST(DetachEditors, ByIdClearsOnlyThatEditor) {
  DlgRec *d = Dlg("D");
  EditorRec *init = Ed(1), *finit = Ed(2);
  d->InitEd = init;
  d->FinitEd = finit;
  WidRec *w = Put(Append(&d->Containers, Ct("ct")), W("w"));
  CbRec *cb = AddCb(w, Cb("cb"));
  EditorRec *code = Ed(3);
  cb->CodeEd = code;
  // Of the ids 1, 2 and 3 in this dialog only 2 matches, so FinitEd is cleared and InitEd stays.
  DetachEditorsDialog(d, 2);
  EXPECT_EQ(init, d->InitEd);
  EXPECT_EQ(nullptr, d->FinitEd);
  DetachEditorsWidget(w, 3);
  EXPECT_EQ(nullptr, cb->CodeEd);
  // Nothing is left to match here, and the next call gets no container: neither may fail.
  DetachEditorsCallbacks(cb, 3);
  DetachEditorsContainer(nullptr, -1);
  FreeDialog(d);
  // Detaching only drops the reference. FreeDialog can still reach init, but these two records now
  // belong to the test, which has to discard them itself.
  EditDiscard(finit);
  EditDiscard(code);
}

}  // namespace
