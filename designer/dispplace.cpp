/* Placing a new widget, moving and resizing with the pointer. */
#include "designer/dispint.h"

#include "designer/visdialog.h"
#include "foundation/uihelpers.h"
#include "model/delete.h"
#include "model/geometry.h"
#include "model/modelhelpers.h"
#include "model/project.h"
#include "types/classmessage.h"
#include "types/payload.h"
#include "types/static.h"
#include <Xm/Xm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The type numbers are matched against a widget record's Typ. kResizeWord is passed to PayloadInt
// by DispScaleContainer, which leaves a container alone when the word is zero.
enum {
  WT_SEPARATOR = 7,
  WT_RADIO = 1004,
  WT_RADIO_NEW = 1009,
  WT_MESSAGE_BOX_ROOT = 2004,
  kResizeWord = 1
};

// Gives 0 for a null container and for one without Self, so callers may pass a parent or pointer
// container unchecked: 0 is neither a radio type nor a box root.
int TypeOf(const CtRec *ct) { return ct && ct->Self ? ct->Self->Typ : 0; }

bool IsRadio(int typ) { return typ == WT_RADIO || typ == WT_RADIO_NEW; }

// Each number above 2000 counts, so 2004 is a box root and the radio types 1004 and 1009 are not.
bool IsBoxRoot(int typ) { return typ > 2000; }

/* The container's parent is the root of a predefined dialog box. */
bool InBoxRoot(const WidRec *w) {
  CtRec *own = DispOwnCt(w);
  return own && IsBoxRoot(TypeOf(own->Parent));
}

// Takes four edges, not a position and a size; a caller that has a width and a height adds them to
// left and top first.
void SetEdges(WidRec *w, int l, int t, int r, int b) {
  SetWidgetLeft(w, l);
  SetWidgetTop(w, t);
  SetWidgetRight(w, r);
  SetWidgetBottom(w, b);
}

/* Shows the hidden widget again and places it where its record says. It
   is managed first: a form takes the size of a child that is placed while
   unmanaged only at its next layout. */
void ShowAt(WidRec *w) {
  DispManageWidget(w);
  MsgGuard m;
  if (m.get()) ClassMessage(MSG_SET_POSITION, nullptr, w, m.get());
}

/* The rectangle less the frame insets. */
void Released(const DesignState *s, int *l, int *t, int *r, int *b) {
  *l = s->left - s->insetLeft;
  *t = s->top - s->insetTop;
  *r = s->right - s->insetLeft;
  *b = s->bottom - s->insetTop;
}

/* Shows the target again after a refused drop, blinking with the widget it
   would have covered when asked. */
void Refuse(DesignState *s, WidRec *overlapped, bool blink) {
  // The record's edges have not been touched, so managing the widget is enough to bring it back
  // where it was.
  DispManageWidget(s->target);
  if (blink) BlinkWidgets(overlapped, s->target);
  s->pointerWidget = nullptr;
  s->pointerContainer = nullptr;
}

// A corner satisfies two of these four tests, one per axis. DispDrag relies on this:
// HANDLE_BOTTOM_RIGHT moves the right edge and the bottom edge in the same step.
bool IsRightHandle(int mode) {
  return mode == HANDLE_TOP_RIGHT || mode == HANDLE_RIGHT || mode == HANDLE_BOTTOM_RIGHT;
}
bool IsBottomHandle(int mode) {
  return mode == HANDLE_BOTTOM_RIGHT || mode == HANDLE_BOTTOM || mode == HANDLE_BOTTOM_LEFT;
}
bool IsLeftHandle(int mode) {
  return mode == HANDLE_TOP_LEFT || mode == HANDLE_LEFT || mode == HANDLE_BOTTOM_LEFT;
}
bool IsTopHandle(int mode) {
  return mode == HANDLE_TOP_LEFT || mode == HANDLE_TOP || mode == HANDLE_TOP_RIGHT;
}

// Scales edges rather than sizes and cuts off fractions, so two widgets that meet at one
// coordinate still meet afterwards. With sx 1.5, edges 15 and 45 become 22 and 67.
void ScaleWidget(WidRec *w, double sx, double sy) {
  SetEdges(w, static_cast<int>(GetWidgetLeft(w) * sx), static_cast<int>(GetWidgetTop(w) * sy),
           static_cast<int>(GetWidgetRight(w) * sx), static_cast<int>(GetWidgetBottom(w) * sy));
}

// Applies the same factors at every depth, but goes down only through WT_DYNAMIC containers.
// Another type has its own rectangle scaled while the records below it keep theirs.
void ScaleSubcontainer(CtRec *ct, double sx, double sy) {
  if (!ct->Self) return;
  ScaleWidget(ct->Self, sx, sy);
  if (ct->Self->Typ != WT_DYNAMIC) return;
  for (CtRec *sub = ct->Subs; sub; sub = sub->Next) ScaleSubcontainer(sub, sx, sy);
  for (WidRec *w = ct->Widgets; w; w = w->Next) ScaleWidget(w, sx, sy);
}

}  // namespace

// Loads the drag rectangle from the record and turns the press into an offset inside the widget,
// which DispDrag later subtracts from the pointer position. For a container the offset also takes
// in the border and the frame's decoration.
void DispBeginDrag(WidRec *w, int x, int y) {
  DesignState *s = DispState();
  // Cleared before the early returns below, so that Released gives the plain rectangle back
  // unchanged for a widget without a visible frame.
  s->insetTop = s->insetLeft = s->insetRight = s->insetBottom = 0;
  s->left = GetWidgetLeft(w);
  s->top = GetWidgetTop(w);
  s->right = GetWidgetRight(w);
  s->bottom = GetWidgetBottom(w);
  s->grabX = x;
  s->grabY = y;
  CtRec *own = DispOwnCt(w);
  if (!own) return;
  int border = DispDimension(w->Live, XmNborderWidth);
  s->grabX += border;
  s->grabY += border;
  if (!own->ShowFrame || !own->Frame) return;
  Widget frame = own->Frame->Live;
  // The larger of shadow and title height counts, not their sum: shadow 2, title 16 and margin
  // height 5 add 21 to grabY.
  int shadow = DispDimension(frame, XmNshadowThickness);
  s->grabY += DispDimension(frame, XmNmarginHeight) +
              std::max(shadow, static_cast<int>(GetFrameTitleHeight(w)));
  s->grabX += shadow + DispDimension(frame, XmNmarginWidth);
  int frameBorder = DispDimension(frame, XmNborderWidth);
  // All four edges move by the frame's border, and the insets keep the same amount so that
  // Released can take it off again. A left edge of 40 with border 2 is dragged as 42 and recorded
  // as 40.
  s->left += frameBorder;
  s->top += frameBorder;
  s->right += frameBorder;
  s->bottom += frameBorder;
  s->insetTop = s->insetLeft = s->insetRight = s->insetBottom = frameBorder;
}

// Hides a container through its frame and a plain widget directly. DispManageWidget takes the same
// branches, so the two must be changed together.
void DispUnmanageWidget(WidRec *w) {
  if (!w) return;
  if (CtRec *own = DispOwnCt(w)) {
    Widget frame = own->Frame ? own->Frame->Live : nullptr;
    if (InBoxRoot(w)) {
      // Unmapping only takes the window off the screen. The child stays managed, so the dialog box
      // above it is not asked for a new layout, and the grid update below is skipped too.
      if (frame && GetWidgetStatus(frame) == 1) XUnmapWindow(XtDisplay(frame), XtWindow(frame));
      return;
    }
    if (DispIsLive(frame)) XtUnmanageChild(frame);
  } else if (Widget live = DispPlainLive(w); DispIsLive(live)) {
    XtUnmanageChild(live);
  }
  DispUpdateGrid();
}

void DispManageWidget(WidRec *w) {
  if (!w) return;
  if (CtRec *own = DispOwnCt(w)) {
    Widget frame = own->Frame ? own->Frame->Live : nullptr;
    if (InBoxRoot(w)) {
      if (frame && GetWidgetStatus(frame) == 1) XMapWindow(XtDisplay(frame), XtWindow(frame));
      return;
    }
    if (DispIsLive(frame)) XtManageChild(frame);
  } else if (Widget live = DispPlainLive(w); DispIsLive(live)) {
    XtManageChild(live);
  }
}

/* ---- placing ------------------------------------------------------------ */

namespace {

/* The smallest side of a new widget's rectangle, as its rubber rectangle
   shows it and as a resize leaves it; a separator's is its length. */
int SmallestNewSide(int type) { return type == WT_SEPARATOR ? 6 : 10; }

/* A new widget's rectangle (ordered) is at least of the smallest size, and
   so is the pointer's own way from the press to the release: a click is no
   rectangle, a drag of a few pixels is none though the grid rounds it up to
   a whole step, and a drag that the widgets in its way kept small is none
   either. */
bool LargeEnough(const DesignState *s) {
  // Needs ordered edges; DispEndNew calls DispNormalizeRect first, as a drag to the left or
  // upwards would otherwise give a negative size and be refused.
  int width = s->right - s->left, height = s->bottom - s->top;
  int movedX = std::abs(s->pointerX - s->pressX), movedY = std::abs(s->pointerY - s->pressY);
  int least = SmallestNewSide(s->newType);
  // For a separator the longer side decides, because it is a line: 40 by 0 is enough, 4 by 5 is
  // not. The pointer's way is judged likewise.
  if (s->newType == WT_SEPARATOR)
    return std::max(width, height) >= least && std::max(movedX, movedY) >= least;
  return width >= least && height >= least && movedX >= least && movedY >= least;
}

}  // namespace

// Answers 1 whether or not a rectangle is started; only s->busy tells the two apart.
int DispBeginNew(int x, int y) {
  DesignState *s = DispState();
  int typ = TypeOf(s->targetContainer);
  if (IsRadio(typ) && s->newType != WT_TOGGLE) return 1;
  if (IsBoxRoot(typ)) return 1;
  int left = DispSnap(x, s->gridX), top = DispSnap(y, s->gridY);
  /* A press on a widget (on its pixel at the press) that the pointer was
     not known to be over starts no rectangle below it; a radio container
     lays its toggles out itself. */
  if (!IsRadio(typ) && DispFindOverlap(s->targetContainer, nullptr, left, top, left + 1, top + 1))
    return 1;
  // Starts with an empty rectangle at the snapped press. DispDrag then moves only right and
  // bottom, so left and top stay the anchor until DispEndNew orders the edges.
  s->left = s->right = left;
  s->top = s->bottom = top;
  // Kept unsnapped, since LargeEnough measures how far the pointer really went.
  s->pressX = x;
  s->pressY = y;
  s->minRubberWidth = s->minRubberHeight = SmallestNewSide(s->newType);
  s->busy = 1;
  DispShowRubber();
  return 1;
}

int DispEndNew(void) {
  DesignState *s = DispState();
  DispNormalizeRect();
  if (!LargeEnough(s)) return 1;
  // Done only once the rectangle is accepted, so a mere click in the container does not cost the
  // user the undo state.
  DispClearUndo();
  DispSetPurpose(PURPOSE_NEW);
  if (IsContainerType(s->newType))
    VisDialog_NewContainer(s);
  else
    VisDialog_NewWidget(s);
  return 1;
}

/* ---- moving ------------------------------------------------------------- */

int DispBeginMove(int x, int y) {
  DesignState *s = DispState();
  WidRec *w = s->pointerWidget;
  if (InBoxRoot(w)) return 1;
  DispBeginDrag(w, x, y);
  // The widget is out of sight while only the rubber rectangle moves; DispEndMove has to bring it
  // back, also when it refuses the drop.
  DispUnmanageWidget(w);
  DispHoldPointer();
  s->busy = 1;
  return 1;
}

int DispEndMove(void) {
  DesignState *s = DispState();
  WidRec *t = s->target;
  if (!t) return 0;
  // Taken before any edge or owner changes, so that the snapshot describes the state ahead of the
  // move.
  DispTakeSnapshot(MODE_POSITION, t->ID);
  DispHideRubber();
  int l, tp, r, b;
  Released(s, &l, &tp, &r, &b);
  CtRec *pc = s->pointerContainer;
  int pcType = TypeOf(pc);
  // A box root takes no dropped widget, and a paned container takes none from outside. The widget
  // reappears at its old place, without blinking.
  if (IsBoxRoot(pcType) || (pc != s->targetContainer && pcType == WT_PANED)) {
    DispManageWidget(t);
    return 1;
  }
  // Comes before the overlap test on purpose: a radio container arranges its toggles itself, so
  // the spot they are dropped on need not be free.
  if (t->Typ == WT_TOGGLE && IsRadio(pcType)) {
    if (pc != s->targetContainer) DispMoveToContainer();
    SetEdges(t, l, tp, r, b);
    ShowAt(t);
    return 1;
  }
  WidRec *overlapped = DispFindOverlap(pc, t, l, tp, r, b);
  // When the drop is refused only for lying outside the container's area, overlapped is null.
  if (overlapped || !DispOnContainerArea(s)) {
    Refuse(s, overlapped, true);
    return 1;
  }
  // Only widgets other than toggles get this far with a radio container, and they are refused.
  if (IsRadio(pcType)) {
    Refuse(s, nullptr, false);
    return 1;
  }
  if (DispOwnCt(t)) {
    if (pc != s->targetContainer) {
      // No edges are set here, since DispMoveToContainer derives them from the drag rectangle and
      // has the container displayed anew.
      DispMoveToContainer();
      return 1;
    }
    SetEdges(t, l, tp, r, b);
    ShowAt(t);
    return 1;
  }
  bool moved = pc != s->targetContainer;
  if (moved) DispMoveToContainer();
  SetEdges(t, l, tp, r, b);
  // A widget that changed its container has been through DispRedisplayWidget and only needs
  // managing; one that stayed must still be told its new position.
  if (moved)
    DispManageWidget(t);
  else
    ShowAt(t);
  if (t->Typ == WT_TEXTFIELD && DispIsLive(t->Live))
    XmProcessTraversal(t->Live, XmTRAVERSE_CURRENT);
  return 1;
}

int DispMoveToContainer(void) {
  DesignState *s = DispState();
  WidRec *t = s->target;
  CtRec *pc = s->pointerContainer;
  if (!t || !pc) return 0;
  // Attachments tie the widget to neighbours in the container it leaves, so both directions are
  // cut before the owner changes: theirs to it and its own.
  DropAttachmentsTo(t);
  FreeAttachments(t, FREE_ATT_ALL);
  // The size must be read before SetEdges overwrites the edges it comes from. With left 50, inset
  // 2 and width 100 the new edges are 48 and 148.
  int width = static_cast<int>(GetWidgetWidth(t)), height = static_cast<int>(GetWidgetHeight(t));
  int l = s->left - s->insetLeft, tp = s->top - s->insetTop;
  SetEdges(t, l, tp, l + width, tp + height);
  if (CtRec *own = DispOwnCt(t)) {
    // The link calls get only the record, so the order matters: out of the old list while Parent
    // still names it, then the new Parent, then into the new list. The plain widget below follows
    // the same order with Owner.
    UnlinkContainer(own);
    own->Parent = pc;
    AddContainer(own);
  } else {
    UnlinkWidget(t);
    t->Owner = pc;
    AddWidget(t);
  }
  return DispRedisplayWidget(t);
}

// Asks the widget's class to build it again under the live widget of its holding container.
// Returns 0 without sending anything when either side is not live or the parent cannot have
// children.
int DispRedisplayWidget(WidRec *w) {
  if (!w || !w->Live || !XtIsObject(w->Live)) return 0;
  CtRec *holder = DispHoldingCt(w);
  Widget parent = holder && holder->Self ? holder->Self->Live : nullptr;
  if (!DispIsLive(parent) || !XtIsComposite(parent)) return 0;
  /* A hidden widget is shown first, so that the rebuild takes it away. */
  if (!DispOwnCt(w)) DispManageWidget(w);
  MsgGuard m;
  if (!m.get()) return 0;
  ClassMessage(MSG_REDISPLAY, parent, w, m.get());
  return 1;
}

/* ---- resizing ----------------------------------------------------------- */

int DispBeginResize(int x, int y) {
  DesignState *s = DispState();
  WidRec *w = s->pointerWidget;
  // In a message box nothing can be resized; in the other predefined boxes only the top and bottom
  // handles work, so the width stays.
  if (InBoxRoot(w)) {
    if (TypeOf(DispOwnCt(w)->Parent) == WT_MESSAGE_BOX_ROOT) return 1;
    if (s->mode != HANDLE_TOP && s->mode != HANDLE_BOTTOM) return 1;
  }
  DispBeginDrag(w, x, y);
  // Turns the offset from the left edge into the distance to the right edge, which DispDrag adds.
  // With edges 20 and 120 and an offset of 95 it becomes 5, so a pointer at 150 asks for a right
  // edge of 155 before snapping.
  if (IsRightHandle(s->mode)) s->grabX = s->right - s->grabX - s->left;
  if (IsBottomHandle(s->mode)) s->grabY = s->bottom - s->grabY - s->top;
  DispUnmanageWidget(w);
  DispHoldPointer();
  s->busy = 1;
  return 1;
}

int DispEndResize(void) {
  DesignState *s = DispState();
  WidRec *t = s->target;
  if (!t) return 0;
  DispTakeSnapshot(MODE_SIZE, s->pointerWidget ? s->pointerWidget->ID : nullptr);
  DispHideRubber();
  // DispDrag checks only the absolute size, so a handle may have crossed the opposite edge;
  // without ordering, r - l could be negative below.
  DispNormalizeRect();
  int l, tp, r, b;
  Released(s, &l, &tp, &r, &b);
  if (DispOnContainerArea(s)) {
    // Must run before SetEdges: the scale factors come from the old size, which is still in the
    // record here.
    if (CtRec *own = DispOwnCt(t)) DispScaleContainer(own, l, tp, r - l, b - tp);
    SetEdges(t, l, tp, r, b);
    ShowAt(t);
  } else {
    DispManageWidget(t);
  }
  return 1;
}

/* ---- dragging ----------------------------------------------------------- */

int DispDrag(int x, int y) {
  DesignState *s = DispState();
  if (!s->target) return 1;
  // Works on proposed edges, which start as the current ones. They are checked and perhaps partly
  // reverted before they replace the state at the end.
  int nl = s->left, nt = s->top, nr = s->right, nb = s->bottom;
  int mode = s->mode;
  if (mode == MODE_POSITION || mode == MODE_COPY) {
    // Only left and top are snapped; right and bottom follow from the recorded size, so a move
    // never rounds the widget to the grid.
    nl = DispSnap(x - s->grabX, s->gridX);
    nt = DispSnap(y - s->grabY, s->gridY);
    nr = nl + static_cast<int>(GetWidgetWidth(s->target));
    nb = nt + static_cast<int>(GetWidgetHeight(s->target));
  } else if (mode == MODE_NEW) {
    nr = DispSnap(x, s->gridX);
    nb = DispSnap(y, s->gridY);
  } else if (DispIsHandle(mode)) {
    if (IsLeftHandle(mode)) nl = DispSnap(x - s->grabX, s->gridX);
    if (IsTopHandle(mode)) nt = DispSnap(y - s->grabY, s->gridY);
    if (IsRightHandle(mode)) nr = DispSnap(x + s->grabX, s->gridX);
    if (IsBottomHandle(mode)) nb = DispSnap(y + s->grabY, s->gridY);
  } else if (mode == MODE_SELECT) {
    // The selection band is held within its limits and not snapped.
    nr = std::min(std::max(x, s->bandMinX), s->bandMaxX);
    nb = std::min(std::max(y, s->bandMinY), s->bandMaxY);
  } else {
    return 1;
  }
  bool dropped = false;
  if (DispIsHandle(mode)) {
    int least = s->target->Typ == WT_SEPARATOR ? 6 : 10;
    // Too narrow a result drops the whole step. Too low a one takes back only top and bottom, so a
    // flat separator can still change its length.
    if (std::abs(nr - nl) < least) {
      dropped = true;
    } else if (std::abs(nb - nt) < least) {
      nt = s->top;
      nb = s->bottom;
    }
  }
  // Moves are not checked here: the rubber may pass over other widgets, and DispEndMove tests the
  // place of the drop.
  if (!dropped && (DispIsHandle(mode) || mode == MODE_NEW) &&
      DispFindOverlap(s->targetContainer, s->target, nl, nt, nr, nb)) {
    /* Edges reverted in turn (left 8, top 4, right 2, bottom 1): the first
       combination that overlaps nothing is taken. */
    dropped = true;
    // Lets the rectangle slide along an obstacle: if the new bottom runs into a widget, revert 1
    // keeps the new right edge with the old bottom. 15 is left out because it would revert all
    // edges, which is the same as dropping the step.
    for (int revert = 1; revert <= 14; revert++) {
      int cl = revert & 8 ? s->left : nl, ct = revert & 4 ? s->top : nt;
      int cr = revert & 2 ? s->right : nr, cb = revert & 1 ? s->bottom : nb;
      if (!DispFindOverlap(s->targetContainer, s->target, cl, ct, cr, cb)) {
        nl = cl;
        nt = ct;
        nr = cr;
        nb = cb;
        dropped = false;
        break;
      }
    }
  }
  if (!dropped) {
    // The accepted edges become the ones that the next step falls back to.
    s->left = nl;
    s->top = nt;
    s->right = nr;
    s->bottom = nb;
  }
  DispShowRubberGeometry(s->target, s->left, s->top, s->right, s->bottom);
  DispMoveRubber();
  return 1;
}

/* ---- scaling ------------------------------------------------------------ */

void DispScaleContainer(CtRec *ct, int x, int y, int w, int h) {
  WidRec *self = ct ? ct->Self : nullptr;
  if (!self || self->Typ != WT_DYNAMIC || !PayloadInt(self, kResizeWord)) return;
  int oldW = static_cast<int>(GetWidgetWidth(self)), oldH = static_cast<int>(GetWidgetHeight(self));
  // Nothing changed, so the children keep their exact edges.
  if (x == GetWidgetLeft(self) && y == GetWidgetTop(self) && w == oldW && h == oldH) return;
  /* A container without an extent so far has nothing to scale from. */
  bool scalable = (w == oldW || oldW != 0) && (h == oldH || oldH != 0);
  // An unchanged side gets exactly 1.0. Growing from 200 to 300 wide gives 1.5, and a child from
  // 20 to 60 then runs from 30 to 90.
  double sx = w == oldW || !oldW ? 1.0 : std::fabs(static_cast<double>(w) / oldW);
  double sy = h == oldH || !oldH ? 1.0 : std::fabs(static_cast<double>(h) / oldH);
  SetEdges(self, x, y, x + w, y + h);
  // A mere change of position ends here with both factors at 1.0, and the children's records stay
  // as they are.
  if (!scalable || (sx == 1.0 && sy == 1.0)) return;
  for (CtRec *sub = ct->Subs; sub; sub = sub->Next) ScaleSubcontainer(sub, sx, sy);
  for (WidRec *child = ct->Widgets; child; child = child->Next) ScaleWidget(child, sx, sy);
}
