/*
 * Turns pointer events on the preview and designer commands into a mode, and lets the mode decide
 * what a press of button 1 starts. The four handlers translate an X event into a kind and call
 * DispDispatch, which stores the pointer position and branches; commands come in through
 * DispSetCommand and end in CommandPath. One DesignState, held in g_state, carries everything
 * between the calls. An enter call has to come first: it finds the record under the pointer and
 * puts the handlers on its widget. A press then begins a drag, motion follows it, and the release
 * finishes it and clears busy.
 */
#include "designer/disp.h"

#include "designer/dispint.h"
#include "designer/vis.h"
#include "designer/visdialog.h"
#include "editors/clipboard.h"
#include "foundation/dbg.h"
#include "model/geometry.h"
#include "model/project.h"
#include "shell/services.h"
#include "types/typekit.h"
#include <X11/cursorfont.h>
#include <Xm/XsNumberEntry.h>
#include <Xm/Xm.h>

#include <stdio.h>

#define AT __FILE__, __LINE__

namespace {

// Null until DispInit and again after DispFree. DispSetCommand and DispDispatch create it on
// demand; the functions below them rely on that and use it untested.
DesignState *g_state = nullptr;

/* The purpose outlives a designer session: the attribute dialog reads it
   also when no design state exists. */
int g_purpose = 0;

enum { WT_SEPARATOR = 7, WT_DRAW_CONTAINER = 1008, WT_HTML = 508, WT_BOX_ROOT_MIN = 2001 };

}  // namespace

/* ---- records ------------------------------------------------------------ */

CtRec *DispOwnCt(const WidRec *w) {
  // A container's own widget record has the container itself as Owner, and the container points
  // back through Self. Only when both links agree is the record the container rather than
  // something lying in it.
  return w && IsContainerType(w->Typ) && w->Owner && w->Owner->Self == w ? w->Owner : nullptr;
}

CtRec *DispHoldingCt(const WidRec *w) {
  if (!w) return nullptr;
  // For a container's own record Owner is that same container, so the holder is one level up. The
  // root form has no Parent and yields null.
  if (CtRec *own = DispOwnCt(w)) return own->Parent;
  return w->Owner;
}

Widget DispPlainLive(const WidRec *w) {
  if (!w) return nullptr;
  // Types 501 to 1000 may have an Outer widget, which then stands for the record when it is
  // measured. WT_HTML, 508, falls in this range.
  if (w->Typ > 500 && w->Typ <= 1000 && w->Outer) return w->Outer;
  return w->Live;
}

// Guards the Xt calls of this code. Callers pass null unfiltered, for instance for a container
// without a Frame, so GetWidgetStatus has to cope with it.
bool DispIsLive(Widget w) {
  int status = GetWidgetStatus(w);
  return status == 1 || status == -4;
}

CtRec *DispRootContainer(void) {
  DlgRec *dlg = GetCurrentDialog();
  return dlg ? dlg->Containers : nullptr;
}

Dimension DispDimension(Widget w, const char *name) {
  Dimension value = 0;
  // XtVaGetValues writes as many bytes as the resource's type has, so only resources of type
  // Dimension may be asked for here. A widget that is not live counts as 0.
  if (DispIsLive(w)) XtVaGetValues(w, name, &value, nullptr);
  return value;
}

bool DispOnContainerArea(const DesignState *s) {
  return s->pointerContainer && s->pointerWidget == s->pointerContainer->Self;
}

// Relies on the eight handle values lying without a gap between HANDLE_TOP_LEFT and HANDLE_LEFT.
bool DispIsHandle(int mode) { return mode >= HANDLE_TOP_LEFT && mode <= HANDLE_LEFT; }

DesignState *DispState(void) { return g_state; }

/* ---- life of the state -------------------------------------------------- */

int DispInit(int flag) {
  // Flag 1 on an existing state is the small reset: pointer, target and drag are dropped, while
  // mode, command, selection and grid settings stay. Without a state, flag 1 creates one like any
  // other flag.
  if (g_state && flag == 1) {
    g_state->pointerWidget = nullptr;
    g_state->pointerContainer = nullptr;
    g_state->target = nullptr;
    g_state->targetContainer = nullptr;
    g_state->busy = 0;
    return 1;
  }
  if (!g_state) {
    g_state = DBG_NEW(DesignState);
    if (!g_state) return 0;
  } else {
    /* The graphics context lives as long as the state. */
    DispEndPasteMode();
    // Paste mode and undo are wound up while the old fields still stand; the assignment of a fresh
    // DesignState below wipes them all.
    DispClearUndo();
    GC gc = g_state->gc;
    Display *dpy = g_state->gcDisplay;
    DbgFree(g_state->selection, AT);
    *g_state = DesignState{};
    g_state->gc = gc;
    g_state->gcDisplay = dpy;
  }
  // Makes the next DispShowModeCursor set the cursor instead of taking it for the one already
  // shown.
  g_state->shownCursor = DISP_NO_CURSOR;
  g_purpose = 0;
  DispClearUndo();
  return 1;
}

int DispFree(void) {
  if (!g_state) return 1;
  // The graphics context goes first, because its handle is kept in the state that is freed next.
  // g_purpose is left as it is.
  DispFreeGC();
  DbgFree(g_state->selection, AT);
  DbgFree(g_state, AT);
  g_state = nullptr;
  return 1;
}

int DispHasState(void) { return g_state ? 1 : 0; }

/* ---- commands and queries ----------------------------------------------- */

int DispSetCommand(int code) {
  if (!g_state && !DispInit(0)) return 0;
  if (g_state->busy) return 0;
  // The code serves as purpose until CommandPath replaces it. MODE_KILL ends up as PURPOSE_MODE,
  // for example, whereas MODE_SELECT, MODE_CLIP and MODE_PASTE keep their own code.
  DispSetPurpose(code);
  // Has to come before the dispatch: in MODE_TEST DispDispatch returns at once, so without this no
  // command could end the test.
  g_state->mode = 0;
  return DispDispatch(nullptr, 0, 0, code, 0);
}

int DispGetCommand(void) { return g_purpose; }

void DispSetPurpose(int purpose) {
  // The purpose is held twice and both copies are written together; DispGetCommand reads the
  // global one, which needs no state.
  g_purpose = purpose;
  if (g_state) g_state->purpose = purpose;
}

int DispGetMode(void) { return g_state ? g_state->mode : 0; }

void DispSetNewType(int type) {
  if (g_state) g_state->newType = type;
}

int DispGetNewType(void) { return g_state ? g_state->newType : 0; }

void DispSetGridShown(int on) {
  if (g_state) g_state->gridShown = on;
}

void DispSetOverlapAllowed(int on) {
  if (g_state) g_state->overlapAllowed = on;
}

void DispForgetWidget(WidRec *w) {
  if (!g_state || !w) return;
  if (g_state->pointerWidget == w) g_state->pointerWidget = nullptr;
  if (g_state->target == w) g_state->target = nullptr;
  if (CtRec *ct = DispOwnCt(w)) {
    if (g_state->pointerContainer == ct) g_state->pointerContainer = nullptr;
    if (g_state->targetContainer == ct) g_state->targetContainer = nullptr;
    if (g_state->gridContainer == ct) g_state->gridContainer = nullptr;
    if (g_state->selectionContainer == ct) g_state->selectionContainer = nullptr;
    if (g_state->pastedContainer == ct) g_state->pastedContainer = nullptr;
  }
  if (g_state->pastedWidget == w) g_state->pastedWidget = nullptr;
  /* The Alignment dialog must never reach a freed record. */
  if (WidRec **sel = g_state->selection) {
    // Closes the gap inside the null-terminated array: A, w, B, null becomes A, B, null. The write
    // position never overtakes the read position, and every occurrence of w goes.
    WidRec **out = sel;
    for (WidRec **in = sel; *in; in++)
      if (*in != w) *out++ = *in;
    *out = nullptr;
  }
}

void DispForgetPointer(void) {
  if (!g_state) return;
  g_state->pointerWidget = nullptr;
  g_state->pointerContainer = nullptr;
}

/* ---- cursors and status ------------------------------------------------- */

unsigned DispCursorGlyph(int mode) {
  switch (mode) {
    case MODE_POSITION:
      return XC_fleur;
    case MODE_KILL:
      return XC_pirate;
    case MODE_NEW:
      return XC_crosshair;
    case HANDLE_TOP_LEFT:
      return XC_top_left_corner;
    case HANDLE_TOP:
      return XC_top_side;
    case HANDLE_TOP_RIGHT:
      return XC_top_right_corner;
    case HANDLE_RIGHT:
      return XC_right_side;
    case HANDLE_BOTTOM_RIGHT:
      return XC_bottom_right_corner;
    case HANDLE_BOTTOM:
      return XC_bottom_side;
    case HANDLE_BOTTOM_LEFT:
      return XC_bottom_left_corner;
    case HANDLE_LEFT:
      return XC_left_side;
    case MODE_TEST:
      return XC_hand2;
    case MODE_COPY:
      return XC_exchange;
    case MODE_NONE:
      return XC_left_ptr;
    case MODE_HIDE:
      return XC_trek;
    case MODE_SELECT:
      return XC_cross;
    case MODE_CLIP:
      return XC_sb_right_arrow;
    case MODE_PASTE:
      return XC_sb_left_arrow;
    default:
      return XC_question_arrow;
  }
}

void DispShowModeCursor(void) {
  // Spares the call when the cursor already fits. Code that calls VisSetModeCursor directly must
  // reset shownCursor, as CommandPath does.
  if (g_state->mode == g_state->shownCursor) return;
  VisSetModeCursor(g_state->mode);
  g_state->shownCursor = g_state->mode;
}

std::string DispGeometryText(WidRec *w, int x, int y, int width, int height) {
  if (!w) return "";
  CtRec *own = DispOwnCt(w);
  if (own && !own->Parent) x = y = 0;
  const char *id = w->ID ? w->ID : "";
  char buf[64];
  // Four ints of at most 11 characters plus the separators need 51 bytes with the terminator, so
  // 64 suffice; the names are appended to the string and cannot be cut. A widget "ok" of 80 by 25
  // at 10,5 gives "80x25+10+5 - ok".
  snprintf(buf, sizeof buf, "%dx%d+%d+%d - ", width, height, x, y);
  std::string text = buf;
  text += id;
  if (w->ResName && *w->ResName) {
    text += " - ";
    text += w->ResName;
  }
  return text;
}

void DispShowGeometry(WidRec *w, int x, int y, int width, int height) {
  VisShowStatus(DispGeometryText(w, x, y, width, height).c_str());
}

/* ---- handlers ----------------------------------------------------------- */

namespace {

// Runs parallel to kHandlers: the same index must name the mask and the handler for it.
// AddToTextField also picks its entries by these indexes.
const EventMask kMasks[] = {PointerMotionMask, ButtonPressMask, ButtonReleaseMask,
                            ButtonMotionMask};
const XtEventHandler kHandlers[] = {DispMotionEH, DispButtonPressEH, DispButtonReleaseEH,
                                    DispButtonMotionEH};

void AddFour(Widget w, bool atHead, int count = 4) {
  for (int i = 0; i < count; i++) {
    // At the head of the list the designer's handlers run before those the widget already has, so
    // that a handler clearing the continue flag can keep the event from them.
    if (atHead)
      XtInsertEventHandler(w, kMasks[i], False, kHandlers[i], nullptr, XtListHead);
    else
      XtAddEventHandler(w, kMasks[i], False, kHandlers[i], nullptr);
  }
}

void RemoveFour(Widget w) {
  if (!DispIsLive(w)) return;
  for (int i = 0; i < 4; i++) XtRemoveEventHandler(w, kMasks[i], False, kHandlers[i], nullptr);
}

/* The number entry's text field takes press, release and button motion. */
void AddToTextField(Widget field) {
  static const int kFieldHandlers[] = {1, 2, 3};
  for (int i : kFieldHandlers) XtAddEventHandler(field, kMasks[i], False, kHandlers[i], nullptr);
}

Widget HtmlWorkWindow(Widget html) {
  Widget work = nullptr;
  XtVaGetValues(html, XmNworkWindow, &work, nullptr);
  return work;
}

void DispAddHandlers(WidRec *w) {
  if (!w || !DispIsLive(w->Live)) return;
  if (w->Typ == WT_NUM_ENTRY) {
    if (Widget field = XsNumberEntryGetTextField(w->Live)) AddToTextField(field);
    if (Widget manager = XsNumberEntryGetManager(w->Live)) AddFour(manager, true);
    return;
  }
  if (w->Typ == WT_HTML) {
    if (Widget work = HtmlWorkWindow(w->Live)) AddFour(work, true);
    return;
  }
  AddFour(w->Live, false);
}

void DispRemoveHandlers(WidRec *w) {
  if (!w || !DispIsLive(w->Live)) return;
  if (w->Typ == WT_NUM_ENTRY) {
    // RemoveFour also names the plain motion handler, which the text field never received; Xt
    // ignores the removal of a handler that is not registered.
    RemoveFour(XsNumberEntryGetTextField(w->Live));
    RemoveFour(XsNumberEntryGetManager(w->Live));
    return;
  }
  if (w->Typ == WT_HTML) {
    RemoveFour(HtmlWorkWindow(w->Live));
    return;
  }
  RemoveFour(w->Live);
}

Widget RootLive(void) {
  CtRec *root = DispRootContainer();
  return root && root->Self && DispIsLive(root->Self->Live) ? root->Self->Live : nullptr;
}

}  // namespace

/* The dragged widget is taken out of view, and with its window goes the
   grab its press gave: a release outside the preview would then reach no
   one and the drag would never end. The preview's root takes the pointer
   until the release; over the builder's own windows the events still go
   where the pointer is. */
namespace {

// True from a successful grab until DispReleasePointer. The dispatcher below stays installed
// between drags and acts only while this is set.
bool g_holding = false;
XtEventDispatchProc g_dispatchRelease = nullptr;

/* A release over another of the builder's windows goes to that window,
   which knows nothing of the drag: after it has had the event, the drag
   ends as a release over the preview ends it. */
Boolean DispatchRelease(XEvent *event) {
  Boolean handled = g_dispatchRelease ? g_dispatchRelease(event) : False;
  // If the release reached the preview, the call above has already ended the drag and cleared
  // g_holding, so it is not ended twice. The stored pointer position is used because the event's
  // coordinates belong to another window.
  if (g_holding && g_state && g_state->busy && event->xbutton.button == Button1)
    if (Widget root = RootLive())
      DispDispatch(root, g_state->pointerX, g_state->pointerY, 0, DISP_B1_RELEASE);
  return handled;
}

}  // namespace

void DispHoldPointer(void) {
  Widget root = RootLive();
  if (!root || !XtIsRealized(root)) return;
  // Installed once: a non-null previous dispatcher also marks that ours is in place. A second
  // installation would return DispatchRelease itself and make it call itself without end.
  if (!g_dispatchRelease)
    g_dispatchRelease = XtSetEventDispatcher(XtDisplay(root), ButtonRelease, DispatchRelease);
  // The True is owner_events, which leaves events over the builder's own windows with those
  // windows. If the grab is refused, g_holding stays false and the drag runs without it.
  g_holding = XtGrabPointer(root, True,
                            ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                ButtonMotionMask | EnterWindowMask | LeaveWindowMask,
                            GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
}

void DispReleasePointer(void) {
  if (!g_holding) return;
  // Cleared even when the root has gone; the X server itself ends a grab whose window is no longer
  // viewable.
  g_holding = false;
  Widget root = RootLive();
  if (root && XtIsRealized(root)) XtUngrabPointer(root, CurrentTime);
}

namespace {

/* ---- zones and modes ---------------------------------------------------- */

int DispZoneAt(WidRec *w, int x, int y) {
  if (!w) return MODE_POSITION;
  int ex = 0, ey = 0;
  // Event coordinates start inside the border, so its width is added first. A container is
  // measured by its Frame without margins and shadows, other records by their live widget.
  if (CtRec *ct = DispOwnCt(w)) {
    Widget frame = ct->Frame ? ct->Frame->Live : nullptr;
    x += DispDimension(w->Live, XmNborderWidth);
    y += DispDimension(w->Live, XmNborderWidth);
    int shadow = DispDimension(frame, XmNshadowThickness);
    ex = (static_cast<int>(DispDimension(frame, XmNwidth)) -
          2 * DispDimension(frame, XmNmarginWidth) - 2 * shadow) /
         3;
    ey = (static_cast<int>(DispDimension(frame, XmNheight)) -
          2 * DispDimension(frame, XmNmarginHeight) - 2 * shadow) /
         3;
  } else {
    Widget live = DispPlainLive(w);
    x += DispDimension(live, XmNborderWidth);
    y += DispDimension(live, XmNborderWidth);
    ex = static_cast<Dimension>(DispDimension(live, XmNwidth) / 3);
    ey = static_cast<Dimension>(DispDimension(live, XmNheight) / 3);
  }
  int ex2 = 2 * ex, ey2 = 2 * ey;
  // A separator can only be pulled at its two ends. At 90 by 6 the thirds are 30 and 2, so it
  // counts as horizontal: x = 10 is the left handle, x = 45 moves it. Equal thirds count as
  // vertical.
  if (w->Typ == WT_SEPARATOR) {
    if (ey < ex) return x < ex ? HANDLE_LEFT : x > ex2 ? HANDLE_RIGHT : MODE_POSITION;
    return y < ey ? HANDLE_TOP : y > ey2 ? HANDLE_BOTTOM : MODE_POSITION;
  }
  // The area is split into three by three fields: the outer eight are handles, the middle one
  // moves. At 90 by 30 the point 10,5 is the top left corner and 45,15 the middle; x = 60 still
  // belongs to the middle column, 61 to the right one.
  if (x < ex) return y < ey ? HANDLE_TOP_LEFT : y > ey2 ? HANDLE_BOTTOM_LEFT : HANDLE_LEFT;
  if (x > ex2) return y < ey ? HANDLE_TOP_RIGHT : y > ey2 ? HANDLE_BOTTOM_RIGHT : HANDLE_RIGHT;
  return y < ey ? HANDLE_TOP : y > ey2 ? HANDLE_BOTTOM : MODE_POSITION;
}

}  // namespace

// Sets the mode from the command and what lies under the pointer, then the cursor. A negative hint
// carries a zone already found, with its sign turned; zero leaves the choice to this method. Paste
// overrides everything, and otherwise a running drag keeps its mode.
void DispUpdateMode(int hint) {
  DesignState *s = g_state;
  if (s->command == MODE_PASTE) {
    s->mode = MODE_PASTE;
    DispShowModeCursor();
    return;
  }
  if (s->busy) return;
  if (s->command == MODE_KILL) {
    s->mode = MODE_KILL;
  } else if (s->command == MODE_SELECT) {
    // Over a widget inside the container the select command still allows moving and resizing; a
    // selection is drawn only from the container's own area.
    if (s->pointerContainer && s->pointerWidget != s->pointerContainer->Self)
      s->mode = DispZoneAt(s->pointerWidget, s->pointerX, s->pointerY);
    else
      s->mode = MODE_SELECT;
  } else {
    if (hint < 0)
      s->mode = -hint;
    else if (s->command == MODE_ACTION)
      s->mode = hint;
    else
      s->mode = s->command;
    if (DispOnContainerArea(s)) {
      int c = s->command;
      // The root form lies in no container and takes only the commands named here. For the others
      // MODE_NONE makes DispButtonPress return without doing anything.
      if (!s->pointerContainer->Parent && c != MODE_EDIT && c != MODE_KILL && c != MODE_HIDE &&
          c != MODE_SELECT && c != MODE_NEW)
        s->mode = MODE_NONE;
    } else if (s->mode == MODE_NEW) {
      /* New widgets are only drawn over free container area. */
      s->mode = hint;
      // Zero passes the choice to the zone step below, so that during the new command an existing
      // widget under the pointer can be moved or resized.
      if (s->mode == MODE_NEW) s->mode = 0;
    }
    // Runs once more with the zone as a negative hint, which the second pass takes over directly.
    if (s->mode == 0 && s->pointerWidget) {
      DispUpdateMode(-DispZoneAt(s->pointerWidget, s->pointerX, s->pointerY));
      return;
    }
  }
  DispShowModeCursor();
}

namespace {

/* ---- pointer entering and leaving --------------------------------------- */

int DispLeaveWidget(void) {
  DesignState *s = g_state;
  if (!s->pointerWidget) return 1;
  // Counterpart of DispEnterWidget. It runs at the next enter, not at the leave event, so a widget
  // keeps its handlers until another one takes over.
  DispRemoveHandlers(s->pointerWidget);
  if (Widget root = RootLive()) RemoveFour(root);
  WidRec *w = s->pointerWidget;
  // Takes back the insensitivity that DispEnterWidget gives a text field during a drag.
  if (w->Typ == WT_TEXTFIELD && DispIsLive(w->Live) && !XtIsSensitive(w->Live))
    XtSetSensitive(w->Live, True);
  s->pointerWidget = nullptr;
  s->pointerContainer = nullptr;
  return 1;
}

/* The record under the pointer takes the place its live widget shows and
   keeps the size drawn or given (the root form: the size of the preview);
   the rectangle it then has is answered. False when it has no live
   widget. */
bool ReadLiveGeometry(WidRec *w, int *x, int *y, int *width, int *height) {
  CtRec *own = DispOwnCt(w);
  Widget live = own ? (own->Frame ? own->Frame->Live : nullptr) : DispPlainLive(w);
  if (!DispIsLive(live)) return false;
  Position px = 0, py = 0;
  Dimension pw = 0, ph = 0;
  XtVaGetValues(live, XmNx, &px, XmNy, &py, XmNwidth, &pw, XmNheight, &ph, nullptr);
  // The root form has no place of its own: it lies at 0,0 and takes both its far edges from the
  // live size. The other records only have their place updated here.
  if (own && !own->Parent) {
    SetWidgetLeft(w, 0);
    SetWidgetTop(w, 0);
    SetWidgetRight(w, pw);
    SetWidgetBottom(w, ph);
  } else if (own && w->Typ == WT_DRAW_CONTAINER) {
    MoveWidgetTo(w, 0, 0);
  } else {
    MoveWidgetTo(w, px, py);
  }
  *x = GetWidgetLeft(w);
  *y = GetWidgetTop(w);
  *width = static_cast<int>(GetWidgetWidth(w));
  *height = static_cast<int>(GetWidgetHeight(w));
  return true;
}

int DispEnterWidget(void) {
  DesignState *s = g_state;
  WidRec *w = s->pointerWidget;
  if (!DispIsLive(w->Live)) return 0;
  int x = 0, y = 0, width = 0, height = 0;
  if (!ReadLiveGeometry(w, &x, &y, &width, &height)) return 0;
  DispShowGeometry(w, x, y, width, height);
  // A drag goes on across the widget boundary. The rubber is hidden before the origin changes;
  // further down the drag is worked out again at the pointer position and the rubber is shown
  // anew.
  if (s->busy) DispHideRubber();
  if (CtRec *own = DispOwnCt(w)) {
    s->pointerContainer = own;
    DispContainerOrigin(own);
    // With no type chosen, a push button is what gets drawn on the root form.
    if (!own->Parent && s->mode == MODE_NEW && s->newType == 0) s->newType = WT_PUSH;
  } else {
    DispWidgetOrigin(w);
    if (s->mode == MODE_NEW) DispUpdateMode(0);
    s->pointerContainer = w->Owner;
  }
  DispUpdateMode(0);
  DispAddHandlers(w);
  // The root listens as well as the widget. When the two are the same, Xt keeps one registration,
  // since handler and client data are equal.
  if (Widget root = RootLive()) AddFour(root, false);
  if (s->busy) {
    DispDrag(s->pointerX, s->pointerY);
    DispShowRubber();
  }
  DispComputeGrid(s->pointerContainer);
  if (DispOnContainerArea(s)) DispUpdateGrid();
  // Xt withholds pointer and keyboard events from an insensitive widget, so the text field does
  // not react to the drag. DispLeaveWidget restores it.
  if (w->Typ == WT_TEXTFIELD && s->busy && XtIsSensitive(w->Live)) XtSetSensitive(w->Live, False);
  return 1;
}

/* ---- pointer motion and buttons ----------------------------------------- */

int DispPointerMotion(int x, int y) {
  DesignState *s = g_state;
  if (s->mode == MODE_PASTE) {
    DispMovePaste(x, y);
    return 1;
  }
  if (s->busy || !s->pointerContainer) return 1;
  if (s->mode == MODE_HIDE || s->mode == MODE_NEW || s->mode == MODE_EDIT || s->mode == MODE_CLIP)
    return 1;
  // These commands have one mode for the whole widget, so there is no zone to follow.
  if (s->command == MODE_POSITION || s->command == MODE_COPY) return 1;
  if (!s->pointerContainer->Parent)
    DispUpdateMode(0);
  else
    DispUpdateMode(-DispZoneAt(s->pointerWidget, x, y));
  return 1;
}

int DispEditWidget(WidRec *w) {
  DesignState *s = g_state;
  DispSetPurpose(PURPOSE_EDIT);
  DispClearUndo();
  s->pointerWidget = nullptr;
  s->pointerContainer = nullptr;
  VisDialog_Edit(w);
  return 1;
}

/* The container in which a move or resize of the record starts. */
CtRec *StartContainer(DesignState *s) {
  CtRec *own = DispOwnCt(s->pointerWidget);
  // With a container under the pointer, pointerContainer is that container itself; it is moved
  // within its Parent, not within itself.
  return own ? own->Parent : s->pointerContainer;
}

int DispButtonPress(int x, int y) {
  DesignState *s = g_state;
  if (s->mode == MODE_PASTE) return DispPaste();
  if (s->busy || !s->pointerWidget || s->mode == MODE_NONE) return 1;
  WidRec *w = s->pointerWidget;
  if (w->Typ == WT_OPTION && DispIsLive(DispPlainLive(w))) {
    if (s->mode == MODE_EDIT)
      XtManageChild(DispPlainLive(w));
    else if (s->mode != MODE_SELECT)
      XtUnmanageChild(DispPlainLive(w));
  }
  DispHideRubber();
  s->target = w;
  switch (s->mode) {
    case MODE_POSITION:
      s->targetContainer = StartContainer(s);
      s->gridStale = 1;
      return DispBeginMove(x, y);
    case MODE_EDIT:
      return DispEditWidget(w);
    case MODE_KILL:
      DeleteWidget(w);
      s->gridStale = 1;
      DispUpdateGrid();
      return 1;
    case MODE_NEW:
      s->targetContainer = s->pointerContainer;
      return DispBeginNew(x, y);
    case MODE_COPY:
      // Containers are not copied by dragging; the press is answered with 0.
      return DispOwnCt(w) ? 0 : DispBeginCopy(x, y);
    case MODE_HIDE:
      return DispHideWidget(w);
    case MODE_SELECT:
      return DispBeginSelect(x, y);
    case MODE_CLIP:
      return DispClipWidget(w);
    default:
      if (DispIsHandle(s->mode)) {
        s->targetContainer = StartContainer(s);
        s->gridStale = 1;
        return DispBeginResize(x, y);
      }
      DispUpdateMode(0);
      return 0;
  }
}

int DispButtonRelease(void) {
  DesignState *s = g_state;
  if (!s->busy) return 1;
  // DispUpdateMode leaves the mode alone during such a drag, so the mode still tells which kind is
  // to be finished. Target and busy are reset only after the matching End call.
  if (s->mode == MODE_POSITION)
    DispEndMove();
  else if (s->mode == MODE_SIZE || DispIsHandle(s->mode))
    DispEndResize();
  else if (s->mode == MODE_NEW)
    DispEndNew();
  else if (s->mode == MODE_COPY)
    DispEndCopy();
  else if (s->mode == MODE_SELECT)
    DispEndSelect();
  else
    return 1;
  DispReleasePointer();
  s->busy = 0;
  s->targetContainer = nullptr;
  s->target = nullptr;
  return 1;
}

// Whatever a preview widget carries in XmNuserData is taken as its WidRec, so nothing else may be
// stored there.
WidRec *RecordOf(Widget w) {
  if (!DispIsLive(w)) return nullptr;
  XtPointer data = nullptr;
  XtVaGetValues(w, XmNuserData, &data, nullptr);
  /* A widget without userData has its record kept by its type. */
  return data ? static_cast<WidRec *>(data) : TypeRememberedRecord(w);
}

int CommandPath(int command) {
  DesignState *s = g_state;
  // The branches below set the cursor without DispShowModeCursor, so the remembered one no longer
  // counts.
  s->shownCursor = DISP_NO_CURSOR;
  switch (command) {
    case MODE_ACTION:
    case MODE_POSITION:
    case MODE_SIZE:
    case MODE_KILL:
    case MODE_COPY:
    case MODE_HIDE:
      s->command = command;
      DispSetPurpose(PURPOSE_MODE);
      VisSetModeCursor(s->mode);
      return 1;
    case MODE_EDIT:
      s->command = command;
      DispSetPurpose(PURPOSE_EDIT);
      VisSetModeCursor(s->mode);
      return 1;
    case MODE_NEW:
      s->command = command;
      DispSetPurpose(PURPOSE_NEW);
      VisSetModeCursor(s->mode);
      return 1;
    case MODE_RESET:
      return DispInit(0);
    case MODE_FREE:
      // Frees the very object s points to; neither this method nor its callers may use the state
      // afterwards.
      return DispFree();
    case MODE_TEST:
      // Only the mode changes, the command stays. From now on DispDispatch ignores every event
      // until DispSetCommand clears the mode.
      s->mode = MODE_TEST;
      VisSetModeCursor(s->mode);
      return 1;
    case MODE_SELECT:
    case MODE_CLIP:
      s->command = command;
      VisSetModeCursor(s->mode);
      return 1;
    case MODE_PASTE:
      s->command = command;
      VisSetModeCursor(s->mode);
      if (!DispBeginPaste()) {
        /* Nothing to paste: the paste does not start. */
        s->command = MODE_ACTION;
        ClipboardEnablePaste();
      }
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int DispDispatch(Widget w, int x, int y, int command, int kind) {
  if (!g_state && !DispInit(0)) return 0;
  DesignState *s = g_state;
  // Auto-saving is barred during a drag; the lock is renewed at each call from busy as it stands
  // on entry.
  SetAutoSaveLocked(s->busy);
  s->pointerX = x;
  s->pointerY = y;
  if (s->mode == MODE_TEST) return 1;
  switch (kind) {
    case DISP_B1_RELEASE:
      DispHideRubber();
      return DispButtonRelease();
    case DISP_B1_PRESS:
      return DispButtonPress(x, y);
    case DISP_B2_PRESS:
      if (s->busy) return 1;
      // Set before the record is looked up and taken back here only when there is none to edit.
      SetAttrDialogBusy();
      DispHideRubber();
      s->pointerWidget = RecordOf(w);
      if (s->pointerWidget) return DispEditWidget(s->pointerWidget);
      ClearAttrDialogBusy();
      return 0;
    case DISP_ENTER:
      // Must precede the lookup, because it takes the handlers off the old pointerWidget and then
      // clears that field. If no record is found, the field stays null and presses do nothing.
      DispLeaveWidget();
      s->pointerWidget = RecordOf(w);
      if (!s->pointerWidget) return 0;
      return DispEnterWidget();
    case DISP_B1_MOTION:
      return DispDrag(x, y);
    case DISP_MOTION:
      return DispPointerMotion(x, y);
    case DISP_B2_RELEASE:
    case DISP_B3_RELEASE:
    case DISP_B3_PRESS:
    case DISP_LEAVE:
      return 1;
    default:
      return CommandPath(command);
  }
}

/* ---- the four pointer handlers ------------------------------------------ */

namespace {

// The state has to match exactly: Button1Mask together with ShiftMask or a second button gives 0,
// and DispatchMotion drops the event.
int MotionKind(unsigned state) {
  switch (state) {
    case 0:
      return DISP_MOTION;
    case Button1Mask:
      return DISP_B1_MOTION;
    case Button2Mask:
      return DISP_B2_MOTION;
    case Button3Mask:
      return DISP_B3_MOTION;
    default:
      return 0;
  }
}

void DispatchMotion(Widget w, XEvent *event) {
  if (!event || event->type != MotionNotify) return;
  /* Outside the preview the held pointer reports to the root form: the
     rubber stays where it was last over the preview. */
  if (g_holding && w == RootLive()) {
    int x = event->xmotion.x, y = event->xmotion.y;
    // Coordinates are relative to the root: at 400 by 300 the last point accepted is 399,299.
    if (x < 0 || y < 0 || x >= static_cast<int>(DispDimension(w, XmNwidth)) ||
        y >= static_cast<int>(DispDimension(w, XmNheight)))
      return;
  }
  int kind = MotionKind(event->xmotion.state);
  if (kind) DispDispatch(w, event->xmotion.x, event->xmotion.y, 0, kind);
}

}  // namespace

// Both motion handlers share one path, since the kind follows from the button state and not from
// the handler called.
void DispMotionEH(Widget w, XtPointer, XEvent *event, Boolean *) { DispatchMotion(w, event); }

void DispButtonMotionEH(Widget w, XtPointer, XEvent *event, Boolean *) { DispatchMotion(w, event); }

void DispButtonPressEH(Widget w, XtPointer, XEvent *event, Boolean *cont) {
  if (!event || event->type != ButtonPress) return;
  int kind = 0;
  switch (event->xbutton.button) {
    case Button1:
      kind = DISP_B1_PRESS;
      break;
    case Button2:
      kind = DISP_B2_PRESS;
      break;
    case Button3:
      kind = DISP_B3_PRESS;
      break;
    // X reports the wheel as buttons 4 and 5; these end here.
    default:
      return;
  }
  // Tells Xt to call no further handler for this event, so the widget's later handlers do not see
  // the press that opens the attribute dialog.
  if (kind == DISP_B2_PRESS && cont) *cont = False;
  DispDispatch(w, event->xbutton.x, event->xbutton.y, 0, kind);
}

void DispButtonReleaseEH(Widget w, XtPointer, XEvent *event, Boolean *) {
  if (!event || event->type != ButtonRelease) return;
  int kind = 0;
  switch (event->xbutton.button) {
    case Button1:
      kind = DISP_B1_RELEASE;
      break;
    case Button2:
      kind = DISP_B2_RELEASE;
      break;
    case Button3:
      kind = DISP_B3_RELEASE;
      break;
    default:
      return;
  }
  DispDispatch(w, event->xbutton.x, event->xbutton.y, 0, kind);
}
