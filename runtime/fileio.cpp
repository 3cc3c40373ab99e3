// The file operations beneath the whole-file writer (see fileio.h).
#include "runtime/fileio.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace quonfile {

namespace {

// The names of the extended attributes of the file at the path (with
// `fd` -1) or of the open file; false when they cannot be listed. A file
// system without them has none.
bool AttributeNames(const std::string &path, int fd, std::vector<std::string> *names) {
  names->clear();
  std::vector<char> list;
  for (int attempt = 0; attempt < 10; attempt++) {
    const ssize_t size = fd < 0 ? llistxattr(path.c_str(), nullptr, 0) : flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    list.resize(static_cast<size_t>(size) + 1);
    const ssize_t got = fd < 0 ? llistxattr(path.c_str(), list.data(), list.size())
                               : flistxattr(fd, list.data(), list.size());
    if (got < 0 && errno == ERANGE) continue;  // it grew meanwhile
    if (got < 0) return false;
    for (size_t at = 0; at < static_cast<size_t>(got);) {
      const std::string name(list.data() + at);
      if (!name.empty()) names->push_back(name);
      at += name.size() + 1;
    }
    return true;
  }
  return false;
}

// The value of the file's attribute; false when it cannot be read.
bool AttributeValue(const std::string &path, const std::string &name, std::vector<char> *value) {
  for (int attempt = 0; attempt < 10; attempt++) {
    const ssize_t size = lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value->resize(static_cast<size_t>(size));
    const ssize_t got = lgetxattr(path.c_str(), name.c_str(), value->data(), value->size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return false;
    value->resize(static_cast<size_t>(got));
    return true;
  }
  return false;
}

}  // namespace

bool CopyAttributes(const std::string &path, int fd) {
  std::vector<std::string> old_names, new_names;
  if (!AttributeNames(path, -1, &old_names) || !AttributeNames("", fd, &new_names)) return false;
  for (const std::string &name : new_names)
    if (std::find(old_names.begin(), old_names.end(), name) == old_names.end() &&
        fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA)
      return false;
  std::vector<char> value;
  for (const std::string &name : old_names)
    if (!AttributeValue(path, name, &value) ||
        fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
      return false;
  return true;
}

bool WriteAt(int fd, const char *buf, size_t len, off_t at, size_t *done) {
  *done = 0;
  while (*done < len) {
    const ssize_t n = pwrite(fd, buf + *done, len - *done, at + static_cast<off_t>(*done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    *done += static_cast<size_t>(n);
  }
  return true;
}

bool CopyAt(int in, off_t from, int out, off_t to, off_t len, off_t *done) {
  *done = 0;
  std::vector<char> buf(65536);
  while (*done < len) {
    const size_t want = static_cast<size_t>(std::min<off_t>(len - *done, buf.size()));
    const ssize_t n = pread(in, buf.data(), want, from + *done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    size_t written;
    const bool ok = WriteAt(out, buf.data(), static_cast<size_t>(n), to + *done, &written);
    *done += static_cast<off_t>(written);
    if (!ok) return false;
  }
  return true;
}

namespace {

// An unnamed file in the folder, or -1 with errno set. Where the file
// system has no unnamed files, it has a name for an instant: made for this
// user alone and taken away before anything is written into it.
int ScratchIn(const std::string &folder) {
  int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  const std::string pattern = folder + "/.quon-scratch-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) unlink(name.data());
  return fd;
}

}  // namespace

int MakeScratch(const std::string &folder) {
  std::vector<std::string> places;
  if (!folder.empty()) places.push_back(folder);
  const char *tmp = getenv("TMPDIR");
  if (tmp && tmp[0] == '/') places.push_back(tmp);
  places.push_back("/tmp");
  int first = 0;
  for (const std::string &place : places) {
    const int fd = ScratchIn(place);
    if (fd >= 0) return fd;
    if (!first) first = errno;
  }
  errno = first;
  return -1;
}

int OpenSame(const std::string &path, int flags, const struct stat &st) {
  const int fd = open(path.c_str(), flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat now;
  bool ok = fstat(fd, &now) == 0;
  if (ok && (now.st_dev != st.st_dev || now.st_ino != st.st_ino)) {
    errno = EAGAIN;
    ok = false;
  }
  const int mode = ok ? fcntl(fd, F_GETFL) : -1;
  if (mode >= 0 && fcntl(fd, F_SETFL, mode & ~O_NONBLOCK) == 0) return fd;
  const int err = errno;
  close(fd);
  errno = err;
  return -1;
}

bool WriteToReader(int fd, const char *buf, size_t len) {
  sigset_t pipe_only, before, pending;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_only, &before);
  sigpending(&pending);
  const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  bool ok = true;
  while (ok && len > 0) {
    const ssize_t n = write(fd, buf, len);
    if (n > 0) {
      buf += n;
      len -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      struct pollfd p = {fd, POLLOUT, 0};
      (void)poll(&p, 1, -1);
    } else if (n == 0) {
      errno = EIO;
      ok = false;
    } else if (errno != EINTR) {
      ok = false;
    }
  }
  const int err = errno;
  sigpending(&pending);
  if (!was_pending && sigismember(&pending, SIGPIPE) == 1) {
    const struct timespec none = {0, 0};
    (void)sigtimedwait(&pipe_only, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = err;
  return ok;
}

bool NoRoomBeside(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
}

}  // namespace quonfile
