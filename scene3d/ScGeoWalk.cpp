// The packed walk of a geometry's surfaces.
#include "ScGeoWalk.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "ScEleDraw.h"
#include "ScElement.h"
#include "ScGeo.h"
#include "ScKnot.h"
#include "ScPrDraw.h"
#include "ScPrUpdate.h"
#include "ScPrefetch.h"

namespace zelv {

namespace {

// Positions farther out than this are left to the element routine: with a
// parallel view the face test multiplies them by 0 and must stay finite.
constexpr double kFar = 1e100;

}  // namespace

struct ScGeoWalk {
  // What the copies were made from.
  unsigned knots_generation = 0, elements_generation = 0, geo_generation = 0;
  int n_pass = 0;
  bool built = false;
  bool surfaces = false;             // every element has faces
  std::vector<ScKnot *> knots;       // the knots of elements, in array order
  std::vector<ScKnot *> free_knots;  // the others, in array order
  std::vector<ScPrFace> faces;       // in the order of the passes
  std::vector<int> pass_start;       // the first face of each pass, then the end
  std::vector<ScPrCorner> corners;   // one per knot, for the current drawing
  // The knots each pass's faces meet first, in memory order, and where each
  // pass's begin, then the end.
  std::vector<uint32_t> pass_knots;
  std::vector<int> pass_knot_start;
  // The drawing the walk is chosen for (its drawing-pass number, 0 none)
  // and the routine it stands in for.
  int chosen = 0;
  int mode = 0, light = 0, color = 0, clipped = 0;
  ScEleDrawProc routine = nullptr;
  int started = 0;  // the drawing-pass number the walk draws; 0 none
};

namespace {

bool allowed = true;

ScElement *ElementAt(ScGeo *g, int i) {
  return static_cast<ScElement *>(ScArrGetElementN(g->elements, i));
}

bool Current(const ScGeo *g, const ScGeoWalk *w) {
  return w->built && w->knots_generation == g->knots->generation &&
         w->elements_generation == g->elements->generation &&
         w->geo_generation == g->walk_generation && w->n_pass == g->n_pass;
}

// Makes the copies for the geometry as it is and its pass count.
void Build(ScGeo *g, ScGeoWalk *w) {
  w->built = false;
  w->knots.clear();
  w->free_knots.clear();
  const int n_knots = ScArrNumOfEle(g->knots);
  for (int i = 0; i < n_knots; i++) {
    ScKnot *k = static_cast<ScKnot *>(ScArrGetElementN(g->knots, i));
    k->walk_index = k->first ? static_cast<int>(w->knots.size()) : -1;
    (k->first ? w->knots : w->free_knots).push_back(k);
  }
  const int n = ScArrNumOfEle(g->elements), step = g->n_pass;
  w->faces.assign(n, ScPrFace());
  w->pass_start.assign(step + 1, 0);
  for (int p = 0; p < step; p++)
    w->pass_start[p + 1] = w->pass_start[p] + (n > p ? (n - p + step - 1) / step : 0);
  w->surfaces = true;
  for (int i = 0; i < n; i++) {
    const ScElement *e = ElementAt(g, i);
    const ScEleType &t = ScEleTypes[e->row];
    if (t.n_plane == 0) w->surfaces = false;
    ScPrFace &f = w->faces[w->pass_start[i % step] + i / step];
    if (e->row != 33 && e->row != 34) continue;
    bool indexed = true;
    for (int j = 0; j < t.n_knot; j++) {
      const int index = e->knots[j]->walk_index;
      indexed = indexed && index >= 0 && static_cast<size_t>(index) < w->knots.size() &&
                w->knots[index] == e->knots[j];
      f.knot[j] = indexed ? static_cast<uint32_t>(index) : 0;
    }
    if (!indexed) continue;
    f.corners = t.n_knot;
    f.normal = e->normals[0];
    f.drawn = e->plane_mask & 1;
  }
  w->corners.assign(w->knots.size(), ScPrCorner());
  // The pass in which the faces first meet each knot.
  constexpr int kNever = -1;
  std::vector<int> met(w->knots.size(), kNever);
  for (int p = 0; p < step; p++)
    for (int i = w->pass_start[p]; i < w->pass_start[p + 1]; i++)
      for (int j = 0; j < w->faces[i].corners; j++) {
        int &m = met[w->faces[i].knot[j]];
        if (m == kNever) m = p;
      }
  w->pass_knot_start.assign(step + 1, 0);
  for (int m : met)
    if (m != kNever) w->pass_knot_start[m + 1]++;
  for (int p = 0; p < step; p++) w->pass_knot_start[p + 1] += w->pass_knot_start[p];
  w->pass_knots.resize(w->pass_knot_start[step]);
  std::vector<int> next(w->pass_knot_start.begin(), w->pass_knot_start.end() - 1);
  for (size_t k = 0; k < met.size(); k++)
    if (met[k] != kNever) w->pass_knots[next[met[k]]++] = static_cast<uint32_t>(k);
  w->knots_generation = g->knots->generation;
  w->elements_generation = g->elements->generation;
  w->geo_generation = g->walk_generation;
  w->n_pass = step;
  w->built = true;
}

bool Fits(int v) { return v >= 0 && v <= 65535; }

bool Near(const VxVector &p) {
  return std::fabs(p.x) < kFar && std::fabs(p.y) < kFar && std::fabs(p.z) < kFar;
}

// Brings a batch of knots up to date and copies their corners.
void UpdateBatch(ScGeo *g, ScGeoWalk *w, const uint32_t *batch, int n) {
  ScKnot *knots[kScPrKnotBatch] = {};
  unsigned char inside[kScPrKnotBatch];
  for (int i = 0; i < n; i++) knots[i] = w->knots[batch[i]];
  ScPrUpdateKnots3d(&g->ctx, knots, n, w->light, w->color, w->clipped, inside);
  for (int i = 0; i < n; i++) {
    const ScKnot *k = knots[i];
    ScPrCorner &c = w->corners[batch[i]];
    c.x = k->device.x;
    c.y = k->device.y;
    c.z = k->device.z;
    const ScColor &f = k->front, &b = k->back_shade;
    c.usable = inside[i] && Fits(f.hue) && Fits(f.saturation) && Fits(f.value) && Fits(b.hue) &&
               Fits(b.saturation) && Fits(b.value) && Near(k->position);
    c.front[0] = static_cast<uint16_t>(f.hue);
    c.front[1] = static_cast<uint16_t>(f.saturation);
    c.front[2] = static_cast<uint16_t>(f.value);
    c.back[0] = static_cast<uint16_t>(b.hue);
    c.back[1] = static_cast<uint16_t>(b.saturation);
    c.back[2] = static_cast<uint16_t>(b.value);
  }
}

// Brings the knots that the faces of a pass are the first to meet up to
// date, in memory order a batch at a time. The element walk updates each
// knot with the first element that uses it, so the records hold after each
// pass what they held there before.
void UpdatePass(ScGeo *g, ScGeoWalk *w, int pass) {
  const uint32_t *first = w->pass_knots.data() + w->pass_knot_start[pass];
  const uint32_t *end = w->pass_knots.data() + w->pass_knot_start[pass + 1];
  ScKnot *const *knots = w->knots.data();
  for (const uint32_t *batch = first; batch < end; batch += kScPrKnotBatch) {
    const int n = static_cast<int>(std::min<ptrdiff_t>(kScPrKnotBatch, end - batch));
    // The next batch's records, two lines each, while this one is worked.
    for (const uint32_t *i = batch + kScPrKnotBatch; i < end && i < batch + 2 * kScPrKnotBatch;
         i++) {
      ScPrefetch(knots[*i]);
      ScPrefetch(reinterpret_cast<const char *>(knots[*i]) + 64);
    }
    UpdateBatch(g, w, batch, n);
  }
}

}  // namespace

void ScGeoWalkReset(ScGeo *g, int monochrome) {
  ScGeoWalk *w = g->walk;
  if (w) {
    w->chosen = 0;
    w->started = 0;
  }
  const ScGeoDrawContext &c = g->ctx;
  int light = 0, color = 0;
  if (!allowed || g->clip_state == 0 || !g->draw_element ||
      !ScEleGetPackedMode(g->mode, monochrome, &light, &color) || c.knot_markers ||
      c.show_knot_label || c.element_markers || c.show_element_label || c.shrinking ||
      (c.value_mode != ScNO_VALUE && c.value_mode != ScKNOT_SCALAR))
    return;
  if (!w) {
    w = new (std::nothrow) ScGeoWalk;
    if (!w) return;
    g->walk = w;
  }
  w->chosen = c.pass;
  w->mode = g->mode;
  w->light = light;
  w->color = color;
  w->clipped = g->clip_state == 2;
  w->routine = g->draw_element;
}

int ScGeoWalkStart(ScGeo *g) {
  ScGeoWalk *w = g->walk;
  if (!w || w->chosen != g->ctx.pass || g->draw_element != w->routine || g->n_pass <= 0) return 0;
  try {
    if (!Current(g, w)) Build(g, w);
  } catch (const std::bad_alloc &) {
    // Without room for the copies the passes go element by element.
    w->built = false;
    w->chosen = 0;
    return 0;
  }
  // A knot updated in a line element's way would keep its colours unlit.
  if (!w->surfaces) return 0;
  w->started = g->ctx.pass;
  return 1;
}

ScKnot *const *ScGeoWalkFreeKnots(ScGeo *g, int *count) {
  const ScGeoWalk *w = g->walk;
  if (!w || !Current(g, w)) return nullptr;
  *count = static_cast<int>(w->free_knots.size());
  return w->free_knots.data();
}

int ScGeoWalkActive(ScGeo *g) {
  const ScGeoWalk *w = g->walk;
  return w && w->started == g->ctx.pass && w->started != 0 && g->draw_element == w->routine &&
         Current(g, w);
}

int ScGeoWalkPass(ScGeo *g, int pass) {
  ScGeoWalk *w = g->walk;
  const ScPrFace *faces = w->faces.data() + w->pass_start[pass];
  const int count = w->pass_start[pass + 1] - w->pass_start[pass];
  UpdatePass(g, w, pass);
  int drawn = 0;
  for (int done = 0; done < count;) {
    const int packed = ScPrPackedFaces(&g->ctx, w->mode, faces + done, count - done,
                                       w->corners.data(), w->knots.data());
    if (packed > 0) drawn = 1;
    done += packed;
    if (done == count) break;
    drawn |= g->draw_element(&g->ctx, ElementAt(g, pass + done * w->n_pass));
    done++;
  }
  return drawn;
}

void ScGeoWalkAllow(int allow) { allowed = allow != 0; }

void ScGeoWalkFree(ScGeo *g) {
  delete g->walk;
  g->walk = nullptr;
}

}  // namespace zelv
