// Scene files drawn end to end into PPM images in every display mode but
// PHONG, compared with golden images, and the properties of the modes that
// the pictures must show.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene3d/ScFile.h"
#include "scenefix.h"
#include "support/files.h"
#include "support/process.h"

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
  const char *value;  // the active value's name, or null
  VxVector vp;        // view point
  double half;        // half the window's extent
};

const Look kLooks[] = {
    {"hexblock", "hexblock.scn", nullptr, {3.0, 4.0, 8.0}, 0.5},
    {"surface", "surface.scn", nullptr, {2.0, -3.0, 10.0}, 0.5},
    {"mesh_edge", "mesh.scn", nullptr, {0.0, -4.0, 10.0}, 0.25},
    {"knot_values", "values.scn", "T", {0.0, -2.0, 10.0}, 0.5},
    {"element_values", "values.scn", "E", {0.0, -2.0, 10.0}, 0.5},
};

struct ModeName {
  int mode;
  const char *name;
};
const ModeName kModes[] = {{ScOUTLINE, "outline"}, {ScLINE, "line"}, {ScFILLED, "filled"},
                           {ScHIDDEN, "hidden"},   {ScFLAT, "flat"}, {ScSHADE, "shade"}};

constexpr int kWidth = 96, kHeight = 72;

// Reads the fixture into a new scene and draws it in the mode through one
// view into a PPM file at `path`; `setup` adjusts the scene before.
template <typename Setup>
bool Render(const Look &look, int mode, const std::string &path, Setup setup) {
  ScScene *scene = ScCreate();
  FILE *in = fopen(Fixture(look.file).c_str(), "r");
  if (!in) return false;
  const int read = ScReadScene(scene, in);
  fclose(in);
  FILE *out = fopen(path.c_str(), "wb");
  if (!read || !out) {
    if (out) fclose(out);
    ScDestroy(scene);
    return false;
  }
  ScTypeSetValue(scene, ScGEOMETRY, ScGeoMODE, ScWord(mode));
  setup(scene);
  auto *v = static_cast<ScView *>(ScCreateObject(scene, ScVIEW, "v"));
  ScDeviceInfo info{};
  info.target = ScTARGET_PPM;
  info.stream = out;
  ScSetValue(v, ScViewDEVICE, &info);
  ScSize size = {kWidth, kHeight};
  ScSetValue(v, ScViewSIZE, &size);
  // Drawing with hidden-surface removal, not the flat 2-D drawing.
  ScSetValue(v, ScViewDRAW_MODE, ScWord(3));
  ScSetValue(v, ScViewVIEW_POINT, const_cast<VxVector *>(&look.vp));
  ScWindow window = {-look.half, -look.half, look.half, look.half};
  ScSetValue(v, ScViewWINDOW, &window);
  if (look.value) ScSetValue(v, ScViewVALUE_NAME, const_cast<char *>(look.value));
  ScSetValue(scene, ScSceneACTIVE_VIEW, v);
  while (!ScUpdate(scene)) {
  }
  // The device writes its picture when the view goes.
  ScDestroy(scene);
  return fclose(out) == 0;
}

bool Render(const Look &look, int mode, const std::string &path) {
  return Render(look, mode, path, [](ScScene *) {});
}

TEST(SceneRender, EveryFixtureInEveryModeMatchesItsGoldenImage) {
  quontest::TempDir dir("quon-render");
  const bool update = getenv("QUON_GOLDEN_UPDATE") && std::string(getenv("QUON_GOLDEN_UPDATE")) == "1";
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
      std::string out;
      const int status =
          quontest::Capture({"compare", "-metric", "AE", "-fuzz", "2%", golden, ppm, "null:"}, &out,
                            true);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << name << ": " << out;
      // At most 0.1 % of the pixels may differ.
      EXPECT_LE(atof(out.c_str()), kWidth * kHeight / 1000.0) << name << ": " << out;
    }
}

}  // namespace
