#include "foundation/fileaccess.h"

#include "foundation/replacefile.h"
#include "runtime/fileio.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <map>
#include <set>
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

/* Who may read a file: its owner, the users its ACL names, the groups its
   owning group and its ACL name (a member of any of them reads it when one
   of those it is a member of may), and everyone else. */
struct Readers {
  uid_t owner = 0;
  bool ownerReads = false;
  std::map<uid_t, bool> users;
  std::map<gid_t, bool> groups;
  bool othersRead = false;
};

/* The readers of the file at the path, or of the open file `fd` (not -1). */
bool ReadersOf(const std::string &path, int fd, Readers *readers) {
  const std::string file = fd < 0 ? FileAt(path) : std::string();
  struct stat st;
  if ((fd < 0 ? stat(file.c_str(), &st) : fstat(fd, &st)) != 0) return false;
  readers->owner = st.st_uid;
  std::vector<char> value(4096);
  const ssize_t n = fd < 0 ? getxattr(file.c_str(), kAclName, value.data(), value.size())
                           : fgetxattr(fd, kAclName, value.data(), value.size());
  if (n < 0) {
    if (errno != ENODATA && errno != ENOTSUP) return false;
    readers->ownerReads = (st.st_mode & S_IRUSR) != 0;
    readers->groups[st.st_gid] = (st.st_mode & S_IRGRP) != 0;
    readers->othersRead = (st.st_mode & S_IROTH) != 0;
    return true;
  }
  value.resize(static_cast<size_t>(n));
  std::vector<AclEntry> entries;
  if (!DecodeAcl(value, &entries)) return false;
  uint16_t mask = 7;
  for (const AclEntry &e : entries)
    if (e.tag == ACL_MASK) mask = e.perm;
  for (const AclEntry &e : entries) {
    const bool reads = (e.perm & kRead) != 0, masked = reads && (mask & kRead) != 0;
    if (e.tag == ACL_OWNER) readers->ownerReads = reads;
    if (e.tag == ACL_NAMED_USER) readers->users[e.id] = masked;
    if (e.tag == ACL_OWNING_GROUP) readers->groups[st.st_gid] |= masked;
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
  if (user == r.owner) return {true, r.ownerReads};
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
  struct stat st, now;
  if (stat(file.c_str(), &st) != 0) return false;
  if (fchown(fd, st.st_uid, st.st_gid) == 0 && quonfile::CopyAttributes(file, fd) &&
      fchmod(fd, st.st_mode & 07777) == 0 && fstat(fd, &now) == 0 && now.st_uid == st.st_uid &&
      now.st_gid == st.st_gid && (now.st_mode & 07777) == (st.st_mode & 07777))
    return true;
  /* This user's alone; the model's owner keeps what the model gives him. */
  if (fchown(fd, geteuid(), getegid()) != 0) return false;
  if (fremovexattr(fd, kAclName) != 0 && errno != ENODATA && errno != ENOTSUP) return false;
  if (fchmod(fd, S_IRUSR | S_IWUSR) != 0) return false;
  const uint16_t owners = static_cast<uint16_t>((st.st_mode >> 6) & (kRead | kWrite));
  if (st.st_uid == geteuid() || owners == 0) return true;
  const std::vector<char> acl = EncodeAcl({{ACL_OWNER, kRead | kWrite, kNoId},
                                           {ACL_NAMED_USER, owners, st.st_uid},
                                           {ACL_OWNING_GROUP, 0, kNoId},
                                           {ACL_MASK, owners, kNoId},
                                           {ACL_OTHERS, 0, kNoId}});
  if (fsetxattr(fd, kAclName, acl.data(), acl.size(), 0) != 0 && errno != ENOTSUP) return false;
  return true;
}

namespace {

bool Within(const Readers &a, const Readers &b) {
  /* The users either file names, and every other user. */
  std::set<uid_t> named = {a.owner, b.owner};
  for (const auto &u : a.users) named.insert(u.first);
  for (const auto &u : b.users) named.insert(u.first);
  const bool othersWithin = GroupsWithin(a, b);
  if (!othersWithin) return false;
  for (uid_t user : named) {
    const Decided inA = DecidedFor(a, user), inB = DecidedFor(b, user);
    if (inA.fixed && inB.fixed && inA.reads && !inB.reads) return false;
    if (inA.fixed && !inB.fixed && inA.reads && !GroupsAll(b, true)) return false;
    if (!inA.fixed && inB.fixed && !inB.reads && !GroupsAll(a, false)) return false;
  }
  return true;
}

}  // namespace

bool ReadersWithin(const std::string &copy, const std::string &model) {
  Readers a, b;
  return ReadersOf(copy, -1, &a) && ReadersOf(model, -1, &b) && Within(a, b);
}

bool ReadersWithin(int copy, const std::string &model) {
  Readers a, b;
  return ReadersOf(std::string(), copy, &a) && ReadersOf(model, -1, &b) && Within(a, b);
}
