// zelv_bench's check that both sides lit the sphere alike: the library's
// lit sphere passes beside the peer's, and a sphere of the same pixels that
// is unlit, or lit from the other side, fails, though it covers the same
// pixels.
#include "bench/litgate.h"

#include <sstream>
#include <string>
#include <vector>

#include "bench/litpeer.h"
#include "bench/litsphere.h"
#include "support/xtest.h"

namespace {

// 71 x 71 cells, 9,940 triangles: the smallest sphere of the bench.
const int kCells = 71;

// The peer's picture of the sphere's first frame, lit as the library
// lights it or, flipped, from the other side.
std::vector<unsigned char> PeerFrame(bool flipped) {
  litsphere::LitPeer peer(kCells, flipped);
  if (!peer.ok || !peer.Bind()) return {};
  peer.Frame();
  return peer.buffer;
}

litgate::Picture RgbaPicture(const std::vector<unsigned char> &buffer) {
  return litgate::RgbaPicture(buffer, litsphere::kWidth, litsphere::kHeight);
}

class LitGate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    quontest::App();  // the library's warnings go to an application context
    shade_ = new std::string(litsphere::OneFrame("SHADE", kCells));
    peer_ = new std::vector<unsigned char>(PeerFrame(false));
  }
  static void TearDownTestSuite() {
    delete shade_;
    delete peer_;
    shade_ = nullptr;
    peer_ = nullptr;
  }
  void SetUp() override {
    ASSERT_FALSE(peer_->empty()) << "no OSMesa context or no lighting shader";
    quon_ = litgate::PpmPicture(*shade_);
    ASSERT_NE(quon_.pixels, nullptr);
    peer_light_ = litgate::SphereLight(RgbaPicture(*peer_));
  }
  // Whether a picture of the library's passes beside the peer's; why not.
  bool Passes(const litgate::Picture &p, std::string *why) const {
    return litgate::SameLight(litgate::SphereLight(p), peer_light_, why);
  }
  static std::string *shade_;
  static std::vector<unsigned char> *peer_;
  litgate::Picture quon_;
  litgate::Light peer_light_;
};

std::string *LitGate::shade_ = nullptr;
std::vector<unsigned char> *LitGate::peer_ = nullptr;

TEST_F(LitGate, TheLibrarysLitSphereHasThePeersLight) {
  std::string why;
  EXPECT_TRUE(Passes(quon_, &why)) << why;
  EXPECT_LE(litgate::Differing(quon_, RgbaPicture(*peer_)), litgate::kDifferingLimit);
  // The light goes from a child process to the driver as text.
  const litgate::Light light = litgate::SphereLight(quon_);
  std::istringstream text(litgate::LightText(light));
  litgate::Light read;
  ASSERT_TRUE(litgate::ReadLight(text, &read));
  EXPECT_EQ(read.covered, light.covered);
  EXPECT_LE(litgate::MostApart(read, light), 0.01);
}

// FILLED draws the sphere in its one colour: the same pixels, no light.
TEST_F(LitGate, AnUnlitSphereOfTheSamePixelsFails) {
  const std::string image = litsphere::OneFrame("FILLED", kCells);
  const litgate::Picture unlit = litgate::PpmPicture(image);
  ASSERT_NE(unlit.pixels, nullptr);
  const litgate::Light light = litgate::SphereLight(unlit);
  EXPECT_EQ(light.covered, litgate::SphereLight(quon_).covered);
  std::string why;
  EXPECT_FALSE(Passes(unlit, &why));
  EXPECT_NE(why.find("grey levels"), std::string::npos) << why;
  EXPECT_GT(litgate::Differing(unlit, RgbaPicture(*peer_)), litgate::kDifferingLimit);
}

// The library's picture upside down is its sphere lit from below; the
// peer's lit from the other side fails beside the library's too.
TEST_F(LitGate, ASphereLitFromTheOtherSideFails) {
  litgate::Picture below = quon_;
  below.bottom_up = true;
  std::string why;
  EXPECT_FALSE(Passes(below, &why));
  EXPECT_NE(why.find("grey levels"), std::string::npos) << why;
  EXPECT_GT(litgate::Differing(below, RgbaPicture(*peer_)), litgate::kDifferingLimit);

  const std::vector<unsigned char> flipped = PeerFrame(true);
  ASSERT_FALSE(flipped.empty());
  EXPECT_FALSE(litgate::SameLight(litgate::SphereLight(quon_),
                                  litgate::SphereLight(RgbaPicture(flipped)), &why));
}

// A picture of nothing, or of other pixels, fails on its coverage.
TEST_F(LitGate, OtherCoverageFails) {
  std::vector<unsigned char> white(static_cast<size_t>(litsphere::kWidth) * litsphere::kHeight * 3,
                                   255);
  litgate::Picture empty;
  empty.pixels = white.data();
  empty.width = litsphere::kWidth;
  empty.height = litsphere::kHeight;
  std::string why;
  EXPECT_FALSE(Passes(empty, &why));
  EXPECT_NE(why.find("covers 0 pixels"), std::string::npos) << why;
}

}  // namespace
