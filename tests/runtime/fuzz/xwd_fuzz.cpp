/*
 * Fuzz target over the XWD file reader: every input is read as an XWD file
 * by the display-free half of the reader, and every pixel of an image it
 * accepts is read, so a header that leads outside the data read shows.
 *
 * Built with clang and libFuzzer (tests/runtime/fuzz/CMakeLists.txt).
 */
#include "xwdfile.h"
#include "support/files.h"

#include <X11/Intrinsic.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string g_path;

void Quiet(String) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  static quontest::TempDir scratch("quon-fuzz-xwd");
  if (scratch.Path().empty()) abort();
  g_path = scratch.File("input.xwd");
  XtSetWarningHandler(Quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FILE *f = fopen(g_path.c_str(), "wb");
  if (!f) abort();
  if (size && fwrite(data, 1, size, f) != size) abort();
  fclose(f);

  XWDFileHeader header;
  std::vector<XColor> colours;
  XImage *image = LoadXWDFile(g_path.c_str(), &header, &colours);
  if (!image) return 0;
  volatile unsigned long sink = 0;
  for (int y = 0; y < image->height; y++)
    for (int x = 0; x < image->width; x++) sink = sink + XGetPixel(image, x, y);
  XDestroyImage(image);
  return 0;
}
