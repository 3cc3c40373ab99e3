/*
 * Who may reach a file the builder writes: the folder that refuses a save,
 * who may read a file beside a project, and the lines that tell why a save
 * kept no new backup.
 */
#ifndef QUON_FOUNDATION_FILEACCESS_H
#define QUON_FOUNDATION_FILEACCESS_H

#include <string>
#include <sys/types.h>

/* The folder (with its slash) of the file at `path`, its links followed,
   when this user may make no new file there (no write or search
   permission, a file system mounted read-only); "" where it may. */
std::string FolderTakingNoNewFile(const std::string &path);

/* What refused a write of `path` that failed with `error`: the folder
   (FolderTakingNoNewFile) where the refusal is its own, as the file is
   not there yet or this user may write it; else the path itself. */
std::string RefusingName(const std::string &path, int error);

/*
 * Whether every user who may read the file at `copy` may read the file at
 * `model` as well, by their owners, ACL entries and permissions, whatever
 * groups the user is in (root, who reads every file, aside). A file's owner
 * counts as its reader whatever its permissions say: he may give himself
 * read at any time. False when either cannot be examined.
 */
bool ReadersWithin(const std::string &copy, const std::string &model);
/* The same for the open file `copy`. */
bool ReadersWithin(int copy, const std::string &model);

/* The login name of the user, or the number where there is none. */
std::string UserName(uid_t uid);

/*
 * The lines that tell why a save kept no new backup at `backup` ("<backup>:
 * <reason of the errno>", then the reason `why`, a ReplacingFile::
 * BackupLack), and, where another user's file stands at that name, whose
 * it is: the project's owner (`project_owner`, the owner of the file
 * written) by that name, any other user as another user.
 */
std::string BackupNotKeptLines(const std::string &backup, int error, int why, uid_t project_owner);

#endif
