// The line reader of scene files: blocks, lines, states, inclusion and the
// number helpers.
#include "scene3d/ScParse.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace zelv;

// Collects what the parser hands to Record, by way of the context pointer of ParseBlock. Entry i
// of numbers is the line number of entry i of lines.
struct Seen {
  std::vector<std::string> lines;
  std::vector<int> numbers;
};

// Handler for data lines. The line is copied into a string, so nothing here depends on the
// parser's buffer afterwards. Returning 0, as for BAD, makes ParseBlock end with ParseREJECTED;
// the rejected line has been recorded by then.
int Record(void *context, char *line) {
  Seen *seen = static_cast<Seen *>(context);
  seen->lines.push_back(line);
  seen->numbers.push_back(ParseLineNumber());
  if (std::string(line) == "INCLUDE") ParseRequestInclude();
  return std::string(line) != "BAD";
}

// BEGIN, data lines, END, repeated; the file may end after END.
const ParseState kTable[] = {
    {nullptr, nullptr, {0}},         {nullptr, nullptr, {3, 0}},
    {nullptr, nullptr, {0}},         {"BEGIN", nullptr, {5, 4, 0}},
    {nullptr, Record, {5, 4, 0}},    {"END", nullptr, {3, 2, 0}},
};

// A file holding `text`, opened for reading.
struct File {
  FILE *f;
  // The parser reads through the descriptor and not through the FILE, so the text must leave the
  // stdio buffer and the offset must return to 0 before the first read.
  explicit File(const std::string &text) : f(tmpfile()) {
    fwrite(text.data(), 1, text.size(), f);
    fflush(f);
    rewind(f);
  }
  ~File() { fclose(f); }
  int fd() const { return fileno(f); }
};

// Calls ParseBlock as long as it answers 0 and returns the first other result, be it the regular
// end or an error. ParseInit comes first, to start a fresh reading state with the given block
// size.
int ReadAll(const std::string &text, Seen *seen, int block = kParseMaxBlock) {
  File file(text);
  ParseInit(block);
  int result;
  while ((result = ParseBlock(file.fd(), kTable, "!#%", seen)) == 0) {
  }
  return result;
}

TEST(ScParse, EndsAndLastLineWithoutNewline) {
  struct Case {
    std::string text;
    // Size of a read in bytes. Small values split lines between reads: with 4, the first read ends
    // after BEGI.
    int block;
    int result;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 8192, ParseUNEXPECTED_END, {}},
      {"! only a comment\n\n", 8192, ParseUNEXPECTED_END, {}},
      {"BEGIN\na\nb\nEND", 8192, ParseEND, {"a", "b"}},
      {"BEGIN\na\nb\nEND", 4, ParseEND, {"a", "b"}},
      {"BEGIN\nab\nEND", 6, ParseEND, {"ab"}},  // the file ends at a block boundary
      {"BEGIN\na\n", 8192, ParseUNEXPECTED_END, {"a"}},
      {"BEGIN\na\nBAD\nb\nEND\n", 8192, ParseREJECTED, {"a", "BAD"}},
      {"BEGIN\nEND\nstray\nEND\n", 8192, ParseREJECTED, {}},
      {"BEGIN\nEND\nstray\n", 8192, ParseUNEXPECTED_END, {}},
      {"BEGINNING\nx\nENDS\n", 3, ParseEND, {"x"}},
      {"BEGIN\n a\nEND\n# c\n", 5, ParseEND, {" a"}},
  };
  for (const Case &c : cases) {
    Seen seen;
    // The table's words match as prefixes, so BEGINNING opens a block and ENDS closes it. Data
    // lines keep their leading blanks, as " a" shows. A stray line after END is rejected if more
    // follows, but as the last line it gives the unexpected end.
    EXPECT_EQ(ReadAll(c.text, &seen, c.block), c.result) << c.text << " / " << c.block;
    EXPECT_EQ(seen.lines, c.lines) << c.text << " / " << c.block;
  }
}

TEST(ScParse, LineLengthLimit) {
  // The limit counts the characters without the newline and is inclusive. One character more
  // fails, even when the file ends before any newline comes.
  std::string fits(kParseMaxLine, 'x'), too_long(kParseMaxLine + 1, 'x');
  Seen seen;
  EXPECT_EQ(ReadAll("BEGIN\n" + fits + "\nEND\n", &seen), ParseEND);
  ASSERT_EQ(seen.lines.size(), 1u);
  EXPECT_EQ(seen.lines[0].size(), size_t(kParseMaxLine));
  Seen seen2;
  EXPECT_EQ(ReadAll("BEGIN\n" + too_long + "\nEND\n", &seen2), ParseLINE_TOO_LONG);
  Seen seen3;
  EXPECT_EQ(ReadAll("BEGIN\n" + too_long, &seen3), ParseLINE_TOO_LONG);
}

TEST(ScParse, IncludeResumesAfterTheIncludingLine) {
  // With blocks of 7 or 1 byte the INCLUDE line falls at different places in the read data; with
  // 8192 the rest of the outer file is already buffered when the inner one starts.
  for (int block : {8192, 7, 1}) {
    File outer("BEGIN\na\nINCLUDE\n! c\nb\nEND\n");
    File inner("BEGIN\ninner\nEND");
    Seen seen;
    ParseInit(block);
    int result;
    std::vector<int> inner_numbers;
    while ((result = ParseBlock(outer.fd(), kTable, "!", &seen)) == 0 || result == ParseINCLUDE) {
      if (result != ParseINCLUDE) continue;
      // Saving must come before ParseInit, which starts the state afresh for the inner file.
      // Restoring brings back the outer file's unread data and its line count.
      ParseSaveState();
      ParseInit(block);
      int r;
      while ((r = ParseBlock(inner.fd(), kTable, "!", &seen)) == 0) {
      }
      EXPECT_EQ(r, ParseEND);
      ParseRestoreState();
    }
    EXPECT_EQ(result, ParseEND) << block;
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"a", "INCLUDE", "inner", "b"})) << block;
    EXPECT_EQ(seen.numbers, (std::vector<int>{2, 3, 2, 5})) << block;
    EXPECT_EQ(ParseLineNumber(), 6);
  }
}

TEST(ScParse, Argument) {
  // Room for the limit of 8 characters and the closing zero.
  char buffer[9];
  EXPECT_EQ(ParseArgument("  MODE \t SHADE \t", "MODE", buffer, 8), 5);
  EXPECT_STREQ(buffer, "SHADE");
  EXPECT_EQ(ParseArgument("MODE", "MODE", buffer, 8), 0);
  // The argument is cut to 8 characters, "a very" and two blanks, and then loses its trailing
  // blanks, which leaves length 6.
  EXPECT_EQ(ParseArgument("STRING a very  long text", "STRING", buffer, 8), 6);
  EXPECT_STREQ(buffer, "a very");
  // A carriage return is not trimmed as a blank, so the length is 2.
  EXPECT_EQ(ParseArgument("MODE x\r", "MODE", buffer, 8), 2);
}

TEST(ScParse, NumberHelpers) {
  int number = 0, type = 0, count = 0, knots[32];
  long long first = 0;
  // With first at 0 the element number is read from the line. A knot number 0 ends the list, so
  // the 15 behind it is not counted.
  EXPECT_EQ(ParseElementLine("7,3,12,13,0,15", &number, &type, knots, &count, 32, &first, 0, 0), 1);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(type, 3);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(knots[0], 12);
  EXPECT_EQ(knots[1], 13);
  // A non-zero first supplies the number instead and then grows by the step: 10 is handed out and
  // 15 is next. As the type is given too, 2, all three numbers of the line are knots; the trailing
  // comma adds none.
  first = 10;
  EXPECT_EQ(ParseElementLine("4,5,6,", &number, &type, knots, &count, 32, &first, 5, 2), 1);
  EXPECT_EQ(number, 10);
  EXPECT_EQ(first, 15);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(count, 3);

  double v[32];
  first = 0;
  EXPECT_EQ(ParseNumberedList("3, 1.5, -2e1,", &number, v, &count, 32, &first, 0), 1);
  EXPECT_EQ(number, 3);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(v[1], -20.0);
  EXPECT_EQ(ParseNumbered("5,1,2,3", &number, v, 3, &first, 0), 1);
  EXPECT_EQ(v[2], 3.0);
  // Fewer values than asked for is a failure, not a short result.
  EXPECT_EQ(ParseNumbered("5,1,2", &number, v, 3, &first, 0), 0);
  EXPECT_EQ(ParseDoubles(" .5, 1E+06,-.25", v, 3), 1);
  EXPECT_EQ(v[0], 0.5);
  EXPECT_EQ(v[1], 1e6);

  // Numbers out of range cannot be read.
  for (const char *bad : {"2147483648,1,2,3", "5,1e400,2,3", "5,nan,2,3", "5,inf,2,3", "x,1,2,3"})
    EXPECT_EQ(ParseNumbered(bad, &number, v, 3, &first, 0), 0) << bad;
  EXPECT_EQ(ParseNumbered("-2147483648,1,2,3", &number, v, 3, &first, 0), 1);
  // The counter is wider than int, so it can step past the largest number. 2147483647 is still
  // handed out; the next call finds 2147483648, which no int can hold, and fails.
  first = 2147483647;
  EXPECT_EQ(ParseNumbered("1,2,3", &number, v, 3, &first, 1), 1);
  EXPECT_EQ(number, 2147483647);
  EXPECT_EQ(ParseNumbered("1,2,3", &number, v, 3, &first, 1), 0);
}

}  // namespace
