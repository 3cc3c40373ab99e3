// Cases that need something this machine lacks: skipped on a developer's
// machine, but a failure in CI (environment CI=true), where every case runs.
#pragma once
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>

namespace quontest {

inline bool InCi() {
  const char *ci = getenv("CI");
  return ci && strcmp(ci, "true") == 0;
}

}  // namespace quontest

#define QUON_SKIP_OUTSIDE_CI(reason)                                 \
  do {                                                               \
    if (quontest::InCi()) {                                          \
      FAIL() << "cannot run this case here, in CI: " << (reason);    \
    } else {                                                         \
      GTEST_SKIP() << (reason);                                      \
    }                                                                \
  } while (0)
