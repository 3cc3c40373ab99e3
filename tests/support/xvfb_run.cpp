// quon_xvfb_run COMMAND ARGS...: runs a command with DISPLAY set to a private
// Xvfb that lives as long as the command. Used by the script tests.
#include "support/xvfb.h"

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: quon_xvfb_run command [args...]\n");
    return 2;
  }
  quontest::EnsureXvfb();
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[1], argv + 1);
    perror(argv[1]);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  quontest::StopXvfb();
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
