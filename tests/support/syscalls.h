// Running a piece of work in a child process that is stopped before each of
// its system calls, so that a test sees the files as they are between any
// two steps of the work, or kills the child there, as a crash or a kill -9
// would. Only system calls change files, so the stops between them are every
// state another process can ever see.
#pragma once

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <functional>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quontest {

// For the stops at which the test looks at nothing.
inline void Unchecked(int) {}

// Runs `work` in a child process stopped before each of its system calls;
// `at_stop(n, pid)` runs in the test's process at the n-th stop (from 1),
// with the child's process id, while the child waits. With `kill_at` above 0 the child is killed at its
// kill_at-th stop, before that system call runs. The child must stay off
// the test's display connection (a copy of it would mix into the test's
// requests). Answers the number of stops: below kill_at when the work ended
// first (runs of the same work may differ by a few system calls, as the
// heap may or may not need more memory); -1 when the child could not be
// traced, or ended otherwise than by exit status 0 or the kill.
inline int TraceChild(const std::function<void()> &work,
                      const std::function<void(int, pid_t)> &at_stop, int kill_at = 0) {
  fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(126);
    raise(SIGSTOP);
    work();
    fflush(nullptr);
    _exit(0);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  ptrace(PTRACE_SETOPTIONS, pid, nullptr,
         reinterpret_cast<void *>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
  int stops = 0;
  bool entering = true;
  int deliver = 0;
  for (;;) {
    if (ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void *>(deliver)) != 0) break;
    deliver = 0;
    if (waitpid(pid, &status, 0) != pid) break;
    if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? stops : -1;
    if (WIFSIGNALED(status)) return -1;
    if (!WIFSTOPPED(status)) continue;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      deliver = WSTOPSIG(status);  // a signal of the child's own goes on to it
      continue;
    }
    if (entering) {
      stops++;
      at_stop(stops, pid);
      if (stops == kill_at) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return stops;
      }
    }
    entering = !entering;
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

// TraceChild for a test that needs only the number of the stop.
inline int TraceSystemCalls(const std::function<void()> &work,
                            const std::function<void(int)> &at_stop, int kill_at = 0) {
  return TraceChild(
      work, [&](int n, pid_t) { at_stop(n); }, kill_at);
}

// Runs `work` killed at its first system call, then at its second, and so
// on until a run ends by itself (runs may differ in their number of calls:
// the heap may or may not need more memory). `before` prepares each run and
// `after(kill_at)` looks at what the killed run left. False when the child
// could not be traced.
inline bool KillAtEveryCall(const std::function<void()> &work, const std::function<void()> &before,
                            const std::function<void(int)> &after) {
  for (int kill_at = 1;; kill_at++) {
    before();
    const int reached = TraceSystemCalls(work, Unchecked, kill_at);
    if (reached <= 0) return false;
    if (reached < kill_at) return true;
    after(kill_at);
  }
}

// The system call a child stopped by TraceChild is about to make: its
// number (SYS_...), and its arguments when `args` is given; -1 when it
// cannot be read.
inline long CallAtStop(pid_t pid, unsigned long long (*args)[6] = nullptr) {
  struct __ptrace_syscall_info info;
  if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0 ||
      info.op != PTRACE_SYSCALL_INFO_ENTRY)
    return -1;
  if (args)
    for (int i = 0; i < 6; i++) (*args)[i] = info.entry.args[i];
  return static_cast<long>(info.entry.nr);
}

// The text at the address in the memory of a child stopped by TraceChild,
// up to its NUL (at most `most` bytes): a path a system call is handed.
// "" where nothing can be read there.
inline std::string TextAt(pid_t pid, unsigned long long at, size_t most = 4096) {
  const int fd = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string();
  std::string text(most, '\0');
  const ssize_t n = pread(fd, &text[0], most, static_cast<off_t>(at));
  close(fd);
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  const size_t end = text.find('\0');
  return end == std::string::npos ? std::string() : text.substr(0, end);
}

// The numbers (SYS_...) of the system calls `work` makes in a child
// process traced as above, in order; empty when it could not be traced.
inline std::vector<long> SystemCallsOf(const std::function<void()> &work) {
  std::vector<long> numbers;
  const int stops = TraceChild(work, [&](int, pid_t pid) {
    const long number = CallAtStop(pid);
    if (number >= 0) numbers.push_back(number);
  });
  if (stops < 0) numbers.clear();
  return numbers;
}

}  // namespace quontest
