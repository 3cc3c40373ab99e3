/*
 * Checks CheckBrackets, which matches round, square and curly brackets in a C-like text and skips
 * those in strings, character constants and block comments. It answers 0 for a balanced text, 1
 * for a parse error, 2 when the parser stack overflows and -1 when the file cannot be read. A path
 * takes precedence over the text, and the two position outputs may be null.
 */
#include "designer/brackets.h"
#include "support/files.h"

#include <string>
#include <sys/stat.h>

namespace {

struct Case {
  const char *text;
  int result;
  int line;
  int column;
};

TEST(Brackets, ResultAndStopPosition) {
  // A stop at the n-th character of a line reports column n + 1, and the end of the text counts as
  // one more character: the twelve of "a[i] = f(x);" give 14. A slash that opens no block comment
  // adds one, so "a / b" gives 8.
  const Case cases[] = {
      {"", 0, 1, 2},
      {")", 1, 1, 2},
      {"(\n(", 1, 2, 3},
      {"([)]", 1, 1, 4},
      {"a[i] = f(x);", 0, 1, 14},
      {"{ if (a) { b[1] = 2; } }", 0, 1, 26},
      {"f(\")\");", 0, 1, 9},             /* in a string */
      {"c = ')';", 0, 1, 10},             /* in a character constant */
      {"s = \"\\\")\";", 0, 1, 12},        /* an escaped quote ends nothing */
      {"/* ) */ f();", 0, 1, 14},         /* in a block comment */
      {"/* * ) **/ f();", 0, 1, 19},      /* stars inside the comment */
      {"// )\n", 1, 1, 7},                /* a line comment hides nothing */
      {"f(); /* ) never closed", 0, 1, 25}, /* to the end, read twice */
      {"f(); \" ) never closed", 0, 1, 24},
      {"a / b", 0, 1, 8},
      {"}", 1, 1, 2},
      {"{\n}\n]", 1, 3, 2},
  };
  for (const Case &c : cases) {
    int line = -7, column = -7;
    EXPECT_EQ(CheckBrackets(nullptr, c.text, &line, &column), c.result) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
    EXPECT_EQ(column, c.column) << c.text;
  }
}

TEST(Brackets, ByteValue255IsAnOrdinaryCharacter) {
  // Where char is signed this byte is -1, which equals the usual EOF; taken for the end, it would
  // leave the first bracket open and give 1.
  const char text[] = {'(', static_cast<char>(0xff), ')', 0};
  EXPECT_EQ(CheckBrackets(nullptr, text, nullptr, nullptr), 0);
  const char open[] = {'(', static_cast<char>(0xff), 0};
  EXPECT_EQ(CheckBrackets(nullptr, open, nullptr, nullptr), 1);
}

TEST(Brackets, DeepTextsReachTheStackLimit) {
  std::string pairs;
  // Pairs side by side use up the stack as well as nested ones: 9000 fit and 20000 do not, while
  // nesting fits at 29000 and fails at 31000.
  for (int i = 0; i < 20000; i++) pairs += "()";
  EXPECT_EQ(CheckBrackets(nullptr, pairs.c_str(), nullptr, nullptr), 2);
  EXPECT_STREQ(CheckBracketsMessage(), "parser stack overflow");
  std::string fewer;
  for (int i = 0; i < 9000; i++) fewer += "()";
  EXPECT_EQ(CheckBrackets(nullptr, fewer.c_str(), nullptr, nullptr), 0);
  std::string nested = std::string(29000, '(') + std::string(29000, ')');
  EXPECT_EQ(CheckBrackets(nullptr, nested.c_str(), nullptr, nullptr), 0);
  std::string deeper = std::string(31000, '(') + std::string(31000, ')');
  EXPECT_EQ(CheckBrackets(nullptr, deeper.c_str(), nullptr, nullptr), 2);
}

TEST(Brackets, FilesAndMissingInput) {
  quontest::TempDir dir;
  std::string path = dir.File("code.c");
  FILE *f = fopen(path.c_str(), "w");
  fputs("int main(void)\n{\n  return f(a[0];\n}\n", f);
  fclose(f);
  int line = 0, column = 0;
  // The text holds no bracket and would give 0, so the 1 comes from the file.
  EXPECT_EQ(CheckBrackets(path.c_str(), "ignored", &line, &column), 1);
  EXPECT_STREQ(CheckBracketsMessage(), "parse error");
  EXPECT_EQ(line, 4); /* the "}" that closes the wrong kind */
  EXPECT_EQ(column, 2);

  // Neither an unreadable file nor a null text writes the outputs, so both keep 42.
  line = column = 42;
  EXPECT_EQ(CheckBrackets(dir.File("missing.c").c_str(), "()", &line, &column), -1);
  EXPECT_EQ(CheckBrackets(nullptr, nullptr, &line, &column), 0);
  EXPECT_EQ(line, 42);
  EXPECT_EQ(column, 42);

  // A FIFO is no file to read: refused at once, never waited on.
  std::string fifo = dir.File("pipe.c");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  quontest::FifoWatch watch(fifo);
  EXPECT_EQ(CheckBrackets(fifo.c_str(), "()", &line, &column), -1);
  EXPECT_FALSE(watch.Waited());
}

}  // namespace
