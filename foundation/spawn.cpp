#include "foundation/spawn.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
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
    _exit(127);
  }
  if (err) {
    if (error) *error = err;
    return SPAWN_NO_FORK;
  }
  close(pipefd[1]);
  int code = 0;
  ssize_t got;
  while ((got = read(pipefd[0], &code, sizeof code)) < 0 && errno == EINTR) {
  }
  close(pipefd[0]);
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
