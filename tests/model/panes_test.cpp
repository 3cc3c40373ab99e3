/*
 * Checks the pane order of paned window records, from the bare list up to real Motif widgets. The
 * Panes tests edit the order of one record and compare it as text after the steps; a copy test
 * maps an order onto a second set of containers; the PanedLive tests send MSG_ADD_WIDGET to a
 * paned record below a real form. For these, a test class handler creates the panes and logs their
 * identifiers, so creation order and the stop at a failure can be read from one list. An order
 * refers to its panes without owning them, so the fixtures free the panes themselves.
 */
#include "foundation/dbg.h"
#include "model/panes.h"
#include "model/project.h"
#include "support/listtext.h"
#include "support/xtest.h"
#include "types/classmessage.h"

#include <Xm/Form.h>
#include <Xm/PanedW.h>
#include <Xm/PushB.h>
#include <string>
#include <vector>

using quontest::PaneOrder;

namespace {

WidRec *Rec(int typ, const char *id) {
  WidRec *w = NewWidget(nullptr);
  w->Typ = typ;
  w->ID = DbgStrdup(id, "test", 0);
  return w;
}

// MSG_FREE_DATA must come first: the class handler needs the record's type and payload to release
// what hangs on it. Panes in a paned record's order are left alone, and so is the live widget.
void FreeRec(WidRec *w) {
  if (!w) return;
  ClassMessage(MSG_FREE_DATA, nullptr, w, nullptr);
  DbgFree(w->ID, "test", 0);
  DbgFree(w->ResName, "test", 0);
  DbgFree(w, "test", 0);
}

class Panes : public ::testing::Test {
 protected:
  void SetUp() override {
    paned_ = Rec(WT_PANED, "paned");
    for (const char *id : {"P1", "P2", "P3", "P4"}) panes_.push_back(Rec(1, id));
  }
  void TearDown() override {
    FreeRec(paned_);  // frees the order, not the panes
    for (WidRec *w : panes_) FreeRec(w);
  }
  // There are four panes, so n must not exceed 4.
  void Fill(int n) {
    for (int i = 0; i < n; i++) PanedAppend(paned_, panes_[i]);
  }
  WidRec *paned_ = nullptr;
  std::vector<WidRec *> panes_;
};

}  // namespace

TEST_F(Panes, AppendAndInsert) {
  EXPECT_EQ(PaneOrder(paned_), "absent");
  EXPECT_EQ(PaneCount(paned_), 0);
  PanedAppend(paned_, nullptr);
  EXPECT_EQ(PaneOrder(paned_), "absent");
  PanedInsert(paned_, panes_[0], 3);  // no order yet: the order becomes [pane]
  EXPECT_EQ(PaneOrder(paned_), "P1");
  PanedInsert(paned_, panes_[1], 1);
  EXPECT_EQ(PaneOrder(paned_), "P2,P1");
  PanedInsert(paned_, panes_[2], 2);
  EXPECT_EQ(PaneOrder(paned_), "P2,P3,P1");
  PanedInsert(paned_, panes_[3], 4);  // count + 1: last
  EXPECT_EQ(PaneOrder(paned_), "P2,P3,P1,P4");
  PanedInsert(paned_, panes_[0], 0);  // below 1: nothing
  PanedInsert(paned_, nullptr, 1);
  EXPECT_EQ(PaneOrder(paned_), "P2,P3,P1,P4");
  // A pane may stand in the order twice: P1 is already third and becomes the fifth as well.
  PanedInsert(paned_, panes_[0], 99);  // far beyond the end: appended
  EXPECT_EQ(PaneOrder(paned_), "P2,P3,P1,P4,P1");
  EXPECT_EQ(PaneCount(paned_), 5);

  // A record that is not a paned window holds no order.
  WidRec *plain = Rec(1001, "form");
  PanedAppend(plain, panes_[0]);
  // The word itself is checked besides the getter, which could answer null from the record's type
  // alone while the append had still written to the payload.
  EXPECT_EQ(plain->Data[PANED_ORDER_WORD], 0);
  EXPECT_EQ(GetPaneOrder(plain), nullptr);
  FreeRec(plain);
}

TEST_F(Panes, RemoveKeepsAnEmptyOrder) {
  Fill(1);
  PanedRemove(paned_, panes_[1]);  // absent: ignored
  EXPECT_EQ(PaneOrder(paned_), "P1");
  PanedRemove(paned_, panes_[0]);
  EXPECT_EQ(PaneOrder(paned_), "");  // empty, not absent
  // An empty order is an array with just its null end mark, an absent one is a null pointer.
  // Appending works from either.
  ASSERT_NE(GetPaneOrder(paned_), nullptr);
  EXPECT_EQ(GetPaneOrder(paned_)[0], nullptr);
  PanedAppend(paned_, panes_[2]);
  EXPECT_EQ(PaneOrder(paned_), "P3");
}

// Positions count from 0 here, so 4 is already past the last of four panes. PanedInsert and the
// move functions count from 1.
TEST_F(Panes, RemoveAtRange) {
  Fill(4);
  for (int bad : {-1, 4, 100}) PanedRemoveAt(paned_, bad);
  EXPECT_EQ(PaneOrder(paned_), "P1,P2,P3,P4");
  PanedRemoveAt(paned_, 1);
  EXPECT_EQ(PaneOrder(paned_), "P1,P3,P4");
  PanedRemoveAt(paned_, 2);
  EXPECT_EQ(PaneOrder(paned_), "P1,P3");
  PanedRemoveAt(paned_, 0);
  EXPECT_EQ(PaneOrder(paned_), "P3");
  PanedAppend(paned_, panes_[0]);  // grows from the shrunk array
  EXPECT_EQ(PaneOrder(paned_), "P3,P1");
  PanedRemove(paned_, panes_[0]);  // only the first equal element goes
  // The order is P3 at this point. Appending P3 again gives P3,P3, and the single removal must
  // leave one of them.
  PanedAppend(paned_, panes_[2]);
  PanedRemove(paned_, panes_[2]);
  EXPECT_EQ(PaneOrder(paned_), "P3");
}

// The cases build on each other, as all work on the same order with positions from 1. Up 3 swaps
// the last two of P1,P2,P3 to P1,P3,P2, and up 2 then gives P3,P1,P2; down 1 and down 2 undo these
// steps. Up 1, down 3 and positions outside 1 to 3 change nothing.
TEST_F(Panes, MoveRanges) {
  Fill(3);
  struct Case {
    bool up;
    int position;
    const char *after;
  } cases[] = {
      {true, 1, "P1,P2,P3"},  {true, 0, "P1,P2,P3"},   {true, 4, "P1,P2,P3"},
      {true, 3, "P1,P3,P2"},  {true, 2, "P3,P1,P2"},   {false, 3, "P3,P1,P2"},
      {false, 0, "P3,P1,P2"}, {false, 1, "P1,P3,P2"},  {false, 2, "P1,P2,P3"},
  };
  for (const Case &c : cases) {
    if (c.up)
      PanedMoveUp(paned_, c.position);
    else
      PanedMoveDown(paned_, c.position);
    EXPECT_EQ(PaneOrder(paned_), c.after) << (c.up ? "up " : "down ") << c.position;
  }
  // Moving within an absent order must not create an empty one.
  WidRec *empty = Rec(WT_PANED, "empty");
  PanedMoveUp(empty, 1);
  PanedMoveDown(empty, 1);
  EXPECT_EQ(PaneOrder(empty), "absent");
  FreeRec(empty);
}

TEST(PaneCopy, MapsPanesToTheCopysChildren) {
  // Original: container with widgets A, B and sub-containers S1, S2; order
  // S2, A, S1, B. The copy has counterparts at the same places.
  CtRec orig{}, copy{};
  CtRec s1{}, s2{}, t1{}, t2{};
  WidRec *a = Rec(1, "A"), *b = Rec(1, "B"), *ca = Rec(1, "A"), *cb = Rec(1, "B");
  a->Next = b;
  ca->Next = cb;
  orig.Widgets = a;
  copy.Widgets = ca;
  s1.Self = Rec(1002, "S1");
  s2.Self = Rec(1002, "S2");
  t1.Self = Rec(1002, "S1");
  t2.Self = Rec(1002, "S2");
  s1.Next = &s2;
  t1.Next = &t2;
  orig.Subs = &s1;
  copy.Subs = &t1;
  orig.Self = Rec(WT_PANED, "pw");
  // The copy functions get just the two paned records, so the Owner links are needed to reach the
  // child lists in which counterparts are matched by place.
  orig.Self->Owner = &orig;
  copy.Self = Rec(WT_PANED, "pw");
  copy.Self->Owner = &copy;
  for (WidRec *p : {s2.Self, a, s1.Self, b}) PanedAppend(orig.Self, p);

  MsgRec *m = static_cast<MsgRec *>(DbgMalloc(sizeof(MsgRec), "test", 0));
  m->copy = copy.Self;
  // A plain payload word is copied as it is, whereas the order needs translating to the copy's own
  // children.
  orig.Self->Data[1] = 7;
  ASSERT_EQ(ClassMessage(MSG_COPY_DATA, nullptr, orig.Self, m), 1);
  DbgFree(m, "test", 0);
  EXPECT_EQ(copy.Self->Data[1], 7);
  WidRec **order = GetPaneOrder(copy.Self);
  ASSERT_NE(order, nullptr);
  // Each record frees its order with its class data, so a shared array would be freed twice.
  EXPECT_NE(order, GetPaneOrder(orig.Self));
  EXPECT_EQ(order[0], t2.Self);
  EXPECT_EQ(order[1], ca);
  EXPECT_EQ(order[2], t1.Self);
  EXPECT_EQ(order[3], cb);
  EXPECT_EQ(order[4], nullptr);

  // A pane without counterpart ends the copied order.
  copy.Widgets = nullptr;
  // S2 still maps to the copy's second sub-container, but A has no counterpart now and the copying
  // ends there. S1 is not taken up although its counterpart exists, so the result is a shortened
  // order, not one with a gap.
  CopyPaneOrder(orig.Self, copy.Self);
  EXPECT_EQ(PaneOrder(copy.Self), "S2");
  for (WidRec *w : {a, b, ca, cb, s1.Self, s2.Self, t1.Self, t2.Self, orig.Self, copy.Self})
    FreeRec(w);
}

namespace {

// Live widgets of the test's pane types: push buttons for plain widgets,
// forms for container panes; type 3 fails.
std::vector<std::string> g_created;

// Type 3 fails before anything is created or logged, so g_created lists successes only. The new
// widget is left unmanaged on purpose: when a test finds it managed, the code that sent the
// message did that. Messages other than MSG_ADD_WIDGET keep the manager classes' usual handling.
int TestPaneHandler(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (msg != MSG_ADD_WIDGET) return ManagerClassMessage(msg, parent, w, m);
  if (w->Typ == 3) return 0;
  WidgetClass cls = IsContainerType(w->Typ) ? xmFormWidgetClass : xmPushButtonWidgetClass;
  w->Live = XtVaCreateWidget(w->ID, cls, parent, XmNwidth, 50, XmNheight, 30, NULL);
  g_created.push_back(w->ID);
  return 1;
}

class PanedLive : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    g_created.clear();
    // Handlers are shared by the whole process. The previous ones are kept in the order of this
    // list, and TearDown must walk the same list to put each back at its type.
    for (int typ : {1, 3, 1002, 1001}) saved_.push_back(SetClassHandler(typ, TestPaneHandler));
    // Root container (own widget = form_) holding the paned container and a
    // sibling container after it.
    root_.Self = Rec(1001, "root");
    root_.Self->Live = form_;
    root_.Self->Owner = &root_;
    pc_.Parent = &root_;
    pc_.Self = Rec(WT_PANED, "pw");
    pc_.Self->Owner = &pc_;
    pc_.Self->Right = 200;
    pc_.Self->Bottom = 300;
    // The paned window sits in its frame record.
    pc_.Frame = Rec(WT_FRAME, "pwFrame");
    pc_.Frame->Owner = &pc_;
    ClassMessage(MSG_NEW, nullptr, pc_.Frame, nullptr);
    sib_.Parent = &root_;
    sib_.Self = Rec(1002, "sibling");
    pc_.Next = &sib_;
    root_.Subs = &pc_;
  }
  // The handlers go back first, so that the MSG_FREE_DATA sent by FreeRec reaches the original
  // ones.
  void TearDown() override {
    int i = 0;
    for (int typ : {1, 3, 1002, 1001}) SetClassHandler(typ, saved_[i++]);
    for (WidRec *w : owned_) FreeRec(w);
    FreeRec(root_.Self);
    FreeRec(pc_.Self);
    FreeRec(pc_.Frame);
    FreeRec(sib_.Self);
    XTest::TearDown();
  }
  // The pane is entered in the order only, not in the container's widget or sub-container lists,
  // so the live tests create panes from the order alone. owned_ is what frees it later.
  WidRec *Pane(int typ, const char *id) {
    WidRec *w = Rec(typ, id);
    owned_.push_back(w);
    PanedAppend(pc_.Self, w);
    return w;
  }
  std::vector<ClassHandler> saved_;
  std::vector<WidRec *> owned_;
  CtRec root_{}, pc_{}, sib_{};
};

}  // namespace

TEST_F(PanedLive, CreatesPanesInOrder) {
  WidRec *b = Pane(1, "b");
  WidRec *sub = Pane(1002, "sub");
  WidRec *a = Pane(1, "a");
  ASSERT_EQ(ClassMessage(MSG_ADD_WIDGET, form_, pc_.Self, nullptr), 1);
  // The sibling comes last: adding a container goes on to the next container only after its own
  // panes are done.
  EXPECT_EQ(g_created, (std::vector<std::string>{"b", "sub", "a", "sibling"}));
  Widget pw = pc_.Self->Live;
  ASSERT_NE(pw, nullptr);
  EXPECT_TRUE(XmIsPanedWindow(pw));
  EXPECT_TRUE(XtIsManaged(pw));
  for (WidRec *w : {b, sub, a}) {
    ASSERT_NE(w->Live, nullptr);
    EXPECT_EQ(XtParent(w->Live), pw);
    EXPECT_TRUE(XtIsManaged(w->Live));
  }
  EXPECT_EQ(XtParent(sib_.Self->Live), form_);  // the sibling under the parent container
  EXPECT_TRUE(XtIsManaged(sib_.Self->Live));
  quontest::Pump();
  // Panes stack top to bottom in pane order.
  auto y = [](WidRec *w) { return quontest::WindowGeometry(w->Live).y; };
  EXPECT_LT(y(b), y(sub));
  EXPECT_LT(y(sub), y(a));
}

TEST_F(PanedLive, StopsAtTheFirstFailure) {
  Pane(1, "first");
  Pane(3, "broken");
  Pane(1, "never");
  testing::internal::CaptureStderr();
  EXPECT_EQ(ClassMessage(MSG_ADD_WIDGET, form_, pc_.Self, nullptr), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR IN ADD WIDGETS (FROM: STATIC)"),
            std::string::npos);
  // Neither "never" nor the sibling was created, so a failing pane ends the siblings' creation
  // too. The paned window itself already exists by then but stays unmanaged.
  EXPECT_EQ(g_created, (std::vector<std::string>{"first"}));
  EXPECT_FALSE(XtIsManaged(pc_.Self->Live));
}

TEST_F(PanedLive, RefusesDialogContainerPanes) {
  Pane(2006, "box");  // above 2005
  Pane(1, "after");
  testing::internal::CaptureStderr();
  EXPECT_EQ(ClassMessage(MSG_ADD_WIDGET, form_, pc_.Self, nullptr), 0);
  // In contrast to a pane whose handler fails, a type above 2005 is refused silently. The empty
  // list shows that the pane behind it is not reached either.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(g_created.empty());
}

TEST_F(PanedLive, ContainerPaneFailureAndPanedParent) {
  // A container pane that fails warns with its own text.
  Pane(1003, "dyn");  // no handler for 1003: the base handler answers 0
  testing::internal::CaptureStderr();
  EXPECT_EQ(ClassMessage(MSG_ADD_WIDGET, form_, pc_.Self, nullptr), 0);
  // The source in the text tells the two paths apart: PANED for a failing container pane, STATIC
  // for a plain widget such as type 3.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR IN ADD WIDGETS (FROM: PANED)"),
            std::string::npos);
}

TEST_F(PanedLive, NoSiblingUnderAPanedParent) {
  // Inside a paned parent the parent's own loop creates the siblings.
  FreeRec(root_.Self);
  // Only the parent record's type changes, its live widget remains the same form: the type alone
  // must keep the sibling from being created. TearDown frees the new record through the same
  // field.
  root_.Self = Rec(WT_PANED, "outer");
  root_.Self->Live = form_;
  Pane(1, "x");
  EXPECT_EQ(ClassMessage(MSG_ADD_WIDGET, form_, pc_.Self, nullptr), 1);
  EXPECT_EQ(g_created, (std::vector<std::string>{"x"}));
  EXPECT_EQ(sib_.Self->Live, nullptr);
}
