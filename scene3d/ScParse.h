// A table-driven reader of line-oriented text files. The file is read in
// blocks, cut into lines, comment lines are skipped, and each line enters
// the first successor of the current state whose keyword it begins with;
// that state's handler then accepts or rejects it. A handler may ask for
// one included file to be read before the rest of the current file.
#pragma once

namespace zelv {

// Most successors of one state.
constexpr int kParseMaxNext = 20;
// Largest block and the longest line (without its end).
constexpr int kParseMaxBlock = 8192;
constexpr int kParseMaxLine = 8191;

typedef int (*ParseHandler)(void *context, char *line);

// One row of a state table. Row 0 is the error state, row 1 the start
// state, row 2 the end marker; a null keyword matches every line.
struct ParseState {
  const char *keyword;
  ParseHandler handler;
  int next[kParseMaxNext + 1];  // ended by 0
};

// Results of ParseBlock.
enum ParseResult {
  ParseCONTINUE = 0,
  ParseEND = 1,
  ParseUNEXPECTED_END = 2,
  ParseREAD_ERROR = 3,
  ParseREJECTED = 4,
  ParseLINE_TOO_LONG = 6,
  ParseINCLUDE = 7,
};

void ParseInit(int block_size);
int ParseBlock(int fd, const ParseState *table, const char *comments, void *context);
int ParseLine(char *line, const ParseState *table, const char *comments, void *context);
void ParseSaveState();
void ParseRestoreState();
// Asked by a handler that accepts its line: read another file first.
void ParseRequestInclude();
// Lines given to the line step in the current file, and the last of them
// (null when none).
int ParseLineNumber();
const char *ParseCurrentLine();
int ParseCurrentState();

// The argument of a keyword line: `buffer` must hold capacity + 1 bytes.
int ParseArgument(const char *line, const char *keyword, char *buffer, int capacity);

// Number helpers. With *first > 0 the item's number is *first, *first is
// advanced by step and the line carries no number. Numbers outside the
// range of an int, and floats that are not finite, cannot be read.
int ParseNumbered(const char *line, int *number, double *values, int count, long long *first,
                  long long step);
int ParseDoubles(const char *line, double *values, int count);
int ParseNumberedList(const char *line, int *number, double *values, int *count, int maximum,
                      long long *first, long long step);
int ParseElementLine(const char *line, int *number, int *type, int *knots, int *count,
                     int maximum, long long *first, long long step, int block_type);

// One integer or double of a data line, after white space; p advances.
// 0 when none can be read.
int ParseInt(const char **p, int *value);
int ParseDouble(const char **p, double *value);

}  // namespace zelv
