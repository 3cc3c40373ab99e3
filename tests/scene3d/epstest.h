// Test helpers for the EPS output: the lines of a written file, and its
// picture as Ghostscript renders it.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/process.h"

namespace epstest {

inline std::vector<std::string> Lines(const std::string &path) {
  const quontest::Bytes b = quontest::ReadBytes(path);
  std::vector<std::string> lines;
  std::string line;
  for (unsigned char c : b) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The index of the first line equal to `text` at or after `from`, or -1.
inline int Find(const std::vector<std::string> &lines, const std::string &text, int from = 0) {
  for (size_t i = from < 0 ? 0 : from; i < lines.size(); i++)
    if (lines[i] == text) return static_cast<int>(i);
  return -1;
}

// A raw PPM picture.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  const unsigned char *At(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * width + x) * 3];
  }
  bool Is(int x, int y, int r, int g, int b, int tolerance = 8) const {
    const unsigned char *p = At(x, y);
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
  }
};

inline Picture ReadPpm(const std::string &path) {
  Picture pic;
  const quontest::Bytes b = quontest::ReadBytes(path);
  size_t at = 0;
  auto token = [&]() {
    std::string t;
    while (at < b.size()) {
      if (b[at] == '#') {
        while (at < b.size() && b[at] != '\n') at++;
      } else if (isspace(b[at])) {
        if (!t.empty()) break;
        at++;
      } else {
        t += static_cast<char>(b[at++]);
      }
    }
    return t;
  };
  if (token() != "P6") return pic;
  pic.width = std::stoi(token());
  pic.height = std::stoi(token());
  token();
  at++;  // the one white-space character after the maximum
  pic.pixels.assign(b.begin() + at, b.end());
  if (pic.pixels.size() != static_cast<size_t>(pic.width) * pic.height * 3) return Picture();
  return pic;
}

// Renders the EPS file with Ghostscript at 72 dpi: cropped to its bounding
// box, or (whole_page) as the 598 x 842 page. Ghostscript must end with 0
// and say nothing.
inline Picture Render(const std::string &eps, const std::string &ppm, bool whole_page = false) {
  std::vector<std::string> argv = {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                   "-sDEVICE=ppmraw", "-r72", "-sOutputFile=" + ppm};
  if (whole_page) {
    argv.push_back("-g598x842");
    argv.push_back("-dFIXEDMEDIA");
  } else {
    argv.push_back("-dEPSCrop");
  }
  argv.push_back(eps);
  std::string out;
  const int status = quontest::Capture(argv, &out, true);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "");
  return ReadPpm(ppm);
}

// The number of differing pixels of two pictures as ImageMagick's compare
// counts them with the fuzz ("2%"); -1 when compare fails.
inline long Differing(const std::string &a, const std::string &b, const std::string &fuzz) {
  std::string out;
  const int status = quontest::Capture(
      {"compare", "-metric", "AE", "-fuzz", fuzz, a, b, "null:"}, &out, true);
  if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
    ADD_FAILURE() << "compare: " << out;
    return -1;
  }
  return std::stol(out);
}

}  // namespace epstest
