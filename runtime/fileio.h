// The file operations beneath the whole-file writer (replacefile.h): the
// extended attributes of a file, writes at an offset and to a reader at the
// other end of a FIFO or device, and opening a file that must still be the
// one examined. Every answer false or -1 leaves errno set.
#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace quonfile {

// Gives the open file the extended attributes (the ACL among them) of the
// file at the path, and no others: a new file takes an ACL from its
// folder's default, which the old one may not have had. False when any
// could not be read, set or removed.
bool CopyAttributes(const std::string &path, int fd);

// Gives the file `fd` the owner, group, extended attributes (the ACL) and
// permissions of the file at `path`, which `st` tells (the permissions
// last, as a change of owner may cut them); false when the process may not
// give it all of them.
bool GiveAccessOf(const std::string &path, const struct stat &st, int fd);
// The same from the open file `from` (also one opened with O_PATH).
bool GiveAccessOf(int from, int fd);

// Writes the bytes into the file at the offset; `done` counts those written.
bool WriteAt(int fd, const char *buf, size_t len, off_t at, size_t *done);

// Copies `len` bytes of one file from an offset into another at an offset,
// a piece at a time, or fewer where the first ends sooner; `done` counts
// those written.
bool CopyAt(int in, off_t from, int out, off_t to, off_t len, off_t *done);

// A new file for the writer's own use (the text a write in place gathers,
// the old bytes it keeps), on the disk and never in memory: in the folder
// given where it takes one (the folder of the file written, so the bytes
// stay on that disk), else in $TMPDIR, else in /tmp. It has no name (no
// other user can reach it, and it goes with its last descriptor) and is
// this user's alone (0600). It goes where there is room: where a write
// finds its place full (ENOSPC, EDQUOT), what it holds moves to a new
// file in the next place of the three that has room, and the write goes on
// there. Only where no place has room does a write fail.
class ScratchFile {
 public:
  explicit ScratchFile(const std::string &folder);
  ~ScratchFile();
  ScratchFile(const ScratchFile &) = delete;
  ScratchFile &operator=(const ScratchFile &) = delete;
  // Makes the file in the first place that takes one; false (errno set)
  // where none does.
  bool Open();
  // The file as it is now (another after a move); -1 before Open.
  int Fd() const { return fd_; }
  // Writes the bytes at the offset.
  bool WriteAt(const char *buf, size_t len, off_t at);
  // Copies `len` bytes of the file `in` from an offset to the offset `to`
  // here, or fewer where `in` ends sooner; `done` counts those written.
  bool CopyFrom(int in, off_t from, off_t to, off_t len, off_t *done);
  // The offset after the last byte written.
  off_t Size() const { return size_; }

 private:
  bool MoveOn();
  std::vector<std::string> places_;
  size_t place_ = 0;
  int fd_ = -1;
  off_t size_ = 0;
};

// Who a file lets in: its owner, group and permissions, and its access ACL
// (the value of "system.posix_acl_access"; empty where it has none).
struct FileAccess {
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  std::vector<char> acl;
};

// The access of the open file (also one opened with O_PATH, which needs no
// permission of the file). False when it cannot be read.
bool AccessOf(int fd, FileAccess *access);

// The access of a file this process makes as fopen makes it: its own, with
// the permissions the umask leaves of 0666 (a folder's default ACL aside).
FileAccess AsMadeAccess();

// Gives the open file, a new one of this user's, the access: owner and
// group, the ACL (none where it has none, so that one the folder's default
// gave goes) and the permissions last, as a change of owner may cut them.
// False when the process may not give all of it.
bool GiveAccess(int fd, const FileAccess &access);

// GiveAccess where this process may; else the file is this user's alone,
// without an ACL and without access for group or others, with an ACL entry
// that gives the owner of `access` what `access` gives him (where the file
// system takes ACLs). False when neither could be given.
bool GiveAccessOrOwnersEntry(int fd, const FileAccess &access);

// Who may read a file: of the one at the path (its links followed) where
// `fd` is -1, else of the open file.
struct FileRef {
  std::string path;
  int fd = -1;
};

// Whether every user who may read `copy` may read `model` as well, by
// their owners, ACL entries and permissions, whatever groups the user is
// in (root, who reads every file, aside). A file's owner reads it always,
// whatever its permissions say, as he may give himself read at any time.
// False when either cannot be examined.
bool ReadersWithin(const FileRef &copy, const FileRef &model);
bool ReadersWithin(const FileAccess &copy, const FileAccess &model);

// Whether the open file may be written in place with a text whose readers
// are those of `model`: a plain file with one name (no other name reaches
// it) whose owner and every reader may read by `model` (ReadersWithin).
bool TakesTextInPlace(int fd, const FileAccess &model);

// Whether the entry at the path is a symbolic link of another user's (not
// this user's, root's or its folder owner's, whose links the kernel
// follows also in a folder with the sticky bit): a link laid there by
// another user leads where he chose. Its owner in `owner` (may be NULL).
bool OthersLink(const std::string &path, uid_t *owner);

// Gives the open file of this user's an ACL that lets `user` (another
// user) read and write it as `perms` (4 read, 2 write) says, and nobody
// but this user besides: no group, no others. True where the file system
// takes no ACL.
bool LetUserIn(int fd, uid_t user, unsigned perms);

// Opens the file at the path (with O_NOCTTY and closed on exec), which must
// still be the one examined (else EAGAIN: another file took its name
// meanwhile), without waiting for the other end of a FIFO (ENXIO when
// nobody reads it); its descriptor, whose reads and writes then wait as
// usual, or -1.
int OpenSame(const std::string &path, int flags, const struct stat &st);

// Writes all the bytes to a device or FIFO, waiting for a slow reader. A
// reader that went away fails the write with EPIPE: SIGPIPE is held back in
// this thread meanwhile and the one the write raised taken away, so that
// the program's own handling of the signal is neither changed nor reached.
bool WriteToReader(int fd, const char *buf, size_t len);

// Whether an error of making a new file beside another says that the folder
// has no room or no permission for it, while the file itself may still be
// written.
bool NoRoomBeside(int error);

}  // namespace quonfile
