// The whole-or-nothing file writer (see replacefile.h).
#include "runtime/replacefile.h"

#include "runtime/fileio.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <sys/stat.h>
#include <linux/magic.h>
#include <unistd.h>

namespace quonfile {

namespace {

// The length of the suffix that takes the place of "XXXXXX".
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

// A suffix of letters and digits in place of the stem's "XXXXXX".
std::string NewSuffix(int attempt) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kSuffixLength];
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const std::string seed = std::to_string(now.tv_nsec) + "." + std::to_string(getpid()) + "." +
                             std::to_string(attempt);
    const uint64_t h = HashOf(seed);
    for (size_t i = 0; i < kSuffixLength; i++) bytes[i] = static_cast<unsigned char>(h >> (8 * i));
  }
  std::string suffix;
  for (unsigned char b : bytes) suffix += kChars[b % (sizeof kChars - 1)];
  return suffix;
}

// A new empty file with the stem and a free suffix, made with the mode
// (which the kernel cuts by the umask or the folder's default ACL); its
// descriptor, or -1 with errno set.
int CreateHidden(const std::string &stem, mode_t mode, std::string *name) {
  for (int attempt = 0; attempt < 100; attempt++) {
    std::string path = stem + NewSuffix(attempt);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      *name = path;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// A new empty hidden file with the stem, locked for this writer unless it
// is only to find a free name; its descriptor, or -1.
int MakeHidden(const std::string &stem, std::string *name, mode_t mode = 0600, bool held = true) {
  for (int attempt = 0; attempt < 10; attempt++) {
    std::string path;
    const int fd = CreateHidden(stem, mode, &path);
    if (fd < 0) return -1;
    if (!held) {
      *name = path;
      return fd;
    }
    // Between its making and its lock another writer's clean-up may take
    // it for a leftover: then it holds the lock or has removed the name.
    // (Where the file system has no locks, nobody removes it.)
    if ((flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) && NameIsFile(path, fd)) {
      *name = path;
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

// Hands the file's bytes to `use` a piece at a time with the offset of
// each; false when a read or `use` fails.
bool EachPiece(int fd, const std::function<bool(const char *, size_t, off_t)> &use) {
  std::vector<char> piece(65536);
  for (off_t at = 0;;) {
    const ssize_t n = pread(fd, piece.data(), piece.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    if (!use(piece.data(), static_cast<size_t>(n), at)) return false;
    at += n;
  }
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
    // A free name is found by making a file; the link takes it over.
    const int fd = MakeHidden(stem, name, 0600, false);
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

// Whether the chain of symbolic links at the path passes a link of /proc
// (/dev/stdout leads to /proc/self/fd/1): such a link leads to what a
// descriptor holds, a file (perhaps deleted meanwhile), a pipe or a
// terminal, which only the name itself reaches.
bool ThroughDescriptor(const std::string &path) {
  std::string at = path;
  for (int hops = 0; hops < 40; hops++) {
    struct stat st;
    if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    const std::string dir = DirOf(at);
    struct statfs fs;
    if (statfs(dir.empty() ? "." : dir.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC)
      return true;
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = readlink(at.c_str(), buf.data(), buf.size() - 1);
    if (n <= 0) return false;
    std::string to(buf.data(), static_cast<size_t>(n));
    at = to[0] == '/' ? to : dir + to;
  }
  return false;
}

// Whether a descriptor of this process holds the file (the program's own
// standard output sent into it, a log it keeps open): fopen would write
// that very file, so that what the program writes through the descriptor
// afterwards goes on into the file under the name.
bool HeldByThisProcess(const struct stat &file) {
  DIR *d = opendir("/proc/self/fd");
  if (!d) return false;
  const int own = dirfd(d);
  bool held = false;
  while (!held) {
    const struct dirent *e = readdir(d);
    if (!e) break;
    char *end = nullptr;
    const long fd = strtol(e->d_name, &end, 10);
    if (end == e->d_name || *end || fd == own || fd < 0 || fd > INT_MAX) continue;
    struct stat st;
    held = fstat(static_cast<int>(fd), &st) == 0 && SameFile(st, file);
  }
  closedir(d);
  return held;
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

ReplacingFile::ReplacingFile(const std::string &target, Backup backup, Reach reach)
    : backup_(backup), reach_(reach) {
  Open(target);
}

ReplacingFile::ReplacingFile(const std::string &target, Backup backup, const Keeping &keeping)
    : backup_(backup), reach_(PLAIN_FILE), keeping_(std::make_unique<Keeping>(keeping)) {
  Open(target);
}

void ReplacingFile::Open(const std::string &target) {
  // A link that leads nowhere stays a link: the file it names is written.
  if (target.empty()) {
    error_ = ENOENT;
    return;
  }
  if (reach_ == AS_OPEN_WRITES && ThroughDescriptor(target)) {
    target_ = target;
    OpenThrough();
    return;
  }
  uid_t linker;
  struct stat led;
  if (keeping_ && OthersLink(target, &linker) &&
      !(keeping_->has_file && stat(target.c_str(), &led) == 0 && led.st_dev == keeping_->file_dev &&
        led.st_ino == keeping_->file_ino)) {
    target_ = target;
    OpenOverLink(linker);
    return;
  }
  target_ = ReplacedFile(target);
  if (target_.empty()) {
    error_ = ELOOP;
    return;
  }
  struct stat st;
  if (stat(target_.c_str(), &st) != 0) {
    OpenNew();
  } else if (S_ISDIR(st.st_mode)) {
    error_ = EISDIR;
  } else if (reach_ == AS_OPEN_WRITES && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    OpenStream(st);
  } else if (!S_ISREG(st.st_mode)) {
    error_ = EINVAL;
  } else if (keeping_) {
    OpenKept(st);
  } else if (faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
    // What this process could not open for writing it does not replace.
    Failed();
  } else if (reach_ == AS_OPEN_WRITES && (st.st_nlink > 1 || HeldByThisProcess(st))) {
    // A new file would take only this name: the others, and the program's
    // own descriptors of the file, would keep the old one.
    OpenInPlace(st);
  } else {
    OpenReplacing(st, reach_);
  }
}

// A name that reaches an open descriptor's file, pipe or terminal: what it
// leads to is written through the name, as fopen writes it.
void ReplacingFile::OpenThrough() {
  through_ = true;
  struct stat st;
  if (stat(target_.c_str(), &st) != 0) {
    Failed();
  } else if (S_ISDIR(st.st_mode)) {
    error_ = EISDIR;
  } else if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
    OpenStream(st);
  } else if (S_ISREG(st.st_mode)) {
    OpenInPlace(st);
  } else {
    error_ = EINVAL;
  }
}

// A file that is not there yet: made as fopen makes it, with the mode the
// kernel gives (the umask, or the folder's default ACL); for a project's
// text, its writer's alone from its first instant and then given the
// project's access (GiveKept).
void ReplacingFile::OpenNew() {
  stem_ = HiddenStem(target_);
  RemoveLeftovers(target_, stem_);
  if (keeping_) {
    MakeKept();
    return;
  }
  const int fd = MakeHidden(stem_, &temp_, 0666);
  if (fd < 0) {
    Failed();
    return;
  }
  Hold(fd);
}

// A new file of a project's text, its writer's alone (or as fopen makes
// it, for a project that has no access yet) and given its access
// (GiveKept) before any byte goes in, held until it has its name.
void ReplacingFile::MakeKept() {
  const int fd = MakeHidden(stem_, &temp_, keeping_->as_made ? 0666 : 0600);
  if (fd < 0 || !GiveKept(fd, -1, true)) {
    Failed();
    if (fd >= 0) close(fd);
    Discard();
    return;
  }
  Hold(fd);
}

// The new file, held until it has its name, and the stream into it.
void ReplacingFile::Hold(int fd) {
  hold_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (hold_ < 0 || !(stream_ = fdopen(fd, "w"))) {
    Failed();
    close(fd);
    Discard();
  }
}

// A plain file this process may write: replaced by a new file that keeps
// all it had, or else written in place.
void ReplacingFile::OpenReplacing(const struct stat &st, Reach reach) {
  stem_ = HiddenStem(target_);
  RemoveLeftovers(target_, stem_);
  const int fd = MakeHidden(stem_, &temp_);
  if (fd < 0) {
    if (reach == AS_OPEN_WRITES && NoRoomBeside(errno))
      OpenInPlace(st);
    else
      Failed();
    return;
  }
  if (!KeepsAccess(fd, st)) {
    close(fd);
    Discard();
    OpenInPlace(st);
    return;
  }
  Hold(fd);
}

namespace {

// Whether the folder lets this process put another file at the name of
// the file `st` describes: not where the folder has the sticky bit and
// both the file and the folder are another user's (root may).
bool FolderLetsReplace(const std::string &target, const struct stat &st) {
  const std::string dir = DirOf(target);
  struct stat folder;
  if (stat(dir.empty() ? "." : dir.c_str(), &folder) != 0) return false;
  const uid_t me = geteuid();
  return !(folder.st_mode & S_ISVTX) || me == 0 || st.st_uid == me || folder.st_uid == me;
}

// A descriptor that only names the file at the path (O_PATH: it needs no
// permission of the file), which must still be the one `st` describes;
// -1 where it is not.
int OpenPathSame(const std::string &path, const struct stat &st) {
  const int fd = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  struct stat now;
  if (fd >= 0 && (fstat(fd, &now) != 0 || !SameFile(now, st))) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// A plain file at the name of a project's text (see Keeping): replaced by
// a new file where the folder lets this process and the new file can take
// the access it should have, else written in place where its descriptor
// may take the text, else replaced by a new file of this process's, else
// left as it is.
void ReplacingFile::OpenKept(const struct stat &st) {
  stem_ = HiddenStem(target_);
  RemoveLeftovers(target_, stem_);
  const bool replaceable = FolderLetsReplace(target_, st);
  const bool writable = faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) == 0;
  if (!writable) {
    // What this process may not write stays, where it is this user's own
    // (he write-protected it) or a file the project's readers all may
    // read (its owner kept it from this user); another user's file that
    // the project's readers may not all read is no file of the project.
    const int error = errno;
    const int at = OpenPathSame(target_, st);
    const bool projects = at >= 0 && TakesTextInPlace(at, keeping_->project);
    if (at >= 0) close(at);
    if (st.st_uid == geteuid() || projects || !replaceable) {
      Refuse(error, st.st_uid);
      return;
    }
  }
  if (replaceable) {
    const int fd = MakeHidden(stem_, &temp_, keeping_->as_made ? 0666 : 0600);
    if (fd < 0) {
      Failed();
      return;
    }
    const int at = OpenPathSame(target_, st);
    const bool given = at >= 0 && GiveKept(fd, at, false);
    if (at >= 0) close(at);
    if (given) {
      Hold(fd);
      return;
    }
    close(fd);
    Discard();
  }
  if (writable && (OpenInPlace(st) || error_)) return;
  if (!replaceable) {
    Refuse(EPERM, st.st_uid);
    return;
  }
  MakeKept();
}

// Another user's symbolic link at the name of a project's text leads where
// that user chose: it is not followed, but replaced by a new file where
// the folder lets this process (it keeps nothing of the project, so no
// backup is kept of it), else left as it is.
void ReplacingFile::OpenOverLink(uid_t owner) {
  stem_ = HiddenStem(target_);
  RemoveLeftovers(target_, stem_);
  struct stat st;
  if (lstat(target_.c_str(), &st) != 0) {
    Failed();
    return;
  }
  if (!FolderLetsReplace(target_, st)) {
    Refuse(EPERM, owner);
    return;
  }
  backup_ = NO_BACKUP;
  MakeKept();
}

// Gives the new file of a project's text its access (see Keeping): that of
// the file `target` (an open descriptor of the file it replaces, or -1)
// where its readers all may read the project, else the project's; with
// `fallback`, where this process may give neither, its own alone with an
// entry for the project's owner. A file made as fopen makes it keeps what
// it was given where the other file's access would not narrow it.
bool ReplacingFile::GiveKept(int fd, int target, bool fallback) {
  const FileAccess &project = keeping_->project;
  FileAccess there;
  if (target >= 0 && AccessOf(target, &there) && ReadersWithin(there, project) &&
      GiveAccessOf(target, fd))
    return true;
  if (keeping_->as_made) return true;
  if (GiveAccess(fd, project)) return true;
  return fallback && GiveAccessOrOwnersEntry(fd, project);
}

// The write is refused because of the file at the name; StandingOwner
// tells whose it is, where it is another user's.
bool ReplacingFile::Refuse(int error, uid_t owner) {
  errno = error;
  Failed();
  standing_ = owner != geteuid();
  standing_owner_ = owner;
  return false;
}

bool ReplacingFile::StandingOwner(uid_t *owner) const {
  if (standing_ && owner) *owner = standing_owner_;
  return standing_;
}

bool ReplacingFile::Written(struct stat *st, FileAccess *access) const {
  if (!written_) return false;
  if (st) *st = written_st_;
  if (access) *access = written_access_;
  return true;
}

// Gives the new file the owner, group, extended attributes (the ACL) and
// permissions of the old one (the permissions last, as a change of owner
// may cut them); false when the process may not give it all of them.
bool ReplacingFile::KeepsAccess(int fd, const struct stat &st) const {
  return GiveAccessOf(target_, st, fd);
}

// The target itself, opened for a write in place at Commit, and once more
// for reading what is kept, where it can be read. For a project's text the
// descriptor opened must be able to take it (TakesTextInPlace): false,
// nothing opened and no failure, where it is not.
bool ReplacingFile::OpenInPlace(const struct stat &st) {
  way_ = Way::kInPlace;
  // A name through a descriptor is itself the link that leads to the file.
  const int nofollow = through_ ? 0 : O_NOFOLLOW;
  out_ = OpenSame(target_, O_WRONLY | nofollow, st);
  if (out_ < 0) {
    Failed();
    return false;
  }
  if (keeping_ && !TakesTextInPlace(out_, keeping_->project)) {
    close(out_);
    out_ = -1;
    way_ = Way::kReplace;
    return false;
  }
  in_ = OpenSame(target_, O_RDONLY | nofollow, st);
  if (in_ < 0 && errno != EACCES && errno != EPERM) {
    Failed();
    return false;
  }
  GatherText();
  return true;
}

// A character device or a FIFO: it gets the text as it comes. A FIFO that
// nobody reads answers ENXIO at once.
void ReplacingFile::OpenStream(const struct stat &st) {
  way_ = Way::kStream;
  out_ = OpenSame(target_, O_WRONLY, st);
  if (out_ < 0) {
    Failed();
    return;
  }
  StreamOut();
}

// The stream that hands each piece of the text to out_ as it comes
// (WriteToReader), buffered as fopen buffers it: by lines for a terminal.
void ReplacingFile::StreamOut() {
  const cookie_io_functions_t io = {nullptr, &ReplacingFile::WriteOut, nullptr, nullptr};
  stream_ = fopencookie(this, "w", io);
  if (!stream_) {
    Failed();
    return;
  }
  setvbuf(stream_, nullptr, isatty(out_) ? _IOLBF : _IOFBF, BUFSIZ);
}

ssize_t ReplacingFile::WriteOut(void *cookie, const char *buf, size_t size) {
  auto *self = static_cast<ReplacingFile *>(cookie);
  // A writer given up without its Commit sends no more.
  if (self->discarding_) return static_cast<ssize_t>(size);
  if (self->out_error_) {
    errno = self->out_error_;
    return 0;
  }
  if (WriteToReader(self->out_, buf, size)) return static_cast<ssize_t>(size);
  self->out_error_ = errno ? errno : EIO;
  return 0;
}

// The folder the scratch files of a write in place go into first: that of
// the file written (for a name that reaches a descriptor, of the file the
// descriptor holds, where it still has a name).
std::string ReplacingFile::ScratchFolder() const {
  std::string file = target_;
  if (through_) {
    char *resolved = realpath(target_.c_str(), nullptr);
    file = resolved ? resolved : "";
    free(resolved);
    if (file.empty()) return file;
  }
  const std::string dir = DirOf(file);
  return dir.empty() ? "." : dir;
}

// The stream of a write in place: a file on the disk that gathers the text
// (ScratchFile: where its place has no room left, it moves to one that has),
// so that the caller may use it as any file, seeking and reading included.
// Where none can be made anywhere, a runtime writer writes the file as
// fopen(path, "w") does: emptied now, the text as it comes.
void ReplacingFile::GatherText() {
  text_ = std::make_unique<ScratchFile>(ScratchFolder());
  if (!text_->Open() && reach_ == AS_OPEN_WRITES) {
    const int err = errno;
    if (ftruncate(out_, 0) != 0) {
      Failed();
      return;
    }
    errno = err;
    way_ = Way::kStream;
    StreamOut();
    return;
  }
  const cookie_io_functions_t io = {&ReplacingFile::ReadText, &ReplacingFile::WriteText,
                                    &ReplacingFile::SeekText, nullptr};
  if (text_->Fd() < 0 || !(stream_ = fopencookie(this, "w+", io))) {
    Failed();
    text_.reset();
  }
}

ssize_t ReplacingFile::ReadText(void *cookie, char *buf, size_t size) {
  auto *self = static_cast<ReplacingFile *>(cookie);
  for (;;) {
    const ssize_t n = pread(self->text_->Fd(), buf, size, self->text_at_);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) self->text_at_ += n;
    return n;
  }
}

ssize_t ReplacingFile::WriteText(void *cookie, const char *buf, size_t size) {
  auto *self = static_cast<ReplacingFile *>(cookie);
  if (!self->text_->WriteAt(buf, size, self->text_at_)) return 0;
  self->text_at_ += static_cast<off_t>(size);
  return static_cast<ssize_t>(size);
}

int ReplacingFile::SeekText(void *cookie, off64_t *offset, int whence) {
  auto *self = static_cast<ReplacingFile *>(cookie);
  const off_t from = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? self->text_at_
                     : whence == SEEK_END ? self->text_->Size()
                                          : -1;
  if (from < 0 || *offset < -from) {
    errno = EINVAL;
    return -1;
  }
  self->text_at_ = from + *offset;
  *offset = self->text_at_;
  return 0;
}

ReplacingFile::~ReplacingFile() {
  discarding_ = true;
  if (stream_) fclose(stream_);
  Discard();
}

bool ReplacingFile::Failed() {
  if (!error_) error_ = errno ? errno : EIO;
  return false;
}

// The new file goes (while it is still held), unless it has its name; a
// target written in place is let go.
void ReplacingFile::Discard() {
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
  for (int *fd : {&hold_, &out_, &in_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  text_.reset();
  kept_file_.reset();
}

// The new text, whole on the disk (for a write in place, in the file that
// gathers it; for a device or FIFO, handed to it), and the stream closed.
bool ReplacingFile::Finish() {
  if (!stream_) return Failed();
  bool ok = fflush(stream_) == 0 && !ferror(stream_);
  if (!ok) {
    if (out_error_) errno = out_error_;
    Failed();
  }
  if (ok && way_ == Way::kReplace && fsync(fileno(stream_)) != 0) ok = Failed();
  if (fclose(stream_) != 0 && ok) ok = Failed();
  stream_ = nullptr;
  return ok;
}

bool ReplacingFile::KeepBackup() {
  // A device or FIFO has nothing to keep.
  if (way_ == Way::kStream) return true;
  struct stat st, backup;
  if (lstat(target_.c_str(), &st) != 0) return errno == ENOENT ? true : Failed();
  // A writer that died between its backup and its rename left both names
  // on the previous file: the backup is there already (unless the file is
  // to be rewritten in place, which would rewrite that name too).
  const std::string bak = target_ + ".BAK";
  if (lstat(bak.c_str(), &backup) == 0) {
    if (way_ == Way::kReplace && SameFile(backup, st)) return true;
  } else if (errno == ENAMETOOLONG) {
    // A name so long that "<name>.BAK" cannot exist has no backup to keep
    // or to lose: the file is written without one.
    return true;
  }
  if (way_ == Way::kInPlace) return KeepBackupCopy(bak);
  HeldFile held(target_);
  HiddenCopy hidden;
  if (!hidden.Make(target_, stem_)) return Failed();
  if (rename(hidden.Name().c_str(), bak.c_str()) != 0) return NotReplaced(bak) || Failed();
  hidden.Moved();
  return true;
}

// After a rename over the backup's name failed: whether what stands there
// is another user's (a file, link, FIFO or directory that this process may
// not replace in a folder with the sticky bit, or a directory), which no
// writer of this user's can ever replace: the file is then written without
// a new backup (BackupNotKept), as the other user's file must neither stop
// every save nor receive the previous version. False, errno kept, for any
// other failure.
bool ReplacingFile::NotReplaced(const std::string &bak) {
  const int error = errno;
  struct stat st;
  if ((error != EPERM && error != EACCES && error != EISDIR) || lstat(bak.c_str(), &st) != 0 ||
      st.st_uid == geteuid()) {
    errno = error;
    return false;
  }
  backup_not_kept_ = error;
  backup_lack_ = error == EISDIR ? NO_PLAIN_FILE : NOT_REPLACEABLE;
  return true;
}

// The backup of a file written in place: a copy of its contents before,
// under a hidden name and renamed over the older backup, with the owner,
// group, attributes and permissions of the file, given to the hidden file
// before it takes a byte of the file. Where this process may not give it
// all of them, the owner's own file still has its backup, the owner's
// alone (OwnersAlone); another user's must not have one of this process's:
// the existing backup is written in place where it is that user's own, or
// else there is no new backup.
bool ReplacingFile::KeepBackupCopy(const std::string &bak) {
  struct stat st;
  if (in_ < 0 || fstat(in_, &st) != 0) {
    errno = EACCES;  // the file could not be read
    return Failed();
  }
  std::string name;
  const int fd = MakeHidden(stem_, &name);
  if (fd < 0) return Failed();
  if (!KeepsAccess(fd, st)) {
    const int refused = errno;
    if (!OwnersAlone(fd, st)) {
      unlink(name.c_str());
      close(fd);
      return KeepBackupInPlace(bak, st, refused);
    }
  }
  off_t done;
  const bool copied = CopyAt(in_, 0, fd, 0, st.st_size, &done) && fsync(fd) == 0;
  const bool moved = copied && rename(name.c_str(), bak.c_str()) == 0;
  const bool ok = moved || (copied && NotReplaced(bak)) || Failed();
  if (!moved) unlink(name.c_str());
  close(fd);
  return ok;
}

// The backup of the process's own file that could not be given all the
// file has (an attribute only root sets, a group the user is not in): the
// user's alone, without an ACL and without access for group or others.
// False for another user's file.
bool ReplacingFile::OwnersAlone(int fd, const struct stat &st) const {
  if (st.st_uid != geteuid()) return false;
  if (fremovexattr(fd, "system.posix_acl_access") != 0 && errno != ENODATA && errno != ENOTSUP)
    return false;
  return fchmod(fd, st.st_mode & 0700) == 0;
}

// The previous contents (of the target, as `target` describes it) over
// those of the existing backup, which stays the file it was: only a plain
// file with no other name whose owner and every reader may read the
// target (TakesTextInPlace, judged on the descriptor that is written), as
// another file there (one a link shares with another name, one wider than
// the target, another user's who may not read the target) may be read by
// users the target keeps out. Where there is none, or no such one, or this
// process may not write it, the file is written without a new backup, and
// `refused` (or the refusal of the backup) says why.
bool ReplacingFile::KeepBackupInPlace(const std::string &bak, const struct stat &target,
                                      int refused) {
  struct stat st;
  if (lstat(bak.c_str(), &st) != 0) {
    if (errno != ENOENT) return Failed();
    return Unkept(refused, NOT_OWNERS);
  }
  // A backup that is the file itself (a link) is rewritten with it.
  if (SameFile(st, target)) return Unkept(refused, NOT_OWNERS);
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1)
    return Unkept(S_ISDIR(st.st_mode)   ? EISDIR
                  : S_ISREG(st.st_mode) ? EPERM
                                        : EINVAL,
                  NO_PLAIN_FILE);
  FileAccess model;
  if (!AccessOf(in_, &model)) return Failed();
  // Its owner reads it whatever its permissions say; so must all its
  // readers be readers of the target (an older backup from before the
  // target was made private is not).
  const int at = OpenPathSame(bak, st);
  const bool takes = at >= 0 && TakesTextInPlace(at, model);
  if (at >= 0) close(at);
  if (!takes) return Unkept(EPERM, READ_BY_OTHERS);
  const int fd = OpenSame(bak, O_WRONLY | O_NOFOLLOW, st);
  if (fd < 0) {
    if (errno != EACCES && errno != EPERM) return Failed();
    return Unkept(errno, NOT_WRITABLE);
  }
  if (!TakesTextInPlace(fd, model)) {
    close(fd);
    return Unkept(EPERM, READ_BY_OTHERS);
  }
  off_t done = 0;
  const bool ok = (CopyAt(in_, 0, fd, 0, target.st_size, &done) && ftruncate(fd, done) == 0 &&
                   fsync(fd) == 0) ||
                  Failed();
  close(fd);
  return ok;
}

// The file is written without a new backup, for the errno and the reason.
bool ReplacingFile::Unkept(int error, BackupLack why) {
  backup_not_kept_ = error ? error : EPERM;
  backup_lack_ = why;
  return true;
}

int ReplacingFile::ReopenNewFile() const {
  if (way_ != Way::kReplace || temp_.empty() || hold_ < 0) {
    errno = EINVAL;
    return -1;
  }
  const int fd = open(temp_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat named, held;
  if (fstat(fd, &named) != 0 || fstat(hold_, &held) != 0 || !SameFile(named, held)) {
    close(fd);
    errno = ESTALE;
    return -1;
  }
  return fd;
}

// The new file takes the target's name, or the text goes into the target
// (cut to its length unless that is left for later).
bool ReplacingFile::Place(bool cut) {
  if (way_ == Way::kInPlace) return PlaceInPlace(cut);
  if (way_ == Way::kStream) return true;  // handed over as it came
  if (rename(temp_.c_str(), target_.c_str()) != 0) return Failed();
  temp_.clear();
  SyncDirectory(target_);
  return true;
}

// The text over the old bytes from the start and on the disk, then the
// file cut to its length; after a failure before the cut the previous
// contents are put back.
bool ReplacingFile::PlaceInPlace(bool cut) {
  struct stat st;
  if (fstat(out_, &st) != 0) return Failed();
  old_size_ = st.st_size;
  if (WriteOver() && fsync(out_) == 0) return !cut || CutInPlace();
  Failed();
  PutBackInPlace();
  return false;
}

// Writes the text over the target a piece at a time; the old bytes that a
// piece covers are kept first, where the target can be read.
bool ReplacingFile::WriteOver() {
  if (!text_) return false;
  if (in_ >= 0) {
    kept_file_ = std::make_unique<ScratchFile>(ScratchFolder());
    if (!kept_file_->Open()) return false;
  }
  return EachPiece(text_->Fd(), [this](const char *piece, size_t n, off_t at) {
    if (in_ >= 0 && at < old_size_) {
      off_t kept;
      const off_t keep = std::min<off_t>(static_cast<off_t>(n), old_size_ - at);
      if (!kept_file_->CopyFrom(in_, at, at, keep, &kept) || kept != keep) return false;
      kept_ = at + keep;
    }
    size_t done;
    const bool ok = WriteAt(out_, piece, n, at, &done);
    touched_ = at + static_cast<off_t>(done);
    return ok;
  });
}

// The target cut to the new text's length and on the disk; what lay beyond
// goes for good.
bool ReplacingFile::CutInPlace() {
  if (touched_ >= old_size_) return true;
  if (ftruncate(out_, touched_) != 0) {
    Failed();
    PutBackInPlace();
    return false;
  }
  cut_ = true;
  return fsync(out_) == 0 || Failed();
}

// The bytes a write in place changed, and the old length, as they were;
// false where nothing was kept or the cut took the rest.
bool ReplacingFile::PutBackInPlace() {
  if (in_ < 0 || out_ < 0 || cut_) return false;
  off_t done;
  const off_t back = std::min(touched_, kept_);
  return (back == 0 || (kept_file_ && CopyAt(kept_file_->Fd(), 0, out_, 0, back, &done))) &&
         ftruncate(out_, old_size_) == 0 && fsync(out_) == 0;
}

bool ReplacingFile::Commit() {
  bool ok = Finish();
  if (ok && backup_ == KEEP_BACKUP) backup_failed_ = !(ok = KeepBackup());
  ok = ok && Place();
  if (ok) NoteWritten();
  Discard();
  return ok;
}

// What Written tells, from the descriptor of the file that has the name.
void ReplacingFile::NoteWritten() {
  const int fd = way_ == Way::kReplace ? hold_ : way_ == Way::kInPlace ? out_ : -1;
  written_ = fd >= 0 && fstat(fd, &written_st_) == 0 && AccessOf(fd, &written_access_);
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
  // The last to take its name is never put back; a file written in place
  // is put back from what it kept.
  std::vector<std::unique_ptr<Previous>> previous;
  for (size_t i = 0; ok && i + 1 < files.size(); i++) {
    previous.push_back(std::make_unique<Previous>(files[i]->target_, files[i]->stem_));
    if (files[i]->way_ == ReplacingFile::Way::kReplace && !previous.back()->Keep())
      ok = files[i]->Failed();
  }
  // A file written in place is cut to its length only when every file has
  // its text, as the cut cannot be put back.
  size_t placed = 0;
  while (ok && placed < files.size()) {
    if (files[placed]->Place(false))
      placed++;
    else
      ok = false;
  }
  for (ReplacingFile *f : files)
    if (ok && f->way_ == ReplacingFile::Way::kInPlace) ok = f->CutInPlace();
  for (ReplacingFile *f : files)
    if (ok) f->NoteWritten();
  if (!ok) {
    while (placed-- > 0) {
      if (files[placed]->way_ != ReplacingFile::Way::kReplace)
        files[placed]->PutBackInPlace();
      else if (!previous[placed]->PutBack())
        previous[placed]->Abandon();
    }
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
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

FILE *FopenPlainFile(const char *path) {
  const int fd = OpenPlainFile(path);
  if (fd < 0) return nullptr;
  FILE *f = fdopen(fd, "rb");
  if (!f) {
    const int err = errno;
    close(fd);
    errno = err;
  }
  return f;
}

}  // namespace quonfile
