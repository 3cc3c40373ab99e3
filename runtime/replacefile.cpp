// The whole-or-nothing file writer (see replacefile.h).
#include "runtime/replacefile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quonfile {

namespace {

// The suffix mkstemp puts in place of "XXXXXX".
constexpr size_t kSuffixLength = 6;

// What marks a hidden file as one of this writer's: the end of the stem.
constexpr char kMark[] = ".quon-tmp-";

std::string DirOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BaseOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

uint64_t HashOf(const std::string &text) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The hidden names beside the target: ".<name>.quon-tmp-" and the suffix
// (a cut name and a hash where that is too long a name).
std::string HiddenStem(const std::string &target) {
  return FittingName(target, ".", kMark, kSuffixLength);
}

bool SameFile(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name still leads to the open file.
bool NameIsFile(const std::string &name, int fd) {
  struct stat named, opened;
  return lstat(name.c_str(), &named) == 0 && fstat(fd, &opened) == 0 && SameFile(named, opened);
}

// A new empty hidden file with the stem, locked for this writer unless it
// is only to find a free name; its descriptor, or -1.
int MakeHidden(const std::string &stem, std::string *name, bool held = true) {
  for (int attempt = 0; attempt < 10; attempt++) {
    std::string pattern = stem + std::string(kSuffixLength, 'X');
    const int fd = mkostemp(&pattern[0], O_CLOEXEC);
    if (fd < 0) return -1;
    if (!held) {
      *name = pattern;
      return fd;
    }
    // Between its making and its lock another writer's clean-up may take
    // it for a leftover: then it holds the lock or has removed the name.
    // (Where the file system has no locks, nobody removes it.)
    if ((flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) && NameIsFile(pattern, fd)) {
      *name = pattern;
      return fd;
    }
    close(fd);
  }
  errno = EEXIST;
  return -1;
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

// A lock on the file at the path for as long as it lives, so that the
// clean-up of another writer leaves the hidden links to it alone. Waits a
// little for a holder that is at work; without a lock (none to be had, or
// a file that cannot be opened) the writer goes on: a clean-up that then
// takes its link makes its rename fail, never the file.
class HeldFile {
 public:
  explicit HeldFile(const std::string &path)
      : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
    for (int attempt = 0; fd_ >= 0 && attempt < 100; attempt++) {
      if (flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) break;
      usleep(10000);
    }
  }
  ~HeldFile() {
    if (fd_ >= 0) close(fd_);
  }
  HeldFile(const HeldFile &) = delete;
  HeldFile &operator=(const HeldFile &) = delete;

 private:
  int fd_;
};

// A hard link to the target under a new hidden name.
bool LinkHidden(const std::string &target, const std::string &stem, std::string *name) {
  for (int attempt = 0; attempt < 10; attempt++) {
    // mkstemp finds a free name; the link takes it over.
    const int fd = MakeHidden(stem, name, false);
    if (fd < 0) return false;
    close(fd);
    unlink(name->c_str());
    if (link(target.c_str(), name->c_str()) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// A copy of the target, on the disk, under a new hidden name; its
// descriptor, which holds its lock, or -1.
int CopyHidden(const std::string &target, const std::string &stem, std::string *name) {
  const int in = open(target.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return -1;
  struct stat st;
  const int out = fstat(in, &st) == 0 ? MakeHidden(stem, name) : -1;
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
  close(in);
  if (!ok && out >= 0) {
    unlink(name->c_str());
    close(out);
  }
  errno = err;
  return ok ? out : -1;
}

// The target under one more, hidden name: a link, or a copy.
class HiddenCopy {
 public:
  // False with errno set when neither could be made.
  bool Make(const std::string &target, const std::string &stem) {
    if (LinkHidden(target, stem, &name_)) return true;
    fd_ = CopyHidden(target, stem, &name_);
    if (fd_ < 0) name_.clear();
    return fd_ >= 0;
  }
  const std::string &Name() const { return name_; }
  // The hidden name has gone to another name (a rename took it).
  void Moved() { name_.clear(); }
  ~HiddenCopy() {
    if (!name_.empty()) unlink(name_.c_str());
    if (fd_ >= 0) close(fd_);
  }

 private:
  std::string name_;
  int fd_ = -1;
};

// The renames reach the disk with the directory.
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

// Where the chain of symbolic links at the path ends: the path itself when
// it is no link, and for a chain that leads nowhere the name its last link
// gives, which a write through the link creates. "" for a loop or a chain
// too long.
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

// Removes the hidden file when no writer holds it: it is locked first, so
// that no writer can take it up while it goes.
bool RemoveIfAbandoned(const std::string &file) {
  struct stat named;
  if (lstat(file.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
  const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool gone = NameIsFile(file, fd) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                    NameIsFile(file, fd) && unlink(file.c_str()) == 0;
  close(fd);
  return gone;
}

// The hidden files of the stem beside the file at the path that no writer
// holds go; how many did.
int RemoveLeftovers(const std::string &path, const std::string &stem_path) {
  const std::string dir = DirOf(path);
  const std::string stem = BaseOf(stem_path);
  DIR *d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return 0;
  int removed = 0;
  while (struct dirent *e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() != stem.size() + kSuffixLength || name.compare(0, stem.size(), stem) != 0)
      continue;
    bool suffix = true;
    for (size_t i = stem.size(); i < name.size(); i++) suffix = suffix && IsSuffixChar(name[i]);
    if (suffix && RemoveIfAbandoned(dir + name)) removed++;
  }
  closedir(d);
  return removed;
}

}  // namespace

std::string FittingName(const std::string &path, const std::string &prefix,
                        const std::string &suffix, size_t reserve) {
  const std::string dir = DirOf(path), base = BaseOf(path);
  long longest = pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
  if (longest <= 0) longest = NAME_MAX;
  const std::string name = prefix + base + suffix;
  if (name.size() + reserve <= static_cast<size_t>(longest)) return dir + name;
  const size_t room = static_cast<size_t>(longest) - std::min<size_t>(longest, reserve);
  char hash[24];
  snprintf(hash, sizeof hash, ".%016llx", static_cast<unsigned long long>(HashOf(base)));
  const size_t fixed = prefix.size() + strlen(hash) + suffix.size();
  size_t cut = room > fixed ? room - fixed : 0;
  while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) cut--;
  return dir + prefix + base.substr(0, cut) + hash + suffix;
}

std::string ReplacedFile(const std::string &target) {
  if (char *resolved = realpath(target.c_str(), nullptr)) {
    std::string path = resolved;
    free(resolved);
    return path;
  }
  return FollowLinks(target);
}

ReplacingFile::ReplacingFile(const std::string &target, Backup backup) : backup_(backup) {
  // A link that leads nowhere stays a link: the file it names is written.
  if (target.empty()) {
    error_ = ENOENT;
    return;
  }
  target_ = ReplacedFile(target);
  if (target_.empty()) {
    error_ = ELOOP;
    return;
  }
  struct stat st;
  const bool exists = stat(target_.c_str(), &st) == 0;
  mode_t mode;
  if (exists) {
    if (!S_ISREG(st.st_mode)) {
      error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      return;
    }
    // What this process could not open for writing it does not replace.
    if (faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
      Failed();
      return;
    }
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  stem_ = HiddenStem(target_);
  RemoveLeftovers(target_, stem_);
  const int fd = MakeHidden(stem_, &temp_);
  if (fd < 0) {
    Failed();
    return;
  }
  // The owner where the process may give it, else at least the group (a
  // member of it saves a file of a shared folder); then the permissions,
  // which a change of owner may have cut.
  if (exists && fchown(fd, st.st_uid, st.st_gid) != 0 &&
      fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
    // the process's own owner and group stay
  }
  hold_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (hold_ < 0 || fchmod(fd, mode) != 0 || !(stream_ = fdopen(fd, "w"))) {
    Failed();
    close(fd);
    Discard();
  }
}

ReplacingFile::~ReplacingFile() {
  if (stream_) fclose(stream_);
  Discard();
}

bool ReplacingFile::Failed() {
  if (!error_) error_ = errno ? errno : EIO;
  return false;
}

// The new file goes (while it is still held), unless it has its name.
void ReplacingFile::Discard() {
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
  if (hold_ >= 0) close(hold_);
  hold_ = -1;
}

// The new text, whole on the disk, and the stream closed.
bool ReplacingFile::Finish() {
  if (!stream_) return Failed();
  bool ok = fflush(stream_) == 0 && !ferror(stream_);
  if (!ok) Failed();
  if (ok && fsync(fileno(stream_)) != 0) ok = Failed();
  if (fclose(stream_) != 0 && ok) ok = Failed();
  stream_ = nullptr;
  return ok;
}

bool ReplacingFile::KeepBackup() {
  struct stat st, backup;
  if (lstat(target_.c_str(), &st) != 0) return errno == ENOENT ? true : Failed();
  // A writer that died between its backup and its rename left both names
  // on the previous file: the backup is there already.
  const std::string bak = target_ + ".BAK";
  if (stat(bak.c_str(), &backup) == 0) {
    if (SameFile(backup, st)) return true;
  } else if (errno == ENAMETOOLONG) {
    // A name so long that "<name>.BAK" cannot exist has no backup to keep
    // or to lose: the file is written without one.
    return true;
  }
  HeldFile held(target_);
  HiddenCopy hidden;
  if (!hidden.Make(target_, stem_)) return Failed();
  if (rename(hidden.Name().c_str(), bak.c_str()) != 0) return Failed();
  hidden.Moved();
  return true;
}

// The new file takes the target's name.
bool ReplacingFile::Place() {
  if (rename(temp_.c_str(), target_.c_str()) != 0) return Failed();
  temp_.clear();
  SyncDirectory(target_);
  return true;
}

bool ReplacingFile::Commit() {
  bool ok = Finish();
  if (ok && backup_ == KEEP_BACKUP) backup_failed_ = !(ok = KeepBackup());
  ok = ok && Place();
  Discard();
  return ok;
}

namespace {

// A target's previous file, kept under a hidden name while the files of a
// group take their names, to be put back when one of them cannot.
class Previous {
 public:
  Previous(const std::string &target, const std::string &stem) : target_(target), stem_(stem) {}
  bool Keep() {
    struct stat st;
    if (lstat(target_.c_str(), &st) != 0) return errno == ENOENT;
    existed_ = true;
    held_ = std::make_unique<HeldFile>(target_);
    return copy_.Make(target_, stem_);
  }
  // The previous file takes its name again (none: the new one goes).
  bool PutBack() {
    bool back;
    if (existed_) {
      back = rename(copy_.Name().c_str(), target_.c_str()) == 0;
      if (back) copy_.Moved();
    } else {
      back = unlink(target_.c_str()) == 0;
    }
    SyncDirectory(target_);
    return back;
  }
  // Without its name the previous file stays under the hidden one, held by
  // nobody, until the next writer of the target removes it.
  void Abandon() { copy_.Moved(); }

 private:
  std::string target_, stem_;
  bool existed_ = false;
  std::unique_ptr<HeldFile> held_;
  HiddenCopy copy_;
};

}  // namespace

bool CommitTogether(const std::vector<ReplacingFile *> &files) {
  bool ok = true;
  for (ReplacingFile *f : files) ok = f->Finish() && ok;
  for (ReplacingFile *f : files)
    if (ok && f->backup_ == ReplacingFile::KEEP_BACKUP) f->backup_failed_ = !(ok = f->KeepBackup());
  // The last to take its name is never put back.
  std::vector<std::unique_ptr<Previous>> previous;
  for (size_t i = 0; ok && i + 1 < files.size(); i++) {
    previous.push_back(std::make_unique<Previous>(files[i]->target_, files[i]->stem_));
    if (!previous.back()->Keep()) ok = files[i]->Failed();
  }
  size_t placed = 0;
  while (ok && placed < files.size()) {
    if (files[placed]->Place())
      placed++;
    else
      ok = false;
  }
  if (!ok) {
    while (placed-- > 0)
      if (!previous[placed]->PutBack()) previous[placed]->Abandon();
  }
  for (ReplacingFile *f : files) f->Discard();
  return ok;
}

int RemoveReplacingLeftovers(const std::string &target) {
  const std::string path = ReplacedFile(target);
  return path.empty() ? 0 : RemoveLeftovers(path, HiddenStem(path));
}

int OpenPlainFile(const char *path, int flags) {
  if (!path) {
    errno = EINVAL;
    return -1;
  }
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

}  // namespace quonfile
