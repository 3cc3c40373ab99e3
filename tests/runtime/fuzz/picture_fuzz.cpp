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
 * Built with clang and libFuzzer (tests/runtime/fuzz/CMakeLists.txt).
 */
#include "picturefile.h"
#include "support/files.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/xpm.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

quontest::TempDir *g_dir = nullptr;

// What the reader in a child gave: a size, a refusal, or nothing (it was
// stopped).
struct Read {
  bool ended = false, picture = false;
  unsigned width = 0, height = 0;
};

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
  waitpid(pid, &status, 0);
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
  unlink(name.c_str());
  return 0;
}
