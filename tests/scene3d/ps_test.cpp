// The PostScript output layer: the lines of the written page, the depth
// order, attribute changes, shaded bands, texts, images, embedded files,
// and what Ghostscript draws from them.
#include "scene3d/Ps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scene3d/epstest.h"
#include "support/files.h"

namespace {

using namespace zelv;
using epstest::Find;
using epstest::Lines;
using quontest::TempDir;

// The fixture keeps two scratch directories: PSWrite creates its file in tmp_, while the finished
// page and its rendering go to dir_. Keeping them apart lets a test count what PSWrite itself left
// behind.
class PsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.Path().empty()); }
  // Writes the context into the scratch directory; the file is moved to
  // out.eps and its lines answered.
  std::vector<std::string> Write(PSContext *c, int copies = 1) {
    // PSWrite picks its directory from TMPDIR, so the override must be in force before the call.
    // It lasts until the end of this method.
    quontest::EnvOverride tmpdir("TMPDIR", tmp_.Path());
    const PSHeader header = {"Creator X", " 5- 3-1997", "Titel", copies};
    const std::string name = PSWrite(c, &header);
    EXPECT_FALSE(name.empty());
    struct stat st;
    EXPECT_EQ(stat(name.c_str(), &st), 0);
    // The page must be readable and writable by its owner alone, whatever other permission bits a
    // plain create would have given.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The length compared is the directory plus the 6 characters of "/kelmo"; the rest of the name
    // is left open.
    EXPECT_EQ(name.compare(0, tmp_.Path().size() + 6, tmp_.Path() + "/kelmo"), 0) << name;
    // Renaming replaces an earlier out.eps, so a test may call Write repeatedly in a loop and read
    // just the newest page.
    EXPECT_EQ(rename(name.c_str(), out_.c_str()), 0);
    return Lines(out_);
  }
  // The lines between the body's first save and its last restore.
  static std::vector<std::string> Body(const std::vector<std::string> &lines) {
    const int from = Find(lines, "/b4_garbage save def");
    // The search for the restore runs backwards because a long body holds restore and save pairs
    // of its own. Those inner pairs stay in the answer; stopping at the first restore would cut
    // the body short.
    int to = static_cast<int>(lines.size()) - 1;
    while (to > 0 && lines[to] != "b4_garbage restore") to--;
    // With no save line, or no restore after it, the answer is empty. Tests therefore check the
    // size before they index into the body.
    if (from < 0 || to <= from) return {};
    return {lines.begin() + from + 1, lines.begin() + to};
  }
  // dir_ has to be declared before out_ and ppm_: members are initialised in declaration order,
  // and both paths are built from dir_.
  TempDir dir_, tmp_;
  const std::string out_ = dir_.File("out.eps");
  const std::string ppm_ = dir_.File("out.ppm");
};

// The z coordinate is the depth used for sorting, so leaving it out puts a point at depth 0.
VxVector V(double x, double y, double z = 0) { return {x, y, z}; }

// The 400 by 200 drawing is turned on a page 598 by 842, so its box is 200 wide and 400 high. The
// margins are (598 - 200) / 2 = 199 and (842 - 400) / 2 = 221, which gives the corners 199 221 and
// 399 621.
TEST_F(PsTest, LandscapePageWithCommentsPrologSetUpAndTrailer) {
  PSContext *c = PSCreate(400, 200, 0);
  const VxVector a = V(0, 0), b = V(400, 200);
  PSLine(c, &a, &b);
  const std::vector<std::string> lines = Write(c, 2);
  PSFree(c);
  const std::vector<std::string> head = {"%!PS-Adobe-3.0 EPSF-3.0",
                                         "%%BoundingBox: 199.0 221.0 399.0 621.0",
                                         "%%Orientation: Landscape",
                                         "%%Creator: Creator X",
                                         "%%CreationDate:  5- 3-1997",
                                         "%%Title: Titel",
                                         "%%EndComments",
                                         "%%BeginProlog",
                                         "/kelmo 200 dict def kelmo begin"};
  // This has to stop the test when the page is too short, since the next line builds a range of
  // head.size() lines from it.
  ASSERT_GT(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
  const int end = Find(lines, "%%EndProlog");
  ASSERT_GT(end, 0);
  const std::vector<std::string> setup = {"%%BeginPageSetup",
                                          "/pgsave S def",
                                          "90 RO 1 -1 SC",
                                          "221 199 TR",
                                          "%%EndPageSetup",
                                          "NP 0 0 MT 400 0 RLT 0 200 RLT -400 0 RLT CP clip",
                                          "32 STNC",
                                          "12 32 32 SXNC",
                                          "/font_size 14 def",
                                          "/font_name /Helvetica def",
                                          "font_name font_size FSS",
                                          "0.2 SW",
                                          "0.0 0.0 0.0 SHSB",
                                          "NP",
                                          "/b4_garbage save def",
                                          "0.00 0.00 MT 400.00 200.00 LT SK",
                                          "b4_garbage restore",
                                          "2 #C",
                                          "%%Trailer",
                                          "showpage pgsave R end",
                                          "%%EOF"};
  // The comparison runs to the last line of the file, so an additional or missing line anywhere
  // after the prolog fails here. The "2 #C" comes from the 2 copies given to Write.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + end + 1, lines.end()), setup);
  // The picture is not looked at; the call just puts the complete page through the renderer.
  epstest::Render(out_, ppm_);
}

TEST_F(PsTest, PortraitPageIsFlippedAtThePageHeight) {
  PSContext *c = PSCreate(200, 400, 0);
  const VxVector a = V(0, 0), b = V(200, 400);
  PSLine(c, &a, &b);
  const std::vector<std::string> lines = Write(c);
  PSFree(c);
  // The upright 200 by 400 drawing fills the same box as the turned 400 by 200 one. With y counted
  // down from 842, its top lies at 842 - 221 = 621 and its bottom at 621 - 400 = 221.
  EXPECT_EQ(lines[1], "%%BoundingBox: 199.0 221.0 399.0 621.0");
  EXPECT_EQ(lines[2], "%%Orientation: Portrait");
  const int setup = Find(lines, "/pgsave S def");
  ASSERT_GT(setup, 0);
  EXPECT_EQ(lines[setup + 1], "0 842 TR 1 -1 SC");
  EXPECT_EQ(lines[setup + 2], "199 221 TR");
  EXPECT_EQ(lines[setup + 4], "NP 0 0 MT 200 0 RLT 0 400 RLT -200 0 RLT CP clip");
}

TEST_F(PsTest, NothingAddedWritesNothing) {
  quontest::EnvOverride tmpdir("TMPDIR", tmp_.Path());
  PSContext *c = PSCreate(10, 10, 0);
  const double width = 2.0;
  // The attribute list is made of pairs, an id and a pointer to its value, and ends with 0. An
  // attribute alone is no primitive, so the context still counts as empty.
  PSSetAttributes(c, PS_LINE_WIDTH, &width, 0);
  const PSHeader header = {"c", "d", "t", 1};
  EXPECT_EQ(PSWrite(c, &header), "");
  // An empty name is not enough: the directory must also hold no file left over from the attempt.
  EXPECT_EQ(tmp_.Count(), 0);
  PSFree(c);
}

// A smaller depth is farther away and is written earlier. In the first case the depths differ by
// 0.00005, less than 0.0001, so they tie and the line added last comes first. In the second they
// differ by 0.001, and the line at 10.0 precedes the one at 10.001.
TEST_F(PsTest, PrimitivesArePaintedFarToNearWithTiesBelowATenThousandth) {
  struct Case {
    double first, second;   // depths, in the order added
    const char *written_first;  // the line written first
  } cases[] = {
      {10.0, 10.00005, "2.00 2.00 MT 3.00 3.00 LT SK"},  // equal: the list order
      {10.0, 10.001, "0.00 0.00 MT 1.00 1.00 LT SK"},   // the farther first
      {10.001, 10.0, "2.00 2.00 MT 3.00 3.00 LT SK"},
  };
  for (const Case &k : cases) {
    PSContext *c = PSCreate(100, 50, 0);
    // The second end lies 5 deeper in both lines, so the order depends on the smaller depth of
    // each line.
    const VxVector a = V(0, 0, k.first), b = V(1, 1, k.first + 5);
    const VxVector p = V(2, 2, k.second), q = V(3, 3, k.second + 5);
    PSLine(c, &a, &b);
    PSLine(c, &p, &q);
    const std::vector<std::string> body = Body(Write(c));
    PSFree(c);
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[0], k.written_first) << k.first << " " << k.second;
  }
  // A triangle lies at the middle of its depths, a line at its smallest.
  PSContext *c = PSCreate(100, 50, 0);
  // The corner depths 0, 0 and 100 have their middle at 50, so the line at 40 goes first. The
  // average of the three corners, 33.3, would put the triangle first instead, as would taking the
  // line's larger depth of 1000.
  const VxVector t[3] = {V(0, 0, 0), V(10, 0, 0), V(0, 10, 100)};
  const PSColor red = {0, 1, 1};
  PSTriangleFlat(c, &t[0], &t[1], &t[2], &red, 0);
  const VxVector a = V(5, 5, 40), b = V(6, 6, 1000);
  PSLine(c, &a, &b);
  const std::vector<std::string> body = Body(Write(c));
  PSFree(c);
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(body[0], "5.00 5.00 MT 6.00 6.00 LT SK");
}

TEST_F(PsTest, AttributeLinesAreWrittenOnlyOnChange) {
  PSContext *c = PSCreate(100, 50, 0);
  const double width = 1.5, size = 10.0, color[3] = {0.5, 1.0, 0.25};
  const int dash = 3, levels[3] = {6, 8, 8};
  // These attributes belong to the primitives added from here on. The later call changes others,
  // so width and dash must not be written again before the second line.
  PSSetAttributes(c, PS_LINE_WIDTH, &width, PS_DASH, &dash, 0);
  // The depths 1 and 2 fix which line is written first. The two lines at depth 2 are identical, so
  // their tie cannot alter the result.
  const VxVector a = V(0, 0, 1), b = V(1, 1, 1), d = V(2, 2, 2), e = V(3, 3, 2);
  PSLine(c, &a, &b);
  PSSetAttributes(c, PS_LEVELS, levels, PS_COLOR, color, PS_FONT_NAME, "Courier", PS_FONT_SIZE,
                  &size, PS_RAW, "% raw", 0);
  PSLine(c, &d, &e);
  PSLine(c, &d, &e);
  const std::vector<std::string> body = Body(Write(c));
  PSFree(c);
  // Attribute lines follow a fixed order, not that of the call: the raw text was given last but
  // stands before the font. The third line brings no attribute lines, as nothing changed in
  // between.
  const std::vector<std::string> expected = {
      "1.5000 SW",
      "3 DASH",
      "0.00 0.00 MT 1.00 1.00 LT SK",
      "6 8 8 SXNC",
      "0.5000 0.2500 1.0000 SHSB",  // hue at its level of 6; saturation, value
      "% raw",
      "/font_name /Courier def /font_size 10.000000 def",
      "font_name font_size FSS",
      "2.00 2.00 MT 3.00 3.00 LT SK",
      "2.00 2.00 MT 3.00 3.00 LT SK"};
  EXPECT_EQ(body, expected);
}

TEST_F(PsTest, ColourLineQuantisesTheHueAndSwitchesToRgbOnNegatives) {
  struct Case {
    double hue, value, saturation;
    const char *line;
  } cases[] = {
      {0.99, 0.5, 1.0, "0.9167 1.0000 0.5000 SHSB"},
      {1.0, 1.0, 0.0, "1.0000 0.0000 1.0000 SHSB"},
      {-0.5, 0.25, 0.75, "0.5000 0.7500 0.2500 SRGB"},
  };
  for (const Case &k : cases) {
    PSContext *c = PSCreate(100, 50, 0);
    // The array holds hue, value, saturation, but the written line has the last two exchanged.
    // This holds for the RGB form too: -0.5, 0.25, 0.75 comes out as 0.5, 0.75, 0.25.
    const double color[3] = {k.hue, k.value, k.saturation};
    PSSetAttributes(c, PS_COLOR, color, 0);
    const VxVector a = V(0, 0), b = V(1, 1);
    PSLine(c, &a, &b);
    const std::vector<std::string> body = Body(Write(c));
    PSFree(c);
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body[0], k.line);
  }
}

TEST_F(PsTest, UnknownAttributeIdsAreReportedAndSkipped) {
  PSContext *c = PSCreate(100, 50, 0);
  const double width = 3;
  testing::internal::CaptureStderr();
  // The unknown id 99 must still use up its value pointer. Otherwise the pointer would be read as
  // the next id and the line width after it would be lost.
  PSSetAttributes(c, 99, &width, PS_LINE_WIDTH, &width, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "error in PSSetAttributes\n");
  EXPECT_EQ(PSCurrentAttributes(c)->line_width, 3.0);
  // Texts are cut at their sizes.
  const std::string long_name(100, 'F');
  PSSetAttributes(c, PS_FONT_NAME, long_name.c_str(), 0);
  // Of the 100 characters, the first 64 are kept.
  EXPECT_EQ(std::string(PSCurrentAttributes(c)->font_name), long_name.substr(0, 64));
  PSFree(c);
}

TEST_F(PsTest, SaveAndRestoreAfterEvery3000ShadedTriangles) {
  PSContext *c = PSCreate(100, 50, 0);
  const double width = 0.5;
  PSSetAttributes(c, PS_LINE_WIDTH, &width, 0);
  const PSColor white = {0, 1, 0};
  for (int n = 0; n < 3000; n++) {
    // Equal depths keep the triangles together, and the line at depth 2 is nearer, so it is
    // written after all 3000 of them.
    const VxVector t[3] = {V(0, 0, 1), V(10, 0, 1), V(0, 10, 1)};
    PSTriangleShaded(c, &t[0], &t[1], &t[2], &white, &white, &white, 0);
  }
  const VxVector a = V(0, 0, 2), b = V(1, 1, 2);
  PSLine(c, &a, &b);
  const std::vector<std::string> body = Body(Write(c));
  PSFree(c);
  // The count is 1 width line, 3000 triangles, a restore and save pair, the width again and the
  // final line: 1 + 3000 + 2 + 1 + 1 = 3005.
  ASSERT_EQ(body.size(), 3005u);
  EXPECT_EQ(body[0], "0.5000 SW");
  // The first " XB" must sit exactly 3 characters before the end, so each of these lines holds one
  // triangle and nothing after it.
  for (int n = 1; n <= 3000; n++) ASSERT_EQ(body[n].find(" XB"), body[n].size() - 3) << n;
  EXPECT_EQ(body[3001], "b4_garbage restore");
  EXPECT_EQ(body[3002], "/b4_garbage save def");
  // The restore also brings back the graphics state of the save, so the line width has to be
  // written again although the attribute did not change.
  EXPECT_EQ(body[3003], "0.5000 SW");
  EXPECT_EQ(body[3004], "0.00 0.00 MT 1.00 1.00 LT SK");
  epstest::Render(out_, ppm_);
}

TEST_F(PsTest, PrimitiveLines) {
  PSContext *c = PSCreate(100, 50, 0);
  // The fourth point is 0.005 away from the first in x and y. That is near enough to count as
  // closed, so the four-point polyline ends in "CP SK" and the three-point one in "SK".
  const VxVector closed[4] = {V(1, 1), V(5, 1), V(5, 5), V(1.005, 0.995)};
  PSPolyline(c, closed, 4);
  PSPolyline(c, closed, 3);
  PSPolyline(c, closed, 0);
  PSSegments(c, closed, 2);
  PSQuad(c, &closed[0], &closed[1], &closed[2], &closed[3]);
  const VxVector at = V(10, 20);
  // The alignment byte is written as its two hex digits, 0x23 giving "2 3". Parentheses and the
  // backslash get a backslash in front, since they are special inside a PostScript string.
  PSText(c, &at, 0x23, 0, "a(b)\\c");
  const PSColor flat = {0.5, 1, 1};
  PSTriangleFlat(c, &closed[0], &closed[1], &closed[2], &flat, 5);
  const std::vector<std::string> body = Body(Write(c));
  PSFree(c);
  // All lie at depth 0: the order is the sort's for ties (newest first,
  // split by alternation); the quad writes nothing.
  const std::vector<std::string> expected = {
      "1.00 1.00 5.00 1.00 5.00 5.00 0.50 1.00 1.00 5 TFBC",
      "1.00 1.00 MT",
      "1.00 1.00 LT",
      "5.00 1.00 LT",
      "5.00 5.00 LT",
      "SK",
      "10.00 20.00 2 3 0.000000 (a\\(b\\)\\\\c) TXR",
      "1.00 1.00 MT",
      "1.00 1.00 LT",
      "5.00 1.00 LT",
      "5.00 5.00 LT",
      "1.00 0.99 LT",  // 1.005 and 0.995 as "%.2f" writes them
      "CP SK",
      "1.00 1.00 MT 5.00 1.00 LT SK",
      "5.00 5.00 MT 1.00 0.99 LT SK"};
  // Newest first, the list is flat, text, quad, segments, three points, four points; the empty
  // polyline takes no place. Alternate nodes give flat, quad, three points and text, segments,
  // four points. Splitting each again gives flat, three points, quad and text, four points,
  // segments, which are joined in that order.
  EXPECT_EQ(body, expected);
}

TEST_F(PsTest, ShadedTriangleChannelsAreConstantsOrBands) {
  const VxVector t[3] = {V(0, 0), V(100, 0), V(0, 50)};
  // The number before the final 7 tells which channel is banded: 0 for none, 1 for the hue, 4 for
  // the value. A banded channel is written as an edge, a step from band to band and its two end
  // values; the hue steps by (1 / 12) / 0.01 = 8.333.
  struct Case {
    PSColor c[3];
    const char *line;
  } cases[] = {
      // Hues inside one level of 12: one hue number, no flag.
      {{{0.10, 1, 1}, {0.12, 1, 1}, {0.15, 1, 1}},
       "0.00 0.00 100.00 0.00 0.00 50.00 0.0833 1.0000 1.0000 0 7 XB"},
      // The value grows along x from 0 to 1: bands across x, step 100/32.
      {{{0, 0, 0}, {0, 1, 0}, {0, 0, 0}},
       "0.00 0.00 100.00 0.00 0.00 50.00 0.0000 0.0000 "
       "0.000 0.000 0.000 50.000 3.125 0.000 0.0000 1.0000 4 7 XB"},
      // The hue grows along y by 0.01 a unit: a level of 12 every 8.333.
      {{{0, 1, 1}, {0, 1, 1}, {0.5, 1, 1}},
       "0.00 0.00 100.00 0.00 0.00 50.00 "
       "0.000 0.000 100.000 0.000 0.000 8.333 0.0000 0.5000 1.0000 1.0000 1 7 XB"},
  };
  for (const Case &k : cases) {
    PSContext *c = PSCreate(100, 50, 0);
    // The edge argument 7 is handed through unchanged and reappears as the last number before XB.
    PSTriangleShaded(c, &t[0], &t[1], &t[2], &k.c[0], &k.c[1], &k.c[2], 7);
    const std::vector<std::string> body = Body(Write(c));
    PSFree(c);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0], k.line);
  }
}

TEST_F(PsTest, ImagePixelsAreWrittenAsColourRuns) {
  PSContext *c = PSCreate(400, 50, 0);
  // 300 red pixels, then 21 alternating white and black ones.
  std::vector<uint32_t> pixels(300, 255u << 8 | 255u);
  for (int k = 0; k < 21; k++) pixels.push_back(k % 2 ? 0u : 255u);
  // The corners are inclusive pixel positions, so 0 to 320 makes a box 321 wide and 1 high.
  const VxVector a = {0, 0, 0}, b = {320, 0, 0};
  // Each pixel packs hue, saturation and value from the third byte down to the lowest. A run is
  // written as three colour bytes and a count byte, so 300 reds need two runs: ff for 255 and 2d
  // for the other 45.
  PSImage(c, &a, &b, 321, 1, pixels.data());
  const std::vector<std::string> body = Body(Write(c));
  PSFree(c);
  std::string runs = "ff0000ffff00002d";
  // The two red runs leave room for 18 more on the first line of 20. The last 3 of the 21 single
  // pixels go on the next line.
  for (int k = 0; k < 18; k++) runs += k % 2 ? "00000001" : "ffffff01";
  ASSERT_EQ(body.size(), 3u);
  EXPECT_EQ(body[0], "0.00 0.00 321.00 1.00 321 1 I");
  EXPECT_EQ(body[1], runs);  // a line feed after every 20 runs
  EXPECT_EQ(body[2], "ffffff0100000001ffffff01");
}

// Channels are rounded, 0.5 * 255 = 127.5 giving 128. A hue of 1 comes round to red again, and a
// saturation or value above 1 acts as 1.
TEST(PsColour, HsvToRgb) {
  struct Case {
    double h, s, v;
    int r, g, b;
  } cases[] = {
      {0.3, 0.0, 0.5, 128, 128, 128}, {0.0, 1.0, 1.0, 255, 0, 0},
      {1.0, 1.0, 1.0, 255, 0, 0},     {1.0 / 3, 1.0, 1.0, 0, 255, 0},
      {2.0 / 3, 1.0, 0.5, 0, 0, 128}, {0.5, 2.0, 2.0, 0, 255, 255},
      {5.5 / 6, 1.0, 1.0, 255, 0, 128},
  };
  for (const Case &k : cases) {
    unsigned char rgb[3];
    PSHSVToRGB(k.h, k.s, k.v, rgb);
    EXPECT_EQ(rgb[0], k.r) << k.h << " " << k.s << " " << k.v;
    EXPECT_EQ(rgb[1], k.g) << k.h;
    EXPECT_EQ(rgb[2], k.b) << k.h;
  }
}

}  // namespace

namespace {

using namespace zelv;

// These tests sample the drawn page rather than its text. The file can be altered between writing
// and drawing, which lets a test change the PostScript surroundings the prolog or body is run in.
class PsPictureTest : public ::testing::Test {
 protected:
  // Writes the context to page.eps and answers Ghostscript's whole page;
  // `prefix` goes before the file's text and `after_prolog` after its
  // prolog.
  epstest::Picture Page(PSContext *c, const std::string &prefix = "",
                        const std::string &after_prolog = "") {
    quontest::EnvOverride tmpdir("TMPDIR", dir_.Path());
    const PSHeader header = {"c", "d", "t", 1};
    const std::string name = PSWrite(c, &header);
    EXPECT_FALSE(name.empty());
    quontest::Bytes bytes(prefix.begin(), prefix.end());
    const quontest::Bytes body = quontest::ReadBytes(name);
    std::string text(body.begin(), body.end());
    const std::string end = "%%EndProlog\n";
    // The insertion point is just behind the line feed of the end-of-prolog line, so the added
    // text begins on a line of its own.
    text.insert(text.find(end) + end.size(), after_prolog);
    bytes.insert(bytes.end(), text.begin(), text.end());
    unlink(name.c_str());
    quontest::WriteBytes(eps_, bytes);
    return epstest::Render(eps_, dir_.File("page.ppm"), true);
  }
  // A portrait drawing of 100 x 200 lies at (249, 321) on the page.
  static bool Is(const epstest::Picture &p, int x, int y, int r, int g, int b) {
    // The offsets are the centring margins of the 598 by 842 page: (598 - 100) / 2 = 249 and (842
    // - 200) / 2 = 321.
    return p.Is(249 + x, 321 + y, r, g, b, 12);
  }
  quontest::TempDir dir_;
  const std::string eps_ = dir_.File("page.eps");
};

// Raw text is an attribute and needs a primitive to carry it into the body. The line has no length
// and sits in the far corner, away from the sampled points.
void AddWithRaw(PSContext *c, const char *raw, double depth) {
  PSSetAttributes(c, PS_RAW, raw, 0);
  const VxVector a = {99, 199, depth}, b = {99, 199, depth};
  PSLine(c, &a, &b);
}

// The procedures that the body does not use work as described.
TEST_F(PsPictureTest, OfferedProceduresDraw) {
  PSContext *c = PSCreate(100, 200, 0);
  // The rising depths 1 to 7 make the fragments run in this order. That matters because they share
  // the graphics state: settings such as STB and DASH last into the fragments after them.
  AddWithRaw(c, "0 0 0 STC 0 STB 10 10 40 10 10 40 TF", 1);
  AddWithRaw(c, "1 STB 50 10 90 10 50 40 0.6667 1 1 TFC", 2);
  AddWithRaw(c, "0 STB 50 50 90 50 50 90 0.5 1 1 0 X", 3);
  AddWithRaw(c, "10 50 40 50 10 90 0 1 1 0 1 1 0 1 0.5 TS", 4);
  AddWithRaw(c, "10 100 40 100 10 130 0.3333 1 1 0.3333 1 1 0.3333 1 1 7 TSB", 5);
  AddWithRaw(c, "50 100 90 100 50 130 0 0 1 2 TFBC 3 DASH 50 140 MT 90 140 LT SK 0 DASH", 6);
  AddWithRaw(c, "50 180 1 3 (Tx) TX 16 STNC 0 SG", 7);
  const epstest::Picture p = Page(c);
  PSFree(c);
  ASSERT_EQ(p.width, 598);
  EXPECT_TRUE(Is(p, 15, 15, 0, 0, 0));       // TF in the colour of STC
  EXPECT_TRUE(Is(p, 55, 15, 0, 0, 255));     // TFC
  EXPECT_TRUE(Is(p, 55, 55, 0, 255, 255));   // X with constant channels
  EXPECT_TRUE(Is(p, 13, 53, 255, 0, 0));     // TS near its red corner
  EXPECT_TRUE(Is(p, 15, 105, 0, 255, 0));    // TSB
  EXPECT_TRUE(Is(p, 55, 105, 255, 255, 255));  // white TFBC
  int ink = 0;
  // The window around the text start at (50, 180) is counted instead of sampling single points, so
  // the check does not depend on the exact shape of the letters.
  for (int y = 165; y <= 182; y++)
    for (int x = 50; x <= 70; x++) ink += Is(p, x, y, 0, 0, 0);
  EXPECT_GT(ink, 10);  // the text above its baseline
}

// Banded shading: the value grows from left to right in 32 levels.
TEST_F(PsPictureTest, ShadedBandsFollowTheColours) {
  PSContext *c = PSCreate(100, 200, 0);
  const VxVector t[3] = {{0, 0, 0}, {99, 0, 0}, {0, 99, 0}};
  const PSColor dark = {0, 0, 0}, bright = {0, 1, 0};
  PSTriangleShaded(c, &t[0], &t[1], &t[2], &dark, &bright, &dark, 0);
  const epstest::Picture p = Page(c);
  PSFree(c);
  int previous = -1;
  // In the row 5 below the top edge the samples end at x = 82, inside the slanted side. One band
  // is about 8 grey levels wide, so 14 leaves room for the step; at x = 50 the expected grey is 50
  // * 255 / 99 = 128.
  for (int x = 2; x < 90; x += 8) {
    const int grey = p.At(249 + x, 321 + 5)[0];
    EXPECT_GE(grey, previous) << x;
    EXPECT_NEAR(grey, x * 255 / 99, 14) << x;
    previous = grey;
  }
}

// Without sethsbcolor the page is drawn in grey levels of the last
// component. (The prolog is read with a system dictionary that lacks it.)
TEST_F(PsPictureTest, PrintersWithoutColourOperatorsDrawGrey) {
  for (int grey_printer = 0; grey_printer < 2; grey_printer++) {
    PSContext *c = PSCreate(100, 200, 0);
    const VxVector t[3] = {{0, 0, 1}, {60, 0, 1}, {0, 60, 1}};
    // The value 0.5 is the last component written, so the grey printer shows 0.5 * 255, about 128,
    // in all three channels.
    const PSColor red = {0, 0.5, 1};
    PSTriangleFlat(c, &t[0], &t[1], &t[2], &red, 0);
    // 2 x 1 pixels: green, then a grey of 0.2.
    const uint32_t pixels[2] = {85u << 16 | 255u << 8 | 255u, 51u};
    const VxVector a = {10, 100, 2}, b = {49, 119, 2};
    PSImage(c, &a, &b, 2, 1, pixels);
    // The shortened dictionary covers the prolog alone: the definition goes before the file and is
    // removed right after the prolog, so the body runs with the real one.
    const epstest::Picture p =
        grey_printer ? Page(c, "/systemdict 1 dict def\n", "userdict /systemdict undef\n")
                     : Page(c);
    PSFree(c);
    if (grey_printer) {
      EXPECT_TRUE(Is(p, 10, 10, 128, 128, 128));
    } else {
      EXPECT_TRUE(Is(p, 10, 10, 128, 0, 0));
      EXPECT_TRUE(Is(p, 15, 110, 0, 255, 0));
      EXPECT_TRUE(Is(p, 40, 110, 51, 51, 51));
    }
  }
}

// Without colorimage images are drawn in grey: 0.299 red + 0.587 green +
// 0.114 blue. (The image is read with a system dictionary that lacks it.)
TEST_F(PsPictureTest, PrintersWithoutColorimageDrawImagesInGrey) {
  for (int grey_printer = 0; grey_printer < 2; grey_printer++) {
    PSContext *c = PSCreate(100, 200, 0);
    // Here the replacement goes into the body, so the prolog has already been read with the full
    // dictionary and just the image sees the shortened one.
    if (grey_printer) PSSetAttributes(c, PS_RAW, "/systemdict 1 dict def", 0);
    // 3 x 2 pixels: green, a grey of 0.2 and blue; three red ones below.
    std::vector<uint32_t> pixels = {85u << 16 | 255u << 8 | 255u, 51u,
                                    170u << 16 | 255u << 8 | 255u};
    pixels.resize(6, 255u << 8 | 255u);
    // The box is 60 by 20, so each of the 3 x 2 pixels covers 20 by 10 points. The samples at x =
    // 15, 40 and 60 and y = 105 and 115 fall into different pixels.
    const VxVector a = {10, 100, 2}, b = {69, 119, 2};
    PSImage(c, &a, &b, 3, 2, pixels.data());
    const epstest::Picture p = Page(c);
    PSFree(c);
    // The greys are 0.587 * 255 = 150 for green, 0.114 * 255 = 29 for blue and 0.299 * 255 = 76
    // for red. A grey of 51 is the same either way.
    const int green = grey_printer ? 150 : 0, blue = grey_printer ? 29 : 0;
    EXPECT_TRUE(Is(p, 15, 105, green, grey_printer ? 150 : 255, green)) << grey_printer;
    EXPECT_TRUE(Is(p, 40, 105, 51, 51, 51)) << grey_printer;
    EXPECT_TRUE(Is(p, 60, 105, blue, blue, grey_printer ? 29 : 255)) << grey_printer;
    EXPECT_TRUE(Is(p, 15, 115, grey_printer ? 76 : 255, grey_printer ? 76 : 0,
                   grey_printer ? 76 : 0))
        << grey_printer;
  }
}

TEST_F(PsPictureTest, EmbeddedEpsFileFillsItsBox) {
  const std::string logo = dir_.File("logo.eps");
  // The embedded text leaves a string on the stack and a dictionary open, and calls showpage. None
  // of this may disturb the page around it.
  const std::string text =
      "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 20\n%secret comment\n"
      "(left on the stack) 0 0 1 setrgbcolor 0 0 50 20 rectfill userdict begin\n"
      "showpage\n%%EOF\n";
  quontest::WriteBytes(logo, quontest::Bytes(text.begin(), text.end()));
  PSContext *c = PSCreate(100, 200, 0);
  const VxVector a = {10, 20, 65536}, b = {90, 40, 65536};
  PSImportEPS(c, &a, &b, logo.c_str());
  const VxVector m = {0, 0, 0}, n = {0, 0, 0};
  const std::string missing = dir_.File("missing.eps"), fifo = dir_.File("fifo.eps");
  PSImportEPS(c, &m, &n, missing.c_str());
  // A FIFO in the file's place is left out at once, never waited on.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The watch stays alive over both the import and the writing of the page, so it would notice a
  // wait in either. A plain open of a FIFO for reading blocks until a writer comes.
  quontest::FifoWatch watch(fifo);
  PSImportEPS(c, &m, &n, fifo.c_str());
  const VxVector p1 = {50, 100, 1}, p2 = {60, 110, 1};
  PSLine(c, &p1, &p2);
  const epstest::Picture p = Page(c);
  PSFree(c);
  const std::vector<std::string> lines = epstest::Lines(eps_);
  EXPECT_EQ(epstest::Find(lines, "%secret comment"), -1);
  EXPECT_NE(epstest::Find(lines, "BEGINEPSF"), -1);
  // One pair of markers for three imports shows that the missing file and the FIFO leave nothing
  // on the page.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ENDEPSF"), 1);
  EXPECT_FALSE(watch.Waited());
  // The left half of the box is blue: the file's y grows upwards.
  EXPECT_TRUE(Is(p, 15, 25, 0, 0, 255));
  EXPECT_TRUE(Is(p, 45, 35, 0, 0, 255));
  EXPECT_TRUE(Is(p, 60, 30, 255, 255, 255));
  // The page goes on after the embedded file.
  EXPECT_TRUE(Is(p, 55, 105, 0, 0, 0));
}

}  // namespace
