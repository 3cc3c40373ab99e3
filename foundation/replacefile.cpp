#include "foundation/replacefile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

/* The suffix mkstemp puts in place of "XXXXXX". */
constexpr size_t kSuffixLength = 6;

std::string DirOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BaseOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

/* The hidden names beside the target: ".<name>." and the suffix. */
std::string HiddenStem(const std::string &target) {
  return DirOf(target) + "." + BaseOf(target) + ".";
}

/* A new empty hidden file beside the target; its descriptor, or -1. */
int MakeHidden(const std::string &target, std::string *name) {
  std::string pattern = HiddenStem(target) + std::string(kSuffixLength, 'X');
  const int fd = mkostemp(&pattern[0], O_CLOEXEC);
  if (fd >= 0) *name = pattern;
  return fd;
}

bool WriteAll(int fd, const char *buf, size_t len) {
  while (len > 0) {
    const ssize_t n = write(fd, buf, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buf += n;
    len -= static_cast<size_t>(n);
  }
  return true;
}

/* A hard link to the target under a new hidden name. */
bool LinkHidden(const std::string &target, std::string *name) {
  for (int attempt = 0; attempt < 10; attempt++) {
    /* mkstemp finds a free name; the link takes it over. */
    const int fd = MakeHidden(target, name);
    if (fd < 0) return false;
    close(fd);
    unlink(name->c_str());
    if (link(target.c_str(), name->c_str()) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

/* A copy of the target, on the disk, under a new hidden name. */
bool CopyHidden(const std::string &target, std::string *name) {
  const int in = open(target.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  const int out = fstat(in, &st) == 0 ? MakeHidden(target, name) : -1;
  bool ok = out >= 0;
  char buf[65536];
  while (ok) {
    const ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = WriteAll(out, buf, static_cast<size_t>(n));
  }
  const int err = errno;
  if (ok && (fchmod(out, st.st_mode & 07777) != 0 || fsync(out) != 0)) ok = false;
  if (out >= 0 && close(out) != 0) ok = false;
  close(in);
  if (!ok && out >= 0) unlink(name->c_str());
  errno = err;
  return ok;
}

/* The renames reach the disk with the directory. */
void SyncDirectory(const std::string &target) {
  const std::string dir = DirOf(target);
  const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)fsync(fd);
  close(fd);
}

bool IsSuffixChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

/* Where the chain of symbolic links at the path ends: the path itself when
   it is no link, and for a chain that leads nowhere the name its last link
   gives, which a write through the link creates. "" for a loop or a chain
   too long. */
std::string FollowLinks(const std::string &path) {
  std::string at = path;
  for (int hops = 0; hops < 40; hops++) {
    struct stat st;
    if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = readlink(at.c_str(), buf.data(), buf.size() - 1);
    if (n <= 0) return std::string();
    std::string to(buf.data(), static_cast<size_t>(n));
    if (to[0] != '/') to = DirOf(at) + to;
    at = to;
  }
  return std::string();
}

/* The file a writer of `target` replaces: the end of its links. */
std::string ResolveTarget(const std::string &target) {
  if (char *resolved = realpath(target.c_str(), nullptr)) {
    std::string path = resolved;
    free(resolved);
    return path;
  }
  return FollowLinks(target);
}

void NothingOnFileSizeLimit(int) {}

}  // namespace

ReplacingFile::ReplacingFile(const std::string &target, Backup backup)
    : target_(target), backup_(backup) {
  /* A link that leads nowhere stays a link: the file it names is
     written. */
  target_ = ResolveTarget(target);
  if (target_.empty()) {
    error_ = ELOOP;
    return;
  }
  struct stat st;
  mode_t mode;
  if (stat(target_.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      return;
    }
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  const int fd = MakeHidden(target_, &temp_);
  if (fd < 0) {
    Failed();
    return;
  }
  if (fchmod(fd, mode) != 0 || !(stream_ = fdopen(fd, "w"))) {
    Failed();
    close(fd);
    unlink(temp_.c_str());
    temp_.clear();
  }
}

ReplacingFile::~ReplacingFile() {
  if (stream_) fclose(stream_);
  if (!temp_.empty()) unlink(temp_.c_str());
}

bool ReplacingFile::Failed() {
  if (!error_) error_ = errno ? errno : EIO;
  return false;
}

bool ReplacingFile::KeepBackup() {
  struct stat st, backup;
  if (lstat(target_.c_str(), &st) != 0) return errno == ENOENT ? true : Failed();
  /* A writer that died between its backup and its rename left both names
     on the previous file: the backup is there already. */
  const std::string bak = target_ + ".BAK";
  if (stat(bak.c_str(), &backup) == 0 && backup.st_dev == st.st_dev && backup.st_ino == st.st_ino)
    return true;
  std::string hidden;
  if (!LinkHidden(target_, &hidden) && !CopyHidden(target_, &hidden)) return Failed();
  if (rename(hidden.c_str(), bak.c_str()) != 0) {
    Failed();
    unlink(hidden.c_str());
    return false;
  }
  return true;
}

bool ReplacingFile::Commit() {
  if (!stream_) return Failed();
  bool ok = fflush(stream_) == 0 && !ferror(stream_);
  if (!ok) Failed();
  if (ok && fsync(fileno(stream_)) != 0) ok = Failed();
  if (fclose(stream_) != 0 && ok) ok = Failed();
  stream_ = nullptr;
  if (ok && backup_ == KEEP_BACKUP) backup_failed_ = !(ok = KeepBackup());
  if (ok && rename(temp_.c_str(), target_.c_str()) != 0) ok = Failed();
  if (!ok) return false; /* the destructor removes the new file */
  temp_.clear();
  SyncDirectory(target_);
  return true;
}

int RemoveReplacingLeftovers(const std::string &target) {
  const std::string path = ResolveTarget(target);
  if (path.empty()) return 0;
  const std::string dir = DirOf(path);
  const std::string stem = BaseOf(HiddenStem(path));
  DIR *d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return 0;
  int removed = 0;
  while (struct dirent *e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() != stem.size() + kSuffixLength || name.compare(0, stem.size(), stem) != 0)
      continue;
    bool suffix = true;
    for (size_t i = stem.size(); i < name.size(); i++) suffix = suffix && IsSuffixChar(name[i]);
    struct stat st;
    const std::string file = dir + name;
    if (suffix && lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(file.c_str()) == 0)
      removed++;
  }
  closedir(d);
  return removed;
}

void SurviveFileSizeLimit(void) {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = NothingOnFileSizeLimit;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGXFSZ, &sa, nullptr);
}
