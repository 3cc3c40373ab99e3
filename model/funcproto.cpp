#include "model/funcproto.h"

#include "model/cbnames.h"
#include "model/codescan.h"
#include "model/headscan.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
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

/* Whether the word is a keyword of the style's language, or one of the
   compiler's own spellings of one. */
bool Keyword(std::string_view w, int style) {
  static const std::unordered_set<std::string_view> kSpellings = {
      "__inline",     "__inline__",    "__restrict", "__restrict__", "__const",
      "__volatile__", "__extension__", "__signed__", "__typeof__"};
  return IsLanguageKeyword(w, style) || kSpellings.count(w) != 0;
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

/* What ends the code's lines: "\r\n" when its first line ends so. */
std::string_view LineEndOf(std::string_view code) {
  const size_t nl = code.find('\n');
  return nl != std::string_view::npos && nl > 0 && code[nl - 1] == '\r' ? "\r\n" : "\n";
}

/* The line breaks of the text, which keep the lines of what is left out. */
std::string LineBreaks(std::string_view piece) {
  std::string out;
  for (size_t i = 0; i < piece.size(); i++)
    if (piece[i] == '\n' || (piece[i] == '\r' && i + 1 < piece.size() && piece[i + 1] == '\n'))
      out += piece[i];
  return out;
}

/* The parameter list [open, close] (of a function or a template) with
   the defaults of its parameters left out, their line breaks kept. */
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
      out += LineBreaks(t.substr(prev.end, from - prev.end));
      if (from == close) break;
      tok = s.NextCode(from);
    }
    prev = tok;
    tok = s.NextCode(tok.end);
  }
  out.append(t.substr(from, close + 1 - from));
  return out;
}

/* The head as the function's own definition has it in C++: the defaults
   of its parameters and of its template's parameters are the prototype's,
   as C++ takes a default once only; the lines stay. */
std::string DefinitionHead(const CodeScan &s, const Head &h) {
  const std::string_view t = s.Text();
  std::string out;
  size_t from = h.start;
  auto replace = [&](size_t open, size_t close) {
    out.append(t.substr(from, open - from));
    out += WithoutDefaults(s, open, close);
    from = close + 1;
  };
  for (CodeToken tok = s.NextCode(h.start); tok.kind != CODE_END && tok.begin < h.open;
       tok = s.NextCode(tok.end)) {
    const CodeToken angle = s.NextCode(tok.end);
    if (tok.kind != CODE_WORD || !s.Spelled(tok, "template") || !IsPunct(t, angle, '<')) continue;
    const CodeToken close = AfterAngles(s, angle);
    if (close.kind == CODE_END || close.begin >= h.open) break;
    replace(angle.begin, close.begin);
    tok = close;
  }
  ParameterLists(s, h.open, h.close, replace);
  out.append(t.substr(from, h.end - from));
  return out;
}

/* Whether the list that opens at `open` is a prototype macro's argument:
   one bracketed list and nothing else ("P((int a))"). */
bool MacroArgument(const CodeScan &s, const CodeToken &open) {
  const CodeToken inner = s.NextCode(open.end);
  if (!IsPunct(s.Text(), inner, '(')) return false;
  const CodeToken innerClose = ClosingBracket(s, inner);
  const CodeToken close = ClosingBracket(s, open);
  return innerClose.kind != CODE_END && close.kind != CODE_END &&
         s.NextCode(innerClose.end).begin == close.begin;
}

/* The name the head declares: the last word before its first parameter
   list ("pick" of "int (*pick(int))(int)" as of "int (pick)(int)"), or,
   when that list is a prototype macro's argument and two words that are
   no keywords stand before it, the word before the macro ("f" of "int f
   P((int a))"). */
std::string HeadName(const CodeScan &s, const Head &h, int style) {
  size_t list = kNone;
  ParameterLists(s, h.open, h.close, [&list](size_t open, size_t) {
    if (list == kNone) list = open;
  });
  if (list == kNone) list = h.open;
  CodeToken name = kNoToken, last = kNoToken, before = kNoToken;
  for (CodeToken tok = s.NextCode(h.start); tok.kind != CODE_END && tok.begin < list;
       tok = s.NextCode(tok.end)) {
    if (tok.kind == CODE_WORD) name = tok;
    before = last;
    last = tok;
  }
  std::string buffer;
  auto plainWord = [&](const CodeToken &w) {
    return w.kind == CODE_WORD && !Keyword(s.Spelling(w, &buffer), style);
  };
  if (plainWord(before) && plainWord(last) && MacroArgument(s, s.NextCode(list)))
    return s.Spelling(before);
  return name.kind == CODE_WORD ? s.Spelling(name) : std::string();
}

/* One past the bracket or brace that closes the one at `open`; the text's
   end when none does. */
size_t GroupEnd(const CodeScan &s, const CodeToken &open) {
  const std::string_view t = s.Text();
  int depth = 0;
  for (CodeToken tok = open; tok.kind != CODE_END; tok = s.NextCode(tok.end)) {
    if (Opens(t, tok)) depth++;
    if (Closes(t, tok) && --depth == 0) return tok.end;
  }
  return t.size();
}

/* One past what belongs to the head that ends at `end`: the ";" of a
   declaration, or the body of a definition with the K&R declarations of
   its parameters before it (in C++ a function try block with its
   handlers); `end` itself when neither follows, as for a version of a
   head that shares the body of the version after it. */
size_t BodyEnd(const CodeScan &s, bool cpp, size_t end) {
  const std::string_view t = s.Text();
  CodeToken tok = s.NextCode(end);
  if (IsPunct(t, tok, ';')) return tok.end;
  if (!HasBody(s, cpp, end)) return end;
  const bool tried = cpp && tok.kind == CODE_WORD && s.Spelled(tok, "try");
  for (int depth = 0; tok.kind != CODE_END && !(depth == 0 && IsPunct(t, tok, '{'));
       tok = s.NextCode(tok.end)) {
    if (Opens(t, tok)) depth++;
    if (Closes(t, tok)) depth--;
  }
  size_t stop = GroupEnd(s, tok);
  while (tried) {
    const CodeToken handler = s.NextCode(stop);
    if (handler.kind != CODE_WORD || !s.Spelled(handler, "catch")) break;
    const CodeToken open = s.NextCode(handler.end);
    if (!IsPunct(t, open, '(')) break;
    const CodeToken block = AfterBrackets(s, open);
    if (!IsPunct(t, block, '{')) break;
    stop = GroupEnd(s, block);
  }
  return stop;
}

/* A head of the function's name with what follows it (BodyEnd). */
struct Version {
  Head head;
  size_t bodyEnd = 0;
};

/* Every head the code holds of the name, in order: the versions a
   conditional chooses among (#ifdef ... #else ... #endif), a declaration
   before the definition, the overloads of C++. */
std::vector<Version> HeadsNamed(const CodeScan &s, int style, const std::string &name) {
  const bool cpp = style == 3;
  std::vector<Version> heads;
  VisitBrackets(s, [&](size_t start, const CodeToken &word, size_t open) {
    /* The K&R declarations of a version's parameters are no heads. */
    if (!heads.empty() && open < heads.back().bodyEnd) return false;
    if (word.kind != CODE_WORD || !MayBeHead(s, cpp, start, word, open)) return false;
    Head h{start, open, DeclaratorEnd(s, open), 0};
    if (h.close == kNone) return true;
    h.end = cpp ? TrailerEnd(s, h.close) : h.close;
    if (HeadName(s, h, style) == name) heads.push_back({h, BodyEnd(s, cpp, h.end)});
    return false;
  });
  return heads;
}

/* The name of a preprocessor line's directive ("define" of "# define X"),
   and where it ends. */
std::string_view DirectiveName(std::string_view line, size_t *after = nullptr) {
  size_t i = 1;
  for (;;) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
    if (line.compare(i, 2, "/*") != 0) break;
    const size_t close = line.find("*/", i + 2);
    i = close == std::string_view::npos ? line.size() : close + 2;
  }
  size_t e = i;
  while (e < line.size() && (isalnum(static_cast<unsigned char>(line[e])) || line[e] == '_')) e++;
  if (after) *after = e;
  return line.substr(i, e - i);
}

enum Directive { DIR_OTHER, DIR_IF, DIR_ELSE, DIR_ENDIF };

Directive DirectiveOf(std::string_view line) {
  const std::string_view name = DirectiveName(line);
  if (name.compare(0, 2, "if") == 0) return DIR_IF;
  if (name.compare(0, 4, "elif") == 0 || name == "else") return DIR_ELSE;
  if (name == "endif") return DIR_ENDIF;
  return DIR_OTHER;
}

/* A conditional or a linkage block open at the head. */
struct Opener {
  bool linkage = false;
  std::vector<std::string> directives; /* a conditional's, so far */
  /* A linkage block's: the conditionals it opened in that closed before
     the head (its "}" closes in them as well), the outermost first. */
  std::vector<std::vector<std::string>> around;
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
      open.emplace_back().linkage = true;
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

/* Where a token of the code stands: between the heads, in one, or in what
   follows one (BodyEnd). */
enum Place { BETWEEN, IN_HEAD, IN_BODY };

Place PlaceOf(const std::vector<Version> &heads, const CodeToken &tok) {
  for (const Version &v : heads) {
    if (tok.begin >= v.head.start && tok.begin < v.head.end) return IN_HEAD;
    if (tok.begin >= v.head.end && tok.begin < v.bodyEnd) return IN_BODY;
  }
  return BETWEEN;
}

/* Whether the code between the heads names a word of a head that is no
   keyword (what it declares there may be what the head needs), or, in
   C++, holds a using directive or declaration, which the head's names may
   need. */
bool NeedsCodeBefore(const CodeScan &s, const std::vector<Version> &heads, int style) {
  std::unordered_set<std::string> words;
  std::string buffer;
  for (const Version &v : heads)
    for (CodeToken tok = s.NextCode(v.head.start); tok.kind != CODE_END && tok.begin < v.head.end;
         tok = s.NextCode(tok.end)) {
      if (tok.kind != CODE_WORD) continue;
      const std::string_view w = s.Spelling(tok, &buffer);
      if (!Keyword(w, style)) words.emplace(w);
    }
  const size_t last = heads.back().head.start;
  for (CodeToken tok = s.NextCode(0); tok.kind != CODE_END && tok.end <= last;
       tok = s.NextCode(tok.end)) {
    if (tok.kind != CODE_WORD || PlaceOf(heads, tok) != BETWEEN) continue;
    const std::string_view w = s.Spelling(tok, &buffer);
    if (words.count(std::string(w)) != 0 || (style == 3 && w == "using")) return true;
  }
  return false;
}

/* Places of the code: [begin, end) of each, in order. */
using Spans = std::vector<std::pair<size_t, size_t>>;

/* The outermost brackets and braces of the code, from the opening one to
   one past the closing one (the text's end when none closes); the braces
   of a linkage block (extern "C" { ... }) are none, as what they hold
   stands at the top of the code. */
Spans NestedSpans(const CodeScan &s) {
  const std::string_view t = s.Text();
  Spans spans;
  int depth = 0, linkage = 0;
  CodeToken word = kNoToken, before = kNoToken;
  for (CodeToken tok = s.NextCode(0); tok.kind != CODE_END; tok = s.NextCode(tok.end)) {
    if (depth == 0 && IsPunct(t, tok, '{') && word.kind == CODE_STRING &&
        before.kind == CODE_WORD && s.Spelled(before, "extern")) {
      linkage++;
    } else if (depth == 0 && IsPunct(t, tok, '}') && linkage > 0) {
      linkage--;
    } else if (Opens(t, tok)) {
      if (depth++ == 0) spans.emplace_back(tok.begin, t.size());
    } else if (Closes(t, tok) && depth > 0) {
      if (--depth == 0) spans.back().second = tok.end;
    }
    before = word;
    word = tok;
  }
  return spans;
}

/* Whether the place lies inside one of the spans. */
bool Within(const Spans &spans, size_t at) {
  auto after =
      std::upper_bound(spans.begin(), spans.end(), at,
                       [](size_t a, const std::pair<size_t, size_t> &s) { return a < s.first; });
  return after != spans.begin() && at < std::prev(after)->second;
}

bool IsInclude(const CodeScan &s, const CodeToken &tok) {
  const std::string line = s.Spelling(tok);
  const std::string_view name = DirectiveName(line);
  return name == "include" || name == "include_next" || name == "import";
}

bool IsConditional(const CodeScan &s, const CodeToken &tok) {
  return DirectiveOf(s.Spelling(tok)) != DIR_OTHER;
}

/* The macros the code's preprocessor lines define (or, unless `defined`,
   undefine), each once. */
std::vector<std::string> MacroNames(const CodeScan &s, bool defined) {
  std::vector<std::string> names;
  for (CodeToken tok = s.Next(0); tok.kind != CODE_END; tok = s.Next(tok.end)) {
    if (tok.kind != CODE_PREPROCESSOR) continue;
    const std::string line = s.Spelling(tok);
    size_t i = 0;
    const std::string_view directive = DirectiveName(line, &i);
    if (directive != "define" && (defined || directive != "undef")) continue;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
    size_t e = i;
    while (e < line.size() && (isalnum(static_cast<unsigned char>(line[e])) || line[e] == '_')) e++;
    if (e == i || isdigit(static_cast<unsigned char>(line[i]))) continue;
    std::string name = line.substr(i, e - i);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

/* Where the linkage blocks (extern "C" { ... }) that open before `upTo`
   open, from "extern" to "{", and close, wherever that is. */
std::vector<std::pair<size_t, size_t>> LinkageBraces(const CodeScan &s, size_t upTo) {
  const std::string_view t = s.Text();
  std::vector<std::pair<size_t, size_t>> braces;
  int depth = 0, open = 0;
  CodeToken word = kNoToken, before = kNoToken;
  for (CodeToken tok = s.NextCode(0); tok.kind != CODE_END; tok = s.NextCode(tok.end)) {
    if (depth == 0 && IsPunct(t, tok, '{') && word.kind == CODE_STRING &&
        before.kind == CODE_WORD && s.Spelled(before, "extern")) {
      if (tok.begin >= upTo) break;
      braces.emplace_back(before.begin, tok.end);
      open++;
    } else if (depth == 0 && IsPunct(t, tok, '}') && open > 0) {
      braces.emplace_back(tok.begin, tok.end);
      open--;
    } else if (Opens(t, tok)) {
      depth++;
    } else if (Closes(t, tok) && depth > 0) {
      depth--;
    }
    if (tok.begin >= upTo && open == 0) break;
    before = word;
    word = tok;
  }
  return braces;
}

/* Text with the place in the code each of its lines starts at. Its lines
   end as the code's do: a line break made here is "\r\n" in a code whose
   lines end so, and the "\r" of the code's own "\r\n" is not written
   twice after a line that ends in the "\r" of a preprocessor line. */
class Mapped {
 public:
  explicit Mapped(std::string_view code) : code_(code), crlf_(LineEndOf(code) == "\r\n") {}
  /* The code's own text [begin, end). */
  void Copy(size_t begin, size_t end) { Put(code_.substr(begin, end - begin), begin, true); }
  /* Text made here, whose lines stand for the place `at`. */
  void Make(std::string_view text, size_t at) { Put(text, at, false); }
  /* A line break unless the text ends a line already, for the place `at`. */
  void EndLine(size_t at) {
    if (!AtLineStart()) Make("\n", at);
  }
  bool AtLineStart() const { return text_.empty() || text_.back() == '\n'; }
  /* The text; a line it ends is ended by the one who writes it. */
  std::string Text() const {
    return !text_.empty() && text_.back() == '\r' ? text_.substr(0, text_.size() - 1) : text_;
  }
  /* The line of the code (from 1) each line of the text came from. */
  std::vector<int> Lines() const {
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < code_.size(); i++)
      if (code_[i] == '\n') starts.push_back(i + 1);
    std::vector<int> lines;
    for (size_t at : from_)
      lines.push_back(
          static_cast<int>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()));
    return lines;
  }

 private:
  void Put(std::string_view piece, size_t at, bool own) {
    for (size_t k = 0; k < piece.size(); k++) {
      const bool afterCr = !text_.empty() && text_.back() == '\r';
      if (afterCr && piece[k] == '\r' && k + 1 < piece.size() && piece[k + 1] == '\n') continue;
      if (AtLineStart()) from_.push_back(own ? at + k : at);
      if (!own && piece[k] == '\n' && crlf_ && !afterCr) text_ += '\r';
      text_ += piece[k];
    }
  }
  std::string_view code_;
  bool crlf_;
  std::string text_;
  std::vector<size_t> from_;
};

/* The head as its prototype declares it, with the ";": the head as the
   compiler sees it, in K&R form with every parameter list of its
   declarator emptied. */
void PutPrototype(Mapped *out, const CodeScan &s, const Head &h, int style) {
  size_t from = h.start;
  if (style == 1) {
    ParameterLists(s, h.open, h.close, [&](size_t open, size_t close) {
      out->Copy(from, open);
      out->Make("()", open);
      from = close + 1;
    });
  }
  out->Copy(from, h.end);
  out->Make(";", h.end);
}

/* Whether the preprocessor line defines or undefines a macro. */
bool IsMacroLine(const CodeScan &s, const CodeToken &tok) {
  const std::string line = s.Spelling(tok);
  const std::string_view name = DirectiveName(line);
  return name == "define" || name == "undef";
}

/* The #define and #undef lines from `from` on, in the conditionals they
   stand in, which open again as they stood there: the macros the code
   leaves to the functions after it. Nothing when there are none. */
void PutMacroLines(Mapped *out, const CodeScan &s, size_t from) {
  std::vector<CodeToken> lines;
  bool macros = false;
  for (CodeToken tok = s.Next(from); tok.kind != CODE_END; tok = s.Next(tok.end)) {
    if (tok.kind != CODE_PREPROCESSOR) continue;
    if (IsMacroLine(s, tok))
      macros = true;
    else if (!IsConditional(s, tok))
      continue;
    lines.push_back(tok);
  }
  if (!macros) return;
  const size_t end = s.Text().size();
  int depth = 0;
  for (const Opener &o : OpenAt(s, from)) {
    if (o.linkage) continue;
    for (const std::string &directive : o.directives) {
      out->EndLine(from);
      out->Make(directive, from);
    }
    depth++;
  }
  for (const CodeToken &tok : lines) {
    const Directive d = DirectiveOf(s.Spelling(tok));
    if ((d == DIR_ELSE || d == DIR_ENDIF) && depth == 0) continue;
    if (d == DIR_IF) depth++;
    if (d == DIR_ENDIF) depth--;
    out->EndLine(tok.begin);
    out->Copy(tok.begin, tok.end);
  }
  for (; depth > 0; depth--) {
    out->EndLine(end);
    out->Make("#endif", end);
  }
}

/* The prototype and what stands before it: the code before the heads when
   they need it (else its preprocessor lines but an #include in brackets or
   braces), the prototype of each head, and of the bodies of the versions
   before the last only their conditionals and macro lines; the
   conditionals and linkage blocks open at the last head closed after it;
   then the macro lines after the last head (PutMacroLines). */
Mapped Prototype(const CodeScan &s, const std::vector<Version> &heads, bool needs, int style) {
  const std::string_view t = s.Text();
  Mapped out(t);
  const Spans nested = NestedSpans(s);
  enum Which { BEFORE_HEAD, IN_BODY_OF_VERSION };
  auto directives = [&](size_t from, size_t to, Which which) {
    for (CodeToken tok = s.Next(from); tok.kind != CODE_END && tok.end <= to;
         tok = s.Next(tok.end)) {
      if (tok.kind != CODE_PREPROCESSOR) continue;
      if (which == BEFORE_HEAD && IsInclude(s, tok) && Within(nested, tok.begin)) continue;
      if (which == IN_BODY_OF_VERSION && !IsConditional(s, tok) && !IsMacroLine(s, tok)) continue;
      out.EndLine(tok.begin);
      out.Copy(tok.begin, tok.end);
    }
  };
  size_t from = 0;
  for (size_t i = 0; i < heads.size(); i++) {
    const Head &h = heads[i].head;
    if (needs) {
      out.Copy(from, h.start);
    } else {
      directives(from, h.start, BEFORE_HEAD);
      if (!out.AtLineStart() && t[h.start] != '\n' && t.compare(h.start, 2, "\r\n") != 0)
        out.Make("\n", h.start);
    }
    PutPrototype(&out, s, h, style);
    if (i + 1 == heads.size()) break;
    directives(h.end, heads[i].bodyEnd, IN_BODY_OF_VERSION);
    from = heads[i].bodyEnd;
  }
  const Head &last = heads.back().head;
  out.Make(Closers(OpenAt(s, last.start)), s.NextCode(last.start).begin);
  PutMacroLines(&out, s, last.end);
  return out;
}

/* The code at the function's own place, line for line: what went up with
   the prototype (the code before the heads that they need, the #include
   lines before the last head that stand outside brackets and braces) taken
   out but its comments, its other preprocessor lines and the braces of
   its linkage blocks; a line that held nothing else is left empty. In C++
   the heads leave their defaults to the prototype. */
std::string OwnCode(const CodeScan &s, const std::vector<Version> &heads, bool needs, int style) {
  const std::string_view t = s.Text();
  const size_t last = heads.back().head.end;
  const std::vector<std::pair<size_t, size_t>> linkage = LinkageBraces(s, last);
  auto inLinkage = [&linkage](const CodeToken &tok) {
    return std::any_of(linkage.begin(), linkage.end(), [&tok](const std::pair<size_t, size_t> &b) {
      return b.first <= tok.begin && tok.end <= b.second;
    });
  };
  const Spans nested = needs ? Spans() : NestedSpans(s);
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
  for (CodeToken tok = s.Next(0); tok.kind != CODE_END && tok.begin < last; tok = s.Next(tok.end)) {
    append(t.substr(at, tok.begin - at), true);
    const Place place = PlaceOf(heads, tok);
    if (place == IN_HEAD) {
      const Version *v = &heads.front();
      while (!(tok.begin >= v->head.start && tok.begin < v->head.end)) v++;
      /* The head's whole text, from its first token on. */
      const Head h{tok.begin, v->head.open, v->head.close, v->head.end};
      append(style == 3 ? DefinitionHead(s, h) : std::string(t.substr(h.start, h.end - h.start)),
             true);
      at = h.end;
      for (; tok.kind != CODE_END && tok.end < h.end; tok = s.Next(tok.end)) {
      }
      continue;
    }
    bool keep = true;
    if (place == BETWEEN && tok.kind == CODE_PREPROCESSOR)
      keep = !IsInclude(s, tok) || Within(nested, tok.begin);
    else if (place == BETWEEN && tok.kind != CODE_COMMENT)
      keep = !needs || inLinkage(tok);
    std::string_view piece = t.substr(tok.begin, tok.end - tok.begin);
    /* A preprocessor line taken out leaves the "\r" of its "\r\n". */
    const bool cr = !keep && !piece.empty() && piece.back() == '\r';
    if (cr) piece.remove_suffix(1);
    append(piece, keep);
    if (cr) append("\r", true);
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

/* The name the first declaration of a code without a head declares: its
   first word that is no keyword and that a declarator's end follows
   ("fn" of "typedef int (*fn)(int);", "limits" of "static int limits[]
   = {...};"); outside braces, a C++ qualifier passed over. */
std::string DeclaredName(const CodeScan &s, int style) {
  const std::string_view t = s.Text();
  int braces = 0;
  std::string buffer;
  for (CodeToken tok = s.NextCode(0); tok.kind != CODE_END; tok = s.NextCode(tok.end)) {
    if (IsPunct(t, tok, '{')) braces++;
    if (IsPunct(t, tok, '}') && braces > 0) braces--;
    if (braces > 0 || tok.kind != CODE_WORD || Keyword(s.Spelling(tok, &buffer), style)) continue;
    const CodeToken next = s.NextCode(tok.end);
    if (style == 3 && IsPunct(t, next, ':') && IsPunct(t, s.NextCode(next.end), ':')) continue;
    if (next.kind == CODE_END ||
        (next.kind == CODE_PUNCT &&
         std::string_view("=;,[):{").find(t[next.begin]) != std::string_view::npos))
      return s.Spelling(tok);
  }
  return std::string();
}

}  // namespace

FunctionCode SplitFunctionCode(const char *code, int style) {
  FunctionCode out;
  if (!code) return out;
  const CodeScan s(code, LanguageOf(style));
  out.lineEnd = std::string(LineEndOf(code));
  out.macros = MacroNames(s, false);
  const std::optional<Head> first = FindHead(s, style == 3);
  if (!first) {
    Mapped macros(s.Text());
    PutMacroLines(&macros, s, 0);
    out.prototype = macros.Text();
    out.prototypeLines = macros.Lines();
    out.code = code;
    return out;
  }
  out.declares = true;
  std::vector<Version> heads = HeadsNamed(s, style, HeadName(s, *first, style));
  if (heads.empty()) heads.push_back({*first, BodyEnd(s, style == 3, first->end)});
  /* A linkage block before the heads goes up whole: what it holds (an
     #include of C declarations, say) keeps its linkage. */
  const bool needs =
      NeedsCodeBefore(s, heads, style) || !LinkageBraces(s, heads.back().head.start).empty();
  const Mapped prototype = Prototype(s, heads, needs, style);
  out.prototype = prototype.Text();
  out.prototypeLines = prototype.Lines();
  out.code = OwnCode(s, heads, needs, style);
  return out;
}

std::string FunctionName(const char *code, int style) {
  if (!code) return std::string();
  const CodeScan s(code, LanguageOf(style));
  const std::optional<Head> head = FindHead(s, style == 3);
  return head ? HeadName(s, *head, style) : DeclaredName(s, style);
}

bool HoldsCode(const char *code, int style) {
  if (!code) return false;
  const CodeScan s(code, LanguageOf(style));
  return s.NextCode(0).kind != CODE_END;
}

std::vector<std::string> DefinedMacros(const char *code, int style) {
  if (!code) return {};
  const CodeScan s(code, LanguageOf(style));
  return MacroNames(s, true);
}
