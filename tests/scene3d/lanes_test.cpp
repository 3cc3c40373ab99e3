// The renderer's four-lane and scalar paths: which of them runs, as the
// processor and ZELV_SCALAR choose, and that both draw every picture byte
// for byte alike: level flat triangles small and large, Gouraud triangles
// of one hue, and a lit sphere through the whole pipeline in every mode
// that lights or fills.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/litsphere.h"
#include "lanes.h"
#include "scene3d/Dev.h"
#include "scene3d/DevPpm.h"
#include "support/xtest.h"

namespace {

using namespace zelv;
using lanestest::FourLanes;

// The bytes a PPM device writes to a stream when it goes.
class MemoryPicture {
 public:
  MemoryPicture() : stream_(open_memstream(&data_, &size_)) {}
  ~MemoryPicture() {
    if (stream_) fclose(stream_);
    free(data_);
  }
  MemoryPicture(const MemoryPicture &) = delete;
  MemoryPicture &operator=(const MemoryPicture &) = delete;
  FILE *stream() const { return stream_; }
  std::string Bytes() {
    fclose(stream_);
    stream_ = nullptr;
    return std::string(data_, size_);
  }

 private:
  char *data_ = nullptr;
  size_t size_ = 0;
  FILE *stream_;
};

// Level flat triangles within a few cells and across much of the picture,
// then Gouraud triangles of one hue over them, drawn through the front end
// into a PPM device of 320 x 240 cells.
std::string Triangles() {
  const int w = 320, h = 240;
  MemoryPicture picture;
  const DevArg args[] = {{devWidth, w},
                         {devHeight, h},
                         {devBackgroundVal, 65535},
                         {devColorspaceHueMin, 6},
                         {ppmStream, reinterpret_cast<intptr_t>(picture.stream())},
                         {0, 0}};
  Dev dev = DevCreate(devPpmClass, args);
  if (!dev) return "";
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> px(0, w - 1), py(0, h - 1), pc(0, 65535), depth(100, 60000);
  std::vector<DevTriangle> flat, shaded;
  for (int n = 0; n < 3000; n++) {
    // Most within ten cells of a centre, every tenth across 80.
    const int reach = n % 10 == 9 ? 80 : 10;
    std::uniform_int_distribution<int> off(-reach, reach);
    const int x = px(rng), y = py(rng), z = depth(rng);
    const DevColor colour = {DevVALID, 0, pc(rng), pc(rng), pc(rng)};
    DevTriangle t{};
    for (auto &v : t.vertex) {
      v.point = {DevVALID, 0, std::clamp(x + off(rng), 0, w - 1),
                 std::clamp(y + off(rng), 0, h - 1), z};
      v.color = colour;
    }
    flat.push_back(t);
  }
  for (int n = 0; n < 1000; n++) {
    std::uniform_int_distribution<int> off(-30, 30);
    const int x = px(rng), y = py(rng), hue = pc(rng), saturation = pc(rng);
    DevTriangle t{};
    for (auto &v : t.vertex) {
      v.point = {DevVALID, 0, std::clamp(x + off(rng), 0, w - 1),
                 std::clamp(y + off(rng), 0, h - 1), depth(rng)};
      v.color = {DevVALID, 0, hue, pc(rng), saturation};
    }
    shaded.push_back(t);
  }
  DevDraw(dev, DevFLAT_TRIANGLES, flat.data(), static_cast<int>(flat.size()));
  DevDraw(dev, DevSHADED_TRIANGLES, shaded.data(), static_cast<int>(shaded.size()));
  DevDestroy(dev);  // writes the picture
  return picture.Bytes();
}

// The lit sphere of 40 x 40 cells (3,120 triangles) in a display mode.
std::function<std::string()> Sphere(const char *mode) {
  return [mode] { return litsphere::OneFrame(mode, 40); };
}

struct Picture {
  const char *name;
  std::function<std::string()> draw;
};

const std::vector<Picture> &Pictures() {
  static const std::vector<Picture> all = {{"triangles", Triangles},
                                           {"sphere in SHADE", Sphere("SHADE")},
                                           {"sphere in FLAT", Sphere("FLAT")},
                                           {"sphere in PHONG", Sphere("PHONG")},
                                           {"sphere in FILLED", Sphere("FILLED")},
                                           {"sphere in HIDDEN", Sphere("HIDDEN")}};
  return all;
}

long Runs(const ZelvLaneRuns &r) { return r.lighting + r.zbuffer; }

class FourLanesTest : public ::testing::Test {
 protected:
  // Warnings go to the test's application context.
  void SetUp() override { quontest::App(); }
};

// Where the processor has AVX2 and ZELV_SCALAR is not set, the lighting
// and the z-buffer run their four-lane paths; otherwise neither runs one.
TEST_F(FourLanesTest, TheProcessorAndZelvScalarChooseThePaths) {
  const bool expected = ZelvProcessorHasFourLanes() && !lanestest::ScalarAsked();
  EXPECT_EQ(ZelvFourLanes(), expected);
  const ZelvLaneRuns before = ZelvFourLaneRuns();
  EXPECT_FALSE(Triangles().empty());
  EXPECT_FALSE(litsphere::OneFrame("SHADE", 40).empty());
  const ZelvLaneRuns after = ZelvFourLaneRuns();
  if (expected) {
    EXPECT_GT(after.lighting, before.lighting);
    EXPECT_GT(after.zbuffer, before.zbuffer);
  } else {
    EXPECT_EQ(after.lighting, before.lighting);
    EXPECT_EQ(after.zbuffer, before.zbuffer);
  }
}

// Every picture, drawn with the four-lane paths and with the scalar code,
// is the same bytes; the four-lane paths ran for the first and not for the
// second.
TEST_F(FourLanesTest, TheScalarCodeDrawsTheSameBytes) {
  if (!ZelvProcessorHasFourLanes()) GTEST_SKIP() << "no AVX2: only the scalar code runs";
  ZelvLaneRuns four_lane_runs = {0, 0};
  for (const Picture &p : Pictures()) {
    std::string four, scalar;
    {
      FourLanes on(true);
      ASSERT_TRUE(ZelvFourLanes());
      const ZelvLaneRuns before = ZelvFourLaneRuns();
      four = p.draw();
      const ZelvLaneRuns after = ZelvFourLaneRuns();
      four_lane_runs.lighting += after.lighting - before.lighting;
      four_lane_runs.zbuffer += after.zbuffer - before.zbuffer;
    }
    {
      FourLanes off(false);
      ASSERT_FALSE(ZelvFourLanes());
      const long before = Runs(ZelvFourLaneRuns());
      scalar = p.draw();
      EXPECT_EQ(Runs(ZelvFourLaneRuns()), before) << p.name;
    }
    ASSERT_GT(four.size(), 1000u) << p.name;
    EXPECT_EQ(lanestest::FirstDifference(four, scalar), "") << p.name;
  }
  EXPECT_GT(four_lane_runs.lighting, 0);
  EXPECT_GT(four_lane_runs.zbuffer, 0);
}

}  // namespace
