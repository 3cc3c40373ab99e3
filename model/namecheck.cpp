/*
 * Turns free text into names that C code can carry and tests whether given names are usable.
 * Function names come from ProjectFunctionName, which tries the prototype reader first and falls
 * back to a plain scan around the first bracket; FunctionListName and GetFuncName call it with the
 * current project's language. The identifier tests accept ASCII characters only.
 */
#include "model/namecheck.h"

#include "foundation/dbg.h"
#include "model/cbnames.h"
#include "model/funcproto.h"
#include "model/project.h"
#include <cctype>
#include <cstring>
#include <string>

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_'; }

}  // namespace

std::string MakeIdentifierString(const char *text, size_t len) {
  std::string out;
  if (!text || len == 0) return out;
  size_t i = 0;
  if (IsAsciiLetter(text[0]) || text[0] == '_') {
    out += text[0];
    i = 1;
  } else {
    // The index stays at 0 here, so the loop below still looks at the first character: "2nd-item"
    // becomes "_2nditem", and a leading blank leaves just the underscore.
    out += '_';
  }
  for (; i < len; i++)
    if (IsIdentChar(text[i])) out += text[i];
  return out;
}

int IsReservedName(const char *name) {
  static const char *const kReserved[] = {
      "MainShell",        "buf", "n",   "tmpLabelString", "args",
      "PulldownMenu",     "BackgroundPixmap", "XPM", "XBM", "XWD",
      "PushButtonPixmap", "ToggleButtonPixmap"};
  if (!name) return 0;
  for (const char *r : kReserved)
    if (strcmp(name, r) == 0) return NAME_IS_RESERVED;
  return 0;
}

char *MakeIdentifier(const char *text) {
  return DBG_STRDUP(MakeIdentifierString(text, text ? strlen(text) : 0));
}

namespace {

/* The name an older reading gave a code without a head or declaration:
   the last word before the first "(" (a word ends backwards at a blank or
   '*'), or the first word when there is no "("; newlines removed, made an
   identifier. */
std::string FirstBracketName(const char *text) {
  const char *bracket = strchr(text, '(');
  size_t begin, end; /* the name is text[begin, end) */
  // A bracket at the very start has no word before it and takes the other branch: "(a b" yields
  // the word "(a", which becomes "_a".
  if (bracket && bracket > text) {
    // In "void foo (int)" the bracket is at 9; stepping back over the blank gives end 8, the word
    // begins at 5, and "foo" is cut out.
    size_t e = static_cast<size_t>(bracket - text);
    while (e > 0 && text[e - 1] == ' ') e--;
    size_t b = e;
    while (b > 0 && text[b - 1] != ' ' && text[b - 1] != '*') b--;
    begin = b;
    end = e;
  } else {
    size_t b = 0;
    while (text[b] == ' ') b++;
    size_t e = b;
    while (text[e] != '\0' && text[e] != ' ') e++;
    begin = b;
    end = e;
  }
  std::string piece;
  for (size_t i = begin; i < end; i++)
    if (text[i] != '\n') piece += text[i];
  return MakeIdentifierString(piece.c_str(), piece.size());
}

}  // namespace

std::string ProjectFunctionName(const char *text, int lan) {
  if (!text) return std::string();
  const std::string name = FunctionName(text, lan);
  /* A text of comments and directives alone (macros shared with the
     functions after it) names nothing. */
  if (name.empty() && !HoldsCode(text, lan)) return name;
  // An empty name at this point means that the text does hold code, so the bracket scan gets its
  // turn; it never overrides a name read from the head.
  return name.empty() ? FirstBracketName(text) : name;
}

std::string FunctionListName(const char *text) {
  if (!text) return std::string();
  std::string name = ProjectFunctionName(text, ProjectLanguage(GetCurrentProject()));
  if (!name.empty()) return name;
  /* A text without a name is known by its first line that is not blank. */
  for (const char *line = text; *line;) {
    const char *end = strchr(line, '\n');
    if (!end) end = line + strlen(line);
    std::string piece(line, end);
    const size_t first = piece.find_first_not_of(" \t\r\f\v");
    if (first != std::string::npos) {
      const size_t last = piece.find_last_not_of(" \t\r\f\v");
      return piece.substr(first, last - first + 1);
    }
    // On a last line without a newline, end is at the terminating zero, so the loop stops instead
    // of stepping past the text.
    line = *end ? end + 1 : end;
  }
  return std::string();
}

char *GetFuncName(char *text) {
  if (!text) return nullptr;
  // The text must be writable. The bracket scan ends words only at a blank or '*', so in that scan
  // "int\tfoo(" with its tab kept would give "intfoo".
  if (char *bracket = strchr(text, '('))
    for (char *p = text; p < bracket; p++)
      if (*p == '\t') *p = ' ';
  if (text[strspn(text, " ")] == '\0') return nullptr;
  return DBG_STRDUP(ProjectFunctionName(text, ProjectLanguage(GetCurrentProject())));
}

int IsFuncFileName(const char *name) {
  if (!name) return 0;
  size_t len = strlen(name);
  // The length test keeps the pointer inside the text and rules out a bare ".Func"; "a.Func"
  // passes.
  return len > 5 && strcmp(name + len - 5, ".Func") == 0 ? 1 : 0;
}

namespace {

bool AsciiAlnum(unsigned char c) { return c < 128 && isalnum(c); }

}  // namespace

int IsCIdentifier(const char *text) {
  // AsciiAlnum is tested before isdigit, so isdigit is not handed a negative char.
  if (!text || !*text || (*text != '_' && !(AsciiAlnum(*text) && !isdigit(*text)))) return 0;
  for (const char *p = text + 1; *p; p++)
    if (*p != '_' && !AsciiAlnum(static_cast<unsigned char>(*p))) return 0;
  return 1;
}

int IsXtName(const char *text) {
  if (!text || !*text) return 0;
  for (const char *p = text; *p; p++)
    if (*p != '_' && *p != '-' && !AsciiAlnum(static_cast<unsigned char>(*p))) return 0;
  return 1;
}

int IsFileNameSafe(const char *name) {
  if (!name) return 1;
  return name[0] != '.' && !strchr(name, '/');
}
