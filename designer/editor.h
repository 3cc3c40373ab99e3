/* Source-editor windows: one window bound to one text of a model record. */
#ifndef QUON_DESIGNER_EDITOR_H
#define QUON_DESIGNER_EDITOR_H

#include "model/records.h"
#include <X11/Intrinsic.h>
#include <stdint.h>

struct WorkbenchRec; /* the workbench, which also carries a project-wide search */

/* Editor kinds: which text of which record an editor shows. */
enum {
  EDIT_CALLBACK = 1,
  EDIT_CALLBACK_DOKU = 2,
  EDIT_MAKEFILE = 3,
  EDIT_INIT = 4,
  EDIT_FINIT = 5,
  EDIT_HEADER = 6,
  EDIT_SCRATCH = 8,
  EDIT_FUNCTION = 9,
  EDIT_FUNCTION_DOKU = 10,
  EDIT_CALLBACK_NAMED = 15,
  EDIT_DIALOG_DOKU = 16,
  EDIT_SOURCE = 20,
  EDIT_RESOURCE = 21,
  EDIT_FALLBACK = 23
};

/* Who asked for an editor (EditorRec.context). */
enum {
  EDIT_CONTEXT_LOOKUP = 7,    /* error list and element lookup */
  EDIT_CONTEXT_DESIGNER = 17, /* designer and attribute pages */
  EDIT_CONTEXT_MAIN = 18,     /* main window and workbench */
  EDIT_CONTEXT_SEARCH = 22    /* project-wide search of callbacks */
};

/* Elements EditOpenByName finds. */
enum {
  ELEMENT_FUNCTION = 2,
  ELEMENT_DIALOG = 3,
  ELEMENT_HEADER = 6,
  ELEMENT_CALLBACK = 14,
  ELEMENT_INIT = 15,
  ELEMENT_FINIT = 16,
  ELEMENT_FUNCTION_DOKU = 17,
  ELEMENT_CALLBACK_DOKU = 18
};

/* Results of EditSaveText. */
enum { EDIT_NOT_SAVED = 0, EDIT_SAVED = 1, EDIT_RENAME_REFUSED = 2 };

/* Who opened an editor (EditorRec.openedBy). */
enum { EDIT_OPENED_BY_USER = 0, EDIT_OPENED_BY_WORKBENCH = 1, EDIT_OPENED_BY_SEARCH = 4 };

/* The toggles of the search dialog (EditorRec.toggles). */
enum {
  SR_CASE = 0,       /* set: letter case must match */
  SR_HIDE = 1,       /* the search dialog hides while a search runs */
  SR_SEARCH_ONLY = 2,
  SR_REPLACE_ALL = 3,
  SR_NEW_SEARCH = 4, /* every start searches from the text's beginning */
  SR_DIALOGS = 5,    /* the project search visits Init and Finit texts */
  SR_DOKU = 6,       /* ... and the documentation texts */
  EDIT_SEARCH_TOGGLES = 7
};

/* One source-editor window. */
struct EditorRec {
  int32_t id;     /* running id; undo snapshots refer to editors by it */
  Widget shell;   /* top-level shell; null once destroyed */
  Widget text;    /* the scrolled text of the window */
  char *name;     /* name of the text, also the window title (owned) */
  char *buffer;   /* the text as loaded or last read back (owned) */
  int32_t ownerType;
  int32_t kind;
  WidRec *owner;  /* widget whose callback this is, or null */
  int32_t changeCounter;
  int32_t startLine;
  int32_t openedBy; /* EDIT_OPENED_BY_* */
  int32_t context;
  Widget form;
  Widget searchDialog;
  Widget continueBox; /* open "continue" box of a running search */
  Widget question;    /* its "Changes not saved!" question, or null */
  Widget searchField;
  Widget replaceField;
  Widget toggles[EDIT_SEARCH_TOGGLES];
  int32_t replaceAll;
  int32_t position;
  int32_t noSelect;
  int32_t projectSearch; /* takes part in a running project-wide search */
  WorkbenchRec *workbench; /* the workbench that opened it or runs its search */
  EdGeom opened;           /* the place and size the window was asked for */
};

/*
 * Opens a source-editor window on the text of the kind named `name` (of the
 * owner widget's callback for the callback kinds; NULL: anywhere in the
 * project). Start line: the line to show first (-1 none); for a scratch
 * editor non-zero means word wrap. When the text already has an editor,
 * that one is raised and answered; no second window stays open. NULL (with
 * a warning) when no text widget could be made.
 */
EditorRec *EditCreate(Widget parent, const char *name, WidRec *owner, int kind, int startLine,
                      int context);
/* The designer's scratch editor over the main window, on the open page's
   label text field; word wrap when wordWrap is non-zero (EditCreate). */
EditorRec *EditOpenScratch(int wordWrap);
/* Closes the window, keeps its geometry in the record that owns the text,
   clears that record's editor reference and frees the editor. */
void EditDestroy(EditorRec *ed);
/* 1 after raising the window of a live, realised, managed editor; else 0. */
int EditRaise(EditorRec *ed);
/* The window manager's close: closes at once when nothing changed (or for a
   scratch editor), otherwise asks "Changes not saved!"; while that question
   is up, it is raised instead of asked again. */
void EditClose(EditorRec *ed);
/* Shows the element (a ELEMENT_* kind) in an editor, raising an open one;
   1 when shown (or for kinds it does not know), 0 when it is missing. */
int EditOpenByName(const char *name, int line, int elementKind);

/* New text (DbgFree) with the whole file; a new empty text when it cannot
   be read. */
char *ReadFileOrEmpty(const char *path);
/* Loads the kind's text into the buffer; 1 when the buffer holds a text to
   show, 0 when the text already went into the window, the record is
   missing or another editor shows the text (which is raised). */
int ReadFile(EditorRec *ed);
/* EDIT_SAVED, EDIT_RENAME_REFUSED (a box told why) or EDIT_NOT_SAVED. */
int EditSaveText(EditorRec *ed);
/* 2 when saving may go on, 1 when the bracket check failed and its box is
   shown instead. */
int EditCheckSyntax(EditorRec *ed);

/* The save commands of the File menu. */
void EditSave(EditorRec *ed);
void EditSaveQuit(EditorRec *ed);
void EditSaveProjectQuit(EditorRec *ed);
void EditSaveReturn(EditorRec *ed);

/* The skeleton of an empty callback code: "static void <name>(Widget
   parent, <type> data, <cbs> *cbs) \n{\n\n}\n" (new text, DbgFree). */
char *EditCallbackSkeleton(const char *name, const char *dataType, const char *cbsType);

/* A new zero-filled source-editor record whose id is the next of one
   process-wide counter starting at 1; no window is created. */
EditorRec *NewEditorRec(void);

/*
 * Used while the model is freed: destroys the editor's window without
 * storing its geometry and frees the record. Null does nothing.
 */
void EditDiscard(EditorRec *ed);

/* 1 when the editor's window shows a text other than the one it loaded or
   last read back; 0 otherwise (also without a window). */
int EditHasChanges(EditorRec *ed);

/* The text the editor's window shows now, as a new string (DbgFree); NULL
   without a window. */
char *EditGetText(EditorRec *ed);

#endif
