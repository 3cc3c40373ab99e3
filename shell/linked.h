/*
 * Linked projects: dialogs kept in other project files. The project stores
 * only the list of linked files (newest first), each with the titles of the
 * dialogs taken from it; the dialog index of a project file lists the
 * dialogs by title, and a dialog is taken when its Dlg.Title equals one of
 * the entry's names.
 *
 * Every generation step that writes the program source, the resource file
 * or the documentation brackets its output:
 *
 *   if (LoadLinkedProjects(prj) != 0) return;  // nothing written
 *   ... write ...
 *   RemoveLinkedDialogs(prj);                  // on every way out
 *
 * The dialogs taken stand at the front of the project's list, flagged as
 * linked (Dlg.Linked); afterwards the project's dialog list is what it was.
 */
#ifndef QUON_SHELL_LINKED_H
#define QUON_SHELL_LINKED_H

#include "model/records.h"
#include <X11/Intrinsic.h>

/* A new entry for the path at the front of the list: 0; 1 when an entry of
   an equal path exists (nothing changes); 2 without project or path, or for
   an empty path. */
int AddLinkedProject(PrjRec *prj, const char *path);
/* Takes the entry out of the list and frees it with its names. */
void RemoveLinkedProject(PrjRec *prj, LinkPrjRec *link);
/* The first entry with an equal path (exact comparison), or NULL. */
LinkPrjRec *FindLinkedProject(PrjRec *prj, const char *path);

/* Appends a copy of the name: 0; 1 when the entry holds it already; 2
   without entry or name, or for an empty name. */
int AddLinkedDialog(LinkPrjRec *link, const char *name);
/* Removes every equal name, keeping the order of the rest. */
void UnlinkDialog(LinkPrjRec *link, const char *name);
/* 1 when the entry holds the name, else 0. */
int IsDialogLinked(const char *name, LinkPrjRec *link);
/* Reads the dialog index of the entry's file and links every dialog of it:
   0; 1 when the file cannot be read; 2 without entry or path. */
int LinkAllDialogs(LinkPrjRec *link);

/* Fill a list widget (emptied first) with the entries' paths, the entry's
   names; each answers the number of items. */
int ListLinkedProjects(PrjRec *prj, Widget list);
int ListLinkedDialogs(LinkPrjRec *link, Widget list);
/* Fills the list widget with the dialogs of the file at the path that the
   project's entry for the path does not hold; a file that cannot be read
   leaves the list as it was. */
void ListUnlinkedDialogs(PrjRec *prj, const char *path, Widget list);

/* Moves the dialogs of `loaded` that the entry names to the front of the
   project's list (each flagged as linked); the rest stay with `loaded`. */
void TakeLinkedDialogs(PrjRec *prj, PrjRec *loaded, LinkPrjRec *link);

/*
 * Reads every linked file in list order and takes its dialogs. 0 when all
 * were read (also for no links); 2 without project; 1 when a file cannot be
 * read: the ReferenceError box names it over the main window, it becomes
 * the missing linked project, the dialogs taken so far are removed again
 * and later files are not read.
 */
int LoadLinkedProjects(PrjRec *prj);
/* Removes every dialog flagged as linked from the project. */
void RemoveLinkedDialogs(PrjRec *prj);

/* The path of the linked project whose read failed last, or NULL. */
const char *GetMissingLinkedProject(void);

#endif
