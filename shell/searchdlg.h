/*
 * The dialogs in front of the text search: "Search & Replace", which one
 * editor window or the workbench's search carrier owns, and the two boxes
 * a running search asks through ("Continue searching?", "Continue
 * replace?"). The last texts and options are remembered while the builder
 * runs.
 */
#ifndef QUON_SHELL_SEARCHDLG_H
#define QUON_SHELL_SEARCHDLG_H

#include <X11/Intrinsic.h>

struct EditorRec;

/* Raises the record's open search dialog (and its continue box), or builds
   it with the remembered texts and options (Hide set, Replace all clear);
   answers its form. */
Widget SearchDialog_Create(Widget parent, EditorRec *ed);
/* Ends a running search, remembers texts and options and closes the
   dialog; a workbench's carrier is freed. Nothing without a dialog. */
void SearchDialogClose(EditorRec *ed);
/* Start: nothing for an empty search text; the project search for the
   workbench's carrier, else the search in the editor. */
void SearchStartCb(Widget w, XtPointer ed, XtPointer call);
/* The continue boxes over the parent, recorded as the record's continue
   box; answer their forms. */
Widget SearchContinue_Create(Widget parent, EditorRec *ed);
Widget ReplaceContinue_Create(Widget parent, EditorRec *ed);

/* Forgets the remembered texts and options (as after start-up). */
void ResetLastSearchSettings(void);

#endif
