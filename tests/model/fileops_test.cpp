/*
 * Tests of the project file reader and writer, run against real files in a temporary directory.
 * Expected and input bytes are built by hand from header, key and value pieces, so writer and
 * reader are each held to the layout on their own before a round trip joins them. The tested
 * functions share one current file: a test opens it, writes or checks the header, goes through the
 * records in file order and closes it. Failures inside a record leave through a recovery point,
 * which hands back a code while the module keeps the place of the error. The last test prints a
 * small project tree built in memory and uses no file.
 */
#include "foundation/dbg.h"
#include "model/fileops.h"
#include "support/files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using quontest::Bytes;
using quontest::ReadBytes;
using quontest::TempDir;

void WriteBytes(const std::string &path, const Bytes &b) {
  ASSERT_TRUE(quontest::WriteBytes(path, b)) << path;
}

Bytes Str(const std::string &s) { return Bytes(s.begin(), s.end()); }

using namespace quontest::prjbytes;
// Takes its argument by value, so the caller's bytes stay whole. An n above the size would
// lengthen the result with zero bytes instead of cutting it.
Bytes Cut(Bytes b, size_t n) {
  b.resize(n);
  return b;
}

// Strings handed out by ReadString are released through DbgFree, not free().
void Free(void *p) { DbgFree(p, __FILE__, __LINE__); }

// Expands to two arguments, the file and line that the readers and writers keep for error reports.
#define AT __FILE__, __LINE__

class FileOpsTest : public ::testing::Test {
 protected:
  // Runs before dir_ is destroyed, so a test that stops at a failed ASSERT leaves no file open for
  // the next one. Closing when nothing is open does no harm.
  void TearDown() override { CloseProjectFile(); }

  /* Writes the bytes to a file and opens it for reading with its header checked. */
  void OpenFixture(const Bytes &b, int *version = nullptr, int *release = nullptr) {
    path_ = dir_.File("fixture.prj");
    WriteBytes(path_, b);
    // A failed ASSERT in this helper ends the helper alone; the test that called it goes on.
    ASSERT_EQ(OpenProjectFile(path_.c_str(), PRJ_OPEN_READ), 1);
    int v, r;
    // Must come before the first record is read: the header decides between text and binary layout
    // and whether integers have a sign byte, and the records start after it.
    ASSERT_EQ(CheckProjectHeader(&v, &r), 1);
    if (version) *version = v;
    if (release) *release = r;
  }

  TempDir dir_;
  std::string path_;
};

TEST_F(FileOpsTest, WriterProducesTheByteLayout) {
  // The values cover zero, both signs, more than one byte and the top of the unsigned ranges, so
  // byte order and the sign byte both show in the result.
  std::string path = dir_.File("w.prj");
  ASSERT_EQ(OpenProjectFile(path.c_str(), PRJ_OPEN_WRITE), 1);
  ASSERT_EQ(WriteProjectHeader(), 1);
  EXPECT_EQ(FileOps.WriteInt("Zero", 0, AT), 1);
  EXPECT_EQ(FileOps.WriteInt("Minus", -5, AT), 1);
  EXPECT_EQ(FileOps.WriteInt("Big", 300, AT), 1);
  EXPECT_EQ(FileOps.WriteString("Abc", "abc", AT), 1);
  EXPECT_EQ(FileOps.WriteString("Empty", "", AT), 1);
  EXPECT_EQ(FileOps.WriteString("Null", nullptr, AT), 1);
  EXPECT_EQ(FileOps.WriteUnsigned("U", 4000000000u, AT), 1);
  EXPECT_EQ(FileOps.WriteShort("S", -2, AT), 1);
  EXPECT_EQ(FileOps.WriteUShort("US", 65535, AT), 1);
  EXPECT_EQ(FileOps.WriteFlag("F", 1, AT), 1);
  EXPECT_EQ(FileOps.WriteLong("L", -70000, AT), 1);
  EXPECT_EQ(FileOps.WriteChar("C", 'x', AT), 1);
  EXPECT_EQ(FileOps.WriteDouble("D", 1.5, AT), 1);
  // Closed before the bytes are compared, so that nothing the writer may still buffer is lacking
  // in the file.
  EXPECT_EQ(CloseProjectFile(), 1);

  const Bytes zero9(9, 0);
  // An integer is its magnitude in eight bytes, lowest first, then a byte that is 1 for a negative
  // value. So 300 is 2C 01 and six zeros, then 0, while -70000 is 70 11 01 (0x11170) and five
  // zeros, then 1. Strings and doubles carry such an integer as their length before the text; a
  // double is written as text, here the eight characters of 1.500000. Characters follow their key
  // directly, and an empty and a null string look the same.
  Bytes expect =
      Header("Version 3", "Release 2") + Key("Zero") + zero9 + Key("Minus") +
      Bytes{0x05, 0, 0, 0, 0, 0, 0, 0, 0x01} + Key("Big") + Bytes{0x2C, 0x01, 0, 0, 0, 0, 0, 0, 0} +
      Key("Abc") + Bytes{0x03, 0, 0, 0, 0, 0, 0, 0, 0} + Str("abc") + Key("Empty") + zero9 +
      Key("Null") + zero9 + Key("U") + Bytes{0x00, 0x28, 0x6B, 0xEE, 0, 0, 0, 0, 0} + Key("S") +
      Bytes{0x02, 0, 0, 0, 0, 0, 0, 0, 0x01} + Key("US") + Bytes{0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0} +
      Key("F") + Bytes{0x01, 0, 0, 0, 0, 0, 0, 0, 0} + Key("L") +
      Bytes{0x70, 0x11, 0x01, 0, 0, 0, 0, 0, 0x01} + Key("C") + Str("x") + Key("D") +
      Bytes{0x08, 0, 0, 0, 0, 0, 0, 0, 0} + Str("1.500000");
  EXPECT_EQ(ReadBytes(path), expect);
  // Compares with literal text, which holds the Header helper itself to three blank-padded fields
  // of 20 bytes each.
  EXPECT_EQ(Str("Quon von Drux       Version 3           Release 2           "),
            Bytes(expect.begin(), expect.begin() + 60));
}

TEST_F(FileOpsTest, ReadsHandMadeBinaryFileOfVersion32) {
  const Bytes zero9(9, 0);
  OpenFixture(Header("Version 3", "Release 2") + Key("Prj.Name") +
              Bytes{0x03, 0, 0, 0, 0, 0, 0, 0, 0} + Str("a\nb") + Key("Prj.Docu") + zero9 +
              Key("Prj.FuncNo") + Bytes{0x05, 0, 0, 0, 0, 0, 0, 0, 0x01} + Key("W") +
              Bytes{0x34, 0x12, 0x01, 0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0} + Key("U") +
              Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0} + Key("C") + Str("q") + Key("D") +
              Bytes{0x04, 0, 0, 0, 0, 0, 0, 0, 0} + Str("2.25"));
  // An address no reader returns, so that the null found below must have been stored by
  // ReadString.
  char *text = reinterpret_cast<char *>(1);
  EXPECT_EQ(FileOps.ReadString("Prj.Other", &text, AT), 0);
  EXPECT_EQ(text, nullptr);  // set before the key test
  ASSERT_EQ(FileOps.ReadString("Prj.Name", &text, AT), 1);
  EXPECT_STREQ(text, "a\nb");
  Free(text);
  text = reinterpret_cast<char *>(1);
  ASSERT_EQ(FileOps.ReadString("Prj.Docu", &text, AT), 1);
  EXPECT_EQ(text, nullptr);  // length 0 reads back as NULL

  int32_t i = 77;
  // A key that doesn't match leaves both the output and the position alone, which is why the next
  // call still finds the record. Callers can therefore probe for optional records.
  EXPECT_EQ(FileOps.ReadInt("Prj.Other", &i, AT), 0);
  EXPECT_EQ(i, 77);
  ASSERT_EQ(FileOps.ReadInt("Prj.Func", &i, AT), 1);  // prefix of Prj.FuncNo
  EXPECT_EQ(i, -5);

  intptr_t word = 0;  // payload word; upper 4 bytes of the field ignored
  // The low four bytes 34 12 01 00 give 0x00011234.
  ASSERT_EQ(FileOps.ReadFlag("W", &word, AT), 1);
  EXPECT_EQ(word, 0x11234);
  uint32_t u = 0;
  ASSERT_EQ(FileOps.ReadUnsigned("U", &u, AT), 1);
  EXPECT_EQ(u, 0xFFFFFFFFu);
  char c = 0;
  ASSERT_EQ(FileOps.ReadChar("C", &c, AT), 1);
  EXPECT_EQ(c, 'q');
  float d = 0;
  ASSERT_EQ(FileOps.ReadDouble("D", &d, AT), 1);
  EXPECT_FLOAT_EQ(d, 2.25f);
  EXPECT_EQ(FileOps.ReadInt("", &i, AT), 0);  // at the end
  EXPECT_EQ(FileOps.WriteInt("K", 1, AT), 0);  // not open for writing
}

TEST_F(FileOpsTest, SixteenBitReadersKeepTheLowBits) {
  // The first value has magnitude 0x1FFFE, of which the low 16 bits are FFFE, or -2 when signed.
  // The second is -0x10003, whose low 16 bits are FFFD, or 65533. Neither is refused for being out
  // of range.
  OpenFixture(Header("Version 3", "Release 2") + Key("S") +
              Bytes{0xFE, 0xFF, 0x01, 0, 0, 0, 0, 0, 0} + Key("US") +
              Bytes{0x03, 0x00, 0x01, 0, 0, 0, 0, 0, 0x01});
  int16_t s = 0;
  ASSERT_EQ(FileOps.ReadShort("S", &s, AT), 1);
  EXPECT_EQ(s, -2);  // 0x1FFFE
  uint16_t us = 0;
  ASSERT_EQ(FileOps.ReadUShort("US", &us, AT), 1);
  EXPECT_EQ(us, static_cast<uint16_t>(-0x10003 & 0xFFFF));
}

/* The version in the header selects whether integers carry a sign byte. */
TEST_F(FileOpsTest, IntegerWidthFollowsTheVersion) {
  struct Case {
    const char *version, *release;
    // True where a ninth byte follows the eight of the magnitude. Among these cases that holds for
    // 3.1 and 3.9, but neither for the earlier 3.0 nor for the later 4.0 and 6.9, so a plain "at
    // least 3.1" test would be wrong.
    bool sign;
  } cases[] = {{"Version 3", "Release 0", false}, {"Version 3", "Release 1", true},
               {"Version 4", "Release 0", false}, {"Version 6", "Release 9", false},
               {"Version 3", "Release 9", true}};
  for (const Case &k : cases) {
    SCOPED_TRACE(std::string(k.version) + " " + k.release);
    Bytes value = k.sign ? Bytes{0x07, 0, 0, 0, 0, 0, 0, 0, 0x01} : Bytes{0x07, 0, 0, 0, 0, 0, 0, 0};
    Bytes text = k.sign ? Bytes{0x02, 0, 0, 0, 0, 0, 0, 0, 0} : Bytes{0x02, 0, 0, 0, 0, 0, 0, 0};
    // The string stands between two integers because its length has the same width as they do: a
    // reader that took one byte too many or too few would miss the text and then the key B.
    OpenFixture(Header(k.version, k.release) + Key("A") + value + Key("T") + text + Str("hi") +
                Key("B") + value);
    int32_t a = 0, b = 0;
    char *t = nullptr;
    EXPECT_EQ(FileOps.ReadInt("A", &a, AT), 1);
    EXPECT_EQ(FileOps.ReadString("T", &t, AT), 1);
    EXPECT_EQ(FileOps.ReadInt("B", &b, AT), 1);
    EXPECT_EQ(a, k.sign ? -7 : 7);
    EXPECT_EQ(b, a);
    EXPECT_STREQ(t, "hi");
    Free(t);
    CloseProjectFile();
  }
}

TEST_F(FileOpsTest, CheckProjectHeaderCases) {
  struct Case {
    const char *name;
    Bytes bytes;
    // The results expected from CheckProjectHeader; layout is compared only where ok is 1.
    int ok, version, release, layout;
  } cases[] = {
      {"empty", Bytes{}, 0, 0, 0, 0},
      {"three bytes", Str("Quo"), 0, 0, 0, 0},
      {"wrong magic", Str("Qwon von Drux       Version 3           Release 2           "), 0, 0, 0,
       0},
      {"shorter than 20", Str("Quon von Drux"), 0, 0, 0, 0},
      {"truncated header", Cut(Header("Version 3", "Release 2"), 59), 0, 0, 0, 0},
      {"version 2", Header("Version 2", "Release 2"), 0, 0, 0, 0},
      {"version 7", Header("Version 7", "Release 2"), 0, 0, 0, 0},
      {"release x", Header("Version 3", "Release x"), 0, 0, 0, 0},
      {"unpadded", Str("Quon von Drux       Version 3xxxxxxxxxxRelease 2           "), 0, 0, 0,
       0},
      {"neither header", Str("Quon is not a project file at all"), 0, 0, 0, 0},
      {"text header cut", Str("Quon_von_Drux_Versio"), 0, 0, 0, 0},
      {"binary 3.2", Header("Version 3", "Release 2"), 1, 3, 2, PRJ_LAYOUT_BINARY},
      {"binary 6.9", Header("Version 6", "Release 9"), 1, 6, 9, PRJ_LAYOUT_BINARY},
      {"text 3.1", Str("Quon_von_Drux_Version3.1\nx\n"), 1, 3, 1, PRJ_LAYOUT_TEXT},
      {"text without numbers", Str("Quon_von_Drux_Version"), 1, 0, 0, PRJ_LAYOUT_TEXT},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    std::string path = dir_.File("h.prj");
    WriteBytes(path, k.bytes);
    // Opening succeeds even for the empty file: the content is judged by the header check alone.
    ASSERT_EQ(OpenProjectFile(path.c_str(), PRJ_OPEN_READ), 1);
    // Starts from values no case expects, which shows that a refused header sets both outputs to
    // 0.
    int v = -1, r = -1;
    EXPECT_EQ(CheckProjectHeader(&v, &r), k.ok);
    EXPECT_EQ(v, k.version);
    EXPECT_EQ(r, k.release);
    if (k.ok) {
      EXPECT_EQ(GetProjectFileLayout(), k.layout);
    }
    int32_t i = 5;
    EXPECT_EQ(FileOps.ReadInt("Prj", &i, AT), 0);  // nothing to read, nothing broken
    CloseProjectFile();
  }
}

TEST_F(FileOpsTest, CompareProjectVersionTable) {
  struct Case {
    // The comparison is with 3.2, the version the writer puts in its header: -1 is older, 0 the
    // same, 1 newer. The version counts before the release, so 2.9 is older and 4.0 newer.
    int v, r, expect;
  } cases[] = {{2, 9, -1}, {3, 0, -1}, {3, 1, -1}, {3, 2, 0}, {3, 3, 1}, {4, 0, 1}, {6, 9, 1}};
  for (const Case &k : cases) EXPECT_EQ(CompareProjectVersion(k.v, k.r), k.expect) << k.v << "." << k.r;
}

/* Values that run past the end: 0 with the cursor past the key, no read outside. */
TEST_F(FileOpsTest, ValuesPastTheEndAreAbsent) {
  // The length reads as 0x7FFFFFFF with three bytes left in the file. It has to be checked against
  // what remains before anything is copied.
  OpenFixture(Header("Version 3", "Release 2") + Key("Len") +
              Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0} + Str("abc"));
  char *t = nullptr;
  EXPECT_EQ(FileOps.ReadString("Len", &t, AT), 0);
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(FileOps.ReadString("Len", &t, AT), 0);  // cursor already past the key
  CloseProjectFile();

  // The length is -3 and three bytes do follow, so the refusal comes from the sign and not from a
  // lack of data.
  OpenFixture(Header("Version 3", "Release 2") + Key("Neg") +
              Bytes{0x03, 0, 0, 0, 0, 0, 0, 0, 0x01} + Str("abc"));
  EXPECT_EQ(FileOps.ReadString("Neg", &t, AT), 0);  // a negative length
  EXPECT_EQ(t, nullptr);
  CloseProjectFile();

  // Version 3.2 needs the sign byte too, so eight bytes are an incomplete integer and the output
  // keeps its 9.
  OpenFixture(Header("Version 3", "Release 2") + Key("Int") + Bytes{1, 2, 3, 4, 5, 6, 7, 8});
  int32_t i = 9;
  EXPECT_EQ(FileOps.ReadInt("Int", &i, AT), 0);  // 8 of 9 bytes
  EXPECT_EQ(i, 9);
  CloseProjectFile();

  /* A file ending inside a key field: every key is absent. */
  Bytes cut = Key("Prj.Name");
  // Twenty bytes are less than a whole key field, so even the short names asked for below find no
  // record.
  cut.resize(20);
  OpenFixture(Header("Version 3", "Release 2") + cut);
  EXPECT_EQ(FileOps.ReadInt("Prj.Name", &i, AT), 0);
  EXPECT_EQ(FileOps.ReadString("Prj", &t, AT), 0);
  EXPECT_EQ(FileOps.ReadChar("P", reinterpret_cast<char *>(&i), AT), 0);
}

/* The older line-oriented layout. */
TEST_F(FileOpsTest, ReadsHandMadeTextLayout) {
  int v, r;
  // A record is a key, a blank and the value; a string has its length in between. The length
  // counts a line break inside the text, as in "two\nlines" with 3 + 1 + 5 = 9 characters. The
  // last record has no line break after it.
  OpenFixture(Str("Quon_von_Drux_Version3.1\n"
                  "Skipped 1\n"
                  "Prj.Name 5 hello\n"
                  "Prj.Num 42\n"
                  "Prj.Neg -3\n"
                  "Prj.Docu 9 two\nlines\n"
                  "Prj.Empty 0 \n"
                  "Prj.Big 70000\n"
                  "Prj.Last 7"),
              &v, &r);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(GetProjectFileLayout(), PRJ_LAYOUT_TEXT);
  int32_t i = 0;
  EXPECT_EQ(FileOps.ReadInt("Skipped", &i, AT), 0);  // the first line is never a record
  char *t = nullptr;
  ASSERT_EQ(FileOps.ReadString("Prj.Name", &t, AT), 1);
  EXPECT_STREQ(t, "hello");
  Free(t);
  EXPECT_EQ(FileOps.ReadInt("Prj.Other", &i, AT), 0);  // position restored
  ASSERT_EQ(FileOps.ReadInt("Prj.Num", &i, AT), 1);
  EXPECT_EQ(i, 42);
  intptr_t word = 0;
  ASSERT_EQ(FileOps.ReadFlag("Prj.Neg", &word, AT), 1);
  EXPECT_EQ(word, -3);
  ASSERT_EQ(FileOps.ReadString("Prj.Docu", &t, AT), 1);
  EXPECT_STREQ(t, "two\nlines");
  Free(t);
  ASSERT_EQ(FileOps.ReadString("Prj.Empty", &t, AT), 1);
  EXPECT_EQ(t, nullptr);
  int16_t s = 0;
  // The refused call doesn't use up the record: ReadUShort finds it next and keeps the low 16 bits
  // of 70000, which are 4464.
  EXPECT_EQ(FileOps.ReadShort("Prj.Big", &s, AT), 0);  // binary layout only
  uint16_t us = 0;
  ASSERT_EQ(FileOps.ReadUShort("Prj.Big", &us, AT), 1);
  EXPECT_EQ(us, 70000 & 0xFFFF);
  long l = 0;
  ASSERT_EQ(FileOps.ReadLong("Prj.Last", &l, AT), 1);
  EXPECT_EQ(l, 7);
}

/* A file is read alike whether it ends inside a page or on a page's end,
   where no byte follows it in memory: the last number stops at the end. */
TEST_F(FileOpsTest, FilesEndingAtAndAroundAPageEnd) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // One byte short of a page, exactly one, one byte over, and exactly two pages.
  for (size_t size : {page - 1, page, page + 1, 2 * page}) {
    SCOPED_TRACE(size);
    auto file = [](size_t filler) {
      return "Quon_von_Drux_Version3.1\nfirst\nPrj.Docu " + std::to_string(filler) + " " +
             std::string(filler, 'x') + "\nPrj.Last 7";
    };
    // The text grows by one or two bytes with each filler byte: the search
    // starts a little below the size.
    size_t filler = size > 64 ? size - 64 : 0;
    while (file(filler).size() < size) filler++;
    const std::string text = file(filler);
    // An extra digit in the length makes the text grow by two at once, which could step over the
    // wanted size; the test then stops here and doesn't run with another size.
    ASSERT_EQ(text.size(), size);
    OpenFixture(Str(text));
    char *t = nullptr;
    ASSERT_EQ(FileOps.ReadString("Prj.Docu", &t, AT), 1);
    // A std::string can't be built from a null pointer, hence the empty text in its place.
    EXPECT_EQ(std::string(t ? t : ""), std::string(filler, 'x'));
    Free(t);
    long l = 0;
    ASSERT_EQ(FileOps.ReadLong("Prj.Last", &l, AT), 1);
    EXPECT_EQ(l, 7);
    EXPECT_EQ(FileOps.ReadLong("Prj.Last", &l, AT), 0);  // nothing after the end
    CloseProjectFile();
  }
}

/* A text-layout file that ends inside a value ends the read with its code. */
TEST_F(FileOpsTest, TextLayoutEndOfFileFailures) {
  struct Case {
    const char *body;
    int which;  // 0 ReadInt, 1 ReadUnsigned, 2 ReadString
    int code;
  } cases[] = {{"K ", 0, 7},       {"K", 1, 8},          {"K  \n", 2, 9},
               {"K 10 short", 2, 10}, {"K -4 abcd", 2, 10}, {"K x", 0, 7}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.body);
    OpenFixture(Str(std::string("Quon_von_Drux_Version3.0\nfirst\n") + k.body));
    int code = 0;
    char *t = nullptr;
    int32_t i = 0;
    uint32_t u = 0;
    // Handed to whichever reader runs and expected back from GetProjectErrorLine: the reported
    // place is the caller's, not one inside the reader.
    int line = __LINE__ + 3;
    // Returns 0 when the body was left by an error, with the error's code stored in the last
    // argument.
    EXPECT_EQ(RunAtRecoveryPoint(
                  [&] {
                    if (k.which == 0) FileOps.ReadInt("K", &i, __FILE__, line);
                    if (k.which == 1) FileOps.ReadUnsigned("K", &u, __FILE__, line);
                    if (k.which == 2) FileOps.ReadString("K", &t, __FILE__, line);
                  },
                  &code),
              0);
    EXPECT_EQ(code, k.code);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(GetProjectErrorLine(), line);
    /* The module by its file name, without the source directory. */
    EXPECT_STREQ(GetProjectErrorModule(), "fileops_test.cpp");
    CloseProjectFile();
  }
}

TEST_F(FileOpsTest, AbortProjectReadUnwindsToTheRecoveryPoint) {
  OpenFixture(Header("Version 3", "Release 2"));
  int code = 0;
  bool after = false;
  EXPECT_EQ(RunAtRecoveryPoint(
                [&] {
                  // Has a destructor that must run on the way out. With libstdc++ the text is too
                  // long to be kept inside the object, so it owns heap memory.
                  std::string owned = "freed by unwinding";  // must not leak
                  AbortProjectRead(140, "typemodule.cpp", 77);
                  after = true;
                },
                &code),
            0);
  EXPECT_FALSE(after);
  // AbortProjectRead hands its number on negated, 140 as -140.
  EXPECT_EQ(code, -140);
  CloseProjectFile();
  testing::internal::CaptureStdout();
  // Module and line come from the module's own record of the error, which is still there after the
  // file was closed.
  PrintProjectFileError(code);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error -140 in line 77 in typemodule.cpp\n");
  // A body that returns normally gives 1.
  EXPECT_EQ(RunAtRecoveryPoint([] {}, &code), 1);
}

TEST_F(FileOpsTest, NothingOpenOrBadMode) {
  CloseProjectFile();
  CloseProjectFile();  // twice is fine
  EXPECT_EQ(FileOps.WriteInt("K", 1, AT), 0);
  EXPECT_EQ(FileOps.WriteString("K", "x", AT), 0);
  EXPECT_EQ(WriteProjectHeader(), 0);
  int32_t i = 3;
  EXPECT_EQ(FileOps.ReadInt("K", &i, AT), 0);
  // Both are reset to 0 even though no file is open.
  int v = 9, r = 9;
  EXPECT_EQ(CheckProjectHeader(&v, &r), 0);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(r, 0);
  std::string path = dir_.File("x.prj");
  EXPECT_EQ(OpenProjectFile(path.c_str(), PRJ_OPEN_READ), 0);  // missing
  EXPECT_EQ(OpenProjectFile(path.c_str(), 11), 0);
  EXPECT_EQ(OpenProjectFile(nullptr, PRJ_OPEN_WRITE), 0);
  EXPECT_EQ(OpenProjectFile(dir_.File("no/such/dir.prj").c_str(), PRJ_OPEN_WRITE), 0);
  struct stat st;
  // None of the refused opens above may have created the file.
  EXPECT_NE(stat(path.c_str(), &st), 0);
}

/* Overwriting keeps the previous file as "<path>.BAK", without a shell. */
TEST_F(FileOpsTest, OverwriteKeepsBackupForAnyName) {
  // Names that a shell would split, fail to parse or run in part. Each must reach the file system
  // unchanged.
  const char *names[] = {"p.prj", "with blank.prj", "quote'\"s.prj", "semi;touch pwned.prj",
                         "$(touch pwned).prj", "`touch pwned`.prj"};
  for (const char *name : names) {
    SCOPED_TRACE(name);
    std::string path = dir_.File(name);
    WriteBytes(path, Str("first"));
    ASSERT_EQ(OpenProjectFile(path.c_str(), PRJ_OPEN_WRITE), 1);
    ASSERT_EQ(WriteProjectHeader(), 1);
    CloseProjectFile();
    EXPECT_EQ(ReadBytes(path + ".BAK"), Str("first"));
    EXPECT_EQ(ReadBytes(path), Header("Version 3", "Release 2"));
    // The second overwrite moves the header-only file to the backup, and "first" is gone: one
    // earlier state is kept, not a series. The new file stays empty as nothing is written to it.
    ASSERT_EQ(OpenProjectFile(path.c_str(), PRJ_OPEN_WRITE_NEW), 1);
    CloseProjectFile();
    EXPECT_EQ(ReadBytes(path + ".BAK"), Header("Version 3", "Release 2"));  // replaced
    EXPECT_TRUE(ReadBytes(path).empty());
  }
  struct stat st;
  EXPECT_NE(stat(dir_.File("pwned").c_str(), &st), 0);
  // A command run by a shell would work in the current directory, not in the temporary one, so
  // both places are looked at.
  EXPECT_NE(stat("pwned", &st), 0);
}

TEST_F(FileOpsTest, NoBackupForNewFile) {
  std::string path = dir_.File("new.prj");
  ASSERT_EQ(OpenProjectFile(path.c_str(), PRJ_OPEN_WRITE), 1);
  CloseProjectFile();
  struct stat st;
  EXPECT_NE(stat((path + ".BAK").c_str(), &st), 0);
  EXPECT_EQ(stat(path.c_str(), &st), 0);
}

/* A write that the file system refuses ends the write with the writer's code. */
TEST_F(FileOpsTest, FailedWriteEndsWithItsCode) {
  std::string path = dir_.File("big.prj");
  ASSERT_EQ(OpenProjectFile(path.c_str(), PRJ_OPEN_WRITE), 1);
  // 1 MiB against a limit of 4096 bytes, so the write can't succeed whatever part of it is
  // buffered first.
  std::string big(1 << 20, 'x');
  int code = 0;
  int ok = 0;
  quontest::WithFileSizeLimit(4096, [&] {
    // The recovery point lies inside the limited call: the error ends here and WithFileSizeLimit
    // gets control back by a normal return.
    ok = RunAtRecoveryPoint([&] { FileOps.WriteString("Big", big.c_str(), "writer.cpp", 12); },
                            &code);
  });
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(code, PRJ_FAIL_WRITE_TEXT);
  EXPECT_EQ(GetProjectErrorLine(), 12);
  EXPECT_STREQ(GetProjectErrorModule(), "writer.cpp");
  CloseProjectFile();
}

TEST_F(FileOpsTest, RoundTripThroughWriterAndReader) {
  std::string path = dir_.File("rt.prj");
  ASSERT_EQ(OpenProjectFile(path.c_str(), PRJ_OPEN_WRITE), 1);
  WriteProjectHeader();
  FileOps.WriteString("Prj.Docu", "a \"quoted\"\n\\ text", AT);
  // The magnitude 2147483648 doesn't fit a signed 32-bit integer, so writer and reader both have
  // to form it in a wider or unsigned type.
  FileOps.WriteInt("Prj.Min", INT32_MIN, AT);
  FileOps.WriteInt("Prj.Max", INT32_MAX, AT);
  FileOps.WriteFlag("Prj.Word", -1, AT);
  std::string big(200000, 'b');
  FileOps.WriteString("Prj.Big", big.c_str(), AT);
  EXPECT_EQ(CloseProjectFile(), 1);
  ASSERT_EQ(OpenProjectFile(path.c_str(), PRJ_OPEN_READ), 1);
  int v, r;
  ASSERT_EQ(CheckProjectHeader(&v, &r), 1);
  EXPECT_EQ(CompareProjectVersion(v, r), 0);
  char *t = nullptr;
  int32_t mn = 0, mx = 0;
  intptr_t w = 0;
  // Reads follow the order of the writes, since a key is compared with the record at the current
  // position.
  ASSERT_EQ(FileOps.ReadString("Prj.Docu", &t, AT), 1);
  ASSERT_EQ(FileOps.ReadInt("Prj.Min", &mn, AT), 1);
  ASSERT_EQ(FileOps.ReadInt("Prj.Max", &mx, AT), 1);
  ASSERT_EQ(FileOps.ReadFlag("Prj.Word", &w, AT), 1);
  EXPECT_STREQ(t, "a \"quoted\"\n\\ text");
  EXPECT_EQ(mn, INT32_MIN);
  EXPECT_EQ(mx, INT32_MAX);
  EXPECT_EQ(w, -1);
  Free(t);
  ASSERT_EQ(FileOps.ReadString("Prj.Big", &t, AT), 1);
  // Compares the characters, as one side is a std::string.
  EXPECT_EQ(t, big);
  Free(t);
}

TEST(DumpProjectTree, PrintsTheTreeIndented) {
  testing::internal::CaptureStdout();
  DumpProjectTree(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ProjectPointer is NULL\n");

  // The braces set every pointer to null, which ends the sibling and child lists wherever no link
  // is made below.
  WidRec self{}, sub{}, label{}, child{}, button{};
  self.ID = const_cast<char *>("form1");
  self.ResName = const_cast<char *>("form");
  sub.ID = const_cast<char *>("rc1");
  sub.ResName = const_cast<char *>("rowcol");
  label.ID = const_cast<char *>("label1");
  label.ResName = const_cast<char *>("label");
  child.ID = const_cast<char *>("item1");
  child.ResName = nullptr;
  button.ID = const_cast<char *>("push1");
  button.ResName = const_cast<char *>("push");
  // Children leads one level down, Next to the following widget on the same level.
  label.Children = &child;
  label.Next = &button;
  CtRec root{}, inner{};
  root.Self = &self;
  root.Subs = &inner;
  root.Widgets = &label;
  inner.Self = &sub;
  DlgRec dlg{};
  dlg.Name = const_cast<char *>("Main");
  PrjRec prj{};
  prj.Path = const_cast<char *>("/p/x.prj");
  prj.Dialogs = &dlg;
  dlg.Containers = &root;
  testing::internal::CaptureStdout();
  DumpProjectTree(&prj);
  // Each level adds two blanks. A container's inner containers come before its widgets, and a
  // widget's children before its next sibling, so item1 stands between label1 and push1. A missing
  // ResName is printed as "(null)".
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ProjectName:/p/x.prj\n"
            "DialogName:Main\n"
            "Container:form1 form\n"
            "  Container:rc1 rowcol\n"
            "  Widget:label1 label\n"
            "    Widget:item1 (null)\n"
            "  Widget:push1 push\n");
}

}  // namespace
