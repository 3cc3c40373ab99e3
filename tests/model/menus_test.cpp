/*
 * Checks how menu records are created, filled, reordered, unlinked and searched, using linked
 * lists of widget records without live widgets. The Menus fixture builds a fresh two-level menu
 * for each of its tests, and the tests compare the order of IDs after each operation as well as
 * its answer code. Lookup by label goes through the class handler, which one test replaces for its
 * own duration. Items still linked at the end are freed by the fixture, so a test that unlinks an
 * item must free it itself.
 */
#include "foundation/dbg.h"
#include "model/menus.h"
#include "model/project.h"
#include "support/listtext.h"
#include "support/xtest.h"
#include "types/classmessage.h"

#include <string>

using quontest::Ids;

namespace {

// The ID is a heap copy because FreeItems releases it along with the record.
WidRec *Item(const char *id) {
  WidRec *w = NewWidget(nullptr);
  w->Typ = WT_MENUBUTTON;
  w->ID = DbgStrdup(id, "test", 0);
  return w;
}

// Frees a whole sibling chain and, by recursion, the children below it. Next is read before the
// record is freed. Passing a single item is only right when its Next is null.
void FreeItems(WidRec *w) {
  while (w) {
    WidRec *next = w->Next;
    FreeItems(w->Children);
    DbgFree(w->ID, "test", 0);
    DbgFree(w, "test", 0);
    w = next;
  }
}

// A menu with items I1, I2, I3; I2 is a cascade with children C1, C2.
class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    menu_ = NewMenu(nullptr, 0);
    for (WidRec **w : {&i1_, &i2_, &i3_}) {
      *w = Item(w == &i1_ ? "I1" : w == &i2_ ? "I2" : "I3");
      ASSERT_EQ(AddMenuItem(menu_, *w), 0);
    }
    c1_ = Item("C1");
    c2_ = Item("C2");
    // The two children go in through different calls, one by way of the menu and one by the
    // cascade alone; both must append to the same child list.
    ASSERT_EQ(AddSubmenuItem(menu_, i2_, c1_), 0);
    ASSERT_EQ(AddCascadeItem(i2_, c2_), 0);
  }
  void TearDown() override {
    FreeItems(menu_->Items);
    DbgFree(menu_, "test", 0);
  }
  MenuRec *menu_ = nullptr;
  WidRec *i1_ = nullptr, *i2_ = nullptr, *i3_ = nullptr, *c1_ = nullptr, *c2_ = nullptr;
};

}  // namespace

TEST(MenuRecords, NewMenuStoresByKind) {
  DlgRec dlg{};
  MenuRec *bar = NewMenu(&dlg, MENU_KIND_BAR);
  MenuRec *popup = NewMenu(&dlg, MENU_KIND_POPUP);
  // A kind that is neither bar nor popup still yields a menu but takes no slot in the dialog, so
  // the caller holds the only pointer to it.
  MenuRec *loose = NewMenu(&dlg, 7);
  EXPECT_EQ(dlg.MenuBar, bar);
  EXPECT_EQ(dlg.Popup, popup);
  EXPECT_NE(loose, nullptr);
  EXPECT_EQ(bar->ID, nullptr);
  EXPECT_EQ(bar->Items, nullptr);
  for (MenuRec *m : {bar, popup, loose}) DbgFree(m, "test", 0);
}

TEST_F(Menus, AddAnswers) {
  EXPECT_EQ(Ids(menu_->Items), "I1,I2,I3");
  EXPECT_EQ(Ids(i2_->Children), "C1,C2");
  EXPECT_EQ(AddMenuItem(nullptr, i1_), 1);
  EXPECT_EQ(AddMenuItem(menu_, nullptr), 1);
  EXPECT_EQ(AddSubmenuItem(menu_, nullptr, i1_), 5);
  EXPECT_EQ(AddSubmenuItem(menu_, i2_, nullptr), 1);
  // With both arguments missing the answer is 5, not 1: the missing cascade is reported ahead of
  // the missing item.
  EXPECT_EQ(AddCascadeItem(nullptr, nullptr), 5);
}

TEST_F(Menus, MoveUpAndDown) {
  EXPECT_EQ(MenuItemUp(menu_, nullptr, i3_), 0);
  EXPECT_EQ(Ids(menu_->Items), "I1,I3,I2");
  EXPECT_EQ(MenuItemDown(menu_, nullptr, i3_), 0);
  EXPECT_EQ(Ids(menu_->Items), "I1,I2,I3");

  // A move past either end changes nothing and has its own code: 2 for the first item going up, 4
  // for the last going down.
  EXPECT_EQ(MenuItemUp(menu_, nullptr, i1_), 2);
  EXPECT_EQ(Ids(menu_->Items), "I1,I2,I3");
  EXPECT_EQ(MenuItemDown(menu_, nullptr, i3_), 4);
  EXPECT_EQ(Ids(menu_->Items), "I1,I2,I3");
  EXPECT_EQ(MenuItemDown(menu_, nullptr, i1_), 0);
  EXPECT_EQ(Ids(menu_->Items), "I2,I1,I3");
  EXPECT_EQ(MenuItemUp(menu_, nullptr, i1_), 0);  // from position 2 to the front
  EXPECT_EQ(Ids(menu_->Items), "I1,I2,I3");

  // Items of another list, or missing arguments: 3 and nothing changes.
  EXPECT_EQ(MenuItemUp(menu_, nullptr, c2_), 3);
  EXPECT_EQ(MenuItemDown(menu_, nullptr, c1_), 3);
  EXPECT_EQ(MenuItemUp(nullptr, nullptr, i2_), 3);
  EXPECT_EQ(MenuItemUp(menu_, nullptr, nullptr), 3);
  EXPECT_EQ(Ids(menu_->Items), "I1,I2,I3");
  EXPECT_EQ(Ids(i2_->Children), "C1,C2");

  // Within a cascade's child list.
  EXPECT_EQ(CascadeItemUp(i2_, c2_), 0);
  EXPECT_EQ(Ids(i2_->Children), "C2,C1");
  // Given a cascade, the menu call works on that cascade's children instead of the top level.
  EXPECT_EQ(MenuItemDown(menu_, i2_, c2_), 0);
  EXPECT_EQ(Ids(i2_->Children), "C1,C2");
  EXPECT_EQ(CascadeItemDown(i2_, c2_), 4);
  EXPECT_EQ(CascadeItemUp(i2_, c1_), 2);
  EXPECT_EQ(CascadeItemUp(nullptr, c1_), 3);
  EXPECT_EQ(CascadeItemDown(i2_, i1_), 3);
}

// The answer is the item's position counted from 1, or 0 when it is not in the searched list.
TEST_F(Menus, UnlinkAnswersPosition) {
  EXPECT_EQ(UnlinkMenuItem(menu_, nullptr, c1_), 0);  // not in the top level
  EXPECT_EQ(UnlinkMenuItem(menu_, i2_, c2_), 2);
  EXPECT_EQ(c2_->Next, nullptr);
  EXPECT_EQ(Ids(i2_->Children), "C1");
  FreeItems(c2_);
  EXPECT_EQ(UnlinkMenuItem(menu_, nullptr, i2_), 2);
  EXPECT_EQ(Ids(menu_->Items), "I1,I3");
  EXPECT_EQ(UnlinkMenuItem(menu_, nullptr, i2_), 0);
  EXPECT_EQ(UnlinkMenuItem(nullptr, nullptr, i1_), 0);
  // I2 was followed by I3, so this relies on unlinking having cleared its Next; otherwise I3 would
  // be freed here and again in TearDown. C1 goes with it as its child.
  FreeItems(i2_);
}

namespace {

// Stands in for the menu-button type: the label is the item's ID.
int LabelFromId(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (msg != MSG_GET_MENU_NAME) return ManagerClassMessage(msg, parent, w, m);
  m->items[0] = XmStringCreate(w->ID, const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  return 1;
}

}  // namespace

TEST_F(Menus, FindByPositionAndLabel) {
  // The handler stays set beyond this test unless put back, so the old one is kept and restored on
  // the last line. The checks between are EXPECT, which do not return early and skip that.
  ClassHandler saved = SetClassHandler(WT_MENUBUTTON, LabelFromId);
  EXPECT_EQ(MenuItemLabelDiffers(i2_, "I2"), 0);
  EXPECT_NE(MenuItemLabelDiffers(i2_, "I3"), 0);
  EXPECT_NE(MenuItemLabelDiffers(i2_, nullptr), 0);
  // Position and label must both match; the position counts from 1, so 0 finds nothing.
  EXPECT_EQ(FindMenuItem(menu_, nullptr, 2, "I2"), i2_);
  EXPECT_EQ(FindMenuItem(menu_, nullptr, 2, "I1"), nullptr);  // label differs
  EXPECT_EQ(FindMenuItem(menu_, nullptr, 5, "I2"), nullptr);  // past the end
  EXPECT_EQ(FindMenuItem(menu_, nullptr, 0, "I1"), nullptr);
  EXPECT_EQ(FindMenuItem(menu_, i2_, 2, "C2"), c2_);
  EXPECT_EQ(FindCascadeItem(i2_, 1, "C1"), c1_);
  EXPECT_EQ(FindCascadeItem(i2_, 1, "C2"), nullptr);
  EXPECT_EQ(FindCascadeItem(nullptr, 1, "C1"), nullptr);
  EXPECT_EQ(FindMenuItem(nullptr, nullptr, 1, "I1"), nullptr);

  // A type that gives no label (a push button is no menu item) answers 1.
  i3_->Typ = WT_PUSH;
  // The changed type no longer reaches LabelFromId, so even the right position and ID cannot
  // match.
  EXPECT_EQ(MenuItemLabelDiffers(i3_, "I3"), 1);
  EXPECT_EQ(FindMenuItem(menu_, nullptr, 3, "I3"), nullptr);
  EXPECT_EQ(MenuItemLabelDiffers(nullptr, "x"), 1);
  SetClassHandler(WT_MENUBUTTON, saved);
}
