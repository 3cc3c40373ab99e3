// The places a writer of the runtime libraries writes as fopen(path, "w")
// does, and what it must do in each: one table for the tests of the text,
// table, picture and 3-D file writers.
#pragma once

#include "support/files.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quontest {

// A process that reads the FIFO at the path: its end is open from the
// start, and a thread takes what comes, `chunk` bytes a read (a few make a
// slow reader), until the writer closes its end. Bytes() waits for that
// (twenty seconds at most, so that a writer that never comes fails the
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
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<unsigned char> buf(chunk_);
    while (fd_ >= 0 && !stop_ && std::chrono::steady_clock::now() < end) {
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

// Gives the unprivileged user of AsUnprivileged read and write access to
// the file through an ACL entry; false when setfacl is missing.
inline bool GrantThroughAcl(const std::string &path) {
  return RunProgram({"setfacl", "-m", "u:" + std::to_string(kUnprivilegedUid) + ":rw", path}) == 0;
}

// `write(path)` is a runtime writer that answers whether it wrote. It must
// write wherever fopen(path, "w") writes: replace a plain file whole, write
// a character device and a FIFO that a process reads (all of the text,
// however slowly it reads), refuse a FIFO that nobody reads at once, and
// write in place a file it may write in a folder it may not write into, and
// another user's file that an ACL lets it write (which keeps its owner and
// ACL). Every place gets the text it writes into a new plain file.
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
}

}  // namespace quontest
