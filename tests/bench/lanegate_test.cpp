// zelv_bench's check of the library's paths: the bench's own reading of
// ZELV_SCALAR and of the processor decides which paths must have run, and
// a library that says it chose others, or ran others, fails the run.
#include "bench/lanegate.h"

#include <string>

namespace {

using lanegate::Report;
using lanegate::Work;

TEST(LaneGate, ZelvScalarAsksForTheScalarCodeUnlessEmptyOrZero) {
  EXPECT_FALSE(lanegate::ScalarAsked(nullptr));
  EXPECT_FALSE(lanegate::ScalarAsked(""));
  EXPECT_FALSE(lanegate::ScalarAsked("0"));
  EXPECT_TRUE(lanegate::ScalarAsked("1"));
  EXPECT_TRUE(lanegate::ScalarAsked("yes"));
  EXPECT_TRUE(lanegate::ScalarAsked("00"));
}

TEST(LaneGate, TheLibrarysReportIsHeldToWhatTheBenchReads) {
  const Work lit = {true, false}, flat = {false, true};
  const struct {
    const char *name;
    bool scalar_asked, processor_has;
    Report ran;
    Work work;
    bool pass;
    const char *why;  // a part of the message when it fails
  } cases[] = {
      // The scalar code asked for and run.
      {"scalar", true, true, {false, 0, 0}, lit, true, ""},
      // The library did not see ZELV_SCALAR: it says four lanes and ran them.
      {"ignored", true, true, {true, 120, 40}, lit, false, "ZELV_SCALAR asks for the scalar code"},
      // It says four lanes but ran none of them: still not what was asked.
      {"says four", true, true, {true, 0, 0}, flat, false, "says it uses its four-lane"},
      // It says scalar but ran a four-lane path.
      {"ran four", true, true, {false, 0, 3}, flat, false, "but four-lane paths ran"},
      // Nothing asked on a processor with AVX2: the four lanes must run.
      {"four", false, true, {true, 50, 0}, lit, true, ""},
      {"four flat", false, true, {true, 0, 9}, flat, true, ""},
      // The library fell back to the scalar code on its own.
      {"fell back", false, true, {false, 0, 0}, lit, false, "the processor has AVX2"},
      {"lit unlit", false, true, {true, 0, 9}, lit, false, "the four-lane paths did not run"},
      {"flat unfilled", false, true, {true, 5, 0}, flat, false, "the four-lane paths did not run"},
      // Without AVX2 only the scalar code can run.
      {"no AVX2", false, false, {false, 0, 0}, lit, true, ""},
      {"no AVX2, four", false, false, {true, 5, 0}, lit, false, "the processor has no AVX2"},
  };
  for (const auto &c : cases) {
    std::string why;
    EXPECT_EQ(
        lanegate::RanTheChosenPaths(c.name, c.scalar_asked, c.processor_has, c.ran, c.work, &why),
        c.pass)
        << c.name << ": " << why;
    if (!c.pass) {
      EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
  }
}

}  // namespace
