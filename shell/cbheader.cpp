#include "shell/cbheader.h"

#include "foundation/dbg.h"
#include "model/codescan.h"
#include "model/headscan.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace headscan;

/* A parsed header: return part (everything from the head's start to the
   name), name, and type (with its separators), name and attributes after
   the name of each of the three parameters; a K&R declaration has no
   attribute before its type, so those follow its name there. The
   attributes among a parameter's type (all of its own when it has no
   name) stay when the type is replaced. */
struct Header {
  size_t start = 0; /* where the return part starts */
  std::string ret, name;
  std::string type[3], param[3], suffix[3];
  std::string krType[3], krSuffix[3];
  std::string typeAttributes[3]; /* each after a blank */
  size_t close = kNone; /* the ")" of the parameter list */
  bool kr = false;      /* the types are declared between ")" and "{" */
  size_t end = 0;       /* one past the head: its ")" or its last K&R declaration */
  size_t brace = kNone; /* the "{" that opens the body */

  /* Back to a header parsed from nothing; the strings keep their room. */
  void Clear() {
    start = 0;
    close = brace = kNone;
    kr = false;
    end = 0;
    for (std::string *part : {&ret, &name}) part->clear();
    for (int i = 0; i < 3; i++)
      for (std::string *part :
           {&type[i], &param[i], &suffix[i], &krType[i], &krSuffix[i], &typeAttributes[i]})
        part->clear();
  }
};

/* The tokens as code text, a blank wherever blanks or comments stood
   between two of them, and before the first and after the last when
   something stood there (`from` and `to` bound the gaps). */
std::string Joined(const CodeScan &s, size_t from, const CodeToken *first, const CodeToken *last,
                   size_t to) {
  std::string out;
  out.reserve(to - from + 1);
  size_t at = from;
  for (const CodeToken *tok = first; tok != last; tok++) {
    if (tok->begin > at) out += ' ';
    s.AppendSpelling(&out, *tok);
    at = tok->end;
  }
  if (to > at) out += ' ';
  return out;
}

/* The attributes among [first, last), each after a blank. */
std::string Attributes(const CodeScan &s, const CodeToken *first, const CodeToken *last) {
  std::string out;
  for (const CodeToken *tok = first; tok != last; tok++) {
    if (tok->kind != CODE_ATTRIBUTE) continue;
    out += ' ';
    s.AppendSpelling(&out, *tok);
  }
  return out;
}

/* The parameters between the brackets, split at their commas: each the
   code tokens [first, last) of one list with the place its text starts. */
struct Parameter {
  size_t begin = 0, end = 0;
  const CodeToken *first = nullptr, *last = nullptr;
  size_t size() const { return static_cast<size_t>(last - first); }
};

/* Splits the list that opens at `open` into its three parameters and
   finds the ")" that closes it. Brackets inside make a list that cannot be
   split (false), as do another number of parameters and a list that never
   closes. The parameters point into `toks`. */
bool SplitParameters(const CodeScan &s, size_t open, std::vector<CodeToken> *toks,
                     Parameter (&out)[3], size_t *close) {
  const std::string_view t = s.Text();
  toks->clear();
  size_t commas[3]; /* token index of each parameter's end */
  size_t begins[3]; /* where each parameter's text starts */
  size_t count = 1; /* parameters begun */
  begins[0] = open + 1;
  for (CodeToken tok = s.NextCode(open + 1); tok.kind != CODE_END; tok = s.NextCode(tok.end)) {
    if (IsPunct(t, tok, ')')) {
      if (count != 3) return false;
      *close = tok.begin;
      commas[2] = toks->size();
      size_t from = 0;
      for (size_t i = 0; i < 3; i++) {
        const size_t end = i + 1 < 3 ? begins[i + 1] - 1 : tok.begin;
        out[i] = {begins[i], end, toks->data() + from, toks->data() + commas[i]};
        from = commas[i];
      }
      return true;
    }
    if (IsPunct(t, tok, ',')) {
      if (count == 3) return false;
      commas[count - 1] = toks->size();
      begins[count++] = tok.end;
      continue;
    }
    if (IsPunct(t, tok, '(') || IsPunct(t, tok, '[')) return false;
    toks->push_back(tok);
  }
  return false;
}

/* Whether the token is a keyword that names a type. */
bool TypeKeyword(const CodeScan &s, const CodeToken &tok) {
  std::string buffer;
  const std::string_view w = s.Spelling(tok, &buffer);
  /* By the first letter: most words are none, and cost one comparison. */
  switch (w.empty() ? '\0' : w[0]) {
    case '_':
      return w == "_Bool";
    case 'a':
      return w == "auto";
    case 'b':
      return w == "bool";
    case 'c':
      return w == "char" || w == "char8_t" || w == "char16_t" || w == "char32_t";
    case 'd':
      return w == "double";
    case 'f':
      return w == "float";
    case 'i':
      return w == "int";
    case 'l':
      return w == "long";
    case 's':
      return w == "short" || w == "signed";
    case 'u':
      return w == "unsigned";
    case 'v':
      return w == "void";
    case 'w':
      return w == "wchar_t";
    default:
      return false;
  }
}

/* Whether the parameter [first, last) (attributes aside) is a type alone:
   its last word is a type keyword or part of a qualified name, or only
   qualifiers stand before it. */
bool TypeAlone(const CodeScan &s, const CodeToken *first, const CodeToken *last) {
  const std::string_view t = s.Text();
  if (TypeKeyword(s, last[-1])) return true;
  if (last - first >= 2 && IsPunct(t, last[-2], ':')) return true;
  return std::all_of(first, last - 1, [&s](const CodeToken &tok) {
    return tok.kind == CODE_ATTRIBUTE ||
           (tok.kind == CODE_WORD && OneOf(s, tok,
                                           {"const", "volatile", "struct", "union", "enum", "class",
                                            "typename", "register"}));
  });
}

/* ANSI parameters: the name is the last word, the type every token before
   it (at least one); attributes may stand before the type and after the
   name. A parameter may be a type alone, without a name (C++, and C as
   the compiler takes it). */
int AnsiParameters(const CodeScan &s, const Parameter (&params)[3], Header *h) {
  const std::string_view t = s.Text();
  for (size_t i = 0; i < 3; i++) {
    const Parameter &p = params[i];
    const CodeToken *lead = p.first, *core = p.last;
    while (lead < p.last && lead->kind == CODE_ATTRIBUTE) lead++;
    while (core > lead && core[-1].kind == CODE_ATTRIBUTE) core--;
    if (core == lead) return HEADER_BAD_PARAMETER;
    const CodeToken &last = core[-1];
    const bool named = core - lead >= 2 && last.kind == CODE_WORD && !TypeAlone(s, lead, core);
    if (named) {
      h->type[i] = Joined(s, p.begin, p.first, &last, last.begin);
      h->param[i] = s.Spelling(last);
      h->suffix[i] = Attributes(s, core, p.last);
      h->typeAttributes[i] = Attributes(s, p.first, &last);
      /* Mostly no attribute stands before the type: the K&R parts are the
         same then. */
      if (lead == p.first) {
        h->krType[i] = h->type[i];
        h->krSuffix[i] = h->suffix[i];
      } else {
        h->krType[i] = Joined(s, p.begin, lead, &last, last.begin);
        h->krSuffix[i] = h->suffix[i] + Attributes(s, p.first, lead);
      }
    } else if (last.kind == CODE_WORD || IsPunct(t, last, '*') || IsPunct(t, last, '&') ||
               IsPunct(t, last, '>')) {
      h->type[i] = h->krType[i] = Joined(s, p.begin, p.first, p.last, p.last[-1].end);
      h->typeAttributes[i] = Attributes(s, p.first, p.last);
    } else {
      return HEADER_BAD_PARAMETER;
    }
  }
  return HEADER_OK;
}

/* K&R declarations between the ")" and the body's "{": each declares one or
   more of the parameters ("XtPointer data, *cbs;"), attributes after a
   name; a parameter without a declaration is an int. Sets the types, the
   head's end and the brace; HEADER_BAD_PARAMETER for declarations that are
   not those of the parameters. The brace stays kNone when the text ends
   before one. */
int KrDeclarations(const CodeScan &s, size_t close, Header *h) {
  const std::string_view t = s.Text();
  bool declared[3] = {false, false, false};
  h->kr = true;
  h->end = close + 1;
  CodeToken tok = s.NextCode(close + 1);
  while (tok.kind != CODE_END && !IsPunct(t, tok, '{')) {
    /* One declaration: base type, then declarators up to the ";". */
    std::vector<CodeToken> decl;
    while (tok.kind != CODE_END && !IsPunct(t, tok, ';')) {
      if (tok.kind == CODE_PUNCT && strchr("(){}[]=", t[tok.begin])) return HEADER_BAD_PARAMETER;
      decl.push_back(tok);
      tok = s.NextCode(tok.end);
    }
    if (tok.kind == CODE_END) return HEADER_BAD_PARAMETER;
    h->end = tok.end;
    tok = s.NextCode(tok.end);
    /* The base type ends where the first declarator's stars or name
       start. */
    size_t split = decl.size();
    for (size_t i = 0; i < decl.size(); i++) {
      if (IsPunct(t, decl[i], ',')) {
        split = i;
        break;
      }
    }
    while (split > 0 && decl[split - 1].kind == CODE_ATTRIBUTE) split--;
    if (split < 2 || decl[split - 1].kind != CODE_WORD) return HEADER_BAD_PARAMETER;
    size_t baseEnd = split - 1;
    while (baseEnd > 0 && IsPunct(t, decl[baseEnd - 1], '*')) baseEnd--;
    if (baseEnd == 0) return HEADER_BAD_PARAMETER;
    const CodeToken *base = decl.data();
    const std::string baseText =
        Joined(s, base[0].begin, base, base + baseEnd, base[baseEnd - 1].end) + " ";
    /* Each declarator: stars, a name and its attributes. */
    size_t i = baseEnd;
    while (i < decl.size()) {
      std::string stars;
      while (i < decl.size() && IsPunct(t, decl[i], '*')) {
        stars += '*';
        i++;
      }
      if (i >= decl.size() || decl[i].kind != CODE_WORD) return HEADER_BAD_PARAMETER;
      std::string name = s.Spelling(decl[i]);
      const size_t attributes = ++i;
      while (i < decl.size() && decl[i].kind == CODE_ATTRIBUTE) i++;
      if (i < decl.size() && !IsPunct(t, decl[i], ',')) return HEADER_BAD_PARAMETER;
      int which = -1;
      for (int p = 0; p < 3; p++)
        if (h->param[p] == name) which = p;
      if (which < 0 || declared[which]) return HEADER_BAD_PARAMETER;
      declared[which] = true;
      h->type[which] = h->krType[which] = baseText + stars;
      h->typeAttributes[which] = Attributes(s, base, base + baseEnd);
      h->suffix[which] = h->krSuffix[which] =
          Attributes(s, decl.data() + attributes, decl.data() + i);
      if (i < decl.size()) i++;
    }
  }
  if (tok.kind != CODE_END) h->brace = tok.begin;
  for (int p = 0; p < 3; p++)
    if (!declared[p]) h->type[p] = h->krType[p] = "int ";
  /* The shape of an ANSI list: the blank after each comma. */
  for (int p = 1; p < 3; p++) {
    h->type[p] = " " + h->type[p];
    h->krType[p] = " " + h->krType[p];
  }
  return HEADER_OK;
}

/* Parses the head whose name is the word at `nameTok`, followed by the
   bracket at `open`; `start` is where its return part starts. */
int ParseAt(const CodeScan &s, bool cpp, size_t start, const CodeToken &nameTok, size_t open,
            Header *h) {
  const std::string_view t = s.Text();
  h->Clear();
  h->start = start;
  if (s.NextCode(start).end > nameTok.begin) return HEADER_NO_RETURN_PART;
  h->ret = std::string(t.substr(start, nameTok.begin - start));
  h->name = s.Spelling(nameTok);
  std::vector<CodeToken> toks;
  toks.reserve(16);
  Parameter params[3];
  size_t close = kNone;
  if (!SplitParameters(s, open, &toks, params, &close)) return HEADER_BAD_PARAMETER;
  h->close = close;
  const bool namesOnly = std::all_of(params, params + 3, [&s](const Parameter &p) {
    return p.size() == 1 && p.first->kind == CODE_WORD && !TypeKeyword(s, *p.first);
  });
  /* Names alone are a K&R head; in C++, unless declarations follow, they
     are types without names. */
  const CodeToken after = s.NextCode(close + 1);
  if (namesOnly && (!cpp || (after.kind == CODE_WORD && !OneOf(s, after, {"noexcept", "throw"})))) {
    for (int i = 0; i < 3; i++) h->param[i] = s.Spelling(*params[i].first);
    return KrDeclarations(s, close, h);
  }
  int result = AnsiParameters(s, params, h);
  if (result != HEADER_OK) return result;
  h->end = close + 1;
  const CodeToken body = AfterTrailer(s, close, cpp);
  if (IsPunct(t, body, '{')) h->brace = body.begin;
  return HEADER_OK;
}

/*
 * Finds and parses a head. Without a name: the first "(" of the code
 * outside any bracket, brace, comment, literal or preprocessor line, named
 * by the word before it. With a name: the first function of that name
 * with a body, else the first head of that name without one (a prototype).
 */
int Parse(const CodeScan &s, bool cpp, const char *name, Header *h) {
  int result = HEADER_NO_BRACKET;
  /* The heads of the name are parsed into h until one without a body
     stays there as the fallback; the heads after it go through `later`. */
  bool haveFallback = false;
  std::optional<Header> later;
  VisitBrackets(s, [&](size_t start, const CodeToken &word, size_t open) {
    if (!name) {
      result =
          word.kind == CODE_WORD ? ParseAt(s, cpp, start, word, open, h) : HEADER_NO_RETURN_PART;
      return true;
    }
    if (word.kind != CODE_WORD || !s.Spelled(word, name)) return false;
    if (haveFallback && !later) later.emplace();
    Header *candidate = haveFallback ? &*later : h;
    int parsed = ParseAt(s, cpp, start, word, open, candidate);
    if (parsed == HEADER_OK && candidate->brace != kNone) {
      if (candidate != h) *h = std::move(*candidate);
      result = HEADER_OK;
      haveFallback = false;
      return true;
    }
    if (parsed == HEADER_OK) haveFallback = true;
    if (result == HEADER_NO_BRACKET) result = parsed;
    return false;
  });
  if (haveFallback) return HEADER_OK;
  if (result != HEADER_OK) h->Clear();
  return result;
}

int Parse(const char *text, int style, const char *name, Header *h) {
  if (!text) return HEADER_NO_TEXT;
  const CodeScan s(text, LanguageOf(style));
  return Parse(s, style == 3, name, h);
}

/* Whether the head is written in K&R form in the style: parameters
   without a name have none, so their head keeps the ANSI form, which the
   compiler takes as well. */
bool KrForm(const Header &h, int style) {
  return style == 1 && !h.param[0].empty() && !h.param[1].empty() && !h.param[2].empty();
}

/* The comments and preprocessor lines between the head's ")" and `to`:
   a comment after a blank (a line comment followed by its line's end), a
   preprocessor line on a line of its own. */
std::string Comments(const CodeScan &s, const Header &h, size_t to) {
  std::string out;
  for (CodeToken tok = s.Next(h.close + 1); tok.kind != CODE_END && tok.begin < to;
       tok = s.Next(tok.end)) {
    const std::string_view text = s.Text().substr(tok.begin, tok.end - tok.begin);
    if (tok.kind == CODE_COMMENT) {
      out += ' ';
      out += text;
      if (text.compare(0, 2, "//") == 0) out += '\n';
    } else if (tok.kind == CODE_PREPROCESSOR) {
      if (out.empty() || out.back() != '\n') out += '\n';
      out += text;
      out += '\n';
    }
  }
  return out;
}

/* What stays between the rebuilt head's ")" and its "{": in an ANSI head
   written as one, the text that stood there (comments, preprocessor lines,
   and what C++ lets follow the ")"); else the comments and preprocessor
   lines among the K&R declarations. Empty when only blanks stood there. */
std::string Between(const CodeScan &s, const Header &h, int style, size_t to) {
  if (h.kr || KrForm(h, style)) return Comments(s, h, to);
  const std::string_view text = s.Text().substr(h.close + 1, to - h.close - 1);
  const bool blank = text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
  return blank ? std::string() : std::string(text);
}

/* The head in the style: a prototype (names left out in K&R), or a
   definition ending in "{" with `between` after its ")". */
std::string Format(const Header &h, int style, bool prototype, const std::string &between = "") {
  std::string s;
  size_t size = h.ret.size() + h.name.size() + between.size() + 32;
  for (int i = 0; i < 3; i++)
    size += h.type[i].size() + h.krType[i].size() + 2 * h.param[i].size() + h.suffix[i].size() +
            h.krSuffix[i].size();
  s.reserve(size);
  auto add = [&s](std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) s.append(part);
  };
  add({h.ret, " ", h.name, "("});
  if (style == 1 && prototype) {
    add({h.type[0], ", ", h.type[1], ", ", h.type[2], ")"});
    return s;
  }
  if (KrForm(h, style)) {
    add({h.param[0], ", ", h.param[1], ", ", h.param[2], ")", between});
    if (s.back() != '\n') s += '\n';
    add({" ", h.krType[0], h.param[0], h.krSuffix[0], ";\n", h.krType[1], h.param[1], h.krSuffix[1],
         ";\n", h.krType[2], h.param[2], h.krSuffix[2], ";\n{"});
    return s;
  }
  add({h.type[0], h.param[0], h.suffix[0], ", ", h.type[1], h.param[1], h.suffix[1], ", ",
       h.type[2], h.param[2], h.suffix[2], ")"});
  if (prototype) return s;
  if (!h.kr && !between.empty()) {
    add({between, "{"});
    return s;
  }
  s += between;
  if (s.back() != '\n') s += '\n';
  s += '{';
  return s;
}

/* The code with its header rebuilt after `change` altered the parse: the
   text before the head and after it as it was, and the comments among its
   K&R declarations. Code whose head bears another name than `current` (a
   name changed in the project file) has its first head rebuilt. */
template <class Change>
char *Rebuild(const char *code, int style, const char *current, Change change) {
  if (!code) return DbgStrdup(code, __FILE__, __LINE__);
  const CodeScan s(code, LanguageOf(style));
  const bool cpp = style == 3;
  Header h;
  if (Parse(s, cpp, current, &h) != HEADER_OK &&
      (!current || Parse(s, cpp, nullptr, &h) != HEADER_OK))
    return DbgStrdup(code, __FILE__, __LINE__);
  change(&h);
  const std::string comments = h.kr ? Comments(s, h, h.end) : std::string();
  return DBG_STRDUP(std::string(code, h.start) + Format(h, 2, true) + comments + (code + h.end));
}

/* The line of the place `end` in s (from 1). */
int Lines(std::string_view s, size_t end) {
  int lines = 1;
  for (const char *p = s.data(), *stop = s.data() + end;
       (p = static_cast<const char *>(memchr(p, '\n', static_cast<size_t>(stop - p)))); p++)
    lines++;
  return lines;
}

}  // namespace

int ParseFuncHeader(const char *text, int style, const char *name) {
  Header h;
  return Parse(text, style, name, &h);
}

char *RewriteFuncHeader(const char *text, int style, int prototype) {
  if (style < 1 || style > 3 || !text) return nullptr;
  const CodeScan s(text, LanguageOf(style));
  Header h;
  if (Parse(s, style == 3, nullptr, &h) != HEADER_OK) return nullptr;
  if (prototype) return DBG_STRDUP(Format(h, style, true));
  return DBG_STRDUP(
      Format(h, style, false, Between(s, h, style, h.brace != kNone ? h.brace : h.end)));
}

const char *FuncBodyBrace(const char *code, int style, const char *name) {
  Header h;
  if (Parse(code, style, name, &h) != HEADER_OK || h.brace == kNone) return nullptr;
  return code + h.brace;
}

CallbackCode RewriteCallbackCode(const char *code, const char *name, int style) {
  CallbackCode out;
  if (style < 1 || style > 3 || !name || !code) {
    out.text = code ? code : "";
    return out;
  }
  const CodeScan s(code, LanguageOf(style));
  Header h;
  if (Parse(s, style == 3, name, &h) != HEADER_OK || h.brace == kNone) {
    out.text = code;
    return out;
  }
  const std::string head = Format(h, style, false, Between(s, h, style, h.brace));
  const std::string_view rest = s.Text().substr(h.brace + 1);
  out.text.reserve(h.start + head.size() + rest.size());
  out.text.assign(code, h.start);
  out.text += head;
  out.text += rest;
  out.rebuilt = true;
  /* The text before the head is the code's own in both. */
  const int before = Lines(s.Text(), h.start) - 1;
  out.headLine = before + Lines(h.ret, h.ret.size());
  out.writtenBraceLine = before + Lines(head, head.size() - 1);
  out.codeBraceLine = before + Lines(s.Text().substr(h.start), h.brace - h.start);
  return out;
}

std::string CodeFunctionName(const char *code, int style, const char *current) {
  if (!code) return "";
  const CodeScan s(code, LanguageOf(style));
  const bool cpp = style == 3;
  Header h;
  if (current && Parse(s, cpp, current, &h) == HEADER_OK && h.brace != kNone) return current;
  std::string last, first;
  VisitBrackets(s, [&](size_t start, const CodeToken &word, size_t open) {
    if (word.kind != CODE_WORD) return false;
    if (first.empty()) first = s.Spelling(word);
    Header candidate;
    if (ParseAt(s, cpp, start, word, open, &candidate) == HEADER_OK && candidate.brace != kNone)
      last = candidate.name;
    return false;
  });
  return last.empty() ? first : last;
}

char *SetHeaderDataType(const char *code, const char *type, int style, const char *current) {
  /* The attributes of the old type stay: after the name, or before the
     new type when the parameter has no name to carry them. */
  return Rebuild(code, style, current, [type](Header *h) {
    const std::string &attributes = h->typeAttributes[1];
    std::string replaced = std::string(type ? type : "") + " ";
    if (h->param[1].empty() && !attributes.empty())
      replaced = attributes.substr(1) + " " + replaced;
    else
      h->suffix[1] += attributes;
    h->type[1] = h->krType[1] = replaced;
    h->krSuffix[1] = h->suffix[1];
  });
}

char *SetHeaderFuncName(const char *code, const char *name, int style, const char *current) {
  return Rebuild(code, style, current,
                 [name](Header *h) { h->name = std::string(name ? name : "") + " "; });
}
