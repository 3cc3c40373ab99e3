#include "designer/brackets.h"

#include "foundation/texthelp.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

/* Parse states the automaton may hold at once. */
constexpr long kMaxStates = 30000;

/* One input, a file or a text, with its reading position. */
class Reader {
 public:
  Reader(FILE *file, const char *text) : file_(file), text_(text) {}

  int Get() {
    column_++;
    int c;
    if (pushed_ >= 0) {
      c = pushed_;
      pushed_ = -1;
    } else if (file_) {
      c = fgetc(file_);
    } else {
      c = text_[offset_] ? static_cast<unsigned char>(text_[offset_]) : EOF;
      if (c != EOF) offset_++;
    }
    if (c == '\n') {
      line_++;
      column_ = 1;
    }
    return c;
  }

  /* The column stays; a newline takes its line back. */
  void Unget(int c) {
    if (c == EOF) return;
    if (c == '\n') line_--;
    pushed_ = c;
  }

  int line() const { return line_; }
  int column() const { return column_; }

 private:
  FILE *file_;
  const char *text_;
  size_t offset_ = 0;
  int pushed_ = -1;
  int line_ = 1;
  int column_ = 1;
};

/* The next bracket or EOF; literals and block comments are skipped. */
int NextToken(Reader &in) {
  for (;;) {
    int c = in.Get();
    switch (c) {
      case EOF:
      case '(':
      case ')':
      case '[':
      case ']':
      case '{':
      case '}':
        return c;
      case '"':
      case '\'': {
        int quote = c;
        for (;;) {
          int d = in.Get();
          if (d == EOF || d == quote) break;
          if (d == '\\' && in.Get() == EOF) break;
        }
        break;
      }
      case '/': {
        int d = in.Get();
        if (d != '*') {
          in.Unget(d);
          break;
        }
        for (;;) {
          int e = in.Get();
          if (e == EOF) break;
          if (e != '*') continue;
          int f = in.Get();
          if (f == '/') break;
          in.Unget(f);
        }
        break;
      }
      default:
        break;
    }
  }
}

int Closer(int open) { return open == '(' ? ')' : open == '[' ? ']' : '}'; }

std::string g_message;

/*
 * The automaton of  L: nothing | "(" L ")" L | "[" L "]" L | "{" L "}" L
 * kept as its depth: the start state, one state for every open bracket,
 * and three for every completed pair that waits for the rest of its level
 * (the empty L before a closing bracket and the closing bracket itself are
 * pushed before the level folds into one state).
 */
int Parse(Reader &in) {
  struct Level {
    int open;        /* the bracket that opened the level; 0 at the top */
    long pairs = 0;  /* completed pairs at this level */
  };
  std::vector<Level> levels{{0}};
  long depth = 1;
  auto push = [&depth](long n) { depth += n; return depth < kMaxStates; };
  for (;;) {
    int tok = NextToken(in);
    if (tok == '(' || tok == '[' || tok == '{') {
      if (!push(1)) return BRACKETS_TOO_DEEP;
      levels.push_back({tok});
      continue;
    }
    /* A closing bracket or the end: the empty L of the level is pushed. */
    if (!push(1)) return BRACKETS_TOO_DEEP;
    Level &top = levels.back();
    if (tok == EOF) {
      if (top.open != 0) return BRACKETS_BROKEN;
      return BRACKETS_BALANCED;
    }
    if (top.open == 0 || Closer(top.open) != tok) return BRACKETS_BROKEN;
    depth -= 3 * top.pairs; /* the level folds into the one L */
    if (!push(1)) return BRACKETS_TOO_DEEP; /* the closing bracket */
    levels.pop_back();
    levels.back().pairs++;
  }
}

}  // namespace

int CheckBrackets(const char *path, const char *text, int *line, int *column) {
  g_message.clear();
  FILE *file = nullptr;
  if (path) {
    /* Only a plain file: a FIFO would hold the builder until a writer
       came. */
    file = FopenPlainFile(path);
    if (!file) return BRACKETS_NO_FILE;
  } else if (!text) {
    return BRACKETS_BALANCED;
  }
  Reader in(file, text);
  int result = Parse(in);
  if (file) fclose(file);
  if (result == BRACKETS_BROKEN) g_message = "parse error";
  if (result == BRACKETS_TOO_DEEP) g_message = "parser stack overflow";
  if (line) *line = in.line();
  if (column) *column = in.column();
  return result;
}

const char *CheckBracketsMessage(void) { return g_message.c_str(); }
