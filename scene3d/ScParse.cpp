// The table-driven line reader of scene files.
#include "ScParse.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace zelv {

namespace {

// The reader's whole state, shared by all functions here, so one file is read at a time, with one
// saved level for an include. block holds the bytes just read, carried an unfinished line from
// earlier blocks, and pushback the unread rest of a block that an include interrupted. The extra
// bytes leave room for a terminating zero.
struct Engine {
  int state = 1, saved_state = 1;
  int line_number = 0, saved_line_number = 0;
  const char *current = nullptr;
  int block_size = kParseMaxBlock, saved_block_size = kParseMaxBlock;
  char block[kParseMaxBlock + 1];
  char carried[kParseMaxLine + 2];
  int carried_length = 0;
  char pushback[kParseMaxBlock + 1];
  int pushback_length = 0;
  bool pushback_pending = false;
  bool include_requested = false;
};

Engine engine;

bool BeginsWith(const char *line, const char *keyword) {
  return !keyword || strncmp(line, keyword, strlen(keyword)) == 0;
}

// Keeps the bytes from `rest` to `end` for the next block and ends the
// include request.
int Suspend(const char *rest, const char *end) {
  // While a pushed-back block is being parsed, rest points into pushback itself, so the regions
  // can overlap and memmove is required. A length of 0 is valid: the next ParseBlock then has
  // nothing to parse and returns ParseCONTINUE.
  engine.pushback_length = static_cast<int>(end - rest);
  if (engine.pushback_length > 0) memmove(engine.pushback, rest, engine.pushback_length);
  engine.include_requested = false;
  return ParseINCLUDE;
}

// Fills the block from the descriptor until it is full or the file ends.
int ReadBlock(int fd, char *to, int size) {
  // read may deliver less than asked before the file ends. The loop goes on until size is reached,
  // so a short result means end of file, which ParseBlock relies on.
  int got = 0;
  while (got < size) {
    ssize_t n = read(fd, to + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<int>(n);
  }
  return got;
}

// The file may end here only if the current state lists row 2, the end marker, among its
// successors.
bool MayEnd(const ParseState *table) {
  for (const int *next = table[engine.state].next; *next; ++next)
    if (*next == 2) return true;
  return false;
}

void SkipBlanks(const char **p) {
  while (**p == ' ' || **p == '\t') ++*p;
}

// The item's number: from the automatic numbering or from the line.
int TakeNumber(const char **p, int *number, long long *first, long long step) {
  // The running number is a long long, so it can step past INT_MAX without overflow; the next item
  // is then refused.
  if (*first > 0) {
    if (*first > INT_MAX) return 0;
    *number = static_cast<int>(*first);
    *first += step;
    return 1;
  }
  return ParseInt(p, number);
}

// Steps over exactly one character, whatever it is, but never past the end of the text. Further
// white space is left to the number readers, so "1, 2" and "1 2" both work.
void SkipSeparator(const char **p) {
  if (**p) ++*p;
}

}  // namespace

void ParseInit(int block_size) {
  engine.line_number = 0;
  engine.current = nullptr;
  engine.state = 1;
  engine.carried_length = 0;
  engine.include_requested = false;
  // A size of at least 1 keeps an empty read at the end of the file from counting as a full block.
  engine.block_size = block_size < 1 ? 1 : block_size > kParseMaxBlock ? kParseMaxBlock : block_size;
}

// For an include the order is: ParseBlock returns ParseINCLUDE, ParseSaveState, ParseInit, the
// blocks of the included file, ParseRestoreState, then ParseBlock on the first file again. A
// second save before the restore overwrites the first.
void ParseSaveState() {
  engine.saved_line_number = engine.line_number;
  engine.saved_state = engine.state;
  engine.saved_block_size = engine.block_size;
  engine.pushback_pending = false;
}

void ParseRestoreState() {
  engine.line_number = engine.saved_line_number;
  engine.state = engine.saved_state;
  engine.block_size = engine.saved_block_size;
  // Any unfinished line still carried belongs to the included file; the outer file had none when
  // it was suspended.
  engine.carried_length = 0;
  engine.current = nullptr;
  engine.include_requested = false;
  engine.pushback_pending = true;
}

// ParseBlock looks at the flag after the handler has accepted its line, and stops right behind
// that line.
void ParseRequestInclude() { engine.include_requested = true; }
int ParseLineNumber() { return engine.line_number; }
const char *ParseCurrentLine() { return engine.current; }
int ParseCurrentState() { return engine.state; }

int ParseLine(char *line, const ParseState *table, const char *comments, void *context) {
  engine.line_number++;
  engine.current = line;
  // State 0 is final: every further line is refused until ParseInit or ParseRestoreState sets
  // another state.
  if (engine.state == 0) return 0;
  // Skipped lines count in the line number but leave the state alone. The test for an empty line
  // must come before strchr, which would also find the terminating zero.
  if (line[0] == '\0' || line[0] == '\r' || (comments && strchr(comments, line[0]))) return 1;
  // The first match wins, so in a table a keyword must stand before any shorter one that begins
  // it, and a null keyword last. Without a match the loop stops on the closing 0, the error state.
  const int *next = table[engine.state].next;
  while (*next && !BeginsWith(line, table[*next].keyword)) ++next;
  engine.state = *next;
  if (engine.state == 0) return 0;
  const ParseState &row = table[engine.state];
  return row.handler ? row.handler(context, line) : 1;
}

int ParseBlock(int fd, const ParseState *table, const char *comments, void *context) {
  char *data;
  int length;
  bool from_pushback = engine.pushback_pending;
  if (from_pushback) {
    engine.pushback_pending = false;
    data = engine.pushback;
    length = engine.pushback_length;
    engine.pushback_length = 0;
  } else {
    data = engine.block;
    length = ReadBlock(fd, data, engine.block_size);
    if (length < 0) return ParseREAD_ERROR;
  }
  // Pushed-back bytes count as full because their file goes on after them. With block size 4,
  // "ab\ncd" is read as "ab\nc", which parses "ab" and carries "c"; the next block "d" is short,
  // so "cd" is parsed as the last line.
  bool full = from_pushback || length == engine.block_size;
  char *end = data + length;
  if (length > 0) {
    char *p = data;
    if (engine.carried_length > 0) {
      char *nl = static_cast<char *>(memchr(p, '\n', end - p));
      char *stop = nl ? nl : end;
      if (engine.carried_length + (stop - p) > kParseMaxLine) return ParseLINE_TOO_LONG;
      memcpy(engine.carried + engine.carried_length, p, stop - p);
      engine.carried_length += static_cast<int>(stop - p);
      engine.carried[engine.carried_length] = '\0';
      // The carried line is complete at a newline or at the end of the file; otherwise the whole
      // block was part of it and the next one continues it.
      if (nl || !full) {
        engine.carried_length = 0;
        if (!ParseLine(engine.carried, table, comments, context)) return ParseREJECTED;
        p = nl ? nl + 1 : end;
        if (engine.include_requested) return Suspend(p, end);
      } else {
        p = end;
      }
    }
    while (p < end) {
      char *nl = static_cast<char *>(memchr(p, '\n', end - p));
      if (!nl) break;
      *nl = '\0';
      if (nl - p > kParseMaxLine) return ParseLINE_TOO_LONG;
      if (!ParseLine(p, table, comments, context)) return ParseREJECTED;
      p = nl + 1;
      if (engine.include_requested) return Suspend(p, end);
    }
    if (p < end) {
      if (end - p > kParseMaxLine) return ParseLINE_TOO_LONG;
      if (full) {
        memcpy(engine.carried, p, end - p);
        engine.carried_length = static_cast<int>(end - p);
      } else {
        *end = '\0';
        if (!ParseLine(p, table, comments, context)) return ParseREJECTED;
        if (engine.include_requested) return Suspend(end, end);
      }
    }
  }
  // A full block does not show whether the file ends here. If it does, the next call reads 0 bytes
  // and parses what is still carried below.
  if (full && (from_pushback || length > 0)) return ParseCONTINUE;
  if (engine.carried_length > 0) {
    engine.carried[engine.carried_length] = '\0';
    engine.carried_length = 0;
    if (!ParseLine(engine.carried, table, comments, context)) return ParseREJECTED;
    if (engine.include_requested) return Suspend(end, end);
  }
  return MayEnd(table) ? ParseEND : ParseUNEXPECTED_END;
}

// The keyword is skipped by its length, not compared. With keyword "NAME", the line "NAME  box "
// gives "box" and returns 3; text beyond capacity is cut off.
int ParseArgument(const char *line, const char *keyword, char *buffer, int capacity) {
  const char *p = line;
  for (int i = 0; i < capacity && (*p == ' ' || *p == '\t'); ++i) ++p;
  size_t skip = keyword ? strlen(keyword) : 0;
  for (size_t i = 0; i < skip && *p; ++i) ++p;
  SkipBlanks(&p);
  int n = 0;
  while (n < capacity && p[n]) {
    buffer[n] = p[n];
    ++n;
  }
  buffer[n] = '\0';
  while (n > 0 && (buffer[n - 1] == ' ' || buffer[n - 1] == '\t')) buffer[--n] = '\0';
  return n;
}

int ParseInt(const char **p, int *value) {
  const char *s = *p;
  while (isspace(static_cast<unsigned char>(*s))) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  if (!isdigit(static_cast<unsigned char>(*s))) return 0;
  long long v = 0;
  while (isdigit(static_cast<unsigned char>(*s))) {
    v = v * 10 + (*s++ - '0');
    // Stopping here keeps v from overflowing. One more than INT_MAX is let through for
    // -2147483648; without the minus sign the range check below refuses it. On failure p and value
    // stay untouched.
    if (v > static_cast<long long>(INT_MAX) + 1) return 0;
  }
  if (negative) v = -v;
  if (v > INT_MAX || v < INT_MIN) return 0;
  *value = static_cast<int>(v);
  *p = s;
  return 1;
}

int ParseDouble(const char **p, double *value) {
  const char *s = *p;
  while (isspace(static_cast<unsigned char>(*s))) ++s;
  const char *begin = s;
  if (*s == '+' || *s == '-') ++s;
  int digits = 0;
  while (isdigit(static_cast<unsigned char>(*s))) ++s, ++digits;
  if (*s == '.') {
    ++s;
    while (isdigit(static_cast<unsigned char>(*s))) ++s, ++digits;
  }
  if (digits == 0) return 0;
  // The exponent is taken only if it has digits: "1e" reads as 1 and leaves "e" unread.
  if (*s == 'e' || *s == 'E') {
    const char *e = s + 1;
    if (*e == '+' || *e == '-') ++e;
    if (isdigit(static_cast<unsigned char>(*e))) {
      while (isdigit(static_cast<unsigned char>(*e))) ++e;
      s = e;
    }
  }
  std::string text(begin, s);
  double v = strtod(text.c_str(), nullptr);
  // A number too large for a double, such as 1e999, becomes infinite in strtod and is refused.
  if (!std::isfinite(v)) return 0;
  *value = v;
  *p = s;
  return 1;
}

int ParseNumbered(const char *line, int *number, double *values, int count, long long *first,
                  long long step) {
  const char *p = line;
  // Must be determined before TakeNumber, which advances *first. With *first 5 and step 10, "1.5
  // 2.5" becomes item 5 with both values, and *first becomes 15; no separator precedes the first
  // value then.
  bool numbered = *first <= 0;
  if (!TakeNumber(&p, number, first, step)) return 0;
  for (int i = 0; i < count; ++i) {
    if (i > 0 || numbered) SkipSeparator(&p);
    if (!ParseDouble(&p, &values[i])) return 0;
  }
  return 1;
}

int ParseDoubles(const char *line, double *values, int count) {
  const char *p = line;
  for (int i = 0; i < count; ++i) {
    if (i > 0) SkipSeparator(&p);
    if (!ParseDouble(&p, &values[i])) return 0;
  }
  return 1;
}

int ParseNumberedList(const char *line, int *number, double *values, int *count, int maximum,
                      long long *first, long long step) {
  const char *p = line;
  bool numbered = *first <= 0;
  *count = 0;
  if (maximum < 1 || !TakeNumber(&p, number, first, step)) return 0;
  if (numbered) SkipSeparator(&p);
  if (!ParseDouble(&p, &values[0])) return 0;
  *count = 1;
  while (*p && *count < maximum) {
    SkipSeparator(&p);
    // An unreadable rest ends the list without failing it; the values read so far stand.
    if (!ParseDouble(&p, &values[*count])) break;
    ++*count;
  }
  return 1;
}

int ParseElementLine(const char *line, int *number, int *type, int *knots, int *count,
                     int maximum, long long *first, long long step, int block_type) {
  const char *p = line;
  bool numbered = *first <= 0;
  *count = 0;
  if (!TakeNumber(&p, number, first, step)) return 0;
  if (numbered) SkipSeparator(&p);
  if (block_type > 0) {
    *type = block_type;
  } else {
    if (!ParseInt(&p, type)) return 0;
    SkipSeparator(&p);
  }
  while (*count < maximum) {
    int knot;
    // A zero or an unreadable knot ends the list. With numbers and types on the line, "12 4 1 2 3
    // 0 0" gives number 12, type 4 and the three knots 1, 2, 3.
    if (!ParseInt(&p, &knot) || knot == 0) break;
    knots[(*count)++] = knot;
    if (strlen(p) < 2) break;
    SkipSeparator(&p);
  }
  return 1;
}

}  // namespace zelv
