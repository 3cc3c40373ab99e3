/*
 * Installs an empty, process-wide SIGXFSZ handler; SA_RESTART lets restartable system calls resume
 * after the signal.
 */
#include "foundation/replacefile.h"

#include <csignal>
#include <cstring>

namespace {

void NothingOnFileSizeLimit(int) {}

}  // namespace

void SurviveFileSizeLimit(void) {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = NothingOnFileSizeLimit;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGXFSZ, &sa, nullptr);
}
