// Main of every test program: the X server is started lazily by the helpers,
// so programs without GUI tests never need one.
#include "shell/typehost.h"

#include <execinfo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/follow.h"

namespace {

// The test running now, kept where a crash handler can reach it without
// allocating.
char g_current_test[512] = "(no test yet)";

class CurrentTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo &info) override {
    snprintf(g_current_test, sizeof g_current_test, "%s.%s", info.test_suite_name(),
             info.name());
  }
  void OnTestEnd(const testing::TestInfo &) override {
    snprintf(g_current_test, sizeof g_current_test, "(between tests)");
  }
};

#if !defined(__SANITIZE_ADDRESS__)
void WriteErr(const char *text) {
  ssize_t ignored = write(2, text, strlen(text));
  (void)ignored;
}

// A crash names the test and shows the stack on standard error (standard
// output is fully buffered and goes with the process), then ends the
// process with the signal as before.
void CrashReport(int sig) {
  WriteErr("\n*** ");
  WriteErr(strsignal(sig));
  WriteErr(" in ");
  WriteErr(g_current_test);
  WriteErr("\n");
  void *frames[64];
  int n = backtrace(frames, 64);
  backtrace_symbols_fd(frames, n, 2);
  // What the tests before printed, when the stream still lets itself be
  // written (last: it may not).
  fflush(stdout);
  signal(sig, SIG_DFL);
  raise(sig);
}
#endif

}  // namespace

int main(int argc, char **argv) {
#if !defined(__SANITIZE_ADDRESS__)
  // Heap accounting in tests (support/heap.h) needs freed blocks to go back
  // to the allocator at once: glibc's per-thread cache is turned off, which
  // only works from the start of the process.
  const char *tunables = getenv("GLIBC_TUNABLES");
  const char *off = "glibc.malloc.tcache_count=0";
  if (!tunables || !strstr(tunables, off)) {
    std::string value = tunables && *tunables ? std::string(tunables) + ":" + off : off;
    setenv("GLIBC_TUNABLES", value.c_str(), 1);
    execv("/proc/self/exe", argv);
    perror("re-running the test program without the malloc cache");
    return 1;
  }
  // The sanitizers report crashes themselves.
  void *warm[1];
  backtrace(warm, 1);  // loads the unwinder now, not inside the handler
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(sig, CrashReport);
#endif
  // Standard output gets its buffer now, not on the first output of some
  // test whose heap use is being measured.
  static char out_buffer[BUFSIZ];
  setvbuf(stdout, out_buffer, isatty(1) ? _IOLBF : _IOFBF, sizeof out_buffer);
  setlocale(LC_ALL, "C");
  // The widget types reach the builder through its table, and the builder's
  // windows follow the model, as in the builder.
  InstallBuilderHost();
  FollowModel();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new CurrentTest);
  return RUN_ALL_TESTS();
}
