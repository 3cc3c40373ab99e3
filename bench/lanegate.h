// How zelv_bench tells that the library ran the paths the bench times:
// the bench reads ZELV_SCALAR and asks the processor for AVX2 itself, and
// holds the library's own report (its choice and how often its four-lane
// paths ran) to that, instead of taking the library's word for which
// paths were asked for.
#ifndef QUON_BENCH_LANEGATE_H
#define QUON_BENCH_LANEGATE_H

#include <cstdlib>
#include <cstring>
#include <string>

namespace lanegate {

// Whether ZELV_SCALAR's value asks for the scalar code: set to anything
// but "" or "0".
inline bool ScalarAsked(const char *value) { return value && *value && strcmp(value, "0") != 0; }

// Whether this process's environment asks for it.
inline bool ScalarAsked() { return ScalarAsked(getenv("ZELV_SCALAR")); }

// Whether the processor has the four lanes (AVX2).
inline bool ProcessorHasFourLanes() {
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}

// What a child reported of the library.
struct Report {
  bool four_lanes = false;         // the paths the library says it uses
  long lighting = 0, zbuffer = 0;  // how often its four-lane paths ran
};

// The paths a case must run: which kind of work it times.
struct Work {
  bool lit = false;   // the lighting's four lanes light its knots
  bool flat = false;  // the z-buffer's grouped paths fill its triangles
};

// Whether the library ran the paths the environment and the processor ask
// for: none of its four-lane paths when the scalar code is asked for or the
// processor has no AVX2, otherwise the ones the work goes through; and the
// library says it uses those. Otherwise false and why.
inline bool RanTheChosenPaths(const std::string &name, bool scalar_asked, bool processor_has,
                              const Report &ran, const Work &work, std::string *why) {
  const bool four = processor_has && !scalar_asked;
  if (ran.four_lanes != four)
    return *why = name + ": the library says it uses its " +
                  (ran.four_lanes ? "four-lane" : "scalar") + " paths, but " +
                  (scalar_asked    ? "ZELV_SCALAR asks for the scalar code"
                   : processor_has ? "the processor has AVX2 and ZELV_SCALAR is not set"
                                   : "the processor has no AVX2"),
           false;
  if (!four) {
    if (ran.lighting == 0 && ran.zbuffer == 0) return true;
    return *why = name + ": the scalar code was to run, but four-lane paths ran", false;
  }
  if ((work.lit && ran.lighting == 0) || (work.flat && ran.zbuffer == 0))
    return *why = name + ": the four-lane paths did not run", false;
  return true;
}

}  // namespace lanegate

#endif
