/*
 * Who may reach a file the builder writes: the folder that refuses a save,
 * and the access of the copies it makes of a project file (the autosave
 * copy and the emergency copy), which give nobody more than the project
 * file does.
 */
#ifndef QUON_FOUNDATION_FILEACCESS_H
#define QUON_FOUNDATION_FILEACCESS_H

#include <string>

/* The folder (with its slash) of the file at `path`, its links followed,
   when this user may make no new file there (no write or search
   permission, a file system mounted read-only); "" where it may. */
std::string FolderTakingNoNewFile(const std::string &path);

/* What refused a write of `path` that failed with `error`: the folder
   (FolderTakingNoNewFile) where the refusal is its own, as the file is
   not there yet or this user may write it; else the path itself. */
std::string RefusingName(const std::string &path, int error);

/*
 * Gives `fd`, a new file of this user's (its maker's alone until then)
 * that is to hold a copy of the file at `model`, no wider access than the
 * model has: the model's owner, group, extended attributes (its ACL) and
 * permissions where this user may give them all (the model's owner in its
 * group, or root); else the file is this user's alone, with an ACL entry
 * that gives the model's owner what the model gives him (where the file
 * system takes ACLs). False when neither could be given (errno set).
 */
bool GiveCopyAccess(int fd, const std::string &model);

/*
 * Gives `fd`, a new file of this user's alone that is to take the place
 * of the copy at `previous`, that copy's owner, group, extended attributes
 * and permissions, where everyone that copy lets read may read the file at
 * `model` (ReadersWithin): a copy made narrower than the model stays so.
 * Each step gives no more than the previous copy does. False where that
 * copy is no plain file, is wider than the model, or its access could not
 * all be given (the caller then gives the model's, GiveCopyAccess).
 */
bool KeepCopyAccess(int fd, const std::string &previous, const std::string &model);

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

/*
 * Whether the existing file at `copy` may be written in place with a copy
 * of the file at `model`: a plain file of the model's owner with one name,
 * whose readers all may read the model (ReadersWithin).
 */
bool TakesCopyInPlace(const std::string &copy, const std::string &model);

/*
 * The lines that tell why a save kept no new backup at `backup` ("<backup>:
 * <reason of the errno>"), and, where another user's file stands at that
 * name, whose it is.
 */
std::string BackupNotKeptLines(const std::string &backup, int error);

#endif
