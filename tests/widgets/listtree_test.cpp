// The tree list ListTree alone on the private Xvfb: its scrolled window,
// the item functions, the destroy-item order, drawing with the pictures
// and the callbacks of real pointer clicks.
#include <Xm/ListTreeP.h>

#include "widgettest.h"
#include <Xm/ScrolledW.h>

#include <string>
#include <vector>

namespace {

// The cast is unchecked, so `w` must be a ListTree. The result refers into the live widget record,
// and a later read of line_height sees the current layout.
ListTreePart &Part(Widget w) { return reinterpret_cast<ListTreeWidget>(w)->list; }

// Xt callbacks are plain functions, so they share this one log. It outlives a single test, which
// is why SetUp empties it.
std::vector<std::string> &Log() {
  static std::vector<std::string> log;
  return log;
}

// Joins the texts from the top item down: two items "fruit" and "apple" give "fruit/apple", and a
// count of 0 gives the empty string.
std::string Path(ListTreeItem **path, int count) {
  std::string s;
  for (int i = 0; i < count; i++) s += (i ? "/" : "") + std::string(path[i]->text);
  return s;
}

void ActivateCb(Widget, XtPointer, XtPointer call) {
  auto *cbs = static_cast<ListTreeActivateStruct *>(call);
  Log().push_back("activate " + std::to_string(cbs->reason) + " " + cbs->item->text + " open " +
                  std::to_string(cbs->open) + " " + Path(cbs->path, cbs->count));
}
void HighlightCb(Widget, XtPointer, XtPointer call) {
  auto *cbs = static_cast<ListTreeMultiReturnStruct *>(call);
  Log().push_back("highlight " + Path(cbs->items, cbs->count));
}
// Serves both the menu and the destroy-item callback, told apart by the word passed as client
// data. The suffix " event" appears only when an X event came along, so "menu 3 last event" stems
// from a real click and "gone 4 seed" from a program call.
void ItemCb(Widget, XtPointer client, XtPointer call) {
  auto *cbs = static_cast<ListTreeItemReturnStruct *>(call);
  Log().push_back(std::string(static_cast<const char *>(client)) + " " +
                  std::to_string(cbs->reason) + " " + cbs->item->text +
                  (cbs->event ? " event" : ""));
}

class ListTreeWidgetTest : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    Log().clear();
  }
  // Answers the tree itself, not the scrolled window around it. To destroy the whole, a test goes
  // up two parents.
  Widget Make(std::vector<Arg> args = {}) {
    Arg a;
    XtSetArg(a, XmNwidth, 200);
    args.push_back(a);
    XtSetArg(a, XmNheight, 150);
    args.push_back(a);
    Widget tree = XmCreateScrolledListTree(form_, const_cast<char *>("tree"), args.data(),
                                           static_cast<Cardinal>(args.size()));
    XtAddCallback(tree, XtNactivateCallback, ActivateCb, nullptr);
    XtAddCallback(tree, XtNhighlightCallback, HighlightCb, nullptr);
    XtAddCallback(tree, XtNmenuCallback, ItemCb, const_cast<char *>("menu"));
    XtAddCallback(tree, XtNdestroyItemCallback, ItemCb, const_cast<char *>("gone"));
    XtManageChild(tree);
    return tree;
  }
  // The middle of the text of the visible line (0-based).
  static int LineY(Widget tree, int line) {
    return 4 + line * Part(tree).line_height + Part(tree).line_height / 2;
  }
};

TEST_F(ListTreeWidgetTest, ScrolledWindowAroundTheTree) {
  Arg a;
  XtSetArg(a, XmNuserData, 77);
  Widget tree = Make({a});
  // One widget stands between the tree and its scrolled window, hence the two steps up.
  Widget sw = XtParent(XtParent(tree));
  EXPECT_STREQ("treeSW", XtName(sw));
  EXPECT_TRUE(XmIsScrolledWindow(sw));
  EXPECT_TRUE(XtIsManaged(sw));
  EXPECT_STREQ("tree", XtName(tree));
  EXPECT_STREQ("ListTree", XtClass(tree)->core_class.class_name);
  EXPECT_EQ(77, quontest::GetIntResource(tree, XmNuserData, sizeof(XtPointer)));
  EXPECT_EQ(77, quontest::GetIntResource(sw, XmNuserData, sizeof(XtPointer)));
}

TEST_F(ListTreeWidgetTest, ItemFunctions) {
  Widget tree = Make();
  ListTreeItem *fruit = ListTreeAddBranch(tree, nullptr, const_cast<char *>("fruit"));
  ListTreeItem *pear = ListTreeAddLeaf(tree, fruit, const_cast<char *>("pear"));
  ListTreeItem *apple = ListTreeAdd(tree, fruit, const_cast<char *>("apple"));
  ListTreeItem *veg = ListTreeAdd(tree, nullptr, const_cast<char *>("veg"));
  EXPECT_EQ(fruit, ListTreeFirstItem(tree));
  EXPECT_EQ(veg, ListTreeFindSiblingName(tree, fruit, const_cast<char *>("veg")));
  EXPECT_EQ(apple, ListTreeFindChildrenName(tree, fruit, const_cast<char *>("apple")));
  EXPECT_EQ(nullptr, ListTreeFindChildrenName(tree, fruit, const_cast<char *>("kiwi")));
  // The children were added as pear, apple, so sorting must really swap them; the links are then
  // checked in both directions.
  ListTreeOrderChildren(tree, fruit);
  EXPECT_EQ(apple, fruit->firstchild);
  EXPECT_EQ(pear, apple->nextsibling);
  EXPECT_EQ(apple, pear->prevsibling);
  /* an item never goes below itself */
  EXPECT_EQ(0, ListTreeReparent(tree, fruit, apple));
  EXPECT_EQ(1, ListTreeReparent(tree, pear, veg));
  EXPECT_EQ(pear, veg->firstchild);
  // Moving pear under veg must also unhook it from its old sibling, or apple would still point at
  // an item of another branch.
  EXPECT_EQ(nullptr, apple->nextsibling);
  ListTreeRenameItem(tree, apple, const_cast<char *>("cox"));
  EXPECT_STREQ("cox", apple->text);
  ListTreeiHighlightItem(tree, apple);
  EXPECT_TRUE(apple->highlighted);
  ListTreeHighlightItem(tree, veg);
  EXPECT_FALSE(apple->highlighted);
  EXPECT_TRUE(veg->highlighted);
  // Adding, sorting, moving, renaming and highlighting from the program have run no callback up to
  // here.
  EXPECT_TRUE(Log().empty());
  /* children go first, each while still valid */
  ListTreeItem *seed = ListTreeAdd(tree, apple, const_cast<char *>("seed"));
  (void)seed;
  EXPECT_EQ(1, ListTreeDelete(tree, fruit));
  EXPECT_EQ(0, ListTreeDelete(tree, fruit));
  // The renamed apple is reported as "cox". Pear is missing because it was moved to veg before the
  // delete, and it shows up when the window is destroyed below.
  EXPECT_EQ((std::vector<std::string>{"gone 4 seed", "gone 4 cox", "gone 4 fruit"}), Log());
  EXPECT_EQ(veg, ListTreeFirstItem(tree));
  Log().clear();
  XtDestroyWidget(XtParent(XtParent(tree)));
  quontest::Pump();
  EXPECT_EQ((std::vector<std::string>{"gone 4 pear", "gone 4 veg"}), Log());
}

/* A click highlights, a second click on the same item opens it and shows
   its children indented, Button 3 asks for the item's menu; the leaf's
   picture stands indented by one level. */
TEST_F(ListTreeWidgetTest, PointerAndPictures) {
  Display *dpy = quontest::Dpy();
  // The pixmap takes the screen's default depth, since X copies between drawables of equal depth
  // only.
  Pixmap leaf = XCreatePixmap(dpy, RootWindowOfScreen(XtScreen(form_)), 12, 12,
                              static_cast<unsigned>(DefaultDepthOfScreen(XtScreen(form_))));
  XColor red, exact;
  XAllocNamedColor(dpy, DefaultColormapOfScreen(XtScreen(form_)), "red", &red, &exact);
  GC gc = XCreateGC(dpy, leaf, 0, nullptr);
  XSetForeground(dpy, gc, red.pixel);
  XFillRectangle(dpy, leaf, gc, 0, 0, 12, 12);
  XFreeGC(dpy, gc);
  Arg a;
  XtSetArg(a, XtNleafPixmap, leaf);
  Widget tree = Make({a});
  ListTreeItem *top = ListTreeAdd(tree, nullptr, const_cast<char *>("top"));
  ListTreeAdd(tree, top, const_cast<char *>("child"));
  ListTreeAdd(tree, nullptr, const_cast<char *>("last"));
  quontest::Pump();
  // The picture is 12 pixels high; a lower line would let the pixel checks below hit a
  // neighbouring line.
  ASSERT_GE(Part(tree).line_height, 14);

  quontest::PointerTo(tree, 40, LineY(tree, 0));
  quontest::ButtonClick(1, 2);
  quontest::Pump();
  // The first click leaves only "highlight top"; the second adds the activation, which already
  // reports the item as open.
  EXPECT_EQ((std::vector<std::string>{"highlight top", "activate 1 top open 1 top"}), Log());
  ASSERT_TRUE(top->open);

  /* the child now shows on line 1, its picture one level in */
  auto pixel = [&](int x, int y) {
    // A failed read counts as pixel 0. The image is freed on each call because PumpUntil calls
    // this repeatedly.
    XImage *image = XGetImage(dpy, XtWindow(tree), x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long p = image ? XGetPixel(image, 0, 0) : 0;
    if (image) XDestroyImage(image);
    return p;
  };
  // x is 4 for the margin, 16 for one level and 6 for the middle of the 12 pixel picture, so 26.
  // Drawing follows the click with a delay, hence the wait.
  EXPECT_TRUE(quontest::PumpUntil([&] { return pixel(4 + 16 + 6, LineY(tree, 1)) == red.pixel; }));
  // At x = 10, where an unindented picture would stand, the child's line must not be red.
  EXPECT_NE(red.pixel, pixel(4 + 6, LineY(tree, 1)));
  /* the last item (a leaf at the top level) has the picture unindented */
  EXPECT_EQ(red.pixel, pixel(4 + 6, LineY(tree, 2)));

  Log().clear();
  quontest::PointerTo(tree, 40, LineY(tree, 2));
  quontest::ButtonClick(3);
  quontest::Pump();
  // Button 3 gives the menu entry alone, with neither a highlight nor an activation.
  EXPECT_EQ((std::vector<std::string>{"menu 3 last event"}), Log());
  XtDestroyWidget(XtParent(XtParent(tree)));
  quontest::Pump();
  // Freed only after the tree is gone, since the tree was given this pixmap to draw its leaves
  // with.
  XFreePixmap(dpy, leaf);
}

}  // namespace
