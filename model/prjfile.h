/*
 * The records of a project file after its header: the writer and the reader
 * walk the project tree in one order, key for key.
 *
 * Top level: project keys, options (with the three editor geometries of
 * the resource, header and fallback texts), project functions, linked
 * projects, font aliases, the dialog index ("ProjectNum" and one
 * "Prj.DlgName" per dialog), then one dialog group per dialog (a dialog
 * box's own keys, or the menu bar, the popup menu and the root container
 * with its tree of containers and widgets).
 *
 * Both sides run inside the recovery point of the caller (SaveProject,
 * LoadProject): a failed write or a required key that is absent ends the
 * whole operation with ProjectFileAbort. The reader links every record into
 * the project before it fills it, so a project that a failed read left
 * half-built is freed whole with FreeProject.
 *
 * Files of the older text layout keep their code texts as files in the
 * directory "FILES" below the project directory (the reader takes the
 * directory from the project's ProDir).
 */
#ifndef QUON_MODEL_PRJFILE_H
#define QUON_MODEL_PRJFILE_H

#include "model/records.h"

/* Abort codes of the reader's groups (the loader prints them negated). */
enum {
  PRJ_READ_PROJECT = 100,  /* project, options, functions, links, fonts, index */
  PRJ_READ_DIALOG = 101,
  PRJ_READ_WIDGET = 300,   /* containers and widgets */
  PRJ_READ_EVENT = 301,
  PRJ_READ_NAME = 302,     /* a name the generated code or its files cannot use */
  PRJ_READ_CALLBACK = 400,
  PRJ_READ_RESOURCE = 500,
  PRJ_READ_GEOMETRY = 501  /* an editor geometry cut after "Ed.RemX" */
};

/*
 * Writes every record of the project after the header, to the file opened
 * for writing. The dialog index counts every dialog of the list. A widget
 * whose type does not save its keys, a dialog of containers without a root
 * container and a container without its own widget would leave a file that
 * does not read back: each ends the write (ProjectFileAbort) so that the
 * save fails and the previous file stays in place.
 */
void WriteProjectRecords(PrjRec *prj);

/*
 * Reads the project keys up to "Prj.ProDate" into a fresh record. The path
 * becomes a copy of `openedPath`, ProDir a copy of `dir` (NULL for none).
 */
void ReadProjectInfo(PrjRec *prj, const char *openedPath, const char *dir);

/*
 * Reads what follows the project information: the header text, the
 * options, the project functions, the linked projects, the font aliases and
 * the dialog index. Answers the number of dialogs ("ProjectNum", 0 for a
 * negative count). In the binary layout the dialog index replaces the
 * process-wide dialog-name list.
 */
int ReadProjectSettings(PrjRec *prj);

/* Reads `count` dialog groups, appending each dialog to the project. */
void ReadProjectDialogs(PrjRec *prj, int count);

/*
 * The dialog-name list of the project file whose dialog index was read
 * last: one entry per dialog, its title (an entry may be NULL). The texts
 * belong to the list and stay valid until the next read of an index or
 * FreeDialogNames.
 */
int GetDialogNameCount(void);
const char *GetDialogName(int index);
void FreeDialogNames(void);

#endif
