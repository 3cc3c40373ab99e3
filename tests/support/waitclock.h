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
 *    a quarter, so that a wait for something that never comes still ends
 *    well within the test's time limit.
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

/* A wait's clock: started with the wait's time in milliseconds (before the
   factor), it answers how much of it is left. */
typedef struct QuonWaitClock {
  double left_ms;  /* of the clock */
  long last_ms;    /* real time of the last look */
  long started_ms; /* real time of the start */
} QuonWaitClock;

static inline void QuonWaitClockStart(QuonWaitClock *clock, long ms) {
  clock->left_ms = (double)ms * QuonWaitFactor();
  clock->started_ms = clock->last_ms = QuonWaitNowMs();
}

/* Counts the time since the last look at the machine's share now and
   answers the clock's milliseconds left (0 once the time is out). */
static inline long QuonWaitClockLeft(QuonWaitClock *clock) {
  long now = QuonWaitNowMs();
  double share = QuonMachineShare();
  clock->left_ms -= (double)(now - clock->last_ms) * share;
  clock->last_ms = now;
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
  explicit WaitClock(long ms) { QuonWaitClockStart(&clock_, ms); }
  // Whether the wait's time is out.
  bool Out() { return QuonWaitClockLeft(&clock_) <= 0; }
  // Milliseconds of the clock left (0 once the time is out); a real
  // millisecond is never less than one of the clock.
  long LeftMs() { return QuonWaitClockLeft(&clock_); }

 private:
  QuonWaitClock clock_;
};

// Waits without handling events until the predicate holds, looking every
// 50 ms, for at most `ms` on the clock (and never fewer looks than that
// many milliseconds give); answers the predicate.
template <class Pred>
bool WaitUntil(Pred pred, long ms) {
  WaitClock clock(ms);
  for (long waited = 0; waited < ms || !clock.Out(); waited += 50) {
    if (pred()) return true;
    struct timespec pause = {0, 50 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  return pred();
}

}  // namespace quontest
#endif

#endif
