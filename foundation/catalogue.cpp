/*
 * Keeps one table of message rows, each with an id, a name, and texts and help texts in two
 * languages, and answers lookups from it. The table is either the compiled-in array or rows parsed
 * from a catalogue file; a common row view hides the difference from lookups and writers. The
 * first lookup installs the built-in table when none is in place, and an installed table stays
 * until the reset for testing, so a catalogue file has to be read before any lookup. Rows can be
 * claimed and changed only when they came from a file. All functions share one state object,
 * without locking.
 */
#include "foundation/catalogue.h"

#include "foundation/dbg.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// One row of a catalogue. Absent texts (possible in a table read from a
// file) are null.
struct CatalogEntry {
  int id;  // 0 marks a free row
  const char *name;
  const char *text[2];
  const char *help[2];
};

#include "catalogue_table.inc"

// A table read from a catalogue file owns its texts.
struct FileRow {
  int id = 0;
  std::string name;
  std::string text[2];
  std::string help[2];
  // The flags tell an absent text from an empty one, which the string alone cannot. A line "@0 5
  // @#" followed by a newline gives a text that is present but empty, and Row answers it as ""
  // rather than null.
  bool has_text[2] = {false, false};
  bool has_help[2] = {false, false};
};

struct CatalogueState {
  // Once true, both ReadLanguageFile and ParseLanguageFile answer LANGFILE_OK without reading
  // anything, whichever table is in place.
  bool installed = false;
  int language = 0;
  std::string names[2] = {"English", "Deutsch"};
  int languages = 0;  // as announced by a catalogue file
  // Either the built-in table or rows read from a file. The rows of a file
  // never move (a deque grows at its end in place), so that texts handed
  // out stay where they are while rows are claimed.
  const CatalogEntry *builtin = nullptr;
  int builtin_count = 0;
  std::deque<FileRow> file_rows;
  bool from_file = false;
  // Texts handed out by pointer that are not stored in the table: the
  // answers for unknown ids and the expanded line-break forms. Node-based,
  // so the pointers stay valid.
  std::map<long, std::string> undef_text, undef_help;
  // The language is part of the key because one id expands to a different text in each language.
  std::map<std::pair<int, long>, std::string> expanded;
};

// The static local is built at the first call, so a lookup made from another file's static
// initialiser still finds a constructed state.
CatalogueState &State() {
  static CatalogueState state;
  return state;
}

void InstallBuiltin() {
  CatalogueState &s = State();
  s.builtin = messages;
  s.builtin_count = MsgAnz;
  s.from_file = false;
  s.names[0] = "English";
  s.names[1] = "Deutsch";
  s.installed = true;
}

// Row view of the installed table: id, name and the four texts (null when
// absent).
struct RowView {
  int id;
  const char *name;
  const char *text[2];
  const char *help[2];
};

int RowCount() {
  CatalogueState &s = State();
  return s.from_file ? static_cast<int>(s.file_rows.size()) : s.builtin_count;
}

// The view holds pointers into the table, not copies: a pointer taken from it outlives the view,
// but not a change to the row's text. The index is not checked and must lie in 0 to RowCount() -
// 1.
RowView Row(int i) {
  CatalogueState &s = State();
  if (!s.from_file) {
    const CatalogEntry &e = s.builtin[i];
    return {e.id, e.name, {e.text[0], e.text[1]}, {e.help[0], e.help[1]}};
  }
  const FileRow &r = s.file_rows[i];
  RowView v{r.id, r.name.c_str(), {nullptr, nullptr}, {nullptr, nullptr}};
  for (int l = 0; l < 2; l++) {
    if (r.has_text[l]) v.text[l] = r.text[l].c_str();
    if (r.has_help[l]) v.help[l] = r.help[l].c_str();
  }
  return v;
}

// Index of the first row with the id; -1 when there is none. Free rows
// (id 0) never match.
int FindRow(long id) {
  // RowCount and Row read whatever table is in place, so one must be installed before the scan
  // starts.
  ReadLanguageFile(0);
  if (id == 0) return -1;
  int n = RowCount();
  for (int i = 0; i < n; i++)
    if (Row(i).id == id) return i;
  return -1;
}

// The language indexes the arrays unchecked; SetLanguage and GetMessageRaw let only 0 and 1
// through. Null means either no such row or a row without that text.
const char *Stored(long id, int language, bool help) {
  int i = FindRow(id);
  if (i < 0) return nullptr;
  RowView v = Row(i);
  return help ? v.help[language] : v.text[language];
}

const char *Lookup(long id, bool help) {
  CatalogueState &s = State();
  const char *t = Stored(id, s.language, help);
  if (t) return t;
  // Each unknown id gets its substitute once and keeps it, so repeated lookups answer the same
  // pointer. Id 77 gives "UNDEF MSG 77" as a text and two blanks followed by 77 as a help text.
  // The two forms differ, hence two maps.
  std::map<long, std::string> &undef = help ? s.undef_help : s.undef_text;
  auto it = undef.find(id);
  if (it == undef.end()) {
    char buf[64];
    snprintf(buf, sizeof buf, "%s %ld", help ? " " : "UNDEF MSG", id);
    it = undef.emplace(id, buf).first;
  }
  return it->second.c_str();
}

// Backslash-n pairs become newline characters; any other backslash pair is
// kept, as is a backslash at the end.
std::string ExpandLineBreaks(const char *text) {
  std::string out;
  for (const char *p = text; *p; p++) {
    if (*p == '\\' && p[1] == 'n') {
      out += '\n';
      p++;
    } else if (*p == '\\' && p[1]) {
      out += p[0];
      out += p[1];
      p++;
    } else {
      out += *p;
    }
  }
  return out;
}

char *CopyBounded(const char *text, char *buf, size_t size) {
  if (!buf || size == 0) return buf;
  // A text that does not fit is cut, and the result is terminated in either case: "Hello" with
  // size 5 copies four bytes and gives "Hell".
  size_t n = strlen(text);
  if (n >= size) n = size - 1;
  memcpy(buf, text, n);
  buf[n] = '\0';
  return buf;
}

// ---- catalogue file ---------------------------------------------------------

// Splits the file into lines: a line's value runs up to its newline or to
// the end of the file.
std::vector<std::string> SplitLines(const std::string &data) {
  std::vector<std::string> lines;
  size_t pos = 0;
  // A newline at the very end of the data adds no empty last line: "a\nb\n" and "a\nb" both give
  // two lines. ParseCatalogue has to look at the data itself to tell them apart.
  while (pos < data.size()) {
    size_t nl = data.find('\n', pos);
    if (nl == std::string::npos) {
      lines.push_back(data.substr(pos));
      break;
    }
    lines.push_back(data.substr(pos, nl - pos));
    pos = nl + 1;
  }
  return lines;
}

// Reads a decimal number (optional sign, leading blanks skipped) at *p.
bool ReadNumber(const char *&p, long &value) {
  while (*p == ' ' || *p == '\t') p++;
  const char *start = p;
  char *end = nullptr;
  errno = 0;
  long v = strtol(start, &end, 10);
  // No digits or an overflow counts as failure and leaves the value untouched. Only success moves
  // p behind the number, ready for the next field.
  if (end == start || errno == ERANGE) return false;
  value = v;
  p = end;
  return true;
}

// Parses the contents of a catalogue file into rows; answers a status.
int ParseCatalogue(const std::string &data, std::deque<FileRow> &rows, std::string names[2],
                   int &languages) {
  std::vector<std::string> lines = SplitLines(data);
  size_t ln = 0;
  // Line 1: number of languages and the two names.
  if (ln >= lines.size()) return LANGFILE_NO_LANGUAGES;
  {
    // The line "2 English Deutsch" gives count 2 and the two words. Both names are required
    // whatever the count says, and they end at a blank or tab, so a name cannot contain one.
    const char *p = lines[ln].c_str();
    long count = 0;
    if (!ReadNumber(p, count) || count == 0) return LANGFILE_NO_LANGUAGES;
    std::string words[2];
    for (int w = 0; w < 2; w++) {
      while (*p == ' ' || *p == '\t') p++;
      const char *start = p;
      while (*p && *p != ' ' && *p != '\t') p++;
      words[w].assign(start, p);
      if (words[w].empty()) return LANGFILE_CORRUPT;
      if (words[w].size() > LANGFILE_MAX_NAME) return LANGFILE_NAME_TOO_LONG;
    }
    languages = static_cast<int>(count);
    names[0] = words[0];
    names[1] = words[1];
    ln++;
  }
  // Line 2: number of entries.
  if (ln >= lines.size()) return LANGFILE_CORRUPT;
  long count = 0;
  {
    const char *p = lines[ln].c_str();
    // Zero entries are accepted and give an empty table. Lines after the announced number of
    // entries are not looked at.
    if (!ReadNumber(p, count) || count < 0) return LANGFILE_CORRUPT;
    if (count > LANGFILE_MAX_ENTRIES) return LANGFILE_TOO_MANY;
    ln++;
  }
  rows.clear();
  for (long e = 0; e < count; e++) {
    if (ln >= lines.size()) return LANGFILE_CORRUPT;
    FileRow row;
    // The whole line is the name, whatever it starts with. Only the lines after it are tested for
    // "@", and the first one without it is the next entry's name.
    row.name = lines[ln++];
    while (ln < lines.size() && !lines[ln].empty() && lines[ln][0] == '@') {
      // The last text line counts only when the file has its newline or more.
      bool last = ln + 1 == lines.size() && data.back() != '\n';
      const std::string &line = lines[ln++];
      // For "@0 12 @#Hello" the numbers 0 and 12 are read, the search finds the second "@", the
      // "#" selects a text, and "Hello" is the value. With "@@" in place of "@#" it would be a
      // help text.
      const char *p = line.c_str() + 1;
      long language = 0, id = 0;
      if (!ReadNumber(p, language) || !ReadNumber(p, id)) return LANGFILE_CORRUPT;
      if (language != 0 && language != 1) return LANGFILE_CORRUPT;
      // The id is read as a long but stored as an int, so values outside the 32-bit range are
      // refused before the cast can change them.
      if (id < -2147483647L - 1 || id > 2147483647L) return LANGFILE_CORRUPT;
      // The id comes from the text lines alone: an entry without any keeps id 0 and becomes a free
      // row, and the last line decides when several disagree.
      row.id = static_cast<int>(id);
      const char *at = strchr(p, '@');
      if (!at) return LANGFILE_CORRUPT;
      at++;
      // The file ending right after the "@" or right after the selector
      // breaks the format; an empty value before a newline does not.
      if (*at == '\0') return LANGFILE_CORRUPT;
      // Only "@" is tested; any other selector character makes the value a text. A repeated line
      // for the same language and kind replaces the earlier value.
      bool help = *at == '@';
      at++;
      if (*at == '\0' && last) return LANGFILE_CORRUPT;
      int l = static_cast<int>(language);
      if (help) {
        row.help[l] = at;
        row.has_help[l] = true;
      } else {
        row.text[l] = at;
        row.has_text[l] = true;
      }
    }
    rows.push_back(std::move(row));
  }
  return LANGFILE_OK;
}

// Null, empty and all-blank texts count as blank; a tab does not.
bool IsBlankText(const char *t) {
  if (!t) return true;
  for (; *t; t++)
    if (*t != ' ') return false;
  return true;
}

void WriteCString(FILE *f, const char *t) {
  fputc('"', f);
  for (; *t; t++) {
    // Escaping the backslash keeps the stored pair of backslash and n as two characters when the
    // literal is compiled, so it still reaches ExpandLineBreaks as a pair.
    if (*t == '"' || *t == '\\') fputc('\\', f);
    fputc(*t, f);
  }
  fputc('"', f);
}

}  // namespace

// ---- lookups ----------------------------------------------------------------

const char *GetMessage(long id) { return Lookup(id, false); }

const char *GetMessageHelp(long id) { return Lookup(id, true); }

const char *GetMessageNl(long id) {
  CatalogueState &s = State();
  const char *text = Lookup(id, false);
  // The expansion is kept because the caller gets a bare pointer. The substitute for an unknown id
  // is expanded and kept in the same way.
  auto key = std::make_pair(s.language, id);
  auto it = s.expanded.find(key);
  if (it == s.expanded.end()) it = s.expanded.emplace(key, ExpandLineBreaks(text)).first;
  return it->second.c_str();
}

char *GetMessage(long id, char *buf, size_t size) { return CopyBounded(GetMessage(id), buf, size); }

// Expands afresh and leaves the cache alone: the result goes into the caller's buffer, and the
// temporary string lives until the copy is done.
char *GetMessageNl(long id, char *buf, size_t size) {
  return CopyBounded(ExpandLineBreaks(GetMessage(id)).c_str(), buf, size);
}

char *GetMessageHelp(long id, char *buf, size_t size) {
  return CopyBounded(GetMessageHelp(id), buf, size);
}

// ---- languages --------------------------------------------------------------

void SetLanguage(int index) {
  ReadLanguageFile(0);
  // Any other index is ignored and the current language stays.
  if (index == 0 || index == 1) State().language = index;
}

int GetLanguage(void) { return State().language; }

char *GetLanguageName(int index) {
  ReadLanguageFile(0);
  if (index != 0 && index != 1) return nullptr;
  // The caller owns the copy and releases it with DbgFree.
  return DbgStrdup(State().names[index].c_str(), __FILE__, __LINE__);
}

void FreeLanguage(void) {}

// ---- installing a table -----------------------------------------------------

int ReadLanguageFile(int mode) {
  CatalogueState &s = State();
  if (s.installed) return LANGFILE_OK;
  // Every mode but 1 means the built-in table. The lookups pass 0, so a call with mode 1 has an
  // effect only if it comes before all of them.
  if (mode != 1) {
    InstallBuiltin();
    return LANGFILE_OK;
  }
  const char *dir = getenv("QUON");
  std::string path = std::string(dir ? dir : QUON_DEFAULT_INSTALL_DIR) + "/data/LANGUAGE.DAT";
  int status = ParseLanguageFile(path.c_str());
  if (status != LANGFILE_OK) {
    // Every failure status of ParseLanguageFile has a format, so the pointer is not null here. The
    // output is flushed and the process then ends with status 1.
    printf(LanguageFileStatusFormat(status), path.c_str());
    fflush(stdout);
    DbgExit(1, __FILE__, __LINE__);
  }
  return status;
}

int ParseLanguageFile(const char *path) {
  CatalogueState &s = State();
  if (s.installed) return LANGFILE_OK;
  if (!path) return LANGFILE_BAD_NAME;
  struct stat st;
  if (stat(path, &st) != 0) return errno == ENOENT ? LANGFILE_NOT_EXIST : LANGFILE_STAT_ERROR;
  if (st.st_size == 0) return LANGFILE_EMPTY;
  FILE *f = fopen(path, "rb");
  if (!f) return LANGFILE_BAD_NAME;
  std::string data;
  // Parsing fills locals only. A file that fails halfway leaves the state as it was, and a later
  // call can still install a table.
  std::deque<FileRow> rows;
  std::string names[2];
  int languages = 0;
  int status = LANGFILE_OK;
  try {
    char chunk[8192];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) data.append(chunk, n);
    // The size was checked before the file was opened; a read that delivers nothing all the same
    // is reported as empty too.
    if (data.empty()) {
      status = LANGFILE_EMPTY;
    } else {
      status = ParseCatalogue(data, rows, names, languages);
    }
  } catch (const std::bad_alloc &) {
    status = LANGFILE_NO_MEMORY;
  }
  fclose(f);
  if (status != LANGFILE_OK) return status;
  s.file_rows = std::move(rows);
  s.names[0] = names[0];
  s.names[1] = names[1];
  s.languages = languages;
  s.from_file = true;
  s.builtin = nullptr;
  s.builtin_count = 0;
  s.installed = true;
  return LANGFILE_OK;
}

// Each format takes the path as its one argument. LANGFILE_OK and unknown values answer null,
// which must not reach printf.
const char *LanguageFileStatusFormat(int status) {
  switch (status) {
    case LANGFILE_BAD_NAME: return "ReadLanguageFile() : ERROR : Filename wrong. Filename '%s'\n";
    case LANGFILE_STAT_ERROR: return "ReadLanguageFile() : ERROR : Stat error. Filename '%s'\n";
    case LANGFILE_NO_MEMORY:
      return "ReadLanguageFile() : ERROR : Not enought memory. Filename '%s'\n";
    case LANGFILE_CORRUPT: return "ReadLanguageFile() : ERROR : Corrupt File. Filename '%s'\n";
    case LANGFILE_NOT_EXIST: return "ReadLanguageFile() : ERROR : File not exist. Filename '%s'\n";
    case LANGFILE_EMPTY: return "ReadLanguageFile() : ERROR : File is Empty. Filename '%s'\n";
    case LANGFILE_NO_LANGUAGES: return "ReadLanguageFile() : ERROR : No Languages. Filename '%s'\n";
    case LANGFILE_TOO_MANY:
      return "ReadLanguageFile() : ERROR : Too many entries. Filename '%s'\n";
    case LANGFILE_NAME_TOO_LONG:
      return "ReadLanguageFile() : ERROR : Language name too long. Filename '%s'\n";
    default: return nullptr;
  }
}

// ---- writers ----------------------------------------------------------------

int WriteLanguageFile(const char *path) {
  ReadLanguageFile(0);
  if (!path) return 1;
  FILE *f = fopen(path, "w");
  if (!f) return 1;
  CatalogueState &s = State();
  s.languages = 2;
  fprintf(f, "%d %s %s\n", 2, s.names[0].c_str(), s.names[1].c_str());
  // Free rows are not written, so the number of used rows is needed first: the reader takes
  // exactly as many entries as the second line announces.
  int n = RowCount(), used = 0;
  for (int i = 0; i < n; i++)
    if (Row(i).id != 0) used++;
  fprintf(f, "%d\n", used);
  for (int i = 0; i < n; i++) {
    RowView v = Row(i);
    if (v.id == 0) continue;
    fprintf(f, "%s\n", v.name);
    bool any = false;
    for (int l = 0; l < 2; l++) {
      // Blank texts get no line and read back as absent, which makes Lookup answer its substitute
      // for them.
      if (!IsBlankText(v.text[l])) {
        fprintf(f, "@%d %ld @#%s\n", l, static_cast<long>(v.id), v.text[l]);
        any = true;
      }
      if (!IsBlankText(v.help[l])) {
        fprintf(f, "@%d %ld @@%s\n", l, static_cast<long>(v.id), v.help[l]);
        any = true;
      }
    }
    // The id travels on the text lines: a row whose texts are all blank
    // gets its English text line all the same, or it would read back as a
    // free row.
    if (!any)
      fprintf(f, "@0 %ld @#%s\n", static_cast<long>(v.id), v.text[0] ? v.text[0] : "");
  }
  // The error flag must be read before fclose ends the stream. The result of fclose counts as
  // well, since buffered data may only be written then.
  int err = ferror(f);
  if (fclose(f) != 0 || err) return 1;
  return 0;
}

int WriteLanguageHeader(const char *path, const char *header_path) {
  ReadLanguageFile(0);
  if (!path) return 1;
  std::string header;
  if (header_path) {
    header = header_path;
  } else {
    std::string p(path);
    size_t slash = p.rfind('/');
    // The header lands beside the first file: "out/ids.h" gives "out/languageMsg.h", and a path
    // without a slash gives "languageMsg.h" in the current directory.
    header = (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + "languageMsg.h";
  }
  FILE *f = fopen(path, "w");
  if (!f) return 1;
  int n = RowCount();
  for (int i = 0; i < n; i++) {
    RowView v = Row(i);
    if (v.id != 0) fprintf(f, "#define %s %ldL\n", v.name, static_cast<long>(v.id));
  }
  int err = ferror(f);
  if (fclose(f) != 0 || err) return 1;

  // The file of defines is complete and closed by now, so it stays behind when the header cannot
  // be opened.
  FILE *h = fopen(header.c_str(), "w");
  if (!h) {
    printf("Can't open %s\n", header.c_str());
    return 1;
  }
  fputs("static HELP_TYPE messages[] = {\n", h);
  int written = 0;
  for (int i = 0; i < n; i++) {
    RowView v = Row(i);
    if (v.id == 0) continue;
    // The separator goes before every row but the first written one. Testing the loop index
    // instead would print a stray comma when the table starts with a free row.
    if (written) fputs(",\n", h);
    fprintf(h, "{%ld, ", static_cast<long>(v.id));
    WriteCString(h, v.name);
    fputs(", {", h);
    for (int l = 0; l < 2; l++) {
      if (l) fputs(", ", h);
      // Unlike in the catalogue file, blank texts are replaced here, so each array element in the
      // header is a string literal.
      WriteCString(h, IsBlankText(v.text[l]) ? "Undef Msg" : v.text[l]);
    }
    fputs("}, {", h);
    for (int l = 0; l < 2; l++) {
      if (l) fputs(", ", h);
      WriteCString(h, IsBlankText(v.help[l]) ? " " : v.help[l]);
    }
    fputs("}}", h);
    written++;
  }
  fprintf(h, "\n};\nstatic int MsgAnz=%d;\n", written);
  err = ferror(h);
  if (fclose(h) != 0 || err) return 1;
  return 0;
}

// ---- entries ----------------------------------------------------------------

long GetMessageId(const char *name) {
  ReadLanguageFile(0);
  if (!name) return 0;
  int n = RowCount();
  for (int i = 0; i < n; i++) {
    RowView v = Row(i);
    if (v.id != 0 && strcmp(v.name, name) == 0) return v.id;
  }
  return 0;
}

const char *GetMessageName(long id) {
  int i = FindRow(id);
  // The name pointer leads into the table, so it stays usable after the temporary view is gone.
  return i < 0 ? nullptr : Row(i).name;
}

int GetMessageCount(void) {
  ReadLanguageFile(0);
  int n = RowCount(), used = 0;
  for (int i = 0; i < n; i++)
    if (Row(i).id != 0) used++;
  return used;
}

// The index counts used rows only, while FindMessageRow counts free ones too. With the ids 5, 0, 9
// in the table, index 1 answers 9, but FindMessageRow(9) answers 2.
long GetMessageIdAt(int index) {
  ReadLanguageFile(0);
  if (index < 0) return 0;
  int n = RowCount();
  for (int i = 0; i < n; i++) {
    RowView v = Row(i);
    if (v.id == 0) continue;
    if (index-- == 0) return v.id;
  }
  return 0;
}

// Answers null for an absent text instead of the substitute GetMessage would give, so a caller can
// tell the two cases apart.
const char *GetMessageRaw(long id, int language, int help) {
  if (language != 0 && language != 1) return nullptr;
  return Stored(id, language, help != 0);
}

int FindMessageRow(long id) { return FindRow(id); }

int FindMessageRowByName(const char *name) {
  ReadLanguageFile(0);
  if (!name) return -1;
  int n = RowCount();
  for (int i = 0; i < n; i++) {
    RowView v = Row(i);
    if (v.id != 0 && strcmp(v.name, name) == 0) return i;
  }
  return -1;
}

long ClaimMessageRow(const char *name) {
  ReadLanguageFile(0);
  CatalogueState &s = State();
  // Names stay unique among used rows. A free row may bear the same name without blocking the
  // claim, because the search skips it.
  if (!s.from_file || !name || FindMessageRowByName(name) >= 0) return 0;
  long top = 0;
  FileRow *free_row = nullptr;
  for (FileRow &r : s.file_rows) {
    // The new id is one above the highest in use, and the first free row is reused: ids 3, 0, 7
    // put id 8 into the second row. Negative ids do not count, as top starts at 0.
    if (r.id > top) top = r.id;
    if (r.id == 0 && !free_row) free_row = &r;
  }
  // One more than this would not fit the row's int.
  if (top >= 2147483647L) return 0;
  if (!free_row) {
    if (s.file_rows.size() >= static_cast<size_t>(LANGFILE_MAX_ENTRIES)) return 0;
    s.file_rows.emplace_back();
    free_row = &s.file_rows.back();
  }
  *free_row = FileRow();
  // The row was reset just before, so a reused one keeps no old name or texts. It has no texts
  // until SetMessageTexts supplies them.
  free_row->id = static_cast<int>(top + 1);
  free_row->name = name;
  return top + 1;
}

int SetMessageTexts(long id, const CatalogueTexts *texts) {
  CatalogueState &s = State();
  int i = FindRow(id);
  if (i < 0 || !s.from_file || !texts) return -1;
  FileRow &r = s.file_rows[i];
  // A null name keeps the old one, whereas a null text removes the stored text and makes it
  // absent.
  if (texts->name) r.name = texts->name;
  for (int l = 0; l < 2; l++) {
    r.has_text[l] = texts->text[l] != nullptr;
    r.text[l] = texts->text[l] ? texts->text[l] : "";
    r.has_help[l] = texts->help[l] != nullptr;
    r.help[l] = texts->help[l] ? texts->help[l] : "";
  }
  // Expanded forms handed out for this id no longer match the row.
  for (int l = 0; l < 2; l++) s.expanded.erase(std::make_pair(l, id));
  return 0;
}

// Hands out pointers into the table, not copies; the caller must not free them. It works on the
// built-in table as well, unlike SetMessageTexts.
int GetMessageTexts(long id, CatalogueTexts *texts) {
  int i = FindRow(id);
  if (i < 0 || !texts) return -1;
  RowView v = Row(i);
  texts->name = v.name;
  for (int l = 0; l < 2; l++) {
    texts->text[l] = v.text[l];
    texts->help[l] = v.help[l];
  }
  return 0;
}

// Clearing the rows and maps ends every text pointer handed out from them. The next lookup
// installs the built-in table again, with language 0.
void ResetLanguageForTesting(void) {
  CatalogueState &s = State();
  s.installed = false;
  s.language = 0;
  s.names[0] = "English";
  s.names[1] = "Deutsch";
  s.languages = 0;
  s.builtin = nullptr;
  s.builtin_count = 0;
  s.file_rows.clear();
  s.from_file = false;
  s.undef_text.clear();
  s.undef_help.clear();
  s.expanded.clear();
}
