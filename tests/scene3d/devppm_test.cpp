// The PPM image device: the file it writes, drawing through the z-buffer,
// hue levels, the 2 x 2 average, the ways the image is handed over, and
// texts.
#include "scene3d/DevPpm.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "scene3d/ScDraw.h"
#include "support/files.h"
#include "support/process.h"
#include "support/writeplaces.h"
#include "support/xtest.h"
#include <Xm/Xm.h>  // before the widget test helpers

#include "widgets/widgettest.h"

namespace {

using namespace zelv;
using quontest::Bytes;
using quontest::ReadBytes;
using quontest::TempDir;

const char kHeader400x200[] = "P6\n#Image rendered with NUDOR\n400\n200\n255\n";

// A decoded PPM file.
struct Image {
  int width = -1, height = -1;
  std::vector<unsigned char> pixels;
  const unsigned char *At(int x, int y) const { return &pixels[(y * width + x) * 3]; }
  int Count(unsigned char r, unsigned char g, unsigned char b) const {
    int n = 0;
    for (size_t i = 0; i + 2 < pixels.size(); i += 3)
      n += pixels[i] == r && pixels[i + 1] == g && pixels[i + 2] == b;
    return n;
  }
};

Image Decode(const Bytes &b) {
  Image img;
  const std::string text(b.begin(), b.end());
  const std::string head = "P6\n#Image rendered with NUDOR\n";
  if (text.compare(0, head.size(), head) != 0) return img;
  size_t at = head.size();
  auto line = [&]() {
    size_t end = text.find('\n', at);
    std::string s = text.substr(at, end - at);
    at = end + 1;
    return s;
  };
  img.width = std::stoi(line());
  img.height = std::stoi(line());
  if (line() != "255") return Image();
  img.pixels.assign(b.begin() + at, b.end());
  return img;
}

class DevPpmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Warnings go to the test's application context.
    quontest::App();
    DevSetResourceWidget(nullptr);
  }
  // A device with a white background, the list, and the file name in the
  // scratch directory.
  Dev Create(std::vector<DevArg> args) {
    args.insert(args.begin(), {devBackgroundVal, 65535});
    args.push_back({ppmFileName, reinterpret_cast<intptr_t>(out_.c_str())});
    args.push_back({0, 0});
    return DevCreate(devPpmClass, args.data());
  }
  Image Written() { return Decode(ReadBytes(out_)); }
  TempDir dir_;
  const std::string out_ = dir_.File("out.ppm");
};

DevTriangle Triangle(int x0, int y0, int x1, int y1, int x2, int y2, int z, DevColor c) {
  DevTriangle t{};
  const int xy[3][2] = {{x0, y0}, {x1, y1}, {x2, y2}};
  for (int k = 0; k < 3; k++) {
    t.vertex[k].point = {DevVALID, 0, xy[k][0], xy[k][1], z};
    t.vertex[k].color = c;
  }
  return t;
}

const DevColor kRed = {DevVALID, 0, 0, 65535, 65535};

TEST_F(DevPpmTest, EmptyDeviceOfTheFrontEndWritesAWhitePicture) {
  const std::string path = dir_.File("front.ppm");
  FILE *stream = fopen(path.c_str(), "wb");
  ASSERT_NE(stream, nullptr);
  ScDrawInfo info{};
  info.target = ScTARGET_PPM;
  info.stream = stream;
  const ScSize size = {400, 200};
  const ScColorTable table = {16, {1, 8, 0.0, 1.0}, {1, 1, 1.0, 1.0}, {1, 1, 1.0, 1.0}};
  int foreground = -1;
  Dev dev = ScDrawCreate(&info, &foreground, &size, &table);
  ASSERT_NE(dev, nullptr);
  EXPECT_EQ(std::string(dev->dev_class->class_name), "ppm");
  EXPECT_EQ(foreground, 0);
  ScDrawDestroy(dev);
  // The stream stays open and the caller's.
  EXPECT_EQ(fputc('\n', stream), '\n');
  ASSERT_EQ(fclose(stream), 0);
  Bytes bytes = ReadBytes(path);
  bytes.pop_back();
  const std::string header = kHeader400x200;
  ASSERT_EQ(bytes.size(), header.size() + 240000);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + header.size()), header);
  for (size_t i = header.size(); i < bytes.size(); i++) ASSERT_EQ(bytes[i], 255) << i;
  // The file name was not written, and no temporary file is left.
  EXPECT_EQ(dir_.Count(), 1);
  // Netpbm reads it as a 400 x 200 picture of one colour.
  quontest::WriteBytes(path, bytes);
  std::string out;
  ASSERT_EQ(quontest::Capture({"pnmfile", path}, &out), 0);
  EXPECT_NE(out.find("PPM raw, 400 by 200  maxval 255"), std::string::npos) << out;
  ASSERT_EQ(quontest::Capture({"ppmhist", "-noheader", path}, &out), 0);
  EXPECT_EQ(out.find("255   255   255"), out.find_first_not_of(' ')) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

TEST_F(DevPpmTest, FlatTriangleFillsFourteenPixels) {
  Dev dev = Create({{devWidth, 8}, {devHeight, 6}, {devBackgroundVal, 65535}});
  ASSERT_NE(dev, nullptr);
  DevTriangle t = Triangle(0, 0, 4, 0, 0, 4, 1000, kRed);
  t.edges = 0;
  DevDraw(dev, DevFLAT_TRIANGLES, &t, 1);
  DevDestroy(dev);
  const Image img = Written();
  ASSERT_EQ(img.width, 8);
  EXPECT_EQ(img.Count(255, 0, 0), 14);
  EXPECT_EQ(img.Count(255, 255, 255), 48 - 14);
  EXPECT_EQ(img.At(4, 0)[0], 255);
  EXPECT_EQ(img.At(0, 4)[1], 255);  // the lowest row stays white
}

TEST_F(DevPpmTest, HueIsRoundedDownToItsLevel) {
  struct Case {
    int levels, hue;
    unsigned char r, g, b;
  } cases[] = {
      {6, 40000, 0, 255, 255},  // drawn as 32766
      {6, 10921, 255, 0, 0},    // below the first step: red
      {1, 40000, 255, 0, 0},    // one level: everything red
      {0, 40000, 255, 0, 0},    // no level counts as one
      {-3, 21845, 255, 0, 0},
      {65536, 21845, 0, 255, 0},
  };
  for (const Case &c : cases) {
    Dev dev = Create({{devWidth, 3}, {devHeight, 3}, {devColorspaceHueMin, c.levels}});
    ASSERT_NE(dev, nullptr);
    DevDot dot = {{DevVALID, 0, 1, 1, 10}, {DevVALID, 0, c.hue, 65535, 65535}};
    DevDraw(dev, DevPOINTS, &dot, 1);
    DevDestroy(dev);
    const Image img = Written();
    ASSERT_EQ(img.width, 3) << c.levels;
    EXPECT_EQ(img.At(1, 1)[0], c.r) << c.levels << " " << c.hue;
    EXPECT_EQ(img.At(1, 1)[1], c.g) << c.levels << " " << c.hue;
    EXPECT_EQ(img.At(1, 1)[2], c.b) << c.levels << " " << c.hue;
  }
}

// The picture of a z-buffer whose pixel handler converts each pixel's own
// colour (XWHSVToRGB of the hue rounded down to its level): what the
// device's picture must hold after the same drawing.
struct PixelByPixel {
  std::vector<unsigned char> rgb;
  int step;
  ZBuffer zb;
  PixelByPixel(int w, int h, int levels) : rgb(w * h * 3, 255), step(65536 / levels) {
    zb = ZBufferCreate(w, h, 0);
    ZBufferSetPixelHandler(
        zb,
        [](void *client, DevPoint *p, void *data) {
          auto *e = static_cast<PixelByPixel *>(client);
          const DevColor *c = static_cast<const DevColor *>(data);
          const XWColorHSV hsv = {static_cast<uint16_t>((c->hue / e->step) * e->step),
                                  static_cast<uint16_t>(c->saturation),
                                  static_cast<uint16_t>(c->value)};
          XWColorRGB rgb;
          XWHSVToRGB(&hsv, &rgb);
          unsigned char *out = &e->rgb[p->xy_offset * 3];
          out[0] = rgb.red >> 8, out[1] = rgb.green >> 8, out[2] = rgb.blue >> 8;
        },
        this);
  }
  ~PixelByPixel() { ZBufferFree(zb); }
  void Draw(const DevTriangle &t, bool flat) {
    const DevPoint *p[3] = {&t.vertex[0].point, &t.vertex[1].point, &t.vertex[2].point};
    if (flat)
      ZTriangleFlat(zb, p[0], p[1], p[2], const_cast<DevColor *>(&t.vertex[0].color));
    else
      ZTriangleGouraud(zb, p[0], p[1], p[2], &t.vertex[0].color, &t.vertex[1].color,
                       &t.vertex[2].color);
  }
  // The device's picture and depths against these; answers the pixels drawn.
  int Compare(Dev dev) const {
    const PpmDevice *d = reinterpret_cast<const PpmDevice *>(dev);
    const unsigned char *raster = d->ppm.raster;
    int drawn = 0;
    for (size_t i = 0; i < rgb.size(); i++) {
      EXPECT_EQ(raster[i], rgb[i]) << "pixel " << i / 3;
      if (raster[i] != rgb[i]) return -1;
      drawn += i % 3 == 0 && zb->depth[i / 3] != 0;
    }
    for (size_t i = 0; i < zb->pixel_count; i++) {
      EXPECT_EQ(d->ppm.zbuffer->depth[i], zb->depth[i]) << "depth " << i;
      if (d->ppm.zbuffer->depth[i] != zb->depth[i]) return -1;
    }
    return drawn;
  }
};

// Whole spans and runs of one colour give what converting each pixel's
// own colour gives: Gouraud triangles of one hue and saturation (the value
// alone changes), of changing colours, and flat ones, over one another.
TEST_F(DevPpmTest, SpansGiveWhatEachPixelsColourGives) {
  const int w = 64, h = 48, levels = 7;
  Dev dev = Create({{devWidth, w}, {devHeight, h}, {devColorspaceHueMin, levels}});
  ASSERT_NE(dev, nullptr);
  PixelByPixel expected(w, h, levels);
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> px(0, w - 1), py(0, h - 1), pz(0, 65535), pc(0, 65535);
  for (int n = 0; n < 400; n++) {
    DevTriangle t{};
    for (auto &v : t.vertex) {
      v.point = {DevVALID, 0, px(rng), py(rng), pz(rng)};
      v.color = {DevVALID, 0, pc(rng), pc(rng), pc(rng)};
    }
    if (n % 3 != 2)
      for (int k = 1; k < 3; k++) {
        t.vertex[k].color.hue = t.vertex[0].color.hue;
        t.vertex[k].color.saturation = t.vertex[0].color.saturation;
      }
    const bool flat = n % 4 == 3;
    DevDraw(dev, flat ? DevFLAT_TRIANGLES : DevSHADED_TRIANGLES, &t, 1);
    expected.Draw(t, flat);
  }
  EXPECT_GT(expected.Compare(dev), w * h / 3);
  DevDestroy(dev);
}

// Gouraud triangles of one hue and saturation, whose colours the z-buffer
// converts itself, give what each pixel's own colour gives: tiny ones,
// slivers, ones touching each edge of the picture, without area, level and
// drawn twice at the same depths (the later wins), with the value at its
// ends, and after the number of hue levels changes.
TEST_F(DevPpmTest, OneHueGouraudTrianglesGiveWhatEachPixelsColourGives) {
  const int w = 40, h = 30;
  struct Case {
    int x[3], y[3], z[3], value[3];
  } cases[] = {
      {{5, 6, 5}, {5, 5, 6}, {65535, 65535, 65535}, {40000, 65535, 30000}},  // tiny, in front
      {{10, 11, 12}, {2, 9, 20}, {500, 40000, 700}, {1, 65535, 2}},        // sliver
      {{0, 39, 0}, {0, 0, 29}, {3000, 3000, 3000}, {65535, 65535, 65535}},  // top and left
      {{39, 39, 0}, {0, 29, 29}, {3000, 3001, 2999}, {0, 0, 0}},            // right, bottom
      {{0, 20, 39}, {1, 29, 10}, {60000, 100, 60000}, {300, 65000, 7}},     // across
      {{3, 30, 17}, {4, 8, 27}, {20000, 21000, 19000}, {65535, 0, 32768}},
      {{30, 3, 17}, {4, 8, 27}, {20000, 21000, 19000}, {100, 200, 300}},    // same, other way
      {{8, 8, 25}, {1, 25, 13}, {65535, 65535, 0}, {12345, 54321, 65535}},  // vertical edge
      {{2, 38, 20}, {15, 15, 15}, {7000, 7000, 7000}, {5, 6, 7}},           // one row: nothing
      {{2, 20, 38}, {2, 11, 20}, {7000, 7000, 7000}, {5, 6, 7}},            // a line: nothing
  };
  const struct {
    int hue, sat;
  } colours[] = {{0, 0}, {21845, 40000}, {65535, 1}, {43000, 50000}};
  for (const int levels : {7, 3}) {
    SCOPED_TRACE(levels);
    Dev dev = Create({{devWidth, w}, {devHeight, h}, {devColorspaceHueMin, 7}});
    ASSERT_NE(dev, nullptr);
    PixelByPixel expected(w, h, 7);
    // Each triangle twice, in colours that differ, so that equal depths
    // show which one wins.
    for (int round = 0; round < 2; round++) {
      if (round == 1 && levels != 7) {
        const DevArg change[] = {{devColorspaceHueMin, levels}, {0, 0}};
        DevSetValues(dev, change);
        expected.step = 65536 / levels;
      }
      for (int k = 0; k < 10; k++) {
        const Case &c = cases[k];
        DevTriangle t{};
        // The first colour drawn after the change is the last one drawn
        // before it (the last two cases draw nothing).
        const auto &colour = colours[(k + 3 * round) % 4];
        for (int k = 0; k < 3; k++) {
          t.vertex[k].point = {DevVALID, 0, c.x[k], c.y[k], c.z[k]};
          t.vertex[k].color = {DevVALID, 0, colour.hue, c.value[k], colour.sat};
        }
        DevDraw(dev, DevSHADED_TRIANGLES, &t, 1);
        expected.Draw(t, false);
      }
    }
    EXPECT_GT(expected.Compare(dev), w * h / 2);
    DevDestroy(dev);
  }
}

// Long runs of Gouraud triangles in one hue and saturation, whose value
// bytes the z-buffer keeps, give what each pixel's own colour gives, also
// when the colours come back after others, through more than 255 changes
// of colour.
TEST_F(DevPpmTest, RunsOfOneHueGiveWhatEachPixelsColourGives) {
  const int w = 32, h = 24, levels = 5;
  Dev dev = Create({{devWidth, w}, {devHeight, h}, {devColorspaceHueMin, levels}});
  ASSERT_NE(dev, nullptr);
  PixelByPixel expected(w, h, levels);
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> px(0, w - 1), py(0, h - 1), pz(0, 149), pc(0, 65535);
  const int colours[3][2] = {{0, 65535}, {30000, 20000}, {50000, 65535}};
  for (int run = 0; run < 400; run++) {
    // Short runs change the colour often, long ones bring the table in.
    const int length = run % 3 == 0 ? 3 + run % 7 : 40 + run % 5;
    const int *colour = colours[run % 3];
    for (int n = 0; n < length; n++) {
      DevTriangle t{};
      for (auto &v : t.vertex) {
        // Each run lies in front of the ones before.
        v.point = {DevVALID, 0, px(rng), py(rng), run * 150 + pz(rng)};
        v.color = {DevVALID, 0, colour[0], pc(rng), colour[1]};
      }
      DevDraw(dev, DevSHADED_TRIANGLES, &t, 1);
      expected.Draw(t, false);
    }
    if (run % 50 == 49) {
      ASSERT_GT(expected.Compare(dev), w * h / 2) << run;
    }
  }
  DevDestroy(dev);
}

// Every value of a hue and saturation, each drawn by a triangle of one
// pixel in a scattered order once the value bytes are kept, gives what
// converting the pixel's own colour gives; for hues in each sector and
// saturations from none to full.
TEST_F(DevPpmTest, EveryValueOfOneHueGivesItsOwnColour) {
  const int w = 257, h = 256, levels = 7;
  Dev dev = Create({{devWidth, w}, {devHeight, h}, {devColorspaceHueMin, levels}});
  ASSERT_NE(dev, nullptr);
  PixelByPixel expected(w, h, levels);
  const int colours[][2] = {{0, 0},          {0, 65535},     {9362, 40000}, {18724, 1},
                            {28086, 65535},  {37448, 20000}, {46810, 50000}, {56172, 65534}};
  int round = 0;
  for (const auto &colour : colours) {
    SCOPED_TRACE(colour[0]);
    std::vector<DevTriangle> tris;
    for (int n = 0; n < 65536; n++) {
      const int value = static_cast<int>((n * 40503u) & 65535), x = value & 255, y = value >> 8;
      const int z = 1000 * ++round / 65536 + 1000;
      DevTriangle t{};
      const int cx[3] = {x, x, x + 1}, cy[3] = {y, y + 1, y + 1};
      for (int k = 0; k < 3; k++) {
        t.vertex[k].point = {DevVALID, 0, cx[k], cy[k], z};
        t.vertex[k].color = {DevVALID, 0, colour[0], value, colour[1]};
      }
      tris.push_back(t);
    }
    DevDraw(dev, DevSHADED_TRIANGLES, tris.data(), static_cast<int>(tris.size()));
    for (const DevTriangle &t : tris) expected.Draw(t, false);
    ASSERT_GE(expected.Compare(dev), 256 * 256);
    // Each value's own pixel holds it.
    const unsigned char *raster = reinterpret_cast<const PpmDevice *>(dev)->ppm.raster;
    for (int value = 0; value < 65536; value += 257) {
      const XWColorHSV hsv = {static_cast<uint16_t>(colour[0] / (65536 / levels) * (65536 / levels)),
                              static_cast<uint16_t>(colour[1]), static_cast<uint16_t>(value)};
      XWColorRGB rgb;
      XWHSVToRGB(&hsv, &rgb);
      const unsigned char *px = raster + ((value >> 8) * w + (value & 255)) * 3;
      ASSERT_EQ(px[0], rgb.red >> 8) << value;
      ASSERT_EQ(px[1], rgb.green >> 8) << value;
      ASSERT_EQ(px[2], rgb.blue >> 8) << value;
    }
  }
  DevDestroy(dev);
}

// Meshes of Gouraud triangles in one hue and saturation, drawn in long runs
// as a tessellated surface is, give what each pixel's own colour gives:
// grids of cells from two to seventeen pixels, layers that lie partly in
// front of the ones before, a level one with gaps in front of them and one
// at its depths (the later wins: each triangle's nearest vertex is as deep
// as the cells around it), one behind the level ones that shows in their
// gaps, values that change fast and slowly, and cells in the last rows and
// columns.
TEST_F(DevPpmTest, MeshesOfOneHueGiveWhatEachPixelsColourGives) {
  const int w = 70, h = 50, levels = 6;
  Dev dev = Create({{devWidth, w}, {devHeight, h}, {devColorspaceHueMin, levels}});
  ASSERT_NE(dev, nullptr);
  PixelByPixel expected(w, h, levels);
  std::mt19937 rng(3);
  const int colours[4][2] = {{0, 65535}, {20000, 40000}, {45000, 1000}, {0, 65535}};
  std::vector<DevPoint> points;
  std::vector<int> values;
  for (int layer = 0; layer < 8; layer++) {
    SCOPED_TRACE(layer);
    const int cell = 2 + (layer % 6) * 3, n = (w + cell - 1) / cell + 1,
              m = (h + cell - 1) / cell + 1;
    // Layer 4 is level, layer 6 lies behind it.
    const int z_low = layer == 4 ? 40000 : layer == 6 ? 27000 : 20000;
    const int z_high = layer == 4 ? 40000 : layer == 6 ? 35000 : 20000 + 2000 * layer;
    std::uniform_int_distribution<int> jitter(-cell / 3, cell / 3), z(z_low, z_high),
        value(layer % 2 ? 30000 : 0, layer % 2 ? 31000 : 65535);
    // Layer 5 lies at the depths of layer 4.
    if (layer != 5) {
      points.clear();
      values.clear();
      for (int j = 0; j < m; j++)
        for (int i = 0; i < n; i++) {
          const int x = std::clamp(i * cell + (i && i < n - 1 ? jitter(rng) : 0), 0, w - 1);
          const int y = std::clamp(j * cell + (j && j < m - 1 ? jitter(rng) : 0), 0, h - 1);
          points.push_back({DevVALID, 0, x, y, z(rng)});
          values.push_back(value(rng));
        }
    } else {
      for (int &v : values) v = value(rng);
    }
    const int *colour = colours[layer % 4];
    std::vector<DevTriangle> tris;
    auto add = [&](int a, int b, int c) {
      DevTriangle t{};
      const int k[3] = {a, b, c};
      for (int i = 0; i < 3; i++) {
        t.vertex[i].point = points[k[i]];
        t.vertex[i].color = {DevVALID, 0, colour[0], values[k[i]], colour[1]};
      }
      tris.push_back(t);
    };
    for (int j = 0; j + 1 < m; j++)
      for (int i = 0; i + 1 < n; i++) {
        const int a = j * n + i;
        if ((layer == 4 || layer == 5) && (7 * i + 3 * j) % 11 == 0) continue;  // a gap
        add(a, a + n, a + n + 1);
        add(a, a + n + 1, a + 1);
      }
    DevDraw(dev, DevSHADED_TRIANGLES, tris.data(), static_cast<int>(tris.size()));
    for (const DevTriangle &t : tris) expected.Draw(t, false);
    ASSERT_GT(expected.Compare(dev), w * h / 2);
  }
  DevDestroy(dev);
}

// A Gouraud triangle of one hue behind every cell around it but one shows
// in that cell, wherever in its bounding box the cell lies: at its vertices
// and edges, in its last column and row, in bounding boxes of up to sixteen
// columns and wider, and in the picture's last rows; also where that cell
// is as deep as the triangle.
TEST_F(DevPpmTest, OneHueTriangleShowsThroughAnyOneCell) {
  const int w = 40, h = 20, levels = 6;
  Dev dev = Create({{devWidth, w}, {devHeight, h}, {devColorspaceHueMin, levels}});
  ASSERT_NE(dev, nullptr);
  PpmDevice *d = reinterpret_cast<PpmDevice *>(dev);
  PixelByPixel expected(w, h, levels);
  const struct {
    int x[3], y[3];
  } shapes[] = {{{3, 12, 17}, {2, 9, 17}}, {{17, 4, 9}, {3, 5, 18}},  {{5, 6, 5}, {5, 5, 6}},
                {{2, 15, 8}, {15, 15, 3}}, {{1, 38, 20}, {4, 9, 12}}, {{30, 39, 33}, {12, 16, 19}},
                {{10, 10, 13}, {1, 8, 8}}, {{5, 28, 12}, {4, 7, 11}}};
  for (const auto &shape : shapes) {
    const int lo = *std::min_element(shape.x, shape.x + 3),
              hi = *std::max_element(shape.x, shape.x + 3);
    const int top = *std::min_element(shape.y, shape.y + 3),
              bottom = *std::max_element(shape.y, shape.y + 3);
    int shown = 0;
    // The cell empty, or as deep as the triangle, which is then level: a
    // tie there wins.
    for (const int hole : {0, 31400})
      for (int hy = top; hy <= bottom; hy++)
        for (int hx = lo; hx <= hi; hx++) {
          SCOPED_TRACE(testing::Message() << shape.x[0] << "," << shape.y[0] << " hole " << hx
                                          << "," << hy << " at " << hole);
          for (ZBuffer zb : {d->ppm.zbuffer, expected.zb}) {
            std::fill(zb->depth, zb->depth + w * h, 50000);
            zb->depth[hy * w + hx] = static_cast<uint16_t>(hole);
          }
          std::fill(d->ppm.raster, d->ppm.raster + w * h * 3, 255);
          std::fill(expected.rgb.begin(), expected.rgb.end(), 255);
          DevTriangle t{};
          for (int k = 0; k < 3; k++) {
            t.vertex[k].point = {DevVALID, 0, shape.x[k], shape.y[k],
                                 hole ? hole : 30000 + 700 * k};
            t.vertex[k].color = {DevVALID, 0, 20000, 10000 + 20000 * k, 50000};
          }
          DevDraw(dev, DevSHADED_TRIANGLES, &t, 1);
          expected.Draw(t, false);
          const int drawn = expected.Compare(dev);
          ASSERT_GE(drawn, 0);
          shown += expected.zb->depth[hy * w + hx] != hole;
        }
    EXPECT_GT(shown, 0);
  }
  DevDestroy(dev);
}

// Flat triangles of one depth, small and wide, whose colours the z-buffer
// takes under the device's factors, give what each pixel's own colour
// gives, checked after each triangle (each pair lies in front of the ones
// before): hue levels and their ends, saturations and values at their
// ends, colours that come back after others, and hue levels that change.
TEST_F(DevPpmTest, LevelFlatTrianglesGiveWhatEachPixelsColourGives) {
  const int w = 70, h = 40;
  for (const int levels : {6, 1, 9}) {
    SCOPED_TRACE(levels);
    Dev dev = Create({{devWidth, w}, {devHeight, h}, {devColorspaceHueMin, 6}});
    ASSERT_NE(dev, nullptr);
    PixelByPixel expected(w, h, 6);
    std::mt19937 rng(levels);
    std::uniform_int_distribution<int> pc(0, 65535), ends(0, 3);
    const int end_values[4] = {0, 1, 65534, 65535};
    auto channel = [&] { return ends(rng) == 0 ? end_values[ends(rng)] : pc(rng); };
    for (int n = 0; n < 600; n++) {
      if (n == 300 && levels != 6) {
        const DevArg change[] = {{devColorspaceHueMin, levels}, {0, 0}};
        DevSetValues(dev, change);
        expected.step = 65536 / levels;
      }
      // Up to 12 cells from a centre, or across most of the picture.
      const int reach = n % 5 == 4 ? 34 : 1 + n % 12;
      std::uniform_int_distribution<int> cx(0, w - 1), cy(0, h - 1), off(-reach, reach);
      const int x = cx(rng), y = cy(rng);
      DevTriangle t{};
      // Colours come back: every third triangle repeats one of few.
      const DevColor colour = n % 3 == 0 ? DevColor{DevVALID, 0, (n / 3 % 4) * 16384 + 1, 40000, 65535}
                                         : DevColor{DevVALID, 0, channel(), channel(), channel()};
      for (auto &v : t.vertex) {
        v.point = {DevVALID, 0, std::clamp(x + off(rng), 0, w - 1), std::clamp(y + off(rng), 0, h - 1),
                   100 + n / 2};
        v.color = colour;
      }
      DevDraw(dev, DevFLAT_TRIANGLES, &t, 1);
      expected.Draw(t, true);
      ASSERT_GE(expected.Compare(dev), 0) << n;
    }
    EXPECT_GT(expected.Compare(dev), w * h / 2);
    DevDestroy(dev);
  }
}

// Level flat triangles too wide for the small-triangle path, drawn over
// depths set cell by cell (rows all in front of them or level with them,
// rows with a few cells behind, rows of mixed cells), give what each
// pixel's own colour gives: spans of every length from 1 to 101 cells,
// starting and ending at every place within a cache line of the picture,
// with the long edge on either side, and spans that reach the last cells
// of the picture.
TEST_F(DevPpmTest, WideLevelFlatTrianglesOverMixedDepthsGiveWhatEachPixelsColourGives) {
  const int w = 170, h = 130, z = 30000;
  Dev dev = Create({{devWidth, w}, {devHeight, h}, {devColorspaceHueMin, 6}});
  ASSERT_NE(dev, nullptr);
  PixelByPixel expected(w, h, 6);
  uint16_t *const depth = reinterpret_cast<PpmDevice *>(dev)->ppm.zbuffer->depth;
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> pc(0, 65535), around(z - 1, z + 1), few(0, 39), coin(0, 1);
  auto set_depths = [&](int n) {
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        const int kind = (y + n) % 3;
        const int d = kind == 0   ? z * coin(rng)
                      : kind == 1 ? (few(rng) ? z - 1 : z + 1)
                                  : around(rng);
        depth[y * w + x] = expected.zb->depth[y * w + x] = static_cast<uint16_t>(d);
      }
  };
  std::vector<DevTriangle> tris;
  for (int x0 = 0; x0 < 64; x0++) {
    const int y0 = x0 % 8;
    // Spans from x0 to each end, then from each start to x0 + 100.
    tris.push_back(Triangle(x0, y0, x0 + 100, y0 + 100, x0, y0 + 120, z, {}));
    tris.push_back(Triangle(x0 + 100, y0, x0, y0 + 100, x0 + 100, y0 + 120, z, {}));
  }
  tris.push_back(Triangle(w - 1, 0, w - 120, h - 1, w - 1, h - 1, z, {}));
  tris.push_back(Triangle(w - 100, 0, 0, h - 1, w - 1, h - 1, z, {}));
  std::uniform_int_distribution<int> px(0, w - 1), py(0, h - 1);
  for (int n = 0; n < 40; n++)
    tris.push_back(Triangle(px(rng), py(rng), px(rng), py(rng), px(rng), py(rng), z, {}));
  for (size_t n = 0; n < tris.size(); n++) {
    DevTriangle &t = tris[n];
    const DevColor colour = {DevVALID, 0, pc(rng), pc(rng), pc(rng)};
    for (auto &v : t.vertex) v.color = colour;
    set_depths(static_cast<int>(n));
    DevDraw(dev, DevFLAT_TRIANGLES, &t, 1);
    expected.Draw(t, true);
    ASSERT_GE(expected.Compare(dev), 0) << n;
  }
  DevDestroy(dev);
}

// Level flat triangles with their corners on a grid, in every order and
// over stored depths that are free, tied or nearer cell by cell, give what
// each pixel's own colour gives: corners on edges of every slope, flat tops
// and bottoms, and boxes of more than sixteen columns.
TEST_F(DevPpmTest, LevelFlatTrianglesOnAGridGiveWhatEachPixelsColourGives) {
  const int w = 24, h = 12, levels = 6, z = 30000;
  const int xs[] = {1, 2, 5, 19}, ys[] = {1, 2, 4, 9};
  Dev dev = Create({{devWidth, w}, {devHeight, h}, {devColorspaceHueMin, levels}});
  ASSERT_NE(dev, nullptr);
  PpmDevice *d = reinterpret_cast<PpmDevice *>(dev);
  PixelByPixel expected(w, h, levels);
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> cell(0, 9), pc(0, 65535);
  int drawn = 0;
  for (int a = 0; a < 16; a++)
    for (int b = 0; b < 16; b++)
      for (int c = 0; c < 16; c++) {
        const int corner[3] = {a, b, c};
        DevTriangle t{};
        const DevColor colour = {DevVALID, 0, pc(rng), pc(rng), pc(rng)};
        for (int k = 0; k < 3; k++) {
          t.vertex[k].point = {DevVALID, 0, xs[corner[k] % 4], ys[corner[k] / 4], z};
          t.vertex[k].color = colour;
        }
        std::vector<uint16_t> depths(w * h);
        for (uint16_t &v : depths) {
          const int kind = cell(rng);
          v = kind < 7 ? 0 : kind < 8 ? z : z + 1;
        }
        for (ZBuffer zb : {d->ppm.zbuffer, expected.zb})
          std::copy(depths.begin(), depths.end(), zb->depth);
        std::fill(d->ppm.raster, d->ppm.raster + w * h * 3, 255);
        std::fill(expected.rgb.begin(), expected.rgb.end(), 255);
        DevDraw(dev, DevFLAT_TRIANGLES, &t, 1);
        expected.Draw(t, true);
        ASSERT_GE(expected.Compare(dev), 0) << "corners " << a << " " << b << " " << c;
        drawn += std::count(expected.rgb.begin(), expected.rgb.end(), 255) <
                 static_cast<long>(expected.rgb.size());
      }
  EXPECT_GT(drawn, 2500);
  DevDestroy(dev);
}

// A new number of hue levels applies to colours converted before.
TEST_F(DevPpmTest, NewHueLevelsApplyToColoursSeenBefore) {
  Dev dev = Create({{devWidth, 3}, {devHeight, 1}, {devColorspaceHueMin, 6}});
  ASSERT_NE(dev, nullptr);
  DevDot dot = {{DevVALID, 0, 0, 0, 10}, {DevVALID, 0, 40000, 65535, 65535}};
  DevDraw(dev, DevPOINTS, &dot, 1);
  const DevArg one[] = {{devColorspaceHueMin, 1}, {0, 0}};
  DevSetValues(dev, one);
  dot.point.x = 2;
  DevDraw(dev, DevPOINTS, &dot, 1);
  const unsigned char *raster = reinterpret_cast<PpmDevice *>(dev)->ppm.raster;
  EXPECT_EQ(std::vector<unsigned char>(raster + 6, raster + 9),
            (std::vector<unsigned char>{255, 0, 0}));
  DevDestroy(dev);
}

// Paints one pixel a grey of the value (red channel = its high byte).
void Grey(Dev dev, int x, int y, int red) {
  DevDot dot = {{DevVALID, 0, x, y, 10}, {DevVALID, 0, 0, red * 257, 0}};
  DevDraw(dev, DevPOINTS, &dot, 1);
}

TEST_F(DevPpmTest, AntialiasAveragesTwoByTwo) {
  Dev dev = Create({{devWidth, 5}, {devHeight, 3}, {ppmAntialias, 1}});
  ASSERT_NE(dev, nullptr);
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 5; x++) Grey(dev, x, y, 0);
  Grey(dev, 1, 0, 1);
  Grey(dev, 0, 1, 1);
  Grey(dev, 1, 1, 1);  // 0, 1, 1, 1: 1
  Grey(dev, 2, 0, 10);
  Grey(dev, 3, 1, 11);  // 10, 0, 0, 11: 5
  Grey(dev, 4, 2, 200);  // the odd column and row are dropped
  DevDestroy(dev);
  const Image img = Written();
  ASSERT_EQ(img.width, 2);
  ASSERT_EQ(img.height, 1);
  ASSERT_EQ(img.pixels.size(), 6u);
  EXPECT_EQ(img.At(0, 0)[0], 1);
  EXPECT_EQ(img.At(1, 0)[0], 5);
}

TEST_F(DevPpmTest, OtherAntialiasFactorsWarnAndWriteTheRaster) {
  for (int factor : {2, -1}) {
    widgettest::Warnings warnings;
    Dev dev = Create({{devWidth, 5}, {devHeight, 3}, {ppmAntialias, factor}});
    ASSERT_NE(dev, nullptr);
    DevDestroy(dev);
    EXPECT_EQ(warnings.All(), std::vector<std::string>{"antialiasing-factor not supported"});
    const Image img = Written();
    EXPECT_EQ(img.width, 5);
    EXPECT_EQ(img.height, 3);
    EXPECT_EQ(img.pixels.size(), 45u);
  }
}

TEST_F(DevPpmTest, StreamWinsOverConverterAndFile) {
  const std::string streamed = dir_.File("stream.ppm");
  FILE *stream = fopen(streamed.c_str(), "wb");
  const std::string converter = "cp %s " + dir_.File("converted");
  Dev dev = Create({{devWidth, 2},
                    {devHeight, 1},
                    {ppmStream, reinterpret_cast<intptr_t>(stream)},
                    {ppmConverter, reinterpret_cast<intptr_t>(converter.c_str())}});
  ASSERT_NE(dev, nullptr);
  DevDestroy(dev);
  fclose(stream);
  EXPECT_EQ(Decode(ReadBytes(streamed)).width, 2);
  EXPECT_EQ(dir_.Count(), 1);
}

// The converter reads the temporary file and writes the file name; names
// reach it as arguments, never as shell text.
TEST_F(DevPpmTest, ConverterGetsTheTemporaryAndTheFileName) {
  TempDir tmp;
  quontest::EnvOverride tmpdir("TMPDIR", tmp.Path());
  const std::string target = dir_.File("a b; touch hacked.ppm");
  const char converter[] = "test -f %s && cp \"$1\" %s";
  const DevArg args[] = {{devWidth, 3},
                         {devHeight, 2},
                         {ppmConverter, reinterpret_cast<intptr_t>(converter)},
                         {ppmFileName, reinterpret_cast<intptr_t>(target.c_str())},
                         {0, 0}};
  widgettest::Warnings warnings;
  Dev dev = DevCreate(devPpmClass, args);
  ASSERT_NE(dev, nullptr);
  DevDestroy(dev);
  EXPECT_TRUE(warnings.All().empty()) << warnings.Text();
  EXPECT_EQ(Decode(ReadBytes(target)).width, 3);
  EXPECT_EQ(dir_.Count(), 1);
  EXPECT_EQ(tmp.Count(), 0);  // the temporary file is gone
  // A converter that fails warns.
  const char failing[] = "false %s %s";
  const DevArg fail_args[] = {{ppmConverter, reinterpret_cast<intptr_t>(failing)}, {0, 0}};
  dev = DevCreate(devPpmClass, fail_args);
  DevDestroy(dev);
  EXPECT_EQ(warnings.All(), std::vector<std::string>{"Aufruf des Konverters nicht moeglich."});
  EXPECT_EQ(tmp.Count(), 0);
  // The converter buffer is shared: "intern" again copies to the file.
  const DevArg intern[] = {{ppmConverter, reinterpret_cast<intptr_t>("intern")}, {0, 0}};
  dev = Create({{devWidth, 4}, {devHeight, 1}});
  DevSetValues(dev, intern);
  DevDestroy(dev);
  EXPECT_EQ(Written().width, 4);
}

TEST_F(DevPpmTest, FailuresToWriteWarn) {
  {
    quontest::EnvOverride tmpdir("TMPDIR", dir_.File("no-such-dir"));
    widgettest::Warnings warnings;
    DevDestroy(Create({{devWidth, 2}, {devHeight, 2}}));
    EXPECT_EQ(warnings.All(),
              std::vector<std::string>{"Temporaere Bilddatei kann nicht angelegt werden."});
    EXPECT_EQ(dir_.Count(), 0);
  }
  TempDir tmp;
  quontest::EnvOverride tmpdir("TMPDIR", tmp.Path());
  widgettest::Warnings warnings;
  const std::string bad = dir_.File("missing/out.ppm");
  const DevArg args[] = {{ppmFileName, reinterpret_cast<intptr_t>(bad.c_str())}, {0, 0}};
  DevDestroy(DevCreate(devPpmClass, args));
  EXPECT_EQ(warnings.All(), std::vector<std::string>{"Bilddatei kann nicht angelegt werden."});
  EXPECT_EQ(tmp.Count(), 0);
}

// The picture goes wherever fopen(name, "w") writes, with no warning: a
// FIFO that nobody reads is warned about at once, never waited on.
TEST_F(DevPpmTest, APictureGoesWhereOpenWrites) {
  quontest::ExpectWritesWhereOpenWrites([](const std::string &path) {
    widgettest::Warnings warnings;
    const DevArg args[] = {{devWidth, 3},
                           {devHeight, 2},
                           {ppmFileName, reinterpret_cast<intptr_t>(path.c_str())},
                           {0, 0}};
    DevDestroy(DevCreate(devPpmClass, args));
    return warnings.All().empty();
  });
}

TEST_F(DevPpmTest, LinesSegmentsAndTransformedCoordinates) {
  Dev dev = Create({{devWidth, 10}, {devHeight, 4}, {ppmTransformXY, 1},
                    {devForegroundVal, 0}, {devForegroundSat, 0}});
  ASSERT_NE(dev, nullptr);
  int transform = -1;
  const DevArg get[] = {{ppmTransformXY, reinterpret_cast<intptr_t>(&transform)}, {0, 0}};
  DevGetValues(dev, get);
  EXPECT_EQ(transform, 1);
  // 0..65535 span the raster: 32768 is the middle column.
  DevSegment2d seg = {32768, 0, 32768, 65535};
  DevDraw(dev, DevSEGMENTS_2D, &seg, 1);
  DevDestroy(dev);
  const Image img = Written();
  ASSERT_EQ(img.width, 10);
  EXPECT_EQ(img.Count(0, 0, 0), 4);
  for (int y = 0; y < 4; y++) EXPECT_EQ(img.At(5, y)[0], 0) << y;
}

TEST_F(DevPpmTest, BackgroundAttributesClearPictureAndDepth) {
  Dev dev = Create({{devWidth, 4}, {devHeight, 4}, {devColorspaceHueMin, 3}});
  DevTriangle t = Triangle(0, 0, 3, 0, 0, 3, 60000, kRed);
  DevDraw(dev, DevFLAT_TRIANGLES, &t, 1);
  const DevArg green[] = {{devBackgroundHue, 21845}, {devBackgroundSat, 65535}, {0, 0}};
  DevSetValues(dev, green);
  // A nearer-than-nothing point is drawn again after the clear.
  DevDot dot = {{DevVALID, 0, 3, 3, 1}, kRed};
  DevDraw(dev, DevPOINTS, &dot, 1);
  DevDestroy(dev);
  const Image img = Written();
  EXPECT_EQ(img.Count(0, 255, 0), 15);
  EXPECT_EQ(img.At(3, 3)[0], 255);
}

TEST_F(DevPpmTest, PointOutsideTheRasterIsAProgrammingError) {
  Dev dev = Create({{devWidth, 4}, {devHeight, 4}});
  DevDot dot = {{DevVALID, 0, 4, 3, 1}, kRed};
  EXPECT_DEATH(DevDraw(dev, DevPOINTS, &dot, 1), "ZPointNoClip");
  EXPECT_DEATH(DevDraw(dev, 10, &dot, 1), "Draw");
  DevDestroy(dev);
}

// Texts are placed by the alignment's two halves and lie in front of
// everything; pixels outside the raster are dropped.
TEST_F(DevPpmTest, TextsAreAlignedAboutTheirPosition) {
  struct Box {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  };
  auto draw = [&](unsigned char alignment, int x, int y) {
    Dev dev = Create({{devWidth, 200}, {devHeight, 100}, {devFontID, 8}, {devFontSize, 14},
                      {devForegroundVal, 0}});
    DevTriangle t = Triangle(0, 0, 199, 0, 0, 99, 65535, kRed);
    DevDraw(dev, DevFLAT_TRIANGLES, &t, 1);
    DevText text{};
    text.x = static_cast<uint16_t>(x);
    text.y = static_cast<uint16_t>(y);
    text.alignment = alignment;
    strcpy(text.text, "HHHH");
    DevDraw(dev, DevTEXTS, &text, 1);
    DevDestroy(dev);
    const Image img = Written();
    Box b;
    for (int yy = 0; yy < img.height; yy++)
      for (int xx = 0; xx < img.width; xx++) {
        const unsigned char *p = img.At(xx, yy);
        if (p[0] || p[1] || p[2]) continue;  // black: the text
        b.left = std::min(b.left, xx);
        b.right = std::max(b.right, xx);
        b.top = std::min(b.top, yy);
        b.bottom = std::max(b.bottom, yy);
      }
    return b;
  };
  const Box centred = draw(0x22, 100, 50);
  ASSERT_GE(centred.right, 0);
  EXPECT_NEAR((centred.left + centred.right) / 2.0, 100, 2.5);
  EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 50, 3);
  // 0x32: the right end at x, centred vertically.
  const Box right = draw(0x32, 100, 50);
  EXPECT_NEAR(right.right, 100, 2.5);
  EXPECT_EQ(right.top, centred.top);
  // 0x11: left and top of the line at the position.
  const Box top_left = draw(0x11, 20, 10);
  EXPECT_NEAR(top_left.left, 20, 2.5);
  EXPECT_GE(top_left.top, 10);
  EXPECT_LE(top_left.top, 14);
  // Half outside: the rest is drawn.
  const Box clipped = draw(0x22, 0, 0);
  EXPECT_EQ(clipped.left, 0);
  EXPECT_EQ(clipped.top, 0);
}

}  // namespace
