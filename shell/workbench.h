/*
 * The workbench: one window listing the project's functions (plain or
 * event handlers) on the left and its callbacks or the dialogs' Init and
 * Finit parts on the right, from which their editors open, the project
 * header is edited, the project-wide search starts and a line of the
 * generated source is looked up. It follows the model only through the
 * update calls that the changing code makes.
 */
#ifndef QUON_SHELL_WORKBENCH_H
#define QUON_SHELL_WORKBENCH_H

#include <X11/Intrinsic.h>

#include <vector>

struct PrjRec;
struct DlgRec;
struct CbRec;
struct WidRec;
struct EditorRec;

/* The workbench's one record; it also carries the progress of a
   project-wide search. */
struct WorkbenchRec {
  PrjRec *project;   /* not owned; null after the project closed */
  Widget shell;      /* null while the window is being built */
  Widget form;
  Widget funcList;
  Widget funcEntry;
  int funcSelected;  /* the entry holds a chosen or entered name */
  char **funcNames;  /* sorted, null-terminated; null without functions */
  int rightMode;     /* 1 callbacks, 0 dialog Init/Finit rows */
  int funcKind;      /* 0 plain functions, 1 event handlers */
  Widget rightList;
  Widget rightEntry;
  int rightSelected;
  CbRec **callbacks; /* collection order, cbCount + 1 entries */
  WidRec **owners;   /* the widget of each callback */
  char **cbNames;    /* sorted copies of the callbacks' names */
  int cbCount;
  DlgRec **dialogs;  /* project order, dlgCount + 1 entries */
  char **rows;       /* 2 * dlgCount rows: "<name> INIT-Function", ... */
  int dlgCount;
  /* The project-wide search. */
  char *searchElement;       /* name of the element being searched (owned) */
  EditorRec *searchCarrier;  /* holds the search dialog; window-less */
  int searchPhase;           /* 0 start ... 5 end; -1 ended */
  int searchFinitNext;       /* the current dialog's Finit comes next */
  int searchDocNext;         /* the documentation of the element comes next */
  int searchIndex;           /* index of the current element in its phase */
  EditorRec *searchEditor;   /* the editor the search waits in, or null */
};

/* The open workbench's record, null while it is closed. */
WorkbenchRec *WorkbenchGet(void);

/* Makes an open workbench show the project; nothing without a workbench. */
void WorkbenchSetProject(PrjRec *prj);
/* Rebuild the workbench lists from its project; nothing while the
   workbench is closed or a project is being discarded. */
void WorkbenchUpdateFunctions(void);
void WorkbenchUpdateCallbacks(void);
/* Rebuilds the workbench's dialog rows; nothing while it is closed. */
void WorkbenchUpdateDialogs(void);
/* Called once its project is closed: ends a running project search, closes
   the workbench's editors, empties lists, entries and arrays and forgets
   the project; the window stays. Nothing without a workbench. */
void WorkbenchClear(void);

/* Workbench > Functions: raises the open workbench, or opens it for the
   current project; without a project NO_PROJECT_NOW. */
void WorkbenchCb(Widget w, XtPointer client, XtPointer call);
/* Closes the workbench and its editors; nothing without a workbench. */
void WorkbenchDestroy(void);

/* The commands of the window (client data the record). */
void WorkbenchEnterFunction(Widget w, XtPointer wb, XtPointer call);
void WorkbenchEditFunction(Widget w, XtPointer wb, XtPointer call);
void WorkbenchFunctionDoc(Widget w, XtPointer wb, XtPointer call);
void WorkbenchDeleteFunction(Widget w, XtPointer wb, XtPointer call);
void WorkbenchEditItem(Widget w, XtPointer wb, XtPointer call);
void WorkbenchItemDoc(Widget w, XtPointer wb, XtPointer call);
void WorkbenchEditHeader(Widget w, XtPointer wb, XtPointer call);
void WorkbenchSearchCb(Widget w, XtPointer wb, XtPointer call);
/* Closes every editor the workbench opened and ends its search; the
   record given or, for null, the open one. */
void WorkbenchCloseAll(WorkbenchRec *wb);

/* The project's callbacks that are not external, in collection order
   (per dialog its container tree, then menu bar and popup entries), each
   with the widget that owns it. */
void WorkbenchCollectCallbacks(PrjRec *prj, std::vector<CbRec *> *cbs,
                               std::vector<WidRec *> *owners);

/* Index in wb->callbacks of the first callback of exactly that name; -1
   for none. */
int WorkbenchFindCallback(WorkbenchRec *wb, const char *name);

/* The Goto Line dialog over the parent (modal); answers its form. */
Widget GotoLine_Create(Widget parent);
/* Opens the code text that holds the line of the generated source. */
void WorkbenchGotoLine(int line);

#endif
