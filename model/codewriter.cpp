#include "model/codewriter.h"

#include "foundation/dbg.h"
#include "model/project.h"
#include <cctype>
#include <cstdarg>
#include <cstring>
#include <string>

namespace {

int g_line = 1;        /* line of the generated file the next text starts on */
int g_startLine = 1;   /* line on which the most recent text began */
std::string g_watched; /* the word WriteCode looks for, empty for none */
bool g_seen = false;   /* a text since the watch began held it */

/* Identifier characters by plain ranges, whatever the locale. */
bool IsIdentChar(char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsSpace(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }

/* The first whole-identifier occurrence of name in text at or after from;
   the characters around it are judged in the whole text. */
const char *FindIdentifierFrom(const char *text, const char *from, const char *name) {
  const size_t len = strlen(name);
  for (const char *p = strstr(from, name); p; p = strstr(p + 1, name)) {
    if (p > text && IsIdentChar(p[-1])) continue;
    if (IsIdentChar(p[len])) continue;
    return p;
  }
  return nullptr;
}

bool IsCpp() {
  PrjRec *prj = GetCurrentProject();
  return prj && prj->Options && prj->Options->Lan == LAN_CPP;
}

/* A rule line of a comment box; c is its C form around 75 stars. */
void Rule(FILE *file, const char *c) {
  if (IsCpp())
    WriteCode(file, "%s \n", std::string(76, '/').c_str());
  else
    WriteCode(file, c, std::string(75, '*').c_str());
}

}  // namespace

namespace {

/* Whether every conversion of the format is a plain "%s", "%d" or "%%",
   which is what nearly all generated lines use. */
bool PlainConversions(const char *format) {
  for (const char *p = strchr(format, '%'); p; p = strchr(p + 2, '%'))
    if (p[1] != 's' && p[1] != 'd' && p[1] != '%') return false;
  return true;
}

/* The text of a format with plain conversions only, as vsnprintf makes it
   (a null text is "(null)"), appended to out. */
void FormatPlain(std::string &out, const char *format, va_list ap) {
  for (const char *p = format;;) {
    const char *conv = strchr(p, '%');
    if (!conv) {
      out.append(p);
      return;
    }
    out.append(p, static_cast<size_t>(conv - p));
    if (conv[1] == 's') {
      const char *text = va_arg(ap, const char *);
      out.append(text ? text : "(null)");
    } else if (conv[1] == 'd') {
      char digits[16];
      const int n = snprintf(digits, sizeof digits, "%d", va_arg(ap, int));
      out.append(digits, static_cast<size_t>(n));
    } else {
      out.push_back('%');
    }
    p = conv + 2;
  }
}

}  // namespace

int WriteCode(FILE *file, const char *format, ...) {
  int start = g_startLine = g_line;
  if (!format) return start;
  /* One buffer for every text: it grows to the longest and stays. */
  static std::string text;
  text.clear();
  va_list ap;
  va_start(ap, format);
  if (PlainConversions(format)) {
    FormatPlain(text, format, ap);
  } else {
    va_list again;
    va_copy(again, ap);
    const int n = vsnprintf(nullptr, 0, format, again);
    va_end(again);
    if (n < 0) {
      va_end(ap);
      return start;
    }
    text.resize(static_cast<size_t>(n) + 1);
    vsnprintf(&text[0], text.size(), format, ap);
    text.resize(static_cast<size_t>(n));
  }
  va_end(ap);
  const char *begin = text.data(), *end = begin + text.size();
  for (const char *p = begin; (p = static_cast<const char *>(memchr(p, '\n', end - p))); p++) g_line++;
  if (!g_seen && !g_watched.empty() && FindIdentifierFrom(begin, begin, g_watched.c_str())) g_seen = true;
  if (file) fwrite(begin, 1, text.size(), file);
  return start;
}

int WriteCodeLine(void) { return g_line; }

int WriteCodeStartLine(void) { return g_startLine; }

void WriteCodeReset(void) { g_line = g_startLine = 1; }

void SetCodeLine(int line) { g_line = g_startLine = line; }

void WatchCodeWord(const char *word) {
  g_watched = word ? word : "";
  g_seen = false;
}

int CodeWordSeen(void) { return g_seen ? 1 : 0; }

const char *NameCast(void) { return IsCpp() ? "(char *) " : ""; }

const char *PixmapDataCast(void) { return IsCpp() ? "(char **) " : ""; }

const char *CommentOpen(void) { return IsCpp() ? "//" : "/*"; }

const char *CommentClose(void) { return IsCpp() ? "" : "*/"; }

const char *CommentPrefix(void) { return IsCpp() ? "//" : " *"; }

void CommentRuleOpen(FILE *file) { Rule(file, "/%s \n"); }

void CommentRuleMiddle(FILE *file) { Rule(file, " %s \n"); }

void CommentRuleClose(FILE *file) { Rule(file, " %s/\n"); }

void CommentLine(FILE *file, const char *text) {
  if (!text) text = "";
  if (IsCpp())
    WriteCode(file, "  // %s \n", text);
  else
    WriteCode(file, "  /* %s */ \n", text);
}

char *CodeReturnType(const char *text) {
  const char *paren = text ? strchr(text, '(') : nullptr;
  if (!paren || paren == text) return DBG_STRDUP("int");
  /* Backwards from the "(": white space, the name, white space (then the
     end of the type), stars and the white space before them; reaching the
     text's first character on the way means there is no type. */
  long c = paren - text - 1;
  while (c > 0 && IsSpace(text[c])) c--;
  while (c > 0 && !IsSpace(text[c]) && text[c] != '*') c--;
  while (c > 0 && IsSpace(text[c])) c--;
  if (c <= 0) return DBG_STRDUP("int");
  const long end = c;
  if (text[c] == '*') {
    while (c > 0 && text[c] == '*') c--;
    while (c > 0 && IsSpace(text[c])) c--;
    if (c <= 0) return DBG_STRDUP("int");
  }
  while (c > 0 && !IsSpace(text[c - 1])) c--;
  return DBG_STRDUP(std::string(text + c, static_cast<size_t>(end - c + 1)));
}

char *CodeParameterList(const char *text) {
  const char *open = text ? strchr(text, '(') : nullptr;
  if (!open) return DBG_STRDUP("void");
  int depth = 1;
  for (const char *p = open + 1; *p; p++) {
    if (*p == '(') depth++;
    if (*p == ')' && --depth == 0)
      return DBG_STRDUP(std::string(open + 1, static_cast<size_t>(p - open - 1)));
  }
  return DBG_STRDUP("void");
}

const char *CodeFindIdentifier(const char *text, const char *name) {
  if (!text) return nullptr;
  if (!name || !*name) return text;
  return FindIdentifierFrom(text, text, name);
}

char *CodeReplaceIdentifier(char *text, const char *oldId, const char *newId) {
  if (!text || !oldId || !*oldId) return text;
  if (!newId) newId = "";
  const size_t oldLen = strlen(oldId);
  std::string out;
  const char *from = text;
  bool replaced = false;
  for (const char *hit; (hit = FindIdentifierFrom(text, from, oldId)) != nullptr;) {
    out.append(from, static_cast<size_t>(hit - from));
    out += newId;
    from = hit + oldLen;
    replaced = true;
  }
  if (!replaced) return text;
  out += from;
  char *result = DbgStrdup(out.c_str(), __FILE__, __LINE__);
  DbgFree(text, __FILE__, __LINE__);
  return result;
}
