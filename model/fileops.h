/*
 * The project-file engine.
 *
 * A project file is a 60-byte header followed by keyed records. One file is
 * open at a time (process-wide state). Records are written and read only
 * through the table `FileOps`:
 *
 *   FileOps.WriteInt("Prj.ILan", opt->ILan, __FILE__, __LINE__);
 *   if (!FileOps.ReadInt("Prj.ILan", &opt->ILan, __FILE__, __LINE__))
 *     opt->ILan = 2;  // absent: the caller's default
 *
 * Binary layout (what the builder writes):
 *   header   "Quon von Drux" + 7 blanks, "Version 3" + 11 blanks,
 *            "Release 2" + 11 blanks (20 bytes each)
 *   key      25 bytes: the key text padded with blanks, no terminator
 *   integer  8 bytes of the magnitude, least significant first, then one
 *            sign byte (1 negative); files of version 3 release 0 and of
 *            versions 4 to 6 carry no sign byte. Readers use the low 4 bytes.
 *   text     its length as an integer, then the bytes; NULL and "" are
 *            written as length 0, and length 0 reads back as NULL
 *   char     one raw byte; double: its "%f" text as a text
 *
 * An older line-oriented text layout ("Quon_von_Drux_Version%d.%d\n") is
 * read as well; CheckProjectHeader installs the readers of the layout it
 * finds.
 *
 * Key tests compare only as many bytes as the asked key has, so asking for
 * "Prj.Func" accepts a stored "Prj.FuncNo". Readers answer 1 and store the
 * value when the key stands at the cursor, else 0 with the cursor and the
 * destination unchanged (ReadString first sets its destination to NULL).
 * When the key matched but its value runs past the end of the data, the
 * reader answers 0 with the cursor already past the key. Writers answer 1,
 * or 0 when no file is open.
 *
 * Failures. A failed write, a text-layout file that ends inside a value,
 * and AbortProjectRead end the whole operation at once by throwing
 * ProjectFileAbort. Whoever reads or writes a file sets the recovery point
 * with try/catch around the whole operation (or RunAtRecoveryPoint),
 * closes the file there and reports the code with PrintProjectFileError:
 *
 *   int code = 0;
 *   if (!RunAtRecoveryPoint([&] { ...FileOps calls... }, &code)) {
 *     CloseProjectFile();
 *     PrintProjectFileError(code);  // "Error %d in line %d in %s\n"
 *   }
 *
 * The exception must only cross C++ frames: never throw through Xt or
 * other C callbacks. Records half filled when the exception leaves belong
 * to the caller, which frees them.
 */
#ifndef QUON_MODEL_FILEOPS_H
#define QUON_MODEL_FILEOPS_H

#include "model/records.h"
#include "foundation/replacefile.h"

#include <exception>
#include <stddef.h>
#include <stdint.h>
#include <string>

/* Modes of OpenProjectFile. */
enum {
  PRJ_OPEN_READ = 10,
  PRJ_OPEN_WRITE = 20,
  PRJ_OPEN_WRITE_NEW = 21,
  PRJ_OPEN_WRITE_OVER = 22 /* as 20, but the file replaced is not kept as the backup */
};

/* Layout of the file being read (GetProjectFileLayout). */
enum { PRJ_LAYOUT_NONE = 0, PRJ_LAYOUT_BINARY = 1, PRJ_LAYOUT_TEXT = 2 };

enum { PRJ_HEADER_SIZE = 60, PRJ_KEY_SIZE = 25 };

/* Codes carried by ProjectFileAbort (AbortProjectRead carries -code). */
enum {
  PRJ_FAIL_WRITE_KEY = 1,
  PRJ_FAIL_WRITE_INT = 4,
  PRJ_FAIL_WRITE_TEXT = 6,
  PRJ_FAIL_WRITE_DOUBLE = 7,
  PRJ_FAIL_TEXT_INT_EOF = 7,    /* text layout: no integer before the end */
  PRJ_FAIL_TEXT_LONG_EOF = 8,   /* text layout: no unsigned or long */
  PRJ_FAIL_TEXT_LENGTH_EOF = 9, /* text layout: no text length */
  PRJ_FAIL_TEXT_SHORT = 10,     /* text layout: text runs past the end */
  PRJ_FAIL_WRITE_CHAR = 15
};

/* Thrown to the recovery point; Code() is the value the operation reports. */
class ProjectFileAbort : public std::exception {
 public:
  explicit ProjectFileAbort(int code) : code_(code) {}
  int Code() const { return code_; }
  const char *what() const noexcept override { return "project file operation ended"; }

 private:
  int code_;
};

/* The operations installed for the current file and layout. */
struct FileOpsFns {
  int (*WriteString)(const char *key, const char *text, const char *module, int line);
  int (*WriteInt)(const char *key, int32_t value, const char *module, int line);
  int (*WriteLong)(const char *key, long value, const char *module, int line);
  int (*WriteUnsigned)(const char *key, uint32_t value, const char *module, int line);
  int (*WriteShort)(const char *key, int16_t value, const char *module, int line);
  int (*WriteUShort)(const char *key, uint16_t value, const char *module, int line);
  int (*WriteFlag)(const char *key, intptr_t word, const char *module, int line);
  int (*WriteChar)(const char *key, char value, const char *module, int line);
  int (*WriteDouble)(const char *key, double value, const char *module, int line);
  int (*ReadString)(const char *key, char **text, const char *module, int line);
  int (*ReadInt)(const char *key, int32_t *value, const char *module, int line);
  int (*ReadLong)(const char *key, long *value, const char *module, int line);
  int (*ReadUnsigned)(const char *key, uint32_t *value, const char *module, int line);
  int (*ReadShort)(const char *key, int16_t *value, const char *module, int line);
  int (*ReadUShort)(const char *key, uint16_t *value, const char *module, int line);
  int (*ReadFlag)(const char *key, int32_t *word, const char *module, int line);
  int (*ReadChar)(const char *key, char *value, const char *module, int line);
  int (*ReadDouble)(const char *key, float *value, const char *module, int line);
};

/*
 * The table of file operations. The overloads taking intptr_t serve the
 * pointer-sized payload words of WidRec::Data; they read the same records.
 * ReadChar tests the key, then takes the one byte after it.
 */
class FileOpsTable {
 public:
  int WriteString(const char *key, const char *text, const char *module, int line) {
    return fns_.WriteString(key, text, module, line);
  }
  int WriteInt(const char *key, int32_t value, const char *module, int line) {
    return fns_.WriteInt(key, value, module, line);
  }
  int WriteLong(const char *key, long value, const char *module, int line) {
    return fns_.WriteLong(key, value, module, line);
  }
  int WriteUnsigned(const char *key, uint32_t value, const char *module, int line) {
    return fns_.WriteUnsigned(key, value, module, line);
  }
  int WriteShort(const char *key, int16_t value, const char *module, int line) {
    return fns_.WriteShort(key, value, module, line);
  }
  int WriteUShort(const char *key, uint16_t value, const char *module, int line) {
    return fns_.WriteUShort(key, value, module, line);
  }
  int WriteFlag(const char *key, intptr_t word, const char *module, int line) {
    return fns_.WriteFlag(key, word, module, line);
  }
  int WriteChar(const char *key, char value, const char *module, int line) {
    return fns_.WriteChar(key, value, module, line);
  }
  int WriteDouble(const char *key, double value, const char *module, int line) {
    return fns_.WriteDouble(key, value, module, line);
  }

  /* A new text (DbgMalloc, NUL-terminated) or NULL for length 0. */
  int ReadString(const char *key, char **text, const char *module, int line) {
    return fns_.ReadString(key, text, module, line);
  }
  int ReadInt(const char *key, int32_t *value, const char *module, int line) {
    return fns_.ReadInt(key, value, module, line);
  }
  int ReadInt(const char *key, intptr_t *word, const char *module, int line);
  int ReadLong(const char *key, long *value, const char *module, int line) {
    return fns_.ReadLong(key, value, module, line);
  }
  int ReadUnsigned(const char *key, uint32_t *value, const char *module, int line) {
    return fns_.ReadUnsigned(key, value, module, line);
  }
  int ReadUnsigned(const char *key, uintptr_t *word, const char *module, int line);
  /* Binary layout only; the text layout answers 0. */
  int ReadShort(const char *key, int16_t *value, const char *module, int line) {
    return fns_.ReadShort(key, value, module, line);
  }
  int ReadUShort(const char *key, uint16_t *value, const char *module, int line) {
    return fns_.ReadUShort(key, value, module, line);
  }
  int ReadFlag(const char *key, int32_t *word, const char *module, int line) {
    return fns_.ReadFlag(key, word, module, line);
  }
  int ReadFlag(const char *key, intptr_t *word, const char *module, int line);
  int ReadChar(const char *key, char *value, const char *module, int line) {
    return fns_.ReadChar(key, value, module, line);
  }
  int ReadDouble(const char *key, float *value, const char *module, int line) {
    return fns_.ReadDouble(key, value, module, line);
  }

  /* The engine installs operations; nothing else needs to. */
  FileOpsFns fns_;
};

extern FileOpsTable FileOps;

/*
 * Opens `path`. Mode 10 reads the whole file into memory (readers are
 * installed by CheckProjectHeader). Modes 20 to 22 write a new version of
 * the file through ReplacingFile (foundation/replacefile.h): the data goes
 * to a hidden new file in the same directory (with the owner, group, ACL
 * and permissions of the file it replaces; where it could not have them,
 * the file is written in place at the close), and only CloseProjectFile
 * puts it in place. With `keeping` (a project's own text: its file and
 * its copies) the writer keeps to the project's access instead (Keeping,
 * runtime/replacefile.h). Answers 1, or 0 for another mode or a file that
 * cannot be opened, read or created. A read still open is closed first; a
 * write still open is abandoned (its target stays as it was).
 */
int OpenProjectFile(const char *path, int mode, const quonfile::Keeping *keeping = nullptr);

/*
 * After a read of mode 10 was opened: the identity and the access of the
 * file read, from its descriptor; false when none was opened or they could
 * not be read.
 */
bool ProjectFileRead(struct stat *st, quonfile::FileAccess *access);

/*
 * Closes the open file and forgets its data. Safe without an open file.
 * For a file being written: flushes it to the disk (fsync), keeps the
 * previous file under the same path with ".BAK" appended (replacing an
 * older backup) and renames the new file over the path, so that the path
 * holds the previous or the new file, whole, at every instant. When any
 * write failed (ProjectFileAbort was thrown while the file was open,
 * AbortProjectRead included) or any of these steps fails, the new file is
 * removed, the previous file stays in place untouched and 0 is answered;
 * else 1.
 */
int CloseProjectFile(void);

/*
 * After CloseProjectFile answered 0 because the previous file could not be
 * kept as its backup (a directory in the backup's place, say), or answered
 * 1 for a file written in place without a new backup (another user's file,
 * whose backup this user could neither make the owner's nor rewrite): the
 * backup's path, in `error` the errno that says why, and in `why` (may be
 * NULL) the reason (ReplacingFile::BackupLack). "" (and 0) once the next
 * file is opened, and after every other close.
 */
std::string ProjectBackupFailure(int *error, int *why = nullptr);

/*
 * After OpenProjectFile (with `keeping`) failed because of the file at the
 * name, which the writer could neither write nor replace (see Keeping): 1
 * and that file's owner, where it is another user's; else 0.
 */
int ProjectFileStandingOwner(uid_t *owner);

/*
 * After CloseProjectFile answered 1: the identity and the access of the
 * file written, as it has the name now; false when they are not known.
 */
bool ProjectFileWritten(struct stat *st, quonfile::FileAccess *access);

/*
 * After OpenProjectFile failed to open a file for writing, or
 * CloseProjectFile failed to put it in place: the errno that says why; 0
 * after a write of the records failed (PrintProjectFileError says why) and
 * once the next file is opened.
 */
int ProjectFileWriteError(void);

/*
 * While a file opened for writing is open: a descriptor of its own (read
 * and write, closed on exec) of the new file that CloseProjectFile gives
 * the path, so that a record lock put on it holds the file from the instant
 * it has the name; the caller closes it. -1 when the file is written in
 * place (it is the file at the path already) or none is open.
 */
int NewProjectFileDescriptor(void);

/* Writes the 60 header bytes of version 3 release 2 at the start. */
int WriteProjectHeader(void);

/*
 * Checks the header of the file opened with mode 10, sets version and
 * release (0 when refused), installs the readers of its layout and leaves
 * the cursor behind the header. Answers 1, or 0 when it is no project file.
 */
int CheckProjectHeader(int *version, int *release);

/* -1 older than 3.2, 0 exactly 3.2, 1 newer. */
int CompareProjectVersion(int version, int release);

/* PRJ_LAYOUT_BINARY or PRJ_LAYOUT_TEXT after CheckProjectHeader. */
int GetProjectFileLayout(void);

/* Bytes of the file being read that lie after the cursor (0 when none is
   open). Readers use it to refuse counts that the rest of the file cannot
   hold before they allocate for them. */
size_t GetProjectFileRemaining(void);

/*
 * Records module and line as the error position and ends the current read
 * or write: throws ProjectFileAbort(-code). Never returns.
 */
[[noreturn]] void AbortProjectRead(int code, const char *module, int line);

/* Error position of the last failure ("" and 0 before any). */
const char *GetProjectErrorModule(void);
int GetProjectErrorLine(void);

/* Prints "Error %d in line %d in %s\n" with the error position to stdout. */
void PrintProjectFileError(int code);
/* The line PrintProjectFileError prints, without its newline. */
std::string ProjectFileErrorText(int code);

/*
 * Runs body at a recovery point. Answers 1 when body completed; else 0 with
 * the failure code in *code.
 */
template <typename Body>
int RunAtRecoveryPoint(Body &&body, int *code) {
  try {
    body();
  } catch (const ProjectFileAbort &abort) {
    if (code) *code = abort.Code();
    return 0;
  }
  return 1;
}

/* Diagnostic print of the project's dialogs, containers and widgets. */
void DumpProjectTree(PrjRec *prj);

#endif
