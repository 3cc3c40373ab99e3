/*
 * Starts programs with fork and exec in two ways. SpawnProgram returns once the exec has succeeded
 * or failed and leaves the running program to the caller; RunProgram stays until the program ends,
 * gathers its output and kills its process group at a deadline. Both build the argument array
 * before the fork.
 */
#include "foundation/spawn.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

pid_t SpawnProgram(const std::vector<const char *> &argv, bool nullInput, int *error) {
  int err = 0;
  if (argv.empty() || !argv[0]) err = EINVAL;
  /* An exec failure comes back through a pipe that a successful exec
     closes. */
  int pipefd[2] = {-1, -1};
  if (!err && pipe2(pipefd, O_CLOEXEC) < 0) err = errno;
  std::vector<char *> args;
  for (const char *a : argv) args.push_back(const_cast<char *>(a));
  args.push_back(nullptr);
  pid_t pid = err ? -1 : fork();
  if (!err && pid < 0) {
    err = errno;
    close(pipefd[0]);
    close(pipefd[1]);
  }
  if (pid == 0) {
    close(pipefd[0]);
    if (nullInput) {
      int null = open("/dev/null", O_RDONLY);
      if (null >= 0) dup2(null, STDIN_FILENO);
    }
    execvp(args[0], args.data());
    int code = errno;
    ssize_t written = write(pipefd[1], &code, sizeof code);
    (void)written;
    // _exit skips exit handlers and stdio buffers copied from the parent, which exit would run and
    // flush a second time.
    _exit(127);
  }
  if (err) {
    if (error) *error = err;
    return SPAWN_NO_FORK;
  }
  // While the parent held this end open, the read below would never see end of file after a
  // successful exec.
  close(pipefd[1]);
  int code = 0;
  ssize_t got;
  while ((got = read(pipefd[0], &code, sizeof code)) < 0 && errno == EINTR) {
  }
  close(pipefd[0]);
  // A whole int is the child's errno; end of file (0 bytes) means the exec took place. The failed
  // child is reaped here, so no zombie stays.
  if (got == static_cast<ssize_t>(sizeof code)) {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (error) *error = code;
    return SPAWN_NO_EXEC;
  }
  if (error) *error = 0;
  return pid;
}

namespace {

long long MonotonicMs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

int RunProgram(const std::vector<const char *> &argv, const std::vector<std::string> &env,
               std::string *output, size_t most, int seconds) {
  if (output) output->clear();
  if (argv.empty() || !argv[0]) return -1;
  std::vector<char *> args;
  for (const char *a : argv) args.push_back(const_cast<char *>(a));
  args.push_back(nullptr);
  /* The environment is made before the fork: the child only execs. */
  std::vector<char *> environment;
  for (char **e = environ; e && *e; e++) {
    const char *equals = strchr(*e, '=');
    // The length includes the equals sign: "PATH=/bin" gives 5, so an entry "PATH=/opt" replaces
    // it and "PATHS=x" does not.
    const size_t length = equals ? static_cast<size_t>(equals - *e) + 1 : strlen(*e);
    bool replaced = false;
    for (const std::string &entry : env)
      replaced = replaced || entry.compare(0, length, *e, length) == 0;
    if (!replaced) environment.push_back(*e);
  }
  for (const std::string &entry : env) environment.push_back(const_cast<char *>(entry.c_str()));
  environment.push_back(nullptr);
  int pipefd[2];
  if (pipe2(pipefd, O_CLOEXEC) < 0) return -1;
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t pid = fork();
  if (pid == 0) {
    /* A group of its own, so that a stop ends what it started too. */
    setpgid(0, 0);
    if (null >= 0) dup2(null, STDIN_FILENO);
    dup2(pipefd[1], STDOUT_FILENO);
    dup2(pipefd[1], STDERR_FILENO);
    execvpe(args[0], args.data(), environment.data());
    _exit(127);
  }
  if (null >= 0) close(null);
  close(pipefd[1]);
  if (pid < 0) {
    close(pipefd[0]);
    return -1;
  }
  // Set in both processes, so the group exists before kill(-pid) whichever runs first.
  setpgid(pid, pid);
  const long long deadline = MonotonicMs() + 1000LL * seconds;
  bool killed = false;
  char buffer[4096];
  for (;;) {
    struct pollfd p = {pipefd[0], POLLIN, 0};
    const long long left = deadline - MonotonicMs();
    // The first pass after the deadline kills the group and still polls and reads once; the next
    // one leaves the loop.
    if (left <= 0) {
      if (killed) break;
      kill(-pid, SIGKILL);
      killed = true;
    }
    const int ready = poll(&p, 1, killed ? 1000 : static_cast<int>(left < 1000 ? left : 1000));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    const ssize_t got = read(pipefd[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // Output beyond most is read and dropped, so the program does not block on a full pipe. With
    // most 5000, a second full read of 4096 adds 904 bytes.
    if (output && output->size() < most)
      output->append(buffer, std::min(static_cast<size_t>(got), most - output->size()));
  }
  close(pipefd[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // This is the raw wait status, to be taken apart with WIFEXITED and the like; a failed exec
  // shows as exit code 127.
  return status;
}
