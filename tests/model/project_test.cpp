/*
 * Exercises the project model in memory: projects, dialogs, containers, widget records, their
 * event handlers and callbacks, and the walks that search or clean this tree. Each Model test
 * starts with a fresh project, which NewProject also makes current, and AddDialog attaches to the
 * current project. What hangs in that tree goes with the project in TearDown, while records that
 * were refused or never attached are freed by the test. The current project and dialog are shared
 * by the whole process, so their state matters from one step to the next.
 */
#include "foundation/dbg.h"
#include "model/destroy.h"
#include "model/geometry.h"
#include "model/project.h"
#include "support/xtest.h"

#include <Xm/PushB.h>
#include <cstring>
#include <vector>

namespace {

void F(void *p) { DbgFree(p, "test", 0); }

// Setting the owner does not link the record into the container; that takes AddWidget or an
// assignment by the test.
WidRec *Wid(int typ, CtRec *owner, const char *id = nullptr) {
  WidRec *w = NewWidget(nullptr);
  w->Typ = typ;
  w->Owner = owner;
  w->ID = DbgStrdup(id, "test", 0);
  return w;
}

class Model : public ::testing::Test {
 protected:
  void SetUp() override { prj_ = NewProject("/tmp/p.prj"); }
  // Freeing a project forgets it only if it is the current one, and a test may have made another
  // current. Clearing both afterwards leaves nothing behind for the next test.
  void TearDown() override {
    FreeProject(prj_);
    SetCurrentProject(nullptr);
    SetCurrentDialog(nullptr);
  }
  PrjRec *prj_ = nullptr;
};

}  // namespace

TEST_F(Model, NewProjectDefaults) {
  ASSERT_EQ(GetCurrentProject(), prj_);
  EXPECT_STREQ(GetCurrentProjectPath(), "/tmp/p.prj");
  EXPECT_STREQ(prj_->Docu, "");
  EXPECT_STREQ(prj_->InstallDir, "");
  EXPECT_EQ(prj_->ProResName, nullptr);
  EXPECT_EQ(prj_->Header, nullptr);
  const PrjOptions &o = *prj_->Options;
  int expected[PRJ_OPTION_COUNT] = {2, 1, 2, 0, 1, 1, 1, 6, 0, 1, 0, 1, 0, 1, 1,
                                    1, 1, 1, 1, 1, 1, 5, 0, 0, 0, 0, 0, 4, 1};
  // The loop below reads the options as one run of words from ILan on. This holds only while the
  // structure is exactly that many 32-bit words, so an added or wider option must fail the build
  // until the table follows.
  static_assert(sizeof(PrjOptions) == PRJ_OPTION_COUNT * sizeof(int32_t), "29 words");
  const int32_t *words = &o.ILan;
  for (int i = 0; i < PRJ_OPTION_COUNT; i++) EXPECT_EQ(words[i], expected[i]) << "option " << i;

  // A second project becomes current; the first is not freed.
  PrjRec *second = NewProject("");
  EXPECT_EQ(GetCurrentProject(), second);
  // An empty path is kept as null, whereas Docu and InstallDir start out as empty strings.
  EXPECT_EQ(second->Path, nullptr);
  FreeProject(second);
  SetCurrentProject(prj_);
}

// A freed project does not stay current, nor does its dialog; freeing
// another project leaves them be.
TEST_F(Model, FreeingTheCurrentProjectForgetsIt) {
  DlgRec *mine = NewDialog("mine");
  ASSERT_EQ(AddDialog(mine), 1);
  SetCurrentDialog(mine);
  PrjRec *other = NewProject("");
  // The dialog lands in the second project, which NewProject has just made current. The first must
  // be made current again before the second is freed, or this would test the other case.
  ASSERT_EQ(AddDialog(NewDialog("theirs")), 1);
  SetCurrentProject(prj_);
  FreeProject(other);
  EXPECT_EQ(GetCurrentProject(), prj_);
  EXPECT_EQ(GetCurrentDialog(), mine);
  // Now the project to be freed is the current one and owns the current dialog.
  other = NewProject("");
  DlgRec *theirs = NewDialog("theirs");
  ASSERT_EQ(AddDialog(theirs), 1);
  SetCurrentDialog(theirs);
  FreeProject(other);
  // There is no falling back to the first project, although it still exists.
  EXPECT_EQ(GetCurrentProject(), nullptr);
  EXPECT_EQ(GetCurrentDialog(), nullptr);
}

TEST_F(Model, PayloadWordsHoldPointers) {
  static_assert(sizeof(((WidRec *)nullptr)->Data[0]) == sizeof(void *), "pointer-sized");
  WidRec *w = NewWidget(nullptr);
  for (int i = 0; i < WID_PAYLOAD_WORDS; i++) EXPECT_EQ(w->Data[i], 0) << "word " << i;
  // A value with bits above the low 32 (a heap address on 64-bit Linux)
  // comes back whole from every word.
  const uintptr_t high = (uintptr_t{0x7f12} << 32) | 0x89abcdefu;
  for (int i = 0; i < WID_PAYLOAD_WORDS; i++) {
    // A detour through a 32-bit integer would lose the 0x7f12 in the upper half. As 0x89abcdef has
    // its top bit set, a signed detour would fill that half with ones instead.
    w->Data[i] = static_cast<intptr_t>(high + i);
    EXPECT_EQ(static_cast<uintptr_t>(w->Data[i]), high + i) << "word " << i;
  }
  F(w);
}

TEST_F(Model, DialogsAppendAndFind) {
  DlgRec *a = NewDialog("Main");
  EXPECT_EQ(a->TBVisible, 1);
  EXPECT_EQ(a->TBWidth, 175);
  EXPECT_EQ(a->TBHeight, 445);
  EXPECT_EQ(AddDialog(a), 1);
  EXPECT_EQ(AddDialog(NewDialog("Second")), 1);
  EXPECT_EQ(FindDialog("Second"), a->Next);
  EXPECT_EQ(FindDialog("none"), nullptr);

  // Without a current project, AddDialog refuses with a message on stdout and the dialog stays
  // with the caller, which has to free it. FindDialog then finds nothing, even for names the first
  // project holds.
  SetCurrentProject(nullptr);
  testing::internal::CaptureStdout();
  DlgRec *orphan = NewDialog("x");
  EXPECT_EQ(AddDialog(orphan), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR IN FILE: Abdata, FUNCTION: AddDialog\n");
  EXPECT_EQ(FindDialog("Main"), nullptr);
  F(orphan->Name), F(orphan);
  SetCurrentProject(prj_);
}

TEST_F(Model, AddWidgetRules) {
  CtRec *ct = NewContainer();
  DlgRec *d = NewDialog("D");
  AddDialog(d);
  d->Containers = ct;
  testing::internal::CaptureStdout();
  EXPECT_EQ(AddWidget(nullptr), 0);
  // A record without an owner names no container to go to. It is refused like null and still
  // belongs to the caller.
  WidRec *loose = Wid(1, nullptr);
  EXPECT_EQ(AddWidget(loose), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("FUNCTION: AddWidget"), std::string::npos);
  F(loose);

  WidRec *frame = Wid(WT_FRAME, ct);
  EXPECT_EQ(AddWidget(frame), 1);
  // A frame is accepted, but it does not join the widget list; the caller stores it in the
  // container's Frame field.
  EXPECT_EQ(ct->Widgets, nullptr);
  ct->Frame = frame;
  WidRec *a = Wid(1, ct), *b = Wid(2, ct);
  a->Next = b;  // stale link is cleared on append
  EXPECT_EQ(AddWidget(a), 1);
  // With the old link left in place, b would already be the end of the list when it is added, and
  // appending it there would link b to itself.
  EXPECT_EQ(a->Next, nullptr);
  EXPECT_EQ(AddWidget(b), 1);
  EXPECT_EQ(ct->Widgets, a);
  EXPECT_EQ(a->Next, b);

  CtRec *sub = NewContainer();
  EXPECT_EQ(AddContainer(sub), 0);  // no parent set
  sub->Parent = ct;
  EXPECT_EQ(AddContainer(sub), 1);
  EXPECT_EQ(ct->Subs, sub);
}

// The results differ from the other add functions: 0 means a new entry, 1 that this name and mask
// were already there, so the count stays the same, and 2 that the record, name or mask is missing.
// The same name with another mask is an entry of its own.
TEST_F(Model, EventHandlers) {
  WidRec *w = NewWidget(nullptr);
  EXPECT_EQ(AddEventHandler(w, "h", nullptr, "ButtonPressMask", 0), 0);
  EXPECT_EQ(AddEventHandler(w, "h", "x", "ButtonPressMask", 1), 1);
  EXPECT_EQ(CountEventHandlers(w), 1);
  EXPECT_EQ(AddEventHandler(w, "h", "", "KeyPressMask", 1), 0);
  EXPECT_EQ(CountEventHandlers(w), 2);
  EXPECT_STREQ(w->Events->Mask, "KeyPressMask");  // newest in front
  EXPECT_EQ(w->Events->Data, nullptr);              // empty data counts as unset
  EXPECT_EQ(w->Events->CTD, 1);
  EXPECT_EQ(AddEventHandler(nullptr, "h", nullptr, "m", 0), 2);
  EXPECT_EQ(AddEventHandler(w, nullptr, nullptr, "m", 0), 2);
  EXPECT_EQ(AddEventHandler(w, "h", nullptr, nullptr, 0), 2);
  EXPECT_EQ(AddEventHandler(w, "other", nullptr, "KeyPressMask", 0), 0);

  EXPECT_NE(FindEventHandler(w, "h", "KeyPressMask"), nullptr);
  // A null mask finds nothing here, whereas in RemoveEventHandler it matches every mask.
  EXPECT_EQ(FindEventHandler(w, "h", nullptr), nullptr);
  RenameWidgetEventHandler(w, "other", "renamed");
  EXPECT_NE(FindEventHandler(w, "renamed", "KeyPressMask"), nullptr);

  RemoveEventHandler(w, "h", nullptr);  // every mask
  // Three entries existed: "h" with two masks and "renamed" with one. Both of "h" are gone.
  EXPECT_EQ(CountEventHandlers(w), 1);
  RemoveEventHandler(w, "renamed", "ButtonPressMask");
  EXPECT_EQ(CountEventHandlers(w), 1);
  RemoveEventHandler(w, "renamed", "KeyPressMask");
  EXPECT_EQ(CountEventHandlers(w), 0);
  F(w);
}

// Places one callback on a child of a widget in a nested container, one on a menu item and one on
// a container's own record. The child and the item have no owner set, so they can be found only by
// walking down from the dialog.
TEST_F(Model, FindCallbackOwnerSearchesMenusAndContainers) {
  DlgRec *d = NewDialog("D");
  AddDialog(d);
  CtRec *root = NewContainer();
  d->Containers = root;
  root->Self = Wid(1002, root, "form");
  CtRec *sub = NewContainer();
  sub->Parent = root;
  AddContainer(sub);
  sub->Self = Wid(1002, sub, "inner");
  WidRec *deep = Wid(1, sub, "deep");
  AddWidget(deep);
  WidRec *child = Wid(1, nullptr, "child");
  deep->Children = child;
  d->MenuBar = static_cast<MenuRec *>(DbgMalloc(sizeof(MenuRec), "t", 0));
  WidRec *item = Wid(22, nullptr, "item");
  d->MenuBar->Items = item;

  CbRec *c1 = NewCallback("a"), *c2 = NewCallback("b"), *c3 = NewCallback("c");
  EXPECT_EQ(AddCallback(child, c1), 1);
  EXPECT_EQ(AddCallback(item, c2), 1);
  EXPECT_EQ(AddCallback(sub->Self, c3), 1);
  EXPECT_EQ(FindCallbackOwner(c1), child);
  EXPECT_EQ(FindCallbackOwner(c2), item);
  EXPECT_EQ(FindCallbackOwner(c3), sub->Self);
  CbRec *loose = NewCallback("loose");
  EXPECT_EQ(FindCallbackOwner(loose), nullptr);
  testing::internal::CaptureStdout();
  // The refused callback is still the caller's to free; those added above go with their widgets.
  EXPECT_EQ(AddCallback(nullptr, loose), 0);
  testing::internal::GetCapturedStdout();
  F(loose->Name), F(loose);
}

// The answer is the direct parent, not the top of the chain: for the deepest item it is the inner
// cascade. An item at the top level of the menu has no cascade above it and gives null.
TEST_F(Model, FindOwningCascade) {
  MenuRec menu = {};
  WidRec *top = Wid(23, nullptr), *top2 = Wid(23, nullptr);
  WidRec *inner = Wid(22, nullptr), *deeper = Wid(22, nullptr);
  top->Next = top2;
  top2->Children = inner;
  inner->Children = deeper;
  menu.Items = top;
  EXPECT_EQ(FindOwningCascade(&menu, top2), nullptr);
  EXPECT_EQ(FindOwningCascade(&menu, inner), top2);
  EXPECT_EQ(FindOwningCascade(&menu, deeper), inner);
  FreeWidget(top2);
  // The link to the freed record is cut before its neighbour is freed, so that nothing can follow
  // it.
  top->Next = nullptr;
  FreeWidget(top);
}

TEST_F(Model, ForgetLiveWidgetsClearsEveryReference) {
  DlgRec *d = NewDialog("D");
  AddDialog(d);
  // This is no real widget, so any Xt call on it would likely crash. Forgetting must only clear
  // the pointers, as it has to when the widgets are already gone.
  Widget fake = reinterpret_cast<Widget>(0x1);
  d->Shell = fake;
  CtRec *root = NewContainer();
  d->Containers = root;
  root->Self = Wid(1002, root);
  root->Frame = Wid(WT_FRAME, root);
  // The frame also keeps a live reference in a payload word, which must be cleared along with
  // Live.
  root->Frame->Data[FRAME_TITLE_WORD] = 1;
  CtRec *sub = NewContainer();
  sub->Parent = root;
  AddContainer(sub);
  sub->Self = Wid(1002, sub);
  WidRec *w = Wid(1, sub);
  AddWidget(w);
  w->Children = Wid(1, nullptr);
  d->Popup = static_cast<MenuRec *>(DbgMalloc(sizeof(MenuRec), "t", 0));
  d->Popup->Live = fake;
  d->Popup->Items = Wid(22, nullptr);
  for (WidRec *x : {root->Self, root->Frame, sub->Self, w, w->Children, d->Popup->Items})
    x->Live = x->Outer = fake;
  ForgetLiveWidgets(d);
  ForgetLiveWidgets(nullptr);
  EXPECT_EQ(d->Shell, nullptr);
  EXPECT_EQ(d->Popup->Live, nullptr);
  EXPECT_EQ(root->Frame->Data[FRAME_TITLE_WORD], 0);
  for (WidRec *x : {root->Self, root->Frame, sub->Self, w, w->Children, d->Popup->Items})
    EXPECT_EQ(x->Live, nullptr);
}

TEST_F(Model, AutoSaveLockedAndPrintError) {
  SetAutoSaveLocked(1);
  EXPECT_EQ(prj_->Options->AutoSaveLocked, 1);
  SetCurrentProject(nullptr);
  SetAutoSaveLocked(0);  // nothing without a project
  SetCurrentProject(prj_);
  EXPECT_EQ(prj_->Options->AutoSaveLocked, 1);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // Set only after the captures have started, since their file calls may change errno. PrintError
  // puts the place on stdout, and the message with the errno text on stderr.
  errno = ENOENT;
  PrintError("mod", "Func", "msg");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR IN FILE: mod, FUNCTION: Func\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "msg: No such file or directory\n");
}
