#include "model/fileops.h"

#include "foundation/dbg.h"
#include "foundation/replacefile.h"
#include "foundation/texthelp.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char kMagic[] = "Quon von Drux       "; /* 20 bytes */
const char kTextMagic[] = "Quon_von_Drux_Version";
const size_t kTextMagicLen = 21;
const size_t kFieldLen = 20;

bool ReadAll(FILE *file, std::vector<unsigned char> *out);

/* The bytes of the file being read, followed by one zero byte. A regular
   file is mapped: a large project then costs neither a copy nor fresh
   memory to read it into. Files that cannot be mapped, or whose zero byte
   would lie past the last mapped page, are read into a buffer. */
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(const FileBytes &) = delete;
  FileBytes &operator=(const FileBytes &) = delete;
  ~FileBytes() { Clear(); }
  const unsigned char *data() const { return bytes_; }
  const unsigned char &operator[](size_t i) const { return bytes_[i]; }

  /* The whole file; false after a read error. *size: the file's bytes. */
  bool Load(FILE *file, size_t *size) {
    Clear();
    struct stat st;
    const long page = sysconf(_SC_PAGESIZE);
    if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && page > 0 &&
        st.st_size % page != 0) {
      const size_t length = static_cast<size_t>(st.st_size);
      void *map = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fileno(file), 0);
      if (map != MAP_FAILED) {
        map_ = map;
        mapLen_ = length;
        bytes_ = static_cast<const unsigned char *>(map);
        *size = length;
        return true;
      }
    }
    if (!ReadAll(file, &copy_)) {
      Clear();
      return false;
    }
    *size = copy_.size();
    copy_.push_back(0);
    bytes_ = copy_.data();
    return true;
  }

  void Clear() {
    if (map_) munmap(map_, mapLen_);
    map_ = nullptr;
    mapLen_ = 0;
    std::vector<unsigned char>().swap(copy_);
    bytes_ = nullptr;
  }

 private:
  const unsigned char *bytes_ = nullptr;
  void *map_ = nullptr;
  size_t mapLen_ = 0;
  std::vector<unsigned char> copy_;
};

/* Engine state: one file at a time. */
struct Engine {
  FILE *file = nullptr;
  FileBytes data; /* whole file, plus one zero byte */
  size_t cur = 0;                  /* next unread byte */
  size_t end = 0;                  /* one past the last byte of the file */
  bool reading = false;
  bool writeFailed = false; /* a write of the open file ended with a failure */
  std::unique_ptr<ReplacingFile> writer; /* the file being written */
  std::string backupFailed;              /* its backup, when that could not be kept */
  int backupError = 0;                   /* and why */
  int backupWhy = 0;
  int writeError = 0;                    /* why the last write could not open or close */
  bool standing = false;                 /* the file at the name refused the last write */
  uid_t standingOwner = 0;               /* whose it is */
  bool written = false;                  /* the file the last write put in place */
  struct stat writtenSt = {};
  quonfile::FileAccess writtenAccess;
  bool read = false; /* the file the last read opened */
  struct stat readSt = {};
  quonfile::FileAccess readAccess;
  int layout = PRJ_LAYOUT_NONE;
  int version = 0;
  int release = 0;
  std::string errModule;
  int errLine = 0;
};

Engine g;

bool Writing() { return g.file && !g.reading; }

size_t Remaining() { return g.cur < g.end ? g.end - g.cur : 0; }

/* The module as its file name: the source path the build recorded is of no
   use to the person who reads the error line. */
std::string ModuleName(const char *module) {
  if (!module) return std::string();
  const char *slash = strrchr(module, '/');
  return slash ? slash + 1 : module;
}

[[noreturn]] void Fail(int code, const char *module, int line) {
  if (g.file && !g.reading) g.writeFailed = true;
  g.errModule = ModuleName(module);
  g.errLine = line;
  throw ProjectFileAbort(code);
}

/* ---- writing ----------------------------------------------------------- */

void PutBytes(const void *bytes, size_t n, int code, const char *module, int line) {
  if (n && fwrite(bytes, 1, n, g.file) != n) Fail(code, module, line);
}

void PutKey(const char *key, const char *module, int line) {
  size_t n = key ? strlen(key) : 0;
  if (n > PRJ_KEY_SIZE) Fail(PRJ_FAIL_WRITE_KEY, module, line);
  char field[PRJ_KEY_SIZE];
  memset(field, ' ', sizeof field);
  if (n) memcpy(field, key, n);
  PutBytes(field, sizeof field, PRJ_FAIL_WRITE_KEY, module, line);
}

/* Magnitude in 8 bytes, least significant first, then the sign byte. */
void PutInteger(unsigned long long magnitude, bool negative, int code, const char *module,
                int line) {
  unsigned char b[9];
  for (int i = 0; i < 8; i++) b[i] = static_cast<unsigned char>(magnitude >> (8 * i));
  b[8] = negative ? 1 : 0;
  PutBytes(b, sizeof b, code, module, line);
}

void PutSigned(long long value, int code, const char *module, int line) {
  unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  PutInteger(magnitude, value < 0, code, module, line);
}

void PutText(const char *text, int code, const char *module, int line) {
  size_t n = text ? strlen(text) : 0;
  PutInteger(n, false, code, module, line);
  PutBytes(text, n, code, module, line);
}

int WrString(const char *key, const char *text, const char *module, int line) {
  if (!Writing()) return 0;
  PutKey(key, module, line);
  PutText(text, PRJ_FAIL_WRITE_TEXT, module, line);
  return 1;
}

int WrSigned(const char *key, long long value, const char *module, int line) {
  if (!Writing()) return 0;
  PutKey(key, module, line);
  PutSigned(value, PRJ_FAIL_WRITE_INT, module, line);
  return 1;
}

int WrInt(const char *key, int32_t value, const char *module, int line) {
  return WrSigned(key, value, module, line);
}
int WrLong(const char *key, long value, const char *module, int line) {
  return WrSigned(key, value, module, line);
}
int WrShort(const char *key, int16_t value, const char *module, int line) {
  return WrSigned(key, value, module, line);
}
int WrUShort(const char *key, uint16_t value, const char *module, int line) {
  return WrSigned(key, value, module, line);
}
int WrFlag(const char *key, intptr_t word, const char *module, int line) {
  return WrSigned(key, word, module, line);
}

int WrUnsigned(const char *key, uint32_t value, const char *module, int line) {
  if (!Writing()) return 0;
  PutKey(key, module, line);
  PutInteger(value, false, PRJ_FAIL_WRITE_INT, module, line);
  return 1;
}

int WrChar(const char *key, char value, const char *module, int line) {
  if (!Writing()) return 0;
  PutKey(key, module, line);
  PutBytes(&value, 1, PRJ_FAIL_WRITE_CHAR, module, line);
  return 1;
}

int WrDouble(const char *key, double value, const char *module, int line) {
  if (!Writing()) return 0;
  std::vector<char> buf(static_cast<size_t>(snprintf(nullptr, 0, "%f", value)) + 1);
  snprintf(buf.data(), buf.size(), "%f", value);
  PutKey(key, module, line);
  PutText(buf.data(), PRJ_FAIL_WRITE_DOUBLE, module, line);
  return 1;
}

/* ---- readers that answer "absent" (no readable file) -------------------- */

int NoString(const char *, char **text, const char *, int) {
  if (text) *text = nullptr;
  return 0;
}
int NoInt(const char *, int32_t *, const char *, int) { return 0; }
int NoLong(const char *, long *, const char *, int) { return 0; }
int NoUnsigned(const char *, uint32_t *, const char *, int) { return 0; }
int NoShort(const char *, int16_t *, const char *, int) { return 0; }
int NoUShort(const char *, uint16_t *, const char *, int) { return 0; }
int NoChar(const char *, char *, const char *, int) { return 0; }
int NoDouble(const char *, float *, const char *, int) { return 0; }

/* ---- binary layout readers --------------------------------------------- */

bool HasSignByte() { return g.version == 3 && g.release > 0; }

/* Moves past the key field when it holds the key. */
bool BinKey(const char *key) {
  if (!key) return false;
  size_t n = strlen(key);
  if (n > PRJ_KEY_SIZE || Remaining() < PRJ_KEY_SIZE) return false;
  if (memcmp(&g.data[g.cur], key, n) != 0) return false;
  g.cur += PRJ_KEY_SIZE;
  return true;
}

/* Reads an integer at the cursor: low 4 bytes as magnitude and the sign.
   False (cursor unchanged) when it runs past the end. */
bool BinInteger(uint32_t *magnitude, bool *negative) {
  size_t width = HasSignByte() ? 9 : 8;
  if (Remaining() < width) return false;
  const unsigned char *p = &g.data[g.cur];
  *magnitude = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  *negative = width == 9 && p[8] != 0;
  g.cur += width;
  return true;
}

bool BinSigned(const char *key, long *value) {
  if (!BinKey(key)) return false;
  uint32_t magnitude;
  bool negative;
  if (!BinInteger(&magnitude, &negative)) return false;
  int32_t v = static_cast<int32_t>(magnitude);
  *value = negative ? -static_cast<long>(v) : static_cast<long>(v);
  return true;
}

/* Reads a text value into a new allocation; false when it does not fit or
   its length is negative (the cursor then stays behind the key). */
bool BinText(char **text, const char *module, int line) {
  size_t start = g.cur;
  uint32_t length;
  bool negative;
  if (!BinInteger(&length, &negative)) return false;
  if ((negative && length != 0) || Remaining() < length) {
    g.cur = start;
    return false;
  }
  if (length == 0) {
    *text = nullptr;
    return true;
  }
  char *t = static_cast<char *>(DbgMalloc(static_cast<size_t>(length) + 1, module, line));
  if (!t) {
    g.cur = start;
    return false;
  }
  memcpy(t, &g.data[g.cur], length);
  t[length] = '\0';
  g.cur += length;
  *text = t;
  return true;
}

int BinReadString(const char *key, char **text, const char *module, int line) {
  if (text) *text = nullptr;
  if (!text || !BinKey(key)) return 0;
  return BinText(text, module, line) ? 1 : 0;
}

int BinReadInt(const char *key, int32_t *value, const char *, int) {
  long v;
  if (!value || !BinSigned(key, &v)) return 0;
  *value = static_cast<int32_t>(v);
  return 1;
}

int BinReadLong(const char *key, long *value, const char *, int) {
  long v;
  if (!value || !BinSigned(key, &v)) return 0;
  *value = v;
  return 1;
}

int BinReadUnsigned(const char *key, uint32_t *value, const char *, int) {
  if (!value || !BinKey(key)) return 0;
  uint32_t magnitude;
  bool negative;
  if (!BinInteger(&magnitude, &negative)) return 0;
  *value = magnitude;
  return 1;
}

int BinReadShort(const char *key, int16_t *value, const char *, int) {
  long v;
  if (!value || !BinSigned(key, &v)) return 0;
  *value = static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
  return 1;
}

int BinReadUShort(const char *key, uint16_t *value, const char *, int) {
  long v;
  if (!value || !BinSigned(key, &v)) return 0;
  *value = static_cast<uint16_t>(v & 0xFFFF);
  return 1;
}

int BinReadChar(const char *key, char *value, const char *, int) {
  if (!value || !BinKey(key) || Remaining() < 1) return 0;
  *value = static_cast<char>(g.data[g.cur++]);
  return 1;
}

int BinReadDouble(const char *key, float *value, const char *module, int line) {
  char *text = nullptr;
  if (!value || !BinKey(key) || !BinText(&text, module, line)) return 0;
  *value = text ? strtof(text, nullptr) : 0.0f;
  DbgFree(text, module, line);
  return 1;
}

/* ---- text layout readers ----------------------------------------------- */

/* Skips the rest of the current line and tests the key at the start of the
   next; on a match the cursor stands right after the key. */
bool TxtKey(const char *key) {
  if (!key) return false;
  size_t keep = g.cur;
  while (g.cur < g.end && g.data[g.cur] != '\n') g.cur++;
  if (g.cur < g.end) g.cur++;
  size_t n = strlen(key);
  if (Remaining() >= n && memcmp(&g.data[g.cur], key, n) == 0) {
    g.cur += n;
    return true;
  }
  g.cur = keep;
  return false;
}

void TxtSkipSpace() {
  while (g.cur < g.end && isspace(g.data[g.cur])) g.cur++;
}

/* Reads a decimal number after white space; false (cursor behind the white
   space) when there is none before the end of the data. */
bool TxtParseNumber(long *value) {
  TxtSkipSpace();
  size_t p = g.cur;
  if (p < g.end && (g.data[p] == '-' || g.data[p] == '+')) p++;
  if (p >= g.end || !isdigit(g.data[p])) return false;
  /* The data ends with a zero byte, so strtol stops inside it. */
  char *stop = nullptr;
  *value = strtol(reinterpret_cast<const char *>(&g.data[g.cur]), &stop, 10);
  g.cur = static_cast<size_t>(reinterpret_cast<const unsigned char *>(stop) - g.data.data());
  if (g.cur > g.end) g.cur = g.end;
  return true;
}

/* A decimal number, or the failure `code`. */
long TxtNumber(int code, const char *module, int line) {
  long v = 0;
  if (!TxtParseNumber(&v)) Fail(code, module, line);
  return v;
}

/* An integer value: the number, the white space after it, then one step
   back so that the cursor stands on the newline before the next key. */
long TxtIntegerValue(int code, const char *module, int line) {
  long v = TxtNumber(code, module, line);
  size_t after = g.cur;
  TxtSkipSpace();
  if (g.cur > after) g.cur--;
  return v;
}

int TxtReadInt(const char *key, int32_t *value, const char *module, int line) {
  if (!value || !TxtKey(key)) return 0;
  *value = static_cast<int32_t>(TxtIntegerValue(PRJ_FAIL_TEXT_INT_EOF, module, line));
  return 1;
}

int TxtReadLong(const char *key, long *value, const char *module, int line) {
  if (!value || !TxtKey(key)) return 0;
  *value = TxtIntegerValue(PRJ_FAIL_TEXT_LONG_EOF, module, line);
  return 1;
}

int TxtReadUnsigned(const char *key, uint32_t *value, const char *module, int line) {
  if (!value || !TxtKey(key)) return 0;
  *value = static_cast<uint32_t>(TxtIntegerValue(PRJ_FAIL_TEXT_LONG_EOF, module, line));
  return 1;
}

int TxtReadUShort(const char *key, uint16_t *value, const char *module, int line) {
  if (!value || !TxtKey(key)) return 0;
  *value = static_cast<uint16_t>(TxtIntegerValue(PRJ_FAIL_TEXT_INT_EOF, module, line) & 0xFFFF);
  return 1;
}

/* Length, one separator byte, then exactly that many bytes. */
char *TxtText(const char *module, int line) {
  long length = TxtNumber(PRJ_FAIL_TEXT_LENGTH_EOF, module, line);
  if (length < 0) Fail(PRJ_FAIL_TEXT_SHORT, module, line);
  if (g.cur < g.end) g.cur++; /* separator */
  else if (length > 0) Fail(PRJ_FAIL_TEXT_SHORT, module, line);
  if (length == 0) return nullptr;
  if (Remaining() < static_cast<unsigned long>(length)) Fail(PRJ_FAIL_TEXT_SHORT, module, line);
  char *t = static_cast<char *>(DbgMalloc(static_cast<size_t>(length) + 1, module, line));
  if (!t) Fail(PRJ_FAIL_TEXT_SHORT, module, line);
  memcpy(t, &g.data[g.cur], static_cast<size_t>(length));
  t[length] = '\0';
  g.cur += static_cast<size_t>(length);
  return t;
}

int TxtReadString(const char *key, char **text, const char *module, int line) {
  if (text) *text = nullptr;
  if (!text || !TxtKey(key)) return 0;
  *text = TxtText(module, line);
  return 1;
}

int TxtReadChar(const char *key, char *value, const char *, int) {
  if (!value) return 0;
  size_t keep = g.cur;
  if (!TxtKey(key)) return 0;
  if (Remaining() < 1) {
    g.cur = keep;
    return 0;
  }
  *value = static_cast<char>(g.data[g.cur++]);
  return 1;
}

int TxtReadDouble(const char *key, float *value, const char *module, int line) {
  if (!value || !TxtKey(key)) return 0;
  char *text = TxtText(module, line);
  *value = text ? strtof(text, nullptr) : 0.0f;
  DbgFree(text, module, line);
  return 1;
}

int TxtReadFlag(const char *key, int32_t *word, const char *module, int line) {
  return TxtReadInt(key, word, module, line);
}

/* ---- installing ----------------------------------------------------------- */

void InstallWriters() {
  FileOpsFns &f = FileOps.fns_;
  f.WriteString = WrString;
  f.WriteInt = WrInt;
  f.WriteLong = WrLong;
  f.WriteUnsigned = WrUnsigned;
  f.WriteShort = WrShort;
  f.WriteUShort = WrUShort;
  f.WriteFlag = WrFlag;
  f.WriteChar = WrChar;
  f.WriteDouble = WrDouble;
}

void InstallNoReaders() {
  FileOpsFns &f = FileOps.fns_;
  f.ReadString = NoString;
  f.ReadInt = NoInt;
  f.ReadLong = NoLong;
  f.ReadUnsigned = NoUnsigned;
  f.ReadShort = NoShort;
  f.ReadUShort = NoUShort;
  f.ReadFlag = NoInt;
  f.ReadChar = NoChar;
  f.ReadDouble = NoDouble;
}

void InstallBinaryReaders() {
  FileOpsFns &f = FileOps.fns_;
  f.ReadString = BinReadString;
  f.ReadInt = BinReadInt;
  f.ReadLong = BinReadLong;
  f.ReadUnsigned = BinReadUnsigned;
  f.ReadShort = BinReadShort;
  f.ReadUShort = BinReadUShort;
  f.ReadFlag = BinReadInt;
  f.ReadChar = BinReadChar;
  f.ReadDouble = BinReadDouble;
}

void InstallTextReaders() {
  FileOpsFns &f = FileOps.fns_;
  f.ReadString = TxtReadString;
  f.ReadInt = TxtReadInt;
  f.ReadLong = TxtReadLong;
  f.ReadUnsigned = TxtReadUnsigned;
  f.ReadShort = NoShort;
  f.ReadUShort = TxtReadUShort;
  f.ReadFlag = TxtReadFlag;
  f.ReadChar = TxtReadChar;
  f.ReadDouble = TxtReadDouble;
}


/* Compares a 20-byte header field with `word` padded by blanks. */
bool FieldIs(const unsigned char *field, const char *word) {
  size_t n = strlen(word);
  if (memcmp(field, word, n) != 0) return false;
  for (size_t i = n; i < kFieldLen; i++)
    if (field[i] != ' ') return false;
  return true;
}

/* "Version 3" .. "Version 6" or "Release 0" .. "Release 9": the digit, or -1. */
int FieldDigit(const unsigned char *field, const char *word, int lo, int hi) {
  for (int d = lo; d <= hi; d++) {
    std::string expect = std::string(word) + " " + static_cast<char>('0' + d);
    if (FieldIs(field, expect.c_str())) return d;
  }
  return -1;
}

/* Reads the whole file, in one read when its size is known. */
bool ReadAll(FILE *file, std::vector<unsigned char> *out) {
  struct stat st;
  size_t want = 65536;
  if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    want = static_cast<size_t>(st.st_size) + 1; /* +1 sees a file that grew */
  size_t have = 0;
  for (;;) {
    out->resize(have + want);
    size_t n = fread(out->data() + have, 1, want, file);
    have += n;
    if (n < want) break;
    want = 65536;
  }
  out->resize(have);
  return !ferror(file);
}

void PrintName(int depth, const char *what, const WidRec *w) {
  printf("%*s%s:%s %s\n", 2 * depth, "", what, w && w->ID ? w->ID : "(null)",
         w && w->ResName ? w->ResName : "(null)");
}

void DumpWidgets(const WidRec *w, int depth) {
  for (; w; w = w->Next) {
    PrintName(depth, "Widget", w);
    DumpWidgets(w->Children, depth + 1);
  }
}

void DumpContainers(const CtRec *ct, int depth) {
  for (; ct; ct = ct->Next) {
    PrintName(depth, "Container", ct->Self);
    DumpContainers(ct->Subs, depth + 1);
    DumpWidgets(ct->Widgets, depth + 1);
  }
}

}  // namespace

/* Constant-initialised, so it works before the first open (and during the
   static initialisation of other modules): writers and readers answer 0. */
FileOpsTable FileOps = {{WrString, WrInt, WrLong, WrUnsigned, WrShort, WrUShort, WrFlag, WrChar,
                         WrDouble, NoString, NoInt, NoLong, NoUnsigned, NoShort, NoUShort, NoInt,
                         NoChar, NoDouble}};

int FileOpsTable::ReadInt(const char *key, intptr_t *word, const char *module, int line) {
  int32_t v;
  if (!word || !fns_.ReadInt(key, &v, module, line)) return 0;
  *word = v;
  return 1;
}

int FileOpsTable::ReadUnsigned(const char *key, uintptr_t *word, const char *module, int line) {
  uint32_t v;
  if (!word || !fns_.ReadUnsigned(key, &v, module, line)) return 0;
  *word = v;
  return 1;
}

int FileOpsTable::ReadFlag(const char *key, intptr_t *word, const char *module, int line) {
  int32_t v;
  if (!word || !fns_.ReadFlag(key, &v, module, line)) return 0;
  *word = v;
  return 1;
}

namespace {

/* Forgets the open file and its data; a file being read is already
   closed, a file being written that was not put in place goes. */
void ResetEngine() {
  g.file = nullptr;
  g.data.Clear();
  g.cur = g.end = 0;
  g.reading = false;
  g.writeFailed = false;
  g.writer.reset();
  InstallNoReaders();
}

/* Closes a file being written and puts it in place, keeping the previous
   file as "<target>.BAK". With `commit` false, or after a failed write, the
   new file goes and the target stays as it was. */
int FinishWrite(bool commit) {
  const bool written = commit && !g.writeFailed;
  bool ok = written && g.writer->Commit();
  if (written && !ok) g.writeError = g.writer->Error();
  if (!ok && g.writer->BackupFailed()) {
    g.backupFailed = g.writer->BackupPath();
    g.backupError = g.writer->Error();
  } else if (ok && g.writer->BackupNotKept()) {
    g.backupFailed = g.writer->BackupPath();
    g.backupError = g.writer->BackupNotKept();
    g.backupWhy = g.writer->BackupNotKeptWhy();
  }
  if (ok) g.written = g.writer->Written(&g.writtenSt, &g.writtenAccess);
  g.writer.reset();
  g.file = nullptr;
  return ok ? 1 : 0;
}

}  // namespace

int CloseProjectFile(void) {
  int ok = 1;
  if (g.file) {
    if (g.reading)
      fclose(g.file);
    else
      ok = FinishWrite(true);
  }
  ResetEngine();
  return ok;
}

int OpenProjectFile(const char *path, int mode, const quonfile::Keeping *keeping) {
  InstallWriters();
  g.backupFailed.clear();
  g.backupError = 0;
  g.backupWhy = 0;
  g.writeError = 0;
  g.standing = false;
  g.written = false;
  g.read = false;
  if (mode != PRJ_OPEN_READ && mode != PRJ_OPEN_WRITE && mode != PRJ_OPEN_WRITE_NEW &&
      mode != PRJ_OPEN_WRITE_OVER)
    return 0;
  /* A write that nobody closed is unfinished: it never replaces its target. */
  if (g.file && !g.reading) FinishWrite(false);
  CloseProjectFile();
  g.layout = PRJ_LAYOUT_NONE;
  if (!path || !*path) return 0;

  if (mode == PRJ_OPEN_READ) {
    FILE *file = FopenPlainFile(path);
    if (!file) return 0;
    size_t size = 0;
    if (!g.data.Load(file, &size)) {
      fclose(file);
      return 0;
    }
    rewind(file);
    g.read = fstat(fileno(file), &g.readSt) == 0 && quonfile::AccessOf(fileno(file), &g.readAccess);
    g.end = size;
    g.cur = 0;
    g.file = file;
    g.reading = true;
    return 1;
  }

  /* The new version goes to a new file beside the target; closing puts it
     in place and keeps the previous version as "<path>.BAK". */
  const ReplacingFile::Backup backup =
      mode == PRJ_OPEN_WRITE_OVER ? ReplacingFile::NO_BACKUP : ReplacingFile::KEEP_BACKUP;
  auto writer = keeping ? std::make_unique<ReplacingFile>(path, backup, *keeping)
                        : std::make_unique<ReplacingFile>(path, backup);
  if (!writer->Stream()) {
    g.writeError = writer->Error();
    g.standing = writer->StandingOwner(&g.standingOwner);
    return 0;
  }
  g.file = writer->Stream();
  g.reading = false;
  g.writeFailed = false;
  g.writer = std::move(writer);
  return 1;
}

bool ProjectFileRead(struct stat *st, quonfile::FileAccess *access) {
  if (!g.read) return false;
  if (st) *st = g.readSt;
  if (access) *access = g.readAccess;
  return true;
}

std::string ProjectBackupFailure(int *error, int *why) {
  if (error) *error = g.backupError;
  if (why) *why = g.backupWhy;
  return g.backupFailed;
}

int ProjectFileStandingOwner(uid_t *owner) {
  if (g.standing && owner) *owner = g.standingOwner;
  return g.standing ? 1 : 0;
}

bool ProjectFileWritten(struct stat *st, quonfile::FileAccess *access) {
  if (!g.written) return false;
  if (st) *st = g.writtenSt;
  if (access) *access = g.writtenAccess;
  return true;
}

int ProjectFileWriteError(void) { return g.writeError; }

int NewProjectFileDescriptor(void) {
  return g.writer && !g.reading ? g.writer->ReopenNewFile() : -1;
}

int WriteProjectHeader(void) {
  if (!g.file || g.reading) return 0;
  if (fseek(g.file, 0, SEEK_SET) != 0) Fail(PRJ_FAIL_WRITE_KEY, __FILE__, __LINE__);
  char header[PRJ_HEADER_SIZE];
  memset(header, ' ', sizeof header);
  memcpy(header, "Quon von Drux", 13);
  memcpy(header + 20, "Version 3", 9);
  memcpy(header + 40, "Release 2", 9);
  PutBytes(header, sizeof header, PRJ_FAIL_WRITE_KEY, __FILE__, __LINE__);
  return 1;
}

int CheckProjectHeader(int *version, int *release) {
  int v = 0, r = 0;
  if (version) *version = 0;
  if (release) *release = 0;
  if (!g.reading) return 0;
  const unsigned char *p = g.data.data();
  size_t size = g.end;
  if (size < 4 || memcmp(p, "Quon", 4) != 0) return 0;
  if (size < kFieldLen) return 0;

  if (memcmp(p, kMagic, kFieldLen) != 0) {
    if (size < kTextMagicLen || memcmp(p, kTextMagic, kTextMagicLen) != 0) return 0;
    g.cur = kTextMagicLen;
    /* "%d.%d\n": a number missing in a damaged file stays 0. */
    long number = 0;
    if (TxtParseNumber(&number)) {
      v = static_cast<int>(number);
      if (g.cur < g.end && g.data[g.cur] == '.') {
        g.cur++;
        if (TxtParseNumber(&number)) r = static_cast<int>(number);
      }
    }
    TxtSkipSpace();
    g.layout = PRJ_LAYOUT_TEXT;
    InstallTextReaders();
  } else {
    if (size < PRJ_HEADER_SIZE) return 0;
    v = FieldDigit(p + 20, "Version", 3, 6);
    r = FieldDigit(p + 40, "Release", 0, 9);
    if (v < 0 || r < 0) return 0;
    g.cur = PRJ_HEADER_SIZE;
    g.layout = PRJ_LAYOUT_BINARY;
    InstallBinaryReaders();
  }
  InstallWriters();
  g.version = v;
  g.release = r;
  if (version) *version = v;
  if (release) *release = r;
  return 1;
}

int CompareProjectVersion(int version, int release) {
  if (version < 3 || (version == 3 && release < 2)) return -1;
  if (version == 3 && release == 2) return 0;
  return 1;
}

int GetProjectFileLayout(void) { return g.layout; }

size_t GetProjectFileRemaining(void) { return g.reading ? Remaining() : 0; }

void AbortProjectRead(int code, const char *module, int line) { Fail(-code, module, line); }

const char *GetProjectErrorModule(void) { return g.errModule.c_str(); }

int GetProjectErrorLine(void) { return g.errLine; }

std::string ProjectFileErrorText(int code) {
  return "Error " + std::to_string(code) + " in line " + std::to_string(g.errLine) + " in " +
         g.errModule;
}

void PrintProjectFileError(int code) {
  printf("%s\n", ProjectFileErrorText(code).c_str());
  fflush(stdout);
}

void DumpProjectTree(PrjRec *prj) {
  if (!prj) {
    printf("ProjectPointer is NULL\n");
    return;
  }
  printf("ProjectName:%s\n", prj->Path ? prj->Path : "(null)");
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) {
    printf("DialogName:%s\n", dlg->Name ? dlg->Name : "(null)");
    DumpContainers(dlg->Containers, 0);
  }
  fflush(stdout);
}
