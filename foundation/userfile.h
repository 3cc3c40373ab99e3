/*
 * The writer of a file the builder makes for the user, in the project's
 * folder or where the user names it: the generated program source, the
 * plain-text and HTML documentation, the resource file, the callback module
 * and a print into a file.
 *
 * The text is written whole or not at all through ReplacingFile: until
 * Commit succeeds the file stays as it was (another user's file that an ACL
 * or a shared group lets the user write is written in place, and put back
 * when that fails, so that it stays its owner's). A place that holds no
 * plain file (a FIFO, a device, a directory) is refused at once and never
 * opened, so a FIFO cannot hold the builder until some reader comes; an
 * existing file the user may not write is refused as opening it for
 * writing refuses it.
 */
#ifndef QUON_FOUNDATION_USERFILE_H
#define QUON_FOUNDATION_USERFILE_H

#include "foundation/replacefile.h"

#include <cstdio>
#include <optional>
#include <string>

class UserFileWriter {
 public:
  /* A writer that is not `allowed` (its name would lead out of the
     project's folder) refuses like a file that cannot be opened (EINVAL).
     With `keeping` (a file that holds the project's own code) the writer
     keeps to the project's access (Keeping, runtime/replacefile.h). */
  explicit UserFileWriter(const std::string &path, bool allowed = true,
                          ReplacingFile::Backup backup = ReplacingFile::NO_BACKUP,
                          const quonfile::Keeping *keeping = nullptr);
  UserFileWriter(const UserFileWriter &) = delete;
  UserFileWriter &operator=(const UserFileWriter &) = delete;
  /* The stream to write to; NULL when the file is refused or no new file
     could be made. */
  FILE *Stream() const { return file_ ? file_->Stream() : nullptr; }
  /* Puts the new text in place; false, with the file as it was, when
     anything failed (Error says why). */
  bool Commit();
  /* The errno of the first step that failed; 0 while none did. */
  int Error() const;
  /* True when keeping the backup failed: the new text was whole. */
  bool BackupFailed() const { return file_ && file_->BackupFailed(); }
  /* After a Commit that wrote another user's file in place without a new
     backup (see ReplacingFile::BackupNotKept): the text of the box that
     says so, with the backup's path and the reason; "" otherwise. */
  std::string BackupNotKeptText() const;
  /* The text of the box that says why the file was not written: the
     refusal of a place that holds no plain file, or `lead` (a catalogue id:
     `openLead` while no stream was made, `writeLead` after) with the path
     (its folder where that refused: RefusingName) and the reason, and
     whose file it is where another user's file there refused it. */
  std::string FailureText(long openLead, long writeLead) const;
  /* The same for a status line: the path first (FileFirstText), then the
     reason and the lead. */
  std::string FailureStatusText(long openLead, long writeLead) const;

 private:
  std::string path_;
  std::optional<ReplacingFile> file_;
  uid_t project_owner_;
  int refused_ = 0;
  bool opened_ = false;
};

#endif
