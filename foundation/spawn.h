/*
 * Starting a helper program without a shell: the argument vector goes to
 * execvp as it is, so names and paths in it are never read as commands.
 */
#ifndef QUON_FOUNDATION_SPAWN_H
#define QUON_FOUNDATION_SPAWN_H

#include <sys/types.h>

#include <string>
#include <vector>

/* Starts argv[0] (looked up on PATH) with the arguments in a child
   process; with nullInput its standard input is /dev/null. The child does
   nothing but exec. Answers its pid; SPAWN_NO_FORK when no child could be
   made, SPAWN_NO_EXEC when its exec failed (that child is reaped); the
   errno of the failure goes to *error. */
enum { SPAWN_NO_FORK = -1, SPAWN_NO_EXEC = -2 };
pid_t SpawnProgram(const std::vector<const char *> &argv, bool nullInput, int *error);

/* Runs argv[0] (looked up on PATH) with the arguments to its end, its
   standard input /dev/null and its standard output and error read into
   *output (the first `most` bytes; the rest is read and dropped), with the
   process's environment but for the entries of `env` ("NAME=value"),
   which take the place of those of their names. A program still running
   after `seconds` is killed. Answers its wait status; -1 when it could not
   be started (exec failing gives the status of exit code 127). */
int RunProgram(const std::vector<const char *> &argv, const std::vector<std::string> &env,
               std::string *output, size_t most, int seconds);

#endif
