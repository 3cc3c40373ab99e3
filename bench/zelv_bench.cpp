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
//
// The lit sphere runs the same sphere through the whole pipeline: a scene
// geometry of knots and triangle elements in SHADE (per-vertex lighting by
// the renderer's five lights, allow flip on, parallel projection), the view
// turned 7 degrees per frame about (0.3, 1, 0.1); a frame is one complete
// ScUpdate cycle. The peer draws it with fixed-function lighting (one
// directional light from (-0.4, 0.6, 1) and ambient 0.15, colour material,
// Gouraud shading, depth test, no culling). The lighting models differ, so
// the gate compares coverage only (the pixels that are not background agree
// within 2%) and the ratio is reported, not gated; PHONG is reported in lit
// pixels/s. ZELV_BENCH_LIT_PPM=<file> keeps the gate's picture of the sphere.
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
#include <string>
#include <vector>

#include "scene3d/Dev.h"
#include "scene3d/DevPpm.h"
#include "scene3d/Sc.h"
#include "scene3d/ScDraw.h"
#include "scene3d/ScFile.h"
#include "scene3d/ScGeo.h"
#include "scene3d/ScView.h"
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
                                                                         uint16_t z, uint32_t c) {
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
  state.counters["tris/s"] = benchmark::Counter(static_cast<double>(w.tris.size()),
                                                benchmark::Counter::kIsIterationInvariantRate);
  state.counters["pix/s"] = benchmark::Counter(static_cast<double>(w.fragments),
                                               benchmark::Counter::kIsIterationInvariantRate);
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
  state.counters["tris/s"] = benchmark::Counter(static_cast<double>(w.tris.size()),
                                                benchmark::Counter::kIsIterationInvariantRate);
  state.counters["pix/s"] = benchmark::Counter(static_cast<double>(w.fragments),
                                               benchmark::Counter::kIsIterationInvariantRate);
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

// ---- the lit sphere through the whole pipeline
constexpr int kLitN = 224;
// The scene normalises the sphere of radius 1 to 0.25 in the world; the
// window makes that 0.45 x 768 pixels.
constexpr double kLitHalfHeight = 0.25 * 0.5 / 0.45;
constexpr double kLitHalfWidth = kLitHalfHeight * kW / kH;
const VxVector kLitAxis = {0.3, 1.0, 0.1};

std::string LitSphereText(const char *mode) {
  std::string s = "BEGIN_GEOMETRY sphere\nMODE ";
  s += mode;
  s += "\nHUE .2\nALLOW_FLIP TRUE\nKNOTS\n{ 1 1\n";
  const double pi = std::acos(-1.0);
  char line[96];
  for (int i = 0; i <= kLitN; i++)
    for (int j = 0; j <= kLitN; j++) {
      const double th = pi * i / kLitN, ph = 2 * pi * j / kLitN;
      snprintf(line, sizeof line, "%.7f,%.7f,%.7f\n", std::sin(th) * std::cos(ph), std::cos(th),
               std::sin(th) * std::sin(ph));
      s += line;
    }
  s += "}\nELEMENTS\n{ 1 1 2\n";
  for (int i = 0; i < kLitN; i++)
    for (int j = 0; j < kLitN; j++) {
      const int a = i * (kLitN + 1) + j + 1, b = a + kLitN + 1, c = b + 1, d = a + 1;
      if (i != kLitN - 1) {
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
VxVector Turned(const VxVector &v, double degrees) {
  VxVector k = kLitAxis;
  zelv::VxNormalize(&k);
  const double a = degrees * std::acos(-1.0) / 180.0, c = std::cos(a), s = std::sin(a);
  const double dot = k.x * v.x + k.y * v.y + k.z * v.z;
  const VxVector cross = {k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
  return {v.x * c + cross.x * s + k.x * dot * (1 - c), v.y * c + cross.y * s + k.y * dot * (1 - c),
          v.z * c + cross.z * s + k.z * dot * (1 - c)};
}

struct LitScene {
  ScScene *scene = nullptr;
  ScView *view = nullptr;
  FILE *stream = nullptr;
  int frame = 0;
  long triangles = 0;

  LitScene(const char *mode, FILE *out) : stream(out) {
    const std::string text = LitSphereText(mode);
    scene = ScCreate();
    // The reader wants a file of its own (an unnamed temporary one).
    FILE *in = tmpfile();
    if (in && (fwrite(text.data(), 1, text.size(), in) != text.size() || fflush(in) != 0))
      in = (fclose(in), nullptr);
    if (in) rewind(in);
    if (!in || ScReadScene(scene, in) != 1) {
      fprintf(stderr, "zelv_bench: the lit sphere does not read\n");
      exit(1);
    }
    fclose(in);
    triangles = 2L * kLitN * (kLitN - 1);
    view = static_cast<ScView *>(ScCreateObject(scene, ScVIEW, "lit"));
    ScDeviceInfo info{};
    info.target = ScTARGET_PPM;
    info.stream = stream;
    ScSetValue(view, ScViewDEVICE, &info);
    ScSize size = {kW, kH};
    ScSetValue(view, ScViewSIZE, &size);
    ScSetValue(view, ScViewDRAW_MODE, ScWord(3));
    ScWindow window = {-kLitHalfWidth, -kLitHalfHeight, kLitHalfWidth, kLitHalfHeight};
    ScSetValue(view, ScViewWINDOW, &window);
    ScSetValue(scene, ScSceneACTIVE_VIEW, view);
  }
  ~LitScene() { ScDestroy(scene); }
  // One complete update cycle with the view turned on by 7 degrees.
  void Frame() {
    const double turn = 7.0 * frame++;
    VxVector vp = Turned({0, 0, 2e7}, turn), up = Turned({0, 1, 0}, turn);
    ScSetValue(view, ScViewVIEW_POINT, &vp);
    ScSetValue(view, ScViewUP, &up);
    while (!ScUpdate(scene)) {
    }
  }
};

// The peer's lit sphere: its own context, vertices with normals.
struct LitPeer {
  OSMesaContext ctx = nullptr;
  std::vector<unsigned char> buffer;
  std::vector<float> xyz, normals;
  int frame = 0;
  bool ok = false;

  LitPeer() {
    ThePeer();  // one thread, set before the first context
    ctx = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (!ctx) return;
    buffer.assign(static_cast<size_t>(kW) * kH * 4, 0);
    const double pi = std::acos(-1.0);
    auto point = [&](int i, int j) {
      const double th = pi * i / kLitN, ph = 2 * pi * j / kLitN;
      const float p[3] = {static_cast<float>(std::sin(th) * std::cos(ph)),
                          static_cast<float>(std::cos(th)),
                          static_cast<float>(std::sin(th) * std::sin(ph))};
      xyz.insert(xyz.end(), p, p + 3);
      normals.insert(normals.end(), p, p + 3);
    };
    for (int i = 0; i < kLitN; i++)
      for (int j = 0; j < kLitN; j++) {
        if (i != kLitN - 1) point(i, j), point(i + 1, j), point(i + 1, j + 1);
        if (i != 0) point(i, j), point(i + 1, j + 1), point(i, j + 1);
      }
    ok = true;
  }
  ~LitPeer() {
    if (ctx) OSMesaDestroyContext(ctx);
  }
  void Bind() {
    OSMesaMakeCurrent(ctx, buffer.data(), GL_UNSIGNED_BYTE, kW, kH);
    glViewport(0, 0, kW, kH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The model as it is, radius 1: four times the world window.
    glOrtho(-4 * kLitHalfWidth, 4 * kLitHalfWidth, -4 * kLitHalfHeight, 4 * kLitHalfHeight, -10,
            10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat light[4] = {-0.4f, 0.6f, 1.0f, 0.0f}, ambient[4] = {0.15f, 0.15f, 0.15f, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glColor3f(0.9f, 0.6f, 0.2f);
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glClearColor(1, 1, 1, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, xyz.data());
    glNormalPointer(GL_FLOAT, 0, normals.data());
  }
  // The model turned against the view's turn: the same picture.
  void Frame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glRotated(-7.0 * frame++, kLitAxis.x, kLitAxis.y, kLitAxis.z);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(xyz.size() / 3));
    glPopMatrix();
    glFinish();
  }
};

LitPeer &TheLitPeer() {
  static LitPeer peer;
  return peer;
}

// The pixels that are not white in a binary PPM image in memory.
long CoveredPpm(const std::string &image) {
  // The header: "P6", width, height, maximum, each after white space or
  // comment lines, then one white-space character.
  size_t at = 2;
  int fields[3] = {0, 0, 0};
  if (image.compare(0, 2, "P6") != 0) return -1;
  for (int &field : fields) {
    while (at < image.size() &&
           (isspace(static_cast<unsigned char>(image[at])) || image[at] == '#')) {
      if (image[at] == '#')
        at = image.find('\n', at);
      else
        at++;
      if (at == std::string::npos) return -1;
    }
    size_t used = 0;
    field = std::stoi(image.substr(at, 12), &used);
    at += used;
  }
  const size_t start = at + 1, pixels = static_cast<size_t>(fields[0]) * fields[1];
  if (image.size() < start + pixels * 3) return -1;
  long covered = 0;
  for (size_t i = 0; i < pixels; i++) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(image.data()) + start + 3 * i;
    covered += !(p[0] == 255 && p[1] == 255 && p[2] == 255);
  }
  return covered;
}

long g_lit_pixels = 0;  // covered pixels of the first frame

// Coverage of both sides' first frame; false when they differ by more
// than 2% of the covered pixels.
bool LitGate() {
  char *data = nullptr;
  size_t size = 0;
  FILE *mem = open_memstream(&data, &size);
  {
    LitScene lit("SHADE", mem);
    lit.Frame();
  }  // the device writes its picture when the view goes
  fclose(mem);
  const long quon = CoveredPpm(std::string(data, size));
  if (getenv("ZELV_BENCH_LIT_PPM")) {
    FILE *f = fopen(getenv("ZELV_BENCH_LIT_PPM"), "wb");
    if (f) fwrite(data, 1, size, f), fclose(f);
  }
  free(data);
  LitPeer &peer = TheLitPeer();
  if (!peer.ok) {
    printf("lit sphere gate: no OSMesa context\n");
    return false;
  }
  peer.Bind();
  peer.frame = 0;
  peer.Frame();
  long mesa = 0;
  for (size_t i = 0; i < peer.buffer.size(); i += 4)
    mesa += !(peer.buffer[i] == 255 && peer.buffer[i + 1] == 255 && peer.buffer[i + 2] == 255);
  g_lit_pixels = quon;
  const double differ = quon > 0 ? std::abs(quon - mesa) / static_cast<double>(quon) : 1.0;
  const bool pass = quon > 0 && differ <= 0.02;
  printf("gate lit sphere: Quon covers %ld pixels, llvmpipe %ld: %.2f%% apart (limit 2%%: %s)\n",
         quon, mesa, 100 * differ, pass ? "pass" : "FAIL");
  return pass;
}

void BM_LitQuon(benchmark::State &state) {
  const char *mode = state.range(0) ? "PHONG" : "SHADE";
  FILE *sink = fopen("/dev/null", "wb");
  {
    LitScene lit(mode, sink);
    lit.Frame();
    for (auto _ : state) lit.Frame();
    state.SetLabel(std::string("quon/lit-") + (state.range(0) ? "phong" : "shade"));
    state.counters["tris/s"] = benchmark::Counter(static_cast<double>(lit.triangles),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pix/s"] = benchmark::Counter(static_cast<double>(g_lit_pixels),
                                                 benchmark::Counter::kIsIterationInvariantRate);
  }
  fclose(sink);
}

void BM_LitLlvmpipe(benchmark::State &state) {
  LitPeer &peer = TheLitPeer();
  if (!peer.ok) {
    state.SkipWithError("no OSMesa context");
    return;
  }
  peer.Bind();
  peer.Frame();
  for (auto _ : state) peer.Frame();
  state.SetLabel("llvmpipe/lit-shade");
  state.counters["tris/s"] = benchmark::Counter(static_cast<double>(peer.xyz.size() / 9),
                                                benchmark::Counter::kIsIterationInvariantRate);
  // The raster benchmarks draw with the other context.
  OSMesaMakeCurrent(ThePeer().ctx, ThePeer().buffer.data(), GL_UNSIGNED_BYTE, kW, kH);
}

void LitSummary() {
  const auto &shade = g_seconds["quon/lit-shade"], &phong = g_seconds["quon/lit-phong"];
  const auto &peer = g_seconds["llvmpipe/lit-shade"];
  if (shade.empty() || peer.empty()) return;
  const double triangles = 2.0 * kLitN * (kLitN - 1);
  const double ts = Median(shade), tp = Median(peer);
  printf(
      "lit sphere (whole pipeline, SHADE): Quon %.4g tris/s, llvmpipe %.4g tris/s, ratio "
      "%.2fx (reported)\n",
      triangles / ts, triangles / tp, tp / ts);
  if (!phong.empty())
    printf("lit sphere in PHONG: %.4g lit pixels/s (%.1f ms a frame)\n",
           g_lit_pixels / Median(phong), 1e3 * Median(phong));
}

void Summary() {
  printf("\n%-7s %14s %14s %14s %14s %8s %8s\n", "", "Quon tris/s", "llvmpipe tris/s", "Quon pix/s",
         "llvmpipe pix/s", "ratio", "spread");
  const double zstore = Median(g_seconds["zstore"]);
  const double zstore_rate = zstore > 0 ? static_cast<double>(kW) * kH / zstore : 0;
  size_t runs = 0;  // the fewest runs behind a median shown
  for (const Workload &w : Workloads()) {
    const auto &q = g_seconds[std::string("quon/") + w.name];
    const auto &l = g_seconds[std::string("llvmpipe/") + w.name];
    if (q.empty() || l.empty()) continue;
    const size_t n = std::min(q.size(), l.size());
    runs = runs ? std::min(runs, n) : n;
    const double tq = Median(q), tl = Median(l);
    printf("%-7s %14.4g %14.4g %14.4g %14.4g %7.2fx %3.0f%%/%2.0f%%\n", w.name, w.tris.size() / tq,
           w.tris.size() / tl, w.fragments / tq, w.fragments / tl, tl / tq, 100 * Spread(q),
           100 * Spread(l));
    if (zstore_rate > 0)
      printf("%-7s fill %.4g pixels/s = %.0f%% of the z-store limit (%.4g pixels/s)\n", "",
             w.fragments / tq, 100 * w.fragments / tq / zstore_rate, zstore_rate);
  }
  printf(
      "ratio: llvmpipe frame time / Quon frame time (medians of %zu runs); spread: "
      "(max - min) / median, Quon/llvmpipe\n",
      runs);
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
  const bool gate = Gate() & LitGate();
  if (gate_only || !gate) return gate ? 0 : 1;
  for (int i = 0; i < 3; i++) {
    benchmark::RegisterBenchmark("quon", BM_Quon)
        ->Arg(i)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("llvmpipe", BM_Llvmpipe)
        ->Arg(i)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  for (int phong = 0; phong < 2; phong++)
    benchmark::RegisterBenchmark("quon_lit", BM_LitQuon)
        ->Arg(phong)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  benchmark::RegisterBenchmark("llvmpipe_lit", BM_LitLlvmpipe)
      ->Repetitions(5)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("zstore_limit", BM_ZStoreLimit)
      ->Repetitions(5)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Summary();
  LitSummary();
  return 0;
}
