// Child processes for tests: running a program, and running a piece of the
// test as an unprivileged user.
#pragma once
#include "support/files.h"
#include "support/procstart.h"
#include "support/topwindows.h"
#include "support/xtest.h"

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace quontest {

// Runs the program (found on PATH) with the arguments, argv[0] included;
// answers the wait status (0: exited with status 0), -1 when it could not
// be started.
inline int RunProgram(const std::vector<std::string> &argv) {
  if (argv.empty()) return -1;
  std::vector<char *> args;
  for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int status = -1;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

// Runs a program (found on PATH); its standard output (and error, when
// asked) go to `out`. Answers the wait status, -1 when it could not start.
inline int Capture(const std::vector<std::string> &argv, std::string *out,
                   bool with_stderr = false) {
  out->clear();
  if (argv.empty()) return -1;
  TempDir dir("quon-capture");
  std::string file = dir.File("out");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (with_stderr) posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char *> args;
  for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int status = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  if (waitpid(pid, &status, 0) != pid) return -1;
  Bytes b = ReadBytes(file);
  out->assign(b.begin(), b.end());
  return status;
}

// A process that is not the test's own child, known by its id and the time
// it started (clock ticks after boot): ids are few, and a busy machine hands
// a freed one to a new process within a second, so a process known by its
// id alone may seem to run on long after it ended. Taken while it runs.
struct OtherProcess {
  pid_t pid = -1;
  unsigned long long start = 0;
};

inline OtherProcess KnowProcess(pid_t pid) {
  OtherProcess p;
  p.pid = pid;
  QuonProcessStart(pid, nullptr, &p.start);
  return p;
}

// Whether the process has ended: gone, a zombie nobody reaped yet, or
// another process has its id now.
inline bool Ended(const OtherProcess &p) {
  char state = 0;
  unsigned long long start = 0;
  return !QuonProcessStart(p.pid, &state, &start) || state == 'Z' || state == 'X' ||
         start != p.start;
}

// A generated program started in the background on the test display, its
// standard output written to a file; killed when it is still running at
// the end. Window() waits for the program's visible top-level window by its
// X class (the project's resource class) and answers its id ("" when none
// shows within the time).
class RunningProgram {
 public:
  RunningProgram(const std::string &exe, const std::string &stdout_file) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char *> args = {const_cast<char *>(exe.c_str()), nullptr};
    if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~RunningProgram() {
    if (Running()) {
      kill(pid_, SIGTERM);
      waitpid(pid_, &status_, 0);
    }
  }
  RunningProgram(const RunningProgram &) = delete;
  RunningProgram &operator=(const RunningProgram &) = delete;

  bool Started() const { return pid_ > 0; }
  bool Running() { return pid_ > 0 && !ended_ && !Ended(); }
  // The program's viewable window of the class (its id in decimal, as
  // xdotool takes it), once it shows; empty when it does not within the
  // time or the program ends.
  std::string Window(const std::string &x_class, int max_ms = kFirstWindowMs) {
    WaitClock clock(max_ms);
    for (int waited = 0; (waited <= max_ms || !clock.Out()) && Running(); waited += 50) {
      if (::Window found = FindClientWindow(Dpy(), x_class.c_str())) return std::to_string(found);
      usleep(50 * 1000);
    }
    return std::string();
  }
  // Waits for the program to end by itself; its wait status, -1 when it
  // still runs after the time (it is then killed).
  int Wait(int max_ms = 20000) {
    WaitClock clock(max_ms);
    for (int waited = 0; (waited <= max_ms || !clock.Out()) && Running(); waited += 50)
      usleep(50 * 1000);
    if (Running()) return -1;
    return status_;
  }

 private:
  bool Ended() {
    if (waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return ended_;
  }
  pid_t pid_ = -1;
  int status_ = -1;
  bool ended_ = false;
};

// The user and group an unprivileged child runs as (nobody, nogroup).
constexpr uid_t kUnprivilegedUid = 65534;
constexpr gid_t kUnprivilegedGid = 65534;

// Two more users, each with a group of its own, for the tests of files that
// two or three users share (they need no account).
constexpr uid_t kSecondUid = 65533;
constexpr gid_t kSecondGid = 65533;
constexpr uid_t kThirdUid = 65532;
constexpr gid_t kThirdGid = 65532;

// Makes this process (a child of the test) the user with the group alone,
// when the tests run as root; false when that was refused.
inline bool BecomeUser(uid_t uid, gid_t gid) {
  if (geteuid() != 0) return true;
  return setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
}

// Runs `body` in a child of the test once `setup` has set the child up
// (where it fails, the child ends with 125); the body's answer (0-255), or
// -1 when the child did not end by itself.
inline int RunInChild(const std::function<bool()> &setup, const std::function<int()> &body) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (!setup()) _exit(125);
    const int rc = body();
    fflush(nullptr);
    _exit(rc & 0xff);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Runs `body` in a child process that, when the tests run as root, first
// gives up root for the unprivileged user (a member of the further `groups`
// too), so that file permissions apply to it. Answers the body's result
// (0-255), or -1 when the child did not end normally; 125 when the
// privileges could not be dropped. The child's standard output goes to
// /dev/null.
inline int RunUnprivileged(const std::function<int()> &body,
                           const std::vector<gid_t> &groups = {}) {
  return RunInChild(
      [&] {
        if (!freopen("/dev/null", "w", stdout)) return false;
        return geteuid() != 0 || (setgroups(groups.size(), groups.data()) == 0 &&
                                  setgid(kUnprivilegedGid) == 0 && setuid(kUnprivilegedUid) == 0);
      },
      body);
}

// Runs `work` in this process under the effective user and group given
// when the tests run as root, so that file permissions apply to it while it
// keeps the process's display connection; root comes back afterwards. The
// process keeps root's further groups (group 0): a test whose files belong
// to group 0 gives that group no access. Answers false (nothing run) when
// the change is refused.
inline bool AsUser(uid_t uid, gid_t gid, const std::function<void()> &work) {
  const bool root = geteuid() == 0;
  if (root && (setegid(gid) != 0 || seteuid(uid) != 0)) {
    seteuid(0);
    setegid(0);
    return false;
  }
  work();
  if (root && (seteuid(0) != 0 || setegid(0) != 0)) abort();
  return true;
}

// Runs `work` in this process under the unprivileged user's effective user
// and group when the tests run as root, so that file permissions apply to
// it while it keeps the process's display connection; root comes back
// afterwards. Answers false (nothing run) when the change is refused.
inline bool AsUnprivileged(const std::function<void()> &work) {
  return AsUser(kUnprivilegedUid, kUnprivilegedGid, work);
}

// Runs `body` in a child process and collects what it writes to the
// descriptor it is given; answers the child's wait status, or -1 when it
// has not ended within the time (it is then killed).
inline int RunBounded(const std::function<void(int)> &body, std::string *out, int max_ms = 20000) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(fds[0]);
    body(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  out->clear();
  bool ended = false;
  WaitClock clock(max_ms);
  for (int waited = 0; waited < max_ms || !clock.Out();) {
    struct pollfd pfd = {fds[0], POLLIN, 0};
    int r = poll(&pfd, 1, 100);
    waited += 100;
    if (r <= 0) continue;
    char buf[256];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0) {
      out->append(buf, static_cast<size_t>(n));
      continue;
    }
    ended = true;  // the child closed its end: it is done
    break;
  }
  close(fds[0]);
  if (!ended) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return ended ? status : -1;
}

// A process of its own, forked when this is made, that runs the steps it
// was given one at a time when asked (Run), until this goes. It shares
// nothing the test does after its start: a lock the test takes later is
// not its own, and one it takes is another process's for the test. A step
// answers 0 to 255; Run answers -1 when the process has gone.
class PeerProcess {
 public:
  explicit PeerProcess(std::vector<std::function<int()>> steps) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      close(ends[0]);
      unsigned char step;
      while (recv(ends[1], &step, 1, 0) == 1) {
        const unsigned char answer =
            step < steps.size() ? static_cast<unsigned char>(steps[step]()) : 255;
        if (send(ends[1], &answer, 1, MSG_NOSIGNAL) != 1) break;
      }
      _exit(0);
    }
    close(ends[1]);
    if (pid_ < 0)
      close(ends[0]);
    else
      end_ = ends[0];
  }
  ~PeerProcess() {
    if (end_ >= 0) close(end_);  // no more steps: it leaves
    int status;
    if (pid_ > 0) waitpid(pid_, &status, 0);
  }
  PeerProcess(const PeerProcess &) = delete;
  PeerProcess &operator=(const PeerProcess &) = delete;
  int Run(size_t step) {
    const unsigned char index = static_cast<unsigned char>(step);
    unsigned char answer;
    if (end_ < 0 || send(end_, &index, 1, MSG_NOSIGNAL) != 1 || recv(end_, &answer, 1, 0) != 1)
      return -1;
    return answer;
  }

 private:
  pid_t pid_ = -1;
  int end_ = -1;
};

}  // namespace quontest
