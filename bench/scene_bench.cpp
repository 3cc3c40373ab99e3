// Scene files: reading, writing and the first drawing preparation of a
// triangle grid with a knot value, as a 3-D view meets them.
//
//   read/N        a grid of N x N knots, 2 (N-1)^2 triangles and one
//                 KNOT_SCALAR value, numbered automatically; MB/s of file and
//                 records (knots, elements, values) per second
//   prepare/N     the first drawing preparation of the read grid: range,
//                 neighbours of every element and knot normals (the work the
//                 reader defers)
//   write/N       the writer's MB/s on the same scene
//   ascending/K   K knots with explicit numbers in ascending order: each
//                 one goes to the end of the sorted array, so twice the
//                 knots take about twice the time
//   descending/K  the same knots in descending order: each insertion moves
//                 the whole array, so the time grows with the square of K;
//                 shown at small sizes only
// After the table the memory per knot and per element of a read grid is
// printed (heap bytes held by the scene, measured with mallinfo2).
//
// Build and run (-O2):
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUON_BUILD_BENCH=ON &&
//   cmake --build build-bench -j3 --target scene_bench && build-bench/bench/scene_bench
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "scene3d/ScFile.h"
#include "scene3d/ScGeo.h"

namespace {

using namespace zelv;

// A file in $TMPDIR that is removed when the object goes.
class TempFile {
 public:
  TempFile() {
    const char *dir = getenv("TMPDIR");
    path_ = std::string(dir && *dir ? dir : "/tmp") + "/quon_scene_bench_XXXXXX";
    int fd = mkstemp(&path_[0]);
    if (fd < 0) {
      perror("mkstemp");
      exit(1);
    }
    close(fd);
  }
  ~TempFile() { unlink(path_.c_str()); }
  const char *path() const { return path_.c_str(); }
  long size() const {
    struct stat st {};
    return stat(path_.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
  }

 private:
  std::string path_;
};

// The N x N grid file: knots on the unit square, two triangles per cell,
// a scalar per knot.
std::string GridText(int n) {
  std::string s = "!@(#)Q3D Widget Set Version 1.0\nBEGIN_GEOMETRY grid\nMODE SHADE\nKNOTS\n{ 1 1\n";
  char line[96];
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) {
      snprintf(line, sizeof line, "%.6f,%.6f,%.6f\n", i / double(n), j / double(n),
               0.1 * ((i * 7 + j * 13) % 17) / 17.0);
      s += line;
    }
  s += "}\nELEMENTS\n{ 1 1 2\n";
  for (int j = 0; j + 1 < n; j++)
    for (int i = 0; i + 1 < n; i++) {
      int a = j * n + i + 1, b = a + 1, c = a + n, d = c + 1;
      snprintf(line, sizeof line, "%d,%d,%d\n%d,%d,%d\n", a, b, d, a, d, c);
      s += line;
    }
  s += "}\nEND_GEOMETRY\nBEGIN_VALUE Temperatur\nTYPE KNOT_SCALAR\nGEOMETRY grid\n{ 1 1\n";
  for (int k = 0; k < n * n; k++) {
    snprintf(line, sizeof line, "%.4f\n", (k % 1000) / 10.0);
    s += line;
  }
  s += "}\nEND_VALUE\n";
  return s;
}

// K knots numbered explicitly, ascending or descending.
std::string KnotText(int k, bool ascending) {
  std::string s = "BEGIN_GEOMETRY g\nKNOTS\n{\n";
  char line[96];
  for (int i = 0; i < k; i++) {
    int number = ascending ? i + 1 : k - i;
    snprintf(line, sizeof line, "%d,%d.5,%d.25,0\n", number, number % 1000, number % 777);
    s += line;
  }
  s += "}\nEND_GEOMETRY\n";
  return s;
}

void Write(const TempFile &file, const std::string &text) {
  FILE *f = fopen(file.path(), "w");
  if (!f || fwrite(text.data(), 1, text.size(), f) != text.size() || fclose(f) != 0) {
    perror(file.path());
    exit(1);
  }
}

ScScene *ReadFile(const TempFile &file) {
  ScScene *scene = ScCreate();
  FILE *f = fopen(file.path(), "r");
  if (!f || ScReadScene(scene, f) != 1) {
    fprintf(stderr, "scene_bench: %s does not read\n", file.path());
    exit(1);
  }
  fclose(f);
  return scene;
}

ScGeo *Geometry(ScScene *scene, const char *name) {
  return static_cast<ScGeo *>(ScFindObject(scene, ScGEOMETRY, name));
}

int Count(ScGeo *g, int resource) {
  int n = 0;
  ScGeoGet(g, resource, &n);
  return n;
}

void Read(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  TempFile file;
  Write(file, GridText(n));
  long records = 0;
  for (auto _ : state) {
    ScScene *scene = ReadFile(file);
    ScGeo *g = Geometry(scene, "grid");
    records = 2L * Count(g, ScGeoKNOT_COUNT) + Count(g, ScGeoELEMENT_COUNT);
    state.PauseTiming();
    ScDestroy(scene);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * file.size());
  state.SetItemsProcessed(state.iterations() * records);
  state.counters["MB"] = file.size() / 1e6;
}

void Prepare(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  TempFile file;
  Write(file, GridText(n));
  for (auto _ : state) {
    state.PauseTiming();
    ScScene *scene = ReadFile(file);
    ScGeo *g = Geometry(scene, "grid");
    state.ResumeTiming();
    _GeoUpdateRange(g);
    _GeoUpdateConcat(g);
    _GeoUpdateNormals(g);
    state.PauseTiming();
    ScDestroy(scene);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 2L * (n - 1) * (n - 1));
}

void WriteScene(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  TempFile in, out;
  Write(in, GridText(n));
  ScScene *scene = ReadFile(in);
  for (auto _ : state) {
    FILE *f = fopen(out.path(), "w");
    if (!f || ScWriteScene(scene, f) != 1 || fclose(f) != 0) {
      state.SkipWithError("the scene does not write");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * out.size());
  state.counters["MB"] = out.size() / 1e6;
  ScDestroy(scene);
}

void Knots(benchmark::State &state, bool ascending) {
  const int k = static_cast<int>(state.range(0));
  TempFile file;
  Write(file, KnotText(k, ascending));
  for (auto _ : state) {
    ScScene *scene = ReadFile(file);
    state.PauseTiming();
    if (Count(Geometry(scene, "g"), ScGeoKNOT_COUNT) != k) state.SkipWithError("knots lost");
    ScDestroy(scene);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * k);
}

void Ascending(benchmark::State &state) { Knots(state, true); }
void Descending(benchmark::State &state) { Knots(state, false); }

BENCHMARK(Read)->Name("read")->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Prepare)->Name("prepare")->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteScene)->Name("write")->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Ascending)->Name("ascending")->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(Descending)->Name("descending")->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Heap bytes held by a read grid, apart for knots (a geometry with knots
// only) and elements (the rest of the full grid), after the preparation.
void ReportMemory(int n) {
  auto held = [] {
    struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
  };
  TempFile knots_only, full;
  std::string text = GridText(n);
  std::string knots_text = text.substr(0, text.find("}\nELEMENTS")) + "}\nEND_GEOMETRY\n";
  Write(knots_only, knots_text);
  Write(full, text.substr(0, text.find("BEGIN_VALUE")));

  double before = held();
  ScScene *scene = ReadFile(knots_only);
  double knots_bytes = held() - before;
  ScDestroy(scene);

  before = held();
  scene = ReadFile(full);
  ScGeo *g = Geometry(scene, "grid");
  _GeoUpdateRange(g);
  _GeoUpdateConcat(g);
  _GeoUpdateNormals(g);
  double all_bytes = held() - before;
  int knot_count = Count(g, ScGeoKNOT_COUNT), element_count = Count(g, ScGeoELEMENT_COUNT);
  ScDestroy(scene);
  printf("\nmemory, grid %d x %d (%d knots, %d triangles):\n", n, n, knot_count, element_count);
  printf("  per knot     %6.1f bytes\n", knots_bytes / knot_count);
  printf("  per element  %6.1f bytes\n", (all_bytes - knots_bytes) / element_count);
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ReportMemory(500);
  return 0;
}
