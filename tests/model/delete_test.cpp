#include "designer/editor.h"
#include "foundation/dbg.h"
#include "model/delete.h"
#include "model/notify.h"
#include "model/destroy.h"
#include "model/menus.h"
#include "model/modelhelpers.h"
#include "model/panes.h"
#include "model/project.h"
#include "model/undo.h"
#include "support/heap.h"
#include "support/listtext.h"
#include "types/classmessage.h"

#include <string>
#include <vector>

using quontest::Ids;
using quontest::Names;
using quontest::PaneOrder;

namespace {

char *Dup(const char *s) { return DbgStrdup(s, "test", 0); }

AttRec *Att(const char *id) {
  AttRec *a = DBG_NEW(AttRec);
  a->Type = 6;
  a->WidId = Dup(id);
  return a;
}

// A project with dialog D: root container (form) with widgets A, B, a paned
// sub-container P (panes: X, sub-container Q, Y) and a menu bar and popup.
// Everything is freed by DiscardProject in TearDown: the heap then holds
// what it held before SetUp, or the deletions forgot something.
class Delete : public ::testing::Test {
 protected:
  void SetUp() override {
    /* The table of menu copies comes at its first use, with the exit
       handler that frees it (which may take a block of the C library's
       own): it is there before the heap is counted. */
    ForgetMenuCopy(nullptr);
    heap_before_ = quontest::HeapInUse();
    prj_ = NewProject("/tmp/d.prj");
    dlg_ = NewDialog("D");
    AddDialog(dlg_);
    root_ = Container(nullptr, 1001, "form");
    dlg_->Containers = root_;
    a_ = Widget(root_, 1, "A");
    b_ = Widget(root_, 1, "B");
    paned_ = Container(root_, WT_PANED, "P");
    x_ = Widget(paned_, 1, "X");
    PanedAppend(paned_->Self, x_);
    q_ = Container(paned_, 1002, "Q");
    PanedAppend(paned_->Self, q_->Self);
    Widget(q_, 1, "inQ");
    y_ = Widget(paned_, 1, "Y");
    PanedAppend(paned_->Self, y_);

    bar_ = NewMenu(dlg_, MENU_KIND_BAR);
    bar_->ID = Dup("PD_Menubar");
    file_ = Item(nullptr, "File");
    AddMenuItem(bar_, file_);
    open_ = Item(file_, "Open");
    recent_ = Item(file_, "Recent");
    deep_ = Item(recent_, "Deep");
    Item(recent_, "Deeper");
    quit_ = Item(file_, "Quit");
    edit_ = Item(nullptr, "Edit");
    AddMenuItem(bar_, edit_);
    popup_ = NewMenu(dlg_, MENU_KIND_POPUP);
    AddMenuItem(popup_, Item(nullptr, "Copy"));
  }
  void TearDown() override {
    SetCurrentProject(nullptr);
    SetCurrentDialog(nullptr);
    EXPECT_EQ(DiscardProject(prj_), 1);
    size_t after = quontest::HeapInUse();
    if (check_heap_) {
      EXPECT_EQ(after, heap_before_)
          << "bytes left behind: " << static_cast<long>(after - heap_before_);
    }
  }

  CtRec *Container(CtRec *parent, int typ, const char *id) {
    CtRec *ct = NewContainer();
    ct->Parent = parent;
    ct->Self = NewWidget(nullptr);
    ct->Self->Typ = typ;
    ct->Self->Owner = ct;
    ct->Self->ID = Dup(id);
    ct->Frame = NewWidget(nullptr);
    ct->Frame->Typ = WT_FRAME;
    ct->Frame->Owner = ct;
    ct->Frame->Data[FRAME_LABEL_WORD] = reinterpret_cast<intptr_t>(Dup("label"));
    if (parent) AddContainer(ct);
    return ct;
  }
  WidRec *Widget(CtRec *owner, int typ, const char *id) {
    WidRec *w = NewWidget(nullptr);
    w->Typ = typ;
    w->Owner = owner;
    w->ID = Dup(id);
    w->ResName = Dup(id);
    AddWidget(w);
    return w;
  }
  WidRec *Item(WidRec *cascade, const char *id) {
    WidRec *w = NewWidget(nullptr);
    w->Typ = WT_MENUBUTTON;
    w->ID = Dup(id);
    AddCallback(w, NewCallback((std::string(id) + "Cb").c_str()));
    if (cascade) AddCascadeItem(cascade, w);
    return w;
  }

  size_t heap_before_ = 0;
  bool check_heap_ = true;
  PrjRec *prj_ = nullptr;
  DlgRec *dlg_ = nullptr;
  CtRec *root_ = nullptr, *paned_ = nullptr, *q_ = nullptr;
  WidRec *a_ = nullptr, *b_ = nullptr, *x_ = nullptr, *y_ = nullptr;
  MenuRec *bar_ = nullptr, *popup_ = nullptr;
  WidRec *file_ = nullptr, *open_ = nullptr, *recent_ = nullptr, *deep_ = nullptr,
         *quit_ = nullptr, *edit_ = nullptr;
};

}  // namespace

TEST_F(Delete, RemoveWidgetDropsAttachmentsToIt) {
  a_->Att[ATT_RIGHT] = Att("B");
  a_->Att[ATT_LEFT] = Att("P");
  paned_->Self->Att[ATT_TOP] = Att("B");
  b_->Att[ATT_BOTTOM] = Att("A");  // freed with B
  AddCallback(b_, NewCallback("bCb"));
  EXPECT_EQ(RemoveWidget(b_), 1);
  EXPECT_EQ(Ids(root_->Widgets), "A");
  EXPECT_EQ(a_->Att[ATT_RIGHT], nullptr);
  ASSERT_NE(a_->Att[ATT_LEFT], nullptr);
  EXPECT_STREQ(a_->Att[ATT_LEFT]->WidId, "P");
  EXPECT_EQ(paned_->Self->Att[ATT_TOP], nullptr);
  EXPECT_EQ(RemoveWidget(nullptr), 0);
}

TEST_F(Delete, WidgetsOfAPanedWindowLeaveThePaneOrder) {
  EXPECT_EQ(PaneOrder(paned_->Self), "X,Q,Y");
  EXPECT_EQ(UnlinkWidget(y_), 1);
  EXPECT_EQ(PaneOrder(paned_->Self), "X,Q");
  EXPECT_EQ(Ids(paned_->Widgets), "X");
  EXPECT_EQ(UnlinkWidget(y_), 0);  // no longer in the list
  // Put it back as the first pane, then delete it for good.
  AddWidget(y_);
  PanedInsert(paned_->Self, y_, 1);
  EXPECT_EQ(PaneOrder(paned_->Self), "Y,X,Q");
  EXPECT_EQ(RemoveWidget(y_), 1);
  EXPECT_EQ(PaneOrder(paned_->Self), "X,Q");
  EXPECT_EQ(UnlinkWidget(nullptr), 0);
}

TEST_F(Delete, Containers) {
  EXPECT_EQ(UnlinkContainer(q_), 1);
  EXPECT_EQ(PaneOrder(paned_->Self), "X,Y");
  EXPECT_EQ(paned_->Subs, nullptr);
  EXPECT_EQ(UnlinkContainer(q_), 0);  // not in the parent's list
  AddContainer(q_);
  PanedAppend(paned_->Self, q_->Self);
  EXPECT_EQ(PaneOrder(paned_->Self), "X,Y,Q");
  EXPECT_EQ(DeleteContainer(q_), 1);
  EXPECT_EQ(PaneOrder(paned_->Self), "X,Y");
  EXPECT_EQ(DeleteContainer(paned_), 1);  // with its panes and frames
  EXPECT_EQ(root_->Subs, nullptr);
  EXPECT_EQ(Ids(root_->Widgets), "A,B");
  EXPECT_EQ(DeleteContainer(nullptr), 1);
  EXPECT_EQ(UnlinkContainer(root_), 0);  // a root container has no parent
}

TEST_F(Delete, PanedDeleteByIndex) {
  PanedDelete(paned_->Self, 3);  // out of range
  PanedDelete(paned_->Self, -1);
  EXPECT_EQ(PaneOrder(paned_->Self), "X,Q,Y");
  PanedDelete(paned_->Self, 1);  // the sub-container pane
  EXPECT_EQ(PaneOrder(paned_->Self), "X,Y");
  EXPECT_EQ(paned_->Subs, nullptr);
  PanedDelete(paned_->Self, 1);  // a widget pane
  EXPECT_EQ(PaneOrder(paned_->Self), "X");
  EXPECT_EQ(Ids(paned_->Widgets), "X");
  PanedDelete(paned_->Self, 0);
  EXPECT_EQ(PaneOrder(paned_->Self), "");
  EXPECT_EQ(paned_->Widgets, nullptr);
}

TEST_F(Delete, Callbacks) {
  for (const char *n : {"one", "two", "three"}) AddCallback(a_, NewCallback(n));
  CbRec *one = a_->Callbacks, *three = one->Next->Next;
  EXPECT_EQ(RemoveCallback(one, a_), 1);
  EXPECT_EQ(Names(a_->Callbacks), "two,three");
  EXPECT_EQ(RemoveCallback(three, b_), 0);  // not in B's list
  EXPECT_EQ(RemoveCallback(three, nullptr), 0);
  EXPECT_EQ(RemoveCallback(three, a_), 1);
  EXPECT_EQ(Names(a_->Callbacks), "two");
  EXPECT_EQ(RemoveCallback(a_->Callbacks, a_), 1);
  EXPECT_EQ(a_->Callbacks, nullptr);

  // The callback's open editor is closed with it.
  CbRec *cb = NewCallback("edited");
  cb->Code = Dup("x = 1;");
  cb->CodeEd = NewEditorRec();
  AddCallback(b_, cb);
  EXPECT_EQ(RemoveCallback(cb, b_), 1);
}

static int g_callbacksChanged = 0;
static void CountCallbacksChanged(void *) { g_callbacksChanged++; }

TEST_F(Delete, MenuItems) {
  // An entry goes with its callbacks, which the windows that list them hear.
  g_callbacksChanged = 0;
  ModelSubscribe(MODEL_CALLBACKS_CHANGED, CountCallbacksChanged);
  EXPECT_EQ(RemoveCascadeItem(file_, open_), 1);
  ModelUnsubscribe(MODEL_CALLBACKS_CHANGED, CountCallbacksChanged);
  EXPECT_EQ(g_callbacksChanged, 1);
  EXPECT_EQ(Ids(file_->Children), "Recent,Quit");
  EXPECT_EQ(RemoveCascadeItem(nullptr, quit_), -1);
  EXPECT_EQ(RemoveCascadeItem(file_, quit_), 2);
  EXPECT_EQ(Ids(file_->Children), "Recent");
  // An item that is in no list answers 0 and is deleted all the same.
  WidRec *loose = Item(nullptr, "Loose");
  EXPECT_EQ(RemoveCascadeItem(file_, loose), 0);

  // RemoveMenuItem finds the level itself, at any depth.
  EXPECT_EQ(RemoveMenuItem(bar_, deep_), 0);
  EXPECT_EQ(Ids(recent_->Children), "Deeper");
  EXPECT_EQ(RemoveMenuItem(bar_, edit_), 0);
  EXPECT_EQ(Ids(bar_->Items), "File");
  EXPECT_EQ(RemoveMenuItem(bar_, file_), 0);  // with its whole submenu
  EXPECT_EQ(bar_->Items, nullptr);
  EXPECT_EQ(RemoveMenuItem(nullptr, edit_), 0);
  EXPECT_EQ(RemoveMenuItem(bar_, nullptr), 0);
}

TEST_F(Delete, DialogMenus) {
  EXPECT_EQ(DeleteDialogMenu(dlg_, 7), 1);  // other kinds do nothing
  EXPECT_EQ(dlg_->MenuBar, bar_);
  EXPECT_EQ(DeleteDialogMenu(dlg_, MENU_KIND_BAR), 1);
  EXPECT_EQ(dlg_->MenuBar, nullptr);
  EXPECT_EQ(dlg_->Popup, popup_);
  EXPECT_EQ(Ids(popup_->Items), "Copy");
  EXPECT_EQ(DeleteDialogMenu(dlg_, MENU_KIND_BAR), 1);  // no menu bar: unchanged
  EXPECT_EQ(dlg_->Popup, popup_);
  EXPECT_EQ(DeleteDialogMenu(nullptr, MENU_KIND_BAR), 0);

  MenuRec *loose = NewMenu(nullptr, 0);
  loose->ID = Dup("loose");
  AddMenuItem(loose, Item(nullptr, "I"));
  EXPECT_EQ(DeleteMenu(loose), 1);
  EXPECT_EQ(DeleteMenu(nullptr), 0);
}

TEST_F(Delete, RemoveDialog) {
  DlgRec *second = NewDialog("Second");
  AddDialog(second);
  DlgRec *stranger = NewDialog("Stranger");
  EXPECT_EQ(RemoveDialog(prj_, stranger), 0);
  EXPECT_EQ(RemoveDialog(nullptr, second), 0);
  SetCurrentDialog(dlg_);
  dlg_->Init = Dup("init();");
  dlg_->InitEd = NewEditorRec();
  EXPECT_EQ(RemoveDialog(prj_, dlg_), 1);
  EXPECT_EQ(prj_->Dialogs, second);
  EXPECT_EQ(second->Next, nullptr);
  EXPECT_EQ(GetCurrentDialog(), nullptr);
  DbgFree(stranger->Name, "test", 0);
  DbgFree(stranger, "test", 0);
}

TEST_F(Delete, RemoveDialogFreesItsBoxRecordOnce) {
  DlgRec *box = NewDialog("Box");
  AddDialog(box);
  box->Typ = 1;
  box->Dc = DBG_NEW(DcRec);
  box->Dc->Labels = static_cast<char **>(DbgMalloc(FSB_LABEL_COUNT * sizeof(char *), "test", 0));
  box->Dc->Labels[FSB_OK_LAB] = Dup("OK");
  box->Dc->Labels[FSB_IPATH] = Dup("/tmp");
  EXPECT_EQ(RemoveDialog(prj_, box), 1);  // a second free would stop the sanitizer build
  EXPECT_EQ(prj_->Dialogs, dlg_);
  EXPECT_EQ(dlg_->Next, nullptr);
}

namespace {

std::vector<int> g_flag_while_freeing;

int RecordDiscarding(int msg, ::Widget parent, WidRec *w, MsgRec *m) {
  if (msg == MSG_FREE_DATA) g_flag_while_freeing.push_back(IsDiscardingProject());
  return ManagerClassMessage(msg, parent, w, m);
}

}  // namespace

TEST_F(Delete, DiscardProjectKeepsTheCurrentProject) {
  // A second project, not current, discarded with the flag set throughout.
  PrjRec *other = NewProject("/tmp/other.prj");
  SetCurrentProject(prj_);
  DlgRec *d = NewDialog("O");
  d->Containers = NewContainer();
  d->Containers->Self = NewWidget(nullptr);
  d->Containers->Self->Typ = 999;
  d->Containers->Self->Owner = d->Containers;
  other->Dialogs = d;
  ClassHandler saved = SetClassHandler(999, RecordDiscarding);
  check_heap_ = false;  // the handler table and the record keep entries
  g_flag_while_freeing.clear();
  EXPECT_EQ(IsDiscardingProject(), 0);
  EXPECT_EQ(DiscardProject(other), 1);
  SetClassHandler(999, saved);
  EXPECT_EQ(g_flag_while_freeing, std::vector<int>{1});
  EXPECT_EQ(IsDiscardingProject(), 0);
  EXPECT_EQ(GetCurrentProject(), prj_);
  EXPECT_EQ(DiscardProject(nullptr), 1);
}

// The menu editors' working copy owns what it holds.
namespace {

struct MenuSnapshot {
  std::string ids;      // item IDs in order, submenus in brackets
  std::string details;  // texts, callbacks and attachments
};

void Describe(WidRec *w, MenuSnapshot &s) {
  for (; w; w = w->Next) {
    s.ids += std::string(w->ID) + ",";
    s.details += std::string(w->ID) + ":" + (w->ResName ? w->ResName : "-") + ":";
    for (CbRec *c = w->Callbacks; c; c = c->Next)
      s.details += std::string(c->Name) + "=" + (c->Code ? c->Code : "") + ";";
    if (w->Att[ATT_LEFT]) s.details += std::string("att=") + w->Att[ATT_LEFT]->WidId;
    s.details += "|";
    if (w->Children) {
      s.ids += "[";
      Describe(w->Children, s);
      s.ids += "]";
    }
  }
}

MenuSnapshot Snap(MenuRec *m) {
  MenuSnapshot s;
  s.ids = std::string(m->ID ? m->ID : "") + ":";
  Describe(m->Items, s);
  return s;
}

}  // namespace

TEST_F(Delete, CancelledWorkingCopyLeavesTheMenuIntact) {
  open_->Callbacks->Code = Dup("open();");
  open_->Callbacks->CodeEd = NewEditorRec();
  open_->Att[ATT_LEFT] = Att("File");
  open_->ResName = Dup("openButton");
  MenuSnapshot before = Snap(bar_);

  MenuRec *copy = CopyMenuShallow(bar_);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Snap(copy).ids, before.ids);
  EXPECT_EQ(Snap(copy).details, before.details);
  EXPECT_NE(copy->ID, bar_->ID);  // texts are the copy's own
  WidRec *cfile = copy->Items, *copen = cfile->Children;
  EXPECT_NE(copen, open_);
  EXPECT_NE(copen->ResName, open_->ResName);
  EXPECT_EQ(copen->Callbacks->CodeEd, nullptr);  // no editor shared

  // Edit the copy: rename, reorder, drop callbacks and whole items.
  DbgFree(copen->ResName, "test", 0);
  copen->ResName = Dup("renamed");
  EXPECT_EQ(CascadeItemDown(cfile, copen), 0);
  EXPECT_EQ(RemoveCallback(copen->Callbacks, copen), 1);
  EXPECT_EQ(RemoveMenuItem(copy, cfile->Children->Next->Children), 0);  // Deep
  EXPECT_EQ(RemoveMenuItem(copy, copy->Items->Next), 0);                // Edit
  EXPECT_EQ(DeleteDialogMenu(dlg_, 7), 1);

  DiscardMenuCopy(copy);
  EXPECT_EQ(dlg_->MenuBar, bar_);
  EXPECT_EQ(Snap(bar_).ids, before.ids);
  EXPECT_EQ(Snap(bar_).details, before.details);
  ASSERT_NE(open_->Callbacks->CodeEd, nullptr);
  EXPECT_GE(open_->Callbacks->CodeEd->id, 1);  // still a live editor record
  DiscardMenuCopy(nullptr);

  // Deleting a copy with DeleteMenu is just as safe.
  MenuRec *again = CopyMenuShallow(bar_);
  EXPECT_EQ(RemoveMenuItem(again, again->Items->Children), 0);  // Open, had an editor
  EXPECT_EQ(DeleteMenu(again), 1);
  EXPECT_EQ(Snap(bar_).details, before.details);
  EXPECT_GE(open_->Callbacks->CodeEd->id, 1);
}

TEST_F(Delete, AcceptedWorkingCopyReplacesTheMenu) {
  open_->Callbacks->Code = Dup("open();");
  open_->Callbacks->CodeEd = NewEditorRec();
  EditorRec *openEd = open_->Callbacks->CodeEd;
  quit_->Callbacks->DokuEd = NewEditorRec();  // its item is deleted in the copy

  MenuRec *copy = CopyMenuShallow(bar_);
  ASSERT_NE(copy, nullptr);
  WidRec *cfile = copy->Items;
  WidRec *copen = cfile->Children;
  EXPECT_EQ(RemoveMenuItem(copy, cfile->Children->Next->Next), 0);  // Quit
  WidRec *added = NewWidget(nullptr);
  added->Typ = WT_MENUBUTTON;
  added->ID = Dup("Help");
  AddMenuItem(copy, added);

  AcceptMenuCopy(&dlg_->MenuBar, copy);
  EXPECT_EQ(dlg_->MenuBar, copy);
  EXPECT_EQ(Ids(copy->Items), "File,Edit,Help");
  EXPECT_EQ(Ids(cfile->Children), "Open,Recent");
  // The open editor passed to the copy's callback, its owner is the copy.
  EXPECT_EQ(copen->Callbacks->CodeEd, openEd);
  EXPECT_EQ(openEd->owner, copen);
  bar_ = nullptr;  // freed whole: TearDown and the leak checker see the rest
  AcceptMenuCopy(&dlg_->MenuBar, copy);  // the same copy again: nothing
  EXPECT_EQ(dlg_->MenuBar, copy);

  // Accepting into an empty slot.
  MenuRec *popupCopy = CopyMenuShallow(popup_);
  MenuRec *none = nullptr;
  AcceptMenuCopy(&none, popupCopy);
  EXPECT_EQ(none, popupCopy);
  DeleteMenu(none);
}

TEST_F(Delete, DiscardProjectFreesPendingSnapshots) {
  // Snapshots hold deep copies; the project's discard frees them (the leak
  // checker sees any that remain).
  ASSERT_NE(RememberMenu(prj_, &dlg_->MenuBar, 5), nullptr);
  ASSERT_NE(RememberContainer(prj_, &root_->Subs, 1), nullptr);
  EXPECT_NE(prj_->Undo, nullptr);
}

TEST_F(Delete, CopiedPanedWindowKeepsItsPaneOrder) {
  // The copy's order points at the copy's own panes, container panes too.
  CtRec *copy = CopyContainerTree(paned_, root_, 0, 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(PaneOrder(copy->Self), "X,Q,Y");
  WidRec **order = GetPaneOrder(copy->Self);
  EXPECT_EQ(order[0], copy->Widgets);
  EXPECT_EQ(order[1], copy->Subs->Self);
  EXPECT_EQ(order[2], copy->Widgets->Next);
  copy->Next = nullptr;  // shares the original's successor otherwise
  FreeContainer(copy);
}
