/*
 * The whole-or-nothing writer of the builder's own files: the project file
 * with its autosave and panic copies, the defaults file with the recent
 * projects, the Makefile.
 *
 * The new text goes to a hidden file ".<name>.XXXXXX" beside the target (so
 * that the rename stays on one file system), is flushed to the disk and
 * renamed over the target. At every instant the target's name holds either
 * the previous file or the new one, whole; until Commit succeeds the target
 * stays as it was, and the hidden file is removed on every other way out. A
 * process that dies on the way leaves only hidden files, which
 * RemoveReplacingLeftovers clears later.
 *
 * With a backup, the previous file is kept as "<target>.BAK" before the new
 * one takes the name: a hard link to it (a copy where the file system has no
 * links) made under a hidden name and renamed over the older backup, so the
 * backup too is whole at every instant.
 *
 * A symbolic link at the target's name stays: the file it leads to is
 * replaced, and a link that leads nowhere stays as well: the file it names
 * is made (a loop of links is refused with ELOOP). An existing target that is not a plain file (a device, a
 * directory) is never replaced. The new file takes the old one's
 * permissions, or those of a file made by fopen.
 *
 * Every write is checked: a full disk, a file-size limit (with SIGXFSZ
 * caught, see SurviveFileSizeLimit) or any other failed write makes Commit
 * fail.
 */
#ifndef QUON_FOUNDATION_REPLACEFILE_H
#define QUON_FOUNDATION_REPLACEFILE_H

#include <cstdio>
#include <string>

class ReplacingFile {
 public:
  enum Backup { NO_BACKUP, KEEP_BACKUP };
  explicit ReplacingFile(const std::string &target, Backup backup = NO_BACKUP);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile &) = delete;
  ReplacingFile &operator=(const ReplacingFile &) = delete;
  /* The stream to write to; NULL when the new file could not be made. */
  FILE *Stream() const { return stream_; }
  /* Closes the new file and puts it in place (after the backup, when one is
     kept); false, with the target unchanged, when any write, the flush to
     the disk, the backup or the rename failed. */
  bool Commit();
  /* The errno of the first step that failed; 0 while none did. */
  int Error() const { return error_; }
  /* True when that step was keeping the backup: the new text was whole. */
  bool BackupFailed() const { return backup_failed_; }

 private:
  bool Failed();
  bool KeepBackup();
  std::string target_, temp_;
  FILE *stream_ = nullptr;
  Backup backup_;
  int error_ = 0;
  bool backup_failed_ = false;
};

/*
 * Removes the hidden files that writers of `target` left beside it when they
 * died before their Commit (the new file, or the link made for the backup).
 * Only names of that target's pattern go, and only plain files. The caller
 * makes sure that no running writer is at work on the target (for a project
 * file: this process holds its lock). Answers how many were removed.
 */
int RemoveReplacingLeftovers(const std::string &target);

/*
 * Makes a write beyond the file-size limit (RLIMIT_FSIZE) fail with EFBIG
 * instead of ending the process: SIGXFSZ is caught by a handler that does
 * nothing. Caught rather than ignored, because exec gives every child
 * (make, the built program, a printer command) the default action back,
 * where an ignored signal would stay ignored in them.
 */
void SurviveFileSizeLimit(void);

#endif
