// The drawing front end against a recording device: creation attributes,
// buffer capacities and flush points, foreground attributes, texts, fonts,
// markers and the flushes of a pass.
#include "scene3d/ScDraw.h"

#include <functional>
#include <string>

#include "recdev.h"
#include "scene_test_util.h"

namespace {

using namespace zelv;
using scenetest::ArgOf;
using scenetest::Ops;
using scenetest::RecClassRec;
using scenetest::RecEvent;
using scenetest::RecLog;

// Each component gives its minimum, maximum, first and last value. The last two are fractions that
// are sent scaled to 65535.
const ScColorTable kTable = {16, {1, 8, 0.0, 0.75}, {1, 2, 0.5, 1.0}, {1, 4, 0.25, 1.0}};

// The three device classes are replaced by one recording class, so each call that reaches a device
// becomes an entry in RecLog. The class pointers are globals, so TearDown puts the old ones back
// for other tests.
class ScDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_[0] = devXwClass;
    saved_[1] = devEpsClass;
    saved_[2] = devPpmClass;
    devXwClass = devEpsClass = devPpmClass = &RecClassRec();
    RecLog().clear();
  }
  void TearDown() override {
    if (dev_) ScDrawDestroy(dev_);
    devXwClass = saved_[0];
    devEpsClass = saved_[1];
    devPpmClass = saved_[2];
  }
  // A device of the target, reset for a pass; the log then starts empty.
  void StartPass(int target = ScTARGET_X, int dimension = 3) {
    ScDrawInfo info{};
    info.target = target;
    int foreground = -1;
    dev_ = ScDrawCreate(&info, &foreground, &size_, &kTable);
    ASSERT_NE(dev_, nullptr);
    // The foreground value 40000 given here is what later tests expect with each foreground
    // colour. The log is cleared afterwards, so creation and reset do not show up in a test's own
    // events.
    ScDrawReset(dev_, target, dimension, 40000, 2, &size_);
    RecLog().clear();
  }
  DevClass saved_[3];
  Dev dev_ = nullptr;
  ScSize size_ = {400, 200};
};

TEST_F(ScDrawTest, CreationSendsTheTargetsAttributes) {
  // X draws white on black, the file targets black on white, hence the opposite background and
  // foreground values. A transform id of 0 means that the case has no such attribute to check.
  struct Case {
    int target;
    int own_id;  // the stream or display id
    int background_value, foreground;
    int transform_id, transform;
  } cases[] = {
      {ScTARGET_X, xwDisplay, 0, 65535, 0, 0},
      {ScTARGET_EPS, psStream, 65535, 0, psTransformXY, 1},
      {ScTARGET_PPM, ppmStream, 65535, 0, ppmTransformXY, 0},
  };
  for (const Case &c : cases) {
    RecLog().clear();
    ScDrawInfo info{};
    info.target = c.target;
    // The stream is only a recognisable value, not an open file. The X case expects the same
    // 0x1234 under xwDisplay.
    info.stream = reinterpret_cast<FILE *>(0x1234);
    info.window = 77;
    int foreground = -1;
    Dev dev = ScDrawCreate(&info, &foreground, &size_, &kTable);
    ASSERT_NE(dev, nullptr);
    EXPECT_EQ(foreground, c.foreground);
    // Everything must arrive in a single event, the creation itself, with no separate set call
    // after it.
    ASSERT_EQ(RecLog().size(), 1u);
    const RecEvent &e = RecLog()[0];
    EXPECT_EQ(ArgOf(e, c.own_id), 0x1234) << c.target;
    if (c.target == ScTARGET_X) {
      EXPECT_EQ(ArgOf(e, xwWindow), 77);
    }
    if (c.transform_id) {
      EXPECT_EQ(ArgOf(e, c.transform_id), c.transform);
    }
    EXPECT_EQ(ArgOf(e, devWidth), 400);
    EXPECT_EQ(ArgOf(e, devHeight), 200);
    EXPECT_EQ(ArgOf(e, devBackgroundHue), 0);
    EXPECT_EQ(ArgOf(e, devBackgroundSat), 0);
    EXPECT_EQ(ArgOf(e, devBackgroundVal), c.background_value);
    // Colour space: maxima under 13/17/21, minima under 14/18/22.
    const int space[12] = {8, 1, 0, 49151, 2, 1, 32768, 65535, 4, 1, 16384, 65535};
    // Each group of four is maximum, minimum, first and last. The fractions are rounded to the
    // nearest: 0.75 * 65535 = 49151.25 gives 49151, 0.5 gives 32768 from 32767.5, and 0.25 gives
    // 16384 from 16383.75.
    for (int i = 0; i < 12; i++) EXPECT_EQ(ArgOf(e, 13 + i), space[i]) << "id " << 13 + i;
    EXPECT_EQ(dev->generic.hue_max, 8);
    EXPECT_EQ(dev->generic.hue_min, 1);
    // The target saturation is the last value of the saturation range, here 1.0. The next test
    // shows it following that value to 0 and to 32768.
    EXPECT_EQ(ScDrawTargetSaturation(), 65535);
    ScDrawDestroy(dev);
  }
}

TEST_F(ScDrawTest, HueRangeIsSentInOrder) {
  ScColorTable table = kTable;
  // The first hue lies above the last, so the two are exchanged when sent: 0.25 arrives as first
  // (16384) and 0.75 as last (49151).
  table.hue.first = 0.75;
  table.hue.last = 0.25;
  table.saturation.first = 1.0;
  table.saturation.last = 0.0;
  ScDrawInfo info{};
  info.target = ScTARGET_PPM;
  int foreground;
  dev_ = ScDrawCreate(&info, &foreground, &size_, &table);
  EXPECT_EQ(dev_->generic.hue_first, 16384);
  EXPECT_EQ(dev_->generic.hue_last, 49151);
  // Saturation and value keep their order.
  EXPECT_EQ(dev_->generic.sat_first, 65535);
  EXPECT_EQ(dev_->generic.sat_last, 0);
  EXPECT_EQ(ScDrawTargetSaturation(), 0);
  // Recolouring sends the same exchange.
  table.hue.first = 1.0;
  table.hue.last = 0.5;
  table.saturation.last = 0.5;
  RecLog().clear();
  ScDrawSetColors(dev_, &table);
  EXPECT_EQ(dev_->generic.hue_first, 32768);
  EXPECT_EQ(dev_->generic.hue_last, 65535);
  EXPECT_EQ(ScDrawTargetSaturation(), 32768);
  EXPECT_EQ(Ops(), (std::vector<std::string>{"clear", "refresh", "set"}));
}

TEST_F(ScDrawTest, UnknownTargetWarnsAndGivesNull) {
  ScDrawInfo info{};
  info.target = 4;
  int foreground = -1;
  // Reading the captured text also ends the capture, so the second attempt below has to start its
  // own.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ScDrawCreate(&info, &foreground, &size_, &kTable), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "scene warning: ScDrawCreate: Raster - Ausgabe nicht verfuegbar\n");
  // A target whose class is missing warns the same way.
  devPpmClass = nullptr;
  // TearDown restores the class pointer that was set to null for this half of the test.
  info.target = ScTARGET_PPM;
  testing::internal::CaptureStderr();
  EXPECT_EQ(ScDrawCreate(&info, &foreground, &size_, &kTable), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "scene warning: ScDrawCreate: Raster - Ausgabe nicht verfuegbar\n");
}

TEST_F(ScDrawTest, ResetSetsTheBufferModeOrCopiesAndClears) {
  // For X and PPM the dimension decides: 1 switches the 2D buffer off, 2 or 3 switches it on. EPS
  // ignores the dimension and gets the number of copies passed to ScDrawReset, 5.
  struct Case {
    int target, dimension, id, value;
  } cases[] = {
      {ScTARGET_X, 1, xwUse2DBuffer, 0},   {ScTARGET_X, 3, xwUse2DBuffer, 1},
      {ScTARGET_PPM, 1, xwUse2DBuffer, 0}, {ScTARGET_PPM, 2, xwUse2DBuffer, 1},
      {ScTARGET_EPS, 1, psCopies, 5},      {ScTARGET_EPS, 3, psCopies, 5},
  };
  for (const Case &c : cases) {
    ScDrawInfo info{};
    info.target = c.target;
    int foreground;
    Dev dev = ScDrawCreate(&info, &foreground, &size_, &kTable);
    RecLog().clear();
    ScDrawReset(dev, c.target, c.dimension, 0, 5, &size_);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"set", "clear"})) << c.target;
    ASSERT_EQ(RecLog()[0].args.size(), 1u);
    EXPECT_EQ(RecLog()[0].args[0].first, c.id) << c.target << "/" << c.dimension;
    EXPECT_EQ(RecLog()[0].args[0].second, c.value) << c.target << "/" << c.dimension;
    EXPECT_EQ(ScDrawActiveDevice(), dev);
    ScDrawDestroy(dev);
    // Destroying the active device also clears the active pointer, so no later flush can reach the
    // dead device.
    EXPECT_EQ(ScDrawActiveDevice(), nullptr);
  }
}

// A producer writes one record of a buffer as the renderer's producers do.
template <typename Buffer>
void Produce(Buffer &buf, void (*flush)()) {
  buf.rec[buf.count] = {};
  buf.count++;
  // The check follows the increment, so the record that fills the buffer triggers the flush itself
  // and the next producer finds room. With a capacity of 1000 this happens at a count of 1000,
  // never later.
  if (buf.count > buf.kCapacity - 1) flush();
}

TEST_F(ScDrawTest, BuffersFlushWhenFull) {
  struct Case {
    const char *name;
    // kind is the number under which the device records the draw. Red and green markers have
    // separate buffers but the same kind, so the count function tells them apart.
    int capacity, kind;
    std::function<void()> produce;
    std::function<int()> count;
  } cases[] = {
      {"tria", 1000, 0, [] { Produce(_bufTria, _FlushTria); }, [] { return _bufTria.count; }},
      {"flat", 1000, 1, [] { Produce(_bufFlat, _FlushFlat); }, [] { return _bufFlat.count; }},
      {"3d lines", 1000, 3, [] { Produce(_buf3dLine, _Flush3dLine); },
       [] { return _buf3dLine.count; }},
      {"points", 2000, 4, [] { Produce(_bufPoint, _FlushPoint); }, [] { return _bufPoint.count; }},
      {"segments", 2500, 7, [] { Produce(_buf2dLine, _Flush2dLine); },
       [] { return _buf2dLine.count; }},
      {"2d markers red", 16383, 9,
       [] {
         VxPoint2d p = {1, 2};
         ScDrawMarker2d(&p, 1);
       },
       [] { return _buf2dMarkerR.count; }},
      {"2d markers green", 16383, 9,
       [] {
         VxPoint2d p = {1, 2};
         ScDrawMarker2d(&p, 0);
       },
       [] { return _buf2dMarkerG.count; }},
      {"3d markers red", 3276, 5,
       [] {
         VxPoint3d p = {1, 2, 3};
         ScDrawMarker3d(&p, 1);
       },
       [] { return _buf3dMarkerR.count; }},
      {"3d markers green", 3276, 5,
       [] {
         VxPoint3d p = {1, 2, 3};
         ScDrawMarker3d(&p, 0);
       },
       [] { return _buf3dMarkerG.count; }},
      {"texts", 63, 8,
       [] {
         VxPoint2d p = {1, 2};
         ScFontSpec f = {2, 12, 0};
         ScDrawText("t", &p, 5, &f);
       },
       [] { return _bufText.count; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StartPass();
    // One record short of the capacity, the buffer must still hold everything.
    for (int i = 0; i < c.capacity - 1; i++) c.produce();
    EXPECT_EQ(c.count(), c.capacity - 1);
    int draws = 0;
    // Empty draws are left out, because the first text sets its font and flushes the still empty
    // text buffer before it.
    for (const RecEvent &e : RecLog()) draws += e.op == "draw" && e.count > 0;
    EXPECT_EQ(draws, 0);
    c.produce();
    EXPECT_EQ(c.count(), 0);
    ASSERT_FALSE(RecLog().empty());
    EXPECT_EQ(RecLog().back().op, "draw");
    EXPECT_EQ(RecLog().back().kind, c.kind);
    EXPECT_EQ(RecLog().back().count, c.capacity);
    // Each case gets its own device; the pointer is nulled so that TearDown does not destroy it a
    // second time.
    ScDrawDestroy(dev_);
    dev_ = nullptr;
  }
}

TEST_F(ScDrawTest, ForegroundIsSetBeforeTheFlushesThatUseIt) {
  struct Case {
    void (*flush)();
    int kind;
    // Red markers use hue 0 and green ones 21845, a third of 65535, both fully saturated. The
    // other flushes that set a foreground use hue and saturation 0, a pure grey.
    int hue, saturation;  // -1: no foreground set
  } cases[] = {
      {_Flush2dLine, 7, 0, 0},
      {_Flush3dLine, 3, -1, -1},
      {_FlushPoint, 4, -1, -1},
      {_FlushFlat, 1, 0, 0},
      {_FlushTria, 0, 0, 0},
      {_Flush2dMarkerR, 9, 0, 65535},
      {_Flush2dMarkerG, 9, 21845, 65535},
      {_Flush3dMarkerR, 5, 0, 65535},
      {_Flush3dMarkerG, 5, 21845, 65535},
      {_FlushText, 8, 0, 0},
  };
  StartPass();
  for (const Case &c : cases) {
    RecLog().clear();
    c.flush();
    const auto &log = RecLog();
    if (c.hue < 0) {
      // Lines in 3D and points do not use the foreground, so the draw is the only event.
      ASSERT_EQ(log.size(), 1u) << c.kind;
    } else {
      // The foreground is a state of the device, so it has to be set before the draw it is meant
      // for.
      ASSERT_EQ(log.size(), 2u) << c.kind;
      EXPECT_EQ(log[0].op, "set");
      EXPECT_EQ(ArgOf(log[0], devForegroundHue), c.hue) << c.kind;
      EXPECT_EQ(ArgOf(log[0], devForegroundSat), c.saturation) << c.kind;
      EXPECT_EQ(ArgOf(log[0], devForegroundVal), 40000) << c.kind;
    }
    EXPECT_EQ(log.back().op, "draw");
    EXPECT_EQ(log.back().kind, c.kind);
    EXPECT_EQ(log.back().count, 0);  // an empty buffer is drawn too
  }
}

TEST_F(ScDrawTest, LongTextIsCut) {
  StartPass();
  const std::string text(2000, 'x');
  // 70000 becomes 70000 - 65536 = 4464, and -1 becomes 65535.
  VxPoint2d p = {70000, -1};  // only the low 16 bits are kept
  ScFontSpec font = {1, 10, 0};
  ScDrawText(text.c_str(), &p, 9, &font);
  ScDrawText("", &p, 9, &font);  // buffers nothing
  EXPECT_EQ(_bufText.count, 1);
  ScDrawFlushBuffers();
  const RecEvent &e = RecLog().back();
  EXPECT_EQ(e.kind, DevTEXTS);
  EXPECT_EQ(e.count, 1);
  // At most 1023 characters of a text are kept; the rest is dropped without a warning.
  EXPECT_EQ(e.first_text, text.substr(0, 1023));
  EXPECT_EQ(e.values, (std::vector<int>{70000 & 0xffff, 0xffff, 0x33}));
}

TEST_F(ScDrawTest, GravityGivesTheAlignment) {
  // For 1 to 9 the first hex digit is (gravity - 1) % 3 + 1 and the second (gravity - 1) / 3 + 1:
  // gravity 6 gives 3 and 2, so 0x32. Values outside that range, tried with 0 and 10, get 0x22
  // like gravity 5.
  const int expected[] = {0x22, 0x11, 0x21, 0x31, 0x12, 0x22, 0x32, 0x13, 0x23, 0x33, 0x22};
  StartPass();
  ScFontSpec font = {1, 10, 0};
  VxPoint2d p = {1, 1};
  for (int gravity = 0; gravity <= 10; gravity++) {
    ScDrawText("g", &p, gravity, &font);
    EXPECT_EQ(_bufText.rec[_bufText.count - 1].alignment, expected[gravity]) << gravity;
  }
}

TEST_F(ScDrawTest, FontIds) {
  // In families 1 to 3 the id is 4 * (family - 1) plus the style, with styles 1 and 2 exchanged:
  // family 2, style 1 gives 4 + 2 = 6. Style 7 counts as 0. Family 4 has the single id 12, and the
  // unknown families 0 and 5 give 4 whatever the style.
  struct Case {
    int family, style, id;
  } cases[] = {
      {1, 0, 0},  {1, 1, 2},  {1, 2, 1},  {1, 3, 3}, {1, 7, 0},  {2, 0, 4},
      {2, 1, 6},  {2, 2, 5},  {2, 3, 7},  {3, 0, 8}, {3, 1, 10}, {3, 2, 9},
      {3, 3, 11}, {4, 0, 12}, {4, 3, 12}, {0, 1, 4}, {5, 3, 4},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ScDrawFontId(c.family, c.style), c.id) << c.family << "/" << c.style;
}

TEST_F(ScDrawTest, FontIsSetOnlyOnChange) {
  StartPass();
  VxPoint2d p = {1, 1};
  ScFontSpec font = {3, 12, 1};
  ScDrawText("a", &p, 1, &font);
  ScDrawText("b", &p, 1, &font);
  // The first text flushes the (empty) text buffer and sets the font.
  EXPECT_EQ(Ops(), (std::vector<std::string>{"set", "draw8/0", "set"}));
  // Family 3 with style 1 gives id 10; the middle member of the font is its size.
  EXPECT_EQ(ArgOf(RecLog()[2], devFontID), 10);
  EXPECT_EQ(ArgOf(RecLog()[2], devFontSize), 12);
  RecLog().clear();
  font.size = 14;  // a change of size alone
  // The two waiting texts must be drawn before the new font is set, or they would appear in size
  // 14. This explains the order of set (foreground), draw and set (font).
  ScDrawText("c", &p, 1, &font);
  EXPECT_EQ(Ops(), (std::vector<std::string>{"set", "draw8/2", "set"}));
  EXPECT_EQ(ArgOf(RecLog()[2], devFontID), 10);
  EXPECT_EQ(ArgOf(RecLog()[2], devFontSize), 14);
  // A new pass forgets the font.
  ScDrawReset(dev_, ScTARGET_X, 3, 0, 1, &size_);
  RecLog().clear();
  ScDrawText("d", &p, 1, &font);
  EXPECT_EQ(Ops(), (std::vector<std::string>{"set", "draw8/0", "set"}));
}

TEST_F(ScDrawTest, FlushRefreshesOnlyAfterDrawingOrWhenForced) {
  StartPass();
  EXPECT_EQ(ScDrawFlush(0), 0);
  EXPECT_TRUE(Ops().empty());
  // The argument 1 forces a refresh although nothing was drawn, and the return value tells whether
  // a refresh took place.
  EXPECT_EQ(ScDrawFlush(1), 1);
  EXPECT_EQ(Ops(), (std::vector<std::string>{"refresh"}));
  // Something drawn by a step is refreshed at the end of the pass.
  RecLog().clear();
  Produce(_bufPoint, _FlushPoint);
  ScDrawFlushBuffers();
  // ScDrawFlushBuffers leaves a mark that something was drawn. This flush finds the buffers empty
  // but refreshes because of that mark.
  EXPECT_EQ(ScDrawFlush(0), 1);
  EXPECT_EQ(Ops(), (std::vector<std::string>{"draw4/1", "refresh"}));
  // A flush that a full buffer triggers does not count as drawn.
  RecLog().clear();
  // The 2000th point makes Produce call _FlushPoint directly, which empties the buffer without
  // setting the drawn mark.
  for (int i = 0; i < 2000; i++) Produce(_bufPoint, _FlushPoint);
  EXPECT_EQ(ScDrawFlush(0), 0);
}

TEST_F(ScDrawTest, SegmentsWaitForTheFinalFlushAndComeFirst) {
  StartPass();
  Produce(_buf2dLine, _Flush2dLine);
  Produce(_bufTria, _FlushTria);
  VxPoint2d p = {3, 4};
  ScDrawMarker2d(&p, 0);
  ScFontSpec font = {2, 12, 0};
  ScDrawText("t", &p, 1, &font);
  RecLog().clear();
  // The segment was produced first but is left in its buffer; triangles, text and markers are
  // drawn in this fixed order, not in the order of production.
  ScDrawFlushBuffers();
  std::vector<std::string> draws;
  // The set events only carry foreground and font, so they are filtered out to compare the order
  // of the draws.
  for (const std::string &op : Ops())
    if (op != "set") draws.push_back(op);
  EXPECT_EQ(draws, (std::vector<std::string>{"draw0/1", "draw8/1", "draw9/1"}));
  EXPECT_EQ(_buf2dLine.count, 1);
  Produce(_bufFlat, _FlushFlat);
  RecLog().clear();
  // The final flush draws the waiting segments before the flat polygons, although both are
  // pending, and then refreshes.
  EXPECT_EQ(ScDrawFlush(0), 1);
  draws.clear();
  for (const std::string &op : Ops())
    if (op != "set") draws.push_back(op);
  EXPECT_EQ(draws, (std::vector<std::string>{"draw7/1", "draw1/1", "refresh"}));
}

TEST_F(ScDrawTest, SetSizeSetsClearsAndRefreshes) {
  StartPass();
  Produce(_bufPoint, _FlushPoint);
  ScDrawFlushBuffers();
  RecLog().clear();
  ScSize size = {640, 480};
  ScDrawSetSize(dev_, ScTARGET_X, &size);
  EXPECT_EQ(Ops(), (std::vector<std::string>{"set", "clear", "refresh"}));
  EXPECT_EQ(dev_->generic.width, 640);
  EXPECT_EQ(dev_->generic.height, 480);
  EXPECT_EQ(ScDrawFlush(0), 0);  // the drawn flag was cleared
}

TEST_F(ScDrawTest, FlushWithoutActiveDevice) {
  StartPass();
  ScDrawDestroy(dev_);
  dev_ = nullptr;
  // Without an active device even a forced flush does nothing and answers 0, and
  // ScDrawFlushBuffers returns quietly. The single flush functions assert a device instead.
  EXPECT_EQ(ScDrawFlush(1), 0);
  ScDrawFlushBuffers();
  EXPECT_DEATH(_FlushTria(), scenetest::AssertionText("_FlushTria", "_actDev"));
}

TEST_F(ScDrawTest, AssertionsNameTheCondition) {
  StartPass();
  ScSize bad_size = {0, 10};
  // x is within range by itself, but 65000 + 1000 = 66000 passes the limit of 65535, which applies
  // to the sum.
  ScArea bad_area = {65000, 0, 1000, 10};
  ScSize good = {10, 10};
  VxPoint2d p = {1, 1};
  ScFontSpec font = {1, 1, 1};
  int foreground;
  EXPECT_DEATH(ScDrawCreate(nullptr, &foreground, &good, &kTable),
               scenetest::AssertionText("ScDrawCreate", "info && foreground"));
  EXPECT_DEATH(ScDrawText(nullptr, &p, 1, &font),
               scenetest::AssertionText("ScDrawText", "text && position"));
  EXPECT_DEATH(ScDrawSetColors(dev_, nullptr),
               scenetest::AssertionText("ScDrawSetColors", "dev && color_table"));
  EXPECT_DEATH(
      ScDrawSetSize(dev_, 1, &bad_size),
      scenetest::AssertionText("ScDrawSetSize", "(size->width > 0) && (size->width <= 65535)"));
  EXPECT_DEATH(ScDrawRefresh(dev_, &bad_area),
               scenetest::AssertionText("ScDrawRefresh",
                                        "(area->width > 0) && ((area->x + area->width) <= 65535)"));
  // 65536 is the first value above the allowed range of the foreground.
  EXPECT_DEATH(
      ScDrawReset(dev_, 1, 3, 65536, 1, &good),
      scenetest::AssertionText("ScDrawReset", "(foreground >= 0) && (foreground <= 65535)"));
  EXPECT_DEATH(ScDrawReset(dev_, 1, 3, 0, 1, nullptr),
               scenetest::AssertionText("ScDrawReset", "dev && size"));
}

}  // namespace
