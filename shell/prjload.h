/* Loading a whole project with the error box of its read status. */
#ifndef QUON_SHELL_PRJLOAD_H
#define QUON_SHELL_PRJLOAD_H

#include "model/records.h"

#include <string>

/* Catalogue id of the message for a LoadProject status: 8 AB_INTERN_ERROR,
   9 AB_NEWER_PROJECT, 10 AB_BAD_PROJECT, 11 AB_WRONG_PROJECT,
   12 OLD_PROJECT, 13 AB_OPEN_ERROR; -2 for 19 (locked); -1 otherwise. */
long ReadStatusMessageId(int status);

/* Loads the whole project (LoadProject, mode 0, lock flag 0) into the
   zero-filled record. 1 when loaded (the busy cursor stays on); otherwise
   shows the status's error box over the main window (none for a locked
   project), restores the normal cursor and answers 0. With `backup` given,
   a file that cannot be read (AB_BAD_PROJECT) while the backup a save kept
   beside it reads as a whole project gets no box: *backup is then the
   backup's path, for the caller to offer ("" otherwise). */
int LoadProjectChecked(const char *path, const char *dir, PrjRec *prj,
                       std::string *backup = nullptr);

/* The backup beside the project file at `path` (its links followed):
   "<file>.BAK" where that is a plain file of the project file's owner, not
   a link, nor another user's file, which may hold another project; ""
   otherwise. */
std::string OwnersBackup(const char *path);

#endif
