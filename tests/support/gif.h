// GIF pictures made for the tests: a logical screen with frames of one
// colour, each at its place and of its size.
#pragma once

#include <string>
#include <vector>

namespace quontest {

inline std::string Le16(unsigned v) {
  return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
}

// A GIF picture of a logical screen with frames of two colours, each at
// its place and of its size.
inline std::string Gif(unsigned width, unsigned height,
                       const std::vector<std::vector<unsigned>> &frames) {
  std::string gif = "GIF89a" + Le16(width) + Le16(height) + "\x80" + std::string(2, '\0') +
                    std::string("\0\0\0\xff\xff\xff", 6);
  for (const auto &f : frames) {
    gif += std::string("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8) + "\x2c" + Le16(f[0]) + Le16(f[1]) +
           Le16(f[2]) + Le16(f[3]) + '\0';
    // Codes of 3 bits: a clear code (4) at first and then after every
    // pixel, so that the table never grows; each pixel code 0.
    std::string bits;
    unsigned long long acc = 0;
    int n = 0;
    auto put = [&](unsigned code) {
      acc |= static_cast<unsigned long long>(code) << n;
      n += 3;
      while (n >= 8) {
        bits += static_cast<char>(acc & 0xff);
        acc >>= 8;
        n -= 8;
      }
    };
    for (unsigned i = 0; i < f[2] * f[3]; i++) put(4), put(0);
    put(5);
    if (n) bits += static_cast<char>(acc & 0xff);
    gif += '\x02';
    for (size_t at = 0; at < bits.size(); at += 255) {
      const std::string block = bits.substr(at, 255);
      gif += static_cast<char>(block.size()) + block;
    }
    gif += '\0';
  }
  return gif + ";";
}

}  // namespace quontest
