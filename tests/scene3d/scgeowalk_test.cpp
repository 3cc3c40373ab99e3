// The packed walk of a geometry's surfaces draws what the element walk
// draws: the same pictures and the same drawing fields in the knots, for
// every surface mode, view and kind of mesh, and after every kind of edit
// between and during drawings.
#include "scene3d/ScGeoWalk.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "scene3d/ScList.h"
#include "scenefix.h"

namespace {

using namespace zelv;
using scenetest::AddElement;
using scenetest::AddKnot;

// What a drawing left: the PPM file, the knots' drawing fields and whether
// some geometry drew through the walk.
struct Drawn {
  std::string picture;
  std::vector<long long> knots;
  bool walked = false;
};

// The drawing fields of every knot, the stamps relative to the pass.
void KnotFields(ScGeo *g, std::vector<long long> *out) {
  for (int i = 0; i < ScArrNumOfEle(g->knots); i++) {
    const ScKnot *k = static_cast<ScKnot *>(ScArrGetElementN(g->knots, i));
    const long long pass = g->ctx.pass;
    const long long f[] = {k->number,
                           k->dev_stamp - pass,
                           k->hom_stamp - pass,
                           k->clip_code,
                           k->device.x,
                           k->device.y,
                           k->device.z,
                           k->front.hue,
                           k->front.saturation,
                           k->front.value,
                           k->back_shade.hue,
                           k->back_shade.saturation,
                           k->back_shade.value,
                           std::llround(1e9 * k->homogeneous.x),
                           std::llround(1e9 * k->homogeneous.w)};
    out->insert(out->end(), std::begin(f), std::end(f));
  }
}

// A UV sphere of radius 1 with `n` cells around and from pole to pole, in
// triangles or quadrilaterals; the knot at the south pole's seam stays
// free.
void AddSphere(ScGeo *g, int n, bool quads) {
  const double pi = std::acos(-1.0);
  for (int i = 0; i <= n; i++)
    for (int j = 0; j <= n; j++) {
      const double th = pi * i / n, ph = 2 * pi * j / n;
      AddKnot(g, i * (n + 1) + j + 1, std::sin(th) * std::cos(ph), std::cos(th),
              std::sin(th) * std::sin(ph));
    }
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) {
      const int a = i * (n + 1) + j + 1, b = a + n + 1, c = b + 1, d = a + 1;
      if (quads && i != 0 && i != n - 1) {
        AddElement(g, 2, {a, b, c, d});
        continue;
      }
      if (i != n - 1) AddElement(g, 2, {a, b, c});
      if (i != 0) AddElement(g, 2, {a, c, d});
    }
}

// A hexahedron beside the sphere and, when asked, a line.
void AddSolid(ScGeo *g, bool line) {
  const int base = 10000;
  for (int i = 0; i < 8; i++)
    AddKnot(g, base + i, 1.2 + 0.5 * (i & 1), 0.5 * ((i >> 1) & 1), 0.5 * (i >> 2));
  AddElement(g, 3, {base, base + 1, base + 3, base + 2, base + 4, base + 5, base + 7, base + 6});
  if (line) AddElement(g, 1, {base, 1});
}

struct Look {
  VxVector vp;
  double half;  // of the window's height
};
const Look kParallelInside = {{3e7, 4e7, 8e7}, 0.4};
const Look kParallelCrossing = {{1e7, 2e7, 3e7}, 0.1};
const Look kPerspectiveInside = {{3.0, 4.0, 8.0}, 0.5};
const Look kPerspectiveCrossing = {{0.5, 1.0, 3.0}, 0.12};

// Draws the scene through a new view into a PPM picture, `frames` times
// with the view point turned on each time; `between` runs before each
// drawing but the first, `during` once after the first step of each.
Drawn Draw(ScScene *scene, const Look &look, const char *value, int frames,
           const std::function<void(int)> &between = nullptr,
           const std::function<void()> &during = nullptr) {
  Drawn d;
  char *data = nullptr;
  size_t size = 0;
  FILE *out = open_memstream(&data, &size);
  auto *v = static_cast<ScView *>(ScCreateObject(scene, ScVIEW, "v"));
  ScDeviceInfo info{};
  info.target = ScTARGET_PPM;
  info.stream = out;
  ScSetValue(v, ScViewDEVICE, &info);
  ScSize sz = {160, 120};
  ScSetValue(v, ScViewSIZE, &sz);
  ScSetValue(v, ScViewDRAW_MODE, ScWord(3));
  ScWindow window = {-look.half * 4 / 3, -look.half, look.half * 4 / 3, look.half};
  ScSetValue(v, ScViewWINDOW, &window);
  if (value) ScSetValue(v, ScViewVALUE_NAME, const_cast<char *>(value));
  ScSetValue(scene, ScSceneACTIVE_VIEW, v);
  for (int f = 0; f < frames; f++) {
    if (f > 0 && between) between(f);
    const double a = 0.4 * f;
    VxVector vp = {look.vp.x * std::cos(a) + look.vp.z * std::sin(a), look.vp.y,
                   -look.vp.x * std::sin(a) + look.vp.z * std::cos(a)};
    ScSetValue(v, ScViewVIEW_POINT, &vp);
    bool first = true;
    while (!ScUpdate(scene)) {
      if (first && during) during();
      first = false;
    }
    for (int i = 0; i < ScListNumOfEle(scene->geometries); i++) {
      ScGeo *g = static_cast<ScGeo *>(ScListGetElementN(scene->geometries, i));
      KnotFields(g, &d.knots);
      d.walked = d.walked || ScGeoWalkActive(g);
    }
  }
  ScDestroy(scene);  // the device writes its picture when the view goes
  fclose(out);
  d.picture.assign(data, size);
  free(data);
  return d;
}

// The same drawing through the walk and element by element.
struct Both {
  Drawn walked, plain;
};
Both DrawBoth(const std::function<ScScene *()> &make, const Look &look, const char *value,
              int frames, const std::function<void(ScScene *, int)> &between = nullptr,
              const std::function<void(ScScene *)> &during = nullptr) {
  Both both;
  for (int allow : {1, 0}) {
    ScGeoWalkAllow(allow);
    ScScene *scene = make();
    std::function<void(int)> b;
    std::function<void()> d;
    if (between) b = [&between, scene](int f) { between(scene, f); };
    if (during) d = [&during, scene] { during(scene); };
    (allow ? both.walked : both.plain) = Draw(scene, look, value, frames, b, d);
  }
  ScGeoWalkAllow(1);
  return both;
}

ScGeo *GeoOf(ScScene *scene) {
  return static_cast<ScGeo *>(ScListGetElementN(scene->geometries, 0));
}

// A scene of one geometry in the mode, filled by `fill`, with flags set.
std::function<ScScene *()> Maker(int mode, const std::function<void(ScGeo *)> &fill,
                                 std::vector<int> flags = {}) {
  return [mode, fill, flags] {
    ScScene *scene = ScCreate();
    auto *g = static_cast<ScGeo *>(ScCreateObject(scene, ScGEOMETRY, "mesh"));
    double hue = 0.3;
    ScSetValue(g, ScGeoHUE, &hue);
    ScSetValue(g, ScGeoMODE, ScWord(mode));
    ScSetValue(g, ScGeoALLOW_FLIP, ScWord(1));
    for (int f : flags) ScSetValue(g, f < 0 ? -f : f, ScWord(f < 0 ? 0 : 1));
    fill(g);
    return scene;
  };
}

TEST(ScGeoWalk, DrawsWhatTheElementWalkDraws) {
  struct Mesh {
    const char *name;
    std::function<void(ScGeo *)> fill;
    bool walks;
  } meshes[] = {
      {"triangles", [](ScGeo *g) { AddSphere(g, 18, false); }, true},
      {"quadrilaterals", [](ScGeo *g) { AddSphere(g, 14, true); }, true},
      {"with a solid",
       [](ScGeo *g) {
         AddSphere(g, 12, false);
         AddSolid(g, false);
       },
       true},
      // A knot updated for a line keeps its colours unlit: no walk.
      {"with a line",
       [](ScGeo *g) {
         AddSphere(g, 12, false);
         AddSolid(g, true);
       },
       false},
  };
  struct Mode {
    int mode;
    const char *name;
  } modes[] = {{ScSHADE, "SHADE"}, {ScFILLED, "FILLED"}, {ScHIDDEN, "HIDDEN"}};
  struct View {
    const Look &look;
    const char *name;
  } views[] = {{kParallelInside, "parallel"},
               {kParallelCrossing, "parallel, crossing"},
               {kPerspectiveInside, "perspective"},
               {kPerspectiveCrossing, "perspective, crossing"}};
  struct Option {
    std::vector<int> flags;
    const char *value;
    const char *name;
  } options[] = {{{}, nullptr, "plain"},
                 {{ScGeoFLIP_NORMALS}, nullptr, "normals flipped"},
                 {{-ScGeoALLOW_FLIP}, nullptr, "no flip"},
                 {{ScGeoSHOW_ELEMENT_BORDER}, nullptr, "borders"},
                 {{}, "Z-Koordinate", "knot values"}};
  for (const Mesh &mesh : meshes)
    for (const Mode &mode : modes)
      for (const View &view : views)
        for (const Option &option : options) {
          const std::string what =
              std::string(mesh.name) + ", " + mode.name + ", " + view.name + ", " + option.name;
          const Both b =
              DrawBoth(Maker(mode.mode, mesh.fill, option.flags), view.look, option.value, 2);
          ASSERT_FALSE(b.walked.picture.empty()) << what;
          EXPECT_TRUE(b.walked.picture == b.plain.picture) << what;
          EXPECT_EQ(b.walked.knots, b.plain.knots) << what;
          EXPECT_EQ(b.walked.walked, mesh.walks) << what;
          EXPECT_FALSE(b.plain.walked) << what;
        }
}

// Modes, markers and values the walk leaves to the element walk.
TEST(ScGeoWalk, LeavesOtherDrawingsToTheElements) {
  const auto sphere = [](ScGeo *g) { AddSphere(g, 10, false); };
  struct Case {
    int mode;
    std::vector<int> flags;
    const char *name;
  } cases[] = {{ScLINE, {}, "LINE"},
               {ScFLAT, {}, "FLAT"},
               {ScPHONG, {}, "PHONG"},
               {ScSHADE, {ScGeoKNOT_MARKERS}, "knot markers"},
               {ScSHADE, {ScGeoELEMENT_MARKERS}, "element markers"},
               {ScSHADE, {ScGeoSHOW_KNOT_LABEL}, "knot labels"}};
  for (const Case &c : cases) {
    const Both b = DrawBoth(Maker(c.mode, sphere, c.flags), kParallelInside, nullptr, 1);
    EXPECT_FALSE(b.walked.walked) << c.name;
    EXPECT_TRUE(b.walked.picture == b.plain.picture) << c.name;
  }
  // Shrunk elements.
  const Both shrunk = DrawBoth(
      [sphere] {
        ScScene *scene = Maker(ScSHADE, sphere)();
        double s = 0.3;
        ScSetValue(GeoOf(scene), ScGeoSHRINK, &s);
        return scene;
      },
      kParallelInside, nullptr, 1);
  EXPECT_FALSE(shrunk.walked.walked);
  EXPECT_TRUE(shrunk.walked.picture == shrunk.plain.picture);
}

// Every edit between two drawings reaches the copies the walk keeps.
TEST(ScGeoWalk, FollowsEveryEditBetweenDrawings) {
  struct Edit {
    const char *name;
    std::function<void(ScGeo *)> edit;
  } edits[] = {
      {"element added",
       [](ScGeo *g) {
         AddElement(g, 2, {1, 40, 60});
       }},
      {"element deleted",
       [](ScGeo *g) {
         ScGeoAddress a = {0, 30, 0};
         ScSetValue(g, ScGeoDELETE_ELEMENT, &a);
       }},
      {"knot deleted",
       [](ScGeo *g) {
         ScGeoAddress a = {0, 50, 0};
         ScSetValue(g, ScGeoDELETE_KNOT, &a);
       }},
      {"free knots deleted", [](ScGeo *g) { ScSetValue(g, ScGeoDELETE_FREE_KNOTS, nullptr); }},
      {"knot added", [](ScGeo *g) { AddKnot(g, 9000, 0.1, 0.2, 0.3); }},
      {"displacement",
       [](ScGeo *g) {
         ScDisplaceData d = {{0, 45, 0}, 0.0, 0.3, 0.2};
         ScSetValue(g, ScGeoDISPLACEMENT, &d);
       }},
      {"transformation",
       [](ScGeo *g) {
         VxMatrix m;
         VxMatrixInit(m);
         VxScale(1.0, 0.6, 1.0, m);
         ScSetValue(g, ScGeoTRANSFORMATION, m);
       }},
      {"knot replaced",
       [](ScGeo *g) {
         ScReplaceData r = {{0, 45, 0}, {0, 46, 0}};
         ScSetValue(g, ScGeoREPLACE_KNOT, &r);
       }},
      {"orientated", [](ScGeo *g) { ScSetValue(g, ScGeoORIENTATE, nullptr); }},
      {"swept",
       [](ScGeo *g) {
         double tolerance = 1e-6;
         ScSetValue(g, ScGeoSWEEP, &tolerance);
       }},
      {"knots renumbered", [](ScGeo *g) { ScSetValue(g, ScGeoRENUMBER_KNOTS, ScWord(500)); }},
      {"elements renumbered", [](ScGeo *g) { ScSetValue(g, ScGeoRENUMBER_ELEMENTS, ScWord(700)); }},
  };
  for (const Edit &e : edits) {
    const Both b =
        DrawBoth(Maker(ScSHADE, [](ScGeo *g) { AddSphere(g, 10, false); }), kPerspectiveInside,
                 nullptr, 3, [&e](ScScene *scene, int) { e.edit(GeoOf(scene)); });
    EXPECT_TRUE(b.walked.walked) << e.name;
    EXPECT_TRUE(b.walked.picture == b.plain.picture) << e.name;
    EXPECT_EQ(b.walked.knots, b.plain.knots) << e.name;
  }
}

// An edit straight on the geometry while a drawing runs (its passes
// continue over the changed arrays) ends the walk for that drawing.
TEST(ScGeoWalk, AnEditDuringADrawingEndsTheWalk) {
  // Ten passes, one a step.
  const auto make = Maker(ScSHADE, [](ScGeo *g) { AddSphere(g, 16, false); });
  const Both b = DrawBoth(make, kParallelInside, nullptr, 2, nullptr, [](ScScene *scene) {
    ScGeo *g = GeoOf(scene);
    for (int number = 100; number < 160; number++) {
      ScGeoAddress a = {0, number, 0};
      ScGeoSet(g, ScGeoDELETE_ELEMENT, &a);
    }
    ScGeoAddress k = {0, 20, 0};
    ScGeoSet(g, ScGeoDELETE_KNOT, &k);
  });
  EXPECT_TRUE(b.walked.picture == b.plain.picture);
  EXPECT_EQ(b.walked.knots, b.plain.knots);
}

}  // namespace
