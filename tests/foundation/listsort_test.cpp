/*
 * Checks that Control+S sorts a Motif list and that other keys, modifiers, widgets and event types
 * leave it as it was. The fixture fills a list with three unsorted texts and builds key events by
 * hand. One test passes them straight to the handler, the other sends one through the toolkit's
 * event queue.
 */
#include "support/xtest.h"

#include "foundation/uihelpers.h"

#include <Xm/XQuon.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class ListSortKey : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    list_ = XtVaCreateManagedWidget("list", xmListWidgetClass, form_, XmNvisibleItemCount, 5,
                                    nullptr);
    Refill();
    quontest::Pump();
  }
  // Puts the texts back in unsorted order, so that a sort in one case cannot pass for a result of
  // the next. With -1 as the count, the closing null marks the end of the array.
  void Refill() {
    XmListDeleteAllItems(list_);
    char *texts[] = {(char *)"pear", (char *)"Apple", (char *)"fig", nullptr};
    QListAddItems(list_, texts, -1);
  }
  std::vector<std::string> Items() {
    int count = 0;
    XmStringTable items = nullptr;
    XtVaGetValues(list_, XmNitemCount, &count, XmNitems, &items, nullptr);
    std::vector<std::string> out;
    for (int i = 0; i < count; i++) {
      // The text is freed after copying; the items belong to the list and are only read.
      char *t = QStringGetText(items[i]);
      out.push_back(t ? t : "");
      free(t);
    }
    return out;
  }
  // A key event carries a keycode, not a keysym, so the symbol is translated through the display's
  // current keyboard mapping.
  XEvent Key(KeySym sym, unsigned int state) {
    XEvent ev = {};
    ev.xkey.type = KeyPress;
    ev.xkey.display = XtDisplay(list_);
    ev.xkey.window = XtWindow(list_);
    ev.xkey.keycode = XKeysymToKeycode(XtDisplay(list_), sym);
    ev.xkey.state = state;
    ev.xkey.same_screen = True;
    return ev;
  }
  Widget list_ = nullptr;
  const std::vector<std::string> unsorted_{"pear", "Apple", "fig"};
  const std::vector<std::string> sorted_{"Apple", "fig", "pear"};
};

TEST_F(ListSortKey, OnlyControlSSorts) {
  struct {
    KeySym sym;
    unsigned int state;
    bool sorts;
  } cases[] = {
      {XK_s, ControlMask, true},
      {XK_s, ControlMask | ShiftMask, false},  // the state must be Control alone
      {XK_s, 0, false},
      {XK_a, ControlMask, false},
      {XK_s, ControlMask | Mod1Mask, false},
  };
  for (auto &c : cases) {
    Refill();
    XEvent ev = Key(c.sym, c.state);
    ListSortKeyCb(list_, nullptr, &ev, nullptr);
    EXPECT_EQ(Items(), c.sorts ? sorted_ : unsorted_) << c.sym << " " << c.state;
  }
  // Other widgets and events are left alone.
  Widget label = XtVaCreateManagedWidget("label", xmLabelWidgetClass, form_, nullptr);
  XEvent ev = Key(XK_s, ControlMask);
  ListSortKeyCb(label, nullptr, &ev, nullptr);
  ListSortKeyCb(nullptr, nullptr, &ev, nullptr);
  Refill();
  // Same key and state, but a release, which must not sort.
  ev.type = KeyRelease;
  ListSortKeyCb(list_, nullptr, &ev, nullptr);
  EXPECT_EQ(Items(), unsorted_);
}

TEST_F(ListSortKey, AsKeyPressHandler) {
  XtAddEventHandler(list_, KeyPressMask, False, ListSortKeyCb, nullptr);
  XEvent ev = Key(XK_s, ControlMask);
  // The event goes to the head of the client's own queue, and Pump dispatches it to the list by
  // its window.
  XPutBackEvent(XtDisplay(list_), &ev);
  quontest::Pump();
  EXPECT_EQ(Items(), sorted_);
}

}  // namespace
