/*
 * Loads a whole project and turns the load status into success, an error box or a backup path for
 * the caller to offer. LoadProjectChecked leads: it maps the status to a message id, and for a bad
 * project it has the backup beside the file located and read as a test before choosing between the
 * box and the offer.
 */
#include "shell/prjload.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/replacefile.h"
#include "foundation/windows.h"
#include "model/delete.h"
#include "model/saveload.h"

#include <sys/stat.h>

// A status not listed here gives -1, which LoadProjectChecked takes as loaded, so a new failure
// status needs its own case.
long ReadStatusMessageId(int status) {
  switch (status) {
    case 8:
      return AB_INTERN_ERROR;
    case 9:
      return AB_NEWER_PROJECT;
    case 10:
      return AB_BAD_PROJECT;
    case 11:
      return AB_WRONG_PROJECT;
    case 12:
      return OLD_PROJECT;
    case 13:
      return AB_OPEN_ERROR;
    case LOAD_LOCKED:
      return -2;
    default:
      return -1;
  }
}

std::string OwnersBackup(const char *path) {
  if (!path || !*path) return std::string();
  const std::string file = ReplacedFile(path);
  if (file.empty()) return std::string();
  const std::string backup = file + ".BAK";
  struct stat st, bs;
  // lstat does not follow a link, so a link named .BAK fails the S_ISREG test.
  if (stat(file.c_str(), &st) != 0 || lstat(backup.c_str(), &bs) != 0 || !S_ISREG(bs.st_mode) ||
      bs.st_uid != st.st_uid)
    return std::string();
  return backup;
}

namespace {

/* The backup a save kept beside the project file (OwnersBackup), when it
   reads as a whole project; "" otherwise. */
std::string ReadableBackup(const char *path) {
  const std::string backup = OwnersBackup(path);
  if (backup.empty()) return std::string();
  PrjRec *probe = DBG_NEW(PrjRec);
  const bool read = LoadProject(backup.c_str(), nullptr, probe, LOAD_ALL, 1) == LOAD_READ;
  // The probe serves only as a test read and is discarded whether or not it succeeded.
  DiscardProject(probe);
  return read ? backup : std::string();
}

}  // namespace

int LoadProjectChecked(const char *path, const char *dir, PrjRec *prj, std::string *backup) {
  Widget main = GetMainWindow();
  BusyCursorScope busy(main);
  if (backup) backup->clear();
  long id = ReadStatusMessageId(LoadProject(path, dir, prj, LOAD_ALL, 0));
  if (id == -1) {
    busy.Keep(); /* loaded: the caller's busy cursor stays until it is done */
    return 1;
  }
  if (id == AB_BAD_PROJECT && backup) *backup = ReadableBackup(path);
  if (id >= 0 && main && (!backup || backup->empty())) ErrorBox(main, id);
  return 0;
}
