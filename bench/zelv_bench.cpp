// The 3-D library's raster path (DevDraw into a 1024 x 768 PPM device)
// beside Mesa's OSMesa on llvmpipe with one thread, in the same run, on the
// same fixed-seed geometry:
//   small   100,000 flat triangles, vertices within +-10 px of a centre
//   large     2,000 flat triangles, vertices within +-80 px
//   sphere   99,904 Gouraud triangles of a 224 x 224 UV sphere (radius
//            0.45 x 768 px), one hue and saturation, depth test, no culling
// A frame clears colour and depth and draws; writing the file is timed
// apart. Before any timing the two pictures are compared (the peer draws
// on the same pixel grid: integer vertices at pixel centres, y flipped).
//
// Build and run (-O2):
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUON_BUILD_BENCH=ON &&
//   cmake --build build-bench -j3 --target zelv_bench && build-bench/bench/zelv_bench
// The table shows each benchmark's median and spread (cv) of 5 runs; the
// summary after it sets the two sides side by side.
// `zelv_bench --gate-only` compares the pictures and checks memory without
// timing anything (the CI smoke test).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "scene3d/Dev.h"
#include "scene3d/DevPpm.h"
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

const int kW = 1024, kH = 768;
const int kHueLevels = 6;
const int kHueStep = 65536 / kHueLevels;
const int kBatch = 1000;  // the front end's triangle buffer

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
    // One thread, set before the context makes its screen.
    setenv("LP_NUM_THREADS", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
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
                                                                        uint16_t z,
                                                                        uint32_t c) {
  for (long i = 0; i < n; i++)
    if (z >= depth[i]) {
      depth[i] = z;
      color[i] = c;
    }
}

// ---- results
std::map<std::string, std::vector<double>> g_seconds;  // per frame, per run

// Takes the frame time of every final run (not of the runs that find the
// iteration count) from the console report.
class Reporter : public benchmark::ConsoleReporter {
 public:
  Reporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run> &runs) override {
    std::vector<Run> shown;
    for (const Run &run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
        g_seconds[run.report_label].push_back(run.real_accumulated_time /
                                              static_cast<double>(run.iterations));
      // The table shows the medians and the spreads; every run goes into
      // the summary.
      if (run.run_type == Run::RT_Aggregate &&
          (run.aggregate_name == "median" || run.aggregate_name == "cv"))
        shown.push_back(run);
    }
    ConsoleReporter::ReportRuns(shown);
  }
};

void BM_Quon(benchmark::State &state) {
  Workload &w = Workloads()[state.range(0)];
  Dev dev = NewDevice(kW, kH, nullptr);
  QuonFrame(dev, w);
  for (auto _ : state) QuonFrame(dev, w);
  state.SetLabel(std::string("quon/") + w.name);
  state.counters["tris/s"] =
      benchmark::Counter(static_cast<double>(w.tris.size()), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["pix/s"] =
      benchmark::Counter(static_cast<double>(w.fragments), benchmark::Counter::kIsIterationInvariantRate);
  // The file write, apart.
  const auto t0 = std::chrono::steady_clock::now();
  Discard(dev);
  g_seconds["write"].push_back(
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}

void BM_Llvmpipe(benchmark::State &state) {
  Workload &w = Workloads()[state.range(0)];
  if (!ThePeer().ok) {
    state.SkipWithError("no OSMesa context");
    return;
  }
  PeerLoad(w);
  PeerFrame(w);
  for (auto _ : state) PeerFrame(w);
  state.SetLabel(std::string("llvmpipe/") + w.name);
  state.counters["tris/s"] =
      benchmark::Counter(static_cast<double>(w.tris.size()), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["pix/s"] =
      benchmark::Counter(static_cast<double>(w.fragments), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ZStoreLimit(benchmark::State &state) {
  std::vector<uint16_t> depth(static_cast<size_t>(kW) * kH, 0);
  std::vector<uint32_t> color(depth.size(), 0);
  const long n = static_cast<long>(depth.size());
  uint16_t z = 1;
  for (auto _ : state) {
    ZStoreLoop(depth.data(), color.data(), n, z, 0x00ff00ffu + z);
    z++;
    benchmark::DoNotOptimize(color.data());
  }
  state.SetLabel("zstore");
  state.counters["pix/s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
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
  const double zbytes = static_cast<double>(zb->byte_size + zb->edge_size + sizeof(ZBufferRec));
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

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Spread: (max - min) / median of the per-run frame times.
double Spread(const std::vector<double> &v) {
  if (v.empty()) return 0;
  const auto mm = std::minmax_element(v.begin(), v.end());
  return (*mm.second - *mm.first) / Median(v);
}

void Summary() {
  printf("\n%-7s %14s %14s %14s %14s %8s %8s\n", "", "Quon tris/s", "llvmpipe tris/s",
         "Quon pix/s", "llvmpipe pix/s", "ratio", "spread");
  const double zstore = Median(g_seconds["zstore"]);
  const double zstore_rate = zstore > 0 ? static_cast<double>(kW) * kH / zstore : 0;
  for (const Workload &w : Workloads()) {
    const auto &q = g_seconds[std::string("quon/") + w.name];
    const auto &l = g_seconds[std::string("llvmpipe/") + w.name];
    if (q.empty() || l.empty()) continue;
    const double tq = Median(q), tl = Median(l);
    printf("%-7s %14.4g %14.4g %14.4g %14.4g %7.2fx %3.0f%%/%2.0f%%\n", w.name,
           w.tris.size() / tq, w.tris.size() / tl, w.fragments / tq, w.fragments / tl, tl / tq,
           100 * Spread(q), 100 * Spread(l));
    if (zstore_rate > 0)
      printf("%-7s fill %.4g pixels/s = %.0f%% of the z-store limit (%.4g pixels/s)\n", "",
             w.fragments / tq, 100 * w.fragments / tq / zstore_rate, zstore_rate);
  }
  printf("ratio: llvmpipe frame time / Quon frame time (medians of %zu runs); spread: "
         "(max - min) / median, Quon/llvmpipe\n",
         g_seconds["zstore"].size());
  if (!g_seconds["write"].empty())
    printf("file write (1024x768, apart from the frame): %.2f ms\n",
           1e3 * Median(g_seconds["write"]));
}

}  // namespace

int main(int argc, char **argv) {
  bool gate_only = false;
  std::vector<char *> args;
  for (int i = 0; i < argc; i++) {
    if (std::string(argv[i]) == "--gate-only")
      gate_only = true;
    else
      args.push_back(argv[i]);
  }
  const bool gate = Gate();
  if (gate_only || !gate) return gate ? 0 : 1;
  for (int i = 0; i < 3; i++) {
    benchmark::RegisterBenchmark("quon", BM_Quon)->Arg(i)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("llvmpipe", BM_Llvmpipe)->Arg(i)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  benchmark::RegisterBenchmark("zstore_limit", BM_ZStoreLimit)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Summary();
  return 0;
}
