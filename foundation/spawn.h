/*
 * Starting a helper program without a shell: the argument vector goes to
 * execvp as it is, so names and paths in it are never read as commands.
 */
#ifndef QUON_FOUNDATION_SPAWN_H
#define QUON_FOUNDATION_SPAWN_H

#include <sys/types.h>

#include <vector>

/* Starts argv[0] (looked up on PATH) with the arguments in a child
   process; with nullInput its standard input is /dev/null. The child does
   nothing but exec. Answers its pid; SPAWN_NO_FORK when no child could be
   made, SPAWN_NO_EXEC when its exec failed (that child is reaped); the
   errno of the failure goes to *error. */
enum { SPAWN_NO_FORK = -1, SPAWN_NO_EXEC = -2 };
pid_t SpawnProgram(const std::vector<const char *> &argv, bool nullInput, int *error);

#endif
