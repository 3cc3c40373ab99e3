// The renderer's four-lane and scalar paths for the tests that draw a
// picture both ways.
#pragma once
#include <cstdlib>
#include <cstring>
#include <string>

#include "scene3d/Lanes.h"

namespace lanestest {

// Whether the environment asks for the scalar code (read here again, not
// taken from the library that is under test).
inline bool ScalarAsked() {
  const char *value = getenv("ZELV_SCALAR");
  return value && *value && strcmp(value, "0") != 0;
}

// The renderer's four-lane paths on (where the processor has them) or off
// while it lives.
class FourLanes {
 public:
  explicit FourLanes(bool on) : saved_(zelv::ZelvFourLanes()) { zelv::ZelvSetFourLanes(on); }
  ~FourLanes() { zelv::ZelvSetFourLanes(saved_); }
  FourLanes(const FourLanes &) = delete;
  FourLanes &operator=(const FourLanes &) = delete;

 private:
  bool saved_;
};

// "" when two pictures are the same bytes, otherwise where they part.
inline std::string FirstDifference(const std::string &a, const std::string &b) {
  if (a == b) return "";
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) at++;
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
         ", first differing byte " + std::to_string(at);
}

}  // namespace lanestest
