#include "foundation/dbg.h"
#include "generator/codewriter.h"
#include "model/project.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char *Dup(const char *s) { return DbgStrdup(s, "test", 0); }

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
  fclose(f);
  EXPECT_EQ(std::string("#include \"a.xpm\"\nx5\ny\nno newline"), std::string(buf, size));
  free(buf);
}

TEST(CommentBrackets, FollowProjectLanguage) {
  PrjRec *saved = GetCurrentProject();
  PrjOptions opt{};
  PrjRec prj{};
  prj.Options = &opt;
  SetCurrentProject(&prj);
  opt.Lan = LAN_CPP;
  EXPECT_STREQ("//", CommentOpen());
  EXPECT_STREQ("", CommentClose());
  opt.Lan = LAN_ANSI_C;
  EXPECT_STREQ("/*", CommentOpen());
  EXPECT_STREQ("*/", CommentClose());
  SetCurrentProject(saved);
}

}  // namespace
