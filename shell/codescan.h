/*
 * The tokens of a C or C++ code text, as far as the code texts of a
 * project need them: comments, string and character literals and
 * preprocessor lines are whole tokens, so that a bracket, brace, quote or
 * comment opener inside one of them is never taken for code. Everything
 * that reads the heads and bodies of callbacks reads the text through this
 * scanner.
 */
#ifndef QUON_SHELL_CODESCAN_H
#define QUON_SHELL_CODESCAN_H

#include <stddef.h>
#include <string_view>

enum CodeTokenKind {
  CODE_END = 0,     /* no more tokens */
  CODE_WORD,        /* identifier or keyword */
  CODE_NUMBER,      /* a number, with its suffix */
  CODE_STRING,      /* "..." (an unclosed one ends with its line) */
  CODE_CHAR,        /* '...' (the same) */
  CODE_PUNCT,       /* any other single character */
  CODE_COMMENT,     /* a block comment (an unclosed one runs to the end) or a line comment */
  CODE_PREPROCESSOR /* a line whose first non-blank is '#', with its continuation lines */
};

struct CodeToken {
  CodeTokenKind kind;
  size_t begin, end; /* [begin, end) of the text */
};

/* The token at or after `from`, white space skipped; CODE_END (begin and
   end at the text's end) when only white space follows. */
CodeToken NextCodeToken(std::string_view text, size_t from);

/* The same, comments and preprocessor lines skipped as well: the next
   token of the code itself. */
CodeToken NextCode(std::string_view text, size_t from);

/* Whether the token is the punctuation character c. */
inline bool IsPunct(std::string_view text, const CodeToken &t, char c) {
  return t.kind == CODE_PUNCT && text[t.begin] == c;
}

#endif
