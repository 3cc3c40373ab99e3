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

}  // namespace quontest
