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
//            degrees a frame about (0.3, 1, 0.1). The peer draws it with
//            fixed-function lighting, Gouraud shading and depth test from
//            vertex buffers, the model turned the other way: the same
//            pixels. Both sides draw one frame before the timed ones (the
//            first ScUpdate brings the scene's derived data up to date).
//   lit10k, lit1m  the lit sphere of 71 x 71 (9,940 triangles) and of
//            707 x 707 cells (998,284 triangles)
//   zstore   the z-store limit: compare and store a depth and a colour for
//            every pixel (Quon's side only; the fill rates are set beside it)
// The first three draw with DevDraw into the PPM device; a frame clears
// colour and depth and draws. Before any timing the pictures are compared
// (the peer draws on the same pixel grid: integer vertices at pixel
// centres, y flipped).
//
// Every run starts each side as a fresh process (the order alternates from
// run to run), pinned to one core (the last, or --cpu N; --no-pin leaves
// them free). llvmpipe runs twice: as it comes, and with glibc's trim and
// mmap thresholds raised, which is its fastest setting here. Each timed
// frame's covered pixels are counted outside the timed time, and every
// frame of the two sides must agree within 1% and neither be empty, or the
// run fails. The summary prints both medians, both spreads, n and the
// ratio per case.
//
// Build and run (-O2):
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUON_BUILD_BENCH=ON &&
//   cmake --build build-bench -j3 --target zelv_bench && build-bench/bench/zelv_bench
// `zelv_bench --gate-only` compares the pictures and checks memory without
// timing anything (the CI smoke test). ZELV_BENCH_LIT_PPM=<file> keeps the
// gate's picture of the lit sphere.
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

// The scene normalises the sphere of radius 1 to 0.25 in the world; the
// window makes that 0.45 x 768 pixels.
constexpr double kLitHalfHeight = 0.25 * 0.5 / 0.45;
constexpr double kLitHalfWidth = kLitHalfHeight * kW / kH;
const VxVector kLitAxis = {0.3, 1.0, 0.1};

std::string LitSphereText(const char *mode, int n) {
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

  LitScene(const char *mode, FILE *out, int n) : stream(out) {
    const std::string text = LitSphereText(mode, n);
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
    triangles = 2L * n * (n - 1);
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

// The peer's lit sphere: its own context, the knots with their normals in
// one vertex buffer and the triangles' corners in an index buffer (the
// faster of the forms tried here; ZELV_BENCH_PEER_ARRAYS=1 draws every
// corner of every triangle from a vertex buffer of its own instead).
struct LitPeer {
  OSMesaContext ctx = nullptr;
  std::vector<unsigned char> buffer;
  std::vector<float> xyz;  // position and normal of each vertex
  std::vector<GLuint> corners;
  GLuint vbo[2] = {0, 0};
  bool indexed = true;
  int frame = 0;
  bool ok = false;

  explicit LitPeer(int n) {
    ThePeer();  // one thread, set before the first context
    ctx = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (!ctx) return;
    buffer.assign(static_cast<size_t>(kW) * kH * 4, 0);
    indexed = !getenv("ZELV_BENCH_PEER_ARRAYS");
    const double pi = std::acos(-1.0);
    auto point = [&](int i, int j) {
      const double th = pi * i / n, ph = 2 * pi * j / n;
      const float p[3] = {static_cast<float>(std::sin(th) * std::cos(ph)),
                          static_cast<float>(std::cos(th)),
                          static_cast<float>(std::sin(th) * std::sin(ph))};
      xyz.insert(xyz.end(), p, p + 3);
      xyz.insert(xyz.end(), p, p + 3);
    };
    auto corner = [&](int i, int j) {
      if (indexed)
        corners.push_back(static_cast<GLuint>(i * (n + 1) + j));
      else
        point(i, j);
    };
    if (indexed)
      for (int i = 0; i <= n; i++)
        for (int j = 0; j <= n; j++) point(i, j);
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) {
        if (i != n - 1) corner(i, j), corner(i + 1, j), corner(i + 1, j + 1);
        if (i != 0) corner(i, j), corner(i + 1, j + 1), corner(i, j + 1);
      }
    ok = true;
  }
  ~LitPeer() {
    if (!ctx) return;
    OSMesaMakeCurrent(ctx, buffer.data(), GL_UNSIGNED_BYTE, kW, kH);
    glDeleteBuffers(2, vbo);
    OSMesaDestroyContext(ctx);
  }
  GLsizei Vertices() const {
    return static_cast<GLsizei>(indexed ? corners.size() : xyz.size() / 6);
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
    if (!vbo[0]) {
      glGenBuffers(2, vbo);
      glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
      glBufferData(GL_ARRAY_BUFFER, xyz.size() * sizeof(float), xyz.data(), GL_STATIC_DRAW);
      if (indexed) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vbo[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, corners.size() * sizeof(GLuint), corners.data(),
                     GL_STATIC_DRAW);
      }
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
    if (indexed) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vbo[1]);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), nullptr);
    glNormalPointer(GL_FLOAT, 6 * sizeof(float), reinterpret_cast<void *>(3 * sizeof(float)));
  }
  // The model turned against the view's turn: the same picture.
  void Frame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glRotated(-7.0 * frame++, kLitAxis.x, kLitAxis.y, kLitAxis.z);
    if (indexed)
      glDrawElements(GL_TRIANGLES, Vertices(), GL_UNSIGNED_INT, nullptr);
    else
      glDrawArrays(GL_TRIANGLES, 0, Vertices());
    glPopMatrix();
    glFinish();
  }
};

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

// The pixels that are not white in an RGBA buffer.
long CoveredRgba(const std::vector<unsigned char> &buffer) {
  long covered = 0;
  for (size_t i = 0; i + 3 < buffer.size(); i += 4)
    covered += !(buffer[i] == 255 && buffer[i + 1] == 255 && buffer[i + 2] == 255);
  return covered;
}

// Coverage of both sides' first frame of every lit sphere; false when
// they differ by more than 2% of the covered pixels.
bool LitGate() {
  bool ok = true;
  for (const LitCase &c : kLitCases) {
    char *data = nullptr;
    size_t size = 0;
    FILE *mem = open_memstream(&data, &size);
    {
      LitScene lit("SHADE", mem, c.n);
      lit.Frame();
    }  // the device writes its picture when the view goes
    fclose(mem);
    const long quon = CoveredPpm(std::string(data, size));
    if (getenv("ZELV_BENCH_LIT_PPM") && std::string(c.name) == "lit") {
      FILE *f = fopen(getenv("ZELV_BENCH_LIT_PPM"), "wb");
      if (f) fwrite(data, 1, size, f), fclose(f);
    }
    free(data);
    LitPeer peer(c.n);
    if (!peer.ok) {
      printf("lit sphere gate: no OSMesa context\n");
      return false;
    }
    peer.Bind();
    peer.Frame();
    const long mesa = CoveredRgba(peer.buffer);
    const double differ = quon > 0 ? std::abs(quon - mesa) / static_cast<double>(quon) : 1.0;
    const bool pass = quon > 0 && differ <= 0.02;
    ok = ok && pass;
    printf(
        "gate %-6s %7ld triangles: Quon covers %ld pixels, llvmpipe %ld: %.2f%% apart (limit "
        "2%%: %s)\n",
        c.name, 2L * c.n * (c.n - 1), quon, mesa, 100 * differ, pass ? "pass" : "FAIL");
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

// What a child measured: seconds a frame over its timed frames and the
// covered pixels of each of them.
struct Measured {
  double seconds = 0;
  std::vector<long> covered;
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
        LitScene lit("SHADE", sink, n);  // set-up: the scene file is read here
        lit.Frame();                     // warm-up: the derived data, the caches
        g_measured.covered.clear();
        for (auto _ : state) {
          lit.Frame();
          Record(state, [] { return CoveredRaster(ScDrawActiveDevice()); });
        }
      }
      fclose(sink);
    });
  } else if (side == "llvmpipe" && LitCells(name)) {
    const int n = LitCells(name);
    return benchmark::RegisterBenchmark("frame", [n](benchmark::State &state) {
      LitPeer peer(n);
      if (!peer.ok) return state.SkipWithError("no OSMesa context");
      peer.Bind();
      peer.Frame();  // warm-up: the buffers, the compiled state
      g_measured.covered.clear();
      for (auto _ : state) {
        peer.Frame();
        Record(state, [&peer] { return CoveredRgba(peer.buffer); });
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
  if (!in || count == 0) return *why = "an unreadable result:\n" + run.text, false;
  return true;
}

// Both sides covered the same pixels, frame by frame, within 1%, and
// neither frame is empty.
bool SameWork(const std::string &name, const Measured &a, const Measured &b, std::string *why) {
  const size_t n = std::min(a.covered.size(), b.covered.size());
  if (n == 0) return *why = name + ": no frames to compare", false;
  for (size_t i = 0; i < n; i++) {
    const long p = a.covered[i], q = b.covered[i];
    if (p <= 0 || q <= 0 || std::abs(p - q) > 0.01 * std::max(p, q)) {
      char text[160];
      snprintf(text, sizeof text, "%s, frame %zu: Quon covers %ld pixels, the peer %ld",
               name.c_str(), i + 1, p, q);
      return *why = text, false;
    }
  }
  return true;
}

int Drive(int runs, int cpu, const std::vector<std::string> &only) {
  printf("zelv_bench: %d runs, each side a fresh process, %s; %ld cores online\n", runs,
         cpu >= 0 ? ("pinned to cpu " + std::to_string(cpu)).c_str() : "not pinned",
         sysconf(_SC_NPROCESSORS_ONLN));
  const std::vector<Side> sides = {
      {"quon", "quon", {}},
      {"llvmpipe", "llvmpipe", {}},
      {"llvmpipe-fastmalloc", "llvmpipe", {kFastMalloc[0], kFastMalloc[1], kFastMalloc[2]}}};
  std::map<std::string, std::map<std::string, std::vector<double>>> seconds;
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
      for (const Side *s : order) {
        if (s->label == "quon") continue;
        std::string why;
        if (!SameWork(c.name + " against " + s->label, got["quon"], got[s->label], &why)) {
          printf("FAIL: the two sides did not do the same work: %s\n", why.c_str());
          failed = true;
        }
      }
    }
  if (failed) return 1;
  printf("\n%-7s %-20s %12s %7s %12s %7s %3s %7s\n", "case", "peer", "Quon ms", "spread", "peer ms",
         "spread", "n", "ratio");
  for (const Case &c : kCases) {
    auto &byside = seconds[c.name];
    const auto &q = byside["quon"];
    if (q.empty()) continue;
    if (c.name == "zstore") continue;
    for (const Side &s : sides) {
      const auto &p = byside[s.label];
      if (s.label == "quon" || p.empty()) continue;
      printf("%-7s %-20s %12.3f %6.0f%% %12.3f %6.0f%% %3zu %6.2fx\n", c.name.c_str(),
             s.label.c_str(), 1e3 * Median(q), 100 * Spread(q), 1e3 * Median(p), 100 * Spread(p),
             std::min(q.size(), p.size()), Median(p) / Median(q));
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
      "same pixels within 1%%\n");
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int cpu = benchfresh::kLastCpu, runs = 5;
  std::vector<std::string> only;
  for (size_t i = 0; i < args.size(); i++) {
    if (args[i] == "--gate-only") {
      const bool gate = Gate() & LitGate();
      return gate ? 0 : 1;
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
      printf("\n");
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
