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
 * Gives `fd`, a new file of this user's that is to hold a copy of the file
 * at `model`, no wider access than the model has: the model's owner,
 * group, extended attributes (its ACL) and permissions where this user may
 * give them all (the model's owner in its group, or root); else the file
 * is this user's alone, with an ACL entry that gives the model's owner
 * what the model gives him (where the file system takes ACLs). False when
 * neither could be given (errno set).
 */
bool GiveCopyAccess(int fd, const std::string &model);

/*
 * Whether every user who may read the file at `copy` may read the file at
 * `model` as well, by their owners, ACL entries and permissions, whatever
 * groups the user is in (root, who reads every file, aside). False when
 * either cannot be examined.
 */
bool ReadersWithin(const std::string &copy, const std::string &model);
/* The same for the open file `copy`. */
bool ReadersWithin(int copy, const std::string &model);

#endif
