// Compiles a C text with gcc -std=gnu17 against the Motif headers.
#pragma once
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace shelltest {

// Syntax-checks the C text (warnings are errors); answers the exit status.
inline int CompileC(const std::string &source) {
  char path[] = "/tmp/quoncheckXXXXXX.c";
  int fd = mkstemps(path, 2);
  if (fd < 0) return -1;
  close(fd);
  std::ofstream(path) << source;
  const char *argv[] = {"gcc", "-std=gnu17", "-fsyntax-only", "-Wall", "-Werror", path, nullptr};
  pid_t pid;
  int status = -1;
  if (posix_spawnp(&pid, "gcc", nullptr, nullptr, const_cast<char **>(argv), environ) == 0)
    waitpid(pid, &status, 0);
  unlink(path);
  return status;
}

}  // namespace shelltest
