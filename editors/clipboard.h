/*
 * The designer clipboard: one list of deep copies of model objects for the
 * whole run of the builder, shown in the "Clipboard" window. The designer
 * copies widgets and containers in and pastes the selected entry into the
 * dialog under design; entries outlive the project they came from.
 */
#ifndef QUON_EDITORS_CLIPBOARD_H
#define QUON_EDITORS_CLIPBOARD_H

#include <X11/Intrinsic.h>

#include <string>

/* Kinds of clipboard entries and the objects they hold. */
enum {
  CLIP_PROJECT = 0,   /* PrjRec (listed, never added) */
  CLIP_DIALOG = 1,    /* DlgRec */
  CLIP_CONTAINER = 2, /* CtRec with everything below it */
  CLIP_WIDGET = 3,    /* WidRec with its children */
  CLIP_CALLBACK = 4,  /* one CbRec */
  CLIP_MENU = 5,      /* MenuRec with its items */
  CLIP_RESOURCES = 6  /* a ResRec list */
};

/* One copied object; the entry owns its copy. */
struct ClipEntry {
  ClipEntry *Next;
  int Number; /* at least 1, unique among the entries present */
  int Kind;
  void *Object;
};

/* The clipboard of the run. */
struct ClipboardHead {
  int Count; /* entries ever added */
  ClipEntry *Selected;
  ClipEntry *First;
};

/* Creates the head when there is none; the head (never freed). */
ClipboardHead *ClipboardInit(void);
/* The head, or null before the first use. */
ClipboardHead *ClipboardGetHead(void);
/*
 * Adds a deep copy of the object (no siblings, no live widgets, no
 * source-editor windows) under the lowest free number, at the head of the
 * chain; the selection stays. Nothing for a null object or an unknown kind.
 * Answers the new entry, or null.
 */
ClipEntry *ClipboardAdd(void *object, int kind);
/* Builds or re-shows the window over the main window and refreshes the
   list: 1, or 0 when the window cannot be built. */
int ClipboardShow(void);
/* The selected entry's object (still the clipboard's) with its kind in
   *kind; null without a selection (kind untouched). */
void *ClipboardGetSelected(int *kind);
/* Makes the window usable again after a paste. */
void ClipboardEnablePaste(void);
/* The Copy button: starts the paste of the selected entry in the designer
   and makes the window insensitive until ClipboardEnablePaste. */
void ClipboardPaste(Widget w, XtPointer client, XtPointer call);
/* The Delete button: frees the selected entry. */
void ClipboardDeleteSelected(Widget w, XtPointer client, XtPointer call);
/* The Close button and the close box: hides the window. */
void ClipboardHide(Widget w, XtPointer client, XtPointer call);
/* The list line of an entry: "(  n) Widget    : ID" and so on. */
std::string ClipboardEntryLabel(const ClipEntry *entry);
/* Selects the entry whose number the text names after its first "(";
   nothing for another text. */
void ClipboardParseSelection(const char *text);
/* The window's shell while it exists, else null. */
Widget ClipboardWindow(void);

#endif
