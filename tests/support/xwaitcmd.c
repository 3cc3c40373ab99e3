/* quon_xwait SECONDS [--file PATH] [--pid PID] [--damage WINDOW] COMMAND [ARGS...]
 *
 * Runs COMMAND until it succeeds, at most SECONDS long, and runs it again
 * only when something it may look at has changed: a top-level window of the
 * display was created, mapped, unmapped, destroyed, renamed or got or lost
 * the keyboard focus; an entry of PATH's directory changed; process PID
 * ended; something was drawn in WINDOW (or a window inside it). Answers 0
 * once COMMAND succeeded, 1 after the timeout (a COMMAND still running
 * then is stopped with everything it started), 2 on a usage or set-up
 * error. The session test scripts wait through it (xwait.sh), so
 * they never pause for a fixed time.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define TOP_MASK (StructureNotifyMask | PropertyChangeMask | FocusChangeMask)

/* Windows come and go while they are watched: a window gone before its
   selection is simply not watched. */
static int IgnoreErrors(Display *dpy, XErrorEvent *e) {
  (void)dpy;
  (void)e;
  return 0;
}

static long NowMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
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

/* Runs the command in a process group of its own and answers its exit
   status, -1 where it could not run, or -2 where it still ran at the
   deadline: then it is stopped with everything it started, so that a
   condition that hangs (a tool waiting for a click that never comes) ends
   the wait as a timeout instead of holding the test until its limit. */
static int Run(char **argv, long deadline) {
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
    left = deadline - NowMs();
    if (left <= 0) {
      fprintf(stderr, "quon_xwait: %s still ran at the deadline and was stopped\n", argv[0]);
      kill(-pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      if (done >= 0) close(done);
      return -2;
    }
    if (done >= 0) {
      struct pollfd ended = {done, POLLIN, 0};
      poll(&ended, 1, (int)left);
    } else {
      /* No process descriptor (an old kernel): look again a little later. */
      poll(NULL, 0, left < 50 ? (int)left : 50);
    }
  }
  if (done >= 0) close(done);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/* Runs the command until it succeeds (0), the deadline passes (1) or the
   wait fails (2). The descriptor after the display's, if any, is the file
   watch. */
static int WaitFor(char **cmd, Display *dpy, struct pollfd *fds, int nfds, long deadline,
                   int watching_file) {
  int i;
  for (;;) {
    long left;
    int ready, rc = Run(cmd, deadline);
    if (rc == 0) return 0;
    if (rc == -2) return 1;
    /* The deadline holds however busy the display is. */
    left = deadline - NowMs();
    if (left <= 0) return 1;
    /* Something that arrived while the command ran is a change to look at. */
    if (dpy && Drain(dpy) > 0) continue;
    ready = poll(fds, (nfds_t)nfds, (int)left);
    if (ready < 0 && errno != EINTR) return 2;
    for (i = 0; i < nfds; ++i) {
      if (!(fds[i].revents & POLLIN)) continue;
      if (dpy && fds[i].fd == ConnectionNumber(dpy)) {
        Drain(dpy);
      } else if (watching_file && i == (dpy ? 1 : 0)) {
        char buf[4096];
        while (read(fds[i].fd, buf, sizeof buf) > 0) {
        }
      } else {
        /* The process ended: its descriptor stays readable; the command
           decides. */
        fds[i].events = 0;
      }
    }
  }
}

static void Usage(void) {
  fprintf(stderr,
          "usage: quon_xwait SECONDS [--file PATH] [--pid PID] [--damage WINDOW] "
          "COMMAND [ARGS...]\n");
}

int main(int argc, char **argv) {
  int arg = 2, nfds = 0, i, rc;
  const char *file = NULL;
  long pid = 0, deadline;
  Window drawn = 0;
  struct pollfd fds[3];
  Display *dpy = NULL;
  if (argc < 3) {
    Usage();
    return 2;
  }
  deadline = NowMs() + atol(argv[1]) * 1000L;
  for (; arg + 1 < argc && strncmp(argv[arg], "--", 2) == 0; arg += 2) {
    if (strcmp(argv[arg], "--file") == 0) {
      file = argv[arg + 1];
    } else if (strcmp(argv[arg], "--pid") == 0) {
      pid = atol(argv[arg + 1]);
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
  if (getenv("DISPLAY") && (dpy = XOpenDisplay(NULL)) != NULL) {
    int event, error;
    WatchDisplay(dpy);
    /* Every drawing reports its rectangle, an event that wakes the wait. */
    if (drawn && XDamageQueryExtension(dpy, &event, &error))
      XDamageCreate(dpy, drawn, XDamageReportRawRectangles);
    fds[nfds].fd = ConnectionNumber(dpy);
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
      if (dpy) XCloseDisplay(dpy);
      return 2;
    }
    fds[nfds].fd = fd;
    fds[nfds++].events = POLLIN;
  }
  if (pid > 0) {
    int fd = (int)syscall(SYS_pidfd_open, (pid_t)pid, 0);
    if (fd >= 0) {
      fds[nfds].fd = fd;
      fds[nfds++].events = POLLIN;
    }
    /* No such process: it has ended already, which COMMAND will see. */
  }
  rc = WaitFor(argv + arg, dpy, fds, nfds, deadline, file != NULL);
  for (i = dpy ? 1 : 0; i < nfds; ++i) close(fds[i].fd);
  if (dpy) XCloseDisplay(dpy);
  return rc;
}
