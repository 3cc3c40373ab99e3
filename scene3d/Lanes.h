// Which code the renderer's hot paths run: the four-lane paths of the
// lighting and the z-buffer (AVX2: four knots lit side by side, groups of
// cells filled and tested at once) or the scalar code, which gives the same
// pictures byte for byte. (SSE2 code that every x86-64 processor has, in
// the flat fill and the Gouraud spans, runs either way.) The four lanes are used where the processor has
// AVX2, unless the environment variable ZELV_SCALAR is set (to anything but
// "" or "0") when the library is loaded; the choice holds for the process.
#pragma once
#include <atomic>

namespace zelv {

namespace fourlanes {
extern bool four_lanes;
extern std::atomic<long> lighting_runs, zbuffer_runs;

// One more run of a counter; a plain load and store, as the renderer runs
// in one thread and must not pay for a locked add per triangle.
inline void Count(std::atomic<long> &runs) {
  runs.store(runs.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
}  // namespace fourlanes

// Whether the processor has the four lanes (AVX2).
bool ZelvProcessorHasFourLanes();

// Whether the four-lane paths are in use.
inline bool ZelvFourLanes() { return fourlanes::four_lanes; }

// Uses the four-lane paths from now on, or the scalar code; the four lanes
// only where the processor has them. Answers whether they are in use now.
// For tests that draw the same picture both ways in one process.
bool ZelvSetFourLanes(bool on);

// How often the four-lane paths ran in this process.
struct ZelvLaneRuns {
  long lighting;  // groups of four knots lit side by side
  long zbuffer;   // triangles filled and depth tests made by groups of cells
};
ZelvLaneRuns ZelvFourLaneRuns();

}  // namespace zelv
