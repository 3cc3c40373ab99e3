/* quon_xwait SECONDS [--what TEXT] [--log PATH] [--file PATH] [--pid PID]
 *            [--program PID]... [--damage WINDOW] COMMAND [ARGS...]
 *
 * Runs COMMAND until it succeeds, for at most SECONDS of the tests' wait
 * clock (waitclock.h: multiplied by QUON_WAIT_FACTOR, and slower while the
 * machine has more runnable tasks than processors; SECONDS "first" is the
 * time given to a program's first window). It runs it again when something
 * it may look at has changed: a top-level window of the display was
 * created, mapped, unmapped, destroyed, renamed or got or lost the keyboard
 * focus; an entry of PATH's directory changed; process PID ended; something
 * was drawn in WINDOW (or a window inside it); and after a second in which
 * none of these came (a change inside a window makes no event here).
 * --program names a program whose windows or files are waited for: once
 * every program so named has ended, nothing it would have made can come,
 * and the wait ends as soon as COMMAND has found nothing once more. A PID
 * may be a token PID@START (the process's start in clock ticks after
 * boot), so that a process that had the id before is not taken for it.
 * Answers 0 once COMMAND succeeded; when the time is out, 1 where its last
 * run had ended and found nothing, 3 where a run still went on (it is then
 * stopped with everything it started); 4 where the programs had ended; and
 * says so in a line that names what it waited for (TEXT) and how often the
 * condition ran, on standard error or at the end of the file PATH; 2 on a
 * usage or set-up error. The time is out at the latest where the CTest
 * entry's deadline has come (waitclock.h). The session test scripts wait
 * through it (xwait.sh), so they never pause for a fixed time.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "procstart.h"
#include "waitclock.h"

#define TOP_MASK (StructureNotifyMask | PropertyChangeMask | FocusChangeMask)

/* The programs of --program: ids and starts (0: any start). */
#define MAX_PROGRAMS 8
static pid_t g_programs[MAX_PROGRAMS];
static unsigned long long g_program_starts[MAX_PROGRAMS];
static int g_nprograms;

/* Whether every program named has ended (gone, a zombie, or its id taken
   by another process); 0 where none was named. */
static int ProgramsEnded(void) {
  int i;
  for (i = 0; i < g_nprograms; ++i) {
    char state = 0;
    unsigned long long start = 0;
    if (QuonProcessStart(g_programs[i], &state, &start) && state != 'Z' && state != 'X' &&
        (!g_program_starts[i] || start == g_program_starts[i]))
      return 0;
  }
  return g_nprograms > 0;
}

/* Windows come and go while they are watched: a window gone before its
   selection is simply not watched. */
static int IgnoreErrors(Display *dpy, XErrorEvent *e) {
  (void)dpy;
  (void)e;
  return 0;
}

static void WatchTop(Display *dpy, Window w) { XSelectInput(dpy, w, TOP_MASK); }

/* Watches the root's children and every top-level window made later. */
static void WatchDisplay(Display *dpy) {
  Window root = DefaultRootWindow(dpy), parent, *kids = NULL;
  unsigned n = 0, i;
  XSetErrorHandler(IgnoreErrors);
  XSelectInput(dpy, root, SubstructureNotifyMask | PropertyChangeMask | FocusChangeMask);
  if (XQueryTree(dpy, root, &root, &parent, &kids, &n)) {
    for (i = 0; i < n; ++i) WatchTop(dpy, kids[i]);
    if (kids) XFree(kids);
  }
  XSync(dpy, False);
}

/* Handles what has arrived so far; answers the number of events. Events
   that come meanwhile wait for the next call: a client that makes windows
   without a pause would otherwise keep this loop from ever ending. */
static int Drain(Display *dpy) {
  int count = XEventsQueued(dpy, QueuedAfterReading), i;
  for (i = 0; i < count; ++i) {
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.type == CreateNotify) WatchTop(dpy, ev.xcreatewindow.window);
  }
  return count;
}

/* The display is watched by a process of its own, which writes a byte to
   a pipe for every batch of events. A display flooded with events (a
   client making windows without a pause) can hold Xlib for a long time,
   reading them or waiting for a reply behind them; the wait's clock is
   read by this process, which never calls Xlib, so the time holds all the
   same, and the watch is stopped at once when the wait ends. */
static pid_t g_watcher;

static void WatchLoop(Window drawn, int wake) {
  Display *dpy = XOpenDisplay(NULL);
  struct pollfd x;
  int event, error;
  if (!dpy) return;
  x.fd = ConnectionNumber(dpy);
  x.events = POLLIN;
  WatchDisplay(dpy);
  /* Every drawing reports its rectangle, an event that wakes the wait. */
  if (drawn && XDamageQueryExtension(dpy, &event, &error))
    XDamageCreate(dpy, drawn, XDamageReportRawRectangles);
  XFlush(dpy);
  for (;;) {
    /* Events read already while waiting for a reply are in the queue. */
    if (!XEventsQueued(dpy, QueuedAlready)) {
      x.revents = 0;
      if (poll(&x, 1, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      /* A connection the server closed is read no more (Xlib would end
         the program on reading it). */
      if (x.revents & (POLLHUP | POLLERR | POLLNVAL)) return;
    }
    if (Drain(dpy) > 0) {
      char byte = 1;
      /* A full pipe wakes the wait already. */
      if (write(wake, &byte, 1) < 0 && errno != EAGAIN) return;
    }
  }
}

/* Starts the display's watch; answers the pipe's end to poll, or -1. */
static int StartDisplayWatch(Window drawn) {
  int ends[2];
  pid_t parent = getpid();
  if (!getenv("DISPLAY") || pipe2(ends, O_CLOEXEC | O_NONBLOCK) < 0) return -1;
  g_watcher = fork();
  if (g_watcher < 0) {
    close(ends[0]);
    close(ends[1]);
    return -1;
  }
  if (g_watcher == 0) {
    close(ends[0]);
    /* The watch ends with the wait, however the wait ends. */
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == parent) WatchLoop(drawn, ends[1]);
    /* The wait sees the pipe hang up and watches the display no more. */
    _exit(0);
  }
  close(ends[1]);
  return ends[0];
}

static void StopDisplayWatch(void) {
  if (g_watcher <= 0) return;
  kill(g_watcher, SIGKILL);
  while (waitpid(g_watcher, NULL, 0) < 0 && errno == EINTR) {
  }
  g_watcher = 0;
}

/* Whether the display's watch has woken the wait; empties the pipe. */
static int Woken(int fd) {
  char buf[256];
  int woken = 0;
  while (read(fd, buf, sizeof buf) > 0) woken = 1;
  return woken;
}

/* The longest a poll sleeps before the wait's clock is read again, so that
   it counts the machine's share as it changes (milliseconds). */
#define CLOCK_LOOK_MS 250

/* A change inside a window (a child window made, mapped or moved), or in a
   file or process the wait was not told to watch, makes no event here: the
   condition runs again when nothing else made it run for this long (real
   milliseconds), so such a change is seen all the same. */
#define QUIET_LOOK_MS 1000

static int PollMs(long left) { return left < CLOCK_LOOK_MS ? (int)left : CLOCK_LOOK_MS; }

/* Runs the command in a process group of its own and answers its exit
   status, -1 where it could not run, or -2 where it still ran when the time
   was out: then it is stopped with everything it started, so that a
   condition that hangs (a tool waiting for a click that never comes) ends
   the wait as a timeout instead of holding the test until its limit. */
static int Run(char **argv, QuonWaitClock *clock) {
  pid_t pid = fork(), got;
  int status, done;
  if (pid < 0) return -1;
  if (pid == 0) {
    setpgid(0, 0);
    execvp(argv[0], argv);
    _exit(127);
  }
  setpgid(pid, pid);
  done = (int)syscall(SYS_pidfd_open, pid, 0);
  for (;;) {
    long left;
    got = waitpid(pid, &status, WNOHANG);
    if (got == pid) break;
    if (got < 0 && errno != EINTR) {
      if (done >= 0) close(done);
      return -1;
    }
    left = QuonWaitClockLeft(clock);
    if (left <= 0) {
      kill(-pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      if (done >= 0) close(done);
      return -2;
    }
    if (done >= 0) {
      struct pollfd ended = {done, POLLIN, 0};
      poll(&ended, 1, PollMs(left));
    } else {
      /* No process descriptor (an old kernel): look again a little later. */
      poll(NULL, 0, left < 50 ? (int)left : 50);
    }
  }
  if (done >= 0) close(done);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/* Runs the command until it succeeds (0), the time is out after a run that
   found nothing (1) or while a run still went on (3), a run found nothing
   after the programs had ended (4), or the wait fails (2); counts the runs
   that ended and found nothing. The descriptor after the display's, if
   any, is the file watch. */
static int WaitFor(char **cmd, int watching_display, struct pollfd *fds, int nfds,
                   QuonWaitClock *clock, int watching_file, int *runs) {
  int i, changed = 1, ended;
  long ran = 0;
  for (;;) {
    long left;
    int ready;
    if (changed) {
      int rc;
      /* A change seen as the time ran out starts no run that could only be
         stopped: the last run found nothing. */
      if (*runs > 0 && QuonWaitClockLeft(clock) <= 0) return 1;
      /* Taken before the run: a program that ends while it runs may have
         made what it looked for just before. */
      ended = ProgramsEnded();
      rc = Run(cmd, clock);
      if (rc == 0) return 0;
      if (rc == -2) return 3;
      ++*runs;
      if (ended) return 4;
      ran = QuonWaitNowMs();
      changed = 0;
      /* Something that arrived while the command ran is a change to look
         at. */
      if (watching_display && fds[0].fd >= 0 && Woken(fds[0].fd)) changed = 1;
    }
    /* The time holds however busy the display is. */
    left = QuonWaitClockLeft(clock);
    if (left <= 0) return 1;
    if (changed) continue;
    ready = poll(fds, (nfds_t)nfds, PollMs(left));
    if (ready < 0 && errno != EINTR) return 2;
    for (i = 0; ready > 0 && i < nfds; ++i) {
      if (fds[i].fd < 0 || !fds[i].revents) continue;
      changed = 1;
      if (watching_display && i == 0) {
        /* The watch has ended (no display, or the server closed it). */
        if (!Woken(fds[i].fd) && (fds[i].revents & (POLLHUP | POLLERR | POLLNVAL))) {
          close(fds[i].fd);
          fds[i].fd = -1;
        }
      } else if (watching_file && i == (watching_display ? 1 : 0)) {
        char buf[4096];
        while (read(fds[i].fd, buf, sizeof buf) > 0) {
        }
      } else {
        /* The process ended: its descriptor stays readable (and hangs up
           once the process is reaped), so it is watched no more; the
           command decides. */
        close(fds[i].fd);
        fds[i].fd = -1;
      }
    }
    if (!changed && QuonWaitNowMs() - ran >= QUIET_LOOK_MS) changed = 1;
  }
}

/* Whether process `pid` started at `start` (clock ticks after boot, as
   /proc/PID/stat says; any start where none is given). */
static int SameStart(pid_t pid, const char *start) {
  unsigned long long ticks = 0;
  if (!start) return 1;
  return QuonProcessStart(pid, NULL, &ticks) && ticks == strtoull(start, NULL, 10);
}

static void Usage(void) {
  fprintf(stderr,
          "usage: quon_xwait SECONDS [--what TEXT] [--log PATH] [--file PATH] [--pid PID] "
          "[--program PID]... [--damage WINDOW] COMMAND [ARGS...]\n");
}

/* The line of a wait whose time is out: what it waited for, the time on the
   clock and the real time it took, and what the condition's runs found.
   Where the programs it waited on had ended (rc 4), that line instead. */
static void SayTimedOut(const char *log, const char *what, int first, long seconds,
                        QuonWaitClock *clock, int runs, int rc) {
  FILE *out = log ? fopen(log, "a") : stderr;
  char times[32], ran[160];
  int stopped = rc == 3, i;
  if (!out) out = stderr;
  if (rc == 4) {
    fprintf(out, "gave up waiting for %s after %.1f s: ", what ? what : "the condition",
            QuonWaitClockElapsedMs(clock) / 1000.0);
    for (i = 0; i < g_nprograms; ++i)
      fprintf(out, "%sprocess %d", i ? (i + 1 < g_nprograms ? ", " : " and ") : "",
              (int)g_programs[i]);
    fprintf(out, " %s ended, and the condition found nothing after that\n",
            g_nprograms > 1 ? "have" : "has");
    if (out != stderr) fclose(out);
    return;
  }
  if (runs == 1)
    snprintf(times, sizeof times, "once");
  else
    snprintf(times, sizeof times, "%d times", runs);
  if (runs == 0)
    snprintf(ran, sizeof ran, "its condition's only run %s",
             stopped ? "still went on and was stopped" : "ended and found nothing");
  else
    snprintf(ran, sizeof ran, "its condition ran %s and found nothing%s", times,
             stopped ? ", and its last run still went on and was stopped" : "");
  fprintf(out, "timed out after %ld s of the wait clock%s (%.1f s, factor %g%s) waiting for %s: %s\n",
          seconds, first ? " given a program's first window" : "",
          QuonWaitClockElapsedMs(clock) / 1000.0, QuonWaitFactor(),
          clock->overdue ? "; out early at the deadline the test's time limit leaves" : "",
          what ? what : "the condition", ran);
  if (out != stderr) fclose(out);
}

int main(int argc, char **argv) {
  int arg = 2, nfds = 0, i, rc, runs = 0;
  const char *file = NULL, *what = NULL, *log = NULL, *start = NULL;
  long pid = 0, seconds;
  QuonWaitClock clock;
  Window drawn = 0;
  struct pollfd fds[3 + MAX_PROGRAMS];
  int watching_display = 0;
  if (argc < 3) {
    Usage();
    return 2;
  }
  seconds = strcmp(argv[1], "first") == 0 ? QUON_FIRST_WINDOW_SECONDS : atol(argv[1]);
  QuonWaitClockStart(&clock, seconds * 1000L);
  for (; arg + 1 < argc && strncmp(argv[arg], "--", 2) == 0; arg += 2) {
    if (strcmp(argv[arg], "--what") == 0) {
      what = argv[arg + 1];
    } else if (strcmp(argv[arg], "--log") == 0) {
      log = argv[arg + 1];
    } else if (strcmp(argv[arg], "--file") == 0) {
      file = argv[arg + 1];
    } else if (strcmp(argv[arg], "--pid") == 0) {
      /* PID, or a token PID@START (xwait.sh's process_token). */
      char *at = NULL;
      pid = strtol(argv[arg + 1], &at, 10);
      if (at && *at == '@') start = at + 1;
    } else if (strcmp(argv[arg], "--program") == 0) {
      char *at = NULL;
      if (g_nprograms == MAX_PROGRAMS) {
        Usage();
        return 2;
      }
      g_programs[g_nprograms] = (pid_t)strtol(argv[arg + 1], &at, 10);
      g_program_starts[g_nprograms] = at && *at == '@' ? strtoull(at + 1, NULL, 10) : 0;
      ++g_nprograms;
    } else if (strcmp(argv[arg], "--damage") == 0) {
      drawn = (Window)strtoul(argv[arg + 1], NULL, 0);
    } else {
      Usage();
      return 2;
    }
  }
  if (arg >= argc) {
    Usage();
    return 2;
  }
  if ((fds[nfds].fd = StartDisplayWatch(drawn)) >= 0) {
    watching_display = 1;
    fds[nfds++].events = POLLIN;
  }
  if (file) {
    /* The file's directory; a path without one is watched in ".". */
    char *dir = strdup(file), *slash = strrchr(dir, '/');
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (slash) *(slash == dir ? slash + 1 : slash) = '\0';
    int watched = fd >= 0 && inotify_add_watch(fd, slash ? dir : ".",
                                               IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE |
                                                   IN_DELETE | IN_ATTRIB) >= 0;
    free(dir);
    if (!watched) {
      perror("quon_xwait: inotify");
      if (fd >= 0) close(fd);
      StopDisplayWatch();
      return 2;
    }
    fds[nfds].fd = fd;
    fds[nfds++].events = POLLIN;
  }
  if (pid > 0) {
    int fd = (int)syscall(SYS_pidfd_open, (pid_t)pid, 0);
    /* The descriptor names the process that had the id when it was opened:
       where that is not the one the token names, that one has ended. */
    if (fd >= 0 && !SameStart((pid_t)pid, start)) {
      close(fd);
      fd = -1;
    }
    if (fd >= 0) {
      fds[nfds].fd = fd;
      fds[nfds++].events = POLLIN;
    }
    /* No such process: it has ended already, which COMMAND will see. */
  }
  /* A program's end wakes the wait as the process's does. */
  for (i = 0; i < g_nprograms; ++i) {
    char start_text[32];
    int fd = (int)syscall(SYS_pidfd_open, g_programs[i], 0);
    snprintf(start_text, sizeof start_text, "%llu", g_program_starts[i]);
    if (fd >= 0 && g_program_starts[i] && !SameStart(g_programs[i], start_text)) {
      close(fd);
      fd = -1;
    }
    if (fd >= 0) {
      fds[nfds].fd = fd;
      fds[nfds++].events = POLLIN;
    }
  }
  rc = WaitFor(argv + arg, watching_display, fds, nfds, &clock, file != NULL, &runs);
  if (rc == 1 || rc == 3 || rc == 4)
    SayTimedOut(log, what, strcmp(argv[1], "first") == 0, seconds, &clock, runs, rc);
  StopDisplayWatch();
  return rc;
}
