/*
 * Works out who may reach a file that is written, and words the outcome of a failed save. Names
 * pass through FileAt, so the folder and permissions examined belong to the file a link leads to;
 * BackupNotKeptLines instead looks at the name itself. RefusingName rests on
 * FolderTakingNoNewFile, and both ReadersWithin forms leave the comparison to quonfile.
 */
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

// Making a file takes both write and search permission on the folder, tested for the effective
// user. "/a/b" gives "/a/", and a bare "b" gives "./".
std::string FolderTakingNoNewFile(const std::string &path) {
  const std::string file = FileAt(path);
  const size_t slash = file.rfind('/');
  const std::string dir = slash == std::string::npos ? "./" : file.substr(0, slash + 1);
  return faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? std::string() : dir;
}

std::string RefusingName(const std::string &path, int error) {
  // Other errors, a full disk for one, say nothing about permissions, so the path keeps the blame.
  if (error != EACCES && error != EPERM && error != EROFS) return path;
  const std::string folder = FolderTakingNoNewFile(path);
  if (folder.empty()) return path;
  const std::string file = FileAt(path);
  struct stat st;
  if (stat(file.c_str(), &st) != 0 || faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0)
    return folder;
  return path;
}

bool ReadersWithin(const std::string &copy, const std::string &model) {
  return quonfile::ReadersWithin({FileAt(copy)}, {FileAt(model)});
}

bool ReadersWithin(int copy, const std::string &model) {
  return quonfile::ReadersWithin({std::string(), copy}, {FileAt(model)});
}

std::string UserName(uid_t uid) {
  std::vector<char> buf(16384);
  struct passwd entry, *found = nullptr;
  // A user without an entry still answers 0, with `found` left null. The name lies in `buf`, so it
  // is copied out on return.
  if (getpwuid_r(uid, &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_name &&
      *found->pw_name)
    return found->pw_name;
  return std::to_string(uid);
}

std::string BackupNotKeptLines(const std::string &backup, int error, int why, uid_t project_owner) {
  std::string lines = error ? backup + ": " + strerror(error) : backup;
  static const struct {
    int why;
    long text;
  } kWhy[] = {
      {ReplacingFile::NOT_OWNERS, BACKUP_NOT_OWNERS},
      {ReplacingFile::NOT_WRITABLE, BACKUP_NOT_WRITABLE},
      {ReplacingFile::READ_BY_OTHERS, BACKUP_READ_BY_OTHERS},
      {ReplacingFile::NO_PLAIN_FILE, BACKUP_NO_PLAIN_FILE},
      {ReplacingFile::NOT_REPLACEABLE, BACKUP_NOT_REPLACEABLE},
  };
  for (const auto &w : kWhy)
    if (w.why == why) lines += "\n" + std::string(GetMessageNl(w.text));
  struct stat st;
  // lstat tells the owner of a link standing at the name, not of its target.
  if (backup.empty() || lstat(backup.c_str(), &st) != 0 || st.st_uid == geteuid()) return lines;
  const long owner = st.st_uid == project_owner ? SAVE_BACKUP_PROJECT_OWNER : SAVE_BACKUP_OWNER;
  return lines + "\n" + GetMessageNl(owner) + " " + UserName(st.st_uid);
}
