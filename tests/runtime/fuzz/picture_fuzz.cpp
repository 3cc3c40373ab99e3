/*
 * Fuzz target over the check in front of the picture libraries, compared
 * with the libraries themselves on the same bytes: every input is a picture
 * file (a packed one where it begins as gzip or compress data, which the
 * XPM library unpacks), judged by the check and read by the real reader in
 * a child process under a time bound: the XPM library
 * (XpmReadFileToXpmImage) and Xlib's bitmap reader (XReadBitmapFileData).
 * Where the check says a picture fits, with a size, the reader gives that
 * size or refuses the file; a reader that does not end within the bound
 * (or ends by a signal, as at libFuzzer's bound of memory) stands behind a
 * check that refuses the file. A target that compared the check with
 * itself could not see where the two read a file otherwise.
 *
 * Given the reader probe (QUON_READERPROBE, tests/support/readerprobe.cpp)
 * and a display, every GIF and every eighth other input (a probe's start
 * costs as much as a hundred library reads) is also read by the HTML
 * views' checked reader, which hands XmHTML what its check lets through:
 * it must end within the probe's bound of time and memory, by itself, with
 * a picture, a refusal or a picture left out; XmHTML's reader crashing,
 * running out of memory or holding on behind the check is a finding.
 *
 * Built with clang and libFuzzer (tests/runtime/fuzz/CMakeLists.txt).
 */
#include "picturefile.h"
#include "support/files.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/xpm.h>

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

quontest::TempDir *g_dir = nullptr;

// What the reader in a child gave: a size, a refusal, or nothing (it was
// stopped).
struct Read {
  bool ended = false, picture = false;
  unsigned width = 0, height = 0;
};

// waitpid through the signals libFuzzer's timer sends.
pid_t Reap(pid_t pid, int *status) {
  pid_t got;
  while ((got = waitpid(pid, status, 0)) < 0 && errno == EINTR) {
  }
  return got;
}

template <class Reader>
Read InChild(Reader reader) {
  int fds[2];
  if (pipe(fds) != 0) abort();
  const pid_t pid = fork();
  if (pid < 0) abort();
  if (pid == 0) {
    close(fds[0]);
    alarm(10);
    unsigned size[3] = {0, 0, 0};
    size[0] = reader(&size[1], &size[2]) ? 1 : 0;
    if (write(fds[1], size, sizeof size) != sizeof size) _exit(3);
    _exit(0);
  }
  close(fds[1]);
  unsigned size[3];
  Read r;
  const bool got = read(fds[0], size, sizeof size) == static_cast<ssize_t>(sizeof size);
  close(fds[0]);
  int status = 0;
  Reap(pid, &status);
  r.ended = got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  r.picture = r.ended && size[0];
  r.width = size[1];
  r.height = size[2];
  return r;
}

void Compare(const Read &r, quonpicture::Verdict verdict, bool fits,
             const quonpicture::Head &head) {
  if (!r.ended && verdict == quonpicture::Verdict::kFits && fits) abort();
  if (r.picture && fits && (r.width != head.width || r.height != head.height)) abort();
}

// The HTML views' checked reader on the file, in the reader probe; aborts
// where it did not end by itself with an answer within its bound.
void ReadAsTheViews(const char *probe, const std::string &file) {
  const std::string said = file + ".said";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const char *argv[] = {probe, "view", file.c_str(), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, probe, &actions, nullptr, const_cast<char **>(argv), environ) != 0)
    abort();
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (Reap(pid, &status) != pid) abort();
  const quontest::Bytes bytes = quontest::ReadBytes(said);
  const std::string answer(bytes.begin(), bytes.end());
  unlink(said.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "the HTML views' reader did not end by itself (wait status %d): %s\n",
            status, answer.c_str());
    abort();
  }
  if (answer.empty() || answer.rfind("fail nomemory", 0) == 0) {
    fprintf(stderr, "the HTML views' reader said \"%s\"\n", answer.c_str());
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  g_dir = new quontest::TempDir("quon-fuzz-pictures");
  if (g_dir->Path().empty()) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string name = g_dir->File("p.xpm");
  if (size >= 2 && data[0] == 0x1f && data[1] == 0x8b) name += ".gz";
  if (size >= 2 && data[0] == 0x1f && data[1] == 0x9d) name += ".Z";
  if (!quontest::WriteBytes(name, quontest::Bytes(data, data + size))) abort();
  quonpicture::Head head;
  const quonpicture::Verdict verdict = quonpicture::CheckFile(name, nullptr, &head);
  const Read xpm = InChild([&](unsigned *w, unsigned *h) {
    XpmImage image;
    if (XpmReadFileToXpmImage(const_cast<char *>(name.c_str()), &image, nullptr) != XpmSuccess)
      return false;
    *w = image.width;
    *h = image.height;
    XpmFreeXpmImage(&image);
    return true;
  });
  Compare(xpm, verdict, head.xpm, head);
  if (!quonpicture::Compressed(name)) {
    const Read bitmap = InChild([&](unsigned *w, unsigned *h) {
      unsigned char *bits = nullptr;
      int x, y;
      if (XReadBitmapFileData(name.c_str(), w, h, &bits, &x, &y) != BitmapSuccess) return false;
      XFree(bits);
      return true;
    });
    Compare(bitmap, verdict, !head.xpm, head);
  }
  static unsigned inputs = 0;
  const bool gif = size >= 4 && memcmp(data, "GIF8", 4) == 0;
  const char *probe = getenv("QUON_READERPROBE");
  if (probe && *probe && getenv("DISPLAY") && (gif || ++inputs % 8 == 0))
    ReadAsTheViews(probe, name);
  unlink(name.c_str());
  return 0;
}
