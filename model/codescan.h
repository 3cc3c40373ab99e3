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
#ifndef QUON_MODEL_CODESCAN_H
#define QUON_MODEL_CODESCAN_H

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

/* The tokens of one text, each read once, as far as the readers ask for
   them: a reader that stops at a function's head leaves its body unread.
   The text must outlive the scan. */
class CodeScan {
 public:
  CodeScan(std::string_view text, CodeLanguage language);
  CodeScan(const CodeScan &) = delete;
  CodeScan &operator=(const CodeScan &) = delete;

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
  /* The same without a copy: the token's own text when it holds no splice,
     else the spelling made in `buffer`, which the view then shows. */
  std::string_view Spelling(const CodeToken &t, std::string *buffer) const;
  void AppendSpelling(std::string *out, const CodeToken &t) const;
  /* Whether the token's spelling is the word. */
  bool Spelled(const CodeToken &t, std::string_view word) const;

 private:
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

  /* The text with its splices removed (the text itself when it has none)
     and the place in the text of each of its characters; both empty when
     the text holds no splice. */
  std::string_view Spliced() const { return at_.empty() ? text_ : std::string_view(spliced_); }
  size_t Place(size_t i) const { return at_.empty() ? i : at_[i]; }
  size_t Index(size_t place) const;
  bool Live() const { return chains_.empty() || chains_.back().live; }
  /* Reads the next token of the text (none for a blank end or a directive
     of a branch left out); false at the text's end. */
  bool ReadToken() const;
  /* The number of tokens read whose end is known. */
  size_t Known() const;
  /* Whether the token read at `i` is known with its end: reads on as far
     as it takes; false when the text ends before it. */
  bool Complete(size_t i) const;
  /* Gives out the next token, an attribute merged into one; false when
     there is none. */
  bool Produce() const;

  std::string_view text_;
  bool cpp_;
  std::string spliced_;
  std::vector<size_t> at_;
  /* The tokens read so far: [0, given_) given out, [read_, end) read but
     not yet given out. The reading goes on as Next asks for more. */
  mutable std::vector<CodeToken> tokens_;
  mutable size_t given_ = 0, read_ = 0;
  mutable size_t pos_ = 0;        /* where reading goes on in the spliced text */
  mutable bool lineStart_ = true; /* only blanks and comments since the line's start */
  mutable bool ended_ = false;    /* the whole text is read */
  mutable std::vector<Chain> chains_;
  mutable size_t next_ = 0; /* the token after the one Next gave last */
};

/* Whether the token is the punctuation character c. */
inline bool IsPunct(std::string_view text, const CodeToken &t, char c) {
  return t.kind == CODE_PUNCT && text[t.begin] == c;
}

#endif
