// The reporting helpers of the 3-D library.
#include "scene3d/Sc.h"

#include "scene_test_util.h"

namespace {

TEST(ScReport, WarningGoesToStandardError) {
  testing::internal::CaptureStderr();
  zelv::ScWarning("ScTypeSetValue", "Ungueltiger Objekttyp");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "scene warning: ScTypeSetValue: Ungueltiger Objekttyp\n");
}

// EXPECT_EXIT runs the call in a child process, so the exit ends only that child; its status and
// what it wrote to standard error must both match.
TEST(ScReport, FatalErrorEndsWithStatusOne) {
  EXPECT_EXIT(zelv::ScFatal("ScCreate", "Kein Arbeitsspeicher verfuegbar"),
              testing::ExitedWithCode(1),
              scenetest::Literal("scene fatal error: ScCreate: Kein Arbeitsspeicher verfuegbar\n"));
}

}  // namespace
