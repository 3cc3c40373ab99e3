/*
 * Checks the functions that turn the widgets of an attribute page into numbers and item copies.
 * The getters without an argument read the record last passed to VisDialog_SetTopRec, so a test
 * fills the fixture's rec_ in place with toggles or a list and then calls them. Others, such as
 * the alignment, margin and list-move functions, are handed their widgets directly. Nothing is
 * realized here: the widgets serve as holders of state.
 */
#include "types/pagekit.h"
#include "support/xtest.h"

#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class AttrPage : public ::testing::Test {
 protected:
  void SetUp() override {
    box_ = XmCreateRowColumn(quontest::Toplevel(), const_cast<char *>("page"), nullptr, 0);
    rec_ = AttrDialogRec{};
    VisDialog_SetTopRec(&rec_);
  }
  void TearDown() override {
    // The installed pointer leads into this fixture object, so it is withdrawn before rec_ ceases
    // to exist.
    VisDialog_SetTopRec(nullptr);
    // Destroying the box also destroys its children, so toggles and lists made in a test need no
    // cleanup of their own.
    XtDestroyWidget(box_);
  }
  Widget Toggle(bool set = false) {
    Widget t = XmCreateToggleButton(box_, const_cast<char *>("t"), nullptr, 0);
    XmToggleButtonSetState(t, set, False);
    return t;
  }
  /* Fills the slots with toggles; only those at the given 0-based
     positions are set. */
  void Toggles(Widget *slots, int n, std::vector<int> set) {
    // A repeated call puts new toggles into the slots; the former ones stay children of box_ until
    // TearDown. Positions in set must be below n, as nothing checks them.
    for (int i = 0; i < n; i++) slots[i] = Toggle(false);
    for (int i : set) XmToggleButtonSetState(slots[i], True, False);
  }
  Widget box_ = nullptr;
  AttrDialogRec rec_{};
};

TEST_F(AttrPage, SeparatorTypeFirstSetAndDefault) {
  // Indexed by toggle position: the first toggle means 5, the third 1 and the last 0. With no
  // toggle set the answer is 5, as for the first.
  const int expected[] = {5, 6, 1, 2, 3, 4, 0};
  for (int i = 0; i < 7; i++) {
    Toggles(rec_.StyleToggles, 7, {i});
    EXPECT_EQ(expected[i], VisDialog_GetSeparatorType()) << i;
  }
  Toggles(rec_.StyleToggles, 7, {});
  EXPECT_EQ(5, VisDialog_GetSeparatorType());
  Toggles(rec_.StyleToggles, 7, {3, 1});
  EXPECT_EQ(6, VisDialog_GetSeparatorType()); /* the first in order decides */
}

TEST_F(AttrPage, PackingOrientationAndPolicies) {
  Toggles(rec_.StyleToggles, 3, {2});
  EXPECT_EQ(3, VisDialog_GetPacking());
  // With two toggles set the lower position wins, so the answer is 2 and not 3.
  Toggles(rec_.StyleToggles, 3, {1, 2});
  EXPECT_EQ(2, VisDialog_GetPacking());
  Toggles(rec_.StyleToggles, 3, {0});
  EXPECT_EQ(1, VisDialog_GetPacking());

  rec_.OrientationToggle = Toggle(true);
  EXPECT_EQ(2, VisDialog_GetOrientation());
  EXPECT_EQ(2, VisDialog_GetSeparatorOrientation());
  XmToggleButtonSetState(rec_.OrientationToggle, False, False);
  EXPECT_EQ(1, VisDialog_GetOrientation());

  Toggles(rec_.ScrollPolicyToggles, 2, {});
  EXPECT_EQ(0, VisDialog_GetScrollBarDisplayPolicy());
  Toggles(rec_.ScrollPolicyToggles, 2, {1});
  EXPECT_EQ(1, VisDialog_GetScrollBarDisplayPolicy());

  for (int i = 0; i < 4; i++) {
    Toggles(rec_.PolicyToggles, 4, {i});
    EXPECT_EQ(i, VisDialog_GetSelectionPolicy());
  }
  Toggles(rec_.PolicyToggles, 4, {});
  EXPECT_EQ(0, VisDialog_GetSelectionPolicy());

  // The placement getter reads the same four toggles as the selection policy but numbers them
  // differently: the first gives 3, the last 0. None set gives 0 too.
  const int placement[] = {3, 1, 2, 0};
  for (int i = 0; i < 4; i++) {
    Toggles(rec_.PolicyToggles, 4, {i});
    EXPECT_EQ(placement[i], VisDialog_GetScrollBarPlacement()) << i;
  }
  Toggles(rec_.PolicyToggles, 4, {});
  EXPECT_EQ(0, VisDialog_GetScrollBarPlacement());
}

TEST_F(AttrPage, AlignmentRoundTrip) {
  Widget radio = XmCreateRadioBox(box_, const_cast<char *>("align"), nullptr, 0);
  Widget t[3];
  for (Widget &w : t) {
    w = XmCreateToggleButton(radio, const_cast<char *>("t"), nullptr, 0);
    XtManageChild(w);
  }
  // Alignment 0 belongs to the third toggle, 1 to the first and 2 to the second. Values outside 0
  // to 2, here 7 and -1, fall back to the first toggle and therefore read back as 1.
  const struct {
    int alignment;
    int set;  /* index of the toggle set on */
    int back; /* what GetAlignment reads */
  } cases[] = {{0, 2, 0}, {1, 0, 1}, {2, 1, 2}, {7, 0, 1}, {-1, 0, 1}};
  for (const auto &c : cases) {
    for (Widget w : t) XmToggleButtonSetState(w, False, False);
    VisDialog_SetAlignment(nullptr, c.alignment, t[0], t[1], t[2]);
    for (int i = 0; i < 3; i++) EXPECT_EQ(i == c.set, XmToggleButtonGetState(t[i]) != 0) << c.alignment;
    EXPECT_EQ(c.back, VisDialog_GetAlignment(radio)) << c.alignment;
  }
  for (Widget w : t) XmToggleButtonSetState(w, False, False);
  EXPECT_EQ(0, VisDialog_GetAlignment(radio));

  rec_.PageChoice = radio;
  // The callback is called directly; its client data, 2, must end up as the user data of the
  // PageChoice widget.
  VisDialog_SetChoiceCb(t[1], reinterpret_cast<XtPointer>(2), nullptr);
  XtPointer data = nullptr;
  XtVaGetValues(radio, XmNuserData, &data, nullptr);
  EXPECT_EQ(reinterpret_cast<XtPointer>(2), data);
}

TEST_F(AttrPage, SeparatorMargin) {
  Widget field = XmCreateTextField(box_, const_cast<char *>("margin"), nullptr, 0);
  // Both ends of 0 to 100 are accepted. A number outside gives 0 with a warning, while text that
  // is no number gives 0 silently.
  const struct {
    const char *text;
    int value;
    bool warns;
  } cases[] = {{"0", 0, false},     {"100", 100, false}, {"42", 42, false},
               {"150", 0, true},    {"-1", 0, true},     {"abc", 0, false}};
  for (const auto &c : cases) {
    XmTextFieldSetString(field, const_cast<char *>(c.text));
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.value, VisDialog_GetSeparatorMargin(field)) << c.text;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.warns, err.find("Separator Margin out of range!") != std::string::npos) << c.text;
  }
}

TEST_F(AttrPage, ItemsAreIndependentCopies) {
  rec_.ItemList = XmCreateList(box_, const_cast<char *>("items"), nullptr, 0);
  EXPECT_EQ(0, VisDialog_GetItemCount());
  EXPECT_EQ(nullptr, VisDialog_GetItems());
  // List positions count from 1, and an empty list allows no move at all.
  EXPECT_FALSE(ListCanMoveUp(1, rec_.ItemList));
  EXPECT_FALSE(ListCanMoveDown(0, rec_.ItemList));

  const char *texts[] = {"one", "two", "three"};
  for (const char *t : texts) {
    XmString s = XmStringCreateLocalized(const_cast<char *>(t));
    XmListAddItem(rec_.ItemList, s, 0);
    XmStringFree(s);
  }
  ASSERT_EQ(3, VisDialog_GetItemCount());
  // The caller owns the result in two layers: each string goes back with XmStringFree, the array
  // itself with free.
  XmString *items = VisDialog_GetItems();
  ASSERT_NE(nullptr, items);
  /* The list changes afterwards; the copies do not. */
  XmListDeleteAllItems(rec_.ItemList);
  for (int i = 0; i < 3; i++) {
    char *text = nullptr;
    ASSERT_TRUE(XmStringGetLtoR(items[i], const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text));
    EXPECT_STREQ(texts[i], text);
    XtFree(text);
    XmStringFree(items[i]);
  }
  free(items);
}

TEST_F(AttrPage, MoveUpAndDownRules) {
  Widget list = XmCreateList(box_, const_cast<char *>("items"), nullptr, 0);
  for (const char *t : {"a", "b", "c"}) {
    XmString s = XmStringCreateLocalized(const_cast<char *>(t));
    XmListAddItem(list, s, 0);
    XmStringFree(s);
  }
  EXPECT_FALSE(ListCanMoveUp(1, list));
  EXPECT_TRUE(ListCanMoveUp(2, list));
  EXPECT_TRUE(ListCanMoveDown(2, list));
  EXPECT_FALSE(ListCanMoveDown(3, list));
}

TEST(AttrPageClosed, NoOpenLevelGivesTheDefaults) {
  // Without a record the getters must not dereference it; they answer fixed defaults, such as
  // separator type 5.
  VisDialog_SetTopRec(nullptr);
  EXPECT_EQ(5, VisDialog_GetSeparatorType());
  EXPECT_EQ(3, VisDialog_GetPacking());
  EXPECT_EQ(1, VisDialog_GetOrientation());
  EXPECT_EQ(0, VisDialog_GetItemCount());
  EXPECT_EQ(nullptr, VisDialog_GetItems());
}

}  // namespace
