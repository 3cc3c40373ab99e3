// Scenes for the tests of the scene, view, text and geometry drawing: the
// recording device stands in for every device class, and geometries are
// filled through the scene's resources.
#pragma once
#include <string>
#include <vector>

#include "recdev.h"
#include "scene3d/Sc.h"
#include "scene3d/ScDraw.h"
#include "scene3d/ScGeo.h"
#include "scene3d/ScText.h"
#include "scene3d/ScView.h"

namespace scenetest {

// Makes every device class the recording class while it lives.
class RecClasses {
 public:
  RecClasses() : saved_{zelv::devXwClass, zelv::devEpsClass, zelv::devPpmClass} {
    zelv::devXwClass = zelv::devEpsClass = zelv::devPpmClass = &RecClassRec();
    RecLog().clear();
  }
  ~RecClasses() {
    zelv::devXwClass = saved_[0];
    zelv::devEpsClass = saved_[1];
    zelv::devPpmClass = saved_[2];
  }
  RecClasses(const RecClasses &) = delete;
  RecClasses &operator=(const RecClasses &) = delete;

 private:
  zelv::DevClass saved_[3];
};

// Opens a device of the target for a view (through the scene) and gives it
// the size.
inline int OpenDevice(zelv::ScView *v, int target, int width = 400, int height = 200) {
  zelv::ScDeviceInfo info{};
  info.target = target;
  if (target != zelv::ScTARGET_X) info.stream = stdout;
  int opened = zelv::ScSetValue(v, zelv::ScViewDEVICE, &info);
  zelv::ScSize size = {width, height};
  zelv::ScSetValue(v, zelv::ScViewSIZE, &size);
  return opened;
}

// A knot through the geometry's resources; its number or 0.
inline int AddKnot(zelv::ScGeo *g, int number, double x, double y, double z) {
  zelv::ScKnotData d = {{0, number, 0}, x, y, z};
  return zelv::ScSetValue(g, zelv::ScGeoKNOT, &d) ? d.address.number : 0;
}

// An element of the type (1 lines, 2 surfaces, ...) over knot numbers.
inline int AddElement(zelv::ScGeo *g, int type, const std::vector<int> &knots) {
  zelv::ScEleData d = {};
  d.type = type;
  d.n_knot_number = static_cast<int>(knots.size());
  for (size_t i = 0; i < knots.size(); i++) d.knot_numbers[i] = knots[i];
  return zelv::ScSetValue(g, zelv::ScGeoELEMENT, &d) ? d.address.number : 0;
}

// `n` line elements between knots along the x axis (n + 1 knots).
inline void AddLines(zelv::ScGeo *g, int n) {
  for (int i = 0; i <= n; i++) AddKnot(g, i + 1, i, 0.0, 0.0);
  for (int i = 1; i <= n; i++) AddElement(g, 1, {i, i + 1});
}

// A grid of `side` x `side` knots in the plane z = 0 with two triangles
// per cell.
inline void AddGrid(zelv::ScGeo *g, int side) {
  for (int j = 0; j < side; j++)
    for (int i = 0; i < side; i++) AddKnot(g, j * side + i + 1, i, j, 0.0);
  for (int j = 0; j + 1 < side; j++)
    for (int i = 0; i + 1 < side; i++) {
      int k = j * side + i + 1;
      AddElement(g, 2, {k, k + 1, k + side});
      AddElement(g, 2, {k + 1, k + side + 1, k + side});
    }
}

// The first texts of the text draws of the log, in order.
inline std::vector<std::string> DrawnTexts() {
  std::vector<std::string> texts;
  for (const RecEvent &e : RecLog())
    if (e.op == "draw" && e.kind == zelv::DevTEXTS && e.count > 0) texts.push_back(e.first_text);
  return texts;
}

// The number of log events of an operation ("clear", "refresh", ...) or of
// draws of a kind ("draw8") that hand over records.
inline int CountOps(const std::string &op) {
  int n = 0;
  for (const std::string &o : Ops())
    if (o == op || (o.rfind(op + "/", 0) == 0 && o != op + "/0")) n++;
  return n;
}

// The number of drawing starts (ScDrawReset) in the log.
inline int Resets() {
  int n = 0;
  for (const RecEvent &e : RecLog())
    if (e.op == "set" && (ArgOf(e, zelv::xwUse2DBuffer) != -1 || ArgOf(e, zelv::psCopies) != -1))
      n++;
  return n;
}

// The warnings that `f` prints.
template <typename F>
std::string Warnings(F f) {
  testing::internal::CaptureStderr();
  f();
  return testing::internal::GetCapturedStderr();
}

}  // namespace scenetest
