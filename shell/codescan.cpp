#include "shell/codescan.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsWordStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsWordChar(char c) { return IsWordStart(c) || IsDigit(c); }

/* One past the end of the block comment that opens at `at`; the text's end
   when it never closes. */
size_t BlockCommentEnd(std::string_view t, size_t at) {
  size_t close = t.find("*/", at + 2);
  return close == std::string_view::npos ? t.size() : close + 2;
}

/* One past the literal that opens with its quote at `at`: the closing quote
   not escaped by a backslash, or the end of its line when it has none (the
   compiler ends it there too, so that it never swallows what follows). */
size_t LiteralEnd(std::string_view t, size_t at) {
  const char quote = t[at];
  for (size_t i = at + 1; i < t.size(); i++) {
    if (t[i] == '\\' && i + 1 < t.size()) {
      i++;
      continue;
    }
    if (t[i] == quote) return i + 1;
    if (t[i] == '\n') return i;
  }
  return t.size();
}

/* Whether only blanks stand between the line's start and `at`. */
bool FirstOnLine(std::string_view t, size_t at) {
  while (at > 0) {
    char c = t[at - 1];
    if (c == '\n') return true;
    if (c != ' ' && c != '\t') return false;
    at--;
  }
  return true;
}

/* One past the preprocessor line that starts at `at`: its line and the
   lines its backslashes continue; comments and literals inside it are its
   own, so a comment may carry it over a line. */
size_t PreprocessorEnd(std::string_view t, size_t at) {
  size_t i = at + 1;
  while (i < t.size()) {
    char c = t[i];
    if (c == '\n') return i;
    if (c == '\\' && i + 1 < t.size() && t[i + 1] == '\n') {
      i += 2;
    } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
      i = BlockCommentEnd(t, i);
    } else if (c == '"' || c == '\'') {
      i = LiteralEnd(t, i);
    } else {
      i++;
    }
  }
  return t.size();
}

size_t NumberEnd(std::string_view t, size_t at) {
  size_t i = at + 1;
  while (i < t.size()) {
    char c = t[i];
    if (IsWordChar(c) || c == '.') {
      i++;
    } else if ((c == '+' || c == '-') &&
               (t[i - 1] == 'e' || t[i - 1] == 'E' || t[i - 1] == 'p' || t[i - 1] == 'P')) {
      i++;
    } else {
      break;
    }
  }
  return i;
}

}  // namespace

CodeToken NextCodeToken(std::string_view t, size_t from) {
  size_t i = from;
  while (i < t.size() && IsBlank(t[i])) i++;
  if (i >= t.size()) return {CODE_END, t.size(), t.size()};
  const char c = t[i];
  const char next = i + 1 < t.size() ? t[i + 1] : '\0';
  if (c == '/' && next == '*') return {CODE_COMMENT, i, BlockCommentEnd(t, i)};
  if (c == '/' && next == '/') {
    size_t nl = t.find('\n', i);
    return {CODE_COMMENT, i, nl == std::string_view::npos ? t.size() : nl};
  }
  if (c == '"') return {CODE_STRING, i, LiteralEnd(t, i)};
  if (c == '\'') return {CODE_CHAR, i, LiteralEnd(t, i)};
  if (c == '#' && FirstOnLine(t, i)) return {CODE_PREPROCESSOR, i, PreprocessorEnd(t, i)};
  if (IsWordStart(c)) {
    size_t e = i + 1;
    while (e < t.size() && IsWordChar(t[e])) e++;
    return {CODE_WORD, i, e};
  }
  if (IsDigit(c) || (c == '.' && IsDigit(next))) return {CODE_NUMBER, i, NumberEnd(t, i)};
  return {CODE_PUNCT, i, i + 1};
}

CodeToken NextCode(std::string_view t, size_t from) {
  for (;;) {
    CodeToken tok = NextCodeToken(t, from);
    if (tok.kind != CODE_COMMENT && tok.kind != CODE_PREPROCESSOR) return tok;
    from = tok.end;
  }
}
