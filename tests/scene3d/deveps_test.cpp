// The EPS device: attributes, the primitives it records, the file it
// writes and hands over, the alarm while writing, and the pictures that
// Ghostscript draws from its files.
#include "scene3d/DevEps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "scene3d/DevPpm.h"
#include "scene3d/ScDraw.h"
#include "scene3d/epstest.h"
#include "support/files.h"
#include "support/process.h"
#include "support/xtest.h"
#include <Xm/Xm.h>  // before the widget test helpers

#include "widgets/widgettest.h"

namespace {

using namespace zelv;
using epstest::Find;
using epstest::Lines;
using quontest::TempDir;

// The tests create a device, draw into it and destroy it before they read out.eps, because the
// finished file is there only after DevDestroy.
class DevEpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quontest::App();
    DevSetResourceWidget(nullptr);
  }
  // A device writing out.eps in the scratch directory, with no logo file.
  Dev Create(std::vector<DevArg> args) {
    // These entries go in front so that a test can override them: a later entry with the same id
    // wins. HandOverToStreamConverterOrFile gives its own psFileName that way.
    args.insert(args.begin(), {psFileName, reinterpret_cast<intptr_t>(out_.c_str())});
    args.insert(args.begin(), {psLogoFileName, reinterpret_cast<intptr_t>(no_logo_.c_str())});
    args.push_back({0, 0});
    return DevCreate(devEpsClass, args.data());
  }
  // The cast holds only for devices of devEpsClass, whose record is an EpsDevice.
  PSContext *Context(Dev dev) { return reinterpret_cast<EpsDevice *>(dev)->eps.context; }
  std::vector<std::string> Written() { return Lines(out_); }
  epstest::Picture Render(bool whole_page = false) {
    return epstest::Render(out_, dir_.File("out.ppm"), whole_page);
  }
  // Members are initialised in the order of declaration, and both paths below are built from dir_,
  // so it has to stay first.
  TempDir dir_;
  const std::string out_ = dir_.File("out.eps");
  const std::string no_logo_ = dir_.File("no-logo.eps");
};

// All three corners get the same depth and colour, which makes a flat face parallel to the page.
// Tri further down takes a colour for each corner.
DevTriangle Triangle(int x0, int y0, int x1, int y1, int x2, int y2, int z, DevColor c,
                     uint32_t edges = 0) {
  DevTriangle t{};
  const int xy[3][2] = {{x0, y0}, {x1, y1}, {x2, y2}};
  for (int k = 0; k < 3; k++) {
    t.vertex[k].point = {DevVALID, 0, xy[k][0], xy[k][1], z};
    t.vertex[k].color = c;
  }
  t.edges = edges;
  return t;
}

bool Exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

// Colours are hue, value, saturation.
const DevColor kRed = {DevVALID, 0, 0, 65535, 65535};
// Hues run from 0 to 65535 around the colour circle. 43690 is two thirds of that, written to the
// file as 0.6667, and green's 21845 is one third.
const DevColor kBlue = {DevVALID, 0, 43690, 65535, 65535};
const DevColor kGreen = {DevVALID, 0, 21845, 65535, 65535};

TEST_F(DevEpsTest, FrontEndDeviceWritesToItsStream) {
  const std::string path = dir_.File("front.eps");
  FILE *stream = fopen(path.c_str(), "wb");
  ASSERT_NE(stream, nullptr);
  ScDrawInfo info{};
  info.target = ScTARGET_EPS;
  info.stream = stream;
  const ScSize size = {400, 200};
  const ScColorTable table = {16, {1, 8, 0.0, 1.0}, {1, 1, 1.0, 1.0}, {1, 1, 1.0, 1.0}};
  // -1 is neither of the expected results, so the check on foreground fails if ScDrawCreate leaves
  // the variable alone. transform starts at -1 for the same reason.
  int foreground = -1;
  Dev dev = ScDrawCreate(&info, &foreground, &size, &table);
  ASSERT_NE(dev, nullptr);
  EXPECT_EQ(std::string(dev->dev_class->class_name), "EPS");
  EXPECT_EQ(foreground, 0);
  int transform = -1;
  const DevArg get[] = {{psTransformXY, reinterpret_cast<intptr_t>(&transform)}, {0, 0}};
  DevGetValues(dev, get);
  EXPECT_EQ(transform, 1);
  ScDrawDestroy(dev);
  // The stream stays open and the caller's.
  EXPECT_EQ(fputs("%% after\n", stream), 1);
  // Closing flushes what is still buffered, so the file can be read in full only after this.
  ASSERT_EQ(fclose(stream), 0);
  std::vector<std::string> lines = Lines(path);
  ASSERT_FALSE(lines.empty());
  // The caller's line comes last, so the device had written all its output by the time
  // ScDrawDestroy returned.
  EXPECT_EQ(lines.back(), "%% after");
  EXPECT_EQ(lines[0], "%!PS-Adobe-3.0 EPSF-3.0");
  // Only the logo box: 300..350 x 50..60, landscape on the page.
  EXPECT_EQ(lines[1], "%%BoundingBox: 249.0 521.0 259.0 571.0");
  EXPECT_EQ(lines[3], "%%Creator: NUDOR 1.0");
  EXPECT_EQ(lines[5], "%%Title: NUDOR-PostScript");
  EXPECT_NE(Find(lines, "1 #C"), -1);
  EXPECT_EQ(dir_.Count(), 1);  // nothing else was written
}

TEST_F(DevEpsTest, CreationDateIsPaddedByBlanks) {
  EXPECT_EQ(EpsDate(5, 3, 1997), " 5- 3-1997");
  EXPECT_EQ(EpsDate(24, 12, 2026), "24-12-2026");
}

// The drawing is centred on a 598 x 842 page. In the second case, 200 x 400, its corner is at
// (199, 221). The box ends 10 from the right, at 190, and 20 from the top, at 380; with its size
// of 30 x 40 it spans 160..190 x 340..380, which is 359..389 x 561..601 on the page.
TEST_F(DevEpsTest, LogoBoxLiesFromTheRightAndTopEdges) {
  struct Case {
    std::vector<DevArg> args;
    const char *box;
  } cases[] = {
      {{{devWidth, 400}, {devHeight, 200}}, "%%BoundingBox: 249.0 521.0 259.0 571.0"},
      {{{devWidth, 200}, {devHeight, 400}, {psLogoX, 10}, {psLogoY, 20}, {psLogoWidth, 30},
        {psLogoHeight, 40}},
       "%%BoundingBox: 359.0 561.0 389.0 601.0"},
  };
  for (const Case &c : cases) {
    Dev dev = Create(c.args);
    ASSERT_NE(dev, nullptr);
    DevDestroy(dev);
    const std::vector<std::string> lines = Written();
    // The loop indexes lines[1] next, so a missing or one-line file has to stop the test here.
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ(lines[1], c.box);
  }
}

TEST_F(DevEpsTest, TransformedCoordinatesSpanTheDevice) {
  Dev dev = Create({{devWidth, 400}, {devHeight, 200}, {psTransformXY, 1}});
  // With psTransformXY set, 0..65535 spans the whole width or height. 32768 of 65535 across 400 is
  // 200.003, printed as 200.00, and 65535 gives the full height of 200.
  DevSegment2d seg = {32768, 0, 32768, 65535};
  DevDraw(dev, DevSEGMENTS_2D, &seg, 1);
  DevDestroy(dev);
  EXPECT_NE(Find(Written(), "200.00 0.00 MT 200.00 200.00 LT SK"), -1);
}

TEST_F(DevEpsTest, LineColoursAreSetOnlyWhenTheyChangeAndPointsAreNotDrawn) {
  Dev dev = Create({{devWidth, 100}, {devHeight, 100}, {devColorspaceHueMin, 12}});
  PSContext *ps = Context(dev);
  // Creating the device has already recorded attributes, so the checks count from this number and
  // not from zero.
  const int records = ListCount(ps->attributes);
  DevLine lines[3] = {{{DevVALID, 0, 0, 0, 1}, {DevVALID, 0, 10, 10, 1}, kRed},
                      {{DevVALID, 0, 0, 10, 2}, {DevVALID, 0, 10, 0, 2}, kRed},
                      {{DevVALID, 0, 5, 0, 3}, {DevVALID, 0, 5, 10, 3}, kBlue}};
  DevDraw(dev, DevLINES_3D, lines, 3);
  // Three lines add only two colour records: the first sets red, the second reuses it and the
  // third sets blue.
  EXPECT_EQ(ListCount(ps->attributes), records + 2);
  EXPECT_EQ(ListCount(ps->primitives), 3);
  DevDraw(dev, DevLINES_3D, lines, 0);
  EXPECT_EQ(ListCount(ps->attributes), records + 2);
  DevDot dot = {{DevVALID, 0, 1, 1, 10}, kRed};
  DevDraw(dev, DevPOINTS, &dot, 1);
  DevPoint2d marker = {5, 5};
  DevDraw(dev, DevMARKERS_2D, &marker, 1);
  // Points and markers are accepted without an error but leave no primitive behind, so the count
  // is still that of the three lines.
  EXPECT_EQ(ListCount(ps->primitives), 3);
  EXPECT_DEATH(DevDraw(dev, 10, &dot, 1), "Draw");
  int out = 0;
  // psCopies is an id that a list may carry, but asking for its value stops the program instead of
  // being skipped.
  const DevArg bad[] = {{psCopies, reinterpret_cast<intptr_t>(&out)}, {0, 0}};
  EXPECT_DEATH(DevGetValues(dev, bad), "GetValues");
  DevDestroy(dev);
  const std::vector<std::string> written = Written();
  const int red = Find(written, "0.0000 1.0000 1.0000 SHSB");
  const int first = Find(written, "0.00 0.00 MT 10.00 10.00 LT SK");
  ASSERT_NE(red, -1);
  // This also rules out -1 for first, so the offsets from it below start at a line that was really
  // found.
  ASSERT_GT(first, red);
  // The second line follows directly, with no colour setting in between. The depths 1, 2, 3 rise
  // with the drawing order, so sorting from far to near keeps this sequence.
  EXPECT_EQ(written[first + 1], "0.00 10.00 MT 10.00 0.00 LT SK");
  EXPECT_EQ(written[first + 2], "0.6667 1.0000 1.0000 SHSB");
  EXPECT_EQ(written[first + 3], "5.00 0.00 MT 5.00 10.00 LT SK");
  Render();
}

TEST_F(DevEpsTest, AttributesBecomeLevelsColourAndFont) {
  Dev dev = Create({{devWidth, 100},
                    {devHeight, 60},
                    {devColorspaceHueMin, 6},
                    {devColorspaceSatMin, 100},
                    {devColorspaceValMin, 16},
                    {devForegroundHue, 0},
                    {devForegroundVal, 32768},
                    {devForegroundSat, 0},
                    {devFontID, 9},
                    {devFontSize, 20}});
  const PSAttributes *a = PSCurrentAttributes(Context(dev));
  EXPECT_EQ(a->levels[0], 6);
  // The list asked for 100 saturation levels and the device keeps 64, while 6 and 16 are taken as
  // they are.
  EXPECT_EQ(a->levels[1], 64);
  EXPECT_EQ(a->levels[2], 16);
  EXPECT_STREQ(a->font_name, "Courier-Oblique");
  EXPECT_EQ(a->font_size, 20.0);
  // 32768 / 65535 is slightly more than one half, hence the tolerance.
  EXPECT_NEAR(a->color.value, 0.5, 1e-4);
  // A new size reaches the page.
  const DevArg size[] = {{devWidth, 200}, {devHeight, 300}, {0, 0}};
  DevSetValues(dev, size);
  // Setting values has to update the page context as well as the generic fields. The device was
  // 100 x 60, wider than high; 200 x 300 is what makes the page Portrait below.
  EXPECT_EQ(Context(dev)->width, 200);
  EXPECT_EQ(Context(dev)->height, 300);
  DevText text{};
  text.x = 20;
  text.y = 30;
  // The high four bits hold the horizontal alignment and the low four the vertical one, so 0x13
  // comes out as "1 3" in the TXR line.
  text.alignment = 0x13;
  // An unbalanced parenthesis would break a PostScript string, so the device has to write it with
  // a backslash in front.
  strcpy(text.text, "a(b");
  DevDraw(dev, DevTEXTS, &text, 1);
  DevDestroy(dev);
  const std::vector<std::string> lines = Written();
  EXPECT_EQ(lines[2], "%%Orientation: Portrait");
  EXPECT_NE(Find(lines, "/font_name /Courier-Oblique def /font_size 20.000000 def"), -1);
  EXPECT_NE(Find(lines, "20.00 30.00 1 3 0.000000 (a\\(b) TXR"), -1);
  Render();
}

// The hand-over: stream before converter before plain copy; the temporary
// file is always removed.
TEST_F(DevEpsTest, HandOverToStreamConverterOrFile) {
  // Temporary files get a directory apart from the results in dir_, so tmp.Count() at the end
  // counts nothing but leftovers.
  TempDir tmp;
  quontest::EnvOverride tmpdir("TMPDIR", tmp.Path());
  widgettest::Warnings warnings;
  // The stream wins over the converter.
  const std::string streamed = dir_.File("stream.eps");
  FILE *stream = fopen(streamed.c_str(), "wb");
  const std::string converted = dir_.File("converted");
  const std::string copy = "cp %s " + converted;
  DevDestroy(Create({{psStream, reinterpret_cast<intptr_t>(stream)},
                     {psConverter, reinterpret_cast<intptr_t>(copy.c_str())}}));
  fclose(stream);
  EXPECT_EQ(Lines(streamed)[0], "%!PS-Adobe-3.0 EPSF-3.0");
  EXPECT_FALSE(Exists(converted));
  EXPECT_FALSE(Exists(out_));
  // The converter gets the names as arguments, never as shell text.
  const std::string target = dir_.File("a b; touch hacked.eps");
  // The first %s stands for the temporary file and the second for the output name. "$1" works as
  // well, since the names reach the shell as positional arguments.
  const char converter[] = "test -f %s && cp \"$1\" %s";
  DevDestroy(Create({{psConverter, reinterpret_cast<intptr_t>(converter)},
                     {psFileName, reinterpret_cast<intptr_t>(target.c_str())}}));
  EXPECT_EQ(Lines(target)[0], "%!PS-Adobe-3.0 EPSF-3.0");
  // The path is relative to the working directory, where the file would appear if the shell had
  // run the part of the name after the semicolon.
  EXPECT_FALSE(Exists("hacked.eps"));
  EXPECT_TRUE(warnings.All().empty()) << warnings.Text();
  // A converter that fails warns.
  const char failing[] = "false %s %s";
  // The command false exits with an error whatever its arguments are, so the conversion fails
  // although the command was found.
  DevDestroy(Create({{psConverter, reinterpret_cast<intptr_t>(failing)}}));
  EXPECT_EQ(warnings.All(), std::vector<std::string>{"Aufruf des Konverters nicht moeglich."});
  warnings.Clear();
  // The plain copy, and a file that cannot be made.
  DevDestroy(Create({}));
  EXPECT_EQ(Written()[0], "%!PS-Adobe-3.0 EPSF-3.0");
  // The directory "missing" does not exist, so the final file can't be opened although the
  // temporary one was written.
  const std::string bad = dir_.File("missing/out.eps");
  DevDestroy(Create({{psFileName, reinterpret_cast<intptr_t>(bad.c_str())}}));
  EXPECT_EQ(warnings.All(), std::vector<std::string>{"Datei kann nicht angelegt werden."});
  // Zero covers every way out above: stream, working converter, failing converter, plain copy and
  // failed copy.
  EXPECT_EQ(tmp.Count(), 0);
}

// Each device keeps its own texts: another device's file name does not
// redirect it.
TEST_F(DevEpsTest, DevicesKeepTheirOwnFileNames) {
  const std::string other = dir_.File("other.eps");
  Dev first = Create({});
  Dev second = Create({{psFileName, reinterpret_cast<intptr_t>(other.c_str())}});
  // The second device, created later with another name, is still alive here. If the name were kept
  // in one place for all devices, this output would go to other.eps.
  DevDestroy(first);
  DevDestroy(second);
  EXPECT_FALSE(Written().empty());
  EXPECT_FALSE(Lines(other).empty());
}

TEST_F(DevEpsTest, NoTemporaryFileWarnsAndTheProgramGoesOn) {
  quontest::EnvOverride tmpdir("TMPDIR", dir_.File("no-such-dir"));
  widgettest::Warnings warnings;
  DevDestroy(Create({}));
  EXPECT_EQ(warnings.All(), std::vector<std::string>{"Datei kann nicht angelegt werden."});
  // out.eps could have been created in dir_, but without a temporary file there is nothing to
  // copy, so not even an empty result may appear.
  EXPECT_EQ(dir_.Count(), 0);
}

// sig_atomic_t is the type that a signal handler may write portably, and volatile makes the test
// read the value again after raise().
volatile sig_atomic_t own_alarms = 0;
void OwnAlarm(int) { own_alarms = own_alarms + 1; }

// Writing catches SIGALRM only for the time of the write: the program's own
// handler and its pending alarm are back afterwards.
TEST_F(DevEpsTest, ProgramsAlarmHandlerWorksAfterAPrint) {
  struct sigaction own, old;
  memset(&own, 0, sizeof own);
  own.sa_handler = OwnAlarm;
  sigemptyset(&own.sa_mask);
  ASSERT_EQ(sigaction(SIGALRM, &own, &old), 0);
  // The 100 seconds are far longer than a write takes, so this alarm is still pending when the
  // device is done.
  alarm(100);
  DevDestroy(Create({}));
  // alarm(0) cancels the alarm and returns the seconds that were left. The range 95 to 100 allows
  // for the time spent writing.
  const unsigned left = alarm(0);
  EXPECT_GE(left, 95u);
  EXPECT_LE(left, 100u);
  struct sigaction now;
  // With no new action, sigaction only reports the handler in place.
  ASSERT_EQ(sigaction(SIGALRM, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, OwnAlarm);
  own_alarms = 0;
  // raise() returns only after the handler has run, so the counter can be checked at once.
  raise(SIGALRM);
  EXPECT_EQ(own_alarms, 1);
  // Without a pending alarm none is left behind.
  DevDestroy(Create({}));
  // The program's alarm was cancelled above, so a number other than 0 could only be one that the
  // device left running.
  EXPECT_EQ(alarm(0), 0u);
  // The handler from before the test goes back in, because the signal setting belongs to the whole
  // process.
  sigaction(SIGALRM, &old, nullptr);
}

// ---- pictures
TEST_F(DevEpsTest, NearerTriangleShowsAtTheOverlap) {
  for (int order = 0; order < 2; order++) {
    Dev dev = Create({{devWidth, 100}, {devHeight, 100}, {devColorspaceHueMin, 12}});
    // A larger z is nearer to the viewer, so the face at 2000 has to win over the one at 1000 in
    // both drawing orders.
    DevTriangle far = Triangle(0, 0, 99, 0, 0, 99, 1000, kBlue);
    DevTriangle near = Triangle(99, 99, 99, 0, 0, 99, 2000, kRed);
    // The order of drawing does not matter.
    DevDraw(dev, DevFLAT_TRIANGLES, order ? &far : &near, 1);
    DevDraw(dev, DevFLAT_TRIANGLES, order ? &near : &far, 1);
    DevDestroy(dev);
    const epstest::Picture pic = Render(true);
    // The whole page is 598 wide and 842 high. Centring a 100 x 100 drawing gives (598 - 100) / 2
    // = 249 and (842 - 100) / 2 = 371, the offsets used below.
    ASSERT_EQ(pic.width, 598);
    // The drawing sits at (249, 371) on the page; the overlap is the
    // diagonal band around (50, 50).
    const int tx = 249, ty = 371;
    EXPECT_TRUE(pic.Is(tx + 60, ty + 45, 255, 0, 0)) << order;
    EXPECT_TRUE(pic.Is(tx + 10, ty + 10, 0, 0, 255)) << order;
    EXPECT_TRUE(pic.Is(tx + 90, ty + 90, 255, 0, 0)) << order;
    EXPECT_TRUE(pic.Is(tx - 5, ty + 10, 255, 255, 255)) << order;
  }
}

// Ghostscript's picture of a flat portrait drawing, cut from the page at
// the page offsets, is the PPM device's picture of the same primitives.
TEST_F(DevEpsTest, FlatPortraitPageMatchesThePpmPicture) {
  // The drawing is higher than wide, so the page stays portrait and the cut can be compared
  // without turning it.
  const int W = 160, H = 240;
  std::vector<DevTriangle> tris;
  const DevColor colours[] = {kRed, kGreen, kBlue, {DevVALID, 0, 10000, 40000, 50000}};
  int k = 0;
  for (int y = 0; y + 40 <= H; y += 40)
    for (int x = 0; x + 40 <= W; x += 40, k++) {
      // Cells are 40 apart but the corners end at 39, so neighbours don't share pixels. The 4 x 6
      // cells give 48 triangles, with depths from 100 to 123.
      tris.push_back(Triangle(x, y, x + 39, y, x, y + 39, 100 + k, colours[k % 4]));
      tris.push_back(Triangle(x + 39, y, x + 39, y + 39, x, y + 39, 100 + k, colours[(k + 1) % 4]));
    }
  // This face lies nearer than all the cells and crosses many of them, so both devices also have
  // to agree on what it hides.
  tris.push_back(Triangle(20, 20, 140, 60, 60, 200, 5000, kGreen));
  const std::string ppm = dir_.File("device.ppm");
  // The background value is raised to full because saturation defaults to 0: together they give
  // white, like the paper. Both devices get the same 12 hue levels, so their colours are reduced
  // alike.
  const DevArg ppm_args[] = {{devWidth, W},
                             {devHeight, H},
                             {devBackgroundVal, 65535},
                             {devColorspaceHueMin, 12},
                             {ppmFileName, reinterpret_cast<intptr_t>(ppm.c_str())},
                             {0, 0}};
  Dev dev = DevCreate(devPpmClass, ppm_args);
  DevDraw(dev, DevFLAT_TRIANGLES, tris.data(), static_cast<int>(tris.size()));
  DevDestroy(dev);
  dev = Create({{devWidth, W}, {devHeight, H}, {devColorspaceHueMin, 12}});
  DevDraw(dev, DevFLAT_TRIANGLES, tris.data(), static_cast<int>(tris.size()));
  DevDestroy(dev);
  // Only the file out.ppm is needed here, for the cut below, so the returned picture is dropped.
  Render(true);
  const std::string cut = dir_.File("cut.ppm");
  const int tx = (598 - W) / 2, ty = (842 - H) / 2;
  // For this size the geometry is 160x240+219+301, the centred position of the drawing on the
  // page.
  const std::string crop = std::to_string(W) + "x" + std::to_string(H) + "+" +
                           std::to_string(tx) + "+" + std::to_string(ty);
  std::string out;
  // +repage drops the offset that a crop otherwise keeps, so the cut starts at its own (0, 0) like
  // the device's picture.
  ASSERT_EQ(quontest::Capture({"convert", dir_.File("out.ppm"), "-crop", crop, "+repage", cut},
                              &out, true),
            0)
      << out;
  const long differing = epstest::Differing(ppm, cut, "10%");
  EXPECT_GE(differing, 0);
  // The limit is 5% of the pixels, 1920 of 38400, which leaves room for differences along the
  // edges.
  EXPECT_LE(differing, W * H / 20);
}

}  // namespace

namespace {

using namespace zelv;

// ---- fixture pages against their golden pictures
// (tests/scene3d/eps/<name>.png; QUON_GOLDEN_UPDATE=1 rewrites them)
struct Fixture {
  // The name also serves as the name of the golden picture and as the end of the test's name, so
  // it has to be unique and made of letters, digits or underscores.
  const char *name;
  void (*draw)(Dev dev);
};

DevTriangle Tri(int x0, int y0, int x1, int y1, int x2, int y2, int z, DevColor c0, DevColor c1,
                DevColor c2, uint32_t edges) {
  DevTriangle t{};
  const int xy[3][2] = {{x0, y0}, {x1, y1}, {x2, y2}};
  const DevColor c[3] = {c0, c1, c2};
  for (int k = 0; k < 3; k++) {
    t.vertex[k].point = {DevVALID, 0, xy[k][0], xy[k][1], z};
    t.vertex[k].color = c[k];
  }
  t.edges = edges;
  return t;
}

// The arguments come as hue, saturation, value, but the record stores value before saturation, so
// the last two change places here.
DevColor Hsv(int hue, int sat, int val) { return {DevVALID, 0, hue, val, sat}; }

// Flat faces of four hues with their borders.
void DrawFlat(Dev dev) {
  std::vector<DevTriangle> t;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 3; j++) {
      // i * 3 + j runs from 0 to 11 and 5461 is a twelfth of the hue range, so each face has its
      // own hue. The value falls with j: 65535, 49535, 33535.
      const DevColor c = Hsv((i * 3 + j) * 5461, 65535, 65535 - j * 16000);
      const int x = 10 + i * 45, y = 10 + j * 45;
      // Neither half flags the diagonal they share, edge 23 here and edge 13 in the next, so no
      // line is asked for across the square.
      t.push_back(Tri(x, y, x + 40, y, x, y + 40, 1000 + i, c, c, c, DevEDGE_12 | DevEDGE_13));
      t.push_back(Tri(x + 40, y, x + 40, y + 40, x, y + 40, 1000 + j, c, c, c, DevEDGE_23));
    }
  DevDraw(dev, DevFLAT_TRIANGLES, t.data(), static_cast<int>(t.size()));
}

// Shaded faces: hue across x, value and saturation across y.
void DrawShade(Dev dev) {
  const DevColor a = Hsv(0, 65535, 65535), b = Hsv(43690, 65535, 65535);
  const DevColor c = Hsv(0, 20000, 20000), d = Hsv(43690, 65535, 30000);
  // The first two faces share the corners b and c with the same colours, so the shading runs on
  // across their common edge. The third lies in front at depth 3000.
  std::vector<DevTriangle> t = {Tri(10, 10, 190, 10, 10, 140, 1000, a, b, c, 0),
                                Tri(190, 10, 190, 140, 10, 140, 1000, b, d, c, 0),
                                Tri(60, 60, 150, 40, 100, 130, 3000, d, a, b, 7)};
  DevDraw(dev, DevSHADED_TRIANGLES, t.data(), static_cast<int>(t.size()));
}

// Hidden lines: white faces with black borders, nearer ones covering
// farther ones.
void DrawHidden(Dev dev) {
  const DevColor white = Hsv(0, 0, 65535);
  std::vector<DevTriangle> t;
  for (int k = 0; k < 4; k++) {
    // Each square is shifted by less than its size and lies 100 nearer than the one before, so it
    // hides part of that one, borders included.
    const int x = 15 + k * 30, y = 15 + k * 18;
    t.push_back(Tri(x, y, x + 80, y, x, y + 70, 1000 + k * 100, white, white, white, 3));
    t.push_back(Tri(x + 80, y, x + 80, y + 70, x, y + 70, 1000 + k * 100, white, white, white, 4));
  }
  DevDraw(dev, DevFLAT_TRIANGLES, t.data(), static_cast<int>(t.size()));
}

// Texts in the nine alignments about crosses.
void DrawTexts(Dev dev) {
  std::vector<DevText> texts;
  std::vector<DevSegment2d> crosses;
  for (int h = 1; h <= 3; h++)
    for (int v = 1; v <= 3; v++) {
      DevText t{};
      t.x = static_cast<uint16_t>(40 + (h - 1) * 60);
      t.y = static_cast<uint16_t>(30 + (v - 1) * 50);
      // For h = 2 and v = 3 this gives 0x23.
      t.alignment = static_cast<unsigned char>(h << 4 | v);
      snprintf(t.text, sizeof t.text, "H%dV%d(x)", h, v);
      texts.push_back(t);
      // The cross reaches 4 units to each side of the text's anchor, so a wrong alignment shows as
      // a shift against it. The casts are needed because uint16_t arithmetic yields int, which
      // braces won't narrow.
      crosses.push_back({static_cast<uint16_t>(t.x - 4), t.y, static_cast<uint16_t>(t.x + 4), t.y});
      crosses.push_back({t.x, static_cast<uint16_t>(t.y - 4), t.x, static_cast<uint16_t>(t.y + 4)});
    }
  DevDraw(dev, DevTEXTS, texts.data(), static_cast<int>(texts.size()));
  DevDraw(dev, DevSEGMENTS_2D, crosses.data(), static_cast<int>(crosses.size()));
}

// A legend: a frame, colour boxes and their labels.
void DrawLegend(Dev dev) {
  // The fifth point repeats the first, since a polyline isn't closed by itself.
  DevPoint2d frame[5] = {{5, 5}, {195, 5}, {195, 145}, {5, 145}, {5, 5}};
  DevDraw(dev, DevPOLYLINE_2D, frame, 5);
  for (int k = 0; k < 6; k++) {
    const DevColor c = Hsv(k * 10922, 65535, 65535);
    const int y = 12 + k * 22;
    DevTriangle t[2] = {Tri(15, y, 45, y, 15, y + 18, 65535, c, c, c, 0),
                        Tri(45, y, 45, y + 18, 15, y + 18, 65535, c, c, c, 0)};
    DevDraw(dev, DevFLAT_TRIANGLES, t, 2);
    DevText label{};
    label.x = 55;
    // The boxes are 18 high, so y + 9 puts the label's anchor at half their height.
    label.y = static_cast<uint16_t>(y + 9);
    label.alignment = 0x12;
    // The labels look like numbers with exponents but differ in each row: k = 3 gives 3 * 7 % 10 =
    // 1, so "3.1 e+03".
    snprintf(label.text, sizeof label.text, "%d.%d e+0%d", k, k * 7 % 10, k);
    DevDraw(dev, DevTEXTS, &label, 1);
  }
}

class EpsFixtureTest : public ::testing::TestWithParam<Fixture> {};

TEST_P(EpsFixtureTest, MatchesItsGoldenPicture) {
  quontest::App();
  DevSetResourceWidget(nullptr);
  quontest::TempDir dir;
  const std::string eps = dir.File("page.eps"), no_logo = dir.File("none.eps");
  // The bounding box is taken from the logo box, so that box is stretched over the whole 200 x 150
  // drawing. With the default box the rendered picture would show only a small part.
  const DevArg args[] = {{devWidth, 200},
                         {devHeight, 150},
                         {devColorspaceHueMin, 12},
                         {devColorspaceSatMin, 32},
                         {devColorspaceValMin, 32},
                         {devForegroundVal, 0},
                         {devFontID, 4},
                         {devFontSize, 10},
                         {psFileName, reinterpret_cast<intptr_t>(eps.c_str())},
                         {psLogoFileName, reinterpret_cast<intptr_t>(no_logo.c_str())},
                         {psLogoX, 0},
                         {psLogoY, 0},
                         {psLogoWidth, 200},
                         {psLogoHeight, 150},
                         {0, 0}};
  Dev dev = DevCreate(devEpsClass, args);
  ASSERT_NE(dev, nullptr);
  GetParam().draw(dev);
  DevDestroy(dev);
  const std::string ppm = dir.File("page.ppm");
  const epstest::Picture pic = epstest::Render(eps, ppm);
  // Wider than high: the page is landscape and the picture turned.
  ASSERT_EQ(pic.width, 150);
  ASSERT_EQ(pic.height, 200);
  const char *source = getenv("QUON_SOURCE_DIR");
  // Stopping here keeps a null pointer from reaching the std::string constructor below.
  ASSERT_NE(source, nullptr);
  const std::string golden =
      std::string(source) + "/tests/scene3d/eps/" + GetParam().name + ".png";
  const char *update = getenv("QUON_GOLDEN_UPDATE");
  // Only the exact value 1 rewrites the golden picture. The test then returns without comparing,
  // so such a run says nothing about whether the picture is right.
  if (update && std::string(update) == "1") {
    std::string out;
    ASSERT_EQ(quontest::Capture({"convert", ppm, golden}, &out, true), 0) << out;
    return;
  }
  const long differing = epstest::Differing(golden, ppm, "2%");
  EXPECT_GE(differing, 0);
  // At most 150 of the 30000 pixels may differ, half a percent, far less than in the comparison
  // with the PPM device.
  EXPECT_LE(differing, 200 * 150 / 200) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Pages, EpsFixtureTest,
                         ::testing::Values(Fixture{"flat", DrawFlat}, Fixture{"shade", DrawShade},
                                           Fixture{"hidden", DrawHidden},
                                           Fixture{"texts", DrawTexts},
                                           Fixture{"legend", DrawLegend}),
                         [](const ::testing::TestParamInfo<Fixture> &info) {
                           // Without this function the tests would be numbered; with it a failure
                           // ends in a name such as "/shade", which also points to the golden
                           // file.
                           return std::string(info.param.name);
                         });

}  // namespace
