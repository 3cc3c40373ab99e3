#include "support/xvfb.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <poll.h>
#include <sys/prctl.h>
#include <fcntl.h>
#include <algorithm>

#include "support/waitclock.h"

namespace quontest {
namespace {

// The search path the test program started with: a test that puts a
// directory of fake commands in PATH (lpr, man) may be the first to need
// the server.
const std::string g_start_path = [] {
  const char *path = getenv("PATH");
  return std::string(path && *path ? path : "/usr/local/bin:/usr/bin:/bin");
}();

pid_t g_server = 0;
pid_t g_owner = 0; /* the process that started the server */
std::string g_display;

void StopAtExit() { StopXvfb(); }

}  // namespace

void StopXvfb() {
  // A forked child (a death test) that exits must leave the server running.
  if (g_server > 0 && getpid() == g_owner) {
    kill(g_server, SIGTERM);
    int status = 0;
    waitpid(g_server, &status, 0);
    g_server = 0;
  }
}

const std::string &RunningXvfb() {
  static const std::string none;
  return g_server > 0 ? g_display : none;
}

namespace {

// Starts Xvfb with one screen of the geometry ("WxHxD"); answers the
// display number and the server's process id, or an empty number (the
// server then stopped) when it did not come up.
std::string StartOnce(const std::string &screen, pid_t *server, int log) {
  int fds[2];
  if (pipe(fds) != 0) {
    perror("quontest: pipe");
    std::abort();
  }
  pid_t pid = fork();
  if (pid < 0) {
    perror("quontest: fork");
    std::abort();
  }
  if (pid == 0) {
    close(fds[0]);
    // The server ends with the test program, also when that crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == 1) _exit(127);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 1);
    if (log >= 0) dup2(log, 2);
    // The server keeps none of the test program's descriptors: a pipe it
    // held open (a death test's, say) would never end.
    if (fds[1] != 3) {
      dup2(fds[1], 3);
      fds[1] = 3;
    }
    close_range(4, ~0U, 0);
    std::string fd = std::to_string(fds[1]);
    // QUON_XVFB_NOGLX=1 starts the server without the GLX extension.
    const char *noGlx = getenv("QUON_XVFB_NOGLX");
    const char *glx = noGlx && strcmp(noGlx, "1") == 0 ? "-extension" : "+extension";
    // No key repeats (-r): a key the tests press is never held, but a busy
    // machine can hold up xdotool between its press and release past the
    // repeat delay, and the server then typed it again and again (one Down
    // too many in a menu, a letter twice in a file name).
    const char *argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                          "-dpi", "100", "-nolisten", "tcp", "-noreset", "-r", glx, "GLX",
                          nullptr};
    size_t from = 0;
    while (from <= g_start_path.size()) {
      size_t to = g_start_path.find(':', from);
      if (to == std::string::npos) to = g_start_path.size();
      std::string dir = g_start_path.substr(from, to - from);
      std::string program = (dir.empty() ? std::string(".") : dir) + "/Xvfb";
      execv(program.c_str(), const_cast<char *const *>(argv));
      from = to + 1;
    }
    fprintf(stderr, "no Xvfb to run in %s\n", g_start_path.c_str());
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  struct pollfd pfd = {fds[0], POLLIN, 0};
  // A signal (a child of an earlier test ending) must not cut the wait short.
  WaitClock clock(20000);
  for (;;) {
    const long left = clock.LeftMs();
    if (left <= 0) break;
    int r = poll(&pfd, 1, static_cast<int>(std::min(left, 250L)));
    if (r == 0) continue;
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char c;
    ssize_t n = read(fds[0], &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  *server = pid;
  return number;
}

// StartOnce, tried three times: a server that does not come up on a busy
// machine usually does on the next try. What a failed server said goes to
// the test's error output.
std::string StartServer(const std::string &screen, pid_t *server) {
  const char *tmp = getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/quon-xvfb-XXXXXX";
  for (int attempt = 1; attempt <= 3; attempt++) {
    int log = mkstemp(&path[0]);
    if (log >= 0) unlink(path.c_str());
    std::string number = StartOnce(screen, server, log);
    if (number.empty() && log >= 0) {
      std::string said;
      char buf[512];
      ssize_t n;
      lseek(log, 0, SEEK_SET);
      while ((n = read(log, buf, sizeof buf)) > 0) said.append(buf, static_cast<size_t>(n));
      fprintf(stderr, "quontest: Xvfb did not start (try %d of 3): %s\n", attempt, said.c_str());
    }
    if (log >= 0) close(log);
    path.replace(path.size() - 6, 6, "XXXXXX");
    if (!number.empty()) return number;
  }
  return std::string();
}

}  // namespace

const std::string &EnsureXvfb() {
  if (!g_display.empty()) return g_display;
  // QUON_XVFB_DEPTH (8, 16 or 24) runs a test program on another depth.
  const char *depth = getenv("QUON_XVFB_DEPTH");
  std::string screen = std::string("1280x1024x") + (depth && *depth ? depth : "24");
  pid_t pid = 0;
  const std::string number = StartServer(screen, &pid);
  if (number.empty()) {
    fprintf(stderr, "quontest: could not start Xvfb (is the xvfb package installed?)\n");
    std::abort();
  }
  g_server = pid;
  g_owner = getpid();
  g_display = ":" + number;
  setenv("DISPLAY", g_display.c_str(), 1);
  atexit(StopAtExit);
  return g_display;
}

ExtraXvfb::ExtraXvfb(int depth, int width, int height) {
  pid_t pid = 0;
  const std::string number = StartServer(
      std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth), &pid);
  if (number.empty()) return;
  pid_ = pid;
  owner_ = getpid();
  name_ = ":" + number;
}

ExtraXvfb::~ExtraXvfb() {
  if (pid_ > 0 && getpid() == owner_) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

}  // namespace quontest
