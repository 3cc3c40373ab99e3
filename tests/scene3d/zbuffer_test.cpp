// The z-buffer: depth test and ties, clipping, clearing and resizing, the
// line and triangle rasterisers with their fill rule, and the device
// picture path, which must give the same pixels as the pixel handler.
#include "scene3d/ZBuffer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "scene_test_util.h"

namespace {

using namespace zelv;

struct Hit {
  int x, y, z;
  int tag;  // the data record's hue
};

// A z-buffer whose pixel handler records every pixel it is handed.
class ZBufferTest : public ::testing::Test {
 protected:
  void SetUp() override { Make(16, 12); }
  void TearDown() override { ZBufferFree(zb_); }
  void Make(int w, int h) {
    ZBufferFree(zb_);
    zb_ = ZBufferCreate(w, h, 0);
    ASSERT_NE(zb_, nullptr);
    ZBufferSetPixelHandler(zb_, Record, this);
  }
  static void Record(void *client, DevPoint *p, void *data) {
    auto *self = static_cast<ZBufferTest *>(client);
    EXPECT_TRUE(p->flags & DevOFFSET_VALID);
    EXPECT_EQ(p->xy_offset, static_cast<uint32_t>(p->y * self->zb_->width + p->x));
    self->hits_.push_back({p->x, p->y, p->z, static_cast<const DevColor *>(data)->hue});
  }
  // The filled cells as (x, y).
  std::set<std::pair<int, int>> Cells() const {
    std::set<std::pair<int, int>> s;
    for (const Hit &h : hits_) s.insert({h.x, h.y});
    return s;
  }
  uint16_t Depth(int x, int y) const { return zb_->depth[y * zb_->width + x]; }
  static DevPoint P(int x, int y, int z = 100) { return {DevVALID, 0, x, y, z}; }
  ZBuffer zb_ = nullptr;
  std::vector<Hit> hits_;
  DevColor a_ = {DevVALID, 0, 1, 0, 0}, b_ = {DevVALID, 0, 2, 0, 0};
};

TEST_F(ZBufferTest, LaterOfTwoEquallyDeepPointsWins) {
  DevPoint p = P(3, 4, 500);
  ZPoint(zb_, &p, &a_);
  ZPoint(zb_, &p, &b_);
  DevPoint behind = P(3, 4, 499);
  ZPointNoClip(zb_, &behind, &a_);
  ASSERT_EQ(hits_.size(), 2u);
  EXPECT_EQ(hits_[1].tag, 2);
  EXPECT_EQ(Depth(3, 4), 500);
  // The caller's record is not written.
  EXPECT_EQ(p.flags, DevVALID);
  EXPECT_EQ(p.xy_offset, 0u);
}

TEST_F(ZBufferTest, ClipTestDropsPointsOutside) {
  const DevPoint dropped[] = {P(1, 1, -1), P(1, 1, 65536), P(16, 0, 5), P(0, 12, 5), P(-1, 1, 5)};
  for (DevPoint p : dropped) ZPoint(zb_, &p, &a_);
  EXPECT_TRUE(hits_.empty());
  for (int i = 0; i < 16 * 12; i++) EXPECT_EQ(zb_->depth[i], 0) << i;
  // The edges of the range are kept.
  const DevPoint kept[] = {P(0, 0, 0), P(15, 11, 65535)};
  for (DevPoint p : kept) ZPoint(zb_, &p, &a_);
  EXPECT_EQ(hits_.size(), 2u);
  EXPECT_EQ(Depth(15, 11), 65535);
}

TEST_F(ZBufferTest, UnclippedPointOutsideIsAProgrammingError) {
  DevPoint p = P(16, 11);
  EXPECT_DEATH(ZPointNoClip(zb_, &p, &a_),
               scenetest::AssertionText("ZPointNoClip",
                                        "point->xy_offset < zbuffer->width * zbuffer->height"));
}

TEST_F(ZBufferTest, ClearSetsExactlyTheRectangle) {
  ZBufferClear(zb_, 2, 3, 7, 4, 5);
  int set = 0;
  for (int y = 0; y < 12; y++)
    for (int x = 0; x < 16; x++) {
      const bool inside = x >= 2 && x <= 5 && y >= 3 && y <= 7;
      EXPECT_EQ(Depth(x, y), inside ? 7 : 0) << x << "," << y;
      set += Depth(x, y) == 7;
    }
  EXPECT_EQ(set, 20);
  // Width and height 0 reach the far edges.
  ZBufferClear(zb_, 10, 9, 3, 0, 0);
  EXPECT_EQ(Depth(15, 11), 3);
  EXPECT_EQ(Depth(10, 9), 3);
  EXPECT_EQ(Depth(9, 9), 0);
  ZBufferClear(zb_, 0, 0, 0, 0, 0);
  for (int i = 0; i < 16 * 12; i++) EXPECT_EQ(zb_->depth[i], 0);
}

TEST_F(ZBufferTest, ResizeKeepsTheBufferOnANegativeSize) {
  ZBufferClear(zb_, 0, 0, 9, 0, 0);
  EXPECT_EQ(ZBufferResize(zb_, -1, 5, 0), 0);
  EXPECT_EQ(ZBufferResize(zb_, 5, -1, 0), 0);
  EXPECT_EQ(zb_->width, 16);
  EXPECT_EQ(Depth(15, 11), 9);
  EXPECT_EQ(ZBufferCreate(-2, 3, 0), nullptr);
  // A new size clears; 0 x 0 frees both arrays.
  ASSERT_EQ(ZBufferResize(zb_, 30, 2, 0), 1);
  EXPECT_EQ(zb_->pixel_count, 60u);
  EXPECT_EQ(zb_->byte_size, 120u);
  EXPECT_EQ(zb_->edge_size, 4u * 30);
  EXPECT_EQ(zb_->max_depth, 65536);
  EXPECT_EQ(Depth(29, 1), 0);
  ASSERT_EQ(ZBufferResize(zb_, 0, 0, 0), 1);
  EXPECT_EQ(zb_->depth, nullptr);
  EXPECT_EQ(zb_->edge_table, nullptr);
  EXPECT_EQ(zb_->byte_size + zb_->pixel_count + zb_->edge_size, 0u);
}

TEST_F(ZBufferTest, LineIncludesBothEndsAndInterpolatesDepth) {
  DevPoint p0 = P(2, 2, 10), p1 = P(2, 2, 10);
  ZLine(zb_, &p0, &p1, &a_);
  ASSERT_EQ(hits_.size(), 1u);
  hits_.clear();
  // x-major, drawn from right to left: still the same pixels.
  p0 = P(10, 1, 100);
  p1 = P(0, 4, 0);
  ZLine(zb_, &p0, &p1, &a_);
  ASSERT_EQ(hits_.size(), 11u);
  EXPECT_EQ(hits_.front().x, 0);
  EXPECT_EQ(hits_.front().y, 4);
  EXPECT_EQ(hits_.front().z, 0);
  EXPECT_EQ(hits_.back().x, 10);
  EXPECT_EQ(hits_.back().y, 1);
  EXPECT_EQ(hits_.back().z, 100);
  for (size_t i = 0; i < hits_.size(); i++) EXPECT_EQ(hits_[i].z, static_cast<int>(i) * 10);
  // y-major: one pixel per row.
  hits_.clear();
  p0 = P(3, 0);
  p1 = P(5, 9);
  ZLine(zb_, &p0, &p1, &a_);
  ASSERT_EQ(hits_.size(), 10u);
  for (int i = 0; i < 10; i++) EXPECT_EQ(hits_[i].y, i);
}

TEST_F(ZBufferTest, TriangleLeavesTheRowOfItsLowestVertex) {
  const DevPoint v[3] = {P(0, 0), P(4, 0), P(0, 4)};
  // Every order of the vertices fills the same cells.
  const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const auto &o : orders) {
    hits_.clear();
    ZTriangleFlat(zb_, &v[o[0]], &v[o[1]], &v[o[2]], &a_);
    std::set<std::pair<int, int>> expected;
    for (int y = 0; y < 4; y++)
      for (int x = 0; x <= 4 - y; x++) expected.insert({x, y});
    EXPECT_EQ(Cells(), expected) << o[0] << o[1] << o[2];
    EXPECT_EQ(hits_.size(), 14u);
  }
}

TEST_F(ZBufferTest, DegenerateTrianglesFillNothingButDrawTheirEdges) {
  const DevPoint row[3] = {P(1, 2, 10), P(5, 2, 10), P(9, 2, 10)};
  const DevPoint slant[3] = {P(0, 0, 10), P(2, 2, 10), P(4, 4, 10)};
  for (const DevPoint *v : {row, slant}) {
    hits_.clear();
    ZTriangleFlat(zb_, &v[0], &v[1], &v[2], &a_);
    DevColor c[3] = {a_, a_, a_};
    ZTriangleGouraud(zb_, &v[0], &v[1], &v[2], &c[0], &c[1], &c[2]);
    EXPECT_TRUE(hits_.empty());
    ZTriangleEdges(zb_, &v[0], &v[1], &v[2], &a_, DevEDGE_13);
    EXPECT_EQ(hits_.size(), v == row ? 9u : 5u);
    for (const Hit &h : hits_) EXPECT_EQ(h.z, 10);
  }
}

// Edges lie one unit in front of their face and so are drawn over it.
TEST_F(ZBufferTest, EdgesWinOverTheirOwnFace) {
  const DevPoint v[3] = {P(1, 1, 300), P(12, 2, 300), P(3, 10, 300)};
  ZTriangleFlat(zb_, &v[0], &v[1], &v[2], &a_);
  hits_.clear();
  ZTriangleEdges(zb_, &v[0], &v[1], &v[2], &b_, DevEDGE_12 | DevEDGE_13 | DevEDGE_23);
  ASSERT_FALSE(hits_.empty());
  for (const Hit &h : hits_) {
    EXPECT_EQ(h.z, 301);
    EXPECT_EQ(h.tag, 2);
  }
  EXPECT_EQ(Depth(1, 1), 301);
  // The mask follows the vertices through the sort: only the edge from
  // (12, 2) to (3, 10) of this order.
  hits_.clear();
  ZTriangleEdges(zb_, &v[2], &v[1], &v[0], &b_, DevEDGE_12);
  for (const Hit &h : hits_) EXPECT_TRUE(h.y >= 2 && h.y <= 10 && h.x >= 3) << h.x << "," << h.y;
  EXPECT_EQ(hits_.size(), 10u);
}

TEST_F(ZBufferTest, GouraudInterpolatesTheChannels) {
  Make(64, 64);
  const DevPoint v[3] = {P(0, 0, 0), P(60, 0, 600), P(0, 60, 0)};
  DevColor c[3] = {{DevVALID, 0, 0, 1000, 50}, {DevVALID, 0, 6000, 1000, 50}, {DevVALID, 0, 0, 7000, 50}};
  std::vector<DevColor> seen;
  ZBufferSetPixelHandler(
      zb_,
      [](void *client, DevPoint *p, void *data) {
        auto *s = static_cast<std::vector<DevColor> *>(client);
        DevColor c = *static_cast<DevColor *>(data);
        c.pixel = static_cast<uint32_t>(p->x << 16 | p->y);
        EXPECT_EQ(c.hue, p->z * 10);
        s->push_back(c);
      },
      &seen);
  ZTriangleGouraud(zb_, &v[0], &v[1], &v[2], &c[0], &c[1], &c[2]);
  ASSERT_FALSE(seen.empty());
  for (const DevColor &k : seen) {
    const int x = k.pixel >> 16, y = k.pixel & 0xffff;
    EXPECT_EQ(k.flags, DevVALID);
    EXPECT_NEAR(k.hue, x * 100, 1);
    EXPECT_NEAR(k.value, 1000 + y * 100, 1);
    EXPECT_EQ(k.saturation, 50);
  }
}

// A four-byte picture cell of a colour record.
void Encode(void *, const DevColor *c, unsigned char *out) {
  out[0] = static_cast<unsigned char>(c->hue);
  out[1] = static_cast<unsigned char>(c->value);
  out[2] = static_cast<unsigned char>(c->saturation);
  out[3] = 0xee;
}

// A span of Gouraud colours, one Encode of each cell that passed.
void EncodeSpan(void *, const double first[3], const double step[3], int count,
                const unsigned char *pass, unsigned char *out) {
  double c[3] = {first[0], first[1], first[2]};
  for (int n = 0; n < count; n++) {
    if (pass[n]) {
      const DevColor k = {DevVALID, 0, static_cast<int32_t>(c[0]), static_cast<int32_t>(c[1]),
                          static_cast<int32_t>(c[2])};
      unsigned char four[4];
      Encode(nullptr, &k, four);
      memcpy(out + 3 * n, four, 3);
    }
    for (int i = 0; i < 3; i++) c[i] += step[i];
  }
}

// The pixel handler writes each pixel's encoded colour into the picture of
// four bytes a cell.
void HandlerWritesInto(ZBuffer zb, std::vector<unsigned char> *picture) {
  ZBufferSetPixelHandler(
      zb,
      [](void *client, DevPoint *p, void *data) {
        auto *pixels = static_cast<std::vector<unsigned char> *>(client);
        Encode(nullptr, static_cast<DevColor *>(data), pixels->data() + p->xy_offset * 4);
      },
      picture);
}

// The device picture path writes the same cells and depths as the pixel
// handler would, for flat and Gouraud triangles, inside and at the edges.
// For pictures of three and four bytes a pixel, and with Gouraud spans
// handed over whole; the random depths make rows that pass in some cells
// and not in others, and in the narrow buffer the groups of eight cells
// run into the buffer's end.
TEST_F(ZBufferTest, DevicePictureGetsThePixelsOfTheHandler) {
  struct Case {
    int w, h, stride;
    bool spans;
  } cases[] = {{40, 30, 3, false}, {40, 30, 4, false}, {40, 30, 3, true},
               {100, 60, 3, true}, {100, 60, 4, false}, {6, 5, 3, true}, {6, 5, 4, false}};
  for (const Case &c : cases) {
    const int w = c.w, h = c.h, stride = c.stride;
    SCOPED_TRACE(testing::Message() << w << "x" << h << " stride " << stride << " spans " << c.spans);
    ZBuffer plain = ZBufferCreate(w, h, 0), fast = ZBufferCreate(w, h, 0);
    std::vector<unsigned char> by_handler(w * h * 4, 0), by_raster(w * h * stride, 0);
    HandlerWritesInto(plain, &by_handler);
    // The colour procedure writes one cell of the picture.
    ZColorProc encode = stride == 4 ? Encode : [](void *, const DevColor *k, unsigned char *out) {
      unsigned char four[4];
      Encode(nullptr, k, four);
      memcpy(out, four, 3);
    };
    ZBufferSetRaster(fast, by_raster.data(), stride, encode, nullptr);
    if (c.spans) ZBufferSetRasterSpan(fast, EncodeSpan);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> px(0, w - 1), py(0, h - 1), pz(0, 65535), pc(0, 255);
    for (int n = 0; n < 300; n++) {
      DevPoint v[3];
      DevColor k[3];
      for (int i = 0; i < 3; i++) {
        v[i] = P(px(rng), py(rng), pz(rng));
        k[i] = {DevVALID, 0, pc(rng), pc(rng), pc(rng)};
      }
      // Some lie in a plane of one depth, some have one depth along x.
      if (n % 3 == 0) v[1].z = v[2].z = v[0].z;
      if (n % 5 == 0)
        v[1].z = v[0].z + (v[1].y - v[0].y) * 7, v[2].z = v[0].z + (v[2].y - v[0].y) * 7;
      // Some keep hue and saturation over the whole triangle.
      if (n % 4 == 0) k[1].hue = k[2].hue = k[0].hue, k[1].saturation = k[2].saturation = k[0].saturation;
      for (ZBuffer zb : {plain, fast}) {
        if (n % 2)
          ZTriangleFlat(zb, &v[0], &v[1], &v[2], &k[0]);
        else
          ZTriangleGouraud(zb, &v[0], &v[1], &v[2], &k[0], &k[1], &k[2]);
      }
    }
    for (int i = 0; i < w * h; i++)
      for (int b = 0; b < stride; b++)
        ASSERT_EQ(by_handler[i * 4 + b], by_raster[i * stride + b]) << i;
    for (int i = 0; i < w * h; i++) ASSERT_EQ(plain->depth[i], fast->depth[i]) << i;
    int drawn = 0;
    for (int i = 0; i < w * h; i++) drawn += plain->depth[i] != 0;
    EXPECT_GT(drawn, w * h / 2);
    ZBufferFree(plain);
    ZBufferFree(fast);
  }
}

// Triangles of one depth into a picture of three bytes a cell (drawn by
// groups of cells, the small ones tested against the edges, the wider ones
// span by span) give the cells and colours of the pixel handler: tiny ones,
// slivers, edges of every slope, vertices on the buffer's borders and in
// its last cells, and equal depths, where the later triangle wins.
TEST_F(ZBufferTest, LevelTrianglesGetThePixelsOfTheHandler) {
  const int w = 77, h = 23;
  ZBuffer plain = ZBufferCreate(w, h, 0), fast = ZBufferCreate(w, h, 0);
  std::vector<unsigned char> by_handler(w * h * 4, 0), by_raster(w * h * 3, 0);
  HandlerWritesInto(plain, &by_handler);
  ZBufferSetRaster(
      fast, by_raster.data(), 3,
      [](void *, const DevColor *k, unsigned char *out) {
        unsigned char four[4];
        Encode(nullptr, k, four);
        memcpy(out, four, 3);
      },
      nullptr);
  std::vector<std::vector<DevPoint>> tris = {
      {P(0, 0), P(4, 0), P(0, 4)},          {P(0, 0), P(1, 1), P(0, 2)},
      {P(5, 5), P(6, 5), P(5, 6)},          {P(0, 0), P(30, 1), P(36, 2)},
      {P(2, 0), P(3, 22), P(4, 22)},        {P(36, 22), P(30, 22), P(36, 15)},
      {P(36, 0), P(0, 22), P(36, 22)},      {P(10, 3), P(10, 3), P(12, 9)},
      {P(76, 0), P(0, 22), P(76, 22)},      {P(76, 22), P(40, 22), P(76, 1)},
      {P(1, 4), P(8, 4), P(20, 4)},         {P(3, 3), P(6, 6), P(9, 9)},
      {P(20, 10), P(7, 13), P(35, 16)},     {P(20, 10), P(35, 16), P(7, 13)},
      {P(0, 10), P(36, 10), P(18, 11)},     {P(18, 0), P(17, 22), P(19, 22)},
      {P(14, 2), P(2, 7), P(8, 20)},        {P(33, 5), P(35, 21), P(36, 6)}};
  std::mt19937 rng(11);
  const int reach[] = {0, 1, 2, 3, 5, 8, 12, 20, 30, 60};
  for (int n = 0; n < 3000; n++) {
    const int r = reach[n % 10];
    std::uniform_int_distribution<int> cx(0, w - 1), cy(0, h - 1), off(-r, r);
    const int x = cx(rng), y = cy(rng);
    std::vector<DevPoint> t;
    for (int i = 0; i < 3; i++)
      t.push_back(P(std::clamp(x + off(rng), 0, w - 1), std::clamp(y + off(rng), 0, h - 1)));
    tris.push_back(t);
  }
  for (size_t n = 0; n < tris.size(); n++) {
    DevColor k = {DevVALID, 0, static_cast<int>(n % 251), static_cast<int>(n / 251),
                  static_cast<int>(n % 7)};
    for (DevPoint &p : tris[n]) p.z = 300 + static_cast<int>(n % 3) - 1;
    for (ZBuffer zb : {plain, fast}) ZTriangleFlat(zb, &tris[n][0], &tris[n][1], &tris[n][2], &k);
  }
  for (int i = 0; i < w * h; i++) {
    for (int b = 0; b < 3; b++) ASSERT_EQ(by_handler[i * 4 + b], by_raster[i * 3 + b]) << i;
    ASSERT_EQ(plain->depth[i], fast->depth[i]) << i;
  }
  ZBufferFree(plain);
  ZBufferFree(fast);
}

TEST_F(ZBufferTest, TestAndStoreDepth) {
  DevPoint p = P(2, 3, 40);
  ZBufferStoreDepth(zb_, &p);
  EXPECT_EQ(Depth(2, 3), 40);
  DevPoint q = P(2, 3, 50);
  EXPECT_EQ(ZBufferTestDepth(zb_, &q), 1);
  EXPECT_EQ(q.z, 40);
  DevPoint r = P(2, 3, 39);
  EXPECT_EQ(ZBufferTestDepth(zb_, &r), 0);
  EXPECT_TRUE(hits_.empty());
}

TEST_F(ZBufferTest, DefaultErrorHandlerEndsWithStatus99) {
  EXPECT_EXIT(zb_->error_handler(zb_->error_client, 4, "boom"), testing::ExitedWithCode(99),
              "Error: #4; boom");
}

}  // namespace
