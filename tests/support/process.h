// Child processes for tests: running a program, and running a piece of the
// test as an unprivileged user.
#pragma once
#include "support/files.h"
#include "support/procstart.h"
#include "support/topwindows.h"
#include "support/xtest.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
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

// How a program ended, from its wait status, with the last lines of the
// files it printed into: what a wait for its window says when the program
// ended before it showed one.
inline std::string ProgramEnd(const std::string &what, int status,
                              const std::vector<std::string> &printed) {
  std::string told = what;
  if (WIFEXITED(status))
    told += " ended with status " + std::to_string(WEXITSTATUS(status));
  else if (WIFSIGNALED(status))
    told += std::string(" ended, killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
            (sigabbrev_np(WTERMSIG(status)) ? std::string("SIG") + sigabbrev_np(WTERMSIG(status))
                                            : "?") +
            ")";
  else
    told += " ended";
  for (const std::string &file : printed) {
    const Bytes bytes = ReadBytes(file);
    std::string text(bytes.begin(), bytes.end());
    if (text.empty()) continue;
    // The last 15 lines.
    size_t from = text.size(), lines = 0;
    if (text.back() == '\n') --from;
    while (from > 0 && lines < 15)
      if (text[--from] == '\n') ++lines;
    if (lines == 15) ++from;
    told += "\n  its last lines in " + file + ":\n" + text.substr(from);
    if (told.back() != '\n') told += '\n';
  }
  return told;
}

// A generated program started in the background on the test display, its
// standard output written to a file (standard error to the file with
// ".stderr" added); killed when it is still running at the end. Window()
// waits for the program's visible top-level window by its X class (the
// project's resource class) and answers its id ("" when none shows within
// the time or the program ends first: Told() then says how it ended).
class RunningProgram {
 public:
  RunningProgram(const std::string &exe, const std::string &stdout_file)
      : exe_(exe), printed_{stdout_file, stdout_file + ".stderr"} {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, printed_[0].c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, printed_[1].c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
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
    ::Window found = 0;
    WaitWhileRuns([&] { return (found = FindClientWindow(Dpy(), x_class.c_str())) != 0; },
                  max_ms);
    return found ? std::to_string(found) : std::string();
  }
  // Waits without handling events until the predicate holds, for at most
  // `max_ms` on the tests' clock, but no longer than the program runs;
  // answers the predicate.
  template <class Pred>
  bool WaitWhileRuns(Pred pred, int max_ms) {
    WaitClock clock(max_ms);
    for (int waited = 0; clock.GoesOn(waited) && Running(); waited += 50) {
      if (pred()) return true;
      usleep(50 * 1000);
    }
    return pred();
  }
  // Waits for the program to end by itself; its wait status, -1 when it
  // still runs after the time (it is then killed).
  int Wait(int max_ms = 20000) {
    WaitClock clock(max_ms);
    for (int waited = 0; clock.GoesOn(waited) && Running(); waited += 50)
      usleep(50 * 1000);
    if (Running()) return -1;
    return status_;
  }
  // How the program ended, with its last lines; or that it still runs.
  std::string Told() {
    if (!Started()) return exe_ + " could not be started";
    if (Running()) return exe_ + " still runs";
    return ProgramEnd(exe_, status_, printed_);
  }

 private:
  bool Ended() {
    if (waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return ended_;
  }
  std::string exe_;
  std::vector<std::string> printed_;
  pid_t pid_ = -1;
  int status_ = -1;
  bool ended_ = false;
};

// The tests' main makes the test process the reaper of the orphans of its
// children: a program the code under test starts in the background as a
// grandchild (the builder's Make and Run do, so that nothing is left for
// the builder to wait for) becomes the test's child once its starter has
// ended, and its end, with its status, can be told.
inline void AdoptOrphans() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

// A program the code under test starts after this is made, known by its
// file: the child of this process that runs it (by its name in /proc, which
// a program that has ended keeps until it is reaped), other than those of
// that name that were children already (an earlier run of the program).
class StartedProgram {
 public:
  explicit StartedProgram(std::string exe, std::vector<std::string> printed = {})
      : exe_(std::move(exe)), printed_(std::move(printed)) {
    const size_t slash = exe_.rfind('/');
    name_ = exe_.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 15);
    Children([this](pid_t pid) {
      before_.push_back(pid);
      return false;
    });
  }
  // Whether the program has been seen and has ended; it is reaped then and
  // its status kept.
  bool Ended() {
    if (ended_) return true;
    if (pid_ <= 0) Find();
    if (pid_ <= 0) return false;
    siginfo_t info = {};
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG) != 0 ||
        info.si_pid != pid_)
      return false;
    if (info.si_code == CLD_EXITED)
      status_ = W_EXITCODE(info.si_status, 0);
    else
      status_ = info.si_status | (info.si_code == CLD_DUMPED ? WCOREFLAG : 0);
    ended_ = true;
    return true;
  }
  // How the program ended with its last lines, or what is known of it.
  std::string Told() {
    if (Ended()) return ProgramEnd(exe_, status_, printed_);
    if (pid_ > 0) return exe_ + " still runs (process " + std::to_string(pid_) + ")";
    return exe_ + " was not seen running";
  }

 private:
  // Calls `take` with each child of this process of the program's name
  // until it answers true.
  template <class Take>
  void Children(Take take) {
    const pid_t self = getpid();
    DIR *proc = opendir("/proc");
    if (!proc) return;
    while (struct dirent *e = readdir(proc)) {
      char *end = nullptr;
      const long pid = strtol(e->d_name, &end, 10);
      if (pid <= 0 || *end) continue;
      const Bytes bytes = ReadBytes("/proc/" + std::string(e->d_name) + "/stat");
      const std::string stat(bytes.begin(), bytes.end());
      const size_t open = stat.find('('), close = stat.rfind(')');
      if (open == std::string::npos || close == std::string::npos || close < open) continue;
      int parent = 0;
      if (sscanf(stat.c_str() + close + 1, " %*c %d", &parent) != 1 || parent != self) continue;
      if (stat.substr(open + 1, close - open - 1) != name_) continue;
      if (take(static_cast<pid_t>(pid))) break;
    }
    closedir(proc);
  }
  // The program's process: a child of its name that was none before.
  void Find() {
    Children([this](pid_t pid) {
      for (pid_t old : before_)
        if (old == pid) return false;
      pid_ = pid;
      return true;
    });
  }
  std::string exe_, name_;
  std::vector<pid_t> before_;
  std::vector<std::string> printed_;
  pid_t pid_ = -1;
  int status_ = -1;
  bool ended_ = false;
};

// Handles events until the predicate holds or the program has ended, for
// at most `max_ms` on the tests' clock; answers the predicate.
template <class Pred>
bool PumpWhileRuns(StartedProgram &program, Pred pred, int max_ms) {
  return PumpUntil([&] { return pred() || program.Ended(); }, max_ms) && pred();
}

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
  for (int waited = 0; clock.GoesOn(waited);) {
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
