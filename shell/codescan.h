/*
 * The tokens of a C or C++ code text, as far as the code texts of a
 * project need them, read as the compiler reads them: comments, string and
 * character literals (C++ raw strings too), preprocessor lines and
 * attributes are whole tokens, so that a bracket, brace, quote or comment
 * opener inside one of them is never taken for code. A backslash at a
 * line's end joins the next line to it wherever it stands (a line comment
 * so ending goes on in the next line), a '#' after nothing but blanks and
 * comments on its line starts a preprocessor line, and the text that a
 * conditional whose condition is a literal constant ("#if 0", "#if false",
 * the "#else" of "#if 1") leaves out belongs to the directive before it:
 * it is never code. Everything that reads the heads and bodies of
 * callbacks reads the text through this scanner, in the project's
 * language.
 */
#ifndef QUON_SHELL_CODESCAN_H
#define QUON_SHELL_CODESCAN_H

#include <stddef.h>
#include <string>
#include <string_view>
#include <vector>

enum CodeTokenKind {
  CODE_END = 0,      /* no more tokens */
  CODE_WORD,         /* identifier or keyword */
  CODE_NUMBER,       /* a number, with its suffix (and C++ digit separators) */
  CODE_STRING,       /* "..." (an unclosed one ends with its line), or a C++ raw string */
  CODE_CHAR,         /* '...' (the same) */
  CODE_PUNCT,        /* any other single character */
  CODE_COMMENT,      /* a block comment (an unclosed one runs to the end) or a line comment */
  CODE_PREPROCESSOR, /* a preprocessor line with its continuation lines, and the
                        text a constant conditional leaves out after it */
  CODE_ATTRIBUTE     /* __attribute__((...)) or [[...]] */
};

/* The language of the text: C++ has raw strings and digit separators, C
   has neither (R"( is the word R and a string there, and ' always opens
   a character literal). */
enum CodeLanguage { CODE_C, CODE_CPP };

struct CodeToken {
  CodeTokenKind kind;
  size_t begin, end; /* [begin, end) of the text */
};

/* The tokens of one text, read once. The text must outlive the scan. */
class CodeScan {
 public:
  CodeScan(std::string_view text, CodeLanguage language);

  std::string_view Text() const { return text_; }
  /* The token that starts at or after `from`; CODE_END (begin and end at
     the text's end) when none does. */
  CodeToken Next(size_t from) const;
  /* The same, comments and preprocessor lines skipped as well: the next
     token of the code itself. */
  CodeToken NextCode(size_t from) const;
  /* The token's text as the compiler reads it: its line splices removed
     (a raw string keeps them). */
  std::string Spelling(const CodeToken &t) const;

 private:
  std::string_view text_;
  std::vector<CodeToken> tokens_;
};

/* Whether the token is the punctuation character c. */
inline bool IsPunct(std::string_view text, const CodeToken &t, char c) {
  return t.kind == CODE_PUNCT && text[t.begin] == c;
}

#endif
