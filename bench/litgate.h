// How zelv_bench tells that both sides lit the sphere alike, and not only
// covered the same pixels: an unlit sphere of one colour covers exactly
// the pixels of a lit one.
//
// What lighting changes is how bright each part of the sphere is. A
// picture's light is the mean grey level (Rec. 601 luma, 0 to 255) of the
// covered pixels in each cell of a 16 x 16 grid over the sphere's square;
// a cell less than half covered is left out. Two lights agree when their
// covered pixels are within 1% and every cell that both keep is within 4
// grey levels, over at least half the grid. Where both whole pictures are
// at hand (the gate before any timing) they are also compared pixel by
// pixel: at most 2% of the pixels covered on either side may differ by
// more than 8 in a channel.
#ifndef QUON_BENCH_LITGATE_H
#define QUON_BENCH_LITGATE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "litsphere.h"

namespace litgate {

inline constexpr int kCells = 16;
inline constexpr double kGreyTolerance = 4;      // levels of 255, per cell
inline constexpr double kCoverTolerance = 0.01;  // of the covered pixels
inline constexpr int kChannelTolerance = 8;      // per channel, pixel by pixel
inline constexpr double kDifferingLimit = 0.02;  // of the covered pixels

// Pixels of `stride` bytes (red, green, blue first) in rows of `width`,
// the top row first or, bottom_up, last (as OpenGL reads them).
struct Picture {
  const unsigned char *pixels = nullptr;
  int width = 0, height = 0, stride = 3;
  bool bottom_up = false;
  const unsigned char *At(int x, int y) const {
    const int row = bottom_up ? height - 1 - y : y;
    return pixels + (static_cast<size_t>(row) * width + x) * stride;
  }
  // The background is white.
  bool Covered(int x, int y) const {
    const unsigned char *p = At(x, y);
    return !(p[0] == 255 && p[1] == 255 && p[2] == 255);
  }
};

// The picture of a binary PPM file in memory; no pixels when it is not one.
inline Picture PpmPicture(const std::string &image) {
  Picture p;
  // "P6", width, height, maximum, each after white space or comment
  // lines, then one white-space character.
  if (image.compare(0, 2, "P6") != 0) return p;
  size_t at = 2;
  int fields[3] = {0, 0, 0};
  for (int &field : fields) {
    while (at < image.size() &&
           (isspace(static_cast<unsigned char>(image[at])) || image[at] == '#')) {
      if (image[at] == '#') {
        at = image.find('\n', at);
        if (at == std::string::npos) return p;
      } else {
        at++;
      }
    }
    char *end = nullptr;
    field = static_cast<int>(strtol(image.c_str() + at, &end, 10));
    at = static_cast<size_t>(end - image.c_str());
  }
  const size_t start = at + 1;
  if (fields[0] <= 0 || fields[1] <= 0 || fields[2] != 255 ||
      image.size() < start + static_cast<size_t>(fields[0]) * fields[1] * 3)
    return p;
  p.pixels = reinterpret_cast<const unsigned char *>(image.data()) + start;
  p.width = fields[0];
  p.height = fields[1];
  return p;
}

// The picture of an RGBA buffer as OpenGL reads it, the bottom row first.
inline Picture RgbaPicture(const std::vector<unsigned char> &buffer, int width, int height) {
  Picture p;
  p.pixels = buffer.data();
  p.width = width;
  p.height = height;
  p.stride = 4;
  p.bottom_up = true;
  return p;
}

// The light of a picture over the square of half side `half` about
// (cx, cy).
struct Light {
  long covered = 0;              // covered pixels of the whole picture
  double grey[kCells * kCells];  // a cell's mean grey level, -1 left out
};

inline Light LightOf(const Picture &p, int cx, int cy, int half) {
  Light light;
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width; x++) light.covered += p.Covered(x, y);
  for (int row = 0; row < kCells; row++)
    for (int col = 0; col < kCells; col++) {
      const int x0 = cx - half + 2 * half * col / kCells,
                x1 = cx - half + 2 * half * (col + 1) / kCells;
      const int y0 = cy - half + 2 * half * row / kCells,
                y1 = cy - half + 2 * half * (row + 1) / kCells;
      long count = 0, all = 0;
      double sum = 0;
      for (int y = std::max(0, y0); y < std::min(p.height, y1); y++)
        for (int x = std::max(0, x0); x < std::min(p.width, x1); x++, all++) {
          if (!p.Covered(x, y)) continue;
          const unsigned char *c = p.At(x, y);
          sum += 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
          count++;
        }
      light.grey[row * kCells + col] = all > 0 && 2 * count >= all ? sum / count : -1;
    }
  return light;
}

// The light as one line of numbers, and back.
inline std::string LightText(const Light &light) {
  std::string text = std::to_string(light.covered);
  char cell[16];
  for (double g : light.grey) {
    snprintf(cell, sizeof cell, " %.2f", g);
    text += cell;
  }
  return text;
}

inline bool ReadLight(std::istream &in, Light *light) {
  in >> light->covered;
  for (double &g : light->grey) in >> g;
  return static_cast<bool>(in);
}

// The light of a picture of the lit sphere, over the sphere's square.
inline Light SphereLight(const Picture &p) {
  return LightOf(p, litsphere::kWidth / 2, litsphere::kHeight / 2, litsphere::kRadius);
}

// How far apart the grey levels of the cells that both lights keep are at
// most: the cell's index (-1 for none) and the difference.
inline std::pair<int, double> Apart(const Light &a, const Light &b, int *compared = nullptr) {
  int both = 0, worst = -1;
  double most = 0;
  for (int i = 0; i < kCells * kCells; i++) {
    if (a.grey[i] < 0 || b.grey[i] < 0) continue;
    both++;
    const double d = std::fabs(a.grey[i] - b.grey[i]);
    if (worst < 0 || d > most) most = d, worst = i;
  }
  if (compared) *compared = both;
  return {worst, most};
}

inline double MostApart(const Light &a, const Light &b) { return Apart(a, b).second; }

// Whether two lights agree; otherwise false and why.
inline bool SameLight(const Light &a, const Light &b, std::string *why) {
  char text[200];
  if (a.covered <= 0 || b.covered <= 0 ||
      std::abs(a.covered - b.covered) > kCoverTolerance * std::max(a.covered, b.covered)) {
    snprintf(text, sizeof text, "Quon covers %ld pixels, the peer %ld", a.covered, b.covered);
    return *why = text, false;
  }
  int compared = 0;
  const std::pair<int, double> apart = Apart(a, b, &compared);
  const int worst = apart.first;
  const double most = apart.second;
  if (2 * compared < kCells * kCells) {
    snprintf(text, sizeof text, "only %d of the %d cells are covered on both sides", compared,
             kCells * kCells);
    return *why = text, false;
  }
  if (most > kGreyTolerance) {
    snprintf(text, sizeof text,
             "the grey levels of cell (%d, %d) differ by %.1f: Quon %.1f, the peer %.1f (limit "
             "%.0f)",
             worst % kCells, worst / kCells, most, a.grey[worst], b.grey[worst], kGreyTolerance);
    return *why = text, false;
  }
  return true;
}

// The fraction of the pixels covered on either side of which a channel
// differs by more than kChannelTolerance; 1 for pictures of other sizes.
inline double Differing(const Picture &a, const Picture &b) {
  if (a.width != b.width || a.height != b.height || !a.pixels || !b.pixels) return 1;
  long covered = 0, differ = 0;
  for (int y = 0; y < a.height; y++)
    for (int x = 0; x < a.width; x++) {
      if (!a.Covered(x, y) && !b.Covered(x, y)) continue;
      covered++;
      const unsigned char *p = a.At(x, y), *q = b.At(x, y);
      for (int c = 0; c < 3; c++)
        if (std::abs(p[c] - q[c]) > kChannelTolerance) {
          differ++;
          break;
        }
    }
  return covered ? static_cast<double>(differ) / covered : 1;
}

}  // namespace litgate

#endif
