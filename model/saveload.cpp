#include "model/saveload.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/texthelp.h"
#include "model/delete.h"
#include "model/fileops.h"
#include "model/prjfile.h"
#include "model/project.h"
#include "shell/autosave.h"
#include "shell/mainwindow.h"
#include "shell/versionbox.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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
  char *joined = PrefixString(name, dir && *dir ? dir : nullptr);
  std::string path = joined ? joined : "";
  DbgFree(joined, __FILE__, __LINE__);
  return path;
}

/* ---- the project lock ------------------------------------------------------ */

struct HeldLock {
  dev_t dev;
  ino_t ino;
  int fd;
  std::string path; /* the project file */
};

std::vector<HeldLock> g_locks;

/* Takes the lock of the project file. *taken tells whether this call took
   it (and so must release it when the read fails). */
bool TakeLock(const std::string &path, bool *taken) {
  *taken = false;
  std::string lockPath = path + ".lock";
  int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return true; /* no lock file possible: open without lock */
  struct stat st;
  if (fstat(fd, &st) != 0) {
    close(fd);
    return true;
  }
  for (const HeldLock &held : g_locks) {
    if (held.dev == st.st_dev && held.ino == st.st_ino) {
      close(fd);
      return true; /* ours already */
    }
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    close(fd);
    return err != EWOULDBLOCK;
  }
  g_locks.push_back(HeldLock{st.st_dev, st.st_ino, fd, path});
  *taken = true;
  return true;
}

void DropLock(size_t index) {
  close(g_locks[index].fd);
  g_locks.erase(g_locks.begin() + static_cast<long>(index));
}

void ShowNormalCursor() {
  if (Widget main = GetMainWindow()) SetNormalCursor(main);
}

}  // namespace

int AskProjectLock(const char *path, int flag) {
  if (!path || !*path || flag) return 1;
  bool taken;
  return TakeLock(path, &taken) ? 1 : 0;
}

void ReleaseProjectLock(const char *path) {
  if (!path) return;
  for (size_t i = 0; i < g_locks.size(); i++) {
    if (g_locks[i].path == path) {
      DropLock(i);
      return;
    }
  }
}

void ReleaseProjectLocks(void) {
  while (!g_locks.empty()) DropLock(g_locks.size() - 1);
}

int SaveProject(PrjRec *prj, const char *name, int join) {
  std::string path;
  if (prj) path = join ? JoinPath(name ? name : prj->Path, prj->ProDir) : JoinPath(name, nullptr);
  if (path.empty() || !OpenProjectFile(path.c_str(), PRJ_OPEN_WRITE)) {
    PrintError("data_write", "SaveProject", "Error: can't open file");
    if (!path.empty()) printf("Name: %s\n", path.c_str());
    fflush(stdout);
    return 0;
  }

  int code = 0;
  if (!RunAtRecoveryPoint(
          [&] {
            WriteProjectHeader();
            WriteProjectRecords(prj);
          },
          &code)) {
    CloseProjectFile(); /* drops the new file; the previous one stays */
    PrintProjectFileError(code);
    return 0;
  }
  /* Putting the new file in place: flush, fsync and the two renames. */
  if (!CloseProjectFile()) {
    PrintError("data_write", "SaveProject", "Error: can't write file");
    printf("Name: %s\n", path.c_str());
    fflush(stdout);
    return 0;
  }

  if (Widget line = GetMainQuickHelpLine()) SetQuickHelpText(line, GetMessage(AB_PROJECT_SAVED));
  return 1;
}

int LoadProject(const char *file, const char *dir, PrjRec *prj, int mode, int lockFlag) {
  if (!prj) return LOAD_NO_RECORD;
  if (Widget main = GetMainWindow()) SetBusyCursor(main);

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

  bool lockTaken = false;
  bool lockable = mode == LOAD_ALL || mode == LOAD_NAMES;
  if (lockable && lockFlag == 0 && !TakeLock(path, &lockTaken)) {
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
            if (Widget main = GetMainWindow()) ProjectVersion_Create(main);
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
    if (lockTaken) ReleaseProjectLock(path.c_str());
    return result;
  }

  if (mode == LOAD_NAMES) {
    if (lockTaken) ReleaseProjectLock(path.c_str());
    DiscardProject(prj);
    ShowNormalCursor();
    return LOAD_READ;
  }
  ShowNormalCursor();
  if (mode == LOAD_ALL && prj->Options->AutoSaveOn && prj->Options->SaveTime >= 2)
    StartAutosaveTimer(GetMainWindow(),
                       static_cast<unsigned long>(prj->Options->SaveTime) * 60000UL);
  return LOAD_READ;
}
