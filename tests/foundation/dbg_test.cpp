/*
 * Checks the allocation helpers and the widget helpers: zero-filled memory, duplicated strings,
 * text read from fields, the liveness test, and slots that forget destroyed widgets. The widget
 * tests build on the form of quontest::XTest and pump events after destroying a widget, before
 * they look at the result.
 */
#include "foundation/dbg.h"
#include "support/xtest.h"

#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/TextF.h>
#include <X11/Object.h>
#include <cstring>

TEST(Dbg, MallocZeroFillsAndStrdupKeepsNull) {
  unsigned char *p = static_cast<unsigned char *>(DbgMalloc(16, "t", 1));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 16; i++) EXPECT_EQ(p[i], 0);
  DbgFree(p, "t", 2);
  // Freeing null is allowed.
  DbgFree(nullptr, "t", 3);
  EXPECT_EQ(DbgStrdup(nullptr, "t", 4), nullptr);
  // Unlike null, an empty string yields a real allocation that has to be freed.
  char *e = DbgStrdup("", "t", 5);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e, "");
  DbgFree(e, "t", 6);
}

class DbgX : public quontest::XTest {};

TEST_F(DbgX, TextGetStringDupOfEmptyFieldIsEmptyText) {
  Widget tf = XmCreateTextField(form_, (char *)"tf", nullptr, 0);
  char *s = TextGetStringDup(tf, "t", 1);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s, "");
  DbgFree(s, "t", 2);
  s = TextFieldGetStringDup(tf, "t", 3);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s, "");
  DbgFree(s, "t", 4);
}

namespace {
// Starts at -1 so that a callback that never ran cannot be mistaken for the answer 0.
int g_live_during_destroy = -1;
void RecordLiveness(Widget w, XtPointer, XtPointer) {
  g_live_during_destroy = IsLiveWidget(w, "t", 1);
}
}  // namespace

TEST_F(DbgX, IsLiveWidgetCases) {
  EXPECT_EQ(IsLiveWidget(nullptr, "t", 1), 0);
  Widget push = XtVaCreateManagedWidget("push", xmPushButtonWidgetClass, form_, nullptr);
  Widget gadget = XtVaCreateManagedWidget("gadget", xmPushButtonGadgetClass, form_, nullptr);
  // A bare Object has neither window nor geometry and does not count as live, while a gadget,
  // which also has no window of its own, does.
  Widget object = XtVaCreateWidget("object", objectClass, form_, nullptr);
  quontest::Pump();
  EXPECT_TRUE(XtIsRealized(push));
  EXPECT_EQ(IsLiveWidget(push, "t", 1), 1);
  EXPECT_EQ(IsLiveWidget(gadget, "t", 1), 1);
  EXPECT_EQ(IsLiveWidget(object, "t", 1), 0);
  XtAddCallback(push, XmNdestroyCallback, RecordLiveness, nullptr);
  XtDestroyWidget(push);
  quontest::Pump();
  // The widget already counts as dead while its destroy callbacks run, even though its memory
  // still exists.
  EXPECT_EQ(g_live_during_destroy, 0);
  XtDestroyWidget(object);  // not a child the form destroys with itself
}

// A kept widget's slot empties when the widget goes, unless it holds
// another widget by then.
TEST_F(DbgX, KeptWidgetsAreForgottenWhenDestroyed) {
  Widget slot = nullptr;
  Widget first = XtVaCreateManagedWidget("first", xmPushButtonWidgetClass, form_, nullptr);
  KeepWidget(&slot, first);
  EXPECT_EQ(slot, first);
  XtDestroyWidget(first);
  quontest::Pump();
  EXPECT_EQ(slot, nullptr);

  Widget second = XtVaCreateManagedWidget("second", xmPushButtonWidgetClass, form_, nullptr);
  Widget third = XtVaCreateManagedWidget("third", xmPushButtonWidgetClass, form_, nullptr);
  KeepWidget(&slot, second);
  // The slot now holds third, so the end of second must leave it alone; only the widget currently
  // in the slot may clear it.
  KeepWidget(&slot, third);
  XtDestroyWidget(second);
  quontest::Pump();
  EXPECT_EQ(slot, third);
  XtDestroyWidget(third);
  quontest::Pump();
  EXPECT_EQ(slot, nullptr);
}
