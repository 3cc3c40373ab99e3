// The file operations beneath the whole-file writer (see fileio.h).
#include "runtime/fileio.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <poll.h>
#include <pthread.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace quonfile {

namespace {

// The names of the extended attributes of the file at the path (with
// `fd` -1; the link itself, or with `follow` the file it leads to) or of
// the open file; false when they cannot be listed. A file system without
// them has none.
bool AttributeNames(const std::string &path, int fd, std::vector<std::string> *names,
                    bool follow = false) {
  names->clear();
  std::vector<char> list;
  auto names_of = [&](char *buf, size_t size) {
    if (fd >= 0) return flistxattr(fd, buf, size);
    return follow ? listxattr(path.c_str(), buf, size) : llistxattr(path.c_str(), buf, size);
  };
  for (int attempt = 0; attempt < 10; attempt++) {
    const ssize_t size = names_of(nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    list.resize(static_cast<size_t>(size) + 1);
    const ssize_t got = names_of(list.data(), list.size());
    if (got < 0 && errno == ERANGE) continue;  // it grew meanwhile
    if (got < 0) return false;
    for (size_t at = 0; at < static_cast<size_t>(got);) {
      const std::string name(list.data() + at);
      if (!name.empty()) names->push_back(name);
      at += name.size() + 1;
    }
    return true;
  }
  return false;
}

// The value of the file's attribute; false when it cannot be read.
bool AttributeValue(const std::string &path, const std::string &name, std::vector<char> *value,
                    bool follow = false) {
  auto value_of = [&](void *buf, size_t size) {
    return follow ? getxattr(path.c_str(), name.c_str(), buf, size)
                  : lgetxattr(path.c_str(), name.c_str(), buf, size);
  };
  for (int attempt = 0; attempt < 10; attempt++) {
    const ssize_t size = value_of(nullptr, 0);
    if (size < 0) return false;
    value->resize(static_cast<size_t>(size));
    const ssize_t got = value_of(value->data(), value->size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return false;
    value->resize(static_cast<size_t>(got));
    return true;
  }
  return false;
}

bool CopyAttributesOf(const std::string &path, int fd, bool follow) {
  std::vector<std::string> old_names, new_names;
  if (!AttributeNames(path, -1, &old_names, follow) || !AttributeNames("", fd, &new_names))
    return false;
  for (const std::string &name : new_names)
    if (std::find(old_names.begin(), old_names.end(), name) == old_names.end() &&
        fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA)
      return false;
  std::vector<char> value;
  for (const std::string &name : old_names)
    if (!AttributeValue(path, name, &value, follow) ||
        fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
      return false;
  return true;
}

bool GiveAccessFrom(const std::string &path, bool follow, const struct stat &st, int fd) {
  struct stat now;
  return fchown(fd, st.st_uid, st.st_gid) == 0 && CopyAttributesOf(path, fd, follow) &&
         fchmod(fd, st.st_mode & 07777) == 0 && fstat(fd, &now) == 0 && now.st_uid == st.st_uid &&
         now.st_gid == st.st_gid && (now.st_mode & 07777) == (st.st_mode & 07777);
}

}  // namespace

bool CopyAttributes(const std::string &path, int fd) { return CopyAttributesOf(path, fd, false); }

bool GiveAccessOf(const std::string &path, const struct stat &st, int fd) {
  return GiveAccessFrom(path, false, st, fd);
}

bool GiveAccessOf(int from, int fd) {
  struct stat st;
  return fstat(from, &st) == 0 &&
         GiveAccessFrom("/proc/self/fd/" + std::to_string(from), true, st, fd);
}

bool WriteAt(int fd, const char *buf, size_t len, off_t at, size_t *done) {
  *done = 0;
  while (*done < len) {
    const ssize_t n = pwrite(fd, buf + *done, len - *done, at + static_cast<off_t>(*done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    *done += static_cast<size_t>(n);
  }
  return true;
}

namespace {

// Reads `len` bytes of `in` from `from` on in pieces and hands each to
// `write` with its offset from the start; `*done` counts what `write` took
// (it answers how much, and whether all). A shorter file ends the copy
// early and well.
template <class Write>
bool CopyPieces(int in, off_t from, off_t len, off_t *done, Write write) {
  *done = 0;
  std::vector<char> buf(65536);
  while (*done < len) {
    const size_t want = static_cast<size_t>(std::min<off_t>(len - *done, buf.size()));
    const ssize_t n = pread(in, buf.data(), want, from + *done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    size_t written = 0;
    const bool ok = write(buf.data(), static_cast<size_t>(n), *done, &written);
    *done += static_cast<off_t>(written);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool CopyAt(int in, off_t from, int out, off_t to, off_t len, off_t *done) {
  return CopyPieces(in, from, len, done,
                    [&](const char *piece, size_t n, off_t at, size_t *written) {
                      return WriteAt(out, piece, n, to + at, written);
                    });
}

namespace {

// An unnamed file in the folder, or -1 with errno set. Where the file
// system has no unnamed files, it has a name for an instant: made for this
// user alone and taken away before anything is written into it.
int ScratchIn(const std::string &folder) {
  int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  const std::string pattern = folder + "/.quon-scratch-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) unlink(name.data());
  return fd;
}

// The places of the scratch files, in the order they are tried.
std::vector<std::string> ScratchPlaces(const std::string &folder) {
  std::vector<std::string> places;
  if (!folder.empty()) places.push_back(folder);
  const char *tmp = getenv("TMPDIR");
  if (tmp && tmp[0] == '/') places.push_back(tmp);
  places.push_back("/tmp");
  return places;
}

bool NoRoomLeft(int error) { return error == ENOSPC || error == EDQUOT; }

}  // namespace

ScratchFile::ScratchFile(const std::string &folder) : places_(ScratchPlaces(folder)) {}

ScratchFile::~ScratchFile() {
  if (fd_ >= 0) close(fd_);
}

bool ScratchFile::Open() {
  int first = 0;
  for (place_ = 0; place_ < places_.size(); place_++) {
    fd_ = ScratchIn(places_[place_]);
    if (fd_ >= 0) return true;
    if (!first) first = errno;
  }
  errno = first;
  return false;
}

// What the file holds goes into a new file in a later place with room,
// which takes its place; false (ENOSPC) where none has. Places on the file
// system that has no room are passed by.
bool ScratchFile::MoveOn() {
  struct stat full;
  if (fd_ < 0 || fstat(fd_, &full) != 0) return false;
  while (++place_ < places_.size()) {
    struct stat there;
    if (stat(places_[place_].c_str(), &there) == 0 && there.st_dev == full.st_dev) continue;
    const int fd = ScratchIn(places_[place_]);
    if (fd < 0) continue;
    off_t done;
    if (CopyAt(fd_, 0, fd, 0, size_, &done) && done == size_) {
      close(fd_);
      fd_ = fd;
      return true;
    }
    close(fd);
  }
  errno = ENOSPC;
  return false;
}

bool ScratchFile::WriteAt(const char *buf, size_t len, off_t at) {
  for (;;) {
    size_t done;
    if (fd_ >= 0 && quonfile::WriteAt(fd_, buf, len, at, &done)) {
      size_ = std::max(size_, at + static_cast<off_t>(len));
      return true;
    }
    if (fd_ < 0 || !NoRoomLeft(errno) || !MoveOn()) return false;
  }
}

bool ScratchFile::CopyFrom(int in, off_t from, off_t to, off_t len, off_t *done) {
  return CopyPieces(in, from, len, done,
                    [&](const char *piece, size_t n, off_t at, size_t *written) {
                      if (!WriteAt(piece, n, to + at)) return false;
                      *written = n;
                      return true;
                    });
}

namespace {

/* The access ACL as the kernel keeps it in the attribute
   "system.posix_acl_access": a version word (2), then one entry of eight
   bytes for each: tag, permissions and id, least significant byte first. */
const char kAclName[] = "system.posix_acl_access";
enum : uint16_t {
  ACL_OWNER = 0x01,
  ACL_NAMED_USER = 0x02,
  ACL_OWNING_GROUP = 0x04,
  ACL_NAMED_GROUP = 0x08,
  ACL_MASK = 0x10,
  ACL_OTHERS = 0x20
};
const uint16_t kRead = 4, kWrite = 2;
/* The id of an entry that names nobody. */
const uint32_t kNoId = 0xffffffffu;

struct AclEntry {
  uint16_t tag;
  uint16_t perm;
  uint32_t id;
};

std::vector<char> EncodeAcl(const std::vector<AclEntry> &entries) {
  std::vector<char> out;
  auto put = [&out](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  };
  put(2, 4);
  for (const AclEntry &e : entries) {
    put(e.tag, 2);
    put(e.perm, 2);
    put(e.id, 4);
  }
  return out;
}

bool DecodeAcl(const std::vector<char> &value, std::vector<AclEntry> *entries) {
  auto get = [&value](size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--) v = (v << 8) | static_cast<unsigned char>(value[at + i]);
    return v;
  };
  if (value.size() < 4 || (value.size() - 4) % 8 != 0 || get(0, 4) != 2) return false;
  entries->clear();
  for (size_t at = 4; at < value.size(); at += 8)
    entries->push_back(AclEntry{static_cast<uint16_t>(get(at, 2)),
                                static_cast<uint16_t>(get(at + 2, 2)), get(at + 4, 4)});
  return true;
}

/* Who may read a file: its owner (always: he may give himself read), the
   users its ACL names, the groups its owning group and its ACL name (a
   member of any of them reads it when one of those it is a member of may),
   and everyone else. */
struct Readers {
  uid_t owner = 0;
  std::map<uid_t, bool> users;
  std::map<gid_t, bool> groups;
  bool othersRead = false;
};

/* The access ACL of the open file (one opened with O_PATH is reached
   through its link in /proc); false when it cannot be read. */
bool AclOf(int fd, std::vector<char> *acl) {
  acl->clear();
  for (int attempt = 0; attempt < 10; attempt++) {
    ssize_t size = fgetxattr(fd, kAclName, nullptr, 0);
    std::string proc;
    if (size < 0 && errno == EBADF) {
      proc = "/proc/self/fd/" + std::to_string(fd);
      size = getxattr(proc.c_str(), kAclName, nullptr, 0);
    }
    if (size < 0) return errno == ENODATA || errno == ENOTSUP;
    acl->resize(static_cast<size_t>(size));
    const ssize_t got = proc.empty() ? fgetxattr(fd, kAclName, acl->data(), acl->size())
                                     : getxattr(proc.c_str(), kAclName, acl->data(), acl->size());
    if (got < 0 && errno == ERANGE) continue;  // it grew meanwhile
    if (got < 0) return false;
    acl->resize(static_cast<size_t>(got));
    return true;
  }
  return false;
}

bool AccessOfRef(const FileRef &file, FileAccess *access) {
  if (file.fd >= 0) return AccessOf(file.fd, access);
  const int fd = open(file.path.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) return false;
  const bool known = AccessOf(fd, access);
  close(fd);
  return known;
}

bool ReadersOf(const FileAccess &access, Readers *readers) {
  readers->owner = access.uid;
  if (access.acl.empty()) {
    readers->groups[access.gid] = (access.mode & S_IRGRP) != 0;
    readers->othersRead = (access.mode & S_IROTH) != 0;
    return true;
  }
  std::vector<AclEntry> entries;
  if (!DecodeAcl(access.acl, &entries)) return false;
  uint16_t mask = 7;
  for (const AclEntry &e : entries)
    if (e.tag == ACL_MASK) mask = e.perm;
  for (const AclEntry &e : entries) {
    const bool reads = (e.perm & kRead) != 0, masked = reads && (mask & kRead) != 0;
    if (e.tag == ACL_NAMED_USER) readers->users[e.id] = masked;
    if (e.tag == ACL_OWNING_GROUP) readers->groups[access.gid] |= masked;
    if (e.tag == ACL_NAMED_GROUP) readers->groups[e.id] |= masked;
    if (e.tag == ACL_OTHERS) readers->othersRead = reads;
  }
  return true;
}

/* What decides whether the user reads the file: the owner's or a named
   user's entry (`fixed`, with `reads`), or else the groups the user is in. */
struct Decided {
  bool fixed;
  bool reads;
};

Decided DecidedFor(const Readers &r, uid_t user) {
  if (user == r.owner) return {true, true};
  auto named = r.users.find(user);
  if (named != r.users.end()) return {true, named->second};
  return {false, false};
}

/* Whether, whatever groups a user is in, `b` lets read by its groups and
   its others' entry everyone whom `a` lets read so: a user in none of the
   groups a file names reads it by its others' entry, one in some of them
   where the entry of one of those lets him. */
bool GroupsWithin(const Readers &a, const Readers &b) {
  bool someBGroupRefuses = false;
  for (const auto &g : b.groups) someBGroupRefuses = someBGroupRefuses || !g.second;
  if (a.othersRead) {
    if (!b.othersRead) return false;
    for (const auto &g : b.groups)
      if (!g.second && a.groups.count(g.first) == 0) return false;
  }
  for (const auto &g : a.groups) {
    if (!g.second) continue;
    auto inB = b.groups.find(g.first);
    if (inB != b.groups.end() && !inB->second) return false;
    if (inB == b.groups.end() && (!b.othersRead || someBGroupRefuses)) return false;
  }
  return true;
}

/* Whether every group set lets the user read `r` (true) or none does. */
bool GroupsAll(const Readers &r, bool reads) {
  if (r.othersRead != reads) return false;
  for (const auto &g : r.groups)
    if (g.second != reads) return false;
  return true;
}

bool Within(const Readers &a, const Readers &b) {
  /* The users either file names, and every other user. */
  std::set<uid_t> named = {a.owner, b.owner};
  for (const auto &u : a.users) named.insert(u.first);
  for (const auto &u : b.users) named.insert(u.first);
  if (!GroupsWithin(a, b)) return false;
  for (uid_t user : named) {
    const Decided inA = DecidedFor(a, user), inB = DecidedFor(b, user);
    if (inA.fixed && inB.fixed && inA.reads && !inB.reads) return false;
    if (inA.fixed && !inB.fixed && inA.reads && !GroupsAll(b, true)) return false;
    if (!inA.fixed && inB.fixed && !inB.reads && !GroupsAll(a, false)) return false;
  }
  return true;
}

}  // namespace

bool AccessOf(int fd, FileAccess *access) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  access->uid = st.st_uid;
  access->gid = st.st_gid;
  access->mode = st.st_mode & 07777;
  return AclOf(fd, &access->acl);
}

FileAccess AsMadeAccess() {
  mode_t mask = 077;  // where it cannot be read, the narrowest
  if (FILE *f = fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned value;
    while (fgets(line, sizeof line, f))
      if (sscanf(line, "Umask: %o", &value) == 1) mask = static_cast<mode_t>(value) & 0777;
    fclose(f);
  }
  FileAccess made;
  made.uid = geteuid();
  made.gid = getegid();
  made.mode = 0666 & ~mask;
  return made;
}

bool GiveAccess(int fd, const FileAccess &access) {
  if (fchown(fd, access.uid, access.gid) != 0) return false;
  if (access.acl.empty()) {
    if (fremovexattr(fd, kAclName) != 0 && errno != ENODATA && errno != ENOTSUP) return false;
  } else if (fsetxattr(fd, kAclName, access.acl.data(), access.acl.size(), 0) != 0) {
    return false;
  }
  struct stat now;
  return fchmod(fd, access.mode & 07777) == 0 && fstat(fd, &now) == 0 && now.st_uid == access.uid &&
         now.st_gid == access.gid && (now.st_mode & 07777) == (access.mode & 07777);
}

bool GiveAccessOrOwnersEntry(int fd, const FileAccess &access) {
  if (GiveAccess(fd, access)) return true;
  if (fchown(fd, geteuid(), getegid()) != 0) return false;
  if (fremovexattr(fd, kAclName) != 0 && errno != ENODATA && errno != ENOTSUP) return false;
  if (fchmod(fd, S_IRUSR | S_IWUSR) != 0) return false;
  const unsigned owners = (access.mode >> 6) & 6;
  if (access.uid == geteuid() || owners == 0) return true;
  return LetUserIn(fd, access.uid, owners);
}

bool ReadersWithin(const FileAccess &copy, const FileAccess &model) {
  Readers a, b;
  return ReadersOf(copy, &a) && ReadersOf(model, &b) && Within(a, b);
}

bool ReadersWithin(const FileRef &copy, const FileRef &model) {
  FileAccess a, b;
  return AccessOfRef(copy, &a) && AccessOfRef(model, &b) && ReadersWithin(a, b);
}

bool TakesTextInPlace(int fd, const FileAccess &model) {
  struct stat st;
  FileAccess access;
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && AccessOf(fd, &access) &&
         ReadersWithin(access, model);
}

bool OthersLink(const std::string &path, uid_t *owner) {
  struct stat st, folder;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
  if (st.st_uid == geteuid() || st.st_uid == 0) return false;
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  if (stat(dir.c_str(), &folder) == 0 && folder.st_uid == st.st_uid) return false;
  if (owner) *owner = st.st_uid;
  return true;
}

bool LetUserIn(int fd, uid_t user, unsigned perms) {
  const uint16_t given = static_cast<uint16_t>(perms & (kRead | kWrite));
  const std::vector<char> acl = EncodeAcl({{ACL_OWNER, kRead | kWrite, kNoId},
                                           {ACL_NAMED_USER, given, user},
                                           {ACL_OWNING_GROUP, 0, kNoId},
                                           {ACL_MASK, given, kNoId},
                                           {ACL_OTHERS, 0, kNoId}});
  return fsetxattr(fd, kAclName, acl.data(), acl.size(), 0) == 0 || errno == ENOTSUP;
}

int OpenSame(const std::string &path, int flags, const struct stat &st) {
  const int fd = open(path.c_str(), flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat now;
  bool ok = fstat(fd, &now) == 0;
  if (ok && (now.st_dev != st.st_dev || now.st_ino != st.st_ino)) {
    errno = EAGAIN;
    ok = false;
  }
  const int mode = ok ? fcntl(fd, F_GETFL) : -1;
  if (mode >= 0 && fcntl(fd, F_SETFL, mode & ~O_NONBLOCK) == 0) return fd;
  const int err = errno;
  close(fd);
  errno = err;
  return -1;
}

bool WriteToReader(int fd, const char *buf, size_t len) {
  sigset_t pipe_only, before, pending;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_only, &before);
  sigpending(&pending);
  const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  bool ok = true;
  while (ok && len > 0) {
    const ssize_t n = write(fd, buf, len);
    if (n > 0) {
      buf += n;
      len -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      struct pollfd p = {fd, POLLOUT, 0};
      (void)poll(&p, 1, -1);
    } else if (n == 0) {
      errno = EIO;
      ok = false;
    } else if (errno != EINTR) {
      ok = false;
    }
  }
  const int err = errno;
  sigpending(&pending);
  if (!was_pending && sigismember(&pending, SIGPIPE) == 1) {
    const struct timespec none = {0, 0};
    (void)sigtimedwait(&pipe_only, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = err;
  return ok;
}

bool NoRoomBeside(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
}

}  // namespace quonfile
