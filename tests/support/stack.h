// Runs test work on a thread with a small stack of its own. A walk that
// recursed once per element of a list would need at least 16 bytes of
// stack per element (a return address, kept aligned), so a list of some ten
// thousand elements already overflows a small stack: tests of long lists
// stay small and quick, in the sanitizer build too.
#pragma once
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>
#include <functional>

namespace quontest {

// The stack the long-list tests run on, and a list length that a walk
// recursing once per element could not get through on it.
constexpr size_t kSmallStack = 256 * 1024;
constexpr int kLongList = 30000;

inline void OnStackOf(size_t bytes, const std::function<void()> &work) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, bytes), 0);
  pthread_t thread;
  auto run = [](void *arg) -> void * {
    (*static_cast<const std::function<void()> *>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()> *>(&work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

}  // namespace quontest
