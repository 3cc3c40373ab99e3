/*
 * Renders the three background tiles as XPM text in memory. Each tile function sets up its colours
 * and passes Draw a rule that maps a pixel to a colour index. Draw writes the XPM header, colour
 * and pixel lines and collects pointers to them. GetBackgroundTileData keeps each tile in a
 * function-local static, so it is drawn once and its pointers stay valid until the program ends.
 */
#include "shell/tiles.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Colour index i is written as character i, so a tile can have up to 28 colours.
const char kCodes[] = ".#abcdefghijklmnopqrstuvwxyz";

// The entries of data point into the strings of lines, so a copied Tile would still point into the
// original's text.
struct Tile {
  std::vector<std::string> lines;
  std::vector<char *> data;
};

// A tile of `size` pixels whose pixel (x, y) takes colour index
// pick(x, y) of the given colours.
template <class Pick>
Tile Draw(int size, const std::vector<unsigned> &colours, Pick pick) {
  Tile t;
  char line[64];
  snprintf(line, sizeof line, "%d %d %zu 1", size, size, colours.size());
  t.lines.push_back(line);
  for (size_t i = 0; i < colours.size(); ++i) {
    snprintf(line, sizeof line, "%c c #%06X", kCodes[i], colours[i]);
    t.lines.push_back(line);
  }
  for (int y = 0; y < size; ++y) {
    std::string row(size, '.');
    for (int x = 0; x < size; ++x) row[x] = kCodes[pick(x, y)];
    t.lines.push_back(row);
  }
  // Pointers are taken only after the last push_back, because a growing vector moves its strings.
  for (std::string &s : t.lines) t.data.push_back(&s[0]);
  return t;
}

// A smooth wave pattern of period 128 in both directions, 0..1.
double Waves(int x, int y) {
  const double k = 2 * M_PI / 128.0;
  double v = std::sin(k * x) + std::sin(k * 2 * y + 1.0) + std::sin(k * (x + y) + 2.0) +
             0.5 * std::sin(k * 3 * (x - y));
  // The four sines add up to between -3.5 and 3.5, which this maps to 0..1.
  return (v + 3.5) / 7.0;
}

// The clamp catches the upper end: v = 1.0 with 16 levels gives 16 and becomes 15.
int Level(double v, int levels) {
  int i = static_cast<int>(v * levels);
  return i < 0 ? 0 : (i >= levels ? levels - 1 : i);
}

Tile GreyTile() {
  std::vector<unsigned> colours;
  for (int i = 0; i < 16; ++i) {
    unsigned g = static_cast<unsigned>(i * 0xC8 / 15);
    colours.push_back(g << 16 | g << 8 | g);
  }
  return Draw(128, colours, [](int x, int y) { return Level(Waves(x, y), 16); });
}

Tile BeigeTile() {
  std::vector<unsigned> colours = {0xF5F0E1, 0xEDE4CC, 0xE2D6B8};
  // A small weave: diagonal threads over a light ground.
  return Draw(12, colours, [](int x, int y) {
    // Adding 12 keeps the remainder non-negative: x = 0, y = 11 gives 1, not -11.
    int d = (x + y) % 12, e = (x - y + 12) % 12;
    if (d == 0 || e == 0) return 2;
    if (d == 6 || e == 6) return 1;
    return 0;
  });
}

Tile VioletTile() {
  std::vector<unsigned> colours;
  for (int i = 0; i < 20; ++i) {
    unsigned r = 0x18 + i * 3, g = 0x08 + i, b = 0x30 + i * 4;
    colours.push_back(r << 16 | g << 8 | b);
  }
  return Draw(128, colours, [](int x, int y) { return Level(Waves(y, x), 20); });
}

}  // namespace

char **GetBackgroundTileData(unsigned value) {
  switch (value) {
    case 1: {
      static Tile tile = GreyTile();
      return tile.data.data();
    }
    case 2: {
      static Tile tile = BeigeTile();
      return tile.data.data();
    }
    case 3: {
      static Tile tile = VioletTile();
      return tile.data.data();
    }
    default:
      return nullptr;
  }
}
