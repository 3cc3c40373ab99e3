/*
 * Undo snapshots and deep copies. Before an edit the editing dialog takes a
 * deep copy of the object and remembers the pointer field through which it
 * hangs in the tree; Cancel puts the copy back (UndoRestore), OK drops it
 * (UndoDiscard). The same copies serve the clipboard.
 *
 * A copy duplicates texts and lists, keeps live-widget references only when
 * asked and shares the source-editor windows of the texts it copies. A copy
 * taken without siblings ends in the copied object's own successor.
 */
#ifndef QUON_MODEL_UNDO_H
#define QUON_MODEL_UNDO_H

#include "model/records.h"

/* What a snapshot (or a clipboard entry) holds. */
enum {
  UNDO_PROJECT = 0,
  UNDO_DIALOG = 1,
  UNDO_CONTAINER = 2,
  UNDO_WIDGET = 3,
  UNDO_CALLBACK = 4,
  UNDO_MENU = 5,
  UNDO_RESOURCES = 6
};

/* Snapshot flags. */
enum {
  UNDO_KEEP_LIVE = 1, /* the copy keeps live widgets; restoring re-points them */
  UNDO_FREE_OLD = 4   /* restoring frees the replaced object */
};

struct UndoRec {
  UndoRec *Next;
  int32_t Kind;  /* UNDO_* */
  int32_t Flags; /* UNDO_KEEP_LIVE | UNDO_FREE_OLD */
  void *Slot;    /* address of the pointer field that holds the object */
  void *Copy;    /* the deep copy */
};

/* Deep copies; null for a null argument. */
ResRec *CopyResources(ResRec *first);
EvRec *CopyEventHandlers(WidRec *w);
CbRec *CopyCallback(CbRec *cb);
WidRec *CopyWidgetTree(WidRec *w, CtRec *owner, int keepLive, int withSiblings, int withCallbacks);
CtRec *CopyContainerTree(CtRec *ct, CtRec *parent, int keepLive, int withSiblings);
MenuRec *CopyMenu(MenuRec *menu, int keepLive);
DlgRec *CopyDialog(DlgRec *dlg, int keepLive, int withSiblings);

/* Frees a resource list with the texts of its records. */
void FreeResourceList(ResRec *first);

void UndoPush(PrjRec *prj, UndoRec *u);
/*
 * Take a snapshot of the object in the slot and push it on the project's
 * undo list. Null for a null project; a null slot or an empty one is a
 * caller's error: it is reported on standard output and no snapshot is taken.
 */
UndoRec *RememberDialog(PrjRec *prj, DlgRec **slot, int flags);
UndoRec *RememberContainer(PrjRec *prj, CtRec **slot, int flags);
UndoRec *RememberWidget(PrjRec *prj, WidRec **slot, int flags);
UndoRec *RememberCallback(PrjRec *prj, CbRec **slot, int flags);
UndoRec *RememberMenu(PrjRec *prj, MenuRec **slot, int flags);
UndoRec *RememberResources(PrjRec *prj, ResRec **slot, int flags);

int UndoIsPending(PrjRec *prj, UndoRec *u);
/* Puts the copy back into its slot and ends the snapshot; 1. */
int UndoRestore(PrjRec *prj, UndoRec *u);
/* Drops the snapshot and its copy; 1, or 0 when it is not pending. */
int UndoDiscard(PrjRec *prj, UndoRec *u);

/* Clears the copy's references to the editor with that id (-1: all). */
void UndoDetachSnapshotEditors(UndoRec *u, int id);
/* The same for every snapshot of the project (an editor window closed). */
void UndoDetachEditors(PrjRec *prj, int id);
/* Makes the copy's callbacks the owners of their open editors. */
void UndoRelinkEditors(UndoRec *u);

#endif
