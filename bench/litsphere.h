// The lit sphere of zelv_bench on the library's side: a UV sphere of
// radius 1 read from a scene file and drawn through the whole pipeline
// (per-vertex lighting, parallel projection) into a PPM device, the view
// turned 7 degrees a frame. The tests of the renderer's paths draw it too.
#ifndef QUON_BENCH_LITSPHERE_H
#define QUON_BENCH_LITSPHERE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scene3d/Sc.h"
#include "scene3d/ScDraw.h"
#include "scene3d/ScFile.h"
#include "scene3d/ScView.h"
#include "scene3d/Vx.h"

namespace litsphere {

// The picture: the sphere lies at its centre with a radius of 0.45 of its
// height.
inline constexpr int kWidth = 1024, kHeight = 768;
// The scene normalises the sphere of radius 1 to 0.25 in the world; the
// window makes that 0.45 x 768 pixels.
// The sphere's radius in pixels, rounded up.
inline constexpr int kRadius = 346;
inline constexpr double kHalfHeight = 0.25 * 0.5 / 0.45;
inline constexpr double kHalfWidth = kHalfHeight * kWidth / kHeight;
inline constexpr VxVector kAxis = {0.3, 1.0, 0.1};
inline constexpr double kTurn = 7.0;  // degrees a frame

// A scene file of one geometry in `mode`: the sphere of n cells around
// and n from pole to pole, 2 n (n - 1) triangles, hue .2.
inline std::string SphereText(const char *mode, int n) {
  std::string s = "BEGIN_GEOMETRY sphere\nMODE ";
  s += mode;
  s += "\nHUE .2\nALLOW_FLIP TRUE\nKNOTS\n{ 1 1\n";
  const double pi = std::acos(-1.0);
  char line[96];
  for (int i = 0; i <= n; i++)
    for (int j = 0; j <= n; j++) {
      const double th = pi * i / n, ph = 2 * pi * j / n;
      snprintf(line, sizeof line, "%.7f,%.7f,%.7f\n", std::sin(th) * std::cos(ph), std::cos(th),
               std::sin(th) * std::sin(ph));
      s += line;
    }
  s += "}\nELEMENTS\n{ 1 1 2\n";
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) {
      const int a = i * (n + 1) + j + 1, b = a + n + 1, c = b + 1, d = a + 1;
      if (i != n - 1) {
        snprintf(line, sizeof line, "%d,%d,%d\n", a, b, c);
        s += line;
      }
      if (i != 0) {
        snprintf(line, sizeof line, "%d,%d,%d\n", a, c, d);
        s += line;
      }
    }
  s += "}\nEND_GEOMETRY\n";
  return s;
}

// `v` turned by `degrees` about the axis (Rodrigues' formula).
inline VxVector Turned(const VxVector &v, double degrees) {
  VxVector k = kAxis;
  zelv::VxNormalize(&k);
  const double a = degrees * std::acos(-1.0) / 180.0, c = std::cos(a), s = std::sin(a);
  const double dot = k.x * v.x + k.y * v.y + k.z * v.z;
  const VxVector cross = {k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
  return {v.x * c + cross.x * s + k.x * dot * (1 - c), v.y * c + cross.y * s + k.y * dot * (1 - c),
          v.z * c + cross.z * s + k.z * dot * (1 - c)};
}

// The scene with one view onto a PPM device that writes to `out` when the
// scene goes.
struct LitScene {
  zelv::ScScene *scene = nullptr;
  zelv::ScView *view = nullptr;
  int frame = 0;

  LitScene(const char *mode, FILE *out, int n) {
    const std::string text = SphereText(mode, n);
    scene = zelv::ScCreate();
    // The reader wants a file of its own (an unnamed temporary one).
    FILE *in = tmpfile();
    if (in && (fwrite(text.data(), 1, text.size(), in) != text.size() || fflush(in) != 0))
      in = (fclose(in), nullptr);
    if (in) rewind(in);
    if (!in || zelv::ScReadScene(scene, in) != 1) {
      fprintf(stderr, "the lit sphere does not read\n");
      exit(1);
    }
    fclose(in);
    view = static_cast<zelv::ScView *>(zelv::ScCreateObject(scene, zelv::ScVIEW, "lit"));
    zelv::ScDeviceInfo info{};
    info.target = zelv::ScTARGET_PPM;
    info.stream = out;
    zelv::ScSetValue(view, zelv::ScViewDEVICE, &info);
    zelv::ScSize size = {kWidth, kHeight};
    zelv::ScSetValue(view, zelv::ScViewSIZE, &size);
    zelv::ScSetValue(view, zelv::ScViewDRAW_MODE, zelv::ScWord(3));
    zelv::ScWindow window = {-kHalfWidth, -kHalfHeight, kHalfWidth, kHalfHeight};
    zelv::ScSetValue(view, zelv::ScViewWINDOW, &window);
    zelv::ScSetValue(scene, zelv::ScSceneACTIVE_VIEW, view);
  }
  ~LitScene() { zelv::ScDestroy(scene); }
  LitScene(const LitScene &) = delete;
  LitScene &operator=(const LitScene &) = delete;
  // One complete update cycle with the view turned on by kTurn degrees.
  void Frame() {
    const double turn = kTurn * frame++;
    VxVector vp = Turned({0, 0, 2e7}, turn), up = Turned({0, 1, 0}, turn);
    zelv::ScSetValue(view, zelv::ScViewVIEW_POINT, &vp);
    zelv::ScSetValue(view, zelv::ScViewUP, &up);
    while (!zelv::ScUpdate(scene)) {
    }
  }
};

// The picture of one frame of the sphere in `mode` (a whole PPM file).
inline std::string OneFrame(const char *mode, int n) {
  char *data = nullptr;
  size_t size = 0;
  FILE *mem = open_memstream(&data, &size);
  {
    LitScene lit(mode, mem, n);
    lit.Frame();
  }  // the device writes its picture when the view goes
  fclose(mem);
  std::string picture(data, size);
  free(data);
  return picture;
}

}  // namespace litsphere

#endif
