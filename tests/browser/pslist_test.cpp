// The PostScript listing: its comments, how lines fill sides and sheets,
// escaping, and that Ghostscript renders it.
#include "browser/pslist.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

namespace {

// Runs the writers in the order a listing needs: prologue, sheet header, text, trailer. The
// counters live outside the stream and carry over from one listing to the next, so they are reset
// first.
std::string Listing(const std::string &text, const char *document = "doc", int numbers = 0) {
  char *buf = nullptr;
  size_t size = 0;
  FILE *f = open_memstream(&buf, &size);
  PrintResetCounters();
  WritePsProlog(f);
  WritePsSheetHeader(f, document);
  WritePsText(f, text.c_str(), document, numbers);
  WritePsTrailer(f);
  // The buffer and its size are dependable only after a flush or close, and the buffer is then the
  // caller's to free.
  fclose(f);
  std::string out(buf, size);
  free(buf);
  return out;
}

std::string Lines(int count, bool finalNewline) {
  std::string text;
  for (int i = 1; i <= count; i++) {
    text += "line " + std::to_string(i);
    if (i < count || finalNewline) text += "\n";
  }
  return text;
}

size_t Count(const std::string &hay, const std::string &needle) {
  size_t n = 0;
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) n++;
  return n;
}

// The body line that follows the page header "<page> hp" (after its five
// set-up lines).
std::string FirstLineAfter(const std::string &ps, int page) {
  size_t at = ps.find("\n" + std::to_string(page) + " hp\n");
  if (at == std::string::npos) return "";
  at = ps.find("bf setfont\n", at);
  // Steps over "bf setfont\n", which is 11 characters long.
  at += 11;
  return ps.substr(at, ps.find('\n', at) - at);
}

// Answers the exit code, or -1 when the command did not exit normally, for example through a
// signal.
int Shell(const std::string &command) {
  int status = system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(PsListing, PrologueCommentsAndAnEmptyText) {
  std::string ps = Listing("", "doc", 1);
  EXPECT_EQ(ps.rfind("%!PS-Adobe-3.0\n%%Creator: Quon 3.0, Release 2.0\n%%CreationDate: ", 0), 0u);
  EXPECT_NE(ps.find("\n%%Pages: (atend)\n"), std::string::npos);
  EXPECT_NE(ps.find("\n%%EndProlog\n\n/docsave save def\n%%Page: 1 1\n"), std::string::npos);
  EXPECT_EQ(Count(ps, "%%Page: "), 1u);
  // Even an empty text has one line, which gets its number: "1 " and then nothing, between the
  // blanks of the string.
  EXPECT_EQ(FirstLineAfter(ps, 1), "( 1  ) s");
  EXPECT_NE(ps.find("/sd 1 def\n1 sn\nfnf\nlg lgp\npagesave restore\nshowpage\n%%Trailer\n"
                    "%%Pages: 1\ndocsave restore end\n"),
            std::string::npos);
}

TEST(PsListing, LinesFillSidesAndSheets) {
  struct Case {
    int lines;
    bool finalNewline;
    size_t sheets;
    int lastPage;           // highest "N hp"
    std::string lastFirst;  // first body line of that page
  } cases[] = {
      {69, false, 1, 1, "( line 1 ) s"},    {69, true, 1, 2, "(  ) s"},
      {70, false, 1, 2, "( line 70 ) s"},   {138, false, 1, 2, "( line 70 ) s"},
      {139, false, 2, 3, "( line 139 ) s"}, {140, true, 2, 3, "( line 139 ) s"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + (c.finalNewline ? " with newline" : ""));
    std::string ps = Listing(Lines(c.lines, c.finalNewline));
    EXPECT_EQ(Count(ps, "%%Page: "), c.sheets);
    EXPECT_NE(ps.find("%%Pages: " + std::to_string(c.sheets) + "\n"), std::string::npos);
    EXPECT_EQ(FirstLineAfter(ps, c.lastPage), c.lastFirst);
    // No header for the next side may exist, which proves that lastPage is the highest.
    EXPECT_EQ(ps.find("\n" + std::to_string(c.lastPage + 1) + " hp\n"), std::string::npos);
  }
  std::string ps = Listing(Lines(139, false));
  EXPECT_NE(ps.find("/sd 2 def\n1 sn\nfnf\nlg lgp\npagesave restore\nshowpage\n%%Page: 2 2\n"),
            std::string::npos);
}

TEST(PsListing, NumbersCountOnAcrossSides) {
  std::string ps = Listing(Lines(70, false), "doc", 1);
  EXPECT_EQ(FirstLineAfter(ps, 1), "( 1 line 1 ) s");
  EXPECT_EQ(FirstLineAfter(ps, 2), "( 70 line 70 ) s");
}

// Parentheses delimit PostScript strings and the backslash escapes in them, so each gets a
// backslash in front. The tab goes out raw, and 200 characters stay on one line, neither cut nor
// wrapped.
TEST(PsListing, ParenthesesAndBackslashesAreEscapedTabsAndLongLinesStay) {
  std::string longLine(200, 'x');
  std::string ps = Listing("printf(\"%d\\n\", a);\n\tx\n" + longLine, "a(b)\\c");
  EXPECT_NE(ps.find("( printf\\(\"%d\\\\n\", a\\); ) s\n( \tx ) s\n( " + longLine + " ) s\n"),
            std::string::npos);
  EXPECT_NE(ps.find("\n( a\\(b\\)\\\\c ) fn\n"), std::string::npos);
}

TEST(PsListing, TheIdentityFromOutsideIsEscapedAndUnknownWithoutIt) {
  {
    // Unescaped, the ")" would end the string and "show" would run as PostScript.
    quontest::EnvOverride login("LOGNAME", "x) show (y\\");
    ForgetSystemIdentity();
    EXPECT_NE(Listing("").find(" from x\\) show \\(y\\\\) def\n"), std::string::npos);
  }
  {
    quontest::EnvOverride login("LOGNAME", "");
    // An empty variable is not a missing one, so it is removed outright to reach the fallback
    // name.
    unsetenv("LOGNAME");
    ForgetSystemIdentity();
    EXPECT_STREQ(GetLoginName(), "unknown");
  }
  // Otherwise later tests would go on with the "unknown" read here.
  ForgetSystemIdentity();
}

TEST(PsListing, GhostscriptRendersTwoPagesOf140Lines) {
  quontest::TempDir dir;
  std::string file = dir.File("list.ps");
  // With the extra line and the empty one after the last newline this makes 142 lines, past the
  // 138 of one sheet, so two pages come out.
  std::string text = Lines(140, false) + "\n(paren) back\\slash \t tab \b bs\n";
  std::string ps = Listing(text, "name (with) \\ parens", 1);
  ASSERT_TRUE(quontest::WriteBytes(file, quontest::Bytes(ps.begin(), ps.end())));
  // The nullpage device draws nothing, but the file is still interpreted, and a PostScript error
  // shows in the exit code.
  EXPECT_EQ(Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage " + file + " >" +
                  dir.File("gs.out") + " 2>&1"),
            0)
      << [&] {
           // Evaluated only when the check fails, to show what Ghostscript said.
           auto b = quontest::ReadBytes(dir.File("gs.out"));
           return std::string(b.begin(), b.end());
         }();
  // The bbox device reports on standard error, one such line per page.
  Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox " + file + " 2>" + dir.File("bbox"));
  auto b = quontest::ReadBytes(dir.File("bbox"));
  std::string bbox(b.begin(), b.end());
  EXPECT_EQ(Count(bbox, "%%BoundingBox:"), 2u) << bbox;
}
