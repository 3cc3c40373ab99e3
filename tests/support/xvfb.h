// A private Xvfb for tests: started on first use, stopped at process exit.
#pragma once
#include <string>

namespace quontest {

// Starts the private X server once per process (1280x1024, 24-bit unless
// $QUON_XVFB_DEPTH names another depth), points
// DISPLAY at it and returns the display name (":N"). Aborts the test program
// when no server can be started.
const std::string &EnsureXvfb();

// Stops the private server (also done at exit).
void StopXvfb();

// The display name of the private server when EnsureXvfb has started it and
// it runs, else empty; starts nothing.
const std::string &RunningXvfb();

// A further private X server of a given screen depth (8 for PseudoColor,
// say) beside the one of EnsureXvfb, for tests that compare screens:
// started by the constructor, stopped by the destructor. Name() is ":N",
// or empty when no server could be started.
class ExtraXvfb {
 public:
  explicit ExtraXvfb(int depth, int width = 640, int height = 480);
  ~ExtraXvfb();
  ExtraXvfb(const ExtraXvfb &) = delete;
  ExtraXvfb &operator=(const ExtraXvfb &) = delete;
  const std::string &Name() const { return name_; }

 private:
  int pid_ = 0;
  int owner_ = 0;  // a forked child leaves the server alone
  std::string name_;
};

}  // namespace quontest
