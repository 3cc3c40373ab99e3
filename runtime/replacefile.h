// The whole-or-nothing file writer, shared by the builder (the project file
// with its autosave and panic copies, the defaults file, the Makefile, the
// callback module, the resource catalogues, the files generated for the
// user) and the runtime libraries' file functions (the text and table
// files, XWD pictures and the 3-D library's picture and PostScript files).
//
// The new text goes to a hidden file beside the target (so that the rename
// stays on one file system), is flushed to the disk and renamed over the
// target. At every instant the target's name holds either the previous file
// or the new one, whole; until Commit succeeds the target stays as it was,
// and the hidden file is removed on every other way out.
//
// The hidden files carry a mark no person gives a file of their own:
// ".<name>.quon-tmp-XXXXXX" (for a name too long for that, a cut of the name
// and a hash of all of it take its place). A writer holds a lock on every
// hidden file it makes until the file has taken its name or is gone, so a
// hidden file that nobody holds was left by a writer that died; the next
// writer of the same target removes those (RemoveReplacingLeftovers).
//
// With a backup, the previous file is kept as "<target>.BAK" before the new
// one takes the name: a hard link to it (a copy where the file system has no
// links) made under a hidden name and renamed over the older backup, so the
// backup too is whole at every instant (all but one that is rewritten in
// place, below). A name too long to take ".BAK" has no backup. Another
// user's file, link, FIFO or directory at the backup's name that the rename
// may not replace (in a folder with the sticky bit) does not stop the
// write: it goes on without a new backup (BackupNotKept), and that file
// stays as it was.
//
// A symbolic link at the target's name stays: the file it leads to is
// replaced, and a link that leads nowhere stays as well: the file it names
// is made (a loop of links is refused with ELOOP). A directory is never
// written (EISDIR), nor a file this process may not write (EACCES: a file
// the user write-protected).
//
// The new file takes the old one's owner, group, extended attributes (its
// ACL among them) and permissions; a file that did not exist gets what a
// file made by fopen gets (the kernel applies the umask, or the folder's
// default ACL). The process-wide umask is never touched. A writer of a
// project's text keeps to the project's access instead, whatever stands
// at the name (Keeping, below).
//
// Written in place. Where the new file could not keep the owner, group,
// attributes or permissions of the old one (another user's file that an ACL
// or a shared group lets this process write), the file is not replaced but
// written in place, so that whoever could write it before still can; so
// too, with Reach AS_OPEN_WRITES, a plain file whose folder has no room or
// no permission for the hidden file, a file with more than one hard link,
// and a file that a descriptor of this process holds (the program's own
// standard output sent into it, a log it keeps open), so that every name of
// it and every descriptor of the program sees the new text as fopen would
// give it: what the program writes through the descriptor afterwards goes
// into the file under the name. A file that only another process holds (a
// logger writing it) is replaced all the same: that process goes on
// writing the previous file, which no longer has the name.
// The writer's text is gathered, and the old bytes that Commit keeps are
// kept, on the disk (ScratchFile, fileio.h): in files without a name and
// only this user's, in the file's own folder where it takes them, else in
// $TMPDIR or /tmp, gone when the write ends, so that the writer's memory
// stays small whatever the size of the text or of the file. Where such a
// file finds its place full, what it holds moves on to the next place that
// has room, so that a write in place on a full file system fails only
// where no place has room. Where no such file can be
// made anywhere, a runtime writer (AS_OPEN_WRITES) writes the file as fopen
// does: emptied at once, the text as it comes, nothing kept.
// With a backup, the
// previous contents are first copied on the disk as "<target>.BAK" (the
// file itself is rewritten): a new file with the owner, group, attributes
// and permissions of the target, given before it takes a byte of the file.
// Where the process may not give it those, the process's own file has a
// backup of its alone (no ACL, no access for group or others); another
// user's file has its existing backup rewritten in place, which stays what
// it was, where that backup is the same user's own file with no other name
// whose readers may all read the file (its owner counts as one always);
// otherwise the file is written without a new backup, which BackupNotKept
// tells. Commit writes the text over the old
// bytes from the start, a piece at a time, keeping the old bytes of each
// piece in a file of its own before they are overwritten (so what is kept
// grows with what is overwritten, never with the file), flushes it to the
// disk, and last cuts the file to its new length. When any of that fails before the
// cut, the bytes overwritten and the old length are put back and Commit
// fails; the cut itself takes what lay beyond the new end for good (a
// flush that fails after it still fails Commit). What cannot be read (a
// file this process may write but not read) is written without keeping
// anything, as fopen would write it. A process that dies in the middle of
// the write leaves a file that is neither; its backup, where one is kept,
// then holds the previous contents whole, as the file is written only
// once the backup is whole on the disk. A backup rewritten in place is not
// whole while it is rewritten: a process that dies then leaves it cut, or
// with the previous contents over only part of what it held; the file
// itself still holds them whole then. So at every instant the file or its
// backup holds the previous contents whole, but not always the backup.
//
// Open descriptors. With AS_OPEN_WRITES a name whose links pass through
// /proc (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N) reaches
// whatever a descriptor holds: it is never resolved to a path and
// replaced (the descriptor would go on writing a deleted file), but
// written through the name itself, as fopen(path, "w") writes it: a plain
// file in place (see above), a terminal, a pipe or a FIFO as below.
//
// Devices and FIFOs. With Reach PLAIN_FILE (the builder's own files) a
// place that holds no plain file is refused at once (EINVAL), so nothing
// ever waits on a FIFO. With AS_OPEN_WRITES (the runtime's writers, which
// write wherever their caller's user names, as fopen(path, "w") does) a
// character device (/dev/null, a terminal) is written, and so is a FIFO
// that a process holds open for reading: the text goes to it as it comes
// (buffered as fopen buffers it, by lines for a terminal), so that nothing
// gathers in memory; a slow reader is waited for and loses nothing, and a
// reader that leaves makes the stream's writes and Commit fail (EPIPE)
// without a SIGPIPE for the program. What the stream still buffers when its
// writer is given up without Commit goes nowhere; what was handed on before
// stays with the reader. A FIFO that nobody reads is refused at once
// (ENXIO), never waited on. Other devices and sockets are refused (EINVAL).
//
// Every write is checked: a full disk, a file-size limit or any other failed
// write makes Commit fail.
#pragma once

#include "runtime/fileio.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace quonfile {

class ScratchFile;

// What a writer of a project's text keeps to: the project's access (its
// owner, group, permissions and ACL, as the project was last opened or
// saved), which says who may read the text. Whatever stands at the target's
// name gives nothing of its own:
// - a new file is its writer's alone (0600) from its first instant, before
//   any byte goes in, and then takes the access of the file it replaces
//   where that lets nobody read whom the project does not, else the
//   project's, else (where this process may not give that, as the owner is
//   another user) it stays its writer's alone with an ACL entry that gives
//   the project's owner what the project gives him; with `as_made` (a
//   project never saved, which has no access yet) a new file gets what
//   fopen gives it, and the project's access is that of such a file
//   (AsMadeAccess);
// - an existing file is written in place only where the new file could not
//   take the access of the file it replaces or the folder does not let this
//   process replace it (another user's file in a folder with the sticky
//   bit), and only where the descriptor that is to be written is a plain
//   file with one name whose owner and every reader may read the project
//   (TakesTextInPlace: judged on that descriptor, never on the name, which
//   another user may have given to another file meanwhile);
// - otherwise a new file takes the name where the folder lets this process
//   replace the file there; else nothing is written, the file keeps its
//   bytes, the writer fails (EPERM) and StandingOwner says whose file
//   stands there. A file this process may not write is replaced only where
//   it is another user's that the project's readers could not all read;
//   this user's own, and one whose readers all may read the project, stay
//   as they are (EACCES);
// - a symbolic link of another user's at the name (OthersLink) is not
//   followed, unless it leads to `file` (the project's own file there, as
//   its writer last read or wrote it): it stands for such a file, and a
//   new file takes its place (keeping no backup of it) where the folder
//   lets this process.
struct Keeping {
  FileAccess project;
  bool as_made = false;
  bool has_file = false;
  dev_t file_dev = 0;
  ino_t file_ino = 0;
};

class ReplacingFile {
 public:
  enum Backup { NO_BACKUP, KEEP_BACKUP };
  // The places the writer writes besides a plain file it may replace (see
  // above): none, or those fopen(path, "w") writes.
  enum Reach { PLAIN_FILE, AS_OPEN_WRITES };
  explicit ReplacingFile(const std::string &target, Backup backup = NO_BACKUP,
                         Reach reach = PLAIN_FILE);
  // A writer of a project's text (the builder's project file, its copies
  // and its callback module): see Keeping.
  ReplacingFile(const std::string &target, Backup backup, const Keeping &keeping);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile &) = delete;
  ReplacingFile &operator=(const ReplacingFile &) = delete;
  // The stream to write to; NULL when the new file could not be made.
  FILE *Stream() const { return stream_; }
  // Closes the new file and puts it in place (after the backup, when one is
  // kept); false, with the target as it was (a file written in place put
  // back from what was kept), when any write, the flush to the disk, the
  // backup or the rename failed. A device or FIFO keeps what it was handed
  // as the text came (see below).
  bool Commit();
  // The errno of the first step that failed; 0 while none did.
  int Error() const { return error_; }
  // True when that step was keeping the backup: the new text was whole.
  bool BackupFailed() const { return backup_failed_; }
  // The errno that kept a file written in place from having a new backup
  // of its owner's (see above), when it was written without one; else 0.
  int BackupNotKept() const { return backup_not_kept_; }
  // Why a file written in place has no new backup, where BackupNotKept
  // says that it has none.
  enum BackupLack {
    BACKUP_KEPT,
    NOT_OWNERS,      // a new backup would not be the owner's, and none stands there to rewrite
    NOT_WRITABLE,    // this process may not write the backup that stands there
    READ_BY_OTHERS,  // the file there may be read by users the file written keeps out
    NO_PLAIN_FILE,   // what stands there is no plain file with one name
    NOT_REPLACEABLE  // another user's, which the folder does not let this process replace
  };
  BackupLack BackupNotKeptWhy() const { return backup_lack_; }
  // After a writer with Keeping failed (EPERM or EACCES) because of the
  // file at the target's name, which it could neither write nor replace:
  // that file's owner (true); false after any other failure.
  bool StandingOwner(uid_t *owner) const;
  // After a Commit that succeeded: the file now at the target's name as it
  // was written (its identity, and its access), new or written in place;
  // false for a device or FIFO and before.
  bool Written(struct stat *st, FileAccess *access) const;
  // The name the backup takes beside the file written; "" without a target.
  std::string BackupPath() const { return target_.empty() ? target_ : target_ + ".BAK"; }
  // True when the text goes into the file itself (in place, or to a device
  // or FIFO) rather than replacing it.
  bool InPlace() const { return way_ != Way::kReplace; }
  // A descriptor of its own (for reading and writing, closed on exec) of
  // the new file that Commit gives the target's name, so that a record lock
  // its caller puts on it holds the file from the instant it has the name;
  // -1 (errno set) when the text goes into the target itself or there is no
  // new file.
  int ReopenNewFile() const;

 private:
  friend bool CommitTogether(const std::vector<ReplacingFile *> &files);
  // How the text reaches the target.
  enum class Way { kReplace, kInPlace, kStream };
  void OpenNew();
  void OpenReplacing(const struct stat &st, Reach reach);
  void Open(const std::string &target);
  void OpenKept(const struct stat &st);
  void OpenOverLink(uid_t owner);
  bool GiveKept(int fd, int target, bool fallback);
  void MakeKept();
  bool Refuse(int error, uid_t owner);
  void Hold(int fd);
  void OpenThrough();
  bool OpenInPlace(const struct stat &st);
  void OpenStream(const struct stat &st);
  void StreamOut();
  static ssize_t WriteOut(void *cookie, const char *buf, size_t size);
  static ssize_t ReadText(void *cookie, char *buf, size_t size);
  static ssize_t WriteText(void *cookie, const char *buf, size_t size);
  static int SeekText(void *cookie, off64_t *offset, int whence);
  std::string ScratchFolder() const;
  void GatherText();
  bool KeepsAccess(int fd, const struct stat &st) const;
  bool Failed();
  bool Finish();
  bool KeepBackup();
  bool KeepBackupCopy(const std::string &bak);
  bool NotReplaced(const std::string &bak);
  bool OwnersAlone(int fd, const struct stat &st) const;
  bool KeepBackupInPlace(const std::string &bak, const struct stat &target, int refused);
  bool Unkept(int error, BackupLack why);
  void NoteWritten();
  bool Place(bool cut = true);
  bool PlaceInPlace(bool cut);
  bool WriteOver();
  bool CutInPlace();
  bool PutBackInPlace();
  void Discard();
  std::string target_, stem_, temp_;
  FILE *stream_ = nullptr;
  int hold_ = -1;  // holds the lock of the new file until it has its name
  Backup backup_;
  Reach reach_;
  std::unique_ptr<Keeping> keeping_;  // for a project's text
  int error_ = 0;
  bool backup_failed_ = false;
  int backup_not_kept_ = 0;
  BackupLack backup_lack_ = BACKUP_KEPT;
  bool standing_ = false;  // the file at the name refused the write
  uid_t standing_owner_ = 0;
  bool written_ = false;  // what Written tells
  struct stat written_st_ = {};
  FileAccess written_access_;
  Way way_ = Way::kReplace;
  int out_ = -1;          // the target itself, written in place
  int in_ = -1;           // the target read, for what is kept; -1: unreadable
  std::unique_ptr<ScratchFile> text_;       // the file that gathers the text
  off_t text_at_ = 0;                       // where the stream is in it
  std::unique_ptr<ScratchFile> kept_file_;  // the old bytes the write in place overwrites
  off_t old_size_ = 0;    // the target's length before the write in place
  off_t kept_ = 0;        // how many old bytes are kept from the start
  off_t touched_ = 0;     // how much of the target the write in place changed
  bool cut_ = false;      // the target was cut to its new length
  bool through_ = false;  // the name reaches an open descriptor's file
  int out_error_ = 0;     // why handing the text to a device or FIFO failed
  bool discarding_ = false;  // given up: the stream's last text goes nowhere
};

// Commits files that belong together, such as two catalogues that name each
// other's rows: every new file is whole on the disk before the first takes
// its name, and when one cannot take its name, those placed before it get
// their previous files back (kept as hidden links meanwhile). False, with
// every target as it was, when any step failed; the failing file's Error()
// says why. Only a crash between the renames, or a failure to put a
// previous file back, leaves some targets new and others old; the previous
// file then stays under its hidden name until the next writer of that
// target removes it.
bool CommitTogether(const std::vector<ReplacingFile *> &files);

// Removes the hidden files that writers of `target` left beside it when
// they died before their Commit (the new file, or the link made for the
// backup): only names of that target's marked pattern, only plain files,
// and only those no running writer holds. Every writer runs it for its
// target before it starts. Answers how many were removed.
int RemoveReplacingLeftovers(const std::string &target);

// Opens `path` for reading (with the extra open flags) only when it is a
// plain file: a FIFO, a device or a directory is refused at once with
// EINVAL, no reader waits for a writer of a FIFO, and no terminal becomes
// the process's own. The descriptor, non-blocking and closed on exec, or
// -1 with errno set.
int OpenPlainFile(const char *path, int flags = 0);

// OpenPlainFile as a stream for reading; NULL with errno set.
FILE *FopenPlainFile(const char *path);

// The name beside `path` (its folder in front) made of `prefix`, the
// path's own name and `suffix`, with room left for `reserve` more bytes.
// Where that is longer than a name in the folder may be, the name is cut
// (at a whole UTF-8 character) and a hash of all of it follows, so that
// the name still belongs to that path alone.
std::string FittingName(const std::string &path, const std::string &prefix,
                        const std::string &suffix, size_t reserve = 0);

// The file a writer of `target` replaces: the end of its symbolic links
// (the name the last one gives when they lead nowhere); "" for a loop.
std::string ReplacedFile(const std::string &target);

}  // namespace quonfile
