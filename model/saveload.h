/*
 * Saving a whole project to its project file and reading one back, whole
 * or in part, with the project lock.
 */
#ifndef QUON_MODEL_SAVELOAD_H
#define QUON_MODEL_SAVELOAD_H

#include "foundation/replacefile.h"
#include "model/records.h"

#include <string>
#include <sys/types.h>

/* Modes of LoadProject. */
enum {
  LOAD_ALL = 0,   /* the whole project, left to the caller */
  LOAD_NAMES = 1, /* only the dialog index, into the dialog-name list */
  LOAD_INFO = 5   /* only the project information, up to Prj.ProDate */
};

/* Results of LoadProject. */
enum {
  LOAD_READ = 0,
  LOAD_NO_RECORD = 8,
  LOAD_BAD_FILE = 10,    /* no project file, or the read ended with an error */
  LOAD_OLD_LAYOUT = 12,  /* LOAD_NAMES on a file of the older text layout */
  LOAD_CANNOT_OPEN = 13,
  LOAD_LOCKED = 19
};

/*
 * Writes the project to a project file. With `join` not 0 the file is the
 * name (the project's path when the name is NULL) with the project
 * directory ProDir in front of it, unless it already contains that
 * directory; with `join` 0 the name is the full path.
 *
 * The file is replaced whole or not at all (ReplacingFile): the records go
 * to a hidden new file in the same directory, which is flushed to the disk;
 * then the previous file is kept as "<file>.BAK" and the new file is
 * renamed over its name, which never lacks a whole file. The project lock
 * this builder holds goes over to the new file before it has the name.
 * The writer keeps to the project's access (ProjectKeeping): a new file
 * gets it, never the access of whatever stands at the name, and a file is
 * written in place only where its descriptor may take the project's text
 * (see Keeping, runtime/replacefile.h). Answers 1 and shows "Project saved
 * successfully" in the main window's quick-help line; the file written is
 * the project's from then on (its identity and its access). Or answers 0
 * after printing why (a file that cannot be created, a file at the name
 * that could neither be written nor replaced, any failed write, a record
 * that would not read back), with the previous file untouched. The project
 * is not changed (it keeps its path and date).
 */
int SaveProject(PrjRec *prj, const char *name, int join);

/*
 * SaveProject for a copy of the project beside its file: the autosave copy
 * and the emergency copy. It keeps to the project's access as the save
 * does (a new copy is this user's alone from its first instant, before it
 * takes a byte, and then gets the access of the copy it replaces where that
 * is narrower than the project's, else the project's, else stays this
 * user's alone with an ACL entry for the project's owner; an existing copy
 * is written in place only where its descriptor may take the project's
 * text, else replaced where the folder lets this user, else left as it
 * was); it leaves the project's file as this builder knows it.
 */
int SaveProjectCopy(PrjRec *prj, const char *name, int join);

/*
 * What the writers of the project's text keep to (Keeping): the project's
 * access, as the project was last opened or saved by this builder, or as
 * its file has it now where the same file (of the same owner) still stands
 * at the project's name; for a project never opened or saved, the access
 * of a file made as fopen makes it.
 */
quonfile::Keeping ProjectKeeping(PrjRec *prj);

/*
 * Whether another user's file stands at `path`, the project's name, that
 * this builder did not read the project from or save it to, or a symbolic
 * link of another user's (OthersLink) that leads anywhere but to that
 * file: 1 and its owner (the link's where there is one); 0 where the file
 * there is this user's, or the one read or saved, or there is none.
 */
int OthersFileAtProjectName(const PrjRec *prj, const char *path, uid_t *owner);

/* Forgets what was known of the project's file; a project freed goes. */
void ForgetProjectFile(const PrjRec *prj);

/*
 * The project file at `path` was found cut short and the project `prj` has
 * been read from its backup: the file at the name is the project's (as
 * read), and the next save of that file, while the file at the name is
 * still the one found cut short, replaces it without keeping it as the
 * backup, which stays the whole version it is. Releasing the file's lock
 * forgets it.
 */
void MarkProjectFileCut(PrjRec *prj, const char *path);

/*
 * After SaveProject answered 0 because the previous file could not be kept
 * as "<file>.BAK" (nothing was written then), or answered 1 for another
 * user's file written without a new backup (the backup could not be that
 * user's file, nor could this user rewrite the one there): the backup's
 * path, in `error` the errno that says why and in `why` (may be NULL) the
 * reason (ReplacingFile::BackupLack); "" (and 0) after any other save.
 */
std::string SaveBackupFailure(int *error, int *why = nullptr);

/*
 * After SaveProject answered 0 because of another user's file at the name,
 * which it could neither write nor replace: 1 and that file's owner; else
 * 0.
 */
int SaveRefusedByOwner(uid_t *owner);

/*
 * After SaveProject answered 0: the file it could not write and why, as
 * one line ("<file>: <reason>"; the file alone where no reason is known);
 * where the file's folder refused (no new file can be made there), the
 * folder takes the file's place (RefusingName). "" after a save that
 * succeeded.
 */
std::string SaveFailure(void);

/*
 * After SaveProject answered 1: 1 when this builder held the lock of the
 * file and the file now at its name could not be locked for it again (so
 * that another builder may take it), else 0.
 */
int SavedFileLockLost(void);

/*
 * Answers 1 when the project file at `path` holds the project exactly as
 * SaveProject would write it now (the save date aside), else 0: also when
 * the file cannot be read or the project cannot be written. The image is
 * written into a fresh private directory, which is removed again; the file
 * at `path` and the quick-help line are not touched. No more of the file
 * is read than the image with a save date could take (SavedTextLimit): a
 * longer file is no file of the project.
 */
int ProjectMatchesFile(PrjRec *prj, const char *path);

/* The most bytes a file holding the project `image` (ProjectImage) with
   its save date may have. */
size_t SavedTextLimit(const std::string &image);

/*
 * The bytes SaveProject would write for the project now, the save date
 * left out, as ProjectMatchesFile compares them; "" when it cannot be
 * written.
 */
std::string ProjectImage(PrjRec *prj);

/*
 * Reads the project file `file` (with `dir` in front of it unless it
 * already contains it) into the zero-filled record the caller passes; a
 * NULL `file` takes `dir` as the full path of the file, and the project
 * directory is then the part of that path up to its last slash.
 * Answers a LOAD_* result. LOAD_ALL leaves the project to the caller, also
 * after a failure (the caller frees what was read); LOAD_NAMES frees the
 * record itself, leaving only the dialog-name list (prjfile.h); LOAD_INFO
 * fills the path, the information texts and an empty option block.
 *
 * Modes LOAD_ALL and LOAD_NAMES ask the project lock first (`lockFlag`,
 * see AskProjectLock) and answer LOAD_LOCKED when another builder holds
 * it; the loader takes no lock itself (the caller that makes the project
 * its current one does). A file newer than version 3 release 2 shows the
 * "Project Version" warning and is read on. A whole project with autosave
 * on does not start the autosave timer here: the caller that makes it
 * its current project does (the file may be a linked project or an import
 * source). A whole project reads with the autosave lock cleared.
 */
int LoadProject(const char *file, const char *dir, PrjRec *prj, int mode, int lockFlag);

/*
 * The project lock: an advisory lock on the file "<project file>.lock"
 * beside the project file (for a name too long to take ".lock", a cut of
 * the name with a hash of all of it, FittingName), held by the builder
 * whose current project the file is, and a record lock on the project
 * file itself (where this user may write it). The lock belongs to the
 * file, whatever name reaches it: a symbolic link at the name is followed,
 * and a builder that reaches the file by another name (a hard link, with a
 * lock file of its own) finds the file locked. A save puts the lock on the
 * new file before it takes the name (saved by another name than the lock's,
 * that name takes the lock). Where a save puts its new file at the name
 * between another builder's open of the file and its lock, that builder
 * locks the file at the name again. The lock file exists only while the
 * lock is held: releasing the lock removes it. A lock file left by a builder that
 * died holds nothing (the system dropped its lock) and is taken over by the
 * next builder, also another user's (a lock needs only reading it). Where
 * no lock file can be had (another user's that this user may not read, a
 * directory or a link at its name), the lock on the file itself holds the
 * project, and a file another builder holds is refused whatever happened
 * to its lock file.
 *
 * AskProjectLock only asks; it takes nothing and creates no file.
 * Flag 0 (opening a project): answers 0 when another process (or another
 * open file of this process) holds the lock of the file, else 1.
 * Flag 1 (reading another project only to list or import dialogs): reading
 * is always allowed; answers 1.
 */
int AskProjectLock(const char *path, int flag);
/* Takes the lock of the project file for this process and keeps it.
   Answers 0 when another holder keeps it; 1 when this process holds it now
   (a file not made yet is locked when a save makes it). Where neither a
   lock file nor a lock on the file itself can be had (a file this user may
   not write in a folder that takes no lock file, a file system without
   locks) the project is used without lock: the first call for the file
   answers 2, so that the caller tells the user, and later ones 1, until
   the file is released. *fresh (may be NULL)
   tells whether this call took it, i.e. whether a failure of the caller
   must release it.
   Holding the lock, it removes the hidden files that saves of the project
   file and of its autosave copy (AutosavePath) left when they died
   (RemoveReplacingLeftovers: only the writer's marked names that no running
   writer holds); opening and saving a project take it. */
int TakeProjectLock(const char *path, int *fresh);
/* Whether this process holds the lock of the project file. */
int HoldsProjectLock(const char *path);
/* Releases the lock this process keeps for the project file and removes
   the lock file. */
void ReleaseProjectLock(const char *path);
/* Releases every lock this process keeps. */
void ReleaseProjectLocks(void);

/* The full path of the project's file: Path with ProDir in front unless
   it holds it already; "" without a Path. */
std::string ProjectFilePath(const PrjRec *prj);

/* The autosave copy of the project file: "<file>.sav" beside it, or for a
   name too long to take ".sav" a cut of the name with a hash of all of it
   and ".sav" (FittingName). "" for "". */
std::string AutosavePath(const std::string &projectFile);

#endif
