/*
 * Checks the text helpers on paths, blanks, pattern replacement, quoted literals, whole files,
 * identifier lists and makefile link lines. Results that are new texts go through Take, which
 * copies and frees them; edits that work inside the caller's buffer go through InPlace. A null
 * result is compared directly, because for many helpers null (no result) differs from an empty
 * text. File tests create their input in temporary directories, and the makefile tests at the end
 * feed one edit's output to the next.
 */
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "support/files.h"

#include <Xm/XQuon.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

/* Takes a new text and frees it. */
std::string Take(char *t) {
  // Null becomes a visible marker, so an unexpected null shows up as a failed comparison; a
  // std::string cannot be built from a null pointer.
  std::string s = t ? t : "<null>";
  DbgFree(t, __FILE__, __LINE__);
  return s;
}

/* Applies an in-place edit to a copy of the text. */
template <typename Edit>
std::string InPlace(const char *text, Edit edit) {
  // The buffer holds the text and its NUL and nothing more, so an edit may shorten the text or
  // keep its length, but must not lengthen it.
  std::vector<char> buf(text, text + strlen(text) + 1);
  char *r = edit(buf.data());
  // An in-place edit has to hand back the pointer it was given, since callers may go on using
  // either one.
  EXPECT_EQ(r, buf.data());
  return buf.data();
}

// A file with the given bytes, in a directory of its own. The content is passed by range, so NUL
// bytes inside it reach the file too.
class TempFile {
 public:
  explicit TempFile(const std::string &content) : path_(dir_.File("text")) {
    // EXPECT rather than ASSERT: a fatal assertion returns from the function, which a constructor
    // does not allow.
    EXPECT_TRUE(quontest::WriteBytes(path_, quontest::Bytes(content.begin(), content.end())));
  }
  const char *Path() const { return path_.c_str(); }

 private:
  // Must stay declared before path_: members are built in declaration order, and path_ is made
  // from this directory.
  quontest::TempDir dir_{"quon-texthelp"};
  std::string path_;
};

TEST(TextHelp, PathsAndNames) {
  const char *p = "/u/w/x.prj";
  // The name is a pointer into the argument, here past the five characters of "/u/w/", so there is
  // nothing to free.
  EXPECT_EQ(PathBaseName(p), p + 5);
  const char *bare = "x.prj";
  EXPECT_EQ(PathBaseName(bare), bare);
  const char *dir = "/u/w/";
  // A path ending in a slash has an empty name, while null and empty paths give null.
  EXPECT_STREQ(PathBaseName(dir), "");
  EXPECT_EQ(PathBaseName(static_cast<const char *>(nullptr)), nullptr);
  EXPECT_EQ(PathBaseName(""), nullptr);

  // The directory keeps its final slash, so it can be put before a name as it stands. A name
  // without a slash gives null, not ".".
  EXPECT_EQ(Take(PathDirName("/u/w/x.prj")), "/u/w/");
  EXPECT_EQ(Take(PathDirName("/x")), "/");
  EXPECT_EQ(PathDirName("x.prj"), nullptr);
  EXPECT_EQ(PathDirName(""), nullptr);
  EXPECT_EQ(PathDirName(nullptr), nullptr);

  // The suffix goes as often as it ends the text: "a.prj.prj" loses both, but "a.prj.b" keeps the
  // one in the middle.
  struct {
    const char *in, *out;
  } strip[] = {{"x.prj", "x"}, {"a.prj.prj", "a"}, {"x.prjold", "x.prjold"},
               {"a.prj.b", "a.prj.b"}, {".prj", ""}, {"", ""}};
  for (auto &k : strip) EXPECT_EQ(InPlace(k.in, StripPrjSuffix), k.out) << k.in;
  EXPECT_EQ(StripPrjSuffix(nullptr), nullptr);

  // The text is cut at the first dot, then the first letter is raised and the rest lowered:
  // "HELLO.txt" gives "Hello". A leading capital X also raises the second letter, so "Xterm" gives
  // "XTerm" but "xTERM" gives "Xterm".
  struct {
    const char *in, *out;
  } caps[] = {{"hello", "Hello"}, {"Xterm", "XTerm"}, {"HELLO.txt", "Hello"}, {"xTERM", "Xterm"},
              {"a", "A"},         {"", ""},           {"X", "X"},            {"my.app.prj", "My"},
              {"9lives", "9lives"}};
  for (auto &k : caps) EXPECT_EQ(InPlace(k.in, CapitalizeName), k.out) << k.in;
  EXPECT_EQ(CapitalizeName(nullptr), nullptr);

  EXPECT_EQ(Take(PrefixString("x.prj", "/home/u/p/")), "/home/u/p/x.prj");
  // A text that already starts with the prefix is copied unchanged, so applying the prefix twice
  // does no harm.
  EXPECT_EQ(Take(PrefixString("/home/u/p/x.prj", "/home/u/p/")), "/home/u/p/x.prj");
  EXPECT_EQ(Take(PrefixString("x.prj", nullptr)), "x.prj");
  EXPECT_EQ(Take(PrefixString(nullptr, "/d/")), "/d/");
  EXPECT_EQ(PrefixString(nullptr, nullptr), nullptr);
}

TEST(TextHelp, BlanksAndLines) {
  EXPECT_EQ(Take(TrimBlanks(" \tab cd \t")), "ab cd");
  // Nothing but blanks gives a new empty text, which still has to be freed; only null gives null.
  EXPECT_EQ(Take(TrimBlanks(" \t ")), "");
  EXPECT_EQ(Take(TrimBlanks("x")), "x");
  EXPECT_EQ(TrimBlanks(nullptr), nullptr);

  // A newline is not a blank, so " \n" is not blank text. Truth is an exact match of "TRUE" or
  // "True": a trailing blank or lower case makes it false.
  struct {
    const char *text;
    int blank, newlines, isTrue;
  } cases[] = {{nullptr, 1, 0, 0}, {"", 1, 0, 0},     {" \t", 1, 0, 0},   {" \n", 0, 1, 0},
               {"a\nb\n", 0, 2, 0}, {"TRUE", 0, 0, 1}, {"True", 0, 0, 1}, {"true", 0, 0, 0},
               {"TRUE ", 0, 0, 0}, {"1", 0, 0, 0}};
  for (auto &k : cases) {
    SCOPED_TRACE(k.text ? k.text : "(null)");
    EXPECT_EQ(IsBlankText(k.text), k.blank);
    EXPECT_EQ(CountNewlines(k.text), k.newlines);
    EXPECT_EQ(IsTrueText(k.text), k.isTrue);
  }

  // A box's text in one line: empty lines and the blanks around lines go,
  // those within a line stay.
  const std::pair<std::string, std::string> lines[] = {
      {"", ""},
      {"\n\n", ""},
      {"one", "one"},
      {"ERROR:\n\n one  two \nthree\n\n/a b/c: No such file\n",
       "ERROR: one  two three /a b/c: No such file"},
  };
  for (const auto &l : lines) EXPECT_EQ(OneLineText(l.first), l.second) << l.first;
}

TEST(TextHelp, ReplacePatterns) {
  // The null ends the pattern list. The replacements are matched by index and need no end mark of
  // their own.
  const char *pats[] = {"%N", "%I", nullptr};
  const char *reps[] = {"a", "b"};
  EXPECT_EQ(Take(ReplacePatterns("f(%N,%I,%N)", pats, reps)), "f(a,b,a)");
  EXPECT_EQ(Take(ReplacePatterns("no patterns", pats, reps)), "no patterns");
  // Empty text gives null, unlike a text without matches, which comes back as a copy.
  EXPECT_EQ(ReplacePatterns("", pats, reps), nullptr);
  EXPECT_EQ(ReplacePatterns(nullptr, pats, reps), nullptr);
  /* Null replacement is empty; the first pattern in list order wins; the
     scan goes on after the replaced occurrence. */
  const char *pats2[] = {"%", "%T", "", nullptr};
  const char *reps2[] = {"%%T", nullptr, "never"};
  // At "%T" the pattern "%" comes first in the list and gives "%%T", leaving the "T"; the last "%"
  // gives "%%T" again. Inserted text is not searched, and the empty pattern matches nothing.
  EXPECT_EQ(Take(ReplacePatterns("x%T%", pats2, reps2)), "x%%TT%%T");
  const char *pats3[] = {"%T", "%R", nullptr};
  const char *reps3[] = {nullptr, "long replacement"};
  EXPECT_EQ(Take(ReplacePatterns("%T-%R-%T", pats3, reps3)), "-long replacement-");
}

TEST(TextHelp, QuotedLiteralsSurviveRoundTrip) {
  const char *texts[] = {"plain", "a \"quote\" and a \\ backslash", "two\nlines", "", "\\"};
  for (const char *text : texts) {
    SCOPED_TRACE(text);
    char *buf = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buf, &size);
    ASSERT_NE(f, nullptr);
    WriteCString(f, text);
    // The stream's buffer and size can be relied on only after a flush or close, and the buffer is
    // then the caller's to free.
    fclose(f);
    std::string written(buf, size);
    free(buf);
    const char *cur = written.data();
    const char *end = written.data() + written.size();
    EXPECT_EQ(Take(ReadCString(&cur, end, __FILE__, __LINE__)), text);
    // The reader also takes the newline after the closing quote, so the cursor stands where a next
    // literal would start.
    EXPECT_EQ(cur, end);
  }
  char *buf = nullptr;
  size_t size = 0;
  FILE *f = open_memstream(&buf, &size);
  WriteCString(f, "q\"b\\");
  WriteCString(f, nullptr);
  WriteCString(nullptr, "nothing");
  fclose(f);
  // Quotes and backslashes get a backslash, null is written as an empty literal, and a null stream
  // is ignored.
  EXPECT_EQ(std::string(buf, size), "\"q\\\"b\\\\\"\n\"\"\n");
  free(buf);
}

TEST(TextHelp, ReadCStringRefusesBrokenLiterals) {
  // In turn: text before the quote, no closing quote, an end right after a backslash, no newline,
  // a blank before the newline, and an escaped quote that does not close.
  const char *bad[] = {"x\"abc\"\n", "\"abc", "\"abc\\", "\"abc\"", "\"abc\" \n", "\"a\\\"\n"};
  for (const char *text : bad) {
    SCOPED_TRACE(text);
    const char *cur = text;
    EXPECT_EQ(ReadCString(&cur, text + strlen(text), __FILE__, __LINE__), nullptr);
    // A refused literal leaves the cursor where it was, so the caller can try another reading from
    // there.
    EXPECT_EQ(cur, text);
  }
  /* The end of the data counts, not a NUL: a newline past the end is not taken. */
  const char data[] = "\"abc\"\n";
  const char *cur = data;
  // Five bytes reach just past the closing quote; the newline at index 5 lies outside.
  EXPECT_EQ(ReadCString(&cur, data + 5, __FILE__, __LINE__), nullptr);
  std::string two = "\"a\"\n\"b\\n\"\nrest";
  char *mut = &two[0];
  EXPECT_EQ(Take(ReadCString(&mut, two.data() + two.size(), __FILE__, __LINE__)), "a");
  // A backslash only protects the next character: backslash and n read back as "n", not as a
  // newline.
  EXPECT_EQ(Take(ReadCString(&mut, two.data() + two.size(), __FILE__, __LINE__)), "bn");
  EXPECT_STREQ(mut, "rest");
}

TEST(TextHelp, ReadWholeFile) {
  // The length is given because the NUL would otherwise end the string after 9 of its 17 bytes.
  std::string content("line one\n\0binary\n", 17);
  TempFile file(content);
  size_t length = 0;
  char *data = ReadWholeFile(file.Path(), &length);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(length, content.size());
  EXPECT_EQ(std::string(data, length), content);
  // A NUL follows the data but is not counted in the length.
  EXPECT_EQ(data[length], '\0');
  DbgFree(data, __FILE__, __LINE__);
  EXPECT_EQ(ReadWholeFile("/nonexistent/quon/file", &length), nullptr);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(ReadWholeFile("/", nullptr), nullptr);  // a directory reads nothing
  TempFile empty("");
  EXPECT_EQ(Take(ReadWholeFile(empty.Path(), nullptr)), "");
}

/* A FIFO in a file's place is no file: it is refused at once, never
   waited on for a writer. */
TEST(TextHelp, ReadWholeFileRefusesAFifoAtOnce) {
  quontest::TempDir dir;
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  quontest::FifoWatch watch(fifo);
  // Starts at a value other than 0, so the check below proves that a refusal resets it.
  size_t length = 7;
  EXPECT_EQ(ReadWholeFile(fifo.c_str(), &length), nullptr);
  EXPECT_EQ(length, 0u);
  EXPECT_FALSE(watch.Waited());
  EXPECT_EQ(GetPathKind(fifo.c_str()), PATH_OTHER);
  EXPECT_EQ(GetPathKind(dir.Path().c_str()), PATH_OTHER);
  EXPECT_EQ(GetPathKind(dir.File("none").c_str()), PATH_MISSING);
  std::ofstream(dir.File("plain")) << "x";
  EXPECT_EQ(GetPathKind(dir.File("plain").c_str()), PATH_REGULAR);
  ASSERT_EQ(symlink("nowhere", dir.File("dangling").c_str()), 0);
  // The link is followed, so one without a target counts as missing.
  EXPECT_EQ(GetPathKind(dir.File("dangling").c_str()), PATH_MISSING);
}

/* A terminal in a file's place is refused as well, and the process that
   asked, a session without a terminal of its own, does not get it as its
   controlling terminal. */
TEST(TextHelp, ReadWholeFileTakesNoTerminal) {
  // O_NOCTTY keeps the test process itself from gaining this terminal.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string terminal = ptsname(master);
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // A new session starts without a controlling terminal, and its leader could gain one just by
    // opening a terminal without O_NOCTTY.
    if (setsid() < 0) _exit(2);
    size_t length;
    if (ReadWholeFile(terminal.c_str(), &length) != nullptr) _exit(3);
    // /dev/tty opens only for a process with a controlling terminal, so failure to open it is the
    // good result.
    _exit(open("/dev/tty", O_RDWR | O_NOCTTY) < 0 ? 0 : 4);
  }
  int status = -1;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // Closed only after the child has ended, as closing the master earlier would hang up the
  // terminal under test.
  close(master);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no session, 3: read, 4: the terminal was taken";
}

// Uses up the list: frees each string and then the array, so the caller must not touch it
// afterwards.
std::vector<std::string> Names(XmString *list, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; i++) {
    char *t = QStringGetText(list[i]);
    out.push_back(t ? t : "");
    free(t);
    XmStringFree(list[i]);
  }
  DbgFree(list, __FILE__, __LINE__);
  return out;
}

TEST(TextHelp, ReadIdentifierList) {
  int count = -1;
  TempFile abc("a b\nd a\nx\nlast");
  XmString *list = ReadIdentifierList(abc.Path(), &count);
  ASSERT_NE(list, nullptr);
  // The last word of each line is taken and the result sorted: b, a, x. "last" is dropped because
  // no newline ends its line.
  EXPECT_EQ(Names(list, count), (std::vector<std::string>{"a", "b", "x"}));

  TempFile rgb("255 250 250\t\tsnow\n248 248 255\t\tghost white\n  0   0   0\t\tBlack\n"
               "1 2 3 none!\n\n190 190 190\t\tgray_1\n248 248 255\t\tGhostWhite\n");
  list = ReadIdentifierList(rgb.Path(), &count);
  ASSERT_NE(list, nullptr);
  // "ghost white" gives only its last word, and "none!" is left out as no identifier.
  EXPECT_EQ(Names(list, count),
            (std::vector<std::string>{"Black", "GhostWhite", "gray_1", "snow", "white"}));

  TempFile noNewline("only a line");
  EXPECT_EQ(ReadIdentifierList(noNewline.Path(), &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ReadIdentifierList("/nonexistent/rgb.txt", &count), nullptr);
  EXPECT_EQ(count, 0);
}

TEST(TextHelp, MakefileLinkOptions) {
  EXPECT_EQ(Take(LinkWithZelv("-lXquon -lXm")), "-lXquon  -lZelv -lXm");
  // The old option is overwritten with 7 blanks, not cut out, and a new one goes in after the
  // anchor; with its own trailing blank that makes 8 before "-lXm".
  EXPECT_EQ(Take(LinkWithZelv("-lXquon -lZelv -lXm")), "-lXquon  -lZelv        -lXm");
  EXPECT_EQ(LinkWithZelv("-lXm -lZelv "), nullptr);
  EXPECT_EQ(LinkWithZelv(nullptr), nullptr);
  EXPECT_EQ(Take(LinkAfterXquon("LIBS = -lXquon -lXm\n", "-lXmHTML ")),
            "LIBS = -lXquon  -lXmHTML -lXm\n");
  EXPECT_EQ(Take(LinkAfterXquon("a -lXquon b -lXquon c", "-lGLw -lGL ")),
            "a -lXquon  -lGLw -lGL b -lXquon  -lGLw -lGL c");
  // The blank belongs to the anchor "-lXquon ", so an option at the very end is not found.
  EXPECT_EQ(LinkAfterXquon("-lXquon", "-lWidgets "), nullptr);  // no blank after it
  EXPECT_EQ(InPlace("-lZelv -lXquon -lZelv x", [](char *t) {
              LinkWithoutZelv(t);
              return t;
            }),
            "       -lXquon        x");
}

/* Only the link line changes: the LIBS lines (with the lines a backslash
   continues them with, up to make's comment) when one names "-lXquon ",
   otherwise every line but the comments. A comment never changes, and
   what it names does not count as linked. */
TEST(TextHelp, TheLinkLineEditChangesTheLibsLineAlone) {
  const std::string comment = "# Quon adds the libraries after \"-lXquon \" in LIBS. -lZelv too\n";
  // A hash in a recipe line belongs to the command, so the text after it is edited too. LIBSX
  // changes only because, without a LIBS line, every line but the comments is open to the edit.
  const struct {
    const char *name;
    std::string before, after;
  } cases[] = {
      {"the template's comment", comment + "LIBS = -L$(QUON)/lib -lXquon -lXm\n",
       comment + "LIBS = -L$(QUON)/lib -lXquon  -lWidgets -lXm\n"},
      {"a continued LIBS line", "LIBS = -L/x \\\n\t-lXquon -lXm \\\n\t-lm\nALL = p -lXquon \n",
       "LIBS = -L/x \\\n\t-lXquon  -lWidgets -lXm \\\n\t-lm\nALL = p -lXquon \n"},
      {"make's comment after LIBS", "LIBS = -lXquon -lXm # before -lXquon -lm\n",
       "LIBS = -lXquon  -lWidgets -lXm # before -lXquon -lm\n"},
      {"an escaped hash", "LIBS = -lX\\#1 -lXquon -lXm\n",
       "LIBS = -lX\\#1 -lXquon  -lWidgets -lXm\n"},
      {"a later assignment", "LIBS = -lXm\nLIBS += -lXquon -lm\n",
       "LIBS = -lXm\nLIBS += -lXquon  -lWidgets -lm\n"},
      {"a comment continued", "# old: \\\n -lXquon \nLIBS := -lXquon -lXm\n",
       "# old: \\\n -lXquon \nLIBS := -lXquon  -lWidgets -lXm\n"},
      {"no LIBS line: the link command",
       comment + "p: p.o\n\tcc -o p p.o -lXquon -lXm # -lXquon \n",
       comment + "p: p.o\n\tcc -o p p.o -lXquon  -lWidgets -lXm # -lXquon  -lWidgets \n"},
      {"LIBSX is no LIBS", "LIBSX = -lXquon -lm\n", "LIBSX = -lXquon  -lWidgets -lm\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Take(LinkAfterXquon(c.before.c_str(), "-lWidgets ")), c.after);
  }
  // Nothing to anchor on but a comment: no edit.
  EXPECT_EQ(LinkAfterXquon(comment.c_str(), "-lWidgets "), nullptr);
  EXPECT_EQ(LinkWithZelv((comment + "LIBS = -lXm\n").c_str()), nullptr);

  // The 3-D library: added, found and blanked on the link line alone.
  const std::string libs = comment + "LIBS = -lXquon -lXm\n";
  // The comment names -lZelv, yet it does not count as linked.
  EXPECT_EQ(LinkLineHolds(libs.c_str(), "-lZelv"), 0);
  EXPECT_EQ(LinkLineHolds(libs.c_str(), "-lXm"), 1);
  const std::string zelv = Take(LinkWithZelv(libs.c_str()));
  EXPECT_EQ(zelv, comment + "LIBS = -lXquon  -lZelv -lXm\n");
  EXPECT_EQ(LinkLineHolds(zelv.c_str(), "-lZelv "), 1);
  // Blanking keeps the length: the inserted option with its blanks leaves 8 blanks behind, and the
  // -lZelv in the comment stays.
  EXPECT_EQ(InPlace(zelv.c_str(),
                    [](char *t) {
                      LinkWithoutZelv(t);
                      return t;
                    }),
            comment + "LIBS = -lXquon " + std::string(8, ' ') + "-lXm\n");
}

}  // namespace
