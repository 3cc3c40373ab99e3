// Benchmarks whose every timed run is a fresh process: the driver starts
// this program again for each side and run, reads what the child printed,
// and may hold the child to one core.
#ifndef QUON_BENCH_FRESH_H
#define QUON_BENCH_FRESH_H

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "spawn.h"

namespace benchfresh {

// Runs this program again with `args` and the extra environment (NAME=VALUE
// each); its exit status, and what it printed on its standard output in
// `text` (its errors go to ours).
inline int SpawnSelf(const std::vector<std::string> &args, const std::vector<std::string> &env,
                     std::string *text) {
  return benchspawn::Run("/proc/self/exe", args, env, false, text);
}

// What a child run of this program printed.
struct ChildResult {
  int status = -1;     // its exit status
  std::string text;    // all it printed on its standard output
  bool found = false;  // it printed the marker
  std::string line;    // the rest of the marker's line, after the marker
};

// Runs this program again as SpawnSelf does and finds the line of the
// child's result by the marker it starts with; each bench reads the fields
// of that line itself.
inline ChildResult RunForResult(const std::vector<std::string> &args,
                                const std::vector<std::string> &env, const std::string &marker) {
  ChildResult run;
  run.status = SpawnSelf(args, env, &run.text);
  const size_t at = run.text.find(marker);
  if (at == std::string::npos) return run;
  run.found = true;
  const size_t from = at + marker.size();
  const size_t end = run.text.find('\n', from);
  run.line = run.text.substr(from, end == std::string::npos ? std::string::npos : end - from);
  return run;
}

// The driver's cpu for its children when none is given: the last online
// one (a negative cpu other than this leaves them free).
inline constexpr int kLastCpu = -2;

// The cpu the children are held to: `cpu`, or for kLastCpu the number of
// the last online cpu.
inline int ResolveCpu(int cpu) {
  return cpu == kLastCpu ? static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)) - 1 : cpu;
}

// Holds this process (and the threads it starts later) to one core; a
// negative cpu leaves it free.
inline void PinToCpu(int cpu, const char *program) {
  if (cpu < 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  if (sched_setaffinity(0, sizeof set, &set) != 0) {
    fprintf(stderr, "%s: ", program);
    perror("sched_setaffinity");
    exit(2);
  }
}

// Holds a child to the core its arguments from `from` on ask for with
// "--cpu N"; without one it stays free.
inline void PinAsAsked(const std::vector<std::string> &args, size_t from, const char *program) {
  for (size_t i = from; i + 1 < args.size(); i++)
    if (args[i] == "--cpu") PinToCpu(std::stoi(args[i + 1]), program);
}

// Runs the benchmarks a child registered with the reporter given, as
// `program` with no arguments of Google Benchmark's own.
inline void RunRegistered(const char *program, benchmark::BenchmarkReporter *reporter) {
  std::string name = program;
  char *argv[] = {&name[0], nullptr};
  int argc = 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(reporter);
  benchmark::Shutdown();
}

// The load averages over one, five and fifteen minutes as the kernel gives
// them, for the figures' record ("unknown" where it does not).
inline std::string LoadAverage() {
  FILE *f = fopen("/proc/loadavg", "r");
  double one = 0, five = 0, fifteen = 0;
  const bool read = f && fscanf(f, "%lf %lf %lf", &one, &five, &fifteen) == 3;
  if (f) fclose(f);
  if (!read) return "unknown";
  char text[64];
  snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
  return text;
}

// The one-minute load average; negative where the kernel does not say.
inline double LoadOne() {
  FILE *f = fopen("/proc/loadavg", "r");
  double one = -1;
  if (f && fscanf(f, "%lf", &one) != 1) one = -1;
  if (f) fclose(f);
  return one;
}

// The lowest and the highest one-minute load average taken during the runs
// of a figure, so that each figure can be quoted with the load it met.
struct LoadRange {
  double low = -1, high = -1;
  void Take() {
    const double now = LoadOne();
    if (now < 0) return;
    low = low < 0 ? now : std::min(low, now);
    high = std::max(high, now);
  }
  // "1.2-3.4", or "unknown".
  std::string Text() const {
    if (low < 0) return "unknown";
    char text[48];
    snprintf(text, sizeof text, "%.1f-%.1f", low, high);
    return text;
  }
};

// The middle of the times (the mean of the two middle ones for an even
// count); 0 for none.
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The smallest and the largest time; 0 and 0 for none.
inline std::pair<double, double> Bounds(const std::vector<double> &v) {
  if (v.empty()) return {0, 0};
  const auto mm = std::minmax_element(v.begin(), v.end());
  return {*mm.first, *mm.second};
}

// How far the times scatter: (max - min) / median, a fraction; 0 for none.
inline double Spread(const std::vector<double> &v) {
  if (v.empty()) return 0;
  const std::pair<double, double> b = Bounds(v);
  return (b.second - b.first) / std::max(1e-12, Median(v));
}

}  // namespace benchfresh

#endif
