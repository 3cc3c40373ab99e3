// Scene files drawn end to end into PPM images in every display mode,
// compared with golden images, and the properties of the modes that the
// pictures must show.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene3d/ScFile.h"
#include "scene3d/ScText.h"
#include "scene3d/XwRes.h"
#include "lanes.h"
#include "scenefix.h"
#include "support/files.h"
#include "support/process.h"
#include "support/xtest.h"
#include "support/xvfb.h"
#include "pseudo.h"

namespace {

using namespace zelv;

std::string Fixture(const std::string &name) {
  const char *source = getenv("QUON_SOURCE_DIR");
  return std::string(source ? source : ".") + "/tests/scene3d/render/" + name;
}

// How one fixture is looked at.
struct Look {
  const char *name;
  const char *file;
  const char *value;   // the active value's name, or null
  VxVector vp;         // view point
  double half;         // half the window's extent
  int arrow_type = 0;  // the view's arrow style, 0 for its default
};

const Look kLooks[] = {
    {"hexblock", "hexblock.scn", nullptr, {3.0, 4.0, 8.0}, 0.5},
    {"surface", "surface.scn", nullptr, {2.0, -3.0, 10.0}, 0.5},
    {"mesh_edge", "mesh.scn", nullptr, {0.0, -4.0, 10.0}, 0.25},
    {"knot_values", "values.scn", "T", {0.0, -2.0, 10.0}, 0.5},
    {"element_values", "values.scn", "E", {0.0, -2.0, 10.0}, 0.5},
    {"arrows_line", "values.scn", "V", {0.0, -2.0, 10.0}, 0.5, 1},
    {"arrows_border", "values.scn", "V", {0.0, -2.0, 10.0}, 0.5, 2},
    {"arrows_shade", "values.scn", "V", {0.0, -2.0, 10.0}, 0.5, 3},
};

struct ModeName {
  int mode;
  const char *name;
};
const ModeName kModes[] = {{ScOUTLINE, "outline"}, {ScLINE, "line"}, {ScFILLED, "filled"},
                           {ScHIDDEN, "hidden"},   {ScFLAT, "flat"}, {ScSHADE, "shade"},
                           {ScPHONG, "phong"}};

constexpr int kWidth = 96, kHeight = 72;

// Reads the fixture into a new scene and draws it in the mode through one
// view onto the device of `info`; `setup` adjusts the view before.
template <typename Setup>
bool Draw(const Look &look, int mode, const ScDeviceInfo &device, Setup setup) {
  ScScene *scene = ScCreate();
  FILE *in = fopen(Fixture(look.file).c_str(), "r");
  if (!in) return false;
  const int read = ScReadScene(scene, in);
  fclose(in);
  if (!read) {
    ScDestroy(scene);
    return false;
  }
  ScTypeSetValue(scene, ScGEOMETRY, ScGeoMODE, ScWord(mode));
  auto *v = static_cast<ScView *>(ScCreateObject(scene, ScVIEW, "v"));
  ScDeviceInfo info = device;
  ScSetValue(v, ScViewDEVICE, &info);
  ScSize size = {kWidth, kHeight};
  ScSetValue(v, ScViewSIZE, &size);
  // Drawing with hidden-surface removal, not the flat 2-D drawing.
  ScSetValue(v, ScViewDRAW_MODE, ScWord(3));
  ScSetValue(v, ScViewVIEW_POINT, const_cast<VxVector *>(&look.vp));
  ScWindow window = {-look.half, -look.half, look.half, look.half};
  ScSetValue(v, ScViewWINDOW, &window);
  if (look.value) ScSetValue(v, ScViewVALUE_NAME, const_cast<char *>(look.value));
  if (look.arrow_type) {
    // Arrows of a tenth of the view for the largest vector, half that for
    // the smallest.
    double min_arrow = 0.5, max_arrow = 1.0;
    ScSetValue(v, ScViewMAX_ARROW, &max_arrow);
    ScSetValue(v, ScViewMIN_ARROW, &min_arrow);
    ScSetValue(v, ScViewARROW_TYPE, ScWord(look.arrow_type));
  }
  setup(v);
  ScSetValue(scene, ScSceneACTIVE_VIEW, v);
  while (!ScUpdate(scene)) {
  }
  // A file device writes its picture when the view goes.
  ScDestroy(scene);
  return true;
}

// The same into a file at `path` of the target (ScTARGET_PPM or
// ScTARGET_EPS).
template <typename Setup>
bool Render(const Look &look, int mode, const std::string &path, Setup setup,
            int target = ScTARGET_PPM) {
  FILE *out = fopen(path.c_str(), "wb");
  if (!out) return false;
  ScDeviceInfo info{};
  info.target = target;
  info.stream = out;
  const bool drawn = Draw(look, mode, info, setup);
  return (fclose(out) == 0) && drawn;
}

bool Render(const Look &look, int mode, const std::string &path) {
  return Render(look, mode, path, [](ScView *) {});
}

// At most 0.1 % of the pixels may differ from the golden image (of
// `scale` times the picture's area).
void MatchesGolden(const std::string &name, const std::string &ppm, const std::string &golden,
                   int scale = 1) {
  std::string out;
  const int status = quontest::Capture(
      {"compare", "-metric", "AE", "-fuzz", "2%", golden, ppm, "null:"}, &out, true);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << name << ": " << out;
  EXPECT_LE(atof(out.c_str()), scale * kWidth * kHeight / 1000.0) << name << ": " << out;
}

TEST(SceneRender, EveryFixtureInEveryModeMatchesItsGoldenImage) {
  quontest::EnsureXvfb();  // the value's name at the bottom needs the fonts
  quontest::TempDir dir("quon-render");
  const bool update =
      getenv("QUON_GOLDEN_UPDATE") && std::string(getenv("QUON_GOLDEN_UPDATE")) == "1";
  for (const Look &look : kLooks)
    for (const ModeName &m : kModes) {
      const std::string name = std::string(look.name) + "." + m.name;
      const std::string ppm = dir.File(name + ".ppm"), golden = Fixture(name + ".png");
      ASSERT_TRUE(Render(look, m.mode, ppm)) << name;
      if (update) {
        std::string ignored;
        EXPECT_EQ(quontest::Capture({"sh", "-c", "pnmtopng \"$1\" > \"$2\"", "sh", ppm, golden},
                                    &ignored),
                  0)
            << name;
        continue;
      }
      MatchesGolden(name, ppm, golden);
    }
}

/* The overlays over a value shown in SHADE: the axis base, the legend with
   its labels and power-of-ten text, the value's name and both labels at the
   bottom (texts need the display's fonts). */
TEST(SceneRender, OverlaysMatchTheirGoldenImage) {
  quontest::EnsureXvfb();
  quontest::TempDir dir("quon-render");
  const bool update =
      getenv("QUON_GOLDEN_UPDATE") && std::string(getenv("QUON_GOLDEN_UPDATE")) == "1";
  const Look look = {"overlays", "values.scn", "T", {0.0, -2.0, 10.0}, 0.5};
  const std::string ppm = dir.File("overlays.ppm"), golden = Fixture("overlays.shade.png");
  ASSERT_TRUE(Render(look, ScSHADE, ppm, [](ScView *v) {
    const ScSize size = {kWidth * 3, kHeight * 3};
    ScSetValue(v, ScViewSIZE, const_cast<ScSize *>(&size));
    ScSetValue(v, ScViewSHOW_BASE, ScWord(1));
    ScSetValue(v, ScViewSHOW_HISTORY, ScWord(1));
    ScSetValue(v, ScViewSHOW_VALUE_NAME, ScWord(1));
    ScSetValue(v, ScViewLABEL_COUNT, ScWord(4));
    ScSetValue(v, ScViewLABEL_1, const_cast<char *>("Plate"));
    ScSetValue(v, ScViewLABEL_2, const_cast<char *>("Step 1"));
  }));
  if (update) {
    std::string ignored;
    EXPECT_EQ(
        quontest::Capture({"sh", "-c", "pnmtopng \"$1\" > \"$2\"", "sh", ppm, golden}, &ignored),
        0);
    return;
  }
  MatchesGolden("overlays", ppm, golden, 9);
}

// The pixels of a binary PPM file, row by row, three bytes each.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  int At(int x, int y) const {  // 0xRRGGBB
    const unsigned char *p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
    return p[0] << 16 | p[1] << 8 | p[2];
  }
};

// The next header field of a PPM file, skipping comment lines.
bool HeaderField(FILE *f, int *value) {
  int c = fgetc(f);
  while (c == '#' || isspace(c)) {
    if (c == '#')
      while (c != '\n' && c != EOF) c = fgetc(f);
    c = fgetc(f);
  }
  if (c == EOF) return false;
  ungetc(c, f);
  return fscanf(f, "%d", value) == 1;
}

Picture ReadPicture(const std::string &path) {
  Picture pic;
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return pic;
  int maximum = 0;
  if (fgetc(f) == 'P' && fgetc(f) == '6' && HeaderField(f, &pic.width) &&
      HeaderField(f, &pic.height) && HeaderField(f, &maximum) && fgetc(f) != EOF) {
    pic.rgb.resize(3 * static_cast<size_t>(pic.width) * pic.height);
    if (fread(pic.rgb.data(), 1, pic.rgb.size(), f) != pic.rgb.size()) pic.rgb.clear();
  }
  fclose(f);
  return pic;
}

constexpr int kWhite = 0xffffff, kBlack = 0;

// Batch rendering on a machine without X: a text goes into PPM and EPS
// files when no display can be opened.
TEST(SceneRender, TextsGoIntoFilesWithoutADisplay) {
  quontest::TempDir dir("quon-render");
  const std::string with_text = dir.File("text.ppm"), without = dir.File("plain.ppm"),
                    eps = dir.File("text.eps");
  const Look look = {"hexblock", "hexblock.scn", nullptr, {3.0, 4.0, 8.0}, 0.5};
  auto add_text = [](ScView *v) {
    ScScene *scene = reinterpret_cast<ScObject *>(v)->scene;  // every object begins with its head
    auto *t = static_cast<ScText *>(ScCreateObject(scene, ScTEXT, "Label"));
    VxVector at = {0.1, 0.8, 0};
    ScSetValue(t, ScTextPOSITION, &at);
    ScSetValue(t, ScTextPOSITION_TYPE, ScWord(ScRELATIVE_2D));
    ScSetValue(t, ScTextVISIBLE, ScWord(1));
  };
  fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    unsetenv("DISPLAY");
    XwSetDefaultDisplayName(nullptr);
    const bool ok = Render(look, ScLINE, eps, add_text, ScTARGET_EPS) &&
                    Render(look, ScLINE, without) && Render(look, ScLINE, with_text, add_text);
    fflush(nullptr);
    _exit(ok ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The text is drawn: the pictures differ, and only near the text's place.
  const Picture a = ReadPicture(with_text), b = ReadPicture(without);
  ASSERT_EQ(a.width, kWidth);
  ASSERT_EQ(b.width, kWidth);
  ASSERT_EQ(a.rgb.size(), b.rgb.size());
  int differ = 0, far = 0;
  for (int y = 0; y < kHeight; y++)
    for (int x = 0; x < kWidth; x++)
      if (a.At(x, y) != b.At(x, y)) {
        differ++;
        if (y > kHeight / 2) far++;
      }
  EXPECT_GT(differ, 10);
  EXPECT_EQ(far, 0);
  // The EPS shows the text and is read by PostScript.
  const quontest::Bytes bytes = quontest::ReadBytes(eps);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("(Label)"), std::string::npos);
  std::string out;
  EXPECT_EQ(quontest::Capture({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage",
                               eps},
                              &out, true),
            0)
      << out;
}

TEST(SceneRender, HiddenShowsWhiteFacesWithBlackOutlines) {
  // A square in front of two larger ones whose shared edge runs through
  // the middle of the picture behind it.
  const Look look = {"hidden", "hidden.scn", nullptr, {0.0, 0.0, 10.0}, 0.5};
  quontest::TempDir dir("quon-render");
  const std::string hidden = dir.File("hidden.ppm"), lines = dir.File("line.ppm");
  ASSERT_TRUE(Render(look, ScHIDDEN, hidden));
  ASSERT_TRUE(Render(look, ScLINE, lines));
  std::string histogram;
  ASSERT_EQ(quontest::Capture({"ppmhist", "-noheader", hidden}, &histogram), 0);
  std::vector<std::string> colours;
  for (size_t at = 0; at < histogram.size();) {
    size_t end = histogram.find('\n', at);
    if (end == std::string::npos) end = histogram.size();
    int r, g, b;
    if (sscanf(histogram.c_str() + at, "%d %d %d", &r, &g, &b) == 3)
      colours.push_back(std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b));
    at = end + 1;
  }
  std::sort(colours.begin(), colours.end());
  EXPECT_EQ(colours, (std::vector<std::string>{"0 0 0", "255 255 255"}));

  const Picture h = ReadPicture(hidden), l = ReadPicture(lines);
  ASSERT_EQ(h.width, kWidth);
  ASSERT_EQ(l.width, kWidth);
  const int cx = kWidth / 2, cy = kHeight / 2;
  // The edge behind the square shows only in the line drawing.
  int edge = -1;
  for (int x = cx - 2; x <= cx + 2; x++)
    if (l.At(x, cy) != kWhite) edge = x;
  ASSERT_NE(edge, -1);
  EXPECT_EQ(h.At(edge, cy), kWhite);
  // Left of it the face stays white up to the square's black outline.
  int x = edge;
  while (x > 0 && h.At(x, cy) == kWhite) x--;
  EXPECT_EQ(h.At(x, cy), kBlack);
  EXPECT_LT(x, edge - 5);
  EXPECT_GT(x, 5);
}

// The edges of the records of a kind that reached the recording device.
int Handed(int kind) {
  int n = 0;
  for (const scenetest::RecEvent &e : scenetest::RecLog())
    if (e.op == "draw" && e.kind == kind) n += e.count;
  return n;
}

TEST(SceneRender, LineHandsASharedEdgeOverOnceAndOutlineNotAtAll) {
  struct Case {
    int mode, lines;
  } cases[] = {{ScLINE, 7}, {ScOUTLINE, 6}};
  for (const Case &c : cases) {
    scenetest::RecClasses classes;
    ScScene *scene = ScCreate();
    auto *g = static_cast<ScGeo *>(ScCreateObject(scene, ScGEOMETRY, "g"));
    for (int i = 0; i < 6; i++) scenetest::AddKnot(g, i + 1, i % 3, i / 3, 0.0);
    scenetest::AddElement(g, 2, {1, 2, 5, 4});
    scenetest::AddElement(g, 2, {2, 3, 6, 5});
    ScSetValue(g, ScGeoMODE, ScWord(c.mode));
    auto *v = static_cast<ScView *>(ScCreateObject(scene, ScVIEW, "v"));
    scenetest::OpenDevice(v, ScTARGET_X, 120, 90);
    ScSetValue(v, ScViewDRAW_MODE, ScWord(3));
    ScSetValue(scene, ScSceneACTIVE_VIEW, v);
    while (!ScUpdate(scene)) {
    }
    EXPECT_EQ(Handed(DevLINES_3D), c.lines) << c.mode;
    ScDestroy(scene);
  }
}

TEST(SceneRender, AMeshReachingFarOutsideTheWindowIsClippedToTheDevice) {
  quontest::TempDir dir("quon-render");
  const Look looks[] = {
      // A window of a hundredth of the mesh: every face reaches far out.
      {"far", "mesh.scn", nullptr, {0.0, 0.0, 10.0}, 0.004},
      // The viewer between the knots' depths: some lie behind it.
      {"inside", "mesh.scn", nullptr, {0.0, 0.0, 0.01}, 0.5},
  };
  for (const Look &look : looks)
    for (const ModeName &m : kModes) {
      const std::string path = dir.File(std::string(look.name) + "." + m.name + ".ppm");
      ASSERT_TRUE(Render(look, m.mode, path)) << look.name << " " << m.name;
      const Picture pic = ReadPicture(path);
      ASSERT_EQ(pic.width, kWidth);
      ASSERT_EQ(pic.rgb.size(), 3u * kWidth * kHeight);
      if (std::string(look.name) != "far" || m.mode != ScFILLED) continue;
      // The face covers the whole picture.
      int covered = 0;
      for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++) covered += pic.At(x, y) != kWhite;
      EXPECT_GT(covered, kWidth * kHeight * 9 / 10);
    }
}

// ---- the X window device
// Draws the fixture into a new window of the display (at (x, y) on its
// root) and reads the window back with xwd into a PPM file.
bool RenderX(const Look &look, int mode, Display *d, int x, int y, const std::string &ppm) {
  const int s = DefaultScreen(d);
  const Window window = XCreateSimpleWindow(d, RootWindow(d, s), x, y, kWidth, kHeight, 0,
                                            BlackPixel(d, s), BlackPixel(d, s));
  XMapRaised(d, window);
  XSync(d, False);
  ScDeviceInfo info{};
  info.target = ScTARGET_X;
  info.display = d;
  info.window = window;
  const bool drawn = Draw(look, mode, info, [](ScView *) {});
  XSync(d, False);
  std::string out;
  const int status = quontest::Capture(
      {"sh", "-c",
       "xwd -silent -display \"$1\" -id \"$2\" | xwdtopnm 2>/dev/null | pnmdepth 255 > \"$3\"",
       "sh", DisplayString(d), std::to_string(window), ppm},
      &out);
  XDestroyWindow(d, window);
  XSync(d, False);
  return drawn && status == 0;
}

// The pixels that ImageMagick finds differing by more than 3 %, or -1.
double Differing(const std::string &a, const std::string &b) {
  std::string out;
  const int status =
      quontest::Capture({"compare", "-metric", "AE", "-fuzz", "3%", a, b, "null:"}, &out, true);
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
  return atof(out.c_str());
}

// Every fixture in every mode drawn into windows of the 24-bit TrueColor
// and the 8-bit PseudoColor screen: both show the golden picture, and the
// picture covers what the PPM device's picture of the scene covers.
TEST(SceneRender, WindowsOfBothScreensShowTheGoldenPictures) {
  scenetest::DisplayPtr pseudo = scenetest::OpenPseudo();
  ASSERT_TRUE(pseudo);
  ASSERT_EQ(DefaultVisual(pseudo.get(), 0)->c_class, PseudoColor);
  Display *truecolor = quontest::Dpy();
  quontest::TempDir dir("quon-xrender");
  const bool update = getenv("QUON_GOLDEN_UPDATE") && std::string(getenv("QUON_GOLDEN_UPDATE")) == "1";
  const double allowed = kWidth * kHeight * 0.005;
  for (const Look &look : kLooks)
    for (const ModeName &m : kModes) {
      const std::string name = std::string(look.name) + "." + m.name;
      SCOPED_TRACE(name);
      const std::string x24 = dir.File(name + ".24.ppm"), x8 = dir.File(name + ".8.ppm"),
                        file = dir.File(name + ".ppm"), golden = Fixture("xwin/" + name + ".png");
      ASSERT_TRUE(RenderX(look, m.mode, truecolor, 1100, 900, x24));
      ASSERT_TRUE(RenderX(look, m.mode, pseudo.get(), 500, 380, x8));
      ASSERT_TRUE(Render(look, m.mode, file));
      if (update) {
        std::string ignored;
        EXPECT_EQ(quontest::Capture({"sh", "-c", "pnmtopng \"$1\" > \"$2\"", "sh", x24, golden},
                                    &ignored),
                  0);
        continue;
      }
      const double golden24 = Differing(golden, x24), golden8 = Differing(golden, x8);
      EXPECT_GE(golden24, 0);
      EXPECT_LE(golden24, allowed);
      EXPECT_GE(golden8, 0);
      EXPECT_LE(golden8, allowed);
      // Coverage: the window's black background against the file's white.
      const Picture shown = ReadPicture(x24), printed = ReadPicture(file);
      ASSERT_EQ(shown.rgb.size(), printed.rgb.size());
      int covered = 0, differing = 0;
      for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++) {
          const bool in_window = shown.At(x, y) != kBlack, in_file = printed.At(x, y) != kWhite;
          covered += in_window;
          differing += in_window != in_file;
        }
      EXPECT_GT(covered, 0);
      EXPECT_LE(differing, allowed) << covered;
    }
}

// Every fixture in every mode, drawn with the renderer's four-lane paths
// and with its scalar code, gives the same bytes.
TEST(SceneRender, TheScalarCodeDrawsEveryFixtureAsTheFourLanesDo) {
  if (!ZelvProcessorHasFourLanes()) GTEST_SKIP() << "no AVX2: only the scalar code runs";
  quontest::EnsureXvfb();  // the value's name at the bottom needs the fonts
  quontest::TempDir dir("quon-render");
  for (const Look &look : kLooks)
    for (const ModeName &m : kModes) {
      const std::string name = std::string(look.name) + "." + m.name;
      const std::string four = dir.File(name + ".four.ppm"), scalar = dir.File(name + ".ppm");
      {
        lanestest::FourLanes on(true);
        ASSERT_TRUE(Render(look, m.mode, four)) << name;
      }
      {
        lanestest::FourLanes off(false);
        ASSERT_TRUE(Render(look, m.mode, scalar)) << name;
      }
      const quontest::Bytes a = quontest::ReadBytes(four), b = quontest::ReadBytes(scalar);
      ASSERT_FALSE(a.empty()) << name;
      EXPECT_EQ(lanestest::FirstDifference(std::string(a.begin(), a.end()),
                                           std::string(b.begin(), b.end())),
                "")
          << name;
    }
}

}  // namespace
