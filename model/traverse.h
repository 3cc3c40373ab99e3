/*
 * The traversal engine: every walk over the project tree goes through it.
 *
 * A caller makes a visitor with TravCreate, sets the hooks it needs and the
 * fields they read, starts one walk at any level and reads the answer from
 * the visitor; then TravFree. A visitor serves one walk. The engine never
 * allocates, frees or changes model records itself.
 *
 * Order: every object's own hooks run after everything below it
 * (post-order), except the project-function hook and the code and
 * documentation hooks of the project and of dialogs, which run before the
 * descent. With `reverse` set a list is visited from its last element to its
 * first. The outermost entry visits only the object handed to it, never its
 * siblings.
 *
 * A hook may free the object it is called for only in reverse order and only
 * as the last hook that runs for that object.
 */
#ifndef QUON_MODEL_TRAVERSE_H
#define QUON_MODEL_TRAVERSE_H

#include "model/records.h"
#include <stdint.h>
#include <stdio.h>

struct StepVisitor;

/* A hook takes the visitor only; it reads the current objects and slots
   from it and may write the result, the found fields, the flags and the
   addressed fields. */
typedef void (*TravHook)(StepVisitor *v);

/* Kinds of TravCreate. */
enum {
  TRAV_NEVER_USE = 0,  /* refused: internal error */
  TRAV_NODESCEND = 1,  /* only the start object (so is every kind above 4) */
  TRAV_ALL = 2,        /* every descent switch */
  TRAV_DIALOGS = 3,    /* project to its dialogs only */
  TRAV_NEVER_USE2 = 4  /* refused: internal error */
};

/* Level codes passed in `level`. */
enum {
  TRAV_LEVEL_PROJECT = 0,
  TRAV_LEVEL_DIALOG = 1,
  TRAV_LEVEL_CONTAINER = 2,
  TRAV_LEVEL_WIDGET = 3,   /* also a menu item */
  TRAV_LEVEL_CALLBACK = 4,
  TRAV_LEVEL_MENU = 5,
  TRAV_LEVEL_FUNCTION = 6, /* a project function */
  TRAV_LEVEL_CODE = 7,     /* project header, function code, dialog Init/Finit */
  TRAV_LEVEL_DOC = 8       /* documentation of a project function or dialog */
};

/* One walk's state. The visitor owns nothing it points to. */
struct StepVisitor {
  /* descent switches */
  int32_t intoDialogs;
  int32_t intoPopupMenu;
  int32_t intoMenuBar;
  int32_t intoContainers;
  int32_t intoMenuItems;
  int32_t intoSubContainers;
  int32_t intoContainerWidgets;
  int32_t intoChildWidgets;
  int32_t intoCallbacks;
  /* the current object of each level */
  PrjRec *project;
  DlgRec *dialog;
  CtRec *container;
  WidRec *widget;
  MenuRec *menu;
  CbRec *callback;
  int32_t level; /* level of the hook now being called */
  TravHook onStart;
  TravHook onEnd;
  TravHook onEach;
  int32_t reverse; /* 0 first to last, 1 last to first */
  TravHook onProjectDone;
  TravHook onDialogDone;
  TravHook onMenu;
  TravHook onContainer;
  TravHook onWidget;
  TravHook onCallback;
  WidRec *parentWidget; /* the widget whose children are walked, else null */
  TravHook onFunction;
  int32_t functionIndex;
  TravHook onEditor;
  EditorRec **editorSlot;
  TravHook onCode;
  EditorRec **codeEditorSlot;
  EdGeom *codeGeometrySlot;
  char **codeTextSlot;
  TravHook onDoc;
  EditorRec **docEditorSlot;
  EdGeom *docGeometrySlot;
  char **docTextSlot;
  char **docCodeSlot; /* the code text documented, or null */
  int32_t result;     /* the walk's answer */
  DlgRec *foundDialog;
  WidRec *foundWidget;
  WidRec **foundWidgetLink;
  CtRec **foundContainerLink;
  DlgRec **foundDialogLink;
  CbRec *foundCallback;
  /* leave and stop requests */
  int32_t leaveList;
  int32_t leaveWidget;
  int32_t leaveContainer;
  int32_t leaveDialog;
  int32_t stop;
  /* objects entered so far */
  int32_t projectsEntered;
  int32_t dialogsEntered;
  int32_t widgetsEntered;
  int32_t containersEntered;
  int32_t callbacksEntered;
  /* 1 while the object visited is the first (last) of its list */
  int32_t firstProject;
  int32_t firstDialog;
  int32_t firstContainer;
  int32_t firstWidget;
  int32_t firstCallback;
  int32_t firstFunction;
  int32_t lastProject;
  int32_t lastDialog;
  int32_t lastContainer;
  int32_t lastWidget;
  int32_t lastCallback;
  int32_t lastFunction;
  int32_t started;
  /* for the hooks' own use; the engine never reads them */
  int32_t number;
  char *text1;
  char *text2;
  char **names; /* null-terminated */
  void *listTail;
  FILE *outFile;
  PrjRec *project2;
  /* what hooks or the link search look for */
  DlgRec *targetDialog;
  CtRec *targetContainer;
  WidRec *targetWidget;
  CbRec *targetCallback;
  int32_t findWidgetLink;
  int32_t findContainerLink;
  int32_t findDialogLink;
};

/* A new zero-filled visitor with the descent switches of the kind. The
   kinds TRAV_NEVER_USE and TRAV_NEVER_USE2 are an internal error: the
   process ends with a failure status. */
StepVisitor *TravCreate(int kind);
void TravFree(StepVisitor *v);

/* Entries: each answers the visitor's `result` (0 for a null visitor). */
int TravProject(PrjRec *prj, StepVisitor *v);
int TravDialog(DlgRec *dlg, StepVisitor *v);
int TravContainer(CtRec *ct, StepVisitor *v);
int TravWidget(WidRec *w, StepVisitor *v);
int TravMenu(MenuRec *menu, StepVisitor *v);
int TravCallback(CbRec *cb, StepVisitor *v);

#endif
