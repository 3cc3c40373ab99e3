// The 3-D library beside Mesa's OSMesa on llvmpipe with one thread, on the
// same fixed-seed geometry, each side in a fresh process per run:
//   small   100,000 flat triangles, vertices within +-10 px of a centre
//   large     2,000 flat triangles, vertices within +-80 px
//   sphere   99,904 Gouraud triangles of a 224 x 224 UV sphere (radius
//            0.45 x 768 px), one hue and saturation, depth test, no culling
//   lit      the same sphere through the whole pipeline: read from a scene
//            file (set-up), then per frame one complete ScUpdate cycle in
//            SHADE (per-vertex lighting, allow flip on, parallel
//            projection) into the 1024 x 768 PPM device, the view turned 7
//            degrees a frame about (0.3, 1, 0.1). The peer draws it from
//            vertex buffers with a vertex shader that lights every vertex
//            with the library's five lights and intensity ramp, Gouraud
//            shading and depth test, the model turned the other way: the
//            same picture (litsphere.h, litpeer.h). Both sides draw one
//            frame before the timed ones (the first ScUpdate brings the
//            scene's derived data up to date).
//   lit10k, lit1m  the lit sphere of 71 x 71 (9,940 triangles) and of
//            707 x 707 cells (998,284 triangles)
//   zstore   the z-store limit: compare and store a depth and a colour for
//            every pixel (Quon's side only; the fill rates are set beside it)
// The first three draw with DevDraw into the PPM device; a frame clears
// colour and depth and draws. Before any timing the pictures are compared
// pixel by pixel (the peer draws on the same pixel grid: integer vertices
// at pixel centres, y flipped), the lit spheres also by their light
// (litgate.h).
//
// Every run starts each side as a fresh process (the order alternates from
// run to run), pinned to one core (the last, or --cpu N; --no-pin leaves
// them free). llvmpipe runs twice: as it comes, and with glibc's trim and
// mmap thresholds raised, which is its fastest setting here. Each timed
// frame's covered pixels, and for the lit spheres its light (the mean grey
// level of each cell of a 16 x 16 grid over the sphere), are taken outside
// the timed time; every frame of the two sides must cover the same pixels
// within 1%, neither be empty, and the lit spheres' lights must agree
// within 4 grey levels a cell, or the run fails. The summary prints both
// medians, both spreads, n and the ratio per case.
//
// Build and run (-O2) on a quiet machine:
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUON_BUILD_BENCH=ON &&
//   cmake --build build-bench -j3 --target zelv_bench && build-bench/bench/zelv_bench
// ZELV_SCALAR=1 in the environment makes the library's lighting and
// z-buffer run without their four-lane AVX2 paths, as on a processor
// without AVX2 (its SSE2 code still runs; the peer is not affected); the
// bench reads the variable itself and fails when the library says it
// chose other paths or ran a four-lane one all the same.
// `zelv_bench --gate-only` compares the pictures and checks memory without
// timing anything (the CI smoke test).
// ZELV_BENCH_LIT_PPM=<file> keeps the gate's picture of the lit sphere.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fresh.h"
#include "lanegate.h"
#include "litgate.h"
#include "litpeer.h"
#include "litsphere.h"
#include "scene3d/Dev.h"
#include "scene3d/DevPpm.h"
#include "scene3d/Sc.h"
#include "scene3d/ScDraw.h"
#include "scene3d/Lanes.h"
#include "scene3d/XwColor.h"
#include "scene3d/ZBuffer.h"

extern "C" void *__libc_malloc(size_t);
extern "C" void *__libc_calloc(size_t, size_t);
extern "C" void *__libc_realloc(void *, size_t);

namespace {
// Allocations counted while a frame of the library runs.
bool g_count_allocations = false;
long g_allocations = 0;
}  // namespace

extern "C" void *malloc(size_t n) {
  if (g_count_allocations) g_allocations++;
  return __libc_malloc(n);
}
extern "C" void *calloc(size_t n, size_t m) {
  if (g_count_allocations) g_allocations++;
  return __libc_calloc(n, m);
}
extern "C" void *realloc(void *p, size_t n) {
  if (g_count_allocations) g_allocations++;
  return __libc_realloc(p, n);
}

namespace {

using namespace zelv;

const int kW = litsphere::kWidth, kH = litsphere::kHeight;
const int kHueLevels = 6;
const int kHueStep = 65536 / kHueLevels;
const int kBatch = 1000;  // the front end's triangle buffer
// Starts the line of a child's result.
const char kResult[] = "zelv_bench-result ";

struct Workload {
  const char *name;
  int kind;  // DevFLAT_TRIANGLES or DevSHADED_TRIANGLES
  bool depth_test;
  std::vector<DevTriangle> tris;
  // The peer's vertex arrays: x, y, depth as floats; red, green, blue, alpha.
  std::vector<float> xyz;
  std::vector<unsigned char> rgba;
  long fragments = 0;  // rasterised pixels of a frame (overdraw included)
};

// The device bytes of a colour, as the PPM device makes them.
void Rgb(int hue, int sat, int val, unsigned char *out) {
  const XWColorHSV hsv = {static_cast<uint16_t>((hue / kHueStep) * kHueStep),
                          static_cast<uint16_t>(sat), static_cast<uint16_t>(val)};
  XWColorRGB rgb;
  XWHSVToRGB(&hsv, &rgb);
  out[0] = rgb.red >> 8;
  out[1] = rgb.green >> 8;
  out[2] = rgb.blue >> 8;
  out[3] = 255;
}

void AddVertex(Workload &w, const DevPoint &p, const unsigned char *rgba) {
  w.xyz.push_back(p.x + 0.5f);
  w.xyz.push_back(kH - p.y - 0.5f);
  w.xyz.push_back(p.z / 65535.0f);
  w.rgba.insert(w.rgba.end(), rgba, rgba + 4);
}

Workload RandomFlat(const char *name, int count, int reach, unsigned seed) {
  Workload w{name, DevFLAT_TRIANGLES, false, {}, {}, {}, 0};
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> cx(reach, kW - 1 - reach), cy(reach, kH - 1 - reach);
  std::uniform_int_distribution<int> off(-reach, reach), level(0, kHueLevels - 1),
      val(20000, 65535);
  for (int n = 0; n < count; n++) {
    const int x = cx(rng), y = cy(rng);
    DevTriangle t{};
    const DevColor c = {DevVALID, 0, level(rng) * kHueStep, val(rng), 65535};
    unsigned char rgba[4];
    Rgb(c.hue, c.saturation, c.value, rgba);
    for (auto &v : t.vertex) {
      v.point = {DevVALID, 0, x + off(rng), y + off(rng), 30000};
      v.color = c;
      AddVertex(w, v.point, rgba);
    }
    w.tris.push_back(t);
  }
  return w;
}

Workload Sphere() {
  Workload w{"sphere", DevSHADED_TRIANGLES, true, {}, {}, {}, 0};
  const int n = 224;
  const double r = 0.45 * kH, pi = std::acos(-1.0);
  const int hue = 2 * kHueStep, sat = 40000;
  struct V {
    DevPoint p;
    int value;
  };
  std::vector<V> grid((n + 1) * (n + 1));
  const double lx = -0.4, ly = 0.5, lz = 0.77;  // light towards the viewer
  const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
  for (int i = 0; i <= n; i++)
    for (int j = 0; j <= n; j++) {
      const double th = pi * i / n, ph = 2 * pi * j / n;
      const double sx = std::sin(th) * std::cos(ph), sy = std::cos(th),
                   sz = std::sin(th) * std::sin(ph);
      V &v = grid[i * (n + 1) + j];
      v.p = {DevVALID, 0, static_cast<int>(std::lround(kW / 2.0 + r * sx)),
             static_cast<int>(std::lround(kH / 2.0 - r * sy)),
             static_cast<int>(std::lround(100 + (sz + 1) / 2 * 65000))};
      const double lambert = std::max(0.0, (sx * lx + sy * ly + sz * lz) / ll);
      v.value = static_cast<int>(65535 * (0.15 + 0.85 * lambert));
    }
  auto tri = [&](const V &a, const V &b, const V &c) {
    DevTriangle t{};
    const V *vs[3] = {&a, &b, &c};
    for (int k = 0; k < 3; k++) {
      t.vertex[k].point = vs[k]->p;
      t.vertex[k].color = {DevVALID, 0, hue, vs[k]->value, sat};
      // The peer gets the exact colour of the vertex and interpolates it.
      unsigned char rgba[4] = {0, 0, 0, 255};
      XWColorHSV hsv = {static_cast<uint16_t>(hue), static_cast<uint16_t>(sat),
                        static_cast<uint16_t>(vs[k]->value)};
      XWColorRGB rgb;
      XWHSVToRGB(&hsv, &rgb);
      rgba[0] = static_cast<unsigned char>(std::lround(rgb.red / 257.0));
      rgba[1] = static_cast<unsigned char>(std::lround(rgb.green / 257.0));
      rgba[2] = static_cast<unsigned char>(std::lround(rgb.blue / 257.0));
      AddVertex(w, t.vertex[k].point, rgba);
    }
    w.tris.push_back(t);
  };
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) {
      const V &a = grid[i * (n + 1) + j], &b = grid[(i + 1) * (n + 1) + j];
      const V &c = grid[(i + 1) * (n + 1) + j + 1], &d = grid[i * (n + 1) + j + 1];
      if (i != n - 1) tri(a, b, c);
      if (i != 0) tri(a, c, d);
    }
  return w;
}

std::vector<Workload> &Workloads() {
  static std::vector<Workload> all = [] {
    std::vector<Workload> v;
    v.push_back(RandomFlat("small", 100000, 10, 1));
    v.push_back(RandomFlat("large", 2000, 80, 2));
    v.push_back(Sphere());
    return v;
  }();
  return all;
}

// ---- the library's side
long g_fragment_count = 0;
void CountPoint(ZBuffer, DevPoint *, void *) { g_fragment_count++; }

// Rasterised pixels of one frame: every pixel the rasterisers produce.
long CountFragments(const Workload &w) {
  ZBuffer zb = ZBufferCreate(kW, kH, 0);
  zb->point_op = CountPoint;
  g_fragment_count = 0;
  for (const DevTriangle &t : w.tris) {
    if (w.kind == DevFLAT_TRIANGLES)
      ZTriangleFlat(zb, &t.vertex[0].point, &t.vertex[1].point, &t.vertex[2].point, nullptr);
    else
      ZTriangleGouraud(zb, &t.vertex[0].point, &t.vertex[1].point, &t.vertex[2].point,
                       &t.vertex[0].color, &t.vertex[1].color, &t.vertex[2].color);
  }
  ZBufferFree(zb);
  return g_fragment_count;
}

Dev NewDevice(int width, int height, FILE *stream) {
  const DevArg args[] = {{devWidth, width},
                         {devHeight, height},
                         {devBackgroundHue, 0},
                         {devBackgroundSat, 0},
                         {devBackgroundVal, 65535},
                         {devColorspaceHueMin, kHueLevels},
                         {ppmStream, reinterpret_cast<intptr_t>(stream)},
                         {0, 0}};
  return DevCreate(devPpmClass, args);
}

// Destroys the device, which writes its image to a stream that discards it.
void Discard(Dev dev) {
  FILE *sink = fopen("/dev/null", "wb");
  const DevArg to_sink[] = {{ppmStream, reinterpret_cast<intptr_t>(sink)}, {0, 0}};
  DevSetValues(dev, to_sink);
  DevDestroy(dev);
  fclose(sink);
}

void QuonFrame(Dev dev, Workload &w) {
  static const DevArg clear[] = {{devBackgroundVal, 65535}, {0, 0}};
  DevSetValues(dev, clear);
  const int count = static_cast<int>(w.tris.size());
  for (int i = 0; i < count; i += kBatch)
    DevDraw(dev, w.kind, &w.tris[i], std::min(kBatch, count - i));
}

// ---- the peer
struct Peer {
  OSMesaContext ctx = nullptr;
  std::vector<unsigned char> buffer;
  std::string renderer;
  GLuint vbo[2] = {0, 0};
  bool ok = false;
};

Peer &ThePeer() {
  static Peer peer = [] {
    Peer p;
    litsphere::OnePeerThread();
    p.ctx = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (!p.ctx) return p;
    p.buffer.assign(static_cast<size_t>(kW) * kH * 4, 0);
    if (!OSMesaMakeCurrent(p.ctx, p.buffer.data(), GL_UNSIGNED_BYTE, kW, kH)) return p;
    p.renderer = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    glViewport(0, 0, kW, kH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kW, 0, kH, 0, -1);  // window depth = z
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glShadeModel(GL_SMOOTH);
    glClearColor(1, 1, 1, 1);
    glClearDepth(0);
    glDepthFunc(GL_GEQUAL);  // larger is nearer, ties pass
    glGenBuffers(2, p.vbo);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    p.ok = true;
    return p;
  }();
  return peer;
}

void PeerLoad(Workload &w) {
  Peer &p = ThePeer();
  glBindBuffer(GL_ARRAY_BUFFER, p.vbo[0]);
  glBufferData(GL_ARRAY_BUFFER, w.xyz.size() * sizeof(float), w.xyz.data(), GL_STATIC_DRAW);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, p.vbo[1]);
  glBufferData(GL_ARRAY_BUFFER, w.rgba.size(), w.rgba.data(), GL_STATIC_DRAW);
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
  if (w.depth_test)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
}

void PeerFrame(const Workload &w) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(w.tris.size() * 3));
  glFinish();
}

// ---- the z-store limit: compare and store a depth, store a 32-bit colour
__attribute__((optimize("no-tree-vectorize"), noinline)) void ZStoreLoop(uint16_t *depth,
                                                                         uint32_t *color, long n,
                                                                         uint16_t z, uint32_t c) {
  for (long i = 0; i < n; i++)
    if (z >= depth[i]) {
      depth[i] = z;
      color[i] = c;
    }
}

// ---- the gate and the memory figures
// Fraction of pixels of which some channel differs by more than 8.
double Difference(const Workload &w, std::vector<unsigned char> *quon_out = nullptr) {
  Dev dev = NewDevice(kW, kH, nullptr);
  QuonFrame(dev, const_cast<Workload &>(w));
  const unsigned char *q = reinterpret_cast<PpmDevice *>(dev)->ppm.raster;
  PeerLoad(const_cast<Workload &>(w));
  PeerFrame(w);
  const std::vector<unsigned char> &g = ThePeer().buffer;
  long differ = 0;
  for (int y = 0; y < kH; y++)
    for (int x = 0; x < kW; x++) {
      const unsigned char *a = q + (static_cast<size_t>(y) * kW + x) * 3;
      const unsigned char *b = &g[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4];
      for (int c = 0; c < 3; c++)
        if (std::abs(a[c] - b[c]) > 8) {
          differ++;
          break;
        }
    }
  if (quon_out) quon_out->assign(q, q + static_cast<size_t>(kW) * kH * 3);
  Discard(dev);
  return static_cast<double>(differ) / (static_cast<double>(kW) * kH);
}

struct Memory {
  double zbuffer, device;  // bytes per pixel
};

Memory MemoryOf(int width, int height) {
  Dev dev = NewDevice(width, height, nullptr);
  const PpmDevice *d = reinterpret_cast<PpmDevice *>(dev);
  const double pixels = static_cast<double>(width) * height;
  const ZBufferRec *zb = d->ppm.zbuffer;
  // The table of value bytes comes with the device's factors.
  const size_t table = zb->value_bytes ? 65536 * sizeof(uint32_t) : 0;
  const double zbytes =
      static_cast<double>(zb->byte_size + zb->edge_size + table + sizeof(ZBufferRec));
  const double raster = static_cast<double>(width) * height * 3;
  Memory m = {zbytes / pixels, (zbytes + raster + sizeof(PpmDevice)) / pixels};
  Discard(dev);
  return m;
}

// Allocations during one frame of each workload.
long FrameAllocations() {
  Dev dev = NewDevice(kW, kH, nullptr);
  long most = 0;
  for (Workload &w : Workloads()) {
    QuonFrame(dev, w);
    g_allocations = 0;
    g_count_allocations = true;
    QuonFrame(dev, w);
    g_count_allocations = false;
    most = std::max(most, g_allocations);
  }
  Discard(dev);
  return most;
}

// Prints the comparison and the memory figures; false when the gate fails.
bool Gate() {
  if (!ThePeer().ok) {
    printf("gate: no OSMesa context\n");
    return false;
  }
  printf("peer: %s (LP_NUM_THREADS=%s)\n", ThePeer().renderer.c_str(), getenv("LP_NUM_THREADS"));
  bool ok = true;
  for (Workload &w : Workloads()) {
    w.fragments = CountFragments(w);
    const double f = Difference(w);
    const bool gated = std::string(w.name) != "small";
    const bool pass = !gated || f <= 0.02;
    ok = ok && pass;
    printf("gate %-6s %7zu triangles %9ld pixels: %.3f%% of the pixels differ by more than 8%s\n",
           w.name, w.tris.size(), w.fragments, 100 * f,
           gated ? (pass ? " (limit 2%: pass)" : " (limit 2%: FAIL)") : " (reported)");
  }
  for (int size : {0, 1}) {
    const int w = size ? 4096 : kW, h = size ? 4096 : kH;
    const Memory m = MemoryOf(w, h);
    printf("memory %dx%d: z-buffer %.3f bytes/pixel, whole device %.3f bytes/pixel\n", w, h,
           m.zbuffer, m.device);
  }
  const long allocations = FrameAllocations();
  printf("allocations during a frame: %ld\n", allocations);
  return ok && allocations == 0;
}

using benchfresh::Median;
using benchfresh::Spread;

// ---- the lit sphere through the whole pipeline
// The lit cases: the sphere's cells around and from pole to pole; it has
// 2 n (n - 1) triangles.
struct LitCase {
  const char *name;
  int n;
};
const LitCase kLitCases[] = {{"lit10k", 71}, {"lit", 224}, {"lit1m", 707}};

int LitCells(const std::string &name) {
  for (const LitCase &c : kLitCases)
    if (name == c.name) return c.n;
  return 0;
}

// The picture of the peer's buffer.
litgate::Picture RgbaPicture(const std::vector<unsigned char> &buffer) {
  return litgate::RgbaPicture(buffer, kW, kH);
}

// The pixels that are not white in an RGBA buffer.
long CoveredRgba(const std::vector<unsigned char> &buffer) {
  long covered = 0;
  for (size_t i = 0; i + 3 < buffer.size(); i += 4)
    covered += !(buffer[i] == 255 && buffer[i + 1] == 255 && buffer[i + 2] == 255);
  return covered;
}

// Both sides' first frame of every lit sphere: the same light and the same
// pixels (litgate.h); false when they differ.
bool LitGate() {
  bool ok = true;
  for (const LitCase &c : kLitCases) {
    const std::string image = litsphere::OneFrame("SHADE", c.n);
    if (getenv("ZELV_BENCH_LIT_PPM") && std::string(c.name) == "lit") {
      FILE *f = fopen(getenv("ZELV_BENCH_LIT_PPM"), "wb");
      if (f) fwrite(image.data(), 1, image.size(), f), fclose(f);
    }
    litsphere::LitPeer peer(c.n);
    if (!peer.ok || !peer.Bind()) {
      printf("lit sphere gate: no OSMesa context or no lighting shader\n");
      return false;
    }
    peer.Frame();
    const litgate::Picture quon = litgate::PpmPicture(image), mesa = RgbaPicture(peer.buffer);
    const litgate::Light ql = litgate::SphereLight(quon), ml = litgate::SphereLight(mesa);
    std::string why;
    const bool same = litgate::SameLight(ql, ml, &why);
    const double differ = litgate::Differing(quon, mesa);
    const bool pass = same && differ <= litgate::kDifferingLimit;
    ok = ok && pass;
    printf(
        "gate %-6s %7ld triangles: Quon covers %ld pixels, llvmpipe %ld; cells at most %.1f grey "
        "levels apart (limit %.0f); %.2f%% of the covered pixels differ by more than %d (limit "
        "%.0f%%): %s\n",
        c.name, 2L * c.n * (c.n - 1), ql.covered, ml.covered, litgate::MostApart(ql, ml),
        litgate::kGreyTolerance, 100 * differ, litgate::kChannelTolerance,
        100 * litgate::kDifferingLimit, pass ? "pass" : "FAIL");
    if (!same) printf("  %s\n", why.c_str());
  }
  // The raster cases draw with the other context.
  if (ThePeer().ok)
    OSMesaMakeCurrent(ThePeer().ctx, ThePeer().buffer.data(), GL_UNSIGNED_BYTE, kW, kH);
  return ok;
}

// ---- one timed case in a process of its own
// Pixels that are not background white in the Quon device's raster.
long CoveredRaster(Dev dev) {
  const PpmDevice *d = reinterpret_cast<const PpmDevice *>(dev);
  const unsigned char *r = d->ppm.raster;
  if (!r) return 0;
  long covered = 0;
  const size_t pixels = static_cast<size_t>(d->dev.generic.width) * d->dev.generic.height;
  for (size_t i = 0; i < pixels; i++, r += 3)
    covered += !(r[0] == 255 && r[1] == 255 && r[2] == 255);
  return covered;
}

// The picture of the Quon device's raster.
litgate::Picture RasterPicture(Dev dev) {
  const PpmDevice *d = reinterpret_cast<const PpmDevice *>(dev);
  litgate::Picture p;
  p.pixels = d->ppm.raster;
  p.width = d->dev.generic.width;
  p.height = d->dev.generic.height;
  return p;
}

// What a child measured: seconds a frame over its timed frames, the
// covered pixels of each of them and, for the lit spheres, its light.
struct Measured {
  double seconds = 0;
  std::vector<long> covered;
  std::vector<litgate::Light> lights;
  lanegate::Report lanes;  // the library's choice of paths and its four-lane runs
};
Measured g_measured;

class ChildReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context &) override { return true; }
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
        g_measured.seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
  }
};

// Counts the covered pixels of a timed frame outside the timed time.
template <typename Count>
void Record(benchmark::State &state, Count count) {
  state.PauseTiming();
  g_measured.covered.push_back(count());
  state.ResumeTiming();
}

// Takes the light of a timed frame of the lit sphere outside the timed
// time.
void RecordLight(benchmark::State &state, const litgate::Picture &picture) {
  state.PauseTiming();
  g_measured.lights.push_back(litgate::SphereLight(picture));
  g_measured.covered.push_back(g_measured.lights.back().covered);
  state.ResumeTiming();
}

int WorkloadIndex(const std::string &name) {
  for (size_t i = 0; i < Workloads().size(); i++)
    if (name == Workloads()[i].name) return static_cast<int>(i);
  return -1;
}

benchmark::internal::Benchmark *RegisterCase(const std::string &side, const std::string &name) {
  g_measured = Measured();
  const int index = WorkloadIndex(name);
  if (side == "quon" && index >= 0) {
    Workload &w = Workloads()[index];
    return benchmark::RegisterBenchmark("frame", [&w](benchmark::State &state) {
      Dev dev = NewDevice(kW, kH, nullptr);
      QuonFrame(dev, w);  // set-up: the device's buffers are touched once
      g_measured.covered.clear();
      for (auto _ : state) {
        QuonFrame(dev, w);
        Record(state, [dev] { return CoveredRaster(dev); });
      }
      Discard(dev);
    });
  } else if (side == "llvmpipe" && index >= 0) {
    Workload &w = Workloads()[index];
    return benchmark::RegisterBenchmark("frame", [&w](benchmark::State &state) {
      if (!ThePeer().ok) return state.SkipWithError("no OSMesa context");
      PeerLoad(w);
      PeerFrame(w);
      g_measured.covered.clear();
      for (auto _ : state) {
        PeerFrame(w);
        Record(state, [] { return CoveredRgba(ThePeer().buffer); });
      }
    });
  } else if (side == "quon" && LitCells(name)) {
    const int n = LitCells(name);
    return benchmark::RegisterBenchmark("frame", [n](benchmark::State &state) {
      FILE *sink = fopen("/dev/null", "wb");
      {
        litsphere::LitScene lit("SHADE", sink, n);  // set-up: the scene file is read here
        lit.Frame();                                // warm-up: the derived data, the caches
        g_measured.covered.clear();
        for (auto _ : state) {
          lit.Frame();
          RecordLight(state, RasterPicture(ScDrawActiveDevice()));
        }
      }
      fclose(sink);
    });
  } else if (side == "llvmpipe" && LitCells(name)) {
    const int n = LitCells(name);
    return benchmark::RegisterBenchmark("frame", [n](benchmark::State &state) {
      litsphere::LitPeer peer(n);
      if (!peer.ok || !peer.Bind())
        return state.SkipWithError("no OSMesa context or no lighting shader");
      peer.Frame();  // warm-up: the buffers, the compiled state
      g_measured.covered.clear();
      for (auto _ : state) {
        peer.Frame();
        RecordLight(state, RgbaPicture(peer.buffer));
      }
    });
  } else if (side == "quon" && name == "zstore") {
    return benchmark::RegisterBenchmark("frame", [](benchmark::State &state) {
      std::vector<uint16_t> depth(static_cast<size_t>(kW) * kH, 0);
      std::vector<uint32_t> color(depth.size(), 0);
      const long n = static_cast<long>(depth.size());
      uint16_t z = 1;
      for (auto _ : state) {
        ZStoreLoop(depth.data(), color.data(), n, z, 0x00ff00ffu + z);
        z++;
        benchmark::DoNotOptimize(color.data());
        g_measured.covered.push_back(n);
      }
    });
  } else {
    fprintf(stderr, "zelv_bench: no case %s/%s\n", side.c_str(), name.c_str());
    exit(2);
  }
}

// ---- the driver: every timed run is a fresh process
struct Case {
  std::string name;
  int frames;  // timed frames of one run
};
const Case kCases[] = {{"small", 30}, {"large", 60}, {"sphere", 30}, {"lit10k", 30},
                       {"lit", 10},   {"lit1m", 10}, {"zstore", 30}};

struct Side {
  std::string label, side;
  std::vector<std::string> env;  // NAME=VALUE set in the child
};

// llvmpipe's speed swings with glibc's trim and mmap thresholds: the
// second peer keeps freed memory instead of handing it back every frame,
// which is the fastest it goes here.
const char *kFastMalloc[] = {"MALLOC_TRIM_THRESHOLD_=1073741824",
                             "MALLOC_MMAP_THRESHOLD_=1073741824", "MALLOC_TOP_PAD_=268435456"};

bool RunChild(const std::vector<std::string> &args, const std::vector<std::string> &env,
              Measured *out, std::string *why) {
  const benchfresh::ChildResult run = benchfresh::RunForResult(args, env, kResult);
  if (run.status != 0)
    return *why = "the run ended with status " + std::to_string(run.status) + ":\n" + run.text,
           false;
  if (!run.found) return *why = "no result:\n" + run.text, false;
  std::istringstream in(run.line);
  size_t count = 0;
  in >> out->seconds >> count;
  out->covered.assign(count, 0);
  for (long &c : out->covered) in >> c;
  size_t lights = 0;
  in >> lights;
  out->lights.assign(lights, litgate::Light());
  for (litgate::Light &light : out->lights) litgate::ReadLight(in, &light);
  in >> out->lanes.four_lanes >> out->lanes.lighting >> out->lanes.zbuffer;
  if (!in || count == 0) return *why = "an unreadable result:\n" + run.text, false;
  return true;
}

// The library's side ran the paths the environment and the processor ask
// for, as the bench reads them (lanegate.h): none of its four-lane paths
// when the scalar code was asked for, otherwise the ones the case goes
// through (the lighting for the lit spheres, the grouped z-buffer paths
// for the flat triangles).
bool RanTheChosenPaths(const std::string &name, const Measured &quon, std::string *why) {
  return lanegate::RanTheChosenPaths(
      name, lanegate::ScalarAsked(), lanegate::ProcessorHasFourLanes(), quon.lanes,
      {LitCells(name) != 0, name == "small" || name == "large"}, why);
}

// Both sides drew every timed frame and covered the same pixels, frame by
// frame, within 1%, neither frame is empty, and the frames of the lit
// spheres have the same light.
bool SameWork(const std::string &name, const Measured &a, const Measured &b, int frames,
              std::string *why) {
  const size_t n = static_cast<size_t>(frames);
  if (n == 0 || a.covered.size() != n || b.covered.size() != n)
    return *why = name + ": not every timed frame was drawn and measured", false;
  for (size_t i = 0; i < n; i++) {
    const long p = a.covered[i], q = b.covered[i];
    if (p <= 0 || q <= 0 || std::abs(p - q) > 0.01 * std::max(p, q)) {
      char text[160];
      snprintf(text, sizeof text, "%s, frame %zu: Quon covers %ld pixels, the peer %ld",
               name.c_str(), i + 1, p, q);
      return *why = text, false;
    }
  }
  if (a.lights.size() != b.lights.size())
    return *why = name + ": the light of only one side's frames was taken", false;
  for (size_t i = 0; i < a.lights.size(); i++) {
    std::string light;
    if (!litgate::SameLight(a.lights[i], b.lights[i], &light))
      return *why = name + ", frame " + std::to_string(i + 1) + ": " + light, false;
  }
  return true;
}

int Drive(int runs, int cpu, const std::vector<std::string> &only) {
  printf(
      "zelv_bench: %d runs, each side a fresh process, %s; %ld cores online; the library's %s "
      "paths (ZELV_SCALAR %s, the processor %s AVX2); load average (1, 5, 15 min) before: %s\n",
      runs, cpu >= 0 ? ("pinned to cpu " + std::to_string(cpu)).c_str() : "not pinned",
      sysconf(_SC_NPROCESSORS_ONLN),
      lanegate::ProcessorHasFourLanes() && !lanegate::ScalarAsked() ? "four-lane (AVX2)" : "scalar",
      lanegate::ScalarAsked() ? "set" : "not set",
      lanegate::ProcessorHasFourLanes() ? "with" : "without", benchfresh::LoadAverage().c_str());
  const std::vector<Side> sides = {
      {"quon", "quon", {}},
      {"llvmpipe", "llvmpipe", {}},
      {"llvmpipe-fastmalloc", "llvmpipe", {kFastMalloc[0], kFastMalloc[1], kFastMalloc[2]}}};
  std::map<std::string, std::map<std::string, std::vector<double>>> seconds;
  std::map<std::string, benchfresh::LoadRange> loads;  // over each case's runs
  bool failed = false;
  for (int run = 0; run < runs && !failed; run++)
    for (const Case &c : kCases) {
      if (!only.empty() && std::find(only.begin(), only.end(), c.name) == only.end()) continue;
      std::vector<const Side *> order;
      for (const Side &s : sides) {
        if (c.name == "zstore" && s.side != "quon") continue;
        order.push_back(&s);
      }
      if (run % 2) std::reverse(order.begin(), order.end());  // neither side always first
      std::map<std::string, Measured> got;
      loads[c.name].Take();
      for (const Side *s : order) {
        std::vector<std::string> args = {"zelv_bench", "--case", s->side, c.name,
                                         std::to_string(c.frames)};
        if (cpu >= 0) args.insert(args.end(), {"--cpu", std::to_string(cpu)});
        std::string why;
        if (!RunChild(args, s->env, &got[s->label], &why)) {
          printf("FAIL %s/%s: %s\n", s->label.c_str(), c.name.c_str(), why.c_str());
          failed = true;
          break;
        }
        seconds[c.name][s->label].push_back(got[s->label].seconds);
      }
      if (failed) break;
      loads[c.name].Take();
      std::string ran;
      if (!RanTheChosenPaths(c.name, got["quon"], &ran)) {
        printf("FAIL: %s\n", ran.c_str());
        failed = true;
        break;
      }
      for (const Side *s : order) {
        if (s->label == "quon") continue;
        std::string why;
        if (!SameWork(c.name + " against " + s->label, got["quon"], got[s->label], c.frames, &why)) {
          printf("FAIL: the two sides did not do the same work: %s\n", why.c_str());
          failed = true;
        }
      }
    }
  if (failed) return 1;
  printf("\n%-7s %-20s %12s %7s %12s %7s %3s %7s  %s\n", "case", "peer", "Quon ms", "spread",
         "peer ms", "spread", "n", "ratio", "load");
  for (const Case &c : kCases) {
    auto &byside = seconds[c.name];
    const auto &q = byside["quon"];
    if (q.empty()) continue;
    if (c.name == "zstore") continue;
    for (const Side &s : sides) {
      const auto &p = byside[s.label];
      if (s.label == "quon" || p.empty()) continue;
      printf("%-7s %-20s %12.3f %6.0f%% %12.3f %6.0f%% %3zu %6.2fx  %s\n", c.name.c_str(),
             s.label.c_str(), 1e3 * Median(q), 100 * Spread(q), 1e3 * Median(p), 100 * Spread(p),
             std::min(q.size(), p.size()), Median(p) / Median(q), loads[c.name].Text().c_str());
    }
  }
  // How each side's time grows with the lit sphere's triangles.
  auto &lit = seconds["lit"], &lit1m = seconds["lit1m"];
  if (!lit["quon"].empty() && !lit1m["quon"].empty()) {
    printf("\nlit1m / lit (998,284 / 99,904 triangles, medians):");
    for (const Side &s : sides)
      if (!lit[s.label].empty() && !lit1m[s.label].empty())
        printf(" %s %.2f", s.label.c_str(), Median(lit1m[s.label]) / Median(lit[s.label]));
    printf("\n");
  }
  const auto &z = seconds["zstore"]["quon"];
  if (!z.empty()) {
    const double limit = static_cast<double>(kW) * kH / Median(z);
    printf("\nz-store limit: %.4g pixels/s (spread %.0f%%, n %zu)\n", limit, 100 * Spread(z),
           z.size());
    for (Workload &w : Workloads()) {
      const auto &q = seconds[w.name]["quon"];
      if (q.empty()) continue;
      if (!w.fragments) w.fragments = CountFragments(w);
      printf("%-7s fill %.4g pixels/s = %.0f%% of the z-store limit\n", w.name,
             w.fragments / Median(q), 100 * w.fragments / Median(q) / limit);
    }
  }
  printf(
      "\nratio: peer frame time / Quon frame time (medians over n fresh processes; above 1 Quon "
      "is faster); spread: (max - min) / median; every timed frame of both sides covered the "
      "same pixels within 1%%, and every lit sphere's frame had the same light (the mean grey "
      "level of each cell of a 16 x 16 grid over the sphere within %.0f levels); load: the "
      "one-minute load average over the case's runs\n",
      litgate::kGreyTolerance);
  printf("load average (1, 5, 15 min) after: %s\n", benchfresh::LoadAverage().c_str());
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int cpu = benchfresh::kLastCpu, runs = 5;
  std::vector<std::string> only;
  for (size_t i = 0; i < args.size(); i++) {
    if (args[i] == "--gate-only") {
      const bool raster = Gate();
      const bool lit = LitGate();
      return raster && lit ? 0 : 1;
    } else if (args[i] == "--case" && i + 3 < args.size()) {
      benchfresh::PinAsAsked(args, i + 4, "zelv_bench");
      RegisterCase(args[i + 1], args[i + 2])
          ->Iterations(std::max(1, std::stoi(args[i + 3])))
          ->Repetitions(1)
          ->UseRealTime();
      ChildReporter reporter;
      benchfresh::RunRegistered("zelv_bench", &reporter);
      printf("%s%.9g %zu", kResult, g_measured.seconds, g_measured.covered.size());
      for (long c : g_measured.covered) printf(" %ld", c);
      printf(" %zu", g_measured.lights.size());
      for (const litgate::Light &light : g_measured.lights)
        printf(" %s", litgate::LightText(light).c_str());
      const ZelvLaneRuns lanes = ZelvFourLaneRuns();
      printf(" %d %ld %ld\n", ZelvFourLanes() ? 1 : 0, lanes.lighting, lanes.zbuffer);
      return g_measured.seconds > 0 ? 0 : 1;
    } else if (args[i] == "--runs" && i + 1 < args.size()) {
      runs = std::max(1, std::stoi(args[++i]));
    } else if (args[i] == "--cpu" && i + 1 < args.size()) {
      cpu = std::stoi(args[++i]);
    } else if (args[i] == "--no-pin") {
      cpu = -1;
    } else if (args[i] == "--only" && i + 1 < args.size()) {
      std::istringstream in(args[++i]);
      std::string name;
      while (std::getline(in, name, ',')) only.push_back(name);
    } else {
      fprintf(stderr,
              "usage: zelv_bench [--runs N] [--cpu N | --no-pin] [--only "
              "small,large,sphere,lit10k,lit,lit1m,zstore]\n"
              "       zelv_bench --gate-only\n");
      return 2;
    }
  }
  cpu = benchfresh::ResolveCpu(cpu);
  // The pictures first: a side that draws something else is not timed.
  std::string gate;
  const int status = benchfresh::SpawnSelf({"zelv_bench", "--gate-only"}, {}, &gate);
  printf("%s", gate.c_str());
  if (status != 0) {
    printf("FAIL: the gate (status %d)\n", status);
    return 1;
  }
  return Drive(runs, cpu, only);
}
