/*
 * Search and replace in source editors, and the project-wide search that
 * walks every code text of the project (header, functions, callbacks,
 * dialog Init and Finit parts, optionally each one's documentation) and
 * runs the editor search in each text that holds the search text. The
 * search advances one step per button of the continue boxes.
 */
#ifndef QUON_DESIGNER_SEARCH_H
#define QUON_DESIGNER_SEARCH_H

struct EditorRec;
struct WorkbenchRec;

/* Offset of the first occurrence of the pattern in the text at or after
   `from`; letter case must match when `exact` is set, else it is ignored.
   -1 when there is none, for an empty text or pattern. */
int SrMatch(const char *text, const char *pattern, int from, int exact);

/* Starts the search in the editor: opens the continue box over its window
   (unless one is open or a replace-all runs) and finds the first match. */
void SrSearchInEditor(EditorRec *ed);
/* Finds and selects the next match; 1 found, 0 not found, in which case
   the search (or the project search's step) has ended and an editor opened
   by the project search is gone. */
int SrFindNext(EditorRec *ed);
/* Replaces the selected match and finds the next; with replace-all set
   until the end of the text. */
void SrReplace(EditorRec *ed);
/* Leaves the selected match and finds the next. */
void SrSkip(EditorRec *ed);
/* Replaces this and every following match (in a project search in every
   following text as well). */
void SrReplaceAll(EditorRec *ed);
/*
 * Ends the search that runs in the editor: closes and forgets its continue
 * box, closes unsaved an editor the project search opened, shows the search
 * dialog again; in a project search the walk ends.
 */
void SrSearchEnd(EditorRec *ed);
/* "Next File": saves and closes the project search's editor and goes on
   with the next text. Nothing outside a project search. */
void SrEditorDone(EditorRec *ed);
/* Runs the project search from the workbench's phase up to the next text
   that holds the search text, or to its end. */
void SrProjectSearch(WorkbenchRec *wb);
/* Ends a running project search of the workbench (its editor closes
   unsaved); nothing when none runs. */
void SrProjectSearchEnd(WorkbenchRec *wb);
/* The search dialog, its fields, toggles and replace-all flag of one
   record copied into another. */
void SrCopyOptions(const EditorRec *from, EditorRec *to);
/* Called when an editor record goes: its continue box goes with it and the
   workbench's search forgets it. */
void SrEditorGone(EditorRec *ed);

#endif
