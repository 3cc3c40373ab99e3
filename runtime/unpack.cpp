// The gzip and compress formats, unpacked a piece at a time (see unpack.h).
#include "runtime/unpack.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace quonunpack {

namespace {

// The file's bytes in order, read in pieces; bits are taken from the
// lowest of a byte up, as both formats store them.
class Input {
 public:
  Input(int fd, size_t piece) : fd_(fd), buffer_(piece) {}

  // The next byte, -1 at the end of the file or on an error.
  int Byte() {
    if (at_ == size_ && !Fill()) return -1;
    return buffer_[at_++];
  }
  // The next `n` bits (at most 24) as a number; -1 where the file ends.
  long Bits(int n) {
    while (count_ < n) {
      const int b = Byte();
      if (b < 0) return -1;
      bits_ |= static_cast<uint32_t>(b) << count_;
      count_ += 8;
    }
    const long value = static_cast<long>(bits_ & ((1u << n) - 1));
    bits_ >>= n;
    count_ -= n;
    return value;
  }
  // Leaves the bits of the byte begun.
  void ToByte() {
    bits_ = 0;
    count_ = 0;
  }

 private:
  bool Fill() {
    for (;;) {
      const ssize_t n = pread(fd_, buffer_.data(), buffer_.size(), offset_);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      offset_ += n;
      size_ = static_cast<size_t>(n);
      at_ = 0;
      return true;
    }
  }

  int fd_;
  std::vector<unsigned char> buffer_;
  size_t at_ = 0, size_ = 0;
  off_t offset_ = 0;
  uint32_t bits_ = 0;
  int count_ = 0;
};

// ---- gzip -------------------------------------------------------------------

// The CRC-32 of gzip, a byte at a time.
struct CrcTable {
  uint32_t entry[256];
  constexpr CrcTable() : entry() {
    for (uint32_t n = 0; n < 256; n++) {
      uint32_t c = n;
      for (int k = 0; k < 8; k++) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      entry[n] = c;
    }
  }
};
constexpr CrcTable kCrc;

uint32_t Crc(uint32_t crc, unsigned char byte) {
  return kCrc.entry[(crc ^ byte) & 0xff] ^ (crc >> 8);
}

// A canonical Huffman code: how many codes each length has, and the
// symbols in the order of their codes.
struct Huffman {
  short count[16];
  short symbol[288];
};

// Which codes a set of lengths may leave unused, as gzip -d takes them:
// the code of the code lengths none, the codes of a block none where they
// have no code at all or a single one of one bit, the fixed codes any.
enum class Unused { kNone, kSingle, kAny };

// Builds the code from the lengths of its symbols; false where the lengths
// ask for more codes than there are, or leave codes unused that `unused`
// does not allow.
bool Build(Huffman *h, const short *length, int n, Unused unused) {
  for (short &c : h->count) c = 0;
  for (int s = 0; s < n; s++) h->count[length[s]]++;
  if (h->count[0] == n) return unused != Unused::kNone;  // no codes: a block that uses none
  int left = 1;
  for (int len = 1; len < 16; len++) {
    left <<= 1;
    left -= h->count[len];
    if (left < 0) return false;
  }
  if (left > 0 && unused != Unused::kAny &&
      !(unused == Unused::kSingle && h->count[1] == 1 && h->count[0] == n - 1))
    return false;
  short offsets[16];
  offsets[1] = 0;
  for (int len = 1; len < 15; len++)
    offsets[len + 1] = static_cast<short>(offsets[len] + h->count[len]);
  for (int s = 0; s < n; s++)
    if (length[s]) h->symbol[offsets[length[s]]++] = static_cast<short>(s);
  return true;
}

const short kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const short kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const short kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                 33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const short kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

class Gzip : public Unpacker {
 public:
  Gzip(int fd, size_t piece) : in_(fd, piece), window_(kWindow) {}

  size_t Read(char *out, size_t size) override {
    size_t done = 0;
    while (done < size && !failed_) {
      if (has_literal_) {
        has_literal_ = false;
        out[done++] = static_cast<char>(Put(literal_));
      } else if (copy_) {
        const unsigned char c = window_[(written_ - distance_) & (kWindow - 1)];
        copy_--;
        out[done++] = static_cast<char>(Put(c));
      } else if (stored_) {
        const int c = in_.Byte();
        if (c < 0) return Fail(done);
        stored_--;
        out[done++] = static_cast<char>(Put(static_cast<unsigned char>(c)));
      } else if (coded_) {
        if (!Symbol()) return Fail(done);
      } else if (!NextBlock()) {
        break;
      }
    }
    return done;
  }

 private:
  static constexpr size_t kWindow = 32768;

  unsigned char Put(unsigned char c) {
    window_[written_++ & (kWindow - 1)] = c;
    text_crc_ = Crc(text_crc_, c);
    return c;
  }
  size_t Fail(size_t done) {
    failed_ = refused_ = true;
    return done;
  }

  int Decode(const Huffman &h) {
    int code = 0, first = 0, index = 0;
    for (int len = 1; len < 16; len++) {
      const long bit = in_.Bits(1);
      if (bit < 0) return -1;
      code |= static_cast<int>(bit);
      const int count = h.count[len];
      if (code - count < first) return h.symbol[index + (code - first)];
      index += count;
      first += count;
      first <<= 1;
      code <<= 1;
    }
    return -1;
  }

  // One symbol of a coded block: a byte, the block's end, or a copy of
  // earlier text, which Read then writes out.
  bool Symbol() {
    const int symbol = Decode(literals_);
    if (symbol < 0) return false;
    if (symbol < 256) {
      literal_ = static_cast<unsigned char>(symbol);
      has_literal_ = true;
      return true;
    }
    if (symbol == 256) {
      coded_ = false;
      return true;
    }
    const int l = symbol - 257;
    if (l >= 29) return false;
    const long extra = in_.Bits(kLengthExtra[l]);
    const int d = Decode(distances_);
    if (extra < 0 || d < 0 || d >= 30) return false;
    const long dextra = in_.Bits(kDistanceExtra[d]);
    if (dextra < 0) return false;
    distance_ = static_cast<size_t>(kDistanceBase[d] + dextra);
    // gzip -d reads a copy from before the member's start in its window
    // as it happens to stand, not as the text before.
    if (distance_ > written_ - member_start_ || distance_ > kWindow) return false;
    copy_ = static_cast<size_t>(kLengthBase[l] + extra);
    return true;
  }

  // The next byte of a member's head, counted into its check sum.
  int HeadByte() {
    const int b = in_.Byte();
    if (b >= 0) head_crc_ = Crc(head_crc_, static_cast<unsigned char>(b));
    return b;
  }

  // A member's head: the magic, the method (8, deflate), flags, time,
  // extra flags and system, then the fields the flags name. gzip -d
  // refuses flags it does not know and a head whose check sum is wrong.
  // False where the file ends before the magic's first byte (*end set) or
  // holds no head there.
  bool Member(bool *end) {
    head_crc_ = 0xffffffffu;
    int head[10];
    for (int i = 0; i < 10; i++) {
      head[i] = HeadByte();
      if (head[i] < 0) {
        *end = i == 0;
        return false;
      }
    }
    const int flags = head[3];
    if (head[0] != 0x1f || head[1] != 0x8b || head[2] != 8 || (flags & 0xe0)) return false;
    if (flags & 4) {
      const int lo = HeadByte(), hi = HeadByte();
      if (lo < 0 || hi < 0) return false;
      for (int n = lo | (hi << 8); n > 0; n--)
        if (HeadByte() < 0) return false;
    }
    for (int field : {8, 16})
      if (flags & field) {
        int b;
        do {
          b = HeadByte();
        } while (b > 0);
        if (b < 0) return false;
      }
    if (flags & 2) {
      const uint32_t crc = ~head_crc_ & 0xffff;
      const int lo = in_.Byte(), hi = in_.Byte();
      if (lo < 0 || hi < 0 || static_cast<uint32_t>(lo | (hi << 8)) != crc) return false;
    }
    in_.ToByte();
    last_ = false;
    member_start_ = written_;
    text_crc_ = 0xffffffffu;
    return true;
  }

  bool NextBlock() {
    if (!started_ || last_) {
      if (started_) {
        // The member's check sum and length, then maybe another member:
        // gzip -d goes on only after a member that they confirm.
        in_.ToByte();
        uint32_t trailer[2] = {0, 0};
        for (int i = 0; i < 8; i++) {
          const int b = in_.Byte();
          if (b < 0) return Stop();
          trailer[i / 4] |= static_cast<uint32_t>(b) << (8 * (i % 4));
        }
        if (trailer[0] != ~text_crc_ ||
            trailer[1] != static_cast<uint32_t>(written_ - member_start_))
          return Stop();
      }
      bool end = false;
      const bool more = Member(&end);
      // The file may end after a member, never before the first.
      if (!more) return end && started_ ? End() : Stop();
      started_ = true;
    }
    const long last = in_.Bits(1), type = in_.Bits(2);
    if (last < 0 || type < 0) return Stop();
    last_ = last != 0;
    if (type == 0) {
      in_.ToByte();
      int b[4];
      for (int &v : b) {
        v = in_.Byte();
        if (v < 0) return Stop();
      }
      const int length = b[0] | (b[1] << 8), check = b[2] | (b[3] << 8);
      if (length != (~check & 0xffff)) return Stop();
      stored_ = static_cast<size_t>(length);
      return true;
    }
    if (type == 1) return Fixed();
    if (type == 2) return Dynamic();
    return Stop();
  }
  bool Stop() {
    failed_ = refused_ = true;
    return false;
  }
  bool End() {
    failed_ = true;
    return false;
  }

  bool Fixed() {
    short length[288];
    int s = 0;
    for (; s < 144; s++) length[s] = 8;
    for (; s < 256; s++) length[s] = 9;
    for (; s < 280; s++) length[s] = 7;
    for (; s < 288; s++) length[s] = 8;
    Build(&literals_, length, 288, Unused::kAny);
    for (s = 0; s < 30; s++) length[s] = 5;
    Build(&distances_, length, 30, Unused::kAny);
    coded_ = true;
    return true;
  }

  bool Dynamic() {
    static const short kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                     11, 4,  12, 3, 13, 2, 14, 1, 15};
    const long nlen = in_.Bits(5), ndist = in_.Bits(5), ncode = in_.Bits(4);
    if (nlen < 0 || ndist < 0 || ncode < 0) return Stop();
    const int literals = static_cast<int>(nlen) + 257, distances = static_cast<int>(ndist) + 1;
    if (literals > 286 || distances > 30) return Stop();
    short length[320] = {};
    for (int i = 0; i < ncode + 4; i++) {
      const long l = in_.Bits(3);
      if (l < 0) return Stop();
      length[kOrder[i]] = static_cast<short>(l);
    }
    Huffman lengths;
    if (!Build(&lengths, length, 19, Unused::kNone)) return Stop();
    for (int i = 0; i < literals + distances;) {
      const int symbol = Decode(lengths);
      if (symbol < 0) return Stop();
      if (symbol < 16) {
        length[i++] = static_cast<short>(symbol);
        continue;
      }
      short value = 0;
      long repeat;
      if (symbol == 16) {
        if (i == 0) return Stop();
        value = length[i - 1];
        repeat = in_.Bits(2) + 3;
      } else if (symbol == 17) {
        repeat = in_.Bits(3) + 3;
      } else {
        repeat = in_.Bits(7) + 11;
      }
      if (repeat < 3 || i + repeat > literals + distances) return Stop();
      while (repeat--) length[i++] = value;
    }
    if (length[256] == 0) return Stop();
    if (!Build(&literals_, length, literals, Unused::kSingle) ||
        !Build(&distances_, length + literals, distances, Unused::kSingle))
      return Stop();
    coded_ = true;
    return true;
  }

  Input in_;
  std::vector<unsigned char> window_;
  size_t written_ = 0;         // bytes put into the window so far
  size_t member_start_ = 0;    // what was written before the member
  uint32_t head_crc_ = 0;      // the check sum of the member's head so far
  uint32_t text_crc_ = 0;      // the check sum of the member's text so far
  size_t copy_ = 0;            // bytes of a copy still to write
  size_t distance_ = 0;        // how far back the copy reads
  size_t stored_ = 0;          // bytes of a stored block still to write
  unsigned char literal_ = 0;  // a byte decoded and not yet written
  bool has_literal_ = false;
  bool coded_ = false, last_ = false, started_ = false, failed_ = false;
  Huffman literals_, distances_;
};

// ---- compress (LZW) ---------------------------------------------------------

class Lzw : public Unpacker {
 public:
  Lzw(int fd, size_t piece) : in_(fd, piece) {}

  // After the magic: the largest code size and the block mode flag.
  bool Start() {
    if (in_.Byte() != 0x1f || in_.Byte() != 0x9d) return false;
    const int flags = in_.Byte();
    if (flags < 0) return false;
    max_bits_ = flags & 0x1f;
    block_ = (flags & 0x80) != 0;
    if (max_bits_ < 9 || max_bits_ > 16) return false;
    prefix_.assign(size_t(1) << max_bits_, 0);
    suffix_.assign(size_t(1) << max_bits_, 0);
    free_ = block_ ? 257 : 256;
    return true;
  }

  size_t Read(char *out, size_t size) override {
    size_t done = 0;
    while (done < size) {
      if (!stack_.empty()) {
        out[done++] = static_cast<char>(stack_.back());
        stack_.pop_back();
        continue;
      }
      if (ended_ || !Next()) {
        ended_ = true;
        break;
      }
    }
    return done;
  }

 private:
  // The next code. Codes come in groups of eight of one size: a group is
  // left where the size grows or the table is cleared. The size grows once
  // the table has outgrown it, but for the largest size, which it never
  // outgrows; codes start at 9 bits whatever the largest size is, so that
  // with a largest size of 9 they grow to 10 bits once the table is full,
  // as uncompress reads them.
  long Code() {
    if (clear_ || free_ > max_code_) {
      for (; group_ > 0; group_--)
        if (in_.Bits(bits_) < 0) return -1;
      if (clear_) {
        bits_ = 9;
        max_code_ = 511;
        clear_ = false;
      } else {
        bits_++;
        max_code_ = bits_ == max_bits_ ? (1l << max_bits_) : (1l << bits_) - 1;
      }
    }
    if (group_ == 0) group_ = 8;
    group_--;
    return in_.Bits(bits_);
  }

  bool Refuse() {
    refused_ = true;
    return false;
  }

  // The string of the next code, onto the stack back to front; nothing for
  // a clear code. False at the end of the file and where a code names no
  // string.
  bool Next() {
    long code = Code();
    if (code < 0) return false;
    if (old_ < 0) {
      if (code > 255) return Refuse();
      old_ = code;
      first_ = static_cast<unsigned char>(code);
      stack_.push_back(first_);
      return true;
    }
    if (code == 256 && block_) {
      // The code after it begins the next group, and may clear the table
      // again.
      clear_ = true;
      free_ = 256;
      return true;
    }
    const long in = code;
    if (code >= free_) {
      // Only the string about to be entered may be named before it is,
      // and a full table enters none.
      if (code > free_ || free_ == (1l << max_bits_)) return Refuse();
      stack_.push_back(first_);
      code = old_;
    }
    while (code >= 256) {
      stack_.push_back(suffix_[static_cast<size_t>(code)]);
      code = prefix_[static_cast<size_t>(code)];
    }
    first_ = static_cast<unsigned char>(code);
    stack_.push_back(first_);
    if (free_ < (1l << max_bits_)) {
      prefix_[static_cast<size_t>(free_)] = static_cast<uint16_t>(old_);
      suffix_[static_cast<size_t>(free_)] = first_;
      free_++;
    }
    old_ = in;
    return true;
  }

  Input in_;
  int max_bits_ = 16, bits_ = 9;
  bool block_ = true, clear_ = false, ended_ = false;
  long max_code_ = 511, free_ = 256, old_ = -1;
  int group_ = 0;
  unsigned char first_ = 0;
  std::vector<uint16_t> prefix_;
  std::vector<unsigned char> suffix_;
  std::vector<unsigned char> stack_;
};

}  // namespace

std::unique_ptr<Unpacker> Open(int fd, size_t piece) {
  unsigned char magic[2];
  if (pread(fd, magic, 2, 0) != 2 || magic[0] != 0x1f) return nullptr;
  if (magic[1] == 0x8b) return std::unique_ptr<Unpacker>(new Gzip(fd, piece));
  if (magic[1] == 0x9d) {
    std::unique_ptr<Lzw> lzw(new Lzw(fd, piece));
    if (lzw->Start()) return std::unique_ptr<Unpacker>(lzw.release());
  }
  return nullptr;
}

}  // namespace quonunpack
