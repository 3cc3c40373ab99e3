/* A process's state and the time it started (clock ticks after boot), as
   /proc/PID/stat tells them: ids are few, and a busy machine hands a freed
   one to a new process within a second, so the tests know a process by its
   id and its start. For C and C++ alike. */
#ifndef QUON_TESTS_SUPPORT_PROCSTART_H
#define QUON_TESTS_SUPPORT_PROCSTART_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>

/* 1 with the state letter and the start where the process exists, else 0.
   The name before them may hold blanks and parentheses. */
static inline int QuonProcessStart(pid_t pid, char *state, unsigned long long *start) {
  char path[64], line[1024], *after;
  int field;
  FILE *f;
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  if (!(f = fopen(path, "r"))) return 0;
  after = fgets(line, sizeof line, f);
  fclose(f);
  if (!after || !(after = strrchr(line, ')')) || after[1] != ' ') return 0;
  if (state) *state = after[2];
  /* The start is the 22nd field, the 20th after the name. */
  for (field = 2; field < 22 && after; ++field) after = strchr(after + 1, ' ');
  if (!after) return 0;
  if (start) *start = strtoull(after + 1, NULL, 10);
  return 1;
}

#endif
