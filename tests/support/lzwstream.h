// Compress (.Z, LZW) streams written code by code, for tests of readers of
// compressed pictures: the writer keeps the table and the code size as
// uncompress keeps them while it reads (codes start at 9 bits and come in
// groups of eight of one size; a group is left where the size grows or a
// clear code comes), so that a test can place codes exactly, also codes
// in the part of a group that uncompress passes over.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace quontest {

class LzwWriter {
 public:
  // A stream of codes of at most `max_bits` bits; in block mode code 256
  // clears the table.
  LzwWriter(int max_bits, bool block)
      : max_bits_(max_bits), block_(block), free_(block ? 257 : 256), entries_(1u << 16) {
    bytes_ = {0x1f, 0x9d, static_cast<unsigned char>(max_bits | (block ? 0x80 : 0))};
  }

  // One code. A clear code (block mode) clears the table; any other gives
  // its string (the code about to be entered: the last string and its
  // first character) and enters the last string and this one's first
  // character while the table has room.
  void Code(long code) {
    PassOver({});
    Put(code);
    if (last_ < 0) {
      text_ += static_cast<char>(code);
      last_ = code;
      return;
    }
    if (code == 256 && block_) {
      free_ = 256;
      index_.clear();
      clear_due_ = true;
      return;
    }
    const std::string last = String(last_);
    const std::string s = code < free_ ? String(code) : last + last[0];
    Enter(last_, s[0]);
    text_ += s;
    last_ = code;
  }

  // The text in the longest strings of the table, as compress writes it.
  void Text(const std::string &text) {
    for (size_t i = 0; i < text.size();) {
      long code = static_cast<unsigned char>(text[i++]);
      for (; i < text.size(); i++) {
        auto next = index_.find(Key(code, text[i]));
        if (next == index_.end()) break;
        code = next->second;
      }
      Code(code);
    }
  }

  // Codes in the rest of the group that uncompress passes over next (after
  // a clear code, or where the code size grows); the rest of them zeros.
  // It must be due.
  void PassOver(const std::vector<long> &codes) {
    if (!clear_due_ && free_ <= max_code_) return;
    for (size_t i = 0; group_ != 0; i++) Put(i < codes.size() ? codes[i] : 0);
    if (clear_due_) {
      bits_ = 9;
      max_code_ = 511;
      clear_due_ = false;
    } else {
      bits_++;
      max_code_ = bits_ == max_bits_ ? (1l << max_bits_) : (1l << bits_) - 1;
    }
  }

  // A code written as it is, nothing entered: one that names no string,
  // after which the stream is broken.
  void Raw(long code) {
    PassOver({});
    Put(code);
  }

  // Codes written so far, and the table's next entry.
  long Codes() const { return codes_; }
  long Free() const { return free_; }

  // The text uncompress gives, and the stream (its last byte filled up).
  const std::string &Unpacked() const { return text_; }
  std::string Stream() const {
    std::string out(bytes_.begin(), bytes_.end());
    if (count_) out += static_cast<char>(acc_ & 0xff);
    return out;
  }

 private:
  static uint64_t Key(long code, char c) {
    return (static_cast<uint64_t>(code) << 8) | static_cast<unsigned char>(c);
  }
  std::string String(long code) const {
    return code < 256 ? std::string(1, static_cast<char>(code)) : entries_[code];
  }
  void Enter(long last, char c) {
    if (free_ >= (1l << max_bits_)) return;
    entries_[free_] = String(last) + c;
    // Code 256 of block mode is never read as a string.
    if (!(block_ && free_ == 256)) index_[Key(last, c)] = free_;
    free_++;
  }
  void Put(long code) {
    acc_ |= static_cast<uint64_t>(code & ((1l << bits_) - 1)) << count_;
    count_ += bits_;
    while (count_ >= 8) {
      bytes_.push_back(static_cast<unsigned char>(acc_ & 0xff));
      acc_ >>= 8;
      count_ -= 8;
    }
    group_ = (group_ + 1) % 8;
    codes_++;
  }

  int max_bits_;
  bool block_;
  long free_;
  long max_code_ = 511, last_ = -1, codes_ = 0;
  int bits_ = 9, group_ = 0;
  bool clear_due_ = false;
  std::vector<std::string> entries_;
  std::unordered_map<uint64_t, long> index_;
  std::vector<unsigned char> bytes_;
  uint64_t acc_ = 0;
  int count_ = 0;
  std::string text_;
};

// An XPM picture of 64 x 64 pixels packed in two ways that an unpacker
// reading compress's format otherwise than uncompress would take for one
// of 6 x 1 pixels: after the first digit of its values the codes that
// uncompress passes over say " 1 1 1\"". With 5000 colours its colour table
// is longer than its pixels can use. `text` is what uncompress gives.
struct DecoyXpm {
  std::string stream, text;
};

inline std::string DecoyXpmRest(int colours) {
  std::string rest = "4 64 " + std::to_string(colours) + " 2\",\n";
  for (int i = 0; i < colours; i++) {
    std::string key = {char('#' + i % 90), char('#' + i / 90)};
    for (char &k : key)
      if (k == '\\') k = '!';
    char colour[8];
    snprintf(colour, sizeof colour, "%06x", i * 3331 & 0xffffff);
    rest += "\"" + key + " c #" + colour + "\",\n";
  }
  for (int y = 0; y < 64; y++) rest += "\"" + std::string(128, '#') + "\",\n";
  return rest + "};\n";
}

// compress's default form (16 bits, block mode) with two clear codes in a
// row: uncompress clears the table again at the second and passes over the
// rest of its group of eight.
inline DecoyXpm TwoClearsXpm(int colours = 5000) {
  LzwWriter w(16, true);
  w.Text("/* XPM */\nstatic char *p[] = {\n\"6");
  w.Code(256);
  w.Code(256);
  w.PassOver({' ', '1', ' ', '1', ' ', '1', '"'});
  w.Text(DecoyXpmRest(colours));
  return {w.Stream(), w.Unpacked()};
}

// Codes of at most 9 bits (without block mode): uncompress reads codes of
// 10 bits once the table is full, after 257 codes, passing over the rest
// of the group of eight.
inline DecoyXpm NineBitsXpm(int colours = 5000) {
  LzwWriter w(9, false);
  w.Text("/* XPM */\n/* ");
  const std::string tail = " */\nstatic char *p[] = {\n\"6";
  while (w.Codes() < 257 - static_cast<long>(tail.size())) w.Code(' ');
  for (char c : tail) w.Code(c);
  w.PassOver({' ', '1', ' ', '1', ' ', '1', '"'});
  w.Text(DecoyXpmRest(colours));
  return {w.Stream(), w.Unpacked()};
}

}  // namespace quontest
