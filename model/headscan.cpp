/*
 * Steps over the bracketed lists and trailers of function heads, token by token. AfterTrailer
 * skips the list of a noexcept or throw with AfterBrackets, which finds its end with
 * ClosingBracket. A bracket that never closes gives a CODE_END token.
 */
#include "model/headscan.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace headscan {

bool OneOf(const CodeScan &s, const CodeToken &tok, std::initializer_list<std::string_view> words) {
  std::string buffer;
  return OneOf(s.Spelling(tok, &buffer), words);
}

CodeToken ClosingBracket(const CodeScan &s, const CodeToken &open) {
  const std::string_view t = s.Text();
  int depth = 0;
  for (CodeToken tok = open; tok.kind != CODE_END; tok = s.NextCode(tok.end)) {
    if (IsPunct(t, tok, '(') || IsPunct(t, tok, '[')) depth++;
    // The walk starts at `open` itself, so the count falls to 0 at its partner: in "(a[2])" it
    // runs 1, 2, 1, 0.
    if ((IsPunct(t, tok, ')') || IsPunct(t, tok, ']')) && --depth == 0) return tok;
  }
  return {CODE_END, t.size(), t.size()};
}

CodeToken AfterBrackets(const CodeScan &s, const CodeToken &open) {
  const CodeToken close = ClosingBracket(s, open);
  return close.kind == CODE_END ? close : s.NextCode(close.end);
}

CodeToken AfterTrailer(const CodeScan &s, size_t close, bool cpp) {
  const std::string_view t = s.Text();
  CodeToken tok = s.NextCode(close + 1);
  while (cpp) {
    if (tok.kind == CODE_ATTRIBUTE) {
      tok = s.NextCode(tok.end);
    } else if (tok.kind == CODE_WORD && OneOf(s, tok, {"noexcept", "throw"})) {
      tok = s.NextCode(tok.end);
      if (IsPunct(t, tok, '(')) tok = AfterBrackets(s, tok);
    } else if (IsPunct(t, tok, '-') && IsPunct(t, s.NextCode(tok.end), '>')) {
      int depth = 0;
      // A trailing return type has no end mark of its own, so it runs to the first "{" or ";"
      // outside brackets: ") -> int {" yields "{".
      for (tok = s.NextCode(s.NextCode(tok.end).end); tok.kind != CODE_END;
           tok = s.NextCode(tok.end)) {
        if (depth == 0 && (IsPunct(t, tok, '{') || IsPunct(t, tok, ';'))) break;
        if (IsPunct(t, tok, '(') || IsPunct(t, tok, '[')) depth++;
        if (IsPunct(t, tok, ')') || IsPunct(t, tok, ']')) depth--;
      }
      break;
    } else {
      break;
    }
  }
  return tok;
}

}  // namespace headscan
