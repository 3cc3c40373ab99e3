// The unpacker of compressed pictures gives the very text that gzip and
// compress packed, whatever pieces it is read in: stored, fixed and
// dynamic deflate blocks, members one after another, the LZW codes of
// every size up to 16 bits with the table cleared on the way; and it ends
// quietly where a file breaks off or holds no packed data.
#include "runtime/unpack.h"

#include "support/files.h"
#include "support/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

namespace {

using quontest::TempDir;

// The whole unpacked text of the file, read `piece` bytes at a time.
std::string Unpack(const std::string &path, size_t piece, size_t input_piece = 16384) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0) << path;
  std::string text;
  if (auto unpacker = quonunpack::Open(fd, input_piece)) {
    std::vector<char> buffer(piece);
    for (size_t n; (n = unpacker->Read(buffer.data(), piece)) > 0;) text.append(buffer.data(), n);
  }
  close(fd);
  return text;
}

// Texts of several kinds: repeated, random (which gzip stores as it is),
// an XPM picture, and one of many distinct words (long LZW codes).
std::vector<std::pair<const char *, std::string>> Texts() {
  std::mt19937 random(117);
  std::string noise(60000, '\0'), words,
      picture = "/* XPM */\nstatic char *p[] = {\n\"64 64 2 1\",\n";
  for (char &c : noise) c = static_cast<char>(random());
  for (int i = 0; i < 25000; i++)
    words += std::to_string(random() % 1000003) + (i % 9 ? " " : "\n");
  picture += "\". c #ff0000\",\n\"x c #0000ff\",\n";
  for (int y = 0; y < 64; y++) {
    picture += "\"";
    for (int x = 0; x < 64; x++) picture += (x * y) % 7 ? '.' : 'x';
    picture += "\",\n";
  }
  return {{"empty", ""},
          {"one byte", "a"},
          {"repeated", std::string(100000, 'z')},
          {"noise", noise},
          {"picture", picture + "};\n"},
          {"words", words}};
}

TEST(Unpack, GivesTheTextGzipAndCompressPacked) {
  TempDir dir;
  for (const auto &t : Texts()) {
    SCOPED_TRACE(t.first);
    const std::string plain = dir.File("text");
    ASSERT_TRUE(quontest::WriteBytes(plain, quontest::Bytes(t.second.begin(), t.second.end())));
    struct Packed {
      const char *how;
      std::vector<std::string> command;
      std::string file;
    } packed[] = {
        {"gzip -1", {"gzip", "-1", "-n", "-c", plain}, dir.File("fast.gz")},
        {"gzip -9 with its name", {"gzip", "-9", "-c", plain}, dir.File("best.gz")},
        {"compress", {"compress", "-c", plain}, dir.File("lzw.Z")},
        {"compress, 10 bits", {"compress", "-b", "10", "-c", plain}, dir.File("lzw10.Z")},
        {"compress, 12 bits", {"compress", "-b", "12", "-c", plain}, dir.File("lzw12.Z")},
    };
    for (const Packed &p : packed) {
      SCOPED_TRACE(p.how);
      std::string bytes;
      const int status = quontest::Capture(p.command, &bytes);
      // compress leaves a text that would not get shorter as it is
      // (status 2) but writes it packed all the same with -c.
      ASSERT_TRUE(status == 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 2)) << status;
      ASSERT_TRUE(quontest::WriteBytes(p.file, quontest::Bytes(bytes.begin(), bytes.end())));
      for (size_t piece : {size_t(1), size_t(7), size_t(65536)})
        EXPECT_TRUE(Unpack(p.file, piece) == t.second) << "pieces of " << piece;
      EXPECT_TRUE(Unpack(p.file, 4096, 1) == t.second) << "read a byte at a time";
    }
  }
}

// Members one after another unpack to their texts one after another, as
// gzip -d gives them; a file cut short gives what came before the cut, and
// one of other bytes gives nothing.
TEST(Unpack, MembersInTurnAFileCutShortAndNoPackedData) {
  TempDir dir;
  const std::string first = dir.File("first"), second = dir.File("second");
  ASSERT_TRUE(quontest::WriteBytes(first, quontest::Bytes(40000, 'a')));
  std::string text(5000, 'b');
  for (size_t i = 0; i < text.size(); i += 3) text[i] = static_cast<char>('c' + i % 20);
  ASSERT_TRUE(quontest::WriteBytes(second, quontest::Bytes(text.begin(), text.end())));
  std::string a, b;
  ASSERT_EQ(0, quontest::Capture({"gzip", "-n", "-c", first}, &a));
  ASSERT_EQ(0, quontest::Capture({"gzip", "-n", "-c", second}, &b));
  const std::string both = dir.File("both.gz");
  const std::string joined = a + b;
  ASSERT_TRUE(quontest::WriteBytes(both, quontest::Bytes(joined.begin(), joined.end())));
  EXPECT_TRUE(Unpack(both, 999) == std::string(40000, 'a') + text);

  const std::string cut = dir.File("cut.gz");
  const std::string head = b.substr(0, b.size() / 2);
  ASSERT_TRUE(quontest::WriteBytes(cut, quontest::Bytes(head.begin(), head.end())));
  const std::string part = Unpack(cut, 100);
  EXPECT_LT(part.size(), text.size());
  EXPECT_EQ(text.substr(0, part.size()), part);

  const std::string other = dir.File("other.gz");
  ASSERT_TRUE(quontest::WriteBytes(other, quontest::Bytes(first.begin(), first.end())));
  const int fd = open(other.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_EQ(nullptr, quonunpack::Open(fd));
  close(fd);
}

}  // namespace
