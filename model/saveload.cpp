#include "model/saveload.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/fileaccess.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/replacefile.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "model/cbnames.h"
#include "model/delete.h"
#include "model/fileops.h"
#include "model/notify.h"
#include "model/prjfile.h"
#include "model/project.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

/* The file to use: `name` with `dir` in front of it unless it already
   contains it; empty when there is none. */
std::string JoinPath(const char *name, const char *dir) {
  if (!name || !*name) return std::string();
  OwnedText joined(PrefixString(name, dir && *dir ? dir : nullptr));
  return joined ? joined.get() : "";
}

/* ---- the project lock ------------------------------------------------------ */

/* A lock is a lock file beside the project file, which every builder of
   the file looks for, and a lock on the project file itself, which a
   builder that reaches the file by another name (a hard link) finds. The
   file's own lock decides wherever it can be asked: a builder that cannot
   have the lock file (another user's, a directory or a link at its name)
   holds the file by its lock alone, and one that cannot lock the file
   still finds it held. */
struct HeldLock {
  dev_t dev;
  ino_t ino;
  int fd;               /* the lock file, locked; -1 where none could be had */
  std::string path;     /* the project file (its links followed) */
  std::string lockPath; /* its lock file */
  int fileFd;           /* the project file, locked; -1 while it has none */
  dev_t fileDev;
  ino_t fileIno;
};

std::vector<HeldLock> g_locks;

/* The files used without a lock, as none could be taken there: the user
   has been told once. */
std::vector<std::string> g_unlocked;

/* The lock belongs to the file itself: a project opened through a symbolic
   link is locked beside the file the link leads to, where every other
   builder of that file looks. */
std::string LockedFile(const std::string &path) {
  std::string file = ReplacedFile(path);
  return file.empty() ? path : file;
}

/* "<file>.lock", or a cut name with a hash where that is too long. */
std::string LockPathOf(const std::string &path) {
  return FittingName(LockedFile(path), "", ".lock");
}

/* The index of the held lock whose lock file is the one with that identity,
   or -1. */
long HeldIndex(dev_t dev, ino_t ino) {
  for (size_t i = 0; i < g_locks.size(); i++)
    if (g_locks[i].fd >= 0 && g_locks[i].dev == dev && g_locks[i].ino == ino)
      return static_cast<long>(i);
  return -1;
}

/* The index of the held lock on the project file with that identity, or
   -1. */
long HeldFileIndex(dev_t dev, ino_t ino) {
  for (size_t i = 0; i < g_locks.size(); i++)
    if (g_locks[i].fileFd >= 0 && g_locks[i].fileDev == dev && g_locks[i].fileIno == ino)
      return static_cast<long>(i);
  return -1;
}

/* The index of the held lock of the project file, whatever name reaches
   it, or -1. */
long HeldIndexOf(const std::string &path) {
  const std::string file = LockedFile(path);
  for (size_t i = 0; i < g_locks.size(); i++)
    if (g_locks[i].path == file) return static_cast<long>(i);
  struct stat st;
  if (stat(LockPathOf(path).c_str(), &st) == 0) {
    long index = HeldIndex(st.st_dev, st.st_ino);
    if (index >= 0) return index;
  }
  if (stat(file.c_str(), &st) == 0) return HeldFileIndex(st.st_dev, st.st_ino);
  return -1;
}

enum FileLock { FILE_LOCKED, FILE_BUSY, FILE_UNLOCKABLE };

/* An exclusive lock on the whole file, held by its open file (a record
   lock of the open file description: closing another descriptor of the
   file keeps it, and the flock the file writer takes on the file it
   replaces does not meet it). */
struct flock WholeFile() {
  struct flock whole = {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  return whole;
}

/* Puts the lock on the open file; false (errno set) when it takes none. */
bool LockOpenFile(int fd) {
  struct flock whole = WholeFile();
  return fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

/* Whether the name still leads to the open file. */
bool NameIsFile(const std::string &name, int fd) {
  struct stat named, opened;
  return stat(name.c_str(), &named) == 0 && fstat(fd, &opened) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

/* How often the file at a name is looked at again when a save put another
   file there meanwhile; a name that changes every time is being saved by
   another builder, which holds it. */
constexpr int kNameChanges = 5;

/* Locks the project file itself; *fd is its descriptor when locked. Such a
   lock needs the file open for writing: a file this user may not write
   takes none, and no save can replace it either. A save of another builder
   may put its new file at the name between the open and the lock: the lock
   is then on the previous file (its backup now), which nobody edits, so the
   file at the name is opened and locked again. */
FileLock LockTheFile(const std::string &file, int *fd) {
  for (int attempt = 0; attempt < kNameChanges; attempt++) {
    struct stat st;
    if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return FILE_UNLOCKABLE;
    *fd = open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (*fd < 0) return FILE_UNLOCKABLE;
    if (fstat(*fd, &st) == 0 && S_ISREG(st.st_mode) && LockOpenFile(*fd)) {
      if (NameIsFile(file, *fd)) return FILE_LOCKED;
      close(*fd); /* the lock on the previous file goes with it */
      *fd = -1;
      continue;
    }
    FileLock answer = errno == EAGAIN || errno == EACCES ? FILE_BUSY : FILE_UNLOCKABLE;
    close(*fd);
    *fd = -1;
    return answer;
  }
  return FILE_BUSY;
}

/* Whether another holder has the project file itself locked: the file at
   the name when the lock was asked (a save may have put another one there
   after the open, as above). */
bool FileLockedElsewhere(const std::string &file) {
  for (int attempt = 0; attempt < kNameChanges; attempt++) {
    int fd = OpenPlainFile(file.c_str(), O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st;
    struct flock whole = WholeFile();
    bool busy = fstat(fd, &st) == 0 && HeldFileIndex(st.st_dev, st.st_ino) < 0 &&
                fcntl(fd, F_OFD_GETLK, &whole) == 0 && whole.l_type != F_UNLCK;
    bool same = NameIsFile(file, fd);
    close(fd);
    if (same) return busy;
  }
  return true;
}

/* The held lock keeps the project file by the locked descriptor, in place
   of the one it had. */
void KeepFileLock(HeldLock &held, int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) {
    close(fd);
    return;
  }
  if (held.fileFd >= 0) close(held.fileFd);
  held.fileFd = fd;
  held.fileDev = st.st_dev;
  held.fileIno = st.st_ino;
}

/* Puts the held lock on the file now at its name; false when another
   holder has that file. A file not there yet, or one that takes no lock,
   leaves the lock file alone to hold it. */
bool HoldTheFile(HeldLock &held) {
  int fd = -1;
  FileLock answer = LockTheFile(held.path, &fd);
  if (answer == FILE_LOCKED) KeepFileLock(held, fd);
  if (answer == FILE_UNLOCKABLE) return !FileLockedElsewhere(held.path);
  return answer == FILE_LOCKED;
}

/* The lock file goes while it is still locked, so that no other builder
   can take it over between the two steps. */
void LetGo(HeldLock &held) {
  if (held.fd >= 0) {
    struct stat st;
    if (stat(held.lockPath.c_str(), &st) == 0 && st.st_dev == held.dev && st.st_ino == held.ino)
      unlink(held.lockPath.c_str());
    close(held.fd);
  }
  if (held.fileFd >= 0) close(held.fileFd);
}

void DropLock(size_t index) {
  LetGo(g_locks[index]);
  g_locks.erase(g_locks.begin() + static_cast<long>(index));
}

/* The lock file, made where it is missing, as a plain file to lock: open
   for writing where this user may, else for reading, which a lock needs no
   more (another user's lock file, which that user's builder left when it
   died). -1 where there is none to be had: a directory or a link at its
   name, a folder that takes no new file. */
int OpenLockFile(const std::string &lockPath) {
  int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW,
                0644);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
    fd = OpenPlainFile(lockPath.c_str(), O_NOFOLLOW);
  struct stat st;
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    fd = -1;
  }
  return fd;
}

enum LockAnswer { LOCK_FREE, LOCK_OURS, LOCK_TAKEN, LOCK_BUSY };

/* Takes the lock of the project file. A lock file whose holder died is
   free again (the system dropped its lock) and is taken over. Where there
   is no lock file to be had, the lock on the file itself holds the project
   alone (a file not made yet gets it when the save makes it). LOCK_FREE:
   neither can be had, and nobody else holds the file. `lockedFile`, when
   given, is a descriptor that holds the lock of the file at the name
   already; it becomes the held lock's, or is closed. */
LockAnswer TakeLock(const std::string &path, int lockedFile = -1) {
  long ours = HeldIndexOf(path);
  if (ours >= 0) {
    if (lockedFile >= 0) KeepFileLock(g_locks[static_cast<size_t>(ours)], lockedFile);
    return LOCK_OURS;
  }
  HeldLock held{0, 0, -1, LockedFile(path), LockPathOf(path), -1, 0, 0};
  if (lockedFile >= 0) KeepFileLock(held, lockedFile);
  bool settled = false;
  for (int attempt = 0; attempt < 5 && !settled; attempt++) {
    int fd = OpenLockFile(held.lockPath);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
      if (fd >= 0) close(fd);
      settled = true; /* no lock file: the file's own lock decides */
      break;
    }
    if (HeldIndex(st.st_dev, st.st_ino) >= 0) {
      close(fd);
      LetGo(held);
      return LOCK_OURS;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int err = errno;
      close(fd);
      if (err == EWOULDBLOCK) {
        LetGo(held);
        return LOCK_BUSY;
      }
      settled = true;
      break;
    }
    /* The previous holder may have removed the file between our open and
       our lock: then the lock is on a file nobody sees; try again. */
    struct stat now;
    if (stat(held.lockPath.c_str(), &now) != 0 || now.st_dev != st.st_dev ||
        now.st_ino != st.st_ino) {
      close(fd);
      continue;
    }
    held.fd = fd;
    held.dev = st.st_dev;
    held.ino = st.st_ino;
    settled = true;
  }
  /* Another builder holds the file, by this name or another. */
  if (!settled || (held.fileFd < 0 && !HoldTheFile(held))) {
    LetGo(held);
    return LOCK_BUSY;
  }
  struct stat st;
  if (held.fd < 0 && held.fileFd < 0 && stat(held.path.c_str(), &st) == 0) return LOCK_FREE;
  g_locks.push_back(held);
  return LOCK_TAKEN;
}

/* The new file of a save, locked before it takes the name, so that no
   builder that reaches it by another name (a hard link) finds it free in
   between; its descriptor, or -1 when it takes no lock or the file is
   written in place. */
int LockNewFile() {
  const int fd = NewProjectFileDescriptor();
  if (fd >= 0 && !LockOpenFile(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

/* A save replaced the file at the name: the held lock goes over to the new
   file, which `newLock` (or -1) holds already. Saved by another name of the
   file than the lock's (a hard link), that name is a file of its own now
   and takes the lock; the file left at the lock's name is no longer the
   one being edited. False when the file at the name lost the lock this
   builder held. */
bool FollowSavedFile(size_t index, const std::string &path, int newLock) {
  const std::string file = LockedFile(path);
  HeldLock &held = g_locks[index];
  const bool had = held.fileFd >= 0;
  struct stat st, locked;
  if (stat(file.c_str(), &st) != 0) {
    if (newLock >= 0) close(newLock);
    return !had;
  }
  if (had && held.fileDev == st.st_dev && held.fileIno == st.st_ino) {
    if (newLock >= 0) close(newLock); /* written in place: still held */
    return true;
  }
  if (held.path != file) {
    /* The name led elsewhere (another name of the file, or a link that the
       save replaced): its file takes the lock, which this builder may hold
       already. */
    const LockAnswer taken = TakeLock(path, newLock);
    if (taken != LOCK_TAKEN && taken != LOCK_OURS) return false;
    DropLock(index);
    return true;
  }
  if (newLock >= 0 && fstat(newLock, &locked) == 0 && locked.st_dev == st.st_dev &&
      locked.st_ino == st.st_ino) {
    KeepFileLock(held, newLock);
    return true;
  }
  if (newLock >= 0) close(newLock);
  if (held.fileFd >= 0) close(held.fileFd);
  held.fileFd = -1;
  return HoldTheFile(held) && (held.fileFd >= 0 || !had);
}

/* Whether another holder keeps the lock of the project file, by its lock
   file or on the file itself; creates no file. */
bool LockedElsewhere(const std::string &path) {
  if (HeldIndexOf(path) >= 0) return false;
  /* Something other than a plain file there holds no lock. */
  int fd = OpenPlainFile(LockPathOf(path).c_str(), O_NOFOLLOW);
  if (fd >= 0) {
    bool busy = false;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
      flock(fd, LOCK_UN);
    else
      busy = errno == EWOULDBLOCK;
    close(fd);
    if (busy) return true;
  }
  return FileLockedElsewhere(LockedFile(path));
}

/* The project files found cut short whose projects were opened from their
   backups, as the files they were then: a save of one replaces it without
   keeping it as the backup. */
struct CutFile {
  std::string path; /* its links followed */
  dev_t dev;
  ino_t ino;
};

std::vector<CutFile> g_cut;

void ForgetCutFile(const std::string &file) {
  g_cut.erase(std::remove_if(g_cut.begin(), g_cut.end(),
                             [&](const CutFile &cut) { return cut.path == file; }),
              g_cut.end());
}

/* The file this builder last read a project from or saved it to, as it
   was then (or as it was seen since at the project's name, still the same
   file of the same owner): its identity and its access, which the
   project's files keep to. */
struct KnownFile {
  dev_t dev;
  ino_t ino;
  quonfile::FileAccess access;
};

std::map<const PrjRec *, KnownFile> g_known;

void Remember(const PrjRec *prj, const struct stat &st, const quonfile::FileAccess &access) {
  if (prj) g_known[prj] = KnownFile{st.st_dev, st.st_ino, access};
}

/* The known file of the project, as it stands at the project's name now:
   its descriptor (O_PATH), or -1 where another file (or none) is there. */
int KnownFileAtName(const PrjRec *prj, const KnownFile &known) {
  const std::string path = ProjectFilePath(prj);
  if (path.empty()) return -1;
  const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
  struct stat st;
  if (fd >= 0 && (fstat(fd, &st) != 0 || st.st_dev != known.dev || st.st_ino != known.ino ||
                  st.st_uid != known.access.uid)) {
    close(fd);
    return -1;
  }
  return fd;
}

/* Whether the file at the path is one found cut short, as it was then. */
bool IsCutFile(const std::string &path) {
  const std::string file = LockedFile(path);
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return false;
  for (const CutFile &cut : g_cut)
    if (cut.path == file && cut.dev == st.st_dev && cut.ino == st.st_ino) return true;
  return false;
}

}  // namespace

int AskProjectLock(const char *path, int flag) {
  if (!path || !*path || flag) return 1;
  return LockedElsewhere(path) ? 0 : 1;
}

int TakeProjectLock(const char *path, int *fresh) {
  if (fresh) *fresh = 0;
  if (!path || !*path) return 1;
  LockAnswer answer = TakeLock(path);
  if (answer == LOCK_BUSY) return 0;
  const std::string file = LockedFile(path);
  auto unlocked = std::find(g_unlocked.begin(), g_unlocked.end(), file);
  if (answer == LOCK_FREE) {
    /* Used without a lock: said once, until the project goes. */
    if (unlocked != g_unlocked.end()) return 1;
    g_unlocked.push_back(file);
    if (fresh) *fresh = 1;
    return 2;
  }
  if (unlocked != g_unlocked.end()) g_unlocked.erase(unlocked);
  if (fresh) *fresh = answer == LOCK_TAKEN;
  /* The hidden new files beside the project file and its autosave copy
     that no running save holds were left by saves that died: they go when
     the project opens, not only at its next save. Used without a lock
     (a file this user may not write, which no save replaces either), none
     go. */
  RemoveReplacingLeftovers(path);
  RemoveReplacingLeftovers(AutosavePath(path));
  return 1;
}

int HoldsProjectLock(const char *path) { return path && *path && HeldIndexOf(path) >= 0; }

void ReleaseProjectLock(const char *path) {
  if (!path || !*path) return;
  auto unlocked = std::find(g_unlocked.begin(), g_unlocked.end(), LockedFile(path));
  if (unlocked != g_unlocked.end()) g_unlocked.erase(unlocked);
  ForgetCutFile(LockedFile(path));
  long index = HeldIndexOf(path);
  if (index >= 0) DropLock(static_cast<size_t>(index));
}

void ReleaseProjectLocks(void) {
  g_unlocked.clear();
  g_cut.clear();
  while (!g_locks.empty()) DropLock(g_locks.size() - 1);
}

namespace {

/* The backup the last SaveProject could not keep, and why. */
std::string g_backup_failed;
int g_backup_error = 0;
int g_backup_why = 0;
/* The owner of the file at the name that the last SaveProject could
   neither write nor replace. */
bool g_standing = false;
uid_t g_standing_owner = 0;
/* The file the last SaveProject could not write, and why. */
std::string g_save_failed;
/* Whether the file it wrote lost the lock this builder held. */
bool g_lock_lost = false;

/* Prints why the save failed (the message, then the file's name) and
   keeps the file and the reason for the box that tells. */
void SaveFailed(const char *message, const std::string &path, const std::string &reason) {
  if (message) {
    PrintError("data_write", "SaveProject", message);
    if (!path.empty()) printf("Name: %s\n", path.c_str());
    fflush(stdout);
  }
  g_save_failed = path.empty() || reason.empty() ? path : path + ": " + reason;
}

/* The same for a save the system refused with the errno: the box names
   what refused, the file or its folder (RefusingName). */
void SaveRefused(const char *message, const std::string &path, int error) {
  SaveFailed(message, path, std::string());
  if (!path.empty() && error) g_save_failed = RefusingName(path, error) + ": " + strerror(error);
}

}  // namespace

std::string SaveBackupFailure(int *error, int *why) {
  if (error) *error = g_backup_error;
  if (why) *why = g_backup_why;
  return g_backup_failed;
}

int SaveRefusedByOwner(uid_t *owner) {
  if (g_standing && owner) *owner = g_standing_owner;
  return g_standing ? 1 : 0;
}

std::string SaveFailure(void) { return g_save_failed; }

int SavedFileLockLost(void) { return g_lock_lost ? 1 : 0; }

std::string ProjectFilePath(const PrjRec *prj) {
  if (!prj || !prj->Path || !*prj->Path) return std::string();
  OwnedText joined(PrefixString(prj->Path, prj->ProDir && *prj->ProDir ? prj->ProDir : nullptr));
  return joined ? joined.get() : "";
}

std::string AutosavePath(const std::string &projectFile) {
  return projectFile.empty() ? projectFile : FittingName(projectFile, "", ".sav");
}

void MarkProjectFileCut(PrjRec *prj, const char *path) {
  if (!path || !*path) return;
  const std::string file = LockedFile(path);
  ForgetCutFile(file);
  /* The file at the project's name is the one it was opened for. */
  const int fd = open(file.c_str(), O_PATH | O_CLOEXEC);
  struct stat st;
  quonfile::FileAccess access;
  if (fd >= 0 && fstat(fd, &st) == 0) {
    g_cut.push_back(CutFile{file, st.st_dev, st.st_ino});
    if (quonfile::AccessOf(fd, &access)) Remember(prj, st, access);
  }
  if (fd >= 0) close(fd);
}

namespace {

/* The file of a save as SaveProject names it. */
std::string SavedPath(const PrjRec *prj, const char *name, int join) {
  if (!prj) return std::string();
  return join ? JoinPath(name ? name : prj->Path, prj->ProDir) : JoinPath(name, nullptr);
}

/* Writes the project to the file at `path`, keeping to the project's
   access (ProjectKeeping); a copy of the project leaves what this builder
   knows of the project's file as it is. */
int WriteProject(PrjRec *prj, const std::string &path, bool copy) {
  g_backup_failed.clear();
  g_backup_error = 0;
  g_backup_why = 0;
  g_save_failed.clear();
  g_standing = false;
  g_lock_lost = false;
  /* A file found cut short, whose project came from its backup, is not the
     version the backup keeps. */
  const bool over = !path.empty() && !copy && IsCutFile(path);
  quonfile::Keeping keeping = ProjectKeeping(prj);
  /* Another user's link at the project's name is followed only to the
     project's own file. */
  auto known = g_known.find(prj);
  if (!copy && known != g_known.end()) {
    keeping.has_file = true;
    keeping.file_dev = known->second.dev;
    keeping.file_ino = known->second.ino;
  }
  if (path.empty() ||
      !OpenProjectFile(path.c_str(), over ? PRJ_OPEN_WRITE_OVER : PRJ_OPEN_WRITE, &keeping)) {
    int error = path.empty() ? 0 : ProjectFileWriteError();
    if (error) errno = error;
    g_standing = ProjectFileStandingOwner(&g_standing_owner) != 0;
    SaveRefused("Error: can't open file", path, error);
    return 0;
  }

  /* The lock this builder holds on the file goes over to the new one,
     which has it before it takes the name. */
  long held = HeldIndexOf(path);
  int newLock = held >= 0 ? LockNewFile() : -1;
  int code = 0;
  if (!RunAtRecoveryPoint(
          [&] {
            WriteProjectHeader();
            WriteProjectRecords(prj);
          },
          &code)) {
    CloseProjectFile(); /* drops the new file; the previous one stays */
    if (newLock >= 0) close(newLock);
    PrintProjectFileError(code);
    SaveFailed(nullptr, path, ProjectFileErrorText(code));
    return 0;
  }
  /* Putting the new file in place: flush, fsync and the two renames. */
  bool closed = CloseProjectFile();
  g_backup_failed = ProjectBackupFailure(&g_backup_error, &g_backup_why);
  if (!closed) {
    if (newLock >= 0) close(newLock);
    int error = ProjectFileWriteError();
    if (error) errno = error;
    SaveRefused("Error: can't write file", path, error);
    return 0;
  }
  struct stat written;
  quonfile::FileAccess access;
  if (!copy && ProjectFileWritten(&written, &access)) Remember(prj, written, access);
  if (held >= 0) g_lock_lost = !FollowSavedFile(static_cast<size_t>(held), path, newLock);
  if (over) ForgetCutFile(LockedFile(path));

  if (Widget line = GetMainQuickHelpLine()) SetQuickHelpText(line, GetMessage(AB_PROJECT_SAVED));
  return 1;
}

}  // namespace

quonfile::Keeping ProjectKeeping(PrjRec *prj) {
  quonfile::Keeping keeping;
  auto known = g_known.find(prj);
  if (known == g_known.end()) {
    keeping.as_made = true;
    keeping.project = quonfile::AsMadeAccess();
    return keeping;
  }
  /* Its owner (or root) may have changed its access since: the project's
     access is the file's as it is now, where the same file still stands
     at the project's name. */
  const int fd = KnownFileAtName(prj, known->second);
  quonfile::FileAccess now;
  if (fd >= 0 && quonfile::AccessOf(fd, &now)) known->second.access = now;
  if (fd >= 0) close(fd);
  keeping.project = known->second.access;
  return keeping;
}

int OthersFileAtProjectName(const PrjRec *prj, const char *path, uid_t *owner) {
  if (!prj || !path || !*path) return 0;
  struct stat st;
  const bool there = stat(path, &st) == 0;
  auto known = g_known.find(prj);
  if (there && known != g_known.end() && st.st_dev == known->second.dev &&
      st.st_ino == known->second.ino && st.st_uid == known->second.access.uid)
    return 0;
  /* A symbolic link of another user's leads where that user chose: what
     stands there is his, whatever it leads to. */
  if (quonfile::OthersLink(path, owner)) return 1;
  if (!there || st.st_uid == geteuid()) return 0;
  if (owner) *owner = st.st_uid;
  return 1;
}

void ForgetProjectFile(const PrjRec *prj) { g_known.erase(prj); }

int SaveProject(PrjRec *prj, const char *name, int join) {
  return WriteProject(prj, SavedPath(prj, name, join), false);
}

int SaveProjectCopy(PrjRec *prj, const char *name, int join) {
  return WriteProject(prj, SavedPath(prj, name, join), true);
}

namespace {

/* Blanks the text of the save-date key, which changes with every write:
   its key field, the length in 8 bytes (least significant first) and a
   sign byte, then the text. */
void BlankSaveDate(std::string *data) {
  std::string key = "Prj.ProDate";
  key.resize(PRJ_KEY_SIZE, ' ');
  size_t at = data->find(key);
  if (at == std::string::npos) return;
  size_t len_at = at + key.size();
  if (len_at + 9 > data->size()) return;
  unsigned long long n = 0;
  for (int i = 7; i >= 0; i--) n = (n << 8) | static_cast<unsigned char>((*data)[len_at + i]);
  size_t text_at = len_at + 9;
  if (n > data->size() - text_at) return;
  data->erase(len_at, 9 + n);
}

}  // namespace

std::string ProjectImage(PrjRec *prj) {
  if (!prj) return std::string();
  const char *tmp = getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/quon-image-XXXXXX";
  std::vector<char> name(dir.begin(), dir.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) return std::string();
  dir = name.data();
  std::string image_path = dir + "/image.prj";
  int code = 0;
  bool written = OpenProjectFile(image_path.c_str(), PRJ_OPEN_WRITE) &&
                 RunAtRecoveryPoint(
                     [&] {
                       WriteProjectHeader();
                       WriteProjectRecords(prj);
                     },
                     &code) &&
                 CloseProjectFile();
  if (!written) CloseProjectFile();
  std::string image;
  bool read = written && ReadWholeText(image_path.c_str(), &image);
  unlink(image_path.c_str());
  unlink((image_path + ".BAK").c_str());
  rmdir(dir.c_str());
  if (!read) return std::string();
  BlankSaveDate(&image);
  return image;
}

size_t SavedTextLimit(const std::string &image) {
  /* The save date's length and sign, and a date of up to this length. */
  constexpr size_t kDate = 9 + 256;
  return image.size() + kDate;
}

int ProjectMatchesFile(PrjRec *prj, const char *path) {
  if (!prj || !path || !*path) return 0;
  const std::string image = ProjectImage(prj);
  if (image.empty()) return 0;
  /* A file longer than the project with a save date is no file of it, and
     is not read. */
  std::string saved;
  if (!ReadTextUpTo(path, SavedTextLimit(image), &saved)) return 0;
  BlankSaveDate(&saved);
  return saved == image ? 1 : 0;
}

int LoadProject(const char *file, const char *dir, PrjRec *prj, int mode, int lockFlag) {
  if (!prj) return LOAD_NO_RECORD;
  /* The busy cursor goes on every way out. */
  BusyCursorScope busy(GetMainWindow());

  /* Either a file name and its directory, or no name and a full path. */
  std::string path, pathDir;
  if (file && *file) {
    path = JoinPath(file, dir);
  } else if (dir && *dir) {
    path = dir;
    size_t slash = path.rfind('/');
    if (slash != std::string::npos) pathDir = path.substr(0, slash + 1);
    dir = pathDir.empty() ? nullptr : pathDir.c_str();
  }
  if (path.empty() || !OpenProjectFile(path.c_str(), PRJ_OPEN_READ)) return LOAD_CANNOT_OPEN;

  bool lockable = mode == LOAD_ALL || mode == LOAD_NAMES;
  if (lockable && !AskProjectLock(path.c_str(), lockFlag)) {
    CloseProjectFile();
    return LOAD_LOCKED;
  }

  int result = LOAD_READ;
  int code = 0;
  int completed = RunAtRecoveryPoint(
      [&] {
        int version = 0, release = 0;
        if (!CheckProjectHeader(&version, &release)) {
          result = LOAD_BAD_FILE;
          return;
        }
        if (lockable) {
          if (mode == LOAD_NAMES && GetProjectFileLayout() == PRJ_LAYOUT_TEXT) {
            result = LOAD_OLD_LAYOUT;
            return;
          }
          if (CompareProjectVersion(version, release) > 0)
            if (Widget main = GetMainWindow()) ModelNotify(MODEL_NEWER_FILE_READ, main);
        }

        /* The record becomes the project being read. */
        prj->Dialogs = nullptr;
        DbgFree(prj->Options, __FILE__, __LINE__);
        prj->Options = DBG_NEW(PrjOptions);
        DbgFree(prj->Path, __FILE__, __LINE__);
        prj->Path = nullptr;

        ReadProjectInfo(prj, path.c_str(), dir);
        if (mode == LOAD_INFO) return;
        int dialogs = ReadProjectSettings(prj);
        if (mode == LOAD_NAMES) return;
        ReadProjectDialogs(prj, dialogs);
      },
      &code);
  CloseProjectFile();

  if (!completed || result != LOAD_READ) {
    if (!completed) {
      PrintProjectFileError(code);
      result = LOAD_BAD_FILE;
    }
    return result;
  }

  if (mode == LOAD_NAMES) {
    DiscardProject(prj);
    return LOAD_READ;
  }
  /* The file it was read from is the project's, and its access the
     project's. */
  struct stat read;
  quonfile::FileAccess access;
  if (mode == LOAD_ALL && ProjectFileRead(&read, &access)) Remember(prj, read, access);
  /* The autosave lock marks an activity of the session that saved the file
     (a panic save keeps it set); none runs in a project just read. */
  if (mode == LOAD_ALL) prj->Options->AutoSaveLocked = 0;
  /* A callback's name is the name of its function in the generated code.
     One that cannot be is kept, with the callback's code, so that the user
     can rename the callback; a message names it, and generation refuses the
     project until it is renamed. */
  WarnUnusableCallbacks(prj);
  return LOAD_READ;
}
