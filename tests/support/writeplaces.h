// The places a writer of the runtime libraries writes as fopen(path, "w")
// does, and what it must do in each: one table for the tests of the text,
// table, picture and 3-D file writers.
#pragma once

#include "support/files.h"
#include "support/process.h"
#include "support/waitclock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <dirent.h>
#include <sched.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quontest {

// A process that reads the FIFO at the path: its end is open from the
// start, and a thread takes what comes, `chunk` bytes a read (a few make a
// slow reader), until the writer closes its end. Bytes() waits for that
// (twenty seconds of the wait clock at most, so that a writer that never comes fails the
// test instead of holding it); the reader's end goes with it.
class FifoReader {
 public:
  explicit FifoReader(const std::string &path, size_t chunk = 65536)
      : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), chunk_(chunk) {
    thread_ = std::thread([this] { Read(); });
  }
  ~FifoReader() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  FifoReader(const FifoReader &) = delete;
  FifoReader &operator=(const FifoReader &) = delete;
  quontest::Bytes Bytes() {
    if (thread_.joinable()) thread_.join();
    return got_;
  }

 private:
  void Read() {
    WaitClock clock(20000);
    std::vector<unsigned char> buf(chunk_);
    while (fd_ >= 0 && !stop_ && !clock.Out()) {
      // Linux reports no end before a writer has come.
      struct pollfd p = {fd_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      const ssize_t n = read(fd_, buf.data(), buf.size());
      if (n == 0) return;
      if (n > 0) got_.insert(got_.end(), buf.begin(), buf.begin() + n);
    }
  }
  int fd_;
  size_t chunk_;
  std::atomic<bool> stop_{false};
  quontest::Bytes got_;
  std::thread thread_;
};

// The file's access ACL ("" when it has none).
inline std::string AclOf(const std::string &path) {
  std::string value(4096, '\0');
  const ssize_t n = getxattr(path.c_str(), "system.posix_acl_access", &value[0], value.size());
  return n > 0 ? value.substr(0, static_cast<size_t>(n)) : std::string();
}

// Gives a user (the unprivileged user of AsUnprivileged when none is
// named) read and write access to the file through an ACL entry; false
// when setfacl is missing.
inline bool GrantThroughAcl(const std::string &path, uid_t uid = kUnprivilegedUid) {
  return RunProgram({"setfacl", "-m", "u:" + std::to_string(uid) + ":rw", path}) == 0;
}

// Limits the address space of this process (a child of the test) to what
// it takes now and `extra` bytes more.
inline void LimitMemory(size_t extra) {
  long pages = 0;
  if (FILE *f = fopen("/proc/self/statm", "r")) {
    if (fscanf(f, "%ld", &pages) != 1) pages = 0;
    fclose(f);
  }
  const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
  const struct rlimit limit = {now + extra, now + extra};
  setrlimit(RLIMIT_AS, &limit);
}

// A file that a descriptor of a process holds.
struct HeldFile {
  int fd;
  struct stat st;
  bool in_memory;  // a file in memory (memfd, tmpfs, ramfs): RSS does not show it
};

// The plain files that the descriptors of the process hold.
inline std::vector<HeldFile> HeldFiles(pid_t pid) {
  std::vector<HeldFile> files;
  const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
  DIR *d = opendir(dir.c_str());
  if (!d) return files;
  while (const struct dirent *e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const std::string link = dir + "/" + e->d_name;
    HeldFile f = {atoi(e->d_name), {}, false};
    struct statfs fs;
    if (stat(link.c_str(), &f.st) != 0 || !S_ISREG(f.st.st_mode) || statfs(link.c_str(), &fs) != 0)
      continue;
    f.in_memory =
        fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC || fs.f_type == HUGETLBFS_MAGIC;
    files.push_back(f);
  }
  closedir(d);
  return files;
}

// The bytes that the process's descriptors hold in files in memory, but
// for those on the file system of `beside` (a file written there lies
// in memory when that file system does).
inline long long BytesInMemoryFiles(pid_t pid, const std::string &beside) {
  struct stat there = {};
  stat(beside.c_str(), &there);
  long long bytes = 0;
  for (const HeldFile &f : HeldFiles(pid))
    if (f.in_memory && f.st.st_dev != there.st_dev) bytes += f.st.st_size;
  return bytes;
}

// What a descriptor of a child leads to while it writes: a plain file (the
// descriptor opened as `>` or as `>>` opens it), a pipe or a terminal (read
// by the test).
enum class Through { kFile, kAppendedFile, kPipe, kTerminal };

// Runs `work` in a child whose descriptor `fd` leads to the kind of place,
// after the child wrote "before\n" there and before it writes "after\n";
// `file` is the plain file (made anew). Answers the child's exit status
// (-1 when it did not end by itself within twenty seconds: it is then
// killed) and puts what a pipe or terminal got into `got`.
inline int WriteThroughDescriptor(Through kind, int fd, const std::string &file,
                                  const std::function<bool()> &work, Bytes *got) {
  got->clear();
  int ours = -1, theirs = -1;
  std::string terminal;
  if (kind == Through::kFile || kind == Through::kAppendedFile) {
    const int append = kind == Through::kAppendedFile ? O_APPEND : 0;
    theirs = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | append, 0644);
  } else if (kind == Through::kPipe) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) == 0) ours = ends[0], theirs = ends[1];
  } else {
    ours = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ours >= 0 && grantpt(ours) == 0 && unlockpt(ours) == 0 && ptsname(ours))
      terminal = ptsname(ours);
  }
  if (theirs < 0 && terminal.empty()) return -1;
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!terminal.empty()) {
      theirs = open(terminal.c_str(), O_RDWR | O_NOCTTY);
      struct termios raw;
      if (theirs < 0 || tcgetattr(theirs, &raw) != 0) _exit(3);
      cfmakeraw(&raw);
      tcsetattr(theirs, TCSANOW, &raw);
    }
    if (dup2(theirs, fd) != fd) _exit(3);
    if (write(fd, "before\n", 7) != 7) _exit(4);
    const bool written = work();
    if (write(fd, "after\n", 6) != 6) _exit(4);
    _exit(written ? 0 : 1);
  }
  if (theirs >= 0) close(theirs);
  bool ended = pid < 0;
  WaitClock clock(20000);
  while (ours >= 0 && !clock.Out()) {
    struct pollfd p = {ours, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    unsigned char buf[4096];
    const ssize_t n = read(ours, buf, sizeof buf);
    if (n <= 0) break;  // a terminal says EIO when the child's end has gone
    got->insert(got->end(), buf, buf + n);
  }
  if (ours >= 0) close(ours);
  int status = 0;
  WaitClock ending(20000);
  for (int waited = 0; !ended && ending.GoesOn(waited); waited += 10) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    usleep(10000);
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  return pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A name that reaches a descriptor (/dev/stdout, /dev/stderr, /dev/fd/N,
// /proc/self/fd/N) is written as fopen(path, "w") writes it: the file the
// descriptor holds gets the bytes fopen gives it, neither replaced (the
// program's later output would go to a deleted file) nor refused; a pipe
// and a terminal get the text between what the program wrote around it.
// So does the file's own name, where a descriptor of the program holds the
// file (`prog > file` or `prog >> file`, and then the file written).
inline void ExpectWritesThroughDescriptors(const std::function<bool(const std::string &)> &write,
                                           const Bytes &text) {
  TempDir dir("quon-through");
  const std::string file = dir.File("out");
  const struct {
    const char *name;
    int fd;
  } names[] = {{"/dev/stdout", 1}, {"/dev/stderr", 2}, {"/dev/fd/7", 7}, {"/proc/self/fd/7", 7}};
  for (const auto &n : names) {
    SCOPED_TRACE(n.name);
    Bytes got;
    const int opened = WriteThroughDescriptor(
        Through::kFile, n.fd, file,
        [&] {
          FILE *f = fopen(n.name, "w");
          return f && fwrite(text.data(), 1, text.size(), f) == text.size() && fclose(f) == 0;
        },
        &got);
    ASSERT_EQ(opened, 0) << "fopen did not write";
    const Bytes as_fopen = ReadBytes(file);
    EXPECT_EQ(WriteThroughDescriptor(Through::kFile, n.fd, file, [&] { return write(n.name); },
                                     &got),
              0)
        << "a file";
    EXPECT_EQ(ReadBytes(file), as_fopen) << "a file";
    const std::string before = "before\n", after = "after\n";
    Bytes around(before.begin(), before.end());
    around.insert(around.end(), text.begin(), text.end());
    around.insert(around.end(), after.begin(), after.end());
    for (Through kind : {Through::kPipe, Through::kTerminal}) {
      if (kind == Through::kTerminal && n.fd != 1) continue;
      const char *what = kind == Through::kPipe ? "a pipe" : "a terminal";
      EXPECT_EQ(WriteThroughDescriptor(kind, n.fd, file, [&] { return write(n.name); }, &got), 0)
          << what;
      EXPECT_EQ(got, around) << what;
    }
  }
  for (Through kind : {Through::kFile, Through::kAppendedFile})
    for (int fd : {1, 7}) {
      SCOPED_TRACE(std::string(kind == Through::kFile ? ">" : ">>") + " file, descriptor " +
                   std::to_string(fd) + ", the file's own name");
      Bytes got;
      const int opened = WriteThroughDescriptor(
          kind, fd, file,
          [&] {
            FILE *f = fopen(file.c_str(), "w");
            return f && fwrite(text.data(), 1, text.size(), f) == text.size() && fclose(f) == 0;
          },
          &got);
      ASSERT_EQ(opened, 0) << "fopen did not write";
      const Bytes as_fopen = ReadBytes(file);
      EXPECT_EQ(WriteThroughDescriptor(kind, fd, file, [&] { return write(file); }, &got), 0);
      EXPECT_EQ(ReadBytes(file), as_fopen);
    }
}

// Runs `body` in a child of the test in a mount namespace of its own, where
// it may mount file systems that no other process sees and that go with
// it; its answer (0-255), or -1 when the child did not end by itself.
// Needs root.
inline int RunInOwnMounts(const std::function<int()> &body) {
  return RunInChild(
      [] {
        return unshare(CLONE_NEWNS) == 0 &&
               mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
      },
      body);
}

// Mounts a small file system in memory at the folder (which must exist)
// and fills it: a file of `old` bytes with a second name, `file` and
// `file` + "2" (so that a writer writes it in place), then a filler until
// the file system has no room left. False when any step failed.
inline bool MakeFullFileSystem(const std::string &folder, const std::string &file,
                               const Bytes &old) {
  const std::string size = "size=" + std::to_string(old.size() + (size_t(1) << 20));
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) return false;
  if (!WriteBytes(file, old) || link(file.c_str(), (file + "2").c_str()) != 0) return false;
  const int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::vector<char> block(4096, 'f');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  const bool full = errno == ENOSPC;
  close(fd);
  return full;
}

// A file written in place (it has a second name) on a file system that has
// no room left: fopen(path, "w") writes it there, as it empties the file
// first. The writer gathers what it needs where there is room, in $TMPDIR
// or /tmp, and fails (the old text kept) only where neither has any.
inline void ExpectWritesOnAFullFileSystem(const std::function<bool(const std::string &)> &write,
                                          const Bytes &text) {
  TempDir dir("quon-full");
  const std::string full = dir.File("full"), room = dir.File("room");
  ASSERT_EQ(mkdir(full.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(room.c_str(), 0755), 0);
  Bytes old(text.size() + 100, 'o');
  // 1: not made, 2: fopen did not write it, 3: the writer failed, 4: its
  // text or the old text is not in the file under both names.
  auto in_place = [&](const std::string &folder, bool room_left) {
    const std::string file = folder + "/linked";
    if (!MakeFullFileSystem(folder, file, old)) return 1;
    FILE *f = fopen(file.c_str(), "w");
    if (!f || fwrite(text.data(), 1, text.size(), f) != text.size() || fclose(f) != 0 ||
        ReadBytes(file) != text)
      return 2;
    if (!WriteBytes(file, old)) return 1;
    if (write(file) != room_left) return 3;
    const Bytes now = room_left ? text : old;
    return ReadBytes(file) == now && ReadBytes(file + "2") == now ? 0 : 4;
  };
  EXPECT_EQ(RunInOwnMounts([&] {
              setenv("TMPDIR", room.c_str(), 1);
              return in_place(full, true);
            }),
            0)
      << "$TMPDIR has room";
  EXPECT_EQ(RunInOwnMounts([&] {
              unsetenv("TMPDIR");
              return in_place(full, true);
            }),
            0)
      << "/tmp has room";
  EXPECT_EQ(RunInOwnMounts([&] {
              setenv("TMPDIR", "/tmp", 1);
              return in_place("/tmp", false);
            }),
            0)
      << "no place has room";
}

// `write(path)` is a runtime writer that answers whether it wrote. It must
// write wherever fopen(path, "w") writes: replace a plain file whole, write
// a character device and a FIFO that a process reads (all of the text,
// however slowly it reads), refuse a FIFO that nobody reads at once, and
// write in place a file it may write in a folder it may not write into, and
// another user's file that an ACL lets it write (which keeps its owner and
// ACL), and a file with a second name (which sees the new text too). What
// it writes in place takes memory in proportion to its text, never to the
// file (a gigabyte overwritten under a memory limit), and where the file's
// own file system is full it goes elsewhere (ExpectWritesOnAFullFileSystem,
// as root). Every place gets the text it writes into a new plain file;
// names that reach a descriptor see ExpectWritesThroughDescriptors.
inline void ExpectWritesWhereOpenWrites(const std::function<bool(const std::string &)> &write) {
  TempDir dir("quon-places");
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const std::string plain = dir.File("plain");
  ASSERT_TRUE(write(plain));
  const quontest::Bytes text = ReadBytes(plain);
  ASSERT_FALSE(text.empty());

  EXPECT_TRUE(write("/dev/null"));

  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    FifoReader reader(fifo, 512);
    EXPECT_TRUE(write(fifo)) << "a FIFO that a process reads";
    EXPECT_EQ(reader.Bytes(), text);
  }
  {
    FifoWatch watch(fifo, FifoWatch::kWriter);
    EXPECT_FALSE(write(fifo)) << "a FIFO that nobody reads";
    EXPECT_FALSE(watch.Waited()) << "the writer waited for a reader";
  }

  /* The user's own file in a folder of the administrator's. */
  const std::string locked = dir.File("locked"), log = locked + "/log";
  ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
  ASSERT_TRUE(WriteBytes(log, Bytes(100, 'o')));
  if (geteuid() == 0) {
    ASSERT_EQ(chown(log.c_str(), kUnprivilegedUid, kUnprivilegedGid), 0);
  } else {
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  }
  struct stat before, after;
  ASSERT_EQ(stat(log.c_str(), &before), 0);
  bool wrote = false;
  ASSERT_TRUE(AsUnprivileged([&] { wrote = write(log); }));
  chmod(locked.c_str(), 0755);
  EXPECT_TRUE(wrote) << "a file in a folder the writer may not write into";
  EXPECT_EQ(ReadBytes(log), text);
  ASSERT_EQ(stat(log.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);

  const std::string huge = locked + "/huge";
  ASSERT_TRUE(MakeGigabyte(huge));
  if (geteuid() == 0) {
    ASSERT_EQ(chown(huge.c_str(), kUnprivilegedUid, kUnprivilegedGid), 0);
  } else {
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  }
  const int limited = RunUnprivileged([&] {
    LimitMemory(size_t(256) << 20);
    return write(huge) ? 0 : 1;
  });
  chmod(locked.c_str(), 0755);
  EXPECT_EQ(limited, 0) << "a gigabyte overwritten in place under a memory limit";
  ASSERT_EQ(stat(huge.c_str(), &after), 0);
  EXPECT_EQ(static_cast<size_t>(after.st_size), text.size());
  if (static_cast<size_t>(after.st_size) == text.size()) {
    EXPECT_EQ(ReadBytes(huge), text);
  }
  unlink(huge.c_str());

  const std::string linked = dir.File("linked"), other = dir.File("other");
  ASSERT_TRUE(WriteBytes(linked, Bytes(100, 'o')));
  ASSERT_EQ(link(linked.c_str(), other.c_str()), 0);
  EXPECT_TRUE(write(linked)) << "a file with a second name";
  EXPECT_EQ(ReadBytes(linked), text);
  EXPECT_EQ(ReadBytes(other), text) << "the file's second name";

  ExpectWritesThroughDescriptors(write, text);

  /* Another user's file that an ACL lets the writer write. */
  if (geteuid() != 0) return;
  const std::string shared = dir.File("shared");
  ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
  ASSERT_TRUE(WriteBytes(shared, Bytes(100, 'o')));
  if (!GrantThroughAcl(shared)) {
    ADD_FAILURE() << "setfacl is missing (Debian package acl)";
    return;
  }
  const std::string acl = AclOf(shared);
  ASSERT_FALSE(acl.empty());
  wrote = false;
  ASSERT_TRUE(AsUnprivileged([&] { wrote = write(shared); }));
  EXPECT_TRUE(wrote) << "another user's file that an ACL lets the writer write";
  EXPECT_EQ(ReadBytes(shared), text);
  ASSERT_EQ(stat(shared.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, 0u);
  EXPECT_EQ(after.st_gid, 0u);
  EXPECT_EQ(AclOf(shared), acl);

  ExpectWritesOnAFullFileSystem(write, text);
}

}  // namespace quontest
