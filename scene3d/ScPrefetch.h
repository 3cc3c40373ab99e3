// Asking for memory ahead of its use in the drawing walks, where the work
// between two records is more than the processor looks ahead.
#pragma once

namespace zelv {

// Fetches the cache line of `p` into the caches. The compiler drops a
// prefetch builtin whose address is loaded for nothing else, hence the
// instruction itself.
inline void ScPrefetch(const void *p) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char *>(p)));
#else
  __builtin_prefetch(p);
#endif
}

}  // namespace zelv
