/*
 * Exercises the text helpers behind code generation: finding and renaming identifiers, taking
 * declarations apart, writing formatted code and choosing comment marks. The identifier and
 * declaration tests work on plain strings, while the writer tests print into a memory stream and
 * compare both the bytes and the line numbers reported. Line count, watched word and current
 * project are state shared by the whole process, so each test sets what it relies on and puts it
 * back before it ends.
 */
#include "foundation/dbg.h"
#include "model/codewriter.h"
#include "model/project.h"
#include "support/files.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Makes the heap copy that CodeReplaceIdentifier needs, since that call takes over its text. The
// copy comes from DbgStrdup, so it is released with DbgFree, not free.
char *Dup(const char *s) { return DbgStrdup(s, "test", 0); }

// An underscore or digit next to a match makes it part of a longer identifier, so "count_" and
// "count1" stay. A null new name deletes the identifier just as an empty one does.
TEST(CodeReplaceIdentifier, ReplacesWholeIdentifiersOnly) {
  struct Case {
    const char *text, *oldId, *newId, *want;
  } cases[] = {
      {"count = count + 1;", "count", "total", "total = total + 1;"},
      {"counter += count;", "count", "total", "counter += total;"},
      {"_count count_ count1 xcount", "count", "total", "_count count_ count1 xcount"},
      {"count", "count", "n", "n"},
      {"f(count,count)", "count", "", "f(,)"},
      {"f(count,count)", "count", nullptr, "f(,)"},
      {"aa a aa", "a", "aa", "aa aa aa"},
  };
  for (const Case &c : cases) {
    char *text = Dup(c.text);
    char *got = CodeReplaceIdentifier(text, c.oldId, c.newId);
    EXPECT_STREQ(c.want, got) << c.text;
    // Only the result is freed. Without a match it is the very pointer passed in, so freeing the
    // input as well would release it twice.
    DbgFree(got, "test", 0);
  }
}

TEST(CodeReplaceIdentifier, UnchangedTextComesBackItself) {
  char *text = Dup("int counter;");
  EXPECT_EQ(text, CodeReplaceIdentifier(text, "count", "total"));
  EXPECT_EQ(text, CodeReplaceIdentifier(text, nullptr, "total"));
  EXPECT_EQ(text, CodeReplaceIdentifier(text, "", "total"));
  DbgFree(text, "test", 0);
  EXPECT_EQ(nullptr, CodeReplaceIdentifier(nullptr, "a", "b"));
}

// Both parsers answer even for null or headless text: "int" for the return type, "void" for the
// parameters. An empty list "f()" gives "", which keeps it apart from an unclosed "f(a", which
// gives "void". Of "unsigned int" just the last word comes back.
TEST(CodeDeclarations, ReturnTypeParametersAndIdentifiers) {
  struct Case {
    const char *text, *want;
  };
  for (const Case &c : std::initializer_list<Case>{
           {"static char *name(int a)", "char *"},
           {"char* name(void)", "char*"},
           {"unsigned int name()", "int"},
           {"*f(", "int"},
           {"T f(int a)", "int"},
           {"int\nmain (void)", "int"},
           {"no head here", "int"},
           {"", "int"},
           {nullptr, "int"},
       }) {
    OwnedText got(CodeReturnType(c.text));
    EXPECT_STREQ(c.want, got.get()) << (c.text ? c.text : "(null)");
  }
  for (const Case &c : std::initializer_list<Case>{
           {"int f(int a, void (*cb)(int))", "int a, void (*cb)(int)"},
           {"f()", ""},
           {"f(a", "void"},
           {"int x;", "void"},
           {nullptr, "void"},
       }) {
    OwnedText got(CodeParameterList(c.text));
    EXPECT_STREQ(c.want, got.get()) << (c.text ? c.text : "(null)");
  }
  const char *text = "a_b ab b";
  // The b at offset 2 belongs to "a_b" and the one at 5 to "ab", so the first whole identifier is
  // at 7.
  EXPECT_EQ(text + 7, CodeFindIdentifier(text, "b"));
  EXPECT_EQ(nullptr, CodeFindIdentifier("aaa", "aa"));
  // An empty or null identifier matches at the start of the text, whereas null text gives null.
  EXPECT_EQ(text, CodeFindIdentifier(text, ""));
  EXPECT_EQ(text, CodeFindIdentifier(text, nullptr));
  EXPECT_EQ(nullptr, CodeFindIdentifier(nullptr, "b"));

  // The new name contains the old one, so text already replaced must not be searched again.
  char *replaced = CodeReplaceIdentifier(Dup("x+x"), "x", "xx");
  EXPECT_STREQ("xx+xx", replaced);
  DbgFree(replaced, "test", 0);
}

// WriteCode returns the line its text starts on, not the one it ends on. "x5\ny\n" starts at 2 and
// leaves the count at 4; "no newline" leaves it there, and "\f\r\n" adds one for its newline
// alone.
TEST(WriteCode, CountsLinesAndAnswersStartLine) {
  char *buf = nullptr;
  size_t size = 0;
  FILE *f = open_memstream(&buf, &size);
  ASSERT_NE(nullptr, f);
  SetCodeLine(1);
  EXPECT_EQ(1, WriteCode(f, "#include \"%s\"\n", "a.xpm"));
  EXPECT_EQ(2, WriteCode(f, "x%d\ny\n", 5));
  EXPECT_EQ(4, WriteCode(f, "no newline"));
  EXPECT_EQ(4, WriteCodeLine());
  EXPECT_EQ(4, WriteCode(f, "\f\r\n"));
  EXPECT_EQ(4, WriteCodeStartLine());
  EXPECT_EQ(5, WriteCodeLine());
  WriteCodeReset();
  EXPECT_EQ(1, WriteCodeLine());
  EXPECT_EQ(1, WriteCodeStartLine());
  // The stream's buffer and size are dependable only after a flush or close, so closing comes
  // before the comparison.
  fclose(f);
  EXPECT_EQ(std::string("#include \"a.xpm\"\nx5\ny\nno newline\f\r\n"), std::string(buf, size));
  free(buf);
}

// Callback bodies and documentation can be far longer than a line: such a
// text is written whole, its lines are counted and a watched word in it is
// seen, at every length around the point where formatting needs more room.
TEST(WriteCode, LongTextsWholeWithTheirLines) {
  // The suffix "|7" adds two characters: length 1022 formats to 1024 characters, or 1025 bytes
  // with the terminator.
  for (size_t length : {1000u, 1022u, 1023u, 1024u, 1025u, 5000u}) {
    std::string text;
    while (text.size() < length) text += text.size() % 50 == 49 ? '\n' : 'a';
    // Six characters replace six, so the text keeps the length under test.
    text.replace(length / 2, 6, " word ");
    char *buf = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buf, &size);
    ASSERT_NE(nullptr, f);
    SetCodeLine(1);
    WatchCodeWord("word");
    EXPECT_EQ(1, WriteCode(f, "%s|%d", text.c_str(), 7));
    fclose(f);
    const std::string want = text + "|7";
    EXPECT_EQ(want, std::string(buf, size)) << length;
    // Every 50th character is a newline, so length 1000 holds 20 of them and the count ends at 21.
    EXPECT_EQ(1 + std::count(text.begin(), text.end(), '\n'), WriteCodeLine()) << length;
    EXPECT_EQ(1, CodeWordSeen()) << length;
    WatchCodeWord(nullptr);
    free(buf);
  }
  WriteCodeReset();
}

// Whatever its conversions, a text comes out as printf makes it.
TEST(WriteCode, TextsAsPrintfMakesThem) {
  auto written = [](auto... args) {
    char *buf = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buf, &size);
    WriteCode(f, args...);
    fclose(f);
    std::string text(buf, size);
    free(buf);
    return text;
  };
  // Holds at most 255 characters; snprintf would cut a longer expectation short.
  auto printed = [](auto... args) {
    char text[256];
    snprintf(text, sizeof text, args...);
    return std::string(text);
  };
  EXPECT_EQ(printed("%s = %d;%%\n", "x", -42), written("%s = %d;%%\n", "x", -42));
  static const char *volatile kNone = nullptr; // a null the compiler cannot see
  const char *none = kNone;
  EXPECT_EQ("[(null)]", written("[%s]", none)); // as glibc's printf writes it
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, and %d
  // needs an int argument.
  EXPECT_EQ(printed("%d%d%s", 2147483647, -2147483647 - 1, ""),
            written("%d%d%s", 2147483647, -2147483647 - 1, ""));
  EXPECT_EQ(printed("plain line\n"), written("plain line\n"));
  EXPECT_EQ(printed("%-23s|%5d|%lu|%f", "name", 7, 15ul, 0.5),
            written("%-23s|%5d|%lu|%f", "name", 7, 15ul, 0.5));
  EXPECT_EQ(printed("100%% %s", "sure"), written("100%% %s", "sure"));
  WriteCodeReset();
}

using quontest::Written;

TEST(CommentBrackets, FollowProjectLanguage) {
  PrjRec *saved = GetCurrentProject();
  PrjOptions opt{};
  PrjRec prj{};
  prj.Options = &opt;
  SetCurrentProject(&prj);
  const std::string stars(75, '*'), slashes(76, '/');
  struct Case {
    int lan;
    const char *open, *close, *prefix;
    std::string rules, line;
  } cases[] = {
      {LAN_KR_C, "/*", "*/", " *", "/" + stars + " \n " + stars + " \n " + stars + "/\n",
       "  /* x */ \n"},
      {LAN_ANSI_C, "/*", "*/", " *", "/" + stars + " \n " + stars + " \n " + stars + "/\n",
       "  /* x */ \n"},
      {LAN_CPP, "//", "", "//", slashes + " \n" + slashes + " \n" + slashes + " \n", "  // x \n"},
  };
  for (const Case &c : cases) {
    // The comment helpers look up the language through the current project at each call, so
    // changing it here is enough to switch them.
    opt.Lan = c.lan;
    EXPECT_STREQ(c.open, CommentOpen());
    EXPECT_STREQ(c.close, CommentClose());
    EXPECT_STREQ(c.prefix, CommentPrefix());
    EXPECT_EQ(c.rules, Written([](FILE *f) {
                CommentRuleOpen(f);
                CommentRuleMiddle(f);
                CommentRuleClose(f);
              }));
    EXPECT_EQ(c.line, Written([](FILE *f) { CommentLine(f, "x"); }));
  }
  // prj and opt live on this test's stack, so the shared project pointer must let go of them
  // before they vanish.
  SetCurrentProject(saved);
}

}  // namespace
