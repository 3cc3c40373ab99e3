/*
 * The reading of function heads that the callback heads (shell/cbheader.h)
 * and the prototypes of the project functions (model/funcproto.h) share,
 * on the tokens of the code scanner (model/codescan.h).
 */
#ifndef QUON_MODEL_HEADSCAN_H
#define QUON_MODEL_HEADSCAN_H

#include "model/codescan.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

namespace headscan {

constexpr size_t kNone = std::string::npos;

/* The language a header style reads and writes: C++ for style 3. */
inline CodeLanguage LanguageOf(int style) { return style == 3 ? CODE_CPP : CODE_C; }

inline bool OneOf(std::string_view w, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(), [w](std::string_view x) { return w == x; });
}

/* Whether the token's spelling is one of the words. */
bool OneOf(const CodeScan &s, const CodeToken &tok, std::initializer_list<std::string_view> words);

/* The ")" or "]" that closes the bracket `open`; CODE_END when none does. */
CodeToken ClosingBracket(const CodeScan &s, const CodeToken &open);

/* The token after the bracketed list that opens at `open`; CODE_END when
   it never closes. */
CodeToken AfterBrackets(const CodeScan &s, const CodeToken &open);

/* The first token after the ")" of a head that is not part of what C++
   lets follow it: attributes, an exception specification, a trailing
   return type. In C the token after the ")". */
CodeToken AfterTrailer(const CodeScan &s, size_t close, bool cpp);

/* Calls `visit` for every "(" of the code outside brackets, braces,
   comments, literals and preprocessor lines, with the word before it
   (kind CODE_END when none) and where a head there would start: after the
   ";", "}" or preprocessor line before it. The braces of a linkage block
   (extern "C" { ... }) hold heads as the text outside does. Stops when
   `visit` answers true. */
template <class Visit>
void VisitBrackets(const CodeScan &s, Visit visit) {
  const std::string_view t = s.Text();
  int depth = 0;
  int linkage = 0; /* linkage blocks open around the place */
  size_t start = 0;
  const CodeToken none{CODE_END, 0, 0};
  CodeToken word = none, before = none; /* the two code tokens before */
  for (CodeToken tok = s.Next(0); tok.kind != CODE_END; tok = s.Next(tok.end)) {
    if (tok.kind == CODE_COMMENT) continue;
    if (tok.kind == CODE_PREPROCESSOR) {
      if (depth == 0) start = tok.end;
      word = before = none;
      continue;
    }
    if (depth == 0 && IsPunct(t, tok, '(') &&
        visit(start, word.kind == CODE_WORD ? word : none, tok.begin))
      return;
    if (tok.kind == CODE_PUNCT) {
      char c = t[tok.begin];
      if (c == '{' && depth == 0 && word.kind == CODE_STRING && before.kind == CODE_WORD &&
          s.Spelled(before, "extern")) {
        linkage++;
        start = tok.end;
      } else if (c == '}' && depth == 0 && linkage > 0) {
        linkage--;
        start = tok.end;
      } else if (c == '(' || c == '[' || c == '{') {
        depth++;
      } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
        depth--;
        if (c == '}' && depth == 0) start = tok.end;
      }
      if (c == ';' && depth == 0) start = tok.end;
    }
    before = word;
    word = tok;
  }
}

}  // namespace headscan

#endif
