/*
 * The parts of the design-area controller that its modules share: the
 * rubber rectangle and grid, the placing, moving and resizing operations
 * and the operations of the Modify menu. Every function works on the one
 * DesignState (DispState) and expects it to exist.
 */
#ifndef QUON_DESIGNER_DISPINT_H
#define QUON_DESIGNER_DISPINT_H

#include "designer/disp.h"
#include "model/records.h"

/* ---- records ------------------------------------------------------------ */

/* The container's own CtRec when the record is a container's own widget. */
CtRec *DispOwnCt(const WidRec *w);
/* The container that holds the record: the owner of a plain widget, the
   parent container of a container's own widget. */
CtRec *DispHoldingCt(const WidRec *w);
/* The live widget that stands for a plain widget (the outer widget of
   types 501 to 1000). */
Widget DispPlainLive(const WidRec *w);
/* A live Xt object that is not being destroyed (realised or not). */
bool DispIsLive(Widget w);
/* A Dimension resource of a live widget; 0 for none. */
Dimension DispDimension(Widget w, const char *name);
/* The pointer is over a container's free area (its own widget). */
bool DispOnContainerArea(const DesignState *s);
/* One of the eight resize handles. */
bool DispIsHandle(int mode);
/* The dialog's root container under design (the current dialog's). */
CtRec *DispRootContainer(void);
/* The purpose that DispGetCommand answers. */
void DispSetPurpose(int purpose);
/* Sets the cursor of the effective mode when it is not shown yet. */
void DispShowModeCursor(void);
/* The effective mode from the command and the pointer (hint 0, or the
   negated zone code). */
void DispUpdateMode(int hint);

/* ---- rubber rectangle, grid, origins ------------------------------------ */

void DispWidgetOrigin(WidRec *w);
void DispContainerOrigin(CtRec *ct);
void DispAddContainerOffset(CtRec *ct, int *x, int *y);
void DispShowRubber(void);
void DispMoveRubber(void);
void DispHideRubber(void);
void DispNormalizeRect(void);
void DispShowRubberGeometry(WidRec *w, int l, int t, int r, int b);
void DispUpdateGrid(void);
/* Frees the graphics context (the state goes). */
void DispFreeGC(void);

/* ---- placing, moving, resizing ------------------------------------------ */

void DispBeginDrag(WidRec *w, int x, int y);
/* The preview takes the pointer from a drag's start to its release. */
void DispHoldPointer(void);
void DispReleasePointer(void);
void DispUnmanageWidget(WidRec *w);
void DispManageWidget(WidRec *w);
int DispBeginNew(int x, int y);
int DispEndNew(void);
int DispBeginMove(int x, int y);
int DispEndMove(void);
int DispMoveToContainer(void);
int DispRedisplayWidget(WidRec *w);
int DispBeginResize(int x, int y);
int DispEndResize(void);
int DispDrag(int x, int y);

/* ---- Modify-menu operations and undo ------------------------------------ */

int DeleteWidget(WidRec *w);
int DispHideWidget(WidRec *w);
int DispBeginSelect(int x, int y);
int DispEndSelect(void);
int DispClipWidget(WidRec *w);
int DispBeginCopy(int x, int y);
int DispEndCopy(void);
int DispBeginPaste(void);
int DispPaste(void);
int DispMovePaste(int x, int y);
/* 1 when the record overlaps the selection band (the overlap rules). */
int DispIntersectsRubber(WidRec *w);
/* The overlap rules of one record against a rectangle (ordered corners). */
bool DispOverlapsRecord(WidRec *k, int l, int t, int r, int b);
/* Discards the pending snapshot, takes a new one of the dialog's root tree
   for the operation (MODE_POSITION, MODE_SIZE, MODE_SELECT: flags 5;
   MODE_KILL: 4) and labels the Undo entry. */
void DispTakeSnapshot(int kind, const char *id);
void DispSetUndoLabel(int kind, const char *id);
/* The label itself: "Undo", the operation and the identifier. */
std::string DispUndoLabel(int kind, const char *id);

#endif
