// The unpacker of compressed pictures gives the very text that gzip and
// compress packed, whatever pieces it is read in: stored, fixed and
// dynamic deflate blocks, members one after another, the LZW codes of
// every size up to 16 bits with the table cleared on the way; and it ends
// quietly where a file breaks off or holds no packed data. Beside the
// unpackers the XPM library runs (uncompress and gzip -d, on the file as
// their standard input) it gives what they give for any stream, or refuses
// the stream.
#include "runtime/unpack.h"

#include "support/files.h"
#include "support/lzwstream.h"
#include "support/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// ---- beside the unpackers the XPM library runs --------------------------

// What a program gives on its standard output for the file on its standard
// input, as the XPM library runs it (whatever its status: the library
// reads what comes).
std::string Peer(const std::vector<std::string> &argv, const std::string &file) {
  TempDir dir("quon-peer");
  const std::string out = dir.File("out");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, file.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char *> args;
  for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int status = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(0, rc) << argv[0];
  if (rc == 0) waitpid(pid, &status, 0);
  const quontest::Bytes bytes = quontest::ReadBytes(out);
  return std::string(bytes.begin(), bytes.end());
}

// The unpacker's whole text of a file (up to 64 MiB), and whether it
// refused the stream (also where it is no packed data at all).
struct Unpacked {
  std::string text;
  bool refused = true;
};

Unpacked UnpackWhole(const std::string &path) {
  Unpacked u;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0) << path;
  if (auto unpacker = quonunpack::Open(fd)) {
    std::vector<char> buffer(65536);
    for (size_t n;
         u.text.size() < (64u << 20) && (n = unpacker->Read(buffer.data(), buffer.size())) > 0;)
      u.text.append(buffer.data(), n);
    u.refused = unpacker->Refused();
  }
  close(fd);
  return u;
}

// uncompress as the XPM library runs it for a ".Z" file, gzip -d as it
// runs it for a ".gz" one, and compress's own uncompress where Debian
// keeps it beside (uncompress.real, package ncompress).
std::vector<std::vector<std::string>> Peers(bool lzw) {
  std::vector<std::vector<std::string>> peers = {{"uncompress", "-c"}, {"gzip", "-d", "-q", "-c"}};
  struct stat st;
  if (lzw && stat("/usr/bin/uncompress.real", &st) == 0)
    peers.push_back({"/usr/bin/uncompress.real", "-c"});
  return peers;
}

// The unpacker gives what every peer gives for the stream, or refuses it;
// where it refuses, what it gave before agrees with what each gives as far
// as both go. With a `text` the peers must give it, and the unpacker must
// not refuse. Answers whether it refused.
bool ExpectAsPeers(const TempDir &dir, const std::string &stream, bool lzw,
                   const std::string *text = nullptr) {
  const std::string file = dir.File("stream");
  EXPECT_TRUE(quontest::WriteBytes(file, quontest::Bytes(stream.begin(), stream.end())));
  const Unpacked u = UnpackWhole(file);
  if (text) {
    EXPECT_FALSE(u.refused);
  }
  for (const auto &peer : Peers(lzw)) {
    const std::string theirs = Peer(peer, file);
    if (text) {
      EXPECT_TRUE(*text == theirs) << peer[0];
    }
    if (!u.refused) {
      EXPECT_TRUE(u.text == theirs)
          << peer[0] << " gives " << theirs.size() << " bytes, the unpacker " << u.text.size();
    } else {
      const size_t n = std::min(u.text.size(), theirs.size());
      EXPECT_TRUE(u.text.compare(0, n, theirs, 0, n) == 0)
          << peer[0] << " and the unpacker differ before it refused";
    }
  }
  return u.refused;
}

// The two places where an unpacker may read compress's codes otherwise
// than uncompress: two clear codes in a row, and codes of at most 9 bits
// once the table is full; and what compress -b 9 writes, which uncompress
// cannot read.
TEST(Unpack, ReadsAStreamAsUncompressAndGzipDoOrRefusesIt) {
  TempDir dir;
  {
    SCOPED_TRACE("two clear codes in a row");
    const quontest::DecoyXpm xpm = quontest::TwoClearsXpm();
    ExpectAsPeers(dir, xpm.stream, true, &xpm.text);
  }
  {
    SCOPED_TRACE("codes of at most 9 bits, and the table full");
    const quontest::DecoyXpm xpm = quontest::NineBitsXpm();
    ExpectAsPeers(dir, xpm.stream, true, &xpm.text);
  }
  {
    // compress -b 9 writes 9-bit codes on where uncompress reads 10 bits.
    SCOPED_TRACE("compress -b 9");
    std::string words, packed;
    std::mt19937 random(5);
    for (int i = 0; i < 20000; i++) words += std::to_string(random() % 100001) + " ";
    const std::string plain = dir.File("words");
    ASSERT_TRUE(quontest::WriteBytes(plain, quontest::Bytes(words.begin(), words.end())));
    ASSERT_EQ(0, quontest::Capture({"compress", "-b", "9", "-c", plain}, &packed));
    EXPECT_TRUE(ExpectAsPeers(dir, packed, true));
  }
}

// Random tables: LZW code sequences of every code size, with codes of the
// table, the code about to be entered, clear codes (two in a row too) and
// codes that name nothing.
TEST(Unpack, RandomLzwTablesAsUncompressReadsThem) {
  TempDir dir;
  std::mt19937 random(123);
  auto pick = [&](std::initializer_list<long> from) {
    return *(from.begin() + random() % from.size());
  };
  int read = 0;
  for (int round = 0; round < 120; round++) {
    const int max_bits = static_cast<int>(pick({9, 9, 9, 10, 12, 16, 16}));
    const bool block = random() % 8 != 0;
    const long n = pick({10, 300, 1000, 4000});
    const double clears = block ? pick({0, 2, 20}) / 1000.0 : 0, broken = pick({0, 0, 1}) / 1000.0;
    quontest::LzwWriter w(max_bits, block);
    std::uniform_real_distribution<double> u(0, 1);
    const long first = block ? 257 : 256;
    for (long i = 0; i < n; i++) {
      const double r = u(random);
      const long free = w.Free();
      if (i == 0 || r < 0.4 || free <= first) {
        w.Code(static_cast<long>(random() % 256));
      } else if (r < 0.4 + clears) {
        w.Code(256);
        if (random() % 2) w.Code(256);
      } else if (r < 0.4 + clears + broken) {
        w.Raw(free + 1 + static_cast<long>(random() % 50));
        break;
      } else if (r < 0.9 || free >= 65536) {
        w.Code(first + static_cast<long>(random() % static_cast<unsigned long>(free - first)));
      } else {
        w.Code(free);
      }
    }
    SCOPED_TRACE("round " + std::to_string(round));
    read += !ExpectAsPeers(dir, w.Stream(), true);
  }
  EXPECT_GT(read, 60) << "streams read whole";
}

// ---- deflate streams made block by block ------------------------------------

uint32_t Crc32(const std::string &text, uint32_t crc = 0) {
  crc = ~crc;
  for (unsigned char c : text) {
    crc ^= c;
    for (int k = 0; k < 8; k++) crc = crc & 1 ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

class DeflateWriter {
 public:
  explicit DeflateWriter(std::mt19937 &random) : random_(random) {}

  // Bits from the lowest up; Huffman codes from their first bit.
  void Put(uint32_t value, int bits) {
    for (int i = 0; i < bits; i++) Bit((value >> i) & 1);
  }
  void Huffman(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; i--) Bit((code >> i) & 1);
  }
  void Align() {
    while (count_) Bit(0);
  }
  std::string Take() {
    Align();
    std::string out;
    out.swap(out_);
    return out;
  }
  const std::string &Text() const { return text_; }
  void NewMember() { text_.clear(); }

  // A random block: stored, fixed, dynamic with random tables (complete,
  // a single code, none, or lengths at random), now and then one of type 3.
  void Block(bool last) {
    const int kind = static_cast<int>(random_() % 20);
    Put(last, 1);
    if (kind < 3) {
      Put(0, 2);
      Align();
      const size_t n = random_() % 300;
      uint32_t check = ~n & 0xffff;
      if (random_() % 20 == 0) check ^= 1;
      Put(static_cast<uint32_t>(n), 16);
      Put(check, 16);
      for (size_t i = 0; i < n; i++) Literal(static_cast<unsigned char>(random_()), nullptr, 8);
      return;
    }
    if (kind == 3) {
      Put(3, 2);
      return;
    }
    std::vector<int> literals, distances;
    if (kind < 8) {
      Put(1, 2);
      literals.assign(288, 8);
      std::fill(literals.begin() + 144, literals.begin() + 256, 9);
      std::fill(literals.begin() + 256, literals.begin() + 280, 7);
      distances.assign(32, 5);
    } else {
      Put(2, 2);
      literals = Lengths(257 + random_() % 30, 256);
      distances = Lengths(1 + random_() % 30, -1);
      Header(literals, distances);
    }
    Symbols(literals, distances);
  }

 private:
  void Bit(uint32_t b) {
    acc_ |= b << count_;
    if (++count_ == 8) {
      out_ += static_cast<char>(acc_);
      acc_ = count_ = 0;
    }
  }

  // Canonical codes of the lengths (over-subscribed ones too, cut to
  // their lengths).
  static std::vector<uint32_t> Codes(const std::vector<int> &lengths) {
    int count[16] = {};
    for (int l : lengths) count[l]++;
    count[0] = 0;
    uint32_t next[16] = {}, code = 0;
    for (int b = 1; b < 16; b++) next[b] = code = (code + count[b - 1]) << 1;
    std::vector<uint32_t> codes(lengths.size());
    for (size_t s = 0; s < lengths.size(); s++)
      if (lengths[s]) codes[s] = next[lengths[s]]++;
    return codes;
  }

  std::vector<int> Lengths(size_t n, int must) {
    std::vector<int> lengths(n, 0);
    const int kind = static_cast<int>(random_() % 10);
    if (kind < 7) {  // complete: codes split in two at random
      std::vector<int> split = {1, 1};
      const size_t want = 1 + random_() % n;
      while (split.size() < want) {
        const size_t i = random_() % split.size();
        if (split[i] >= 15) break;
        const int l = split[i] + 1;
        split.erase(split.begin() + static_cast<long>(i));
        split.push_back(l);
        split.push_back(l);
      }
      std::vector<size_t> symbols(n);
      for (size_t i = 0; i < n; i++) symbols[i] = i;
      std::shuffle(symbols.begin(), symbols.end(), random_);
      for (size_t i = 0; i < split.size() && i < n; i++) lengths[symbols[i]] = split[i];
    } else if (kind == 7) {
      lengths[random_() % n] = 1 + static_cast<int>(random_() % 2);
    } else if (kind == 9) {
      for (int &l : lengths) l = static_cast<int>(random_() % 16) * (random_() % 3 == 0);
    }
    if (must >= 0 && !lengths[must] && random_() % 10) {
      for (int &l : lengths)
        if (l) {
          std::swap(l, lengths[must]);
          break;
        }
    }
    return lengths;
  }

  // The head of a dynamic block: the counts, the code of the code lengths
  // (complete over the symbols used), and the lengths, zeros in runs.
  void Header(const std::vector<int> &literals, const std::vector<int> &distances) {
    std::vector<int> all(literals);
    all.insert(all.end(), distances.begin(), distances.end());
    std::vector<std::pair<int, int>> runs;  // symbol, extra
    for (size_t i = 0; i < all.size();) {
      size_t j = i;
      while (j < all.size() && all[j] == 0 && j - i < 138) j++;
      if (j - i >= 11) {
        runs.push_back({18, static_cast<int>(j - i - 11)});
        i = j;
      } else if (j - i >= 3) {
        runs.push_back({17, static_cast<int>(j - i - 3)});
        i = j;
      } else {
        runs.push_back({all[i++], 0});
      }
    }
    std::vector<int> used;
    for (const auto &r : runs)
      if (std::find(used.begin(), used.end(), r.first) == used.end()) used.push_back(r.first);
    std::vector<int> cl(19, 0);
    int bits = 0;
    while ((1u << bits) < used.size()) bits++;
    const size_t shorter = (1u << bits) - used.size();
    for (size_t i = 0; i < used.size(); i++)
      cl[used[i]] = std::max(1, bits - (i < shorter ? 1 : 0));
    static const int kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                   11, 4,  12, 3, 13, 2, 14, 1, 15};
    int hclen = 19;
    while (hclen > 4 && cl[kOrder[hclen - 1]] == 0) hclen--;
    Put(static_cast<uint32_t>(literals.size() - 257), 5);
    Put(static_cast<uint32_t>(distances.size() - 1), 5);
    Put(static_cast<uint32_t>(hclen - 4), 4);
    for (int i = 0; i < hclen; i++) Put(static_cast<uint32_t>(cl[kOrder[i]]), 3);
    const std::vector<uint32_t> codes = Codes(cl);
    for (const auto &r : runs) {
      Huffman(codes[r.first], cl[r.first]);
      if (r.first == 17) Put(static_cast<uint32_t>(r.second), 3);
      if (r.first == 18) Put(static_cast<uint32_t>(r.second), 7);
    }
  }

  void Literal(unsigned char c, const std::vector<uint32_t> *codes, int length) {
    if (codes)
      Huffman((*codes)[c], length);
    else
      Put(c, 8);
    text_ += static_cast<char>(c);
  }

  // Random symbols of the block's codes, the block's end mostly last.
  void Symbols(const std::vector<int> &literals, const std::vector<int> &distances) {
    static const int kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                        15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                        67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const int kDistanceBase[30] = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    const std::vector<uint32_t> lit = Codes(literals), dist = Codes(distances);
    std::vector<int> symbols, places;
    for (size_t s = 0; s < literals.size(); s++)
      if (literals[s] && s != 256) symbols.push_back(static_cast<int>(s));
    for (size_t s = 0; s < distances.size(); s++)
      if (distances[s]) places.push_back(static_cast<int>(s));
    const size_t n = symbols.empty() ? 0 : std::vector<size_t>{0, 5, 50, 500}[random_() % 4];
    for (size_t i = 0; i < n; i++) {
      const int s = symbols[random_() % symbols.size()];
      if (s < 256) {
        Literal(static_cast<unsigned char>(s), &lit, literals[static_cast<size_t>(s)]);
        continue;
      }
      Huffman(lit[static_cast<size_t>(s)], literals[static_cast<size_t>(s)]);
      if (s > 285) continue;
      const int l = s - 257, extra = static_cast<int>(random_() % (1u << kLengthExtra[l]));
      Put(static_cast<uint32_t>(extra), kLengthExtra[l]);
      const int d = places.empty() ? 0 : places[random_() % places.size()];
      if (!places.empty()) Huffman(dist[static_cast<size_t>(d)], distances[static_cast<size_t>(d)]);
      if (d >= 30) continue;
      const int dextra = static_cast<int>(random_() % (1u << kDistanceExtra[d]));
      Put(static_cast<uint32_t>(dextra), kDistanceExtra[d]);
      const size_t distance = static_cast<size_t>(kDistanceBase[d] + dextra);
      for (int k = 0; k < kLengthBase[l] + extra; k++)
        text_ += distance <= text_.size() ? text_[text_.size() - distance] : '\0';
    }
    if (literals[256] && random_() % 20) Huffman(lit[256], literals[256]);
  }

  std::mt19937 &random_;
  std::string out_, text_;
  uint32_t acc_ = 0;
  int count_ = 0;
};

// A gzip member's head with the flags given (a check sum of the head with
// flag 2, right or not), its blocks, and its check sum and length (the
// text's, or now and then others).
std::string Member(std::mt19937 &random, DeflateWriter &w) {
  static const int kFlags[] = {0, 0, 0, 0, 1, 2, 4, 8, 16, 2 | 8, 0x20, 0x80, 2 | 4 | 8 | 16};
  const int flags = kFlags[random() % (sizeof kFlags / sizeof *kFlags)];
  std::string head = {'\x1f', '\x8b', 8, static_cast<char>(flags), 0, 0, 0, 0, 0, 3};
  if (flags & 4) head += std::string("\x04\0xyzw", 6);
  if (flags & 8) head += std::string("pic.xpm\0", 8);
  if (flags & 16) head += std::string("c\0", 2);
  if (flags & 2) {
    uint32_t crc = Crc32(head) & 0xffff;
    if (random() % 5 == 0) crc ^= 0x100;
    head += static_cast<char>(crc & 0xff);
    head += static_cast<char>(crc >> 8);
  }
  w.NewMember();
  const int blocks = static_cast<int>(1 + random() % 3);
  for (int i = 0; i < blocks; i++) w.Block(i == blocks - 1);
  std::string member = head + w.Take();
  uint32_t crc = Crc32(w.Text()), size = static_cast<uint32_t>(w.Text().size());
  if (random() % 8 == 0) crc ^= 1;
  for (uint32_t v : {crc, size})
    for (int s = 0; s < 32; s += 8) member += static_cast<char>(v >> s);
  return member;
}

// Random tables: deflate blocks of random Huffman tables (complete, single
// codes, none, over-subscribed or incomplete), stored and fixed blocks,
// members one after another with every kind of head and wrong check sums,
// copies from before a member's start, and what may follow the last
// member; then gzip's own streams with a bit turned over.
TEST(Unpack, RandomDeflateTablesAsGzipReadsThem) {
  TempDir dir;
  std::mt19937 random(321);
  DeflateWriter w(random);
  int read = 0;
  for (int round = 0; round < 150; round++) {
    std::string stream = Member(random, w);
    while (random() % 4 == 0) stream += Member(random, w);
    switch (random() % 10) {
      case 0:
        stream += std::string(1 + random() % 9, '\0');
        break;
      case 1:
        stream += "\x1f\x9d\x90\x61\x00\x62";  // a compress stream after
        break;
      case 2:
        stream.resize(random() % stream.size());
        break;
    }
    SCOPED_TRACE("round " + std::to_string(round));
    read += !ExpectAsPeers(dir, stream, false);
  }
  EXPECT_GT(read, 20) << "streams read whole";
  std::string text;
  for (int i = 0; i < 3000; i++) text += std::to_string(random() % 1000) + (i % 7 ? " " : "\n");
  const std::string plain = dir.File("text");
  ASSERT_TRUE(quontest::WriteBytes(plain, quontest::Bytes(text.begin(), text.end())));
  for (int round = 0; round < 30; round++) {
    std::string packed;
    ASSERT_EQ(
        0, quontest::Capture({"gzip", "-" + std::to_string(1 + round % 9), "-c", plain}, &packed));
    const size_t at = 10 + random() % (packed.size() - 10);
    packed[at] = static_cast<char>(packed[at] ^ (1 << (random() % 8)));
    SCOPED_TRACE("gzip's stream, a bit of byte " + std::to_string(at) + " turned over");
    ExpectAsPeers(dir, packed, false);
  }
}

}  // namespace
