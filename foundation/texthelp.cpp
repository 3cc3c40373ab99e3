#include "foundation/texthelp.h"

#include "foundation/dbg.h"
#include "runtime/replacefile.h"

#include <Xm/TextF.h>
#include <Xm/XQuon.h>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

char *NewText(const std::string &s, const char *file = __FILE__, int line = __LINE__) {
  char *t = static_cast<char *>(DbgMalloc(s.size() + 1, file, line));
  if (t) memcpy(t, s.c_str(), s.size() + 1);
  return t;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsIdentChar(unsigned char c) { return isalnum(c) || c == '_'; }

/* A part [begin, end) of a Makefile's text. */
struct Span {
  size_t begin, end;
};

/* Where make's comment begins in the line [begin, end): the first '#'
   that no backslash escapes; `end` when there is none. */
size_t CommentStart(const std::string &text, size_t begin, size_t end) {
  for (size_t i = begin; i < end; i++) {
    if (text[i] == '\\' && i + 1 < end) {
      i++;
      continue;
    }
    if (text[i] == '#') return i;
  }
  return end;
}

/* Whether the line [begin, end) assigns the variable LIBS. */
bool AssignsLibs(const std::string &text, size_t begin, size_t end) {
  size_t i = begin;
  while (i < end && IsBlank(text[i])) i++;
  if (text.compare(i, 4, "LIBS") != 0) return false;
  for (i += 4; i < end && IsBlank(text[i]); i++) {
  }
  for (const char *op : {"=", ":=", "::=", ":::=", "+=", "?=", "!="}) {
    const size_t n = strlen(op);
    if (i + n <= end && text.compare(i, n, op) == 0) return true;
  }
  return false;
}

/* Where `word` stands whole inside the span, from `from` on; npos when
   nowhere. */
size_t FindInSpan(const std::string &text, const Span &span, const std::string &word, size_t from) {
  return std::string_view(text).substr(0, span.end).find(word, from);
}

bool SpanHolds(const std::string &text, const Span &span, const std::string &word) {
  return FindInSpan(text, span, word, span.begin) != std::string::npos;
}

/* The parts of a Makefile's text that make its link line: the LIBS lines
   (a line continued by a backslash with the lines that continue it, up to
   make's comment) when one of them names "-lXquon "; otherwise every line
   that is not a comment. A comment never takes part. */
std::vector<Span> LinkLineSpans(const std::string &text) {
  std::vector<Span> libs, lines;
  bool anchored = false;
  for (size_t begin = 0; begin < text.size();) {
    size_t end = begin;
    for (;;) {
      end = text.find('\n', end);
      if (end == std::string::npos) {
        end = text.size();
        break;
      }
      if (end > begin && text[end - 1] == '\\') {
        end++;
        continue;
      }
      break;
    }
    size_t first = begin;
    while (first < end && IsBlank(text[first])) first++;
    if (first < end && text[first] != '#') {
      if (AssignsLibs(text, begin, end)) {
        libs.push_back(Span{begin, CommentStart(text, begin, end)});
        anchored = anchored || SpanHolds(text, libs.back(), "-lXquon ");
      }
      /* A recipe line is the shell's: a '#' there is no comment of make. */
      lines.push_back(Span{begin, text[begin] == '\t' ? end : CommentStart(text, begin, end)});
    }
    begin = end + 1;
  }
  return anchored ? libs : lines;
}

/* The text with `insert` after every `after` inside the spans. */
std::string InsertAfterEach(const std::string &text, const std::vector<Span> &spans,
                            const std::string &after, const std::string &insert) {
  std::string out;
  size_t pos = 0;
  for (const Span &span : spans) {
    for (size_t hit = FindInSpan(text, span, after, span.begin); hit != std::string::npos;
         hit = FindInSpan(text, span, after, hit + after.size())) {
      out.append(text, pos, hit + after.size() - pos);
      out += insert;
      pos = hit + after.size();
    }
  }
  out.append(text, pos, std::string::npos);
  return out;
}

/* Blanks out every `word` inside the spans. */
void BlankEach(std::string *text, const std::vector<Span> &spans, const std::string &word) {
  for (const Span &span : spans)
    for (size_t hit = FindInSpan(*text, span, word, span.begin); hit != std::string::npos;
         hit = FindInSpan(*text, span, word, hit + word.size()))
      text->replace(hit, word.size(), word.size(), ' ');
}

bool LinkLineHoldsWord(const std::string &text, const std::vector<Span> &spans,
                       const std::string &word) {
  for (const Span &span : spans)
    if (SpanHolds(text, span, word)) return true;
  return false;
}

}  // namespace

const char *PathBaseName(const char *path) {
  if (!path || !*path) return nullptr;
  const char *slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

char *PathBaseName(char *path) {
  return const_cast<char *>(PathBaseName(static_cast<const char *>(path)));
}

char *PathDirName(const char *path) {
  if (!path || !*path) return nullptr;
  const char *slash = strrchr(path, '/');
  if (!slash) return nullptr;
  return NewText(std::string(path, static_cast<size_t>(slash - path) + 1));
}

char *StripPrjSuffix(char *name) {
  if (!name) return nullptr;
  size_t n = strlen(name);
  while (n >= 4 && strcmp(name + n - 4, ".prj") == 0) {
    n -= 4;
    name[n] = '\0';
  }
  return name;
}

char *CapitalizeName(char *name) {
  if (!name || !*name) return name;
  unsigned char *p = reinterpret_cast<unsigned char *>(name);
  size_t from;
  if (isupper(p[0]) && islower(p[1])) {
    p[1] = static_cast<unsigned char>(toupper(p[1]));
    from = 2;
  } else {
    p[0] = static_cast<unsigned char>(toupper(p[0]));
    from = 1;
  }
  for (size_t i = from; p[i]; i++) p[i] = static_cast<unsigned char>(tolower(p[i]));
  if (char *dot = strchr(name, '.')) *dot = '\0';
  return name;
}

char *PrefixString(const char *text, const char *prefix) {
  if (!text && !prefix) return nullptr;
  if (!prefix) return NewText(text);
  if (!text) return NewText(prefix);
  if (strstr(text, prefix)) return NewText(text);
  return NewText(std::string(prefix) + text);
}

char *TrimBlanks(const char *text) {
  if (!text) return nullptr;
  const char *b = text;
  while (IsBlank(*b)) b++;
  const char *e = b + strlen(b);
  while (e > b && IsBlank(e[-1])) e--;
  return NewText(std::string(b, static_cast<size_t>(e - b)));
}

int IsBlankText(const char *text) {
  if (!text) return 1;
  for (; *text; text++)
    if (!IsBlank(*text)) return 0;
  return 1;
}

int CountNewlines(const char *text) {
  int n = 0;
  if (text)
    for (; *text; text++)
      if (*text == '\n') n++;
  return n;
}

std::string FileFirstText(const std::string &path, const std::string &what) {
  std::string said = OneLineText(what);
  while (!said.empty() && (said.back() == ':' || said.back() == ' ')) said.pop_back();
  return path + ": " + said;
}

std::string OneLineText(const std::string &text) {
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t first = text.find_first_not_of(" \t", start);
    if (first != std::string::npos && first < end) {
      size_t last = text.find_last_not_of(" \t", end - 1);
      if (!out.empty()) out += ' ';
      out += text.substr(first, last + 1 - first);
    }
    start = end + 1;
  }
  return out;
}

int IsTrueText(const char *text) {
  return text && (strcmp(text, "TRUE") == 0 || strcmp(text, "True") == 0);
}

char *ReplacePatterns(const char *text, const char *const *patterns,
                      const char *const *replacements) {
  if (!text || !*text) return nullptr;
  std::string out;
  for (const char *p = text; *p;) {
    bool replaced = false;
    for (size_t i = 0; patterns && patterns[i]; i++) {
      size_t n = strlen(patterns[i]);
      if (n && strncmp(p, patterns[i], n) == 0) {
        const char *r = replacements ? replacements[i] : nullptr;
        if (r) out += r;
        p += n;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += *p++;
  }
  return NewText(out);
}

void WriteCString(FILE *file, const char *text) {
  if (!file) return;
  fputc('"', file);
  for (const char *p = text; p && *p; p++) {
    if (*p == '"' || *p == '\\')
      fprintf(file, "\\%c", *p);
    else
      fprintf(file, "%c", *p);
  }
  fputs("\"\n", file);
}

char *ReadCString(const char **cursor, const char *end, const char *file, int line) {
  if (!cursor || !*cursor || !end || *cursor >= end || **cursor != '"') return nullptr;
  std::string out;
  const char *p = *cursor + 1;
  for (;;) {
    if (p >= end) return nullptr;
    if (*p == '\\') {
      if (p + 1 >= end) return nullptr;
      out += p[1];
      p += 2;
      continue;
    }
    if (*p == '"') break;
    out += *p++;
  }
  p++; /* closing quote */
  if (p >= end || *p != '\n') return nullptr;
  char *t = NewText(out, file, line);
  if (t) *cursor = p + 1;
  return t;
}

char *ReadCString(char **cursor, const char *end, const char *file, int line) {
  if (!cursor) return nullptr;
  const char *c = *cursor;
  char *t = ReadCString(&c, end, file, line);
  *cursor = const_cast<char *>(c);
  return t;
}

int GetPathKind(const char *path) {
  struct stat st;
  if (!path || stat(path, &st) != 0) return PATH_MISSING;
  return S_ISREG(st.st_mode) ? PATH_REGULAR : PATH_OTHER;
}

int OpenPlainFile(const char *path, int flags) { return quonfile::OpenPlainFile(path, flags); }

FILE *FopenPlainFile(const char *path) { return quonfile::FopenPlainFile(path); }

bool ReadWholeText(const char *path, std::string *data) {
  return ReadTextUpTo(path, SIZE_MAX - 1, data);
}

bool ReadTextUpTo(const char *path, size_t limit, std::string *data) {
  data->clear();
  FILE *f = path && *path ? FopenPlainFile(path) : nullptr;
  if (!f) return false;
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || static_cast<unsigned long long>(st.st_size) > limit) {
    fclose(f);
    return false;
  }
  /* The file may grow while it is read: no more than one byte past the
     limit is read to tell. */
  std::vector<char> chunk(65536);
  size_t n;
  while (data->size() <= limit &&
         (n = fread(chunk.data(), 1, std::min(chunk.size(), limit + 1 - data->size()), f)) > 0)
    data->append(chunk.data(), n);
  const bool read = !ferror(f) && data->size() <= limit;
  fclose(f);
  if (!read) data->clear();
  return read;
}

char *ReadWholeFile(const char *path, size_t *length) {
  if (length) *length = 0;
  std::string data;
  if (!ReadWholeText(path, &data)) return nullptr;
  char *t = static_cast<char *>(DbgMalloc(data.size() + 1, __FILE__, __LINE__));
  if (!t) return nullptr;
  memcpy(t, data.data(), data.size());
  t[data.size()] = '\0';
  if (length) *length = data.size();
  return t;
}

XmString *ReadIdentifierList(const char *path, int *count) {
  if (count) *count = 0;
  size_t size = 0;
  char *data = ReadWholeFile(path, &size);
  if (!data) return nullptr;
  std::vector<std::string> names;
  bool anyNewline = false;
  for (size_t i = 0; i < size; i++) {
    if (data[i] != '\n') continue;
    anyNewline = true;
    size_t b = i;
    while (b > 0 && data[b - 1] != '\n' && IsIdentChar(static_cast<unsigned char>(data[b - 1]))) b--;
    if (b < i) names.emplace_back(data + b, i - b);
  }
  DbgFree(data, __FILE__, __LINE__);
  if (!anyNewline) return nullptr;

  std::stable_sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
    const char *pa = a.c_str(), *pb = b.c_str();
    return CompareNoCase(&pa, &pb) < 0;
  });
  std::vector<std::string> unique;
  for (const std::string &n : names)
    if (unique.empty() || unique.back() != n) unique.push_back(n);

  XmString *list = static_cast<XmString *>(
      DbgMalloc((unique.size() ? unique.size() : 1) * sizeof(XmString), __FILE__, __LINE__));
  if (!list) return nullptr;
  for (size_t i = 0; i < unique.size(); i++)
    list[i] = QStringCreate(const_cast<char *>(unique[i].c_str()));
  if (count) *count = static_cast<int>(unique.size());
  return list;
}

char *LinkWithZelv(const char *text) {
  if (!text) return nullptr;
  std::string s = text;
  const std::vector<Span> spans = LinkLineSpans(s);
  if (!LinkLineHoldsWord(s, spans, "-lXquon ")) return nullptr;
  BlankEach(&s, spans, "-lZelv ");
  return NewText(InsertAfterEach(s, spans, "-lXquon ", " -lZelv "));
}

char *LinkAfterXquon(const char *text, const char *option) {
  if (!text) return nullptr;
  const std::string s = text;
  const std::vector<Span> spans = LinkLineSpans(s);
  if (!LinkLineHoldsWord(s, spans, "-lXquon ")) return nullptr;
  return NewText(InsertAfterEach(s, spans, "-lXquon ", std::string(" ") + (option ? option : "")));
}

void LinkWithoutZelv(char *text) {
  if (!text) return;
  std::string s = text;
  BlankEach(&s, LinkLineSpans(s), "-lZelv ");
  memcpy(text, s.data(), s.size());
}

int LinkLineHolds(const char *text, const char *word) {
  if (!text || !word || !*word) return 0;
  const std::string s = text;
  return LinkLineHoldsWord(s, LinkLineSpans(s), word) ? 1 : 0;
}

/* ---- sorting ------------------------------------------------------------ */

namespace {

/* Byte comparison of the texts of two compound strings; a string without
   a text counts as the empty text. */
int CompareXmStrings(XmString a, XmString b) {
  char *ta = nullptr;
  char *tb = nullptr;
  if (a) XmStringGetLtoR(a, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &ta);
  if (b) XmStringGetLtoR(b, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &tb);
  int r = strcmp(ta ? ta : "", tb ? tb : "");
  XtFree(ta);
  XtFree(tb);
  return r;
}

/* Stable: items that compare equal keep their order. n log n comparisons,
   so a dialog's list of thousands of names sorts at once. */
template <typename T, typename Compare>
void StableSort(T *items, int count, Compare compare) {
  if (!items || count < 2) return;
  std::stable_sort(items, items + count, [&](T a, T b) { return compare(a, b) < 0; });
}

}  // namespace

void SortXmStrings(XmString *items, int count) { StableSort(items, count, CompareXmStrings); }

void SortStrings(char **items, int count) {
  StableSort(items, count,
             [](const char *a, const char *b) { return strcmp(a ? a : "", b ? b : ""); });
}

XmString *NewXmStringArray(const std::vector<const char *> &texts) {
  if (texts.empty()) return nullptr;
  XmString *list =
      static_cast<XmString *>(DbgMalloc(texts.size() * sizeof(XmString), __FILE__, __LINE__));
  if (!list) return nullptr;
  for (size_t i = 0; i < texts.size(); i++)
    list[i] = XmStringCreate(const_cast<char *>(texts[i] ? texts[i] : ""),
                             const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  return list;
}

int CompareNoCase(const void *a, const void *b) {
  const unsigned char *x = *static_cast<const unsigned char *const *>(a);
  const unsigned char *y = *static_cast<const unsigned char *const *>(b);
  for (;; x++, y++) {
    int cx = toupper(*x), cy = toupper(*y);
    if (cx != cy || !cx) return cx - cy;
  }
}

char *GetDateString(void) {
  /* The names of ctime, whatever the locale. */
  static const char kDays[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static char buf[64];
  time_t now = time(nullptr);
  struct tm tm;
  if (!localtime_r(&now, &tm) || tm.tm_wday < 0 || tm.tm_wday > 6 || tm.tm_mon < 0 ||
      tm.tm_mon > 11) {
    buf[0] = '\0';
    return buf;
  }
  snprintf(buf, sizeof buf, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[tm.tm_wday],
           kMonths[tm.tm_mon], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
           tm.tm_year + 1900);
  return buf;
}

std::string XmStringPlainText(XmString value) {
  std::string text;
  if (!value) return text;
  char *plain = static_cast<char *>(
      XmStringUnparse(value, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
  if (plain) {
    text = plain;
    XtFree(plain);
  }
  return text;
}

std::string XmStringResourceText(Widget w, const char *resource) {
  if (!w) return std::string();
  XmString value = nullptr;
  XtVaGetValues(w, resource, &value, nullptr);
  std::string text = XmStringPlainText(value);
  if (value) XmStringFree(value);
  return text;
}

std::string TextFieldText(Widget field) {
  std::string out;
  if (char *text = field ? XmTextFieldGetString(field) : nullptr) {
    out = text;
    XtFree(text);
  }
  return out;
}
