// Main of every test program: the X server is started lazily by the helpers,
// so programs without GUI tests never need one.
#include <gtest/gtest.h>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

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
#endif
  // Standard output gets its buffer now, not on the first output of some
  // test whose heap use is being measured.
  static char out_buffer[BUFSIZ];
  setvbuf(stdout, out_buffer, isatty(1) ? _IOLBF : _IOFBF, sizeof out_buffer);
  setlocale(LC_ALL, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
