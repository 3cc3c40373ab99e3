// Scratch directories and byte files for tests.
#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "support/waitclock.h"

namespace quontest {

using Bytes = std::vector<unsigned char>;

// A private scratch directory, removed with everything in it at the end.
class TempDir {
 public:
  // Below `base`, or below $TMPDIR (/tmp when unset) when it is null.
  explicit TempDir(const char *stem = "quon-test", const char *base = nullptr) {
    if (!base) base = getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + stem + "-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) path_ = buf.data();
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  const std::string &Path() const { return path_; }
  std::string File(const std::string &name) const { return path_ + "/" + name; }
  // Number of entries directly in the directory.
  int Count() const {
    std::error_code ec;
    int n = 0;
    for (auto it = std::filesystem::directory_iterator(path_, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
      n++;
    return n;
  }

 private:
  std::string path_;
};

// Sets an environment variable for its lifetime and restores the previous
// value (or its absence) at the end.
class EnvOverride {
 public:
  EnvOverride(const char *name, const std::string &value) : name_(name) {
    const char *old = getenv(name);
    had_ = old != nullptr;
    if (old) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~EnvOverride() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  EnvOverride(const EnvOverride &) = delete;
  EnvOverride &operator=(const EnvOverride &) = delete;

 private:
  std::string name_, old_;
  bool had_ = false;
};

// Writes the bytes as the whole file; answers whether it worked.
inline bool WriteBytes(const std::string &path, const Bytes &b) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = b.empty() || fwrite(b.data(), 1, b.size(), f) == b.size();
  return fclose(f) == 0 && ok;
}

// The whole file; empty when it cannot be read.
inline Bytes ReadBytes(const std::string &path) {
  Bytes b;
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return b;
  int c;
  while ((c = fgetc(f)) != EOF) b.push_back(static_cast<unsigned char>(c));
  fclose(f);
  return b;
}

// The bytes from `from` to `to` as text, others than printable ASCII as
// \xNN.
inline std::string ShownBytes(const Bytes &b, size_t from, size_t to) {
  std::string out;
  char hex[8];
  for (size_t i = from; i < to && i < b.size(); i++) {
    if (b[i] >= 0x20 && b[i] < 0x7f && b[i] != '\\') {
      out += static_cast<char>(b[i]);
    } else {
      snprintf(hex, sizeof hex, "\\x%02x", b[i]);
      out += hex;
    }
  }
  return out;
}

// Empty when the two byte strings are equal; else where they first part,
// with the bytes around that place on both sides.
inline std::string BytesDiffer(const Bytes &a, const Bytes &b) {
  if (a == b) return std::string();
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) at++;
  size_t from = at > 60 ? at - 60 : 0;
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
         ", first difference at " + std::to_string(at) + ":\n  " + ShownBytes(a, from, at + 20) +
         "\n  " + ShownBytes(b, from, at + 20);
}

// Where a saved project's date begins (the whole file or a part of it):
// the 24 characters of the "Prj.ProDate" text, after the 25-byte key and
// the 9-byte length word; 0 when there is none.
inline size_t SaveDateOffset(const Bytes &b) {
  static const char key[] = "Prj.ProDate";
  for (size_t i = 0; i + 25 + 9 + 24 <= b.size(); i++)
    if (std::equal(key, key + sizeof key - 1, b.begin() + static_cast<long>(i)))
      return i + 25 + 9;
  return 0;
}

// BytesDiffer for two saved projects, which may have been saved at
// different seconds: the save dates are left out of the comparison.
inline std::string SavedProjectsDiffer(Bytes a, Bytes b) {
  for (Bytes *file : {&a, &b})
    if (size_t at = SaveDateOffset(*file))
      std::fill_n(file->begin() + static_cast<long>(at), 24, '?');
  return BytesDiffer(a, b);
}

// The environment variable's value, or the fallback when it is not set.
inline std::string Env(const char *name, const char *fallback) {
  const char *s = getenv(name);
  return s ? s : fallback;
}

// A file of a gigabyte that begins with the head and takes no room on the
// disk for the rest (its bytes are 0).
inline bool MakeGigabyte(const std::string &path, const std::string &head = std::string()) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  const bool made = fd >= 0 && write(fd, head.data(), head.size()) == ssize_t(head.size()) &&
                    ftruncate(fd, off_t(1) << 30) == 0;
  if (fd >= 0) close(fd);
  return made;
}

// How many bytes this process has read so far (through read and its
// kin, from files, pipes and sockets alike).
inline unsigned long long BytesRead() {
  unsigned long long value = 0;
  if (FILE *io = fopen("/proc/self/io", "r")) {
    char key[32];
    while (fscanf(io, "%31s %llu", key, &value) == 2)
      if (std::string(key) == "rchar:") break;
    fclose(io);
  }
  return value;
}

// The whole file as text; empty when it cannot be read.
inline std::string ReadText(const std::string &path) {
  Bytes b = ReadBytes(path);
  return std::string(b.begin(), b.end());
}

// An executable shell script ("#!/bin/sh" and the body) at the path.
inline bool WriteScript(const std::string &path, const std::string &body) {
  std::string text = "#!/bin/sh\n" + body;
  return WriteBytes(path, Bytes(text.begin(), text.end())) && chmod(path.c_str(), 0755) == 0;
}

// The code files that a project of the older text layout keeps in its
// FILES folder beside it: header, a function with its documentation, the
// main dialog's init code and a callback. False when one cannot be written.
inline bool WriteOldLayoutCodeFiles(const std::string &project_dir) {
  const std::string files = project_dir + "/FILES";
  mkdir(files.c_str(), 0755);
  const std::pair<const char *, const char *> code[] = {
      {"Header.Head", "/* header */\n"},       {"f.Func", "int f(int a)\n{ return a; }\n"},
      {"f.Doku", "doc"},                        {"Main.Init", "init();"},
      {"okCb.Cb", "ok();"}};
  for (const auto &c : code) {
    const std::string text = c.second;
    if (!WriteBytes(files + "/" + c.first, Bytes(text.begin(), text.end()))) return false;
  }
  return true;
}

// What `fill` writes into a stream (a memory stream, handed to it open).
template <class Fill>
std::string Written(Fill fill) {
  char *buf = nullptr;
  size_t size = 0;
  FILE *f = open_memstream(&buf, &size);
  fill(f);
  fclose(f);
  std::string text(buf, size);
  free(buf);
  return text;
}

// Runs `work` as on a disk that fills up: no file may grow past `bytes`,
// and a write beyond fails (EFBIG) rather than ending the process.
template <class Work>
void WithFileSizeLimit(rlim_t bytes, Work work) {
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  void (*handler)(int) = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &small);
  work();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, handler);
}

// While it lives, a reader that opened the FIFO at the path and waits for
// a writer is given an end after ten seconds of the wait clock
// (support/waitclock.h: a writer comes and goes at once), so that a reader
// that would wait for good fails its test instead of holding it; Waited tells whether that happened. Watching for a
// writer, the same for a writer that waits for a reader: after ten seconds
// a reader comes and takes what is written until the watch ends.
class FifoWatch {
 public:
  enum Waiting { kReader, kWriter };
  explicit FifoWatch(const std::string &path, Waiting waiting = kReader)
      : thread_([this, path, waiting] {
          WaitClock clock(10000);
          int fd = -1;
          while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!clock.Out()) continue;
            if (waiting == kReader) {
              // Opens only while a reader has it open.
              int w = open(path.c_str(), O_WRONLY | O_NONBLOCK);
              if (w >= 0) {
                waited_ = true;
                close(w);
              }
              continue;
            }
            if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
            // Text came, or a writer holds the FIFO open.
            char buf[4096];
            ssize_t n;
            while ((n = read(fd, buf, sizeof buf)) > 0) waited_ = true;
            if (n < 0 && errno == EAGAIN) waited_ = true;
          }
          if (fd >= 0) close(fd);
        }) {}
  ~FifoWatch() {
    stop_ = true;
    thread_.join();
  }
  FifoWatch(const FifoWatch &) = delete;
  FifoWatch &operator=(const FifoWatch &) = delete;
  bool Waited() const { return waited_; }

 private:
  std::atomic<bool> stop_{false}, waited_{false};
  std::thread thread_;
};

// Pieces of the binary project-file layout, written by hand: a field blank
// padded to its width, a 9-byte number word (little-endian value in its
// first four bytes), a 25-byte key, a counted text, the 60-byte header.
namespace prjbytes {

inline Bytes operator+(Bytes a, const Bytes &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline Bytes Field(const std::string &s, size_t n) {
  Bytes b(s.begin(), s.end());
  b.resize(n, ' ');
  return b;
}
inline Bytes Header(const std::string &version = "Version 3",
                    const std::string &release = "Release 2") {
  return Field("Quon von Drux", 20) + Field(version, 20) + Field(release, 20);
}
inline Bytes Int(uint32_t v) {
  Bytes b(9, 0);
  for (int i = 0; i < 4; i++) b[i] = (v >> (8 * i)) & 0xff;
  return b;
}
inline Bytes Key(const std::string &k) { return Field(k, 25); }
inline Bytes Text(const std::string &t) { return Int(t.size()) + Bytes(t.begin(), t.end()); }
inline Bytes EndMark() { return Key("Next.Key") + Int(1); }

}  // namespace prjbytes

}  // namespace quontest
