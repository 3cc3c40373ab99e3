/* The Modify-menu operations of the design area that work on whole widgets
   (delete, hide, duplicate, clipboard, paste, selection band) and the
   design undo. */
#include "designer/dispint.h"

#include "designer/vis.h"
#include "designer/visdialog.h"
#include "editors/alignment.h"
#include "editors/clipboard.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/windows.h"
#include "model/delete.h"
#include "model/geometry.h"
#include "model/modelhelpers.h"
#include "model/panes.h"
#include "model/project.h"
#include "model/undo.h"
#include "model/visitors.h"
#include "shell/dlgimport.h"
#include "shell/workbench.h"
#include "types/classmessage.h"
#include "types/manager.h"
#include <Xm/Xm.h>

#include <algorithm>
#include <string>
#include <vector>

// Carries out operations on whole widget records of the preview. Deleting, aligning and pasting
// change the model's records first and bring the live widgets in line afterwards; hiding unmaps
// live windows and leaves the records alone. The band, duplicate and paste operations span several
// events, so a Begin function fills DesignState and sets busy, and the matching end function hides
// the outline and reads the final rectangle. One undo snapshot of the root tree can be pending: a
// new deletion or alignment replaces it, and a finished paste or duplicate drops it. A result of 1
// says that the event was dealt with, not that something changed.
#define AT __FILE__, __LINE__

namespace {

enum {
  WT_SCROLLED_TEXT = 503,
  WT_MATRIX = 509,
  WT_DRAW_CONTAINER = 1008,
  CLIP_KIND_CONTAINER = 2,
  CLIP_KIND_WIDGET = 3
};

bool IsBoxRootCt(const CtRec *ct) { return ct && ct->Self && ct->Self->Typ > 2000; }

/* The record that holds left and top (and the form attachments): a
   container's frame record, else the widget's own. */
WidRec *LeftTopRecord(WidRec *w) {
  CtRec *own = DispOwnCt(w);
  return own && own->Frame ? own->Frame : w;
}

void UnmapLive(Widget w) {
  if (w && GetWidgetStatus(w) == 1) XUnmapWindow(XtDisplay(w), XtWindow(w));
}

void DestroyLive(Widget w) {
  if (DispIsLive(w)) XtDestroyWidget(w);
}

void ForgetPointerAndTarget(DesignState *s) {
  s->pointerWidget = nullptr;
  s->pointerContainer = nullptr;
  s->target = nullptr;
  s->targetContainer = nullptr;
}

/* Owner of a widget copy and of its children. */
void SetOwnerTree(WidRec *w, CtRec *owner) {
  // Follows Next as well as Children, so a caller must unlink the top record first or its siblings
  // change owner too.
  for (; w; w = w->Next) {
    w->Owner = owner;
    SetOwnerTree(w->Children, owner);
  }
}

}  // namespace

/* ---- delete and hide ---------------------------------------------------- */

int DeleteWidget(WidRec *w) {
  DesignState *s = DispState();
  if (!w) return 1;
  if (w->Typ == WT_MATRIX) {
    Widget over = VisGetDialogParent() ? VisGetDialogParent() : GetMainWindow();
    if (over)
      ShowMessageDialog(over, INFORMATION, GetMessageNl(DELETE_MATRIX_IN_WILI), OK,
                      nullptr, 0, nullptr, 0, nullptr);
    return 1;
  }
  CtRec *own = DispOwnCt(w);
  // The root container, and a container directly below one whose own type is above 2000, cannot be
  // deleted.
  if (own && (!own->Parent || IsBoxRootCt(own->Parent))) return 1;
  if (own && w->Typ == WT_DRAW_CONTAINER) {
    /* The drawing area stands for its parent container. */
    own = own->Parent;
    if (!own->Parent) return 1;
  }
  // Taken after the refusals, so a refused deletion keeps the earlier undo, and before the
  // removal, while the tree is whole and w->ID can be read.
  DispTakeSnapshot(MODE_KILL, w->ID);
  Widget live = nullptr;
  int removed = 0;
  if (own) {
    // The live pointer is fetched before the removal, after which the record may no longer be
    // read. Destroying the frame takes its descendants with it.
    live = own->Frame ? own->Frame->Live : nullptr;
    removed = DeleteContainer(own);
  } else {
    live = DispPlainLive(w);
    removed = RemoveWidget(w);
  }
  if (removed) {
    DestroyLive(live);
    if (s) ForgetPointerAndTarget(s);
  } else {
    XtWarning("Error in DeleteWidget");
  }
  WorkbenchUpdateCallbacks();
  return 1;
}

int DispHideWidget(WidRec *w) {
  // Hiding unmaps windows directly: the widgets stay managed, so the parent lays nothing out
  // again, and no undo is taken since the records do not change.
  DesignState *s = DispState();
  if (!w) return 1;
  CtRec *own = DispOwnCt(w);
  if (own && !own->Parent) return 1;
  if (own) {
    UnmapLive(own->Frame ? own->Frame->Live : nullptr);
    if (w->Typ > 2000 && w->Outer) UnmapLive(w->Outer);
  } else if (w->Outer) {
    UnmapLive(w->Outer);
  }
  UnmapLive(w->Live);
  if (s) ForgetPointerAndTarget(s);
  return 1;
}

/* ---- selection band and alignment --------------------------------------- */

int DispBeginSelect(int x, int y) {
  DesignState *s = DispState();
  CtRec *ct = s->pointerContainer;
  if (!ct || !ct->Self) return 0;
  s->left = s->right = x;
  s->top = s->bottom = y;
  s->grabX = s->grabY = 0;
  s->busy = 1;
  s->targetContainer = ct;
  s->bandMinX = s->bandMinY = 0;
  s->bandMaxX = static_cast<int>(GetWidgetWidth(ct->Self));
  s->bandMaxY = static_cast<int>(GetWidgetHeight(ct->Self));
  DispShowRubber();
  return 1;
}

int DispIntersectsRubber(WidRec *w) {
  // Works on ordered copies, so a band dragged up or left can be tested without changing the
  // state.
  const DesignState *s = DispState();
  int l = std::min(s->left, s->right), r = std::max(s->left, s->right);
  int t = std::min(s->top, s->bottom), b = std::max(s->top, s->bottom);
  return DispOverlapsRecord(w, l, t, r, b) ? 1 : 0;
}

int DispEndSelect(void) {
  DesignState *s = DispState();
  DispHideRubber();
  DispNormalizeRect();
  CtRec *ct = s->targetContainer ? s->targetContainer : s->pointerContainer;
  if (!ct || (!ct->Widgets && !ct->Subs)) return 1;
  s->selectionContainer = ct;
  DbgFree(s->selection, AT);
  s->selection = nullptr;
  // One slot is for the closing null and one for each child, since the band may catch them all:
  // three widgets and two sub-containers take six.
  size_t count = 1;
  for (WidRec *w = ct->Widgets; w; w = w->Next) count++;
  for (CtRec *sub = ct->Subs; sub; sub = sub->Next) count++;
  s->selection = static_cast<WidRec **>(DbgMalloc(count * sizeof(WidRec *), AT));
  if (!s->selection) return 0;
  size_t n = 0;
  for (WidRec *w = ct->Widgets; w; w = w->Next)
    if (DispIntersectsRubber(w)) s->selection[n++] = w;
  for (CtRec *sub = ct->Subs; sub; sub = sub->Next)
    if (sub->Self && DispIntersectsRubber(sub->Self)) s->selection[n++] = sub->Self;
  s->selection[n] = nullptr;
  // An empty band stores an empty list and opens no dialog.
  if (n > 0) Alignment_Create(GetMainWindow(), s);
  return 1;
}

namespace {

std::vector<WidRec *> Selected(const DesignState *s) {
  std::vector<WidRec *> out;
  for (WidRec **p = s->selection; p && *p; p++) out.push_back(*p);
  return out;
}

void DispSameWidth(DesignState *s) {
  // The widest widget sets the width and left edges stay: 10..40 and 50..130 become 10..90 and
  // 50..130.
  unsigned m = 0;
  for (WidRec *w : Selected(s)) m = std::max(m, GetWidgetWidth(w));
  m = static_cast<uint16_t>(m);
  for (WidRec *w : Selected(s)) SetWidgetRight(w, GetWidgetLeft(w) + static_cast<int>(m));
}

void DispSameHeight(DesignState *s) {
  unsigned m = 0;
  for (WidRec *w : Selected(s)) m = std::max(m, GetWidgetHeight(w));
  m = static_cast<uint16_t>(m);
  for (WidRec *w : Selected(s)) SetWidgetBottom(w, GetWidgetTop(w) + static_cast<int>(m));
}

void DispAlignEdges(DesignState *s) {
  std::vector<WidRec *> sel = Selected(s);
  if (sel.empty()) return;
  int ref = 0;
  // The reference is the outermost edge of the selection: 1 the highest top, 2 the lowest bottom,
  // 3 the leftmost left, 4 the rightmost right.
  switch (s->alignEdge) {
    case 1: ref = GetWidgetTop(sel[0]); for (WidRec *w : sel) ref = std::min(ref, GetWidgetTop(w)); break;
    case 2: ref = GetWidgetBottom(sel[0]); for (WidRec *w : sel) ref = std::max(ref, GetWidgetBottom(w)); break;
    case 3: ref = GetWidgetLeft(sel[0]); for (WidRec *w : sel) ref = std::min(ref, GetWidgetLeft(w)); break;
    case 4: ref = GetWidgetRight(sel[0]); for (WidRec *w : sel) ref = std::max(ref, GetWidgetRight(w)); break;
    default: return;
  }
  for (WidRec *w : sel) {
    switch (s->alignEdge) {
      case 1:
        // The opposite edge moves first, while the old top still tells the shift: top 30, bottom
        // 50 and ref 10 give bottom 30, then top 10, so the height stays 20. The other cases
        // follow the same order.
        SetWidgetBottom(w, GetWidgetBottom(w) + ref - GetWidgetTop(w));
        SetWidgetTop(w, ref);
        break;
      case 2:
        SetWidgetTop(w, GetWidgetTop(w) + ref - GetWidgetBottom(w));
        SetWidgetBottom(w, ref);
        break;
      case 3:
        SetWidgetRight(w, GetWidgetRight(w) + ref - GetWidgetLeft(w));
        SetWidgetLeft(w, ref);
        break;
      default:
        SetWidgetLeft(w, GetWidgetLeft(w) + ref - GetWidgetRight(w));
        SetWidgetRight(w, ref);
        break;
    }
    /* The form would pull the widget back. */
    FreeAttachments(LeftTopRecord(w), FREE_ATT_ALL);
  }
}

/* Equal gaps along one axis between at least three selected widgets. */
void DispSpace(DesignState *s, bool vertical) {
  size_t n = 0;
  while (s->selection && s->selection[n]) n++;
  // Two widgets have no inner one to shift; the limit also keeps the divisor n - 1 above zero.
  if (n < 3) return;
  auto low = [vertical](WidRec *w) { return vertical ? GetWidgetTop(w) : GetWidgetLeft(w); };
  auto high = [vertical](WidRec *w) { return vertical ? GetWidgetBottom(w) : GetWidgetRight(w); };
  auto extent = [vertical](WidRec *w) {
    return static_cast<int>(vertical ? GetWidgetHeight(w) : GetWidgetWidth(w));
  };
  int minLow = low(s->selection[0]), maxHigh = high(s->selection[0]), sum = 0;
  for (size_t i = 0; i < n; i++) {
    minLow = std::min(minLow, low(s->selection[i]));
    maxHigh = std::max(maxHigh, high(s->selection[i]));
    sum += extent(s->selection[i]);
  }
  // Sorts the state's own array, because each start below builds on the neighbour just before it.
  // Widgets with equal edges keep their order.
  std::stable_sort(s->selection, s->selection + n,
                   [&](WidRec *a, WidRec *b) { return low(a) < low(b); });
  // Spans 0..20, 50..80 and 170..200 leave (200 - 0 - 80) / 2 = 60, so the middle one moves to
  // 80..110 and the last stays at 170. Overlapping widgets can make the gap negative, and a
  // remainder is dropped.
  int gap = (maxHigh - minLow - sum) / static_cast<int>(n - 1);
  for (size_t j = 1; j < n; j++) {
    WidRec *w = s->selection[j];
    int size = extent(w);
    int start = high(s->selection[j - 1]) + gap;
    if (vertical) {
      SetWidgetTop(w, start);
      SetWidgetBottom(w, start + size);
    } else {
      SetWidgetLeft(w, start);
      SetWidgetRight(w, start + size);
    }
  }
}

}  // namespace

int DispAlignSelection(void) {
  DesignState *s = DispState();
  if (!s || !s->selection) return 0;
  MsgGuard m;
  DispTakeSnapshot(MODE_SELECT, nullptr);
  bool applied = false;
  // Sizes come first, as edges and gaps are worked out from them.
  if (s->alignSameWidth) DispSameWidth(s), applied = true;
  if (s->alignSameHeight) DispSameHeight(s), applied = true;
  if (s->alignEdge) DispAlignEdges(s), applied = true;
  if (s->alignSpaceVertical) DispSpace(s, true), applied = true;
  if (s->alignSpaceHorizontal) DispSpace(s, false), applied = true;
  if (!applied) {
    DispClearUndo();
    return 1;
  }
  // The live widgets follow in one pass, after the last record change.
  for (WidRec **p = s->selection; *p; p++) ClassMessage(MSG_SET_POSITION, nullptr, *p, m.get());
  return 1;
}

/* ---- duplicate ---------------------------------------------------------- */

int DispBeginCopy(int x, int y) {
  DesignState *s = DispState();
  WidRec *w = s->pointerWidget;
  if (!w || w->Typ == WT_TEXTFIELD || w->Typ == WT_SCROLLED_TEXT) return 1;
  DispBeginDrag(w, x, y);
  s->busy = 1;
  /* Unmanaging ends the press's pointer grab; the widget stays in view. */
  Widget live = DispPlainLive(w);
  if (DispIsLive(live)) {
    XtUnmanageChild(live);
    XtManageChild(live);
  }
  // Follows the unmanaging, so that this hold is not ended along with the press's grab.
  DispHoldPointer();
  if (Widget main = GetMainWindow()) XmUpdateDisplay(main);
  return 1;
}

int DispEndCopy(void) {
  DesignState *s = DispState();
  DispHideRubber();
  DispNormalizeRect();
  CtRec *pc = s->pointerContainer;
  if (!s->target || !pc || IsBoxRootCt(pc) || !DispOnContainerArea(s)) return 1;
  // The original is excepted, so it does not block a copy dropped partly over it.
  if (DispFindOverlap(pc, s->target, s->left, s->top, s->right, s->bottom)) return 1;
  // The pending snapshot shows the tree without the new copy, so restoring it would take the copy
  // away too.
  DispClearUndo();
  VisDialog_PasteWidget(s, s->target);
  return 1;
}

/* ---- clipboard and paste ------------------------------------------------ */

int DispClipWidget(WidRec *w) {
  if (!w) return 1;
  if (CtRec *own = DispOwnCt(w)) {
    // As in DeleteWidget, a drawing area stands for its parent container, but here a missing
    // parent leaves the area itself as the entry.
    if (w->Typ == WT_DRAW_CONTAINER && own->Parent) own = own->Parent;
    ClipboardAdd(own, CLIP_KIND_CONTAINER);
  } else {
    ClipboardAdd(w, CLIP_KIND_WIDGET);
  }
  ClipboardShow();
  return 1;
}

namespace {

/* The record whose size the paste drags: the widget, or the container's
   own record (its accessors reach the frame). */
WidRec *PasteReference(void *source, int kind) {
  // The kind alone decides the cast; a null source, another kind or a container without its own
  // record yields null, which callers treat as nothing to paste.
  if (!source) return nullptr;
  if (kind == CLIP_KIND_WIDGET) return static_cast<WidRec *>(source);
  if (kind == CLIP_KIND_CONTAINER) return static_cast<CtRec *>(source)->Self;
  return nullptr;
}

void EndPaste(DesignState *s) {
  s->busy = 0;
  s->pasteSource = nullptr;
  s->pasteKind = 0;
  ClipboardEnablePaste();
  // Derives the mode from command, so the caller has to set that to MODE_ACTION before.
  DispUpdateMode(0);
}

void PasteContainer(DesignState *s, CtRec *source, CtRec *pc) {
  CtRec *copy = CopyContainerTree(source, pc, 0, 0);
  if (!copy) return;
  // Kept out of the list until the names are resolved and the position is set, then linked at the
  // head of Subs.
  copy->Next = nullptr;
  DispResolvePastedContainerNames(copy, GetCurrentProject());
  WidRec *self = copy->Self;
  /* Its attachments to widgets name siblings of the container it was
     copied from, which the pasted set does not hold: those sides keep their
     plain position. Attachments to the form stay. */
  FreeWidgetAttachments(self);
  MoveWidgetTo(self, s->left, s->top);
  copy->Next = pc->Subs;
  pc->Subs = copy;
  if (WidRec *paned = PanedHolder(pc)) PanedInsert(paned, self, 1);
  s->pastedContainer = copy;
  MsgGuard m;
  Widget parent = pc->Self ? pc->Self->Live : nullptr;
  if (ClassMessageOrWarn(MSG_ADD_WIDGET, parent, self, m.get()) && DispIsLive(self->Live))
    XtManageChild(self->Live);
  // A container paste rebuilds the preview, while PasteWidget fits its one live widget in and
  // gives it the crossing handlers itself.
  VisRefreshDialog();
}

void PasteWidget(DesignState *s, WidRec *source, CtRec *pc) {
  WidRec *copy = CopyWidgetTree(source, pc, 0, 0, 1);
  if (!copy) return;
  copy->Next = nullptr;
  DispResolvePastedWidgetNames(copy);
  FreeWidgetAttachments(copy); /* as for a pasted container */
  MoveWidgetTo(copy, s->left, s->top);
  copy->Next = pc->Widgets;
  pc->Widgets = copy;
  if (WidRec *paned = PanedHolder(pc)) PanedInsert(paned, copy, 1);
  s->pastedWidget = copy;
  MsgGuard m;
  Widget parent = pc->Self ? pc->Self->Live : nullptr;
  if (ClassMessageOrWarn(MSG_ADD_WIDGET, parent, copy, m.get()) && DispIsLive(copy->Live)) {
    VisAddCrossingHandlers(copy->Live);
    if (copy->Outer && copy->Outer != copy->Live && DispIsLive(copy->Outer))
      XtManageChild(copy->Outer);
    XtManageChild(copy->Live);
  }
}

}  // namespace

int DispBeginPaste(void) {
  DesignState *s = DispState();
  int kind = 0;
  void *source = ClipboardGetSelected(&kind);
  WidRec *ref = PasteReference(source, kind);
  if (!ref) return 0;
  s->pasteSource = source;
  s->pasteKind = kind;
  s->busy = 1;
  int width = static_cast<int>(GetWidgetWidth(ref)), height = static_cast<int>(GetWidgetHeight(ref));
  s->left = s->top = 0;
  s->right = width + GetWidgetLeft(ref);
  s->bottom = height + GetWidgetTop(ref);
  s->grabX = width / 2;
  s->grabY = height / 2;
  s->drawnLeft = s->left;
  s->drawnTop = s->top;
  s->drawnRight = s->right;
  s->drawnBottom = s->bottom;
  // Nothing is on screen yet, so DispMoveRubber draws nothing until the outline has been shown.
  s->rubberShown = 0;
  return 1;
}

int DispMovePaste(int x, int y) {
  DesignState *s = DispState();
  s->left = DispSnap(x - s->grabX, s->gridX);
  s->top = DispSnap(y - s->grabY, s->gridY);
  // The size is rebuilt from the halves: width 100 gives grabX 50, and x = 134 on a grid of 10
  // gives left 80 and right 180. An odd width comes out one pixel short here, as 101 also gives
  // 50.
  s->right = s->left + 2 * s->grabX;
  s->bottom = s->top + 2 * s->grabY;
  if (WidRec *ref = PasteReference(s->pasteSource, s->pasteKind))
    DispShowRubberGeometry(ref, s->left, s->top, s->right, s->bottom);
  DispMoveRubber();
  return 1;
}

int DispPaste(void) {
  DesignState *s = DispState();
  DispHideRubber();
  s->command = MODE_ACTION;
  /* The entry is taken again: it may have been deleted since the start. */
  int kind = 0;
  void *source = ClipboardGetSelected(&kind);
  CtRec *pc = s->pointerContainer;
  // No record is excepted, since the copy is not in the container yet. A drop that does not fit
  // ends the paste instead of waiting for another.
  bool placeable = PasteReference(source, kind) && pc && DispOnContainerArea(s) &&
                   !DispFindOverlap(pc, nullptr, s->left, s->top, s->right, s->bottom);
  if (!placeable) {
    EndPaste(s);
    return 1;
  }
  if (kind == CLIP_KIND_CONTAINER)
    PasteContainer(s, static_cast<CtRec *>(source), pc);
  else
    PasteWidget(s, static_cast<WidRec *>(source), pc);
  DispClearUndo();
  EndPaste(s);
  WorkbenchUpdateCallbacks();
  return 1;
}

void DispEndPasteMode(void) {
  DesignState *s = DispState();
  if (!s || s->command != MODE_PASTE) return;
  DispHideRubber();
  s->command = MODE_ACTION;
  s->mode = MODE_ACTION;
  s->busy = 0;
  s->pasteSource = nullptr;
  s->pasteKind = 0;
  ClipboardEnablePaste();
}

/* ---- identifier clashes of copies --------------------------------------- */

void DispResolvePastedWidgetNames(WidRec *copy) {
  PrjRec *prj = GetCurrentProject();
  if (!copy || !prj) return;
  /* The copy is resolved in a container of its own: renames must not reach
     the attachments of the widgets it will join. */
  CtRec alone{};
  CtRec *owner = copy->Owner;
  WidRec *next = copy->Next;
  // Unlinked because SetOwnerTree would walk on into the siblings.
  copy->Next = nullptr;
  SetOwnerTree(copy, &alone);
  alone.Widgets = copy;
  ResolvePasteClashes(
      prj, &alone, nullptr,
      [](ImportRec *rec, const char *oldName, const char *newName) {
        RenameInWidgetCode(static_cast<WidRec *>(rec->HookData), oldName, newName);
      },
      copy);
  // The owner must go back before the return, as alone lives on the stack and the records would
  // still point to it.
  SetOwnerTree(copy, owner);
  copy->Next = next;
}

void DispResolvePastedContainerNames(CtRec *copy, PrjRec *prj) {
  if (!copy || !prj) return;
  CtRec *next = copy->Next;
  copy->Next = nullptr;
  ResolvePasteClashes(
      prj, copy, nullptr,
      [](ImportRec *rec, const char *oldName, const char *newName) {
        RenameInContainerCode(static_cast<CtRec *>(rec->HookData), oldName, newName);
      },
      copy);
  copy->Next = next;
}

/* ---- undo --------------------------------------------------------------- */

std::string DispUndoLabel(int kind, const char *id) {
  std::string label = GetMessage(VIS_UNDO);
  long what = 0;
  switch (kind) {
    case MODE_POSITION: what = VIS_POSITION; break;
    case MODE_SIZE: what = VIS_SIZE; break;
    case MODE_KILL: what = VIS_DELETE; break;
    case MODE_SELECT: what = ALIGNMENT; break;
    default: return label;
  }
  label += std::string(" ") + GetMessage(what);
  // An alignment concerns a group and names no identifier; deleting w1 gives the undo text, the
  // delete text and w1.
  if (kind != MODE_SELECT) label += std::string(" ") + (id ? id : "");
  return label;
}

void DispSetUndoLabel(int kind, const char *id) {
  VisSetUndoEntry(DispUndoLabel(kind, id).c_str());
}

void DispTakeSnapshot(int kind, const char *id) {
  DesignState *s = DispState();
  PrjRec *prj = GetCurrentProject();
  DlgRec *dlg = GetCurrentDialog();
  if (!s || !prj || !dlg || !dlg->Containers) return;
  if (s->pendingUndo) UndoDiscard(prj, s->pendingUndo);
  s->pendingUndo = nullptr;
  CtRec **link = FindContainerLink(prj, dlg->Containers);
  if (!link) return;
  // A deletion leaves out UNDO_KEEP_LIVE because DeleteWidget destroys the live widget; an
  // alignment goes on using the live widgets and moves them.
  int flags = kind == MODE_KILL ? UNDO_FREE_OLD : UNDO_KEEP_LIVE | UNDO_FREE_OLD;
  s->pendingUndo = RememberContainer(prj, link, flags);
  DispSetUndoLabel(kind, id);
}

void DispClearUndo(void) {
  DesignState *s = DispState();
  // The menu entry is cleared even without a state or snapshot.
  VisSetUndoEntry(nullptr);
  if (!s || !s->pendingUndo) return;
  if (PrjRec *prj = GetCurrentProject()) UndoDiscard(prj, s->pendingUndo);
  s->pendingUndo = nullptr;
}

void DispUndo(void) {
  DesignState *s = DispState();
  PrjRec *prj = GetCurrentProject();
  if (!s || !s->pendingUndo || !prj) return;
  UndoRestore(prj, s->pendingUndo);
  // The restored snapshot must not reach DispClearUndo below, which would discard it; that call is
  // then left to clear the menu entry.
  s->pendingUndo = nullptr;
  VisRefreshDialog();
  DispClearUndo();
}

void DispRememberBeforeListDelete(void) {
  DlgRec *dlg = GetCurrentDialog();
  if (!DispState() || !GetCurrentProject() || !dlg || !dlg->Containers) return;
  WidRec *root = dlg->Containers->Self;
  // No record is passed in, so the label takes the root widget's identifier.
  DispTakeSnapshot(MODE_KILL, root ? root->ID : nullptr);
}
