#include "model/codescan.h"

#include <algorithm>

namespace {

inline bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

inline bool IsWordStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool IsWordChar(char c) { return IsWordStart(c) || IsDigit(c); }

/* The length of the line splice at `at`: a backslash, the blanks the
   compiler lets stand before the line's end, and the newline; 0 when there
   is none. */
size_t SpliceAt(std::string_view t, size_t at) {
  if (t[at] != '\\') return 0;
  size_t i = at + 1;
  while (i < t.size() && IsBlank(t[i]) && t[i] != '\n') i++;
  return i < t.size() && t[i] == '\n' ? i + 1 - at : 0;
}

/* Whether the text holds a line splice: most code texts hold none, and
   are then read as they are. */
bool HasSplice(std::string_view t) {
  for (size_t i = t.find('\\'); i != std::string_view::npos; i = t.find('\\', i + 1))
    if (SpliceAt(t, i)) return true;
  return false;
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

}  // namespace

CodeScan::CodeScan(std::string_view text, CodeLanguage language)
    : text_(text), cpp_(language == CODE_CPP) {
  if (HasSplice(text)) {
    spliced_.reserve(text.size());
    at_.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size();) {
      if (size_t n = SpliceAt(text, i)) {
        i += n;
        continue;
      }
      spliced_ += text[i];
      at_.push_back(i);
      i++;
    }
    /* The place of the end as well: at_ is never empty for a text with a
       splice, which is how the readers tell. */
    at_.push_back(text.size());
  }
  /* Enough for a head: most readers stop there, and the rest grows. */
  tokens_.reserve(64);
}

size_t CodeScan::Index(size_t place) const {
  if (at_.empty()) return place;
  return static_cast<size_t>(std::lower_bound(at_.begin(), at_.end(), place) - at_.begin());
}

bool CodeScan::ReadToken() const {
  const std::string_view s = Spliced();
  size_t i = pos_;
  while (i < s.size() && IsBlank(s[i])) {
    if (s[i] == '\n') lineStart_ = true;
    i++;
  }
  if (i >= s.size()) {
    pos_ = i;
    /* A chain without its #endif: what it leaves out runs to the end. */
    for (const Chain &chain : chains_)
      if (chain.dead >= 0) tokens_[static_cast<size_t>(chain.dead)].end = text_.size();
    chains_.clear();
    ended_ = true;
    return false;
  }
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
  } else if (c == '#' && lineStart_) {
    kind = CODE_PREPROCESSOR, end = PreprocessorEnd(s, at);
  } else if (IsWordStart(c)) {
    kind = CODE_WORD;
    while (end < s.size() && IsWordChar(s[end])) end++;
    if (cpp_ && end < s.size() && s[end] == '"' && IsRawPrefix(s.substr(at, end - at))) {
      if (size_t raw = RawStringEnd(text_, Place(end))) {
        kind = CODE_STRING;
        end = Index(raw);
      }
    }
  } else if (IsDigit(c) || (c == '.' && IsDigit(next))) {
    kind = CODE_NUMBER, end = NumberEnd(s, at, cpp_);
  }
  if (kind != CODE_COMMENT) lineStart_ = false;
  pos_ = end;
  const size_t begin = Place(at), stop = Place(end - 1) + 1;
  Condition cond = COND_UNKNOWN;
  const Directive dir = kind == CODE_PREPROCESSOR ? Classify(s, at, end, cpp_, &cond) : DIR_OTHER;
  if (dir == DIR_OTHER) {
    /* Field by field: a token copied whole right after it was made stalls
       the processor on every token. */
    if (Live()) {
      CodeToken &t = tokens_.emplace_back();
      t.kind = kind, t.begin = begin, t.end = stop;
    }
    return true;
  }
  const CodeToken tok{kind, begin, stop};
  /* Ends the branch left out that the chain's directive `tok` closes. */
  auto closeDead = [this, tok](Chain &chain) {
    if (chain.dead >= 0) tokens_[static_cast<size_t>(chain.dead)].end = tok.begin;
    chain.dead = -1;
  };
  /* Keeps the directive that opens a branch; one left out runs with it. */
  auto openBranch = [this, tok](Chain &chain) {
    tokens_.push_back(tok);
    if (!chain.live) chain.dead = static_cast<long>(tokens_.size() - 1);
  };
  if (dir == DIR_IF) {
    Chain chain{Live(), false, false, -1};
    if (chain.outerLive) {
      chain.live = cond != COND_FALSE;
      chain.taken = cond == COND_TRUE;
      openBranch(chain);
    }
    chains_.push_back(chain);
  } else if ((dir == DIR_ELIF || dir == DIR_ELSE) && !chains_.empty()) {
    Chain &chain = chains_.back();
    if (!chain.outerLive) return true;
    closeDead(chain);
    chain.live = !chain.taken && (dir == DIR_ELSE || cond != COND_FALSE);
    if (dir == DIR_ELSE || cond == COND_TRUE) chain.taken = true;
    openBranch(chain);
  } else if (dir == DIR_ENDIF && !chains_.empty()) {
    Chain chain = chains_.back();
    chains_.pop_back();
    if (!chain.outerLive) return true;
    closeDead(chain);
    tokens_.push_back(tok);
  } else if (Live()) {
    tokens_.push_back(tok);
  }
  return true;
}

size_t CodeScan::Known() const {
  /* While a branch is left out, the directive that opened it, the last
     token read, runs on to the directive that ends the branch. */
  return ended_ || Live() ? tokens_.size() : tokens_.size() - 1;
}

bool CodeScan::Complete(size_t i) const {
  if (i < Known()) return true;
  /* A few tokens more than asked for: reading them in one go costs less
     than a call per token. */
  while (Known() < i + 16 && ReadToken()) {
  }
  return i < Known();
}

bool CodeScan::Produce() const {
  if (!Complete(read_)) return false;
  const std::string_view t = text_;
  const CodeToken tok = tokens_[read_];
  /* An attribute, from its first token to the bracket that closes it, is
     one token; one that never closes stays as it is. */
  char open = 0, close = 0;
  size_t from = read_;
  if (tok.kind == CODE_WORD && t[tok.begin] == '_') {
    const std::string_view w = t.substr(tok.begin, tok.end - tok.begin);
    if (w == "__attribute__" || w == "__attribute") {
      from = read_ + 1;
      while (Complete(from) && tokens_[from].kind == CODE_COMMENT) from++;
      if (Complete(from) && IsPunct(t, tokens_[from], '(')) open = '(', close = ')';
    }
  } else if (IsPunct(t, tok, '[') && Complete(read_ + 1) && IsPunct(t, tokens_[read_ + 1], '[')) {
    open = '[', close = ']';
  }
  size_t last = 0;
  bool closed = false;
  if (open) {
    int depth = 0;
    for (size_t j = from; !closed && Complete(j); j++) {
      if (IsPunct(t, tokens_[j], open)) depth++;
      if (IsPunct(t, tokens_[j], close) && --depth == 0) {
        last = j;
        closed = true;
      }
    }
  }
  /* The tokens given out only ever shrink what was read: they take the
     places of the read ones. */
  if (closed) {
    tokens_[given_++] = {CODE_ATTRIBUTE, tok.begin, tokens_[last].end};
    read_ = last + 1;
  } else {
    tokens_[given_++] = tok;
    read_++;
  }
  return true;
}

CodeToken CodeScan::Next(size_t from) const {
  while ((given_ == 0 || tokens_[given_ - 1].begin < from) && Produce()) {
  }
  /* The readers mostly walk on from the token they had last: the one after
     it answers without a search. */
  size_t i = next_;
  if (i > given_ || (i < given_ && tokens_[i].begin < from) ||
      (i > 0 && tokens_[i - 1].begin >= from)) {
    i = static_cast<size_t>(
        std::lower_bound(tokens_.begin(), tokens_.begin() + static_cast<long>(given_), from,
                         [](const CodeToken &t, size_t at) { return t.begin < at; }) -
        tokens_.begin());
  }
  if (i == given_) return {CODE_END, text_.size(), text_.size()};
  next_ = i + 1;
  return tokens_[i];
}

CodeToken CodeScan::NextCode(size_t from) const {
  for (;;) {
    CodeToken tok = Next(from);
    if (tok.kind != CODE_COMMENT && tok.kind != CODE_PREPROCESSOR) return tok;
    from = tok.end;
  }
}

std::string_view CodeScan::Spelling(const CodeToken &t, std::string *buffer) const {
  const std::string_view raw = text_.substr(t.begin, t.end - t.begin);
  /* A raw string keeps its splices: they are its characters. */
  if (at_.empty() || raw.find('\\') == std::string_view::npos ||
      (t.kind == CODE_STRING && raw[0] != '"'))
    return raw;
  buffer->clear();
  buffer->reserve(raw.size());
  for (size_t i = 0; i < raw.size();) {
    if (size_t n = SpliceAt(raw, i)) {
      i += n;
      continue;
    }
    *buffer += raw[i++];
  }
  return *buffer;
}

std::string CodeScan::Spelling(const CodeToken &t) const {
  std::string buffer;
  const std::string_view spelling = Spelling(t, &buffer);
  if (spelling.data() == buffer.data()) return buffer;
  return std::string(spelling);
}

void CodeScan::AppendSpelling(std::string *out, const CodeToken &t) const {
  std::string buffer;
  out->append(Spelling(t, &buffer));
}

bool CodeScan::Spelled(const CodeToken &t, std::string_view word) const {
  std::string buffer;
  return Spelling(t, &buffer) == word;
}
