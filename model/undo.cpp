#include "model/undo.h"

#include "foundation/dbg.h"
#include "model/destroy.h"
#include "model/notify.h"
#include "model/panes.h"
#include "model/resources.h"
#include "model/visitors.h"
#include "types/classmessage.h"

#include <cstdio>
#include <cstring>

namespace {

AttRec *CopyAttachment(const AttRec *a) {
  if (!a) return nullptr;
  AttRec *n = DBG_NEW(AttRec);
  *n = *a;
  n->WidId = DBG_STRDUP(a->WidId);
  return n;
}

DcRec *CopyDc(const DcRec *dc) {
  if (!dc) return nullptr;
  DcRec *n = DBG_NEW(DcRec);
  *n = *dc;
  n->Labels = nullptr;
  if (dc->Labels) {
    n->Labels = static_cast<char **>(DbgMalloc(sizeof(char *) * FSB_LABEL_COUNT, __FILE__, __LINE__));
    for (int i = 0; i < FSB_LABEL_COUNT; i++) n->Labels[i] = DBG_STRDUP(dc->Labels[i]);
  }
  return n;
}

/* Reports a snapshot of nothing; the caller gets no snapshot. */
UndoRec *NothingToRemember(const char *where, int line) {
  printf("Remember...() Old==NULL in %s:%d\n", where, line);
  fflush(stdout);
  return nullptr;
}

UndoRec *Push(PrjRec *prj, int kind, int flags, void *slot, void *copy) {
  UndoRec *u = DBG_NEW(UndoRec);
  u->Kind = kind;
  u->Flags = flags;
  u->Slot = slot;
  u->Copy = copy;
  UndoPush(prj, u);
  return u;
}

void FreeCopy(int kind, void *copy) {
  if (!copy) return;
  switch (kind) {
    case UNDO_PROJECT: FreeProject(static_cast<PrjRec *>(copy)); break;
    case UNDO_DIALOG: FreeDialog(static_cast<DlgRec *>(copy)); break;
    case UNDO_CONTAINER: FreeContainer(static_cast<CtRec *>(copy)); break;
    case UNDO_WIDGET: FreeWidget(static_cast<WidRec *>(copy)); break;
    case UNDO_CALLBACK: FreeCallbacks(static_cast<CbRec *>(copy)); break;
    case UNDO_MENU: FreeMenu(static_cast<MenuRec *>(copy)); break;
    case UNDO_RESOURCES: FreeResourceList(static_cast<ResRec *>(copy)); break;
    default: break;
  }
}

/* The successor of a list object of the given kind (null for the rest). */
template <class T>
void TakeSuccessor(void *copy, void *old) {
  static_cast<T *>(copy)->Next = static_cast<T *>(old)->Next;
}

/* A paned window's pane order names its panes by their records: when a
   copy takes the place of a pane (a widget of the paned container, or a
   sub-container through its own widget), the order names the copy. */
void RepointPane(int kind, void *old, void *copy) {
  if (kind == UNDO_WIDGET) {
    WidRec *w = static_cast<WidRec *>(old);
    if (w->Owner && w->Owner->Self != w)
      PanedReplace(PanedHolder(w->Owner), w, static_cast<WidRec *>(copy));
  } else if (kind == UNDO_CONTAINER) {
    CtRec *ct = static_cast<CtRec *>(old);
    PanedReplace(PanedHolder(ct->Parent), ct->Self, static_cast<CtRec *>(copy)->Self);
  }
}

}  // namespace

/* ---- deep copies ---------------------------------------------------------- */

ResRec *CopyResources(ResRec *first) {
  ResRec *head = nullptr, **tail = &head;
  for (ResRec *r = first; r; r = r->Next) {
    ResRec *n = NewResource();
    n->Location = r->Location;
    n->Type = r->Type;
    n->Name = DBG_STRDUP(r->Name);
    n->Class = DBG_STRDUP(r->Class);
    n->Prefix = DBG_STRDUP(r->Prefix);
    n->Value = DBG_STRDUP(r->Value);
    *tail = n;
    tail = &n->Next;
  }
  return head;
}

void FreeResourceList(ResRec *first) {
  while (first) {
    ResRec *next = first->Next;
    FreeResource(first);
    first = next;
  }
}

EvRec *CopyEventHandlers(WidRec *w) {
  if (!w) return nullptr;
  EvRec *head = nullptr, **tail = &head;
  for (EvRec *e = w->Events; e; e = e->Next) {
    EvRec *n = DBG_NEW(EvRec);
    n->Name = DBG_STRDUP(e->Name);
    n->Mask = DBG_STRDUP(e->Mask);
    n->Data = DBG_STRDUP(e->Data);
    n->CTD = e->CTD;
    *tail = n;
    tail = &n->Next;
  }
  return head;
}

CbRec *CopyCallback(CbRec *cb) {
  if (!cb) return nullptr;
  CbRec *n = DBG_NEW(CbRec);
  *n = *cb; /* flags, line ranges, editor references and geometries */
  n->Next = nullptr;
  n->Name = DBG_STRDUP(cb->Name);
  n->Type = DBG_STRDUP(cb->Type);
  n->Data = DBG_STRDUP(cb->Data);
  n->CbTyp = DBG_STRDUP(cb->CbTyp);
  n->Code = DBG_STRDUP(cb->Code);
  n->Doku = DBG_STRDUP(cb->Doku);
  return n;
}

namespace {

/* Copies one object of a list with everything below it; the copy has no
   successor yet. Siblings are copied in a loop by the callers, so that a
   list of any length needs no deeper stack. */
WidRec *CopyOneWidget(WidRec *w, CtRec *owner, int keepLive, int withCallbacks) {
  WidRec *n = DBG_NEW(WidRec);
  *n = *w; /* the plain fields */
  n->Owner = owner;
  if (!keepLive) n->Live = n->Outer = nullptr;
  n->ID = DBG_STRDUP(w->ID);
  n->ResName = DBG_STRDUP(w->ResName);
  n->Qhelp_name = DBG_STRDUP(w->Qhelp_name);
  n->Hyper_object = DBG_STRDUP(w->Hyper_object);
  n->Hyper_file = DBG_STRDUP(w->Hyper_file);
  n->BgPixmap = DBG_STRDUP(w->BgPixmap);
  n->Events = CopyEventHandlers(w);
  for (int side = 0; side < 4; side++) n->Att[side] = CopyAttachment(w->Att[side]);
  n->Callbacks = nullptr;
  if (withCallbacks) {
    CbRec **tail = &n->Callbacks;
    for (CbRec *cb = w->Callbacks; cb; cb = cb->Next) {
      *tail = CopyCallback(cb);
      tail = &(*tail)->Next;
    }
  }
  n->Resources = CopyResources(w->Resources);

  /* The payload: the type copies it, duplicating its texts. A type that
     has no copy of its own holds plain words only. */
  memset(n->Data, 0, sizeof n->Data);
  MsgGuard msg;
  msg->copy = n;
  msg->copyKeepLive = keepLive;
  msg->copyWithCallbacks = withCallbacks;
  if (!ClassMessage(MSG_COPY_DATA, nullptr, w, msg.get())) memcpy(n->Data, w->Data, sizeof n->Data);
  if (w->Typ == WT_FRAME && !keepLive) n->Data[FRAME_TITLE_WORD] = 0;

  n->Next = nullptr;
  n->Children = CopyWidgetTree(w->Children, owner, keepLive, 1, withCallbacks);
  return n;
}

CtRec *CopyOneContainer(CtRec *ct, CtRec *parent, int keepLive) {
  CtRec *n = DBG_NEW(CtRec);
  n->Parent = parent;
  n->Cnt = ct->Cnt;
  n->ShowFrame = ct->ShowFrame;
  n->Widgets = CopyWidgetTree(ct->Widgets, n, keepLive, 1, 1);
  n->Self = CopyWidgetTree(ct->Self, n, keepLive, 1, 1);
  n->Frame = CopyWidgetTree(ct->Frame, n, keepLive, 1, 1);
  n->Subs = CopyContainerTree(ct->Subs, n, keepLive, 1);
  /* A paned window's order names its panes: map it once the copy has all
     of them (the payload copy ran before the sub-containers existed). */
  CopyPaneOrder(ct->Self, n->Self);
  return n;
}

DlgRec *CopyOneDialog(DlgRec *dlg, int keepLive);

/* The copy of `first`, followed by copies of its siblings (with-siblings)
   or by `first`'s own successor. */
template <class T, class CopyOne>
T *CopyList(T *first, int withSiblings, CopyOne copyOne) {
  if (!first) return nullptr;
  T *head = copyOne(first);
  if (!withSiblings) {
    head->Next = first->Next;
    return head;
  }
  T *tail = head;
  for (T *o = first->Next; o; o = o->Next) {
    tail->Next = copyOne(o);
    tail = tail->Next;
  }
  return head;
}

}  // namespace

WidRec *CopyWidgetTree(WidRec *w, CtRec *owner, int keepLive, int withSiblings, int withCallbacks) {
  return CopyList(w, withSiblings,
                  [&](WidRec *o) { return CopyOneWidget(o, owner, keepLive, withCallbacks); });
}

CtRec *CopyContainerTree(CtRec *ct, CtRec *parent, int keepLive, int withSiblings) {
  return CopyList(ct, withSiblings,
                  [&](CtRec *o) { return CopyOneContainer(o, parent, keepLive); });
}

MenuRec *CopyMenu(MenuRec *menu, int keepLive) {
  if (!menu) return nullptr;
  MenuRec *n = DBG_NEW(MenuRec);
  n->ID = DBG_STRDUP(menu->ID);
  n->Live = keepLive ? menu->Live : nullptr;
  n->Items = CopyWidgetTree(menu->Items, nullptr, keepLive, 1, 1);
  return n;
}

DlgRec *CopyDialog(DlgRec *dlg, int keepLive, int withSiblings) {
  return CopyList(dlg, withSiblings, [&](DlgRec *o) { return CopyOneDialog(o, keepLive); });
}

namespace {

DlgRec *CopyOneDialog(DlgRec *dlg, int keepLive) {
  DlgRec *n = DBG_NEW(DlgRec);
  *n = *dlg; /* geometry, flags, line ranges, editor references and geometries */
  n->Title = DBG_STRDUP(dlg->Title);
  n->Name = DBG_STRDUP(dlg->Name);
  if (!keepLive) n->Shell = n->Thumb = nullptr;
  n->ThumbPicture = 0; /* the picture stays the original's alone */
  n->Par = DBG_STRDUP(dlg->Par);
  n->Init = DBG_STRDUP(dlg->Init);
  n->Finit = DBG_STRDUP(dlg->Finit);
  n->Doku = DBG_STRDUP(dlg->Doku);
  n->HObj = DBG_STRDUP(dlg->HObj);
  n->HFile = DBG_STRDUP(dlg->HFile);
  n->MenuBar = CopyMenu(dlg->MenuBar, keepLive);
  n->Popup = CopyMenu(dlg->Popup, keepLive);
  n->Containers = CopyContainerTree(dlg->Containers, nullptr, keepLive, 1);
  /* Every copy owns its dialog-box record: a restored box dialog must still
     be savable. */
  n->Dc = CopyDc(dlg->Dc);
  n->Linked = 0;
  n->Next = nullptr;
  return n;
}

}  // namespace

/* ---- snapshots ------------------------------------------------------------ */

void UndoPush(PrjRec *prj, UndoRec *u) {
  if (!prj || !u) return;
  u->Next = prj->Undo;
  prj->Undo = u;
}

UndoRec *RememberDialog(PrjRec *prj, DlgRec **slot, int flags) {
  if (!prj) return nullptr;
  if (!slot || !*slot) return NothingToRemember(__FILE__, __LINE__);
  return Push(prj, UNDO_DIALOG, flags, slot, CopyDialog(*slot, flags & UNDO_KEEP_LIVE, 0));
}

UndoRec *RememberContainer(PrjRec *prj, CtRec **slot, int flags) {
  if (!prj) return nullptr;
  if (!slot || !*slot) return NothingToRemember(__FILE__, __LINE__);
  CtRec *ct = *slot;
  return Push(prj, UNDO_CONTAINER, flags, slot,
              CopyContainerTree(ct, ct->Parent, flags & UNDO_KEEP_LIVE, 0));
}

UndoRec *RememberWidget(PrjRec *prj, WidRec **slot, int flags) {
  if (!prj) return nullptr;
  if (!slot || !*slot) return NothingToRemember(__FILE__, __LINE__);
  WidRec *w = *slot;
  return Push(prj, UNDO_WIDGET, flags, slot, CopyWidgetTree(w, w->Owner, flags & UNDO_KEEP_LIVE, 0, 1));
}

UndoRec *RememberCallback(PrjRec *prj, CbRec **slot, int flags) {
  if (!prj) return nullptr;
  if (!slot || !*slot) return NothingToRemember(__FILE__, __LINE__);
  return Push(prj, UNDO_CALLBACK, flags, slot, CopyCallback(*slot));
}

UndoRec *RememberMenu(PrjRec *prj, MenuRec **slot, int flags) {
  if (!prj) return nullptr;
  if (!slot || !*slot) return NothingToRemember(__FILE__, __LINE__);
  return Push(prj, UNDO_MENU, flags, slot, CopyMenu(*slot, flags & UNDO_KEEP_LIVE));
}

UndoRec *RememberResources(PrjRec *prj, ResRec **slot, int flags) {
  if (!prj) return nullptr;
  if (!slot || !*slot) return NothingToRemember(__FILE__, __LINE__);
  return Push(prj, UNDO_RESOURCES, flags, slot, CopyResources(*slot));
}

int UndoIsPending(PrjRec *prj, UndoRec *u) {
  if (!prj || !u) return 0;
  for (UndoRec *p = prj->Undo; p; p = p->Next)
    if (p == u) return 1;
  return 0;
}

int UndoRestore(PrjRec *prj, UndoRec *u) {
  if (!UndoIsPending(prj, u)) return 1;
  void **slot = static_cast<void **>(u->Slot);
  void *old = *slot;

  /* The copy takes the place of the object that now hangs there, with the
     successor that object has now. */
  if (old && u->Copy) {
    switch (u->Kind) {
      case UNDO_DIALOG: TakeSuccessor<DlgRec>(u->Copy, old); break;
      case UNDO_CONTAINER: TakeSuccessor<CtRec>(u->Copy, old); break;
      case UNDO_WIDGET: TakeSuccessor<WidRec>(u->Copy, old); break;
      case UNDO_CALLBACK: TakeSuccessor<CbRec>(u->Copy, old); break;
      default: break;
    }
  }
  *slot = u->Copy;
  if (old && u->Copy) RepointPane(u->Kind, old, u->Copy);
  /* Editors find their owner widgets in the tree, so the copy must hang
     there first. */
  UndoRelinkEditors(u);
  if (u->Flags & UNDO_KEEP_LIVE) {
    switch (u->Kind) {
      case UNDO_DIALOG: SetUserDataDialog(prj, static_cast<DlgRec *>(u->Copy)); break;
      case UNDO_CONTAINER: SetUserDataContainer(prj, static_cast<CtRec *>(u->Copy)); break;
      case UNDO_WIDGET: SetUserDataWidget(prj, static_cast<WidRec *>(u->Copy)); break;
      case UNDO_MENU: SetUserDataMenu(prj, static_cast<MenuRec *>(u->Copy)); break;
      default: break;
    }
  }
  if (u->Kind >= UNDO_DIALOG && u->Kind <= UNDO_MENU) ModelNotify(MODEL_CALLBACKS_CHANGED);

  /* What the discard below frees: the replaced object, or nothing. */
  u->Copy = (u->Flags & UNDO_FREE_OLD) ? old : nullptr;
  UndoDetachSnapshotEditors(u, -1);
  UndoDiscard(prj, u);
  return 1;
}

int UndoDiscard(PrjRec *prj, UndoRec *u) {
  if (!prj || !u) return 0;
  UndoRec **link = &prj->Undo;
  while (*link && *link != u) link = &(*link)->Next;
  if (!*link) return 0;
  *link = u->Next;
  UndoDetachSnapshotEditors(u, -1);
  FreeCopy(u->Kind, u->Copy);
  DbgFree(u, __FILE__, __LINE__);
  return 1;
}

void UndoDetachSnapshotEditors(UndoRec *u, int id) {
  if (!u || !u->Copy) return;
  switch (u->Kind) {
    case UNDO_PROJECT: DetachEditorsProject(static_cast<PrjRec *>(u->Copy), id); break;
    case UNDO_DIALOG: DetachEditorsDialog(static_cast<DlgRec *>(u->Copy), id); break;
    case UNDO_CONTAINER: DetachEditorsContainer(static_cast<CtRec *>(u->Copy), id); break;
    case UNDO_WIDGET: DetachEditorsWidget(static_cast<WidRec *>(u->Copy), id); break;
    case UNDO_CALLBACK: DetachEditorsCallbacks(static_cast<CbRec *>(u->Copy), id); break;
    case UNDO_MENU: DetachEditorsMenu(static_cast<MenuRec *>(u->Copy), id); break;
    default: break;
  }
}

void UndoDetachEditors(PrjRec *prj, int id) {
  if (!prj) return;
  for (UndoRec *u = prj->Undo; u; u = u->Next) UndoDetachSnapshotEditors(u, id);
}

void UndoRelinkEditors(UndoRec *u) {
  if (!u || !u->Copy) return;
  switch (u->Kind) {
    case UNDO_PROJECT: RelinkEditorsProject(static_cast<PrjRec *>(u->Copy)); break;
    case UNDO_DIALOG: RelinkEditorsDialog(static_cast<DlgRec *>(u->Copy)); break;
    case UNDO_CONTAINER: RelinkEditorsContainer(static_cast<CtRec *>(u->Copy)); break;
    case UNDO_WIDGET: RelinkEditorsWidget(static_cast<WidRec *>(u->Copy)); break;
    case UNDO_CALLBACK: RelinkEditorsCallbacks(static_cast<CbRec *>(u->Copy)); break;
    case UNDO_MENU: RelinkEditorsMenu(static_cast<MenuRec *>(u->Copy)); break;
    default: break;
  }
}
