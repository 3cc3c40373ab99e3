// Bytes the test process holds on the heap: a test compares them before and
// after a piece of code to show that it frees what it allocates, in the
// normal build as well as under the leak checker.
#pragma once
#include <cstddef>
#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (sanitizer/allocator_interface.h, which gcc
// does not ship).
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#else
#include <malloc.h>
#endif

namespace quontest {

// Exact as long as freed blocks go straight back to the allocator: under
// AddressSanitizer always, with glibc when its per-thread cache is off
// (test_main.cpp starts every test program so).
inline size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

}  // namespace quontest
