// The intro pictures: a deep-blue sky with a glowing ring, the letter Q, made
// of arithmetic. The colour picture dithers a smooth image onto a 3 x 3 x 3
// colour cube; the grey picture quantises its brightness to 134 levels.
#include "shell/intropics.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgb {
  double r, g, b;  // 0..1
};

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// A smooth colour for every point of the picture.
Rgb IntroColour(int x, int y) {
  const double w = INTRO_PICTURE_WIDTH, h = INTRO_PICTURE_HEIGHT;
  double v = y / (h - 1);
  // Sky: from midnight blue at the top to a teal glow at the bottom.
  Rgb c{0.05 + 0.10 * v, 0.08 + 0.45 * v * v, 0.30 + 0.45 * v};
  // A few stars, spread by a small hash.
  unsigned hash = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
  if (hash % 997 == 0 && v < 0.7) c = Rgb{1, 1, 0.9};
  // The ring of the Q, its colour turning with the angle.
  const double cx = w * 0.5, cy = h * 0.46, radius = h * 0.30, thick = h * 0.07;
  double dx = x - cx, dy = y - cy;
  double dist = std::sqrt(dx * dx + dy * dy);
  double edge = std::fabs(dist - radius) / thick;
  double angle = std::atan2(dy, dx);
  auto hue = [](double a) {
    double t = (a + M_PI) / (2 * M_PI) * 6.0;
    return Rgb{Clamp01(std::fabs(t - 3) - 1), Clamp01(2 - std::fabs(t - 2)),
               Clamp01(2 - std::fabs(t - 4))};
  };
  if (edge < 1.0) {
    Rgb ring = hue(angle);
    double glow = 1.0 - edge * edge;
    c = Rgb{c.r + (ring.r - c.r) * glow, c.g + (ring.g - c.g) * glow,
            c.b + (ring.b - c.b) * glow};
  }
  // The tail of the Q: a bar from the lower right of the ring outwards.
  double tx = dx / radius, ty = dy / radius;
  double along = (tx + ty) / std::sqrt(2.0), across = (tx - ty) / std::sqrt(2.0);
  if (along > 0.75 && along < 1.45 && std::fabs(across) < 0.11) {
    double glow = 1.0 - std::fabs(across) / 0.11;
    c = Rgb{c.r + (1.0 - c.r) * glow, c.g + (0.85 - c.g) * glow, c.b + (0.2 - c.b) * glow};
  }
  return Rgb{Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)};
}

// Characters that may stand for a colour in XPM data.
const char kCodes[] =
    ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+@$%&*=-;:>,<1'/()[]{}|~^!?_";

constexpr int kCodeCount = static_cast<int>(sizeof kCodes) - 1;

struct Picture {
  std::vector<std::string> lines;
  std::vector<char *> data;
  void Seal() {
    for (std::string &line : lines) data.push_back(&line[0]);
  }
};

Picture DrawColour() {
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  Picture p;
  char head[64];
  snprintf(head, sizeof head, "%d %d %d 1", INTRO_PICTURE_WIDTH, INTRO_PICTURE_HEIGHT,
           INTRO_COLOUR_COLOURS);
  p.lines.push_back(head);
  static const int level[3] = {0x00, 0x80, 0xff};
  for (int i = 0; i < INTRO_COLOUR_COLOURS; ++i) {
    char line[32];
    snprintf(line, sizeof line, "%c c #%02X%02X%02X", kCodes[i], level[i / 9], level[(i / 3) % 3],
             level[i % 3]);
    p.lines.push_back(line);
  }
  for (int y = 0; y < INTRO_PICTURE_HEIGHT; ++y) {
    std::string row(INTRO_PICTURE_WIDTH, '.');
    for (int x = 0; x < INTRO_PICTURE_WIDTH; ++x) {
      Rgb c = IntroColour(x, y);
      double threshold = (bayer[y & 3][x & 3] + 0.5) / 16.0;
      auto q = [threshold](double v) {
        double scaled = v * 2.0;  // two steps between the three levels
        int base = static_cast<int>(scaled);
        if (base >= 2) return 2;
        return base + (scaled - base > threshold ? 1 : 0);
      };
      row[x] = kCodes[q(c.r) * 9 + q(c.g) * 3 + q(c.b)];
    }
    p.lines.push_back(row);
  }
  p.Seal();
  return p;
}

Picture DrawGrey() {
  const int n = INTRO_GREY_LEVELS;
  Picture p;
  char head[64];
  snprintf(head, sizeof head, "%d %d %d 2", INTRO_PICTURE_WIDTH, INTRO_PICTURE_HEIGHT, n);
  p.lines.push_back(head);
  auto code = [](int i, char *out) {
    out[0] = kCodes[i / kCodeCount];
    out[1] = kCodes[i % kCodeCount];
  };
  for (int i = 0; i < n; ++i) {
    char pair[2];
    code(i, pair);
    int g = (i * 255 + (n - 1) / 2) / (n - 1);
    char line[32];
    snprintf(line, sizeof line, "%c%c c #%02X%02X%02X", pair[0], pair[1], g, g, g);
    p.lines.push_back(line);
  }
  for (int y = 0; y < INTRO_PICTURE_HEIGHT; ++y) {
    std::string row(2 * INTRO_PICTURE_WIDTH, '.');
    for (int x = 0; x < INTRO_PICTURE_WIDTH; ++x) {
      Rgb c = IntroColour(x, y);
      double lum = 0.30 * c.r + 0.59 * c.g + 0.11 * c.b;
      int i = static_cast<int>(lum * (n - 1) + 0.5);
      if (i > n - 1) i = n - 1;
      code(i, &row[2 * x]);
    }
    p.lines.push_back(row);
  }
  p.Seal();
  return p;
}

}  // namespace

char **GetIntroColourData(void) {
  static Picture picture = DrawColour();
  return picture.data.data();
}

char **GetIntroGreyData(void) {
  static Picture picture = DrawGrey();
  return picture.data.data();
}
