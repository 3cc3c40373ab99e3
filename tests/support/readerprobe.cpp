// Runs one real picture reader on a file, as the libraries behind Quon's
// pictures read it, under a bound of memory and time, and prints what it
// gave: "W H" for a picture of that size, "fail" where the reader refused
// the file. The process gives up at the bound (a signal, or "fail" from a
// reader that found no memory), so a caller tells a reader that needs more
// than the bound from one that refuses the file.
//
//   quon_readerprobe xpm FILE       the XPM library (XpmReadFileToXpmImage;
//                                   a ".Z" or ".gz" file it unpacks)
//   quon_readerprobe bitmap FILE    Xlib's bitmap reader (XReadBitmapFileData)
//   quon_readerprobe html FILE      XmHTML's image reader on the file's bytes
//   quon_readerprobe view FILE      the HTML views' checked reader
//                                   (QHtmlReadImage): "left out" where an
//                                   empty picture stands in; before the
//                                   size, "frames N" for an animation
//                                   (its first frame's size follows)
//
// A reader that found no memory prints "fail nomemory".
//
// The HTML readers need a display ($DISPLAY). QUON_PROBE_SECONDS (10) and
// QUON_PROBE_MEGABYTES (256) set the bound; a probe built with
// AddressSanitizer refuses a block beyond 256 MB instead of bounding its
// address space.
#include "runtime/qhtmlbase.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/xpm.h>
#include <Xm/Form.h>
#include <XmHTML/XmHTML.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

unsigned long Setting(const char *name, unsigned long otherwise) {
  const char *value = getenv(name);
  return value && *value ? strtoul(value, nullptr, 10) : otherwise;
}

int Print(unsigned long width, unsigned long height) {
  printf("%lu %lu\n", width, height);
  return 0;
}

int Fail(bool memory = false) {
  printf(memory ? "fail nomemory\n" : "fail\n");
  return 0;
}

// An XmHTML view on a shell of its own, on the display of the environment,
// never shown: its reader reads a picture for a view not yet realized, as
// it does while a program makes its windows.
Widget View() {
  static int argc = 1;
  static char name[] = "quon_readerprobe";
  static char *argv[] = {name, nullptr};
  XtAppContext app;
  Widget top = XtOpenApplication(&app, "QuonProbe", nullptr, 0, &argc, argv, nullptr,
                                 sessionShellWidgetClass, nullptr, 0);
  if (!top) exit(2);
  // In a Motif form, as programs hold it: this also links the probe with
  // Motif itself before Xt, whose shells XmHTML's would otherwise be.
  Widget form = XmCreateForm(top, const_cast<char *>("form"), nullptr, 0);
  XtManageChild(form);
  Widget view = XmCreateHTML(form, const_cast<char *>("view"), nullptr, 0);
  XtManageChild(view);
  return view;
}

// Bounds the memory the process takes from here on: what it holds already
// (the toolkit's own start) is the process's, not the reader's.
bool Bound() {
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer's shadow takes more address space than any bound:
  // there a block beyond the bound is refused instead (__asan_default_options).
  return true;
#else
  rlim_t bytes = static_cast<rlim_t>(Setting("QUON_PROBE_MEGABYTES", 256)) << 20;
  unsigned long pages = 0;
  if (FILE *statm = fopen("/proc/self/statm", "r")) {
    if (fscanf(statm, "%lu", &pages) != 1) pages = 0;
    fclose(statm);
  }
  bytes += static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
  struct rlimit limit = {bytes, bytes};
  return setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}

int Run(const std::string &kind, char *file) {
  // The HTML readers need the display before the bound.
  Widget view = kind == "html" || kind == "view" ? View() : nullptr;
  if (!Bound()) return 2;
  alarm(static_cast<unsigned>(Setting("QUON_PROBE_SECONDS", 10)));

  if (kind == "xpm") {
    XpmImage image;
    const int status = XpmReadFileToXpmImage(file, &image, nullptr);
    if (status != XpmSuccess) return Fail(status == XpmNoMemory);
    Print(image.width, image.height);
    XpmFreeXpmImage(&image);
    return 0;
  }
  if (kind == "bitmap") {
    unsigned width = 0, height = 0;
    unsigned char *data = nullptr;
    int x, y;
    const int status = XReadBitmapFileData(file, &width, &height, &data, &x, &y);
    if (status != BitmapSuccess) return Fail(status == BitmapNoMemory);
    XFree(data);
    return Print(width, height);
  }
  if (kind == "html") {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (bytes.empty()) return Fail();
    XmImageInfo *image =
        XmHTMLImageDefaultProc(view, file, bytes.data(), static_cast<int>(bytes.size()));
    if (!image) return Fail();
    return Print(image->width, image->height);
  }
  if (kind == "view") {
    int leftOut = 0;
    XmImageInfo *image = QHtmlReadImage(view, file, file, &leftOut);
    if (leftOut) {
      printf("left out\n");
      return 0;
    }
    if (!image) return Fail();
    int frames = 0;
    for (XmImageInfo *frame = image; frame; frame = frame->frame) frames++;
    if (frames > 1) printf("frames %d\n", frames);
    return Print(image->width, image->height);
  }
  return 2;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The bound of a sanitized probe: a block beyond 256 MB is refused, as the
// address space's bound refuses it elsewhere.
extern "C" const char *__asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=256";
}
#endif

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s xpm|bitmap|html|view FILE\n", argv[0]);
    return 2;
  }
  const int status = Run(argv[1], argv[2]);
  // What the readers gave is kept to the end, and the leak check (of a
  // sanitized probe) has nothing to say on it.
  fflush(stdout);
  _exit(status);
}
