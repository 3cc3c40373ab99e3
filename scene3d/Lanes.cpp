// The choice between the four-lane and the scalar paths of the renderer.
#include "Lanes.h"

#include <cstdlib>
#include <cstring>

namespace zelv {

namespace {

// Set to anything but "" or "0", ZELV_SCALAR asks for the scalar code, so
// that it can be run and timed on a processor with AVX2.
bool ScalarAsked() {
  const char *value = getenv("ZELV_SCALAR");
  return value && *value && strcmp(value, "0") != 0;
}

}  // namespace

bool ZelvProcessorHasFourLanes() {
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}

namespace fourlanes {
// Before this is set (drawing from another library's start-up), the
// scalar code runs.
bool four_lanes = ZelvProcessorHasFourLanes() && !ScalarAsked();
std::atomic<long> lighting_runs{0}, zbuffer_runs{0};
}  // namespace fourlanes

bool ZelvSetFourLanes(bool on) {
  fourlanes::four_lanes = on && ZelvProcessorHasFourLanes();
  return fourlanes::four_lanes;
}

ZelvLaneRuns ZelvFourLaneRuns() {
  return {fourlanes::lighting_runs.load(std::memory_order_relaxed),
          fourlanes::zbuffer_runs.load(std::memory_order_relaxed)};
}

}  // namespace zelv
