/*
 * The design-area controller: turns pointer events in the live preview of
 * the dialog under design into design operations (placing, moving,
 * resizing, editing ...) and tells the type pages why they are filled.
 *
 * All pointer input of the preview arrives through DispDispatch: from the
 * controller's own four pointer handlers, from the Enter/Leave handler that
 * every live design widget carries (VisCrossingCb) and from widgets that
 * consume their own button events. Commands arrive through DispSetCommand.
 */
#ifndef QUON_DESIGNER_DISP_H
#define QUON_DESIGNER_DISP_H

#include "types/host.h"
#include <X11/Intrinsic.h>

#include <string>

struct WidRec;
struct CtRec;
struct UndoRec;
struct PrjRec;

/* The purposes, design commands and event kinds are the widget types' own
   (types/host.h). */

/* shownCursor when no cursor is defined. */
enum { DISP_NO_CURSOR = -77 };

/* The controller's one state record. */
struct DesignState {
  int mode;                     /* effective mode: what button 1 would start now */
  int shownCursor;              /* mode whose cursor is defined on the preview */
  int busy;                     /* 1 while an operation is in progress */
  int command;                  /* design command chosen by the user */
  int newType;                  /* widget type code that MODE_NEW places */
  WidRec *pointerWidget;        /* design widget under the pointer */
  CtRec *pointerContainer;      /* its container (own CtRec of a container) */
  WidRec *target;               /* widget the running operation works on */
  CtRec *targetContainer;       /* container in which the operation started */
  int pointerX, pointerY;       /* last dispatched position */
  int left, top, right, bottom; /* the operation's rectangle */
  int grabX, grabY;
  int insetTop, insetLeft, insetRight, insetBottom; /* frame border of a moved container */
  int originX, originY; /* current coordinate system inside the root form */
  int minRubberWidth, minRubberHeight;
  int pressX, pressY; /* where the pointer went down for a new rectangle */
  int bandMaxX, bandMaxY, bandMinX, bandMinY;
  int drawnLeft, drawnTop, drawnRight, drawnBottom; /* rectangle as last drawn */
  int rubberShown;
  double gridX, gridY;
  int purpose;
  int overlapAllowed;
  int gridShown;
  CtRec *gridContainer;
  int gridStale;
  GC gc;              /* XOR context of the design area, made on first use */
  Display *gcDisplay; /* the display of gc */
  WidRec **selection; /* null-terminated, owned */
  CtRec *selectionContainer;
  int alignEdge;
  int alignSameWidth, alignSameHeight, alignSpaceVertical, alignSpaceHorizontal;
  UndoRec *pendingUndo;
  void *pasteSource;
  int pasteKind;
  CtRec *pastedContainer;
  WidRec *pastedWidget;
};

/* The state, or null before DispInit. */
DesignState *DispState(void);

/*
 * Flag 1 with an existing state: forgets the widgets under the pointer and
 * of the running operation and ends it (the preview is rebuilt). Otherwise
 * creates the state when there is none, or resets it to its start values
 * (no command, no options, no selection, no pending undo). 0 only when the
 * state cannot be allocated.
 */
int DispInit(int flag);
/* Frees the state with its selection; 1. */
int DispFree(void);
/* 1 while the controller's state exists. */
int DispHasState(void);

/*
 * Issues a design command: refused (0) while an operation is in progress.
 * Otherwise the purpose becomes the code and the effective mode 0, and the
 * command is carried out; 1 for a design command, 0 for any other code
 * (which then only sets the purpose).
 */
int DispSetCommand(int code);
/* The purpose of the current design command (0 before any). */
int DispGetCommand(void);
/* The effective mode. */
int DispGetMode(void);
/* The widget type that MODE_NEW places. */
void DispSetNewType(int type);
int DispGetNewType(void);
/* The designer's "Grid" and "Allow overlap" options. */
void DispSetGridShown(int on);
void DispSetOverlapAllowed(int on);

/*
 * Called while the model frees a widget record: clears every reference of
 * the controller's state to the record (and, for a container widget, to its
 * container), and drops it from the selection. Nothing without a state.
 */
void DispForgetWidget(WidRec *w);

/* Forgets the widget and container under the pointer (the widget list
   closes). */
void DispForgetPointer(void);

/* The single entry of all pointer events (kind) and commands (kind 0). */
int DispDispatch(Widget w, int x, int y, int command, int kind);

/* The controller's pointer handlers (client data null). */
void DispMotionEH(Widget w, XtPointer client, XEvent *event, Boolean *cont);
void DispButtonPressEH(Widget w, XtPointer client, XEvent *event, Boolean *cont);
void DispButtonReleaseEH(Widget w, XtPointer client, XEvent *event, Boolean *cont);
void DispButtonMotionEH(Widget w, XtPointer client, XEvent *event, Boolean *cont);

/* The cursor-font glyph of an effective mode. */
unsigned DispCursorGlyph(int mode);

/* The status text of a widget's geometry ("" without a record). */
std::string DispGeometryText(WidRec *w, int x, int y, int width, int height);
/* Shows it in the designer's status line. */
void DispShowGeometry(WidRec *w, int x, int y, int width, int height);

/* The snap rule: g * trunc(v / g + 0.5). */
int DispSnap(int v, double g);
/* The grid spacing of a container into gridX and gridY. */
void DispComputeGrid(CtRec *ct);
/*
 * The widget of the container that the rectangle (any corner order)
 * overlaps, self excepted (a null self skips none); null when none does or
 * overlap is allowed. Touching edges are no overlap.
 */
WidRec *DispFindOverlap(CtRec *ct, WidRec *self, int l, int t, int r, int b);

/*
 * Scales a dynamic container with its Resize flag to a new geometry: its
 * own record takes x, y, x + w, y + h, and its children and sub-containers
 * are scaled by the change of its width and height. Other containers and
 * an unchanged geometry are left alone.
 */
void DispScaleContainer(CtRec *ct, int x, int y, int w, int h);

/* Drops the pending undo snapshot and makes the Undo entry insensitive. */
void DispClearUndo(void);
/* The Undo entry: restores the pending snapshot and rebuilds the preview. */
void DispUndo(void);
/* The snapshot before a deletion from the widget list; nothing without a
   state, a project or a current dialog. */
void DispRememberBeforeListDelete(void);
/* Gives the identifiers of a pasted or duplicated widget copy (not yet
   linked) that clash with the current project's names new ones; the code of
   the copy's callbacks follows. */
void DispResolvePastedWidgetNames(WidRec *copy);
/* The same for a pasted container copy (not yet linked) and a project. */
void DispResolvePastedContainerNames(CtRec *copy, PrjRec *prj);
/*
 * The Alignment dialog's OK: lines up the records of the selection band by
 * the state's options (same width, same height, edge, vertical and then
 * horizontal gaps) under one undo snapshot and moves their live widgets;
 * with no option set the snapshot goes again. 0 without a selection.
 */
int DispAlignSelection(void);
/* Ends a running paste (the designer closes): back to MODE_ACTION and the
   clipboard window usable again. Nothing outside paste mode. */
void DispEndPasteMode(void);

#endif
