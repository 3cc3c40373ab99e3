// Running a program in a fresh process and reading what it prints, for
// the benches and their checks.
#ifndef QUON_BENCH_SPAWN_H
#define QUON_BENCH_SPAWN_H

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace benchspawn {

// Runs `path` (looked up in PATH when it has no '/') with `args` (the
// first its name) and the extra environment (NAME=VALUE each); its exit
// status (128 + the signal that ended it, -1 when it could not be
// started), and what it printed on its standard output in `text`, with
// `errors` its standard error as well (otherwise that goes to ours).
inline int Run(const std::string &path, const std::vector<std::string> &args,
               const std::vector<std::string> &env, bool errors, std::string *text) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return -1;
  fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipefd[0]);
    close(pipefd[1]);
    return -1;
  }
  if (pid == 0) {
    dup2(pipefd[1], 1);
    if (errors) dup2(pipefd[1], 2);
    close(pipefd[0]);
    close(pipefd[1]);
    for (const std::string &e : env) putenv(const_cast<char *>(e.c_str()));
    std::vector<char *> argv;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execvp(path.c_str(), argv.data());
    _exit(127);
  }
  close(pipefd[1]);
  char buf[4096];
  for (;;) {
    const ssize_t got = read(pipefd[0], buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text->append(buf, static_cast<size_t>(got));
  }
  close(pipefd[0]);
  int status = 0;
  pid_t waited;
  while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (waited != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace benchspawn

#endif
