#include "foundation/userfile.h"

#include "foundation/catalogue.h"
#include "foundation/fileaccess.h"
#include "foundation/texthelp.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

bool NoPlainFile(const std::string &path) { return GetPathKind(path.c_str()) == PATH_OTHER; }

/* For a place that holds no plain file the refusal and the path; otherwise
   the catalogue text of `lead`, what refused (the path, or its folder where
   no new file can be made there) and the reason. */
std::string FileNotWrittenText(long lead, const std::string &path, int error) {
  if (NoPlainFile(path)) return std::string(GetMessageNl(FILE_NOT_REGULAR)) + "\n\n" + path;
  std::string text = GetMessageNl(lead);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  text += "\n\n" + RefusingName(path, error);
  if (error) text += std::string(": ") + strerror(error);
  return text;
}

}  // namespace

UserFileWriter::UserFileWriter(const std::string &path, bool allowed, ReplacingFile::Backup backup,
                               const quonfile::Keeping *keeping)
    : path_(path), project_owner_(keeping ? keeping->project.uid : geteuid()) {
  /* The writer itself refuses a place that holds no plain file and a file
     kept from writing by its mode; a missing one (or a link that leads
     nowhere) is made. */
  if (!allowed || path.empty()) {
    refused_ = EINVAL;
    return;
  }
  if (keeping)
    file_.emplace(path, backup, *keeping);
  else
    file_.emplace(path, backup);
  opened_ = file_->Stream() != nullptr;
}

bool UserFileWriter::Commit() { return file_ && file_->Commit(); }

int UserFileWriter::Error() const {
  if (refused_) return refused_;
  return file_ ? file_->Error() : 0;
}

std::string UserFileWriter::FailureText(long openLead, long writeLead) const {
  std::string text = FileNotWrittenText(opened_ ? writeLead : openLead, path_, Error());
  uid_t owner;
  if (file_ && file_->StandingOwner(&owner))
    text += "\n" + std::string(GetMessageNl(FILE_THERE_BELONGS)) + " " + UserName(owner);
  return text;
}

std::string UserFileWriter::FailureStatusText(long openLead, long writeLead) const {
  if (NoPlainFile(path_)) return FileFirstText(path_, GetMessageNl(FILE_NOT_REGULAR));
  std::string what = GetMessageNl(opened_ ? writeLead : openLead);
  const int error = Error();
  if (error) what = std::string(strerror(error)) + " - " + what;
  return FileFirstText(RefusingName(path_, error), what);
}

std::string UserFileWriter::BackupNotKeptText() const {
  if (!file_ || !file_->BackupNotKept()) return std::string();
  return std::string(GetMessageNl(SAVE_NO_NEW_BACKUP)) + "\n" +
         BackupNotKeptLines(file_->BackupPath(), file_->BackupNotKept(), file_->BackupNotKeptWhy(),
                            project_owner_);
}
