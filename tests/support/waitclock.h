/* The clock every wait of the tests counts its time on (C and C++).
 *
 * A wait is given a time that is ample on a quiet machine. Two things make
 * the same steps take longer, and neither is a fault of the program waited
 * for:
 *  - the build: the sanitizer build runs several times slower. Its waits get
 *    the factor QUON_WAIT_FACTOR (a number of at least 1; scripts/test sets
 *    it for the sanitizer pass, a user may set it for a slow machine), by
 *    which every wait's time is multiplied;
 *  - the machine: when more tasks want a processor than it has, each gets
 *    only its share. The clock then runs slower, at that share: more
 *    runnable tasks than processors, now or over the last minute, and a
 *    second of the clock takes more than a second. It never runs slower than
 *    a quarter.
 *
 * Neither may carry a wait past the time limit of the CTest entry it runs
 * in: CTest would stop the entry, and the wait's own message, which says
 * what never came, would be lost. tests/CMakeLists.txt gives every entry
 * its limit as QUON_TEST_LIMIT (seconds); the limit counts from the start
 * of the entry's first process, the oldest ancestor of the waiting process
 * that was given the variable. Every wait is out once no more than a sixth
 * of the limit is left (the time for the wait's message and for the test to
 * end), however much of its own time it has left.
 */
#ifndef QUON_TESTS_WAITCLOCK_H
#define QUON_TESTS_WAITCLOCK_H

#ifndef _GNU_SOURCE
#define _GNU_SOURCE 1 /* CPU_COUNT */
#endif
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include "procstart.h"

/* The slowest the clock runs: a quarter of a second a second. */
#define QUON_WAIT_MAX_STRETCH 4.0

/* The wait for a program's first window, in seconds of the clock: it is the
   longest wait, as a program's start (its libraries, its fonts, its first
   layout) is the step a loaded machine slows most. */
#define QUON_FIRST_WINDOW_SECONDS 60

static inline long QuonWaitNowMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long)ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

/* QUON_WAIT_FACTOR, or 1 where it is not set, not a number or below 1. */
static inline double QuonWaitFactor(void) {
  const char *text = getenv("QUON_WAIT_FACTOR");
  char *end = NULL;
  double factor;
  if (!text || !*text) return 1.0;
  factor = strtod(text, &end);
  if (end == text || *end != '\0' || !(factor >= 1.0) || factor > 100.0) return 1.0;
  return factor;
}

/* The processors this process may run on. */
static inline int QuonWaitProcessors(void) {
  cpu_set_t set;
  int n = 0;
  if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
  if (n <= 0) n = (int)sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? n : 1;
}

/* The share of a processor a runnable task gets now: 1 while the machine has
   a processor for each task that wants one; otherwise processors over tasks,
   judged by the tasks runnable at this instant and by the load of the last
   minute, whichever is more (a load that has just begun shows only in the
   first, one that comes and goes between two looks only in the second). */
static inline double QuonMachineShare(void) {
  /* QUON_WAIT_LOADAVG names a file read in its place (the clock's own test). */
  const char *path = getenv("QUON_WAIT_LOADAVG");
  FILE *f = fopen(path && *path ? path : "/proc/loadavg", "r");
  double load = 0.0, share;
  int running = 0, total = 0, cpus = QuonWaitProcessors();
  if (f) {
    if (fscanf(f, "%lf %*f %*f %d/%d", &load, &running, &total) < 1) load = 0.0;
    fclose(f);
  }
  /* The task that looks is one of the runnable ones. */
  if (running - 1 > load) load = running - 1;
  if (load <= cpus) return 1.0;
  share = cpus / load;
  return share < 1.0 / QUON_WAIT_MAX_STRETCH ? 1.0 / QUON_WAIT_MAX_STRETCH : share;
}

/* Milliseconds since boot, the clock of a process's start in /proc. */
static inline long QuonBootMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return (long)ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

/* The seconds of QUON_TEST_LIMIT in the environment process `pid` was
   started with; 0 where it has none (or it cannot be read). */
static inline long QuonStartedWithLimit(pid_t pid) {
  static const char key[] = "QUON_TEST_LIMIT=";
  char path[64];
  long limit = 0;
  size_t at = 0;
  int c;
  FILE *f;
  snprintf(path, sizeof path, "/proc/%d/environ", (int)pid);
  if (!(f = fopen(path, "r"))) return 0;
  /* Entries end in NUL bytes; `at` counts how much of the key the entry
     read so far matches, -1 once it cannot. */
  while ((c = getc(f)) != EOF) {
    if (c == '\0') {
      at = 0;
    } else if (at == (size_t)-1) {
    } else if (at < sizeof key - 1) {
      at = c == key[at] ? at + 1 : (size_t)-1;
    } else {
      ungetc(c, f);
      if (fscanf(f, "%ld", &limit) != 1) limit = 0;
      break;
    }
  }
  fclose(f);
  return limit > 0 ? limit : 0;
}

/* The parent of process `pid`; 0 where it is not known. */
static inline pid_t QuonParentOf(pid_t pid) {
  char path[64], line[1024], *after;
  int parent = 0;
  FILE *f;
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  if (!(f = fopen(path, "r"))) return 0;
  after = fgets(line, sizeof line, f);
  fclose(f);
  if (after && (after = strrchr(line, ')')) && sscanf(after + 1, " %*c %d", &parent) != 1)
    parent = 0;
  return (pid_t)parent;
}

/* The time since boot (ms) at which a wait of this process is out whatever
   time it has left: a sixth of the CTest entry's limit before the limit; 0
   outside CTest (no QUON_TEST_LIMIT). Found once per process. */
static inline long QuonEntryDeadlineMs(void) {
  static int known = 0;
  static long deadline = 0;
  if (!known) {
    pid_t first = getpid(), up;
    long limit = 0, here;
    unsigned long long ticks = 0;
    const char *mine = getenv("QUON_TEST_LIMIT");
    known = 1;
    if (!mine || atol(mine) <= 0) return 0;
    /* Up to the oldest ancestor that was started with the limit. */
    while ((up = QuonParentOf(first)) > 1 && (here = QuonStartedWithLimit(up)) > 0) {
      first = up;
      limit = here;
    }
    if (!limit) limit = atol(mine);
    if (QuonProcessStart(first, NULL, &ticks))
      deadline = (long)(ticks * 1000ULL / (unsigned long long)sysconf(_SC_CLK_TCK)) +
                 limit * 1000L * 5 / 6;
  }
  return deadline;
}

/* A wait's clock: started with the wait's time in milliseconds (before the
   factor), it answers how much of it is left. */
typedef struct QuonWaitClock {
  double left_ms;  /* of the clock */
  long last_ms;    /* real time of the last look */
  long started_ms; /* real time of the start */
  int overdue;     /* out at the CTest entry's deadline */
} QuonWaitClock;

static inline void QuonWaitClockStart(QuonWaitClock *clock, long ms) {
  clock->left_ms = (double)ms * QuonWaitFactor();
  clock->started_ms = clock->last_ms = QuonWaitNowMs();
  clock->overdue = 0;
}

/* Whether the CTest entry's deadline has come. */
static inline int QuonWaitOverdue(QuonWaitClock *clock) {
  long deadline = QuonEntryDeadlineMs();
  if (!clock->overdue && deadline > 0 && QuonBootMs() >= deadline) clock->overdue = 1;
  return clock->overdue;
}

/* Counts the time since the last look at the machine's share now and
   answers the clock's milliseconds left (0 once the time is out, or the
   CTest entry's deadline has come). */
static inline long QuonWaitClockLeft(QuonWaitClock *clock) {
  long now = QuonWaitNowMs();
  double share = QuonMachineShare();
  clock->left_ms -= (double)(now - clock->last_ms) * share;
  clock->last_ms = now;
  if (QuonWaitOverdue(clock)) return 0;
  return clock->left_ms > 0 ? (long)clock->left_ms + 1 : 0;
}

/* Real milliseconds since the start. */
static inline long QuonWaitClockElapsedMs(const QuonWaitClock *clock) {
  return QuonWaitNowMs() - clock->started_ms;
}

#ifdef __cplusplus
namespace quontest {

// The time for a program's first window, in milliseconds of the clock.
constexpr int kFirstWindowMs = QUON_FIRST_WINDOW_SECONDS * 1000;

// A wait of `ms` milliseconds on the tests' clock, started when made.
class WaitClock {
 public:
  explicit WaitClock(long ms) : ms_(ms) { QuonWaitClockStart(&clock_, ms); }
  // Whether the wait's time is out.
  bool Out() { return QuonWaitClockLeft(&clock_) <= 0; }
  // Milliseconds of the clock left (0 once the time is out); a real
  // millisecond is never less than one of the clock.
  long LeftMs() { return QuonWaitClockLeft(&clock_); }
  // Whether a wait that has paused `paused` milliseconds between its looks
  // looks again: until its time is out, and never fewer times than its time
  // gives on a quiet machine; but not once the CTest entry's deadline has
  // come.
  bool GoesOn(long paused) {
    const bool out = Out();
    return !QuonWaitOverdue(&clock_) && (paused < ms_ || !out);
  }
  // Whether the wait ended at the CTest entry's deadline.
  bool Overdue() { return QuonWaitOverdue(&clock_) != 0; }

 private:
  long ms_;
  QuonWaitClock clock_;
};

// Waits without handling events until the predicate holds, looking every
// 50 ms, for at most `ms` on the clock (and never fewer looks than that
// many milliseconds give); answers the predicate.
template <class Pred>
bool WaitUntil(Pred pred, long ms) {
  WaitClock clock(ms);
  for (long waited = 0; clock.GoesOn(waited); waited += 50) {
    if (pred()) return true;
    struct timespec pause = {0, 50 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  return pred();
}

}  // namespace quontest
#endif

#endif
