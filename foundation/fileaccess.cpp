#include "foundation/fileaccess.h"

#include "foundation/catalogue.h"
#include "foundation/replacefile.h"
#include "runtime/fileio.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

/* The file a name leads to, its links followed (the name itself for a
   loop, which nothing then opens). */
std::string FileAt(const std::string &path) {
  const std::string file = ReplacedFile(path);
  return file.empty() ? path : file;
}

}  // namespace

std::string FolderTakingNoNewFile(const std::string &path) {
  const std::string file = FileAt(path);
  const size_t slash = file.rfind('/');
  const std::string dir = slash == std::string::npos ? "./" : file.substr(0, slash + 1);
  return faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? std::string() : dir;
}

std::string RefusingName(const std::string &path, int error) {
  if (error != EACCES && error != EPERM && error != EROFS) return path;
  const std::string folder = FolderTakingNoNewFile(path);
  if (folder.empty()) return path;
  const std::string file = FileAt(path);
  struct stat st;
  if (stat(file.c_str(), &st) != 0 || faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0)
    return folder;
  return path;
}

bool GiveCopyAccess(int fd, const std::string &model) {
  const std::string file = FileAt(model);
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return false;
  if (quonfile::GiveAccessOf(file, st, fd)) return true;
  /* This user's alone; the model's owner keeps what the model gives him. */
  if (fchown(fd, geteuid(), getegid()) != 0) return false;
  if (fremovexattr(fd, "system.posix_acl_access") != 0 && errno != ENODATA && errno != ENOTSUP)
    return false;
  if (fchmod(fd, S_IRUSR | S_IWUSR) != 0) return false;
  const unsigned owners = (st.st_mode >> 6) & 6;
  if (st.st_uid == geteuid() || owners == 0) return true;
  return quonfile::LetUserIn(fd, st.st_uid, owners);
}

bool KeepCopyAccess(int fd, const std::string &previous, const std::string &model) {
  const std::string file = FileAt(previous);
  struct stat st;
  return lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ReadersWithin(file, model) &&
         quonfile::GiveAccessOf(file, st, fd);
}

bool ReadersWithin(const std::string &copy, const std::string &model) {
  return quonfile::ReadersWithin({FileAt(copy)}, {FileAt(model)});
}

bool ReadersWithin(int copy, const std::string &model) {
  return quonfile::ReadersWithin({std::string(), copy}, {FileAt(model)});
}

bool TakesCopyInPlace(const std::string &copy, const std::string &model) {
  return quonfile::TakesModelInPlace({FileAt(copy)}, {FileAt(model)});
}

std::string BackupNotKeptLines(const std::string &backup, int error) {
  std::string lines = error ? backup + ": " + strerror(error) : backup;
  struct stat st;
  if (backup.empty() || lstat(backup.c_str(), &st) != 0 || st.st_uid == geteuid()) return lines;
  std::string owner = std::to_string(st.st_uid);
  std::vector<char> buf(16384);
  struct passwd entry, *found = nullptr;
  if (getpwuid_r(st.st_uid, &entry, buf.data(), buf.size(), &found) == 0 && found &&
      found->pw_name && *found->pw_name)
    owner = found->pw_name;
  return lines + "\n" + GetMessageNl(SAVE_BACKUP_OWNER) + " " + owner;
}
