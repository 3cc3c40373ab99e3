#include "shell/codescan.h"

#include <algorithm>

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsWordStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsWordChar(char c) { return IsWordStart(c) || IsDigit(c); }

/* The length of the line splice at `at`: a backslash, the blanks the
   compiler lets stand before the line's end, and the newline; 0 when there
   is none. */
size_t SpliceAt(std::string_view t, size_t at) {
  if (t[at] != '\\') return 0;
  size_t i = at + 1;
  while (i < t.size() && IsBlank(t[i]) && t[i] != '\n') i++;
  return i < t.size() && t[i] == '\n' ? i + 1 - at : 0;
}

/* The text with its line splices removed, as the compiler reads it before
   anything else, and for each of its characters the place it has in the
   text (one more entry: the text's end). */
struct Spliced {
  std::string text;
  std::vector<size_t> at;
};

Spliced Splice(std::string_view t) {
  Spliced s;
  s.text.reserve(t.size());
  s.at.reserve(t.size() + 1);
  for (size_t i = 0; i < t.size();) {
    if (size_t n = SpliceAt(t, i)) {
      i += n;
      continue;
    }
    s.text += t[i];
    s.at.push_back(i);
    i++;
  }
  s.at.push_back(t.size());
  return s;
}

/* One past the end of the block comment that opens at `at`; the text's end
   when it never closes. */
size_t BlockCommentEnd(std::string_view t, size_t at) {
  size_t close = t.find("*/", at + 2);
  return close == std::string_view::npos ? t.size() : close + 2;
}

size_t LineEnd(std::string_view t, size_t at) {
  size_t nl = t.find('\n', at);
  return nl == std::string_view::npos ? t.size() : nl;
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

/* One past the preprocessor line that starts at `at`: comments and
   literals inside it are its own, so a block comment may carry it over a
   line. */
size_t PreprocessorEnd(std::string_view t, size_t at) {
  size_t i = at + 1;
  while (i < t.size()) {
    char c = t[i];
    const char next = i + 1 < t.size() ? t[i + 1] : '\0';
    if (c == '\n') return i;
    if (c == '/' && next == '*') {
      i = BlockCommentEnd(t, i);
    } else if (c == '/' && next == '/') {
      return LineEnd(t, i);
    } else if (c == '"' || c == '\'') {
      i = LiteralEnd(t, i);
    } else {
      i++;
    }
  }
  return t.size();
}

/* A number runs on over letters, digits, dots and the sign of an exponent;
   in C++ a quote between two of its characters separates digits. */
size_t NumberEnd(std::string_view t, size_t at, bool cpp) {
  size_t i = at + 1;
  while (i < t.size()) {
    char c = t[i];
    if (IsWordChar(c) || c == '.') {
      i++;
    } else if ((c == '+' || c == '-') &&
               (t[i - 1] == 'e' || t[i - 1] == 'E' || t[i - 1] == 'p' || t[i - 1] == 'P')) {
      i++;
    } else if (cpp && c == '\'' && i + 1 < t.size() && IsWordChar(t[i + 1])) {
      i += 2;
    } else {
      break;
    }
  }
  return i;
}

/* The end in the original text of the C++ raw string whose quote stands
   at `quote` there: after ")delimiter\"" (line splices are not undone
   inside it), the text's end when it never closes; 0 when no valid
   delimiter and "(" follow the quote. */
size_t RawStringEnd(std::string_view t, size_t quote) {
  size_t open = quote + 1;
  while (open < t.size() && open - quote <= 17 && !IsBlank(t[open]) &&
         std::string_view("()\\\"").find(t[open]) == std::string_view::npos)
    open++;
  if (open >= t.size() || t[open] != '(' || open - quote > 17) return 0;
  const std::string close = ")" + std::string(t.substr(quote + 1, open - quote - 1)) + "\"";
  size_t at = t.find(close, open + 1);
  return at == std::string_view::npos ? t.size() : at + close.size();
}

bool IsRawPrefix(std::string_view w) {
  return w == "R" || w == "u8R" || w == "uR" || w == "UR" || w == "LR";
}

/* The conditional directives, and what their condition says when it is a
   literal constant. */
enum Directive { DIR_OTHER, DIR_IF, DIR_ELIF, DIR_ELSE, DIR_ENDIF };
enum Condition { COND_UNKNOWN = -1, COND_FALSE = 0, COND_TRUE = 1 };

/* The condition's text without comments and blanks, and without brackets
   around the whole. */
std::string BareCondition(std::string_view c) {
  std::string out;
  for (size_t i = 0; i < c.size();) {
    if (c.compare(i, 2, "/*") == 0) {
      i = BlockCommentEnd(c, i);
    } else if (c.compare(i, 2, "//") == 0) {
      break;
    } else {
      if (!IsBlank(c[i])) out += c[i];
      i++;
    }
  }
  while (out.size() >= 2 && out.front() == '(' && out.back() == ')' &&
         out.find_first_of("()", 1) == out.size() - 1)
    out = out.substr(1, out.size() - 2);
  return out;
}

/* What a condition that is a literal constant says: an integer literal
   (with its suffix), "false", and in C++ "true" (in C "true" is 1 or an
   undefined name, which is 0). Any other condition is not known here. */
Condition Evaluate(std::string_view text, bool cpp) {
  const std::string c = BareCondition(text);
  if (c == "false") return COND_FALSE;
  if (c == "true") return cpp ? COND_TRUE : COND_UNKNOWN;
  if (c.empty() || !IsDigit(c[0])) return COND_UNKNOWN;
  size_t i = 0;
  std::string_view digits = "0123456789";
  if (c.size() > 2 && c[0] == '0' && (c[1] == 'x' || c[1] == 'X')) {
    digits = "0123456789abcdefABCDEF";
    i = 2;
  } else if (c.size() > 2 && c[0] == '0' && (c[1] == 'b' || c[1] == 'B')) {
    digits = "01";
    i = 2;
  }
  bool zero = true;
  const size_t first = i;
  for (; i < c.size() && (digits.find(c[i]) != std::string_view::npos || (cpp && c[i] == '\''));
       i++)
    if (c[i] != '0' && c[i] != '\'') zero = false;
  if (i == first) return COND_UNKNOWN;
  for (; i < c.size(); i++)
    if (std::string_view("uUlL").find(c[i]) == std::string_view::npos) return COND_UNKNOWN;
  return zero ? COND_FALSE : COND_TRUE;
}

/* The directive of the preprocessor line [at, end) and its condition. */
Directive Classify(std::string_view t, size_t at, size_t end, bool cpp, Condition *cond) {
  size_t i = at + 1;
  for (;;) {
    while (i < end && IsBlank(t[i])) i++;
    if (i + 1 < end && t[i] == '/' && t[i + 1] == '*') {
      i = BlockCommentEnd(t, i);
      continue;
    }
    break;
  }
  size_t e = i;
  while (e < end && IsWordChar(t[e])) e++;
  const std::string_view name = t.substr(i, e - i);
  *cond = COND_UNKNOWN;
  if (name == "if" || name == "elif") *cond = Evaluate(t.substr(e, end - e), cpp);
  if (name == "if" || name == "ifdef" || name == "ifndef") return DIR_IF;
  if (name == "elif" || name == "elifdef" || name == "elifndef") return DIR_ELIF;
  if (name == "else") return DIR_ELSE;
  if (name == "endif") return DIR_ENDIF;
  return DIR_OTHER;
}

/* One chain of conditional directives: whether its text counts at all,
   whether one of its branches is surely the one compiled, whether the
   branch now read is, and the token of the directive that opened the
   branch left out (-1 when it is not left out). */
struct Chain {
  bool outerLive;
  bool taken;
  bool live;
  long dead;
};

/* Merges each attribute, from its first token to the bracket that closes
   it, into one token; an attribute that never closes stays as it is. */
void MergeAttributes(std::string_view t, std::vector<CodeToken> *tokens) {
  std::vector<CodeToken> out;
  out.reserve(tokens->size());
  const std::vector<CodeToken> &in = *tokens;
  for (size_t i = 0; i < in.size(); i++) {
    const CodeToken &tok = in[i];
    char open = 0, close = 0;
    size_t from = i;
    const std::string_view w = t.substr(tok.begin, tok.end - tok.begin);
    if (tok.kind == CODE_WORD && (w == "__attribute__" || w == "__attribute")) {
      from = i + 1;
      while (from < in.size() && in[from].kind == CODE_COMMENT) from++;
      if (from < in.size() && IsPunct(t, in[from], '(')) open = '(', close = ')';
    } else if (IsPunct(t, tok, '[') && i + 1 < in.size() && IsPunct(t, in[i + 1], '[')) {
      open = '[', close = ']';
    }
    size_t last = in.size();
    if (open) {
      int depth = 0;
      for (size_t j = from; j < in.size(); j++) {
        if (IsPunct(t, in[j], open)) depth++;
        if (IsPunct(t, in[j], close) && --depth == 0) {
          last = j;
          break;
        }
      }
    }
    if (last < in.size()) {
      out.push_back({CODE_ATTRIBUTE, tok.begin, in[last].end});
      i = last;
    } else {
      out.push_back(tok);
    }
  }
  tokens->swap(out);
}

}  // namespace

CodeScan::CodeScan(std::string_view text, CodeLanguage language) : text_(text) {
  const bool cpp = language == CODE_CPP;
  const Spliced sp = Splice(text);
  const std::string_view s = sp.text;
  std::vector<Chain> chains;
  auto live = [&chains] { return chains.empty() || chains.back().live; };
  /* Ends the branch left out that the chain's directive `tok` closes. */
  auto closeDead = [this](Chain &chain, const CodeToken &tok) {
    if (chain.dead >= 0) tokens_[static_cast<size_t>(chain.dead)].end = tok.begin;
    chain.dead = -1;
  };
  /* Keeps the directive that opens a branch; one left out runs with it. */
  auto openBranch = [this](Chain &chain, const CodeToken &tok) {
    tokens_.push_back(tok);
    if (!chain.live) chain.dead = static_cast<long>(tokens_.size() - 1);
  };
  bool lineStart = true; /* only blanks and comments since the line's start */
  size_t i = 0;
  for (;;) {
    while (i < s.size() && IsBlank(s[i])) {
      if (s[i] == '\n') lineStart = true;
      i++;
    }
    if (i >= s.size()) break;
    const size_t at = i;
    const char c = s[at];
    const char next = at + 1 < s.size() ? s[at + 1] : '\0';
    CodeTokenKind kind = CODE_PUNCT;
    size_t end = at + 1;
    if (c == '/' && next == '*') {
      kind = CODE_COMMENT, end = BlockCommentEnd(s, at);
    } else if (c == '/' && next == '/') {
      kind = CODE_COMMENT, end = LineEnd(s, at);
    } else if (c == '"') {
      kind = CODE_STRING, end = LiteralEnd(s, at);
    } else if (c == '\'') {
      kind = CODE_CHAR, end = LiteralEnd(s, at);
    } else if (c == '#' && lineStart) {
      kind = CODE_PREPROCESSOR, end = PreprocessorEnd(s, at);
    } else if (IsWordStart(c)) {
      kind = CODE_WORD;
      while (end < s.size() && IsWordChar(s[end])) end++;
      if (cpp && end < s.size() && s[end] == '"' && IsRawPrefix(s.substr(at, end - at))) {
        if (size_t raw = RawStringEnd(text, sp.at[end])) {
          kind = CODE_STRING;
          end = static_cast<size_t>(std::lower_bound(sp.at.begin(), sp.at.end(), raw) -
                                    sp.at.begin());
        }
      }
    } else if (IsDigit(c) || (c == '.' && IsDigit(next))) {
      kind = CODE_NUMBER, end = NumberEnd(s, at, cpp);
    }
    if (kind != CODE_COMMENT) lineStart = false;
    i = end;
    const CodeToken tok{kind, sp.at[at], sp.at[end - 1] + 1};
    Condition cond = COND_UNKNOWN;
    const Directive dir = kind == CODE_PREPROCESSOR ? Classify(s, at, end, cpp, &cond) : DIR_OTHER;
    if (dir == DIR_IF) {
      Chain chain{live(), false, false, -1};
      if (chain.outerLive) {
        chain.live = cond != COND_FALSE;
        chain.taken = cond == COND_TRUE;
        openBranch(chain, tok);
      }
      chains.push_back(chain);
    } else if ((dir == DIR_ELIF || dir == DIR_ELSE) && !chains.empty()) {
      Chain &chain = chains.back();
      if (!chain.outerLive) continue;
      closeDead(chain, tok);
      chain.live = !chain.taken && (dir == DIR_ELSE || cond != COND_FALSE);
      if (dir == DIR_ELSE || cond == COND_TRUE) chain.taken = true;
      openBranch(chain, tok);
    } else if (dir == DIR_ENDIF && !chains.empty()) {
      Chain chain = chains.back();
      chains.pop_back();
      if (!chain.outerLive) continue;
      closeDead(chain, tok);
      tokens_.push_back(tok);
    } else if (live()) {
      tokens_.push_back(tok);
    }
  }
  /* A chain without its #endif: what it leaves out runs to the end. */
  for (const Chain &chain : chains)
    if (chain.dead >= 0) tokens_[static_cast<size_t>(chain.dead)].end = text.size();
  MergeAttributes(text, &tokens_);
}

CodeToken CodeScan::Next(size_t from) const {
  auto it = std::lower_bound(tokens_.begin(), tokens_.end(), from,
                             [](const CodeToken &t, size_t at) { return t.begin < at; });
  if (it == tokens_.end()) return {CODE_END, text_.size(), text_.size()};
  return *it;
}

CodeToken CodeScan::NextCode(size_t from) const {
  for (;;) {
    CodeToken tok = Next(from);
    if (tok.kind != CODE_COMMENT && tok.kind != CODE_PREPROCESSOR) return tok;
    from = tok.end;
  }
}

std::string CodeScan::Spelling(const CodeToken &t) const {
  /* A raw string keeps its splices: they are its characters. */
  if (t.kind == CODE_STRING && text_[t.begin] != '"')
    return std::string(text_.substr(t.begin, t.end - t.begin));
  std::string out;
  out.reserve(t.end - t.begin);
  for (size_t i = t.begin; i < t.end;) {
    if (size_t n = SpliceAt(text_, i)) {
      i += n;
      continue;
    }
    out += text_[i++];
  }
  return out;
}
