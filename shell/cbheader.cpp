#include "shell/cbheader.h"

#include "foundation/dbg.h"
#include "shell/codescan.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kNone = std::string::npos;

/* A parsed header: return part (everything from the head's start to the
   name), name, and type (with its separators) and name of each of the
   three parameters. */
struct Header {
  size_t start = 0; /* where the return part starts */
  std::string ret, name;
  std::string type[3], param[3];
  size_t end = 0;       /* one past the head: its ")" or its last K&R declaration */
  size_t brace = kNone; /* the "{" that opens the body */
};

/* The tokens as code text, a blank wherever blanks or comments stood
   between two of them, and before the first and after the last when
   something stood there (`from` and `to` bound the gaps). */
std::string Joined(std::string_view t, size_t from, const CodeToken *first, const CodeToken *last,
                   size_t to) {
  std::string out;
  size_t at = from;
  for (const CodeToken *tok = first; tok != last; tok++) {
    if (tok->begin > at) out += ' ';
    out.append(t.substr(tok->begin, tok->end - tok->begin));
    at = tok->end;
  }
  if (to > at) out += ' ';
  return out;
}

/* The parameters between the brackets, split at their commas: each the
   code tokens [first, last) of one list with the place its text starts. */
struct Parameter {
  size_t begin, end;
  const CodeToken *first, *last;
  size_t size() const { return static_cast<size_t>(last - first); }
  const CodeToken &back() const { return last[-1]; }
};

/* Splits the list that opens at `open` into its parameters and finds the
   ")" that closes it. Brackets inside make a list that cannot be split
   (false), as does a list that never closes. The parameters point into
   `toks`. */
bool SplitParameters(std::string_view t, size_t open, std::vector<CodeToken> *toks,
                     std::vector<Parameter> *out, size_t *close) {
  toks->clear();
  std::vector<size_t> commas; /* token index of each parameter's end */
  std::vector<size_t> begins{open + 1};
  for (CodeToken tok = NextCode(t, open + 1); tok.kind != CODE_END; tok = NextCode(t, tok.end)) {
    if (IsPunct(t, tok, ')')) {
      *close = tok.begin;
      commas.push_back(toks->size());
      size_t from = 0;
      for (size_t i = 0; i < commas.size(); i++) {
        const size_t end = i + 1 < begins.size() ? begins[i + 1] - 1 : tok.begin;
        out->push_back({begins[i], end, toks->data() + from, toks->data() + commas[i]});
        from = commas[i];
      }
      return true;
    }
    if (IsPunct(t, tok, ',')) {
      commas.push_back(toks->size());
      begins.push_back(tok.end);
      continue;
    }
    if (IsPunct(t, tok, '(') || IsPunct(t, tok, '[')) return false;
    toks->push_back(tok);
  }
  return false;
}

/* ANSI parameters: the name is the last word, the type every token before
   it (at least one). */
int AnsiParameters(std::string_view t, const std::vector<Parameter> &params, Header *h) {
  for (size_t i = 0; i < 3; i++) {
    const Parameter &p = params[i];
    if (p.size() < 2 || p.back().kind != CODE_WORD) return HEADER_BAD_PARAMETER;
    const CodeToken &name = p.back();
    h->type[i] = Joined(t, p.begin, p.first, &name, name.begin);
    h->param[i] = std::string(t.substr(name.begin, name.end - name.begin));
  }
  return HEADER_OK;
}

/* K&R declarations between the ")" and the body's "{": each declares one or
   more of the parameters ("XtPointer data, *cbs;"); a parameter without a
   declaration is an int. Sets the types, the head's end and the brace;
   HEADER_BAD_PARAMETER for declarations that are not those of the
   parameters. The brace stays kNone when the text ends before one. */
int KrDeclarations(std::string_view t, size_t close, Header *h) {
  bool declared[3] = {false, false, false};
  h->end = close + 1;
  CodeToken tok = NextCode(t, close + 1);
  while (tok.kind != CODE_END && !IsPunct(t, tok, '{')) {
    /* One declaration: base type, then declarators up to the ";". */
    std::vector<CodeToken> decl;
    while (tok.kind != CODE_END && !IsPunct(t, tok, ';')) {
      if (tok.kind == CODE_PUNCT && strchr("(){}[]=", t[tok.begin])) return HEADER_BAD_PARAMETER;
      decl.push_back(tok);
      tok = NextCode(t, tok.end);
    }
    if (tok.kind == CODE_END) return HEADER_BAD_PARAMETER;
    h->end = tok.end;
    tok = NextCode(t, tok.end);
    /* The base type ends where the first declarator's stars or name
       start. */
    size_t split = decl.size();
    for (size_t i = 0; i < decl.size(); i++) {
      if (IsPunct(t, decl[i], ',')) {
        split = i;
        break;
      }
    }
    if (split < 2 || decl[split - 1].kind != CODE_WORD) return HEADER_BAD_PARAMETER;
    size_t baseEnd = split - 1;
    while (baseEnd > 0 && IsPunct(t, decl[baseEnd - 1], '*')) baseEnd--;
    if (baseEnd == 0) return HEADER_BAD_PARAMETER;
    const CodeToken *base = decl.data();
    const std::string baseText =
        Joined(t, base[0].begin, base, base + baseEnd, base[baseEnd - 1].end) + " ";
    /* Each declarator: stars and a name. */
    size_t i = baseEnd;
    while (i < decl.size()) {
      std::string stars;
      while (i < decl.size() && IsPunct(t, decl[i], '*')) {
        stars += '*';
        i++;
      }
      if (i >= decl.size() || decl[i].kind != CODE_WORD) return HEADER_BAD_PARAMETER;
      std::string name(t.substr(decl[i].begin, decl[i].end - decl[i].begin));
      i++;
      if (i < decl.size() && !IsPunct(t, decl[i], ',')) return HEADER_BAD_PARAMETER;
      if (i < decl.size()) i++;
      int which = -1;
      for (int p = 0; p < 3; p++)
        if (h->param[p] == name) which = p;
      if (which < 0 || declared[which]) return HEADER_BAD_PARAMETER;
      declared[which] = true;
      h->type[which] = baseText + stars;
    }
  }
  if (tok.kind != CODE_END) h->brace = tok.begin;
  for (int p = 0; p < 3; p++)
    if (!declared[p]) h->type[p] = "int ";
  /* The shape of an ANSI list: the blank after each comma. */
  h->type[1] = " " + h->type[1];
  h->type[2] = " " + h->type[2];
  return HEADER_OK;
}

/* Parses the head whose name is the word at `nameTok`, followed by the
   bracket at `open`; `start` is where its return part starts. */
int ParseAt(std::string_view t, size_t start, const CodeToken &nameTok, size_t open, Header *h) {
  *h = Header{};
  h->start = start;
  if (NextCode(t, start).end > nameTok.begin) return HEADER_NO_RETURN_PART;
  h->ret = std::string(t.substr(start, nameTok.begin - start));
  h->name = std::string(t.substr(nameTok.begin, nameTok.end - nameTok.begin));
  std::vector<CodeToken> toks;
  toks.reserve(16);
  std::vector<Parameter> params;
  size_t close = kNone;
  if (!SplitParameters(t, open, &toks, &params, &close) || params.size() != 3)
    return HEADER_BAD_PARAMETER;
  const bool namesOnly = std::all_of(params.begin(), params.end(), [](const Parameter &p) {
    return p.size() == 1 && p.first->kind == CODE_WORD;
  });
  if (namesOnly) {
    for (int i = 0; i < 3; i++) {
      const CodeToken &w = *params[static_cast<size_t>(i)].first;
      h->param[i] = std::string(t.substr(w.begin, w.end - w.begin));
    }
    return KrDeclarations(t, close, h);
  }
  int result = AnsiParameters(t, params, h);
  if (result != HEADER_OK) return result;
  h->end = close + 1;
  CodeToken after = NextCode(t, close + 1);
  if (IsPunct(t, after, '{')) h->brace = after.begin;
  return HEADER_OK;
}

/* Calls `visit` for every "(" of the code outside brackets, braces,
   comments, literals and preprocessor lines, with the word before it
   (kind CODE_END when none) and where a head there would start: after the
   ";", "}" or preprocessor line before it. Stops when `visit` answers
   true. */
template <class Visit>
void VisitBrackets(std::string_view t, Visit visit) {
  int depth = 0;
  size_t start = 0;
  CodeToken word{CODE_END, 0, 0}; /* the code token before, when a word */
  for (CodeToken tok = NextCodeToken(t, 0); tok.kind != CODE_END; tok = NextCodeToken(t, tok.end)) {
    if (tok.kind == CODE_COMMENT) continue;
    if (tok.kind == CODE_PREPROCESSOR) {
      if (depth == 0) start = tok.end;
      word = {CODE_END, 0, 0};
      continue;
    }
    if (depth == 0 && IsPunct(t, tok, '(') &&
        visit(start, word.kind == CODE_WORD ? word : CodeToken{CODE_END, 0, 0}, tok.begin))
      return;
    if (tok.kind == CODE_PUNCT) {
      char c = t[tok.begin];
      if (c == '(' || c == '[' || c == '{') depth++;
      if ((c == ')' || c == ']' || c == '}') && depth > 0) {
        depth--;
        if (c == '}' && depth == 0) start = tok.end;
      }
      if (c == ';' && depth == 0) start = tok.end;
    }
    word = tok;
  }
}

std::string_view Word(std::string_view t, const CodeToken &tok) {
  return t.substr(tok.begin, tok.end - tok.begin);
}

/*
 * Finds and parses a head. Without a name: the first "(" of the code
 * outside any bracket, brace, comment, literal or preprocessor line, named
 * by the word before it. With a name: the first function of that name
 * with a body, else the first head of that name without one (a prototype).
 */
int Parse(const char *text, const char *name, Header *h) {
  if (!text) return HEADER_NO_TEXT;
  const std::string_view t(text);
  int result = HEADER_NO_BRACKET;
  bool haveFallback = false;
  Header fallback;
  VisitBrackets(t, [&](size_t start, const CodeToken &word, size_t open) {
    if (!name) {
      result = word.kind == CODE_WORD ? ParseAt(t, start, word, open, h) : HEADER_NO_RETURN_PART;
      return true;
    }
    if (word.kind != CODE_WORD || Word(t, word) != name) return false;
    Header candidate;
    int parsed = ParseAt(t, start, word, open, &candidate);
    if (parsed == HEADER_OK && candidate.brace != kNone) {
      *h = std::move(candidate);
      result = HEADER_OK;
      haveFallback = false;
      return true;
    }
    if (parsed == HEADER_OK && !haveFallback) {
      fallback = std::move(candidate);
      haveFallback = true;
    }
    if (result == HEADER_NO_BRACKET) result = parsed;
    return false;
  });
  if (haveFallback) {
    *h = std::move(fallback);
    return HEADER_OK;
  }
  return result;
}

std::string Format(const Header &h, int style, bool prototype) {
  const std::string &p1 = h.ret, &p2 = h.name;
  const std::string &p3 = h.type[0], &p4 = h.param[0];
  const std::string &p5 = h.type[1], &p6 = h.param[1];
  const std::string &p7 = h.type[2], &p8 = h.param[2];
  std::string s;
  s.reserve(2 * (p1.size() + p2.size() + p3.size() + p4.size() + p5.size() + p6.size() +
                 p7.size() + p8.size()) + 16);
  auto add = [&s](std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) s.append(part);
  };
  if (style == 1 && prototype) {
    add({p1, " ", p2, "(", p3, ", ", p5, ", ", p7, ")"});
  } else if (style == 1) {
    add({p1, " ", p2, "(", p4, ", ", p6, ", ", p8, ")\n ", p3, p4, ";\n", p5, p6, ";\n", p7, p8,
         ";\n{"});
  } else {
    add({p1, " ", p2, "(", p3, p4, ", ", p5, p6, ", ", p7, p8, ")"});
    if (!prototype) s += "\n{";
  }
  return s;
}

/* The code with its header rebuilt after `change` altered the parse: the
   text before the head and after it as it was. Code whose head bears
   another name than `current` (a name changed in the project file) has its
   first head rebuilt. */
template <class Change>
char *Rebuild(const char *code, const char *current, Change change) {
  Header h;
  if (Parse(code, current, &h) != HEADER_OK && (!current || Parse(code, nullptr, &h) != HEADER_OK))
    return DbgStrdup(code, __FILE__, __LINE__);
  change(&h);
  return DBG_STRDUP(std::string(code, h.start) + Format(h, 2, true) + (code + h.end));
}

int Lines(std::string_view s, size_t end) {
  return 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<long>(end), '\n'));
}

}  // namespace

int ParseFuncHeader(const char *text, const char *name) {
  Header h;
  return Parse(text, name, &h);
}

char *RewriteFuncHeader(const char *text, int style, int prototype) {
  if (style < 1 || style > 3) return nullptr;
  Header h;
  if (Parse(text, nullptr, &h) != HEADER_OK) return nullptr;
  return DBG_STRDUP(Format(h, style, prototype != 0));
}

const char *FuncBodyBrace(const char *code, const char *name) {
  Header h;
  if (Parse(code, name, &h) != HEADER_OK || h.brace == kNone) return nullptr;
  return code + h.brace;
}

CallbackCode RewriteCallbackCode(const char *code, const char *name, int style) {
  CallbackCode out;
  Header h;
  if (style < 1 || style > 3 || !name || Parse(code, name, &h) != HEADER_OK || h.brace == kNone) {
    out.text = code ? code : "";
    return out;
  }
  const std::string head = Format(h, style, false);
  const std::string_view rest(code + h.brace + 1);
  out.text.reserve(h.start + head.size() + rest.size());
  out.text.assign(code, h.start);
  out.text += head;
  out.text += rest;
  out.rebuilt = true;
  out.headLine = Lines(out.text, h.start + h.ret.size());
  out.writtenBraceLine = Lines(out.text, h.start + head.size() - 1);
  out.codeBraceLine = Lines(code, h.brace);
  return out;
}

std::string CodeFunctionName(const char *code, const char *current) {
  if (!code) return "";
  Header h;
  if (current && Parse(code, current, &h) == HEADER_OK && h.brace != kNone) return current;
  const std::string_view t(code);
  std::string last, first;
  VisitBrackets(t, [&](size_t start, const CodeToken &word, size_t open) {
    if (word.kind != CODE_WORD) return false;
    if (first.empty()) first = std::string(Word(t, word));
    Header candidate;
    if (ParseAt(t, start, word, open, &candidate) == HEADER_OK && candidate.brace != kNone)
      last = candidate.name;
    return false;
  });
  return last.empty() ? first : last;
}

char *SetHeaderDataType(const char *code, const char *type, const char *current) {
  return Rebuild(code, current,
                 [type](Header *h) { h->type[1] = std::string(type ? type : "") + " "; });
}

char *SetHeaderFuncName(const char *code, const char *name, const char *current) {
  return Rebuild(code, current,
                 [name](Header *h) { h->name = std::string(name ? name : "") + " "; });
}
