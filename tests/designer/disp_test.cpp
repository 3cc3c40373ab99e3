// The design-area controller on the private Xvfb, driven by real pointer
// input (XTEST) against a live preview: design commands and zones, the grid
// and snapping, the overlap test, placing a new widget, moving (also into
// another container) and resizing with the handles, and scaling a dynamic
// container.
#include "designer/disp.h"
#include "designer/dispint.h"
#include "designer/visdialog.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/delete.h"
#include "model/destroy.h"
#include "model/geometry.h"
#include "model/project.h"
#include "types/radio.h"
#include "model/panes.h"
#include "model/tree_builder.h"
#include "designer/design_area.h"
#include "shell/services.h"
#include "support/xtest.h"
#include "types/manager.h"
#include "types/payload.h"
#include "types/static.h"
#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/Shell.h>
#include <X11/extensions/XTest.h>
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <string>
#include <vector>

using namespace treetest;

using namespace designarea;

namespace {

// DispSetCommand answers 1 for a command and 0 for a mere purpose, yet DispGetCommand reports the
// purpose in both cases. Position, Action and Kill share PURPOSE_MODE, while Select and Test
// report their own codes.
TEST_F(Design, CommandsSetTheirPurposes) {
  struct Case {
    int code, answer, purpose;
  } cases[] = {
      {MODE_EDIT, 1, PURPOSE_EDIT},   {MODE_POSITION, 1, PURPOSE_MODE},
      {MODE_ACTION, 1, PURPOSE_MODE}, {MODE_KILL, 1, PURPOSE_MODE},
      {MODE_NEW, 1, PURPOSE_NEW},     {MODE_SELECT, 1, MODE_SELECT},
      {MODE_TEST, 1, MODE_TEST},      {PURPOSE_MENU_ITEM, 0, 9},
      {PURPOSE_OPTION_ITEM, 0, 10},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.answer, DispSetCommand(c.code)) << c.code;
    EXPECT_EQ(c.purpose, DispGetCommand()) << c.code;
  }
  /* A purpose that is no command resets the mode and leaves the command. */
  DispSetCommand(MODE_POSITION);
  DispSetCommand(PURPOSE_MENU_ITEM);
  // The state's command field is read directly, because DispGetCommand answers the purpose and
  // would not show that the last real command is still stored.
  EXPECT_EQ(MODE_POSITION, DispState()->command);
  EXPECT_EQ(0, DispGetMode());
  EXPECT_EQ(DISP_NO_CURSOR, DispState()->shownCursor);
}

TEST_F(Design, SnapAndGridSpacing) {
  // Snapping goes to the nearest multiple of the spacing, and a half goes up: 14 becomes 10 but 15
  // becomes 20. With spacing 3, 7 lies nearer to 6 than to 9. Spacing 1 leaves the value as it is.
  struct Case {
    int v;
    double g;
    int snapped;
  } cases[] = {{14, 10, 10}, {15, 10, 20}, {37, 10, 40}, {14, 1, 14}, {0, 10, 0}, {7, 3, 6}};
  for (const Case &c : cases) EXPECT_EQ(c.snapped, DispSnap(c.v, c.g)) << c.v << " " << c.g;

  DispComputeGrid(root);
  EXPECT_EQ(10.0, DispState()->gridX);
  CtRec *dyn = Sub(root, Form("dyn", WT_DYNAMIC, 0, 0, 300, 200));
  // A dynamic container's spacing is its extent divided by the fraction base: 300 / 100 gives 3
  // across and 200 / 100 gives 2 down.
  SetPayloadInt(dyn->Self, 0, 100); /* fraction base */
  DispComputeGrid(dyn);
  EXPECT_EQ(3.0, DispState()->gridX);
  EXPECT_EQ(2.0, DispState()->gridY);
  // A base of 0 cannot divide the extent, so the spacing falls back to 1.
  SetPayloadInt(dyn->Self, 0, 0);
  DispComputeGrid(dyn);
  EXPECT_EQ(1.0, DispState()->gridX) << "fraction base 0";
  DispComputeGrid(nullptr);
  EXPECT_EQ(1.0, DispState()->gridY);
}

TEST_F(Design, OverlapRules) {
  WidRec *k = Button(root, "k", {100, 100, 160, 130});
  WidRec *self = Button(root, "self", {0, 0, 10, 10});
  // Rectangles that merely share an edge do not overlap: one starting at 160 is free of k, one
  // starting at 159 is not. The corners 200,200 and 150,120 are put in order first and then meet k
  // between 150 and 160. The last case covers the place of self and still finds nothing, because
  // the widget being placed is skipped.
  struct Case {
    Rect r;
    bool overlaps;
    const char *what;
  } cases[] = {
      {{160, 100, 200, 130}, false, "shared right edge"},
      {{159, 100, 200, 130}, true, "one pixel over the right edge"},
      {{100, 60, 160, 100}, false, "shared top edge"},
      {{100, 60, 160, 101}, true, "one pixel into the top"},
      {{110, 110, 120, 120}, true, "inside"},
      {{90, 90, 170, 140}, true, "around"},
      {{90, 110, 170, 120}, true, "crossing from side to side"},
      {{120, 90, 130, 140}, true, "crossing from top to bottom"},
      {{200, 200, 150, 120}, true, "corners in any order"},
      {{0, 0, 99, 99}, false, "apart"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.overlaps ? k : nullptr, DispFindOverlap(root, self, c.r.l, c.r.t, c.r.r, c.r.b))
        << c.what;
  EXPECT_EQ(nullptr, DispFindOverlap(root, k, 110, 110, 120, 120)) << "self is no candidate";
  // Sub-containers hang in a list apart from the widgets, so the search has to go through both;
  // the answer is then the container's Self record.
  CtRec *sub = Sub(root, Form("sub", WT_STATIC, 200, 0, 300, 50));
  EXPECT_EQ(sub->Self, DispFindOverlap(root, self, 250, 10, 260, 20)) << "sub-containers count";
  // Allowing overlap switches the search off altogether: the rectangle that found k above now
  // finds nothing.
  DispSetOverlapAllowed(1);
  EXPECT_EQ(nullptr, DispFindOverlap(root, self, 110, 110, 120, 120));
}

TEST_F(Design, PlacesAPushButtonAsDrawn) {
  Show();
  DispSetNewType(WT_PUSH);
  ASSERT_EQ(1, DispSetCommand(MODE_NEW));
  // On the grid of 10 the point 37,22 snaps to 40,20, which becomes both corners of the rectangle
  // at the press.
  quontest::PointerTo(Area(root), 37, 22);
  EXPECT_EQ(MODE_NEW, DispGetMode());
  quontest::ButtonDown(1);
  EXPECT_EQ(1, DispState()->busy);
  /* The rectangle starts at the press (its rubber shows at least 10 x 10). */
  EXPECT_EQ((Rect{40, 20, 40, 20}),
            (Rect{DispState()->left, DispState()->top, DispState()->right, DispState()->bottom}));
  // The pixel is sampled before the rubber reaches it: the motion to 118 snaps to 120 and draws
  // the right edge there, the one to 98 moves that edge to 100.
  unsigned long background = PixelAt(Area(root), 120, 21);
  quontest::PointerTo(Area(root), 118, 49);
  EXPECT_EQ(1, DispState()->rubberShown);
  EXPECT_NE(background, PixelAt(Area(root), 120, 21)) << "the rubber rectangle's right edge";
  quontest::PointerTo(Area(root), 98, 49);
  EXPECT_EQ(background, PixelAt(Area(root), 120, 21)) << "erased where it was";
  EXPECT_NE(background, PixelAt(Area(root), 100, 21));
  quontest::PointerTo(Area(root), 118, 49);
  quontest::ButtonUp(1);
  EXPECT_EQ(0, DispState()->busy);
  EXPECT_EQ(0, DispState()->rubberShown);

  // The dialog had no widgets, so the new record is the head of the list. Its edges come from the
  // last motion, 118,49, snapped to 120,50.
  WidRec *w = root->Widgets;
  ASSERT_NE(nullptr, w) << "the new record is linked";
  EXPECT_EQ(WT_PUSH, w->Typ);
  EXPECT_EQ(root, w->Owner);
  EXPECT_EQ((Rect{40, 20, 120, 50}), Edges(w));
  EXPECT_TRUE(w->ID && *w->ID) << "named by MSG_NEW";
  ASSERT_NE(nullptr, w->Live);
  EXPECT_TRUE(XtIsSubclass(w->Live, xmPushButtonWidgetClass));
  // The user data leads from a live widget back to its record, the link that the checks of
  // pointerWidget in this file depend on.
  XtPointer data = nullptr;
  XtVaGetValues(w->Live, XmNuserData, &data, nullptr);
  EXPECT_EQ(w, data);
  EXPECT_EQ((Rect{40, 20, 120, 50}), LiveRect(w->Live));
  // Placing a widget does not end the command, so the purpose stays New.
  EXPECT_EQ(PURPOSE_NEW, DispGetCommand());

  /* Entering the new button reads its live geometry back unchanged. */
  quontest::PointerTo(w->Live, 40, 15);
  EXPECT_EQ(w, DispState()->pointerWidget);
  EXPECT_EQ((Rect{40, 20, 120, 50}), Edges(w));
}

/* One of each text and list type placed by hand: the record is made
   without its page (MSG_NEW only), the bare preview carries it. */
TEST_F(Design, PlacesTextAndListTypes) {
  Show();
  // The rectangles run from 40 to 180 and are 50 high. The first ends at 70, where the second
  // begins, which is allowed because a shared edge is no overlap. The flag outer tells which types
  // have a second widget around the one in Live.
  struct Case {
    int typ;
    int top;
    WidgetClass cls;
    bool outer;
  } cases[] = {{4, 20, xmTextFieldWidgetClass, false},
               {503, 70, xmTextWidgetClass, true},
               {2, 140, xmListWidgetClass, false},
               {501, 210, xmListWidgetClass, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    DispSetNewType(c.typ);
    ASSERT_EQ(1, DispSetCommand(MODE_NEW));
    Drag(Area(root), 40, c.top, Area(root), {{100, c.top + 20}, {180, c.top + 50}});
    // New records are appended, so the one just placed is the last in the list.
    WidRec *w = root->Widgets;
    while (w && w->Next) w = w->Next;
    ASSERT_NE(nullptr, w);
    ASSERT_EQ(c.typ, w->Typ);
    EXPECT_EQ(40, w->Left);
    EXPECT_EQ(180, w->Right);
    ASSERT_NE(nullptr, w->Live);
    EXPECT_TRUE(XtIsSubclass(w->Live, c.cls));
    EXPECT_EQ(c.outer, w->Outer != nullptr);
    // The user data belongs to the inner text or list widget in Live, also when Outer is set.
    XtPointer data = nullptr;
    XtVaGetValues(w->Live, XmNuserData, &data, nullptr);
    EXPECT_EQ(w, data);
    EXPECT_TRUE(w->ID && *w->ID);
  }
  // The records follow the order of placing: text field, scrolled text, list, scrolled list. Three
  // steps from the first therefore reach the scrolled list.
  WidRec *field = root->Widgets;
  EXPECT_EQ(256, PayloadInt(field, 1)) << "a text field placed without its page";
  EXPECT_EQ(1, PayloadInt(field->Next, 5)) << "a scrolled text shows its horizontal bar";
  WidRec *slist = field->Next->Next->Next;
  EXPECT_EQ(0, PayloadInt(slist, 0)) << "a scrolled list placed without its page is static";
}

TEST_F(Design, GridFollowsThePointer) {
  CtRec *sub = Sub(root, Form("sub", WT_STATIC, 200, 150, 380, 290));
  Show();
  // The background is taken before the grid is switched on, as the later checks compare against
  // it.
  unsigned long background = PixelAt(Area(root), 10, 10);
  DispSetGridShown(1);
  DispSetCommand(MODE_ACTION);
  // This point lies in the root to the left of sub, which begins at 200, so the grid is drawn in
  // the root first. Its points sit at multiples of 10, except at the origin.
  quontest::PointerTo(Area(root), 150, 250);
  EXPECT_EQ(root, DispState()->gridContainer);
  EXPECT_NE(background, PixelAt(Area(root), 10, 10)) << "a grid point";
  EXPECT_NE(background, PixelAt(Area(root), 190, 280));
  EXPECT_EQ(background, PixelAt(Area(root), 15, 10)) << "between the points";
  EXPECT_EQ(background, PixelAt(Area(root), 0, 0)) << "no point at the origin";
  // Entering sub moves the grid there: the root's points are erased before the test looks at 10,10
  // again.
  quontest::PointerTo(Area(sub), 50, 50);
  EXPECT_EQ(sub, DispState()->gridContainer);
  EXPECT_EQ(background, PixelAt(Area(root), 10, 10)) << "removed from the container left";
  EXPECT_NE(background, PixelAt(Area(sub), 10, 10));
}

TEST_F(Design, NewOverAWidgetMovesItAndTheRectangleStopsAtNeighbours) {
  WidRec *go = Button(root, "go", {100, 100, 160, 130});
  Show();
  DispSetNewType(WT_PUSH);
  DispSetCommand(MODE_NEW);
  // Even with New chosen, the middle of an existing button gives the move mode, so a press there
  // would not begin a new widget.
  quontest::PointerTo(go->Live, 30, 15);
  EXPECT_EQ(MODE_POSITION, DispGetMode()) << "zones apply over existing widgets";

  /* A new rectangle dragged into the button keeps the edges that would
     cover it where the last free motion left them. (The pointer moves 11
     pixels across the thin side: the smallest widget's 10 and more.) */
  Drag(Area(root), 12, 112, Area(root), {{40, 123}, {90, 123}, {250, 123}});
  // The press at 12,112 snaps to 10,110. The motion to 90 is still free, but 250 would run through
  // the button at 100 to 160, so the right edge stays at 90 while the bottom is 120.
  WidRec *across = go->Next;
  ASSERT_NE(nullptr, across);
  EXPECT_EQ((Rect{10, 110, 90, 120}), Edges(across));
  // The same in the other direction: from 110,10 the bottom follows to 90 and stays there, since
  // 200 would cross the button between 100 and 130.
  Drag(Area(root), 112, 12, Area(root), {{123, 60}, {123, 90}, {123, 200}});
  ASSERT_NE(nullptr, across->Next);
  EXPECT_EQ((Rect{110, 10, 120, 90}), Edges(across->Next));
}

TEST_F(Design, ZonesAndTheRootArea) {
  WidRec *go = Button(root, "go", {100, 100, 160, 130});
  Show();
  DispSetCommand(MODE_ACTION);
  // The button is 60 x 30. Points near a corner or an edge pick the handle of that side, and the
  // middle moves the widget.
  struct Case {
    int x, y, mode;
  } cases[] = {
      {30, 15, MODE_POSITION},   {5, 5, HANDLE_TOP_LEFT},     {30, 3, HANDLE_TOP},
      {55, 3, HANDLE_TOP_RIGHT}, {55, 15, HANDLE_RIGHT},      {55, 25, HANDLE_BOTTOM_RIGHT},
      {30, 25, HANDLE_BOTTOM},   {5, 25, HANDLE_BOTTOM_LEFT}, {5, 15, HANDLE_LEFT}};
  for (const Case &c : cases) {
    quontest::PointerTo(go->Live, c.x, c.y);
    EXPECT_EQ(c.mode, DispGetMode()) << c.x << "," << c.y;
  }
  quontest::PointerTo(Area(root), 300, 250);
  // The root's free area counts as the root's own Self record, but no zone belongs to it.
  EXPECT_EQ(root->Self, DispState()->pointerWidget);
  EXPECT_EQ(MODE_NONE, DispGetMode());
  quontest::ButtonDown(1);
  EXPECT_EQ(0, DispState()->busy) << "button 1 over the root's free area does nothing";
  quontest::ButtonUp(1);
  EXPECT_EQ(nullptr, root->Widgets->Next);
}

TEST_F(Design, AHorizontalSeparatorHasOnlyLeftRightAndMoveZones) {
  Show();
  WidRec *line = Put(root, W("line", 7));
  // This live widget is made by hand, not by a message, so the test itself must store the record
  // as user data and add the crossing handlers; without these the pointer would not lead to the
  // record.
  line->Live =
      XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, Area(root), XmNx, 100, XmNy, 200,
                              XmNwidth, 90, XmNheight, 6, XmNuserData, line, nullptr);
  VisAddCrossingHandlers(line->Live);
  quontest::Pump();
  DispSetCommand(MODE_ACTION);
  // The line is 90 x 6. At 1 and at 5 down the mode is the same, so the height plays no part and
  // only the place along the line decides.
  struct Case {
    int x, y, mode;
  } cases[] = {{5, 1, HANDLE_LEFT},    {5, 5, HANDLE_LEFT},   {45, 1, MODE_POSITION},
               {45, 5, MODE_POSITION}, {85, 1, HANDLE_RIGHT}, {85, 5, HANDLE_RIGHT}};
  for (const Case &c : cases) {
    quontest::PointerTo(line->Live, c.x, c.y);
    EXPECT_EQ(line, DispState()->pointerWidget);
    EXPECT_EQ(c.mode, DispGetMode()) << c.x << "," << c.y;
  }
}

TEST_F(Design, MovesAWidgetOnTheGrid) {
  WidRec *go = Button(root, "go", {100, 100, 160, 130});
  Show();
  DispSetCommand(MODE_ACTION);
  quontest::PointerTo(go->Live, 30, 15);
  quontest::ButtonDown(1);
  EXPECT_EQ(1, DispState()->busy);
  EXPECT_FALSE(XtIsManaged(go->Live)) << "hidden while it moves";
  EXPECT_EQ(0, DispSetCommand(MODE_EDIT)) << "no command during an operation";
  // The button was grabbed 30,15 inside, so the pointer at 233,72 asks for 203,57, which snaps to
  // 200,60. The size of 60 x 30 is kept, giving 260,90 for the other corner.
  quontest::PointerTo(Area(root), 233, 72);
  EXPECT_EQ((Rect{200, 60, 260, 90}),
            (Rect{DispState()->left, DispState()->top, DispState()->right, DispState()->bottom}));
  quontest::ButtonUp(1);
  EXPECT_EQ(0, DispState()->busy);
  EXPECT_EQ((Rect{200, 60, 260, 90}), Edges(go));
  EXPECT_TRUE(XtIsManaged(go->Live));
  EXPECT_EQ((Rect{200, 60, 260, 90}), LiveRect(go->Live));
  EXPECT_EQ(PURPOSE_MODE, DispGetCommand()) << "the refused command changed nothing";

  /* Entering it again keeps the geometry the live widget shows. */
  quontest::PointerTo(go->Live, 30, 15);
  EXPECT_EQ((Rect{200, 60, 260, 90}), Edges(go));
}

// A move or a resize whose button comes up outside the preview ends there
// as it would have at its last place over the preview: the widget shows at
// the snapped rectangle, one undo snapshot is taken, and the next drag is a
// drag of its own.
TEST_F(Design, ADragReleasedOutsideThePreviewEnds) {
  WidRec *go = Button(root, "go", {100, 100, 160, 130});
  WidRec *wide = Button(root, "wide", {100, 200, 160, 230});
  Show();
  /* Another window of the builder beside the preview. */
  Widget beside = XtVaAppCreateShell("Beside", "Quon", topLevelShellWidgetClass, quontest::Dpy(),
                                     XmNx, 600, XmNy, 40, XmNwidth, 100, XmNheight, 100, nullptr);
  // The shell's window is covered by a form, which gives the pointer an ordinary widget window to
  // be released over.
  Widget besideForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, beside, XmNwidth, 100,
                                              XmNheight, 100, nullptr);
  XtRealizeWidget(beside);
  ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(besideForm); }));
  DispSetCommand(MODE_ACTION);
  // In the moves the grab point 30,15 is taken off the last point over the root: 333,72 gives
  // 303,57 and so 300,60. In the resize the right edge follows the pointer's travel of 49 pixels,
  // from 160 to 209, which snaps to 210.
  struct Case {
    const char *what;
    WidRec *w;
    int x, y;        /* pressed at this point of the button */
    int tx, ty;      /* the last point over the root form */
    Widget released; /* over this window, else off every window */
    Rect after;
  } cases[] = {
      {"move", go, 30, 15, 233, 72, nullptr, {200, 60, 260, 90}},
      {"resize", wide, 58, 15, 207, 215, nullptr, {100, 200, 210, 230}},
      {"move over another window", go, 30, 15, 333, 72, besideForm, {300, 60, 360, 90}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Without this a snapshot left by the previous case could satisfy the check of pendingUndo at
    // the end.
    DispClearUndo();
    quontest::PointerTo(c.w->Live, c.x, c.y);
    quontest::ButtonDown(1);
    ASSERT_EQ(1, DispState()->busy);
    quontest::PointerTo(Area(root), c.tx, c.ty);
    if (c.released)
      quontest::PointerTo(c.released, 50, 50);
    else
      quontest::PointerTo(Area(root), 1100, 900);
    quontest::ButtonUp(1);
    EXPECT_EQ(0, DispState()->busy);
    EXPECT_EQ(c.after, Edges(c.w));
    EXPECT_TRUE(XtIsManaged(c.w->Live));
    EXPECT_EQ(c.after, LiveRect(c.w->Live));
    EXPECT_NE(nullptr, DispState()->pendingUndo);
  }
  /* The next drag ends where it is released. */
  quontest::PointerTo(go->Live, 30, 15);
  quontest::ButtonDown(1);
  EXPECT_EQ(1, DispState()->busy);
  // 333,22 less the grab offset is 303,7, snapped to 300,10. A leftover of the earlier drags would
  // show up as another place.
  quontest::PointerTo(Area(root), 333, 22);
  quontest::ButtonUp(1);
  EXPECT_EQ(0, DispState()->busy);
  EXPECT_EQ((Rect{300, 10, 360, 40}), Edges(go));
  EXPECT_EQ((Rect{300, 10, 360, 40}), LiveRect(go->Live));
  // TearDown destroys only the preview shell, so this second shell has to go here.
  XtDestroyWidget(beside);
}

TEST_F(Design, DropsOntoWidgetsAreRefused) {
  WidRec *go = Button(root, "go", {100, 100, 160, 130});
  WidRec *other = Button(root, "other", {200, 100, 260, 130});
  Show();
  DispSetCommand(MODE_ACTION);
  /* Onto free area, but the rectangle overlaps the other button. */
  Drag(go->Live, 30, 15, Area(root), {{150, 40}, {195, 115}});
  // 195,115 less the grab offset is 165,100, snapped to 170,100. The button would reach to 230 and
  // cut into the other one, which begins at 200, so it returns to its old place.
  EXPECT_EQ((Rect{100, 100, 160, 130}), Edges(go));
  EXPECT_TRUE(XtIsManaged(go->Live));
  EXPECT_EQ((Rect{100, 100, 160, 130}), LiveRect(go->Live));
  /* With the pointer over the other button. */
  Drag(go->Live, 30, 15, other->Live, {{5, 5}, {10, 10}});
  EXPECT_EQ((Rect{100, 100, 160, 130}), Edges(go));
  EXPECT_TRUE(XtIsManaged(go->Live));
  /* A shared edge is no overlap. */
  Drag(go->Live, 30, 15, Area(root), {{150, 40}, {170, 115}});
  // 170 less 30 puts the left edge at 140 and the right edge at 200, exactly where the other
  // button begins.
  EXPECT_EQ((Rect{140, 100, 200, 130}), Edges(go));
  /* With "Allow overlap" the drop succeeds over free area. */
  DispSetOverlapAllowed(1);
  // The drop gives 170,110 to 230,140, which does overlap the other button; the pointer itself, at
  // 195, is still left of it and so over free area.
  Drag(go->Live, 30, 15, Area(root), {{200, 40}, {195, 122}});
  EXPECT_EQ((Rect{170, 110, 230, 140}), Edges(go));
}

TEST_F(Design, MovingIntoAnotherContainerDropsTheAttachments) {
  CtRec *sub = Sub(root, Form("sub", WT_STATIC, 20, 150, 220, 290));
  WidRec *go = Button(root, "go", {100, 20, 160, 50});
  WidRec *other = Button(root, "other", {200, 20, 260, 50});
  go->Att[ATT_LEFT] = DBG_NEW(AttRec);
  go->Att[ATT_LEFT]->Type = ATTACH_FORM;
  other->Att[ATT_LEFT] = DBG_NEW(AttRec);
  other->Att[ATT_LEFT]->Type = ATTACH_WIDGET;
  // A widget attachment names its partner by ID. Once go leaves the root, this name would point to
  // a widget that is no sibling any more, whereas the attachment to the form stays valid.
  other->Att[ATT_LEFT]->WidId = S("go");
  other->Att[ATT_TOP] = DBG_NEW(AttRec);
  other->Att[ATT_TOP]->Type = ATTACH_FORM;
  Show();
  DispSetCommand(MODE_POSITION);
  quontest::PointerTo(go->Live, 30, 15);
  EXPECT_EQ(MODE_POSITION, DispGetMode());
  Drag(go->Live, 30, 15, Area(sub), {{40, 30}, {64, 43}});
  EXPECT_EQ(sub, go->Owner);
  // The record must leave one list and enter the other: go is now the head in sub, and other is
  // alone in the root.
  EXPECT_EQ(go, sub->Widgets);
  EXPECT_EQ(other, root->Widgets);
  EXPECT_EQ(nullptr, other->Next);
  for (AttRec *a : go->Att) EXPECT_EQ(nullptr, a);
  EXPECT_EQ(nullptr, other->Att[ATT_LEFT]) << "the sibling's attachment to it";
  EXPECT_NE(nullptr, other->Att[ATT_TOP]) << "other attachments stay";
  // Edges are relative to the new container: 64,43 in sub less the grab offset 30,15 is 34,28,
  // snapped to 30,30.
  EXPECT_EQ((Rect{30, 30, 90, 60}), Edges(go));
  ASSERT_NE(nullptr, go->Live);
  // Xt fixes a widget's parent at creation, so a change of container needs a new live widget.
  EXPECT_EQ(Area(sub), XtParent(go->Live)) << "rebuilt in its new container";
  EXPECT_TRUE(XtIsManaged(go->Live));
  EXPECT_EQ((Rect{30, 30, 90, 60}), LiveRect(go->Live));
  /* The old live widget is gone from the root form. */
  WidgetList children = nullptr;
  Cardinal n = 0;
  XtVaGetValues(Area(root), XmNchildren, &children, XmNnumChildren, &n, nullptr);
  for (Cardinal i = 0; i < n; i++) {
    XtPointer data = nullptr;
    XtVaGetValues(children[i], XmNuserData, &data, nullptr);
    // Xt destroys in two phases, so the old widget may still be among the children;
    // being_destroyed tells it from one that was left behind.
    EXPECT_FALSE(data == go && !children[i]->core.being_destroyed);
  }
}

TEST_F(Design, MovesAFramedContainerAndDropsOneIntoAnother) {
  CtRec *sub = Sub(root, Form("sub", WT_STATIC, 20, 150, 220, 290));
  CtRec *box = Sub(root, Form("box", WT_STATIC, 250, 20, 350, 80));
  sub->ShowFrame = box->ShowFrame = 1;
  Show();
  DispSetCommand(MODE_POSITION);
  // The grab point is converted to root coordinates because the frame around the area may shift it
  // from the record's edges.
  auto [x, y] = Translate(Area(sub), 100, 70, Area(root));
  quontest::PointerTo(Area(sub), 100, 70);
  EXPECT_EQ(MODE_POSITION, DispGetMode());
  quontest::ButtonDown(1);
  EXPECT_FALSE(XtIsManaged(sub->Frame->Live)) << "the frame is hidden while it moves";
  quontest::PointerTo(Area(root), x + 53, y - 24);
  quontest::ButtonUp(1);
  // The left edge goes from 20 to 73 and the top from 150 to 126, which snap to 70 and 130; the
  // size of 200 x 140 is kept.
  EXPECT_EQ((Rect{70, 130, 270, 270}), Edges(sub->Self));
  EXPECT_TRUE(XtIsManaged(sub->Frame->Live));
  // The record's edges describe the frame's place in the root, so the frame's window is measured
  // and not the area inside it.
  quontest::Geometry g = quontest::WindowGeometry(sub->Frame->Live);
  EXPECT_EQ(70, g.x);
  EXPECT_EQ(130, g.y);

  /* Into the other container: the preview is rebuilt with the box inside. */
  Drag(Area(box), 50, 30, Area(sub), {{60, 40}, {80, 60}});
  // All links must agree after the drop: the box knows its new parent, heads the list of sub, and
  // no longer follows sub in the root's list.
  EXPECT_EQ(sub, box->Parent);
  EXPECT_EQ(box, sub->Subs);
  EXPECT_EQ(sub, root->Subs);
  EXPECT_EQ(nullptr, sub->Next);
  ASSERT_NE(nullptr, box->Frame->Live);
  EXPECT_EQ(Area(sub), XtParent(box->Frame->Live));
  // The edges now count from the corner of sub, and the size of 100 x 60 is unchanged.
  EXPECT_EQ((Rect{30, 30, 130, 90}), Edges(box->Self));
  EXPECT_EQ(0, DispState()->busy);
  /* The rebuilt preview follows the pointer again. */
  quontest::PointerTo(Area(root), 380, 10);
  EXPECT_EQ(root->Self, DispState()->pointerWidget);
}

TEST_F(Design, PlacesANewContainer) {
  Show();
  DispSetNewType(WT_STATIC);
  DispSetCommand(MODE_NEW);
  Drag(Area(root), 103, 98, Area(root), {{150, 150}, {297, 203}});
  // A placed container is linked under Subs and not under Widgets. Its edges come from 103,98 and
  // 297,203, snapped to 100,100 and 300,200.
  CtRec *ct = root->Subs;
  ASSERT_NE(nullptr, ct) << "linked into the root";
  EXPECT_EQ(root, ct->Parent);
  EXPECT_EQ(WT_STATIC, ct->Self->Typ);
  EXPECT_EQ((Rect{100, 100, 300, 200}), Edges(ct->Self));
  ASSERT_NE(nullptr, ct->Frame);
  ASSERT_NE(nullptr, ct->Frame->Live);
  EXPECT_TRUE(XtIsManaged(ct->Frame->Live));
  EXPECT_EQ(Area(root), XtParent(ct->Frame->Live));
  EXPECT_TRUE(ct->Self->ID && *ct->Self->ID);
  /* A push button goes into it. */
  DispSetNewType(WT_PUSH);
  DispSetCommand(MODE_NEW);
  Drag(Area(ct), 11, 11, Area(ct), {{71, 41}});
  ASSERT_NE(nullptr, ct->Widgets);
  // The edges count from the corner of the new container, whose grid is 10 as well: 11,11 becomes
  // 10,10 and 71,41 becomes 70,40.
  EXPECT_EQ((Rect{10, 10, 70, 40}), Edges(ct->Widgets));
  EXPECT_EQ(Area(ct), XtParent(ct->Widgets->Live));
}

// Drawn into a radio box, a toggle button is taken and a push button is
// refused; drawn into a paned window, a widget becomes its pane.
TEST_F(Design, RadioBoxesTakeTogglesAndPanedWindowsAppendPanes) {
  CtRec *radio = Sub(root, Form("radio", WT_RADIO_NEW, 20, 20, 180, 140));
  CtRec *panes = Sub(root, Form("panes", WT_PANED, 200, 20, 380, 280));
  Show();
  ASSERT_NE(nullptr, Area(radio));
  ASSERT_NE(nullptr, Area(panes));
  auto count = [](CtRec *ct) {
    int n = 0;
    for (WidRec *w = ct->Widgets; w; w = w->Next) n++;
    return n;
  };
  // The cases build on each other: the count of 1 after the push button is the toggle placed
  // before it, so a push button that got in would make it 2.
  struct Case {
    CtRec *ct;
    int type;
    int widgets; /* in the container afterwards */
  } cases[] = {
      {radio, WT_TOGGLE, 1}, {radio, WT_PUSH, 1}, {panes, WT_PUSH, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.ct == radio ? " into the radio box" : " into the panes"));
    DispSetNewType(c.type);
    ASSERT_EQ(1, DispSetCommand(MODE_NEW));
    Widget area = Area(c.ct);
    // The live size is read for each case, since a manager may lay itself out differently from its
    // record, and the points are counted back from the bottom right corner.
    int w = static_cast<int>(quontest::WindowGeometry(area).width);
    int h = static_cast<int>(quontest::WindowGeometry(area).height);
    Drag(area, w - 12, h - 12, area, {{w - 6, h - 8}, {w - 2, h - 2}});
    EXPECT_EQ(0, DispState()->busy);
    EXPECT_EQ(c.widgets, count(c.ct));
  }
  EXPECT_EQ(WT_TOGGLE, radio->Widgets->Typ);
  ASSERT_EQ(1, PaneCount(panes->Self));
  // The pane order is kept apart from the list of widgets, so a new widget has to be entered in
  // both.
  EXPECT_EQ(panes->Widgets, GetPaneOrder(panes->Self)[0]);
  EXPECT_EQ(XtParent(panes->Widgets->Live), Area(panes));
}

TEST_F(Design, UndoPutsAMovedButtonBack) {
  // No pointer to the button is kept, because the records of the dialog are exchanged by the undo.
  Button(root, "go", {100, 100, 160, 130});
  Show();
  DispSetCommand(MODE_ACTION);
  Drag(root->Widgets->Live, 30, 15, Area(root), {{233, 72}});
  ASSERT_EQ((Rect{200, 60, 260, 90}), Edges(root->Widgets));
  ASSERT_NE(nullptr, DispState()->pendingUndo);
  DispUndo();
  // The snapshot is used up by the undo, so a second one would find nothing pending.
  EXPECT_EQ(nullptr, DispState()->pendingUndo);
  root = dlg->Containers; /* the snapshot took the tree's place */
  WidRec *go = root->Widgets;
  ASSERT_NE(nullptr, go);
  EXPECT_EQ((Rect{100, 100, 160, 130}), Edges(go));
  ASSERT_NE(nullptr, go->Live);
  EXPECT_EQ((Rect{100, 100, 160, 130}), LiveRect(go->Live));
  XtPointer data = nullptr;
  // The rebuilt live widget must carry the record of the restored tree; a pointer to the former
  // one would lead crossing events to a record the dialog no longer holds.
  XtVaGetValues(go->Live, XmNuserData, &data, nullptr);
  EXPECT_EQ(go, data);
}

TEST_F(Design, UndoLabels) {
  // The language applies to the whole process, so the test puts back the one it found.
  int language = GetLanguage();
  SetLanguage(0);
  EXPECT_EQ("Undo Position go", DispUndoLabel(MODE_POSITION, "go"));
  EXPECT_EQ("Undo Size form1", DispUndoLabel(MODE_SIZE, "form1"));
  EXPECT_EQ("Undo Delete go", DispUndoLabel(MODE_KILL, "go"));
  // Select has a fixed label without the widget's name, and a code without a label of its own,
  // such as New, gives the bare word.
  EXPECT_EQ("Undo Position alignment", DispUndoLabel(MODE_SELECT, "go"));
  EXPECT_EQ("Undo", DispUndoLabel(MODE_NEW, "go"));
  SetLanguage(language);
}

TEST_F(Design, ButtonTwoEditsTheWidget) {
  WidRec *go = Button(root, "go", {100, 100, 160, 130});
  Show();
  DispSetCommand(MODE_POSITION);
  quontest::PointerTo(go->Live, 30, 15);
  quontest::ButtonClick(2);
  // Button 2 turns the Position command into Edit and forgets the widget under the pointer.
  EXPECT_EQ(PURPOSE_EDIT, DispGetCommand());
  EXPECT_EQ(nullptr, DispState()->pointerWidget);
  EXPECT_EQ(0, IsAttrDialogBusy()) << "no dialog opened: the busy mark is cleared again";
  EXPECT_EQ((Rect{100, 100, 160, 130}), Edges(go));
}

TEST_F(Design, ResizeKeepsTheMinimumAndStopsAtNeighbours) {
  WidRec *go = Button(root, "go", {100, 100, 130, 130});
  WidRec *below = Button(root, "below", {100, 160, 160, 190});
  Show();
  DispSetCommand(MODE_ACTION);
  /* Right handle to the left: never narrower than 10. */
  quontest::PointerTo(go->Live, 25, 15);
  ASSERT_EQ(HANDLE_RIGHT, DispGetMode());
  // The press is 5 pixels inside the right edge. At 104 the edge would be at 109, snapped to 110,
  // which leaves the width of 10; at 98 it would be at 103, snapped to 100, and that step is not
  // taken.
  Drag(go->Live, 25, 15, Area(root), {{104, 115}, {98, 115}});
  EXPECT_EQ((Rect{100, 100, 110, 130}), Edges(go));
  EXPECT_EQ((Rect{100, 100, 110, 130}), LiveRect(go->Live));

  /* Bottom-right: a step below the minimum is dropped whole, also its
     vertical part. */
  go->Right = 130;
  MsgGuard m;
  ClassMessage(MSG_SET_POSITION, nullptr, go, m.get());
  quontest::Pump();
  quontest::PointerTo(go->Live, 25, 25);
  ASSERT_EQ(HANDLE_BOTTOM_RIGHT, DispGetMode());
  quontest::ButtonDown(1);
  // Across, the edge would go to 100 and leave no width. The step down by 25 would be possible by
  // itself, yet neither edge moves.
  quontest::PointerTo(Area(root), 95, 150);
  EXPECT_EQ((Rect{100, 100, 130, 130}),
            (Rect{DispState()->left, DispState()->top, DispState()->right, DispState()->bottom}));
  /* Into the button below: the bottom stays at its last free place while
     the right edge follows. */
  quontest::PointerTo(Area(root), 185, 175);
  quontest::ButtonUp(1);
  // The pointer travelled 60 right and 50 down from the press. The right edge reaches 190, but a
  // bottom of 180 would cover the button that begins at 160, so it stays at 130.
  EXPECT_EQ((Rect{100, 100, 190, 130}), Edges(go));
  EXPECT_EQ((Rect{100, 100, 190, 130}), LiveRect(go->Live));
  EXPECT_EQ((Rect{100, 160, 160, 190}), Edges(below));
}

TEST_F(Design, DynamicFormKeepsAResizedWidgetsSize) {
  // The type is changed before Show, because the preview is built from the record.
  root->Self->Typ = WT_DYNAMIC;
  SetPayloadInt(root->Self, 0, 40); /* fraction base: grid 10 x 7 */
  WidRec *go = Button(root, "go", {100, 100, 160, 130});
  Show();
  DispSetCommand(MODE_ACTION);
  quontest::PointerTo(go->Live, 55, 25);
  ASSERT_EQ(HANDLE_BOTTOM_RIGHT, DispGetMode());
  EXPECT_EQ(10.0, DispState()->gridX);
  // 300 / 40 is 7.5, so the spacing is cut to a whole number and not rounded up.
  EXPECT_EQ(7.0, DispState()->gridY);
  Drag(go->Live, 55, 25, Area(root), {{150, 140}, {200, 150}});
  // From the press at 155,125 to 200,150 the pointer travels 45 and 25. The right edge goes to
  // 205, snapped to 210 on the grid of 10, and the bottom to 155, snapped to 154, which is 22
  // times 7.
  EXPECT_EQ((Rect{100, 100, 210, 154}), Edges(go));
  EXPECT_EQ((Rect{100, 100, 210, 154}), LiveRect(go->Live));
  /* Entering it copies the live geometry back: the size was applied. */
  quontest::PointerTo(go->Live, 30, 15);
  EXPECT_EQ(go, DispState()->pointerWidget);
  EXPECT_EQ((Rect{100, 100, 210, 154}), Edges(go));
}

TEST_F(Design, TestModeIgnoresThePointer) {
  WidRec *go = Button(root, "go", {100, 100, 160, 130});
  Show();
  ASSERT_EQ(1, DispSetCommand(MODE_TEST));
  EXPECT_EQ(MODE_TEST, DispGetMode());
  // With the Action command this same drag moves the button to 200,60; here the record must not
  // change.
  Drag(go->Live, 30, 15, Area(root), {{233, 72}});
  EXPECT_EQ((Rect{100, 100, 160, 130}), Edges(go));
  EXPECT_EQ(0, DispState()->busy);
  EXPECT_EQ(nullptr, DispState()->pointerWidget) << "not even entering is seen";
  DispSetCommand(MODE_ACTION);
  EXPECT_NE(MODE_TEST, DispGetMode()) << "the next command leaves test mode at once";
}

TEST_F(Design, MotionKindsAndModifiers) {
  Show();
  DispSetCommand(MODE_POSITION);
  // The handlers are called directly with an event in which just the type, the point and the state
  // are filled in. The value 11 serves as a mark: pointerX takes it only once a motion is let
  // through.
  XEvent ev{};
  ev.xmotion.type = MotionNotify;
  ev.xmotion.x = 11;
  ev.xmotion.y = 12;
  ev.xmotion.state = ShiftMask;
  DispMotionEH(Area(root), nullptr, &ev, nullptr);
  EXPECT_NE(11, DispState()->pointerX) << "motion with Shift held is not dispatched";
  ev.xmotion.state = Button1Mask | Button2Mask;
  DispButtonMotionEH(Area(root), nullptr, &ev, nullptr);
  EXPECT_NE(11, DispState()->pointerX) << "nor with two buttons";
  ev.xmotion.state = Button2Mask;
  DispButtonMotionEH(Area(root), nullptr, &ev, nullptr);
  EXPECT_EQ(11, DispState()->pointerX);
  EXPECT_EQ(MODE_ACTION, DispState()->command) << "button-2 motion turns the command to Action";
}

TEST_F(Design, FreeingTheWidgetUnderThePointerForgetsIt) {
  WidRec *go = Button(root, "go", {100, 100, 160, 130});
  Show();
  DispSetCommand(MODE_ACTION);
  quontest::PointerTo(go->Live, 30, 15);
  ASSERT_EQ(go, DispState()->pointerWidget);
  // The order matters: the live widget goes first, then the record leaves its container's list,
  // and only then is it freed, so nothing reachable points to freed memory.
  XtDestroyWidget(go->Live);
  ASSERT_EQ(1, UnlinkWidget(go));
  FreeWidget(go);
  // The controller keeps a bare pointer to the record. If freeing did not clear it, the press
  // below would work on freed memory.
  EXPECT_EQ(nullptr, DispState()->pointerWidget);
  quontest::Pump();
  EXPECT_EQ(1, DispDispatch(Area(root), 30, 15, 0, DISP_B1_PRESS));
  EXPECT_EQ(0, DispState()->busy) << "a press then does nothing";
}

TEST_F(Design, ScalesADynamicContainerWithResize) {
  // This works on the records alone; no preview is shown.
  CtRec *dyn = Sub(root, Form("dyn", WT_DYNAMIC, 0, 0, 200, 100));
  WidRec *child = Button(dyn, "child", {10, 10, 50, 30});
  DispScaleContainer(dyn, 0, 0, 400, 200);
  EXPECT_EQ((Rect{10, 10, 50, 30}), Edges(child)) << "without Resize nothing is scaled";
  SetPayloadInt(dyn->Self, 1, 1);
  // The factors are 400 / 200 and 200 / 100, both 2, so the child's 10,10 to 50,30 becomes 20,20
  // to 100,60. They come out so only because the call without Resize left the container's own
  // edges alone too.
  DispScaleContainer(dyn, 0, 0, 400, 200);
  EXPECT_EQ((Rect{0, 0, 400, 200}), Edges(dyn->Self));
  EXPECT_EQ((Rect{20, 20, 100, 60}), Edges(child));
  /* A container without an extent so far is not scaled (no division by 0). */
  dyn->Self->Right = 0;
  dyn->Self->Bottom = 0;
  DispScaleContainer(dyn, 0, 0, 300, 150);
  EXPECT_EQ((Rect{0, 0, 300, 150}), Edges(dyn->Self));
  // The container still takes its new edges, but the child keeps the ones it had.
  EXPECT_EQ((Rect{20, 20, 100, 60}), Edges(child));
}

TEST_F(Design, GeometryText) {
  WidRec *go = Button(root, "go", {100, 100, 160, 130});
  // The text gives width and height, then left and top, then the ID and the resource name; a null
  // resource name drops the last part together with its dash.
  EXPECT_EQ("60x30+100+100 - go - go", DispGeometryText(go, 100, 100, 60, 30));
  DbgFree(go->ResName, "test", 0);
  // The pointer is cleared after the release, or TearDown would free it a second time with the
  // project.
  go->ResName = nullptr;
  EXPECT_EQ("60x30+100+100 - go", DispGeometryText(go, 100, 100, 60, 30));
  // For the root the given 5,7 is replaced by 0,0, while the size is shown as passed.
  EXPECT_EQ("400x300+0+0 - form1 - form1", DispGeometryText(root->Self, 5, 7, 400, 300))
      << "the root shows no position";
  EXPECT_EQ("", DispGeometryText(nullptr, 1, 2, 3, 4));
}

}  // namespace
