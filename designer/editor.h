/* Source-editor windows: one window bound to one text of a model record. */
#ifndef QUON_DESIGNER_EDITOR_H
#define QUON_DESIGNER_EDITOR_H

#include "model/records.h"
#include <X11/Intrinsic.h>
#include <stdint.h>

struct SearchState; /* the workbench's project-search state */

/* Who opened an editor (EditorRec.openedBy). */
enum { EDIT_OPENED_BY_USER = 0, EDIT_OPENED_BY_WORKBENCH = 1, EDIT_OPENED_BY_SEARCH = 4 };

enum { EDIT_SEARCH_TOGGLES = 7 };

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
  Widget searchField;
  Widget replaceField;
  Widget toggles[EDIT_SEARCH_TOGGLES];
  int32_t replaceAll;
  int32_t position;
  int32_t noSelect;
  int32_t projectSearch; /* takes part in a running project-wide search */
  SearchState *searchState;
};

/* Editor kinds (EditorRec.kind). */
enum { EDIT_SCRATCH = 8 /* the label-text field of the open attribute page */ };

/* Caller context of an editor opened from the designer. */
enum { EDIT_CONTEXT_DESIGNER = 17 };

/*
 * Opens a source-editor window under the parent (its own top-level shell)
 * and answers its record, or null after the warning "Unable to find editors
 * text-field!". The window of an EDIT_SCRATCH editor shows and edits the
 * text of the open page's label field (one text source for both). Closing
 * the window frees the record.
 */
EditorRec *EditCreate(Widget parent, const char *name, WidRec *owner, int kind, int startLine,
                      int context);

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
