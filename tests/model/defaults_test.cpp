/*
 * Checks a table of named default values that lives in memory and in .quonrc in the home
 * directory. The first get or store loads the file, later ones work on the table, WriteDefaults
 * puts the table back into the file, and ForgetDefaults drops it so that the next access reads the
 * file again. Each test runs with HOME set to a temporary directory, and expected files are built
 * byte by byte, so the layout is checked apart from the code that writes it.
 */
#include "foundation/dbg.h"
#include "model/defaults.h"
#include "support/files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using quontest::Bytes;
using quontest::ReadBytes;

// Five head bytes and 500 slots of 32 bytes make 16005; the values start right after.
const size_t kSlotArea = 5 + 500 * 32;

// ASSERT_TRUE needs a function that returns nothing. When it fails it leaves this helper alone,
// and the calling test goes on.
void WriteBytes(const std::string &path, const Bytes &b) {
  ASSERT_TRUE(quontest::WriteBytes(path, b)) << path;
}

/* A hand-made defaults file: head, slots (name, length), then the values. */
Bytes MakeFile(const std::vector<std::pair<std::string, int32_t>> &slots, const std::string &values) {
  // Starts all zero, so slots not given stay empty. Slot 1 begins at 5 + 32 = 37 and its length at
  // 37 + 24 = 61.
  Bytes b(kSlotArea, 0);
  b[0] = 4;
  b[1] = 0x00, b[2] = 0xFF, b[3] = 0x00, b[4] = 0xFF;
  for (size_t i = 0; i < slots.size(); i++) {
    unsigned char *rec = &b[5 + 32 * i];
    // Names are copied without a check and must stay clear of the length at offset 24.
    memcpy(rec, slots[i].first.data(), slots[i].first.size());
    uint32_t len = static_cast<uint32_t>(slots[i].second);
    // Lowest byte first, whatever the byte order of the machine.
    for (int k = 0; k < 4; k++) rec[24 + k] = static_cast<unsigned char>(len >> (8 * k));
  }
  // The lengths are not matched against the values, so a test can build a file that ends too
  // early.
  b.insert(b.end(), values.begin(), values.end());
  return b;
}

// Frees the value it is given and returns a copy. A missing default becomes "<null>", which makes
// a comparison fail with a readable text.
std::string Take(char *value) {
  std::string s = value ? value : "<null>";
  DbgFree(value, __FILE__, __LINE__);
  return s;
}

class DefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.Path();
    ASSERT_FALSE(dir_.empty());
    home_.emplace("HOME", dir_);
    file_ = dir_ + "/.quonrc";
    // Drops what an earlier test may have loaded from another home directory.
    ForgetDefaults();
  }
  void TearDown() override {
    // The table goes first, so nothing read from the temporary directory outlives the change of
    // HOME.
    ForgetDefaults();
    home_.reset();
  }
  quontest::TempDir tmp_{"quon-defaults"};
  /* Files in the home directory other than .quonrc (left-over temporaries). */
  int StrayFiles() {
    int n = 0;
    for (auto &e : std::filesystem::directory_iterator(dir_))
      if (e.path().filename() != ".quonrc") n++;
    return n;
  }

  std::string dir_, file_;
  std::optional<quontest::EnvOverride> home_;
};

TEST_F(DefaultsTest, StoreAndGet) {
  EXPECT_EQ(GetDefault("LoadPrjDir"), nullptr);
  // A length of 1 lets the text be measured up to its end: the layout test passes 1 with "/yz/"
  // and finds 5 bytes stored.
  StoreDefault("LoadPrjDir", 1, "/home/u/p/");
  EXPECT_EQ(Take(GetDefault("LoadPrjDir")), "/home/u/p/");
  StoreDefault("LoadPrjDir", 1, "/a/much/longer/directory/than/before/");
  EXPECT_EQ(Take(GetDefault("LoadPrjDir")), "/a/much/longer/directory/than/before/");
  StoreDefault("Short", 3, "ab");  // length = text length + 1
  EXPECT_EQ(Take(GetDefault("Short")), "ab");
  StoreDefault("Empty", 1, "");
  EXPECT_EQ(Take(GetDefault("Empty")), "");

  int32_t count = 3;
  StoreDefault("DefPrjAnz", 4, &count);
  char *raw = GetDefault("DefPrjAnz");
  ASSERT_NE(raw, nullptr);
  int32_t back = 0;
  // The value comes back as raw bytes, so it is copied into an integer rather than read through a
  // cast pointer.
  memcpy(&back, raw, 4);
  EXPECT_EQ(back, 3);
  DbgFree(raw, __FILE__, __LINE__);

  /* Names count to 20 characters. */
  StoreDefault("BOOKMARK_NAME_12345678", 1, "first");  // 22 characters
  EXPECT_EQ(Take(GetDefault("BOOKMARK_NAME_123456")), "first");
  // Cut to 20 characters this is the same name as before, so it replaces the value instead of
  // adding a second one.
  StoreDefault("BOOKMARK_NAME_123456XYZ", 1, "second");
  EXPECT_EQ(Take(GetDefault("BOOKMARK_NAME_12345678")), "second");
  // One character fewer is another name; a stored name is not found by its beginning.
  EXPECT_EQ(GetDefault("BOOKMARK_NAME_12345"), nullptr);
  EXPECT_EQ(GetDefault("loadprjdir"), nullptr);  // case-sensitive
  EXPECT_EQ(GetDefault(""), nullptr);
}

/* Texts come back with their end, whether or not the stored bytes had one. */
TEST_F(DefaultsTest, TextsAlwaysEndInAZeroByte) {
  struct Case {
    const char *name;
    std::string bytes;
    int length;
    const char *text;
  } cases[] = {
      {"Terminated", std::string("/home/u/\0", 9), 1, "/home/u/"},
      {"Unterminated", "/home/u/p/", 10, "/home/u/p/"},
      {"OneByte", "x", 1, "x"},
      {"InnerZero", std::string("ab\0cd", 5), 5, "ab"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StoreDefault(c.name, c.length, c.bytes.data());
    char *text = GetDefaultText(c.name);
    ASSERT_NE(text, nullptr);
    // The comparison reads up to the zero byte, so it needs the end that GetDefaultText adds to a
    // value such as "/home/u/p/", stored as 10 bytes without one.
    EXPECT_STREQ(text, c.text);
    DbgFree(text, __FILE__, __LINE__);
  }
  EXPECT_EQ(GetDefaultText("NotStored"), nullptr);
  EXPECT_EQ(GetDefaultText(nullptr), nullptr);
}

TEST_F(DefaultsTest, WritesTheFileLayout) {
  StoreDefault("ImportDir", 1, "/x/");
  int32_t n = -2;
  StoreDefault("DefPrjAnz", 4, &n);
  StoreDefault("ImportDir", 1, "/yz/");  // same slot, new value
  WriteDefaults();
  // ImportDir keeps the first slot although it was stored again last, and its value therefore
  // still comes first.
  Bytes expect = MakeFile({{"ImportDir", 5}, {"DefPrjAnz", 4}}, std::string("/yz/\0", 5));
  // The integer -2 as four bytes, lowest first.
  expect.push_back(0xFE), expect.push_back(0xFF), expect.push_back(0xFF), expect.push_back(0xFF);
  EXPECT_EQ(ReadBytes(file_), expect);
  EXPECT_EQ(StrayFiles(), 0);
}

TEST_F(DefaultsTest, ReadsHandMadeFile) {
  // The lengths ask for 6 + 0 + 3 + 10 = 19 bytes but only 12 follow, so Cut finds just 3. The
  // empty slot takes no value bytes and does not end the reading.
  WriteBytes(file_, MakeFile({{"HtmlDir", 6}, {"", 0}, {"DorvDir", 3}, {"Cut", 10}},
                             std::string("/html\0/d\0abc", 12)));
  EXPECT_EQ(Take(GetDefault("HtmlDir")), "/html");
  EXPECT_EQ(Take(GetDefault("DorvDir")), "/d");
  char *cut = GetDefault("Cut");  // short read: the rest is zero
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(std::string(cut, 10), std::string("abc\0\0\0\0\0\0\0", 10));
  DbgFree(cut, __FILE__, __LINE__);
  /* Bytes 28..31 of a slot carry nothing and come back as zero. */
  WriteDefaults();
  Bytes back = ReadBytes(file_);
  ASSERT_GE(back.size(), kSlotArea);
  for (int i = 0; i < 500; i++)
    for (int k = 28; k < 32; k++) EXPECT_EQ(back[5 + 32 * i + k], 0);
}

/* Foreign and damaged files load as an empty table and are replaced at exit. */
TEST_F(DefaultsTest, DamagedFilesGiveAnEmptyTable) {
  Bytes good = MakeFile({{"HtmlDir", 2}}, std::string("a\0", 2));
  Bytes wrongFormat = good, wrongMagic = good, negative = good, huge = good;
  wrongFormat[0] = 3;
  wrongMagic[4] = 0xFE;
  // Makes the length -1, and the next line makes it 2147483647, the largest that fits.
  negative[5 + 24] = 0xFF, negative[5 + 25] = 0xFF, negative[5 + 26] = 0xFF, negative[5 + 27] = 0xFF;
  huge[5 + 24] = 0xFF, huge[5 + 25] = 0xFF, huge[5 + 26] = 0xFF, huge[5 + 27] = 0x7F;
  struct Case {
    const char *name;
    Bytes bytes;
  } cases[] = {{"empty file", Bytes{}},
               {"head only", Bytes(good.begin(), good.begin() + 5)},
               {"cut slot area", Bytes(good.begin(), good.begin() + kSlotArea - 1)},
               {"format byte", wrongFormat},
               {"magic", wrongMagic},
               {"negative length", negative},
               {"huge length", huge}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    // Without this the table of the case before would answer and the new file would not be read.
    ForgetDefaults();
    WriteBytes(file_, k.bytes);
    // This access also loads the table, without which WriteDefaults would leave the damaged file
    // as it is.
    EXPECT_EQ(GetDefault("HtmlDir"), nullptr);
    WriteDefaults();
    EXPECT_EQ(ReadBytes(file_), MakeFile({}, ""));
  }
}

TEST_F(DefaultsTest, UntouchedWhenNeverLoaded) {
  Bytes foreign = {'n', 'o', 't', ' ', 'o', 'u', 'r', 's'};
  WriteBytes(file_, foreign);
  // No get or store came before, so there is no table to write and the foreign file must survive.
  WriteDefaults();
  EXPECT_EQ(ReadBytes(file_), foreign);
}

TEST_F(DefaultsTest, FiveHundredNamesAtMost) {
  for (int i = 0; i < 500; i++) StoreDefault(("N" + std::to_string(i)).c_str(), 1, "v");
  testing::internal::CaptureStderr();
  StoreDefault("OneTooMany", 1, "v");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "StoreDefault() : Error : To many defaults (>500)\n");
  EXPECT_EQ(GetDefault("OneTooMany"), nullptr);
  // A full table still takes new values for names it already holds.
  StoreDefault("N499", 1, "updated");
  EXPECT_EQ(Take(GetDefault("N499")), "updated");
  WriteDefaults();
  // Forces a fresh reading, which checks that the first and the last slot both come through the
  // file.
  ForgetDefaults();
  EXPECT_EQ(Take(GetDefault("N0")), "v");
  EXPECT_EQ(Take(GetDefault("N499")), "updated");
}

TEST_F(DefaultsTest, WithoutHomeUsesWorkingDirectory) {
  char *cwd = getcwd(nullptr, 0);
  ASSERT_NE(cwd, nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  unsetenv("HOME");
  WriteBytes(".quonrc", MakeFile({{"ToggleDir", 3}}, std::string("/t\0", 3)));
  EXPECT_EQ(Take(GetDefault("ToggleDir")), "/t");
  StoreDefault("BitmapDir", 1, "/b");
  WriteDefaults();
  // Read before changing back, because the name is relative to the working directory.
  Bytes written = ReadBytes(".quonrc");
  EXPECT_EQ(chdir(cwd), 0);
  free(cwd);
  EXPECT_EQ(written, MakeFile({{"ToggleDir", 3}, {"BitmapDir", 3}}, std::string("/t\0/b\0", 6)));
}

/* A write that fails keeps the previous file and leaves no temporary. */
TEST_F(DefaultsTest, FailedWriteKeepsTheOldFile) {
  Bytes old = MakeFile({{"HtmlDir", 2}}, std::string("a\0", 2));
  WriteBytes(file_, old);
  StoreDefault("HtmlDir", 1, "b");
  std::string err;
  // The file needs at least 16005 bytes, so a limit of 1000 makes the write fail partway.
  quontest::WithFileSizeLimit(1000, [&] {
    testing::internal::CaptureStderr();
    WriteDefaults();
    err = testing::internal::GetCapturedStderr();
  });
  EXPECT_EQ(err, "Quon : Warning : Can't access '" + file_ + "'\n");
  EXPECT_EQ(ReadBytes(file_), old);
  EXPECT_EQ(StrayFiles(), 0);
}

TEST_F(DefaultsTest, UnreadableFileIsReported) {
  /* HOME names a file: opening "<file>/.quonrc" fails with ENOTDIR. */
  std::string notDir = dir_ + "/plain";
  WriteBytes(notDir, Bytes{1});
  setenv("HOME", notDir.c_str(), 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(GetDefault("HtmlDir"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "error " + std::to_string(ENOTDIR) + " '" + notDir + "/.quonrc'\n");
  testing::internal::CaptureStderr();
  // The failed reading still counts as loaded: the write is tried and reports its own failure,
  // where a table never loaded would stay silent.
  WriteDefaults();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Quon : Warning : Can't access '" + notDir + "/.quonrc'\n");
  /* A missing file is silent. */
  ForgetDefaults();
  // HOME is a real directory again but holds no .quonrc; the table was dropped just before so that
  // the file is looked for anew.
  setenv("HOME", dir_.c_str(), 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(GetDefault("HtmlDir"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
