// The design area's whole-widget operations on the private Xvfb: the
// selection band and the Alignment dialog, delete, hide, duplicate, the
// clipboard and the paste, and the design undo of these operations.
#include "designer/design_area.h"
#include "types/manager.h"
#include "designer/designer_fixture.h"
#include "editors/alignment.h"
#include "editors/clipboard.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "model/delete.h"
#include "model/undo.h"
#include "support/listtext.h"
#include "support/xtest.h"
#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace designarea;

namespace {

// Type codes that WhatDeleteRefuses gives its records, to reach the cases in which a deletion is
// turned down.
enum { WT_MATRIX = 509, WT_FILE_BOX_ROOT = 2002 };

/* An attachment record of the given type (ATTACH_WIDGET ...) to the
   widget of that ID; none for the form's attachments. */
AttRec *AttTo(int type, const char *id) {
  AttRec *a = DBG_NEW(AttRec);
  a->Type = type;
  a->WidId = id ? S(id) : nullptr;
  return a;
}

/* The shell among the main window's popups whose title is given. */
Widget PopupTitled(const char *title) {
  // Goes through the popup list in the widget's private core part, which is why the two private
  // headers are included. A destroyed shell can stay listed until Xt finishes the destruction, and
  // a popped-down one stays listed as well, so both states are checked. The title belongs to the
  // shell and is not freed. Null means that no such window is on screen.
  Widget main = GetMainWindow();
  if (!main) return nullptr;
  for (Cardinal i = 0; i < main->core.num_popups; i++) {
    Widget shell = main->core.popup_list[i];
    if (shell->core.being_destroyed) continue;
    char *t = nullptr;
    XtVaGetValues(shell, XmNtitle, &t, nullptr);
    if (t && std::string(t) == title && quontest::Viewable(shell)) return shell;
  }
  return nullptr;
}

// Motif answers XmNitems with the list's own table, not a copy, so the lines are turned into
// strings at once and the table is not freed. An empty list gives an empty vector.
std::vector<std::string> ListLines(Widget list) {
  XmStringTable items = nullptr;
  int count = 0;
  XtVaGetValues(list, XmNitems, &items, XmNitemCount, &count, nullptr);
  std::vector<std::string> out;
  for (int i = 0; i < count; i++) out.push_back(XmStringPlainText(items[i]));
  return out;
}

// Joins the identifiers in list order, for example "go,other", so one comparison checks both which
// records are there and their order. It follows Next only: siblings are listed, the contents of
// sub-containers are not.
std::string Ids(WidRec *w) {
  std::string out;
  for (; w; w = w->Next) out += std::string(out.empty() ? "" : ",") + (w->ID ? w->ID : "");
  return out;
}

// Fixture that drives the operations on the design area without the designer window. The
// clipboard, the Alignment dialog and the paste mode are reached through global functions and not
// through the fixture, so what one test leaves there would meet the next one. SetUp therefore
// starts with an empty clipboard, and TearDown closes, ends and empties all three before the base
// class takes the design down.
class Ops : public Design {
 protected:
  void SetUp() override {
    Design::SetUp();
    main_ = quontest::MainWindowForm();
    // The project name shows up in results: a pasted identifier that clashes gets it as a prefix,
    // so "box" becomes "calc_box".
    prj->ProName = S("calc");
    EmptyClipboard();
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT can leave the dialog open. The walk up from a toggle
    // finds its shell, and destroying that removes the whole dialog. The limit of five rounds ends
    // the loop even if a toggle is still reported afterwards.
    for (int i = 0; i < 5 && Alignment_Toggle(0); i++) {
      Widget t = Alignment_Toggle(0);
      while (t && !XtIsShell(t)) t = XtParent(t);
      if (t) XtDestroyWidget(t);
      quontest::Pump();
    }
    // The paste ends before the entries go, since a running paste keeps the clipboard window
    // insensitive and works from one of those entries.
    DispEndPasteMode();
    EmptyClipboard();
    if (Widget w = ClipboardWindow()) ClipboardHide(w, nullptr, nullptr);
    Design::TearDown();
  }
  // Deletes through the clipboard's own callback, which works on Selected, so the first entry is
  // made the selected one each time. The loop ends only when First becomes null and thus relies on
  // each call removing an entry.
  static void EmptyClipboard() {
    ClipboardHead *head = ClipboardGetHead();
    while (head && head->First) {
      head->Selected = head->First;
      ClipboardDeleteSelected(nullptr, nullptr, nullptr);
    }
  }
  /* Selects the clipboard's list line at the 1-based position. */
  static void SelectLine(int pos) {
    // The True makes Motif run the list's selection callback, as a user's click would;
    // ClipboardPaste and ClipboardDeleteSelected, called next, act on the entry chosen this way.
    // The clipboard window must have been created by ClipboardShow before.
    Widget list = XtNameToWidget(ClipboardWindow(), "*list1");
    XmListSelectPos(list, pos, True);
  }
  /* Shows the clipboard away from the preview and selects its first line. */
  static void ShowClipboardAside() {
    // A failed ASSERT in a helper leaves only the helper, so the calling test would go on. The
    // position is set after showing, and the pump lets the move happen before a test sends the
    // pointer to the preview. Callers choose their line with SelectLine.
    ASSERT_EQ(1, ClipboardShow());
    XtVaSetValues(ClipboardWindow(), XmNx, 800, XmNy, 0, nullptr);
    quontest::Pump();
  }
  /* A band dragged over the container from one point to another. */
  void Band(CtRec *ct, int x0, int y0, int x1, int y1) {
    // The coordinates are relative to the container's own area. The drag passes through the
    // midpoint, so there is pointer motion before the end point: from (200,180) to (150,120) it
    // goes by way of (175,150). The corners may come in either order.
    DispSetCommand(MODE_SELECT);
    Drag(Area(ct), x0, y0, Area(ct), {{(x0 + x1) / 2, (y0 + y1) / 2}, {x1, y1}});
  }
  Widget main_ = nullptr;
};

// Copies the null-terminated selection into a vector, so that tests can compare it as a whole. No
// selection at all and an array holding just the terminator both give an empty vector.
std::vector<WidRec *> Selection() {
  std::vector<WidRec *> out;
  for (WidRec **p = DispState()->selection; p && *p; p++) out.push_back(*p);
  return out;
}

/* ---- selection band ------------------------------------------------------ */

TEST_F(Ops, BandSelectsWhatItTouches) {
  WidRec *a = Button(root, "a", {100, 100, 160, 130});
  WidRec *b = Button(root, "b", {250, 100, 310, 130});
  CtRec *sub = Sub(root, Form("sub", WT_STATIC, 20, 200, 120, 260));
  Show();
  // Touching is enough, enclosing is not needed. The second band is drawn from bottom right to top
  // left and covers 150 to 200 by 120 to 180, which meets "a" only in the corner 150 to 160 by 120
  // to 130. The last band runs from 110 to 280 across and from 20 to 250 down, so it cuts all
  // three.
  struct Case {
    Rect band;
    std::vector<WidRec *> selected;
    const char *what;
  } cases[] = {
      {{10, 10, 90, 90}, {}, "empty area"},
      {{200, 180, 150, 120}, {a}, "clipping a corner"},
      {{90, 90, 320, 140}, {a, b}, "enclosing two"},
      {{110, 20, 280, 250}, {a, b, sub->Self}, "widgets first, then sub-containers"},
  };
  for (const Case &c : cases) {
    Band(root, c.band.l, c.band.t, c.band.r, c.band.b);
    EXPECT_EQ(c.selected, Selection()) << c.what;
    // The dialog has to appear exactly when the band caught something; a band over empty area
    // opens none.
    EXPECT_EQ(!c.selected.empty(), PopupTitled("Alignment") != nullptr) << c.what;
    if (Widget dialog = PopupTitled("Alignment")) {
      quontest::Geometry g = quontest::WindowGeometry(dialog);
      EXPECT_EQ(520u, g.width);
      EXPECT_EQ(228u, g.height);
      // Closed in every round that opened it, so the next round's check for the popup sees only
      // what its own band brought up.
      Alignment_CancelCb(Alignment_Toggle(0), nullptr, nullptr);
      quontest::Pump();
    }
  }
}

/* ---- alignment dialog --------------------------------------------------------- */

TEST_F(Ops, AlignmentTogglesExcludeEachOther) {
  Button(root, "a", {100, 100, 160, 130});
  Show();
  // The toggles in pressed are clicked in order, set lists those that must be on afterwards, and
  // edge is what OK must store in alignEdge: 0 for no edge, 1 for top, 3 for left, 4 for right. A
  // new edge replaces the old one. Vertical spacing excludes both the top edge and horizontal
  // spacing, and the later click wins, which is why one pair is tried in both orders. Same width
  // and same height go with the others.
  struct Case {
    std::vector<int> pressed;
    std::vector<int> set;
    int edge;
  } cases[] = {
      {{ALIGN_TOGGLE_TOP, ALIGN_TOGGLE_LEFT}, {ALIGN_TOGGLE_LEFT}, 3},
      {{ALIGN_TOGGLE_TOP, ALIGN_TOGGLE_SPACE_HORIZONTAL, ALIGN_TOGGLE_SAME_WIDTH},
       {ALIGN_TOGGLE_TOP, ALIGN_TOGGLE_SPACE_HORIZONTAL, ALIGN_TOGGLE_SAME_WIDTH}, 1},
      {{ALIGN_TOGGLE_TOP, ALIGN_TOGGLE_SPACE_VERTICAL}, {ALIGN_TOGGLE_SPACE_VERTICAL}, 0},
      {{ALIGN_TOGGLE_SPACE_VERTICAL, ALIGN_TOGGLE_TOP}, {ALIGN_TOGGLE_TOP}, 1},
      {{ALIGN_TOGGLE_SPACE_VERTICAL, ALIGN_TOGGLE_SPACE_HORIZONTAL},
       {ALIGN_TOGGLE_SPACE_HORIZONTAL}, 0},
      {{ALIGN_TOGGLE_BOTTOM, ALIGN_TOGGLE_SAME_HEIGHT, ALIGN_TOGGLE_RIGHT},
       {ALIGN_TOGGLE_SAME_HEIGHT, ALIGN_TOGGLE_RIGHT}, 4},
  };
  for (const Case &c : cases) {
    // Each round opens a new dialog through a new band, which also shows that the choices of the
    // round before are not carried over into the toggles.
    Band(root, 90, 90, 170, 140);
    ASSERT_NE(nullptr, Alignment_Toggle(0));
    for (int i = 0; i < ALIGN_TOGGLES; i++)
      EXPECT_FALSE(XmToggleButtonGetState(Alignment_Toggle(i))) << "unset at opening: " << i;
    for (int t : c.pressed) quontest::Click(Alignment_Toggle(t));
    for (int i = 0; i < ALIGN_TOGGLES; i++) {
      bool expected = std::find(c.set.begin(), c.set.end(), i) != c.set.end();
      EXPECT_EQ(expected, XmToggleButtonGetState(Alignment_Toggle(i)) != 0) << i;
    }
    // The OK button is looked up by name three levels above the toggle, so this line depends on
    // how the dialog nests its widgets.
    Widget ok = XtNameToWidget(XtParent(XtParent(XtParent(Alignment_Toggle(0)))), "pushButton");
    Alignment_OkCb(ok, DispState(), nullptr);
    quontest::Pump();
    EXPECT_EQ(c.edge, DispState()->alignEdge);
    EXPECT_EQ(nullptr, Alignment_Toggle(0)) << "OK closes the dialog";
    // OK can leave a snapshot behind for the undo; it is dropped so that the next round starts
    // without one.
    DispClearUndo();
  }
}

TEST_F(Ops, PicturesAreDistinct32By32Images) {
  std::vector<std::string> seen;
  for (int i = 0; i < ALIGN_TOGGLES; i++) {
    // The data is in XPM form: string 0 holds width, height, number of colours and characters per
    // pixel, strings 1 to 5 define the five colours, and the 32 pixel rows start at string 6.
    const char *const *data = Alignment_PictureData(i);
    ASSERT_NE(nullptr, data);
    EXPECT_STREQ("32 32 5 1", data[0]);
    std::string rows;
    for (int r = 0; r < 32; r++) {
      EXPECT_EQ(32u, strlen(data[6 + r]));
      rows += data[6 + r];
    }
    EXPECT_NE(std::string::npos, rows.find('k')) << "guide lines and arrows are black";
    // All the rows joined are compared with every earlier picture, so two toggles sharing one
    // image would fail here.
    EXPECT_EQ(seen.end(), std::find(seen.begin(), seen.end(), rows)) << i;
    seen.push_back(rows);
  }
  EXPECT_EQ(nullptr, Alignment_PictureData(ALIGN_TOGGLES));
}

/* ---- alignment -------------------------------------------------------------- */

struct AlignCase {
  // One row of the table for AlignsTheSelection. The edge is 0 for none, 1 top, 2 bottom, 3 left,
  // 4 right; the four values after it are switches. Rectangles are left, top, right, bottom, and
  // after[i] belongs to the same widget as before[i].
  const char *what;
  int edge, sameWidth, sameHeight, spaceVertical, spaceHorizontal;
  std::vector<Rect> before, after;
};

TEST_F(Ops, AlignsTheSelection) {
  // Spacing keeps the outer widgets and evens out the gaps in order of position, not of selection:
  // in the first case the heights 10, 20 and 10 leave 60 of the 100 pixels, so two gaps of 30 put
  // the third widget at 40 to 60. In the last case the widths take 60 of 220, which leaves two
  // gaps of 80 and moves the third widget to 100. Sizes come before edges: 30 to 50 is first
  // widened to 40 pixels, then shifted to end at 140.
  const AlignCase cases[] = {
      {"vertical gaps of 30", 0, 0, 0, 1, 0,
       {{10, 0, 50, 10}, {60, 90, 100, 100}, {120, 30, 160, 50}},
       {{10, 0, 50, 10}, {60, 90, 100, 100}, {120, 40, 160, 60}}},
      {"two are not spaced", 0, 0, 0, 1, 0,
       {{10, 0, 50, 10}, {60, 90, 100, 100}},
       {{10, 0, 50, 10}, {60, 90, 100, 100}}},
      {"left edges", 3, 0, 0, 0, 0,
       {{30, 0, 50, 10}, {10, 40, 40, 60}},
       {{10, 0, 30, 10}, {10, 40, 40, 60}}},
      {"bottom edges", 2, 0, 0, 0, 0,
       {{30, 0, 50, 10}, {100, 40, 140, 60}},
       {{30, 50, 50, 60}, {100, 40, 140, 60}}},
      {"width before edge: right edges of equal widths", 4, 1, 0, 0, 0,
       {{30, 0, 50, 10}, {100, 40, 140, 60}},
       {{100, 0, 140, 10}, {100, 40, 140, 60}}},
      {"same height, then top, then horizontal gaps", 1, 0, 1, 0, 1,
       {{0, 10, 20, 20}, {200, 30, 220, 60}, {40, 0, 60, 5}},
       {{0, 0, 20, 30}, {200, 0, 220, 30}, {100, 0, 120, 30}}},
  };
  for (const AlignCase &c : cases) {
    std::vector<WidRec *> ws;
    for (size_t i = 0; i < c.before.size(); i++)
      ws.push_back(Button(root, ("w" + std::to_string(i)).c_str(), c.before[i]));
    DesignState *s = DispState();
    // The selection is built by hand and the choices are written straight into the state, so
    // DispAlignSelection is tested on the records alone, with neither a band nor the dialog.
    s->selection = static_cast<WidRec **>(DbgMalloc((ws.size() + 1) * sizeof(WidRec *), __FILE__, __LINE__));
    for (size_t i = 0; i < ws.size(); i++) s->selection[i] = ws[i];
    s->alignEdge = c.edge;
    s->alignSameWidth = c.sameWidth;
    s->alignSameHeight = c.sameHeight;
    s->alignSpaceVertical = c.spaceVertical;
    s->alignSpaceHorizontal = c.spaceHorizontal;
    EXPECT_EQ(1, DispAlignSelection());
    for (size_t i = 0; i < ws.size(); i++) EXPECT_EQ(c.after[i], Edges(ws[i])) << c.what << " " << i;
    // The array goes and the pointer is cleared before the widgets are removed, because removing a
    // widget also takes it out of the current selection and would otherwise work on freed memory.
    DbgFree(s->selection, __FILE__, __LINE__);
    s->selection = nullptr;
    for (WidRec *w : ws) RemoveWidget(w);
    DispClearUndo();
  }
}

TEST_F(Ops, AnAlignedEdgeDropsTheAttachmentsEqualWidthsKeepThem) {
  WidRec *a = Button(root, "a", {30, 0, 50, 10});
  WidRec *b = Button(root, "b", {10, 40, 40, 60});
  a->Att[ATT_TOP] = AttTo(ATTACH_WIDGET, "b");
  b->Att[ATT_LEFT] = AttTo(ATTACH_WIDGET, "a");
  DesignState *s = DispState();
  s->selection = static_cast<WidRec **>(DbgMalloc(3 * sizeof(WidRec *), __FILE__, __LINE__));
  s->selection[0] = a;
  s->selection[1] = b;
  // The first pass changes sizes only and must leave both attachments in place.
  s->alignSameWidth = 1;
  DispAlignSelection();
  EXPECT_NE(nullptr, a->Att[ATT_TOP]);
  EXPECT_NE(nullptr, b->Att[ATT_LEFT]);
  s->alignSameWidth = 0;
  // The second pass aligns left edges. It must clear every side of both widgets, even the top
  // attachment of "a", which has nothing to do with the left edge.
  s->alignEdge = 3;
  DispAlignSelection();
  for (WidRec *w : {a, b})
    for (AttRec *att : w->Att) EXPECT_EQ(nullptr, att);
}

TEST_F(Ops, BandOkAndUndoRestoreTheGeometry) {
  WidRec *a = Button(root, "a", {100, 100, 160, 130});
  WidRec *b = Button(root, "b", {200, 150, 230, 170});
  Show();
  Band(root, 90, 90, 240, 180);
  ASSERT_NE(nullptr, Alignment_Toggle(0));
  // The leftmost edge is 100 and the greatest width 60, so "a" stays as it is and "b" goes from
  // 200 to 230 to 100 to 160, keeping its top and bottom.
  quontest::Click(Alignment_Toggle(ALIGN_TOGGLE_LEFT));
  quontest::Click(Alignment_Toggle(ALIGN_TOGGLE_SAME_WIDTH));
  Alignment_OkCb(Alignment_Toggle(0), DispState(), nullptr);
  quontest::Pump();
  EXPECT_EQ((Rect{100, 100, 160, 130}), Edges(a));
  EXPECT_EQ((Rect{100, 150, 160, 170}), Edges(b));
  // The record has its new edges at once, while the live widget gets there through X events, hence
  // the wait.
  EXPECT_TRUE(quontest::PumpUntil([&] { return LiveRect(b->Live) == (Rect{100, 150, 160, 170}); }));
  ASSERT_NE(nullptr, DispState()->pendingUndo);
  DispUndo();
  // The undo puts a snapshot back, so the widgets are fetched anew from the dialog; pointers taken
  // before it, such as "b", are not relied on.
  CtRec *restored = dlg->Containers;
  ASSERT_NE(nullptr, restored->Widgets);
  EXPECT_EQ((Rect{200, 150, 230, 170}), Edges(restored->Widgets->Next));
  EXPECT_EQ(nullptr, DispState()->pendingUndo);
}

TEST_F(Ops, OkWithNothingSetDropsThePendingSnapshot) {
  WidRec *a = Button(root, "a", {100, 100, 160, 130});
  Show();
  // The snapshot is planted by hand: the test must show that OK with no toggle set removes an
  // existing one, not merely that it takes none.
  DispTakeSnapshot(MODE_POSITION, "a");
  ASSERT_NE(nullptr, DispState()->pendingUndo);
  Band(root, 90, 90, 240, 180);
  Alignment_OkCb(Alignment_Toggle(0), DispState(), nullptr);
  quontest::Pump();
  EXPECT_EQ(nullptr, DispState()->pendingUndo);
  EXPECT_EQ((Rect{100, 100, 160, 130}), Edges(a));
}

TEST_F(Ops, AFreedRecordLeavesTheSelection) {
  WidRec *a = Button(root, "a", {100, 100, 160, 130});
  WidRec *b = Button(root, "b", {200, 100, 260, 130});
  Show();
  Band(root, 90, 90, 270, 140);
  ASSERT_EQ((std::vector<WidRec *>{a, b}), Selection());
  // Removed while the dialog is open. The selection has to close up to "b" alone, or OK would work
  // on a freed record. Aligning a single widget to its own top edge then leaves it where it was.
  RemoveWidget(a);
  EXPECT_EQ((std::vector<WidRec *>{b}), Selection());
  quontest::Click(Alignment_Toggle(ALIGN_TOGGLE_TOP));
  Alignment_OkCb(Alignment_Toggle(0), DispState(), nullptr);
  EXPECT_EQ((Rect{200, 100, 260, 130}), Edges(b));
}

/* ---- delete and hide ---------------------------------------------------------- */

TEST_F(Ops, DeleteDropsAttachmentsAndUndoBringsTheWidgetBack) {
  WidRec *go = Button(root, "go", {100, 100, 160, 130});
  WidRec *other = Button(root, "other", {200, 100, 260, 130});
  other->Att[ATT_LEFT] = AttTo(ATTACH_WIDGET, "go");
  Show();
  DispSetCommand(MODE_KILL);
  // The point lies inside the live button; in this mode a plain click on a widget deletes it, with
  // no dragging.
  quontest::PointerTo(go->Live, 5, 5);
  quontest::ButtonDown(1);
  quontest::ButtonUp(1);
  EXPECT_EQ("other", Ids(root->Widgets));
  EXPECT_EQ(nullptr, other->Att[ATT_LEFT]);
  EXPECT_EQ("Undo Delete go", DispUndoLabel(MODE_KILL, "go"));
  ASSERT_NE(nullptr, DispState()->pendingUndo);
  DispUndo();
  // Read through the dialog again after the undo. The order counts too: "go" is back in front of
  // "other", not at the end.
  EXPECT_EQ("go,other", Ids(dlg->Containers->Widgets));
  EXPECT_EQ(nullptr, DispState()->pendingUndo);
}

TEST_F(Ops, WhatDeleteRefuses) {
  WidRec *matrix = Button(root, "matrix", {100, 100, 160, 130});
  SetPayloadText(matrix, 1, nullptr);  // the push button's label, unknown to a matrix
  matrix->Typ = WT_MATRIX;
  CtRec *box = Sub(root, Form("box", WT_FILE_BOX_ROOT, 0, 0, 100, 50));
  CtRec *work = Sub(box, Form("work", WT_STATIC, 0, 0, 50, 20));
  // Neither the root container nor the container directly inside the file box may go. Both calls
  // must leave the tree as it was.
  DeleteWidget(root->Self);
  DeleteWidget(work->Self);
  EXPECT_EQ(work, box->Subs);
  EXPECT_EQ(box, root->Subs);
  EXPECT_EQ(nullptr, DispState()->pendingUndo) << "a refusal takes no snapshot";
  // The matrix is refused as well, but here the user is told so in a message box, whose text is
  // compared with the catalogue.
  DeleteWidget(matrix);
  EXPECT_EQ(matrix, root->Widgets);
  Widget info = quontest::NewestBox(main_, "messageDialog");
  if (!info) info = quontest::FindByName(main_, "messageDialog");
  ASSERT_NE(nullptr, info);
  EXPECT_EQ(std::string(GetMessageNl(DELETE_MATRIX_IN_WILI)), quontest::MessageText(info));
  // The parent of the message box is its dialog shell, so destroying that removes the whole popup.
  XtDestroyWidget(XtParent(info));
}

TEST_F(Ops, HideThenRefreshShowsTheWidgetAgain) {
  WidRec *go = Button(root, "go", {100, 100, 160, 130});
  Show();
  DispSetCommand(MODE_HIDE);
  quontest::PointerTo(go->Live, 5, 5);
  quontest::ButtonDown(1);
  quontest::ButtonUp(1);
  // Hiding takes the live widget off the screen but leaves it managed. The record stays in the
  // list with its edges, and as the design itself has not changed, there is nothing to undo.
  EXPECT_TRUE(quontest::PumpUntil([&] { return !quontest::Viewable(go->Live); }));
  EXPECT_TRUE(XtIsManaged(go->Live)) << "the layout keeps its place";
  EXPECT_EQ("go", Ids(root->Widgets));
  EXPECT_EQ((Rect{100, 100, 160, 130}), Edges(go));
  EXPECT_EQ(nullptr, DispState()->pendingUndo);
  /* The root container is not hidden. */
  DispHideWidget(root->Self);
  EXPECT_TRUE(quontest::Viewable(root->Self->Live));
}

/* ---- duplicate ------------------------------------------------------------------ */

TEST_F(Ops, DuplicatesOntoFreeAreaOnly) {
  WidRec *go = Button(root, "go", {100, 100, 160, 130});
  WidRec *text = Button(root, "text", {100, 200, 160, 230});
  SetPayloadText(text, 1, nullptr);  // the push button's label, unknown to a text field
  text->Typ = WT_TEXTFIELD;
  Show();
  DispSetCommand(MODE_COPY);
  /* A text field is not copied. */
  quontest::PointerTo(text->Live, 5, 5);
  quontest::ButtonDown(1);
  // The press alone is checked: on a text field it must not start a drag, so the area does not
  // become busy.
  EXPECT_EQ(0, DispState()->busy);
  quontest::ButtonUp(1);
  /* Onto the button itself: dropped. */
  Drag(go->Live, 10, 10, Area(root), {{115, 115}, {120, 115}});
  EXPECT_EQ("go,text", Ids(root->Widgets));
  /* Onto free area: a copy with a new identifier. */
  DispTakeSnapshot(MODE_POSITION, "go");
  // The button is gripped 10 pixels in from its corner and released at (260,60), so the copy's
  // corner lands at (250,50); with the size 60 by 30 it ends at (310,80). The snapshot taken just
  // before gives the last check something to drop.
  Drag(go->Live, 10, 10, Area(root), {{250, 50}, {260, 60}});
  ASSERT_NE(nullptr, root->Widgets->Next->Next);
  // The copy is the third record, so a duplicate goes to the end of the list, whereas a paste puts
  // its widget first.
  WidRec *copy = root->Widgets->Next->Next;
  EXPECT_STRNE("go", copy->ID);
  EXPECT_EQ((Rect{250, 50, 310, 80}), Edges(copy));
  EXPECT_EQ(nullptr, DispState()->pendingUndo) << "a duplicate drops the snapshot";
}

/* ---- clipboard -------------------------------------------------------------------- */

TEST_F(Ops, ClipboardNumbersReuseGapsAndListInNumberOrder) {
  WidRec *ws[3] = {Button(root, "one", {0, 0, 10, 10}), Button(root, "two", {20, 0, 30, 10}),
                   Button(root, "three", {40, 0, 50, 10})};
  CtRec *box = Sub(root, Form("box", WT_STATIC, 100, 100, 150, 150));
  for (WidRec *w : ws) ClipboardAdd(w, CLIP_WIDGET);
  ASSERT_EQ(1, ClipboardShow());
  Widget shell = ClipboardWindow();
  quontest::Geometry g = quontest::WindowGeometry(shell);
  EXPECT_EQ(383u, g.width);
  EXPECT_EQ(412u, g.height);
  Widget list = XtNameToWidget(shell, "*list1");
  SelectLine(2);
  ClipboardDeleteSelected(nullptr, nullptr, nullptr);
  // Numbers 1 and 3 are in use after the deletion, so the new entry takes the free 2 and is listed
  // between them instead of at the end.
  ClipEntry *added = ClipboardAdd(box, CLIP_CONTAINER);
  ASSERT_NE(nullptr, added);
  EXPECT_EQ(2, added->Number);
  EXPECT_EQ((std::vector<std::string>{"(  1) Widget    : one", "(  2) Container : box",
                                      "(  3) Widget    : three"}),
            ListLines(list));
  /* Hidden and shown again: the same window and entries. */
  ClipboardHide(nullptr, nullptr, nullptr);
  ASSERT_EQ(1, ClipboardShow());
  EXPECT_EQ(shell, ClipboardWindow());
  EXPECT_EQ(3u, ListLines(list).size());
  /* Deleting every entry empties the list and the selection field. */
  for (int i = 0; i < 3; i++) {
    SelectLine(1);
    ClipboardDeleteSelected(nullptr, nullptr, nullptr);
  }
  EXPECT_TRUE(ListLines(list).empty());
  EXPECT_EQ("", quontest::TextFieldValue(XtNameToWidget(shell, "*textField1")));
}

TEST_F(Ops, EntriesKeepNoSourceEditorAndNoSiblings) {
  WidRec *go = Button(root, "go", {0, 0, 10, 10});
  Button(root, "next", {20, 0, 30, 10});
  CbRec *cb = AddCb(go, Cb("goCb", "go();"));
  // Both editor pointers are set on the source so that the check on the copy means something. An
  // entry that kept them, or kept Owner or Next, would still point into the design it came from.
  cb->CodeEd = Ed(7);
  cb->DokuEd = Ed(8);
  ClipEntry *e = ClipboardAdd(go, CLIP_WIDGET);
  ASSERT_NE(nullptr, e);
  WidRec *copy = static_cast<WidRec *>(e->Object);
  EXPECT_EQ(nullptr, copy->Next);
  EXPECT_EQ(nullptr, copy->Owner);
  ASSERT_NE(nullptr, copy->Callbacks);
  EXPECT_EQ(nullptr, copy->Callbacks->CodeEd);
  EXPECT_EQ(nullptr, copy->Callbacks->DokuEd);
  // The test made these two itself, so it frees them and clears the pointers before the fixture
  // takes the design down.
  DbgFree(cb->CodeEd, __FILE__, __LINE__);
  DbgFree(cb->DokuEd, __FILE__, __LINE__);
  cb->CodeEd = cb->DokuEd = nullptr;
  EXPECT_EQ(nullptr, ClipboardAdd(nullptr, CLIP_WIDGET));
}

/* ---- paste ------------------------------------------------------------------------- */

TEST_F(Ops, PastesTwoIndependentCopiesFirstInTheList) {
  WidRec *go = Button(root, "go", {100, 100, 160, 130});
  AddCb(go, Cb("goCb", "void goCb(void) { XtManageChild(go); }"));
  CtRec *other = Sub(root, Form("other", WT_STATIC, 200, 150, 380, 290));
  Show();
  ClipboardAdd(go, CLIP_WIDGET);
  ShowClipboardAside();
  SelectLine(1);
  Widget shell = ClipboardWindow();
  // The second round uses the same entry without selecting it again. It aims 70 pixels further
  // right, more than the button's width of 60, so the second copy does not land on the first,
  // where it would be refused.
  for (int round = 0; round < 2; round++) {
    ClipboardPaste(nullptr, nullptr, nullptr);
    EXPECT_EQ(MODE_PASTE, DispState()->command);
    EXPECT_FALSE(XtIsSensitive(shell)) << "insensitive while pasting";
    quontest::PointerTo(Area(other), 60 + 70 * round, 70);
    quontest::PointerTo(Area(other), 62 + 70 * round, 72);
    quontest::ButtonDown(1);
    quontest::ButtonUp(1);
    EXPECT_EQ(MODE_ACTION, DispState()->command);
    EXPECT_TRUE(XtIsSensitive(shell));
  }
  ASSERT_NE(nullptr, other->Widgets);
  ASSERT_NE(nullptr, other->Widgets->Next);
  // Each paste puts its widget at the head of the list, so the newer copy is found first.
  WidRec *second = other->Widgets, *first = other->Widgets->Next;
  EXPECT_EQ(nullptr, first->Next);
  EXPECT_STRNE(first->ID, second->ID);
  EXPECT_STRNE("go", first->ID);
  EXPECT_NE(first->Callbacks, second->Callbacks);
  ASSERT_NE(nullptr, first->Callbacks);
  std::string code = first->Callbacks->Code;
  // The callback's code is renamed along with the widget: the argument "go" becomes the copy's new
  // identifier, while the source's text is unchanged.
  EXPECT_NE(std::string::npos, code.find(std::string("XtManageChild(") + first->ID + ")")) << code;
  EXPECT_STREQ("void goCb(void) { XtManageChild(go); }", go->Callbacks->Code);
  EXPECT_TRUE(first->Live && second->Live);
  EXPECT_EQ(1, ClipboardGetHead()->First ? 1 : 0) << "the entry stays";
}

TEST_F(Ops, APasteOntoAWidgetOrOfAnotherKindPlacesNothing) {
  WidRec *go = Button(root, "go", {100, 100, 160, 130});
  Show();
  ClipboardAdd(go, CLIP_WIDGET);
  ShowClipboardAside();
  SelectLine(1);
  ClipboardPaste(nullptr, nullptr, nullptr);
  // The pointer ends at (130,120), inside the button's 100 to 160 by 100 to 130. The click places
  // nothing and still ends the paste, so the clipboard can be used again.
  quontest::PointerTo(Area(root), 128, 118);
  quontest::PointerTo(Area(root), 130, 120);
  quontest::ButtonDown(1);
  quontest::ButtonUp(1);
  EXPECT_EQ("go", Ids(root->Widgets));
  EXPECT_TRUE(XtIsSensitive(ClipboardWindow()));
  EXPECT_EQ(MODE_ACTION, DispState()->command);

  // This callback hangs on no widget, so no teardown of the design would free it; the test does so
  // at its end.
  CbRec *cb = Cb("lonely");
  EmptyClipboard();
  ClipboardAdd(cb, CLIP_CALLBACK);
  SelectLine(1);
  ClipboardPaste(nullptr, nullptr, nullptr);
  EXPECT_EQ(MODE_ACTION, DispState()->command) << "a callback does not start a paste";
  EXPECT_TRUE(XtIsSensitive(ClipboardWindow()));
  FreeCallbacks(cb);
}

TEST_F(Ops, APastedContainerComesFirstWithClashFreeNames) {
  CtRec *box = Sub(root, Form("box", WT_STATIC, 10, 10, 80, 60));
  Button(box, "inner", {5, 5, 30, 20});
  Sub(root, Form("later", WT_STATIC, 300, 200, 350, 250));
  Show();
  ClipboardAdd(box, CLIP_CONTAINER);
  ShowClipboardAside();
  SelectLine(1);
  ClipboardPaste(nullptr, nullptr, nullptr);
  quontest::PointerTo(Area(root), 198, 118);
  quontest::PointerTo(Area(root), 200, 120);
  quontest::ButtonDown(1);
  quontest::ButtonUp(1);
  // The pasted container heads the list of sub-containers, ahead of "box" and "later". Both "box"
  // and "inner" are still in use in this dialog, so container and content each get the prefix; the
  // width stays 80 - 10 = 70.
  CtRec *pasted = dlg->Containers->Subs;
  ASSERT_NE(nullptr, pasted);
  ASSERT_NE(nullptr, pasted->Self);
  EXPECT_STREQ("calc_box", pasted->Self->ID);
  ASSERT_NE(nullptr, pasted->Widgets);
  EXPECT_STREQ("calc_inner", pasted->Widgets->ID);
  EXPECT_STREQ("box", pasted->Next->Self->ID);
  EXPECT_EQ(70u, GetWidgetWidth(pasted->Self));
}

// A pasted widget or container leaves its attachments to the widgets of
// the container it was copied from behind, as a move does; attachments to
// the form and those inside a pasted container stay.
TEST_F(Ops, APasteDropsAttachmentsToWidgetsOutsideWhatIsPasted) {
  root->Self->Typ = WT_DYNAMIC;
  WidRec *mark = Button(root, "mark", {10, 10, 60, 40});
  WidRec *go = Button(root, "go", {100, 10, 160, 40});
  CtRec *box = Sub(root, Form("box", WT_STATIC, 10, 100, 120, 180));
  WidRec *a = Button(box, "a", {5, 5, 40, 25});
  WidRec *b = Button(box, "b", {50, 5, 90, 25});
  CtRec *other = Sub(root, Form("other", WT_STATIC, 200, 100, 390, 290));
  // Four attachments for the two outcomes: those of "go" and "box" to "mark" must be lost in the
  // paste, while the one to the form and the one from "b" to "a", which travel together, must
  // survive.
  go->Att[ATT_LEFT] = AttTo(ATTACH_WIDGET, "mark");
  go->Att[ATT_TOP] = AttTo(ATTACH_FORM, nullptr);
  box->Self->Att[ATT_TOP] = AttTo(ATTACH_OPPOSITE_WIDGET, "mark");
  b->Att[ATT_LEFT] = AttTo(ATTACH_WIDGET, "a");
  (void)a;
  (void)mark;
  Show();
  struct Case {
    void *source;
    int kind;
  } cases[] = {{go, CLIP_WIDGET}, {box, CLIP_CONTAINER}};
  ShowClipboardAside();
  for (const Case &c : cases) {
    EmptyClipboard();
    ClipboardAdd(c.source, c.kind);
    SelectLine(1);
    ClipboardPaste(nullptr, nullptr, nullptr);
    // The widget is dropped near the top and the container 90 pixels lower, so that the second
    // paste meets free area.
    int y = c.kind == CLIP_WIDGET ? 30 : 120;
    quontest::PointerTo(Area(other), 98, y - 2);
    quontest::PointerTo(Area(other), 100, y);
    quontest::ButtonDown(1);
    quontest::ButtonUp(1);
  }
  ASSERT_NE(nullptr, other->Widgets);
  WidRec *pastedGo = other->Widgets;
  EXPECT_EQ(nullptr, pastedGo->Att[ATT_LEFT]) << "attached to a widget left behind";
  ASSERT_NE(nullptr, pastedGo->Att[ATT_TOP]);
  EXPECT_EQ(ATTACH_FORM, pastedGo->Att[ATT_TOP]->Type);
  ASSERT_NE(nullptr, other->Subs);
  CtRec *pastedBox = other->Subs;
  EXPECT_EQ(nullptr, pastedBox->Self->Att[ATT_TOP]);
  ASSERT_NE(nullptr, pastedBox->Widgets);
  WidRec *pastedB = pastedBox->Widgets->Next;
  ASSERT_NE(nullptr, pastedB);
  ASSERT_NE(nullptr, pastedB->Att[ATT_LEFT]) << "within the pasted set";
  // The attachment has to follow the renaming: it names the pasted neighbour by its new
  // identifier, not the original "a".
  EXPECT_STREQ(pastedBox->Widgets->ID, pastedB->Att[ATT_LEFT]->WidId);
  /* The originals keep theirs. */
  ASSERT_NE(nullptr, go->Att[ATT_LEFT]);
  ASSERT_NE(nullptr, box->Self->Att[ATT_TOP]);
}

TEST_F(Ops, ResolvingAWidgetCopyLeavesTheNewSiblingsAlone) {
  WidRec *go = Button(root, "go", {100, 100, 160, 130});
  WidRec *other = Button(root, "other", {200, 100, 260, 130});
  other->Att[ATT_LEFT] = AttTo(ATTACH_WIDGET, "go");
  WidRec *copy = CopyWidgetTree(go, root, 0, 0, 1);
  // The copy is cut off from its siblings before the names are resolved, yet its Owner is the
  // container that holds "other". The renaming to "calc_go" must not spread from there to the
  // attachment of "other". As the copy is never linked into the container's list, the test frees
  // it.
  copy->Next = nullptr;
  DispResolvePastedWidgetNames(copy);
  EXPECT_STREQ("calc_go", copy->ID);
  EXPECT_EQ(root, copy->Owner);
  EXPECT_STREQ("go", other->Att[ATT_LEFT]->WidId) << "the original keeps its attachments";
  FreeWidget(copy);
}

TEST_F(Ops, AnEntryOutlivesItsSource) {
  WidRec *go = Button(root, "go", {100, 100, 160, 130});
  Show();
  ClipboardAdd(go, CLIP_WIDGET);
  // The source is gone before the clipboard is even shown, so both the list line and the paste
  // must come from the entry's own copy.
  RemoveWidget(go);
  ShowClipboardAside();
  Widget list = XtNameToWidget(ClipboardWindow(), "*list1");
  EXPECT_EQ((std::vector<std::string>{"(  1) Widget    : go"}), ListLines(list));
  SelectLine(1);
  ClipboardPaste(nullptr, nullptr, nullptr);
  quontest::PointerTo(Area(root), 198, 118);
  quontest::PointerTo(Area(root), 200, 120);
  quontest::ButtonDown(1);
  quontest::ButtonUp(1);
  ASSERT_NE(nullptr, root->Widgets);
  EXPECT_STREQ("go", root->Widgets->ID) << "no clash once the source is gone";
  EXPECT_EQ(60u, GetWidgetWidth(root->Widgets));
}

/* ---- with the designer window ------------------------------------------------- */

class DesignerOps : public designertest::DesignerTest {
 protected:
  // Both widgets are in the design before any test calls Open(), so the designer window starts
  // with them. They share the height of 30 and lie 40 pixels apart.
  void SetUp() override {
    DesignerTest::SetUp();
    go_ = Place("go", 100, 10, 160, 40);
    Place("other", 200, 10, 260, 40);
  }
  void TearDown() override {
    for (int i = 0; i < 5 && Alignment_Toggle(0); i++) {
      Widget t = Alignment_Toggle(0);
      while (t && !XtIsShell(t)) t = XtParent(t);
      if (t) XtDestroyWidget(t);
      quontest::Pump();
    }
    ClipboardHead *head = ClipboardGetHead();
    while (head && head->First) {
      head->Selected = head->First;
      ClipboardDeleteSelected(nullptr, nullptr, nullptr);
    }
    if (ClipboardWindow()) ClipboardHide(nullptr, nullptr, nullptr);
    DesignerTest::TearDown();
  }
  WidRec *Place(const char *id, int l, int t, int r, int b) {
    // Sets the edges in the record only and touches no live widget, so it belongs before Open().
    WidRec *w = Put(root_, W(id));
    w->Left = l;
    w->Top = t;
    w->Right = r;
    w->Bottom = b;
    return w;
  }
  Widget UndoEntry() {
    // Looks for the widget's name, which stays "Undo" while the label changes with the pending
    // operation. One lookup therefore serves a whole test.
    for (Widget w : designertest::Descendants(VisDialogToplevel))
      if (!XtIsShell(w) && std::string(XtName(w)) == "Undo") return w;
    return nullptr;
  }
  WidRec *go_ = nullptr;
};

TEST_F(DesignerOps, TheUndoEntryFollowsAlignmentsAndDeletions) {
  Open();
  Widget undo = UndoEntry();
  ASSERT_NE(nullptr, undo);
  DispSetCommand(MODE_SELECT);
  Widget area = root_->Self->Live;
  quontest::PointerTo(area, 90, 5);
  quontest::ButtonDown(1);
  quontest::PointerTo(area, 200, 30);
  quontest::PointerTo(area, 270, 45);
  quontest::ButtonUp(1);
  ASSERT_NE(nullptr, Alignment_Toggle(0));
  // Both buttons are already 30 high, so this alignment moves nothing; OK with a toggle set offers
  // an undo all the same.
  quontest::Click(Alignment_Toggle(ALIGN_TOGGLE_SAME_HEIGHT));
  Alignment_OkCb(Alignment_Toggle(0), DispState(), nullptr);
  EXPECT_EQ("Undo Position alignment", quontest::GetLabelText(undo));
  EXPECT_TRUE(XtIsSensitive(undo));
  /* OK with nothing set: nothing left to undo. */
  quontest::PointerTo(area, 90, 5);
  quontest::ButtonDown(1);
  quontest::PointerTo(area, 270, 45);
  quontest::ButtonUp(1);
  ASSERT_NE(nullptr, Alignment_Toggle(0));
  Alignment_OkCb(Alignment_Toggle(0), DispState(), nullptr);
  EXPECT_EQ("Undo", quontest::GetLabelText(undo));
  EXPECT_FALSE(XtIsSensitive(undo));
  /* A deletion, undone: the widget and its live widget are back. */
  DispSetCommand(MODE_KILL);
  quontest::PointerTo(go_->Live, 5, 5);
  quontest::ButtonDown(1);
  quontest::ButtonUp(1);
  EXPECT_EQ("Undo Delete go", quontest::GetLabelText(undo));
  ASSERT_STREQ("other", dlg_->Containers->Widgets->ID);
  quontest::ChooseFromMenu(undo);
  // Taken from the dialog again and not from go_, which was deleted before the undo.
  WidRec *back = dlg_->Containers->Widgets;
  ASSERT_STREQ("go", back->ID);
  EXPECT_NE(nullptr, back->Live);
  EXPECT_FALSE(XtIsSensitive(undo));
}

TEST_F(DesignerOps, ClosingTheDesignerEndsAPaste) {
  Open();
  ClipboardAdd(go_, CLIP_WIDGET);
  ASSERT_EQ(1, ClipboardShow());
  XtVaSetValues(ClipboardWindow(), XmNx, 800, XmNy, 0, nullptr);
  quontest::Pump();
  /* A double click on the line starts the paste. */
  Widget list = XtNameToWidget(ClipboardWindow(), "*list1");
  quontest::PointerTo(list, 20, 8);
  // The two clicks follow each other with no pause, so that Motif counts them as a double click on
  // the first line.
  for (int i = 0; i < 2; i++) {
    quontest::ButtonDown(1);
    quontest::ButtonUp(1);
  }
  EXPECT_EQ(MODE_PASTE, DispState()->command);
  EXPECT_FALSE(XtIsSensitive(ClipboardWindow()));
  // Closed in the middle of the paste: without the clean-up the clipboard window, which outlives
  // the designer, would stay insensitive, and the design area busy.
  VisCloseDesigner();
  EXPECT_TRUE(XtIsSensitive(ClipboardWindow()));
  EXPECT_EQ(MODE_ACTION, DispState()->command);
  EXPECT_EQ(0, DispState()->busy);
}

}  // namespace
