#include "model/funcproto.h"

#include "model/cbnames.h"
#include "model/codescan.h"
#include "model/headscan.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

using namespace headscan;

const CodeToken kNoToken{CODE_END, 0, 0};

/* A head: from `start` over its declarator, whose first "(" is at `open`,
   to `close` (one past the declarator's last ")" or "]"), in C++ on over
   what may follow it to `end`. */
struct Head {
  size_t start = 0, open = 0, close = 0, end = 0;
};

bool Opens(std::string_view t, const CodeToken &tok) {
  return IsPunct(t, tok, '(') || IsPunct(t, tok, '[') || IsPunct(t, tok, '{');
}

bool Closes(std::string_view t, const CodeToken &tok) {
  return IsPunct(t, tok, ')') || IsPunct(t, tok, ']') || IsPunct(t, tok, '}');
}

/* Words a bracket follows that never name a function. */
bool NeverAName(const CodeScan &s, const CodeToken &word) {
  return OneOf(s, word, {"sizeof",     "alignof",       "_Alignof",      "__alignof__",
                         "alignas",    "_Alignas",      "decltype",      "typeof",
                         "__typeof__", "__typeof",      "static_assert", "_Static_assert",
                         "__declspec", "noexcept",      "throw",         "asm",
                         "__asm__",    "__asm",         "operator",      "return",
                         "if",         "while",         "for",           "switch",
                         "_Generic",   "__extension__", "_Pragma"});
}

/* The ">" that closes the template parameter list opening at `open`. */
CodeToken AfterAngles(const CodeScan &s, const CodeToken &open) {
  const std::string_view t = s.Text();
  int angles = 0, depth = 0;
  for (CodeToken tok = open; tok.kind != CODE_END; tok = s.NextCode(tok.end)) {
    if (Opens(t, tok)) depth++;
    if (Closes(t, tok)) depth--;
    if (depth == 0 && IsPunct(t, tok, '<')) angles++;
    if (depth == 0 && IsPunct(t, tok, '>') && --angles == 0) return tok;
  }
  return {CODE_END, t.size(), t.size()};
}

/* Whether the "(" at `open`, named by `word`, may open a function's head
   that starts at `start`: not in a typedef nor after an "=" of its
   declaration (an initialiser, a C++ alias), not a C++ qualified name (a
   member or a namespace's function is declared in its class or namespace)
   nor a destructor, and not a list that starts with a literal (C++ direct
   initialisation). */
bool MayBeHead(const CodeScan &s, bool cpp, size_t start, const CodeToken &word, size_t open) {
  const std::string_view t = s.Text();
  if (NeverAName(s, word)) return false;
  int depth = 0;
  CodeToken before = kNoToken, last = kNoToken; /* the two code tokens before the word */
  for (CodeToken tok = s.NextCode(start); tok.kind != CODE_END && tok.begin < word.begin;
       tok = s.NextCode(tok.end)) {
    if (tok.kind == CODE_WORD && s.Spelled(tok, "typedef")) return false;
    if (cpp && tok.kind == CODE_WORD && s.Spelled(tok, "template")) {
      const CodeToken angle = s.NextCode(tok.end);
      if (IsPunct(t, angle, '<')) tok = AfterAngles(s, angle);
      if (tok.kind == CODE_END) return false;
    } else if (Opens(t, tok)) {
      depth++;
    } else if (Closes(t, tok)) {
      depth--;
    } else if (depth == 0 && IsPunct(t, tok, '=')) {
      return false;
    }
    before = last;
    last = tok;
  }
  if (cpp && (IsPunct(t, last, '~') || (IsPunct(t, last, ':') && IsPunct(t, before, ':'))))
    return false;
  const CodeToken first = s.NextCode(open + 1);
  return first.kind != CODE_NUMBER && first.kind != CODE_STRING && first.kind != CODE_CHAR;
}

/* One past the last ")" or "]" of the declarator whose first "(" is at
   `open`: a function that answers a function pointer has two lists;
   kNone when a bracket never closes. */
size_t DeclaratorEnd(const CodeScan &s, size_t open) {
  const std::string_view t = s.Text();
  int depth = 0;
  for (CodeToken tok = s.NextCode(open); tok.kind != CODE_END; tok = s.NextCode(tok.end)) {
    if (IsPunct(t, tok, '(') || IsPunct(t, tok, '[')) depth++;
    if ((IsPunct(t, tok, ')') || IsPunct(t, tok, ']')) && --depth == 0) {
      const CodeToken next = s.NextCode(tok.end);
      if (!IsPunct(t, next, '(') && !IsPunct(t, next, '[')) return tok.end;
    }
  }
  return kNone;
}

/* One past what C++ lets follow the declarator that ends at `close`:
   attributes, an exception specification, a trailing return type. */
size_t TrailerEnd(const CodeScan &s, size_t close) {
  const CodeToken stop = AfterTrailer(s, close - 1, true);
  size_t end = close;
  for (CodeToken tok = s.NextCode(close); tok.kind != CODE_END && tok.begin < stop.begin;
       tok = s.NextCode(tok.end))
    end = tok.end;
  return end;
}

/* Whether a body follows the head that ends at `end`: its "{" (in C after
   the K&R declarations of its parameters, each up to its ";"), or in C++
   a function try block. */
bool HasBody(const CodeScan &s, bool cpp, size_t end) {
  const std::string_view t = s.Text();
  const CodeToken after = s.NextCode(end);
  if (IsPunct(t, after, '{')) return true;
  if (cpp) return after.kind == CODE_WORD && s.Spelled(after, "try");
  if (after.kind != CODE_WORD) return false;
  int depth = 0;
  bool declared = false; /* a declaration ended just before */
  for (CodeToken tok = after; tok.kind != CODE_END; tok = s.NextCode(tok.end)) {
    if (depth == 0 && IsPunct(t, tok, '{')) return declared;
    if (depth == 0 && (IsPunct(t, tok, '=') || IsPunct(t, tok, '}'))) return false;
    declared = depth == 0 && IsPunct(t, tok, ';');
    if (IsPunct(t, tok, '(') || IsPunct(t, tok, '[')) depth++;
    if ((IsPunct(t, tok, ')') || IsPunct(t, tok, ']')) && depth > 0) depth--;
  }
  return false;
}

/* The head of the first function the code defines, else of the first it
   declares; none when it holds neither. */
std::optional<Head> FindHead(const CodeScan &s, bool cpp) {
  std::optional<Head> defined, declared;
  VisitBrackets(s, [&](size_t start, const CodeToken &word, size_t open) {
    if (word.kind != CODE_WORD || !MayBeHead(s, cpp, start, word, open)) return false;
    Head h{start, open, DeclaratorEnd(s, open), 0};
    /* A bracket that never closes runs to the text's end. */
    if (h.close == kNone) return true;
    h.end = cpp ? TrailerEnd(s, h.close) : h.close;
    if (HasBody(s, cpp, h.end)) {
      defined = h;
      return true;
    }
    if (!declared) declared = h;
    return false;
  });
  return defined ? defined : declared;
}

/* Whether the head's first "(" groups its declarator ("int (*pick(int))",
   "int (f)(int)") rather than opening its parameter list. */
bool Groups(const CodeScan &s, size_t open) {
  const std::string_view t = s.Text();
  const CodeToken next = s.NextCode(open + 1);
  if (IsPunct(t, next, '*') || IsPunct(t, next, '&') || IsPunct(t, next, '^') ||
      IsPunct(t, next, '('))
    return true;
  if (next.kind != CODE_WORD) return false;
  const CodeToken close = s.NextCode(next.end);
  if (!IsPunct(t, close, ')')) return false;
  const CodeToken after = s.NextCode(close.end);
  return IsPunct(t, after, '(') || IsPunct(t, after, '[');
}

/* Calls `list` with the places of the "(" and ")" of each parameter list
   of the declarator [open, close): a list follows the name, a ")" or a
   "]"; the brackets that group the declarator and those of an array's
   bound are none. */
template <class List>
void ParameterLists(const CodeScan &s, size_t open, size_t close, List list) {
  const std::string_view t = s.Text();
  CodeToken prev = kNoToken;
  for (CodeToken tok = s.NextCode(open); tok.kind != CODE_END && tok.begin < close;) {
    bool params = false;
    if (IsPunct(t, tok, '(')) {
      params = tok.begin == open
                   ? !Groups(s, open)
                   : (prev.kind == CODE_WORD &&
                      !OneOf(s, prev, {"const", "volatile", "restrict", "__restrict"})) ||
                         IsPunct(t, prev, ')') || IsPunct(t, prev, ']');
    }
    if (params || IsPunct(t, tok, '[')) {
      const CodeToken end = ClosingBracket(s, tok);
      if (end.kind == CODE_END) return;
      if (params) list(tok.begin, end.begin);
      prev = end;
      tok = s.NextCode(end.end);
      continue;
    }
    prev = tok;
    tok = s.NextCode(tok.end);
  }
}

/* Whether the token is an "=" of its own, not one of "==", "<=", "+=" and
   the like. */
bool Assigns(const CodeScan &s, const CodeToken &tok, const CodeToken &prev) {
  const std::string_view t = s.Text();
  if (!IsPunct(t, tok, '=')) return false;
  if (prev.kind == CODE_PUNCT && prev.end == tok.begin &&
      std::string_view("=!<>+-*/%&|^").find(t[prev.begin]) != std::string_view::npos)
    return false;
  const CodeToken next = s.NextCode(tok.end);
  return !(IsPunct(t, next, '=') && next.begin == tok.end);
}

/* Where the default that follows the "=" `eq` ends: at the "," after it
   or at the list's ")" at `close`. With `angles` a "<" after a word opens
   template arguments, whose commas are their own; where such a "<" finds
   no ">" it was a comparison. */
size_t DefaultEnd(const CodeScan &s, const CodeToken &eq, size_t close, bool angles) {
  const std::string_view t = s.Text();
  int depth = 0, angle = 0;
  CodeToken prev = eq;
  for (CodeToken tok = s.NextCode(eq.end); tok.kind != CODE_END && tok.begin < close;
       tok = s.NextCode(tok.end)) {
    if (Opens(t, tok)) {
      depth++;
    } else if (Closes(t, tok)) {
      depth--;
    } else if (depth == 0 && angles && IsPunct(t, tok, '<') && prev.kind == CODE_WORD) {
      angle++;
    } else if (depth == 0 && angle > 0 && IsPunct(t, tok, '>')) {
      angle--;
    } else if (depth == 0 && angle == 0 && IsPunct(t, tok, ',')) {
      return tok.begin;
    }
    prev = tok;
  }
  return angles && angle > 0 ? DefaultEnd(s, eq, close, false) : close;
}

/* The parameter list [open, close] (of a function or a template) with
   the defaults of its parameters left out. */
std::string WithoutDefaults(const CodeScan &s, size_t open, size_t close) {
  const std::string_view t = s.Text();
  std::string out;
  size_t from = open;
  int depth = 0;
  CodeToken prev = s.NextCode(open);
  for (CodeToken tok = s.NextCode(open + 1); tok.kind != CODE_END && tok.begin < close;) {
    if (Opens(t, tok)) {
      depth++;
    } else if (Closes(t, tok)) {
      depth--;
    } else if (depth == 0 && Assigns(s, tok, prev)) {
      out.append(t.substr(from, prev.end - from));
      from = DefaultEnd(s, tok, close, true);
      if (from == close) break;
      tok = s.NextCode(from);
    }
    prev = tok;
    tok = s.NextCode(tok.end);
  }
  out.append(t.substr(from, close + 1 - from));
  return out;
}

/* The head as its prototype declares it, without the ";". */
std::string HeadText(const CodeScan &s, const Head &h, int style) {
  const std::string_view t = s.Text();
  std::string out;
  size_t from = h.start;
  auto replace = [&](size_t open, size_t close, const std::string &with) {
    out.append(t.substr(from, open - from));
    out += with;
    from = close + 1;
  };
  /* A template's parameters may not be given their defaults twice either. */
  for (CodeToken tok = s.NextCode(h.start); style == 3 && tok.begin < h.open;
       tok = s.NextCode(tok.end)) {
    const CodeToken angle = s.NextCode(tok.end);
    if (tok.kind != CODE_WORD || !s.Spelled(tok, "template") || !IsPunct(t, angle, '<')) continue;
    const CodeToken close = AfterAngles(s, angle);
    if (close.kind == CODE_END || close.begin >= h.open) break;
    replace(angle.begin, close.begin, WithoutDefaults(s, angle.begin, close.begin));
    tok = close;
  }
  if (style == 1 || style == 3) {
    ParameterLists(s, h.open, h.close, [&](size_t open, size_t close) {
      replace(open, close, style == 1 ? std::string("()") : WithoutDefaults(s, open, close));
    });
  }
  out.append(t.substr(from, h.end - from));
  return out;
}

enum Directive { DIR_OTHER, DIR_IF, DIR_ELSE, DIR_ENDIF };

Directive DirectiveOf(std::string_view line) {
  size_t i = 1;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
  const std::string_view name = line.substr(i);
  if (name.compare(0, 2, "if") == 0) return DIR_IF;
  if (name.compare(0, 4, "elif") == 0 || name.compare(0, 4, "else") == 0) return DIR_ELSE;
  if (name.compare(0, 5, "endif") == 0) return DIR_ENDIF;
  return DIR_OTHER;
}

/* A conditional or a linkage block open at the head. */
struct Opener {
  bool linkage = false;
  std::vector<std::string> directives; /* a conditional's, so far */
  /* A linkage block's: the conditionals it opened in that closed before
     the head (its "}" closes in them as well), the outermost first, and
     its text from "extern" to "{". */
  std::vector<std::vector<std::string>> around;
  size_t from = 0, to = 0;
};

/* The conditionals and linkage blocks open at `start`, the outermost
   first. */
std::vector<Opener> OpenAt(const CodeScan &s, size_t start) {
  const std::string_view t = s.Text();
  std::vector<Opener> open;
  auto conditional = [&open] {
    auto last =
        std::find_if(open.rbegin(), open.rend(), [](const Opener &o) { return !o.linkage; });
    return last == open.rend() ? open.end() : std::prev(last.base());
  };
  int depth = 0;
  CodeToken word = kNoToken, before = kNoToken; /* the two code tokens before */
  for (CodeToken tok = s.Next(0); tok.kind != CODE_END && tok.end <= start; tok = s.Next(tok.end)) {
    if (tok.kind == CODE_COMMENT) continue;
    if (tok.kind == CODE_PREPROCESSOR) {
      std::string_view text = t.substr(tok.begin, tok.end - tok.begin);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
      const Directive d = DirectiveOf(text);
      const auto chain = conditional();
      if (d == DIR_IF) {
        open.emplace_back().directives.emplace_back(text);
      } else if (d == DIR_ELSE && chain != open.end()) {
        chain->directives.emplace_back(text);
      } else if (d == DIR_ENDIF && chain != open.end()) {
        for (auto inner = chain + 1; inner != open.end(); ++inner)
          inner->around.insert(inner->around.begin(), chain->directives);
        open.erase(chain);
      }
      word = before = kNoToken;
      continue;
    }
    const bool linkage =
        std::any_of(open.begin(), open.end(), [](const Opener &o) { return o.linkage; });
    if (depth == 0 && IsPunct(t, tok, '{') && word.kind == CODE_STRING &&
        before.kind == CODE_WORD && s.Spelled(before, "extern")) {
      Opener &block = open.emplace_back();
      block.linkage = true;
      block.from = before.begin;
      block.to = tok.end;
    } else if (depth == 0 && IsPunct(t, tok, '}') && linkage) {
      auto last =
          std::find_if(open.rbegin(), open.rend(), [](const Opener &o) { return o.linkage; });
      open.erase(std::prev(last.base()));
    } else if (Opens(t, tok)) {
      depth++;
    } else if (Closes(t, tok) && depth > 0) {
      depth--;
    }
    before = word;
    word = tok;
  }
  return open;
}

/* What closes the openers after the prototype, the innermost first. */
std::string Closers(const std::vector<Opener> &open) {
  std::string out;
  for (auto o = open.rbegin(); o != open.rend(); ++o) {
    if (!o->linkage) {
      out += "\n#endif";
      continue;
    }
    for (const std::vector<std::string> &chain : o->around)
      for (const std::string &directive : chain) out += "\n" + directive;
    out += "\n}";
    for (size_t i = 0; i < o->around.size(); i++) out += "\n#endif";
  }
  return out;
}

/* Whether the word is a keyword of the style's language, or one of the
   compiler's own spellings of one. */
bool Keyword(std::string_view w, int style) {
  static const std::unordered_set<std::string_view> kSpellings = {
      "__inline",     "__inline__",    "__restrict", "__restrict__", "__const",
      "__volatile__", "__extension__", "__signed__", "__typeof__"};
  return IsLanguageKeyword(w, style) || kSpellings.count(w) != 0;
}

/* Whether the code before the head names a word of the head that is no
   keyword: what it declares there may be what the head needs. */
bool NeedsCodeBefore(const CodeScan &s, const Head &h, int style) {
  std::unordered_set<std::string> words;
  std::string buffer;
  for (CodeToken tok = s.NextCode(h.start); tok.kind != CODE_END && tok.begin < h.end;
       tok = s.NextCode(tok.end)) {
    if (tok.kind != CODE_WORD) continue;
    const std::string_view w = s.Spelling(tok, &buffer);
    if (!Keyword(w, style)) words.emplace(w);
  }
  for (CodeToken tok = s.NextCode(0); tok.kind != CODE_END && tok.end <= h.start;
       tok = s.NextCode(tok.end))
    if (tok.kind == CODE_WORD && words.count(s.Spelling(tok)) != 0) return true;
  return false;
}

/* The preprocessor lines before `start`, one a line. */
std::string Directives(const CodeScan &s, size_t start) {
  const std::string_view t = s.Text();
  std::string out;
  for (CodeToken tok = s.Next(0); tok.kind != CODE_END && tok.end <= start; tok = s.Next(tok.end)) {
    if (tok.kind != CODE_PREPROCESSOR) continue;
    if (!out.empty() && out.back() != '\n') out += '\n';
    out.append(t.substr(tok.begin, tok.end - tok.begin));
  }
  if (!out.empty() && out.back() != '\n' && t[start] != '\n') out += '\n';
  return out;
}

/* The code with what stands before `start` taken out but its comments,
   its preprocessor lines and the openings of the linkage blocks open
   there, each line where it stood; a line that held nothing else is left
   empty. */
std::string CodeLeft(const CodeScan &s, size_t start, const std::vector<Opener> &open) {
  const std::string_view t = s.Text();
  std::vector<std::string> lines(1);
  std::vector<bool> taken(1, false);
  auto append = [&](std::string_view piece, bool keep) {
    if (!keep) taken.back() = true;
    for (char c : piece) {
      if (c == '\n') {
        lines.back() += '\n';
        lines.emplace_back();
        taken.push_back(!keep);
      } else if (keep) {
        lines.back() += c;
      }
    }
  };
  size_t at = 0;
  for (CodeToken tok = s.Next(0); tok.kind != CODE_END && tok.end <= start; tok = s.Next(tok.end)) {
    append(t.substr(at, tok.begin - at), true);
    const bool opens = std::any_of(open.begin(), open.end(), [&tok](const Opener &o) {
      return o.linkage && o.from <= tok.begin && tok.end <= o.to;
    });
    const bool keep = tok.kind == CODE_COMMENT || tok.kind == CODE_PREPROCESSOR || opens;
    append(t.substr(tok.begin, tok.end - tok.begin), keep);
    at = tok.end;
  }
  std::string out;
  out.reserve(t.size());
  for (size_t i = 0; i < lines.size(); i++) {
    std::string &line = lines[i];
    if (taken[i] && line.find_first_not_of(" \t\f\v\r\n") == std::string::npos)
      line.erase(
          std::remove_if(line.begin(), line.end(),
                         [](char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }),
          line.end());
    out += line;
  }
  out.append(t.substr(at));
  return out;
}

}  // namespace

FunctionCode SplitFunctionCode(const char *code, int style) {
  FunctionCode out;
  if (!code) return out;
  const CodeScan s(code, LanguageOf(style));
  const std::string_view t = s.Text();
  const std::optional<Head> h = FindHead(s, style == 3);
  if (!h) {
    out.code = code;
    return out;
  }
  const std::vector<Opener> open = OpenAt(s, h->start);
  const bool inLinkage =
      std::any_of(open.begin(), open.end(), [](const Opener &o) { return o.linkage; });
  if (inLinkage || NeedsCodeBefore(s, *h, style)) {
    out.prototype.assign(t.substr(0, h->start));
    out.code = CodeLeft(s, h->start, open);
  } else {
    out.prototype = Directives(s, h->start);
    out.code = code;
  }
  out.prototype += HeadText(s, *h, style);
  out.prototype += ';';
  out.prototype += Closers(open);
  return out;
}
